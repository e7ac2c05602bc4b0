/*
 * Integrates a model with the implicit Euler method, solving each step by modified Newton
 * iteration and adapting the step size to an error estimate. step() predicts the new states,
 * evaluates the residual, sets up the iteration matrix only when the old one no longer fits,
 * iterates, and then compares the solution with the predictor. A failed attempt is repeated from
 * the same start state, either with a new matrix or with a smaller step. The error weights are
 * refreshed with each residual and shared by the norms, so a residual evaluation must come before
 * a norm is taken.
 */
#include "ODEKIT/IntegratorImplicitEuler.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEK/Time.h>
#include <ZEKMK/VectorOperations.h>

#include "ODEKIT/JacobianInterface.h"
#include "ODEKIT/LESInterface.h"
#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/PrecondInterface.h"
#include "ODEKIT/StatisticsFileNames.h"
#include "ODEKIT/StatisticsFormat.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

namespace {

const char * const NEWTON_FUNC_ID = "[IntegratorImplicitEuler::newtonIteration]";

} // namespace


IntegratorImplicitEuler::IntegratorImplicitEuler() :
	IntegratorModifiedNewton(3)
{
}


IntegratorImplicitEuler::~IntegratorImplicitEuler() = default;


void IntegratorImplicitEuler::init(ModelInterface * model, double t0, const double * y0,
								   LESInterface * les, PrecondInterface * precond, JacobianInterface * jacobian)
{
	const char * const FUNC_ID = "[IntegratorImplicitEuler::init]";
	ZEK::postMessage("Initializing Implicit Euler integrator\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	if (les == nullptr)
		throw ZEK::Exception("Expected valid pointer to LES-solver object.", FUNC_ID);
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	m_model = model;
	m_les = les;
	m_precond = precond;
	m_t = t0;

	// The Jacobian step starts equal to the current step, so the first step ratio in step() is
	// defined.
	m_dt = m_dtNext = m_dtJacobian = checkedInitialStep(model->dt0(), 0, m_dtMax, FUNC_ID);
	m_n = model->n();
	for (std::vector<double> * v : {&m_y, &m_ydot, &m_weights, &m_errors, &m_yn, &m_predictor, &m_ydotn,
									&m_residual, &m_delta, &m_yOut})
	{
		v->assign(m_n, 0.0);
	}
	ZEKMK::vector_copy(m_n, y0, m_y.data());

	if (model->setTime(m_t) != 0)
		throw ZEK::Exception("Error initializing the model in setTime(): failed setting the start time.", FUNC_ID);
	if (model->setY(m_y.data()) != 0)
		throw ZEK::Exception("Error initializing the model in setY(): failed setting the initial states.", FUNC_ID);
	++m_statRHSEvals;
	if (model->ydot(m_ydot.data()) != 0)
		throw ZEK::Exception("Error initializing the model in ydot(): failed setting the initial states.", FUNC_ID);

	// Runs after the model holds valid time, states and derivatives, so that the solver components
	// are initialized against a prepared model.
	initNewtonSolvers(model, m_n, les, precond, jacobian, FUNC_ID);

	m_nItJac = 0;
	m_nStepsJac = 0;
	m_forceUpdate = false;
	timingResetAll();
}


// Repeats attempts until one is accepted and then returns 1. Failures that cannot be cured by a
// smaller step or a new matrix leave as exceptions, so there is no error return code.
int IntegratorImplicitEuler::step() {
	const char * const FUNC_ID = "[IntegratorImplicitEuler::step]";
	// the last accepted solution becomes the start of this step, without copying
	m_y.swap(m_yn);
	// m_yn and m_ydotn stay untouched through all attempts of this step, while m_y and m_ydot are
	// overwritten by each one. That is why a retry needs no restoring of states.
	m_ydot.swap(m_ydotn);
	// A step may grow up to tenfold, unless errorTest() fails on the way and lowers this limit to
	// 1.
	m_maxIncreaseFactor = 10;

	for (;;) {
		// start of an attempt
		m_itersInAttempt = 0;
		// Retries take their size from m_dtNext, which the failure paths have reduced. After a
		// request for a new matrix it is unchanged.
		m_dt = m_dtNext;
		double modelTime = m_t + m_dt;
		if (m_stopTime != 0 && m_stopTime < modelTime)
			modelTime = m_stopTime;
		int r = m_model->setTime(modelTime);
		handleErrors(r);
		if (r == 1) {
			// recoverable model error: smaller step
			decreaseTimeStepNonLinearFailure();
			continue;
		}

		// explicit Euler predictor
		ZEKMK::vector_linear_sum(m_n, 1.0, m_yn.data(), m_dt, m_ydotn.data(), m_y.data());
		// The Newton iteration changes m_y, so the prediction is kept apart for errorTest().
		ZEKMK::vector_copy(m_n, m_y.data(), m_predictor.data());

		{
			TimingGuard rhsTime(TS_RHSEvals);
			r = evaluateResidual();
		}
		writeIterationStats(0, 0, 0);
		if (r == 1) {
			decreaseTimeStepNonLinearFailure();
			continue;
		}
		// Written as a negated comparison so that a norm that is not a number is rejected too.
		if (!(m_residualNorm <= 300000)) {
			if (messageLevelShown(3))
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Reducing time step, residual of extrapolation was  %1.")
										  .arg(m_residualNorm), ZEK::MessageType::Warning, FUNC_ID, 3);
			decreaseTimeStepNonLinearFailure();
			continue;
		}

		m_jacCurrent = false;
		m_matrixUpdatedInAttempt = false;
		// The old matrix is kept while the step size stays within a factor of 1.3 of the one it
		// was set up for. With m_dtJacobian = 10, a step of 12 gives 1.2 and reuses it, while 14
		// gives 1.4 and calls for a new one. After more than 200 converged solves it is kept only
		// if the step size is exactly the same. The iteration count forces a setup before the very
		// first solve, and update modes above 0 set up anew in each attempt.
		double ratio = m_dt/m_dtJacobian;
		bool reuse = m_statNewtonIters > 0 && m_jacobianUpdateMode <= 0 && !m_forceUpdate
					 && ratio <= 1.3 && 1/ratio <= 1.3 && (m_nStepsJac <= 200 || ratio == 1);
		if (reuse) {
			m_forceUpdate = false;
		}
		else {
			m_jacCurrent = true;
			m_forceUpdate = false;
			int res;
			{
				TimingGuard setupTime(TS_LESSetup);
				res = setupIterationMatrix();
			}
			// The convergence rate learned with the old matrix says nothing about the new one, so
			// the estimate starts again at 1.
			m_cRate = 1;
			if (res != 0) {
				// a failed factorisation (or model evaluation) is a failed attempt
				handleErrors(res < 0 ? 2 : 0);
				// setupIterationMatrix() has recorded the failed step size, so half of it gives a
				// ratio of 0.5, outside the reuse range, and the next attempt sets up a matrix
				// again.
				decreaseTimeStepNonLinearFailure();
				continue;
			}
		}

		int newtonResult = newtonIteration();
		// Result 1 means the iteration failed with a reused matrix: the attempt is repeated with
		// the same step size and a forced setup. Since a failure with a fresh matrix returns 2 or
		// 3, this cannot repeat endlessly; those results halve the step.
		if (newtonResult == 1) {
			m_forceUpdate = true;
			continue;
		}
		if (newtonResult != 0) {
			decreaseTimeStepNonLinearFailure();
			continue;
		}
		// derivative of the new solution from the step
		ZEKMK::vector_linear_sum(m_n, 1/m_dt, m_y.data(), -1/m_dt, m_yn.data(), m_ydot.data());

		if (!errorTest())
			continue;

		// The step factor follows from the error norm: 0.06 gives 1/0.6, about 1.67, and the step
		// grows; 0.1 gives about 1.29. Factors below 1.5 are dropped while the matrix has served
		// fewer than 20 converged solves, because a small gain is not worth moving away from the
		// step size of the matrix. An accepted step does not shrink the next one, apart from the
		// m_dtMax limit.
		double f = 1/(std::sqrt(6*m_errNorm) + 1e-6);
		f = std::min(f, m_maxIncreaseFactor);
		f = std::max(f, 1.0);
		if (f < 1.5 && m_nStepsJac < 20)
			f = 1;
		m_dtNext = std::min(m_dtMax, f*m_dtNext);

		// m_dt keeps the size of the step just taken, which y_out() needs; only m_dtNext carries
		// the new proposal.
		m_t += m_dt;
		if (m_stopTime != 0 && m_t > m_stopTime)
			m_t = m_stopTime;
		++m_statSteps;
		return 1;
	}
}


