#ifndef ODEKIT_FMUModelInterfaceH
#define ODEKIT_FMUModelInterfaceH

#include <string>

namespace ODEKIT {

/*! The model's side of an FMU: setting and getting parameters and variables by value reference.
	Every operation does nothing by default, but setting an integer, string or boolean throws
	ZEK::Exception (no such variable); a model overrides what it supports.
*/
class FMUModelInterface {
public:
	virtual ~FMUModelInterface();

	virtual void setRealParameter(int varID, double value);
	virtual void setIntegerParameter(int varID, int value);
	virtual void setStringParameter(int varID, const std::string & value);
	virtual void setBooleanParameter(int varID, bool value);

	virtual void getRealParameter(int varID, double & value);
	virtual void getInteger(int varID, int & value);
	/*! Sets an empty text by default. */
	virtual void getString(int varID, std::string & value);
	virtual void getBoolean(int varID, int & value);

	/*! Evaluates the model at the integrator's current time and state. */
	virtual void updateToIntegratorTime();
	/*! Called by the host after a completed step of its own integrator (model exchange). */
	virtual void completedIntegratorStep(double t, const double * y);
};

} // namespace ODEKIT

#endif // ODEKIT_FMUModelInterfaceH
