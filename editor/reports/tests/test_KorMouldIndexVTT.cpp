#include <gtest/gtest.h>

#include <cmath>

#include "KorMouldIndexVTT.h"

namespace {

ZEK::UnitVector constantSeries(std::size_t n, double value) {
	ZEK::UnitVector v;
	v.m_data.assign(n, value);
	return v;
}

ZEK::UnitVector indexOf(const std::vector<double> & t, const std::vector<double> & rh,
	int sensitivity = 1, int surface = 1, int decline = 1)
{
	ZEK::UnitVector time = constantSeries(t.size(), 0);
	ZEK::UnitVector temp; temp.m_data = t;
	ZEK::UnitVector hum; hum.m_data = rh;
	return vttMouldIndex(time, temp, hum, sensitivity, surface, decline);
}

std::size_t firstIndexReaching(const std::vector<double> & m, double level) {
	for (std::size_t i = 0; i < m.size(); ++i)
		if (m[i] >= level)
			return i;
	return m.size();
}

} // namespace


TEST(KorMouldIndexVTT, criticalRelativeHumidity) {
	struct Case { double t; int cls; double expected; };
	const Case cases[] = {
		{10, 1, 0.16*100 - 0.00267*1000 - 31.3 + 100},	// 82.03
		{10, 3, 85},			// the floor of the resistant classes
		{25, 2, 80},
		{5, 1, 88.01625},
		{0, 1, 99.999}, {0, 4, 99.999},
		{50, 2, 99.999}, {-5, 3, 99.999},
		{10, 7, 0.16*100 - 0.00267*1000 - 31.3 + 100}	// unknown class counts as class 1
	};
	for (const Case & c : cases)
		EXPECT_NEAR(vttCriticalRelativeHumidity(c.t, c.cls), c.expected, 1e-9) << c.t << " C, class " << c.cls;
}


TEST(KorMouldIndexVTT, emptyAndSingleSample) {
	EXPECT_TRUE(indexOf({}, {}).m_data.empty());
	const ZEK::UnitVector one = indexOf({20}, {100});
	ASSERT_EQ(one.m_data.size(), 1u);
	EXPECT_EQ(one.m_data[0], 0.0);
	EXPECT_EQ(one.m_unit.name(), "-");
	EXPECT_TRUE(one.m_name.empty());
}


TEST(KorMouldIndexVTT, growthAtSaturation) {
	const std::size_t n = 5000;
	const std::vector<double> m = indexOf(std::vector<double>(n, 20), std::vector<double>(n, 100)).m_data;
	// hourly growth rate at 20 C and 100 %: (1/24)/(7 exp(-0.68 ln 20 - 13.9 ln 100 + 66.02))
	const double g = (1.0/24)/(7*std::exp(-0.68*std::log(20.0) - 13.9*std::log(100.0) + 66.02));
	EXPECT_NEAR(g, 0.0061273, 1e-7);
	EXPECT_NEAR(m[1], g*(1 - std::exp(2.3*(0 - 6))), 1e-12);
	EXPECT_NEAR(m[24], 0.1471, 5e-5);
	EXPECT_EQ(firstIndexReaching(m, 1), 164u);
	EXPECT_EQ(firstIndexReaching(m, 2), 246u);
	for (double v : m)
		ASSERT_LE(v, 6.0);
	EXPECT_GT(m.back(), 5.9);
}


TEST(KorMouldIndexVTT, growthBelowSaturationApproachesItsMaximum) {
	const std::size_t n = 4000;
	const std::vector<double> m = indexOf(std::vector<double>(n, 20), std::vector<double>(n, 90)).m_data;
	EXPECT_NEAR(m[720], 1.038, 5e-4);
	EXPECT_NEAR(m[1440], 3.029, 5e-4);
	for (double v : m)
		ASSERT_LT(v, 4.0);
	EXPECT_GT(m.back(), 3.9);
}


