#include "ODEKIT/IntegratorInterface.h"

namespace ODEKIT {

IntegratorInterface::~IntegratorInterface() = default;

void IntegratorInterface::writeStatisticsHeader(const ZEK::Path & /*logDir*/, bool /*restart*/) {}

void IntegratorInterface::writeStatistics() {}

void IntegratorInterface::writeMetrics(double /*totalSeconds*/, std::ostream * /*summary*/) {}

std::size_t IntegratorInterface::serializationSize() const { return 0; }

void IntegratorInterface::serialize(void *& /*dataPtr*/) const {}

void IntegratorInterface::deserialize(void *& /*dataPtr*/) {}

LESInterface * IntegratorInterface::ownLESSolver() { return nullptr; }

} // namespace ODEKIT
