/*
 * Checks the dense LU, solve and product kernels on small matrices stored by columns, element (r,
 * c) at r + c*n. The factorisations overwrite the matrix and the solves overwrite the right-hand
 * side, so a test hands each call its own copy and keeps the original for the reference. A solve
 * takes the factored array, and the pivoted form also needs the piv array from the same
 * factorisation. Expected values are either worked out by hand or computed by the plain routines
 * in TestMatrix, and the fixed-size kernels must match the same references as the general ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include <ZEKMK/DenseKernels.h>
#include <ZEKMK/DenseMatrix.h>
#include <ZEKMK/Matrix3D.h>

#include "TestMatrixHelpers.h"

using TestMatrix::Random;
using TestMatrix::relativeDifference;

namespace {

/*! A random n x n block with a dominant diagonal (no pivoting needed). */
std::vector<double> dominantBlock(unsigned int n, Random & rnd) {
	std::vector<double> A(n*n);
	for (double & v : A)
		v = rnd();
	// The shift grows with n because the sum of the other elements in a row grows with the number
	// of columns; for n = 6 it is 12.
	for (unsigned int i = 0; i < n; ++i)
		A[i + i*n] += 2.0*n;
	return A;
}

std::vector<double> randomVector(unsigned int n, Random & rnd) {
	std::vector<double> v(n);
	for (double & x : v)
		x = rnd(-5, 5);
	return v;
}

// the fixed-size kernels by size, nullptr for sizes without
int luFixed(unsigned int n, double * A) {
	// Sizes other than 2, 3 and 4 go to the general kernel, so the size loops below can call this
	// without a special case.
	switch (n) {
		case 2 : return ZEKMK::lu_decomposition2(A);
		case 3 : return ZEKMK::lu_decomposition3(A);
		case 4 : return ZEKMK::lu_decomposition4(A);
		default : return ZEKMK::lu_decomposition(n, A);
	}
}

} // namespace


TEST(DenseKernels, unpivotedLUFailsOnZeroPivotPivotedSwapsRows) {
	std::vector<double> A = {0, 1, 1, 0};
	EXPECT_EQ(ZEKMK::lu_decomposition(2, A.data()), -2);
	A = {0, 1, 1, 0};
	EXPECT_EQ(ZEKMK::lu_decomposition2(A.data()), -2);

	// Refilled because the kernels work in place.
	A = {0, 1, 1, 0};
	int piv[2] = {-1, -1};
	EXPECT_EQ(ZEKMK::lu_decomposition_pivot(2, A.data(), piv), 0);
	// piv[k] is the row swapped with row k in step k, not a permutation: step 0 swaps rows 0 and
	// 1, and the last step has only row 1 left, hence (1, 1) and not (1, 0).
	EXPECT_EQ(piv[0], 1);
	EXPECT_EQ(piv[1], 1);
	std::vector<double> b = {3, 7};		// [[0,1],[1,0]] x = b  ->  x = (7, 3)
	ZEKMK::lu_backsolve_pivot(2, A.data(), piv, b.data());
	EXPECT_DOUBLE_EQ(b[0], 7);
	EXPECT_DOUBLE_EQ(b[1], 3);
}


TEST(DenseKernels, pivotedLUPicksUpperRowOnTiesAndReportsZeroColumn) {
	// column 0 holds -2 and 2 (equal magnitude) in rows 1 and 2: row 1 is chosen
	std::vector<double> A = {1, -2, 2,   0, 1, 0,   0, 0, 1};
	int piv[3];
	EXPECT_EQ(ZEKMK::lu_decomposition_pivot(3, A.data(), piv), 0);
	EXPECT_EQ(piv[0], 1);

	// a zero column k gives k+1
	std::vector<double> S = {1, 2, 3,   0, 0, 0,   4, 5, 7};
	EXPECT_EQ(ZEKMK::lu_decomposition_pivot(3, S.data(), piv), 2);

	// Eliminating with pivot 4 from row 2 leaves 4 - 8*2/4 = 0 and 2 - 8*1/4 = 0 in the second
	// column. These numbers are exact in binary, so the pivot is truly zero and k = 1 is reported
	// as 2.
	ZEKMK::DenseMatrix m(3);
	m.m_data = {1, 2, 4,   2, 4, 8,   0, 1, 1};		// second column is twice the first
	EXPECT_EQ(m.lu(), 2);
}


