// Element sets of field conditions derived with the grid: element lists and volumes, range
// thickness, pore fraction, cavity partners, absorption depths, water-convection links, their
// checks and messages, and how the source modules use them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/FieldCond.h>

#include <PORA/MaterialIdentification.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleSourceControlledHeating.h>
#include <KORVINA_MODEL/ModuleSourceLongWaveRadExchange.h>
#include <KORVINA_MODEL/ModuleSourceVolumeAbsorption.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::thrownText;
typedef KORVINA::FieldCond FC;
typedef PORA::MaterialIdentification Ident;

namespace {

/*! A grid of the given widths with named materials and field conditions assigned to ranges;
	run() builds the grid, which derives the field-condition sets. */
struct FieldGrid {
	// Without a dz argument the grid is one stack 1 m thick, so the volumes in the two-dimensional
	// tests are numerically the cell areas dx*dy.
	FieldGrid(std::vector<double> dx, std::vector<double> dy, std::vector<double> dz = { 1 }) {
		model.m_project.m_disc.XSteps.m_data = dx;
		model.m_project.m_disc.YSteps.m_data = dy;
		model.m_project.m_disc.ZSteps.m_data = dz;
		// No balance module is installed in this fixture, so the number of equations is set by
		// hand before the grid is built.
		model.m_nBalanceEquations = 2;
		model.m_dirs.resultsDir = scratch.str();
		// the elements and assignments point into these lists: no reallocation
		model.m_materials.reserve(8);
		model.m_project.m_conditions.m_fieldConditions.reserve(8);
	}

	/*! A material with identification flags and THETA_EFF. */
	void material(const std::string & name, unsigned int flags, double thetaEff = 0.3) {
		// The project's reference list and the model's material list are filled in step: entry n
		// of one describes the same material as entry n of the other. The name lives in the first,
		// flags and THETA_EFF in the second, so both must get their entry here.
		KORVINA::MaterialReference ref;
		ref.m_displayName = name;
		model.m_project.m_materials.m_materials.push_back(ref);
		model.m_materials.emplace_back();
		model.m_materials.back().m_identification.m_flags = flags;
		model.m_materials.back().m_paraStorage[PORA::Material::MP_THETA_EFF].set("THETA_EFF", thetaEff);
	}

	/*! Assigns a definition (material name or "VOID", or field condition) to a cell range. */
	void assign(KORVINA::Assignment::type_t type, const std::string & name, unsigned int i0, unsigned int j0,
				unsigned int i1, unsigned int j1, unsigned int k0 = 0, unsigned int k1 = 0)
	{
		// Both ends of a range are inclusive: (0, 0) to (2, 1) covers a grid of 3 x 2 cells
		// completely. The stack indices come last in the parameter list and default to stack 0,
		// which suits the grids with a single stack.
		KORVINA::Assignment a;
		a.m_type = type;
		a.m_location = KORVINA::Assignment::AL_Element;
		a.m_reference = name;
		a.m_range.m_left = i0;
		a.m_range.m_bottom = j0;
		a.m_range.m_back = k0;
		a.m_range.m_right = i1;
		a.m_range.m_top = j1;
		a.m_range.m_front = k1;
		model.m_project.m_assignments.m_assignments.push_back(a);
	}
	// Where fills overlap, the later one decides the material. The tests rely on this order: they
	// fill the whole grid first and then put void, water or brick cells into it.
	void fill(const std::string & name, unsigned int i0, unsigned int j0, unsigned int i1, unsigned int j1,
			  unsigned int k0 = 0, unsigned int k1 = 0)
	{
		assign(KORVINA::Assignment::AT_Material, name, i0, j0, i1, j1, k0, k1);
	}
	// Unlike materials, field conditions accumulate on a cell: placing a second one keeps the
	// first, and placing the same one twice lists the cell twice.
	void place(const std::string & name, unsigned int i0, unsigned int j0, unsigned int i1, unsigned int j1,
			   unsigned int k0 = 0, unsigned int k1 = 0)
	{
		assign(KORVINA::Assignment::AT_FieldCondition, name, i0, j0, i1, j1, k0, k1);
	}

	// The returned reference points into the condition list and stays valid only while the list
	// keeps to its reserved eight entries; a ninth condition would reallocate it and leave earlier
	// references and pointers dangling.
	FC & fieldCond(FC::condition_t type, const std::string & name) {
		std::vector<FC> & fcs = model.m_project.m_conditions.m_fieldConditions;
		fcs.emplace_back();
		fcs.back().m_type = type;
		fcs.back().m_name = name;
		return fcs.back();
	}

	// May be called again on the same grid after changing a parameter; exceptions of the checks
	// pass through to the caller.
	void run() { model.setupDiscretization(); }

	/*! The element of cell (i, j, k). */
	const Element & at(unsigned int i, unsigned int j, unsigned int k = 0) const {
		// Searches by cell indices instead of computing a position, so no element numbering is
		// assumed. A cell without an element throws, which ends the test with a message rather
		// than with a wrong number.
		for (const Element & e : model.m_elements)
			if (e.m_i == i && e.m_j == j && e.m_k == k)
				return e;
		throw std::logic_error("no element at the cell");
	}
	// Signed, because partners and links hold -1 for "none" and are compared with this value.
	int number(unsigned int i, unsigned int j, unsigned int k = 0) const { return static_cast<int>(at(i, j, k).m_number); }

	const FieldCondRegion & region(const FC & fc) const { return model.m_sourceElementSets.region(fc); }

	// Members are destroyed in reverse order: the model goes first, while the recorder and the
	// scratch directory that its results path points to still exist.
	KorvinaTest::ScratchDir			scratch;
	KorvinaTest::MessageRecorder	rec;
	ModelImpl						model;
};

/*! An all-air grid of n x n cells with a long-wave radiation condition over all of it. */
struct AirCavity : FieldGrid {
	// Both directions are left switched off; a test sets the flags through fc before run(). The
	// pointer stays valid because the base class has reserved the condition list.
	explicit AirCavity(unsigned int n, double w = 0.1) : FieldGrid(std::vector<double>(n, w), std::vector<double>(n, w)) {
		material("Air", Ident::AIR);
		fill("Air", 0, 0, n - 1, n - 1);
		fc = &fieldCond(FC::FT_LongWaveRadiation, "LW");
		place("LW", 0, 0, n - 1, n - 1);
	}
	FC * fc = nullptr;
};

} // namespace


// The bottom row is 0.5 m high with widths 0.1, 0.2 and 0.3 m. The two ranges share column 1, so
// the list has four entries and the volume is 0.5*(0.1 + 0.4 + 0.3) = 0.4 m3, the number that the
// message must show as well.
TEST(FieldConditions, ElementListsVolumesAndMessages) {
	FieldGrid g({ 0.1, 0.2, 0.3 }, { 0.5, 1.0 });
	g.material("Brick", 0);
	g.fill("Brick", 0, 0, 2, 1);
	FC & heat = g.fieldCond(FC::FT_EnergySource, "Heat");
	FC & unused = g.fieldCond(FC::FT_WaterSource, "Unused");
	g.place("Heat", 0, 0, 1, 0);
	g.place("Heat", 1, 0, 2, 0);	// cell (1, 0) carries it twice
	g.run();

	// Built from the elements' own order instead of fixed numbers, so the test does not depend on
	// how the grid numbers its cells.
	std::vector<unsigned int> expected;
	for (const Element & e : g.model.m_elements)
		if (e.m_j == 0)
			for (int n = 0; n < (e.m_i == 1 ? 2 : 1); ++n)
				expected.push_back(e.m_number);
	EXPECT_EQ(heat.m_elementIndices, expected) << "in element order, listed once per assignment";
	EXPECT_NEAR(g.region(heat).m_volume, 0.5*(0.1 + 2*0.2 + 0.3), 1e-12);
	EXPECT_TRUE(unused.m_elementIndices.empty());
	EXPECT_EQ(g.region(unused).m_volume, 0);

	const auto * heading = g.rec.find(ZEK::MessageType::Progress, "Checking field conditions");
	ASSERT_NE(heading, nullptr);
	EXPECT_EQ(heading->fid, "[ModelImpl::collectFieldConditionElementIndexes]");
	const auto * volume = g.rec.find(ZEK::MessageType::Progress, "Volume for field condition 'Heat' computed as 0.4 m3.\n");
	ASSERT_NE(volume, nullptr);
	EXPECT_EQ(volume->verbose, 2);
	EXPECT_NE(g.rec.find(ZEK::MessageType::Progress, "Volume for field condition 'Unused' computed as 0 m3.\n"), nullptr);

	// a second build starts the lists afresh
	g.model.setupDiscretization();
	// Lists that were not cleared would hold eight entries here instead of four.
	EXPECT_EQ(heat.m_elementIndices, expected);
}


