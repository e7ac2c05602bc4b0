#ifndef ODEKIT_LESGMRESH
#define ODEKIT_LESGMRESH

#include <vector>

#include <ZEKMK/BandMatrix.h>

#include <ODEKIT/LESInterfaceIterative.h>

namespace ODEKIT {

/*! GMRES linear solver.
	With the CVODE integrator it attaches SUNDIALS' SPGMR solver (preconditioning side from the
	preconditioner, Krylov dimension m_maxKrylovDim); with the implicit Euler integrator it runs
	one cycle of at most m Arnoldi steps of its own (no restart) with weighted norms, left, right
	or two-sided preconditioning and products J*v from the Jacobian or by difference quotients.
*/
class LESGMRES : public LESInterfaceIterative {
public:
	LESGMRES();

	void init(ModelInterface * model, IntegratorInterface * integrator,
			  PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! Own path: stores state, right-hand side, weights and gamma, sets up Jacobian and
		preconditioner. 0, or the preconditioner's failure (> 0 recoverable, < 0 not). */
	int setup(const double * y, const double * ydot, double gamma) override;
	/*! Own path: solves M x = b in place. Returns 0. */
	int solve(double * b) override;

	/*! With CVODE the 64-byte iterative block; throws with any other integrator. */
	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;

	/*! Hessenberg matrix H ((m+1) x (m+1), upper bandwidth m, lower bandwidth 1). */
	ZEKMK::BandMatrix					m_hessenberg;
	/*! Basis vectors v_0 ... v_m. */
	std::vector<std::vector<double> >	m_krylovBasis;
	/*! Givens rotation i: cosine at 2i, sine at 2i+1. */
	std::vector<double>					m_givens;
	std::vector<double>					m_y;
	std::vector<double>					m_ydot;
	std::vector<double>					m_weights;
	std::vector<double>					m_x;
	std::vector<double>					m_z;
	std::vector<double>					m_u;
	std::vector<double>					m_g;
	std::vector<double>					m_work;
	std::vector<double>					m_rhs;
	std::vector<double>					m_yPerturbed;
	std::vector<double>					m_ydotPerturbed;
	/*! gamma of M = I - gamma*J. */
	double								m_gamma = 0.1;
	/*! Convergence tolerance of the weighted residual norm. */
	double								m_delta = 0.1;

private:
	/*! True on the own path (implicit Euler integrator). */
	bool ownPath() const;
	/*! p = M*v (one product counted). */
	void multiplyNewton(const double * v, double * p);
	/*! v := P^-1 v on side lr (1 left, 2 right); one preconditioner solve counted. */
	void precondSolve(double * v, int lr);
	/*! Euclidean norm. */
	double norm(const double * v) const;
	double dot(const double * a, const double * b) const;

	/*! Input copy for the preconditioner. */
	std::vector<double>					m_precIn;
	unsigned int						m_n = 0;
};

} // namespace ODEKIT

#endif // ODEKIT_LESGMRESH
