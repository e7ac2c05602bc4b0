/*
 * Drives the CVODE integrator through small linear models with a known solution, using dense and
 * band solvers, and then probes single rules of its use. Each test passes a model and a linear
 * solver to init and only then calls step. The later tests cover the size check on the tolerance
 * vector, the separate buffer for interpolated output, the reaction to model status codes and the
 * silent mode.
 */
#include <gtest/gtest.h>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESDense.h>

#include "TestModels.h"

using namespace ODEKIT;
using namespace ODEKIT_Test;

namespace {

/*! Steps the integrator to the model's end time and returns the largest relative error seen at
	the step ends. */
double integrateToEnd(IntegratorInterface & integrator, LinearTestModel & model) {
	double maxErr = 0;
	while (integrator.t() < model.tEnd()) {
		EXPECT_EQ(integrator.step(), 1);
		// EXPECT_EQ doesn't leave the loop by itself, and a failing step that no longer advances t
		// would repeat forever.
		if (::testing::Test::HasFailure())
			break;
		// The last step can run past the end time. With tEnd = 100 and t = 103 the comparison
		// takes place at 100, on an interpolated value.
		double t = std::min(integrator.t(), model.tEnd());
		maxErr = std::max(maxErr, model.maxRelError(t, integrator.y_out(t)));
	}
	return maxErr;
}

} // namespace


TEST(IntegratorSundialsCVODE, DecayAndDiffusionWithDenseAndBandSolvers) {
	KorvinaTest::MessageRecorder recorder;
	struct Case {
		const char * name;
		// A factory rather than a model lets each case start from a fresh one; the unique_ptr in
		// the loop takes ownership.
		std::function<LinearTestModel *()> model;
		bool band;
	};
	std::vector<Case> cases = {
		{"decay n=1 dense", [] { return new DecayModel(1, 1e-4); }, false},
		{"decay n=3 dense", [] { return new DecayModel(3, 1e-4); }, false},
		{"decay n=3 band", [] { return new DecayModel(3, 1e-4); }, true},
		{"diffusion n=20 band", [] { return new DiffusionModel(20, 1e-7, 0.2); }, true},
		{"diffusion n=20 dense", [] { return new DiffusionModel(20, 1e-7, 0.2); }, false}
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		std::unique_ptr<LinearTestModel> model(c.model());
		std::unique_ptr<LESInterface> les;
		if (c.band)
			les.reset(new LESBand(1, 1));
		else
			les.reset(new LESDense);
		// Declared after the model and the solver, so it is destroyed first, while the pointers it
		// received are still valid.
		IntegratorSundialsCVODE cvode;
		cvode.m_relTol = 1e-7;
		cvode.m_absTol = 1e-10;
		cvode.init(model.get(), model->t0(), model->y0(), les.get(), nullptr, nullptr);
		EXPECT_LT(integrateToEnd(cvode, *model), 1e-4);
		EXPECT_GT(cvode.statisticsValue(IntegratorSundialsCVODE::SK_Steps), 5);
		EXPECT_GT(cvode.statisticsValue(IntegratorSundialsCVODE::SK_LSJacEvals), 0);
	}
}


TEST(IntegratorSundialsCVODE, AbsoluteToleranceVector) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(3, 1e-4);
	LESDense les;
	IntegratorSundialsCVODE cvode;
	cvode.m_absTolVec = {1e-8, 1e-8};
	try {
		cvode.init(&model, 0, model.y0(), &les, nullptr, nullptr);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Invalid size of absTolVec.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[IntegratorSundialsCVODE::init]");
	}
	// A vector that is too long is accepted: the fourth entry belongs to no unknown. This also
	// shows that init can be called again on an object whose first init threw.
	cvode.m_absTolVec = {1e-8, 1e-8, 1e-8, 1e300};
	cvode.init(&model, 0, model.y0(), &les, nullptr, nullptr);
	EXPECT_EQ(cvode.step(), 1);
}


TEST(IntegratorSundialsCVODE, SolutionAtIntegratorTimeIsNotTheInterpolationBuffer) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(3, 1e-4);
	LESDense les;
	IntegratorSundialsCVODE cvode;
	cvode.init(&model, 0, model.y0(), &les, nullptr, nullptr);
	for (int i = 0; i < 10; ++i)
		ASSERT_EQ(cvode.step(), 1);
	const double t = cvode.t();
	const double * y = cvode.y_out(t);
	// y points at memory of the integrator, so its values are copied to find out whether the
	// interpolation in the next line overwrites them.
	std::vector<double> copy(y, y + 3);
	const double * yEarlier = cvode.y_out(t - 0.5*cvode.dt());
	EXPECT_NE(yEarlier, y);
	EXPECT_EQ(std::vector<double>(y, y + 3), copy);
	EXPECT_LT(model.maxRelError(t - 0.5*cvode.dt(), yEarlier), 1e-3);
	// just after the integrator time (output times within 1e-8 s belong to this step)
	EXPECT_EQ(std::vector<double>(cvode.y_out(t + 5e-9), cvode.y_out(t + 5e-9) + 3), copy);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { cvode.y_out(t + 1e6); }),
			  "Cannot interpolate values.|[IntegratorSundialsCVODE::y_out]");
}


TEST(IntegratorSundialsCVODE, ModelStatusCodes) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(1, 1e-4);
	LESDense les;
	IntegratorSundialsCVODE cvode;
	cvode.init(&model, 0, model.y0(), &les, nullptr, nullptr);
	ASSERT_EQ(cvode.step(), 1);
	// m_failAtEval is an absolute call number, so the calls so far plus one hits the very next
	// ydot call. Code 1 is recoverable: the step still succeeds, with a single warning.
	model.m_failAtEval = model.m_ydotCalls + 1;
	model.m_failCode = 1;
	EXPECT_EQ(cvode.step(), 1);
	EXPECT_EQ(recorder.count(ZEK::MessageType::Warning,
							 "ydot() function (in physical model) returned with 'recoverable error' at time t="), 1);
	// The call counter has moved on during the last step and must be read again. Code 2 makes the
	// step return -1.
	model.m_failAtEval = model.m_ydotCalls + 1;
	model.m_failCode = 2;
	EXPECT_EQ(cvode.step(), -1);
	EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "CVODE step failed at t="), 1);
	EXPECT_GE(recorder.count(ZEK::MessageType::Error, "Error in CVODE Integrator module '"), 1);
}


TEST(IntegratorSundialsCVODE, SilentInitPostsNothing) {
	DecayModel model(1, 1e-4);
	LESDense les;
	IntegratorSundialsCVODE cvode;
	cvode.m_nonlinConvCoef = 0.2;
	cvode.m_maxNonLinIters = 4;
	{
		// The inner scope ends this recorder before the second one starts, so the two settings
		// messages can't mix with those of the silent init.
		KorvinaTest::MessageRecorder recorder;
		cvode.init(&model, 0, model.y0(), &les, nullptr, nullptr);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Progress, "Setting NonlinConvCoef to 0.2.\n"), 1);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Progress, "Setting MaxNonLinIters (maxcor) to 4.\n"), 1);
	}
	KorvinaTest::MessageRecorder recorder;
	cvode.setSilent(true);
	cvode.init(&model, 0, model.y0(), &les, nullptr, nullptr);
	EXPECT_TRUE(recorder.m_entries.empty());
	EXPECT_EQ(cvode.step(), 1);
}
