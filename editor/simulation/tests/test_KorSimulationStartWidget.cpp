#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QAbstractSlider>
#include <QTextBlock>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QMessageBox>
#include <QApplication>
#include <QThread>
#include <QToolButton>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorLogFileDialog.h"
#include "KorProjectHandler.h"
#include "KorRemoteSolverSubmitWidget.h"
#include "KorSettings.h"
#include "KorSimulationRunRequestDialog.h"
#include "KorSimulationStartWidget.h"
#include "KorSimulationView.h"
#include "KorSolverRun.h"
#include "SimulationTestEnvironment.h"
#include "ui_KorSimulationRunRequestDialog.h"
#include "ui_KorSimulationStartWidget.h"

namespace fs = std::filesystem;

namespace {

/*! One process start as the starter received it. */
struct Start {
	QString		program;
	QStringList	arguments;
};

/*! Sets an environment variable for the lifetime of the object. */
class ScopedEnv {
public:
	ScopedEnv(const char * name, const std::string & value) : m_name(name) {
		const char * old = std::getenv(name);
		m_had = old != nullptr;
		if (m_had)
			m_old = old;
		::setenv(name, value.c_str(), 1);
	}
	~ScopedEnv() {
		if (m_had)
			::setenv(m_name, m_old.c_str(), 1);
		else
			::unsetenv(m_name);
	}
private:
	const char *	m_name;
	bool			m_had = false;
	std::string		m_old;
};

/*! The Wall1D example opened from a scratch directory, a stand-in install directory holding both
	solver programs, a start widget, and the process starts and message boxes recorded. */
class StartWidgetTest : public ::testing::Test {
protected:
	void SetUp() override {
		KorSimulationStartWidget::setIconDraw([]() { return 4.0; });
		m_installDir = m_dir.path("install");
		fs::create_directories(m_installDir);
		writeProgram("install/KorvinaSolver", "");
		writeProgram("install/KorvinaSolverUI", "");
		m_objects.m_settings->m_installDir = QString::fromStdString(m_installDir);
		// no terminal program unless a test puts one there
		fs::create_directories(m_dir.path("bin"));
		m_path.reset(new ScopedEnv("PATH", m_dir.path("bin")));
		Panelo::ProcessStarter::setStartFunction([this](const QString & program, const QStringList & arguments) {
			m_terminalStarts.push_back(Start{ program, arguments });
			return true;
		});
		Panelo::ProcessStarter::setStartWithIdFunction(
			[this](const QString & program, const QStringList & arguments, qint64 & processId) {
				m_starts.push_back(Start{ program, arguments });
				if (m_onStart)
					m_onStart();
				// no such process: the stand-in start leaves nothing running
				processId = 0x3ffffff0;
				return m_startSucceeds;
			});
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
		};
	}
	void TearDown() override {
		KorSimulationStartWidget::setIconDraw(KorSimulationStartWidget::IconDraw());
		Panelo::ProcessStarter::setStartFunction(Panelo::ProcessStarter::StartFunction());
		m_path.reset();
	}

	/*! Writes an executable shell script below the scratch directory. */
	std::string writeProgram(const std::string & name, const std::string & body) const {
		const std::string path = m_dir.write(name, "#!/bin/sh\n" + body);
		fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
		return path;
	}
	/*! Waits until the widget's console run has ended; false when it is still going. */
	static bool waitForEnd(const KorSimulationStartWidget & w) {
		if (w.solverRun() == nullptr)
			return false;
		if (w.solverRun()->state() != KorSolverRun::Running)
			return true;
		QSignalSpy ended(w.solverRun(), &KorSolverRun::ended);
		return ended.wait(20000);
	}

	/*! Opens Wall1D below the project directory name (inside the scratch directory). */
	QString open(const std::string & projectDir = "project") {
		m_project = m_objects.openWall1D(m_dir.path(projectDir));
		return m_project;
	}
	/*! The output root of the open project. */
	fs::path outputRoot() const {
		return fs::path(m_project.toStdString()).replace_extension();
	}
	/*! Makes the output root with the sub-directories. */
	void makeOutput(std::initializer_list<const char *> subDirs) const {
		fs::create_directories(outputRoot());
		for (const char * d : subDirs)
			fs::create_directories(outputRoot() / d);
	}
	/*! The run request dialog answers by pressing a button (nullptr: Cancel). */
	void answerRunRequest(const char * buttonName) {
		Panelo::Dialogs::hooks().exec = [this, buttonName](QDialog & dialog) {
			++m_runRequests;
			if (buttonName == nullptr) {
				dialog.reject();
				return static_cast<int>(QDialog::Rejected);
			}
			dialog.findChild<QToolButton *>(buttonName)->click();
			return dialog.result();
		};
	}
	QString install(const char * program) const {
		return QString::fromStdString(m_installDir) + "/" + program;
	}

	KorvinaTest::ScratchDir					m_dir;
	SimulationTest::EditorObjects			m_objects;
	SimulationTest::TestAppInterface		m_app;
	std::string								m_installDir;
	QString									m_project;
	std::vector<Start>						m_starts;
	std::vector<Start>						m_terminalStarts;
	std::unique_ptr<ScopedEnv>				m_path;
	std::function<void()>					m_onStart;
	bool									m_startSucceeds = true;
	QStringList								m_boxes;
	int										m_runRequests = 0;
};


TEST_F(StartWidgetTest, DefaultCommandLineStartsTheGraphicalSolver) {
	open();
	KorSimulationStartWidget w(nullptr);
	EXPECT_EQ(w.commandLine(), "\"" + install("KorvinaSolverUI") + "\" --verbosity-level=1 --restart-realtime-dt=600 \""
		+ m_project + "\"");
	EXPECT_EQ(w.ui()->lineEditCmdLine->text(), w.commandLine());
	EXPECT_TRUE(w.ui()->radioButtonGraphicalSolver->isChecked());
	EXPECT_FALSE(w.ui()->checkBoxCloseOnExit->isEnabled());
	EXPECT_EQ(w.ui()->comboBoxVerboseLevel->currentText(), QString("Normal"));
	EXPECT_EQ(w.ui()->tabWidgetSolverChoices->currentWidget(), w.ui()->tabLocalSolver);

	// console solver: its program, the close box enabled and the choice stored
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	EXPECT_EQ(w.solverExecutable(), install("KorvinaSolver"));
	EXPECT_TRUE(w.ui()->checkBoxCloseOnExit->isEnabled());
	EXPECT_EQ(m_objects.m_settings->m_propertyMap.value(KorSettings::PT_UseModernSolver), QVariant(false));

	// all four boxes, in this order, before the verbosity
	w.ui()->checkBoxDisablePeriodicRestartFileWriting->click();
	w.ui()->checkBoxCloseOnExit->click();
	w.ui()->checkBoxStepStats->click();
	w.ui()->checkBoxDisableHeaders->click();
	w.ui()->comboBoxVerboseLevel->setCurrentIndex(3);
	EXPECT_EQ(w.commandLineArgs(), QStringList({ "--disable-headers", "--step-stats", "--close-on-exit",
		"--disable-periodic-restart-file-writing", "--verbosity-level=3", "--restart-realtime-dt=600" }));

	// back to the graphical solver: the ticked close box is the console's only, the graphical
	// solver's window stays open after a failure
	w.ui()->radioButtonGraphicalSolver->setChecked(true);
	EXPECT_TRUE(w.ui()->checkBoxCloseOnExit->isChecked());
	EXPECT_FALSE(w.commandLineArgs().contains("--close-on-exit"));
	EXPECT_FALSE(w.commandLine().contains("--close-on-exit"));
	w.on_pushButtonStart_clicked();
	ASSERT_EQ(m_starts.size(), 1u);
	EXPECT_EQ(m_starts[0].program, install("KorvinaSolverUI"));
	EXPECT_FALSE(m_starts[0].arguments.contains("--close-on-exit"));
	EXPECT_FALSE(m_starts[0].arguments.contains("-x"));
}


