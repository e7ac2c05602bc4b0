/*
 * Splits a text into keyword-led entries by calling the shared splitter with its last argument
 * false.
 */
#include <HALITE/ReadTable.h>

#include "../ChemistryText.h"

namespace HALITE {

bool explode_entries(const std::string & text, std::vector<std::string> & entries, const std::string & keyword) {
	return detail::splitEntries(text, entries, keyword, false);
}

} // namespace HALITE