// Sets up the matrix for the current states and step size. The bookkeeping is done even when the
// setup fails, so m_dtJacobian names the last size tried. A result of 0 is success; callers turn a
// negative one into an exception and a positive one into a smaller step.
int IntegratorImplicitEuler::setupIterationMatrix() {
	int res = m_les->setup(m_y.data(), m_ydot.data(), m_dt);
	++m_statJacSetups;
	m_nStepsJac = 0;
	m_matrixUpdatedInAttempt = true;
	m_dtJacobian = m_dt;
	return res;
}


// Evaluates the model at m_y and fills the residual, the weights and the residual norm. Returns 1
// on a recoverable model error, in which case the norm is still the previous one; error code 2
// throws.
int IntegratorImplicitEuler::evaluateResidual() {
	int r = m_model->setY(m_y.data());
	handleErrors(r);
	if (r == 1)
		return 1;
	r = m_model->ydot(m_ydot.data());
	++m_statRHSEvals;
	handleErrors(r);
	if (r == 1)
		return 1;

	// G = y - y(n) - dt*ydot
	for (std::uint32_t i = 0; i < m_n; ++i)
		m_residual[i] = m_y[i] - m_yn[i] - m_dt*m_ydot[i];

	if (m_model->hasErrorWeightsFunction()) {
		m_model->calculateErrorWeights(m_y.data(), m_weights.data());
	}
	else {
		// A weight is the inverse of the tolerated error, so a weighted value of 1 is just at the
		// tolerance. With y = 100, a relative tolerance of 1e-5 and an absolute one of 1e-6, the
		// tolerated error is 0.001001 and the weight about 999. A positive absolute tolerance
		// keeps the division valid for y = 0.
		for (std::uint32_t i = 0; i < m_n; ++i) {
			double absTol = m_absTolVec.empty() ? m_absTol : m_absTolVec[i];
			m_weights[i] = 1/(std::fabs(m_y[i])*m_relTol + absTol);
		}
	}
	// Must follow the weights, which wrmsNorm() reads.
	m_residualNorm = wrmsNorm(m_residual.data());
	return 0;
}


