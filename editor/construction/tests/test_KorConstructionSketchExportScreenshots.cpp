/*
 * Shows the one-dimensional sketch export dialog for a five-column wall and saves a picture of it.
 * The exec hook stands in for the modal loop, so the dialog is shown, grabbed and hidden without
 * user input. The test is skipped on platforms other than xcb.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>

#include <KORVINA/Interface.h>
#include <Panelo/Dialogs.h>

#include "ConstructionTestFixtures.h"
#include "EditorTestPaths.h"
#include "KorConstructionSketchExportDialog1D.h"

using namespace ConstructionTest;
using KORVINA::Assignment;

namespace {

class KorConstructionSketchExportScreenshots : public ConstructionFixture {
protected:
	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}
};

} // namespace


TEST_F(KorConstructionSketchExportScreenshots, Dialog1D) {
	KORVINA::Project p = gridProject({ 0.015, 0.12, 0.12, 0.1, 0.0125 }, { 1.0 });
	// Brick fills columns 0 to 2, insulation column 3 and brick column 4; the interface lies on
	// the left side of column 0.
	p.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Brick", 0, 0, 2, 0),
		assignment(Assignment::AT_Material, "Insulation", 3, 0, 3, 0),
		assignment(Assignment::AT_Material, "Brick", 4, 0, 4, 0),
		assignment(Assignment::AT_Interface, "Outside", 0, 0, 0, 0, Assignment::AL_Left) };
	loadProject(p);
	KORVINA::Interface outside;
	outside.m_name = "Outside";
	outside.m_type = KORVINA::Interface::IT_EngineeringOutdoor;
	project().m_conditions.m_interfaces.push_back(outside);

	KorConstructionSketchExportDialog1D dialog(nullptr);
	dialog.resize(1000, 620);
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		d.show();
		// Lets pending show and layout events run before the dialog is grabbed.
		QCoreApplication::processEvents();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(d.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorConstructionSketchExportDialog1D.png"));
		d.hide();
		return int(QDialog::Rejected);
	};
	dialog.exec();
	EXPECT_GT(dialog.m_lineEditResolution->text().toInt(), 0);
}
