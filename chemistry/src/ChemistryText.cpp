#include "ChemistryText.h"

#include <stdexcept>

#include <ZEK/StringUtils.h>

namespace HALITE {
namespace detail {

const char * const TRIM_CHARS = " \t\r";

bool readLine(std::istream & in, std::string & line) {
	if (!std::getline(in, line))
		return false;
	if (!line.empty() && line.back() == '\r')
		line.pop_back();
	return true;
}

bool consistsOf(const std::string & line, const char * chars) {
	return line.find_first_not_of(chars) == std::string::npos;
}

bool isCommentOrBlankLine(const std::string & line) {
	if (!line.empty() && line[0] == '#')
		return true;
	return consistsOf(line, "# \t\r");
}

std::string tableId(const std::string & line, std::string::size_type pos, const char * location) {
	// the one character directly behind the keyword is skipped, whatever it is
	const std::string::size_type start = pos + 6;
	if (start > line.size())
		throw std::out_of_range(std::string(location) + "  Missing table id after keyword 'TABLE' in line '" + line + "'!");
	return ZEK::trimmed(line.substr(start), TRIM_CHARS);
}

} // namespace detail
} // namespace HALITE
