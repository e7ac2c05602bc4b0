/*
 * Tests the menu actions of the main window as a user would trigger them, without a person to
 * answer dialogs. The fixture replaces message boxes by hooks that collect them, and the tests
 * hook modal dialogs, process starts and web page opening where they need to, so that a lambda
 * plays the user and records what it was shown. Triggering an action therefore runs the window's
 * own code up to a hook and back, and the checks then read the recorded boxes, dialogs, files or
 * settings. The window is built on its first use, so a test can change the settings before the
 * window reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolBox>

#include <KORVINA/Project.h>
#include <Panelo/AutoUpdater.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>
#include <Panelo/ReportPreview.h>
#include <WTXGUI/WebPageOpener.h>

#include <KorvinaTest/ScratchDir.h>

#include "core/tests/FileSizeLimit.h"
#include "KorButtonBar.h"
#include "KorConstructionWidget.h"
#include "KorInterfaceListWidget.h"
#include "KorMainWindow.h"
#include "KorMaterialListWidget.h"
#include "KorOutputListWidget.h"
#include "KorPreferencesDialog.h"
#include "Kor3DSceneView.h"
#include "KorPreview3DDialog.h"
#include "KorReportSettings.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "KorSimulationView.h"
#include "KorWelcomeScreen.h"
#include "MainWindowTestEnvironment.h"

namespace {

// This pair is given to freshSettings() and to the direct QSettings accesses alike, so tests can
// look up what the window stored, and TearDown() clears the test's own settings only.
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowActionTests";

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! One message box as the window showed it. */
struct Box {
	QString	title;
	QString	text;
};

class KorMainWindowActionsTest : public ::testing::Test {
protected:
	// Runs once before the first test of the suite, so the resources are ready before a window is
	// built.
	static void SetUpTestSuite() { KorResources::init(); }

	// Runs anew for each test because the box hooks capture this fixture object, which gtest
	// creates per test. The window is not built here; window() does that later.
	void SetUp() override {
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		m_settings->m_directories[0] = q(m_dir.path("db"));
		m_settings->m_directories[1] = q(m_dir.path("userdb"));
		// Keeps file dialogs as Qt widgets, whose filter and selected file a hook can read and
		// set. The export test checks that this setting reaches the file dialog.
		m_settings->m_dontUseNativeDialogs = true;
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & t, const QString & x) {
			m_critical.push_back(Box{ t, x }); };
		Panelo::Dialogs::hooks().information = [this](QWidget *, const QString & t, const QString & x) {
			m_information.push_back(Box{ t, x }); };
	}
	void TearDown() override {
		// The window goes first, while the settings it was built with still exist.
		m_window.reset();
		m_settings.reset();
		// The openUrl hooks set by the help tests refer to local variables of those tests, so they
		// must not outlive them.
		WTXGUI::WebPageOpener::restoreDefaults();
		// Cleared last, so nothing written while the window closes is left over for the next test.
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	// Builds and shows the window on the first call and returns the same one afterwards. Settings
	// that the window evaluates while it is built must be changed before this first call;
	// action(), invoke() and newProject() all come through here too.
	KorMainWindow & window() {
		if (!m_window) {
			m_window.reset(new KorMainWindow);
			m_window->show();
		}
		return *m_window;
	}
	/*! A new unsaved project with nx x ny x nz grid steps; the assignments are added to it. */
	void newProject(unsigned int nx, unsigned int ny, unsigned int nz,
		const std::vector<KORVINA::Assignment> & assignments = {})
	{
		// Stands in for the wizard: it fills the project and returns true as if the user had
		// accepted. The capture is by value because the function stays installed after
		// newProject() has returned, so it needs its own copy of the assignments. With nx = 10 the
		// x axis gets ten steps of 0.01.
		window().projectHandler().setNewProjectWizard([=](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
			p.m_disc.XSteps.m_data.assign(nx, 0.01);
			p.m_disc.YSteps.m_data.assign(ny, 0.01);
			p.m_disc.ZSteps.m_data.assign(nz, 0.01);
			p.m_assignments.m_assignments = assignments;
			return true;
		});
		// a modified project open before is dropped
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
		// Closing comes before creating, so a test can call this repeatedly. An ASSERT leaves only
		// this helper; the calling test records the failure but goes on.
		ASSERT_TRUE(window().projectHandler().closeProject(&window()));
		ASSERT_TRUE(window().projectHandler().newProject(&window()));
	}
	/*! Runs the slot of the action, also when the action is disabled. */
	void invoke(const char * slot) {
		// QAction::trigger() does nothing on a disabled action, so the slot is called by its name
		// instead. The call returns false when no such slot exists, which makes a renamed slot
		// fail here with its name.
		ASSERT_TRUE(QMetaObject::invokeMethod(&window(), slot, Qt::DirectConnection)) << slot;
	}
	// Finds the action by object name at any depth below the window. ASSERT macros cannot be used
	// in a function that returns a value, so a missing action is recorded as a failure and null is
	// returned.
	QAction * action(const char * name) {
		QAction * a = window().findChild<QAction*>(name);
		EXPECT_NE(a, nullptr) << name;
		return a;
	}

	// Declared first and thus destroyed last, so the files outlive the settings and the window
	// that refer to them.
	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorMainWindow>		m_window;
	// Boxes pile up over a whole test. Expected counts are totals since the start or since the
	// last clear().
	std::vector<Box>					m_critical;
	std::vector<Box>					m_information;
};

