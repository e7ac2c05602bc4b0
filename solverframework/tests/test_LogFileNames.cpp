#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include <ODEKIT/SolverSession.h>
#include <ODEKIT/StatisticsFormat.h>

using namespace ODEKIT;

namespace {

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

bool named(const std::vector<std::string> & failed, const std::string & path) {
	return std::find(failed.begin(), failed.end(), path) != failed.end();
}

} // namespace


/*! A backup of the log folder taken with hard links while the run writes (progress.tsv, the
	statistics files) keeps its files as taken; the run's file at the name goes on with every line,
	and nothing is named as cut. */
TEST(LogFileNames, BackupTakenWithHardLinksKeepsItsLines) {
	KorvinaTest::ScratchDir dir;
	bool restart = false;
	std::unique_ptr<std::ofstream> out = openStatisticsFile(ZEK::Path(dir.str()), "backup_stats.tsv", restart);
	ASSERT_NE(out, nullptr);
	*out << "header\n" << "row 1\n" << std::flush;
	std::filesystem::create_hard_link(dir.path("backup_stats.tsv"), dir.path("backup.tsv"));
	*out << "row " << 2 << '\n';
	*out << "row 3\n" << std::flush;
	EXPECT_EQ(readFile(dir.path("backup.tsv")), "header\nrow 1\n");
	EXPECT_EQ(readFile(dir.path("backup_stats.tsv")), "header\nrow 1\nrow 2\nrow 3\n");
	EXPECT_EQ(std::filesystem::hard_link_count(dir.path("backup_stats.tsv")), 1u);
	EXPECT_FALSE(named(failedLogFiles(), dir.path("backup_stats.tsv")));
}


/*! A log file renamed away, removed or replaced by another file while the run writes: no more
	lines go to the renamed file or to whatever stands at the name now (closing the stream neither
	cuts nor removes that file), a warning names the file, and the file is named as not written
	completely. */
TEST(LogFileNames, FileRenamedRemovedOrReplacedGetsNoMoreLines) {
	namespace fs = std::filesystem;
	const char * const kinds[] = { "renamed", "removed", "replaced" };
	for (const std::string kind : kinds) {
		SCOPED_TRACE(kind);
		KorvinaTest::ScratchDir dir;
		const std::string name = kind + "_stats.tsv";
		const std::string path = dir.path(name);
		{
			KorvinaTest::MessageRecorder messages;
			bool restart = false;
			std::unique_ptr<std::ofstream> out = openStatisticsFile(ZEK::Path(dir.str()), name.c_str(), restart);
			ASSERT_NE(out, nullptr);
			*out << "header\n" << "row 1\n" << std::flush;
			if (kind == "renamed")
				fs::rename(path, dir.path("mine.tsv"));
			else if (kind == "removed")
				fs::remove(path);
			else {
				std::ofstream(dir.path("other.tsv")) << "the user's own\n";
				fs::rename(dir.path("other.tsv"), path);
			}
			*out << "row 2\n" << std::flush;
			*out << "row 3\n" << std::flush;
			EXPECT_TRUE(named(failedLogFiles(), path));
			EXPECT_NE(messages.find(ZEK::MessageType::Warning, "'" + path + "'"), nullptr);
		}
		if (kind == "renamed") {
			EXPECT_EQ(readFile(dir.path("mine.tsv")), "header\nrow 1\n");
			EXPECT_FALSE(fs::exists(path));
		}
		else if (kind == "removed")
			EXPECT_FALSE(fs::exists(path));
		else
			EXPECT_EQ(readFile(path), "the user's own\n");
	}
}


namespace {

/*! Writes the screen log as the solvers do and keeps the warnings. */
class LoggingRecorder : public ZEK::MessageHandler {
public:
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & fid, int verbose) override {
		ZEK::MessageHandler::writeMessage(msg, type, fid, verbose);
		if (type == ZEK::MessageType::Warning)
			m_warnings.push_back(msg);
	}
	std::vector<std::string> m_warnings;
};

} // namespace


/*! A set-up that fails after the screen log was cut (a full disk) names the log with the system's
	reason; a whole log is not named. */
TEST(LogFileNames, FailedSetUpNamesTheCutScreenLog) {
	for (bool full : { false, true }) {
		SCOPED_TRACE(full ? "full disk" : "room enough");
		KorvinaTest::ScratchDir dir;
		for (const char * folder : { "log", "var", "results" })
			std::filesystem::create_directories(dir.path(folder));
		LoggingRecorder handler;
		handler.m_consoleVerbosity = 0;
		ZEK::MessageHandler * previous = ZEK::MessageRouter::instance().active();
		ZEK::MessageRouter::instance().setActive(&handler);
		{
			ODEKIT::SolverSession session("[test]", 1);
			std::string errmsg;
			ASSERT_TRUE(session.start({ ZEK::Path(dir.str()), ZEK::Path(dir.path("log")), ZEK::Path(dir.path("var")),
										ZEK::Path(dir.path("results")) }, handler, 0, false, errmsg)) << errmsg;
			{
				std::unique_ptr<KorvinaTest::FullDisk> disk;
				if (full)
					disk.reset(new KorvinaTest::FullDisk(100));
				for (int i = 0; i < 20; ++i)
					ZEK::postMessage(std::string(50, 'm'), ZEK::MessageType::Progress, "[test]", 1);
			}
			handler.m_warnings.clear();
			session.nameCutScreenLog();
		}
		ZEK::MessageRouter::instance().setActive(previous);
		const std::string log = dir.path("log/screenlog.txt");
		if (full)
			EXPECT_EQ(handler.m_warnings, std::vector<std::string>{
				"Couldn't write log file '" + log + "' completely: File too large." });
		else
			EXPECT_TRUE(handler.m_warnings.empty());
	}
}
