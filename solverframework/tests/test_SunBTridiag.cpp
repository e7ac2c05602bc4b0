#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>

#include <ZEKMK/BlockTridiagMatrix.h>
#include <ZEKMK/DenseMatrix.h>

#include <ODEKIT/BTridiagDQJacobian.h>
#include <ODEKIT/SunLinSolBTridiag.h>
#include <ODEKIT/SunMatrixBTridiag.h>

namespace {

/*! One SUNDIALS context per test. */
struct SunContext {
	SunContext() { SUNContext_Create(nullptr, &m_ctx); }
	~SunContext() { SUNContext_Free(&m_ctx); }
	SUNContext m_ctx = nullptr;
};

/*! Fills every block (corners included) with block-diagonally dominant values. */
void fillDominant(ZEKMK::BlockTridiagMatrix & m) {
	const unsigned int bs = m.m_blockSize;
	for (unsigned int k = 0; k < 3*m.m_numBlocks; ++k)
		for (unsigned int c = 0; c < bs; ++c)
			for (unsigned int r = 0; r < bs; ++r)
				m.m_blocks[k][r + c*bs] = 0.1*std::sin(1.0 + k + 3*r + 7*c);
	for (unsigned int k = 0; k < m.m_numBlocks; ++k)
		for (unsigned int i = 0; i < bs; ++i)
			m.D()[k][i*bs + i] += 4.0;
}

/*! Adds one block at (block row br, block column bc) to a dense matrix. */
void addBlock(ZEKMK::DenseMatrix & A, unsigned int bs, unsigned int br, unsigned int bc, const double * block) {
	for (unsigned int c = 0; c < bs; ++c)
		for (unsigned int r = 0; r < bs; ++r)
			A(br*bs + r, bc*bs + c) += block[r + c*bs];
}

/*! The dense form of a block-tridiagonal matrix with its two corner blocks. */
ZEKMK::DenseMatrix assemble(const ZEKMK::BlockTridiagMatrix & m) {
	const unsigned int nb = m.m_numBlocks, bs = m.m_blockSize;
	ZEKMK::DenseMatrix A(nb*bs);
	for (unsigned int k = 0; k < nb; ++k) {
		addBlock(A, bs, k, k, m.D()[k]);
		if (k > 0)
			addBlock(A, bs, k, k-1, m.L()[k]);
		if (k + 1 < nb)
			addBlock(A, bs, k, k+1, m.U()[k]);
	}
	addBlock(A, bs, 0, 2, m.L()[0]);
	addBlock(A, bs, nb-1, nb-3, m.U()[nb-1]);
	return A;
}

} // namespace


TEST(SunBTridiag, MatrixOperationsAndSolveMatchDense) {
	SunContext sc;
	for (unsigned int bs : {1u, 2u, 3u, 5u}) {
		for (unsigned int nb : {4u, 7u}) {
			SCOPED_TRACE(testing::Message() << "bs=" << bs << " nb=" << nb);
			SUNMatrix J = ODEKIT::SunMatrixBTridiag_New(nb, bs, nullptr, sc.m_ctx);
			ASSERT_NE(J, nullptr);
			EXPECT_EQ(SUNMatGetID(J), SUNMATRIX_CUSTOM);
			fillDominant(ODEKIT::SunMatrixBTridiag_Matrix(J));
			SUNMatrix A = SUNMatClone(J);
			ASSERT_NE(A, nullptr);
			ASSERT_EQ(SUNMatCopy(J, A), SUNMAT_SUCCESS);
			// M = I - gamma*J, as CVODE forms it
			const double gamma = 0.3;
			ASSERT_EQ(SUNMatScaleAddI(-gamma, A), SUNMAT_SUCCESS);
			ZEKMK::DenseMatrix dense = assemble(ODEKIT::SunMatrixBTridiag_Matrix(A));
			// check the dense form against I - gamma*J
			ZEKMK::DenseMatrix jd = assemble(ODEKIT::SunMatrixBTridiag_Matrix(J));
			for (unsigned int r = 0; r < nb*bs; ++r)
				for (unsigned int c = 0; c < nb*bs; ++c)
					EXPECT_NEAR(dense(r, c), (r == c ? 1.0 : 0.0) - gamma*jd(r, c), 1e-14);

			SUNLinearSolver LS = ODEKIT::SunLinSolBTridiag_New(A, sc.m_ctx);
			ASSERT_NE(LS, nullptr);
			EXPECT_EQ(SUNLinSolGetType(LS), SUNLINEARSOLVER_DIRECT);
			ASSERT_EQ(SUNLinSolInitialize(LS), SUNLS_SUCCESS);
			ASSERT_EQ(SUNLinSolSetup(LS, A), SUNLS_SUCCESS);

			N_Vector b = N_VNew_Serial(nb*bs, sc.m_ctx);
			N_Vector x = N_VNew_Serial(nb*bs, sc.m_ctx);
			std::vector<double> ref(nb*bs);
			for (unsigned int i = 0; i < nb*bs; ++i)
				ref[i] = NV_Ith_S(b, i) = 1.0 + 0.5*std::cos(0.7*i);
			ASSERT_EQ(SUNLinSolSolve(LS, A, x, b, 0.0), SUNLS_SUCCESS);
			ASSERT_EQ(dense.lu(), 0);
			dense.backsolve(ref.data());
			for (unsigned int i = 0; i < nb*bs; ++i)
				EXPECT_NEAR(NV_Ith_S(x, i), ref[i], 1e-12*std::fabs(ref[i]) + 1e-14);

			N_VDestroy(b);
			N_VDestroy(x);
			SUNLinSolFree(LS);
			SUNMatDestroy(A);
			SUNMatDestroy(J);
		}
	}
}


