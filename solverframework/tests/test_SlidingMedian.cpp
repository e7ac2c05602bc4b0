/*
 * Checks SlidingMedian against a plain sort: each value goes into both the object and a deque, the
 * oldest leaves both once the window is exceeded, and size and median must agree after every
 * value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

#include <ODEKIT/SlidingMedian.h>

using ODEKIT::SlidingMedian;

namespace {

/*! Median by sorting a copy. */
double sortedMedian(std::deque<double> values) {
	// Needs at least one value. For { 3, 1, 2, 2 } m is 2 and the result is 0.5*(2 + 2) = 2.
	std::sort(values.begin(), values.end());
	const std::size_t m = values.size()/2;
	return values.size() % 2 == 1 ? values[m] : 0.5*(values[m - 1] + values[m]);
}

} // namespace


TEST(SlidingMedian, FollowsAWindowSlidingOverValues) {
	// windows of odd and even length over values with many repeats (integer counters) and
	// over distinct step sizes; every value leaves the window again
	struct Case {
		const char *	name;
		std::size_t		window;
		int				distinctValues;
	};
	const Case cases[] = {
		{ "counters, odd window", 7, 4 },
		{ "counters, even window", 200, 3 },
		{ "step sizes, even window", 10, 0 },
	};
	std::mt19937 random(17);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		SlidingMedian median;
		std::deque<double> window;
		EXPECT_TRUE(std::isnan(median.median()));
		for (int i = 0; i < 1000; ++i) {
			// Step sizes run from 2^-10 to just below 2^10.
			const double value = c.distinctValues > 0
								 ? static_cast<double>(random() % static_cast<unsigned int>(c.distinctValues))
								 : std::ldexp(1.0 + (random() % 1000)/1000.0, static_cast<int>(random() % 20) - 10);
			window.push_back(value);
			median.insert(value);
			if (window.size() > c.window) {
				// Among repeated values exactly one copy may go, or the sizes compared next
				// differ.
				ASSERT_TRUE(median.erase(window.front()));
				window.pop_front();
			}
			ASSERT_EQ(median.size(), window.size());
			ASSERT_EQ(median.median(), sortedMedian(window)) << "after value " << i;
		}
		// All inserted values are 0 or larger, so -1 is absent.
		EXPECT_FALSE(median.erase(-1));
		median.clear();
		EXPECT_EQ(median.size(), 0u);
		EXPECT_TRUE(std::isnan(median.median()));
	}
}
