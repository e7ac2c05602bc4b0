/*
 * Builds small grids in memory and checks what ModelImpl::setupDiscretization derives from them:
 * elements, sides between them, boundary sides with interfaces, output index sets, the geometry
 * report and profile layers. GridModel supplies a project with one material on the whole grid, and
 * a test adds its conditions and assignments before it starts the setup. Conditions and
 * assignments are linked by name alone, so the strings must agree. Failure cases compare the full
 * message text, which makes the wording part of what is tested.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/Interface.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

/*! A model with one material "M" assigned to the whole grid of the given widths. */
struct GridModel {
	// Fills in what setupDiscretization needs without reading a project file. Ranges include both
	// ends, so the last index is the size less one: widths { 0.1, 0.3 } give columns 0 to 1. dx
	// and dy need at least one entry, or the unsigned subtraction wraps around; an empty dz is
	// caught and gives 0.
	GridModel(std::vector<double> dx, std::vector<double> dy, std::vector<double> dz) {
		model.m_project.m_disc.XSteps.m_data = dx;
		model.m_project.m_disc.YSteps.m_data = dy;
		model.m_project.m_disc.ZSteps.m_data = dz;
		KORVINA::MaterialReference ref;
		ref.m_displayName = "M";
		model.m_project.m_materials.m_materials = { ref };
		// One entry, to match the single material reference above.
		model.m_materials.resize(1);
		KORVINA::Assignment a;
		a.m_type = KORVINA::Assignment::AT_Material;
		a.m_reference = "M";
		a.m_range.m_left = a.m_range.m_bottom = a.m_range.m_back = 0;
		a.m_range.m_right = static_cast<unsigned int>(dx.size()) - 1;
		a.m_range.m_top = static_cast<unsigned int>(dy.size()) - 1;
		a.m_range.m_front = dz.empty() ? 0 : static_cast<unsigned int>(dz.size()) - 1;
		model.m_project.m_assignments.m_assignments = { a };
		// Sets the number of unknowns per element: a grid of 4 elements has m_n = 8.
		model.m_nBalanceEquations = 2;
		model.m_dirs.resultsDir = scratch.str();
	}
	/*! The geometry report, put in its place as the run's first row does. */
	std::string geometryInfo() {
		// The report stays pending after the setup and reaches its final name by the commit. The
		// reset lets a test call this method again: the second call finds nothing pending and just
		// reads the file.
		if (model.m_pendingGeometryInfo != nullptr) {
			model.m_pendingGeometryInfo->commit("[test]");
			model.m_pendingGeometryInfo.reset();
		}
		std::ifstream in(scratch.path("GeometryInfo.txt"));
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}
	KorvinaTest::ScratchDir			scratch;
	KorvinaTest::MessageRecorder	rec;
	ModelImpl						model;
};

// Rounded to eleven decimals, which is about 2e-13 off and still within the 1e-12 tolerance of the
// ring checks.
const double PI = 3.14159265359;

} // namespace


