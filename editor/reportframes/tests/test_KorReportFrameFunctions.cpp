/*
 * Checks the functions that prepare data for report frames: greying colours, summing grid steps,
 * collecting and grouping assignments, adjusting table formats and setting up 2D sketches. Most
 * tests call them directly with small hand-made lists, colour maps and grids, and no frame is laid
 * out. Local helpers build output assignments and place them in the lists by assignment type that
 * the collecting and grouping functions read. Only the last test needs a report with project data,
 * because the sketch data is drawn from the project and from the stored settings.
 */
#include <gtest/gtest.h>

#include <QTextDocument>

#include <KORVINA/Disc.h>
#include <Panelo/ReportData.h>
#include <Panelo/TableFormat.h>

#include "ConstructionReportFixture.h"
#include "KorReportFrameFunctions.h"

using namespace ConstructionReportTest;
using KORVINA::Assignment;

namespace {

// Ranges are inclusive element indices, given as a pair for x and a pair for y. Without a location
// the output belongs to the elements themselves, not to one of their sides.
Assignment output(const std::string & name, unsigned int x1, unsigned int x2, unsigned int y1, unsigned int y2,
				  Assignment::location_t location = Assignment::AL_Element)
{
	return assignment(Assignment::AT_Output, name, x1, x2, y1, y2, location);
}

// All point outputs share the range of element 0, so only their coordinates can tell them apart.
Assignment pointOutput(const std::string & name, double x, double y) {
	Assignment a = output(name, 0, 0, 0, 0, Assignment::AL_Coordinate);
	a.m_x = x;
	a.m_y = y;
	return a;
}

// Fills the slot of the outputs and leaves the lists of the other types empty.
KorAssignmentLists outputs(const std::vector<Assignment> & list) {
	KorAssignmentLists lists;
	lists[Assignment::AT_Output] = list;
	return lists;
}

/*! Disc of a 3 x 2 grid. */
KORVINA::Disc grid3x2() {
	KORVINA::Disc disc;
	// Three columns and two rows: an output covers the whole grid with x from 0 to 2 and y from 0
	// to 1.
	setSteps(disc.XSteps, { 0.1, 0.1, 0.1 });
	setSteps(disc.YSteps, { 0.2, 0.2 });
	return disc;
}

} // namespace


// The expected greys follow Qt's qGray(), (11 r + 16 g + 5 b) / 32 in whole numbers. Pure red
// gives 2805 / 32 = 87 and pure blue 1275 / 32 = 39. The last case starts with alpha 40 and ends
// opaque, so greying drops transparency.
TEST(KorReportFrameFunctionsTest, GrayOutReplacesAllButTheNamedColour) {
	struct Case { QColor m_color; QColor m_gray; };
	const Case cases[] = {
		{ QColor(255, 0, 0), QColor(87, 87, 87) },
		{ QColor(0, 0, 255), QColor(39, 39, 39) },
		{ QColor(128, 64, 32), QColor(81, 81, 81) },
		{ QColor(255, 255, 255), QColor(255, 255, 255) },
		{ QColor(10, 200, 30, 40), QColor(108, 108, 108, 255) },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_color.name(QColor::HexArgb).toStdString());
		// The partly transparent alpha shows that the named colour comes through untouched. When
		// it is greyed as well, (11 + 32 + 15) / 32 gives 1, the value expected further down.
		const QColor kept(1, 2, 3, 100);
		const KorColorMap colors = { { "kept", kept }, { "other", c.m_color } };
		const KorColorMap gray = grayOutColorsExcept(colors, "kept");
		ASSERT_EQ(2u, gray.size());
		EXPECT_EQ(c.m_gray.rgba(), gray.at("other").rgba());
		EXPECT_EQ(kept.rgba(), gray.at("kept").rgba());
		// an absent name greys every entry and adds none
		const KorColorMap all = grayOutColorsExcept(colors, "absent");
		ASSERT_EQ(2u, all.size());
		EXPECT_EQ(c.m_gray.rgba(), all.at("other").rgba());
		EXPECT_EQ(QColor(1, 1, 1).rgba(), all.at("kept").rgba());
	}
	EXPECT_TRUE(grayOutColorsExcept(KorColorMap(), "x").empty());
}


