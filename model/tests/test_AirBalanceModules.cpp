/*
 * Checks the balance modules that couple heat with air flow, and heat with air flow and moisture:
 * how the registry creates them and what they write into the states of a two-element row. The
 * state tests fill in materials, assignments and settings first, then call setupQuantities, and
 * then run setInitialConditions before updateStates on each element, because the first fills the y
 * that the second reads. No air flow field is solved here, so the gas pressure stays at its start
 * value unless a test overwrites it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <KORVINA_MODEL/ModuleBEHeatAir.h>
#include <KORVINA_MODEL/ModuleBEHeatAirMoisture.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

#include "FakeModules.h"
#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;

namespace IC = KORVINA;


TEST(AirBalanceModules, RegistryCreatesTheCombinedModules) {
	for (const char * id : { "BEHeatAir", "BEHeatAirMoisture" }) {
		std::unique_ptr<AbstractModuleBE> be(ModuleRegistry::createModuleBE(id));
		ASSERT_TRUE(be != nullptr) << id;
		EXPECT_STREQ(be->identifier(), id);
	}
	// the model reaches the air-flow solver of any balance module with air flow
	ModuleBEHeatAir heatAir;
	ModuleBEHeatAirMoisture heatAirMoisture;
	ModuleBEHeat heat;
	// Addresses are compared because airPartOf has to return the part held by the module itself,
	// not a copy. A module without air flow gives a null pointer.
	EXPECT_EQ(ModuleBEAir::airPartOf(heatAir), &heatAir.airPart());
	EXPECT_EQ(ModuleBEAir::airPartOf(heatAirMoisture), &heatAirMoisture.airPart());
	EXPECT_EQ(ModuleBEAir::airPartOf(heat), nullptr);
	EXPECT_STREQ(ModuleBEHeatAir().description(), "HeatAir Balance Equation (ZEK)");
	EXPECT_STREQ(ModuleBEHeatAirMoisture().description(), "HeatAirMoisture Balance Equation (ZEK)");
	EXPECT_EQ(ModuleBEHeatAir().balanceEquationCount(), 1u);
	EXPECT_EQ(ModuleBEHeatAirMoisture().balanceEquationCount(), 2u);
}


TEST(AirBalanceModules, HeatAirSetsDryPermeabilityAndStartPressure) {
	// an open air layer and the same material flagged air tight
	RowModel row({ 0.05, 0.05 });
	row.model.m_materials = { fixtureMaterial("pa_air_904.m6", false), fixtureMaterial("pa_air_904.m6", false) };
	row.model.m_materials[1].m_identification.m_flags |= PORA::MaterialIdentification::AIR_TIGHT;
	row.setMaterial(0, 0);
	row.setMaterial(1, 1);
	row.model.m_project.m_init.m_lambdaSelection = KORVINA::Init::LS_LambdaDry;
	ModuleBEHeatAir be;
	row.setupQuantities({ &be });

	// without a temperature the error names the element
	const std::string text = KorvinaModelTest::thrownText([&] { double y = 0; be.setInitialConditions(1, &y); });
	EXPECT_NE(text.find("Error computing initial conditions in element #1."), std::string::npos) << text;

	// Added only now, since the error check above needs a row without a temperature condition.
	row.addInitialCond(IC::InitialCond::IT_Temperature, 20, "C");
	for (unsigned int i = 0; i < 2; ++i) {
		double y = 0;
		be.setInitialConditions(i, &y);
		EXPECT_DOUBLE_EQ(row.state(i, "GasPressure"), 101325);
		EXPECT_EQ(be.updateStates(i, &y), 0);
		// 20 C is 293.15 K. The value has gone into the balance quantity y and back, hence a
		// tolerance instead of an exact match.
		EXPECT_NEAR(row.state(i, "Temperature"), 293.15, 1e-9);
	}
	// Both elements use the same fixture material, so the zero in element 1 comes from the
	// AIR_TIGHT flag alone.
	EXPECT_DOUBLE_EQ(row.state(0, "AirPermeability"), 1e-6);
	EXPECT_EQ(row.state(1, "AirPermeability"), 0);
}


TEST(AirBalanceModules, HeatAirMoistureKeepsTheAirPressureField) {
	RowModel row({ 0.1, 0.05 });
	row.model.m_materials = { fixtureMaterial("pa_brick_901.m6"), fixtureMaterial("pa_air_904.m6") };
	row.setMaterial(0, 0);
	row.setMaterial(1, 1);
	row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 20, "C");
	row.addInitialCond(IC::InitialCond::IT_Temperature, 20, "C");
	row.addInitialCond(IC::InitialCond::IT_RelativeHumidity, 50, "%");
	ModuleBEHeatAirMoisture be;
	row.setupQuantities({ &be });
	for (unsigned int i = 0; i < 2; ++i) {
		// One entry for each of the two balance equations; the module writes both.
		double y[2] = { 0, 0 };
		be.setInitialConditions(i, y);
		EXPECT_DOUBLE_EQ(row.state(i, "GasPressure"), 101325);
		// a pressure from the last air-flow update survives the state update
		row.state(i, "GasPressure") = 101400;
		EXPECT_EQ(be.updateStates(i, y), 0);
		EXPECT_DOUBLE_EQ(row.state(i, "GasPressure"), 101400);
	}
	// The permeability has to belong to the liquid content that updateStates has just stored, so
	// the expected value is computed from that state and not from the initial condition.
	EXPECT_DOUBLE_EQ(row.state(1, "AirPermeability"),
					 row.model.m_materials[1].m_airTransport[0].Kg_Thetal(row.state(1, "LiquidContent")));
	EXPECT_GT(row.state(1, "AirPermeability"), 0);
}