/*! What a report preview showed: its title and the titles of its settings pages. */
struct PreviewSeen {
	QString		title;
	QStringList	pages;
};

// Reads the preview while its exec() is hooked, since the dialog may be gone once the action
// returns. Another dialog class is recorded as a failure with its class name and gives an empty
// result.
PreviewSeen previewOf(QDialog & dialog) {
	PreviewSeen seen;
	Panelo::ReportPreview * preview = qobject_cast<Panelo::ReportPreview*>(&dialog);
	EXPECT_NE(preview, nullptr) << dialog.metaObject()->className();
	if (preview == nullptr)
		return seen;
	seen.title = preview->windowTitle();
	// the preview's own appearance page comes first
	QToolBox * pages = preview->findChild<QToolBox*>();
	// Starting at 1 skips the appearance page: a tool box with three pages yields two titles.
	// Without a tool box the loop does not run and the list stays empty.
	for (int i = 1; pages != nullptr && i < pages->count(); ++i)
		seen.pages << pages->itemText(i);
	return seen;
}

} // namespace


// Runs the same four actions on five grid shapes and checks which of them work. A report needs a
// 1D or 2D grid, the 3D export and preview need a 3D one.
TEST_F(KorMainWindowActionsTest, GridShapeDecidesBetweenReportsAnd3D) {
	struct Case { unsigned int nx, ny, nz; int dimension; };
	// The last number is the expected kind of grid, with 0 for a shape that supports neither
	// reports nor 3D. 10 x 1 x 4 is such a shape: it has several steps in x and z but only one in
	// y.
	const Case cases[] = { { 10, 1, 1, 1 }, { 1, 6, 1, 1 }, { 10, 8, 1, 2 }, { 10, 8, 2, 3 }, { 10, 1, 4, 0 } };
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny << "x" << c.nz);
		newProject(c.nx, c.ny, c.nz);
		std::vector<PreviewSeen> previews;
		std::vector<QString> dialogs;
		// Sorts the dialogs into report previews and all others, in the order they appear, and
		// cancels each one, so no file is exported.
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			if (qobject_cast<Panelo::ReportPreview*>(&d) != nullptr)
				previews.push_back(previewOf(d));
			else
				dialogs.push_back(d.metaObject()->className());
			return int(QDialog::Rejected);
		};
		// Both flags start opposite to what the 2D assessment report leaves behind, so a change
		// shows in either one. Setting them in each pass also removes what the 2D case changed
		// before the next case runs.
		m_settings->m_reportSettings->m_moistAccumulationFromTotal = false;
		m_settings->m_reportSettings->m_singleMoistAccumulationOutput = true;
		m_critical.clear();

		// The slots are called directly because an action may be disabled for a shape it does not
		// support. Their order matters: the checks below identify previews, dialogs and message
		// boxes by index.
		invoke("on_actionReportsInputData_triggered");
		invoke("on_actionReportsOutputData_triggered");
		invoke("on_actionExport_X3D_triggered");
		invoke("on_actionViewShowPreview3DWidget_triggered");

		if (c.dimension == 1) {
			// Two previews are expected although the output directory is missing: the assessment
			// report shows its error box and its preview as well.
			ASSERT_EQ(previews.size(), 2u);
			EXPECT_EQ(previews[0].title, QString("Input data report"));
			EXPECT_EQ(previews[0].pages, QStringList({ "Input data" }));
			EXPECT_EQ(previews[1].title, QString("Assessment report"));
			EXPECT_EQ(previews[1].pages, QStringList({ "Output data", "Assessment settings" }));
		}
		else if (c.dimension == 2) {
			ASSERT_EQ(previews.size(), 2u);
			EXPECT_EQ(previews[0].title, QString("Input data report"));
			EXPECT_EQ(previews[0].pages, QStringList({ "Input data", "Sketch settings" }));
			EXPECT_EQ(previews[1].title, QString("Assessment report"));
			EXPECT_EQ(previews[1].pages, QStringList({ "Output data", "Sketch settings" }));
		}
		else {
			EXPECT_TRUE(previews.empty());
		}
		// only the 2D assessment report changes the two report settings, and they stay changed
		EXPECT_EQ(m_settings->m_reportSettings->m_moistAccumulationFromTotal, c.dimension == 2);
		EXPECT_EQ(m_settings->m_reportSettings->m_singleMoistAccumulationOutput, c.dimension != 2);

		if (c.dimension == 3 && Kor3DSceneView::openGLAvailable()) {
			// the export's file dialog was cancelled, the preview ran
			EXPECT_EQ(dialogs, std::vector<QString>({ "QFileDialog", "KorPreview3DDialog" }));
			EXPECT_TRUE(m_critical.empty());
		}
		else if (c.dimension == 3) {
			// without OpenGL 3.3 (the offscreen platform) the preview is refused before it exists:
			// its window would crash on the first frame
			EXPECT_EQ(dialogs, std::vector<QString>({ "QFileDialog" }));
			ASSERT_EQ(m_critical.size(), 1u);
			EXPECT_EQ(m_critical[0].title, QString("3D preview"));
			EXPECT_EQ(m_critical[0].text, QString("The 3D preview needs OpenGL 3.3."));
		}
		else {
			EXPECT_TRUE(dialogs.empty());
			// the never-saved project has no output directory for the assessment report
			const std::size_t first = c.dimension == 0 ? 0 : 1;
			// The two 3D refusals always come here, preceded by the output directory error if a
			// report was possible. So 10 x 8 x 1 gives three boxes, and 10 x 1 x 4 gives two
			// because its reports end without a box.
			ASSERT_EQ(m_critical.size(), first + 2);
			if (first == 1) {
				EXPECT_EQ(m_critical[0].title, QString("Output report error"));
				EXPECT_EQ(m_critical[0].text, QString("Cannot access output directory"));
			}
			EXPECT_EQ(m_critical[first].title, QString("3D export"));
			EXPECT_EQ(m_critical[first].text, QString("3D export is only possible for 3D structures"));
			EXPECT_EQ(m_critical[first + 1].title, QString("3D preview"));
			EXPECT_EQ(m_critical[first + 1].text, QString("3D preview is only possible for 3D structures"));
		}
	}
}


