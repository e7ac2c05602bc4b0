// The descriptions of the indoor climate models in the interface reports.

#include "test_KorReportFrameInterfaceFixture.h"

#include "KorInterfaceData.h"

using namespace InterfaceReportTest;

namespace {

// Adds nothing to the fixture and only gives these tests a suite name of their own. In the checks,
// cells() is indexed by row and then column, while constCell() and mergedBlockIndex() of the table
// take the column first.
class IndoorModelDescription : public InterfaceDescription {};

// Shown for the fixed DIN models in any case, and for user defined data as long as nothing is
// stored.
const QStringList STANDARD_VALUES = { "20 °C", "50 %", "8 W/m<sup>2</sup>K", "5.0e-06 s/m" };

} // namespace


TEST_F(IndoorModelDescription, StandardModelsShowTheStandardValuesWhateverIsStored) {
	const struct {
		int				model;
		bool			customParameters;
		const char *	heading;
	} cases[] = {
		{ I::CTI_IndoorDIN4108_2001Downwards, true,
		  "<b>Engineering Indoor</b> - DIN 4108-3 2001 Downwards, wall, condensation period" },
		{ I::CTI_IndoorDIN4108_2001Horizontal, true,
		  "<b>Engineering Indoor</b> - DIN 4108-3 2001 horizontal and upwards, wall, condensation period" },
		{ I::CTI_IndoorDIN4108_2014, true,
		  "<b>Engineering Indoor</b> - DIN 4108-3 2014 and 2018, wall, condensation period" },
		{ I::CTI_IndoorUserData, false, "<b>Engineering Indoor</b> - User defined data" }
	};
	for (const auto & c : cases) {
		KORVINA::Interface iface = makeInterface(I::IT_EngineeringIndoor, c.model);
		// The DIN models get values that differ from the standard ones and must be ignored. User
		// data gets none, as it would show them; here its fallback is tested.
		if (c.customParameters) {
			setPara(iface, I::IP_CustomIndoorTemperature, "CustomIndoorTemperature", 30, "C");
			setPara(iface, I::IP_CustomIndoorRelativeHumidity, "CustomIndoorRelativeHumidity", 70, "%");
			setPara(iface, I::IP_CustomIndoorHeatTransferCoefficient, "CustomIndoorHeatTransferCoefficient", 2, "W/m2K");
		}
		describe(iface, true);
		ASSERT_EQ(itemCount(), 1u) << c.model;
		EXPECT_EQ(values(0), STANDARD_VALUES) << c.model;
		const Panelo::Table * t = table(0);
		// Checked on the table itself and not through cells(), because alignment, merging and
		// header rows are not part of the cell texts.
		EXPECT_EQ(t->constCell(0, 0).text, c.heading);
		EXPECT_EQ(t->constCell(0, 0).alignment, 132);
		EXPECT_EQ(t->constCell(0, 1).text, "Temperature");
		EXPECT_EQ(t->constCell(0, 1).alignment, 1);
		// The second column of the heading row lies in block 0, so the heading spans the value
		// column too.
		EXPECT_EQ(t->mergedBlockIndex(1, 0), 0) << "heading merged";
		EXPECT_EQ(t->headerRows(), 1);
		EXPECT_TRUE(splitAfter(0));
	}
}

TEST_F(IndoorModelDescription, UserDataReadsTheInterfaceInDisplayUnits) {
	KORVINA::Interface iface = makeInterface(I::IT_EngineeringIndoor, I::CTI_IndoorUserData);
	// Stored in units other than the displayed ones: 296.15 K must become 23 °C and the fraction
	// 0.6 must become 60 %.
	setPara(iface, I::IP_CustomIndoorTemperature, "CustomIndoorTemperature", 296.15, "K");
	setPara(iface, I::IP_CustomIndoorRelativeHumidity, "CustomIndoorRelativeHumidity", 0.6, "---");
	setPara(iface, I::IP_CustomIndoorHeatTransferCoefficient, "CustomIndoorHeatTransferCoefficient", 7.5, "W/m2K");
	setPara(iface, I::IP_CustomIndoorVaporTransferCoefficient, "CustomIndoorVaporTransferCoefficient", 3e-8, "s/m");
	describe(iface, false);
	EXPECT_EQ(values(0), QStringList({ "23 °C", "60 %", "7.5 W/m<sup>2</sup>K", "3.0e-08 s/m" }));
	EXPECT_FALSE(splitAfter(0));
}

TEST_F(IndoorModelDescription, ParameterReadingFallsBackToDefaultOrStoredValue) {
	const ZEK::Parameter unset;
	// The default is handed back without conversion, so an exact comparison holds.
	EXPECT_EQ(KorReportFrameInterfaceHelper::parameterValueOr(unset, "C", 20), 20);
	const ZEK::Parameter temperature("T", 20, "C");
	// The parameter keeps 20 °C as 293.15 K. Converting it back can leave a rounding error, hence
	// the tolerance.
	EXPECT_NEAR(KorReportFrameInterfaceHelper::parameterValueOr(temperature, "C", 0), 20, 1e-12);
	// incompatible and unknown units: the stored base-unit value
	EXPECT_NEAR(KorReportFrameInterfaceHelper::parameterValueOr(temperature, "m", 0), 293.15, 1e-12);
	// Neither a failed conversion nor an unknown unit name may throw out of the function, and the
	// default of 0 is not used since a value is stored.
	EXPECT_NEAR(KorReportFrameInterfaceHelper::parameterValueOr(temperature, "no such unit", 0), 293.15, 1e-12);
}

