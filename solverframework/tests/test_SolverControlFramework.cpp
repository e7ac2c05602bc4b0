#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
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

// RK45 is handled by the default branch, so that every path returns a name for the trace output.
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
	// Only implicit Euler gets a linear solver here. For the explicit kinds m_les has to stay
	// null, since the framework refuses an explicit integrator that comes with one.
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
	// Hands out raw pointers while the unique_ptr members keep ownership, so this object has to
	// live until the run is over. The tests declare it before the framework, which is therefore
	// destroyed first.
	void attach(LinearTestModel & model) {
		model.m_integrator = m_integrator.get();
		model.m_les = m_les.get();
	}
	std::unique_ptr<IntegratorInterface>	m_integrator;
	std::unique_ptr<LESInterface>			m_les;
};

/*! Largest relative error over all outputs of a run. */
double maxOutputError(const LinearTestModel & model) {
	// Relies on m_outputTimes and m_outputValues growing together, one entry each per output. A
	// run without outputs gives 0.
	double err = 0;
	for (std::size_t i = 0; i < model.m_outputTimes.size(); ++i)
		err = std::max(err, model.maxRelError(model.m_outputTimes[i], model.m_outputValues[i].data()));
	return err;
}

/*! Returns the same time twice. */
class StuckScheduler : public OutputScheduler {
public:
	// From t = 0 the answer is 3600, and from 3600 it is 3600 again, so the output time no longer
	// advances.
	double nextOutputTime(double t) override { return t < 3600 ? 3600 : t; }
};

} // namespace


TEST(SolverControlFramework, DefaultOutputScheduler) {
	OutputScheduler scheduler;
	// The result is the next full hour strictly after t: 3600 itself leads to 7200, while 3599.99
	// still leads to 3600. Negative times follow the same rule, so -1800 gives 0 and not -3600.
	EXPECT_EQ(scheduler.nextOutputTime(0), 3600);
	EXPECT_EQ(scheduler.nextOutputTime(3600), 7200);
	EXPECT_EQ(scheduler.nextOutputTime(3599.99), 3600);
	EXPECT_EQ(scheduler.nextOutputTime(-1800), 0);
}


// Twelve runs, each integrator on three models, against the exact solution. The tolerances differ
// by method: RK45 has the tightest and implicit Euler the widest.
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
		// Explicit Euler keeps this step for the whole run. With n = 1 and a rate of 3e-5 a step
		// multiplies by 0.9997 instead of exp(-0.0003); over 3600 steps this adds up to a relative
		// error of about 1.6e-4, well below the 5e-3 allowed.
		model->m_dt0 = 10;
		Numerics numerics(c.kind);
		numerics.attach(*model);
		SolverControlFramework framework(model.get());
		framework.restart(0);

		// One output at the start and one per hour up to 36000 s: 36000/3600 + 1 = 11. Being an
		// ASSERT, it also protects front() and back() below from an empty list.
		ASSERT_EQ(model->m_outputTimes.size(), 11u);
		EXPECT_EQ(model->m_outputTimes.front(), 0);
		EXPECT_EQ(model->m_outputTimes.back(), 36000);
		// step ends are exact within the tolerance; outputs within a step are interpolated
		// (linearly by the own integrators)
		EXPECT_LT(model->m_maxStepError, c.tolerance);
		EXPECT_LT(maxOutputError(*model), c.kind == CVODE ? c.tolerance : 2e-2);
		EXPECT_EQ(model->m_finalizeCalls, 1u);
		// The last step may pass the end time, so the integrator's own time is only bounded from
		// below, although the last output lies exactly at 36000 s.
		EXPECT_GE(numerics.m_integrator->t(), model->tEnd());
	}
}


// With neither integrator nor linear solver set in the model, the constructor creates CVODE and a
// dense solver. The message about the dense solver is sent at construction, so the recorder has to
// exist before the framework.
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


// The constructor itself throws, so no run is started. The expected text joins the message and the
// method that raised it with a '|'.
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


// Start and end time are both 0. The initial state is still written as an output and the model is
// still finalized, but the restart file is created without a block and stays at 0 bytes.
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
	// The framework must detect the repeated time itself: after the output at 3600 s the scheduler
	// offers 3600 s once more, and the run has to end with an error instead of writing that output
	// again or looping.
	model.m_scheduler = &scheduler;
	SolverControlFramework framework(&model);
	try {
		framework.restart(0);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		std::vector<std::string> msgs = KorvinaTest::messages(ex);
		// Exactly two messages are expected, the cause first and the context added by the
		// framework last.
		ASSERT_EQ(msgs.size(), 2u);
		EXPECT_EQ(msgs[0], "Output scheduler returned output time 3600, which is <= last output time 3600.");
		EXPECT_EQ(msgs[1], "Error during integration.");
	}
}


