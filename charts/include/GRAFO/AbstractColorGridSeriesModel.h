#ifndef GRAFO_AbstractColorGridSeriesModelH
#define GRAFO_AbstractColorGridSeriesModelH

#include <QPair>

#include "GRAFO/AbstractCartesianChartModel.h"
#include "GRAFO/ColorMap.h"

namespace GRAFO {

/*! The interface of colour-grid models: one series (series 0) of values over a rectilinear grid.
	Series roles: 0 x grid (void* to doubles), 1 x grid size, 2 y grid, 3 y grid size, 4 x value count,
	5 y value count, 6 values, 7 colour map, 13 value range (QPair<double,double>), 14 interpolation
	mode, 15 display mode, 16 colour bar shown, 17 coloured contour lines, 18 contour step,
	19 contour pen, 20 contour label flags.
*/
class AbstractColorGridSeriesModel : public AbstractCartesianChartModel {
	Q_OBJECT
public:
	typedef QPair<double, double> Range;

	explicit AbstractColorGridSeriesModel(QObject * parent = nullptr) : AbstractCartesianChartModel(parent) {
		ColorMap::registerMetaType();
		qRegisterMetaType<Range>();
	}
	int chartType() const override { return ColorGridChart; }
};


/*! The interface of vector-field models: one series (series 0) of arrows.
	Series roles: 0 sample count, 1..4 x, y, vx, vy (void* to doubles), 5 colour map, 11 magnitude range
	(QPair<double,double>), 12 colour bar, 13 filter vectors, 14 raster size, 15 magnitude as colour,
	16 colour, 17 indicator origin, 18 thin arrows, 19 maximum and 20 minimum arrow length,
	21 magnitude scale factor.
*/
class AbstractVectorFieldSeriesModel : public AbstractCartesianChartModel {
	Q_OBJECT
public:
	typedef QPair<double, double> Range;

	explicit AbstractVectorFieldSeriesModel(QObject * parent = nullptr) : AbstractCartesianChartModel(parent) {
		ColorMap::registerMetaType();
		qRegisterMetaType<Range>();
	}
	int chartType() const override { return VectorFieldChart; }
};

} // namespace GRAFO

#endif // GRAFO_AbstractColorGridSeriesModelH
