/*
 * Provides a report item for line charts whose x axis shows either plain values or dates. The
 * constructor sets up chart and model with a chosen font and height; addLine(), setTitle(),
 * setXAxis() and setYAxis() then change the model, and draw() renders the result on the page.
 * Lines should be added before setYAxis() is called, as it has no effect on a chart without
 * series.
 */
#include "GRAFO/ReportFrameItemTimeLineDataChart.h"

#include <QDateTime>
#include <QFont>
#include <QPainter>

#include <cmath>

#include <qwt_plot_renderer.h>

#include "GRAFO/Chart.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/ReportChartSetup.h"

namespace GRAFO {

namespace {

/*! Charts lower than this take half their width as height. */
const double MIN_HEIGHT = 10;

} // namespace


ReportFrameItemTimeLineDataChart::ReportFrameItemTimeLineDataChart(QPaintDevice * paintDevice, double width,
	bool dateTime, unsigned int spaceAfter, unsigned int spaceBefore, const QString & xAxisTitle,
	const QString & yAxisTitle, bool splitAfter, int fontSize, double height) :
	Panelo::ReportFrameItemBase(paintDevice, width, spaceAfter, spaceBefore, splitAfter),
	m_model(new LineSeriesContentModel),
	m_chart(new Chart)
{
	QFont reportFont = m_chart->font();
	reportFont.setPointSize(fontSize);
	reportFont.setFamily("Roboto");

	ReportChartSetup::setupChartWidget(m_chart.get());
	const int w = static_cast<int>(width);
	// A height of 0 with a width of 400 gives a chart 200 high, so callers can pass 0 to get the
	// default proportion.
	const int h = height >= MIN_HEIGHT ? static_cast<int>(height) : static_cast<int>(width * 0.5);
	m_chart->setGeometry(0, 0, w, h);
	// Copies the chart's size, so it has to follow setGeometry().
	setCurrentRect();
	ReportChartSetup::setupModel(m_chart.get(), m_model.get(), xAxisTitle, yAxisTitle, reportFont, &reportFont,
								 dateTime);
}


ReportFrameItemTimeLineDataChart::~ReportFrameItemTimeLineDataChart() = default;


void ReportFrameItemTimeLineDataChart::appendDocumentElements(std::vector<Panelo::ReportDocumentElement> & elements) {
	ReportChartSetup::appendChartImage(*this, "ReportFrameItemTimeLineDataChart", "Chart.", elements);
}


void ReportFrameItemTimeLineDataChart::draw(QPainter * painter, const QPointF & pos) {
	// Applied at each draw, so the text is black even if the chart's palette has changed since.
	ReportChartSetup::applyReportPalette(m_chart.get());
	renderChart(m_chart.get(), painter, pos, true, QwtPlotRenderer::FrameWithScales,
				QwtPlotRenderer::DiscardBackground | QwtPlotRenderer::DiscardCanvasBackground);
}


void ReportFrameItemTimeLineDataChart::setCurrentRect() {
	m_currentRect = QRectF(0, 0, m_chart->width(), m_chart->height());
}


void ReportFrameItemTimeLineDataChart::addLine(const ZEK::UnitVector & x, const ZEK::UnitVector & y,
											   const QString & name, const QColor & color, int penWidth)
{
	ReportChartSetup::addLine(m_model.get(), x, y, name, color, penWidth);
}


void ReportFrameItemTimeLineDataChart::setTitle(const QString & title, const QFont * font) {
	m_model->setChartData(title, AbstractChartModel::TitleText);
	// A null font keeps the title font the model already has.
	if (font != nullptr)
		m_model->setChartData(*font, AbstractChartModel::TitleFont);
}


// Switches the x axis between dates and plain values. With dateTime the date sets the zero point,
// while unit, maximum and minimum are ignored. Without it the unit is set and the limits count
// only if autoscale is off. The month label formats and the ms unit are not set here; they come
// from setupDateTimeAxis() when the constructor is given dateTime.
void ReportFrameItemTimeLineDataChart::setXAxis(bool autoscale, bool dateTime, int year, int month, int day,
												double maximum, double minimum, const ZEK::Unit & unit)
{
	using Axis = AbstractCartesianChartModel;
	m_model->setAxisData(dateTime, Axis::XAxis, Axis::AxisDateTimeEnabled);
	// Built in both cases but read only for dates, so the year, month and day may be anything for
	// a plain axis.
	const QDateTime zero(QDate(year, month, day), QTime(0, 0, 0, 0), Qt::UTC);
	if (dateTime)
		m_model->setAxisData(zero, Axis::XAxis, Axis::AxisDateTimeZero);
	else
		m_model->setAxisData(unit.id(), Axis::XAxis, Axis::AxisUnit);
	m_model->setAxisData(autoscale, Axis::XAxis, Axis::AxisAutoscale);
	if (autoscale)
		return;
	if (dateTime) {
		// The fixed window runs from one day before the zero point to 366 days after it.
		ReportChartSetup::setDateTimeWindow(m_model.get(), static_cast<double>(zero.toMSecsSinceEpoch()));
	}
	else if (std::fabs(maximum - minimum) > 1e-10) {
		m_model->setAxisData(minimum, Axis::XAxis, Axis::AxisMinimum);
		m_model->setAxisData(maximum, Axis::XAxis, Axis::AxisMaximum);
	}
}


void ReportFrameItemTimeLineDataChart::setYAxis(bool autoscale, double maximum, double minimum,
												const ZEK::Unit & unit)
{
	ReportChartSetup::setYAxis(m_model.get(), autoscale, maximum, minimum, unit);
}

} // namespace GRAFO
