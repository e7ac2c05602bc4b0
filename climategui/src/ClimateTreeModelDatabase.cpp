/*
 * Fills the station tree from climate files on disk, with the directories below each database as
 * nested groups. readDatabases scans the two configured directories into m_stations and then sorts
 * each station into the tree, while addStation appends a single one later. Views read names,
 * quantity bits, colours and paths through data(). The filter flags leave the tree as it is and
 * only change how filteredOut judges a station, which decides its colour and whether it can be
 * selected.
 */
#include "WTXGUI/ClimateTreeModelDatabase.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPalette>

#include <ZEK/Exception.h>

namespace WTXGUI {

// Compares whole path components, so "/db2" does not count as lying inside "/db". With base "/db",
// the directory "/db/Europe/Germany" gives the names Europe and Germany, and "/db" itself gives an
// empty list and true. On false the list is empty as well.
bool relativeDirectoryNames(const QString & baseDir, const QString & dir, QStringList & names) {
	names.clear();
	const QStringList base = QDir::toNativeSeparators(QDir(baseDir).absolutePath()).split(QDir::separator(), Qt::SkipEmptyParts);
	const QStringList parts = QDir::toNativeSeparators(QDir(dir).absolutePath()).split(QDir::separator(), Qt::SkipEmptyParts);
	if (parts.size() < base.size())
		return false;
	for (int i = 0; i < base.size(); ++i)
		if (base[i] != parts[i])
			return false;
	for (int i = base.size(); i < parts.size(); ++i)
		names << parts[i];
	return true;
}

ClimateTreeModelDatabase::ClimateTreeModelDatabase(QObject * parent) :
	ClimateStationTreeModel(parent)
{
}

QVariant ClimateTreeModelDatabase::data(const QModelIndex & index, int role) const {
	if (!index.isValid())
		return QVariant();
	const ClimateTreeModelDatabaseItem * it = item(index);
	if (it->m_isGroup) {
		if (role == Qt::DisplayRole && index.column() == 0)
			return it->m_name;
		return QVariant();
	}
	// Past the group branch the item is a leaf, whose index was set from a position in m_stations,
	// so the cast cannot meet the -1 of a group.
	const StationInformation & s = m_stations[static_cast<size_t>(it->m_stationIndex)];
	switch (role) {
		case Qt::DisplayRole:
			if (index.column() == 1)
				return it->m_name;
			return QVariant();
		case Qt::DecorationRole:
			if (index.column() != 1)
				return quantityBits(s);
			return QVariant();
		case Qt::ForegroundRole:
			// a station that a filter disables looks disabled, whichever database it comes from
			if (filteredOut(s))
				return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
			return s.m_type == StationInformation::T_UserClimateDatabase ? QColor(Qt::blue) : QColor(Qt::black);
		// indexOfFile searches by this role. Groups return an empty value for it and therefore
		// never match a path.
		case Qt::UserRole:
			return s.m_fileInfo.absoluteFilePath();
		default:
			return QVariant();
	}
}

QVariant ClimateTreeModelDatabase::headerData(int, Qt::Orientation, int role) const {
	if (role == Qt::DisplayRole)
		return tr("World");
	return QVariant();
}

// An active filter rejects stations that lack its quantity, and the active filters add up: with
// shortwave and driving rain on, a station that has only shortwave data is filtered out. With all
// three off, nothing is.
bool ClimateTreeModelDatabase::filteredOut(const StationInformation & s) const {
	return (m_filterShortwaveRadiation && !s.m_containsShortwaveRadiation)
		|| (m_filterLongwaveRadiation && !s.m_containsLongwaveRadiation)
		|| (m_filterDrivingRain && !s.m_containsDrivingRain);
}

Qt::ItemFlags ClimateTreeModelDatabase::flags(const QModelIndex & index) const {
	if (!index.isValid())
		return Qt::NoItemFlags;
	Qt::ItemFlags f = QAbstractItemModel::flags(index);
	const ClimateTreeModelDatabaseItem * it = item(index);
	// Groups stay enabled so that they can still be expanded, but only stations can be chosen.
	if (it->m_isGroup)
		return f & ~Qt::ItemIsSelectable;
	if (filteredOut(m_stations[static_cast<size_t>(it->m_stationIndex)]))
		f &= ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
	return f;
}

void ClimateTreeModelDatabase::readDatabases(ClimateGuiSettings settings) {
	beginResetModel();
	m_stations.clear();
	m_root = std::make_shared<ClimateTreeModelDatabaseItem>("World", true, -1, nullptr);
	scanDatabase(settings.m_climateDatabaseDir, StationInformation::T_ClimateDatabase, settings.m_langId);
	scanDatabase(settings.m_userClimateDatabaseDir, StationInformation::T_UserClimateDatabase, settings.m_langId);
	// Leaves refer to stations by position, so from here on the order of m_stations must not
	// change. Both databases go into the same root, and directories with equal relative paths
	// share one group.
	for (size_t i = 0; i < m_stations.size(); ++i)
		insertStation(m_root, m_stations[i], 0, static_cast<int>(i));
	endResetModel();
}

void ClimateTreeModelDatabase::scanDatabase(const QString & dir, int type, const QString & langId) {
	// an empty directory setting means "no database": the working directory is never scanned
	if (dir.trimmed().isEmpty() || !QDir(dir).exists())
		return;
	// symbolic links are neither listed nor followed, so the scan stays inside the database
	QDirIterator iter(dir, QStringList() << "*.c6b",
		QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
	while (iter.hasNext()) {
		iter.next();
		const QFileInfo fi = iter.fileInfo();
		// A directory whose own name ends in .c6b passes the name filter too and is skipped here.
		if (!fi.isFile())
			continue;
		StationInformation s(langId);
		try {
			s.readInfo(fi, type, true, false);
		}
		catch (const ZEK::Exception & ex) {
			// One unreadable file is logged and left out, and the scan goes on with the next.
			ex.writeMessageStack();
			continue;
		}
		s.m_filename = fi.fileName();
		// These fields are set after readInfo, so the file name decides what the tree shows:
		// "Berlin.c6b" appears as "Berlin".
		s.m_name = fi.baseName();
		relativeDirectoryNames(dir, fi.absolutePath(), s.m_categories);
		m_stations.push_back(s);
	}
}

// Descends one category per call and reuses a group of the same name where there is one. For the
// categories Europe and Germany, depths 0 and 1 find or create the groups, and depth 2 equals the
// list size and adds the leaf. Without categories the leaf goes directly below the given item. No
// model signals are sent, so callers must wrap the call in a reset.
void ClimateTreeModelDatabase::insertStation(const ItemPtr & it, const StationInformation & station,
	int depth, int stationIndex)
{
	if (depth < station.m_categories.size()) {
		const QString & name = station.m_categories[depth];
		ItemPtr child;
		for (const ItemPtr & c : it->m_children)
			if (c->m_isGroup && c->m_name == name) {
				child = c;
				break;
			}
		if (!child) {
			child = std::make_shared<ClimateTreeModelDatabaseItem>(name, true, -1, it);
			it->m_children.push_back(child);
		}
		insertStation(child, station, depth + 1, stationIndex);
		return;
	}
	it->m_children.push_back(std::make_shared<ClimateTreeModelDatabaseItem>(station.m_name, false, stationIndex, it));
}

void ClimateTreeModelDatabase::addStation(const StationInformation & station) {
	beginResetModel();
	// The vector may reallocate here, which invalidates pointers handed out by stationInformation.
	// The reference to back() below holds, because insertStation touches only the tree.
	m_stations.push_back(station);
	insertStation(m_root, m_stations.back(), 0, static_cast<int>(m_stations.size() - 1));
	endResetModel();
}

QModelIndex ClimateTreeModelDatabase::indexOfFile(const QString & path) const {
	// An empty tree has no index(0, 0) from which the search could start.
	if (rowCount() == 0)
		return QModelIndex();
	const QModelIndexList hits = match(index(0, 0), Qt::UserRole, path, -1, Qt::MatchExactly | Qt::MatchRecursive);
	if (hits.isEmpty())
		return QModelIndex();
	return hits.front();
}

// Searches depth first and returns the first station with this name, as an index in column 0.
// Group names are not compared, so a directory called like a station is no hit.
QModelIndex ClimateTreeModelDatabase::findName(const QModelIndex & parent, const QString & name) const {
	const ClimateTreeModelDatabaseItem * p = item(parent);
	for (size_t i = 0; i < p->m_children.size(); ++i) {
		const ClimateTreeModelDatabaseItem * c = p->m_children[i].get();
		if (c->m_isGroup) {
			const QModelIndex found = findName(index(static_cast<int>(i), 0, parent), name);
			if (found.isValid())
				return found;
		}
		else if (c->m_name == name)
			return index(static_cast<int>(i), 0, parent);
	}
	return QModelIndex();
}

QModelIndex ClimateTreeModelDatabase::indexOfName(const QString & name) const {
	return findName(QModelIndex(), name);
}

void ClimateTreeModelDatabase::setFilterFlags(bool shortwaveRadiation, bool longwaveRadiation, bool drivingRain) {
	// Rows and parents stay the same, so layout signals suffice to make views ask again for
	// colours and flags, and no reset is needed.
	emit layoutAboutToBeChanged();
	m_filterShortwaveRadiation = shortwaveRadiation;
	m_filterLongwaveRadiation = longwaveRadiation;
	m_filterDrivingRain = drivingRain;
	emit layoutChanged();
}

} // namespace WTXGUI
