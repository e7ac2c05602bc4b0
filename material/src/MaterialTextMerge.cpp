/*
 * Carries an edit of a material into the text of its file while leaving the rest of that text as
 * it was. The file text and the writer's output before and after the edit are each cut into units
 * with keys. Comparing the two outputs gives the changed keys, and only those units are replaced,
 * dropped or added in the file's list. Joining the lines of that list gives the result. An empty
 * result means that a new entry found no section to go into.
 */
#include <PORA/MaterialTextMerge.h>

#include <charconv>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace PORA {

namespace {

/*! One piece of a material text: a keyword line, a function block (FUNCTION line and value lines),
	a section title, or an unkeyed line (comment, blank line, file header). */
struct TextUnit {
	// Repeats within one text get a suffix, so a second "K:TOP:A" becomes "K:TOP:A#1". Repeated
	// entries are therefore matched across the three texts by their order of appearance.
	std::string					m_key;			///< empty for unkeyed lines, "S:" titles, "K:" keywords, "F:" functions
	std::string					m_section;		///< "TOP" or "TOP/SUB"
	std::vector<std::string>	m_lines;
	std::vector<std::string>	m_tokens;		///< the value words that decide whether two units differ
};

std::string trimmed(const std::string & s) {
	const std::size_t first = s.find_first_not_of(" \t\r");
	if (first == std::string::npos)
		return std::string();
	const std::size_t last = s.find_last_not_of(" \t\r");
	return s.substr(first, last - first + 1);
}

std::size_t indentation(const std::string & s) {
	const std::size_t first = s.find_first_not_of(" \t");
	return first == std::string::npos ? s.size() : first;
}

// Blanks, tabs, commas and carriage returns all separate words, so "1, 2" and "1 2" give the same
// tokens and a change of spacing does not count as an edit.
void appendTokens(const std::string & text, std::vector<std::string> & tokens) {
	std::string word;
	for (char c : text) {
		if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
			if (!word.empty())
				tokens.push_back(word);
			word.clear();
		}
		else
			word += c;
	}
	if (!word.empty())
		tokens.push_back(word);
}

std::vector<std::string> splitLines(const std::string & text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

/*! A value line of a function block: not empty, no keyword, no title, no comment. */
bool isValueLine(const std::string & line) {
	const std::string t = trimmed(line);
	return !t.empty() && t.find('=') == std::string::npos && t[0] != '[' && t[0] != ';';
}

// Keeps each input line in exactly one unit, in order, so joining the lines of all units restores
// the text. Unkeyed units get no section.
std::vector<TextUnit> parseUnits(const std::string & text) {
	std::vector<TextUnit> units;
	const std::vector<std::string> lines = splitLines(text);
	std::string top, sub;
	std::size_t subIndent = 0;
	std::map<std::string, int> occurrences;
	const auto sectionPath = [&]() { return sub.empty() ? top : top + "/" + sub; };
	const auto uniqueKey = [&](const std::string & key) {
		const int n = occurrences[key]++;
		return n == 0 ? key : key + "#" + std::to_string(n);
	};
	for (std::size_t i = 0; i < lines.size(); ++i) {
		const std::string & line = lines[i];
		const std::string t = trimmed(line);
		TextUnit u;
		u.m_lines.push_back(line);
		if (!t.empty() && t[0] == '[' && t.find(']') != std::string::npos) {
			const std::string name = t.substr(1, t.find(']') - 1);
			if (indentation(line) == 0) {
				top = name;
				sub.clear();
			}
			else {
				sub = name;
				subIndent = indentation(line);
			}
			u.m_section = sectionPath();
			u.m_key = uniqueKey("S:" + u.m_section);
			units.push_back(u);
			continue;
		}
		if (t.empty() || t[0] == ';' || t.find('=') == std::string::npos) {
			units.push_back(u);
			continue;
		}
		// An entry indented no deeper than the subsection title belongs to the top section again.
		// With a title at indent 2, an entry at 4 stays in "TOP/SUB" and one at 2 goes to "TOP".
		if (!sub.empty() && indentation(line) <= subIndent)
			sub.clear();
		u.m_section = sectionPath();
		const std::size_t eq = t.find('=');
		const std::string keyword = trimmed(t.substr(0, eq));
		const std::string value = trimmed(t.substr(eq + 1));
		if (keyword == "FUNCTION") {
			u.m_key = uniqueKey("F:" + u.m_section + ":" + value);
			u.m_tokens.push_back(value);
			// The value lines are consumed here so that the outer loop does not turn them into
			// unkeyed units. A comment or blank line ends the block.
			while (i + 1 < lines.size() && isValueLine(lines[i + 1])) {
				u.m_lines.push_back(lines[++i]);
				appendTokens(u.m_lines.back(), u.m_tokens);
			}
		}
		else {
			u.m_key = uniqueKey("K:" + u.m_section + ":" + keyword);
			appendTokens(value, u.m_tokens);
		}
		units.push_back(u);
	}
	return units;
}

/*! The text as a number when all of it is one (independent of the locale). */
bool asNumber(const std::string & text, double & value) {
	const char * first = text.data();
	const char * last = text.data() + text.size();
	// std::from_chars accepts a minus sign but no leading plus.
	if (first != last && *first == '+')
		++first;
	const std::from_chars_result res = std::from_chars(first, last, value);
	return res.ec == std::errc() && res.ptr == last;
}


bool sameTokens(const std::vector<std::string> & a, const std::vector<std::string> & b) {
	if (a.size() != b.size())
		return false;
	for (std::size_t i = 0; i < a.size(); ++i) {
		if (a[i] == b[i])
			continue;
		// Words that differ as text still match when both are numbers of equal value, so "0.50"
		// and "5e-1" are no change.
		double x = 0, y = 0;
		if (!asNumber(a[i], x) || !asNumber(b[i], y) || !(x == y))
			return false;
	}
	return true;
}

// The map points into the given vector, which must outlive it and must not be resized meanwhile.
// Titles are left out, so they never count as changed.
std::map<std::string, const TextUnit *> byKey(const std::vector<TextUnit> & units) {
	std::map<std::string, const TextUnit *> map;
	for (const TextUnit & u : units)
		if (!u.m_key.empty() && u.m_key[0] != 'S')
			map[u.m_key] = &u;
	return map;
}

} // namespace


