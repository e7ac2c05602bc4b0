// The program as a process: a complete run of the wall example that ends by itself, and a missing
// project file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <filesystem>
#include <utility>
#include <vector>

#include <signal.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QPoint>
#include <QSize>
#include <QThread>

#include <ZEK/OutputRootLock.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#ifdef KORVINA_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "CookieXServer.h"
#include "HungXServer.h"
#include "OnceAnsweringXServer.h"
#include "OwnXServer.h"
#include "RefusingXServer.h"
#include "SlowXServer.h"
#include "XServerProxy.h"
#include "../../panelo/tests/FakeWaylandCompositor.h"
#include "SolverRunSupport.h"
#include "TakenTcpPort.h"

namespace {

struct ProcessResult {
	bool finished = false;
	int exitCode = -1;
	QString output;
};

/*! The environment of a program started by the tests. */
/*! What a started program wrote until it ended, and whether it ended by itself within the time
	given (else it is killed). */
struct EndedProcess {
	bool		m_finished = false;
	std::string	m_output;
};

EndedProcess waitForTheEnd(QProcess & process, int ms) {
	EndedProcess ended;
	ended.m_finished = process.waitForFinished(ms);
	if (!ended.m_finished) {
		process.kill();
		process.waitForFinished();
	}
	ended.m_output = QString::fromUtf8(process.readAll()).toStdString();
	return ended;
}


QProcessEnvironment programEnvironment(const KorvinaTest::ScratchDir & dir) {
	QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
	env.insert("QT_QPA_PLATFORM", "offscreen");
	// the offscreen platform never frees its screen objects; in sanitizer builds that is no leak of ours
	const std::string suppressions = dir.write("lsan.supp", std::string("leak:libfontconfig.so\n")
											   + KorvinaTest::offscreenPlatformLeakSuppressions());
	env.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + suppressions + ":print_suppressions=0"));
	return env;
}

ProcessResult runProgram(const KorvinaTest::ScratchDir & dir, const char * exe, const QStringList & arguments) {
	QProcess process;
	process.setProcessEnvironment(programEnvironment(dir));
	process.setProcessChannelMode(QProcess::MergedChannels);
	process.start(exe, arguments);
	ProcessResult res;
	const EndedProcess ended = waitForTheEnd(process, 120000);
	res.finished = ended.m_finished;
	res.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
	res.output = QString::fromStdString(ended.m_output);
	return res;
}

/*! The environment of the program on the X display alone (no platform named, no Wayland
	compositor, no desktop session). */
QProcessEnvironment xDisplayEnvironment(const KorvinaTest::ScratchDir & dir, const QString & display) {
	QProcessEnvironment env = programEnvironment(dir);
	env.remove("QT_QPA_PLATFORM");
	env.remove("WAYLAND_DISPLAY");
	env.remove("XDG_SESSION_TYPE");
	env.insert("DISPLAY", display);
	return env;
}

/*! Waits at most ms for the program to end by itself and expects it ended with 1, the text said
	at the start of a line; what it wrote. */
std::string expectEndsWithOne(QProcess & process, const std::string & said, int ms = 40000) {
	const EndedProcess ended = waitForTheEnd(process, ms);
	const std::string & output = ended.m_output;
	EXPECT_TRUE(ended.m_finished) << "the program waits: " << output;
	if (!ended.m_finished)
		return output;
	EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output;
	EXPECT_EQ(process.exitCode(), 1) << output;
	EXPECT_NE(("\n" + output).find("\n" + said), std::string::npos) << output;
	return output;
}

/*! The text without its "CREATED" header line. */
std::string withoutCreationTime(std::string text) {
	const std::size_t pos = text.find("\nCREATED ");
	if (pos != std::string::npos)
		text.erase(pos + 1, text.find('\n', pos + 1) - pos);
	return text;
}

} // namespace


TEST(KorvinaSolverUIProcess, CloseOnExitRunMatchesTheConsoleSolver) {
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "ui");
	const ProcessResult ui = runProgram(dir, KORVINA_SOLVERUI_EXE, { "-x", QString::fromStdString(project) });
	ASSERT_TRUE(ui.finished) << "the window closes by itself";
	EXPECT_EQ(ui.exitCode, 0) << ui.output.toStdString();
	const std::string log = SolverRun::readFile(dir.path("ui/Wall1D/log/screenlog.txt"));
	EXPECT_NE(log.find("Model initialization complete."), std::string::npos);
	EXPECT_NE(log.find("Solver thread has finished."), std::string::npos);

	// the console solver on another copy writes the same result files
	const std::string other = SolverRun::copyWallExample(dir, "console");
	const ProcessResult console = runProgram(dir, KORVINA_SOLVER_EXE, { "-x", QString::fromStdString(other) });
	ASSERT_TRUE(console.finished);
	ASSERT_EQ(console.exitCode, 0) << console.output.toStdString();
	const std::filesystem::path consoleResults = dir.path("console/Wall1D/results");
	int compared = 0;
	for (const auto & entry : std::filesystem::directory_iterator(consoleResults)) {
		const std::string name = entry.path().filename().string();
		// the files differ only in the time they were created
		EXPECT_EQ(withoutCreationTime(SolverRun::readFile(dir.path("ui/Wall1D/results/" + name))),
				  withoutCreationTime(SolverRun::readFile(entry.path().string())))
			<< name;
		++compared;
	}
	EXPECT_GT(compared, 0);
}


TEST(KorvinaSolverUIProcess, MissingProjectFileIsCritical) {
	KorvinaTest::ScratchDir dir;
	// "close on exit": the reason goes to standard error and nothing waits for the user
	const QString missing = QString::fromStdString(dir.path("none/missing.k6p"));
	const ProcessResult res = runProgram(dir, KORVINA_SOLVERUI_EXE, { "-x", missing });
	ASSERT_TRUE(res.finished) << "no window is left waiting";
	EXPECT_EQ(res.exitCode, 1);
	EXPECT_TRUE(res.output.contains("Project file '" + missing + "' does not exist")) << res.output.toStdString();
	EXPECT_FALSE(res.output.contains("Error creating solver directories.")) << res.output.toStdString();
	EXPECT_TRUE(res.output.contains("Critical error.")) << res.output.toStdString();
}


TEST(KorvinaSolverUIProcess, ARunningOutputRootIsRefused) {
	// a console solver runs the project (held still, so that its files do not change meanwhile):
	// the graphical solver ends with the reason and leaves its files as they were
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "ui");
	QProcess console;
	console.setStandardOutputFile(QProcess::nullDevice());
	console.start(KORVINA_SOLVER_EXE, { "-x", QString::fromStdString(project) });
	ASSERT_TRUE(console.waitForStarted());
	const std::filesystem::path results = dir.path("ui/Wall1D/results");
	// held, not only made: the file exists a moment before its lock is taken, and a console
	// stopped in between holds nothing
	const std::string root = dir.path("ui/Wall1D");
	const long consolePid = static_cast<long>(console.processId());
	for (int i = 0; i < 6000 && ZEK::OutputRootLock::holder(root) != consolePid; ++i)
		QThread::msleep(5);
	ASSERT_EQ(ZEK::OutputRootLock::holder(root), consolePid);
	ASSERT_EQ(::kill(static_cast<pid_t>(console.processId()), SIGSTOP), 0);
	const auto listing = [&]() {
		std::vector<std::pair<std::string, std::string> > files;
		for (const auto & entry : std::filesystem::recursive_directory_iterator(dir.path("ui/Wall1D")))
			files.emplace_back(entry.path().string(), entry.is_regular_file() ? SolverRun::readFile(entry.path().string()) : "");
		std::sort(files.begin(), files.end());
		return files;
	};
	const auto before = listing();
	const ProcessResult ui = runProgram(dir, KORVINA_SOLVERUI_EXE, { "-x", QString::fromStdString(project) });
	ASSERT_TRUE(ui.finished);
	EXPECT_EQ(ui.exitCode, 1);
	EXPECT_TRUE(ui.output.contains(QString("is in use by another solver run or FMU instance (process %1)").arg(console.processId())))
		<< ui.output.toStdString();
	EXPECT_TRUE(listing() == before);
	::kill(static_cast<pid_t>(console.processId()), SIGKILL);
	::kill(static_cast<pid_t>(console.processId()), SIGCONT);
	console.waitForFinished();
}


/*! Both solvers end a run alike: a log file cut by a full disk (the screen log, or a statistics file)
	fails the run with exit code 1 and is named; a run without one succeeds. Both also clear the
	temporaries that a killed writer left in the output folders before they start. */
TEST(KorvinaSolverUIProcess, BothSolversFailOnACutLogFileAndNameIt) {
	const struct {
		const char * name;
		const char * days;
		bool binary;
		rlim_t limit;		// 0: no limit
		const char * cutFile;	// below the output root; empty: none
	} cases[] = {
		// a day of binary outputs: the screen log is the largest file
		{ "screen log cut", "1", true, 20000, "log/screenlog.txt" },
		// a month: the integrator's statistics outgrow the results
		{ "statistics cut", "30", false, 51000, "log/integrator_cvode_stats.tsv" },
		{ "nothing cut", "1", true, 0, "" },
	};
	const struct { const char * name; const char * exe; } programs[] = {
		{ "console", KORVINA_SOLVER_EXE },
		{ "graphical", KORVINA_SOLVERUI_EXE },
	};
	int run = 0;
	for (const auto & c : cases) {
		for (const auto & program : programs) {
			const std::string what = std::string(program.name) + ", " + c.name;
			KorvinaTest::ScratchDir dir;
			const std::string sub = "p" + std::to_string(run++);
			const std::string project = SolverRun::copyWallExample(dir, sub, c.days);
			if (c.binary)
				SolverRun::replaceInFile(project, "<Outputs>", "<Outputs>\n\t\t<ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>");
			const std::string root = dir.path(sub + "/Wall1D");
			// left for the result file the run writes (in the form it writes)
			const std::string stale = root + "/results/HeatFluxOutside" + (c.binary ? ".k6b" : ".k6o") + ".tmp"
				+ std::to_string(KorvinaTest::deadProcessId());
			std::filesystem::create_directories(root + "/results");
			dir.write(sub + "/Wall1D/results/" + std::filesystem::path(stale).filename().string(), "cut rows");

			ProcessResult res;
			{
				// the limit passes to the program's process
				std::unique_ptr<KorvinaTest::FullDisk> disk;
				if (c.limit > 0)
					disk.reset(new KorvinaTest::FullDisk(c.limit));
				res = runProgram(dir, program.exe, { "-x", QString::fromStdString(project) });
			}
			ASSERT_TRUE(res.finished) << what;
			const std::string output = res.output.toStdString();
			EXPECT_FALSE(std::filesystem::exists(stale)) << what << ": stale temporary left";
			EXPECT_EQ(output.find("Critical error"), std::string::npos) << what << ": the results were written\n" << output;
			if (*c.cutFile != '\0') {
				EXPECT_EQ(res.exitCode, 1) << what << "\n" << output;
				const std::string named = "Couldn't write log file '" + root + "/" + c.cutFile + "' completely";
				EXPECT_NE(output.find(named), std::string::npos) << what << "\n" << output;
			}
			else {
				EXPECT_EQ(res.exitCode, 0) << what << "\n" << output;
				EXPECT_EQ(output.find("Couldn't write log file"), std::string::npos) << what << "\n" << output;
			}
		}
	}
}