TEST_F(IndoorModelDescription, AdaptiveWTAModelsNameTheirMoistureLoad) {
	KORVINA::Interface wta = makeInterface(I::IT_EngineeringIndoor, I::CTI_IndoorWTA);
	wta.m_indoorWTAType = I::IWTA_IndoorWTAHighLoad;
	describe(wta);
	const std::vector<QStringList> rows = cells(0);
	ASSERT_EQ(rows.size(), 2u);
	// The heading row holds a single cell, as its merged columns do not show up as cells of their
	// own.
	ASSERT_EQ(rows[0].size(), 1);
	EXPECT_EQ(rows[0][0], "<b>Engineering Indoor</b> - Adaptive indoor climate model (ISO 15026, WTA 6.2 etc.)");
	EXPECT_EQ(rows[1][0], KorInterfaceData::indoorWTATypeName(I::CTI_IndoorWTA, I::IWTA_IndoorWTAHighLoad));
	// Without this the comparison above would also pass if both texts were empty.
	EXPECT_FALSE(rows[1][0].isEmpty());

	// a class the model does not know: the data class's own text
	wta.m_indoorWTAType = I::NUM_IWTA;
	describe(wta);
	EXPECT_EQ(cells(0)[1][0], KorInterfaceData::indoorWTATypeName(I::CTI_IndoorWTA, I::NUM_IWTA));
}

TEST_F(IndoorModelDescription, SummerCoolingIsOnUnlessSwitchedOff) {
	const struct {
		int		model;
		bool	stored;
		bool	state;
		const char * shown;
	} cases[] = {
		{ I::CTI_IndoorWTA2025, false, false, "enabled" },
		{ I::CTI_IndoorWTA2025, true, false, "disabled" },
		{ I::CTI_IndoorWTA2025, true, true, "enabled" },
		{ I::CTI_IndoorASHRAE160Simplified, false, false, "enabled" },
		{ I::CTI_IndoorASHRAE160Simplified, true, false, "disabled" }
	};
	for (const auto & c : cases) {
		KORVINA::Interface iface = makeInterface(I::IT_EngineeringIndoor, c.model);
		iface.m_indoorWTAType = I::IWTA_IndoorWTANormalLoad;
		// An unset flag and one stored as off must differ here: the first gives enabled, the
		// second disabled.
		if (c.stored)
			iface.m_flag[I::IF_UseIndoorCooling].set("UseIndoorCooling", c.state);
		describe(iface);
		const std::vector<QStringList> rows = cells(0);
		ASSERT_EQ(rows.size(), 3u) << c.model;
		// The row order depends on the model: WTA names the moisture load before the cooling,
		// while the simplified ASHRAE model has the cooling first and a fixed text last.
		if (c.model == I::CTI_IndoorWTA2025) {
			EXPECT_EQ(rows[0][0], "<b>Engineering Indoor</b> - Adaptive indoor climate model (WTA 6.2-2025)");
			// The heading stays in the first column, unlike that of the standard models, where it
			// is merged.
			EXPECT_EQ(table(0)->mergedBlockIndex(1, 0), -1) << "heading not merged";
			EXPECT_EQ(rows[1][0], KorInterfaceData::indoorWTATypeName(I::CTI_IndoorWTA2025, I::IWTA_IndoorWTANormalLoad));
			EXPECT_EQ(rows[2], QStringList({ "Summer cooling", c.shown })) << c.stored << c.state;
		}
		else {
			EXPECT_EQ(rows[1], QStringList({ "Summer cooling", c.shown })) << c.stored << c.state;
			EXPECT_EQ(rows[2][1], "Indoor temperature follows Table 4-1 and indoor relative humidity follows Table 4-2.");
		}
	}
}

