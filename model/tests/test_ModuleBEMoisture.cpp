/*
 * Checks the moisture balance on its own, with the temperature fixed at the isothermal reference
 * and the moisture mass density as the single unknown of an element. Initial conditions of several
 * kinds are converted to that density, updateStates derives pressures, humidity and permeabilities
 * from it, and updatePostStepQuantities adds the output quantities. The clipping of overfull
 * elements is tested separately through the static updateThetal. The fixture is ready to use once
 * constructed, and tests may switch an element to another material afterwards without repeating
 * the setup.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <KORVINA_MODEL/ModuleBEMoisture.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"
#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;
using KorvinaModelTest::thrownText;
using IC = KORVINA::InitialCond;

namespace {

/*! Three elements: brick, plaster, air (material slots 0 brick, 1 air, 2 tight foil, 3 plaster),
	isothermal reference 20 C, with the moisture balance set up. */
struct MoistureFixture {
	// Element numbers and material slots differ: element 1 uses slot 3, the plaster, and element 2
	// uses slot 1, the air. Slot 2, the tight foil, belongs to no element until a test assigns it
	// to element 0.
	MoistureFixture() : row({ 0.1, 0.2, 0.05 }) {
		row.model.m_materials = { fixtureMaterial("pa_brick_901.m6"), fixtureMaterial("pa_air_904.m6"),
								  fixtureMaterial("pa_foil_905.m6"), fixtureMaterial("pa_diffusive_903.m6") };
		row.setMaterial(0, 0);
		row.setMaterial(1, 3);
		row.setMaterial(2, 1);
		row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 20, "C");
		row.setupQuantities({ &be });
	}
	/*! Switches the flag on; the balance reads the settings with its quantity slots. */
	void setFlag(KORVINA::Init::flag_t f) {
		row.model.m_project.m_init.m_flags[f].set("F", true);
		be.resolveQuantityIndices();
	}
	/*! Initial moisture of element e from a single initial condition. */
	double initial(unsigned int e, IC::condition_t type, double value, const std::string & unit) {
		// Emptying the list keeps one condition in force when a test calls this repeatedly. The
		// name "Start" reappears in the error text for too much moisture.
		row.initialConds.clear();
		row.addInitialCond(type, value, unit, "Start");
		double y0 = 0;
		be.setInitialConditions(e, &y0);
		return y0;
	}
	RowModel			row;
	ModuleBEMoisture	be;
};

// Equals the 20 C set as isothermal reference in the fixture; the two have to be changed together.
const double T20 = 293.15;

} // namespace


TEST(ModuleBEMoisture, IsothermalReferenceTemperatureChecked) {
	MoistureFixture f;
	f.be.checkParameters();
	// 120 C is 393.15 K and lies above the upper bound of 373.15 K. The parameter is read anew at
	// each checkParameters call, so no further setup is needed.
	f.row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 120, "C");
	EXPECT_EQ(thrownText([&] { f.be.checkParameters(); }),
			  "Invalid isothermal reference temperature, 150 K <= T <= 373.15 K.");
	f.row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef].clear();
	EXPECT_EQ(thrownText([&] { f.be.checkParameters(); }), "Missing isothermal reference temperature parameter.");
}


TEST(ModuleBEMoisture, InitialMoistureByConditionType) {
	MoistureFixture f;
	EXPECT_DOUBLE_EQ(f.initial(0, IC::IT_MoistureContent, 0.1, "m3/m3"), 100);
	EXPECT_DOUBLE_EQ(f.initial(0, IC::IT_MoistureMass, 50, "kg/m3"), 50);
	// Mass by mass is scaled with the dry density: 0.01 * 1500 = 15 kg/m3. The volumetric content
	// above is scaled with the water density instead, 0.1 * 1000 = 100 kg/m3.
	EXPECT_DOUBLE_EQ(f.initial(0, IC::IT_MoistureMassByMass, 0.01, "kg/kg"), 15);
	// Air has no storage function; the ideal gas law with the vapour gas constant 461.89 J/kgK
	// turns half the saturation pressure into a density.
	EXPECT_NEAR(f.initial(2, IC::IT_RelativeHumidity, 50, "%"), ZEK::saturationVaporPressure(T20) * 0.5 / (461.89 * T20),
				1e-15);
	// a relative humidity in a porous material is stored at the matching water content
	const double rho = f.initial(0, IC::IT_RelativeHumidity, 80, "%");
	EXPECT_GT(rho, 0);
	EXPECT_EQ(f.be.updateStates(0, &rho), 0);
	EXPECT_NEAR(f.row.state(0, "RelativeHumidity"), 0.8, 1e-6);

	EXPECT_EQ(thrownText([&] { f.initial(2, IC::IT_CapillaryPressure, -1e5, "Pa"); }),
			  "Initial condition CAPPRESS (Capillary pressure) is not applicable to air materials (material Fixture air layer).");
	// 0.31 lies just above THETA_EFF 0.3 of the brick, the limit for an initial content.
	EXPECT_EQ(thrownText([&] { f.initial(0, IC::IT_MoistureContent, 0.31, "m3/m3"); }),
			  "Initial moisture content is higher than Theta_Eff for 'Start'");
	// a material that holds no moisture starts dry, whatever the condition says
	f.row.setMaterial(0, 2);
	EXPECT_EQ(f.initial(0, IC::IT_MoistureContent, 0.2, "m3/m3"), 0);
}


