/*
 * Fills a rectangle with hatch lines through a QPainter: parallel lines in four directions, or a
 * looped insulation pattern. The four line hatches turn the spacing s into a count with
 * lineCount() and place line i at i times the pitch, so rounding errors do not add up. The
 * insulation hatch takes its geometry from insulationLoops() and draws one loop per pass, with the
 * axes swapped between its two branches. Nothing is kept between calls, and the lines use the pen
 * the caller has set.
 */
#include <Panelo/RectHatchingFunctions.h>

#include <QLineF>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Panelo {

namespace {

const double SQRT2 = 1.414213562373095;
const double PI = 3.14159265358979323846;

/*! Loop count int(value), 0 for values that are not finite or not positive. */
int lineCount(double value) {
	// Written as a negated comparison so that NaN, for which every comparison is false, also ends
	// here.
	if (!(value > 0) || !std::isfinite(value))
		return 0;
	// The cap keeps the cast within the range of int and bounds the drawing loops when the spacing
	// is tiny.
	if (value > 1e6)
		return 1000000;
	return static_cast<int>(value);
}

/*! Angle in sixteenths of a degree, truncated. */
int arcAngle(double degrees) {
	return static_cast<int>(degrees * 16);
}

/*! Loops of the insulation hatch along the longer side of a rectangle: n loops of pitch p
	(radius r); the straight parts start c from the short sides and q from the loop centre. */
struct InsulationLoops {
	int		n;
	double	p;
	double	r;
	double	k;
	double	c;
	double	q;
};

/*! The loops for the sides and the hatch size a; false when none fit. */
bool insulationLoops(double longSide, double shortSide, double a, InsulationLoops & l) {
	// Example: sides 200 and 100 with a = 3 give n = 6, p = 33.3, r = 16.7, k = 0.25, c = 20.8 and
	// q = 16.1.
	l.n = lineCount(longSide / shortSide * a);
	if (l.n <= 0)
		return false;
	l.p = longSide / l.n;
	l.r = l.p / 2;
	l.k = l.r / (shortSide - l.p);
	// A pitch at or above the short side makes k negative or infinite, and k >= 1 leaves no real
	// root for q.
	if (!(l.k >= 0 && l.k < 1))
		return false;
	l.c = l.r * (1 + l.k);
	l.q = l.r * std::sqrt(1 - l.k * l.k);
	return true;
}

} // namespace

void drawHorizontalHatch(QPainter * painter, const QRectF & rect, double s) {
	Q_ASSERT(painter);
	const double x = rect.x(), y = rect.y(), W = rect.width(), H = rect.height();
	const int n = s > 0 ? lineCount(H / s) : 0;
	// Starts at 1, so the top edge gets no line: H = 50 and s = 20 draw at 20 and 40.
	for (int i = 1; i <= n; ++i)
		painter->drawLine(QLineF(x, y + i * s, x + W, y + i * s));
}

void drawVerticalHatch(QPainter * painter, const QRectF & rect, double s) {
	Q_ASSERT(painter);
	const double x = rect.x(), y = rect.y(), W = rect.width(), H = rect.height();
	const int n = s > 0 ? lineCount(W / s) : 0;
	for (int i = 1; i <= n; ++i)
		painter->drawLine(QLineF(x + i * s, y, x + i * s, y + H));
}

void drawDiagonalHatchFalling(QPainter * painter, const QRectF & rect, double s) {
	Q_ASSERT(painter);
	const double x = rect.x(), y = rect.y(), W = rect.width(), H = rect.height();
	// Lines at 45 degrees that lie s apart meet the edges at steps of s * sqrt(2).
	const double d = s * SQRT2;
	const int n = d > 0 ? lineCount((W + H) / d) : 0;
	for (int i = 1; i <= n; ++i) {
		const double e = i * d;
		// Past a corner the end point moves on to the next edge. With W = 100, H = 50 and e = 60
		// the line runs from (40, 0) to (90, 50).
		const QPointF start = e <= W ? QPointF(x + W - e, y) : QPointF(x, y + e - W);
		const QPointF end = e <= H ? QPointF(x + W, y + e) : QPointF(x + W - (e - H), y + H);
		painter->drawLine(QLineF(start, end));
	}
}

