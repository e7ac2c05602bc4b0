#ifndef ODEKIT_LESInterfaceH
#define ODEKIT_LESInterfaceH

#include <cstddef>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

namespace ZEK {
	class Path;
}

namespace ODEKIT {

class ModelInterface;
class IntegratorInterface;
class PrecondInterface;
class JacobianInterface;

/*! A linear equation solver for the Newton matrix M = I - gamma*J.

	With the CVODE integrator the solver attaches a SUNDIALS linear solver to the integrator
	(IntegratorSundialsCVODE::attachLinearSolver) and CVODE sets up and solves by itself; with
	the implicit Euler integrator it does the work in setup() and solve().

	Result codes of setup() and solve(): 0 success, > 0 recoverable failure (for example a
	singular matrix: the integrator retries with a smaller step), < 0 unrecoverable failure.
	A failed factorisation is always reported, never solved with.
*/
class LESInterface {
public:
	virtual ~LESInterface();

	/*! Binds model, integrator, preconditioner and Jacobian (the last two may be null); called
		from the integrator's init(), again after every re-initialisation. Throws ZEK::Exception. */
	virtual void init(ModelInterface * model, IntegratorInterface * integrator,
					  PrecondInterface * precond, JacobianInterface * jacobian) = 0;
	/*! Builds and factorises (or prepares) M = I - gamma*J at state y with right-hand side ydot. */
	virtual int setup(const double * y, const double * ydot, double gamma) = 0;
	/*! Solves M x = b in place (b becomes x). */
	virtual int solve(double * b) = 0;

	/*! Opens the statistics file: new with header, or appended without header on restart. */
	virtual void writeStatisticsHeader(const ZEK::Path & logDir, bool restart);
	/*! Appends one statistics row for time t. */
	virtual void writeStatistics(double t);
	/*! Writes the buffered statistics rows to the file (rows are not flushed one by one). */
	void flushStatistics();
	/*! Writes the solver's lines of the final statistics; metricsStream may be null. */
	virtual void writeMetrics(double totalTime, std::ostream * metricsStream);
	/*! Takes the counters over from the integrator's linear solver module where it counts. */
	virtual void updateCounters() = 0;

	/*! Bytes of the solver's state; 0 = nothing stored. */
	virtual std::size_t serializationSize() const;
	/*! Writes the state at dataPtr and advances it. */
	virtual void serialize(void *& dataPtr) const;
	/*! Reads the state from dataPtr and advances it. */
	virtual void deserialize(void *& dataPtr);

	/*! Text that describes the solver's last matrix, posted as a warning by the integrator after
		a failed step; empty when the solver has nothing to tell. */
	virtual std::string failureDiagnostics() const;

protected:
	/*! Model right-hand side evaluations made for this solver. */
	int								m_statNumRHSEvals = 0;
	/*! Borrowed, set by init(). */
	IntegratorInterface *			m_integrator = nullptr;
	/*! Borrowed, set by init(). */
	ModelInterface *				m_model = nullptr;
	/*! Statistics file, opened by writeStatisticsHeader(). */
	std::unique_ptr<std::ofstream>	m_statsFileStream;
	/*! Relative part of the difference increment d_j = |y_j|*m_relTol + m_absTol. */
	double							m_relTol = 1e-7;
	/*! Absolute part of the difference increment. */
	double							m_absTol = 1e-8;
};

} // namespace ODEKIT

#endif // ODEKIT_LESInterfaceH
