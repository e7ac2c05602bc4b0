#ifndef HALITE_ReadTableH
#define HALITE_ReadTableH

#include <string>
#include <vector>

namespace HALITE {

/*! Cuts a table text into entries. A line that contains the keyword anywhere starts a new entry;
	every line is kept with its LF. False (and no entries) when a line comes before the first
	keyword line; an empty text gives true and no entries.
*/
bool explode_entries(const std::string & text, std::vector<std::string> & entries, const std::string & keyword);

/*! Reads the entries of an entry table into fresh records of type T (with T::read(entry, errmsg)).
	On a missing first ENTITY line the list is left as it was; on a rejected entry the records read
	before stay in the list. Messages are appended to errmsg.
*/
template <typename T>
bool read_table(const std::string & text, std::vector<T> & list, const std::string & tableName, std::string & errmsg) {
	std::vector<std::string> entries;
	if (!explode_entries(text, entries, "ENTITY")) {
		errmsg += "[HALITE::read_table]  Error in salt data base table: '" + tableName + "', missing keyword '" + "ENTITY" + "'.\n";
		return false;
	}
	list.clear();
	for (const std::string & entry : entries) {
		T record;
		if (!record.read(entry, errmsg)) {
			errmsg += "[HALITE::read_table]  Error reading entry from in data base table: '" + tableName + "'. Entry was:\n" + entry + "\n";
			return false;
		}
		list.push_back(record);
	}
	return true;
}

} // namespace HALITE

#endif // HALITE_ReadTableH
