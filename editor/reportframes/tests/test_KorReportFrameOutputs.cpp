// Outputs chapters of the 1D and 2D input reports: time texts, the output-grid table, output
// tables, the marked areas of 1D constructions and the area sketches of 2D constructions.

#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>

#include "KorReportFrameOutputs1D.h"
#include "KorReportFrameOutputs2D.h"
#include "test_KorReportFrameConditionFramesFixture.h"

using namespace ChapterFrameTest;
using KORVINA::Assignment;
using KORVINA::Interval;
using KORVINA::OutputFile;

namespace {

// Checks the outputs chapters for 1D and 2D constructions along with the helpers that format times
// and compute area rectangles. Tests build a project from the small factories below, pass it to
// setProject(), call layout() and then read the tables, views and sketches from the frame. Outputs
// assigned to the complete construction go into one common table, while the others are grouped by
// area and get a section with position, picture and output table. The 1D frame marks the area in a
// construction view, and the 2D frame draws one sketch per area.
typedef ChapterFrameFixture<KorReportFrameOutputs1D> OutputsFrame1D;
typedef ChapterFrameFixture<KorReportFrameOutputs2D> OutputsFrame2D;

// Refers to a grid named "Hourly" whether or not the project defines one. The output tables only
// print that name.
OutputFile output(const std::string & name, const std::string & unit = "C") {
	OutputFile of;
	of.m_name = name;
	of.m_quantity = "Temperature";
	of.m_unit = unit;
	of.m_gridName = "Hourly";
	of.m_spaceType = OutputFile::OST_MEAN;
	of.m_timeType = OutputFile::OTT_NONE;
	return of;
}

// A negative start, duration or end leaves the parameter unset, which is different from setting it
// to 0. The step size is always set.
Interval interval(double start, double duration, double end, double step) {
	Interval i;
	if (start >= 0)
		i.m_para[Interval::IP_START].set("Start", start, ZEK::Unit("s"));
	if (duration >= 0)
		i.m_para[Interval::IP_DURATION].set("Duration", duration, ZEK::Unit("s"));
	if (end >= 0)
		i.m_para[Interval::IP_END].set("End", end, ZEK::Unit("s"));
	i.m_para[Interval::IP_STEPSIZE].set("StepSize", step, ZEK::Unit("s"));
	return i;
}

KORVINA::OutputGrid grid(const std::string & name, const std::vector<Interval> & intervals) {
	KORVINA::OutputGrid g;
	g.m_name = name;
	g.m_intervals = intervals;
	return g;
}

/*! A 1D wall of 0.1, 0.2 and 0.3 m along x (or y) with one output assignment. */
KORVINA::Project wallWithOutput(const Assignment & a, bool horizontal = true) {
	KORVINA::Project p = wall1D({ 0.1, 0.2, 0.3 }, horizontal);
	// The output file takes the name the assignment refers to, so the area's table finds a
	// definition to print.
	p.m_outputs.m_outputFiles.push_back(output(a.m_reference));
	p.m_assignments.m_assignments.push_back(a);
	return p;
}

} // namespace


TEST(OutputsTimeText, UnitsBySize) {
	// Below one hour the text is in minutes, up to and including 86400 s in hours, and beyond that
	// in days: 90000 / 86400 gives 1.04167 d. The unit follows the magnitude, so -7200 s becomes
	// -2 h and not a number of minutes.
	const struct { double seconds; const char * text; } cases[] = {
		{ 0, "0 min" }, { 30, "0.5 min" }, { 600, "10 min" }, { 3600, "1 h" }, { 86400, "24 h" },
		{ 90000, "1.04167 d" }, { 172800, "2 d" }, { -7200, "-2 h" }, { -172800, "-2 d" },
	};
	for (const auto & c : cases)
		EXPECT_EQ(formatTimeValue(c.seconds), QString(c.text)) << c.seconds;
}


