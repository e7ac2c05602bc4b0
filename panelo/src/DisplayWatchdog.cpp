#include "Panelo/DisplayWatchdog.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "Panelo/WaylandDisplayAnswer.h"
#include "Panelo/XDisplayAnswer.h"

namespace Panelo {

DisplayWatchdog::DisplayWatchdog(Question answers, int periodMs, int stalledMs, std::function<void()> silent) :
	m_answers(std::move(answers)),
	m_periodMs(periodMs),
	m_stalledMs(stalledMs),
	m_silent(std::move(silent))
{
	m_thread = std::thread(&DisplayWatchdog::watch, this);
}


DisplayWatchdog::~DisplayWatchdog() {
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_ending = true;
	}
	m_ended.notify_all();
	m_thread.join();
}


DisplayWatchdog::Question DisplayWatchdog::xDisplay(const std::string & display, int answerMs) {
	return [display, answerMs](int waitMs) {
		std::string reason;
		return XDisplayAnswer::ask(display, answerMs, reason, std::max(answerMs, waitMs)) != XDisplayAnswer::Silent;
	};
}


DisplayWatchdog::Question DisplayWatchdog::waylandDisplay(const std::string & socketPath, int answerMs) {
	return [socketPath, answerMs](int waitMs) {
		// (a compositor whose events keep coming is waited for up to the bound, not beyond it)
		std::string error;
		return WaylandDisplayAnswer::ask(socketPath, answerMs, std::max(answerMs, waitMs), error) != WaylandDisplayAnswer::Silent;
	};
}


DisplayWatchdog::Question DisplayWatchdog::none() {
	return [](int) { return true; };
}


void DisplayWatchdog::watch() {
	const auto stalled = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_stalledMs);
	std::unique_lock<std::mutex> lock(m_mutex);
	for (;;) {
		auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_periodMs);
		if (m_stalledMs > 0)
			next = std::min(next, stalled);
		if (m_ended.wait_until(lock, next, [this]() { return m_ending; }))
			return;
		// the connection of the program made no start in all that time, however the display answers
		const auto now = std::chrono::steady_clock::now();
		if (m_stalledMs > 0 && now >= stalled) {
			lock.unlock();
			m_silent();
			return;
		}
		lock.unlock();
		// (a display that lives and holds its reply, by a grab, is waited for up to the bound)
		const int waitMs = m_stalledMs > 0
			? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(stalled - now).count()) : 0;
		const bool answers = m_answers(waitMs);
		lock.lock();
		// (a watching ended meanwhile is past the wait it was for)
		if (m_ending)
			return;
		if (!answers) {
			lock.unlock();
			m_silent();
			return;
		}
	}
}

} // namespace Panelo
