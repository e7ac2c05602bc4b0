#ifndef Panelo_PlatformStartGuardH
#define Panelo_PlatformStartGuardH

#include <memory>
#include <string>
#include <vector>

#include <QtGlobal>

#include "Panelo/XDisplayName.h"
#include "Panelo/DisplayWatchdog.h"

namespace Panelo {

/*! Made before the application object of a program with windows: while it guards, a window system that cannot be started
	(no X display to reach, one whose server does not answer, no display named, a Wayland display whose compositor does
	not answer (its registry never ends), speaks another protocol, answers with an error, offers no compositor or no shared
	memory or closes the connection, a connection handed over that is no socket, a platform that cannot be found or
	started, VNC's on a port that cannot be taken (in use, or not the user's to take), or one without any screen) ends the
	program with 1 and a message on standard error that names the program
	and the cause, instead of Qt's abort or a wait without end. Other Qt messages go to the handler that was installed
	before. A Wayland connection that Qt ends later (its compositor gone, or the connection broken) is said as the
	Wayland display lost until the guard ends.
*/
class PlatformStartGuard {
public:
	/*! What the guard knows of an X display Qt failed on. */
	enum DisplayState {
		NotReached,		// nothing more than Qt's failure
		Lost,			// it answered before Qt connected and no longer does
		Refused,		// its server refuses the program (not authorized)
		NoSuchScreen,	// its server has not the screen the name gives
		RefusedFor		// its server refuses the program for the reason it gives (its client limit)
	};

	/*! The longest wait for each reply of the X display, in milliseconds: a display from which nothing
		comes back for so long is silent (a slow one, or one held by another client's grab for a few
		seconds, is waited for). */
	static const int ANSWER_TIMEOUT_MS = 15000;
	/*! The time between the questions to the X display while the application object is made. */
	static const int QUESTION_PERIOD_MS = 5000;
	/*! The longest the application object may take to be made on an X display that answers the
		guard's questions (one that leaves the program's own connection unserved); far beyond a slow
		start's. */
	static const int STALLED_TIMEOUT_MS = 300000;
	/*! The longest wait for the answer of a display that answered before Qt failed on it. */
	static const int LOST_TIMEOUT_MS = 1000;
	/*! The longest look at the authorization file once a question to the X display had no answer. */
	static const int AUTHORIZATION_LOOK_TIMEOUT_MS = 2000;

	/*! Guards from now on; the arguments are the program's (their "-display" and "-platform").
		When Qt may connect to the X display, the display is asked first whether it answers, and
		asked again each QUESTION_PERIOD_MS while the application object is not made: a display that
		stops answering meanwhile, or an application object not made in STALLED_TIMEOUT_MS, ends the
		program as a silent display (a display whose set-up succeeded and that holds its reply is
		waited for up to STALLED_TIMEOUT_MS). A Wayland compositor Qt starts on is asked the same
		way and watched alike (a connection handed over by WAYLAND_SOCKET is held to the bound only),
		also the one after an X11 platform in the list when the X display cannot be reached (Qt goes
		on to it), and the port of the VNC platform is tried first. */
	PlatformStartGuard(int argc, char * argv[]);
	/*! Gives the messages back to the earlier handler. */
	~PlatformStartGuard() { restoreHandler(); }
	PlatformStartGuard(const PlatformStartGuard &) = delete;
	PlatformStartGuard & operator=(const PlatformStartGuard &) = delete;

	/*! Ends the guarding once the application object is made (the Wayland display's loss is still
		said, until the guard ends): a platform that started without a
		screen, where no window can be shown, or one that cannot serve its screen (VNC without its
		port, tried before Qt takes it, however Qt came to VNC), ends the program here. */
	void release();

