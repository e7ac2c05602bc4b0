/*
 * Checks the integrators and the dense and banded solvers against results that can be worked out
 * by hand. Small models with a known solution go into init() with a start time and start values,
 * for the implicit Euler also with a linear solver; step() then advances the solution, and t(),
 * dt(), y_out() and the counters are compared with the formula. Tolerances and m_dtMax are chosen
 * so that step control either stays out of the way or shows the rule in question. Model failures
 * are provoked through m_failAtEval and m_failCode: code 1 leads to a repeated step, code 2 is
 * final.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <ODEKIT/IntegratorExplicitEuler.h>
#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorRungeKutta45.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESDense.h>

#include "TestModels.h"

using namespace ODEKIT;
using namespace ODEKIT_Test;

namespace {

/*! y' = a*y. */
class GrowthModel : public LinearTestModel {
public:
	explicit GrowthModel(double a) : LinearTestModel(1), m_a(a) {}
	void rhs(double /*t*/, const double * y, double * ydot) const override { ydot[0] = m_a*y[0]; }
	double exact(unsigned int /*i*/, double t) const override { return m_y0[0]*std::exp(m_a*(t - m_t0)); }
	double m_a;
};

/*! y' = b*t from y = 0: the backward Euler step over dt from t differs from the explicit Euler
	predictor by b*dt^2, so the error estimate of a step is b*dt^2/2. */
class RampModel : public LinearTestModel {
public:
	// The zero start value keeps y small, so that with an absolute tolerance of 1 and a tiny
	// relative one the error weight stays practically 1.
	explicit RampModel(double b) : LinearTestModel(1), m_b(b) { m_y0[0] = 0; }
	void rhs(double t, const double * /*y*/, double * ydot) const override { ydot[0] = m_b*t; }
	double exact(unsigned int /*i*/, double t) const override { return 0.5*m_b*t*t; }
	double m_b;
};

/*! Dormand-Prince fifth-order solution of y' = z*y/h over one step h: its stability polynomial. */
double dormandPrinceFactor(double z) {
	// The terms up to z^5/120 are those of exp(z); the last one has 1/600 where exp(z) has 1/720,
	// which is what limits the method to fifth order.
	return 1 + z + z*z/2 + z*z*z/6 + std::pow(z, 4)/24 + std::pow(z, 5)/120 + std::pow(z, 6)/600;
}

} // namespace


TEST(IntegratorImplicitEuler, EachStepIsTheBackwardEulerFormula) {
	KorvinaTest::MessageRecorder recorder;
	const double lambda = -1e-4;
	const double dt = 100;
	GrowthModel model(lambda);
	model.m_dt0 = dt;
	IntegratorImplicitEuler ie;
	// The largest step equals the first one, so the step cannot grow: the times stay at i*dt and
	// one iteration matrix fits all ten steps.
	ie.m_dtMax = dt;
	ie.m_relTol = 1e-2;
	ie.m_absTol = 1e-6;
	LESDense les;
	ie.init(&model, 0, model.y0(), &les, nullptr, nullptr);
	double expected = 1;
	for (int i = 1; i <= 10; ++i) {
		ASSERT_EQ(ie.step(), 1);
		// Backward Euler solves y1 = y0 + dt*lambda*y1, so y1 = y0/(1 - lambda*dt). Here lambda*dt
		// = -0.01 and each step divides by 1.01: 1, 0.990099, 0.980296 and so on.
		expected /= (1 - lambda*dt);
		EXPECT_DOUBLE_EQ(ie.t(), i*dt);
		EXPECT_NEAR(ie.y_out(ie.t())[0], expected, 1e-9);
	}
	EXPECT_EQ(ie.numErrTestFails(), 0u);
	// the iteration matrix was built once and reused
	EXPECT_EQ(ie.numJacSetups(), 1u);
	// y_out at the start of the last step gives the previous solution
	EXPECT_NEAR(ie.y_out(9*dt)[0], expected*(1 - lambda*dt), 1e-9);
}


