/*
 * Measures elapsed milliseconds from a replaceable tick source that counts nanoseconds. A stop
 * count of 0 means "still running", in which case elapsed() reads the current ticks.
 */
#include <ZEK/Chronometer.h>

#include <chrono>

namespace ZEK {

namespace {
/*! Ticks per millisecond. */
const double TICKS_PER_MS = 1e6;
}


Chronometer::Chronometer() :
	Chronometer(&Chronometer::steadyTicks)
{
}


Chronometer::Chronometer(TickSource ticks) :
	m_reportInterval(15),
	m_lastReportTime(0),
	m_ticks(ticks),
	m_startCount(ticks()),
	m_stopCount(0)
{
}


void Chronometer::start() {
	m_startCount = m_ticks();
	m_stopCount = 0;
	m_lastReportTime = 0;
}


double Chronometer::stop() {
	m_stopCount = m_ticks();
	return elapsed();
}


double Chronometer::elapsed() const {
	std::int64_t end = (m_stopCount != 0) ? m_stopCount : m_ticks();
	return (end - m_startCount) / TICKS_PER_MS;
}


bool Chronometer::intervalCompleted() {
	if (elapsed()/1000 > m_lastReportTime + m_reportInterval) {
		// Moves on by one interval, not to the current time: with 15 s, a first call at 40 s and
		// the next one both return true, the third false.
		m_lastReportTime += m_reportInterval;
		return true;
	}
	return false;
}


std::int64_t Chronometer::steadyTicks() {
	return std::chrono::duration_cast<std::chrono::nanoseconds>(
		std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace ZEK
