#include "TableItemDelegate.h"

#include <QEvent>

#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingLineEdit.h>

#include "KorMaterialChartTableWidget.h"
#include "NumberCellRefusal.h"

namespace {

/*! Property of the editor holding the text it was opened with. */
const char * const SHOWN_TEXT = "shownText";

/*! True when the editor shows a text other than the one it was opened with. */
bool isTyped(const Panelo::ValidatingLineEdit * edit) {
	return edit->text() != edit->property(SHOWN_TEXT).toString();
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
	if (edit != nullptr && isTyped(edit) && NumberCellRefusal::holdsEvent(edit, event, refusal(edit->text())))
		return true;
	return QItemDelegate::eventFilter(watched, event);
}


void TableItemDelegate::updateEditorGeometry(QWidget * editor, const QStyleOptionViewItem & option,
	const QModelIndex &) const
{
	editor->setGeometry(option.rect);
}
