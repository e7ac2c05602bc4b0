#ifndef SolverUI_tests_SolverRunSupportH
#define SolverUI_tests_SolverRunSupportH

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

#include <KorvinaTest/ScratchDir.h>

#include <KORVINA/ArgParser.h>

#include "SolverUI/SolverMainWindow.h"
#include "SolverUI/SolverThread.h"

namespace SolverRun {

/*! A copy of a bundled example (project, materials, climate data) below the directory, with the
	given duration (e.g. "30" with unit "d"). */
inline std::string copyExample(const KorvinaTest::ScratchDir & dir, const std::string & subDir, const std::string & name,
							   const std::string & durationValue, const std::string & durationUnit = "d")
{
	const std::filesystem::path target = std::filesystem::path(dir.path(subDir));
	std::filesystem::create_directories(target);
	std::filesystem::copy(std::string(KORVINA_EXAMPLES_DIR) + "/" + name, target,
						  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
	const std::string project = (target / (name + ".k6p")).string();
	if (!durationValue.empty()) {
		std::ifstream in(project);
		std::stringstream text;
		text << in.rdbuf();
		std::string s = text.str();
		// whatever the example's own duration is
		const std::string open = "<ZEK:Parameter name=\"Duration\"";
		const std::string close = "</ZEK:Parameter>";
		const std::size_t pos = s.find(open);
		const std::size_t end = pos == std::string::npos ? pos : s.find(close, pos);
		EXPECT_NE(end, std::string::npos);
		if (end != std::string::npos)
			s.replace(pos, end + close.size() - pos, open + " unit=\"" + durationUnit + "\">" + durationValue + close);
		std::ofstream(project) << s;
	}
	return project;
}

/*! A copy of the bundled heat-only wall example; its own year is longer than a test needs, so ten
	days by default. */
inline std::string copyWallExample(const KorvinaTest::ScratchDir & dir, const std::string & subDir,
								   const std::string & durationValue = "10", const std::string & durationUnit = "d")
{
	return copyExample(dir, subDir, "Wall1D", durationValue, durationUnit);
}

/*! Replaces every occurrence of a text in a file. */
inline void replaceInFile(const std::string & path, const std::string & from, const std::string & to) {
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	std::string s = text.str();
	in.close();
	for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
		s.replace(pos, from.size(), to);
	std::ofstream(path) << s;
}

/*! The whole content of a file, empty when it cannot be read. */
inline std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/*! Parsed solver arguments (program name first). */
inline std::unique_ptr<KORVINA::ArgParser> parseArgs(std::vector<std::string> arguments) {
	arguments.insert(arguments.begin(), "KorvinaSolverUI");
	std::vector<const char *> argv;
	for (const std::string & a : arguments)
		argv.push_back(a.c_str());
	std::unique_ptr<KORVINA::ArgParser> args(new KORVINA::ArgParser);
	args->m_applicationName = "KorvinaSolverUI";
	args->parse(static_cast<int>(argv.size()), argv.data());
	return args;
}

/*! Processes events until the condition holds or the time runs out; returns the condition. */
template <typename Condition>
bool processEventsUntil(Condition condition, int timeoutMs = 60000) {
	QElapsedTimer timer;
	timer.start();
	while (!condition()) {
		if (timer.elapsed() > timeoutMs)
			return false;
		QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
		QThread::msleep(2);
	}
	return true;
}

/*! Processes events until the window has handled the end of its run (its Abort button is then
	disabled). */
inline bool waitForRunEnd(SolverMainWindow & window, int timeoutMs = 60000) {
	return processEventsUntil([&window] {
		return window.solverThread()->isFinished() && !window.pushButtonAbort->isEnabled();
	}, timeoutMs);
}

/*! Runs the action in the GUI thread at the first cache refresh of the window's run while the
	worker waits for it; later refreshes (the window's own final one included) run nothing. */
template <typename Action>
void atFirstRefresh(SolverMainWindow & window, Action action) {
	auto connection = std::make_shared<QMetaObject::Connection>();
	// called where the signal is emitted: on the worker, which waits until the GUI thread has run the
	// action; on the GUI thread itself (the window's final update) the action runs at once, as a
	// blocking hand-over to the own thread would never return
	SolverMainWindow * target = &window;
	*connection = QObject::connect(window.solverThread(), &SolverThread::cacheUpdated, [connection, action, target] {
		QObject::disconnect(*connection);
		if (QThread::currentThread() == target->thread())
			action();
		else
			QMetaObject::invokeMethod(target, action, Qt::BlockingQueuedConnection);
	});
}

} // namespace SolverRun

#endif // SolverUI_tests_SolverRunSupportH
