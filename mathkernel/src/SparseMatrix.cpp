/*
 * Forwards an unbounded read to the bounded deserialize, using serializationSize() as block
 * length.
 */
#include <ZEKMK/SparseMatrix.h>

namespace ZEKMK {

SparseMatrix::~SparseMatrix() = default;


void SparseMatrix::deserialize(void *& dataPtr) {
	deserialize(dataPtr, static_cast<const char*>(dataPtr) + serializationSize());
}

} // namespace ZEKMK
