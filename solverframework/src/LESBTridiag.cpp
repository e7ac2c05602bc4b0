/*
 * Solves linear systems with block-tridiagonal structure, either inside CVODE or for the implicit
 * Euler integrator. With CVODE, a matrix and a solver object are attached, and CVODE calls back
 * for the Jacobian through a static function that finds its way to this object by the matrix. With
 * implicit Euler, the integrator calls setup, which assembles and factorises the matrix held here,
 * and then solve. The evaluation counters come from CVODE and the callback in the first case and
 * from setup in the second.
 */
#include "ODEKIT/LESBTridiag.h"

#include <cmath>

#include <cvode/cvode.h>
#include <cvode/cvode_ls.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/BTridiagDQJacobian.h"
#include "ODEKIT/CVodeLinearSolverAttach.h"
#include "ODEKIT/IntegratorImplicitEuler.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/SunLinSolBTridiag.h"
#include "ODEKIT/SunMatrixBTridiag.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

LESBTridiag::LESBTridiag(int numBlocks, int blockSize) :
	m_numBlocks(numBlocks),
	m_blockSize(blockSize)
{
}


void LESBTridiag::init(ModelInterface * model, IntegratorInterface * integrator,
					   PrecondInterface * precond, JacobianInterface * /*jacobian*/)
{
	const char * const FUNC_ID = "[LESBTridiag::init]";
	m_model = model;
	m_integrator = integrator;
	m_dqRHSEvals = 0;
	m_factorised = false;
	if (precond != nullptr)
		ZEK::postMessage("LESBTridiag solver is chosen: Preconditioner will be ignored.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	// The signs are tested first, because a negative count would turn into a large number in the
	// unsigned product.
	if (m_blockSize <= 0 || m_numBlocks <= 0 ||
		model->n() != static_cast<unsigned int>(m_numBlocks)*static_cast<unsigned int>(m_blockSize))
	{
		throw ZEK::Exception(ZEK::MessageFormatter("Block-tridiagonal linear solver: %1 blocks of size %2 do not "
			"match the %3 unknowns of the model.").arg(m_numBlocks).arg(m_blockSize).arg(model->n()), FUNC_ID);
	}
	if (m_numBlocks < 4)
		throw ZEK::Exception(ZEK::MessageFormatter("Block-tridiagonal linear solver needs at least 4 blocks "
			"(grid elements), got %1; use the dense or the band linear solver instead.").arg(m_numBlocks), FUNC_ID);

	if (IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(integrator)) {
		// This object is stored as the owner of the matrix; jacobianFunction() reads it back from
		// there, so it must outlive the attached matrix.
		SUNMatrix A = SunMatrixBTridiag_New(static_cast<unsigned int>(m_numBlocks),
											static_cast<unsigned int>(m_blockSize), this, cvode->sunContext());
		SUNLinearSolver LS = (A != nullptr) ? SunLinSolBTridiag_New(A, cvode->sunContext()) : nullptr;
		CVodeLinearSolverAttach::attach(*cvode, LS, A, "CVBTridiag", FUNC_ID, &LESBTridiag::jacobianFunction);
	}
	else if (dynamic_cast<IntegratorImplicitEuler *>(integrator) != nullptr) {
		m_n = model->n();
		m_matrix.resize(static_cast<unsigned int>(m_numBlocks), static_cast<unsigned int>(m_blockSize));
		m_yMod.assign(m_n, 0.0);
		m_ydotMod.assign(m_n, 0.0);
		m_dy.assign(m_n, 0.0);
	}
	else {
		throw ZEK::Exception("Error initializing BlockTridiag linear solver: solver is only defined for CVODE, "
							 "IDA or implicit Euler integrator.", FUNC_ID);
	}
}


// Builds I - gamma*J by difference quotients against ydot, which must be the derivative at exactly
// this y. Returns 1 when the factorisation fails, and solve() then refuses to run.
int LESBTridiag::setup(const double * y, const double * ydot, double gamma) {
	if (m_n == 0)
		return -1;
	const unsigned int b = static_cast<unsigned int>(m_blockSize);
	const unsigned int nb = static_cast<unsigned int>(m_numBlocks);
	std::fill(m_matrix.m_data.begin(), m_matrix.m_data.end(), 0.0);
	std::copy(y, y + m_n, m_yMod.begin());
	double * const * L = m_matrix.L();
	double * const * D = m_matrix.D();
	double * const * U = m_matrix.U();
	// Blocks three apart are perturbed together, as no block row depends on two of them. With 7
	// blocks, row 0 may use blocks 0 to 2 and row 6 blocks 4 to 6, each from a different pass.
	// This takes 3*b model evaluations in total.
	for (unsigned int k = 0; k < 3; ++k) {
		for (unsigned int j = 0; j < b; ++j) {
			for (unsigned int i = k; i < nb; i += 3) {
				const unsigned int u = i*b + j;
				m_dy[u] = std::fabs(y[u])*m_relTol + m_absTol;
				m_yMod[u] += m_dy[u];
			}
			timingStart(TS_JacobianRHSEvals);
			m_model->setY(m_yMod.data());
			m_model->ydot(m_ydotMod.data());
			timingStop(TS_JacobianRHSEvals);
			++m_statNumRHSEvals;
			for (unsigned int i = k; i < nb; i += 3) {
				const unsigned int u = i*b + j;
				// Division by the increment and scaling with -gamma are done in one factor. With
				// gamma 0.1, an increment of 1e-6 and a change of 2e-6, the entry becomes -0.2.
				const double f = -gamma/m_dy[u];
				// column j of the block at block row r receives the scaled differences of that row
				auto column = [&](double * block, unsigned int r) {
					double * col = block + j*b;
					for (unsigned int q = 0; q < b; ++q)
						col[q] = (m_ydotMod[r*b + q] - ydot[r*b + q])*f;
				};
				if (i > 0)
					column(U[i-1], i-1);
				// The first block row has no left neighbour, so its lower block holds the coupling
				// to the third block instead, as one-sided boundary formulas need it.
				if (i == 2)
					column(L[0], 0);
				column(D[i], i);
				// This must come after the column is written, since writing replaces the entry.
				D[i][j*b + j] += 1.0;
				if (i + 1 < nb)
					column(L[i+1], i+1);
				// The last row mirrors the first: its unused upper block holds the coupling to the
				// block two before it. With 7 blocks this happens at i equal to 4.
				if (i + 3 == nb)
					column(U[nb-1], nb-1);
				m_yMod[u] = y[u];
			}
		}
	}
	++m_statNumJacEvals;
	const int res = m_matrix.lu();
	m_factorised = (res == 0);
	return m_factorised ? 0 : 1;
}


int LESBTridiag::solve(double * b) {
	if (m_n == 0 || !m_factorised)
		return -1;
	m_matrix.backsolve(b);
	return 0;
}


// Applies to CVODE only; otherwise the counts made by setup() stand. The offsets are added to the
// values of the current CVODE run.
void LESBTridiag::updateCounters() {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr)
		return;
	m_statNumJacEvals = m_statNumJacEvalsOffset + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSJacEvals);
	m_statNumRHSEvals = m_statNumRHSEvalsOffset + static_cast<int>(m_dqRHSEvals);
}


