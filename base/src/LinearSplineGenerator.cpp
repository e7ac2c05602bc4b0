#include <ZEK/LinearSplineGenerator.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/LinearSpline.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/ScalarFunction.h>

namespace ZEK {

int LinearSplineGenerator::generate(LinearSpline & spline, const ScalarFunction & f, double xMin, double xMax,
									double absTol, double relTol, unsigned int maxPoints, bool refineExisting)
{
	const char * const FUNC_ID = "[LinearSplineGenerator::generate]";

	if (!spline.m_x.empty()) {
		xMin = std::min(xMin, spline.m_x.front());
		xMax = std::max(xMax, spline.m_x.back());
		postFormattedMessage(MessageFormatter("Spline data already existing in generator, using min/max values: %1/%2\n")
							 .arg(xMin).arg(xMax), MessageType::Progress, FUNC_ID, 3);
	}
	// written as !(a < b) so that NaN limits are rejected as well
	if (!(xMin < xMax))
		throw Exception("Invalid interval (xMin must be < xMax)!", FUNC_ID);

	// xs/ys hold the points, marks[i] = 1 when interval (i, i+1) still needs to be examined
	std::vector<double> xs, ys;
	std::vector<char> marks;
	const std::size_t reserved = std::max<std::size_t>(maxPoints, 2) + 1;
	xs.reserve(reserved);
	ys.reserve(reserved);
	marks.reserve(reserved);
	unsigned int fEvals = 0;
	if (refineExisting && spline.m_x.size() >= 2) {
		if (spline.m_x.size() != spline.m_y.size())
			throw Exception(MessageFormatter("Cannot refine spline with %1 x and %2 y values.")
							.arg(spline.m_x.size()).arg(spline.m_y.size()), FUNC_ID);
		xs = spline.m_x;
		ys = spline.m_y;
		marks.assign(xs.size() - 1, 1);
	}
	else {
		xs.push_back(xMin);
		ys.push_back(f.value(xMin));
		xs.push_back(xMax);
		ys.push_back(f.value(xMax));
		marks.push_back(1);
		fEvals = 2;
	}

	postFormattedMessage(MessageFormatter("Starting spline generation with %1 points, reltol = %2, abstol = %3.\n")
						 .arg(xs.size()).arg(relTol).arg(absTol), MessageType::Progress, FUNC_ID, 3);

	// refined points of one pass are collected in these, then swapped with xs/ys/marks
	std::vector<double> xsNext, ysNext;
	std::vector<char> marksNext;
	xsNext.reserve(reserved);
	ysNext.reserve(reserved);
	marksNext.reserve(reserved);

	for (;;) {
		// --- refinement pass ---
		double maxError = absTol;
		unsigned int examined = 0;
		xsNext.clear();
		ysNext.clear();
		marksNext.clear();
		const std::size_t intervals = marks.size();
		for (std::size_t i = 0; i < intervals; ++i) {
			xsNext.push_back(xs[i]);
			ysNext.push_back(ys[i]);
			if (!marks[i]) {
				marksNext.push_back(0);
				continue;
			}
			++examined;
			const double xm = (xs[i] + xs[i+1])*0.5;
			if (xm == xs[i])
				throw Exception("Division by zero while adding spline points!", FUNC_ID);
			const double fm = f.value(xm);
			++fEvals;
			const double err = std::fabs(fm - (ys[i] + ys[i+1])*0.5);
			bool split = false;
			// tolerance relative to |f| so that negative function values are judged like positive ones
			if (std::fabs(err/(relTol*std::fabs(fm) + absTol)) > 1) {
				maxError = std::max(maxError, err);
				const double d = std::min(std::fabs(xm - xs[i]), std::fabs(xm - xs[i+1]));
				const double g = d/std::max(std::fabs(xs[i]), std::fabs(xs[i+1]));
				split = (g > 1e-11);
			}
			if (split) {
				// left half keeps its mark, the new right half is examined in the next pass
				marksNext.push_back(1);
				xsNext.push_back(xm);
				ysNext.push_back(fm);
				marksNext.push_back(1);
			}
			else {
				marksNext.push_back(0);
			}
		}
		xsNext.push_back(xs.back());
		ysNext.push_back(ys.back());
		xs.swap(xsNext);
		ys.swap(ysNext);
		marks.swap(marksNext);

		postFormattedMessage(MessageFormatter("  Intervals refined = %1, max abs. error = %2, fEvals = %4, current spline size of %3")
							 .arg(examined).arg(maxError).arg(xs.size()).arg(fEvals), MessageType::Progress, FUNC_ID, 3);

		// --- thinning ---
		// A point is dropped when the straight line between the last kept point and the next
		// point reproduces it within the tolerance. Done in place: the write index never passes
		// the read index. The last two points are always kept.
		const std::size_t n = xs.size();
		if (n > 3) {
			std::size_t w = 1;
			for (std::size_t p = 1; p + 2 < n; ++p) {
				const double yl = ys[w-1] + (ys[p+1] - ys[w-1])*(xs[p] - xs[w-1])/(xs[p+1] - xs[w-1]);
				if (std::fabs(yl - ys[p])/(std::fabs(yl)*relTol + absTol) < 1)
					continue; // point p and its interval mark are dropped
				xs[w] = xs[p];
				ys[w] = ys[p];
				marks[w] = marks[p];
				++w;
			}
			for (std::size_t p = n - 2; p < n; ++p) {
				xs[w] = xs[p];
				ys[w] = ys[p];
				if (p + 1 < n)
					marks[w] = marks[p];
				++w;
			}
			xs.resize(w);
			ys.resize(w);
			marks.resize(w - 1);
		}

		postFormattedMessage(MessageFormatter(" [%1]\n").arg(xs.size()), MessageType::Progress, FUNC_ID, 3);

		if (examined == 0 || xs.size() > maxPoints) {
			spline.m_x = xs;
			spline.m_y = ys;
			return examined == 0 ? 0 : 1;
		}
	}
}

} // namespace ZEK
