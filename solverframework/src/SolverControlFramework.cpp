#include "ODEKIT/SolverControlFramework.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sundials/sundials_version.h>
#include <SuiteSparse_config.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/Time.h>

#include "ODEKIT/IntegratorExplicitEuler.h"
#include "ODEKIT/IntegratorInterface.h"
#include "ODEKIT/IntegratorRungeKutta45.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/LESBand.h"
#include "ODEKIT/LESDense.h"
#include "ODEKIT/LESInterfaceDirect.h"
#include "ODEKIT/LESInterfaceIterative.h"
#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/OutputScheduler.h"
#include "ODEKIT/PrecondInterface.h"
#include "ODEKIT/StatisticsContinuation.h"
#include "ODEKIT/StatisticsFormat.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {


namespace {

/*! Removes a file when it exists; a failure is not an error (the file is only a leftover). In an
	output root that lost its name nothing is removed: with thenCheck this throws then, else (the
	clean-up of a failure) it leaves the file. */
void removeFile(const ZEK::Path & path, bool thenCheck) {
	if (!path.isValid())
		return;
	std::error_code ec;
	if (thenCheck)
		ZEK::OutputRootLock::removeByName(path.str(), ec);
	else
		ZEK::OutputRootLock::removeIfHeld(path.str(), ec);
}

/*! Removes the temporary copies that runs killed while writing a check point left beside the
	restart file: those of processes that no longer run. */
void removeStaleRestartCopies(const ZEK::Path & restartFile) {
	if (!restartFile.isValid())
		return;
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(restartFile);
	// (the backup is replaced through a temporary file of its own)
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(restartFile + ".bak");
}

} // namespace

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

/*! Number of steps kept in the windows of the re-initialisation heuristic. */
const std::size_t WINDOW_SIZE = 200;
/*! Simulation time in s after a trigger during which the heuristic does not trigger again. */
const double REINIT_LOCKOUT = 100000;
/*! Simulation time in s within which three re-initialisations switch the heuristic off. */
const int REINIT_WINDOW = 200000;

/*! Median of one column of the records; NaN for an empty list. Runs after every step: it
	selects instead of sorting and reuses its buffer, so it allocates nothing after the first
	call of a thread. */
template <typename F>
double median(const StepWindow<SolverControlFramework::StepRecord> & records, F value) {
	if (records.empty())
		return NaN;
	thread_local std::vector<double> v;
	v.clear();
	for (const SolverControlFramework::StepRecord & r : records)
		v.push_back(value(r));
	const std::size_t m = v.size()/2;
	std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
	if (v.size() % 2 == 1)
		return v[m];
	// the largest of the lower half is the other middle value
	const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m));
	return 0.5*(lower + v[m]);
}

/*! Throws when a state of y is not a finite number: such a solution must never be written as a
	result of a successful run, whichever integrator made it. The message names the time and the
	first such state, as the model describes it. */
void checkFiniteStates(const ModelInterface & model, double t, const double * y, const char * funcId) {
	const unsigned int n = model.n();
	for (unsigned int i = 0; i < n; ++i) {
		if (std::isfinite(y[i]))
			continue;
		throw ZEK::Exception(ZEK::MessageFormatter("The solution is not a finite number at t=%1 s (%2): %3 is %4.")
							 .arg(t).arg(model.simTime2DateTimeString(t)).arg(model.stateDescription(i)).arg(ZEK::roundTripText(y[i])),
							 funcId);
	}
}

/*! The summary of an earlier run in the log folder goes once a run wrote a row of its own: it
	never stands beside these results, also when the run ends without a summary of its own (an
	error, a kill, a full disk). A failure to remove it is told. */
void removeEarlierSummary(const ZEK::Path & logDir) {
	if (!logDir.isValid())
		return;
	const std::string path = logDir.str() + "/summary.txt";
	// (in a root that lost its name nothing is removed, and the run fails saying so)
	std::error_code ec;
	if (!ZEK::OutputRootLock::removeByName(path, ec) && ec)
		ZEK::postMessage(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't remove the earlier "
			"run's summary '%1': it does not belong to the results of this run.").arg(path).str(), ec.value()),
			ZEK::MessageType::Warning, "[SolverControlFramework::run]", -1);
}

/*! True when an entry (a file, a link, a folder) is at the path. */
bool entryAt(const ZEK::Path & path) {
	struct stat st;
	return path.isValid() && ::lstat(path.str().c_str(), &st) == 0;
}

/*! Removes the empty restart file a fresh start made where none was, when the run ended without a
	row of its own (stopped, failed): it leaves nothing of its own. */
