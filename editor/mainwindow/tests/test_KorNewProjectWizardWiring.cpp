/*
 * Triggers the main window's File > New action with the dialog hooks replaced and checks what
 * becomes of the open project. The hooks answer for the user, so a trigger runs to its end without
 * waiting, and the local variables they capture carry the inputs in and the counts and titles out.
 * One test rejects the wizard at once; the other walks its pages up to Finish, three times on one
 * window. The hooks are shared state outside the tests, so they are put back while the captured
 * variables still exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include <QAction>
#include <QSettings>
#include <QUndoCommand>
#include <QUndoStack>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorNewProjectWPGeometry.h"
#include "KorNewProjectWPMaterials.h"
#include "KorNewProjectWizardDialog.h"
#include "KorProjectHandler.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowWizardTests";

/*! File > New runs the new-project wizard over the main window; cancelling it opens no project. */
TEST(KorNewProjectWizardWiring, FileNewRunsTheWizard) {
	KorResources::init();
	KorvinaTest::ScratchDir dir;
	// Declared outside the window's block, so the settings object outlives the window.
	std::unique_ptr<KorSettings> settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
	settings->m_directories[0] = QString::fromStdString(dir.path("db"));
	settings->m_directories[1] = QString::fromStdString(dir.path("userdb"));
	MainWindowTest::declineDataUpgrade();
	{
		KorMainWindow window;
		int runs = 0;
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			++runs;
			// The cast gives null for a dialog of another class, and the failure message then
			// names that class.
			KorNewProjectWizardDialog * wizard = qobject_cast<KorNewProjectWizardDialog *>(&dialog);
			EXPECT_NE(wizard, nullptr) << dialog.metaObject()->className();
			EXPECT_EQ(dialog.parentWidget(), &window);
			return int(QDialog::Rejected);
		};
		QAction * fileNew = window.findChild<QAction *>("actionFileNew");
		ASSERT_NE(fileNew, nullptr);
		fileNew->trigger();
		EXPECT_EQ(runs, 1);
		EXPECT_FALSE(window.projectHandler().isValid());
		// the wizard is released after its run
		EXPECT_TRUE(window.findChildren<KorNewProjectWizardDialog *>().isEmpty());
		Panelo::Dialogs::restoreDefaults();
	}
	settings.reset();
	QSettings(ORGANIZATION, APPLICATION).clear();
}


using MainWindowTest::TouchCommand;


/*! The open project is closed only once the wizard made the new one: a failed Finish (a grid
	that cannot be made) or a cancelled save question keeps it as it was. */
