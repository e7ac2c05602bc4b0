/*
 * Checks how the report helper turns a simulation project into data for a report: layers, thermal
 * resistances, end interfaces, 2D rectangles, colours and location climate. The tests build small
 * projects in memory with the builder functions below, pass them to setProject and compare the
 * helper's public members with values worked out by hand. Material properties come from files in
 * the test data directory, while climate files are written into the fixture's scratch directory.
 * The helper holds a pointer to the project it was given, and several tests call setProject again
 * on one helper to show that results of the earlier call are replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include <QStringList>

#include <KORVINA/Project.h>
#include <ZEK/Quantity.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "CoreTestEnvironment.h"
#include "EditorTestPaths.h"
#include "KorProjectHandler.h"
#include "KorReportProjectHelper.h"
#include "KorSettings.h"

namespace fs = std::filesystem;

namespace {

typedef KorReportProjectHelper Helper;
using KORVINA::Assignment;
using KORVINA::Interface;

// Ends with a slash because file names are appended to it directly.
const std::string DATA_DIR = std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/description/";
// Must match the helper's warning word for word, since the tests compare whole string lists. A
// change of wording there has to be repeated here.
const char * const EMPTY_END_WARNING = "%1 empty elements %2 of the construction found. Elements will not be considered in report.";

// Each arg call fills the lowest numbered marker still present, so the count has to go in before
// the end. With 2 and "left" the text starts "2 empty elements left of the construction found".
QString emptyEndWarning(int count, const char * end) {
	return QString(EMPTY_END_WARNING).arg(count).arg(end);
}

// Replaces the values and the unit of the vector and leaves its name alone. Widths are therefore
// always given in metres in these tests.
void setSteps(ZEK::UnitVector & v, const std::vector<double> & widths) {
	v.m_data = widths;
	v.m_unit = ZEK::Unit("m");
}

/*! A project on a grid of the given widths. */
KORVINA::Project gridProject(const std::vector<double> & x, const std::vector<double> & y,
							 const std::vector<double> & z = { 1 })
{
	// The single z element that is the default matters: with two elements in z the helper no
	// longer treats the grid as a 1D or 2D construction.
	KORVINA::Project p;
	setSteps(p.m_disc.XSteps, x);
	setSteps(p.m_disc.YSteps, y);
	setSteps(p.m_disc.ZSteps, z);
	return p;
}

// Both ends of a range are inclusive element indices of the full grid, and z stays at element 0.
// The y defaults suit a construction along x, where y has just the one element 0.
Assignment assignment(Assignment::type_t type, const std::string & reference, unsigned int x1, unsigned int x2,
					  unsigned int y1 = 0, unsigned int y2 = 0, Assignment::location_t location = Assignment::AL_Element)
{
	Assignment a;
	a.m_type = type;
	a.m_location = location;
	a.m_reference = reference;
	a.m_range.set(x1, y1, 0, x2, y2, 0);
	return a;
}

/*! An assignment on the elements first..last of a 1D construction along x or y. */
Assignment along(bool alongX, Assignment::type_t type, const std::string & reference, unsigned int first,
				 unsigned int last, Assignment::location_t location = Assignment::AL_Element)
{
	// The axis across the construction gets the range 0 to 0, its only element, so a test can use
	// one set of indices for both directions.
	return alongX ? assignment(type, reference, first, last, 0, 0, location)
				  : assignment(type, reference, 0, 0, first, last, location);
}

// The display name is what assignments refer to; the file name only says where the properties are
// read from. A name without a slash is taken from the test data directory. Nothing checks here
// that the file exists, which lets tests register missing files on purpose.
void addMaterial(KORVINA::Project & p, const std::string & name, const std::string & file) {
	KORVINA::MaterialReference ref;
	ref.m_displayName = name;
	ref.m_filename = ZEK::Path(file.find('/') == std::string::npos ? DATA_DIR + file : file);
	ref.m_color = ZEK::Color(200, 200, 200);
	p.m_materials.m_materials.push_back(ref);
}

Interface engineeringInterface(const std::string & name, Interface::type_t type, double h) {
	Interface iface;
	iface.m_name = name;
	iface.m_type = type;
	if (type == Interface::IT_EngineeringIndoor)
		iface.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].set("CustomIndoorHeatTransferCoefficient", h, ZEK::Unit("W/m2K"));
	else
		iface.m_para[Interface::IP_OutdoorHeatTransferCoefficient].set("OutdoorHeatTransferCoefficient", h, ZEK::Unit("W/m2K"));
	return iface;
}

/*! A 1D construction described by one letter per element: '.' no material, 'P' plaster
	(lambda 0.5), 'I' insulation (lambda 0.04); every element 0.05 m wide. Each run of equal
	letters is one material assignment. */
KORVINA::Project wall(bool alongX, const std::string & elements) {
	// One grid element per letter, so "PPII" gives four elements and a wall of 0.2 m.
	const std::vector<double> widths(elements.size(), 0.05);
	KORVINA::Project p = alongX ? gridProject(widths, { 1 }) : gridProject({ 1 }, widths);
	// Both materials are registered whichever letters occur, so even a wall of dots has a material
	// list.
	addMaterial(p, "Plaster", "Plaster.m6");
	addMaterial(p, "Insulation", "Insulation.m6");
	// i is the first and j the last element of a run, and the next run starts at j + 1. For
	// ".PP..II." this assigns plaster to 1-2 and insulation to 5-6, while 0, 3-4 and 7 get no
	// assignment. Any letter other than '.' and 'P' ends up as insulation.
	for (std::size_t i = 0; i < elements.size();) {
		std::size_t j = i;
		while (j + 1 < elements.size() && elements[j + 1] == elements[i])
			++j;
		if (elements[i] != '.')
			p.m_assignments.m_assignments.push_back(along(alongX, Assignment::AT_Material,
				elements[i] == 'P' ? "Plaster" : "Insulation", static_cast<unsigned int>(i), static_cast<unsigned int>(j)));
		i = j + 1;
	}
	return p;
}

// Keeps the order of the layers. A gap inside the construction shows up as an empty name, so it
// can be compared like any other layer.
std::vector<std::string> layerNames(const Helper & h) {
	std::vector<std::string> names;
	for (const Helper::Layer1D & l : h.m_layers1D)
		names.push_back(l.m_name);
	return names;
}

/*! A WAC climate file: hourly for a year, or with explicit times when given. */
std::string wacFile(const std::vector<std::string> & times = std::vector<std::string>()) {
	const bool withTimes = !times.empty();
	// 8760 is 365 days of 24 hours, a year without a leap day.
	const std::size_t n = withTimes ? times.size() : 8760;
	std::ostringstream out;
	// The header states the number of rows and columns, so both have to change together with the
	// rows written below. Explicit times add a leading TIME column, which makes ten columns
	// instead of nine.
	out << "WAC\t1.0\n10\nTest Town\nTest climate\n10\tLongitude [Deg]\n50\tLatitude [Deg]\n100\tElevation [m]\n"
		<< "1\tTime zone [h]\n" << (withTimes ? 3 : 1) << "\tTime step [h]\n" << n << "\tNumber of values\n"
		<< (withTimes ? 10 : 9) << "\tNumber of columns\n"
		<< (withTimes ? "TIME\t" : "") << "TA\tHREL\tISGH\tISD\tWD\tWS\tILAH\tPSTA\tRN\n";
	// The first data column repeats 0 to 23 each day and the others are constant. The 1013 of PSTA
	// is what the climate test expects back as 101300.
	for (std::size_t i = 0; i < n; ++i)
		out << (withTimes ? times[i] + "\t" : "") << (i % 24) << "\t0.8\t0\t0\t180\t2\t300\t1013\t0\n";
	return out.str();
}