TEST(ModuleBEMoisture, LiquidContentClipping) {
	const PORA::Material brick = fixtureMaterial("pa_brick_901.m6");	// THETA_EFF 0.3, THETA_POR 0.4
	KorvinaTest::MessageRecorder rec;
	// The cases step through the limits 0.3, 0.4 and 0.45 m3/m3. Up to 0.4 the excess is cut
	// silently, up to 0.45 it is cut with a warning, and beyond that status 1 asks for a smaller
	// time step and leaves rho alone. With prevent off 350 is kept, and a negative density is
	// raised to 0.
	struct Case { double rho; bool prevent; int status; double rhoAfter; const char * warning; } cases[] = {
		{ 350, true, 0, 300, nullptr },
		{ 420, true, 0, 300, "ThetaL = 0.42 m3/m3 exceeds open porosity. Clipping to ThetaEff = 0.3 m3/m3 for solver "
							 "robustness (ThetaPor = 0.4 m3/m3, RobustMax = 0.45 m3/m3)." },
		{ 460, true, 1, 460, "ThetaL = 0.46 m3/m3 exceeds robust max. ThetaEff = 0.3 m3/m3, ThetaPor = 0.4 m3/m3, "
							 "RobustMax = 0.45 m3/m3, trying again with smaller time step." },
		{ 350, false, 0, 350, nullptr },
		{ -2, true, 0, 0, nullptr }
	};
	for (const Case & c : cases) {
		// The recorder collects over the whole loop, so it is emptied to count the messages of one
		// case.
		rec.m_entries.clear();
		double rho = c.rho, thetaL = 0, thetaMax = 0;
		EXPECT_EQ(ModuleBEMoisture::updateThetal(brick, rho, thetaL, thetaMax, c.prevent), c.status) << c.rho;
		EXPECT_DOUBLE_EQ(rho, c.rhoAfter) << c.rho;
		EXPECT_DOUBLE_EQ(thetaMax, 0.3);
		// On status 1 the step is to be repeated, so thetaL is not checked.
		if (c.status == 0) {
			EXPECT_DOUBLE_EQ(thetaL, c.rhoAfter / 1000) << c.rho;
		}
		if (c.warning == nullptr)
			EXPECT_TRUE(rec.m_entries.empty()) << c.rho;
		else {
			// ASSERT ends the test here if nothing was recorded, before entry 0 is accessed.
			ASSERT_EQ(rec.m_entries.size(), 1u) << c.rho;
			EXPECT_EQ(rec.m_entries[0].msg, c.warning);
			EXPECT_EQ(rec.m_entries[0].fid, "[ModuleBEMoisture::updateThetal]");
			EXPECT_EQ(rec.m_entries[0].verbose, 3);
		}
	}
}