	/*! True when Qt starts its X11 platform for these arguments and the environment: "-platform"
		(the last; an empty one names no platform) or else QT_QPA_PLATFORM names it, in any case,
		alone or in a list of platforms to try, or none is named and the session is no Wayland one
		that Qt follows (XDG_SESSION_TYPE). */
	static bool qtPlatformIsX11(int argc, char * argv[]);
	/*! True when Qt may connect to the X display for these arguments and the environment: the
		platforms named (as for qtPlatformIsX11) hold X11's or an EGL one that opens the X display
		(eglfs, minimalegl), or none is named (the default, also in a Wayland session: Qt goes on to
		X11 where it cannot start Wayland's). */
	static bool qtMayConnectToXDisplay(int argc, char * argv[]);
	/*! The folder Qt looks for its platform plugins in first (before its library paths) for these
		arguments and the environment: the last "-platformpluginpath" with a value (an empty one names
		none), else QT_QPA_PLATFORM_PLUGIN_PATH (empty: none). */
	static std::string qtPlatformPluginFolder(int argc, char * argv[]);
	/*! Opens /dev/null on each of the standard streams 0-2 that the program was started without:
		the next descriptor opened (the X connection, the kept cookies) would take its number, and
		what the program prints or reads there would go into it. Called first by the guard. */
	static void holdClosedStandardStreams();
	/*! The display Qt's X11 platform connects to for these arguments and the environment: the last
		"-display" with a value, or, for none or an empty one, DISPLAY (empty: none named). */
	static XDisplayName qtDisplayName(int argc, char * argv[]);

	/*! The message of the program for a window system that failed to start. qtTexts: what Qt said
		while the application object was made (its words on each platform it could not start);
		fatalText: Qt's last word; x11: Qt was to start its X11 platform, on that display (empty:
		none named); display: what the guard knows of that display;
		platformNames: the platforms "-platform" or QT_QPA_PLATFORM named (the list Qt tries);
		refusalReason: the server's words for RefusedFor. A
		failed X11 platform is said by its display, other platforms by their names (each once; an
		empty name is no platform named; one whose plugin is where Qt looks for it, as one that
		cannot be started, whatever Qt says), a named platform that ended the program itself as one
		that cannot be started, and else Qt's last word is given. */
	static std::string failureMessage(const std::string & program, const std::vector<std::string> & qtTexts,
									  const std::string & fatalText, bool x11, const std::string & displayName,
									  DisplayState display = NotReached, const std::string & platformNames = std::string(),
									  const std::string & refusalReason = std::string());
	/*! The message of the program whose question to its X display had no answer: the
		authorization file's where XAUTHORITY (unset: .Xauthority in HOME) names one that keeps the X
		library from connecting (AuthorizationFileLook: a pipe or a device whose reading never ends, a
		file still read, one on a file system that does not answer, looked at for at most
		AUTHORIZATION_LOOK_TIMEOUT_MS), else silentDisplayMessage(). */
	static std::string silentQuestionMessage(const std::string & program, const std::string & displayName);
	/*! The message of the program whose X display does not answer. */
	static std::string silentDisplayMessage(const std::string & program, const std::string & displayName);
	/*! The message of the program whose authorization file cannot be read (byVariable: XAUTHORITY names it). */
	static std::string unreadableAuthorizationMessage(const std::string & program, const std::string & path, bool byVariable);
	/*! The message of the program whose platform started but cannot serve its screen (empty: Qt's
		texts say no such failure): the VNC platform that cannot take its port (the one the first "vnc"
		in platformNames names by its last "port=", as a 16-bit number, else 5900). */
	static std::string notServingMessage(const std::string & program, const std::vector<std::string> & qtTexts,
										 const std::string & platformNames);
	/*! The message of the program whose platform started without any screen. */
	static std::string noScreenMessage(const std::string & program, const std::string & platform);

private:
	static void handle(QtMsgType type, const QMessageLogContext & context, const QString & text);
	/*! Asks the compositor of the Wayland platform Qt is to start (empty: none) and watches it. */
	void guardWayland(const std::string & waylandPlatform);
	/*! Says the message in one line (XDisplayAnswer::oneLineText()) and ends the program with 1. */
	[[noreturn]] static void fail(const std::string & message);
	/*! Ends the watching and the keeping of Qt's words (the handler stays). */
	void endGuarding();
	void restoreHandler();

	/*! The handler is installed. */
	bool								m_handling = false;
	/*! The making of the application object is guarded. */
	bool								m_guarding = false;
	/*! Asks the X display while the application object is made. */
	std::unique_ptr<DisplayWatchdog>	m_watchdog;
	/*! Asks the Wayland compositor (or bounds the start on a connection handed over) meanwhile. */
	std::unique_ptr<DisplayWatchdog>	m_waylandWatchdog;
};

} // namespace Panelo

#endif // Panelo_PlatformStartGuardH
