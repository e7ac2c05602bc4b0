#ifndef ODEKIT_PrecondADIH
#define ODEKIT_PrecondADIH

#include <vector>

#include <ZEKMK/BlockTridiagMatrix.h>

#include <ODEKIT/JacobianInterface.h>
#include <ODEKIT/PrecondInterface.h>

namespace ODEKIT {

class ModelInterfaceADI;

/*! Alternating-direction preconditioner with block-tridiagonal line matrices.
	As Jacobian generator it builds J_x and J_y by difference quotients of the model restricted
	to one grid direction (6*m evaluations per setup for m balance equations) and factorises
	I - theta*gamma*J_x and I - theta*gamma*J_y; as preconditioner it applies the two factor
	inverses one after the other (z = theta * P_y^-1 P_x^-1 r on one side). J*v = (J_x + J_y)*v.
*/
class PrecondADI : public PrecondInterface, public JacobianInterface {
public:
	PrecondADI(unsigned int numElements, unsigned int blockSize, side_t side);

	side_t preconditionerSide() const override { return m_side; }
	/*! Preconditioner side: stores integrator and model. */
	void init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) override;
	/*! Nothing to do (the Jacobian setup does it all); reports a failed factorisation of the
		last Jacobian setup as 1 (recoverable). */
	int setupODE(double t, const double * y, const double * ydot, bool jacobianOk,
				 bool & jacobianUpdated, double gamma) override;
	int solveODE(double t, const double * y, const double * ydot, const double * r, double * z,
				 double gamma, double delta, int lr) override;
	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics(double t) override;
	unsigned int nRHSEvals() const override { return m_rhsEvals; }

	/*! Jacobian side: allocates the matrices and vectors. */
	void init(ModelInterface * model) override;
	/*! Generates both directional Jacobians and factorises the directional factors.
		Returns 0, or 1 (recoverable) when a factorisation fails. */
	int setup(double t, const double * y, const double * ydot, double gamma) override;
	int jacTimesVec(const double * v, double * Jv) const override;

	ModelInterfaceADI *			m_adiModel = nullptr;
	unsigned int				m_numElements;
	unsigned int				m_blockSize;
	/*! theta, factor of gamma in the directional factors. */
	double						m_adiParameter = 0.5;
	double						m_relTol = 1e-7;
	double						m_absTol = 1e-8;
	ZEKMK::BlockTridiagMatrix	m_precondX;
	ZEKMK::BlockTridiagMatrix	m_precondY;
	ZEKMK::BlockTridiagMatrix	m_jacobianX;
	ZEKMK::BlockTridiagMatrix	m_jacobianY;
	std::vector<double>			m_ydotX;
	std::vector<double>			m_ydotY;
	std::vector<double>			m_yMod;
	std::vector<double>			m_ydotMod;
	std::vector<double>			m_dy;
	mutable std::vector<double>	m_work;
	mutable std::vector<double>	m_lineX;
	mutable std::vector<double>	m_lineY;
	unsigned int				m_jacEvals = 0;
	unsigned int				m_rhsEvals = 0;

private:
	/*! Difference quotients of one direction into J (model direction set before). */
	void generateDirection(const unsigned int * order, const double * y, const double * ydotRef,
						   ZEKMK::BlockTridiagMatrix & J);
	/*! Applies the inverse of one factor along its ordering, in place on m_work. */
	void solveDirection(const unsigned int * order, const ZEKMK::BlockTridiagMatrix & P,
						std::vector<double> & line) const;
	/*! The last Jacobian setup could not factorise a directional factor. */
	bool						m_factorFailed = false;
};

} // namespace ODEKIT

#endif // ODEKIT_PrecondADIH
