#include <ZEK/ScalarFunction.h>

#include <cmath>

namespace ZEK {

ScalarFunction::~ScalarFunction() = default;


double ScalarFunction::derivative(double x) const {
	double h = std::fabs(x)*1e-8;
	if (h == 0)
		h = 1e-8;
	const double x2 = x - h;
	// divide by the difference of the arguments actually evaluated, which is not exactly -h
	return (value(x2) - value(x))/(x2 - x);
}

} // namespace ZEK
