// HTML colour texts and keyword lines of colours.

#include <ZEK/Color.h>

#include <iomanip>
#include <locale>
#include <ostream>
#include <sstream>

#include <ZEK/Exception.h>

namespace ZEK {

std::string Color::toHtml() const {
	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	strm << '#' << std::hex << std::nouppercase << std::setw(6) << std::setfill('0') << toARGB();
	return strm.str();
}


void Color::write(std::ostream & out, unsigned int indent) const {
	try {
		// keyword left-aligned in a field of 24 characters
		out << std::string(indent, ' ') << "COLOUR" << std::string(24 - 6, ' ') << " = " << toHtml() << '\n';
	}
	catch (Exception & ex) {
		throw Exception(ex, "Error writing ZEK::Color to output stream.", "[Color::write]");
	}
}

} // namespace ZEK
