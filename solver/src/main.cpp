// KorvinaSolver: reads a project, sets up the simulation model and runs it with the solver framework.

#include <exception>
#include <iostream>

#include <tinyxml.h>

#include <ZEK/Console.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

#include <ODEKIT/SolverControlFramework.h>
#include <ODEKIT/SolverSession.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/ConsolePause.h>
#include <KORVINA_MODEL/ErrorStreamMessageHandler.h>
#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/SolverBanner.h>
#include <KORVINA_MODEL/SolverFrameworkSettings.h>

namespace {

const char * const FUNC_ID = "[main]";

/*! Reports the argument errors on standard error; true when the program must stop. */
bool argumentErrors(const KORVINA::ArgParser & args) {
	ZEK::MessageRouter & router = ZEK::MessageRouter::instance();
	ZEK::MessageHandler * previous = router.active();
	KORVINA_MODEL::ErrorStreamMessageHandler errorHandler;
	router.setActive(&errorHandler);
	const bool stop = args.handleErrors(std::cerr);
	router.setActive(previous);
	return stop;
}

/*! Sets up and runs the simulation of the arguments in the session; the exit code. The model and
	the framework end before this returns: what they remove or put back as they end (the earlier
	log files a continued run kept aside) is done while the session holds the output root. */
int runSolver(int argc, char * argv[], ODEKIT::SolverSession & session, bool & closeOnExit) {
	try {
		KORVINA_MODEL::Model model;
		KORVINA::ArgParser args;
		args.parse(argc, argv);
		args.m_manVersion = "6.1.8";
		closeOnExit = args.flagEnabled(ZEK::SolverArgsParser::DO_CLOSE_ON_EXIT);

		if (args.processDefaultOptions(std::cout))
			return 0;

		// "-v -v" is refused below as every repeated option is
		if (args.flagEnabled(ZEK::SolverArgsParser::DO_VERSION) && args.repeatedOptionsText().empty()) {
			std::cout << KORVINA_MODEL::solverBanner() << std::endl;
			KORVINA_MODEL::ModelImpl::printVersionStrings();
			ODEKIT::SolverControlFramework::printVersionInfo();
			return 0;
		}

		if (argumentErrors(args))
			return 1;

		// a run locks its output root before it makes its folders there; a listing of the restart
		// file only reads, and holds the lock only while it makes a folder that is not there yet
		// (it may look at the root of a running one)
		const bool restartInfo = args.flagEnabled(ZEK::SolverArgsParser::DO_RESTART_INFO);
		model.setupDirectories(args, args.m_projectFile, &session.rootLock(), restartInfo);
		const KORVINA_MODEL::Directories & dirs = model.dirs();

		if (restartInfo) {
			// (a root that lost its name while the listing made its folders is another one now:
			// its check points are not listed for this one)
			session.rootLock().checkStillNamed();
			session.rootLock().release();
			const bool listed = ODEKIT::SolverControlFramework::printRestartFileInfo(dirs.varDir.str() + "/restart.bin");
			return listed ? 0 : 1;
		}

		std::string lockError;
		if (!session.start({ dirs.rootDir, dirs.logDir, dirs.varDir, dirs.resultsDir }, *ZEK::MessageRouter::instance().active(),
						   ZEK::string2val<int>(args.option(ZEK::SolverArgsParser::DO_VERBOSITY_LEVEL)),
						   args.m_restartRequested, lockError))
		{
			ZEK::postMessage(lockError, ZEK::MessageType::Error, FUNC_ID, -1);
			return 1;
		}

		ZEK::postMessage(KORVINA_MODEL::solverBanner(), ZEK::MessageType::Progress, FUNC_ID, 1);
		KORVINA_MODEL::ModelImpl::printVersionStrings();
		ODEKIT::SolverControlFramework::printVersionInfo();
		ZEK::postMessage("\n", ZEK::MessageType::Progress, FUNC_ID, 1);

		ODEKIT::SolverControlFramework framework(nullptr);
		try {
			model.init(args);

			ZEK::postMessage("Model initialization complete.\n\n", ZEK::MessageType::Progress, FUNC_ID, 1);
			ZEK::postMessage("Creating solver framework\n", ZEK::MessageType::Progress, FUNC_ID, 1);

			framework.setModel(model.modelInterface());
			KORVINA_MODEL::applySolverArguments(framework, args, dirs);
		}
		catch (...) {
			// no step was taken: the logs set up anew give back the earlier run's
			session.keepEarlierLogFiles();
			throw;
		}
		framework.m_stopRequest = &ODEKIT::SolverControlFramework::signalStopRequest();

		ODEKIT::SolverSession::Start start;
		start.m_continue = args.m_restartRequested;
		const ODEKIT::SolverSession::Outcome outcome = session.run(framework, start);
		if (outcome == ODEKIT::SolverSession::Outcome::Stopped) {
			session.nameCutLogFiles();
			ZEK::postMessage("Simulation aborted on user request.", ZEK::MessageType::Error, FUNC_ID, -1);
			return 128 + ODEKIT::SolverControlFramework::stopSignal();
		}
		// the run is complete, but some of its log files are cut or its last check point is
		// missing (see the messages)
		if (!ODEKIT::SolverSession::succeeded(outcome))
			return 1;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		// the log files the failure left cut (a full disk) are named with their reasons
		session.nameCutLogFiles();
		ZEK::postMessage("Critical error, simulation aborted.", ZEK::MessageType::Error, FUNC_ID, -1);
		return 1;
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
		session.nameCutLogFiles();
		ZEK::postMessage("Critical error, simulation aborted.", ZEK::MessageType::Error, FUNC_ID, -1);
		return 1;
	}
	return 0;
}

} // namespace


int main(int argc, char * argv[]) {
	ZEK::setupConsole();
	TiXmlBase::SetCondenseWhiteSpace(false);
	ODEKIT::SolverControlFramework::installStopSignalHandlers();

	bool closeOnExit = false;
	// holds the output root until the end, past the last message of a failed run
	ODEKIT::SolverSession session(FUNC_ID, 1);
	int exitCode = runSolver(argc, argv, session, closeOnExit);
	// the root lost while the model and the framework ended (a continued run dropping the earlier
	// log files it kept aside): told as a loss at any other moment, and the run failed
	if (session.lossUntold()) {
		session.nameCutLogFiles();
		if (exitCode == 0)
			ZEK::postMessage("Critical error, simulation aborted.", ZEK::MessageType::Error, FUNC_ID, -1);
		exitCode = 1;
	}
	// (the handler lives on past the session and its lock)
	session.closeScreenLog();
	KORVINA_MODEL::pauseBeforeExit(closeOnExit);
	return exitCode;
}