// Returns 0 on convergence, 1 if a new matrix may still help, and 2 or 3 if only a smaller step is
// left. Expects m_residual and its norm to belong to the predictor in m_y.
int IntegratorImplicitEuler::newtonIteration() {
	double prevResidualNorm = m_residualNorm;
	double prevDeltaNorm = 1;
	const int failed = m_matrixUpdatedInAttempt ? 2 : 1;
	for (;;) {
		// Looked at again in each pass, because update modes 2 and 3 may set up a matrix during
		// the iteration; from then on a failure asks for a smaller step.
		const int failedNow = m_matrixUpdatedInAttempt ? 2 : failed;
		// The negated residual is the right-hand side; the solver replaces it in place by the
		// correction.
		ZEKMK::vector_scale(m_n, -1.0, m_residual.data(), m_delta.data());
		int res;
		{
			TimingGuard solveTime(TS_LESSolve);
			res = m_les->solve(m_delta.data());
		}
		++m_statNewtonIters;
		++m_itersInAttempt;
		if (res != 0) {
			handleErrors(res < 0 ? 2 : 0);
			return failedNow;
		}
		// The matrix belongs to m_dtJacobian, so the correction is rescaled to the present step: a
		// matrix from step 10 used at step 12 gives a factor of 0.83.
		if (m_dtJacobian != m_dt)
			ZEKMK::vector_scale_by(m_n, m_dtJacobian/m_dt, m_delta.data());

		double dn = wrmsNorm(m_delta.data());
		// Checked before the correction is added, so a huge or undefined one does not reach m_y.
		if (!(dn <= 10000)) {
			++m_statDiverged;
			if (messageLevelShown(3))
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Diverging (delta t ratio = %1), residual/delta norms "
																"have become too large!").arg(m_dt/m_dtJacobian),
										  ZEK::MessageType::Warning, NEWTON_FUNC_ID, 3);
			return failedNow;
		}
		ZEKMK::vector_add(m_n, 1.0, m_delta.data(), m_y.data());
		double correctionRate = dn/prevDeltaNorm;
		// A rate needs two corrections, so the first pass keeps the old estimate. The estimate
		// drops to no less than 0.3 of its last value: from 1, corrections of 0.4 and 0.1 give a
		// rate of 0.25, but 0.3 is used.
		if (m_itersInAttempt > 1)
			m_cRate = std::max(correctionRate, 0.3*m_cRate);

		// Converged when the correction norm times the rate, capped at 1, is at most twice
		// m_nonLinConvCoeff. The correction is already in m_y, and no further residual is
		// evaluated.
		if (dn*std::min(1.0, m_cRate)/m_nonLinConvCoeff*0.5 <= 1) {
			writeIterationStats(0, dn, correctionRate);
			// Counts converged solves since the last setup, including those whose step the error
			// test rejects later.
			++m_nStepsJac;
			return 0;
		}

		if (m_itersInAttempt >= m_maxNonLinIters) {
			++m_statConvFails;
			m_itersInAttempt = 0;
			if (m_matrixUpdatedInAttempt) {
				if (messageLevelShown(3))
					ZEK::postMessage("Too many Newton iterations, reducing time step!",
									 ZEK::MessageType::Warning, NEWTON_FUNC_ID, 3);
				return 3;
			}
			m_forceUpdate = true;
			if (messageLevelShown(3))
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Too many Newton iterations (delta t ratio = %1), but we "
																"retry with Jacobian computed for predicted solution!")
										  .arg(m_dt/m_dtJacobian), ZEK::MessageType::Warning, NEWTON_FUNC_ID, 3);
			return 1;
		}

		int r;
		{
			TimingGuard rhsTime(TS_RHSEvals);
			r = evaluateResidual();
		}
		if (r == 1) {
			// recoverable model error: like a failed iteration
			return failedNow;
		}
		double residualRate = m_residualNorm/prevResidualNorm;
		prevResidualNorm = m_residualNorm;
		prevDeltaNorm = dn;
		writeIterationStats(residualRate, dn, correctionRate);

		// Both rates must exceed 1 after more than three iterations, so a single growing norm
		// early on does not end the attempt.
		if (m_itersInAttempt > 3 && residualRate > 1 && correctionRate > 1) {
			if (messageLevelShown(3))
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Diverging (delta t ratio = %1)!").arg(m_dt/m_dtJacobian),
										  ZEK::MessageType::Warning, NEWTON_FUNC_ID, 3);
			++m_statDiverged;
			return m_matrixUpdatedInAttempt ? 2 : 1;
		}

		// Mode 3 sets up a matrix after each unfinished iteration, mode 2 only while the residual
		// norm is above 0.01.
		if (m_jacobianUpdateMode == 3 || (m_jacobianUpdateMode == 2 && m_residualNorm > 0.01)) {
			int setupResult = setupIterationMatrix();
			if (setupResult != 0) {
				handleErrors(setupResult < 0 ? 2 : 0);
				return 2;
			}
		}
	}
}


