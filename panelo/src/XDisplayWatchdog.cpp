/*
 * Asks an X display at intervals, on a thread of its own, whether it still answers, and calls the
 * given function at most once: on a silent answer or when the stall time is up. That call comes
 * from the watching thread, which the destructor joins, so the function must not destroy the
 * watchdog.
 */
#include "Panelo/XDisplayWatchdog.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "Panelo/XDisplayAnswer.h"

namespace Panelo {

XDisplayWatchdog::XDisplayWatchdog(const std::string & display, int periodMs, std::function<void()> silent) :
	XDisplayWatchdog(display, periodMs, periodMs, 0, std::move(silent))
{
}


XDisplayWatchdog::XDisplayWatchdog(const std::string & display, int periodMs, int answerMs, int stalledMs,
								   std::function<void()> silent) :
	m_display(display),
	m_periodMs(periodMs),
	m_answerMs(answerMs),
	m_stalledMs(stalledMs),
	m_silent(std::move(silent))
{
	m_thread = std::thread(&XDisplayWatchdog::watch, this);
}


XDisplayWatchdog::~XDisplayWatchdog() {
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_ending = true;
	}
	m_ended.notify_all();
	m_thread.join();
}


void XDisplayWatchdog::watch() {
	const auto stalled = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_stalledMs);
	std::unique_lock<std::mutex> lock(m_mutex);
	for (;;) {
		auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_periodMs);
		// With a period of 5000, a stall time of 12000 and instant answers, the waits end at 5, 10
		// and 12 seconds.
		if (m_stalledMs > 0)
			next = std::min(next, stalled);
		if (m_ended.wait_until(lock, next, [this]() { return m_ending; }))
			return;
		// the connection of the program made no start in all that time, however the display answers
		if (m_stalledMs > 0 && std::chrono::steady_clock::now() >= stalled) {
			lock.unlock();
			m_silent();
			return;
		}
		// Unlocked, so that the destructor can set m_ending during the question; its join still
		// waits for the answer.
		lock.unlock();
		const XDisplayAnswer::Result answer = XDisplayAnswer::ask(m_display, m_answerMs);
		lock.lock();
		// (a watching ended meanwhile is past the wait it was for)
		if (m_ending)
			return;
		if (answer == XDisplayAnswer::Silent) {
			lock.unlock();
			m_silent();
			return;
		}
	}
}

} // namespace Panelo