TEST(Discretization, TwoByTwoGridWithoutInterfaces) {
	GridModel g({ 0.1, 0.3 }, { 1, 2 }, { 0.5 });
	g.model.setupDiscretization();
	EXPECT_EQ(g.model.m_nElements, 4);
	EXPECT_EQ(g.model.m_n, 8u);
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Warning,
						  "No interfaces assigned, construction is tight/adiabatic at all boundaries."), 3);
	// Counts the faces in three directions, outer ones included: 3*2*1 in x, 2*3*1 in y and 2*2*2
	// in z make 6 + 6 + 8 = 20. With no interfaces the outer faces are dropped, which leaves two
	// inner x sides and two inner y sides.
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Progress, "Total side count   : 20\n"), 1);
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Progress, "Reduced side count : 4\n"), 1);
	ASSERT_EQ(g.model.m_sides.size(), 4u);
	EXPECT_EQ(g.model.m_nBoundarySides, 0);
	EXPECT_EQ(g.model.m_nInnerSides, 4);

	// y sides first (column 0, then column 1), then the x sides (row 0, then row 1)
	const struct { int direction; unsigned int column, row; } order[] = { { 1, 0, 1 }, { 1, 1, 1 }, { 0, 1, 0 }, { 0, 1, 1 } };
	// Column and row count faces, not cells, along the side's own direction. Face 0 is the outer
	// one and has been removed, so the remaining y sides have row 1 and the x sides column 1.
	for (unsigned int s = 0; s < 4; ++s) {
		const Side & side = g.model.m_sides[s];
		EXPECT_EQ(side.m_number, static_cast<int>(s));
		EXPECT_EQ(side.m_direction, order[s].direction) << s;
		EXPECT_EQ(side.m_column, order[s].column) << s;
		EXPECT_EQ(side.m_row, order[s].row) << s;
		// "Left" means the element with the lower index in the side's direction, so for a y side
		// it is the one below. An element keeps two entries per direction, lower face first: x
		// uses 0 and 1, y uses 2 and 3.
		const Element & left = g.model.m_elements[static_cast<unsigned int>(side.m_leftElement)];
		const Element & right = g.model.m_elements[static_cast<unsigned int>(side.m_rightElement)];
		// links both ways: the left element's upper face and the right element's lower face
		EXPECT_EQ(left.m_sides[2*side.m_direction + 1], side.m_number);
		EXPECT_EQ(right.m_sides[2*side.m_direction], side.m_number);
	}
	// weights and distance of the x side between widths 0.1 and 0.3
	const Side & x = g.model.m_sides[2];
	// The weight is the element's half width over the distance between centres: 0.05 / 0.2 = 0.25
	// on the left and 0.15 / 0.2 = 0.75 on the right.
	EXPECT_DOUBLE_EQ(x.m_weightLeft, 0.25);
	EXPECT_DOUBLE_EQ(x.m_weightRight, 0.75);
	EXPECT_DOUBLE_EQ(x.m_distance, 0.2);
	// Side 2 lies in row 0, so its area is that row's height of 1 times the thickness of 0.5.
	EXPECT_DOUBLE_EQ(x.m_area, 1 * 0.5);
	EXPECT_DOUBLE_EQ(x.m_x, 0.1);
	// element geometry
	for (const Element & e : g.model.m_elements) {
		EXPECT_DOUBLE_EQ(e.m_volume, e.m_dx * e.m_dy * 0.5);
		// Coordinates are those of the cell centre, half of the 0.5 thickness here.
		EXPECT_DOUBLE_EQ(e.m_z, 0.25);
	}
	EXPECT_EQ(g.model.m_usedGridSize[0], 2);
	EXPECT_EQ(g.model.m_usedGridSize[2], 1);
}


TEST(Discretization, RotationSymmetricRings) {
	// A single z width of 0 selects the rotation symmetric geometry, where x is the radius.
	GridModel g({ 0.1, 0.2 }, { 1 }, { 0 });
	g.model.setupDiscretization();
	ASSERT_EQ(g.model.m_nElements, 2);
	for (const Element & e : g.model.m_elements) {
		EXPECT_EQ(e.m_dz, 0);
		// Outer radii are the summed widths, 0.1 and 0.1 + 0.2 = 0.3. The second ring has the
		// volume PI * (0.09 - 0.04 + 0.03), that is PI * 0.08, for a height of 1.
		const double ro = e.m_i == 0 ? 0.1 : 0.3;
		EXPECT_NEAR(e.m_volume, PI * 1 * (ro*ro - (ro - e.m_dx)*(ro - e.m_dx)), 1e-12);
	}
	// two side matrices only: 2*2*1 + 3*1*1
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Progress, "Total side count   : 7\n"), 1);
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Progress, "Rotation symmetric geometry\n"), 1);
	ASSERT_EQ(g.model.m_sides.size(), 1u);
	EXPECT_NEAR(g.model.m_sides[0].m_area, 2 * PI * 0.1 * 1, 1e-12) << "cylinder surface at the radius";
}


