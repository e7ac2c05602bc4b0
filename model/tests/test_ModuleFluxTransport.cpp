/*
 * Checks the heat conduction, vapour diffusion and liquid convection fluxes across a side between
 * two elements. No balance module runs here, so a test writes the states of both neighbours
 * itself. It then either calls updateFlux, which uses the contact assigned to the side and stores
 * a named flux, or passes a contact directly to heatFlux, vaporFlux or liquidFlux and takes the
 * returned value. Side 0 joins elements 0 and 1, side 1 joins elements 1 and 2, and a flux is
 * positive when it runs towards the higher element number.
 */
#include <cmath>
#include <initializer_list>
#include <limits>

#include <gtest/gtest.h>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Init.h>

#include <KORVINA_MODEL/ModuleFluxHeatConduction.h>
#include <KORVINA_MODEL/ModuleFluxLiquidConvection.h>
#include <KORVINA_MODEL/ModuleFluxVaporDiffusion.h>

#include <KorvinaTest/MessageRecorder.h>

#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;
using CC = KORVINA::ContactCond;

namespace {

const double INF_MAX = std::numeric_limits<double>::max();

// Builds a contact condition ready for evaluation. prepareCalculation comes last so that it finds
// type, kind and parameters filled in; sd functions and direction flags are added by the tests
// afterwards.
CC contact(CC::condition_t type, CC::kind_t kind, std::initializer_list<std::pair<CC::para_t, double> > paras) {
	CC c;
	c.m_name = "Contact";
	c.m_type = type;
	c.m_kind = kind;
	for (const auto & p : paras)
		c.m_para[p.first].set("P", p.second);
	c.prepareCalculation();
	return c;
}

/*! Three elements in x: brick 0.1 m, brick 0.2 m, air layer 0.05 m (material slots 0 brick,
	1 air, 2 tight foil, 3 plaster), with the three flux modules and their state quantities. */
struct FluxFixture {
	FluxFixture() : row({ 0.1, 0.2, 0.05 }) {
		row.model.m_materials = { fixtureMaterial("pa_brick_901.m6"), fixtureMaterial("pa_air_904.m6"),
								  fixtureMaterial("pa_foil_905.m6"), fixtureMaterial("pa_diffusive_903.m6") };
		row.setMaterial(0, 0);
		row.setMaterial(1, 0);
		row.setMaterial(2, 1);
		row.model.m_balanceFlags = BE_ENERGY | BE_MOISTURE;
		row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 20, "C");
		// These states normally come from the balance modules. They are requested explicitly so
		// that the flux modules find their inputs and the tests can write them.
		std::set<QuantityKey> states;
		for (const char * n : { "Temperature", "ThermalConductivity", "VaporPressure", "RelativeHumidity",
								"VaporPermeability", "LiquidContent", "KirchhoffPotentialLiquidFlux", "LiquidPermeability",
								"TotalLiquidPressurePotential" })
			states.insert(QuantityKey(ZEK::Quantity::STATE, n, BE_STATE));
		row.setupQuantities({ &heat, &vapor, &liquid }, states);
	}
	/*! Switches the flag on; the modules read the settings with their quantity slots. */
	void setFlag(KORVINA::Init::flag_t f) {
		row.model.m_project.m_init.m_flags[f].set("F", true);
		for (AbstractModule * m : std::initializer_list<AbstractModule*>{ &heat, &vapor, &liquid })
			m->resolveQuantityIndices();
	}

	RowModel					row;
	ModuleFluxHeatConduction	heat;
	ModuleFluxVaporDiffusion	vapor;
	ModuleFluxLiquidConvection	liquid;
};

} // namespace


