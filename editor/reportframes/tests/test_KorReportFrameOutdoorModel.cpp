// The descriptions of the outdoor climate models in the interface reports.

#include "test_KorReportFrameInterfaceFixture.h"

using namespace InterfaceReportTest;

namespace {

// Checks the tables that describe an outdoor interface for each climate model. A test fills an
// interface with flags and parameters, calls describe() and reads the resulting items by index
// through cells(), values() and splitAfter(). The DIN model gives a single table, whereas the
// user-defined and ASHRAE 160 models put a surface table at index 0 and the process table at index
// 1. A further describe() replaces the items of the one before, and its second argument decides
// whether the page may split after the last table.
class OutdoorModelDescription : public InterfaceDescription {};

/*! Switches all five process flags to the state. */
void setProcesses(KORVINA::Interface & iface, bool state) {
	// A flag set to false is not the same as one that was never set. UserModelWithoutProcesses
	// covers both and expects the same text.
	iface.m_flag[I::IF_UseHeatCond].set("UseHeatCond", state);
	iface.m_flag[I::IF_UseVapDiff].set("UseVapDiff", state);
	iface.m_flag[I::IF_UseShortWaveRadiation].set("UseShortWaveRadiation", state);
	iface.m_flag[I::IF_UseLongWaveRadiation].set("UseLongWaveRadiation", state);
	iface.m_flag[I::IF_UseStandardRain].set("UseStandardRain", state);
}

} // namespace


TEST_F(OutdoorModelDescription, DINModelShowsItsStandardValues) {
	KORVINA::Interface iface = makeInterface(I::IT_EngineeringOutdoor, I::CTO_OutdoorDIN4108);
	// The model brings its own standard values, so the 12 given here must not show up: the table
	// is expected to say 25.
	setPara(iface, I::IP_OutdoorHeatTransferCoefficient, "OutdoorHeatTransferCoefficient", 12, "W/m2K");
	setProcesses(iface, true);
	describe(iface, true);
	// There is no surface table for this model, so the description itself is item 0.
	ASSERT_EQ(itemCount(), 1u);
	EXPECT_EQ(cells(0)[0][0], "<b>Engineering Outdoor</b> - DIN 4108-3 2001, wall, condensation period");
	EXPECT_EQ(values(0), QStringList({ "-10 °C", "80 %", "25 W/m<sup>2</sup>K", "5.0e-06 s/m" }));
	EXPECT_TRUE(splitAfter(0));
}

TEST_F(OutdoorModelDescription, UserModelWithoutProcesses) {
	KORVINA::Interface iface = makeInterface(I::IT_EngineeringOutdoor, I::CTO_OutdoorUserData);
	setProcesses(iface, false);
	setPara(iface, I::IP_Orientation, "Orientation", 180, "Deg");
	describe(iface, true);
	ASSERT_EQ(itemCount(), 2u);

	// surface properties first, never split after
	const std::vector<QStringList> surface = cells(0);
	ASSERT_EQ(surface.size(), 4u);
	EXPECT_EQ(surface[0][0], "<b>Surface properties</b>");
	EXPECT_EQ(surface[1], QStringList({ "Orientation", "180 Deg" }));
	// This test sets only the orientation, and the row still shows an inclination of 90 degrees.
	EXPECT_EQ(surface[2], QStringList({ "Inclination", "90 Deg" }));
	EXPECT_EQ(surface[3][0], "No location climate set");
	// Column 1 of row 3 has to lie in a merged block, so that the climate line can use the full
	// width of the table.
	EXPECT_GE(table(0)->mergedBlockIndex(1, 3), 0);
	// The true passed to describe() applies to the last table only, which keeps the surface table
	// together with the one that follows.
	EXPECT_FALSE(splitAfter(0));

	const std::vector<QStringList> rows = cells(1);
	// The number of rows does not depend on the flags. A process that is off keeps its row and
	// shows "not used".
	ASSERT_EQ(rows.size(), 7u);
	EXPECT_EQ(rows[0][0], "<b>Engineering Outdoor</b> - User defined values");
	EXPECT_EQ(rows[1], QStringList({ "Heat conduction", "not used", "" }));
	EXPECT_EQ(rows[2], QStringList({ "Vapor diffusion", "not used", "" }));
	// The coating row belongs to vapor diffusion and is blank while diffusion is off, so that "not
	// used" does not appear twice.
	EXPECT_EQ(rows[3], QStringList({ "", "", "" }));
	EXPECT_EQ(rows[4], QStringList({ "Short-wave solar radiation", "not used", "" }));
	EXPECT_EQ(rows[5], QStringList({ "Long-wave radiation", "not used", "" }));
	EXPECT_EQ(rows[6], QStringList({ "Wind driven rain", "not used", "" }));
	EXPECT_TRUE(splitAfter(1));

	// absent flags count as off
	describe(makeInterface(I::IT_EngineeringOutdoor, I::CTO_OutdoorUserData));
	EXPECT_EQ(cells(1)[1][1], "not used");
}

