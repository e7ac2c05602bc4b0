#ifndef GRAFO_ReportChartSetupH
#define GRAFO_ReportChartSetupH

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

#include <Panelo/ReportDocumentElement.h>

namespace Panelo {
class ReportFrameItemBase;
}

namespace GRAFO {

class Chart;
class LineSeriesContentModel;

/*! The look and the data handling shared by the chart items of reports: every chart of a report
	is built, filled and rescaled the same way, whether it stands alone or in a row of charts.
*/
namespace ReportChartSetup {

/*! Appends the one document element of a chart item: the item rendered as a PNG chart image,
	with the item's class name and caption. */
void appendChartImage(Panelo::ReportFrameItemBase & item, const char * itemType, const QString & caption,
					  std::vector<Panelo::ReportDocumentElement> & elements);

/*! Off-screen widget look: no automatic replot, margins of 5 pixels and a white canvas. */
void setupChartWidget(Chart * chart);

/*! Chart properties of a report chart (no title, axis titles, hidden legend, fonts, grid pens) and
	the model attached to the chart. The legend font is only written when legendFont is not null;
	with dateTime the x axis gets the fixed date-time window of setupDateTimeAxis(), else autoscale.
*/
void setupModel(Chart * chart, LineSeriesContentModel * model, const QString & xAxisTitle,
				const QString & yAxisTitle, const QFont & reportFont, const QFont * legendFont, bool dateTime);

/*! Date-time x axis with zero 2000-01-01 UTC, month labels and the fixed window from one day
	before the zero to 366 days after it, in milliseconds. */
void setupDateTimeAxis(LineSeriesContentModel * model);

/*! Sets the fixed x window of a date-time axis around zero (milliseconds since 1970 UTC). */
void setDateTimeWindow(LineSeriesContentModel * model, double zeroMSecs);

/*! Appends a line with a solid pen; the first line also sets the unit of the left axis, the second
	shows the legend. Passes on the exception of the model and then leaves the series as they were. */
void addLine(LineSeriesContentModel * model, const ZEK::UnitVector & x, const ZEK::UnitVector & y,
			 const QString & name, const QColor & color, int penWidth);

/*! Range and unit of the left axis; see the time-line chart item. Does nothing without series. */
void setYAxis(LineSeriesContentModel * model, bool autoscale, double maximum, double minimum,
			  const ZEK::Unit & unit);

/*! The widget palette of report charts: black text in every colour group. */
void applyReportPalette(Chart * chart);

} // namespace ReportChartSetup

} // namespace GRAFO

#endif // GRAFO_ReportChartSetupH
