/*
 * Checks the functions that turn an outdoor climate into generated temperature and humidity series
 * against values worked out by hand. Most model tests follow one path: a record of settings goes
 * into a model object, a synthetic climate goes in beside it, and the compute function fills two
 * ClimateCond results and returns whether it succeeded. The averaging helpers are tested on their
 * own first, because means of a constant climate then equal that constant and the expected results
 * reduce to one formula. Climate input is in degrees Celsius and percent, while results are in
 * Kelvin and as a fraction of 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <ZEK/MoisturePhysics.h>

#include <WTX/ClimateDataLoader.h>

#include <KORVINA/ClimateModelData.h>
#include <KORVINA/GeneratedClimates.h>
#include <KORVINA/InterfaceDataBase.h>

using namespace KORVINA;

namespace {

const double PI = 3.14159265358979323846;

/*! Climate data with time points and constant relative humidity. */
WTX::ClimateDataLoader climate(const std::vector<double> & times, const std::vector<double> & temps, double rh = 50) {
	// The humidity series takes its length from the temperatures, not from the time points, so the
	// caller must pass times and temps of equal length to get a consistent climate.
	WTX::ClimateDataLoader data;
	data.m_dataTimePoints = times;
	data.m_data[WTX::ClimateDataLoader::Temperature] = temps;
	data.m_data[WTX::ClimateDataLoader::RelativeHumidity] = std::vector<double>(temps.size(), rh);
	return data;
}

/*! Two days of hourly data at the constant temperature. */
WTX::ClimateDataLoader constantClimate(double T, double rh = 50) {
	// 48 hourly points cover more than one 24 h window, and with a constant input a daily mean
	// equals T at each point, so a test may look at the last value alone.
	std::vector<double> times(48);
	for (std::size_t i = 0; i < times.size(); ++i)
		times[i] = i * 3600.0;
	return climate(times, std::vector<double>(times.size(), T), rh);
}

/*! An hourly year without time points: a yearly sine of the temperature. */
WTX::ClimateDataLoader hourlyYear() {
	// m_dataTimePoints stays empty on purpose: 8760 values without times are taken as the hours 0
	// to 8759 of a year.
	WTX::ClimateDataLoader data;
	std::vector<double> temps(8760);
	// The curve starts at its minimum of 2 °C, peaks at 18 °C at hour 4380 and has the mean 10 °C.
	for (std::size_t i = 0; i < temps.size(); ++i)
		temps[i] = 10 - 8 * std::cos(2 * PI * i / 8760.0);
	data.m_data[WTX::ClimateDataLoader::Temperature] = temps;
	data.m_data[WTX::ClimateDataLoader::RelativeHumidity] = std::vector<double>(8760, 70);
	return data;
}

// Converts the last generated temperature from Kelvin. The series must not be empty, so callers
// assert that the computation succeeded first.
double lastTempC(const ClimateCond & t) {
	return t.m_data.y().back() - 273.15;
}

const InterfaceModelKey NO_KEY;

} // namespace


