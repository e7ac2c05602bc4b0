#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEKMK/SparseMatrixCSR.h>
#include <ZEKMK/SparseMatrixEID.h>

#include "TestMatrixHelpers.h"

using TestMatrix::exceptionText;
using TestMatrix::Random;

namespace {

/*! Element index table of a tridiagonal n x n matrix with 3 positions per row
	(first and last row padded by repeating their last column). */
std::vector<unsigned int> tridiagIndex(unsigned int n) {
	std::vector<unsigned int> idx;
	for (unsigned int i = 0; i < n; ++i) {
		if (i == 0)
			idx.insert(idx.end(), {0, 1, 1});
		else if (i + 1 == n)
			idx.insert(idx.end(), {i - 1, i, i});
		else
			idx.insert(idx.end(), {i - 1, i, i + 1});
	}
	return idx;
}

/*! Element index table of a 2D 5-point stencil on an nx x ny grid (numbered row by row),
	padded to 'epr' positions per row. */
std::vector<unsigned int> stencilIndex(unsigned int nx, unsigned int ny, unsigned int epr) {
	std::vector<unsigned int> idx;
	for (unsigned int j = 0; j < ny; ++j)
		for (unsigned int i = 0; i < nx; ++i) {
			const unsigned int self = i + j*nx;
			std::vector<unsigned int> row;
			if (j > 0) row.push_back(self - nx);
			if (i > 0) row.push_back(self - 1);
			row.push_back(self);
			if (i + 1 < nx) row.push_back(self + 1);
			if (j + 1 < ny) row.push_back(self + nx);
			while (row.size() < epr)
				row.push_back(row.back());
			idx.insert(idx.end(), row.begin(), row.end());
		}
	return idx;
}

/*! Fills the addressable positions with random values, diagonal dominant. */
void fillEID(ZEKMK::SparseMatrixEID & A, Random & rnd) {
	for (unsigned int i = 0; i < A.m_n; ++i)
		for (unsigned int p = 0; p < A.m_elementsPerRow; ++p) {
			const std::size_t k = static_cast<std::size_t>(i)*A.m_elementsPerRow + p;
			if (p > 0 && A.m_index[k] == A.m_index[k - 1])
				continue;
			A.m_data[k] = rnd() + (A.m_index[k] == i ? 10.0 : 0.0);
		}
}

std::vector<double> denseOf(const ZEKMK::SparseMatrix & A) {
	const unsigned int n = A.n();
	std::vector<double> d(n*n, 0.0);
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int j = 0; j < n; ++j)
			d[i + j*n] = A.value(i, j);
	return d;
}

template <typename M>
std::vector<char> stored(const M & m) {
	std::vector<char> buf(m.serializationSize());
	void * p = buf.data();
	m.serialize(p);
	EXPECT_EQ(static_cast<char*>(p) - buf.data(), static_cast<std::ptrdiff_t>(buf.size()));
	return buf;
}

} // namespace


TEST(SparseMatrixEID, resizeChecksIndexRows) {
	struct Case { std::vector<unsigned int> rows; const char * error; };
	const Case cases[] = {
		{{0, 1, 1, 1,   3, 5, 5, 5}, nullptr},
		{{0, 1, 2, 3,   3, 5, 4, 6}, "Invalid index array, column indices must increase monotonically within each matrix row."},
		{{0, 1, 2, 3,   3, 5, 5, 6}, "Invalid index array, once an invalid (double) column matrix has found, all following column indices must be the same."},
		{{0, 1, 2, 3,   3, 4294967295u, 5, 5}, "Invalid index array, use of -1 is not allowed (anylonger)."},
		{{5, 5, 5, 5,   3, 5, 5, 5}, nullptr},
		{{0, 1, 2, 3,   3, 5, 8, 8}, "Invalid index array, column indices must be smaller than the matrix dimension 8."},
	};
	for (const Case & c : cases) {
		// an 8 x 8 matrix: rows 0 and 1 from the case, the other rows valid
		std::vector<unsigned int> idx = c.rows;
		for (unsigned int i = 2; i < 8; ++i)
			idx.insert(idx.end(), {i, i, i, i});
		ZEKMK::SparseMatrixEID m;
		EXPECT_EQ(exceptionText([&]() { m.resize(8, 4, idx.data()); }),
				  c.error == nullptr ? "<no exception>" : c.error);
		// the new dimensions and the copied table are kept
		EXPECT_EQ(m.m_n, 8u);
		EXPECT_EQ(m.m_index, idx);
	}
	ZEKMK::SparseMatrixEID m;
	EXPECT_EQ(exceptionText([&]() { m.resize(0, 4, nullptr); }), "Invalid input in n or elementsPerRow.");
	EXPECT_EQ(exceptionText([&]() { m.resize(3, 0, nullptr); }), "Invalid input in n or elementsPerRow.");
	m.resize(3, 2, nullptr);
	EXPECT_EQ(m.m_index, std::vector<unsigned int>(6, 0));
	EXPECT_EQ(m.m_data, std::vector<double>(6, 0.0));
}


