/*
 * Runs the file, edit and welcome page actions of a real KorMainWindow against project files in a
 * scratch directory. The fixture replaces message boxes, questions, file dialogs and modal runs by
 * hooks: Boxes and Questions record what was shown, and each test sets the answers and chosen
 * paths before it triggers an action. Results are then read from the project handler, the undo
 * stack and the files on disk. The window is built at the first call of window(), so settings that
 * matter at its start have to be set before that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QUndoStack>
#include <QUrl>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>
#include <WTXGUI/WebPageOpener.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorButtonBar.h"
#include "KorConstructionWidget.h"
#include "KorCreateVariantDialog.h"
#include "KorMainWindow.h"
#include "KorReasonDialog.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "KorUndoProjectInformation.h"
#include "KorWelcomeScreen.h"
#include "MainWindowTestEnvironment.h"
#include "ui_KorCreateVariantDialog.h"
#include "ui_KorMainWindow.h"

namespace {

// These names give the tests a settings store of their own; TearDown() clears the store under the
// same two names.
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorFileActionsTests";

/*! Records the message boxes shown, as "title|text". */
struct Boxes {
	// The information hook is a copy of the critical one, so both kinds of box go into m_shown in
	// the order they appear. The critical hook has to be set first, and as it captures this, a
	// Boxes object must not be moved while the hook is in use.
	Boxes() {
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & t, const QString & x) {
			m_shown << t + "|" + x; };
		Panelo::Dialogs::hooks().information = Panelo::Dialogs::hooks().critical;
	}
	QStringList	m_shown;
};

/*! Answers the questions by title; a title without answer fails the test. */
struct Questions {
	// The answer is looked up when the question comes, so a test can change m_answers between two
	// actions. The title is recorded before the lookup, which keeps unexpected questions in
	// m_asked as well.
	Questions() {
		Panelo::Dialogs::hooks().questionWithButtons = [this](QWidget *, const QString & title, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			m_asked << title;
			if (!m_answers.contains(title)) {
				// ADD_FAILURE() does not leave the function, so an answer is still needed; Cancel
				// lets the action under test come to an end.
				ADD_FAILURE() << "unexpected question: " << title.toStdString();
				return QMessageBox::Cancel;
			}
			return m_answers.value(title);
		};
	}
	QMap<QString, QMessageBox::StandardButton>	m_answers;
	QStringList									m_asked;
};

class KorFileActionsTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

	// Points the databases and the template directory into the scratch directory and answers the
	// data upgrade question with No, since it may come up whenever a project is read. Tests of the
	// upgrade itself override that answer.
	void SetUp() override {
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		m_settings->m_directories[KorSettings::MaterialDatabase] = dirPath("db");
		m_settings->m_directories[KorSettings::UserMaterialDatabase] = dirPath("userdb");
		m_settings->m_directories[KorSettings::Templates] = dirPath("templates");
		m_questions.m_answers["Project Data Upgrade"] = QMessageBox::No;
	}
	// The window goes first, while the settings it was built with still exist. The store is
	// cleared after both, so that nothing written while they close is left for the next test.
	void TearDown() override {
		m_window.reset();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
		WTXGUI::WebPageOpener::restoreDefaults();
	}

	QString dirPath(const std::string & name) const { return QString::fromStdString(m_dir.path(name)); }

	// Creates and shows the window at the first call and returns the same one later, even after it
	// was closed or hidden. handler() and ui() go through here, so they create it too.
	KorMainWindow & window() {
		if (!m_window) {
			m_window.reset(new KorMainWindow);
			// A fixed clock keeps times that the handler takes from it the same in each run.
			m_window->projectHandler().setClock([]() { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
			m_window->show();
		}
		return *m_window;
	}
	Ui::KorMainWindow & ui() { return *window().ui(); }
	KorProjectHandler & handler() { return window().projectHandler(); }

	/*! A copy of the example Wall1D in the scratch directory (not opened). */
	QString copyWall1D(const std::string & dirName = "Wall1D") {
		// Makes just the parent folders; the recursive copy creates the last one. For
		// "examples/Wall1D" this makes "examples", without which the copy would fail.
		std::filesystem::create_directories(std::filesystem::path(m_dir.path(dirName)).parent_path());
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", m_dir.path(dirName),
			std::filesystem::copy_options::recursive);
		return dirPath(dirName + "/Wall1D.k6p");
	}
	/*! Opens a copy of Wall1D as the welcome page does. */
	QString openWall1D() {
		const QString file = copyWall1D();
		// A direct signal connection has done its work when emit returns, so the handler can be
		// checked on the next line.
		emit window().welcomeScreen()->openProject(file);
		EXPECT_TRUE(handler().isValid());
		m_questions.m_asked.clear();	// the data upgrade offered on reading
		return file;
	}
	/*! Changes the project name through an undo command, as the project information dialog does. */
	void renameProject(const std::string & name) {
		// Edits a copy and hands it to the undo command, so the open project changes through the
		// undo stack and becomes modified. The call of handler() also creates the window, if there
		// is none yet, before the command is passed on.
		KORVINA::Project p = handler().project();
		p.m_projectName = name;
		KorAppInterface::instance()->addUndoCommand(new KorUndoProjectInformation(p));
	}
	/*! A new unsaved project with the grid widths and assignments. */
	void newProject(const std::vector<double> & dx, const std::vector<double> & dy, const std::vector<double> & dz,
		const std::vector<KORVINA::Assignment> & assignments)
	{
		// Captures by value because the handler keeps the wizard function after this method
		// returns, when the arguments may be gone. Returning true stands for a finished wizard.
		handler().setNewProjectWizard([=](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
			p.m_disc.XSteps.m_data = dx;
			p.m_disc.YSteps.m_data = dy;
			p.m_disc.ZSteps.m_data = dz;
			p.m_assignments.m_assignments = assignments;
			return true;
		});
		ASSERT_TRUE(handler().newProject(&window()));
	}
	/*! Makes the window the active one, which runs the reload check. */
	void activate() {
		// The event is also sent by hand, so the check runs within this call whether or not the
		// platform reports an activation. Since one change of the file is asked about once, a
		// second activation does no harm.
		QApplication::setActiveWindow(&window());
		QEvent e(QEvent::ActivationChange);
		QCoreApplication::sendEvent(&window(), &e);
	}

	// The members that hooks and window rely on come first and are destroyed last: the scratch
	// directory outlives the recorders, and these outlive the settings and the window.
	KorvinaTest::ScratchDir				m_dir;
	Boxes								m_boxes;
	Questions							m_questions;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorMainWindow>		m_window;
};

