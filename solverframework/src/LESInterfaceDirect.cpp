/*
 * Reports how often a direct linear equation solver evaluated the Jacobian and the right-hand
 * side, as rows of a statistics file and as a closing summary. writeStatisticsHeader has to run
 * before the first row, since it opens the stream. Both the row and the summary first call
 * updateCounters, which adds the counts held by CVODE to offsets set through setCounterOffsets.
 */
#include "ODEKIT/LESInterfaceDirect.h"

#include <iomanip>
#include <ostream>

#include <ZEK/FileStreams.h>
#include <ZEK/Path.h>
#include <ZEK/Time.h>

#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/StatisticsFileNames.h"
#include "ODEKIT/StatisticsFormat.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

void LESInterfaceDirect::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	m_statsFileStream = openStatisticsFile(logDir, StatisticsFileNames::LES_DIRECT, restart);
	if (restart || m_statsFileStream == nullptr)
		return;
	std::ostream & out = *m_statsFileStream;
	out << std::right << std::setw(25) << "Time\t" << std::setw(13) << "NJacEvals\t"
		<< std::setw(13) << "NRhsEvals" << std::endl;
}


void LESInterfaceDirect::writeStatistics(double t) {
	// Comes before the stream test so that the counters are brought up to date even when no file
	// is written.
	updateCounters();
	if (m_statsFileStream == nullptr)
		return;
	std::ostream & out = *m_statsFileStream;
	out << std::right << std::fixed << std::setprecision(10) << std::setw(25) << t << '\t'
		<< std::setw(13) << m_statNumJacEvals << '\t'
		<< std::setw(13) << m_statNumRHSEvals << '\n';
}


void LESInterfaceDirect::writeMetrics(double totalTime, std::ostream * metricsStream) {
	updateCounters();
	const char * const FUNC_ID = "[LESInterfaceDirect::writeMetrics]";
	std::string unit = ZEK::Time::bestTimeUnit(totalTime);
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	// This count is taken from CVODE; with another integrator 0 is reported.
	int setups = cvode != nullptr ? cvode->statisticsValue(IntegratorSundialsCVODE::SK_LinSetups) : 0;
	double tFactorization = timingTotal(TS_Factorization);
	double tJacRHS = timingTotal(TS_JacobianRHSEvals);

	postMetricsCountLine("LES: Jacobian matrix evaluations           =                          %1\n",
						 m_statNumJacEvals, FUNC_ID);
	postMetricsTimeLine("LES: Matrix factorization                  = %1 (%2 %%)  %3\n",
						tFactorization, totalTime, unit, setups, FUNC_ID);
	postMetricsTimeLine("LES: Function evaluation (Jacobian gen.)   = %1 (%2 %%)  %3\n",
						tJacRHS, totalTime, unit, m_statNumRHSEvals, FUNC_ID);
	if (metricsStream != nullptr) {
		*metricsStream << "LESSetups=" << setups << '\n'
					   << "LESJacEvals=" << m_statNumJacEvals << '\n'
					   << "LESTimeJacEvals=" << tFactorization << '\n'
					   << "LESRHSEvals=" << m_statNumRHSEvals << '\n'
					   << "LESTimeRHSEvals=" << tJacRHS << '\n';
	}
}


// Builds each sum anew from offset and CVODE count, so repeated calls do not count twice: offset
// 40 and count 5 give 45 every time. Without CVODE or its memory block the members keep their
// values.
void LESInterfaceDirect::updateCounters() {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr)
		return;
	m_statNumJacEvals = m_statNumJacEvalsOffset + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSJacEvals);
	m_statNumRHSEvals = m_statNumRHSEvalsOffset + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSRHSEvals);
}


// Sets the counters together with the offsets, so that they are right even before the next update.
void LESInterfaceDirect::setCounterOffsets(int jacEvals, int rhsEvals) {
	m_statNumJacEvalsOffset = m_statNumJacEvals = jacEvals;
	m_statNumRHSEvalsOffset = m_statNumRHSEvals = rhsEvals;
}

} // namespace ODEKIT
