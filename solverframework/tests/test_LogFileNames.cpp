#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>
#include <map>

#include <sys/stat.h>

#include <ZEK/OutputRootLock.h>
#include <ZEK/Path.h>
#include <ZEK/SafeFileReplacement.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include <ODEKIT/SolverControlFramework.h>
#include <ODEKIT/SolverSession.h>
#include <ODEKIT/StatisticsContinuation.h>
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


/*! The output root is renamed while the run writes its statistics, and a copy of it made of hard
	links (as backup tools make one) takes the name: the copy shares the open file. Rows the stream
	took before (and had not passed on yet) and rows after go to neither file, the loss of the root
	is told, and the file is named as not written completely; closing the stream changes nothing. */
TEST(LogFileNames, StatisticsOfARootLostToACopyOfHardLinksGetNoMoreRows) {
	namespace fs = std::filesystem;
	for (const bool pending : { false, true }) {
		SCOPED_TRACE(pending ? "a row taken before, not yet written" : "rows after");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/log"));
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		ASSERT_TRUE(lock.acquire(dir.path("O"), holder, errmsg)) << errmsg;
		const std::string path = dir.path("O/log/progress.tsv");
		{
			KorvinaTest::MessageRecorder messages;
			bool restart = false;
			std::unique_ptr<std::ofstream> out = openStatisticsFile(ZEK::Path(dir.path("O/log")), "progress.tsv", restart);
			ASSERT_NE(out, nullptr);
			*out << "header\n" << "row 1\n" << std::flush;
			if (pending)
				*out << "row 2\n";
			fs::rename(dir.path("O"), dir.path("O.renamed"));
			ASSERT_EQ(std::system(("cp -al '" + dir.path("O.renamed") + "' '" + dir.path("O") + "'").c_str()), 0);
			*out << "row 3\n" << std::flush;
			EXPECT_TRUE(named(failedLogFiles(), path));
			EXPECT_NE(messages.find(ZEK::MessageType::Warning, "'" + dir.path("O") + "' was renamed or removed"), nullptr);
		}
		EXPECT_EQ(readFile(path), "header\nrow 1\n");
		EXPECT_EQ(readFile(dir.path("O.renamed/log/progress.tsv")), "header\nrow 1\n");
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
			session.nameCutLogFiles();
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


/*! A screen log renamed away, replaced or cut by a full disk while the run writes is named with
	its reason; the cut one ends with its last whole line when the handler closes it, and whatever
	another hand put at the name, or the renamed file, stays as it was. */
TEST(LogFileNames, CutScreenLogIsNamedWithItsReason) {
	enum class Cut { Renamed, Replaced, FullDisk };
	const struct {
		const char *	m_name;
		Cut				m_cut;
		const char *	m_reason;
	} cases[] = {
		{ "renamed away", Cut::Renamed, "it was removed or renamed while it was written." },
		{ "replaced", Cut::Replaced, "another file was put in its place while it was written." },
		{ "full disk", Cut::FullDisk, "File too large." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		for (const char * folder : { "log", "var", "results" })
			std::filesystem::create_directories(dir.path(folder));
		const std::string log = dir.path("log/screenlog.txt");
		const std::string moved = dir.path("moved.txt");
		LoggingRecorder handler;
		handler.m_consoleVerbosity = 0;
		ZEK::MessageHandler * previous = ZEK::MessageRouter::instance().active();
		ZEK::MessageRouter::instance().setActive(&handler);
		std::string before;
		{
			ODEKIT::SolverSession session("[test]", 1);
			std::string errmsg;
			ASSERT_TRUE(session.start({ ZEK::Path(dir.str()), ZEK::Path(dir.path("log")), ZEK::Path(dir.path("var")),
										ZEK::Path(dir.path("results")) }, handler, 0, false, errmsg)) << errmsg;
			ZEK::postMessage("first line\n", ZEK::MessageType::Progress, "[test]", 1);
			if (c.m_cut == Cut::Renamed) {
				std::filesystem::rename(log, moved);
				before = readFile(moved);
			}
			else if (c.m_cut == Cut::Replaced) {
				std::ofstream(moved) << "another file\n";
				std::filesystem::rename(moved, log);
				before = readFile(log);
			}
			{
				std::unique_ptr<KorvinaTest::FullDisk> disk;
				if (c.m_cut == Cut::FullDisk)
					disk.reset(new KorvinaTest::FullDisk(readFile(log).size() + 150));
				for (int i = 0; i < 5; ++i)
					ZEK::postMessage(std::string(60, 'm') + "\n", ZEK::MessageType::Progress, "[test]", 1);
			}
			handler.m_warnings.clear();
			session.nameCutLogFiles();
			handler.closeLogFile();
		}
		ZEK::MessageRouter::instance().setActive(previous);
		EXPECT_EQ(handler.m_warnings, std::vector<std::string>{
			"Couldn't write log file '" + log + "' completely: " + c.m_reason });
		switch (c.m_cut) {
			case Cut::Renamed :
				EXPECT_EQ(readFile(moved), before);
				EXPECT_FALSE(std::filesystem::exists(log));
				break;
			case Cut::Replaced :
				EXPECT_EQ(readFile(log), before);
				break;
			case Cut::FullDisk : {
				// the first line and the whole second one stay, the cut third goes
				const std::string text = readFile(log);
				ASSERT_FALSE(text.empty());
				EXPECT_EQ(text.back(), '\n');
				EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
				EXPECT_NE(text.find("first line\n"), std::string::npos);
				break;
			}
		}
	}
}


/*! A watched log file renamed away or replaced while it is written is named with that reason. */
TEST(LogFileNames, RenamedOrReplacedStatisticsFileIsNamedWithItsReason) {
	const struct {
		const char *	m_name;
		bool			m_replaced;
		const char *	m_reason;
	} cases[] = {
		{ "renamed away", false, "it was removed or renamed while it was written." },
		{ "replaced", true, "another file was put in its place while it was written." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		// (the watch names each path once in the process)
		const std::string path = dir.path(c.m_replaced ? "replaced.tsv" : "renamed.tsv");
		{
			std::unique_ptr<std::ofstream> out = openLogFile(ZEK::Path(path), std::ios_base::trunc);
			*out << "row 1\n" << std::flush;
			if (c.m_replaced) {
				std::ofstream(dir.path("other.tsv")) << "other\n";
				std::filesystem::rename(dir.path("other.tsv"), path);
			}
			else {
				std::filesystem::rename(path, dir.path("moved.tsv"));
			}
			*out << "row 2\n" << std::flush;
		}
		EXPECT_TRUE(named(failedLogFiles(), path));
		EXPECT_EQ(logFileCutMessage(path), "Couldn't write log file '" + path + "' completely: " + c.m_reason);
		if (c.m_replaced)
			EXPECT_EQ(readFile(path), "other\n");
		else
			EXPECT_EQ(readFile(dir.path("moved.tsv")), "row 1\n");
	}
	// a reason of another form follows the message whole
	EXPECT_EQ(logFileCutMessage("a.tsv", 0, "Couldn't open file 'b'."),
			  "Couldn't write log file 'a.tsv' completely. Couldn't open file 'b'.");
}


/*! A run that fails (a result file on a full disk) names every log file of its folder the disk
	cut, each once, with the system's reason: the statistics as well as the screen log. A cut file
	of another folder (another run of the process) is not its own. */
TEST(LogFileNames, FailedRunNamesEveryCutLogOfItsFolder) {
	KorvinaTest::ScratchDir dir;
	for (const char * folder : { "log", "var", "results", "other" })
		std::filesystem::create_directories(dir.path(folder));
	const std::string log = dir.path("log/screenlog.txt");
	const std::string stats = dir.path("log/integrator_cvode_stats.tsv");
	const std::string other = dir.path("other/integrator_cvode_stats.tsv");
	LoggingRecorder handler;
	handler.m_consoleVerbosity = 0;
	ZEK::MessageHandler * previous = ZEK::MessageRouter::instance().active();
	ZEK::MessageRouter::instance().setActive(&handler);
	std::vector<std::string> named;
	std::vector<std::string> namedAgain;
	{
		ODEKIT::SolverSession session("[test]", 1);
		std::string errmsg;
		ASSERT_TRUE(session.start({ ZEK::Path(dir.str()), ZEK::Path(dir.path("log")), ZEK::Path(dir.path("var")),
									ZEK::Path(dir.path("results")) }, handler, 0, false, errmsg)) << errmsg;
		ZEK::postMessage("first line\n", ZEK::MessageType::Progress, "[test]", 1);
		{
			std::unique_ptr<std::ofstream> own = ODEKIT::openLogFile(ZEK::Path(stats), std::ios_base::trunc);
			std::unique_ptr<std::ofstream> foreign = ODEKIT::openLogFile(ZEK::Path(other), std::ios_base::trunc);
			KorvinaTest::FullDisk disk(readFile(log).size() + 150);
			for (int i = 0; i < 5; ++i) {
				ZEK::postMessage(std::string(60, 'm') + "\n", ZEK::MessageType::Progress, "[test]", 1);
				*own << std::string(99, 'r') << '\n';
				*foreign << std::string(99, 'r') << '\n';
			}
			own->flush();
			foreign->flush();
		}
		handler.m_warnings.clear();
		session.nameCutLogFiles();
		named = handler.m_warnings;
		handler.m_warnings.clear();
		session.nameCutLogFiles();
		namedAgain = handler.m_warnings;
		handler.closeLogFile();
	}
	ZEK::MessageRouter::instance().setActive(previous);
	EXPECT_EQ(named, (std::vector<std::string>{ "Couldn't write log file '" + stats + "' completely: File too large.",
												"Couldn't write log file '" + log + "' completely: File too large." }));
	EXPECT_TRUE(namedAgain.empty());
	// the statistics keep their whole rows
	const std::string rows = readFile(stats);
	EXPECT_EQ(rows.size() % 100, 0u);
	EXPECT_GE(rows.size(), 100u);
}


/*! A statistics file continued on a still-full disk keeps the earlier run's whole rows: the rows
	of this run that fail go, the earlier ones never (also when the earlier file is shared with a
	backup through a hard link, and the continued file is a copy of its own). */
TEST(LogFileNames, ContinuedStatisticsOnAFullDiskKeepTheEarlierRows) {
	const struct { const char * name; const char * earlier; std::size_t room; bool linked; const char * kept; } cases[] = {
		{ "full on opening", "header\nrow 1\n", 0, false, "header\nrow 1\n" },
		{ "earlier row cut by the earlier run", "header\nrow 1\nro", 0, false, "header\nrow 1\n" },
		{ "one row fits", "header\nrow 1\n", 8, false, "header\nrow 1\nrow 10\n" },
		{ "shared with a backup", "header\nrow 1\n", 8, true, "header\nrow 1\nrow 10\n" },
	};
	for (const auto & c : cases) {
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.path("cont_stats.tsv");
		{
			std::ofstream out(path, std::ios::binary);
			out << c.earlier;
		}
		if (c.linked)
			std::filesystem::create_hard_link(path, dir.path("backup.tsv"));
		{
			KorvinaTest::FullDisk disk(std::strlen(c.earlier) + c.room);
			bool restart = true;
			std::unique_ptr<std::ofstream> out = openStatisticsFile(ZEK::Path(dir.str()), "cont_stats.tsv", restart);
			ASSERT_NE(out, nullptr) << c.name;
			EXPECT_TRUE(restart) << c.name;
			for (int i = 10; i < 14; ++i)
				*out << "row " << i << '\n' << std::flush;
		}
		EXPECT_TRUE(named(failedLogFiles(), path)) << c.name;
		EXPECT_EQ(readFile(path), c.kept) << c.name;
		if (c.linked) {
			EXPECT_EQ(readFile(dir.path("backup.tsv")), c.earlier) << c.name;
		}
	}
}


/*! A log file a run writes anew (the summary, the progress file) keeps the earlier file whole
	until its own lines are all written: on a full disk, at once or after some lines, the earlier
	bytes come back and the file is named as cut; written whole, the new lines replace them. A
	statistics file begun anew keeps this run's whole rows instead (a continuation of this run
	appends to them). No kept copy stays behind beside the file. */
TEST(LogFileNames, FileWrittenAnewKeepsTheEarlierFileUntilItIsComplete) {
	const std::string earlier = "WallClockTime=12.5\nFrameworkTimeWriteOutputs=0.25\n";
	const struct {
		const char *	m_name;
		bool			m_statistics;
		bool			m_inOneGo;	// written whole (the summary), not along the way
		std::size_t		m_room;		// bytes a file may take; 0 = no limit
		bool			m_cut;
		const char *	m_kept;		// null: the earlier file
	} cases[] = {
		{ "summary.txt", false, true, 1, true, nullptr },
		{ "summary.txt", false, true, 60, true, nullptr },
		{ "along.txt", false, false, 1, true, nullptr },
		{ "progress.tsv", false, false, 25, true, nullptr },
		{ "anew_stats.tsv", true, false, 25, true, "row 0 of the new run\n" },
		{ "whole.txt", false, false, 0, false, "" },
		{ "whole_summary.txt", false, true, 0, false, "" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.path(c.m_name);
		dir.write(c.m_name, earlier);
		std::string rows;
		KorvinaTest::MessageRecorder recorder;
		{
			std::unique_ptr<KorvinaTest::FullDisk> disk;
			if (c.m_room > 0)
				disk.reset(new KorvinaTest::FullDisk(c.m_room));
			bool restart = false;
			std::unique_ptr<std::ofstream> out = c.m_statistics
				? openStatisticsFile(ZEK::Path(dir.str()), c.m_name, restart)
				: c.m_inOneGo ? openWholeLogFile(ZEK::Path(path)) : openLogFile(ZEK::Path(path), std::ios_base::trunc);
			ASSERT_NE(out, nullptr);
			for (int i = 0; i < 6; ++i) {
				const std::string row = "row " + std::to_string(i) + " of the new run\n";
				*out << row << std::flush;
				rows += row;
			}
		}
		EXPECT_EQ(named(failedLogFiles(), path), c.m_cut);
		EXPECT_EQ(readFile(path), c.m_kept == nullptr ? earlier : c.m_cut ? std::string(c.m_kept) : rows);
		// the earlier file that came back is said to be back
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "the earlier file is back at its name whole"),
				  c.m_kept == nullptr && !c.m_inOneGo ? 1 : 0);
		EXPECT_EQ(dir.entries(), std::vector<std::string>{ c.m_name });
	}
}


/*! A log file a run could not write anew keeps the earlier file at its name (see above) only while
	the run has no rows of its own: once it has, the earlier run's statistics, summary or progress
	never stay beside its results under that name. Such a file is removed and named in a warning;
	the files the run wrote and a run without rows (its earlier files given back) keep theirs. */
TEST(LogFileNames, EarlierFileARunWithRowsCouldNotReplaceIsRemoved) {
	const std::string earlier = "WallClockTime=12.5\nFrameworkTimeWriteOutputs=0.25\n";
	enum Failure { NotCreated, WriteFailed, Written };
	const struct {
		const char *	m_name;
		bool			m_statistics;
		bool			m_inOneGo;
		Failure			m_failure;
	} cases[] = {
		{ "integrator_cvode_stats.tsv", true, false, NotCreated },
		{ "LES_direct_stats.tsv", true, false, NotCreated },
		{ "progress.tsv", false, false, NotCreated },
		{ "progress.tsv", false, false, WriteFailed },
		{ "summary.txt", false, true, NotCreated },
		{ "summary.txt", false, true, WriteFailed },
		{ "integrator_cvode_stats.tsv", true, false, Written },
		{ "summary.txt", false, true, Written },
	};
	for (const auto & c : cases) {
		for (const bool rows : { true, false }) {
			SCOPED_TRACE(std::string(c.m_name) + (c.m_failure == NotCreated ? " not created" : c.m_failure == WriteFailed
				? " cut" : " written") + (rows ? ", a run with rows" : ", a run without rows"));
			KorvinaTest::ScratchDir dir;
			const std::string folder = dir.str() + "/";
			const std::string path = dir.path(c.m_name);
			dir.write(c.m_name, earlier);
			KorvinaTest::MessageRecorder recorder;
			{
				std::unique_ptr<std::ofstream> out;
				{
					std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
					if (c.m_failure == NotCreated) {
						readOnly.reset(new KorvinaTest::ReadOnlyFolder(dir.str()));
						if (!readOnly->holds())
							GTEST_SKIP() << "the folder stays writable for this user";
					}
					bool restart = false;
					out = c.m_statistics ? openStatisticsFile(ZEK::Path(dir.str()), c.m_name, restart)
						: c.m_inOneGo ? openWholeLogFile(ZEK::Path(path)) : openLogFile(ZEK::Path(path), std::ios_base::trunc);
				}
				ASSERT_NE(out, nullptr);
				std::unique_ptr<KorvinaTest::FullDisk> disk;
				if (c.m_failure == WriteFailed)
					disk.reset(new KorvinaTest::FullDisk(20));
				*out << "row 0 of the new run, longer than the room left\n" << std::flush;
				if (c.m_inOneGo || c.m_failure == WriteFailed)
					out.reset();
				disk.reset();
				if (rows)
					setAsideEarlierLogFiles(folder);
				else
					keepEarlierLogFiles(folder);
			}
			const bool gone = rows && c.m_failure != Written;
			const std::string expected = c.m_failure == Written && (rows || c.m_inOneGo)
				? "row 0 of the new run, longer than the room left\n" : earlier;
			EXPECT_EQ(std::filesystem::exists(path), !gone);
			if (!gone) {
				EXPECT_EQ(readFile(path), expected);
			}
			EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "of an earlier run is removed"), gone ? 1 : 0);
			for (const std::string & entry : dir.entries())
				EXPECT_EQ(entry, c.m_name) << "nothing kept beside it";
		}
	}
}


/*! A run killed while it writes a log file anew (kill -9: no destructor runs) never costs the
	earlier file: a file written in one go (the summary) keeps the earlier file at its name until
	it is complete; one written along the way keeps it beside, and the clean-up of the next run
	puts it back when the killed run wrote no whole line, and else removes it. Nothing else stays. */
TEST(LogFileNames, RunKilledWhileWritingAFileAnewLeavesAWholeFile) {
	const std::string earlier = "WallClockTime=12.5\nFrameworkTimeWriteOutputs=0.25\n";
	const struct {
		const char *	m_name;
		bool			m_inOneGo;
		const char *	m_written;	// before the kill
		bool			m_newKept;	// the killed run's lines stay, else the earlier file
	} cases[] = {
		{ "summary.txt", true, "WallClockTime=3\nFrameworkTimeWriteOutputs=0.5\n", false },
		{ "summary.txt", true, "", false },
		{ "progress.tsv", false, "", false },
		{ "progress.tsv", false, "Time [d]\tWall clock ti", false },
		{ "progress.tsv", false, "Time [d]\tWall clock time [s]\n1\t0.5\n", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.m_name) + " after '" + c.m_written + "'");
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.path(c.m_name);
		dir.write(c.m_name, earlier);
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			std::unique_ptr<std::ofstream> out = c.m_inOneGo ? openWholeLogFile(ZEK::Path(path))
															 : openLogFile(ZEK::Path(path), std::ios_base::trunc);
			*out << c.m_written << std::flush;
			::_exit(out->good() ? 0 : 1);
		}
		int status = 0;
		ASSERT_EQ(child, ::waitpid(child, &status, 0));
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		if (c.m_inOneGo) {
			EXPECT_EQ(readFile(path), earlier) << "while the killed run was writing";
		}
		ZEK::SafeFileReplacement::OwnFileNames logs;
		logs.m_names = { c.m_name };
		logs.m_earlierFilesKept = true;
		ZEK::SafeFileReplacement::removeStaleTemporaries(ZEK::Path(dir.str()), logs);
		EXPECT_EQ(readFile(path), c.m_newKept ? std::string(c.m_written) : earlier);
		EXPECT_EQ(dir.entries(), std::vector<std::string>{ c.m_name });
	}
}


