/*
 * Pins down the names, types, kinds, parameters and climate references that the condition builders
 * and the default climate tables produce. An InterfaceModelKey ties the parts together: its first
 * number picks indoor, outdoor or ground, and one of the other three picks the climate model for
 * that place. The name tests feed such keys to generatedClimateCondName, and the table tests check
 * that the default data carry the matching key. The builder tests pass short dummy names such as
 * "T" or "RH" and look for them in the reference slot of the right quantity, so swapped arguments
 * show up.
 */
#include <gtest/gtest.h>

#include <ZEK/UnitList.h>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/ConditionBuilders.h>
#include <KORVINA/DefaultClimateData.h>

using namespace KORVINA;

// Indoor and outdoor names join the interface name with a colon, ground names with an underscore.
// Names starting with "[current location]" leave the interface name out, so different interfaces
// get the same one.
TEST(GeneratedClimateCondName, ByKeyAndQuantity) {
	const int T = ClimateCond::CT_Temperature;
	const int RH = ClimateCond::CT_RelativeHumidity;
	const int PH = ClimateCond::CT_PressureHead;
	const int PV = ClimateCond::CT_VaporPressure;
	// The key lists type, indoor, outdoor and ground model in that order. For {3, 8, 3, 1} the
	// type 3 means ground, so only the last number counts; 8 and 3 fill the indoor and outdoor
	// places.
	struct Case { int q; InterfaceModelKey key; const char * expected; };
	// An empty expected name means that no climate condition is generated for that quantity and
	// key. One key can mix both forms: {3, 8, 3, 1} takes the temperature from the current
	// location but gives humidity and pressure head names of their own. Types 2, 4 and 5 give an
	// empty name even with model numbers that work elsewhere.
	const Case cases[] = {
		{ T,  {0, 0, 3, 4}, "Wall:IndoorTemperatureDIN4108_2001" },
		{ T,  {0, 1, 3, 4}, "Wall:IndoorTemperatureDIN4108_2001" },
		{ RH, {0, 2, 3, 4}, "Wall:IndoorRelativeHumidityDIN4108_2014" },
		{ T,  {0, 3, 3, 4}, "Wall:IndoorTemperatureWTA" },
		{ RH, {0, 4, 3, 4}, "Wall:IndoorRelativeHumidityWTA2025" },
		{ T,  {0, 5, 3, 4}, "Wall:IndoorTemperatureASHRAE160Simplified" },
		{ T,  {0, 6, 3, 4}, "Wall:IndoorTemperatureASHRAE160Intermediate" },
		{ RH, {0, 7, 3, 4}, "Wall:IndoorRelativeHumidityUser" },
		{ T,  {0, 8, 3, 4}, "" },
		{ T,  {1, 8, 0, 4}, "Wall:OutdoorTemperatureDIN4108" },
		{ T,  {1, 8, 1, 4}, "[current location]::Temperature" },
		{ PV, {1, 8, 1, 4}, "" },
		{ T,  {1, 8, 2, 4}, "" },
		{ RH, {1, 8, 2, 4}, "" },
		{ T,  {3, 8, 3, 0}, "Wall_GroundTemperatureDIN4108" },
		{ T,  {3, 8, 3, 1}, "[current location]::Temperature" },
		{ RH, {3, 8, 3, 1}, "Wall_GroundRelativeHumidityDIN4108_3_L1M" },
		{ PH, {3, 8, 3, 1}, "Wall_GroundPressureHeadDIN4108_3_L1M" },
		{ T,  {3, 8, 3, 2}, "Wall_GroundTemperatureDIN4108_3_Critical" },
		{ RH, {3, 8, 3, 3}, "Wall_GroundRelativeHumidityWTA2025" },
		{ T,  {3, 8, 3, 4}, "" },
		{ T,  {2, 3, 1, 1}, "" },
		{ T,  {4, 3, 1, 1}, "" },
		{ T,  {5, 3, 1, 1}, "" },
	};
	// The rows have no title, so the quantity and the four key numbers are streamed to identify a
	// failing one.
	for (const Case & c : cases)
		EXPECT_EQ(ClimateModelDataBase::generatedClimateCondName(c.q, c.key, "Wall"), c.expected)
				<< c.q << " " << c.key.m_type << " " << c.key.m_climateTypeIndoor << " " << c.key.m_climateTypeOutdoor
				<< " " << c.key.m_climateTypeGround;
}


