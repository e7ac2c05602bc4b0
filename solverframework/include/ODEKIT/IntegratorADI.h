#ifndef ODEKIT_IntegratorADIH
#define ODEKIT_IntegratorADIH

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include <ODEKIT/IntegratorModifiedNewton.h>

namespace ODEKIT {

class LESADIDirect;
class ModelInterfaceADI;

/*! Alternating-direction implicit integrator (Peaceman-Rachford type) for 2D grid models.
	Each step of size dt takes two half steps of dt/2: implicit along x lines and explicit along
	y lines, then the other way round. Each half step is solved by a modified Newton iteration
	with the own block-tridiagonal line solver; the local error is estimated from the deviation
	of the result from the trapezoidal rule plus a truncation term, and dt adapts every step.
*/
class IntegratorADI : public IntegratorModifiedNewton {
public:
	IntegratorADI();
	~IntegratorADI() override;
	IntegratorADI(const IntegratorADI &) = delete;
	IntegratorADI & operator=(const IntegratorADI &) = delete;

	const char * identifier() const override { return "ADI"; }
	/*! les is ignored: the own line solver (lesADIDirect()) is used. */
	void init(ModelInterface * model, double t0, const double * y0,
			  LESInterface * les, PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! One accepted step; returns 1 (failures throw ZEK::Exception). */
	int step() override;
	double t() const override { return m_t; }
	double dt() const override { return m_dt; }
	/*! Linear interpolation over the last step. */
	const double * y_out(double t) override;
	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics() override;
	void flushStatistics() override;

	/*! Step size of the last set-up of the x resp. y matrix. */
	double dtJacobianX() const { return m_dtJ[0]; }
	double dtJacobianY() const { return m_dtJ[1]; }
	/*! The own line solver (the solver framework uses it as the run's linear solver). */
	LESADIDirect * lesADIDirect() const { return m_lesADIDirect.get(); }
	/*! The own line solver takes the place of the model's solver. */
	LESInterface * ownLESSolver() override;

	/*! Counters (never reset). */
	std::uint32_t numSteps() const { return m_statSteps; }
	std::uint32_t numRHSEvals() const { return m_statRHSEvals; }
	std::uint32_t numJacSetups() const { return m_statJacSetups[0] + m_statJacSetups[1]; }

private:
	/*! Half-step results: 0 converged, 1 retry with a new matrix, 2 diverged / failed set-up,
		3 too many iterations after a set-up. */
	int halfStepSolve(int d);
	/*! The half step implicit along direction d (0 x, 1 y) from a fresh residual; false when
		the attempt must be repeated (with a new matrix, or a smaller step). */
	bool implicitHalfStep(int d);
	int newtonIteration(int d);
	void evaluateResidual();
	bool errorTest();
	void decreaseTimeStepNonLinearFailure();
	void handleErrors(int r) const;
	void computeWeights();
	double wrmsNorm(const double * v) const;

	ModelInterfaceADI *				m_model = nullptr;
	std::unique_ptr<LESADIDirect>	m_lesADIDirect;
	PrecondInterface *				m_precond = nullptr;
	std::uint32_t					m_n = 0;
	double							m_t = 0;
	double							m_dt = 0;
	double							m_dtPrev = 0;
	double							m_dtNext = 0;

	std::vector<double>	m_y;
	std::vector<double>	m_yHalf;
	std::vector<double>	m_yn;
	std::vector<double>	m_ydot;
	std::vector<double>	m_fx;
	std::vector<double>	m_fy;
	std::vector<double>	m_ydotn;
	std::vector<double>	m_fxHalf;
	std::vector<double>	m_fyn;
	std::vector<double>	m_weights;
	std::vector<double>	m_G;
	std::vector<double>	m_eSplit;
	std::vector<double>	m_s;
	std::vector<double>	m_sPrev;
	std::vector<double>	m_eTrunc;
	std::vector<double>	m_delta;
	std::vector<double>	m_yOut;

	std::uint32_t	m_itersInHalfStep = 0;
	std::uint32_t	m_nStepsJac[2] = {0, 0};
	double			m_dtJ[2] = {0, 0};
	double			m_cRate[2] = {1, 1};
	bool			m_forceUpdate[2] = {false, false};
	bool			m_matrixUpdatedInAttempt[2] = {false, false};
	std::unique_ptr<std::ofstream>	m_statsStream;
	double			m_residualNorm = 0;
	double			m_errNorm = 0;
	double			m_splitErrorNorm = 0;
	double			m_splitTermNorm = 0;
	double			m_maxIncreaseFactor = 10;

	std::uint32_t	m_statSteps = 0;
	std::uint32_t	m_statRHSEvals = 0;
	std::uint32_t	m_statNewtonIters[2] = {0, 0};
	std::uint32_t	m_statConvFails[2] = {0, 0};
	std::uint32_t	m_statDiverged[2] = {0, 0};
	std::uint32_t	m_statJacSetups[2] = {0, 0};
	std::uint32_t	m_statErrTestFails = 0;
};

} // namespace ODEKIT

#endif // ODEKIT_IntegratorADIH
