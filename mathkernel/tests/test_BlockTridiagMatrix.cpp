#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <ZEKMK/BlockTridiagMatrix.h>

#include "TestMatrixHelpers.h"

using TestMatrix::Random;

namespace {

/*! Block column of the block in array 'part' (0 L, 1 D, 2 U) of block row i, -1 if none. */
int blockColumn(unsigned int nb, int part, unsigned int i) {
	if (part == 1)
		return static_cast<int>(i);
	if (part == 0)
		return i == 0 ? 2 : static_cast<int>(i) - 1;
	return i + 1 == nb ? static_cast<int>(nb) - 3 : static_cast<int>(i) + 1;
}

/*! The matrix as dense (nb*m)^2 matrix by columns, corner blocks included when 'corners'. */
std::vector<double> assemble(const ZEKMK::BlockTridiagMatrix & A, bool corners) {
	const unsigned int nb = A.m_numBlocks;
	const unsigned int m = A.m_blockSize;
	const unsigned int N = nb*m;
	std::vector<double> dense(N*N, 0.0);
	for (int part = 0; part < 3; ++part) {
		for (unsigned int i = 0; i < nb; ++i) {
			const bool corner = (part == 0 && i == 0) || (part == 2 && i + 1 == nb);
			if (corner && !corners)
				continue;
			const int bc = blockColumn(nb, part, i);
			if (bc < 0 || bc >= static_cast<int>(nb))
				continue;
			const double * blk = A.m_blocks[part*nb + i];
			for (unsigned int c = 0; c < m; ++c)
				for (unsigned int r = 0; r < m; ++r)
					dense[(i*m + r) + (bc*m + c)*N] += blk[r + c*m];
		}
	}
	return dense;
}

/*! Random blocks, block-diagonally dominant, corner blocks non-zero. */
ZEKMK::BlockTridiagMatrix randomMatrix(unsigned int nb, unsigned int m, Random & rnd) {
	ZEKMK::BlockTridiagMatrix A(nb, m);
	for (double & v : A.m_data)
		v = rnd();
	for (unsigned int i = 0; i < nb; ++i)
		for (unsigned int r = 0; r < m; ++r)
			A.D()[i][r + r*m] += 6.0*m;
	return A;
}

/*! Sets both corner blocks to zero. */
void clearCorners(ZEKMK::BlockTridiagMatrix & A) {
	const unsigned int nb = A.m_numBlocks, m = A.m_blockSize;
	std::fill(A.L()[0], A.L()[0] + m*m, 0.0);
	std::fill(A.U()[nb-1], A.U()[nb-1] + m*m, 0.0);
}

/*! n random values in [-2, 2). */
std::vector<double> randomVector(unsigned int n, Random & rnd) {
	std::vector<double> b(n);
	for (double & v : b)
		v = rnd(-2, 2);
	return b;
}

} // namespace


// lu + backsolve reproduce the dense solution of the assembled matrix (corner blocks
// included) for 4 to 7 block rows and several block sizes, with and without pivots and
// corner blocks.
TEST(BlockTridiagMatrix, solveMatchesDenseSolve) {
	Random rnd(17);
	for (unsigned int nb = 4; nb <= 7; ++nb) {
		for (unsigned int m : {1u, 2u, 3u, 4u, 5u}) {
			for (int variant = 0; variant < 4; ++variant) {
				const bool pivoting = (variant & 1) != 0;
				const bool corners = (variant & 2) != 0;
				SCOPED_TRACE(testing::Message() << "nb=" << nb << " m=" << m << " pivots=" << pivoting
							 << " corners=" << corners);
				ZEKMK::BlockTridiagMatrix A = randomMatrix(nb, m, rnd);
				if (!pivoting)
					A.m_pivots.clear();
				if (!corners)
					clearCorners(A);
				const unsigned int N = nb*m;
				const std::vector<double> dense = assemble(A, true);
				std::vector<double> b = randomVector(N, rnd);
				const std::vector<double> ref = TestMatrix::denseSolve(N, dense, b);
				ASSERT_EQ(A.lu(), 0);
				A.backsolve(b.data());
				EXPECT_LT(TestMatrix::relativeDifference(b, ref), 1e-12);
			}
		}
	}
}


// Every diagonal block needs its own row exchange: block i is a permutation matrix (the rows of
// the identity shifted by i + 1) plus small values, so the largest element of each column lies
// in another row in every block. A factorisation that used one set of pivots for all blocks, or
// dropped the exchange in the solve, misses the dense solution.
TEST(BlockTridiagMatrix, differentRowExchangeInEveryBlock) {
	Random rnd(29);
	for (unsigned int m : {2u, 3u, 4u, 6u}) {
		for (bool corners : {false, true}) {
			const unsigned int nb = m + 3;		// at least four block rows, and more than m shifts
			SCOPED_TRACE(testing::Message() << "m=" << m << " corners=" << corners);
			ZEKMK::BlockTridiagMatrix A(nb, m);
			for (double & v : A.m_data)
				v = 0.05*rnd();
			for (unsigned int i = 0; i < nb; ++i) {
				const unsigned int shift = 1 + i % (m - 1 == 0 ? 1 : m - 1);	// 1 .. m-1: never the identity
				for (unsigned int c = 0; c < m; ++c)
					A.D()[i][(c + shift) % m + c*m] += 2.0 + 0.5*c;
			}
			if (!corners)
				clearCorners(A);
			const unsigned int N = nb*m;
			const std::vector<double> dense = assemble(A, true);
			std::vector<double> b = randomVector(N, rnd);
			const std::vector<double> ref = TestMatrix::denseSolve(N, dense, b);

			ASSERT_EQ(A.lu(), 0);
			// the pivots of neighbouring blocks differ, and no block keeps its rows in place
			for (unsigned int i = 0; i < nb; ++i) {
				const std::vector<int> pivots(A.m_pivots.begin() + i*m, A.m_pivots.begin() + (i + 1)*m);
				EXPECT_NE(pivots[0], 0) << "block " << i;
				if (i > 0 && m > 2) {
					const std::vector<int> previous(A.m_pivots.begin() + (i - 1)*m, A.m_pivots.begin() + i*m);
					EXPECT_NE(pivots, previous) << "block " << i;
				}
			}
			A.backsolve(b.data());
			EXPECT_LT(TestMatrix::relativeDifference(b, ref), 1e-12);
		}
	}
}


