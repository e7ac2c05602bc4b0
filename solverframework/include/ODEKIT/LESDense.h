#ifndef ODEKIT_LESDenseH
#define ODEKIT_LESDenseH

#include <ZEKMK/DenseMatrix.h>

#include <ODEKIT/LESDirectDQ.h>

namespace ODEKIT {

/*! Direct solver with a dense Newton matrix; the generic default solver.
	With CVODE it attaches SUNDIALS' dense matrix and solver; with the implicit Euler integrator
	it builds M = I - gamma*J by finite differences (one model evaluation per column), factorises
	it in setup() and back-solves in solve().
*/
class LESDense : public LESDirectDQ {
public:
	LESDense() : LESDirectDQ("LESDense") {}

	void init(ModelInterface * model, IntegratorInterface * integrator,
			  PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! Own path: 0 success, 1 singular matrix or recoverable model error, -1 model abort. */
	int setup(const double * y, const double * ydot, double gamma) override;
	int solve(double * b) override;

private:
	/*! Number of unknowns (own path). */
	unsigned int		m_n = 0;
	/*! Newton matrix with pivots (own path). */
	ZEKMK::DenseMatrix	m_matrix;
};

} // namespace ODEKIT

#endif // ODEKIT_LESDenseH