TEST(GeneratedClimatesHelpers, RunningMean) {
	// Squares are used because their mean depends on the integration rule: over 0 to 10 h the
	// trapezoidal rule gives 335 / 10 = 33.5, while the plain average of the eleven values would
	// be 35.
	std::vector<double> times(30), values(30), res;
	for (int i = 0; i < 30; ++i) {
		times[i] = i * 3600.0;
		values[i] = i * i;
	}
	ASSERT_TRUE(runningMean(times, values, res, 24));
	// The first point has no interval behind it, so its mean is the value itself.
	EXPECT_DOUBLE_EQ(res[0], 0);
	// trapezoidal mean over the first 10 h
	double integral = 0;
	for (int i = 0; i < 10; ++i)
		integral += 0.5 * (values[i] + values[i + 1]);
	EXPECT_NEAR(res[10], integral / 10, 1e-9);
	// from 24 h on: the last 24 h
	integral = 0;
	// At 26 h the 24 h window starts at 2 h, so the sum runs over the 24 intervals from 2 to 26
	// and gives 5860 / 24 = 244.17.
	for (int i = 2; i < 26; ++i)
		integral += 0.5 * (values[i] + values[i + 1]);
	EXPECT_NEAR(res[26], integral / 24, 1e-9);

	// window start between two points: partial interval with interpolated start value
	std::vector<double> t2 = {0, 2 * 3600.0, 4 * 3600.0}, v2 = {0, 2, 4}, r2;
	// At 4 h the 3 h window starts at 1 h, where interpolation gives 1. The areas are 1.5 for 1 to
	// 2 h and 6 for 2 to 4 h, and 7.5 / 3 = 2.5.
	ASSERT_TRUE(runningMean(t2, v2, r2, 3));
	EXPECT_NEAR(r2[2], 2.5, 1e-12); // mean of the line from 1 h to 4 h

	std::vector<double> empty;
	// Missing time points are filled in only for exactly 8760 values. The times argument is also
	// an output: after the successful call the passed vector holds the hours of the year.
	EXPECT_FALSE(runningMean(empty, std::vector<double>(8761, 1.0), res, 24));
	ASSERT_TRUE(runningMean(empty, std::vector<double>(8760, 1.0), res, 24));
	ASSERT_EQ(empty.size(), 8760u);
	EXPECT_DOUBLE_EQ(empty.back(), 8759 * 3600.0);

	// Time points must increase strictly, since a repeated time would give an interval of zero
	// length. Differing lengths and an empty value series are refused too.
	std::vector<double> bad = {0, 10, 10};
	EXPECT_FALSE(runningMean(bad, std::vector<double>(3, 1.0), res, 24));
	std::vector<double> shortTimes = {0, 10};
	EXPECT_FALSE(runningMean(shortTimes, std::vector<double>(3, 1.0), res, 24));
	EXPECT_FALSE(runningMean(shortTimes, std::vector<double>(), res, 24));
}


TEST(GeneratedClimatesHelpers, MissingValuesAreLeftOutOfMeans) {
	std::vector<double> times = {0, 3600, 7200, 10800, 14400};
	// -9999 marks a missing value. Both intervals that touch it drop out, which leaves 0 to 1 h at
	// 10 and 3 to 4 h at 20.
	const std::vector<double> values = {10, 10, -9999, 20, 20};
	std::vector<double> res;
	ASSERT_TRUE(runningMean(times, values, res, 24));
	EXPECT_DOUBLE_EQ(res[2], 10);	// only the valid interval 0..1 h
	EXPECT_DOUBLE_EQ(res[4], 15);	// 0..1 h at 10 and 3..4 h at 20
	for (double r : res)
		EXPECT_GT(r, 0);

	// The five points share one 24 h block, so each gets the block's mean, the point with the
	// missing value included.
	ASSERT_TRUE(blockMean(times, values, res, 24));
	for (double r : res)
		EXPECT_DOUBLE_EQ(r, 15);

	double mean = 0, amplitude = 0;
	// This helper takes the values before the times. The points lie in a single month, so there is
	// no spread between monthly means and the amplitude is 0.
	ASSERT_TRUE(monthlyMeanAndAmplitude(values, times, mean, amplitude));
	EXPECT_DOUBLE_EQ(mean, 15);
	EXPECT_DOUBLE_EQ(amplitude, 0);

	// a leading missing value does not start the mean
	std::vector<double> t3 = {0, 3600, 7200};
	ASSERT_TRUE(runningMean(t3, {-9999, 4, 4}, res, 24));
	EXPECT_DOUBLE_EQ(res[0], 4);
	EXPECT_DOUBLE_EQ(res[1], 4);
	// With no valid value there is nothing to average, and the helpers report failure instead of
	// returning the marker as a temperature.
	EXPECT_FALSE(runningMean(t3, {-9999, -9999, -9999}, res, 24));
	EXPECT_FALSE(blockMean(t3, {-9999, -9999, -9999}, res, 24));
}


TEST(GeneratedClimatesHelpers, BlockMean) {
	std::vector<double> times(48), values(48), res;
	for (int i = 0; i < 48; ++i) {
		// With a start at noon, blocks cut at midnight would span the indices 12 to 35 and average
		// to 2. The exact 1 at index 23 and 3 at index 24 rule that out.
		times[i] = 12 * 3600.0 + i * 3600.0;	// starts at 12:00
		values[i] = i < 24 ? 1 : 3;
	}
	ASSERT_TRUE(blockMean(times, values, res, 24));
	EXPECT_DOUBLE_EQ(res[0], 1);
	EXPECT_DOUBLE_EQ(res[23], 1);	// blocks start at the first time point
	EXPECT_DOUBLE_EQ(res[24], 3);
	EXPECT_FALSE(blockMean(times, values, res, 0));
	std::vector<double> none;
	EXPECT_FALSE(blockMean(none, std::vector<double>(100, 1.0), res, 24));
}