TEST(OutputsAreaRectangle, StepsAndCoordinates) {
	KORVINA::Disc disc;
	// Steps are element widths, not coordinates. Along x the elements begin at 0, 0.1 and 0.3 and
	// the grid ends at 0.6.
	ConstructionReportTest::setSteps(disc.XSteps, { 0.1, 0.2, 0.3 });
	ConstructionReportTest::setSteps(disc.YSteps, { 0.5, 0.25 });
	// Elements 1 to 2 along x begin at 0.1 and are 0.2 + 0.3 = 0.5 wide. Row 1 begins at 0.5 and
	// is 0.25 high. QRectF compares with a tolerance, so rounding in the sums does no harm.
	EXPECT_EQ(areaRectangle2D(assign(Assignment::AT_Output, "o", 1, 2, 1, 1), disc), QRectF(0.1, 0.5, 0.5, 0.25));
	EXPECT_EQ(areaRectangle2D(assign(Assignment::AT_Output, "o", 0, 0, 0, 1), disc), QRectF(0, 0, 0.1, 0.75));
	// indices beyond the grid are clipped to it
	EXPECT_EQ(areaRectangle2D(assign(Assignment::AT_Output, "o", 2, 7, 0, 0), disc), QRectF(0.3, 0, 0.3, 0.5));

	Assignment point = assign(Assignment::AT_Output, "o", 0, 0, 0, 0, Assignment::AL_Coordinate);
	// An assignment located by coordinate takes its position from these two values and not from
	// the element indices, and its rectangle has no extent.
	point.m_x = 0.25;
	point.m_y = 0.6;
	EXPECT_EQ(areaRectangle2D(point, disc), QRectF(0.25, 0.6, 0, 0));
}


TEST_F(OutputsFrame1D, EmptyProjectShowsTheThreeNotes) {
	setProject(wall1D({ 0.1, 0.2 }));
	const auto elements = layout();
	// Each of the three sections keeps its heading and replaces its table by a note, so no table
	// element is left.
	EXPECT_EQ(texts(elements), QStringList({ "Outputs", "Output grids", "No output grids defined.",
											 "Outputs for whole construction",
											 "No outputs assigned to the whole construction.",
											 "Outputs for assigned areas",
											 "No additional area-based output assignments." }));
	EXPECT_EQ(countOf(elements, Panelo::ReportDocumentElement::TableKind), 0);
}


TEST_F(OutputsFrame1D, GridTableOneRowPerInterval) {
	KORVINA::Project p = wall1D({ 0.1, 0.2 });
	// The second interval of the first grid has no start, so it begins where the first one ends,
	// at 0 + 86400 s = 24 h. "ByEnd" has an end but no duration, and the duration is shown as "-"
	// and not computed.
	p.m_outputs.m_grids = {
		grid("Hourly <a>", { interval(0, 86400, -1, 3600), interval(-1, -1, -1, 86400) }),
		grid("ByEnd", { interval(0, -1, 172800, 600) }),
		grid("Empty", {}),
	};
	setProject(p);
	layout();
	// The name stands only in the first row of a grid, and a grid without intervals still gets a
	// row with its name.
	const Cells expected = {
		{ "<b>Name</b>", "<b>Start time</b>", "<b>Duration</b>", "<b>Step size</b>" },
		{ "Hourly &lt;a&gt;", "0 min", "24 h", "1 h" },
		{ "", "24 h", "-", "24 h" },
		{ "ByEnd", "0 min", "-", "10 min" },
		{ "Empty", "", "", "" },
	};
	EXPECT_EQ(cells(frame()->gridTable()), expected);
}


