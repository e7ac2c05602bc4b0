#include "TableItemDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingLineEdit.h>

#include "KorMaterialChartTableWidget.h"

namespace {

/*! Property of the editor holding the text it was opened with. */
const char * const SHOWN_TEXT = "shownText";

/*! True when the editor shows a text other than the one it was opened with. */
bool isTyped(const Panelo::ValidatingLineEdit * edit) {
	return edit->text() != edit->property(SHOWN_TEXT).toString();
}

/*! Shows the reason below the widget's rectangle at the point of the item view. */
void showReason(QWidget * widget, const QPoint & where, const QString & reason) {
	QApplication::beep();
	QToolTip::showText(widget->mapToGlobal(where), reason, widget);
}

} // namespace

TableItemDelegate::TableItemDelegate(KorMaterialChartTableWidget * owner, int tableIndex, QObject * parent) :
	QItemDelegate(parent),
	m_owner(owner),
	m_tableIndex(tableIndex)
{
}


QString TableItemDelegate::refusal(const QString & text) {
	const QString number = text.trimmed();
	double value = 0;
	bool ok = false;
	value = Panelo::localeToDouble(Panelo::numberLocale(), number, ok);
	const double limit = KorMaterialChartTableWidget::MAX_ABS_VALUE;
	if (ok && value > -limit && value < limit)
		return QString();
	if (ok)
		return tr("Not taken: \"%1\" is out of range (the values of a table lie between %2 and %3).")
			.arg(number).arg(-limit).arg(limit);
	// a number written with a decimal comma gets its own note on the decimal point
	const QString noNumber = tr("Not taken: \"%1\" is no number.").arg(number);
	const QString noted = Panelo::noNumberText(noNumber, number);
	if (noted != noNumber)
		return noted;
	return noNumber + " " + tr("Numbers are typed with a decimal point (for example 0.5 or -1.2e-3).");
}


QWidget * TableItemDelegate::createEditor(QWidget * parent, const QStyleOptionViewItem &, const QModelIndex &) const {
	Panelo::ValidatingLineEdit * edit = new Panelo::ValidatingLineEdit(parent);
	edit->setup(-KorMaterialChartTableWidget::MAX_ABS_VALUE, KorMaterialChartTableWidget::MAX_ABS_VALUE,
		tr("Numbers are typed with a decimal point (for example 0.5 or -1.2e-3)."), false, false);
	return edit;
}


void TableItemDelegate::setEditorData(QWidget * editor, const QModelIndex & index) const {
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
	QItemDelegate::setEditorData(editor, index);
	if (edit != nullptr) {
		const QString shown = index.data(Qt::DisplayRole).toString().trimmed();
		edit->setText(shown);
		// remembered, so that leaving the cell without typing stores nothing
		edit->setProperty(SHOWN_TEXT, shown);
	}
}


void TableItemDelegate::setModelData(QWidget * editor, QAbstractItemModel * model, const QModelIndex & index) const {
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
	if (edit == nullptr || !index.isValid() || !isTyped(edit))
		return;
	// a refused text is never written to the cell: the cell and the material keep their number
	double value = 0;
	if (!refusal(edit->text()).isEmpty() || !edit->isValid() || !edit->parseValue(value))
		return;
	m_owner->setCellValue(m_tableIndex, index.row(), index.column(), value);
	QItemDelegate::setModelData(editor, model, index);
	// taken once: an action that took the text before Enter leaves nothing more to store
	edit->setProperty(SHOWN_TEXT, edit->text());
}


bool TableItemDelegate::eventFilter(QObject * watched, QEvent * event) {
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(watched);
	if (edit != nullptr && isTyped(edit)) {
		const QString reason = refusal(edit->text());
		if (!reason.isEmpty() && event->type() == QEvent::KeyPress) {
			// Enter and Tab keep the editor with its text and show why it is not taken
			const int key = static_cast<QKeyEvent *>(event)->key();
			if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
				showReason(edit, QPoint(0, edit->height()), reason);
				return true;
			}
		}
		if (!reason.isEmpty() && event->type() == QEvent::FocusOut) {
			// the cell keeps its number; the reason is shown below it once the focus has moved
			// (the focus change hides a tip shown now)
			QWidget * viewport = edit->parentWidget();
			QPointer<QWidget> guarded(viewport);
			const QPoint where = edit->geometry().bottomLeft();
			QTimer::singleShot(0, viewport, [guarded, where, reason]() {
				if (!guarded.isNull() && guarded->isVisible())
					showReason(guarded, where, reason);
			});
		}
	}
	return QItemDelegate::eventFilter(watched, event);
}


void TableItemDelegate::updateEditorGeometry(QWidget * editor, const QStyleOptionViewItem & option,
	const QModelIndex &) const
{
	editor->setGeometry(option.rect);
}
