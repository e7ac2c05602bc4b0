#ifndef InterfaceScreenshotFixtureH
#define InterfaceScreenshotFixtureH

// The editor objects behind the pictures of the interface dialog and its pages: settings with
// defaults, a new project in the project handler and the main-window stand-in; the pictures are
// taken on a virtual X server only, every other platform skips them.

#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <KORVINA/Project.h>
#include <ZEK/Path.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace InterfaceTest {

/*! Base of the screenshot suites (each suite a class of its own, named *Screenshots). */
class ScreenshotFixture : public ::testing::Test {
protected:
	ScreenshotFixture() :
		m_settings("KorvinaTest", "EditorInterfacesScreenshots")
	{
		m_settings.setDefaults();
		m_handler.setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
		m_handler.newProject(nullptr);
	}

	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	}

	/*! Makes the file the project's location climate. */
	void setLocationClimate(const std::string & path) {
		m_handler.project().m_init.m_climateDataFilePath = ZEK::Path(path);
	}

	/*! Makes the location climate of the bundled wall example the project's. */
	void useExampleClimate() {
		setLocationClimate(std::string(KORVINA_SOURCE_DIR) + "/examples/WallHM/climate/SampleTown.wac");
	}

	/*! The path of the picture file in the screenshot folder, which is made when missing. */
	static QString picturePath(const QString & file) {
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		return QString(KORVINA_SCREENSHOT_DIR) + "/" + file;
	}

	EditorTest::TestAppInterface	m_app;
	KorSettings						m_settings;
	KorProjectHandler				m_handler;
};

} // namespace InterfaceTest

#endif // InterfaceScreenshotFixtureH
