#include <ZEK/Color.h>

#include <ios>
#include <locale>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>

namespace ZEK {

namespace {

/*! Reads an unsigned 32-bit number from the start of text by stream extraction (leading
	white space skipped, reading stops at the first character that is no digit).
	Unlike plain stream extraction, a minus sign and values above 32 bits are refused
	instead of being wrapped around.
*/
bool readUInt32(const std::string & text, bool hex, std::uint32_t & number) {
	const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
	if (first != std::string::npos && text[first] == '-')
		return false;
	std::istringstream in(text);
	in.imbue(std::locale::classic());
	if (hex)
		in >> std::hex;
	unsigned long long value = 0;
	if (!(in >> value) || value > 0xFFFFFFFFull)
		return false;
	number = static_cast<std::uint32_t>(value);
	return true;
}

} // namespace


Color Color::fromHtml(const std::string & text) {
	const char * const FUNC_ID = "[Color::fromHtml]";
	std::uint32_t number = 0;
	if (!text.empty() && text[0] == '#') {
		if (!readUInt32(text.substr(1), true, number))
			throw Exception("Cannot convert string into a color.", FUNC_ID);
		// "#" with up to six digits: opaque
		if (trimmed(text, " \t\r").size() < 8)
			number += 0xFF000000u;
		return fromARGB(number);
	}
	if (!readUInt32(text, false, number))
		throw Exception("Cannot convert string into a color.", FUNC_ID);
	if (number <= 0x7FFFFFFFu)
		return fromBGR(number);
	return fromARGB(number);
}


Color Color::fromARGB(std::uint32_t argb) {
	return Color(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
				 static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 24) & 0xFF));
}


Color Color::fromBGR(std::uint32_t bgr) {
	return Color(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
				 static_cast<int>((bgr >> 16) & 0xFF), 255);
}


std::uint32_t Color::toARGB() const {
	return (static_cast<std::uint32_t>(m_alpha) << 24) + (static_cast<std::uint32_t>(m_red) << 16)
			+ (static_cast<std::uint32_t>(m_green) << 8) + static_cast<std::uint32_t>(m_blue);
}


void Color::read(const std::string & text) {
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line)) {
		std::string keyword, value;
		if (!splitKeyValue(line, keyword, value))
			throw Exception("Keyword expected", "[Color::read]");
		if (keyword == "COLOUR" || keyword == "COLOR") {
			*this = fromHtml(value);
			if (m_alpha == 0)
				m_alpha = 255;
			return;
		}
	}
}

} // namespace ZEK
