// The program as a process: a complete run of the wall example that ends by itself, and a missing
// project file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include <signal.h>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/ScratchDir.h>

#include "SolverRunSupport.h"

namespace {

struct ProcessResult {
	bool finished = false;
	int exitCode = -1;
	QString output;
};

ProcessResult runProgram(const KorvinaTest::ScratchDir & dir, const char * exe, const QStringList & arguments) {
	QProcess process;
	QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
	env.insert("QT_QPA_PLATFORM", "offscreen");
	// the offscreen platform never frees its screen objects; in sanitizer builds that is no leak of ours
	const std::string suppressions = dir.write("lsan.supp", std::string("leak:libfontconfig.so\n")
											   + KorvinaTest::offscreenPlatformLeakSuppressions());
	env.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + suppressions + ":print_suppressions=0"));
	process.setProcessEnvironment(env);
	process.setProcessChannelMode(QProcess::MergedChannels);
	process.start(exe, arguments);
	ProcessResult res;
	res.finished = process.waitForFinished(120000);
	if (!res.finished) {
		process.kill();
		process.waitForFinished();
	}
	res.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
	res.output = QString::fromUtf8(process.readAll());
	return res;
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
	const std::filesystem::path lock = dir.path("ui/Wall1D/solver.lock");
	for (int i = 0; i < 6000 && !std::filesystem::exists(lock); ++i)
		QThread::msleep(5);
	ASSERT_TRUE(std::filesystem::exists(lock));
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
	EXPECT_TRUE(ui.output.contains(QString("is in use by another solver run (process %1)").arg(console.processId())))
		<< ui.output.toStdString();
	EXPECT_TRUE(listing() == before);
	::kill(static_cast<pid_t>(console.processId()), SIGKILL);
	::kill(static_cast<pid_t>(console.processId()), SIGCONT);
	console.waitForFinished();
}