TEST(Discretization, InvalidGrids) {
	{
		GridModel g({ 0.1, 0.1 }, { 1 }, { 1 });
		// Cleared after construction because GridModel takes the last column index from the size
		// of dx, which must not be 0 there.
		g.model.m_project.m_disc.XSteps.m_data.clear();
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "Invalid or missing discretization of dx, dy or dz vector!");
	}
	{
		// The zero width is in the second column, which the message names as element 1,0.
		GridModel g({ 0.1, 0 }, { 1 }, { 1 });
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "Invalid dimensions for element 1,0 !");
	}
	{
		// A negative z width is refused, unlike the single 0 that stands for rotation symmetry.
		GridModel g({ 0.1, 0.2 }, { 1 }, { -1 });
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "Invalid discretization data in z-direction!");
	}
	{
		GridModel g({ 0.1 }, { 1 }, { 1 });
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "Just one element specified. Discretization missing?");
	}
	{
		// two z widths of 0 pass the z check and fail at the side between them
		GridModel g({ 0.1 }, { 1 }, { 0, 0 });
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "Invalid element dimensions would cause division by 0!");
	}
}


TEST(Discretization, ExtrapolationNeedsAnInnerNeighbour) {
	GridModel g({ 0.1, 0.3, 0.1 }, { 1 }, { 1 });
	g.model.setupDiscretization();
	KORVINA::Interface iface;
	// outer face of the last column: the element there is the left element of the face
	const Element & last = *std::find_if(g.model.m_elements.begin(), g.model.m_elements.end(),
										 [](const Element & e) { return e.m_i == 2; });
	// This side is put together by hand, with the fields computeExtrapolation works from. The
	// right element keeps its default, as the face has no cell beyond it. The elements must exist
	// already, hence the setup before it.
	Side boundary;
	boundary.m_direction = 0;
	boundary.m_leftElement = static_cast<int>(last.m_number);
	boundary.m_interface = &iface;
	g.model.computeExtrapolation(boundary);
	EXPECT_EQ(boundary.m_boundaryElement, last.m_number);
	// The boundary cell's width over the sum of its own and its inner neighbour's: 0.1 / 0.4 =
	// 0.25.
	EXPECT_DOUBLE_EQ(boundary.m_extrapolationWeight, 0.1 / (0.1 + 0.3));

	// a one-cell layer: no inner neighbour on either side
	GridModel single({ 0.1, 0.3 }, { 1 }, { 1 });
	single.model.m_project.m_assignments.m_assignments[0].m_range.m_right = 0;
	KORVINA::Assignment second = single.model.m_project.m_assignments.m_assignments[0];
	second.m_range.m_left = second.m_range.m_right = 1;
	second.m_range.m_top = 0;
	single.model.m_project.m_assignments.m_assignments.push_back(second);
	single.model.setupDiscretization();
	Side lonely;
	// In y the grid has a single row, so element 0 has no neighbour to extrapolate from, whichever
	// of its two faces is the boundary.
	lonely.m_direction = 1;
	lonely.m_leftElement = 0;
	lonely.m_interface = &iface;
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { single.model.computeExtrapolation(lonely); }),
			  "Extrapolation of temperature boundary value failed: refine discretization grid!");
	// -1 stands for no element on that side. With the cell now to the right of the face the
	// failure is reported by a different message.
	lonely.m_leftElement = -1;
	lonely.m_rightElement = 0;
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { single.model.computeExtrapolation(lonely); }),
			  "Calculation of weight factors failed (single element material layer at boundary): refine "
			  "discretization grid!");
}


