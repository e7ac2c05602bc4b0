#ifndef ODEKIT_SolverControlFrameworkH
#define ODEKIT_SolverControlFrameworkH

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <ZEK/Chronometer.h>
#include <ZEK/Path.h>

#include "ODEKIT/SlidingMedian.h"
#include "ODEKIT/StepWindow.h"

namespace ODEKIT {

class ModelInterface;
class IntegratorInterface;
class LESInterface;
class PrecondInterface;
class JacobianInterface;
class OutputScheduler;

/*! The time-loop controller of a simulation.

	Steps the integrator from the start (or a restart block) to the model's end time, notifies the
	model after every step, writes outputs at the scheduled times, statistics rows and restart
	blocks, calls the progress hook writeProgress(), and re-initialises a CVODE integrator that has
	got stuck in a phase of tiny, low-order steps. Borrows the model's numerics; creates and owns a
	CVODE integrator, a dense linear solver and an hourly output scheduler only where the model
	provides none.

	Restart file: a sequence of blocks (t as double, count = n + model data size/8 + 1 as uint32,
	count doubles: the state, then the model's restart data, then the block's checksum: a 64-bit
	FNV-1a over t, count and the values before it), without header. A block whose checksum does
	not match is refused; so are files of blocks without the checksum word. During the run a
	block is written after a step with outputs once m_restartRealtimeDt seconds of wall-clock time
	have passed since the last block (or the start of the run); the block at the end time is
	always written. The statistics rows of a block's step, and all before them, are in their
	files before the block is written.
*/
class SolverControlFramework {
public:
	/*! One recorded step of the re-initialisation heuristic. */
	struct StepRecord {
		double	t = 0;
		double	h = 0;
		int		order = 0;
		/*! Increments of the cumulative counters since the previous recorded step. */
		int		nIters = 0;
		int		rhsEvals = 0;
		int		linSetups = 0;
	};

	/*! Milliseconds on a monotonic clock. */
	typedef std::function<double()> Clock;

	explicit SolverControlFramework(ModelInterface * model = nullptr);
	virtual ~SolverControlFramework();

	SolverControlFramework(const SolverControlFramework &) = delete;
	SolverControlFramework & operator=(const SolverControlFramework &) = delete;

	/*! Takes the model and its numerics; creates the defaults the model does not provide. */
	void setModel(ModelInterface * model);
	/*! 0: fresh start at the model's t0; -1: continue from the last block of the restart file. */
	void restart(int mode);
	/*! Continues from the block chosen by time t. */
	void restartFrom(double t);
	/*! Integrates from t (the integrator is initialised at t) to the model's end time. */
	void run(double t);
	/*! Final statistics on the console and in summary.txt in the log directory (unless
		summaryFile is false: the statistics of a run still going on, which leave the summary
		as it is), then checkLogFiles(). With the summary (a run with rows of its own) an earlier
		run's log file this run could not write anew goes from beside its results (see
		setAsideEarlierLogFiles()). */
	void writeStatistics(bool summaryFile = true);
	/*! Checks the log files of the run: those it writes along the way in its log folder (statistics,
		progress, summary) and the log file of the active message handler (screenlog.txt). Each one with a
		failed write (a full disk) is named in a warning, once; returns logFilesComplete(). */
	bool checkLogFiles();
	/*! False when checkLogFiles() found a log file whose writes failed. */
	bool logFilesComplete() const { return m_cutLogFiles.empty(); }
	/*! The log files checkLogFiles() named as cut, in the order they were named. */
	const std::vector<std::string> & cutLogFiles() const { return m_cutLogFiles; }
	/*! Why the last restart block could not be written (naming the file and the system's reason),
		or why the start found that the restart file cannot be replaced; empty when it was written
		or none was tried. */
	const std::string & restartWriteFailure() const { return m_restartWriteFailure; }
	/*! The file beside the restart file that keeps why its last block could not be written, so
		that a continued run can say so: written when a block fails, removed when one is written. */
	static ZEK::Path restartFailureNotePath(const ZEK::Path & restartFile) { return restartFile + ".failed"; }
	/*! Writes the buffered statistics rows of integrator, linear solver and preconditioner. */
	void flushStatistics();

