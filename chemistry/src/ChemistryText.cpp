/*
 * Breaks database text into lines, table ids, entries and numbers for the chemistry database
 * readers. Stream reading goes through readLine(), while splitEntries() cuts text already in
 * memory. The entry readers take their lines in order from one stream, so each call goes on where
 * the last one stopped.
 */
#include "ChemistryText.h"

#include <stdexcept>

#include <ZEK/LinearSpline.h>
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
	// "TABLE" has 5 characters, so "TABLE X1" with pos 0 is cut at 6 and gives "X1". "TABLE" alone
	// has size 5 and throws, while "TABLE " gives an empty id.
	if (start > line.size())
		throw std::out_of_range(std::string(location) + "  Missing table id after keyword 'TABLE' in line '" + line + "'!");
	return ZEK::trimmed(line.substr(start), TRIM_CHARS);
}

bool leadingNumber(const std::string & line, double & value) {
	ClassicStream in(line);
	// A failed extraction can set its target to 0, so a local variable keeps the caller's value
	// intact.
	double v;
	if (!(in >> v))
		return false;
	value = v;
	return true;
}

bool readLines(std::istream & in, std::string * lines, std::size_t count) {
	bool complete = true;
	for (std::size_t i = 0; i < count; ++i) {
		if (!readLine(in, lines[i])) {
			// At the end of the stream getline can leave the string untouched, so old text is
			// cleared here. The loop runs on to clear the remaining lines too.
			lines[i].clear();
			complete = false;
		}
	}
	return complete;
}

bool splitEntries(const std::string & text, std::vector<std::string> & entries, const std::string & keyword,
				  bool skipComments)
{
	entries.clear();
	ClassicStream in(text);
	std::string line;
	while (std::getline(in, line)) {
		// Tested before the keyword, so a commented-out keyword line opens no entry.
		if (skipComments && !line.empty() && line[0] == '#')
			continue;
		if (line.find(keyword) != std::string::npos) {
			entries.push_back(line + "\n");
			continue;
		}
		if (entries.empty())
			return false;
		entries.back() += line + "\n";
	}
	return true;
}

bool readEntityHead(std::istream & in, const char * location, std::string & name, std::string & dissociation,
					std::string & errmsg)
{
	std::string line;
	// The result can be ignored: a missing line stays empty and fails the keyword test below.
	readLine(in, line);
	const std::string::size_type pos = line.find("ENTITY");
	if (pos == std::string::npos) {
		errmsg += std::string(location) + "  Expected keyword '" + std::string("ENTITY") + "' in line '" + line + "'.\n";
		return false;
	}
	name = ZEK::trimmed(line.substr(pos + 6), TRIM_CHARS);

	if (!readLine(in, line)) {
		errmsg += std::string(location) + "  Missing dissociation information in entry '" + name + "'.\n";
		return false;
	}
	dissociation = ZEK::trimmed(line, TRIM_CHARS);
	return true;
}

bool readFunctionBlock(std::istream & in, const char * location, ZEK::LinearSpline & spline, std::string & errmsg) {
	std::string xLine, yLine;
	if (!readLine(in, xLine))
		xLine.clear();
	if (!readLine(in, yLine))
		yLine.clear();
	std::string splineErr;
	if (!spline.tryRead(xLine, yLine, &splineErr)) {
		errmsg += splineErr + "\n" + location + "  Expected linear spline function data!\n";
		return false;
	}
	return true;
}

} // namespace detail
} // namespace HALITE
