// Signs, orders and coefficients of the moisture physics that a plausible-looking result hides:
// the Kirchhoff correction between two materials, liquid conduction next to an air layer, the
// liquid pressure of water in equilibrium with ice, the interpolation between the ice tables of
// two moisture levels, and the order of the humidities that an adaptive foil at a boundary sees.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <KORVINA_MODEL/ModuleBCFluxVaporDiffusion.h>
#include <KORVINA_MODEL/ModuleBEHeatMoisture.h>
#include <KORVINA_MODEL/ModuleBEMoisture.h>
#include <KORVINA_MODEL/ModuleFluxLiquidConvection.h>

#include "BoundaryFluxFixture.h"
#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::BoundaryFluxFixture;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;
using IC = KORVINA::InitialCond;

namespace {

/*! Two elements of 0.1 m in x with the isothermal moisture balance (20 C) and liquid conduction;
	materials 0 brick, 1 capillary mineral, 2 air. */
struct LiquidPair {
	LiquidPair() : row({ 0.1, 0.1 }) {
		row.model.m_materials = { fixtureMaterial("pa_brick_901.m6"), fixtureMaterial("field_capillary_3103.m6"),
								  fixtureMaterial("pa_air_904.m6") };
		row.model.m_balanceFlags = BE_MOISTURE;
		row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 20, "C");
		row.setMaterial(0, 0);
		row.setMaterial(1, 1);
		row.setupQuantities({ &be, &liquid });
	}
	/*! Sets the flag; the modules read the settings with their quantity slots. */
	void setFlag(KORVINA::Init::flag_t f, bool on) {
		row.model.m_project.m_init.m_flags[f].set("F", on);
		be.resolveQuantityIndices();
		liquid.resolveQuantityIndices();
	}
	/*! The moisture of both elements from an initial condition of each. */
	/*! Both elements at the capillary pressures (Pa). */
	void setCapillaryPressures(double pc0, double pc1) { setMoisture(IC::IT_CapillaryPressure, "Pa", pc0, pc1); }
	void setMoisture(IC::condition_t type, const char * unit, double v0, double v1) {
		const double v[2] = { v0, v1 };
		for (unsigned int e = 0; e < 2; ++e) {
			row.initialConds.clear();
			row.addInitialCond(type, v[e], unit);
			double y = 0;
			be.setInitialConditions(e, &y);
			ASSERT_EQ(be.updateStates(e, &y), 0);
		}
	}
	double flux() {
		liquid.updateFlux(0);
		return row.flux(0, "FluxLiquidConvection");
	}
	RowModel					row;
	ModuleBEMoisture			be;
	ModuleFluxLiquidConvection	liquid;
};

} // namespace


TEST(PhysicsSigns, KirchhoffCorrectionBalancesTwoMaterialsAtEqualCapillaryPressure) {
	LiquidPair p;
	p.setFlag(KORVINA::Init::F_UseKirchhoffPotential, true);
	p.setCapillaryPressures(-1e4, -1e4);
	ASSERT_NEAR(p.row.state(0, "CapillaryPressure"), p.row.state(1, "CapillaryPressure"),
				1e-6 * std::fabs(p.row.state(0, "CapillaryPressure")));
	// the potentials of the two materials differ: uncorrected, water would move by several kg
	// per m2 and day although nothing drives it
	const double uncorrected = (p.row.state(0, "KirchhoffPotentialLiquidFlux") -
								p.row.state(1, "KirchhoffPotentialLiquidFlux")) / 0.1;
	ASSERT_GT(std::fabs(uncorrected) * 86400, 1.0);
	EXPECT_LT(std::fabs(p.flux()), 1e-3 * std::fabs(uncorrected));

	// a real gradient: water moves from the wetter to the drier material, in either order
	p.setCapillaryPressures(-1e4, -1e6);
	EXPECT_GT(p.flux(), 0);
	p.setCapillaryPressures(-1e6, -1e4);
	EXPECT_LT(p.flux(), 0);
}


TEST(PhysicsSigns, NoLiquidConductionIntoAnAirLayer) {
	LiquidPair p;
	p.row.setMaterial(1, 2);
	for (bool kirchhoff : { false, true }) {
		p.setFlag(KORVINA::Init::F_UseKirchhoffPotential, kirchhoff);
		p.setMoisture(IC::IT_RelativeHumidity, "%", 99.9, 99.9);
		ASSERT_GT(p.row.state(0, "LiquidPermeability"), 0) << "the brick conducts water";
		ASSERT_TRUE(ModuleBEMoisture::isUndefined(p.row.state(1, "TotalLiquidPressurePotential")))
				<< "an air layer has no liquid pressure";
		EXPECT_EQ(p.flux(), 0) << (kirchhoff ? "Kirchhoff form" : "pressure form");
	}
}


