// A picture of the weather-data choice after a version-5 conversion; only on a virtual X server.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <Panelo/Dialogs.h>

#include "EditorTestPaths.h"
#include "KorProjectImportClimateSelectionDialog.h"
#include "KorSettings.h"

TEST(KorProjectImportClimateSelectionScreenshots, StationAndConditions) {
	// The other tests do not need a real window, but a picture does, so any other platform skips
	// this test instead of failing it.
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorSettings settings("KorvinaTest", "EditorImportexportScreenshots");
	const char * cities[] = { "Potsdam", "Holzkirchen", "Ulm" };
	for (int i = 0; i < 3; ++i) {
		KorSettings::WeatherStation s;
		s.m_city = cities[i];
		s.m_country = "Germany";
		s.m_displayText = QString("[DE_%1.c6b] %1, Germany").arg(s.m_city);
		s.m_source = "Test reference year 2011";
		s.m_comment = "Hourly values of a moderately cold year.";
		s.m_filePath = ZEK::Path("${Climate Database}/DE_" + s.m_city.toStdString() + ".c6b");
		// Potsdam and Holzkirchen are built in and Ulm is not, so the picture shows both colours
		// of the list.
		s.m_builtIn = i < 2;
		s.m_longitude = 13.06 - i;
		s.m_latitude = 52.38 - i;
		settings.m_weatherStations.push_back(s);
	}
	typedef KORVINA::ClimateCond CC;
	std::vector<CC> conditions(5);
	const char * names[] = { "Outdoor temperature", "Outdoor humidity", "Direct radiation", "Diffuse radiation",
		"Rain" };
	const CC::condition_t types[] = { CC::CT_Temperature, CC::CT_RelativeHumidity, CC::CT_SWRadiationDirect,
		CC::CT_SWRadiationDiffuse, CC::CT_RainFluxNormal };
	for (int i = 0; i < 5; ++i) {
		conditions[static_cast<std::size_t>(i)].m_name = names[i];
		conditions[static_cast<std::size_t>(i)].m_type = types[i];
		// Outdoor humidity alone is constant, so the table shows a row that cannot be ticked
		// beside rows that can and the locked radiation rows.
		conditions[static_cast<std::size_t>(i)].m_kind = i == 1 ? CC::CK_Constant : CC::CK_TabulatedData;
	}

	KorProjectImportClimateSelectionDialog dialog(nullptr);
	// Stands in for the modal loop: the dialog is shown and pending events are processed so that
	// it is laid out before it is grabbed. Accepting it at the end provides the result that the
	// hook returns.
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		d.findChild<QComboBox *>("comboBoxClimate")->setCurrentIndex(1);
		d.show();
		QCoreApplication::processEvents();
		// Saving does not create directories, so the target directory has to exist first.
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(d.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorProjectImportClimateSelectionDialog.png"));
		d.accept();
		return d.result();
	};
	dialog.selectClimateData(conditions);
	// Entry 0 is the one without weather data, so index 1 is the first station in the settings.
	EXPECT_EQ(dialog.climateDataFilePath(), QString("${Climate Database}/DE_Potsdam.c6b"));
}
