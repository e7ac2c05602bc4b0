/*
 * Stores its own copies of the grids and values of a colour grid. The value range starts empty as
 * (0, -1), and setInterval accepts the z axis only.
 */
#include "GRAFO/ColorGrid3DData.h"

namespace GRAFO {

// values must hold xValueCount * yValueCount entries; the product is formed in size_t to avoid int
// overflow.
ColorGrid3DData::ColorGrid3DData(int xGridSize, const double * xGrid, int yGridSize, const double * yGrid,
	int xValueCount, int yValueCount, const double * values) :
	m_xGrid(xGrid, xGrid + xGridSize),
	m_yGrid(yGrid, yGrid + yGridSize),
	m_xValueCount(xValueCount),
	m_yValueCount(yValueCount),
	m_values(values, values + static_cast<std::size_t>(xValueCount) * static_cast<std::size_t>(yValueCount))
{
	QwtRasterData::setInterval(Qt::ZAxis, QwtInterval(0, -1));
}


void ColorGrid3DData::setInterval(Qt::Axis axis, const QwtInterval & interval) {
	if (axis == Qt::ZAxis)
		QwtRasterData::setInterval(axis, interval);
}


double ColorGrid3DData::value(double, double) const {
	return 0;
}

} // namespace GRAFO