// Ranges sharing a condition must agree in thickness along the flow axis, but not to the last bit:
// columns 0 and 3 are accepted as equal, while column 4 with 0.12 m against 0.1 m is refused. The
// comparison therefore needs a tolerance above rounding and below 0.02 m.
TEST(FieldConditions, RangeThicknessAlongTheFlowDirection) {
	// 0.1 measured at column 0 and at column 3 differs in the last bits (summed widths)
	const std::vector<double> dx = { 0.1, 0.2, 0.3, 0.1, 0.12 };
	struct Case {
		FC::condition_t type;
		// Values 0 and 1 measure along x, 2 and 3 along y, 4 and 5 along z; the thickness is the
		// same for both senses of an axis.
		int flowDirection;
		std::vector<std::vector<unsigned int> > ranges;	// i0 j0 k0 i1 j1 k1
		double thickness;		// < 0: error
		const char * error;
	};
	// A range spanning several cells counts with its summed width: columns 0 to 1 give 0.1 + 0.2 =
	// 0.3 m and match column 2 alone. In the last case stacks 0 to 1 are 1.0 m thick, but stack 1
	// alone is 0.6 m, hence the error.
	const Case cases[] = {
		{ FC::FT_ConvectiveSource, 0, { { 0, 0, 0, 0, 0, 0 }, { 3, 1, 0, 3, 1, 0 } }, 0.1, "" },
		{ FC::FT_RainSource, 1, { { 0, 0, 0, 1, 0, 0 }, { 2, 1, 0, 2, 1, 0 } }, 0.3, "" },
		{ FC::FT_ConvectiveSource, 0, { { 0, 0, 0, 0, 0, 0 }, { 3, 0, 0, 3, 0, 0 }, { 4, 0, 0, 4, 0, 0 } }, -1,
		  "Cannot assign the same field condition to multiple ranges with different x-thickness!" },
		{ FC::FT_RainSource, 3, { { 0, 0, 0, 4, 1, 0 } }, 0.5 + 0.25, "" },
		{ FC::FT_RainSource, 2, { { 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 1, 1, 0 } }, -1,
		  "Cannot assign the same field condition to multiple ranges with different y-thickness!" },
		{ FC::FT_ConvectiveSource, 5, { { 0, 0, 0, 0, 0, 1 } }, 0.4 + 0.6, "" },
		{ FC::FT_ConvectiveSource, 4, { { 0, 0, 0, 0, 0, 1 }, { 1, 0, 1, 1, 0, 1 } }, -1,
		  "Cannot assign the same field condition to multiple ranges with different z-thickness!" }
	};
	// A new grid per case, since a refused set-up leaves its model partly built.
	for (const Case & c : cases) {
		FieldGrid g(dx, { 0.5, 0.25 }, { 0.4, 0.6 });
		g.material("Brick", 0);
		g.fill("Brick", 0, 0, 4, 1, 0, 1);
		FC & fc = g.fieldCond(c.type, "Source");
		fc.m_intPara[FC::FI_FlowDirection].set("FlowDirection", c.flowDirection);
		// The table lists i0 j0 k0 i1 j1 k1, whereas place() takes the stack indices last; hence
		// the order 0, 1, 3, 4, 2, 5.
		for (const std::vector<unsigned int> & r : c.ranges)
			g.place("Source", r[0], r[1], r[3], r[4], r[2], r[5]);
		const std::string tag = "flow direction " + std::to_string(c.flowDirection);
		if (c.thickness < 0) {
			EXPECT_EQ(thrownText([&] { g.run(); }), c.error) << tag;
			continue;
		}
		g.run();
		EXPECT_NEAR(g.region(fc).m_thickness, c.thickness, 1e-12) << tag;
	}
}


// The result is the smallest THETA_EFF among the materials that are not water-tight, starting from
// 1. For "Mixed" that is min(1, 0.35, 0.25) = 0.25; the 0.1 of the concrete would win if its flag
// were ignored. For "Open" the foam's 1.5 cannot raise the starting value.
TEST(FieldConditions, GroundWaterPoreFractionSkipsWaterTightMaterials) {
	FieldGrid g({ 0.1, 0.1, 0.1, 0.1 }, { 1 });
	g.material("Sand", 0, 0.35);
	g.material("Gravel", 0, 0.25);
	g.material("Concrete", Ident::WATER_TIGHT, 0.1);
	g.material("Foam", 0, 1.5);
	g.fill("Sand", 0, 0, 0, 0);
	g.fill("Gravel", 1, 0, 1, 0);
	g.fill("Concrete", 2, 0, 2, 0);
	g.fill("Foam", 3, 0, 3, 0);
	FC & mixed = g.fieldCond(FC::FT_GroundWaterFlow, "Mixed");
	FC & tight = g.fieldCond(FC::FT_GroundWaterFlow, "Tight");
	FC & open = g.fieldCond(FC::FT_GroundWaterFlow, "Open");
	g.place("Mixed", 0, 0, 2, 0);
	g.place("Tight", 2, 0, 2, 0);
	g.place("Open", 3, 0, 3, 0);
	g.run();
	EXPECT_DOUBLE_EQ(g.region(mixed).m_minThetaEff, 0.25);
	EXPECT_DOUBLE_EQ(g.region(tight).m_minThetaEff, 1.0) << "only water-tight material: at most 1";
	EXPECT_DOUBLE_EQ(g.region(open).m_minThetaEff, 1.0) << "capped at 1";
}


