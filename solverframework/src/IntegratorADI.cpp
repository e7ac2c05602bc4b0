/*
 * Integrates a model in time with an alternating direction implicit scheme: each step has one half
 * step implicit along x lines and one implicit along y lines. step() predicts a solution, runs
 * both half steps through implicitHalfStep(), halfStepSolve() and newtonIteration(), evaluates the
 * full right-hand side and lets errorTest() decide. A failure at any stage returns to the top of
 * the loop in step(), with a new matrix or a smaller step. The model's direction, 0 for x, 1 for y
 * and 3 for the full right-hand side, selects what evaluateResidual() computes, so it must be set
 * beforehand.
 */
#include "ODEKIT/IntegratorADI.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEKMK/VectorOperations.h>

#include "ODEKIT/JacobianInterface.h"
#include "ODEKIT/LESADIDirect.h"
#include "ODEKIT/ModelInterfaceADI.h"
#include "ODEKIT/PrecondInterface.h"
#include "ODEKIT/StatisticsFileNames.h"
#include "ODEKIT/StatisticsFormat.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

IntegratorADI::IntegratorADI() :
	IntegratorModifiedNewton(10),
	m_lesADIDirect(new LESADIDirect)
{
}


IntegratorADI::~IntegratorADI() {
}


// The linear solver argument is ignored, as the integrator brings its own line solver. A preset
// step size is kept; only a value of 0 is replaced by the model's suggestion.
void IntegratorADI::init(ModelInterface * model, double t0, const double * y0,
						 LESInterface * /*les*/, PrecondInterface * precond, JacobianInterface * jacobian)
{
	const char * const FUNC_ID = "[IntegratorADI::init]";
	m_model = dynamic_cast<ModelInterfaceADI *>(model);
	if (m_model == nullptr)
		throw ZEK::Exception("Invalid model implementation, expected model implementing the interface of "
							 "ModelInterfaceADI.", FUNC_ID);
	m_precond = precond;
	m_t = t0;
	if (m_dt == 0)
		m_dt = m_model->dt0();
	m_dt = checkedInitialStep(m_dt, 0, m_dtMax, FUNC_ID);
	m_dtPrev = m_dtNext = m_dt;
	m_n = m_model->n();
	for (std::vector<double> * v : {&m_y, &m_yHalf, &m_yn, &m_ydot, &m_fx, &m_fy, &m_ydotn, &m_fxHalf, &m_fyn,
									&m_weights, &m_G, &m_eSplit, &m_s, &m_sPrev, &m_eTrunc, &m_delta, &m_yOut})
		v->resize(m_n, 0.0);
	std::copy(y0, y0 + m_n, m_y.begin());

	if (m_model->setTime(m_t) != 0)
		throw ZEK::Exception("Error initializing the model: failed setting the start time.", FUNC_ID);
	if (m_model->setY(m_y.data()) != 0)
		throw ZEK::Exception("Error initializing the model: failed setting the initial states.", FUNC_ID);
	// the first x half step needs the y couplings at the start state, every step the full rhs
	m_model->setADIDirection(1);
	// The first step() swaps m_fy and m_ydot into m_fyn and m_ydotn, which the first x residual
	// and the predictor read.
	int res = m_model->ydot(m_fy.data());
	++m_statRHSEvals;
	m_model->setADIDirection(3);
	if (res == 0)
		res = m_model->ydot(m_ydot.data());
	++m_statRHSEvals;
	if (res != 0)
		throw ZEK::Exception("Error initializing the model: failed evaluating the initial states.", FUNC_ID);

	initNewtonSolvers(model, m_n, m_lesADIDirect.get(), precond, jacobian, FUNC_ID);

	m_nStepsJac[0] = m_nStepsJac[1] = 0;
	m_dtJ[0] = m_dtJ[1] = m_dt;
	m_forceUpdate[0] = m_forceUpdate[1] = false;
}


// Returns false when the whole step has to be repeated. Result 1 asks for a fresh matrix at an
// unchanged step size; the other failures halve the step.
bool IntegratorADI::implicitHalfStep(int d) {
	m_itersInHalfStep = 0;
	m_model->setADIDirection(d);
	// Besides the residual for Newton's method, this fills m_fx or m_fy at the current m_y, which
	// a matrix setup then receives.
	evaluateResidual();
	const int res = halfStepSolve(d);
	if (res == 1) {
		m_forceUpdate[d] = true;
		return false;
	}
	if (res != 0) {
		decreaseTimeStepNonLinearFailure();
		return false;
	}
	return true;
}


