#ifndef Panelo_WaylandDisplayAnswerH
#define Panelo_WaylandDisplayAnswerH

#include <string>

namespace Panelo {

/*! Whether the compositor of a Wayland display answers, asked on a connection of its own (to the
	socket Qt's Wayland platforms connect to): its globals asked for and one round trip (a sync
	request), waited for a bounded time. A compositor that takes connections and never answers (hung)
	would otherwise keep a program that connects to it waiting for ever, something of another protocol
	there would be read as Wayland messages never complete, and one without a compositor global
	faults Qt at the first window.
*/
class WaylandDisplayAnswer {
public:
	enum Result {
		Answers,		// the round trip came back, and the compositor offers wl_compositor and wl_shm
		Unreachable,	// no connection: the caller's own attempt says why
		Closed,			// the compositor took the connection and closed it before it answered
		Silent,			// nothing came back in the time given (since the last byte that came), or the
						// round trip did not come back within the whole question's limit
		Refused,		// the compositor answered with an error (the protocol's words for the cause)
		NotWayland,		// what came back are no Wayland events (another protocol answers there)
		NoCompositor,	// the round trip came back, and no wl_compositor is among the globals
		NoSharedMemory	// the round trip came back with wl_compositor and without wl_shm (which every
						// compositor offers; Qt's Wayland platform faults at the first window without it
						// where it finds no shell either)
	};

	/*! The display's name as the Wayland client library takes it: WAYLAND_DISPLAY (also empty), "wayland-0" when unset. */
	static std::string displayName();
	/*! The socket of the display named (an absolute path, or a name in XDG_RUNTIME_DIR; empty: none
		can be named, XDG_RUNTIME_DIR not set). */
	static std::string socketPath(const std::string & name);
	/*! Asks the compositor at the socket and waits at most timeoutMs milliseconds for its answer. */
	static Result ask(const std::string & socketPath, int timeoutMs);
	/*! The same, waiting at most timeoutMs for each part of the answer (a compositor whose events
		keep coming is waited for) and at most wholeTimeoutMs for all of it (a registry that never
		ends, or goes on far beyond any compositor's globals, is Silent); error: the words of the
		compositor's error for Refused (in one line), else empty. */
	static Result ask(const std::string & socketPath, int timeoutMs, int wholeTimeoutMs, std::string & error);
};

} // namespace Panelo

#endif // Panelo_WaylandDisplayAnswerH