TEST(SparseMatrixEID, elementAccessSkipsRepeatPositions) {
	std::vector<unsigned int> idx = {0, 1, 1,   2, 5, 5,   2, 3, 4,   3, 4, 5,   4, 5, 5,   0, 4, 4};
	ZEKMK::SparseMatrixEID m(6, 3, idx.data());
	m(1, 5) = 3.5;
	EXPECT_EQ(m.m_data[4], 3.5);				// the middle position of row [2, 5, 5]
	EXPECT_EQ(m.storageIndex(1, 5), 4u);
	EXPECT_EQ(m.value(1, 5), 3.5);
	EXPECT_EQ(m.value(1, 7), 0.0);
	EXPECT_EQ(m.storageIndex(1, 7), 18u);
	EXPECT_EQ(exceptionText([&]() { m(1, 7); }), "Index out of range. No element at (1,7) in sparsity pattern.");
	EXPECT_EQ(m.m_data[5], 0.0);

	// addIdentity: rows 1 and 5 have no diagonal position
	m.addIdentity();
	EXPECT_EQ(m.value(0, 0), 1.0);
	EXPECT_EQ(m.value(1, 5), 3.5);
	EXPECT_EQ(m.value(4, 4), 1.0);
	EXPECT_EQ(m.value(5, 5), 0.0);
	EXPECT_EQ(m.value(5, 4), 0.0);
	EXPECT_EQ(m.value(5, 0), 0.0);
}


// The fixed row lengths 5, 7, 10, 14, 15 have their own code; all variants must agree with
// the plain row sums bit for bit, also for row counts that are no multiple of four.
TEST(SparseMatrixEID, multiplyVariantsAgreeBitForBit) {
	Random rnd(8);
	for (unsigned int epr : {3u, 5u, 6u, 7u, 10u, 14u, 15u}) {
		for (unsigned int n : {15u, 16u, 17u, 18u}) {
			SCOPED_TRACE(testing::Message() << "epr=" << epr << " n=" << n);
			std::vector<unsigned int> idx;
			for (unsigned int i = 0; i < n; ++i) {
				unsigned int c = (i * 7) % 3;
				for (unsigned int p = 0; p < epr; ++p) {
					idx.push_back(std::min(c, n - 1));
					c += 1 + (p % 2);
				}
			}
			ZEKMK::SparseMatrixEID m(n, epr, idx.data());
			for (double & v : m.m_data)
				v = rnd(-1e3, 1e3);
			std::vector<double> b(n), res(n), ref(n);
			for (double & v : b)
				v = rnd(-1e-3, 1e3);
			m.multiply(b.data(), res.data());
			for (unsigned int i = 0; i < n; ++i) {
				double s = 0.0;
				for (unsigned int p = 0; p < epr; ++p)
					s += m.m_data[i*epr + p]*b[idx[i*epr + p]];
				ref[i] = s;
			}
			EXPECT_EQ(std::memcmp(res.data(), ref.data(), n*sizeof(double)), 0);
		}
	}
}


TEST(SparseMatrixCSR, multiplyAddsInStorageOrder) {
	Random rnd(4);
	const unsigned int n = 6;
	// rows with 0 ... 6 entries
	std::vector<unsigned int> ia = {0}, ja;
	for (unsigned int i = 0; i < n; ++i) {
		for (unsigned int c = 0; c <= i; ++c)
			ja.push_back(c);
		ia.push_back(static_cast<unsigned int>(ja.size()));
	}
	ZEKMK::SparseMatrixCSR m(n, static_cast<unsigned int>(ja.size()), ia.data(), ja.data());
	for (double & v : m.m_data)
		v = rnd(-1e3, 1e3);
	std::vector<double> b(n), res(n);
	for (double & v : b)
		v = rnd();
	m.multiply(b.data(), res.data());
	for (unsigned int i = 0; i < n; ++i) {
		double s = 0.0;
		for (unsigned int p = ia[i]; p < ia[i+1]; ++p)
			s += m.m_data[p]*b[ja[p]];
		EXPECT_EQ(res[i], s);
	}
}


