#ifndef SolverUI_SolverThreadH
#define SolverUI_SolverThreadH

#include <memory>
#include <string>

#include <QThread>

#include <ODEKIT/SolverSession.h>

#include <KORVINA_MODEL/Model.h>

#include "SolverUI/MonitorData.h"
#include "SolverUI/MonitoringSolverFramework.h"

namespace KORVINA {
	class ArgParser;
}

namespace ZEK {
	class MessageHandler;
}

/*! Runs one simulation (model set-up and time integration) on a worker thread. It owns the model
	and the monitoring framework for the life of the window, and announces cache refreshes with
	cacheUpdated(). Every failure of the run is reported as messages; the thread always ends normally.
*/
class SolverThread : public QThread {
	Q_OBJECT
public:
	/*! Said when a continued run's last check point lies at the end time. */
	static const char * const ALREADY_COMPLETE_MESSAGE;
	/*! Said when the user aborted the run. */
	static const char * const ABORTED_MESSAGE;
	/*! Said when the run stopped because the display of the window went. */
	static const char * const DISPLAY_LOST_MESSAGE;

	explicit SolverThread(QObject * parent);
	~SolverThread() override;

	/*! Checks the project file and creates the output directories (GUI thread, before start()).
		Throws ZEK::Exception with "Error creating solver directories." on top. */
	void setupDirectories(const KORVINA::ArgParser & args);

	/*! Takes the output root for the run, as the console solver does (GUI thread, after
		setupDirectories()): locks it for the life of the thread, removes stale temporaries and
		attaches the screen log to the handler. False with the reason when another run holds it. */
	bool startSession(ZEK::MessageHandler & handler, int consoleVerbosity, std::string & errmsg);

	/*! True when the last run reached its end (or the end of its initialisation with test-init)
		without error or abort, with every log file complete; read after finished(). */
	bool completed() const { return m_completed; }
	/*! Names the log files of the run that could not be written completely (each once, see SolverSession). */
	void nameCutLogFiles() const { m_session.nameCutLogFiles(); }

	/*! The monitor data of the model (none once endRun() ended it). */
	MonitorData monitorData() const;

	/*! Ends the run's model and framework (GUI thread, once the thread has finished; nothing of the
		run can be shown after it): what they remove or put back as they end (the earlier log files a
		continued run kept aside) goes while the output root is held. An output root that lost its
		name meanwhile is told then, and the run counts as not completed. Nothing more the second time. */
	void endRun();
	/*! True once endRun() ended the model and the framework. */
	bool runEnded() const { return m_framework == nullptr; }

	/*! The model and the framework of the run, until endRun(). */
	KORVINA_MODEL::Model & model() { return *m_model; }
	const KORVINA_MODEL::Model & model() const { return *m_model; }
	MonitoringSolverFramework & framework() { return *m_framework; }
	const MonitoringSolverFramework & framework() const { return *m_framework; }

private:
	/*! The start and the end of a run, shared with the console solver. Declared before the model
		and the framework, so that it (and the output root's lock) goes after them: what they remove
		or put back as they end (the earlier log files kept aside, the temporaries of files not
		completed) goes through the root held, never by a name that a copy of the folder may have. */
	ODEKIT::SolverSession			m_session;

	/*! The framework goes before the model it integrates. */
	std::unique_ptr<KORVINA_MODEL::Model>		m_model;
	std::unique_ptr<MonitoringSolverFramework>	m_framework;

signals:
	/*! The framework has refreshed its cache. */
	void cacheUpdated();

protected:
	/*! Initialises the model and integrates to the end time (worker thread). */
	void run() override;

private:
	/*! Says why the run stopped before its end. */
	void reportStop() const;

	/*! The parsed arguments, borrowed from the program entry. */
	const KORVINA::ArgParser *		m_args = nullptr;
	/*! Set at the end of a run without failure. */
	bool							m_completed = false;
};

#endif // SolverUI_SolverThreadH
