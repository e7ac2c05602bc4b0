#ifndef ODEKIT_LESBTridiagH
#define ODEKIT_LESBTridiagH

#include <vector>

#include <ZEKMK/BlockTridiagMatrix.h>

#include <nvector/nvector_serial.h>
#include <sundials/sundials_matrix.h>

#include <ODEKIT/LESInterfaceDirect.h>

namespace ODEKIT {

/*! Direct solver for block-tridiagonal Newton matrices (numBlocks grid elements, blockSize
	unknowns per element, unknowns stored element by element).

	With the CVODE integrator it attaches the block-tridiagonal SUNMatrix and linear solver and
	fills the Jacobian in CVODE's Jacobian callback by difference quotients over three groups of
	blocks (3*blockSize right-hand side evaluations per Jacobian, counted here). With the
	implicit Euler integrator it builds, factorises (with pivoting) and solves M = I - gamma*J
	itself. The block factorisation needs at least 4 blocks: init() refuses fewer.
*/
class LESBTridiag : public LESInterfaceDirect {
public:
	LESBTridiag(int numBlocks, int blockSize);

	void init(ModelInterface * model, IntegratorInterface * integrator,
			  PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! Own path: M = I - gamma*J by difference quotients, block LU with pivoting.
		Returns 0, or 1 when the factorisation fails (singular diagonal block). */
	int setup(const double * y, const double * ydot, double gamma) override;
	/*! Own path: solves M x = b in place; 0, or -1 without a valid factorisation. */
	int solve(double * b) override;
	/*! Jacobian evaluations from CVODE, right-hand side evaluations of the difference quotients
		counted here (since the last init(), plus the offsets). */
	void updateCounters() override;

	/*! CVODE Jacobian callback (CVLsJacFn); the matrix carries the solver object. */
	static int jacobianFunction(double t, N_Vector y, N_Vector fy, SUNMatrix J, void * userData,
								N_Vector tmp1, N_Vector tmp2, N_Vector tmp3);

	/*! Number of block rows (grid elements). */
	int							m_numBlocks;
	/*! Size of the square blocks. */
	int							m_blockSize;
	/*! Number of unknowns (own path). */
	unsigned int				m_n = 0;
	/*! Newton matrix of the own path (with pivots). */
	ZEKMK::BlockTridiagMatrix	m_matrix;
	/*! Perturbed state, right-hand side there, increments (own path). */
	std::vector<double>			m_yMod;
	std::vector<double>			m_ydotMod;
	std::vector<double>			m_dy;

private:
	/*! Right-hand side evaluations of the CVODE Jacobian callback since init(). */
	unsigned int				m_dqRHSEvals = 0;
	/*! Own path: the last setup() factorised the matrix. */
	bool						m_factorised = false;
	/*! Time of the CVODE callback's evaluations. */
	double						m_dqTime = 0;

	static int dqRightHandSide(const double * y, double * ydot, void * data);
};

} // namespace ODEKIT

#endif // ODEKIT_LESBTridiagH