// The fills leave column 0 void, columns 1 and 2 air and column 3 water, two cells each. A warning
// is issued per cell, so the expected counts are numbers of cells, not of conditions.
TEST(FieldConditions, MaterialWarningsOfAirChangeAndWaterConvection) {
	FieldGrid g({ 0.1, 0.1, 0.1, 0.1 }, { 0.1, 0.1 });
	g.material("Air", Ident::AIR);
	g.material("Water", Ident::LIQUID);
	g.fill("Air", 0, 0, 3, 1);
	g.fill("VOID", 0, 0, 0, 1);
	g.fill("Water", 3, 0, 3, 1);
	g.fieldCond(FC::FT_AirChange, "Vent");
	g.fieldCond(FC::FT_WaterConvection, "Tank");
	g.place("Vent", 0, 0, 3, 1);	// 2 void, 4 air, 2 water cells
	g.place("Tank", 1, 0, 3, 1);	// 4 air, 2 water cells
	g.run();	// warnings do not stop the set-up
	using ZEK::MessageType;
	EXPECT_EQ(g.rec.count(MessageType::Warning, "No material assigned on elements for field condition air change'Vent'."), 2);
	EXPECT_EQ(g.rec.count(MessageType::Warning, "Material assigned on elements for field condition air change 'Vent' "
												"should be an AIR material."), 2);
	EXPECT_EQ(g.rec.count(MessageType::Warning, "field condition water convection 'Tank' should be a LIQUID material."), 4);
	EXPECT_EQ(g.rec.count(MessageType::Warning, "No material assigned on elements for field condition water convection"), 0);
	// The name follows "change" without a space only in the message about cells without material,
	// so this text picks that one and not the message about a wrong material.
	const auto * w = g.rec.find(MessageType::Warning, "air change'Vent'");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->verbose, -1) << "always shown";
	EXPECT_EQ(g.model.m_project.m_conditions.m_fieldConditions[0].m_elementIndices.size(), 6u) << "void cells carry nothing";
}


// In a 5 x 5 cavity, cells at opposite ends of a row are partners in x and those at opposite ends
// of a column are partners in y. A corner has both, the inner cells have none.
TEST(FieldConditions, CavityPartnersAcrossAirInBothDirections) {
	AirCavity g(5);
	g.fc->m_flag[FC::FF_LongWaveRadiationX].set("LongWaveRadiationX", true);
	g.fc->m_flag[FC::FF_LongWaveRadiationY].set("LongWaveRadiationY", true);
	g.run();
	for (const Element & e : g.model.m_elements) {
		const int x = e.m_i == 0 ? g.number(4, e.m_j) : (e.m_i == 4 ? g.number(0, e.m_j) : -1);
		const int y = e.m_j == 0 ? g.number(e.m_i, 4) : (e.m_j == 4 ? g.number(e.m_i, 0) : -1);
		EXPECT_EQ(e.m_radiationPartners[0], x) << e.m_i << "," << e.m_j;
		EXPECT_EQ(e.m_radiationPartners[1], y) << e.m_i << "," << e.m_j;
		EXPECT_EQ(e.m_radiationPartners[2], -1);
	}

	// the corner element exchanges with its partners in both directions, the loads add up
	ModelImpl & m = g.model;
	// The module is evaluated without initializing the whole model, so the state and source tables
	// it reads and writes are set up by hand: one temperature slot per element at 290 K.
	m.m_stateQuantities = { QuantityKey(ZEK::Quantity::STATE, "Temperature", BE_STATE) };
	m.m_elementStates.assign(m.m_elements.size(), std::vector<double>(1, 290));
	ModuleSourceLongWaveRadExchange module;
	std::set<QuantityKey> keys;
	module.providedQuantities(keys);
	m.m_sourceQuantities.assign(keys.begin(), keys.end());
	m.m_elementSources.assign(m.m_elements.size(), std::vector<double>(1, 0));
	// Must follow the filling of the quantity lists, because the indices are looked up in them.
	module.resolveQuantityIndices();
	g.fc->m_para[FC::FP_LeftEmissionCoefficient].set("LeftEmissionCoefficient", 0.9);
	g.fc->m_para[FC::FP_RightEmissionCoefficient].set("RightEmissionCoefficient", 0.9);
	g.fc->m_para[FC::FP_BottomEmissionCoefficient].set("BottomEmissionCoefficient", 0.5);
	g.fc->m_para[FC::FP_TopEmissionCoefficient].set("TopEmissionCoefficient", 0.5);
	// The corner lies at the left and the bottom end, so it gains heat from the 300 K cell to its
	// right and loses heat to the 280 K cell above.
	const unsigned int corner = g.at(0, 0).m_number;
	m.m_elementStates[static_cast<unsigned int>(g.number(4, 0))][0] = 300;
	m.m_elementStates[static_cast<unsigned int>(g.number(0, 4))][0] = 280;
	module.updateSources(corner);
	const double sigma = 5.67e-8;
	const auto eff = [](double a, double b) { return 1/(1/a + 1/b - 1); };
	// Dividing by the cell width of 0.1 m turns the flux in W/m2 into a source in W/m3. The x part
	// is about 476.5 and the y part about -175.1, together about 301.5 W/m3; a module that kept
	// just one direction would miss this clearly.
	const double expected = eff(0.9, 0.9)*sigma*(std::pow(300, 4) - std::pow(290, 4))/0.1 +
							eff(0.5, 0.5)*sigma*(std::pow(280, 4) - std::pow(290, 4))/0.1;
	EXPECT_NEAR(m.m_elementSources[corner][0], expected, 1e-9*std::fabs(expected));
	EXPECT_NEAR(eff(0.9, 0.9), 0.8182, 5e-5);
}