LESInterface * IntegratorADI::ownLESSolver() {
	return m_lesADIDirect.get();
}


// Only the value 2 ends the run; other return values pass through here without effect.
void IntegratorADI::handleErrors(int r) const {
	if (r == 2)
		throw ZEK::Exception("Aborting simulation (signaled from within model).", "[IntegratorADI::handleErrors]");
}


// Weights are inverse tolerances: y = 100 with relative tolerance 1e-5 and absolute tolerance 1e-6
// gives 1/0.001001, about 999. A norm of 1 therefore means an error about as large as tolerated.
void IntegratorADI::computeWeights() {
	if (m_model->hasErrorWeightsFunction()) {
		m_model->calculateErrorWeights(m_y.data(), m_weights.data());
		return;
	}
	for (std::uint32_t i = 0; i < m_n; ++i) {
		const double absTol = m_absTolVec.empty() ? m_absTol : m_absTolVec[i];
		m_weights[i] = 1.0/(std::fabs(m_y[i])*m_relTol + absTol);
	}
}


double IntegratorADI::wrmsNorm(const double * v) const {
	double sum = 0;
	for (std::uint32_t i = 0; i < m_n; ++i) {
		const double x = v[i]*m_weights[i];
		sum += x*x;
	}
	return m_n > 0 ? std::sqrt(sum/m_n) : 0;
}


void IntegratorADI::evaluateResidual() {
	TimingGuard timing(TS_RHSEvals);
	handleErrors(m_model->setY(m_y.data()));
	const int direction = m_model->adiDirection();
	const double h = 0.5*m_dt;
	if (direction == 0) {
		const int r = m_model->ydot(m_fx.data());
		++m_statRHSEvals;
		handleErrors(r);
		// The y part is explicit and comes from the start of the step; the x part is taken at the
		// current iterate.
		for (std::uint32_t i = 0; i < m_n; ++i)
			m_G[i] = m_y[i] - m_yn[i] - h*m_fyn[i] - h*m_fx[i];
	}
	else if (direction == 1) {
		const int r = m_model->ydot(m_fy.data());
		++m_statRHSEvals;
		handleErrors(r);
		// The roles are exchanged: the x part is fixed at the half step solution and the y part is
		// iterated.
		for (std::uint32_t i = 0; i < m_n; ++i)
			m_G[i] = m_y[i] - m_yHalf[i] - h*m_fxHalf[i] - h*m_fy[i];
	}
	else {
		// This branch refreshes m_ydot only; m_G stays as it was, and the norm below is computed
		// from it with new weights.
		const int r = m_model->ydot(m_ydot.data());
		++m_statRHSEvals;
		handleErrors(r);
	}
	computeWeights();
	m_residualNorm = wrmsNorm(m_G.data());
}


// Only m_dtNext is changed, which step() picks up at the top of its loop.
void IntegratorADI::decreaseTimeStepNonLinearFailure() {
	m_dtNext = 0.5*m_dt;
	if (m_t + m_dt == m_t)
		throw ZEK::Exception("Time step too small (rounding errors occur).",
							 "[IntegratorADI::decreaseTimeStepNonLinearFailure]");
}


