#include "ODEKIT/OutputScheduler.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ODEKIT {

OutputScheduler::~OutputScheduler() = default;

double OutputScheduler::nextOutputTime(double t) {
	// hour index truncated towards zero, as a 32-bit integer; beyond that range (about 245000
	// years) the conversion would be undefined, the truncation in double gives the same hour
	double hours = t/3600;
	double k;
	if (std::fabs(hours) < static_cast<double>(std::numeric_limits<std::int32_t>::max()))
		k = static_cast<std::int32_t>(hours);
	else
		k = std::trunc(hours);
	double candidate = k*3600.0;
	if (t + 3.6e-5 > candidate)
		return candidate + 3600;
	return candidate;
}


bool OutputScheduler::outputDue(double tOut, double t) const {
	return withinOutputTolerance(tOut, t);
}


bool OutputScheduler::writesRowsAt(double /*t*/) const {
	return true;
}

} // namespace ODEKIT
