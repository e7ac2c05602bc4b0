// Pages of the outputs chapters, taken under xvfb-run.

#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>

#include "KorReportFrameOutputs1D.h"
#include "KorReportFrameOutputs2D.h"
#include "ReportScreenshotFixture.h"
#include "test_KorReportFrameConditionFramesFixture.h"

using namespace ChapterFrameTest;
using ConstructionReportTest::TestReport;
using KORVINA::Assignment;
using KORVINA::OutputFile;

namespace {

// Shares addOutputs between the two page tests, so both pages show the same grids and outputs and
// differ only in their construction and assignments.
class KorReportFrameOutputsScreenshots : public ConstructionReportTest::ReportScreenshotFixture {
protected:
	/*! Two output grids, four outputs: one for the whole construction, three in two areas. */
	static void addOutputs(KORVINA::Project & p, const std::vector<Assignment> & areas, const Assignment & whole) {
		KORVINA::OutputGrid hourly;
		hourly.m_name = "Hourly values";
		KORVINA::Interval first;
		first.m_para[KORVINA::Interval::IP_DURATION].set("Duration", 30, ZEK::Unit("d"));
		first.m_para[KORVINA::Interval::IP_STEPSIZE].set("StepSize", 10, ZEK::Unit("min"));
		// Follows the first 30 days of 10 min steps and sets only a step size, no duration, so the
		// order in m_intervals matters.
		KORVINA::Interval rest;
		rest.m_para[KORVINA::Interval::IP_STEPSIZE].set("StepSize", 1, ZEK::Unit("h"));
		hourly.m_intervals = { first, rest };
		KORVINA::OutputGrid daily;
		daily.m_name = "Daily values";
		KORVINA::Interval day;
		day.m_para[KORVINA::Interval::IP_STEPSIZE].set("StepSize", 1, ZEK::Unit("d"));
		daily.m_intervals = { day };
		p.m_outputs.m_grids = { hourly, daily };

		const char * names[] = { "Temperature profile", "Surface temperature", "Surface humidity", "Heat flux" };
		const char * quantities[] = { "Temperature", "Temperature", "RelativeHumidity", "TotalFluxHeat" };
		const char * units[] = { "C", "C", "%", "" };
		for (int i = 0; i < 4; ++i) {
			OutputFile of;
			of.m_name = names[i];
			of.m_quantity = quantities[i];
			of.m_unit = units[i];
			// Grids are linked by name: these strings must repeat the m_name values set above.
			// Output 0 takes the daily grid without space averaging, outputs 1 to 3 the hourly
			// grid with a mean.
			of.m_gridName = i == 0 ? "Daily values" : "Hourly values";
			of.m_spaceType = i == 0 ? OutputFile::OST_SINGLE : OutputFile::OST_MEAN;
			of.m_timeType = OutputFile::OTT_MEAN;
			p.m_outputs.m_outputFiles.push_back(of);
		}
		Assignment w = whole;
		w.m_reference = names[0];
		p.m_assignments.m_assignments.push_back(w);
		// Index 0 belongs to the whole construction, so area 0 refers to "Surface temperature" and
		// area 1 to "Surface humidity". With four names, areas may hold at most three entries.
		for (std::size_t i = 0; i < areas.size(); ++i) {
			Assignment a = areas[i];
			a.m_reference = names[1 + i];
			p.m_assignments.m_assignments.push_back(a);
		}
	}
};

} // namespace


TEST_F(KorReportFrameOutputsScreenshots, Outputs1D) {
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) { return new KorReportFrameOutputs1D(r, d); });
	KORVINA::Project p = ConstructionReportTest::twoLayerWall();
	addOutputs(p, { assign(Assignment::AT_Output, "", 1, 1, 0, 0, Assignment::AL_Right),
					assign(Assignment::AT_Output, "", 2, 3, 0, 0) },
			   assign(Assignment::AT_Output, "", 0, 4));
	EXPECT_TRUE(saveFirstPage(report, p, "KorReportFrameOutputs1D.png"));
}


TEST_F(KorReportFrameOutputsScreenshots, Outputs2D) {
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) { return new KorReportFrameOutputs2D(r, d); });
	KORVINA::Project p = wall2D();
	// Both area assignments are built from the same arguments, so two outputs share one area here,
	// while the 1D test gives each its own.
	addOutputs(p, { assign(Assignment::AT_Output, "", 2, 2, 0, 1), assign(Assignment::AT_Output, "", 2, 2, 0, 1) },
			   assign(Assignment::AT_Output, "", 0, 2, 0, 1));
	EXPECT_TRUE(saveFirstPage(report, p, "KorReportFrameOutputs2D.png"));
}
