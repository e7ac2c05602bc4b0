#include "KorProjectImportRecords.h"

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
		if (blocks.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Expected section header in first non-empty line:\n'%1'")
				.arg(line), "[ZEK::explode_section]");
		blocks.back().push_back(line);
	}
}


void readParameters(const std::vector<std::string> & lines, const KeywordTable & table, const char * enumName,
	ZEK::Parameter * parameters)
{
	for (const auto & entry : table) {
		const std::string value = keywordValue(lines, entry.first);
		if (!value.empty())
			parameters[entry.second].set(KORVINA::KeywordList::Keyword(enumName, entry.second), value);
	}
}
