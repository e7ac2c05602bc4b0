/*
 * Checks the energy balance module by driving it by hand on a two-element row.
 * setInitialConditions turns the initial temperature into an energy density, updateStates turns an
 * energy density back into states, and updatePostStepQuantities derives the expansion outputs from
 * the stored temperature. That is also the order of calls, since the first step fixes the heat
 * capacity that the second relies on. Results are read from the row by quantity name, and wrong
 * setups are recognised by the text they throw.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Outputs.h>

#include <KORVINA_MODEL/ModuleBEHeat.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

#include "FakeModules.h"
#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;

namespace {

/*! Two brick elements (0.1 m and 0.2 m) at 20 C with the heat balance set up. */
struct HeatFixture {
	// A test may still add initial conditions after construction, as the moisture case does,
	// because they are evaluated in setInitialConditions and not during setup.
	explicit HeatFixture(int lambdaSelection, const char * materialFile = "pa_brick_901.m6") : row({ 0.1, 0.2 }) {
		row.setMaterial(fixtureMaterial(materialFile, std::string(materialFile) != "pa_table_902.m6"));
		row.model.m_project.m_init.m_lambdaSelection = lambdaSelection;
		row.addInitialCond(KORVINA::InitialCond::IT_Temperature, 20, "C");
		row.setupQuantities({ &be });
	}
	RowModel		row;
	ModuleBEHeat	be;
};

} // namespace


TEST(ModuleBEHeat, DryConductivityEnergyRoundTrip) {
	HeatFixture f(KORVINA::Init::LS_LambdaDry);
	double y0 = 0;
	f.be.setInitialConditions(0, &y0);
	// Density 1500 kg/m3 times 1000 J/kgK gives 1.5e6 J/m3K, so 293.15 K is stored as 4.39725e8
	// J/m3.
	EXPECT_DOUBLE_EQ(y0, 1500 * 1000 * 293.15);
	EXPECT_DOUBLE_EQ(f.row.state(0, "ThermalConductivity"), 0.5);
	EXPECT_EQ(f.be.updateStates(0, &y0), 0);
	EXPECT_DOUBLE_EQ(f.row.state(0, "Temperature"), 293.15);
	EXPECT_DOUBLE_EQ(f.row.state(0, "EnergyDensity"), y0);

	// a warmer state maps linearly
	const double u = 1.5e6 * 303.15;
	f.be.updateStates(0, &u);
	EXPECT_NEAR(f.row.state(0, "Temperature"), 303.15, 1e-9);
}


TEST(ModuleBEHeat, MoistureDependentAddsWaterHeatCapacityOnce) {
	HeatFixture f(KORVINA::Init::LS_LambdaMoistureDependent);
	f.row.addInitialCond(KORVINA::InitialCond::IT_MoistureMass, 60, "kg/m3");
	double y0 = 0;
	f.be.setInitialConditions(1, &y0);
	// The 60 kg/m3 of water add 4180 * 60 = 250800 to the dry 1.5e6, so c is 1750800 J/m3K. The
	// same c has to serve in both directions, otherwise c * 280 would not come back as 280 K.
	const double c = 1.5e6 + 4180 * 60;
	EXPECT_DOUBLE_EQ(f.row.model.m_elements[1].m_heatCapacity, c);
	EXPECT_DOUBLE_EQ(y0, c * 293.15);
	// lambda(Theta_l) of the fixture: 0.5 at 0, 1.1 at 0.3 -> 0.62 at 0.06
	EXPECT_NEAR(f.row.state(1, "ThermalConductivity"), 0.62, 1e-12);
	// the heat capacity stays that of the initial moisture
	const double u = c * 280;
	f.be.updateStates(1, &u);
	EXPECT_NEAR(f.row.state(1, "Temperature"), 280, 1e-9);
}


