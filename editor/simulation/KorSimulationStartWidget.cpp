#include "KorSimulationStartWidget.h"
#include "ui_KorSimulationStartWidget.h"

#include <chrono>
#include <random>

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>
#include <ZEK/Path.h>

#include "KorAppInterface.h"
#include "KorLogFileDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "KorSimulationRunRequestDialog.h"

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

} // namespace


KorSimulationStartWidget::KorSimulationStartWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationStartWidget),
	m_screenLogTimer(new QTimer(this))
{
	m_ui->setupUi(this);
	m_ui->tabWidgetSolverChoices->setCurrentIndex(0);

	m_ui->comboBoxVerboseLevel->blockSignals(true);
	m_ui->comboBoxVerboseLevel->addItem(tr("Minimum"), 0);
	m_ui->comboBoxVerboseLevel->addItem(tr("Normal"), 1);
	m_ui->comboBoxVerboseLevel->addItem(tr("Detailed"), 2);
	m_ui->comboBoxVerboseLevel->addItem(tr("Very Detailed"), 3);
	m_ui->comboBoxVerboseLevel->setCurrentIndex(1);
	m_ui->comboBoxVerboseLevel->blockSignals(false);

	const QMap<int, QVariant> & properties = KorSettings::instance()->m_propertyMap;

	m_ui->lineEditNumThreads->setup(1, 64, tr("Number of parallel threads, should be less or equal to the "
		"number of physical CPU cores."), true, true);
	m_ui->lineEditNumThreads->m_acceptOnlyInteger = true;
	m_ui->lineEditNumThreads->setEmptyAllowed(true, tr("auto (using OMP_NUM_THREADS if set)"));
	bool ok = false;
	const int numThreads = properties.value(KorSettings::PT_NumParallelThreads).toInt(&ok);
	if (ok && numThreads != 0)
		m_ui->lineEditNumThreads->setText(QString::number(numThreads));
	else
		m_ui->lineEditNumThreads->setText(QString());

	m_ui->lineEditRestartRealTimeDt->setup(0, 10000, tr("Time period in s for writing restart file. 0 s means "
		"writing for each output step."), true, true);
	double restartPeriod = properties.value(KorSettings::PT_Restart_Realtime_Dt).toDouble(&ok);
	if (!ok)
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

	const double r = iconDrawHook() ? iconDrawHook()() : randomIconDraw();
	if (r <= 0.5)
		m_ui->pushButtonStart->setIcon(QIcon(":/gfx/simulation/sim_start_alt1.png"));
	else if (r < 1)
		m_ui->pushButtonStart->setIcon(QIcon(":/gfx/simulation/sim_start_alt2.png"));
}


KorSimulationStartWidget::~KorSimulationStartWidget() {
	delete m_ui;
}


void KorSimulationStartWidget::setIconDraw(const IconDraw & draw) {
	iconDrawHook() = draw;
}


void KorSimulationStartWidget::setScreenLogDelay(int milliseconds) {
	m_screenLogTimer->setInterval(milliseconds);
}


void KorSimulationStartWidget::onProjectModified(int modificationType, void * /*data*/) {
	if (modificationType == KorProjectHandler::AllModified)
		updateCommandLine();
}


void KorSimulationStartWidget::onUpdateActions() {
	updateCommandLine();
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
	if (m_ui->checkBoxCloseOnExit->isChecked())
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
	const QFileInfo projectInfo(projectFile);
	const QString logFile = projectInfo.absoluteDir().absoluteFilePath(projectInfo.completeBaseName()
		+ "/log/screenlog.txt");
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
		arguments << "--test-init";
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

	if (!launchProcess(projectFile, m_solverExecutable, arguments)) {
		Panelo::Dialogs::critical(this, tr("Error running solver"),
			tr("Could not start solver executable '%1'.").arg(m_solverExecutable));
		return;
	}
	if (mode == SM_TestInit) {
		const ZEK::Path restartFile = outputRoot / "var" / "restart.bin";
		if (restartFile.exists())
			restartFile.remove(false);
	}
}


bool KorSimulationStartWidget::launchProcess(const QString & projectFile, const QString & executable,
	QStringList arguments)
{
	arguments << projectFile;
	// the process runs on its own: its id is not kept
	qint64 processId = 0;
	return Panelo::ProcessStarter::startDetachedLowPriority(executable, arguments, processId);
}


QString KorSimulationStartWidget::quoteArgument(const QString & text) {
	return "\"" + text + "\"";
}
