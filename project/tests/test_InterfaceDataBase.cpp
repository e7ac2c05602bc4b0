/*
 * Pins the defaults that the interface data records take from their constructors. Records are
 * built directly, without XML or an interface, so a failure points to a constructor and not to
 * reading. Where a constructor takes a selector, a table runs through its values. The last test
 * covers the conversion between relative humidity and capillary pressure, with which the ground
 * record's two defaults must agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>

using namespace KORVINA;

TEST(InterfaceData, WTARecordsByLoadType) {
	struct Case { int load; double hi, lo, excessLow, excessHigh; };
	// The user data row and the out-of-range NUM_IWTA row show the fallback, which differs by
	// record: 65/35 matches the Normalp5 load in the 2014 record, 4.25/0.25 the normal load in the
	// 2025 one.
	const Case cases[] = {
		{ Interface::IWTA_IndoorWTALowLoad,		55, 25, 3.25, 0 },
		{ Interface::IWTA_IndoorWTANormalLoad,	60, 30, 4.25, 0.25 },
		{ Interface::IWTA_IndoorWTANormalp5Load,65, 35, 5.25, 0.5 },
		{ Interface::IWTA_IndoorWTAHighLoad,	70, 40, 6.25, 0.75 },
		{ Interface::IWTA_IndoorWTAUserData,	65, 35, 4.25, 0.25 },
		{ Interface::NUM_IWTA,					65, 35, 4.25, 0.25 },
	};
	for (const Case & c : cases) {
		const InterfaceDataIndoorWTA2014 r(c.load);
		EXPECT_EQ(r.m_loadType, c.load);
		EXPECT_DOUBLE_EQ(r.m_relativeHumidityHigh, c.hi) << c.load;
		EXPECT_DOUBLE_EQ(r.m_relativeHumidityLow, c.lo) << c.load;
		EXPECT_DOUBLE_EQ(r.m_heatTransferCoefficient, 8.0);
		EXPECT_DOUBLE_EQ(r.m_vaporTransferCoefficient, 2.5e-8);
		const InterfaceDataIndoorWTA2025 r2(c.load);
		EXPECT_DOUBLE_EQ(r2.m_moistureExcessLow, c.excessLow) << c.load;
		EXPECT_DOUBLE_EQ(r2.m_moistureExcessHigh, c.excessHigh) << c.load;
		EXPECT_TRUE(r2.m_useIndoorCooling);
	}
}


TEST(InterfaceData, CoolingDefaultsDiffer) {
	EXPECT_TRUE(InterfaceDataIndoorASHRAE160Simplified().m_useIndoorCooling);
	const InterfaceDataIndoorASHRAE160Intermediate r;
	EXPECT_FALSE(r.m_useIndoorCooling);
	EXPECT_FALSE(r.m_dehumidify);
	EXPECT_FALSE(r.m_jettedTub);
	EXPECT_EQ(r.m_bedrooms, 1u);
	EXPECT_DOUBLE_EQ(r.m_airChangeRate, 0.2);
}


TEST(InterfaceData, OutdoorRecords) {
	InterfaceDataOutdoorASHRAE160 r;
	EXPECT_DOUBLE_EQ(r.m_heatTransferCoefficient, 12.0);
	EXPECT_DOUBLE_EQ(r.m_rainExposureFactor, 1.0);
	EXPECT_DOUBLE_EQ(r.m_rainDepositionFactor, 0.5);
	EXPECT_FALSE(r.hasBoundaryCondition(BoundaryCond::BT_HeatConduction));
	r.m_boundaryConditions.insert(BoundaryCond::BT_HeatConduction);
	EXPECT_TRUE(r.hasBoundaryCondition(BoundaryCond::BT_HeatConduction));
	EXPECT_FALSE(r.hasBoundaryCondition(BoundaryCond::BT_WindDrivenRain));
}


TEST(InterfaceData, GroundRecordsBySelector) {
	struct Case { int sel; double T, hc; };
	// Only selector 2 is a degree colder, and only 1 and 2 use 109 instead of 1000.
	const Case cases[] = { {0, 283.15, 1000}, {1, 283.15, 109}, {2, 282.15, 109}, {3, 283.15, 1000} };
	for (const Case & c : cases) {
		const InterfaceDataGround r(c.sel);
		EXPECT_DOUBLE_EQ(r.m_temperature, c.T) << c.sel;
		EXPECT_DOUBLE_EQ(r.m_heatTransferCoefficient, c.hc) << c.sel;
		EXPECT_DOUBLE_EQ(r.m_vaporTransferCoefficient, 0.01);
		EXPECT_DOUBLE_EQ(r.m_relativeHumidity, 0.9997);
		// ln(0.9997) * 136788723.5 is about -41042.8. Selector 2 gives the same pressure, so its
		// lower temperature does not enter the conversion.
		EXPECT_NEAR(r.m_capillaryPressure, -41042.8, 0.1) << c.sel;
		EXPECT_FALSE(r.m_useLiquidTransport);
	}
	const InterfaceDataGround wta(3);
	EXPECT_DOUBLE_EQ(wta.m_depth, 1.0);
	EXPECT_DOUBLE_EQ(wta.m_diffusivity, 0.0048);
	EXPECT_DOUBLE_EQ(wta.m_phaseShift, 4704.0);
	EXPECT_DOUBLE_EQ(wta.m_relativeHumidityWTA, 0.9997);
}


TEST(InterfaceData, KelvinConversions) {
	// Humidity is held at 1e-10 or above, as ln(0) is not finite: ln(1e-10) * 136788723.5 gives
	// this floor, also for 1e-11.
	EXPECT_DOUBLE_EQ(capillaryPressureFromRelHum(0), -3149676756.2159877);
	EXPECT_DOUBLE_EQ(capillaryPressureFromRelHum(1e-11), -3149676756.2159877);
	// Saturation and above give -1, not 0, so the way back from there ends just below 1.
	EXPECT_DOUBLE_EQ(capillaryPressureFromRelHum(1.5), -1);
	EXPECT_DOUBLE_EQ(capillaryPressureFromRelHum(1), -1);
	const double pc = capillaryPressureFromRelHum(0.9997);
	EXPECT_NEAR(pc, -41042.8, 0.1);
	EXPECT_NEAR(relHumFromCapillaryPressure(pc), 0.9997, 1e-12);
	EXPECT_DOUBLE_EQ(relHumFromCapillaryPressure(0), 1.0);
	EXPECT_LT(relHumFromCapillaryPressure(-1), 1.0);
	EXPECT_DOUBLE_EQ(relHumFromCapillaryPressure(-1), std::exp(-1.0 / 136788723.5));
}
