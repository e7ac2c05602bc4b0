#ifndef WTXGUI_ClimateTreeModelDatabaseH
#define WTXGUI_ClimateTreeModelDatabaseH

#include <memory>
#include <vector>

#include <QStringList>

#include "WTXGUI/ClimateGuiSettings.h"
#include "WTXGUI/ClimateStationTreeModel.h"
#include "WTXGUI/ClimateTreeModelDatabaseItem.h"
#include "WTXGUI/StationInformation.h"

namespace WTXGUI {

/*! The directory names between a base directory and a directory (out list, emptied first).
	False when the directory does not lie below the base. */
bool relativeDirectoryNames(const QString & baseDir, const QString & dir, QStringList & names);

/*! Stations of the standard and the user climate database as a tree of groups and stations.

	Column 0 of a station carries the quantity markers (decoration role, five bits), column 1 its
	name; the user role holds the absolute file path. Stations lacking a required quantity group
	are disabled.
*/
class ClimateTreeModelDatabase : public ClimateStationTreeModel {
	Q_OBJECT
public:
	explicit ClimateTreeModelDatabase(QObject * parent = nullptr);

	QVariant data(const QModelIndex & index, int role = Qt::DisplayRole) const override;
	QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
	Qt::ItemFlags flags(const QModelIndex & index) const override;

	/*! Rebuilds the model from both database directories of the settings. */
	void readDatabases(ClimateGuiSettings settings);
	/*! Appends one station, filed under its categories. */
	void addStation(const StationInformation & station);
	/*! The first item whose file path equals the path. */
	QModelIndex indexOfFile(const QString & path) const;
	/*! The first station whose name equals the text. */
	QModelIndex indexOfName(const QString & name) const;
	/*! Stations without the required quantity groups are disabled. */
	void setFilterFlags(bool shortwaveRadiation, bool longwaveRadiation, bool drivingRain);

private:

	void scanDatabase(const QString & dir, int type, const QString & langId);
	void insertStation(const ItemPtr & item, const StationInformation & station, int depth, int stationIndex);
	bool filteredOut(const StationInformation & station) const;
	QModelIndex findName(const QModelIndex & parent, const QString & name) const;

	bool							m_filterShortwaveRadiation = true;
	bool							m_filterLongwaveRadiation = false;
	bool							m_filterDrivingRain = false;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateTreeModelDatabaseH
