/*
 * Preconditions with an incomplete LU factorization limited by m_lfil and m_dropTol. init() brings
 * a CSR or EID Jacobian pattern into one compressed row matrix and sets up a view of its rows,
 * setupODE() refills the values and calls ilut(), and solveODE() uses the resulting factors.
 * m_factorised tells whether those factors may be used.
 */
#include "ODEKIT/PrecondILUT.h"

#include <cstring>
#include <iostream>

#include <ZEK/Exception.h>
#include <ZEKMK/VectorOperations.h>

#include "ODEKIT/JacobianSparseCSR.h"
#include "ODEKIT/JacobianSparseEID.h"
#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

PrecondILUT::PrecondILUT(side_t side, int lfil) :
	PrecondInterface(side),
	m_lfil(lfil)
{
}


PrecondILUT::~PrecondILUT() {
	freeILUFactors(m_factors);
}


void PrecondILUT::init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) {
	const char * const FUNC_ID = "[PrecondILUT::init]";
	// Factors from an earlier init() belong to another pattern, so they go before anything else
	// can throw.
	freeILUFactors(m_factors);
	m_factorised = false;
	m_integrator = integrator;
	m_model = model;
	m_jacobian = dynamic_cast<JacobianSparse *>(jacobian);
	if (const JacobianSparseCSR * csr = dynamic_cast<const JacobianSparseCSR *>(jacobian))
		m_csr = ZEKMK::SparseMatrixCSR(csr->m_n, csr->m_nnz, csr->m_ia.data(), csr->m_ja.data());
	else if (const JacobianSparseEID * eid = dynamic_cast<const JacobianSparseEID *>(jacobian))
		m_csr.resizeFromEID(eid->m_n, eid->m_elementsPerRow, eid->m_index.data());
	else
		throw ZEK::Exception("Threshold incomplete LU preconditioner needs a sparse Jacobian.", FUNC_ID);
	// row view into the compressed rows (no copies)
	const unsigned int n = m_csr.m_n;
	// The view points into the arrays of m_csr. Whatever refills that matrix must keep its arrays
	// in place, otherwise these pointers dangle.
	m_rowLength.resize(n);
	m_rowColumns.resize(n);
	m_rowValues.resize(n);
	for (unsigned int i = 0; i < n; ++i) {
		const unsigned int start = m_csr.m_ia[i];
		// Row starts of 0, 2 and 5 give lengths 2 and 3; the entry after the last row closes it.
		m_rowLength[i] = static_cast<int>(m_csr.m_ia[i+1] - start);
		m_rowColumns[i] = reinterpret_cast<int*>(m_csr.m_ja.data() + start);
		m_rowValues[i] = m_csr.m_data.data() + start;
	}
	m_rows.n = static_cast<int>(n);
	m_rows.rowLength = m_rowLength.data();
	m_rows.columns = m_rowColumns.data();
	m_rows.values = m_rowValues.data();
}


int PrecondILUT::setupODE(double, const double *, const double *, bool, bool &, double gamma) {
	// EID values are stored by a fixed number of elements per row and must be rearranged. CSR
	// values already have the order of m_csr and are copied straight.
	if (const JacobianSparseEID * eid = dynamic_cast<const JacobianSparseEID *>(m_jacobian))
		m_csr.parseFromEID(eid->m_n, eid->m_elementsPerRow, eid->m_index.data(), eid->m_data.data());
	else
		ZEKMK::vector_copy(m_csr.dataSize(), m_jacobian->sparseMatrix()->data(), m_csr.data());
	ZEKMK::vector_scale_by(m_csr.dataSize(), -gamma, m_csr.data());
	m_csr.addIdentity();
	// The previous factors are released before ilut() fills the same object again.
	freeILUFactors(m_factors);
	// A failed factorization clears the flag, so that solveODE() returns -1 until a later setup
	// succeeds.
	m_factorised = (ilut(m_rows, m_factors, m_lfil, m_dropTol, std::cout) == 0);
	return m_factorised ? 0 : 1;
}


int PrecondILUT::solveODE(double, const double *, const double *, const double * r, double * z,
						  double, double, int)
{
	if (!m_factorised)
		return -1;
	luSolve(r, z, m_factors);
	return 0;
}


std::size_t PrecondILUT::serializationSize() const {
	// Covers the matrix values only, neither the pattern nor the factors, so init() must have
	// built the same pattern before reading.
	return 8*static_cast<std::size_t>(m_csr.dataSize());
}


void PrecondILUT::serialize(void *& dataPtr) const {
	const std::size_t bytes = serializationSize();
	std::memcpy(dataPtr, m_csr.data(), bytes);
	dataPtr = static_cast<char*>(dataPtr) + bytes;
}


void PrecondILUT::deserialize(void *& dataPtr) {
	const std::size_t bytes = serializationSize();
	std::memcpy(m_csr.data(), dataPtr, bytes);
	dataPtr = static_cast<char*>(dataPtr) + bytes;
	// the factors are not stored: the next solve needs a new setup
	freeILUFactors(m_factors);
	m_factorised = false;
}

} // namespace ODEKIT