/*! A folder at the summary's name stays as it is; the summary is named as not written for that
	reason only. */
TEST(LogFileNames, FolderAtTheSummarysNameIsNamedWithItsReason) {
	KorvinaTest::ScratchDir dir;
	const std::string path = dir.path("summary.txt");
	dir.write("summary.txt/notes.txt", "mine\n");
	{
		std::unique_ptr<std::ofstream> out = openWholeLogFile(ZEK::Path(path));
		*out << "WallClockTime=3\n";
	}
	EXPECT_TRUE(named(failedLogFiles(), path));
	const std::string message = logFileCutMessage(path);
	EXPECT_NE(message.find("it is not a regular file"), std::string::npos) << message;
	EXPECT_EQ(message.find("removed or renamed"), std::string::npos) << message;
	EXPECT_EQ(message.find("completely"), std::string::npos) << message;
	EXPECT_EQ(readFile(dir.path("summary.txt/notes.txt")), "mine\n");
	EXPECT_EQ(dir.entries(), std::vector<std::string>{ "summary.txt" });
}


/*! Log files that could not be created at all (a folder stands at their names) are named with the
	reason they were refused with, never as written incompletely: the screen log as one whose
	messages went to the screen only, a watched file with its refusal. The run still counts them. */
TEST(LogFileNames, LogFilesThatCouldNotBeCreatedAreNotCalledCut) {
	KorvinaTest::ScratchDir dir;
	for (const char * folder : { "log/screenlog.txt", "log/progress.tsv", "var", "results" })
		std::filesystem::create_directories(dir.path(folder));
	LoggingRecorder handler;
	handler.m_consoleVerbosity = 0;
	ZEK::MessageHandler * previous = ZEK::MessageRouter::instance().active();
	ZEK::MessageRouter::instance().setActive(&handler);
	std::vector<std::string> named;
	{
		ODEKIT::SolverSession session("[test]", 1);
		std::string errmsg;
		ASSERT_TRUE(session.start({ ZEK::Path(dir.str()), ZEK::Path(dir.path("log")), ZEK::Path(dir.path("var")),
									ZEK::Path(dir.path("results")) }, handler, 0, false, errmsg)) << errmsg;
		handler.m_warnings.clear();
		std::unique_ptr<std::ofstream> progress = openLogFile(ZEK::Path(dir.path("log/progress.tsv")), std::ios_base::trunc);
		session.nameCutLogFiles();
		named = handler.m_warnings;
	}
	ZEK::MessageRouter::instance().setActive(previous);
	// the progress file's refusal is told once, when it is opened; the closing lines name the screen log
	ASSERT_EQ(named.size(), 2u) << ::testing::PrintToString(named);
	for (const std::string & message : named)
		EXPECT_EQ(message.find("completely"), std::string::npos) << message;
	EXPECT_NE(named[0].find("'" + dir.path("log/progress.tsv") + "': it is not a regular file"), std::string::npos)
		<< named[0];
	EXPECT_EQ(named[1], "The log file could not be created: the run's messages went to the screen only.");
}


