/*
 * Checks what KorClimateFileInfo::readInfo() takes from a climate file and what the five
 * availability tests make of it. The tests that read files write them into the scratch built-in
 * database with writeClimateFile(), read them and compare the public members. The second argument
 * of readInfo() chooses between a header read and a complete read with data, the third tells
 * whether the display name is cleared. The later tests fix the state an object is left in when it
 * is read more than once, after a failure or for the same file again.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <KorvinaTest/ExceptionText.h>

#include "KorClimateFileInfo.h"
#include "test_KorClimateTreeFixtures.h"

using namespace ClimateTreeTest;

namespace {

using KorClimateFileInfoTest = ClimateDbFixture;

/*! The five derived tests in the order temperature, humidity, solar, long-wave, driving rain. */
std::array<bool, 5> derivedTests(const KorClimateFileInfo & info) {
	// One array lets a single EXPECT_EQ compare all five results. The order must stay the same as
	// in the expected arrays below, since bools in the wrong place would still compile.
	return { info.hasTemperature(), info.hasRelativeHumidity(), info.hasShortWaveRadiation(),
			 info.hasLongWaveRadiation(), info.hasDrivingRainData() };
}

} // namespace


TEST_F(KorClimateFileInfoTest, DefaultObjectDescribesNoFileAndOneFixedPlace) {
	const KorClimateFileInfo info;
	// Database type 2 stands for no file. The selector tests expect 0 for a built-in file, 1 for a
	// user file and again 2 when nothing is selected.
	EXPECT_EQ(info.m_dbType, 2);
	EXPECT_DOUBLE_EQ(info.m_longitude, 13.737);
	EXPECT_DOUBLE_EQ(info.m_latitude, 51.05);
	EXPECT_DOUBLE_EQ(info.m_elevation, 0);
	EXPECT_EQ(info.m_timeZone, 1);
	EXPECT_TRUE(info.m_fileName.isEmpty());
	EXPECT_EQ(derivedTests(info), (std::array<bool, 5>{ false, false, false, false, false }));
}


TEST_F(KorClimateFileInfoTest, HeaderOnlyReadTakesTheHeaderAndCountsEveryComponentAsMissing) {
	const std::string path = builtIn("Europe/Dresden.c6b");
	writeClimateFile(path);
	KorClimateFileInfo info;
	// Set before the read to show that readInfo() keeps the display name when its third argument
	// is false.
	info.m_displayName = "Dresden";

	info.readInfo(QFileInfo(QString::fromStdString(path)), false, false);

	EXPECT_EQ(info.m_fileName, "Dresden.c6b");
	EXPECT_EQ(info.m_fileInfo.absoluteFilePath(), QString::fromStdString(path));
	EXPECT_EQ(info.m_displayName, "Dresden");
	EXPECT_EQ(info.m_city, "Dresden");
	EXPECT_EQ(info.m_country, "Germany");
	EXPECT_EQ(info.m_source, "Test");
	EXPECT_EQ(info.m_comment, "written by the test");
	EXPECT_DOUBLE_EQ(info.m_longitude, 13.74);
	EXPECT_DOUBLE_EQ(info.m_elevation, 120);
	// A header read looks at no values, so each flag gets the nonzero mark for missing data,
	// although the file holds every component.
	for (int flag : info.m_availableData)
		EXPECT_EQ(flag, 1);
	EXPECT_EQ(info.m_timeUsage, "One year, cyclic use.");

	// asking to clear the name empties it
	info.readInfo(QFileInfo(QString::fromStdString(path)), false, true);
	EXPECT_TRUE(info.m_displayName.isEmpty());
}


