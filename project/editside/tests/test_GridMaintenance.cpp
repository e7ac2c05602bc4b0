// Replacing and merging steps with the assignments following, and the assignment and
// boundary-ID grids.

#include <KORVINA/Disc.h>
#include <KORVINA/Discretization.h>
#include <KORVINA/MaterialReference.h>

#include <limits>

#include <KorvinaTest/ExceptionText.h>

#include "GridTestSupport.h"

#include <gtest/gtest.h>

using namespace KORVINA;
using namespace gridtest;
typedef Discretization::AssignmentGridElement GE;

namespace {

/*! A material list with the given names. */
std::vector<MaterialReference> materials(std::initializer_list<const char *> names) {
	// Assignments are matched to a material by this name. The assignment grid points into the
	// list, so the list must stay alive and unchanged while the grid is in use.
	std::vector<MaterialReference> list;
	for (const char * n : names) {
		MaterialReference m;
		m.m_displayName = n;
		list.push_back(m);
	}
	return list;
}

} // namespace


TEST(GridMaintenance, AdjustRangeIndicesFollowsEveryRowOfTheRule) {
	// stretch 3..5 becomes 3..6 (delta +1) or 3..3 (delta -2)
	struct Case { unsigned int low, high, newLast, expLow, expHigh; const char * what; };
	// A bound behind the stretch moves by the change in length: 8 becomes 9 or 6. A start inside
	// is pulled to the first index, so 4..7 becomes 3..8. A range that starts before the stretch
	// and ends inside it is cut back to end just before it: 1..4 becomes 1..2.
	const Case cases[] = {
		{ 0, 2, 6, 0, 2, "ends before" },
		{ 6, 8, 6, 7, 9, "starts after" },
		{ 6, 8, 3, 4, 6, "starts after, shrinking" },
		{ 3, 5, 6, 3, 6, "the stretch itself" },
		{ 4, 4, 3, 3, 3, "inside" },
		{ 4, 7, 6, 3, 8, "starts inside, ends after" },
		{ 2, 5, 6, 2, 6, "covers, ends at last" },
		{ 3, 7, 3, 3, 5, "starts at first, ends after" },
		{ 1, 4, 6, 1, 2, "starts before, ends inside" },
	};
	for (const Case & c : cases) {
		unsigned int low = c.low, high = c.high;
		Disc::adjustRangeIndices(low, high, 3, 5, 3, c.newLast);
		EXPECT_EQ(low, c.expLow) << c.what;
		EXPECT_EQ(high, c.expHigh) << c.what;
	}
}


TEST(GridMaintenance, ModifyStepsSplitsOneColumn) {
	std::vector<double> steps = { 0.1, 0.1, 0.1, 0.03, 0.1, 0.1, 0.1 };
	std::vector<Assignment> a = {
		material("A", 5, 0, 6, 0), material("B", 1, 0, 3, 0), material("C", 3, 0, 3, 0),
		iface(Assignment::AL_Left, "L", 3, 0, 3, 0), iface(Assignment::AL_Right, "R", 3, 0, 3, 0) };
	// Column 3 becomes columns 3 and 4. What lies behind moves by one, and the material on column
	// 3 spreads over both. The interfaces must not spread: the left one stays on 3 and the right
	// one goes to 4, otherwise a face would end up in the middle of the old column.
	Disc::modifySteps(1, { 0.01, 0.02 }, 3, 3, 7, 1, 1, steps, a);
	EXPECT_EQ(steps, (std::vector<double>{ 0.1, 0.1, 0.1, 0.01, 0.02, 0.1, 0.1, 0.1 }));
	// Each text gives the low corner as x y z, then the high corner.
	const char * expected[] = { "6 0 0 7 0 0", "1 0 0 4 0 0", "3 0 0 4 0 0", "3 0 0 3 0 0", "4 0 0 4 0 0" };
	ASSERT_EQ(a.size(), 5u);
	for (std::size_t i = 0; i < a.size(); ++i)
		EXPECT_EQ(text(a[i].m_range), expected[i]) << a[i].m_reference;
}


TEST(GridMaintenance, ModifyStepsRemovesColumnsAndTheirAssignments) {
	std::vector<double> steps(7, 0.1);
	std::vector<Assignment> a = {
		material("gone", 2, 0, 3, 0), material("over", 1, 0, 4, 0), material("tail", 3, 0, 5, 0),
		material("head", 1, 0, 2, 0), iface(Assignment::AL_Left, "gone too", 3, 0, 3, 0) };
	// Columns 2 and 3 go without replacement, and assignments lying fully within them go too. The
	// others close up: 1..4 becomes 1..2, 3..5 becomes 2..3 and 1..2 is cut to 1..1.
	Disc::modifySteps(1, {}, 2, 3, 7, 1, 1, steps, a);
	EXPECT_EQ(steps.size(), 5u);
	ASSERT_EQ(a.size(), 3u);
	EXPECT_EQ(a[0].m_reference + " " + text(a[0].m_range), "over 1 0 0 2 0 0");
	EXPECT_EQ(a[1].m_reference + " " + text(a[1].m_range), "tail 2 0 0 3 0 0");
	EXPECT_EQ(a[2].m_reference + " " + text(a[2].m_range), "head 1 0 0 1 0 0");
}