void removeEmptyRestartFileOfARunWithoutRows(const ZEK::Path & path) {
	struct stat st;
	if (::lstat(path.str().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
		ZEK::OutputRootLock::removeIfHeld(path.str());
}

const char * const STOP_AFTER_INIT_MESSAGE = "Stopping after successful initialization of integrator.\n";

static_assert(std::atomic<bool>::is_always_lock_free, "the stop request is set from a signal handler");

/*! Set by an interrupt or a termination request (see installStopSignalHandlers()). */
std::atomic<bool> signalStopRequested(false);
/*! The signal that asked for the stop. */
volatile std::sig_atomic_t signalOfStop = 0;

extern "C" void requestStopOnSignal(int signalNumber) {
	signalOfStop = signalNumber;
	signalStopRequested.store(true);
}

} // namespace


void SolverControlFramework::installStopSignalHandlers() {
	struct sigaction action = {};
	action.sa_handler = requestStopOnSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESETHAND;
	for (int signalNumber : { SIGINT, SIGTERM, SIGHUP }) {
		struct sigaction previous = {};
		// an interrupt ignored by the parent (a run in the background of a shell) stays ignored
		if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
			continue;
		::sigaction(signalNumber, &action, nullptr);
	}
}


const std::atomic<bool> & SolverControlFramework::signalStopRequest() {
	return signalStopRequested;
}


int SolverControlFramework::stopSignal() {
	return static_cast<int>(signalOfStop);
}


SolverControlFramework::SolverControlFramework(ModelInterface * model) :
	m_restartMode(1),
	m_stopAfterInit(false),
	m_stepStatistics(false),
	m_model(nullptr),
	m_integrator(nullptr),
	m_lesSolver(nullptr),
	m_precond(nullptr),
	m_jacobian(nullptr),
	m_outputScheduler(nullptr),
	m_recentSteps(WINDOW_SIZE + 1),
	m_goodSteps(WINDOW_SIZE + 1)
{
	resetHeuristic();
	if (model != nullptr)
		setModel(model);
}


SolverControlFramework::~SolverControlFramework() = default;


void SolverControlFramework::setModel(ModelInterface * model) {
	const char * const FUNC_ID = "[SolverControlFramework::setModel]";
	m_ownIntegrator.reset();
	m_ownLESSolver.reset();
	m_ownOutputScheduler.reset();
	m_integrator = nullptr;
	m_lesSolver = nullptr;
	m_precond = nullptr;
	m_jacobian = nullptr;
	m_outputScheduler = nullptr;

	m_model = model;
	if (model == nullptr)
		return;

	m_integrator = model->integratorInterface();
	if (m_integrator == nullptr) {
		m_ownIntegrator.reset(new IntegratorSundialsCVODE);
		m_integrator = m_ownIntegrator.get();
	}

	// an integrator with its own line solver uses that one, whatever the model offers
	m_lesSolver = m_integrator->ownLESSolver();
	if (m_lesSolver == nullptr)
		m_lesSolver = model->lesInterface();

	bool explicitIntegrator = dynamic_cast<IntegratorRungeKutta45 *>(m_integrator) != nullptr
							  || dynamic_cast<IntegratorExplicitEuler *>(m_integrator) != nullptr;
	if (explicitIntegrator) {
		if (m_lesSolver != nullptr)
			throw ZEK::Exception("Providing LES solvers for explicit integrators is not needed and hence treated "
								 "as an error.", FUNC_ID);
		ZEK::postMessage("Explicit integrators do not require LES solvers.\n", ZEK::MessageType::Progress, FUNC_ID, 2);
	}
	else if (m_lesSolver == nullptr) {
		ZEK::postMessage("Creating generic Dense LES solver.\n", ZEK::MessageType::Progress, FUNC_ID, 2);
		m_ownLESSolver.reset(new LESDense);
		m_lesSolver = m_ownLESSolver.get();
	}

	m_precond = model->preconditionerInterface();
	m_jacobian = model->jacobianInterface();
	m_outputScheduler = model->outputScheduler();
	if (m_outputScheduler == nullptr) {
		m_ownOutputScheduler.reset(new OutputScheduler);
		m_outputScheduler = m_ownOutputScheduler.get();
	}
}


void SolverControlFramework::checkNumerics(const char * message, const char * funcId) const {
	if (m_model == nullptr || m_integrator == nullptr || m_outputScheduler == nullptr)
		throw ZEK::Exception(message, funcId);
}


void SolverControlFramework::initIntegrator(double t, const double * y, const char * funcId) {
	try {
		m_integrator->init(m_model, t, y, m_lesSolver, m_precond, m_jacobian);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Initialization of Integrator failed.", funcId);
	}
}


void SolverControlFramework::restart(int mode) {
	const char * const FUNC_ID = "[SolverControlFramework::restart]";
	m_outputsWritten = false;
	m_startRowsWritten = false;
	m_restartFileOfEarlierRun = false;
	checkNumerics("Missing model, integrator or outputScheduler.", FUNC_ID);

	// the copies of runs that stopped while continuing or were killed during a check point: those
	// of processes that no longer run (a file of the user's beside the restart file stays)
	removeStaleRestartCopies(m_restartFilename);
	// the copy is named after this run's process, apart from the temporary file that replaces the
	// restart file with it; a restart file name too long for that gets a short name of its own
	ZEK::Path tmpPath;
	if (m_restartFilename.isValid()) {
		const std::string mark = ".tmp" + std::to_string(static_cast<long long>(::getpid()));
		tmpPath = ZEK::SafeFileReplacement::temporaryPathFor(m_restartFilename, mark + mark);
	}
	if (mode == 0) {
		initIntegrator(m_model->t0(), m_model->y0(), FUNC_ID);
		if (m_stopAfterInit) {
			ZEK::postMessage(STOP_AFTER_INIT_MESSAGE, ZEK::MessageType::Progress, FUNC_ID, 1);
			return;
		}
		const bool restartFileThere = entryAt(m_restartFilename);
		startRestartFile();
		// (made by this run: it goes again when the run ends without a row)
		const bool ownRestartFile = !restartFileThere && entryAt(m_restartFilename);
		try {
			run(m_model->t0());
		}
		catch (...) {
			if (ownRestartFile && !rowsWritten())
				removeEmptyRestartFileOfARunWithoutRows(m_restartFilename);
			throw;
		}
		if (ownRestartFile && !rowsWritten())
			removeEmptyRestartFileOfARunWithoutRows(m_restartFilename);
		return;
	}

	const unsigned int n = m_model->n();
	std::vector<double> buffer(n + m_model->serializationSize()/8, 0.0);
	double t = 0;
	bool copied = false;
	std::string copyFailure;
	{
		std::ofstream tmp;
		errno = 0;
		if (!ZEK::openOutputFileStream(tmp, tmpPath, std::ios_base::binary | std::ios_base::trunc))
			copyFailure = ZEK::SafeFileReplacement::withReason(
				ZEK::MessageFormatter("Couldn't create file '%1'.").arg(tmpPath).str(), errno);
		if (!readRestartInfo(-1, 0, t, buffer.data(), &tmp)) {
			tmp.close();
			removeFile(tmpPath, false);
			throw ZEK::Exception("Error reading restart data.", FUNC_ID);
		}
		errno = 0;
		tmp.close();
		copied = !tmp.fail();
		if (!copied && copyFailure.empty())
			copyFailure = ZEK::SafeFileReplacement::withReason(
				ZEK::MessageFormatter("Couldn't write file '%1'.").arg(tmpPath).str(), errno);
	}
	// only a complete copy may replace the restart file
	std::string reason = copyFailure;
	const bool replaced = copied && copyFile(tmpPath, m_restartFilename, reason);
	removeFile(tmpPath, true);
	if (!replaced)
		throw ZEK::Exception(ZEK::Exception(reason, FUNC_ID), ZEK::MessageFormatter("Couldn't copy temporary file "
							 "'%1' to '%2'.").arg(tmpPath).arg(m_restartFilename), FUNC_ID);

	initIntegrator(t, buffer.data(), FUNC_ID);
	if (buffer.size() - n != m_model->serializationSize()/8)
		throw ZEK::Exception("Invalid data size in restart file. You MUST NOT add/remove outputs with time "
							 "integration/averaging when restarting!", FUNC_ID);
	void * dataPtr = buffer.data() + n;
	m_model->deserialize(dataPtr);
	if (m_stopAfterInit) {
		ZEK::postMessage(STOP_AFTER_INIT_MESSAGE, ZEK::MessageType::Progress, FUNC_ID, 1);
		return;
	}
	run(t);
}


void SolverControlFramework::restartFrom(double t) {
	const char * const FUNC_ID = "[SolverControlFramework::restartFrom]";
	m_outputsWritten = false;
	m_startRowsWritten = false;
	m_restartFileOfEarlierRun = false;
	checkNumerics("Invalid pointers to model, integrator or outputScheduler.", FUNC_ID);
	const unsigned int n = m_model->n();
	std::vector<double> buffer(n + m_model->serializationSize()/8, 0.0);
	double tBlock = 0;
	if (!readRestartInfo(-2, t, tBlock, buffer.data(), nullptr))
		throw ZEK::Exception("Reading of restart file failed.", FUNC_ID);
	initIntegrator(tBlock, buffer.data(), FUNC_ID);
	if (m_stopAfterInit) {
		ZEK::postMessage(STOP_AFTER_INIT_MESSAGE, ZEK::MessageType::Progress, FUNC_ID, 1);
		return;
	}
	if (buffer.size() - n != m_model->serializationSize()/8)
		throw ZEK::Exception("Invalid data size in restart file. You MUST NOT add/remove outputs with time "
							 "integration/averaging when restarting!", FUNC_ID);
	void * dataPtr = buffer.data() + n;
	m_model->deserialize(dataPtr);
	run(tBlock);
}


void SolverControlFramework::run(double t) {
	const char * const FUNC_ID = "[SolverControlFramework::run]";
	checkNumerics("Missing model, integrator or outputScheduler.", FUNC_ID);

	ZEK::postMessage("\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Running solver from time t=%1 (%2)\n")
							  .arg(t).arg(m_model->simTime2DateTimeString(t)),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	const double tEnd = m_model->tEnd();
	double nextOutput = m_outputScheduler->nextOutputTime(t);
	resetHeuristic();
	m_wallClock.start();
	m_statisticsFlushClock.start();
	startRestartPeriod();
	m_stoppedOnRequest = false;
	m_startRowsWritten = false;
	const bool restarting = (t != m_model->t0());
	// a stop asked for while the run was set up ends it before its start row: it wrote nothing of
	// its own, and the earlier run's files and check point stay for its continuation
	const bool stopBeforeStart = stopRequested();

	try {
		double ti = m_integrator->t();
		checkFiniteStates(*m_model, ti, m_integrator->y_out(ti), FUNC_ID);
		// the model's time first, so that the values at the start open the time integration of
		// the outputs
		m_model->setTime(ti);
		m_model->stepCompleted(ti, m_integrator->y_out(ti));
		if (!restarting && !stopBeforeStart) {
			beforeStartRow();
			m_model->writeOutputs(m_model->t0(), m_model->y0());
			m_startRowsWritten = m_outputScheduler->writesRowsAt(m_model->t0());
		}
		bool earlierSummaryRemoved = false;
		if (rowsWritten()) {
			removeEarlierSummary(m_logDir);
			earlierSummaryRemoved = true;
		}

		{
			// continued: the statistics keep the earlier runs' rows up to the check point only
			const StatisticsContinuation continuation(restarting ? t : NaN);
			m_integrator->writeStatisticsHeader(m_logDir, restarting);
			if (m_lesSolver != nullptr)
				m_lesSolver->writeStatisticsHeader(m_logDir, restarting);
			if (m_precond != nullptr)
				m_precond->writeStatisticsHeader(m_logDir, restarting);
			// the files of the folder this run does not write keep no rows after the check point either
			m_otherStatisticsStreams = continueOtherStatisticsFiles(m_logDir);
		}

		IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(m_integrator);
		bool finalBlockWritten = false;
		// the state of the final block, written once the statistics rows of its step are
		std::vector<double> finalState;
		double x = t;
		m_stoppedOnRequest = stopBeforeStart;
		while (!m_stoppedOnRequest && tEnd > x) {
			if (m_integrator->step() != 1)
				throw ZEK::Exception("Error during integrator step call.", FUNC_ID);
			x = m_integrator->t();
			const double * y = m_integrator->y_out(x);
			checkFiniteStates(*m_model, x, y, FUNC_ID);
			{
				TimingGuard stepCompletedTime(TS_StepCompleted);
				m_model->stepCompleted(x, y);
			}

			if (cvode != nullptr)
				recordStep(x);
			double avgDtShort = NaN;
			unsigned int lowOrderCount = 0;
			bool triggered = evaluateReinitTrigger(avgDtShort, lowOrderCount);
			if (triggered) {
				const StepRecord & newest = m_recentSteps.back();
				m_lastReinitTime = newest.t;
				++m_reinitTriggerCount;
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Auto-reinit heuristic triggered at t=%1 s: avgDtShort=%2 s, "
																"medianDtGood=%3 s, order=%4, lowOrderCount=%5/200, "
																"nItersRateRatio=%6, triggerCount=%7.\n")
										  .arg(newest.t).arg(avgDtShort).arg(m_medianDtGood).arg(newest.order)
										  .arg(lowOrderCount).arg(m_nItersRateRatio).arg(m_reinitTriggerCount),
										  ZEK::MessageType::Progress, "[SolverControlFramework::autoReinitHeuristic]", 1);
			}

			bool outputDone = false;
			bool finalBlockDue = false;
			// one rule says when an output time is due; it is written at its own time (one within
			// the tolerance of the end at the end), with the solution at the latest time the
			// integrator has reached
			const double xDue = std::min(x, tEnd);
			while (m_outputScheduler->outputDue(nextOutput, xDue)) {
				const double tWrite = m_outputScheduler->outputWriteTime(nextOutput, tEnd);
				const double * yo = m_integrator->y_out(std::min(tWrite, x));
				{
					TimingGuard outputTime(TS_OutputWriting);
					m_model->writeOutputs(tWrite, yo);
				}
				m_outputsWritten = true;
				if (!earlierSummaryRemoved) {
					removeEarlierSummary(m_logDir);
					earlierSummaryRemoved = true;
				}
				if (tWrite >= tEnd) {
					finalState.assign(yo, yo + m_model->n());
					finalBlockDue = true;
					finalBlockWritten = true;
				}
				writeProgress(tWrite, true);
				outputDone = true;
				double next = m_outputScheduler->nextOutputTime(nextOutput);
				if (nextOutput >= next)
					throw ZEK::Exception(ZEK::MessageFormatter("Output scheduler returned output time %1, which is <= "
															   "last output time %2.").arg(next).arg(nextOutput), FUNC_ID);
				nextOutput = next;
				if (tWrite >= tEnd)
					break;
			}

			if (outputDone || m_stepStatistics) {
				if (cvode != nullptr) {
					if (m_triggerSnapshotValid)
						cvode->setReinitStatistics(m_reinitTriggerCount, m_reinitDisabled, m_triggerMedianDtGood,
												   m_triggerNItersRateRatio);
					else
						cvode->setReinitStatistics(m_reinitTriggerCount, m_reinitDisabled, m_medianDtGood,
												   m_nItersRateRatio);
				}
				m_integrator->writeStatistics();
				m_triggerSnapshotValid = false;
				m_triggerMedianDtGood = NaN;
				m_triggerNItersRateRatio = NaN;
				if (m_lesSolver != nullptr)
					m_lesSolver->writeStatistics(x);
				if (m_precond != nullptr)
					m_precond->writeStatistics(x);
				if (m_statisticsFlushClock.elapsed() >= 1000)
					flushStatistics();
			}
			if (finalBlockDue)
				appendRestartInfo(tEnd, finalState.data(), true);

			writeProgress(x, false);

			// (asked once: a block written right before the stop is the run's last)
			const bool stopping = !finalBlockWritten && x < tEnd && stopRequested();
			bool blockAtX = false;
			if (!finalBlockWritten) {
				if (x >= tEnd) {
					appendRestartInfo(tEnd, m_integrator->y_out(tEnd), true);
					finalBlockWritten = true;
				}
				else if (outputDone && restartBlockDue()) {
					appendRestartInfo(x, y, stopping);
					blockAtX = true;
				}
			}

			if (stopping) {
				// a stop ends the run after this step: every output up to it is written, and the
				// run continues from it; one without a row of its own leaves the earlier run's
				// check point (a fresh run replaces it with its first block only)
				if (!blockAtX && rowsWritten())
					appendRestartInfo(x, y, true);
				m_stoppedOnRequest = true;
				break;
			}

			if (triggered)
				performAutoReinitialization(x, y);
		}

		writeProgress(x, false);
		flushStatistics();
		{
			TimingGuard outputTime(TS_OutputWriting);
			m_model->finalizeOutputs();
		}
		m_wallClock.stop();
	}
	catch (ZEK::Exception & ex) {
		flushStatistics();
		throw ZEK::Exception(ex, "Error during integration.", FUNC_ID);
	}
	catch (std::exception & ex) {
		flushStatistics();
		throw ZEK::Exception(ZEK::MessageFormatter("%1\nError during integration.").arg(ex.what()), FUNC_ID);
	}
}


