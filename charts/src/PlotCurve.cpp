/*
 * Extends the Qwt curve with a counted lock, gaps at NaN samples and value lookup for a tracker.
 * The lock protects the raw sample pointers: while it is held, new samples are refused and the
 * curve reports no data and no bounds, so the drawing and lookup code does not read the arrays.
 */
#include "GRAFO/PlotCurve.h"

#include <limits>
#include <cmath>

namespace GRAFO {

PlotCurve::PlotCurve(const QString & title) :
	QwtPlotCurve(title)
{
}


PlotCurve::~PlotCurve() = default;


bool PlotCurve::setRawSamplesIfUnlocked(const double * x, const double * y, int count, QString & errmsg) {
	if (m_lockCount > 0) {
		errmsg = "curve is locked";
		return false;
	}
	setRawSamples(x, y, count);
	return true;
}


size_t PlotCurve::dataSize() const {
	if (m_lockCount > 0 || data() == nullptr)
		return 0;
	return data()->size();
}


QRectF PlotCurve::boundingRect() const {
	// A rectangle of negative size is Qwt's sign for no bounds, so a locked curve does not affect
	// autoscaling.
	if (m_lockCount > 0)
		return QRectF(1, 1, -2, -2);
	const double big = std::numeric_limits<double>::max();
	double xMin = big, xMax = -big, yMin = big, yMax = -big;
	const size_t n = dataSize();
	for (size_t i = 0; i < n; ++i) {
		const QPointF p = data()->sample(i);
		// The coordinates are tested separately: a sample with NaN as y still widens the x range.
		if (!std::isnan(p.x())) {
			xMin = std::min(xMin, p.x());
			xMax = std::max(xMax, p.x());
		}
		if (!std::isnan(p.y())) {
			yMin = std::min(yMin, p.y());
			yMax = std::max(yMax, p.y());
		}
	}
	// No usable x was found, so the limits are set to give a width of -2, which marks the
	// rectangle as invalid.
	if (xMin > xMax) {
		xMin = 1;
		xMax = -1;
	}
	if (yMin > yMax) {
		yMin = 1;
		yMax = -1;
	}
	return QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax));
}


void PlotCurve::drawSeries(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
	const QRectF & canvasRect, int from, int to) const
{
	const int size = static_cast<int>(dataSize());
	if (m_lockCount > 0 || painter == nullptr || size == 0)
		return;
	if (to < 0)
		to = size - 1;
	if (!m_splitAtNaN) {
		QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
		return;
	}
	// Each unbroken run is drawn by itself. With samples 0 to 5 and NaN at 2, the base class draws
	// 0 to 1 and then 3 to 5.
	int runStart = -1;
	for (int i = from; i <= to; ++i) {
		const QPointF p = data()->sample(static_cast<size_t>(i));
		const bool valid = !std::isnan(p.x()) && !std::isnan(p.y());
		if (valid && runStart < 0)
			runStart = i;
		if (!valid && runStart >= 0) {
			QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, runStart, i - 1);
			runStart = -1;
		}
	}
	if (runStart >= 0)
		QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, runStart, to);
}


bool PlotCurve::valueAt(double x, double & y) const {
	// The x values must ascend for the search below. A locked curve has size 0 and returns false
	// here.
	const size_t n = dataSize();
	if (n == 0 || std::isnan(x))
		return false;
	const double first = data()->sample(0).x();
	const double last = data()->sample(n - 1).x();
	if (x < first || x > last)
		return false;
	// first sample with an x not below the given one
	size_t lo = 0, hi = n - 1;
	while (lo < hi) {
		const size_t mid = (lo + hi) / 2;
		if (data()->sample(mid).x() < x)
			lo = mid + 1;
		else
			hi = mid;
	}
	const QPointF p1 = data()->sample(lo);
	if (p1.x() == x || lo == 0)
		y = p1.y();
	else {
		const QPointF p0 = data()->sample(lo - 1);
		// Linear between the neighbours: (1, 10) and (3, 20) give 15 at x = 2.
		y = p0.y() + (p1.y() - p0.y()) * (x - p0.x()) / (p1.x() - p0.x());
	}
	// A NaN neighbour makes the interpolated y NaN, which is reported as no value.
	return !std::isnan(y);
}


QwtText PlotCurve::trackerTextAt(const QPointF & pos) const {
	if (boundingRect().width() <= 0)
		return QwtText();
	double y = 0;
	if (!valueAt(pos.x(), y))
		return QwtText();
	QwtText text = trackerValueText(y);
	text.setRenderFlags(Qt::AlignLeft | Qt::AlignVCenter);
	return text;
}


QwtText PlotCurve::trackerValueText(double value) const {
	return QwtText(QString("%L1: %2").arg(value, 6, 'f', 2).arg(title().text()));
}


void PlotCurve::lock() {
	++m_lockCount;
}


int PlotCurve::unlock() {
	// Returns the count before the call: 1 means this call released the last lock, 0 that none was
	// held.
	const int before = m_lockCount;
	if (m_lockCount > 0)
		--m_lockCount;
	return before;
}

} // namespace GRAFO
