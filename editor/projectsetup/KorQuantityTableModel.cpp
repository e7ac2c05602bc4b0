/*
 * Serves the quantities held by KorSettings::instance() to Qt views as a flat table. rowCount()
 * and data() fetch the list through quantityList() at each call; without settings the table has no
 * rows, while its columns remain. Besides text, font and colours, data() answers two extra roles,
 * type and usage count, which QuantitySorter reads to group the rows. Nothing here signals a
 * change of the list.
 */
#include "KorQuantityTableModel.h"

#include <QColor>
#include <QFont>

#include <ZEK/QuantityManager.h>

#include "KeywordListQt.h"
#include "KorSettings.h"

namespace {

/*! The quantity list of the settings; nullptr without settings. */
const std::vector<ZEK::Quantity> * quantityList() {
	// The result points into the settings object, so callers use it within one call and do not
	// keep it.
	const KorSettings * settings = KorSettings::instance();
	return settings != nullptr ? &settings->m_quantityManager.quantities() : nullptr;
}

} // namespace


KorQuantityTableModel::KorQuantityTableModel(QObject * parent) :
	QAbstractTableModel(parent)
{
}


int KorQuantityTableModel::rowCount(const QModelIndex & parent) const {
	const std::vector<ZEK::Quantity> * quantities = quantityList();
	if (parent.isValid() || quantities == nullptr)
		return 0;
	return static_cast<int>(quantities->size());
}


int KorQuantityTableModel::columnCount(const QModelIndex & parent) const {
	return parent.isValid() ? 0 : NUM_Columns;
}


int KorQuantityTableModel::usageCount(const QString & quantityName) {
	const KorSettings * settings = KorSettings::instance();
	return settings != nullptr ? settings->m_frequentlyUsedQuantities.value(quantityName, 0) : 0;
}


QColor KorQuantityTableModel::typeColor(int quantityType) {
	switch (quantityType) {
		case ZEK::Quantity::STATE	: return QColor(0, 0, 92);
		case ZEK::Quantity::FLUX	:
		case ZEK::Quantity::BCFLUX	: return QColor(0, 92, 0);
		case ZEK::Quantity::SOURCE	: return QColor(92, 64, 64);
		default						: return QColor(Qt::black);
	}
}


QVariant KorQuantityTableModel::data(const QModelIndex & index, int role) const {
	const std::vector<ZEK::Quantity> * quantities = quantityList();
	// An index can be older than the list: one made for row 39 of 40 gets an empty value once the
	// list holds 30, instead of reading past its end.
	if (!index.isValid() || quantities == nullptr || index.row() < 0
		|| index.row() >= static_cast<int>(quantities->size()))
	{
		return QVariant();
	}
	const ZEK::Quantity & q = (*quantities)[static_cast<std::size_t>(index.row())];

	// Decided before the roles, so a swatch has no text and no bold font; fromRgba() keeps the
	// alpha of the colour.
	if (index.column() == ColColor)
		return role == Qt::BackgroundRole ? QVariant(QColor::fromRgba(q.m_color.toARGB())) : QVariant();

	const int count = usageCount(QString::fromStdString(q.m_name));
	switch (role) {
		case Qt::DisplayRole:
			switch (index.column()) {
				case ColType		: return KorSettings::quantityTypeName(q.m_type);
				case ColName		: return QString::fromStdString(q.m_name);
				case ColUnit		: return QString::fromStdString(q.m_defaultUnit.name());
				case ColDescription	: return KeywordListQt::quantityDescription(*quantities, index.row());
				default				: return QVariant();
			}
		case Qt::FontRole:
			if (count != 0) {
				QFont f;
				f.setWeight(QFont::Bold);
				return f;
			}
			return QVariant();
		case Qt::ForegroundRole:
			return typeColor(q.m_type);
		case TypeRole:
			// Answered in the type column alone; in other columns the empty value would read as 0
			// with toInt().
			return index.column() == ColType ? QVariant(static_cast<int>(q.m_type)) : QVariant();
		case UsageCountRole:
			return index.column() == ColType ? QVariant(count) : QVariant();
		default:
			return QVariant();
	}
}


QVariant KorQuantityTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
	// Row labels come from the base class, which numbers them from 1.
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