TEST(GeneratedClimatesHelpers, MonthOfYear) {
	// Months count from 0 and the time is in seconds of a 365-day year. Day 59 is the first of
	// March (31 + 28), a time in the second year wraps round, and one day before zero falls in
	// December.
	EXPECT_EQ(monthOfYear(0), 0);
	EXPECT_EQ(monthOfYear(31 * 86400.0 - 1), 0);
	EXPECT_EQ(monthOfYear(31 * 86400.0), 1);
	EXPECT_EQ(monthOfYear(334 * 86400.0), 11);
	EXPECT_EQ(monthOfYear(31536000.0 + 59 * 86400.0), 2);
	EXPECT_EQ(monthOfYear(-86400.0), 11);
}


TEST(GeneratedClimates, ASHRAE160Simplified) {
	struct Case { double T; bool cooling; double expectedT; double expectedRH; };
	// The humidity follows 40 % plus 1 % per Kelvin above -10 °C, held between 40 and 70 %: 18.3
	// °C gives 68.3 %. The temperature is the outdoor one plus 2.8 K, at least 21.1 °C, and at
	// most 23.9 °C with cooling.
	const Case cases[] = {
		{ 18.3, true, 21.1, 0.683 }, { 20, true, 22.8, 0.7 }, { 25, true, 23.9, 0.7 }, { 25, false, 27.8, 0.7 },
		{ -15, true, 21.1, 0.4 }, { 5, false, 21.1, 0.55 },
	};
	for (const Case & c : cases) {
		InterfaceDataIndoorASHRAE160Simplified rec;
		rec.m_useIndoorCooling = c.cooling;
		const ClimateModelDataASHRAE160SimplifiedIndoor model(NO_KEY, "I", rec);
		ClimateCond t, rh;
		const WTX::ClimateDataLoader data = constantClimate(c.T);
		ASSERT_TRUE(computeASHRAE160SimplifiedIndoor(t, rh, &data, model));
		EXPECT_NEAR(lastTempC(t), c.expectedT, 1e-9) << c.T;
		EXPECT_NEAR(rh.m_data.y().back(), c.expectedRH, 1e-9) << c.T;
		EXPECT_EQ(t.m_kind, ClimateCond::CK_TabulatedData);
		EXPECT_EQ(rh.m_kind, ClimateCond::CK_TabulatedData);
	}
	const ClimateModelDataASHRAE160SimplifiedIndoor model(NO_KEY, "I", InterfaceDataIndoorASHRAE160Simplified());
	ClimateCond t, rh;
	EXPECT_FALSE(computeASHRAE160SimplifiedIndoor(t, rh, nullptr, model));
	// A refused call must leave the result as it was, here still empty.
	EXPECT_TRUE(t.m_data.x().empty());
}


