/*
 * Checks the band matrix's LU factorisation, solve, copying and binary storage. Random matrices
 * are built as a band and as a dense copy side by side, so that the pivoted dense solve supplies
 * the reference solution. Other tests pin down result codes, exact exception texts and the rule
 * that a refused resize or deserialize leaves the matrix as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEKMK/BandMatrix.h>

#include "TestMatrixHelpers.h"

using TestMatrix::Random;
using TestMatrix::exceptionText;

namespace {

/*! A random band matrix (n, mu, ml) with storage upper bandwidth smu, and the same as dense. */
struct BandCase {
	ZEKMK::BandMatrix band;
	std::vector<double> dense;
};

// Draws each element in the band from [-1, 1) and adds diagBoost on the diagonal: 0.0 leaves row
// exchanges likely, a large value rules them out.
BandCase randomBand(unsigned int n, unsigned int mu, unsigned int ml, unsigned int smu, Random & rnd, double diagBoost) {
	BandCase c;
	c.band.resize(n, mu, ml, smu);
	c.dense.assign(n*n, 0.0);
	for (unsigned int j = 0; j < n; ++j) {
		// The comparison keeps the unsigned difference from wrapping in the first columns. With n
		// = 5, mu = 1 and ml = 2, column 0 covers rows 0 to 2 and column 4 rows 3 to 4.
		const unsigned int first = j > mu ? j - mu : 0;
		const unsigned int last = std::min(n - 1, j + ml);
		for (unsigned int i = first; i <= last; ++i) {
			double v = rnd();
			if (i == j)
				v += diagBoost;
			c.band(i, j) = v;
			c.dense[i + j*n] = v;
		}
	}
	return c;
}

} // namespace


TEST(BandMatrix, luResultCodes) {
	// zeroAt is the diagonal element set to zero, -1 for none.
	struct Case { unsigned int n; int zeroAt; int expected; };
	const Case cases[] = {
		{1, 0, 2},		// dimension 1, zero element: 2n
		{1, -1, 0},
		{5, 3, 4},		// zero at (3,3): k + 1
		{4, 3, 8},		// last element zero: 2n
		{5, 0, 1},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.n);
		SCOPED_TRACE(c.zeroAt);
		ZEKMK::BandMatrix m(c.n, 1, 1, 2);
		// Only the diagonal is set, so a zero there cannot be replaced by exchanging rows.
		for (unsigned int i = 0; i < c.n; ++i)
			m(i, i) = (static_cast<int>(i) == c.zeroAt) ? 0.0 : 2.0 + i;
		EXPECT_EQ(m.lu(), c.expected);
	}
}


TEST(BandMatrix, resizeRefusesStorageBandBelowUpperBand) {
	// smu < mu leaves no room for the upper band itself; the factorisation would run outside the columns
	ZEKMK::BandMatrix m(4, 1, 1, 2);
	m(0, 0) = 5.0;
	EXPECT_EQ(exceptionText([&]() { m.resize(4, 2, 1, 1); }),
			  "Storage upper bandwidth smu = 1 is smaller than the upper bandwidth mu = 2.");
	EXPECT_EQ(m.m_mu, 1u);
	EXPECT_EQ(m.m_smu, 2u);
	EXPECT_EQ(m(0, 0), 5.0);
	EXPECT_EQ(exceptionText([&]() { ZEKMK::BandMatrix bad(5, 3, 0, 0); }),
			  "Storage upper bandwidth smu = 0 is smaller than the upper bandwidth mu = 3.");
	// smu = mu is allowed
	ZEKMK::BandMatrix exact(4, 2, 1, 2);
	EXPECT_EQ(exact.m_smu, 2u);
}


