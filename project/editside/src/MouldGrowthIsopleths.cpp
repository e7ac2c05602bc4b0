/*
 * Holds limit curves of relative humidity over temperature and sums up how long a climate series
 * stays on or above them. The constructor does the costly part once: it refines the coarse tables
 * with monotoneCubic() and stores the result as linear splines in one substrate class. The
 * remaining members are const and only read these splines. germinationSums() walks the series
 * interval by interval and adds a share of the germination time for the first five curves, but a
 * count of intervals for the limit curve after them.
 */
#include <ZEK/MouldGrowthIsopleths.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/UnitVector.h>

namespace ZEK {

namespace {

/*! The substrate class that holds curves. */
const unsigned int FILLED_CLASS = 1;

/*! Germination time of curves 0 to 4 in days. */
const double GERMINATION_DAYS[5] = { 1, 2, 4, 8, 16 };

// The order must match the tables below, because the constructor pairs title, start point and
// humidities by the same index.
const char * const TITLES[MouldGrowthIsopleths::NUM_CURVES] = {
	"Germination within 1 day with heavily polluted surface",
	"Germination within 2 days with heavily polluted surface",
	"Germination within 4 days with heavily polluted surface",
	"Germination within 8 days with heavily polluted surface",
	"Germination within 16 days with heavily polluted surface",
	"Limit for germination with heavily polluted surface"
};

/*! First temperature of each curve in C. */
const double FIRST_TEMPERATURE[MouldGrowthIsopleths::NUM_CURVES] = { 6.0, 3.25, 1.75, 0.5, 0.0, 0.0 };
/*! Relative humidity at the first temperature, in %. */
const double FIRST_HUMIDITY[MouldGrowthIsopleths::NUM_CURVES] = { 99.998, 99.898, 99.979, 99.911, 99.2, 96.85 };

/*! Relative humidity in % at the whole degrees 0 to 30 C; 0 where the curve has not started. */
const double WHOLE_DEGREES[MouldGrowthIsopleths::NUM_CURVES][31] = {
	{ 0, 0, 0, 0, 0, 0, 99.998, 98.637, 97.455, 96.429, 95.537, 94.763, 94.09, 93.506, 92.999, 92.558,
	  92.176, 91.843, 91.555, 91.304, 91.087, 90.897, 90.733, 90.591, 90.467, 90.359, 90.266, 90.185,
	  90.114, 90.053, 90 },
	{ 0, 0, 0, 0, 98.349, 96.527, 94.947, 93.577, 92.39, 91.361, 90.47, 89.697, 89.027, 88.446, 87.943,
	  87.507, 87.129, 86.801, 86.517, 86.271, 86.057, 85.872, 85.712, 85.573, 85.452, 85.348, 85.258,
	  85.179, 85.111, 85.052, 85.001 },
	{ 0, 0, 99.501, 97.183, 95.165, 93.41, 91.882, 90.552, 89.395, 88.389, 87.512, 86.75, 86.086, 85.509,
	  85.007, 84.569, 84.189, 83.858, 83.569, 83.319, 83.1, 82.911, 82.745, 82.601, 82.476, 82.367,
	  82.273, 82.19, 82.118, 82.056, 82.002 },
	{ 0, 98.718, 96.304, 94.187, 92.329, 90.7, 89.271, 88.017, 86.917, 85.953, 85.106, 84.364, 83.713,
	  83.141, 82.64, 82.201, 81.815, 81.477, 81.18, 80.92, 80.691, 80.491, 80.315, 80.161, 80.026,
	  79.907, 79.803, 79.712, 79.632, 79.562, 79.5 },
	{ 99.2, 96.328, 93.821, 91.633, 89.723, 88.056, 86.601, 85.331, 84.222, 83.255, 82.41, 81.673, 81.03,
	  80.468, 79.978, 79.55, 79.177, 78.851, 78.566, 78.318, 78.101, 77.912, 77.747, 77.602, 77.477,
	  77.367, 77.271, 77.187, 77.114, 77.051, 76.995 },
	{ 96.85, 93.965, 91.448, 89.25, 87.332, 85.658, 84.196, 82.921, 81.807, 80.836, 79.987, 79.247,
	  78.601, 78.037, 77.544, 77.115, 76.74, 76.412, 76.126, 75.877, 75.659, 75.469, 75.303, 75.159,
	  75.032, 74.922, 74.826, 74.742, 74.668, 74.604, 74.549 }
};

/*! Shape-preserving cubic interpolation (Fritsch-Carlson): through the knots, monotone where the
	knots are, so the quarter degrees between whole degrees follow the curve's bend without
	overshooting. Returns the values at the points xs (within the knots' range). */
std::vector<double> monotoneCubic(const std::vector<double> & x, const std::vector<double> & y,
	const std::vector<double> & xs)
{
	// Needs at least two knots with strictly rising x: n - 1 and n - 2 are unsigned and would
	// wrap, and equal knots would divide by zero.
	const std::size_t n = x.size();
	std::vector<double> h(n - 1), delta(n - 1), d(n, 0.0);
	for (std::size_t k = 0; k + 1 < n; ++k) {
		h[k] = x[k + 1] - x[k];
		delta[k] = (y[k + 1] - y[k])/h[k];
	}
	for (std::size_t k = 1; k + 1 < n; ++k) {
		// Where the slope changes sign or is zero, d[k] stays 0. This flattens the curve at a
		// local extremum and keeps the division below away from zero slopes.
		if (delta[k - 1]*delta[k] > 0) {
			const double w1 = 2*h[k] + h[k - 1];
			const double w2 = h[k] + 2*h[k - 1];
			// Weighted harmonic mean of the neighbouring slopes. At 7 C on curve 0 they are -1.361
			// and -1.182 with equal widths, which gives about -1.265.
			d[k] = (w1 + w2)/(w1/delta[k - 1] + w2/delta[k]);
		}
	}
	// one-sided end derivatives, kept shape-preserving
	auto endSlope = [](double h0, double h1, double del0, double del1) {
		double s = ((2*h0 + h1)*del0 - h0*del1)/(h0 + h1);
		// A slope against the direction of the end interval becomes 0; if the next interval turns
		// the other way, the slope is capped at three times the end interval's.
		if (s*del0 <= 0)
			s = 0;
		else if (del0*del1 <= 0 && std::fabs(s) > std::fabs(3*del0))
			s = 3*del0;
		return s;
	};
	// Two knots give a straight line; the other branch reads a second interval and needs three.
	if (n == 2)
		d[0] = d[1] = delta[0];
	else {
		d[0] = endSlope(h[0], h[1], delta[0], delta[1]);
		// The arguments run inwards from the last interval, mirroring the call for the first.
		d[n - 1] = endSlope(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);
	}
	std::vector<double> ys;
	ys.reserve(xs.size());
	for (double xv : xs) {
		// upper_bound finds the first knot beyond xv, so the interval starts one before it. The
		// last knot has none beyond it and is clamped to the last interval: with 25 knots, xv = 30
		// gives k = 23 and t = 1.
		std::size_t k = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), xv) - x.begin());
		k = (k == 0) ? 0 : std::min(k - 1, n - 2);
		const double t = (xv - x[k])/h[k];
		// Hermite weights: h00 and h01 for the knot values, h10 and h11 for the slopes. The slopes
		// are scaled by h[k] because t runs from 0 to 1 in every interval.
		const double h00 = (1 + 2*t)*(1 - t)*(1 - t);
		const double h10 = t*(1 - t)*(1 - t);
		const double h01 = t*t*(3 - 2*t);
		const double h11 = t*t*(t - 1);
		ys.push_back(h00*y[k] + h10*h[k]*d[k] + h01*y[k + 1] + h11*h[k]*d[k + 1]);
	}
	return ys;
}

} // namespace


