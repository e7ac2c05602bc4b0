/*
 * Shows the preferences pages, the about box and two tabs of the constants widget one after the
 * other and saves a picture of each into KORVINA_SCREENSHOT_DIR. The resources and a KorSettings
 * object with defaults and the built-in quantity list are set up before the first widget is built.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QTabWidget>

#include <Panelo/Dialogs.h>
#include <ZEK/QuantityManager.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorAboutDialog.h"
#include "KorConstantsWidget.h"
#include "KorPreferencesDialog.h"
#include "KorResources.h"
#include "KorSettings.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorDialogScreenshots";

// mkpath() also succeeds for a directory that exists, so it can run for each picture.
void saveScreenshot(QWidget & widget, const QString & name) {
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
}

} // namespace


/*! Pictures of the preferences pages, the about box and the constants dialog for a person to look
	at; only on a virtual X server. */
TEST(KorDialogScreenshots, PreferencesAboutAndConstants) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorResources::init();
	// Starts from an empty store, so that values left by an earlier run cannot change the
	// pictures.
	QSettings(ORGANIZATION, APPLICATION).clear();
	KorvinaTest::ScratchDir dir;
	{
		KorSettings settings(ORGANIZATION, APPLICATION);
		settings.setDefaults();
		settings.m_installDir = QString::fromStdString(dir.path("install"));
		settings.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());

		KorPreferencesDialog prefs(nullptr);
		const char * const pageNames[] = { "Appearance", "Directories", "Tools", "URLs" };
		for (int page = 0; page < 4; ++page) {
			Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
				d.show();
				// Lets pending layout and paint events run before the widget is grabbed.
				QCoreApplication::processEvents();
				saveScreenshot(d, QString("KorPreferencesDialog_%1.png").arg(pageNames[page]));
				d.reject();
				return d.result();
			};
			EXPECT_FALSE(prefs.edit(page));
		}

		KorAboutDialog about(nullptr);
		about.show();
		QCoreApplication::processEvents();
		saveScreenshot(about, "KorAboutDialog.png");

		KorConstantsWidget constants(nullptr);
		constants.show();
		QCoreApplication::processEvents();
		saveScreenshot(constants, "KorConstantsWidget_constants.png");
		constants.findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
		QCoreApplication::processEvents();
		saveScreenshot(constants, "KorConstantsWidget_quantities.png");
	}
	// Cleared after the block, when the settings object and the widgets are gone, so that nothing
	// they might write stays behind.
	QSettings(ORGANIZATION, APPLICATION).clear();
}