/*! A statistics file continued from a check point keeps the earlier rows up to its time (a row
	written as that time rounded to its digits is of that time; the header stays; a line a killed
	run cut is left out) and drops every row from the first one after it on. Closed, it holds the
	kept rows and the run's own; given back for a run that failed before its first output, it is
	the earlier file byte for byte, also when the run reopened it since (its integrator was
	reinitialised). */
TEST(LogFileNames, StatisticsContinuedFromACheckPoint) {
	const struct {
		const char *	m_name;
		const char *	m_earlier;
		double			m_checkPoint;
		const char *	m_kept;
	} cases[] = {
		{ "rows after the check point", "h\n  50.0000\ta\n 100.0000\tb\n 100.0001\tc\n 200.0000\td\n", 100.00004,
		  "h\n  50.0000\ta\n 100.0000\tb\n" },
		{ "scientific times", "h\n5.0e+01\ta\n1.0e+02\tb\n1.5e+02\tc\n", 100, "h\n5.0e+01\ta\n1.0e+02\tb\n" },
		{ "a failed continuation's rows going back", "h\n50\ta\n150\tb\n60\tc\n", 100, "h\n50\ta\n" },
		{ "a line a killed run cut", "h\n50\ta\n60\tb\n70", 100, "h\n50\ta\n60\tb\n" },
		{ "every row after it, no header", "150\ta\n160\tb\n", 100, "" },
	};
	enum class End { Closed, GivenBack, ReopenedThenGivenBack };
	for (const auto & c : cases)
		for (End end : { End::Closed, End::GivenBack, End::ReopenedThenGivenBack }) {
			SCOPED_TRACE(std::string(c.m_name) + (end == End::Closed ? ", closed" : end == End::GivenBack
				? ", given back" : ", reopened, then given back"));
			KorvinaTest::MessageRecorder recorder;
			KorvinaTest::ScratchDir dir;
			const std::string path = dir.path("cont_stats.tsv");
			dir.write("cont_stats.tsv", c.m_earlier);
			bool restart = true;
			std::unique_ptr<std::ofstream> out;
			{
				const StatisticsContinuation continuation(c.m_checkPoint);
				out = openStatisticsFile(ZEK::Path(dir.str()), "cont_stats.tsv", restart);
			}
			ASSERT_NE(out, nullptr);
			EXPECT_EQ(restart, *c.m_kept != '\0') << "the header is written again when none is left";
			*out << "own 1\n" << std::flush;
			if (end == End::ReopenedThenGivenBack) {
				bool again = true;
				std::unique_ptr<std::ofstream> reopened = openStatisticsFile(ZEK::Path(dir.str()), "cont_stats.tsv", again);
				out.swap(reopened);
				*out << "own 2\n" << std::flush;
			}
			if (end != End::Closed)
				keepEarlierLogFiles(dir.str() + "/");
			out.reset();
			EXPECT_EQ(readFile(path), end == End::Closed ? std::string(c.m_kept) + "own 1\n" : std::string(c.m_earlier));
			EXPECT_FALSE(named(failedLogFiles(), path));
			for (const auto & e : std::filesystem::directory_iterator(dir.str()))
				EXPECT_EQ(e.path().filename().string(), "cont_stats.tsv") << "nothing is left beside it";
		}
}


