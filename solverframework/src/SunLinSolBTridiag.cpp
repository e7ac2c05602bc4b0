/*
 * Gives SUNDIALS a direct linear solver for block tridiagonal matrices. Setup calls lu() on the
 * matrix itself and solve runs backsolve() on the same matrix, so A must reach solve unchanged
 * since its last setup. The solver's content holds just the last flag and whether a factorisation
 * succeeded.
 */
#include "ODEKIT/SunLinSolBTridiag.h"

#include <new>

#include <nvector/nvector_serial.h>

#include <ZEKMK/BlockTridiagMatrix.h>

#include "ODEKIT/SunMatrixBTridiag.h"

namespace ODEKIT {

namespace {

/*! Content of the linear solver: result of the last setup. */
struct SunLinSolBTridiagContent {
	sunindextype	m_lastFlag = 0;
	bool			m_factorised = false;
};

SunLinSolBTridiagContent * content(SUNLinearSolver S) {
	return static_cast<SunLinSolBTridiagContent*>(S->content);
}

SUNLinearSolver_Type btridiagGetType(SUNLinearSolver) {
	return SUNLINEARSOLVER_DIRECT;
}

SUNLinearSolver_ID btridiagGetID(SUNLinearSolver) {
	return SUNLINEARSOLVER_CUSTOM;
}

int btridiagInitialize(SUNLinearSolver S) {
	content(S)->m_lastFlag = 0;
	// Solves are refused from here on until a setup has succeeded.
	content(S)->m_factorised = false;
	return SUNLS_SUCCESS;
}

int btridiagSetup(SUNLinearSolver S, SUNMatrix A) {
	if (!SunMatrixBTridiag_Is(A)) {
		content(S)->m_lastFlag = SUNLS_ILL_INPUT;
		return SUNLS_ILL_INPUT;
	}
	int res = SunMatrixBTridiag_Matrix(A).lu();
	// The raw lu() result is kept for lastflag, since the return code tells only success or
	// failure.
	content(S)->m_lastFlag = res;
	content(S)->m_factorised = (res == 0);
	if (res != 0)
		return SUNLS_LUFACT_FAIL; // recoverable: CVODE retries with a new Jacobian or a smaller step
	return SUNLS_SUCCESS;
}

int btridiagSolve(SUNLinearSolver S, SUNMatrix A, N_Vector x, N_Vector b, realtype /*tol*/) {
	if (!SunMatrixBTridiag_Is(A) || !content(S)->m_factorised)
		return SUNLS_PACKAGE_FAIL_UNREC;
	const ZEKMK::BlockTridiagMatrix & m = SunMatrixBTridiag_Matrix(A);
	// The cast precedes the product, so with a 64-bit sunindextype it cannot wrap in 32 bits.
	const sunindextype n = static_cast<sunindextype>(m.m_numBlocks)*m.m_blockSize;
	if (N_VGetLength(x) != n || N_VGetLength(b) != n)
		return SUNLS_ILL_INPUT;
	// backsolve() replaces the right-hand side by the solution in place, so b is first copied to x
	// and stays intact, unless both are the same vector.
	if (x != b)
		N_VScale(1.0, b, x);
	m.backsolve(N_VGetArrayPointer(x));
	content(S)->m_lastFlag = 0;
	return SUNLS_SUCCESS;
}

sunindextype btridiagLastFlag(SUNLinearSolver S) {
	return content(S)->m_lastFlag;
}

int btridiagSpace(SUNLinearSolver, long int * lenrw, long int * leniw) {
	*lenrw = 0;
	*leniw = 2;
	return SUNLS_SUCCESS;
}

int btridiagFree(SUNLinearSolver S) {
	if (S == nullptr)
		return SUNLS_SUCCESS;
	// SUNLinSolFreeEmpty() releases only the generic shell and its ops table, so the content must
	// be deleted before it.
	delete content(S);
	S->content = nullptr;
	SUNLinSolFreeEmpty(S);
	return SUNLS_SUCCESS;
}

} // namespace


SUNLinearSolver SunLinSolBTridiag_New(SUNMatrix A, SUNContext ctx) {
	if (!SunMatrixBTridiag_Is(A) || ctx == nullptr)
		return nullptr;
	SUNLinearSolver S = SUNLinSolNewEmpty(ctx);
	if (S == nullptr)
		return nullptr;
	S->ops->gettype = btridiagGetType;
	S->ops->getid = btridiagGetID;
	S->ops->initialize = btridiagInitialize;
	S->ops->setup = btridiagSetup;
	S->ops->solve = btridiagSolve;
	S->ops->lastflag = btridiagLastFlag;
	S->ops->space = btridiagSpace;
	S->ops->free = btridiagFree;
	S->content = new (std::nothrow) SunLinSolBTridiagContent;
	if (S->content == nullptr) {
		SUNLinSolFreeEmpty(S);
		return nullptr;
	}
	return S;
}

} // namespace ODEKIT
