// Language test and stream output of multi-language strings.

#include <ZEK/MultiLanguageString.h>

#include <ostream>

#include <ZEK/StringUtils.h>

namespace ZEK {

bool MultiLanguageString::hasLanguage(const std::string & languageId) const {
	const std::string id = toLower(languageId);
	// "all" is the key of the common text, not a language, so it gives false even when present.
	if (id == "all")
		return false;
	return m_strings.find(id) != m_strings.end();
}


std::ostream & operator<<(std::ostream & out, const MultiLanguageString & text) {
	const auto it = text.strings().find("all");
	// Without an "all" entry nothing is written, even if other languages have text.
	if (it != text.strings().end())
		out << it->second;
	return out;
}

} // namespace ZEK
