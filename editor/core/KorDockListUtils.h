#ifndef KorDockListUtilsH
#define KorDockListUtilsH

#include <set>
#include <string>

#include <KORVINA/Assignment.h>
#include <ZEK/rectangle.h>

class QAction;
class QFont;
class QString;
class QObject;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;

/*! What the dock lists of project definitions (interfaces, conditions, outputs, schedules, grids)
	do alike: keeping the current row across a rebuild, the use marks of the names, the assignment
	table below the list and the assignment of a definition to the view's cell selection.
*/
namespace KorDockListUtils {

/*! Makes the remembered row current again after the table was refilled (the last row where fewer
	remain), in the given column. Returns false, and leaves no row current, when there was none
	or the table is empty now. */
bool restoreCurrentRow(QTableWidget * table, int row, int column);

/*! Makes the last row current, in the given column (after a definition was appended). */
void selectLastRow(QTableWidget * table, int column);

/*! Shows a name that nothing refers to in grey italics (font is the list's own). */
void markUnused(QTableWidgetItem * item, const QFont & font);

/*! Shows the names in the column that used holds upright in black, the others in grey italics. */
void updateUseMarks(QTableWidget * table, int column, const std::set<std::string> & used, const QFont & font);

/*! Gives the assignment table below a list 0.4 of the height, or collapses it; checks the
	toggle action to match without it triggering. */
void setAssignmentWindowVisible(QSplitter * splitter, QAction * toggle, int height, bool visible);

/*! Highlights in the construction view the assignments of the type that refer to the name
	(none while no project is open). */
void highlightAssignments(int assignmentType, const std::string & name);

/*! The location of the side whose assign action sent, otherwise the fallback. */
KORVINA::Assignment::location_t sideLocation(const QObject * sender, const QAction * left, const QAction * right,
	const QAction * bottom, const QAction * top, KORVINA::Assignment::location_t fallback);

/*! Sets the range of the assignment to the selection (edges in either order): all of it for
	elements, only its cells along the side of a side location. */
void setSelectionRange(KORVINA::Assignment & a, const ZEK::rectangle<unsigned int> & selection);

/*! True when the assignment puts an interface onto the rotation axis of a rotation symmetric
	geometry (the left side of the first column), which the solver refuses. */
bool isInterfaceOnRotationAxis(const KORVINA::Assignment & a, const KORVINA::Disc & disc);

/*! The solver's reason for refusing such an assignment, translated. */
QString rotationAxisInterfaceReason();

} // namespace KorDockListUtils

#endif // KorDockListUtilsH