// The model reports a failure code from its derivative function during the run. With code 1 every
// integrator recovers and reaches the end time; with code 2 the run is aborted. The text of the
// abort depends on the integrator: CVODE and explicit Euler end with the general step error,
// implicit Euler and RK45 with the one that names the model.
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
			// One bound serves all four integrators, so it is as wide as the one for implicit
			// Euler in the accuracy test.
			EXPECT_LT(model.m_maxStepError, 1e-2);
			EXPECT_EQ(model.m_outputTimes.back(), 36000);
		}
		else {
			try {
				framework.restart(0);
				// ADD_FAILURE lets the remaining cases run, whereas FAIL would leave the whole
				// test here.
				ADD_FAILURE() << "no exception";
			}
			catch (ZEK::Exception & ex) {
				std::vector<std::string> msgs = KorvinaTest::messages(ex);
				EXPECT_EQ(msgs.back(), "Error during integration.");
				// Searched for anywhere in the chain, because other messages may stand before or
				// after it.
				EXPECT_NE(std::find(msgs.begin(), msgs.end(), c.innerMessage), msgs.end());
			}
		}
	}
}


TEST(SolverControlFramework, StopAfterInitialisation) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	// An existing restart file must survive a run that only initializes. Its size is still 36
	// bytes afterwards, while a run that really starts replaces the content, even if it takes no
	// step.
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
	// Drops the messages of the run, so that the indices below count from the first line of
	// writeStatistics().
	recorder.m_entries.clear();
	framework.writeStatistics();
	ASSERT_GE(recorder.m_entries.size(), 6u);
	EXPECT_EQ(recorder.m_entries[0].msg, "\nSolver statistics\n");
	EXPECT_EQ(recorder.m_entries[0].fid, "[SolverControlFramework::writeStatistics]");
	const std::string & wall = recorder.m_entries[2].msg;
	EXPECT_EQ(wall.find("Wall clock time                            = "), 0u);
	// After the label follow 13 characters for the value and its unit, and then the line break. A
	// change of the field width shows up here.
	EXPECT_EQ(wall.size(), std::string("Wall clock time                            = ").size() + 13 + 1);
	const std::string & output = recorder.m_entries[4].msg;
	EXPECT_EQ(output.find("Framework: Output writing                  = "), 0u);
	EXPECT_EQ(output.substr(output.size() - 8), " %)    \n");
}


namespace {

/*! y' = -k*y whose derivative turns into NaN after m_poisonTime (a model failing without a word). */
class PoisonedDecayModel : public DecayModel {
public:
	PoisonedDecayModel() : DecayModel(2, 3e-5) {}
	// Reports no failure, so the integrator or the framework has to notice the NaN. The comparison
	// is strict: at exactly 5000 s the derivative is still finite. Only state 1 is affected, state
	// 0 goes on decaying.
	void rhs(double t, const double * y, double * ydot) const override {
		DecayModel::rhs(t, y, ydot);
		if (t > m_poisonTime)
			ydot[1] = std::numeric_limits<double>::quiet_NaN();
	}
	double m_poisonTime = 5000;
};

/*! True when every value the model was given as output is a finite number. */
bool outputsFinite(const LinearTestModel & model) {
	for (const std::vector<double> & values : model.m_outputValues)
		for (double v : values)
			if (!std::isfinite(v))
				return false;
	return true;
}

} // namespace


namespace {

/*! Steps of 100 s whose solution turns into NaN after 5000 s, each reported as a success: what
	any integrator could hand over. */
class NaNAfterTimeIntegrator : public IntegratorInterface {
public:
	const char * identifier() const override { return "NaN after time"; }
	// Copies the start values and ignores the solver arguments, because step() never evaluates the
	// model.
	void init(ModelInterface * model, double t0, const double * y0, LESInterface *, PrecondInterface *,
			  JacobianInterface *) override
	{
		m_t = t0;
		m_y.assign(y0, y0 + model->n());
	}
	// Returns success even for the step that makes the NaN. The steps end at 100, 200 and so on:
	// the one to 5000 s is still finite, the one to 5100 s is the first bad one.
	int step() override {
		m_t += 100;
		if (m_t > 5000)
			m_y.back() = std::numeric_limits<double>::quiet_NaN();
		return 1;
	}
	double t() const override { return m_t; }
	double dt() const override { return 100; }
	// Ignores the requested time, as the state stays constant until the last value turns into NaN.
	const double * y_out(double) override { return m_y.data(); }
	double				m_t = 0;
	std::vector<double>	m_y;
};

} // namespace


