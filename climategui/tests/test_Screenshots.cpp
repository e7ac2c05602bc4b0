#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>
#include <KorvinaTest/ScratchDir.h>
#include <WTXGUI/ClimateLocationWidget.h>
#include <WTXGUI/ClimateTableViewDialog.h>
#include <WTXGUI/ClimateTreeSelector.h>
#include <WTXGUI/ClimateViewWidget.h>
#include <WTXGUI/StationInformation.h>

#include "WtxguiTestEnvironment.h"

using namespace WtxguiTest;

/* Pictures for a person to look at, taken when KORVINA_SCREENSHOT_DIR names the target folder
   (the screenshot test run under a virtual X server sets it). */

namespace {

/*! Settings whose built-in and user climate databases are the folders "std" and "user" of db. */
WTXGUI::ClimateGuiSettings databasesIn(const KorvinaTest::ScratchDir & db) {
	WTXGUI::ClimateGuiSettings s;
	s.m_climateDatabaseDir = QString::fromStdString(db.path("std"));
	s.m_userClimateDatabaseDir = QString::fromStdString(db.path("user"));
	return s;
}

QString screenshotDir() {
	const QString dir = qEnvironmentVariable("KORVINA_SCREENSHOT_DIR");
	if (!dir.isEmpty())
		QDir().mkpath(dir);
	return dir;
}

/*! A year of data with a seasonal temperature; with faults a few values are missing or implausible. */
WTX::ClimateDataLoader sampleYear(bool withFaults) {
	WTX::ClimateDataLoader l = completeYear("Potsdam");
	for (size_t h = 0; h < 8760; ++h) {
		const double day = h / 24.0;
		l.m_data[0][h] = 9 - 10 * std::cos(2 * M_PI * (day - 15) / 365) + 4 * std::sin(2 * M_PI * h / 24);
		l.m_data[1][h] = 75 + 15 * std::sin(2 * M_PI * h / 24);
		l.m_data[2][h] = std::max(0.0, 600 * std::sin(2 * M_PI * (h % 24 - 6) / 24));
		l.m_data[3][h] = std::max(0.0, 150 * std::sin(2 * M_PI * (h % 24 - 6) / 24));
		l.m_data[8][h] = (h % 97 < 3) ? 1.5 : 0;
	}
	if (withFaults) {
		l.m_data[0][5] = -9999;
		l.m_data[1][3] = 104;
		l.m_data[8][7] = -9999;
		l.m_data[2][2] = -20;
	}
	l.checkDataQuality();
	return l;
}

} // namespace

TEST(Screenshot, ClimateTableDialog) {
	const QString dir = screenshotDir();
	if (dir.isEmpty())
		GTEST_SKIP() << "KORVINA_SCREENSHOT_DIR not set";
	WTX::ClimateDataLoader l = sampleYear(true);
	WTXGUI::ClimateTableViewDialog dlg;
	QString saved;
	Panelo::Dialogs::hooks().exec = [&saved, &dir](QDialog & d) {
		d.show();
		QApplication::processEvents();
		saved = dir + "/climate_table_dialog.png";
		d.grab().save(saved);
		return 1;
	};
	dlg.showClimateData(l);
	EXPECT_TRUE(QFileInfo(saved).size() > 0);
}

TEST(Screenshot, ClimateStatisticsView) {
	const QString dir = screenshotDir();
	if (dir.isEmpty())
		GTEST_SKIP() << "KORVINA_SCREENSHOT_DIR not set";
	WTXGUI::StationInformation s("en");
	s.m_fileInfo = QFileInfo("/data/Potsdam.c6b");
	s.m_climateData = sampleYear(false);
	s.m_hasUsableData = true;
	WTXGUI::ClimateViewWidget w;
	w.resize(600, 900);
	w.setStation(s);
	w.show();
	QApplication::processEvents();
	const QString file = dir + "/climate_statistics_view.png";
	ASSERT_TRUE(w.grab().save(file));
}

TEST(Screenshot, ClimateLocationWidget) {
	const QString dir = screenshotDir();
	if (dir.isEmpty())
		GTEST_SKIP() << "KORVINA_SCREENSHOT_DIR not set";
	KorvinaTest::ScratchDir db;
	WTX::ClimateDataLoader potsdam = sampleYear(false);
	potsdam.m_city = "en: Potsdam";
	potsdam.m_country = "en: Germany";
	potsdam.m_source = "Test reference year";
	potsdam.m_latitudeInDeg = 52.38;
	potsdam.m_longitudeInDeg = 13.06;
	potsdam.m_elevation = 81;
	potsdam.m_timeZone = 1;
	potsdam.m_comment = "Hourly values of a typical year.";
	writeClimateFile(db.path(std::string("std/Europe/Germany/") + WTXGUI::ClimateLocationWidget::DEFAULT_STATION + ".c6b"), potsdam);
	writeClimateFile(db.path("std/Europe/Germany/Berlin.c6b"), sampleYear(false));
	writeClimateFile(db.path("std/Europe/Austria/Wien.c6b"), hourlyYear({ {0, 11}, {1, 70} }));
	writeClimateFile(db.path("user/My stations/Garden.c6b"), completeYear("Garden"));
	const WTXGUI::ClimateGuiSettings s = databasesIn(db);
	WTXGUI::ClimateLocationWidget w;
	w.resize(1300, 800);
	w.setSettings(s);
	w.ui().widgetTreeSelector->selectClimateByName(WTXGUI::ClimateLocationWidget::DEFAULT_STATION);
	w.show();
	QApplication::processEvents();
	const QString file = dir + "/climate_location_widget.png";
	ASSERT_TRUE(w.grab().save(file));
}

// the file tab after a weather file whose latitude the solver refuses: the reason and the
// reference that stays are readable in the description
TEST(Screenshot, ClimateLocationWidgetRefusedFile) {
	const QString dir = screenshotDir();
	if (dir.isEmpty())
		GTEST_SKIP() << "KORVINA_SCREENSHOT_DIR not set";
	KorvinaTest::ScratchDir db;
	// the kept reference's location stays in the fields
	WTX::ClimateDataLoader garden = completeYear("Garden");
	garden.m_latitudeInDeg = 51.05;
	garden.m_longitudeInDeg = 13.74;
	garden.m_timeZone = 1;
	const std::string good = writeClimateFile(db.path("own/Garden.c6b"), garden);
	WTX::ClimateDataLoader refused = completeYear("Beyond the pole");
	refused.m_latitudeInDeg = 95;
	const std::string bad = writeClimateFile(db.path("own/Pole.c6b"), refused);
	const WTXGUI::ClimateGuiSettings s = databasesIn(db);
	WTXGUI::ClimateLocationWidget w;
	w.resize(1280, 720);
	w.setSettings(s);
	w.show();
	for (const std::string & f : { good, bad }) {
		w.ui().lineEditClimateDataFilePath->setFilename(QString::fromStdString(f));
		QMetaObject::invokeMethod(&w, "on_lineEditClimateDataFilePath_editingFinished");
	}
	QApplication::processEvents();
	ASSERT_TRUE(w.grab().save(dir + "/climate_location_widget_refused_file.png"));
}