// Without dropped fill-in (tridiagonal) the incomplete factorisation is exact.
TEST(SparseMatrix, iluSolvesTridiagonalSystemExactly) {
	Random rnd(12);
	const unsigned int n = 9;
	const std::vector<unsigned int> idx = tridiagIndex(n);
	ZEKMK::SparseMatrixEID eid(n, 3, idx.data());
	fillEID(eid, rnd);
	const std::vector<double> dense = denseOf(eid);
	std::vector<double> b(n);
	for (double & v : b)
		v = rnd(-4, 4);
	const std::vector<double> ref = TestMatrix::denseSolve(n, dense, b);

	ZEKMK::SparseMatrixCSR csr;
	csr.resizeFromEID(n, 3, idx.data());
	csr.parseFromEID(n, 3, idx.data(), eid.m_data.data());
	EXPECT_EQ(denseOf(csr), dense);

	// CSR with transposed index (same as the pattern, which is symmetric)
	ZEKMK::SparseMatrixCSR csrT(n, csr.m_nnz, csr.m_ia.data(), csr.m_ja.data(), csr.m_ia.data(), csr.m_ja.data());
	csrT.m_data = csr.m_data;
	EXPECT_TRUE(csrT.m_transposedIndex);

	std::vector<ZEKMK::SparseMatrix *> matrices = {&eid, &csr, &csrT};
	for (ZEKMK::SparseMatrix * m : matrices) {
		ASSERT_EQ(m->ilu(), 0);
		std::vector<double> x = b;
		m->backsolveILU(x.data());
		EXPECT_LT(TestMatrix::relativeDifference(x, ref), 1e-13);
	}
}


namespace {

/*! A compressed-row matrix from a dense one (by columns) over the pattern of 'mask' (row-major
	n*n flags), with the transposed index when asked for. */
ZEKMK::SparseMatrixCSR csrOf(unsigned int n, const std::vector<char> & mask, const std::vector<double> & dense,
							 bool transposedIndex)
{
	std::vector<unsigned int> ia(1, 0), ja, iaT(1, 0), jaT;
	for (unsigned int i = 0; i < n; ++i) {
		for (unsigned int j = 0; j < n; ++j)
			if (mask[i*n + j])
				ja.push_back(j);
		ia.push_back(static_cast<unsigned int>(ja.size()));
	}
	for (unsigned int j = 0; j < n; ++j) {
		for (unsigned int i = 0; i < n; ++i)
			if (mask[i*n + j])
				jaT.push_back(i);
		iaT.push_back(static_cast<unsigned int>(jaT.size()));
	}
	ZEKMK::SparseMatrixCSR m(n, static_cast<unsigned int>(ja.size()), ia.data(), ja.data(),
							 transposedIndex ? iaT.data() : nullptr, transposedIndex ? jaT.data() : nullptr);
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int p = ia[i]; p < ia[i + 1]; ++p)
			m.m_data[p] = dense[i + ja[p]*n];
	return m;
}

/*! L*U (by columns) of the factors in a matrix after ilu(): L lower with its diagonal, U unit upper. */
std::vector<double> productOfFactors(const ZEKMK::SparseMatrixCSR & f) {
	const unsigned int n = f.m_n;
	std::vector<double> L(n*n, 0.0), U(n*n, 0.0), LU(n*n, 0.0);
	for (unsigned int i = 0; i < n; ++i) {
		U[i + i*n] = 1.0;
		for (unsigned int p = f.m_ia[i]; p < f.m_ia[i + 1]; ++p) {
			const unsigned int c = f.m_ja[p];
			(c <= i ? L : U)[i + c*n] = f.m_data[p];
		}
	}
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int j = 0; j < n; ++j)
			for (unsigned int k = 0; k < n; ++k)
				LU[i + j*n] += L[i + k*n]*U[k + j*n];
	return LU;
}

/*! Largest |(L*U)_ij - a_ij| over the pattern. The incomplete factors without fill-in are the
	ones whose product equals A on every position of the pattern. */
double deviationOnPattern(unsigned int n, const std::vector<char> & mask, const std::vector<double> & LU,
						  const std::vector<double> & dense)
{
	double d = 0.0;
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int j = 0; j < n; ++j)
			if (mask[i*n + j])
				d = std::max(d, std::fabs(LU[i + j*n] - dense[i + j*n]));
	return d;
}

} // namespace