TEST_F(StartWidgetTest, RestartPeriodAndThreadFields) {
	struct Case {
		const char *	restartText;
		const char *	threadText;
		QStringList		tail;				// options after the verbosity
		QVariant		storedPeriod;		// invalid: not stored
		QVariant		storedThreads;
	};
	const Case cases[] = {
		{ "300", "", {}, 300.0, 0 },
		{ "300.00000000001", "8", { "--parallel-threads=8" }, 300.00000000001, 8 },
		{ "0", "64", { "--restart-realtime-dt=0", "--parallel-threads=64" }, 0.0, 64 },
		{ "1.5", "1", { "--restart-realtime-dt=1.5", "--parallel-threads=1" }, 1.5, 1 },
		// in red: no option from a value typed before (the command line refuses), nothing is stored
		{ "10001", "65", {}, QVariant(), QVariant() },
		{ "abc", "0", {}, QVariant(), QVariant() },
		{ "1,200", "", {}, QVariant(), 0 },
	};
	open();
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.restartText) + " / " + c.threadText);
		m_objects.m_settings->m_propertyMap.clear();
		KorSimulationStartWidget w(nullptr);
		w.ui()->lineEditRestartRealTimeDt->setText(c.restartText);
		emit w.ui()->lineEditRestartRealTimeDt->editingFinished();
		w.ui()->lineEditNumThreads->setText(c.threadText);
		emit w.ui()->lineEditNumThreads->editingFinished();
		EXPECT_EQ(w.commandLineArgs(), QStringList({ "--verbosity-level=1" }) + c.tail);
		EXPECT_EQ(m_objects.m_settings->m_propertyMap.value(KorSettings::PT_Restart_Realtime_Dt), c.storedPeriod);
		EXPECT_EQ(m_objects.m_settings->m_propertyMap.value(KorSettings::PT_NumParallelThreads), c.storedThreads);
		EXPECT_EQ(w.commandLine().startsWith("No run: the field"), c.storedPeriod.isNull() || c.storedThreads.isNull())
			<< w.commandLine().toStdString();
	}
}


TEST_F(StartWidgetTest, StoredChoicesAreShownAtConstruction) {
	open();
	QMap<int, QVariant> & properties = m_objects.m_settings->m_propertyMap;
	properties[KorSettings::PT_UseModernSolver] = false;
	properties[KorSettings::PT_NumParallelThreads] = 8;
	properties[KorSettings::PT_Restart_Realtime_Dt] = 300.0;
	{
		KorSimulationStartWidget w(nullptr);
		EXPECT_TRUE(w.ui()->radioButtonConsoleSolver->isChecked());
		EXPECT_TRUE(w.ui()->checkBoxCloseOnExit->isEnabled());
		EXPECT_EQ(w.ui()->lineEditNumThreads->text(), QString("8"));
		EXPECT_EQ(w.commandLineArgs(), QStringList({ "--verbosity-level=1", "--parallel-threads=8" }));
	}
	properties[KorSettings::PT_NumParallelThreads] = 0;
	properties[KorSettings::PT_Restart_Realtime_Dt] = QString("unreadable");
	KorSimulationStartWidget w(nullptr);
	EXPECT_TRUE(w.ui()->lineEditNumThreads->text().isEmpty());
	EXPECT_EQ(w.ui()->lineEditRestartRealTimeDt->text(), QString("600"));
}


TEST_F(StartWidgetTest, IconDrawPicksTheStartButtonIcon) {
	const struct {
		double		draw;
		const char *	icon;
	} cases[] = {
		{ 0.0, ":/gfx/simulation/sim_start_alt1.png" },
		{ 0.5, ":/gfx/simulation/sim_start_alt1.png" },
		{ 0.75, ":/gfx/simulation/sim_start_alt2.png" },
		{ 1.0, ":/gfx/actions/64x64/sim_start.png" },
		{ 3.9, ":/gfx/actions/64x64/sim_start.png" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.draw);
		const double draw = c.draw;
		KorSimulationStartWidget::setIconDraw([draw]() { return draw; });
		KorSimulationStartWidget w(nullptr);
		const QImage expected = QIcon(c.icon).pixmap(32, 32).toImage();
		ASSERT_FALSE(expected.isNull());
		EXPECT_EQ(w.ui()->pushButtonStart->icon().pixmap(32, 32).toImage(), expected);
	}
	EXPECT_FALSE(QIcon(":/gfx/actions/64x64/sim_start test init.png").pixmap(32, 32).isNull());
}


TEST_F(StartWidgetTest, ProjectPathReachesTheSolverAsOneUnchangedArgument) {
	// blanks, quotes, a command substitution and a separator in the directory name
	open("my \"dir\" $(touch x); y");
	KorSimulationStartWidget w(nullptr);
	ASSERT_FALSE(m_objects.m_handler->projectFile().isEmpty());
	w.on_pushButtonStart_clicked();
	ASSERT_EQ(m_starts.size(), 1u);
	EXPECT_EQ(m_starts[0].program, install("KorvinaSolverUI"));
	EXPECT_EQ(m_starts[0].arguments, QStringList({ "--verbosity-level=1", "--restart-realtime-dt=600", m_project }));
	// the shown line is not escaped
	EXPECT_TRUE(w.commandLine().endsWith(" \"" + m_project + "\""));
	EXPECT_TRUE(m_boxes.isEmpty());
	EXPECT_EQ(m_app.m_saveRequests, 0);
}


TEST_F(StartWidgetTest, StartFailuresShowOneBoxAndStartNothing) {
	open();
	// missing program
	{
		fs::remove(m_installDir + "/KorvinaSolverUI");
		KorSimulationStartWidget w(nullptr);
		w.on_pushButtonStart_clicked();
		EXPECT_EQ(m_boxes, QStringList("Solver error|Cannot find solver executable '" + install("KorvinaSolverUI") + "'."));
		m_dir.write("install/KorvinaSolverUI", "#!/bin/sh\n");
	}
	// a file in place of the output root
	{
		m_boxes.clear();
		std::ofstream(outputRoot()) << "x";
		KorSimulationStartWidget w(nullptr);
		w.on_pushButtonStart_clicked();
		EXPECT_EQ(m_boxes, QStringList("Solver error|There is already a file with the name of the output directory to "
			"be created '" + QString::fromStdString(outputRoot().string()) + "'. Please remove this file or save the "
			"project with a new name!"));
		fs::remove(outputRoot());
	}
	// an output root that cannot be removed (the removal refuses the home directory and its parents)
	{
		m_boxes.clear();
		makeOutput({ "results", "log" });
		m_objects.m_settings->m_propertyMap[KorSettings::PT_ClearResultDirBeforeStart] = true;
		answerRunRequest("pushButtonStart");
		const ScopedEnv home("HOME", (outputRoot() / "log").string());
		KorvinaTest::MessageRecorder messages;
		KorSimulationStartWidget w(nullptr);
		w.on_pushButtonStart_clicked();
		EXPECT_EQ(m_boxes, QStringList("Solver error|Cannot remove result directory '"
			+ QString::fromStdString(outputRoot().string()) + "', maybe files are still being used?"));
		EXPECT_TRUE(fs::is_directory(outputRoot() / "results"));
		fs::remove_all(outputRoot());
	}
	// the starter refuses
	{
		m_boxes.clear();
		m_startSucceeds = false;
		KorSimulationStartWidget w(nullptr);
		w.on_pushButtonStart_clicked();
		EXPECT_EQ(m_boxes, QStringList("Error running solver|Could not start solver executable '"
			+ install("KorvinaSolverUI") + "'."));
		EXPECT_EQ(m_starts.size(), 1u);
		m_starts.clear();
	}
	EXPECT_TRUE(m_starts.empty());
}