TEST_F(OutputsFrame1D, WholeConstructionOutputsInProjectOrder) {
	KORVINA::Project p = wall1D({ 0.1, 0.2, 0.3 });
	OutputFile noUnit = output("b flux", "");
	noUnit.m_spaceType = OutputFile::OST_INTEGRAL;
	noUnit.m_timeType = OutputFile::OTT_MAX;
	OutputFile unset = output("c unset");
	// The count values mean that no type was chosen, and the table prints "-" for them.
	unset.m_spaceType = OutputFile::NUM_OST;
	unset.m_timeType = OutputFile::NUM_OTT;
	// The definitions are ordered b, a, c, whereas the assignments below are ordered a, b, c. The
	// table has to follow the definitions and leave out the file without assignment.
	p.m_outputs.m_outputFiles = { noUnit, output("a temp"), unset, output("not assigned") };
	// Elements 0 to 2 are all three layers, which makes these outputs of the whole construction.
	for (const char * name : { "a temp", "b flux", "c unset" })
		p.m_assignments.m_assignments.push_back(assign(Assignment::AT_Output, name, 0, 2));
	setProject(p);
	layout();

	ASSERT_NE(frame()->wholeConstructionHelper(), nullptr);
	const Cells expected = {
		{ "<b>Name</b>", "<b>Quantity</b>", "<b>Unit</b>", "<b>Space type</b>", "<b>Time type</b>", "<b>Grid</b>" },
		{ "b flux", "Temperature", "-", "Integral", "Max", "Hourly" },
		{ "a temp", "Temperature", "C", "Mean", "None", "Hourly" },
		{ "c unset", "Temperature", "C", "-", "-", "Hourly" },
	};
	EXPECT_EQ(cells(frame()->wholeConstructionHelper()->table()), expected);
	EXPECT_TRUE(frame()->areaGroups().empty());
}


TEST_F(OutputsFrame1D, AreaMarksAndPosition) {
	// No position in the wall is negative, so -1 can tell the range cases from those with a marker
	// line.
	const double LINE = -1;
	// An area that reaches an outer surface is marked by a line there: elements 0 to 1 give 0, and
	// elements 1 to 2 give 0.1 + 0.2 + 0.3 = 0.6. Only an area inside the wall is drawn as a
	// range. For a face the line is at the edge of the element, so the left face of element 1 is
	// at 0.1 and its right face at 0.3.
	const struct {
		const char *			label;
		Assignment				assignment;
		bool					horizontal;
		double					line;		// position of the marker line, or LINE for a range
		double					from;
		double					to;
	} cases[] = {
		{ "first elements", assign(Assignment::AT_Output, "o", 0, 1), true, 0, 0, 0 },
		{ "last elements", assign(Assignment::AT_Output, "o", 1, 2), true, 0.6, 0, 0 },
		{ "inner element", assign(Assignment::AT_Output, "o", 1, 1), true, LINE, 0.1, 0.3 },
		{ "left face", assign(Assignment::AT_Output, "o", 1, 1, 0, 0, Assignment::AL_Left), true, 0.1, 0, 0 },
		{ "right face", assign(Assignment::AT_Output, "o", 1, 1, 0, 0, Assignment::AL_Right), true, 0.3, 0, 0 },
		{ "vertical bottom", assign(Assignment::AT_Output, "o", 0, 0, 1, 1, Assignment::AL_Bottom), false, 0.1, 0, 0 },
		{ "vertical top", assign(Assignment::AT_Output, "o", 0, 0, 1, 1, Assignment::AL_Top), false, 0.3, 0, 0 },
		{ "vertical inner", assign(Assignment::AT_Output, "o", 0, 0, 1, 1), false, LINE, 0.1, 0.3 },
	};
	for (const auto & c : cases) {
		setProject(wallWithOutput(c.assignment, c.horizontal));
		layout();
		// Stops before front() is called on an empty list. The label tells which case failed.
		ASSERT_EQ(frame()->areaViewHelpers().size(), 1u) << c.label;
		const Panelo::ConstructionViewData & view = frame()->areaViewHelpers().front()->viewData();
		EXPECT_EQ(view.flags, 2) << c.label;
		// Comparing doubles exactly is fine here, since the table holds the very same constant.
		if (c.line == LINE) {
			// Line and range exclude each other, so each branch also checks that the other mark is
			// absent.
			EXPECT_TRUE(view.marks.isEmpty()) << c.label;
			EXPECT_NEAR(view.markedArea.m_from, c.from, 1e-12) << c.label;
			EXPECT_NEAR(view.markedArea.m_to, c.to, 1e-12) << c.label;
			// An alpha of 0 leaves the range unfilled; only its red outline is visible over the
			// layers.
			EXPECT_EQ(view.markedArea.m_brush.color(), QColor(255, 0, 0, 0)) << c.label;
			EXPECT_EQ(view.markedArea.m_pen.color(), QColor(Qt::red)) << c.label;
		}
		else {
			ASSERT_EQ(view.marks.size(), 1) << c.label;
			EXPECT_NEAR(view.marks.front().m_position, c.line, 1e-12) << c.label;
			EXPECT_TRUE(view.marks.front().m_text.isEmpty()) << c.label;
			EXPECT_FALSE(view.markedArea.isDrawn()) << c.label;
		}
	}
}


