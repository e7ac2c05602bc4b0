/*
 * Checks the main window's state as projects are opened, changed and closed: which parts, docks
 * and menu entries are visible or enabled, what the title shows, and what is stored for the next
 * start. The fixture makes settings first and the window on the first call of window(), so a test
 * can place values in the settings object or the store before the window reads them. Dialogs are
 * answered through hooks, and new projects come from a wizard callback that only sets the grid.
 * The helpers action() and menu() search the current window instance, so the window must exist
 * before they are called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QUndoCommand>
#include <QUndoStack>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <ZEK/Quantity.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorButtonBar.h"
#include "KorConstructionWidget.h"
#include "KorMainWindow.h"
#include "KorProjectPropertiesView.h"
#include "KorReasonDialog.h"
#include "KorSimulationView.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "KorWelcomeScreen.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowTests";

using MainWindowTest::TouchCommand;

// Holds the settings and the window separately, so that a test can drop both and build them again
// to imitate a restart.
class KorMainWindowTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

	// No window is made here: tests first write the stored values or settings that the window is
	// to find.
	void SetUp() override {
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		m_settings->m_directories[0] = QString::fromStdString(m_dir.path("db"));
		m_settings->m_directories[1] = QString::fromStdString(m_dir.path("userdb"));
		MainWindowTest::declineDataUpgrade();
	}
	void TearDown() override {
		// The window goes before the settings, so it never outlives the object it was set up with.
		m_window.reset();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	// The first call makes and shows the window. Showing it matters, because a child of a hidden
	// window does not count as visible in Qt and the visibility checks would fail.
	KorMainWindow & window() {
		if (!m_window) {
			m_window.reset(new KorMainWindow);
			m_window->show();
		}
		return *m_window;
	}
	/*! A new unsaved project with nx x ny x nz grid steps. */
	void newProject(unsigned int nx, unsigned int ny, unsigned int nz) {
		// The sizes are captured by value because the callback stays installed after this helper
		// returns. The step width is the same throughout; the tests depend only on the number of
		// steps.
		window().projectHandler().setNewProjectWizard([=](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
			p.m_disc.XSteps.m_data.assign(nx, 0.01);
			p.m_disc.YSteps.m_data.assign(ny, 0.01);
			p.m_disc.ZSteps.m_data.assign(nz, 0.01);
			return true;
		});
		ASSERT_TRUE(window().projectHandler().newProject(&window()));
	}
	/*! Opens a copy of the example Wall1D. */
	QString openWall1D() {
		// The copy keeps the source tree unchanged. It does not overwrite, so this helper can be
		// called once per test.
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", m_dir.path("Wall1D"),
			std::filesystem::copy_options::recursive);
		const QString file = QString::fromStdString(m_dir.path("Wall1D/Wall1D.k6p"));
		window().projectHandler().loadProject(&window(), file, false);
		EXPECT_TRUE(window().projectHandler().isValid());
		return file;
	}
	// Returns the keys in the window's own dock order, so expected lists must follow that order,
	// for example "Materials" before "Log".
	QStringList visibleDocks() {
		QStringList keys;
		for (const auto & keyAndDock : window().docksWithKeys())
			if (keyAndDock.second->isVisible())
				keys << keyAndDock.first;
		return keys;
	}

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorMainWindow>		m_window;
};

// A wrong name is reported and a null pointer is returned, which the callers use without a check
// of their own.
QAction * action(const char * name) {
	QAction * a = KorMainWindow::instance()->findChild<QAction*>(name);
	EXPECT_NE(a, nullptr) << name;
	return a;
}

QMenu * menu(const char * name) {
	QMenu * m = KorMainWindow::instance()->findChild<QMenu*>(name);
	EXPECT_NE(m, nullptr) << name;
	return m;
}

// Separators become "|", so a comparison covers their number and place as well as the texts.
QStringList entryTexts(const QMenu * menu) {
	QStringList texts;
	for (const QAction * a : menu->actions())
		texts << (a->isSeparator() ? QString("|") : a->text());
	return texts;
}

} // namespace


