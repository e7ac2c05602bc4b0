// The final block of the restart file when the last step of a run goes beyond the end time.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/Path.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/SolverControlFramework.h>

#include "TestModels.h"

using namespace ODEKIT_Test;

TEST(RestartFileEnd, FinalBlockHoldsTheStateAtTheEndTime) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	DecayModel model(3, 3e-4);
	// between two hourly outputs, so that the block is written after the step that passes it
	model.m_tEnd = 4*3600 + 1000;
	ODEKIT::SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	framework.m_restartMode = 0;
	framework.restart(0);
	ODEKIT::IntegratorInterface & integrator = *framework.integrator();
	ASSERT_GT(integrator.t(), model.tEnd()) << "the last step passes the end time";

	std::ifstream in(dir.path("restart.bin"), std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	const std::string block = bytes.str();
	ASSERT_EQ(block.size(), 12u + 4*8) << "one block, written at the end: the state and the checksum";
	double t = 0;
	std::memcpy(&t, block.data(), 8);
	EXPECT_EQ(t, model.tEnd());
	// the state interpolated at the end time, not the one at the end of the last step
	const double * y = integrator.y_out(model.tEnd());
	for (unsigned int i = 0; i < 3; ++i) {
		double v = 0;
		std::memcpy(&v, block.data() + 12 + 8*i, 8);
		EXPECT_EQ(v, y[i]) << i;
	}
}
