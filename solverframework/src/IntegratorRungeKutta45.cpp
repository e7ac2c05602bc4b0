/*
 * Integrates a model with the explicit Dormand-Prince pair of orders five and four and adapts the
 * step size to the difference of both solutions. init() supplies the first derivative; step() then
 * evaluates the stages, estimates the error and lets adjustStepSize() accept or reject the
 * attempt. The states and m_k1 stay unchanged until acceptance, so a rejected attempt restarts
 * without restoring them. On acceptance the buffers are swapped, and the last stage becomes the
 * first one of the next step.
 */
#include "ODEKIT/IntegratorRungeKutta45.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEK/Time.h>
#include <ZEKMK/VectorOperations.h>

#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/StatisticsFileNames.h"
#include "ODEKIT/StatisticsFormat.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

namespace {

// Dormand-Prince 5(4) tableau
const double C2 = 1.0/5, C3 = 3.0/10, C4 = 4.0/5, C5 = 8.0/9;
// The coefficients of a row add up to the time fraction of its stage: 3/40 + 9/40 = 3/10, which is
// C3.
const double A21 = 1.0/5;
const double A31 = 3.0/40, A32 = 9.0/40;
const double A41 = 44.0/45, A42 = -56.0/15, A43 = 32.0/9;
const double A51 = 19372.0/6561, A52 = -25360.0/2187, A53 = 64448.0/6561, A54 = -212.0/729;
const double A61 = 9017.0/3168, A62 = -355.0/33, A63 = 46732.0/5247, A64 = 49.0/176, A65 = -5103.0/18656;
// The second stage has weight zero in the solution and in the error estimate, hence no B2 or E2.
const double B1 = 35.0/384, B3 = 500.0/1113, B4 = 125.0/192, B5 = -2187.0/6784, B6 = 11.0/84;
// difference of the fifth- and fourth-order weights
const double E1 = 71.0/57600, E3 = -71.0/16695, E4 = 71.0/1920, E5 = -17253.0/339200, E6 = 22.0/525, E7 = -1.0/40;

} // namespace


// A dt of 0 leaves the choice to the model, which init() asks for its proposal.
IntegratorRungeKutta45::IntegratorRungeKutta45(double dt) :
	m_dt(dt)
{
}


IntegratorRungeKutta45::~IntegratorRungeKutta45() = default;


void IntegratorRungeKutta45::init(ModelInterface * model, double t0, const double * y0,
								  LESInterface * /*les*/, PrecondInterface * /*precond*/, JacobianInterface * /*jacobian*/)
{
	const char * const FUNC_ID = "[IntegratorRungeKutta45::init]";
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	m_model = model;
	m_t = t0;
	if (m_dt == 0)
		m_dt = model->dt0();
	m_dt = checkedInitialStep(m_dt, 0, m_dtMax, FUNC_ID);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("t = %1, dt = %2\n").arg(m_t).arg(m_dt),
							  ZEK::MessageType::Progress, FUNC_ID, 4);
	m_dtNext = m_dt;
	// Stands in for the error of a step before the first. Its power of 0.04 is about 0.16, which
	// holds back the growth after the first step.
	m_errPrev = 1e-20;
	m_n = model->n();
	for (std::vector<double> * v : {&m_y, &m_yn, &m_yNew, &m_yOut, &m_k1, &m_k7, &m_k2, &m_k3, &m_k4,
									&m_k5, &m_k6, &m_e})
	{
		v->assign(m_n, 0.0);
	}
	ZEKMK::vector_copy(m_n, y0, m_y.data());
	ZEKMK::vector_copy(m_n, y0, m_yn.data());

	if (model->setTime(m_t) != 0)
		throw ZEK::Exception("Error initializing the model: failed setting the start time.", FUNC_ID);
	++m_statRHSEvals;
	if (model->setY(m_y.data()) != 0)
		throw ZEK::Exception("Error initializing the model: failed setting the initial states.", FUNC_ID);
	// step() relies on m_k1 being the derivative at the start state, so the first one is computed
	// here.
	if (model->ydot(m_k1.data()) != 0)
		throw ZEK::Exception("Error initializing the model: failed retrieving time derivatives of initial solution.", FUNC_ID);
	timingResetAll();
}


// Sets time and states before asking for derivatives and returns the first nonzero model code,
// skipping the calls after it. The evaluation is counted even if it fails.
int IntegratorRungeKutta45::evaluate(double t, const double * y, double * k) {
	TimingGuard rhsTime(TS_RHSEvals);
	++m_statRHSEvals;
	int r = m_model->setTime(t);
	if (r == 0)
		r = m_model->setY(y);
	if (r == 0)
		r = m_model->ydot(k);
	return r;
}


