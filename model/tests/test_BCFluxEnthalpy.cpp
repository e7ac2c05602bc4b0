/*
 * Checks the enthalpy and vapour fluxes that boundary modules derive from mass fluxes already
 * present on an interface. The sign of the carrying flux and the side of the element decide
 * whether the stream takes its state from the climate or from the element. The tests write the
 * mass flux by hand, call updateFlux and compare with a formula written out in place. The other
 * cases cover which references prepareCalculations demands and when resolveQuantityIndices refuses
 * to work.
 */
#include <string>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA_MODEL/ModuleBCFluxAirConvectionEnthalpy.h>
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionMoisture.h>
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionMoistureEnthalpy.h>
#include <KORVINA_MODEL/ModuleBCFluxMoistureEnthalpy.h>

#include "BoundaryFluxFixture.h"
#include "FakeModules.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::BoundaryFluxFixture;
using KorvinaModelTest::thrownText;
typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

namespace {

// Expected specific enthalpy of vapour for T in kelvin. It gives 3633500 at 270 K and 3680957.5 at
// 293.15 K, far enough apart for a wrongly chosen temperature to fail the comparisons.
double vaporEnthalpy(double T) { return 2050 * T + 3080000; }

/*! Element at 293.15 K with a vapour-diffusion condition (ambient 270 K) and a water-contact
	condition (water at 285 K). */
struct MoistureEnthalpyCase {
	// The flux list and the balances are parameters so that a test can leave out a mass flux or
	// the energy balance. Resolving the indices is left to the tests, because one of them expects
	// that call to throw.
	explicit MoistureEnthalpyCase(std::vector<std::string> fluxes =
			{ "FluxVaporDiffusion", "FluxLiquidConvection", "FluxEnthalpyVaporDiffusion", "FluxEnthalpyLiquidConvection" },
			unsigned int balances = BE_ENERGY | BE_MOISTURE) :
		f(balances & BE_ENERGY ? std::vector<std::string>{ "Temperature" } : std::vector<std::string>{}, fluxes, balances)
	{
		// The temperature state is registered only together with the energy balance, so it must
		// not be written without it.
		if (balances & BE_ENERGY)
			f.state("Temperature") = 293.15;
		vapor = &f.addCondition(BC::BT_VaporDiffusion, BC::BK_Exchange, "Air");
		f.setClimate(*vapor, CC::CT_Temperature, 270);
		water = &f.addCondition(BC::BT_WaterContact, BC::BK_SurfaceValue, "Water");
		f.setClimate(*water, CC::CT_Temperature, 285);
	}
	BoundaryFluxFixture				f;
	BC *							vapor = nullptr;
	BC *							water = nullptr;
	ModuleBCFluxMoistureEnthalpy	module;
};

} // namespace


TEST(BCFluxMoistureEnthalpy, InflowCarriesClimateOutflowElementTemperature) {
	MoistureEnthalpyCase c;
	c.module.resolveQuantityIndices();
	// side 0: the element lies right, so positive values enter the construction
	c.f.flux(0, "FluxVaporDiffusion") = 1e-6;
	c.f.flux(0, "FluxLiquidConvection") = -2e-5;
	c.module.updateFlux(0);
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxEnthalpyVaporDiffusion"), vaporEnthalpy(270) * 1e-6);
	// A negative flux on side 0 leaves the construction, so the element's 293.15 K counts and not
	// the water's 285 K: 4180 * 293.15 * -2e-5 = -24.50734.
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxEnthalpyLiquidConvection"), 4180 * 293.15 * -2e-5);
	// side 1: the element lies left, the same values leave and enter
	c.f.flux(1, "FluxVaporDiffusion") = 1e-6;
	c.f.flux(1, "FluxLiquidConvection") = -2e-5;
	c.module.updateFlux(1);
	EXPECT_DOUBLE_EQ(c.f.flux(1, "FluxEnthalpyVaporDiffusion"), vaporEnthalpy(293.15) * 1e-6);
	// On side 1 the negative flux enters, so the water temperature applies: 4180 * 285 * -2e-5 =
	// -23.826.
	EXPECT_DOUBLE_EQ(c.f.flux(1, "FluxEnthalpyLiquidConvection"), 4180 * 285 * -2e-5);

	// no conditions in force: a zero vapour flux gives 0, a liquid flux without condition 0
	c.f.iface.m_assignedBoundaryConds[BC::BT_VaporDiffusion].clear();
	c.f.iface.m_assignedBoundaryConds[BC::BT_WaterContact].clear();
	c.f.flux(0, "FluxVaporDiffusion") = 0;
	c.module.updateFlux(0);
	EXPECT_EQ(c.f.flux(0, "FluxEnthalpyVaporDiffusion"), 0);
	// The liquid flux on side 0 still holds the -2e-5 set above, so this zero comes from the
	// missing condition and not from a zero mass flux.
	EXPECT_EQ(c.f.flux(0, "FluxEnthalpyLiquidConvection"), 0);
}


