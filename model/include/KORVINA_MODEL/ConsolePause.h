#ifndef KORVINA_MODEL_ConsolePauseH
#define KORVINA_MODEL_ConsolePauseH

namespace KORVINA_MODEL {

/*! True when standard input and standard output are both terminals, so that somebody can
	press a key. */
bool consoleIsInteractive();

/*! The wait at the end of a console program: unless closeOnExit is set, and only when
	standard input and output are terminals, asks for a key and waits for it. Without a
	terminal (scripts, pipes, CI) it returns at once. */
void pauseBeforeExit(bool closeOnExit);

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ConsolePauseH