namespace {

// Makes an assignment for the first z layer. Columns l to r and rows b to t include both ends, and
// the rows default to row 0, which is enough for grids of one row.
KORVINA::Assignment sideAssignment(KORVINA::Assignment::type_t type, const std::string & ref,
								   KORVINA::Assignment::location_t location, unsigned int l, unsigned int r,
								   unsigned int b = 0, unsigned int t = 0)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_reference = ref;
	a.m_location = location;
	a.m_range.m_left = l;
	a.m_range.m_right = r;
	a.m_range.m_bottom = b;
	a.m_range.m_top = t;
	a.m_range.m_back = a.m_range.m_front = 0;
	return a;
}

// The project gets a copy. An assignment finds the interface by this name, so its reference must
// be spelled the same.
void addInterface(GridModel & g, const std::string & name) {
	KORVINA::Interface iface;
	iface.m_name = name;
	g.model.m_project.m_conditions.m_interfaces.push_back(iface);
}

} // namespace


TEST(Discretization, InterfacesMakeBoundarySides) {
	typedef KORVINA::Assignment A;
	GridModel g({ 0.1, 0.3, 0.1 }, { 1 }, { 1 });
	addInterface(g, "Outside");
	addInterface(g, "Inside");
	// The range spans three columns, but a left assignment acts on the left edge of its range. So
	// 'Outside' ends up on cell 0 and, in the same way, 'Inside' on the right of cell 2.
	g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Outside", A::AL_Left, 0, 2));
	g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Inside", A::AL_Right, 0, 2));
	// an interface between two material cells is rejected with a warning
	g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Inside", A::AL_Left, 1, 1));
	g.model.setupDiscretization();

	EXPECT_EQ(g.model.m_nBoundarySides, 2);
	EXPECT_EQ(g.model.m_nInnerSides, 2);
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Warning, "No interfaces assigned"), 0);
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Warning, "The following interfaces are assigned in the interior"), 1);
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Warning, "  'Inside'"), 1);
	for (const Side & s : g.model.m_sides) {
		if (s.m_interface == nullptr)
			continue;
		// The boundary element touches the face and the inner element is its neighbour inwards.
		// With three columns both boundary sides share the middle cell as inner element.
		const Element & b = g.model.m_elements[s.m_boundaryElement];
		const Element & inner = g.model.m_elements[s.m_innerElement];
		EXPECT_EQ(s.m_interface->m_name, b.m_i == 0 ? "Outside" : "Inside");
		EXPECT_EQ(inner.m_i, 1u);
		EXPECT_DOUBLE_EQ(s.m_extrapolationWeight, 0.1 / 0.4);
		EXPECT_DOUBLE_EQ(s.m_distance, 0.1) << "a boundary side's distance is its element's full width";
	}
}


