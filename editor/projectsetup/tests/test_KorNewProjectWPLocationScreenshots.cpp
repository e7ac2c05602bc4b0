/*
 * Writes climate files into scratch databases, puts the location page into a wizard and has it
 * grabbed as a PNG, unless SetUp() finds a platform that cannot take screenshots.
 */
#include <gtest/gtest.h>

#include "EditorTestPaths.h"
#include "KorNewProjectWPLocation.h"
#include "WizardTestFixtures.h"

namespace {

class KorNewProjectWPLocationScreenshots : public ::testing::Test {
protected:
	void SetUp() override {
		if (!WizardTest::screenshotPlatform())
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}
	WizardTest::ScratchDatabases	m_db;
};

} // namespace


TEST_F(KorNewProjectWPLocationScreenshots, StandardAndUserDatabase) {
	m_db.writeClimateFile("Europe/Germany/Dresden.c6b", false, WizardTest::ClimateFileDef{ "Dresden", "Germany", 13.74, 51.05, 120 });
	m_db.writeClimateFile("Europe/Germany/Potsdam.c6b", false, WizardTest::ClimateFileDef{ "Potsdam", "Germany", 13.06, 52.38, 81 });
	// The true flag puts this file into the user database, so the picture shows entries from both
	// databases.
	m_db.writeClimateFile("Holzkirchen measured.c6b", true, WizardTest::ClimateFileDef{ "Holzkirchen", "Germany", 11.7, 47.88, 680 });
	QWizard wizard;
	const int id = wizard.addPage(new KorNewProjectWPLocation(&wizard));
	wizard.addPage(new QWizardPage(&wizard));
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, id, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPLocation.png"));
}
