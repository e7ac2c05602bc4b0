/*
 * Solves linear systems with a banded matrix, either through CVODE's band solver or with a matrix
 * held here for the implicit Euler integrator. Initialisation picks the path from the integrator
 * type and throws for others. Setup and solve do work only on the implicit Euler path, where setup
 * must come before solve.
 */
#include "ODEKIT/LESBand.h"

#include <algorithm>

#include <sunlinsol/sunlinsol_band.h>
#include <sunmatrix/sunmatrix_band.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/CVodeLinearSolverAttach.h"
#include "ODEKIT/IntegratorImplicitEuler.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

LESBand::LESBand(int mu, int ml) :
	LESDirectDQ("LESBand"),
	m_mu(mu),
	m_ml(ml)
{
}


void LESBand::init(ModelInterface * model, IntegratorInterface * integrator,
				   PrecondInterface * precond, JacobianInterface * jacobian)
{
	const char * const FUNC_ID = "[LESBand::init]";
	m_model = model;
	m_integrator = integrator;
	// Cleared first, so that initialising again with CVODE does not leave the implicit Euler path
	// active.
	m_ownPath = false;
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	if (precond != nullptr)
		ZEK::postMessage("LESBand linear solver is chosen: Preconditioner will be ignored.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	if (jacobian != nullptr)
		ZEK::postMessage("LESBand linear solver is chosen: Jacobian will be ignored.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	// Must come before the casts below, where a negative width would turn into a huge unsigned
	// one.
	if (m_mu < 0 || m_ml < 0)
		throw ZEK::Exception("Invalid bandwidth.", FUNC_ID);

	unsigned int n = model->n();
	IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(integrator);
	if (cvode != nullptr && cvode->dataBlock() != nullptr) {
		CVodeDataBlock & d = *cvode->dataBlock();
		SUNMatrix A = SUNBandMatrix(static_cast<sunindextype>(n), m_mu, m_ml, d.m_context);
		SUNLinearSolver LS = A != nullptr ? SUNLinSol_Band(d.m_y, A, d.m_context) : nullptr;
		CVodeLinearSolverAttach::attach(*cvode, LS, A, "CVBand", FUNC_ID);
		return;
	}
	if (dynamic_cast<IntegratorImplicitEuler *>(integrator) != nullptr) {
		initOwnPath(n);
		// bandwidths beyond the matrix add nothing
		unsigned int nm1 = n > 0 ? n - 1 : 0;
		unsigned int mu = std::min(static_cast<unsigned int>(m_mu), nm1);
		unsigned int ml = std::min(static_cast<unsigned int>(m_ml), nm1);
		// The last argument leaves room for the fill that row exchanges create above the band.
		// With n 10, mu 2 and ml 3 it is 5; with n 5 and both widths 3 it is limited to 4.
		m_matrix = ZEKMK::BandMatrix(n, mu, ml, std::min(mu + ml, nm1));
		return;
	}
	throw ZEK::Exception("Error initializing Band linear solver: solver is only defined for CVODE, IDA or "
						 "implicit Euler integrator", FUNC_ID);
}


// With CVODE there is nothing to do, as its own solver assembles and factorises, so 0 is returned.
int LESBand::setup(const double * y, const double * ydot, double gamma) {
	if (!m_ownPath)
		return 0;
	return assembleAndFactorize(m_matrix, m_matrix.m_n, m_matrix.m_mu, m_matrix.m_ml, y, ydot, gamma);
}


int LESBand::solve(double * b) {
	if (!m_ownPath)
		return 0;
	m_matrix.backsolve(b);
	return 0;
}

} // namespace ODEKIT
