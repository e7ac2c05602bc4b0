#ifndef ODEKIT_CVodeLinearSolverAttachH
#define ODEKIT_CVodeLinearSolverAttachH

#include <cvode/cvode_ls.h>

namespace ODEKIT {

class IntegratorSundialsCVODE;

/*! Hands a freshly created SUNDIALS linear solver (and its matrix, if any) to CVODE, the
	step every linear solver takes on the CVODE path.

	A null solver counts as a memory failure; a matrix without its solver is destroyed here.
	On success the optional Jacobian function is set. Any failure is posted as
	"<moduleName> memory initialization error (problem too large?)",
	"<moduleName> init error (wrong input?)" or "<moduleName> init error" and thrown as
	"Error initializing linear equation solver." at funcId.
*/
class CVodeLinearSolverAttach {
public:
	static void attach(IntegratorSundialsCVODE & cvode, SUNLinearSolver linearSolver, SUNMatrix matrix,
					   const char * moduleName, const char * funcId, CVLsJacFn jacobianFunction = nullptr);
};

} // namespace ODEKIT

#endif // ODEKIT_CVodeLinearSolverAttachH
