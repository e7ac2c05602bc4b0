#ifndef KorvinaTest_RunningProcessH
#define KorvinaTest_RunningProcessH

#include <csignal>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KorvinaTest {

/*! A process that runs until it is killed (at the latest with this object): the id of another
	program that is still writing, or of a process that got a killed run's number. */
struct RunningProcess {
	RunningProcess() : m_pid(::fork()) {
		if (m_pid == 0) {
			::pause();
			::_exit(0);
		}
	}
	~RunningProcess() {
		if (m_pid > 0) {
			::kill(m_pid, SIGKILL);
			::waitpid(m_pid, nullptr, 0);
		}
	}
	RunningProcess(const RunningProcess &) = delete;
	RunningProcess & operator=(const RunningProcess &) = delete;

	pid_t m_pid;
};

} // namespace KorvinaTest

#endif // KorvinaTest_RunningProcessH