// The selected filter decides the written format, not the ending of the file name. The filter also
// supplies the ending when the user typed none.
TEST_F(KorMainWindowActionsTest, ExportFormatFollowsTheSelectedFilter) {
	newProject(10, 8, 2);
	QDir().mkpath(q(m_dir.path("wall")));
	// The project must be saved first, because the file dialog derives its proposed directory and
	// name from the project file.
	ASSERT_EQ(window().projectHandler().saveProject(&window(), q(m_dir.path("wall/wall.k6p")), false), 0);

	struct Case { const char * chosen; const char * filter; const char * written; bool gltf; };
	// Each row holds the typed name, the filter, the resulting file and whether glTF content is
	// expected. "model" gains ".gltf" from its filter, "model.x3d" keeps its name but receives
	// glTF content, and "other.gltf" under "All files" receives X3D.
	const Case cases[] = {
		{ "model", "glTF file (*.gltf)", "model.gltf", true },
		{ "model.x3d", "glTF file (*.gltf)", "model.x3d", true },
		{ "plain", "X3D file (*.x3d)", "plain.x3d", false },
		{ "other.gltf", "All files (*.*)", "other.gltf", false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.chosen);
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			QFileDialog * fileDialog = qobject_cast<QFileDialog*>(&d);
			EXPECT_NE(fileDialog, nullptr);
			if (fileDialog == nullptr)
				return int(QDialog::Rejected);
			// These checks run in each pass, so the dialog has to open with the same filter and
			// proposal again, whatever was chosen in the pass before.
			EXPECT_EQ(fileDialog->windowTitle(), QString("Select 3D geometry file"));
			EXPECT_EQ(fileDialog->nameFilters(),
				QStringList({ "X3D file (*.x3d)", "glTF file (*.gltf)", "All files (*.*)" }));
			EXPECT_EQ(fileDialog->selectedNameFilter(), QString("X3D file (*.x3d)"));
			// the project's base name with ".x3d" in the project's directory is proposed
			EXPECT_EQ(fileDialog->selectedFiles(), QStringList({ q(m_dir.path("wall/wall.x3d")) }));
			EXPECT_TRUE(fileDialog->testOption(QFileDialog::DontUseNativeDialog));
			fileDialog->selectNameFilter(c.filter);
			fileDialog->selectFile(q(m_dir.path(c.chosen)));
			return int(QDialog::Accepted);
		};
		// trigger() works only on an enabled action, so this also shows that a 3D project enables
		// the export.
		action("actionExport_X3D")->trigger();

		QFile written(q(m_dir.path(c.written)));
		ASSERT_TRUE(written.open(QIODevice::ReadOnly));
		const QByteArray text = written.readAll();
		// The content tells the formats apart whatever the file is called: glTF is JSON with a
		// version entry, X3D is XML with an X3D element.
		if (c.gltf)
			EXPECT_TRUE(text.startsWith("{\n    \"accessors\": [") && text.contains("\"version\": \"2.0\"")) << text.constData();
		else
			EXPECT_TRUE(text.contains("<X3D ")) << text.constData();
	}
	// The ending is added once only, so "model" must not end up with two of them.
	EXPECT_FALSE(QFile::exists(q(m_dir.path("model.gltf.gltf"))));
	EXPECT_TRUE(m_critical.empty());
}


