/*
 * Checks how KorSettings::readWeatherStationDatabase fills the weather station list from two
 * directories, one built-in and one of the user. The epw and c6b helpers make small climate files
 * in memory, the fixture points the settings at scratch directories, and a test writes its files,
 * runs the scan and compares the resulting list. A message recorder, where one is used, has to
 * exist before the scan, since the read order and the errors are seen only through messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <QDir>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "CoreTestEnvironment.h"
#include "KorSettings.h"

namespace {

/*! Header lines of an EPW weather file (no data: the scan reads headers only). */
std::string epw(const std::string & city, const std::string & country, const std::string & comment = std::string()) {
	// The numbers at the end of this line are the ones the first test expects back: latitude
	// 52.47, longitude 13.40, time zone 1.0 and elevation 48.0.
	return "LOCATION," + city + ",-," + country + ",IWEC Data,103840,52.47,13.40,1.0,48.0\n"
		"DESIGN CONDITIONS,0\n"
		"TYPICAL/EXTREME PERIODS,0\n"
		"GROUND TEMPERATURES,0\n"
		"HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n"
		"COMMENTS 1" + (comment.empty() ? std::string() : "," + comment) + "\n"
		"COMMENTS 2\n"
		"DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
}

/*! Header of a binary climate file with the given "KEY=value" lines. */
std::string c6b(const std::vector<std::string> & headerLines) {
	// The layout is eight fixed characters, three 32-bit numbers, of which the last is the line
	// count, and then the lines. A line has no terminator, so its length prefix alone tells where
	// it ends.
	std::string bytes = "CLDFPQX!";
	// Writes the lowest byte first, whatever the byte order of the machine. The length 11 of
	// "CITY=Zurich" becomes the bytes 0B 00 00 00.
	auto u32 = [&bytes](std::uint32_t v) {
		for (int i = 0; i < 4; ++i)
			bytes += static_cast<char>((v >> (8*i)) & 0xff);
	};
	u32(1);
	u32(0);
	u32(static_cast<std::uint32_t>(headerLines.size()));
	for (const std::string & line : headerLines) {
		u32(static_cast<std::uint32_t>(line.size()));
		bytes += line;
	}
	return bytes;
}

/*! Settings whose climate databases lie in a scratch directory. */
class KorWeatherStationsTest : public ::testing::Test {
protected:
	// Only the paths are set here. A directory comes into being when a test writes a file into it,
	// which the test of missing directories relies on.
	void SetUp() override {
		settings().m_directories[KorSettings::ClimateDatabase] = QString::fromStdString(m_dir.path("builtin"));
		settings().m_directories[KorSettings::UserClimateDatabase] = QString::fromStdString(m_dir.path("user"));
		settings().m_langId = "en";
	}

	KorSettings & settings() { return *m_objects.m_settings; }
	const std::vector<KorSettings::WeatherStation> & stations() const { return m_objects.m_settings->m_weatherStations; }

	/*! The stations' display texts in list order. */
	std::vector<QString> displayTexts() const {
		std::vector<QString> texts;
		for (const KorSettings::WeatherStation & s : stations())
			texts.push_back(s.m_displayText);
		return texts;
	}

	// GoogleTest builds a new fixture for each test, so neither settings nor files pass from one
	// test to another.
	CoreTest::EditorObjects		m_objects;
	KorvinaTest::ScratchDir		m_dir;
};

} // namespace


TEST_F(KorWeatherStationsTest, ClimateFilesOfBothDatabasesAreListedWithPlaceholdersAndHeaderValues) {
	m_dir.write("builtin/Berlin.epw", epw("Berlin", "DEU", "TRY 2011"));
	// The list expected below holds a single Berlin, the one with the comment "TRY 2011", so this
	// file with its extension in capitals must not appear.
	m_dir.write("builtin/Berlin.EPW", epw("Berlin", "DEU"));
	m_dir.write("builtin/readme.txt", "not a climate file");
	m_dir.write("builtin/Zurich.c6b", c6b({ "CITY=Zurich", "COUNTRY=Switzerland", "SOURCE=MeteoSwiss",
		"LONGITUDE=8.5", "LATITUDE=47.4", "ELEVATION=556", "TIMEZONE=1", "COMMENT=hourly" }));
	m_dir.write("user/Aachen.epw", epw("Aachen", "DEU"));

	settings().readWeatherStationDatabase();

	// The order follows the display text and not the database: the user's Aachen comes before the
	// built-in Berlin.
	EXPECT_EQ(displayTexts(), (std::vector<QString>{ "[Aachen.epw] Aachen, DEU", "[Berlin.epw] Berlin, DEU",
		"[Zurich.c6b] Zurich, Switzerland" }));
	// An ASSERT ends the test here on a wrong count, before the indexing below could reach past
	// the end of the list.
	ASSERT_EQ(stations().size(), 3u);
	const KorSettings::WeatherStation & aachen = stations()[0];
	// The path is kept with a placeholder for its database instead of the scratch directory's real
	// path.
	EXPECT_EQ(aachen.m_filePath.str(), "${User Climate Database}/Aachen.epw");
	EXPECT_FALSE(aachen.m_builtIn);
	const KorSettings::WeatherStation & berlin = stations()[1];
	EXPECT_EQ(berlin.m_filePath.str(), "${Climate Database}/Berlin.epw");
	EXPECT_TRUE(berlin.m_builtIn);
	EXPECT_EQ(berlin.m_source, "IWEC Data");
	EXPECT_EQ(berlin.m_comment, "TRY 2011");
	EXPECT_DOUBLE_EQ(berlin.m_latitude, 52.47);
	EXPECT_DOUBLE_EQ(berlin.m_longitude, 13.40);
	EXPECT_DOUBLE_EQ(berlin.m_elevation, 48.0);
	EXPECT_EQ(berlin.m_timeZone, 1);
	const KorSettings::WeatherStation & zurich = stations()[2];
	EXPECT_EQ(zurich.m_filePath.str(), "${Climate Database}/Zurich.c6b");
	EXPECT_EQ(zurich.m_source, "MeteoSwiss");
	EXPECT_EQ(zurich.m_comment, "hourly");
	EXPECT_DOUBLE_EQ(zurich.m_longitude, 8.5);
	EXPECT_DOUBLE_EQ(zurich.m_elevation, 556);
}


