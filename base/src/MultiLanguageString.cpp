/*
 * Keeps one text per two-letter language ID, parsed from a form like "EN: Wall | DE: Wand", in a
 * map whose reserved key "all" holds the whole encoded text. Setting a single language rebuilds
 * that entry, and lookups can fall back to it. IDs are stored and searched in lower case.
 */
#include <ZEK/MultiLanguageString.h>

#include <list>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>

namespace ZEK {

namespace {

/*! The reserved key that holds the encoded form. */
const char * const ALL_KEY = "all";

} // namespace


MultiLanguageString::MultiLanguageString(const std::string & encodedText) {
	setEncodedString(encodedText);
}


void MultiLanguageString::setEncodedString(const std::string & encodedText) {
	decodeInto(encodedText, m_strings);
	// Must follow decodeInto(), which clears the map.
	m_strings[ALL_KEY] = encodedText;
}


void MultiLanguageString::decodeInto(const std::string & encodedText, std::map<std::string, std::string> & strings) {
	strings.clear();
	if (encodedText.empty())
		return;
	std::list<std::string> pieces;
	explodeToList(encodedText, pieces, '|', false);
	for (const std::string & rawPiece : pieces) {
		const std::string piece = trimmed(rawPiece, BLANKS);
		// Two letters and a colon need three characters; one shorter piece drops the languages
		// already decoded.
		if (piece.size() < 3) {
			// not in encoded form: keep the whole text as it is
			strings.clear();
			strings[ALL_KEY] = encodedText;
			return;
		}
		const std::size_t colonPos = piece.find(':');
		if (colonPos == std::string::npos)
			continue;
		const std::string id = toLower(piece.substr(0, colonPos));
		const std::string text = trimmed(piece.substr(colonPos + 1), BLANKS);
		// Tested before the ID length, so "ABC:" is merely skipped while "ABC: x" makes the whole
		// text count as not encoded.
		if (text.empty())
			continue;
		if (id.size() != 2) {
			strings.clear();
			strings[ALL_KEY] = encodedText;
			return;
		}
		strings[id] = text;
	}
}


std::string MultiLanguageString::encodedString() const {
	std::string result;
	// The map sorts by ID, so "EN: Wall | DE: Wand" comes back as "DE: Wand |EN: Wall"; decoding
	// trims the blanks.
	for (const auto & entry : m_strings) {
		if (entry.first == ALL_KEY)
			continue;
		if (!result.empty())
			result += " |";
		result += toUpper(entry.first) + ": " + entry.second;
	}
	return result;
}


void MultiLanguageString::clear() {
	m_strings.clear();
	m_strings[ALL_KEY] = std::string();
}


void MultiLanguageString::setString(const std::string & text, const std::string & languageId) {
	const std::string id = toLower(languageId);
	if (id == ALL_KEY)
		throw Exception("Cannot use 'all' as language ID for MultiLanguageString.", "[MultiLanguageString::setString]");
	// A blank text removes the language, so a later lookup can use the fallback.
	if (trimmed(text, BLANKS).empty())
		m_strings.erase(id);
	else
		m_strings[id] = text;
	const std::string encoded = encodedString();
	// with no language left, "all" keeps what it had
	if (!encoded.empty())
		m_strings[ALL_KEY] = encoded;
}


std::string MultiLanguageString::string(const std::string & languageId, bool useFallback) const {
	const std::string id = toLower(languageId);
	if (id == ALL_KEY)
		throw Exception("Cannot use 'all' as language ID for MultiLanguageString.", "[MultiLanguageString::string]");
	// An ID stored with text wins; otherwise the fallback returns the full encoded text, not
	// another language's part.
	std::map<std::string, std::string>::const_iterator it = m_strings.find(id);
	if (it != m_strings.end())
		return it->second;
	if (useFallback) {
		it = m_strings.find(ALL_KEY);
		if (it != m_strings.end())
			return it->second;
	}
	return std::string();
}


MessageFormatter & MessageFormatter::arg(const MultiLanguageString & str, int width) {
	// the English text, without falling back to the whole encoded text
	return arg(str.string("en", false), width);
}

} // namespace ZEK