// A file that cannot be opened is reported as a failure and gives an empty array; the test goes
// on.
QByteArray contents(const QString & file) {
	QFile f(file);
	EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
	return f.readAll();
}

/*! Moves the modification time of the file on by the seconds. */
void touchLater(const QString & file, int seconds) {
	// setFileTime() needs an open file. ReadWrite keeps the contents, where WriteOnly alone would
	// empty the file.
	QFile f(file);
	ASSERT_TRUE(f.open(QIODevice::ReadWrite));
	// Counts from the file's present time, not from the clock: two calls with 60 give two
	// different times, so each is seen as a change of its own.
	ASSERT_TRUE(f.setFileTime(QFileInfo(file).lastModified().addSecs(seconds), QFileDevice::FileModificationTime));
}

// An assignment to the elements x1 to x2, both counted from 0, in the first row of y and z. The
// type can be changed to get one that is no output.
KORVINA::Assignment output(unsigned int x1, unsigned int x2, KORVINA::Assignment::location_t location,
	KORVINA::Assignment::type_t type = KORVINA::Assignment::AT_Output)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_location = location;
	a.m_range.set(x1, 0, 0, x2, 0, 0);
	a.m_reference = "out";
	return a;
}

} // namespace


TEST_F(KorFileActionsTest, SavedEditIsThereWhenReopenedFromTheRecentMenu) {
	const QString file = openWall1D();
	EXPECT_TRUE(QFileInfo::exists(KorMainWindow::thumbnailPath(file)));
	renameProject("Edited wall");
	ui().actionFileSave->trigger();
	EXPECT_FALSE(handler().isModified());
	const QByteArray saved = contents(file);
	ui().actionFileClose->trigger();
	ASSERT_FALSE(handler().isValid());

	// value(0) gives a null pointer for an empty menu, which the next line catches; at(0) would be
	// out of range. The project just closed is expected as the first entry.
	QAction * recent = ui().actionFileRecentProjects->menu()->actions().value(0);
	ASSERT_NE(recent, nullptr);
	EXPECT_EQ(recent->data().toString(), file);
	recent->trigger();
	ASSERT_TRUE(handler().isValid());
	EXPECT_EQ(handler().project().m_projectName, "Edited wall");

	// save, reopen, save: nothing changes on the way
	ui().actionFileSave->trigger();
	// Compared byte by byte with the file of the first save, so even a different order or number
	// format would be noticed.
	EXPECT_EQ(contents(file), saved);
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST_F(KorFileActionsTest, ExternalChangeAsksForReloadOncePerChange) {
	const QString file = openWall1D();
	renameProject("Edited wall");
	activate();
	EXPECT_TRUE(m_questions.m_asked.isEmpty());	// unchanged file: nothing asked

	touchLater(file, 60);
	m_questions.m_answers["Reload project file"] = QMessageBox::No;
	// Activated twice with one change of the file: the No to the first question also has to hold
	// for the second activation, so one question is expected in all.
	activate();
	activate();
	EXPECT_EQ(m_questions.m_asked, QStringList({ "Reload project file" }));
	EXPECT_EQ(handler().project().m_projectName, "Edited wall");

	// a later change asks again; Yes drops the edit and reads the file
	touchLater(file, 60);
	m_questions.m_answers["Reload project file"] = QMessageBox::Yes;
	activate();
	// m_asked was not cleared since the first question, so one more makes two.
	EXPECT_EQ(m_questions.m_asked.count("Reload project file"), 2);
	ASSERT_TRUE(handler().isValid());
	// The edit was never saved, so reading the file brings back the name it had in the example.
	EXPECT_EQ(handler().project().m_projectName, "Wall1D");
	EXPECT_FALSE(handler().isModified());
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST_F(KorFileActionsTest, BrokenFileOpenedOverAModifiedProject) {
	const QString file = openWall1D();
	renameProject("Edited wall");
	// The text ends inside a tag, so the XML parser has to fail.
	const std::string broken = m_dir.write("broken.k6p", "<?xml version=\"1.0\"?>\n<KorvinaProject>\n<Disc");
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString & caption, const QString &,
		const QString & filter, QFileDialog::Options)
	{
		EXPECT_EQ(caption, QString("Select KORVINA project file"));
		EXPECT_EQ(filter, QString("KORVINA projects and project packages (*.k6p *.k6pp);;All files (*.*)"));
		return QString::fromStdString(broken);
	};
	// The order matters here: the old project is saved and closed before the new file is read. A
	// failed read therefore leaves no project open, but the edit is already on disk.
	m_questions.m_answers["Save project before closing"] = QMessageBox::Save;
	int logDialogs = 0;
	Panelo::Dialogs::hooks().exec = [&](QDialog & dlg) {
		// the reader's reason comes in a box that fits any length, then the log
		if (KorReasonDialog * box = dynamic_cast<KorReasonDialog *>(&dlg))
			m_boxes.m_shown << box->windowTitle() + "|" + box->text();
		else
			++logDialogs;
		return 0;
	};

	ui().actionFileOpen->trigger();
	EXPECT_EQ(m_questions.m_asked.value(0), QString("Save project before closing"));
	EXPECT_EQ(m_boxes.m_shown.size(), 1);
	EXPECT_TRUE(m_boxes.m_shown.value(0).startsWith("Error loading project|"));
	EXPECT_EQ(logDialogs, 1);
	EXPECT_FALSE(handler().isValid());
	EXPECT_TRUE(window().welcomeScreen()->isVisible());
	EXPECT_EQ(contents(QString::fromStdString(broken)),
		QByteArray("<?xml version=\"1.0\"?>\n<KorvinaProject>\n<Disc"));
	// Read straight from disk with a separate Project, since the handler holds none after the
	// failed load.
	KORVINA::Project saved;
	saved.readXML(ZEK::Path(file.toStdString()));
	EXPECT_EQ(saved.m_projectName, "Edited wall");
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


/*! File > Open leaves the open project alone (nothing asked, nothing closed) until another file
	was chosen and found: a cancelled dialog, a missing file and a package that cannot be read. */
TEST_F(KorFileActionsTest, OpenKeepsTheProjectUntilAnotherIsChosen) {
	const QString file = openWall1D();
	renameProject("Edited wall");
	const QString package = QString::fromStdString(m_dir.write("broken.k6pp", "no package"));
	// Three ways to end without another project: the null string is a cancelled dialog, the second
	// path does not exist, and the third is a file whose text is no package.
	const QString chosen[] = { QString(), dirPath("nowhere/missing.k6p"), package };
	// the package is unpacked into a folder of the user's choice, where it turns out to be none
	Panelo::Dialogs::hooks().getExistingDirectory = [&](QWidget *, const QString &, const QString &,
		QFileDialog::Options) { return dirPath("unpacked"); };
	QDir().mkpath(dirPath("unpacked"));
	for (const QString & name : chosen) {
		SCOPED_TRACE(name.toStdString());
		Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
			QFileDialog::Options) { return name; };
		m_boxes.m_shown.clear();
		ui().actionFileOpen->trigger();
		EXPECT_TRUE(m_questions.m_asked.isEmpty()) << m_questions.m_asked.join(", ").toStdString();
		// A cancel is the user's own choice and shows no box; the missing file and the broken
		// package are reported with one box each.
		EXPECT_EQ(m_boxes.m_shown.size(), name.isEmpty() ? 0 : 1) << m_boxes.m_shown.join("\n").toStdString();
		ASSERT_TRUE(handler().isValid());
		EXPECT_EQ(handler().projectFile(), file);
		EXPECT_TRUE(handler().isModified());
		EXPECT_EQ(handler().project().m_projectName, "Edited wall");
	}
	// a file that is there: the changed project is offered for saving first
	const QString other = copyWall1D("Other");
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return other; };
	// With Discard the edit is dropped and the other file opens. Before this point the question
	// had no answer, so asking it in the loop would have failed the test too.
	m_questions.m_answers["Save project before closing"] = QMessageBox::Discard;
	ui().actionFileOpen->trigger();
	EXPECT_EQ(m_questions.m_asked.value(0), QString("Save project before closing"));
	EXPECT_EQ(handler().projectFile(), other);
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST_F(KorFileActionsTest, MissingFilesAreReportedAndNothingIsLoaded) {
	const QString missing = dirPath("nowhere/missing.k6p");
	// Pairs a way of opening a file with the box it must show. File > Open words its message
	// differently from the two signals of the welcome page, so the expected text belongs to the
	// case.
	struct Case {
		std::function<void(KorMainWindow &)> open;
		QString expected;
	};
	const Case cases[] = {
		{ [](KorMainWindow & w) { w.ui()->actionFileOpen->trigger(); },
		  "File not found|The file '" + missing + "' does not exist or cannot be accessed." },
		{ [&](KorMainWindow & w) { emit w.welcomeScreen()->openProject(missing); },
		  "File not found|The file '" + missing + "' cannot be found or does not exist." },
		{ [&](KorMainWindow & w) { emit w.welcomeScreen()->openExample(missing); },
		  "File not found|The file '" + missing + "' cannot be found or does not exist." },
	};
	// Set before the loop because the first case goes through the file dialog; the other two pass
	// the path with the signal.
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return missing; };
	for (const Case & c : cases) {
		m_boxes.m_shown.clear();
		c.open(window());
		EXPECT_EQ(m_boxes.m_shown, QStringList({ c.expected }));
		EXPECT_FALSE(handler().isValid());
	}

	// a cancelled file dialog loads nothing either
	Panelo::Dialogs::hooks().getOpenFileName = [](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return QString(); };
	m_boxes.m_shown.clear();
	ui().actionFileOpen->trigger();
	EXPECT_TRUE(m_boxes.m_shown.isEmpty());
	EXPECT_FALSE(handler().isValid());
}


