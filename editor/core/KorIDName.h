#ifndef KorIDNameH
#define KorIDNameH

#include <functional>
#include <string>
#include <vector>

#include <QString>

class QLineEdit;
class QWidget;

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

/*! How a dialog points at its name field when it refuses the name typed there. */
enum class Highlight {
	None,		///< the field's focus and selection stay as they are
	Focus,		///< the field takes the focus; a name that is taken is selected too
	SelectAll	///< the field's text is selected and the field takes the focus
};

/*! The checks of the name typed into 'field' before 'dialog' keeps it: a name that is empty without
	the white space around it is refused, then one for which 'isTaken' (asked only for a name that
	is not empty, and given it as the project holds it) is true. A refused name is said in a critical
	box over 'dialog' and pointed at in 'field' as 'highlight' says. 'takenText' is the box's text for
	a taken name, '%1' standing for the name; empty, the common text is said.
	Returns true if the name may be kept.
*/
bool accept(QWidget * dialog, QLineEdit * field, const std::function<bool(const QString & name)> & isTaken,
	Highlight highlight = Highlight::None, const QString & takenText = QString());

} // namespace KorIDName

#endif // KorIDNameH
