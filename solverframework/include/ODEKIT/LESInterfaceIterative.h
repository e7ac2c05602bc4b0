#ifndef ODEKIT_LESInterfaceIterativeH
#define ODEKIT_LESInterfaceIterativeH

#include <ODEKIT/LESInterface.h>

namespace ODEKIT {

/*! Base of the Krylov solvers that only need products of M with vectors; statistics go to
	LES_iterative_stats.tsv. */
class LESInterfaceIterative : public LESInterface {
public:
	/*! Positions of the counters in counters() and setCounterOffsets(). */
	enum Counter {
		C_LinIters,
		C_LinConvFails,
		C_PrecondSetups,
		C_PrecondSolves,
		C_JacTimesVecEvals,
		C_RHSEvals,
		NUM_C
	};

	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics(double t) override;
	void writeMetrics(double totalTime, std::ostream * metricsStream) override;
	/*! With the CVODE integrator: each counter becomes its offset plus CVODE's count. */
	void updateCounters() override;

	/*! Sets the six offsets and the current counters to the given totals. */
	void setCounterOffsets(int linIters, int linConvFails, int precondSetups, int precondSolves,
						   int jacTimesVecEvals, int rhsEvals);

	/*! Current value of one counter. */
	int counter(Counter c) const;

	/*! Linear iteration convergence coefficient (CVODE's eplifac); 0 = default. */
	double				m_linIterConvCoeff = 0;
	/*! Maximum dimension of the Krylov subspace. */
	int					m_maxKrylovDim = 50;

protected:
	int					m_statNumLinIters = 0;
	int					m_statNumLinConvFails = 0;
	int					m_statNumPrecondSetups = 0;
	int					m_statNumPrecondSolves = 0;
	int					m_statNumJacTimesVecEvals = 0;
	/*! The five counters above and m_statNumRHSEvals as counted before the last integrator
		re-initialisation, in the order of Counter. */
	int					m_counterOffsets[NUM_C] = {0, 0, 0, 0, 0, 0};
	/*! Borrowed, set by init(). */
	PrecondInterface *	m_precond = nullptr;
	/*! Borrowed, set by init(). */
	JacobianInterface *	m_jacobian = nullptr;
};

} // namespace ODEKIT

#endif // ODEKIT_LESInterfaceIterativeH
