/*
 * Holds the setup steps shared by the report chart items: preparing the widget and model, adding
 * lines, setting axis ranges and turning an item into an image element. setupModel() connects the
 * model to the chart and comes first; lines follow through addLine(). setYAxis() has to come after
 * the first line, because it does nothing on a model without series. The functions keep no state
 * of their own and change only the objects passed in.
 */
#include "GRAFO/ReportChartSetup.h"

#include <QBrush>
#include <QDateTime>
#include <QPalette>
#include <QPen>
#include <QStringList>

#include <qwt_plot_canvas.h>

#include <cmath>

#include "GRAFO/Chart.h"
#include "GRAFO/LineSeriesContentModel.h"

#include <Panelo/ReportFrameItemBase.h>

namespace GRAFO {

namespace ReportChartSetup {

namespace {

using Axis = AbstractCartesianChartModel;
using Series = AbstractLineSeriesModel;

/*! One day and 365 days in milliseconds. */
const double ONE_DAY_MS = 8.64e7;
const double YEAR_MS = 3.1536e10;

/*! Limits closer than this count as equal: no usable fixed range. */
const double RANGE_EPS = 1e-10;

QPen gridPen(Qt::GlobalColor color) {
	// Width 0 makes the pen cosmetic, so grid lines stay one pixel wide at any painter scale.
	return QPen(QBrush(color, Qt::SolidPattern), 0.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace


void appendChartImage(Panelo::ReportFrameItemBase & item, const char * itemType, const QString & caption,
					  std::vector<Panelo::ReportDocumentElement> & elements)
{
	Panelo::ReportDocumentElement element;
	element.kind = Panelo::ReportDocumentElement::ChartImage;
	element.itemType = itemType;
	element.caption = caption;
	// The image is rendered before push_back(), which stores a copy of the element.
	item.renderToPng(element.pngData);
	elements.push_back(element);
}


void setupChartWidget(Chart * chart) {
	chart->setAutoReplot(false);
	chart->setContentsMargins(5, 5, 5, 5);
	chart->setCanvasBackground(QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
}


// Fills the model before the chart gets it. The legend starts hidden and is turned on by the
// second line added. A null legendFont keeps the model's own font. With dateTime the x axis gets a
// fixed one-year window; otherwise it autoscales.
void setupModel(Chart * chart, LineSeriesContentModel * model, const QString & xAxisTitle,
				const QString & yAxisTitle, const QFont & reportFont, const QFont * legendFont, bool dateTime)
{
	model->setChartData(QString(), AbstractChartModel::TitleText);
	model->setAxisData(xAxisTitle, Axis::XAxis, Axis::AxisTitleText);
	model->setAxisData(yAxisTitle, Axis::YAxis, Axis::AxisTitleText);
	model->setChartData(false, AbstractChartModel::LegendVisible);
	if (legendFont != nullptr)
		model->setChartData(*legendFont, AbstractChartModel::LegendFont);
	if (dateTime)
		setupDateTimeAxis(model);
	else
		model->setAxisData(true, Axis::XAxis, Axis::AxisAutoscale);
	model->setAxisData(true, Axis::YAxis, Axis::AxisAutoscale);
	for (int axis : { int(Axis::XAxis), int(Axis::YAxis) }) {
		model->setAxisData(reportFont, axis, Axis::AxisTitleFont);
		model->setAxisData(reportFont, axis, Axis::AxisLabelFont);
	}
	for (int axis : { int(Axis::XAxis), int(Axis::YAxis) }) {
		model->setAxisData(gridPen(Qt::gray), axis, Axis::AxisGridPen);
		model->setAxisData(gridPen(Qt::lightGray), axis, Axis::AxisMinorGridPen);
	}
	chart->setModel(model);
}


void setupDateTimeAxis(LineSeriesContentModel * model) {
	model->setAxisData(true, Axis::XAxis, Axis::AxisDateTimeEnabled);
	// Midnight in UTC keeps the zero point independent of the local time zone and daylight saving.
	const QDateTime zero(QDate(2000, 1, 1), QTime(0, 0, 0, 0), Qt::UTC);
	model->setAxisData(zero, Axis::XAxis, Axis::AxisDateTimeZero);
	// month and year intervals show the month's short name
	QStringList formats = model->axisData(Axis::XAxis, Axis::AxisDateTimeFormats).toStringList();
	Q_ASSERT(formats.size() == 8);
	// The assertion is gone in release builds, so a list of another length is left as it is
	// instead of being indexed out of range.
	if (formats.size() == 8) {
		formats[6] = "MMM";
		formats[7] = "MMM";
		model->setAxisData(formats, Axis::XAxis, Axis::AxisDateTimeFormats);
	}
	model->setAxisData(false, Axis::XAxis, Axis::AxisAutoscale);
	setDateTimeWindow(model, static_cast<double>(zero.toMSecsSinceEpoch()));
	model->setAxisData(ZEK::Unit("ms").id(), Axis::XAxis, Axis::AxisUnit);
}


// Shows 365 days from the zero point with one day of space at each end. A zero of 1 January 2000
// gives 31 December 1999 to 1 January 2001, as 2000 has 366 days. Limits are milliseconds since
// the epoch.
void setDateTimeWindow(LineSeriesContentModel * model, double zeroMSecs) {
	model->setAxisData(zeroMSecs - ONE_DAY_MS, Axis::XAxis, Axis::AxisMinimum);
	model->setAxisData(zeroMSecs + YEAR_MS + ONE_DAY_MS, Axis::XAxis, Axis::AxisMaximum);
}


void addLine(LineSeriesContentModel * model, const ZEK::UnitVector & x, const ZEK::UnitVector & y,
			 const QString & name, const QColor & color, int penWidth)
{
	const QPen pen(QBrush(color, Qt::SolidPattern), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
	// The first line decides the unit of the y axis; later lines leave it alone. A single line
	// needs no legend, so that appears with the second.
	if (model->seriesCount() == 0) {
		model->setAxisData(y.m_unit.id(), Axis::YAxis, Axis::AxisUnit);
		model->addDataSet(x, y, name);
		model->setSeriesData(pen, 0, Series::SeriesPen);
	}
	else {
		model->addDataSet(x, y, name);
		model->setSeriesData(pen, model->seriesCount() - 1, Series::SeriesPen);
		model->setChartData(true, AbstractChartModel::LegendVisible);
	}
}


void setYAxis(LineSeriesContentModel * model, bool autoscale, double maximum, double minimum,
			  const ZEK::Unit & unit)
{
	if (model->seriesCount() == 0)
		return;
	// Nearly equal limits, such as 5 and 5, would leave no height to draw in, so they fall back to
	// autoscaling. Reversed limits are not swapped: the caller must pass the smaller one as
	// minimum.
	if (autoscale || std::fabs(maximum - minimum) <= RANGE_EPS) {
		model->setAxisData(true, Axis::YAxis, Axis::AxisAutoscale);
		return;
	}
	model->setAxisData(false, Axis::YAxis, Axis::AxisAutoscale);
	model->setAxisData(minimum, Axis::YAxis, Axis::AxisMinimum);
	model->setAxisData(maximum, Axis::YAxis, Axis::AxisMaximum);
	// the range is given in the axis' base unit; the model converts it with the data
	if (unit.id() != 0 && model->axisData(Axis::YAxis, Axis::AxisUnit).toUInt() == unit.baseId())
		model->setAxisData(unit.id(), Axis::YAxis, Axis::AxisUnit);
}


void applyReportPalette(Chart * chart) {
	QPalette palette;
	// Text is fixed to black, whatever colour the application's palette uses.
	palette.setBrush(QPalette::Text, QBrush(QColor(Qt::black), Qt::SolidPattern));
	chart->setPalette(palette);
}

} // namespace ReportChartSetup

} // namespace GRAFO
