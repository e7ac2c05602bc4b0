#ifndef ODEKIT_TimingSlotsH
#define ODEKIT_TimingSlotsH

namespace ODEKIT {

/*! Process-wide stopwatches with running totals (slots 0 to 24) that split the wall-clock time
	of a run into its parts. Used by the one solver thread only, without locking.

	Slots: 0 right-hand side evaluations of the integrator, 1 linear solver setups, 2 linear
	solver solves, 3 Jacobian evaluation and assembly, 4 factorisation, 5 model evaluations for
	difference-quotient Jacobians, 6 matrix-vector products, 7 model evaluations for J*v products,
	8 preconditioner setup, 9 model evaluations during preconditioner setup, 10 preconditioner
	solves, 19 output writing, 20 step-completed calculations.
*/
enum TimingSlot {
	TS_RHSEvals				= 0,
	TS_LESSetup				= 1,
	TS_LESSolve				= 2,
	TS_JacobianAssembly		= 3,
	TS_Factorization		= 4,
	TS_JacobianRHSEvals		= 5,
	TS_MatrixVectorMult		= 6,
	TS_JacTimesVecRHSEvals	= 7,
	TS_PrecondSetup			= 8,
	TS_PrecondSetupRHSEvals	= 9,
	TS_PrecondSolve			= 10,
	TS_OutputWriting		= 19,
	TS_StepCompleted		= 20,
	TS_NumSlots				= 25
};

/*! Starts a measurement in slot i. */
void timingStart(int i);
/*! Ends the measurement of slot i, adds it to the total and returns its seconds. A second stop
	without a new start adds nothing and returns the last duration. */
double timingStop(int i);
/*! Running total of slot i in seconds. */
double timingTotal(int i);
/*! Sets the total of slot i to 0. */
void timingReset(int i);
/*! Sets the totals of all 25 slots to 0. */
void timingResetAll();

/*! Measures the lifetime of the guard in one slot. */
class TimingGuard {
public:
	explicit TimingGuard(int slot) : m_slot(slot) { timingStart(slot); }
	~TimingGuard() { timingStop(m_slot); }
	TimingGuard(const TimingGuard &) = delete;
	TimingGuard & operator=(const TimingGuard &) = delete;
private:
	int m_slot;
};

} // namespace ODEKIT

#endif // ODEKIT_TimingSlotsH