// Goes through four failures with the same target name. The steps build on each other: a.x3d is
// first a directory, then a plain file, then a file with two links.
TEST_F(KorMainWindowActionsTest, ExportFailuresAreShown) {
	KORVINA::Assignment brick;
	brick.m_type = KORVINA::Assignment::AT_Material;
	brick.m_reference = "Brick";
	// Accepts the same path for every export in this test and leaves the filter at its preset.
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		QFileDialog * fileDialog = qobject_cast<QFileDialog*>(&d);
		EXPECT_NE(fileDialog, nullptr);
		if (fileDialog != nullptr)
			fileDialog->selectFile(q(m_dir.path("a.x3d")));
		return int(QDialog::Accepted);
	};
	// a directory of the chosen name cannot be written as a file
	QDir().mkpath(q(m_dir.path("a.x3d")));

	newProject(2, 2, 2);
	action("actionExport_X3D")->trigger();
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Cannot open export file"));
	EXPECT_EQ(m_critical[0].text, q(m_dir.path("a.x3d")));

	// a full disk: the failed write is reported and the old file stays
	m_critical.clear();
	// The directory has to go before a plain file can take its name.
	QDir(q(m_dir.path("a.x3d"))).removeRecursively();
	{
		// The temporary stream is closed at the end of this statement, so the old content is on
		// disk before the size limit below applies.
		std::ofstream(m_dir.path("a.x3d")) << "old";
	}
	{
		// The limit lasts as long as this object, so the block ends right after the export and
		// later writes are not affected. Sixteen is far too small for an X3D document, so the
		// write starts and then fails.
		EditorTest::FileSizeLimit fullDisk(16);
		action("actionExport_X3D")->trigger();
	}
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Cannot write export file"));
	EXPECT_EQ(m_critical[0].text, q(m_dir.path("a.x3d")));
	// The old content survives only if the export does not truncate the target before the new
	// content is completely written.
	QFile old(q(m_dir.path("a.x3d")));
	ASSERT_TRUE(old.open(QIODevice::ReadOnly));
	EXPECT_EQ(old.readAll(), QByteArray("old"));
	old.close();

	// a file with another hard link (a backup) is refused, not split from its backup
	m_critical.clear();
	// Replacing a.x3d by a new file would leave backup.x3d alone with the old content, and writing
	// into it would change the backup too. Refusing the export avoids both.
	std::filesystem::create_hard_link(m_dir.path("a.x3d"), m_dir.path("backup.x3d"));
	action("actionExport_X3D")->trigger();
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Cannot open export file"));
	for (const char * name : { "a.x3d", "backup.x3d" }) {
		QFile kept(q(m_dir.path(name)));
		ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
		EXPECT_EQ(kept.readAll(), QByteArray("old")) << name;
	}
	// Still two links, so both names lead to one file as before.
	EXPECT_EQ(std::filesystem::hard_link_count(m_dir.path("a.x3d")), 2u);

	// a material assignment without a material
	m_critical.clear();
	// The assignment refers to "Brick", but the project has no such material. The target a.x3d
	// still has its second link, yet the expected box is about the material, so this error has to
	// come before the file is opened.
	newProject(2, 2, 2, { brick });
	action("actionExport_X3D")->trigger();
	action("actionViewShowPreview3DWidget")->trigger();
	ASSERT_EQ(m_critical.size(), 2u);
	EXPECT_EQ(m_critical[0].title, QString("Error while 3D export"));
	EXPECT_EQ(m_critical[0].text, QString("No material available!"));
	EXPECT_EQ(m_critical[1].title, QString("Error while creating 3D preview"));
	EXPECT_EQ(m_critical[1].text, QString("No material available!"));
}


