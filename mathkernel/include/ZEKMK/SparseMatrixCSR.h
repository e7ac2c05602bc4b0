#ifndef ZEKMK_SparseMatrixCSRH
#define ZEKMK_SparseMatrixCSRH

#include <ZEKMK/SparseMatrix.h>

namespace ZEKMK {

/*! Sparse matrix in compressed sparse row storage, optionally with the index vectors of the
	transposed pattern.

	Row i owns the positions m_ia[i] ... m_ia[i+1]-1 with the columns in m_ja. With
	m_transposedIndex set, m_jaT[m_iaT[j]] ... m_jaT[m_iaT[j+1]-1] are the rows that have a
	position in column j; the incomplete factorisation then uses them.

	Stored form (little-endian): type byte 5, n, nnz, then the counted vectors values, ia,
	ja, iaT, jaT (each a 32-bit count followed by the elements).
*/
class SparseMatrixCSR : public SparseMatrix {
public:
	SparseMatrixCSR() = default;
	/*! Construction followed by resize(). */
	SparseMatrixCSR(unsigned int n, unsigned int nnz, const unsigned int * ia, const unsigned int * ja,
					const unsigned int * iaT = nullptr, const unsigned int * jaT = nullptr);

	/*! Copies n+1 row starts and nnz column indices, sizes the values (kept values stay,
		new ones 0.0). With both iaT and jaT given they are copied and m_transposedIndex is
		set, otherwise the transposed index is cleared. The index contents are not checked.
		Throws ZEK::Exception for n = 0, nnz = 0 or missing ia/ja. */
	void resize(unsigned int n, unsigned int nnz, const unsigned int * ia, const unsigned int * ja,
				const unsigned int * iaT = nullptr, const unsigned int * jaT = nullptr);

	/*! Builds the compressed pattern from an element index table (n*elementsPerRow
		entries); repeated columns are dropped. No transposed index. */
	void resizeFromEID(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices);

	/*! Copies the values of an element-index layout (n*elementsPerRow values with their
		table) into a matrix that resizeFromEID() prepared from the same table. */
	void parseFromEID(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices, const double * data);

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

	/*! Number of stored values. */
	unsigned int				m_nnz = 0;
	/*! Row starts, n+1 entries. */
	std::vector<unsigned int>	m_ia;
	/*! Column index of every position, nnz entries. */
	std::vector<unsigned int>	m_ja;
	/*! Column starts of the transposed pattern (n+1 entries) or empty. */
	std::vector<unsigned int>	m_iaT;
	/*! Row indices of the transposed pattern (nnz entries) or empty. */
	std::vector<unsigned int>	m_jaT;
	/*! Set when the transposed index vectors are present. */
	bool						m_transposedIndex = false;
};

} // namespace ZEKMK

#endif // ZEKMK_SparseMatrixCSRH