// Takes half the distance between solution and predictor as the error of the step, and fails if
// its weighted norm is not below 1. The weights come from the last residual evaluation.
bool IntegratorImplicitEuler::errorTest() {
	const char * const FUNC_ID = "[IntegratorImplicitEuler::errorTest()]";
	double maxWeighted = 0;
	std::uint32_t maxIndex = 0;
	for (std::uint32_t i = 0; i < m_n; ++i) {
		m_errors[i] = std::fabs((m_y[i] - m_predictor[i])*0.5);
		double weighted = m_errors[i]*m_weights[i];
		if (weighted > maxWeighted) {
			maxWeighted = weighted;
			maxIndex = i;
		}
	}
	m_errNorm = wrmsNorm(m_errors.data());
	// a norm that is not a number fails the test as well
	if (!(m_errNorm < 1)) {
		++m_statErrTestFails;
		if (messageLevelShown(3))
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Error test failed with |err| = %1 (max = %2 in element %3).")
									  .arg(m_errNorm).arg(maxWeighted).arg(maxIndex),
									  ZEK::MessageType::Warning, FUNC_ID, 3);
		// The factor is at most 0.2, so a failed test cuts the step to a fifth or less: an error
		// norm of 6 gives 1/6, while 2 would give 0.29 and is held at 0.2.
		double factor = std::isfinite(m_errNorm) ? std::min(1/(std::sqrt(6*m_errNorm) + 1e-6), 0.2) : 0.2;
		m_dtNext = m_dt*factor;
		if (m_t + m_dtNext == m_t)
			throw ZEK::Exception("Time step too small (rounding errors occur).", FUNC_ID);
		// After a failed test the step must not grow again when the repeated attempt succeeds.
		m_maxIncreaseFactor = 1;
		return false;
	}
	return true;
}