TEST(ModuleBEHeat, StorageTableUsedBothWays) {
	HeatFixture f(KORVINA::Init::LS_LambdaDry, "pa_table_902.m6");
	double y0 = 0;
	f.be.setInitialConditions(0, &y0);
	// The table maps 293.15 K to 2e8 and, read the other way, 3e8 to 313.15 K. No constant
	// capacity applies, so m_heatCapacity stays 0.
	EXPECT_DOUBLE_EQ(y0, 2e8);
	const double u = 3e8;
	f.be.updateStates(0, &u);
	EXPECT_NEAR(f.row.state(0, "Temperature"), 313.15, 1e-9);
	EXPECT_DOUBLE_EQ(f.row.model.m_elements[0].m_heatCapacity, 0);
}


TEST(ModuleBEHeat, InitialConditionErrors) {
	{
		HeatFixture f(KORVINA::Init::LS_LambdaDesign);
		double y0 = 0;
		const std::string text = KorvinaModelTest::thrownText([&] { f.be.setInitialConditions(0, &y0); });
		// rfind with position 0 returning 0 is a prefix test; the text after the bracket is left
		// open.
		EXPECT_EQ(text.rfind("Missing LAMBDA_DESIGN parameter in material 'Fixture brick' [", 0), 0u) << text;
	}
	{
		HeatFixture f(7);
		double y0 = 0;
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { f.be.setInitialConditions(0, &y0); }),
				  "Invalid lambda model selection.");
	}
	{
		HeatFixture f(KORVINA::Init::LS_LambdaDry);
		f.row.model.m_elements[1].m_initialConds.clear();
		f.row.model.m_elements[1].m_j = 0;
		double y0 = 0;
		const std::string text = KorvinaModelTest::thrownText([&] { f.be.setInitialConditions(1, &y0); });
		EXPECT_NE(text.find("for element 1 (grid cell 1,0)."), std::string::npos) << text;
	}
}


TEST(ModuleBEHeat, ThermalExpansion) {
	HeatFixture f(KORVINA::Init::LS_LambdaDry);
	double y0 = 0;
	f.be.setInitialConditions(0, &y0);
	const double u = 1.5e6 * 303.15;
	f.be.updateStates(0, &u);
	f.be.updatePostStepQuantities(0);
	// ALPHA 1e-5 1/K, 10 K above the default reference 293.15 K
	EXPECT_NEAR(f.row.state(0, "ThermalExpansion_X"), 1e-4 * 0.1, 1e-15);
	EXPECT_NEAR(f.row.state(0, "ThermalExpansion_Y"), 1e-4 * 1, 1e-15);
	// The element measures 0.1 by 1 by 1 m, and the scalar output is the mean of the three length
	// changes, hence 2.1 / 3.
	EXPECT_NEAR(f.row.state(0, "ThermalExpansion"), 1e-4 * 2.1 / 3, 1e-15);

	// at the reference temperature and without ALPHA all four are 0
	f.be.updateStates(0, &y0);
	f.row.model.m_project.m_outputs.m_para[KORVINA::Outputs::P_ThermalExpansionTRef] =
		ZEK::Parameter("ThermalExpansionTRef", 20, "C");
	f.be.updatePostStepQuantities(0);
	EXPECT_NEAR(f.row.state(0, "ThermalExpansion_Y"), 0, 1e-15);
	f.row.model.m_materials[0].m_paraMechanical[PORA::Material::MP_ALPHA].clear();
	// The element is warmed to 303.15 K again, so the zeros below come from the missing ALPHA and
	// not from a vanishing temperature difference.
	f.be.updateStates(0, &u);
	f.be.updatePostStepQuantities(0);
	EXPECT_EQ(f.row.state(0, "ThermalExpansion"), 0);
	EXPECT_EQ(f.row.state(0, "ThermalExpansion_X"), 0);
}


TEST(ModuleBEHeat, RegisteredAndBalanceFromSideFluxes) {
	std::unique_ptr<AbstractModuleBE> be(ModuleRegistry::createModuleBE("BEHeat"));
	EXPECT_STREQ(be->description(), "Energy Balance Equation (ZEK)");
	int type = 0;
	be->balanceEquationTypes(&type);
	// The flag occupies the top bit of a 32-bit int, so the value is negative until it is cast to
	// unsigned.
	EXPECT_EQ(static_cast<unsigned int>(type), 0x80000000u);
}
