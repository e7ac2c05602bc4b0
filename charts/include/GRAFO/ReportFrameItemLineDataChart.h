#ifndef GRAFO_ReportFrameItemLineDataChartH
#define GRAFO_ReportFrameItemLineDataChartH

#include <QColor>
#include <QString>

#include <memory>

#include <ZEK/UnitVector.h>

#include <Panelo/ReportFrameItemBase.h>

namespace GRAFO {

class Chart;
class LineSeriesContentModel;

/*! A report item with one chart of point markers without lines (scatter chart), half as high as
	wide. It owns its line-series model and an off-screen chart widget that is never shown.
*/
class ReportFrameItemLineDataChart : public Panelo::ReportFrameItemBase {
public:
	ReportFrameItemLineDataChart(QPaintDevice * paintDevice, double width, unsigned int spaceAfter,
								 unsigned int spaceBefore, const QString & xAxisTitle, const QString & yAxisTitle,
								 bool splitAfter);
	~ReportFrameItemLineDataChart() override;

	/*! One chart image element with the item rendered as PNG. */
	void appendDocumentElements(std::vector<Panelo::ReportDocumentElement> & elements) override;
	void draw(QPainter * painter, const QPointF & pos) override;
	/*! The chart widget's size. */
	void setCurrentRect() override;

	/*! Adds a series of markers (markerStyle a QwtSymbol::Style value) without line; from the second
		series on the legend is shown. Throws ZEK::Exception for missing or incompatible units. */
	void addLine(const ZEK::UnitVector & x, const ZEK::UnitVector & y, const QString & name,
				 const QColor & color, int markerSize, int markerStyle);
	/*! Adds a series drawn as a solid line of the pen width (square cap, bevel join) without
		markers, as the time-line charts draw theirs; from the second series on the legend is shown.
		Throws ZEK::Exception for missing or incompatible units. */
	void addLineSeries(const ZEK::UnitVector & x, const ZEK::UnitVector & y, const QString & name,
					   const QColor & color, int penWidth);

	LineSeriesContentModel * model() const { return m_model.get(); }
	Chart * chart() const { return m_chart.get(); }

private:
	std::unique_ptr<LineSeriesContentModel>	m_model;
	/*! Declared after the model: destroyed before it. */
	std::unique_ptr<Chart>					m_chart;
};

} // namespace GRAFO

#endif // GRAFO_ReportFrameItemLineDataChartH
