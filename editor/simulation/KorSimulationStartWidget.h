#ifndef KorSimulationStartWidgetH
#define KorSimulationStartWidgetH

#include <functional>
#include <vector>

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
	/*! The last console solver run started here (of whichever project), nullptr before the first. */
	const KorSolverRun * solverRun() const { return m_run; }
	/*! True while a console solver run started here is going. */
	bool isRunning() const;
	/*! True while a solver runs the project: one started here (console or graphical), or any
		other (another editor session, a terminal) that holds its output root. */
	bool isRunningProject(const QString & projectFile) const;
	/*! The process id of a live solver that holds the project's output root or the one of its
		set-up test, whoever started it; 0 when none does. */
	static qint64 lockedSolverProcess(const QString & projectFile);
	/*! The process id of the graphical solver started last for the project while it runs, else 0. */
	qint64 graphicalSolverProcess(const QString & projectFile) const;

	/*! The number fields of the run's options (of the simulation view) that hold no valid value
		(shown in red), by their labels; empty when all are valid. */
	QStringList invalidFields() const;
	/*! Refuses a run (local or remote) while a field of the run's options is red: a box names the
		fields; true when refused. */
	bool refuseInvalidFields();
	/*! Makes the shown command line follow the fields of the run's options below the root (the
		simulation view): a red field refuses the command line and the start. */
	void watchOptionFields(QWidget * root);

	/*! Asks whether a console run going here is to be stopped so that the editor can quit; true
		when the editor may quit (no run, the run stopped, or it ended while the question was up:
		then the question closes by itself). */
	bool confirmQuit(QWidget * parent);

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
	/*! Looks whether the graphical solvers started here still run. */
	void checkGraphicalRuns();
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
	/*! Refuses a run (with a box saying why) while a solver runs the project; true when refused. */
	bool refuseWhileRunning(const QString & projectFile);
	/*! Starts the program with the arguments and the project file as last argument; true when
		the process was created. */
	static bool launchProcess(const QString & projectFile, const QString & executable, QStringList arguments,
		qint64 & processId);
	/*! Starts the console solver as a watched run of the kind (StartMode); true when it runs. */
	bool startConsoleRun(const QString & projectFile, const QString & executable, QStringList arguments, int mode);
	/*! The text in double quotes, as shown in the command line. */
	static QString quoteArgument(const QString & text);
	/*! The solver's log file of the project. */
	static QString screenLogFile(const QString & projectFile);
	/*! The file of the open project, empty when none is open. */
	static QString currentProjectFile();
	/*! Gives the run box to the open project: the run of another project is not shown. */
	void updateRunBoxProject();
	/*! Shows the run box and the start buttons for the box's project. */
	void refreshRunBox();
	/*! The text of the console run's state. */
	QString consoleRunStateText() const;
	/*! The label of a field (the label beside it in its layout), else its object name. */
	static QString fieldLabel(const QWidget * field);

	/*! A graphical solver started here: it runs in its own window, the editor watches its process. */
	struct GraphicalRun {
		QString		projectFile;
		qint64		processId = 0;
		/*! The start time of the process (clock ticks since boot), 0 when unknown. */
		quint64		startTicks = 0;
		qint64		startedAt = 0;
		qint64		endedAt = 0;
		bool		running = true;
	};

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
	/*! The project of m_runLogFile. */
	QString								m_runLogProjectFile;
	/*! The project of the console run m_run, and its kind (StartMode). */
	QString								m_runProjectFile;
	int									m_runMode = 0;
	/*! The graphical solvers started here, the last one per project. */
	std::vector<GraphicalRun>			m_graphicalRuns;
	/*! Looks once a second whether the graphical solvers still run. */
	QTimer *							m_graphicalWatch;
	/*! The root of the run's option fields. */
	QWidget *							m_optionRoot = nullptr;
};

#endif // KorSimulationStartWidgetH
