/*
 * Draws one edge of the sketch as a selectable line whose pen follows from the kind of edge, the
 * selection and the greyed state. Hovering sends a status text and leaving sends an empty one to
 * clear it.
 */
#include <PLANO/EdgeGraphicsItem.h>

#include <QPainter>

#include "SketchItemSupport.h"

namespace PLANO {

EdgeGraphicsItem::EdgeGraphicsItem(const Edge & edge, QGraphicsItem * parent) :
	QGraphicsLineItem(parent),
	m_edge(edge)
{
	// Boundary and contact edges lie above the thin interface lines, so they stay visible where
	// both run along the same side.
	setZValue((edge.m_kind == Boundary || edge.m_kind == Contact) ? 3 : 2);
	setFlag(QGraphicsItem::ItemIsSelectable);
	setAcceptHoverEvents(true);
}


QRectF EdgeGraphicsItem::boundingRect() const {
	return QGraphicsLineItem::boundingRect().adjusted(0.25, 0.25, -0.25, -0.25);
}


// Built anew for each paint, as selection and greying can change in between. Both turn the line
// black, but selection also widens it, from 6 to 8 or from 1 to 2, and so remains distinguishable.
QPen EdgeGraphicsItem::paintPen() const {
	const bool selected = isSelected();
	QPen pen((selected || m_greyed) ? QColor(Qt::black) : m_edge.m_color);
	switch (m_edge.m_kind) {
		case Boundary:
			pen.setWidth(selected ? 8 : 6);
			pen.setStyle(Qt::SolidLine);
			break;
		case Contact:
			pen.setWidth(selected ? 8 : 6);
			pen.setStyle(Qt::DashLine);
			break;
		case OpenInterface:
			pen.setWidth(selected ? 2 : 1);
			pen.setStyle(Qt::DashDotLine);
			break;
		default:
			pen.setWidth(selected ? 2 : 1);
			pen.setStyle(Qt::SolidLine);
			break;
	}
	// A cosmetic pen keeps its width in pixels whatever the zoom of the view.
	pen.setCosmetic(true);
	return pen;
}


void EdgeGraphicsItem::paint(QPainter * painter, const QStyleOptionGraphicsItem *, QWidget *) {
	painter->setPen(paintPen());
	painter->drawLine(line());
}


void EdgeGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *) {
	sendItemStatus(this, "Edge");
}


void EdgeGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *) {
	sendItemStatus(this, QString());
}


void EdgeGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent * event) {
	acceptItemPress(event);
}

} // namespace PLANO
