/*
 * Turns a JSON catalogue of stations into a tree of continent, country, province, city and
 * station. setCatalogue parses the entries into a list, sorts their positions through nested maps
 * and creates the items from those maps. Only then does it exchange the station list and the root
 * together, because the leaves hold positions in exactly that list. The remaining methods answer
 * views from this state.
 */
#include "WTXGUI/ClimateTreeModelRemote.h"

#include <map>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>

#include "WTXGUI/CountryTable.h"

namespace WTXGUI {

ClimateTreeModelRemote::ClimateTreeModelRemote(const ClimateGuiSettings & settings, QObject * parent) :
	ClimateStationTreeModel(parent),
	m_settings(settings)
{
}

ClimateTreeModelRemote::~ClimateTreeModelRemote() = default;

// The numbers match the slots of the continents array in setCatalogue, where 7 also collects
// stations with an unknown continent. Both places must change together.
QString ClimateTreeModelRemote::continentName(int continent) {
	switch (continent) {
		case 0: return tr("Europe");
		case 1: return tr("Asia");
		case 2: return tr("Africa");
		case 3: return tr("South Pacific");
		case 4: return tr("South America");
		case 5: return tr("North America");
		case 6: return tr("Antarctica");
		case 7: return tr("Somewhere");
		default: return QString();
	}
}

// Groups carry their name in column 0. Stations keep that column for the quantity bits and show
// their name in column 1.
QVariant ClimateTreeModelRemote::data(const QModelIndex & index, int role) const {
	if (!index.isValid())
		return QVariant();
	const ClimateTreeModelRemoteItem * it = item(index);
	if (role == Qt::DisplayRole) {
		if (it->m_isGroup && index.column() == 0)
			return it->m_name;
		if (!it->m_isGroup && index.column() == 1)
			return it->m_name;
		return QVariant();
	}
	if (role == Qt::DecorationRole && !it->m_isGroup && index.column() == 0) {
		return quantityBits(m_stations[static_cast<size_t>(it->m_stationIndex)]);
	}
	return QVariant();
}

QVariant ClimateTreeModelRemote::headerData(int, Qt::Orientation, int role) const {
	if (role == Qt::DisplayRole)
		return tr("World");
	return QVariant();
}

Qt::ItemFlags ClimateTreeModelRemote::flags(const QModelIndex & index) const {
	if (!index.isValid())
		return Qt::NoItemFlags;
	if (item(index)->m_isGroup)
		return QAbstractItemModel::flags(index) & ~Qt::ItemIsSelectable;
	return QAbstractItemModel::flags(index);
}

void ClimateTreeModelRemote::setCatalogue(const QString & catalogue, QWidget * progressParent) {
	// The new tree is built aside and swapped in within one reset: the progress dialog processes
	// events, and views must never see a half-built or freed tree.
	std::vector<StationInformation> stations;
	// With an empty catalogue this bare root is all that gets swapped in, which clears the model.
	ItemPtr root = std::make_shared<ClimateTreeModelRemoteItem>("World", true, -1, nullptr);
	if (!catalogue.isEmpty()) {
		const CountryTable countries;
		const QJsonDocument doc = QJsonDocument::fromJson(catalogue.toUtf8());
		// Text that is not valid JSON, or whose top level is not an array, gives an empty array
		// and so an empty tree.
		const QJsonArray array = doc.isArray() ? doc.array() : QJsonArray();

		// Each entry counts three times, for reading, sorting and creating its item. With 10
		// entries the range is 0 to 30, and sorting starts from step 10.
		QProgressDialog progress(tr("Create climate model"), tr("Abort"), 0, 3 * array.size(), progressParent);
		progress.setWindowModality(Qt::WindowModal);
		progress.setAutoClose(true);

		for (int i = 0; i < array.size(); ++i) {
			progress.setValue(i);
			StationInformation s(m_settings.m_langId);
			// Rejected entries get no place in the list, so positions in stations can differ from
			// those in the array.
			if (!s.readJson(array[i].toObject()))
				continue;
			stations.push_back(s);
			stations.back().updateCountryNames(countries);
		}

		// continent -> country -> province -> city -> name -> station index (later entries replace earlier ones)
		typedef std::map<QString, int> NameMap;
		typedef std::map<QString, NameMap> CityMap;
		typedef std::map<QString, CityMap> ProvinceMap;
		typedef std::map<QString, ProvinceMap> CountryMap;
		CountryMap continents[8];
		int step = array.size();
		for (size_t i = 0; i < stations.size(); ++i) {
			const StationInformation & s = stations[i];
			// Keeps the array access in bounds: a continent of -1 or 9 lands in slot 7.
			const int c = (s.m_continent >= 0 && s.m_continent < 8) ? s.m_continent : 7;
			// The maps keep their keys sorted, which gives the order of the tree. If two entries
			// agree in all five keys, the earlier one stays in stations but no leaf refers to it.
			continents[c][s.m_country][s.m_province][s.m_city][s.m_name] = static_cast<int>(i);
			progress.setValue(++step);
		}

		for (int c = 0; c < 8; ++c) {
			if (continents[c].empty())
				continue;
			ItemPtr continent = std::make_shared<ClimateTreeModelRemoteItem>(continentName(c), true, -1, root);
			root->m_children.push_back(continent);
			for (const auto & country : continents[c]) {
				ItemPtr countryItem = std::make_shared<ClimateTreeModelRemoteItem>(country.first, true, -1, continent);
				continent->m_children.push_back(countryItem);
				for (const auto & province : country.second) {
					ItemPtr provinceItem = std::make_shared<ClimateTreeModelRemoteItem>(province.first, true, -1, countryItem);
					countryItem->m_children.push_back(provinceItem);
					for (const auto & city : province.second) {
						ItemPtr cityItem = std::make_shared<ClimateTreeModelRemoteItem>(city.first, true, -1, provinceItem);
						provinceItem->m_children.push_back(cityItem);
						for (const auto & station : city.second) {
							// The leaf stores the position in the local list. It stays correct
							// after the swap, since swapping vectors keeps the order of their
							// elements.
							cityItem->m_children.push_back(std::make_shared<ClimateTreeModelRemoteItem>(
								stations[static_cast<size_t>(station.second)].m_name, false, station.second, cityItem));
							progress.setValue(std::min(progress.maximum(), ++step));
						}
					}
				}
			}
		}
		progress.close();
	}
	beginResetModel();
	// Afterwards the local vector holds the old stations and frees them on return, so pointers
	// from stationInformation must not be kept across this call.
	m_stations.swap(stations);
	m_root = root;
	endResetModel();
}

} // namespace WTXGUI
