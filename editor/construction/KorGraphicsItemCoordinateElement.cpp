/*
 * Draws a shaded circle around a fixed centre, with the gradient's focus moved off the middle so
 * that it looks like a ball. The highlighted state is fixed at construction and decides colour and
 * stacking.
 */
#include "KorGraphicsItemCoordinateElement.h"

#include <QPainter>
#include <QRadialGradient>

KorGraphicsItemCoordinateElement::KorGraphicsItemCoordinateElement(double x, double y, bool highlighted,
	QGraphicsItem * parent) :
	QGraphicsRectItem(x - 3, y - 3, 6, 6, parent),
	m_highlighted(highlighted),
	m_x(x),
	m_y(y)
{
	setZValue(highlighted ? 160 : 50);
}


// The item's rectangle must use the same factor as paint(), since Qt repaints and hit-tests by it.
// A size of 10 gives a radius of 7.
void KorGraphicsItemCoordinateElement::setSize(double size) {
	m_size = size;
	const double r = 0.7 * size;
	setRect(m_x - r, m_y - r, 2 * r, 2 * r);
}


void KorGraphicsItemCoordinateElement::paint(QPainter * painter, const QStyleOptionGraphicsItem *, QWidget *) {
	const double r = 0.7 * m_size;
	painter->save();
	painter->translate(m_x, m_y);
	painter->setPen(Qt::NoPen);
	QRadialGradient gradient(QPointF(0, 0), r, QPointF(0.14 * m_size, 0.14 * m_size));
	if (m_highlighted) {
		gradient.setColorAt(0, Qt::white);
		gradient.setColorAt(0.8, QColor(0, 0, 150));
		gradient.setColorAt(1, QColor(0, 0, 128));
	}
	else {
		gradient.setColorAt(0, QColor(255, 0, 0));
		gradient.setColorAt(0.8, QColor(128, 0, 0));
		gradient.setColorAt(1, QColor(64, 0, 0));
	}
	painter->setBrush(gradient);
	painter->drawEllipse(QPointF(0, 0), r, r);
	painter->restore();
}
