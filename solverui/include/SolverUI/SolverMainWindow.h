#ifndef SolverUI_SolverMainWindowH
#define SolverUI_SolverMainWindowH

#include <memory>
#include <vector>

#include <QDialog>
#include <QMargins>

class QTimer;

#include <ZEK/Chronometer.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScreen;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class QVEXChartWidget;
class QVEXDefaultChartSeries;

namespace KORVINA {
	class ArgParser;
}

class DisplayConnectionWatch;
class GUIMessageHandler;
class Solver1DProfileView;
class SolverThread;

/*! The window of the graphical solver: project and command line, console output, current
	profiles of a one-dimensional construction and live integrator statistics. It sets up the
	output directories and the log file, runs the simulation on its SolverThread, lets the user
	abort or close, and takes a last progress update after the thread has finished.

	The window owns the arrays the statistics charts show; the series keep pointers into them, so
	every change of an array is followed by attaching it again.
*/
class SolverMainWindow : public QDialog {
	Q_OBJECT
public:
	explicit SolverMainWindow(QWidget * parent = nullptr);
	/*! Aborts a running simulation and waits for its thread. */
	~SolverMainWindow() override;

	/*! Prepares and starts the run; throws ZEK::Exception when the directories cannot be set up or
		the verbosity value is no number. */
	void setupAndRunSolver(const KORVINA::ArgParser & args);

	/*! Ends a running simulation as its Abort does (after its step, with its check point and logs),
		waits for its thread and then ends the run's objects, which give back or remove what they
		hold (temporaries, the earlier run's files set aside), and closes the screen log. For a
		process that ends while the window still exists (Qt ends it when its display is lost): the
		window may only be destroyed after it. Returns exitCode() of the ended run. */
	int endRunWithProcess();

	/*! The command line of the run as a shell would take it: an argument or option value with
		blanks or shell characters in double quotes. */
	static QString quotedCommandLine(const KORVINA::ArgParser & args);

	/*! The program's exit code: 0 after a completed run and a listing of the restart file that listed
		its time points, 128 + the signal number when a stop signal came before the run was complete (see
		ODEKIT::SolverControlFramework::installStopSignalHandlers()), else 1. */
	int exitCode() const;
	/*! True in restart-information mode (set by setupAndRunSolver()): the listing is all, no run starts. */
	bool listsRestartFileOnly() const { return m_restartInfoMode; }

	/*! Gives the window its first size, 1200 x 800 pixels, held to the available area of the screen
		(less room for the window frame, never below the minimum size), and puts it in that area;
		the tabs go on top where the left side is too short for their labels. Where the minimum size
		would not fit, the charts give up size first (down to a smallest one each). */
	void placeIn(const QRect & available);

	/*! Says on the first page that the run failed, with its reason (its last line): the text wraps
		within the window's width, and the window keeps its size. */
	void showRunFailure(const QString & reason);

	/*! The solver thread (a child of the window). */
	SolverThread * solverThread() const { return m_solverThread; }

	// form
	QVBoxLayout *			verticalLayout_3;
	QGroupBox *				groupBox;
	QGridLayout *			gridLayout;
	QLabel *				label;
	QLineEdit *				lineEditProjectFile;
	QLabel *				label_2;
	QLineEdit *				lineEditCommandLine;
	/*! Holds the tab widget: it scrolls only where the window is higher than its room even in the
		short layout with the charts at their least. */
	QScrollArea *			scrollAreaPages;
	QTabWidget *			tabWidget;
	QWidget *				tabLogfile;
	QVBoxLayout *			verticalLayout_2;
	QPlainTextEdit *		textBrowserConsoleLog;
	QWidget *				tab1DProfiles;
	QVBoxLayout *			verticalLayout_4;
	Solver1DProfileView *	widget1DProfiles;
	QWidget *				tabSolverStats;
	QVBoxLayout *			verticalLayout;
	QSplitter *				splitter;
	QWidget *				layoutWidget;
	QHBoxLayout *			horizontalLayout_2;
	QVEXChartWidget *		diagramTimeSteps;
	QVEXChartWidget *		diagramFails;
	QPlainTextEdit *		plainTextEditCurrentStats;
	QHBoxLayout *			horizontalLayout;
	QPushButton *			pushButtonAbort;
	QPushButton *			pushButtonClose;

public slots:
	void onNewMessage(QString html);
	void onNewLastLine(QString line);
	void onCacheUpdated();
	void onSolverThreadFinished();
	void on_pushButtonClose_clicked();
	void on_pushButtonAbort_clicked();

protected:
	void closeEvent(QCloseEvent * event) override;
	/*! Keeps the end of the console log in view when the log is shown or resized. */
	bool eventFilter(QObject * watched, QEvent * event) override;
	/*! A part whose smallest size grew later (a legend's rows, a font fitted anew) has the charts
		give up size again, so that the window keeps the size placeIn() gave it. */
	bool event(QEvent * event) override;

private:
	class PagesScrollArea;