TEST(ModuleFluxTransport, HeatConductionSeriesOfHalfElements) {
	FluxFixture f;
	f.row.state(0, "Temperature") = 300;
	f.row.state(1, "Temperature") = 290;
	f.row.state(0, "ThermalConductivity") = 0.5;
	f.row.state(1, "ThermalConductivity") = 1.0;
	f.heat.updateFlux(0);
	// half widths 0.05 m / 0.5 W/mK + 0.1 m / 1 W/mK = 0.2 m2K/W
	EXPECT_NEAR(f.row.flux(0, "FluxHeatConduction"), 10 / 0.2, 1e-9);
	EXPECT_STREQ(f.heat.description(), "Heat Conduction Flux (ZEK)");

	const Side & s = f.row.model.m_sides[0];
	// additional resistance in series; a huge one stops the flux
	const CC extra = contact(CC::CT_AdditionalResistance, CC::CK_Exchange, { { CC::CP_HeatConductionResistance, 0.3 } });
	// The contact adds to the two half elements, 0.2 + 0.3 = 0.5 m2K/W, so the flux drops from 50
	// to 20 W/m2.
	EXPECT_NEAR(f.heat.heatFlux(s, &extra), 10 / 0.5, 1e-9);
	// the contact assigned to the side is the one used in the evaluation
	f.row.model.m_sides[0].m_contactCond = &extra;
	// The side holds only a pointer to the contact, so the object has to stay alive as long as the
	// side is evaluated.
	f.heat.updateFlux(0);
	EXPECT_NEAR(f.row.flux(0, "FluxHeatConduction"), 10 / 0.5, 1e-9);
	const CC wall = contact(CC::CT_AdditionalResistance, CC::CK_Exchange, { { CC::CP_HeatConductionResistance, 1e20 } });
	// The comparison is exact: a plain division by 1e20 would still leave about 1e-19, so such a
	// resistance has to be treated as blocking.
	EXPECT_EQ(f.heat.heatFlux(s, &wall), 0);
	// foils leave heat conduction alone
	const CC foil = contact(CC::CT_Foil, CC::CK_Exchange, { { CC::CP_VaporDiffusionSD, 2 } });
	EXPECT_NEAR(f.heat.heatFlux(s, &foil), 10 / 0.2, 1e-9);
}


TEST(ModuleFluxTransport, AirMaterialBoundaryExchange) {
	FluxFixture f;
	f.row.state(1, "Temperature") = 295;
	f.row.state(2, "Temperature") = 285;
	f.row.state(1, "ThermalConductivity") = 1.0;
	f.row.state(2, "ThermalConductivity") = 0.025;
	const Side & s = f.row.model.m_sides[1];
	const CC h4 = contact(CC::CT_AirMaterialBoundary, CC::CK_Exchange, { { CC::CP_HeatExchangeCoefficient, 4 } });
	// At an air boundary the coefficient alone determines the flux, 4 W/m2K * 10 K = 40 W/m2. The
	// half elements do not enter; their 0.1 and 1 m2K/W in series would reduce the result to about
	// 7.4.
	EXPECT_NEAR(f.heat.heatFlux(s, &h4), 40, 1e-12);
	const CC h0 = contact(CC::CT_AirMaterialBoundary, CC::CK_Exchange, { { CC::CP_HeatExchangeCoefficient, 0 } });
	// A coefficient of 0 means no exchange. Its reciprocal would be an infinite resistance, so the
	// expected result is an exact 0.
	EXPECT_EQ(f.heat.heatFlux(s, &h0), 0);

	f.row.state(1, "VaporPressure") = 1500;
	f.row.state(2, "VaporPressure") = 1000;
	const CC beta = contact(CC::CT_AirMaterialBoundary, CC::CK_Exchange, { { CC::CP_HeatExchangeCoefficient, 4 },
																			  { CC::CP_VaporExchangeCoefficient, 2e-8 } });
	// The vapour coefficient works in the same way on the pressure difference: 2e-8 * 500 = 1e-5
	// kg/m2s.
	EXPECT_NEAR(f.vapor.vaporFlux(s, &beta), 2e-8 * 500, 1e-20);
}


