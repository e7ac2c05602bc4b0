#ifndef CMD_KeywordListH
#define CMD_KeywordListH

#include <string>

namespace CMD {

/*! Lookups in the discretiser's keyword table. The enumeration is named by its type-name text
	("Keywords::flags_t" or "Keywords::options_t", compared exactly); an unknown name or index
	throws a ZEK::Exception.
*/
namespace KeywordList {

/*! The long option name. */
std::string Keyword(const std::string & enumType, int index);

/*! The help text. */
std::string Description(const std::string & enumType, int index);

/*! The one-letter form of the option (the column that other keyword lists use for units). */
std::string Unit(const std::string & enumType, int index);

} // namespace KeywordList
} // namespace CMD

#endif // CMD_KeywordListH