	/*! Builds the form. */
	void setupForm();
	/*! Sets up both statistics charts and their series. */
	void setupCharts();
	/*! Attaches the window's arrays to the series (after every change of the arrays). */
	void attachSeriesData();
	/*! Posts the abort notice and sets the framework's abort flag. */
	void requestAbort();
	/*! Asks a running simulation to abort and waits until its thread has ended completely. */
	void stopRunAndWait();
	/*! Scrolls the console log to its end, when it is visible (a hidden one has no valid range). */
	void scrollLogToEnd();
	/*! Puts the tabs on the left side where the tab widget of the window as large as it is now is
		tall enough for all their labels whole, else on top. */
	void placeTabs();
	/*! The smallest size of both statistics charts (the window's smallest size follows). */
	void setStatisticsChartSize(int width, int height);
	/*! The job's data in two lines and the statistics' text at its least height, or, for a room
		too short for them, the job's data in a single line and the text lower still. */
	void layOutShort(bool shortRoom);
	/*! The charts' smallest sizes, from their largest, reduced where the window's smallest size
		would not fit into room (the charts give up size first). */
	void fitChartsInto(const QSize & room);
	/*! The usual layout where the window fits its room, else the short one, with the charts giving
		up size and a failure's text fewer lines, as far as the window's room asks; where that is not
		enough, the pages scroll, lower than they ask for, so that the window takes its room. */
	void fitIntoRoom();
	/*! After the pages' parts changed their smallest sizes (the profiles' legends, a run's failure,
		a font fitted anew): fitIntoRoom(), and a window that has the size this gave it (ownSize)
		takes the size it was placed at again, or its smallest size where that is larger. */
	void keepPlacedSize(bool ownSize);
	/*! The available area less room for the window's frame. */
	static QSize roomIn(const QRect & available);
	/*! The window moved to another screen: its room is that screen's, and the window fits into it. */
	void onScreenChanged(QScreen * screen);
	/*! Once a stop signal came: the run ends as on Abort, and the window closes after it. */
	void onStopSignalPoll();

	SolverThread *				m_solverThread;
	/*! Tells the run when the display has gone; outlives the runs of the thread. */
	std::unique_ptr<DisplayConnectionWatch>	m_displayWatch;
	/*! exitCode() once endRunWithProcess() has ended the run and its thread. */
	int							m_codeOfEndedRun = 1;
	GUIMessageHandler *			m_messageHandler;
	bool						m_closeWhenFinished = false;
	/*! The stop signal that ended the window (0 while none came). */
	int							m_stopSignal = 0;
	/*! Set when a stop signal had come by the time the window learnt that the run ended. */
	bool						m_signalBeforeRunEnd = false;
	/*! Looks for a stop signal (set from a signal handler, which may not touch the window). */
	QTimer *					m_stopSignalPoll = nullptr;
	/*! The last line shown under the progress bar: the end of a failed run names it. */
	QString						m_lastLine;
	/*! Set when the run ended with an error: the first page says so, and keeps saying it. */
	bool						m_runFailed = false;
	/*! The room placeIn() gave the window (less its frame) and the size it gave it; empty before. */
	QSize						m_room;
	QSize						m_placedSize;
	/*! True once the window follows the screen it is on (from its first showing). */
	bool						m_followsScreen = false;
	/*! True while the window has the short layout (see layOutShort()). */
	bool						m_shortLayout = false;
	/*! The size keepPlacedSize() or placeIn() last gave the window. */
	QSize						m_keptSize;
	/*! The margins of the window's layout and of the job's data as the style gave them (a short
		room narrows them). */
	QMargins					m_styleMargins;
	QMargins					m_jobDataMargins;
	/*! The window's smallest size when keepPlacedSize() last ran (it runs again only on a change). */
	QSize						m_keptSmallest;
	/*! True while the console log is to show its end (the user has not scrolled up). */
	bool						m_logFollowsEnd = true;
	/*! Restart-information mode: the thread never starts. */
	bool						m_restartInfoMode = false;
	/*! True when the listing of the restart file listed its time points. */
	bool						m_restartListed = false;

	ZEK::UnitVector				m_times;
	std::vector<double>			m_rawTimes;
	ZEK::Unit					m_timeUnit;
	QVEXDefaultChartSeries *	m_timeStepSeries = nullptr;
	ZEK::UnitVector				m_stepSizes;
	std::vector<double>			m_rawStepSizes;
	ZEK::Unit					m_stepUnit;
	QVEXDefaultChartSeries *	m_convergenceFailureSeries = nullptr;
	QVEXDefaultChartSeries *	m_errorTestFailureSeries = nullptr;
	std::vector<double>			m_convergenceFailures;
	std::vector<double>			m_errorTestFailures;
	std::string					m_statisticsText;
	ZEK::Chronometer			m_redrawChronometer;
};

#endif // SolverUI_SolverMainWindowH