TEST(ModuleFluxTransport, VelocityDependentExchangeBlocksOnlyWithZeroCoefficient) {
	// the same three elements, now with air flow through y sides of the air element
	RowModel row({ 0.1, 0.2, 0.05 });
	row.model.m_materials = { fixtureMaterial("pa_brick_901.m6"), fixtureMaterial("pa_air_904.m6") };
	row.setMaterial(0, 0);
	row.setMaterial(1, 0);
	row.setMaterial(2, 1);
	row.model.m_contactCondFlags = 1;
	// Adds a lower and an upper y side to the air element. Element 2 is the right neighbour of the
	// lower side and the left neighbour of the upper one, so a positive flux on both means air
	// passing through.
	for (int k = 0; k < 2; ++k) {
		Side s;
		// The number is taken before push_back and therefore equals the index the side will have,
		// 2 and 3 here; elements and fluxes refer to sides by this index.
		s.m_number = static_cast<int>(row.model.m_sides.size());
		s.m_direction = 1;
		s.m_area = 0.05;
		(k == 0 ? s.m_rightElement : s.m_leftElement) = 2;
		row.model.m_elements[2].m_sides[Element::SL_LowerY + k] = static_cast<int>(s.m_number);
		row.model.m_sides.push_back(s);
	}
	ModuleFluxHeatConduction heat;
	std::set<QuantityKey> extra = { QuantityKey(ZEK::Quantity::STATE, "Temperature", BE_STATE),
									QuantityKey(ZEK::Quantity::STATE, "ThermalConductivity", BE_STATE),
									QuantityKey(ZEK::Quantity::STATE, "GasPressure", BE_STATE),
									QuantityKey(ZEK::Quantity::FLUX, "FluxAirConvection", BE_AIR) };
	row.setupQuantities({ &heat }, extra);
	row.state(1, "Temperature") = 295;
	row.state(2, "Temperature") = 293.15;
	row.state(2, "GasPressure") = 101325;
	row.fluxRef(2, "FluxAirConvection") = 0.012;
	row.fluxRef(3, "FluxAirConvection") = 0.012;
	// The mass flux becomes a velocity through the ideal gas density: 101325 / (287.1 * 293.15) is
	// about 1.204 kg/m3, so 0.012 kg/m2s correspond to about 0.00997 m/s.
	const double rho = 101325 / (287.1 * 293.15);
	const double v = 0.012 / rho;	// side area 1 m2

	// The reference is taken after the last push_back, because growing the vector could move the
	// sides and leave it dangling.
	const Side & s = row.model.m_sides[1];
	const CC onlySlope = contact(CC::CT_AirMaterialBoundary, CC::CK_ExchangeVelocityDependent,
								 { { CC::CP_HeatExchangeCoefficient, 0 }, { CC::CP_HeatExchangeSlope, 100 },
								   { CC::CP_HeatExchangeExponent, 1 } });
	// The coefficient is constant part plus slope times velocity to the exponent. A constant part
	// of 0 must not block as long as the slope contributes: 100 * 0.00997 * 1.85 K gives about
	// 1.84 W/m2.
	EXPECT_NEAR(heat.heatFlux(s, &onlySlope), 100 * v * 1.85, 1e-9);
	const CC squared = contact(CC::CT_AirMaterialBoundary, CC::CK_ExchangeVelocityDependent,
							   { { CC::CP_HeatExchangeCoefficient, 2 }, { CC::CP_HeatExchangeSlope, 100 },
								 { CC::CP_HeatExchangeExponent, 2 } });
	// With exponent 2 the velocity term shrinks to about 0.0099, so the coefficient is close to
	// its constant part 2 and the flux about 3.72 W/m2.
	EXPECT_NEAR(heat.heatFlux(s, &squared), (2 + 100 * v * v) * 1.85, 1e-9);
	const CC none = contact(CC::CT_AirMaterialBoundary, CC::CK_ExchangeVelocityDependent,
							{ { CC::CP_HeatExchangeCoefficient, 0 }, { CC::CP_HeatExchangeSlope, 0 },
							  { CC::CP_HeatExchangeExponent, 1 } });
	EXPECT_EQ(heat.heatFlux(s, &none), 0);
	// without air flow the slope contributes nothing and the contact blocks
	row.fluxRef(2, "FluxAirConvection") = 0;
	row.fluxRef(3, "FluxAirConvection") = 0;
	EXPECT_EQ(heat.heatFlux(s, &onlySlope), 0);
}


