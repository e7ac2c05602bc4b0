#ifndef ZEK_ChronometerH
#define ZEK_ChronometerH

#include <cstdint>

namespace ZEK {

/*! Measures elapsed wall-clock time on the monotonic high-resolution clock.
	A chronometer runs from its construction or from start() until stop().
*/
class Chronometer {
public:
	/*! Starts the chronometer; report interval 15 s. */
	Chronometer();

	/*! Restarts the chronometer and clears the stop mark and the last report time. */
	void start();
	/*! Stops the chronometer and returns the elapsed time in milliseconds. */
	double stop();
	/*! Milliseconds from the start to the stop mark, or to now while running. */
	double elapsed() const;

	/*! True, and the report mark moved on by one interval, when the elapsed time exceeds
		the last report time plus the report interval.
	*/
	bool intervalCompleted();
	/*! Sets the report interval in seconds. */
	void setInterval(double seconds) { m_reportInterval = seconds; }

	/*! Interval in seconds for intervalCompleted(). */
	double			m_reportInterval;
	/*! End of the last completed interval, in seconds since the start. */
	double			m_lastReportTime;

protected:
	/*! Source of clock ticks in nanoseconds. */
	typedef std::int64_t (*TickSource)();

	/*! Chronometer on another tick source (used to test the interval logic). */
	explicit Chronometer(TickSource ticks);

private:
	/*! Ticks of the monotonic clock in nanoseconds. */
	static std::int64_t steadyTicks();

	TickSource		m_ticks;
	/*! Tick count at the start. */
	std::int64_t	m_startCount;
	/*! Tick count at the stop, 0 while running. */
	std::int64_t	m_stopCount;
};

} // namespace ZEK

#endif // ZEK_ChronometerH