TEST(BlockTridiagMatrix, fewerThanFourBlocksIsRefused) {
	Random rnd(1);
	ZEKMK::BlockTridiagMatrix A = randomMatrix(3, 2, rnd);
	const std::vector<double> before = A.m_data;
	EXPECT_EQ(A.lu(), -1);
	EXPECT_EQ(A.m_data, before);
	std::vector<double> b(6, 1.0);
	A.backsolve(b.data());
	EXPECT_EQ(b, std::vector<double>(6, 1.0));
}


TEST(BlockTridiagMatrix, singularBlocksGiveTheirBlockRow) {
	for (unsigned int m : {1u, 2u, 3u, 5u}) {
		for (bool pivoting : {true, false}) {
			SCOPED_TRACE(testing::Message() << "m=" << m << " pivots=" << pivoting);
			const unsigned int nb = 5;
			// L_1 and D_1 zero: the second block row is singular
			Random rnd(m);
			ZEKMK::BlockTridiagMatrix A = randomMatrix(nb, m, rnd);
			if (!pivoting)
				A.m_pivots.clear();
			std::fill(A.L()[1], A.L()[1] + m*m, 0.0);
			std::fill(A.D()[1], A.D()[1] + m*m, 0.0);
			EXPECT_EQ(A.lu(), 2);

			// identity diagonal blocks, no couplings, zero last block: singular after the last step
			ZEKMK::BlockTridiagMatrix B(nb, m);
			if (!pivoting)
				B.m_pivots.clear();
			for (unsigned int i = 0; i + 1 < nb; ++i)
				for (unsigned int r = 0; r < m; ++r)
					B.D()[i][r + r*m] = 1.0;
			EXPECT_EQ(B.lu(), static_cast<int>(nb));
		}
	}
}


TEST(BlockTridiagMatrix, rowExchangeNeedsPivots) {
	const unsigned int nb = 4;
	const unsigned int m = 2;
	ZEKMK::BlockTridiagMatrix A(nb, m);
	for (unsigned int i = 0; i < nb; ++i) {
		A.D()[i][0] = A.D()[i][3] = 1.0;
	}
	// D_0 = [[0, 1], [1, 0]]: zero leading element
	A.D()[0][0] = 0.0; A.D()[0][1] = 1.0; A.D()[0][2] = 1.0; A.D()[0][3] = 0.0;
	ZEKMK::BlockTridiagMatrix noPivots = A;
	noPivots.m_pivots.clear();
	EXPECT_EQ(A.lu(), 0);
	EXPECT_EQ(noPivots.lu(), 1);
}


TEST(BlockTridiagMatrix, multiplyIgnoresCornerBlocks) {
	for (unsigned int m : {1u, 2u, 3u}) {
		SCOPED_TRACE(m);
		const unsigned int nb = 5;
		const unsigned int N = nb*m;
		Random rnd(m + 40);
		ZEKMK::BlockTridiagMatrix A(nb, m);
		for (unsigned int k = 0; k < m*m; ++k) {
			A.L()[0][k] = 1.0 + k;
			A.U()[nb-1][k] = 2.0 + k;
		}
		std::vector<double> x(N, 1.0), out(N, 5.0);
		A.multiply(x.data(), out.data());
		EXPECT_EQ(out, std::vector<double>(N, 0.0));

		ZEKMK::BlockTridiagMatrix B = randomMatrix(nb, m, rnd);
		for (double & v : x)
			v = rnd();
		B.multiply(x.data(), out.data());
		EXPECT_LT(TestMatrix::relativeDifference(out, TestMatrix::denseMultiply(N, assemble(B, false), x)), 1e-14);
	}
}


TEST(BlockTridiagMatrix, assignmentGivesIndependentCopy) {
	Random rnd(2);
	ZEKMK::BlockTridiagMatrix a = randomMatrix(6, 3, rnd);
	ZEKMK::BlockTridiagMatrix b(4, 2);
	b = a;
	EXPECT_EQ(b.m_numBlocks, 6u);
	EXPECT_EQ(b.m_blockSize2, 9u);
	EXPECT_EQ(b.m_data, a.m_data);
	for (std::size_t k = 0; k < b.m_blocks.size(); ++k)
		EXPECT_EQ(b.m_blocks[k], b.m_data.data() + 9*k);
	a.m_data[0] = 1234.0;
	EXPECT_NE(b.m_blocks[0][0], 1234.0);

	// same layout: values and pivots only, pointers keep addressing own storage
	ZEKMK::BlockTridiagMatrix c(6, 3);
	const double * own = c.m_data.data();
	c = b;
	EXPECT_EQ(c.m_data.data(), own);
	EXPECT_EQ(c.m_blocks[5], own + 45);
	EXPECT_EQ(c.m_data, b.m_data);
}