int IntegratorRungeKutta45::step() {
	const char * const FUNC_ID = "[IntegratorRungeKutta45::step]";
	if (messageLevelShown(4))
		ZEK::postFormattedMessage(ZEK::MessageFormatter("step() t = %1, dt = %2\n").arg(m_t).arg(m_dt),
								  ZEK::MessageType::Progress, FUNC_ID, 4);
	// The model normally still stands at the accepted solution, because the last stage is
	// evaluated there. The states are set again only if its time was changed in between.
	if (m_model->t() != m_t) {
		int r;
		{
			TimingGuard rhsTime(TS_RHSEvals);
			r = m_model->setY(m_y.data());
		}
		++m_statRHSEvals;
		if (r != 0)
			return r == 1 ? -2 : -1;
	}

	// These pointers stay valid through all attempts, since the vectors are swapped only right
	// before returning.
	const std::uint32_t n = m_n;
	const double * y = m_y.data();
	double * yNew = m_yNew.data();
	const double * k1 = m_k1.data();
	double * k2 = m_k2.data();
	double * k3 = m_k3.data();
	double * k4 = m_k4.data();
	double * k5 = m_k5.data();
	double * k6 = m_k6.data();
	double * k7 = m_k7.data();

	for (;;) {
		const double h = m_dtNext;
		if (m_t + h == m_t)
			throw ZEK::Exception("Time step too small (rounding errors occur).", FUNC_ID);
		int r;
		// Runs once at most; the loop exists so that a failing stage can break out with its code
		// in r.
		for (;;) {
			for (std::uint32_t i = 0; i < n; ++i)
				yNew[i] = y[i] + h*A21*k1[i];
			if ((r = evaluate(m_t + C2*h, yNew, k2)) != 0) break;
			for (std::uint32_t i = 0; i < n; ++i)
				yNew[i] = y[i] + h*(A31*k1[i] + A32*k2[i]);
			if ((r = evaluate(m_t + C3*h, yNew, k3)) != 0) break;
			for (std::uint32_t i = 0; i < n; ++i)
				yNew[i] = y[i] + h*(A41*k1[i] + A42*k2[i] + A43*k3[i]);
			if ((r = evaluate(m_t + C4*h, yNew, k4)) != 0) break;
			for (std::uint32_t i = 0; i < n; ++i)
				yNew[i] = y[i] + h*(A51*k1[i] + A52*k2[i] + A53*k3[i] + A54*k4[i]);
			if ((r = evaluate(m_t + C5*h, yNew, k5)) != 0) break;
			for (std::uint32_t i = 0; i < n; ++i)
				yNew[i] = y[i] + h*(A61*k1[i] + A62*k2[i] + A63*k3[i] + A64*k4[i] + A65*k5[i]);
			if ((r = evaluate(m_t + h, yNew, k6)) != 0) break;
			for (std::uint32_t i = 0; i < n; ++i)
				yNew[i] = y[i] + h*(B1*k1[i] + B3*k3[i] + B4*k4[i] + B5*k5[i] + B6*k6[i]);
			// yNew is now the fifth-order solution, and its derivative serves both the error
			// estimate and the next step. Each attempt therefore costs six evaluations instead of
			// seven.
			r = evaluate(m_t + h, yNew, k7);
			break;
		}
		if (r == 1) {
			// recoverable model error: reject the attempt and halve the step
			++m_statRejected;
			m_dtNext = 0.5*h;
			continue;
		}
		if (r != 0)
			throw ZEK::Exception("Aborting simulation (signaled from within model).", FUNC_ID);

		double sum = 0;
		for (std::uint32_t i = 0; i < n; ++i) {
			// The difference between both orders is formed directly from the stages, without
			// computing the fourth-order solution.
			m_e[i] = h*(E1*k1[i] + E3*k3[i] + E4*k4[i] + E5*k5[i] + E6*k6[i] + E7*k7[i]);
			double absTol = m_absTolVec.empty() ? m_absTol : m_absTolVec[i];
			// Scaled by the larger of the old and new value, so a component passing through zero
			// is not judged by the absolute tolerance alone.
			double x = m_e[i]/(std::max(std::fabs(yNew[i]), std::fabs(y[i]))*m_relTol + absTol);
			sum += x*x;
		}
		double err = n > 0 ? std::sqrt(sum/n) : 0;
		if (!std::isfinite(err)) {
			// an error estimate that is not a number rejects the step
			++m_statRejected;
			m_dtNext = 0.5*h;
			continue;
		}
		// An error of exactly 0 would be stored in m_errPrev and make the next step factor 0, and
		// with it the step size.
		err = std::max(err, 1e-20);
		if (adjustStepSize(err))
			continue;

		++m_statSteps;
		// Set after adjustStepSize(), which still needs the error of the step before.
		m_errPrev = err;
		m_t += m_dt;
		// m_yn receives the start state for y_out(), m_y the new solution, and m_yNew the oldest
		// buffer as scratch space.
		m_yn.swap(m_y);
		m_y.swap(m_yNew);
		m_k1.swap(m_k7);
		return 1;
	}
}