/*! Both solvers, continuing a run whose first output after the check point fails (a folder
	stands at the geometry file's name, which a continued run writes with its first rows): the
	earlier progress file comes back whole instead of one of its bare header, and no earlier file
	kept for it is left. */
TEST(KorvinaSolverUIProcess, BothSolversGiveBackTheEarlierProgressFileOfAContinuationFailingAtItsFirstOutput) {
	const struct { const char * name; const char * exe; } programs[] = {
		{ "console", KORVINA_SOLVER_EXE },
		{ "graphical", KORVINA_SOLVERUI_EXE },
	};
	for (const auto & program : programs) {
		SCOPED_TRACE(program.name);
		KorvinaTest::ScratchDir dir;
		// a year: the progress file holds rows besides its header
		const std::string project = SolverRun::copyWallExample(dir, "c", "365");
		const std::string root = dir.path("c/Wall1D");
		ProcessResult res = runProgram(dir, program.exe, { "-x", QString::fromStdString(project) });
		ASSERT_TRUE(res.finished && res.exitCode == 0) << res.output.toStdString();
		const std::string earlier = SolverRun::readFile(root + "/log/progress.tsv");
		ASSERT_GT(std::count(earlier.begin(), earlier.end(), '\n'), 1);
		SolverRun::replaceInFile(project, "unit=\"d\">365<", "unit=\"d\">366<");
		for (const auto & e : std::filesystem::directory_iterator(root + "/results"))
			if (e.path().extension() == ".g6a" || e.path().extension() == ".g6b") {
				std::filesystem::remove(e.path());
				std::filesystem::create_directory(e.path());
			}

		res = runProgram(dir, program.exe, { "-x", "-r", QString::fromStdString(project) });
		ASSERT_TRUE(res.finished);
		EXPECT_EQ(res.exitCode, 1) << res.output.toStdString();
		EXPECT_EQ(SolverRun::readFile(root + "/log/progress.tsv"), earlier);
		for (const auto & e : std::filesystem::directory_iterator(root + "/log"))
			EXPECT_EQ(e.path().filename().string().find(".kept"), std::string::npos) << e.path();
	}
}


/*! Both solvers, on a fresh run over a complete one whose set-up then fails (a folder stands at
	the geometry file's name): the earlier progress file comes back whole, and a user's files
	named like temporaries or kept earlier files stay as they are in every folder. */
TEST(KorvinaSolverUIProcess, BothSolversKeepTheEarlierProgressFileAndAUsersFiles) {
	const struct { const char * name; const char * exe; } programs[] = {
		{ "console", KORVINA_SOLVER_EXE },
		{ "graphical", KORVINA_SOLVERUI_EXE },
	};
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	const std::string userNames[] = { "thesis.txt.tmp" + dead, ".thesis.txt.kept" + dead + "-1",
									  ".notes.txt.kept" + dead + "-0", "data.bin.tmp" + dead };
	for (const auto & program : programs) {
		SCOPED_TRACE(program.name);
		KorvinaTest::ScratchDir dir;
		// a year: the progress file holds rows besides its header
		const std::string project = SolverRun::copyWallExample(dir, "k", "365");
		const std::string root = dir.path("k/Wall1D");
		ProcessResult res = runProgram(dir, program.exe, { "-x", QString::fromStdString(project) });
		ASSERT_TRUE(res.finished && res.exitCode == 0) << res.output.toStdString();
		const std::string earlier = SolverRun::readFile(root + "/log/progress.tsv");
		ASSERT_GT(std::count(earlier.begin(), earlier.end(), '\n'), 1);
		for (const char * folder : { "/", "/log/", "/var/", "/results/" })
			for (const std::string & name : userNames)
				dir.write("k/Wall1D" + std::string(folder) + name, "a user's file\n");
		for (const auto & e : std::filesystem::directory_iterator(root + "/results"))
			if (e.path().extension() == ".g6a" || e.path().extension() == ".g6b") {
				std::filesystem::remove(e.path());
				std::filesystem::create_directory(e.path());
			}

		res = runProgram(dir, program.exe, { "-x", QString::fromStdString(project) });
		ASSERT_TRUE(res.finished);
		EXPECT_EQ(res.exitCode, 1) << res.output.toStdString();
		EXPECT_EQ(SolverRun::readFile(root + "/log/progress.tsv"), earlier);
		for (const char * folder : { "/", "/log/", "/var/", "/results/" }) {
			for (const std::string & name : userNames)
				EXPECT_EQ(SolverRun::readFile(root + folder + name), "a user's file\n") << folder << name;
			EXPECT_FALSE(std::filesystem::exists(root + folder + "thesis.txt")) << folder;
		}
	}
}


/*! Both solvers' listing of the restart file, also with "close on exit" in the graphical one: it
	ends by itself once it has printed; it reads a root whose folders are all there, also one another
	run holds; folders it must make are made only under the root's lock, which it lets go again; a
	root another run or FMU instance holds (this process here) while it has no folders yet gets none
	and the listing names that holder. */
TEST(KorvinaSolverUIProcess, BothSolversListTheRestartFileUnderTheRootsLockAndEnd) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "p", "1");
	const std::string ran = dir.path("p/Wall1D");
	ASSERT_EQ(runProgram(dir, KORVINA_SOLVER_EXE, { "-x", QString::fromStdString(project) }).exitCode, 0);
	const auto entriesOf = [](const std::string & path) {
		std::vector<std::string> names;
		for (const auto & e : fs::directory_iterator(path))
			names.push_back(e.path().filename().string());
		std::sort(names.begin(), names.end());
		return names;
	};
	const std::string self = std::to_string(static_cast<long>(::getpid()));
	const struct { const char * name; const char * exe; } programs[] = {
		{ "console", KORVINA_SOLVER_EXE },
		{ "graphical", KORVINA_SOLVERUI_EXE },
	};
	int n = 0;
	for (const auto & program : programs) {
		SCOPED_TRACE(program.name);
		const auto listing = [&](const std::string & root) {
			return runProgram(dir, program.exe, { "-x", "--restart-info", QString::fromStdString("--output-dir=" + root),
												  QString::fromStdString(project) });
		};
		{
			SCOPED_TRACE("a root not there yet");
			const std::string root = dir.path("new" + std::to_string(n++));
			const ProcessResult res = listing(root);
			ASSERT_TRUE(res.finished) << "the listing ends by itself";
			EXPECT_TRUE(res.output.contains("Cannot open restart file")) << res.output.toStdString();
			EXPECT_EQ(res.exitCode, 1) << "nothing was listed";
			EXPECT_EQ(entriesOf(root), (std::vector<std::string>{ "log", "results", "var" })) << "no lock left";
		}
		{
			SCOPED_TRACE("a restart file that is a folder");
			const std::string root = dir.path("folder" + std::to_string(n++));
			fs::create_directories(root + "/var/restart.bin");
			fs::create_directories(root + "/log");
			fs::create_directories(root + "/results");
			const ProcessResult res = listing(root);
			ASSERT_TRUE(res.finished) << "the listing ends by itself";
			EXPECT_EQ(res.exitCode, 1) << "nothing was listed: " << res.output.toStdString();
			EXPECT_TRUE(fs::is_directory(root + "/var/restart.bin"));
		}
		{
			SCOPED_TRACE("a root held while it is set up");
			const std::string root = dir.path("held" + std::to_string(n++));
			fs::create_directory(root);
			ZEK::OutputRootLock lock;
			long holder = 0;
			std::string errmsg;
			ASSERT_TRUE(lock.acquire(root, holder, errmsg)) << errmsg;
			// (and a run, for comparison)
			const ProcessResult results[] = { listing(root), runProgram(dir, program.exe, { "-x",
				QString::fromStdString("--output-dir=" + root), QString::fromStdString(project) }) };
			for (const ProcessResult & res : results) {
				ASSERT_TRUE(res.finished);
				EXPECT_EQ(res.exitCode, 1);
				EXPECT_TRUE(res.output.contains(QString::fromStdString("is in use by another solver run or FMU instance "
					"(process " + self + ")"))) << res.output.toStdString();
				EXPECT_EQ(entriesOf(root), std::vector<std::string>{ ZEK::OutputRootLock::FILE_NAME });
			}
		}
		{
			SCOPED_TRACE("the root of a run, held");
			ZEK::OutputRootLock lock;
			long holder = 0;
			std::string errmsg;
			ASSERT_TRUE(lock.acquire(ran, holder, errmsg)) << errmsg;
			const ProcessResult res = listing(ran);
			ASSERT_TRUE(res.finished);
			EXPECT_EQ(res.exitCode, 0) << res.output.toStdString();
			EXPECT_TRUE(res.output.contains("Time points stored in restart file:")) << res.output.toStdString();
			EXPECT_TRUE(fs::exists(ran + "/" + ZEK::OutputRootLock::FILE_NAME)) << "the holder's lock stays";
		}
	}
}


