// The wall-clock period of the restart blocks written during a run.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <ZEK/Path.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <ODEKIT/SolverControlFramework.h>

#include "TestModels.h"

using namespace ODEKIT_Test;

namespace {

/*! Times of all blocks of a restart file with n state values (and the checksum) per block. */
std::vector<double> blockTimes(const std::string & path, unsigned int n) {
	std::ifstream in(path, std::ios::binary);
	std::vector<double> times;
	std::vector<char> values(8*(n + 1));
	double t = 0;
	std::uint32_t count = 0;
	while (in.read(reinterpret_cast<char *>(&t), 8) && in.read(reinterpret_cast<char *>(&count), 4)
		   && in.read(values.data(), static_cast<std::streamsize>(values.size())))
		times.push_back(t);
	return times;
}

/*! A framework on a fake clock that takes 4 s of wall-clock time for every step with outputs. It
	records the end times of those steps and, at the end of every step, the times in the restart
	file as they were before the step's own block. */
class ClockedFramework : public ODEKIT::SolverControlFramework {
public:
	ClockedFramework(ODEKIT::ModelInterface * model, double clockStart) :
		ODEKIT::SolverControlFramework(model),
		m_clock(clockStart)
	{
		setRestartClock([this] { return m_clock; });
	}

	void writeProgress(double t, bool atOutputTime) override {
		if (atOutputTime) {
			m_outputInStep = true;
			return;
		}
		m_filesSeen.push_back(blockTimes(m_restartFilename.str(), m_model->n()));
		if (m_outputInStep) {
			m_clock += 4000;
			m_stepsWithOutputs.push_back(t);
		}
		m_outputInStep = false;
	}

	double								m_clock;
	bool								m_outputInStep = false;
	std::vector<double>					m_stepsWithOutputs;
	std::vector<std::vector<double>>	m_filesSeen;
};

} // namespace


TEST(RestartPeriod, BlocksOncePerPeriodAndAtTheEnd) {
	KorvinaTest::MessageRecorder quiet;
	const struct {
		const char *	label;
		unsigned int	mode;
		double			period;
		/*! Every how many steps with outputs a block is written; 0: none before the end. */
		unsigned int	stride;
	} cases[] = {
		{ "period 0: a block after every output", 2, 0, 1 },
		{ "10 s: every third step with outputs (4 s each)", 2, 10, 3 },
		{ "12 s: the period is reached exactly", 2, 12, 3 },
		{ "longer than the run", 2, 1e6, 0 },
		{ "only the final block, whatever the period", 0, 0, 0 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		KorvinaTest::ScratchDir dir;
		DecayModel model(3, 3e-4);
		model.m_tEnd = 20*3600;
		// the clock reads far from zero: the period counts from the start of the run
		ClockedFramework framework(&model, 5e6);
		framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
		framework.m_restartMode = c.mode;
		framework.m_restartRealtimeDt = c.period;
		framework.restart(0);

		const std::vector<double> & steps = framework.m_stepsWithOutputs;
		ASSERT_GE(steps.size(), 7u) << "too few steps to show the period";
		std::vector<double> expected;
		// the step that reaches the end time writes the final block instead
		for (std::size_t i = 0; c.stride > 0 && i + 1 < steps.size(); ++i) {
			if ((i + 1) % c.stride == 0)
				expected.push_back(steps[i]);
		}
		expected.push_back(model.tEnd());
		EXPECT_EQ(blockTimes(dir.path("restart.bin"), 3), expected);
	}
}


TEST(RestartPeriod, LatestBlockReplacesTheFileOncePerPeriod) {
	KorvinaTest::MessageRecorder quiet;
	KorvinaTest::ScratchDir dir;
	DecayModel model(3, 3e-4);
	model.m_tEnd = 20*3600;
	ClockedFramework framework(&model, 0);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	framework.m_restartRealtimeDt = 10;
	framework.restart(0);

	// the file content before each step: empty until the third step with outputs, then one block
	// that changes only every third step with outputs
	std::vector<std::vector<double>> contents;
	for (const std::vector<double> & seen : framework.m_filesSeen) {
		if (contents.empty() || contents.back() != seen)
			contents.push_back(seen);
	}
	const std::vector<double> & steps = framework.m_stepsWithOutputs;
	ASSERT_GE(steps.size(), 7u);
	ASSERT_GE(contents.size(), 3u);
	EXPECT_TRUE(contents[0].empty());
	EXPECT_EQ(contents[1], std::vector<double>({ steps[2] }));
	EXPECT_EQ(contents[2], std::vector<double>({ steps[5] }));
	EXPECT_EQ(blockTimes(dir.path("restart.bin"), 3), std::vector<double>({ model.tEnd() }));
}