TEST_F(KorFileActionsTest, OpenRemembersTheDirectoryAndPassesTheDialogOption) {
	const QString file = copyWall1D();
	m_settings->m_dontUseNativeDialogs = true;
	QStringList startDirs;
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString & dir, const QString &,
		QFileDialog::Options options)
	{
		// Checked inside the hook, so it holds for both times the dialog is opened.
		EXPECT_EQ(options, QFileDialog::Options(QFileDialog::DontUseNativeDialog));
		startDirs << dir;
		return file;
	};
	ui().actionFileOpen->trigger();
	ASSERT_TRUE(handler().isValid());
	ui().actionFileClose->trigger();
	ui().actionFileOpen->trigger();
	// The first dialog starts with an empty directory, as nothing was opened before. Opening
	// Wall1D/Wall1D.k6p then makes its folder the start of the second one.
	EXPECT_EQ(startDirs, QStringList({ QString(), dirPath("Wall1D") }));
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST(KorMainWindowStatic, TemplatePackageNames) {
	// The suffix .k6p is replaced, a missing one is added and an existing .k6pp is kept as
	// written. Just the last suffix counts: "wall.k6p.k6pp" is a package already and keeps its
	// inner .k6p.
	const std::pair<const char *, const char *> cases[] = {
		{ "wall.k6p", "wall.k6pp" },
		{ "wall", "wall.k6pp" },
		{ "wall.k6pp", "wall.k6pp" },
		// a package in any case of its suffix is known as one
		{ "Wall.K6PP", "Wall.K6PP" },
		{ "wall.K6P", "wall.k6pp" },
		{ "wall.k6p.k6pp", "wall.k6p.k6pp" },
	};
	for (const auto & c : cases)
		EXPECT_EQ(KorMainWindow::templatePackageName(c.first), QString(c.second)) << c.first;
}


TEST_F(KorFileActionsTest, SaveAsTemplateProposesTheProjectNameAndStopsOnCancel) {
	openWall1D();
	QString title;
	QString label;
	QString proposal;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		QInputDialog * input = qobject_cast<QInputDialog*>(&d);
		// An ASSERT would need a function returning void, so the failure is recorded here and the
		// check for null below guards the use of the pointer.
		EXPECT_NE(input, nullptr);
		if (input != nullptr) {
			title = input->windowTitle();
			label = input->labelText();
			proposal = input->textValue();
		}
		return int(QDialog::Rejected);
	};
	ui().actionFileSaveAsTemplate->trigger();
	EXPECT_EQ(title, QString("Enter file name"));
	EXPECT_EQ(label, QString("File name for project template"));
	EXPECT_EQ(proposal, QString("Wall1D"));
	EXPECT_TRUE(QFileInfo(dirPath("templates")).isDir());	// created on the way
	// The directory is made before the name is asked for, so a cancel leaves it behind, but with
	// nothing in it.
	EXPECT_TRUE(QDir(dirPath("templates")).isEmpty());
	EXPECT_TRUE(m_boxes.m_shown.isEmpty());
}


