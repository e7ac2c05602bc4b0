/*
 * Checks the flux modules that let moisture and air flows carry enthalpy and vapour across an
 * element side. A hand-built model with one side shares a single flux row with four modules: a
 * test writes driving fluxes into the row, runs the modules and compares the carried fluxes they
 * leave there with hand-computed products. Further tests pin each module's identifier, priority
 * and boundary flag, first on directly built modules, then on ones made by the registry.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleFluxAirConvectionEnthalpy.h>
#include <KORVINA_MODEL/ModuleFluxAirConvectionMoisture.h>
#include <KORVINA_MODEL/ModuleFluxAirConvectionMoistureEnthalpy.h>
#include <KORVINA_MODEL/ModuleFluxMoistureEnthalpy.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

/*! Two elements joined by one inner side: L at 300 K, 2000 Pa vapour, 100000 Pa gas pressure;
	R at 280 K, 800 Pa, 101000 Pa. */
struct InnerSide {
	InnerSide() {
		// The order here fixes the columns of m_elementStates: gas pressure is column 2, and
		// AirPermeability must stay last because a test removes it with pop_back().
		for (const char * name : { "Temperature", "VaporPressure", "GasPressure", "AirPermeability" })
			model.m_stateQuantities.push_back(QuantityKey(ZEK::Quantity::STATE, name));
		for (const char * name : { "FluxLiquidConvection", "FluxVaporDiffusion", "FluxAirConvection", "FluxVaporConvection",
								   "FluxEnthalpyLiquidConvection", "FluxEnthalpyVaporDiffusion",
								   "FluxEnthalpyAirConvection", "FluxEnthalpyVaporConvection" })
			model.m_fluxQuantities.push_back(QuantityKey(ZEK::Quantity::FLUX, name));
		model.m_elementStates = { { 300, 2000, 100000, 1e-6 }, { 280, 800, 101000, 1e-6 } };
		model.m_sides.resize(1);
		model.m_sides[0].m_leftElement = 0;
		model.m_sides[0].m_rightElement = 1;
		row.assign(model.m_fluxQuantities.size(), 0.0);
		// The model writes through this pointer, so row must have its final size before this line
		// and must not be reallocated later.
		model.m_sideFluxes.push_back(row.data());
		moisture.resolveQuantityIndices();
		air.resolveQuantityIndices();
		vapor.resolveQuantityIndices();
		vaporEnthalpy.resolveQuantityIndices();
	}
	// Returns a reference into row, so the same call sets a driving flux and reads a result.
	double & flux(const std::string & name) {
		return row[model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::FLUX, name))];
	}
	// vapor runs before vaporEnthalpy, matching their priorities 3 and 4, since the enthalpy
	// expected is a multiple of the vapour flux.
	void update() {
		moisture.updateFlux(0);
		air.updateFlux(0);
		vapor.updateFlux(0);
		vaporEnthalpy.updateFlux(0);
	}
	ModelImpl								model;
	std::vector<double>						row;
	ModuleFluxMoistureEnthalpy				moisture;
	ModuleFluxAirConvectionEnthalpy			air;
	ModuleFluxAirConvectionMoisture			vapor;
	ModuleFluxAirConvectionMoistureEnthalpy	vaporEnthalpy;
};

} // namespace


