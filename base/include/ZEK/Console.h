#ifndef ZEK_ConsoleH
#define ZEK_ConsoleH

#include <string>

namespace ZEK {

/*! Prepares the console of standard output for UTF-8 text in a fixed-width font.
	Terminals here take UTF-8 as it is and keep their own font, so nothing needs doing;
	console programs still call it first thing.
*/
void setupConsole();

/*! Sets the text colour of standard output, given as console attribute
	(7 grey, 12 bright red, 13 bright magenta, 14 bright yellow, 15 bright white).
	The colour is written as ANSI escape sequence, and only when standard output is a
	terminal; 7 and 15, the plain text colours, select the terminal's own text colour.
*/
void setConsoleTextColor(int attribute);

/*! The ANSI escape sequence that selects the text colour of a console attribute
	(only the foreground bits 0-3 are used). */
std::string consoleColorEscape(int attribute);

/*! Writes a composed UTF-8 text to standard output as it is and flushes it. */
void writeConsoleText(const std::string & text);

} // namespace ZEK

#endif // ZEK_ConsoleH
