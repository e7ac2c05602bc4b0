#ifndef ODEKIT_ModelInterfaceH
#define ODEKIT_ModelInterfaceH

#include <cstddef>
#include <iosfwd>
#include <string>

namespace ODEKIT {

class LESInterface;
class IntegratorInterface;
class PrecondInterface;
class JacobianInterface;
class OutputScheduler;

/*! An initial value problem dy/dt = f(t, y) with n unknowns, together with the numerics that
	integrate it, the outputs it writes and the restart data it contributes.

	Status codes of setTime(), setY() and ydot(): 0 success, 1 recoverable error (the integrator
	may retry with a smaller step), any other value (2) unrecoverable. Models report evaluation
	problems only through these codes and never throw from them.

	Pointers handed across the interface are borrowed: the receiver copies what it needs.
	The numerics objects returned by the accessors stay owned by the model; callers borrow them
	for the model's lifetime, and a model returns the same object on every call.
*/
class ModelInterface {
public:
	virtual ~ModelInterface();

	/*! Number of unknowns n. */
	virtual unsigned int n() const = 0;
	/*! Initial state (n values) at t0(). */
	virtual const double * y0() const = 0;
	/*! Start time in seconds. */
	virtual double t0() const = 0;
	/*! Proposed initial step size in seconds. */
	virtual double dt0() const = 0;
	/*! End time of the integration in seconds. */
	virtual double tEnd() const = 0;
	/*! Makes t the time of the next evaluation; status code. */
	virtual int setTime(double t) = 0;
	/*! The time last set. */
	virtual double t() const = 0;
	/*! Makes y (n values, copied) the state of the next evaluation; status code. */
	virtual int setY(const double * y) = 0;
	/*! Evaluates f for the time and state set before and writes n values to ydot; a null
		pointer only updates the model's internal states. Status code. */
	virtual int ydot(double * ydot) = 0;

	/*! Writes all outputs due at time t for state y. */
	virtual void writeOutputs(double t, const double * y);
	/*! Called once after the last step of a run. */
	virtual void finalizeOutputs();
	/*! Calendar text of simulation time t (year 0 plus t seconds), used in progress lines. */
	virtual std::string simTime2DateTimeString(double t) const;
	/*! Notification after a completed step with the state reached. */
	virtual void stepCompleted(double t, const double * y);

	/*! The model's linear equation solver, or null. */
	virtual LESInterface * lesInterface();
	/*! The model's integrator, or null. */
	virtual IntegratorInterface * integratorInterface();
	/*! The model's preconditioner, or null. */
	virtual PrecondInterface * preconditionerInterface();
	/*! The model's Jacobian generator, or null. */
	virtual JacobianInterface * jacobianInterface();
	/*! The model's output scheduler, or null. */
	virtual OutputScheduler * outputScheduler();

	/*! Fills n error weights for state y; only called when hasErrorWeightsFunction() is true.
		The result is not evaluated. */
	virtual int calculateErrorWeights(const double * y, double * weights);
	/*! True when the integrator takes its error weights from calculateErrorWeights(). */
	virtual bool hasErrorWeightsFunction();

	/*! Bytes of the model's restart data, a multiple of 8. */
	virtual std::size_t serializationSize() const;
	/*! Writes the restart data at dataPtr. */
	virtual void serialize(void *& dataPtr) const;
	/*! Restores the restart data from dataPtr. */
	virtual void deserialize(void *& dataPtr);

	/*! Adds the model's lines to the final solver statistics; summary may be null. */
	virtual void writeMetrics(double totalSeconds, std::ostream * summary);
	/*! Writes a readable description of the current model state (after a failed step). */
	virtual void writeStateDiagnostics(std::ostream & out) const;
	/*! What state i of y is, for messages (for example "energy density of element #3 ..."); by
		default "state #i". */
	virtual std::string stateDescription(unsigned int i) const;
	/*! Whether the automatic integrator re-initialisation of the solver framework may act. */
	virtual bool autoIntegratorReinitEnabled() const;
};

} // namespace ODEKIT

#endif // ODEKIT_ModelInterfaceH
