#include "KorSimulationStartWidget.h"
#include "ui_KorSimulationStartWidget.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include <signal.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QMessageBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QDateTime>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>
#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/OutputRootLock.h>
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

/*! The exit codes of a solver stopped by an interrupt or a termination request (128 + signal). */
const int EXIT_INTERRUPTED = 128 + SIGINT;
const int EXIT_TERMINATED = 128 + SIGTERM;

/*! Reads the state of the process from /proc: false when there is no such process or it has
	ended (a zombie); else startTicks holds its start time (clock ticks since boot). */
bool processInfo(qint64 processId, quint64 & startTicks) {
	if (processId <= 0)
		return false;
	QFile file(QString("/proc/%1/stat").arg(processId));
	if (!file.open(QIODevice::ReadOnly))
		return false;
	const QByteArray stat = file.readAll();
	// the program name in parentheses may hold blanks: the fields follow the last ')'
	const int close = stat.lastIndexOf(')');
	if (close < 0)
		return false;
	const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
	// fields[0] is the state, fields[19] the start time
	if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
		return false;
	startTicks = fields[19].toULongLong();
	return true;
}

/*! The milliseconds since the epoch. */
qint64 nowMs() {
	return QDateTime::currentMSecsSinceEpoch();
}

} // namespace


KorSimulationStartWidget::KorSimulationStartWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationStartWidget),
	m_screenLogTimer(new QTimer(this)),
	m_runClock(new QTimer(this)),
	m_graphicalWatch(new QTimer(this))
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
	m_graphicalWatch->setInterval(1000);
	connect(m_graphicalWatch, &QTimer::timeout, this, &KorSimulationStartWidget::checkGraphicalRuns);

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

	watchOptionFields(this);
	updateCommandLine();
	if (KorProjectHandler * handler = KorProjectHandler::instance()) {
		connect(handler, &KorProjectHandler::modified, this, &KorSimulationStartWidget::onProjectModified);
		connect(handler, &KorProjectHandler::updateActions, this, &KorSimulationStartWidget::onUpdateActions);
	}
	m_runBoxProjectFile = currentProjectFile();
	if (!m_runBoxProjectFile.isEmpty())
		m_graphicalWatch->start();
	refreshRunBox();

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


bool KorSimulationStartWidget::isRunningProject(const QString & projectFile) const {
	if (projectFile.isEmpty())
		return false;
	if (isRunning() && m_runProjectFile == projectFile)
		return true;
	return graphicalSolverProcess(projectFile) != 0 || lockedSolverProcess(projectFile) != 0;
}


qint64 KorSimulationStartWidget::lockedSolverProcess(const QString & projectFile) {
	if (projectFile.isEmpty())
		return 0;
	const ZEK::Path outputRoot = ZEK::Path(projectFile.toStdString()).withoutExtension();
	// a clear of the output root would also remove the set-up test's root
	long pid = ZEK::OutputRootLock::holder(outputRoot.str());
	if (pid == 0)
		pid = ZEK::OutputRootLock::holder(testInitOutputRoot(projectFile).str());
	return pid;
}


qint64 KorSimulationStartWidget::graphicalSolverProcess(const QString & projectFile) const {
	for (const GraphicalRun & run : m_graphicalRuns) {
		if (run.projectFile != projectFile || !run.running)
			continue;
		quint64 ticks = 0;
		if (processInfo(run.processId, ticks) && (run.startTicks == 0 || ticks == run.startTicks))
			return run.processId;
	}
	return 0;
}


void KorSimulationStartWidget::checkGraphicalRuns() {
	bool anyRunning = false;
	for (GraphicalRun & run : m_graphicalRuns) {
		if (!run.running)
			continue;
		quint64 ticks = 0;
		if (processInfo(run.processId, ticks) && (run.startTicks == 0 || ticks == run.startTicks)) {
			anyRunning = true;
			continue;
		}
		run.running = false;
		run.endedAt = nowMs();
		ZEK::postMessage(tr("The graphical solver (process %1) of the project '%2' has ended.")
			.arg(run.processId).arg(run.projectFile).toStdString() + "\n", ZEK::MessageType::Warning, "", 0);
	}
	// a solver started elsewhere (another session, a terminal) is seen while the project is open
	if (!anyRunning && m_runBoxProjectFile.isEmpty())
		m_graphicalWatch->stop();
	refreshRunBox();
}