TEST_F(StartWidgetTest, UnsavedProjectIsSavedFirstAndCancellingStartsNothing) {
	open();
	m_objects.m_handler->setModified(KorProjectHandler::SolverSettingsModified, nullptr);
	KorSimulationStartWidget w(nullptr);
	w.on_pushButtonStart_clicked();		// the user cancels the save
	EXPECT_EQ(m_app.m_saveRequests, 1);
	EXPECT_TRUE(m_starts.empty());

	m_app.m_ensureProjectSaved = []() { return true; };
	w.on_pushButtonStart_clicked();
	EXPECT_EQ(m_app.m_saveRequests, 2);
	EXPECT_EQ(m_starts.size(), 1u);
}


/*! The project's file gone from its name while the project is unchanged (removed, a FIFO or a
	folder put there, its folder renamed): neither a run nor the test of the set-up is handed the
	name; each says that the file is not there. */
TEST_F(StartWidgetTest, NoRunStartsWithoutTheProjectFile) {
	enum Gone { Removed, Fifo, Folder, FolderRenamed };
	const struct {
		const char *	name;
		Gone			gone;
	} cases[] = {
		{ "the file removed", Removed }, { "a FIFO at its name", Fifo }, { "a folder at its name", Folder },
		{ "its folder renamed", FolderRenamed },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const std::string folder = "gone" + std::to_string(static_cast<int>(c.gone));
		const std::string dir = m_dir.path(folder);
		const QString file = open(folder);
		ASSERT_TRUE(m_objects.m_handler->isValid());
		ASSERT_FALSE(m_objects.m_handler->isModified());
		const std::string name = file.toStdString();
		switch (c.gone) {
			case Removed : fs::remove(name); break;
			case Fifo : fs::remove(name); ASSERT_EQ(0, ::mkfifo(name.c_str(), 0644)); break;
			case Folder : fs::remove(name); fs::create_directory(name); break;
			case FolderRenamed : fs::rename(dir, dir + ".moved"); break;
		}
		KorSimulationStartWidget w(nullptr);
		m_boxes.clear();
		w.on_pushButtonStart_clicked();
		w.on_toolButtonTestInit_clicked();
		EXPECT_TRUE(m_starts.empty());
		m_starts.clear();
		const QString box = "Solver error|File '" + file
			+ "' does not exist or permissions are missing for accessing the file.";
		EXPECT_EQ(m_boxes, QStringList({ box, box }));
		EXPECT_FALSE(fs::exists(fs::path(name).replace_extension())) << "no output root is made for it";
	}
}


/*! The project's folder moved and a link left at its old name, or a folder link replaced by the
	folder it named: the name still leads to the very file the project was read from, so a run and
	the test of the set-up start on it. */
TEST_F(StartWidgetTest, RunsStartOnTheVeryFileReachedByAnotherWay) {
	for (bool linkLeft : { true, false }) {
		SCOPED_TRACE(linkLeft ? "the folder moved, a link left" : "the folder link replaced by its folder");
		const std::string folder = linkLeft ? "moved" : "linked";
		const std::string base = m_dir.path(folder);
		fs::create_directories(base);
		QString name;
		if (linkLeft) {
			name = open(folder + "/a");
			fs::rename(base + "/a", base + "/b");
			fs::create_directory_symlink("b", base + "/a");
		}
		else {
			open(folder + "/real");
			fs::create_directory_symlink("real", base + "/cur");
			name = QString::fromStdString(base + "/cur/Wall1D.k6p");
			m_objects.m_handler->loadProject(nullptr, name, true);
			fs::remove(base + "/cur");
			fs::rename(base + "/real", base + "/cur");
		}
		ASSERT_TRUE(m_objects.m_handler->isValid());
		EXPECT_EQ(QString(), m_objects.m_handler->fileChangedRefusal());
		KorSimulationStartWidget w(nullptr);
		m_boxes.clear();
		m_starts.clear();
		w.on_pushButtonStart_clicked();
		w.on_toolButtonTestInit_clicked();
		EXPECT_EQ(m_boxes, QStringList());
		ASSERT_EQ(m_starts.size(), 2u);
		EXPECT_EQ(m_starts[0].arguments.last(), name);
		EXPECT_EQ(m_starts[1].arguments.last(), name);
	}
}


TEST_F(StartWidgetTest, NoRunStartsOnAFileTheProjectNameNamesNow) {
	// the project is opened through a folder link; the link then names another folder with a
	// project of the same name: neither a run nor the test of the set-up starts on that file,
	// whether the project is modified or not
	open("r");
	const QString other = m_project;
	open("p");
	const std::string desk = m_dir.path("desk");
	fs::create_directories(desk);
	fs::create_directory_symlink(m_dir.path("p"), desk + "/cur");
	const QString viaLink = QString::fromStdString(desk + "/cur/Wall1D.k6p");
	m_objects.m_handler->loadProject(nullptr, viaLink, true);
	ASSERT_TRUE(m_objects.m_handler->isValid());
	ASSERT_TRUE(m_objects.m_handler->fileChangedRefusal().isEmpty());
	fs::remove(desk + "/cur");
	fs::create_directory_symlink(m_dir.path("r"), desk + "/cur");
	const QString refusal = m_objects.m_handler->fileChangedRefusal();
	ASSERT_FALSE(refusal.isEmpty());

	m_app.m_ensureProjectSaved = []() { return true; };		// a stand-in that asks nothing
	for (bool modified : { false, true }) {
		if (modified)
			m_objects.m_handler->setModified(KorProjectHandler::SolverSettingsModified, nullptr);
		KorSimulationStartWidget w(nullptr);
		m_boxes.clear();
		w.on_pushButtonStart_clicked();
		w.on_toolButtonTestInit_clicked();
		EXPECT_TRUE(m_starts.empty()) << "modified " << modified;
		m_starts.clear();
		EXPECT_EQ(m_boxes, QStringList({ "Solver error|" + refusal, "Solver error|" + refusal }))
			<< "modified " << modified;
		EXPECT_FALSE(fs::exists(m_dir.path("r") + "/Wall1D")) << "modified " << modified;
	}
	m_app.m_ensureProjectSaved = nullptr;
	EXPECT_NE(other, viaLink);
}


