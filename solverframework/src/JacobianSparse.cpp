/*
 * Holds what the sparse Jacobians share: binding a model, grouping columns, filling values by
 * difference quotients and storing the evaluation counter. A model has to be bound before values
 * can be generated, since binding also sizes the work vectors.
 */
#include "ODEKIT/JacobianSparse.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <ZEKMK/SparseMatrix.h>

#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

int JacobianSparse::jacTimesVec(const double * v, double * Jv) const {
	sparseMatrix()->multiply(v, Jv);
	return 0;
}


// Checks the size before storing anything, so a mismatch leaves the earlier binding in place.
void JacobianSparse::bindModel(ModelInterface * model, unsigned int n, const char * className,
							   const char * funcId)
{
	if (model == nullptr || model->n() != n)
		throw ZEK::Exception("Mismatching dimensions in " + std::string(className) + " and model.", funcId);
	m_model = model;
	sizeWorkVectors(n);
}


// Colours derived from the stencil are tried first; the general colouring runs only when they are
// not adopted.
void JacobianSparse::colorColumns() {
	if (!m_columns.adoptColors(m_stencilColors))
		m_columns.colorColumns();
}


void JacobianSparse::sizeWorkVectors(unsigned int n) {
	m_yMod.assign(n, 0.0);
	m_ydotMod.assign(n, 0.0);
	m_dy.assign(n, 0.0);
}


// Returns -1 while no model is bound. Otherwise the model evaluations spent are added to the
// running counter.
int JacobianSparse::generate(const double * y, const double * ydot, double * values, bool zeroIncrements) {
	if (m_model == nullptr)
		return -1;
	m_nRHSEvals += m_columns.generate(*m_model, y, ydot, m_relTol, m_absTol, m_yMod.data(), m_ydotMod.data(),
									  m_dy.data(), values, zeroIncrements);
	return 0;
}


void JacobianSparse::serializeCounter(void *& dataPtr) const {
	const std::uint32_t count = m_nRHSEvals;
	std::memcpy(dataPtr, &count, 4);
	dataPtr = static_cast<char*>(dataPtr) + 4;
}


// Tests the remaining length before the copy, so a short block leaves both the counter and the
// pointer unchanged.
void JacobianSparse::readCounter(void *& dataPtr, const void * dataEnd, const char * what, const char * funcId) {
	if (static_cast<const char*>(dataEnd) - static_cast<const char*>(dataPtr) < 4)
		throwTooShort(what, funcId);
	std::uint32_t count = 0;
	std::memcpy(&count, dataPtr, 4);
	dataPtr = static_cast<char*>(dataPtr) + 4;
	m_nRHSEvals = count;
}


void JacobianSparse::throwTooShort(const char * what, const char * funcId) {
	throw ZEK::Exception(ZEK::Exception("Data block too short.", funcId), what, funcId);
}

} // namespace ODEKIT
