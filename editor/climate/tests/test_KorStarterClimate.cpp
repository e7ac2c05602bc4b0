// The starter climate of a fresh installation: the build writes the synthetic hourly climate of
// the WallHM example into the built-in climate database, where the station list finds it.
#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <Panelo/Directories.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Path.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorSettings.h"

namespace {

// Names of the test's own keep its stored settings apart from those of the application.
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "KorvinaStarterClimateTest";

} // namespace


TEST(KorStarterClimateTest, AFreshInstallationListsTheStarterClimateAsBuiltInStation) {
	KorvinaTest::ScratchDir scratch;
	// Removes what an aborted earlier run may have stored, so the settings start out as on a fresh
	// installation.
	QSettings(ORGANIZATION, APPLICATION).clear();
	KorSettings settings(ORGANIZATION, APPLICATION);
	settings.setDefaults();
	// Set after setDefaults() so that the defaults cannot replace it. The scratch directory keeps
	// climates of the current user out of the list.
	settings.m_directories[KorSettings::UserClimateDatabase] = QString::fromStdString(scratch.path("user"));
	settings.m_langId = "en";
	settings.readWeatherStationDatabase();

	const KorSettings::WeatherStation * starter = nullptr;
	for (const KorSettings::WeatherStation & s : settings.m_weatherStations)
		if (s.m_filePath.filename().str() == "SampleTown.c6b")
			starter = &s;
	ASSERT_NE(starter, nullptr) << "no starter climate below "
								<< settings.directory(KorSettings::ClimateDatabase).toStdString();
	EXPECT_TRUE(starter->m_builtIn);
	// The path is kept relative to a placeholder for the database directory, not as an absolute
	// path.
	EXPECT_EQ(starter->m_filePath.str(), "${Climate Database}/SampleTown.c6b");
	EXPECT_EQ(starter->m_displayText, "[SampleTown.c6b] Sample Town, Synthetic climate");
	EXPECT_DOUBLE_EQ(starter->m_latitude, 50);
	EXPECT_DOUBLE_EQ(starter->m_longitude, 10);
	EXPECT_EQ(starter->m_timeZone, 1);
	QSettings(ORGANIZATION, APPLICATION).clear();
}


TEST(KorStarterClimateTest, TheStarterClimateHoldsTheHourlyValuesOfTheExampleClimate) {
	WTX::ClimateDataLoader source;
	source.readClimateData(ZEK::Path(std::string(KORVINA_SOURCE_DIR) + "/examples/WallHM/climate/SampleTown.wac"), false);
	WTX::ClimateDataLoader starter;
	starter.readClimateData(ZEK::Path((Panelo::Directories::databasesDir() + "/DB_climate/SampleTown.c6b").toStdString()), false);

	for (int c = 0; c < WTX::ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++c) {
		SCOPED_TRACE(c);
		// Equal sizes are asserted first because the loop below indexes both arrays with the same
		// i.
		ASSERT_EQ(starter.m_data[c].size(), source.m_data[c].size());
		for (std::size_t i = 0; i < source.m_data[c].size(); ++i)
			ASSERT_DOUBLE_EQ(starter.m_data[c][i], source.m_data[c][i]) << "hour " << i;
	}
	// Two empty data sets would pass the comparison above, so the full year is checked separately.
	EXPECT_EQ(starter.m_data[WTX::ClimateDataLoader::Temperature].size(), WTX::ClimateDataLoader::HOURS_PER_YEAR);
	EXPECT_EQ(starter.m_city, "Sample Town");
	EXPECT_DOUBLE_EQ(starter.m_elevation, 150);
}
