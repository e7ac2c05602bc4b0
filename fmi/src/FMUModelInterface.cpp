#include <ODEKIT/FMUModelInterface.h>

namespace ODEKIT {

FMUModelInterface::~FMUModelInterface() = default;

void FMUModelInterface::setRealParameter(int, double) {}
void FMUModelInterface::setIntegerParameter(int, int) {}
void FMUModelInterface::setStringParameter(int, const std::string &) {}
void FMUModelInterface::setBooleanParameter(int, bool) {}

void FMUModelInterface::getRealParameter(int, double &) {}
void FMUModelInterface::getInteger(int, int &) {}
void FMUModelInterface::getString(int, std::string & value) { value.clear(); }
void FMUModelInterface::getBoolean(int, int &) {}

void FMUModelInterface::updateToIntegratorTime() {}
void FMUModelInterface::completedIntegratorStep(double, const double *) {}

} // namespace ODEKIT
