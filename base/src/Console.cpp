#include <ZEK/Console.h>

#include <cstdio>

#include <unistd.h>

namespace ZEK {

void setupConsole() {
	// UTF-8 output needs no code-page switch and the font stays the terminal's choice.
}


std::string consoleColorEscape(int attribute) {
	const int fg = attribute & 0x0F;
	// grey and bright white are the plain text colours: use the terminal's own colour,
	// so text stays readable on light backgrounds as well
	if (fg == 7 || fg == 15)
		return "\033[0m";
	// console attribute bits: 1 blue, 2 green, 4 red, 8 intensity; ANSI order: red 1, green 2, blue 4
	const int ansi = ((fg & 4) ? 1 : 0) | ((fg & 2) ? 2 : 0) | ((fg & 1) ? 4 : 0);
	const int code = ((fg & 8) ? 90 : 30) + ansi;
	return "\033[" + std::to_string(code) + "m";
}


void setConsoleTextColor(int attribute) {
	if (::isatty(STDOUT_FILENO) != 1)
		return;
	writeConsoleText(consoleColorEscape(attribute));
}


void writeConsoleText(const std::string & text) {
	if (!text.empty())
		std::fwrite(text.data(), 1, text.size(), stdout);
	std::fflush(stdout);
}

} // namespace ZEK
