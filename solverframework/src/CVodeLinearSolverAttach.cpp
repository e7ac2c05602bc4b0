/*
 * Attaches a linear solver, its matrix and an optional Jacobian function to the integrator, and
 * turns any failure into a posted error message followed by an exception.
 */
#include "ODEKIT/CVodeLinearSolverAttach.h"

#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/IntegratorSundialsCVODE.h"

namespace ODEKIT {

void CVodeLinearSolverAttach::attach(IntegratorSundialsCVODE & cvode, SUNLinearSolver linearSolver,
									 SUNMatrix matrix, const char * moduleName, const char * funcId,
									 CVLsJacFn jacobianFunction)
{
	// Stays in force when linearSolver is null, so a failed creation is reported as a memory
	// error.
	int res = -4; // memory failure
	if (linearSolver != nullptr) {
		res = cvode.attachLinearSolver(linearSolver, matrix); // takes ownership of both
		if (res == 0 && jacobianFunction != nullptr)
			res = CVodeSetJacFn(cvode.cvodeMem(), jacobianFunction);
	}
	else if (matrix != nullptr) {
		// Without a solver nothing has taken over the matrix, so it is released here.
		SUNMatDestroy(matrix);
	}
	if (res == 0)
		return;
	std::string msg = std::string(moduleName) + ((res == -4) ? " memory initialization error (problem too large?)"
							: (res == -3) ? " init error (wrong input?)" : " init error");
	ZEK::postMessage(msg, ZEK::MessageType::Error, funcId, -1);
	throw ZEK::Exception("Error initializing linear equation solver.", funcId);
}

} // namespace ODEKIT
