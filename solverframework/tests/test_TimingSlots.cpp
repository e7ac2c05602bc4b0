/*
 * Times short sleeps to check that a slot adds up its start-to-stop intervals until reset; sleeps
 * may overrun, so durations get only lower bounds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <ODEKIT/TimingSlots.h>

using namespace ODEKIT;

TEST(TimingSlots, TotalsOfMeasurements) {
	const int slot = 15;
	timingReset(slot);
	timingStart(slot);
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	double first = timingStop(slot);
	EXPECT_GE(first, 0.02);
	// a second stop without a new start adds nothing
	EXPECT_EQ(timingStop(slot), first);
	EXPECT_EQ(timingTotal(slot), first);
	timingStart(slot);
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	double second = timingStop(slot);
	// timingStop returns the latest interval, not the running total, so both results must be added
	// to match it.
	EXPECT_DOUBLE_EQ(timingTotal(slot), first + second);
	EXPECT_GE(timingTotal(slot), 0.04);
	timingReset(slot);
	EXPECT_EQ(timingTotal(slot), 0);
	// slots outside 0 .. 24 are ignored
	timingStart(25);
	EXPECT_EQ(timingStop(25), 0);
	EXPECT_EQ(timingTotal(-1), 0);
}
