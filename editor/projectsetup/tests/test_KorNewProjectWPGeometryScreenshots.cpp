/*
 * Renders the geometry page of the new project wizard and writes pictures of it to the screenshot
 * folder. One test puts a single page through three geometry types. The other types a malformed
 * thickness into the layer table and catches the wizard together with the tooltip that gives the
 * reason. The locale and the number convention are process-wide, so that test sets them before it
 * builds a wizard and puts them back at the end of each turn.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>

#include "EditorTestPaths.h"
#include "KorNewProjectWPGeometry.h"
#include "WizardTestFixtures.h"
#include <KorvinaTest/TipScreenshot.h>

namespace {

class KorNewProjectWPGeometryScreenshots : public ::testing::Test {
protected:
	void SetUp() override {
		// GTEST_SKIP in SetUp() also keeps the test body from running, so no window is opened on
		// another platform.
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
	// Only the combo box changes between the pictures; the page keeps its three layers and
	// materials.
	page->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(1);
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, id, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPGeometry_roof.png"));
	page->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(3);
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, id, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPGeometry_3D.png"));
}


// What the user sees after Enter on "0.24e" in the first layer's thickness: the editor with the
// text, the reason below it, on a C and on a German desktop.
TEST_F(KorNewProjectWPGeometryScreenshots, RefusedLayerThickness) {
	for (const char * desktop : { "C", "de_DE.UTF-8" }) {
		SCOPED_TRACE(desktop);
		const bool german = std::string(desktop) != "C";
		// The C turn switches nothing and needs the locale still at C, hence the reset at the end
		// of the loop.
		if (german) {
			ASSERT_NE(std::setlocale(LC_ALL, desktop), nullptr) << "the locale " << desktop << " is missing";
			QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
		}
		Panelo::LanguageHandler::setNumberConvention();
		QWizard wizard;
		auto * page = new KorNewProjectWPGeometry(&wizard);
		wizard.addPage(page);
		// With a page to follow, QWizard offers Next instead of Finish on the geometry page.
		wizard.addPage(new QWizardPage(&wizard));
		std::vector<KORVINA::MaterialReference> materials(2);
		materials[0].m_displayName = "Lime plaster";
		materials[1].m_displayName = "Solid brick masonry";
		page->setFromSeed(0, { { 0.015, "Lime plaster" }, { 0.24, "Solid brick masonry" } });
		page->setMaterials(materials);
		wizard.show();
		QApplication::setActiveWindow(&wizard);
		ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
		QTableWidget * table = page->findChild<QTableWidget *>("tableWidgetLayers");
		table->setFocus();
		// Row 1, column 0 is the thickness of the brick layer, seeded with 0.24.
		table->setCurrentCell(1, 0);
		table->editItem(table->item(1, 0));
		QCoreApplication::processEvents();
		Panelo::ValidatingLineEdit * edit = table->findChild<Panelo::ValidatingLineEdit *>();
		ASSERT_NE(edit, nullptr);
		edit->selectAll();
		QTest::keyClicks(edit, "0.24e");
		QTest::keyClick(edit, Qt::Key_Return);
		// Several rounds, because handling one event can post another.
		for (int i = 0; i < 3; ++i)
			QCoreApplication::processEvents();
		ASSERT_TRUE(QToolTip::isVisible());
		KorvinaTest::saveWindowWithTip(&wizard, QString(KORVINA_SCREENSHOT_DIR),
			QString("KorNewProjectWPGeometry_refused_layer_%1.png").arg(german ? "de" : "C"));
		QToolTip::hideText();
		std::setlocale(LC_ALL, "C");
		QLocale::setDefault(QLocale(QLocale::English));
		Panelo::LanguageHandler::setNumberConvention();
	}
}
