// The climate condition that a reference name of the project stands for in the reports.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>
#include <ZEK/Parameter.h>

#include "KorReportBase.h"
#include "KorReportFrameClimateLookup.h"
#include "KorReportSettings.h"
#include "test_KorReportFrameClimateFiles.h"

namespace {

typedef KORVINA::ClimateCond CC;

/*! A project with or without a location climate file and a report on it. */
class ClimateLookup : public ::testing::Test {
protected:
	/*! Sets the project's location climate to a synthetic hourly year at 15 C. */
	void useLocationClimate() {
		// The row count stays at its default of 8760, so the file is written without a time
		// column.
		ClimateReportTest::WacContent content;
		content.m_temperature = [](unsigned int) { return 15.0; };
		m_project.m_init.m_climateDataFilePath = ZEK::Path(ClimateReportTest::writeWacFile(m_scratch.path("year.wac"), content));
	}

	/*! An indoor interface with the WTA 2014 model, its interface model set up. */
	static KORVINA::Interface wta2014Interface(const std::string & name) {
		KORVINA::Interface iface;
		iface.m_name = name;
		iface.m_type = KORVINA::Interface::IT_EngineeringIndoor;
		iface.m_otherSideType = KORVINA::Interface::OST_SideIndoor;
		iface.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorWTA;
		iface.m_indoorWTAType = KORVINA::Interface::IWTA_IndoorWTANormalLoad;
		iface.setInterfaceModel();
		return iface;
	}

	// Builds the name with the generator's own function, so the tests do not depend on its format.
	// The interface's name goes in beside its key.
	static std::string generatedName(const KORVINA::Interface & iface, int quantity) {
		return KORVINA::ClimateModelDataBase::generatedClimateCondName(quantity, KORVINA::InterfaceModelKey(iface),
																	   iface.m_name);
	}

	// The value is given in C but held in K: 30 is read back as 303.15. No m_data is filled, which
	// tells this condition apart from one with 8760 hourly values.
	static CC constantCondition(const std::string & name, double value) {
		CC cc;
		cc.m_name = name;
		cc.m_type = CC::CT_Temperature;
		cc.m_kind = CC::CK_Constant;
		cc.m_para[CC::CP_ConstantValue] = ZEK::Parameter("ConstantValue", value, "C");
		return cc;
	}

	// Each call replaces the report and with it the projectHelper cache, so a reference from an
	// earlier call dangles. Tests that inspect the cache keep the one reference.
	KorReportBase & report() {
		m_report.reset(new KorReportBase(&m_settings, 10));
		m_report->setReportData(&m_data);
		return *m_report;
	}

	// The undefined condition has the end markers of both enums and no name; all three must hold.
	static bool isUndefined(const CC & cc) {
		return cc.m_type == CC::NUM_CT && cc.m_kind == CC::NUM_CK && cc.m_name.empty();
	}

	KorvinaTest::ScratchDir						m_scratch;
	KORVINA::Project							m_project;
	KorReportSettings							m_settings;
	// Holds the address of m_project and is handed to m_report by address. Declaring the report
	// last destroys it before the data and settings it was given.
	Panelo::ReportData1<const KORVINA::Project>	m_data{&m_project};
	std::unique_ptr<KorReportBase>				m_report;
};

} // namespace


TEST_F(ClimateLookup, LocationReferenceGivesTheHelpersCondition) {
	useLocationClimate();
	KorReportBase & r = report();
	const std::string name = CC::locationDataName(CC::CT_Temperature);
	ASSERT_EQ(name, "[current location]::Temperature");
	const CC cc = referencedClimateCondition(m_project, name, &r);
	EXPECT_EQ(cc.m_type, CC::CT_Temperature);
	ASSERT_EQ(cc.m_data.size(), 8760u);
	// 15 C + 273.15 = 288.15 K, the same in every hour.
	EXPECT_NEAR(cc.m_data.y()[100], 288.15, 1e-9);
	// a location reference never reaches the project's list, even when a condition is named so
	m_project.m_conditions.m_climateConditions.push_back(constantCondition(name, 30));
	// The constant condition of that name has no hourly data, so 8760 values show that the
	// location climate was used again.
	EXPECT_EQ(referencedClimateCondition(m_project, name, &r).m_data.size(), 8760u);
}

