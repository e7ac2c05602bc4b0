#include "KorQuantityTableModel.h"

#include <QColor>

#include <ZEK/QuantityManager.h>

#include "KeywordListQt.h"
#include "KorSettings.h"

KorQuantityTableModel::KorQuantityTableModel(QObject * parent) :
	QAbstractTableModel(parent),
	m_quantities(KorSettings::instance() != nullptr ? &KorSettings::instance()->m_quantityManager : nullptr)
{
}


int KorQuantityTableModel::rowCount(const QModelIndex & parent) const {
	if (parent.isValid() || m_quantities == nullptr)
		return 0;
	return static_cast<int>(m_quantities->quantities().size());
}


int KorQuantityTableModel::columnCount(const QModelIndex & parent) const {
	return parent.isValid() ? 0 : NUM_Columns;
}


QVariant KorQuantityTableModel::data(const QModelIndex & index, int role) const {
	if (!index.isValid() || index.row() >= rowCount())
		return QVariant();
	const std::vector<ZEK::Quantity> & quantities = m_quantities->quantities();
	const ZEK::Quantity & q = quantities[static_cast<std::size_t>(index.row())];
	if (role == Qt::BackgroundRole && index.column() == ColColor)
		return QColor(q.m_color.m_red, q.m_color.m_green, q.m_color.m_blue, q.m_color.m_alpha);
	if (role != Qt::DisplayRole)
		return QVariant();
	switch (index.column()) {
		case ColType		: return KorSettings::quantityTypeName(q.m_type);
		case ColName		: return QString::fromStdString(q.m_name);
		case ColUnit		: return QString::fromStdString(q.m_defaultUnit.name());
		case ColDescription	: return KeywordListQt::quantityDescription(quantities, index.row());
		default				: return QVariant();
	}
}


QVariant KorQuantityTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
	if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
		return QAbstractTableModel::headerData(section, orientation, role);
	switch (section) {
		case ColColor		: return QString();
		case ColType		: return tr("Type");
		case ColName		: return tr("Name");
		case ColUnit		: return tr("Unit");
		case ColDescription	: return tr("Description");
		default				: return QVariant();
	}
}
