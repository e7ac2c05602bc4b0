/*
 * Compares the ILU, ILUT and band preconditioners with direct solutions of (I - gamma*J) z = r on
 * a small line model. The fixture evaluates the model once and fills a sparse Jacobian that the
 * preconditioners read. Each of them goes through init(), setupODE() to factorise for one gamma,
 * and solveODE() with the same gamma. Reuse of a saved Jacobian, singular matrices and the
 * transfer of factors through a buffer are covered as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEKMK/DenseMatrix.h>

#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/JacobianSparseCSR.h>
#include <ODEKIT/JacobianSparseEID.h>
#include <ODEKIT/PrecondBand.h>
#include <ODEKIT/PrecondILU.h>
#include <ODEKIT/PrecondILUT.h>

#include <KorvinaTest/MessageRecorder.h>

#include "GridTestModel.h"

using ODEKIT_Test::GridTestModel;

namespace {

/*! A 1D model (tridiagonal Jacobian) with its generated EID Jacobian at the start state. */
struct LineFixture {
	// The order matters: the pattern sizes the Jacobian, the colouring is chosen before init(),
	// and the derivatives f are computed at y before setup() takes both.
	explicit LineFixture(unsigned int n) : model(n, 1, 1), y(model.m_y0), f(n) {
		model.sparsityPattern(index, perRow);
		jacobian.reset(new ODEKIT::JacobianSparseEID(n, perRow, index.data(), true));
		jacobian->setColoringType(2);
		jacobian->init(&model);
		model.setY(y.data());
		model.ydot(f.data());
		jacobian->setup(0, y.data(), f.data(), 0);
	}
	/*! Exact solution of (I - gamma*J) z = r with the dense LU. */
	std::vector<double> exactSolve(double gamma, const std::vector<double> & r) const {
		const unsigned int n = model.n();
		ZEKMK::DenseMatrix M(n);
		for (unsigned int i = 0; i < n; ++i)
			for (unsigned int j = 0; j < n; ++j)
				M(i, j) = (i == j ? 1.0 : 0.0) - gamma*jacobian->value(i, j);
		// lu() factorises M in place and backsolve() overwrites its argument, so z starts as a
		// copy of r.
		M.lu();
		std::vector<double> z(r);
		M.backsolve(z.data());
		return z;
	}
	GridTestModel									model;
	std::vector<double>								y;
	std::vector<double>								f;
	std::vector<unsigned int>						index;
	unsigned int									perRow = 0;
	// Declared last and so destroyed first: the Jacobian was given pointers to the model and to
	// the index array.
	std::unique_ptr<ODEKIT::JacobianSparseEID>		jacobian;
};

// The entries differ from each other and lie between 0.5 and 1.5, so no row of the system has a
// zero right-hand side.
std::vector<double> rhsVector(unsigned int n) {
	std::vector<double> r(n);
	for (unsigned int i = 0; i < n; ++i)
		r[i] = 1.0 + 0.5*std::sin(0.9*i);
	return r;
}

} // namespace


TEST(Preconditioners, ExactOnATridiagonalPatternAndIdentityForZeroGamma) {
	KorvinaTest::MessageRecorder recorder;
	LineFixture fx(12);
	const std::vector<double> r = rhsVector(12);
	ODEKIT::PrecondILU ilu(ODEKIT::PrecondInterface::Right);
	ODEKIT::PrecondILUT ilut(ODEKIT::PrecondInterface::Right, 3);
	ODEKIT::PrecondBand band(1, 1, ODEKIT::PrecondInterface::Right);
	ODEKIT::IntegratorImplicitEuler euler;
	ODEKIT::PrecondInterface * all[] = {&ilu, &ilut, &band};
	for (ODEKIT::PrecondInterface * p : all) {
		p->init(&fx.model, &euler, fx.jacobian.get());
		// The same object is set up twice; the factors for gamma = 0 must not survive into the
		// solution for 30.
		for (double gamma : {0.0, 30.0}) {
			bool updated = false;
			ASSERT_EQ(p->setupODE(0, fx.y.data(), fx.f.data(), false, updated, gamma), 0);
			std::vector<double> z(12, 0.0);
			ASSERT_EQ(p->solveODE(0, fx.y.data(), fx.f.data(), r.data(), z.data(), gamma, 0, 2), 0);
			const std::vector<double> ref = fx.exactSolve(gamma, r);
			for (unsigned int i = 0; i < 12; ++i)
				EXPECT_NEAR(z[i], ref[i], 1e-12*std::fabs(ref[i]));
			// The entries come from the Jacobian the fixture has already filled, so the model is
			// not evaluated again.
			EXPECT_EQ(p->nRHSEvals(), 0u);
		}
	}
}


