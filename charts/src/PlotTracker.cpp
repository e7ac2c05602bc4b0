/*
 * Paints an information box beside the cursor on a plot canvas: an optional header, then one row
 * of icons and text for each layout item. append() and move() pass the cursor position to
 * updateLayout(), which refreshes m_layout, and drawTracker() paints from that. boxSize() and
 * drawTracker() walk the same rows separately, so fonts, margins and spacing must be changed in
 * both or the content no longer fits the box.
 */
#include "GRAFO/PlotTracker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <qwt_graphic.h>
#include <qwt_picker_machine.h>
#include <qwt_plot.h>

namespace GRAFO {

namespace {

const int MARGIN = 4;
const int ICON_SPACING = 4;

} // namespace


PlotTracker::PlotTracker(QWidget * canvas) :
	QwtPlotPicker(canvas)
{
	setTrackerMode(QwtPicker::AlwaysOn);
	// Without a state machine the picker would not call append() or move(), and the layout would
	// never be refreshed. The picker takes ownership of it.
	setStateMachine(new QwtPickerTrackerMachine);
}


QwtText PlotTracker::headerText() const {
	return QwtText();
}


QList<QVariant> PlotTracker::itemInfoAt(const QwtPlotItem *, const QPointF &) const {
	return QList<QVariant>();
}


void PlotTracker::updateLayout(const QPointF & pos) {
	updateItemLayout(pos, m_layout);
}


void PlotTracker::append(const QPoint & pos) {
	QwtPlotPicker::append(pos);
	updateLayout(pos);
}


void PlotTracker::move(const QPoint & pos) {
	QwtPlotPicker::move(pos);
	updateLayout(pos);
}


// The widest row or header sets the width, and the heights add up. A 60 x 14 header over one 100 x
// 16 row gives 109 x 39: a margin of 4 on each side, plus 1 because QRect::right() is left + width
// - 1.
QSize PlotTracker::boxSize() const {
	QwtText header = headerText();
	header.setFont(m_titleFont);
	QSizeF size = header.isEmpty() ? QSizeF() : header.textSize(m_titleFont);
	double width = size.width();
	double height = size.height();
	for (const LayoutItem & item : m_layout) {
		double w = 0, h = 0;
		for (const QVariant & v : item.m_info) {
			if (v.canConvert<QwtGraphic>()) {
				const QSizeF s = v.value<QwtGraphic>().defaultSize();
				w += s.width() + ICON_SPACING;
				h = std::max(h, s.height());
			}
			else if (v.canConvert<QwtText>()) {
				const QSizeF s = v.value<QwtText>().textSize(trackerFont());
				w += s.width();
				h = std::max(h, s.height());
			}
		}
		width = std::max(width, w);
		height += h;
	}
	return QSize(static_cast<int>(width) + 2 * MARGIN + 1, static_cast<int>(height) + 2 * MARGIN + 1);
}


QRect PlotTracker::trackerRect(const QFont &) const {
	// A negative position means that the cursor is off the canvas; drawTracker() paints nothing
	// for the empty rectangle.
	if (trackerPosition().x() < 0 || trackerPosition().y() < 0)
		return QRect();
	const QSize size = boxSize();
	const QRect canvas = pickArea().boundingRect().toRect();
	QRect r(QPoint(0, 0), size);
	// beside the vertical line: right of it when there is room, else left of it
	const QPoint pos = trackerPosition();
	int x = pos.x() + 10;
	// With right() at 399, the cursor at 300 and a box 109 wide, 310 + 109 is too far, so x
	// becomes 181.
	if (x + size.width() > canvas.right())
		x = pos.x() - 10 - size.width();
	int y = pos.y() - size.height() / 2;
	// The top limit is applied last, so a box taller than the canvas still shows its header.
	y = std::max(canvas.top(), std::min(y, canvas.bottom() - size.height()));
	r.moveTopLeft(QPoint(x, y));
	return r;
}


void PlotTracker::drawTracker(QPainter * painter) const {
	const QRect box = trackerRect(trackerFont());
	if (box.isEmpty())
		return;
	painter->save();
	painter->setPen(m_borderPen);
	painter->setBrush(m_backgroundBrush);
	painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), m_borderRadius, m_borderRadius);
	double y = box.top() + MARGIN;
	const double left = box.left() + MARGIN;
	const double right = box.right() - MARGIN;
	QwtText header = headerText();
	if (!header.isEmpty()) {
		header.setFont(m_titleFont);
		const QSizeF s = header.textSize(m_titleFont);
		header.draw(painter, QRectF(left, y, right - left, s.height()));
		y += s.height();
	}
	for (const LayoutItem & item : m_layout) {
		double x = left;
		double h = 0;
		// The row height is needed before painting because icons are centred in it: a 10 high icon
		// in a 16 high row starts 3 lower.
		for (const QVariant & v : item.m_info) {
			if (v.canConvert<QwtGraphic>())
				h = std::max(h, v.value<QwtGraphic>().defaultSize().height());
			else if (v.canConvert<QwtText>())
				h = std::max(h, v.value<QwtText>().textSize(trackerFont()).height());
		}
		for (const QVariant & v : item.m_info) {
			if (v.canConvert<QwtGraphic>()) {
				const QwtGraphic icon = v.value<QwtGraphic>();
				const QSizeF s = icon.defaultSize();
				icon.render(painter, QRectF(x, y + (h - s.height()) / 2, s.width(), s.height()));
				x += s.width() + ICON_SPACING;
			}
			else if (v.canConvert<QwtText>()) {
				QwtText text = v.value<QwtText>();
				if (!text.testPaintAttribute(QwtText::PaintUsingTextFont))
					text.setFont(trackerFont());
				painter->setPen(trackerPen());
				text.draw(painter, QRectF(x, y, right - x, h));
			}
		}
		y += h;
	}
	painter->restore();
}

} // namespace GRAFO