	/*! Makes Ctrl+C, the editor's Stop (SIGINT), a termination request (SIGTERM) and a closed
		terminal or session (SIGHUP) ask the solver programs for a stop: signalStopRequest() reads true from then on (a run given it as
		m_stopRequest ends after its current step), and stopSignal() names the signal. The handler
		stays for one signal: a second one ends the program at once. A signal the parent ignores
		(a run in the background of a shell) stays ignored. */
	static void installStopSignalHandlers();
	/*! Set by the handlers of installStopSignalHandlers(). */
	static const std::atomic<bool> & signalStopRequest();
	/*! The signal that asked for the stop (0 while none did). */
	static int stopSignal();

	/*! Prints the versions of the framework and of the numerical libraries linked. */
	static void printVersionInfo();
	/*! Lists the time points stored in a restart file; false (the reason posted as error) when it
		cannot be read. */
	static bool printRestartFileInfo(const ZEK::Path & restartFile);
	/*! The time of the last complete block of a restart file; false (t unchanged) when the file
		holds no complete block, or when that block does not match its checksum or has none. */
	static bool lastRestartBlockTime(const ZEK::Path & restartFile, double & t);
	/*! As lastRestartBlockTime(), with the block's values after its header (the state, the model's
		data and the checksum word). */
	static bool lastRestartBlock(const ZEK::Path & restartFile, double & t, std::vector<double> & values);

	/*! Progress hook: after every output (true), after every step and after the loop (false).
		An override may throw ZEK::Exception to abort the run. */
	virtual void writeProgress(double t, bool atOutputTime);

	/*! Called once before a fresh run writes its start row. An override may throw ZEK::Exception
		to abort the run: it then ends with nothing of its own written. */
	virtual void beforeStartRow() {}

	/*! True when the run is to stop (read before the run's first step and after every step):
		m_stopRequest reads true. An override may add requests of its own. */
	virtual bool stopRequested() const { return m_stopRequest != nullptr && m_stopRequest->load(); }

	/*! Writes one restart block for time t with state y and the model's restart data, after the
		statistics rows written so far went to their files. last is set for the run's last block
		(at the end, or before a stop): a failure of it tells of no block tried again. */
	void appendRestartInfo(double t, const double * y, bool last = false);
	/*! Reads one block into values (n + model data size/8 doubles, without the checksum word) and
		tBlock; a block whose checksum does not match is refused. selection -1:
		the last complete block (copy receives the complete blocks when given; a block cut short
		by a killed run is left out); -2: the block chosen by time t.
		Failures are posted as error messages and give false. */
	bool readRestartInfo(int selection, double t, double & tBlock, double * values, std::ostream * copy);

	/*! The model, or null. */
	ModelInterface * model() const { return m_model; }
	/*! The integrator in use, or null. */
	IntegratorInterface * integrator() const { return m_integrator; }
	/*! The linear equation solver in use, or null. */
	LESInterface * lesSolver() const { return m_lesSolver; }
	/*! Replaces the wall clock of the restart period (default: the monotonic system clock). */
	void setRestartClock(Clock clock) { m_restartClock = std::move(clock); }

	/*! Number of automatic re-initialisation triggers in the current run. */
	int reinitTriggerCount() const { return m_reinitTriggerCount; }
	/*! True when the re-initialisation heuristic was switched off for the rest of the run. */
	bool reinitDisabled() const { return m_reinitDisabled; }
	/*! True when the last run ended before the end time because m_stopRequest was set. */
	bool stoppedOnRequest() const { return m_stoppedOnRequest; }
	/*! True once the run started last (restart(), restartFrom()) has written the outputs of a time
		after its start: from then on its log files hold rows of its own. */
	bool outputsWritten() const { return m_outputsWritten; }
	/*! True once the run started last has written a row of its own (also the one at the start of a
		fresh run whose start is an output time). A run stopped or aborted without one writes no
		check point and leaves the earlier run's files as they were. */
	bool rowsWritten() const { return m_outputsWritten || m_startRowsWritten; }

