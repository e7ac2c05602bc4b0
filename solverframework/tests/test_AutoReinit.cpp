#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <ZEK/Path.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <nvector/nvector_serial.h>

#include <ODEKIT/CVodeDataBlock.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESDense.h>
#include <ODEKIT/SolverControlFramework.h>

#include "TestModels.h"

using namespace ODEKIT;
using namespace ODEKIT_Test;

namespace {

/*! A square-wave model that can switch the re-initialisation off. */
class StiffModel : public SquareWaveModel {
public:
	StiffModel() : SquareWaveModel(2, 1e-3, 2e5, 20) {
		m_tEnd = 2e5 + 150;
	}
	/*! The solution at the step ends is checked as well (outputs are hourly). */
	void stepCompleted(double t, const double * y) override {
		SquareWaveModel::stepCompleted(t, y);
		m_maxAbsStepError = std::max(m_maxAbsStepError, maxAbsError(t, y));
	}
	double m_maxAbsStepError = 0;
	bool autoIntegratorReinitEnabled() const override { return m_reinitEnabled; }
	bool m_reinitEnabled = true;
};

struct StatsRow {
	double t;
	long steps;
	int reinitCount;
};

/*! A CVODE integrator whose step history follows a script instead of CVODE: after every init()
	m_goodCount good steps (size m_goodH, order 5, one Newton iteration), then bad steps for ever
	(size m_badH, order 1, three Newton iterations and a linear solver setup each). Records the
	times of its initialisations. */
class ScriptedCVODE : public IntegratorSundialsCVODE {
public:
	ScriptedCVODE(unsigned int goodCount, double goodH, double badH) :
		m_goodCount(goodCount), m_goodH(goodH), m_badH(badH)
	{
		setSilent(true);
	}
	void init(ModelInterface * model, double t0, const double * y0, LESInterface * les,
			  PrecondInterface * precond, JacobianInterface * jacobian) override
	{
		IntegratorSundialsCVODE::init(model, t0, y0, les, precond, jacobian);
		m_stepsSinceInit = 0;
		m_initTimes.push_back(t0);
	}
	int step() override {
		CVodeDataBlock & d = *dataBlock();
		const bool good = m_stepsSinceInit++ < m_goodCount;
		d.m_dt = d.m_lastStep = good ? m_goodH : m_badH;
		d.m_t += d.m_dt;
		d.m_lastOrder = good ? 5 : 1;
		d.m_steps += 1;
		d.m_nIters += good ? 1 : 3;
		d.m_rhsEvals += good ? 2 : 4;
		d.m_linSetups += good ? 0 : 1;
		return 1;
	}
	const double * y_out(double /*t*/) override { return N_VGetArrayPointer(dataBlock()->m_y); }

	unsigned int		m_goodCount;
	double				m_goodH;
	double				m_badH;
	unsigned int		m_stepsSinceInit = 0;
	std::vector<double>	m_initTimes;
};

/*! A model at rest that lets the heuristic work. */
class RestingModel : public DecayModel {
public:
	explicit RestingModel(double tEnd) : DecayModel(1, 0) { m_tEnd = tEnd; }
	bool autoIntegratorReinitEnabled() const override { return true; }
};

std::vector<StatsRow> readStats(const std::string & path, int & headers) {
	std::ifstream in(path);
	std::vector<StatsRow> rows;
	std::string line;
	headers = 0;
	while (std::getline(in, line)) {
		if (line.find("Time [s]") != std::string::npos) {
			++headers;
			continue;
		}
		std::stringstream strm(line);
		StatsRow r;
		double dummy;
		strm >> r.t >> r.steps;
		for (int i = 0; i < 7; ++i)
			strm >> dummy;
		strm >> r.reinitCount;
		rows.push_back(r);
	}
	return rows;
}

} // namespace


