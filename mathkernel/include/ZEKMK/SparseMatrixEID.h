#ifndef ZEKMK_SparseMatrixEIDH
#define ZEKMK_SparseMatrixEIDH

#include <ZEKMK/SparseMatrix.h>

namespace ZEKMK {

/*! Sparse matrix with a fixed number of stored positions per row and an element index
	table that gives the column of every position.

	Row i owns the positions i*elementsPerRow ... (i+1)*elementsPerRow - 1. Along a row the
	columns never decrease, and once a column equals its predecessor all later columns of the
	row repeat it: such repeat positions pad short rows, are never addressed by element
	access and keep the value 0.0. Every column index is below n.

	Stored form (little-endian): type byte 4, n, elementsPerRow, count N and the N values,
	count N and the N column indices (N = n*elementsPerRow); 17 + 12*N bytes.
*/
class SparseMatrixEID : public SparseMatrix {
public:
	SparseMatrixEID() = default;
	/*! Construction followed by resize(). */
	SparseMatrixEID(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices);

	/*! Sets the dimensions and sizes values and index table (kept values stay at their
		positions, new ones are 0.0). A null table sets every column index to 0 without
		checks; otherwise the table is copied and checked row by row. Throws ZEK::Exception
		for n = 0, elementsPerRow = 0 or an invalid table; the new dimensions and the
		copied table are kept then. */
	void resize(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices);

	void addIdentity() override;
	double & operator()(unsigned int i, unsigned int j) override;
	double value(unsigned int i, unsigned int j) const override;
	unsigned int storageIndex(unsigned int i, unsigned int j) const override;
	void multiply(const double * b, double * res) const override;
	int ilu() override;
	void backsolveILU(double * b) const override;

	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr, const void * dataEnd) override;
	void recreate(void *& dataPtr, const void * dataEnd) override;
	using SparseMatrix::deserialize;

	/*! Number of stored positions of every row. */
	unsigned int				m_elementsPerRow = 0;
	/*! Column index of every position, n*elementsPerRow entries. */
	std::vector<unsigned int>	m_index;

private:
	/*! Derives m_upperBegin, m_rowEnd and the two solve orders from m_index (called wherever
		the table is set). */
	void updateRowRanges();
	/*! Sorts the rows into the dependency levels of the two triangular solves. */
	void updateSolveOrders();

	/*! Per row: the first position with a column above the row (the real end when none). */
	std::vector<unsigned int>	m_upperBegin;
	/*! Per row: one past its last real position (the first repeat position, or the row's end). */
	std::vector<unsigned int>	m_rowEnd;
	/*! Rows in the order of the forward solve: level by level, where a row's level is one
		above the highest level of the rows its lower part reads. Rows of one level don't
		depend on each other, so the processor overlaps their work instead of waiting for
		each row's division to finish; every row still sums in storage order, so the result
		is the same bit for bit as in plain row order. */
	std::vector<unsigned int>	m_forwardOrder;
	/*! Rows in the order of the backward solve, levelled the same way over the upper parts. */
	std::vector<unsigned int>	m_backwardOrder;
};

} // namespace ZEKMK

#endif // ZEKMK_SparseMatrixEIDH
