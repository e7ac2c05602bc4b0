#ifndef KorDisplayLossCrashGuardH
#define KorDisplayLossCrashGuardH

#include <string>

#include <Panelo/XDisplayName.h>

/*! While it lives, a crash in the display's or the GL libraries because the display went ends the
	program with 1 and the message of a lost display on standard error (e.g.
	"Korvina6 ended: the display ':0' was lost."), and touches none of the user's files.

	Some of these libraries read the display's replies without checking them: when the connection
	breaks in the middle of such a call (the X server ended, the program's client killed on it),
	they follow a null pointer. Made around such a call (the GL context's set-up, the 3D window's
	first frames, the application object's connection), the guard catches SIGSEGV, SIGBUS (on an
	alternate stack) and SIGPIPE (a write on a connection the server closed). When the fault comes
	with a broken display connection, the program ends with
	the message; otherwise the handler that was there before gets the fault, as if the guard were
	not there (a sanitizer reports it, or the program crashes as before).

	It also ends the program with the message where Xlib would end it with its own (Xlib's default
	I/O error handler, before Qt has installed its own).

	Guards nest; they are meant for the GUI thread.
*/
class KorDisplayLossCrashGuard {
public:
	/*! Guards with the message for the display the application's windows are on, as
		lossMessage() gives it for the program Panelo::Directories::appname names. */
	KorDisplayLossCrashGuard();
	/*! Guards with the given message; display: the one the program connects to (a display on
		another host is found lost only by Xlib). */
	KorDisplayLossCrashGuard(const std::string & message, const Panelo::XDisplayName & display);
	/*! Gives the faults and Xlib's I/O errors back to the handlers before it. */
	~KorDisplayLossCrashGuard();
	KorDisplayLossCrashGuard(const KorDisplayLossCrashGuard &) = delete;
	KorDisplayLossCrashGuard & operator=(const KorDisplayLossCrashGuard &) = delete;

	/*! Ends the guarding before the object ends (once). */
	void release();

	/*! The message for the program whose display was lost. */
	static std::string lossMessage(const std::string & program, const std::string & display);
	/*! True when the display of the innermost guard is lost: a connection of the program to its X
		server hung up, or the server takes no connection any more (async-signal-safe). */
	static bool displayLost();

private:
	void install(const std::string & message, const Panelo::XDisplayName & display);

	bool	m_guarding = false;
};

#endif // KorDisplayLossCrashGuardH
