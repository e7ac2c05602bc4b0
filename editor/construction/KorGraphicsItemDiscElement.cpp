/*
 * Paints one grid cell and turns a left press into a selection made after the event has been
 * handled. The press blocks the scene's signals and queues one of two slots; the slot unblocks
 * them and then selects, so that listeners hear of the final selection only. With Shift the slot
 * widens the view's existing cell rectangle instead of selecting this cell alone.
 */
#include "KorGraphicsItemDiscElement.h"

#include <algorithm>

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>

#include "KorConstructionGraphicsScene.h"
#include "KorConstructionGraphicsView.h"
#include "KorSettings.h"

KorGraphicsItemDiscElement::KorGraphicsItemDiscElement(int column, int row, const QRectF & rect,
	QGraphicsItem * parent) :
	QGraphicsRectItem(rect, parent),
	m_column(column),
	m_row(row)
{
	setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
	setZValue(2);
	// Without a pen the item's bounding rectangle is exactly the cell, with no extra pen width.
	QPen p = pen();
	p.setStyle(Qt::NoPen);
	setPen(p);
}


void KorGraphicsItemDiscElement::setColor(const QColor & color) {
	setBrush(QBrush(color, Qt::SolidPattern));
}


void KorGraphicsItemDiscElement::paint(QPainter * painter, const QStyleOptionGraphicsItem *, QWidget *) {
	// selection is shown as a translucent overlay, never as the default dashed frame
	painter->fillRect(rect(), brush());
	if (isSelected()) {
		const QColor selectionColor = KorSettings::instance() != nullptr
			? KorSettings::instance()->m_colorSelectedElements : QColor(0, 0, 96, 128);
		painter->fillRect(rect(), QBrush(selectionColor, Qt::SolidPattern));
	}
}


void KorGraphicsItemDiscElement::selectRightAfterEvent() {
	if (scene() == nullptr)
		return;
	scene()->blockSignals(false);
	setSelected(true);
}


void KorGraphicsItemDiscElement::shiftSelectRightAfterEvent() {
	KorConstructionGraphicsScene * s = qobject_cast<KorConstructionGraphicsScene *>(scene());
	if (s == nullptr)
		return;
	s->blockSignals(false);
	KorConstructionGraphicsView * view = s->constructionView();
	ZEK::rectangle<unsigned int> r = view->selectionRect();
	// With no selection yet there is nothing to widen, so the cell is selected alone.
	if (r.left == KorConstructionGraphicsView::NONE) {
		setSelected(true);
		return;
	}
	const unsigned int c = static_cast<unsigned int>(m_column);
	const unsigned int row = static_cast<unsigned int>(m_row);
	// The selection only grows: columns 2 to 4 in row 1 and a click on column 6, row 3 give
	// columns 2 to 6, rows 1 to 3.
	r.left = std::min(r.left, c);
	r.right = std::max(r.right, c);
	r.bottom = std::min(r.bottom, row);
	r.top = std::max(r.top, row);
	view->selectCells(r);
}


void KorGraphicsItemDiscElement::mousePressEvent(QGraphicsSceneMouseEvent * event) {
	if (event->button() == Qt::LeftButton) {
		event->setAccepted(false);
		if (scene() != nullptr)
			scene()->blockSignals(true);
		if (event->modifiers() & Qt::ShiftModifier)
			QTimer::singleShot(0, this, &KorGraphicsItemDiscElement::shiftSelectRightAfterEvent);
		else
			QTimer::singleShot(0, this, &KorGraphicsItemDiscElement::selectRightAfterEvent);
	}
	QGraphicsItem::mousePressEvent(event);
}