TEST_F(KorFileActionsTest, SaveAsTemplateReportsATemplateDirectoryThatCannotBeMade) {
	openWall1D();
	// A plain file as parent makes creating the directory fail whatever rights the user has.
	m_dir.write("blocker", "a file where the directory should go");
	m_settings->m_directories[KorSettings::Templates] = dirPath("blocker/templates");
	ui().actionFileSaveAsTemplate->trigger();	// no name is asked for
	EXPECT_EQ(m_boxes.m_shown, QStringList({ "Error creating directory|Cannot create/access template project "
		"directory '" + dirPath("blocker/templates") + "'." }));
}


TEST_F(KorFileActionsTest, ReloadKeepsOrDropsTheEdits) {
	newProject({ 0.1 }, { 1 }, { 1 }, {});
	ui().actionFileReload->trigger();
	// A project without a file has nothing to be read again, so a box takes the place of the
	// question.
	EXPECT_EQ(m_boxes.m_shown, QStringList({ "Reload project|The project has not yet been saved." }));
	m_questions.m_answers["Save project before closing"] = QMessageBox::Discard;
	ui().actionFileClose->trigger();

	const QString file = openWall1D();
	renameProject("Edited wall");
	// Abort is the answer that keeps the edit; Discard further down drops it and reads the file.
	m_questions.m_answers["Reload project"] = QMessageBox::Abort;
	ui().actionFileReload->trigger();
	EXPECT_EQ(handler().project().m_projectName, "Edited wall");
	EXPECT_TRUE(handler().isModified());

	m_questions.m_answers["Reload project"] = QMessageBox::Discard;
	ui().actionFileReload->trigger();
	ASSERT_TRUE(handler().isValid());
	EXPECT_EQ(handler().project().m_projectName, "Wall1D");
	EXPECT_FALSE(handler().isModified());
	// Both answers were preceded by a question, so two are recorded.
	EXPECT_EQ(m_questions.m_asked.count("Reload project"), 2);
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST_F(KorFileActionsTest, SingleElementOutputsMoveToTheElementCentre) {
	using A = KORVINA::Assignment;
	// The grid below has three elements in x, numbered 0 to 2. An output is converted when it lies
	// on one single element of the grid and is placed on the element as a whole; here that holds
	// for the first and the last entry.
	const std::vector<A> assignments = {
		output(1, 1, A::AL_Element),					// converted
		output(0, 1, A::AL_Element),					// two elements
		output(2, 2, A::AL_Left),						// a side
		output(2, 2, A::AL_Element, A::AT_Material),	// not an output
		output(3, 3, A::AL_Element),					// beyond the grid
		output(2, 2, A::AL_Element),					// converted
	};
	newProject({ 0.01, 0.02, 0.04 }, { 0.5 }, { 2 }, assignments);
	m_questions.m_answers["Project Data Upgrade"] = QMessageBox::Yes;
	// Called directly, because a project from the wizard is not read from a file and so has not
	// been through this step.
	window().onFixProjectAfterRead();
	EXPECT_EQ(m_questions.m_asked, QStringList({ "Project Data Upgrade" }));
	// Both conversions share one undo command, so one undo takes the whole upgrade back.
	ASSERT_EQ(window().undoStack()->count(), 1);
	EXPECT_EQ(window().undoStack()->text(0), QString("Modified assignments"));

	const std::vector<A> & result = handler().project().m_assignments.m_assignments;
	ASSERT_EQ(result.size(), assignments.size());
	EXPECT_EQ(result[0].m_location, A::AL_Coordinate);
	// Element 1 starts after the first width, 0.01, and is 0.02 wide: 0.01 + 0.02 / 2 = 0.02. In y
	// and z the one element gives half its width, 0.5 / 2 = 0.25 and 2 / 2 = 1.
	EXPECT_DOUBLE_EQ(result[0].m_x, 0.02);
	EXPECT_DOUBLE_EQ(result[0].m_y, 0.25);
	EXPECT_DOUBLE_EQ(result[0].m_z, 1.0);
	EXPECT_EQ(result[5].m_location, A::AL_Coordinate);
	// Element 2 starts at 0.01 + 0.02 = 0.03 and is 0.04 wide, so its centre is at 0.05.
	EXPECT_DOUBLE_EQ(result[5].m_x, 0.05);
	// The four assignments that are not converted keep their location, and their coordinate stays
	// at 0.
	for (std::size_t i : { 1, 2, 3, 4 }) {
		EXPECT_EQ(result[i].m_location, assignments[i].m_location) << i;
		EXPECT_EQ(result[i].m_x, 0.0) << i;
	}

	// once converted, nothing is left to offer
	window().onFixProjectAfterRead();
	EXPECT_EQ(m_questions.m_asked.size(), 1);
}


TEST_F(KorFileActionsTest, DataUpgradeDeclinedOrWithoutCandidatesChangesNothing) {
	using A = KORVINA::Assignment;
	// Element 0 is the one element of this grid, so the assignment could be converted; it is the
	// answer No from SetUp() that stops it.
	newProject({ 0.01 }, { 1 }, { 1 }, { output(0, 0, A::AL_Element) });
	window().onFixProjectAfterRead();	// answered No
	EXPECT_EQ(window().undoStack()->count(), 0);
	EXPECT_EQ(handler().project().m_assignments.m_assignments[0].m_location, A::AL_Element);

	// only an element beyond the grid: no question at all
	m_questions.m_answers["Save project before closing"] = QMessageBox::Discard;
	// A new project counts as changed until it is saved, so closing it asks the save question,
	// which is then cleared together with the first upgrade question.
	ui().actionFileClose->trigger();
	m_questions.m_asked.clear();
	// With one width in x the only valid index is 0, so element 1 lies outside and the output is
	// no candidate.
	newProject({ 0.01 }, { 1 }, { 1 }, { output(1, 1, A::AL_Element) });
	window().onFixProjectAfterRead();
	EXPECT_TRUE(m_questions.m_asked.isEmpty());
	EXPECT_EQ(window().undoStack()->count(), 0);
}


TEST_F(KorFileActionsTest, BundledExamplesOpenWithoutTheDataUpgrade) {
	for (const char * example : { "Wall1D", "WallHM" }) {
		SCOPED_TRACE(example);
		const std::string dir = m_dir.path(std::string("examples/") + example);
		std::filesystem::create_directories(dir);
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/" + example, dir,
			std::filesystem::copy_options::recursive);
		m_questions.m_answers["Save project before closing"] = QMessageBox::Discard;
		const QString file = QString::fromStdString(dir + "/" + example + ".k6p");
		emit window().welcomeScreen()->openProject(file);
		ASSERT_TRUE(handler().isValid());
		// SetUp() has an answer ready for this question, so it would pass unnoticed without this
		// check. openWall1D() is not used here because it clears the list.
		EXPECT_FALSE(m_questions.m_asked.contains("Project Data Upgrade"));
		EXPECT_FALSE(handler().isModified());
		QFile::remove(KorMainWindow::thumbnailPath(file));
	}
}


