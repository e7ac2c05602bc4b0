#ifndef GRAFO_PlotLayoutH
#define GRAFO_PlotLayoutH

#include <qwt_plot_layout.h>

namespace GRAFO {

/*! The plot layout of every chart: frame widths are ignored in every layout pass. */
class PlotLayout : public QwtPlotLayout {
public:
	void activate(const QwtPlot * plot, const QRectF & plotRect, Options options = Options()) override;
};

} // namespace GRAFO

#endif // GRAFO_PlotLayoutH
