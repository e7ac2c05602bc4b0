#include <PORA/RombergIntegral.h>

#include <cmath>

#include <ZEK/ScalarFunction.h>

namespace PORA {

double rombergIntegral(const ZEK::ScalarFunction & f, double a, double b, double tol) {
	// Number of refinement levels; level k adds 2^k points.
	const int MAX_LEVELS = 20;

	const double halfWidth = 0.5 * (b - a);
	// The integrand in the variable t; the constant factor 0.75 (b-a) of dx/dt is applied at the end.
	auto g = [&](double t) {
		const double x = a + halfWidth * (1 + 1.5 * t - 0.5 * t * t * t);
		return f.value(x) * (1 - t * t);
	};

	// One row of the Richardson table, extrapolated in place; row k holds k+2 entries.
	double prevRow[MAX_LEVELS + 2];
	double row[MAX_LEVELS + 2];
	prevRow[0] = 0; // trapezoid sum with the two end points only: both values are 0
	double trapezoid = 0;
	double previousEstimate = 0;
	double estimate = 0;

	for (int k = 0; k < MAX_LEVELS; ++k) {
		const unsigned long n = 1ul << k;
		const double h = 2.0 / static_cast<double>(n);
		double sum = 0;
		for (unsigned long i = 0; i < n; ++i)
			sum += g(-1 + h * (static_cast<double>(i) + 0.5));
		trapezoid = 0.5 * (trapezoid + h * sum);

		row[0] = trapezoid;
		double factor = 1;
		for (int j = 1; j <= k + 1; ++j) {
			factor *= 4;
			row[j] = (factor * row[j - 1] - prevRow[j - 1]) / (factor - 1);
		}
		estimate = row[k + 1];
		if (16 * tol * std::fabs(estimate) > std::fabs(estimate - previousEstimate))
			break;
		previousEstimate = estimate;
		for (int j = 0; j <= k + 1; ++j)
			prevRow[j] = row[j];
	}
	return 0.75 * (b - a) * estimate;
}

} // namespace PORA
