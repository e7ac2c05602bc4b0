/*
 * Preconditions with a banded part of the Jacobian, in one of two ways chosen by init(). With
 * equal bandwidths and a Jacobian object, this class fills, factors and solves its own band
 * matrix, and keeps an unscaled copy for setups that may reuse the Jacobian. Otherwise CVODE's
 * band preconditioner does the work, m_bandMatrix stays empty, setupODE() and solveODE() return
 * -1, and nothing is serialized.
 */
#include "ODEKIT/PrecondBand.h"

#include <algorithm>

#include <cvode/cvode_bandpre.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEKMK/SparseMatrix.h>
#include <ZEKMK/VectorOperations.h>

#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/JacobianSparse.h"
#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

PrecondBand::PrecondBand(unsigned int ml, unsigned int mu, side_t side) :
	PrecondInterface(side),
	m_ml(ml),
	m_mu(mu)
{
}


void PrecondBand::init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) {
	const char * const FUNC_ID = "[PrecondBand::init]";
	// Cleared first, because an empty m_bandMatrix is how the other methods recognise that CVODE's
	// own implementation is in use.
	m_bandMatrix.reset();
	m_jacBand.reset();
	m_integrator = integrator;
	m_model = model;
	m_jacobian = jacobian;
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	m_n = model->n();
	if (m_mu == m_ml && jacobian != nullptr) {
		ZEK::postMessage("PrecondBand uses provided JacobianInterface implementation to retrieve Jacobian data.\n",
						 ZEK::MessageType::Progress, FUNC_ID, 2);
		// The extra rows above the band take the fill-in of lu(). Half bandwidths of 2 give smu =
		// 5, or 4 when there are only 4 unknowns.
		const unsigned int smu = std::min(m_ml + m_mu + 1, m_n);
		m_bandMatrix.reset(new ZEKMK::BandMatrix(m_n, m_mu, m_ml, smu));
		m_jacBand.reset(new ZEKMK::BandMatrix(m_n, m_mu, m_ml, smu));
		return;
	}
	IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(integrator);
	if (cvode == nullptr)
		throw ZEK::Exception("No band preconditioner implementation available for ml != mu or missing Jacobian "
							 "interface.", FUNC_ID);
	// CVBandPrecInit fails unless a linear solver is already attached to the CVODE memory, so that
	// step has to come before this call.
	if (CVBandPrecInit(cvode->cvodeMem(), m_n, m_mu, m_ml) != 0)
		throw ZEK::Exception("Error initializing band pre-conditioner.", FUNC_ID);
	ZEK::postMessage("Using Sundials::BandPrec implementation which generates Jacobian data itself.\n",
					 ZEK::MessageType::Progress, FUNC_ID, 2);
}


int PrecondBand::setupODE(double, const double *, const double *, bool jacobianOk,
						  bool & jacobianUpdated, double gamma)
{
	if (!m_bandMatrix)
		return -1;
	ZEKMK::BandMatrix & M = *m_bandMatrix;
	if (jacobianOk) {
		ZEKMK::vector_copy(static_cast<unsigned int>(M.m_data.size()), m_jacBand->m_data.data(), M.m_data.data());
		jacobianUpdated = false;
	}
	else {
		const JacobianSparse * sparse = dynamic_cast<const JacobianSparse *>(m_jacobian);
		if (sparse == nullptr || sparse->sparseMatrix() == nullptr)
			throw ZEK::Exception("No transfer algorithm from selected Jacobian matrix implementation toBand "
								 "preconditioner implemented, currently supported are JacobianDense and "
								 "JacobianSparse!", "[PrecondBand::setupODE]");
		const ZEKMK::SparseMatrix & J = *sparse->sparseMatrix();
		// M still holds the factors of the previous setup, including fill-in outside the band that
		// the loop below does not overwrite.
		std::fill(M.m_data.begin(), M.m_data.end(), 0.0);
		for (unsigned int i = 0; i < m_n; ++i) {
			// Column i has rows i - mu to i + ml, cut at the matrix edges. With n = 10 and both
			// widths 2, column 0 covers rows 0 to 2 and column 9 rows 7 to 9. The comparison keeps
			// the unsigned subtraction from wrapping.
			const unsigned int jFirst = (i > m_mu) ? i - m_mu : 0;
			const unsigned int jLast = std::min(m_n - 1, i + m_ml);
			for (unsigned int j = jFirst; j <= jLast; ++j)
				M(j, i) = J.value(j, i);
		}
		// The copy must be taken before the scaling below, since a later call with jacobianOk
		// applies a different gamma to it.
		ZEKMK::vector_copy(static_cast<unsigned int>(M.m_data.size()), M.m_data.data(), m_jacBand->m_data.data());
		jacobianUpdated = true;
	}
	// the stored values inside the band only: the fill-in rows above it stay 0
	for (unsigned int i = 0; i < m_n; ++i) {
		const unsigned int jFirst = (i > m_mu) ? i - m_mu : 0;
		const unsigned int jLast = std::min(m_n - 1, i + m_ml);
		for (unsigned int j = jFirst; j <= jLast; ++j)
			M(j, i) *= -gamma;
		// Together with the scaling this makes M = I - gamma*J, which lu() then factors in place
		// of the Jacobian.
		M(i, i) += 1.0;
	}
	return M.lu();
}


int PrecondBand::solveODE(double, const double *, const double *, const double * r, double * z,
						  double, double, int)
{
	if (!m_bandMatrix)
		return -1;
	if (z != r)
		ZEKMK::vector_copy(m_n, r, z);
	m_bandMatrix->backsolve(z);
	return 0;
}


std::size_t PrecondBand::serializationSize() const {
	return m_bandMatrix ? 2*m_bandMatrix->serializationSize() : 0;
}


void PrecondBand::serialize(void *& dataPtr) const {
	if (!m_bandMatrix)
		return;
	m_bandMatrix->serialize(dataPtr);
	// deserialize() reads in this same order: working matrix first, then the saved Jacobian.
	m_jacBand->serialize(dataPtr);
}


void PrecondBand::deserialize(void *& dataPtr) {
	if (!m_bandMatrix)
		return;
	// both forms are checked before either matrix changes
	const char * end = static_cast<const char*>(dataPtr) + serializationSize();
	ZEKMK::BandMatrix band(*m_bandMatrix), jac(*m_jacBand);
	void * p = dataPtr;
	band.deserialize(p, end);
	jac.deserialize(p, end);
	*m_bandMatrix = std::move(band);
	*m_jacBand = std::move(jac);
	// The caller's pointer advances only after both matrices were read and taken over.
	dataPtr = p;
}

} // namespace ODEKIT
