/*
 * Splits a text into keyword-led entries by calling the shared splitter with its last argument
 * true.
 */
#include <EMIX/ReadTable.h>

#include "../ChemistryText.h"

namespace EMIX {

bool explode_by_keyword(const std::string & text, std::vector<std::string> & entries, const std::string & keyword) {
	return HALITE::detail::splitEntries(text, entries, keyword, true);
}

} // namespace EMIX