// The window asks for the program when its path is unusable, then reads the setting again after
// the dialog and starts what it finds there.
TEST_F(KorMainWindowActionsTest, MissingClimateEditorLeadsToTheExternalToolsPage) {
	window();
	QStringList started;
	// Records program and arguments in one list, so a list with a single entry proves a start
	// without arguments. The process id is made up; nothing is started.
	Panelo::ProcessStarter::setStartWithIdFunction([&](const QString & program, const QStringList & arguments,
		qint64 & processId)
	{
		started << program << arguments;
		processId = 4242;
		return true;
	});
	// the preferences dialog runs modally: the dialog seam reads its page and closes it
	const QString editor = q(m_dir.write("tools/WTXEditor", "#!/bin/sh\n"));
	// No tab has the index -1, so the later check for page 2 fails if the dialog never opened. It
	// is reset before the second run for the same reason.
	int page = -1;
	// Installs a dialog hook for one kind of answer. selectEditor is captured by value because the
	// hook is called after this lambda has returned; page and editor live until the end of the
	// test.
	auto closePreferences = [&](bool selectEditor) {
		Panelo::Dialogs::hooks().exec = [&page, &editor, selectEditor, this](QDialog & d) {
			KorPreferencesDialog * dialog = qobject_cast<KorPreferencesDialog*>(&d);
			EXPECT_NE(dialog, nullptr);
			if (dialog == nullptr)
				return int(QDialog::Rejected);
			page = dialog->tabWidget()->currentIndex();
			if (!selectEditor)
				return int(QDialog::Rejected);
			// Stores the path directly in the settings, in place of the user typing it into the
			// dialog.
			m_settings->m_wtxEditorExecutable = editor;
			return int(QDialog::Accepted);
		};
	};

	// cancelled: nothing starts
	closePreferences(false);
	action("actionViewWTXeditor")->trigger();
	ASSERT_EQ(m_information.size(), 1u);
	EXPECT_EQ(m_information[0].title, QString("Setup external tool"));
	EXPECT_EQ(m_information[0].text,
		QString("Please first select the path to the external climate editor in the preferences dialog!"));
	EXPECT_EQ(page, 2);
	EXPECT_TRUE(started.isEmpty());

	// a directory is no program either; the path chosen in the dialog is started without arguments
	m_settings->m_wtxEditorExecutable = q(m_dir.str());
	page = -1;
	closePreferences(true);
	action("actionViewWTXeditor")->trigger();
	EXPECT_EQ(page, 2);
	EXPECT_EQ(m_information.size(), 2u);
	EXPECT_EQ(started, QStringList({ editor }));

	// a failed start
	Panelo::ProcessStarter::setStartWithIdFunction([](const QString &, const QStringList &, qint64 &) { return false; });
	// The path is valid by now, so no further request appears and the window goes straight to the
	// start, which fails. The count of information boxes therefore stays at two.
	action("actionViewWTXeditor")->trigger();
	EXPECT_EQ(m_information.size(), 2u);
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Error starting external application"));
	EXPECT_EQ(m_critical[0].text, QString("Climate editor '%1' could not be started.").arg(editor));
}