TEST(SunBTridiag, SetupReportsRecoverableFailures) {
	SunContext sc;
	// fewer than 4 blocks: the block factorisation cannot run, a solve is refused
	SUNMatrix small = ODEKIT::SunMatrixBTridiag_New(3, 2, nullptr, sc.m_ctx);
	SUNMatScaleAddI(0.0, small);
	SUNLinearSolver LS = ODEKIT::SunLinSolBTridiag_New(small, sc.m_ctx);
	SUNLinSolInitialize(LS);
	EXPECT_GT(SUNLinSolSetup(LS, small), 0);
	EXPECT_EQ(SUNLinSolLastFlag(LS), -1);
	N_Vector b = N_VNew_Serial(6, sc.m_ctx);
	N_VConst(1.0, b);
	EXPECT_LT(SUNLinSolSolve(LS, small, b, b, 0.0), 0);
	N_VDestroy(b);
	SUNLinSolFree(LS);
	SUNMatDestroy(small);

	// a singular diagonal block in block row 2 (numbered from 1)
	SUNMatrix A = ODEKIT::SunMatrixBTridiag_New(5, 2, nullptr, sc.m_ctx);
	SUNMatScaleAddI(0.0, A);
	ZEKMK::BlockTridiagMatrix & m = ODEKIT::SunMatrixBTridiag_Matrix(A);
	std::fill(m.D()[1], m.D()[1] + 4, 0.0);
	LS = ODEKIT::SunLinSolBTridiag_New(A, sc.m_ctx);
	SUNLinSolInitialize(LS);
	EXPECT_EQ(SUNLinSolSetup(LS, A), SUNLS_LUFACT_FAIL);
	EXPECT_EQ(SUNLinSolLastFlag(LS), 2);
	SUNLinSolFree(LS);
	SUNMatDestroy(A);

	// invalid arguments
	EXPECT_EQ(ODEKIT::SunMatrixBTridiag_New(0, 2, nullptr, sc.m_ctx), nullptr);
	EXPECT_EQ(ODEKIT::SunMatrixBTridiag_New(4, 0, nullptr, sc.m_ctx), nullptr);
	EXPECT_EQ(ODEKIT::SunLinSolBTridiag_New(nullptr, sc.m_ctx), nullptr);
}


namespace {

/*! A nonlinear right-hand side with block-tridiagonal couplings and both corner couplings. */
struct CornerModel {
	unsigned int nb;
	unsigned int bs;
	int calls = 0;
	static int rhs(const double * y, double * ydot, void * data) {
		CornerModel & m = *static_cast<CornerModel*>(data);
		++m.calls;
		const unsigned int nb = m.nb, bs = m.bs;
		for (unsigned int k = 0; k < nb; ++k)
			for (unsigned int r = 0; r < bs; ++r) {
				const unsigned int i = k*bs + r;
				double v = -y[i]*y[i] + 0.3*y[k*bs + (r + 1) % bs];
				if (k > 0)
					v += std::sin(y[(k-1)*bs + r]);
				if (k + 1 < nb)
					v += 0.5*y[(k+1)*bs + (bs - 1 - r)]*y[i];
				if (k == 0)
					v += 0.2*y[2*bs + r]*y[2*bs + r];	// corner coupling of row 0
				if (k == nb - 1)
					v -= 0.4*y[(nb-3)*bs + r];			// corner coupling of the last row
				ydot[i] = v;
			}
		return 0;
	}
};

} // namespace


