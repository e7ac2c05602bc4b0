#include <gtest/gtest.h>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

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
		if (::testing::Test::HasFailure())
			break;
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
		IntegratorSundialsCVODE cvode;
		cvode.m_relTol = 1e-7;
		cvode.m_absTol = 1e-10;
		cvode.init(model.get(), model->t0(), model->y0(), les.get(), nullptr, nullptr);
		EXPECT_LT(integrateToEnd(cvode, *model), 1e-4);
		EXPECT_GT(cvode.statisticsValue(IntegratorSundialsCVODE::SK_Steps), 5);
		EXPECT_GT(cvode.statisticsValue(IntegratorSundialsCVODE::SK_LSJacEvals), 0);
	}
}
