/*
 * Supplies the base behaviour of all integrators: optional features such as statistics and
 * serialization do nothing unless overridden. Two helpers are shared by the integrators, one to
 * validate the first step size and one to interpolate output.
 */
#include "ODEKIT/IntegratorInterface.h"

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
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

// A limit of 0 means no limit, and the upper one wins if both conflict. A proposal of 0.001 with a
// minimum of 0.01 becomes 0.01.
double IntegratorInterface::checkedInitialStep(double dt0, double dtMin, double dtMax, const char * funcId) {
	// the proposal itself must be a step: 0 or NaN raised to the smallest step would crawl
	if (!(dt0 > 0) || std::isnan(dt0))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid initial step size %1 s: a finite step above 0 is needed.")
							 .arg(dt0), funcId);
	double dt = dt0;
	if (dtMin > 0 && dt < dtMin)
		dt = dtMin;
	if (dtMax > 0 && dt > dtMax)
		dt = dtMax;
	if (!(dt > 0) || !std::isfinite(dt))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid initial step size %1 s: a finite step above 0 is needed.")
							 .arg(dt0), funcId);
	return dt;
}

const double * IntegratorInterface::interpolateLastStep(double t, double tEnd, double step, unsigned int n,
														const double * yPrev, const double * y, double * yOut)
{
	if (t == tEnd)
		return y;
	// The weight of the older states: with tEnd = 10 and step = 2, t = 9 gives 0.5. Times after
	// tEnd yield y.
	const double a = (tEnd - std::min(t, tEnd))/step;
	ZEKMK::vector_linear_sum(n, a, yPrev, 1 - a, y, yOut);
	return yOut;
}

} // namespace ODEKIT
