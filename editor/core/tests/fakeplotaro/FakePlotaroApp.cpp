// Stand-in for the post-processing program in the launcher tests.
//
// Writes its process id, its nice value and its arguments, each ended by a zero byte, to the
// file (a named pipe) given in KORVINA_FAKE_PLOTARO_REPORT, then runs until it is ended by a
// signal. Without that variable it ends at once.

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char * argv[]) {
	const char * report = std::getenv("KORVINA_FAKE_PLOTARO_REPORT");
	if (report == nullptr)
		return 0;
	errno = 0;
	const int nice = ::getpriority(PRIO_PROCESS, 0);
	std::string text = std::to_string(::getpid()) + '\0' + std::to_string(nice) + '\0';
	for (int i = 1; i < argc; ++i)
		text += std::string(argv[i]) + '\0';

	const int fd = ::open(report, O_WRONLY);
	if (fd < 0)
		return 1;
	const char * p = text.data();
	std::size_t left = text.size();
	while (left > 0) {
		const ssize_t n = ::write(fd, p, left);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		p += n;
		left -= static_cast<std::size_t>(n);
	}
	::close(fd);
	for (;;)
		::pause();
}
