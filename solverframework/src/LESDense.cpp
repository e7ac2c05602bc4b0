/*
 * Solves linear systems with a full matrix, either through CVODE's dense solver or with a matrix
 * held here for the implicit Euler integrator. Initialisation chooses the path; any other
 * integrator leads to an exception. On the CVODE path, setup and solve return success without
 * doing anything.
 */
#include "ODEKIT/LESDense.h"

#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/CVodeLinearSolverAttach.h"
#include "ODEKIT/IntegratorImplicitEuler.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

void LESDense::init(ModelInterface * model, IntegratorInterface * integrator,
					PrecondInterface * precond, JacobianInterface * /*jacobian*/)
{
	const char * const FUNC_ID = "[LESDense::init]";
	m_model = model;
	m_integrator = integrator;
	// Stays false unless the implicit Euler branch below is reached, so a failed initialisation
	// also leaves setup and solve inactive.
	m_ownPath = false;
	if (precond != nullptr)
		ZEK::postMessage("LESDense solver is chosen: Preconditioner will be ignored.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);

	IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(integrator);
	if (cvode != nullptr && cvode->dataBlock() != nullptr) {
		CVodeDataBlock & d = *cvode->dataBlock();
		sunindextype n = static_cast<sunindextype>(model->n());
		SUNMatrix A = SUNDenseMatrix(n, n, d.m_context);
		// Created only when the matrix exists, since the solver is built for that matrix.
		SUNLinearSolver LS = A != nullptr ? SUNLinSol_Dense(d.m_y, A, d.m_context) : nullptr;
		CVodeLinearSolverAttach::attach(*cvode, LS, A, "CVDense", FUNC_ID);
		return;
	}
	if (dynamic_cast<IntegratorImplicitEuler *>(integrator) != nullptr) {
		m_n = model->n();
		initOwnPath(m_n);
		m_matrix.resize(m_n);
		return;
	}
	throw ZEK::Exception("Error initialising Dense linear solver: solver is only defined for CVODE, IDA or "
						 "implicit Euler integrator", FUNC_ID);
}


int LESDense::setup(const double * y, const double * ydot, double gamma) {
	if (!m_ownPath)
		return 0;
	// every column alone: the full bandwidth on both sides
	const unsigned int nm1 = m_n > 0 ? m_n - 1 : 0;
	// For 5 unknowns both widths are 4, so the band covers the whole matrix. The check above keeps
	// n - 1 from wrapping around when there are no unknowns.
	return assembleAndFactorize(m_matrix, m_n, nm1, nm1, y, ydot, gamma);
}


int LESDense::solve(double * b) {
	if (!m_ownPath)
		return 0;
	m_matrix.backsolve(b);
	return 0;
}

} // namespace ODEKIT
