/*
 * Connects the sparse direct solver KLU to CVODE. init checks the parts it is given, builds a
 * SUNDIALS matrix with the sparsity pattern of the Jacobian and registers sparseJacFn. From then
 * on CVODE drives the factorization and the solves, and sparseJacFn supplies new matrix values
 * whenever CVODE asks for them. The pattern in JacobianSparseCSR has to be complete before init,
 * since the matrix is sized by its number of non-zeros.
 */
#include "ODEKIT/LESKLU.h"

#include <cstdint>
#include <cstring>

#include <cvode/cvode.h>
#include <cvode/cvode_ls.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/CVodeLinearSolverAttach.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/JacobianSparseCSR.h"
#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

LESKLU::LESKLU() {
}


void LESKLU::init(ModelInterface * model, IntegratorInterface * integrator,
				  PrecondInterface * precond, JacobianInterface * jacobian)
{
	const char * const FUNC_ID = "[LESKLU::init]";
	m_model = model;
	m_integrator = integrator;
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	if (precond != nullptr)
		ZEK::postMessage("LESKLU linear solver is chosen: Preconditioner will be ignored.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	// Tested apart from the cast below, which would also give null here, so that a missing
	// Jacobian and one of the wrong type get different messages.
	if (jacobian == nullptr)
		throw ZEK::Exception("Error initializing LESKLU linear solver: missing Jacobian.", FUNC_ID);
	m_jacobian = dynamic_cast<JacobianSparseCSR *>(jacobian);
	if (m_jacobian == nullptr)
		throw ZEK::Exception("Error initializing LESKLU linear solver: only JacobianSparseCSR  is allowed.", FUNC_ID);

	IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(integrator);
	if (cvode == nullptr)
		throw ZEK::Exception("Error initializing KLU linear solver: solver is only defined for CVODE integrator",
							 FUNC_ID);
	const unsigned int n = model->n();
	if (m_jacobian->n() != n)
		throw ZEK::Exception("Mismatching dimensions in JacobianSparseCSR and model.", FUNC_ID);
	m_ydot.assign(n, 0.0);

	SUNContext ctx = cvode->sunContext();
	SUNMatrix A = SUNSparseMatrix(n, n, m_jacobian->m_nnz, CSR_MAT, ctx);
	SUNLinearSolver LS = nullptr;
	if (A != nullptr) {
		// the pattern is known from the start: fill it once
		sunindextype * rowStart = SM_INDEXPTRS_S(A);
		sunindextype * columns = SM_INDEXVALS_S(A);
		// Runs to n inclusive, as compressed row storage has n+1 row pointers. Rows with 2, 3 and
		// 2 entries give 0, 2, 5, 7, where the last one is the number of non-zeros.
		for (unsigned int i = 0; i <= n; ++i)
			rowStart[i] = m_jacobian->m_ia[i];
		for (unsigned int k = 0; k < m_jacobian->m_nnz; ++k)
			columns[k] = m_jacobian->m_ja[k];
		LS = SUNLinSol_KLU(cvode->dataBlock()->m_y, A, ctx);
		if (LS != nullptr)
			SUNLinSol_KLUSetOrdering(LS, 0);
	}
	CVodeLinearSolverAttach::attach(*cvode, LS, A, "CVKLU", FUNC_ID, &LESKLU::sparseJacFn);
}


// Has no work to do, as CVODE calls the attached KLU solver directly; the same goes for solve.
int LESKLU::setup(const double *, const double *, double) {
	return 0;
}


int LESKLU::solve(double *) {
	return 0;
}


void LESKLU::updateCounters() {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr)
		return;
	m_statNumJacEvals = m_statNumJacEvalsOffset + cvode->statisticsValue(IntegratorSundialsCVODE::SK_LSJacEvals);
	// The Jacobian object keeps its own running total, so no offset is added here.
	if (m_jacobian != nullptr)
		m_statNumRHSEvals = static_cast<int>(m_jacobian->nRHSEvals());
}