TEST(AutoReinit, StuckPhaseReinitialisesCVODE) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	StiffModel model;
	IntegratorSundialsCVODE cvode;
	cvode.m_relTol = 1e-6;
	cvode.m_absTol = 1e-8;
	model.m_integrator = &cvode;
	SolverControlFramework framework(&model);
	framework.m_logDir = ZEK::Path(dir.str());
	framework.m_stepStatistics = true;
	framework.restart(0);

	EXPECT_EQ(framework.reinitTriggerCount(), 1);
	EXPECT_EQ(recorder.count(ZEK::MessageType::Progress, "Auto-reinit heuristic triggered at t="), 1);
	EXPECT_EQ(recorder.count(ZEK::MessageType::Progress, "Automatic integrator reinitialization at t="), 1);
	// the re-initialisation is silent
	EXPECT_EQ(recorder.count(ZEK::MessageType::Progress, "Initializing CVODE integrator\n"), 1);
	EXPECT_LT(model.maxAbsError(model.m_outputTimes.back(), model.m_outputValues.back().data()), 1e-4);
	EXPECT_LT(model.m_maxAbsStepError, 1e-3);

	// one statistics file: one header, counters running on across the re-initialisation
	int headers = 0;
	std::vector<StatsRow> rows = readStats(dir.path("integrator_cvode_stats.tsv"), headers);
	EXPECT_EQ(headers, 1);
	ASSERT_GT(rows.size(), 500u);
	for (std::size_t i = 1; i < rows.size(); ++i) {
		EXPECT_EQ(rows[i].steps, rows[i - 1].steps + 1) << "row " << i;
		if (rows[i].steps != rows[i - 1].steps + 1)
			break;
	}
	EXPECT_EQ(rows.front().reinitCount, 0);
	EXPECT_EQ(rows.back().reinitCount, 1);

	// the linear solver's counts run on as well
	std::ifstream les(dir.path("LES_direct_stats.tsv"));
	std::string line;
	std::getline(les, line);
	long prevJac = 0, prevRhs = 0;
	bool monotonic = true;
	while (std::getline(les, line)) {
		double t;
		long jac, rhs;
		std::stringstream(line) >> t >> jac >> rhs;
		monotonic = monotonic && jac >= prevJac && rhs >= prevRhs;
		prevJac = jac;
		prevRhs = rhs;
	}
	EXPECT_TRUE(monotonic);
	EXPECT_GT(prevJac, 0);
}


TEST(AutoReinit, NotWithBandSolverOrWhenTheModelSaysNo) {
	for (int variant = 0; variant < 2; ++variant) {
		SCOPED_TRACE(variant);
		KorvinaTest::MessageRecorder recorder;
		StiffModel model;
		IntegratorSundialsCVODE cvode;
		cvode.m_relTol = 1e-6;
		cvode.m_absTol = 1e-8;
		model.m_integrator = &cvode;
		LESBand band(1, 1);
		if (variant == 0)
			model.m_les = &band;
		else
			model.m_reinitEnabled = false;
		SolverControlFramework framework(&model);
		framework.restart(0);
		EXPECT_EQ(framework.reinitTriggerCount(), 0);
		EXPECT_LT(model.maxAbsError(model.m_outputTimes.back(), model.m_outputValues.back().data()), 1e-3);
	}
}


TEST(AutoReinit, ScriptedHistoriesMeetTheThresholds) {
	const char * const DISABLED = "Automatic integrator reinitialization disabled after 3 reinits within 200000 s "
								  "of simulation time.\n";
	struct Case {
		const char *		name;
		double				goodH;
		double				badH;
		double				tEnd;
		std::vector<double>	reinitTimes;
		bool				disabled;
	};
	// 300 good steps, then bad ones: the first trigger comes with the 500th recorded step (the
	// window of 200 recent steps holds only bad ones by then), every later one with the first
	// step at least 100000 s after the previous trigger
	const std::vector<Case> cases = {
		// a persistently bad phase re-initialised as soon as the lockout allows: the third
		// re-initialisation disables the heuristic although the three span a little more than
		// 200000 s; no fourth trigger follows
		{"lockout", 300, 7, 400000, {91400, 191403, 291406}, true},
		// re-initialisations more than 200000 s apart never disable it
		{"apart", 700, 7, 700000, {211400, 422800, 634200}, false},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::MessageRecorder recorder;
		RestingModel model(c.tEnd);
		ScriptedCVODE cvode(300, c.goodH, c.badH);
		model.m_integrator = &cvode;
		SolverControlFramework framework(&model);
		framework.restart(0);

		ASSERT_EQ(cvode.m_initTimes.size(), c.reinitTimes.size() + 1);
		for (std::size_t i = 0; i < c.reinitTimes.size(); ++i)
			EXPECT_NEAR(cvode.m_initTimes[i + 1], c.reinitTimes[i], 1e-6) << i;
		EXPECT_EQ(framework.reinitTriggerCount(), static_cast<int>(c.reinitTimes.size()));
		EXPECT_EQ(framework.reinitDisabled(), c.disabled);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, DISABLED), c.disabled ? 1 : 0);
	}
}