// Returns true if the attempt must be repeated. An error up to 1 is accepted, and m_dt then takes
// the size just used, which step() adds to the time.
bool IntegratorRungeKutta45::adjustStepSize(double err) {
	const char * const FUNC_ID = "[IntegratorRungeKutta45::adjustStepSize]";
	if (err <= 1) {
		// A small error enlarges the step, up to twentyfold, and a small previous error dampens
		// this. With both at 0.5 the factor is about 0.98, so an accepted step may also be
		// followed by a shorter one.
		double f = 0.9*std::pow(m_errPrev, 0.04)*std::pow(err, -0.17);
		f = std::min(f, 20.0);
		m_dt = m_dtNext;
		m_dtNext = std::min(f*m_dtNext, m_dtMax);
		if (messageLevelShown(4))
			ZEK::postFormattedMessage(ZEK::MessageFormatter("err = %1, dtProposed = %2\n").arg(err).arg(m_dtNext),
									  ZEK::MessageType::Progress, FUNC_ID, 4);
		return false;
	}
	// An error of 10 gives a factor of about 0.61; for 10000 the formula gives 0.19 and the limit
	// of 0.2 applies.
	double f = std::max(0.9*std::pow(err, -0.17), 0.2);
	m_dtNext = f*m_dtNext;
	if (messageLevelShown(4))
		ZEK::postFormattedMessage(ZEK::MessageFormatter("err = %1, dtProposed = %2 - repeat\n").arg(err).arg(m_dtNext),
								  ZEK::MessageType::Progress, FUNC_ID, 4);
	++m_statRejected;
	return true;
}


// m_dt is the size of the last accepted step here, not the proposal for the next one.
const double * IntegratorRungeKutta45::y_out(double t) {
	return interpolateLastStep(t, m_t, m_dt, m_n, m_yn.data(), m_y.data(), m_yOut.data());
}


void IntegratorRungeKutta45::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	m_statsStream = openStatisticsFile(logDir, StatisticsFileNames::RUNGE_KUTTA45, restart);
	if (restart || m_statsStream == nullptr)
		return;
	*m_statsStream << std::right << std::setw(25) << "Time [s]\t" << std::setw(7) << "NSteps\t"
				   << std::setw(7) << "NRhsEvals\t" << std::setw(7) << "NFails\t"
				   << std::setw(14) << "StepSize [s]" << '\n';
}


void IntegratorRungeKutta45::writeStatistics() {
	if (m_statsStream == nullptr)
		return;
	std::ostream & out = *m_statsStream;
	writeStatisticsValue(out, m_t, 25, false, 4);
	out << '\t' << std::right << std::setw(7) << m_statSteps << '\t' << std::setw(10) << m_statRHSEvals
		<< '\t' << std::setw(10) << m_statRejected << '\t';
	writeStatisticsStepSize(out, m_dt, 14, 5, 4);
	out << '\n';
}


void IntegratorRungeKutta45::flushStatistics() {
	if (m_statsStream != nullptr)
		m_statsStream->flush();
}


void IntegratorRungeKutta45::writeMetrics(double totalSeconds, std::ostream * summary) {
	const char * const FUNC_ID = "[IntegratorRungeKutta45::writeMetrics]";
	std::string unit = ZEK::Time::bestTimeUnit(totalSeconds);
	double tRHS = timingTotal(TS_RHSEvals);
	postMetricsCountLine("Integrator: Steps                          =                          %1\n", m_statSteps, FUNC_ID);
	// The count also includes attempts rejected for recoverable model errors or an undefined error
	// estimate.
	postMetricsCountLine("Integrator: Error test failures            =                          %1\n", m_statRejected, FUNC_ID);
	postMetricsTimeLine("Integrator: Function evaluation            = %1 (%2 %%)  %3\n",
						tRHS, totalSeconds, unit, m_statRHSEvals, FUNC_ID);
	if (summary != nullptr) {
		*summary << "IntegratorSteps=" << m_statSteps << '\n'
				 << "IntegratorErrorTestFails=" << m_statRejected << '\n'
				 << "IntegratorFunctionEvals=" << m_statRHSEvals << '\n'
				 << "IntegratorTimeFunctionEvals=" << tRHS << '\n';
	}
}

} // namespace ODEKIT