// Writes two 32-bit integers, 8 bytes in all, and moves dataPtr behind them for the next object.
// deserialize must read the same values in the same order.
void LESKLU::serialize(void *& dataPtr) const {
	const std::int32_t values[2] = { m_statNumJacEvals, m_statNumRHSEvals };
	std::memcpy(dataPtr, values, 8);
	dataPtr = static_cast<char*>(dataPtr) + 8;
}


void LESKLU::deserialize(void *& dataPtr) {
	std::int32_t values[2];
	std::memcpy(values, dataPtr, 8);
	dataPtr = static_cast<char*>(dataPtr) + 8;
	// CVODE counts Jacobian evaluations anew from the restored state on
	m_statNumJacEvals = m_statNumJacEvalsOffset = values[0];
	m_statNumRHSEvals = values[1];
}


// Describes the matrix of the latest sparseJacFn call that got as far as updateDiagnostics.
std::string LESKLU::jacobianDiagnostics() const {
	return ZEK::MessageFormatter("Last KLU Jacobian diagnostics at t=%1 s: nnz=%2, nonFinite=%3, missingDiagonal=%4, "
		"firstMissingDiagonalRow=%5, nearZeroDiagonal=%6, firstNearZeroDiagonalRow=%7, minAbsDiagonal=%8, "
		"maxAbsDiagonal=%9, maxAbsEntry=%10.\n")
		.arg(m_diagT).arg(m_diagNnz).arg(m_diagNonFinite).arg(m_diagMissingDiagonal)
		.arg(m_diagFirstMissingDiagonalRow).arg(m_diagNearZeroDiagonal).arg(m_diagFirstNearZeroDiagonalRow)
		.arg(m_diagMinAbsDiagonal).arg(m_diagMaxAbsDiagonal).arg(m_diagMaxAbsEntry).str();
}


// Called by CVODE with the data block as user data, through which it finds the solver object. A
// negative return tells CVODE that the failure cannot be recovered from by a smaller step.
int LESKLU::sparseJacFn(double t, N_Vector y, N_Vector /*fy*/, SUNMatrix J, void * userData,
						N_Vector, N_Vector, N_Vector)
{
	try {
		CVodeDataBlock * data = static_cast<CVodeDataBlock *>(userData);
		LESKLU * les = dynamic_cast<LESKLU *>(data->m_les);
		if (les == nullptr || les->m_jacobian == nullptr || les->m_model == nullptr)
			return -1;
		JacobianSparseCSR & jac = *les->m_jacobian;
		const double * yv = N_VGetArrayPointer(y);
		timingStart(TS_JacobianRHSEvals);
		// Time and state must be set before ydot, whose result is the reference value handed to
		// the Jacobian setup.
		les->m_model->setTime(t);
		les->m_model->setY(yv);
		les->m_model->ydot(les->m_ydot.data());
		timingStop(TS_JacobianRHSEvals);
		double h = 0;
		CVodeGetCurrentStep(data->m_cvodeMem, &h);
		jac.setup(t, yv, les->m_ydot.data(), h);

		const unsigned int n = jac.m_n;
		sunindextype * rowStart = SM_INDEXPTRS_S(J);
		sunindextype * columns = SM_INDEXVALS_S(J);
		// SUNDIALS can clear the index arrays along with the values when it zeroes a sparse
		// matrix. A second row pointer of 0 where the Jacobian has 3 reveals this, and the pattern
		// is copied again.
		if (static_cast<sunindextype>(jac.m_ia[1]) != rowStart[1]) {
			for (unsigned int i = 0; i <= n; ++i)
				rowStart[i] = jac.m_ia[i];
			for (unsigned int k = 0; k < jac.m_nnz; ++k)
				columns[k] = jac.m_ja[k];
		}
		std::copy(jac.m_data.begin(), jac.m_data.begin() + jac.m_nnz, SM_DATA_S(J));
		les->updateDiagnostics(t, n, jac.m_ia.data(), jac.m_ja.data(), jac.m_data.data());
		return 0;
	}
	catch (...) {
		// No exception may travel through the C code of CVODE, so each one becomes an error code.
		return -1;
	}
}

} // namespace ODEKIT