// GoogleTest creates a new fixture object for each test, so quantities registered in the settings
// or files written to the scratch directory by one test do not reach the next through these
// members.
class KorReportProjectHelperTest : public ::testing::Test {
protected:
	KorSettings & settings() { return *m_objects.m_settings; }

	// Members are destroyed in reverse order: the recorder goes first, then the scratch directory,
	// and the editor objects last.
	CoreTest::EditorObjects		m_objects;
	KorvinaTest::ScratchDir		m_dir;
	// material and climate readers may comment on the test files
	KorvinaTest::MessageRecorder	m_messages;
};

} // namespace


// Fixes the values that mean "nothing found": side type 3 for an end without a known side, and
// 1e25 as the resistance of a surface without heat exchange. Later tests expect the same values
// for a bare end and after a rebuild.
TEST_F(KorReportProjectHelperTest, NewHelperIsEmpty) {
	const Helper h;
	EXPECT_EQ(nullptr, h.m_project);
	EXPECT_EQ(Helper::ConstructionOther, h.m_constructionType);
	EXPECT_EQ(3, h.m_leftSideType);
	EXPECT_EQ(3, h.m_rightSideType);
	EXPECT_EQ(0, h.m_layersResistance);
	EXPECT_EQ(1e25, h.m_leftSurfaceResistance);
	EXPECT_EQ(1e25, h.m_rightSurfaceResistance);
	// Called while no project is set, so the method has to return an empty vector without reading
	// through the null pointer.
	const ZEK::UnitVector steps = h.gridSteps1D();
	EXPECT_TRUE(steps.m_data.empty());
	EXPECT_TRUE(steps.m_name.empty());
	EXPECT_EQ(0u, steps.m_unit.id());
}


// Runs the same wall once along x and once along y and expects identical results apart from the
// construction type. For a wall along y the bottom end is reported as left and the top end as
// right.
TEST_F(KorReportProjectHelperTest, Wall1DGivesLayersAndSurfaceResistancesAlongXAndY) {
	for (const bool alongX : { true, false }) {
		SCOPED_TRACE(alongX ? "along x" : "along y");
		// 0.1 m plaster (lambda 0.5) and 0.2 m insulation (lambda 0.04)
		const std::vector<double> widths = { 0.05, 0.05, 0.1, 0.05, 0.05 };
		// The axis across the wall gets exactly one element; more than one would make the grid
		// two-dimensional.
		KORVINA::Project p = alongX ? gridProject(widths, { 1 }) : gridProject({ 1 }, widths);
		addMaterial(p, "Plaster", "Plaster.m6");
		addMaterial(p, "Insulation", "Insulation.m6");
		std::vector<Assignment> & a = p.m_assignments.m_assignments;
		a.push_back(along(alongX, Assignment::AT_Material, "Plaster", 0, 1));
		a.push_back(along(alongX, Assignment::AT_Material, "Insulation", 2, 4));
		// The side of an end element depends on the direction: left and right along x, bottom and
		// top along y.
		a.push_back(along(alongX, Assignment::AT_Interface, "Inside", 0, 0, alongX ? Assignment::AL_Left : Assignment::AL_Bottom));
		a.push_back(along(alongX, Assignment::AT_Interface, "Outside", 4, 4, alongX ? Assignment::AL_Right : Assignment::AL_Top));
		// The interfaces are stored in the opposite order to their assignments, so the result is
		// right only if they are looked up by name and not by position.
		p.m_conditions.m_interfaces.push_back(engineeringInterface("Outside", Interface::IT_EngineeringOutdoor, 25));
		p.m_conditions.m_interfaces.push_back(engineeringInterface("Inside", Interface::IT_EngineeringIndoor, 7.69));

		Helper h;
		// The helper keeps this address instead of a copy, as the next check shows. The project is
		// declared before the helper so that it outlives it.
		h.setProject(&p);
		EXPECT_EQ(&p, h.m_project);
		EXPECT_EQ(alongX ? Helper::Construction1DX : Helper::Construction1DY, h.m_constructionType);
		// All elements carry material, so no width is trimmed from either end.
		EXPECT_EQ(widths, h.gridSteps1D().m_data);
		EXPECT_EQ("m", h.gridSteps1D().m_unit.name());

		// The size checks are assertions because the lines below index into the vectors; a wrong
		// count ends the test before an access out of range.
		ASSERT_EQ(2u, h.m_materialRanges1D.size());
		ASSERT_EQ(2u, h.m_layers1D.size());
		EXPECT_EQ("Plaster", h.m_layers1D[0].m_name);
		EXPECT_NEAR(0.1, h.m_layers1D[0].m_thickness, 1e-12);
		EXPECT_EQ("Insulation", h.m_layers1D[1].m_name);
		// The layer thickness is summed over elements of unequal width: 0.1 + 0.05 + 0.05 = 0.2 m.
		EXPECT_NEAR(0.2, h.m_layers1D[1].m_thickness, 1e-12);
		EXPECT_EQ((std::vector<std::string>{ "Plaster", "Plaster", "Insulation", "Insulation", "Insulation" }), h.m_elementMaterials1D);
		EXPECT_EQ((std::set<std::string>{ "Insulation", "Plaster" }), h.m_usedMaterials);

		// Thickness over conductivity, summed over the layers: 0.1/0.5 + 0.2/0.04 = 0.2 + 5 = 5.2
		// m2K/W.
		EXPECT_NEAR(5.2, h.m_layersResistance, 1e-9);
		EXPECT_EQ("Inside", h.m_leftInterface);
		EXPECT_EQ("Outside", h.m_rightInterface);
		// 1/7.69 is 0.13004, hence the wider tolerance than for the exact 1/25 = 0.04.
		EXPECT_NEAR(0.130, h.m_leftSurfaceResistance, 5e-4);
		EXPECT_NEAR(0.040, h.m_rightSurfaceResistance, 1e-12);
		// The side type is a plain number: 0 indoor, 1 outdoor, 2 ground and 3 for anything else.
		EXPECT_EQ(0, h.m_leftSideType);
		EXPECT_EQ(1, h.m_rightSideType);
		// the hand calculation of EN ISO 6946: 0.13 + 5.2 + 0.04
		EXPECT_NEAR(5.37, h.m_leftSurfaceResistance + h.m_layersResistance + h.m_rightSurfaceResistance, 5e-4);

		EXPECT_TRUE(h.m_warnings.isEmpty());
		EXPECT_TRUE(h.m_errors.isEmpty());
		// The 2D rectangles belong to two-dimensional constructions and stay empty for a wall.
		EXPECT_TRUE(h.m_materialRects2D.empty());
	}
}


