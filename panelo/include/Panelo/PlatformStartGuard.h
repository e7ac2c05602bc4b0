#ifndef Panelo_PlatformStartGuardH
#define Panelo_PlatformStartGuardH

#include <string>

#include <QtGlobal>

namespace Panelo {

/*! Made before the application object of a program with windows: while it guards, a window system that cannot be started
	(no X display to reach, no display named, a platform that fails) ends the program with 1 and a
	message on standard error that names the program and the cause, instead of Qt's abort. Other Qt messages go to
	the handler that was installed before.
*/
class PlatformStartGuard {
public:
	/*! Guards from now on; the arguments are the program's (their "-display" and "-platform"). */
	PlatformStartGuard(int argc, char * argv[]);
	/*! Gives the messages back to the earlier handler. */
	~PlatformStartGuard() { release(); }
	PlatformStartGuard(const PlatformStartGuard &) = delete;
	PlatformStartGuard & operator=(const PlatformStartGuard &) = delete;

	/*! Ends the guard (once the application object is made). */
	void release();

	/*! True when Qt starts its X11 platform for these arguments and the environment: "-platform"
		(the last one) or else QT_QPA_PLATFORM names it, in any case, alone or in a list of platforms
		to try, or names none. */
	static bool qtPlatformIsX11(int argc, char * argv[]);
	/*! The display Qt's X11 platform connects to for these arguments and the environment: the last
		"-display" with a value, or, for none or an empty one, DISPLAY (empty: none named). */
	static std::string qtDisplayName(int argc, char * argv[]);

	/*! The message of the program for a window system that failed to start: Qt's own text (used
		for a platform other than X11), the X11 platform and the display it was to connect to (empty:
		none named). */
	static std::string failureMessage(const std::string & program, const std::string & qtText, bool x11,
									  const std::string & displayName);

private:
	static void handle(QtMsgType type, const QMessageLogContext & context, const QString & text);

	bool	m_guarding = false;
};

} // namespace Panelo

#endif // Panelo_PlatformStartGuardH
