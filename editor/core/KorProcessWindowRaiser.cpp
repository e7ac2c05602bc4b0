/*
 * Finds a top-level X11 window by the process id stored on it and asks the window manager to
 * activate it, over a connection that lives for one call. The connection wrapper turns each xcb
 * request into a blocking round trip, and the reply wrapper frees the answer. A failed lookup
 * yields an empty list, a none atom or false, so the search moves on to the next window. Without
 * KORVINA_HAVE_XCB only a stub that returns false is built.
 */
#include "KorProcessWindowRaiser.h"

#include <QGuiApplication>

#ifdef KORVINA_HAVE_XCB

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace {

/*! Owns one reply of xcb. */
template <typename T>
class XcbReply {
public:
	explicit XcbReply(T * reply) : m_reply(reply) {}
	// Replies of xcb are allocated with malloc, so they need free rather than delete; a null reply
	// is fine here.
	~XcbReply() { std::free(m_reply); }
	XcbReply(const XcbReply &) = delete;
	XcbReply & operator=(const XcbReply &) = delete;
	T * operator->() const { return m_reply; }
	explicit operator bool() const { return m_reply != nullptr; }
	T * get() const { return m_reply; }
private:
	T * m_reply;
};

/*! A connection of its own to the display of $DISPLAY. */
class XcbConnection {
public:
	XcbConnection() : m_connection(xcb_connect(nullptr, &m_screenNumber)) {}
	// Even a failed xcb_connect returns an object that has to be disconnected, so this runs for
	// invalid connections too.
	~XcbConnection() { xcb_disconnect(m_connection); }
	XcbConnection(const XcbConnection &) = delete;
	XcbConnection & operator=(const XcbConnection &) = delete;

	bool isValid() const { return xcb_connection_has_error(m_connection) == 0; }
	xcb_connection_t * get() const { return m_connection; }

	/*! The root window of the default screen; 0 when there is none. */
	xcb_window_t root() const {
		xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
		// With default screen 1 of 2, one step leaves rem at 1; a number past the list ends with
		// rem at 0.
		for (int i = 0; i < m_screenNumber && it.rem > 0; ++i)
			xcb_screen_next(&it);
		return it.rem > 0 ? it.data->root : 0;
	}

	xcb_atom_t atom(const char * name) const {
		// The 0 (only_if_exists) creates a missing atom, so a none atom means the request failed.
		XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection,
			xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
		return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
	}

	/*! The 32-bit values of a window property (at most 65536). */
	std::vector<uint32_t> property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const {
		XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
			xcb_get_property(m_connection, 0, window, property, type, 0, 65536), nullptr));
		// A property that is not set comes back with format 0 and ends here as an empty list.
		if (!reply || reply->format != 32)
			return std::vector<uint32_t>();
		const uint32_t * values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
		// The length is in bytes: 8 bytes make 2 values. They are copied because the reply is
		// freed on return.
		return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
	}

	/*! The managed top-level windows, or the root's children without a window manager. */
	std::vector<uint32_t> topLevelWindows(xcb_window_t root) const {
		std::vector<uint32_t> windows = property(root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
		if (!windows.empty())
			return windows;
		XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr));
		if (tree) {
			const xcb_window_t * children = xcb_query_tree_children(tree.get());
			windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
		}
		return windows;
	}

	bool isViewable(xcb_window_t window) const {
		XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(m_connection,
			xcb_get_window_attributes(m_connection, window), nullptr));
		return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
	}

private:
	// Must stay declared before m_connection: its initializer would otherwise overwrite the screen
	// number that xcb_connect stores.
	int					m_screenNumber = 0;
	xcb_connection_t *	m_connection;
};

} // namespace


bool KorProcessWindowRaiser::raise(qint64 processId) {
	if (processId <= 0 || QGuiApplication::platformName() != "xcb")
		return false;
	const XcbConnection connection;
	if (!connection.isValid())
		return false;
	const xcb_window_t root = connection.root();
	const xcb_atom_t pidAtom = connection.atom("_NET_WM_PID");
	const xcb_atom_t activeAtom = connection.atom("_NET_ACTIVE_WINDOW");
	if (root == 0 || pidAtom == XCB_ATOM_NONE || activeAtom == XCB_ATOM_NONE)
		return false;

	for (uint32_t window : connection.topLevelWindows(root)) {
		const std::vector<uint32_t> pid = connection.property(window, pidAtom, XCB_ATOM_CARDINAL);
		// The emptiness test comes first because front() needs an element.
		if (pid.empty() || pid.front() != static_cast<uint32_t>(processId))
			continue;
		// dialogs and tool windows name their owner
		if (!connection.property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).empty())
			continue;
		if (!connection.isViewable(window))
			continue;

		xcb_client_message_event_t event;
		// Zeroes the data fields that are not set below, as the whole event is sent.
		std::memset(&event, 0, sizeof(event));
		event.response_type = XCB_CLIENT_MESSAGE;
		event.format = 32;
		event.window = window;
		event.type = activeAtom;
		event.data.data32[0] = 2;	// source: a tool acting for the user
		event.data.data32[1] = XCB_CURRENT_TIME;
		// The event goes to the root window, where the window manager listens; event.window names
		// the window to activate.
		xcb_send_event(connection.get(), 0, root,
			XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
			reinterpret_cast<const char *>(&event));
		// The request is only queued until flushed, and the connection closes on return.
		xcb_flush(connection.get());
		return true;
	}
	return false;
}

#else

bool KorProcessWindowRaiser::raise(qint64 /*processId*/) {
	// only X11 offers the request
	return false;
}

#endif // KORVINA_HAVE_XCB
