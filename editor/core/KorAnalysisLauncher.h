#ifndef KorAnalysisLauncherH
#define KorAnalysisLauncherH

#include <string>

/*! Starts the external post-processing program and remembers the process it started, so that a
	second start raises the running program instead. The main window keeps one.
*/
class KorAnalysisLauncher {
public:
	/*! True when a new program may be started; false when the one started earlier still runs (its
		window has then been brought to the front).
	*/
	bool checkRunningInstance();
	/*! Starts the configured post-processing program with the session file (UTF-8, may be empty);
		true when the process was created.
	*/
	bool start(const std::string & sessionFile);
};

#endif // KorAnalysisLauncherH
