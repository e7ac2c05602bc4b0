#ifndef KorIDNameH
#define KorIDNameH

#include <string>
#include <vector>

#include <QString>

/*! The ID names by which the project's records are told apart. A typed name is taken without the
	white space around it, and names that differ only by white space around them count as one: the
	readers keep most names as written (output grid names they read trimmed), so two such names would
	be two records the user cannot tell apart, or one grid given twice.
*/
namespace KorIDName {

/*! The name as the project holds it: the typed text without the white space around it. */
inline QString fromTyped(const QString & typed) {
	return typed.trimmed();
}

/*! True if a record of 'records' other than the one at 'ownIndex' (-1 for a new record) carries the
	name 'name' in 'member', both compared without the white space around them.
*/
template <typename T>
bool isTaken(const QString & name, const std::vector<T> & records, int ownIndex,
	std::string T::* member = &T::m_name)
{
	const QString wanted = fromTyped(name);
	for (std::size_t i = 0; i < records.size(); ++i) {
		if (static_cast<int>(i) != ownIndex && fromTyped(QString::fromStdString(records[i].*member)) == wanted)
			return true;
	}
	return false;
}

} // namespace KorIDName

#endif // KorIDNameH
