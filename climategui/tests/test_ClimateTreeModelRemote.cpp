/*
 * Checks how a catalogue text becomes a tree of continent, country, province, city and station.
 * Each test hands the text to setCatalogue(), which replaces the whole previous tree, and then
 * walks the model with index() and data(). The two helpers read one level as a joined string or
 * step down the first rows, so the expectations also fix the sort order.
 */
#include <gtest/gtest.h>

#include <QBitArray>

#include <WTXGUI/ClimateTreeModelRemote.h>

using WTXGUI::ClimateTreeModelRemote;

namespace {

/*! The names of the rows below the index, joined with "|". */
QString rows(const QAbstractItemModel & m, const QModelIndex & parent, int column = 0) {
	// A level without rows and a level with one nameless row both give an empty string, so where
	// it matters the tests also check the row count or go further down.
	QStringList names;
	for (int r = 0; r < m.rowCount(parent); ++r)
		names << m.index(r, column, parent).data().toString();
	return names.join('|');
}

/*! Follows the first row down n levels. */
QModelIndex firstDown(const QAbstractItemModel & m, QModelIndex i, int levels) {
	for (int k = 0; k < levels; ++k)
		i = m.index(0, 0, i);
	return i;
}

} // namespace

TEST(ClimateTreeModelRemote, EmptyAndBrokenCatalogues) {
	ClimateTreeModelRemote m{WTXGUI::ClimateGuiSettings()};
	for (const char * text : { "", "[]", "{\"a\": 1}", "not json" }) {
		m.setCatalogue(text, nullptr);
		EXPECT_EQ(m.rowCount(), 0) << text;
		EXPECT_EQ(m.columnCount(), 2) << text;
	}
	EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "World");
}

TEST(ClimateTreeModelRemote, TreeByContinentCountryProvinceCity) {
	ClimateTreeModelRemote m{WTXGUI::ClimateGuiSettings()};
	m.setCatalogue(R"([
		{"name": "Station 1", "country": "DEU", "province": "BB", "city": "Potsdam", "contains_temperature": true, "contains_drivingRain": true},
		{"name": "Station 1", "country": "DEU", "province": "BB", "city": "Potsdam", "source": "later"},
		{"name": "Drop", "country": "DEU", "elevation": -999},
		{"name": "Lost", "country": "XXX", "city": "x"},
		7,
		{"name": "Top", "country": "ATA", "province": "DEU"},
		{"name": "b", "country": "USA", "province": "CA", "city": "a"},
		{"name": "A", "country": "USA", "province": "CA", "city": "a"},
		{"name": "Nairobi", "country": "KEN"},
		{"name": "Sydney", "country": "AUS"},
		{"name": "Lima", "country": "PER"},
		{"name": "Tokyo", "country": "JPN"}
	])", nullptr);
	EXPECT_EQ(rows(m, QModelIndex()), "Europe|Asia|Africa|South Pacific|South America|North America|Antarctica|Somewhere");

	const QModelIndex europe = m.index(0, 0);
	EXPECT_EQ(rows(m, europe), "Germany");
	// Three steps down from the continent lead through Germany and Brandenburg to the city; the
	// stations hang one level below it.
	const QModelIndex potsdam = firstDown(m, europe, 3);
	EXPECT_EQ(potsdam.data().toString(), "Potsdam");
	EXPECT_EQ(potsdam.parent().data().toString(), "Brandenburg");
	EXPECT_EQ(m.columnCount(potsdam), 2);
	EXPECT_EQ(m.columnCount(potsdam.parent()), 1);
	ASSERT_EQ(m.rowCount(potsdam), 1) << "equal keys give one station item";
	// A station fills two columns: column 0 has no text but carries five flags as its decoration,
	// column 1 has the name and no decoration.
	const QModelIndex station = m.index(0, 0, potsdam);
	EXPECT_FALSE(station.data().isValid());
	EXPECT_EQ(m.index(0, 1, potsdam).data().toString(), "Station 1");
	// The two Potsdam entries agree in country, province, city and name, so the second replaces
	// the first completely: the contains_ values of the first are not carried over, and no flag
	// stays set.
	EXPECT_EQ(m.stationInformation(station)->m_source, "later");
	const QBitArray bits = station.data(Qt::DecorationRole).toBitArray();
	ASSERT_EQ(bits.size(), 5);
	EXPECT_EQ(bits.count(true), 0) << "the later entry replaced the earlier one";
	EXPECT_FALSE(m.index(0, 1, potsdam).data(Qt::DecorationRole).isValid());

	EXPECT_FALSE(m.flags(potsdam) & Qt::ItemIsSelectable);
	EXPECT_TRUE(m.flags(station) & Qt::ItemIsSelectable);
	EXPECT_EQ(m.stationInformation(potsdam), nullptr);
	EXPECT_EQ(m.parent(station), potsdam);

	// Row 7 is Somewhere only because this catalogue has a station for each of the eight groups;
	// empty groups are left out, as the single-station catalogue at the end shows.
	const QModelIndex somewhere = m.index(7, 0);
	EXPECT_EQ(rows(m, somewhere), "") << "one country group with an empty name";
	const QModelIndex someProvince = firstDown(m, somewhere, 2);
	EXPECT_EQ(rows(m, someProvince), "|x");
	EXPECT_EQ(rows(m, m.index(0, 0, someProvince), 1), "") << "a non-object element is a station without name";
	EXPECT_EQ(m.rowCount(m.index(0, 0, someProvince)), 1);
	EXPECT_EQ(m.stationInformation(m.index(0, 0, m.index(1, 0, someProvince)))->m_countryCode, "XXX");

	const QModelIndex usCity = firstDown(m, m.index(5, 0), 3);
	EXPECT_EQ(rows(m, usCity, 1), "A|b") << "upper case sorts first";
	EXPECT_EQ(firstDown(m, m.index(6, 0), 2).data().toString(), "Germany Antarctica Station");
	EXPECT_EQ(ClimateTreeModelRemote::continentName(8), "");

	m.setCatalogue(R"([{"name": "Only", "country": "FRA"}])", nullptr);
	EXPECT_EQ(rows(m, QModelIndex()), "Europe");
	EXPECT_EQ(rows(m, m.index(0, 0)), "France");
}
