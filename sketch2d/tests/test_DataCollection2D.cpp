/*
 * Checks how DataCollection2D turns a view setup into the records the sketch is drawn from: a grid
 * in millimetres, material blocks, edges and areas. The setup gives lengths in metres, and the
 * constructor does the whole conversion, so each test builds a collection and then only reads it.
 * The second constructor argument chooses whether y counts upwards from the bottom or downwards
 * from the top. Assignments that cannot be shown are skipped, in one case with a warning, while an
 * interface without a side makes the constructor throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <KorvinaTest/MessageRecorder.h>

#include <PLANO/DataCollection2D.h>

#include "SketchFixtures.h"

using namespace SketchFixtures;
using KORVINA::Assignment;
using PLANO::DataCollection2D;

namespace {

// The cell range stays at zero because the position is held in m_x and m_y alone, in metres; the
// collection has to find the cell from them.
Assignment coordinate(const std::string & name, double x, double y) {
	Assignment a = assignment(Assignment::AT_Output, Assignment::AL_Coordinate, name, 0, 0, 0, 0);
	a.m_x = x;
	a.m_y = y;
	return a;
}

} // namespace


TEST(DataCollection2D, IndexOfCoordinate) {
	const std::vector<double> widths = { 10, 20, 30 };	// mm
	// The widths put the cell ends at 10, 30 and 60 mm, while the coordinate is in metres: 0.0101
	// m is 10.1 mm, just past the first end, hence index 1. A coordinate on an end belongs to the
	// lower cell, and an excess of 1e-13 m still counts as on it. Beyond 60 mm the last cell is
	// returned, below zero -1.
	const struct { double m; int index; } cases[] = {
		{ 0.0, 0 }, { 0.005, 0 }, { 0.010, 0 }, { 0.010 + 1e-13, 0 }, { 0.0101, 1 }, { 0.030, 1 },
		{ 0.045, 2 }, { 0.060, 2 }, { 5.0, 2 }, { -0.001, -1 } };
	for (const auto & c : cases)
		EXPECT_EQ(DataCollection2D::indexOfCoordinate(widths, c.m), c.index) << c.m;
	// Without cells even coordinate 0 has no index.
	EXPECT_EQ(DataCollection2D::indexOfCoordinate({}, 0.0), -1);
}


TEST(DataCollection2D, GridInMillimetresInBothModes) {
	const PLANO::ConstructionViewSetup2D s = setup({ 0.005, 0.02 }, { 0.01, 0.02 }, {}, {});
	const DataCollection2D up(s, true);
	ASSERT_TRUE(up.isValid());
	EXPECT_DOUBLE_EQ(up.grid().minimumWidth(), 5);
	EXPECT_DOUBLE_EQ(up.grid().m_totalHeight, 30);
	EXPECT_FALSE(up.grid().m_fromTop);
	// Counted upwards, row 1 starts on top of the 10 mm of row 0 and is 20 mm high; both columns
	// together are 5 + 20 = 25 mm wide.
	EXPECT_EQ(up.grid().rangeRect(0, 1, 1, 1), QRectF(0, 10, 25, 20));
	EXPECT_EQ(up.grid().constructionRect(), QRectF(0, 0, 25, 30));

	const DataCollection2D down(s, false);
	EXPECT_TRUE(down.grid().m_fromTop);
	// Counted from the top, the upper row 1 starts at 0 and row 0 follows at 30 - 10 = 20.
	EXPECT_EQ(down.grid().rangeRect(0, 1, 1, 1), QRectF(0, 0, 25, 20));
	EXPECT_EQ(down.grid().rangeRect(1, 0, 1, 0), QRectF(5, 20, 20, 10));

	// a range that does not fit the grid gives no rectangle
	EXPECT_TRUE(down.grid().rangeRect(0, 0, 2, 0).isNull());
	// A negative start, and below it a start behind its end, are refused just like a column past
	// the last one.
	EXPECT_TRUE(down.grid().rangeRect(-1, 0, 0, 0).isNull());
	EXPECT_TRUE(down.grid().rangeRect(1, 0, 0, 0).isNull());

	// One axis without cells is enough to make the whole grid invalid, even though the other has a
	// width.
	const DataCollection2D empty(setup({}, { 0.01 }, {}, {}), true);
	EXPECT_FALSE(empty.isValid());
	EXPECT_DOUBLE_EQ(empty.grid().minimumWidth(), 0);
	EXPECT_TRUE(empty.grid().rangeRect(0, 0, 0, 0).isNull());
	EXPECT_TRUE(empty.grid().constructionRect().isNull());
}


TEST(DataCollection2D, MaterialsAndEdges) {
	const PLANO::ConstructionViewSetup2D s = setup({ 0.01, 0.01, 0.01 }, { 0.01, 0.01 }, {
			material("A", 0, 0, 1, 1), material("Unset", 2, 0, 2, 0), material("Missing", 2, 1, 2, 1),
			assignment(Assignment::AT_Material, Assignment::AL_Left, "A", 0, 0, 0, 0),
			assignment(Assignment::AT_ContactCondition, Assignment::AL_Top, "C", 0, 1, 2, 1),
			assignment(Assignment::AT_Interface, Assignment::AL_Left, "I", 0, 0, 0, 1),
			assignment(Assignment::AT_Interface, Assignment::AL_Right, "J", 2, 0, 2, 1) },
		{ { "A", QColor(10, 20, 30) }, { "Unset", QColor() } });
	PLANO::ConstructionViewSetup2D withColours = s;
	withColours.setInterfaceColors({ { "J", Qt::green } });
	withColours.setContactConditionColors({ { "C", Qt::blue } });
	const DataCollection2D c(withColours, true);

	// a material without colour entry and a side-located material are skipped; an unset colour is transparent red
	ASSERT_EQ(c.materialAssignments().size(), 2u);
	EXPECT_EQ(c.materialAssignments()[0].m_name, "A");
	// The left-sided assignment is also named A but ends at column 0, so an end of 1 shows that
	// the two by two block was kept.
	EXPECT_EQ(c.materialAssignments()[0].m_xEnd, 1);
	EXPECT_EQ(c.materialAssignments()[1].m_color, QColor(255, 0, 0, 0));

	// interfaces first, then contact conditions; no colour entry gives black
	ASSERT_EQ(c.edges().size(), 3u);
	// The contact condition comes before both interfaces in the setup call, so this order follows
	// the kind and not the input.
	EXPECT_EQ(c.edges()[0].m_kind, PLANO::Boundary);
	EXPECT_EQ(c.edges()[0].m_direction, PLANO::LeftEdge);
	EXPECT_EQ(c.edges()[0].m_color, QColor(Qt::black));
	EXPECT_EQ(c.edges()[1].m_direction, PLANO::RightEdge);
	EXPECT_EQ(c.edges()[1].m_color, QColor(Qt::green));
	EXPECT_EQ(c.edges()[2].m_kind, PLANO::Contact);
	EXPECT_EQ(c.edges()[2].m_direction, PLANO::TopEdge);
	EXPECT_EQ(c.edges()[2].m_color, QColor(Qt::blue));

	// Both lookups want the exact range, and for edges the direction too. A near miss, such as
	// only the lower row of A's block, returns a record that is not valid.
	EXPECT_EQ(c.findEdge(2, 0, 2, 1, PLANO::RightEdge).m_color, QColor(Qt::green));
	EXPECT_FALSE(c.findEdge(2, 0, 2, 1, PLANO::LeftEdge).isValid());
	EXPECT_EQ(c.findMaterialAssignment(0, 0, 1, 1).m_name, "A");
	EXPECT_FALSE(c.findMaterialAssignment(0, 0, 1, 0).isValid());

	// an interface inside a range has no direction
	const PLANO::ConstructionViewSetup2D bad = setup({ 0.01 }, { 0.01 },
		{ assignment(Assignment::AT_Interface, Assignment::AL_Element, "I", 0, 0, 0, 0) }, {});
	// The exception is caught by hand because its text is checked as well; FAIL is reached only if
	// the constructor returns normally.
	try {
		DataCollection2D failing(bad, true);
		FAIL() << "no exception";
	}
	catch (const std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "Interface without direction!");
	}
}


TEST(DataCollection2D, RecordValidityAndTexts) {
	PLANO::MaterialAssignment m;
	EXPECT_FALSE(m.isValid());
	m.m_name = "A";
	EXPECT_TRUE(m.isValid());	// one cell
	// An end before its start, here -1 against 0, makes the record invalid although it has a name.
	m.m_xEnd = -1;
	EXPECT_FALSE(m.isValid());
	m.m_xEnd = 2;
	m.m_color = QColor(1, 2, 3);
	EXPECT_EQ(m.toString(), "### Material Assignment\nName: A\nColor: #010203\n  xStart: 0\n  yStart: 0\n  xEnd: 2\n  yEnd: 0\n");

	PLANO::Edge e;
	EXPECT_FALSE(e.isValid());
	e.m_kind = PLANO::Contact;
	EXPECT_TRUE(e.isValid());
	e.m_direction = PLANO::BottomEdge;
	e.m_yEnd = 3;
	EXPECT_EQ(e.toString(), "### Edge\nObject Type: Contact\nEdge: BottomEdge\n  xStart: 0\n  yStart: 0\n  xEnd: 0\n  yEnd: 3\n");
	// A kind or direction without a text of its own is written as OpenInterface or RightEdge.
	e.m_kind = PLANO::NoEdgeKind;
	e.m_direction = 16;
	EXPECT_NE(e.toString().indexOf("Object Type: OpenInterface\nEdge: RightEdge\n"), -1);
}


TEST(DataCollection2D, AreaAssignments) {
	// The recorder has to exist before the collection, since the warning is sent while the
	// collection is being constructed.
	KorvinaTest::MessageRecorder recorder;
	const PLANO::ConstructionViewSetup2D s = setup({ 0.01, 0.01, 0.01 }, { 0.01, 0.01 }, {
			assignment(Assignment::AT_Output, Assignment::AL_Top, "O", 0, 0, 1, 0),
			coordinate("P", 0.015, 0.02), coordinate("Q", -0.001, 0.0), coordinate("R", 1.0, 1.0),
			assignment(Assignment::AT_FieldCondition, Assignment::AL_Element, "S", 0, 0, 2, 1),
			assignment(Assignment::AT_InitialCondition, Assignment::AL_Element, "T", 1, 1, 1, 1) }, {});
	const DataCollection2D c(s, true);

	// Only the side-located O warns. Q, with its negative x, is dropped silently.
	ASSERT_EQ(recorder.count(ZEK::MessageType::Warning), 1);
	const KorvinaTest::MessageRecorder::Entry & w = recorder.m_entries.front();
	EXPECT_EQ(w.msg, "Ignoring area assignment 'O' with side-based location in 2D view.");
	EXPECT_EQ(w.fid, "[PLANO::DataCollection2D::toAreaAssignment]");
	EXPECT_EQ(w.verbose, -1);

	ASSERT_EQ(c.outputs().size(), 2u);
	EXPECT_EQ(c.outputs()[0].m_name, "P");
	// 15 mm lies past the first column end at 10 mm and before the second at 20 mm, so P falls
	// into column 1.
	EXPECT_EQ(c.outputs()[0].m_xStart, 1);
	EXPECT_EQ(c.outputs()[0].m_yStart, 1);	// on the boundary: the lower cell
	// A coordinate becomes an area of a single cell, so end and start agree.
	EXPECT_EQ(c.outputs()[0].m_xEnd, 1);
	EXPECT_EQ(c.outputs()[1].m_name, "R");	// beyond the construction: the last cell
	EXPECT_EQ(c.outputs()[1].m_xStart, 2);
	EXPECT_EQ(c.outputs()[1].m_yStart, 1);
	ASSERT_EQ(c.sources().size(), 1u);
	EXPECT_EQ(c.sources()[0].m_type, 3);
	ASSERT_EQ(c.initialConditions().size(), 1u);
	EXPECT_EQ(c.initialConditions()[0].m_location, 0);
}


TEST(DataCollection2D, AreaOrderLargerFirstThenByName) {
	auto area = [](const char * name, int xEnd, int yEnd) {
		PLANO::AreaAssignment a;
		a.m_name = name;
		a.m_xStart = a.m_yStart = 0;
		a.m_xEnd = xEnd;
		a.m_yEnd = yEnd;
		return a;
	};
	// Ends are inclusive: b covers 2 x 2 = 4 cells, a 4 x 1 = 4 and c 3 x 2 = 6. So c comes first,
	// and the tie between a and b is settled by name.
	std::vector<PLANO::AreaAssignment> areas = { area("b", 1, 1), area("a", 3, 0), area("c", 2, 1) };
	std::sort(areas.begin(), areas.end());
	EXPECT_EQ(areas[0].m_name, "c");
	EXPECT_EQ(areas[1].m_name, "a");
	EXPECT_EQ(areas[2].m_name, "b");
}
