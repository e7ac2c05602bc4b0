#include "SolverUI/DisplayConnectionWatch.h"

#include <poll.h>

#include <QGuiApplication>

#ifdef KORVINA_HAVE_XCB
#include <xcb/xcb.h>
#endif

DisplayConnectionWatch::DisplayConnectionWatch(const std::string & displayName) {
#ifdef KORVINA_HAVE_XCB
	xcb_connection_t * connection = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), nullptr);
	// (a connection that failed is still an object, to be given back)
	if (xcb_connection_has_error(connection) != 0) {
		xcb_disconnect(connection);
		return;
	}
	m_connection = connection;
	m_fd = xcb_get_file_descriptor(connection);
#else
	(void)displayName;
#endif
}


DisplayConnectionWatch::~DisplayConnectionWatch() {
#ifdef KORVINA_HAVE_XCB
	if (m_connection != nullptr)
		xcb_disconnect(static_cast<xcb_connection_t *>(m_connection));
#endif
}


std::unique_ptr<DisplayConnectionWatch> DisplayConnectionWatch::ofApplication() {
	// (Qt's X11 platform connects to the display DISPLAY names)
	if (QGuiApplication::platformName() != QLatin1String("xcb"))
		return std::unique_ptr<DisplayConnectionWatch>(new DisplayConnectionWatch);
	return std::unique_ptr<DisplayConnectionWatch>(new DisplayConnectionWatch(std::string()));
}


bool DisplayConnectionWatch::lost() const {
	if (m_lost.load())
		return true;
	if (m_fd < 0)
		return false;
	// nothing is ever sent on the connection, so nothing arrives on it but the server's hang-up
	pollfd p = {};
	p.fd = m_fd;
	p.events = POLLIN | POLLRDHUP;
	const bool hungUp = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
	if (hungUp)
		m_lost.store(true);
	return hungUp;
}
