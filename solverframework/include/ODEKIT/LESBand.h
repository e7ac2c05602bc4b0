#ifndef ODEKIT_LESBandH
#define ODEKIT_LESBandH

#include <vector>

#include <ZEKMK/BandMatrix.h>

#include <ODEKIT/LESInterfaceDirect.h>

namespace ODEKIT {

/*! Direct solver with a banded Newton matrix (upper bandwidth mu, lower bandwidth ml).
	With CVODE it attaches SUNDIALS' band matrix and solver; with the implicit Euler integrator it
	builds M = I - gamma*J by finite differences, perturbing all columns that share no row at once
	(min(ml + mu + 1, n) model evaluations), factorises in setup() and back-solves in solve().
*/
class LESBand : public LESInterfaceDirect {
public:
	LESBand(int mu, int ml);

	void init(ModelInterface * model, IntegratorInterface * integrator,
			  PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! Own path: 0 success, 1 singular matrix or recoverable model error, -1 model abort. */
	int setup(const double * y, const double * ydot, double gamma) override;
	int solve(double * b) override;

	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;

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
	/*! Perturbed state, right-hand side there and increments. */
	std::vector<double>	m_yMod;
	std::vector<double>	m_ydotMod;
	std::vector<double>	m_dy;
	/*! True when the integrator is implicit Euler. */
	bool				m_ownPath = false;
};

} // namespace ODEKIT

#endif // ODEKIT_LESBandH
