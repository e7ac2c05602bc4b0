#include "KorSimulationStartWidget.h"
#include "ui_KorSimulationStartWidget.h"

#include <chrono>
#include <cmath>
#include <random>

#include <signal.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>

#include "KorAppInterface.h"
#include "KorLogFileDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "KorSimulationRunRequestDialog.h"
#include "KorSolverRun.h"

namespace {

/*! The restart file period that adds no option (the solver's own period). */
const double SOLVER_RESTART_PERIOD = 300;
/*! The restart file period when none is stored. */
const double DEFAULT_RESTART_PERIOD = 600;

/*! The draw that picks the start button's icon; empty: random. */
KorSimulationStartWidget::IconDraw & iconDrawHook() {
	static KorSimulationStartWidget::IconDraw draw;
	return draw;
}

/*! A number in [0, 4], each eighth about as likely as any other. */
double randomIconDraw() {
	std::mt19937 engine(static_cast<std::mt19937::result_type>(
		std::chrono::system_clock::now().time_since_epoch().count()));
	return std::uniform_real_distribution<double>(0.0, 4.0)(engine);
}

/*! A duration as h:mm:ss. */
QString durationText(qint64 milliseconds) {
	const qint64 seconds = milliseconds / 1000;
	return QString("%1:%2:%3").arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QChar('0'))
		.arg(seconds % 60, 2, 10, QChar('0'));
}

/*! The most lines the run box keeps. */
const int MAX_RUN_OUTPUT_LINES = 2000;

} // namespace


