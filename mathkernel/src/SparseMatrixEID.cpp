/*
 * Stores a square sparse matrix with the same number of positions in each row: row i starts at
 * position i*m_elementsPerRow of the parallel arrays m_data and m_index. A row with fewer distinct
 * columns repeats its last column index, and the first repeat marks the end of its real elements.
 * Setting a pattern through resize, deserialize or recreate rebuilds the row ranges and, from
 * these, the two solve orders. ilu factors m_data in place, and backsolveILU then solves with the
 * factors by means of the ranges and orders. New values leave these tables valid, but a changed
 * m_index needs updateRowRanges before the next solve.
 */
#include <ZEKMK/SparseMatrixEID.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "BinaryBlock.h"
#include "SparseIndexCheck.h"

namespace ZEKMK {

namespace {

// Leading byte of a stored block; both readers refuse a block that starts with another value.
const std::uint8_t EID_MATRIX_TYPE = 4;

/*! Row sums for a fixed row length: the constant bounds let the compiler write every
	product out. Rows are handled ROWS at a time; each sum starts at 0.0 and adds the
	products in storage order, exactly as the general loop does, so results agree bit for bit. */
template <unsigned int EPR, unsigned int ROWS>
void multiplyFixed(unsigned int n, const double * v, const unsigned int * idx, const double * b, double * res) {
	// Shared by both loops, so that the second one finishes the rows left over: with ROWS = 4 and
	// n = 10 the first loop covers rows 0 to 7, the second rows 8 and 9.
	unsigned int i = 0;
	for (; i + ROWS <= n; i += ROWS) {
		for (unsigned int r = 0; r < ROWS; ++r) {
			const std::size_t base = static_cast<std::size_t>(i + r)*EPR;
			double s = 0.0;
			for (unsigned int p = 0; p < EPR; ++p)
				s += v[base + p]*b[idx[base + p]];
			res[i + r] = s;
		}
	}
	for (; i < n; ++i) {
		const std::size_t base = static_cast<std::size_t>(i)*EPR;
		double s = 0.0;
		for (unsigned int p = 0; p < EPR; ++p)
			s += v[base + p]*b[idx[base + p]];
		res[i] = s;
	}
}

void multiplyGeneral(unsigned int n, unsigned int epr, const double * v, const unsigned int * idx,
					 const double * b, double * res)
{
	for (unsigned int i = 0; i < n; ++i) {
		const std::size_t base = static_cast<std::size_t>(i)*epr;
		double s = 0.0;
		for (unsigned int p = 0; p < epr; ++p)
			s += v[base + p]*b[idx[base + p]];
		res[i] = s;
	}
}

} // namespace


SparseMatrixEID::SparseMatrixEID(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices) {
	resize(n, elementsPerRow, indices);
}


// Zero arguments are refused before any member changes. The index table must hold n*elementsPerRow
// entries, row by row.
void SparseMatrixEID::resize(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices) {
	const char * const FUNC_ID = "[SparseMatrixEID::resize]";
	if (n == 0 || elementsPerRow == 0)
		throw ZEK::Exception("Invalid input in n or elementsPerRow.", FUNC_ID);
	m_n = n;
	m_elementsPerRow = elementsPerRow;
	const std::size_t count = static_cast<std::size_t>(n)*elementsPerRow;
	// Only newly added positions get 0.0; values already held stay where they are in the array.
	m_data.resize(count, 0.0);
	if (indices == nullptr) {
		// With index 0 throughout, each row has one real element, in column 0, followed by
		// repeats, so the row ranges are well defined even without a pattern.
		m_index.assign(count, 0);
		updateRowRanges();
		return;
	}
	m_index.assign(indices, indices + count);
	updateRowRanges();
	switch (checkEIDIndexTable(n, elementsPerRow, [this](std::size_t k) { return m_index[k]; })) {
		case EIDIndexError::None :
			break;
		case EIDIndexError::MinusOne :
			throw ZEK::Exception("Invalid index array, use of -1 is not allowed (anylonger).", FUNC_ID);
		case EIDIndexError::Decreasing :
			throw ZEK::Exception("Invalid index array, column indices must increase monotonically within each matrix row.", FUNC_ID);
		case EIDIndexError::RepeatBroken :
			throw ZEK::Exception("Invalid index array, once an invalid (double) column matrix has found, all following column indices must be the same.", FUNC_ID);
		case EIDIndexError::OutOfRange :
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid index array, column indices must be smaller than the matrix dimension %1.")
								 .arg(n), FUNC_ID);
	}
}


