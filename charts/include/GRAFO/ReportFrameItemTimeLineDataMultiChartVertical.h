#ifndef GRAFO_ReportFrameItemTimeLineDataMultiChartVerticalH
#define GRAFO_ReportFrameItemTimeLineDataMultiChartVerticalH

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

#include <Panelo/ReportFrameItemBase.h>

namespace GRAFO {

class Chart;
class LineSeriesContentModel;

/*! A report item with a row of line charts drawn turned by a quarter turn, so that their x axes run
	upwards; each chart has its own lines and y range. The charts share the width with gaps of
	5 pixels. The item owns every chart widget (never shown) and its model.
*/
class ReportFrameItemTimeLineDataMultiChartVertical : public Panelo::ReportFrameItemBase {
public:
	/*! numberOfCharts charts (at least one) side by side in totalWidth, each chartHeight high. */
	ReportFrameItemTimeLineDataMultiChartVertical(QPaintDevice * paintDevice, double totalWidth,
												  double chartHeight, int numberOfCharts, bool dateTime,
												  unsigned int spaceAfter, unsigned int spaceBefore,
												  const QString & xAxisTitle, const QString & yAxisTitle,
												  bool splitAfter, int fontSize);
	~ReportFrameItemTimeLineDataMultiChartVertical() override;

	/*! One chart image element with the item rendered as PNG. */
	void appendDocumentElements(std::vector<Panelo::ReportDocumentElement> & elements) override;
	void draw(QPainter * painter, const QPointF & pos) override;
	/*! The box around all charts. */
	void setCurrentRect() override;

	/*! As the time-line chart item's addLine, on chart chartIndex (below chartCount()). */
	void addLine(unsigned int chartIndex, const ZEK::UnitVector & x, const ZEK::UnitVector & y,
				 const QString & name, const QColor & color, int penWidth);
	/*! As the time-line chart item's setYAxis, on chart chartIndex (below chartCount()). */
	void setYAxis(unsigned int chartIndex, bool autoscale, double maximum, double minimum, const ZEK::Unit & unit);

	unsigned int chartCount() const { return static_cast<unsigned int>(m_charts.size()); }
	Chart * chart(unsigned int index) const { return m_charts.at(index).chart.get(); }
	LineSeriesContentModel * model(unsigned int index) const { return m_charts.at(index).model.get(); }
	/*! Distance of the chart's left edge from the item's left edge, in device pixels. */
	int offset(unsigned int index) const { return m_charts.at(index).offset; }

private:
	/*! One chart of the row. */
	struct Entry {
		std::unique_ptr<LineSeriesContentModel>	model;
		/*! Declared after the model: destroyed before it. */
		std::unique_ptr<Chart>					chart;
		int										offset = 0;
	};

	/*! True for an index of an existing chart; asserts otherwise. */
	bool validIndex(unsigned int chartIndex) const;

	std::vector<Entry>	m_charts;
};

} // namespace GRAFO

#endif // GRAFO_ReportFrameItemTimeLineDataMultiChartVerticalH