TEST(KorMouldIndexVTT, declineAfterGrowth) {
	// 200 h of growth, then a dry spell of 50 h at 50 %
	std::vector<double> t(251, 20), rh(251, 100);
	for (std::size_t i = 201; i < rh.size(); ++i)
		rh[i] = 50;
	for (int declineClass : {1, 4}) {
		const double c = declineClass == 1 ? 1.0 : 0.1;
		const std::vector<double> m = indexOf(t, rh, 1, 1, declineClass).m_data;
		const double top = m[200];
		ASSERT_GT(top, 1);
		// hours 1-5 of the spell decline at 0.032/24, hours 6-23 hold, from hour 24 on 0.016/24
		EXPECT_NEAR(m[205], top - 5*c*0.032/24, 1e-12) << declineClass;
		EXPECT_NEAR(m[206], m[205], 1e-15);
		EXPECT_NEAR(m[223], m[205], 1e-15);
		EXPECT_NEAR(m[224], m[223] - c*0.016/24, 1e-12);
		EXPECT_NEAR(m[250], m[223] - 27*c*0.016/24, 1e-12);
	}
}


TEST(KorMouldIndexVTT, temperatureLimitsAndDryAir) {
	std::vector<double> t(400, 20), rh(400, 100);
	// hot hours change nothing, whatever the humidity
	for (std::size_t i = 300; i < 320; ++i)
		t[i] = 55;
	// frost is unfavourable also at saturation
	for (std::size_t i = 320; i < 330; ++i)
		t[i] = -3;
	// dry air at a growth temperature: declines, no logarithm of zero
	for (std::size_t i = 330; i < 400; ++i)
		rh[i] = 0;
	std::vector<double> m;
	ASSERT_NO_THROW(m = indexOf(t, rh).m_data);
	EXPECT_EQ(m[319], m[299]);
	EXPECT_NEAR(m[325], m[319] - 5*0.032/24, 1e-12);
	EXPECT_LT(m[399], m[329]);
	EXPECT_GE(m[399], 0.0);

	// never below zero
	const std::vector<double> dry = indexOf(std::vector<double>(100, 20), std::vector<double>(100, 30)).m_data;
	for (double v : dry)
		EXPECT_EQ(v, 0.0);
}


TEST(KorMouldIndexVTT, surfaceClassOnlyChangesTheGrowthFactor) {
	const std::size_t n = 300;
	const std::vector<double> t(n, 20), rh(n, 100);
	const std::vector<double> m1 = indexOf(t, rh, 1, 1).m_data;
	const std::vector<double> m3 = indexOf(t, rh, 1, 3).m_data;
	// below M = 1 the class-3 surface grows at 0.072 of the class-1 rate, with class-1 Mmax = 6
	const double g = m1[1]/(1 - std::exp(2.3*(0 - 6)));
	EXPECT_NEAR(m3[1], 0.072*g*(1 - std::exp(2.3*(0 - 6))), 1e-14);
	EXPECT_LT(m3.back(), m1.back());
}


TEST(KorMouldIndexVTT, warmSaturatedSurface) {
	// 30 C at saturation: the assessment's "medium" and "high" risk levels are reached at these samples
	const std::vector<double> m = indexOf(std::vector<double>(200, 30), std::vector<double>(200, 100)).m_data;
	EXPECT_EQ(firstIndexReaching(m, 1), 124u);
	EXPECT_NEAR(m[149], 1.40, 5e-3);
	EXPECT_EQ(firstIndexReaching(m, 2), 186u);
	// exactly the critical humidity at 20 C: Mmax 1, and the index stays below it for 300 hours
	const std::vector<double> edge = indexOf(std::vector<double>(300, 20), std::vector<double>(300, 80)).m_data;
	EXPECT_NEAR(edge.back(), 0.073, 5e-4);
}


TEST(KorMouldIndexVTT, samplesWithoutNumberAreLeftOut) {
	// growth at saturation; one sample without a number (in either series) must neither reset the
	// index nor count as a dry hour: the index equals the one of the series without that sample
	const double nan = std::nan("");
	for (const bool inHumidity : { true, false }) {
		std::vector<double> t(301, 20), rh(301, 100);
		const ZEK::UnitVector reference = indexOf(std::vector<double>(300, 20), std::vector<double>(300, 100));
		(inHumidity ? rh : t)[150] = nan;
		ZEK::UnitVector time = constantSeries(t.size(), 0), temp, hum;
		temp.m_data = t;
		hum.m_data = rh;
		std::size_t withoutNumber = 99;
		const std::vector<double> m = vttMouldIndex(time, temp, hum, 1, 1, 1, &withoutNumber).m_data;
		EXPECT_EQ(withoutNumber, 1u) << inHumidity;
		EXPECT_EQ(m[150], m[149]) << inHumidity;
		EXPECT_NEAR(m.back(), reference.m_data.back(), 1e-12) << inHumidity;
		for (double v : m)
			ASSERT_TRUE(std::isfinite(v));
	}
}
