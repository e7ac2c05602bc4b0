#include "ODEKIT/SolverSession.h"

#include <algorithm>
#include <vector>

#include <ZEK/Exception.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/SafeFileReplacement.h>

#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/SolverControlFramework.h"
#include "ODEKIT/StatisticsFormat.h"

namespace ODEKIT {

const char * const SolverSession::ALREADY_COMPLETE_MESSAGE =
	"The simulation is already complete: the last check point lies at its end time, there is nothing to continue.\n";


SolverSession::SolverSession(const char * location, int verbose) :
	m_location(location),
	m_verbose(verbose)
{
}


bool SolverSession::start(const Folders & folders, ZEK::MessageHandler & handler, int consoleVerbosity, bool append,
						  std::string & errmsg)
{
	// before the first file of the output root is written: a second run (another solver, an
	// editor, a terminal) would write into the files of the running one
	// (taken already when the folders were made)
	long holderPid = 0;
	const bool held = m_rootLock.isHeld() && m_rootLock.path() == folders.m_root.str() + "/" + ZEK::OutputRootLock::FILE_NAME;
	if (!held && !m_rootLock.acquire(folders.m_root.str(), holderPid, errmsg))
		return false;
	// (a continuation may yet be refused by its model, which finds the project changed since: a
	// refused one changes nothing below the root, so the model settles them once it accepts it)
	if (!append)
		settleLeftovers(folders);

	m_handler = &handler;
	m_logFolder = folders.m_log.str() + "/";
	m_namedCutLogs.clear();
	handler.setConsoleVerbosityLevel(consoleVerbosity);
	handler.m_functionIdWidth = 48;
	std::string logError;
	bool attached = false;
	try {
		attached = handler.attachLogFile((folders.m_log / "screenlog.txt").str(), append, logError);
	}
	catch (ZEK::Exception & ex) {
		// (a root that lost its name meanwhile: nothing is written under it)
		errmsg = ex.what();
		return false;
	}
	if (!attached) {
		ZEK::postMessage(logError, ZEK::MessageType::Warning, m_location, -1);
		ZEK::postMessage("Cannot create log file, outputs will only be printed on screen.",
						 ZEK::MessageType::Warning, m_location, -1);
	}
	return true;
}


void SolverSession::settleLeftovers(const Folders & folders) {
	// what writers of a run killed before their commit left (no run can be using them now): only
	// for the names a run writes in each folder whatever its project (it writes none in the root
	// besides its lock); every other file there, also one named like a temporary or a kept earlier
	// file, is a user's. The statistics files of every integrator and solver are settled here too
	// (a run of another integrator never opens the files an earlier one left); the files of names
	// that depend on the project (results) are settled by their writers when they open them.
	ZEK::SafeFileReplacement::OwnFileNames logFiles;
	logFiles.m_names = { "screenlog.txt", "summary.txt", "progress.tsv" };
	logFiles.m_earlierFilesKept = true;
	ZEK::SafeFileReplacement::OwnFileNames varFiles;
	// (the record's temporaries are settled by the model once a run can no longer be refused: a
	// killed run's record set aside there is the earlier run's record until a fresh run takes it)
	varFiles.m_names = { "restart.bin", "restart.bin.bak" };
	ZEK::SafeFileReplacement::OwnFileNames resultFiles;
	resultFiles.m_names = { "GeometryInfo.txt" };
	// (the progress file a run killed before its first row began with its header comes back first)
	if (folders.m_log.isValid()) {
		ODEKIT::takeUpLogFileLeftovers(folders.m_log / "progress.tsv");
		ZEK::SafeFileReplacement::removeStaleTemporaries(folders.m_log, logFiles);
		ODEKIT::takeUpStatisticsLeftovers(folders.m_log);
	}
	if (folders.m_var.isValid())
		ZEK::SafeFileReplacement::removeStaleTemporaries(folders.m_var, varFiles);
	if (folders.m_results.isValid())
		ZEK::SafeFileReplacement::removeStaleTemporaries(folders.m_results, resultFiles);
}


SolverSession::Outcome SolverSession::run(SolverControlFramework & framework, const Start & start) const {
	const bool testInit = framework.m_stopAfterInit;
	// decided before anything is written: a continuation that is refused or has nothing left to
	// do leaves every file as it was (the log files set up anew get their earlier files back)
	const std::string logFolder = framework.m_logDir.isValid() ? framework.m_logDir.str() + "/" : m_logFolder;
	auto checkPointRead = [&](int selection, double t, double & tBlock) {
		if (framework.model() == nullptr)
			return false;
		const ModelInterface & model = *framework.model();
		std::vector<double> values(model.n() + model.serializationSize()/8, 0.0);
		return framework.readRestartInfo(selection, t, tBlock, values.data(), nullptr);
	};
	auto refuse = [&](const char * text) {
		if (!logFolder.empty())
			ODEKIT::keepEarlierLogFiles(logFolder);
		// (the reason is given above)
		throw ZEK::Exception(text, m_location);
	};
	try {
		if (start.m_fromCheckPoint) {
			double tBlock = 0;
			if (framework.model() != nullptr && !checkPointRead(-2, start.m_checkPointTime, tBlock))
				refuse("Reading of restart file failed.");
			progress("Continuing computation from selected check point\n\n");
			framework.restartFrom(start.m_checkPointTime);
		}
		else if (start.m_continue) {
			double tLast = 0;
			const bool lastRead = checkPointRead(-1, 0, tLast);
			if (framework.model() != nullptr && !lastRead)
				refuse("Error reading restart data.");
			// a run that has reached its end leaves nothing to continue: no step is taken
			if (!testInit && lastRead && tLast >= framework.model()->tEnd()) {
				if (!logFolder.empty())
					ODEKIT::keepEarlierLogFiles(logFolder);
				progress(ALREADY_COMPLETE_MESSAGE);
				const bool complete = framework.checkLogFiles();
				noteNamedCutLogs(framework);
				return complete ? Outcome::AlreadyComplete : Outcome::LogFilesCut;
			}
			if (lastRead)
				progress("Continuing computation from last recorded check point\n\n");
			framework.restart(-1);
		}
		else {
			framework.restart(0);
		}
	}
	catch (...) {
		// ended before it wrote an output of its own (at its set-up, its first output or its
		// first steps): the logs set up anew give back the earlier run's
		if (!framework.rowsWritten() && !logFolder.empty())
			ODEKIT::keepEarlierLogFiles(logFolder);
		throw;
	}
	// a test of the initialisation writes no output, nor does a run stopped before its first row:
	// every log file set up anew is the earlier one again (the statistics are shown, not written)
	const bool rowless = testInit || (framework.stoppedOnRequest() && !framework.rowsWritten());
	if (rowless && !logFolder.empty())
		ODEKIT::keepEarlierLogFiles(logFolder);
	if (!testInit)
		framework.writeStatistics(!rowless);
	if (framework.stoppedOnRequest()) {
		noteNamedCutLogs(framework);
		// (the failed check points were warned of once only: their reason closes the run)
		if (!framework.restartWriteFailure().empty())
			ZEK::postMessage(ZEK::MessageFormatter("The last check point could not be written: %1 The run cannot be "
				"continued from where it stopped.").arg(framework.restartWriteFailure()).str(), ZEK::MessageType::Error,
				m_location, -1);
		return Outcome::Stopped;
	}
	const bool complete = framework.checkLogFiles();
	noteNamedCutLogs(framework);
	// the rows are all there, but the run cannot be continued from its end: never a plain success
	if (!testInit && !framework.restartWriteFailure().empty()) {
		ZEK::postMessage(ZEK::MessageFormatter("The last check point could not be written: %1 The run cannot be "
			"continued from its end.").arg(framework.restartWriteFailure()).str(), ZEK::MessageType::Error, m_location, -1);
		return Outcome::CheckPointMissing;
	}
	return complete ? Outcome::Completed : Outcome::LogFilesCut;
}


void SolverSession::keepEarlierLogFiles() const {
	if (!m_logFolder.empty())
		ODEKIT::keepEarlierLogFiles(m_logFolder);
}


void SolverSession::noteNamedCutLogs(const SolverControlFramework & framework) const {
	for (const std::string & path : framework.cutLogFiles())
		if (std::find(m_namedCutLogs.begin(), m_namedCutLogs.end(), path) == m_namedCutLogs.end())
			m_namedCutLogs.push_back(path);
}


void SolverSession::closeScreenLog() {
	// while the root is held: a file its failed write cut is cut back only while its root has its
	// name, never by a name that a copy of the folder may have once the lock is gone
	if (m_handler != nullptr && m_handler->logFilePath() == m_logFolder + "screenlog.txt")
		m_handler->closeLogFile();
	m_handler = nullptr;
}


bool SolverSession::lossUntold() const {
	return m_rootLock.isHeld() && !m_rootLock.isStillNamed()
		&& (!m_lostRootTold || ZEK::OutputRootLock::leftInLostRoot(m_rootLock.path()) != m_leftToldInLostRoot);
}


void SolverSession::nameCutLogFiles() const {
	// a root renamed or removed while the run held it explains the files cut short: said once,
	// and again when the clean-ups left more there since
	if (lossUntold()) {
		const std::string & lockFile = m_rootLock.path();
		const std::string root = lockFile.substr(0, lockFile.size() - std::string(ZEK::OutputRootLock::FILE_NAME).size() - 1);
		const std::vector<std::string> left = ZEK::OutputRootLock::leftInLostRoot(lockFile);
		if (!m_lostRootTold)
			ZEK::postMessage(ZEK::OutputRootLock::lostRootWhereText(root), ZEK::MessageType::Error, m_location, -1);
		else {
			std::string names;
			for (const std::string & name : left)
				if (std::find(m_leftToldInLostRoot.begin(), m_leftToldInLostRoot.end(), name) == m_leftToldInLostRoot.end())
					names += (names.empty() ? "'" : ", '") + name + "'";
			// (where they are: in a copy a move made of a removed root, in the root itself when only
			// its lock file was changed, else where the folder is now)
			const char * where = ZEK::OutputRootLock::lostRootRemoved(lockFile)
				? "These files the run was to remove or put back when it ended are as they were in a copy of the "
				  "output folder '%1' made before it was removed (moved to another file system), if one was made: %2."
				: ZEK::OutputRootLock::lostRootStillNamed(lockFile)
				? "These files the run was to remove or put back when it ended stayed as they were in the output "
				  "folder '%1' itself, which lost only its lock file: %2."
				: "These files the run was to remove or put back when it ended stayed as they were in the folder "
				  "the output folder '%1' was, which lost its name: %2.";
			if (!names.empty())
				ZEK::postMessage(ZEK::MessageFormatter(where).arg(root).arg(names).str(), ZEK::MessageType::Error,
								 m_location, -1);
		}
		m_lostRootTold = true;
		m_leftToldInLostRoot = left;
	}
	std::vector<std::string> cut;
	if (!m_logFolder.empty())
		for (const std::string & path : failedLogFiles())
			if (path.compare(0, m_logFolder.size(), m_logFolder) == 0)
				cut.push_back(path);
	const ZEK::MessageHandler * handler = m_handler;
	const bool handlerCut = handler != nullptr && handler->logFileWriteFailed();
	if (handlerCut) {
		cut.erase(std::remove(cut.begin(), cut.end(), handler->logFilePath()), cut.end());
		cut.push_back(handler->logFilePath());
	}
	for (std::size_t i = 0; i < cut.size(); ++i) {
		const std::string & path = cut[i];
		if (std::find(m_namedCutLogs.begin(), m_namedCutLogs.end(), path) != m_namedCutLogs.end())
			continue;
		m_namedCutLogs.push_back(path);
		// (a refusal told when the file was opened is not told again)
		if (logFileRefusalTold(path))
			continue;
		const std::string text = handlerCut && i + 1 == cut.size() ? logFileCutMessage(*handler) : logFileCutMessage(path);
		ZEK::postMessage(text, ZEK::MessageType::Warning, m_location, -1);
	}
}


void SolverSession::progress(const std::string & text) const {
	ZEK::postMessage(text, ZEK::MessageType::Progress, m_location, m_verbose);
}

} // namespace ODEKIT