// Empty elements at the ends are cut off with a warning for each end, while empty elements between
// materials stay in the construction and raise an error. In ".PP..II." elements 0 and 7 are cut
// and elements 3-4 remain as a layer without a name.
TEST_F(KorReportProjectHelperTest, EmptyElementsAreTrimmedAndReported) {
	const struct Case {
		bool				alongX;
		const char *		elements;
		// Compared as a whole list, so the order counts too: the left end is reported before the
		// right one.
		QStringList			warnings;
		QStringList			errors;
		std::vector<std::string> layers;
	} cases[] = {
		{ true,  "..PPPPIIII", { emptyEndWarning(2, "left") }, {}, { "Plaster", "Insulation" } },
		{ false, "..PPPPIIII", { emptyEndWarning(2, "bottom") }, {}, { "Plaster", "Insulation" } },
		{ false, "PPPIII...",  { emptyEndWarning(3, "top") }, {}, { "Plaster", "Insulation" } },
		{ true,  ".PP..II.",   { emptyEndWarning(1, "left"), emptyEndWarning(1, "right") },
								{ "Two separated 1D constructions found" }, { "Plaster", "", "Insulation" } },
		// nothing but empty elements: one warning for all, nothing left to describe
		{ true,  "..........", { emptyEndWarning(10, "left") }, {}, {} },
	};
	// The project is const here, so the helper has to work from it without changing it.
	for (const Case & c : cases) {
		SCOPED_TRACE(c.elements);
		SCOPED_TRACE(c.alongX ? "along x" : "along y");
		const KORVINA::Project p = wall(c.alongX, c.elements);
		Helper h;
		h.setProject(&p);
		EXPECT_EQ(c.warnings, h.m_warnings);
		EXPECT_EQ(c.errors, h.m_errors);
		EXPECT_EQ(c.layers, layerNames(h));

		// the kept elements and their widths
		const std::string elements(c.elements);
		const std::size_t first = elements.find_first_not_of('.');
		// The all-empty wall needs its own branch: both searches would return npos, and their
		// difference plus one would count one kept element instead of none. For "PPPIII..." the
		// formula gives 5 - 0 + 1 = 6.
		const std::size_t kept = first == std::string::npos ? 0 : elements.find_last_not_of('.') - first + 1;
		EXPECT_EQ(kept, h.m_elementMaterials1D.size());
		double thickness = 0;
		for (const Helper::Layer1D & l : h.m_layers1D)
			thickness += l.m_thickness;
		// A gap in the middle counts towards the thickness. ".PP..II." keeps six elements, so its
		// three layers of 0.1 m add up to 0.3 m.
		EXPECT_NEAR(kept*0.05, thickness, 1e-12);
		// A gap has an empty material name, which must not be listed as a used material.
		EXPECT_EQ(0u, h.m_usedMaterials.count(""));
	}
}


// Ends are those of the trimmed construction, but interface ranges still use indices of the full
// grid. With "..PPPPIII." the left interface is therefore looked for at element 2 and the right
// one at element 8.
TEST_F(KorReportProjectHelperTest, EndInterfacesAreFoundAtTheKeptEnds) {
	// elements 0-1 and 9 are empty: the construction runs from element 2 to element 8
	KORVINA::Project p = wall(true, "..PPPPIII.");
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	a.push_back(assignment(Assignment::AT_Interface, "Inside", 2, 2, 0, 0, Assignment::AL_Left));
	a.push_back(assignment(Assignment::AT_Interface, "Outside", 8, 8, 0, 0, Assignment::AL_Right));
	// an interface in the grid's first element touches no material
	a.push_back(assignment(Assignment::AT_Interface, "Nowhere", 0, 0, 0, 0, Assignment::AL_Left));
	// Three different coefficients make a mix-up visible: 8 gives 0.125, 20 gives 0.05, and the
	// interface on the empty element would give 0.2.
	p.m_conditions.m_interfaces.push_back(engineeringInterface("Inside", Interface::IT_EngineeringIndoor, 8));
	p.m_conditions.m_interfaces.push_back(engineeringInterface("Outside", Interface::IT_EngineeringOutdoor, 20));
	p.m_conditions.m_interfaces.push_back(engineeringInterface("Nowhere", Interface::IT_EngineeringOutdoor, 5));

	Helper h;
	h.setProject(&p);
	EXPECT_EQ("Inside", h.m_leftInterface);
	EXPECT_EQ("Outside", h.m_rightInterface);
	EXPECT_DOUBLE_EQ(0.125, h.m_leftSurfaceResistance);
	EXPECT_DOUBLE_EQ(0.05, h.m_rightSurfaceResistance);
	EXPECT_EQ(0, h.m_leftSideType);
	EXPECT_EQ(1, h.m_rightSideType);
	// Four plaster elements make 0.2 m and three insulation elements 0.15 m, so the sum is 0.4 +
	// 3.75 = 4.15 m2K/W. The trimmed elements add nothing.
	EXPECT_NEAR(0.2/0.5 + 0.15/0.04, h.m_layersResistance, 1e-9);
}


// Two assignments refer to one interface record by name. Finding it for the left end must not keep
// it from being found for the right end as well, and both surfaces get 1/4 = 0.25.
TEST_F(KorReportProjectHelperTest, OneInterfaceClosesBothEnds) {
	KORVINA::Project p = wall(true, "PPII");
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Room", 0, 0, 0, 0, Assignment::AL_Left));
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Room", 3, 3, 0, 0, Assignment::AL_Right));
	p.m_conditions.m_interfaces.push_back(engineeringInterface("Room", Interface::IT_EngineeringIndoor, 4));

	Helper h;
	h.setProject(&p);
	EXPECT_EQ("Room", h.m_leftInterface);
	EXPECT_EQ("Room", h.m_rightInterface);
	EXPECT_EQ(0, h.m_leftSideType);
	EXPECT_EQ(0, h.m_rightSideType);
	EXPECT_DOUBLE_EQ(0.25, h.m_leftSurfaceResistance);
	EXPECT_DOUBLE_EQ(0.25, h.m_rightSurfaceResistance);
}


