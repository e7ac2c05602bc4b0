#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorLogFileDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "KorSimulationRunRequestDialog.h"
#include "KorSimulationStartWidget.h"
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
		m_dir.write("install/KorvinaSolver", "#!/bin/sh\n");
		m_dir.write("install/KorvinaSolverUI", "#!/bin/sh\n");
		m_objects.m_settings->m_installDir = QString::fromStdString(m_installDir);
		Panelo::ProcessStarter::setStartWithIdFunction(
			[this](const QString & program, const QStringList & arguments, qint64 & processId) {
				m_starts.push_back(Start{ program, arguments });
				if (m_onStart)
					m_onStart();
				processId = 4711;
				return m_startSucceeds;
			});
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
		};
	}
	void TearDown() override {
		KorSimulationStartWidget::setIconDraw(KorSimulationStartWidget::IconDraw());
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
		// out of range: the last valid period stays, nothing is stored
		{ "10001", "65", { "--restart-realtime-dt=600" }, QVariant(), QVariant() },
		{ "abc", "0", { "--restart-realtime-dt=600" }, QVariant(), QVariant() },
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


TEST_F(StartWidgetTest, TestStartAsksNothingAndRemovesTheOldRestartFile) {
	open();
	makeOutput({ "results", "log", "var" });
	std::ofstream(outputRoot() / "var" / "restart.bin") << "old";
	KorSimulationStartWidget w(nullptr);
	w.on_toolButtonTestInit_clicked();		// the guard fails on any dialog
	ASSERT_EQ(m_starts.size(), 1u);
	EXPECT_EQ(m_starts[0].arguments, QStringList({ "--verbosity-level=1", "--restart-realtime-dt=600",
		"--test-init", m_project }));
	EXPECT_FALSE(fs::exists(outputRoot() / "var" / "restart.bin"));
	EXPECT_TRUE(fs::is_directory(outputRoot() / "results"));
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
	w.on_toolButtonTestInit_clicked();
	EXPECT_EQ(shown, 1);
	for (int i = 0; i < 5 && shown == 1; ++i)
		QCoreApplication::processEvents();
	EXPECT_EQ(shown, 2);
}


#ifdef KORVINA_SOLVER_APP
TEST_F(StartWidgetTest, ConsoleSolverTestsTheSetUpOfWall1D) {
	open("Wall1D");
	m_objects.m_settings->m_installDir = QFileInfo(KORVINA_SOLVER_APP).absolutePath();
	m_objects.m_settings->m_propertyMap[KorSettings::PT_UseModernSolver] = false;
	// the start waits for the solver's end, so that its log can be read afterwards
	Panelo::ProcessStarter::setStartWithIdFunction(
		[](const QString & program, const QStringList & arguments, qint64 & processId) {
			QProcess process;
			process.setStandardInputFile(QProcess::nullDevice());
			process.start(program, arguments);
			if (!process.waitForStarted())
				return false;
			processId = process.processId();
			EXPECT_TRUE(process.waitForFinished(300000));
			return true;
		});
	KorSimulationStartWidget w(nullptr);
	w.on_toolButtonTestInit_clicked();
	std::ifstream log(outputRoot() / "log" / "screenlog.txt");
	std::stringstream text;
	text << log.rdbuf();
	EXPECT_NE(text.str().find("Model initialization complete."), std::string::npos) << text.str();
	EXPECT_TRUE(m_boxes.isEmpty());
}
#endif

} // namespace