namespace {

/*! The number of rows (lines that begin with a digit) of a result file. */
std::size_t resultRowCount(const std::string & path) {
	const std::string text = SolverRun::readFile(path);
	std::size_t rows = 0;
	for (std::size_t pos = 0; pos < text.size(); pos = text.find('\n', pos) == std::string::npos ? text.size()
		 : text.find('\n', pos) + 1)
		if (std::isdigit(static_cast<unsigned char>(text[pos])) != 0)
			++rows;
	return rows;
}

/*! Every file below the root but the screen log and the root's lock, with its content. */
std::map<std::string, std::string> filesBelow(const std::string & root) {
	namespace fs = std::filesystem;
	std::map<std::string, std::string> all;
	for (const fs::directory_entry & entry : fs::recursive_directory_iterator(root)) {
		const std::string name = entry.path().filename().string();
		if (entry.is_regular_file() && name != "screenlog.txt" && name != ZEK::OutputRootLock::FILE_NAME)
			all[fs::relative(entry.path(), root).string()] = SolverRun::readFile(entry.path().string());
	}
	return all;
}

/*! Every file of earlier is below the root as it was, and no other is. */
void expectFilesAsBefore(const std::map<std::string, std::string> & earlier,
						 const std::map<std::string, std::string> & after)
{
	for (const auto & f : earlier)
		EXPECT_TRUE(after.count(f.first) == 1 && after.at(f.first) == f.second) << f.first << " changed";
	for (const auto & f : after)
		EXPECT_EQ(earlier.count(f.first), 1u) << f.first << " is new";
}

/*! Starts the program, sends the signal once the condition holds and waits for its end; the exit
	code is -1 when the program died by a signal or did not end in time. */
template <typename Condition>
ProcessResult signalledRun(const KorvinaTest::ScratchDir & dir, const char * exe, const QStringList & arguments,
						   Condition condition, int signalNumber)
{
	QProcess process;
	process.setProcessEnvironment(programEnvironment(dir));
	process.setProcessChannelMode(QProcess::MergedChannels);
	process.start(exe, arguments);
	ProcessResult res;
	if (!process.waitForStarted(30000))
		return res;
	const auto start = std::chrono::steady_clock::now();
	while (!condition() && process.state() == QProcess::Running
		   && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	EXPECT_EQ(process.state(), QProcess::Running) << "the run ended before the signal";
	::kill(static_cast<pid_t>(process.processId()), signalNumber);
	const EndedProcess ended = waitForTheEnd(process, 120000);
	res.finished = ended.m_finished;
	res.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
	res.output = QString::fromStdString(ended.m_output);
	return res;
}

const struct StopCase { const char * name; const char * exe; int signalNumber; } STOP_CASES[] = {
	{ "console SIGTERM", KORVINA_SOLVER_EXE, SIGTERM },
	{ "console SIGINT", KORVINA_SOLVER_EXE, SIGINT },
	{ "graphical SIGTERM", KORVINA_SOLVERUI_EXE, SIGTERM },
	{ "graphical SIGINT", KORVINA_SOLVERUI_EXE, SIGINT },
	{ "graphical SIGHUP", KORVINA_SOLVERUI_EXE, SIGHUP },
};

} // namespace


/*! SIGTERM (a logout, kill), SIGINT (Ctrl+C in its terminal, the editor's Stop) and SIGHUP (its
	terminal closed) of a fresh run
	that wrote rows of its own, over an earlier run of another duration: both solvers end after the
	step with the stop told and 128 + the signal, the run's own check point and summary (never the
	earlier run's beside its rows), and -r continues the run to its end. */
TEST(KorvinaSolverUIProcess, BothSolversStopOnASignalAfterRowsWithTheirOwnCheckPointAndSummary) {
	for (const StopCase & c : STOP_CASES) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		const std::string project = SolverRun::copyWallExample(dir, "s", "2");
		const std::string root = dir.path("s/Wall1D");
		ASSERT_EQ(runProgram(dir, KORVINA_SOLVER_EXE, { "-x", QString::fromStdString(project) }).exitCode, 0);
		const std::map<std::string, std::string> earlier = filesBelow(root);
		ASSERT_EQ(earlier.count("log/summary.txt"), 1u);
		ASSERT_EQ(earlier.count("var/restart.bin"), 1u);
		SolverRun::replaceInFile(project, "unit=\"d\">2<", "unit=\"d\">60<");

		const std::string hourly = root + "/results/HeatFluxOutside.k6o";
		// more rows than the earlier run's two days
		const ProcessResult stopped = signalledRun(dir, c.exe, { "-x", QString::fromStdString(project) },
			[&] { return resultRowCount(hourly) > 100; }, c.signalNumber);
		ASSERT_TRUE(stopped.finished);
		const std::string log = SolverRun::readFile(root + "/log/screenlog.txt");
		EXPECT_EQ(stopped.exitCode, 128 + c.signalNumber) << stopped.output.toStdString() << log;
		EXPECT_NE(log.find("Simulation aborted on user request."), std::string::npos) << log;
		const std::size_t rows = resultRowCount(hourly);
		EXPECT_GT(rows, 100u);
		EXPECT_LT(rows, 60u*24 + 1) << "stopped before its end";
		std::map<std::string, std::string> after = filesBelow(root);
		for (const char * own : { "log/summary.txt", "var/restart.bin", "var/inputs.txt",
								  "log/integrator_cvode_stats.tsv" }) {
			EXPECT_EQ(after.count(own), 1u) << own;
			EXPECT_TRUE(after[own] != earlier.at(own)) << own << " is still the earlier run's";
		}
		EXPECT_NE(after["log/summary.txt"].find("WallClockTime="), std::string::npos);
		for (const auto & f : after)
			EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first;

		const ProcessResult continued = runProgram(dir, c.exe, { "-x", "-r", QString::fromStdString(project) });
		ASSERT_TRUE(continued.finished);
		EXPECT_EQ(continued.exitCode, 0) << continued.output.toStdString()
										 << SolverRun::readFile(root + "/log/screenlog.txt");
		EXPECT_EQ(resultRowCount(hourly), 60u*24 + 1) << "every hour once";
	}
}


/*! The same signals while a fresh run over a finished one is set up or before its first row (its
	outputs start late): no check point, and every file of the earlier run stays byte for byte, no
	temporary is left; the earlier project, unchanged, is still complete. */
TEST(KorvinaSolverUIProcess, BothSolversStoppedBeforeTheFirstRowKeepTheEarlierRun) {
	for (const StopCase & c : STOP_CASES) {
		for (const char * moment : { "set-up", "steps" }) {
			SCOPED_TRACE(std::string(c.name) + " during the " + moment);
			KorvinaTest::ScratchDir dir;
			const std::string project = SolverRun::copyWallExample(dir, "e", "2");
			const std::string root = dir.path("e/Wall1D");
			const std::string earlierProject = SolverRun::readFile(project);
			ASSERT_EQ(runProgram(dir, KORVINA_SOLVER_EXE, { "-x", QString::fromStdString(project) }).exitCode, 0);
			const std::map<std::string, std::string> earlier = filesBelow(root);
			// outputs from the end on only, a year of small steps up to them
			SolverRun::replaceInFile(project, "unit=\"d\">2<", "unit=\"d\">365<");
			SolverRun::replaceInFile(project, "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>\n"
				"\t\t\t\t\t<ZEK:Parameter name=\"StepSize\"", "<ZEK:Parameter name=\"Start\" unit=\"d\">364.9</ZEK:Parameter>\n"
				"\t\t\t\t\t<ZEK:Parameter name=\"StepSize\"");
			SolverRun::replaceInFile(project, "name=\"MaxTimeStep\" unit=\"min\">60<", "name=\"MaxTimeStep\" unit=\"min\">10<");
			ASSERT_NE(SolverRun::readFile(project).find("364.9"), std::string::npos);

			// (the earlier run's screen log goes: the new run's first lines tell where it is)
			const std::string screenlog = root + "/log/screenlog.txt";
			std::filesystem::remove(screenlog);
			// the set-up: the screen log has its first lines (the model is read and set up then)
			const bool inSteps = std::string(moment) == "steps";
			const ProcessResult stopped = signalledRun(dir, c.exe, { "-x", QString::fromStdString(project) },
				[&] {
					const std::string text = SolverRun::readFile(screenlog);
					return inSteps ? text.find("Running solver from time") != std::string::npos : !text.empty();
				}, c.signalNumber);
			ASSERT_TRUE(stopped.finished);
			const std::string log = SolverRun::readFile(screenlog);
			EXPECT_EQ(stopped.exitCode, 128 + c.signalNumber) << stopped.output.toStdString() << log;
			EXPECT_NE(log.find("Simulation aborted on user request."), std::string::npos) << log;
			expectFilesAsBefore(earlier, filesBelow(root));

			std::ofstream(project, std::ios::binary | std::ios::trunc) << earlierProject;
			const ProcessResult continued = runProgram(dir, KORVINA_SOLVER_EXE, { "-x", "-r", QString::fromStdString(project) });
			EXPECT_EQ(continued.exitCode, 0) << continued.output.toStdString();
			EXPECT_NE(continued.output.indexOf("already complete"), -1) << continued.output.toStdString();
		}
	}
}


/*! A fresh run killed (kill -9, a crash) once it wrote rows of its own, over an earlier run of another
	duration: the earlier run's summary no longer stands beside these rows, in both solvers; the
	earlier statistics are not left aside either. */
TEST(KorvinaSolverUIProcess, BothSolversKilledAfterRowsLeaveNoEarlierSummary) {
	const struct { const char * name; const char * exe; } programs[] = {
		{ "console", KORVINA_SOLVER_EXE },
		{ "graphical", KORVINA_SOLVERUI_EXE },
	};
	for (const auto & program : programs) {
		SCOPED_TRACE(program.name);
		KorvinaTest::ScratchDir dir;
		const std::string project = SolverRun::copyWallExample(dir, "k", "2");
		const std::string root = dir.path("k/Wall1D");
		ASSERT_EQ(runProgram(dir, KORVINA_SOLVER_EXE, { "-x", QString::fromStdString(project) }).exitCode, 0);
		ASSERT_TRUE(std::filesystem::exists(root + "/log/summary.txt"));
		SolverRun::replaceInFile(project, "unit=\"d\">2<", "unit=\"d\">60<");
		const std::string hourly = root + "/results/HeatFluxOutside.k6o";
		const ProcessResult killed = signalledRun(dir, program.exe, { "-x", QString::fromStdString(project) },
			[&] { return resultRowCount(hourly) > 100; }, SIGKILL);
		ASSERT_TRUE(killed.finished);
		EXPECT_EQ(killed.exitCode, -1);
		EXPECT_GT(resultRowCount(hourly), 100u);
		EXPECT_FALSE(std::filesystem::exists(root + "/log/summary.txt")) << "the earlier run's summary beside these rows";
	}
}


/*! The dialog that says why the run cannot be started waits for the user: a stop signal (a logout,
	the editor's Stop) closes it and the program ends at once, not only on a second signal. */
TEST(KorvinaSolverUIProcess, AStopSignalClosesTheCannotBeStartedDialog) {
	for (int signalNumber : { SIGTERM, SIGINT, SIGHUP }) {
		SCOPED_TRACE(signalNumber);
		KorvinaTest::ScratchDir dir;
		QProcess process;
		process.setProcessEnvironment(programEnvironment(dir));
		process.setProcessChannelMode(QProcess::MergedChannels);
		process.start(KORVINA_SOLVERUI_EXE, { QString::fromStdString(dir.path("none/missing.k6p")) });
		ASSERT_TRUE(process.waitForStarted(30000));
		// the reason is on standard error when the dialog opens
		QByteArray output;
		for (int i = 0; i < 3000 && !output.contains("Critical error."); ++i) {
			process.waitForReadyRead(10);
			output += process.readAll();
		}
		ASSERT_TRUE(output.contains("Critical error.")) << output.toStdString();
		QThread::msleep(200);
		ASSERT_EQ(process.state(), QProcess::Running) << "the dialog waits for the user";
		::kill(static_cast<pid_t>(process.processId()), signalNumber);
		const bool ended = process.waitForFinished(10000);
		if (!ended) {
			process.kill();
			process.waitForFinished();
		}
		EXPECT_TRUE(ended) << "the dialog is still open after the signal";
		EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
		EXPECT_EQ(process.exitCode(), 1);
	}
}