TEST(GridMaintenance, ModifyStepsAtIndexZeroNeverWraps) {
	// removing the first two rows
	std::vector<double> steps(4, 0.1);
	std::vector<Assignment> a = {
		box(Assignment::AT_Material, Assignment::AL_Element, "low", 0, 0, 0, 0, 1, 0),
		box(Assignment::AT_Material, Assignment::AL_Element, "all", 0, 0, 0, 0, 3, 0),
		box(Assignment::AT_Interface, Assignment::AL_Top, "top", 0, 1, 0, 0, 1, 0) };
	// The indices are unsigned, so stepping to first - 1 would give a huge number here. Rows 2 and
	// 3 become 0 and 1, and the full range 0..3 ends as 0..1.
	Disc::modifySteps(2, {}, 0, 1, 1, 4, 1, steps, a);
	ASSERT_EQ(a.size(), 1u);
	EXPECT_EQ(text(a[0].m_range), "0 0 0 0 1 0");

	// inserting before the first stack plane: last = first - 1, wrapped
	std::vector<double> z = { 0.5 };
	std::vector<Assignment> b = { box(Assignment::AT_Material, Assignment::AL_Element, "m", 0, 0, 0, 0, 0, 0) };
	// With last one before first the stretch is empty: nothing is replaced, two planes are put in
	// front, and the material on plane 0 moves to plane 2.
	Disc::modifySteps(4, { 0.1, 0.2 }, 0, std::numeric_limits<unsigned int>::max(), 1, 1, 1, z, b);
	EXPECT_EQ(z, (std::vector<double>{ 0.1, 0.2, 0.5 }));
	EXPECT_EQ(text(b[0].m_range), "0 0 2 0 0 2");
}


TEST(GridMaintenance, ModifyStepsMovesCoordinatesBehindTheStretch) {
	std::vector<double> steps(3, 0.1);
	Assignment far = box(Assignment::AT_Output, Assignment::AL_Coordinate, "far", 0, 0, 0, 0, 0, 0);
	// A coordinate assignment is placed by m_x, so its range is unset. The last check makes sure
	// that NOT_SET is not shifted like a real index.
	far.m_range = Range();
	far.m_x = 0.25;
	Assignment near = far;
	near.m_x = 0.15;
	std::vector<Assignment> a = { far, near };
	// Column 1 reaches from 0.1 to 0.2 and grows by 0.05. The point at 0.25 lies behind it and
	// moves to 0.30; the one at 0.15 lies inside and stays.
	Disc::modifySteps(1, { 0.05, 0.1 }, 1, 1, 3, 1, 1, steps, a);
	EXPECT_NEAR(a[0].m_x, 0.30, 1e-12);
	EXPECT_DOUBLE_EQ(a[1].m_x, 0.15);
	EXPECT_EQ(a[0].m_range.m_left, Range::NOT_SET);
}


TEST(GridMaintenance, ModifyStepsRefusesBadArguments) {
	std::vector<double> steps(3, 0.1);
	std::vector<Assignment> a;
	// The directions are 1, 2 and 4 for x, y and z, so 3 is not a single direction. The expected
	// text joins message and location with a bar.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Disc::modifySteps(3, { 0.1 }, 0, 0, 3, 1, 1, steps, a); }),
		"Invalid argument for dir.|[Disc::modifySteps]");
	// With three columns, index 3 is one too far. The check asks for an exception whatever its
	// message, and the steps must still be three afterwards.
	EXPECT_NE(KorvinaTest::thrownMessage([&]() { Disc::modifySteps(1, { 0.1 }, 2, 3, 3, 1, 1, steps, a); }),
		"<no exception>");
	EXPECT_EQ(steps.size(), 3u);
}