void drawDiagonalHatchRising(QPainter * painter, const QRectF & rect, double s) {
	Q_ASSERT(painter);
	const double x = rect.x(), y = rect.y(), W = rect.width(), H = rect.height();
	const double d = s * SQRT2;
	const int n = d > 0 ? lineCount((W + H) / d) : 0;
	for (int i = 1; i <= n; ++i) {
		const double e = i * d;
		const double u = std::min(W, e);
		const double b = e > H ? e - H : 0;
		const double c = e > W ? e - W : 0;
		const double v = std::min(H, e);
		// At e = W + H the line has shrunk to a point in the far corner, so there is nothing left
		// to draw.
		if (std::fabs(u - b) <= 1e-10)
			break;
		painter->drawLine(QLineF(x + b, y + v, x + u, y + c));
	}
}

void drawInsulationHatch(QPainter * painter, const QRectF & rect, double s) {
	Q_ASSERT(painter);
	const double x = rect.x(), y = rect.y(), W = rect.width(), H = rect.height();
	if (!(W > 0) || !(H > 0))
		return;
	// Here s is no distance: it scales the number of loops, with 3 as the lower limit.
	const double a = std::max(3.0, s);
	if (H >= W) {
		InsulationLoops l;
		if (!insulationLoops(H, W, a, l))
			return;
		const int n = l.n;
		const double p = l.p, r = l.r, k = l.k, c = l.c, q = l.q;
		// The angle whose cosine is k, cut to whole degrees: k = 0.25 gives 75, so the round end
		// spans 210 degrees.
		const double phi = static_cast<int>(std::asin(std::sqrt(1 - k * k)) * 180 / PI);
		for (int i = 0; i < n; ++i) {
			const double m = y + i * p + r;
			painter->drawArc(QRectF(x, y + i * p, p, p), arcAngle(phi), arcAngle(360 - 2 * phi));
			painter->drawLine(QLineF(x + c, m - q, x + W - c, y + i * p + q));
			painter->drawLine(QLineF(x + c, m + q, x + W - c, y + (i + 1) * p - q));
			// The box of the first arc reaches half a pitch above the rectangle, but the sweep
			// stays below the arc's centre and so inside.
			painter->drawArc(QRectF(x + W - p, y + (i - 0.5) * p, p, p), 0, arcAngle(-(180 - phi)));
			painter->drawArc(QRectF(x + W - p, y + (i + 0.5) * p, p, p), 0, arcAngle(180 - phi));
		}
	}
	else {
		InsulationLoops l;
		if (!insulationLoops(W, H, a, l))
			return;
		const int n = l.n;
		const double p = l.p, r = l.r, k = l.k, c = l.c, q = l.q;
		const double psi = 90 - static_cast<int>(std::asin(std::sqrt(1 - k * k)) * 180 / PI);
		for (int i = 0; i < n; ++i) {
			const double m = x + i * p + r;
			painter->drawArc(QRectF(x + i * p, y, p, p), arcAngle(-psi), arcAngle(2 * psi + 180));
			painter->drawLine(QLineF(m - q, y + c, x + i * p + q, y + H - c));
			painter->drawLine(QLineF(m + q, y + c, x + (i + 1) * p - q, y + H - c));
			painter->drawArc(QRectF(x + (i - 0.5) * p, y + H - p, p, p), arcAngle(-90), arcAngle(psi + 90));
			painter->drawArc(QRectF(x + (i + 0.5) * p, y + H - p, p, p), arcAngle(-90), arcAngle(-(psi + 90)));
		}
	}
}

} // namespace Panelo
