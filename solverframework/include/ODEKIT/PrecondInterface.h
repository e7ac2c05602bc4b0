#ifndef ODEKIT_PrecondInterfaceH
#define ODEKIT_PrecondInterfaceH

#include <cstddef>
#include <memory>
#include <ostream>

namespace ZEK {
	class Path;
}

namespace ODEKIT {

class ModelInterface;
class IntegratorInterface;
class JacobianInterface;

/*! A preconditioner P for the iterative linear solvers. */
class PrecondInterface {
public:
	/*! Side on which the preconditioner is applied. */
	enum side_t {
		Left	= 1,
		Right	= 2,
		Both	= 3
	};

	explicit PrecondInterface(side_t side);
	virtual ~PrecondInterface();

	/*! The side given to the constructor. */
	virtual side_t preconditionerSide() const = 0;
	/*! Binds model, integrator and Jacobian (may be null). */
	virtual void init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) = 0;
	/*! Sets the preconditioner up; jacobianUpdated tells whether fresh Jacobian data was used.
		0 = success. */
	virtual int setupODE(double t, const double * y, const double * ydot, bool jacobianOk,
						 bool & jacobianUpdated, double gamma) = 0;
	/*! z = P^-1 r; 0 = success. */
	virtual int solveODE(double t, const double * y, const double * ydot, const double * r, double * z,
						 double gamma, double delta, int lr) = 0;
	/*! Opens the statistics file: new with header, or appended without header on restart. */
	virtual void writeStatisticsHeader(const ZEK::Path & logDir, bool restart);
	/*! Appends one statistics row for time t. */
	virtual void writeStatistics(double t);
	/*! Writes the buffered statistics rows to the file (rows are not flushed one by one). */
	void flushStatistics();
	/*! Number of model evaluations spent in preconditioner setups. */
	virtual unsigned int nRHSEvals() const = 0;

	/*! Bytes of the state; 0 = nothing stored. */
	virtual std::size_t serializationSize() const;
	/*! Writes the state at dataPtr and advances it. */
	virtual void serialize(void *& dataPtr) const;
	/*! Reads the state from dataPtr and advances it. */
	virtual void deserialize(void *& dataPtr);

protected:
	/*! Statistics file, opened by writeStatisticsHeader(). */
	std::unique_ptr<std::ostream>	m_statsStream;
	/*! Borrowed, set by init(). */
	IntegratorInterface *			m_integrator = nullptr;
	/*! Borrowed, set by init(). */
	ModelInterface *				m_model = nullptr;
	/*! Constructor argument. */
	side_t							m_side;
};

} // namespace ODEKIT

#endif // ODEKIT_PrecondInterfaceH