// Both tables hold absolute positions in m_index, not offsets within the row. Example with 4
// positions per row: row 1 with columns 0 1 3 3 starts at 4, the repeat at 7 gives m_rowEnd = 7,
// and column 3 is the first above the diagonal, so m_upperBegin = 6.
void SparseMatrixEID::updateRowRanges() {
	const unsigned int epr = m_elementsPerRow;
	m_upperBegin.resize(m_n);
	m_rowEnd.resize(m_n);
	for (unsigned int i = 0; i < m_n; ++i) {
		const std::size_t base = static_cast<std::size_t>(i)*epr;
		std::size_t end = base + 1;
		while (end < base + epr && m_index[end] != m_index[end - 1])
			++end;
		std::size_t upper = base;
		// Relies on ascending columns: the first one above i starts the upper part. If there is
		// none, upper equals end and the upper part is empty.
		while (upper < end && m_index[upper] <= i)
			++upper;
		m_upperBegin[i] = static_cast<unsigned int>(upper);
		m_rowEnd[i] = static_cast<unsigned int>(end);
	}
	// Has to come last, as it reads both ranges filled above.
	updateSolveOrders();
}


namespace {

/*! Stable counting sort of the rows by level. */
void sortByLevel(const std::vector<unsigned int> & level, unsigned int levelCount, std::vector<unsigned int> & order) {
	// Counts are stored one slot higher, so that the running sum turns start[k] into the first
	// place of level k. Levels 0 1 0 give start = 0 2 3 and the order 0 2 1.
	std::vector<unsigned int> start(levelCount + 1, 0);
	for (unsigned int lv : level)
		++start[lv + 1];
	for (unsigned int k = 1; k <= levelCount; ++k)
		start[k] += start[k - 1];
	order.resize(level.size());
	for (unsigned int i = 0; i < level.size(); ++i)
		order[start[level[i]]++] = i;
}

} // namespace


// A row's level is one more than the highest level among the rows whose results it needs, or 0 if
// it needs none. Sorting by level therefore places each row behind everything it reads, and rows
// of equal level do not depend on each other. A tridiagonal pattern gives one row per level, a
// diagonal one puts all rows in level 0.
void SparseMatrixEID::updateSolveOrders() {
	const unsigned int * idx = m_index.data();
	const std::size_t epr = m_elementsPerRow;
	std::vector<unsigned int> level(m_n, 0);
	unsigned int levelCount = 0;
	// Ascending, because a row needs only lower rows here and their levels must already be known.
	for (unsigned int i = 0; i < m_n; ++i) {
		unsigned int lv = 0;
		for (std::size_t p = i*epr; p < m_upperBegin[i] && idx[p] < i; ++p)
			lv = std::max(lv, level[idx[p]] + 1);
		level[i] = lv;
		levelCount = std::max(levelCount, lv + 1);
	}
	sortByLevel(level, levelCount, m_forwardOrder);

	levelCount = 0;
	// Descending, as the upper part refers to higher rows. The levels of the forward pass need no
	// reset: an entry is overwritten before a lower row reads it. Counting ii = i + 1 keeps the
	// unsigned loop from wrapping below 0.
	for (unsigned int ii = m_n; ii > 0; --ii) {
		const unsigned int i = ii - 1;
		unsigned int lv = 0;
		for (std::size_t p = m_upperBegin[i]; p < m_rowEnd[i]; ++p) {
			if (idx[p] < m_n) // a table out of range is refused after this
				lv = std::max(lv, level[idx[p]] + 1);
		}
		level[i] = lv;
		levelCount = std::max(levelCount, lv + 1);
	}
	sortByLevel(level, levelCount, m_backwardOrder);
}