// a solution that is no longer a number ends the run with an error naming the time and the state,
// whichever integrator made it; the outputs before stay, none of them holds such a value
TEST(SolverControlFramework, NoIntegratorWritesANonFiniteSolution) {
	KorvinaTest::MessageRecorder recorder;
	PoisonedDecayModel model;
	NaNAfterTimeIntegrator integrator;
	model.m_integrator = &integrator;
	LESDense les;
	model.m_les = &les;
	SolverControlFramework framework(&model);
	std::vector<std::string> msgs;
	try {
		framework.restart(0);
		ADD_FAILURE() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		msgs = KorvinaTest::messages(ex);
	}
	ASSERT_EQ(msgs.size(), 2u);
	// The model has two states and the integrator spoils the last one, hence state #1. The time is
	// the end of the 51st step.
	EXPECT_EQ(msgs[0], "The solution is not a finite number at t=5100 s (" + model.simTime2DateTimeString(5100)
			  + "): state #1 is 1.#QNAN.");
	EXPECT_EQ(msgs[1], "Error during integration.");
	EXPECT_TRUE(outputsFinite(model));
	// The next output would be due at 7200 s, which the run never reaches.
	EXPECT_EQ(model.m_outputTimes, (std::vector<double>{0, 3600}));
	EXPECT_EQ(model.m_finalizeCalls, 0u);
	EXPECT_EQ(model.m_stepTimes.back(), 5000) << "the model is not told of the failed step";

	// the own integrators with a derivative that fails after 5000 s end with an error too
	for (IntegratorKind kind : { ExplicitEuler, RK45 }) {
		// Only the exception type is checked for these integrators, because the message may come
		// from the integrator or from the framework, depending on who notices the NaN first.
		SCOPED_TRACE(kindName(kind));
		PoisonedDecayModel poisoned;
		poisoned.m_dt0 = 10;
		Numerics numerics(kind);
		numerics.attach(poisoned);
		SolverControlFramework run(&poisoned);
		EXPECT_THROW(run.restart(0), ZEK::Exception);
		EXPECT_TRUE(outputsFinite(poisoned));
		EXPECT_EQ(poisoned.m_finalizeCalls, 0u);
	}
}


// a fixed explicit Euler step beyond the stability limit grows the solution until it overflows:
// the run stops there instead of writing -nan rows and reporting success
TEST(SolverControlFramework, UnstableExplicitEulerRunStopsWithAnError) {
	KorvinaTest::MessageRecorder recorder;
	// Each step multiplies by 1 - 10*1 = -9. Starting near 1, the magnitude passes the largest
	// double, about 1.8e308, after some 324 steps.
	DecayModel model(1, 1.0);			// y' = -y: the factor per step of 10 s is -9
	model.m_dt0 = 10;
	Numerics numerics(ExplicitEuler);
	numerics.attach(model);
	SolverControlFramework framework(&model);
	std::string first;
	try {
		framework.restart(0);
		ADD_FAILURE() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		first = KorvinaTest::messages(ex).front();
	}
	// rfind() with position 0 tests for a prefix. Time and value are left open, as the state may
	// be reported as an infinity or as a NaN.
	EXPECT_EQ(first.rfind("The solution is not a finite number at t=", 0), 0u) << first;
	EXPECT_NE(first.find("state #0 is "), std::string::npos) << first;
	EXPECT_TRUE(outputsFinite(model));
}


