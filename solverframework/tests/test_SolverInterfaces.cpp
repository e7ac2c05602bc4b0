#include <gtest/gtest.h>

#include <sstream>

#include <ZEK/Path.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include <ODEKIT/JacobianInterface.h>
#include <ODEKIT/LESInterfaceIterative.h>
#include <ODEKIT/PrecondInterface.h>
#include <ODEKIT/SolverControlFramework.h>
#include <ODEKIT/StatisticsFormat.h>

#include <fstream>
#include <iterator>
#include <filesystem>
#include <algorithm>

using namespace ODEKIT;

namespace {

class NullJacobian : public JacobianInterface {
public:
	void init(ModelInterface *) override {}
	int setup(double, const double *, const double *, double) override { return 0; }
	int jacTimesVec(const double *, double *) const override { return 0; }
	unsigned int nRHSEvals() const override { return 7; }
};

class NullPrecond : public PrecondInterface {
public:
	NullPrecond() : PrecondInterface(Left) {}
	side_t preconditionerSide() const override { return m_side; }
	void init(ModelInterface *, IntegratorInterface *, JacobianInterface *) override {}
	int setupODE(double, const double *, const double *, bool, bool &, double) override { return 0; }
	int solveODE(double, const double *, const double *, const double *, double *, double, double, int) override { return 0; }
	unsigned int nRHSEvals() const override { return 3; }
};

/*! An iterative solver that counts by itself (no CVODE). */
class CountingIterative : public LESInterfaceIterative {
public:
	void init(ModelInterface *, IntegratorInterface *, PrecondInterface *, JacobianInterface *) override {}
	int setup(const double *, const double *, double) override { return 0; }
	int solve(double *) override { ++m_statNumLinIters; return 0; }
};

} // namespace


TEST(SolverInterfaces, DefaultSerializationLeavesThePointer) {
	NullJacobian jac;
	NullPrecond precond;
	char buffer[8];
	void * p = buffer;
	EXPECT_EQ(jac.serializationSize(), 0u);
	jac.serialize(p);
	jac.deserialize(p);
	EXPECT_EQ(precond.serializationSize(), 0u);
	precond.serialize(p);
	precond.deserialize(p);
	EXPECT_EQ(p, static_cast<void *>(buffer));
	EXPECT_EQ(precond.preconditionerSide(), PrecondInterface::Left);
}


TEST(SolverInterfaces, IterativeSolverStatisticsAndMetrics) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	CountingIterative les;
	les.writeStatisticsHeader(ZEK::Path(dir.str()), false);
	double b[1] = {0};
	les.solve(b);
	les.solve(b);
	les.writeStatistics(12.5);
	les.setCounterOffsets(10, 1, 2, 3, 4, 5);
	les.writeStatistics(13);
	std::stringstream summary;
	les.writeMetrics(2.0, &summary);
	les.flushStatistics();	// rows are buffered

	std::ifstream in(dir.path("LES_iterative_stats.tsv"));
	std::string header, row1, row2;
	std::getline(in, header);
	std::getline(in, row1);
	std::getline(in, row2);
	EXPECT_EQ(header, "                    Time\t  NLIters\t NLCFails\t  NPEvals\t  NPSolve\t    NJvEvals\t    NRhsEvals");
	EXPECT_EQ(row1, "            12.5000000000\t         2\t         0\t         0\t         0\t            0\t            0");
	EXPECT_EQ(row2, "            13.0000000000\t        10\t         1\t         2\t         3\t            4\t            5");
	// without Jacobian and preconditioner their evaluation counts are 0
	EXPECT_NE(summary.str().find("LESRHSEvalsJacGeneration=0\n"), std::string::npos);
	EXPECT_NE(summary.str().find("LESRHSEvalsPreSetup=0\n"), std::string::npos);
	EXPECT_EQ(summary.str().find("LESLinearIters=10\nLESLinearConvFails=1\nLESRHSEvals=5\n"), 0u);
	EXPECT_EQ(recorder.count(ZEK::MessageType::Progress, "LES: Linear iterations                     =                                10\n"), 1);
}


TEST(SolverInterfaces, VersionBanner) {
	KorvinaTest::MessageRecorder recorder;
	SolverControlFramework::printVersionInfo();
	ASSERT_EQ(recorder.m_entries.size(), 3u);
	EXPECT_EQ(recorder.m_entries[0].msg, "Integrator Framework Version                     1.1.0\n");
	EXPECT_EQ(recorder.m_entries[1].msg.find("SUNDIALS Version                                 6."), 0u);
	EXPECT_EQ(recorder.m_entries[2].msg.find("Suite Sparse Version                             "), 0u);
}


TEST(SolverInterfaces, NoStatisticsFilesWithoutLogDirectory) {
	bool fresh = false;
	bool continued = true;
	EXPECT_EQ(openStatisticsFile(ZEK::Path(), "integrator_cvode_stats.tsv", fresh), nullptr);
	EXPECT_EQ(openStatisticsFile(ZEK::Path(), "integrator_cvode_stats.tsv", continued), nullptr);
	KorvinaTest::ScratchDir dir;
	std::unique_ptr<std::ofstream> out = openStatisticsFile(ZEK::Path(dir.str()), "a_stats.tsv", fresh);
	ASSERT_NE(out, nullptr);
	EXPECT_TRUE(out->good());
}