void SparseMatrixEID::addIdentity() {
	const unsigned int epr = m_elementsPerRow;
	for (unsigned int i = 0; i < m_n; ++i) {
		const std::size_t base = static_cast<std::size_t>(i)*epr;
		for (unsigned int p = 0; p < epr; ++p) {
			if (m_index[base + p] == i) {
				m_data[base + p] += 1.0;
				// Only the first match is raised. If the diagonal is the row's last real column,
				// its repeats carry the same index, and multiply would add the 1.0 several times.
				// A row without a diagonal position stays unchanged.
				break;
			}
		}
	}
}


// Gives write access to an existing position and never extends the pattern: an absent position
// throws here, whereas value() returns 0.0 for it.
double & SparseMatrixEID::operator()(unsigned int i, unsigned int j) {
	const unsigned int epr = m_elementsPerRow;
	const std::size_t base = static_cast<std::size_t>(i)*epr;
	for (unsigned int p = 0; p < epr; ++p) {
		if (p > 0 && m_index[base + p] == m_index[base + p - 1])
			break; // repeat positions are never addressed
		if (m_index[base + p] == j)
			return m_data[base + p];
	}
	throw ZEK::Exception(ZEK::MessageFormatter("Index out of range. No element at (%1,%2) in sparsity pattern.")
						 .arg(i).arg(j), "[SparseMatrixEID::setValue]");
}


double SparseMatrixEID::value(unsigned int i, unsigned int j) const {
	const unsigned int epr = m_elementsPerRow;
	const std::size_t base = static_cast<std::size_t>(i)*epr;
	for (unsigned int p = 0; p < epr; ++p) {
		if (p > 0 && m_index[base + p] == m_index[base + p - 1])
			break;
		if (m_index[base + p] == j)
			return m_data[base + p];
	}
	return 0.0;
}


// The array size serves as the "not found" result, as no valid position can have it. Repeats need
// no special stop, since the first match is the real element.
unsigned int SparseMatrixEID::storageIndex(unsigned int i, unsigned int j) const {
	const unsigned int epr = m_elementsPerRow;
	const std::size_t base = static_cast<std::size_t>(i)*epr;
	for (unsigned int p = 0; p < epr; ++p) {
		if (m_index[base + p] == j)
			return static_cast<unsigned int>(base + p);
	}
	return static_cast<unsigned int>(m_data.size());
}


// Common row lengths go to the unrolled kernels, others to the general loop. Repeat positions are
// summed as well, so they contribute nothing only while their values are 0.0. b and res must not
// overlap, because res[i] is written before later rows read b.
void SparseMatrixEID::multiply(const double * b, double * res) const {
	const double * v = m_data.data();
	const unsigned int * idx = m_index.data();
	switch (m_elementsPerRow) {
		case 5  : multiplyFixed<5, 4>(m_n, v, idx, b, res); break;
		case 7  : multiplyFixed<7, 4>(m_n, v, idx, b, res); break;
		case 10 : multiplyFixed<10, 1>(m_n, v, idx, b, res); break;
		case 14 : multiplyFixed<14, 1>(m_n, v, idx, b, res); break;
		case 15 : multiplyFixed<15, 1>(m_n, v, idx, b, res); break;
		default : multiplyGeneral(m_n, m_elementsPerRow, v, idx, b, res);
	}
}