// the first step of every integrator is a finite number above 0 (CVODE: 0 lets it choose), within
// the limits it is given; 0 or 5e-324 s made the explicit Euler run stand still at t = 0
TEST(Integrators, FirstStepIsAFiniteNumberWithinTheLimits) {
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	struct Case { IntegratorKind kind; double dt0; bool accepted; };
	// An infinite step is accepted, because the largest step of 600 s set below cuts it down. NaN
	// and negative values are refused for each integrator, even one as small as -1e-300.
	const Case cases[] = {
		{ CVODE, 0, true }, { CVODE, NaN, false }, { CVODE, inf, true }, { CVODE, -1, false },
		{ ImplicitEuler, 0, false }, { ImplicitEuler, NaN, false }, { ImplicitEuler, -1, false }, { ImplicitEuler, inf, true },
		{ ExplicitEuler, 0, false }, { ExplicitEuler, NaN, false }, { ExplicitEuler, -1, false }, { ExplicitEuler, inf, true },
		{ RK45, 0, false }, { RK45, NaN, false }, { RK45, -1e-300, false }, { RK45, inf, true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(kindName(c.kind)) + " " + std::to_string(c.dt0));
		KorvinaTest::MessageRecorder recorder;
		DecayModel model(1, 3e-5);
		model.m_dt0 = c.dt0;
		model.m_tEnd = 7200;
		Numerics numerics(c.kind);
		numerics.attach(model);
		// The limit has a different name in CVODE and is no part of the interface used here, so
		// each type is tried in turn; a cast that does not match gives null and is skipped.
		if (IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(numerics.m_integrator.get()))
			cvode->m_maxStep = 600;
		if (IntegratorImplicitEuler * ie = dynamic_cast<IntegratorImplicitEuler *>(numerics.m_integrator.get()))
			ie->m_dtMax = 600;
		if (IntegratorExplicitEuler * ee = dynamic_cast<IntegratorExplicitEuler *>(numerics.m_integrator.get()))
			ee->m_dtMax = 600;
		if (IntegratorRungeKutta45 * rk = dynamic_cast<IntegratorRungeKutta45 *>(numerics.m_integrator.get()))
			rk->m_dtMax = 600;
		SolverControlFramework framework(&model);
		if (!c.accepted) {
			std::vector<std::string> msgs;
			try {
				framework.restart(0);
			}
			catch (ZEK::Exception & ex) {
				msgs = KorvinaTest::messages(ex);
			}
			// Stops before front() and back() are called on an empty list when nothing was thrown.
			ASSERT_FALSE(msgs.empty()) << "no exception";
			EXPECT_EQ(msgs.front().rfind("Invalid initial step size ", 0), 0u) << msgs.front();
			EXPECT_EQ(msgs.back(), "Initialization of Integrator failed.");
			// The step size is checked during initialization, before the output at the start time
			// is written.
			EXPECT_TRUE(model.m_outputTimes.empty());
			continue;
		}
		framework.restart(0);
		EXPECT_EQ(model.m_outputTimes.back(), 7200);
		EXPECT_TRUE(outputsFinite(model));
		// Only explicit Euler has a step that stays fixed; the others adapt theirs, so an exact
		// comparison would not hold for them.
		if (c.kind == ExplicitEuler) {
			EXPECT_EQ(numerics.m_integrator->dt(), 600) << "the fixed step keeps to the largest step";
		}
	}
}


TEST(IntegratorExplicitEuler, FixedStepKeepsToTheStepLimits) {
	KorvinaTest::MessageRecorder recorder;
	struct Case { double dt0; double dtMin; double dtMax; double expected; };
	// The step is raised to dtMin and cut to dtMax, where a dtMax of 0 means no upper limit: 86400
	// becomes 1800, 1e-3 becomes 1, and 60 without limits stays 60.
	const Case cases[] = {
		{ 86400, 0, 1800, 1800 },		// a day's step with the largest step of 30 min
		{ 1e-3, 1, 1800, 1 },			// raised to the smallest step
		{ 5e-324, 1e-10, 0, 1e-10 },
		{ 60, 0, 0, 60 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.dt0);
		DecayModel model(1, 3e-5);
		model.m_dt0 = c.dt0;
		IntegratorExplicitEuler ee;
		ee.m_dtMin = c.dtMin;
		ee.m_dtMax = c.dtMax;
		// The integrator is driven directly, without framework, linear solver, preconditioner or
		// Jacobian, so dt() shows what init() made of the step before anything else could change
		// it.
		ee.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
		EXPECT_EQ(ee.dt(), c.expected);
		ASSERT_EQ(ee.step(), 1);
		EXPECT_EQ(ee.t(), c.expected);
	}
	// a step that rounding loses at a late time does not stand still
	DecayModel model(1, 3e-5);
	// Doubles near 1e9 lie about 1.2e-7 apart, so 1e9 + 1e-12 rounds back to 1e9. The step has to
	// return an error code and leave the time as it was; reported as a success, it would repeat
	// forever.
	model.m_dt0 = 1e-12;
	IntegratorExplicitEuler ee;
	ee.init(&model, 1e9, model.y0(), nullptr, nullptr, nullptr);
	EXPECT_EQ(ee.step(), -2);
	EXPECT_EQ(ee.t(), 1e9);
}
