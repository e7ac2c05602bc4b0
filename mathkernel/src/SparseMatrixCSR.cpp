/*
 * Sparse matrix in compressed row form: the entries of row i lie at positions m_ia[i] up to but
 * not including m_ia[i+1], with columns in m_ja and values in m_data. The pattern comes from
 * resize(), resizeFromEID() or recreate(), and values are then filled in by position or by row and
 * column. ilu() replaces the values with incomplete factors on the same pattern, which
 * backsolveILU() applies to a vector. An optional transposed index lets ilu() find the rows that
 * use a column; without it the pattern must be structurally symmetric.
 */
#include <ZEKMK/SparseMatrixCSR.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "BinaryBlock.h"
#include "SparseIndexCheck.h"

namespace ZEKMK {

namespace {

// First byte of the stored form; deserialize() and recreate() reject data that starts with another
// value.
const std::uint8_t CSR_MATRIX_TYPE = 5;

/*! Subtracts a(k,i)*a(i,c) from a(k,c) of row k (searched in storage order); a row without
	column c is not changed. */
inline void eliminateInRow(const unsigned int * ia, const unsigned int * ja, double * a,
						   unsigned int k, unsigned int i, unsigned int c, double aic)
{
	// Column i has to be stored before column c, otherwise aki is still zero when c is reached and
	// nothing is subtracted. Ascending columns ensure this, as ilu() calls with c > i.
	double aki = 0.0;
	for (unsigned int s = ia[k]; s < ia[k + 1]; ++s) {
		const unsigned int col = ja[s];
		if (col == i)
			aki = a[s];
		else if (col == c) {
			a[s] -= aki*aic;
			return;
		}
	}
}

} // namespace


SparseMatrixCSR::SparseMatrixCSR(unsigned int n, unsigned int nnz, const unsigned int * ia, const unsigned int * ja,
								 const unsigned int * iaT, const unsigned int * jaT)
{
	resize(n, nnz, ia, ja, iaT, jaT);
}


void SparseMatrixCSR::resize(unsigned int n, unsigned int nnz, const unsigned int * ia, const unsigned int * ja,
							 const unsigned int * iaT, const unsigned int * jaT)
{
	const char * const FUNC_ID = "[SparseMatrixCSR::resize]";
	if (n == 0 || nnz == 0)
		throw ZEK::Exception("Invalid input in n or nnz.", FUNC_ID);
	if (ia == nullptr || ja == nullptr)
		throw ZEK::Exception("Invalid input in ia or ja.", FUNC_ID);
	m_n = n;
	m_nnz = nnz;
	m_ia.assign(ia, ia + n + 1);
	m_ja.assign(ja, ja + nnz);
	// Values already held are kept; only added positions become zero.
	m_data.resize(nnz, 0.0);
	// The transposed index is taken only when both arrays are given; otherwise an earlier one is
	// dropped.
	if (iaT != nullptr && jaT != nullptr) {
		m_iaT.assign(iaT, iaT + n + 1);
		m_jaT.assign(jaT, jaT + nnz);
		m_transposedIndex = true;
	}
	else {
		m_iaT.clear();
		m_jaT.clear();
		m_transposedIndex = false;
	}
}


// Builds the pattern from a table with a fixed number of entries per row, in which short rows are
// filled up by repeating an entry. With elementsPerRow = 4, the row 0, 2, 2, 2 yields the columns
// 0 and 2. Only neighbouring repeats are dropped.
void SparseMatrixCSR::resizeFromEID(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices) {
	const char * const FUNC_ID = "[SparseMatrixCSR::resizeFromEID]";
	if (n == 0)
		throw ZEK::Exception("Invalid input in n.", FUNC_ID);
	if (elementsPerRow == 0)
		throw ZEK::Exception("Invalid input in elementsPerRow.", FUNC_ID);
	if (indices == nullptr)
		throw ZEK::Exception("Invalid input in indices.", FUNC_ID);
	m_n = n;
	m_ia.assign(static_cast<std::size_t>(n) + 1, 0);
	m_ja.clear();
	m_iaT.clear();
	m_jaT.clear();
	m_transposedIndex = false;
	for (unsigned int i = 0; i < n; ++i) {
		const unsigned int * row = indices + static_cast<std::size_t>(i)*elementsPerRow;
		for (unsigned int p = 0; p < elementsPerRow; ++p) {
			if (p > 0 && row[p] == row[p - 1])
				continue;
			m_ja.push_back(row[p]);
		}
		// The running total is the end of row i and also the start of row i+1.
		m_ia[i + 1] = static_cast<unsigned int>(m_ja.size());
	}
	m_nnz = static_cast<unsigned int>(m_ja.size());
	m_data.resize(m_nnz, 0.0);
}


// Copies table values into the pattern made by resizeFromEID(). It skips repeats by the same rule,
// so the values arrive in the order of m_ja and those in filled-up places are ignored. Only the
// counts are compared, so the index table must be the one the pattern was built from.
void SparseMatrixCSR::parseFromEID(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices,
								   const double * data)
{
	const char * const FUNC_ID = "[SparseMatrixCSR::parseFromEID]";
	// The product is formed in 64 bits so that it cannot wrap for large tables.
	if (n != m_n || static_cast<std::uint64_t>(n)*elementsPerRow < m_nnz)
		throw ZEK::Exception("Wrong matrix size! Call 'resizeFromEID' before parsing!", FUNC_ID);
	if (elementsPerRow == 0)
		throw ZEK::Exception("Invalid input in elementsPerRow.", FUNC_ID);
	if (indices == nullptr)
		throw ZEK::Exception("Invalid input in indices.", FUNC_ID);
	if (data == nullptr)
		throw ZEK::Exception("Invalid input in data.", FUNC_ID);
	std::size_t pos = 0;
	for (unsigned int i = 0; i < n; ++i) {
		const std::size_t base = static_cast<std::size_t>(i)*elementsPerRow;
		for (unsigned int p = 0; p < elementsPerRow; ++p) {
			if (p > 0 && indices[base + p] == indices[base + p - 1])
				continue;
			if (pos >= m_nnz || pos >= m_data.size())
				throw ZEK::Exception("Wrong matrix size! Call 'resizeFromEID' before parsing!", FUNC_ID);
			m_data[pos++] = data[base + p];
		}
	}
	// Fewer distinct entries than positions would leave old values at the end of m_data.
	if (pos != m_nnz)
		throw ZEK::Exception("Wrong matrix size! Call 'resizeFromEID' before parsing!", FUNC_ID);
}


// A row without a stored diagonal element is left as it is, since the pattern cannot grow here.
void SparseMatrixCSR::addIdentity() {
	for (unsigned int i = 0; i < m_n; ++i) {
		for (unsigned int p = m_ia[i]; p < m_ia[i + 1]; ++p) {
			if (m_ja[p] == i) {
				m_data[p] += 1.0;
				break;
			}
		}
	}
}


// Searches row i for column j and throws when the position is not in the pattern, as there is no
// element to refer to. i must be below m_n.
double & SparseMatrixCSR::operator()(unsigned int i, unsigned int j) {
	for (unsigned int p = m_ia[i]; p < m_ia[i + 1]; ++p)
		if (m_ja[p] == j)
			return m_data[p];
	throw ZEK::Exception(ZEK::MessageFormatter("Index out of range. No element at (%1,%2) in sparsity pattern.")
						 .arg(i).arg(j), "[SparseMatrixCSR::operator()]");
}


double SparseMatrixCSR::value(unsigned int i, unsigned int j) const {
	for (unsigned int p = m_ia[i]; p < m_ia[i + 1]; ++p)
		if (m_ja[p] == j)
			return m_data[p];
	// A position outside the pattern is a structural zero.
	return 0.0;
}


unsigned int SparseMatrixCSR::storageIndex(unsigned int i, unsigned int j) const {
	for (unsigned int p = m_ia[i]; p < m_ia[i + 1]; ++p)
		if (m_ja[p] == j)
			return p;
	// m_nnz is one past the last valid position and means that the element is not stored.
	return m_nnz;
}


// res must not overlap b, because each result is written while later rows still read b. A row with
// 6 entries takes one pass of four and two single steps; an empty row gives 0.
void SparseMatrixCSR::multiply(const double * b, double * res) const {
	const unsigned int * ia = m_ia.data();
	const unsigned int * ja = m_ja.data();
	const double * a = m_data.data();
	for (unsigned int i = 0; i < m_n; ++i) {
		unsigned int p = ia[i];
		const unsigned int end = ia[i + 1];
		double s = 0.0;
		// four products per pass, added in storage order
		for (; p + 4 <= end; p += 4)
			s = s + a[p]*b[ja[p]] + a[p+1]*b[ja[p+1]] + a[p+2]*b[ja[p+2]] + a[p+3]*b[ja[p+3]];
		for (; p < end; ++p)
			s += a[p]*b[ja[p]];
		res[i] = s;
	}
}


// Incomplete LU without fill-in: updates that fall outside the pattern are dropped. The upper
// factor gets a unit diagonal and the lower one keeps the pivots. Returns 0, or i+1 when row i has
// a zero diagonal, none at all, or one stored after a later column. For the rows (2,4) and (3,8),
// a01 becomes 4/2 = 2 and a11 becomes 8 - 3*2 = 2.
int SparseMatrixCSR::ilu() {
	const unsigned int * ia = m_ia.data();
	const unsigned int * ja = m_ja.data();
	double * a = m_data.data();
	for (unsigned int i = 0; i < m_n; ++i) {
		bool haveDiagonal = false;
		double r = 0.0;
		for (unsigned int p = ia[i]; p < ia[i + 1]; ++p) {
			const unsigned int c = ja[p];
			// Entries left of the diagonal are already final, having been updated while the rows
			// above were processed.
			if (c < i)
				continue;
			if (c == i) {
				if (a[p] == 0.0)
					return static_cast<int>(i) + 1;
				r = 1.0/a[p];
				haveDiagonal = true;
				continue;
			}
			if (!haveDiagonal)
				return static_cast<int>(i) + 1;
			a[p] *= r;
			const double aic = a[p];
			if (m_transposedIndex) {
				// the rows that have a position in column i
				for (unsigned int q = m_iaT[i]; q < m_iaT[i + 1]; ++q) {
					const unsigned int k = m_jaT[q];
					// Only the rows below i are still to be eliminated.
					if (k > i)
						eliminateInRow(ia, ja, a, k, i, c, aic);
				}
			}
			else {
				// structurally symmetric pattern: the columns of row i name the rows
				for (unsigned int q = ia[i]; q < ia[i + 1]; ++q) {
					const unsigned int k = ja[q];
					if (k > i)
						eliminateInRow(ia, ja, a, k, i, c, aic);
				}
			}
		}
		if (!haveDiagonal)
			return static_cast<int>(i) + 1;
	}
	return 0;
}


// Solves with the factors of ilu(), which must have returned 0. With the factors of its example
// and b = (6,13), the forward step gives 6/2 = 3 and (13 - 3*3)/2 = 2, and the backward step 3 -
// 2*2 = -1, so b ends as (-1,2).
void SparseMatrixCSR::backsolveILU(double * b) const {
	const unsigned int * ia = m_ia.data();
	const unsigned int * ja = m_ja.data();
	const double * a = m_data.data();
	const unsigned int n = m_n;
	for (unsigned int i = 0; i < n; ++i) {
		for (unsigned int p = ia[i]; p < ia[i + 1]; ++p) {
			const unsigned int c = ja[p];
			if (c < i)
				b[i] -= a[p]*b[c];
			else {
				// The diagonal is the first column not below i, so the forward step divides by it
				// and leaves the row. This relies on ascending columns.
				if (c == i)
					b[i] /= a[p];
				break;
			}
		}
	}
	// Starts at row n-2, because the last row has nothing right of its unit diagonal. The offset
	// of 2 keeps the unsigned index valid for n = 0 and n = 1.
	for (unsigned int ii = n; ii > 1; --ii) {
		const unsigned int i = ii - 2;
		for (unsigned int p = ia[i]; p < ia[i + 1]; ++p) {
			const unsigned int c = ja[p];
			if (c > i)
				b[i] -= a[p]*b[c];
		}
	}
}


std::size_t SparseMatrixCSR::serializationSize() const {
	// 29 is the type byte, n and nnz with 4 bytes each, and five counts of 4 bytes. With n = 2,
	// nnz = 3 and no transposed index this gives 29 + 8*3 + 4*(3 + 3) = 77. It must change
	// together with serialize().
	return 29 + 8*m_data.size() + 4*(m_ia.size() + m_ja.size() + m_iaT.size() + m_jaT.size());
}


// The order of the vectors is part of the stored form; readStoredVectors() relies on values first,
// then ia, ja, iaT and jaT.
void SparseMatrixCSR::serialize(void *& dataPtr) const {
	BlockWriter w(dataPtr);
	w.byte(CSR_MATRIX_TYPE);
	w.u32(m_n);
	w.u32(m_nnz);
	w.counted(m_data);
	w.counted(m_ia);
	w.counted(m_ja);
	w.counted(m_iaT);
	w.counted(m_jaT);
}


namespace {

/*! The five counted vectors of a stored compressed-row form, as positions in the block. */
struct StoredCSR {
	std::uint32_t	counts[5];
	const char *	arrays[5];

