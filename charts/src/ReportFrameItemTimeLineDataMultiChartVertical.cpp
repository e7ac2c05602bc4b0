/*
 * Lays several charts side by side in one report item and paints them as a row. The constructor
 * creates a chart and a model for each entry and fixes the chart sizes and horizontal offsets.
 * addLine and setYAxis then fill the model picked by index, and draw renders the charts at their
 * offsets from the item's position. setCurrentRect measures the row from the same offsets, so the
 * reported extent agrees with what is painted.
 */
#include "GRAFO/ReportFrameItemTimeLineDataMultiChartVertical.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>

#include <algorithm>

#include <qwt_plot_renderer.h>

#include "GRAFO/Chart.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/ReportChartSetup.h"

namespace GRAFO {

namespace {

/*! Horizontal gap between two charts of the row, in device pixels. */
const int GAP = 5;

} // namespace


ReportFrameItemTimeLineDataMultiChartVertical::ReportFrameItemTimeLineDataMultiChartVertical(
	QPaintDevice * paintDevice, double totalWidth, double chartHeight, int numberOfCharts, bool dateTime,
	unsigned int spaceAfter, unsigned int spaceBefore, const QString & xAxisTitle, const QString & yAxisTitle,
	bool splitAfter, int fontSize) :
	Panelo::ReportFrameItemBase(paintDevice, totalWidth, spaceAfter, spaceBefore, splitAfter)
{
	// A count of zero or less still gives one chart, so front() and the division by n below are
	// valid.
	const int n = std::max(1, numberOfCharts);
	m_charts.resize(static_cast<std::size_t>(n));
	for (Entry & entry : m_charts) {
		entry.model.reset(new LineSeriesContentModel);
		entry.chart.reset(new Chart);
	}

	QFont reportFont = m_charts.front().chart->font();
	reportFont.setPointSize(fontSize);
	reportFont.setFamily("Roboto");

	// n charts and n - 1 gaps share the width
	const int chartWidth = std::max(1, std::max(1, static_cast<int>(totalWidth) - GAP * n + GAP) / n);
	const int height = std::max(1, static_cast<int>(chartHeight));
	for (int k = 0; k < n; ++k) {
		Entry & entry = m_charts[static_cast<std::size_t>(k)];
		ReportChartSetup::setupChartWidget(entry.chart.get());
		// For a total width of 320 and three charts, each is (320 - 15 + 5) / 3 = 103 pixels wide
		// and the offsets are 0, 108 and 216. The row then ends at 319; the integer division
		// leaves its remainder unused at the right.
		entry.offset = k * (chartWidth + GAP);
		entry.chart->setGeometry(0, 0, chartWidth, height);
		m_currentRect = QRectF(entry.chart->geometry());
		ReportChartSetup::setupModel(entry.chart.get(), entry.model.get(), xAxisTitle, yAxisTitle, reportFont,
									 &reportFont, dateTime);
	}
}


ReportFrameItemTimeLineDataMultiChartVertical::~ReportFrameItemTimeLineDataMultiChartVertical() = default;


void ReportFrameItemTimeLineDataMultiChartVertical::appendDocumentElements(
	std::vector<Panelo::ReportDocumentElement> & elements)
{
	ReportChartSetup::appendChartImage(*this, "ReportFrameItemTimeLineDataMultiChartVertical", QCoreApplication::translate("ReportFrameItemTimeLineDataMultiChartVertical", "Chart."), elements);
}


void ReportFrameItemTimeLineDataMultiChartVertical::draw(QPainter * painter, const QPointF & pos) {
	for (Entry & entry : m_charts)
		ReportChartSetup::applyReportPalette(entry.chart.get());
	for (Entry & entry : m_charts) {
		// The x position is cut to a whole pixel before the offset is added, so the gaps stay
		// equal wherever the item is placed; y is passed on unchanged.
		const QPointF chartPos(static_cast<int>(pos.x()) + entry.offset, pos.y());
		renderChart(entry.chart.get(), painter, chartPos, false, QwtPlotRenderer::FrameWithScales,
					QwtPlotRenderer::DiscardBackground | QwtPlotRenderer::DiscardCanvasBackground);
	}
}


// The extent reaches from the item's left edge to the right edge of the furthest chart, for
// instance 216 + 103 = 319. Both sides start at 1, so the rectangle is not empty.
void ReportFrameItemTimeLineDataMultiChartVertical::setCurrentRect() {
	int width = 1;
	int height = 1;
	for (const Entry & entry : m_charts) {
		width = std::max(width, entry.offset + entry.chart->width());
		height = std::max(height, entry.chart->height());
	}
	m_currentRect = QRectF(0, 0, width, height);
}


// Where assertions are compiled in, a wrong index stops the program here; otherwise the result is
// false and addLine and setYAxis return without touching a model.
bool ReportFrameItemTimeLineDataMultiChartVertical::validIndex(unsigned int chartIndex) const {
	Q_ASSERT_X(chartIndex < m_charts.size(), "ReportFrameItemTimeLineDataMultiChartVertical",
			   "chartIndex < m_charts.size()");
	return chartIndex < m_charts.size();
}


void ReportFrameItemTimeLineDataMultiChartVertical::addLine(unsigned int chartIndex, const ZEK::UnitVector & x,
	const ZEK::UnitVector & y, const QString & name, const QColor & color, int penWidth)
{
	if (!validIndex(chartIndex))
		return;
	ReportChartSetup::addLine(m_charts[chartIndex].model.get(), x, y, name, color, penWidth);
}


void ReportFrameItemTimeLineDataMultiChartVertical::setYAxis(unsigned int chartIndex, bool autoscale,
	double maximum, double minimum, const ZEK::Unit & unit)
{
	if (!validIndex(chartIndex))
		return;
	ReportChartSetup::setYAxis(m_charts[chartIndex].model.get(), autoscale, maximum, minimum, unit);
}

} // namespace GRAFO
