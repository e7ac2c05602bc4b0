#include "SolverUI/SolverUIProgram.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <exception>
#include <memory>
#include <sstream>

#include <QApplication>
#include <QIcon>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/SolverBanner.h>

#include "SolverUI/ConsoleMessageHandler.h"
#include "SolverUI/InfoDialog.h"
#include "SolverUI/SolverMainWindow.h"

namespace {

const char * const FUNC_ID = "[main]";

/*! Makes the handler active for its lifetime and restores the previous one. */
class ActiveHandlerScope {
public:
	explicit ActiveHandlerScope(ZEK::MessageHandler * handler) :
		m_previous(ZEK::MessageRouter::instance().active())
	{
		ZEK::MessageRouter::instance().setActive(handler);
	}
	~ActiveHandlerScope() { ZEK::MessageRouter::instance().setActive(m_previous); }
	ActiveHandlerScope(const ActiveHandlerScope &) = delete;
	ActiveHandlerScope & operator=(const ActiveHandlerScope &) = delete;
private:
	ZEK::MessageHandler * m_previous;
};

/*! The window whose run may still go on while the process ends. */
SolverMainWindow * windowOfRun = nullptr;

/*! Qt ends the process itself with exit(1) when its connection to the display breaks (the X server
	or the remote session ended): the run then ends as a stop ends it, with its check point and logs
	(the solver thread has mostly stopped already, see DisplayConnectionWatch), and its objects give
	back what they hold, before the static objects they use go; the process ends with the run's own
	exit code. Registered again before the event loop, so that it runs ahead of what the run set up
	meanwhile. */
void stopRunOfEndingProcess() {
	SolverMainWindow * window = windowOfRun;
	windowOfRun = nullptr;
	if (window == nullptr)
		return;
	const int code = window->endRunWithProcess();
	// Qt ends the process with 1: a run that reached its end (its files whole) ends it with 0, as
	// the console solver does, and one a stop signal ended with 128 + the signal
	if (code != 1) {
		std::cout.flush();
		std::fflush(nullptr);
		std::_Exit(code);
	}
}

/*! Makes the window's run end with the process (see stopRunOfEndingProcess()); null: no longer. */
void stopWithProcess(SolverMainWindow * window) {
	windowOfRun = window;
	if (window != nullptr)
		std::atexit(stopRunOfEndingProcess);
}

/*! No window is left to the end of the process once the program has left its run. */
class WindowOfRunScope {
public:
	WindowOfRunScope() = default;
	~WindowOfRunScope() { stopWithProcess(nullptr); }
	WindowOfRunScope(const WindowOfRunScope &) = delete;
	WindowOfRunScope & operator=(const WindowOfRunScope &) = delete;
};

} // namespace


int SolverUIProgram::run(int argc, char * argv[]) {
	QApplication::setWindowIcon(QIcon(":/Korvina6.ico"));

	ConsoleMessageHandler console;
	ActiveHandlerScope consoleScope(&console);

	const auto showText = [this](const std::string & text) {
		InfoDialog dlg;
		dlg.plainTextEdit->setPlainText(QString::fromStdString(text));
		// within the screen, the columns of the help in line
		if (const QScreen * screen = QGuiApplication::primaryScreen())
			dlg.placeIn(screen->availableGeometry());
		// a stop signal (once its handlers are installed) closes the dialog: the program ends on it
		QTimer stopSignalPoll;
		QObject::connect(&stopSignalPoll, &QTimer::timeout, &dlg, [&dlg]() {
			if (ODEKIT::SolverControlFramework::signalStopRequest().load())
				dlg.reject();
		});
		stopSignalPoll.start(50);
		if (m_runDialog)
			m_runDialog(dlg);
		else
			dlg.exec();
	};

	KORVINA::ArgParser args;
	args.m_applicationName = "KorvinaSolverUI";
	try {
		args.parse(argc, argv);
	}
	catch (ZEK::Exception & ex) {
		// values that cannot be read are reported like every other argument error (after help)
		if (args.option("help") != "true") {
			ex.writeMessageStack();
			ZEK::postMessage("Use 'KorvinaSolverUI --help' for help.", ZEK::MessageType::Error, FUNC_ID, -1);
			showText(console.joinedLines());
			return 1;
		}
	}

	if (args.option("help") == "true") {
		std::ostringstream help;
		args.printHelp(help);
		showText(help.str());
		return 0;
	}

	// "-v -v" is refused below as every repeated option is
	if (args.flagEnabled(ZEK::SolverArgsParser::DO_VERSION) && args.repeatedOptionsText().empty()) {
		ZEK::postMessage(KORVINA_MODEL::solverBanner() + "\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		KORVINA_MODEL::ModelImpl::printVersionStrings();
		ODEKIT::SolverControlFramework::printVersionInfo();
		showText(console.joinedLines());
		return 0;
	}

	std::ostringstream errors;
	if (args.handleErrors(errors)) {
		std::string text = console.joinedLines();
		if (!errors.str().empty())
			text += (text.empty() ? "" : "\n") + errors.str();
		showText(text);
		return 1;
	}

	// SIGINT and SIGTERM end the run as its Abort does (before its start row, or after its step
	// with its check point), then the window: never the process in the middle of the run's files
	ODEKIT::SolverControlFramework::installStopSignalHandlers();
	std::unique_ptr<SolverMainWindow> window(new SolverMainWindow);
	const WindowOfRunScope windowOfRunScope;
	stopWithProcess(window.get());
	// 1200 x 800 where the screen has room, else the screen's available area: Abort and Close stay in sight
	if (const QScreen * screen = QGuiApplication::primaryScreen())
		window->placeIn(screen->availableGeometry());
	else
		window->resize(1200, 800);
	// a run that cannot start is reported in the text dialog with its reason (also on standard
	// error); the solver window is shown only for a run that started
	std::string failure;
	try {
		window->setupAndRunSolver(args);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		for (const ZEK::Exception::MessageEntry & e : ex.messageStack())
			failure += e.m_message + "\n";
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
		failure = std::string(ex.what()) + "\n";
	}
	if (!failure.empty()) {
		ZEK::postMessage("Critical error.", ZEK::MessageType::Error, FUNC_ID, -1);
		stopWithProcess(nullptr);
		window.reset();
		// with "close on exit" nothing may wait for the user: standard error only
		if (!args.flagEnabled(ZEK::SolverArgsParser::DO_CLOSE_ON_EXIT))
			showText("The simulation cannot be started:\n\n" + failure);
		return 1;
	}
	// a listing of the restart file with "close on exit" is done once it is printed (on the
	// console): no window is left waiting for the user
	if (window->listsRestartFileOnly() && args.flagEnabled(ZEK::SolverArgsParser::DO_CLOSE_ON_EXIT)) {
		const int listingCode = window->exitCode();
		stopWithProcess(nullptr);
		window.reset();
		return listingCode;
	}
	stopWithProcess(window.get());
	window->show();
	const int code = QApplication::exec();
	// (the run's objects end first, while the output root is held: a loss then fails the run)
	const int windowCode = window->endRunWithProcess();
	stopWithProcess(nullptr);
	window.reset();
	return code != 0 ? code : windowCode;
}