// A non-symmetric pattern: row k may hold column i while row i has no column k. The rows that
// pivot row i updates must then come from the transposed index.
TEST(SparseMatrixCSR, iluOnNonSymmetricPattern) {
	Random rnd(41);
	const unsigned int n = 12;
	std::vector<char> mask(n*n, 0);
	std::vector<double> dense(n*n, 0.0);
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int j = 0; j < n; ++j) {
			// a random scatter of positions, dense enough for fill-in, mirrored only by chance
			const bool present = i == j || rnd(0, 1) < 0.3;
			mask[i*n + j] = present;
			if (present)
				dense[i + j*n] = rnd() + (i == j ? 8.0 : 0.0);
		}
	unsigned int unmirrored = 0;
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int j = 0; j < n; ++j)
			unmirrored += mask[i*n + j] && !mask[j*n + i];
	ASSERT_GT(unmirrored, 10u);

	std::vector<double> b(n);
	for (double & v : b)
		v = rnd(-3, 3);
	const std::vector<double> exact = TestMatrix::denseSolve(n, dense, b);

	// with the transposed index: the incomplete factors, whose product matches A on the pattern
	ZEKMK::SparseMatrixCSR withIndex = csrOf(n, mask, dense, true);
	ASSERT_EQ(withIndex.ilu(), 0);
	const std::vector<double> LU = productOfFactors(withIndex);
	EXPECT_LT(deviationOnPattern(n, mask, LU, dense), 1e-13);
	// the solve applies exactly these factors, and fill-in was dropped: it is not A's solve
	std::vector<double> x = b;
	withIndex.backsolveILU(x.data());
	EXPECT_LT(TestMatrix::relativeDifference(x, TestMatrix::denseSolve(n, LU, b)), 1e-13);
	EXPECT_GT(TestMatrix::relativeDifference(x, exact), 1e-6);

	// without the transposed index the pattern is taken as structurally symmetric: rows that hold
	// column i without being named in row i stay unchanged, so the product misses A there
	ZEKMK::SparseMatrixCSR withoutIndex = csrOf(n, mask, dense, false);
	ASSERT_EQ(withoutIndex.ilu(), 0);
	EXPECT_GT(deviationOnPattern(n, mask, productOfFactors(withoutIndex), dense), 1e-3);
	for (unsigned int k = 0; k < n; ++k) {
		// a row whose lower columns all lie outside the mirrored pattern keeps its values
		bool reached = false;
		for (unsigned int i = 0; i < k; ++i)
			reached = reached || (mask[k*n + i] && mask[i*n + k]);
		if (reached)
			continue;
		for (unsigned int p = withoutIndex.m_ia[k]; p < withoutIndex.m_ia[k + 1]; ++p) {
			const unsigned int c = withoutIndex.m_ja[p];
			const double original = dense[k + c*n];
			EXPECT_EQ(withoutIndex.m_data[p], c > k ? original*(1.0/dense[k + k*n]) : original) << "row " << k << " column " << c;
		}
	}

	// a symmetric pattern gives the same factors either way
	std::vector<char> symmetric(mask);
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int j = 0; j < n; ++j)
			symmetric[i*n + j] = mask[i*n + j] || mask[j*n + i];
	ZEKMK::SparseMatrixCSR s1 = csrOf(n, symmetric, dense, true);
	ZEKMK::SparseMatrixCSR s2 = csrOf(n, symmetric, dense, false);
	ASSERT_EQ(s1.ilu(), 0);
	ASSERT_EQ(s2.ilu(), 0);
	EXPECT_EQ(s1.m_data, s2.m_data);
}


// On a 2D five-point stencil the factorisation creates fill-in next to the outer diagonals; the
// incomplete factors drop it, so that their product matches A on the stencil only.
TEST(SparseMatrix, iluOnFivePointStencilDropsFillIn) {
	Random rnd(43);
	const unsigned int nx = 5, ny = 4, n = nx*ny;
	const std::vector<unsigned int> idx = stencilIndex(nx, ny, 5);
	ZEKMK::SparseMatrixEID eid(n, 5, idx.data());
	fillEID(eid, rnd);
	const std::vector<double> dense = denseOf(eid);
	std::vector<char> mask(n*n, 0);
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int j = 0; j < n; ++j)
			mask[i*n + j] = dense[i + j*n] != 0.0;

	ZEKMK::SparseMatrixCSR csr;
	csr.resizeFromEID(n, 5, idx.data());
	csr.parseFromEID(n, 5, idx.data(), eid.m_data.data());
	ZEKMK::SparseMatrixCSR csrT = csrOf(n, mask, dense, true);
	for (ZEKMK::SparseMatrixCSR * m : {&csr, &csrT}) {
		ASSERT_EQ(m->ilu(), 0);
		const std::vector<double> LU = productOfFactors(*m);
		EXPECT_LT(deviationOnPattern(n, mask, LU, dense), 1e-13);
		// the dropped fill-in shows as entries of L*U outside the stencil
		double outside = 0.0;
		for (unsigned int i = 0; i < n; ++i)
			for (unsigned int j = 0; j < n; ++j)
				if (!mask[i*n + j])
					outside = std::max(outside, std::fabs(LU[i + j*n]));
		EXPECT_GT(outside, 1e-3);
	}
	EXPECT_EQ(csr.m_data, csrT.m_data);
	// the element-index form computes the same factors
	ASSERT_EQ(eid.ilu(), 0);
	EXPECT_LT(TestMatrix::relativeDifference(denseOf(eid), denseOf(csr)), 1e-14);
}


