/*
 * Collects and reports the work done by iterative linear equation solvers: iterations, convergence
 * failures, preconditioner calls, matrix-vector products and right-hand side evaluations. Rows go
 * to a statistics file opened by writeStatisticsHeader, and writeMetrics gives the totals with
 * their times. Both refresh the counters through updateCounters before they print. With CVODE the
 * counts are read from the integrator and added to offsets; with other integrators the values
 * counted by the solver itself are printed.
 */
#include "ODEKIT/LESInterfaceIterative.h"

#include <iomanip>
#include <ostream>

#include <ZEK/FileStreams.h>
#include <ZEK/Path.h>
#include <ZEK/Time.h>

#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/JacobianInterface.h"
#include "ODEKIT/PrecondInterface.h"
#include "ODEKIT/StatisticsFileNames.h"
#include "ODEKIT/StatisticsFormat.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

// With restart set the stream is opened but gets no header line. If no stream results,
// writeStatistics later drops its rows without an error.
void LESInterfaceIterative::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	m_statsFileStream = openStatisticsFile(logDir, StatisticsFileNames::LES_ITERATIVE, restart);
	if (restart || m_statsFileStream == nullptr)
		return;
	std::ostream & out = *m_statsFileStream;
	out << std::right << std::setw(25) << "Time\t"
		<< std::setw(10) << "NLIters\t"
		<< std::setw(10) << "NLCFails\t"
		<< std::setw(10) << "NPEvals\t"
		<< std::setw(10) << "NPSolve\t"
		<< std::setw(13) << "NJvEvals\t"
		<< std::setw(13) << "NRhsEvals" << std::endl;
}


void LESInterfaceIterative::writeStatistics(double t) {
	// Refreshed even without a file, because counter() returns these members as they stand.
	updateCounters();
	if (m_statsFileStream == nullptr)
		return;
	std::ostream & out = *m_statsFileStream;
	out << std::right << std::fixed << std::setprecision(10) << std::setw(25) << t << '\t'
		<< std::setw(10) << m_statNumLinIters << '\t'
		<< std::setw(10) << m_statNumLinConvFails << '\t'
		<< std::setw(10) << m_statNumPrecondSetups << '\t'
		<< std::setw(10) << m_statNumPrecondSolves << '\t'
		<< std::setw(13) << m_statNumJacTimesVecEvals << '\t'
		<< std::setw(13) << m_statNumRHSEvals << '\n';
}


// Posts the summary as messages and, if metricsStream is given, also writes it there as key=value
// lines. The keys carry no units or padding, unlike the message lines, so both sets of lines have
// to be kept in step when an entry is added.
void LESInterfaceIterative::writeMetrics(double totalTime, std::ostream * metricsStream) {
	updateCounters();
	const char * const FUNC_ID = "[LESInterfaceIterative::writeMetrics]";
	std::string unit = ZEK::Time::bestTimeUnit(totalTime);
	// The Jacobian and the preconditioner count these evaluations themselves. Either object may be
	// absent, as in a GMRES run without a preconditioner, and then counts as 0.
	unsigned int nJ = m_jacobian != nullptr ? m_jacobian->nRHSEvals() : 0;
	unsigned int nP = m_precond != nullptr ? m_precond->nRHSEvals() : 0;
	double T3 = timingTotal(TS_JacobianAssembly);
	double T5 = timingTotal(TS_JacobianRHSEvals);
	double T6 = timingTotal(TS_MatrixVectorMult);
	double T7 = timingTotal(TS_JacTimesVecRHSEvals);
	double T8 = timingTotal(TS_PrecondSetup);
	double T9 = timingTotal(TS_PrecondSetupRHSEvals);
	double T10 = timingTotal(TS_PrecondSolve);

	postMetricsCountLine("LES: Linear iterations                     =                          %1\n",
						 m_statNumLinIters, FUNC_ID);
	postMetricsCountLine("LES: Linear convergence failures           =                          %1\n",
						 m_statNumLinConvFails, FUNC_ID);
	// The text has no third placeholder, so 0 is passed in place of a count; the same holds for
	// the assembly time below.
	postMetricsTimeLine("LES: Function evaluations (LS solve)       = %1 (%2 %%)\n",
						T7, totalTime, unit, 0, FUNC_ID);
	postMetricsTimeLine("LES: Function evaluations (Jacobian gen.)  = %1 (%2 %%)  %3\n",
						T5, totalTime, unit, nJ, FUNC_ID);
	postMetricsTimeLine("LES: Jacobian matrix assembly time         = %1 (%2 %%)\n",
						T3, totalTime, unit, 0, FUNC_ID);
	postMetricsTimeLine("LES: Matrix-vector multiplications         = %1 (%2 %%)  %3\n",
						T6, totalTime, unit, m_statNumJacTimesVecEvals, FUNC_ID);
	postMetricsTimeLine("LES: Function evaluations (precond. setup) = %1 (%2 %%)  %3\n",
						T9, totalTime, unit, nP, FUNC_ID);
	postMetricsTimeLine("LES: Preconditioner setup                  = %1 (%2 %%)  %3\n",
						T8, totalTime, unit, m_statNumPrecondSetups, FUNC_ID);
	postMetricsTimeLine("LES: Preconditioner solves                 = %1 (%2 %%)  %3\n",
						T10, totalTime, unit, m_statNumPrecondSolves, FUNC_ID);
	if (metricsStream != nullptr) {
		std::ostream & out = *metricsStream;
		out << "LESLinearIters=" << m_statNumLinIters << '\n'
			<< "LESLinearConvFails=" << m_statNumLinConvFails << '\n'
			<< "LESRHSEvals=" << m_statNumRHSEvals << '\n'
			<< "LESTimeRHSEvals=" << T7 << '\n'
			<< "LESRHSEvalsJacGeneration=" << nJ << '\n'
			<< "LESTimeRHSEvalsJacGeneration=" << T5 << '\n'
			<< "LESTimeJacAssembly=" << T3 << '\n'
			<< "LESMatrixVectorMult=" << m_statNumJacTimesVecEvals << '\n'
			<< "LESTimeMatrixVectorMult=" << T6 << '\n'
			<< "LESRHSEvalsPreSetup=" << nP << '\n'
			<< "LESTimeRHSEvalsPreSetup=" << T9 << '\n'
			<< "LESPreSetup=" << m_statNumPrecondSetups << '\n'
			<< "LESTimePreSetup=" << T8 << '\n'
			<< "LESPreSolves=" << m_statNumPrecondSolves << '\n'
			<< "LESTimePreSolves=" << T10 << '\n';
	}
}


