/*
 * Builds message texts from a format with numbered placeholders. The constructor splits the format
 * into literal and placeholder pieces, each arg() call appends one converted text to the argument
 * list, and str() joins the two. Arguments are numbered by the order of the arg() calls, so "%2
 * %1" swaps the first two.
 */
#include <ZEK/MessageFormatter.h>

#include <ZEK/Conversion.h>

#include <locale>
#include <sstream>

namespace ZEK {

namespace {

bool isDigit(char c) {
	return c >= '0' && c <= '9';
}

} // namespace


MessageFormatter::MessageFormatter(const std::string & formatText) {
	std::string pending;
	const std::size_t len = formatText.size();
	std::size_t i = 0;
	while (i < len) {
		const char c = formatText[i];
		if (c != '%') {
			pending += c;
			++i;
			continue;
		}
		// a '%' ends the pending literal run
		if (!pending.empty()) {
			m_pieces.push_back(Piece{pending, 0});
			pending.clear();
		}
		++i;
		if (i < len && formatText[i] == '%') {
			// "%%" is a literal '%' that starts a new run
			pending = "%";
			// The digits after "%%" are ordinary text: "%%1" yields "%1".
			++i;
		}
		else if (i < len && isDigit(formatText[i])) {
			// All adjoining digits form the number, so "%12" means argument 12 and not argument 1
			// followed by a 2.
			std::size_t end = i;
			while (end < len && isDigit(formatText[end]))
				++end;
			// An empty text marks a placeholder for str(); literal pieces are stored only when
			// they are not empty.
			m_pieces.push_back(Piece{std::string(), string2val<unsigned int>(formatText.substr(i, end - i))});
			i = end;
		}
		else {
			// lone '%' (also at the end of the text) stays literal
			pending = "%";
		}
	}
	if (!pending.empty())
		m_pieces.push_back(Piece{pending, 0});
}


MessageFormatter & MessageFormatter::arg(const std::string & text, int width, std::ios_base::fmtflags alignment) {
	return appendArgument(text, width, alignment);
}


MessageFormatter & MessageFormatter::arg(const char * text, int width, std::ios_base::fmtflags alignment) {
	return appendArgument(text == nullptr ? std::string() : std::string(text), width, alignment);
}


MessageFormatter & MessageFormatter::arg(int value, int width) {
	return appendArgument(std::to_string(value), width, std::ios_base::right);
}


MessageFormatter & MessageFormatter::arg(unsigned int value, int width) {
	return appendArgument(std::to_string(value), width, std::ios_base::right);
}


MessageFormatter & MessageFormatter::arg(std::size_t value, int width) {
	return appendArgument(std::to_string(value), width, std::ios_base::right);
}


MessageFormatter & MessageFormatter::arg(double value, int width, char format, int precision, char fillChar) {
	if (format == 'g' && width == 0) {
		// default layout: six significant digits, "1.#QNAN" for not-a-number
		m_arguments.push_back(valueToString<double>(value));
		return *this;
	}
	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	if (format == 'f')
		strm.setf(std::ios_base::fixed, std::ios_base::floatfield);
	else if (format == 'e' || format == 'E')
		strm.setf(std::ios_base::scientific, std::ios_base::floatfield);
	// Right alignment puts the fill characters in front: 3.5 with width 6, format 'f', precision 2
	// and fill '0' becomes "003.50".
	strm.setf(std::ios_base::right, std::ios_base::adjustfield);
	strm.width(width);
	strm.precision(precision < 0 ? 6 : precision);
	strm.fill(fillChar);
	strm << value;
	m_arguments.push_back(strm.str());
	return *this;
}


std::string MessageFormatter::str() const {
	std::string result;
	// A number without a matching argument, including 0, is written back as a placeholder, so a
	// missing arg() call shows in the text.
	for (const Piece & p : m_pieces) {
		if (!p.m_text.empty())
			result += p.m_text;
		else if (p.m_argNumber >= 1 && p.m_argNumber <= m_arguments.size())
			result += m_arguments[p.m_argNumber - 1];
		else
			result += "%" + std::to_string(p.m_argNumber);
	}
	return result;
}


MessageFormatter & MessageFormatter::appendArgument(const std::string & text, int width,
													std::ios_base::fmtflags alignment)
{
	// Longer texts are never cut. The width counts bytes, so multi-byte characters get less
	// padding.
	if (width <= 0 || text.size() >= static_cast<std::size_t>(width)) {
		m_arguments.push_back(text);
	}
	else {
		const std::string fill(static_cast<std::size_t>(width) - text.size(), ' ');
		if (alignment & std::ios_base::left)
			m_arguments.push_back(text + fill);
		else
			m_arguments.push_back(fill + text);
	}
	return *this;
}

} // namespace ZEK