// First checks the request for a missing tool, then the choice among several session files
// followed by a start that fails.
TEST_F(KorMainWindowActionsTest, PostProcessingAsksForTheToolAndReportsAFailedStart) {
	window();
	int opened = 0;
	Panelo::Dialogs::hooks().exec = [&opened](QDialog & d) {
		KorPreferencesDialog * dialog = qobject_cast<KorPreferencesDialog*>(&d);
		EXPECT_NE(dialog, nullptr);
		if (dialog != nullptr) {
			EXPECT_EQ(dialog->tabWidget()->currentIndex(), 2);
		}
		// Counting the calls makes sure the expectations inside the hook were really run.
		++opened;
		return int(QDialog::Rejected);
	};
	action("actionViewExternalPostProcessing")->trigger();
	EXPECT_EQ(opened, 1);
	ASSERT_EQ(m_information.size(), 1u);
	EXPECT_EQ(m_information[0].text,
		QString("Please first select the path to the external post processing in the preferences dialog!"));
	EXPECT_TRUE(m_critical.empty());

	// several session files beside the project: the user is asked which one
	newProject(10, 1, 1);
	QDir().mkpath(q(m_dir.path("wall")));
	ASSERT_EQ(window().projectHandler().saveProject(&window(), q(m_dir.path("wall/wall.k6p")), false), 0);
	m_dir.write("wall/a.p2", "");
	m_dir.write("wall/b.p2", "");
	m_settings->m_plotaroExecutable = q(m_dir.write("tools/PlotaroApp", ""));
	QString asked;
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter, QFileDialog::Options)
	{
		// The window passes no parent to this file dialog.
		EXPECT_EQ(parent, nullptr);
		EXPECT_EQ(filter, QString("*.p2"));
		// Caption and directory are joined so that one comparison below covers both. The empty
		// string returned means that the user cancelled.
		asked = caption + "|" + dir;
		return QString();
	};
	Panelo::ProcessStarter::setStartWithIdFunction([](const QString &, const QStringList &, qint64 &) { return false; });
	action("actionViewExternalPostProcessing")->trigger();
	EXPECT_EQ(asked, QString("Plotaro session files|") + q(m_dir.path("wall")));
	// The cancelled file choice does not stop the start: the tool is still launched, and its
	// failure is what appears here.
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Error running Plotaro"));
	EXPECT_EQ(m_critical[0].text, QString("Could not start executable '%1'.").arg(m_settings->m_plotaroExecutable));
}


TEST_F(KorMainWindowActionsTest, CurrentViewKeepsItsActionChecked) {
	newProject(10, 1, 1);
	KorButtonBar * bar = window().buttonBar();
	// A new project opens in view 1, the construction. The later steps show that 2 is the
	// simulation view and 0 the project information.
	ASSERT_EQ(bar->m_currentView, 1);
	QAction * construction = action("actionViewShowConstruction");
	// The construction view is already shown. Triggering a checked action would normally uncheck
	// it unless it belongs to an exclusive group, so this makes sure that the button of the
	// current view stays checked.
	construction->trigger();
	EXPECT_TRUE(construction->isChecked());
	EXPECT_EQ(bar->m_currentView, 1);
	EXPECT_TRUE(window().constructionWidget()->isVisible());

	action("actionViewShowSimulationView")->trigger();
	EXPECT_EQ(bar->m_currentView, 2);
	EXPECT_TRUE(action("actionViewShowSimulationView")->isChecked());
	EXPECT_FALSE(construction->isChecked());
	EXPECT_TRUE(window().simulationView()->isVisible());

	action("actionViewShowProjectInformation")->trigger();
	EXPECT_EQ(bar->m_currentView, 0);
	EXPECT_FALSE(action("actionViewShowSimulationView")->isChecked());
}