TEST(KorReportFrameFunctionsTest, SumOfStepsClipsTheRangeToTheSteps) {
	const std::vector<double> steps = { 0.1, 0.2, 0.4 };
	// Both limits are inclusive and signed, so a caller may pass -1 as the last index and get 0.
	// For steps 0.1, 0.2, 0.4 the range -5..0 is cut to 0..0 and gives 0.1, while 3..5 has no step
	// left and gives 0.
	const struct {
		long long first;
		long long last;
		double sum;
	} cases[] = {
		{ 0, 2, 0.7 },		// all steps
		{ 1, 1, 0.2 },		// a single step
		{ 0, -1, 0 },		// up to the face before the first step
		{ -5, 0, 0.1 },		// first clipped to 0
		{ 2, 10, 0.4 },		// last clipped to the last step
		{ 3, 5, 0 },		// wholly beyond the steps
		{ 2, 1, 0 }			// empty range
	};
	for (const auto & c : cases)
		EXPECT_NEAR(sumOfSteps(steps, c.first, c.last), c.sum, 1e-12) << c.first << ".." << c.last;
	// Without steps no range can be clipped to something valid, so the sum is exactly 0.
	EXPECT_EQ(sumOfSteps({}, 0, 3), 0);
}


TEST(KorReportFrameFunctionsTest, ReferenceNamesAreDistinctAndSortedCaseSensitively) {
	KorAssignmentLists lists;
	unsigned int index = 0;
	// The position in this list is stored as the element index, which later identifies each
	// assignment. B appears twice, and the empty name must not show up among the results.
	for (const char * name : { "a", "B", "", "A", "B" }) {
		lists[Assignment::AT_Interface].push_back(assignment(Assignment::AT_Interface, name, index, index));
		++index;
	}
	// An assignment of another type, whose name must stay out of the interface names.
	lists[Assignment::AT_Output].push_back(output("z", 0, 0, 0, 0));
	EXPECT_EQ(QStringList({ "A", "B", "a" }), assignmentReferenceNames(lists, Assignment::AT_Interface));
	EXPECT_TRUE(assignmentReferenceNames(lists, Assignment::AT_Material).empty());
	// Type numbers below and beyond the valid ones give an empty list instead of an access outside
	// the lists.
	EXPECT_TRUE(assignmentReferenceNames(lists, -1).empty());
	EXPECT_TRUE(assignmentReferenceNames(lists, Assignment::NUM_AT).empty());

	// assignments of one name, in list order, compared exactly
	const std::vector<Assignment> b = assignmentsWithReference(lists, Assignment::AT_Interface, "B");
	ASSERT_EQ(2u, b.size());
	// Indices 1 and 4 are the positions of the two B entries above, so list order is kept. The
	// small b further down finds nothing, as the case has to match.
	EXPECT_EQ(1u, b[0].m_range.m_left);
	EXPECT_EQ(4u, b[1].m_range.m_left);
	EXPECT_EQ(1u, assignmentsWithReference(lists, Assignment::AT_Interface, "a").size());
	EXPECT_TRUE(assignmentsWithReference(lists, Assignment::AT_Interface, "b").empty());
}


TEST(KorReportFrameFunctionsTest, LocationKeyPrintsUnsetIndicesUnsigned) {
	// Only the location, two range indices and x are set. The key lists the location, the six
	// range indices and the three coordinates. Unset indices appear as 4294967295, the largest
	// 32-bit unsigned value, and not as -1.
	Assignment a;
	a.m_location = Assignment::AL_Right;
	a.m_range.m_left = 2;
	a.m_range.m_right = 3;
	a.m_x = 0.1;
	EXPECT_EQ(QString("2|2|3|4294967295|4294967295|4294967295|4294967295|0.1|0|0"), outputAssignmentLocationKey(a));
}


TEST(KorReportFrameFunctionsTest, OutputsAreGroupedByLocation) {
	const KORVINA::Disc disc = grid3x2();
	{
		SCOPED_TRACE("left and right of one element");
		// Same name and same element, but different sides: the location is part of what separates
		// groups.
		const auto groups = groupOutputAssignments(
			outputs({ output("T", 1, 1, 0, 0, Assignment::AL_Left), output("T", 1, 1, 0, 0, Assignment::AL_Right) }),
			disc, false);
		ASSERT_EQ(2u, groups.size());
		EXPECT_EQ(QStringList{ "T" }, groups[0].first);
		EXPECT_EQ(QStringList{ "T" }, groups[1].first);
	}
	{
		SCOPED_TRACE("two outputs on one range, one of them twice, an unnamed one");
		// Names within a group are distinct and sorted, while its assignments are all kept. T, RH
		// and T give two names and three assignments; the unnamed output adds neither.
		const auto groups = groupOutputAssignments(
			outputs({ output("T", 0, 1, 0, 0), output("RH", 0, 1, 0, 0), output("T", 0, 1, 0, 0), output("", 0, 1, 0, 0) }),
			disc, false);
		ASSERT_EQ(1u, groups.size());
		EXPECT_EQ(QStringList({ "RH", "T" }), groups[0].first);
		EXPECT_EQ(3u, groups[0].second.size());
	}
	{
		SCOPED_TRACE("coordinates");
		// A and B share a point and form one group. C is off by 0.0000001, a difference that
		// printing with six significant digits would lose, so the grouping has to compare more
		// precisely.
		const auto groups = groupOutputAssignments(
			outputs({ pointOutput("A", 0.1, 0.2), pointOutput("B", 0.1, 0.2), pointOutput("C", 0.1, 0.2000001) }),
			disc, false);
		ASSERT_EQ(2u, groups.size());
		EXPECT_EQ(QStringList({ "A", "B" }), groups[0].first);
		EXPECT_EQ(QStringList{ "C" }, groups[1].first);
	}
	{
		SCOPED_TRACE("groups sort by their names");
		// The groups are entered as b, a, B and come back as B, a, b, with capitals first. Neither
		// the order of entry nor the position in the grid decides.
		const auto groups = groupOutputAssignments(
			outputs({ output("b", 0, 0, 0, 0), output("a", 2, 2, 1, 1), output("B", 1, 1, 1, 1) }), disc, false);
		ASSERT_EQ(3u, groups.size());
		EXPECT_EQ(QStringList{ "B" }, groups[0].first);
		EXPECT_EQ(QStringList{ "a" }, groups[1].first);
		EXPECT_EQ(QStringList{ "b" }, groups[2].first);
	}
}


