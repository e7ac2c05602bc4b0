#ifndef ODEKIT_TimedLinearSolverH
#define ODEKIT_TimedLinearSolverH

#include <sundials/sundials_linearsolver.h>

namespace ODEKIT {

/*! Wraps a SUNDIALS linear solver in one that forwards every operation to it and brackets
	setup and solve with the timing slots: setup in slot 1 (and slot 4, the factorisation, for
	direct solvers), solve in slot 2. The wrapper owns the inner solver and frees it with itself;
	the inner solver stays valid (and configurable) as long as the wrapper lives.
	Returns null (and frees the inner solver) when the wrapper cannot be created.
*/
SUNLinearSolver newTimedLinearSolver(SUNLinearSolver inner);

/*! The solver wrapped by newTimedLinearSolver(), or null for a solver that is no wrapper. */
SUNLinearSolver timedLinearSolverInner(SUNLinearSolver wrapper);

} // namespace ODEKIT

#endif // ODEKIT_TimedLinearSolverH
