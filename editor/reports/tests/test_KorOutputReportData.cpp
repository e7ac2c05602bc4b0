/*
 * Checks what the report reads from a run's directory: the balances, the progress of the run and
 * the moisture-mass series. Each test writes small result or restart files into a scratch
 * directory, calls load() and compares the public members it filled. The argument of load() is the
 * number of layers whose files are looked for, 0 for none. Tests call load() repeatedly on one
 * object, so they also show what a reload replaces and what it keeps.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <QTemporaryDir>

#include <Panelo/Dialogs.h>

#include "KorOutputReportData.h"
#include "OutputReportFixture.h"

using namespace OutputReportTest;

namespace {

class KorOutputReportDataTest : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(m_dir.isValid());
		// Collects error boxes as "title | text" instead of opening them, so tests can count them.
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes.push_back(title + " | " + text);
		};
		m_project = wallProject(m_dir.path());
		m_data.setProject(&m_project);
	}
	// The hook holds a pointer to this fixture and must be gone before the fixture is destroyed.
	void TearDown() override { Panelo::Dialogs::restoreDefaults(); }

	QTemporaryDir			m_dir;
	KORVINA::Project		m_project;
	KorOutputReportData		m_data;
	QStringList				m_boxes;
};

} // namespace


TEST_F(KorOutputReportDataTest, balancesFromTheModuleName) {
	EXPECT_TRUE(m_data.m_heatBalance);
	EXPECT_TRUE(m_data.m_moistureBalance);
	// The flags are compared right after setProject(), without a load().
	m_project.m_init.m_balanceEquationModule = "BEHeat";
	m_data.setProject(&m_project);
	EXPECT_TRUE(m_data.m_heatBalance);
	EXPECT_FALSE(m_data.m_moistureBalance);
}


TEST_F(KorOutputReportDataTest, neverSavedProjectWarnsOncePerReport) {
	m_project.m_projectFile.clear();
	m_data.load(2);
	m_data.load(2);
	ASSERT_EQ(m_boxes.size(), 1);
	EXPECT_EQ(m_boxes[0], "Output report error | Cannot access output directory");
	EXPECT_FALSE(m_data.m_resultsDirectory.isValid());
	EXPECT_FALSE(m_data.m_resultsAvailable);
	EXPECT_TRUE(m_data.m_series.empty());
}


TEST_F(KorOutputReportDataTest, restartTimeAndFinishedFlag) {
	// the duration of the fixture is 2 a; blocks are appended, the last complete one counts
	struct Case { std::vector<double> blocks; bool truncate; double restartTime; bool finished; };
	// Times are in seconds: a run is finished once its last complete block reaches 2*YEAR =
	// 63072000 s, so 200 s is not enough. The last case follows a finished one and expects the
	// flag to be cleared again.
	const Case cases[] = {
		{ {}, false, 0, false },
		{ { 100, 200 }, false, 200, false },
		{ { 0.5*YEAR, 2*YEAR }, false, 2*YEAR, true },
		{ { 0.5*YEAR, 2*YEAR }, true, 0.5*YEAR, false },	// the run stopped while writing
	};
	for (const Case & c : cases) {
		// Removes the files of the case before, then creates the results directory, which has to
		// exist even when no restart file is written.
		QDir(m_dir.path() + "/wall").removeRecursively();
		resultsDir(m_dir.path());
		if (!c.blocks.empty())
			writeRestartFile(m_dir.path(), c.blocks);
		if (c.truncate) {
			const QString file = m_dir.path() + "/wall/var/restart.bin";
			QFile f(file);
			// A block takes 8 + 4 + 10*8 = 92 bytes. Cutting 4 of the 184 bytes leaves the second
			// block incomplete, so the time of the first, half a year, counts.
			ASSERT_TRUE(f.resize(f.size() - 4));
		}
		m_data.load(2);
		EXPECT_EQ(m_data.m_resultsDirectory.str(), (m_dir.path() + "/wall/results").toStdString());
		EXPECT_EQ(m_data.m_resultsAvailable, !c.blocks.empty());
		EXPECT_EQ(m_data.m_restartTime, c.restartTime) << c.blocks.size();
		EXPECT_EQ(m_data.m_finished, c.finished) << c.blocks.size();
		EXPECT_DOUBLE_EQ(m_data.m_simulationDuration, 2*YEAR);
	}
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorOutputReportDataTest, absurdBlockCountEndsTheWalk) {
	writeRestartFile(m_dir.path(), { 100 });
	std::ofstream out((m_dir.path() + "/wall/var/restart.bin").toStdString(), std::ios::binary | std::ios::app);
	const double t = 300;
	// This count announces about 34 GB of values, but the file ends right after it. The block is
	// therefore incomplete and the 100 s of the one before stay.
	const std::uint32_t count = 0xffffffffu;
	out.write(reinterpret_cast<const char *>(&t), sizeof(t));
	out.write(reinterpret_cast<const char *>(&count), sizeof(count));
	// Closing flushes the buffered bytes, so load() finds them in the file.
	out.close();
	m_data.load(0);
	EXPECT_EQ(m_data.m_restartTime, 100);
}


TEST_F(KorOutputReportDataTest, seriesOfTheSwitchedOnAssessments) {
	writeRestartFile(m_dir.path(), { 2*YEAR });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(3), { 10, 10.5, 10.6 });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h.k6o", { 0, 3600 }, { 10, 10.01 });
	// Writes four layer files although only three layers are loaded below; the fourth must not
	// become a series.
	for (int i = 0; i < 4; ++i)
		writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_" + std::to_string(i) + ".k6o",
						  { 0, 3600 }, { 1.0 + i, 2.0 + i });

	m_data.load(3);
	// The order is fixed: yearly total, hourly total, then the layers, so layer i is at index 2 +
	// i.
	ASSERT_EQ(m_data.m_series.size(), 5u);
	const KorMoistureMassSeries & yearly = m_data.m_series[0];
	EXPECT_EQ(yearly.m_kind, 0);
	EXPECT_EQ(yearly.m_layer, -1);
	EXPECT_TRUE(yearly.m_yearly);
	EXPECT_EQ(yearly.m_values.m_data, (std::vector<double>{ 10, 10.5, 10.6 }));
	EXPECT_EQ(yearly.m_values.m_unit.name(), "kg");
	EXPECT_EQ(yearly.m_times.m_unit.name(), "s");
	EXPECT_EQ(yearly.m_times.m_data, yearlyTimes(3));
	EXPECT_FALSE(m_data.m_series[1].m_yearly);
	for (int i = 0; i < 3; ++i) {
		const KorMoistureMassSeries & s = m_data.m_series[2 + i];
		EXPECT_EQ(s.m_kind, 1);
		EXPECT_EQ(s.m_layer, i);
		EXPECT_EQ(s.m_values.m_data[1], 2.0 + i);
		EXPECT_TRUE(s.m_selected);
	}

	// 2D: no layer files are tried; without the total assessment no total series
	m_data.load(0);
	EXPECT_EQ(m_data.m_series.size(), 2u);
	// Changes the project behind the pointer given to setProject(); the next load() has to notice
	// the new selection by itself.
	m_project.m_assessment.m_selectedTypes.erase(KORVINA::Assessment::AT_MoistureAccumulation);
	m_data.load(3);
	EXPECT_FALSE(m_data.m_totalAccumulation);
	EXPECT_TRUE(m_data.m_singleAccumulation);
	EXPECT_EQ(m_data.m_series.size(), 3u);
}


// The yearly file holds a header and no rows, the hourly one a single row: one value is enough for
// a series.
TEST_F(KorOutputReportDataTest, headerOnlyFileAddsNoSeries) {
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", {}, {});
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h.k6o", { 0 }, { 1 });
	m_data.load(0);
	ASSERT_EQ(m_data.m_series.size(), 1u);
	EXPECT_FALSE(m_data.m_series[0].m_yearly);
}


TEST_F(KorOutputReportDataTest, reloadKeepsOneSeriesPerFileAndTheLayerChoice) {
	for (int i = 0; i < 2; ++i)
		writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_" + std::to_string(i) + ".k6o",
						  { 0, 3600 }, { 1, 2 });
	m_data.load(2);
	ASSERT_EQ(m_data.m_series.size(), 2u);
	// Stands for the user deselecting a layer; the choice has to survive later loads, which read
	// the same files again without adding series.
	m_data.m_series[1].m_selected = false;
	for (int k = 0; k < 3; ++k)
		m_data.load(2);
	ASSERT_EQ(m_data.m_series.size(), 2u);
	EXPECT_TRUE(m_data.m_series[0].m_selected);
	EXPECT_FALSE(m_data.m_series[1].m_selected);
}