TEST(BCFluxMoistureEnthalpy, WithoutEnergyBalanceAndWithOneMassFlux) {
	{
		// Liquid convection is left out of the flux list, so one of the two enthalpy outputs has
		// no mass flux to follow.
		MoistureEnthalpyCase c({ "FluxVaporDiffusion", "FluxEnthalpyVaporDiffusion", "FluxEnthalpyLiquidConvection" },
							   BE_MOISTURE);
		c.module.resolveQuantityIndices();
		c.f.flux(1, "FluxVaporDiffusion") = 1e-6; // leaving at the isothermal reference temperature
		c.module.updateFlux(1);
		EXPECT_DOUBLE_EQ(c.f.flux(1, "FluxEnthalpyVaporDiffusion"), vaporEnthalpy(283.15) * 1e-6);
		EXPECT_EQ(c.f.flux(1, "FluxEnthalpyLiquidConvection"), 0);
		// the water-contact conditions need no temperature when no liquid flux is calculated
		c.water->m_climateConds[CC::CT_Temperature] = nullptr;
		EXPECT_EQ(thrownText([&] { c.module.prepareCalculations(0); }), "<no exception>");
		// The vapour flux is calculated here, so its condition does need the temperature, and the
		// error has to name that condition.
		c.vapor->m_climateConds[CC::CT_Temperature] = nullptr;
		EXPECT_NE(thrownText([&] { c.module.prepareCalculations(0); }).find("Invalid reference in boundary condition "
				  "'Air'"), std::string::npos);
	}
	// Both enthalpy outputs are requested but neither mass flux exists, which is refused as soon
	// as the indices are resolved.
	MoistureEnthalpyCase none({ "FluxEnthalpyVaporDiffusion", "FluxEnthalpyLiquidConvection" });
	EXPECT_EQ(thrownText([&] { none.module.resolveQuantityIndices(); }),
			  "Boundary flux module 'BCFluxMoistureEnthalpy' expects quantities 'FluxWaterContact' and/or "
			  "'FluxVaporDiffusion' to be computed.");
}


namespace {

/*! Element at 293.15 K, 1500 Pa vapour and 100000 Pa gas pressure; outdoor air at 273.15 K,
	60 % and 101325 Pa. */
struct AirCase {
	AirCase() : f({ "Temperature", "VaporPressure", "GasPressure" },
				  { "FluxAirConvection", "FluxEnthalpyAirConvection", "FluxVaporConvection", "FluxEnthalpyVaporConvection" })
	{
		f.state("Temperature") = 293.15;
		f.state("VaporPressure") = 1500;
		f.state("GasPressure") = 100000;
		bc = &f.addCondition(BC::BT_AirConvection, BC::BK_Exchange, "Leak");
		f.setClimate(*bc, CC::CT_Temperature, 273.15);
		f.setClimate(*bc, CC::CT_RelativeHumidity, 0.6);
		f.setClimate(*bc, CC::CT_GasPressure, 101325);
		air.resolveQuantityIndices();
		vapor.resolveQuantityIndices();
		vaporEnthalpy.resolveQuantityIndices();
	}
	// The order of the calls matters: vaporEnthalpy multiplies the FluxVaporConvection that vapor
	// has just written for this side. All three modules depend on the air flux set first.
	void update(unsigned int side, double airFlux) {
		f.flux(side, "FluxAirConvection") = airFlux;
		air.updateFlux(side);
		vapor.updateFlux(side);
		vaporEnthalpy.updateFlux(side);
	}
	BoundaryFluxFixture							f;
	BC *										bc = nullptr;
	ModuleBCFluxAirConvectionEnthalpy			air;
	ModuleBCFluxAirConvectionMoisture			vapor;
	// Within this struct the member hides the free function of the same name; the tests stand
	// outside it and still call the function.
	ModuleBCFluxAirConvectionMoistureEnthalpy	vaporEnthalpy;
};

} // namespace