TEST_F(StartWidgetTest, RunRequestDecidesAboutExistingOutput) {
	open();
	QMap<int, QVariant> & properties = m_objects.m_settings->m_propertyMap;
	KorSimulationStartWidget w(nullptr);

	// results and log with the box checked: the output root is removed before the start
	makeOutput({ "results", "log" });
	properties[KorSettings::PT_ClearResultDirBeforeStart] = true;
	answerRunRequest("pushButtonStart");
	bool rootExistedAtStart = true;
	m_onStart = [&]() { rootExistedAtStart = fs::exists(outputRoot()); };
	w.on_pushButtonStart_clicked();
	ASSERT_EQ(m_starts.size(), 1u);
	EXPECT_FALSE(rootExistedAtStart);
	EXPECT_EQ(m_starts.back().arguments.last(), m_project);
	EXPECT_FALSE(m_starts.back().arguments.contains("--restart"));
	m_onStart = nullptr;

	// only results: nothing is removed, whatever the box
	for (bool clear : { true, false }) {
		properties[KorSettings::PT_ClearResultDirBeforeStart] = clear;
		makeOutput({ "results" });
		w.on_pushButtonStart_clicked();
		EXPECT_TRUE(fs::is_directory(outputRoot() / "results"));
	}
	// results and log with the box unchecked: nothing is removed
	makeOutput({ "results", "log" });
	w.on_pushButtonStart_clicked();
	EXPECT_TRUE(fs::is_directory(outputRoot() / "log"));
	EXPECT_EQ(m_starts.size(), 4u);

	// continue: "--restart" after the options, before the project
	answerRunRequest("pushButtonContinue");
	w.on_pushButtonStart_clicked();
	ASSERT_EQ(m_starts.size(), 5u);
	EXPECT_EQ(m_starts.back().arguments, QStringList({ "--verbosity-level=1", "--restart-realtime-dt=600",
		"--restart", m_project }));

	// cancel: nothing started, nothing removed
	answerRunRequest(nullptr);
	w.on_pushButtonStart_clicked();
	EXPECT_EQ(m_starts.size(), 5u);
	EXPECT_TRUE(fs::is_directory(outputRoot() / "log"));
	EXPECT_EQ(m_runRequests, 6);
	EXPECT_NE(w.runRequestDialog(), nullptr);
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(StartWidgetTest, ClearBoxSurvivesARestartOfTheEditor) {
	m_objects.m_settings->m_propertyMap[KorSettings::PT_ClearResultDirBeforeStart] = false;
	{
		KorSimulationRunRequestDialog dialog(nullptr);
		EXPECT_FALSE(dialog.ui()->checkBoxClearResultDir->isChecked());
		dialog.ui()->checkBoxClearResultDir->setChecked(true);
	}
	m_objects.m_settings->write(QByteArray(), QByteArray());
	m_objects.m_handler.reset();
	m_objects.m_settings.reset();
	m_objects.m_settings.reset(new KorSettings("KorvinaTest", "EditorSimulationTests"));
	m_objects.m_settings->setDefaults();
	m_objects.m_settings->read();
	m_objects.m_handler.reset(new KorProjectHandler);
	KorSimulationRunRequestDialog dialog(nullptr);
	EXPECT_TRUE(dialog.ui()->checkBoxClearResultDir->isChecked());
	EXPECT_EQ(dialog.windowTitle(), QString("Start Solver"));
	EXPECT_EQ(dialog.ui()->buttonBox->standardButtons(), QDialogButtonBox::Cancel);
}


TEST_F(StartWidgetTest, TestStartAsksNothingAndLeavesTheLastRunAlone) {
	open();
	makeOutput({ "results", "log", "var" });
	std::ofstream(outputRoot() / "var" / "restart.bin") << "old";
	std::ofstream(outputRoot() / "log" / "screenlog.txt") << "old log";
	const QString testRoot = QString::fromStdString((outputRoot() / "test-init").string());
	EXPECT_EQ(QString::fromStdString(KorSimulationStartWidget::testInitOutputRoot(m_project).str()), testRoot);
	for (const bool console : { false, true }) {
		SCOPED_TRACE(console ? "console solver" : "graphical solver");
		m_starts.clear();
		KorSimulationStartWidget w(nullptr);
		w.ui()->radioButtonConsoleSolver->setChecked(console);
		if (console)
			writeProgram("install/KorvinaSolver", "echo tested\n");
		w.on_toolButtonTestInit_clicked();		// the guard fails on any dialog
		if (console) {
			ASSERT_TRUE(waitForEnd(w));
			EXPECT_EQ(w.solverRun()->exitCode(), 0);
		}
		else {
			ASSERT_EQ(m_starts.size(), 1u);
			EXPECT_EQ(m_starts[0].arguments, QStringList({ "--verbosity-level=1", "--restart-realtime-dt=600",
				"--test-init", "--output-dir=" + testRoot, m_project }));
		}
		// the stopped run can still be continued, its log is still there
		std::ifstream restart(outputRoot() / "var" / "restart.bin");
		std::string content;
		std::getline(restart, content);
		EXPECT_EQ(content, "old");
		EXPECT_TRUE(fs::is_regular_file(outputRoot() / "log" / "screenlog.txt"));
		EXPECT_TRUE(fs::is_directory(outputRoot() / "results"));
	}
}


TEST_F(StartWidgetTest, LogFileOfTheProjectIsShown) {
	open();
	// a project file name with two dots: the log lies below the name without the last extension
	const fs::path dir = fs::path(m_project.toStdString()).parent_path();
	fs::copy_file(m_project.toStdString(), dir / "a.b.k6p");
	m_objects.m_handler->loadProject(nullptr, QString::fromStdString((dir / "a.b.k6p").string()), true);
	m_dir.write("project/a.b/log/screenlog.txt", "Model initialization complete.\n");

	int shown = 0;
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		++shown;
		EXPECT_NE(qobject_cast<KorLogFileDialog *>(&dialog), nullptr);
		EXPECT_EQ(dialog.windowTitle(), QString("screenlog.txt"));
		QString text;
		for (const QPlainTextEdit * e : dialog.findChildren<QPlainTextEdit *>())
			text += e->toPlainText();
		for (const QTextEdit * e : dialog.findChildren<QTextEdit *>())
			text += e->toPlainText();
		EXPECT_TRUE(text.contains("Model initialization complete.")) << text.toStdString();
		return 0;
	};
	KorSimulationStartWidget w(nullptr);
	w.ui()->pushButtonShowScreenLog->click();
	EXPECT_EQ(shown, 1);

	// a console test start that closes its window shows the log after the (here shortened) delay
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	w.ui()->checkBoxCloseOnExit->setChecked(true);
	w.setScreenLogDelay(0);
	// the test's own log is shown after a test
	m_dir.write("project/a.b/test-init/log/screenlog.txt", "Model initialization complete.\n");
	w.on_toolButtonTestInit_clicked();
	EXPECT_EQ(shown, 1);
	for (int i = 0; i < 5 && shown == 1; ++i)
		QCoreApplication::processEvents();
	EXPECT_EQ(shown, 2);
}


// The console solver runs in sight: while it runs the run box says so and the start buttons
// wait; at its end the box shows how it ended and offers the log. One stand-in program per way
// a run can end.
TEST_F(StartWidgetTest, ConsoleRunIsWatchedUntilItEnds) {
	struct Case {
		const char *	name;
		const char *	script;
		const char *	endState;
		QStringList		output;
	};
	const Case cases[] = {
		{ "completed", "echo 'Model initialization complete.'\nprintf 'Simtime  Realtime\\r1 d      2 s  \\n'\n"
			"printf '  indented'\nexit 0\n",
		  "The solver finished after 0:00:0", { "Model initialization complete.", "Simtime  Realtime", "1 d      2 s",
			"  indented" } },
		{ "error", "echo 'Critical error, simulation aborted.' >&2\nexit 1\n",
		  "with exit code 1: see the log file for the reason.", { "Critical error, simulation aborted." } },
		{ "killed", "echo started\nkill -9 $$\n", "The solver was terminated after", { "started" } },
		// the solver's exit code after an interrupt (Stop, Ctrl+C) is no failure
		{ "stopped", "echo 'Simulation aborted on user request.'\nexit 130\n",
		  "was stopped by the user after 0:00:00 before it wrote a check point: a new run starts from the beginning.",
		  { "Simulation aborted on user request." } },
	};
	open();
	KorSimulationStartWidget w(nullptr);
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		// the stand-in waits for a file, so that the running state can be looked at
		const std::string go = m_dir.path(std::string("go_") + c.name);
		writeProgram("install/KorvinaSolver", "while [ ! -e '" + go + "' ]; do :; done\n" + c.script);
		w.on_pushButtonStart_clicked();
		ASSERT_NE(w.solverRun(), nullptr);
		const KorSolverRun * run = w.solverRun();
		EXPECT_EQ(run->state(), KorSolverRun::Running);
		EXPECT_TRUE(w.ui()->labelRunState->text().startsWith("The solver is running (process ")) << w.ui()->labelRunState->text().toStdString();
		EXPECT_TRUE(w.ui()->labelRunState->text().endsWith("elapsed time 0:00:00.")) << w.ui()->labelRunState->text().toStdString();
		EXPECT_FALSE(w.ui()->pushButtonStart->isEnabled());
		EXPECT_FALSE(w.ui()->toolButtonTestInit->isEnabled());
		EXPECT_FALSE(w.ui()->labelRunLog->isVisible());
		// the run action while it runs starts no second solver in the same output, and says why
		w.on_pushButtonStart_clicked();
		EXPECT_EQ(w.solverRun(), run);
		ASSERT_EQ(m_boxes.size(), 1);
		EXPECT_TRUE(m_boxes[0].startsWith("Solver running|The solver is still running this project (process "))
			<< m_boxes[0].toStdString();
		m_boxes.clear();

		m_dir.write(std::string("go_") + c.name, "");
		ASSERT_TRUE(waitForEnd(w));
		EXPECT_TRUE(w.ui()->labelRunState->text().contains(c.endState)) << w.ui()->labelRunState->text().toStdString();
		EXPECT_EQ(w.ui()->plainTextEditRunOutput->toPlainText(), c.output.join('\n'));
		EXPECT_FALSE(w.ui()->labelRunLog->isHidden());
		EXPECT_TRUE(w.ui()->labelRunLog->text().contains("Show log file..."));
		EXPECT_TRUE(w.ui()->pushButtonStart->isEnabled());
		EXPECT_TRUE(w.ui()->toolButtonTestInit->isEnabled());
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join('\n').toStdString();
		EXPECT_TRUE(m_starts.empty()) << "the console solver is not started detached";
	}
}


