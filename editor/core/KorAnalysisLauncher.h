#ifndef KorAnalysisLauncherH
#define KorAnalysisLauncherH

#include <string>

#include <QString>

/*! Starts the external post-processing program and remembers the process it started, so that a
	second start raises the running program instead. The main window keeps one.
*/
class KorAnalysisLauncher {
public:
	/*! True when a new program may be started; false when the one started earlier still runs (its
		window has then been brought to the front).
	*/
	bool checkRunningInstance();
	/*! Starts the configured post-processing program with the session file (UTF-8, may be empty)
		as its one argument, at lowered priority; true when the process was created.
	*/
	bool start(const std::string & sessionFile);

private:
	/*! Id of the process started last; 0 before the first start. */
	qint64		m_processId = 0;
	/*! The program file that process was started from (canonical path). */
	QString		m_executable;
};

#endif // KorAnalysisLauncherH