TEST(BandMatrix, luErrors) {
	ZEKMK::BandMatrix empty;
	EXPECT_EQ(exceptionText([&]() { empty.lu(); }), "Matrix is empty.");
	ZEKMK::BandMatrix m(3, 1, 1, 2);
	// Shortened by hand to provoke the size check in lu().
	m.m_pivots.resize(2);
	EXPECT_EQ(exceptionText([&]() { m.lu(); }), "Mismatching sizes of matrix (n = 3) and pivots vector (size = 2).");
}


// With room for fill-in every non-singular band matrix factorises, also when rows must be
// exchanged; the solve reproduces the dense reference.
TEST(BandMatrix, pivotedSolveMatchesDenseReference) {
	Random rnd(3);
	struct Dim { unsigned int n, mu, ml; };
	for (const Dim & d : {Dim{10, 2, 3}, Dim{12, 1, 1}, Dim{7, 0, 2}, Dim{9, 3, 0}, Dim{6, 5, 5}}) {
		SCOPED_TRACE(d.n);
		// Row exchanges can widen the upper band to mu + ml, but never beyond the n - 1
		// superdiagonals that exist: for n = 6 and mu = ml = 5 the limit is 5, not 10.
		const unsigned int smu = std::min(d.mu + d.ml, d.n - 1);
		BandCase c = randomBand(d.n, d.mu, d.ml, smu, rnd, 0.0);	// no dominant diagonal: pivoting needed
		std::vector<double> b(d.n);
		for (double & v : b)
			v = rnd(-3, 3);
		const std::vector<double> ref = TestMatrix::denseSolve(d.n, c.dense, b);
		ASSERT_EQ(c.band.lu(), 0);
		c.band.backsolve(b.data());
		EXPECT_LT(TestMatrix::relativeDifference(b, ref), 1e-11);
	}
}


TEST(BandMatrix, withoutFillInRoomExactOnlyWithoutRowExchange) {
	Random rnd(5);
	const unsigned int n = 9;
	// The diagonal lies in [3, 5), while the at most two neighbours in a column sum to no more
	// than 2 in magnitude, so no exchange is needed and smu = mu suffices.
	BandCase c = randomBand(n, 1, 1, 1, rnd, 4.0);		// diagonally dominant tridiagonal, smu = mu
	std::vector<double> b(n, 1.0);
	const std::vector<double> ref = TestMatrix::denseSolve(n, c.dense, b);
	ASSERT_EQ(c.band.lu(), 0);
	// A pivot equal to its own index means that the row stayed in place.
	for (unsigned int k = 0; k < n; ++k)
		EXPECT_EQ(c.band.m_pivots[k], static_cast<int>(k));
	c.band.backsolve(b.data());
	EXPECT_LT(TestMatrix::relativeDifference(b, ref), 1e-13);
}


TEST(BandMatrix, fillInRowsAreClearedBeforeFactorisation) {
	Random rnd(9);
	const unsigned int n = 8;
	// smu - mu = 2, so the first two entries of each stored column are fill-in room outside the
	// band itself.
	BandCase c = randomBand(n, 1, 2, 3, rnd, 0.0);
	// garbage in the fill-in rows must not influence the result
	for (unsigned int j = 0; j < n; ++j)
		c.band.m_cols[j][0] = c.band.m_cols[j][1] = 1e30;
	std::vector<double> b(n, 1.0);
	const std::vector<double> ref = TestMatrix::denseSolve(n, c.dense, b);
	ASSERT_EQ(c.band.lu(), 0);
	c.band.backsolve(b.data());
	EXPECT_LT(TestMatrix::relativeDifference(b, ref), 1e-11);
}


TEST(BandMatrix, copyOwnsItsStorage) {
	ZEKMK::BandMatrix a(4, 1, 1, 2);
	a(1, 1) = 5.0;
	ZEKMK::BandMatrix b(a);
	ZEKMK::BandMatrix c;
	c = a;
	a(1, 1) = 7.0;
	EXPECT_EQ(b(1, 1), 5.0);
	EXPECT_EQ(c(1, 1), 5.0);
	// The column pointers must address the copy's own array; pointers taken over from the source
	// would still refer to a's storage.
	EXPECT_EQ(b.m_cols[0], b.m_data.data());
	EXPECT_EQ(c.m_cols[3], c.m_data.data() + 3*c.m_ldim);
}


