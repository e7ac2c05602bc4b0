// Contact-condition chapters of the 1D and 2D input reports: numbered markers on the drawing,
// sorted overview with one highlighted sketch per contact condition, repeated layout.

#include <KORVINA/ContactCond.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>

#include "KorReportFrameContactCondition1D.h"
#include "KorReportFrameContactCondition2D.h"
#include "test_KorReportFrameConditionFramesFixture.h"

using namespace ChapterFrameTest;
using KORVINA::Assignment;
using KORVINA::ContactCond;

namespace {

// Gives a complete definition in which only the name varies. A name that is assigned but has no
// such definition gets no description in the report.
ContactCond foil(const std::string & name) {
	ContactCond cc;
	cc.m_name = name;
	cc.m_type = ContactCond::CT_Foil;
	cc.m_kind = ContactCond::CK_Exchange;
	cc.m_para[ContactCond::CP_VaporDiffusionSD].set("VaporDiffusionSD", 2, ZEK::Unit("m"));
	return cc;
}

// The element is a column index for a horizontal wall and a row index for a vertical one; the
// other range stays at 0, since a 1D construction has a single row or column.
Assignment contact(const std::string & name, unsigned int element, Assignment::location_t location, bool alongX = true) {
	return alongX ? assign(Assignment::AT_ContactCondition, name, element, element, 0, 0, location)
				  : assign(Assignment::AT_ContactCondition, name, 0, 0, element, element, location);
}

// TEST_F builds identifiers from the fixture name, so a template with its argument cannot be used
// directly. The aliases also give the 1D and 2D tests separate suite names.
typedef ChapterFrameFixture<KorReportFrameContactCondition1D> ContactConditionFrame1D;
typedef ChapterFrameFixture<KorReportFrameContactCondition2D> ContactConditionFrame2D;

// Reduces a mark of the drawing to what the tests compare, its place along the wall and its
// number.
struct Marker {
	double		position;
	QString		label;
};

std::vector<Marker> markers(const KorReportFrameContactCondition1D * frame) {
	std::vector<Marker> result;
	// A frame without a drawing yields an empty list, the same as a drawing without marks.
	if (frame->viewHelper() == nullptr)
		return result;
	for (const Panelo::ConstructionMark & m : frame->viewHelper()->viewData().marks)
		result.push_back({ m.m_position, m.m_text });
	return result;
}

} // namespace


TEST_F(ContactConditionFrame1D, NoAssignmentsGiveTitleAndNote) {
	setProject(wall1D({ 0.1, 0.2 }));
	const auto elements = layout();
	EXPECT_EQ(texts(elements), QStringList({ "Contact conditions", "No contact conditions used." }));
	// The total of two shows that neither a drawing nor a table accompanies the note.
	EXPECT_EQ(elements.size(), 2u);
}


TEST_F(ContactConditionFrame1D, HorizontalMarkersAtTheFacesNumberedByFirstUse) {
	// The layers put the faces at 0, 0.1, 0.3 and 0.35, which are the marker positions expected
	// below.
	KORVINA::Project p = wall1D({ 0.1, 0.2, 0.05 });
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	// Numbers go by the first use of a name in this list: Foil A is 1, Foil B 2, Ghost 3 and Foil
	// C 4. The second use of Foil A gets another marker but keeps number 1.
	a.push_back(contact("Foil A", 1, Assignment::AL_Left));
	a.push_back(contact("Foil B", 1, Assignment::AL_Right));
	a.push_back(contact("Foil A", 0, Assignment::AL_Left));
	a.push_back(contact("Ghost", 2, Assignment::AL_Element));	// no place along x, no definition
	a.push_back(contact("Foil C", 2, Assignment::AL_Right));
	// Defined in reverse order, so the test fails if the numbers follow the definitions instead of
	// the assignments.
	p.m_conditions.m_contactConditions = { foil("Foil C"), foil("Foil B"), foil("Foil A") };
	setProject(p);
	const auto elements = layout();

	const std::vector<Marker> m = markers(frame());
	ASSERT_EQ(m.size(), 4u);
	// Markers keep the order of the assignments, not of their positions. Number 3 is missing
	// because Ghost uses it up without getting a marker.
	const Marker expected[] = { { 0.1, "1" }, { 0.3, "2" }, { 0.0, "1" }, { 0.35, "4" } };
	for (std::size_t i = 0; i < 4; ++i) {
		// Face positions are sums of layer widths, and 0.1 + 0.2 is not exactly 0.3 in floating
		// point, hence the tolerance.
		EXPECT_NEAR(m[i].position, expected[i].position, 1e-12) << i;
		EXPECT_EQ(m[i].label, expected[i].label) << i;
	}
	const QPen pen = frame()->viewHelper()->viewData().marks.front().m_pen;
	EXPECT_EQ(pen.style(), Qt::DashLine);
	EXPECT_EQ(pen.color(), QColor(Qt::black));
	EXPECT_DOUBLE_EQ(pen.widthF(), 0.5);
	EXPECT_EQ(frame()->viewHelper()->viewData().flags, 2);

	// one description per contact condition, the numbers of the markers; "Ghost" has none
	ASSERT_EQ(frame()->helpers().size(), 3u);
	EXPECT_EQ(frame()->helpers()[0]->heading().text(), "<h3>1 - Foil A</h3>");
	EXPECT_EQ(frame()->helpers()[1]->heading().text(), "<h3>2 - Foil B</h3>");
	EXPECT_EQ(frame()->helpers()[2]->heading().text(), "<h3>4 - Foil C</h3>");
	// The first description follows the drawing directly, as the 1D chapter has no overview table.
	EXPECT_EQ(kinds(elements).mid(0, 3), QStringList({ "TextFrame", "ConstructionView", "TextFrame" }));
}


