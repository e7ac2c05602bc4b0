#ifndef GRAFO_PlotScaleItemH
#define GRAFO_PlotScaleItemH

#include <qwt_plot_scaleitem.h>

namespace GRAFO {

/*! Tick marks along an inner edge of the canvas (scales inside the canvas). */
class PlotScaleItem : public QwtPlotScaleItem {
public:
	explicit PlotScaleItem(QwtScaleDraw::Alignment alignment);

	void draw(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
			  const QRectF & canvasRect) const override;
};

} // namespace GRAFO

#endif // GRAFO_PlotScaleItemH