TEST_F(KorMainWindowTest, WithoutProjectOnlyTheWelcomePageShows) {
	KorMainWindow & w = window();
	EXPECT_EQ(KorMainWindow::instance(), &w);
	EXPECT_EQ(KorAppInterface::instance(), &w);
	EXPECT_EQ(w.windowTitle(), QString("Korvina 6.1.8"));
	EXPECT_TRUE(w.welcomeScreen()->isVisible());
	EXPECT_FALSE(w.buttonBar()->isVisible());
	EXPECT_FALSE(w.constructionWidget()->isVisible());
	ASSERT_EQ(w.docksWithKeys().size(), 11);
	EXPECT_TRUE(visibleDocks().isEmpty());
	// The action keeps the choice to show the construction, although the construction itself is
	// hidden while no project is open.
	EXPECT_TRUE(action("actionViewShowConstruction")->isChecked());
	EXPECT_FALSE(action("actionFileSave")->isEnabled());
	EXPECT_FALSE(menu("menu_Reports")->isEnabled());
	// View 1 is the construction view, so that is where a project opened later starts.
	EXPECT_EQ(w.buttonBar()->m_currentView, 1);

	// undo and redo ahead of the form's entries, both separators kept
	EXPECT_EQ(entryTexts(menu("menu_Edit")), QStringList({ "Undo", "Redo", "&Open project in text editor",
		"&Clean project", "Run simulation...", "|", "|", "&Preferences...", "&Application language" }));
	// no translation files: English only, in both language menus
	EXPECT_EQ(entryTexts(menu("menuLanguage")), QStringList({ "English" }));
	EXPECT_EQ(entryTexts(w.buttonBar()->m_languageMenu), QStringList({ "English" }));
	// the eleven dock toggles follow the assignment-window toggle in the Window menu
	EXPECT_EQ(menu("menu_Window")->actions().size(), 13);

	// the built-in quantity list with the two summation fluxes
	const ZEK::QuantityManager & q = m_settings->m_quantityManager;
	// The lookup throws for an unknown quantity, so not throwing is the proof that the entry
	// exists.
	EXPECT_NO_THROW(q.quantity(ZEK::Quantity::FLUX, "TotalFluxHeat"));
	EXPECT_NO_THROW(q.quantity(ZEK::Quantity::FLUX, "TotalFluxMoisture"));
	EXPECT_NO_THROW(q.quantity(ZEK::Quantity::STATE, "Temperature"));
}


TEST_F(KorMainWindowTest, GridDimensionDecidesBetweenReportsAnd3D) {
	struct Case { unsigned int nx, ny, nz; bool threeD; };
	// More than one step in z makes the grid three-dimensional: 10 x 8 x 1 still has reports,
	// while 10 x 8 x 2 loses them and gets the 3D preview and the X3D export.
	for (const Case & c : { Case{ 10, 1, 1, false }, Case{ 10, 8, 1, false }, Case{ 10, 8, 2, true } }) {
		newProject(c.nx, c.ny, c.nz);
		EXPECT_EQ(action("actionReportsInputData")->isEnabled(), !c.threeD) << c.ny << c.nz;
		EXPECT_EQ(action("actionReportsOutputData")->isEnabled(), !c.threeD);
		EXPECT_EQ(action("actionExport_X3D")->isEnabled(), c.threeD);
		EXPECT_EQ(action("actionViewShowPreview3DWidget")->isEnabled(), c.threeD);
		EXPECT_TRUE(menu("menu_Reports")->isEnabled());
		EXPECT_TRUE(action("actionFileSave")->isEnabled());
		EXPECT_TRUE(window().buttonBar()->isVisible());
		EXPECT_FALSE(window().welcomeScreen()->isVisible());
		// A project from the wizard has no file yet, so the title shows a substitute name and the
		// star for unsaved changes.
		EXPECT_EQ(window().windowTitle(), QString("Korvina 6.1.8 - unnamed.k6p*"));
		// The new project is unsaved, so closing it asks. Both hooks must be answered here, or the
		// loop would wait for a user.
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
		Panelo::Dialogs::hooks().question = [](QWidget *, const QString &, const QString &) { return false; };
		// Closed so that the next grid starts from the state without a project.
		window().projectHandler().closeProject(&window());
	}
}


TEST_F(KorMainWindowTest, PushedCommandMarksTheTitleAtOnce) {
	openWall1D();
	EXPECT_EQ(window().windowTitle(), QString("Korvina 6.1.8 - Wall1D.k6p"));
	KorAppInterface::instance()->addUndoCommand(new TouchCommand(window().projectHandler()));
	// No events are processed between the push and this check, so the title has to change within
	// the call itself.
	EXPECT_EQ(window().windowTitle(), QString("Korvina 6.1.8 - Wall1D.k6p*"));
	EXPECT_EQ(window().undoStack()->count(), 1);
}


