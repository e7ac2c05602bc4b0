#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <ODEKIT/IntegratorExplicitEuler.h>
#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorRungeKutta45.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESDense.h>
#include <ODEKIT/OutputScheduler.h>
#include <ODEKIT/SolverControlFramework.h>

#include "TestModels.h"

using namespace ODEKIT;
using namespace ODEKIT_Test;

namespace {

enum IntegratorKind { CVODE, ImplicitEuler, ExplicitEuler, RK45 };

const char * kindName(IntegratorKind k) {
	switch (k) {
		case CVODE : return "CVODE";
		case ImplicitEuler : return "ImplicitEuler";
		case ExplicitEuler : return "ExplicitEuler";
		default : return "RK45";
	}
}

/*! The numerics a model gets for one integrator kind. */
struct Numerics {
	explicit Numerics(IntegratorKind kind) {
		switch (kind) {
			case CVODE : {
				IntegratorSundialsCVODE * cvode = new IntegratorSundialsCVODE;
				cvode->m_relTol = 1e-7;
				cvode->m_absTol = 1e-10;
				m_integrator.reset(cvode);
			} break;
			case ImplicitEuler : {
				IntegratorImplicitEuler * ie = new IntegratorImplicitEuler;
				ie->m_relTol = 1e-5;
				ie->m_absTol = 1e-8;
				m_integrator.reset(ie);
				m_les.reset(new LESDense);
			} break;
			case ExplicitEuler :
				m_integrator.reset(new IntegratorExplicitEuler);
				break;
			case RK45 : {
				IntegratorRungeKutta45 * rk = new IntegratorRungeKutta45;
				rk->m_relTol = 1e-8;
				rk->m_absTol = 1e-10;
				m_integrator.reset(rk);
			} break;
		}
	}
	void attach(LinearTestModel & model) {
		model.m_integrator = m_integrator.get();
		model.m_les = m_les.get();
	}
	std::unique_ptr<IntegratorInterface>	m_integrator;
	std::unique_ptr<LESInterface>			m_les;
};

/*! Largest relative error over all outputs of a run. */
double maxOutputError(const LinearTestModel & model) {
	double err = 0;
	for (std::size_t i = 0; i < model.m_outputTimes.size(); ++i)
		err = std::max(err, model.maxRelError(model.m_outputTimes[i], model.m_outputValues[i].data()));
	return err;
}

/*! Returns the same time twice. */
class StuckScheduler : public OutputScheduler {
public:
	double nextOutputTime(double t) override { return t < 3600 ? 3600 : t; }
};

} // namespace


TEST(SolverControlFramework, DefaultOutputScheduler) {
	OutputScheduler scheduler;
	EXPECT_EQ(scheduler.nextOutputTime(0), 3600);
	EXPECT_EQ(scheduler.nextOutputTime(3600), 7200);
	EXPECT_EQ(scheduler.nextOutputTime(3599.99), 3600);
	EXPECT_EQ(scheduler.nextOutputTime(-1800), 0);
}


TEST(SolverControlFramework, EveryIntegratorReachesTheExactSolution) {
	KorvinaTest::MessageRecorder recorder;
	struct Case {
		IntegratorKind kind;
		int model;		// 0 decay n=1, 1 decay n=3, 2 diffusion
		double tolerance;
	};
	const Case cases[] = {
		{CVODE, 0, 1e-4}, {CVODE, 1, 1e-4}, {CVODE, 2, 1e-4},
		{ImplicitEuler, 0, 1e-2}, {ImplicitEuler, 1, 1e-2}, {ImplicitEuler, 2, 1e-2},
		{ExplicitEuler, 0, 5e-3}, {ExplicitEuler, 1, 5e-3}, {ExplicitEuler, 2, 5e-3},
		{RK45, 0, 1e-6}, {RK45, 1, 1e-6}, {RK45, 2, 1e-6}
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(kindName(c.kind)) + " model " + std::to_string(c.model));
		std::unique_ptr<LinearTestModel> model;
		if (c.model == 0)
			model.reset(new DecayModel(1, 3e-5));
		else if (c.model == 1)
			model.reset(new DecayModel(3, 3e-5));
		else
			model.reset(new DiffusionModel(20, 1e-7, 0.2));
		model->m_dt0 = 10;
		Numerics numerics(c.kind);
		numerics.attach(*model);
		SolverControlFramework framework(model.get());
		framework.restart(0);

		ASSERT_EQ(model->m_outputTimes.size(), 11u);
		EXPECT_EQ(model->m_outputTimes.front(), 0);
		EXPECT_EQ(model->m_outputTimes.back(), 36000);
		// step ends are exact within the tolerance; outputs within a step are interpolated
		// (linearly by the own integrators)
		EXPECT_LT(model->m_maxStepError, c.tolerance);
		EXPECT_LT(maxOutputError(*model), c.kind == CVODE ? c.tolerance : 2e-2);
		EXPECT_EQ(model->m_finalizeCalls, 1u);
		EXPECT_GE(numerics.m_integrator->t(), model->tEnd());
	}
}


