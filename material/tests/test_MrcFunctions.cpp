#include <PORA/ModelDataContainer.h>
#include <PORA/MrcGAUSS.h>
#include <PORA/MrcGAUSS_dpC.h>
#include <PORA/MrcVG.h>
#include <PORA/RombergIntegral.h>

#include <ZEK/Exception.h>
#include <ZEK/ScalarFunction.h>

#include <gtest/gtest.h>

#include <cmath>

#include "pora_TestSupport.h"

using namespace PORA;

namespace {

/*! f(x) = 1, counting its evaluations. */
class ConstantOne : public ZEK::ScalarFunction {
public:
	double value(double) const override { ++m_calls; return 1; }
	mutable int m_calls = 0;
};

/*! f(x) = exp(x). */
class Exponential : public ZEK::ScalarFunction {
public:
	double value(double x) const override { return std::exp(x); }
};

ModelDataContainer gaussBlock(const std::string & w, const std::string & r, const std::string & s) {
	ModelDataContainer block;
	block.m_type = "GAUSS";
	if (!w.empty()) block.m_parameters["GAUSS_Wi"] = w;
	if (!r.empty()) block.m_parameters["GAUSS_Ri"] = r;
	if (!s.empty()) block.m_parameters["GAUSS_Si"] = s;
	return block;
}

} // namespace


TEST(RombergIntegral, ConstantIntegrandStopsAtSecondLevel) {
	ConstantOne one;
	EXPECT_DOUBLE_EQ(rombergIntegral(one, 0, 10, 1e-7), 10);
	// level 0 evaluates t = 0, level 1 adds two points; the extrapolated estimates agree at level 1
	EXPECT_EQ(one.m_calls, 3);
	// reversed limits give the negative integral
	EXPECT_DOUBLE_EQ(rombergIntegral(one, 10, 0, 1e-7), -10);
}

TEST(RombergIntegral, SmoothIntegrandWithinTolerance) {
	Exponential e;
	const double exact = std::exp(3.0) - std::exp(-1.0);
	EXPECT_NEAR(rombergIntegral(e, -1, 3, 1e-10), exact, 1e-8 * exact);
}

TEST(MrcGAUSS, SingleModeHalvesAtItsCentre) {
	MrcGAUSS g;
	g.setData(0.3, gaussBlock("1", "1.52e-6", "0.5"));
	ASSERT_EQ(g.m_dpC.modeCount(), 1u);
	// the density peaks at the centre log10(0.152 / 1.52e-6) = 5
	EXPECT_GT(g.m_dpC.value(5), g.m_dpC.value(4.9));
	EXPECT_GT(g.m_dpC.value(5), g.m_dpC.value(5.1));
	EXPECT_NEAR(g.m_dpC.value(5), 1 / (0.5 * 2.506628), 1e-12);

	EXPECT_DOUBLE_EQ(g.value(0), 0.3);
	EXPECT_NEAR(g.value(5), 0.15, 1e-6);
	EXPECT_NEAR(g.value(12), 0, 1e-9);
	EXPECT_GE(g.value(12), 0);
	// falls monotonically
	double prev = g.value(0);
	for (double x = 0.5; x <= 10; x += 0.5) {
		const double v = g.value(x);
		EXPECT_LE(v, prev + 1e-12) << x;
		prev = v;
	}
}

TEST(MrcGAUSS, ParameterErrors) {
	MrcGAUSS g;
	try {
		g.setData(0.3, gaussBlock("0.6 0.3", "1e-6 1e-7", "0.5 0.5"));
		FAIL() << "weights summing up to 0.9 must be refused";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Weight factors for MRC Gauss model sum up to 0.9, but sum should be 1.");
	}
	// the modes stay stored after the weight error
	EXPECT_EQ(g.m_dpC.modeCount(), 2u);

	try {
		g.setData(0.3, gaussBlock("1", "", "0.5"));
		FAIL() << "a block without GAUSS_Ri must be refused";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Mismatching or missing GAUSS model parameters.");
	}

	// sum 1.00004 lies within the tolerance
	EXPECT_NO_THROW(g.setData(0.3, gaussBlock("0.50005 0.49999", "1e-6 1e-7", "0.5 0.5")));
}

TEST(MrcGAUSS_dpC, SurplusNumbersAreDropped) {
	MrcGAUSS_dpC d;
	// three weights, two radii and deviations: two modes, weight check over the first two only
	EXPECT_NO_THROW(d.setData("0.5 0.5 0.7", "1e-6 1e-7", "0.5 0.4"));
	EXPECT_EQ(d.modeCount(), 2u);
	// a word that is no number ends a list
	EXPECT_NO_THROW(d.setData("1 x 1", "1e-6 1e-6", "0.5 0.5"));
	EXPECT_EQ(d.modeCount(), 1u);
}

TEST(MrcGAUSS_dpC, NonPositiveRadiusThrowsOnEvaluation) {
	MrcGAUSS_dpC d;
	d.setData("1", "0", "0.5");
	EXPECT_THROW(d.value(3), ZEK::Exception);
	d.setData("1", "-1e-6", "0.5");
	EXPECT_THROW(d.value(3), ZEK::Exception);
}

TEST(MrcVG, EmptyAndSingleMode) {
	MrcVG vg;
	EXPECT_EQ(vg.value(3), 0);
	EXPECT_EQ(vg.saturation(-1000), 0);

	vg.m_scale = 0.4;
	vg.m_modeCount = 1;
	vg.m_modes = {1, 1e-4, 2};
	// (1 + (1e-4 * 1e4)^2)^(-1/2) = 1/sqrt(2)
	EXPECT_NEAR(vg.saturation(-1e4), 1 / std::sqrt(2.0), 1e-14);
	EXPECT_NEAR(vg.value(4), 0.4 / std::sqrt(2.0), 1e-14);
	// a negative base (positive liquid pressure) is refused by the checked power
	EXPECT_THROW(vg.saturation(1e5), ZEK::Exception);
}
