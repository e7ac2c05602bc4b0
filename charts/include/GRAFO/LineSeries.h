#ifndef GRAFO_LineSeriesH
#define GRAFO_LineSeriesH

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QSize>

#include "GRAFO/ChartSeries.h"

namespace GRAFO {

class PlotCurve;

/*! The series object of one line series: a PlotCurve over the model's arrays with pen, line style,
	marker symbol and legend look applied from the series properties.
*/
class LineSeries : public ChartSeries {
	Q_OBJECT
public:
	/*! A count of 0 shows the single sample (0, 0). */
	LineSeries(Chart * chart, int count, const double * x, const double * y, const QString & title,
			   bool splitAtNaN, const QColor & lineColor);

	int seriesType() const override { return 1; }

	/*! Hands new arrays to the curve; false while it is locked. */
	bool setData(int count, const double * x, const double * y);
	void setPen(const QPen & pen);
	void setLineWidth(int width);
	void setLineColor(const QColor & color);
	/*! A QwtPlotCurve::CurveStyle value; another style clears the brush. */
	void setLineStyle(int style);
	void setBrush(const QBrush & brush);
	void setInverted(bool inverted);
	void setInLegend(bool inLegend);
	/*! A QwtSymbol::Style value; -1 no marker. */
	void setMarkerStyle(int style);
	void setMarkerSize(int size);
	void setMarkerColor(const QColor & color);
	void setMarkerFilled(bool filled);
	/*! 0: Qwt's default legend icon; other values: line and symbol. */
	void setLegendIconStyle(int style);
	/*! Replaces the legend icon's width and height by those of the argument that are above 0. */
	void setLegendIconSize(const QSize & size);

	PlotCurve * curve() const;

public slots:
	void lockSeries() override;
	void unlockSeries() override;

private:
	void updateSymbol();
	void replotChart();

	int				m_count = 1;
	const double *	m_x = nullptr;
	const double *	m_y = nullptr;
	int				m_markerStyle = -1;
	QColor			m_markerColor;
	int				m_markerSize = 4;
	bool			m_markerFilled = true;
};

} // namespace GRAFO

#endif // GRAFO_LineSeriesH