	// Goes through storedAt because the arrays may be unaligned: the values start 1 + 4 + 4 + 4 =
	// 13 bytes into the stored form.
	template <typename T>
	T at(int v, std::size_t k) const { return storedAt<T>(arrays[v], k); }
};

/*! Reads the five counted vectors; every count is checked against the block. When
	expected is given, each count must equal it (the exact message of a counted-vector read
	into a vector of fixed size). */
StoredCSR readStoredVectors(BlockReader & r, const std::size_t * expected) {
	StoredCSR s;
	for (int v = 0; v < 5; ++v) {
		s.counts[v] = r.u32();
		if (expected != nullptr && s.counts[v] != expected[v])
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid vector size %1, expected %2.")
								 .arg(s.counts[v]).arg(expected[v]),
								 v == 0 ? "ZEK::deserializeVector(double)" : "ZEK::deserializeVector(unsigned int)");
		s.arrays[v] = (v == 0) ? r.takeValues<double>(s.counts[v]) : r.takeValues<std::uint32_t>(s.counts[v]);
	}
	return s;
}

/*! Checks pattern and transposed pattern of a stored form for the dimensions n and nnz. */
bool validStoredPattern(const StoredCSR & s, std::uint32_t n, std::uint32_t nnz) {
	if (s.counts[0] != nnz)
		return false;
	if (!validCompressedPattern(n, nnz, s.counts[1], s.counts[2],
								[&s](std::size_t k) { return s.at<std::uint32_t>(1, k); },
								[&s](std::size_t k) { return s.at<std::uint32_t>(2, k); }))
		return false;
	// Two empty vectors mean that the matrix was stored without a transposed index.
	if (s.counts[3] == 0 && s.counts[4] == 0)
		return true;
	return validCompressedPattern(n, nnz, s.counts[3], s.counts[4],
								  [&s](std::size_t k) { return s.at<std::uint32_t>(3, k); },
								  [&s](std::size_t k) { return s.at<std::uint32_t>(4, k); });
}

} // namespace