TEST(PhysicsSigns, LiquidPressureOfWaterInEquilibriumWithIce) {
	// rho_w [ L / T0 (T - T0) + (c_w - c_i) (T ln(T / T0) - (T - T0)) ], L = 333500 J/kg
	const auto byHand = [](double T) {
		const double T0 = 273.15;
		return 1000 * (333500 / T0 * (T - T0) + (4180 - 2108) * (T * std::log(T / T0) - (T - T0)));
	};
	for (double T : { 273.15, 272.15, 263.15, 243.15 })
		EXPECT_NEAR(ModuleBEHeatMoisture::freezingLiquidPressure(T), byHand(T), 1e-6 * std::fabs(byHand(T)) + 1e-9) << T;
	// about 1.22 MPa per kelvin of undercooling near the freezing point
	EXPECT_NEAR(ModuleBEHeatMoisture::freezingLiquidPressure(273.15 - 1e-3) / -1e-3, 333500 / 273.15 * 1000, 10);
}


TEST(PhysicsSigns, IceTablesInterpolatedBetweenMoistureLevels) {
	RowModel row({ 0.1 });
	row.model.m_materials = { fixtureMaterial("pa_brick_901.m6") };
	row.setMaterial(0, 0);
	row.model.m_balanceFlags = BE_ENERGY | BE_MOISTURE;
	row.model.m_project.m_init.m_flags[KORVINA::Init::F_UseIce].set("UseIce", true);
	row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 20, "C");
	ModuleBEHeatMoisture be;
	row.setupQuantities({ &be });
	const PORA::Material & brick = row.model.m_materials[0];
	const double thetaEff = 0.3;
	const double C0 = 1500 * 1000;
	const double level = 1000 * thetaEff / 400;

	// the equilibrium temperature of energy u and moisture rhoM by bisection: energy of the
	// water that is unfrozen at T, the ice and the dry material
	const auto energy = [&](double rhoM, double T) {
		const double unfrozen = ModuleBEHeatMoisture::unfrozenMoistureMassDensity(
					brick, ModuleBEHeatMoisture::freezingLiquidPressure(T), T);
		const double ice = std::max(0.0, rhoM - unfrozen);
		return ((rhoM - ice) * 4180 + C0 + ice * 2108) * T + 232417 * ice;
	};
	const auto equilibrium = [&](double rhoM, double u) {
		double lo = 200, hi = 273.15;
		for (int i = 0; i < 100; ++i) {
			const double mid = 0.5 * (lo + hi);
			(energy(rhoM, mid) < u ? lo : hi) = mid;
		}
		return 0.5 * (lo + hi);
	};

	// moisture a quarter and three quarters of the way between two table levels
	for (double fraction : { 0.25, 0.75 }) {
		const double rhoM = (200 + fraction) * level;
		const double Texpected = 265;
		const double u = energy(rhoM, Texpected);
		ASSERT_NEAR(equilibrium(rhoM, u), Texpected, 1e-9);
		double rhoL = 0, T = 0;
		be.iceModelCalculation(brick, rhoM, u, thetaEff, rhoL, T);
		EXPECT_NEAR(T, Texpected, 2e-3) << fraction;
		EXPECT_LT(rhoL, rhoM) << "part of the water is frozen";
	}
}


TEST(PhysicsSigns, AdaptiveFoilAtABoundarySeesTheHumiditiesInGeometricOrder) {
	typedef KORVINA::BoundaryCond BC;
	typedef KORVINA::ClimateCond CC;
	typedef KORVINA::ContactCond Contact;
	BoundaryFluxFixture f({ "VaporPressure", "RelativeHumidity", "LiquidContent" }, { "FluxVaporDiffusion" });
	f.state("VaporPressure") = 1000;
	f.state("RelativeHumidity") = 0.3;
	BC & bc = f.addCondition(BC::BT_VaporDiffusion, BC::BK_Exchange, "Outside");
	BoundaryFluxFixture::setPara(bc, BC::BP_ExchangeCoefficient, 2e-8);
	f.setClimate(bc, CC::CT_Temperature, 293.15);
	f.setClimate(bc, CC::CT_RelativeHumidity, 0.5);
	// a foil that is tighter for vapour moving against the x axis
	Contact foil;
	foil.m_type = Contact::CT_FoilAdaptive;
	foil.m_kind = Contact::CK_DirectionDependent;
	foil.m_flag[Contact::CF_SDPositiveDirection].set("SDPositiveDirection", true);
	foil.m_sdFunctions[Contact::FT_SdPositive].setValues({ 0, 1 }, { 2, 2 });
	foil.m_sdFunctions[Contact::FT_SdNegative].setValues({ 0, 1 }, { 20, 20 });
	bc.m_contactCond = &foil;
	ModuleBCFluxVaporDiffusion module;
	module.resolveQuantityIndices();

	const double pa = ZEK::saturationVaporPressure(293.15) * 0.5;
	const auto flux = [](double dp, double sd) { return dp / (1 / 2e-8 + sd * 293.15 * 461.89 / 2.662e-5); };
	// the humid ambient lies below the lower face: vapour enters along the x axis (sd+)
	module.updateFlux(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_DOUBLE_EQ(f.flux(BoundaryFluxFixture::LOWER_FACE, "FluxVaporDiffusion"), flux(pa - 1000, 2));
	// above the upper face: vapour enters against the x axis (sd-), stored negative
	module.updateFlux(BoundaryFluxFixture::UPPER_FACE);
	EXPECT_DOUBLE_EQ(f.flux(BoundaryFluxFixture::UPPER_FACE, "FluxVaporDiffusion"), -flux(pa - 1000, 20));
}
