/*
 * Draws a material assignment as a filled rectangle that can be selected and reports hovering as a
 * status text. The colour is worked out anew at each paint from the selection and the grey flag,
 * so a change of either needs a repaint but no stored brush.
 */
#include <PLANO/MaterialAssignmentGraphicsItem.h>

#include <QPainter>

#include "SketchItemSupport.h"

namespace PLANO {

MaterialAssignmentGraphicsItem::MaterialAssignmentGraphicsItem(const MaterialAssignment & assignment,
															   QGraphicsItem * parent) :
	QGraphicsRectItem(parent),
	m_assignment(assignment)
{
	// no pen: the shape is exactly the rectangle, so touching neighbours do not intersect
	setPen(Qt::NoPen);
	setBrush(QBrush(assignment.m_color, Qt::SolidPattern));
	setFlag(QGraphicsItem::ItemIsSelectable);
	setAcceptHoverEvents(true);
}


// Sufficient because paint() draws without a pen and so stays inside the rectangle.
QRectF MaterialAssignmentGraphicsItem::boundingRect() const {
	return rect();
}


QColor MaterialAssignmentGraphicsItem::paintColor() const {
	QColor c = m_assignment.m_color;
	c.setAlphaF(isSelected() ? 0.5 : 1.0);
	// Grey mode replaces the colour chosen above: a selected item becomes a translucent light
	// blue, so it still stands out among grey ones.
	if (m_greyed)
		c = isSelected() ? QColor(173, 216, 230, 200) : greyOf(c, 255);
	return c;
}


void MaterialAssignmentGraphicsItem::paint(QPainter * painter, const QStyleOptionGraphicsItem *, QWidget *) {
	// a selected rectangle lies above the others
	setZValue(isSelected() ? 1 : 0);
	painter->setPen(Qt::NoPen);
	// Uses paintColor() and not the brush from the constructor, which knows neither selection nor
	// grey mode.
	painter->setBrush(QBrush(paintColor(), Qt::SolidPattern));
	painter->drawRect(rect());
}


void MaterialAssignmentGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *) {
	sendItemStatus(this, "MaterialAssignment");
}


void MaterialAssignmentGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *) {
	sendItemStatus(this, QString());
}


void MaterialAssignmentGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent * event) {
	acceptItemPress(event);
}

} // namespace PLANO
