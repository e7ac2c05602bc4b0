#ifndef ZEK_MultiLanguageStringH
#define ZEK_MultiLanguageStringH

#include <iosfwd>
#include <map>
#include <string>

namespace ZEK {

/*! A text held in several languages, keyed by lower-case two-letter language ids.

	The encoded form is "de: Haus |en: House": entries of id, ":" and text separated by "|".
	Besides the languages the value keeps the entry "all" with the encoded form of the whole value,
	so that a plain text without language markers survives unchanged and serves as fallback.
*/
class MultiLanguageString {
public:
	/*! Empty value ("all" is the empty text). */
	MultiLanguageString() : MultiLanguageString(std::string()) {}
	/*! Value decoded from an encoded text, see setEncodedString(). */
	explicit MultiLanguageString(const std::string & encodedText);

	/*! Replaces the value by the decoded text; the text itself is kept unchanged under "all". */
	void setEncodedString(const std::string & encodedText);

	/*! Decodes an encoded text into the map (previous contents are removed).
		A text that is not in encoded form is stored whole under "all" only.
	*/
	static void decodeInto(const std::string & encodedText, std::map<std::string, std::string> & strings);

	/*! The encoded form built from the language entries, e.g. "DE: Haus |EN: House". */
	std::string encodedString() const;

	/*! Removes all languages; "all" becomes the empty text. */
	void clear();

	/*! Sets the text of one language (the id is lower-cased) and renews "all".
		A text that is empty after trimming blanks, tabs and carriage returns removes the language;
		otherwise the text is stored as given. The id "all" throws a ZEK::Exception.
	*/
	void setString(const std::string & text, const std::string & languageId);

	/*! The text of one language (the id is lower-cased). When the language is missing, the
		"all" text is returned with useFallback set, else the empty text. The id "all" throws a ZEK::Exception.
	*/
	std::string string(const std::string & languageId, bool useFallback) const;

	/*! All entries, languages and "all". */
	const std::map<std::string, std::string> & strings() const { return m_strings; }

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! True when a text is stored for the language (the id is lower-cased); "all" gives false. */
	bool hasLanguage(const std::string & languageId) const;

private:
	/*! Language id -> text, plus the reserved key "all" with the encoded form. */
	std::map<std::string, std::string>	m_strings;
};

// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

/*! Writes the encoded text of all languages (the text kept under "all").
	Comes with the editor-side library (KORVINAEDIT). */
std::ostream & operator<<(std::ostream & out, const MultiLanguageString & text);

} // namespace ZEK

#endif // ZEK_MultiLanguageStringH
