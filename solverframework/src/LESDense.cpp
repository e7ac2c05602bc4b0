#include "ODEKIT/LESDense.h"

#include <algorithm>
#include <cmath>

#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/CVodeSerializationHooks.h"
#include "ODEKIT/IntegratorImplicitEuler.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

void LESDense::init(ModelInterface * model, IntegratorInterface * integrator,
					PrecondInterface * precond, JacobianInterface * /*jacobian*/)
{
	const char * const FUNC_ID = "[LESDense::init]";
	m_model = model;
	m_integrator = integrator;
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
		SUNLinearSolver LS = A != nullptr ? SUNLinSol_Dense(d.m_y, A, d.m_context) : nullptr;
		int res = -4; // memory failure
		if (LS != nullptr)
			res = cvode->attachLinearSolver(LS, A);
		else if (A != nullptr)
			SUNMatDestroy(A);
		if (res != 0) {
			if (res == -4)
				ZEK::postMessage("CVDense memory initialization error (problem too large?)", ZEK::MessageType::Error, FUNC_ID, -1);
			else if (res == -3)
				ZEK::postMessage("CVDense init error (wrong input?)", ZEK::MessageType::Error, FUNC_ID, -1);
			else
				ZEK::postMessage("CVDense init error", ZEK::MessageType::Error, FUNC_ID, -1);
			throw ZEK::Exception("Error initializing linear equation solver.", FUNC_ID);
		}
		return;
	}
	if (dynamic_cast<IntegratorImplicitEuler *>(integrator) != nullptr) {
		m_ownPath = true;
		m_n = model->n();
		m_matrix.resize(m_n);
		m_yMod.assign(m_n, 0);
		m_ydotMod.assign(m_n, 0);
		m_dy.assign(m_n, 0);
		return;
	}
	throw ZEK::Exception("Error initialising Dense linear solver: solver is only defined for CVODE, IDA or "
						 "implicit Euler integrator", FUNC_ID);
}


int LESDense::setup(const double * y, const double * ydot, double gamma) {
	if (!m_ownPath)
		return 0;
	const unsigned int n = m_n;
	std::fill(m_matrix.m_data.begin(), m_matrix.m_data.end(), 0.0);
	for (unsigned int j = 0; j < n; ++j)
		m_yMod[j] = y[j];

	{
		TimingGuard jacTime(TS_JacobianRHSEvals);
		for (unsigned int i = 0; i < n; ++i) {
			m_dy[i] = std::fabs(y[i])*m_relTol + m_absTol;
			m_yMod[i] = y[i] + m_dy[i];
			int res = m_model->setY(m_yMod.data());
			if (res == 0)
				res = m_model->ydot(m_ydotMod.data());
			++m_statNumRHSEvals;
			m_yMod[i] = y[i];
			if (res != 0)
				return res == 1 ? 1 : -1;
			for (unsigned int j = 0; j < n; ++j)
				m_matrix(j, i) = (m_ydotMod[j] - ydot[j])/m_dy[i];
		}
	}

	// M = I - gamma*J
	for (double & v : m_matrix.m_data)
		v *= -gamma;
	for (unsigned int j = 0; j < n; ++j)
		m_matrix(j, j) += 1.0;

	int res;
	{
		TimingGuard factorTime(TS_Factorization);
		res = m_matrix.lu();
	}
	++m_statNumJacEvals;
	// a singular matrix is reported, the integrator retries with a smaller step
	return res == 0 ? 0 : 1;
}


int LESDense::solve(double * b) {
	if (!m_ownPath)
		return 0;
	m_matrix.backsolve(b);
	return 0;
}


std::size_t LESDense::serializationSize() const {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr)
		throw ZEK::Exception("Currently, when generating FMUs with rollback capabilities, LESDense linear "
							 "equation system solver can only be used together with CVODE.", "[LESDense::serializationSize]");
	if (cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return 0;
	return cvDlsMemorySerialization().size(cvode->cvodeMem());
}


void LESDense::serialize(void *& dataPtr) const {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return;
	cvDlsMemorySerialization().write(cvode->cvodeMem(), dataPtr);
}


void LESDense::deserialize(void *& dataPtr) {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return;
	if (cvDlsMemorySerialization().read(cvode->cvodeMem(), dataPtr) < 0)
		throw ZEK::Exception("Invalid linear solver memory block.", "[LESDense::deserialize]");
}

} // namespace ODEKIT
