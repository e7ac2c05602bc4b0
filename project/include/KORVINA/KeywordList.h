#ifndef KORVINA_KeywordListH
#define KORVINA_KeywordListH

#include <string>

namespace KORVINA {

/*! The keyword vocabulary of all enumerations of the project data model.

	An enumeration type is addressed by its owner class and enumeration name, e.g.
	"Interval::para_t". For every value of a type the list knows its keyword (the word used in
	project files), a one-line description and a default unit (empty text when there is none).
	One entry of "FieldCond::condition_t" also accepts an older keyword on reading.

	All texts are constant UTF-8 texts with static lifetime. Every failure throws a
	ZEK::Exception with one (message, location) entry.
*/
namespace KeywordList {

/*! The current keyword of value t of the enumeration type. */
const char * Keyword(const char * enumtype, int t);

/*! The description of value t. Types without descriptions of their own return the keyword;
	then *no_description (when given) becomes true, otherwise false.
*/
const char * Description(const char * enumtype, int t, bool * no_description = nullptr);

/*! The default unit of value t; the empty text where there is none. */
const char * Unit(const char * enumtype, int t);

/*! The value whose keyword or older keyword equals kw (exact, case-sensitive).
	*deprecated (when given) becomes true when an older keyword matched, false for the
	current one; it is left untouched when nothing matches (then this throws).
*/
int Enumeration(const char * enumtype, const std::string & kw, bool * deprecated = nullptr);

/*! True when kw is a keyword or an older keyword of the type; throws for an unknown type. */
bool IsValidKeyword(const char * enumtype, const std::string & kw);

/*! The highest valid value of the type (number of values minus one). */
int MaxIndex(const char * enumtype);

} // namespace KeywordList

} // namespace KORVINA

#endif // KORVINA_KeywordListH