TEST_F(KorMainWindowActionsTest, HelpActionsOpenOnlyWebPagesFromTheSettings) {
	std::vector<QUrl> opened;
	WTXGUI::WebPageOpener::hooks().openUrl = [&](const QUrl & url) { opened.push_back(url); return true; };
	// The addresses are set before the window is built, since without an address the actions would
	// be disabled and trigger() would do nothing.
	m_settings->m_urlTable[KorSettings::URLBugReportSite] = { "https://bugs.example.org/new?lang=en", "" };
	m_settings->m_urlTable[KorSettings::URLForum] = { "http://forum.example.org/", "" };
	m_settings->m_urlTable[KorSettings::URLTutorialSite] = { "https://example.org/tutorials", "" };
	window();
	action("actionHelpBugReport")->trigger();
	action("actionHelpVisitDiscussionForum")->trigger();
	action("actionVisit_tutorial_site")->trigger();
	ASSERT_EQ(opened.size(), 3u);
	EXPECT_EQ(opened[0], QUrl(m_settings->url(KorSettings::URLBugReportSite), QUrl::TolerantMode));
	EXPECT_EQ(opened[0].toString(), QString("https://bugs.example.org/new?lang=en"));
	EXPECT_EQ(opened[1], QUrl(m_settings->url(KorSettings::URLForum), QUrl::TolerantMode));
	EXPECT_EQ(opened[2], QUrl(m_settings->url(KorSettings::URLTutorialSite), QUrl::TolerantMode));

	// addresses that would open local files or programs are not passed on
	opened.clear();
	// Three addresses carry a scheme other than http or https, and the last is a bare path without
	// one. Any that got through would be recorded by the openUrl hook.
	for (const char * address : { "file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "/usr/bin/xterm" }) {
		m_settings->m_urlTable[KorSettings::URLForum] = { address, "" };
		action("actionHelpVisitDiscussionForum")->trigger();
	}
	EXPECT_TRUE(opened.empty());
}


/*! With the addresses as shipped (none), the web page actions cannot be chosen and say which
	preference sets them; an address set later enables them when the menu next opens. */
TEST_F(KorMainWindowActionsTest, HelpActionsWithoutAddressNameTheirPreference) {
	// Pairs each action with the preference entry its tool tip has to name, so "Tutorials" gives a
	// text that ends in "entry 'Tutorials'."
	const std::pair<const char *, const char *> actions[] = {
		{ "actionHelpBugReport", "Bug reports" },
		{ "actionHelpVisitDiscussionForum", "Discussion forum" },
		{ "actionVisit_tutorial_site", "Tutorials" },
		{ "actionHelpCheckForUpdates", "Software updates" }
	};
	std::vector<QUrl> opened;
	WTXGUI::WebPageOpener::hooks().openUrl = [&](const QUrl & url) { opened.push_back(url); return true; };
	window();
	for (const auto & nameAndEntry : actions) {
		QAction * a = action(nameAndEntry.first);
		EXPECT_FALSE(a->isEnabled()) << nameAndEntry.first;
		EXPECT_EQ(a->toolTip(), QString("No address is set for this page. Enter it in Edit > Preferences > URLs, "
			"entry '%1'.").arg(nameAndEntry.second)) << nameAndEntry.first;
		a->trigger();
	}
	EXPECT_TRUE(opened.empty());
	m_settings->m_urlTable[KorSettings::URLForum] = { "http://forum.example.org/", "" };
	QMenu * help = window().findChild<QMenu *>("menu_Help");
	ASSERT_NE(help, nullptr);
	// Imitates the opening of the menu, the moment when the window decides again which actions are
	// enabled. Only the forum has an address now, so bug reports stay disabled.
	emit help->aboutToShow();
	EXPECT_TRUE(action("actionHelpVisitDiscussionForum")->isEnabled());
	EXPECT_FALSE(action("actionHelpBugReport")->isEnabled());
	action("actionHelpVisitDiscussionForum")->trigger();
	ASSERT_EQ(opened.size(), 1u);
	EXPECT_EQ(opened[0], QUrl("http://forum.example.org/"));
}


TEST_F(KorMainWindowActionsTest, UpdateCheckKeepsTheDigestOfTheDownloadedInstaller) {
	// an address the updater refuses: its failure box, nothing stored
	m_settings->m_urlTable[KorSettings::URLUpdateType] = { "http://updates.example.org/korvina.txt", "" };
	// The request from the welcome page takes the same way as the menu action. This plain http
	// address is refused, whereas the loopback address used further down gets as far as the
	// network.
	emit window().welcomeScreen()->softwareUpdateRequested();
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Connection error"));

	// the window's own updater (the welcome page keeps another one for its silent check)
	Panelo::AutoUpdater * updater = window().findChild<Panelo::AutoUpdater*>(QString(), Qt::FindDirectChildrenOnly);
	ASSERT_NE(updater, nullptr);
	QNetworkAccessManager * network = updater->findChild<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly);
	ASSERT_NE(network, nullptr);

	// a loopback address without server: the request fails after the updater went to the network
	QTcpServer server;
	// Listening without a given port lets the system pick a free one. After close() nobody answers
	// there, so a request to it fails quickly and without outside access.
	ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
	const quint16 port = server.serverPort();
	server.close();
	m_settings->m_urlTable[KorSettings::URLUpdateType] = { QString("http://127.0.0.1:%1/korvina.txt").arg(port), "" };

	// QSignalSpy can record the reply argument of the signal only if its pointer type is
	// registered with the meta type system.
	qRegisterMetaType<QNetworkReply*>();
	// Created before the action is triggered, so the signal cannot be missed.
	QSignalSpy finished(network, &QNetworkAccessManager::finished);
	action("actionHelpCheckForUpdates")->trigger();
	ASSERT_TRUE(finished.wait(10000));
	EXPECT_EQ(m_critical.size(), 2u);
	// Without a downloaded installer the updater holds no digest, so no entry may appear in the
	// settings.
	EXPECT_FALSE(QSettings(ORGANIZATION, APPLICATION).contains("UpdateInstallerMd5"));

	// as after a download in the update dialog
	updater->m_installerMd5 = "0123456789abcdef0123456789abcdef";
	// This check fails on the network as well, but the digest already held by the updater must
	// still reach the settings.
	action("actionHelpCheckForUpdates")->trigger();
	ASSERT_TRUE(finished.wait(10000));
	// After three checks there is still one updater below the window, so it is reused and keeps
	// its digest between checks.
	EXPECT_EQ(window().findChildren<Panelo::AutoUpdater*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
	EXPECT_EQ(QSettings(ORGANIZATION, APPLICATION).value("UpdateInstallerMd5").toString(),
		QString("0123456789abcdef0123456789abcdef"));
}


TEST_F(KorMainWindowActionsTest, ToolDialogsRunModallyWithTheWindowAsParent) {
	newProject(10, 1, 1);
	// the material database is read first; the wait box is answered with Abort until it is done
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		EXPECT_NE(qobject_cast<QProgressDialog*>(&d), nullptr) << d.metaObject()->className();
		return int(QDialog::Rejected);
	};
	QDeadlineTimer deadline(60000);
	// Each call that finds the reading unfinished may show the wait box, which the hook above
	// rejects. qWait() processes events between attempts, and the deadline of 60 seconds keeps a
	// stuck thread from hanging the test.
	while (!window().waitForMaterialDBThread() && !deadline.hasExpired())
		QTest::qWait(20);
	// Asks once more because the loop also ends when the time is up.
	ASSERT_TRUE(window().waitForMaterialDBThread());

	std::vector<QString> shown;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		shown.push_back(d.metaObject()->className());
		// The material database dialog is kept by the window and is accepted with another parent;
		// every other dialog must have the window as its parent.
		EXPECT_TRUE(d.parentWidget() == &window() || &d == window().materialDBWidget()) << shown.back().toStdString();
		if (&d == window().materialDBWidget()) {
			EXPECT_TRUE(d.isMaximized());
		}
		return int(QDialog::Rejected);
	};
	for (const char * name : { "actionReportsProjectInformation", "actionAssessment_settings", "actionViewConstants",
		"actionShow_logfile", "actionHelpAboutKorvina", "actionViewMaterialDatabase" })
	{
		action(name)->trigger();
	}
	// The class names must appear in the order in which the actions were triggered, which also
	// shows that each action opened exactly one dialog.
	EXPECT_EQ(shown, std::vector<QString>({ "KorProjectInformationDialog", "KorAssessmentSettingsDialog",
		"KorConstantsWidget", "KorLogFileDialog", "KorAboutDialog",
		window().materialDBWidget()->metaObject()->className() }));
	// the Help menu holds no entry for testing a dialog
	EXPECT_EQ(window().findChild<QAction *>("actionHelp2DInputDialogTest"), nullptr);

	// the preferences open on their first page
	int opened = 0;
	Panelo::Dialogs::hooks().exec = [&opened](QDialog & d) {
		KorPreferencesDialog * dialog = qobject_cast<KorPreferencesDialog*>(&d);
		EXPECT_NE(dialog, nullptr);
		if (dialog != nullptr) {
			EXPECT_EQ(dialog->tabWidget()->currentIndex(), 0);
		}
		++opened;
		return int(QDialog::Rejected);
	};
	// Unlike the requests for a missing tool, which open tab 2, this action has to start on tab 0.
	action("actionEditPreferences")->trigger();
	EXPECT_EQ(opened, 1);
}


