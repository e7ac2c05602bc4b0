#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA_MODEL/ModuleBCFluxRain.h>
#include <KORVINA_MODEL/ModuleBCFluxRainEnthalpy.h>

#include <KorvinaTest/MessageRecorder.h>

#include "BoundaryFluxFixture.h"
#include "FakeModules.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::BoundaryFluxFixture;
using KorvinaModelTest::thrownText;
typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

namespace {

const double PI = 3.14159265358979323846;
const double DEG = PI / 180;
/*! 1 mm/h of rain in kg/(m2 s). */
const double MM_PER_HOUR = 1.0 / 3600;

/*! A rain condition on the surface of one element of the capillary sample material
	(ThetaEff 0.3): outdoor 10 C and 80 %, wind 4 m/s from 30 degrees off
	the facade normal, 1 mm/h of horizontal rain. */
struct RainCase {
	RainCase() : f({ "LiquidContent", "LiquidPressure", "Temperature" },
				   { "FluxRain", "FluxRainNormal", "FluxEnthalpyRain", "FluxRainRunoffCooling" })
	{
		KorvinaTest::MessageRecorder quiet;
		f.readMaterial("pb_capillary_5.m6");
		f.state("LiquidContent") = 0.1;
		// suction that lets the surface take up 4e-3 kg/(m2 s): 2 x (-p_l) x Kl(ThetaEff) / 0.05 m
		kEff = f.material().m_moistureTransport[0].Kl_Thetal(0.3);
		f.state("LiquidPressure") = -4e-3 * 0.05 / (2 * kEff);
		f.state("Temperature") = 280;
		f.iface.m_para[KORVINA::Interface::IP_Orientation].set("Orientation", 0);
		f.iface.m_para[KORVINA::Interface::IP_Inclination].set("Inclination", 90 * DEG);
		bc = &f.addCondition(BC::BT_WindDrivenRain, BC::BK_ImposedFlux, "Rain");
		f.setClimate(*bc, CC::CT_Temperature, 283.15);
		f.setClimate(*bc, CC::CT_RelativeHumidity, 0.8);
		f.setClimate(*bc, CC::CT_RainFluxNormal, 1e-3);
		f.setClimate(*bc, CC::CT_RainFluxHorizontal, MM_PER_HOUR);
		f.setClimate(*bc, CC::CT_WindDirection, 30 * DEG);
		f.setClimate(*bc, CC::CT_WindVelocity, 4);
		BoundaryFluxFixture::setPara(*bc, BC::BP_ExposureCoefficient, 1);
		BoundaryFluxFixture::setPara(*bc, BC::BP_RainExposureFactor, 1);
		BoundaryFluxFixture::setPara(*bc, BC::BP_RainDepositionFactor, 0.5);
		BoundaryFluxFixture::setPara(*bc, BC::BP_MinRainTemperature, 273.15);
		rain.resolveQuantityIndices();
		enthalpy.resolveQuantityIndices();
	}
	/*! Absorbed and normal rain as gains, evaluated on a side. */
	void update(unsigned int side) {
		rain.updateFlux(side);
		enthalpy.updateFlux(side);
	}
	double rainFlux(unsigned int side) { return f.flux(side, "FluxRain"); }
	double normalFlux(unsigned int side) { return f.flux(side, "FluxRainNormal"); }

	BoundaryFluxFixture			f;
	double						kEff = 0;
	BC *						bc = nullptr;
	ModuleBCFluxRain			rain;
	ModuleBCFluxRainEnthalpy	enthalpy;
};

} // namespace


