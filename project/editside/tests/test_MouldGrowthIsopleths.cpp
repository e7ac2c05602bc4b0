#include <ZEK/MouldGrowthIsopleths.h>
#include <ZEK/Exception.h>
#include <ZEK/UnitVector.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/*! Hourly samples from 0 to 'hours' h of constant temperature and humidity. */
std::vector<double> constantSums(const ZEK::MouldGrowthIsopleths & m, unsigned int hours, double temp, double rh) {
	ZEK::UnitVector t, T, RH;
	for (unsigned int h = 0; h <= hours; ++h) {
		t.m_data.push_back(h);
		T.m_data.push_back(temp);
		RH.m_data.push_back(rh);
	}
	return m.germinationSums(t, T, RH);
}

void expectSums(const std::vector<double> & sums, const std::vector<double> & expected) {
	ASSERT_EQ(sums.size(), expected.size());
	for (std::size_t j = 0; j < sums.size(); ++j)
		EXPECT_NEAR(sums[j], expected[j], 1e-12) << "curve " << j;
}

} // namespace


TEST(MouldGrowthIsopleths, Table) {
	const ZEK::MouldGrowthIsopleths m;
	const double first[6] = { 6.0, 3.25, 1.75, 0.5, 0.0, 0.0 };
	const std::size_t points[6] = { 97, 108, 114, 119, 121, 121 };
	const double firstRH[6] = { 99.998, 99.898, 99.979, 99.911, 99.2, 96.85 };
	// whole-degree values at 10, 20 and 30 C
	const double at10[6] = { 95.537, 90.47, 87.512, 85.106, 82.41, 79.987 };
	const double at20[6] = { 91.087, 86.057, 83.1, 80.691, 78.101, 75.659 };
	const double at30[6] = { 90, 85.001, 82.002, 79.5, 76.995, 74.549 };
	for (unsigned int j = 0; j < 6; ++j) {
		const ZEK::LinearSpline c = m.curve(1, j);
		ASSERT_TRUE(c.valid()) << j;
		ASSERT_EQ(c.size(), points[j]) << j;
		EXPECT_EQ(c.x().front(), first[j]);
		EXPECT_EQ(c.x().back(), 30.0);
		EXPECT_DOUBLE_EQ(c.y().front(), firstRH[j]);
		EXPECT_DOUBLE_EQ(c.value(10), at10[j]) << j;
		EXPECT_DOUBLE_EQ(c.value(20), at20[j]) << j;
		EXPECT_DOUBLE_EQ(c.y().back(), at30[j]) << j;
		for (std::size_t k = 1; k < c.size(); ++k) {
			EXPECT_DOUBLE_EQ(c.x()[k] - c.x()[k - 1], 0.25);
			EXPECT_LT(c.y()[k], c.y()[k - 1]) << "curve " << j << " falls steadily, at " << c.x()[k];
			EXPECT_DOUBLE_EQ(std::round(c.y()[k]*1000)/1000, c.y()[k]);	// three decimals
		}
		EXPECT_FALSE(m.curveTitle(1, j).empty());
	}
	EXPECT_EQ(m.curveTitle(1, 0), "Germination within 1 day with heavily polluted surface");
	EXPECT_EQ(m.curveTitle(1, 5), "Limit for germination with heavily polluted surface");
	for (unsigned int cls : { 0u, 2u, 3u, 4u }) {
		for (unsigned int j = 0; j < 6; ++j) {
			EXPECT_TRUE(m.curve(cls, j).empty());
			EXPECT_TRUE(m.curveTitle(cls, j).empty());
		}
	}
	EXPECT_TRUE(m.curve(1, 6).empty());
}


TEST(MouldGrowthIsopleths, ConstantClimates) {
	const ZEK::MouldGrowthIsopleths m;
	expectSums(constantSums(m, 48, 20, 100), { 2, 1, 0.5, 0.25, 0.125, 48 });
	expectSums(constantSums(m, 48, 20, 80), { 0, 0, 0, 0, 0.125, 48 });
	expectSums(constantSums(m, 48, 20, 70), { 0, 0, 0, 0, 0, 0 });
	// beyond the table the end values hold: at 40 C the 30 C limits, below the start the first value
	expectSums(constantSums(m, 24, 40, 90), { 1, 0.5, 0.25, 0.125, 0.0625, 24 });
	expectSums(constantSums(m, 24, -5, 99.5), { 0, 0, 0, 0, 0.0625, 24 });
	// fewer than two samples
	expectSums(constantSums(m, 0, 20, 100), { 0, 0, 0, 0, 0, 0 });
	const ZEK::UnitVector empty;
	expectSums(m.germinationSums(empty, empty, empty), { 0, 0, 0, 0, 0, 0 });
}


TEST(MouldGrowthIsopleths, CrossingWithinAnInterval) {
	const ZEK::MouldGrowthIsopleths m;
	const double limit1d = 91.087;	// 1-day curve at 20 C
	ZEK::UnitVector t, T, RH;
	t.m_data = { 0, 2 };
	T.m_data = { 20, 20 };
	// rising through the limit after a quarter of the interval: the rest counts
	RH.m_data = { limit1d - 0.5, limit1d + 1.5 };
	std::vector<double> sums = m.germinationSums(t, T, RH);
	EXPECT_NEAR(sums[0], 1.5/24, 1e-9);
	EXPECT_EQ(sums[5], 1);
	// falling through it: the part before the crossing counts
	RH.m_data = { limit1d + 1.5, limit1d - 0.5 };
	sums = m.germinationSums(t, T, RH);
	EXPECT_NEAR(sums[0], 1.5/24, 1e-9);

	// series of different lengths are refused
	T.m_data.push_back(20);
	EXPECT_THROW(m.germinationSums(t, T, RH), ZEK::Exception);
}
