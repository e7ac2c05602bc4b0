// The progress hook of the monitoring framework: throttle, abort, profiles and their extremes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <ZEK/Exception.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include "SolverUI/MonitoringSolverFramework.h"

namespace {

/*! A small model stand-in: five elements with columns T (K), phi, w; two segments, the second one
	starting at element 3 with volumes of its own. */
class MonitoringFixture : public ::testing::Test {
protected:
	MonitoringFixture() : m_framework(nullptr) {
		m_states = {
			{ 293.15, 0.5, 10 },
			{ 283.15, 0.6, 20 },
			{ 273.15, 0.7, 30 },
			{ 268.15, 0.8, 40 },
			{ 263.15, 0.9, 50 },
		};
		m_segments.resize(2);
		m_segments[0].m_coordinates = { 0.01, 0.03 };
		m_segments[0].m_volumes = { 0.02, 0.02 };
		m_segments[0].m_elementNumbers = { 0, 1 };
		m_segments[1].m_coordinates = { 0.1, 0.2, 0.3 };
		m_segments[1].m_volumes = { 0.1, 0.2, 0.3 };
		m_segments[1].m_elementNumbers = { 2, 3, 4 };
		m_data.m_kind = 0;
		m_data.m_segments = &m_segments;
		m_data.m_elementStates = &m_states;
		m_data.m_endTime = 86400;
		m_data.m_temperature = 0;
		m_data.m_relativeHumidity = 1;
		m_data.m_moistureMassDensity = 2;
		m_framework.setMonitorDataSource([this] { return m_data; });
		m_framework.setClock([this] { return m_clock; });
	}

	std::vector<std::vector<double> >				m_states;
	std::vector<KORVINA_MODEL::ProfileLayer>		m_segments;
	MonitorData										m_data;
	double											m_clock = 0;
	MonitoringSolverFramework						m_framework;
};

} // namespace


TEST_F(MonitoringFixture, RefreshesAtMostEvery300ms) {
	KorvinaTest::MessageRecorder quiet;
	m_framework.writeProgress(1, false);
	EXPECT_TRUE(m_framework.m_times.empty()) << "the first refresh waits 300 ms after construction";
	m_clock = 300;
	m_framework.writeProgress(2, false);
	ASSERT_EQ(m_framework.m_times, std::vector<double>({ 2 }));
	m_clock = 400;
	m_framework.writeProgress(3, false);
	EXPECT_EQ(m_framework.m_times.size(), 1u) << "100 ms after a refresh nothing changes";
	m_clock = 700;
	m_framework.writeProgress(4, true);
	EXPECT_EQ(m_framework.m_times.size(), 1u) << "output times never refresh";
	m_framework.writeProgress(5, false);
	EXPECT_EQ(m_framework.m_times, std::vector<double>({ 2, 5 }));
	EXPECT_EQ(m_framework.m_time, 5);

	// a reader holding the cache makes the worker skip the refresh, never wait
	m_clock = 1100;
	m_framework.m_cacheMutex.lock();
	m_framework.writeProgress(6, false);
	m_framework.m_cacheMutex.unlock();
	EXPECT_EQ(m_framework.m_times.size(), 2u);

	// the forced refresh runs at once
	m_framework.m_lastRefresh = MonitoringSolverFramework::ForceRefresh;
	m_framework.writeProgress(7, false);
	EXPECT_EQ(m_framework.m_times.back(), 7);
	EXPECT_EQ(m_framework.m_lastRefresh, 1100);
	EXPECT_EQ(quiet.count(ZEK::MessageType::Progress, "Solver statistics"), 0)
		<< "the statistics report goes into the cache, not to the active handler";
	EXPECT_NE(m_framework.m_statisticsText.find("Solver statistics"), std::string::npos);
}


TEST_F(MonitoringFixture, ProfilesExtremesAndMoistureIntegral) {
	KorvinaTest::MessageRecorder quiet;
	m_clock = 300;
	m_framework.writeProgress(10, false);
	ASSERT_EQ(m_framework.m_profiles.size(), 2u);
	const ProfileCache & second = m_framework.m_profiles[1];
	EXPECT_EQ(second.m_coordinates, std::vector<double>({ 0.1, 0.2, 0.3 }));
	EXPECT_NEAR(second.m_temperature[1], -5, 1e-12);
	EXPECT_NEAR(second.m_relativeHumidity[2], 90, 1e-12);
	EXPECT_EQ(second.m_moistureContent, std::vector<double>({ 30, 40, 50 }));
	// each segment with its own volumes: 30*0.1 + 40*0.2 + 50*0.3
	ASSERT_EQ(second.m_moistureIntegral.size(), 1u);
	EXPECT_NEAR(second.m_moistureIntegral[0], 26, 1e-12);
	EXPECT_NEAR(m_framework.m_profiles[0].m_moistureIntegral[0], 0.6, 1e-12);

	// cooling by 10 K: a negative maximum stays negative, minima follow
	for (std::vector<double> & row : m_states)
		row[0] -= 10;
	m_states[4][2] = 5;
	m_clock = 600;
	m_framework.writeProgress(20, false);
	EXPECT_NEAR(second.m_minTemperature[2], -20, 1e-12);
	EXPECT_NEAR(second.m_maxTemperature[2], -10, 1e-12);
	EXPECT_EQ(second.m_minMoistureContent[2], 5);
	EXPECT_EQ(second.m_maxMoistureContent[2], 50);
	EXPECT_EQ(second.m_moistureIntegral.size(), 2u);
}


