/*
 * Collects non-empty messages as lines indented by two blanks per level, and joins them on
 * request.
 */
#include "SolverUI/ConsoleMessageHandler.h"

void ConsoleMessageHandler::writeMessage(const std::string & msg, ZEK::MessageType, const std::string &, int) {
	if (msg.empty())
		return;
	std::string line(m_indentation > 0 ? 2*static_cast<std::size_t>(m_indentation) : 0, ' ');
	line += msg;
	// Only one line end goes: "a\n\n" is kept as "a\n".
	if (line.back() == '\n')
		line.pop_back();
	m_lines.push_back(line);
}


std::string ConsoleMessageHandler::joinedLines() const {
	std::string text;
	for (std::size_t i = 0; i < m_lines.size(); ++i) {
		if (i > 0)
			text += '\n';
		text += m_lines[i];
	}
	return text;
}
