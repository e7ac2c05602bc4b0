/*
 * Text helpers that split strings by delimiters, CSV commas or section titles, trim them, separate
 * keys from values, and compare, search or replace text. They share no state; the splitters that
 * fill a caller's container empty it first. Both section splitters recognise titles through
 * extractSectionTitle(), and trimming goes through trim(). Case handling covers ASCII letters
 * only, so it doesn't depend on the locale and leaves the bytes of multi-byte UTF-8 characters
 * alone.
 */
#include "ZEK/StringUtils.h"

#include <algorithm>

#include "ZEK/Exception.h"
#include "ZEK/MessageFormatter.h"

namespace ZEK {

namespace {

/*! Trim set of explodeWithFlags() with EF_TrimTokens. */
const char * const BLANKS_AND_LF = " \t\r\n";
/*! Trim set of explodeWithFlags() with EF_TrimTokens and EF_UseQuotes. */
const char * const BLANKS_LF_AND_QUOTE = " \t\r\n\"";

// Characters outside A to Z come back unchanged. Unlike std::tolower, this is also well defined
// for negative char values.
inline char asciiLower(char c) {
	return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char asciiUpper(char c) {
	return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/*! Common implementation of explode() and explodeToList() for any sequence container. */
template <typename Container>
std::size_t explodeInto(const std::string & str, Container & tokens, char delim, bool trimTokens) {
	// Runs of delimiters produce no empty tokens, but emptiness is tested before trimming: "a, ,b"
	// split at commas with trimming gives "a", "" and "b".
	tokens.clear();
	std::string token;
	auto store = [&]() {
		if (trimTokens)
			trim(token, BLANKS);
		tokens.push_back(token);
		token.clear();
	};
	for (char c : str) {
		if (c != delim)
			token.push_back(c);
		else if (!token.empty())
			store();
	}
	if (!token.empty())
		store();
	// Callers can rely on at least one token: an empty string, or one made of delimiters only,
	// yields a single empty token.
	if (tokens.empty())
		tokens.push_back(std::string());
	return tokens.size();
}

} // namespace


std::size_t explode(const std::string & str, std::vector<std::string> & tokens, char delim, bool trimTokens) {
	return explodeInto(str, tokens, delim, trimTokens);
}


std::size_t explodeToList(const std::string & str, std::list<std::string> & tokens, char delim, bool trimTokens) {
	return explodeInto(str, tokens, delim, trimTokens);
}


// Text after the last permitted token is dropped, not appended to it: "a,b,c" with a maximum of 2
// gives "a" and "b". A negative maximum means no limit, because a string can't hold str.size() + 1
// tokens.
std::vector<std::string> explodeLimited(const std::string & str, char delim, int maxToken) {
	std::vector<std::string> tokens;
	// a maximum of 0 still yields the first token
	const std::size_t limit = maxToken < 0 ? str.size() + 1 : static_cast<std::size_t>(std::max(maxToken, 1));
	std::string token;
	for (char c : str) {
		if (c != delim) {
			token.push_back(c);
		}
		else if (!token.empty()) {
			tokens.push_back(token);
			token.clear();
			if (tokens.size() >= limit)
				return tokens;
		}
	}
	if (!token.empty())
		tokens.push_back(token);
	return tokens;
}


// Any character in delims separates tokens. With quotes and trimming enabled, the text "a,b", c
// including its quotes splits at commas into a,b and c: the quoted comma doesn't separate, and
// trimming removes the quotes.
std::size_t explodeWithFlags(const std::string & str, std::vector<std::string> & tokens,
							 const std::string & delims, int flags)
{
	tokens.clear();
	const bool trimTokens = (flags & EF_TrimTokens) != 0;
	const bool keepEmpty = (flags & EF_KeepEmptyTokens) != 0;
	const bool useQuotes = (flags & EF_UseQuotes) != 0;
	// Quotes are trimmed along with blanks only in quote mode; otherwise they are ordinary
	// characters and stay in the token.
	const std::string trimChars = useQuotes ? BLANKS_LF_AND_QUOTE : BLANKS_AND_LF;

	std::string token;
	bool inQuotes = false;
	for (std::size_t i = 0; i < str.size(); ++i) {
		const char c = str[i];
		if (useQuotes && c == '"') {
			// an escaped quote (preceded by a backslash) does not toggle; the quote stays in the token
			if (i == 0 || str[i - 1] != '\\')
				inQuotes = !inQuotes;
			token.push_back(c);
			continue;
		}
		if (!inQuotes && delims.find(c) != std::string::npos) {
			// Trimming comes before the emptiness test, so a token made of blanks is dropped
			// unless empty tokens are kept.
			if (trimTokens)
				trim(token, trimChars);
			if (!token.empty() || keepEmpty)
				tokens.push_back(token);
			token.clear();
		}
		else {
			token.push_back(c);
		}
	}
	// Adds the text behind the last delimiter. When empty tokens are kept, "a," split at commas
	// gives "a" and "", and an empty string gives one empty token.
	if (!token.empty() || keepEmpty) {
		if (trimTokens)
			trim(token, trimChars);
		if (!token.empty() || keepEmpty)
			tokens.push_back(token);
	}
	return tokens.size();
}


// Quotes stay in the fields and only protect commas. A doubled quote toggles the state twice, so
// it leaves the state as it was.
void explodeCSVLine(const std::string & line, std::vector<std::string> & tokens) {
	tokens.clear();
	std::string field;
	bool inQuotes = false;
	for (char c : line) {
		if (c == '"') {
			inQuotes = !inQuotes;
			field.push_back(c);
		}
		else if (c == ',' && !inQuotes) {
			tokens.push_back(field);
			field.clear();
		}
		else {
			field.push_back(c);
		}
	}
	if (!field.empty())
		tokens.push_back(field);
}


// Each occurrence of the title starts a new entry, so a repeated title gives several sections. The
// other lines are joined to the current entry, trimmed and each ended by a line feed.
void explode_section(const std::string & str, const std::string & title, std::vector<std::string> & sections) {
	const char * const FUNC_ID = "[explode_section]";
	sections.clear();
	std::size_t pos = 0;
	while (pos < str.size()) {
		std::size_t lineEnd = str.find('\n', pos);
		if (lineEnd == std::string::npos)
			lineEnd = str.size();
		std::string line = str.substr(pos, lineEnd - pos);
		// Steps over the line feed. After a last line without one, pos is str.size() + 1, which
		// ends the loop.
		pos = lineEnd + 1;

		const std::size_t commentPos = line.find(';');
		if (commentPos != std::string::npos)
			line.erase(commentPos);
		trim(line, BLANKS);
		if (line.empty())
			continue;

		// Titles are compared on a copy, because extractSectionTitle() changes its argument and a
		// content line must keep its brackets or trailing "=".
		std::string candidate = line;
		extractSectionTitle(candidate);
		if (candidate == title) {
			sections.push_back(std::string());
		}
		else {
			if (sections.empty())
				throw Exception("Expected keyword/section title!", FUNC_ID);
			sections.back() += line;
			sections.back() += '\n';
		}
	}
}


void explode_sections(const std::vector<std::string> & lines,
					  const std::vector<std::string> & sectionTitles,
					  std::vector<std::vector<std::string> > & sectionContents,
					  const std::string & commentChars)
{
	const char * const FUNC_ID = "[ZEK::explode_sections]";
	sectionContents.clear();
	sectionContents.resize(sectionTitles.size());
	// Points into sectionContents. It stays valid because the outer vector gets its final size
	// above and only the inner vectors grow.
	std::vector<std::string> * current = nullptr;
	for (const std::string & line : lines) {
		const std::size_t first = line.find_first_not_of(BLANKS);
		if (first == std::string::npos)
			continue;
		// Only the first non-blank character decides, so a comment character later in the line
		// stays part of the content.
		if (commentChars.find(line[first]) != std::string::npos)
			continue;

		std::string candidate = trimmed(line, BLANKS);
		extractSectionTitle(candidate);
		const auto titleIt = std::find(sectionTitles.begin(), sectionTitles.end(), candidate);
		if (titleIt != sectionTitles.end()) {
			// A title that appears again continues its earlier entry instead of replacing it.
			current = &sectionContents[static_cast<std::size_t>(titleIt - sectionTitles.begin())];
			continue;
		}
		if (current == nullptr)
			throw Exception(MessageFormatter("Expected section header in first non-empty line:\n'%1'").arg(line),
							FUNC_ID);
		// Stores the original line, with its indentation; only the title comparison used a trimmed
		// copy.
		current->push_back(line);
	}
}


// Works in place and removes at most one character of each kind: "[A]" and "A=" both become "A".
// The brackets don't have to come in pairs.
void extractSectionTitle(std::string & line) {
	if (!line.empty() && line.front() == '[')
		line.erase(0, 1);
	if (!line.empty() && line.back() == ']')
		line.pop_back();
	if (!line.empty() && line.back() == '=')
		line.pop_back();
}


// Splits at the first "=", so "a = b=c" gives "a" and "b=c". Without "=" the value receives the
// whole line untrimmed and the keyword is emptied.
bool splitKeyValue(const std::string & line, std::string & keyword, std::string & value) {
	const std::size_t pos = line.find('=');
	if (pos == std::string::npos) {
		keyword.clear();
		value = line;
		return false;
	}
	keyword = trimmed(line.substr(0, pos), BLANKS);
	value = trimmed(line.substr(pos + 1), BLANKS);
	return true;
}


void trim(std::string & str, const std::string & trimChars) {
	const std::size_t first = str.find_first_not_of(trimChars);
	if (first == std::string::npos) {
		str.clear();
		return;
	}
	const std::size_t last = str.find_last_not_of(trimChars);
	// The tail is erased first; erasing the front first would shift the text and make last point
	// to the wrong place.
	str.erase(last + 1);
	str.erase(0, first);
}


std::string trimmed(const std::string & str, const std::string & trimChars) {
	std::string result(str);
	trim(result, trimChars);
	return result;
}


std::string toLower(const std::string & str) {
	std::string result(str);
	std::transform(result.begin(), result.end(), result.begin(), asciiLower);
	return result;
}


std::string toUpper(const std::string & str) {
	std::string result(str);
	std::transform(result.begin(), result.end(), result.begin(), asciiUpper);
	return result;
}


bool equalNoCase(const std::string & a, const std::string & b) {
	if (a.size() != b.size())
		return false;
	for (std::size_t i = 0; i < a.size(); ++i) {
		if (asciiLower(a[i]) != asciiLower(b[i]))
			return false;
	}
	return true;
}


// An empty str gives -1 even for an empty search text, while an empty search text in a non-empty
// str is found at 0.
std::int64_t findNoCase(const std::string & str, const std::string & searchStr) {
	if (str.empty())
		return -1;
	const auto it = std::search(str.begin(), str.end(), searchStr.begin(), searchStr.end(),
								[](char a, char b) { return asciiLower(a) == asciiLower(b); });
	if (it == str.end() && !searchStr.empty())
		return -1;
	return static_cast<std::int64_t>(it - str.begin());
}


std::string replaceSubstring(const std::string & str, const std::string & searchStr,
							 const std::string & replacement, int mode)
{
	std::string result(str);
	// an empty search text would match everywhere: leave the text alone
	if (searchStr.empty() || searchStr == replacement)
		return result;

	switch (mode) {
		case RM_All : {
			std::size_t pos = result.find(searchStr);
			while (pos != std::string::npos) {
				result.replace(pos, searchStr.size(), replacement);
				// Continues behind the inserted text, so a replacement containing the search text
				// can't loop forever: "aba" with "a" replaced by "aa" ends as "aabaa".
				pos = result.find(searchStr, pos + replacement.size());
			}
		} break;

		case RM_First : {
			const std::size_t pos = result.find(searchStr);
			if (pos != std::string::npos)
				result.replace(pos, searchStr.size(), replacement);
		} break;

		case RM_Last : {
			const std::size_t pos = result.rfind(searchStr);
			if (pos != std::string::npos)
				result.replace(pos, searchStr.size(), replacement);
		} break;

		default : ; // RM_None and unknown modes: unchanged copy
	}
	return result;
}

} // namespace ZEK