void SolverControlFramework::writeProgress(double /*t*/, bool /*atOutputTime*/) {
}


void SolverControlFramework::flushStatistics() {
	if (m_integrator != nullptr)
		m_integrator->flushStatistics();
	if (m_lesSolver != nullptr)
		m_lesSolver->flushStatistics();
	if (m_precond != nullptr)
		m_precond->flushStatistics();
	m_statisticsFlushClock.start();
}


// ---- automatic re-initialisation of the CVODE integrator ----

void SolverControlFramework::resetHeuristic() {
	resetStepWindow();
	m_reinitTimes.clear();
	m_lastReinitTime = -1e30;
	m_reinitTriggerCount = 0;
	m_reinitDisabled = false;
	m_triggerSnapshotValid = false;
	m_triggerMedianDtGood = NaN;
	m_triggerNItersRateRatio = NaN;
}


void SolverControlFramework::resetStepWindow() {
	m_recentSteps.clear();
	m_recentOrderAtMost1 = 0;
	m_recentOrderAtMost2 = 0;
	m_recentNItersSum = 0;
	m_goodSteps.clear();
	m_goodH.clear();
	m_goodNIters.clear();
	m_goodRhsEvals.clear();
	m_recordedSteps = 0;
	m_prevNIters = 0;
	m_prevRhsEvals = 0;
	m_prevLinSetups = 0;
	m_reinitTriggered = false;
	m_medianDtGood = NaN;
	m_nItersRateRatio = NaN;
}