// Each row of the table changes one property of an otherwise valid air cavity. Refused cases
// compare the whole message; accepted ones check that the skipped line has no partner while a
// neighbouring line still has one.
TEST(FieldConditions, CavityChecksAndMessages) {
	const std::string prefix = "Invalid field condition assignment of type LW_RADIATION";
	struct Case {
		// Not just a label: the text "border row" selects the checks for accepted cases further
		// down, so rewording it changes what is tested.
		const char * what;
		unsigned int n;				// n x n cells, n stacks for 3D cases
		bool threeD;
		// Here the stack indices come last, unlike in the thickness test. The 3D cases use stacks
		// 1 to 2 of five, so the range ends inside the grid in z.
		std::vector<unsigned int> range;	// i0 j0 i1 j1 (k0 k1 in 3D)
		// A first index of 99 is a marker and not a cell: it turns the whole of column 0 into
		// void.
		std::vector<std::vector<unsigned int> > brick;	// brick cells i j k
		const char * flags;			// X, Y, Z
		std::string error;			// empty: accepted
	};
	// In 3D, the same brick position (1, 2) is refused on stack 2 but skipped on stack 1, the back
	// end of the range. Solid cells next to the cavity's end are thus tolerated on the border
	// lines of the selection and rejected on its inner lines.
	const Case cases[] = {
		{ "two columns", 4, false, { 1, 0, 2, 3 }, {}, "X",
		  prefix + ": Range must have at least 3 elements in X-direction." },
		{ "two rows", 4, false, { 0, 1, 3, 2 }, {}, "Y",
		  prefix + ": Range must have at least 3 elements in Y-direction." },
		{ "void end cell", 4, false, { 0, 0, 3, 3 }, { { 99, 0, 0 } }, "X",
		  prefix + ": Range should not be at a boundary." },
		{ "brick inside the cavity", 5, false, { 0, 0, 4, 4 }, { { 2, 2, 0 } }, "X",
		  prefix + ", different internal materials used." },
		{ "brick face on a border row is skipped", 5, false, { 0, 0, 4, 4 }, { { 1, 0, 0 }, { 2, 0, 0 } }, "X", "" },
		{ "brick face on an inner line in 3D", 5, true, { 0, 0, 4, 4, 1, 2 }, { { 1, 2, 2 } }, "X",
		  prefix + ", X-direction: Selection must enclose edges of materials with radiation exchange." },
		{ "brick face on an inner column in 3D", 5, true, { 0, 0, 4, 4, 1, 2 }, { { 2, 3, 2 } }, "Y",
		  prefix + ", Y-direction: Selection must enclose edges of materials with radiation exchange." },
		{ "brick face on the back stack is skipped", 5, true, { 0, 0, 4, 4, 1, 2 }, { { 1, 2, 1 } }, "X", "" },
		{ "z direction", 5, false, { 0, 0, 4, 4 }, {}, "XZ",
		  "Condition assignment of type LW_RADIATION for Z-direction currently not supported." }
	};
	for (const Case & c : cases) {
		const unsigned int nz = c.threeD ? c.n : 1;
		FieldGrid g(std::vector<double>(c.n, 0.1), std::vector<double>(c.n, 0.1), std::vector<double>(nz, 0.1));
		g.material("Air", Ident::AIR);
		g.material("Brick", 0);
		g.fill("Air", 0, 0, c.n - 1, c.n - 1, 0, nz - 1);
		for (const std::vector<unsigned int> & b : c.brick) {
			if (b[0] == 99)
				g.fill("VOID", 0, 0, 0, c.n - 1, 0, nz - 1);
			else
				g.fill("Brick", b[0], b[1], b[0], b[1], b[2], b[2]);
		}
		FC & fc = g.fieldCond(FC::FT_LongWaveRadiation, "LW");
		const std::string flags = c.flags;
		if (flags.find('X') != std::string::npos)
			fc.m_flag[FC::FF_LongWaveRadiationX].set("LongWaveRadiationX", true);
		if (flags.find('Y') != std::string::npos)
			fc.m_flag[FC::FF_LongWaveRadiationY].set("LongWaveRadiationY", true);
		if (flags.find('Z') != std::string::npos)
			fc.m_flag[FC::FF_LongWaveRadiationZ].set("LongWaveRadiationZ", true);
		const std::vector<unsigned int> & r = c.range;
		g.place("LW", r[0], r[1], r[2], r[3], c.threeD ? r[4] : 0, c.threeD ? r[5] : 0);
		if (!c.error.empty()) {
			EXPECT_EQ(thrownText([&] { g.run(); }), c.error) << c.what;
			continue;
		}
		g.run();
		// With bricks at (1, 0) and (2, 0), row 0 stays without partners and row 1 is linked from
		// column 0 to column 4.
		if (std::string(c.what).find("border row") != std::string::npos) {
			EXPECT_EQ(g.at(0, 0).m_radiationPartners[0], -1) << c.what;
			EXPECT_EQ(g.at(0, 1).m_radiationPartners[0], g.number(4, 1)) << c.what;
		}
		else {
			// The brick sits on stack 1, so row 2 has no partner there, while the same row on
			// stack 2 is linked across the cavity.
			EXPECT_EQ(g.at(0, 2, 1).m_radiationPartners[0], -1) << c.what;
			EXPECT_EQ(g.at(0, 2, 2).m_radiationPartners[0], g.number(4, 2, 2)) << c.what;
		}
	}
}


