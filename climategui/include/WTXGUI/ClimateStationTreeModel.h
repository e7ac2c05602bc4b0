#ifndef WTXGUI_ClimateStationTreeModelH
#define WTXGUI_ClimateStationTreeModelH

#include <memory>
#include <vector>

#include <QAbstractItemModel>
#include <QBitArray>

#include "WTXGUI/ClimateTreeModelDatabaseItem.h"
#include "WTXGUI/StationInformation.h"

namespace WTXGUI {

/*! The tree walk shared by the station trees of the climate databases and of the remote
	catalogue: a root item owning groups and stations, the station records by index, two columns
	below the root and below groups of stations, one below groups of groups.
*/
class ClimateStationTreeModel : public QAbstractItemModel {
	Q_OBJECT
public:
	QModelIndex index(int row, int column, const QModelIndex & parent = QModelIndex()) const override;
	QModelIndex parent(const QModelIndex & index) const override;
	int rowCount(const QModelIndex & parent = QModelIndex()) const override;
	int columnCount(const QModelIndex & parent = QModelIndex()) const override;

	/*! The record of a station item; null for groups and invalid indexes. */
	const StationInformation * stationInformation(const QModelIndex & index) const;

protected:
	typedef std::shared_ptr<ClimateTreeModelDatabaseItem> ItemPtr;

	explicit ClimateStationTreeModel(QObject * parent);

	/*! The item of an index; the root for an invalid index. */
	ClimateTreeModelDatabaseItem * item(const QModelIndex & index) const;
	/*! The quantity markers of a station (decoration role): temperature, relative humidity,
		short-wave and long-wave radiation, driving rain. */
	static QBitArray quantityBits(const StationInformation & station);

	std::vector<StationInformation>	m_stations;
	ItemPtr							m_root;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateStationTreeModelH
