#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include <ODEKIT/StepWindow.h>

using ODEKIT::StepWindow;

TEST(StepWindow, KeepsTheValuesOfADequeAcrossManyWrapArounds) {
	// random runs of appends and drops around the capacity: front, back and the iteration order
	// must be those of a std::deque holding the same values
	StepWindow<int> window(5);
	std::deque<int> reference;
	std::mt19937 random(3);
	for (int i = 0; i < 2000; ++i) {
		if (random() % 3 != 0) {
			window.push_back(i);
			reference.push_back(i);
			if (reference.size() > window.capacity())
				reference.pop_front();	// a full window drops its oldest value
		}
		else {
			window.pop_front();
			if (!reference.empty())
				reference.pop_front();
		}
		ASSERT_EQ(window.size(), reference.size()) << "after operation " << i;
		ASSERT_EQ(window.empty(), reference.empty());
		if (!reference.empty()) {
			ASSERT_EQ(window.front(), reference.front());
			ASSERT_EQ(window.back(), reference.back());
		}
		ASSERT_EQ(std::vector<int>(window.begin(), window.end()), std::vector<int>(reference.begin(), reference.end()));
	}
	window.clear();
	EXPECT_TRUE(window.empty());
	EXPECT_EQ(window.begin(), window.end());
}
