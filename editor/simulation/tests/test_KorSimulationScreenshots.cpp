/*
 * Takes pictures of the simulation view and its dialogs and saves them as PNG files in
 * KORVINA_SCREENSHOT_DIR. One test opens Wall1D, grabs the view once for each of three tabs and
 * once more with an invalid field, then grabs three dialogs with sample data. The run request
 * dialog is simply shown, while the salt and VOC dialogs are run through edit(), where an exec
 * hook takes the picture and cancels. The check on a picture is only that it could be saved; how
 * it looks is left to the viewer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTest>

#include <KORVINA/ModelSettingsSalt.h>
#include <KORVINA/ModelSettingsVOC.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorSaltModelOptionsDialog.h"
#include "KorSettings.h"
#include "KorSimulationRunRequestDialog.h"
#include "KorSimulationStartWidget.h"
#include "KorSimulationView.h"
#include "KorVOCModelOptionsDialog.h"
#include "SimulationTestEnvironment.h"
#include "ui_KorSimulationView.h"

namespace {

void saveScreenshot(QWidget & widget, const QString & name) {
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	// A failed save is reported without ending the test, so the remaining pictures are still
	// taken.
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
}

/*! Shows the dialog from edit() long enough to take its picture. */
void pictureOnExec(const QString & name) {
	// The name is captured by value because the hook runs later, inside edit(), when this function
	// has already returned.
	Panelo::Dialogs::hooks().exec = [name](QDialog & dialog) {
		dialog.show();
		// Layout and painting need a pass of the event loop before the grab.
		QCoreApplication::processEvents();
		saveScreenshot(dialog, name);
		dialog.hide();
		return static_cast<int>(QDialog::Rejected);
	};
}

} // namespace


/*! Pictures of the simulation view and its dialogs for a person to look at; only on a virtual X server. */
TEST(KorSimulationScreenshots, ViewAndDialogs) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorvinaTest::ScratchDir dir;
	SimulationTest::EditorObjects objects;
	SimulationTest::TestAppInterface app;
	// The draw function is static state of the widget class and outlives the view, so it is set
	// before the view is built and replaced by an empty one after the view is gone.
	KorSimulationStartWidget::setIconDraw([]() { return 4.0; });
	objects.m_settings->m_installDir = "/opt/korvina";
	{
		KorSimulationView view(nullptr);
		objects.openWall1D(dir.path("Wall1D"));
		view.resize(1600, 720);
		view.show();
		QCoreApplication::processEvents();
		const char * const names[] = { "simulation_model_options.png", "simulation_solver_options.png",
			"simulation_performance_options.png" };
		for (int tab = 0; tab < 3; ++tab) {
			view.ui()->tabWidget->setCurrentIndex(tab);
			QCoreApplication::processEvents();
			saveScreenshot(view, names[tab]);
		}
		// a field in red: the command line refuses and names it
		view.ui()->tabWidget->setCurrentIndex(0);
		// The field sits on a nested page and is found by its object name. With the old text
		// selected, the typed keys replace it instead of adding to it.
		Panelo::ValidatingLineEdit * period = view.findChild<Panelo::ValidatingLineEdit *>("lineEditRestartRealTimeDt");
		period->selectAll();
		QTest::keyClicks(period, "1,200");
		QCoreApplication::processEvents();
		saveScreenshot(view, "simulation_red_field.png");
	}
	KorSimulationStartWidget::setIconDraw(KorSimulationStartWidget::IconDraw());
	{
		KorSimulationRunRequestDialog dialog(nullptr);
		dialog.show();
		QCoreApplication::processEvents();
		saveScreenshot(dialog, "simulation_run_request.png");
	}
	{
		KorSaltModelOptionsDialog dialog(nullptr);
		KORVINA::ModelSettingsSalt salt;
		salt.m_saltDatabase = ZEK::Path(std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/salts.sdb");
		salt.m_saltSpeciesIDs = "Na+ Cl- NaCl";
		// The hook has to be in place before edit() is called, as the picture is taken from within
		// that call.
		pictureOnExec("simulation_salt_dialog.png");
		dialog.edit(salt);
	}
	{
		KorVOCModelOptionsDialog dialog(nullptr);
		KORVINA::ModelSettingsVOC voc;
		voc.m_vocDatabase = ZEK::Path(std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/pollutants.vdb");
		voc.m_vocID = "toluene";
		voc.m_materialMapping["Render [2001]"] = "Air";
		voc.m_materialMapping["Masonry [2002]"] = "Gypsum Board";
		pictureOnExec("simulation_voc_dialog.png");
		dialog.edit(voc);
	}
}