TEST_F(KorFileActionsTest, DataUpgradeOfAProjectNamedOnTheCommandLineWaitsForTheWindow) {
	// Wall1D with its inner surface temperature on the last element, as older projects have it
	const QString file = copyWall1D();
	{
		// Rewrites the copy on disk before a window exists, so the window meets the assignment
		// when it reads the file.
		KORVINA::Project p;
		p.readXML(ZEK::Path(file.toStdString()));
		for (KORVINA::Assignment & a : p.m_assignments.m_assignments)
			if (a.m_reference == "SurfaceTemperatureInside") {
				a.m_location = KORVINA::Assignment::AL_Element;
				a.m_range.set(99, 0, 0, 99, 0, 0);
			}
		p.writeXML(file.toStdString(), false);
	}
	// Has to be set before the window is built, because its constructor opens this file.
	m_settings->m_initialProjectFile = file;
	bool visibleWhenAsked = false;
	m_questions.m_answers["Project Data Upgrade"] = QMessageBox::Yes;
	// A copy of the recording hook is kept and called from the new one. Calling the hook by its
	// global name from inside would call the new one again without end.
	const auto record = Panelo::Dialogs::hooks().questionWithButtons;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget * parent, const QString & title, const QString & text,
		QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
	{
		// Looks at the visibility at the moment of the question; checked after the run it would be
		// true in either case.
		visibleWhenAsked = parent != nullptr && parent->window()->isVisible();
		return record(parent, title, text, buttons, defaultButton);
	};

	// Built directly and not with window(), which would show it at once and leave no time to check
	// the state before.
	m_window.reset(new KorMainWindow);
	ASSERT_TRUE(m_window->projectHandler().isValid());
	EXPECT_TRUE(m_questions.m_asked.isEmpty()) << "asked before the window shows";
	m_window->show();
	// The question comes after show() through the event loop, so events have to be processed
	// before it can be expected.
	QApplication::processEvents();
	EXPECT_EQ(m_questions.m_asked, QStringList({ "Project Data Upgrade" }));
	EXPECT_TRUE(visibleWhenAsked);
	for (const KORVINA::Assignment & a : m_window->projectHandler().project().m_assignments.m_assignments) {
		if (a.m_reference == "SurfaceTemperatureInside") {
			EXPECT_EQ(a.m_location, KORVINA::Assignment::AL_Coordinate);
		}
	}

	// shown again later, the window asks nothing more
	m_window->hide();
	// The pending upgrade was used up by the first show, so the total stays at one question.
	m_window->show();
	QApplication::processEvents();
	EXPECT_EQ(m_questions.m_asked.size(), 1);
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST_F(KorFileActionsTest, ExampleIsCopiedOverAnEarlierCopyOnlyWhenTheUserAgrees) {
	// The example lies below the scratch directory, so the program's own examples are not touched
	// by the copying.
	const QString example = copyWall1D("examples/Wall1D");
	const QString target = dirPath("mine");
	QDir().mkpath(target);
	QStringList startDirs;
	Panelo::Dialogs::hooks().getExistingDirectory = [&](QWidget *, const QString & caption, const QString & dir,
		QFileDialog::Options)
	{
		EXPECT_EQ(caption, QString("Select directory to copy example project into"));
		startDirs << dir;
		return target;
	};
	emit window().welcomeScreen()->openExample(example);
	ASSERT_TRUE(handler().isValid());
	const QString copy = target + "/Wall1D/Wall1D.k6p";
	EXPECT_EQ(handler().projectFile(), copy);
	// Not just the project file but its whole folder is copied, with the materials in it.
	EXPECT_TRUE(QFileInfo::exists(target + "/Wall1D/materials"));
	// the example's folder of the program's naming is made in the user's folder: the user is told
	EXPECT_EQ("The example 'Wall1D' was copied into the folder '" + target + "/Wall1D'.",
		window().statusBar()->currentMessage());
	// Closed so that a valid project further down can only come from the next call.
	ui().actionFileClose->trigger();

	EXPECT_TRUE(m_questions.m_asked.filter("Open example").isEmpty()) << "nothing to replace the first time";

	// an earlier copy is replaced only when the user agrees: No keeps the edited copy
	QFile::resize(copy, 10);
	m_dir.write("mine/Wall1D/notes.txt", "mine");
	const QByteArray edited = contents(copy);
	m_questions.m_answers["Open example"] = QMessageBox::No;
	emit window().welcomeScreen()->openExample(example);
	EXPECT_FALSE(handler().isValid());
	EXPECT_EQ(contents(copy), edited);
	EXPECT_EQ(m_questions.m_asked.filter("Open example").size(), 1);

	// Yes: the copy replaces the files of the first and leaves other files alone
	m_questions.m_answers["Open example"] = QMessageBox::Yes;
	emit window().welcomeScreen()->openExample(example);
	ASSERT_TRUE(handler().isValid());
	EXPECT_EQ(contents(copy), contents(example));
	EXPECT_TRUE(QFileInfo::exists(target + "/Wall1D/notes.txt"));
	EXPECT_EQ(m_questions.m_asked.filter("Open example").size(), 2);
	// The folder was asked for three times, also in the run answered with No, so the question
	// about replacing comes after the choice. The first dialog starts in the home directory, the
	// later ones in the folder chosen last.
	EXPECT_EQ(startDirs, QStringList({ QDir::homePath(), target, target }));
	// The folder is also in the stored settings, not just in memory.
	EXPECT_EQ(QSettings(ORGANIZATION, APPLICATION).value("LastExampleSaveDirectory").toString(), target);
	QFile::remove(KorMainWindow::thumbnailPath(copy));
}


TEST_F(KorFileActionsTest, ExampleCopyFailuresLeaveTheExampleIntact) {
	const QString example = copyWall1D("examples/Wall1D");
	const QByteArray original = contents(example);
	m_dir.write("plainfile", "x");
	QString chosen = dirPath("plainfile");	// a file, no directory can be made below it
	// The hook reads chosen by reference, so a new value is enough to send the following runs to
	// another folder.
	Panelo::Dialogs::hooks().getExistingDirectory = [&](QWidget *, const QString &, const QString &,
		QFileDialog::Options) { return chosen; };
	emit window().welcomeScreen()->openExample(example);
	// the reason alone, under no guess
	EXPECT_EQ(m_boxes.m_shown, QStringList({ "Write error|"
		"The folder '" + dirPath("plainfile/Wall1D") + "' cannot be made: Not a directory." }));
	EXPECT_FALSE(handler().isValid());

	// the directory that holds the example: the copy would be the example itself, which is never
	// opened for editing in its place
	m_boxes.m_shown.clear();
	// The example's folder name is added to the chosen folder: examples plus Wall1D gives the
	// example's own directory.
	chosen = dirPath("examples");
	emit window().welcomeScreen()->openExample(example);
	EXPECT_EQ(m_boxes.m_shown, QStringList({ "Open example|The folder '" + dirPath("examples/Wall1D") + "' is the example "
		"itself: nothing is copied. Choose another folder for the copy." }));
	EXPECT_FALSE(handler().isValid());
	EXPECT_EQ(contents(example), original);
	EXPECT_TRUE(QFileInfo(dirPath("examples/Wall1D/materials")).isDir());

	// a file or a link of the user's at the copy's name: refused at once, no question, left alone
	namespace fs = std::filesystem;
	// Each case makes something called Wall1D in the chosen folder that is no real folder, and
	// holds the part of the message that tells what it is.
	const struct { const char * label; std::function<void(const std::string &)> make; const char * says; } names[] = {
		{ "a file", [this](const std::string & p) { m_dir.write(p, "the user's file"); }, "is a file, not a folder" },
		{ "a link to a folder", [this](const std::string & p) {
			m_dir.write("mine/Wall1D.k6p", "the user's project");
			fs::create_symlink(m_dir.path("mine"), m_dir.path(p)); }, "is a link, not a folder" },
		{ "a dangling link", [this](const std::string & p) {
			fs::create_symlink(m_dir.path("nowhere"), m_dir.path(p)); }, "is a link, not a folder" },
	};
	int n = 0;
	for (const auto & name : names) {
		SCOPED_TRACE(name.label);
		// A new folder for each case, chosen0 to chosen2, so that one case leaves nothing in the
		// way of the next.
		const std::string d = "chosen" + std::to_string(n++);
		fs::create_directories(m_dir.path(d));
		name.make(d + "/Wall1D");
		// For a link its target is compared and for a file its contents. Reading through the link
		// would fail for the dangling one and for the one that leads to a folder.
		const std::string before = fs::is_symlink(m_dir.path(d + "/Wall1D")) ? fs::read_symlink(m_dir.path(d + "/Wall1D")).string()
			: std::string(contents(dirPath(d + "/Wall1D")).constData());
		chosen = dirPath(d);
		m_boxes.m_shown.clear();
		emit window().welcomeScreen()->openExample(example);
		// The wording follows the kind of obstacle: nothing is copied "through" a link and nothing
		// "over" a file.
		EXPECT_EQ(m_boxes.m_shown, QStringList({ "Open example|'" + dirPath(d + "/Wall1D") + "' " + name.says
			+ ": nothing is copied " + (QString(name.says).contains("link") ? "through" : "over")
			+ " it. Choose another folder for the copy." }));
		EXPECT_FALSE(handler().isValid());
		EXPECT_EQ(before, fs::is_symlink(m_dir.path(d + "/Wall1D")) ? fs::read_symlink(m_dir.path(d + "/Wall1D")).string()
			: std::string(contents(dirPath(d + "/Wall1D")).constData()));
		// The folder must hold the one entry it had before, so a partial copy or a temporary file
		// would be noticed.
		EXPECT_EQ(std::vector<std::string>{ "Wall1D" }, [&]() { std::vector<std::string> v;
			for (const auto & e : fs::directory_iterator(m_dir.path(d))) v.push_back(e.path().filename().string());
			return v; }());
	}

	// the example's own directory, a folder below it, or a link to either: refused, the example left as it was
	fs::create_symlink(m_dir.path("examples/Wall1D"), m_dir.path("linkToExample"));
	// also a folder not made yet below it, and ".." after a link (the folder written is the one checked)
	for (const std::string folder : { "examples/Wall1D", "examples/Wall1D/materials", "linkToExample",
									  "examples/Wall1D/new/deeper", "linkToExample/../examples/Wall1D/materials" })
	{
		SCOPED_TRACE(folder);
		chosen = dirPath(folder);
		m_boxes.m_shown.clear();
		emit window().welcomeScreen()->openExample(example);
		ASSERT_EQ(m_boxes.m_shown.size(), 1);
		// The message names the chosen folder with ".." resolved in the text, but the example by
		// its real path. "linkToExample/../examples/Wall1D/materials" becomes
		// "examples/Wall1D/materials", which lies in the example; following the link first would
		// lead to "examples/examples/Wall1D/materials" instead.
		EXPECT_TRUE(m_boxes.m_shown.front().startsWith("Open example|The folder '" + QDir::cleanPath(chosen)
			+ "' lies within the example '"
			+ QFileInfo(dirPath("examples/Wall1D")).canonicalFilePath() + "'"));
		EXPECT_FALSE(handler().isValid());
		EXPECT_EQ(contents(example), original);
		// The refusal has to come before any folder is made: neither the copy's folder nor the
		// missing parent "new" may appear inside the example.
		EXPECT_FALSE(QFileInfo::exists(dirPath("examples/Wall1D/Wall1D")));
		EXPECT_FALSE(QFileInfo::exists(dirPath("examples/Wall1D/materials/Wall1D")));
		EXPECT_FALSE(QFileInfo::exists(dirPath("examples/Wall1D/new")));
	}
}


TEST_F(KorFileActionsTest, VariantRecordsItsBaseProject) {
	const QString file = openWall1D();
	renameProject("Edited wall");
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		KorCreateVariantDialog * dlg = qobject_cast<KorCreateVariantDialog*>(&d);
		EXPECT_NE(dlg, nullptr);
		// Wall1D.k6p is the only project in its folder, so number 1 is free and the proposal can
		// be accepted unchanged.
		EXPECT_EQ(dlg->ui()->lineEditFilename->text(), QString("Wall1D-1"));
		d.accept();
		return d.result();
	};
	ui().actionFileCreateVariant->trigger();
	const QString variant = dirPath("Wall1D/Wall1D-1.k6p");
	// The variant becomes the open project, already saved, so the next Save goes to its file and
	// not to the base.
	EXPECT_EQ(handler().projectFile(), variant);
	EXPECT_FALSE(handler().isModified());
	KORVINA::Project saved;
	saved.readXML(ZEK::Path(variant.toStdString()));
	// The base is stored by its file name without a folder.
	EXPECT_EQ(saved.m_variantBaseProject, "Wall1D.k6p");
	EXPECT_EQ(saved.m_variantDescription, "A new variant based on project file 'Wall1D'.");
	EXPECT_EQ(saved.m_projectName, "Edited wall");
	// the base file got the edit first, without variant information
	KORVINA::Project base;
	// Reads the base from its own file, as the handler now holds the variant.
	base.readXML(ZEK::Path(file.toStdString()));
	EXPECT_EQ(base.m_projectName, "Edited wall");
	EXPECT_EQ(base.m_variantBaseProject, "");
	QFile::remove(KorMainWindow::thumbnailPath(file));
	QFile::remove(KorMainWindow::thumbnailPath(variant));
}


