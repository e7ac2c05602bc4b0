// A grid whose elements cannot fit into the machine's memory is refused before the model makes them,
// naming the element count, the memory it needs and the memory there is.
#include <string>

#include <gtest/gtest.h>

#include <KORVINA_MODEL/GridMemoryLimit.h>
#include <KORVINA_MODEL/ModelImpl.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

/*! Sets the memory figure of the limit for one test, the machine's again afterwards. */
struct MemoryFigure {
	explicit MemoryFigure(double bytes) { GridMemoryLimit::setMemoryForTests(bytes); }
	~MemoryFigure() { GridMemoryLimit::setMemoryForTests(0); }
};

} // namespace


TEST(GridMemoryLimit, RefusesGridsBeyondTheMemory) {
	const double B = GridMemoryLimit::BYTES_PER_ELEMENT;
	const struct { unsigned int nx, ny, nz; double memory; const char * problem; } cases[] = {
		// 178 columns by 10^6 rows on a 16 GB machine
		{ 178, 1000000, 1, 16e9, "The grid of 178 x 1000000 x 1 = 178000000 elements needs at least 364.5 GB of "
								 "memory, more than the 16.0 GB of this machine: use fewer grid columns or rows." },
		// the element count is not cut off where it passes the range of an unsigned int
		{ 100000, 100000, 1000, 16e9, "The grid of 100000 x 100000 x 1000 = 10000000000000 elements needs at least "
									  "20480000.0 GB of memory, more than the 16.0 GB of this machine: use fewer "
									  "grid columns or rows." },
		{ 193, 521, 1, 16e9, "" },
		{ 178, 1000000, 1, 0, "" },										// memory unknown: no refusal on a guess
	};
	for (const auto & c : cases)
		EXPECT_EQ(GridMemoryLimit::problem(c.nx, c.ny, c.nz, c.memory), c.problem) << c.nx << " x " << c.ny;
	// the bound itself fits
	EXPECT_EQ(GridMemoryLimit::problem(1000, 1000, 1, 1e6*B), "");
	EXPECT_NE(GridMemoryLimit::problem(1000, 1000, 1, 1e6*B - 1), "");
}


TEST(GridMemoryLimit, MachineMemoryIsKnown) {
	EXPECT_GT(GridMemoryLimit::physicalMemory(), 1e8);
	const MemoryFigure figure(12345);
	EXPECT_EQ(GridMemoryLimit::physicalMemory(), 12345);
}


TEST(GridMemoryLimit, ModelRefusesTheGridBeforeMakingIt) {
	ModelImpl model;
	// 10^8 elements: refused before anything of the grid is made, so the test needs no such memory
	model.m_project.m_disc.XSteps.m_data.assign(1000, 0.001);
	model.m_project.m_disc.YSteps.m_data.assign(1000, 0.001);
	model.m_project.m_disc.ZSteps.m_data.assign(100, 0.01);
	const MemoryFigure figure(16e9);
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { model.setupDiscretization(); }),
			  "The grid of 1000 x 1000 x 100 = 100000000 elements needs at least 204.8 GB of memory, more than the "
			  "16.0 GB of this machine: use fewer grid columns or rows.");
	EXPECT_TRUE(model.m_elements.empty());
}
