#include <gtest/gtest.h>

#include <sstream>

#include <KorvinaTest/MessageRecorder.h>

#include <ODEKIT/SolverFeedback.h>

#include "TestModels.h"

using namespace ODEKIT;
using namespace ODEKIT_Test;

namespace {

/*! Feedback on a clock set by the test. */
class ClockedFeedback : public SolverFeedback {
public:
	double elapsedSeconds() const override { return m_now; }
	double m_now = 0;
};

const char * const COLUMN_HEADER = "Simtime     Simdate           Realtime    MeanSpeed    CurrentSpeed ETC\n";

} // namespace


TEST(SolverFeedback, HeadersAndLineCadence) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(1, 1e-4);
	std::stringstream progress;
	ClockedFeedback feedback;
	feedback.setup(&progress, 0, 1e6, "project.k6p", 0, 0, &model);
	EXPECT_EQ(progress.str(), "   Simtime [s] \t   Realtime [s]\t Percentage [%]\n");

	std::vector<std::string> lines;
	for (int i = 1; i <= 41; ++i) {
		feedback.m_now = i;
		feedback.writeFeedback(i*100, false);
		ASSERT_EQ(recorder.m_entries.size(), static_cast<std::size_t>(i));
		lines.push_back(recorder.m_entries.back().msg);
	}
	EXPECT_EQ(lines[0].find(COLUMN_HEADER), 0u);
	EXPECT_EQ(lines[20].find("project.k6p\n"), 0u);
	EXPECT_EQ(lines[40].find(COLUMN_HEADER), 0u);
	EXPECT_EQ(lines[1].find(COLUMN_HEADER), std::string::npos);
	EXPECT_EQ(recorder.m_entries.back().fid, "[SolverFeedback::writeFeedback]");

	// within 0.5 s of the last line: no line, but the history grows
	feedback.m_now = 41.2;
	feedback.writeFeedback(4120, false);
	EXPECT_EQ(recorder.m_entries.size(), 41u);
	EXPECT_EQ(feedback.historySize(), 42u);

	// one progress row per line, t with 14 significant digits
	std::string rows = progress.str();
	EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 42);
	EXPECT_NE(rows.find("            100\t              1\t           0.01\n"), std::string::npos);
}


TEST(SolverFeedback, TimerDrivenLinesAndUnknownRemainingTime) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(1, 1e-4);
	std::stringstream progress;
	ClockedFeedback feedback;
	feedback.setup(&progress, 0, 1e6, "project", 0, 0, &model);
	feedback.m_now = 10;
	feedback.writeFeedbackIfDue(0);
	EXPECT_TRUE(recorder.m_entries.empty());
	feedback.m_now = 15;
	feedback.writeFeedbackIfDue(0);
	ASSERT_EQ(recorder.m_entries.size(), 1u);
	// no progress in simulated time: remaining time unknown; timer-driven lines are marked
	const std::string & line = recorder.m_entries.back().msg;
	EXPECT_NE(line.find("--- *\n"), std::string::npos);
	EXPECT_EQ(feedback.etc(), -1);
	// a call at the simulation start writes no row
	EXPECT_EQ(progress.str().find('\n'), progress.str().size() - 1);
	feedback.m_now = 31;
	feedback.writeFeedbackIfDue(1000);
	EXPECT_EQ(recorder.m_entries.size(), 2u);
	EXPECT_GT(feedback.etc(), 0);
}


TEST(SolverFeedback, RemainingTimeFromTheSpeedOfTheRecentWindow) {
	// the current speed is taken from the newest entry back to the last entry at least one
	// window before it; the window shrinks when the run is fast
	struct Case {
		const char *	name;
		double			tEnd;
		/*! simulated time at realtime 0, 1, 2, ... (scaled by realtimeStep) */
		std::vector<double>	times;
		double			realtimeStep;
		double			expectedSpeed;
	};
	const Case cases[] = {
		// mean speed below 7200: 600 s window; the entry exactly 600 s back is its start
		{ "slow run", 1e6, { 0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000 },
		  100, (6000.0 - 900)/600 },
		// mean speed above 86400: 5 s window
		{ "fast run", 1e9, { 0, 1e5, 2e5, 3e5, 4e5, 5e5, 6e5, 8e5, 10e5, 12e5, 14e5 }, 1, (14e5 - 5e5)/5 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::MessageRecorder recorder;
		ClockedFeedback feedback;
		feedback.setup(nullptr, 0, c.tEnd, "project", 0, 0, nullptr);
		for (std::size_t i = 0; i < c.times.size(); ++i) {
			feedback.m_now = c.realtimeStep*static_cast<double>(i);
			feedback.writeFeedback(c.times[i], false);
		}
		EXPECT_DOUBLE_EQ(feedback.etc(), (c.tEnd - c.times.back())/c.expectedSpeed);
	}
}