TEST_F(KorFileActionsTest, VariantOfAnUnsavedProjectNeedsAFileName) {
	newProject({ 0.1 }, { 1 }, { 1 }, {});
	int saveDialogs = 0;
	// The user is led to the save dialog first; the empty name returned here is a cancel, so the
	// project still has no file to base a variant on.
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { ++saveDialogs; return QString(); };
	ui().actionFileCreateVariant->trigger();	// no variant dialog follows
	EXPECT_EQ(m_boxes.m_shown, QStringList({ "Project file must be saved|Before creating a variant, you need to "
		"save this project." }));
	EXPECT_EQ(saveDialogs, 1);
	EXPECT_TRUE(handler().projectFile().isEmpty());
}


TEST_F(KorFileActionsTest, VariantThatCannotBeSavedLeavesTheBaseProjectAlone) {
	const QString file = openWall1D();
	const QString dir = dirPath("Wall1D");
	// The hook runs after the project was found saved and before the variant is written, so taking
	// the write permission here hits just the new file. Without it no entry can be added to the
	// folder.
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		// the variant's directory turns read-only while the dialog is open
		QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
		d.accept();
		return d.result();
	};
	ui().actionFileCreateVariant->trigger();
	// Given back before the checks, since a failing ASSERT leaves the test at once and a folder
	// without write permission could not be emptied.
	QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
	ASSERT_EQ(m_boxes.m_shown.size(), 1);
	EXPECT_TRUE(m_boxes.m_shown[0].startsWith("Saving failed|"));
	EXPECT_EQ(handler().projectFile(), file);
	// The variant's data must not stay in the open project after the failure, or the next save
	// would write them into the base file.
	EXPECT_EQ(handler().project().m_variantBaseProject, "");
	EXPECT_EQ(handler().project().m_variantDescription, "");
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