// Overwrites the counters with offset plus CVODE count instead of adding to them, which makes the
// call repeatable. It must leave them alone for implicit Euler: there LESGMRES increments the same
// members during setup and solve, and an overwrite would lose its counts. CVODE without a memory
// block has nothing to read yet, so the old values stay.
void LESInterfaceIterative::updateCounters() {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr)
		return;
	m_statNumLinIters = m_counterOffsets[C_LinIters] + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSLinIters);
	m_statNumLinConvFails = m_counterOffsets[C_LinConvFails] + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSConvFails);
	m_statNumPrecondSetups = m_counterOffsets[C_PrecondSetups] + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSPrecEvals);
	m_statNumPrecondSolves = m_counterOffsets[C_PrecondSolves] + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSPrecSolves);
	m_statNumJacTimesVecEvals = m_counterOffsets[C_JacTimesVecEvals] + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSJtimesEvals);
	m_statNumRHSEvals = m_counterOffsets[C_RHSEvals] + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSIterRHSEvals);
}


// Takes the totals of a restored state. Offsets and counters get the same value, so the statistics
// are right at once; with 120 restored iterations and 30 counted by CVODE, the next update gives
// 150.
void LESInterfaceIterative::setCounterOffsets(int linIters, int linConvFails, int precondSetups, int precondSolves,
											  int jacTimesVecEvals, int rhsEvals)
{
	m_counterOffsets[C_LinIters] = m_statNumLinIters = linIters;
	m_counterOffsets[C_LinConvFails] = m_statNumLinConvFails = linConvFails;
	m_counterOffsets[C_PrecondSetups] = m_statNumPrecondSetups = precondSetups;
	m_counterOffsets[C_PrecondSolves] = m_statNumPrecondSolves = precondSolves;
	m_counterOffsets[C_JacTimesVecEvals] = m_statNumJacTimesVecEvals = jacTimesVecEvals;
	m_counterOffsets[C_RHSEvals] = m_statNumRHSEvals = rhsEvals;
}


// Returns the value of the last refresh or increment and does not ask CVODE itself, so call
// updateCounters first where current numbers matter. An index outside the six counters gives 0.
int LESInterfaceIterative::counter(Counter c) const {
	switch (c) {
		case C_LinIters :			return m_statNumLinIters;
		case C_LinConvFails :		return m_statNumLinConvFails;
		case C_PrecondSetups :		return m_statNumPrecondSetups;
		case C_PrecondSolves :		return m_statNumPrecondSolves;
		case C_JacTimesVecEvals :	return m_statNumJacTimesVecEvals;
		case C_RHSEvals :			return m_statNumRHSEvals;
		default :					return 0;
	}
}

} // namespace ODEKIT
