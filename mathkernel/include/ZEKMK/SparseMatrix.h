#ifndef ZEKMK_SparseMatrixH
#define ZEKMK_SparseMatrixH

#include <cstddef>
#include <vector>

namespace ZEKMK {

/*! Abstract base of the square sparse matrices (n x n, values by rows).

	Stored byte forms begin with a one-byte matrix type (4 element-index, 5 compressed rows).
	Reading a stored form checks every count, dimension and index against the data block
	and the matrix before anything is changed, and throws ZEK::Exception on any mismatch.
*/
class SparseMatrix {
public:
	virtual ~SparseMatrix();

	/*! Number of rows and columns. */
	virtual unsigned int n() const { return m_n; }
	/*! The first stored value. */
	virtual double * data() { return m_data.data(); }
	/*! The first stored value, read-only. */
	virtual const double * data() const { return m_data.data(); }
	/*! Number of stored values. */
	virtual unsigned int dataSize() const { return static_cast<unsigned int>(m_data.size()); }

	/*! Adds 1.0 to every diagonal element that has a position. */
	virtual void addIdentity() = 0;
	/*! The value of element (i, j); throws ZEK::Exception when (i, j) has no position. */
	virtual double & operator()(unsigned int i, unsigned int j) = 0;
	/*! The value of element (i, j), 0.0 when it has no position. */
	virtual double value(unsigned int i, unsigned int j) const = 0;
	/*! The position of element (i, j) in the stored values, or dataSize() when it has none. */
	virtual unsigned int storageIndex(unsigned int i, unsigned int j) const = 0;
	/*! res := A*b; b and res must be different arrays. */
	virtual void multiply(const double * b, double * res) const = 0;
	/*! In-place incomplete LU factorisation without fill-in (Crout form: L with its diagonal,
		unit upper U). Returns 0, or i+1 when the pivot of row i is zero or row i has no
		diagonal position; nothing is divided by a zero pivot, and the factors are then
		incomplete. */
	virtual int ilu() = 0;
	/*! Solves L*U*x = b in place with the factors of ilu(). */
	virtual void backsolveILU(double * b) const = 0;

	/*! Number of bytes that serialize() writes. */
	virtual std::size_t serializationSize() const = 0;
	/*! Writes the stored form at dataPtr and advances dataPtr past it. */
	virtual void serialize(void *& dataPtr) const = 0;
	/*! Reads values and indices of the stored form, at most up to dataEnd, into a matrix
		of the same dimensions and advances dataPtr past them. */
	virtual void deserialize(void *& dataPtr, const void * dataEnd) = 0;
	/*! Rebuilds dimensions, pattern and values from the stored form, at most up to dataEnd,
		and advances dataPtr past it. */
	virtual void recreate(void *& dataPtr, const void * dataEnd) = 0;

	/*! Reads the stored form into a matrix of the same dimensions from a block that holds
		at least serializationSize() bytes (with matching dimensions exactly that many bytes
		belong to the stored form). */
	void deserialize(void *& dataPtr);

	/*! Number of rows and columns. */
	unsigned int		m_n = 0;
	/*! The stored values in storage order. */
	std::vector<double>	m_data;
};

} // namespace ZEKMK

#endif // ZEKMK_SparseMatrixH