TEST(DenseKernels, unpivotedLUFixedSizesReportFirstZeroPivot) {
	for (unsigned int n : {1u, 2u, 3u, 4u, 5u}) {
		SCOPED_TRACE(n);
		std::vector<double> A(n*n, 0.0);
		for (unsigned int i = 0; i < n; ++i)
			A[i + i*n] = 1.0;
		// The zero is met only in the last step, where nothing is left to eliminate, so the
		// kernels must test that pivot too. The code -2 does not depend on the pivot's position.
		A[(n-1) + (n-1)*n] = 0.0;		// last pivot zero
		EXPECT_EQ(luFixed(n, A.data()), -2);
	}
}


// Solving with every factorisation/solve pair reproduces the dense reference; fixed-size
// variants agree with the general kernels to rounding.
TEST(DenseKernels, solvesAgreeWithReferenceForAllSizes) {
	Random rnd(7);
	for (unsigned int n = 1; n <= 6; ++n) {
		SCOPED_TRACE(n);
		const std::vector<double> A = dominantBlock(n, rnd);
		const std::vector<double> b = randomVector(n, rnd);
		const std::vector<double> ref = TestMatrix::denseSolve(n, A, b);

		// F holds the general factors and is used again for the matrix solves below, so it must
		// stay unchanged after this factorisation.
		std::vector<double> F = A;
		ASSERT_EQ(ZEKMK::lu_decomposition(n, F.data()), 0);
		std::vector<double> x = b;
		ZEKMK::lu_backsolve(n, F.data(), x.data());
		EXPECT_LT(relativeDifference(x, ref), 1e-13);

		std::vector<double> Ff = A;
		ASSERT_EQ(luFixed(n, Ff.data()), 0);
		// Comparing the factors themselves, not just the solutions, shows that both kernels share
		// one storage layout.
		EXPECT_LT(relativeDifference(Ff, F), 1e-13);
		if (n >= 2 && n <= 4) {
			std::vector<double> xf = b;
			if (n == 2) ZEKMK::lu_backsolve2(Ff.data(), xf.data());
			if (n == 3) ZEKMK::lu_backsolve3(Ff.data(), xf.data());
			if (n == 4) ZEKMK::lu_backsolve4(Ff.data(), xf.data());
			EXPECT_LT(relativeDifference(xf, ref), 1e-13);
		}

		// block of right-hand sides: X = A^-1 * B, column by column
		std::vector<double> B(n*n);
		for (double & v : B)
			v = rnd();
		std::vector<double> X = B;
		ZEKMK::lu_backsolve_matrix(n, F.data(), X.data());
		std::vector<double> Xp = B;
		std::vector<int> piv(n);
		// The pivoted factors may have swapped rows, so they need their own copy of A and cannot
		// be mixed with F.
		std::vector<double> P = A;
		ASSERT_EQ(ZEKMK::lu_decomposition_pivot(n, P.data(), piv.data()), 0);
		ZEKMK::lu_backsolve_matrix_pivot(n, P.data(), piv.data(), Xp.data());
		std::vector<double> Xf = B;
		// The fixed-size solves get the factors of the general kernel. Other sizes copy X, which
		// lets the loop below check all three results without a branch.
		if (n == 2) ZEKMK::lu_backsolve_matrix2(F.data(), Xf.data());
		else if (n == 3) ZEKMK::lu_backsolve_matrix3(F.data(), Xf.data());
		else if (n == 4) ZEKMK::lu_backsolve_matrix4(F.data(), Xf.data());
		else Xf = X;
		for (unsigned int c = 0; c < n; ++c) {
			const std::vector<double> bc(B.begin() + c*n, B.begin() + (c+1)*n);
			const std::vector<double> refc = TestMatrix::denseSolve(n, A, bc);
			EXPECT_LT(relativeDifference(std::vector<double>(X.begin() + c*n, X.begin() + (c+1)*n), refc), 1e-13);
			EXPECT_LT(relativeDifference(std::vector<double>(Xp.begin() + c*n, Xp.begin() + (c+1)*n), refc), 1e-13);
			EXPECT_LT(relativeDifference(std::vector<double>(Xf.begin() + c*n, Xf.begin() + (c+1)*n), refc), 1e-13);
		}
	}
}