TEST(GeneratedClimateCondName, UnknownQuantityThrows) {
	// The key itself is valid here, so the exception can only come from the quantity 99. A known
	// quantity without a condition gives an empty name instead.
	EXPECT_THROW(ClimateModelDataBase::generatedClimateCondName(99, InterfaceModelKey(0, 3, 3, 4), "Wall"), ZEK::Exception);
}


TEST(ConditionBuilders, NamesTypesKindsAndParameters) {
	// The last argument is the location code that selects the name prefix: 0 gives Indoor, 1
	// Outdoor and 3 Ground, placed after the interface name and a colon.
	const BoundaryCond hc = createHeatConductionBC(8, "T", "Facade", 1);
	EXPECT_EQ(hc.m_name, "Facade:OutdoorHeatConduction");
	EXPECT_EQ(hc.m_type, BoundaryCond::BT_HeatConduction);
	EXPECT_EQ(hc.m_kind, BoundaryCond::BK_Exchange);
	EXPECT_EQ(hc.m_para[BoundaryCond::BP_ExchangeCoefficient].name, "ExchangeCoefficient");
	EXPECT_DOUBLE_EQ(hc.m_para[BoundaryCond::BP_ExchangeCoefficient].value, 8);
	EXPECT_EQ(hc.m_ccReferences[ClimateCond::CT_Temperature], "T");

	const BoundaryCond vd = createVaporDiffusionBC(5e-6, 0.2, "T", "RH", "Inner", 0);
	EXPECT_EQ(vd.m_name, "Inner:IndoorVaporDiffusion");
	EXPECT_EQ(vd.m_kind, BoundaryCond::BK_Exchange);
	EXPECT_DOUBLE_EQ(vd.m_para[BoundaryCond::BP_ExchangeCoefficient].value, 5e-6);
	EXPECT_EQ(vd.m_para[BoundaryCond::BP_SDValue].name, "SDValue");
	EXPECT_DOUBLE_EQ(vd.m_para[BoundaryCond::BP_SDValue].value, 0.2);
	EXPECT_EQ(vd.m_ccReferences[ClimateCond::CT_RelativeHumidity], "RH");

	// Water contact prescribes the value at the surface, so its kind is BK_SurfaceValue and not
	// BK_Exchange as for the two conditions above.
	const BoundaryCond wc = createWaterContactBC("T", "PH", "Floor", 3);
	EXPECT_EQ(wc.m_name, "Floor:GroundWaterContact");
	EXPECT_EQ(wc.m_kind, BoundaryCond::BK_SurfaceValue);
	EXPECT_EQ(wc.m_ccReferences[ClimateCond::CT_PressureHead], "PH");

	// The minimum rain temperature goes in as -2 degrees Celsius and is stored as -2 + 273.15 =
	// 271.15.
	const BoundaryCond rain = createStandardRainBC(0.7, -2, "R", "WD", "WV", "RH", "T", "Facade", 1);
	EXPECT_EQ(rain.m_name, "Facade:OutdoorWindDrivenRain");
	EXPECT_EQ(rain.m_kind, BoundaryCond::BK_StandardRainModel);
	EXPECT_DOUBLE_EQ(rain.m_para[BoundaryCond::BP_MinRainTemperature].value, 271.15); // stored in K
	EXPECT_EQ(rain.m_ccReferences[ClimateCond::CT_WindDirection], "WD");
	EXPECT_EQ(rain.m_ccReferences[ClimateCond::CT_RainFluxHorizontal], "R");

	const BoundaryCond ashrae = createASHRAE160RainBC(1, 0.5, -2, "R", "WD", "WV", "RH", "T", "Facade", 1);
	// Both rain builders give the same name for the same interface and location, so only the kind
	// tells the two models apart.
	EXPECT_EQ(ashrae.m_name, "Facade:OutdoorWindDrivenRain");
	EXPECT_EQ(ashrae.m_kind, BoundaryCond::BK_ASHRAE160RainModel);
	EXPECT_DOUBLE_EQ(ashrae.m_para[BoundaryCond::BP_RainDepositionFactor].value, 0.5);
	// A parameter that was not set has an empty name; this shows that the ASHRAE model leaves the
	// exposure coefficient undefined.
	EXPECT_TRUE(ashrae.m_para[BoundaryCond::BP_ExposureCoefficient].name.empty());

	const BoundaryCond lw = createLongWaveRadiationBC(0.9, "LW", "Facade", 1);
	EXPECT_EQ(lw.m_kind, BoundaryCond::BK_LongWaveComponents);
	EXPECT_EQ(lw.m_ccReferences[ClimateCond::CT_LWRadiationSkyEmission], "LW");
	const BoundaryCond sw = createShortWaveRadiationBC(0.7, "D", "F", "Facade", 1);
	EXPECT_EQ(sw.m_name, "Facade:OutdoorShortWaveRadiation");
	EXPECT_EQ(sw.m_kind, BoundaryCond::BK_StandardRadiationModel);
	// The second climate name is the diffuse part; distinct letters for the two references reveal
	// a swap.
	EXPECT_EQ(sw.m_ccReferences[ClimateCond::CT_SWRadiationDiffuse], "F");

	// location codes without a prefix leave the interface name alone
	EXPECT_EQ(createHeatConductionBC(8, "T", "Side", 2).m_name, "Side");
	EXPECT_EQ(createHeatConductionBC(8, "T", "Side", 4).m_name, "Side");
}


