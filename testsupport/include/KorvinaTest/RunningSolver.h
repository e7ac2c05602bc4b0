#ifndef KorvinaTest_RunningSolverH
#define KorvinaTest_RunningSolverH

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ZEK/OutputRootLock.h>

namespace KorvinaTest {

/*! A process of its own holding the run lock of a folder, as a running solver holds the lock of
	its output root, until the object goes (or end() is called). The folder is made if missing. */
class RunningSolver {
public:
	explicit RunningSolver(const std::string & outputRoot) {
		std::error_code ec;
		std::filesystem::create_directories(outputRoot, ec);
		int ready[2];
		if (::pipe(ready) != 0)
			return;
		m_pid = ::fork();
		if (m_pid == 0) {
			::close(ready[0]);
			ZEK::OutputRootLock lock;
			long holder = 0;
			std::string errmsg;
			const char held = lock.acquire(outputRoot, holder, errmsg) ? 'y' : 'n';
			if (::write(ready[1], &held, 1) != 1)
				::_exit(1);
			for (;;)
				::pause();
		}
		::close(ready[1]);
		char held = 'n';
		m_held = m_pid > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
		::close(ready[0]);
	}
	RunningSolver(const RunningSolver &) = delete;
	RunningSolver & operator=(const RunningSolver &) = delete;
	~RunningSolver() { end(); }

	/*! Ends the process: the lock is free afterwards. */
	void end() {
		if (m_pid <= 0)
			return;
		::kill(m_pid, SIGKILL);
		int status = 0;
		::waitpid(m_pid, &status, 0);
		m_pid = -1;
	}
	/*! True when the process holds the lock. */
	bool held() const { return m_held; }
	long pid() const { return m_pid; }

private:
	pid_t	m_pid = -1;
	bool	m_held = false;
};

} // namespace KorvinaTest

#endif // KorvinaTest_RunningSolverH