TEST(DenseKernels, productsAgreeWithReference) {
	Random rnd(11);
	for (unsigned int n = 1; n <= 6; ++n) {
		SCOPED_TRACE(n);
		std::vector<double> A(n*n), B(n*n), C(n*n);
		for (double & v : A) v = rnd();
		for (double & v : B) v = rnd();
		for (double & v : C) v = rnd();
		const std::vector<double> x = randomVector(n, rnd);
		const std::vector<double> y0 = randomVector(n, rnd);

		// C - A*B
		std::vector<double> ref = C;
		// i is the column of the result, r its row and k the summation index.
		for (unsigned int i = 0; i < n; ++i)
			for (unsigned int r = 0; r < n; ++r)
				for (unsigned int k = 0; k < n; ++k)
					ref[r + i*n] -= A[r + k*n]*B[k + i*n];
		std::vector<double> R = C;
		ZEKMK::matrix_mult_sub(n, A.data(), B.data(), R.data());
		EXPECT_LT(relativeDifference(R, ref), 1e-14);
		if (n >= 2 && n <= 4) {
			std::vector<double> Rf = C;
			if (n == 2) ZEKMK::matrix_mult_sub2(A.data(), B.data(), Rf.data());
			if (n == 3) ZEKMK::matrix_mult_sub3(A.data(), B.data(), Rf.data());
			if (n == 4) ZEKMK::matrix_mult_sub4(A.data(), B.data(), Rf.data());
			EXPECT_LT(relativeDifference(Rf, ref), 1e-14);
		}

		const std::vector<double> Ax = TestMatrix::denseMultiply(n, A, x);
		// The fill value would show up in the result if the kernel added to y instead of
		// overwriting it.
		std::vector<double> y(n, 123.0);
		ZEKMK::matrix_vector_mult(n, A.data(), x.data(), y.data());
		EXPECT_LT(relativeDifference(y, Ax), 1e-14);

		// The add and sub kernels update y in place, so each starts from a fresh copy of y0.
		std::vector<double> yAdd = y0, refAdd(n), refSub(n);
		for (unsigned int r = 0; r < n; ++r) {
			refAdd[r] = y0[r] + Ax[r];
			refSub[r] = y0[r] - Ax[r];
		}
		ZEKMK::matrix_vector_mult_add(n, A.data(), x.data(), yAdd.data());
		EXPECT_LT(relativeDifference(yAdd, refAdd), 1e-14);
		std::vector<double> ySub = y0;
		ZEKMK::matrix_vector_mult_sub(n, A.data(), x.data(), ySub.data());
		EXPECT_LT(relativeDifference(ySub, refSub), 1e-14);
		if (n >= 2 && n <= 4) {
			std::vector<double> ySubF = y0;
			if (n == 2) ZEKMK::matrix_vector_mult_sub2(A.data(), x.data(), ySubF.data());
			if (n == 3) ZEKMK::matrix_vector_mult_sub3(A.data(), x.data(), ySubF.data());
			if (n == 4) ZEKMK::matrix_vector_mult_sub4(A.data(), x.data(), ySubF.data());
			EXPECT_LT(relativeDifference(ySubF, refSub), 1e-14);
		}
	}
}


TEST(DenseKernels, denseMatrixSolvesSystemNeedingPivots) {
	ZEKMK::DenseMatrix m(3);
	// The rows are (0 1 4), (2 0 1) and (1 3 0): the leading zero forces a row swap. With xTrue
	// the right-hand side becomes (10, 5, -5).
	const std::vector<double> A = {0, 2, 1,   1, 0, 3,   4, 1, 0};
	m.m_data = A;
	ASSERT_EQ(m.lu(), 0);
	const std::vector<double> xTrue = {1, -2, 3};
	std::vector<double> b = TestMatrix::denseMultiply(3, A, xTrue);
	m.backsolve(b.data());
	EXPECT_LT(relativeDifference(b, xTrue), 1e-14);
}


TEST(Matrix3D, multiply) {
	ZEKMK::Matrix3D id;
	// Only the diagonal is set, so the test relies on a new Matrix3D being zero elsewhere.
	id.m_data[0] = id.m_data[4] = id.m_data[8] = 1.0;
	const double v[3] = {1.5, -2.0, 7.25};
	double out[3];
	id.multiply(v, out);
	EXPECT_EQ(out[0], 1.5);
	EXPECT_EQ(out[1], -2.0);
	EXPECT_EQ(out[2], 7.25);

	// stored by columns: element (r, c) at r + 3c
	ZEKMK::Matrix3D m;
	for (int k = 0; k < 9; ++k)
		m.m_data[k] = k + 1;		// rows (1 4 7), (2 5 8), (3 6 9)
	// The first result is 1.5 - 8 + 50.75 = 44.25; reading the array by rows would give 19.25, so
	// a mixed-up storage order is noticed.
	m.multiply(v, out);
	EXPECT_DOUBLE_EQ(out[0], 1*1.5 + 4*-2.0 + 7*7.25);
	EXPECT_DOUBLE_EQ(out[1], 2*1.5 + 5*-2.0 + 8*7.25);
	EXPECT_DOUBLE_EQ(out[2], 3*1.5 + 6*-2.0 + 9*7.25);
}
