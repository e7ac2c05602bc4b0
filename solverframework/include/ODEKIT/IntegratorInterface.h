#ifndef ODEKIT_IntegratorInterfaceH
#define ODEKIT_IntegratorInterfaceH

#include <cstddef>
#include <iosfwd>

namespace ZEK {
	class Path;
}

namespace ODEKIT {

class ModelInterface;
class LESInterface;
class PrecondInterface;
class JacobianInterface;

/*! A time integrator as the solver framework drives it.

	Serialisation: serializationSize() gives the exact number of bytes (0 = not supported),
	serialize() writes that many at dataPtr and moves dataPtr past them, deserialize() reads
	them back into an integrator configured like the writer.
*/
class IntegratorInterface {
public:
	virtual ~IntegratorInterface();

	/*! Constant display name. */
	virtual const char * identifier() const = 0;
	/*! (Re)starts the integration at t0 with state y0 (n values, copied). les, precond and
		jacobian may be null; they are initialised and connected here. Throws ZEK::Exception
		on failure. May be called again at any time, which discards all integrator state. */
	virtual void init(ModelInterface * model, double t0, const double * y0,
					  LESInterface * les, PrecondInterface * precond, JacobianInterface * jacobian) = 0;
	/*! Takes one step of the integrator's own choice of size; 1 = success. */
	virtual int step() = 0;
	/*! Integrator time (end of the last step; t0 after init()). */
	virtual double t() const = 0;
	/*! Current step size. */
	virtual double dt() const = 0;
	/*! State at time t within the last step. At exactly t() the integrator's own solution,
		which later calls leave untouched; otherwise an interpolation buffer that the next call
		overwrites. */
	virtual const double * y_out(double t) = 0;

	/*! Opens the statistics file in logDir: new with header, or appended without header
		when restart is true. */
	virtual void writeStatisticsHeader(const ZEK::Path & logDir, bool restart);
	/*! Appends one statistics row. */
	virtual void writeStatistics();
	/*! Writes the buffered statistics rows to the file (rows are not flushed one by one). */
	virtual void flushStatistics();
	/*! Writes the integrator's lines of the final statistics; summary may be null. */
	virtual void writeMetrics(double totalSeconds, std::ostream * summary);

	/*! Bytes of the complete integrator state; 0 = serialisation not supported. */
	virtual std::size_t serializationSize() const;
	/*! Writes the state at dataPtr and advances it. */
	virtual void serialize(void *& dataPtr) const;
	/*! Reads the state from dataPtr and advances it. */
	virtual void deserialize(void *& dataPtr);

	/*! A linear equation solver that the integrator brings itself and that takes the place of the
		model's solver in the solver framework (the ADI integrator's line solver); null by default. */
	virtual LESInterface * ownLESSolver();

	/*! The first step size of an integrator from the model's proposal dt0: dt0 raised to dtMin
		(when dtMin > 0) and limited to dtMax (when dtMax > 0). Throws ZEK::Exception, naming funcId, unless the result is a finite number
		above 0 (a step of 0 or NaN never ends the run). */
	static double checkedInitialStep(double dt0, double dtMin, double dtMax, const char * funcId);

protected:
	/*! y_out() of the integrators that keep the states before (yPrev) and after (y) their
		last step of size step ending at tEnd: y itself at tEnd, else the linear interpolation
		into yOut (times before the step extrapolate, times after it give y). n values each. */
	static const double * interpolateLastStep(double t, double tEnd, double step, unsigned int n,
											  const double * yPrev, const double * y, double * yOut);
};

} // namespace ODEKIT

#endif // ODEKIT_IntegratorInterfaceH