// Evaluates the model for a perturbed state. A model result of 1 stays 1, which CVODE treats as
// recoverable, and any other failure becomes -1, which stops the integration.
int LESBTridiag::dqRightHandSide(const double * y, double * ydot, void * data) {
	LESBTridiag * les = static_cast<LESBTridiag *>(data);
	timingStart(TS_JacobianRHSEvals);
	int res = les->m_model->setY(y);
	if (res == 0)
		res = les->m_model->ydot(ydot);
	timingStop(TS_JacobianRHSEvals);
	if (res == 0)
		return 0;
	return (res == 1) ? 1 : -1;
}


// CVODE calls this when it needs a new Jacobian. It writes plain derivatives without gamma into J,
// using the three temporary vectors as work space.
int LESBTridiag::jacobianFunction(double t, N_Vector y, N_Vector fy, SUNMatrix J, void * /*userData*/,
								  N_Vector tmp1, N_Vector tmp2, N_Vector tmp3)
{
	try {
		if (!SunMatrixBTridiag_Is(J))
			return -1;
		LESBTridiag * les = static_cast<LESBTridiag *>(SunMatrixBTridiag_JacobianOwner(J));
		const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(les->m_integrator);
		if (cvode == nullptr || les->m_model == nullptr)
			return -1;
		TimingGuard timing(TS_JacobianAssembly);
		void * mem = cvode->cvodeMem();
		double h = 0;
		CVodeGetCurrentStep(mem, &h);
		// The error weights go into tmp3 and, with the step size h, are handed to the difference
		// quotients.
		if (CVodeGetErrWeights(mem, tmp3) != CV_SUCCESS)
			return -1;
		// The perturbed evaluations set only the state, so the time has to be set beforehand.
		int res = les->m_model->setTime(t);
		if (res != 0)
			return (res == 1) ? 1 : -1;
		unsigned int evals = 0;
		res = BTridiagDQJacobian::generate(SunMatrixBTridiag_Matrix(J), N_VGetArrayPointer(y),
										   N_VGetArrayPointer(fy), N_VGetArrayPointer(tmp3), h,
										   N_VGetArrayPointer(tmp2), N_VGetArrayPointer(tmp1),
										   &LESBTridiag::dqRightHandSide, les, evals);
		// Added before the result is returned, so evaluations of a failed attempt count as well.
		les->m_dqRHSEvals += evals;
		return res;
	}
	catch (...) {
		// The caller is C code, through which no exception may pass, so each one becomes an
		// unrecoverable error.
		return -1;
	}
}

} // namespace ODEKIT
