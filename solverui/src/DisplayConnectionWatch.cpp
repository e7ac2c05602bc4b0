#include "SolverUI/DisplayConnectionWatch.h"

#include <poll.h>

#ifdef KORVINA_HAVE_XCB
#include <QX11Info>

#include <xcb/xcb.h>
#endif


DisplayConnectionWatch::DisplayConnectionWatch(void * xcbConnection) {
#ifdef KORVINA_HAVE_XCB
	if (xcbConnection == nullptr)
		return;
	m_connection = xcbConnection;
	m_fd = xcb_get_file_descriptor(static_cast<xcb_connection_t *>(xcbConnection));
#else
	(void)xcbConnection;
#endif
}


std::unique_ptr<DisplayConnectionWatch> DisplayConnectionWatch::ofApplication() {
	void * connection = nullptr;
#ifdef KORVINA_HAVE_XCB
	// the application's own connection to the display its windows are on
	if (QX11Info::isPlatformX11())
		connection = QX11Info::connection();
#endif
	return std::unique_ptr<DisplayConnectionWatch>(new DisplayConnectionWatch(connection));
}


bool DisplayConnectionWatch::lost() const {
	if (m_lost.load())
		return true;
#ifdef KORVINA_HAVE_XCB
	if (m_connection == nullptr)
		return false;
	// (xcb's error flag is set under its own lock by the thread that read the hang-up; it is only
	// read here)
	bool broken = xcb_connection_has_error(static_cast<xcb_connection_t *>(m_connection)) != 0;
	if (!broken && m_fd >= 0) {
		// asks for no data: only the hang-up and errors are reported, and nothing is read, so the
		// events Qt reads on the socket stay its own
		pollfd p = {};
		p.fd = m_fd;
		p.events = POLLRDHUP;
		broken = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
	}
	if (broken)
		m_lost.store(true);
	return broken;
#else
	return false;
#endif
}