TEST_F(ClimateLookup, LocationReferenceWithoutLocationDataCachesTheUndefinedCondition) {
	KorReportBase & r = report();
	ASSERT_EQ(r.projectHelper().m_climateConditions.count(CC::CT_Temperature), 0u);
	const CC cc = referencedClimateCondition(m_project, "[current location]::Temperature", &r);
	EXPECT_TRUE(isUndefined(cc));
	// Even a failed lookup leaves an entry under its quantity: the count goes from 0 to 1 and the
	// entry is the undefined condition.
	ASSERT_EQ(r.projectHelper().m_climateConditions.count(CC::CT_Temperature), 1u);
	EXPECT_TRUE(isUndefined(r.projectHelper().m_climateConditions.at(CC::CT_Temperature)));
	// other kinds stay out of the cache
	EXPECT_EQ(r.projectHelper().m_climateConditions.size(), 1u);
}

TEST_F(ClimateLookup, GeneratedConditionWinsOverProjectConditionOfThatName) {
	useLocationClimate();
	const KORVINA::Interface iface = wta2014Interface("Room");
	m_project.m_conditions.m_interfaces.push_back(iface);
	const std::string temperatureName = generatedName(iface, CC::CT_Temperature);
	const std::string humidityName = generatedName(iface, CC::CT_RelativeHumidity);
	// With an empty name the project condition below would be nameless and the precedence
	// untested.
	ASSERT_FALSE(temperatureName.empty());
	// The same name now fits two sources, and the kind of the result tells which one was taken.
	m_project.m_conditions.m_climateConditions.push_back(constantCondition(temperatureName, 30));
	KorReportBase & r = report();

	const CC temperature = referencedClimateCondition(m_project, temperatureName, &r);
	EXPECT_EQ(temperature.m_type, CC::CT_Temperature);
	EXPECT_NE(temperature.m_kind, CC::CK_Constant);
	ASSERT_EQ(temperature.m_data.size(), 8760u);
	// the WTA 2014 indoor temperature of a 15 C year stays within its design range
	EXPECT_GE(temperature.m_data.y()[0], 293.15 - 1e-6);
	// The bounds are 20 C and 25 C in K, widened by 1e-6 for rounding.
	EXPECT_LE(temperature.m_data.y()[0], 298.15 + 1e-6);

	// The same interface answers for a second quantity, chosen by the generated name alone.
	const CC humidity = referencedClimateCondition(m_project, humidityName, &r);
	EXPECT_EQ(humidity.m_type, CC::CT_RelativeHumidity);
	EXPECT_EQ(humidity.m_data.size(), 8760u);
}

TEST_F(ClimateLookup, FailedGenerationFallsBackToTheProjectList) {
	// no location climate: the WTA model cannot generate, the candidate is skipped
	const KORVINA::Interface iface = wta2014Interface("Room");
	m_project.m_conditions.m_interfaces.push_back(iface);
	const std::string temperatureName = generatedName(iface, CC::CT_Temperature);
	m_project.m_conditions.m_climateConditions.push_back(constantCondition(temperatureName, 30));
	const CC cc = referencedClimateCondition(m_project, temperatureName, &report());
	EXPECT_EQ(cc.m_kind, CC::CK_Constant);
	// 30 C + 273.15 = 303.15 K, the value of the project's own condition.
	EXPECT_NEAR(cc.m_para[CC::CP_ConstantValue].value, 303.15, 1e-9);
}

TEST_F(ClimateLookup, InterfaceWithoutModelStillGenerates) {
	useLocationClimate();
	KORVINA::Interface iface = wta2014Interface("Room");
	// The name is generated after the model is dropped, so neither the name nor the lookup relies
	// on a model set up beforehand.
	iface.m_interfaceModel.reset();
	m_project.m_conditions.m_interfaces.push_back(iface);
	const CC cc = referencedClimateCondition(m_project, generatedName(iface, CC::CT_Temperature), &report());
	EXPECT_EQ(cc.m_data.size(), 8760u);
}

TEST_F(ClimateLookup, ProjectListByExactNameElseUndefined) {
	m_project.m_conditions.m_climateConditions.push_back(constantCondition("Room air", 21));
	m_project.m_conditions.m_climateConditions.push_back(constantCondition("Room air", 25));
	KorReportBase & r = report();
	const CC first = referencedClimateCondition(m_project, "Room air", &r);
	// The first of two equal names wins: 21 C gives 294.15 K, where the second would give 298.15
	// K.
	EXPECT_NEAR(first.m_para[CC::CP_ConstantValue].value, 294.15, 1e-9);
	// Case counts in the comparison, so this differs from "Room air" and gives the undefined
	// condition.
	EXPECT_TRUE(isUndefined(referencedClimateCondition(m_project, "room air", &r)));
	EXPECT_TRUE(isUndefined(referencedClimateCondition(m_project, "Unknown", &r)));
	// Neither hits nor misses in the project's list enter the cache, unlike location references.
	EXPECT_TRUE(r.projectHelper().m_climateConditions.empty());
}
