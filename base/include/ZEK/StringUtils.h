#ifndef ZEK_StringUtilsH
#define ZEK_StringUtilsH

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

/*! \file StringUtils.h
	Tokenizers, section splitters and small text functions used by all text readers.
	All functions work on the bytes of UTF-8 texts: every byte counts as one character.
*/

namespace ZEK {

/*! Flags of explodeWithFlags(), combinable. */
enum ExplodeFlags {
	/*! Trim blank, tab, CR and LF from each token (and the double quote with EF_UseQuotes). */
	EF_TrimTokens		= 1,
	/*! Keep empty tokens. */
	EF_KeepEmptyTokens	= 2,
	/*! Separators between double quotes do not split. */
	EF_UseQuotes		= 4
};

/*! Modes of replaceSubstring(). */
enum ReplaceMode {
	RM_None		= 0,	///< No replacement, an unchanged copy.
	RM_All		= 1,	///< Replace all occurrences, left to right.
	RM_First	= 2,	///< Replace the first occurrence only.
	RM_Last		= 3		///< Replace the last occurrence only.
};

/*! The blank characters most readers trim: blank, tab and carriage return. */
inline constexpr const char * BLANKS = " \t\r";

/*! Splits a text at a separator character.
	Empty tokens are skipped (a token is empty before trimming, so with trimming a token of blanks
	becomes an empty entry). When no token is found, one empty token is stored.
	\param str The text to split.
	\param tokens Receives the tokens (emptied first).
	\param delim The separator.
	\param trimTokens If true, each token is trimmed of blank, tab and CR.
	\return The number of tokens.
*/
std::size_t explode(const std::string & str, std::vector<std::string> & tokens, char delim, bool trimTokens);

/*! Same as explode(), but stores the tokens in a list. */
std::size_t explodeToList(const std::string & str, std::list<std::string> & tokens, char delim, bool trimTokens);

/*! Splits a text at a separator into at most maxToken tokens.
	Empty tokens are skipped; no trimming. Splitting stops as soon as the maximum number of tokens
	is reached, the rest of the text is dropped. A maximum of 0 yields the first token only,
	-1 means no limit. An empty text gives an empty vector.
*/
std::vector<std::string> explodeLimited(const std::string & str, char delim, int maxToken = -1);

/*! Splits a text at any of the separator characters, controlled by flags (see ExplodeFlags).
	With EF_UseQuotes, a double quote not preceded by a backslash toggles the quoted state;
	the quotes stay in the tokens.
	\return The number of tokens.
*/
std::size_t explodeWithFlags(const std::string & str, std::vector<std::string> & tokens,
							 const std::string & delims, int flags);

/*! Splits one comma-separated line into fields.
	Commas inside double quotes do not split and the quotes stay in the field. Every field ended by
	a comma is stored, also an empty one; the last field only when it is not empty.
*/
void explodeCSVLine(const std::string & line, std::vector<std::string> & tokens);

/*! Splits a text into the blocks that follow the lines naming the title.
	Comments (from ';') are cut, lines trimmed, empty lines skipped. Each section holds the lines
	between one title line and the next, each followed by a line feed.
	\throw Exception "Expected keyword/section title!" for a line before the first title line.
*/
void explode_section(const std::string & str, const std::string & title, std::vector<std::string> & sections);

/*! Sorts the lines of a keyword-block file into the sections named by the titles.
	Blank lines and lines whose first non-blank character is one of the comment characters are
	skipped. A title line (bare or in square brackets, optionally followed by '=') makes its section
	current; other lines are appended unchanged to the current section. A title that occurs again
	continues its section.
	\param lines The lines of the file.
	\param sectionTitles The titles.
	\param sectionContents Receives one vector of lines per title, in title order.
	\param commentChars Characters that start a comment line.
	\throw Exception when a content line comes before the first title line.
*/
void explode_sections(const std::vector<std::string> & lines,
					  const std::vector<std::string> & sectionTitles,
					  std::vector<std::vector<std::string> > & sectionContents,
					  const std::string & commentChars);

// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

/*! Stream form of explode_sections(): reads all lines of the stream and sorts them by the same
	rules into one text per title; every stored line is followed by a line feed. Sections that
	never appear stay empty.
	\throw Exception when a content line comes before the first title line.
	Comes with the editor-side library (KORVINAEDIT).
*/
void explode_sections(std::istream & in,
					  const std::vector<std::string> & sectionTitles,
					  std::vector<std::string> & sectionContents,
					  const std::string & commentChars);

/*! Turns a section title line into the bare title (in place): removes one leading '[',
	one trailing ']' and then a trailing '='.
*/
void extractSectionTitle(std::string & line);

/*! Splits a line "keyword = value" at the first '='.
	\return True with keyword and value trimmed of blank, tab and CR when the line holds a '=';
		otherwise false, an empty keyword and the whole line (untrimmed) as value.
*/
bool splitKeyValue(const std::string & line, std::string & keyword, std::string & value);

/*! Removes all leading and trailing characters that are in trimChars (in place). */
void trim(std::string & str, const std::string & trimChars = BLANKS);

/*! Returns a copy of the text with leading and trailing trimChars removed. */
std::string trimmed(const std::string & str, const std::string & trimChars = BLANKS);

/*! Returns a copy with the ASCII letters in lower case; other bytes stay. */
std::string toLower(const std::string & str);

/*! Returns a copy with the ASCII letters in upper case; other bytes stay. */
std::string toUpper(const std::string & str);

/*! True when both texts have the same length and are equal ignoring the case of ASCII letters. */
bool equalNoCase(const std::string & a, const std::string & b);

/*! Position of the first occurrence of the search text, ignoring the case of ASCII letters.
	\return The position, or -1 when not found and when the text is empty
		(0 for an empty search text in a non-empty text).
*/
std::int64_t findNoCase(const std::string & str, const std::string & searchStr);

/*! Returns a copy of the text with the search text replaced according to the mode (see ReplaceMode).
	In mode RM_All the search continues after the inserted replacement, so a replacement that
	contains the search text is not replaced again. An empty search text changes nothing.
*/
std::string replaceSubstring(const std::string & str, const std::string & searchStr,
							 const std::string & replacement, int mode);

} // namespace ZEK

#endif // ZEK_StringUtilsH
