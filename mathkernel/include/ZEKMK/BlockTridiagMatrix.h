#ifndef ZEKMK_BlockTridiagMatrixH
#define ZEKMK_BlockTridiagMatrixH

#include <vector>

namespace ZEKMK {

/*! A block-tridiagonal matrix of nb x nb blocks of size m x m, with two corner blocks,
	solved by block LU factorisation with row pivoting inside the diagonal blocks.

	m_data holds the blocks L_0 ... L_(nb-1), D_0 ... D_(nb-1), U_0 ... U_(nb-1), each m*m
	values by columns; m_blocks[k] points to block k. L_0 is the corner block of block row 0
	at block column 2, U_(nb-1) the corner block of the last block row at block column nb-3
	(see BlockTridiagKernels.h). For m = 1 the three arrays are three runs of nb numbers.

	With an empty m_pivots the factorisation and the solve run without pivoting.
*/
class BlockTridiagMatrix {
public:
	BlockTridiagMatrix() = default;
	/*! Same as resize() on an empty matrix. */
	BlockTridiagMatrix(unsigned int nb, unsigned int m);

	BlockTridiagMatrix(const BlockTridiagMatrix & other);
	/*! Copies values and pivots; when dimensions or pivot count differ, the dimensions are
		taken over and the block pointers rebuilt to the own storage. */
	BlockTridiagMatrix & operator=(const BlockTridiagMatrix & other);

	/*! Stores the dimensions; values already stored keep their places in m_data, new ones
		are 0.0; the pivots get nb*m entries and the block pointers are rebuilt. */
	void resize(unsigned int nb, unsigned int m);

	/*! Pointer to the sub-diagonal block array (nb blocks). */
	double * const * L() const { return m_blocks.data(); }
	/*! Pointer to the diagonal block array. */
	double * const * D() const { return m_blocks.data() + m_numBlocks; }
	/*! Pointer to the super-diagonal block array. */
	double * const * U() const { return m_blocks.data() + 2*m_numBlocks; }

	/*! Factorises in place. Returns -1 for nb < 4 (matrix unchanged), the number of the first
		block row with a singular diagonal block, or 0. */
	int lu();

	/*! Solves A*x = b in place (b: nb*m values) with the factors of lu(). For nb < 4, where
		lu() cannot factorise, b is left unchanged. */
	void backsolve(double * b) const;

	/*! out := A*x over the three block diagonals only; the corner blocks are not included. */
	void multiply(const double * x, double * out) const;

	/*! Number of block rows nb. */
	unsigned int			m_numBlocks = 0;
	/*! Block size m. */
	unsigned int			m_blockSize = 0;
	/*! m*m. */
	unsigned int			m_blockSize2 = 0;
	/*! The blocks L, then D, then U. */
	std::vector<double>		m_data;
	/*! 3*nb pointers into m_data. */
	std::vector<double*>	m_blocks;
	/*! Row pivots of the diagonal blocks, nb*m entries; empty = no pivoting. */
	std::vector<int>		m_pivots;

private:
	void rebuildBlockPointers();
};

} // namespace ZEKMK

#endif // ZEKMK_BlockTridiagMatrixH
