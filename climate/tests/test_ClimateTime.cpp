// Interpolation of climate data in time: annual hourly data and data with time points.

#include <cmath>

#include <gtest/gtest.h>

#include <WTX/ClimateDataLoader.h>

#include "wtx_TestSupport.h"

using WTX::ClimateDataLoader;
using namespace wtxtest;

namespace {

const double YEAR = 31536000;
const int END_OF_HOUR[] = { ClimateDataLoader::Temperature, ClimateDataLoader::RelativeHumidity,
							ClimateDataLoader::WindDirection, ClimateDataLoader::WindVelocity,
							ClimateDataLoader::LongWaveCounterRadiation, ClimateDataLoader::AirPressure };
const int MID_HOUR[] = { ClimateDataLoader::DirectRadiationNormal, ClimateDataLoader::DiffuseRadiationHorizontal,
						 ClimateDataLoader::Rain };

/*! Value k of component c in the annual test data: distinct for every index and component. */
double annualValue(int c, std::size_t k) {
	return 1000.0*c + 0.1*k + 3*std::sin(k*0.7);
}

ClimateDataLoader annualLoader() {
	ClimateDataLoader loader;
	const std::vector<std::vector<double> > s = nineSeries(8760, annualValue);
	for (int c = 0; c < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++c)
		loader.m_data[c] = s[c];
	return loader;
}

/*! Loader with the given time points and component c's value i = 10 c + i. */
ClimateDataLoader timePointLoader(const std::vector<double> & tp, int startYear = 2007) {
	ClimateDataLoader loader;
	loader.m_dataTimePoints = tp;
	loader.m_startYear = startYear;
	for (int c = 0; c < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++c)
		for (std::size_t i = 0; i < tp.size(); ++i)
			loader.m_data[c].push_back(10.0*c + i);
	return loader;
}

} // namespace


TEST(ClimateDataTime, AnnualDataAtHourBoundaries) {
	ClimateDataLoader loader = annualLoader();
	struct Case { double t; double endEarlier; double endLater; double endW; double midEarlier; double midLater; double midW; };
	const Case cases[] = {
		// t = 0: end-of-hour values take hour 8759, mid-hour values the mean of 8759 and 0
		{ 0,			8759, 0, 1.0,		8759, 0, 0.5 },
		{ 3600,			0, 1, 1.0,			0, 1, 0.5 },
		{ 1800,			8759, 0, 0.5,		0, 1, 1.0 },
		{ YEAR + 1800,	8759, 0, 0.5,		0, 1, 1.0 },		// the same as t = 1800
		{ 5*YEAR + 3600*100 + 900, 99, 100, 0.75,	99, 100, 0.25 },
		{ YEAR - 900,	8758, 8759, 0.25,	8759, 0, 0.75 },
		{ YEAR - 1800,	8758, 8759, 0.5,	8759, 0, 1.0 },
	};
	for (const Case & c : cases) {
		loader.setTime(2007, c.t);
		for (int comp : END_OF_HOUR) {
			const double expected = c.endW*annualValue(comp, std::size_t(c.endEarlier)) + (1 - c.endW)*annualValue(comp, std::size_t(c.endLater));
			EXPECT_NEAR(loader.m_currentData[comp], expected, 1e-9) << "t=" << c.t << " component " << comp;
		}
		for (int comp : MID_HOUR) {
			const double expected = c.midW*annualValue(comp, std::size_t(c.midEarlier)) + (1 - c.midW)*annualValue(comp, std::size_t(c.midLater));
			EXPECT_NEAR(loader.m_currentData[comp], expected, 1e-9) << "t=" << c.t << " component " << comp;
		}
	}
}


TEST(ClimateDataTime, AnnualDataAtTheEdgesOfTheYear) {
	ClimateDataLoader loader = annualLoader();
	// a tiny negative time folds to the full year in floating point: it is the start of the year
	loader.setTime(2007, 0);
	const std::array<double, 9> atZero = loader.m_currentData;
	for (double t : { -1e-12, -1e-9, 5*YEAR }) {
		loader.setTime(2007, t);
		for (int c = 0; c < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++c)
			EXPECT_NEAR(loader.m_currentData[c], atZero[c], 1e-6) << "t=" << t << " component " << c;
	}
	// a time that is not a number has no hour: refused, the current values stay
	for (double t : { std::nan(""), HUGE_VAL, -HUGE_VAL }) {
		WTX_EXPECT_EXCEPTION(loader.setTime(2007, t), {
			EXPECT_EQ(ex.messageStack().back().m_location, "[ClimateDataLoader::setTime]");
		});
		EXPECT_EQ(loader.m_currentData, atZero);
	}
}


