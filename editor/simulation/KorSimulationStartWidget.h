#ifndef KorSimulationStartWidgetH
#define KorSimulationStartWidgetH

#include <functional>

#include <QStringList>
#include <QWidget>

namespace Ui {
	class KorSimulationStartWidget;
}

class QTimer;
class KorSimulationRunRequestDialog;

/*! The run page of the simulation view: choice of the local solver program, run options that
	become solver command-line options, the resulting command line, the start of a simulation or
	of a test of the set-up, and the solver's log. A second tab holds the remote solver page.

	A start saves the project when needed and creates the solver process (at lower priority,
	through Panelo::ProcessStarter) without waiting for it or watching it.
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
	/*! The text in double quotes, as shown in the command line. */
	static QString quoteArgument(const QString & text);

	Ui::KorSimulationStartWidget *		m_ui;
	QStringList							m_cmdLineArgs;
	QString								m_cmdLine;
	QString								m_solverExecutable;
	KorSimulationRunRequestDialog *		m_runRequestDialog = nullptr;
	/*! Single shot: opens the log after a console test start that closes its window. */
	QTimer *							m_screenLogTimer;
};

#endif // KorSimulationStartWidgetH