TEST(SolverControlFramework, DefaultsForAModelWithoutNumerics) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(3, 1e-4);
	model.m_tEnd = 7200;
	SolverControlFramework framework(&model);
	EXPECT_NE(dynamic_cast<IntegratorSundialsCVODE *>(framework.integrator()), nullptr);
	EXPECT_NE(dynamic_cast<LESDense *>(framework.lesSolver()), nullptr);
	EXPECT_EQ(recorder.count(ZEK::MessageType::Progress, "Creating generic Dense LES solver.\n"), 1);
	framework.restart(0);
	EXPECT_EQ(model.m_outputTimes, (std::vector<double>{0, 3600, 7200}));
}


TEST(SolverControlFramework, ExplicitIntegratorWithLinearSolverIsRefused) {
	DecayModel model(1, 1e-4);
	IntegratorRungeKutta45 rk;
	LESDense les;
	model.m_integrator = &rk;
	model.m_les = &les;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { SolverControlFramework framework(&model); }),
			  "Providing LES solvers for explicit integrators is not needed and hence treated as an error."
			  "|[SolverControlFramework::setModel]");
}


TEST(SolverControlFramework, RunWithStartAtEndTimeTakesNoStep) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	DecayModel model(1, 1e-4);
	model.m_tEnd = 0;
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	framework.restart(0);
	EXPECT_EQ(model.m_outputTimes, std::vector<double>{0});
	EXPECT_EQ(model.m_finalizeCalls, 1u);
	EXPECT_EQ(std::filesystem::file_size(dir.path("restart.bin")), 0u);
	EXPECT_NE(recorder.find(ZEK::MessageType::Progress, "Running solver from time t=0 (" + model.simTime2DateTimeString(0) + ")\n"), nullptr);
}


TEST(SolverControlFramework, SchedulerReturningTheSameTimeEndsTheRun) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(1, 1e-4);
	StuckScheduler scheduler;
	model.m_scheduler = &scheduler;
	SolverControlFramework framework(&model);
	try {
		framework.restart(0);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		std::vector<std::string> msgs = KorvinaTest::messages(ex);
		ASSERT_EQ(msgs.size(), 2u);
		EXPECT_EQ(msgs[0], "Output scheduler returned output time 3600, which is <= last output time 3600.");
		EXPECT_EQ(msgs[1], "Error during integration.");
	}
}


TEST(SolverControlFramework, ModelErrorsOnDemand) {
	struct Case {
		IntegratorKind kind;
		int failCode;
		const char * innerMessage;	// null: the run succeeds
	};
	const Case cases[] = {
		{CVODE, 1, nullptr}, {ImplicitEuler, 1, nullptr}, {ExplicitEuler, 1, nullptr}, {RK45, 1, nullptr},
		{CVODE, 2, "Error during integrator step call."},
		{ImplicitEuler, 2, "Aborting simulation (signaled from within model)."},
		{ExplicitEuler, 2, "Error during integrator step call."},
		{RK45, 2, "Aborting simulation (signaled from within model)."}
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(kindName(c.kind)) + " code " + std::to_string(c.failCode));
		KorvinaTest::MessageRecorder recorder;
		DecayModel model(3, 3e-5);
		model.m_dt0 = 10;
		model.m_failAtEval = 40;
		model.m_failCode = c.failCode;
		Numerics numerics(c.kind);
		numerics.attach(model);
		SolverControlFramework framework(&model);
		if (c.innerMessage == nullptr) {
			framework.restart(0);
			EXPECT_LT(model.m_maxStepError, 1e-2);
			EXPECT_EQ(model.m_outputTimes.back(), 36000);
		}
		else {
			try {
				framework.restart(0);
				ADD_FAILURE() << "no exception";
			}
			catch (ZEK::Exception & ex) {
				std::vector<std::string> msgs = KorvinaTest::messages(ex);
				EXPECT_EQ(msgs.back(), "Error during integration.");
				EXPECT_NE(std::find(msgs.begin(), msgs.end(), c.innerMessage), msgs.end());
			}
		}
	}
}


TEST(SolverControlFramework, StopAfterInitialisation) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	std::string restartFile = dir.write("restart.bin", std::string(36, 'x'));
	DecayModel model(3, 3e-5);
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(restartFile);
	framework.m_stopAfterInit = true;
	framework.restart(0);
	EXPECT_EQ(recorder.count(ZEK::MessageType::Progress, "Stopping after successful initialization of integrator.\n"), 1);
	EXPECT_TRUE(model.m_outputTimes.empty());
	EXPECT_EQ(std::filesystem::file_size(restartFile), 36u);
}


TEST(SolverControlFramework, FinalStatisticsLines) {
	KorvinaTest::MessageRecorder recorder;
	DecayModel model(3, 3e-5);
	model.m_tEnd = 3600;
	SolverControlFramework framework(&model);
	framework.restart(0);
	recorder.m_entries.clear();
	framework.writeStatistics();
	ASSERT_GE(recorder.m_entries.size(), 6u);
	EXPECT_EQ(recorder.m_entries[0].msg, "\nSolver statistics\n");
	EXPECT_EQ(recorder.m_entries[0].fid, "[SolverControlFramework::writeStatistics]");
	const std::string & wall = recorder.m_entries[2].msg;
	EXPECT_EQ(wall.find("Wall clock time                            = "), 0u);
	EXPECT_EQ(wall.size(), std::string("Wall clock time                            = ").size() + 13 + 1);
	const std::string & output = recorder.m_entries[4].msg;
	EXPECT_EQ(output.find("Framework: Output writing                  = "), 0u);
	EXPECT_EQ(output.substr(output.size() - 8), " %)    \n");
}
