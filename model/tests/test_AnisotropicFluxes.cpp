#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/MathFunctions.h>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <KORVINA_MODEL/ModuleBEHeatAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEMoistureAnisotropic.h>
#include <KORVINA_MODEL/ModuleFluxHeatConduction.h>
#include <KORVINA_MODEL/ModuleFluxHeatConductionAnisotropic.h>
#include <KORVINA_MODEL/ModuleFluxLiquidConvection.h>
#include <KORVINA_MODEL/ModuleFluxLiquidConvectionAnisotropic.h>
#include <KORVINA_MODEL/ModuleFluxVaporDiffusion.h>
#include <KORVINA_MODEL/ModuleFluxVaporDiffusionAnisotropic.h>

#include <KorvinaTest/MessageRecorder.h>

#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;
using KORVINA::InitialCond;

namespace {

/*! Three brick elements in x (0.1, 0.2, 0.1 m) with the isotropic and the anisotropic flux
	modules side by side; side 1 is turned into a y side. States are set by hand. */
struct FluxPair {
	FluxPair() : row({ 0.1, 0.2, 0.1 }) {
		row.model.m_materials = { fixtureMaterial("pa_brick_901.m6"), fixtureMaterial("aniso_wood_961.m6") };
		row.setMaterial(0, 0);
		row.setMaterial(1, 0);
		row.setMaterial(2, 0);
		row.model.m_sides[1].m_direction = 1;
		row.model.m_balanceFlags = BE_ENERGY | BE_MOISTURE;
		row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 20, "C");
		std::set<QuantityKey> states;
		for (const std::string base : { "ThermalConductivity", "VaporPermeability", "LiquidPermeability",
										"KirchhoffPotentialLiquidFlux" })
			for (const char * suffix : { "", "_Y", "_Z" })
				states.insert(QuantityKey(ZEK::Quantity::STATE, base + suffix, BE_STATE));
		for (const char * n : { "Temperature", "VaporPressure", "RelativeHumidity", "LiquidContent",
								"TotalLiquidPressurePotential" })
			states.insert(QuantityKey(ZEK::Quantity::STATE, n, BE_STATE));
		row.setupQuantities({ &heat, &vapor, &liquid, &heatA, &vaporA, &liquidA, &heatBE, &moistureBE }, states);
		const double T[3] = { 300, 290, 280 };
		const double pv[3] = { 1500, 1200, 1000 };
		const double P[3] = { -1e5, -2e5, -3e5 };
		for (unsigned int i = 0; i < 3; ++i) {
			row.state(i, "Temperature") = T[i];
			row.state(i, "VaporPressure") = pv[i];
			row.state(i, "RelativeHumidity") = 0.5;
			row.state(i, "LiquidContent") = 0.05;
			row.state(i, "TotalLiquidPressurePotential") = P[i];
			row.state(i, "KirchhoffPotentialLiquidFlux") = 1e-3 * i;
			row.state(i, "KirchhoffPotentialLiquidFlux_Y") = 5e-3 * i;
		}
	}
	/*! Switches the flag on; the modules read the settings with their quantity slots. */
	void setFlag(KORVINA::Init::flag_t f) {
		row.model.m_project.m_init.m_flags[f].set("F", true);
		for (AbstractModule * m : std::initializer_list<AbstractModule*>{ &heat, &vapor, &liquid, &heatA, &vaporA,
																			&liquidA, &heatBE, &moistureBE })
			m->resolveQuantityIndices();
	}
	/*! Sets the x value and the y value of a directional quantity in all elements. */
	void setXY(const std::string & name, double x, double y) {
		for (unsigned int i = 0; i < 3; ++i) {
			row.state(i, name.c_str()) = x;
			row.state(i, (name + "_Y").c_str()) = y;
		}
	}
	double flux(AbstractModuleFlux & m, unsigned int side, const char * name) {
		row.fluxRef(side, name) = 99;
		m.updateFlux(side);
		return row.flux(side, name);
	}