// The column faces lie at x = 0, 0.05, 0.10, 0.11, 0.13 and 0.16 m. The second and third value of
// elementDepths() are the distances of a cell's near and far face from the irradiated surface.
TEST(FieldConditions, AbsorptionDepthsBelowTheIrradiatedFace) {
	const std::vector<double> dx = { 0.05, 0.05, 0.01, 0.02, 0.03 };
	FieldGrid g(dx, { 0.5, 0.5 });
	g.material("Glass", 0);
	g.fill("Glass", 0, 0, 4, 1);
	FC & right = g.fieldCond(FC::FT_VolumeAbsorption, "Right");
	right.m_intPara[FC::FI_FlowDirection].set("FlowDirection", 0);
	FC & left = g.fieldCond(FC::FT_VolumeAbsorption, "Left");
	left.m_intPara[FC::FI_FlowDirection].set("FlowDirection", 1);
	FC & top = g.fieldCond(FC::FT_VolumeAbsorption, "Top");
	top.m_intPara[FC::FI_FlowDirection].set("FlowDirection", 2);
	g.place("Right", 2, 0, 4, 1);
	g.place("Left", 2, 0, 4, 1);
	g.place("Top", 0, 0, 0, 1);
	g.run();

	// surface at the right face of column 4 (x = 0.16): column 4 starts at the surface
	EXPECT_NEAR(right.m_surfaceLevel.at(std::make_pair(1u, 0u)), 0.16, 1e-12);
	// Flow direction 0 counts from the right end: column 2 reaches from 0.10 to 0.11 m, so its
	// depths are 0.16 - 0.11 = 0.05 m and 0.16 - 0.10 = 0.06 m.
	const std::array<double, 3> d4 = right.elementDepths(4, 1, 0);
	EXPECT_NEAR(d4[0], 0.03, 1e-12);
	EXPECT_NEAR(d4[1], 0.0, 1e-12);
	EXPECT_NEAR(d4[2], 0.03, 1e-12);
	const std::array<double, 3> d2 = right.elementDepths(2, 0, 0);
	EXPECT_NEAR(d2[1], 0.05, 1e-12);
	EXPECT_NEAR(d2[2], 0.06, 1e-12);
	EXPECT_EQ(right.elementDepths(1, 0, 0), (std::array<double, 3>{ 0, 0, 0 })) << "outside the range";
	// odd direction: surface at the left face of column 2 (x = 0.1)
	EXPECT_NEAR(left.m_surfaceLevel.at(std::make_pair(0u, 0u)), 0.1, 1e-12);
	// Column 3 reaches from 0.11 to 0.13 m; counted from the left surface at 0.10 m this gives
	// 0.01 and 0.03 m.
	const std::array<double, 3> l3 = left.elementDepths(3, 0, 0);
	EXPECT_NEAR(l3[1], 0.01, 1e-12);
	EXPECT_NEAR(l3[2], 0.03, 1e-12);
	// vertical: surface at the top (y = 1), keyed by column and stack
	EXPECT_NEAR(top.m_surfaceLevel.at(std::make_pair(0u, 0u)), 1.0, 1e-12);
	// The lower cell reaches from y = 0 to 0.5 m, so it begins 0.5 m below the top and ends at 1
	// m.
	const std::array<double, 3> t0 = top.elementDepths(0, 0, 0);
	EXPECT_NEAR(t0[1], 0.5, 1e-12);
	EXPECT_NEAR(t0[2], 1.0, 1e-12);

	// what the range absorbs: (1 - R) I0 (1 - exp(-k L)) times the irradiated area (0.5 m2 per row)
	ModelImpl & m = g.model;
	ModuleSourceVolumeAbsorption module;
	std::set<QuantityKey> keys;
	module.providedQuantities(keys);
	m.m_sourceQuantities.assign(keys.begin(), keys.end());
	m.m_elementSources.assign(m.m_elements.size(), std::vector<double>(keys.size(), 0));
	module.resolveQuantityIndices();
	// The columns follow the sort order of the key set, so the load is found by its name instead
	// of by a fixed index.
	unsigned int load = 0;
	while (m.m_sourceQuantities[load].m_name != "ThermalLoadVolumeAbsorption")
		++load;
	KORVINA::ClimateCond sun;
	sun.m_type = KORVINA::ClimateCond::CT_SWRadiationImposed;
	sun.m_currentValue = 400;
	// only "Right" in force on the range: the last assigned one of the type would be "Left"
	for (Element & e : m.m_elements)
		e.m_fieldConds.erase(std::remove(e.m_fieldConds.begin(), e.m_fieldConds.end(), &left), e.m_fieldConds.end());
	// The condition keeps a pointer to the local climate condition, which must live until the last
	// updateSources() call.
	right.m_climateConds[KORVINA::ClimateCond::CT_SWRadiationImposed] = &sun;
	right.m_para[FC::FP_Reflection].set("Reflection", 0.08);
	right.m_para[FC::FP_Extinction].set("Extinction", 30.0);
	double absorbed = 0;
	// Sources are per volume, so each is multiplied by its cell volume. In a row the shares of the
	// depths 0 to 0.03, 0.03 to 0.05 and 0.05 to 0.06 m must add up to that of one 0.06 m layer:
	// 368*(1 - exp(-1.8)), about 307.2 W for 1 m2.
	for (unsigned int e : right.m_elementIndices) {
		module.updateSources(e);
		absorbed += m.m_elementSources[e][load]*m.m_elements[e].m_volume;
	}
	EXPECT_NEAR(absorbed, (1 - 0.08)*400*(1 - std::exp(-30*0.06))*(2*0.5), 1e-9);
}