// Padded rows (a five-point stencil stored with 7 positions per row): the element-index solve,
// which visits the rows level by level, gives the row-by-row compressed-row result bit for bit,
// also when the factors come from a stored block (the restart path, where no factorisation
// precedes the solve).
TEST(SparseMatrix, iluSolveOfPaddedRowsMatchesCompressedRows) {
	Random rnd(47);
	const unsigned int nx = 6, ny = 5, n = nx*ny;
	const std::vector<unsigned int> idx = stencilIndex(nx, ny, 7);
	ZEKMK::SparseMatrixEID eid(n, 7, idx.data());
	fillEID(eid, rnd);
	ASSERT_EQ(eid.ilu(), 0);
	// the same factors in compressed rows
	ZEKMK::SparseMatrixCSR csr;
	csr.resizeFromEID(n, 7, idx.data());
	csr.parseFromEID(n, 7, idx.data(), eid.m_data.data());
	std::vector<double> b(n);
	for (double & v : b)
		v = rnd(-5, 5);
	std::vector<double> expected = b;
	csr.backsolveILU(expected.data());

	std::vector<double> x = b;
	eid.backsolveILU(x.data());
	EXPECT_EQ(x, expected);

	const std::vector<char> bytes = stored(eid);
	ZEKMK::SparseMatrixEID recreated;
	void * p = const_cast<char*>(bytes.data());
	recreated.recreate(p, bytes.data() + bytes.size());
	x = b;
	recreated.backsolveILU(x.data());
	EXPECT_EQ(x, expected);

	// a matrix set up with a table of zeros and then given the stored block
	ZEKMK::SparseMatrixEID restored(n, 7, nullptr);
	p = const_cast<char*>(bytes.data());
	restored.deserialize(p);
	x = b;
	restored.backsolveILU(x.data());
	EXPECT_EQ(x, expected);
}


TEST(SparseMatrix, iluReportsZeroPivotWithoutDividing) {
	const unsigned int n = 4;
	const std::vector<unsigned int> idx = tridiagIndex(n);
	ZEKMK::SparseMatrixEID eid(n, 3, idx.data());
	// rows: [1 1 .. ], [1 1 1 ], ...: the second pivot becomes 1 - 1*1 = 0
	for (unsigned int i = 0; i < n; ++i) {
		eid(i, i) = 1.0;
		if (i > 0) eid(i, i - 1) = 1.0;
		if (i + 1 < n) eid(i, i + 1) = 1.0;
	}
	ZEKMK::SparseMatrixCSR csr;
	csr.resizeFromEID(n, 3, idx.data());
	csr.parseFromEID(n, 3, idx.data(), eid.m_data.data());
	EXPECT_EQ(eid.ilu(), 2);
	EXPECT_EQ(csr.ilu(), 2);
	for (double v : eid.m_data)
		EXPECT_TRUE(std::isfinite(v));
	for (double v : csr.m_data)
		EXPECT_TRUE(std::isfinite(v));

	// a row without diagonal position
	std::vector<unsigned int> noDiag = {0, 1,   0, 0};
	ZEKMK::SparseMatrixEID m(2, 2, noDiag.data());
	m.m_data = {2.0, 1.0, 3.0, 0.0};
	EXPECT_EQ(m.ilu(), 2);
}


TEST(SparseMatrixCSR, resizeFromEIDAndParse) {
	const std::vector<unsigned int> idx = {0, 1, 1,   0, 1, 2};
	ZEKMK::SparseMatrixCSR m;
	m.resizeFromEID(2, 3, idx.data());
	EXPECT_EQ(m.m_ia, (std::vector<unsigned int>{0, 2, 5}));
	EXPECT_EQ(m.m_ja, (std::vector<unsigned int>{0, 1, 0, 1, 2}));
	EXPECT_EQ(m.m_nnz, 5u);
	EXPECT_FALSE(m.m_transposedIndex);
	const std::vector<double> values = {10, 11, 12, 13, 14, 15};
	m.parseFromEID(2, 3, idx.data(), values.data());
	EXPECT_EQ(m.m_data, (std::vector<double>{10, 11, 13, 14, 15}));

	EXPECT_EQ(exceptionText([&]() { m.parseFromEID(3, 3, idx.data(), values.data()); }),
			  "Wrong matrix size! Call 'resizeFromEID' before parsing!");
	EXPECT_EQ(exceptionText([&]() { m.parseFromEID(2, 2, idx.data(), values.data()); }),
			  "Wrong matrix size! Call 'resizeFromEID' before parsing!");
	EXPECT_EQ(exceptionText([&]() { m.parseFromEID(2, 3, nullptr, values.data()); }), "Invalid input in indices.");
	EXPECT_EQ(exceptionText([&]() { m.parseFromEID(2, 3, idx.data(), nullptr); }), "Invalid input in data.");
	// a table with more distinct columns than the prepared pattern
	const std::vector<unsigned int> wider = {0, 1, 2,   0, 1, 2};
	EXPECT_EQ(exceptionText([&]() { m.parseFromEID(2, 3, wider.data(), values.data()); }),
			  "Wrong matrix size! Call 'resizeFromEID' before parsing!");

	ZEKMK::SparseMatrixCSR e;
	EXPECT_EQ(exceptionText([&]() { e.resizeFromEID(0, 3, idx.data()); }), "Invalid input in n.");
	EXPECT_EQ(exceptionText([&]() { e.resizeFromEID(2, 0, idx.data()); }), "Invalid input in elementsPerRow.");
	EXPECT_EQ(exceptionText([&]() { e.resizeFromEID(2, 3, nullptr); }), "Invalid input in indices.");
	EXPECT_EQ(exceptionText([&]() { e.resize(0, 3, m.m_ia.data(), m.m_ja.data()); }), "Invalid input in n or nnz.");
}