void SolverControlFramework::recordStep(double t) {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr)
		return;
	StepRecord rec;
	rec.t = t;
	rec.h = m_integrator->dt();
	rec.order = cvode->statisticsValue(IntegratorSundialsCVODE::SK_LastOrder);
	int nIters = cvode->statisticsValue(IntegratorSundialsCVODE::SK_NIters);
	int rhsEvals = cvode->statisticsValue(IntegratorSundialsCVODE::SK_RHSEvals);
	int linSetups = cvode->statisticsValue(IntegratorSundialsCVODE::SK_LinSetups);
	if (m_recordedSteps > 0) {
		// increments as unsigned numbers
		rec.nIters = static_cast<int>(static_cast<unsigned int>(nIters) - static_cast<unsigned int>(m_prevNIters));
		rec.rhsEvals = static_cast<int>(static_cast<unsigned int>(rhsEvals) - static_cast<unsigned int>(m_prevRhsEvals));
		rec.linSetups = static_cast<int>(static_cast<unsigned int>(linSetups) - static_cast<unsigned int>(m_prevLinSetups));
	}
	m_prevNIters = nIters;
	m_prevRhsEvals = rhsEvals;
	m_prevLinSetups = linSetups;
	++m_recordedSteps;

	double medianGoodH = m_goodH.median();
	m_recentSteps.push_back(rec);
	addRecentStepColumns(rec, true);
	if (m_recentSteps.size() > WINDOW_SIZE) {
		addRecentStepColumns(m_recentSteps.front(), false);
		m_recentSteps.pop_front();
	}

	int minGoodOrder = cvode->m_maxOrder <= 1 ? 1 : std::min(cvode->m_maxOrder, 3);
	double threshold = 10*cvode->m_minStep > 1e-12 ? 10*cvode->m_minStep : 1e-12;
	bool good = rec.order >= minGoodOrder
				&& static_cast<unsigned int>(rec.nIters) <= 2
				&& rec.h > threshold
				&& (m_goodSteps.empty() || rec.h >= 0.5*medianGoodH);
	if (good) {
		m_goodSteps.push_back(rec);
		addGoodStepColumns(rec, true);
		if (m_goodSteps.size() > WINDOW_SIZE) {
			addGoodStepColumns(m_goodSteps.front(), false);
			m_goodSteps.pop_front();
		}
	}
}