TEST_F(OutdoorModelDescription, UserModelWithAllProcesses) {
	KORVINA::Interface iface = makeInterface(I::IT_EngineeringOutdoor, I::CTO_OutdoorUserData);
	setProcesses(iface, true);
	setPara(iface, I::IP_OutdoorHeatTransferCoefficient, "OutdoorHeatTransferCoefficient", 17, "W/m2K");
	setPara(iface, I::IP_OutdoorVaporTransferCoefficient, "OutdoorVaporTransferCoefficient", 7.5e-8, "s/m");
	// Appears in the row below vapor diffusion, without a process name of its own.
	setPara(iface, I::IP_OutdoorSdValue, "OutdoorSdValue", 0.02, "m");
	setPara(iface, I::IP_OutdoorAdsorptionCoefficient, "OutdoorAdsorptionCoefficient", 0.6, "---");
	setPara(iface, I::IP_OutdoorRainShelteringCoefficient, "OutdoorRainShelteringCoefficient", 0.7, "---");
	describe(iface, false);
	const std::vector<QStringList> rows = cells(1);
	ASSERT_EQ(rows.size(), 7u);
	EXPECT_EQ(rows[1], QStringList({ "Heat conduction", "Exchange coefficient", "17 W/m<sup>2</sup>K" }));
	EXPECT_EQ(rows[2], QStringList({ "Vapor diffusion", "Exchange coefficient", "7.5e-08 s/m" }));
	EXPECT_EQ(rows[3], QStringList({ "", "sd-value surface coating", "0.02 m" }));
	// The dimensionless unit "---" is shortened to "-" in the report.
	EXPECT_EQ(rows[4], QStringList({ "Short-wave solar radiation", "Absorption coefficient", "0.6 -" }));
	// a process without its coefficient shows 0
	EXPECT_EQ(rows[5], QStringList({ "Long-wave radiation", "Emission coefficient", "0 -" }));
	EXPECT_EQ(rows[6], QStringList({ "Wind driven rain", "Reduction coefficient", "0.7 -" }));
	EXPECT_FALSE(splitAfter(1));
}

TEST_F(OutdoorModelDescription, ASHRAE160RainFactors) {
	KORVINA::Interface iface = makeInterface(I::IT_EngineeringOutdoor, I::CTO_OutdoorASHRAE160);
	iface.m_flag[I::IF_UseStandardRain].set("UseStandardRain", true);
	describe(iface);
	std::vector<QStringList> rows = cells(1);
	ASSERT_EQ(rows.size(), 7u);
	EXPECT_EQ(rows[0][0], "<b>Engineering Outdoor</b> - ASHRAE 160");
	// Neither factor is set at this point, so the row shows the defaults 1 and 0.5.
	EXPECT_EQ(rows[6], QStringList({ "Wind driven rain", "Factors F_E / F_D", "1 / 0.5" }));

	setPara(iface, I::IP_ASHRAE160RainExposureFactor, "ASHRAE160RainExposureFactor", 1.2345678, "---");
	setPara(iface, I::IP_ASHRAE160RainDepositionFactor, "ASHRAE160RainDepositionFactor", 0.35, "---");
	describe(iface);
	// Numbers are written with six significant digits, so 1.2345678 becomes 1.23457.
	EXPECT_EQ(cells(1)[6][2], "1.23457 / 0.35");
}

TEST_F(OutdoorModelDescription, LocationLineNamesTheClimateFileEscaped) {
	const std::string path = m_scratch.write("a<b>&c.wac", "WAC\n");
	// The path comes from the project and not from the interface, so it has to be set before
	// describe().
	m_project.m_init.m_climateDataFilePath = ZEK::Path(path);
	describe(makeInterface(I::IT_EngineeringOutdoor, I::CTO_OutdoorASHRAE160));
	EXPECT_EQ(cells(0)[3][0], QString("Climate: %1").arg(QString::fromStdString(path).toHtmlEscaped()));
	EXPECT_TRUE(cells(0)[3][0].contains("a&lt;b&gt;&amp;c.wac"));
}

TEST_F(OutdoorModelDescription, UnsetModelAddsNothing) {
	// The count value of the enumeration stands for a model that was never chosen. Even the
	// surface table is left out then.
	describe(makeInterface(I::IT_EngineeringOutdoor, I::NUM_CTO));
	EXPECT_EQ(itemCount(), 0u);
}