TEST(ModuleFluxTransport, VaporDiffusionWithFoilsAndTightMaterials) {
	FluxFixture f;
	f.row.state(0, "VaporPressure") = 1600;
	f.row.state(1, "VaporPressure") = 1200;
	f.row.state(0, "VaporPermeability") = 2e-11;
	f.row.state(1, "VaporPermeability") = 5e-11;
	f.vapor.updateFlux(0);
	// The permeabilities are averaged with the element widths as weights, 0.1 and 0.2 of 0.3 m,
	// which gives 4e-11 s. This differs from heat conduction, where half elements are put in
	// series: the vapour path is 0.15 / 4e-11 = 3.75e9, a series would give 4.5e9 m/s.
	const double delta = 2e-11 / 3 + 5e-11 * 2 / 3;
	EXPECT_NEAR(f.row.flux(0, "FluxVaporDiffusion"), 400 * delta / 0.15, 1e-18);

	const Side & s = f.row.model.m_sides[0];
	const CC foil = contact(CC::CT_Foil, CC::CK_Exchange, { { CC::CP_VaporDiffusionSD, 2 } });
	const double Z = 2 / CC::STILL_AIR_VAPOR_PERMEABILITY;
	// The foil resistance, its sd value divided by the permeability of still air, is added to that
	// of the path between the element centres.
	EXPECT_NEAR(f.vapor.vaporFlux(s, &foil), 400 / (0.15 / delta + Z), 1e-18);

	// adaptive foil, direction independent without weight: sd at the higher humidity
	CC adaptive = contact(CC::CT_FoilAdaptive, CC::CK_DirectionIndependent, {});
	adaptive.m_sdFunctions[CC::FT_SdPositive].setValues({ 0, 1 }, { 10, 0.1 });
	f.row.state(0, "RelativeHumidity") = 0.8;
	f.row.state(1, "RelativeHumidity") = 0.4;
	// Linear interpolation between 10 m at humidity 0 and 0.1 m at 1 gives 10 - 9.9 * 0.8 = 2.08
	// m.
	const double sd = 10 + (0.1 - 10) * 0.8;
	const double Zad = sd * 293.15 * 461.89 / 2.662e-5;
	double beta = 0;
	EXPECT_NEAR(ModuleContactResistance::vaporResistance(s, &adaptive, {}, 0.8, 0.4, beta), Zad, Zad * 1e-12);
	// Here the humidities are read from the RelativeHumidity states set above, whereas the direct
	// call receives them as arguments; both must lead to the same resistance.
	EXPECT_NEAR(f.vapor.vaporFlux(s, &adaptive), 400 / (0.15 / delta + Zad), 1e-18);

	// a vapour-tight element stops the flux
	f.row.setMaterial(1, 2);
	f.vapor.updateFlux(0);
	EXPECT_EQ(f.row.flux(0, "FluxVaporDiffusion"), 0);
}


TEST(ModuleFluxTransport, AdaptiveFoilDirectionDependent) {
	FluxFixture f;
	const Side & s = f.row.model.m_sides[0];
	CC adaptive = contact(CC::CT_FoilAdaptive, CC::CK_DirectionDependent,
						  { { CC::CP_WEIGHT_FACTOR_POS, 0.5 }, { CC::CP_SCALING_B_POS, 0.01 },
							{ CC::CP_WEIGHT_FACTOR_NEG, 1.0 } });
	adaptive.m_flag[CC::CF_SDPositiveDirection].set("SDPositiveDirection", true);
	// Each function is constant, so the humidity at which it is read has no influence. The result
	// then shows only which function was chosen, 2 m or 5 m, and how it was scaled.
	adaptive.m_sdFunctions[CC::FT_SdPositive].setValues({ 0, 1 }, { 2, 2 });
	adaptive.m_sdFunctions[CC::FT_SdNegative].setValues({ 0, 1 }, { 5, 5 });
	const double toZ = 293.15 * 461.89 / 2.662e-5;
	// x side, phiL > phiR: positive flow, matches SDPositiveDirection -> sd+ with scaling 1 + 0.01 * 40
	EXPECT_NEAR(ModuleContactResistance::adaptiveFoilVaporResistance(s.m_direction, adaptive, 0.8, 0.4), 2 * 1.4 * toZ, 1e-3);
	// reversed gradient -> sd-, no scaling parameters -> g = 1
	EXPECT_NEAR(ModuleContactResistance::adaptiveFoilVaporResistance(s.m_direction, adaptive, 0.4, 0.8), 5 * toZ, 1e-3);
}