TEST(SparseMatrixCSR, elementAccess) {
	const std::vector<unsigned int> ia = {0, 2, 3}, ja = {0, 1, 1};
	ZEKMK::SparseMatrixCSR m(2, 3, ia.data(), ja.data());
	m(0, 1) = 4.0;
	EXPECT_EQ(m.value(0, 1), 4.0);
	EXPECT_EQ(m.storageIndex(0, 1), 1u);
	EXPECT_EQ(m.storageIndex(1, 0), 3u);
	EXPECT_EQ(m.value(1, 0), 0.0);
	EXPECT_EQ(exceptionText([&]() { m(1, 0); }), "Index out of range. No element at (1,0) in sparsity pattern.");
	m.addIdentity();
	EXPECT_EQ(m.value(0, 0), 1.0);
	EXPECT_EQ(m.value(1, 1), 1.0);
}


TEST(SparseMatrix, storedFormsRoundTrip) {
	Random rnd(31);
	const std::vector<unsigned int> idx = stencilIndex(3, 3, 5);
	ZEKMK::SparseMatrixEID eid(9, 5, idx.data());
	fillEID(eid, rnd);
	const std::vector<char> eidBytes = stored(eid);
	EXPECT_EQ(eidBytes.size(), 17 + 12*45u);
	EXPECT_EQ(eidBytes[0], 4);

	ZEKMK::SparseMatrixEID eid2(9, 5, nullptr);
	void * p = const_cast<char*>(eidBytes.data());
	eid2.deserialize(p);
	EXPECT_EQ(static_cast<char*>(p) - eidBytes.data(), static_cast<std::ptrdiff_t>(eidBytes.size()));
	EXPECT_EQ(eid2.m_data, eid.m_data);
	EXPECT_EQ(eid2.m_index, eid.m_index);

	ZEKMK::SparseMatrixEID eid3;		// recreate takes any dimensions
	p = const_cast<char*>(eidBytes.data());
	eid3.recreate(p, eidBytes.data() + eidBytes.size());
	EXPECT_EQ(eid3.m_n, 9u);
	EXPECT_EQ(eid3.m_elementsPerRow, 5u);
	EXPECT_EQ(eid3.m_data, eid.m_data);

	ZEKMK::SparseMatrixCSR csr;
	csr.resizeFromEID(9, 5, idx.data());
	csr.parseFromEID(9, 5, idx.data(), eid.m_data.data());
	for (ZEKMK::SparseMatrixCSR * src : {&csr}) {
		const std::vector<char> bytes = stored(*src);
		EXPECT_EQ(bytes.size(), 29 + 8*src->m_nnz + 4*10u + 4*src->m_nnz);
		ZEKMK::SparseMatrixCSR copy;
		p = const_cast<char*>(bytes.data());
		copy.recreate(p, bytes.data() + bytes.size());
		EXPECT_EQ(copy.m_ia, src->m_ia);
		EXPECT_EQ(copy.m_ja, src->m_ja);
		EXPECT_EQ(copy.m_data, src->m_data);
		EXPECT_FALSE(copy.m_transposedIndex);
		std::fill(copy.m_data.begin(), copy.m_data.end(), 0.0);
		p = const_cast<char*>(bytes.data());
		copy.deserialize(p);
		EXPECT_EQ(copy.m_data, src->m_data);
	}

	// with transposed index: stored and restored, and the flag follows the loaded vectors
	ZEKMK::SparseMatrixCSR csrT(9, csr.m_nnz, csr.m_ia.data(), csr.m_ja.data(), csr.m_ia.data(), csr.m_ja.data());
	const std::vector<char> tBytes = stored(csrT);
	EXPECT_EQ(tBytes.size(), 29 + 8*csr.m_nnz + 4*10u + 4*csr.m_nnz + 4*10u + 4*csr.m_nnz);
	ZEKMK::SparseMatrixCSR copyT;
	p = const_cast<char*>(tBytes.data());
	copyT.recreate(p, tBytes.data() + tBytes.size());
	EXPECT_TRUE(copyT.m_transposedIndex);
	EXPECT_EQ(copyT.m_jaT, csr.m_ja);
}