int IntegratorADI::step() {
	const char * const FUNC_ID = "[IntegratorADI::step]";
	m_dtPrev = m_dt;
	// The swaps stand before the retry loop on purpose: the start values of the step must survive
	// every failed attempt, and swapping again would bring back older data. m_y and m_ydot are
	// overwritten afterwards.
	m_y.swap(m_yn);
	m_ydot.swap(m_ydotn);
	m_fy.swap(m_fyn);
	m_s.swap(m_sPrev);
	m_maxIncreaseFactor = 10;
	for (;;) {
		m_dt = m_dtNext;
		double tModel = m_t + m_dt;
		// A stop time of 0 means that there is none.
		if (m_stopTime != 0 && m_stopTime < tModel)
			tModel = m_stopTime;
		handleErrors(m_model->setTime(tModel));

		// predictor
		for (std::uint32_t i = 0; i < m_n; ++i)
			m_y[i] = m_yn[i] + m_dt*m_ydotn[i];
		evaluateResidual();
		if (m_residualNorm > 300000) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Reducing time step, residual of extrapolation was  %1.")
									  .arg(m_residualNorm), ZEK::MessageType::Warning, FUNC_ID, 3);
			decreaseTimeStepNonLinearFailure();
			continue;
		}
		// implicit along x lines
		if (!implicitHalfStep(0))
			continue;
		// m_y goes on as the starting guess of the second half step, so its value is copied. m_fx
		// already belongs to this solution, because halfStepSolve() evaluates once more after
		// convergence.
		m_yHalf = m_y;
		m_fx.swap(m_fxHalf);
		// implicit along y lines
		if (!implicitHalfStep(1))
			continue;
		// full right-hand side at the new solution
		m_model->setADIDirection(3);
		// The resulting m_ydot is needed by the error test and by the next predictor.
		evaluateResidual();
		if (m_residualNorm > 300000) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Reducing time step, residual of extrapolation was  %1.")
									  .arg(m_residualNorm), ZEK::MessageType::Warning, FUNC_ID, 3);
			decreaseTimeStepNonLinearFailure();
			continue;
		}
		if (!errorTest())
			continue;
		// An error of 0.01 gives a factor of about 2.55. An error of 0.1 gives 1.19, which is
		// dropped while both matrices are young, because a changed step size may force new setups.
		// After a failed error test in this step the upper limit is 1.
		double f = 1.0/(std::cbrt(6*m_errNorm) + 1e-6);
		f = std::min(f, m_maxIncreaseFactor);
		f = std::max(f, 1.0);
		if (f < 1.5 && m_nStepsJac[0] < 20 && m_nStepsJac[1] < 20)
			f = 1;
		m_dtNext = std::min(m_dtMax, f*m_dtNext);
		m_t += m_dt;
		if (m_stopTime != 0)
			m_t = std::min(m_t, m_stopTime);
		++m_statSteps;
		return 1;
	}
}


// Returns 0 when solved, 1 to repeat with a new matrix, and 2 or 3 to repeat with a smaller step.
int IntegratorADI::halfStepSolve(int d) {
	m_matrixUpdatedInAttempt[d] = false;
	const double r = m_dt/m_dtJ[d];
	// A matrix is kept only if the step size moved by no more than a factor of 1.3 either way: one
	// built for 0.01 still serves 0.012 but not 0.014. After more than 200 solves even a small
	// change triggers a setup. The iteration count is 0 before the first solve, which enforces the
	// initial setup.
	const bool reuse = m_statNewtonIters[d] != 0 && m_jacobianUpdateMode <= 0 && !m_forceUpdate[d] &&
					   r <= 1.3 && 1/r <= 1.3 && (m_nStepsJac[d] <= 200 || r == 1);
	if (!reuse) {
		m_forceUpdate[d] = false;
		int res = 0;
		{
			TimingGuard timing(TS_LESSetup);
			res = m_lesADIDirect->setup(m_y.data(), d == 0 ? m_fx.data() : m_fy.data(), 0.5*m_dt);
		}
		++m_statJacSetups[d];
		m_dtJ[d] = m_dt;
		m_cRate[d] = 1;
		m_nStepsJac[d] = 0;
		m_matrixUpdatedInAttempt[d] = true;
		// a singular line matrix: retry with a smaller step
		if (res != 0)
			return 2;
	}
	const int res = newtonIteration(d);
	if (res != 0)
		return res;
	// Newton's method stops right after adding a correction, so the right-hand side still belongs
	// to the iterate before it. step() relies on m_fx and m_fy matching the accepted m_y.
	evaluateResidual();
	return 0;
}