namespace {

/*! True once the process is stopped (SIGSTOP has taken effect). */
bool processIsStopped(qint64 pid) {
	const std::string stat = SolverRun::readFile("/proc/" + std::to_string(pid) + "/stat");
	const std::size_t close = stat.rfind(')');
	return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

/*! How the display of the run is lost. */
enum class DisplayLoss {
	ServerEnds,			// its X server ends (the desktop or remote session closes)
	ClientKilled,		// its window's client is killed on the server (xkill), which stays
	OtherServerEnds		// another server ends, the one DISPLAY names while the window is on its -display
};

/*! Kills the clients of every top-level window on the display, as xkill does; false when there was none. */
bool killWindowClients(const QString & display) {
#ifdef KORVINA_HAVE_XCB
	xcb_connection_t * c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
	bool killed = false;
	if (xcb_connection_has_error(c) == 0) {
		const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
		if (xcb_query_tree_reply_t * tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
			const xcb_window_t * children = xcb_query_tree_children(tree);
			for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
				xcb_kill_client(c, children[i]);
				killed = true;
			}
			free(tree);
		}
		// (a round trip: the server has done the kills)
		free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
	}
	xcb_disconnect(c);
	return killed;
#else
	(void)display;
	return false;
#endif
}

/*! What a run whose display is lost leaves. */
enum class DisplayLossEnd {
	EarlierRunKept,		// stopped before its first row: every file of the earlier run byte for byte
	OwnRows,			// stopped after rows of its own: its own check point and summary
	Complete			// it had reached its end: exit code 0, every file of its own whole
};

} // namespace


/*! The display of the graphical solver is lost (its X server ends with the desktop or remote
	session) at every moment of a run over an earlier complete one: never on freed objects and no
	temporary left; a run without a row of its own leaves the earlier run's files byte for byte,
	also when the display goes just before the start row (the process held there while the server
	ends); one with rows stops with its own check point and summary; a run that had reached its end
	(the display going during its end's writes, or while its window waits for Close) ends with 0 as
	the console solver does; -r of the project continues to its end. A stopped run says its display
	was lost. The same for a window on the display given by -display (DISPLAY not set) and for its
	window's client killed on the server; a display that is not the window's (the one DISPLAY names
	beside -display) ending leaves the run to its end. */
TEST(KorvinaSolverUIProcess, ALostDisplayEndsTheRunAsAStopOrAsComplete) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	const std::string running = "Running solver from time";
	const struct Moment {
		const char * name;
		const char * days;			// of the run, over an earlier one of 2 days
		bool lateOutputs;			// outputs from its last tenth of a day on only
		bool closeOnExit;
		bool held;					// the process is stopped while the server ends
		const char * logHolds;		// the moment: the screen log holds this (empty: anything)
		std::size_t hourlyRows;		// or the hourly result file this many rows (0: no matter)
		DisplayLossEnd end;
		DisplayLoss loss = DisplayLoss::ServerEnds;
		bool displayOption = false;	// the window's display given by -display, DISPLAY not set
	} moments[] = {
		{ "early set-up", "60", false, true, true, "", 0, DisplayLossEnd::EarlierRunKept },
		{ "late set-up", "60", false, true, true, "Model initialization complete.", 0, DisplayLossEnd::EarlierRunKept },
		{ "steps before the first row", "365", true, true, false, "Running solver from time", 0, DisplayLossEnd::EarlierRunKept },
		{ "rows", "60", false, true, false, "", 101, DisplayLossEnd::OwnRows },
		// (the run's last row: one more than the earlier run has)
		{ "end writes", "3", false, true, true, "", 3*24 + 1, DisplayLossEnd::Complete },
		{ "window waiting for Close", "3", false, false, false, "Solver thread has finished.", 0, DisplayLossEnd::Complete },
		{ "late set-up, -display", "60", false, true, true, "Model initialization complete.", 0,
		  DisplayLossEnd::EarlierRunKept, DisplayLoss::ServerEnds, true },
		{ "rows, -display", "60", false, true, false, "", 101, DisplayLossEnd::OwnRows, DisplayLoss::ServerEnds, true },
		{ "late set-up, client killed", "60", false, true, true, "Model initialization complete.", 0,
		  DisplayLossEnd::EarlierRunKept, DisplayLoss::ClientKilled },
		{ "rows, client killed", "60", false, true, false, "", 101, DisplayLossEnd::OwnRows, DisplayLoss::ClientKilled },
		{ "steps, the server DISPLAY names", "365", false, true, false, "Running solver from time", 0, DisplayLossEnd::Complete,
		  DisplayLoss::OtherServerEnds, true },
	};
	for (const Moment & m : moments) {
		// the late set-up is short: it is tried again when the hold came after the run's start (often
		// on a busy machine, where the test's look at the log comes late)
		const bool beforeStartRow = m.end == DisplayLossEnd::EarlierRunKept && !m.lateOutputs;
		bool heldBeforeStartRow = false;
		for (int attempt = 0; attempt < (beforeStartRow ? 24 : 1) && !(beforeStartRow && heldBeforeStartRow); ++attempt) {
			SCOPED_TRACE(std::string(m.name) + ", attempt " + std::to_string(attempt + 1));
			KorvinaTest::ScratchDir dir;
			const std::string project = SolverRun::copyWallExample(dir, "x", "2");
			const std::string root = dir.path("x/Wall1D");
			ASSERT_EQ(runProgram(dir, KORVINA_SOLVER_EXE, { "-x", QString::fromStdString(project) }).exitCode, 0);
			const std::map<std::string, std::string> earlier = filesBelow(root);
			const std::string earlierProject = SolverRun::readFile(project);
			SolverRun::replaceInFile(project, "unit=\"d\">2<", std::string("unit=\"d\">") + m.days + "<");
			if (m.lateOutputs) {
				SolverRun::replaceInFile(project, "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>\n"
					"\t\t\t\t\t<ZEK:Parameter name=\"StepSize\"", "<ZEK:Parameter name=\"Start\" unit=\"d\">364.9</ZEK:Parameter>\n"
					"\t\t\t\t\t<ZEK:Parameter name=\"StepSize\"");
				SolverRun::replaceInFile(project, "name=\"MaxTimeStep\" unit=\"min\">60<", "name=\"MaxTimeStep\" unit=\"min\">10<");
				ASSERT_NE(SolverRun::readFile(project).find("364.9"), std::string::npos);
			}
			const std::string screenlog = root + "/log/screenlog.txt";
			std::filesystem::remove(screenlog);
			const std::string hourly = root + "/results/HeatFluxOutside.k6o";

			OwnXServer server;
			ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
			QProcess process;
			QProcessEnvironment env = programEnvironment(dir);
			env.remove("QT_QPA_PLATFORM");
			env.insert("DISPLAY", server.display());
			std::unique_ptr<OwnXServer> otherServer;
			if (m.loss == DisplayLoss::OtherServerEnds) {
				otherServer.reset(new OwnXServer);
				ASSERT_FALSE(otherServer->display().isEmpty()) << "Xvfb did not start";
				env.insert("DISPLAY", otherServer->display());
			}
			else if (m.displayOption) {
				env.remove("DISPLAY");
			}
			// (what the display's libraries hold when Qt ends the process on a broken connection is
			// theirs; memory errors of the program's own are still reported)
			env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + (env.value("ASAN_OPTIONS").isEmpty() ? "" : ":")
				+ "detect_leaks=0");
			process.setProcessEnvironment(env);
			process.setProcessChannelMode(QProcess::MergedChannels);
			QStringList arguments;
			if (m.displayOption)
				arguments << "-display" << server.display();
			if (m.closeOnExit)
				arguments << "-x";
			arguments << QString::fromStdString(project);
			process.start(KORVINA_SOLVERUI_EXE, arguments);
			ASSERT_TRUE(process.waitForStarted(30000));
			const auto start = std::chrono::steady_clock::now();
			const auto due = [&] {
				if (m.hourlyRows > 0)
					return resultRowCount(hourly) >= m.hourlyRows;
				const std::string log = SolverRun::readFile(screenlog);
				return *m.logHolds == '\0' ? !log.empty() : log.find(m.logHolds) != std::string::npos;
			};
			while (!due() && process.state() == QProcess::Running
				   && std::chrono::steady_clock::now() - start < std::chrono::seconds(90))
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			ASSERT_TRUE(due()) << "the moment never came";
			const qint64 pid = process.processId();
			if (m.held) {
				// (a run that ended meanwhile is held as a zombie: the display then goes after its end)
				ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
				for (int i = 0; i < 2000 && !processIsStopped(pid) && process.state() == QProcess::Running; ++i)
					std::this_thread::sleep_for(std::chrono::milliseconds(1));
				heldBeforeStartRow = SolverRun::readFile(screenlog).find(running) == std::string::npos;
			}
			else {
				ASSERT_EQ(process.state(), QProcess::Running) << "the run ended before its display";
			}
			switch (m.loss) {
				case DisplayLoss::ServerEnds: server.end(); break;
				case DisplayLoss::ClientKilled: EXPECT_TRUE(killWindowClients(server.display())) << "no window"; break;
				case DisplayLoss::OtherServerEnds: otherServer->end(); break;
			}
			if (m.held)
				::kill(static_cast<pid_t>(pid), SIGCONT);
			ASSERT_TRUE(process.waitForFinished(120000)) << "the program ends with its display";
			const std::string output = QString::fromUtf8(process.readAll()).toStdString();
			const std::string log = SolverRun::readFile(screenlog);
			ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << output;
			EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos) << output;
			EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;

			std::map<std::string, std::string> after = filesBelow(root);
			for (const auto & f : after) {
				EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first;
				EXPECT_EQ(f.first.find(".kept"), std::string::npos) << f.first;
			}
			// a hold that came only after the start (the late set-up is short) may have let the run
			// write its start row: then it ends as one with rows
			DisplayLossEnd end = m.end;
			if (beforeStartRow && !heldBeforeStartRow && after["var/restart.bin"] != earlier.at("var/restart.bin"))
				end = DisplayLossEnd::OwnRows;
			if (end == DisplayLossEnd::Complete) {
				EXPECT_EQ(process.exitCode(), 0) << "a complete run is a success: " << output << log;
				EXPECT_EQ(log.find("Simulation aborted"), std::string::npos) << log;
				EXPECT_EQ(resultRowCount(hourly), std::stoul(m.days)*24 + 1);
				for (const char * own : { "log/summary.txt", "var/restart.bin" })
					EXPECT_EQ(after.count(own), 1u) << own;
				EXPECT_NE(after["log/summary.txt"].find("WallClockTime="), std::string::npos);
				EXPECT_TRUE(after["log/summary.txt"] != earlier.at("log/summary.txt")) << "the earlier run's summary";
				continue;
			}
			EXPECT_NE(process.exitCode(), 0) << "the run did not end: " << output;
			EXPECT_NE(log.find("Simulation aborted: the display of its window was lost."), std::string::npos) << output << log;
			if (end == DisplayLossEnd::OwnRows) {
				for (const char * own : { "log/summary.txt", "var/restart.bin", "var/inputs.txt" }) {
					EXPECT_EQ(after.count(own), 1u) << own;
					EXPECT_TRUE(after[own] != earlier.at(own)) << own << " is still the earlier run's";
				}
			}
			else {
				expectFilesAsBefore(earlier, after);
				std::ofstream(project, std::ios::binary | std::ios::trunc) << earlierProject;
			}

			const ProcessResult continued = runProgram(dir, KORVINA_SOLVER_EXE, { "-x", "-r", QString::fromStdString(project) });
			EXPECT_EQ(continued.exitCode, 0) << continued.output.toStdString();
			EXPECT_EQ(resultRowCount(hourly), (end == DisplayLossEnd::OwnRows ? 60u : 2u)*24 + 1) << "every hour once";
		}
		if (beforeStartRow) {
			EXPECT_TRUE(heldBeforeStartRow) << m.name << ": the process was never held before its start row";
		}
	}
}