TEST(SparseMatrix, storedFormsRejectForeignData) {
	const std::vector<unsigned int> idx = tridiagIndex(5);
	ZEKMK::SparseMatrixEID eid(5, 3, idx.data());
	const std::vector<char> eidBytes = stored(eid);
	ZEKMK::SparseMatrixCSR csr;
	csr.resizeFromEID(5, 3, idx.data());
	const std::vector<char> csrBytes = stored(csr);

	void * p = const_cast<char*>(eidBytes.data());
	EXPECT_EQ(exceptionText([&]() { csr.deserialize(p); }), "Invalid matrix type in binary data storage.");
	EXPECT_EQ(exceptionText([&]() { csr.recreate(p, eidBytes.data() + eidBytes.size()); }),
			  "Invalid matrix type in binary data storage.");
	p = const_cast<char*>(csrBytes.data());
	EXPECT_EQ(exceptionText([&]() { eid.deserialize(p); }), "Invalid matrix type in binary data storage.");

	const std::vector<unsigned int> idx6 = tridiagIndex(6);
	ZEKMK::SparseMatrixEID eid6(6, 3, idx6.data());
	p = const_cast<char*>(eidBytes.data());
	EXPECT_EQ(exceptionText([&]() { eid6.deserialize(p, eidBytes.data() + eidBytes.size()); }),
			  "Invalid matrix dimensions in binary data storage (target matrix not properly resized?).");
	ZEKMK::SparseMatrixCSR csr6;
	csr6.resizeFromEID(6, 3, idx6.data());
	p = const_cast<char*>(csrBytes.data());
	EXPECT_EQ(exceptionText([&]() { csr6.deserialize(p, csrBytes.data() + csrBytes.size()); }),
			  "Invalid matrix dimensions in binary data storage (target matrix not properly resized?).");
	// the cursor is not moved by a failed read
	EXPECT_EQ(p, static_cast<const void*>(csrBytes.data()));
}