// A link describes a probe point at half the physical height below or above a cell's centre by the
// two cell centres around it. Cells are joined only within an unbroken run of the column, so the
// gap at row 3 separates rows 0 to 2 from rows 4 to 5.
TEST(FieldConditions, WaterConvectionLinksAlongEachColumn) {
	// one column of 7 cells of 0.1 m; rows 0-2 and 4-5 are in the tank, row 3 is a gap
	FieldGrid g({ 0.1, 0.1 }, std::vector<double>(7, 0.1));
	g.material("Water", Ident::LIQUID);
	g.fill("Water", 0, 0, 1, 6);
	FC & tank = g.fieldCond(FC::FT_WaterConvection, "Tank");
	g.place("Tank", 0, 0, 0, 1);
	g.place("Tank", 0, 1, 0, 2);	// overlapping ranges: each cell once
	g.place("Tank", 0, 4, 0, 5);
	FC & deep = g.fieldCond(FC::FT_WaterConvection, "Deep");
	deep.m_para[FC::FP_PhysicalHeight].set("PhysicalHeight", 0.5);
	g.place("Deep", 1, 0, 1, 2);
	FC & single = g.fieldCond(FC::FT_WaterConvection, "Single");
	g.place("Single", 1, 6, 1, 6);
	g.run();

	typedef FC::WaterConvectionLink Link;
	// The values are the probe's distances to the lower and the upper centre, then its signed
	// offset from the cell's own centre. Indices of -1 with zero values mean that there is no
	// link.
	const auto expectLink = [&](const Link & l, int lower, int upper, double dLower, double dUpper, double offset,
								const std::string & tag) {
		EXPECT_EQ(l.m_elementIndex1, lower) << tag;
		EXPECT_EQ(l.m_elementIndex2, upper) << tag;
		EXPECT_NEAR(l.m_values[0], dLower, 1e-12) << tag;
		EXPECT_NEAR(l.m_values[1], dUpper, 1e-12) << tag;
		EXPECT_NEAR(l.m_values[2], offset, 1e-12) << tag;
	};
	// default height 0.05 m: probes 0.025 m below and above each centre
	expectLink(tank.waterConvectionLinks(0, 0, 0).first, -1, -1, 0, 0, 0, "lowest cell: no lower link");
	// The centres are at 0.05 and 0.15 m and the probe is at 0.075 m: 0.025 m from the lower
	// centre and 0.075 m from the upper one.
	expectLink(tank.waterConvectionLinks(0, 0, 0).second, g.number(0, 0), g.number(0, 1), 0.025, 0.075, 0.025, "row 0 up");
	expectLink(tank.waterConvectionLinks(0, 1, 0).first, g.number(0, 0), g.number(0, 1), 0.075, 0.025, -0.025, "row 1 down");
	expectLink(tank.waterConvectionLinks(0, 2, 0).second, -1, -1, 0, 0, 0, "top of the first run");
	expectLink(tank.waterConvectionLinks(0, 4, 0).first, -1, -1, 0, 0, 0, "the gap starts a new run");
	expectLink(tank.waterConvectionLinks(0, 5, 0).first, g.number(0, 4), g.number(0, 5), 0.075, 0.025, -0.025, "row 5 down");
	// One entry per distinct cell, three in the first run and two in the second, although row 1
	// was assigned twice.
	EXPECT_EQ(tank.m_waterConvectionLinks.size(), 5u);
	// probes beyond the run end at its outermost cell
	expectLink(deep.waterConvectionLinks(1, 1, 0).first, g.number(1, 0), g.number(1, 0), 0, 0.05 - (0.15 - 0.25), -0.25,
			   "probe below the run");
	// Half of 0.5 m above the centre at 0.15 m is 0.40 m, beyond the topmost centre at 0.25 m.
	// Both indices then name that cell, with the remaining 0.15 m as the lower distance and 0 as
	// the upper one.
	expectLink(deep.waterConvectionLinks(1, 1, 0).second, g.number(1, 2), g.number(1, 2), 0.40 - 0.25, 0, 0.25,
			   "probe above the run");
	expectLink(single.waterConvectionLinks(1, 6, 0).first, -1, -1, 0, 0, 0, "single cell");
	expectLink(single.waterConvectionLinks(1, 6, 0).second, -1, -1, 0, 0, 0, "single cell");

	// a physical height of 0 makes no links and no message; a negative one is refused
	g.rec.m_entries.clear();
	// The recorder was emptied just before, so the count below sees warnings of this rebuild and
	// none of the first one.
	deep.m_para[FC::FP_PhysicalHeight].set("PhysicalHeight", 0.0);
	g.model.setupDiscretization();
	EXPECT_TRUE(deep.m_waterConvectionLinks.empty());
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Warning, "Deep"), 0);
	deep.m_para[FC::FP_PhysicalHeight].set("PhysicalHeight", -0.1);
	EXPECT_EQ(thrownText([&] { g.model.setupDiscretization(); }),
			  "Invalid PhysicalHeight parameter for water convection field condition 'Deep'. Value must be >= 0 m.");
}