// A long output: the box shows the newest lines, unless the user scrolled back to older ones.
TEST_F(StartWidgetTest, RunBoxFollowsTheNewestLines) {
	open();
	const std::string go = m_dir.path("go");
	writeProgram("install/KorvinaSolver", "i=0\nwhile [ $i -lt 300 ]; do echo \"line $i\"; i=$((i+1)); done\n"
		"while [ ! -e '" + go + "' ]; do :; done\necho 'last line'\n");
	KorSimulationStartWidget w(nullptr);
	w.resize(600, 700);
	w.show();
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	w.on_pushButtonStart_clicked();
	ASSERT_NE(w.solverRun(), nullptr);
	QPlainTextEdit * output = w.ui()->plainTextEditRunOutput;
	QScrollBar * bar = output->verticalScrollBar();
	// on a busy machine the lines and the box's layout come late: waited for, not counted on
	QElapsedTimer waited;
	waited.start();
	while ((output->blockCount() < 300 || bar->maximum() == 0 || bar->value() != bar->maximum())
		   && waited.elapsed() < 30000)
	{
		QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
		QThread::msleep(5);
	}
	QCoreApplication::processEvents();
	ASSERT_GT(bar->maximum(), 0);
	EXPECT_EQ(bar->value(), bar->maximum());
	EXPECT_EQ(output->cursorForPosition(QPoint(5, output->viewport()->height() - 5)).block().text(), QString("line 299"));

	// scrolled back: the next lines leave the view where the user put it
	bar->triggerAction(QAbstractSlider::SliderPageStepSub);
	QCoreApplication::processEvents();
	const int kept = bar->value();
	ASSERT_LT(kept, bar->maximum());
	m_dir.write("go", "");
	ASSERT_TRUE(waitForEnd(w));
	QCoreApplication::processEvents();
	EXPECT_EQ(bar->value(), kept);
	EXPECT_EQ(output->document()->lastBlock().text(), QString("last line"));
}


// Where the output goes besides the run box: a terminal window follows the log file when the
// desktop has one (and closes with the solver when asked to), else the log dock gets the lines.
// The project path reaches the solver as one unchanged argument.
TEST_F(StartWidgetTest, ConsoleOutputGoesToATerminalOrToTheLog) {
	open("my \"dir\" $(touch x); y");
	const std::string argsFile = m_dir.path("arguments.txt");
	writeProgram("install/KorvinaSolver", "for a in \"$@\"; do echo \"$a\"; done > '" + argsFile + "'\necho one line\n");
	const QString logFile = QString::fromStdString((outputRoot() / "log" / "screenlog.txt").string());

	for (const bool terminal : { false, true }) {
		SCOPED_TRACE(terminal ? "with a terminal" : "without a terminal");
		m_terminalStarts.clear();
		if (terminal)
			writeProgram("bin/x-terminal-emulator", "");
		KorvinaTest::MessageRecorder messages;
		KorSimulationStartWidget w(nullptr);
		w.ui()->radioButtonConsoleSolver->setChecked(true);
		w.ui()->checkBoxCloseOnExit->setChecked(terminal);
		w.updateCommandLine();
		w.on_pushButtonStart_clicked();
		ASSERT_NE(w.solverRun(), nullptr);
		const qint64 pid = w.solverRun()->processId();
		ASSERT_TRUE(waitForEnd(w));

		std::ifstream in(argsFile);
		std::vector<std::string> arguments;
		for (std::string line; std::getline(in, line);)
			arguments.push_back(line);
		std::vector<std::string> expected = { "--verbosity-level=1", "--restart-realtime-dt=600", m_project.toStdString() };
		if (terminal)
			expected.insert(expected.begin(), "--close-on-exit");
		EXPECT_EQ(arguments, expected);
		EXPECT_FALSE(fs::exists(fs::path(m_project.toStdString()).parent_path() / "x")) << "nothing ran in a shell";

		if (terminal) {
			ASSERT_EQ(m_terminalStarts.size(), 1u);
			EXPECT_EQ(m_terminalStarts[0].program, QString::fromStdString(m_dir.path("bin/x-terminal-emulator")));
			EXPECT_EQ(m_terminalStarts[0].arguments, QStringList({ "-T", "Korvina solver - Wall1D.k6p", "-e", "tail",
				"-n", "+1", "-F", QString("--pid=%1").arg(pid), "--", logFile }));
			EXPECT_FALSE(messages.count(ZEK::MessageType::Progress, "one line") > 0);
		}
		else {
			EXPECT_TRUE(m_terminalStarts.empty());
			EXPECT_TRUE(messages.count(ZEK::MessageType::Progress, "one line") > 0);
		}
		EXPECT_EQ(w.ui()->plainTextEditRunOutput->toPlainText(), QString("one line"));
	}
}


// Stop interrupts the solver as Ctrl+C in a terminal does: a solver that writes its restart file
// on the interrupt leaves it for a continued run.
TEST_F(StartWidgetTest, StopInterruptsTheConsoleRun) {
	open();
	const std::string ready = m_dir.path("ready");
	// the stand-in's restart file (outside the output root, whose presence would ask how to start)
	const fs::path restart = m_dir.path("interrupted_restart.bin");
	// shell built-ins only: the test's PATH holds no programs
	writeProgram("install/KorvinaSolver", "trap \"echo state > '" + restart.string()
		+ "'; echo interrupted; exit 0\" INT\necho running\n: > '" + ready + "'\nwhile :; do :; done\n");
	KorSimulationStartWidget w(nullptr);
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	EXPECT_TRUE(w.ui()->pushButtonStopRun->isHidden());
	EXPECT_TRUE(w.stopRun()) << "nothing to stop";
	w.on_pushButtonStart_clicked();
	ASSERT_TRUE(w.isRunning());
	EXPECT_FALSE(w.ui()->pushButtonStopRun->isHidden());
	EXPECT_TRUE(w.ui()->pushButtonStopRun->isEnabled());
	QElapsedTimer waited;
	waited.start();
	while (!fs::exists(ready) && waited.elapsed() < 20000)
		QThread::msleep(5);
	w.ui()->pushButtonStopRun->click();
	EXPECT_TRUE(w.ui()->labelRunState->text().startsWith("Stopping the solver")) << w.ui()->labelRunState->text().toStdString();
	ASSERT_TRUE(waitForEnd(w));
	EXPECT_EQ(w.solverRun()->state(), KorSolverRun::Finished);
	EXPECT_TRUE(fs::is_regular_file(restart));
	EXPECT_TRUE(w.ui()->pushButtonStopRun->isHidden());
	EXPECT_TRUE(w.ui()->plainTextEditRunOutput->toPlainText().contains("interrupted"));

	// stopRunAndWait ends a run and returns once it has ended
	fs::remove(ready);
	w.on_pushButtonStart_clicked();
	ASSERT_TRUE(w.isRunning());
	waited.restart();
	while (!fs::exists(ready) && waited.elapsed() < 20000)
		QThread::msleep(5);
	EXPECT_TRUE(w.stopRunAndWait(20000));
	EXPECT_FALSE(w.isRunning());
}