TEST(IntegratorImplicitEuler, StepGrowthRules) {
	// weights 1 (absolute tolerance 1, y near 0): the error norm of a step over dt is b*dt^2/2
	// and the growth factor 1/(sqrt(6*norm) + 1e-6), limited to 1..10 and to the largest step
	struct Case {
		const char *	name;
		double			b;
		double			dtMax;
		double			firstStep;		// accepted size of the first step (dt0 = 1)
		double			secondStep;		// size of the next one
		unsigned int	errTestFails;
	};
	// The third case has b = 0.0208 and dt = 1, so the norm is 0.0104 and the factor
	// 1/sqrt(0.0624), about 4.0. It lies between 1.5 and 10, so no limit hides the formula.
	const double growth = 1/(std::sqrt(6*0.0104) + 1e-6);
	// The other factors before limiting: b = 1e-6 gives about 577, cut to 10 or to the largest
	// step 5; b = 0.2 gives 1.29, too little to give up a new matrix; b = 1 gives 0.58, raised to
	// 1.
	const Case cases[] = {
		{"at most ten times", 1e-6, 1e6, 1, 10, 0},
		{"limited by the largest step", 1e-6, 5, 1, 5, 0},
		{"by the error estimate", 0.0208, 1e6, 1, growth, 0},
		{"not below 1.5 while the matrix is new", 0.2, 1e6, 1, 1, 0},
		{"never shrinking after success", 1.0, 1e6, 1, 1, 0},
		// the first attempt fails (norm 1.2), its repetition with 0.2 s would allow 1.86 times
		{"not after a failed error test", 2.4, 1e6, 0.2, 0.2, 1},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::MessageRecorder recorder;
		RampModel model(c.b);
		model.m_dt0 = 1;
		IntegratorImplicitEuler ie;
		ie.m_dtMax = c.dtMax;
		ie.m_relTol = 1e-12;
		ie.m_absTol = 1;
		LESDense les;
		ie.init(&model, 0, model.y0(), &les, nullptr, nullptr);
		ASSERT_EQ(ie.step(), 1);
		EXPECT_DOUBLE_EQ(ie.dt(), c.firstStep);
		EXPECT_EQ(ie.numErrTestFails(), c.errTestFails);
		// The second step passes its error test in every case, so the failure count must not move.
		// The largest estimate is that of the third case: 0.0208*4.0^2/2, about 0.17.
		ASSERT_EQ(ie.step(), 1);
		EXPECT_NEAR(ie.dt(), c.secondStep, 1e-9*c.secondStep);
		EXPECT_EQ(ie.numErrTestFails(), c.errTestFails);
	}
}


TEST(IntegratorImplicitEuler, SmallGrowthWaitsForTwentyStepsWithOneMatrix) {
	KorvinaTest::MessageRecorder recorder;
	// The norm is 0.2/2 = 0.1, hence 1/sqrt(0.6) = 1.29. The ramp's error estimate does not depend
	// on t, so the same factor is offered after every step of size 1.
	RampModel model(0.2);	// growth factor 1.29 at dt = 1
	model.m_dt0 = 1;
	IntegratorImplicitEuler ie;
	ie.m_dtMax = 1e6;
	ie.m_relTol = 1e-12;
	ie.m_absTol = 1;
	LESDense les;
	ie.init(&model, 0, model.y0(), &les, nullptr, nullptr);
	std::vector<double> steps;
	for (int i = 0; i < 21; ++i) {
		ASSERT_EQ(ie.step(), 1);
		steps.push_back(ie.dt());
	}
	// The count stays at one even though the last of the 21 steps already uses a larger step size.
	EXPECT_EQ(ie.numJacSetups(), 1u);
	for (int i = 0; i < 20; ++i)
		EXPECT_EQ(steps[i], 1.0) << i;
	EXPECT_NEAR(steps[20], 1/(std::sqrt(0.6) + 1e-6), 1e-9);
}


TEST(IntegratorImplicitEuler, StopTimeEndsTheStep) {
	KorvinaTest::MessageRecorder recorder;
	GrowthModel model(-1e-4);
	model.m_dt0 = 100;
	IntegratorImplicitEuler ie;
	ie.m_dtMax = 100;
	ie.m_relTol = 1e-2;
	// The second step would run from 100 to 200 and is cut to 50. The end time is compared without
	// tolerance, as the stop time must be met exactly, by the integrator and by the model.
	ie.m_stopTime = 150;
	LESDense les;
	ie.init(&model, 0, model.y0(), &les, nullptr, nullptr);
	ASSERT_EQ(ie.step(), 1);
	ASSERT_EQ(ie.step(), 1);
	EXPECT_EQ(ie.t(), 150);
	EXPECT_EQ(model.m_t, 150);
	// The cut does not carry over into dt(), which still gives the regular step size.
	EXPECT_EQ(ie.dt(), 100);
}