// Separates two results that are easily confused: the resistance follows from the interface type
// or its heat exchange condition, and the side type from where the interface faces. A coefficient
// of 0 must give 1e25 and not a division by zero, whereas ground contact has a resistance of 0.
TEST_F(KorReportProjectHelperTest, SurfaceResistanceAndSideTypeByInterfaceKind) {
	const struct Case {
		const char *				label;
		Interface::type_t			type;
		// Matters for the detailed rows; the other types get the NUM_OST marker because their type
		// alone settles the expected side.
		Interface::otherSideType_t	otherSide;
		// References by name, in the order in which they are to be searched.
		std::vector<std::string>	bcNames;
		double						resistance;
		int							sideType;
	} cases[] = {
		{ "indoor, h 0",				Interface::IT_EngineeringIndoor, Interface::NUM_OST, {}, 1e25, 0 },
		{ "ground contact",				Interface::IT_GroundContact, Interface::NUM_OST, {}, 0, 2 },
		{ "external",					Interface::IT_External, Interface::NUM_OST, {}, 1e25, 3 },
		{ "detailed to ground",			Interface::IT_Detailed, Interface::OST_SideGround, {}, 0, 2 },
		// the exchange coefficient counts whatever the side: the U-value needs no ambient side
		{ "detailed to water",			Interface::IT_Detailed, Interface::OST_SideWater, { "HC" }, 1.0/17, 3 },
		{ "detailed, no side",			Interface::IT_Detailed, Interface::OST_SideOther, { "HC" }, 1.0/17, 3 },
		// the first heat exchange condition among the referenced ones
		{ "detailed to outdoor",		Interface::IT_Detailed, Interface::OST_SideOutdoor, { "Vapour", "HC", "HC2" }, 1.0/17, 1 },
		{ "detailed, velocity model",	Interface::IT_Detailed, Interface::OST_SideIndoor, { "HCVelocity" }, 0.5, 0 },
		{ "detailed, no exchange",		Interface::IT_Detailed, Interface::OST_SideIndoor, { "Vapour", "HCSurface" }, 1e25, 0 },
	};

	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		// The interface sits on the left end only, so each row also checks the values reported for
		// a bare right end.
		KORVINA::Project p = wall(true, "PPI");
		p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Surface", 0, 0, 0, 0, Assignment::AL_Left));
		// Captures the project of the current loop pass by reference. An exchange coefficient is
		// stored for every kind, even for a fixed surface value, so the helper has to decide by
		// type and kind and not by whether the parameter is there.
		auto addBC = [&p](const std::string & name, KORVINA::BoundaryCond::condition_t type, KORVINA::BoundaryCond::kind_t kind, double h) {
			KORVINA::BoundaryCond bc;
			bc.m_name = name;
			bc.m_type = type;
			bc.m_kind = kind;
			bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", h, ZEK::Unit("W/m2K"));
			p.m_conditions.m_boundaryConditions.push_back(bc);
		};
		// All five conditions exist in every row and the interface's references choose among them.
		// Their coefficients differ, so the expected 1/17 can only come from "HC": with "Vapour",
		// "HC", "HC2" referenced, the first is no heat condition and the last would give 1/4.
		addBC("Vapour", KORVINA::BoundaryCond::BT_VaporDiffusion, KORVINA::BoundaryCond::BK_Exchange, 1);
		addBC("HCSurface", KORVINA::BoundaryCond::BT_HeatConduction, KORVINA::BoundaryCond::BK_SurfaceValue, 3);
		addBC("HC", KORVINA::BoundaryCond::BT_HeatConduction, KORVINA::BoundaryCond::BK_Exchange, 17);
		addBC("HC2", KORVINA::BoundaryCond::BT_HeatConduction, KORVINA::BoundaryCond::BK_Exchange, 4);
		addBC("HCVelocity", KORVINA::BoundaryCond::BT_HeatConduction, KORVINA::BoundaryCond::BK_ExchangeVelocity, 2);

		// Only the indoor row needs a stored coefficient, here 0. The other rows start from a
		// default interface, and name and type are set afterwards for both.
		Interface iface = c.type == Interface::IT_EngineeringIndoor ? engineeringInterface("Surface", c.type, 0) : Interface();
		iface.m_name = "Surface";
		iface.m_type = c.type;
		iface.m_otherSideType = c.otherSide;
		iface.m_bcReferences = c.bcNames;
		p.m_conditions.m_interfaces.push_back(iface);

		Helper h;
		h.setProject(&p);
		EXPECT_EQ("Surface", h.m_leftInterface);
		EXPECT_DOUBLE_EQ(c.resistance, h.m_leftSurfaceResistance);
		EXPECT_EQ(c.sideType, h.m_leftSideType);
		// nothing on the other end
		EXPECT_EQ("", h.m_rightInterface);
		EXPECT_EQ(3, h.m_rightSideType);
		EXPECT_EQ(1e25, h.m_rightSurfaceResistance);
	}
}


// Tells a file that does not exist from one that exists but gives no usable conductivity. The
// first is skipped and leaves the plaster's 0.1/0.5 = 0.2, the second sets the whole sum to 0, so
// that an incomplete value is not taken for the wall's resistance.
TEST_F(KorReportProjectHelperTest, LayersResistanceFromReadableMaterials) {
	const struct Case {
		const char *	label;
		const char *	insulationFile;
		double			resistance;
	} cases[] = {
		{ "both readable",			"Insulation.m6",		0.2 + 5 },
		// a missing file adds nothing
		{ "missing file",			"NotThere.m6",			0.2 },
		// a failure shows no partial sum
		{ "unreadable file",		"Broken.m6",			0 },
		{ "no conductivity",		"NoConductivity.m6",	0 },
		{ "zero conductivity",		"ZeroConductivity.m6",	0 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		KORVINA::Project p = gridProject({ 0.1, 0.2 }, { 1 });
		addMaterial(p, "Plaster", "Plaster.m6");
		// Only the file changes between the rows. The display name stays the same, so the
		// assignment below still finds its material reference.
		addMaterial(p, "Insulation", c.insulationFile);
		p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Plaster", 0, 0));
		p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Insulation", 1, 1));
		Helper h;
		h.setProject(&p);
		EXPECT_NEAR(c.resistance, h.m_layersResistance, 1e-9);
		// Layers come from the assignments and the grid, so both are listed even when a material
		// file gives nothing.
		ASSERT_EQ(2u, h.m_layers1D.size());
	}
}


// No material is assigned to the grid: the lists are filled from the project's material references
// alone. Entries are keyed by display name ("Fibre", not "WoodFibre") and come out sorted, and the
// broken and the missing file leave no entry. A material may be in both wood lists, as "Fibre" is.
TEST_F(KorReportProjectHelperTest, ReadableMaterialsAndWoodLists) {
	KORVINA::Project p = gridProject({ 1 }, { 1 });
	addMaterial(p, "Timber", "Timber.m6");
	addMaterial(p, "Board", "Board.m6");
	addMaterial(p, "Fibre", "WoodFibre.m6");
	addMaterial(p, "Plaster", "Plaster.m6");
	addMaterial(p, "Broken", "Broken.m6");
	addMaterial(p, "Missing", "NotThere.m6");

	Helper h;
	h.setProject(&p);
	std::vector<std::string> names;
	for (const auto & m : h.m_materials)
		names.push_back(m.first);
	EXPECT_EQ((std::vector<std::string>{ "Board", "Fibre", "Plaster", "Timber" }), names);
	EXPECT_EQ((std::vector<std::string>{ "Fibre", "Timber" }), h.m_woodMaterials);
	EXPECT_EQ((std::vector<std::string>{ "Board", "Fibre" }), h.m_woodBasedMaterials);
	// The index operator of a map adds a default entry for an unknown key, so this look-up comes
	// after the names have been compared.
	EXPECT_NEAR(0.13, h.m_materials["Timber"].m_paraTransport[PORA::Material::MP_LAMBDA].get_value(ZEK::Unit("W/mK")), 1e-12);
}


// Decides by the element counts alone: z must have one element, then one axis with several
// elements gives a 1D type and two give 2D. A single cell, several z layers or an empty grid fall
// under "other".
TEST_F(KorReportProjectHelperTest, ConstructionTypeFromTheGrid) {
	const struct Case {
		std::size_t				nx, ny, nz;
		Helper::constructionType_t	type;
	} cases[] = {
		{ 10, 1, 1, Helper::Construction1DX },
		{ 1, 6, 1, Helper::Construction1DY },
		{ 10, 8, 1, Helper::Construction2D },
		{ 1, 1, 1, Helper::ConstructionOther },
		{ 10, 1, 2, Helper::ConstructionOther },
		{ 10, 8, 2, Helper::ConstructionOther },
		{ 0, 0, 1, Helper::ConstructionOther },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::to_string(c.nx) + "x" + std::to_string(c.ny) + "x" + std::to_string(c.nz));
		// The parentheses matter: they ask for nx copies of 0.1, where braces would make a list of
		// two values. A count of 0 gives an axis without steps.
		KORVINA::Project p = gridProject(std::vector<double>(c.nx, 0.1), std::vector<double>(c.ny, 0.1),
										 std::vector<double>(c.nz, 0.1));
		addMaterial(p, "Plaster", "Plaster.m6");
		// the first two elements stay empty: a 1D construction warns about them
		if (c.nx > 2)
			p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Plaster", 2, c.nx - 1, 0, c.ny - 1));
		// Added for every grid, so that the colour check at the end has an interface even where no
		// material fits.
		p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Inside", 0, 0));
		Helper h;
		h.setProject(&p);
		EXPECT_EQ(c.type, h.m_constructionType);
		// For the 1D and 2D grids only the type is of interest here; their contents are covered by
		// other tests.
		if (c.type != Helper::ConstructionOther)
			continue;
		// no construction description, but materials and colours
		EXPECT_TRUE(h.m_layers1D.empty());
		EXPECT_TRUE(h.m_elementMaterials1D.empty());
		EXPECT_TRUE(h.m_materialRanges1D.empty());
		EXPECT_TRUE(h.m_materialRects2D.empty());
		EXPECT_TRUE(h.m_usedMaterials.empty());
		// The 10x1x2 grid starts with two empty elements as well, yet no warning may appear
		// because empty ends are only looked for in 1D constructions.
		EXPECT_TRUE(h.m_warnings.isEmpty());
		EXPECT_TRUE(h.m_errors.isEmpty());
		EXPECT_TRUE(h.gridSteps1D().m_data.empty());
		EXPECT_EQ(1u, h.m_materials.count("Plaster"));
		EXPECT_EQ(QColor("#FF0000"), h.m_interfaceColors.value("Inside"));
	}
}