TEST(ClimateDataTime, AnnualDataIgnoresSimulationYear) {
	ClimateDataLoader loader = annualLoader();
	loader.setTime(1990, 12345);
	const std::array<double, 9> a = loader.m_currentData;
	loader.setTime(2050, 12345 + 3*YEAR);
	for (int c = 0; c < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++c)
		EXPECT_DOUBLE_EQ(loader.m_currentData[c], a[c]);
}


TEST(ClimateDataTime, AnnualDataOfWrongLengthIsRefused) {
	ClimateDataLoader loader = annualLoader();
	loader.m_data[ClimateDataLoader::Rain].resize(100);
	loader.m_currentData.fill(7);
	WTX_EXPECT_EXCEPTION(loader.setTime(2007, YEAR - 10), {
		EXPECT_EQ(std::string(ex.what()), "Annual climate data must hold 8760 hourly values per component, "
										  "but component #8 has 100 values.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[ClimateDataLoader::setTime]");
	});
	EXPECT_EQ(loader.m_currentData[0], 7);		// unchanged after a failure
}


TEST(ClimateDataTime, MissingValuesAreNeverBlended) {
	ClimateDataLoader loader = annualLoader();
	// hour values 10 and 11 of humidity missing, 20 of temperature missing, 30 of rain missing
	loader.m_data[ClimateDataLoader::RelativeHumidity][10] = -9999;
	loader.m_data[ClimateDataLoader::RelativeHumidity][11] = -9999;
	loader.m_data[ClimateDataLoader::Temperature][20] = -9999;
	loader.m_data[ClimateDataLoader::AirPressure][10] = -9999;
	loader.m_data[ClimateDataLoader::AirPressure][11] = -9999;
	loader.m_data[ClimateDataLoader::Rain][30] = -9999;

	loader.setTime(2007, 3600*11.5);		// between values 10 and 11
	EXPECT_EQ(loader.m_currentData[ClimateDataLoader::RelativeHumidity], 80);
	EXPECT_EQ(loader.m_currentData[ClimateDataLoader::AirPressure], 101325);

	loader.setTime(2007, 3600*20.25);		// between values 19 and 20: the valid neighbour
	EXPECT_DOUBLE_EQ(loader.m_currentData[ClimateDataLoader::Temperature], annualValue(0, 19));

	loader.setTime(2007, 3600*30 + 1800 + 600);	// mid-hour, between values 30 and 31
	EXPECT_DOUBLE_EQ(loader.m_currentData[ClimateDataLoader::Rain], annualValue(ClimateDataLoader::Rain, 31));

	loader.setTime(2007, 3600*21);			// exactly on the missing value 20: its valid neighbour
	EXPECT_DOUBLE_EQ(loader.m_currentData[ClimateDataLoader::Temperature], annualValue(0, 21));
}


TEST(ClimateDataTime, CyclicTimePoints) {
	std::vector<double> tp;
	for (int h = 0; h < 8760; ++h)
		tp.push_back(3600.0*h);
	ClimateDataLoader loader = timePointLoader(tp);
	EXPECT_NO_THROW(loader.checkForValidCyclicData());

	loader.setTime(2020, 31535000);		// after the last point: its value, no wrap to the first
	EXPECT_DOUBLE_EQ(loader.m_currentData[0], 8759);
	loader.setTime(2020, 3*YEAR + 5400);	// folded: halfway between points 1 and 2
	EXPECT_DOUBLE_EQ(loader.m_currentData[0], 1.5);
	EXPECT_DOUBLE_EQ(loader.m_currentData[8], 81.5);

	// before the first point of cyclic data: the first value
	ClimateDataLoader late = timePointLoader({ 86400, 2*86400 });
	late.setTime(2007, 100);
	EXPECT_DOUBLE_EQ(late.m_currentData[0], 0);
}


