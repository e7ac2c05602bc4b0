#ifndef ODEKIT_IterativeSolverSetupH
#define ODEKIT_IterativeSolverSetupH

#include <cstddef>

namespace ODEKIT {

class IntegratorSundialsCVODE;
class PrecondInterface;
class JacobianInterface;

/*! What the two Krylov solvers share on the CVODE path: attaching SUNDIALS' SPGMR or SPBCGS
	solver and the 64-byte state block of the iterative linear solver.

	State block (little-endian, no gaps): f64 sqrt(n), eplifac, deltar, delta (the last two are
	not available from CVODE and written as 0); i32 steps of the last preconditioner setup
	(not available, 0), preconditioner setups, linear iterations, preconditioner solves,
	convergence failures, J*v products, right-hand side evaluations, last flag.
*/
class IterativeSolverSetup {
public:
	enum Kind {
		GMRES,
		BiCGStab
	};
	/*! Size of the state block. */
	static const std::size_t SERIALIZATION_SIZE = 64;

	/*! Preconditioning type: from the preconditioner's side (1 left, 2 right, 3 both; any other
		side throws), else left with a Jacobian and none without. Creates the SUNDIALS solver,
		attaches it and sets eplifac when not 0. Errors are posted and thrown at funcId. */
	static void attach(IntegratorSundialsCVODE & cvode, Kind kind, PrecondInterface * precond,
					   JacobianInterface * jacobian, int maxKrylovDim, double linIterConvCoeff,
					   const char * funcId);

	/*! Writes the state block; counters are the solver's six totals in the order of
		LESInterfaceIterative::Counter. */
	static void serialize(const IntegratorSundialsCVODE & cvode, double linIterConvCoeff, const int * counters,
						  void *& dataPtr);
	/*! Reads the state block: the stored dimension must be the integrator's (else
		ZEK::Exception, nothing changed); sets eplifac and returns the six counter totals. */
	static void deserialize(IntegratorSundialsCVODE & cvode, int * counters, void *& dataPtr);
};

} // namespace ODEKIT

#endif // ODEKIT_IterativeSolverSetupH