// One action shows or hides the assignment windows of three lists together.
TEST_F(KorMainWindowActionsTest, AssignmentWindowsFollowTheMaterialList) {
	newProject(10, 1, 1);
	KorMaterialListWidget * materials = window().findChild<KorMaterialListWidget*>();
	KorInterfaceListWidget * interfaces = window().findChild<KorInterfaceListWidget*>();
	KorOutputListWidget * outputs = window().findChild<KorOutputListWidget*>();
	ASSERT_TRUE(materials != nullptr && interfaces != nullptr && outputs != nullptr);
	QAction * toggle = action("actionWindowToggleVisibilityAssignmentWindows");
	ASSERT_FALSE(materials->isAssignmentWindowVisible());
	toggle->trigger();
	EXPECT_TRUE(materials->isAssignmentWindowVisible());
	EXPECT_TRUE(interfaces->isAssignmentWindowVisible());
	EXPECT_TRUE(outputs->isAssignmentWindowVisible());
	// the material list's table decides for all of them
	interfaces->setAssignmentWindowVisible(false);
	// The lists disagree at this point: materials and outputs are visible, interfaces are hidden.
	// The action inverts the state of the material list and applies it to all three, so all end up
	// hidden. Toggling each list by itself would have shown the interfaces again.
	toggle->trigger();
	EXPECT_FALSE(materials->isAssignmentWindowVisible());
	EXPECT_FALSE(interfaces->isAssignmentWindowVisible());
	EXPECT_FALSE(outputs->isAssignmentWindowVisible());
}