/*! A statistics file continued from a check point on a disk too full for the copy that keeps the
	earlier file aside: one of one name is cut back to the check point in place (cutting takes no
	room) before its first line and continued, so that it never keeps rows after the check point (a
	continuation failing before its first output leaves it whole; one that wrote lines cannot give
	back the rows after the check point); one
	shared with a backup through a hard link cannot be cut without cutting the backup: it stays as
	it was, and the warning and the closing message say that it holds rows of an earlier run after
	the check point. The backup keeps its bytes, nothing is left beside the files. */
TEST(LogFileNames, StatisticsContinuedFromACheckPointOnAFullDisk) {
	const std::string kept = "h\n  50.0000\ta\n 100.0000\tb\n";
	const std::string earlier = kept + " 150.0000\tstale\n 200.0000\tstale\n 250.0";
	const struct {
		const char *	m_name;
		const char *	m_file;		// (the watch names each path once in the process)
		bool			m_linked;
		bool			m_givenBack;	// the continuation fails before its first output
		int				m_rows;			// written before
	} cases[] = {
		{ "one name", "full_stats.tsv", false, false, 3 },
		{ "one name, given back after lines", "back_stats.tsv", false, true, 3 },
		{ "one name, given back before a line", "none_stats.tsv", false, true, 0 },
		{ "one name, closed without a line", "closed_stats.tsv", false, false, 0 },
		{ "shared with a backup", "shared_stats.tsv", true, false, 3 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::MessageRecorder recorder;
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.write(c.m_file, earlier);
		if (c.m_linked)
			std::filesystem::create_hard_link(path, dir.path("backup.tsv"));
		{
			// (no file may grow to the kept rows' size: their copy does not fit)
			KorvinaTest::FullDisk disk(kept.size() - 1);
			bool restart = true;
			std::unique_ptr<std::ofstream> out;
			{
				const StatisticsContinuation continuation(100);
				out = openStatisticsFile(ZEK::Path(dir.str()), c.m_file, restart);
			}
			ASSERT_NE(out, nullptr);
			for (int i = 1; i <= c.m_rows; ++i)
				*out << "own " << i << '\n' << std::flush;
			if (c.m_givenBack)
				keepEarlierLogFiles(dir.str() + "/");
		}
		const std::string message = logFileCutMessage(path);
		if (!c.m_linked) {
			EXPECT_EQ(readFile(path), c.m_givenBack && c.m_rows == 0 ? earlier : kept);
			EXPECT_EQ(message.find("after the check point"), std::string::npos) << message;
			EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "after the check point"), 0);
		}
		else {
			EXPECT_TRUE(named(failedLogFiles(), path));
			EXPECT_EQ(readFile(path), earlier);
			EXPECT_NE(message.find("rows of an earlier run after the check point"), std::string::npos) << message;
			EXPECT_NE(recorder.find(ZEK::MessageType::Warning, "'" + path + "'"), nullptr);
			EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "rows of an earlier run after the check point"), 1);
			EXPECT_EQ(readFile(dir.path("backup.tsv")), earlier);
		}
		std::vector<std::string> entries = dir.entries();
		std::sort(entries.begin(), entries.end());
		const std::vector<std::string> expected = c.m_linked ? std::vector<std::string>{ "backup.tsv", c.m_file }
															 : std::vector<std::string>{ c.m_file };
		EXPECT_EQ(entries, expected);
	}
}


/*! A folder at the name of a log file the run writes along the way (a statistics file begun anew or
	continued, the progress file) stays as it is; the warning, given once, and the closing message
	name the true reason only: it is not a regular file (it was never removed or renamed). */
TEST(LogFileNames, FolderAtALogFilesNameIsNamedForThatReasonOnly) {
	const struct {
		const char *	m_name;
		bool			m_statistics;
		bool			m_restart;
		double			m_checkPoint;	// not a number: no continuation from a check point
	} cases[] = {
		{ "fresh_stats.tsv", true, false, std::nan("") },
		{ "continued_stats.tsv", true, true, std::nan("") },
		{ "checkpoint_stats.tsv", true, true, 100 },
		{ "progress.tsv", false, false, std::nan("") },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::MessageRecorder recorder;
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.path(c.m_name);
		dir.write(std::string(c.m_name) + "/notes.txt", "mine\n");
		{
			bool restart = c.m_restart;
			std::unique_ptr<std::ofstream> out;
			{
				const StatisticsContinuation continuation(c.m_checkPoint);
				out = c.m_statistics ? openStatisticsFile(ZEK::Path(dir.str()), c.m_name, restart)
									 : openLogFile(ZEK::Path(path), std::ios_base::trunc);
			}
			ASSERT_NE(out, nullptr);
			*out << "header\n" << std::flush;
			*out << "row 1\n" << std::flush;
		}
		EXPECT_TRUE(named(failedLogFiles(), path));
		const std::string message = logFileCutMessage(path);
		EXPECT_NE(message.find("it is not a regular file"), std::string::npos) << message;
		EXPECT_EQ(message.find("removed or renamed"), std::string::npos) << message;
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "'" + path + "'"), 1);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "removed or renamed"), 0);
		EXPECT_EQ(readFile(path + "/notes.txt"), "mine\n");
		EXPECT_EQ(dir.entries(), std::vector<std::string>{ c.m_name });
	}
}