TEST(ModuleFluxTransport, LiquidPressureAndKirchhoffForms) {
	FluxFixture f;
	f.row.state(0, "TotalLiquidPressurePotential") = -1e5;
	f.row.state(1, "TotalLiquidPressurePotential") = -3e5;
	f.row.state(0, "LiquidPermeability") = 3e-14;
	f.row.state(1, "LiquidPermeability") = 1.5e-14;
	f.liquid.updateFlux(0);
	// The same width weighting as for vapour: 1e-14 + 1e-14 = 2e-14, so a potential difference of
	// 2e5 Pa over 0.15 m gives about 2.67e-8 kg/m2s.
	const double K = 3e-14 / 3 + 1.5e-14 * 2 / 3;
	EXPECT_NEAR(f.row.flux(0, "FluxLiquidConvection"), 2e5 * K / 0.15, 1e-20);

	// a foil: series resistance 1e50 leaves practically nothing
	const Side & s = f.row.model.m_sides[0];
	const CC foil = contact(CC::CT_Foil, CC::CK_Exchange, { { CC::CP_VaporDiffusionSD, 2 } });
	EXPECT_LT(std::fabs(f.liquid.liquidFlux(s, &foil)), 1e-40);

	// Kirchhoff potential between equal materials: plain potential difference
	f.setFlag(KORVINA::Init::F_UseKirchhoffPotential);
	f.row.state(0, "KirchhoffPotentialLiquidFlux") = 5e-9;
	f.row.state(1, "KirchhoffPotentialLiquidFlux") = 2e-9;
	f.liquid.updateFlux(0);
	// The Kirchhoff potential already contains the permeability, so the difference 3e-9 is divided
	// by the distance 0.15 m only, which gives 2e-8.
	EXPECT_NEAR(f.row.flux(0, "FluxLiquidConvection"), 3e-9 / 0.15, 1e-20);

	// between different materials the interface correction enters and stays finite
	f.row.setMaterial(1, 3);
	f.liquid.updateFlux(0);
	// The correction depends on the functions of both materials, so no fixed number is expected
	// here.
	EXPECT_TRUE(std::isfinite(f.row.flux(0, "FluxLiquidConvection")));
	// a water-tight element stops it
	f.row.setMaterial(1, 2);
	f.liquid.updateFlux(0);
	EXPECT_EQ(f.row.flux(0, "FluxLiquidConvection"), 0);
}


TEST(ModuleFluxTransport, OverfillingClipping) {
	FluxFixture f;
	f.setFlag(KORVINA::Init::F_PreventOverfilling);
	f.row.state(0, "VaporPressure") = 1600;
	f.row.state(1, "VaporPressure") = 1200;
	f.row.state(0, "VaporPermeability") = 2e-11;
	f.row.state(1, "VaporPermeability") = 2e-11;
	f.row.state(0, "TotalLiquidPressurePotential") = -1e3;
	f.row.state(1, "TotalLiquidPressurePotential") = -1e5;
	f.row.state(0, "LiquidPermeability") = 1e-9;
	f.row.state(1, "LiquidPermeability") = 1e-9;
	// the right element is full (ThetaEff 0.3)
	f.row.state(1, "LiquidContent") = 0.3;
	// The recorder has to exist before the fluxes are evaluated, otherwise their warnings would
	// not be captured.
	KorvinaTest::MessageRecorder rec;
	f.vapor.updateFlux(0);
	f.liquid.updateFlux(0);
	EXPECT_EQ(f.row.flux(0, "FluxVaporDiffusion"), 0);
	EXPECT_EQ(f.row.flux(0, "FluxLiquidConvection"), 0);
	const auto * msg = rec.find(ZEK::MessageType::Warning, "Applying clipping to vapor diffusion flux");
	// ASSERT ends the test if no message was found, since the pointer is dereferenced next.
	ASSERT_NE(msg, nullptr);
	EXPECT_EQ(msg->msg, "Applying clipping to vapor diffusion flux due to overfilling of target element #1. "
						"ThetaL = 0.3  m3/m3, ThetaEff = 0.3 m3/m3");
	EXPECT_EQ(msg->fid, "[ModuleFluxVaporDiffusion::updateFlux]");
	EXPECT_EQ(msg->verbose, 4);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Applying clipping to liquid conduction flux"), 1);

	// the reversed gradient leaves the full element unclipped
	f.row.state(0, "VaporPressure") = 1000;
	f.vapor.updateFlux(0);
	// Vapour now flows towards element 0, which is not full. The limit applies to the receiving
	// element only, so the full value of -200 Pa * 2e-11 / 0.15 remains.
	EXPECT_NEAR(f.row.flux(0, "FluxVaporDiffusion"), -200 * 2e-11 / 0.15, 1e-20);

	// liquid flux limited by the remaining capacity: (0.3 - 0.29999) * 1000 * 0.2 kg per m2
	f.row.state(1, "LiquidContent") = 0.3 - 1e-5;
	// The permeability is raised so that the limit takes effect. With 1e-9 the flux would be 99000
	// * 1e-9 / 0.15 = 6.6e-4 and stay below the cap of 2e-3, with 1e-6 it would be 0.66.
	f.row.state(0, "LiquidPermeability") = 1e-6;
	f.row.state(1, "LiquidPermeability") = 1e-6;
	f.liquid.updateFlux(0);
	// The free content 1e-5 m3/m3 times 1000 kg/m3 and the 0.2 m width of element 1 leaves room
	// for 0.002 kg per m2 of side.
	const double cap = 1e-5 * 1000 * 0.2;
	EXPECT_NEAR(f.row.flux(0, "FluxLiquidConvection"), cap, 1e-12);
}