QStringList KorSimulationStartWidget::invalidFields() const {
	// without a project the fields are empty and nothing can run
	if (currentProjectFile().isEmpty())
		return QStringList();
	QWidget * root = m_optionRoot != nullptr ? m_optionRoot : const_cast<KorSimulationStartWidget *>(this);
	QStringList fields;
	for (QLineEdit * edit : root->findChildren<QLineEdit *>()) {
		// the remote solver's fields are not part of a local run; a field that is disabled or
		// read-only is not used
		if (m_ui->tabRemoteSolver->isAncestorOf(edit) || !edit->isEnabled() || edit->isReadOnly()
			|| edit->isHidden())
			continue;
		bool valid = true;
		if (Panelo::ValidatingLineEdit * number = qobject_cast<Panelo::ValidatingLineEdit *>(edit))
			valid = number->isValid();
		else if (edit->validator() != nullptr && qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) == nullptr)
			valid = edit->hasAcceptableInput();
		if (!valid)
			fields << fieldLabel(edit);
	}
	return fields;
}


bool KorSimulationStartWidget::refuseInvalidFields() {
	const QStringList invalid = invalidFields();
	if (invalid.isEmpty())
		return false;
	Panelo::Dialogs::critical(this, tr("Solver error"), invalid.size() == 1
		? tr("The solver is not started: the field \"%1\" holds no valid value (shown in red). Correct it first.")
			.arg(invalid.front())
		: tr("The solver is not started: the fields \"%1\" hold no valid values (shown in red). Correct them first.")
			.arg(invalid.join("\", \"")));
	return true;
}


void KorSimulationStartWidget::watchOptionFields(QWidget * root) {
	m_optionRoot = root;
	for (QLineEdit * edit : root->findChildren<QLineEdit *>()) {
		if (edit == m_ui->lineEditCmdLine || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) != nullptr)
			continue;
		if (qobject_cast<Panelo::ValidatingLineEdit *>(edit) != nullptr || edit->validator() != nullptr)
			connect(edit, &QLineEdit::textChanged, this, &KorSimulationStartWidget::updateCommandLine,
				Qt::UniqueConnection);
	}
	updateCommandLine();
}


namespace {

/*! Finds the layout below the layout that holds the widget as a direct item, and its index. */
QLayout * layoutHolding(QLayout * layout, const QWidget * widget, int & index) {
	for (int i = 0; i < layout->count(); ++i) {
		QLayoutItem * item = layout->itemAt(i);
		if (item->widget() == widget) {
			index = i;
			return layout;
		}
		if (item->layout() != nullptr)
			if (QLayout * found = layoutHolding(item->layout(), widget, index))
				return found;
	}
	return nullptr;
}

/*! The label's text without mnemonic and trailing colon. */
QString labelText(const QLabel * label) {
	QString text = label->text();
	if (Qt::mightBeRichText(text))
		text = QTextDocumentFragment::fromHtml(text).toPlainText();
	text.remove('&');
	text = text.trimmed();
	while (text.endsWith(':'))
		text.chop(1);
	return text.trimmed();
}

} // namespace


