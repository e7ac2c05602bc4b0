#include "ODEKIT/OutputScheduler.h"

#include <cstdint>

namespace ODEKIT {

OutputScheduler::~OutputScheduler() = default;

double OutputScheduler::nextOutputTime(double t) {
	// hour index truncated towards zero, as a 32-bit integer
	std::int32_t k = static_cast<std::int32_t>(t/3600);
	double candidate = k*3600.0;
	if (t + 3.6e-5 > candidate)
		return candidate + 3600;
	return candidate;
}

} // namespace ODEKIT
