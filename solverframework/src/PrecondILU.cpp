/*
 * Preconditions with an incomplete LU factorization of I - gamma*J on the pattern of the sparse
 * Jacobian. init() creates a matrix of that pattern, setupODE() refills and factors it, and
 * solveODE() solves with it. Both need a successful init() first, as they use the pointers without
 * a test.
 */
#include "ODEKIT/PrecondILU.h"

#include <cstring>

#include <ZEK/Exception.h>
#include <ZEKMK/VectorOperations.h>

#include "ODEKIT/JacobianSparse.h"
#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

PrecondILU::PrecondILU(side_t side) :
	PrecondInterface(side)
{
}


void PrecondILU::init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) {
	m_matrix.reset();
	m_integrator = integrator;
	m_model = model;
	m_jacobian = dynamic_cast<JacobianSparse *>(jacobian);
	if (m_jacobian == nullptr || m_jacobian->sparseMatrix() == nullptr)
		throw ZEK::Exception("Incomplete LU preconditioner needs a sparse Jacobian.", "[PrecondILU::init]");
	m_matrix = m_jacobian->createSparseMatrix();
}


// The Jacobian flags are ignored: the values are copied from the Jacobian object at each call, so
// no saved copy is needed here.
int PrecondILU::setupODE(double, const double *, const double *, bool, bool &, double gamma) {
	const ZEKMK::SparseMatrix & J = *m_jacobian->sparseMatrix();
	// A plain copy of the value array works only because both matrices have the same pattern and
	// storage order.
	ZEKMK::vector_copy(J.dataSize(), J.data(), m_matrix->data());
	ZEKMK::vector_scale_by(m_matrix->dataSize(), -gamma, m_matrix->data());
	m_matrix->addIdentity();
	return m_matrix->ilu() == 0 ? 0 : 1;
}


int PrecondILU::solveODE(double, const double *, const double *, const double * r, double * z,
						 double, double, int)
{
	const unsigned int n = m_matrix->n();
	if (z != r)
		ZEKMK::vector_copy(n, r, z);
	m_matrix->backsolveILU(z);
	return 0;
}


// Only the values are stored, 8 bytes each. The reading side must have run init() with the same
// pattern, or the sizes differ.
std::size_t PrecondILU::serializationSize() const {
	return m_matrix ? 8*static_cast<std::size_t>(m_matrix->dataSize()) : 0;
}


void PrecondILU::serialize(void *& dataPtr) const {
	if (!m_matrix)
		return;
	const std::size_t bytes = serializationSize();
	std::memcpy(dataPtr, m_matrix->data(), bytes);
	dataPtr = static_cast<char*>(dataPtr) + bytes;
}


void PrecondILU::deserialize(void *& dataPtr) {
	if (!m_matrix)
		return;
	const std::size_t bytes = serializationSize();
	std::memcpy(m_matrix->data(), dataPtr, bytes);
	dataPtr = static_cast<char*>(dataPtr) + bytes;
}

} // namespace ODEKIT
