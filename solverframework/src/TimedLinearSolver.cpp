/*
 * Wraps a SUNDIALS linear solver in another one that times setup and solve and forwards the rest.
 * The wrapper's content is the inner solver, which it owns and frees with itself. Each forwarding
 * function unpacks that content and calls the matching SUNLinSol function.
 */
#include "ODEKIT/TimedLinearSolver.h"

#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

namespace {

SUNLinearSolver inner(SUNLinearSolver S) {
	return static_cast<SUNLinearSolver>(S->content);
}

SUNLinearSolver_Type timedGetType(SUNLinearSolver S) {
	return SUNLinSolGetType(inner(S));
}

// The wrapper reports the inner solver's ID although its content has another layout, so functions
// specific to the inner type need the result of timedLinearSolverInner.
SUNLinearSolver_ID timedGetID(SUNLinearSolver S) {
	return SUNLinSolGetID(inner(S));
}

int timedSetATimes(SUNLinearSolver S, void * data, SUNATimesFn fn) {
	return SUNLinSolSetATimes(inner(S), data, fn);
}

int timedSetPreconditioner(SUNLinearSolver S, void * data, SUNPSetupFn setup, SUNPSolveFn solve) {
	return SUNLinSolSetPreconditioner(inner(S), data, setup, solve);
}

int timedSetScalingVectors(SUNLinearSolver S, N_Vector s1, N_Vector s2) {
	return SUNLinSolSetScalingVectors(inner(S), s1, s2);
}

int timedSetZeroGuess(SUNLinearSolver S, booleantype onoff) {
	return SUNLinSolSetZeroGuess(inner(S), onoff);
}

int timedInitialize(SUNLinearSolver S) {
	return SUNLinSolInitialize(inner(S));
}

int timedSetup(SUNLinearSolver S, SUNMatrix A) {
	// For a direct solver setup is the factorisation, so the same call is also measured in
	// TS_Factorization; iterative solvers leave that slot alone.
	bool direct = SUNLinSolGetType(inner(S)) == SUNLINEARSOLVER_DIRECT;
	TimingGuard setupTime(TS_LESSetup);
	if (direct)
		timingStart(TS_Factorization);
	// The result is held back so that the stop below runs on failure too.
	int res = SUNLinSolSetup(inner(S), A);
	if (direct)
		timingStop(TS_Factorization);
	return res;
}

int timedSolve(SUNLinearSolver S, SUNMatrix A, N_Vector x, N_Vector b, realtype tol) {
	TimingGuard solveTime(TS_LESSolve);
	return SUNLinSolSolve(inner(S), A, x, b, tol);
}

int timedNumIters(SUNLinearSolver S) {
	return SUNLinSolNumIters(inner(S));
}

realtype timedResNorm(SUNLinearSolver S) {
	return SUNLinSolResNorm(inner(S));
}

sunindextype timedLastFlag(SUNLinearSolver S) {
	return SUNLinSolLastFlag(inner(S));
}

int timedSpace(SUNLinearSolver S, long int * lrw, long int * liw) {
	return SUNLinSolSpace(inner(S), lrw, liw);
}

N_Vector timedResid(SUNLinearSolver S) {
	return SUNLinSolResid(inner(S));
}

int timedFree(SUNLinearSolver S) {
	if (S == nullptr)
		return SUNLS_SUCCESS;
	SUNLinSolFree(inner(S));
	S->content = nullptr;
	SUNLinSolFreeEmpty(S);
	return SUNLS_SUCCESS;
}

} // namespace


// Takes ownership of innerSolver in every case: if the shell cannot be created, the inner solver
// is freed as well, and the caller must not use it after a null return.
SUNLinearSolver newTimedLinearSolver(SUNLinearSolver innerSolver) {
	if (innerSolver == nullptr)
		return nullptr;
	SUNLinearSolver S = SUNLinSolNewEmpty(innerSolver->sunctx);
	if (S == nullptr) {
		SUNLinSolFree(innerSolver);
		return nullptr;
	}
	// The inner function pointers cannot be copied directly, since they would be called with the
	// wrapper and misread its content.
	const SUNLinearSolver_Ops in = innerSolver->ops;
	// forward exactly the operations that the inner solver offers, so that SUNDIALS sees the
	// same capabilities (for example a matrix-free solver without setup)
	S->ops->gettype				= in->gettype			? timedGetType : nullptr;
	S->ops->getid				= in->getid				? timedGetID : nullptr;
	S->ops->setatimes			= in->setatimes			? timedSetATimes : nullptr;
	S->ops->setpreconditioner	= in->setpreconditioner	? timedSetPreconditioner : nullptr;
	S->ops->setscalingvectors	= in->setscalingvectors	? timedSetScalingVectors : nullptr;
	S->ops->setzeroguess		= in->setzeroguess		? timedSetZeroGuess : nullptr;
	S->ops->initialize			= in->initialize		? timedInitialize : nullptr;
	S->ops->setup				= in->setup				? timedSetup : nullptr;
	S->ops->solve				= in->solve				? timedSolve : nullptr;
	S->ops->numiters			= in->numiters			? timedNumIters : nullptr;
	S->ops->resnorm				= in->resnorm			? timedResNorm : nullptr;
	S->ops->lastflag			= in->lastflag			? timedLastFlag : nullptr;
	S->ops->space				= in->space				? timedSpace : nullptr;
	S->ops->resid				= in->resid				? timedResid : nullptr;
	// Set unconditionally, because the wrapper itself must be released even if the inner solver
	// has no free operation. Its address also marks a solver as a wrapper.
	S->ops->free				= timedFree;
	S->content = innerSolver;
	return S;
}


// Returns null for anything but a timing wrapper. The wrapper keeps ownership, so the result must
// not be freed separately.
SUNLinearSolver timedLinearSolverInner(SUNLinearSolver wrapper) {
	if (wrapper == nullptr || wrapper->ops == nullptr || wrapper->ops->free != timedFree)
		return nullptr;
	return inner(wrapper);
}

} // namespace ODEKIT
