#include "ODEKIT/IntegratorInterface.h"

#include <algorithm>

#include <ZEKMK/VectorOperations.h>

namespace ODEKIT {

IntegratorInterface::~IntegratorInterface() = default;

void IntegratorInterface::writeStatisticsHeader(const ZEK::Path & /*logDir*/, bool /*restart*/) {}

void IntegratorInterface::writeStatistics() {}

void IntegratorInterface::flushStatistics() {}

void IntegratorInterface::writeMetrics(double /*totalSeconds*/, std::ostream * /*summary*/) {}

std::size_t IntegratorInterface::serializationSize() const { return 0; }

void IntegratorInterface::serialize(void *& /*dataPtr*/) const {}

void IntegratorInterface::deserialize(void *& /*dataPtr*/) {}

LESInterface * IntegratorInterface::ownLESSolver() { return nullptr; }

const double * IntegratorInterface::interpolateLastStep(double t, double tEnd, double step, unsigned int n,
														const double * yPrev, const double * y, double * yOut)
{
	if (t == tEnd)
		return y;
	const double a = (tEnd - std::min(t, tEnd))/step;
	ZEKMK::vector_linear_sum(n, a, yPrev, 1 - a, y, yOut);
	return yOut;
}

} // namespace ODEKIT