// Incomplete factorisation without fill-in: L with its diagonal and the strict part of the unit
// upper U replace the values. For rows (4 2) and (2 3), step 0 scales 2 to 0.5 and reduces 3 to 3
// - 2*0.5 = 2. Returns 0, or i + 1 if row i has a zero or absent diagonal; the steps before it
// have then already changed m_data.
int SparseMatrixEID::ilu() {
	const unsigned int epr = m_elementsPerRow;
	const unsigned int * idx = m_index.data();
	double * a = m_data.data();
	for (unsigned int i = 0; i < m_n; ++i) {
		const std::size_t base = static_cast<std::size_t>(i)*epr;
		bool haveDiagonal = false;
		double r = 0.0;
		for (unsigned int p = 0; p < epr; ++p) {
			if (p > 0 && idx[base + p] == idx[base + p - 1])
				break; // first repeat position ends the row
			const unsigned int c = idx[base + p];
			if (c < i)
				continue;
			if (c == i) {
				if (a[base + p] == 0.0)
					return static_cast<int>(i) + 1;
				r = 1.0/a[base + p];
				haveDiagonal = true;
				continue;
			}
			// Columns ascend, so reaching one above i without having met the diagonal means that
			// the row has none.
			if (!haveDiagonal)
				return static_cast<int>(i) + 1;
			a[base + p] *= r;
			const double aic = a[base + p];
			// rows k > i with a position in column i: taken from the own row's columns
			// (the pattern is structurally symmetric)
			for (unsigned int q = 0; q < epr; ++q) {
				if (q > 0 && idx[base + q] == idx[base + q - 1])
					break;
				const unsigned int k = idx[base + q];
				if (k <= i)
					continue;
				const std::size_t kbase = static_cast<std::size_t>(k)*epr;
				// Column i comes before c in row k, so aki is set by the time c is reached; it
				// stays 0.0 if row k has no element in column i. If row k has no position for c,
				// the update is dropped, which makes the factorisation incomplete.
				double aki = 0.0;
				for (unsigned int s = 0; s < epr; ++s) {
					const unsigned int col = idx[kbase + s];
					if (col == i)
						aki = a[kbase + s];
					else if (col == c) {
						a[kbase + s] -= aki*aic;
						break;
					}
				}
			}
		}
		if (!haveDiagonal)
			return static_cast<int>(i) + 1;
	}
	return 0;
}


// Overwrites the right-hand side b with the solution. Needs a preceding ilu() that returned 0,
// with the pattern unchanged since.
void SparseMatrixEID::backsolveILU(double * b) const {
	const unsigned int * idx = m_index.data();
	const double * a = m_data.data();
	const unsigned int * upperBegin = m_upperBegin.data();
	const unsigned int * rowEnd = m_rowEnd.data();
	const unsigned int n = m_n;
	const std::size_t epr = m_elementsPerRow;
	// forward with L (including its diagonal): the positions in front of the upper part
	for (unsigned int k = 0; k < n; ++k) {
		const unsigned int i = m_forwardOrder[k];
		const std::size_t upper = upperBegin[i];
		std::size_t p = i*epr;
		double s = b[i];
		// The forward order guarantees that each b[idx[p]] read here is already final.
		for (; p < upper && idx[p] < i; ++p)
			s -= a[p]*b[idx[p]];
		if (p < upper)
			s /= a[p]; // the diagonal
		b[i] = s;
	}
	// backward with the unit upper factor, up to the row's real end (not over its padding)
	for (unsigned int k = 0; k < n; ++k) {
		const unsigned int i = m_backwardOrder[k];
		const std::size_t end = rowEnd[i];
		double s = b[i];
		for (std::size_t p = upperBegin[i]; p < end; ++p)
			s -= a[p]*b[idx[p]];
		b[i] = s;
	}
}


std::size_t SparseMatrixEID::serializationSize() const {
	// 17 bytes are the type byte plus four 4-byte numbers: dimension, row length and the two array
	// counts. With 3 rows of 2 elements this gives 17 + 48 + 24 = 89.
	return 17 + 8*m_data.size() + 4*m_index.size();
}


void SparseMatrixEID::serialize(void *& dataPtr) const {
	BlockWriter w(dataPtr);
	w.byte(EID_MATRIX_TYPE);
	w.u32(m_n);
	w.u32(m_elementsPerRow);
	w.counted(m_data);
	w.counted(m_index);
}