TEST(BCFluxAirConvection, DirectionOfTheAirFlux) {
	AirCase c;
	const double pvOut = ZEK::saturationVaporPressure(273.15) * 0.6;
	c.update(0, 1e-3); // air enters through the lower face
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxEnthalpyAirConvection"), 1006 * 273.15 * 1e-3);
	// The vapour flux is the air flux times the ratio of vapour to gas pressure and the factor
	// 287.1 / 461.89. Both pressures belong to the side the air comes from, here the outdoor
	// climate.
	const double vIn = pvOut / 461.89 * 287.1 / 101325 * 1e-3;
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxVaporConvection"), vIn);
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxEnthalpyVaporConvection"), vaporEnthalpy(273.15) * vIn);

	c.update(0, -1e-3); // and leaves
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxEnthalpyAirConvection"), 1006 * 293.15 * -1e-3);
	// Leaving air carries the element's pressures: 1500 / 100000 * 287.1 / 461.89 * -1e-3 is about
	// -9.32e-6.
	const double vOut = 1500 / 461.89 * 287.1 / 100000 * -1e-3;
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxVaporConvection"), vOut);
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxEnthalpyVaporConvection"), vaporEnthalpy(293.15) * vOut);

	c.update(1, -1e-3); // enters through the upper face
	EXPECT_DOUBLE_EQ(c.f.flux(1, "FluxEnthalpyAirConvection"), 1006 * 273.15 * -1e-3);

	// the vapour enthalpy follows the direction of the air, not that of the vapour
	c.f.flux(1, "FluxVaporConvection") = 1e-6;
	// Only this module runs again, since a full update would overwrite the vapour flux set by
	// hand. The air flux is still -1e-3 and enters, while the vapour flux now points outwards. The
	// expected 273.15 K therefore shows that the air decides.
	c.vaporEnthalpy.updateFlux(1);
	EXPECT_DOUBLE_EQ(c.f.flux(1, "FluxEnthalpyVaporConvection"), vaporEnthalpy(273.15) * 1e-6);

	c.update(0, 0);
	EXPECT_EQ(c.f.flux(0, "FluxEnthalpyAirConvection"), 0);
	EXPECT_EQ(c.f.flux(0, "FluxVaporConvection"), 0);

	// imposed outdoor vapour pressure
	c.bc->m_flag[BC::BF_UseVaporPressure].set("UseVaporPressure", true);
	// The relative humidity of 0.6 is still assigned, so a result based on 400 Pa shows that the
	// flag gives the vapour pressure precedence.
	c.f.setClimate(*c.bc, CC::CT_VaporPressure, 400);
	c.update(0, 1e-3);
	EXPECT_DOUBLE_EQ(c.f.flux(0, "FluxVaporConvection"), 400 / 461.89 * 287.1 / 101325 * 1e-3);
}


TEST(BCFluxAirConvection, AirTightElementAndChecks) {
	AirCase c;
	c.f.material().m_identification.m_flags = PORA::MaterialIdentification::AIR_TIGHT;
	// The air flux is set although the element is air-tight, so the zeros below come from the
	// material flag.
	c.update(0, 1e-3);
	EXPECT_EQ(c.f.flux(0, "FluxEnthalpyAirConvection"), 0);
	EXPECT_EQ(c.f.flux(0, "FluxEnthalpyVaporConvection"), 0);
	EXPECT_NE(c.f.flux(0, "FluxVaporConvection"), 0) << "vapour moves with whatever air flux there is";
	// air-tight: no references needed
	c.bc->m_climateConds[CC::CT_Temperature] = nullptr;
	c.bc->m_climateConds[CC::CT_GasPressure] = nullptr;
	// The first exception would end the lambda, so this result covers all three modules.
	EXPECT_EQ(thrownText([&] { c.air.prepareCalculations(0); c.vapor.prepareCalculations(0);
							   c.vaporEnthalpy.prepareCalculations(0); }), "<no exception>");

	// With the flag cleared, the same missing references must be reported again.
	c.f.material().m_identification.m_flags = 0;
	EXPECT_NE(thrownText([&] { c.air.prepareCalculations(0); }).find("'Leak'"), std::string::npos);
	EXPECT_NE(thrownText([&] { c.vaporEnthalpy.prepareCalculations(0); }).find("'Leak'"), std::string::npos);
	EXPECT_NE(thrownText([&] { c.vapor.prepareCalculations(0); }).find("'Leak'"), std::string::npos);
	// with an imposed vapour pressure the vapour module needs it and the gas pressure only
	c.f.setClimate(*c.bc, CC::CT_GasPressure, 101325);
	c.bc->m_flag[BC::BF_UseVaporPressure].set("UseVaporPressure", true);
	// The gas pressure is back, so what this call still lacks is the vapour pressure the flag asks
	// for.
	EXPECT_NE(thrownText([&] { c.vapor.prepareCalculations(0); }).find("'Leak'"), std::string::npos);
	c.f.setClimate(*c.bc, CC::CT_VaporPressure, 400);
	c.bc->m_climateConds[CC::CT_RelativeHumidity] = nullptr;
	// Temperature and relative humidity are both unset by now, which shows that neither is
	// required in this mode.
	EXPECT_EQ(thrownText([&] { c.vapor.prepareCalculations(0); }), "<no exception>");
}
