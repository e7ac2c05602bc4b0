#ifndef KorSimulationStartWidgetH
#define KorSimulationStartWidgetH

#include <functional>

#include <QStringList>
#include <QWidget>

namespace Ui {
	class KorSimulationStartWidget;
}

class QTimer;
namespace ZEK { class Path; }
class KorSimulationRunRequestDialog;
class KorSolverRun;

/*! The run page of the simulation view: choice of the local solver program, run options that
	become solver command-line options, the resulting command line, the start of a simulation or
	of a test of the set-up, and the solver's log. A second tab holds the remote solver page.

	A start saves the project when needed and creates the solver process at lower priority. The
	graphical solver shows the run in its own window and is started detached (through
	Panelo::ProcessStarter). The console solver is watched: the run box shows the elapsed time,
	the solver's output and how the run ended, and the output is also followed in a terminal
	window ("x-terminal-emulator") where the desktop has one, or else written to the log dock.
*/
class KorSimulationStartWidget : public QWidget {
	Q_OBJECT
public:
	/*! Draws the number that picks the start button's icon, in [0, 4]. */
	typedef std::function<double()> IconDraw;

	explicit KorSimulationStartWidget(QWidget * parent);
	~KorSimulationStartWidget() override;

	/*! Replaces the draw used by the next constructions (an empty function restores the
		random draw). Tests fix the icon this way. */
	static void setIconDraw(const IconDraw & draw);

	/*! The delay in ms between a console test start with "close on exit" and the log (1000 ms). */
	void setScreenLogDelay(int milliseconds);

	/*! The form (tests look into it). */
	Ui::KorSimulationStartWidget * ui() const { return m_ui; }
	/*! The solver options of the last updateCommandLine(). */
	const QStringList & commandLineArgs() const { return m_cmdLineArgs; }
	/*! The command line as shown. */
	const QString & commandLine() const { return m_cmdLine; }
	/*! The full path of the chosen solver program. */
	const QString & solverExecutable() const { return m_solverExecutable; }
	/*! The run request dialog, nullptr until a start needed it. */
	KorSimulationRunRequestDialog * runRequestDialog() const { return m_runRequestDialog; }
	/*! The last console solver run started here, nullptr before the first. */
	const KorSolverRun * solverRun() const { return m_run; }
	/*! True while a console solver run started here is going. */
	bool isRunning() const;

	/*! The terminal program that follows a console run's output; empty when the desktop has none. */
	static QString terminalProgram();

	/*! The output root of a test of the simulation set-up: "test-init" in the project's output
		root, so that the test leaves the files of the last run (results, log, var/) alone. */
	static ZEK::Path testInitOutputRoot(const QString & projectFile);

	/*! The run box's state before a run of the session: whether the project has results of an
		earlier run and a check point to continue from. */
	static QString idleRunState(const QString & projectFile);

	/*! True when the run of the box's project has written a check point to continue from (its
		restart file var/restart.bin is there and not empty). */
	bool runHasCheckPoint() const;

	/*! Interrupts the running console run (SIGINT, as Ctrl+C in a terminal, so the solver writes
		its restart file); true when no run goes or the interrupt was sent. */
	bool stopRun();
	/*! Interrupts the running console run and waits at most the milliseconds for its end; true
		when no run goes any more. */
	bool stopRunAndWait(int milliseconds);

public slots:
	void onProjectModified(int modificationType, void * data);
	void onUpdateActions();
	/*! Starts a simulation of the open project (the start button; also the main window's run action). */
	void on_pushButtonStart_clicked();
	/*! Starts a test of the simulation set-up. */
	void on_toolButtonTestInit_clicked();
	void onVerbosityLevelChanged(int);
	/*! Rebuilds the solver options, the program path and the shown command line. */
	void updateCommandLine();
	void on_radioButtonGraphicalSolver_toggled(bool checked);
	/*! Shows the solver's log file of the project. */
	void on_pushButtonShowScreenLog_clicked();
	void on_lineEditNumThreads_editingFinished();
	void on_lineEditRestartRealTimeDt_editingFinished();

private slots:
	void onRunOutput(const QString & line);
	void onRunEnded();
	/*! Shows the state of the run (elapsed time while it runs, the exit code afterwards). */
	void updateRunState();
	void scrollRunOutputToEnd();

private:
	/*! The ways to start the solver. */
	enum StartMode {
		SM_Simulation = 0,
		SM_TestInit = 2
	};

	void startSolver(int mode);
	/*! Starts the program with the arguments and the project file as last argument; true when
		the process was created. */
	static bool launchProcess(const QString & projectFile, const QString & executable, QStringList arguments);
	/*! Starts the console solver as a watched run; true when it runs. */
	bool startConsoleRun(const QString & projectFile, const QString & executable, QStringList arguments);
	/*! The text in double quotes, as shown in the command line. */
	static QString quoteArgument(const QString & text);
	/*! The solver's log file of the project. */
	static QString screenLogFile(const QString & projectFile);
	/*! The file of the open project, empty when none is open. */
	static QString currentProjectFile();
	/*! Empties the run box when it shows the run of another project than the open one (unless
		that run still goes). */
	void updateRunBoxProject();

	Ui::KorSimulationStartWidget *		m_ui;
	QStringList							m_cmdLineArgs;
	QString								m_cmdLine;
	QString								m_solverExecutable;
	KorSimulationRunRequestDialog *		m_runRequestDialog = nullptr;
	/*! Single shot: opens the log after a console test start that closes its window. */
	QTimer *							m_screenLogTimer;
	/*! The console run started last (owned), nullptr before the first. */
	KorSolverRun *						m_run = nullptr;
	/*! True when the console run's output goes to the log dock (no terminal window). */
	bool								m_outputToLogDock = false;
	/*! True while the run box shows the newest lines (the user has not scrolled back). */
	bool								m_runOutputFollows = true;
	bool								m_runOutputScrollPending = false;
	/*! Ticks the elapsed time of a running console run once a second. */
	QTimer *							m_runClock;
	/*! The project whose run the run box shows. */
	QString								m_runBoxProjectFile;
	/*! The log file of the last run started here (empty: the project's log). */
	QString								m_runLogFile;
};

#endif // KorSimulationStartWidgetH
