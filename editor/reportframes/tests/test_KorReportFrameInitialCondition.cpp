// Initial-condition chapters of the 1D and 2D input reports: default setting, value texts of
// every kind, the marked ranges of 1D assignments and the sketches of 2D conditions.

#include <KORVINA/InitialCond.h>

#include "KorReportFrameInitialCondition1D.h"
#include "KorReportFrameInitialCondition2D.h"
#include "test_KorReportFrameConditionFramesFixture.h"

using namespace ChapterFrameTest;
using KORVINA::Assignment;
using KORVINA::InitialCond;

namespace {

// The value keeps the unit it is given here, so a caller can store 0.05 m3/m3 and check the
// converted text, 5 Vol%, later on.
InitialCond condition(const std::string & name, InitialCond::condition_t type, double value, const char * unit) {
	InitialCond ic;
	ic.m_name = name;
	ic.m_type = type;
	ic.m_value.set("Value", value, ZEK::Unit(unit));
	return ic;
}

// TEST_F builds class names from the fixture name and therefore needs a plain identifier, so the
// template instances get names of their own.
typedef ChapterFrameFixture<KorReportFrameInitialCondition1D> InitialConditionFrame1D;
typedef ChapterFrameFixture<KorReportFrameInitialCondition2D> InitialConditionFrame2D;

// Takes the project by value and returns the changed copy, so a call can be wrapped around a
// temporary such as wall1D(). The values appear in the report in other units: 293.15 K as 20.0 °C
// and 0.5 as 50.0 %.
KORVINA::Project defaults(KORVINA::Project p) {
	p.m_init.m_defaultInitialCondition[KORVINA::Init::DIC_DefaultTemperature].set(
		"DefaultTemperature", 293.15, ZEK::Unit("K"));
	p.m_init.m_defaultInitialCondition[KORVINA::Init::DIC_DefaultRelativeHumidity].set(
		"DefaultRelativeHumidity", 0.5, ZEK::Unit("---"));
	return p;
}

} // namespace


TEST(InitialConditionValue, LabelAndValueByKind) {
	// A default-constructed QLocale copies the current default. It is put back at the end because
	// the default is global to the process; the checks in between are EXPECT, so a failed one
	// still reaches that line.
	const QLocale previous;
	QLocale::setDefault(QLocale::c());
	// The unit column holds the stored unit, the text column the expected display: 0.025 kg/kg
	// becomes 2.5 M%, while mg/m3 stays as it is. The capillary pressure shows the cut to six
	// significant digits, -1.234567e6 becoming -1.23457e+06. NUM_IT stands for an undefined kind,
	// which must give two empty texts.
	const struct {
		InitialCond::condition_t	type;
		double						value;
		const char *				unit;
		const char *				label;
		const char *				text;
	} cases[] = {
		{ InitialCond::IT_Temperature, 293.15, "K", "Initial temperature", "20 °C" },
		{ InitialCond::IT_MoistureContent, 0.05, "m3/m3", "Initial moisture content", "5 Vol%" },
		{ InitialCond::IT_MoistureMass, 12.5, "kg/m3", "Initial moisture mass density", "12.5 kg/m3" },
		{ InitialCond::IT_MoistureMassByMass, 0.025, "kg/kg", "Initial moisture mass", "2.5 M%" },
		{ InitialCond::IT_RelativeHumidity, 80, "%", "Initial relative humidity", "80 %" },
		{ InitialCond::IT_CapillaryPressure, -1.234567e6, "Pa", "Initial capillary pressure", "-1.23457e+06 Pa" },
		{ InitialCond::IT_VOCMass, 3, "mg/m3", "Initial VOC mass density", "3 mg/m3" },
		{ InitialCond::IT_SolutionMass, 7, "kg/m3", "Initial solution mass density", "7 kg/m3" },
		{ InitialCond::IT_SolutionContent, 0.1, "m3/m3", "Initial solution content", "10 Vol%" },
		{ InitialCond::IT_SaltMass, 0.5, "kg/m3", "Initial salt mass density", "0.5 kg/m3" },
		{ InitialCond::NUM_IT, 1, "-", "", "" },
	};
	for (const auto & c : cases) {
		// The outputs start with a text so that the NUM_IT case proves they are cleared and not
		// merely left alone.
		QString label = "old";
		QString value = "old";
		KorReportFrameInitialConditionHelper::valueTexts(condition("ic", c.type, c.value, c.unit), label, value);
		EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.type;
		EXPECT_EQ(value, QString::fromUtf8(c.text)) << c.type;
	}
	QLocale::setDefault(previous);
}


