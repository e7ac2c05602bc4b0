#ifndef GRAFO_ChartH
#define GRAFO_ChartH

#include <QVector>

#include <qwt_plot.h>

#include "GRAFO/ChartAxis.h"

class QwtPlotGrid;
class QwtPlotMarker;
class QPainter;

namespace GRAFO {

class AbstractChartModel;
class ChartSeries;
class CurveTracker;
class Legend;
class LegendItem;
class PlotMarker;
class PlotPanner;
class PlotRescaler;
class PlotScaleItem;
class PlotZoomer;

/*! The chart widget: a Qwt plot that shows one chart model and follows its change signals.
	Bursts of changes are bracketed by prohibitUpdate() and allowUpdate()/allowUpdateAndReplot(),
	so that they end in one replot.
*/
class Chart : public QwtPlot {
	Q_OBJECT
public:
	explicit Chart(QWidget * parent = nullptr);
	~Chart() override;

	/*! The attached model, or null. */
	AbstractChartModel * model() const { return m_model; }
	/*! Attaches a model (null detaches) and rebuilds the chart from it. */
	void setModel(AbstractChartModel * model);
	/*! Rebuilds series and markers from the model and replots. */
	void resetView();

	/*! The series of model series index, or null outside 0..count-1. */
	ChartSeries * series(int index) const;
	int seriesCount() const { return m_series.size(); }
	/*! The axis object of a Qwt axis id. */
	ChartAxis & axis(int axisId);
	/*! Renders the chart as an enhanced metafile onto the clipboard (with a PNG of it). */
	void copyToClipboard();
	/*! Export look: thin grid and scale pens, legend item per showLegend, curves thinned per fitCurves. */
	void prepareForExport(bool showLegend, bool fitCurves);
	/*! Back to the screen look after an export. */
	void restoreAfterExport();
	/*! The current-time marker, or null. */
	QwtPlotMarker * currentTimeMarker() const { return m_currentTimeMarker; }
	/*! The construction-line markers of a line chart. */
	const QVector<QwtPlotMarker*> & constructionLineMarkers() const { return m_constructionLines; }

	/*! The plot marker of model marker index, or null. */
	PlotMarker * marker(int index) const;
	QwtPlotGrid * grid() const { return m_grid; }
	PlotZoomer * zoomer() const { return m_zoomer; }
	/*! The legend beside the canvas, or null. */
	Legend * legendWidget() const { return m_legend; }
	/*! The legend inside the canvas, or null. */
	LegendItem * legendItem() const { return m_legendItem; }
	PlotPanner * panner() const { return m_panner; }
	CurveTracker * curveTracker() const { return m_tracker; }
	PlotRescaler * rescaler() const { return m_rescaler; }

	/*! Qwt's smallest size, with a legend above or below the plot counted in the rows it takes at
		the chart's smallest width (Qwt counts it at its widest), no more than the rows it keeps in
		view at the least. */
	QSize minimumSizeHint() const override;
	/*! Qwt's layout, with a legend above or below the plot given no more height than leaves the
		canvas its smallest height (its other rows are reached with its scroll bar). */
	void updateLayout() override;
	/*! Scale items of the alignments top, bottom, right, left (index 0..3). */
	PlotScaleItem * scaleItem(int index) const { return m_scaleItems[index]; }

public slots:
	/*! Replots unless updates are prohibited. */
	void replot() override;
	void prohibitUpdate();
	/*! Ends one prohibitUpdate() without replotting. */
	void allowUpdate();
	void allowUpdateAndReplot();

private slots:
	void onChartChanged(int role);
	void onAxisChanged(int axisPosition, int role);
	void onSeriesViewChanged(int start, int end, int role);
	void onSeriesInserted(int start, int end);
	void onSeriesAboutToBeRemoved(int start, int end);
	void onSeriesAboutToBeChanged(int start, int end);
	void onSeriesChanged(int start, int end);
	void onMarkerDataChanged(unsigned int start, unsigned int end, int role);
	void onMarkerInserted(unsigned int start, unsigned int end);
	void onMarkerAboutToBeRemoved(unsigned int start, unsigned int end);
	void onMarkerChanged(unsigned int start, unsigned int end);
	void onModelAboutToBeDeleted();
	void onModelAboutToBeReset();
	void onSeriesModelReset();

private:
	/*! A legend with rows stands above or below the plot. */
	bool legendAboveOrBelow() const;
	/*! The height the canvas at its smallest, the horizontal scales, the title and the footer need
		beside a legend above or below, at the given width of the chart's contents. */
	int heightBesideLegend(int width) const;
	/*! Deletes every series and marker. */
	void clearItems();
	/*! Builds the line series of model series index; false for a model without line series or
		with an undefined x or y unit. */
	bool insertLineSeriesFromModel(int index);
	bool insertColorGridSeriesFromModel();
	bool insertBarSeriesFromModel();
	bool insertVectorFieldSeriesFromModel();
	/*! Reads the x, y and value units of a colour-grid or vector-field model; false with an error
		message naming modelName when one is undefined. */
	bool valueChartUnits(const char * modelName, const char * funcId, unsigned int & xUnit,
						 unsigned int & yUnit, unsigned int & zUnit) const;
	/*! Shows the colour bar on the right axis, hands the units to the zoomer's position text and
		adds the series of a colour-grid or vector-field chart. */
	void appendValueChartSeries(ChartSeries * series, unsigned int xUnit, unsigned int yUnit,
								unsigned int zUnit);
	/*! Colour maps of the colour bar and the spectrogram or vector field from the model. */
	void updateColorMaps();
	void updateConstructionLines();
	void addConstructionLine(double x, const QPen & pen);
	void updateCurrentTimeMarker(int role);
	/*! Builds the plot marker of model marker index. */
	bool insertMarkerFromModel(int index);
	/*! Canvas frame, palette, layout margins and tick lengths of the chart's look. */
	void applyChartStyle();
	/*! Creates the legend in the form of the model's legend position and applies its properties. */
	void updateLegendForm();
	/*! Removes both legend forms. */
	void removeLegend();
	/*! Shows the scale items and hides the axis ticks when the scales are drawn inside. */
	void updateScalesInside();
	/*! The Qwt axis id of a model axis position. */
	static int qwtAxis(int axisPosition);

	AbstractChartModel *	m_model = nullptr;
	int						m_noUpdateCounter = 0;
	QVector<ChartSeries*>	m_series;
	QVector<PlotMarker*>	m_markers;
	ChartAxis				m_axisYLeft;
	ChartAxis				m_axisYRight;
	ChartAxis				m_axisXTop;
	ChartAxis				m_axisXBottom;
	PlotScaleItem *			m_scaleItems[4];
	QwtPlotGrid *			m_grid = nullptr;
	Legend *				m_legend = nullptr;
	LegendItem *			m_legendItem = nullptr;
	PlotZoomer *			m_zoomer = nullptr;
	PlotPanner *			m_panner = nullptr;
	CurveTracker *			m_tracker = nullptr;
	PlotRescaler *			m_rescaler = nullptr;
	QwtPlotMarker *			m_currentTimeMarker = nullptr;
	QVector<QwtPlotMarker*>	m_constructionLines;
};

/*! Renders the chart into a report painter with its top-left corner at pos; upright false lays the
	chart out with width and height exchanged and turns it a quarter counter-clockwise. */
void renderChart(Chart * chart, QPainter * painter, const QPointF & pos, bool upright, int layoutFlags,
				 int discardFlags);

} // namespace GRAFO

#endif // GRAFO_ChartH
