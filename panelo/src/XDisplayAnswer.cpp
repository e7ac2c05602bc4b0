#include "Panelo/XDisplayAnswer.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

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
/*! Connects, makes one round trip and disconnects; blocks as long as the server is silent. */
Panelo::XDisplayAnswer::Result askBlocking(const std::string & display) {
	xcb_connection_t * connection = xcb_connect(display.c_str(), nullptr);
	Panelo::XDisplayAnswer::Result result = Panelo::XDisplayAnswer::Unreachable;
	if (xcb_connection_has_error(connection) == 0) {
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
