/*
 * Owns the storage of a block tridiagonal matrix and hands it to the block kernels. One array
 * holds the 3*nb blocks of m*m values, and a table of pointers into it gives the kernels their L,
 * D and U rows. lu() overwrites the values with the factors that backsolve() needs, so a product
 * with the original matrix has to be formed before lu().
 */
#include <ZEKMK/BlockTridiagMatrix.h>

#include <cstddef>

#include <ZEKMK/BlockTridiagKernels.h>
#include <ZEKMK/DenseKernels.h>

namespace ZEKMK {

BlockTridiagMatrix::BlockTridiagMatrix(unsigned int nb, unsigned int m) {
	resize(nb, m);
}


BlockTridiagMatrix::BlockTridiagMatrix(const BlockTridiagMatrix & other) :
	m_numBlocks(other.m_numBlocks),
	m_blockSize(other.m_blockSize),
	m_blockSize2(other.m_blockSize2),
	m_data(other.m_data),
	m_pivots(other.m_pivots)
{
	// The pointers must refer to this object's own array, not to the array of other.
	rebuildBlockPointers();
}


BlockTridiagMatrix & BlockTridiagMatrix::operator=(const BlockTridiagMatrix & other) {
	if (this == &other)
		return *this;
	if (m_numBlocks == other.m_numBlocks && m_blockSize == other.m_blockSize &&
		m_pivots.size() == other.m_pivots.size() && m_data.size() == other.m_data.size())
	{
		// same layout: the block pointers stay valid
		m_data = other.m_data;
		m_pivots = other.m_pivots;
		return *this;
	}
	m_numBlocks = other.m_numBlocks;
	m_blockSize = other.m_blockSize;
	m_blockSize2 = other.m_blockSize2;
	m_data = other.m_data;
	m_pivots = other.m_pivots;
	rebuildBlockPointers();
	return *this;
}


void BlockTridiagMatrix::resize(unsigned int nb, unsigned int m) {
	m_numBlocks = nb;
	m_blockSize = m;
	m_blockSize2 = m*m;
	// Values already held stay in the array; only added elements are set to zero.
	m_data.resize(3*static_cast<std::size_t>(nb)*m_blockSize2, 0.0);
	m_pivots.resize(static_cast<std::size_t>(nb)*m, 0);
	rebuildBlockPointers();
}


void BlockTridiagMatrix::rebuildBlockPointers() {
	const std::size_t count = 3*static_cast<std::size_t>(m_numBlocks);
	m_blocks.resize(count);
	for (std::size_t k = 0; k < count; ++k)
		m_blocks[k] = m_data.data() + k*m_blockSize2;
}


int BlockTridiagMatrix::lu() {
	// -1 cannot be confused with the positive block row number that reports a singular block.
	if (m_numBlocks < 4)
		return -1;
	// Empty pivots select the factorisation without row exchanges. backsolve() makes the same
	// test, so the pivots must not be emptied or resized between the two calls.
	if (m_pivots.empty())
		return btridiag_lu(m_numBlocks, m_blockSize, L(), D(), U());
	return btridiag_lu_pivot(m_numBlocks, m_blockSize, L(), D(), U(), m_pivots.data());
}


void BlockTridiagMatrix::backsolve(double * b) const {
	// the solve needs the corner block rows 0 and nb-1 next to two inner rows
	if (m_numBlocks < 4)
		return;
	if (m_pivots.empty())
		btridiag_backsolve(m_numBlocks, m_blockSize, L(), D(), U(), b);
	else
		btridiag_backsolve_pivot(m_numBlocks, m_blockSize, L(), D(), U(), m_pivots.data(), b);
}


void BlockTridiagMatrix::multiply(const double * x, double * out) const {
	const unsigned int nb = m_numBlocks;
	const unsigned int m = m_blockSize;
	if (nb == 0 || m == 0)
		return;
	if (m == 1) {
		tridiag_multiply(nb, L()[0], D()[0], U()[0], x, out);
		return;
	}
	double * const * Lb = L();
	double * const * Db = D();
	double * const * Ub = U();
	for (unsigned int i = 0; i < nb; ++i) {
		double * o = out + static_cast<std::size_t>(i)*m;
		const double * xi = x + static_cast<std::size_t>(i)*m;
		if (i == 0) {
			matrix_vector_mult(m, Db[0], xi, o);
		}
		else {
			// xi - m is the part of x for block row i-1. The first product of a row sets o and the
			// later ones add to it.
			matrix_vector_mult(m, Lb[i], xi - m, o);
			matrix_vector_mult_add(m, Db[i], xi, o);
		}
		if (i + 1 < nb)
			matrix_vector_mult_add(m, Ub[i], xi + m, o);
	}
}

} // namespace ZEKMK
