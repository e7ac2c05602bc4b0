#include "ODEKIT/LESBand.h"

#include <algorithm>
#include <cmath>

#include <sunlinsol/sunlinsol_band.h>
#include <sunmatrix/sunmatrix_band.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/CVodeSerializationHooks.h"
#include "ODEKIT/IntegratorImplicitEuler.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

LESBand::LESBand(int mu, int ml) :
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
	m_ownPath = false;
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	if (precond != nullptr)
		ZEK::postMessage("LESBand linear solver is chosen: Preconditioner will be ignored.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	if (jacobian != nullptr)
		ZEK::postMessage("LESBand linear solver is chosen: Jacobian will be ignored.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	if (m_mu < 0 || m_ml < 0)
		throw ZEK::Exception("Invalid bandwidth.", FUNC_ID);

	unsigned int n = model->n();
	IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(integrator);
	if (cvode != nullptr && cvode->dataBlock() != nullptr) {
		CVodeDataBlock & d = *cvode->dataBlock();
		SUNMatrix A = SUNBandMatrix(static_cast<sunindextype>(n), m_mu, m_ml, d.m_context);
		SUNLinearSolver LS = A != nullptr ? SUNLinSol_Band(d.m_y, A, d.m_context) : nullptr;
		int res = -4; // memory failure
		if (LS != nullptr)
			res = cvode->attachLinearSolver(LS, A);
		else if (A != nullptr)
			SUNMatDestroy(A);
		if (res != 0) {
			if (res == -4)
				ZEK::postMessage("CVBand memory initialization error (problem too large?)", ZEK::MessageType::Error, FUNC_ID, -1);
			else if (res == -3)
				ZEK::postMessage("CVBand init error (wrong input?)", ZEK::MessageType::Error, FUNC_ID, -1);
			else
				ZEK::postMessage("CVBand init error", ZEK::MessageType::Error, FUNC_ID, -1);
			throw ZEK::Exception("Error initializing linear equation solver.", FUNC_ID);
		}
		return;
	}
	if (dynamic_cast<IntegratorImplicitEuler *>(integrator) != nullptr) {
		m_ownPath = true;
		// bandwidths beyond the matrix add nothing
		unsigned int nm1 = n > 0 ? n - 1 : 0;
		unsigned int mu = std::min(static_cast<unsigned int>(m_mu), nm1);
		unsigned int ml = std::min(static_cast<unsigned int>(m_ml), nm1);
		m_matrix = ZEKMK::BandMatrix(n, mu, ml, std::min(mu + ml, nm1));
		m_yMod.assign(n, 0);
		m_ydotMod.assign(n, 0);
		m_dy.assign(n, 0);
		return;
	}
	throw ZEK::Exception("Error initializing Band linear solver: solver is only defined for CVODE, IDA or "
						 "implicit Euler integrator", FUNC_ID);
}


int LESBand::setup(const double * y, const double * ydot, double gamma) {
	if (!m_ownPath)
		return 0;
	const unsigned int n = m_matrix.m_n;
	const unsigned int mu = m_matrix.m_mu;
	const unsigned int ml = m_matrix.m_ml;
	std::fill(m_matrix.m_data.begin(), m_matrix.m_data.end(), 0.0);
	for (unsigned int j = 0; j < n; ++j)
		m_yMod[j] = y[j];

	{
		TimingGuard jacTime(TS_JacobianRHSEvals);
		const unsigned int w = std::min(ml + mu + 1, n);
		for (unsigned int g = 0; g < w; ++g) {
			for (unsigned int j = g; j < n; j += w) {
				m_dy[j] = std::fabs(y[j])*m_relTol + m_absTol;
				m_yMod[j] = y[j] + m_dy[j];
			}
			int res = m_model->setY(m_yMod.data());
			if (res == 0)
				res = m_model->ydot(m_ydotMod.data());
			++m_statNumRHSEvals;
			for (unsigned int j = g; j < n; j += w)
				m_yMod[j] = y[j];
			if (res != 0)
				return res == 1 ? 1 : -1;
			for (unsigned int j = g; j < n; j += w) {
				unsigned int kFirst = j > mu ? j - mu : 0;
				unsigned int kLast = std::min(n - 1, j + ml);
				for (unsigned int k = kFirst; k <= kLast; ++k)
					m_matrix(k, j) = (m_ydotMod[k] - ydot[k])/m_dy[j];
			}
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


int LESBand::solve(double * b) {
	if (!m_ownPath)
		return 0;
	m_matrix.backsolve(b);
	return 0;
}


std::size_t LESBand::serializationSize() const {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr)
		throw ZEK::Exception("Currently, when generating FMUs with rollback capabilities, LESBand linear "
							 "equation system solver can only be used together with CVODE.", "[LESBand::serializationSize]");
	if (cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return 0;
	return cvDlsMemorySerialization().size(cvode->cvodeMem());
}


void LESBand::serialize(void *& dataPtr) const {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return;
	cvDlsMemorySerialization().write(cvode->cvodeMem(), dataPtr);
}


void LESBand::deserialize(void *& dataPtr) {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return;
	if (cvDlsMemorySerialization().read(cvode->cvodeMem(), dataPtr) < 0)
		throw ZEK::Exception("Invalid linear solver memory block.", "[LESBand::deserialize]");
}

} // namespace ODEKIT
