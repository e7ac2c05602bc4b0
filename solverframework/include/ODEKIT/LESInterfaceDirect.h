#ifndef ODEKIT_LESInterfaceDirectH
#define ODEKIT_LESInterfaceDirectH

#include <ODEKIT/LESInterface.h>

namespace ODEKIT {

/*! Base of the direct solvers that assemble and factorise M; statistics go to
	LES_direct_stats.tsv. */
class LESInterfaceDirect : public LESInterface {
public:
	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics(double t) override;
	void writeMetrics(double totalTime, std::ostream * metricsStream) override;
	/*! With the CVODE integrator: the counters become the offsets plus CVODE's counts. */
	void updateCounters() override;

	/*! Sets both offsets and the current counters to the given totals (carried over an
		automatic re-initialisation of the integrator). */
	void setCounterOffsets(int jacEvals, int rhsEvals);

	/*! Jacobian evaluations (own path: one per setup()). */
	int numJacEvals() const { return m_statNumJacEvals; }
	/*! Right-hand side evaluations for Jacobian generation. */
	int numRHSEvals() const { return m_statNumRHSEvals; }

protected:
	/*! Jacobian evaluations. */
	int		m_statNumJacEvals = 0;
	/*! Jacobian evaluations counted before the last integrator re-initialisation. */
	int		m_statNumJacEvalsOffset = 0;
	/*! Right-hand side evaluations counted before the last re-initialisation. */
	int		m_statNumRHSEvalsOffset = 0;
};

} // namespace ODEKIT

#endif // ODEKIT_LESInterfaceDirectH
