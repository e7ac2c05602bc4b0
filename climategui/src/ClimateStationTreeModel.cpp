/*
 * Maps Qt model indexes onto a tree of shared items: a valid index carries a raw item pointer, and
 * the invalid index stands for m_root. Parents own their children, while the link upwards is weak,
 * so replacing m_root can free the old tree and belongs inside a model reset. A station leaf holds
 * a position in m_stations and a group holds -1, so derived models must fill both together.
 */
#include "WTXGUI/ClimateStationTreeModel.h"

namespace WTXGUI {

ClimateStationTreeModel::ClimateStationTreeModel(QObject * parent) :
	QAbstractItemModel(parent),
	m_root(std::make_shared<ClimateTreeModelDatabaseItem>("World", true, -1, nullptr))
{
}

ClimateTreeModelDatabaseItem * ClimateStationTreeModel::item(const QModelIndex & index) const {
	if (!index.isValid())
		return m_root.get();
	return static_cast<ClimateTreeModelDatabaseItem *>(index.internalPointer());
}

QModelIndex ClimateStationTreeModel::index(int row, int column, const QModelIndex & parent) const {
	if (!hasIndex(row, column, parent))
		return QModelIndex();
	return createIndex(row, column, item(parent)->m_children[static_cast<size_t>(row)].get());
}

QModelIndex ClimateStationTreeModel::parent(const QModelIndex & index) const {
	if (!index.isValid())
		return QModelIndex();
	ItemPtr p = item(index)->m_parent.lock();
	// Top-level items hang below m_root, which has no index of its own, so their parent is
	// reported as invalid.
	if (!p || p == m_root)
		return QModelIndex();
	return createIndex(p->row(), 0, p.get());
}

int ClimateStationTreeModel::rowCount(const QModelIndex & parent) const {
	if (parent.column() > 0)
		return 0;
	return static_cast<int>(item(parent)->m_children.size());
}

int ClimateStationTreeModel::columnCount(const QModelIndex & parent) const {
	if (!parent.isValid())
		return 2;
	const ClimateTreeModelDatabaseItem * it = item(parent);
	if (it->m_children.empty() || it->m_children.front()->m_isGroup)
		return 1;
	return 2;
}

// The result points into m_stations and is good only until that vector grows or is replaced.
const StationInformation * ClimateStationTreeModel::stationInformation(const QModelIndex & index) const {
	if (!index.isValid())
		return nullptr;
	const ClimateTreeModelDatabaseItem * it = item(index);
	if (it == nullptr || it->m_isGroup || it->m_stationIndex < 0)
		return nullptr;
	return &m_stations[static_cast<size_t>(it->m_stationIndex)];
}

// Bit positions are fixed: a station with only temperature and driving rain sets bits 0 and 4.
QBitArray ClimateStationTreeModel::quantityBits(const StationInformation & s) {
	QBitArray bits(5);
	bits.setBit(0, s.m_containsTemperature);
	bits.setBit(1, s.m_containsRelHum);
	bits.setBit(2, s.m_containsShortwaveRadiation);
	bits.setBit(3, s.m_containsLongwaveRadiation);
	bits.setBit(4, s.m_containsDrivingRain);
	return bits;
}

} // namespace WTXGUI