// Writes a thermostat's state to a buffer and reads it into a second model. The two thermostat
// words must keep their place between the output state and the digests, as both the size and the
// position are checked.
TEST(FieldConditions, ThermostatStateIsPartOfTheRestartData) {
	ModelImpl model;
	model.m_outputFiles.resize(2);
	model.m_outputFiles[0].m_integrals = { 1.5, 2.5 };
	model.m_outputFiles[1].m_integrals = { 3.5 };
	ModuleSourceControlledHeating * heating = new ModuleSourceControlledHeating;
	heating->m_power = ModuleSourceControlledHeating::POWER_ON;
	heating->m_lastSwitchTime = 7200;
	model.m_sourceModules.emplace_back(heating);
	// behind the output state (a tag, the time of the last step, three values per column and a time per output),
	// before the digests of the result files' rows (three words per file, the count and a tag) and the tag and
	// digest of the inputs
	const std::size_t digests = 3*2 + 2;
	// The first file takes 3*2 + 1 = 7 words and the second 3*1 + 1 = 4. With the tag, the time
	// and 8 digest words that makes 21 words; two for the thermostat and three for the inputs
	// bring it to 26 words or 208 bytes.
	ASSERT_EQ(model.serializationSize(), 8*(2 + 7 + 4 + digests) + 16u + 24u);

	// Prefilled with -1, so a word that serialize() left out would not pass for a written value.
	std::vector<double> buffer(model.serializationSize()/8, -1);
	void * pos = buffer.data();
	model.serialize(pos);
	EXPECT_EQ(pos, buffer.data()) << "the framework's position is not advanced";
	// Counted from the end: three words for the inputs and the digests lie behind the pair, which
	// therefore occupies words 13 and 14 of the buffer.
	EXPECT_EQ(std::vector<double>(buffer.end() - 5 - digests, buffer.end() - 3 - digests),
			  (std::vector<double>{ ModuleSourceControlledHeating::POWER_ON, 7200 }));

	// The reading model gets the same layout as the writer, two files with two and one columns and
	// one thermostat, so that the words line up with their owners. Its integrals start at 0 to
	// show that the values come from the buffer.
	ModelImpl restarted;
	restarted.m_outputFiles.resize(2);
	restarted.m_outputFiles[0].m_integrals.assign(2, 0);
	restarted.m_outputFiles[1].m_integrals.assign(1, 0);
	ModuleSourceControlledHeating * fresh = new ModuleSourceControlledHeating;
	restarted.m_sourceModules.emplace_back(fresh);
	pos = buffer.data();
	restarted.deserialize(pos);
	EXPECT_EQ(restarted.m_outputFiles[1].m_integrals[0], 3.5);
	EXPECT_EQ(fresh->m_power, ModuleSourceControlledHeating::POWER_ON);
	EXPECT_EQ(fresh->m_lastSwitchTime, 7200);
	// within 30 s of the restored switch the thermostat must not switch again
	EXPECT_FALSE(fresh->requiresPostStepUpdate(7220));
}
