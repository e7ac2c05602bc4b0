/*
 * Checks the direction-dependent heat, moisture and air balances on one element of anisotropic
 * wood and one of isotropic brick. Each element carries a matrix that tells which material
 * direction lies along x, y and z, and the modules use it to pick a coefficient for each axis. For
 * conductivities and permeabilities the x value goes to the state without a suffix and the others
 * to _Y and _Z, while expansions have _X, _Y and _Z next to an overall value. Tests that go
 * through y call setupQuantities, setInitialConditions and updateStates in this order; others
 * write the states by hand and call a single update.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <KORVINA_MODEL/ModuleBEAir.h>
#include <KORVINA_MODEL/ModuleBEHeatAirMoistureAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEHeatAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEHeatMoistureAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEMoistureAnisotropic.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

#include "FakeModules.h"
#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;
using KORVINA::InitialCond;

namespace {

// Material directions, used as row numbers of the orientation matrix. U and V also match the order
// of the wood's transport data, where entry 0 belongs to U and entry 1 to V.
enum { U = 0, V = 1, W = 2 };

/*! Sets the element's direction matrix as a material assignment does: material direction dx
	along x, dy along y, dz along z (for example V, U, U for "VUU"). */
void orient(Element & e, int dx, int dy, int dz) {
	// Cleared first because the lines below only set ones; an old entry would leave an axis with
	// two material directions.
	for (double & v : e.m_orientation)
		v = 0;
	// Rows are material directions and columns are grid axes, stored row by row. V, U, U sets
	// entries 3, 1 and 2: row V holds x, row U holds y and z, and row W stays zero. Each column
	// gets exactly one 1, while a row may hold several or none.
	e.m_orientation[3*dx + 0] = 1;
	e.m_orientation[3*dy + 1] = 1;
	e.m_orientation[3*dz + 2] = 1;
}

/*! Two elements: the anisotropic wood (kind 1: U and V, LAMBDA 0.13, LAMBDA_V 0.3) and the
	isotropic brick (LAMBDA 0.5), both with the given directions. */
struct AnisoRow {
	AnisoRow(int dx, int dy, int dz) : row({ 0.1, 0.2 }) {
		row.model.m_materials = { fixtureMaterial("aniso_wood_961.m6"), fixtureMaterial("pa_brick_901.m6") };
		row.setMaterial(0, 0);
		row.setMaterial(1, 1);
		for (Element & e : row.model.m_elements)
			orient(e, dx, dy, dz);
		// The reference temperature equals the initial temperature below, so a module starts at 20
		// C whichever of the two it uses.
		row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 20, "C");
		row.addInitialCond(InitialCond::IT_Temperature, 20, "C");
		row.addInitialCond(InitialCond::IT_MoistureContent, 0.1, "m3/m3");
	}
	// Refers to the model's own material, so changes a test makes to material 0 show through it.
	// Resizing the material list would leave the reference dangling.
	const PORA::Material & wood() const { return row.model.m_materials[0]; }
	RowModel	row;
};

} // namespace


TEST(AnisotropicBalances, RegistryCreatesAllFour) {
	// n is the expected number of balance equations, and air tells whether airPartOf must find an
	// air-flow part in the module.
	struct Case { const char * id; const char * description; unsigned int n; bool air; };
	const Case cases[] = {
		{ "BEHeatAnisotropic", "Energy Balance Equation Anisotropic (ZEK)", 1, false },
		{ "BEMoistureAnisotropic", "Moisture Balance Equation Anisotropic (ZEK)", 1, false },
		{ "BEHeatMoistureAnisotropic", "Energy and Moisture Balance Equations (ZEK)", 2, false },
		{ "BEHeatAirMoistureAnisotropic", "Anisotropic HeatAirMoisture Balance Equation (ZEK)", 2, true },
	};
	for (const Case & c : cases) {
		std::unique_ptr<AbstractModuleBE> be(ModuleRegistry::createModuleBE(c.id));
		ASSERT_TRUE(be != nullptr) << c.id;
		EXPECT_STREQ(be->description(), c.description);
		EXPECT_EQ(be->balanceEquationCount(), c.n);
		EXPECT_EQ(ModuleBEAir::airPartOf(*be) != nullptr, c.air) << c.id;
	}
}