TEST_F(KorClimateFileInfoTest, CompleteReadJudgesTheTimeSpan) {
	std::vector<double> twoAndAHalfYears;
	// Daily points up to two and a half years. The usage text below counts whole years only, so
	// the half year is dropped and "2 years" remains.
	for (double t = 0; t <= 2.5*ClimateDataLoader::SECONDS_PER_YEAR; t += 86400)
		twoAndAHalfYears.push_back(t);
	const struct {
		const char *		name;
		std::vector<double>	timePoints;
		const char *		usage;
	} cases[] = {
		{ "annual hourly data without time points", {}, "One year, cyclic use." },
		{ "8760 hourly time points", hourlyYear(), "One year, cyclic use." },
		{ "2.5 years of daily values", twoAndAHalfYears, "2 years, non-cyclic use." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ClimateFile fileDef;
		// Without time points the writer stores one value per hour of a year, otherwise one value
		// per time point.
		fileDef.timePoints = c.timePoints;
		writeClimateFile(builtIn("x.c6b"), fileDef);
		// A new object per case is needed because the path is the same each time: an object that
		// has already loaded this file could answer a complete read from memory.
		KorClimateFileInfo info;
		info.readInfo(QFileInfo(QString::fromStdString(builtIn("x.c6b"))), true, false);
		EXPECT_EQ(info.m_timeUsage, c.usage);
		EXPECT_EQ(derivedTests(info), (std::array<bool, 5>{ true, true, true, true, true }));
	}
}


TEST_F(KorClimateFileInfoTest, AvailabilityTestsNeedEveryComponentOfTheirGroup) {
	using C = ClimateDataLoader;
	// Each row leaves out one component and shows which group depends on it. Solar needs both
	// direct and diffuse radiation, driving rain needs rain, wind direction and wind velocity, and
	// air pressure belongs to no group.
	const struct {
		const char *		name;
		unsigned int		missing;
		std::array<bool, 5>	expected;	// temperature, humidity, solar, long-wave, driving rain
	} cases[] = {
		{ "all components", 0, { true, true, true, true, true } },
		{ "no temperature", bit(C::Temperature), { false, true, true, true, true } },
		{ "no relative humidity", bit(C::RelativeHumidity), { true, false, true, true, true } },
		{ "direct radiation only", bit(C::DiffuseRadiationHorizontal), { true, true, false, true, true } },
		{ "diffuse radiation only", bit(C::DirectRadiationNormal), { true, true, false, true, true } },
		{ "no long-wave radiation", bit(C::LongWaveCounterRadiation), { true, true, true, false, true } },
		{ "no wind direction", bit(C::WindDirection), { true, true, true, true, false } },
		{ "no wind velocity", bit(C::WindVelocity), { true, true, true, true, false } },
		{ "no rain", bit(C::Rain), { true, true, true, true, false } },
		{ "no air pressure", bit(C::AirPressure), { true, true, true, true, true } },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ClimateFile fileDef;
		fileDef.missing = c.missing;
		writeClimateFile(builtIn("x.c6b"), fileDef);
		KorClimateFileInfo info;
		info.readInfo(QFileInfo(QString::fromStdString(builtIn("x.c6b"))), true, false);
		EXPECT_EQ(derivedTests(info), c.expected);
	}

	// some missing values count like no values at all
	KorClimateFileInfo info;
	// Zero means complete, any other flag counts as missing. The 2 at index 1 turns humidity off
	// and the 4 at index 3 turns solar off, while the other three groups see only zeros.
	info.m_availableData = { 0, 2, 0, 4, 0, 0, 0, 0, 0 };
	EXPECT_EQ(derivedTests(info), (std::array<bool, 5>{ true, false, false, true, true }));
}


TEST_F(KorClimateFileInfoTest, CityAndCountryAreShownInTheSettingsLanguageElseInEnglish) {
	// The French row has no matching tag in the file, so the English text is expected.
	const struct {
		const char * language;
		const char * city;
		const char * country;
	} cases[] = {
		{ "de", "Hafen", "Deutschland" },
		{ "fr", "Harbour", "Germany" },
		{ "en", "Harbour", "Germany" },
	};
	ClimateFile fileDef;
	fileDef.city = "de:Hafen|en:Harbour";
	fileDef.country = "de:Deutschland|en:Germany";
	writeClimateFile(builtIn("Hafen.c6b"), fileDef);
	fileDef.city = "Plain Town";
	fileDef.country = "Nowhere";
	writeClimateFile(builtIn("Plain.c6b"), fileDef);
	for (const auto & c : cases) {
		SCOPED_TRACE(c.language);
		// Must be set before readInfo(), because m_city and m_country hold the text already chosen
		// for the language.
		m_settings->m_langId = c.language;
		KorClimateFileInfo info;
		info.readInfo(QFileInfo(QString::fromStdString(builtIn("Hafen.c6b"))), false, false);
		EXPECT_EQ(info.m_city, c.city);
		EXPECT_EQ(info.m_country, c.country);
		// a text without language tags holds for every language
		info.readInfo(QFileInfo(QString::fromStdString(builtIn("Plain.c6b"))), false, false);
		EXPECT_EQ(info.m_city, "Plain Town");
		EXPECT_EQ(info.m_country, "Nowhere");
	}
}


TEST_F(KorClimateFileInfoTest, FailedReadThrowsAndLeavesNoFileNamed) {
	const std::string good = builtIn("Dresden.c6b");
	writeClimateFile(good);
	const std::string broken = m_dir.write("builtin/broken.c6b", "not a climate file");
	const std::string unknownFormat = m_dir.write("builtin/data.txt", "1 2 3");
	// Three ways to fail: a known extension with wrong content, an extension that is no climate
	// format, and a file that does not exist. All three must give the same message.
	for (const std::string & path : { broken, unknownFormat, builtIn("missing.c6b") }) {
		SCOPED_TRACE(path);
		KorClimateFileInfo info;
		// A good read first fills the object, so that the checks below can tell cleared members
		// from kept ones.
		info.readInfo(QFileInfo(QString::fromStdString(good)), true, false);
		info.m_displayName = "Dresden";
		const std::string thrown = KorvinaTest::thrownMessage([&]() {
			info.readInfo(QFileInfo(QString::fromStdString(path)), true, false);
		});
		EXPECT_EQ(thrown, "Could not read climate file|[KorClimateFileInfo::readInfo]");
		EXPECT_TRUE(info.m_fileName.isEmpty());
		// The display name is emptied by the failure even though the third argument asked to keep
		// it.
		EXPECT_TRUE(info.m_displayName.isEmpty());
		EXPECT_TRUE(info.m_fileInfo.filePath().isEmpty());
		// the header fields of the file read before stay
		EXPECT_EQ(info.m_city, "Dresden");
		EXPECT_TRUE(info.hasTemperature());
	}
}


TEST_F(KorClimateFileInfoTest, CompleteDataOfTheSameFileIsReadOnlyOnce) {
	const std::string path = builtIn("Dresden.c6b");
	writeClimateFile(path);
	const QFileInfo file(QString::fromStdString(path));
	KorClimateFileInfo info;
	info.readInfo(file, true, false);
	// With the file gone, a second complete read can succeed only from the data already held in
	// the object.
	std::filesystem::remove(path);

	// the loaded data set serves the second complete read
	EXPECT_NO_THROW(info.readInfo(file, true, false));
	EXPECT_EQ(info.m_city, "Dresden");
	EXPECT_TRUE(info.hasTemperature());
	ASSERT_EQ(info.m_climateData.m_data[ClimateDataLoader::Temperature].size(), ClimateDataLoader::HOURS_PER_YEAR);

	// a copy carries the data set along
	const KorClimateFileInfo copy = info;
	// The copy must hold the values itself, as the file can no longer supply them.
	EXPECT_EQ(copy.m_climateData.m_data[ClimateDataLoader::Temperature].size(), ClimateDataLoader::HOURS_PER_YEAR);

	// a header read always goes to the file
	EXPECT_THROW(info.readInfo(file, false, false), ZEK::Exception);
}
