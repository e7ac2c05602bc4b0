#ifndef KorvinaTest_DeadProcessH
#define KorvinaTest_DeadProcessH

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KorvinaTest {

/*! The id of a process that has just ended (a child that exits at once, reaped), as the files of
	a killed run name it; -1 when no child could be started. The id is not reused at once. */
inline long deadProcessId() {
	const pid_t child = ::fork();
	if (child < 0)
		return -1;
	if (child == 0)
		::_exit(0);
	if (::waitpid(child, nullptr, 0) != child)
		return -1;
	return static_cast<long>(child);
}

} // namespace KorvinaTest

#endif // KorvinaTest_DeadProcessH