TEST_F(OutputsFrame1D, AreaSectionWithPositionTableAndOutputs) {
	setProject(wallWithOutput(assign(Assignment::AT_Output, "Inner temperature", 1, 1)));
	const auto elements = layout();
	ASSERT_EQ(frame()->areaPositionTables().size(), 1u);
	// Element 1 begins after the first layer of 0.1 m and is 0.2 m thick.
	EXPECT_EQ(cells(*frame()->areaPositionTables().front()),
			  (Cells{ { "<b>Start [m]</b>", "0.1" }, { "<b>Thickness [m]</b>", "0.2" } }));
	EXPECT_TRUE(texts(elements).contains("Assignment No. 1"));
	EXPECT_TRUE(texts(elements).contains("No outputs assigned to the whole construction."));
	EXPECT_FALSE(texts(elements).contains("No additional area-based output assignments."));
	ASSERT_EQ(frame()->areaOutputHelpers().size(), 1u);
	// Row 0 is the header, so the first output stands in row 1.
	EXPECT_EQ(cells(frame()->areaOutputHelpers().front()->table())[1][0], "Inner temperature");

	// The wall now runs along y, so the extent is called height. Elements 1 to 2 are 0.2 + 0.3 =
	// 0.5 m high. The position table lists this full extent although the view marks such an area
	// by a line only.
	setProject(wallWithOutput(assign(Assignment::AT_Output, "Inner temperature", 0, 0, 1, 2), false));
	layout();
	EXPECT_EQ(cells(*frame()->areaPositionTables().front()),
			  (Cells{ { "<b>Start [m]</b>", "0.1" }, { "<b>Height [m]</b>", "0.5" } }));
}


TEST_F(OutputsFrame1D, LaidOutTwiceShowsItsItemsOnce) {
	KORVINA::Project p = wallWithOutput(assign(Assignment::AT_Output, "o", 1, 1));
	// Together with the area output and the grid this fills all three sections, so the repeated
	// layout covers each of them.
	p.m_outputs.m_outputFiles.push_back(output("whole"));
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_Output, "whole", 0, 2));
	p.m_outputs.m_grids = { grid("Hourly", { interval(0, -1, -1, 3600) }) };
	setProject(p);
	expectSecondLayoutLikeFirst();
	EXPECT_EQ(frame()->areaViewHelpers().size(), 1u);
}


