#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <ZEK/Path.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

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