/*! A variant is made of the project as saved at its file: where the name it was opened by names
	another project's file now (its link repointed), the save before the variant is refused and named,
	unchanged or edited, and no variant is made; the other project and its folder keep what they hold. */
TEST_F(KorFileActionsTest, NoVariantIsMadeWhereTheProjectsNameNamesAnotherFileNow) {
	const QString source = copyWall1D("p");
	const QString other = copyWall1D("r");
	{
		// An XML comment at the end makes the two copies differ in their bytes while the file can
		// still be read as a project.
		QFile mark(other);
		ASSERT_TRUE(mark.open(QIODevice::Append));
		mark.write("<!-- another project, kept by its user -->\n");
	}
	const QByteArray otherBytes = contents(other);
	const QString link = dirPath("Current.k6p");
	ASSERT_TRUE(QFile::link(source, link));
	emit window().welcomeScreen()->openProject(link);
	ASSERT_TRUE(handler().isValid());
	// The handler keeps the name it was given and does not replace it by the link's target, which
	// is what makes the repointing below matter.
	ASSERT_EQ(link, handler().projectFile());
	ASSERT_TRUE(QFile::remove(link));
	ASSERT_TRUE(QFile::link(other, link));
	// Hidden files are listed too, so a temporary file left beside the other project would be
	// found.
	const QStringList entries = QDir(dirPath("r")).entryList(QDir::Files | QDir::Hidden);
	QStringList shown;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		// The name of the dialog class is noted, so a failure tells which dialog came up; here
		// none may, as the refusal comes before the variant dialog.
		shown << d.metaObject()->className();
		d.accept();
		return d.result();
	};
	// The unchanged case goes first because the edit of the second one stays in the project.
	for (const bool edited : { false, true }) {
		SCOPED_TRACE(edited ? "edited" : "unchanged");
		if (edited)
			renameProject("Edited wall");
		shown.clear();
		m_boxes.m_shown.clear();

		ui().actionFileCreateVariant->trigger();

		EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
		ASSERT_EQ(1, m_boxes.m_shown.size()) << m_boxes.m_shown.join("\n").toStdString();
		EXPECT_TRUE(m_boxes.m_shown[0].startsWith("Saving failed|")) << m_boxes.m_shown[0].toStdString();
		EXPECT_TRUE(m_boxes.m_shown[0].contains("is now a link to '" + other + "'")) << m_boxes.m_shown[0].toStdString();
		EXPECT_EQ(otherBytes, contents(other));
		EXPECT_EQ(entries, QDir(dirPath("r")).entryList(QDir::Files | QDir::Hidden));
		EXPECT_FALSE(QFileInfo::exists(dirPath("Current-1.k6p")));
		EXPECT_EQ(link, handler().projectFile());
		// The refused save does not alter the modified state: an edit is still there to be saved
		// elsewhere.
		EXPECT_EQ(edited, handler().isModified());
		EXPECT_EQ(handler().project().m_variantBaseProject, "");
	}
	m_questions.m_answers["Save project"] = QMessageBox::Discard;
}