QString KorSimulationStartWidget::fieldLabel(const QWidget * field) {
	const QWidget * parent = field->parentWidget();
	if (parent != nullptr) {
		for (const QLabel * label : parent->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
			if (label->buddy() == field)
				return labelText(label);
		int index = -1;
		QLayout * layout = parent->layout() != nullptr ? layoutHolding(parent->layout(), field, index) : nullptr;
		if (QGridLayout * grid = qobject_cast<QGridLayout *>(layout)) {
			int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
			grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
			for (int c = column - 1; c >= 0; --c) {
				QLayoutItem * item = grid->itemAtPosition(row, c);
				if (item != nullptr)
					if (const QLabel * label = qobject_cast<const QLabel *>(item->widget()))
						return labelText(label);
			}
		}
		else if (layout != nullptr) {
			for (int i = index - 1; i >= 0; --i)
				if (const QLabel * label = qobject_cast<const QLabel *>(layout->itemAt(i)->widget()))
					return labelText(label);
		}
	}
	return field->objectName();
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
	// the option pages show the project's values after this signal (without a signal of their
	// fields): the command line looks at them once they have
	QTimer::singleShot(0, this, &KorSimulationStartWidget::updateCommandLine);
}


void KorSimulationStartWidget::onUpdateActions() {
	updateCommandLine();
	updateRunBoxProject();
	QTimer::singleShot(0, this, &KorSimulationStartWidget::updateCommandLine);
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
	// the box belongs to the open project: the run of another one (its output and log) is not
	// shown; a run of another project that still goes is named, and its end goes to the log
	m_runBoxProjectFile = projectFile;
	m_screenLogTimer->stop();
	if (!projectFile.isEmpty())
		m_graphicalWatch->start();
	refreshRunBox();
}


void KorSimulationStartWidget::refreshRunBox() {
	const QString & project = m_runBoxProjectFile;
	const bool consoleHere = m_run != nullptr && !project.isEmpty() && m_runProjectFile == project;
	const bool consoleRunning = isRunning();
	const qint64 graphicalHere = graphicalSolverProcess(project);
	// a solver this session did not start (or has forgotten: the editor was restarted)
	const qint64 lockedHere = (consoleHere && consoleRunning) || graphicalHere != 0 ? 0 : lockedSolverProcess(project);

	m_ui->plainTextEditRunOutput->setVisible(consoleHere);
	m_ui->labelRunLog->setVisible(consoleHere && !consoleRunning && m_run->state() != KorSolverRun::NotStarted);
	m_ui->pushButtonStopRun->setVisible(consoleRunning);

	QString text;
	QString refusal;
	if (consoleHere) {
		text = consoleRunStateText();
	}
	else if (graphicalHere != 0) {
		text = tr("The graphical solver is running this project (process %1): it shows the run in its own window.")
			.arg(graphicalHere);
	}
	else if (lockedHere != 0) {
		text = tr("A solver run or FMU instance not started in this session is running this project (process %1): "
				  "a second run would write into its files.").arg(lockedHere);
	}
	else {
		text = idleRunState(project);
		for (const GraphicalRun & run : m_graphicalRuns) {
			if (run.projectFile == project && !run.running) {
				text = tr("The graphical solver (process %1) has ended after %2: its window showed how the run ended, "
						  "the log file keeps it.").arg(run.processId).arg(durationText(run.endedAt - run.startedAt));
			}
		}
	}
	if (consoleRunning && !consoleHere) {
		refusal = tr("The solver is still running the project '%1' (process %2): a new run can start once it has ended.")
			.arg(m_runProjectFile).arg(m_run->processId());
		text = refusal;
	}
	else if (consoleRunning) {
		refusal = tr("The solver is running this project.");
	}
	else if (graphicalHere != 0) {
		refusal = tr("The graphical solver is running this project (process %1): a second run would write into "
					 "its files.").arg(graphicalHere);
	}
	else if (lockedHere != 0) {
		refusal = text;
	}
	m_ui->labelRunState->setText(text);
	const bool startable = refusal.isEmpty();
	m_ui->pushButtonStart->setEnabled(startable);
	m_ui->toolButtonTestInit->setEnabled(startable);
	m_ui->pushButtonStart->setToolTip(refusal);
	m_ui->toolButtonTestInit->setToolTip(refusal);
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
	const QString & project = m_run != nullptr ? m_runProjectFile : m_runBoxProjectFile;
	if (project.isEmpty())
		return false;
	const QFileInfo restart(QString::fromStdString(
		(ZEK::Path(project.toStdString()).withoutExtension() / "var" / "restart.bin").str()));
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


bool KorSimulationStartWidget::confirmQuit(QWidget * parent) {
	if (!isRunning())
		return true;
	const QString title = tr("Simulation running");
	QString text;
	if (m_runMode == SM_TestInit) {
		text = tr("The solver is testing the simulation set-up. Stop the test and quit?") + " "
			+ tr("The test leaves the results and the check point of the last run as they are.");
	}
	else {
		text = tr("The solver is still running. Stop the simulation and quit?") + " " + (runHasCheckPoint()
			? tr("The run has written a check point: it can be continued later from the last check point.")
			: tr("The run has not written a check point yet: unless the solver writes one when it stops, "
				 "the simulation has to start again from the beginning."));
	}
	// a run that ends while the question is up leaves nothing to stop: the question goes
	const QMetaObject::Connection closer = connect(m_run, &KorSolverRun::ended, this, [title]() {
		for (QWidget * window : QApplication::topLevelWidgets()) {
			QMessageBox * box = qobject_cast<QMessageBox *>(window);
			if (box != nullptr && box->isVisible() && box->windowTitle() == title)
				box->done(QMessageBox::Yes);
		}
	});
	const bool stop = Panelo::Dialogs::question(parent, title, text);
	disconnect(closer);
	if (!isRunning())
		return true;
	if (!stop)
		return false;
	if (!stopRunAndWait(10000)) {
		Panelo::Dialogs::critical(parent, title, tr("The solver could not be stopped (process %1).").arg(m_run->processId()));
		return false;
	}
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

	// a field in red gives no option: the last value that parsed while typing is no choice
	const double restartPeriod = m_ui->lineEditRestartRealTimeDt->m_lastValidValue;
	if (m_ui->lineEditRestartRealTimeDt->isValid()
		&& !(restartPeriod + 1e-10 >= SOLVER_RESTART_PERIOD && restartPeriod <= SOLVER_RESTART_PERIOD + 1e-10))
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
	const QStringList invalid = invalidFields();
	if (!invalid.isEmpty()) {
		m_cmdLine = invalid.size() == 1
			? tr("No run: the field \"%1\" holds no valid value (shown in red).").arg(invalid.front())
			: tr("No run: the fields \"%1\" hold no valid values (shown in red).").arg(invalid.join("\", \""));
	}
	else {
		m_cmdLine = quoteArgument(m_solverExecutable) + " " + m_cmdLineArgs.join(" ") + " " + quoteArgument(projectFile);
	}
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
	const QString logFile = m_runLogFile.isEmpty() || m_runLogProjectFile != projectFile
		? screenLogFile(projectFile) : m_runLogFile;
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


namespace {

/*! True, after a box with the reason, when the project's name names another file now than the one
	the project was read from or saved to: no program is handed the file at the name then. */
bool refuseFileChanged(QWidget * parent, const KorProjectHandler & handler) {
	const QString changed = handler.fileChangedRefusal();
	if (changed.isEmpty())
		return false;
	Panelo::Dialogs::critical(parent, QCoreApplication::translate("KorSimulationStartWidget", "Solver error"), changed);
	return true;
}

} // namespace


void KorSimulationStartWidget::startSolver(int mode) {
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	// a second run of the same project would write into the files of the running one (and the
	// clear of the results folder would delete them)
	if (refuseWhileRunning(handler->projectFile()))
		return;
	if (m_ui->radioButtonConsoleSolver->isChecked() && isRunning()) {
		Panelo::Dialogs::critical(this, tr("Solver running"),
			tr("The solver is still running the project '%1' (process %2): a new run can start once it has ended.")
			.arg(m_runProjectFile).arg(m_run->processId()));
		return;
	}
	updateCommandLine();
	if (refuseInvalidFields())
		return;
	// the project's name may name another file now than the one the project was read from or
	// saved to (a folder link repointed): the solver would run that file, modified or not
	if (refuseFileChanged(this, *handler))
		return;
	if (handler->isModified() || handler->projectFile().isEmpty()) {
		KorAppInterface * app = KorAppInterface::instance();
		if (app == nullptr || !app->ensureProjectSaved())
			return;
	}
	const QString projectFile = handler->projectFile();
	if (projectFile.isEmpty() || refuseFileChanged(this, *handler))
		return;
	// an unchanged project is not saved again: the solver would be handed whatever is at its name
	// now (nothing, a FIFO, a folder, nothing in a folder renamed away)
	if (!QFileInfo(projectFile).isFile()) {
		Panelo::Dialogs::critical(this, tr("Solver error"),
			tr("File '%1' does not exist or permissions are missing for accessing the file.").arg(projectFile));
		return;
	}
	// the save may have given the project another file (Save As onto the file of a running project)
	if (refuseWhileRunning(projectFile))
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
			// a solver may have started on the project while the question was up
			if (refuseWhileRunning(projectFile))
				return;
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

	const bool console = m_ui->radioButtonConsoleSolver->isChecked();
	qint64 processId = 0;
	const bool started = console
		? startConsoleRun(projectFile, m_solverExecutable, arguments, mode)
		: launchProcess(projectFile, m_solverExecutable, arguments, processId);
	if (!started) {
		Panelo::Dialogs::critical(this, tr("Error running solver"),
			tr("Could not start solver executable '%1'.").arg(m_solverExecutable));
		return;
	}
	m_runBoxProjectFile = projectFile;
	const ZEK::Path runRoot = mode == SM_TestInit ? testInitOutputRoot(projectFile) : outputRoot;
	m_runLogFile = QString::fromStdString((runRoot / "log" / "screenlog.txt").str());
	m_runLogProjectFile = projectFile;
	if (!console) {
		// the graphical solver runs in its own window: its process is watched, so that no second
		// run starts on the project while it goes
		GraphicalRun run;
		run.projectFile = projectFile;
		run.processId = processId;
		processInfo(processId, run.startTicks);
		run.startedAt = nowMs();
		m_graphicalRuns.erase(std::remove_if(m_graphicalRuns.begin(), m_graphicalRuns.end(),
			[&](const GraphicalRun & r) { return r.projectFile == projectFile; }), m_graphicalRuns.end());
		m_graphicalRuns.push_back(run);
		m_graphicalWatch->start();
		// the box shows the graphical run, not the console run of the project before it
		if (m_runProjectFile == projectFile && !isRunning()) {
			delete m_run;
			m_run = nullptr;
		}
	}
	refreshRunBox();
}


bool KorSimulationStartWidget::refuseWhileRunning(const QString & projectFile) {
	if (!isRunningProject(projectFile))
		return false;
	const qint64 graphical = graphicalSolverProcess(projectFile);
	QString text;
	if (isRunning() && m_runProjectFile == projectFile)
		text = tr("The solver is still running this project (process %1): a second run would write into its files. "
				  "Stop it or wait for its end first.").arg(m_run->processId());
	else if (graphical != 0)
		text = tr("The graphical solver is still running this project (process %1): a second run would write into "
				  "its files. Close its window or wait for its end first.").arg(graphical);
	else
		text = tr("A solver run or FMU instance not started in this session is running this project (process %1): "
				  "a second run would write into its files. Wait for its end or stop it first.")
			.arg(lockedSolverProcess(projectFile));
	Panelo::Dialogs::critical(this, tr("Solver running"), text);
	refreshRunBox();
	return true;
}


ZEK::Path KorSimulationStartWidget::testInitOutputRoot(const QString & projectFile) {
	return ZEK::Path(projectFile.toStdString()).withoutExtension() / "test-init";
}


bool KorSimulationStartWidget::launchProcess(const QString & projectFile, const QString & executable,
	QStringList arguments, qint64 & processId)
{
	arguments << projectFile;
	return Panelo::ProcessStarter::startDetachedLowPriority(executable, arguments, processId);
}


bool KorSimulationStartWidget::startConsoleRun(const QString & projectFile, const QString & executable,
	QStringList arguments, int mode)
{
	arguments << projectFile;
	delete m_run;
	m_run = new KorSolverRun(this);
	m_runProjectFile = projectFile;
	m_runMode = mode;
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
	m_ui->pushButtonStopRun->setEnabled(true);
	m_runClock->start();
	refreshRunBox();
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
	// a run of another project than the open one ends out of sight: the log says how
	if (m_runProjectFile != currentProjectFile())
		ZEK::postMessage(tr("The solver run of the project '%1' has ended: %2").arg(m_runProjectFile)
			.arg(consoleRunStateText()).toStdString() + "\n", ZEK::MessageType::Warning, "", 0);
	updateRunBoxProject();
	refreshRunBox();
}


void KorSimulationStartWidget::updateRunState() {
	refreshRunBox();
}


QString KorSimulationStartWidget::consoleRunStateText() const {
	if (m_run == nullptr)
		return QString();
	const QString elapsed = durationText(m_run->elapsedMilliseconds());
	QString text;
	switch (m_run->state()) {
		case KorSolverRun::Running:
			if (!m_ui->pushButtonStopRun->isEnabled())
				text = tr("Stopping the solver (process %1)...").arg(m_run->processId());
			else
				text = tr("The solver is running (process %1), elapsed time %2.").arg(m_run->processId()).arg(elapsed);
			break;
		case KorSolverRun::Finished:
			if (m_run->exitCode() == 0 && m_runMode == SM_TestInit)
				text = tr("The test of the simulation set-up finished after %1 with exit code 0.").arg(elapsed);
			else if (m_run->exitCode() == 0)
				text = tr("The solver finished after %1 with exit code 0.").arg(elapsed);
			else if (m_run->exitCode() == EXIT_INTERRUPTED || m_run->exitCode() == EXIT_TERMINATED)
				text = m_runMode == SM_TestInit
					? tr("The test of the simulation set-up was stopped by the user after %1.").arg(elapsed)
					: runHasCheckPoint()
					? tr("The run was stopped by the user after %1: it can be continued from its last check point.").arg(elapsed)
					: tr("The run was stopped by the user after %1 before it wrote a check point: a new run starts "
						 "from the beginning.").arg(elapsed);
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
	return text;
}


QString KorSimulationStartWidget::screenLogFile(const QString & projectFile) {
	const QFileInfo projectInfo(projectFile);
	return projectInfo.absoluteDir().absoluteFilePath(projectInfo.completeBaseName() + "/log/screenlog.txt");
}


QString KorSimulationStartWidget::quoteArgument(const QString & text) {
	return "\"" + text + "\"";
}