TEST(AnisotropicBalances, DryConductivityPerGridDirection) {
	// directions -> expected x, y, z conductivity of the wood; the brick is the same in all
	struct Case { int d[3]; double wood[3]; };
	const Case cases[] = {
		{ { U, V, W }, { 0.13, 0.3, 0.13 } },	// kind 1: W takes U
		{ { V, U, U }, { 0.3, 0.13, 0.13 } },
		{ { U, U, U }, { 0.13, 0.13, 0.13 } },
	};
	for (const Case & c : cases) {
		// The directions are fixed when the row is built, so each case needs a new row and a new
		// module.
		AnisoRow a(c.d[0], c.d[1], c.d[2]);
		a.row.model.m_project.m_init.m_lambdaSelection = KORVINA::Init::LS_LambdaDry;
		ModuleBEHeatAnisotropic be;
		a.row.setupQuantities({ &be });
		for (unsigned int i = 0; i < 2; ++i) {
			double y = 0;
			be.setInitialConditions(i, &y);
			EXPECT_EQ(be.updateStates(i, &y), 0);
		}
		const char * const names[3] = { "ThermalConductivity", "ThermalConductivity_Y", "ThermalConductivity_Z" };
		for (int k = 0; k < 3; ++k) {
			EXPECT_DOUBLE_EQ(a.row.state(0, names[k]), c.wood[k]) << c.d[0] << c.d[1] << c.d[2] << " " << k;
			// The brick has no separate V value, so its single conductivity must appear on each
			// axis, even where the matrix points to V.
			EXPECT_DOUBLE_EQ(a.row.state(1, names[k]), 0.5) << k;
		}
	}
}


TEST(AnisotropicBalances, LambdaSelectionOfTheHeatBalance) {
	AnisoRow a(V, U, U);
	ModuleBEHeatAnisotropic be;
	a.row.setupQuantities({ &be });
	double y = 0;
	// setInitialConditions reads the selection, not setupQuantities, so one module can run through
	// several selections in turn.
	a.row.model.m_project.m_init.m_lambdaSelection = KORVINA::Init::LS_LambdaDesign;
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { be.setInitialConditions(0, &y); }),
			  "Anisotropic calculation with LAMBDA_DESIGN is not meaningful (LAMBDA_DESIGN is meant to be an isotropic "
			  "parameter). Please deselect anisotropic calculation or select a different lambda initialization!");
	// A value that matches no selection must raise an error rather than fall back to a default.
	a.row.model.m_project.m_init.m_lambdaSelection = 7;
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { be.setInitialConditions(0, &y); }), "Invalid lambda model selection.");

	// moisture dependent: the V table along x at the initial moisture content 0.1 m3/m3
	a.row.model.m_project.m_init.m_lambdaSelection = KORVINA::Init::LS_LambdaMoistureDependent;
	be.setInitialConditions(0, &y);
	// The conductivity lies a fifth of the way up the table's rise: 0.3 + 0.6 * 0.2 = 0.42 for V
	// along x, and 0.13 + 0.37 * 0.2 = 0.204 for U along y and z. No updateStates call is needed,
	// as setInitialConditions already fills these states.
	EXPECT_NEAR(a.row.state(0, "ThermalConductivity"), 0.3 + 0.6 * 0.2, 1e-12);
	EXPECT_NEAR(a.row.state(0, "ThermalConductivity_Y"), 0.13 + 0.37 * 0.2, 1e-12);
	EXPECT_NEAR(a.row.state(0, "ThermalConductivity_Z"), 0.13 + 0.37 * 0.2, 1e-12);
}


