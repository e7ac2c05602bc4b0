/*
 * Draws a vector field on top of the construction lines of a grid and keeps the arrow lengths
 * within set bounds. drawSeries() paints the material lines, then the border lines at twice the
 * pen width, and finally has the base class draw the arrows, so later layers cover earlier ones. A
 * construction line pen of style Qt::NoPen leaves out both kinds of line.
 */
#include "GRAFO/PlotVectorField.h"

#include <QPainter>

#include <qwt_scale_map.h>

#include <algorithm>

namespace GRAFO {

PlotVectorField::PlotVectorField(const QString & title) :
	VectorFieldItem(title)
{
	setRenderHint(QwtPlotItem::RenderAntialiased, true);
	setPaintAttribute(LimitLength, false);
}


void PlotVectorField::setArrowLengthBounds(double minimum, double maximum) {
	m_minArrowLength = minimum;
	m_maxArrowLength = maximum;
	itemChanged();
}


// Zero stays zero, so a vector without length is not stretched to the minimum. With bounds 5 and
// 40, a length of 2 becomes 5 and 60 becomes 40.
double PlotVectorField::arrowLength(double magnitude) const {
	const double length = VectorFieldItem::arrowLength(magnitude);
	if (length == 0)
		return 0;
	return std::min(std::max(length, m_minArrowLength), m_maxArrowLength);
}


void PlotVectorField::drawSeries(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
	const QRectF & canvasRect, int from, int to) const
{
	if (m_constructionLinePen.style() != Qt::NoPen) {
		painter->save();
		painter->setRenderHint(QPainter::Antialiasing, false);
		typedef std::vector<TABLO::GridCoordinates::Segment> Segments;
		auto horizontal = [&](const Segments & segs) {
			for (const TABLO::GridCoordinates::Segment & s : segs) {
				const double y = yMap.transform(s.m_position);
				// Written as a negated range test so that a NaN position is skipped too.
				if (!(y > canvasRect.top() + 1 && y <= canvasRect.bottom() + 1))
					continue;
				double x0 = xMap.transform(s.m_start), x1 = xMap.transform(s.m_end);
				if (x0 > x1)
					std::swap(x0, x1);
				painter->drawLine(QPointF(std::max(x0, canvasRect.left()), y),
								  QPointF(std::min(x1, canvasRect.right()), y));
			}
		};
		auto vertical = [&](const Segments & segs) {
			// Reads the pen in force at the time of the call, so setPen() must come before
			// vertical().
			const double w = painter->pen().widthF();
			for (const TABLO::GridCoordinates::Segment & s : segs) {
				const double x = xMap.transform(s.m_position);
				if (x < canvasRect.left() - w || x > canvasRect.right())
					continue;
				double y0 = yMap.transform(s.m_start), y1 = yMap.transform(s.m_end);
				// Pixel y grows downwards: a segment from 0 to 10 may map to 300 and 100, and the
				// clipping below needs the smaller value first.
				if (y0 > y1)
					std::swap(y0, y1);
				painter->drawLine(QPointF(x, std::max(y0, canvasRect.top())),
								  QPointF(x, std::min(y1, canvasRect.bottom())));
			}
		};
		QPen pen = m_constructionLinePen;
		painter->setPen(pen);
		horizontal(m_constructionLines.m_horizontalMaterialLines);
		vertical(m_constructionLines.m_verticalMaterialLines);
		pen.setWidthF(pen.widthF() * 2);
		painter->setPen(pen);
		horizontal(m_constructionLines.m_horizontalBorderLines);
		vertical(m_constructionLines.m_verticalBorderLines);
		painter->restore();
	}
	// restore() has brought back the caller's hint, so the arrows need their own setting here.
	painter->setRenderHint(QPainter::Antialiasing, testRenderHint(QwtPlotItem::RenderAntialiased));
	VectorFieldItem::drawSeries(painter, xMap, yMap, canvasRect, from, to);
}

} // namespace GRAFO