#ifdef KORVINA_HAVE_XCB
/*! The geometries of the mapped windows directly below the root window of the display. */
std::vector<std::pair<QPoint, QSize>> topLevelWindows(const QString & display) {
	std::vector<std::pair<QPoint, QSize>> windows;
	xcb_connection_t * c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
	if (xcb_connection_has_error(c) == 0) {
		const xcb_screen_t * screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
		xcb_query_tree_reply_t * tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
		if (tree != nullptr) {
			const xcb_window_t * children = xcb_query_tree_children(tree);
			for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
				xcb_get_window_attributes_reply_t * attributes
					= xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
				xcb_get_geometry_reply_t * g = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
				if (attributes != nullptr && g != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
					windows.emplace_back(QPoint(g->x, g->y), QSize(g->width, g->height));
				std::free(attributes);
				std::free(g);
			}
			std::free(tree);
		}
	}
	xcb_disconnect(c);
	return windows;
}


/*! The picture of the screen of the display (null: none). */
QImage screenImage(const QString & display) {
	QImage image;
	xcb_connection_t * c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
	if (xcb_connection_has_error(c) == 0) {
		const xcb_screen_t * screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
		const int width = screen->width_in_pixels;
		const int height = screen->height_in_pixels;
		xcb_get_image_reply_t * reply = xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
			0, 0, screen->width_in_pixels, screen->height_in_pixels, ~0u), nullptr);
		if (reply != nullptr && reply->depth == 24 && xcb_get_image_data_length(reply) >= width*height*4)
			image = QImage(xcb_get_image_data(reply), width, height, width*4, QImage::Format_RGB32).copy();
		std::free(reply);
	}
	xcb_disconnect(c);
	return image;
}


TEST(KorvinaSolverUIProcess, ItsWindowsFitASmallScreen) {
	// the help and the refusal of an unknown option show in a window of their own: on a screen
	// smaller than its preferred size it takes the screen, its OK in view (screen shots for a
	// person to look at: the help's table in line)
	if (!xvfbAvailable())
		GTEST_SKIP() << "Xvfb is not installed";
	const struct { QSize screen; const char * scale; const char * argument; } rows[] = {
		{ QSize(800, 600), nullptr, "--help" },
		{ QSize(800, 600), nullptr, "--no-such-option" },
		{ QSize(800, 600), "1.25", "--help" },
		{ QSize(1366, 768), "1.25", "--help" },
	};
	for (const auto & row : rows) {
		// ("help_800x600@1.25")
		const QString name = QString("%1_%2x%3%4").arg(row.argument + 2).arg(row.screen.width()).arg(row.screen.height())
			.arg(row.scale != nullptr ? QString("@") + row.scale : QString());
		SCOPED_TRACE(name.toStdString());
		OwnXServer server(QString("%1x%2x24").arg(row.screen.width()).arg(row.screen.height()));
		ASSERT_FALSE(server.display().isEmpty());
		QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
		env.insert("DISPLAY", server.display());
		env.remove("QT_QPA_PLATFORM");
		env.remove("QT_SCALE_FACTOR");
		if (row.scale != nullptr)
			env.insert("QT_SCALE_FACTOR", row.scale);
		QProcess ui;
		ui.setProcessEnvironment(env);
		ui.setProcessChannelMode(QProcess::MergedChannels);
		ui.start(KORVINA_SOLVERUI_EXE, { row.argument });
		ASSERT_TRUE(ui.waitForStarted(10000));
		std::vector<std::pair<QPoint, QSize>> windows;
		// (a sanitised program on a busy machine may take long to show its window)
		for (int i = 0; i < 1200 && windows.empty() && ui.state() == QProcess::Running; ++i) {
			QThread::msleep(50);
			windows = topLevelWindows(server.display());
		}
		// (once it has painted)
		QThread::msleep(1000);
		const QImage shot = screenImage(server.display());
		ui.terminate();
		ui.waitForFinished(10000);
		ASSERT_FALSE(windows.empty()) << "no window shown; the program said: " << ui.readAll().toStdString();
		for (const auto & w : windows) {
			EXPECT_GE(w.first.x(), 0);
			EXPECT_GE(w.first.y(), 0);
			EXPECT_LE(w.first.x() + w.second.width(), row.screen.width()) << w.second.width();
			EXPECT_LE(w.first.y() + w.second.height(), row.screen.height()) << w.second.height();
		}
		ASSERT_FALSE(shot.isNull());
		std::filesystem::create_directories(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(shot.save(QString(KORVINA_SCREENSHOT_DIR) + "/solverui_" + name + ".png", "PNG"));
	}
}
#endif


/*! A display that answers slowly (each reply seconds late: a loaded server, a slow link, or held
	by another client's grab) is waited for: the program is not ended as one whose display does not
	answer. */
TEST(KorvinaSolverUIProcess, ASlowDisplayIsWaitedFor) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	OwnXServer live;
	ASSERT_FALSE(live.display().isEmpty()) << "Xvfb did not start";
	const int delays[] = { 3000, 7000 };
	std::vector<std::unique_ptr<SlowXServer>> slow;
	for (int delay : delays) {
		slow.emplace_back(new SlowXServer(live.display(), delay));
		ASSERT_FALSE(slow.back()->display().isEmpty()) << "no display to take";
	}
	// (and one whose set-up is answered and whose later replies are all held for 20 s, longer than a
	// silent display's limit: a server that lives, held by a grab begun after the set-up, say)
	XServerProxy grabbed(live.display(), -1, 0, 20000);
	ASSERT_FALSE(grabbed.display().isEmpty()) << "no display to take";
	const std::vector<std::pair<std::string, QString>> displays = {
		{ "replies 3000 ms late", slow[0]->display() }, { "replies 7000 ms late", slow[1]->display() },
		{ "replies held 20 s after the set-up", grabbed.display() },
	};
	std::vector<std::unique_ptr<KorvinaTest::ScratchDir>> dirs;
	std::vector<std::unique_ptr<QProcess>> programs;
	for (const auto & display : displays) {
		dirs.emplace_back(new KorvinaTest::ScratchDir);
		programs.emplace_back(new QProcess);
		programs.back()->setProcessEnvironment(xDisplayEnvironment(*dirs.back(), display.second));
		programs.back()->setProcessChannelMode(QProcess::MergedChannels);
		programs.back()->start(KORVINA_SOLVERUI_EXE, { "--help" });
		ASSERT_TRUE(programs.back()->waitForStarted(10000));
	}
	// (the questions of the start guard and its watchdog take longer than a silent display's limit,
	// and the grab ends before the program is looked at)
	std::this_thread::sleep_for(std::chrono::seconds(25));
	for (std::size_t i = 0; i < programs.size(); ++i) {
		SCOPED_TRACE(displays[i].first);
		QProcess & program = *programs[i];
		const bool running = program.state() == QProcess::Running;
		program.kill();
		program.waitForFinished();
		const std::string output = QString::fromUtf8(program.readAll()).toStdString();
		EXPECT_TRUE(running) << "the program ended: " << output;
		EXPECT_EQ(output.find("cannot be started"), std::string::npos) << output;
	}
}


/*! A Wayland socket where another protocol answers, a compositor that offers no compositor global,
	one without shared memory, one that closes the connection, one whose registry never ends and one
	that answers with an error, are said before Qt starts its Wayland platform (which would wait for ever on the first and
	the fourth, fault at the first window on the second, and say the others in its own words when it
	finds them late), also where Qt comes to Wayland past an X11 platform without a display, and so is
	a connection handed over that is no socket; no Wayland plugin of Qt is needed for that. */
