#ifndef ODEKIT_PrecondBandH
#define ODEKIT_PrecondBandH

#include <memory>

#include <ZEKMK/BandMatrix.h>

#include <ODEKIT/PrecondInterface.h>

namespace ODEKIT {

/*! Band preconditioner: band LU of I - gamma*J restricted to the band.
	With equal bandwidths and a Jacobian it takes the band part of the sparse Jacobian itself;
	otherwise (CVODE only) it installs CVODE's own band preconditioner, which generates its band
	Jacobian by difference quotients.
*/
class PrecondBand : public PrecondInterface {
public:
	PrecondBand(unsigned int ml, unsigned int mu, side_t side);

	side_t preconditionerSide() const override { return m_side; }
	void init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) override;
	/*! Own band mode: band part of J (or the saved one when jacobianOk), M = I - gamma*J,
		band LU; returns the LU's result (0, or positive for a zero pivot: recoverable). */
	int setupODE(double t, const double * y, const double * ydot, bool jacobianOk,
				 bool & jacobianUpdated, double gamma) override;
	int solveODE(double t, const double * y, const double * ydot, const double * r, double * z,
				 double gamma, double delta, int lr) override;
	unsigned int nRHSEvals() const override { return 0; }

	/*! Both band matrices in their stored form (nothing in CVODE's band mode). */
	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;

	unsigned int						m_n = 0;
	unsigned int						m_ml;
	unsigned int						m_mu;
	/*! Borrowed. */
	JacobianInterface *					m_jacobian = nullptr;
	/*! I - gamma*J, factorised. */
	std::unique_ptr<ZEKMK::BandMatrix>	m_bandMatrix;
	/*! Band part of J from the last Jacobian evaluation. */
	std::unique_ptr<ZEKMK::BandMatrix>	m_jacBand;
};

} // namespace ODEKIT

#endif // ODEKIT_PrecondBandH