// Names at one level are taken in order, files and directories mixed: a.epw, then all of b, then
// c.epw. Within b, the directory deeper precedes z.epw, which gives the read order a, y, z, c.
TEST_F(KorWeatherStationsTest, SubDirectoriesAreWalkedAtTheirPlaceInTheNameOrder) {
	m_dir.write("user/a.epw", epw("A", "X"));
	m_dir.write("user/b/z.epw", epw("Z", "X"));
	m_dir.write("user/b/deeper/y.c6b", c6b({ "CITY=Y", "COUNTRY=X" }));
	m_dir.write("user/c.epw", epw("C", "X"));
	KorvinaTest::MessageRecorder messages;

	settings().readWeatherStationDatabase();

	// files are read in the order of the walk, then sorted
	std::vector<std::string> readOrder;
	// The prefix "Station: " is nine characters long; other progress messages are passed over.
	for (const KorvinaTest::MessageRecorder::Entry & e : messages.m_entries)
		if (e.type == ZEK::MessageType::Progress && e.msg.compare(0, 9, "Station: ") == 0)
			readOrder.push_back(e.msg);
	EXPECT_EQ(readOrder, (std::vector<std::string>{ "Station: [a.epw] A, X\n", "Station: [y.c6b] Y, X\n",
		"Station: [z.epw] Z, X\n", "Station: [c.epw] C, X\n" }));
	ASSERT_EQ(stations().size(), 4u);
	// After sorting by display text the order is a, c, y, z, so the two files from below b stand
	// at 2 and 3.
	EXPECT_EQ(stations()[2].m_filePath.str(), "${User Climate Database}/b/deeper/y.c6b");
	EXPECT_EQ(stations()[3].m_filePath.str(), "${User Climate Database}/b/z.epw");
}


// A text is looked up by the language, then by English. City and country are resolved separately,
// so a plain city may stand beside a country with language ids, as in the last case.
TEST_F(KorWeatherStationsTest, CityAndCountryFollowTheLanguage) {
	struct Case {
		const char *	langId;
		const char *	city;
		const char *	country;
		const char *	expectedDisplayText;
	};
	const Case cases[] = {
		{ "de", "de:Koeln|en:Cologne", "de:Deutschland|en:Germany", "[s.c6b] Koeln, Deutschland" },
		{ "fr", "de:Koeln|en:Cologne", "de:Deutschland|en:Germany", "[s.c6b] Cologne, Germany" },
		// a text with language ids but none for the language or English is empty
		{ "en", "de:Koeln", "en:Germany", "[s.c6b] , Germany" },
		// a text without language ids holds for every language
		{ "de", "Berlin", "Germany", "[s.c6b] Berlin, Germany" },
		{ "fr", "Berlin", "de:Deutschland|en:Germany", "[s.c6b] Berlin, Germany" }
	};
	for (const Case & c : cases) {
		// Every case overwrites the same file and scans again. As exactly one station is expected
		// each time, a scan must replace the old list and not add to it.
		m_dir.write("builtin/s.c6b", c6b({ std::string("CITY=") + c.city, std::string("COUNTRY=") + c.country }));
		settings().m_langId = c.langId;
		settings().readWeatherStationDatabase();
		EXPECT_EQ(displayTexts(), std::vector<QString>{ c.expectedDisplayText }) << c.langId << " " << c.city;
	}
}


// Both stations show "[Berlin.epw] Berlin, DEU", so the text cannot decide their order and the
// built-in flag must.
TEST_F(KorWeatherStationsTest, EqualDisplayTextsPutTheBuiltInStationFirst) {
	m_dir.write("user/Berlin.epw", epw("Berlin", "DEU"));
	m_dir.write("builtin/Berlin.epw", epw("Berlin", "DEU"));

	settings().readWeatherStationDatabase();

	ASSERT_EQ(stations().size(), 2u);
	EXPECT_EQ(stations()[0].m_filePath.str(), "${Climate Database}/Berlin.epw");
	EXPECT_TRUE(stations()[0].m_builtIn);
	EXPECT_EQ(stations()[1].m_filePath.str(), "${User Climate Database}/Berlin.epw");
	EXPECT_FALSE(stations()[1].m_builtIn);
}