TEST_F(MonitoringFixture, MissingQuantitiesAndKindsWithoutProfile) {
	KorvinaTest::MessageRecorder quiet;
	const double maxValue = std::numeric_limits<double>::max();
	EXPECT_EQ(maxValue, 1.7976931348623157e308);
	m_data.m_moistureMassDensity = MonitorData::NoQuantity;
	m_clock = 300;
	m_framework.writeProgress(1, false);
	const ProfileCache & first = m_framework.m_profiles[0];
	EXPECT_EQ(first.m_moistureContent, std::vector<double>({ 0, 0 }));
	EXPECT_EQ(first.m_minMoistureContent, std::vector<double>({ maxValue, maxValue }));
	EXPECT_EQ(first.m_maxMoistureContent, std::vector<double>({ -maxValue, -maxValue }));
	EXPECT_TRUE(first.m_moistureIntegral.empty());
	EXPECT_NEAR(first.m_temperature[0], 20, 1e-12);

	for (int kind : { 2, 3 }) {
		MonitoringSolverFramework other(nullptr);
		MonitorData data = m_data;
		data.m_kind = kind;
		other.setMonitorDataSource([data] { return data; });
		other.setClock([] { return 500.0; });
		other.writeProgress(42, false);
		EXPECT_EQ(other.m_times, std::vector<double>({ 42 })) << kind;
		EXPECT_EQ(other.m_time, 42) << kind;
		EXPECT_FALSE(other.m_statisticsText.empty()) << kind;
		EXPECT_TRUE(other.m_profiles.empty()) << kind;
	}
}


TEST_F(MonitoringFixture, ElementsOutsideTheStateTableAreLeftAlone) {
	KorvinaTest::MessageRecorder quiet;
	m_segments[1].m_elementNumbers = { 2, 99, 4 };	// no row 99
	m_states[4].resize(1);							// a row without humidity and moisture columns
	m_clock = 300;
	m_framework.writeProgress(1, false);
	const ProfileCache & second = m_framework.m_profiles[1];
	EXPECT_EQ(second.m_temperature[1], 0);
	EXPECT_NEAR(second.m_temperature[2], -10, 1e-12);
	EXPECT_EQ(second.m_relativeHumidity[2], 0);
	ASSERT_EQ(second.m_moistureIntegral.size(), 1u);
	EXPECT_NEAR(second.m_moistureIntegral[0], 3, 1e-12) << "only element 2 has a moisture value";
}


TEST_F(MonitoringFixture, AbortAtTheEndOfTheStep) {
	// the abort is the framework's stop request: the run ends after the step it is in, with the
	// outputs of the step, its check point and its summary, as the console solver's stop does;
	// the hook itself never ends the run
	KorvinaTest::MessageRecorder quiet;
	ASSERT_NE(m_framework.m_stopRequest, nullptr);
	EXPECT_FALSE(m_framework.m_stopRequest->load());
	m_framework.setAbortRequested(true);
	EXPECT_TRUE(m_framework.m_stopRequest->load());
	EXPECT_NO_THROW(m_framework.writeProgress(1, true));
	EXPECT_NO_THROW(m_framework.writeProgress(1, false));
	// asked for while the run was set up: it ends before its start row
	EXPECT_THROW(m_framework.beforeStartRow(), ZEK::Exception);
	m_framework.setAbortRequested(false);
	EXPECT_FALSE(m_framework.m_stopRequest->load());
	EXPECT_NO_THROW(m_framework.beforeStartRow());
}


/*! A stop signal is the graphical run's stop request at once, as the console solver's, not only
	once the window has seen it: one that lands while the run is set up ends it before its start
	row (the window asks for the abort up to 50 ms later, after rows of the run's own). The signal
	is raised in a child process: its flag stays set for the life of the process. */
TEST(MonitoringSolverFramework, AStopSignalIsTheStopRequestAtOnce) {
	::testing::FLAGS_gtest_death_test_style = "threadsafe";
	for (int signalNumber : { SIGTERM, SIGINT, SIGHUP }) {
		SCOPED_TRACE(signalNumber);
		EXPECT_EXIT({
			KorvinaTest::MessageRecorder quiet;
			MonitoringSolverFramework framework(nullptr);
			const bool before = framework.stopRequested();
			ODEKIT::SolverControlFramework::installStopSignalHandlers();
			std::raise(signalNumber);
			bool thrown = false;
			try {
				framework.beforeStartRow();
			}
			catch (ZEK::Exception &) {
				thrown = true;
			}
			// (the abort flag itself is the window's, still clear)
			std::_Exit(!before && framework.stopRequested() && thrown && !framework.abortRequested() ? 0 : 1);
		}, ::testing::ExitedWithCode(0), "");
	}
}


/*! The statistics the panel shows while the run goes on leave the summary file as it is: a
	continued run's log folder keeps the earlier run's summary until the run has ended (a refresh
	that rewrote it turned it into an empty file on a full disk). */
TEST_F(MonitoringFixture, RefreshLeavesTheSummaryFileAlone) {
	KorvinaTest::MessageRecorder quiet;
	KorvinaTest::ScratchDir dir;
	const std::string earlier = "WallClockTime=12.5\n";
	dir.write("summary.txt", earlier);
	m_framework.m_logDir = ZEK::Path(dir.str());
	for (int i = 1; i <= 3; ++i) {
		m_clock = 300.0*i;
		m_framework.writeProgress(i, false);
	}
	ASSERT_EQ(m_framework.m_times.size(), 3u);
	EXPECT_NE(m_framework.m_statisticsText.find("Solver statistics"), std::string::npos);
	std::ifstream in(dir.path("summary.txt"), std::ios::binary);
	std::stringstream kept;
	kept << in.rdbuf();
	EXPECT_EQ(kept.str(), earlier);
}
