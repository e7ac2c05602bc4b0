#ifndef SolverUI_Solver1DProfileViewH
#define SolverUI_Solver1DProfileViewH

#include <QWidget>

class QGridLayout;
class QLabel;
class QProgressBar;
class WrappedMessageView;

namespace GRAFO {
	class Chart;
	class LineSeriesContentModel;
}

class MonitoringSolverFramework;

/*! The "Current profiles" tab of the solver window: temperature and relative humidity profiles
	with their extremes, the moisture content profile with its extremes and the moisture mass over
	time of a one-dimensional construction, a progress bar of the simulated time and a status line.
	Every run of material elements gets its own data sets, in the order of the runs.
*/
class Solver1DProfileView : public QWidget {
	Q_OBJECT
public:
	/*! The smallest size of each chart with its legend, in pixels, where the screen has room... */
	static constexpr int CHART_WIDTH = 200;
	static constexpr int CHART_HEIGHT = 300;
	/*! ... and the least they give up to where it has not (the window fits a small screen). */
	static constexpr int SMALLEST_CHART_WIDTH = 120;
	static constexpr int SMALLEST_CHART_HEIGHT = 150;
	/*! The plot's own height that a chart keeps below its legend's rows on any screen (more where
		its vertical titles need more: see readablePlotHeight())... */
	static constexpr int SMALLEST_PLOT_HEIGHT = 40;
	/*! ... and the legend's rows it keeps in view at the least (the others are reached with the
		legend's scroll bar where the screen has no room for them; a single one where the screen
		is shorter than the charts' least height). */
	static constexpr int LEAST_LEGEND_ROWS = 2;
	/*! The letters of a vertical title's name that its plot keeps room for beside its unit. */
	static constexpr int READABLE_TITLE_LETTERS = 3;

	explicit Solver1DProfileView(QWidget * parent = nullptr);
	~Solver1DProfileView() override;

	/*! Refreshes progress and charts for the simulation time t (s) from the framework's cache;
		the caller holds the cache mutex. */
	void updateProfiles(double t);

	/*! The charts' smallest size: CHART_WIDTH x CHART_HEIGHT less width pixels along the row of
		charts and height pixels, never narrower than SMALLEST_CHART_WIDTH; lower than
		SMALLEST_CHART_HEIGHT only as far as a readable plot and a legend row allow. The
		layouts of the view and of the widgets it stands in take the new size at once. */
	void reduceChartSize(int width, int height);

	/*! Shows the failure of the run in place of the progress lines: its text wraps within the
		view's width (the window keeps its size, however long the text). */
	void showFailure(const QString & text);

public slots:
	/*! The status line under the progress bar (the last line of the run's output). */
	void setProgressLine(const QString & line);
	/*! The column captions above the progress line. */
	void setProgressCaption(const QString & caption);

public:

	/*! The data source, borrowed. */
	MonitoringSolverFramework *			m_framework = nullptr;

	QGridLayout *						gridLayout;
	GRAFO::Chart *						widgetProfile1;
	GRAFO::Chart *						widgetProfile2;
	GRAFO::Chart *						widgetIntegralMoisture;
	QProgressBar *						progressBar;
	QLabel *							labelProgress;
	/*! The column captions above the progress line. */
	QLabel *							labelProgressCaption;
	/*! The failure of the run (shown only for one that failed). */
	WrappedMessageView *				labelFailure;

	GRAFO::LineSeriesContentModel *		m_profileModel;
	GRAFO::LineSeriesContentModel *		m_moistureModel;
	GRAFO::LineSeriesContentModel *		m_integralModel;

protected:
	void resizeEvent(QResizeEvent * event) override;
	/*! Holds the charts' vertical titles to their axes' length as these change. */
	bool eventFilter(QObject * watched, QEvent * event) override;

private:
	/*! The progress lines in the largest font (up to their own) at which their columns fit the
		view's width; a line longer than the view is cut at its right, and never widens the window. */
	void fitProgressFont();
	/*! The chart's vertical axis titles (the model's) held to their axes' length: a title too long
		keeps its unit whole and gives up its name's end, as the statistics charts' do. */
	void fitVerticalTitles(GRAFO::Chart * chart);

	/*! The chart's smallest plot height: SMALLEST_PLOT_HEIGHT, or the length its vertical titles
		need to show their unit and READABLE_TITLE_LETTERS letters of their name where that is more. */
	int readablePlotHeight(const GRAFO::Chart * chart) const;

	/*! Adds the data sets of every segment (first call). */
	void buildDataSets();
	/*! Writes the current values into the data sets (later calls). */
	void refreshDataSets();
};

#endif // SolverUI_Solver1DProfileViewH