TEST_F(KorMainWindowTest, ViewsShowTheirPartAndOnlyTheConstructionViewShowsDocks) {
	// Must be stored before openWall1D(), which makes the window.
	QSettings(ORGANIZATION, APPLICATION).setValue("VisibleDockWidgets", "Materials,Log");
	openWall1D();
	EXPECT_EQ(visibleDocks(), QStringList({ "Materials", "Log" }));
	EXPECT_TRUE(window().constructionWidget()->isVisible());
	window().buttonBar()->setCurrentView(2);
	// All docks are hidden in this view, yet the set is not forgotten: going back to view 1 below
	// shows the same two docks.
	EXPECT_TRUE(visibleDocks().isEmpty());
	EXPECT_TRUE(window().simulationView()->isVisible());
	EXPECT_FALSE(window().constructionWidget()->isVisible());
	window().buttonBar()->setCurrentView(5);	// no view at all
	EXPECT_FALSE(window().simulationView()->isVisible());
	EXPECT_FALSE(window().projectPropertiesView()->isVisible());
	window().buttonBar()->setCurrentView(1);
	EXPECT_EQ(visibleDocks(), QStringList({ "Materials", "Log" }));
}


TEST_F(KorMainWindowTest, DocksHiddenByTheUserStayHiddenAfterRestart) {
	QSettings(ORGANIZATION, APPLICATION).setValue("VisibleDockWidgets", "Materials,Interface,Log");
	openWall1D();
	// Hides one dock directly, as a user would by closing it, while the construction view is
	// active.
	for (const auto & keyAndDock : window().docksWithKeys())
		if (keyAndDock.first == "Interface")
			keyAndDock.second->hide();
	// The project is unmodified, so no question stands in the way. Closing is also the moment when
	// the visible docks and the last project are stored.
	EXPECT_TRUE(window().close());
	EXPECT_EQ(QSettings(ORGANIZATION, APPLICATION).value("VisibleDockWidgets").toString(), QString("Materials,Log"));
	EXPECT_EQ(m_settings->m_lastProjectFile, QString::fromStdString(m_dir.path("Wall1D/Wall1D.k6p")));

	// a new start reads the settings again
	m_window.reset();
	// The old settings are destroyed before the new ones are made. A single reset with the new
	// object would build it while the old one still existed.
	m_settings.reset();
	m_settings.reset(new KorSettings(ORGANIZATION, APPLICATION));
	m_settings->read();
	// The project is opened again because the docks show only with a project. "Interface" stays
	// away, since the stored list no longer holds it.
	window().projectHandler().loadProject(&window(), QString::fromStdString(m_dir.path("Wall1D/Wall1D.k6p")), false);
	EXPECT_EQ(visibleDocks(), QStringList({ "Materials", "Log" }));
}


TEST_F(KorMainWindowTest, CancelOnTheSaveQuestionKeepsTheWindowOpenAndWritesNothing) {
	openWall1D();
	KorAppInterface::instance()->addUndoCommand(new TouchCommand(window().projectHandler()));
	int asked = 0;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { ++asked; return QMessageBox::Cancel; };
	EXPECT_FALSE(window().close());
	EXPECT_EQ(asked, 1);
	EXPECT_TRUE(window().isVisible());
	EXPECT_TRUE(window().projectHandler().isValid());
	// The store starts empty, so a missing key shows that the refused close stopped before
	// anything was written.
	EXPECT_FALSE(QSettings(ORGANIZATION, APPLICATION).contains("VisibleDockWidgets"));
	EXPECT_FALSE(QSettings(ORGANIZATION, APPLICATION).contains("MainWindowGeometry"));
}


TEST_F(KorMainWindowTest, RecentProjectMenuShowsTheListUpToItsMaximum) {
	// Set before the window is made. The menu later has this many entries, whatever the length of
	// the list.
	m_settings->m_maxRecentProjects = 5;
	window();
	QAction * recent = action("actionFileRecentProjects");
	EXPECT_FALSE(recent->isEnabled());
	m_settings->m_recentProjects = QStringList({ "/a/one.k6p", "/b/two.k6p", "/c/three.k6p" });
	// The list was changed directly in the settings, so the menu has to be told to read it again.
	window().onUpdateRecentProjects();
	EXPECT_TRUE(recent->isEnabled());
	const QList<QAction*> actions = recent->menu()->actions();
	// Three projects fill entries 0 to 2, and the entries 3 and 4 exist but are hidden.
	ASSERT_EQ(actions.size(), 5);
	EXPECT_EQ(actions[1]->text(), QString("/b/two.k6p"));
	// The path is also kept as the entry's data, apart from the text that is displayed.
	EXPECT_EQ(actions[1]->data().toString(), QString("/b/two.k6p"));
	EXPECT_TRUE(actions[2]->isVisible());
	EXPECT_FALSE(actions[3]->isVisible());
	EXPECT_FALSE(actions[4]->isVisible());
}


