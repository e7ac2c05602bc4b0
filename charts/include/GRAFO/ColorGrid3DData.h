#ifndef GRAFO_ColorGrid3DDataH
#define GRAFO_ColorGrid3DDataH

#include <vector>

#include <qwt_raster_data.h>

namespace GRAFO {

/*! Grid and values of a colour-grid series, copied from the model (the model may reallocate its
	arrays later), with the value range for Qwt. Only the value (z) range can be set.
*/
class ColorGrid3DData : public QwtRasterData {
public:
	/*! Copies the arrays: x grid, y grid and xValueCount * yValueCount values, row by row. */
	ColorGrid3DData(int xGridSize, const double * xGrid, int yGridSize, const double * yGrid,
					int xValueCount, int yValueCount, const double * values);

	/*! Stores the range of Qt::ZAxis; other axes are ignored. */
	void setInterval(Qt::Axis axis, const QwtInterval & interval) override;
	/*! 0: the spectrogram never samples the raster data. */
	double value(double x, double y) const override;

	const std::vector<double> & xGrid() const { return m_xGrid; }
	const std::vector<double> & yGrid() const { return m_yGrid; }
	const std::vector<double> & values() const { return m_values; }
	int xValueCount() const { return m_xValueCount; }
	int yValueCount() const { return m_yValueCount; }

private:
	std::vector<double>	m_xGrid;
	std::vector<double>	m_yGrid;
	int					m_xValueCount;
	int					m_yValueCount;
	std::vector<double>	m_values;
};

} // namespace GRAFO

#endif // GRAFO_ColorGrid3DDataH
