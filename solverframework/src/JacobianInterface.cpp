/*
 * Supplies default serialization for Jacobians without state: the size is zero and nothing is
 * written or read.
 */
#include "ODEKIT/JacobianInterface.h"

namespace ODEKIT {

JacobianInterface::~JacobianInterface() = default;

std::size_t JacobianInterface::serializationSize() const { return 0; }

void JacobianInterface::serialize(void *& /*dataPtr*/) const {}

void JacobianInterface::deserialize(void *& /*dataPtr*/) {}

} // namespace ODEKIT
