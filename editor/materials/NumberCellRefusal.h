#ifndef NumberCellRefusalH
#define NumberCellRefusalH

class QEvent;
class QString;
class QWidget;

/*! The refusal of a number typed into an item view's cell editor, alike in every number table of
	the material editor: Enter and Tab keep the editor open with its text and show the reason
	below it; leaving the editor otherwise keeps the cell's number and shows the reason below the
	cell once the focus has moved. */
namespace NumberCellRefusal {

/*! Handles the event of the editor that shows a text with the given refusal (nothing for an
	empty reason); true when the event is held back. */
bool holdsEvent(QWidget * editor, QEvent * event, const QString & reason);

} // namespace NumberCellRefusal

#endif // NumberCellRefusalH