TEST(IntegratorImplicitEuler, SingularIterationMatrixHalvesTheStep) {
	KorvinaTest::MessageRecorder recorder;
	// I - dt*J = 0 for dt = 1/a: the factorisation fails and must not be solved with
	GrowthModel model(0.01);
	model.m_dt0 = 100;
	IntegratorImplicitEuler ie;
	// With the halved step the predictor is 1.5 and the solution 2, an error estimate of 0.25. The
	// wide tolerances let it pass, so the singular matrix is the sole reason for a smaller step.
	ie.m_relTol = 1;
	ie.m_absTol = 1;
	LESDense les;
	ie.init(&model, 0, model.y0(), &les, nullptr, nullptr);
	ASSERT_EQ(ie.step(), 1);
	EXPECT_EQ(ie.dt(), 50);
	EXPECT_EQ(ie.t(), 50);
	// 1 - 0.01*50 = 0.5, so one backward Euler step doubles the start value.
	EXPECT_NEAR(ie.y_out(50)[0], 1/(1 - 0.01*50), 1e-6);
}


TEST(IntegratorImplicitEuler, InitFailures) {
	KorvinaTest::MessageRecorder recorder;
	GrowthModel model(-1e-4);
	IntegratorImplicitEuler ie;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { ie.init(&model, 0, model.y0(), nullptr, nullptr, nullptr); }),
			  "Expected valid pointer to LES-solver object.|[IntegratorImplicitEuler::init]");
	LESDense les;
	// Two tolerances for a model with one unknown.
	ie.m_absTolVec = {1e-6, 1e-6};
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { ie.init(&model, 0, model.y0(), &les, nullptr, nullptr); }),
			  "Invalid size of absTolVec.|[IntegratorImplicitEuler::init]");
	// Without clearing, the size check would throw again before the model is evaluated.
	ie.m_absTolVec.clear();
	// The failing evaluation is given as a running number, so it is set relative to the calls made
	// so far; + 1 means the very next one.
	model.m_failAtEval = model.m_ydotCalls + 1;
	model.m_failCode = 2;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { ie.init(&model, 0, model.y0(), &les, nullptr, nullptr); }),
			  "Error initializing the model in ydot(): failed setting the initial states.|[IntegratorImplicitEuler::init]");
}


TEST(IntegratorRungeKutta45, ReproducesTheDormandPrinceSolution) {
	KorvinaTest::MessageRecorder recorder;
	for (double z : {-0.5, -0.1, 0.2}) {
		SCOPED_TRACE(z);
		const double h = 10;
		GrowthModel model(z/h);
		IntegratorRungeKutta45 rk(h);
		// Wide tolerances make sure that the first attempt with the full h is accepted.
		rk.m_relTol = 1;
		rk.m_absTol = 1;
		rk.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
		ASSERT_EQ(rk.step(), 1);
		EXPECT_EQ(rk.t(), h);
		// For z = -0.5 the polynomial gives 0.6065365 and exp(z) 0.6065307. A tolerance of 1e-14
		// therefore checks the method's own coefficients and not just its accuracy.
		EXPECT_NEAR(rk.y_out(h)[0], dormandPrinceFactor(z), 1e-14);
		// six evaluations per step after the one of init
		EXPECT_EQ(rk.numRHSEvals(), 7u);
	}
}


