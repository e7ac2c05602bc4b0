/*
 * Grabs the materials page into PNG files under KORVINA_SCREENSHOT_DIR, once with seed rows in
 * different states and once after a repeated pick; SetUp() skips both where the platform cannot
 * take screenshots.
 */
#include <gtest/gtest.h>

#include "EditorTestPaths.h"
#include "KorNewProjectWPMaterials.h"
#include "WizardTestFixtures.h"

namespace {

class KorNewProjectWPMaterialsScreenshots : public ::testing::Test {
protected:
	void SetUp() override {
		if (!WizardTest::screenshotPlatform())
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}
	WizardTest::ScratchDatabases	m_db;
};

} // namespace


TEST_F(KorNewProjectWPMaterialsScreenshots, SeedRowsWithStatuses) {
	KorWizardSeedMaterial matched;
	matched.m_sourceId = 11;
	matched.m_reference = m_db.addMaterial("Solid brick masonry", 11, true);
	matched.m_reference.m_color = ZEK::Color(200, 90, 60);
	// The file wool.m6 is never added to the scratch database, so this row appears as unusable.
	KorWizardSeedMaterial missing;
	missing.m_reference.m_displayName = "Mineral wool (imported)";
	missing.m_reference.m_filename = ZEK::Path("${Material Database}/wool.m6");
	missing.m_reference.m_color = ZEK::Color(240, 220, 90);
	KorWizardSeedMaterial thermal;
	thermal.m_sourceId = 12;
	thermal.m_reference = m_db.addMaterial("Steel", 12, false);

	QWizard wizard;
	auto * page = new KorNewProjectWPMaterials(&wizard);
	const int id = wizard.addPage(page);
	page->setFromSeed({ matched, missing, thermal });
	// Comes after setFromSeed() and so shows as an additional row below the seed rows.
	page->materialAdded(m_db.addMaterial("Lime plaster", 14, true));
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, id, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPMaterials.png"));
}


TEST_F(KorNewProjectWPMaterialsScreenshots, MaterialPickedTwice) {
	const KORVINA::MaterialReference brick = m_db.addMaterial("Solid brick", 11, true);
	QWizard wizard;
	auto * page = new KorNewProjectWPMaterials(&wizard);
	const int id = wizard.addPage(page);
	page->materialAdded(brick);
	page->materialAdded(m_db.addMaterial("Lime plaster", 14, true));
	// The second pick adds no row; the picture shows the message and the selected first row.
	page->materialAdded(brick);
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, id, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPMaterials_pickedTwice.png"));
}