// Later material assignments paint over earlier ones on this grid of 4 x 3 elements. Plaster
// covers all 12, insulation then takes the 6 in columns 2-3, board replaces timber in the corner
// and VOID clears one, which leaves 4 + 6 + 1 = 11 painted elements.
TEST_F(KorReportProjectHelperTest, Rectangles2D) {
	KORVINA::Project p = gridProject({ 0.1, 0.1, 0.1, 0.1 }, { 0.1, 0.1, 0.1 });
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	a.push_back(assignment(Assignment::AT_Material, "Plaster", 0, 3, 0, 2));
	a.push_back(assignment(Assignment::AT_Material, "Insulation", 2, 3, 0, 2));
	// hidden completely by the next one
	a.push_back(assignment(Assignment::AT_Material, "Timber", 0, 0, 0, 0));
	a.push_back(assignment(Assignment::AT_Material, "Board", 0, 0, 0, 0));
	a.push_back(assignment(Assignment::AT_Material, "VOID", 1, 1, 2, 2));
	a.push_back(assignment(Assignment::AT_Interface, "Inside", 0, 0, 0, 2, Assignment::AL_Left));
	a.push_back(assignment(Assignment::AT_ContactCondition, "Gap", 1, 1, 0, 2, Assignment::AL_Right));
	a.push_back(assignment(Assignment::AT_FieldCondition, "Source", 2, 2, 1, 1));
	a.push_back(assignment(Assignment::AT_InitialCondition, "Wet", 3, 3, 0, 2));
	a.push_back(assignment(Assignment::AT_Output, "T", 0, 3, 0, 2));

	Helper h;
	h.setProject(&p);
	ASSERT_EQ(Helper::Construction2D, h.m_constructionType);
	EXPECT_EQ((std::set<std::string>{ "Board", "Insulation", "Plaster" }), h.m_usedMaterials);
	// the merged material rectangles cover every painted element once, VOID and hidden ones excluded
	int cells = 0;
	// Sums the areas instead of comparing rectangles, so the test does not depend on how the
	// helper splits the L-shaped rest of the plaster. Bounds are inclusive, hence the + 1.
	for (const Helper::Rect2D & r : h.m_materialRects2D) {
		EXPECT_NE("Timber", r.m_name);
		EXPECT_NE("VOID", r.m_name);
		cells += (r.m_x2 - r.m_x1 + 1)*(r.m_y2 - r.m_y1 + 1);
	}
	EXPECT_EQ(11, cells);
	// An ASSERT returns from the function it stands in, here the lambda. It protects the access to
	// rects[0], and the test itself goes on with the next call.
	auto single = [](const std::vector<Helper::Rect2D> & rects, const std::string & name, int x1, int x2, int y1, int y2) {
		ASSERT_EQ(1u, rects.size());
		EXPECT_EQ(name, rects[0].m_name);
		EXPECT_EQ((std::vector<int>{ x1, x2, y1, y2 }), (std::vector<int>{ rects[0].m_x1, rects[0].m_x2, rects[0].m_y1, rects[0].m_y2 }));
	};
	single(h.m_interfaceRects2D, "Inside", 0, 0, 0, 2);
	single(h.m_contactConditionRects2D, "Gap", 1, 1, 0, 2);
	single(h.m_fieldConditionRects2D, "Source", 2, 2, 1, 1);
	single(h.m_initialConditionRects2D, "Wet", 3, 3, 0, 2);
	// Output assignments have no rectangle list of their own in this test; they are found in the
	// general list, which is indexed by assignment type.
	EXPECT_EQ(1u, h.m_assignments[Assignment::AT_Output].size());
	EXPECT_TRUE(h.m_layers1D.empty());
	// The VOID element leaves a hole, but empty elements are not reported for a 2D construction.
	EXPECT_TRUE(h.m_warnings.isEmpty());
}