// The target must already have the stored dimensions. Everything is checked before the first copy,
// so an exception leaves both the matrix and dataPtr as they were.
void SparseMatrixEID::deserialize(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[SparseMatrixEID::deserialize]";
	BlockReader r(dataPtr, dataEnd, FUNC_ID);
	if (r.byte() != EID_MATRIX_TYPE)
		throw ZEK::Exception("Invalid matrix type in binary data storage.", FUNC_ID);
	const std::uint32_t n = r.u32();
	const std::uint32_t epr = r.u32();
	if (n != m_n || epr != m_elementsPerRow)
		throw ZEK::Exception("Invalid matrix dimensions in binary data storage (target matrix not properly resized?).", FUNC_ID);
	const std::uint32_t valueCount = r.u32();
	if (valueCount != m_data.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid vector size %1, expected %2.")
							 .arg(valueCount).arg(m_data.size()), "ZEK::deserializeVector(double)");
	const char * values = r.takeValues<double>(valueCount);
	const std::uint32_t indexCount = r.u32();
	if (indexCount != m_index.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid vector size %1, expected %2.")
							 .arg(indexCount).arg(m_index.size()), "ZEK::deserializeVector(unsigned int)");
	const char * indices = r.takeValues<std::uint32_t>(indexCount);
	if (checkEIDIndexTable(n, epr, [indices](std::size_t k) { return storedAt<std::uint32_t>(indices, k); })
		!= EIDIndexError::None)
	{
		throw ZEK::Exception("Inconsistent binary matrix data.", FUNC_ID);
	}
	copyStored(values, valueCount, m_data);
	copyStored(indices, indexCount, m_index);
	updateRowRanges();
	dataPtr = const_cast<char*>(r.position());
}


// Unlike deserialize, takes the dimensions from the block itself, so the element counts are
// compared with n*epr instead of the current array sizes.
void SparseMatrixEID::recreate(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[SparseMatrixEID::recreate]";
	BlockReader r(dataPtr, dataEnd, FUNC_ID);
	if (r.byte() != EID_MATRIX_TYPE)
		throw ZEK::Exception("Invalid matrix type in binary data storage.", FUNC_ID);
	const std::uint32_t n = r.u32();
	const std::uint32_t epr = r.u32();
	// rows without elements would make any dimension pass the counts below; a matrix has at least
	// its diagonal element per row
	if (n > 0 && epr == 0)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid matrix dimension %1 with %2 elements per row in binary "
												   "data storage.").arg(n).arg(epr), FUNC_ID);
	// the element positions are kept as unsigned int
	const std::uint64_t count = static_cast<std::uint64_t>(n)*epr;
	// The product is formed in 64 bits because it could wrap in 32: 65536 rows of 65536 elements
	// would give 0 and match an empty array.
	if (count > std::numeric_limits<std::uint32_t>::max())
		throw ZEK::Exception("Inconsistent binary matrix data.", FUNC_ID);
	const std::uint32_t valueCount = r.u32();
	if (valueCount != count)
		throw ZEK::Exception("Inconsistent binary matrix data.", FUNC_ID);
	const char * values = r.takeValues<double>(valueCount);
	const std::uint32_t indexCount = r.u32();
	if (indexCount != count)
		throw ZEK::Exception("Inconsistent binary matrix data.", FUNC_ID);
	const char * indices = r.takeValues<std::uint32_t>(indexCount);
	if (checkEIDIndexTable(n, epr, [indices](std::size_t k) { return storedAt<std::uint32_t>(indices, k); })
		!= EIDIndexError::None)
	{
		throw ZEK::Exception("Inconsistent binary matrix data.", FUNC_ID);
	}
	// Members change only from here on, after all checks. updateRowRanges works from the new
	// dimensions and indices, so it must follow them.
	m_n = n;
	m_elementsPerRow = epr;
	copyStored(values, valueCount, m_data);
	copyStored(indices, indexCount, m_index);
	updateRowRanges();
	dataPtr = const_cast<char*>(r.position());
}

} // namespace ZEKMK