TEST(KorvinaSolverUIProcess, AWaylandDisplayThatCannotServeIsSaidBeforeQtStarts) {
	char runtime[] = "/tmp/korvina_wl_XXXXXX";
	ASSERT_NE(::mkdtemp(runtime), nullptr);
	struct Remove {
		const char * path;
		~Remove() { std::filesystem::remove_all(path); }
	} remove{ runtime };
	const QString folder = runtime;
	// (where Qt's Wayland platform is not installed, a plugin file the guard finds and Qt never loads)
	bool plugins = false;
	for (const QString & path : QCoreApplication::libraryPaths())
		plugins = plugins || QDir(path + "/platforms").exists("libqwayland-generic.so");
	if (!plugins) {
		ASSERT_TRUE(QDir(folder).mkdir("platforms"));
		std::ofstream(runtime + std::string("/platforms/libqwayland-generic.so"));
	}
	const FakeWaylandCompositor web((folder + "/wl-web").toStdString(), FakeWaylandCompositor::OtherProtocol);
	const FakeWaylandCompositor bare((folder + "/wl-bare").toStdString(), FakeWaylandCompositor::NoCompositor);
	const FakeWaylandCompositor closing((folder + "/wl-close").toStdString(), FakeWaylandCompositor::Closing);
	const FakeWaylandCompositor flooding((folder + "/wl-flood").toStdString(), FakeWaylandCompositor::Flooding);
	const FakeWaylandCompositor erring((folder + "/wl-error").toStdString(), FakeWaylandCompositor::Erring);
	const FakeWaylandCompositor noShm((folder + "/wl-noshm").toStdString(), FakeWaylandCompositor::NoSharedMemory);
	// (a name with a line break and a terminal's escape)
	const FakeWaylandCompositor oddlyNamed((folder + "/wl-bare\n\x1b[2Jx").toStdString(), FakeWaylandCompositor::NoCompositor);
	ASSERT_TRUE(web.listening() && bare.listening() && closing.listening() && flooding.listening() && erring.listening()
				&& noShm.listening() && oddlyNamed.listening());
	const std::string notWayland =
		"the Wayland display 'wl-web' is no Wayland compositor (what answers there does not speak the Wayland protocol).";
	const struct {
		const char * name;
		const char * wayland;	// WAYLAND_DISPLAY
		std::string said;		// after "KorvinaSolverUI cannot be started: "
		const char * platforms = nullptr;	// QT_QPA_PLATFORM instead of -platform wayland
		const char * handedOver = nullptr;	// WAYLAND_SOCKET, of a descriptor the shell opens: 3</dev/null, 3<&0 of a pipe
		bool pluginOption = false;			// the plugin folder named by -platformpluginpath, not QT_QPA_PLATFORM_PLUGIN_PATH
	} cases[] = {
		{ "another protocol", "wl-web", notWayland },
		{ "no compositor global", "wl-bare", "the Wayland display 'wl-bare' offers no compositor." },
		{ "no shared memory", "wl-noshm", "the Wayland display 'wl-noshm' offers no shared memory." },
		{ "a name with control characters", "wl-bare\n\x1b[2Jx", "the Wayland display 'wl-bare\\n\\x1b[2Jx' offers no compositor.\n" },
		{ "closing the connection", "wl-close", "the Wayland display 'wl-close' was lost." },
		{ "a registry that never ends", "wl-flood", "the Wayland display 'wl-flood' does not answer." },
		{ "an error answer", "wl-error", "the Wayland display 'wl-error' refuses the connection: invalid object 7." },
		{ "X11 first without a display, then Wayland", "wl-web", notWayland, "xcb;wayland" },
		{ "X11 first without a display, then Wayland, no compositor global", "wl-bare",
		  "the Wayland display 'wl-bare' offers no compositor.", "XCB:x=1;nosuch;wayland" },
		{ "a device handed over", "wl-web", "the Wayland connection WAYLAND_SOCKET hands over (3) is no socket.", nullptr,
		  "3</dev/null" },
		{ "a pipe handed over", "wl-web", "the Wayland connection WAYLAND_SOCKET hands over (3) is no socket.", nullptr,
		  "3<&0" },
		// (Qt looks in the folder of the option first, and so does the guard)
		{ "the plugin in the folder of -platformpluginpath, another protocol", "wl-web", notWayland, nullptr, nullptr, true },
		{ "the plugin in the folder of -platformpluginpath, no compositor global", "wl-bare",
		  "the Wayland display 'wl-bare' offers no compositor.", nullptr, nullptr, true },
		// (Qt says it cannot find the plugin it loaded there and that found no compositor)
		{ "the plugin in the folder of -platformpluginpath, no compositor there", "wl-none",
		  "the platform 'wayland' cannot be started.", nullptr, nullptr, true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		QProcessEnvironment env = programEnvironment(dir);
		env.remove("QT_QPA_PLATFORM");
		env.remove("DISPLAY");
		env.remove("XDG_SESSION_TYPE");
		env.insert("XDG_RUNTIME_DIR", folder);
		env.insert("WAYLAND_DISPLAY", c.wayland);
		if (!plugins && !c.pluginOption)
			env.insert("QT_QPA_PLATFORM_PLUGIN_PATH", folder + "/platforms");
		if (c.platforms != nullptr)
			env.insert("QT_QPA_PLATFORM", c.platforms);
		QStringList arguments;
		if (c.pluginOption)
			arguments << "-platformpluginpath" << folder + "/platforms";
		if (c.platforms == nullptr)
			arguments << "-platform" << "wayland";
		arguments << "--help";
		QProcess process;
		process.setProcessEnvironment(env);
		process.setProcessChannelMode(QProcess::MergedChannels);
		if (c.handedOver != nullptr) {
			env.insert("WAYLAND_SOCKET", "3");
			process.setProcessEnvironment(env);
			process.start("sh", QStringList{ "-c", QString("exec \"$0\" \"$@\" %1").arg(c.handedOver), KORVINA_SOLVERUI_EXE } + arguments);
		}
		else
			process.start(KORVINA_SOLVERUI_EXE, arguments);
		expectEndsWithOne(process, "KorvinaSolverUI cannot be started: " + c.said);
	}
}


/*! A Wayland compositor that takes the connection and never answers (hung) is not waited for, one
	that closes it is said as lost, and the XComposite platforms that find no compositor are said as
	platforms that cannot be started (not a fault in their start). Where Qt's Wayland platforms are there. */
TEST(KorvinaSolverUIProcess, AWaylandDisplayThatCannotServeIsSaidAndEndsWithOne) {
	bool plugins = false;
	for (const QString & path : QCoreApplication::libraryPaths())
		plugins = plugins || QDir(path + "/platforms").exists("libqwayland-generic.so");
	if (!plugins)
		GTEST_SKIP() << "no Wayland platform of Qt";
	// (a folder of its own, short enough for a socket's path, that the programs' scratch folders leave alone)
	char runtime[] = "/tmp/korvina_wl_XXXXXX";
	ASSERT_NE(::mkdtemp(runtime), nullptr);
	struct Remove {
		const char * path;
		~Remove() { std::filesystem::remove_all(path); }
	} remove{ runtime };
	const QString folder = runtime;
	const FakeWaylandCompositor hung((folder + "/wl-hung").toStdString(), FakeWaylandCompositor::Hung);
	const FakeWaylandCompositor closing((folder + "/wl-close").toStdString(), FakeWaylandCompositor::Closing);
	ASSERT_TRUE(hung.listening() && closing.listening());
	const std::string silent = "the Wayland display 'wl-hung' does not answer.";
	// (one that answers the guard and floods Qt's own connection: a compositor made for each row)
	std::unique_ptr<FakeWaylandCompositor> flooding;
	const struct {
		const char * name;
		const char * wayland;			// WAYLAND_DISPLAY
		const char * platform;			// -platform (null: none)
		const char * platformVariable;	// QT_QPA_PLATFORM (null: not set)
		bool session;					// a KDE Wayland session
		std::string said;				// after "KorvinaSolverUI cannot be started: "
	} cases[] = {
		{ "-platform wayland, hung", "wl-hung", "wayland", nullptr, false, silent },
		{ "-platform wayland-egl, hung", "wl-hung", "wayland-egl", nullptr, false, silent },
		{ "QT_QPA_PLATFORM wayland;xcb, hung", "wl-hung", nullptr, "wayland;xcb", false, silent },
		{ "a KDE Wayland session, hung", "wl-hung", nullptr, nullptr, true, silent },
		{ "-platform wayland, closing", "wl-close", "wayland", nullptr, false, "the Wayland display 'wl-close' was lost." },
		{ "-platform wayland, Qt's connection flooded", "wl-floodqt", "wayland", nullptr, false,
		  "the Wayland display 'wl-floodqt' was lost.\n" },
		{ "-platform wayland-xcomposite-glx, none", "wl-none", "wayland-xcomposite-glx", nullptr, false,
		  "the platform 'wayland-xcomposite-glx' cannot be started (the Wayland display 'wl-none' cannot be reached)." },
		{ "-platform wayland-xcomposite-egl, none", "wl-none", "wayland-xcomposite-egl", nullptr, false,
		  "the platform 'wayland-xcomposite-egl' cannot be started (the Wayland display 'wl-none' cannot be reached)." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		flooding.reset();
		flooding.reset(new FakeWaylandCompositor((folder + "/wl-floodqt").toStdString(), FakeWaylandCompositor::FloodingAfterTheFirst));
		ASSERT_TRUE(flooding->listening());
		KorvinaTest::ScratchDir dir;
		QProcessEnvironment env = programEnvironment(dir);
		env.remove("QT_QPA_PLATFORM");
		env.remove("DISPLAY");
		env.remove("XDG_SESSION_TYPE");
		env.insert("XDG_RUNTIME_DIR", folder);
		env.insert("WAYLAND_DISPLAY", c.wayland);
		if (c.platformVariable != nullptr)
			env.insert("QT_QPA_PLATFORM", c.platformVariable);
		if (c.session) {
			env.insert("XDG_SESSION_TYPE", "wayland");
			env.insert("XDG_CURRENT_DESKTOP", "KDE");
			env.remove("XDG_SESSION_DESKTOP");
		}
		QStringList arguments;
		if (c.platform != nullptr)
			arguments << "-platform" << c.platform;
		arguments << "--help";
		QProcess process;
		process.setProcessEnvironment(env);
		process.setProcessChannelMode(QProcess::MergedChannels);
		process.start(KORVINA_SOLVERUI_EXE, arguments);
		const std::string output = expectEndsWithOne(process, "KorvinaSolverUI cannot be started: " + c.said);
		EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos) << output;
	}
}


/*! A display name with a line break or a terminal's escapes is said in one line, its control
	characters shown escaped. */
TEST(KorvinaSolverUIProcess, ADisplayNameWithControlCharactersIsSaidInOneLine) {
	// (a display of the tests' own range that nobody serves now)
	const struct { const char * display; const char * said; } rows[] = {
		{ ":7799\nsecond line", "the display ':7799\\nsecond line' cannot be reached.\n" },
		{ ":7799\x1b[2J\x1b[31mX", "the display ':7799\\x1b[2J\\x1b[31mX' cannot be reached.\n" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.said);
		KorvinaTest::ScratchDir dir;
		QProcessEnvironment env = xDisplayEnvironment(dir, row.display);
		env.insert("XAUTHORITY", "/nonexistent/cookies");
		QProcess process;
		process.setProcessEnvironment(env);
		process.setProcessChannelMode(QProcess::MergedChannels);
		process.start(KORVINA_SOLVERUI_EXE, QStringList{ "--help" });
		expectEndsWithOne(process, "KorvinaSolverUI cannot be started: " + std::string(row.said));
	}
}


/*! An authorization file the X library is held in (a pipe nobody writes, a file of many gigabytes
	it is still reading) is named after the bound, though the display itself answers at once. */
TEST(KorvinaSolverUIProcess, AnAuthorizationFileTheXLibraryIsHeldInIsNamed) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	OwnXServer live;
	ASSERT_FALSE(live.display().isEmpty()) << "Xvfb did not start";
	KorvinaTest::ScratchDir files;
	const std::string fifo = files.path("cookies.fifo");
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
	// a pipe whose writer holds it open and says nothing: the read blocks inside the X library's stream
	const std::string silentFifo = files.path("silent.fifo");
	ASSERT_EQ(::mkfifo(silentFifo.c_str(), 0600), 0);
	const int silentWriter = ::open(silentFifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
	ASSERT_GE(silentWriter, 0);
	struct Close {
		int fd;
		~Close() { ::close(fd); }
	} closeWriter{ silentWriter };
	// (sparse: it takes no room)
	const std::string huge = files.write("cookies.huge", "");
	std::error_code error;
	std::filesystem::resize_file(huge, 40ull << 30, error);
	ASSERT_FALSE(error) << error.message();
	const std::string rows[] = { fifo, silentFifo, huge };
	std::vector<std::unique_ptr<QProcess>> processes;
	// (the rows run side by side: each waits for the bound)
	for (const std::string & cookies : rows) {
		QProcessEnvironment env = xDisplayEnvironment(files, live.display());
		env.insert("XAUTHORITY", QString::fromStdString(cookies));
		processes.push_back(std::make_unique<QProcess>());
		processes.back()->setProcessEnvironment(env);
		processes.back()->setProcessChannelMode(QProcess::MergedChannels);
		processes.back()->start(KORVINA_SOLVERUI_EXE, QStringList{ "--help" });
	}
	for (std::size_t i = 0; i < processes.size(); ++i) {
		SCOPED_TRACE(rows[i]);
		expectEndsWithOne(*processes[i], "KorvinaSolverUI cannot be started: the authorization file '" + rows[i]
						  + "' (XAUTHORITY) cannot be read.\n");
	}
}


/*! A cookie handed over by a pipe (XAUTHORITY=<(xauth extract - ...), the pipe's writer gone) is
	read only once: the program starts on the display that wants it, as any X client would, and a
	display that does not answer is said as such, the pipe being read. So is one whose cookie file is
	handed over as an open descriptor (XAUTHORITY=/proc/self/fd/N), a file's or the cookies another
	program kept in memory: a descriptor the program starts with is not one being read. A pipe
	larger than any file of cookies is said so; one read slowly leaves the display's question what
	is left of the start's bound. */
TEST(KorvinaSolverUIProcess, ACookieHandedOverByAPipeLetsTheProgramStart) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	CookieXServer server;
	ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
	const HungXServer hung;
	ASSERT_FALSE(hung.display().isEmpty()) << "Xvfb did not start";
	QFile cookies(server.cookies());
	ASSERT_TRUE(cookies.open(QIODevice::ReadOnly));
	const QByteArray cookie = cookies.readAll();
	ASSERT_FALSE(cookie.isEmpty());
	enum class HandedOver { Pipe, FileDescriptor, MemoryDescriptor, LargePipe, SlowPipe };
	const std::string silent = "KorvinaSolverUI cannot be started: the display '" + hung.display().toStdString() + "' does not answer.\n";
	// (empty: the program starts)
	const struct { HandedOver how; QString display; std::string said; } rows[] = {
		{ HandedOver::Pipe, server.display(), "" },
		{ HandedOver::Pipe, hung.display(), silent },
		{ HandedOver::FileDescriptor, server.display(), "" },
		{ HandedOver::FileDescriptor, hung.display(), silent },
		{ HandedOver::MemoryDescriptor, hung.display(), silent },
		{ HandedOver::SlowPipe, hung.display(), silent },
		{ HandedOver::LargePipe, server.display(), "KorvinaSolverUI cannot be started: the authorization file '/dev/fd/%1' (XAUTHORITY) "
		  "holds more than 16 MiB.\n" },
	};
	KorvinaTest::ScratchDir dir;
	std::vector<std::unique_ptr<QProcess>> programs;
	std::vector<std::string> said;
	std::vector<std::chrono::steady_clock::time_point> started;
	// (the pipe larger than the bound is fed while the program reads it, and closed by its reader)
	std::vector<std::thread> feeders;
	struct Join {
		std::vector<std::thread> & threads;
		~Join() {
			for (std::thread & thread : threads)
				thread.join();
		}
	} joinFeeders{ feeders };
	for (const auto & row : rows) {
		// (the read end alone is handed to the program, its bytes all in the pipe already)
		int fd = -1;
		const bool piped = row.how == HandedOver::Pipe || row.how == HandedOver::LargePipe || row.how == HandedOver::SlowPipe;
		if (piped) {
			int pipe[2] = { -1, -1 };
			ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
			fd = pipe[0];
			if (row.how == HandedOver::Pipe) {
				ASSERT_EQ(::write(pipe[1], cookie.constData(), static_cast<std::size_t>(cookie.size())), cookie.size());
				::close(pipe[1]);
			}
			else if (row.how == HandedOver::SlowPipe)
				// (the cookie given over 12 s, a byte at a time)
				feeders.emplace_back([writer = pipe[1], cookie]() {
					for (char byte : cookie) {
						std::this_thread::sleep_for(std::chrono::milliseconds(12000 / cookie.size()));
						if (::write(writer, &byte, 1) != 1)
							break;
					}
					::close(writer);
				});
			else
				feeders.emplace_back([writer = pipe[1], cookie]() {
					sigset_t broken;
					sigemptyset(&broken);
					sigaddset(&broken, SIGPIPE);
					pthread_sigmask(SIG_BLOCK, &broken, nullptr);
					const QByteArray chunk = cookie.repeated(65536 / cookie.size() + 1);
					for (qint64 written = 0; written <= (17 << 20); written += chunk.size())
						if (::write(writer, chunk.constData(), static_cast<std::size_t>(chunk.size())) <= 0)
							break;
					::close(writer);
				});
		}
		else if (row.how == HandedOver::FileDescriptor)
			fd = ::open(server.cookies().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
		else {
			fd = ::memfd_create("authorization", MFD_CLOEXEC);
			ASSERT_EQ(::write(fd, cookie.constData(), static_cast<std::size_t>(cookie.size())), cookie.size());
		}
		ASSERT_GE(fd, 0);
		struct Close {
			int fd;
			~Close() { ::close(fd); }
		} closeHanded{ fd };
		ASSERT_EQ(::fcntl(fd, F_SETFD, 0), 0);
		QProcessEnvironment env = xDisplayEnvironment(dir, row.display);
		env.insert("XAUTHORITY", QString(piped ? "/dev/fd/%1" : "/proc/self/fd/%1").arg(fd));
		said.push_back(QString::fromStdString(row.said).replace("%1", QString::number(fd)).toStdString());
		programs.push_back(std::make_unique<QProcess>());
		programs.back()->setProcessEnvironment(env);
		programs.back()->setProcessChannelMode(QProcess::MergedChannels);
		started.push_back(std::chrono::steady_clock::now());
		programs.back()->start(KORVINA_SOLVERUI_EXE, { "--help" });
		ASSERT_TRUE(programs.back()->waitForStarted(10000));
	}
	for (std::size_t i = 0; i < programs.size(); ++i) {
		SCOPED_TRACE(std::to_string(i) + ": " + rows[i].display.toStdString());
		QProcess & program = *programs[i];
		if (said[i].empty()) {
			// (a refused connection ends the program at once)
			program.waitForFinished(4000);
			const bool running = program.state() == QProcess::Running;
			program.kill();
			program.waitForFinished();
			const std::string output = QString::fromUtf8(program.readAll()).toStdString();
			EXPECT_TRUE(running) << "the program ended: " << output;
			EXPECT_EQ(output.find("cannot be started"), std::string::npos) << output;
			continue;
		}
		expectEndsWithOne(program, said[i]);
		// (the programs before it end within the bound too)
		EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started[i]).count(), 22);
	}
}


