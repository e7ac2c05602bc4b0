#ifndef ODEKIT_PrecondILUTH
#define ODEKIT_PrecondILUTH

#include <vector>

#include <ZEKMK/SparseMatrixCSR.h>

#include <ODEKIT/ILUT.h>
#include <ODEKIT/PrecondInterface.h>

namespace ODEKIT {

class JacobianSparse;

/*! Threshold incomplete LU preconditioner: the ILUT factors of I - gamma*J, rebuilt at every
	setup (at most m_lfil entries per row in L and in U, drop tolerance m_dropTol). */
class PrecondILUT : public PrecondInterface {
public:
	PrecondILUT(side_t side, int lfil);
	~PrecondILUT() override;

	side_t preconditionerSide() const override { return m_side; }
	/*! Needs a sparse Jacobian (JacobianSparseEID or JacobianSparseCSR). */
	void init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) override;
	/*! Assembles I - gamma*J and factorises it. Returns 0, or 1 (recoverable) when the
		factorisation fails; no solve then runs with incomplete factors. */
	int setupODE(double t, const double * y, const double * ydot, bool jacobianOk,
				 bool & jacobianUpdated, double gamma) override;
	/*! z = P^-1 r; returns -1 without complete factors. */
	int solveODE(double t, const double * y, const double * ydot, const double * r, double * z,
				 double gamma, double delta, int lr) override;
	unsigned int nRHSEvals() const override { return 0; }

	/*! The assembled values of I - gamma*J (8 bytes each); a setup must follow a restore. */
	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;

	/*! Borrowed. */
	JacobianSparse *		m_jacobian = nullptr;
	/*! I - gamma*J in compressed rows. */
	ZEKMK::SparseMatrixCSR	m_csr;
	/*! Row view of m_csr for the kernel. */
	SparseRowMatrix			m_rows;
	/*! The factors of the last setup. */
	ILUFactors				m_factors;
	/*! Largest number of kept entries per row in L and in U. */
	int						m_lfil;
	/*! Drop tolerance. */
	double					m_dropTol = 0.001;

private:
	std::vector<int>		m_rowLength;
	std::vector<int*>		m_rowColumns;
	std::vector<double*>	m_rowValues;
	bool					m_factorised = false;
};

} // namespace ODEKIT

#endif // ODEKIT_PrecondILUTH
