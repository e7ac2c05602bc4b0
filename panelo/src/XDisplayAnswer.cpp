#include "Panelo/XDisplayAnswer.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Panelo/XDisplayName.h"

#ifdef KORVINA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

/*! What the asking thread and the waiting caller share; the thread keeps it while it is blocked
	past the caller's wait. */
struct Question {
	std::mutex						m_mutex;
	std::condition_variable			m_done;
	bool							m_answered = false;
	Panelo::XDisplayAnswer::Result	m_result = Panelo::XDisplayAnswer::Unreachable;
};

#ifdef KORVINA_HAVE_XCB
/*! True when the server of the local display refuses a connection that brings no authorization
	(it answers the set-up with "failed" or "authenticate"); blocks as long as the server is silent. */
bool refusesUnauthorized(const Panelo::XDisplayName & display) {
	if (display.localNumber() < 0)
		return false;
	const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return false;
	sockaddr_un address{};
	address.sun_family = AF_UNIX;
	const std::string path = display.serverSocketPath();
	path.copy(address.sun_path, sizeof(address.sun_path) - 1);
	bool refused = false;
	if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
		// the set-up with the least significant byte first ('l'), protocol 11.0, without an
		// authorization
		const unsigned char setup[12] = { 'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
		unsigned char status = 1;
		if (::send(fd, setup, sizeof(setup), MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(setup))
			&& ::read(fd, &status, 1) == 1)
			refused = status == 0 || status == 2;
	}
	::close(fd);
	return refused;
}


/*! Connects, makes one round trip and disconnects; blocks as long as the server is silent. */
Panelo::XDisplayAnswer::Result askBlocking(const std::string & display) {
	int screen = 0;
	xcb_connection_t * connection = xcb_connect(display.c_str(), &screen);
	Panelo::XDisplayAnswer::Result result = Panelo::XDisplayAnswer::Unreachable;
	int error = xcb_connection_has_error(connection);
	// (the X library refuses a screen the server has not; xcb leaves it to its caller)
	if (error == 0 && screen >= xcb_setup_roots_length(xcb_get_setup(connection)))
		error = XCB_CONN_CLOSED_INVALID_SCREEN;
	if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
		result = Panelo::XDisplayAnswer::NoSuchScreen;
	// (the set-up failed: a server that is there and refuses, or none)
	else if (error == XCB_CONN_ERROR && refusesUnauthorized(Panelo::XDisplayName(display)))
		result = Panelo::XDisplayAnswer::Refused;
	if (error == 0) {
		xcb_get_input_focus_reply_t * reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
		if (reply != nullptr)
			result = Panelo::XDisplayAnswer::Answers;
		std::free(reply);
	}
	xcb_disconnect(connection);
	return result;
}
#endif

} // namespace

namespace Panelo {

XDisplayAnswer::Result XDisplayAnswer::ask(const std::string & display, int timeoutMs) {
#ifdef KORVINA_HAVE_XCB
	if (display.empty())
		return Unreachable;
	// xcb waits for the set-up and the reply without a limit: it asks on a thread of its own, which
	// is left blocked (and its connection open) when the server stays silent
	const std::shared_ptr<Question> question = std::make_shared<Question>();
	std::thread asking([question, display]() {
		const Result result = askBlocking(display);
		std::lock_guard<std::mutex> lock(question->m_mutex);
		question->m_result = result;
		question->m_answered = true;
		question->m_done.notify_all();
	});
	std::unique_lock<std::mutex> lock(question->m_mutex);
	const bool answered = question->m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
													[&question]() { return question->m_answered; });
	lock.unlock();
	if (!answered) {
		asking.detach();
		return Silent;
	}
	asking.join();
	return question->m_result;
#else
	(void)display;
	(void)timeoutMs;
	return Unreachable;
#endif
}

} // namespace Panelo