TEST(IntegratorRungeKutta45, FifthOrderConvergence) {
	KorvinaTest::MessageRecorder recorder;
	double errors[2];
	const double steps[2] = {0.2, 0.1};
	for (int k = 0; k < 2; ++k) {
		GrowthModel model(-1);
		IntegratorRungeKutta45 rk(steps[k]);
		// Keeps the step at its start size; the wide tolerances would otherwise let it grow and
		// there would be no single h to relate the error to.
		rk.m_dtMax = steps[k];
		rk.m_relTol = 1;
		rk.m_absTol = 1;
		rk.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
		// The margin absorbs rounding: a sum of ten times 0.2 that ends just below 2 must not
		// cause another step.
		while (rk.t() < 2 - 1e-9)
			ASSERT_EQ(rk.step(), 1);
		errors[k] = std::fabs(rk.y_out(rk.t())[0] - std::exp(-rk.t()));
	}
	// A global error proportional to h^5 falls by a factor of 32 when h is halved, and log2(32) =
	// 5.
	double order = std::log2(errors[0]/errors[1]);
	EXPECT_NEAR(order, 5, 0.3);
}


TEST(IntegratorRungeKutta45, StepSizeRule) {
	KorvinaTest::MessageRecorder recorder;
	GrowthModel model(-1e-3);
	IntegratorRungeKutta45 rk(1);
	rk.m_dtMax = 1000;
	rk.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
	ASSERT_EQ(rk.step(), 1);
	// tiny error: growth by at most 20, damped by the start value of the previous error
	EXPECT_LE(rk.dtNext(), 20*rk.dt());
	EXPECT_GT(rk.dtNext(), rk.dt());
	for (int i = 0; i < 50; ++i)
		ASSERT_EQ(rk.step(), 1);
	EXPECT_LE(rk.dtNext(), 1000);
}


TEST(IntegratorRungeKutta45, NotANumberAndRecoverableErrorsRejectTheStep) {
	KorvinaTest::MessageRecorder recorder;
	GrowthModel model(-1e-3);
	IntegratorRungeKutta45 rk(10);
	rk.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
	// The third evaluation from here lies inside the step, which takes six. The step is then
	// rejected once and repeated with 5 instead of 10.
	model.m_failAtEval = model.m_ydotCalls + 3;
	model.m_failCode = 1;
	ASSERT_EQ(rk.step(), 1);
	EXPECT_EQ(rk.numRejected(), 1u);
	EXPECT_EQ(rk.dt(), 5);
	EXPECT_NEAR(rk.y_out(rk.t())[0], std::exp(-1e-3*5), 1e-10);

	// The same kind of failure with code 2 is not retried but thrown out of step().
	model.m_failAtEval = model.m_ydotCalls + 2;
	model.m_failCode = 2;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { rk.step(); }),
			  "Aborting simulation (signaled from within model).|[IntegratorRungeKutta45::step]");
}


TEST(IntegratorExplicitEuler, StepsAndStateRestoration) {
	KorvinaTest::MessageRecorder recorder;
	GrowthModel model(-1e-2);
	model.m_dt0 = 2;
	IntegratorExplicitEuler ee;
	ee.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
	ASSERT_EQ(ee.step(), 1);
	EXPECT_DOUBLE_EQ(ee.y_out(2)[0], 1 - 0.02);
	EXPECT_DOUBLE_EQ(ee.y_out(0)[0], 1);
	// Between the ends of the step y_out() interpolates linearly: halfway between 1 and 0.98 lies
	// 0.99.
	EXPECT_DOUBLE_EQ(ee.y_out(1)[0], 1 - 0.01);
	unsigned int evals = ee.numRHSEvals();
	// another component moved the model
	model.setTime(1);
	ASSERT_EQ(ee.step(), 1);
	// The right-hand side does not depend on t, so the values alone would not reveal the moved
	// model; the number of evaluations does.
	EXPECT_EQ(ee.numRHSEvals(), evals + 2);
	EXPECT_DOUBLE_EQ(ee.y_out(4)[0], (1 - 0.02)*(1 - 0.02));

	// a recoverable model error repeats the step with half the step size
	model.m_failAtEval = model.m_ydotCalls + 1;
	model.m_failCode = 1;
	ASSERT_EQ(ee.step(), 1);
	EXPECT_DOUBLE_EQ(ee.t(), 5);
	// The step from 4 to 5 has half the size and contributes the factor 1 - 0.01. The halving
	// holds for this step alone: dt() is 2 afterwards.
	EXPECT_DOUBLE_EQ(ee.y_out(5)[0], (1 - 0.02)*(1 - 0.02)*(1 - 0.01));
	EXPECT_EQ(ee.dt(), 2);

	model.m_failAtEval = model.m_ydotCalls + 1;
	model.m_failCode = 2;
	// Unlike the Runge-Kutta integrator, this one reports a final model error by its return value,
	// and the time stays at the last good step.
	EXPECT_EQ(ee.step(), -1);
	EXPECT_DOUBLE_EQ(ee.t(), 5);
}