TEST(GeneratedClimates, ASHRAE160Intermediate) {
	const double T = 10;
	const double pvOut = ZEK::saturationVaporPressure(T + 273.15) * 0.5;
	const double psatIn = ZEK::saturationVaporPressure(21.1 + 273.15);
	struct Case { int ventilation; double ach; bool cooling; double excess; };
	// The indoor vapour pressure exceeds the outdoor one by G * 136000 / Q. Ventilation 0 takes Q
	// = 5.6e-5 * 250 and ignores the air change rate, while ventilation 2 takes Q = rate * volume
	// / 3600. The two results lie only 6 Pa apart, so the narrow tolerance matters.
	const Case cases[] = {
		{ 0, 0.2, false, 8e-5 * 136000 / (5.6e-5 * 250) },		// 777.14 Pa
		{ 2, 0.2, false, 8e-5 * 136000 * 3600 / (0.2 * 250) },	// 783.36 Pa
	};
	for (const Case & c : cases) {
		InterfaceDataIndoorASHRAE160Intermediate rec;
		rec.m_ventilation = c.ventilation;
		rec.m_airChangeRate = c.ach;
		const ClimateModelDataASHRAE160IntermediateIndoor model(NO_KEY, "I", rec);
		ClimateCond t, rh;
		const WTX::ClimateDataLoader data = constantClimate(T);
		ASSERT_TRUE(computeASHRAE160IntermediateIndoor(t, rh, &data, model));
		EXPECT_NEAR(rh.m_data.y().back() * psatIn - pvOut, c.excess, 1e-6);
	}
	EXPECT_NEAR(8e-5 * 136000 / (5.6e-5 * 250), 777.14, 0.01);

	// cooling: humidity ratio 0.4 of the outdoor one plus 0.004
	InterfaceDataIndoorASHRAE160Intermediate rec;
	rec.m_useIndoorCooling = true;
	{
		// The outdoor share contributes 0.4 * 1000 = 400 Pa and the fixed 0.004 the remaining
		// 651.60 Pa.
		const ClimateModelDataASHRAE160IntermediateIndoor model(NO_KEY, "I", rec);
		ClimateCond t, rh;
		// outdoor vapour pressure 1000 Pa
		const double phi = 1000 / ZEK::saturationVaporPressure(T + 273.15) * 100;
		const WTX::ClimateDataLoader data = constantClimate(T, phi);
		ASSERT_TRUE(computeASHRAE160IntermediateIndoor(t, rh, &data, model));
		EXPECT_NEAR(rh.m_data.y().back() * psatIn, 1051.60, 0.01);
	}
	// dehumidification limits to the set point
	rec.m_dehumidify = true;
	// The set point is a fraction, unlike the climate's percent. Cooling stays on from the step
	// before, and without the limit the 90 % climate would give about 0.44 indoors.
	rec.m_humiditySetpoint = 0.3;
	{
		const ClimateModelDataASHRAE160IntermediateIndoor model(NO_KEY, "I", rec);
		ClimateCond t, rh;
		const WTX::ClimateDataLoader data = constantClimate(T, 90);
		ASSERT_TRUE(computeASHRAE160IntermediateIndoor(t, rh, &data, model));
		EXPECT_DOUBLE_EQ(rh.m_data.y().back(), 0.3);
	}
	// failures: user ventilation without air change, no volume, unknown ventilation, series of different length
	for (int variant = 0; variant < 4; ++variant) {
		// Each round starts from a fresh valid record and climate and breaks one thing, so a
		// failure can be traced to that variant.
		InterfaceDataIndoorASHRAE160Intermediate r;
		WTX::ClimateDataLoader data = constantClimate(T);
		if (variant == 0) { r.m_ventilation = 2; r.m_airChangeRate = 0; }
		if (variant == 1) r.m_buildingVolume = 0;
		if (variant == 2) r.m_ventilation = 3;
		if (variant == 3) data.m_data[WTX::ClimateDataLoader::RelativeHumidity].pop_back();
		const ClimateModelDataASHRAE160IntermediateIndoor model(NO_KEY, "I", r);
		ClimateCond t, rh;
		EXPECT_FALSE(computeASHRAE160IntermediateIndoor(t, rh, &data, model)) << variant;
		EXPECT_TRUE(rh.m_data.x().empty());
	}
}


TEST(GeneratedClimates, ASHRAE160MoistureGeneration) {
	// G shows as the excess over the outdoor vapour pressure: excess = G * 136000 / Q
	auto excess = [](InterfaceDataIndoorASHRAE160Intermediate rec) {
		// A cold, dry climate contributes only about 61 Pa, so even the largest excess here, about
		// 1506 Pa, stays under saturation at 21.1 °C and no limit on the humidity hides it.
		const ClimateModelDataASHRAE160IntermediateIndoor model(NO_KEY, "I", rec);
		ClimateCond t, rh;
		const WTX::ClimateDataLoader data = constantClimate(0, 10);
		// ASSERT_TRUE cannot be used here, as it returns without a value and the lambda returns a
		// double.
		EXPECT_TRUE(computeASHRAE160IntermediateIndoor(t, rh, &data, model));
		return rh.m_data.y().back() * ZEK::saturationVaporPressure(21.1 + 273.15) - ZEK::saturationVaporPressure(273.15) * 0.1;
	};
	const double Q = 5.6e-5 * 250;
	InterfaceDataIndoorASHRAE160Intermediate rec;
	rec.m_bedrooms = 5;
	rec.m_jettedTub = true;
	EXPECT_NEAR(excess(rec), 1.55e-4 * 136000 / Q, 1e-6);
	rec.m_bedrooms = 2;
	rec.m_jettedTub = false;
	EXPECT_NEAR(excess(rec), 1.0e-4 * 136000 / Q, 1e-6);
	// The record carries its settings on from step to step, so two bedrooms are still set here and
	// must be overruled by the user's rate.
	rec.m_occupancy = 1;
	rec.m_moistureGenerationRate = 2e-5;
	rec.m_jettedTub = true;	// ignored with a user-defined generation rate
	EXPECT_NEAR(excess(rec), 2e-5 * 136000 / Q, 1e-6);
}