// Interfaces and contact conditions get colours by their position among the assignments of their
// type, field and initial conditions by their physical type, and outputs by the colour of their
// quantity.
TEST_F(KorReportProjectHelperTest, ColoursOfAssignmentsConditionsAndOutputs) {
	KORVINA::Project p = gridProject({ 0.1, 0.1 }, { 0.1, 0.1 });
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	// Eleven interfaces are one more than the palette has colours: "I9" gets the tenth colour and
	// "I10" starts again with that of "I0".
	for (unsigned int i = 0; i < 11; ++i)
		a.push_back(assignment(Assignment::AT_Interface, "I" + std::to_string(i), 0, 0));
	// contact conditions count on their own; a name assigned twice keeps its last colour
	a.push_back(assignment(Assignment::AT_ContactCondition, "C0", 0, 0));
	a.push_back(assignment(Assignment::AT_ContactCondition, "C1", 0, 0));
	// This is the third contact condition, so "C0" moves from the first colour to the third,
	// #0000FF, while "C1" keeps the second.
	a.push_back(assignment(Assignment::AT_ContactCondition, "C0", 1, 1));

	const std::pair<KORVINA::FieldCond::condition_t, const char *> fieldConds[] = {
		{ KORVINA::FieldCond::FT_EnergySource, "#e00000" }, { KORVINA::FieldCond::FT_HeatExchanger, "#e00000" },
		{ KORVINA::FieldCond::FT_VolumeAbsorption, "#e00000" }, { KORVINA::FieldCond::FT_WaterSource, "#0000d5" },
		{ KORVINA::FieldCond::FT_WaterConvection, "#0000d5" }, { KORVINA::FieldCond::FT_LongWaveRadiation, "#8c0098" },
		{ KORVINA::FieldCond::FT_AirChange, "#1ac2f3" }, { KORVINA::FieldCond::FT_ConvectiveSource, "#5e8deb" },
		{ KORVINA::FieldCond::FT_GroundWaterFlow, "#df8e2d" }, { KORVINA::FieldCond::FT_VOCSource, "#442222" },
		{ KORVINA::FieldCond::FT_RainSource, "#7fff00" }, { KORVINA::FieldCond::NUM_FT, "#ffffff" },
	};
	// The enum value is part of the name, which makes each key unique and lets the check below
	// rebuild it. The conditions are assigned nowhere: being defined in the project is enough to
	// get a colour. NUM_FT is no real type and stands for the white fallback.
	for (const auto & fc : fieldConds) {
		KORVINA::FieldCond c;
		c.m_name = "F" + std::to_string(static_cast<int>(fc.first));
		c.m_type = fc.first;
		p.m_conditions.m_fieldConditions.push_back(c);
	}
	const std::pair<KORVINA::InitialCond::condition_t, const char *> initialConds[] = {
		{ KORVINA::InitialCond::IT_Temperature, "#e00000" }, { KORVINA::InitialCond::IT_MoistureContent, "#0000d5" },
		{ KORVINA::InitialCond::IT_MoistureMass, "#0000d5" }, { KORVINA::InitialCond::IT_MoistureMassByMass, "#0000d5" },
		{ KORVINA::InitialCond::IT_CapillaryPressure, "#0000d5" }, { KORVINA::InitialCond::IT_RelativeHumidity, "#5e8deb" },
		{ KORVINA::InitialCond::IT_VOCMass, "#442222" }, { KORVINA::InitialCond::IT_SolutionMass, "#aaaaaa" },
		{ KORVINA::InitialCond::IT_SolutionContent, "#aaaaaa" }, { KORVINA::InitialCond::IT_SaltMass, "#aaaaaa" },
		{ KORVINA::InitialCond::NUM_IT, "#ffffff" },
	};
	for (const auto & ic : initialConds) {
		KORVINA::InitialCond c;
		c.m_name = "C" + std::to_string(static_cast<int>(ic.first));
		c.m_type = ic.first;
		p.m_conditions.m_initialConditions.push_back(c);
	}

	// Has to be registered before setProject, which fills the output colours. The components 0xC0,
	// 0x40, 0x00 are the #c04000 expected below.
	settings().m_quantityManager.addQuantity(ZEK::Quantity(ZEK::Quantity::STATE, "Temperature", "Temperature",
		ZEK::Unit("C"), ZEK::Color(0xC0, 0x40, 0x00)));
	KORVINA::OutputFile known;
	known.m_name = "T";
	known.m_quantity = "Temperature";
	KORVINA::OutputFile unknown;
	unknown.m_name = "X";
	// Not registered in the quantity manager, so this output has to get gray.
	unknown.m_quantity = "NoSuchQuantity";
	p.m_outputs.m_outputFiles = { known, unknown };

	Helper h;
	h.setProject(&p);
	ASSERT_EQ(11, h.m_interfaceColors.size());
	EXPECT_EQ(QColor("#FF0000"), h.m_interfaceColors.value("I0"));
	EXPECT_EQ(QColor("#00FF00"), h.m_interfaceColors.value("I1"));
	EXPECT_EQ(QColor("#D2691E"), h.m_interfaceColors.value("I9"));
	EXPECT_EQ(QColor("#FF0000"), h.m_interfaceColors.value("I10"));
	// Three assignments but two names, so two entries.
	ASSERT_EQ(2, h.m_contactConditionColors.size());
	EXPECT_EQ(QColor("#0000FF"), h.m_contactConditionColors.value("C0"));
	EXPECT_EQ(QColor("#00FF00"), h.m_contactConditionColors.value("C1"));

	for (const auto & fc : fieldConds) {
		SCOPED_TRACE(fc.second);
		EXPECT_EQ(QColor(fc.second), h.m_fieldConditionColors.value("F" + QString::number(static_cast<int>(fc.first))));
	}
	for (const auto & ic : initialConds) {
		SCOPED_TRACE(ic.second);
		EXPECT_EQ(QColor(ic.second), h.m_initialConditionColors.value("C" + QString::number(static_cast<int>(ic.first))));
	}
	EXPECT_EQ(QColor("#c04000"), h.m_outputColors.value("T"));
	EXPECT_EQ(QColor(Qt::gray), h.m_outputColors.value("X"));
}


