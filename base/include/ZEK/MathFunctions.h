#ifndef ZEK_MathFunctionsH
#define ZEK_MathFunctionsH

#include <cmath>
#include <cstdint>
#include <string>

namespace ZEK {

namespace detail {

/*! Throw helpers of the checked math functions, kept out of line so that the
	inline checks below stay small. Each throws a ZEK::Exception naming the value.
*/
[[noreturn]] void throwLogArgument(double x, const char * location);
[[noreturn]] void throwExponentTooLarge(double p, const char * location);
[[noreturn]] void throwNegativeBase(double b);
[[noreturn]] void throwNegativeSqrtArgument(double x);

} // namespace detail

/*! Decimal logarithm; throws for x <= 0 instead of returning -inf or NaN. */
inline double f_log10(double x) {
	if (x <= 0)
		detail::throwLogArgument(x, "[ZEK::f_log10]");
	return std::log10(x);
}

/*! Natural logarithm; throws for x <= 0. */
inline double f_log(double x) {
	if (x <= 0)
		detail::throwLogArgument(x, "[ZEK::f_log]");
	return std::log(x);
}

/*! 10 to the power p; throws for p > 50 (no lower limit, large negative p give 0). */
inline double f_pow10(double p) {
	if (p > 50)
		detail::throwExponentTooLarge(p, "[ZEK::f_pow10]");
	return std::pow(10.0, p);
}

/*! b to the power p; throws for a negative base, then for p > 50. */
inline double f_pow(double b, double p) {
	if (b < 0)
		detail::throwNegativeBase(b);
	if (p > 50)
		detail::throwExponentTooLarge(p, "[ZEK::f_pow]");
	return std::pow(b, p);
}

/*! Square root; throws for x < 0. */
inline double f_sqrt(double x) {
	if (x < 0)
		detail::throwNegativeSqrtArgument(x);
	return std::sqrt(x);
}

/*! e to the power x, unchecked. */
inline double f_exp(double x) {
	return std::exp(x);
}

/*! Cubic smooth step from 0 (x <= 0) to 1 (x >= w), 3t^2 - 2t^3 with t = x/w in between. */
inline double smoothStep(double x, double w) {
	if (x <= 0)
		return 0;
	if (x >= w)
		return 1;
	const double s = 1 - x / w;
	return (2 * s - 3) * s * s + 1;
}

/*! 3x^2 - 2x^3 without clamping. */
inline double smoothStepUnit(double x) {
	const double s = 1 - x;
	return (2 * s - 3) * s * s + 1;
}

/*! True when a and b differ by at most 1e-10 (absolute tolerance, both ends included). */
inline bool fuzzyEqual(double a, double b) {
	return a <= b + 1e-10 && b <= a + 1e-10;
}

/*! SuperFastHash (32-bit) of a byte buffer; 0 for a null buffer or a length <= 0. */
std::uint32_t superFastHash(const char * data, int len);

/*! SuperFastHash of the bytes of a text; 0 for an empty text. */
std::uint32_t superFastHash(const std::string & text);

} // namespace ZEK

#endif // ZEK_MathFunctionsH