/*! The language choice is stored at once and a restart is asked for; a store that cannot keep the
	choice (no file, write-protected) is named instead, in the box that shows the whole reason. */
TEST_F(KorMainWindowTest, SwitchingTheLanguageStoresItAndAsksForARestart) {
	// The path is asked from QSettings because it depends on the platform. The cases put a file, a
	// folder or nothing at this place.
	const QString file = QSettings(ORGANIZATION, APPLICATION).fileName();
	enum Kind { Writable, Folder, Protected };
	// The reason is the part that ends the message, so each failing case must name its own cause.
	const struct {
		const char *	name;
		Kind			kind;
		const char *	reason;
	} cases[] = {
		{ "a settings file", Writable, "" },
		{ "a folder at the settings name", Folder, "it is no file" },
		{ "a write-protected settings file", Protected, "the file is write-protected" },
	};
	Panelo::LanguageHandler::setup(ORGANIZATION, APPLICATION, APPLICATION);
	window();
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		QFile::remove(file);
		if (c.kind == Folder) {
			// A folder with the name of the settings file keeps the store from being written.
			ASSERT_TRUE(QDir().mkpath(file));
		}
		else if (c.kind == Protected) {
			QFile out(file);
			ASSERT_TRUE(out.open(QIODevice::WriteOnly));
			// The file holds another language than the "en" chosen below and is closed before it
			// loses its write permission.
			out.write("[General]\nLangID=de\n");
			out.close();
			ASSERT_TRUE(out.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
		}
		QString title;
		// The hooks are set anew in each pass because they refer to variables that live for one
		// pass only.
		Panelo::Dialogs::hooks().information = [&](QWidget *, const QString & t, const QString &) { title = t; };
		QString shown;
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			EXPECT_EQ("LanguageNotSavedDialog", d.objectName());
			const KorReasonDialog * box = qobject_cast<KorReasonDialog *>(&d);
			EXPECT_NE(nullptr, box);
			// An expectation does not stop the test, so a dialog of another type must not be used
			// here.
			if (box != nullptr)
				shown = box->text();
			// The hook replaces the modal run, so the dialog is shown and its events are handled
			// here before its picture is taken.
			d.show();
			QCoreApplication::processEvents();
			d.grab().save(QString::fromStdString(m_dir.path("LanguageNotSavedDialog.png")));
			return int(QDialog::Accepted);
		};
		menu("menuLanguage")->actions().at(0)->trigger();
		// The choice applies in memory in every case, even if the store could not keep it.
		EXPECT_EQ(m_settings->m_langId, QString("en"));
		if (c.kind == Writable) {
			EXPECT_EQ(title, QString("Language changed"));
			EXPECT_TRUE(shown.isEmpty());
			// A new settings object reads the store, so this checks what was saved and not what
			// the window remembers.
			EXPECT_EQ("en", QSettings(ORGANIZATION, APPLICATION).value("LangID").toString());
		}
		else {
			EXPECT_TRUE(title.isEmpty()) << "a restart is asked for a choice that is not kept";
			EXPECT_TRUE(shown.contains(QString("The language choice 'en' could not be saved in '%1': %2.")
				.arg(file, c.reason))) << shown.toStdString();
		}
		// Write permission is given back first. Then the folder or the file is removed, whichever
		// this case made, so that the next case and TearDown find a usable place.
		QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
		QDir(file).removeRecursively();
		QFile::remove(file);
	}
}


TEST_F(KorMainWindowTest, ProjectNamedOnTheCommandLineOpensWithItsThumbnail) {
	// The blank and the "#" are there on purpose: a path treated as a URL would end at the "#" and
	// the project would not be found.
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", m_dir.path("my wall #1"),
		std::filesystem::copy_options::recursive);
	// Set before the first call of window(), because the file is opened while the window starts
	// and no further call is made.
	m_settings->m_initialProjectFile = QString::fromStdString(m_dir.path("my wall #1/Wall1D.k6p"));
	ASSERT_TRUE(window().projectHandler().isValid());
	EXPECT_EQ(window().projectHandler().projectFile(), m_settings->m_initialProjectFile);
	const QString thumbnail = KorMainWindow::thumbnailPath(m_settings->m_initialProjectFile);
	EXPECT_TRUE(thumbnail.endsWith("/thumbs/Wall1D.k6p.png"));
	// An image that is missing or cannot be read has the size 0 x 0, so this also checks that the
	// file was written.
	EXPECT_EQ(QImage(thumbnail).size(), QSize(m_settings->m_thumbnailSize, m_settings->m_thumbnailSize));
	QFile::remove(thumbnail);
}