TEST(IntegratorExplicitEuler, SmallStepSizeInScientificNotation) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	GrowthModel model(-1e-2);
	IntegratorExplicitEuler ee;
	ee.m_dt = 5e-6;
	ee.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
	ee.writeStatisticsHeader(ZEK::Path(dir.str()), false);
	ee.step();
	ee.writeStatistics();
	ee.writeStatisticsHeader(ZEK::Path(dir.str()), true);	// appending closes the first stream
	std::ifstream in(dir.path("integrator_ExplicitEuler_stats.tsv"));
	std::string header, row;
	std::getline(in, header);
	std::getline(in, row);
	// The step size is the last column of the row; the 14 characters are three blanks and the 11
	// of the number.
	EXPECT_EQ(row.substr(row.size() - 14), "   5.00000e-06");
}


TEST(LESBand, ModelEvaluationsPerSetupAndSolution) {
	KorvinaTest::MessageRecorder recorder;
	DiffusionModel model(6, 1e-7, 0.06);
	IntegratorImplicitEuler ie;	// selects the own path
	std::vector<double> ydot(6);
	// The solvers need the derivatives at the same state that setup() gets, so the state is set
	// before ydot() is called.
	model.setY(model.y0());
	model.ydot(ydot.data());
	std::vector<double> b = {1, 2, 3, 4, 5, 6};

	LESDense dense;
	dense.init(&model, &ie, nullptr, nullptr);
	ASSERT_EQ(dense.setup(model.y0(), ydot.data(), 1e4), 0);
	EXPECT_EQ(dense.numRHSEvals(), 6);
	// solve() replaces the right-hand side by the solution, hence the copies of b.
	std::vector<double> xDense = b;
	dense.solve(xDense.data());

	struct Case {
		int mu, ml;
		int evaluations;
	};
	// Columns further apart than the band width share an evaluation, so mu + ml + 1 are enough,
	// but never more than the six columns: 0+0+1 = 1, 1+1+1 = 3, 5+5+1 = 11 and 9+9+1 = 19 both
	// become 6.
	const Case cases[] = {{0, 0, 1}, {1, 1, 3}, {5, 5, 6}, {9, 9, 6}};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::to_string(c.mu) + "/" + std::to_string(c.ml));
		LESBand band(c.mu, c.ml);
		band.init(&model, &ie, nullptr, nullptr);
		ASSERT_EQ(band.setup(model.y0(), ydot.data(), 1e4), 0);
		EXPECT_EQ(band.numRHSEvals(), c.evaluations);
		EXPECT_EQ(band.numJacEvals(), 1);
		// A purely diagonal band leaves out the coupling of neighbours and solves another system,
		// so it is not compared with the dense solution.
		if (c.mu >= 1) {
			std::vector<double> x = b;
			band.solve(x.data());
			for (unsigned int i = 0; i < 6; ++i)
				EXPECT_NEAR(x[i], xDense[i], 1e-6*std::fabs(xDense[i]));
		}
	}
}


TEST(LESDense, RefusedWithOtherIntegrators) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(2, 1e-4);
	IntegratorRungeKutta45 rk;
	LESDense dense;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { dense.init(&model, &rk, nullptr, nullptr); }),
			  "Error initialising Dense linear solver: solver is only defined for CVODE, IDA or implicit Euler "
			  "integrator|[LESDense::init]");
	LESBand band(1, 1);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { band.init(&model, &rk, nullptr, nullptr); }),
			  "Error initializing Band linear solver: solver is only defined for CVODE, IDA or implicit Euler "
			  "integrator|[LESBand::init]");
	// The size is refused as well, by an exception instead of a zero that a caller could take for
	// "nothing to store".
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { dense.serializationSize(); }),
			  "Currently, when generating FMUs with rollback capabilities, LESDense linear equation system solver "
			  "can only be used together with CVODE.|[LESDense::serializationSize]");
}
