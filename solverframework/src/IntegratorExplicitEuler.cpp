/*
 * Advances a model with an explicit Euler scheme of nominally fixed step, without a linear solver
 * or Jacobian. init() must run first: it settles the step size and loads the start state into the
 * model. Each step() then asks the model for derivatives, adds them times the step to the states
 * and hands the result back, halving the step while the model reports a recoverable error. The
 * states at both ends of the last step are kept so that y_out() can interpolate between them.
 */
#include "ODEKIT/IntegratorExplicitEuler.h"

#include <algorithm>
#include <iomanip>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEK/Time.h>
#include <ZEKMK/VectorOperations.h>

#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/StatisticsFileNames.h"
#include "ODEKIT/StatisticsFormat.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

IntegratorExplicitEuler::~IntegratorExplicitEuler() = default;


void IntegratorExplicitEuler::init(ModelInterface * model, double t0, const double * y0,
								   LESInterface * /*les*/, PrecondInterface * /*precond*/, JacobianInterface * /*jacobian*/)
{
	const char * const FUNC_ID = "[IntegratorExplicitEuler::init]";
	ZEK::postMessage("Initializing Explicit Euler integrator\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	m_model = model;
	m_t = t0;
	// A step size of 0 means none was set, so the model's proposal is used.
	if (m_dt == 0)
		m_dt = model->dt0();
	// the fixed step stays within the step limits
	m_dt = checkedInitialStep(m_dt, m_dtMin, m_dtMax, FUNC_ID);
	m_lastStep = m_dt;
	m_n = model->n();
	for (std::vector<double> * v : {&m_y, &m_yPrev, &m_ydot, &m_yOut, &m_work})
		v->assign(m_n, 0.0);
	ZEKMK::vector_copy(m_n, y0, m_y.data());

	if (model->setTime(m_t) != 0)
		throw ZEK::Exception("Error initializing the model: failed setting the start time.", FUNC_ID);
	++m_statRHSEvals;
	if (model->setY(m_y.data()) != 0)
		throw ZEK::Exception("Error initializing the model: failed setting the initial states.", FUNC_ID);
	if (model->ydot(m_ydot.data()) != 0)
		throw ZEK::Exception("Error initializing the model: failed retrieving time derivatives of initial solution.", FUNC_ID);
	timingResetAll();
}


// Returns 1 when a step was taken, -2 when a recoverable model error could not be overcome or the
// step vanishes in rounding, and -1 for other model errors.
int IntegratorExplicitEuler::step() {
	// another component (output writing) may have moved the model: give it our states again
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

	// Halving works on this local copy, so the next call starts from the full m_dt again: with
	// m_dt = 8 a step may succeed with 4, and the next one tries 8.
	double h = m_dt;
	// a step that rounding loses would repeat the same time for ever
	if (m_t + h == m_t)
		return -2;
	for (;;) {
		double tNew = m_t + h;
		int r;
		{
			TimingGuard rhsTime(TS_RHSEvals);
			r = m_model->setTime(tNew);
			if (r == 0)
				r = m_model->setY(m_y.data());
			if (r == 0)
				r = m_model->ydot(m_ydot.data());
		}
		if (r == 0) {
			// After the swap m_yPrev holds the start state and m_y is free for the new one.
			// Nothing is copied, and a second swap undoes it if the model rejects the result.
			m_y.swap(m_yPrev);
			for (std::uint32_t i = 0; i < m_n; ++i)
				m_y[i] = m_ydot[i]*h + m_yPrev[i];
			{
				TimingGuard rhsTime(TS_RHSEvals);
				r = m_model->setY(m_y.data());
			}
			++m_statRHSEvals;
			if (r == 0) {
				++m_statSteps;
				// Stores the same value that was passed to setTime(), because the next step
				// compares the model time with m_t exactly.
				m_t = tNew;
				m_lastStep = h;
				return 1;
			}
			// the step is not taken: back to the start state
			m_y.swap(m_yPrev);
		}
		if (r != 1)
			return -1;
		// recoverable model error: repeat with half the step from the start state
		h *= 0.5;
		if (m_t + h == m_t)
			return -2;
		// The failed attempt moved the model's time and perhaps its states, so both are put back
		// before the retry.
		int restore;
		{
			TimingGuard rhsTime(TS_RHSEvals);
			restore = m_model->setTime(m_t);
			if (restore == 0)
				restore = m_model->setY(m_y.data());
		}
		++m_statRHSEvals;
		if (restore != 0)
			return restore == 1 ? -2 : -1;
	}
}


// Uses m_lastStep rather than m_dt, since halving may have made the step taken shorter.
const double * IntegratorExplicitEuler::y_out(double t) {
	return interpolateLastStep(t, m_t, m_lastStep, m_n, m_yPrev.data(), m_y.data(), m_yOut.data());
}


void IntegratorExplicitEuler::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	m_statsStream = openStatisticsFile(logDir, StatisticsFileNames::EXPLICIT_EULER, restart);
	if (restart || m_statsStream == nullptr)
		return;
	*m_statsStream << std::right << std::setw(25) << "Time [s]\t" << std::setw(7) << "NSteps\t"
				   << std::setw(7) << "NRhsEvals\t" << std::setw(14) << "StepSize [s]" << '\n';
}


void IntegratorExplicitEuler::writeStatistics() {
	if (m_statsStream == nullptr)
		return;
	std::ostream & out = *m_statsStream;
	writeStatisticsValue(out, m_t, 25, false, 4);
	out << '\t' << std::right << std::setw(7) << m_statSteps << '\t' << std::setw(10) << m_statRHSEvals << '\t';
	writeStatisticsStepSize(out, m_dt, 14, 5, 4);
	out << '\n';
}


void IntegratorExplicitEuler::flushStatistics() {
	if (m_statsStream != nullptr)
		m_statsStream->flush();
}


void IntegratorExplicitEuler::writeMetrics(double totalSeconds, std::ostream * summary) {
	const char * const FUNC_ID = "[IntegratorExplicitEuler::writeMetrics]";
	std::string unit = ZEK::Time::bestTimeUnit(totalSeconds);
	double tRHS = timingTotal(TS_RHSEvals);
	postMetricsCountLine("Integrator: Steps                          =                          %1\n", m_statSteps, FUNC_ID);
	postMetricsTimeLine("Integrator: Function evaluation            = %1 (%2 %%)  %3\n",
						tRHS, totalSeconds, unit, m_statRHSEvals, FUNC_ID);
	if (summary != nullptr) {
		*summary << "IntegratorSteps=" << m_statSteps << '\n'
				 << "IntegratorFunctionEvals=" << m_statRHSEvals << '\n'
				 << "IntegratorTimeFunctionEvals=" << tRHS << '\n';
	}
}

} // namespace ODEKIT