// Loads a stored matrix into an object that already has the same dimensions and vector sizes. The
// checks come before the first copy, so a rejected block leaves both the matrix and dataPtr
// unchanged.
void SparseMatrixCSR::deserialize(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[SparseMatrixCSR::deserialize]";
	BlockReader r(dataPtr, dataEnd, FUNC_ID);
	if (r.byte() != CSR_MATRIX_TYPE)
		throw ZEK::Exception("Invalid matrix type in binary data storage.", FUNC_ID);
	const std::uint32_t n = r.u32();
	const std::uint32_t nnz = r.u32();
	if (n != m_n || nnz != m_nnz)
		throw ZEK::Exception("Invalid matrix dimensions in binary data storage (target matrix not properly resized?).", FUNC_ID);
	// The sizes of the transposed vectors count too: a matrix with a transposed index accepts only
	// data stored with one, so m_transposedIndex stays correct.
	const std::size_t expected[5] = { m_data.size(), m_ia.size(), m_ja.size(), m_iaT.size(), m_jaT.size() };
	const StoredCSR s = readStoredVectors(r, expected);
	if (!validStoredPattern(s, n, nnz))
		throw ZEK::Exception("Inconsistent binary matrix data.", FUNC_ID);
	copyStored(s.arrays[0], s.counts[0], m_data);
	copyStored(s.arrays[1], s.counts[1], m_ia);
	copyStored(s.arrays[2], s.counts[2], m_ja);
	copyStored(s.arrays[3], s.counts[3], m_iaT);
	copyStored(s.arrays[4], s.counts[4], m_jaT);
	dataPtr = const_cast<char*>(r.position());
}