// Modified Newton iteration on m_y with a matrix that may be older than the step. A failure gives
// 1 if the matrix was reused, so that a fresh one is tried first, and 2 or 3 if it was already
// rebuilt in this attempt.
int IntegratorADI::newtonIteration(int d) {
	const char * const FUNC_ID = "[IntegratorADI::newtonIteration]";
	double prevResidualNorm = m_residualNorm;
	double prevCorrectionNorm = 1;
	for (;;) {
		for (std::uint32_t i = 0; i < m_n; ++i)
			m_delta[i] = -m_G[i];
		int res = 0;
		{
			TimingGuard timing(TS_LESSolve);
			res = m_lesADIDirect->solve(m_delta.data());
		}
		++m_itersInHalfStep;
		++m_statNewtonIters[d];
		if (res != 0)
			return m_matrixUpdatedInAttempt[d] ? 2 : 1;
		// Compensates for a matrix built with another step size: built for 0.01 and used with
		// 0.0125, the correction is scaled by 0.8.
		if (m_dtJ[d] != m_dt)
			ZEKMK::vector_scale_by(m_n, m_dtJ[d]/m_dt, m_delta.data());
		const double dn = wrmsNorm(m_delta.data());
		// Checked before the correction is added, so such a correction never reaches m_y.
		if (dn > 10000) {
			++m_statDiverged[d];
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Diverging (delta t ratio = %1), residual/delta norms have "
				"become too large!").arg(m_dt/m_dtJ[d]), ZEK::MessageType::Warning, FUNC_ID, 3);
			return m_matrixUpdatedInAttempt[d] ? 2 : 1;
		}
		ZEKMK::vector_add(m_n, 1.0, m_delta.data(), m_y.data());
		const double rate = dn/prevCorrectionNorm;
		// The first iteration has no real predecessor, so its rate is not used and the estimate
		// from earlier solves stands. The factor 0.3 keeps the estimate from dropping too fast
		// after one lucky iteration.
		if (m_itersInHalfStep > 1)
			m_cRate[d] = std::max(rate, 0.3*m_cRate[d]);
		// With a coefficient of 0.1, a rate of 0.5 and a correction norm of 0.3 the left side is
		// 0.75, so the iteration ends.
		if (dn*std::min(1.0, m_cRate[d])/m_nonLinConvCoeff*0.5 <= 1) {
			++m_nStepsJac[d];
			return 0;
		}
		if (m_itersInHalfStep >= m_maxNonLinIters) {
			++m_statConvFails[d];
			m_itersInHalfStep = 0;
			if (m_matrixUpdatedInAttempt[d]) {
				ZEK::postMessage("Too many Newton iterations, reducing time step!", ZEK::MessageType::Warning, FUNC_ID, 3);
				return 3;
			}
			m_forceUpdate[d] = true;
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Too many Newton iterations (delta t ratio = %1), but we "
				"retry with Jacobian computed for predicted solution!").arg(m_dt/m_dtJ[d]),
				ZEK::MessageType::Warning, FUNC_ID, 3);
			return 1;
		}
		evaluateResidual();
		const double residualRate = m_residualNorm/prevResidualNorm;
		prevResidualNorm = m_residualNorm;
		prevCorrectionNorm = dn;
		// From the fourth iteration on, residual and correction must both grow; one of them rising
		// alone is tolerated.
		if (m_itersInHalfStep > 3 && residualRate > 1 && rate > 1) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Diverging (delta t ratio = %1)!").arg(m_dt/m_dtJ[d]),
									  ZEK::MessageType::Warning, FUNC_ID, 3);
			++m_statDiverged[d];
			return m_matrixUpdatedInAttempt[d] ? 2 : 1;
		}
		// Mode 3 rebuilds the matrix in every further iteration, mode 2 only while the residual
		// norm is above 0.01.
		if (m_jacobianUpdateMode == 3 || (m_jacobianUpdateMode == 2 && m_residualNorm > 0.01)) {
			const int res2 = m_lesADIDirect->setup(m_y.data(), m_ydot.data(), 0.5*m_dt);
			++m_statJacSetups[d];
			m_nStepsJac[d] = 0;
			m_matrixUpdatedInAttempt[d] = true;
			m_dtJ[d] = m_dt;
			if (res2 != 0)
				return 2;
		}
	}
}