TEST(AnisotropicBalances, ThermalExpansionPerDirection) {
	AnisoRow a(U, V, W);
	a.row.model.m_project.m_init.m_lambdaSelection = KORVINA::Init::LS_LambdaDry;
	ModuleBEHeatAnisotropic be;
	a.row.setupQuantities({ &be });
	for (unsigned int i = 0; i < 2; ++i) {
		a.row.state(i, "Temperature") = 303.15;
		// An arbitrary leftover value: the checks below pass only if the update overwrites the
		// state instead of adding to it.
		a.row.state(i, "ThermalExpansion") = 9;
		be.updatePostStepQuantities(i);
	}
	// alpha (4e-6, 3e-5, 4e-6) over 10 K, element widths 0.1, 1, 1
	EXPECT_NEAR(a.row.state(0, "ThermalExpansion_X"), 10 * 4e-6 * 0.1, 1e-15);
	EXPECT_NEAR(a.row.state(0, "ThermalExpansion_Y"), 10 * 3e-5 * 1, 1e-15);
	EXPECT_NEAR(a.row.state(0, "ThermalExpansion_Z"), 10 * 4e-6 * 1, 1e-15);
	// Product of the means, not the mean of the three values above: mean width 2.1 / 3 = 0.7,
	// times 10 K, times the mean coefficient 3.8e-5 / 3, about 8.87e-5. Averaging the directional
	// expansions would give about 1.15e-4.
	EXPECT_NEAR(a.row.state(0, "ThermalExpansion"), 2.1 / 3 * 10 * (3.8e-5 / 3), 1e-15);
	// the brick has an isotropic ALPHA of 1e-5
	EXPECT_NEAR(a.row.state(1, "ThermalExpansion_X"), 10 * 1e-5 * 0.2, 1e-15);

	// without expansion coefficients nothing expands
	a.row.model.m_materials[1].m_paraMechanical[PORA::Material::MP_ALPHA] = ZEK::Parameter();
	// ThermalExpansion_X still holds 2e-5 from the first pass, so the zeros below show that the
	// update resets the states and does not just skip the material.
	be.updatePostStepQuantities(1);
	EXPECT_EQ(a.row.state(1, "ThermalExpansion"), 0);
	EXPECT_EQ(a.row.state(1, "ThermalExpansion_X"), 0);
}


TEST(AnisotropicBalances, MoistureCoefficientsFollowTheDirections) {
	AnisoRow a(V, U, U);
	ModuleBEMoistureAnisotropic be;
	a.row.setupQuantities({ &be });
	double y = 0;
	be.setInitialConditions(0, &y);
	ASSERT_EQ(be.updateStates(0, &y), 0);
	// Read back after the update, since the coefficients are evaluated at the stored liquid
	// content, which need not equal the initial 0.1 to the last digit.
	const double theta = a.row.state(0, "LiquidContent");
	const PORA::MoistureTransport & mtU = a.wood().m_moistureTransport[0];
	const PORA::MoistureTransport & mtV = a.wood().m_moistureTransport[1];
	EXPECT_DOUBLE_EQ(a.row.state(0, "LiquidPermeability"), mtV.Kl_Thetal(theta));
	EXPECT_DOUBLE_EQ(a.row.state(0, "LiquidPermeability_Y"), mtU.Kl_Thetal(theta));
	EXPECT_DOUBLE_EQ(a.row.state(0, "LiquidPermeability_Z"), mtU.Kl_Thetal(theta));
	// Makes sure that the U and V functions differ clearly; with similar ones, the checks above
	// could pass with the directions swapped.
	EXPECT_GT(a.row.state(0, "LiquidPermeability"), 10 * a.row.state(0, "LiquidPermeability_Y"));
	EXPECT_DOUBLE_EQ(a.row.state(0, "KirchhoffPotentialLiquidFlux"), mtV.Psi_Thetal(theta));
	EXPECT_DOUBLE_EQ(a.row.state(0, "KirchhoffPotentialLiquidFlux_Z"), mtU.Psi_Thetal(theta));
	const double RH = a.row.state(0, "RelativeHumidity");
	EXPECT_DOUBLE_EQ(a.row.state(0, "VaporPermeability"), mtV.Kv_Thetal(theta, RH));
	EXPECT_DOUBLE_EQ(a.row.state(0, "VaporPermeability_Y"), mtU.Kv_Thetal(theta, RH));

	// tight materials mark their coefficients undefined in every direction
	a.row.model.m_materials[0].m_identification.m_flags |=
		PORA::MaterialIdentification::WATER_TIGHT | PORA::MaterialIdentification::VAPOR_TIGHT;
	// Only the flags have changed since the last update, so the marker values come from them. The
	// marker is -1e100 and not zero, unlike the air permeability of an air-tight material, which
	// becomes 0.
	be.updateTransportCoefficients(0);
	for (const char * n : { "LiquidPermeability", "LiquidPermeability_Y", "KirchhoffPotentialLiquidFlux_Z",
							"VaporPermeability", "VaporPermeability_Z" })
		EXPECT_EQ(a.row.state(0, n), -1e100) << n;
}


