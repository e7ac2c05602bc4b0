#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWizard>

#include <KORVINA/Init.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Parameter.h>

#include "EditorTestPaths.h"
#include "KorInput2DConstructionDialog.h"
#include "KorNewProjectWizardDialog.h"
#include "KorNewProjectWPGeometry.h"
#include "KorNewProjectWPInterfaces.h"
#include "KorNewProjectWPMaterials.h"
#include "KorProjectHandler.h"
#include "KorProjectInformationDialog.h"
#include "KorProjectPropertiesView.h"
#include "WizardTestFixtures.h"

namespace {

void picture(QWidget & w, const QString & name) {
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(w.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
}

/*! Goes forward to the page with that id. */
void goTo(QWizard & wizard, int id) {
	while (wizard.currentId() < id) {
		const int before = wizard.currentId();
		wizard.next();
		ASSERT_NE(wizard.currentId(), before);
	}
}

} // namespace


/*! Pictures of the wizard's introduction, interfaces and outputs pages, for a person to look at;
	only on a virtual X server. */
TEST(KorNewProjectWizardScreenshots, IntroductionInterfacesAndOutputs) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	WizardTest::ScratchDatabases db;
	db.writeClimateFile("DE/Potsdam.c6b");
	const KORVINA::MaterialReference brick = db.addMaterial("Brick", 11, true);
	WizardTest::AppWithMaterialDB app;

	for (int geometryType : { 0, 2 }) {
		KorNewProjectWizardDialog wizard(nullptr);
		wizard.resize(wizard.minimumWidth(), 680);
		wizard.show();
		if (geometryType == 0)
			picture(wizard, "wizard_introduction.png");
		goTo(wizard, 4);
		wizard.materialsPage()->materialAdded(brick);
		goTo(wizard, 5);
		wizard.geometryPage()->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(geometryType);
		if (geometryType == 2) {
			// a free grid goes on with its construction drawn: one element of brick beside one of none
			Panelo::Dialogs::hooks().exec = [&brick](QDialog & dialog) {
				KorInput2DConstructionDialog * drawing = qobject_cast<KorInput2DConstructionDialog *>(&dialog);
				if (drawing == nullptr)
					return int(QDialog::Rejected);
				KORVINA::Assignment a;
				a.m_type = KORVINA::Assignment::AT_Material;
				a.m_location = KORVINA::Assignment::AL_Element;
				a.m_reference = brick.m_displayName;
				a.m_range.set(0, 0, 0, 1, 0, 0);
				drawing->setConstructionGrid({ 0.1, 0.2 }, { 0.5 }, { a });
				return int(QDialog::Accepted);
			};
			wizard.geometryPage()->findChild<QPushButton *>("pushButton2DConstruction")->click();
			Panelo::Dialogs::restoreDefaults();
		}
		goTo(wizard, 6);
		picture(wizard, geometryType == 0 ? "wizard_interfaces_wall.png" : "wizard_interfaces_2d.png");
		if (geometryType == 0) {
			goTo(wizard, 7);
			picture(wizard, "wizard_outputs.png");
			// back to the interfaces, which are skipped now: the outputs page offers no surface outputs
			wizard.back();
			wizard.interfacesPage()->findChild<QCheckBox *>("checkBoxSkip")->setChecked(true);
			goTo(wizard, 7);
			picture(wizard, "wizard_outputs_interfaces_skipped.png");
		}
		wizard.hide();
	}
}


/*! Pictures of the project information dialog and the project properties view. */
TEST(KorNewProjectWizardScreenshots, InformationDialogAndPropertiesView) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	WizardTest::ScratchDatabases db;
	const std::string climateFile = db.writeClimateFile("DE/Potsdam.c6b");
	EditorTest::TestAppInterface app;
	KorProjectHandler handler;
	handler.setNewProjectWizard([](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
		p.m_projectName = "Brick wall with interior insulation";
		p.m_location = "Potsdam";
		p.m_constructionID = "AW-03";
		p.m_userName = "A. Tester";
		p.m_company = "Building Physics Lab";
		p.m_description = "<p>Existing brick wall, <b>40 mm</b> interior insulation.</p>";
		p.m_comment = "<p>Hygrothermal check of the <i>retrofit</i> variant.</p>";
		p.m_init.m_climateDataFilePath = ZEK::Path("${Climate Database}/DE/Potsdam.c6b");
		p.m_init.m_para[KORVINA::Init::P_Albedo] = ZEK::Parameter("Albedo", 0.2, "---");
		return true;
	});
	handler.newProject(nullptr);
	{
		KorProjectInformationDialog dialog(nullptr);
		dialog.resize(700, 560);
		dialog.show();
		picture(dialog, "project_information_dialog.png");
		dialog.hide();
	}
	{
		KorProjectPropertiesView view(nullptr);
		handler.setModified(KorProjectHandler::AllModified, nullptr);
		view.resize(1400, 800);
		view.show();
		picture(view, "project_properties_view.png");
		view.hide();
	}
}


/*! The location entries of the climate page show their units wherever the view is shown: beside
	the description on a wide screen, and on a laptop screen's share of the main window. */
TEST(KorNewProjectWizardScreenshots, LocationEntriesShowTheirUnits) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	WizardTest::ScratchDatabases db;
	db.writeClimateFile("DE/Potsdam.c6b");
	EditorTest::TestAppInterface app;
	KorProjectHandler handler;
	handler.setNewProjectWizard([](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
		p.m_init.m_climateDataFilePath = ZEK::Path("${Climate Database}/DE/Potsdam.c6b");
		return true;
	});
	handler.newProject(nullptr);
	for (const QSize & size : { QSize(1872, 900), QSize(1232, 700), QSize(976, 640) }) {
		SCOPED_TRACE(size.width());
		KorProjectPropertiesView view(nullptr);
		handler.setModified(KorProjectHandler::AllModified, nullptr);
		view.resize(size);
		view.show();
		// both tabs of the climate choice: database and own data file
		for (int tab : { 0, 1 }) {
			view.findChild<QTabWidget *>("tabWidget")->setCurrentIndex(tab);
			picture(view, QString("project_properties_view_%1_tab%2.png").arg(size.width()).arg(tab));
			QStringList clipped;
			for (const QLabel * label : view.findChildren<QLabel *>())
				if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()
					&& label->width() < label->sizeHint().width())
					clipped << QString("%1 (%2 < %3)").arg(label->text()).arg(label->width()).arg(label->sizeHint().width());
			EXPECT_TRUE(clipped.isEmpty()) << tab << ": " << clipped.join("; ").toStdString();
		}
		view.hide();
	}
}