TEST(BCFluxRain, RainLoadModelsOnKnownInputs) {
	RainCase c;
	const double cos30 = std::cos(30 * DEG);
	c.bc->m_kind = BC::BK_ASHRAE160RainModel;
	// deposition 0.5 x exposure 1 x 0.2 x 4 m/s x cos 30 x 1 mm/h = 0.34641 mm/h
	EXPECT_NEAR(ModuleBCFluxRain::rainLoadNormal(c.f.iface, *c.bc), 0.5 * 0.2 * 4 * cos30 * MM_PER_HOUR, 1e-18);
	EXPECT_NEAR(ModuleBCFluxRain::rainLoadNormal(c.f.iface, *c.bc) * 3600, 0.346410, 1e-6);

	c.bc->m_kind = BC::BK_StandardRainModel;
	EXPECT_NEAR(ModuleBCFluxRain::rainLoadNormal(c.f.iface, *c.bc), 4 * 2.0 / 9 * cos30 * 0.32224 * MM_PER_HOUR, 1e-18);
	EXPECT_NEAR(ModuleBCFluxRain::rainLoadNormal(c.f.iface, *c.bc) * 3600, 0.248060, 1e-6);

	// a roof of 30 degrees takes the horizontal rain, whatever the wind
	c.f.iface.m_para[KORVINA::Interface::IP_Inclination].set("Inclination", 30 * DEG);
	c.f.setClimate(*c.bc, CC::CT_WindDirection, 180 * DEG);
	EXPECT_DOUBLE_EQ(ModuleBCFluxRain::rainLoadNormal(c.f.iface, *c.bc), MM_PER_HOUR);
	// wind away from a facade: nothing in both models; the ASHRAE model has no roof rule
	c.f.iface.m_para[KORVINA::Interface::IP_Inclination].set("Inclination", 90 * DEG);
	EXPECT_EQ(ModuleBCFluxRain::rainLoadNormal(c.f.iface, *c.bc), 0);
	c.bc->m_kind = BC::BK_ASHRAE160RainModel;
	c.f.iface.m_para[KORVINA::Interface::IP_Inclination].set("Inclination", 30 * DEG);
	EXPECT_EQ(ModuleBCFluxRain::rainLoadNormal(c.f.iface, *c.bc), 0);

	c.bc->m_kind = BC::BK_ImposedFlux;
	EXPECT_DOUBLE_EQ(ModuleBCFluxRain::rainLoadNormal(c.f.model.m_sides[0], *c.bc), 1e-3);
	c.bc->m_kind = BC::BK_Exchange;
	EXPECT_EQ(thrownText([&] { ModuleBCFluxRain::rainLoadNormal(c.f.iface, *c.bc); }),
			  "Unsupported rain model kind '2'.");
}


TEST(BCFluxRain, AbsorptionLimitedBySuction) {
	RainCase c;
	// pressure form: the surface takes up at most 4e-3 kg/(m2 s)
	c.update(0);
	EXPECT_DOUBLE_EQ(c.rainFlux(0), 1e-3);
	EXPECT_DOUBLE_EQ(c.normalFlux(0), 1e-3);
	c.f.setClimate(*c.bc, CC::CT_RainFluxNormal, 1e-2);
	c.update(1);
	EXPECT_NEAR(c.rainFlux(1), -4e-3, 1e-15) << "upper face: stored negated";
	EXPECT_DOUBLE_EQ(c.normalFlux(1), -1e-2);

	// a reduced surface divides the conductivity
	BoundaryFluxFixture::setPara(*c.bc, BC::BP_SurfaceLiquidFraction, 2);
	c.update(0);
	EXPECT_NEAR(c.rainFlux(0), 2e-3, 1e-15);

	// Kirchhoff form on a saturated surface: all rain runs off
	BoundaryFluxFixture::setPara(*c.bc, BC::BP_SurfaceLiquidFraction, 1);
	c.f.setFlag(KORVINA::Init::F_UseKirchhoffPotential, true);
	c.f.state("LiquidContent") = 0.3;
	c.update(0);
	EXPECT_EQ(c.rainFlux(0), 0);
	EXPECT_DOUBLE_EQ(c.normalFlux(0), 1e-2);
	EXPECT_EQ(c.f.flux(0, "FluxEnthalpyRain"), 0);
	EXPECT_LT(c.f.flux(0, "FluxRainRunoffCooling"), 0) << "the rain (279.9 K) running off cools the 280 K surface";

	// water-tight surface: the load is reported, nothing is absorbed
	c.f.setFlag(KORVINA::Init::F_UseKirchhoffPotential, false);
	c.f.state("LiquidContent") = 0.1;
	c.f.material().m_identification.m_flags = PORA::MaterialIdentification::WATER_TIGHT;
	c.update(0);
	EXPECT_EQ(c.rainFlux(0), 0);
	EXPECT_DOUBLE_EQ(c.normalFlux(0), 1e-2);

	// no rain at or below the minimum rain temperature
	c.f.setClimate(*c.bc, CC::CT_Temperature, 273.15);
	c.update(0);
	EXPECT_EQ(c.rainFlux(0), 0);
	EXPECT_EQ(c.normalFlux(0), 0);
}