// The file names make a sparse file follow a full one in the walk: b.c6b has only a country after
// a.c6b, and d.epw has no comment after c.epw.
TEST_F(KorWeatherStationsTest, HeaderValuesOfOneFileDoNotCarryOverToTheNext) {
	m_dir.write("builtin/a.c6b", c6b({ "CITY=A", "COUNTRY=X", "SOURCE=DWD", "COMMENT=first", "LONGITUDE=7" }));
	m_dir.write("builtin/b.c6b", c6b({ "COUNTRY=Y" }));
	m_dir.write("builtin/c.epw", epw("C", "Z", "third"));
	m_dir.write("builtin/d.epw", epw("D", "Z"));

	settings().readWeatherStationDatabase();

	ASSERT_EQ(stations().size(), 4u);
	// the loader's stand-in city of a file without one
	EXPECT_EQ(stations()[1].m_displayText, "[b.c6b] ---, Y");
	EXPECT_EQ(stations()[1].m_source, "");
	EXPECT_EQ(stations()[1].m_comment, "");
	// The file read before this one gave 7; a value left over from it would show up here.
	EXPECT_DOUBLE_EQ(stations()[1].m_longitude, 0);
	EXPECT_EQ(stations()[3].m_comment, "");
}


TEST_F(KorWeatherStationsTest, AnUnreadableFileLeavesOutOnlyThatStation) {
	m_dir.write("builtin/Berlin.epw", epw("Berlin", "DEU"));
	// write() returns the full path, which the error message is expected to quote.
	const std::string broken = m_dir.write("builtin/Broken.epw", "LOCATION,only one line\n");
	// The content lacks the eight characters that c6b() puts first.
	m_dir.write("user/Bad.c6b", "not a binary climate file");
	m_dir.write("user/Potsdam.c6b", c6b({ "CITY=Potsdam", "COUNTRY=DEU" }));
	KorvinaTest::MessageRecorder messages;

	settings().readWeatherStationDatabase();

	EXPECT_EQ(displayTexts(), (std::vector<QString>{ "[Berlin.epw] Berlin, DEU", "[Potsdam.c6b] Potsdam, DEU" }));
	const KorvinaTest::MessageRecorder::Entry * e = messages.find(ZEK::MessageType::Error,
		"Error reading climate data file '" + broken + "'.");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->fid, "[KorSettings::readWeatherStationDatabase]");
	// One error is expected for each of the two bad files, in either format and either database.
	EXPECT_EQ(messages.count(ZEK::MessageType::Error, "Error reading climate data file '"), 2);
}


TEST_F(KorWeatherStationsTest, MissingDirectories) {
	// no built-in directory: one error, the user stations are listed
	m_dir.write("user/Aachen.epw", epw("Aachen", "DEU"));
	{
		// The inner block ends this recorder before the next part starts its own, so each part
		// counts just its own messages.
		KorvinaTest::MessageRecorder messages;
		settings().readWeatherStationDatabase();
		EXPECT_EQ(displayTexts(), std::vector<QString>{ "[Aachen.epw] Aachen, DEU" });
		EXPECT_EQ(messages.count(ZEK::MessageType::Error), 1);
		EXPECT_EQ(messages.count(ZEK::MessageType::Error, "Built-in climate data directory '" + m_dir.path("builtin")
			+ "' does not exist or is not accessible."), 1);
	}

	// a missing user directory is created
	m_dir.write("builtin/Berlin.epw", epw("Berlin", "DEU"));
	// Neither "new" nor "user" below it exists yet, so the scan has to create both levels.
	settings().m_directories[KorSettings::UserClimateDatabase] = QString::fromStdString(m_dir.path("new/user"));
	{
		KorvinaTest::MessageRecorder messages;
		settings().readWeatherStationDatabase();
		EXPECT_EQ(displayTexts(), std::vector<QString>{ "[Berlin.epw] Berlin, DEU" });
		EXPECT_EQ(messages.count(ZEK::MessageType::Error), 0);
		EXPECT_TRUE(QDir(QString::fromStdString(m_dir.path("new/user"))).exists());
	}

	// one that cannot be created (below a file) is reported
	const std::string blocked = m_dir.write("file", "x") + "/user";
	// The parent of this path is a regular file, so no directory can be made there.
	settings().m_directories[KorSettings::UserClimateDatabase] = QString::fromStdString(blocked);
	{
		KorvinaTest::MessageRecorder messages;
		settings().readWeatherStationDatabase();
		// The failure on the user's side must not cost the built-in stations.
		EXPECT_EQ(displayTexts(), std::vector<QString>{ "[Berlin.epw] Berlin, DEU" });
		EXPECT_EQ(messages.count(ZEK::MessageType::Error, "User climate data directory '" + blocked
			+ "' does not exist and cannot be created (permission denied?)."), 1);
	}
}