TEST(Discretization, InterfaceErrors) {
	typedef KORVINA::Assignment A;
	{
		// one-cell layer in x: the element lies above the left face, below the right one
		GridModel g({ 0.1 }, { 1, 1 }, { 1 });
		addInterface(g, "Face");
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Face", A::AL_Left, 0, 0, 0, 1));
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "Calculation of weight factors failed (single element material layer at boundary): refine "
				  "discretization grid!");
	}
	{
		// The same single column with the interface on its right face: the cell is now the left
		// element of the side, which leads to the other message.
		GridModel g({ 0.1 }, { 1, 1 }, { 1 });
		addInterface(g, "Face");
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Face", A::AL_Right, 0, 0, 0, 1));
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "Extrapolation of temperature boundary value failed: refine discretization grid!");
	}
	{
		GridModel g({ 0.1, 0.1 }, { 1 }, { 0 });
		addInterface(g, "Axis");
		// A z width of 0 makes this a rotation symmetric grid, and the left face of column 0 lies
		// at radius 0, where a cylinder surface has no area.
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Axis", A::AL_Left, 0, 1));
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "You must not assign interfaces to the rotation axis (left side) of a rotation symmetric geometry.");
	}
	{
		// two interfaces on one side: the solver took the last one and the results were far off
		GridModel g({ 0.1, 0.1, 0.1 }, { 1, 1 }, { 1 });
		addInterface(g, "Room");
		addInterface(g, "Facade");
		// 'Room' takes the right side of column 2 in rows 0 and 1, 'Facade' that of row 1 alone.
		// They meet at cell [2, 1, 0], and the message names them in the order of assignment.
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Room", A::AL_Right, 0, 2, 0, 1));
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Facade", A::AL_Right, 2, 2, 1, 1));
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "The right side of cell [2, 1, 0] has two interfaces: 'Room' and 'Facade'.");
	}
	{
		GridModel g({ 0.1, 0.1, 0.1 }, { 1, 1 }, { 1 });
		addInterface(g, "Room");
		addInterface(g, "Facade");
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Room", A::AL_Left, 0, 0, 0, 0));
		// A bottom assignment acts on the lowest row of its range, so 'Facade' takes the bottom of
		// row 0 in columns 0 to 2. Cell 0 may have 'Room' on its left and 'Facade' below, since
		// these are different sides; the conflict comes with the second 'Room', at cell 1.
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Facade", A::AL_Bottom, 0, 2, 0, 1));
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Interface, "Room", A::AL_Bottom, 1, 1, 0, 0));
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "The bottom side of cell [1, 0, 0] has two interfaces: 'Facade' and 'Room'.");
	}
	{
		GridModel g({ 0.1, 0.1 }, { 1 }, { 1 });
		KORVINA::ContactCond foil;
		foil.m_name = "Foil";
		g.model.m_project.m_conditions.m_contactConditions = { foil };
		// The right side of cell 0 and the left side of cell 1 are one and the same side. The
		// second assignment is refused even though it names the same condition, and the message
		// describes it by its own location and range.
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_ContactCondition, "Foil", A::AL_Right, 0, 0));
		g.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_ContactCondition, "Foil", A::AL_Left, 1, 1));
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { g.model.setupDiscretization(); }),
				  "Duplicate assignment of contact condition 'Foil' to the left sides of [1, 0, 0] - [1, 0, 0]: a side "
				  "between two materials takes one contact condition.");
	}
}


TEST(Discretization, ConditionsFollowTheCells) {
	typedef KORVINA::Assignment A;
	GridModel g({ 0.1, 0.1 }, { 1 }, { 1 });
	KORVINA::InitialCond t;
	t.m_name = "T";
	t.m_type = KORVINA::InitialCond::IT_Temperature;
	g.model.m_project.m_conditions.m_initialConditions = { t };
	// The same assignment is added twice on purpose and cell 1 lists the condition twice. Cell 0
	// has none, as the default conditions come from setupDefinitions, which isn't called here.
	KORVINA::Assignment a = sideAssignment(A::AT_InitialCondition, "T", A::AL_Element, 1, 1);
	g.model.m_project.m_assignments.m_assignments.push_back(a);
	g.model.m_project.m_assignments.m_assignments.push_back(a);
	g.model.setupDiscretization();
	for (const Element & e : g.model.m_elements)
		EXPECT_EQ(e.m_initialConds.size(), e.m_i == 1 ? 2u : 0u) << "listed once per assignment";
}