TEST(ClimateDataTime, CalendarTimePoints) {
	// 0 and one year: not cyclic, used on the calendar
	ClimateDataLoader loader = timePointLoader({ 0, YEAR });
	loader.setTime(2007, YEAR/4);
	EXPECT_DOUBLE_EQ(loader.m_currentData[0], 0.25);
	loader.m_currentData.fill(-1);
	WTX_EXPECT_EXCEPTION(loader.setTime(2007, 40000000), {
		EXPECT_EQ(std::string(ex.what()).rfind("Time point out of range of time points vector (2007;", 0), 0u) << ex.what();
		EXPECT_NE(std::string(ex.what()).find("start year of simulation 2007, start year of climate data 2007."), std::string::npos);
	});
	EXPECT_EQ(loader.m_currentData[0], -1);
	EXPECT_THROW(loader.setTime(2006, YEAR - 1), ZEK::Exception);

	// two years from 2010; simulation from 2011 starts at look-up time one year
	ClimateDataLoader twoYears = timePointLoader({ 0, YEAR, 2*YEAR }, 2010);
	twoYears.setTime(2011, 0);
	EXPECT_DOUBLE_EQ(twoYears.m_currentData[0], 1);
	twoYears.setTime(2011, YEAR/2);
	EXPECT_DOUBLE_EQ(twoYears.m_currentData[3], 31.5);

	// a single time point: only that exact time succeeds
	ClimateDataLoader single = timePointLoader({ 7200 });
	single.setTime(2007, 7200);
	EXPECT_DOUBLE_EQ(single.m_currentData[2], 20);
	EXPECT_THROW(single.setTime(2007, 7201), ZEK::Exception);
}


TEST(ClimateDataTime, TimePointsWithMissingValues) {
	ClimateDataLoader loader = timePointLoader({ 0, 3600, 7200, 10800 });
	loader.m_data[ClimateDataLoader::RelativeHumidity] = { 50, -9999, -9999, 60 };
	loader.setTime(2007, 5400);
	EXPECT_EQ(loader.m_currentData[ClimateDataLoader::RelativeHumidity], 80);
	loader.setTime(2007, 1800);
	EXPECT_EQ(loader.m_currentData[ClimateDataLoader::RelativeHumidity], 50);
	loader.setTime(2007, 3600);		// exactly on a missing value
	EXPECT_EQ(loader.m_currentData[ClimateDataLoader::RelativeHumidity], 50);
	loader.setTime(2007, 10000);
	EXPECT_EQ(loader.m_currentData[ClimateDataLoader::RelativeHumidity], 60);
}


TEST(ClimateDataTime, MismatchingSizesAreRefused) {
	ClimateDataLoader loader = timePointLoader({ 0, 3600, 7200 });
	for (int c : { ClimateDataLoader::Temperature, ClimateDataLoader::Rain }) {
		ClimateDataLoader l = loader;
		l.m_data[c].pop_back();
		WTX_EXPECT_EXCEPTION(l.setTime(2007, 100), {
			EXPECT_EQ(std::string(ex.what()), "Mismatching sizes of time points vector and data vectors.");
		});
	}
}


TEST(ClimateDataTime, CyclicCheckReasons) {
	struct Case { std::vector<double> tp; const char * message; };
	const Case cases[] = {
		{ {}, "Missing data, at least two time points are required." },
		{ { 5 }, "Missing data, at least two time points are required." },
		{ { 0, YEAR + 1 }, "Time points must not exceed 365 d for cyclic use." },
		{ { 0, YEAR }, "Must not have time point 0 d and 365 d for cyclic use." },
		{ { 0, YEAR - 1 }, nullptr },
		{ { 1, YEAR }, nullptr },
	};
	for (const Case & c : cases) {
		ClimateDataLoader loader;
		loader.m_dataTimePoints = c.tp;
		if (c.message == nullptr) {
			EXPECT_NO_THROW(loader.checkForValidCyclicData());
			continue;
		}
		WTX_EXPECT_EXCEPTION(loader.checkForValidCyclicData(), {
			EXPECT_EQ(std::string(ex.what()), c.message);
			EXPECT_EQ(ex.messageStack().back().m_location, "[ClimateDataLoader::checkForValidCyclicData]");
		});
	}
}
