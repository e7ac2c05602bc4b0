#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/ScratchDir.h>
#include <WTXGUI/CountryTable.h>
#include <WTXGUI/StationInformation.h>

#include "WtxguiTestEnvironment.h"

using WTXGUI::StationInformation;
using namespace WtxguiTest;

namespace {

QFileInfo fileInfo(const std::string & p) { return QFileInfo(QString::fromStdString(p)); }

QJsonObject json(const char * text) {
	return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(StationInformation, Constructors) {
	const StationInformation none("de");
	EXPECT_EQ(none.m_type, 5);
	EXPECT_EQ(none.m_continent, 7);
	EXPECT_EQ(none.m_langId, "de");
	EXPECT_FALSE(none.hasUsableData());
	const StationInformation named("Station 1", "Station 1.c6b", 1, "en");
	EXPECT_EQ(named.m_type, 1);
	EXPECT_EQ(named.m_name, "Station 1");
	EXPECT_EQ(named.m_filename, "Station 1.c6b");
	EXPECT_EQ(named.m_continent, 7);
}

TEST(StationInformation, ContainsFlagsFollowTheCompleteComponents) {
	KorvinaTest::ScratchDir dir;
	const struct {
		const char * file;
		std::vector<std::pair<int, double> > comps;
		bool t, rh, sw, lw, rain, dr, usable;
	} cases[] = {
		{ "complete.c6b", { {0, 10}, {1, 80}, {2, 100}, {3, 50}, {4, 180}, {5, 3}, {6, 300}, {8, 1} }, true, true, true, true, true, true, true },
		{ "rainonly.c6b", { {8, 1} }, false, false, false, false, true, false, false },
		{ "directonly.c6b", { {2, 100}, {8, 1} }, false, false, false, false, true, false, false },
		{ "shortwave.c6b", { {2, 100}, {3, 50} }, false, false, true, false, false, false, true },
		{ "nowinddir.c6b", { {5, 3}, {8, 1} }, false, false, false, false, true, false, false },
		{ "drivingrain.c6b", { {4, 180}, {5, 3}, {8, 1} }, false, false, false, false, true, true, true },
		{ "longwave.c6b", { {6, 300} }, false, false, false, true, false, false, true },
	};
	for (const auto & c : cases) {
		const std::string path = writeClimateFile(dir.path(c.file), hourlyYear(c.comps));
		StationInformation s("en");
		s.readInfo(fileInfo(path), 0, true, false);
		EXPECT_EQ(s.m_containsTemperature, c.t) << c.file;
		EXPECT_EQ(s.m_containsRelHum, c.rh) << c.file;
		EXPECT_EQ(s.m_containsShortwaveRadiation, c.sw) << c.file;
		EXPECT_EQ(s.m_containsLongwaveRadiation, c.lw) << c.file;
		EXPECT_EQ(s.m_containsRain, c.rain) << c.file;
		EXPECT_EQ(s.m_containsDrivingRain, c.dr) << c.file;
		EXPECT_EQ(s.hasUsableData(), c.usable) << c.file;
		EXPECT_EQ(s.m_filename.toStdString(), c.file);
	}
}

TEST(StationInformation, HeaderOnlyReadingSetsNoFlags) {
	KorvinaTest::ScratchDir dir;
	WTX::ClimateDataLoader l = completeYear("de: Berlin-Dahlem |en: Berlin");
	l.m_country = "en: Germany |de: Deutschland";
	l.m_latitudeInDeg = 52.5;
	l.m_longitudeInDeg = 13.3;
	l.m_elevation = 40;
	l.m_timeZone = 1;
	l.m_source = "DWD";
	l.m_comment = "line 1\nline 2";
	const std::string path = writeClimateFile(dir.path("Berlin.c6b"), l);
	StationInformation s("de");
	s.m_name = "keep";
	s.readInfo(fileInfo(path), 1, false, false);
	EXPECT_FALSE(s.m_containsTemperature || s.m_containsRelHum || s.m_containsShortwaveRadiation
		|| s.m_containsLongwaveRadiation || s.m_containsRain || s.m_containsDrivingRain);
	EXPECT_FALSE(s.hasUsableData());
	EXPECT_EQ(s.m_type, 1);
	EXPECT_EQ(s.m_name, "keep");
	EXPECT_EQ(s.m_city, "Berlin-Dahlem");
	EXPECT_EQ(s.m_country, "Deutschland");
	EXPECT_EQ(s.m_source, "DWD");
	EXPECT_EQ(s.m_comments, "line 1\nline 2");
	EXPECT_DOUBLE_EQ(s.m_latitude, 52.5);
	EXPECT_DOUBLE_EQ(s.m_longitude, 13.3);
	EXPECT_DOUBLE_EQ(s.m_elevation, 40);
	EXPECT_EQ(s.m_timeZone, 1);
	s.readInfo(fileInfo(path), 1, true, true);
	EXPECT_TRUE(s.hasUsableData());
	EXPECT_TRUE(s.m_name.isEmpty());
}

TEST(StationInformation, CityFallsBackToEnglishOnly) {
	KorvinaTest::ScratchDir dir;
	const struct { const char * city; const char * lang; const char * expected; } cases[] = {
		{ "fr: Paris |en: Paris-en", "de", "Paris-en" },
		{ "fr: Paris", "de", "" },
		{ "fr: Paris", "fr", "Paris" },
		// a name without language ids holds for every language
		{ "Sample Town", "en", "Sample Town" },
		{ "Sample Town", "de", "Sample Town" },
		{ "Sample Town", "", "Sample Town" },
	};
	for (const auto & c : cases) {
		const std::string path = writeClimateFile(dir.path("c.c6b"), completeYear(c.city));
		StationInformation s(c.lang);
		s.readInfo(fileInfo(path), 2, false, false);
		EXPECT_EQ(s.m_city.toStdString(), c.expected) << c.city << " " << c.lang;
	}
}

TEST(StationInformation, TheSameFileIsReadOnce) {
	KorvinaTest::ScratchDir dir;
	const std::string a = writeClimateFile(dir.path("a.c6b"), hourlyYear({ {0, 10} }));
	const std::string b = writeClimateFile(dir.path("b.c6b"), hourlyYear({ {0, 20} }));
	StationInformation s("en");
	s.readInfo(fileInfo(a), 0, true, false);
	EXPECT_EQ(s.climateData().m_data[0][0], 10);
	writeClimateFile(a, hourlyYear({ {0, 15} }));
	s.readInfo(fileInfo(a), 0, true, false);
	EXPECT_EQ(s.climateData().m_data[0][0], 10) << "same file: the loaded data are kept";
	s.climateData().m_data[0].clear();
	s.readInfo(fileInfo(a), 0, true, false);
	EXPECT_EQ(s.climateData().m_data[0][0], 15) << "no temperature values yet: read again";
	s.readInfo(fileInfo(b), 0, true, false);
	EXPECT_EQ(s.climateData().m_data[0][0], 20);
}

TEST(StationInformation, UnreadableFileThrowsAndForgetsTheFile) {
	KorvinaTest::ScratchDir dir;
	const std::string good = writeClimateFile(dir.path("good.c6b"), completeYear());
	const std::string bad = dir.write("bad.c6b", "this is no climate file");
	StationInformation s("en");
	s.readInfo(fileInfo(good), 0, true, false);
	s.m_name = "Good";
	try {
		s.readInfo(fileInfo(bad), 0, true, false);
		FAIL() << "no exception";
	}
	catch (const ZEK::Exception & ex) {
		const std::vector<std::string> msgs = KorvinaTest::messages(ex);
		ASSERT_GE(msgs.size(), 2u);
		EXPECT_EQ(msgs.back(), "Could not read climate file");
		EXPECT_EQ(ex.messageStack().back().m_location, "[StationInformation::readInfo]");
	}
	EXPECT_TRUE(s.m_fileInfo.filePath().isEmpty());
	EXPECT_TRUE(s.m_filename.isEmpty());
	EXPECT_TRUE(s.m_name.isEmpty());
	EXPECT_FALSE(s.hasUsableData());
	EXPECT_THROW(s.readInfo(fileInfo(dir.path("missing.c6b")), 0, false, false), ZEK::Exception);
}

TEST(StationInformation, NotCyclicTimePoints) {
	KorvinaTest::ScratchDir dir;
	WTX::ClimateDataLoader l;
	l.m_city = "Cycle";
	l.m_dataTimePoints = { 0, 3600, 31536000 };
	for (std::vector<double> & series : l.m_data)
		series = { 1, 2, 3 };
	l.checkDataQuality();
	StationInformation s("en");
	s.readInfo(fileInfo(writeClimateFile(dir.path("t.c6b"), l)), 2, true, false);
	EXPECT_EQ(s.m_notCyclic, 1);
	l.m_dataTimePoints = { 0, 3600, 7200 };
	s.readInfo(fileInfo(writeClimateFile(dir.path("u.c6b"), l)), 2, true, false);
	EXPECT_EQ(s.m_notCyclic, 0);
}

TEST(StationInformation, ReadJsonValues) {
	StationInformation s("en");
	ASSERT_TRUE(s.readJson(json(R"({"name": "Station 1", "city": "Potsdam", "country": "DEU", "province": "BB",
		"filename": "Station 1.c6b", "source": "DWD", "wmo_code": "10379", "contains_rain": true,
		"contains_shortwave_radiation": true, "contains_drivingRain": "yes", "contains_temperature": 1,
		"coord_latitude": 52.38, "coord_longitude": 13.06, "elevation": 81, "average_temperature": 9.5,
		"annual_precipitation": 590, "time_zone": 1, "comments": ["a", "b"], "unknown": 3})")));
	EXPECT_EQ(s.m_type, 4);
	EXPECT_EQ(s.m_name, "Station 1");
	EXPECT_EQ(s.m_city, "Potsdam");
	EXPECT_EQ(s.m_countryCode, "DEU");
	EXPECT_EQ(s.m_provinceCode, "BB");
	EXPECT_EQ(s.m_filename, "Station 1.c6b");
	EXPECT_EQ(s.m_wmoCode, "10379");
	EXPECT_TRUE(s.m_containsRain);
	EXPECT_TRUE(s.m_containsShortwaveRadiation);
	EXPECT_FALSE(s.m_containsDrivingRain);
	EXPECT_FALSE(s.m_containsTemperature);
	EXPECT_DOUBLE_EQ(s.m_latitude, 52.38);
	EXPECT_DOUBLE_EQ(s.m_elevation, 81);
	EXPECT_EQ(s.m_timeZone, 1);
	EXPECT_EQ(s.m_comments, "a\nb");
	EXPECT_FALSE(s.hasUsableData());

	StationInformation t("en");
	EXPECT_TRUE(t.readJson(json(R"({"comments": "as is", "name": 5})")));
	EXPECT_EQ(t.m_comments, "as is");
	EXPECT_EQ(t.m_name, "");

	StationInformation e("en");
	EXPECT_TRUE(e.readJson(QJsonObject()));
	EXPECT_EQ(e.m_type, 4);
	EXPECT_EQ(e.m_continent, 7);
	EXPECT_TRUE(e.m_name.isEmpty());
}

TEST(StationInformation, ReadJsonRefusesInvalidNumbers) {
	const char * const cases[] = {
		R"({"elevation": -999})",
		R"({"elevation": -2000.5})",
		R"({"coord_latitude": "52.1"})",
		R"({"time_zone": 5.5})",
		R"({"time_zone": "1"})",
		R"({"average_temperature": null})",
	};
	for (const char * c : cases) {
		StationInformation s("en");
		EXPECT_FALSE(s.readJson(json(c))) << c;
	}
	StationInformation s("en");
	EXPECT_TRUE(s.readJson(json(R"({"elevation": -998})")));
	EXPECT_TRUE(s.readJson(json(R"({"time_zone": -12})")));
	EXPECT_EQ(s.m_timeZone, -12);
}

TEST(StationInformation, UpdateCountryNames) {
	const WTXGUI::CountryTable table;
	const struct { const char * country; const char * province; const char * name; int continent; const char * provinceName; } cases[] = {
		{ "DEU", "BB", "Germany", 0, "Brandenburg" },
		{ "ATA", "DEU", "Antarctica", 6, "Germany Antarctica Station" },
		{ "XYZ", "BB", "", 7, "" },
		{ "DEU", "", "Germany", 0, "old" },
	};
	for (const auto & c : cases) {
		StationInformation s("en");
		s.m_countryCode = c.country;
		s.m_provinceCode = c.province;
		s.m_province = "old";
		s.updateCountryNames(table);
		EXPECT_EQ(s.m_country.toStdString(), c.name) << c.country;
		EXPECT_EQ(s.m_continent, c.continent) << c.country;
		EXPECT_EQ(s.m_province.toStdString(), c.provinceName) << c.country;
	}
	StationInformation none("en");
	none.m_country = "Kept";
	none.m_continent = 3;
	none.m_province = "Kept too";
	none.m_provinceCode = "BB";
	none.updateCountryNames(table);
	EXPECT_EQ(none.m_country, "Kept");
	EXPECT_EQ(none.m_continent, 3);
	EXPECT_EQ(none.m_province, "Kept too");
}

TEST(StationInformation, WriteClimateDataOnlyWithUsableData) {
	KorvinaTest::ScratchDir dir;
	StationInformation s("en");
	EXPECT_FALSE(s.writeClimateData(ZEK::Path(dir.path("none.c6b"))));
	EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path("none.c6b"))));
	s.readInfo(fileInfo(writeClimateFile(dir.path("src.c6b"), completeYear())), 2, true, false);
	ASSERT_TRUE(s.writeClimateData(ZEK::Path(dir.path("copy.c6b"))));
	StationInformation back("en");
	back.readInfo(fileInfo(dir.path("copy.c6b")), 1, true, false);
	EXPECT_TRUE(back.hasUsableData());
	EXPECT_EQ(back.climateData().m_data[0], s.climateData().m_data[0]);
}