// Covers three kinds of climate file with one helper: hourly values without dates, values with
// their own time points, and files that give no data. Since the helper is reused, each step also
// shows that the conditions of the step before are gone.
TEST_F(KorReportProjectHelperTest, LocationClimateFromTheClimateDataFile) {
	// Pairs each climate quantity with the fixed name under which the helper has to offer it.
	const struct Series {
		KORVINA::ClimateCond::condition_t	type;
		const char *						name;
	} series[] = {
		{ KORVINA::ClimateCond::CT_Temperature, "[current location]::Temperature" },
		{ KORVINA::ClimateCond::CT_RelativeHumidity, "[current location]::RelativeHumidity" },
		{ KORVINA::ClimateCond::CT_GasPressure, "[current location]::GasPressure" },
		{ KORVINA::ClimateCond::CT_RainFluxHorizontal, "[current location]::RainFluxHorizontal" },
		{ KORVINA::ClimateCond::CT_WindDirection, "[current location]::WindDirection" },
		{ KORVINA::ClimateCond::CT_WindVelocity, "[current location]::WindVelocity" },
		{ KORVINA::ClimateCond::CT_SWRadiationDirect, "[current location]::SWRadiationDirect" },
		{ KORVINA::ClimateCond::CT_SWRadiationDiffuse, "[current location]::SWRadiationDiffuse" },
		{ KORVINA::ClimateCond::CT_LWRadiationSkyEmission, "[current location]::LWRadiationSkyEmission" },
	};

	KORVINA::Project p = wall(true, "PPII");
	// The hourly file carries no year, so the project's start year has to appear in the loader and
	// in each condition.
	p.m_init.m_intpara[KORVINA::Init::IP_StartYear].set("StartYear", 2019);

	// hourly data of one year: the project's start year and 8760 hourly time points
	p.m_init.m_climateDataFilePath = ZEK::Path(m_dir.write("Hourly.wac", wacFile()));
	Helper h;
	h.setProject(&p);
	EXPECT_EQ("Test Town", h.m_climateDataLoader.m_city);
	EXPECT_EQ(2019, h.m_climateDataLoader.m_startYear);
	// One condition per data column of the file.
	ASSERT_EQ(9u, h.m_climateConditions.size());
	for (const Series & s : series) {
		SCOPED_TRACE(s.name);
		ASSERT_EQ(1u, h.m_climateConditions.count(s.type));
		const KORVINA::ClimateCond & cc = h.m_climateConditions.at(s.type);
		EXPECT_EQ(s.name, cc.m_name);
		EXPECT_EQ(s.type, cc.m_type);
		EXPECT_EQ(KORVINA::ClimateCond::CK_TabulatedData, cc.m_kind);
		EXPECT_TRUE(cc.flagOn(KORVINA::ClimateCond::CF_Cyclic));
		EXPECT_EQ(2019, cc.m_dataStartYear);
		ASSERT_EQ(8760u, cc.m_data.size());
		EXPECT_EQ(0, cc.m_data.x().front());
		// Time points are in seconds and start at 0, so the last of 8760 hourly values lies at
		// 8759 h and not at 8760 h.
		EXPECT_EQ(8759*3600.0, cc.m_data.x().back());
	}
	// The file holds 1013 in the pressure column; the condition holds it in Pa, a factor of 100.
	EXPECT_DOUBLE_EQ(101300, h.m_climateConditions.at(KORVINA::ClimateCond::CT_GasPressure).m_data.y()[0]);

	// data with time points of their own keep them and their year
	p.m_init.m_climateDataFilePath = ZEK::Path(m_dir.write("Points.wac",
		wacFile({ "2021-01-01 00:00", "2021-01-01 03:00", "2021-01-01 06:00" })));
	// The same project object is passed again after its climate path was changed; the new path
	// takes effect only through this call.
	h.setProject(&p);
	ASSERT_EQ(9u, h.m_climateConditions.size());
	// A reference into the helper's map. It must not be used after the next setProject, which
	// removes the entry.
	const KORVINA::ClimateCond & t = h.m_climateConditions.at(KORVINA::ClimateCond::CT_Temperature);
	// Seconds counted from the first time point: 3 h are 10800 s and 6 h are 21600 s. The year
	// 2021 comes from the file although the project says 2019.
	EXPECT_EQ((std::vector<double>{ 0, 10800, 21600 }), t.m_data.x());
	EXPECT_EQ(2021, t.m_dataStartYear);

	// no file, a missing file, a file that cannot be read: no location climate, nothing thrown
	const std::string broken = m_dir.write("Broken.wac", "WAC\t1.0\n10\nBroken\n");
	for (const std::string & file : { std::string(), m_dir.path("NotThere.wac"), broken }) {
		SCOPED_TRACE(file);
		p.m_init.m_climateDataFilePath = ZEK::Path(file);
		h.setProject(&p);
		EXPECT_TRUE(h.m_climateConditions.empty());
		// A climate that cannot be loaded must not stop the description of the construction.
		EXPECT_EQ(2u, h.m_layers1D.size());
	}
}


// Placeholder paths can be resolved only when it is known where the project file lies. The project
// is therefore written to disk and loaded through the handler, and the helper gets the handler's
// project instead of the local one.
TEST_F(KorReportProjectHelperTest, PathsOfTheOpenProjectAreResolvedByTheHandler) {
	// a project file with its materials and climate below its own directory
	const fs::path projectDir = fs::path(m_dir.str()) / "wall";
	// Needed before the copies, because copy_file does not create directories.
	fs::create_directories(projectDir / "materials");
	fs::copy_file(DATA_DIR + "Plaster.m6", projectDir / "materials" / "Plaster.m6");
	fs::copy_file(DATA_DIR + "Insulation.m6", projectDir / "materials" / "Insulation.m6");
	m_dir.write("wall/climate/Hourly.wac", wacFile());

	KORVINA::Project p = wall(true, "PPII");
	// Index 0 is the plaster and index 1 the insulation, in the order in which wall() adds them.
	p.m_materials.m_materials[0].m_filename = ZEK::Path("${Project Directory}/materials/Plaster.m6");
	p.m_materials.m_materials[1].m_filename = ZEK::Path("${Project Directory}/materials/Insulation.m6");
	p.m_init.m_climateDataFilePath = ZEK::Path("${Project Directory}/climate/Hourly.wac");
	const std::string projectFile = (projectDir / "wall.k6p").string();
	// The placeholders are set before writing, so that the file and not just the object in memory
	// contains them.
	p.writeXML(projectFile, false);

	KorProjectHandler & handler = *m_objects.m_handler;
	handler.loadProject(nullptr, QString::fromStdString(projectFile), true);
	// An assertion, since the rest of the test needs a loaded project to take the address of.
	ASSERT_TRUE(handler.isValid());

	Helper h;
	h.setProject(&handler.project());
	EXPECT_EQ(2u, h.m_materials.size());
	// 0.2 + 2.5 = 2.7 m2K/W. A missing file would add nothing to the sum, so this value shows that
	// both material paths were resolved.
	EXPECT_NEAR(0.1/0.5 + 0.1/0.04, h.m_layersResistance, 1e-9);
	EXPECT_EQ(9u, h.m_climateConditions.size());
}


// Fills the helper with a project that leaves an error, warnings, layers and a left interface,
// then switches to a 2D project that has none of these, and at last to no project.
TEST_F(KorReportProjectHelperTest, RebuildStartsFromScratch) {
	KORVINA::Project gapped = wall(true, ".PP..II.");
	// Element 1 is the first one kept. The assignment has the default element location instead of
	// a side, and the interface is still expected at the left end.
	gapped.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Inside", 1, 1));
	gapped.m_conditions.m_interfaces.push_back(engineeringInterface("Inside", Interface::IT_EngineeringIndoor, 8));
	// Has neither material references nor interfaces. The used materials checked below can
	// therefore only come from the assignment.
	KORVINA::Project plain2D = gridProject({ 0.1, 0.1 }, { 0.1, 0.1 });
	plain2D.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Plaster", 0, 1, 0, 1));

	Helper h;
	h.setProject(&gapped);
	// Make sure that there is something to clear; without it the checks after the switch would
	// pass for nothing.
	ASSERT_FALSE(h.m_errors.isEmpty());
	ASSERT_EQ("Inside", h.m_leftInterface);

	h.setProject(&plain2D);
	EXPECT_EQ(Helper::Construction2D, h.m_constructionType);
	EXPECT_TRUE(h.m_errors.isEmpty());
	EXPECT_TRUE(h.m_warnings.isEmpty());
	EXPECT_TRUE(h.m_layers1D.empty());
	EXPECT_TRUE(h.m_elementMaterials1D.empty());
	EXPECT_TRUE(h.m_interfaceColors.isEmpty());
	EXPECT_EQ("", h.m_leftInterface);
	EXPECT_EQ(3, h.m_leftSideType);
	EXPECT_EQ(1e25, h.m_leftSurfaceResistance);
	EXPECT_EQ((std::set<std::string>{ "Plaster" }), h.m_usedMaterials);

	// A null project is allowed and brings the helper back to the state of a new one.
	h.setProject(nullptr);
	EXPECT_EQ(nullptr, h.m_project);
	EXPECT_EQ(Helper::ConstructionOther, h.m_constructionType);
	EXPECT_TRUE(h.m_usedMaterials.empty());
	EXPECT_TRUE(h.m_materialRects2D.empty());
	EXPECT_TRUE(h.m_assignments[Assignment::AT_Material].empty());
}