TEST(KorReportFrameFunctionsTest, WholeConstructionNeedsTheWholeGrid) {
	// Part lacks column 2. Side spans every element but sits on a side and not on the elements, so
	// it does not count as whole either.
	const KorAssignmentLists lists =
		outputs({ output("Whole", 0, 2, 0, 1), output("Part", 0, 1, 0, 1), output("Side", 0, 2, 0, 1, Assignment::AL_Left) });
	const auto whole = groupOutputAssignments(lists, grid3x2(), true);
	ASSERT_EQ(1u, whole.size());
	EXPECT_EQ(QStringList{ "Whole" }, whole[0].first);
	// The flag splits the outputs into two sets: one group for the whole construction and the two
	// others here.
	EXPECT_EQ(2u, groupOutputAssignments(lists, grid3x2(), false).size());

	// an empty grid makes nothing whole-construction
	KORVINA::Disc noX = grid3x2();
	// With no columns even the full range of Whole cannot match the grid. All three outputs move
	// to the other set, so none of them is lost.
	noX.XSteps.m_data.clear();
	EXPECT_TRUE(groupOutputAssignments(lists, noX, true).empty());
	EXPECT_EQ(3u, groupOutputAssignments(lists, noX, false).size());
}


TEST(KorReportFrameFunctionsTest, AdjustedFormatLeavesTheSourceUnchanged) {
	Panelo::TableFormat source;
	source.columns = 1;
	source.rows = 2;
	source.outerBorderWidth = 3;
	source.innerBorderWidth = 0.5;
	source.width = 100;
	source.backgroundColor = Qt::yellow;
	source.headerRows = 0;
	// Taken before the call, to compare the source with its earlier state afterwards.
	const Panelo::TableFormat copy = source;
	// The arguments are columns, rows, header rows and width. Borders and background are taken
	// over from the source.
	const Panelo::TableFormat adjusted = source.adjusted(4, 5, 1, 800);
	EXPECT_EQ(4, adjusted.columns);
	EXPECT_EQ(5, adjusted.rows);
	EXPECT_EQ(1, adjusted.headerRows);
	EXPECT_EQ(800, adjusted.width);
	EXPECT_EQ(3, adjusted.outerBorderWidth);
	EXPECT_EQ(0.5, adjusted.innerBorderWidth);
	EXPECT_EQ(QColor(Qt::yellow), adjusted.backgroundColor);
	EXPECT_EQ(copy.columns, source.columns);
	EXPECT_EQ(copy.rows, source.rows);
	EXPECT_EQ(copy.headerRows, source.headerRows);
	EXPECT_EQ(copy.width, source.width);
}