TEST(AnisotropicBalances, MissingLiquidConductivityOfADirection) {
	AnisoRow a(U, V, W);
	// An empty entry takes away the functions of the V direction only. With U, V, W that direction
	// lies along y, so the error has to name V although U is complete.
	a.row.model.m_materials[0].m_moistureTransport[1] = PORA::MoistureTransport();
	ModuleBEMoistureAnisotropic be;
	a.row.setupQuantities({ &be });
	// Set by hand because this test calls the coefficient update without running the initial
	// conditions.
	a.row.state(0, "LiquidContent") = 0.1;
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { be.updateTransportCoefficients(0); }),
			  "Anisotropic model: Moisture transport function Kl(ThetaL) for V direction doesn't exist for material "
			  "'Anisotropic fixture wood'");
}


TEST(AnisotropicBalances, HygricExpansionPerDirection) {
	AnisoRow a(U, V, W);
	ModuleBEMoistureAnisotropic be;
	a.row.setupQuantities({ &be });
	a.row.state(0, "LiquidContent") = 0.2;
	be.updatePostStepQuantities(0);
	// Liquid content at 80 % relative humidity, where the hygric expansion is zero. The capillary
	// pressure is converted at 296.15 K but the storage function is evaluated at 293.15 K, so keep
	// the two temperatures apart.
	const double thetaRef = a.wood().m_moistureStorage.Thetal_pl(ZEK::capillaryPressureFromRelHum(0.8, 296.15), 293.15);
	// Content difference times the coefficient of the direction times the element width: 0.002 for
	// U and W, 0.02 for V, with widths of 0.1, 1 and 1.
	EXPECT_NEAR(a.row.state(0, "HygricExpansion_X"), (0.2 - thetaRef) * 0.002 * 0.1, 1e-15);
	EXPECT_NEAR(a.row.state(0, "HygricExpansion_Y"), (0.2 - thetaRef) * 0.02 * 1, 1e-15);
	EXPECT_NEAR(a.row.state(0, "HygricExpansion_Z"), (0.2 - thetaRef) * 0.002 * 1, 1e-15);
	// above the upper limit BETA_THETA_L2 = 0.3 the expansion stays at its value there
	a.row.state(0, "LiquidContent") = 0.45;
	be.updatePostStepQuantities(0);
	EXPECT_NEAR(a.row.state(0, "HygricExpansion_Y"), (0.3 - thetaRef) * 0.02, 1e-15);

	// without the upper limit there is no hygric expansion, as in the isotropic balance
	a.row.model.m_materials[0].m_paraMechanical[PORA::Material::MP_BETA_THETA_L2] = ZEK::Parameter();
	// The states still hold the results of the previous call, so they have to be set to zero, not
	// left alone.
	be.updatePostStepQuantities(0);
	for (const char * n : { "HygricExpansion", "HygricExpansion_X", "HygricExpansion_Y", "HygricExpansion_Z" })
		EXPECT_EQ(a.row.state(0, n), 0) << n;
}


