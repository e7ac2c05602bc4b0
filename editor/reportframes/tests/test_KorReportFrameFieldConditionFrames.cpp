// Source (field-condition) chapters of the 1D and 2D input reports: one description per 1D
// assignment, sorted overview with one sketch and description per 2D source, repeated layout.

#include <KORVINA/FieldCond.h>

#include "KorReportFrameFieldCondition1D.h"
#include "KorReportFrameFieldCondition2D.h"
#include "test_KorReportFrameConditionFramesFixture.h"

using namespace ChapterFrameTest;
using KORVINA::Assignment;
using KORVINA::FieldCond;

namespace {

// Carries no climate references or parameters; the chapter tests look only at names, counts,
// ranges and sketches.
FieldCond heatSource(const std::string & name) {
	FieldCond f;
	f.m_type = FieldCond::FT_EnergySource;
	f.m_name = name;
	return f;
}

// The aliases give each frame class its own test suite on the same fixture template.
typedef ChapterFrameFixture<KorReportFrameFieldCondition1D> FieldConditionFrame1D;
typedef ChapterFrameFixture<KorReportFrameFieldCondition2D> FieldConditionFrame2D;

// Assigned and defined names are separate lists, so a test can assign a name that has no
// definition or define sources in another order. Columns wrap after three: the names b, A, a, b
// land in columns 0, 1, 2 and 0 of row 0.
KORVINA::Project sources2D(const std::vector<std::string> & assigned, const std::vector<std::string> & defined) {
	KORVINA::Project p = wall2D();
	unsigned int x = 0;
	for (const std::string & name : assigned) {
		p.m_assignments.m_assignments.push_back(assign(Assignment::AT_FieldCondition, name, x % 3, x % 3, 0, 0));
		++x;
	}
	for (const std::string & name : defined)
		p.m_conditions.m_fieldConditions.push_back(heatSource(name));
	return p;
}

} // namespace


TEST_F(FieldConditionFrame1D, NoAssignmentsGiveTitleAndNote) {
	setProject(wall1D({ 0.1, 0.2 }));
	const auto elements = layout();
	EXPECT_EQ(texts(elements), QStringList({ "Field conditions (sources)", "No field conditions (sources) used." }));
	EXPECT_EQ(elements.size(), 2u);
}


TEST_F(FieldConditionFrame1D, SourceAssignedTwiceIsDescribedWithEachRange) {
	// The element borders lie at 0, 0.1, 0.3 and 0.6, from which the marked ranges below follow.
	KORVINA::Project p = wall1D({ 0.1, 0.2, 0.3 });
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	a.push_back(assign(Assignment::AT_FieldCondition, "Heater", 1, 1));
	// Has no definition in the project and must be skipped without a description, although it
	// stands between two valid assignments.
	a.push_back(assign(Assignment::AT_FieldCondition, "Missing", 0, 2));
	a.push_back(assign(Assignment::AT_FieldCondition, "Heater", 1, 2));
	p.m_conditions.m_fieldConditions = { heatSource("Heater") };
	setProject(p);
	const auto elements = layout();

	// Three assignments give two descriptions. In 1D the same source is described once per
	// assignment, since each has its own range: element 1 spans 0.1 to 0.3, elements 1 to 2 span
	// 0.1 to 0.6.
	ASSERT_EQ(frame()->helpers().size(), 2u);
	const Panelo::ConstructionMarkedArea & first = frame()->helpers()[0]->viewHelper().viewData().markedArea;
	const Panelo::ConstructionMarkedArea & second = frame()->helpers()[1]->viewHelper().viewData().markedArea;
	EXPECT_NEAR(first.m_from, 0.1, 1e-12);
	EXPECT_NEAR(first.m_to, 0.3, 1e-12);
	EXPECT_NEAR(second.m_from, 0.1, 1e-12);
	EXPECT_NEAR(second.m_to, 0.6, 1e-12);
	EXPECT_EQ(countOf(elements, Panelo::ReportDocumentElement::ConstructionSketchImage), 2);
	EXPECT_EQ(frame()->helpers()[0]->heading().text(), "<h4>Field condition (source): Heater</h4>");
}


TEST_F(FieldConditionFrame1D, LaidOutTwiceShowsItsItemsOnce) {
	KORVINA::Project p = wall1D({ 0.1, 0.2 });
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_FieldCondition, "Heater", 0, 1));
	p.m_conditions.m_fieldConditions = { heatSource("Heater") };
	setProject(p);
	expectSecondLayoutLikeFirst();
	// Checked after the second layout, so descriptions that pile up from one layout to the next
	// would show here.
	EXPECT_EQ(frame()->helpers().size(), 1u);
}


