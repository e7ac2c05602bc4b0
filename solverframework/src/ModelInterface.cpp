/*
 * Supplies defaults for the optional parts of a model, so that a simple model need not implement
 * outputs, serialization or diagnostics. The getters for solver components return null, meaning
 * that the model brings none of its own.
 */
#include "ODEKIT/ModelInterface.h"

#include <ZEK/Time.h>

namespace ODEKIT {

ModelInterface::~ModelInterface() = default;

void ModelInterface::writeOutputs(double /*t*/, const double * /*y*/) {}

void ModelInterface::finalizeOutputs() {}

std::string ModelInterface::simTime2DateTimeString(double t) const {
	return ZEK::Time(0, t).toDateTimeString();
}

void ModelInterface::stepCompleted(double /*t*/, const double * /*y*/) {}

LESInterface * ModelInterface::lesInterface() { return nullptr; }

IntegratorInterface * ModelInterface::integratorInterface() { return nullptr; }

PrecondInterface * ModelInterface::preconditionerInterface() { return nullptr; }

JacobianInterface * ModelInterface::jacobianInterface() { return nullptr; }

OutputScheduler * ModelInterface::outputScheduler() { return nullptr; }

// Goes together with hasErrorWeightsFunction: LESGMRES::setup calls it only if that returns true,
// so a model with its own weights has to override both.
int ModelInterface::calculateErrorWeights(const double * /*y*/, double * /*weights*/) { return 0; }

bool ModelInterface::hasErrorWeightsFunction() { return false; }

std::size_t ModelInterface::serializationSize() const { return 0; }

void ModelInterface::serialize(void *& /*dataPtr*/) const {}

void ModelInterface::deserialize(void *& /*dataPtr*/) {}

void ModelInterface::writeMetrics(double /*totalSeconds*/, std::ostream * /*summary*/) {}

void ModelInterface::writeStateDiagnostics(std::ostream & /*out*/) const {}

// Fallback name for messages, for instance "state #7" for i = 7.
std::string ModelInterface::stateDescription(unsigned int i) const {
	return "state #" + std::to_string(i);
}

bool ModelInterface::autoIntegratorReinitEnabled() const { return true; }

} // namespace ODEKIT
