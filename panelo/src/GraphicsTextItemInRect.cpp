/*
 * Draws a text item on a filled, framed box that surrounds the text with a margin; the box is
 * painted first so that the text lies on top.
 */
#include <Panelo/GraphicsTextItemInRect.h>

#include <QPainter>

namespace Panelo {

GraphicsTextItemInRect::GraphicsTextItemInRect(const QString & text, QGraphicsItem * parent) :
	QGraphicsTextItem(text, parent),
	m_framePen(QBrush(Qt::black), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
{
}

QRectF GraphicsTextItemInRect::boxRect() const {
	// A margin of 3 turns a text area of 100 x 20 into a box of 106 x 26.
	return boundingRect().adjusted(-m_margin, -m_margin, m_margin, m_margin);
}

void GraphicsTextItemInRect::paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget) {
	painter->save();
	painter->setPen(m_framePen);
	painter->setBrush(QBrush(m_backgroundColor));
	painter->drawRect(boxRect());
	painter->restore();
	QGraphicsTextItem::paint(painter, option, widget);
}

} // namespace Panelo
