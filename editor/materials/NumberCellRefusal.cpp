#include "NumberCellRefusal.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace NumberCellRefusal {

namespace {

/*! Shows the reason below the widget's rectangle at the point of the item view. */
void showReason(QWidget * widget, const QPoint & where, const QString & reason) {
	QApplication::beep();
	QToolTip::showText(widget->mapToGlobal(where), reason, widget);
}

} // namespace

bool holdsEvent(QWidget * editor, QEvent * event, const QString & reason) {
	if (editor == nullptr || reason.isEmpty())
		return false;
	if (event->type() == QEvent::KeyPress) {
		// Enter and Tab keep the editor with its text and show why it is not taken
		const int key = static_cast<QKeyEvent *>(event)->key();
		if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
			showReason(editor, QPoint(0, editor->height()), reason);
			return true;
		}
	}
	if (event->type() == QEvent::FocusOut) {
		// the cell keeps its number; the reason is shown below it once the focus has moved
		// (the focus change hides a tip shown now)
		QWidget * viewport = editor->parentWidget();
		if (viewport == nullptr)
			return false;
		QPointer<QWidget> guarded(viewport);
		const QPoint where = editor->geometry().bottomLeft();
		QTimer::singleShot(0, viewport, [guarded, where, reason]() {
			if (!guarded.isNull() && guarded->isVisible())
				showReason(guarded, where, reason);
		});
	}
	return false;
}

} // namespace NumberCellRefusal