namespace {

/*! Rows "<time>\tx" of the given times, written like the statistics rows. */
std::string timedRows(int first, int last) {
	std::string rows;
	char line[64];
	for (int t = first; t <= last; ++t) {
		std::snprintf(line, sizeof(line), "%10.4f\tx\n", static_cast<double>(t));
		rows += line;
	}
	return rows;
}

/*! The problems of a statistics file: a line without its line feed, a time not after the one before. */
std::string rowProblems(const std::string & content) {
	if (!content.empty() && content.back() != '\n')
		return "a cut last line";
	std::istringstream in(content);
	std::string line;
	double previous = -1;
	bool header = true;
	while (std::getline(in, line)) {
		if (header) {
			header = false;
			continue;
		}
		char * stop = nullptr;
		const double t = std::strtod(line.c_str(), &stop);
		if (stop == line.c_str() || line.find("\tx") == std::string::npos)
			return "a broken row '" + line + "'";
		if (t <= previous)
			return "time " + line + " after " + std::to_string(previous);
		previous = t;
	}
	return std::string();
}

} // namespace


/*! A statistics file continued from a check point whose write fails midway on a full disk (its
	buffered rows reach the file in part) keeps whole rows only, each once, times rising: the bytes
	of the failed write are never written again after those that went through, neither when the
	stream closes with room again nor when the run opens the file again meanwhile (an automatic
	re-initialisation) and goes on. */
TEST(LogFileNames, FailedWriteOfAContinuedFileLeavesEachRowOnce) {
	enum class Old { Last, AfterRows, AtReopen };
	const struct {
		const char *	m_name;
		bool			m_reopened;		// opened again after the failure
		bool			m_fullAtReopen;	// the disk still full then, the rows still buffered
		Old				m_old;			// when the failed stream goes
	} cases[] = {
		{ "closed with room again", false, false, Old::Last },
		{ "reopened, failed stream closed last", true, false, Old::Last },
		{ "reopened, failed stream closed after rows", true, false, Old::AfterRows },
		{ "reopened, failed stream replaced", true, false, Old::AtReopen },
		{ "reopened on the full disk, failed stream replaced", true, true, Old::AtReopen },
		{ "reopened on the full disk, failed stream closed last", true, true, Old::Last },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string earlier = "h\n" + timedRows(1, 100);
		const std::string path = dir.write("again_stats.tsv", earlier + timedRows(101, 130));
		std::unique_ptr<std::ofstream> failed;
		std::unique_ptr<std::ofstream> reopened;
		bool restart = true;
		{
			const StatisticsContinuation continuation(100);
			failed = openStatisticsFile(ZEK::Path(dir.str()), "again_stats.tsv", restart);
		}
		ASSERT_NE(failed, nullptr);
		{
			// room for a block of buffered rows and a part of the next one, which begins and ends
			// within a row
			KorvinaTest::FullDisk disk(earlier.size() + 9200 + 15);
			// (the rows go a character at a time, as the fields of the statistics rows do)
			for (const char ch : timedRows(101, 1100))
				failed->put(ch);
			if (!c.m_fullAtReopen)
				*failed << std::flush;
			if (c.m_reopened && c.m_fullAtReopen) {
				bool again = true;
				reopened = openStatisticsFile(ZEK::Path(dir.str()), "again_stats.tsv", again);
				if (c.m_old == Old::AtReopen)
					failed.reset();
			}
		}
		if (c.m_reopened && !c.m_fullAtReopen) {
			bool again = true;
			reopened = openStatisticsFile(ZEK::Path(dir.str()), "again_stats.tsv", again);
			EXPECT_TRUE(again);
			if (c.m_old == Old::AtReopen)
				failed.reset();
		}
		if (c.m_reopened) {
			ASSERT_NE(reopened, nullptr);
		}
		if (reopened)
			*reopened << timedRows(1101, 1120) << std::flush;
		if (c.m_old == Old::AfterRows)
			failed.reset();
		if (reopened)
			*reopened << timedRows(1121, 1140) << std::flush;
		failed.reset();
		reopened.reset();
		const std::string content = readFile(path);
		EXPECT_EQ(rowProblems(content), "") << content;
		EXPECT_EQ(content.compare(0, earlier.size(), earlier), 0);
		// the rows of the stream opened again follow, all of them
		const std::string own = timedRows(1101, 1140);
		if (c.m_reopened) {
			ASSERT_GE(content.size(), earlier.size() + own.size());
			EXPECT_EQ(content.substr(content.size() - own.size()), own);
		}
	}
}


/*! A continuation killed right after it opened a statistics file leaves the rows up to the check
	point at the name and the whole earlier file kept beside it. While the file at the name holds
	nothing beyond those rows, the next continuation puts the kept file back before it reads it:
	failing before its first output, it gives back the whole earlier file. Rows the killed run
	wrote after the check point are its own: then the kept file goes, and the file stays as it is. */
TEST(LogFileNames, KeptFileOfAContinuationKilledAtOpeningComesBack) {
	const std::string kept = "h\n  50.0000\ta\n 100.0000\tb\n";
	const std::string earlier = kept + " 150.0000\tc\n 200.0000\td\n";
	const struct {
		const char *	m_name;
		const char *	m_written;		// by the killed continuation
		bool			m_putBack;
	} cases[] = {
		{ "killed before its first row", "", true },
		{ "killed within its first row", " 110.0", true },
		{ "killed after its first row", " 110.0000\town\n", false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.write("killed_stats.tsv", earlier);
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			bool restart = true;
			std::unique_ptr<std::ofstream> out;
			{
				const StatisticsContinuation continuation(100);
				out = openStatisticsFile(ZEK::Path(dir.str()), "killed_stats.tsv", restart);
			}
			*out << c.m_written << std::flush;
			::_exit(out->good() ? 0 : 1);
		}
		int status = 0;
		ASSERT_EQ(child, ::waitpid(child, &status, 0));
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		ASSERT_EQ(readFile(path), kept + c.m_written);
		ASSERT_EQ(dir.entries().size(), 2u) << "the earlier file is kept beside it";
		{
			bool restart = true;
			std::unique_ptr<std::ofstream> out;
			{
				const StatisticsContinuation continuation(100);
				out = openStatisticsFile(ZEK::Path(dir.str()), "killed_stats.tsv", restart);
			}
			ASSERT_NE(out, nullptr);
			keepEarlierLogFiles(dir.str() + "/");
		}
		EXPECT_EQ(readFile(path), c.m_putBack ? earlier : kept + c.m_written);
		EXPECT_EQ(dir.entries(), std::vector<std::string>{ "killed_stats.tsv" });
	}
}


/*! A continuation with another integrator than the earlier run leaves the earlier integrator's
	statistics file with no row after the check point: it is kept at the check point like the files
	the run writes (given back whole by a continuation failing before its first output), also one
	whose rows all came after it (its header stays). A name that is no statistics file's stays as
	it is. */