TEST(GeneratedClimates, WTA2014) {
	const InterfaceDataIndoorWTA2014 rec(1); // normal load: 30 % / 60 %
	const ClimateModelDataWTA2014Indoor model(NO_KEY, "I", rec);
	struct Case { double T; double expectedT; double expectedRH; };
	// 15 °C lies on the slopes: 22.5 °C is halfway between 20 and 25, and the humidity rises 1 %
	// per Kelvin from 45 % at 5 °C. At -20 and 25 °C the humidity slope would give 20 and 65 %, so
	// the limits of 30 and 60 % apply.
	const Case cases[] = { { 15, 22.5, 0.55 }, { 5, 20, 0.45 }, { 25, 25, 0.6 }, { -20, 20, 0.3 } };
	for (const Case & c : cases) {
		ClimateCond t, rh;
		const WTX::ClimateDataLoader data = constantClimate(c.T);
		ASSERT_TRUE(computeWTA2014Indoor(t, rh, &data, model));
		EXPECT_NEAR(lastTempC(t), c.expectedT, 1e-9) << c.T;
		EXPECT_NEAR(rh.m_data.y().back(), c.expectedRH, 1e-9) << c.T;
	}
}


TEST(GeneratedClimates, WTA2025Indoor) {
	struct Case { double T; bool cooling; double expectedT; double excess; };
	// The excess is in g/m3 and falls by 0.16 per Kelvin, from 3.45 at 0 °C to 1.05 at 15 °C, and
	// is held at 0.25 for warm weather. Cooling caps the indoor temperature at 25 °C.
	const Case cases[] = {
		{ 15, true, 23, 1.05 }, { 30, true, 25, 0.25 }, { 30, false, 29, 0.25 }, { 7.5, true, 21, 2.25 }, { 0, true, 21, 3.45 },
	};
	for (const Case & c : cases) {
		InterfaceDataIndoorWTA2025 rec(1);
		rec.m_useIndoorCooling = c.cooling;
		const ClimateModelDataWTA2025Indoor model(NO_KEY, "I", rec);
		ClimateCond t, rh;
		const WTX::ClimateDataLoader data = constantClimate(c.T, 50);
		ASSERT_TRUE(computeWTA2025Indoor(t, rh, &data, model));
		EXPECT_NEAR(lastTempC(t), c.expectedT, 1e-9) << c.T;
		const double To = c.T + 273.15;
		// Vapour density is pressure / (461.89 * T). The excess is added as a density, so it must
		// be turned back into a pressure with the indoor temperature, not the outdoor one.
		const double rhoOut = 0.5 * ZEK::saturationVaporPressure(To) / (461.89 * To);
		const double Ti = c.expectedT + 273.15;
		const double expectedRH = (c.excess / 1000 + rhoOut) * 461.89 * Ti / ZEK::saturationVaporPressure(Ti);
		EXPECT_NEAR(rh.m_data.y().back(), std::min(expectedRH, 1.0), 1e-9) << c.T;
	}
	// a very humid outdoor climate would give more than 100 % indoors: limited to 1
	const ClimateModelDataWTA2025Indoor model(NO_KEY, "I", InterfaceDataIndoorWTA2025(3));
	ClimateCond t, rh;
	const WTX::ClimateDataLoader wet = constantClimate(-10, 100);
	ASSERT_TRUE(computeWTA2025Indoor(t, rh, &wet, model));
	for (double v : rh.m_data.y()) {
		EXPECT_LE(v, 1.0);
		EXPECT_GE(v, 0.0);
	}
	// series of different lengths
	WTX::ClimateDataLoader bad = constantClimate(10);
	// This model builds on the outdoor humidity point by point, so one missing value makes it
	// fail, whereas the 2014 model never needs that series.
	bad.m_data[WTX::ClimateDataLoader::RelativeHumidity].pop_back();
	EXPECT_FALSE(computeWTA2025Indoor(t, rh, &bad, model));
	EXPECT_FALSE(computeWTA2025Indoor(t, rh, nullptr, model));
}


