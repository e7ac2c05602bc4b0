/*
 * Provides a report item that shows x/y data as a chart, with series drawn either through marker
 * settings or with a pen. The constructor builds the chart and its model once; addLine() and
 * addLineSeries() then add series to that model, and draw() renders the chart at a position on the
 * report page. Both ways of adding can be mixed, since they share the model and follow the same
 * unit and legend rules.
 */
#include "GRAFO/ReportFrameItemLineDataChart.h"

#include <QFont>
#include <QPainter>

#include <qwt_plot_renderer.h>

#include "GRAFO/Chart.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/ReportChartSetup.h"

namespace GRAFO {

ReportFrameItemLineDataChart::ReportFrameItemLineDataChart(QPaintDevice * paintDevice, double width,
	unsigned int spaceAfter, unsigned int spaceBefore, const QString & xAxisTitle, const QString & yAxisTitle,
	bool splitAfter) :
	Panelo::ReportFrameItemBase(paintDevice, width, spaceAfter, spaceBefore, splitAfter),
	m_model(new LineSeriesContentModel),
	m_chart(new Chart)
{
	QFont reportFont = m_chart->font();
	reportFont.setPointSize(10);

	ReportChartSetup::setupChartWidget(m_chart.get());
	// The height is half the width, so a width of 500 gives 500 x 250. setCurrentRect() reads the
	// size back from the chart and must therefore run after this.
	m_chart->setGeometry(0, 0, static_cast<int>(width), static_cast<int>(width * 0.5));
	setCurrentRect();
	ReportChartSetup::setupModel(m_chart.get(), m_model.get(), xAxisTitle, yAxisTitle, reportFont, nullptr, false);
}


// Defaulted here, where Chart and LineSeriesContentModel are complete types and can be destroyed.
ReportFrameItemLineDataChart::~ReportFrameItemLineDataChart() = default;


void ReportFrameItemLineDataChart::appendDocumentElements(std::vector<Panelo::ReportDocumentElement> & elements) {
	ReportChartSetup::appendChartImage(*this, "ReportFrameItemLineDataChart", "Chart.", elements);
}


void ReportFrameItemLineDataChart::draw(QPainter * painter, const QPointF & pos) {
	// Both backgrounds are left out so that the page shows through, and a box around the canvas
	// replaces the scale lines.
	renderChart(m_chart.get(), painter, pos, true, QwtPlotRenderer::FrameWithScales,
				QwtPlotRenderer::DiscardBackground | QwtPlotRenderer::DiscardCanvasBackground);
}


void ReportFrameItemLineDataChart::setCurrentRect() {
	m_currentRect = QRectF(0, 0, m_chart->width(), m_chart->height());
}


void ReportFrameItemLineDataChart::addLine(const ZEK::UnitVector & x, const ZEK::UnitVector & y,
										   const QString & name, const QColor & color, int markerSize,
										   int markerStyle)
{
	using Axis = AbstractCartesianChartModel;
	using Series = AbstractLineSeriesModel;
	// The first series fixes the y axis unit, and the legend is shown from the second series on.
	if (m_model->seriesCount() == 0) {
		m_model->setAxisData(y.m_unit.id(), Axis::YAxis, Axis::AxisUnit);
		m_model->addDataSet(x, y, name);
	}
	else {
		m_model->addDataSet(x, y, name);
		m_model->setChartData(true, AbstractChartModel::LegendVisible);
	}
	// Taken after addDataSet(), so that it points at the series just added.
	const int index = m_model->seriesCount() - 1;
	m_model->setSeriesData(-1, index, Series::SeriesLineStyle);
	m_model->setSeriesData(color, index, Series::SeriesMarkerColor);
	m_model->setSeriesData(color, index, Series::SeriesPenColor);
	m_model->setSeriesData(markerSize, index, Series::SeriesMarkerSize);
	m_model->setSeriesData(markerStyle, index, Series::SeriesMarkerStyle);
}


void ReportFrameItemLineDataChart::addLineSeries(const ZEK::UnitVector & x, const ZEK::UnitVector & y,
												 const QString & name, const QColor & color, int penWidth)
{
	ReportChartSetup::addLine(m_model.get(), x, y, name, color, penWidth);
}

} // namespace GRAFO