TEST(KorReportFrameFunctionsTest, HighlightShowsOnlyTheNamedDefinition) {
	// The four highlight functions share this signature, so one loop can run them all.
	typedef void (*Highlight)(PLANO::Sketch2DData &, const KorColorMap &, const QString &);
	struct Case {
		const char *	m_name;
		Highlight		m_function;
		// Points to the visibility that belongs to the function under test, the one it must set
		// differently from the rest.
		int PLANO::ObjectVisibilities::*	m_ownKind;
	};
	const Case cases[] = {
		{ "contact", highlightContactCondition, &PLANO::ObjectVisibilities::m_contactConditions },
		{ "field", highlightFieldCondition, &PLANO::ObjectVisibilities::m_fieldConditions },
		{ "initial", highlightInitialCondition, &PLANO::ObjectVisibilities::m_initialConditions },
		{ "interface", highlightInterface, &PLANO::ObjectVisibilities::m_interfaces },
	};
	const KorColorMap colors = { { "One", QColor(255, 0, 0) }, { "Two", QColor(0, 0, 255) } };
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_name);
		PLANO::Sketch2DData data;
		// Entries from an earlier use have to disappear: the function replaces the style map and
		// does not merge into it.
		data.m_settings.m_sourceStyles["Old"] = PLANO::AreaStyle();
		data.m_settings.m_initialStyles["Old"] = PLANO::AreaStyle();
		c.m_function(data, colors, "Two");
		PLANO::ObjectVisibilities expected;
		expected.m_materials = 1;
		expected.m_interfaces = expected.m_contactConditions = expected.m_initialConditions = 2;
		expected.m_fieldConditions = expected.m_outputs = 2;
		// Has to come last, because it overwrites the value 2 given to the function's own kind
		// just above.
		expected.*c.m_ownKind = 0;
		EXPECT_EQ(expected, data.m_settings.m_viewProperties.m_objectVisibilities);

		const PLANO::ConstructionViewSetup2D & setup = data.m_setup;
		const PLANO::ConstructionViewSettings & settings = data.m_settings;
		// Contact conditions and interfaces are singled out by colour: the other definition stays
		// in the map but is greyed, red becoming 87, 87, 87.
		if (c.m_function == highlightContactCondition || c.m_function == highlightInterface) {
			const std::map<QString, QColor> & shown =
				c.m_function == highlightInterface ? setup.m_interfaceColors : setup.m_contactConditionColors;
			ASSERT_EQ(2u, shown.size());
			EXPECT_EQ(QColor(87, 87, 87), shown.at("One"));
			EXPECT_EQ(QColor(0, 0, 255), shown.at("Two"));
		}
		else {
			// Sources and initial conditions work through styles instead. Each entry keeps its own
			// colour, and only the named one is visible.
			const std::map<QString, PLANO::AreaStyle> & styles =
				c.m_function == highlightFieldCondition ? settings.m_sourceStyles : settings.m_initialStyles;
			ASSERT_EQ(2u, styles.size());	// the old entry is gone
			for (const auto & entry : styles) {
				EXPECT_EQ(colors.at(entry.first), entry.second.m_color);
				EXPECT_EQ(120, entry.second.m_alpha);
				EXPECT_EQ(12, entry.second.m_brush);
				EXPECT_EQ(entry.first == "Two", entry.second.m_visible);
			}
		}
	}
}


TEST(KorReportFrameFunctionsTest, SketchDataTakesProjectColoursAndStoredOptions) {
	KorReportSettings settings;
	TestReport report(&settings);
	KORVINA::Project plane = gridProject({ 0.1, 0.1 }, { 0.2, 0.2, 0.2 });
	addMaterial(plane, "Stone", dataFile("Plaster_101.m6"));
	plane.m_conditions.m_interfaces.push_back(makeInterface("Inside", KORVINA::Interface::IT_EngineeringIndoor, 8));
	plane.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Stone", 0, 1, 0, 2));
	plane.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Inside", 0, 0, 0, 2,
														   Assignment::AL_Left));
	const Panelo::ReportData1<const KORVINA::Project> data(&plane);
	// Comes before the sketch data is requested, as widths, colours and assignments are taken from
	// the report's project.
	report.setReportData(&data);

	PLANO::ConstructionViewSettings stored;
	stored.m_chainProperties.m_unit = "cm";
	// Stored for sketch 2 of chapter 7 only. Sketch 1 of the same chapter has no entry and must
	// get the default unit m, which shows that both parts of the key count.
	settings.m_sketchSettings2D[KorReportSettings::SketchKey(7, 2)] = stored;

	const PLANO::Sketch2DData sketch = reportSketchData2D(&report, &settings, 7, 2);
	EXPECT_EQ("cm", sketch.m_settings.m_chainProperties.m_unit);
	EXPECT_EQ("m", reportSketchData2D(&report, &settings, 7, 1).m_settings.m_chainProperties.m_unit);
	EXPECT_EQ((std::vector<double>{ 0.1, 0.1 }), sketch.m_setup.m_xWidths);
	// The report keeps its colours in a Qt map and the sketch in a standard one, hence the
	// conversion before comparing.
	EXPECT_EQ(report.projectHelper().m_interfaceColors.toStdMap(), sketch.m_setup.m_interfaceColors);
	EXPECT_EQ(1u, sketch.m_setup.m_assignments[Assignment::AT_Interface].size());
	EXPECT_EQ(report.projectHelper().m_assignments[Assignment::AT_Material].size(),
			  sketch.m_setup.m_assignments[Assignment::AT_Material].size());
	EXPECT_EQ(report.m_pixelPerMM, sketch.m_pageScale);
	EXPECT_EQ(-1.0, sketch.m_sketchHeight);
	EXPECT_TRUE(sketch.m_markedAreas.empty());
}