TEST(KorNewProjectWizardWiring, TheOpenProjectIsReplacedOnlyByAMadeProject) {
	KorResources::init();
	KorvinaTest::ScratchDir dir;
	std::unique_ptr<KorSettings> settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
	settings->m_directories[0] = QString::fromStdString(dir.path("db"));
	settings->m_directories[1] = QString::fromStdString(dir.path("userdb"));
	MainWindowTest::declineDataUpgrade();
	// The project is opened from a scratch copy, which keeps the example in the source tree out of
	// the test's reach.
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", dir.path("Wall1D"),
		std::filesystem::copy_options::recursive);
	const QString file = QString::fromStdString(dir.path("Wall1D/Wall1D.k6p"));
	{
		KorMainWindow window;
		KorProjectHandler & handler = window.projectHandler();
		handler.loadProject(&window, file, false);
		ASSERT_TRUE(handler.isValid());
		// One command on the undo stack gives the open project something to lose: the checks below
		// look for the modified state and a count of 1 as signs that it was kept.
		window.addUndoCommand(new TouchCommand(handler));
		const std::string comment = handler.project().m_comment;
		const std::size_t materialCount = handler.project().m_materials.m_materials.size();
		// the new project's layers use the open project's material files
		std::vector<KORVINA::MaterialReference> materials = handler.project().m_materials.m_materials;
		ASSERT_GE(materials.size(), 2u);
		// Resolved in the copy while the open project is still there to resolve them; the
		// project's own references stay unchanged.
		for (KORVINA::MaterialReference & m : materials)
			m.m_filename = handler.replacePathPlaceholders(m.m_filename);

		// The hooks capture this and the variables below by reference, so the case loop can change
		// input and answer without installing the hooks again.
		double thickness = 0;
		int wizardRuns = 0;
		QStringList criticals, questions;
		Panelo::Dialogs::hooks().critical = [&criticals](QWidget *, const QString & title, const QString &) {
			criticals << title;
		};
		QMessageBox::StandardButton answer = QMessageBox::Cancel;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			// the wizard has run (and made its project) before the open project is to be closed
			EXPECT_EQ(wizardRuns, 1);
			questions << title;
			return answer;
		};
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			++wizardRuns;
			KorNewProjectWizardDialog * wizard = qobject_cast<KorNewProjectWizardDialog *>(&dialog);
			if (wizard == nullptr) {
				ADD_FAILURE() << dialog.metaObject()->className();
				// The cast to int matches the type of result() below, since a lambda without a
				// declared return type needs the same type from its returns.
				return int(QDialog::Rejected);
			}
			// the open project stays open while the wizard runs
			EXPECT_EQ(handler.projectFile(), file);
			// This hook takes the place of showing the dialog, so the wizard has to be put on its
			// first page here; without a current page nextId() is -1 and the loop would be
			// skipped.
			wizard->restart();
			while (wizard->nextId() != -1) {
				if (wizard->currentPage() == wizard->materialsPage()) {
					wizard->materialsPage()->materialAdded(materials[0]);
					wizard->materialsPage()->materialAdded(materials[1]);
				}
				// The two layers refer by display name to the materials added on the materials
				// page. With a thickness of 0.2 the wall is 0.2 and 0.1 thick; the failing case
				// puts NaN into the first layer.
				if (wizard->currentPage() == wizard->geometryPage())
					wizard->geometryPage()->setFromSeed(0, { { thickness, materials[0].m_displayName }, { 0.1, materials[1].m_displayName } });
				wizard->next();
			}
			// A Finish that fails leaves the result at something other than Accepted, which is how
			// the hook tells the two outcomes apart.
			wizard->accept();
			if (wizard->result() != QDialog::Accepted)
				wizard->reject();	// the user gives up after the failure box
			return wizard->result();
		};
		QAction * fileNew = window.findChild<QAction *>("actionFileNew");
		ASSERT_NE(fileNew, nullptr);
		auto expectPreviousProject = [&](const char * when) {
			SCOPED_TRACE(when);
			// A failed assertion leaves just this lambda, before the project is read.
			ASSERT_TRUE(handler.isValid());
			EXPECT_EQ(handler.projectFile(), file);
			EXPECT_TRUE(handler.isModified());
			EXPECT_EQ(handler.project().m_comment, comment);
			EXPECT_EQ(handler.project().m_materials.m_materials.size(), materialCount);
			EXPECT_EQ(window.undoStack()->count(), 1);
		};

		struct Case {
			const char *				what;
			double						thickness;
			// The first case expects no question at all; its Discard would let the replacement
			// through if one were asked, so a wrong order shows up.
			QMessageBox::StandardButton	answer;
			QStringList					criticals;
			QStringList					questions;
			bool						replaced;
		} cases[] = {
			{ "Finish fails", std::numeric_limits<double>::quiet_NaN(), QMessageBox::Discard,
				{ "Project creation failed" }, {}, false },
			{ "made, closing cancelled", 0.2, QMessageBox::Cancel, {}, { "Save project before closing" }, false },
			{ "made, previous discarded", 0.2, QMessageBox::Discard, {}, { "Save project before closing" }, true },
		};
		// The cases share one window and build on each other: the first two must leave the loaded
		// project in place for the next, and the replacing one comes last because it ends that
		// state.
		for (const Case & c : cases) {
			SCOPED_TRACE(c.what);
			thickness = c.thickness;
			answer = c.answer;
			// Reset per trigger, as the question hook expects exactly one wizard run before it.
			wizardRuns = 0;
			criticals.clear();
			questions.clear();
			fileNew->trigger();
			EXPECT_EQ(wizardRuns, 1);
			EXPECT_EQ(criticals, c.criticals);
			EXPECT_EQ(questions, c.questions);
			if (!c.replaced) {
				expectPreviousProject(c.what);
				continue;
			}
			ASSERT_TRUE(handler.isValid());
			// The new project has not been saved, so it has no file yet and counts as modified.
			EXPECT_TRUE(handler.projectFile().isEmpty());
			EXPECT_TRUE(handler.isModified());
			EXPECT_EQ(handler.project().m_materials.m_materials.size(), 2u);
			// nothing of the previous project can be undone into the new one
			EXPECT_EQ(window.undoStack()->count(), 0);
		}
		Panelo::Dialogs::restoreDefaults();
	}
	// Releases the settings object before its stored entries are cleared.
	settings.reset();
	QSettings(ORGANIZATION, APPLICATION).clear();
}

} // namespace
