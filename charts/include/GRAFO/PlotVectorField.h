#ifndef GRAFO_PlotVectorFieldH
#define GRAFO_PlotVectorFieldH

#include <TABLO/GridCoordinates.h>

#include "GRAFO/VectorFieldItem.h"

namespace GRAFO {

/*! The arrows of a vector-field series, with the model's construction lines beneath them and
	arrow lengths bounded by a minimum and a maximum. */
class PlotVectorField : public VectorFieldItem {
public:
	explicit PlotVectorField(const QString & title = QString());

	void setConstructionLines(const TABLO::GridCoordinates & lines) { m_constructionLines = lines; }
	void setConstructionLinePen(const QPen & pen) { m_constructionLinePen = pen; }
	void setArrowLengthBounds(double minimum, double maximum);

	/*! 0 stays 0; other lengths are raised to the minimum and lowered to the maximum. */
	double arrowLength(double magnitude) const override;

protected:
	void drawSeries(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
					const QRectF & canvasRect, int from, int to) const override;

private:
	TABLO::GridCoordinates	m_constructionLines;
	QPen					m_constructionLinePen = QPen(Qt::black);
	double					m_maxArrowLength = 50.0;
	double					m_minArrowLength = 0.0;
};

} // namespace GRAFO

#endif // GRAFO_PlotVectorFieldH