TEST(LogFileNames, StatisticsFilesAContinuationDoesNotWriteKeepNoRowsAfterTheCheckPoint) {
	const std::string kept = "h\n  50.0000\ta\n 100.0000\tb\n";
	const std::string earlier = kept + " 150.0000\tc\n 200.0000\td\n 250.0";
	const std::string late = "h\n 150.0000\tc\n";
	for (const bool givenBack : { false, true }) {
		SCOPED_TRACE(givenBack ? "failing before its first output" : "running on");
		KorvinaTest::ScratchDir dir;
		const std::string other = dir.write("integrator_cvode_stats.tsv", earlier);
		const std::string own = dir.write("integrator_ImplicitEuler_stats.tsv", earlier);
		const std::string lateRows = dir.write("LES_direct_stats.tsv", late);
		const std::string notes = dir.write("notes_stats.tsv", earlier);
		{
			std::unique_ptr<std::ofstream> out;
			std::vector<std::unique_ptr<std::ofstream>> others;
			{
				const StatisticsContinuation continuation(100);
				bool restart = true;
				out = openStatisticsFile(ZEK::Path(dir.str()), "integrator_ImplicitEuler_stats.tsv", restart);
				others = continueOtherStatisticsFiles(ZEK::Path(dir.str()));
			}
			ASSERT_NE(out, nullptr);
			EXPECT_EQ(others.size(), 2u);
			if (givenBack)
				keepEarlierLogFiles(dir.str() + "/");
			else
				*out << " 110.0000\town\n" << std::flush;
		}
		EXPECT_EQ(readFile(other), givenBack ? earlier : kept);
		EXPECT_EQ(readFile(own), givenBack ? earlier : kept + " 110.0000\town\n");
		EXPECT_EQ(readFile(lateRows), givenBack ? late : std::string("h\n"));
		EXPECT_EQ(readFile(notes), earlier);
		EXPECT_EQ(dir.entries().size(), 4u);
	}
}


/*! A run that writes no output of its own (plain or continued) gives every log file it set up
	back byte for byte, also one that held no whole line (a 0-byte progress file or a statistics file a killed run cut
	within its first line): it never keeps the header this run wrote there. A file that was not
	there goes again. Nothing is left beside them. */
TEST(LogFileNames, RunWithoutOutputGivesEveryLogFileBackAsItWas) {
	const char * const missing = nullptr;
	enum Opening { Progress, ContinuedStatistics, PlainStatistics };
	const struct {
		const char *	m_name;
		Opening			m_opening;
		const char *	m_earlier;		// null: no file
	} cases[] = {
		{ "progress.tsv", Progress, "" },
		{ "progress.tsv", Progress, "Time [d]\tWall clo" },
		{ "progress.tsv", Progress, "Time [d]\tWall clock time [s]\n1\t0.5\n" },
		{ "progress.tsv", Progress, missing },
		{ "integrator_cvode_stats.tsv", ContinuedStatistics, "" },
		{ "integrator_cvode_stats.tsv", ContinuedStatistics, "Time [s]\tSte" },
		{ "integrator_cvode_stats.tsv", ContinuedStatistics, missing },
		{ "integrator_cvode_stats.tsv", PlainStatistics, "Time [s]\tSteps\n 100.0000\t3\n" },
		{ "LES_direct_stats.tsv", PlainStatistics, "Time [s]\tSte" },
		{ "LES_direct_stats.tsv", PlainStatistics, missing },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.m_name) + " of '" + (c.m_earlier == nullptr ? "(none)" : c.m_earlier) + "'");
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.path(c.m_name);
		if (c.m_earlier != nullptr)
			dir.write(c.m_name, c.m_earlier);
		{
			std::unique_ptr<std::ofstream> out;
			if (c.m_opening != Progress) {
				const bool continued = c.m_opening == ContinuedStatistics;
				const StatisticsContinuation continuation(continued ? 100 : NAN);
				bool restart = continued;
				out = openStatisticsFile(ZEK::Path(dir.str()), c.m_name, restart);
				EXPECT_FALSE(restart) << "no whole line to go on after: the header is written";
			}
			else {
				out = openLogFile(ZEK::Path(path), std::ios_base::trunc);
			}
			ASSERT_NE(out, nullptr);
			*out << "Time [d]\tWall clock time [s]\n" << std::flush;
			keepEarlierLogFiles(dir.str() + "/");
			*out << "1\t0.25\n" << std::flush;
		}
		if (c.m_earlier == nullptr) {
			EXPECT_TRUE(dir.entries().empty()) << ::testing::PrintToString(dir.entries());
		}
		else {
			EXPECT_EQ(readFile(path), c.m_earlier);
			EXPECT_EQ(dir.entries(), std::vector<std::string>{ c.m_name });
		}
		EXPECT_FALSE(named(failedLogFiles(), path));
	}
}


/*! A log file of the run written anew whose earlier file held no whole line and whose own writes
	fail on a full disk keeps this run's whole rows, not the earlier bytes. */
TEST(LogFileNames, FileWrittenAnewOverAFileWithoutALineKeepsItsOwnRowsOnAFullDisk) {
	KorvinaTest::ScratchDir dir;
	const std::string path = dir.write("progress.tsv", "Time [d]\tWall clo");
	{
		KorvinaTest::FullDisk disk(50);
		std::unique_ptr<std::ofstream> out = openLogFile(ZEK::Path(path), std::ios_base::trunc);
		for (int i = 0; i < 6; ++i)
			*out << "row " << i << " of the new run\n" << std::flush;
	}
	EXPECT_TRUE(named(failedLogFiles(), path));
	EXPECT_EQ(readFile(path), "row 0 of the new run\nrow 1 of the new run\n");
	EXPECT_EQ(dir.entries(), std::vector<std::string>{ "progress.tsv" });
}


/*! The reason a log file could not be written (a statistics file shared with a backup that cannot
	be continued, a folder at a log file's name) is told once, when the file is opened: the
	closing lines of the run (the framework's check and the session's) do not tell it again, yet
	the run does not count as complete. */
TEST(LogFileNames, ReasonALogFileWasNotWrittenIsToldOnce) {
	const std::string earlier = "h\n  50.0000\ta\n 100.0000\tb\n 150.0000\tstale\n";
	const struct {
		const char *	m_case;
		const char *	m_name;
		const char *	m_told;
	} cases[] = {
		{ "shared with a backup", "integrator_cvode_stats.tsv", "rows of an earlier run after the check point" },
		{ "folder at the name", "progress.tsv", "it is not a regular file" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_case);
		KorvinaTest::ScratchDir dir;
		for (const char * folder : { "log", "var", "results" })
			std::filesystem::create_directories(dir.path(folder));
		const std::string path = dir.path(std::string("log/") + c.m_name);
		if (std::string(c.m_name) == "progress.tsv") {
			dir.write("log/progress.tsv/notes.txt", "mine\n");
		}
		else {
			dir.write(std::string("log/") + c.m_name, earlier);
			std::filesystem::create_hard_link(path, dir.path("backup.tsv"));
		}
		LoggingRecorder handler;
		handler.m_consoleVerbosity = 0;
		ZEK::MessageHandler * previous = ZEK::MessageRouter::instance().active();
		ZEK::MessageRouter::instance().setActive(&handler);
		bool complete = true;
		{
			ODEKIT::SolverSession session("[test]", 1);
			std::string errmsg;
			ASSERT_TRUE(session.start({ ZEK::Path(dir.str()), ZEK::Path(dir.path("log")), ZEK::Path(dir.path("var")),
										ZEK::Path(dir.path("results")) }, handler, 0, true, errmsg)) << errmsg;
			std::unique_ptr<std::ofstream> out;
			{
				KorvinaTest::FullDisk disk(20);
				const StatisticsContinuation continuation(100);
				bool restart = true;
				out = std::string(c.m_name) == "progress.tsv"
					? openLogFile(ZEK::Path(path), std::ios_base::trunc)
					: openStatisticsFile(ZEK::Path(dir.path("log")), c.m_name, restart);
			}
			ASSERT_NE(out, nullptr);
			*out << "row\n" << std::flush;
			SolverControlFramework framework(nullptr);
			framework.m_logDir = ZEK::Path(dir.path("log"));
			complete = framework.checkLogFiles();
			session.nameCutLogFiles();
			handler.closeLogFile();
		}
		ZEK::MessageRouter::instance().setActive(previous);
		EXPECT_FALSE(complete);
		const auto told = std::count_if(handler.m_warnings.begin(), handler.m_warnings.end(),
			[&](const std::string & w) { return w.find("'" + path + "'") != std::string::npos; });
		EXPECT_EQ(told, 1) << ::testing::PrintToString(handler.m_warnings);
		EXPECT_NE(logFileCutMessage(path).find(c.m_told), std::string::npos) << logFileCutMessage(path);
	}
}


