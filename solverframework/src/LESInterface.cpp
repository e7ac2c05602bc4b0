/*
 * Gives linear equation solvers neutral defaults, so that a derived class overrides just the
 * statistics and serialization it supports.
 */
#include "ODEKIT/LESInterface.h"

namespace ODEKIT {

LESInterface::~LESInterface() = default;

void LESInterface::writeStatisticsHeader(const ZEK::Path & /*logDir*/, bool /*restart*/) {}

void LESInterface::writeStatistics(double /*t*/) {}

// Without an open statistics file, as after the empty default writeStatisticsHeader, there is
// nothing to flush.
void LESInterface::flushStatistics() {
	if (m_statsFileStream != nullptr)
		m_statsFileStream->flush();
}

void LESInterface::writeMetrics(double /*totalTime*/, std::ostream * /*metricsStream*/) {}

std::size_t LESInterface::serializationSize() const { return 0; }

void LESInterface::serialize(void *& /*dataPtr*/) const {}

void LESInterface::deserialize(void *& /*dataPtr*/) {}

std::string LESInterface::failureDiagnostics() const { return std::string(); }

} // namespace ODEKIT