MouldGrowthIsopleths::MouldGrowthIsopleths() {
	for (unsigned int j = 0; j < NUM_CURVES; ++j) {
		// knots: the first point and every whole degree after it
		std::vector<double> x(1, FIRST_TEMPERATURE[j]), y(1, FIRST_HUMIDITY[j]);
		for (unsigned int deg = 0; deg <= 30; ++deg) {
			// The strict comparison skips the zero entries before the start and avoids a doubled
			// knot: a start at 6.0 continues with 7, one at 3.25 with 4.
			if (deg > FIRST_TEMPERATURE[j]) {
				x.push_back(deg);
				y.push_back(WHOLE_DEGREES[j][deg]);
			}
		}
		// the curve in quarter degrees, humidities to three decimals
		std::vector<double> xs;
		// The start temperatures are multiples of 0.25, so the cast loses nothing: 3.25 gives q =
		// 13, and q = 120 is 30 C.
		for (unsigned int q = static_cast<unsigned int>(FIRST_TEMPERATURE[j]*4); q <= 120; ++q)
			xs.push_back(q*0.25);
		std::vector<double> ys = monotoneCubic(x, y, xs);
		for (double & v : ys)
			v = std::round(v*1000)/1000;
		m_curves[FILLED_CLASS][j].setValues(xs, ys);
		m_titles[FILLED_CLASS][j] = TITLES[j];
	}
}