TEST_F(OutputsFrame2D, SketchNumbersKnownAfterConstructionAndOneSketchPerArea) {
	KORVINA::Project p = wall2D();
	p.m_outputs.m_outputFiles = { output("b"), output("a"), output("whole") };
	// The indices are placeholders, since a coordinate assignment is placed by the x and y set
	// next.
	Assignment point = assign(Assignment::AT_Output, "b", 0, 0, 0, 0, Assignment::AL_Coordinate);
	point.m_x = 0.15;
	point.m_y = 0.05;
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	a.push_back(point);
	// "a" and "b" cover the same elements and so form one group named "a|b". The point of "b" is a
	// group of its own, and "whole" covers the full grid and belongs to no group. Four assignments
	// thus lead to two sketches.
	a.push_back(assign(Assignment::AT_Output, "a", 1, 2, 1, 1));
	a.push_back(assign(Assignment::AT_Output, "b", 1, 2, 1, 1));
	a.push_back(assign(Assignment::AT_Output, "whole", 0, 2, 0, 1));
	setProject(p);
	// The numbers are available before the layout.
	EXPECT_EQ(frame()->sketchNumbers(), (std::vector<int>{ 1, 2 }));

	const auto elements = layout();
	EXPECT_EQ(countOf(elements, Panelo::ReportDocumentElement::ConstructionSketchImage), 2);
	ASSERT_EQ(frame()->areaLocationTables().size(), 2u);
	// groups sorted by their names: "a|b" before "b"
	EXPECT_EQ(cells(*frame()->areaLocationTables()[0]),
			  (Cells{ { "<b>x [m]</b>", "0.1" }, { "<b>y [m]</b>", "0.1" }, { "<b>Width [m]</b>", "0.2" },
					  { "<b>Height [m]</b>", "0.1" } }));
	EXPECT_EQ(cells(*frame()->areaLocationTables()[1]),
			  (Cells{ { "<b>x [m]</b>", "0.15" }, { "<b>y [m]</b>", "0.05" }, { "<b>Width [m]</b>", "0" },
					  { "<b>Height [m]</b>", "0" } }));
	ASSERT_NE(frame()->wholeConstructionHelper(), nullptr);
	// The header and the single output "whole".
	EXPECT_EQ(cells(frame()->wholeConstructionHelper()->table()).size(), 2u);

	// without stored settings: materials partly, only the group's outputs visible
	const PLANO::Sketch2DData & second = frame()->sketchData()[1];
	const PLANO::ObjectVisibilities & v = second.m_settings.m_viewProperties.m_objectVisibilities;
	EXPECT_EQ(v.m_materials, 1);
	EXPECT_EQ(v.m_outputs, 0);
	EXPECT_EQ(v.m_interfaces, 2);
	EXPECT_EQ(v.m_fieldConditions, 2);
	const auto & styles = second.m_settings.m_outputStyles;
	// Every output of the project has a style, and those outside the group are switched off and
	// not left out. "a" is hidden here although it shares the other area with "b".
	ASSERT_EQ(styles.size(), 3u);
	EXPECT_TRUE(styles.at("b").m_visible);
	EXPECT_FALSE(styles.at("a").m_visible);
	EXPECT_FALSE(styles.at("whole").m_visible);
	EXPECT_EQ(styles.at("b").m_alpha, 120);
	EXPECT_EQ(styles.at("b").m_brush, 12);
}


TEST_F(OutputsFrame2D, StoredSketchSettingsAndGroupsWithoutDefinitions) {
	KORVINA::Project p = wall2D();
	// No output file has this name. The area still forms a group with a sketch, because groups
	// come from the assignments.
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_Output, "undefined", 1, 1, 1, 1));
	PLANO::ConstructionViewSettings stored;
	stored.m_reportScaleFactor = 1.5;
	// The second part of the key is the sketch number counted from 1. The settings are stored
	// before setProject(), so they are in place when the frame is set up.
	m_settings.m_sketchSettings2D[KorReportSettings::SketchKey(15, 1)] = stored;
	setProject(p);
	const auto elements = layout();
	// the sketch is drawn with the stored settings; the output table has its header only
	EXPECT_EQ(countOf(elements, Panelo::ReportDocumentElement::ConstructionSketchImage), 1);
	EXPECT_EQ(frame()->sketchData()[0].m_settings, stored);
	// Only the header row is left, since there is no definition to print for the group.
	EXPECT_EQ(cells(frame()->areaOutputHelpers().front()->table()).size(), 1u);
}


TEST_F(OutputsFrame2D, LaidOutTwiceShowsItsItemsOnce) {
	KORVINA::Project p = wall2D();
	p.m_outputs.m_outputFiles = { output("a") };
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_Output, "a", 1, 2, 1, 1));
	setProject(p);
	expectSecondLayoutLikeFirst();
	// The list of sketches has to be rebuilt by the second layout and not extended.
	EXPECT_EQ(frame()->sketchData().size(), 1u);
}