TEST(ConditionBuilders, PressureHeadCondition) {
	// The value is scaled on the way in: -9807 is stored as -1.0, with the sign kept.
	const ClimateCond ph = createPressureHeadClimateCond(-9807, InterfaceModelKey(3, 8, 3, 0), "Floor");
	EXPECT_EQ(ph.m_name, "Floor_GroundPressureHeadDIN4108");
	EXPECT_EQ(ph.m_type, ClimateCond::CT_PressureHead);
	EXPECT_EQ(ph.m_kind, ClimateCond::CK_Constant);
	EXPECT_EQ(ph.m_para[ClimateCond::CP_ConstantValue].name, "ConstantValue");
	EXPECT_DOUBLE_EQ(ph.m_para[ClimateCond::CP_ConstantValue].value, -1.0);
}


TEST(DefaultClimateData, Tables) {
	const DefaultClimateData in = defaultIndoorClimateData(2);
	EXPECT_EQ(in.m_key, InterfaceModelKey(0, 2, 3, 4));
	EXPECT_DOUBLE_EQ(in.m_temperature, 293.15);
	// Only the sum of the convective and radiant parts is fixed, 8 here and 25 outdoors below, so
	// the split between them may change without failing this test.
	EXPECT_DOUBLE_EQ(in.m_convectiveHeatTransferCoefficient + in.m_radiantHeatTransferCoefficient, 8);
	EXPECT_DOUBLE_EQ(defaultIndoorClimateData(7).m_relativeHumidity, 0.5);
	// Temperatures are in kelvin (293.15 is 20 degrees Celsius), so a 0 is no usable climate
	// value, and callers must not take it for one.
	EXPECT_DOUBLE_EQ(defaultIndoorClimateData(3).m_temperature, 0);

	const DefaultClimateData out = defaultOutdoorClimateData(0);
	EXPECT_DOUBLE_EQ(out.m_temperature, 263.15);
	EXPECT_DOUBLE_EQ(out.m_convectiveHeatTransferCoefficient + out.m_radiantHeatTransferCoefficient, 25);
	const DefaultClimateData user = defaultOutdoorClimateData(1);
	// The index lands in the outdoor place of the key, while the indoor and ground places get 8
	// and 4, as in the name table above.
	EXPECT_EQ(user.m_key, InterfaceModelKey(1, 8, 1, 4));
	EXPECT_DOUBLE_EQ(user.m_temperature, 0);
	EXPECT_DOUBLE_EQ(user.m_vaporTransferCoefficient, 0);

	EXPECT_DOUBLE_EQ(defaultGroundClimateData(0).m_convectiveHeatTransferCoefficient, 1000);
	EXPECT_DOUBLE_EQ(defaultGroundClimateData(1).m_convectiveHeatTransferCoefficient, 109);
	EXPECT_DOUBLE_EQ(defaultGroundClimateData(2).m_temperature, 282.15);
	EXPECT_DOUBLE_EQ(defaultGroundClimateData(2).m_relativeHumidity, 0.9997);
	EXPECT_DOUBLE_EQ(defaultGroundClimateData(3).m_temperature, 0);
	EXPECT_EQ(defaultGroundClimateData(3).m_key, InterfaceModelKey(3, 8, 3, 3));
}
