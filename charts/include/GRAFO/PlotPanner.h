#ifndef GRAFO_PlotPannerH
#define GRAFO_PlotPannerH

#include <qwt_plot_panner.h>

namespace GRAFO {

/*! Drags the canvas content and writes the resulting axis ranges into the chart model. */
class PlotPanner : public QwtPlotPanner {
	Q_OBJECT
public:
	explicit PlotPanner(QWidget * canvas);

public slots:
	void moveCanvas(int dx, int dy) override;
};

} // namespace GRAFO

#endif // GRAFO_PlotPannerH
