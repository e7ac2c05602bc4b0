#include "BasicPropertiesTableItemDelegate.h"

#include <Panelo/ValidatingLineEdit.h>

#include "KorMaterialEditWidget.h"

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
	edit->setup(0, 1e35, QString(), false, false);
	return edit;
}


void BasicPropertiesTableItemDelegate::setEditorData(QWidget * editor, const QModelIndex & index) const {
	if (index.column() == 1) {
		Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
		if (edit != nullptr)
			edit->setText(index.data(Qt::DisplayRole).toString().trimmed());
	}
	QItemDelegate::setEditorData(editor, index);
}


void BasicPropertiesTableItemDelegate::setModelData(QWidget * editor, QAbstractItemModel * model,
	const QModelIndex & index) const
{
	Panelo::ValidatingLineEdit * edit = qobject_cast<Panelo::ValidatingLineEdit *>(editor);
	if (index.column() != 1 || edit == nullptr) {
		QItemDelegate::setModelData(editor, model, index);
		return;
	}
	const int paraIndex = index.data(IndexRole).toInt();
	const int group = index.data(GroupRole).toInt();
	const bool mayBeCleared = index.data(MayBeClearedRole).toBool();
	double value = 0;
	if (edit->isValid() && edit->parseValue(value)) {
		m_editWidget->changeBaseParameter(group, paraIndex, value, true);
		m_editWidget->updateCheckStatus(false);
	}
	else if (edit->text().trimmed().isEmpty() && mayBeCleared) {
		m_editWidget->changeBaseParameter(group, paraIndex, KorMaterialEditWidget::CLEAR_PARAMETER, true);
		m_editWidget->updateCheckStatus(false);
	}
	// any other input is refused: the cell keeps the parameter's current value
}