TEST_F(FieldConditionFrame2D, NoAssignmentsGiveTitleAndNoteWithoutTable) {
	setProject(wall2D());
	// Without assigned names there is nothing to number, so the chapter consists of the title and
	// the note.
	EXPECT_EQ(frame()->numberOfSketches(), 0);
	const auto elements = layout();
	EXPECT_EQ(texts(elements), QStringList({ "Field conditions (sources)", "No field conditions assigned." }));
	EXPECT_EQ(elements.size(), 2u);
}


TEST_F(FieldConditionFrame2D, NamesSortedCaseSensitivelyAndNumberedInSketchesAndHeadings) {
	// The name b is assigned twice but gets one row, one sketch and one number. Capitals sort
	// before small letters, giving A, a, b, which differs from both the assigned and the defined
	// order.
	setProject(sources2D({ "b", "A", "a", "b" }, { "a", "b", "A" }));
	EXPECT_EQ(frame()->sketchNumbers(), (std::vector<int>{ 1, 2, 3 }));
	const auto elements = layout();

	const Cells table = cells(frame()->overviewTable());
	// One header row and three names. The middle cell has no text because it shows the colour as
	// its background.
	ASSERT_EQ(table.size(), 4u);
	EXPECT_EQ(table[1], (std::vector<QString>{ "1", "", "A" }));
	EXPECT_EQ(table[2], (std::vector<QString>{ "2", "", "a" }));
	EXPECT_EQ(table[3], (std::vector<QString>{ "3", "", "b" }));
	ASSERT_EQ(frame()->helpers().size(), 3u);
	EXPECT_EQ(frame()->helpers()[0]->heading().text(), "<h4>1 - Field condition (source): A</h4>");
	EXPECT_EQ(frame()->helpers()[2]->heading().text(), "<h4>3 - Field condition (source): b</h4>");
	EXPECT_EQ(countOf(elements, Panelo::ReportDocumentElement::ConstructionSketchImage), 3);

	// without stored options only the described source is drawn, hatched in its colour
	const PLANO::Sketch2DData & second = frame()->sketchData()[1];
	// Index 1 is the sketch of the second sorted name, a. The styles of all three sources are
	// present in it, and visibility alone singles out the described one.
	EXPECT_EQ(second.m_settings.m_viewProperties.m_objectVisibilities.m_fieldConditions, 0);
	EXPECT_EQ(second.m_settings.m_viewProperties.m_objectVisibilities.m_outputs, 2);
	EXPECT_TRUE(second.m_settings.m_sourceStyles.at("a").m_visible);
	EXPECT_FALSE(second.m_settings.m_sourceStyles.at("A").m_visible);
	EXPECT_FALSE(second.m_settings.m_sourceStyles.at("b").m_visible);
}


TEST_F(FieldConditionFrame2D, NameWithoutSourceGetsRowAndSketchOnly) {
	// Gone sorts first and keeps number 1 though it has no description. Heater is therefore still
	// number 2 in its heading, in line with table and sketches.
	setProject(sources2D({ "Gone", "Heater" }, { "Heater" }));
	const auto elements = layout();
	EXPECT_EQ(cells(frame()->overviewTable()).size(), 3u);
	EXPECT_EQ(countOf(elements, Panelo::ReportDocumentElement::ConstructionSketchImage), 2);
	ASSERT_EQ(frame()->helpers().size(), 1u);
	EXPECT_EQ(frame()->helpers()[0]->heading().text(), "<h4>2 - Field condition (source): Heater</h4>");
	// a name without colour leaves the cell without background
	EXPECT_FALSE(frame()->overviewTable().constCell(1, 1).backgroundColor.isValid());
}


TEST_F(FieldConditionFrame2D, StoredSketchOptionsAreUsedUnchanged) {
	PLANO::ConstructionViewSettings stored;
	// Differs from the value 2 that the frame sets for outputs when nothing is stored, so any
	// adjustment of stored options would break the comparison.
	stored.m_viewProperties.m_objectVisibilities.m_outputs = 0;
	// The key has to name the first sketch of this chapter; under another key the frame would fall
	// back to its own options.
	m_settings.m_sketchSettings2D[KorReportSettings::SketchKey(8, 1)] = stored;
	setProject(sources2D({ "Heater" }, { "Heater" }));
	layout();
	EXPECT_EQ(frame()->sketchData()[0].m_settings, stored);
}


TEST_F(FieldConditionFrame2D, LaidOutTwiceShowsItsItemsOnce) {
	setProject(sources2D({ "Heater", "Cooler" }, { "Heater", "Cooler" }));
	expectSecondLayoutLikeFirst();
	// Two sources must still have exactly two descriptions after the repeated layout.
	EXPECT_EQ(frame()->helpers().size(), 2u);
}