	/*! Directory of the statistics files and of summary.txt; empty = no summary.txt. */
	ZEK::Path		m_logDir;
	/*! The restart file; empty = no restart blocks are written. */
	ZEK::Path		m_restartFilename;
	/*! 0 only the final block, 1 the latest block replaces the file's content, 2 all blocks. */
	unsigned int	m_restartMode;
	/*! Wall-clock seconds between two restart blocks written during the run (modes 1 and 2);
		0 writes a block after every step with outputs. */
	double			m_restartRealtimeDt = 0;
	/*! Stop after the integrator was initialised. */
	bool			m_stopAfterInit;
	/*! Statistics rows after every step instead of only after steps with outputs. */
	bool			m_stepStatistics;
	/*! A stop request (set from a signal handler, for instance), read after every step; null: none.
		When it reads true, the run ends after the step it is in: the outputs up to that step are
		written, the restart block of that step is written (in every restart mode) when the run wrote
		a row of its own (see rowsWritten()), and run() returns with stoppedOnRequest() true. */
	const std::atomic<bool> *	m_stopRequest = nullptr;

protected:
	/*! Records the step (CVODE only). */
	void recordStep(double t);
	/*! Adds the columns of a good step to (add) or removes them from the running medians. */
	void addGoodStepColumns(const StepRecord & rec, bool add);
	/*! Adds the columns of a recent step to (add) or removes them from the running totals. */
	void addRecentStepColumns(const StepRecord & rec, bool add);
	/*! Evaluates the trigger of the re-initialisation heuristic. */
	bool evaluateReinitTrigger(double & avgDtShort, unsigned int & lowOrderCount);
	/*! Re-initialises the integrator at the end of the triggering step. */
	void performAutoReinitialization(double t, const double * y);
	/*! Resets the heuristic state for a new run. */
	void resetHeuristic();
	/*! Starts a new window of step records (a new run or after a re-initialisation). */
	void resetStepWindow();
	/*! Throws unless model, integrator and scheduler exist. */
	void checkNumerics(const char * message, const char * funcId) const;
	/*! Starts the restart period: the next periodic block is due m_restartRealtimeDt seconds from now. */
	void startRestartPeriod();
	/*! True when a restart block is due after a step with outputs: never in mode 0, otherwise
		when the restart period has passed since the last block was written. */
	bool restartBlockDue() const;
	/*! Reading of the restart clock in ms. */
	double restartClockNow() const;
	/*! For a fresh start: creates the restart file empty where there is none. An earlier run's file
		(and the note of its failed check point) stays as it is until this run's first block replaces
		it, so that a run killed or failing before its first check point leaves it whole. Throws when
		the file is write-protected (it is left as it is); a file that cannot be replaced otherwise
		gives a warning, and the run goes on. */
	void startRestartFile();
	/*! Replaces target by a copy of source (written next to target, then renamed over it; another
		hard link of the old target, a backup, keeps the old content); false with the reason when
		the copy could not be completed, the target then stays as it was. */
	static bool copyFile(const ZEK::Path & source, const ZEK::Path & target, std::string & reason);
	/*! Initialises the integrator at t with state y; wraps failures. */
	void initIntegrator(double t, const double * y, const char * funcId);
	/*! Keeps the reason of a restart block that could not be written (see restartWriteFailure()),
		in the framework and in the note beside the restart file; the first failure after a block
		that went through (or after the start) warns that the next block is tried shortly (of the
		last block, that it could not be written), those after it only keep their reason. A root
		that lost its name is no such failure: this throws as OutputRootLock::checkPlace(). */
	void noteRestartWriteFailure(const std::string & reason, const char * funcId, bool last);
	/*! A restart block was written: an earlier failure (and its note) is done with. */
	void noteRestartWritten();