TEST_F(ContactConditionFrame1D, VerticalKeepsNumbersOfLeftAndRightWithoutMarker) {
	KORVINA::Project p = wall1D({ 0.1, 0.2, 0.05 }, false);
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	// In a vertical wall the layers are stacked, so left and right faces have no place on the axis
	// of the drawing. Both still take numbers 1 and 2.
	a.push_back(contact("Left", 1, Assignment::AL_Left, false));
	a.push_back(contact("Right", 1, Assignment::AL_Right, false));
	a.push_back(contact("Bottom", 1, Assignment::AL_Bottom, false));
	a.push_back(contact("Top", 1, Assignment::AL_Top, false));
	p.m_conditions.m_contactConditions = { foil("Left"), foil("Right"), foil("Bottom"), foil("Top") };
	setProject(p);
	layout();

	const std::vector<Marker> m = markers(frame());
	ASSERT_EQ(m.size(), 2u);
	// Row 1 reaches from 0.1 to 0.3, so Bottom is marked at 0.1 with number 3 and Top at 0.3 with
	// number 4.
	EXPECT_NEAR(m[0].position, 0.1, 1e-12);
	EXPECT_EQ(m[0].label, "3");
	EXPECT_NEAR(m[1].position, 0.3, 1e-12);
	EXPECT_EQ(m[1].label, "4");
	// All four are described, including the two that have no marker.
	ASSERT_EQ(frame()->helpers().size(), 4u);
	EXPECT_EQ(frame()->helpers()[1]->heading().text(), "<h3>2 - Right</h3>");
}


TEST_F(ContactConditionFrame1D, LaidOutTwiceShowsItsItemsOnce) {
	KORVINA::Project p = wall1D({ 0.1, 0.2 });
	p.m_assignments.m_assignments.push_back(contact("Foil A", 1, Assignment::AL_Left));
	p.m_conditions.m_contactConditions = { foil("Foil A") };
	setProject(p);
	expectSecondLayoutLikeFirst();
	// Marks that pile up with each layout would give 2 here.
	EXPECT_EQ(markers(frame()).size(), 1u);
}


TEST_F(ContactConditionFrame2D, NoAssignmentsGiveTitleAndNoteWithoutSketches) {
	setProject(wall2D());
	// The number of sketches has to be right before any layout has run.
	EXPECT_EQ(frame()->numberOfSketches(), 0);
	const auto elements = layout();
	EXPECT_EQ(texts(elements), QStringList({ "Contact conditions", "No contact conditions assigned." }));
	EXPECT_EQ(elements.size(), 2u);
}


