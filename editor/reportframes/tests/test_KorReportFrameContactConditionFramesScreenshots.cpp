// Pages of the contact-condition and source chapters, taken under xvfb-run.

#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>

#include "KorReportFrameContactCondition1D.h"
#include "KorReportFrameContactCondition2D.h"
#include "KorReportFrameFieldCondition2D.h"
#include "ReportScreenshotFixture.h"
#include "test_KorReportFrameConditionFramesFixture.h"

using namespace ChapterFrameTest;
using ConstructionReportTest::TestReport;
using KORVINA::Assignment;
using KORVINA::ContactCond;

namespace {

// Supplies the foil conditions shared by the two contact pages. The settings object handed to each
// report comes from the base fixture, so every test gets its own.
class KorReportFrameContactConditionFramesScreenshots : public ConstructionReportTest::ReportScreenshotFixture {
protected:
	// The conditions made here differ only in name and in the sd value, which is given in metres.
	// Both pages use 20 m against 0.1 m, so the two rows can be told apart by their numbers as
	// well as by their names.
	static ContactCond foil(const std::string & name, double sd) {
		ContactCond cc;
		cc.m_name = name;
		cc.m_type = ContactCond::CT_Foil;
		cc.m_kind = ContactCond::CK_Exchange;
		cc.m_foilName = "PE foil";
		cc.m_para[ContactCond::CP_VaporDiffusionSD].set("VaporDiffusionSD", sd, ZEK::Unit("m"));
		return cc;
	}
};

} // namespace


TEST_F(KorReportFrameContactConditionFramesScreenshots, ContactConditions1D) {
	// The report receives a factory instead of a finished frame, because the frame needs the
	// report and its text document as constructor arguments.
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) {
		return new KorReportFrameContactCondition1D(r, d);
	});
	KORVINA::Project p = ConstructionReportTest::twoLayerWall();
	p.m_conditions.m_contactConditions = { foil("Vapour retarder", 20), foil("Wind barrier", 0.1) };
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	// Two definitions serve three assignments: "Vapour retarder" is used at the right of element 1
	// and again at the left of element 3. Element 3 thus carries a condition on both sides, which
	// shows how the page separates locations within one element.
	a.push_back(assign(Assignment::AT_ContactCondition, "Vapour retarder", 1, 1, 0, 0, Assignment::AL_Right));
	a.push_back(assign(Assignment::AT_ContactCondition, "Wind barrier", 3, 3, 0, 0, Assignment::AL_Right));
	a.push_back(assign(Assignment::AT_ContactCondition, "Vapour retarder", 3, 3, 0, 0, Assignment::AL_Left));
	EXPECT_TRUE(saveFirstPage(report, p, "KorReportFrameContactCondition1D.png"));
}


TEST_F(KorReportFrameContactConditionFramesScreenshots, ContactConditions2D) {
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) {
		return new KorReportFrameContactCondition2D(r, d);
	});
	KORVINA::Project p = wall2D();
	// Beta is defined and assigned before Alpha, so the page reveals whether the chapter sorts its
	// names or keeps the project order.
	p.m_conditions.m_contactConditions = { foil("Beta", 20), foil("Alpha", 0.1) };
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	a.push_back(assign(Assignment::AT_ContactCondition, "Beta", 0, 0, 0, 1, Assignment::AL_Right));
	a.push_back(assign(Assignment::AT_ContactCondition, "Alpha", 1, 1, 0, 1, Assignment::AL_Right));
	EXPECT_TRUE(saveFirstPage(report, p, "KorReportFrameContactCondition2D.png"));
}


TEST_F(KorReportFrameContactConditionFramesScreenshots, FieldConditions2D) {
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) {
		return new KorReportFrameFieldCondition2D(r, d);
	});
	KORVINA::Project p = wall2D();
	KORVINA::FieldCond heater;
	heater.m_name = "Heater";
	heater.m_type = KORVINA::FieldCond::FT_EnergySource;
	p.m_conditions.m_fieldConditions = { heater };
	// Covers elements 1 to 2 along x in row 1 only, leaving the rest of the wall unmarked.
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_FieldCondition, "Heater", 1, 2, 1, 1));
	EXPECT_TRUE(saveFirstPage(report, p, "KorReportFrameFieldCondition2D.png"));
}
