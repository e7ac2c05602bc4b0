/*
 * Draws a rectangle item with an optional hatch and its own mark for selection. paint() works in
 * layers: first the plain rectangle, then the hatch through drawHatch(), and last a thick frame if
 * the item is selected, so that the hatch cannot cover the frame.
 */
#include <Panelo/GraphicsRectItemWithHatch.h>

#include <Panelo/RectHatchingFunctions.h>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Panelo {

GraphicsRectItemWithHatch::GraphicsRectItemWithHatch(int hatchType, double hatchDistance) :
	QGraphicsRectItem(nullptr),
	m_hatchType(hatchType),
	m_hatchDistance(hatchDistance),
	m_hatchPen(Qt::black, 1, Qt::SolidLine)
{
}

void GraphicsRectItemWithHatch::setHatchPen(const QPen & pen) {
	m_hatchPen = pen;
	// The pen does not change the geometry, so Qt has to be asked for the repaint.
	update(boundingRect());
}

void GraphicsRectItemWithHatch::drawHatch(QPainter * painter, const QRectF & rect, int hatchType, double hatchDistance) {
	switch (hatchType) {
		case HorizontalHatch:		drawHorizontalHatch(painter, rect, hatchDistance); break;
		case VerticalHatch:			drawVerticalHatch(painter, rect, hatchDistance); break;
		case DiagonalFallingHatch:	drawDiagonalHatchFalling(painter, rect, hatchDistance); break;
		case DiagonalRisingHatch:	drawDiagonalHatchRising(painter, rect, hatchDistance); break;
		// The two crossed patterns are made by drawing both of their single directions over each
		// other.
		case DiagonalCrossHatch:
			drawDiagonalHatchFalling(painter, rect, hatchDistance);
			drawDiagonalHatchRising(painter, rect, hatchDistance);
			break;
		case CrossHatch:
			drawHorizontalHatch(painter, rect, hatchDistance);
			drawVerticalHatch(painter, rect, hatchDistance);
			break;
		case InsulationHatch:		drawInsulationHatch(painter, rect, hatchDistance); break;
		// An unknown type leaves the rectangle without a hatch.
		default: break;
	}
}

void GraphicsRectItemWithHatch::paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget) {
	QStyleOptionGraphicsItem plain(*option);
	const bool selected = (option->state & QStyle::State_Selected) != 0;
	// With this flag set, Qt would add its own dashed selection outline; the copy is needed
	// because the option is const.
	plain.state &= ~QStyle::State_Selected;
	QGraphicsRectItem::paint(painter, &plain, widget);

	if (m_hatchType != NoHatch) {
		painter->setBrush(Qt::NoBrush);
		painter->save();
		painter->setPen(m_hatchPen);
		drawHatch(painter, rect(), m_hatchType, m_hatchDistance);
		painter->restore();
	}
	if (selected) {
		painter->save();
		QPen frame = pen();
		// A pen of width 2 gives a frame of 6. A width of 0, which Qt draws as one pixel, stays 0.
		frame.setWidthF(frame.widthF() * 3);
		frame.setColor(Qt::black);
		painter->setPen(frame);
		painter->setBrush(Qt::NoBrush);
		painter->drawRect(rect());
		painter->restore();
	}
}

} // namespace Panelo
