/*
 * Checks the table that maps country and region codes to names and to a continent number from 0 to
 * 6, with 7 for an unknown one. The built-in table is compared with fixed counts and lookups,
 * while texts passed to the constructor show what happens with broken or incomplete input.
 */
#include <gtest/gtest.h>

#include <map>

#include <WTXGUI/CountryTable.h>

using WTXGUI::CountryTable;

TEST(CountryTable, ResourceHoldsAllCountriesByContinent) {
	const CountryTable t;
	ASSERT_EQ(t.countries().size(), 250u);
	std::map<int, int> perContinent;
	for (const CountryTable::Country & c : t.countries()) {
		++perContinent[c.m_continent];
		EXPECT_FALSE(c.m_name.isEmpty()) << c.m_code.toStdString();
		// Country and region names become directory names in the user database, where a slash
		// would add a level.
		EXPECT_FALSE(c.m_name.contains('/')) << c.m_code.toStdString();
		for (const auto & r : c.m_regions)
			EXPECT_FALSE(r.second.contains('/')) << c.m_code.toStdString() << " " << r.first.toStdString();
	}
	// The counts add up to 250, the size of the table, so no country is left without a continent.
	const int expected[] = { 54, 42, 60, 34, 15, 42, 3 };
	for (int i = 0; i < 7; ++i)
		EXPECT_EQ(perContinent[i], expected[i]) << "continent " << i;
	EXPECT_EQ(perContinent.count(7), 0u);
	EXPECT_EQ(t.continent("ESP"), 2); // the listed assignment is kept as it is
	EXPECT_EQ(t.continent("ISR"), 0);
	EXPECT_TRUE(t.countries().front().m_code < t.countries().back().m_code);
}

TEST(CountryTable, LookupsByExactCode) {
	const CountryTable t;
	// Codes must match in case, and a region counts only within its country: DEU is a region of
	// ATA but gives an empty name for HMD.
	const struct { const char * code; const char * region; const char * name; int continent; const char * regionName; } cases[] = {
		{ "DEU", "BB", "Germany", 0, "Brandenburg" },
		{ "DEU", "BW", "Germany", 0, "Baden-Wurttemberg" },
		{ "DEU", "XX", "Germany", 0, "" },
		{ "deu", "BB", "", 7, "" },
		{ "California", "California", "Climate Zones", 5, "CTZ 2016" },
		{ "ATA", "DEU", "Antarctica", 6, "Germany Antarctica Station" },
		{ "HMD", "DEU", "Heard Island and McDonald Islands", 6, "" },
		{ "USA", "CA", "United States of America", 5, "California" },
		{ "DZA", "", "Algeria", 2, "" },
		{ "", "", "", 7, "" },
	};
	for (const auto & c : cases) {
		EXPECT_EQ(t.countryName(c.code), c.name) << c.code;
		EXPECT_EQ(t.continent(c.code), c.continent) << c.code;
		EXPECT_EQ(t.regionName(c.code, c.region), c.regionName) << c.code << " " << c.region;
	}
}

TEST(CountryTable, BrokenTextAndMissingContinent) {
	EXPECT_TRUE(CountryTable(QByteArray("{ not json")).countries().empty());
	EXPECT_TRUE(CountryTable(QByteArray("{}")).countries().empty());
	// A missing continent and an unknown one both give 7, and the country is still listed.
	const CountryTable t(QByteArray(R"({"XYZ": {"_name": "Nowhere", "A": "Alpha"}, "ABC": {"_continent": "Mars"}})"));
	ASSERT_EQ(t.countries().size(), 2u);
	EXPECT_EQ(t.continent("XYZ"), 7);
	EXPECT_EQ(t.continent("ABC"), 7);
	EXPECT_EQ(t.regionName("XYZ", "A"), "Alpha");
	EXPECT_EQ(t.countryName("ABC"), "");
}
