#ifndef ODEKIT_SolverSessionH
#define ODEKIT_SolverSessionH

#include <string>
#include <vector>

#include <ZEK/OutputRootLock.h>
#include <ZEK/Path.h>

namespace ZEK {
	class MessageHandler;
}

namespace ODEKIT {

class SolverControlFramework;

/*! What the solver programs (the console and the graphical solver) do around one run of the solver
	framework, in one place, so that both start and end a run alike.

	start() takes the output root: its lock (held while the session lives), then the temporaries
	that writers of a killed run left in the output folders are removed (for a fresh run; a
	continued run's model has them removed once it accepts the continuation), and the screen log is
	attached to the message handler. run() integrates (fresh, from the last check point or from a
	chosen one), writes the final statistics and checks every log file of the run.
*/
class SolverSession {
public:
	/*! How a run ended. */
	enum class Outcome {
		/*! The end time (or the end of the initialisation with test-init) was reached, and every
			log file of the run is complete. */
		Completed,
		/*! A continued run whose last check point lies at its end time: nothing was computed. */
		AlreadyComplete,
		/*! The framework's stop request ended the run before its end time (a last check point
			that could not be written is named in an error with the system's reason). */
		Stopped,
		/*! The run reached its end, but a log file of it is cut (named in a warning). */
		LogFilesCut,
		/*! The run reached its end, but its last check point could not be written (named in an
			error with the system's reason): it cannot be continued from its end. */
		CheckPointMissing
	};

	/*! The folders of a run's output root. */
	struct Folders {
		ZEK::Path	m_root;
		ZEK::Path	m_log;
		ZEK::Path	m_var;
		ZEK::Path	m_results;
	};

	/*! Where the run starts. */
	struct Start {
		/*! Continue from the restart file (the last check point, or the chosen one). */
		bool	m_continue = false;
		/*! Continue from the check point chosen by m_checkPointTime. */
		bool	m_fromCheckPoint = false;
		/*! The time of the chosen check point in s. */
		double	m_checkPointTime = 0;
	};

	/*! Said when a continued run's last check point lies at its end time. */
	static const char * const ALREADY_COMPLETE_MESSAGE;

	/*! The messages of the session carry the location and the verbosity level. */
	SolverSession(const char * location, int verbose);

	SolverSession(const SolverSession &) = delete;
	SolverSession & operator=(const SolverSession &) = delete;

	/*! Locks the output root, settles what killed runs left in its folders (settleLeftovers(); a
		continued run's (append set) are settled by its model once the continuation is accepted: a
		refused one leaves every file as it is) and attaches "screenlog.txt" of the log folder to the
		handler (appended when append is set) with the given console verbosity. False with the reason
		when the output root is in use by another run; nothing is written then. A log file that
		cannot be opened gives warnings only. */
	bool start(const Folders & folders, ZEK::MessageHandler & handler, int consoleVerbosity, bool append,
			   std::string & errmsg);

	/*! Removes the stale temporaries of the names every run writes in its folders (the logs, the
		restart data, the geometry report; the writers of the other files remove those of their own
		names, the model those of the record of the inputs) and puts back the earlier log files a
		killed run kept aside. */
	static void settleLeftovers(const Folders & folders);

	/*! The lock of the output root, held while the session lives: taken before the run's folders
		are made in the root (then start() keeps it). */
	ZEK::OutputRootLock & rootLock() { return m_rootLock; }

	/*! Runs the framework from the start to the end time, writes the final statistics (not with
		test-init) and checks the log files of the run. Exceptions of the framework pass through. A
		continuation reads its check point first: when none can be read (a ZEK::Exception is thrown,
		the reason was posted) or the last one lies at the end time, the log files set up anew for
		the run (the progress file) get their earlier files back and no file is changed. A run that
		fails before it wrote the outputs of a time after its start (at its first output or in its
		first steps) gives them back too, and so does a test of the initialisation. */
	Outcome run(SolverControlFramework & framework, const Start & start) const;

	/*! For a run that failed before its first step (in its set-up): the log files it set up anew
		get their earlier files back (as for a refused continuation), none is left holding only
		its header. */
	void keepEarlierLogFiles() const;

	/*! After a run that failed or ended without success: every log file of the run (the screen
		log of the handler given to start() and the statistics, progress and summary files of its
		log folder) that could not be written completely is named in a warning with the system's
		reason, as a run that ends names them; each once, and none the run's own end named already.
		Nothing is said when every log is whole. An output root that lost its name while the run
		held it (renamed or removed, or its lock file) is named first, in an error that says where
		the run's files are now and which files the clean-ups left there. */
	void nameCutLogFiles() const;

	/*! True when the output root lost its name while the session held it and that was not told
		by nameCutLogFiles() yet, or the clean-ups since left more files there than it named. */
	bool lossUntold() const;

	/*! Closes the screen log start() attached to the handler (when it is still the handler's), for
		a program whose handler outlives the session: done while the output root is held, so that a
		log its failed write cut is cut back only while the root has its name. The handler must still
		live. */
	void closeScreenLog();

	/*! True for the outcomes that end a program with success. */
	static bool succeeded(Outcome outcome) {
		return outcome == Outcome::Completed || outcome == Outcome::AlreadyComplete;
	}

private:
	/*! Takes the cut log files the framework named as named by the session too. */
	void noteNamedCutLogs(const SolverControlFramework & framework) const;
	/*! Posts a progress message with the session's location and verbosity. */
	void progress(const std::string & text) const;

	const char *		m_location;
	int					m_verbose;
	ZEK::OutputRootLock	m_rootLock;
	/*! The handler that writes the screen log (set by start()). */
	ZEK::MessageHandler *		m_handler = nullptr;
	/*! The log folder of the run, with a closing slash (set by start()). */
	std::string					m_logFolder;
	/*! The cut log files named so far (by nameCutLogFiles() or the run's end). */
	mutable std::vector<std::string>	m_namedCutLogs;
	/*! Set once the loss of the output root's name was told. */
	mutable bool						m_lostRootTold = false;
	/*! The files left in the lost root named when the loss was told. */
	mutable std::vector<std::string>	m_leftToldInLostRoot;
};

} // namespace ODEKIT

#endif // ODEKIT_SolverSessionH
