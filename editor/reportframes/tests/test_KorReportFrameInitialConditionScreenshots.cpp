// Pages of the initial-condition chapters, taken under xvfb-run.

#include <KORVINA/InitialCond.h>

#include "KorReportFrameInitialCondition1D.h"
#include "KorReportFrameInitialCondition2D.h"
#include "ReportScreenshotFixture.h"
#include "test_KorReportFrameConditionFramesFixture.h"

using namespace ChapterFrameTest;
using ConstructionReportTest::TestReport;
using KORVINA::Assignment;
using KORVINA::InitialCond;

namespace {

// Supplies both page tests with the same two conditions, one moisture content and one temperature,
// so the 1D and 2D pages can be compared.
class KorReportFrameInitialConditionScreenshots : public ConstructionReportTest::ReportScreenshotFixture {
protected:
	// Replaces the project's whole list of initial conditions. Assignments refer to these entries
	// by name, so a name changed here has to be changed in the tests too.
	static void addConditions(KORVINA::Project & p) {
		InitialCond wet;
		wet.m_name = "Wet masonry";
		wet.m_type = InitialCond::IT_MoistureContent;
		wet.m_value.set("Value", 0.05, ZEK::Unit("m3/m3"));
		InitialCond warm;
		warm.m_name = "Warm insulation";
		warm.m_type = InitialCond::IT_Temperature;
		warm.m_value.set("Value", 25, ZEK::Unit("C"));
		p.m_conditions.m_initialConditions = { wet, warm };
	}
};

} // namespace


TEST_F(KorReportFrameInitialConditionScreenshots, InitialConditions1D) {
	// The report gets a function that creates its frame, because the frame needs the report and
	// its text document, which exist only once the report is built.
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) {
		return new KorReportFrameInitialCondition1D(r, d);
	});
	KORVINA::Project p = ConstructionReportTest::twoLayerWall();
	addConditions(p);
	// A misspelt name would not fail the test: the 1D frame makes no section for an unknown
	// condition, and the page would just lack it.
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_InitialCondition, "Wet masonry", 0, 1));
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_InitialCondition, "Warm insulation", 3, 3));
	EXPECT_TRUE(saveFirstPage(report, p, "KorReportFrameInitialCondition1D.png"));
}


TEST_F(KorReportFrameInitialConditionScreenshots, InitialConditions2D) {
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) {
		return new KorReportFrameInitialCondition2D(r, d);
	});
	KORVINA::Project p = wall2D();
	addConditions(p);
	// The first assignment spans 0 to 1 in both index pairs, the second only the position 2, 1, so
	// the page shows a larger and a small marked area.
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_InitialCondition, "Wet masonry", 0, 1, 0, 1));
	p.m_assignments.m_assignments.push_back(assign(Assignment::AT_InitialCondition, "Warm insulation", 2, 2, 1, 1));
	EXPECT_TRUE(saveFirstPage(report, p, "KorReportFrameInitialCondition2D.png"));
}
