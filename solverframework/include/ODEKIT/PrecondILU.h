#ifndef ODEKIT_PrecondILUH
#define ODEKIT_PrecondILUH

#include <memory>

#include <ZEKMK/SparseMatrix.h>

#include <ODEKIT/PrecondInterface.h>

namespace ODEKIT {

class JacobianSparse;

/*! Incomplete LU preconditioner without fill-in on the pattern of a sparse Jacobian:
	P = ILU(0) of I - gamma*J. */
class PrecondILU : public PrecondInterface {
public:
	explicit PrecondILU(side_t side);

	side_t preconditionerSide() const override { return m_side; }
	/*! Needs a sparse Jacobian (JacobianSparseEID or JacobianSparseCSR). */
	void init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) override;
	/*! I - gamma*J from the Jacobian's current values, factorised in place.
		Returns 0, or 1 (recoverable) for a zero pivot. */
	int setupODE(double t, const double * y, const double * ydot, bool jacobianOk,
				 bool & jacobianUpdated, double gamma) override;
	int solveODE(double t, const double * y, const double * ydot, const double * r, double * z,
				 double gamma, double delta, int lr) override;
	unsigned int nRHSEvals() const override { return 0; }

	/*! The factorised values (8 bytes each). */
	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;

	/*! Borrowed. */
	JacobianSparse *						m_jacobian = nullptr;
	/*! I - gamma*J with its ILU(0) factors. */
	std::unique_ptr<ZEKMK::SparseMatrix>	m_matrix;
};

} // namespace ODEKIT

#endif // ODEKIT_PrecondILUH