void SolverControlFramework::addRecentStepColumns(const StepRecord & rec, bool add) {
	const unsigned int atMost1 = rec.order <= 1 ? 1 : 0;
	const unsigned int atMost2 = rec.order <= 2 ? 1 : 0;
	const double nIters = static_cast<unsigned int>(rec.nIters);
	if (add) {
		m_recentOrderAtMost1 += atMost1;
		m_recentOrderAtMost2 += atMost2;
		m_recentNItersSum += nIters;
		return;
	}
	m_recentOrderAtMost1 -= atMost1;
	m_recentOrderAtMost2 -= atMost2;
	m_recentNItersSum -= nIters;
}


void SolverControlFramework::addGoodStepColumns(const StepRecord & rec, bool add) {
	const double nIters = static_cast<double>(static_cast<unsigned int>(rec.nIters));
	const double rhsEvals = static_cast<double>(static_cast<unsigned int>(rec.rhsEvals));
	if (add) {
		m_goodH.insert(rec.h);
		m_goodNIters.insert(nIters);
		m_goodRhsEvals.insert(rhsEvals);
		return;
	}
	m_goodH.erase(rec.h);
	m_goodNIters.erase(nIters);
	m_goodRhsEvals.erase(rhsEvals);
}


bool SolverControlFramework::evaluateReinitTrigger(double & avgDtShort, unsigned int & lowOrderCount) {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	int lowOrderLimit = 2;
	if (cvode != nullptr)
		lowOrderLimit = cvode->m_maxOrder <= 2 ? 1 : 2;

	// the medians of the good steps are kept up to date step by step
	double medianDtGood = m_goodH.median();
	double medianNItersGood = m_goodNIters.median();
	double medianRhsGood = m_goodRhsEvals.median();

	// running totals of the window, kept up to date step by step
	lowOrderCount = lowOrderLimit <= 1 ? m_recentOrderAtMost1 : m_recentOrderAtMost2;
	const double sumNIters = m_recentNItersSum;
	double span = m_recentSteps.size() >= 2 ? m_recentSteps.back().t - m_recentSteps.front().t : 0;

	double ratio = NaN;
	if (medianDtGood > 0 && medianNItersGood > 0 && span > 0) {
		double goodRate = medianNItersGood/medianDtGood;
		if (goodRate > 0)
			ratio = (sumNIters/span)/goodRate;
	}

	// the cheap tests first: this runs after every step
	bool decide = cvode != nullptr
				  && !m_reinitDisabled
				  && m_recordedSteps >= 500
				  && m_recentSteps.size() == WINDOW_SIZE
				  && m_goodSteps.size() >= 50
				  && !(m_recentSteps.back().t - m_lastReinitTime < REINIT_LOCKOUT)
				  && m_model != nullptr && m_model->autoIntegratorReinitEnabled()
				  && dynamic_cast<const LESBand *>(m_lesSolver) == nullptr;
	if (decide) {
		if (medianDtGood > 0 && medianNItersGood > 0 && medianRhsGood > 0 && span > 0) {
			avgDtShort = span/(m_recentSteps.size() - 1);
			// the medians of the recent steps only when the first conditions leave the choice to them
			bool trigger = (0.1*medianDtGood > avgDtShort) && (lowOrderCount >= 160)
						   && ((std::isfinite(ratio) && ratio > 5)
							   || median(m_recentSteps, [](const StepRecord & r) {
									  return static_cast<double>(static_cast<unsigned int>(r.rhsEvals)); }) > 2*medianRhsGood
							   || median(m_recentSteps, [](const StepRecord & r) {
									  return static_cast<double>(static_cast<unsigned int>(r.linSetups)); }) >= 1);
			m_medianDtGood = medianDtGood;
			m_nItersRateRatio = ratio;
			m_reinitTriggered = trigger;
			if (trigger) {
				m_triggerSnapshotValid = true;
				m_triggerMedianDtGood = medianDtGood;
				m_triggerNItersRateRatio = ratio;
			}
			return trigger;
		}
	}
	m_reinitTriggered = false;
	m_medianDtGood = medianDtGood;
	m_nItersRateRatio = ratio;
	return false;
}


