#ifndef EMIX_ReadTableH
#define EMIX_ReadTableH

#include <string>
#include <vector>

namespace EMIX {

/*! Splits a text into entries that begin at lines containing the keyword. Lines starting with
	'#' are skipped. False when another line comes before the first keyword line.
*/
bool explode_by_keyword(const std::string & text, std::vector<std::string> & entries, const std::string & keyword);

/*! Reads the entries of one table into records of type T (T::read(entry, errmsg) on a record in
	the empty state). A missing first ENTITY line replaces errmsg and leaves the list unchanged;
	a rejected entry appends to errmsg and keeps the records read before it.
*/
template <typename T>
bool read_table(const std::string & tableText, std::vector<T> & entries, const std::string & tableName, std::string & errmsg) {
	std::vector<std::string> parts;
	if (!explode_by_keyword(tableText, parts, "ENTITY")) {
		errmsg = "[EMIX::read_table]  Error in data base table: '" + tableName + "', missing keyword '" + "ENTITY" + "'.\n";
		return false;
	}
	entries.clear();
	for (const std::string & part : parts) {
		T record;
		if (!record.read(part, errmsg)) {
			errmsg += "\n[EMIX::read_table]  Error reading entry from in data base table: '" + tableName + "'. Entry was:\n" + part + "\n";
			return false;
		}
		entries.push_back(record);
	}
	return true;
}

} // namespace EMIX

#endif // EMIX_ReadTableH