// The solver's statistics end in column 80 with their counts: the run box shows such lines whole.
TEST_F(StartWidgetTest, RunBoxShowsTheStatisticsInFull) {
	open();
	const std::string line = "Integrator: Function evaluation (Newton)   =    0.709 s    (23.55 %)      8850";
	writeProgram("install/KorvinaSolver", "echo '" + line + "'\n");
	KorSimulationStartWidget w(nullptr);
	w.resize(w.minimumSizeHint().width(), 700);
	w.show();
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	w.on_pushButtonStart_clicked();
	ASSERT_TRUE(waitForEnd(w));
	QCoreApplication::processEvents();
	QPlainTextEdit * output = w.ui()->plainTextEditRunOutput;
	EXPECT_EQ(output->toPlainText().toStdString(), line);
	EXPECT_EQ(output->horizontalScrollBar()->maximum(), 0) << "the counts sit beyond the box";
}


// The run box belongs to the open project: opening another one after a run empties it, and the
// log offered is that of the open project.
TEST_F(StartWidgetTest, RunBoxBelongsToTheOpenProject) {
	open("first");
	writeProgram("install/KorvinaSolver", "echo 'Statistics of the first run'\nexit 3\n");
	KorSimulationStartWidget w(nullptr);
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	w.on_pushButtonStart_clicked();
	ASSERT_TRUE(waitForEnd(w));
	EXPECT_TRUE(w.ui()->labelRunState->text().contains("exit code 3"));
	EXPECT_FALSE(w.ui()->labelRunLog->isHidden());

	// the same project reloaded keeps its run in the box
	m_objects.m_handler->loadProject(nullptr, m_project, true);
	EXPECT_TRUE(w.ui()->labelRunState->text().contains("exit code 3"));

	const QString first = m_project;
	open("second");
	ASSERT_NE(m_project, first);
	EXPECT_EQ(w.ui()->labelRunState->text(), QString("No simulation started yet."));
	EXPECT_TRUE(w.ui()->plainTextEditRunOutput->isHidden());
	EXPECT_TRUE(w.ui()->labelRunLog->isHidden());

	QString logShown;
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		for (const QPlainTextEdit * e : dialog.findChildren<QPlainTextEdit *>())
			logShown += e->toPlainText();
		return 0;
	};
	m_dir.write("second/Wall1D/log/screenlog.txt", "log of the second project\n");
	w.ui()->pushButtonShowScreenLog->click();
	EXPECT_TRUE(logShown.contains("log of the second project")) << logShown.toStdString();
}


// A project reopened in a new session says what its earlier runs left: results, and a check point
// to continue from.
TEST_F(StartWidgetTest, RunBoxOfAReopenedProjectNamesResultsAndCheckPoint) {
	const struct { const char * name; const char * results; const char * restart; const char * state; } rows[] = {
		{ "fresh", nullptr, nullptr, "No simulation started yet." },
		{ "emptycheckpoint", nullptr, "", "No simulation started yet." },
		{ "finished", "Temperature.d6o", nullptr,
		  "No simulation started in this session. The project has results of an earlier run." },
		{ "stopped", "Temperature.d6o", "day 42\n",
		  "No simulation started in this session. The project has results of an earlier run. "
		  "A run can be continued from its last check point." },
		{ "stoppedearly", nullptr, "day 1\n",
		  "No simulation started in this session. A run can be continued from its last check point." },
	};
	KorSimulationStartWidget w(nullptr);
	for (const auto & row : rows) {
		SCOPED_TRACE(row.name);
		open(row.name);
		const QString project = m_project;
		makeOutput({ "results", "var" });
		if (row.results != nullptr)
			std::ofstream(outputRoot() / "results" / row.results) << "results\n";
		if (row.restart != nullptr)
			std::ofstream(outputRoot() / "var" / "restart.bin") << row.restart;
		open(std::string(row.name) + "_other");
		m_objects.m_handler->loadProject(nullptr, project, true);
		EXPECT_EQ(w.ui()->labelRunState->text().toStdString(), row.state);
	}
}


/*! Waits (with events) until the condition holds; false after the milliseconds. */
bool waitFor(const std::function<bool()> & condition, int milliseconds = 20000) {
	QElapsedTimer waited;
	waited.start();
	while (!condition() && waited.elapsed() < milliseconds) {
		QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
		QThread::msleep(5);
	}
	return condition();
}


// The graphical solver runs in its own window, started detached: its process is watched, so that
// neither solver starts a second run on the project while it goes, and the results folder it
// writes is never cleared. A real process stands in for it.
TEST_F(StartWidgetTest, GraphicalSolverRunIsWatchedAndNoSecondRunStarts) {
	open("graphical ü");
	Panelo::ProcessStarter::setStartWithIdFunction(Panelo::ProcessStarter::StartWithIdFunction());
	const std::string go = m_dir.path("go");
	const std::string results = (outputRoot() / "results").string();
	// writes its results, then runs until the test lets it end (shell built-ins only)
	writeProgram("install/KorvinaSolverUI", "/bin/mkdir -p '" + results + "' '" + (outputRoot() / "log").string()
		+ "'\necho written > '" + results + "/Temperature.d6o'\nwhile [ ! -e '" + go + "' ]; do /bin/sleep 0.05; done\n");
	m_objects.m_settings->m_propertyMap[KorSettings::PT_ClearResultDirBeforeStart] = true;
	answerRunRequest("pushButtonStart");
	KorSimulationStartWidget w(nullptr);
	ASSERT_TRUE(w.ui()->radioButtonGraphicalSolver->isChecked());
	w.on_pushButtonStart_clicked();
	ASSERT_TRUE(waitFor([&]() { return fs::exists(results + "/Temperature.d6o"); }));
	const qint64 pid = w.graphicalSolverProcess(m_project);
	ASSERT_GT(pid, 0);
	EXPECT_TRUE(w.isRunningProject(m_project));
	EXPECT_FALSE(w.isRunning()) << "no console run";
	EXPECT_EQ(w.ui()->labelRunState->text(), QString("The graphical solver is running this project (process %1): "
		"it shows the run in its own window.").arg(pid));
	EXPECT_FALSE(w.ui()->pushButtonStart->isEnabled());
	EXPECT_FALSE(w.ui()->toolButtonTestInit->isEnabled());
	EXPECT_TRUE(w.ui()->pushButtonStart->toolTip().contains("a second run would write into its files"));

	// a second start with either solver, and a test of the set-up, are refused before anything
	// is asked or cleared
	const QString refusal = QString("Solver running|The graphical solver is still running this project (process %1): "
		"a second run would write into its files. Close its window or wait for its end first.").arg(pid);
	const int requests = m_runRequests;
	for (const bool console : { false, true }) {
		for (const bool test : { false, true }) {
			SCOPED_TRACE(std::string(console ? "console" : "graphical") + (test ? " test" : " run"));
			m_boxes.clear();
			w.ui()->radioButtonConsoleSolver->setChecked(console);
			w.ui()->radioButtonGraphicalSolver->setChecked(!console);
			if (test)
				w.on_toolButtonTestInit_clicked();
			else
				w.on_pushButtonStart_clicked();
			EXPECT_EQ(m_boxes, QStringList(refusal));
			EXPECT_EQ(w.solverRun(), nullptr);
			EXPECT_EQ(m_runRequests, requests);
			EXPECT_TRUE(fs::is_regular_file(results + "/Temperature.d6o"));
		}
	}
	w.ui()->radioButtonGraphicalSolver->setChecked(true);

	// its end is noticed: the box says so, the log too, a new run may start
	KorvinaTest::MessageRecorder messages;
	m_dir.write("go", "");
	ASSERT_TRUE(waitFor([&]() { return w.graphicalSolverProcess(m_project) == 0 && w.ui()->pushButtonStart->isEnabled(); }));
	EXPECT_TRUE(w.ui()->labelRunState->text().startsWith(QString("The graphical solver (process %1) has ended after ").arg(pid)))
		<< w.ui()->labelRunState->text().toStdString();
	EXPECT_EQ(messages.count(ZEK::MessageType::Warning, "has ended"), 1);
	fs::remove(go);
	m_boxes.clear();
	w.on_pushButtonStart_clicked();
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join('\n').toStdString();
	EXPECT_EQ(m_runRequests, requests + 1);
	ASSERT_TRUE(waitFor([&]() { return w.graphicalSolverProcess(m_project) != 0; }));
	m_dir.write("go", "");
	ASSERT_TRUE(waitFor([&]() { return w.graphicalSolverProcess(m_project) == 0; }));
}