void SolverControlFramework::performAutoReinitialization(double t, const double * y) {
	const char * const FUNC_ID = "[SolverControlFramework::performAutoReinitialization]";
	if (m_model == nullptr || m_integrator == nullptr)
		throw ZEK::Exception("Missing model or integrator for automatic reinitialization.", FUNC_ID);

	// y lives in the integrator's memory, which init() replaces
	std::vector<double> yCopy(y, y + m_model->n());
	std::vector<double> modelData(m_model->serializationSize()/8 + 1, 0.0);
	bool modelDataFilled = false;
	if (m_model->serializationSize() > 0) {
		void * dataPtr = modelData.data();
		m_model->serialize(dataPtr);
		modelDataFilled = true;
	}

	IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(m_integrator);
	int counters[6] = {0, 0, 0, 0, 0, 0};
	if (cvode != nullptr) {
		counters[0] = cvode->statisticsValue(IntegratorSundialsCVODE::SK_Steps);
		counters[1] = cvode->statisticsValue(IntegratorSundialsCVODE::SK_RHSEvals);
		counters[2] = cvode->statisticsValue(IntegratorSundialsCVODE::SK_LinSetups);
		counters[3] = cvode->statisticsValue(IntegratorSundialsCVODE::SK_NIters);
		counters[4] = cvode->statisticsValue(IntegratorSundialsCVODE::SK_ConvFails);
		counters[5] = cvode->statisticsValue(IntegratorSundialsCVODE::SK_ErrTestFails);
		cvode->setSilent(true);
	}

	LESInterfaceIterative * iterative = dynamic_cast<LESInterfaceIterative *>(m_lesSolver);
	LESInterfaceDirect * direct = dynamic_cast<LESInterfaceDirect *>(m_lesSolver);
	int lesCounters[LESInterfaceIterative::NUM_C] = {0, 0, 0, 0, 0, 0};
	if (iterative != nullptr) {
		iterative->updateCounters();
		for (int c = 0; c < LESInterfaceIterative::NUM_C; ++c)
			lesCounters[c] = iterative->counter(static_cast<LESInterfaceIterative::Counter>(c));
	}
	else if (direct != nullptr) {
		direct->updateCounters();
		lesCounters[0] = direct->numJacEvals();
		lesCounters[1] = direct->numRHSEvals();
	}

	try {
		m_integrator->init(m_model, t, yCopy.data(), m_lesSolver, m_precond, m_jacobian);
	}
	catch (ZEK::Exception & ex) {
		if (cvode != nullptr)
			cvode->setSilent(false);
		throw ZEK::Exception(ex, "Automatic reinitialization of integrator failed.", FUNC_ID);
	}
	if (cvode != nullptr) {
		cvode->setSilent(false);
		cvode->setCounterOffsets(counters[0], counters[1], counters[2], counters[3], counters[4], counters[5]);
	}
	if (iterative != nullptr)
		iterative->setCounterOffsets(lesCounters[0], lesCounters[1], lesCounters[2], lesCounters[3],
									 lesCounters[4], lesCounters[5]);
	else if (direct != nullptr)
		direct->setCounterOffsets(lesCounters[0], lesCounters[1]);

	m_integrator->writeStatisticsHeader(m_logDir, true);
	if (modelDataFilled) {
		void * dataPtr = modelData.data();
		m_model->deserialize(dataPtr);
	}
	double ti = m_integrator->t();
	m_model->stepCompleted(ti, m_integrator->y_out(ti));

	resetStepWindow();
	m_lastReinitTime = t;

	// Triggers lie at least REINIT_LOCKOUT apart, so three re-initialisations never fit into one
	// window of REINIT_WINDOW counted from the first. A series continues while each
	// re-initialisation follows the previous one within the window; the third of a series
	// switches the heuristic off.
	if (!m_reinitTimes.empty() && t - REINIT_WINDOW > m_reinitTimes.back())
		m_reinitTimes.clear();
	m_reinitTimes.push_back(t);
	if (m_reinitTimes.size() >= 3) {
		m_reinitDisabled = true;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Automatic integrator reinitialization disabled after %1 reinits "
														"within %2 s of simulation time.\n")
								  .arg(static_cast<unsigned int>(m_reinitTimes.size())).arg(REINIT_WINDOW),
								  ZEK::MessageType::Warning, "[SolverControlFramework::autoReinitHeuristic]", 1);
	}
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Automatic integrator reinitialization at t=%1 s.\n").arg(t),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
}


