#ifndef ODEKIT_SunLinSolBTridiagH
#define ODEKIT_SunLinSolBTridiagH

#include <sundials/sundials_linearsolver.h>

namespace ODEKIT {

/*! Creates the direct SUNLinearSolver for block-tridiagonal SUNMatrix objects
	(SunMatrixBTridiag_New()). setup factorises the matrix in place by block LU without
	pivoting; solve back-substitutes. Nothing is allocated after creation.

	setup returns SUNLS_LUFACT_FAIL (positive, recoverable) for a singular diagonal block
	(lastflag: its block row, from 1) and for matrices of fewer than 4 blocks, which the block
	factorisation cannot handle (lastflag -1); a solve never runs on an unfactorised matrix:
	it returns SUNLS_PACKAGE_FAIL_UNREC when the last setup failed.
	Returns null when A is not a block-tridiagonal SUNMatrix or the context is missing.
*/
SUNLinearSolver SunLinSolBTridiag_New(SUNMatrix A, SUNContext ctx);

} // namespace ODEKIT

#endif // ODEKIT_SunLinSolBTridiagH
