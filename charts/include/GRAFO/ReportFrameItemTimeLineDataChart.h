#ifndef GRAFO_ReportFrameItemTimeLineDataChartH
#define GRAFO_ReportFrameItemTimeLineDataChartH

#include <QColor>
#include <QString>

#include <memory>

#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

#include <Panelo/ReportFrameItemBase.h>

class QFont;

namespace GRAFO {

class Chart;
class LineSeriesContentModel;

/*! A report item with one chart of lines over x or over date and time, with a settable title and
	axis ranges. It owns its line-series model and an off-screen chart widget that is never shown.
*/
class ReportFrameItemTimeLineDataChart : public Panelo::ReportFrameItemBase {
public:
	/*! A chart of the given width; a height below 10 pixels means half the width. With dateTime the
		x axis shows the year 2000 (UTC) with month labels. */
	ReportFrameItemTimeLineDataChart(QPaintDevice * paintDevice, double width, bool dateTime,
									 unsigned int spaceAfter, unsigned int spaceBefore,
									 const QString & xAxisTitle, const QString & yAxisTitle, bool splitAfter,
									 int fontSize, double height);
	~ReportFrameItemTimeLineDataChart() override;

	/*! One chart image element with the item rendered as PNG. */
	void appendDocumentElements(std::vector<Panelo::ReportDocumentElement> & elements) override;
	void draw(QPainter * painter, const QPointF & pos) override;
	/*! The chart widget's size. */
	void setCurrentRect() override;

	/*! Adds a line with a solid pen; from the second line on the legend is shown.
		Throws ZEK::Exception for missing or incompatible units. */
	void addLine(const ZEK::UnitVector & x, const ZEK::UnitVector & y, const QString & name,
				 const QColor & color, int penWidth);
	/*! Chart title and, when font is not null, its font. */
	void setTitle(const QString & title, const QFont * font);
	/*! With dateTime the zero becomes year-month-day and, without autoscale, the window runs from one
		day before it to 366 days after it; without dateTime the axis gets the unit and, without
		autoscale, the range minimum..maximum (unless the two are equal). */
	void setXAxis(bool autoscale, bool dateTime, int year, int month, int day, double maximum,
				  double minimum, const ZEK::Unit & unit);
	/*! Fixed range in the axis' current unit, or autoscale when asked or when the limits are equal;
		then switches the axis to unit when the axis holds its base unit. Nothing without lines. */
	void setYAxis(bool autoscale, double maximum, double minimum, const ZEK::Unit & unit);

	LineSeriesContentModel * model() const { return m_model.get(); }
	Chart * chart() const { return m_chart.get(); }

private:
	std::unique_ptr<LineSeriesContentModel>	m_model;
	/*! Declared after the model: destroyed before it. */
	std::unique_ptr<Chart>					m_chart;
};

} // namespace GRAFO

#endif // GRAFO_ReportFrameItemTimeLineDataChartH