TEST(GeneratedClimates, WTA2025Ground) {
	InterfaceDataGround rec(3);
	rec.m_relativeHumidityWTA = 1.3;
	const ClimateModelDataWTA2025Ground model(NO_KEY, "G", rec);
	const WTX::ClimateDataLoader data = hourlyYear();
	ClimateCond t, rh;
	ASSERT_TRUE(computeWTA2025Ground(t, rh, &data, model));
	// an hourly year without time points gives results on the hours 0 .. 8759
	ASSERT_EQ(t.m_data.x().size(), 8760u);
	EXPECT_DOUBLE_EQ(t.m_data.x().back(), 8759 * 3600.0);

	// damping at 1 m depth with the diffusivity 0.0048 m2/h over a year: exp(-0.27334) = 0.76083
	const double c = std::sqrt(PI / (0.0048 * 8760));
	double Tm = 0, A = 0;
	ASSERT_TRUE(monthlyMeanAndAmplitude(data.m_data[0], std::vector<double>(), Tm, A));
	const std::vector<double> & y = t.m_data.y();
	const std::size_t iMax = static_cast<std::size_t>(std::max_element(y.begin(), y.end()) - y.begin());
	// The delay is 0.27334 / (2 * PI) * 8760 = 381.09 h. The input peaks at hour 4380, so the
	// phase is fixed by the model and the data supply only mean and amplitude.
	EXPECT_EQ(iMax, 4704u + 381u);	// 381.09 h after hour 4704
	// The tolerance allows for the hourly grid, which misses the true peak by 0.09 h.
	EXPECT_NEAR(y[iMax] - 273.15, Tm + std::exp(-c) * A, 1e-3);
	// humidity limited to 1, constant
	EXPECT_DOUBLE_EQ(rh.m_data.y().front(), 1.0);
	EXPECT_DOUBLE_EQ(rh.m_data.y().back(), 1.0);

	// a non-positive diffusivity or missing temperatures fail
	InterfaceDataGround bad(3);
	bad.m_diffusivity = 0;
	EXPECT_FALSE(computeWTA2025Ground(t, rh, &data, ClimateModelDataWTA2025Ground(NO_KEY, "G", bad)));
	const WTX::ClimateDataLoader empty;
	EXPECT_FALSE(computeWTA2025Ground(t, rh, &empty, model));
}


TEST(GeneratedClimates, ResultsOnTheClimateTimePoints) {
	// Steps of 30, 90 and 30 minutes show that results keep the given times and are not moved to
	// an hourly grid.
	const std::vector<double> times = {0, 1800, 7200, 9000};
	const WTX::ClimateDataLoader data = climate(times, {5, 6, 7, 8});
	const ClimateModelDataWTA2014Indoor model(NO_KEY, "I", InterfaceDataIndoorWTA2014(1));
	ClimateCond t, rh;
	ASSERT_TRUE(computeWTA2014Indoor(t, rh, &data, model));
	EXPECT_EQ(t.m_data.x(), times);
	EXPECT_EQ(rh.m_data.x(), times);
	// differently long temperature and humidity do not matter here
	WTX::ClimateDataLoader d2 = data;
	d2.m_data[WTX::ClimateDataLoader::RelativeHumidity].clear();
	EXPECT_TRUE(computeWTA2014Indoor(t, rh, &d2, model));
	EXPECT_TRUE(computeASHRAE160SimplifiedIndoor(t, rh, &d2, ClimateModelDataASHRAE160SimplifiedIndoor(NO_KEY, "I",
																	InterfaceDataIndoorASHRAE160Simplified())));
}