TEST(GridMaintenance, AssignmentGridPlacesFacesOnceAndOuterFacesInTheirSets) {
	const std::vector<MaterialReference> mats = materials({ "A", "B" });
	// The index sets checked below hold positions in this list: 3 is "edge", 4 "inner", 5 "front"
	// and 6 "out". The range of the last entry is inverted and outside the grid, yet must be
	// accepted because a coordinate assignment is not placed by its range.
	std::vector<Assignment> a = {
		box(Assignment::AT_Material, Assignment::AL_Element, "A", 0, 0, 0, 4, 1, 1),
		box(Assignment::AT_Material, Assignment::AL_Element, "VOID", 1, 0, 0, 1, 0, 0),
		box(Assignment::AT_Material, Assignment::AL_Element, "unknown", 2, 0, 0, 2, 1, 1),
		box(Assignment::AT_Interface, Assignment::AL_Right, "edge", 4, 0, 0, 4, 1, 1),
		box(Assignment::AT_Interface, Assignment::AL_Right, "inner", 2, 1, 0, 2, 1, 0),
		box(Assignment::AT_Interface, Assignment::AL_Front, "front", 0, 0, 1, 0, 0, 1),
		box(Assignment::AT_Output, Assignment::AL_Element, "out", 3, 0, 0, 3, 0, 0),
		box(Assignment::AT_Output, Assignment::AL_Coordinate, "point", 9, 9, 9, 0, 0, 0) };
	Discretization::AssignmentGrid g;
	Discretization::updateDiscAssignmentGrid(5, 2, 2, a, mats, g);
	EXPECT_EQ(g.xSize(), 5u);
	EXPECT_EQ(g.at(0, 0, 0).m_material, &mats[0]);
	EXPECT_EQ(g.at(1, 0, 0).m_material, nullptr);		// VOID after A
	EXPECT_EQ(g.at(2, 0, 0).m_material, &mats[0]);		// unknown names are skipped
	// Column 4 is the last one, so its right face has no neighbour to share it and goes to the
	// outer set, without a face flag.
	EXPECT_EQ(g.at(4, 1, 1).m_faceAssignments[GE::F_OuterRight], Discretization::IndexSet{ 3 });
	EXPECT_EQ(g.at(4, 1, 1).m_faceFlags, 0u);
	// The right face of column 2 is also the left face of column 3 and is stored there, so one
	// face does not appear under two names.
	EXPECT_EQ(g.at(3, 1, 0).m_faceFlags, unsigned(GE::FF_Left));
	EXPECT_EQ(g.at(3, 1, 0).m_faceAssignments[GE::F_Left], Discretization::IndexSet{ 4 });
	EXPECT_TRUE(g.at(2, 1, 0).m_faceAssignments[GE::F_OuterRight].empty());
	EXPECT_EQ(g.at(0, 0, 1).m_faceAssignments[GE::F_OuterFront], Discretization::IndexSet{ 5 });
	EXPECT_EQ(g.at(3, 0, 0).m_elementAssignments, Discretization::IndexSet{ 6 });

	// the reverse order keeps the material
	std::vector<Assignment> reversed = { a[1], a[0] };
	// Later assignments win: A now comes after VOID and fills the column that was null in the same
	// grid before.
	Discretization::updateDiscAssignmentGrid(5, 2, 2, reversed, mats, g);
	EXPECT_EQ(g.at(1, 0, 0).m_material, &mats[0]);
}


TEST(GridMaintenance, AssignmentGridRefusesBadRanges) {
	const std::vector<MaterialReference> mats = materials({ "A" });
	Discretization::AssignmentGrid g;
	std::vector<Assignment> inverted = { iface(Assignment::AL_Left, "I", 2, 0, 1, 0) };
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Discretization::updateDiscAssignmentGrid(3, 1, 1, inverted, mats, g); }),
		"Invalid range '[2, 0, 0] - [1, 0, 0] : Left' in assignment 'I'.|[Discretization::updateDiscAssignmentGrid]");
	// The grid has columns 0 to 2, so the second range fails. Assignments are handled in order and
	// nothing is rolled back, which is why the first one is still found in the grid afterwards.
	std::vector<Assignment> outside = { material("A", 0, 0, 0, 0), material("A", 0, 0, 3, 0) };
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Discretization::updateDiscAssignmentGrid(3, 1, 1, outside, mats, g); }),
		"An index in the range '[0, 0, 0] - [3, 0, 0]' in assignment 'A' is out of grid range.|[Discretization::updateDiscAssignmentGrid]");
	EXPECT_EQ(g.at(0, 0, 0).m_material, &mats[0]);	// what was processed before stays
}