TEST_F(IndoorModelDescription, ASHRAE160IntermediateWithHVAC) {
	KORVINA::Interface iface = makeInterface(I::IT_EngineeringIndoor, I::CTI_IndoorASHRAE160Intermediate);
	iface.m_flag[I::IF_UseIndoorCooling].set("UseIndoorCooling", true);
	iface.m_flag[I::IF_ASHRAE160Dehumidify].set("ASHRAE160Dehumidify", false);
	describe(iface);
	std::vector<QStringList> rows = cells(0);
	// Heading, column titles and one row of values. This model lists its values side by side, not
	// one below the other.
	ASSERT_EQ(rows.size(), 3u);
	ASSERT_EQ(rows[1].size(), 5);
	EXPECT_EQ(rows[1], QStringList({ "HVAC Cooling", "Dehumidification", "Humidity setpoint",
									 "Heat transfer coefficient", "Vapor transfer coefficient" }));
	// the model's own coefficients when none are stored
	EXPECT_EQ(rows[2], QStringList({ "Yes", "No", "-", "8 W/m<sup>2</sup>K", "2.5e-08 s/m" }));
	// The heading reaches the last of the five columns.
	EXPECT_EQ(table(0)->mergedBlockIndex(4, 0), 0);

	iface.m_flag[I::IF_ASHRAE160Dehumidify].set("ASHRAE160Dehumidify", true);
	setPara(iface, I::IP_ASHRAE160HumiditySetpoint, "ASHRAE160HumiditySetpoint", 60, "%");
	setPara(iface, I::IP_CustomIndoorHeatTransferCoefficient, "CustomIndoorHeatTransferCoefficient", 7, "W/m2K");
	describe(iface);
	// Only the vapour coefficient is still unset and keeps its standard value beside the stored
	// setpoint and heat coefficient.
	EXPECT_EQ(cells(0)[2], QStringList({ "Yes", "Yes", "60 %", "7 W/m<sup>2</sup>K", "2.5e-08 s/m" }));
}

TEST_F(IndoorModelDescription, ASHRAE160IntermediateWithoutHVAC) {
	KORVINA::Interface iface = makeInterface(I::IT_EngineeringIndoor, I::CTI_IndoorASHRAE160Intermediate);
	iface.m_indoorASHRAE160OccupancyType = I::IAO_ASHRAE160Residential;
	iface.m_indoorASHRAE160VentilationType = I::IAV_ASHRAE160VentDefaultAirtight;
	describe(iface);
	std::vector<QStringList> rows = cells(0);
	// Three rows as with HVAC, a second heading in row 3 and six settings in rows 4 to 9.
	ASSERT_EQ(rows.size(), 10u);
	// Here an unset cooling flag counts as off, whereas the simplified ASHRAE and the WTA 2025
	// model take it as on.
	EXPECT_EQ(rows[2][0], "No");
	EXPECT_EQ(rows[3][0], "<b>Engineering Indoor</b> - Settings in case without HVAC system");
	EXPECT_EQ(table(0)->constCell(0, 3).alignment, 132);
	const QStringList expected[] = {
		{ "Building volume", "", "250 m<sup>3</sup>", "", "" },
		{ "Occupancy mode", "", KorInterfaceData::occupancyTypeDescription(I::IAO_ASHRAE160Residential), "", "" },
		{ "Number of bedrooms", "", "1", "", "" },
		{ "Ventilation mode", "", KorInterfaceData::ventilationTypeDescription(I::IAV_ASHRAE160VentDefaultAirtight), "", "" },
		{ "Ventilation user value", "", "-", "", "" },
		{ "Jetted tub", "", "no", "", "" }
	};
	// Settings start in row 4 with the label over columns 0 and 1, so their values are found in
	// column 2.
	for (unsigned int i = 0; i < 6; ++i) {
		EXPECT_EQ(rows[4 + i], expected[i]) << 4 + i;
		// The number of the merged block differs from row to row, so the test only asks that there
		// is one.
		EXPECT_GE(table(0)->mergedBlockIndex(1, 4 + i), 0) << "label over two columns in row " << 4 + i;
	}

	// bedrooms truncated; user-defined moisture load and ventilation; jetted tub
	setPara(iface, I::IP_ASHRAE160Bedrooms, "ASHRAE160Bedrooms", 2.9, "---");
	iface.m_flag[I::IF_ASHRAE160JettedTub].set("ASHRAE160JettedTub", true);
	iface.m_indoorASHRAE160VentilationType = I::IAV_ASHRAE160VentUserDefined;
	describe(iface);
	rows = cells(0);
	EXPECT_EQ(rows[6][0], "Number of bedrooms");
	EXPECT_EQ(rows[6][2], "2");
	// No rate is stored yet, so this is the standard one. With a ventilation mode that is not user
	// defined the row shows a dash.
	EXPECT_EQ(rows[8][2], "0.2 1/h");
	EXPECT_EQ(rows[9][2], "yes");

	// Changes what row 6 is about: the moisture load takes the place of the number of bedrooms,
	// although a bedroom count is still stored. With no load stored, 288 g/h is the standard
	// value.
	iface.m_indoorASHRAE160OccupancyType = I::IAO_ASHRAE160UserDefinedMoisture;
	setPara(iface, I::IP_ASHRAE160AirChangeRate, "ASHRAE160AirChangeRate", 0.5, "1/h");
	describe(iface);
	rows = cells(0);
	EXPECT_EQ(rows[6][0], "Moisture load");
	EXPECT_EQ(rows[6][2], "288 g/h");
	EXPECT_EQ(rows[8][2], "0.5 1/h");
}

TEST_F(IndoorModelDescription, UnknownModelOrTypeAddsNothing) {
	// The type is valid and only the model is out of range, which must suppress even the heading.
	describe(makeInterface(I::IT_EngineeringIndoor, I::NUM_CTI));
	EXPECT_EQ(itemCount(), 0u);
	// A default constructed interface has no type set, so no description applies to it.
	KORVINA::Interface unset;
	describe(unset);
	EXPECT_EQ(itemCount(), 0u);
}
