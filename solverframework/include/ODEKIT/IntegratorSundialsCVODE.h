#ifndef ODEKIT_IntegratorSundialsCVODEH
#define ODEKIT_IntegratorSundialsCVODEH

#include <cstddef>
#include <memory>

#include <sundials/sundials_context.h>
#include <sundials/sundials_linearsolver.h>
#include <sundials/sundials_matrix.h>

#include <ODEKIT/IntegratorErrorControlled.h>

namespace ODEKIT {

struct CVodeDataBlock;

/*! The variable-order, variable-step BDF integrator of SUNDIALS CVODE with Newton iteration.

	Serialisation stores CVODE's integrator memory block (with the functions registered by
	setCVodeMemorySerialization()), then y (8-byte count and values), t and dt; without
	registered functions it is not supported. Restoring refuses a state with a vector of another
	length, a time or step size that is not finite (or a negative step size) or a CVODE block the
	registered functions refuse, before anything is changed. The counters saturate at the
	largest int instead of overflowing.

	Every init() builds a new data block (SUNDIALS context, CVODE memory, vectors); the linear
	equation solver attaches its SUNDIALS linear solver and matrix with attachLinearSolver(),
	which hands their ownership to the block. The statistics counters run on across
	re-initialisations through setCounterOffsets().
*/
class IntegratorSundialsCVODE : public IntegratorErrorControlled {
public:
	/*! Kinds of statisticsValue(). */
	enum StatisticsKind {
		SK_Steps				= 0,
		SK_NIters				= 1,
		SK_ConvFails			= 2,
		SK_ErrTestFails			= 3,
		SK_RHSEvals				= 4,
		SK_LinSetups			= 5,
		SK_LastOrder			= 6,
		SK_LSJacEvals			= 7,
		SK_LSRHSEvals			= 8,
		SK_LSLinIters			= 9,
		SK_LSConvFails			= 10,
		SK_LSPrecEvals			= 11,
		SK_LSPrecSolves			= 12,
		SK_LSIterRHSEvals		= 13,
		SK_LSJtimesEvals		= 14
	};

	IntegratorSundialsCVODE();
	~IntegratorSundialsCVODE() override;

	IntegratorSundialsCVODE(const IntegratorSundialsCVODE &) = delete;
	IntegratorSundialsCVODE & operator=(const IntegratorSundialsCVODE &) = delete;

	const char * identifier() const override { return "CVODE"; }
	void init(ModelInterface * model, double t0, const double * y0,
			  LESInterface * les, PrecondInterface * precond, JacobianInterface * jacobian) override;
	int step() override;
	double t() const override;
	double dt() const override;
	const double * y_out(double t) override;
	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics() override;
	void flushStatistics() override;
	void writeMetrics(double totalSeconds, std::ostream * summary) override;
	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;
	/*! Throws ZEK::Exception when deserialize() would refuse the state at dataPtr (also for a
		CVODE block whose time is not the integrator's stored time); changes nothing. */
	void checkStoredState(const void * dataPtr) const;

	/*! Counter of the given kind (StatisticsKind); any other kind gives 0. */
	int statisticsValue(int kind) const;
	/*! Stores the six values as offsets and as the current totals. */
	void setCounterOffsets(int steps, int rhsEvals, int linSetups, int nIters, int convFails, int errTestFails);
	/*! Heuristic values of the solver framework for the next statistics row. */
	void setReinitStatistics(int count, bool disabled, double medianDtGood, double ratio);
	void setSilent(bool silent) { m_silent = silent; }
	bool silent() const { return m_silent; }

	/*! The CVODE memory, or null before the first init(). */
	void * cvodeMem() const;
	/*! The SUNDIALS context of the current data block, or null before the first init(). */
	SUNContext sunContext() const;
	/*! The current data block, or null before the first init(). */
	CVodeDataBlock * dataBlock() const { return m_cvodeData.get(); }

	/*! Attaches a linear solver (and its matrix, null for matrix-free solvers) to CVODE with
		CVodeSetLinearSolver. The data block takes ownership of both, also when attaching fails.
		The solver is wrapped so that its setup and solve calls are timed in the timing slots.
		Returns CVODE's result (0 = success). */
	int attachLinearSolver(SUNLinearSolver linearSolver, SUNMatrix matrix);

	/*! Smallest step size (CVodeSetMinStep). */
	double		m_minStep;
	/*! Largest step size in seconds (CVodeSetMaxStep). */
	double		m_maxStep;
	/*! Largest method order (CVodeSetMaxOrd). */
	int			m_maxOrder;
	/*! Largest number of internal steps (CVodeSetMaxNumSteps). */
	int			m_maxNumSteps;
	/*! Newton iterations per step when not 0 (CVodeSetMaxNonlinIters). */
	int			m_maxNonLinIters;
	/*! Newton convergence coefficient when not 0 (CVodeSetNonlinConvCoef). */
	double		m_nonlinConvCoef;
	/*! Stability limit detection (CVodeSetStabLimDet). */
	bool		m_stabLimDet;
	/*! Suppresses the progress messages of init(). */
	bool		m_silent;

private:
	/*! Created by every init(), the previous one destroyed first. */
	std::unique_ptr<CVodeDataBlock>	m_cvodeData;
};

} // namespace ODEKIT

#endif // ODEKIT_IntegratorSundialsCVODEH
