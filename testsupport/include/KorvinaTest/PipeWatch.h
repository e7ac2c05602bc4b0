#ifndef KorvinaTest_PipeWatchH
#define KorvinaTest_PipeWatchH

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace KorvinaTest {

/*! Watches a named pipe while code runs that must never open it. A reader that opens a pipe
	waits for a writer; after the delay the watch opens the pipe for writing and closes it at
	once, so such a reader gets an end of file and the test goes on. blocked() stops the watch
	and tells whether it had to.
	\code
	KorvinaTest::PipeWatch watch(fifoPath);
	readSomething(fifoPath);
	EXPECT_FALSE(watch.blocked());
	\endcode
*/
class PipeWatch {
public:
	explicit PipeWatch(const std::string & pipe, std::chrono::milliseconds delay = std::chrono::seconds(5)) :
		m_pipe(pipe),
		m_thread([this, delay] { watch(delay); })
	{
	}

	~PipeWatch() { stop(); }

	PipeWatch(const PipeWatch &) = delete;
	PipeWatch & operator=(const PipeWatch &) = delete;

	/*! Stops the watch; true when a reader waited on the pipe. */
	bool blocked() {
		stop();
		return m_blocked;
	}

private:
	void stop() {
		m_done = true;
		if (m_thread.joinable())
			m_thread.join();
	}

	void watch(std::chrono::milliseconds delay) {
		const auto until = std::chrono::steady_clock::now() + delay;
		while (!m_done) {
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
			if (std::chrono::steady_clock::now() < until)
				continue;
			// succeeds only while a reader has the pipe open (or waits in opening it)
			const int fd = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK);
			if (fd >= 0) {
				m_blocked = true;
				::close(fd);
			}
		}
	}

	std::string			m_pipe;
	std::atomic<bool>	m_done{ false };
	std::atomic<bool>	m_blocked{ false };
	std::thread			m_thread;
};

} // namespace KorvinaTest

#endif // KorvinaTest_PipeWatchH
