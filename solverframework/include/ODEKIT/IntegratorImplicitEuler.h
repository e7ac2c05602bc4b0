#ifndef ODEKIT_IntegratorImplicitEulerH
#define ODEKIT_IntegratorImplicitEulerH

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include <ODEKIT/IntegratorModifiedNewton.h>

namespace ODEKIT {

/*! First-order backward Euler with a modified Newton iteration and step-size control.

	Each step solves y(n+1) - y(n) - dt*f(t(n+1), y(n+1)) = 0; the linear systems
	(I - dt*J)*delta = -G go to the linear equation solver, whose iteration matrix is reused while
	the step size stays within a factor 1.3 of the one it was built with. The local error is the
	distance to an explicit Euler predictor. A recoverable model error, a failed factorisation or
	solve is handled like a failed Newton iteration (smaller step, retry); a model abort (result 2)
	throws.
*/
class IntegratorImplicitEuler : public IntegratorModifiedNewton {
public:
	IntegratorImplicitEuler();
	~IntegratorImplicitEuler() override;

	IntegratorImplicitEuler(const IntegratorImplicitEuler &) = delete;
	IntegratorImplicitEuler & operator=(const IntegratorImplicitEuler &) = delete;

	const char * identifier() const override { return "Implicit Euler (ODE)"; }
	void init(ModelInterface * model, double t0, const double * y0,
			  LESInterface * les, PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! One accepted step; returns 1. Failures are exceptions. */
	int step() override;
	double t() const override { return m_t; }
	double dt() const override { return m_dt; }
	const double * y_out(double t) override;
	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics() override;
	void flushStatistics() override;
	void writeMetrics(double totalSeconds, std::ostream * summary) override;

	/*! Step size with which the iteration matrix was last set up. */
	double dtJacobian() const { return m_dtJacobian; }

	/*! Statistics counters. */
	std::uint32_t numSteps() const { return m_statSteps; }
	std::uint32_t numRHSEvals() const { return m_statRHSEvals; }
	std::uint32_t numNewtonIters() const { return m_statNewtonIters; }
	std::uint32_t numConvFails() const { return m_statConvFails; }
	std::uint32_t numErrTestFails() const { return m_statErrTestFails; }
	std::uint32_t numDivergences() const { return m_statDiverged; }
	std::uint32_t numJacSetups() const { return m_statJacSetups; }

private:
	/*! Result of one evaluation of the Newton residual: 0 success, 1 recoverable model error. */
	int evaluateResidual();
	/*! Newton iteration: 0 converged, 1 retry with a new matrix at the same step size,
		2 diverged, 3 too many iterations (both with a matrix set up in this attempt). */
	int newtonIteration();
	/*! Error test against the predictor; false when the step must be repeated. */
	bool errorTest();
	/*! Halves the step size after a failed attempt; throws when it has become too small. */
	void decreaseTimeStepNonLinearFailure();
	/*! Sets up the iteration matrix; result of the linear solver. */
	int setupIterationMatrix();
	/*! Throws the abort exception for a model result of 2. */
	void handleErrors(int r) const;
	/*! Weighted root-mean-square norm with the current error weights. */
	double wrmsNorm(const double * v) const;
	/*! Posts one line of the iteration trace (verbosity level 3). */
	void writeIterationStats(double cRateRes, double deltaNorm, double cRateDelta);

	ModelInterface *		m_model = nullptr;
	LESInterface *			m_les = nullptr;
	PrecondInterface *		m_precond = nullptr;
	std::uint32_t			m_n = 0;

	double	m_t = 0;
	double	m_dt = 0;
	double	m_dtNext = 0;
	double	m_dtJacobian = 0;
	double	m_errNorm = 0;
	double	m_maxIncreaseFactor = 10;
	double	m_cRate = 1;
	double	m_residualNorm = 0;

	bool	m_jacCurrent = false;
	bool	m_matrixUpdatedInAttempt = false;
	bool	m_forceUpdate = false;

	std::vector<double>	m_y;
	std::vector<double>	m_ydot;
	std::vector<double>	m_weights;
	std::vector<double>	m_errors;
	std::vector<double>	m_yn;
	std::vector<double>	m_predictor;
	std::vector<double>	m_ydotn;
	std::vector<double>	m_residual;
	std::vector<double>	m_delta;
	std::vector<double>	m_yOut;

	std::uint32_t	m_itersInAttempt = 0;
	std::uint32_t	m_nItJac = 0;
	std::uint32_t	m_nStepsJac = 0;

	std::uint32_t	m_statSteps = 0;
	std::uint32_t	m_statRHSEvals = 0;
	std::uint32_t	m_statNewtonIters = 0;
	std::uint32_t	m_statConvFails = 0;
	std::uint32_t	m_statErrTestFails = 0;
	std::uint32_t	m_statDiverged = 0;
	std::uint32_t	m_statJacSetups = 0;

	std::unique_ptr<std::ofstream>	m_statsStream;
};

} // namespace ODEKIT

#endif // ODEKIT_IntegratorImplicitEulerH
