/*
 * Places a plot's legend item in the canvas by an alignment and an offset for each direction,
 * measured inward from the edge the alignment names. The setters store these values and report the
 * change, and geometry() works out the rectangle from them.
 */
#include "GRAFO/LegendItem.h"

#include <QtMath>

namespace GRAFO {

LegendItem::LegendItem() {
	setMargin(4);
	setAlignment(Qt::AlignLeft | Qt::AlignTop);
}


void LegendItem::setAlignmentInCanvas(Qt::Alignment alignment) {
	if (alignment == m_alignment)
		return;
	m_alignment = alignment;
	itemChanged();
}


void LegendItem::setOffsetInCanvas(Qt::Orientations orientations, int offset) {
	if (orientations & Qt::Horizontal)
		m_offsetX = offset;
	if (orientations & Qt::Vertical)
		m_offsetY = offset;
	itemChanged();
}


int LegendItem::offsetInCanvas(Qt::Orientation orientation) const {
	return orientation == Qt::Horizontal ? m_offsetX : m_offsetY;
}


// A centred direction ignores its offset, and left and top apply when no other flag is set.
// Right-aligned with offset 10 in a canvas whose right edge is 400, the rectangle's right()
// becomes 390.
QRect LegendItem::geometry(const QRectF & canvasRect) const {
	// the base gives the size; the place follows alignment and offsets
	const QSize size = QwtPlotLegendItem::geometry(canvasRect).size();
	QRect rect(QPoint(0, 0), size);
	if (m_alignment & Qt::AlignHCenter)
		rect.moveCenter(QPoint(qRound(canvasRect.center().x()), rect.center().y()));
	else if (m_alignment & Qt::AlignRight)
		rect.moveRight(qFloor(canvasRect.right() - m_offsetX));
	else
		rect.moveLeft(qCeil(canvasRect.left() + m_offsetX));
	if (m_alignment & Qt::AlignVCenter)
		rect.moveCenter(QPoint(rect.center().x(), qRound(canvasRect.center().y())));
	else if (m_alignment & Qt::AlignBottom)
		rect.moveBottom(qFloor(canvasRect.bottom() - m_offsetY));
	else
		rect.moveTop(qCeil(canvasRect.top() + m_offsetY));
	return rect;
}

} // namespace GRAFO