namespace {

/*! Starts a solver session in dir (its log, var and results folders) and ends it, as the start
	of a run does, with the messages going to a recorder of their own. */
void startSessionIn(const KorvinaTest::ScratchDir & dir) {
	LoggingRecorder handler;
	handler.m_consoleVerbosity = 0;
	ZEK::MessageHandler * previous = ZEK::MessageRouter::instance().active();
	ZEK::MessageRouter::instance().setActive(&handler);
	{
		ODEKIT::SolverSession session("[test]", 1);
		std::string errmsg;
		EXPECT_TRUE(session.start({ ZEK::Path(dir.str()), ZEK::Path(dir.path("log")), ZEK::Path(dir.path("var")),
									ZEK::Path(dir.path("results")) }, handler, 0, false, errmsg)) << errmsg;
		handler.closeLogFile();
	}
	ZEK::MessageRouter::instance().setActive(previous);
}

} // namespace


/*! The start of a run (plain or continued, whatever integrator it uses) takes up what killed runs
	of processes that are gone left in the output folders: the earlier statistics file a
	continuation killed before its first row kept aside comes back at its name, one killed after
	its rows is removed; the temporary files of the restart file, its backup, the summary and the
	statistics go. Those of this (running) process and the user's files of names like them stay. */
TEST(LogFileNames, StartOfARunTakesUpWhatKilledRunsLeft) {
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	const std::string own = std::to_string(::getpid());
	const std::string kept = "h\n  50.0000\ta\n 100.0000\tb\n";
	const std::string earlier = kept + " 150.0000\tc\n";
	const struct {
		const char *	m_case;
		std::string		m_name;		// in the output root
		std::string		m_content;
		bool			m_stays;
	} leftovers[] = {
		{ "earlier file of a continuation killed before its first row", "log/.LES_direct_stats.tsv.kept" + dead + "-0",
		  earlier, false },
		{ "earlier file of a continuation killed after its rows", "log/.integrator_cvode_stats.tsv.kept" + dead + "-3",
		  earlier, false },
		{ "statistics temporary", "log/integrator_ADI_stats.tsv.tmp" + dead, "h\n", false },
		{ "summary temporary", "log/summary.txt.tmp" + dead, "WallClockTime=1\n", false },
		{ "restart temporary", "var/restart.bin.tmp" + dead, "block", false },
		// (the earlier check point a fresh run killed on the way set aside: its only copy)
		{ "restart file set aside by a killed run", "var/restart.bin.tmp" + dead + ".tmp" + dead, "block", true },
		{ "restart backup temporary", "var/restart.bin.bak.tmp" + dead, "block", false },
		{ "this process's statistics temporary", "log/integrator_RK45_stats.tsv.tmp" + own, "h\n", true },
		{ "the user's file", "log/.notes_stats.tsv.kept" + dead + "-0", "mine\n", true },
		{ "the user's backup", "var/restart.bin.bak.tmp", "mine\n", true },
	};
	KorvinaTest::ScratchDir dir;
	for (const char * folder : { "log", "var", "results" })
		std::filesystem::create_directories(dir.path(folder));
	dir.write("log/LES_direct_stats.tsv", kept);
	dir.write("log/integrator_cvode_stats.tsv", kept + " 110.0000\town\n");
	for (const auto & l : leftovers)
		dir.write(l.m_name, l.m_content);
	startSessionIn(dir);
	for (const auto & l : leftovers) {
		SCOPED_TRACE(l.m_case);
		EXPECT_EQ(std::filesystem::exists(dir.path(l.m_name)), l.m_stays);
	}
	EXPECT_EQ(readFile(dir.path("log/LES_direct_stats.tsv")), earlier);
	EXPECT_EQ(readFile(dir.path("log/integrator_cvode_stats.tsv")), kept + " 110.0000\town\n");
}


/*! A run killed (kill -9: no destructor runs) after it opened a log file anew, a plain run or a
	continuation that found no whole line, keeps the earlier file beside it; the start of the next
	run puts it back byte for byte while the file at the name holds nothing of the killed run's own
	but its header (also where the earlier file held no whole line or was empty), and else leaves
	the killed run's rows. Nothing is left beside the file. */
TEST(LogFileNames, RunKilledBeforeItsFirstRowLeavesTheEarlierFile) {
	enum Opening { Progress, PlainStatistics, ContinuedStatistics };
	const std::string header = "                 Time [s]\t     Steps\n";
	const std::string row = "          3798.9095278364\t       144\n";
	const std::string earlierRows = header + "          100.0000000000\t         3\n";
	const struct {
		const char *	m_case;
		const char *	m_name;
		Opening			m_opening;
		std::string		m_earlier;
		std::string		m_written;	// before the kill
		bool			m_earlierBack;
	} cases[] = {
		{ "progress, header", "progress.tsv", Progress, earlierRows, header, true },
		{ "progress, a row", "progress.tsv", Progress, earlierRows, header + row, false },
		{ "plain statistics, nothing", "integrator_cvode_stats.tsv", PlainStatistics, earlierRows, "", true },
		{ "plain statistics, header", "integrator_cvode_stats.tsv", PlainStatistics, earlierRows, header, true },
		{ "plain statistics, a row cut", "LES_direct_stats.tsv", PlainStatistics, earlierRows, header + "   37", true },
		{ "plain statistics, a row", "integrator_cvode_stats.tsv", PlainStatistics, earlierRows, header + row, false },
		{ "continuation over an empty file, header", "integrator_cvode_stats.tsv", ContinuedStatistics, "", header,
		  true },
		{ "continuation over a cut line, header", "integrator_cvode_stats.tsv", ContinuedStatistics, "Time [s", header,
		  true },
		{ "continuation over an empty file, a row", "integrator_cvode_stats.tsv", ContinuedStatistics, "",
		  header + row, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_case);
		KorvinaTest::ScratchDir dir;
		for (const char * folder : { "log", "var", "results" })
			std::filesystem::create_directories(dir.path(folder));
		const std::string path = dir.write(std::string("log/") + c.m_name, c.m_earlier);
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			std::unique_ptr<std::ofstream> out;
			bool restart = c.m_opening == ContinuedStatistics;
			if (c.m_opening == Progress) {
				out = openLogFile(ZEK::Path(path), std::ios_base::trunc);
			}
			else {
				const StatisticsContinuation continuation(restart ? 100 : NAN);
				out = openStatisticsFile(ZEK::Path(dir.path("log")), c.m_name, restart);
			}
			*out << c.m_written << std::flush;
			::_exit(out->good() && !restart ? 0 : 1);
		}
		int status = 0;
		ASSERT_EQ(child, ::waitpid(child, &status, 0));
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		ASSERT_EQ(readFile(path), c.m_written);
		startSessionIn(dir);
		EXPECT_EQ(readFile(path), c.m_earlierBack ? c.m_earlier : c.m_written);
		std::vector<std::string> entries;
		for (const auto & e : std::filesystem::directory_iterator(dir.path("log")))
			if (e.path().filename() != "screenlog.txt")
				entries.push_back(e.path().filename().string());
		EXPECT_EQ(entries, std::vector<std::string>{ c.m_name });
	}
}


