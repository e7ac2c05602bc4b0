/*
 * Fills a Jacobian in compressed row storage from difference quotients of the model.
 * Initialisation binds the model, passes the sparsity pattern to the column groups and colours
 * them, and each setup then needs one model evaluation pass over those groups. Serialization
 * appends the evaluation counter to the matrix data.
 */
#include "ODEKIT/JacobianSparseCSR.h"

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
	bindModel(model, m_n, "JacobianSparseCSR", FUNC_ID);
	ZEK::postMessage("SparseMatrix: generating color arrays\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	// The pattern must be set before colouring, because the colours are derived from it.
	m_columns.setPattern(m_n, m_ia.data(), m_ja.data(), *this);
	colorColumns();
	ZEK::postFormattedMessage(ZEK::MessageFormatter("  %1 colors\n")
							  .arg(static_cast<unsigned int>(m_columns.m_groups.size())),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
}


// Time and gamma are not used: the values depend on the state and its derivative only.
int JacobianSparseCSR::setup(double /*t*/, const double * y, const double * ydot, double /*gamma*/) {
	return generate(y, ydot, m_data.data(), true);
}


// The new matrix is built from the pattern alone; the current Jacobian values are not passed on.
std::unique_ptr<ZEKMK::SparseMatrix> JacobianSparseCSR::createSparseMatrix() const {
	return std::unique_ptr<ZEKMK::SparseMatrix>(new ZEKMK::SparseMatrixCSR(m_n, m_nnz, m_ia.data(), m_ja.data()));
}


// The extra 4 bytes hold the evaluation counter that follows the matrix block.
std::size_t JacobianSparseCSR::serializationSize() const {
	return ZEKMK::SparseMatrixCSR::serializationSize() + 4;
}


void JacobianSparseCSR::serialize(void *& dataPtr) const {
	ZEKMK::SparseMatrixCSR::serialize(dataPtr);
	serializeCounter(dataPtr);
}


// Without an end pointer the block is taken to be exactly as long as this matrix needs, so the
// caller must guarantee that length.
void JacobianSparseCSR::deserialize(void *& dataPtr) {
	deserialize(dataPtr, static_cast<const char*>(dataPtr) + serializationSize());
}


void JacobianSparseCSR::deserialize(void *& dataPtr, const void * dataEnd) {
	// the whole block must be there before anything is changed
	readBlock(dataPtr, dataEnd, serializationSize(), "Error in Sparse Jacobian CSR deserialization.",
			  "[JacobianSparseCSR::deserialize]",
			  [this](void *& p, const void * end) { ZEKMK::SparseMatrixCSR::deserialize(p, end); });
}


// The required minimum is 0 because the size of the stored matrix need not match the current one.
void JacobianSparseCSR::recreate(void *& dataPtr, const void * dataEnd) {
	readBlock(dataPtr, dataEnd, 0, "Error in Sparse Jacobian CSR recreation.", "[JacobianSparseCSR::recreate]",
			  [this](void *& p, const void * end) { ZEKMK::SparseMatrixCSR::recreate(p, end); });
	// the pattern may have changed: colours and work vectors follow with the next init()
	m_columns = ColumnGroups();
	// With the model unbound, setup returns -1 until init() has run again, so the dropped groups
	// cannot be used by mistake.
	m_model = nullptr;
}

} // namespace ODEKIT