// Proposes half the step for the next attempt, and gives up with an exception once the step just
// tried no longer changes m_t.
void IntegratorImplicitEuler::decreaseTimeStepNonLinearFailure() {
	m_dtNext = 0.5*m_dt;
	if (m_t + m_dt == m_t)
		throw ZEK::Exception("Time step too small (rounding errors occur).",
							 "[IntegratorImplicitEuler::decreaseTimeStepNonLinearFailure]");
}


// Only code 2 ends the simulation; the recoverable code 1 passes through and has to be handled by
// the caller.
void IntegratorImplicitEuler::handleErrors(int r) const {
	if (r == 2)
		throw ZEK::Exception("Aborting simulation (signaled from within model).", "[IntegratorImplicitEuler::handleErrors]");
}


// Root mean square of the weighted values: 3 and 4 give sqrt(25/2), about 3.54. An empty system
// yields 0 instead of a division by zero.
double IntegratorImplicitEuler::wrmsNorm(const double * v) const {
	double sum = 0;
	for (std::uint32_t i = 0; i < m_n; ++i) {
		double x = v[i]*m_weights[i];
		sum += x*x;
	}
	return m_n > 0 ? std::sqrt(sum/m_n) : 0;
}


void IntegratorImplicitEuler::writeIterationStats(double cRateRes, double deltaNorm, double cRateDelta) {
	const char * const FUNC_ID = "[IntegratorImplicitEuler::writeIterationStats]";
	if (!messageLevelShown(3))
		return;
	// The column titles go out only before the first Newton iteration of the first step.
	if (m_statSteps == 0 && m_statNewtonIters == 0) {
		std::ostringstream header;
		header << std::left << std::setw(6) << "Steps " << std::setw(7) << "TIters " << std::setw(11) << "t_{n+1} "
			   << std::setw(11) << "dt " << std::setw(7) << "NIters " << std::setw(7) << "NItJac "
			   << std::setw(13) << "NStepsJac " << std::setw(13) << "JacCurrent " << std::setw(12) << "ResNorm "
			   << std::setw(12) << "CRateRes " << std::setw(12) << "DeltaNorm " << std::setw(14) << "CRateDelta " << '\n';
		ZEK::postMessage(header.str(), ZEK::MessageType::Progress, FUNC_ID, 3);
	}
	std::ostringstream line;
	line << std::left << std::setw(6) << m_statSteps << std::setw(7) << m_statNewtonIters
		 << std::setw(11) << ZEK::Time::formatDuration(m_t + m_dt) << std::setw(11) << m_dt
		 << std::setw(7) << m_itersInAttempt << std::setw(7) << m_nItJac << std::setw(13) << m_nStepsJac
		 << std::setw(13) << (m_jacCurrent ? "true" : "false") << std::setprecision(3)
		 << std::setw(12) << m_residualNorm << std::setw(12) << cRateRes << std::setw(12) << deltaNorm
		 << std::setw(14) << cRateDelta << '\n';
	ZEK::postMessage(line.str(), ZEK::MessageType::Progress, FUNC_ID, 3);
}


const double * IntegratorImplicitEuler::y_out(double t) {
	return interpolateLastStep(t, m_t, m_dt, m_n, m_yn.data(), m_y.data(), m_yOut.data());
}