	ModelInterface *		m_model;
	IntegratorInterface *	m_integrator;
	LESInterface *			m_lesSolver;
	PrecondInterface *		m_precond;
	JacobianInterface *		m_jacobian;
	OutputScheduler *		m_outputScheduler;

	/*! The statistics files of the log folder a continuation does not write (of another
		integrator, say), kept at the check point while it runs (see continueOtherStatisticsFiles()). */
	std::vector<std::unique_ptr<std::ofstream>>	m_otherStatisticsStreams;
	std::unique_ptr<IntegratorInterface>	m_ownIntegrator;
	std::unique_ptr<LESInterface>			m_ownLESSolver;
	std::unique_ptr<OutputScheduler>		m_ownOutputScheduler;

	/*! Wall-clock time of the run. */
	ZEK::Chronometer		m_wallClock;
	/*! Time since the statistics rows were last flushed (at most once per second). */
	ZEK::Chronometer		m_statisticsFlushClock;
	/*! Time since the restart file was last copied to its backup. */
	ZEK::Chronometer		m_restartFileClock;
	/*! Clock of the restart period; empty: the monotonic system clock. */
	Clock					m_restartClock;
	/*! Restart clock reading (ms) when the last block was written or the run started. */
	double					m_lastRestartBlock = 0;
	/*! Set by run() when m_stopRequest ended the run. */
	bool					m_stoppedOnRequest = false;
	/*! See outputsWritten(). */
	bool					m_outputsWritten = false;
	/*! Set when the outputs at the start of a fresh run held rows (see rowsWritten()). */
	bool					m_startRowsWritten = false;
	/*! The log files checkLogFiles() found cut, in the order they were named. */
	std::vector<std::string>	m_cutLogFiles;
	/*! See restartWriteFailure(). */
	std::string				m_restartWriteFailure;
	/*! Set once no note of a failed restart block lies beside the restart file. */
	bool					m_restartFailureNoteGone = false;
	/*! Set while the restart file is still an earlier run's, which a fresh start left as it was: the
		first block of this run replaces it whole, also where every block is kept. */
	bool					m_restartFileOfEarlierRun = false;

	// state of the automatic re-initialisation heuristic
	/*! The last steps (one more than the window while a step is added). */
	StepWindow<StepRecord>	m_recentSteps;
	/*! Running column totals of m_recentSteps: records of order 1 or less, of order 2 or less,
		and the sum of their Newton iterations (whole numbers, so exact in a double). */
	unsigned int			m_recentOrderAtMost1 = 0;
	unsigned int			m_recentOrderAtMost2 = 0;
	double					m_recentNItersSum = 0;
	StepWindow<StepRecord>	m_goodSteps;
	/*! Running medians of step size, Newton iterations and RHS evaluations of m_goodSteps. */
	SlidingMedian			m_goodH;
	SlidingMedian			m_goodNIters;
	SlidingMedian			m_goodRhsEvals;
	std::deque<double>		m_reinitTimes;
	double					m_lastReinitTime;
	int						m_reinitTriggerCount;
	unsigned int			m_recordedSteps;
	int						m_prevNIters;
	int						m_prevRhsEvals;
	int						m_prevLinSetups;
	bool					m_reinitDisabled;
	bool					m_reinitTriggered;
	double					m_medianDtGood;
	double					m_nItersRateRatio;
	bool					m_triggerSnapshotValid;
	double					m_triggerMedianDtGood;
	double					m_triggerNItersRateRatio;
};

} // namespace ODEKIT

#endif // ODEKIT_SolverControlFrameworkH