TEST(BCFluxRain, OverfillingClipping) {
	RainCase c;
	KorvinaTest::MessageRecorder rec;
	c.f.setFlag(KORVINA::Init::F_PreventOverfilling, true);
	c.f.state("LiquidContent") = 0.3 - 1e-4; // half of the damping width 2e-4 left
	c.update(0);
	EXPECT_NEAR(c.rainFlux(0), 1e-3, 1e-15) << "a = 4e-3 x 0.5 still exceeds the load";
	c.f.setClimate(*c.bc, CC::CT_RainFluxNormal, 1e-2);
	c.update(0);
	EXPECT_NEAR(c.rainFlux(0), 2e-3, 1e-15);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Applying clipping to rain flux due to overfilling of boundary "
						"element."), 2);
}


TEST(BCFluxRain, RainEnthalpyAndRunoffCooling) {
	EXPECT_DOUBLE_EQ(ModuleBCFluxRainEnthalpy::rainTemperature(283.15, 1), 283.15);
	EXPECT_DOUBLE_EQ(ModuleBCFluxRainEnthalpy::rainTemperature(283.15, 0.8),
					 std::pow(0.8, 1 / 8.02) * (283.15 - 163.35) + 163.35);
	EXPECT_DOUBLE_EQ(ModuleBCFluxRainEnthalpy::rainTemperature(273.15, 0.5),
					 std::pow(0.5, 1 / 8.02) * (273.15 - 163.35) + 163.35) << "at 273.15 K exactly";
	EXPECT_DOUBLE_EQ(ModuleBCFluxRainEnthalpy::rainTemperature(263.15, 0.5),
					 std::pow(0.5, 1 / 12.3) * (263.15 - 124.55) + 124.55);

	RainCase c;
	c.f.setClimate(*c.bc, CC::CT_RainFluxNormal, 1e-2);
	c.update(1); // upper face: absorbed 4e-3, runoff 6e-3
	const double Tr = ModuleBCFluxRainEnthalpy::rainTemperature(283.15, 0.8);
	EXPECT_NEAR(c.f.flux(1, "FluxEnthalpyRain"), -4e-3 * 4180 * Tr, 1e-9);
	const double R = 6e-3;
	const double e = std::exp(-200 / (R * 4180));
	EXPECT_NEAR(c.f.flux(1, "FluxRainRunoffCooling"), -R * 4180 * (Tr - (e * (Tr - 280) + 280)), 1e-9);

	c.f.iface.m_assignedBoundaryConds[BC::BT_WindDrivenRain].clear();
	c.update(1);
	EXPECT_EQ(c.f.flux(1, "FluxEnthalpyRain"), 0);
	EXPECT_EQ(c.f.flux(1, "FluxRainRunoffCooling"), 0);
}


TEST(BCFluxRain, ChecksBeforeTheFirstStep) {
	{
		RainCase c;
		EXPECT_EQ(thrownText([&] { c.rain.prepareCalculations(0); }), "<no exception>");
		c.bc->m_kind = BC::BK_StandardRainModel;
		EXPECT_EQ(thrownText([&] { c.rain.prepareCalculations(0); }), "<no exception>");
		c.f.iface.m_para[KORVINA::Interface::IP_Inclination] = ZEK::Parameter();
		EXPECT_NE(thrownText([&] { c.rain.prepareCalculations(0); }).find("in interface definition 'Surface'."),
				  std::string::npos);
		c.bc->m_kind = BC::BK_Exchange;
		EXPECT_EQ(thrownText([&] { c.rain.prepareCalculations(0); }),
				  " Invalid kind type of the boundary condition 'Rain'!");
	}
	{
		RainCase c;
		c.bc->m_climateConds[CC::CT_RelativeHumidity] = nullptr;
		EXPECT_EQ(thrownText([&] { c.rain.prepareCalculations(0); }), "<no exception>");
		EXPECT_NE(thrownText([&] { c.enthalpy.prepareCalculations(0); }).find("Invalid reference in boundary "
				  "condition 'Rain'"), std::string::npos);
	}
	{
		RainCase c;
		c.f.material().m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] = ZEK::LinearSpline();
		EXPECT_EQ(thrownText([&] { c.rain.prepareCalculations(0); }), "Kl(Thetal) function not available!");
		// a water-tight surface never evaluates the conductivity
		c.f.material().m_identification.m_flags = PORA::MaterialIdentification::WATER_TIGHT;
		EXPECT_EQ(thrownText([&] { c.rain.prepareCalculations(0); }), "<no exception>");
		c.f.material().m_identification.m_flags = 0;
		c.f.setFlag(KORVINA::Init::F_UseKirchhoffPotential, true);
		EXPECT_EQ(thrownText([&] { c.rain.prepareCalculations(0); }), "<no exception>");
	}
}
