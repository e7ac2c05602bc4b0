/*
 * Draws a rectangular area in a configurable colour and pattern, and keeps tiny areas findable
 * through a marker of constant screen size. applyAreaStyle() stores the style; paint() derives the
 * effective colour from it with paintColor() and draws both area and marker through
 * drawStyledRect(). Hover and press events go on to shared item helpers.
 */
#include <PLANO/AreaAssignmentGraphicsItem.h>

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "SketchItemSupport.h"

namespace PLANO {

AreaAssignmentGraphicsItem::AreaAssignmentGraphicsItem(const QString & name, int kind, QGraphicsItem * parent) :
	QGraphicsRectItem(parent),
	m_name(name),
	m_kind(kind)
{
	setZValue(1.5);
	setFlag(QGraphicsItem::ItemIsSelectable);
	setAcceptHoverEvents(true);
}


void AreaAssignmentGraphicsItem::applyAreaStyle(const AreaStyle & style) {
	m_style = style;
	setVisible(style.m_visible);
}


QColor AreaAssignmentGraphicsItem::paintColor() const {
	QColor c = m_style.m_color;
	int alpha = m_style.m_alpha;
	// Selection adds 40, so 100 becomes 140 and 230 stops at 255. The clamp below also catches
	// stored values outside the range, such as -5.
	if (isSelected())
		alpha = std::min(alpha + 40, 255);
	c.setAlpha(std::max(0, std::min(alpha, 255)));
	if (m_greyed)
		c = greyOf(c, c.alpha());
	return c;
}


// Returns a null rectangle when no marker is needed: at a scale of 10 or more, or when both sides
// cover at least 4 pixels. At scale 0.5 an area of 6 x 100 is 3 pixels wide, so it gets a square
// of 2 * 3.5 / 0.5 = 14 units, which is 7 pixels.
QRectF AreaAssignmentGraphicsItem::markerRect(const QRectF & rect, const QTransform & transform) {
	const double sx = std::fabs(transform.m11());
	const double sy = std::fabs(transform.m22());
	if (!(sx > 0 && sy > 0) || std::max(sx, sy) >= 10)
		return QRectF();
	if (rect.width() * sx >= 4 && rect.height() * sy >= 4)
		return QRectF();
	const double hx = 3.5 / sx;
	const double hy = 3.5 / sy;
	const QPointF c = rect.center();
	return QRectF(c.x() - hx, c.y() - hy, 2 * hx, 2 * hy);
}


void AreaAssignmentGraphicsItem::drawStyledRect(QPainter * painter, const QRectF & rect, const QColor & color,
												int brushStyle)
{
	if (brushStyle != Qt::NoBrush) {
		// The plain colour goes first, so that it fills the gaps of the pattern drawn over it.
		painter->fillRect(rect, color);
		QColor c2 = color.darker(185);
		c2.setAlpha(color.alpha());
		// stored styles come from files: anything but a plain pattern is drawn solid
		const Qt::BrushStyle style = (brushStyle > 0 && brushStyle <= Qt::DiagCrossPattern)
			? static_cast<Qt::BrushStyle>(brushStyle) : Qt::SolidPattern;
		painter->setBrush(QBrush(c2, style));
		QPen pen(c2.darker(160), 1);
		pen.setCosmetic(true);
		painter->setPen(pen);
		painter->drawRect(rect);
	}
	else {
		painter->setBrush(Qt::NoBrush);
		QPen pen(color.darker(180), 1);
		pen.setCosmetic(true);
		painter->setPen(pen);
		painter->drawRect(rect);
	}
}


void AreaAssignmentGraphicsItem::paint(QPainter * painter, const QStyleOptionGraphicsItem *, QWidget *) {
	const QColor c = paintColor();
	const QRectF r = rect();
	drawStyledRect(painter, r, c, m_style.m_brush);

	const QRectF marker = markerRect(r, painter->worldTransform());
	if (!marker.isNull()) {
		QColor mc = m_style.m_color;
		// At least 200, so that the marker stands out even for a nearly transparent style.
		mc.setAlpha(std::max(c.alpha(), 200));
		drawStyledRect(painter, marker, mc, m_style.m_brush);
		QPen pen(mc.darker(200), 2);
		pen.setCosmetic(true);
		painter->setPen(pen);
		painter->setBrush(Qt::NoBrush);
		painter->drawRect(marker);
	}
}


void AreaAssignmentGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *) {
	sendItemStatus(this, "AssignmentArea");
}


void AreaAssignmentGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *) {
	sendItemStatus(this, QString());
}


void AreaAssignmentGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent * event) {
	acceptItemPress(event);
}

} // namespace PLANO