// A number field in red gives the run no value: neither the value typed before the field went
// red (the last keystroke that parsed), nor the one stored before. The shown command line and
// the start refuse and name the field; the run's options in the other pages count too.
TEST_F(StartWidgetTest, ARedFieldRefusesTheCommandLineAndTheStart) {
	KorSimulationView view(nullptr);
	// the pages show the project opened after them
	open();
	KorSimulationStartWidget & w = *view.startWidget();
	const struct { const char * field; const char * typed; const char * label; } rows[] = {
		{ "lineEditRestartRealTimeDt", "1,200", "Write restart file period in s" },
		{ "lineEditNumThreads", "2.5", "Number of parallel threads" },
		{ "lineEditInitialTemperature", "20,5", "Default initial temperature" },
		{ "lineEditRelTol", "1e-5,", "Relative Tolerance" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.field);
		Panelo::ValidatingLineEdit * edit = view.findChild<Panelo::ValidatingLineEdit *>(row.field);
		ASSERT_NE(edit, nullptr);
		const QString before = edit->text();
		const QString normalLine = w.commandLine();
		ASSERT_FALSE(normalLine.startsWith("No run")) << normalLine.toStdString();
		edit->selectAll();
		QTest::keyClicks(edit, row.typed);
		ASSERT_FALSE(edit->isValid());
		const QString label = row.label;
		EXPECT_EQ(w.commandLine(), "No run: the field \"" + label + "\" holds no valid value (shown in red).");
		EXPECT_EQ(w.ui()->lineEditCmdLine->text(), w.commandLine());
		EXPECT_EQ(w.invalidFields(), QStringList(label));
		// the value of the first keystroke ("1" of "1,200") is no option
		EXPECT_FALSE(w.commandLineArgs().contains("--restart-realtime-dt=1"));
		EXPECT_FALSE(w.commandLineArgs().contains("--parallel-threads=2"));
		m_boxes.clear();
		m_starts.clear();
		w.on_pushButtonStart_clicked();
		EXPECT_EQ(m_boxes, QStringList("Solver error|The solver is not started: the field \"" + label
			+ "\" holds no valid value (shown in red). Correct it first."));
		EXPECT_TRUE(m_starts.empty());
		// nor is the project packed and sent to a server
		m_boxes.clear();
		KorRemoteSolverSubmitWidget * remote = view.findChild<KorRemoteSolverSubmitWidget *>();
		ASSERT_NE(remote, nullptr);
		int saves = 0;
		m_app.m_ensureProjectSaved = [&saves]() { ++saves; return true; };
		QMetaObject::invokeMethod(remote, "on_pushButtonSubmit_clicked");
		EXPECT_EQ(m_boxes, QStringList("Solver error|The solver is not started: the field \"" + label
			+ "\" holds no valid value (shown in red). Correct it first."));
		EXPECT_EQ(saves, 0);
		m_app.m_ensureProjectSaved = nullptr;
		edit->setText(before);
		emit edit->textChanged(before);
		EXPECT_EQ(w.commandLine(), normalLine);
	}
}


// A run of one project that still goes when another project is opened stays out of the other's
// box: the box names it and why Start waits, the log reports its end, and back in its own
// project the box shows its outcome.
TEST_F(StartWidgetTest, ARunOfAnotherProjectIsNamedNotShown) {
	open("first");
	const QString first = m_project;
	const std::string go = m_dir.path("go");
	writeProgram("install/KorvinaSolver", "echo 'output of the first project'\nwhile [ ! -e '" + go
		+ "' ]; do /bin/sleep 0.05; done\nexit 3\n");
	KorSimulationStartWidget w(nullptr);
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	w.on_pushButtonStart_clicked();
	ASSERT_TRUE(w.isRunning());
	const qint64 pid = w.solverRun()->processId();
	ASSERT_TRUE(waitFor([&]() { return !w.ui()->plainTextEditRunOutput->toPlainText().isEmpty(); }));

	open("second");
	const QString named = QString("The solver is still running the project '%1' (process %2): a new run can start "
		"once it has ended.").arg(first).arg(pid);
	EXPECT_EQ(w.ui()->labelRunState->text(), named);
	EXPECT_TRUE(w.ui()->plainTextEditRunOutput->isHidden());
	EXPECT_TRUE(w.ui()->labelRunLog->isHidden());
	EXPECT_FALSE(w.ui()->pushButtonStart->isEnabled());
	EXPECT_EQ(w.ui()->pushButtonStart->toolTip(), named);
	w.on_pushButtonStart_clicked();
	EXPECT_EQ(m_boxes, QStringList("Solver running|" + named));
	m_boxes.clear();

	KorvinaTest::MessageRecorder messages;
	m_dir.write("go", "");
	ASSERT_TRUE(waitForEnd(w));
	QCoreApplication::processEvents();
	EXPECT_EQ(messages.count(ZEK::MessageType::Warning, "The solver run of the project '" + first.toStdString()
		+ "' has ended: The solver stopped after"), 1);
	EXPECT_EQ(w.ui()->labelRunState->text(), QString("No simulation started yet."));
	EXPECT_TRUE(w.ui()->pushButtonStart->isEnabled());
	EXPECT_TRUE(w.ui()->pushButtonStart->toolTip().isEmpty());
	EXPECT_TRUE(w.ui()->plainTextEditRunOutput->isHidden());

	// its own project shows how it ended
	m_objects.m_handler->loadProject(nullptr, first, true);
	EXPECT_TRUE(w.ui()->labelRunState->text().contains("with exit code 3")) << w.ui()->labelRunState->text().toStdString();
	EXPECT_FALSE(w.ui()->plainTextEditRunOutput->isHidden());
	EXPECT_EQ(w.ui()->plainTextEditRunOutput->toPlainText(), QString("output of the first project"));
}


