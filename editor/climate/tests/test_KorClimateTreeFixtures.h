#ifndef test_KorClimateTreeFixturesH
#define test_KorClimateTreeFixturesH

// Climate databases in a scratch directory and climate files written with the landed writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include <KorvinaTest/ScratchDir.h>
#include <WTX/ClimateDataLoader.h>

#include "KorSettings.h"

namespace ClimateTreeTest {

using WTX::ClimateDataLoader;

/*! Bit of a climate component in a component mask. */
constexpr unsigned int bit(ClimateDataLoader::ClimateComponents c) { return 1u << c; }

/*! What a test climate file holds. */
struct ClimateFile {
	std::string			city = "Dresden";
	std::string			country = "Germany";
	/*! Components whose values are all missing. */
	unsigned int		missing = 0;
	/*! Time points in s; empty: one hourly year without time points. */
	std::vector<double>	timePoints;
};

/*! A plausible value per component. */
inline double typicalValue(unsigned int component) {
	const double values[ClimateDataLoader::NUM_CLIMATE_COMPONENTS] = { 12, 70, 300, 80, 200, 3.5, 320, 101325, 0.2 };
	return values[component];
}

/*! Writes a climate file (".c6b") with the landed writer; parent directories are created. */
inline void writeClimateFile(const std::string & path, const ClimateFile & fileDef = ClimateFile()) {
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	ClimateDataLoader loader;
	loader.m_city = fileDef.city;
	loader.m_country = fileDef.country;
	loader.m_source = "Test";
	loader.m_comment = "written by the test";
	loader.m_longitudeInDeg = 13.74;
	loader.m_latitudeInDeg = 51.05;
	loader.m_elevation = 120;
	loader.m_timeZone = 1;
	loader.m_dataTimePoints = fileDef.timePoints;
	const std::size_t n = fileDef.timePoints.empty() ? ClimateDataLoader::HOURS_PER_YEAR : fileDef.timePoints.size();
	for (unsigned int i = 0; i < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++i)
		loader.m_data[i].assign(n, (fileDef.missing & (1u << i)) ? ClimateDataLoader::MISSING_VALUE : typicalValue(i));
	loader.writeClimateDataZEK(path);
}

/*! One hourly year written as explicit time points (1 h ... 8760 h). */
inline std::vector<double> hourlyYear() {
	std::vector<double> t;
	for (unsigned int i = 1; i <= ClimateDataLoader::HOURS_PER_YEAR; ++i)
		t.push_back(i*3600.0);
	return t;
}

/*! An EPW weather file of one hourly year. */
inline std::string epwText(const std::string & city, const std::string & country) {
	std::string text = "LOCATION," + city + ",-," + country + ",IWEC Data,103840,52.47,13.40,1.0,48.0\n"
		"DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
		"HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,test year\nCOMMENTS 2\n"
		"DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
	const int days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	for (int m = 0; m < 12; ++m)
		for (int d = 1; d <= days[m]; ++d)
			for (int h = 1; h <= 24; ++h)
				text += "2005," + std::to_string(m + 1) + "," + std::to_string(d) + "," + std::to_string(h)
					+ ",60,?,4.5,1.0,80,100500,0,0,310,0,120,60,0,0,0,0,240,3.2,5,5,20,9999,9,999999999,0,0,0,0,0,0,0\n";
	return text;
}

/*! Settings whose built-in and user climate databases lie in a scratch directory. */
class ClimateDbFixture : public ::testing::Test {
protected:
	ClimateDbFixture() :
		m_settings(new KorSettings("KorvinaTest", "EditorClimateTree"))
	{
		m_settings->m_directories[KorSettings::ClimateDatabase] = builtInDir();
		m_settings->m_directories[KorSettings::UserClimateDatabase] = userDir();
		m_settings->m_langId = "en";
		std::filesystem::create_directories(m_dir.path("builtin"));
		std::filesystem::create_directories(m_dir.path("user"));
	}

	QString builtInDir() const { return QString::fromStdString(m_dir.path("builtin")); }
	QString userDir() const { return QString::fromStdString(m_dir.path("user")); }
	/*! Path of a file below the built-in database. */
	std::string builtIn(const std::string & relativePath) const { return m_dir.path("builtin/" + relativePath); }
	/*! Path of a file below the user database. */
	std::string user(const std::string & relativePath) const { return m_dir.path("user/" + relativePath); }

	KorvinaTest::ScratchDir			m_dir;
	std::unique_ptr<KorSettings>	m_settings;
};

} // namespace ClimateTreeTest

#endif // test_KorClimateTreeFixturesH
