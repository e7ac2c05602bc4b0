#include "Panelo/XDisplayWatchdog.h"

#include <chrono>
#include <utility>

#include "Panelo/XDisplayAnswer.h"

namespace Panelo {

XDisplayWatchdog::XDisplayWatchdog(const std::string & display, int periodMs, std::function<void()> silent) :
	m_display(display),
	m_periodMs(periodMs),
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
	std::unique_lock<std::mutex> lock(m_mutex);
	while (!m_ended.wait_for(lock, std::chrono::milliseconds(m_periodMs), [this]() { return m_ending; })) {
		lock.unlock();
		const XDisplayAnswer::Result answer = XDisplayAnswer::ask(m_display, m_periodMs);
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
