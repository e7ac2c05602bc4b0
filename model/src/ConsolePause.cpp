/*
 * Waits for input before exit, unless closing is requested or standard input or output is not a
 * terminal.
 */
#include <KORVINA_MODEL/ConsolePause.h>

#include <cstdio>

#include <unistd.h>

namespace KORVINA_MODEL {

bool consoleIsInteractive() {
	return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}


void pauseBeforeExit(bool closeOnExit) {
	if (closeOnExit || !consoleIsInteractive())
		return;
	std::fputs("Press any key to continue . . . ", stdout);
	// The prompt has no newline, so it is flushed explicitly.
	std::fflush(stdout);
	std::getchar();
}

} // namespace KORVINA_MODEL
