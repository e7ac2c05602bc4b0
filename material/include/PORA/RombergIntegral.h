#ifndef PORA_RombergIntegralH
#define PORA_RombergIntegralH

namespace ZEK {
	class ScalarFunction;
}

namespace PORA {

/*! Integral of f from a to b by Romberg integration.

	The interval is mapped onto t in [-1, 1] with x = a + (b-a)/2 (1 + 1.5 t - 0.5 t^3), so that the
	integrand f(x(t)) (1 - t^2) vanishes at both ends and peaks near the limits are resolved well.
	Trapezoid sums are refined level by level (2^k new points on level k) and extrapolated with
	Richardson's scheme; the iteration stops when two successive estimates differ by less than
	16 tol |estimate|, or after 20 levels (2^20 - 1 function evaluations).

	\param f The integrand.
	\param a Lower limit.
	\param b Upper limit.
	\param tol Relative tolerance.
	\return The integral; negative when b < a.
*/
double rombergIntegral(const ZEK::ScalarFunction & f, double a, double b, double tol);

} // namespace PORA

#endif // PORA_RombergIntegralH