// Quit during a run: the question says what a stop means for the kind of run, and it goes by
// itself when the run ends while it is up (nothing is left to stop, the quit goes on).
TEST_F(StartWidgetTest, QuitQuestionFitsTheRunAndGoesWhenTheRunEnds) {
	open();
	const std::string go = m_dir.path("go");
	writeProgram("install/KorvinaSolver", "while [ ! -e '" + go + "' ]; do /bin/sleep 0.05; done\n");
	KorSimulationStartWidget w(nullptr);
	w.ui()->radioButtonConsoleSolver->setChecked(true);
	EXPECT_TRUE(w.confirmQuit(nullptr)) << "no run: nothing asked";

	QStringList questions;
	Panelo::Dialogs::hooks().question = [&](QWidget *, const QString & title, const QString & text) {
		questions << title + "|" + text;
		return false;
	};
	// a test of the set-up: no word of check points of the run
	w.on_toolButtonTestInit_clicked();
	ASSERT_TRUE(w.isRunning());
	EXPECT_FALSE(w.confirmQuit(nullptr));
	ASSERT_EQ(questions.size(), 1);
	EXPECT_EQ(questions[0].toStdString(), "Simulation running|The solver is testing the simulation set-up. Stop the test "
		"and quit? The test leaves the results and the check point of the last run as they are.");
	EXPECT_TRUE(w.isRunning());

	// the real question, left unanswered: the end of the run closes it and the quit goes on
	Panelo::Dialogs::hooks().question = Panelo::Dialogs::defaultHooks().question;
	bool seen = false, forced = false;
	QTimer watch;
	watch.setInterval(20);
	QObject::connect(&watch, &QTimer::timeout, [&]() {
		QMessageBox * box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
		if (box != nullptr && !seen) {
			seen = true;
			m_dir.write("go", "");
		}
	});
	watch.start();
	QTimer guard;
	guard.setSingleShot(true);
	QObject::connect(&guard, &QTimer::timeout, [&]() {
		if (QMessageBox * box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
			forced = true;
			box->done(QMessageBox::No);
		}
	});
	guard.start(20000);
	EXPECT_TRUE(w.confirmQuit(nullptr));
	watch.stop();
	EXPECT_TRUE(seen);
	EXPECT_FALSE(forced) << "the question stayed up after the run had ended";
	EXPECT_FALSE(w.isRunning());
	EXPECT_TRUE(w.ui()->labelRunState->text().startsWith("The test of the simulation set-up finished after"))
		<< w.ui()->labelRunState->text().toStdString();
}


#ifdef KORVINA_SOLVER_APP
TEST_F(StartWidgetTest, ConsoleSolverTestsTheSetUpOfWall1D) {
	open("Wall1D");
	m_objects.m_settings->m_installDir = QFileInfo(KORVINA_SOLVER_APP).absolutePath();
	m_objects.m_settings->m_propertyMap[KorSettings::PT_UseModernSolver] = false;
	KorSimulationStartWidget w(nullptr);
	w.on_toolButtonTestInit_clicked();
	// the run is watched: its end is awaited before the log is read
	ASSERT_NE(w.solverRun(), nullptr);
	if (w.solverRun()->state() == KorSolverRun::Running) {
		QSignalSpy ended(w.solverRun(), &KorSolverRun::ended);
		ASSERT_TRUE(ended.wait(300000));
	}
	EXPECT_EQ(w.solverRun()->state(), KorSolverRun::Finished);
	EXPECT_EQ(w.solverRun()->exitCode(), 0);
	EXPECT_TRUE(w.ui()->plainTextEditRunOutput->toPlainText().contains("Model initialization complete."));
	std::ifstream log(outputRoot() / "test-init" / "log" / "screenlog.txt");
	std::stringstream text;
	text << log.rdbuf();
	EXPECT_NE(text.str().find("Model initialization complete."), std::string::npos) << text.str();
	EXPECT_TRUE(m_boxes.isEmpty());
}


/*! Every file below the directory with its content. */
std::vector<std::pair<std::string, std::string> > folderContent(const fs::path & root) {
	std::vector<std::pair<std::string, std::string> > files;
	for (const auto & entry : fs::recursive_directory_iterator(root)) {
		std::ifstream in(entry.path(), std::ios::binary);
		std::stringstream text;
		if (entry.is_regular_file())
			text << in.rdbuf();
		files.emplace_back(entry.path().string(), entry.is_regular_file() ? text.str() : "<dir>");
	}
	std::sort(files.begin(), files.end());
	return files;
}


TEST_F(StartWidgetTest, ASolverStartedElsewhereIsRefusedAndItsFilesStay) {
	// a solver from a terminal, another editor session or an editor since restarted: this
	// session did not start it, its output root's lock says that it runs
	open("Wall1D");
	m_objects.m_settings->m_installDir = QFileInfo(KORVINA_SOLVER_APP).absolutePath();
	m_objects.m_settings->m_propertyMap[KorSettings::PT_ClearResultDirBeforeStart] = true;
	QProcess solver;
	solver.setStandardOutputFile(QProcess::nullDevice());
	solver.setStandardErrorFile(QProcess::nullDevice());
	solver.start(KORVINA_SOLVER_APP, { "--close-on-exit", m_project });
	ASSERT_TRUE(solver.waitForStarted());
	const fs::path hourly = outputRoot() / "results" / "HeatFluxOutside.k6o";
	QElapsedTimer clock;
	clock.start();
	while ((!fs::exists(hourly) || fs::file_size(hourly) < 2000) && clock.elapsed() < 60000)
		QThread::msleep(5);
	ASSERT_TRUE(fs::exists(hourly)) << "the solver writes results";
	// held still, so that its own writes do not change the folder meanwhile
	ASSERT_EQ(::kill(static_cast<pid_t>(solver.processId()), SIGSTOP), 0);
	const auto before = folderContent(outputRoot());

	for (const bool console : { false, true }) {
		SCOPED_TRACE(console ? "console" : "graphical");
		m_objects.m_settings->m_propertyMap[KorSettings::PT_UseModernSolver] = !console;
		KorSimulationStartWidget w(nullptr);
		const QString named = QString("A solver run or FMU instance not started in this session is running this project "
			"(process %1): a second run would write into its files.").arg(solver.processId());
		EXPECT_EQ(w.ui()->labelRunState->text(), named);
		EXPECT_FALSE(w.ui()->pushButtonStart->isEnabled());
		EXPECT_FALSE(w.ui()->toolButtonTestInit->isEnabled());
		m_boxes.clear();
		for (const char * answer : { "pushButtonStart", "pushButtonContinue" }) {
			answerRunRequest(answer);
			w.on_pushButtonStart_clicked();
		}
		w.on_toolButtonTestInit_clicked();
		const QString refusal = "Solver running|" + named + " Wait for its end or stop it first.";
		EXPECT_EQ(m_boxes, QStringList({ refusal, refusal, refusal }));
		EXPECT_EQ(m_runRequests, 0);
		EXPECT_TRUE(m_starts.empty());
		EXPECT_EQ(w.solverRun(), nullptr);
		EXPECT_TRUE(folderContent(outputRoot()) == before) << "the running solver's files stay as they were";
	}

	// a Save As of another project onto the running project's file: the start after the save refuses
	{
		const QString running = m_project;
		const QString other = m_objects.openWall1D(m_dir.path("other"));
		m_objects.m_handler->setModified(KorProjectHandler::SolverSettingsModified, nullptr);
		KorSimulationStartWidget w(nullptr);
		m_app.m_ensureProjectSaved = [&]() {
			m_objects.m_handler->loadProject(nullptr, running, true);
			return m_objects.m_handler->projectFile() == running;
		};
		m_boxes.clear();
		w.on_pushButtonStart_clicked();
		EXPECT_EQ(m_app.m_saveRequests, 1);
		ASSERT_EQ(m_boxes.size(), 1);
		EXPECT_TRUE(m_boxes.front().startsWith("Solver running|A solver run or FMU instance not started in this session"))
			<< m_boxes.front().toStdString();
		EXPECT_TRUE(m_starts.empty());
		EXPECT_TRUE(folderContent(outputRoot()) == before);
		m_app.m_ensureProjectSaved = nullptr;
		EXPECT_NE(other, running);
	}

	::kill(static_cast<pid_t>(solver.processId()), SIGKILL);
	::kill(static_cast<pid_t>(solver.processId()), SIGCONT);
	ASSERT_TRUE(solver.waitForFinished());
	// a dead holder holds nothing: the box and the start are free again
	KorSimulationStartWidget w(nullptr);
	EXPECT_TRUE(w.ui()->pushButtonStart->isEnabled());
}
#endif

} // namespace