	RowModel								row;
	/*! The balances that compute the directional coefficients. */
	ModuleBEHeatAnisotropic					heatBE;
	ModuleBEMoistureAnisotropic				moistureBE;
	ModuleFluxHeatConduction				heat;
	ModuleFluxVaporDiffusion				vapor;
	ModuleFluxLiquidConvection				liquid;
	ModuleFluxHeatConductionAnisotropic		heatA;
	ModuleFluxVaporDiffusionAnisotropic		vaporA;
	ModuleFluxLiquidConvectionAnisotropic	liquidA;
};

void orient(Element & e, int dx, int dy, int dz) {
	for (double & v : e.m_orientation)
		v = 0;
	e.m_orientation[3*dx + 0] = 1;
	e.m_orientation[3*dy + 1] = 1;
	e.m_orientation[3*dz + 2] = 1;
}

} // namespace


TEST(AnisotropicFluxes, IsotropicMaterialInUUUGivesTheIsotropicFluxes) {
	FluxPair f;
	for (Element & e : f.row.model.m_elements)
		orient(e, 0, 0, 0);
	f.row.model.m_project.m_init.m_lambdaSelection = KORVINA::Init::LS_LambdaDry;
	f.row.addInitialCond(InitialCond::IT_Temperature, 20, "C");
	// the anisotropic balances fill the directional coefficients of the brick
	for (unsigned int i = 0; i < 3; ++i) {
		double y = 0;
		f.heatBE.setInitialConditions(i, &y);
		f.row.state(i, "Temperature") = 300 - 10 * i;
		f.row.state(i, "LiquidContent") = 0.05 + 0.05 * i;
		f.moistureBE.updateTransportCoefficients(i);
	}
	for (const char * n : { "ThermalConductivity", "VaporPermeability", "LiquidPermeability",
							"KirchhoffPotentialLiquidFlux" })
		EXPECT_DOUBLE_EQ(f.row.state(1, n), f.row.state(1, (std::string(n) + "_Y").c_str())) << n;

	// on the x side and on the y side the fluxes are those of the isotropic modules
	for (unsigned int side : { 0u, 1u }) {
		EXPECT_DOUBLE_EQ(f.flux(f.heatA, side, "FluxHeatConduction"), f.flux(f.heat, side, "FluxHeatConduction"));
		EXPECT_DOUBLE_EQ(f.flux(f.vaporA, side, "FluxVaporDiffusion"), f.flux(f.vapor, side, "FluxVaporDiffusion"));
		EXPECT_DOUBLE_EQ(f.flux(f.liquidA, side, "FluxLiquidConvection"), f.flux(f.liquid, side, "FluxLiquidConvection"));
	}
}


TEST(AnisotropicFluxes, VUUUsesTheVConductivityAlongX) {
	FluxPair f;
	f.row.setMaterial(0, 1);
	f.row.setMaterial(1, 1);
	for (Element & e : f.row.model.m_elements)
		orient(e, 1, 0, 0);
	f.row.model.m_project.m_init.m_lambdaSelection = KORVINA::Init::LS_LambdaDry;
	f.row.addInitialCond(InitialCond::IT_Temperature, 20, "C");
	for (unsigned int i = 0; i < 2; ++i) {
		double y = 0;
		f.heatBE.setInitialConditions(i, &y);
	}
	f.row.state(0, "Temperature") = 300;
	f.row.state(1, "Temperature") = 290;
	// half widths 0.05 m and 0.1 m over LAMBDA_V = 0.3 W/mK
	EXPECT_NEAR(f.flux(f.heatA, 0, "FluxHeatConduction"), 10 / (0.15 / 0.3), 1e-9);
}


