#ifndef ZEKMK_BandMatrixH
#define ZEKMK_BandMatrixH

#include <cstddef>
#include <vector>

namespace ZEKMK {

/*! A square band matrix in column storage with LU factorisation by partial pivoting.

	Column j holds ldim = smu + ml + 1 values; element (i, j) with
	max(0, j - smu) <= i <= min(n - 1, j + ml) is entry i - j + smu of column j, so the
	diagonal element is entry smu. The smu - mu rows above the band of the matrix give room
	for the fill-in of the pivoted factorisation, which needs smu >= min(mu + ml, n - 1)
	whenever rows are exchanged.

	Stored form (little-endian): type byte 2, n, mu, ml, smu (uint32 each), the n*ldim
	values and the n pivot rows (int32), without counts.
*/
class BandMatrix {
public:
	BandMatrix() = default;
	/*! Same as resize() on an empty matrix. */
	BandMatrix(unsigned int n, unsigned int mu, unsigned int ml, unsigned int smu);

	BandMatrix(const BandMatrix & other);
	BandMatrix(BandMatrix && other) noexcept;
	BandMatrix & operator=(const BandMatrix & other);
	BandMatrix & operator=(BandMatrix && other) noexcept;

	/*! Stores the dimensions; values already stored keep their places in m_data, new values
		are 0.0; rebuilds the column pointers and sizes the pivots.
		\throw ZEK::Exception when smu < mu; the matrix is then unchanged. */
	void resize(unsigned int n, unsigned int mu, unsigned int ml, unsigned int smu);

	/*! Element (i, j); the position must lie inside the stored band. */
	double & operator()(unsigned int i, unsigned int j) { return m_cols[j][i + m_smu - j]; }
	/*! Element (i, j), read-only; the position must lie inside the stored band. */
	double operator()(unsigned int i, unsigned int j) const { return m_cols[j][i + m_smu - j]; }

	/*! Factorises in place. Returns 0 on success, k+1 when the pivot of column k (k < n-1)
		is zero, or 2n when the last diagonal element is zero; a zero pivot leaves the
		factorisation half done. Throws ZEK::Exception for an empty matrix or when the
		pivot vector does not have n entries. */
	int lu();

	/*! Solves A*x = b in place with the factors and pivots of lu(). */
	void backsolve(double * b) const;

	/*! Number of bytes that serialize() writes: 17 + 8*n*ldim + 4*n. */
	std::size_t serializationSize() const;
	/*! Writes the stored form and advances dataPtr past it. */
	void serialize(void *& dataPtr) const;
	/*! Reads the stored form into a matrix with the same n, mu, ml and smu, at most up to
		dataEnd, and advances dataPtr past it. Everything is checked before any value is
		changed: type byte, dimensions, that the block holds the whole form and that every
		pivot row lies inside the matrix. Throws ZEK::Exception otherwise. */
	void deserialize(void *& dataPtr, const void * dataEnd);
	/*! Reads the stored form from a block that holds at least serializationSize() bytes. */
	void deserialize(void *& dataPtr);

	/*! Dimension n. */
	unsigned int			m_n = 0;
	/*! Upper bandwidth of the matrix. */
	unsigned int			m_mu = 0;
	/*! Lower bandwidth. */
	unsigned int			m_ml = 0;
	/*! Storage upper bandwidth (>= mu). */
	unsigned int			m_smu = 0;
	/*! Column length smu + ml + 1. */
	unsigned int			m_ldim = 0;
	/*! Start of every column inside m_data. */
	std::vector<double*>	m_cols;
	/*! The values, column after column. */
	std::vector<double>		m_data;
	/*! Pivot rows of the factorisation, n entries. */
	std::vector<int>		m_pivots;

private:
	void rebuildColumnPointers();
};

} // namespace ZEKMK

#endif // ZEKMK_BandMatrixH
