#ifndef Panelo_XDisplayAnswerH
#define Panelo_XDisplayAnswerH

#include <string>

namespace Panelo {

/*! Whether the server of an X display answers, asked on a connection of its own (made as Qt's X11
	platform makes its own, with the same authorization): the connection's set-up and one round
	trip, each reply waited for a bounded time (a slow server is waited for as long as its replies
	come). A server that accepts connections and then never answers
	(stopped, or hung) would otherwise keep a program that connects to it waiting for ever.
*/
class XDisplayAnswer {
public:
	enum Result {
		Answers,		// the round trip came back
		Unreachable,	// no connection (no server there, or it broke): the caller's own attempt says why
		Silent,			// nothing came back in the time given
		Refused,		// the server refuses the program's connection (it lacks the authorization)
		NoSuchScreen,	// the server answers and has not the screen the name gives
		RefusedOther,	// the server refuses the program's connection for a reason of its own (its client limit)
		NotXServer		// what answers there speaks another protocol (a web server on the display's port)
	};

	/*! Asks the display (an X display name, empty: none named) and waits at most timeoutMs
		milliseconds for each of its replies (the set-up's, then the round trip's): Silent when
		nothing came back for that long. */
	static Result ask(const std::string & display, int timeoutMs);
	/*! The same; reason: the server's words for RefusedOther ("Maximum number of clients reached"),
		else empty, in one line. The server is asked where the X library connects: on its abstract
		local socket, else its local socket file (where there is neither, on its TCP port on this
		machine) or, for a display named with a host, over TCP. */
	static Result ask(const std::string & display, int timeoutMs, std::string & reason);
	/*! The same; setUpTimeoutMs: the longest wait for the round trip's reply once the connection's
		set-up has succeeded (the server lives: one that holds its replies for a while, by another
		client's grab, is waited for), where it is longer than timeoutMs. */
	static Result ask(const std::string & display, int timeoutMs, std::string & reason, int setUpTimeoutMs);

	/*! A server's reason as one line: up to its first line break, without the other control
		characters, and without the spaces and full stops at its end. */
	static std::string oneLineReason(std::string text);
	/*! A text made of names the user gave (a display's, a file's) as one line: each control
		character (as oneLineReason() tells them) shown escaped, "\n", "\r", "\t" or "\x" and two
		hexadecimal digits, and so each byte that is no UTF-8. */
	static std::string oneLineText(const std::string & text);
};

} // namespace Panelo

#endif // Panelo_XDisplayAnswerH
