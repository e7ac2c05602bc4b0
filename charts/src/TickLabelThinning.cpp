/*
 * Thins out the major tick labels of a scale that is too short for all of them. choose measures
 * the label rectangles and picks the smallest step whose labels keep apart, and shown tells for
 * one value whether that choice includes it. A choice holds tick indices, so it fits only the
 * scale division it was made from.
 */
#include "GRAFO/TickLabelThinning.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QVector>

#include <qwt_scale_div.h>

namespace GRAFO {

namespace {

/*! The pixels between two label rectangles along the orientation (negative where they overlap). */
int distance(const QRect & a, const QRect & b, Qt::Orientation orientation) {
	// The larger difference is the real one whichever rectangle comes first. QRect's right() is
	// the last pixel inside, hence the -1: pixels 0 to 9 and 12 to 20 are 2 apart.
	if (orientation == Qt::Horizontal)
		return std::max(b.left() - a.right(), a.left() - b.right()) - 1;
	return std::max(b.top() - a.bottom(), a.top() - b.bottom()) - 1;
}

/*! The index of the tick at value, or -1. */
int indexOf(const QList<double> & ticks, double value) {
	const double tolerance = ticks.size() > 1 ? 1e-6 * std::abs(ticks.last() - ticks.first()) : 0.0;
	for (int i = 0; i < ticks.size(); ++i)
		if (std::abs(ticks[i] - value) <= tolerance)
			return i;
	return -1;
}

} // namespace


TickLabelThinning::Choice TickLabelThinning::choose(const QwtScaleDraw & draw, const QFont & font) {
	Choice choice;
	if (!draw.hasComponent(QwtAbstractScaleDraw::Labels))
		return choice;
	const QList<double> ticks = draw.scaleDiv().ticks(QwtScaleDiv::MajorTick);
	if (ticks.size() < 2)
		return choice;
	const Qt::Orientation orientation = draw.orientation();
	const int gap = orientation == Qt::Horizontal ? QFontMetrics(font).horizontalAdvance(' ') : 0;
	QVector<QRect> rects;
	rects.reserve(ticks.size());
	for (double value : ticks)
		rects.append(draw.boundingLabelRect(font, value));
	const auto apart = [&](int step, int first) {
		for (int i = first; i + step < rects.size(); i += step)
			if (distance(rects[i], rects[i + step], orientation) < gap)
				return false;
		return true;
	};
	// (a single label, the round one, when none of the steps keeps two apart)
	const double interval = std::abs(ticks[1] - ticks[0]);
	// The start is the first tick that is a multiple of the widened interval: for 10, 20, 30, 40
	// and step 2, 10 / 20 fails and 20 / 20 fits, so 20 and 40 remain. The last step leaves no
	// pair to compare and therefore succeeds.
	for (int step = 1; step <= ticks.size(); ++step) {
		int first = 0;
		for (int i = 0; i < step && i < ticks.size(); ++i) {
			const double multiples = ticks[i] / (interval * step);
			if (std::abs(multiples - std::round(multiples)) < 1e-6) {
				first = i;
				break;
			}
		}
		if (apart(step, first)) {
			choice.step = step;
			choice.first = first;
			return choice;
		}
	}
	return choice;
}


bool TickLabelThinning::shown(const QwtScaleDraw & draw, const Choice & choice, double value) {
	if (choice.step <= 1)
		return true;
	const int index = indexOf(draw.scaleDiv().ticks(QwtScaleDiv::MajorTick), value);
	// A value that is no major tick keeps its label.
	return index < 0 || (index >= choice.first && (index - choice.first) % choice.step == 0);
}

} // namespace GRAFO
