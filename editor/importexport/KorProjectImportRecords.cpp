/*
 * Turns the lines of a keyword text into sections, texts and checked parameters. explodeBlocks()
 * cuts the lines into one block per section, and keywordValue() looks up one keyword by joining
 * findKeywordLine() and lineValue(). readParameters() does this lookup for a whole table and
 * passes each text to setFiniteParameter(), which relies on readNumberToken() to see infinite
 * values. The functions share no state; results go back through return values and reference
 * arguments.
 */
#include "KorProjectImportRecords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Parameter.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/KeywordList.h>

std::string findKeywordLine(const std::vector<std::string> & lines, const std::string & keyword) {
	for (const std::string & line : lines) {
		const std::string text = ZEK::trimmed(line);
		if (text.compare(0, keyword.size(), keyword) == 0)
			return text;
	}
	return std::string();
}


std::string lineValue(const std::string & line) {
	const std::size_t pos = line.find('=');
	if (pos == std::string::npos)
		return ZEK::trimmed(line);
	return ZEK::trimmed(line.substr(pos + 1));
}


// A missing keyword and one with nothing behind its "=" both give an empty text, so callers cannot
// tell them apart. A keyword line without "=" gives the line itself.
std::string keywordValue(const std::vector<std::string> & lines, const std::string & keyword) {
	return lineValue(findKeywordLine(lines, keyword));
}


void explodeBlocks(const std::vector<std::string> & lines, const std::string & title,
	std::vector<std::vector<std::string> > & blocks)
{
	blocks.clear();
	for (const std::string & line : lines) {
		std::string text = ZEK::trimmed(line);
		if (text.empty())
			continue;
		ZEK::extractSectionTitle(text);
		if (text == title) {
			blocks.emplace_back();
			continue;
		}
		// Only lines before the first title find no block. A line that names some other section is
		// stored in the current block like a data line.
		if (blocks.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Expected section header in first non-empty line:\n'%1'")
				.arg(line), "[ZEK::explode_section]");
		blocks.back().push_back(line);
	}
}


bool readNumberToken(const std::string & token, double & value) {
	if (token.empty())
		return false;
	// a stream refuses "1e400" altogether; read by hand so that such a value is seen and refused
	std::size_t i = 0;
	if (token[i] == '+' || token[i] == '-')
		++i;
	std::size_t digits = 0;
	while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
		++i;
		++digits;
	}
	if (i < token.size() && token[i] == '.') {
		++i;
		while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
			++i;
			++digits;
		}
	}
	// Without a digit only the special words are left: "-inf" arrives with i = 1 and rest "inf",
	// while a lone "." leaves rest empty and is refused.
	if (digits == 0) {
		// not-a-number and infinity in the spellings the C library reads
		std::string rest = token.substr(i);
		std::transform(rest.begin(), rest.end(), rest.begin(),
			[](unsigned char c) { return static_cast<char>(std::tolower(c)); });
		if (rest != "nan" && rest != "inf" && rest != "infinity")
			return false;
		value = rest == "nan" ? std::nan("") : (token[0] == '-' ? -HUGE_VAL : HUGE_VAL);
		return true;
	}
	if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
		std::size_t j = i + 1;
		if (j < token.size() && (token[j] == '+' || token[j] == '-'))
			++j;
		const std::size_t expStart = j;
		while (j < token.size() && std::isdigit(static_cast<unsigned char>(token[j])))
			++j;
		// An exponent needs a digit, so "1e" and "1e+" are refused.
		if (j == expStart)
			return false;
		i = j;
	}
	// Left-over characters refuse the token: "0x10" stops at the "x" with i = 1 of 4, "1,5" at the
	// comma.
	if (i != token.size())
		return false;
	std::istringstream in(token);
	in.imbue(std::locale::classic());
	double v = 0;
	if (in >> v) {
		value = v;
		return true;
	}
	// out of range: a huge value is infinite, a tiny one is zero
	const std::size_t e = token.find_first_of("eE");
	// Reached when the stream refuses a well-formed token: "-1e400" has no minus behind the "e"
	// and gives minus infinity, a refused "1e-400" gives 0.
	const bool negativeExponent = e != std::string::npos && e + 1 < token.size() && token[e + 1] == '-';
	const double magnitude = negativeExponent ? 0.0 : HUGE_VAL;
	value = token[0] == '-' ? -magnitude : magnitude;
	return true;
}


bool setFiniteParameter(ZEK::Parameter & parameter, const std::string & name, const std::string & text) {
	std::istringstream in(text);
	in.imbue(std::locale::classic());
	std::string number, unit;
	if (!(in >> number >> unit))
		return false;
	double value = 0;
	if (!readNumberToken(number, value) || !std::isfinite(value))
		return false;
	ZEK::Parameter p;
	if (!p.set(name, text))
		return false;
	// The number in the text was finite, but its conversion to the base unit can still overflow,
	// hence the second check.
	if (!std::isfinite(p.value))
		return false;
	parameter = p;
	return true;
}


// The result follows the keyword order of the table, not the order of the lines. The parameters
// array must reach up to the largest index in the table.
std::vector<RejectedParameter> readParameters(const std::vector<std::string> & lines, const KeywordTable & table,
	const char * enumName, ZEK::Parameter * parameters)
{
	std::vector<RejectedParameter> rejected;
	for (const auto & entry : table) {
		const std::string value = keywordValue(lines, entry.first);
		if (value.empty())
			continue;
		if (!setFiniteParameter(parameters[entry.second], KORVINA::KeywordList::Keyword(enumName, entry.second), value))
			rejected.push_back(RejectedParameter{ entry.first, value });
	}
	return rejected;
}


std::string physicalRangeProblem(KORVINA::PhysicalRange::Quantity quantity, const ZEK::Parameter & parameter) {
	double value = 0;
	try {
		value = parameter.get_value(ZEK::Unit(KORVINA::PhysicalRange::baseUnit(quantity)));
	}
	catch (ZEK::Exception &) {
		return "not given in a unit of this quantity.";
	}
	return KORVINA::PhysicalRange::problem(quantity, value);
}
