/*
 * Supplies the defaults of a preconditioner: no statistics and no serialized data. A derived class
 * that stores data overrides the size, write and read methods together, as the defaults leave
 * dataPtr where it is.
 */
#include "ODEKIT/PrecondInterface.h"

#include <ostream>

namespace ODEKIT {

PrecondInterface::PrecondInterface(side_t side) :
	m_side(side)
{
}

PrecondInterface::~PrecondInterface() = default;

void PrecondInterface::writeStatisticsHeader(const ZEK::Path & /*logDir*/, bool /*restart*/) {}

void PrecondInterface::writeStatistics(double /*t*/) {}

void PrecondInterface::flushStatistics() {
	if (m_statsStream != nullptr)
		m_statsStream->flush();
}

std::size_t PrecondInterface::serializationSize() const { return 0; }

void PrecondInterface::serialize(void *& /*dataPtr*/) const {}

void PrecondInterface::deserialize(void *& /*dataPtr*/) {}

} // namespace ODEKIT