// An index out of range gives an empty spline instead of an exception. A valid class other than
// FILLED_CLASS returns a spline the constructor never set.
LinearSpline MouldGrowthIsopleths::curve(unsigned int substrateClass, unsigned int curveIndex) const {
	if (substrateClass >= NUM_SUBSTRATE_CLASSES || curveIndex >= NUM_CURVES)
		return LinearSpline();
	return m_curves[substrateClass][curveIndex];
}


std::string MouldGrowthIsopleths::curveTitle(unsigned int substrateClass, unsigned int curveIndex) const {
	if (substrateClass >= NUM_SUBSTRATE_CLASSES || curveIndex >= NUM_CURVES)
		return std::string();
	return m_titles[substrateClass][curveIndex];
}


// Values are used as stored, without unit conversion: times must be in hours, temperatures in C
// and humidities in %. The result has one sum per curve, all 0 for fewer than two time points.
std::vector<double> MouldGrowthIsopleths::germinationSums(const UnitVector & times, const UnitVector & temperatures,
	const UnitVector & relativeHumidities) const
{
	const std::vector<double> & t = times.m_data;
	const std::vector<double> & temp = temperatures.m_data;
	const std::vector<double> & rh = relativeHumidities.m_data;
	if (t.size() != temp.size() || t.size() != rh.size())
		throw Exception(MessageFormatter("Time, temperature and humidity series differ in length (%1, %2, %3 values).")
			.arg(t.size()).arg(temp.size()).arg(rh.size()), "[MouldGrowthIsopleths::germinationSums]");

	std::vector<double> sums(NUM_CURVES, 0.0);
	for (std::size_t i = 1; i < t.size(); ++i) {
		const double t0 = t[i - 1];
		const double t1 = t[i];
		const double h0 = rh[i - 1];
		const double h1 = rh[i];
		// a gap in the data (not-a-number) counts for nothing
		if (!std::isfinite(t0) || !std::isfinite(t1) || !std::isfinite(h0) || !std::isfinite(h1)
			|| !std::isfinite(temp[i - 1]) || !std::isfinite(temp[i]))
			continue;
		for (unsigned int j = 0; j < NUM_CURVES; ++j) {
			const LinearSpline & c = m_curves[FILLED_CLASS][j];
			const double c0 = c.value(temp[i - 1]);
			const double c1 = c.value(temp[i]);
			double d;
			// Being exactly on the limit counts as above it.
			if (h0 >= c0 && h1 >= c1)
				d = t1 - t0;
			else if (h0 < c0 && h1 < c1)
				d = 0;
			else {
				// humidity and limit change linearly in time; they cross at tStar
				const double tStar = ((c0*t1 - c1*t0) - (h0*t1 - h1*t0))/((h1 - h0) - (c1 - c0));
				// Only the part of the interval on the wet side of the crossing counts. With time
				// 10 to 12, humidity 80 to 100 and a constant limit of 90, tStar is 11 and d is 1.
				d = (h1 >= c1) ? t1 - tStar : tStar - t0;
			}
			// 12 hours above curve 2 add 12/(24*4) = 0.125, so a sum of 1 means the germination
			// time is reached. The limit curve has no such time and adds 1 per interval touched,
			// whatever its length.
			if (j < 5)
				d /= 24*GERMINATION_DAYS[j];
			else
				d = (d > 0) ? 1 : 0;
			sums[j] += d;
		}
	}
	return sums;
}

} // namespace ZEK