TEST(BandMatrix, serializationRoundTrip) {
	Random rnd(21);
	BandCase c = randomBand(6, 1, 2, 3, rnd, 0.0);
	ASSERT_EQ(c.band.lu(), 0);
	const std::size_t size = c.band.serializationSize();
	// Six columns of smu + ml + 1 = 6 values and six pivots: 17 + 288 + 24 = 329 bytes.
	EXPECT_EQ(size, 17 + 8*6*(3 + 2 + 1) + 4*6u);
	// The eight spare bytes let the position checks show that writing and reading advance by
	// exactly size.
	std::vector<char> buf(size + 8, 'x');
	void * p = buf.data();
	c.band.serialize(p);
	EXPECT_EQ(static_cast<char*>(p) - buf.data(), static_cast<std::ptrdiff_t>(size));
	EXPECT_EQ(buf[0], 2);

	ZEKMK::BandMatrix r(6, 1, 2, 3);
	void * q = buf.data();
	r.deserialize(q);
	EXPECT_EQ(static_cast<char*>(q) - buf.data(), static_cast<std::ptrdiff_t>(size));
	EXPECT_EQ(r.m_data, c.band.m_data);
	EXPECT_EQ(r.m_pivots, c.band.m_pivots);
}


TEST(BandMatrix, deserializeRejectsForeignDamagedOrShortData) {
	ZEKMK::BandMatrix src(5, 1, 1, 2);
	for (unsigned int i = 0; i < 5; ++i)
		src(i, i) = 1.0 + i;
	std::vector<char> buf(src.serializationSize());
	void * p = buf.data();
	src.serialize(p);

	// another storage upper bandwidth
	ZEKMK::BandMatrix other(5, 1, 1, 1);
	void * q = buf.data();
	EXPECT_EQ(exceptionText([&]() { other.deserialize(q, buf.data() + buf.size()); }),
			  "Invalid matrix dimensions in binary data storage (target matrix not properly resized?).");
	// A refused block must not advance the caller's pointer.
	EXPECT_EQ(q, static_cast<void*>(buf.data()));

	ZEKMK::BandMatrix target(5, 1, 1, 2);
	std::vector<char> wrongType = buf;
	// Any type byte other than the band matrix's 2 would do; 4 is the one SparseMatrixEID writes.
	wrongType[0] = 4;
	q = wrongType.data();
	EXPECT_EQ(exceptionText([&]() { target.deserialize(q, wrongType.data() + wrongType.size()); }),
			  "Invalid matrix type in binary data storage.");

	// every truncation is refused and leaves the matrix unchanged
	for (std::size_t len = 0; len < buf.size(); ++len) {
		q = buf.data();
		EXPECT_THROW(target.deserialize(q, buf.data() + len), ZEK::Exception) << len;
		EXPECT_EQ(q, static_cast<void*>(buf.data()));
	}
	// The source has a non-zero diagonal, so even a partly copied block would show up here.
	EXPECT_TRUE(std::all_of(target.m_data.begin(), target.m_data.end(), [](double v) { return v == 0.0; }));

	// a pivot row outside the matrix
	std::vector<char> badPivot = buf;
	// One past the last valid row index, 4, of this matrix.
	const std::int32_t bad = 5;
	// The pivots end the block, so its last four bytes hold the final pivot.
	std::memcpy(badPivot.data() + buf.size() - 4, &bad, 4);
	q = badPivot.data();
	EXPECT_EQ(exceptionText([&]() { target.deserialize(q, badPivot.data() + badPivot.size()); }),
			  "Inconsistent binary matrix data.");
	EXPECT_TRUE(std::all_of(target.m_data.begin(), target.m_data.end(), [](double v) { return v == 0.0; }));
}
