#ifndef KorvinaTest_EndsInTimeH
#define KorvinaTest_EndsInTimeH

#include <functional>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KorvinaTest {

/*! True when the call ends within twenty seconds, run in a child process: one that waits for ever
	(on a FIFO, on a lock it can never take) is ended there. What the call changes stays in the child. */
inline bool endsInTime(const std::function<void()> & call) {
	const pid_t child = ::fork();
	if (child < 0)
		return false;
	if (child == 0) {
		call();
		::_exit(0);
	}
	for (int i = 0; i < 400; ++i) {
		int status = 0;
		if (::waitpid(child, &status, WNOHANG) == child)
			return WIFEXITED(status) && WEXITSTATUS(status) == 0;
		::usleep(50 * 1000);
	}
	::kill(child, SIGKILL);
	::waitpid(child, nullptr, 0);
	return false;
}

} // namespace KorvinaTest

#endif // KorvinaTest_EndsInTimeH
