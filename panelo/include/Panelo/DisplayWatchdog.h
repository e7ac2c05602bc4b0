#ifndef Panelo_DisplayWatchdogH
#define Panelo_DisplayWatchdogH

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Panelo {

/*! While it lives, a thread of its own asks a display (an X display, a Wayland compositor) whether
	it still answers, each time a period has passed, and calls a function once the display is silent.
	A call that connects to the display (the application object's) waits without a limit on a
	server that stops answering; the watchdog ends that wait, while a display that answers (a slow
	start) is waited for as long as it takes. A display that answers each new connection yet leaves
	the connection of the program unserved is told by the time the watching lasts: a bound no slow
	start meets.
*/
class DisplayWatchdog {
public:
	/*! One question to the display: false when it is silent. waitMs: the longest the question may
		wait for a display that shows it lives (a set-up that came back) and then holds its reply. */
	using Question = std::function<bool(int waitMs)>;

	/*! Watches by the question; periodMs: the time before each question; stalledMs: the longest
		the watching may last (0: no bound): silent is called then even though the display answers
		the questions; silent: called on the watchdog's thread when the display does not answer (it
		ends the program, or the watching ends with it). */
	DisplayWatchdog(Question answers, int periodMs, int stalledMs, std::function<void()> silent);
	/*! Ends the watching and the thread (a question under way is answered or timed out first). */
	~DisplayWatchdog();
	DisplayWatchdog(const DisplayWatchdog &) = delete;
	DisplayWatchdog & operator=(const DisplayWatchdog &) = delete;

	/*! The question to an X display (XDisplayAnswer::ask), each reply waited for answerMs. */
	static Question xDisplay(const std::string & display, int answerMs);
	/*! The question to the Wayland compositor at the socket (WaylandDisplayAnswer::ask), each part
		of its answer waited for answerMs, all of it for the wait the watchdog gives (answerMs at least). */
	static Question waylandDisplay(const std::string & socketPath, int answerMs);
	/*! No question (a display that cannot be asked on a connection of its own): only the bound counts. */
	static Question none();

private:
	void watch();

	const Question			m_answers;
	const int				m_periodMs;
	const int				m_stalledMs;
	std::function<void()>	m_silent;
	std::mutex				m_mutex;
	std::condition_variable	m_ended;
	bool					m_ending = false;
	std::thread				m_thread;
};

} // namespace Panelo

#endif // Panelo_DisplayWatchdogH