// Unlike deserialize(), takes dimensions and vector sizes from the stored form, whatever the
// object held before. Members are written only after the pattern has passed its checks.
void SparseMatrixCSR::recreate(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[SparseMatrixCSR::recreate]";
	BlockReader r(dataPtr, dataEnd, FUNC_ID);
	if (r.byte() != CSR_MATRIX_TYPE)
		throw ZEK::Exception("Invalid matrix type in binary data storage.", FUNC_ID);
	const std::uint32_t n = r.u32();
	const std::uint32_t nnz = r.u32();
	const StoredCSR s = readStoredVectors(r, nullptr);
	if (!validStoredPattern(s, n, nnz))
		throw ZEK::Exception("Inconsistent binary matrix data.", FUNC_ID);
	m_n = n;
	m_nnz = nnz;
	copyStored(s.arrays[0], s.counts[0], m_data);
	copyStored(s.arrays[1], s.counts[1], m_ia);
	copyStored(s.arrays[2], s.counts[2], m_ja);
	copyStored(s.arrays[3], s.counts[3], m_iaT);
	copyStored(s.arrays[4], s.counts[4], m_jaT);
	// the flag is not stored: it follows the transposed index that was loaded
	m_transposedIndex = !m_iaT.empty();
	// The caller's pointer moves past the matrix only after it has been loaded, ready for whatever
	// follows in the block.
	dataPtr = const_cast<char*>(r.position());
}

} // namespace ZEKMK