// Each row puts one interface on the right end of the same wall and compares the reported surface
// resistance with the reciprocal of the coefficient that should count. Rows with and without a
// stored coefficient show which models use it: "ground critical" gives 1/17 with 17 stored and
// 1/109 with none.
TEST_F(KorReportProjectHelperTest, SurfaceResistanceIsTheOneARunTakes) {
	// every indoor, outdoor and ground model, with a coefficient stored or none: a standard model and
	// a WTA load class run with their own coefficient, whatever the record holds (DIN 4108 indoor 8,
	// outdoor 25 W/m2K); the user-data models, ASHRAE 160 indoor and the WTA 2014 user-data class
	// with the stored one, else the model's; a surface without heat conduction has none; a record no
	// run takes (a coefficient beyond the physical range) shows what it holds
	const double NONE = -1;
	// The helper's value for a surface without heat conduction, the same 1e25 that a new helper
	// starts with.
	const double INF = 1e25;
	// The model is an int because indoor, outdoor and ground models are three different enums; the
	// type of the row decides which one it is cast to.
	const struct Row {
		const char * label; Interface::type_t type; int model; Interface::indoorWTAType_t wtaClass; double stored;
		bool heatOn; double resistance;
	} rows[] = {
		{ "DIN 2014", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorDIN4108_2014, Interface::NUM_IWTA, NONE, true, 0.125 },
		{ "DIN 2014 3.5", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorDIN4108_2014, Interface::NUM_IWTA, 3.5, true, 0.125 },
		{ "DIN 2001 horizontal 3.5", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorDIN4108_2001Horizontal,
		  Interface::NUM_IWTA, 3.5, true, 0.125 },
		{ "DIN 2001 downwards", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorDIN4108_2001Downwards,
		  Interface::NUM_IWTA, NONE, true, 0.125 },
		{ "WTA 2014 high load 4", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAHighLoad,
		  4, true, 0.125 },
		{ "WTA 2014 user data 4", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData,
		  4, true, 0.25 },
		{ "WTA 2025 normal load 4", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA2025,
		  Interface::IWTA_IndoorWTANormalLoad, 4, true, 0.125 },
		{ "WTA 2025 high load", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA2025, Interface::IWTA_IndoorWTAHighLoad,
		  NONE, true, 0.125 },
		{ "ASHRAE simplified 4", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorASHRAE160Simplified,
		  Interface::NUM_IWTA, 4, true, 0.25 },
		{ "ASHRAE simplified", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorASHRAE160Simplified,
		  Interface::NUM_IWTA, NONE, true, 0.125 },
		{ "ASHRAE intermediate 4", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorASHRAE160Intermediate,
		  Interface::NUM_IWTA, 4, true, 0.25 },
		{ "indoor user data 4", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorUserData, Interface::IWTA_IndoorWTANormalLoad,
		  4, true, 0.25 },
		{ "indoor user data", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorUserData, Interface::NUM_IWTA, NONE, true, 0.125 },
		{ "indoor user data 20000", Interface::IT_EngineeringIndoor, Interface::CTI_IndoorUserData, Interface::NUM_IWTA,
		  20000, true, 1.0/20000 },
		{ "DIN outdoor", Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorDIN4108, Interface::NUM_IWTA, NONE, true, 0.04 },
		{ "DIN outdoor 17", Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorDIN4108, Interface::NUM_IWTA, 17, true, 0.04 },
		{ "outdoor user data 17", Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorUserData, Interface::NUM_IWTA,
		  17, true, 1.0/17 },
		{ "outdoor user data", Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorUserData, Interface::NUM_IWTA,
		  NONE, true, 1.0/12 },
		{ "outdoor user data 17, heat off", Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorUserData,
		  Interface::NUM_IWTA, 17, false, INF },
		{ "ASHRAE outdoor 17", Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorASHRAE160, Interface::NUM_IWTA,
		  17, true, 1.0/17 },
		{ "ASHRAE outdoor 17, heat off", Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorASHRAE160,
		  Interface::NUM_IWTA, 17, false, INF },
		{ "ground WTA 2025 17", Interface::IT_GroundContact, Interface::CTG_GroundWTA_6_2_2025, Interface::NUM_IWTA,
		  17, true, 0.001 },
		{ "ground B2 G1M", Interface::IT_GroundContact, Interface::CTG_GroundDIN4108_B2_G1M, Interface::NUM_IWTA,
		  NONE, true, 0.001 },
		{ "ground L1M 17", Interface::IT_GroundContact, Interface::CTG_GroundDIN4108_3_L1M, Interface::NUM_IWTA,
		  17, true, 1.0/109 },
		{ "ground critical", Interface::IT_GroundContact, Interface::CTG_GroundDIN4108_3_Critical, Interface::NUM_IWTA,
		  NONE, true, 1.0/109 },
		{ "ground critical 17", Interface::IT_GroundContact, Interface::CTG_GroundDIN4108_3_Critical, Interface::NUM_IWTA,
		  17, true, 1.0/17 },
	};
	for (const Row & r : rows) {
		SCOPED_TRACE(r.label);
		KORVINA::Project p = wall(true, "PPII");
		p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Surface", 3, 3, 0, 0, Assignment::AL_Right));
		// Ground rows take the outdoor branch, so their coefficient is stored under the outdoor
		// key. The real type is put in on the next line.
		Interface iface = engineeringInterface("Surface", r.type == Interface::IT_EngineeringIndoor
			? Interface::IT_EngineeringIndoor : Interface::IT_EngineeringOutdoor, r.stored);
		iface.m_type = r.type;
		// Sets only the model field that belongs to the type and leaves the other two at their
		// defaults.
		if (r.type == Interface::IT_EngineeringIndoor)
			iface.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(r.model);
		else if (r.type == Interface::IT_EngineeringOutdoor)
			iface.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(r.model);
		else
			iface.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(r.model);
		// Also set where the model is no WTA model: "indoor user data 4" carries the normal load
		// class and must still give 1/4 from the stored value.
		iface.m_indoorWTAType = r.wtaClass;
		// The marker -1 was written into the record as a coefficient above, so it has to be
		// removed again. Clearing both keys leaves no stored value whichever branch was used. The
		// exact comparison works because the marker is copied and never calculated with.
		if (r.stored == NONE) {
			iface.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].clear();
			iface.m_para[Interface::IP_OutdoorHeatTransferCoefficient].clear();
		}
		// the flags as the dialog stores them
		iface.m_flag[Interface::IF_UseHeatCond].set("UseHeatCond", r.heatOn);
		iface.m_flag[Interface::IF_UseVapDiff].set("UseVapDiff", true);
		p.m_conditions.m_interfaces.push_back(iface);
		Helper h;
		h.setProject(&p);
		EXPECT_EQ("Surface", h.m_rightInterface);
		// With 3.5 stored, the "DIN 2014 3.5" row still expects 1/8 = 0.125 and not 1/3.5, while
		// "outdoor user data" without a stored value falls back to 1/12.
		EXPECT_DOUBLE_EQ(r.resistance, h.m_rightSurfaceResistance);
	}
}
