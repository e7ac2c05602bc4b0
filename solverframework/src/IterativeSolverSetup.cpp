/*
 * Creates a matrix-free Krylov linear solver for a CVODE integrator, and saves and restores the
 * small state block that belongs to it. Attaching comes first, because the convergence coefficient
 * is handed to the linear solver interface that attaching sets up. The save and restore functions
 * share one fixed byte layout through two small copy helpers, so a change to one needs the same
 * change to the other.
 */
#include "ODEKIT/IterativeSolverSetup.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <cvode/cvode.h>
#include <cvode/cvode_ls.h>
#include <sunlinsol/sunlinsol_spbcgs.h>
#include <sunlinsol/sunlinsol_spgmr.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/CVodeLinearSolverAttach.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/PrecondInterface.h"

namespace ODEKIT {

void IterativeSolverSetup::attach(IntegratorSundialsCVODE & cvode, Kind kind, PrecondInterface * precond,
								  JacobianInterface * jacobian, int maxKrylovDim, double linIterConvCoeff,
								  const char * funcId)
{
	const char * const solverName = (kind == GMRES) ? "LESGMRES" : "LESBiCGStab";
	const char * const moduleName = (kind == GMRES) ? "CVSpgmr" : "CVSpbcg";
	// Without a preconditioner and without a Jacobian object the Krylov solver runs
	// unpreconditioned.
	int precType = SUN_PREC_NONE;
	if (precond != nullptr) {
		switch (precond->preconditionerSide()) {
			case PrecondInterface::Left		: precType = SUN_PREC_LEFT; break;
			case PrecondInterface::Right	: precType = SUN_PREC_RIGHT; break;
			case PrecondInterface::Both		: precType = SUN_PREC_BOTH; break;
			default :
				throw ZEK::Exception(ZEK::MessageFormatter("Error initialising preconditioner for %1 linear equation "
					"solver: Preconditioner attribute 'Left', 'Right' or 'Both is enforced.").arg(solverName), funcId);
		}
	}
	else if (jacobian != nullptr) {
		precType = SUN_PREC_LEFT;
	}
	CVodeDataBlock * data = cvode.dataBlock();
	SUNLinearSolver LS = nullptr;
	if (data != nullptr && data->m_y != nullptr) {
		if (kind == GMRES)
			LS = SUNLinSol_SPGMR(data->m_y, precType, maxKrylovDim, cvode.sunContext());
		else
			LS = SUNLinSol_SPBCGS(data->m_y, precType, maxKrylovDim, cvode.sunContext());
	}
	// The matrix argument is null because both Krylov methods need only matrix-vector products,
	// not an assembled matrix.
	CVodeLinearSolverAttach::attach(cvode, LS, nullptr, moduleName, funcId);
	// Zero means that the caller has set no coefficient, so CVODE keeps its own default.
	if (linIterConvCoeff == 0)
		return;
	if (!cvode.silent())
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Setting EpsLin (eplifac,linIterConvCoeff) to %1.")
								  .arg(linIterConvCoeff), ZEK::MessageType::Progress, funcId, 1);
	CVodeSetEpsLin(cvode.cvodeMem(), linIterConvCoeff);
}


namespace {

// Copies bytes instead of writing through a cast pointer, so the buffer position needs no
// alignment for T. The caller's pointer moves on by the size of T.
template <typename T>
void put(void *& dataPtr, T value) {
	std::memcpy(dataPtr, &value, sizeof(T));
	dataPtr = static_cast<char*>(dataPtr) + sizeof(T);
}

template <typename T>
T get(const char *& p) {
	T value;
	std::memcpy(&value, p, sizeof(T));
	p += sizeof(T);
	return value;
}

} // namespace


// Writes 64 bytes: four doubles and eight 32-bit integers. The buffer must have that much room,
// since nothing is checked here. For 100 unknowns the first value is 10.
void IterativeSolverSetup::serialize(const IntegratorSundialsCVODE & cvode, double linIterConvCoeff,
									 const int * counters, void *& dataPtr)
{
	const CVodeDataBlock * data = cvode.dataBlock();
	const double n = (data != nullptr) ? data->m_n : 0;
	long int lastFlag = 0;
	if (cvode.cvodeMem() != nullptr)
		CVodeGetLastLinFlag(cvode.cvodeMem(), &lastFlag);
	put<double>(dataPtr, std::sqrt(n));
	put<double>(dataPtr, linIterConvCoeff == 0 ? 0.05 : linIterConvCoeff); // CVODE's default eplifac is 0.05
	put<double>(dataPtr, 0.0);
	put<double>(dataPtr, 0.0);
	put<std::int32_t>(dataPtr, 0);
	// counters in block order: setups, iterations, solves, convergence failures, products, evaluations
	put<std::int32_t>(dataPtr, counters[2]);
	put<std::int32_t>(dataPtr, counters[0]);
	put<std::int32_t>(dataPtr, counters[3]);
	put<std::int32_t>(dataPtr, counters[1]);
	put<std::int32_t>(dataPtr, counters[4]);
	put<std::int32_t>(dataPtr, counters[5]);
	put<std::int32_t>(dataPtr, static_cast<std::int32_t>(lastFlag));
}


// Checks the first two values before changing anything, so a rejected block leaves the counters,
// CVODE and the caller's pointer as they were.
void IterativeSolverSetup::deserialize(IntegratorSundialsCVODE & cvode, int * counters, void *& dataPtr) {
	const char * p = static_cast<const char*>(dataPtr);
	const double sqrtN = get<double>(p);
	const double eplifac = get<double>(p);
	const CVodeDataBlock * data = cvode.dataBlock();
	const double n = (data != nullptr) ? data->m_n : 0;
	// The exact comparison works because the same problem size gives the same square root. The
	// negated test also rejects NaN as a coefficient.
	if (sqrtN != std::sqrt(n) || !(eplifac > 0))
		throw ZEK::Exception("Invalid linear solver state: stored for a different problem size.",
							 "[IterativeSolverSetup::deserialize]");
	get<double>(p);
	get<double>(p);
	get<std::int32_t>(p);
	// The counters come back in the order in which they were written, which differs from their
	// order in the array.
	counters[2] = get<std::int32_t>(p);
	counters[0] = get<std::int32_t>(p);
	counters[3] = get<std::int32_t>(p);
	counters[1] = get<std::int32_t>(p);
	counters[4] = get<std::int32_t>(p);
	counters[5] = get<std::int32_t>(p);
	// The stored last flag is read only to move past it; it is not restored.
	get<std::int32_t>(p);
	CVodeSetEpsLin(cvode.cvodeMem(), eplifac);
	dataPtr = const_cast<char*>(p);
}

} // namespace ODEKIT
