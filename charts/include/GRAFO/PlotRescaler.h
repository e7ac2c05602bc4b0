#ifndef GRAFO_PlotRescalerH
#define GRAFO_PlotRescalerH

#include <qwt_plot_rescaler.h>

namespace GRAFO {

class Chart;

/*! Keeps x and left y axis at the same physical scale (proportional axes); the synchronised axis
	starts at m_offset. */
class PlotRescaler : public QwtPlotRescaler {
public:
	explicit PlotRescaler(Chart * chart);

	/*! True: y follows x; false: x follows y. The aspect ratio of the following axis is the
		factor between the two axis units (1.0 when they are not related by a factor). */
	void setProportionalAxis(bool yFollowsX);

	double	m_offset = 0.0;

protected:
	QwtInterval syncScale(int axis, const QwtInterval & reference, const QSize & size) const override;

private:
	Chart *	m_chart;
};

} // namespace GRAFO

#endif // GRAFO_PlotRescalerH