TEST(GridMaintenance, BoundaryIDGridMarksInterfaceSidesInsideTheGrid) {
	std::vector<Assignment> a = {
		iface(Assignment::AL_Left, "l", 0, 0, 0, 1), iface(Assignment::AL_Right, "r", 1, 0, 5, 0),
		iface(Assignment::AL_Top, "t", 0, 1, 0, 1), material("m", 0, 0, 1, 1),
		box(Assignment::AT_Interface, Assignment::AL_Front, "f", 1, 1, 0, 1, 1, 0) };
	Discretization::BoundaryIDGrid g(2, 2, 1);
	// Leftover bits must be cleared by the update: the value expected here is a plain 2.
	g.at(1, 0, 0) = 0xff00;
	Discretization::updateBoundaryIDGrid(2, 2, 1, a, g);
	// The bits are left 1, right 2, top 8 and front 32; element (0, 1) has left and top, 1 | 8 =
	// 9. The range 1..5 is cut at the grid edge, whereas the assignment grid refuses such a range.
	EXPECT_EQ(g.at(0, 0, 0), 1u);
	EXPECT_EQ(g.at(0, 1, 0), 1u | 8u);
	EXPECT_EQ(g.at(1, 0, 0), 2u);
	EXPECT_EQ(g.at(1, 1, 0), 32u);
}


TEST(GridMaintenance, RemoveDiscretizationMergesWhatNothingSeparates) {
	const std::vector<MaterialReference> mats = materials({ "A" });
	struct Case { std::vector<Assignment> extra; std::vector<double> expected; };
	// Neighbouring columns merge if material and faces agree, so four times 0.1 becomes 0.4. The
	// top interface lies between no columns, but it covers 0 and 1 and not 2 and 3, which keeps
	// the pairs apart. VOID in column 3 leaves 0.3 and 0.1.
	const Case cases[] = {
		{ {}, { 0.4 } },
		{ { iface(Assignment::AL_Right, "I", 1, 0, 1, 0) }, { 0.2, 0.2 } },		// face between columns 1 and 2
		{ { iface(Assignment::AL_Top, "T", 0, 0, 1, 0) }, { 0.2, 0.2 } },		// top faces differ
		{ { material("VOID", 3, 0, 3, 0) }, { 0.3, 0.1 } },
	};
	for (const Case & c : cases) {
		std::vector<double> x(4, 0.1), y = { 1 }, z = { 1 };
		std::vector<Assignment> a = { material("A", 0, 0, 3, 0) };
		a.insert(a.end(), c.extra.begin(), c.extra.end());
		Discretization::AssignmentGrid g;
		Discretization::updateDiscAssignmentGrid(4, 1, 1, a, mats, g);
		Range r = range(0, 0, 0, 3, 0, 0);
		// 7 combines the directions 1, 2 and 4. The grid must have been built from these same
		// steps and assignments; steps, assignment ranges and r are then all adjusted by the call.
		Disc::removeDiscretization(g, x, y, z, a, 7, r);
		ASSERT_EQ(x.size(), c.expected.size());
		for (std::size_t i = 0; i < x.size(); ++i)
			EXPECT_NEAR(x[i], c.expected[i], 1e-15);
		EXPECT_EQ(r.m_right, x.size() - 1);
		EXPECT_EQ(a[0].m_range.m_right, x.size() - 1);
		// the assignment grid of the merged steps accepts the moved assignments
		EXPECT_NO_THROW(Discretization::updateDiscAssignmentGrid(static_cast<unsigned int>(x.size()), 1, 1, a, mats, g));
	}
}


TEST(GridMaintenance, RemoveDiscretizationMergesRowsAndPlanesIn3D) {
	const std::vector<MaterialReference> mats = materials({ "A", "B" });
	std::vector<double> x = { 0.1, 0.1 }, y = { 0.1, 0.1, 0.1 }, z = { 0.2, 0.2, 0.2 };
	std::vector<Assignment> a = {
		box(Assignment::AT_Material, Assignment::AL_Element, "A", 0, 0, 0, 1, 2, 2),
		box(Assignment::AT_Material, Assignment::AL_Element, "B", 0, 2, 0, 1, 2, 2),
		box(Assignment::AT_Interface, Assignment::AL_Front, "F", 0, 0, 2, 1, 2, 2) };
	Discretization::AssignmentGrid g;
	Discretization::updateDiscAssignmentGrid(2, 3, 3, a, mats, g);
	Range r = range(0, 0, 0, 1, 2, 2);
	// Rows 0 and 1 merge, row 2 holds B and stays. F sits on the front of the last plane, an outer
	// face, so it does not keep the planes apart. B moves from row 2 to 1, F from plane 2 to 0.
	Disc::removeDiscretization(g, x, y, z, a, 7, r);
	EXPECT_EQ(x.size(), 1u);
	EXPECT_EQ(y.size(), 2u);		// material B keeps the top row apart
	EXPECT_EQ(z.size(), 1u);
	EXPECT_EQ(text(r), "0 0 0 0 1 0");
	EXPECT_EQ(text(a[1].m_range), "0 1 0 0 1 0");
	EXPECT_EQ(text(a[2].m_range), "0 0 0 0 1 0");
}