// ---- final statistics and version ----

void SolverControlFramework::writeStatistics(bool summaryFile) {
	const char * const FUNC_ID = "[SolverControlFramework::writeStatistics]";
	const char * const SEPARATOR = "------------------------------------------------------------------------------\n";
	ZEK::postMessage("\nSolver statistics\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postMessage(SEPARATOR, ZEK::MessageType::Progress, FUNC_ID, 1);

	const double total = m_wallClock.elapsed()/1000;
	const std::string unit = ZEK::Time::bestTimeUnit(total);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Wall clock time                            = %1\n")
							  .arg(ZEK::Time::formatDurationInUnit(total, unit), 13),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postMessage(SEPARATOR, ZEK::MessageType::Progress, FUNC_ID, 1);

	std::unique_ptr<std::ofstream> summary;
	if (summaryFile && m_logDir.isValid()) {
		summary = openWholeLogFile(m_logDir / "summary.txt");
		*summary << "WallClockTime=" << total << '\n';
	}

	const double tOutput = timingTotal(TS_OutputWriting);
	const double tStepCompleted = timingTotal(TS_StepCompleted);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Framework: Output writing                  = %1 (%2 %%)    \n")
							  .arg(ZEK::Time::formatDurationInUnit(tOutput, unit), 13).arg(100*tOutput/total, 5, 'f', 2),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Framework: Step-completed calculations     = %1 (%2 %%)    \n")
							  .arg(ZEK::Time::formatDurationInUnit(tStepCompleted, unit), 13)
							  .arg(100*tStepCompleted/total, 5, 'f', 2),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	if (summary != nullptr)
		*summary << "FrameworkTimeWriteOutputs=" << tOutput << '\n'
				 << "FrameworkTimeStepCompleted=" << tStepCompleted << '\n';

	if (m_integrator != nullptr)
		m_integrator->writeMetrics(total, summary.get());
	if (m_lesSolver != nullptr)
		m_lesSolver->writeMetrics(total, summary.get());
	if (m_model != nullptr)
		m_model->writeMetrics(total, summary.get());

	ZEK::postMessage(SEPARATOR, ZEK::MessageType::Progress, FUNC_ID, 1);

	// the summary takes its name once complete: what failed is named below
	summary.reset();
	flushStatistics();
	// the files of a run with rows of its own that it could not write: an earlier run's file of
	// that name never stays beside its results
	if (summaryFile && m_logDir.isValid())
		setAsideEarlierLogFiles(m_logDir.str() + "/");
	checkLogFiles();
}


bool SolverControlFramework::checkLogFiles() {
	const char * const FUNC_ID = "[SolverControlFramework::checkLogFiles]";
	// a full disk must not pass unnoticed because only log files were hit
	std::vector<std::string> cut;
	// the files of this run's log folder (another run of the process, in another folder, names its own)
	const std::string logFolder = m_logDir.isValid() ? m_logDir.str() + "/" : std::string();
	for (const std::string & path : failedLogFiles())
		if (path.compare(0, logFolder.size(), logFolder) == 0)
			cut.push_back(path);
	const ZEK::MessageHandler * handler = ZEK::MessageRouter::instance().active();
	const bool handlerCut = handler != nullptr && handler->logFileWriteFailed();
	if (handlerCut)
		cut.push_back(handler->logFilePath());
	for (std::size_t i = 0; i < cut.size(); ++i) {
		const std::string & path = cut[i];
		if (std::find(m_cutLogFiles.begin(), m_cutLogFiles.end(), path) != m_cutLogFiles.end())
			continue;
		m_cutLogFiles.push_back(path);
		// (a refusal told when the file was opened is not told again)
		if (logFileRefusalTold(path))
			continue;
		const std::string text = handlerCut && i + 1 == cut.size() ? logFileCutMessage(*handler) : logFileCutMessage(path);
		ZEK::postMessage(text, ZEK::MessageType::Warning, FUNC_ID, -1);
	}
	return logFilesComplete();
}


void SolverControlFramework::printVersionInfo() {
	const char * const FUNC_ID = "[SolverControlFramework::printVersionInfo]";
	char sundialsVersion[64] = {0};
	SUNDIALSGetVersion(sundialsVersion, sizeof(sundialsVersion));
	int suiteSparseVersion[3] = {0, 0, 0};
	SuiteSparse_version(suiteSparseVersion);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Integrator Framework Version                     %1\n").arg("1.1.0"),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("SUNDIALS Version                                 %1\n").arg(sundialsVersion),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Suite Sparse Version                             %1\n")
							  .arg(suiteSparseVersion[0]*1000 + suiteSparseVersion[1]),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
}

} // namespace ODEKIT
