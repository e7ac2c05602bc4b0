#ifndef Panelo_XDisplayWatchdogH
#define Panelo_XDisplayWatchdogH

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Panelo {

/*! While it lives, a thread of its own asks an X display whether it still answers, each time a
	period has passed (XDisplayAnswer::ask), and calls a function once the display is silent. A call
	that connects to the display (the application object's) waits without a limit on a server that
	stops answering; the watchdog ends that wait, while a display that answers (a slow start) is
	waited for as long as it takes. A display that answers each new connection yet leaves the
	connection of the program unserved is told by the time the watching lasts: a bound no slow start
	meets.
*/
class XDisplayWatchdog {
public:
	/*! Watches the display (an X display name); periodMs: the time before each question, also the
		longest wait for its answer; silent: called on the watchdog's thread when the display does
		not answer (it ends the program, or the watching ends with it). */
	XDisplayWatchdog(const std::string & display, int periodMs, std::function<void()> silent);
	/*! The same; answerMs: the longest wait for each reply of a question (XDisplayAnswer::ask);
		stalledMs: the longest the watching may last (0: no bound): silent is called then even though
		the display answers the questions. */
	XDisplayWatchdog(const std::string & display, int periodMs, int answerMs, int stalledMs, std::function<void()> silent);
	/*! Ends the watching and the thread (a question under way is answered or timed out first). */
	~XDisplayWatchdog();
	XDisplayWatchdog(const XDisplayWatchdog &) = delete;
	XDisplayWatchdog & operator=(const XDisplayWatchdog &) = delete;

private:
	void watch();

	const std::string		m_display;
	const int				m_periodMs;
	const int				m_answerMs;
	const int				m_stalledMs;
	std::function<void()>	m_silent;
	std::mutex				m_mutex;
	std::condition_variable	m_ended;
	bool					m_ending = false;
	std::thread				m_thread;
};

} // namespace Panelo

#endif // Panelo_XDisplayWatchdogH
