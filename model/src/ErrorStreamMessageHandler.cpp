/*
 * Sends error messages to stderr, indented and coloured on a terminal, and leaves the other types
 * to the base handler.
 */
#include <KORVINA_MODEL/ErrorStreamMessageHandler.h>

#include <cstdio>

#include <unistd.h>

namespace KORVINA_MODEL {

void ErrorStreamMessageHandler::writeMessage(const std::string & msg, ZEK::MessageType type,
											 const std::string & functionID, int verbose)
{
	if (type != ZEK::MessageType::Error) {
		ZEK::MessageHandler::writeMessage(msg, type, functionID, verbose);
		return;
	}
	const bool colour = ::isatty(STDERR_FILENO) == 1;
	std::string text;
	if (colour)
		text += ZEK::consoleColorEscape(12);
	// Level 3 gives 6 spaces; the check keeps a negative level from becoming a huge size_t.
	if (m_indentation > 0)
		text.append(2*static_cast<std::size_t>(m_indentation), ' ');
	text += msg;
	if (colour)
		text += ZEK::consoleColorEscape(7);
	text += '\n';
	// Earlier stdout text goes out first, so it precedes the error on a shared terminal.
	std::fflush(stdout);
	std::fwrite(text.data(), 1, text.size(), stderr);
	std::fflush(stderr);
}

} // namespace KORVINA_MODEL