/*! The display going once the window is up is said in the program's words, as the editor says it,
	and the program ends with 1. */
TEST(KorvinaSolverUIProcess, ADisplayLostAfterTheStartIsSaidAndEndsWithOne) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	OwnXServer server;
	ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
	KorvinaTest::ScratchDir dir;
	QProcess process;
	process.setProcessEnvironment(xDisplayEnvironment(dir, server.display()));
	process.setProcessChannelMode(QProcess::MergedChannels);
	// (the help window stays up until it is closed)
	process.start(KORVINA_SOLVERUI_EXE, { "--help" });
	ASSERT_TRUE(process.waitForStarted(10000));
	process.waitForFinished(3000);
	ASSERT_EQ(process.state(), QProcess::Running) << QString::fromUtf8(process.readAll()).toStdString();
	server.end();
	const std::string output = expectEndsWithOne(process, "KorvinaSolverUI ended: the display '" + server.display().toStdString()
		+ "' was lost.\n", 20000);
	EXPECT_EQ(output.find("The X11 connection broke"), std::string::npos) << output;
}


/*! No display to show the program on when it starts (none named, or the one named, by DISPLAY or
	-display, has no server, or its server hangs), or a platform that cannot be started (unknown,
	named empty, without a screen, one that ends the program itself, VNC's on a port in use; by
	-platform, QT_QPA_PLATFORM or in a list to try): the program says why, names the display or each platform once, and ends
	with 1, for help too; it neither waits nor aborts, and no run starts. */
