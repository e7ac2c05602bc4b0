#ifndef Panelo_WaylandDisplayAnswerH
#define Panelo_WaylandDisplayAnswerH

#include <string>

namespace Panelo {

/*! Whether the compositor of a Wayland display answers, asked on a connection of its own (to the
	socket Qt's Wayland platforms connect to): one round trip (a sync request), waited for a bounded
	time. A compositor that takes connections and never answers (hung) would otherwise keep a program
	that connects to it waiting for ever.
*/
class WaylandDisplayAnswer {
public:
	enum Result {
		Answers,		// something came back
		Unreachable,	// no connection, or the compositor closed it: the caller's own attempt says why
		Silent			// nothing came back in the time given
	};

	/*! The display's name as the Wayland client library takes it: WAYLAND_DISPLAY, "wayland-0" when unset. */
	static std::string displayName();
	/*! The socket of the display named (an absolute path, or a name in XDG_RUNTIME_DIR; empty: none
		can be named, XDG_RUNTIME_DIR not set). */
	static std::string socketPath(const std::string & name);
	/*! Asks the compositor at the socket and waits at most timeoutMs milliseconds for its answer. */
	static Result ask(const std::string & socketPath, int timeoutMs);
};

} // namespace Panelo

#endif // Panelo_WaylandDisplayAnswerH
