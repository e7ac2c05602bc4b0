#ifndef GRAFO_VectorFieldSeriesH
#define GRAFO_VectorFieldSeriesH

#include <QColor>
#include <QPen>

#include <qwt_interval.h>

#include "GRAFO/ChartSeries.h"

namespace TABLO {
class GridCoordinates;
}

namespace GRAFO {

class PlotVectorField;

/*! The series of a vector-field chart: arrows at sample points. */
class VectorFieldSeries : public ChartSeries {
	Q_OBJECT
public:
	VectorFieldSeries(Chart * chart, const QString & title);

	int seriesType() const override { return 6; }

	/*! One sample per index of the five arrays (copied). */
	void setData(unsigned int count, const double * x, const double * y, const double * vx, const double * vy);
	void setArrowShape(bool thin, double maxLength, double minLength, double scaleFactor);
	void setColor(const QColor & color);
	void setFilterVectors(bool filter);
	void setMagnitudeRange(const QwtInterval & range);
	void setConstructionLines(const TABLO::GridCoordinates & lines);
	void setConstructionLinePen(const QPen & pen);

	PlotVectorField * vectorField() const;
};

} // namespace GRAFO

#endif // GRAFO_VectorFieldSeriesH