TEST_F(ContactConditionFrame2D, SortedNamesOneHighlightedSketchAndDescriptionEach) {
	KORVINA::Project p = wall2D();
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	// Four assignments with three names: Beta appears twice but gets one row and one sketch.
	// "<Gamma>" has no definition, which costs it the description but neither row nor sketch.
	a.push_back(assign(Assignment::AT_ContactCondition, "Beta", 0, 0, 0, 1, Assignment::AL_Right));
	a.push_back(assign(Assignment::AT_ContactCondition, "Alpha", 1, 1, 0, 1, Assignment::AL_Right));
	a.push_back(assign(Assignment::AT_ContactCondition, "Beta", 0, 0, 0, 0, Assignment::AL_Top));
	a.push_back(assign(Assignment::AT_ContactCondition, "<Gamma>", 2, 2, 0, 0, Assignment::AL_Top));
	p.m_conditions.m_contactConditions = { foil("Beta"), foil("Alpha") };
	setProject(p);
	EXPECT_EQ(frame()->sketchNumbers(), (std::vector<int>{ 1, 2, 3 }));

	const auto elements = layout();
	const Cells table = cells(frame()->overviewTable());
	ASSERT_EQ(table.size(), 4u);
	EXPECT_EQ(table[0], (std::vector<QString>{ "<b>Nr.</b>", "", "<b>Name</b>" }));
	// Names are sorted, not numbered by first use as in the 1D chapter. "<" sorts before the
	// letters, so "<Gamma>" is number 1, and it is escaped only for display.
	EXPECT_EQ(table[1], (std::vector<QString>{ "1", "", "&lt;Gamma&gt;" }));
	EXPECT_EQ(table[2], (std::vector<QString>{ "2", "", "Alpha" }));
	EXPECT_EQ(table[3], (std::vector<QString>{ "3", "", "Beta" }));
	const QColor alphaColor = m_report.projectHelper().m_contactConditionColors.value("Alpha");
	// Column 1, row 2: the colour cell of Alpha, whose text is empty.
	EXPECT_EQ(frame()->overviewTable().constCell(1, 2).backgroundColor, alphaColor);

	// title, table, then sketch per name; a description follows for the defined ones only
	EXPECT_EQ(kinds(elements), QStringList({ "TextFrame", "Table", "Construction2DView", "Construction2DView",
											 "TextFrame", "Table", "Construction2DView", "TextFrame", "Table" }));
	// Helpers exist for defined conditions only, so their index is not the sketch number: helper 0
	// belongs to number 2.
	ASSERT_EQ(frame()->helpers().size(), 2u);
	EXPECT_EQ(frame()->helpers()[0]->heading().text(), "<h3>2 - Alpha</h3>");
	EXPECT_EQ(frame()->helpers()[1]->heading().text(), "<h3>3 - Beta</h3>");

	// sketch 2 shows Alpha in its colour, the others grey, only contact conditions over the materials
	ASSERT_EQ(frame()->sketchData().size(), 3u);
	// Sketch data, in contrast, exist for each name, so index 1 is sketch 2.
	const PLANO::Sketch2DData & alpha = frame()->sketchData()[1];
	const auto & colors = alpha.m_setup.m_contactConditionColors;
	EXPECT_EQ(colors.at("Alpha"), alphaColor);
	const QColor beta = colors.at("Beta");
	// Equal red, green and blue mean grey; the exact shade is left open.
	EXPECT_TRUE(beta.red() == beta.green() && beta.green() == beta.blue());
	EXPECT_EQ(alpha.m_settings.m_viewProperties.m_objectVisibilities.m_contactConditions, 0);
	EXPECT_EQ(alpha.m_settings.m_viewProperties.m_objectVisibilities.m_interfaces, 2);
	EXPECT_EQ(alpha.m_settings.m_viewProperties.m_objectVisibilities.m_materials, 1);
}


TEST_F(ContactConditionFrame2D, StoredSketchSettingsAreKeptButOthersAreGreyed) {
	KORVINA::Project p = wall2D();
	p.m_assignments.m_assignments.push_back(
		assign(Assignment::AT_ContactCondition, "Beta", 0, 0, 0, 1, Assignment::AL_Right));
	p.m_assignments.m_assignments.push_back(
		assign(Assignment::AT_ContactCondition, "Alpha", 1, 1, 0, 1, Assignment::AL_Right));
	p.m_conditions.m_contactConditions = { foil("Beta"), foil("Alpha") };
	PLANO::ConstructionViewSettings stored;
	stored.m_viewProperties.m_objectVisibilities.m_interfaces = 0;
	stored.m_reportScaleFactor = 1.3;
	// Sketch 2 is Beta, because Alpha sorts first although it is assigned second. The entry has to
	// be stored before the layout that reads it.
	m_settings.m_sketchSettings2D[KorReportSettings::SketchKey(6, 2)] = stored;
	setProject(p);
	layout();

	const PLANO::Sketch2DData & beta = frame()->sketchData()[1];
	// The stored visibility 0 must survive; the highlighting would otherwise have set 2, as the
	// last check shows for sketch 1.
	EXPECT_EQ(beta.m_settings.m_viewProperties.m_objectVisibilities.m_interfaces, 0);
	EXPECT_DOUBLE_EQ(beta.m_settings.m_reportScaleFactor, 1.3);
	// Stored settings do not switch off the colouring: Alpha is greyed and Beta keeps its own
	// colour.
	const QColor alpha = beta.m_setup.m_contactConditionColors.at("Alpha");
	EXPECT_TRUE(alpha.red() == alpha.green() && alpha.green() == alpha.blue());
	EXPECT_EQ(beta.m_setup.m_contactConditionColors.at("Beta"),
			  m_report.projectHelper().m_contactConditionColors.value("Beta"));
	// sketch 1 has nothing stored: highlighted
	EXPECT_EQ(frame()->sketchData()[0].m_settings.m_viewProperties.m_objectVisibilities.m_interfaces, 2);
}


TEST_F(ContactConditionFrame2D, LaidOutTwiceShowsItsItemsOnce) {
	KORVINA::Project p = wall2D();
	p.m_assignments.m_assignments.push_back(
		assign(Assignment::AT_ContactCondition, "Alpha", 1, 1, 0, 1, Assignment::AL_Right));
	p.m_conditions.m_contactConditions = { foil("Alpha") };
	setProject(p);
	expectSecondLayoutLikeFirst();
	// The sketch data must be rebuilt, not appended to, so one name still means one entry after
	// two layouts.
	EXPECT_EQ(frame()->sketchData().size(), 1u);
}
