/*
 * Renders the material database dialog with four fixture materials and stores two pictures of it,
 * one for each of two selected rows. The test fills the material lists of a local settings object
 * through entry(), then builds the widget and runs it modally. A timer callback inside the
 * dialog's event loop selects rows, calls saveScreenshot() and closes the dialog. Settings are
 * kept under a separate organization and application name and cleared before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QTableView>
#include <QTimer>

#include <Panelo/Dialogs.h>
#include <ZEK/Exception.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMaterialDBEntry.h"
#include "KorMaterialDBTableModel.h"
#include "KorMaterialDBWidget.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "MaterialFunctionFixtures.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMaterialDBWidgetScreenshots";

void saveScreenshot(QWidget & widget, const QString & name) {
	// Handles pending events first, so that selection and layout changes made just before are in
	// the grabbed picture.
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	// A failed save marks the test as failed but does not leave the function, so the callback
	// still reaches reject() and the dialog closes.
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
}

// Takes the material by value: name and density are changed on a copy, so the test can pass the
// same m four times.
KorMaterialDBEntry entry(PORA::Material m, const KorvinaTest::ScratchDir & dir, const std::string & file,
	int id, const char * name, double rho)
{
	m.m_identification.m_name.setString(name, "en");
	m.m_paraStorage[PORA::Material::MP_RHO].set("RHO", rho);
	PORA::Material read = MaterialFunctionFixtures::writtenAndRead(m, dir, file);
	// Set on the material read back, after the file round trip, so the entry carries exactly the
	// given id.
	read.m_ID = id;
	// prepared as the database thread leaves them, so that the parametrization icons show
	try {
		read.prepareCalculation(true);
	}
	catch (ZEK::Exception &) {
		// Non-fatal: the entry is still returned and the dialog still shown.
		ADD_FAILURE() << "the fixture material cannot be prepared";
	}
	KorMaterialDBEntry e(read);
	e.m_thermalValid = true;
	e.m_hygrothermalValid = true;
	return e;
}

} // namespace


/*! The dialog with a selected material, its comments, dates and charts; only on a virtual X server. */
TEST(KorMaterialDBWidgetScreenshots, SelectedMaterial) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorvinaTest::MessageRecorder log;
	KorvinaTest::ScratchDir dir;
	QSettings(ORGANIZATION, APPLICATION).clear();
	{
		KorSettings settings(ORGANIZATION, APPLICATION);
		KorProjectHandler handler;
		settings.m_directories[KorSettings::MaterialDatabase] = QString::fromStdString(dir.path(""));
		settings.m_directories[KorSettings::UserMaterialDatabase] = QString::fromStdString(dir.path("user"));
		PORA::Material m = MaterialFunctionFixtures::hygricMaterial();
		m.m_identification.m_comments.setString("Solid brick, fired at 1000 C;Values measured on three samples;"
			"Source: laboratory report 12/2015", "en");
		m.m_identification.m_dataSheetSource = "Producer data sheet, edition 2014";
		m.m_identification.m_date = "05.03.2015";
		m.m_identification.m_samplingDate = "12.01.2015";
		settings.m_dbMaterials.push_back(entry(m, dir, "brick_12.m6", 12, "Solid brick", 1800));
		settings.m_dbMaterials.push_back(entry(m, dir, "plaster_13.m6", 13, "Lime plaster", 1600));
		settings.m_dbMaterials.push_back(entry(m, dir, "concrete_14.m6", 14, "Concrete C30/37", 2300));
		settings.m_userDbMaterials.push_back(entry(m, dir, "own_20001.m6", 20001, "Own brick", 1750));

		KorMaterialDBWidget widget;
		widget.resize(1500, 850);
		// pictures taken while the dialog runs, as a user sees it
		QTimer::singleShot(0, &widget, [&widget]() {
			QTableView * table = widget.findChild<QTableView *>("tableViewMaterialDB");
			table->selectRow(0);
			widget.findChild<QCheckBox *>("checkBoxShowMateriaData")->setChecked(true);
			saveScreenshot(widget, "KorMaterialDBWidget.png");
			// Rows count from zero, so this is the fourth row, and the four entries added above
			// are just enough for it.
			table->selectRow(3);
			saveScreenshot(widget, "KorMaterialDBWidget_user.png");
			widget.reject();
		});
		// Blocks until the callback calls reject(); the zero timer set before fires only once this
		// loop runs.
		widget.exec();
	}
	// Placed after the inner block, when widget, handler and settings are already destroyed, so
	// nothing they stored by then remains.
	QSettings(ORGANIZATION, APPLICATION).clear();
}