TEST_F(InitialConditionFrame1D, DefaultSettingOnlyWithLocaleDecimals) {
	setProject(defaults(wall1D({ 0.1, 0.2 })));
	auto elements = layout();
	EXPECT_EQ(texts(elements), QStringList({ "Initial conditions", "Default setting for whole construction" }));
	// The third element is the table of defaults; without assignments no section follows it.
	EXPECT_EQ(elements.size(), 3u);
	const Cells expected = { { "Temperature", "20.0 °C" }, { "Relative humidity", "50.0 %" } };
	EXPECT_EQ(cells(frame()->defaultTable()), expected);

	// The frame is laid out again without setting the project anew, so the table has to be filled
	// with the current default locale on each layout, here with a decimal comma.
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	layout();
	EXPECT_EQ(cells(frame()->defaultTable())[0][1], "20,0 °C");
}


TEST_F(InitialConditionFrame1D, SectionPerAssignmentWithItsRangeMarked) {
	// Layers of 0.1, 0.2 and 0.3 put the layer boundaries at 0, 0.1, 0.3 and 0.6. An assignment to
	// layers 0 to 1 thus marks 0 to 0.3, and one to layer 2 alone marks 0.3 to 0.6.
	KORVINA::Project p = defaults(wall1D({ 0.1, 0.2, 0.3 }));
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	a.push_back(assign(Assignment::AT_InitialCondition, "Wet <core>", 0, 1));
	// No condition of this name exists in the project, so the assignment gets no section: four
	// assignments lead to three helpers.
	a.push_back(assign(Assignment::AT_InitialCondition, "Unknown", 0, 2));
	a.push_back(assign(Assignment::AT_InitialCondition, "Warm", 2, 2));
	// A second assignment of the same condition gets its own section, since its marked range
	// differs.
	a.push_back(assign(Assignment::AT_InitialCondition, "Wet <core>", 1, 1));
	// Listed in a different order than assigned, which shows that the sections follow the
	// assignments and not this list.
	p.m_conditions.m_initialConditions = {
		condition("Warm", InitialCond::IT_Temperature, 30, "C"),
		condition("Wet <core>", InitialCond::IT_MoistureContent, 0.05, "m3/m3"),
	};
	setProject(p);
	const auto elements = layout();

	// Has to stop the test on failure, because the loop below reads helpers 0 to 2 without a
	// check.
	ASSERT_EQ(frame()->helpers().size(), 3u);
	const struct { const char * heading; double from; double to; } expected[] = {
		{ "<h3>Initial condition: Wet &lt;core&gt;</h3>", 0, 0.3 },
		{ "<h3>Initial condition: Warm</h3>", 0.3, 0.6 },
		{ "<h3>Initial condition: Wet &lt;core&gt;</h3>", 0.1, 0.3 },
	};
	for (std::size_t i = 0; i < 3; ++i) {
		const KorReportFrameInitialConditionHelper & h = *frame()->helpers()[i];
		EXPECT_EQ(h.heading().text(), expected[i].heading) << i;
		const Panelo::ConstructionMarkedArea & range = h.viewHelper().viewData().markedArea;
		// Compared with a tolerance because summed thicknesses are inexact: 0.1 + 0.2 is not
		// exactly 0.3 in floating point.
		EXPECT_NEAR(range.m_from, expected[i].from, 1e-12) << i;
		EXPECT_NEAR(range.m_to, expected[i].to, 1e-12) << i;
		EXPECT_TRUE(range.isDrawn()) << i;
		EXPECT_EQ(h.viewHelper().viewData().flags, 2) << i;
	}
	EXPECT_EQ(cells(frame()->helpers()[0]->table()), (Cells{ { "<B>Initial moisture content</B>" }, { "5 Vol%" } }));
	EXPECT_EQ(cells(frame()->helpers()[1]->table()), (Cells{ { "<B>Initial temperature</B>" }, { "30 °C" } }));
	// title, default heading and table, then heading, drawing and value per section
	EXPECT_EQ(kinds(elements).mid(3, 3), QStringList({ "TextFrame", "ConstructionView", "Table" }));
}


TEST_F(InitialConditionFrame1D, LaidOutTwiceShowsItsItemsOnce) {
	KORVINA::Project p = defaults(wall1D({ 0.1, 0.2 }));
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_InitialCondition, "Warm", 0, 0));
	p.m_conditions.m_initialConditions = { condition("Warm", InitialCond::IT_Temperature, 30, "C") };
	setProject(p);
	expectSecondLayoutLikeFirst();
	// One assignment must still mean one helper after the repeated layout; helpers appended to the
	// earlier ones would raise the count.
	EXPECT_EQ(frame()->helpers().size(), 1u);
}


TEST_F(InitialConditionFrame2D, NoAssignmentsGiveTitleAndNote) {
	// The project has no assignments, so the note takes the place of the overview table and there
	// is nothing to sketch.
	setProject(wall2D());
	EXPECT_EQ(frame()->numberOfSketches(), 0);
	const auto elements = layout();
	EXPECT_EQ(texts(elements), QStringList({ "Initial conditions", "No initial conditions assigned." }));
	EXPECT_EQ(elements.size(), 2u);
}