TEST(Discretization, OutputIndexSets) {
	typedef KORVINA::Assignment A;
	GridModel g({ 0.1, 0.2, 0.3 }, { 1 }, { 1 });
	// Must be read before the setup, which checks the outputs' quantity names against this list.
	g.model.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
	const char * names[] = { "T", "Flux", "Point", "Bad" };
	const char * quantities[] = { "Temperature", "FluxHeatConduction", "Temperature", "Temperature" };
	for (int n = 0; n < 4; ++n) {
		KORVINA::OutputFile of;
		of.m_name = names[n];
		of.m_quantity = quantities[n];
		g.model.m_project.m_outputs.m_outputFiles.push_back(of);
	}
	std::vector<A> & as = g.model.m_project.m_assignments.m_assignments;
	as.push_back(sideAssignment(A::AT_Output, "T", A::AL_Element, 0, 2));
	as.push_back(sideAssignment(A::AT_Output, "Flux", A::AL_Element, 1, 1));
	A point = sideAssignment(A::AT_Output, "Point", A::AL_Coordinate, 0, 0);
	point.m_x = 0.3;	// on the grid line between cells 1 and 2: the lower cell
	point.m_y = 0.5;
	point.m_z = 0.5;
	as.push_back(point);
	g.model.setupDiscretization();

	const std::vector<KORVINA::OutputFile> & outs = g.model.m_project.m_outputs.m_outputFiles;
	// What an index means depends on the quantity: for a temperature it is an element number, for
	// a flux a side number.
	EXPECT_EQ(outs[0].m_indices, (std::set<int>{ 0, 1, 2 }));
	// the two x sides of the middle cell; its y and z faces were removed
	ASSERT_EQ(outs[1].m_indices.size(), 2u);
	for (int s : outs[1].m_indices)
		EXPECT_EQ(g.model.m_sides[static_cast<unsigned int>(s)].m_direction, 0);
	ASSERT_EQ(outs[2].m_indices.size(), 1u);
	EXPECT_EQ(g.model.m_elements[static_cast<unsigned int>(*outs[2].m_indices.begin())].m_i, 1u);
	EXPECT_EQ(as[2].m_range.m_left, 1u) << "the coordinate becomes the cell range";
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Progress, "Assigning output file definitions for vertical sides.\n"), 1);

	GridModel outside({ 0.1, 0.2 }, { 1 }, { 1 });
	outside.model.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
	KORVINA::OutputFile of;
	of.m_name = "P";
	of.m_quantity = "Temperature";
	outside.model.m_project.m_outputs.m_outputFiles = { of };
	// The grid is 0.1 + 0.2 = 0.3 m wide, so x = 0.5 is outside while y and z are within it.
	A far = sideAssignment(A::AT_Output, "P", A::AL_Coordinate, 0, 0);
	far.m_x = 0.5;
	far.m_y = 0.5;
	far.m_z = 0.5;
	outside.model.m_project.m_assignments.m_assignments.push_back(far);
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { outside.model.setupDiscretization(); }),
			  "Output file assignment 'P' to coordinate [0.5,0.5,0.5] is outside of the defined geometry.");

	GridModel wrong({ 0.1, 0.2 }, { 1 }, { 1 });
	wrong.model.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
	of.m_quantity = "Temperature";
	wrong.model.m_project.m_outputs.m_outputFiles = { of };
	// A temperature belongs to elements, so a location that names a side of the cell is refused.
	wrong.model.m_project.m_assignments.m_assignments.push_back(sideAssignment(A::AT_Output, "P", A::AL_Left, 0, 0));
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { wrong.model.setupDiscretization(); }),
			  "Invalid assignment location 'Left' for output of quantity 'Temperature'.");

	// a quantity name in another case or with a no-break space is refused in plain words, with the
	// names the model knows
	for (const char * name : { "moisturemassdensity", "MoistureMassDensity\xc2\xa0", "Temp" }) {
		// Names are compared whole and exactly: "Temp" is refused too, although it begins a known
		// name.
		SCOPED_TRACE(name);
		GridModel unknown({ 0.1, 0.2 }, { 1 }, { 1 });
		unknown.model.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
		of.m_quantity = name;
		unknown.model.m_project.m_outputs.m_outputFiles = { of };
		unknown.model.m_project.m_assignments.m_assignments.push_back(
					sideAssignment(A::AT_Output, "P", A::AL_Element, 0, 0));
		const std::string text = KorvinaModelTest::thrownText([&] { unknown.model.setupDiscretization(); });
		// Finding the text at position 0 checks how the message begins. The list of allowed names
		// after it is left open, apart from the two looked up below.
		EXPECT_EQ(text.rfind(std::string("Invalid quantity '") + name + "' of output file 'P': allowed are '", 0), 0u)
				<< text;
		EXPECT_NE(text.find("'MoistureMassDensity'"), std::string::npos) << text;
		EXPECT_NE(text.find("'Temperature'"), std::string::npos) << text;
	}
}