TEST(Preconditioners, BandReusesItsJacobianCopy) {
	KorvinaTest::MessageRecorder recorder;
	LineFixture fx(10);
	const std::vector<double> r = rhsVector(10);
	ODEKIT::IntegratorImplicitEuler euler;
	ODEKIT::PrecondBand fresh(1, 1, ODEKIT::PrecondInterface::Right), reused(1, 1, ODEKIT::PrecondInterface::Right);
	fresh.init(&fx.model, &euler, fx.jacobian.get());
	reused.init(&fx.model, &euler, fx.jacobian.get());
	bool updated = false;
	// The first gamma differs from the one compared below, so factors left over from it would show
	// in the result.
	reused.setupODE(0, fx.y.data(), fx.f.data(), false, updated, 5.0);
	EXPECT_TRUE(updated);
	// another gamma with the saved band Jacobian
	reused.setupODE(0, fx.y.data(), fx.f.data(), true, updated, 12.0);
	EXPECT_FALSE(updated);
	fresh.setupODE(0, fx.y.data(), fx.f.data(), false, updated, 12.0);
	std::vector<double> z1(10), z2(10);
	reused.solveODE(0, nullptr, nullptr, r.data(), z1.data(), 12.0, 0, 2);
	fresh.solveODE(0, nullptr, nullptr, r.data(), z2.data(), 12.0, 0, 2);
	// Equality to the last bit: the first factorisation must have left the saved Jacobian
	// untouched.
	EXPECT_EQ(z1, z2);

	// entries outside the band are dropped: a diagonal band gives a diagonal solve
	ODEKIT::PrecondBand diag(0, 0, ODEKIT::PrecondInterface::Right);
	diag.init(&fx.model, &euler, fx.jacobian.get());
	diag.setupODE(0, fx.y.data(), fx.f.data(), false, updated, 12.0);
	diag.solveODE(0, nullptr, nullptr, r.data(), z1.data(), 12.0, 0, 2);
	for (unsigned int i = 0; i < 10; ++i)
		EXPECT_NEAR(z1[i], r[i]/(1 - 12.0*fx.jacobian->value(i, i)), 1e-12);
}


TEST(Preconditioners, FailedFactorisationsAreReported) {
	KorvinaTest::MessageRecorder recorder;
	LineFixture fx(6);
	ODEKIT::IntegratorImplicitEuler euler;
	// gamma = 1/J_00 makes the first pivot of I - gamma*J zero
	const double gamma = 1.0/fx.jacobian->value(0, 0);
	// With the off-diagonal entries cleared, row exchanges cannot bring a usable pivot into the
	// first column. Entries outside the pattern have no storage of their own, which the index
	// check skips.
	for (unsigned int i = 0; i < 6; ++i)
		for (unsigned int j = 0; j < 6; ++j)
			if (i != j && fx.jacobian->storageIndex(i, j) < fx.jacobian->dataSize())
				(*fx.jacobian)(i, j) = 0.0;
	ODEKIT::PrecondILU ilu(ODEKIT::PrecondInterface::Right);
	ODEKIT::PrecondBand band(1, 1, ODEKIT::PrecondInterface::Right);
	bool updated = false;
	ilu.init(&fx.model, &euler, fx.jacobian.get());
	// A positive value is the recoverable kind of failure in the SUNDIALS convention: the
	// integrator may try again with another gamma.
	EXPECT_GT(ilu.setupODE(0, fx.y.data(), fx.f.data(), false, updated, gamma), 0);
	band.init(&fx.model, &euler, fx.jacobian.get());
	EXPECT_GT(band.setupODE(0, fx.y.data(), fx.f.data(), false, updated, gamma), 0);
	// Keeps whatever is printed during the failing ILUT factorisation out of the test log; the
	// text is discarded.
	testing::internal::CaptureStdout();
	ODEKIT::PrecondILUT ilut(ODEKIT::PrecondInterface::Right, 3);
	ilut.init(&fx.model, &euler, fx.jacobian.get());
	EXPECT_GT(ilut.setupODE(0, fx.y.data(), fx.f.data(), false, updated, gamma), 0);
	testing::internal::GetCapturedStdout();
	std::vector<double> r(6, 1.0), z(6, 0.0);
	// After the failed setup there are no factors to solve with, and the solution is refused by a
	// negative value.
	EXPECT_LT(ilut.solveODE(0, nullptr, nullptr, r.data(), z.data(), gamma, 0, 2), 0);
}


TEST(Preconditioners, ILUSerialisationRestoresTheFactors) {
	KorvinaTest::MessageRecorder recorder;
	LineFixture fx(8);
	const std::vector<double> r = rhsVector(8);
	ODEKIT::IntegratorImplicitEuler euler;
	ODEKIT::PrecondILU a(ODEKIT::PrecondInterface::Right), b(ODEKIT::PrecondInterface::Right);
	a.init(&fx.model, &euler, fx.jacobian.get());
	// b is never set up, so its factors can come from the buffer alone.
	b.init(&fx.model, &euler, fx.jacobian.get());
	bool updated = false;
	a.setupODE(0, fx.y.data(), fx.f.data(), false, updated, 7.0);
	std::vector<char> buffer(a.serializationSize());
	// One double of 8 bytes for each stored entry of the Jacobian: the factors share its pattern.
	EXPECT_EQ(buffer.size(), 8u*fx.jacobian->dataSize());
	void * p = buffer.data();
	a.serialize(p);
	// The pointer is passed by reference and moved along, so it is set back to the start before
	// reading.
	p = buffer.data();
	b.deserialize(p);
	// Reading must end exactly behind the data, where a next object's data would begin.
	EXPECT_EQ(static_cast<char*>(p) - buffer.data(), static_cast<long>(buffer.size()));
	std::vector<double> za(8), zb(8);
	a.solveODE(0, nullptr, nullptr, r.data(), za.data(), 7.0, 0, 2);
	b.solveODE(0, nullptr, nullptr, r.data(), zb.data(), 7.0, 0, 2);
	EXPECT_EQ(za, zb);
}