TEST(ModuleBEMoisture, StatesOfPorousTightAndAirMaterials) {
	MoistureFixture f;
	f.setFlag(KORVINA::Init::F_UseBouyancyLiquid);
	f.row.model.m_elements[0].m_y = 2;
	const double rho = 60;
	ASSERT_EQ(f.be.updateStates(0, &rho), 0);
	const double pl = f.row.state(0, "LiquidPressure");
	EXPECT_DOUBLE_EQ(f.row.state(0, "LiquidContent"), 0.06);
	// Kelvin equation: 461890 is the water density 1000 kg/m3 times the vapour gas constant 461.89
	// J/kgK. The liquid pressure is negative, which keeps the humidity below 1.
	EXPECT_NEAR(f.row.state(0, "RelativeHumidity"), std::exp(pl / (461890 * T20)), 1e-14);
	EXPECT_NEAR(f.row.state(0, "VaporPressure"), ZEK::saturationVaporPressure(T20) * f.row.state(0, "RelativeHumidity"),
				1e-9);
	EXPECT_LE(f.row.state(0, "CapillaryPressure"), -1);
	// With the buoyancy flag on, the height m_y = 2 m adds 9807 * 2 = 19614 Pa to the liquid
	// pressure.
	EXPECT_DOUBLE_EQ(f.row.state(0, "TotalLiquidPressurePotential"), pl + 9807 * 2);
	EXPECT_GT(f.row.state(0, "LiquidPermeability"), 0);
	const double rhoVInt = f.row.state(0, "VaporPressure") / (461.89 * T20);
	// The balance density of 60 kg/m3 includes vapour. It fills the pore space not taken by water,
	// 0.4 - 0.06 = 0.34 m3/m3, and is subtracted to get the liquid part.
	EXPECT_NEAR(f.row.state(0, "LiquidMassDensity"), 60 - (0.4 - 0.06) * rhoVInt, 1e-12);

	// tight material: no moisture at all
	f.row.setMaterial(0, 2);
	// The density passed in is still 60 kg/m3, yet the stored moisture has to be 0, because the
	// material decides here and not the input.
	ASSERT_EQ(f.be.updateStates(0, &rho), 0);
	EXPECT_EQ(f.row.state(0, "MoistureMassDensity"), 0);
	EXPECT_EQ(f.row.state(0, "RelativeHumidity"), 0);
	EXPECT_EQ(f.row.state(0, "LiquidPressure"), -1e100);
	EXPECT_EQ(f.row.state(0, "CapillaryPressure"), -1e100);
	EXPECT_EQ(f.row.state(0, "VaporPermeability"), -1e100);
	EXPECT_EQ(f.row.state(0, "LiquidPermeability"), -1e100);

	// air above saturation: RH 1 and the excess is overhygroscopic water
	const double rhoSat = ZEK::saturationVaporPressure(T20) / (461.89 * T20);
	const double wet = rhoSat + 0.002;
	ASSERT_EQ(f.be.updateStates(2, &wet), 0);
	EXPECT_DOUBLE_EQ(f.row.state(2, "RelativeHumidity"), 1);
	// The excess is an output quantity, so it is available only after this call and not from
	// updateStates alone.
	f.be.updatePostStepQuantities(2);
	EXPECT_NEAR(f.row.state(2, "OverhygroscopicWaterMassDensity"), 0.002, 1e-12);
}


TEST(ModuleBEMoisture, LiquidPermeabilityFromPotentialStaysFiniteAtSaturation) {
	MoistureFixture f;
	// the plaster gives its liquid transport as diffusivity: the conductivity is a derivative
	for (double rho : { 0.0, 20.0, 120.0, 249.99, 250.0 }) {
		ASSERT_EQ(f.be.updateStates(1, &rho), 0);
		const double Kl = f.row.state(1, "LiquidPermeability");
		EXPECT_TRUE(std::isfinite(Kl)) << rho;
		EXPECT_GE(Kl, 0) << rho;
		// 250 kg/m3 is the effective content 0.25 of the plaster. At both ends of the range the
		// conductivity may be 0, strictly in between it must be positive.
		if (rho > 0 && rho < 250) {
			EXPECT_GT(Kl, 0) << rho;
		}
	}
}


TEST(ModuleBEMoisture, DerivedOutputs) {
	MoistureFixture f;
	const double rho = 150;
	f.be.updateStates(1, &rho);
	f.be.updatePostStepQuantities(1);
	// The plaster has a density of 1200 kg/m3 and an effective content of 0.25, so 150 kg/m3 give
	// 0.125 kg/kg and a saturation of 0.6, which is 0.3 above the 30 % mark.
	EXPECT_DOUBLE_EQ(f.row.state(1, "MoistureMassByMass"), 150.0 / 1200);
	EXPECT_DOUBLE_EQ(f.row.state(1, "LiquidVolumeRatio"), 0.15 / 0.25);
	EXPECT_DOUBLE_EQ(f.row.state(1, "DegreeOfSaturation"), 0.6);
	EXPECT_NEAR(f.row.state(1, "DegreeOfSaturationOver30"), 0.3, 1e-12);
	EXPECT_EQ(f.row.state(1, "IceCriteriaDIN4108_3"), 0);
	// hygric expansion with BETA_THETA_L 0.001 up to BETA_THETA_L2 0.2
	const PORA::Material & plaster = f.row.model.m_materials[3];
	// The reference content belongs to 80 % relative humidity. Its capillary pressure is taken at
	// 296.15 K but the storage function at 293.15 K, and changing either one shifts the expected
	// strain.
	const double thetaRef = plaster.m_moistureStorage.Thetal_pl(ZEK::capillaryPressureFromRelHum(0.8, 296.15), 293.15);
	const double strain = (0.15 - thetaRef) * 0.001;
	EXPECT_NEAR(f.row.state(1, "HygricExpansion_X"), strain * 0.2, 1e-15);
	// The element measures 0.2 by 1 by 1 m, so the mean of the three length changes is strain *
	// 2.2 / 3.
	EXPECT_NEAR(f.row.state(1, "HygricExpansion"), strain * 2.2 / 3, 1e-15);
	// without BETA_THETA_L2 nothing expands
	f.row.model.m_materials[3].m_paraMechanical[PORA::Material::MP_BETA_THETA_L2].clear();
	f.be.updatePostStepQuantities(1);
	EXPECT_EQ(f.row.state(1, "HygricExpansion"), 0);
	EXPECT_EQ(f.row.state(1, "HygricExpansion_X"), 0);
}