TEST(FluxCarried, UpwindElementCarriesItsState) {
	InnerSide s;
	s.flux("FluxLiquidConvection") = 2e-6;	// L to R: L's temperature
	s.flux("FluxVaporDiffusion") = -1e-7;	// R to L: R's temperature
	s.flux("FluxAirConvection") = 1e-4;
	s.update();
	EXPECT_DOUBLE_EQ(s.flux("FluxEnthalpyLiquidConvection"), 300 * 4180 * 2e-6);
	EXPECT_DOUBLE_EQ(s.flux("FluxEnthalpyVaporDiffusion"), (280 * 2050 + 3080000) * -1e-7);
	EXPECT_DOUBLE_EQ(s.flux("FluxEnthalpyAirConvection"), 1006 * 300 * 1e-4);
	// L is upwind, so both pressures are its own: 2000 / 461.89 * 287.1 / 100000 is about 0.01243,
	// giving a flux of about 1.243e-6.
	const double vc = 2000 / 461.89 * 287.1 / 100000 * 1e-4;
	EXPECT_DOUBLE_EQ(s.flux("FluxVaporConvection"), vc);
	EXPECT_DOUBLE_EQ(s.flux("FluxEnthalpyVaporConvection"), (2050 * 300 + 3080000) * vc);

	// The reversed sign makes R upwind: 1006 * 280 * -1e-4 = -28.168.
	s.flux("FluxAirConvection") = -1e-4;
	s.update();
	EXPECT_DOUBLE_EQ(s.flux("FluxEnthalpyAirConvection"), 1006 * 280 * -1e-4);
	EXPECT_DOUBLE_EQ(s.flux("FluxVaporConvection"), 800 / 461.89 * 287.1 / 101000 * -1e-4);

	// no air movement: all air-carried fluxes 0, whatever the upwind choice
	s.flux("FluxAirConvection") = 0;
	// The row still holds the results of the reversed flow, so the zeros below must be written by
	// this update.
	s.update();
	EXPECT_EQ(s.flux("FluxEnthalpyAirConvection"), 0);
	EXPECT_EQ(s.flux("FluxVaporConvection"), 0);
	EXPECT_EQ(s.flux("FluxEnthalpyVaporConvection"), 0);

	// an upwind element without gas pressure carries no vapour instead of dividing by zero
	s.model.m_elementStates[0][2] = 0;
	// The flow must be positive to make L, whose gas pressure is now 0, the upwind element.
	s.flux("FluxAirConvection") = 1e-4;
	s.update();
	EXPECT_EQ(s.flux("FluxVaporConvection"), 0);
}


TEST(FluxCarried, IdentifiersAndPriorities) {
	InnerSide s;
	const struct { const AbstractModuleFlux * m; const char * id; double priority; } rows[] = {
		{ &s.moisture, "FluxMoistureEnthalpy", 3 }, { &s.air, "FluxAirConvectionEnthalpy", 4 },
		{ &s.vapor, "FluxAirConvectionMoisture", 3 }, { &s.vaporEnthalpy, "FluxAirConvectionMoistureEnthalpy", 4 } };
	for (const auto & r : rows) {
		EXPECT_EQ(std::string(r.m->identifier()), r.id);
		EXPECT_EQ(r.m->priority(), r.priority) << r.id;
		EXPECT_FALSE(r.m->isBoundaryFlux()) << r.id;
	}
	s.model.m_stateQuantities.pop_back(); // no air permeability: not an air-flow model
	// A fresh module is needed, as those in s resolved their indices while the quantity was still
	// listed.
	ModuleFluxAirConvectionMoisture m;
	EXPECT_NE(KorvinaModelTest::thrownText([&] { m.resolveQuantityIndices(); }).find("'AirPermeability'"),
			  std::string::npos);
}


TEST(FluxCarried, RegistryCreatesTheBoundaryAndCarriedFluxModules) {
	// An enthalpy row ranks above the flux it carries, as with BCFluxRain at 1 and
	// BCFluxRainEnthalpy at 2.
	const struct { const char * id; bool boundary; double priority; } rows[] = {
		{ "BCFluxVaporDiffusion", true, 1 }, { "BCFluxWaterContact", true, 1 },
		{ "BCFluxWaterContactAnisotropic", true, 1 }, { "BCFluxRain", true, 1 }, { "BCFluxRainEnthalpy", true, 2 },
		{ "BCFluxMoistureEnthalpy", true, 2 }, { "BCFluxAirConvectionEnthalpy", true, 4 },
		{ "BCFluxAirConvectionMoisture", true, 3 }, { "BCFluxAirConvectionMoistureEnthalpy", true, 4 },
		{ "BCFluxLongWaveRadiation", true, 1 }, { "BCFluxShortWaveRadiation", true, 1 },
		{ "FluxMoistureEnthalpy", false, 3 }, { "FluxAirConvectionEnthalpy", false, 4 },
		{ "FluxAirConvectionMoisture", false, 3 }, { "FluxAirConvectionMoistureEnthalpy", false, 4 } };
	for (const auto & r : rows) {
		std::unique_ptr<AbstractModuleFlux> m(ModuleRegistry::createModuleFlux(r.id));
		// Ends the test on an unknown identifier, before the null pointer is dereferenced below.
		ASSERT_TRUE(m != nullptr) << r.id;
		EXPECT_EQ(std::string(m->identifier()), r.id);
		EXPECT_EQ(m->isBoundaryFlux(), r.boundary) << r.id;
		EXPECT_EQ(m->priority(), r.priority) << r.id;
		// priorityOf must agree with the table too, so a changed priority has to be updated in
		// both.
		EXPECT_EQ(m->priority(), KorvinaModelTest::priorityOf(r.id)) << r.id;
	}
}
