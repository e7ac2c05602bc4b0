/*
 * Keeps the console open at the end of a scope: the destructor waits for a key if shouldWait
 * agrees, given the enabled flag and whether input and output are terminals.
 */
#include <CMD/PauseOnExit.h>

#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace CMD {

PauseOnExit::~PauseOnExit() {
	if (shouldWait(m_enabled, ::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1))
		waitForKey();
}


void PauseOnExit::waitForKey() {
	std::fputs("Press any key to continue . . . ", stdout);
	std::fflush(stdout);
	termios old{};
	const bool haveTermios = ::tcgetattr(STDIN_FILENO, &old) == 0;
	if (haveTermios) {
		termios raw = old;
		// Without ICANON, read returns after one byte instead of waiting for Enter.
		raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
		raw.c_cc[VMIN] = 1;
		raw.c_cc[VTIME] = 0;
		::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
	}
	char c = 0;
	const ssize_t n = ::read(STDIN_FILENO, &c, 1);
	(void)n;
	if (haveTermios)
		::tcsetattr(STDIN_FILENO, TCSANOW, &old);
	std::fputs("\n", stdout);
	std::fflush(stdout);
}

} // namespace CMD
