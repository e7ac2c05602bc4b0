#ifndef SolverUI_ConsoleMessageHandlerH
#define SolverUI_ConsoleMessageHandlerH

#include <string>
#include <vector>

#include <ZEK/MessageHandler.h>

/*! Collects every message in memory (no console, no log file), one line per message, so that
	the program can show them in a dialog before the solver window exists. */
class ConsoleMessageHandler : public ZEK::MessageHandler {
public:
	/*! Appends the indented text without its final line feed; an empty text adds nothing.
		Kind, function id and verbosity are ignored. */
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID, int verbose) override;

	/*! The collected lines joined with one line feed between them. */
	std::string joinedLines() const;

	/*! The collected lines in arrival order. */
	std::vector<std::string>	m_lines;
};

#endif // SolverUI_ConsoleMessageHandlerH
