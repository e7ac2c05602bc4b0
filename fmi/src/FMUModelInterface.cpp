/*
 * Supplies the fallback behaviour for models that override only some of the FMU calls. Typed
 * setters other than the real one fail loudly with the value reference, while the remaining calls
 * return quietly.
 */
#include <ODEKIT/FMUModelInterface.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace ODEKIT {

FMUModelInterface::~FMUModelInterface() = default;

// Unlike the setters below, this drops the value silently, so a model with real inputs must
// override it.
void FMUModelInterface::setRealParameter(int, double) {}
// a value set for a variable the model does not declare would be dropped without a word: refused
void FMUModelInterface::setIntegerParameter(int varID, int) {
	throw ZEK::Exception(ZEK::MessageFormatter("No such integer variable with value reference %1.").arg(varID),
						 "[FMUModelInterface::setIntegerParameter]");
}
void FMUModelInterface::setStringParameter(int varID, const std::string &) {
	throw ZEK::Exception(ZEK::MessageFormatter("No such string variable with value reference %1.").arg(varID),
						 "[FMUModelInterface::setStringParameter]");
}
void FMUModelInterface::setBooleanParameter(int varID, bool) {
	throw ZEK::Exception(ZEK::MessageFormatter("No such boolean variable with value reference %1.").arg(varID),
						 "[FMUModelInterface::setBooleanParameter]");
}

// The caller's variable keeps what it held, so it needs a value before the call unless the model
// overrides this.
void FMUModelInterface::getRealParameter(int, double &) {}
void FMUModelInterface::getInteger(int, int &) {}
void FMUModelInterface::getString(int, std::string & value) { value.clear(); }
void FMUModelInterface::getBoolean(int, int &) {}

void FMUModelInterface::updateToIntegratorTime() {}
void FMUModelInterface::completedIntegratorStep(double, const double *) {}

} // namespace ODEKIT
