#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QDir>
#include <QGuiApplication>
#include <QSettings>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowScreenshots";

void saveScreenshot(QWidget & widget, const QString & name) {
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
}

} // namespace


/*! Pictures of the main window for a person to look at; only on a virtual X server. */
TEST(KorMainWindowScreenshots, WelcomePageAndWall1D) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorResources::init();
	MainWindowTest::declineDataUpgrade();
	QSettings(ORGANIZATION, APPLICATION).clear();
	KorvinaTest::ScratchDir dir;
	{
		KorSettings settings(ORGANIZATION, APPLICATION);
		settings.setDefaults();
		settings.m_directories[0] = QString::fromStdString(dir.path("db"));
		settings.m_directories[1] = QString::fromStdString(dir.path("userdb"));
		EXPECT_EQ(KorSettings::detectFontPointSize(), 10);

		KorMainWindow window;
		window.resize(1280, 800);
		window.show();
		QCoreApplication::processEvents();
		saveScreenshot(window, "KorMainWindow_welcome.png");

		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", dir.path("Wall1D"),
			std::filesystem::copy_options::recursive);
		window.projectHandler().loadProject(&window, QString::fromStdString(dir.path("Wall1D/Wall1D.k6p")), false);
		ASSERT_TRUE(window.projectHandler().isValid());
		QCoreApplication::processEvents();
		saveScreenshot(window, "KorMainWindow_Wall1D.png");
	}
	QSettings(ORGANIZATION, APPLICATION).clear();
}