/*! A log file cut by a full disk is named by failedLogFiles() (the solver warns and exits with an
	error then) and cut back to its whole rows when its stream closes, so that none of them is
	lost; a continued run appends after the last complete line of a file, and writes one without
	any anew with its header. */
TEST(SolverInterfaces, CutStatisticsFilesAreReportedAndNotContinued) {
	KorvinaTest::ScratchDir dir;
	const ZEK::Path logDir(dir.str());
	{
		bool restart = false;
		std::unique_ptr<std::ofstream> out = openStatisticsFile(logDir, "cut_stats.tsv", restart);
		ASSERT_NE(out, nullptr);
		const std::string row(99, 'r');
		{
			KorvinaTest::FullDisk disk(5000);
			for (int i = 0; i < 200; ++i)
				*out << row << '\n';
			out->flush();
		}
		const std::vector<std::string> failed = failedLogFiles();
		EXPECT_NE(std::find(failed.begin(), failed.end(), dir.path("cut_stats.tsv")), failed.end());
		// named with the system's reason, never a guess
		EXPECT_EQ(logFileCutMessage(dir.path("cut_stats.tsv"), logFileWriteError(dir.path("cut_stats.tsv"))),
				  "Couldn't write log file '" + dir.path("cut_stats.tsv") + "' completely: File too large.");
		EXPECT_TRUE(std::filesystem::exists(dir.path("cut_stats.tsv")));
	}
	{
		// every row that reached the disk whole is still there, the cut one is gone
		std::ifstream in(dir.path("cut_stats.tsv"), std::ios_base::binary);
		const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		EXPECT_GE(kept.size(), 4000u);
		EXPECT_LE(kept.size(), 5000u);
		EXPECT_EQ(kept.size() % 100, 0u);
		for (std::size_t i = 0; i < kept.size(); ++i)
			ASSERT_EQ(kept[i], i % 100 == 99 ? '\n' : 'r') << "at byte " << i;
	}
	// a file written completely is not named
	{
		bool restart = false;
		std::unique_ptr<std::ofstream> out = openStatisticsFile(logDir, "whole_stats.tsv", restart);
		*out << "row\n";
	}
	const std::vector<std::string> failed = failedLogFiles();
	EXPECT_EQ(std::find(failed.begin(), failed.end(), dir.path("whole_stats.tsv")), failed.end());
	EXPECT_EQ(logFileWriteError(dir.path("whole_stats.tsv")), 0);
	// a message never names an empty file name
	EXPECT_EQ(logFileCutMessage(std::string(), 0), "Couldn't write the log file completely.");

	const struct {
		const char *	m_name;
		const char *	m_before;		// null: no file
		bool			m_continued;	// restart stays set: the rows are appended
		const char *	m_after;		// the file after writing "next\n"
	} cases[] = {
		{ "complete file", "header\nrow 1\n", true, "header\nrow 1\nnext\n" },
		{ "last line cut", "header\nrow 1\nro", true, "header\nrow 1\nnext\n" },
		{ "header cut", "hea", false, "next\n" },
		{ "empty file", "", false, "next\n" },
		{ "no file", nullptr, false, "next\n" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		const std::string path = dir.path("stats.tsv");
		std::filesystem::remove(path);
		if (c.m_before != nullptr)
			dir.write("stats.tsv", c.m_before);
		bool restart = true;
		{
			std::unique_ptr<std::ofstream> out = openStatisticsFile(logDir, "stats.tsv", restart);
			ASSERT_NE(out, nullptr);
			*out << "next\n";
		}
		EXPECT_EQ(c.m_continued, restart);
		std::ifstream in(path, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		EXPECT_EQ(c.m_after, text.str());
	}
}


/*! The log and statistics files are the run's own: continued on restart or written anew, a link at
	the name is replaced by a file of its own, a backup sharing the file through a hard link keeps
	its bytes, and a name near the longest the folder takes is written like a short one. */
TEST(SolverInterfaces, LogFilesAreTheRunsOwnWhateverStandsAtTheirName) {
	namespace fs = std::filesystem;
	enum Kind { Missing, Plain, Symlink, Dangling, HardLink };
	const char * const KINDS[] = { "missing", "plain", "symbolic link", "dangling link", "hard link" };
	const std::string OLD = "header\nrow 1\n";
	for (std::size_t length : { 26u, 246u, 251u, 255u })
		for (bool statistics : { true, false })
			for (Kind kind : { Missing, Plain, Symlink, Dangling, HardLink }) {
				SCOPED_TRACE(std::to_string(length) + " bytes, " + (statistics ? "statistics continued, " : "log written anew, ")
							 + KINDS[kind]);
				KorvinaTest::ScratchDir dir;
				fs::create_directories(dir.path("log"));
				const std::string name = std::string(length - 4, 's') + ".tsv";
				const std::string target = dir.path("log/" + name);
				const std::string other = dir.path("other.tsv");
				switch (kind) {
					case Missing : break;
					case Plain : dir.write("log/" + name, OLD); break;
					case Symlink :
						dir.write("other.tsv", OLD);
						fs::create_symlink("../other.tsv", target); break;
					case Dangling : fs::create_symlink("../other.tsv", target); break;
					case HardLink :
						dir.write("log/" + name, OLD);
						fs::create_hard_link(target, other); break;
				}
				KorvinaTest::MessageRecorder recorder;
				bool restart = true;
				{
					std::unique_ptr<std::ofstream> out = statistics
						? openStatisticsFile(ZEK::Path(dir.path("log")), name.c_str(), restart)
						: openLogFile(ZEK::Path(target), std::ios_base::trunc);
					ASSERT_NE(out, nullptr);
					ASSERT_TRUE(out->is_open());
					*out << "next\n";
				}
				const bool continued = statistics && kind != Missing && kind != Dangling;
				if (statistics) {
					EXPECT_EQ(continued, restart);
				}
				std::ifstream in(target, std::ios::binary);
				std::stringstream text;
				text << in.rdbuf();
				EXPECT_EQ(continued ? OLD + "next\n" : std::string("next\n"), text.str());
				EXPECT_EQ(recorder.count(ZEK::MessageType::Warning), 0);
				EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
				if (kind == Symlink || kind == HardLink) {
					std::ifstream kept(other, std::ios::binary);
					std::stringstream keptText;
					keptText << kept.rdbuf();
					EXPECT_EQ(OLD, keptText.str());
				}
				if (kind == Dangling) {
					EXPECT_FALSE(fs::exists(other));
				}
				std::vector<std::string> names;
				for (const fs::directory_entry & e : fs::directory_iterator(dir.path("log")))
					names.push_back(e.path().filename().string());
				EXPECT_EQ(names, std::vector<std::string>{name});
			}
}


/*! A statistics file continued from an earlier run keeps that run's rows when a write of this run
	fails (a full disk): it is cut back to its last complete line, and failedLogFiles() names it.
	A file this run began anew keeps its whole lines too. A backup sharing the old file keeps its bytes. */
TEST(SolverInterfaces, FailedWriteKeepsTheRowsOfTheEarlierRun) {
	namespace fs = std::filesystem;
	const std::string OLD = "header\nrow 1\n";
	const std::string ROW = std::string(99, 'r') + '\n';
	const struct {
		const char *	m_name;
		const char *	m_before;		// null: no file
		bool			m_backup;		// a hard link of the old file
		rlim_t			m_room;			// bytes the file may grow to
		const char *	m_kept;			// the earlier rows kept (this run's header for a file begun anew)
		std::size_t		m_rows;			// complete rows of this run kept
	} cases[] = {
		{ "room for some rows", "header\nrow 1\n", false, 13 + 5*100 + 50, "header\nrow 1\n", 5 },
		{ "no room at all", "header\nrow 1\n", false, 5, "header\nrow 1\n", 0 },
		{ "last line of the earlier run cut", "header\nrow 1\nro", false, 13 + 2*100 + 7, "header\nrow 1\n", 2 },
		{ "backup through a hard link", "header\nrow 1\n", true, 13 + 3*100 + 99, "header\nrow 1\n", 3 },
		{ "written anew", nullptr, false, 13 + 3*100 + 10, "header\nrow 1\n", 3 },
		{ "earlier file without a whole line", "hea", false, 13 + 3*100 + 10, "header\nrow 1\n", 3 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string target = dir.path("cvode_stats.tsv");
		if (c.m_before != nullptr)
			dir.write("cvode_stats.tsv", c.m_before);
		if (c.m_backup)
			fs::create_hard_link(target, dir.path("backup.tsv"));
		bool restart = true;
		std::unique_ptr<std::ofstream> out = openStatisticsFile(ZEK::Path(dir.str()), "cvode_stats.tsv", restart);
		ASSERT_NE(out, nullptr);
		ASSERT_TRUE(out->is_open());
		EXPECT_EQ(c.m_before != nullptr && std::string(c.m_before).find('\n') != std::string::npos, restart);
		if (!restart)
			*out << "header\nrow 1\n";
		{
			KorvinaTest::FullDisk full(c.m_room);
			for (int i = 0; i < 100; ++i)
				*out << ROW;
			out->flush();
			out.reset();
		}
		const std::vector<std::string> failed = failedLogFiles();
		EXPECT_NE(std::find(failed.begin(), failed.end(), target), failed.end()) << "the failure is named";
		std::string expected = c.m_kept;
		for (std::size_t i = 0; i < c.m_rows; ++i)
			expected += ROW;
		std::ifstream in(target, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		EXPECT_EQ(expected, text.str());
		if (c.m_backup) {
			std::ifstream kept(dir.path("backup.tsv"), std::ios::binary);
			std::stringstream keptText;
			keptText << kept.rdbuf();
			EXPECT_EQ(c.m_before, keptText.str());
		}
		// continued once more, after the last complete line
		bool again = true;
		openStatisticsFile(ZEK::Path(dir.str()), "cvode_stats.tsv", again);
		EXPECT_TRUE(again);
	}
}