TEST(KorvinaSolverUIProcess, NoDisplayAtTheStartIsSaidAndEndsWithOne) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	// a server that is there, and one that takes connections and never answers (it hangs)
	OwnXServer live;
	ASSERT_FALSE(live.display().isEmpty()) << "Xvfb did not start";
	const HungXServer hung;
	ASSERT_FALSE(hung.display().isEmpty()) << "Xvfb did not start";
	// (one that refuses the program without its cookie)
	CookieXServer refusing;
	ASSERT_FALSE(refusing.display().isEmpty()) << "Xvfb did not start";
	// (a display whose server has ended, after the others took theirs: nothing answers there)
	// (its number stays taken by a lock file of the test's own, so that no other program's test
	// server takes it meanwhile and answers there)
	QString gone;
	struct HeldNumber {
		std::string lock;
		~HeldNumber() {
			if (!lock.empty())
				std::filesystem::remove(lock);
		}
	} held;
	{
		OwnXServer server;
		ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
		gone = server.display();
		server.end();
		const std::string lock = "/tmp/.X" + gone.mid(1).toStdString() + "-lock";
		if (std::FILE * file = std::fopen(lock.c_str(), "wx")) {
			std::fprintf(file, "%10d\n", static_cast<int>(::getpid()));
			std::fclose(file);
			held.lock = lock;
		}
		ASSERT_FALSE(held.lock.empty()) << "the ended server's number was taken at once";
	}
	// (one that answers the first question and none after it)
	OnceAnsweringXServer once(live.display());
	ASSERT_FALSE(once.display().isEmpty()) << "no display to take";
	// (one at its client limit: it refuses every program)
	RefusingXServer full("Maximum number of clients reached");
	ASSERT_FALSE(full.display().isEmpty()) << "no display to take";
	// (one on TCP only that refuses the program without its cookie, named ":N")
	RefusingXServer tcpOnly("Authorization required, but no authorization protocol specified", false, RefusingXServer::OnTcpOnly);
	ASSERT_FALSE(tcpOnly.display().isEmpty()) << "no display to take";
	// (one reached by its abstract socket only, as with a private /tmp, that refuses the program)
	RefusingXServer abstractOnly("Authorization required, but no authorization protocol specified", false,
								 RefusingXServer::OnAbstractOnly);
	ASSERT_FALSE(abstractOnly.display().isEmpty()) << "no display to take";
	enum class Server { None, Gone, Live, Hung, Once, Refusing, LiveScreen1, Full, TcpOnly, AbstractOnly };
	const auto displayOf = [&](Server server) {
		return server == Server::Full ? full.display() : server == Server::TcpOnly ? tcpOnly.display()
			: server == Server::AbstractOnly ? abstractOnly.display()
			: server == Server::Gone ? gone : server == Server::Live ? live.display() : server == Server::Once ? once.display()
			: server == Server::Refusing ? refusing.display() : server == Server::LiveScreen1 ? live.display() + ".1"
			: hung.display();
	};
	const std::string named = "the display '%1' cannot be reached.";
	const std::string none = "no display is named (DISPLAY is not set).";
	const std::string silent = "the display '%1' does not answer.";
	const std::string noScreen = "the platform 'linuxfb' has no screen.";
	const std::string noPlatform = "no platform is named (the platform name is empty).";
	// (a port another server has taken: the VNC platform cannot serve its screen there)
	const TakenTcpPort taken;
	ASSERT_NE(taken.port(), 0) << "no port to take";
	const std::string vncOnTaken = "vnc:port=" + std::to_string(taken.port());
	const std::string vncListOnTaken = "nosuch;VNC:size=640x480:port=" + std::to_string(taken.port());
	const std::string portInUse = "the platform 'vnc' cannot be started (its port " + std::to_string(taken.port()) + " is in use).";
	// (the port Qt takes: the last one named, as a 16-bit number)
	int otherPort = 0;
	{
		const TakenTcpPort probe;
		otherPort = probe.port();
	}
	const std::string vncLastOnTaken = "vnc:port=" + std::to_string(otherPort) + ":port=" + std::to_string(taken.port());
	const std::string vncAbove16Bits = "vnc:port=" + std::to_string(taken.port() + 65536);
	// (VNC reached past the platforms before it that cannot start: X11 without a display, Wayland
	// without a compositor)
	const std::string x11ThenVncOnTaken = "xcb;vnc:port=" + std::to_string(taken.port());
	const std::string waylandThenVncOnTaken = "wayland;vnc:port=" + std::to_string(taken.port());
	// (where Qt's Wayland platform is not installed, a plugin file the guard finds and Qt cannot load)
	KorvinaTest::ScratchDir pluginDir;
	bool waylandPlugin = false;
	for (const QString & path : QCoreApplication::libraryPaths())
		waylandPlugin = waylandPlugin || QDir(path + "/platforms").exists("libqwayland-generic.so");
	const QString fakePlugins = QString::fromStdString(pluginDir.path("platforms"));
	if (!waylandPlugin) {
		ASSERT_TRUE(QDir().mkpath(fakePlugins));
		std::ofstream((fakePlugins + "/libqwayland-generic.so").toStdString());
	}
	const struct {
		const char * name;
		Server display;				// the one DISPLAY names (None: not set)
		Server displayOption;		// the one -display names (None: no -display)
		bool help;
		const std::string & said;	// after "KorvinaSolverUI cannot be started: " (%1: the display)
		const char * platform = nullptr;		// -platform (null: none)
		const char * platformVariable = nullptr;	// QT_QPA_PLATFORM (null: not set)
		const char * session = nullptr;			// XDG_SESSION_TYPE (null: not set)
		const char * logging = nullptr;			// QT_LOGGING_RULES (null: not set)
		bool waylandPlugin = false;				// Qt's Wayland platform there (a file of its name at least)
	} cases[] = {
		{ "DISPLAY not set", Server::None, Server::None, false, none },
		{ "DISPLAY not set, help", Server::None, Server::None, true, none },
		{ "DISPLAY without server", Server::Gone, Server::None, false, named },
		{ "-display without server", Server::None, Server::Gone, false, named },
		{ "-display without server, help", Server::None, Server::Gone, true, named },
		{ "DISPLAY of a hung server", Server::Hung, Server::None, false, silent },
		{ "-display of a hung server, help", Server::Live, Server::Hung, true, silent },
		{ "DISPLAY of a server that answers once, help", Server::Once, Server::None, true, silent },
		{ "DISPLAY of a server that refuses the program", Server::Refusing, Server::None, false,
		  "the display '%1' refuses the connection (not authorized)." },
		{ "DISPLAY of a server at its client limit, help", Server::Full, Server::None, true,
		  "the display '%1' refuses the connection: Maximum number of clients reached." },
		{ "DISPLAY ':N' of a server on TCP only that refuses the program, help", Server::TcpOnly, Server::None, true,
		  "the display '%1' refuses the connection (not authorized)." },
		{ "DISPLAY ':N' of a server on its abstract socket only that refuses the program, help", Server::AbstractOnly,
		  Server::None, true, "the display '%1' refuses the connection (not authorized)." },
		{ "-display of a screen the server has not, help", Server::None, Server::LiveScreen1, true, "the display '%1' has no screen 1." },
		// (the EGL platforms open the X display too, and Qt goes on to X11 where it cannot start Wayland's)
		{ "-platform eglfs on a hung server, help", Server::Hung, Server::None, true, silent, "eglfs" },
		{ "QT_QPA_PLATFORM minimalegl on a hung server", Server::Hung, Server::None, false, silent, nullptr, "minimalegl" },
		{ "a Wayland session on a hung server, help", Server::Hung, Server::None, true, silent, nullptr, nullptr, "wayland" },
		{ "-platform linuxfb without frame buffer", Server::None, Server::None, false, noScreen, "linuxfb:fb=/dev/null" },
		{ "-platform linuxfb without frame buffer, help", Server::Live, Server::None, true, noScreen, "linuxfb:fb=/dev/null" },
		{ "QT_QPA_PLATFORM linuxfb without frame buffer", Server::None, Server::None, false, noScreen, nullptr,
		  "linuxfb:fb=/dev/null" },
		{ "QT_QPA_PLATFORM with linuxfb after an unknown one", Server::None, Server::None, false, noScreen, nullptr,
		  "nosuch;linuxfb:fb=/dev/null" },
		{ "-platform ''", Server::Live, Server::None, false, noPlatform, "" },
		{ "-platform ';;'", Server::Live, Server::None, false, noPlatform, ";;" },
		{ "QT_QPA_PLATFORM ';;'", Server::Live, Server::None, false, noPlatform, nullptr, ";;" },
		{ "QT_QPA_PLATFORM of an unknown one twice and empty ones", Server::Live, Server::None, false,
		  "the platform 'nosuch' cannot be found.", nullptr, "nosuch;;NoSuch;" },
		{ "QT_QPA_PLATFORM ' ;xcb' without server", Server::Gone, Server::None, false, named, nullptr, " ;xcb" },
		{ "QT_QPA_PLATFORM 'xcb;;xcb' without server", Server::Gone, Server::None, false, named, nullptr, "xcb;;xcb" },
		{ "-platform minimalegl without an EGL window surface", Server::Live, Server::None, false,
		  "the platform 'minimalegl' cannot be started.", "minimalegl" },
		{ "QT_QPA_PLATFORM minimalegl before X11", Server::Live, Server::None, true,
		  "the platform 'minimalegl' cannot be started.", nullptr, "minimalegl;xcb" },
		{ "-platform of an unknown one", Server::Live, Server::None, false, "the platform 'nosuch' cannot be found.", "nosuch",
		  "xcb" },
		{ "QT_QPA_PLATFORM of an unknown one", Server::Live, Server::None, false, "the platform 'nosuch' cannot be found.",
		  nullptr, "NoSuch" },
		{ "-platform vnc on a port in use, help", Server::Live, Server::None, true, portInUse, vncOnTaken.c_str() },
		{ "QT_QPA_PLATFORM with vnc on a port in use after an unknown one", Server::None, Server::None, false, portInUse,
		  nullptr, vncListOnTaken.c_str() },
		{ "-platform vnc on a port in use, Qt's messages turned off, help", Server::None, Server::None, true, portInUse,
		  vncOnTaken.c_str(), nullptr, nullptr, "*=false" },
		{ "QT_QPA_PLATFORM vnc on a port in use, Qt's warnings turned off", Server::None, Server::None, false, portInUse,
		  nullptr, vncOnTaken.c_str(), nullptr, "default.warning=false" },
		{ "-platform vnc naming a free port, then one in use, help", Server::None, Server::None, true, portInUse,
		  vncLastOnTaken.c_str() },
		{ "-platform vnc naming a port in use above 16 bits, help", Server::None, Server::None, true, portInUse,
		  vncAbove16Bits.c_str() },
		{ "QT_QPA_PLATFORM X11 without a display, then vnc on a port in use, Qt's messages turned off", Server::None,
		  Server::None, false, portInUse, nullptr, x11ThenVncOnTaken.c_str(), nullptr, "*=false" },
		{ "-platform Wayland without a compositor, then vnc on a port in use, Qt's warnings turned off, help", Server::None,
		  Server::None, true, portInUse, waylandThenVncOnTaken.c_str(), nullptr, nullptr, "default.warning=false", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		const std::string project = SolverRun::copyWallExample(dir, "n", "2");
		QProcessEnvironment env = programEnvironment(dir);
		env.remove("QT_QPA_PLATFORM");
		env.remove("DISPLAY");
		env.remove("WAYLAND_DISPLAY");
		env.remove("XDG_SESSION_TYPE");
		env.insert("XAUTHORITY", "/nonexistent/cookies");
		if (c.platformVariable != nullptr)
			env.insert("QT_QPA_PLATFORM", c.platformVariable);
		if (c.session != nullptr) {
			env.insert("XDG_SESSION_TYPE", c.session);
			env.insert("XDG_CURRENT_DESKTOP", "KDE");
			env.remove("XDG_SESSION_DESKTOP");
		}
		if (c.display != Server::None)
			env.insert("DISPLAY", displayOf(c.display));
		if (c.logging != nullptr)
			env.insert("QT_LOGGING_RULES", c.logging);
		if (c.waylandPlugin && !waylandPlugin)
			env.insert("QT_QPA_PLATFORM_PLUGIN_PATH", fakePlugins);
		if (c.waylandPlugin)
			env.insert("WAYLAND_DISPLAY", "korvina-no-compositor");
		QStringList arguments;
		if (c.displayOption != Server::None)
			arguments << "-display" << displayOf(c.displayOption);
		if (c.platform != nullptr)
			arguments << "-platform" << c.platform;
		arguments << (c.help ? QString("--help") : QString::fromStdString(project));
		QProcess process;
		process.setProcessEnvironment(env);
		process.setProcessChannelMode(QProcess::MergedChannels);
		process.start(KORVINA_SOLVERUI_EXE, arguments);
		const Server shown = c.displayOption != Server::None ? c.displayOption : c.display;
		const QString said = QString::fromStdString("KorvinaSolverUI cannot be started: " + c.said)
			.replace("%1", shown != Server::None ? displayOf(shown) : QString());
		const std::string output = expectEndsWithOne(process, said.toStdString(), 60000);
		EXPECT_EQ(output.find("Reinstalling"), std::string::npos) << output;
		EXPECT_FALSE(std::filesystem::exists(dir.path("n/Wall1D/log"))) << "a run started";
	}
	{
		// (and where its port is free, the VNC platform serves: the help waits for its reader)
		int freePort = 0;
		{
			const TakenTcpPort probe;
			freePort = probe.port();
		}
		ASSERT_NE(freePort, 0) << "no port to take";
		QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
		env.remove("QT_QPA_PLATFORM");
		QProcess process;
		process.setProcessEnvironment(env);
		process.setProcessChannelMode(QProcess::MergedChannels);
		process.start(KORVINA_SOLVERUI_EXE, { "-platform", QString("vnc:port=%1").arg(freePort), "--help" });
		ASSERT_TRUE(process.waitForStarted(10000));
		EXPECT_FALSE(process.waitForFinished(8000)) << "the program ended: " << process.readAll().toStdString();
		process.kill();
		process.waitForFinished();
		EXPECT_FALSE(process.readAll().contains("cannot be started"));
	}
	{
		// (a port below the first one users may take: the program of a user is told it cannot take it,
		// with Qt's messages turned off too, where Qt comes to VNC past X11 without a display)
		std::ifstream first("/proc/sys/net/ipv4/ip_unprivileged_port_start");
		int unprivileged = 0;
		first >> unprivileged;
		if (::geteuid() == 0 && unprivileged > 905 && QFileInfo::exists("/usr/bin/setpriv")) {
			// (the guard ends the program before anything of a scratch folder, which the user could not read, is needed)
			QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
			env.remove("DISPLAY");
			env.insert("QT_QPA_PLATFORM", "xcb;vnc:port=905");
			env.insert("QT_LOGGING_RULES", "*=false");
			env.insert("HOME", "/tmp");
			QProcess process;
			process.setProcessEnvironment(env);
			process.setProcessChannelMode(QProcess::MergedChannels);
			process.start("/usr/bin/setpriv", { "--reuid=65534", "--regid=65534", "--clear-groups", KORVINA_SOLVERUI_EXE, "--help" });
			expectEndsWithOne(process, "KorvinaSolverUI cannot be started: the platform 'vnc' cannot be started (its port 905 cannot be "
							  "taken: Permission denied).", 30000);
		}
	}
}
