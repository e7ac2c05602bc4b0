#ifndef PORA_KeywordListH
#define PORA_KeywordListH

#include <string>

namespace PORA {

/*! The keyword vocabulary of the material model.

	An enumeration is addressed by its owner class and enumeration name joined by "::",
	e.g. "Material::ParaStorage". For every value the list knows the keyword written to
	material files and, for some values, older spellings that are still accepted on reading.
	Values count from 0, except in "MaterialIdentification::Flags" and
	"MeasuredData::Experiments" (powers of two) and "MaterialIdentification::SamplingMethods"
	(from 1).

	The functions keep no state; every failure throws a ZEK::Exception.
*/
namespace KeywordList {

/*! The value of the enumeration whose keyword or older spelling equals kw (exact, case-sensitive).
	When deprecated is given it becomes true for an older spelling and false for the keyword itself.
	\throw ZEK::Exception for an unknown enumeration or keyword.
*/
unsigned int Enumeration(const char * enumtype, const std::string & kw, bool * deprecated = nullptr);

/*! The keyword written for value t of the enumeration (a text of static storage).
	\throw ZEK::Exception for an unknown enumeration or a value without keyword.
*/
const char * Keyword(const char * enumtype, int t);

/*! True when kw is the keyword or an older spelling of any value of the enumeration.
	\throw ZEK::Exception for an unknown enumeration.
*/
bool KeywordExists(const char * enumtype, const std::string & kw);

/*! The largest value of the enumeration.
	\throw ZEK::Exception for an unknown enumeration.
*/
int MaxIndex(const char * enumtype);

} // namespace KeywordList

} // namespace PORA

#endif // PORA_KeywordListH