TEST(AnisotropicBalances, HeatAndMoistureStateUpdate) {
	AnisoRow a(V, U, U);
	ModuleBEHeatMoistureAnisotropic be;
	a.row.setupQuantities({ &be });
	double y[2] = { 0, 0 };
	be.setInitialConditions(0, y);
	// y[0] is the energy and y[1] the moisture mass per volume. A liquid content of 0.1 gives 100
	// kg/m3 of water, and the energy, counted from 0 K, is (800000 + 418000) * 293.15, about
	// 3.57e8 J/m3.
	EXPECT_DOUBLE_EQ(y[1], 100);
	EXPECT_NEAR(y[0], (1600 * 500 + 4180 * 100) * 293.15, 1e-6);
	ASSERT_EQ(be.updateStates(0, y), 0);
	EXPECT_NEAR(a.row.state(0, "Temperature"), 293.15, 1e-9);
	// The expected density follows from the ideal gas law with 461.89 J/(kg K) for water vapour.
	// The factor 0.9 is 1 - 0.1, taken over the whole element volume rather than the pore space.
	const double pv = a.row.state(0, "VaporPressure");
	// the vapour fills 1 - ThetaL of the volume
	EXPECT_NEAR(a.row.state(0, "VaporMassDensity"), pv / (461.89 * 293.15) * 0.9, 1e-12);
	EXPECT_DOUBLE_EQ(a.row.state(0, "TotalLiquidPressurePotential"), a.row.state(0, "LiquidPressure"));
	// conductivities at the liquid content of the clipping step (0.1): V along x
	EXPECT_NEAR(a.row.state(0, "ThermalConductivity"), 0.42, 1e-12);
	EXPECT_NEAR(a.row.state(0, "ThermalConductivity_Y"), 0.204, 1e-12);

	// Moves both states away from their start values so that heat and moisture each contribute.
	// The post-step update works from the states and does not take y.
	a.row.state(0, "LiquidContent") = 0.2;
	a.row.state(0, "Temperature") = 303.15;
	be.updatePostStepQuantities(0);
	for (const char * axis : { "_X", "_Y", "_Z" })
		EXPECT_DOUBLE_EQ(a.row.state(0, (std::string("TotalExpansion") + axis).c_str()),
						 a.row.state(0, (std::string("HygricExpansion") + axis).c_str()) +
						 a.row.state(0, (std::string("ThermalExpansion") + axis).c_str())) << axis;
	// Keeps the sums above from passing merely as 0 = 0 + 0.
	EXPECT_NE(a.row.state(0, "ThermalExpansion_X"), 0);
}


TEST(AnisotropicBalances, AirPermeabilityPerDirection) {
	AnisoRow a(V, U, U);
	ModuleBEHeatAirMoistureAnisotropic be;
	a.row.setupQuantities({ &be });
	double y[2] = { 0, 0 };
	be.setInitialConditions(0, y);
	EXPECT_DOUBLE_EQ(a.row.state(0, "GasPressure"), 101325);
	ASSERT_EQ(be.updateStates(0, y), 0);
	const double theta = a.row.state(0, "LiquidContent");
	// V lies along x, so the state without a suffix must come from air transport entry 1 and the
	// _Y state from entry 0.
	EXPECT_DOUBLE_EQ(a.row.state(0, "AirPermeability"), a.wood().m_airTransport[1].Kg_Thetal(theta));
	EXPECT_DOUBLE_EQ(a.row.state(0, "AirPermeability_Y"), a.wood().m_airTransport[0].Kg_Thetal(theta));

	a.row.model.m_materials[0].m_identification.m_flags |= PORA::MaterialIdentification::AIR_TIGHT;
	// Runs with the same y as before, so the flag alone turns the permeabilities to zero.
	be.updateStates(0, y);
	for (const char * n : { "AirPermeability", "AirPermeability_Y", "AirPermeability_Z" })
		EXPECT_EQ(a.row.state(0, n), 0) << n;

	// a failing initial state names the element
	a.row.initialConds.clear();
	// Puts back only the moisture condition, so the missing temperature is what makes the initial
	// state fail.
	a.row.addInitialCond(InitialCond::IT_MoistureContent, 0.1, "m3/m3");
	EXPECT_NE(KorvinaModelTest::thrownStack([&] { be.setInitialConditions(1, y); })
			  .find("Error computing initial conditions in element #1."), std::string::npos);
}
