#ifndef ODEKIT_LESBandH
#define ODEKIT_LESBandH

#include <ZEKMK/BandMatrix.h>

#include <ODEKIT/LESDirectDQ.h>

namespace ODEKIT {

/*! Direct solver with a banded Newton matrix (upper bandwidth mu, lower bandwidth ml).
	With CVODE it attaches SUNDIALS' band matrix and solver; with the implicit Euler integrator it
	builds M = I - gamma*J by finite differences, perturbing all columns that share no row at once
	(min(ml + mu + 1, n) model evaluations), factorises in setup() and back-solves in solve().
*/
class LESBand : public LESDirectDQ {
public:
	LESBand(int mu, int ml);

	void init(ModelInterface * model, IntegratorInterface * integrator,
			  PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! Own path: 0 success, 1 singular matrix or recoverable model error, -1 model abort. */
	int setup(const double * y, const double * ydot, double gamma) override;
	int solve(double * b) override;

	/*! Upper bandwidth. */
	int upperBandwidth() const { return m_mu; }
	/*! Lower bandwidth. */
	int lowerBandwidth() const { return m_ml; }

private:
	/*! Upper bandwidth. */
	int					m_mu;
	/*! Lower bandwidth. */
	int					m_ml;
	/*! Newton matrix (own path). */
	ZEKMK::BandMatrix	m_matrix;
};

} // namespace ODEKIT

#endif // ODEKIT_LESBandH