/*! The output root of a run loses its name (renamed, or taken by a copy of hard links or a plain
	copy) while log files hold earlier files aside: a file written anew that gives its earlier file
	back gets it at its name in the directory held, where the run's other files are, and the copy's
	files stay as they are; a continued file whose kept earlier file cannot be dropped leaves it
	there, and the session's closing error names it with the folder the run's files are in now. No
	warning names a path below the root's old name as one that could not be put back or removed. */
TEST(LogFileNames, LogFilesOfARootThatLostItsNameAreSettledInTheDirectoryHeldOrNamed) {
	namespace fs = std::filesystem;
	enum class Loss { Renamed, CopyOfHardLinks, Copy };
	enum class Road { WrittenAnewGivenBack, ContinuedClosed };
	for (const Loss loss : { Loss::Renamed, Loss::CopyOfHardLinks, Loss::Copy })
	for (const Road road : { Road::WrittenAnewGivenBack, Road::ContinuedClosed }) {
		SCOPED_TRACE(std::string(loss == Loss::Renamed ? "renamed" : loss == Loss::Copy ? "taken by a copy"
			: "taken by a copy of hard links") + (road == Road::ContinuedClosed ? ", continued file closed"
			: ", file written anew given back"));
		KorvinaTest::MessageRecorder messages;
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/log"));
		const std::string root = dir.path("O");
		const std::string renamed = dir.path("O.renamed");
		const char * const name = road == Road::ContinuedClosed ? "cont_stats.tsv" : "progress.tsv";
		const std::string earlier = road == Road::ContinuedClosed ? "h\n50\ta\n150\tb\n" : "Time [d]\n1\t0.5\n";
		dir.write(std::string("O/log/") + name, earlier);
		SolverSession session("[test]", 1);
		long holder = 0;
		std::string errmsg;
		ASSERT_TRUE(session.rootLock().acquire(root, holder, errmsg)) << errmsg;
		std::map<std::string, std::string> copy;
		{
			std::unique_ptr<std::ofstream> out;
			if (road == Road::ContinuedClosed) {
				const StatisticsContinuation continuation(100);
				bool restart = true;
				out = openStatisticsFile(ZEK::Path(root + "/log"), name, restart);
			}
			else
				out = openLogFile(ZEK::Path(root + "/log/" + name), std::ios_base::trunc);
			ASSERT_NE(out, nullptr);
			*out << "own 1\n" << std::flush;
			fs::rename(root, renamed);
			if (loss != Loss::Renamed) {
				ASSERT_EQ(std::system(((loss == Loss::Copy ? "cp -a '" : "cp -al '") + renamed + "' '" + root + "'").c_str()), 0);
				for (const fs::directory_entry & e : fs::recursive_directory_iterator(root))
					if (e.is_regular_file())
						copy[e.path().string()] = readFile(e.path().string());
			}
			if (road == Road::WrittenAnewGivenBack)
				keepEarlierLogFiles(root + "/log/");
			else {
				// (told before the file is closed, as a failing run does; its closing then leaves more)
				EXPECT_TRUE(session.lossUntold());
				session.nameCutLogFiles();
				EXPECT_FALSE(session.lossUntold());
			}
		}
		std::vector<std::string> inFolder;
		for (const fs::directory_entry & e : fs::directory_iterator(renamed + "/log"))
			inFolder.push_back(e.path().filename().string());
		if (road == Road::WrittenAnewGivenBack) {
			EXPECT_EQ(readFile(renamed + "/log/" + name), earlier) << "the earlier file is not back at its name";
			EXPECT_EQ(inFolder, std::vector<std::string>{ name });
		}
		else {
			EXPECT_EQ(readFile(renamed + "/log/" + name), "h\n50\ta\nown 1\n");
			ASSERT_EQ(inFolder.size(), 2u) << ::testing::PrintToString(inFolder);
		}
		for (const auto & file : copy)
			EXPECT_EQ(readFile(file.first), file.second) << "the copy's file changed: " << file.first;
		EXPECT_EQ(messages.find(ZEK::MessageType::Warning, "Couldn't put the earlier file"), nullptr);
		EXPECT_EQ(messages.find(ZEK::MessageType::Warning, "Couldn't remove"), nullptr);

		EXPECT_TRUE(session.lossUntold()) << "the file left is not told";
		session.nameCutLogFiles();
		EXPECT_FALSE(session.lossUntold());
		const auto * told = messages.find(ZEK::MessageType::Error, "'" + root + "' was renamed or removed");
		ASSERT_NE(told, nullptr);
		EXPECT_NE(told->msg.find("in the folder '" + renamed + "' it was renamed to"), std::string::npos) << told->msg;
		std::string errors;
		for (const auto & entry : messages.m_entries)
			if (entry.type == ZEK::MessageType::Error)
				errors += entry.msg + "\n";
		for (const std::string & entry : inFolder)
			if (entry != name) {
				EXPECT_NE(errors.find("'log/" + entry + "'"), std::string::npos) << "the file left is not named: " << errors;
			}
		session.nameCutLogFiles();
		EXPECT_EQ(messages.count(ZEK::MessageType::Error, "was renamed or removed"), 1) << "told twice: " << errors;
	}
}


/*! A screen log cut by a full disk whose output root a copy of hard links then takes: the session
	closes the log while it still holds the root, so that its cut back never reaches the copy's file
	at the name: it stays the copy's file with every byte it had. */
TEST(LogFileNames, CutScreenLogOfARootTakenByACopyLeavesTheCopysLog) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	for (const char * folder : { "O/log", "O/var", "O/results" })
		fs::create_directories(dir.path(folder));
	const std::string root = dir.path("O");
	const std::string log = dir.path("O/log/screenlog.txt");
	LoggingRecorder handler;
	handler.m_consoleVerbosity = 0;
	ZEK::MessageHandler * previous = ZEK::MessageRouter::instance().active();
	ZEK::MessageRouter::instance().setActive(&handler);
	std::string copied;
	struct stat copiedFile = {};
	{
		SolverSession session("[test]", 1);
		std::string errmsg;
		ASSERT_TRUE(session.start({ ZEK::Path(root), ZEK::Path(root + "/log"), ZEK::Path(root + "/var"),
									ZEK::Path(root + "/results") }, handler, 0, false, errmsg)) << errmsg;
		ZEK::postMessage("first line\n", ZEK::MessageType::Progress, "[test]", 1);
		{
			const KorvinaTest::FullDisk disk(readFile(log).size() + 150);
			for (int i = 0; i < 5; ++i)
				ZEK::postMessage(std::string(70, 'm') + "\n", ZEK::MessageType::Progress, "[test]", 1);
		}
		EXPECT_TRUE(handler.logFileWriteFailed());
		fs::rename(root, root + ".renamed");
		ASSERT_EQ(std::system(("cp -al '" + root + ".renamed' '" + root + "'").c_str()), 0);
		copied = readFile(log);
		ASSERT_EQ(::stat(log.c_str(), &copiedFile), 0);
		// (as the console solver ends: its handler outlives the session)
		session.closeScreenLog();
	}
	// (as the program's end closes it)
	handler.closeLogFile();
	ZEK::MessageRouter::instance().setActive(previous);
	struct stat now = {};
	ASSERT_EQ(::stat(log.c_str(), &now), 0);
	EXPECT_EQ(now.st_ino, copiedFile.st_ino) << "the copy's log was replaced";
	EXPECT_EQ(readFile(log).compare(0, copied.size(), copied), 0) << "the copy's log was cut";
}
