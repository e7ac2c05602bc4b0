#include "TableItemDelegate.h"

#include <Panelo/ValidatingLineEdit.h>

#include "KorMaterialChartTableWidget.h"

namespace {

/*! Property of the editor holding the text it was opened with. */
const char * const SHOWN_TEXT = "shownText";

} // namespace

TableItemDelegate::TableItemDelegate(KorMaterialChartTableWidget * owner, int tableIndex, QObject * parent) :
	QItemDelegate(parent),
	m_owner(owner),
	m_tableIndex(tableIndex)
{
}


QWidget * TableItemDelegate::createEditor(QWidget * parent, const QStyleOptionViewItem &, const QModelIndex &) const {
	Panelo::ValidatingLineEdit * edit = new Panelo::ValidatingLineEdit(parent);
	edit->setup(-KorMaterialChartTableWidget::MAX_ABS_VALUE, KorMaterialChartTableWidget::MAX_ABS_VALUE, tr("Use only valid signs and decimal separator of the operating system."), false, false);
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
	if (edit != nullptr && edit->text() == edit->property(SHOWN_TEXT).toString())
		return;
	if (index.isValid() && edit != nullptr && edit->isValid()) {
		double value = 0;
		if (edit->parseValue(value))
			m_owner->setCellValue(m_tableIndex, index.row(), index.column(), value);
	}
	QItemDelegate::setModelData(editor, model, index);
}


void TableItemDelegate::updateEditorGeometry(QWidget * editor, const QStyleOptionViewItem & option,
	const QModelIndex &) const
{
	editor->setGeometry(option.rect);
}