void IntegratorImplicitEuler::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	m_statsStream = openStatisticsFile(logDir, StatisticsFileNames::IMPLICIT_EULER, restart);
	// A restarted run gets no second header line.
	if (restart || m_statsStream == nullptr)
		return;
	*m_statsStream << std::right
				   << std::setw(25) << "Time [s]" << '\t'
				   << std::setw(10) << "Steps" << '\t'
				   << std::setw(10) << "RhsEvals" << '\t'
				   << std::setw(11) << "NJacEvals" << '\t'
				   << std::setw(8) << "NIters" << '\t'
				   << std::setw(11) << "NDiverged" << '\t'
				   << std::setw(11) << "NConvFails" << '\t'
				   << std::setw(11) << "NErrFails" << '\t'
				   << std::setw(14) << "StepSize [s]" << '\n';
}


void IntegratorImplicitEuler::writeStatistics() {
	if (m_statsStream == nullptr)
		return;
	std::ostream & out = *m_statsStream;
	writeStatisticsValue(out, m_t, 25, false, 4);
	out << '\t' << std::right
		<< std::setw(10) << m_statSteps << '\t'
		<< std::setw(10) << m_statRHSEvals << '\t'
		<< std::setw(11) << m_statJacSetups << '\t'
		<< std::setw(8) << m_statNewtonIters << '\t'
		<< std::setw(11) << m_statDiverged << '\t'
		<< std::setw(11) << m_statConvFails << '\t'
		<< std::setw(11) << m_statErrTestFails << '\t';
	writeStatisticsStepSize(out, m_dt, 14, 8, 6);
	out << '\n';
}


void IntegratorImplicitEuler::flushStatistics() {
	if (m_statsStream != nullptr)
		m_statsStream->flush();
}


void IntegratorImplicitEuler::writeMetrics(double totalSeconds, std::ostream * summary) {
	const char * const FUNC_ID = "[IntegratorImplicitEuler::writeMetrics]";
	std::string unit = ZEK::Time::bestTimeUnit(totalSeconds);
	double tRHS = timingTotal(TS_RHSEvals);
	double tSetup = timingTotal(TS_LESSetup);
	double tSolve = timingTotal(TS_LESSolve);
	postMetricsCountLine("Integrator: Steps                          =                          %1\n", m_statSteps, FUNC_ID);
	postMetricsCountLine("Integrator: Newton iterations              =                          %1\n", m_statNewtonIters, FUNC_ID);
	// Iterations that ran out of passes and those that diverged are counted apart but reported as
	// one sum, widened before adding.
	postMetricsCountLine("Integrator: Newton convergence failures    =                          %1\n",
						 static_cast<long long>(m_statConvFails) + m_statDiverged, FUNC_ID);
	postMetricsCountLine("Integrator: Error test failures            =                          %1\n", m_statErrTestFails, FUNC_ID);
	postMetricsTimeLine("Integrator: Function evaluation (Newton)   = %1 (%2 %%)  %3\n",
						tRHS, totalSeconds, unit, m_statRHSEvals, FUNC_ID);
	postMetricsTimeLine("Integrator: LES setup                      = %1 (%2 %%)  %3\n",
						tSetup, totalSeconds, unit, m_statJacSetups, FUNC_ID);
	// Each Newton iteration makes one solve, so the iteration count serves as the number of
	// solves.
	postMetricsTimeLine("Integrator: LES solve                      = %1 (%2 %%)  %3\n",
						tSolve, totalSeconds, unit, m_statNewtonIters, FUNC_ID);
	if (summary != nullptr) {
		*summary << "IntegratorSteps=" << m_statSteps << '\n'
				 << "IntegratorNewtonConvFails=" << static_cast<long long>(m_statConvFails) + m_statDiverged << '\n'
				 << "IntegratorErrorTestFails=" << m_statErrTestFails << '\n'
				 << "IntegratorFunctionEvals=" << m_statRHSEvals << '\n'
				 << "IntegratorTimeFunctionEvals=" << tRHS << '\n'
				 << "IntegratorLESSetup=" << m_statJacSetups << '\n'
				 << "IntegratorTimeLESSetup=" << tSetup << '\n'
				 << "IntegratorLESSolve=" << m_statNewtonIters << '\n'
				 << "IntegratorTimeLESSolve=" << tSolve << '\n';
	}
}

} // namespace ODEKIT