TEST_F(KorFileActionsTest, CleanProjectAlwaysAddsOneUndoStep) {
	const QString file = openWall1D();
	ui().actionEditCleanProject->trigger();
	// Cleaning goes through the undo stack as one command, so one undo brings the removed
	// definitions back, and the project counts as modified.
	ASSERT_EQ(window().undoStack()->count(), 1);
	EXPECT_EQ(window().undoStack()->text(0), QString("Removed unused definitions"));
	EXPECT_TRUE(handler().isModified());
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST_F(KorFileActionsTest, ProjectDirectoryAndTextEditorGetTheProjectFile) {
	QList<QUrl> opened;
	// Returning true reports the page as opened without starting a program. TearDown() puts the
	// default hooks back.
	WTXGUI::WebPageOpener::hooks().openUrl = [&](const QUrl & url) { opened << url; return true; };
	QStringList started;
	// Program and arguments go into one list, so {"myeditor", file} below means the editor was
	// called with the project file as its one argument.
	Panelo::ProcessStarter::setStartFunction([&](const QString & program, const QStringList & args) {
		started << program << args;
		return true;
	});

	newProject({ 0.1 }, { 1 }, { 1 }, {});
	ui().actionFileOpenProjectDir->trigger();
	// This box has an empty title, so the entry starts with the separator.
	EXPECT_EQ(m_boxes.m_shown, QStringList({ "|Please save the project file first!" }));
	EXPECT_TRUE(opened.isEmpty());
	m_questions.m_answers["Save project before closing"] = QMessageBox::Discard;
	ui().actionFileClose->trigger();

	const QString file = openWall1D();
	ui().actionFileOpenProjectDir->trigger();
	// The folder is opened, not the project file, and it is passed as a local file URL.
	EXPECT_EQ(opened, QList<QUrl>({ QUrl::fromLocalFile(dirPath("Wall1D")) }));
	m_settings->m_textEditorExecutable = "myeditor";
	ui().actionEditTextEditProject->trigger();
	EXPECT_EQ(started, QStringList({ "myeditor", file }));
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST_F(KorFileActionsTest, NewProjectShowsTheConstructionView) {
	m_questions.m_answers["Save project before closing"] = QMessageBox::Discard;
	const QString file = openWall1D();
	QFile::remove(KorMainWindow::thumbnailPath(file));
	// The bar starts at view 1, so another view is set first; otherwise the switch to the
	// construction view could not be seen.
	window().buttonBar()->setCurrentView(2);
	handler().setNewProjectWizard([](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
		p.m_disc.XSteps.m_data.assign(3, 0.1);
		return true;
	});
	emit window().welcomeScreen()->newProjectClicked();
	ASSERT_TRUE(handler().isValid());
	// A project from the wizard has no file name, even though one with a file was open before.
	EXPECT_TRUE(handler().projectFile().isEmpty());
	EXPECT_EQ(window().buttonBar()->m_currentView, 1);
	EXPECT_TRUE(window().constructionWidget()->isVisible());

	// a wizard that is cancelled keeps the open project
	handler().setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return false; });
	ui().actionFileNew->trigger();
	ASSERT_TRUE(handler().isValid());
	// Three steps are those of the wizard above, so the project made there is still the open one.
	EXPECT_EQ(handler().project().m_disc.XSteps.m_data.size(), 3u);
	EXPECT_TRUE(window().constructionWidget()->isVisible());
}


TEST_F(KorFileActionsTest, TemplateFileOpensAndBecomesTheLastOpenDirectory) {
	const QString file = copyWall1D("templates/Wall1D");
	emit window().welcomeScreen()->openTemplate(file);
	ASSERT_TRUE(handler().isValid());
	// The template is opened in place: the handler works on the file itself and not on a copy,
	// unlike an example.
	EXPECT_EQ(handler().projectFile(), file);
	// The folder is recorded although no file dialog was used, so the next File > Open can start
	// there.
	EXPECT_EQ(m_settings->m_propertyMap.value(KorSettings::PT_LastFileOpenDirectory).toString(),
		dirPath("templates/Wall1D"));
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


TEST_F(KorFileActionsTest, QuitClosesTheWindowUnlessTheSaveQuestionIsCancelled) {
	const QString file = openWall1D();
	renameProject("Edited wall");
	// Cancel has to stop the whole quitting: the window stays visible and the edit can still be
	// saved.
	m_questions.m_answers["Save project before closing"] = QMessageBox::Cancel;
	ui().actionFileQuit->trigger();
	EXPECT_TRUE(window().isVisible());
	m_questions.m_answers["Save project before closing"] = QMessageBox::Discard;
	ui().actionFileQuit->trigger();
	// Closing hides the window but does not delete it, so window() still gives the same one here.
	EXPECT_FALSE(window().isVisible());
	EXPECT_EQ(m_settings->m_lastProjectFile, file);
	QFile::remove(KorMainWindow::thumbnailPath(file));
}


// Save, and Create variant cancelled (which saves first), leave an unchanged project's file as it
// is: the results of the last run stay younger than the project. A changed project, or one whose
// file is gone, is written.
TEST_F(KorFileActionsTest, UnchangedProjectIsNotRewritten) {
	const QString file = openWall1D();
	QFile f(file);
	ASSERT_TRUE(f.open(QIODevice::ReadWrite));
	// One hour back, so that a rewrite would show in the time even if the contents came out the
	// same.
	const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
	ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
	f.close();
	const QByteArray before = contents(file);
	std::vector<QString> shown;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		shown.push_back(d.metaObject()->className());
		// Cancels the variant dialog, which leaves just the save that comes before it.
		return int(QDialog::Rejected);
	};

	ui().actionFileSave->trigger();
	ui().actionFileCreateVariant->trigger();
	// The dialog did come up, so the save step before it was passed without writing the file.
	EXPECT_EQ(shown, std::vector<QString>({ "KorCreateVariantDialog" }));
	EXPECT_EQ(QFileInfo(file).lastModified(), old);
	EXPECT_EQ(contents(file), before);
	EXPECT_FALSE(handler().isModified());

	renameProject("Edited wall");
	ui().actionFileSave->trigger();
	EXPECT_GT(QFileInfo(file).lastModified(), old);
	EXPECT_FALSE(handler().isModified());

	// The project is unmodified at this point, so it is the missing file alone that makes Save
	// write.
	ASSERT_TRUE(QFile::remove(file));
	ui().actionFileSave->trigger();
	EXPECT_TRUE(QFileInfo(file).isFile());
}
