#include "KorVOCMaterialMappingDelegate.h"

#include <QComboBox>

#include <EMIX/PollutantModule.h>

KorVOCMaterialMappingDelegate::KorVOCMaterialMappingDelegate(QObject * parent,
	const EMIX::PollutantModule * pollutantModule) :
	QItemDelegate(parent),
	m_pollutantModule(pollutantModule)
{
}


QString KorVOCMaterialMappingDelegate::vocTightLabel() {
	return tr("VOC-tight (no VOC transport and storage)");
}


QString KorVOCMaterialMappingDelegate::airLabel() {
	return tr("Air");
}


QWidget * KorVOCMaterialMappingDelegate::createEditor(QWidget * parent, const QStyleOptionViewItem &,
	const QModelIndex &) const
{
	QComboBox * combo = new QComboBox(parent);
	combo->addItem(vocTightLabel(), QString());
	combo->addItem(airLabel(), QString("Air"));
	const std::string vocId = m_vocId.toStdString();
	for (const EMIX::VocMatData & entry : m_pollutantModule->m_vocMatData) {
		if (entry.m_vocId == vocId) {
			const QString materialId = QString::fromStdString(entry.m_materialId);
			combo->addItem(materialId, materialId);
		}
	}
	return combo;
}


void KorVOCMaterialMappingDelegate::setEditorData(QWidget * editor, const QModelIndex & index) const {
	QComboBox * combo = static_cast<QComboBox *>(editor);
	const QString shown = index.data(Qt::DisplayRole).toString();
	int item = combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
	if (item < 0) {
		// a stored choice the list does not offer (database unreachable, ID unknown) is offered as
		// it is, so that opening and leaving the cell keeps it
		combo->addItem(shown, index.data(Qt::UserRole));
		item = combo->count() - 1;
	}
	combo->setCurrentIndex(item);
}


void KorVOCMaterialMappingDelegate::setModelData(QWidget * editor, QAbstractItemModel * model,
	const QModelIndex & index) const
{
	const QComboBox * combo = static_cast<const QComboBox *>(editor);
	// a cell left without a new choice stores nothing
	if (combo->currentText() == index.data(Qt::DisplayRole).toString()
		&& combo->currentData() == index.data(Qt::UserRole))
		return;
	// label and stored value in one change, so that the cell is announced once with both
	QMap<int, QVariant> data;
	data[Qt::EditRole] = combo->currentText();
	data[Qt::UserRole] = combo->currentData();
	model->setItemData(index, data);
}
