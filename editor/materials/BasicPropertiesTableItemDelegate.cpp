/*
 * Lets the user edit the value column of a parameter table with a validating line edit and passes
 * the result to the material edit widget rather than writing it to the item model. Column 1 gets
 * this treatment; the other columns fall back to QItemDelegate. When the editor is filled, two
 * dynamic properties are stored on it: the text it was opened with and whether it may be emptied.
 * The refusal check and the event filter see no model index, so they work from these properties.
 */
#include "BasicPropertiesTableItemDelegate.h"

#include <algorithm>

#include <QFontMetrics>

#include <Panelo/ValidatingLineEdit.h>

#include "KorMaterialEditWidget.h"
#include "NumberCellRefusal.h"

namespace {

/*! Property of the editor: true when its parameter may be cleared by an empty text. */
const char * const MAY_BE_CLEARED = "mayBeCleared";
/*! Property of the editor holding the text it was opened with. */
const char * const SHOWN_TEXT = "shownText";

} // namespace

BasicPropertiesTableItemDelegate::BasicPropertiesTableItemDelegate(KorMaterialEditWidget * editWidget, QObject * parent) :
	QItemDelegate(parent),
	m_editWidget(editWidget)
{
}


QWidget * BasicPropertiesTableItemDelegate::createEditor(QWidget * parent, const QStyleOptionViewItem & option,
	const QModelIndex & index) const
{
	if (index.column() != 1)
		return QItemDelegate::createEditor(parent, option, index);
	Panelo::ValidatingLineEdit * edit = new Panelo::ValidatingLineEdit(parent);
	edit->setup(0, 1e35, tr("The value is a number greater than 0, typed with a decimal point (for example 0.5 or "
		"1.2e3)."), false, false);
	return edit;
}


void BasicPropertiesTableItemDelegate::setEditorData(QWidget * editor, const QModelIndex & index) const {
	if (index.column() == 1) {
		Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
		if (edit != nullptr) {
			const QString shown = index.data(Qt::DisplayRole).toString().trimmed();
			edit->setEmptyAllowed(index.data(MayBeClearedRole).toBool());
			edit->setProperty(MAY_BE_CLEARED, index.data(MayBeClearedRole).toBool());
			edit->setText(shown);
			edit->setProperty(SHOWN_TEXT, shown);
		}
	}
	QItemDelegate::setEditorData(editor, index);
}


QSize BasicPropertiesTableItemDelegate::sizeHint(const QStyleOptionViewItem & option, const QModelIndex & index) const {
	QSize size = QItemDelegate::sizeHint(option, index);
	if (index.column() == 1) {
		// room for twelve characters ("1.23456e-05", "0.000123456") and the editor's frame
		const int typed = QFontMetrics(option.font).horizontalAdvance(QStringLiteral("0.0000000000")) + 16;
		// The hint can only grow: a cell whose contents are wider than the typed sample keeps its
		// own width.
		size.setWidth(std::max(size.width(), typed));
	}
	return size;
}


QString BasicPropertiesTableItemDelegate::refusal(QWidget * editor) {
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
	// Editors of another class, as other columns may open, have nothing to refuse here; the empty
	// string means accepted.
	if (edit == nullptr)
		return QString();
	if (edit->text().trimmed().isEmpty() && !edit->property(MAY_BE_CLEARED).toBool())
		return tr("Not taken: this value cannot be cleared.") + " " + edit->m_toolTip;
	return edit->refusal();
}


bool BasicPropertiesTableItemDelegate::eventFilter(QObject * watched, QEvent * event) {
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(watched);
	// a text left as it was shown (a cell without its value) is no input of the user's
	if (edit != nullptr && edit->text() != edit->property(SHOWN_TEXT).toString()
		&& NumberCellRefusal::holdsEvent(edit, event, refusal(edit)))
	{
		// Consuming the event keeps the base filter from seeing it, so the key neither commits nor
		// closes the editor.
		return true;
	}
	return QItemDelegate::eventFilter(watched, event);
}


void BasicPropertiesTableItemDelegate::setModelData(QWidget * editor, QAbstractItemModel * model,
	const QModelIndex & index) const
{
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
	if (index.column() != 1 || edit == nullptr) {
		QItemDelegate::setModelData(editor, model, index);
		return;
	}
	// Group and index come from the item's roles, so the parameter is found without relying on the
	// row number.
	const int paraIndex = index.data(IndexRole).toInt();
	const int group = index.data(GroupRole).toInt();
	const bool mayBeCleared = index.data(MayBeClearedRole).toBool();
	double value = 0;
	// An invalid text falls through to the clearing test below and, failing that too, changes
	// nothing.
	if (edit->isValid() && edit->parseValue(value)) {
		m_editWidget->changeBaseParameter(group, paraIndex, value, true);
		m_editWidget->updateCheckStatus(false);
	}
	else if (edit->text().trimmed().isEmpty() && mayBeCleared) {
		// Clearing takes the same path as a new number, with CLEAR_PARAMETER in place of the
		// value.
		m_editWidget->changeBaseParameter(group, paraIndex, KorMaterialEditWidget::CLEAR_PARAMETER, true);
		m_editWidget->updateCheckStatus(false);
	}
	// any other input is refused: the cell keeps the parameter's current value
}
