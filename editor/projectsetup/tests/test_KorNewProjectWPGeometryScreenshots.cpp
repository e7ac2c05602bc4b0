#include <gtest/gtest.h>

#include <QComboBox>

#include "EditorTestPaths.h"
#include "KorNewProjectWPGeometry.h"
#include "WizardTestFixtures.h"

namespace {

class KorNewProjectWPGeometryScreenshots : public ::testing::Test {
protected:
	void SetUp() override {
		if (!WizardTest::screenshotPlatform())
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}
};

} // namespace


TEST_F(KorNewProjectWPGeometryScreenshots, LayersAndFreeGrid) {
	QWizard wizard;
	auto * page = new KorNewProjectWPGeometry(&wizard);
	const int id = wizard.addPage(page);
	std::vector<KORVINA::MaterialReference> materials(3);
	materials[0].m_displayName = "Lime plaster";
	materials[1].m_displayName = "Solid brick masonry";
	materials[2].m_displayName = "Mineral wool";
	page->setFromSeed(0, { { 0.015, "Lime plaster" }, { 0.24, "Solid brick masonry" }, { 0.12, "Mineral wool" } });
	page->setMaterials(materials);
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, id, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPGeometry_wall.png"));
	page->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(1);
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, id, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPGeometry_roof.png"));
	page->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(3);
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, id, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPGeometry_3D.png"));
}
