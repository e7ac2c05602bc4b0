#include "SolverUI/SolverThread.h"

#include <exception>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

#include <ODEKIT/ModelInterface.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/SolverBanner.h>
#include <KORVINA_MODEL/SolverFrameworkSettings.h>

namespace {

const char * const RUN_ID = "[SolverThread::run]";

} // namespace

const char * const SolverThread::ALREADY_COMPLETE_MESSAGE = ODEKIT::SolverSession::ALREADY_COMPLETE_MESSAGE;
const char * const SolverThread::ABORTED_MESSAGE = "Simulation aborted on user request.\n";
const char * const SolverThread::DISPLAY_LOST_MESSAGE = "Simulation aborted: the display of its window was lost.\n";

namespace {

void progress(const std::string & text, int verbose) {
	ZEK::postMessage(text, ZEK::MessageType::Progress, RUN_ID, verbose);
}

} // namespace


SolverThread::SolverThread(QObject * parent) :
	QThread(parent),
	m_session(RUN_ID, -1),
	m_model(new KORVINA_MODEL::Model),
	m_framework(new MonitoringSolverFramework(this))
{
}


SolverThread::~SolverThread() {
	// the thread counts as finished while Qt still ends it (finished() is being sent): the model,
	// the framework and the session go only once it has ended completely
	wait();
}


void SolverThread::setupDirectories(const KORVINA::ArgParser & args) {
	m_args = &args;
	// the model's exception names the reason (a missing project file, a directory that cannot be
	// made, a root another run holds); the root's lock is taken before log, var and results are
	// made, as by the console solver (a listing of the restart file holds it only while it makes
	// a folder that is not there yet: the window of a listing may stay open for long)
	const bool restartInfo = args.flagEnabled(ZEK::SolverArgsParser::DO_RESTART_INFO);
	m_model->setupDirectories(args, args.m_projectFile, &m_session.rootLock(), restartInfo);
	if (restartInfo)
		m_session.rootLock().release();
}


bool SolverThread::startSession(ZEK::MessageHandler & handler, int consoleVerbosity, std::string & errmsg) {
	if (m_args == nullptr) {
		errmsg = "Output directories have not been set up.";
		return false;
	}
	const KORVINA_MODEL::Directories & dirs = m_model->dirs();
	return m_session.start({ dirs.rootDir, dirs.logDir, dirs.varDir, dirs.resultsDir }, handler, consoleVerbosity,
						   m_args->m_restartRequested, errmsg);
}


MonitorData SolverThread::monitorData() const {
	const KORVINA_MODEL::ModelImpl * impl = m_model != nullptr ? m_model->impl() : nullptr;
	return impl != nullptr ? MonitorData::fromModel(*impl) : MonitorData();
}


void SolverThread::run() {
	m_completed = false;
	try {
		if (m_args == nullptr)
			throw ZEK::Exception("Output directories have not been set up.", RUN_ID);
		const KORVINA::ArgParser & args = *m_args;

		progress(KORVINA_MODEL::solverBanner(), 1);
		KORVINA_MODEL::ModelImpl::printVersionStrings();
		ODEKIT::SolverControlFramework::printVersionInfo();
		progress("\n", 1);

		try {
			m_model->init(args);
			progress("Model initialization complete.\n\n", -1);
			progress("Creating solver framework\n", -1);

			m_framework->setModel(m_model->modelInterface());
			const KORVINA_MODEL::Directories & dirs = m_model->dirs();
			// the same settings as the command-line solver
			KORVINA_MODEL::applySolverArguments(*m_framework, args, dirs);
		}
		catch (...) {
			// no step was taken: the logs set up anew give back the earlier run's
			m_session.keepEarlierLogFiles();
			throw;
		}

		ODEKIT::SolverSession::Start start;
		start.m_continue = args.m_restartRequested;
		start.m_fromCheckPoint = args.m_restartFromRequested;
		start.m_checkPointTime = args.m_restartTimeSeconds;
		// a cut log file fails the run as in the console solver (named in a warning)
		const ODEKIT::SolverSession::Outcome outcome = m_session.run(*m_framework, start);
		m_completed = ODEKIT::SolverSession::succeeded(outcome);
		// (a root lost after the run's last write is told as a loss at any other moment)
		if (m_session.lossUntold()) {
			m_session.nameCutLogFiles();
			m_completed = false;
		}
		// an abort by the user is no failure: the run can be continued from the check point
		// written on the abort (a run aborted before its first row left the earlier run's files)
		if (outcome == ODEKIT::SolverSession::Outcome::Stopped)
			reportStop();
	}
	catch (ZEK::Exception & ex) {
		// (an abort asked for just as the run was set up ends it before its start row)
		if (m_framework->stopRequested()) {
			reportStop();
			return;
		}
		ex.writeMessageStack();
		// the log files the failure left cut (a full disk) are named with their reasons
		m_session.nameCutLogFiles();
		ZEK::postMessage("Critical error, simulation aborted.", ZEK::MessageType::Error, RUN_ID, -1);
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, RUN_ID, -1);
		m_session.nameCutLogFiles();
		ZEK::postMessage("Critical error, simulation aborted.", ZEK::MessageType::Error, RUN_ID, -1);
	}
	catch (...) {
		// nothing may leave the worker thread: it would end the whole program
		ZEK::postMessage("Critical error, simulation aborted.", ZEK::MessageType::Error, RUN_ID, -1);
	}
}


void SolverThread::endRun() {
	if (runEnded())
		return;
	wait();
	m_framework.reset();
	m_model.reset();
	// the root lost while they ended (a continued run dropping the earlier log files it kept
	// aside) is told as a loss at any other moment, and the run failed, as in the console solver
	if (!m_session.lossUntold())
		return;
	m_session.nameCutLogFiles();
	if (m_completed)
		ZEK::postMessage("Critical error, simulation aborted.", ZEK::MessageType::Error, RUN_ID, -1);
	m_completed = false;
}


void SolverThread::reportStop() const {
	// (a display that went stops the run by itself, or through the window's abort once Qt has seen it)
	const bool displayLost = m_framework->displayLost();
	ZEK::postMessage(displayLost ? DISPLAY_LOST_MESSAGE : ABORTED_MESSAGE, ZEK::MessageType::Warning, RUN_ID, -1);
}
