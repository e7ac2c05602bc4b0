#ifndef CMD_PauseOnExitH
#define CMD_PauseOnExitH

namespace CMD {

/*! Scope guard of a console program's main: when it ends, by return or exception, it waits for
	a key press, so that a console window opened for the program stays readable. It waits only
	while enabled and when standard input and output are both terminals; in pipes, scripts and
	CI the program ends at once.
*/
class PauseOnExit {
public:
	PauseOnExit() = default;
	~PauseOnExit();

	PauseOnExit(const PauseOnExit &) = delete;
	PauseOnExit & operator=(const PauseOnExit &) = delete;

	/*! Switches the wait on or off. */
	void setEnabled(bool enabled) { m_enabled = enabled; }
	bool enabled() const { return m_enabled; }

	/*! True when the guard waits: enabled and both streams are terminals. */
	static bool shouldWait(bool enabled, bool stdinIsTerminal, bool stdoutIsTerminal) {
		return enabled && stdinIsTerminal && stdoutIsTerminal;
	}

private:
	/*! Prints the prompt and reads one key without echo. */
	static void waitForKey();

	bool	m_enabled = true;
};

} // namespace CMD

#endif // CMD_PauseOnExitH