// Stored forms may come from outside the program: every short block and every damaged count
// or index is refused before the matrix changes.
TEST(SparseMatrix, storedFormsRejectShortOrDamagedBlocks) {
	Random rnd(3);
	const std::vector<unsigned int> idx = tridiagIndex(4);
	ZEKMK::SparseMatrixEID eid(4, 3, idx.data());
	fillEID(eid, rnd);
	ZEKMK::SparseMatrixCSR csr;
	csr.resizeFromEID(4, 3, idx.data());
	csr.parseFromEID(4, 3, idx.data(), eid.m_data.data());
	const std::vector<char> eidBytes = stored(eid);
	const std::vector<char> csrBytes = stored(csr);

	ZEKMK::SparseMatrixEID eidTarget(4, 3, idx.data());
	ZEKMK::SparseMatrixCSR csrTarget;
	csrTarget.resizeFromEID(4, 3, idx.data());
	const ZEKMK::SparseMatrixEID eidBefore = eidTarget;
	const ZEKMK::SparseMatrixCSR csrBefore = csrTarget;

	for (std::size_t len = 0; len < eidBytes.size(); ++len) {
		void * p = const_cast<char*>(eidBytes.data());
		EXPECT_THROW(eidTarget.deserialize(p, eidBytes.data() + len), ZEK::Exception) << len;
		EXPECT_THROW(eidTarget.recreate(p, eidBytes.data() + len), ZEK::Exception) << len;
	}
	for (std::size_t len = 0; len < csrBytes.size(); ++len) {
		void * p = const_cast<char*>(csrBytes.data());
		EXPECT_THROW(csrTarget.deserialize(p, csrBytes.data() + len), ZEK::Exception) << len;
		EXPECT_THROW(csrTarget.recreate(p, csrBytes.data() + len), ZEK::Exception) << len;
	}
	EXPECT_EQ(eidTarget.m_data, eidBefore.m_data);
	EXPECT_EQ(eidTarget.m_index, eidBefore.m_index);
	EXPECT_EQ(csrTarget.m_data, csrBefore.m_data);
	EXPECT_EQ(csrTarget.m_ja, csrBefore.m_ja);

	auto patch = [](std::vector<char> bytes, std::size_t offset, std::uint32_t v) {
		std::memcpy(bytes.data() + offset, &v, 4);
		return bytes;
	};
	// a block without values: dimension n, no elements per row, both counts 0
	auto withoutElements = [](std::uint32_t n) {
		std::vector<char> bytes(17, 0);
		bytes[0] = 4;
		std::memcpy(bytes.data() + 1, &n, 4);
		return bytes;
	};
	const std::size_t N = 12;
	const std::size_t eidIndexStart = 17 + 8*N;
	struct Damage { std::vector<char> bytes; const char * what; };
	const Damage eidDamage[] = {
		{patch(eidBytes, 9, 11), "value count"},
		{patch(eidBytes, 9, 0x7fffffff), "huge value count"},
		{patch(eidBytes, 13 + 8*N, 13), "index count"},
		{patch(eidBytes, eidIndexStart + 4*4, 9), "column beyond n"},
		{patch(eidBytes, eidIndexStart + 4*4, 0), "decreasing column"},
		{patch(eidBytes, 1, 0x40000000), "dimension overflow"},
		{withoutElements(4), "zero elements per row"},
		{withoutElements(3200000000u), "zero elements per row, huge dimension"},
	};
	for (const Damage & d : eidDamage) {
		SCOPED_TRACE(d.what);
		void * p = const_cast<char*>(d.bytes.data());
		EXPECT_THROW(eidTarget.deserialize(p, d.bytes.data() + d.bytes.size()), ZEK::Exception);
		EXPECT_THROW(eidTarget.recreate(p, d.bytes.data() + d.bytes.size()), ZEK::Exception);
		EXPECT_EQ(p, static_cast<const void*>(d.bytes.data()));
	}
	EXPECT_EQ(eidTarget.m_data, eidBefore.m_data);
	EXPECT_EQ(eidTarget.m_index, eidBefore.m_index);
	EXPECT_EQ(eidTarget.m_n, 4u);
	EXPECT_EQ(exceptionText([&]() {
		void * p = const_cast<char*>(eidDamage[6].bytes.data());
		eidTarget.recreate(p, eidDamage[6].bytes.data() + eidDamage[6].bytes.size()); }),
			  "Invalid matrix dimension 4 with 0 elements per row in binary data storage.");
	// the stored form of an empty matrix is no damage
	const std::vector<char> empty = withoutElements(0);
	ZEKMK::SparseMatrixEID emptyTarget(4, 3, idx.data());
	void * emptyPos = const_cast<char*>(empty.data());
	emptyTarget.recreate(emptyPos, empty.data() + empty.size());
	EXPECT_EQ(emptyTarget.m_n, 0u);
	EXPECT_EQ(emptyPos, static_cast<const void*>(empty.data() + empty.size()));

	const std::size_t nnz = csr.m_nnz;
	const std::size_t iaStart = 13 + 8*nnz + 4;
	const std::size_t jaStart = iaStart + 4*5 + 4;
	const Damage csrDamage[] = {
		{patch(csrBytes, 9, static_cast<std::uint32_t>(nnz + 1)), "value count"},
		{patch(csrBytes, iaStart + 4*2, 100), "row start beyond nnz"},
		{patch(csrBytes, iaStart + 4*4, 0), "row starts not ending at nnz"},
		{patch(csrBytes, jaStart + 4*3, 4), "column beyond n"},
		{patch(csrBytes, jaStart + 4*nnz, 5), "transposed count"},
	};
	for (const Damage & d : csrDamage) {
		SCOPED_TRACE(d.what);
		void * p = const_cast<char*>(d.bytes.data());
		EXPECT_THROW(csrTarget.deserialize(p, d.bytes.data() + d.bytes.size()), ZEK::Exception);
		EXPECT_THROW(csrTarget.recreate(p, d.bytes.data() + d.bytes.size()), ZEK::Exception);
	}
	EXPECT_EQ(csrTarget.m_data, csrBefore.m_data);
	EXPECT_EQ(csrTarget.m_ia, csrBefore.m_ia);
	EXPECT_EQ(exceptionText([&]() {
		void * p = const_cast<char*>(csrDamage[3].bytes.data());
		csrTarget.recreate(p, csrDamage[3].bytes.data() + csrDamage[3].bytes.size()); }),
			  "Inconsistent binary matrix data.");
	EXPECT_EQ(exceptionText([&]() {
		void * p = const_cast<char*>(csrDamage[0].bytes.data());
		csrTarget.deserialize(p, csrDamage[0].bytes.data() + csrDamage[0].bytes.size()); }),
			  "Invalid vector size 11, expected 10.");
}
