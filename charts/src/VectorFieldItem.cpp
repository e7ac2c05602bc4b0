/*
 * Draws a field of arrows on a Qwt plot, one for each sample or, with filtering on, one for each
 * occupied raster cell. drawSeries takes its samples from drawnSamples, settles the magnitude
 * range for the colour map and hands position and pixel length to drawArrow. The setters defined
 * here end with itemChanged, which tells the plot about the new state.
 */
#include "GRAFO/VectorFieldItem.h"

#include <QPainter>
#include <QPolygonF>

#include <qwt_color_map.h>
#include <qwt_scale_map.h>

#include <cmath>
#include <map>
#include <utility>

namespace GRAFO {

VectorFieldItem::VectorFieldItem(const QString & title) :
	QwtPlotSeriesItem(title)
{
	setItemAttribute(QwtPlotItem::AutoScale, true);
	setItemAttribute(QwtPlotItem::Legend, false);
	setZ(20);
}


VectorFieldItem::~VectorFieldItem() = default;


void VectorFieldItem::setSamples(const QVector<VectorSample> & samples) {
	m_samples = samples;
	itemChanged();
}


void VectorFieldItem::setArrowSymbol(ArrowSymbol symbol, double headWidth, double tailWidth) {
	m_arrowSymbol = symbol;
	m_headWidth = headWidth;
	m_tailWidth = tailWidth;
	itemChanged();
}


void VectorFieldItem::setMagnitudeMode(MagnitudeMode mode, bool on) {
	m_magnitudeModes = on ? (m_magnitudeModes | mode) : (m_magnitudeModes & ~mode);
	itemChanged();
}


// Takes ownership of the map and releases the previous one. With null, drawSeries keeps the
// colours of the pen and brush.
void VectorFieldItem::setColorMap(QwtColorMap * map) {
	m_colorMap.reset(map);
	itemChanged();
}


void VectorFieldItem::setPaintAttribute(PaintAttribute attribute, bool on) {
	m_paintAttributes = on ? (m_paintAttributes | attribute) : (m_paintAttributes & ~attribute);
	itemChanged();
}


double VectorFieldItem::arrowLength(double magnitude) const {
	return magnitude * m_scaleFactor;
}


QRectF VectorFieldItem::boundingRect() const {
	// A rectangle of negative size is invalid, which tells Qwt that an empty item has no extent to
	// include in autoscaling.
	if (m_samples.isEmpty())
		return QRectF(1, 1, -2, -2);
	double x0 = m_samples[0].x, x1 = x0, y0 = m_samples[0].y, y1 = y0;
	for (const VectorSample & s : m_samples) {
		x0 = std::min(x0, s.x);
		x1 = std::max(x1, s.x);
		y0 = std::min(y0, s.y);
		y1 = std::max(y1, s.y);
	}
	return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}


QVector<VectorSample> VectorFieldItem::drawnSamples(const QwtScaleMap & xMap, const QwtScaleMap & yMap) const {
	if (!testPaintAttribute(FilterVectors) || m_rasterSize.width() <= 0 || m_rasterSize.height() <= 0)
		return m_samples;
	// one mean arrow per raster cell, placed at the mean position of its samples
	struct Sum { double x = 0, y = 0, vx = 0, vy = 0; int n = 0; };
	std::map<std::pair<int, int>, Sum> cells;
	for (const VectorSample & s : m_samples) {
		// Rounding down keeps cells equally wide across zero: with a raster of 20, pixel -5 falls
		// in cell -1 and pixel 5 in cell 0, while a plain cast would put both in cell 0.
		const int cx = static_cast<int>(std::floor(xMap.transform(s.x) / m_rasterSize.width()));
		const int cy = static_cast<int>(std::floor(yMap.transform(s.y) / m_rasterSize.height()));
		Sum & sum = cells[std::make_pair(cx, cy)];
		sum.x += s.x;
		sum.y += s.y;
		sum.vx += s.vx;
		sum.vy += s.vy;
		++sum.n;
	}
	QVector<VectorSample> result;
	for (const auto & c : cells) {
		const Sum & s = c.second;
		// A cell exists only once a sample has been added, so n is at least 1. Opposite vectors
		// cancel in the mean.
		result.append(VectorSample(s.x / s.n, s.y / s.n, s.vx / s.n, s.vy / s.n));
	}
	return result;
}


void VectorFieldItem::drawSeries(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
	const QRectF &, int, int) const
{
	const QVector<VectorSample> samples = drawnSamples(xMap, yMap);
	QwtInterval range = m_magnitudeRange;
	// Without a valid range set, the colours span the magnitudes actually drawn, which under
	// filtering are those of the cell means.
	if (!range.isValid() && !samples.isEmpty()) {
		double lo = std::hypot(samples[0].vx, samples[0].vy), hi = lo;
		for (const VectorSample & s : samples) {
			const double m = std::hypot(s.vx, s.vy);
			lo = std::min(lo, m);
			hi = std::max(hi, m);
		}
		range = QwtInterval(lo, hi);
	}
	painter->save();
	for (const VectorSample & s : samples) {
		const double magnitude = std::hypot(s.vx, s.vy);
		const double length = arrowLength(magnitude);
		// Fresh copies for each arrow keep a mapped colour from changing the item's own pen and
		// brush.
		QPen pen = m_pen;
		QBrush brush = m_brush;
		if (testMagnitudeMode(MagnitudeAsColor) && m_colorMap) {
			const QColor c = QColor::fromRgba(m_colorMap->rgb(range, magnitude));
			pen.setColor(c);
			brush.setColor(c);
		}
		painter->setPen(pen);
		painter->setBrush(brush);
		drawArrow(painter, QPointF(xMap.transform(s.x), yMap.transform(s.y)), s.vx, s.vy, length);
	}
	painter->restore();
}


void VectorFieldItem::drawArrow(QPainter * painter, const QPointF & pos, double vx, double vy, double length) const {
	if (length <= 0)
		return;
	const double norm = std::hypot(vx, vy);
	// A zero vector has no direction, and the division below needs a norm above zero.
	if (norm == 0)
		return;
	const QPointF dir(vx / norm, -vy / norm); // pixel y grows downwards
	// The sample position is the tail unless the origin says otherwise. For an arrow of length 10
	// pointing right at x = 100, the tail lies at 100, at 90 for OriginHead or at 95 for
	// OriginCenter.
	QPointF tail = pos;
	if (m_origin == OriginHead)
		tail = pos - dir * length;
	else if (m_origin == OriginCenter)
		tail = pos - dir * (0.5 * length);
	const QPointF head = tail + dir * length;
	const QPointF normal(-dir.y(), dir.x());
	// An arrow shorter than its head gets a shortened head, so the head's base does not fall
	// behind the tail; the head's width stays as set.
	const double headLength = std::min(length, m_headWidth);
	const QPointF headBase = head - dir * headLength;
	if (m_arrowSymbol == ThinArrow) {
		painter->drawLine(tail, head);
		painter->drawLine(head, headBase + normal * (0.5 * m_headWidth));
		painter->drawLine(head, headBase - normal * (0.5 * m_headWidth));
		return;
	}
	// The seven points run along one side from tail to tip and back along the other, and
	// drawPolygon closes the outline across the tail.
	QPolygonF arrow;
	arrow << tail + normal * (0.5 * m_tailWidth) << headBase + normal * (0.5 * m_tailWidth)
		  << headBase + normal * (0.5 * m_headWidth) << head << headBase - normal * (0.5 * m_headWidth)
		  << headBase - normal * (0.5 * m_tailWidth) << tail - normal * (0.5 * m_tailWidth);
	painter->drawPolygon(arrow);
}

} // namespace GRAFO