TEST(SunBTridiag, DifferenceQuotientsNeedThreeEvaluationsPerComponent) {
	for (unsigned int nb : {4u, 5u, 9u}) {
		for (unsigned int bs : {1u, 2u, 3u}) {
			SCOPED_TRACE(testing::Message() << "bs=" << bs << " nb=" << nb);
			CornerModel model{nb, bs};
			const unsigned int N = nb*bs;
			std::vector<double> y(N), fy(N), ewt(N, 1e4), yt(N), ft(N), fp(N);
			for (unsigned int i = 0; i < N; ++i)
				y[i] = 0.5 + 0.1*i;
			CornerModel::rhs(y.data(), fy.data(), &model);
			ZEKMK::BlockTridiagMatrix J(nb, bs);
			unsigned int evals = 0;
			ASSERT_EQ(ODEKIT::BTridiagDQJacobian::generate(J, y.data(), fy.data(), ewt.data(), 0.1,
														   yt.data(), ft.data(), CornerModel::rhs, &model, evals), 0);
			EXPECT_EQ(evals, 3*bs);
			// reference: one column at a time with the same increments
			ZEKMK::DenseMatrix dense = assemble(J);
			double sum = 0;
			for (unsigned int i = 0; i < N; ++i)
				sum += fy[i]*ewt[i]*fy[i]*ewt[i];
			const double minInc = 1000*0.1*2.220446049250313e-16*N*std::sqrt(sum/N);
			for (unsigned int j = 0; j < N; ++j) {
				const double inc = std::max(std::sqrt(2.220446049250313e-16)*std::fabs(y[j]), minInc/ewt[j]);
				std::vector<double> yp(y);
				yp[j] += inc;
				CornerModel::rhs(yp.data(), fp.data(), &model);
				for (unsigned int i = 0; i < N; ++i)
					EXPECT_NEAR(dense(i, j), (fp[i] - fy[i])/inc, 1e-12) << i << "," << j;
			}
		}
	}
}


namespace {

/*! f_i = y_i^2 + c_i: the difference quotient of the diagonal is 2*y_j + inc_j exactly
	(up to rounding), so it shows the increment that was used. */
struct SquareModel {
	std::vector<double> c;
	static int rhs(const double * y, double * ydot, void * data) {
		const SquareModel & m = *static_cast<SquareModel*>(data);
		for (std::size_t i = 0; i < m.c.size(); ++i)
			ydot[i] = y[i]*y[i] + m.c[i];
		return 0;
	}
};

} // namespace


TEST(SunBTridiag, DifferenceQuotientIncrementsForZeroValuesAndSmallWeights) {
	const double uround = 2.220446049250313e-16;
	const unsigned int nb = 4, bs = 2, N = nb*bs;
	struct Case {
		const char *		name;
		double				y;			// every unknown
		std::vector<double>	c;			// constant parts of f
		std::vector<double>	ewt;
		double				h;
		unsigned int		column;		// the column whose diagonal shows the increment
		double				tolerance;	// relative
	};
	std::vector<double> alternating(N, 0.0);
	for (unsigned int i = 1; i < N; i += 2)
		alternating[i] = 1;
	std::vector<double> oneSmall(N, 1.0);
	oneSmall[5] = 1e-6;
	const Case cases[] = {
		// an unknown at 0: the minimum increment 1000*|h|*uround*N*||f||/ewt_j (f_4 = inc^2)
		{"zero value", 0, alternating, std::vector<double>(N, 2.0), 0.5, 4, 1e-12},
		// f = 0 everywhere: the minimum increment becomes 1/ewt_j
		{"zero right-hand side", 0, std::vector<double>(N, 0.0), std::vector<double>(N, 4.0), 0.5, 2, 1e-12},
		// a small weight makes the minimum increment exceed sqrt(uround)*|y_j| (rounding of f ~ 1
		// limits the comparison)
		{"small weight", 1, std::vector<double>(N, 1.0), oneSmall, -1, 5, 1e-4},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		SquareModel model{c.c};
		std::vector<double> y(N, c.y), fy(N), yt(N), ft(N);
		SquareModel::rhs(y.data(), fy.data(), &model);
		double sum = 0;
		for (unsigned int i = 0; i < N; ++i)
			sum += fy[i]*c.ewt[i]*fy[i]*c.ewt[i];
		const double fnorm = std::sqrt(sum/N);
		const double minInc = fnorm != 0 ? 1000*std::fabs(c.h)*uround*N*fnorm : 1.0;
		const unsigned int j = c.column;
		const double inc = minInc/c.ewt[j];
		ASSERT_GT(inc, 100*std::sqrt(uround)*std::fabs(y[j]));

		ZEKMK::BlockTridiagMatrix J(nb, bs);
		unsigned int evals = 0;
		ASSERT_EQ(ODEKIT::BTridiagDQJacobian::generate(J, y.data(), fy.data(), c.ewt.data(), c.h,
													   yt.data(), ft.data(), SquareModel::rhs, &model, evals), 0);
		const ZEKMK::DenseMatrix dense = assemble(J);
		EXPECT_TRUE(std::isfinite(dense(j, j)));
		EXPECT_NEAR(dense(j, j) - 2*y[j], inc, c.tolerance*inc);
	}
}