std::string mergeEditedMaterialText(const std::string & fileText, const std::string & writtenBefore,
	const std::string & writtenAfter)
{
	std::vector<TextUnit> file = parseUnits(fileText);
	const std::vector<TextUnit> before = parseUnits(writtenBefore);
	const std::vector<TextUnit> after = parseUnits(writtenAfter);
	const std::map<std::string, const TextUnit *> beforeKeys = byKey(before);
	const std::map<std::string, const TextUnit *> afterKeys = byKey(after);

	// what the edit changed
	std::set<std::string> changed;
	for (const auto & b : beforeKeys) {
		const auto a = afterKeys.find(b.first);
		if (a == afterKeys.end() || !sameTokens(b.second->m_tokens, a->second->m_tokens))
			changed.insert(b.first);
	}
	for (const auto & a : afterKeys)
		if (beforeKeys.count(a.first) == 0)
			changed.insert(a.first);
	if (changed.empty())
		return fileText;

	// changed or removed in place
	std::set<std::string> placed;
	std::vector<TextUnit> merged;
	for (TextUnit & u : file) {
		if (u.m_key.empty() || changed.count(u.m_key) == 0) {
			merged.push_back(u);
			continue;
		}
		placed.insert(u.m_key);
		const auto a = afterKeys.find(u.m_key);
		// A key missing from the writer's new output was removed by the edit, so its unit is not
		// copied.
		if (a != afterKeys.end())
			merged.push_back(*a->second);
	}

	// new in the file: at the end of its section, in the writer's order
	for (const TextUnit & a : after) {
		if (a.m_key.empty() || a.m_key[0] == 'S' || changed.count(a.m_key) == 0 || placed.count(a.m_key) != 0)
			continue;
		std::size_t insertAt = 0;
		bool found = false;
		for (std::size_t i = 0; i < merged.size(); ++i) {
			// Unkeyed lines are skipped, which puts the entry before comments or blank lines that
			// trail the section. Titles count, so a section holding only its title can take
			// entries. An entry inserted earlier becomes the last match for the next one, which
			// keeps their order.
			if (!merged[i].m_key.empty() && merged[i].m_section == a.m_section) {
				insertAt = i + 1;
				found = true;
			}
		}
		if (!found)
			return std::string();
		merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(insertAt), a);
		placed.insert(a.m_key);
	}

	std::string text;
	for (const TextUnit & u : merged)
		for (const std::string & line : u.m_lines)
			text += line + "\n";
	// The loop ends every line with a newline; the last is taken off again if the file had none.
	if (!fileText.empty() && fileText.back() != '\n' && !text.empty())
		text.pop_back();
	return text;
}

} // namespace PORA
