/*
 * Draws a scale reduced to its tick marks along the canvas border. The constructor switches off
 * the backbone and labels, and each draw call first recomputes the position from the current maps.
 */
#include "GRAFO/PlotScaleItem.h"

#include "GRAFO/ScaleDraw.h"

#include <qwt_scale_map.h>

namespace GRAFO {

PlotScaleItem::PlotScaleItem(QwtScaleDraw::Alignment alignment) :
	QwtPlotScaleItem(alignment, 0.0)
{
	ScaleDraw * draw = new ScaleDraw;
	draw->setAlignment(alignment);
	draw->enableComponent(QwtAbstractScaleDraw::Backbone, false);
	draw->enableComponent(QwtAbstractScaleDraw::Labels, false);
	draw->setPenWidthF(1.0);
	// The scale item takes ownership of the draw object.
	setScaleDraw(draw);
}


void PlotScaleItem::draw(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
	const QRectF & canvasRect) const
{
	// the position follows zooming and panning, so the ticks stay on the canvas border
	PlotScaleItem * self = const_cast<PlotScaleItem *>(this);
	switch (scaleDraw()->alignment()) {
		// Each scale sits on the border opposite its name, so its ticks point into the canvas:
		// those of a bottom scale point down from the top edge. The small inset keeps the position
		// inside the canvas after the conversion to plot coordinates and back.
		case QwtScaleDraw::BottomScale: self->setPosition(yMap.invTransform(canvasRect.top() + 0.01)); break;
		case QwtScaleDraw::TopScale:	self->setPosition(yMap.invTransform(canvasRect.bottom() - 1)); break;
		case QwtScaleDraw::LeftScale:	self->setPosition(xMap.invTransform(canvasRect.right() - 1)); break;
		case QwtScaleDraw::RightScale:	self->setPosition(xMap.invTransform(canvasRect.left() + 0.01)); break;
		default:						self->setPosition(0.0); break;
	}
	QwtPlotScaleItem::draw(painter, xMap, yMap, canvasRect);
}

} // namespace GRAFO