KorSimulationStartWidget::KorSimulationStartWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationStartWidget),
	m_screenLogTimer(new QTimer(this)),
	m_runClock(new QTimer(this))
{
	m_ui->setupUi(this);
	m_ui->tabWidgetSolverChoices->setCurrentIndex(0);

	m_ui->plainTextEditRunOutput->setMaximumBlockCount(MAX_RUN_OUTPUT_LINES);
	m_ui->plainTextEditRunOutput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
	// the solver writes its statistics in 80 columns, the counts in the last ones: the box shows
	// them in full
	const QFontMetrics runFont(m_ui->plainTextEditRunOutput->font());
	m_ui->plainTextEditRunOutput->setMinimumWidth(runFont.horizontalAdvance(QString(80, QChar('0')))
		+ 2 * m_ui->plainTextEditRunOutput->frameWidth() + 2 * 4
		+ m_ui->plainTextEditRunOutput->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
	m_ui->plainTextEditRunOutput->setVisible(false);
	// the run box takes the height left below the options
	m_ui->gridLayoutLocal->setRowStretch(13, 1);
	m_ui->labelRunLog->setVisible(false);
	m_ui->pushButtonStopRun->setVisible(false);
	connect(m_ui->pushButtonStopRun, &QPushButton::clicked, this, &KorSimulationStartWidget::stopRun);
	connect(m_ui->labelRunLog, &QLabel::linkActivated, this, &KorSimulationStartWidget::on_pushButtonShowScreenLog_clicked);
	// a scroll by the user decides whether the box keeps following the newest lines (looked at
	// once the scroll bar has moved)
	QScrollBar * runOutputBar = m_ui->plainTextEditRunOutput->verticalScrollBar();
	connect(runOutputBar, &QAbstractSlider::actionTriggered, this, [this, runOutputBar]() {
		m_runOutputFollows = runOutputBar->value() == runOutputBar->maximum();
	}, Qt::QueuedConnection);
	m_runClock->setInterval(1000);
	connect(m_runClock, &QTimer::timeout, this, &KorSimulationStartWidget::updateRunState);

	m_ui->comboBoxVerboseLevel->blockSignals(true);
	m_ui->comboBoxVerboseLevel->addItem(tr("Minimum"), 0);
	m_ui->comboBoxVerboseLevel->addItem(tr("Normal"), 1);
	m_ui->comboBoxVerboseLevel->addItem(tr("Detailed"), 2);
	m_ui->comboBoxVerboseLevel->addItem(tr("Very Detailed"), 3);
	m_ui->comboBoxVerboseLevel->setCurrentIndex(1);
	m_ui->comboBoxVerboseLevel->blockSignals(false);

	const QMap<int, QVariant> & properties = KorSettings::instance()->m_propertyMap;

	m_ui->lineEditNumThreads->setup(1, 64, tr("The number of threads passed to the solver. The solver computes "
		"on one thread whatever the number."), true, true);
	m_ui->lineEditNumThreads->m_acceptOnlyInteger = true;
	m_ui->lineEditNumThreads->setEmptyAllowed(true, tr("1 (the solver computes on one thread)"));
	bool ok = false;
	const int numThreads = properties.value(KorSettings::PT_NumParallelThreads).toInt(&ok);
	if (ok && numThreads != 0)
		m_ui->lineEditNumThreads->setText(QString::number(numThreads));
	else
		m_ui->lineEditNumThreads->setText(QString());

	m_ui->lineEditRestartRealTimeDt->setup(0, 10000, tr("Time period in s for writing restart file. 0 s means "
		"writing for each output step."), true, true);
	double restartPeriod = properties.value(KorSettings::PT_Restart_Realtime_Dt).toDouble(&ok);
	// a stored period outside the field's range gives way to the default
	if (!ok || !std::isfinite(restartPeriod) || restartPeriod < 0 || restartPeriod > 10000)
		restartPeriod = DEFAULT_RESTART_PERIOD;
	m_ui->lineEditRestartRealTimeDt->setValue(restartPeriod);

	m_ui->checkBoxCloseOnExit->setChecked(false);
	connect(m_ui->comboBoxVerboseLevel, SIGNAL(currentIndexChanged(int)), this, SLOT(onVerbosityLevelChanged(int)));
	connect(m_ui->checkBoxDisableHeaders, &QCheckBox::clicked, this, &KorSimulationStartWidget::updateCommandLine);
	connect(m_ui->checkBoxStepStats, &QCheckBox::clicked, this, &KorSimulationStartWidget::updateCommandLine);
	connect(m_ui->checkBoxCloseOnExit, &QCheckBox::clicked, this, &KorSimulationStartWidget::updateCommandLine);
	connect(m_ui->checkBoxDisablePeriodicRestartFileWriting, &QCheckBox::clicked,
		this, &KorSimulationStartWidget::updateCommandLine);

	const QVariant modern = properties.value(KorSettings::PT_UseModernSolver);
	const bool useConsoleSolver = modern.isValid() && !modern.toBool();
	m_ui->radioButtonGraphicalSolver->blockSignals(true);
	m_ui->radioButtonConsoleSolver->blockSignals(true);
	if (useConsoleSolver)
		m_ui->radioButtonConsoleSolver->setChecked(true);
	else
		m_ui->radioButtonGraphicalSolver->setChecked(true);
	m_ui->radioButtonGraphicalSolver->blockSignals(false);
	m_ui->radioButtonConsoleSolver->blockSignals(false);
	m_ui->checkBoxCloseOnExit->setEnabled(useConsoleSolver);

	m_screenLogTimer->setSingleShot(true);
	m_screenLogTimer->setInterval(1000);
	connect(m_screenLogTimer, &QTimer::timeout, this, &KorSimulationStartWidget::on_pushButtonShowScreenLog_clicked);

	updateCommandLine();
	if (KorProjectHandler * handler = KorProjectHandler::instance()) {
		connect(handler, &KorProjectHandler::modified, this, &KorSimulationStartWidget::onProjectModified);
		connect(handler, &KorProjectHandler::updateActions, this, &KorSimulationStartWidget::onUpdateActions);
	}
	m_runBoxProjectFile = currentProjectFile();
	m_ui->labelRunState->setText(idleRunState(m_runBoxProjectFile));

	const double r = iconDrawHook() ? iconDrawHook()() : randomIconDraw();
	if (r <= 0.5)
		m_ui->pushButtonStart->setIcon(QIcon(":/gfx/simulation/sim_start_alt1.png"));
	else if (r < 1)
		m_ui->pushButtonStart->setIcon(QIcon(":/gfx/simulation/sim_start_alt2.png"));
}


KorSimulationStartWidget::~KorSimulationStartWidget() {
	delete m_ui;
}


bool KorSimulationStartWidget::isRunning() const {
	return m_run != nullptr && m_run->state() == KorSolverRun::Running;
}


QString KorSimulationStartWidget::terminalProgram() {
	return QStandardPaths::findExecutable("x-terminal-emulator");
}


void KorSimulationStartWidget::setIconDraw(const IconDraw & draw) {
	iconDrawHook() = draw;
}


void KorSimulationStartWidget::setScreenLogDelay(int milliseconds) {
	m_screenLogTimer->setInterval(milliseconds);
}


void KorSimulationStartWidget::onProjectModified(int modificationType, void * /*data*/) {
	if (modificationType == KorProjectHandler::AllModified) {
		updateCommandLine();
		updateRunBoxProject();
	}
}


void KorSimulationStartWidget::onUpdateActions() {
	updateCommandLine();
	updateRunBoxProject();
}


QString KorSimulationStartWidget::currentProjectFile() {
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return QString();
	return handler->projectFile();
}


void KorSimulationStartWidget::updateRunBoxProject() {
	const QString projectFile = currentProjectFile();
	if (projectFile == m_runBoxProjectFile)
		return;
	// a run that still goes stays in the box: it can be watched and stopped until it ends
	if (isRunning())
		return;
	m_runBoxProjectFile = projectFile;
	// the box belongs to the open project: the run of another one (and its log) is not shown
	delete m_run;
	m_run = nullptr;
	m_screenLogTimer->stop();
	m_runLogFile.clear();
	m_ui->plainTextEditRunOutput->clear();
	m_ui->plainTextEditRunOutput->setVisible(false);
	m_ui->labelRunLog->setVisible(false);
	m_ui->pushButtonStopRun->setVisible(false);
	m_ui->labelRunState->setText(idleRunState(projectFile));
}


QString KorSimulationStartWidget::idleRunState(const QString & projectFile) {
	if (projectFile.isEmpty())
		return tr("No simulation started yet.");
	const QDir outputRoot(QString::fromStdString(ZEK::Path(projectFile.toStdString()).withoutExtension().str()));
	const bool results = outputRoot.exists("results")
		&& !QDir(outputRoot.filePath("results")).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
	const QFileInfo restart(outputRoot.filePath("var/restart.bin"));
	const bool checkPoint = restart.isFile() && restart.size() > 0;
	if (!results && !checkPoint)
		return tr("No simulation started yet.");
	QString text = tr("No simulation started in this session.");
	if (results)
		text += " " + tr("The project has results of an earlier run.");
	if (checkPoint)
		text += " " + tr("A run can be continued from its last check point.");
	return text;
}


bool KorSimulationStartWidget::runHasCheckPoint() const {
	if (m_runBoxProjectFile.isEmpty())
		return false;
	const QFileInfo restart(QString::fromStdString(
		(ZEK::Path(m_runBoxProjectFile.toStdString()).withoutExtension() / "var" / "restart.bin").str()));
	return restart.isFile() && restart.size() > 0;
}


bool KorSimulationStartWidget::stopRun() {
	if (!isRunning())
		return true;
	// an interrupt, as Ctrl+C in a terminal: the solver writes its restart file and ends
	if (::kill(static_cast<pid_t>(m_run->processId()), SIGINT) != 0)
		return false;
	m_ui->pushButtonStopRun->setEnabled(false);
	m_ui->labelRunState->setText(tr("Stopping the solver (process %1)...").arg(m_run->processId()));
	return true;
}


bool KorSimulationStartWidget::stopRunAndWait(int milliseconds) {
	if (!isRunning())
		return true;
	if (!stopRun())
		return false;
	QEventLoop loop;
	QTimer timeout;
	timeout.setSingleShot(true);
	connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
	connect(m_run, &KorSolverRun::ended, &loop, &QEventLoop::quit);
	timeout.start(milliseconds);
	if (isRunning())
		loop.exec(QEventLoop::ExcludeUserInputEvents);
	return !isRunning();
}


void KorSimulationStartWidget::on_pushButtonStart_clicked() {
	startSolver(SM_Simulation);
}


void KorSimulationStartWidget::on_toolButtonTestInit_clicked() {
	startSolver(SM_TestInit);
	if (m_ui->radioButtonConsoleSolver->isChecked() && m_ui->checkBoxCloseOnExit->isChecked())
		m_screenLogTimer->start();
}


void KorSimulationStartWidget::onVerbosityLevelChanged(int) {
	updateCommandLine();
}


void KorSimulationStartWidget::updateCommandLine() {
	m_cmdLineArgs.clear();
	if (m_ui->checkBoxDisableHeaders->isChecked())
		m_cmdLineArgs << "--disable-headers";
	if (m_ui->checkBoxStepStats->isChecked())
		m_cmdLineArgs << "--step-stats";
	// the graphical solver keeps its window open (a failure stays in view); the option is the
	// console solver's only
	if (m_ui->radioButtonConsoleSolver->isChecked() && m_ui->checkBoxCloseOnExit->isChecked())
		m_cmdLineArgs << "--close-on-exit";
	if (m_ui->checkBoxDisablePeriodicRestartFileWriting->isChecked())
		m_cmdLineArgs << "--disable-periodic-restart-file-writing";
	m_cmdLineArgs << QString("--verbosity-level=%1").arg(m_ui->comboBoxVerboseLevel->currentIndex());

	m_ui->lineEditRestartRealTimeDt->isValid();	// refreshes the last valid value
	const double restartPeriod = m_ui->lineEditRestartRealTimeDt->m_lastValidValue;
	if (!(restartPeriod + 1e-10 >= SOLVER_RESTART_PERIOD && restartPeriod <= SOLVER_RESTART_PERIOD + 1e-10))
		m_cmdLineArgs << QString("--restart-realtime-dt=%1")
			.arg(QString::number(restartPeriod, 'g', QLocale::FloatingPointShortest));

	if (m_ui->lineEditNumThreads->isValid() && !m_ui->lineEditNumThreads->text().trimmed().isEmpty())
		m_cmdLineArgs << QString("--parallel-threads=%1")
			.arg(static_cast<int>(m_ui->lineEditNumThreads->m_lastValidValue));

	const QString installDir = KorSettings::instance()->m_installDir;
	if (m_ui->radioButtonConsoleSolver->isChecked())
		m_solverExecutable = installDir + "/KorvinaSolver";
	else
		m_solverExecutable = installDir + "/KorvinaSolverUI";

	QString projectFile;
	if (KorProjectHandler * handler = KorProjectHandler::instance())
		projectFile = handler->projectFile();
	m_cmdLine = quoteArgument(m_solverExecutable) + " " + m_cmdLineArgs.join(" ") + " " + quoteArgument(projectFile);
	m_ui->lineEditCmdLine->setText(m_cmdLine);
}


void KorSimulationStartWidget::on_radioButtonGraphicalSolver_toggled(bool checked) {
	m_ui->checkBoxCloseOnExit->setEnabled(!checked);
	KorSettings::instance()->m_propertyMap[KorSettings::PT_UseModernSolver] = checked;
	updateCommandLine();
}


void KorSimulationStartWidget::on_pushButtonShowScreenLog_clicked() {
	QString projectFile;
	if (KorProjectHandler * handler = KorProjectHandler::instance())
		projectFile = handler->projectFile();
	// after a test of the set-up its log is shown, the test runs in an output root of its own
	const QString logFile = m_runLogFile.isEmpty() ? screenLogFile(projectFile) : m_runLogFile;
	KorLogFileDialog dialog(this);
	dialog.setLogFile(logFile, projectFile, false);
	Panelo::Dialogs::exec(dialog);
}


void KorSimulationStartWidget::on_lineEditNumThreads_editingFinished() {
	if (m_ui->lineEditNumThreads->isValid()) {
		int numThreads = 0;
		if (!m_ui->lineEditNumThreads->text().trimmed().isEmpty())
			numThreads = static_cast<int>(m_ui->lineEditNumThreads->m_lastValidValue);
		KorSettings::instance()->m_propertyMap[KorSettings::PT_NumParallelThreads] = numThreads;
	}
	updateCommandLine();
}


void KorSimulationStartWidget::on_lineEditRestartRealTimeDt_editingFinished() {
	// an invalid period is not stored: the next start of the editor shows the last valid one
	if (m_ui->lineEditRestartRealTimeDt->isValid())
		KorSettings::instance()->m_propertyMap[KorSettings::PT_Restart_Realtime_Dt] =
			m_ui->lineEditRestartRealTimeDt->m_lastValidValue;
	updateCommandLine();
}


void KorSimulationStartWidget::startSolver(int mode) {
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	// a second run of the same project would write into the files of the running one
	if (isRunning())
		return;
	if (handler->isModified() || handler->projectFile().isEmpty()) {
		KorAppInterface * app = KorAppInterface::instance();
		if (app == nullptr || !app->ensureProjectSaved())
			return;
	}
	const QString projectFile = handler->projectFile();
	if (projectFile.isEmpty())
		return;

	if (!QFileInfo(m_solverExecutable).isFile()) {
		Panelo::Dialogs::critical(this, tr("Solver error"),
			tr("Cannot find solver executable '%1'.").arg(m_solverExecutable));
		return;
	}

	updateCommandLine();
	QStringList arguments = m_cmdLineArgs;
	const ZEK::Path outputRoot = ZEK::Path(projectFile.toStdString()).withoutExtension();
	const QString outputRootText = QString::fromStdString(outputRoot.str());

	if (mode == SM_TestInit) {
		// the test writes into an output root of its own: the results, the log and the restart file
		// of a stopped run stay as they are (the run can still be continued)
		arguments << "--test-init"
				  << QString("--output-dir=%1").arg(QString::fromStdString(testInitOutputRoot(projectFile).str()));
	}
	else if (outputRoot.exists()) {
		if (!outputRoot.isDirectory()) {
			Panelo::Dialogs::critical(this, tr("Solver error"),
				tr("There is already a file with the name of the output directory to be created '%1'. "
				   "Please remove this file or save the project with a new name!").arg(outputRootText));
			return;
		}
		if (m_runRequestDialog == nullptr)
			m_runRequestDialog = new KorSimulationRunRequestDialog(this);
		const int result = m_runRequestDialog->request();
		if (result == KorSimulationRunRequestDialog::Cancelled)
			return;
		if (result == KorSimulationRunRequestDialog::Continue) {
			arguments << "--restart";
		}
		else {
			const QVariant clear = KorSettings::instance()->m_propertyMap.value(
				KorSettings::PT_ClearResultDirBeforeStart);
			if (clear.isValid() && clear.toBool() && (outputRoot / "results").isDirectory()
				&& (outputRoot / "log").isDirectory())
			{
				if (!outputRoot.remove(false)) {
					Panelo::Dialogs::critical(this, tr("Solver error"),
						tr("Cannot remove result directory '%1', maybe files are still being used?")
						.arg(outputRootText));
					return;
				}
			}
		}
	}

	const bool started = m_ui->radioButtonConsoleSolver->isChecked()
		? startConsoleRun(projectFile, m_solverExecutable, arguments)
		: launchProcess(projectFile, m_solverExecutable, arguments);
	if (!started) {
		Panelo::Dialogs::critical(this, tr("Error running solver"),
			tr("Could not start solver executable '%1'.").arg(m_solverExecutable));
		return;
	}
	m_runBoxProjectFile = projectFile;
	const ZEK::Path runRoot = mode == SM_TestInit ? testInitOutputRoot(projectFile) : outputRoot;
	m_runLogFile = QString::fromStdString((runRoot / "log" / "screenlog.txt").str());
	if (!m_ui->radioButtonConsoleSolver->isChecked())
		m_ui->labelRunState->setText(tr("The graphical solver was started: it shows the run in its own window."));
}


ZEK::Path KorSimulationStartWidget::testInitOutputRoot(const QString & projectFile) {
	return ZEK::Path(projectFile.toStdString()).withoutExtension() / "test-init";
}


bool KorSimulationStartWidget::launchProcess(const QString & projectFile, const QString & executable,
	QStringList arguments)
{
	arguments << projectFile;
	// the process runs on its own: its id is not kept
	qint64 processId = 0;
	return Panelo::ProcessStarter::startDetachedLowPriority(executable, arguments, processId);
}


bool KorSimulationStartWidget::startConsoleRun(const QString & projectFile, const QString & executable,
	QStringList arguments)
{
	arguments << projectFile;
	delete m_run;
	m_run = new KorSolverRun(this);
	connect(m_run, &KorSolverRun::outputLine, this, &KorSimulationStartWidget::onRunOutput);
	connect(m_run, &KorSolverRun::ended, this, &KorSimulationStartWidget::onRunEnded);
	m_ui->plainTextEditRunOutput->clear();
	m_ui->plainTextEditRunOutput->setVisible(true);
	m_runOutputFollows = true;
	m_ui->labelRunLog->setVisible(false);
	if (!m_run->start(executable, arguments)) {
		m_ui->labelRunState->setText(tr("The solver could not be started."));
		return false;
	}

	// the solver also writes its output into the log file: a terminal window follows that file
	// while the solver runs (and afterwards, unless the window is to close on exit)
	const QString terminal = terminalProgram();
	m_outputToLogDock = true;
	if (!terminal.isEmpty()) {
		QStringList follow;
		follow << "-T" << tr("Korvina solver - %1").arg(QFileInfo(projectFile).fileName())
			   << "-e" << "tail" << "-n" << "+1" << "-F";
		if (m_ui->checkBoxCloseOnExit->isChecked())
			follow << QString("--pid=%1").arg(m_run->processId());
		follow << "--" << screenLogFile(projectFile);
		m_outputToLogDock = !Panelo::ProcessStarter::startDetached(terminal, follow);
	}
	m_ui->pushButtonStart->setEnabled(false);
	m_ui->toolButtonTestInit->setEnabled(false);
	m_ui->pushButtonStopRun->setEnabled(true);
	m_ui->pushButtonStopRun->setVisible(true);
	m_runClock->start();
	updateRunState();
	return true;
}


void KorSimulationStartWidget::onRunOutput(const QString & line) {
	m_ui->plainTextEditRunOutput->appendPlainText(line);
	// the newest lines stay in view, unless the user scrolled back to read older ones; the
	// scroll range follows the text only after its layout, so the scroll waits for the event loop
	if (m_runOutputFollows && !m_runOutputScrollPending) {
		m_runOutputScrollPending = true;
		QTimer::singleShot(0, this, &KorSimulationStartWidget::scrollRunOutputToEnd);
	}
	if (m_outputToLogDock)
		ZEK::postMessage(line.toStdString() + "\n", ZEK::MessageType::Progress, "", 0);
}


void KorSimulationStartWidget::scrollRunOutputToEnd() {
	m_runOutputScrollPending = false;
	if (m_runOutputFollows) {
		QScrollBar * bar = m_ui->plainTextEditRunOutput->verticalScrollBar();
		bar->setValue(bar->maximum());
	}
}


void KorSimulationStartWidget::onRunEnded() {
	m_runClock->stop();
	m_ui->pushButtonStart->setEnabled(true);
	m_ui->toolButtonTestInit->setEnabled(true);
	m_ui->labelRunLog->setVisible(true);
	m_ui->pushButtonStopRun->setVisible(false);
	updateRunState();
	// a run that went on after another project was opened leaves the box to that project now
	updateRunBoxProject();
}


void KorSimulationStartWidget::updateRunState() {
	if (m_run == nullptr)
		return;
	const QString elapsed = durationText(m_run->elapsedMilliseconds());
	QString text;
	switch (m_run->state()) {
		case KorSolverRun::Running:
			text = tr("The solver is running (process %1), elapsed time %2.").arg(m_run->processId()).arg(elapsed);
			break;
		case KorSolverRun::Finished:
			if (m_run->exitCode() == 0)
				text = tr("The solver finished after %1 with exit code 0.").arg(elapsed);
			else
				text = tr("The solver stopped after %1 with exit code %2: see the log file for the reason.")
					.arg(elapsed).arg(m_run->exitCode());
			break;
		case KorSolverRun::Crashed:
			text = tr("The solver was terminated after %1 without an exit code.").arg(elapsed);
			break;
		case KorSolverRun::FailedToStart:
			text = tr("The solver could not be started.");
			break;
		case KorSolverRun::NotStarted:
			break;
	}
	m_ui->labelRunState->setText(text);
}


QString KorSimulationStartWidget::screenLogFile(const QString & projectFile) {
	const QFileInfo projectInfo(projectFile);
	return projectInfo.absoluteDir().absoluteFilePath(projectInfo.completeBaseName() + "/log/screenlog.txt");
}


QString KorSimulationStartWidget::quoteArgument(const QString & text) {
	return "\"" + text + "\"";
}