// Estimates the step error from two parts, with the weights of the last residual evaluation. The
// splitting part is how far the step deviates from the trapezoidal rule with the full right-hand
// side; the truncation part compares the change of the derivative with that of the previous step,
// scaled by the step ratio.
bool IntegratorADI::errorTest() {
	const char * const FUNC_ID = "[IntegratorADI::errorTest()]";
	const double h = 0.5*m_dt;
	const double ratio = m_dt/m_dtPrev;
	for (std::uint32_t i = 0; i < m_n; ++i) {
		m_eSplit[i] = (m_y[i] - m_yn[i]) - (m_ydotn[i] + m_ydot[i])*h;
		m_s[i] = (m_ydot[i] - m_ydotn[i])*(-h);
		m_eTrunc[i] = m_s[i] - ratio*m_sPrev[i];
	}
	m_splitErrorNorm = wrmsNorm(m_eSplit.data());
	m_splitTermNorm = wrmsNorm(m_s.data())/6;
	m_errNorm = wrmsNorm(m_eTrunc.data())/6 + m_splitErrorNorm;
	if (m_errNorm >= 1) {
		++m_statErrTestFails;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Error test failed with |err| = %1.").arg(m_errNorm),
								  ZEK::MessageType::Warning, FUNC_ID, 3);
		// The step shrinks at least to a fifth: an error of 2 would allow 0.44 but gets 0.2, while
		// an error of 36 gives 1/6.
		m_dtNext = m_dt*std::min(1.0/(std::cbrt(6*m_errNorm) + 1e-6), 0.2);
		if (m_t + m_dtNext == m_t)
			throw ZEK::Exception("Time step too small (rounding errors occur).", FUNC_ID);
		m_maxIncreaseFactor = 1;
		return false;
	}
	return true;
}


// Works on the start and end states of the last step, so it has to be called before the next
// step() swaps and overwrites them.
const double * IntegratorADI::y_out(double t) {
	return interpolateLastStep(t, m_t, m_dt, m_n, m_yn.data(), m_y.data(), m_yOut.data());
}


// On a restart no second header is written. Without an open stream, the statistics methods do
// nothing.
void IntegratorADI::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	m_statsStream = openStatisticsFile(logDir, StatisticsFileNames::ADI, restart);
	if (restart || m_statsStream == nullptr)
		return;
	std::ostream & out = *m_statsStream;
	out << std::right << std::setw(25) << "Time\t" << std::setw(10) << "Steps\t" << std::setw(10) << "RhsEvals\t"
		<< std::setw(11) << "NJacEvals\t" << std::setw(8) << "NIters\t"
		<< std::setw(11) << "NDiverged" << '\t' << std::setw(11) << "NConvFails" << '\t'
		<< std::setw(11) << "NErrFails" << '\t'
		<< std::setw(14) << "TruncError\t" << std::setw(11) << "ResError\t" << std::setw(14) << "SplitError\t"
		<< std::setw(14) << "StepSize [s]" << '\n';
	out.flush();
}


void IntegratorADI::writeStatistics() {
	if (m_statsStream == nullptr)
		return;
	std::ostream & out = *m_statsStream;
	// The width holds for one output only and is repeated per column, while the number format
	// persists and is therefore set anew for each row. Counters kept per direction are summed.
	out << std::right << std::fixed << std::setprecision(4) << std::setw(25) << m_t << '\t'
		<< std::setprecision(0) << std::setw(10) << m_statSteps << '\t'
		<< std::setw(10) << m_statRHSEvals << '\t'
		<< std::setw(11) << (m_statJacSetups[0] + m_statJacSetups[1]) << '\t'
		<< std::setw(8) << (m_statNewtonIters[0] + m_statNewtonIters[1]) << '\t'
		<< std::setw(11) << (m_statDiverged[0] + m_statDiverged[1]) << '\t'
		<< std::setw(11) << (m_statConvFails[0] + m_statConvFails[1]) << '\t'
		<< std::setw(11) << m_statErrTestFails << '\t'
		<< std::setprecision(4) << std::setw(14) << m_errNorm << '\t'
		<< std::setw(11) << m_splitTermNorm << '\t'
		<< std::setw(14) << m_splitErrorNorm << '\t';
	writeStatisticsStepSize(out, m_dt, 14, 8, 6);
	out << '\n';
}


// Rows end with a plain newline and may stay buffered until this call.
void IntegratorADI::flushStatistics() {
	if (m_statsStream != nullptr)
		m_statsStream->flush();
}

} // namespace ODEKIT
