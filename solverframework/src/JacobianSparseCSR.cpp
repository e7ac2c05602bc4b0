#include "ODEKIT/JacobianSparseCSR.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

JacobianSparseCSR::JacobianSparseCSR(unsigned int n, unsigned int nnz, const unsigned int * ia,
									 const unsigned int * ja, const unsigned int * iaT, const unsigned int * jaT) :
	ZEKMK::SparseMatrixCSR(n, nnz, ia, ja, iaT, jaT)
{
}


void JacobianSparseCSR::init(ModelInterface * model) {
	const char * const FUNC_ID = "[JacobianSparseCSR::init]";
	if (model == nullptr || model->n() != m_n)
		throw ZEK::Exception("Mismatching dimensions in JacobianSparseCSR and model.", FUNC_ID);
	m_model = model;
	m_yMod.assign(m_n, 0.0);
	m_ydotMod.assign(m_n, 0.0);
	m_dy.assign(m_n, 0.0);
	ZEK::postMessage("SparseMatrix: generating color arrays\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	m_columns.setPattern(m_n, m_ia.data(), m_ja.data(), *this);
	m_columns.colorColumns();
	ZEK::postFormattedMessage(ZEK::MessageFormatter("  %1 colors\n")
							  .arg(static_cast<unsigned int>(m_columns.m_groups.size())),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
}


int JacobianSparseCSR::setup(double /*t*/, const double * y, const double * ydot, double /*gamma*/) {
	if (m_model == nullptr)
		return -1;
	m_nRHSEvals += m_columns.generate(*m_model, y, ydot, m_relTol, m_absTol, m_yMod.data(), m_ydotMod.data(),
									  m_dy.data(), m_data.data(), true);
	return 0;
}


int JacobianSparseCSR::jacTimesVec(const double * v, double * Jv) const {
	multiply(v, Jv);
	return 0;
}


std::unique_ptr<ZEKMK::SparseMatrix> JacobianSparseCSR::createSparseMatrix() const {
	return std::unique_ptr<ZEKMK::SparseMatrix>(new ZEKMK::SparseMatrixCSR(m_n, m_nnz, m_ia.data(), m_ja.data()));
}


std::size_t JacobianSparseCSR::serializationSize() const {
	return ZEKMK::SparseMatrixCSR::serializationSize() + 4;
}


void JacobianSparseCSR::serialize(void *& dataPtr) const {
	ZEKMK::SparseMatrixCSR::serialize(dataPtr);
	const std::uint32_t count = m_nRHSEvals;
	std::memcpy(dataPtr, &count, 4);
	dataPtr = static_cast<char*>(dataPtr) + 4;
}


void JacobianSparseCSR::deserialize(void *& dataPtr) {
	deserialize(dataPtr, static_cast<const char*>(dataPtr) + serializationSize());
}


namespace {

/*! Reads the 4-byte evaluation counter behind the matrix part; throws when the block ends before it. */
unsigned int readCounter(void *& dataPtr, const void * dataEnd, const char * what, const char * funcId) {
	if (static_cast<const char*>(dataEnd) - static_cast<const char*>(dataPtr) < 4)
		throw ZEK::Exception(ZEK::Exception("Data block too short.", funcId), what, funcId);
	std::uint32_t count = 0;
	std::memcpy(&count, dataPtr, 4);
	dataPtr = static_cast<char*>(dataPtr) + 4;
	return count;
}

} // namespace


void JacobianSparseCSR::deserialize(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[JacobianSparseCSR::deserialize]";
	const char * const WHAT = "Error in Sparse Jacobian CSR deserialization.";
	// the whole block must be there before anything is changed
	if (static_cast<const char*>(dataEnd) - static_cast<const char*>(dataPtr) <
		static_cast<std::ptrdiff_t>(serializationSize()))
	{
		throw ZEK::Exception(ZEK::Exception("Data block too short.", FUNC_ID), WHAT, FUNC_ID);
	}
	void * p = dataPtr;
	try {
		ZEKMK::SparseMatrixCSR::deserialize(p, dataEnd);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, WHAT, FUNC_ID);
	}
	m_nRHSEvals = readCounter(p, dataEnd, WHAT, FUNC_ID);
	dataPtr = p;
}


void JacobianSparseCSR::recreate(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[JacobianSparseCSR::recreate]";
	const char * const WHAT = "Error in Sparse Jacobian CSR recreation.";
	void * p = dataPtr;
	try {
		ZEKMK::SparseMatrixCSR::recreate(p, dataEnd);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, WHAT, FUNC_ID);
	}
	m_nRHSEvals = readCounter(p, dataEnd, WHAT, FUNC_ID);
	dataPtr = p;
	// the pattern may have changed: colours and work vectors follow with the next init()
	m_columns = ColumnGroups();
	m_model = nullptr;
}

} // namespace ODEKIT