TEST(Discretization, GeometryInfoAndProfiles) {
	// "2D" with a thickness of 0.5 m: areas; a void middle cell splits the profile in two runs
	GridModel g({ 0.1, 0.2, 0.3, 0.4 }, { 2 }, { 0.5 });
	// Copies the material assignment of the whole grid and narrows it to column 1. Added after it,
	// the void takes that cell out of the material, which leaves 3 of 4 cells as elements.
	KORVINA::Assignment voidCell = g.model.m_project.m_assignments.m_assignments[0];
	voidCell.m_reference = "VOID";
	voidCell.m_range.m_left = voidCell.m_range.m_right = 1;
	g.model.m_project.m_assignments.m_assignments.push_back(voidCell);
	KORVINA::FieldCond heater;
	heater.m_name = "Heater";
	heater.m_type = KORVINA::FieldCond::FT_EnergySource;
	g.model.m_project.m_conditions.m_fieldConditions = { heater };
	KORVINA::Assignment fc = voidCell;
	fc.m_type = KORVINA::Assignment::AT_FieldCondition;
	fc.m_reference = "Heater";
	// The heater covers the last column: 0.4 m * 2 m = 0.8 m2 in the report.
	fc.m_range.m_left = fc.m_range.m_right = 3;
	g.model.m_project.m_assignments.m_assignments.push_back(fc);
	g.model.setupDiscretization();

	std::string header = "Material";
	// The report pads names to 50 characters. With the 10 characters of the area title the header
	// has 60, and so has the dashed line under it.
	header.resize(50, ' ');
	header += " Area [m2]";
	std::string fieldHeader = "Field Condition";
	fieldHeader.resize(50, ' ');
	fieldHeader += " Area [m2]";
	std::string row = "M";
	row.resize(50, ' ');
	std::string fieldRow = "Heater";
	fieldRow.resize(50, ' ');
	// material cells 0.1 + 0.3 + 0.4 m wide, 2 m high: volumes 1.6 m2 * 0.5 m, shown as area
	EXPECT_EQ(g.geometryInfo(), header + "\n" + std::string(header.size(), '-') + "\n" + row + " 1.6\n\n" +
			  fieldHeader + "\n" + std::string(fieldHeader.size(), '-') + "\n" + fieldRow + " 0.8\n");
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Progress, "Volumes/areas for used material references:\n\n"), 1);
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Progress, "Elements                        : 3\n"), 1);
	// Just the side between columns 2 and 3 is left. The void separates column 0 from them, and no
	// interface was assigned to an outer face.
	EXPECT_EQ(g.rec.count(ZEK::MessageType::Progress, "Sides (total/internal/boundary) : 1/1/0\n"), 1);

	EXPECT_EQ(g.model.m_constructionType, 0);
	ASSERT_EQ(g.model.m_profileLayers.size(), 2u);
	// The first run is column 0 alone, with its centre at 0.05; the second holds columns 2 and 3.
	EXPECT_EQ(g.model.m_profileLayers[0].m_coordinates, (std::vector<double>{ 0.05 }));
	EXPECT_EQ(g.model.m_profileLayers[1].m_elementNumbers.size(), 2u);

	// Two z layers make this a 3D grid. It has no field condition, so that part of the report has
	// to be absent.
	GridModel plain({ 0.1, 0.2 }, { 1 }, { 1, 1 });
	plain.model.setupDiscretization();
	EXPECT_EQ(plain.geometryInfo().find("Field Condition"), std::string::npos);
	EXPECT_NE(plain.geometryInfo().find(" Volume [m3]"), std::string::npos) << "3D grids report volumes";
}
