/*
 * Checks a block tridiagonal linear solver against the dense one, both inside CVODE and on the
 * path it takes with another integrator, where the tests call setup and solve directly. In both
 * cases an integrator and a grid model are paired with a solver built for the same block count and
 * block size. Setup factorises I - gamma*J and must succeed before solve may be used. Under CVODE
 * the evaluation counts are read after updateCounters; on the own path they are read directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include <ZEK/Exception.h>
#include <ZEKMK/DenseMatrix.h>

#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESBTridiag.h>
#include <ODEKIT/LESDense.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include "GridTestModel.h"
#include "TestModels.h"
#include "IntegrationHelper.h"

using ODEKIT_Test::GridTestModel;

TEST(LESBTridiag, InsideCVODEGivesTheDenseSolution) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(20, 1, 2);
	ODEKIT::IntegratorSundialsCVODE cvDense, cvBlock;
	for (ODEKIT::IntegratorSundialsCVODE * cv : {&cvDense, &cvBlock}) {
		// The tolerances lie far below the 1e-6 bound of the comparison, so a larger deviation
		// points to the linear solver rather than to step size control.
		cv->m_relTol = 1e-9;
		cv->m_absTol = 1e-12;
	}
	ODEKIT::LESDense dense;
	ODEKIT::LESBTridiag block(20, 2);
	const std::vector<double> yDense = ODEKIT_Test::integrateTo(cvDense, model, 600, &dense);
	const std::vector<double> yBlock = ODEKIT_Test::integrateTo(cvBlock, model, 600, &block);
	ASSERT_EQ(yBlock.size(), model.n());
	EXPECT_LT(ODEKIT_Test::maxRelDeviation(yBlock, yDense), 1e-6);
	// the solution moved away from the start
	EXPECT_GT(ODEKIT_Test::maxRelDeviation(yBlock, model.m_y0), 1e-3);

	block.updateCounters();
	EXPECT_GT(block.numJacEvals(), 0);
	// A block column of a block tridiagonal matrix reaches only three block rows, so columns three
	// blocks apart can share one perturbed evaluation: 3 groups times 2 unknowns give 6
	// evaluations per Jacobian, whatever the number of blocks.
	EXPECT_EQ(block.numRHSEvals(), 3*2*block.numJacEvals());
}


TEST(LESBTridiag, RefusesFewerThanFourBlocksAndOtherIntegrators) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(3, 1, 2);
	ODEKIT::IntegratorSundialsCVODE cvode;
	ODEKIT::LESBTridiag block(3, 2);
	try {
		cvode.init(&model, 0, model.y0(), &block, nullptr, nullptr);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		const std::string text = KorvinaTest::messages(ex).front();
		EXPECT_NE(text.find("use the dense or the band linear solver instead"), std::string::npos) << text;
	}

	GridTestModel model5(5, 1, 2);
	// Four blocks meet the minimum, so the refusal here comes from the size: 4*2 = 8 unknowns
	// against the model's 5*2 = 10.
	ODEKIT::LESBTridiag wrongSize(4, 2);
	EXPECT_THROW(wrongSize.init(&model5, &cvode, nullptr, nullptr), ZEK::Exception);
}


TEST(LESBTridiag, OwnPathMatchesDenseNewtonMatrix) {
	KorvinaTest::MessageRecorder recorder;
	for (unsigned int nb : {4u, 7u}) {
		SCOPED_TRACE(nb);
		GridTestModel model(nb, 1, 2);
		ODEKIT::IntegratorImplicitEuler euler;	// selects the own path
		ODEKIT::LESBTridiag block(static_cast<int>(nb), 2);
		ODEKIT::LESDense dense;
		block.init(&model, &euler, nullptr, nullptr);
		dense.init(&model, &euler, nullptr, nullptr);
		const unsigned int n = model.n();
		std::vector<double> y(model.m_y0), ydot(n);
		model.setY(y.data());
		model.ydot(ydot.data());
		const double gamma = 20;
		ASSERT_EQ(block.setup(y.data(), ydot.data(), gamma), 0);
		EXPECT_EQ(block.numRHSEvals(), 6);
		EXPECT_EQ(block.numJacEvals(), 1);
		dense.setup(y.data(), ydot.data(), gamma);
		std::vector<double> b1(n), b2(n);
		// The right side stays between 0.7 and 1.3, so no entry near zero distorts the comparison.
		for (unsigned int i = 0; i < n; ++i)
			b1[i] = b2[i] = 1.0 + 0.3*std::cos(1.0*i);
		ASSERT_EQ(block.solve(b1.data()), 0);
		dense.solve(b2.data());
		EXPECT_LT(ODEKIT_Test::maxRelDeviation(b1, b2), 1e-6);
	}
}


TEST(LESBTridiag, OwnPathReportsSingularMatrix) {
	KorvinaTest::MessageRecorder recorder;
	// J = diag(-k, -2k, ...): with gamma = -1/k the first diagonal block of I - gamma*J is 0
	ODEKIT_Test::DecayModel model(4, 0.5);
	ODEKIT::IntegratorImplicitEuler euler;
	ODEKIT::LESBTridiag block(4, 1);
	block.init(&model, &euler, nullptr, nullptr);
	// at y = 0 the difference quotients are exact: J_00 = -0.5
	std::vector<double> y(4, 0.0), ydot(4, 0.0);
	// The first pivot is 1 - (-2)*(-0.5) = 0.
	EXPECT_EQ(block.setup(y.data(), ydot.data(), -2.0), 1);
	std::vector<double> b(4, 1.0);
	EXPECT_EQ(block.solve(b.data()), -1);	// no solve with an unfactorised matrix
	// The refused solve must leave b untouched, as the solve below takes it as its right side of
	// ones.
	EXPECT_EQ(b, std::vector<double>(4, 1.0));
	// a regular matrix factorises again
	EXPECT_EQ(block.setup(y.data(), ydot.data(), 1.0), 0);
	EXPECT_EQ(block.solve(b.data()), 0);
	// With gamma = 1 the first pivot is 1 + 0.5 = 1.5.
	EXPECT_NEAR(b[0], 1/1.5, 1e-6);
}


TEST(LESBTridiag, CountersRunOnOverReinitialisation) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(8, 1, 2);
	ODEKIT::IntegratorSundialsCVODE cvode;
	ODEKIT::LESBTridiag block(8, 2);
	cvode.init(&model, 0, model.y0(), &block, nullptr, nullptr);
	for (int i = 0; i < 30; ++i)
		ASSERT_EQ(cvode.step(), 1);
	// as the solver framework's automatic re-initialisation does it
	block.updateCounters();
	const int jac = block.numJacEvals(), rhs = block.numRHSEvals();
	const double t = cvode.t();
	// Copied before the integrator is initialised again; both y_out calls must return the same
	// buffer for the range to be valid.
	const std::vector<double> y(cvode.y_out(t), cvode.y_out(t) + model.n());
	cvode.init(&model, t, y.data(), &block, nullptr, nullptr);
	block.setCounterOffsets(jac, rhs);
	block.updateCounters();
	// No step has run since the new start, so the totals equal the offsets alone.
	EXPECT_EQ(block.numJacEvals(), jac);
	EXPECT_EQ(block.numRHSEvals(), rhs);
	for (int i = 0; i < 5; ++i)
		ASSERT_EQ(cvode.step(), 1);
	block.updateCounters();
	EXPECT_GT(block.numJacEvals(), jac);
	EXPECT_EQ(block.numRHSEvals(), 6*block.numJacEvals());
}