TEST(AnisotropicFluxes, SideDirectionSelectsTheCoefficient) {
	FluxPair f;
	f.setXY("ThermalConductivity", 1.0, 2.0);
	f.setXY("VaporPermeability", 1e-11, 4e-11);
	f.setXY("LiquidPermeability", 1e-9, 3e-9);
	// x side 0 (distance 0.15 m) and y side 1 (distance 0.15 m)
	EXPECT_NEAR(f.flux(f.heatA, 0, "FluxHeatConduction"), 10 / 0.15, 1e-9);
	EXPECT_NEAR(f.flux(f.heatA, 1, "FluxHeatConduction"), 10 / (0.15 / 2), 1e-9);
	EXPECT_NEAR(f.flux(f.vaporA, 1, "FluxVaporDiffusion"), 200 * 4e-11 / 0.15, 1e-18);
	EXPECT_NEAR(f.flux(f.liquidA, 0, "FluxLiquidConvection"), 1e5 * 1e-9 / 0.15, 1e-15);
	EXPECT_NEAR(f.flux(f.liquidA, 1, "FluxLiquidConvection"), 1e5 * 3e-9 / 0.15, 1e-15);

	// Kirchhoff form: potentials of the side's direction, no correction within one material
	f.setFlag(KORVINA::Init::F_UseKirchhoffPotential);
	EXPECT_NEAR(f.flux(f.liquidA, 1, "FluxLiquidConvection"), (5e-3 - 10e-3) / 0.15, 1e-15);
	// a contact with a liquid resistance keeps the permeability form, with the resistance in series
	KORVINA::ContactCond c;
	c.m_name = "Contact";
	c.m_type = KORVINA::ContactCond::CT_AdditionalResistance;
	c.m_para[KORVINA::ContactCond::CP_WaterConductionResistance].set("R", 1e8);
	c.prepareCalculation();
	f.row.model.m_sides[1].m_contactCond = &c;
	const double K = 3e-9 / (3e-9 * 1e8 / 0.15 + 1);
	EXPECT_NEAR(f.flux(f.liquidA, 1, "FluxLiquidConvection"), 1e5 * K / 0.15, 1e-15);
}


TEST(AnisotropicFluxes, ClippingWithoutCapacityLimit) {
	FluxPair f;
	f.setXY("LiquidPermeability", 1e-6, 1e-6);
	f.setXY("VaporPermeability", 1e-11, 1e-11);
	f.setFlag(KORVINA::Init::F_PreventOverfilling);
	// the right element of side 0 lacks 0.5e-4 m3/m3 to its effective saturation 0.3
	f.row.state(1, "LiquidContent") = 0.3 - 0.5e-4;
	KorvinaTest::MessageRecorder messages;
	messages.setConsoleVerbosityLevel(4);
	const double raw = 1e5 * 1e-6 / 0.15;
	const double factor = ZEK::smoothStep(0.5e-4, 1e-4);
	EXPECT_NEAR(f.flux(f.liquidA, 0, "FluxLiquidConvection"), factor * raw, 1e-12);
	// the isotropic module also limits the flux to the water that still fits
	EXPECT_LT(f.flux(f.liquid, 0, "FluxLiquidConvection"), 0.02);
	const KorvinaTest::MessageRecorder::Entry * w =
		messages.find(ZEK::MessageType::Warning, "Applying clipping to liquid conduction flux due to overfilling of target element.");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->fid, "[ModuleFluxLiquidConvectionAnisotropic::updateFlux]");
	EXPECT_EQ(w->msg.find("#"), std::string::npos);

	EXPECT_NEAR(f.flux(f.vaporA, 0, "FluxVaporDiffusion"), factor * 300 * 1e-11 / 0.15, 1e-18);
	const KorvinaTest::MessageRecorder::Entry * v = messages.find(ZEK::MessageType::Warning, "vapor diffusion");
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(v->fid, "[ModuleFluxVaporDiffusionAnisotropic::updateFlux]");
	EXPECT_NE(v->msg.find("target element #1."), std::string::npos) << v->msg;
}