TEST_F(InitialConditionFrame2D, OneRowSketchAndSectionPerCondition) {
	KORVINA::Project p = wall2D();
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	// Three assignments name only two conditions. In 2D rows and sketches are made per name, so
	// both places of "Wet" share one sketch, unlike in 1D, where each known assignment gets its
	// own section.
	a.push_back(assign(Assignment::AT_InitialCondition, "Wet", 1, 1, 0, 0));
	// Assigned but not defined in the project: it still gets a number, a row and a sketch, but no
	// colour and no value section.
	a.push_back(assign(Assignment::AT_InitialCondition, "Lost", 0, 0, 0, 0));
	a.push_back(assign(Assignment::AT_InitialCondition, "Wet", 2, 2, 1, 1));
	p.m_conditions.m_initialConditions = { condition("Wet", InitialCond::IT_RelativeHumidity, 95, "%") };
	setProject(p);
	// The numbers are known before the first layout.
	EXPECT_EQ(frame()->sketchNumbers(), (std::vector<int>{ 1, 2 }));
	const auto elements = layout();

	// "Lost" is number 1 although "Wet" was assigned first, so the numbering does not follow the
	// order of assignment.
	const Cells table = cells(frame()->overviewTable());
	ASSERT_EQ(table.size(), 3u);
	EXPECT_EQ(table[0], (std::vector<QString>{ "<b>Nr.</b>", "", "<b>Name</b>" }));
	EXPECT_EQ(table[1], (std::vector<QString>{ "1", "", "Lost" }));
	EXPECT_EQ(table[2], (std::vector<QString>{ "2", "", "Wet" }));
	// constCell takes the column first and the row second, the reverse of table[row][column]
	// above. Column 1 holds the colour: row 1 belongs to "Lost", row 2 to "Wet".
	EXPECT_FALSE(frame()->overviewTable().constCell(1, 1).backgroundColor.isValid());
	EXPECT_EQ(frame()->overviewTable().constCell(1, 2).backgroundColor,
			  m_report.projectHelper().m_initialConditionColors.value("Wet"));

	// "Lost" has a sketch only; "Wet" its sketch, heading and value (no drawing in 2D)
	EXPECT_EQ(kinds(elements), QStringList({ "TextFrame", "Table", "Construction2DView", "Construction2DView",
											 "TextFrame", "Table" }));
	// The only helper belongs to "Wet" and carries its sketch number, 2, in the heading, so helper
	// indices and sketch indices differ as soon as a condition is undefined.
	ASSERT_EQ(frame()->helpers().size(), 1u);
	EXPECT_EQ(frame()->helpers()[0]->heading().text(), "<h3>2 - Initial condition: Wet</h3>");
	EXPECT_EQ(cells(frame()->helpers()[0]->table())[1][0], "95 %");

	// Index 1 is the sketch with number 2. No settings were stored for it, so these are the ones
	// the frame supplies itself.
	const PLANO::Sketch2DData & wet = frame()->sketchData()[1];
	EXPECT_EQ(wet.m_settings.m_viewProperties.m_objectVisibilities.m_initialConditions, 0);
	EXPECT_EQ(wet.m_settings.m_viewProperties.m_objectVisibilities.m_materials, 1);
	EXPECT_TRUE(wet.m_settings.m_initialStyles.at("Wet").m_visible);
}


TEST_F(InitialConditionFrame2D, StoredSketchSettingsAreUsed) {
	KORVINA::Project p = wall2D();
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_InitialCondition, "Wet", 1, 1, 0, 0));
	p.m_conditions.m_initialConditions = { condition("Wet", InitialCond::IT_RelativeHumidity, 95, "%") };
	PLANO::ConstructionViewSettings stored;
	stored.m_viewProperties.m_objectVisibilities.m_outputs = 0;
	m_settings.m_sketchSettings2D[KorReportSettings::SketchKey(7, 1)] = stored;
	setProject(p);
	layout();
	// The whole settings object is compared, so any change the frame made to stored settings would
	// show up here.
	EXPECT_EQ(frame()->sketchData()[0].m_settings, stored);
}


TEST_F(InitialConditionFrame2D, LaidOutTwiceShowsItsItemsOnce) {
	KORVINA::Project p = wall2D();
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_InitialCondition, "Wet", 1, 1, 0, 0));
	p.m_conditions.m_initialConditions = { condition("Wet", InitialCond::IT_RelativeHumidity, 95, "%") };
	setProject(p);
	expectSecondLayoutLikeFirst();
	// As in 1D, the repeated layout must replace the helper of "Wet" and not add another one.
	EXPECT_EQ(frame()->helpers().size(), 1u);
}
