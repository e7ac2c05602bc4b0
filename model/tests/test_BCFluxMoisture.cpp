/*
 * Checks the vapour diffusion and water contact fluxes at the faces of one element against values
 * worked out in the tests. A case struct sets up element state, material and one boundary
 * condition; a test changes an input, and stored() runs updateFlux for a side and reads the flux
 * back. Flow into the element is positive on side 0 and negative on side 1. Quantity indices must
 * be resolved before updateFlux, which the vapour case does in its constructor and the water case
 * in stored(). Configuration errors are tested separately, through the exception text of
 * prepareCalculations.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/ContactCond.h>

#include <KORVINA_MODEL/ModuleBCFluxVaporDiffusion.h>
#include <KORVINA_MODEL/ModuleBCFluxWaterContact.h>
#include <KORVINA_MODEL/ModuleBCFluxWaterContactAnisotropic.h>
#include <KORVINA_MODEL/ModuleContactResistance.h>

#include <KorvinaTest/MessageRecorder.h>

#include "BoundaryFluxFixture.h"
#include "FakeModules.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::BoundaryFluxFixture;
using KorvinaModelTest::thrownText;
typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;
typedef KORVINA::ContactCond Contact;

namespace {

// Equals 2.662e-5 / (293.15 x 461.89), the reciprocal of the factor in the resistance lambda of
// the adaptive foil test. Dividing an sd value by it gives a vapour resistance: 0.5 / 1.966e-10 is
// about 2.54e9.
const double STILL_AIR = 1.9659822516484094e-10;

/*! Vapour exchange at both faces of one element: p = 1000 Pa inside, 20 C and 50 % outside. */
struct VaporCase {
	VaporCase() : f({ "VaporPressure", "RelativeHumidity", "LiquidContent" }, { "FluxVaporDiffusion" }) {
		f.state("VaporPressure") = 1000;
		f.state("RelativeHumidity") = 0.3;
		f.state("LiquidContent") = 0.05;
		f.material().m_paraStorage[PORA::Material::MP_THETA_EFF].set("THETA_EFF", 0.3);
		BC & b = f.addCondition(BC::BT_VaporDiffusion, BC::BK_Exchange, "Outside");
		BoundaryFluxFixture::setPara(b, BC::BP_ExchangeCoefficient, 2e-8);
		f.setClimate(b, CC::CT_Temperature, 293.15);
		f.setClimate(b, CC::CT_RelativeHumidity, 0.5);
		bc = &b;
		module.resolveQuantityIndices();
	}
	// Returns the flux with the sign the module stores. Each call recomputes it, so a test can
	// edit condition or state in between.
	double stored(unsigned int side) {
		module.updateFlux(side);
		return f.flux(side, "FluxVaporDiffusion");
	}
	BoundaryFluxFixture			f;
	BC *						bc = nullptr;
	ModuleBCFluxVaporDiffusion	module;
};

} // namespace


TEST(BCFluxVaporDiffusion, ExchangeAndSignRule) {
	VaporCase c;
	const double pa = ZEK::saturationVaporPressure(293.15) * 0.5;
	const double gain = (pa - 1000) * 2e-8;
	// Saturation pressure at 20 C is about 2340 Pa, so half of it exceeds the 1000 Pa inside.
	// Without a real inflow the sign checks below would prove nothing.
	ASSERT_GT(gain, 0);
	EXPECT_DOUBLE_EQ(c.stored(BoundaryFluxFixture::LOWER_FACE), gain);
	EXPECT_DOUBLE_EQ(c.stored(BoundaryFluxFixture::UPPER_FACE), -gain) << "upper face: stored negated";

	// wind-dependent exchange coefficient
	c.bc->m_kind = BC::BK_ExchangeVelocity;
	BoundaryFluxFixture::setPara(*c.bc, BC::BP_ExchangeSlope, 1e-8);
	BoundaryFluxFixture::setPara(*c.bc, BC::BP_ExchangeExponent, 2);
	c.f.setClimate(*c.bc, CC::CT_WindVelocity, 3);
	// The exponent acts on the wind velocity alone: 2e-8 + 1e-8 x 3^2 = 1.1e-7.
	EXPECT_DOUBLE_EQ(c.stored(0), (pa - 1000) * (2e-8 + 1e-8 * 9));

	// imposed ambient vapour pressure
	c.bc->m_kind = BC::BK_Exchange;
	c.bc->m_flag[BC::BF_UseVaporPressure].set("UseVaporPressure", true);
	c.f.setClimate(*c.bc, CC::CT_VaporPressure, 800);
	// 800 Pa replaces the pressure derived from temperature and humidity and reverses the flow:
	// -200 x 2e-8 = -4e-6.
	EXPECT_DOUBLE_EQ(c.stored(0), (800 - 1000) * 2e-8);

	// vapour-tight surface material and no condition in force
	c.f.material().m_identification.m_flags = PORA::MaterialIdentification::VAPOR_TIGHT;
	EXPECT_EQ(c.stored(0), 0);
	// Cleared first, so that the next zero comes from the missing condition and not from the tight
	// material.
	c.f.material().m_identification.m_flags = 0;
	c.f.iface.m_assignedBoundaryConds[BC::BT_VaporDiffusion].clear();
	EXPECT_EQ(c.stored(0), 0);
}


TEST(BCFluxVaporDiffusion, SurfaceResistances) {
	VaporCase c;
	const double pa = ZEK::saturationVaporPressure(293.15) * 0.5;
	Contact foil;
	foil.m_type = Contact::CT_Foil;
	foil.m_resistances[Contact::R_VaporDiffusion] = 5e9;
	// The condition refers to the local foil by pointer, so later edits of foil reach the next
	// updateFlux without a new assignment.
	c.bc->m_contactCond = &foil;
	EXPECT_DOUBLE_EQ(c.stored(0), (pa - 1000) / (1 / 2e-8 + 5e9)) << "foil in series";

	foil.m_resistances[Contact::R_VaporDiffusion] = 0;
	EXPECT_DOUBLE_EQ(c.stored(0), (pa - 1000) * 2e-8) << "a foil without resistance adds nothing";

	// Nonzero again, so that the next check can tell replacing from adding: the sd value alone
	// gives about 2.54e9, together with the foil it would be 7.54e9.
	foil.m_resistances[Contact::R_VaporDiffusion] = 5e9;
	BoundaryFluxFixture::setPara(*c.bc, BC::BP_SDValue, 0.5);
	EXPECT_DOUBLE_EQ(c.stored(0), (pa - 1000) / (1 / 2e-8 + 0.5 / STILL_AIR)) << "only the sd value counts";
}


TEST(BCFluxVaporDiffusion, AdaptiveFoilSeesAmbientHumidity) {
	VaporCase c;
	Contact foil;
	foil.m_type = Contact::CT_FoilAdaptive;
	foil.m_kind = Contact::CK_DirectionIndependent;
	// The sd value falls linearly from 10 at humidity 0 to 0 at humidity 1, so the result reveals
	// which humidity the foil was evaluated at: sd 5 means 0.5, sd 2 means 0.8.
	foil.m_sdFunctions[Contact::FT_SdPositive].setValues({ 0, 1 }, { 10, 0 });
	c.bc->m_contactCond = &foil;
	const auto resistance = [](double sd) { return sd * 293.15 * 461.89 / 2.662e-5; };

	// relative humidities: element 0.3, ambient 0.5; without weight the higher one counts
	const double pa = ZEK::saturationVaporPressure(293.15) * 0.5;
	EXPECT_DOUBLE_EQ(c.stored(0), (pa - 1000) / (1 / 2e-8 + resistance(5)));

	// with an imposed vapour pressure the foil sees p_a / psat(T_a), not 0
	c.bc->m_flag[BC::BF_UseVaporPressure].set("UseVaporPressure", true);
	const double pa2 = 0.8 * ZEK::saturationVaporPressure(293.15);
	c.f.setClimate(*c.bc, CC::CT_VaporPressure, pa2);
	// The humidity comes from a division by the saturation pressure and may miss 0.8 in the last
	// digits, hence the tolerance. A humidity of 0 would give sd 10 instead of 2.
	EXPECT_NEAR(c.stored(0), (pa2 - 1000) / (1 / 2e-8 + resistance(2)), 1e-15);

	// weighted towards the lower humidity; geometric order of the humidities for the direction rule
	EXPECT_DOUBLE_EQ(ModuleContactResistance::adaptiveFoilVaporResistance(0, foil, 0.2, 0.6), resistance(4));
	foil.m_kind = Contact::CK_DirectionDependent;
	foil.m_flag[Contact::CF_SDPositiveDirection].set("SDPositiveDirection", true);
	// A constant 20 marks the negative branch, as the positive function stays at or below 10
	// before scaling.
	foil.m_sdFunctions[Contact::FT_SdNegative].setValues({ 0, 1 }, { 20, 20 });
	BoundaryFluxFixture::setPara(*c.bc, BC::BP_SDValue, 0); // a zero sd value counts as none
	foil.m_para[Contact::CP_WEIGHT_FACTOR_POS].set("WEIGHT_FACTOR_POS", 0.5);
	foil.m_para[Contact::CP_SCALING_B_POS].set("SCALING_B_POS", 0.01);
	// x direction, phiL > phiR: positive flow, sd+ at the mean 0.4 scaled by 1 + 0.01 x 40
	EXPECT_DOUBLE_EQ(ModuleContactResistance::adaptiveFoilVaporResistance(0, foil, 0.6, 0.2), resistance(6 * 1.4));
	// y direction: the same humidities count as negative flow
	EXPECT_DOUBLE_EQ(ModuleContactResistance::adaptiveFoilVaporResistance(1, foil, 0.6, 0.2), resistance(20));
}


TEST(BCFluxVaporDiffusion, OverfillingClipsOnlyInflow) {
	VaporCase c;
	KorvinaTest::MessageRecorder rec;
	c.f.setFlag(KORVINA::Init::F_PreventOverfilling, true);
	c.f.state("LiquidContent") = 0.3;
	// With LiquidContent equal to THETA_EFF no damping width is left, so the inflow is cut to
	// exactly 0. This call also emits the warning counted next.
	EXPECT_EQ(c.stored(0), 0) << "saturated element takes no vapour";
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Applying clipping to vapor diffusion flux due to overfilling of "
						"boundary element. ThetaL = 0.3  m3/m3, ThetaEff = 0.3 m3/m3"), 1);
	c.f.state("VaporPressure") = 3000; // now above the ambient one
	// The element is still saturated, but the vapour now leaves it, so the full flux passes.
	EXPECT_DOUBLE_EQ(c.stored(0), (ZEK::saturationVaporPressure(293.15) * 0.5 - 3000) * 2e-8);
	c.f.state("VaporPressure") = 1000;
	c.f.state("LiquidContent") = 0.3 - 0.5e-4;
	const double pa = ZEK::saturationVaporPressure(293.15) * 0.5;
	// The free pore space is 0.5e-4 of a damping width of 1e-4, which gives the factor 0.5.
	EXPECT_NEAR(c.stored(0), (pa - 1000) * 2e-8 * 0.5, 1e-15) << "half way through the damping width";
}


TEST(BCFluxVaporDiffusion, ChecksBeforeTheFirstStep) {
	// edit is a plain function pointer, so the lambdas in the table cannot capture and get the
	// fixture and condition as arguments.
	struct Row { const char * what; void (*edit)(BoundaryFluxFixture &, BC &); const char * part; };
	const Row rows[] = {
		{ "no temperature", [](BoundaryFluxFixture &, BC & b) { b.m_climateConds[CC::CT_Temperature] = nullptr; },
		  "A climate condition of type" },
		{ "no humidity", [](BoundaryFluxFixture &, BC & b) { b.m_climateConds[CC::CT_RelativeHumidity] = nullptr; },
		  "A climate condition of type" },
		{ "vapour pressure flag without reference",
		  [](BoundaryFluxFixture &, BC & b) { b.m_flag[BC::BF_UseVaporPressure].set("x", true); },
		  "A climate condition of type" },
		{ "no coefficient", [](BoundaryFluxFixture &, BC & b) { b.m_para[BC::BP_ExchangeCoefficient] = ZEK::Parameter(); },
		  "Missing parameter" },
		{ "velocity kind without slope", [](BoundaryFluxFixture &, BC & b) { b.m_kind = BC::BK_ExchangeVelocity; },
		  "Missing parameter" },
		{ "unsupported kind", [](BoundaryFluxFixture &, BC & b) { b.m_kind = BC::BK_SurfaceValue; },
		  "Invalid kind type of the boundary condition 'Outside' with type '" },
	};
	for (const Row & row : rows) {
		// A fresh case for each row keeps the edits from adding up.
		VaporCase c;
		row.edit(c.f, *c.bc);
		const std::string text = thrownText([&] { c.module.prepareCalculations(0); });
		EXPECT_NE(text.find(row.part), std::string::npos) << row.what << ": " << text;
	}
	// The unedited case passes, which ties the errors above to the edits and not to the setup.
	VaporCase ok;
	EXPECT_EQ(thrownText([&] { ok.module.prepareCalculations(0); }), "<no exception>");
}


namespace {

/*! Water contact at both faces of an element of the capillary sample material. */
struct WaterCase {
	WaterCase() : f({ "TotalLiquidPressurePotential", "KirchhoffPotentialLiquidFlux", "LiquidPermeability",
					  "LiquidContent", "Temperature", "KirchhoffPotentialLiquidFlux_Y", "KirchhoffPotentialLiquidFlux_Z",
					  "LiquidPermeability_Y", "LiquidPermeability_Z" },
				  { "FluxLiquidConvection" })
	{
		f.readMaterial("pb_capillary_5.m6");
		f.state("TotalLiquidPressurePotential") = -1e5;
		f.state("LiquidContent") = 0.2;
		f.state("Temperature") = 293.15;
		bc = &f.addCondition(BC::BT_WaterContact, BC::BK_SurfaceValue, "Pond");
		// Head and flux are both set, so a test can switch between the kinds through m_kind alone.
		f.setClimate(*bc, CC::CT_PressureHead, 0.5);
		f.setClimate(*bc, CC::CT_WaterFlux, 1e-3);
	}
	// Takes the base class by reference, so the isotropic and the anisotropic module go through
	// the same steps.
	double stored(ModuleBCFluxWaterContact & m, unsigned int side) {
		m.resolveQuantityIndices();
		m.updateFlux(side);
		return f.flux(side, "FluxLiquidConvection");
	}
	/*! Gain at pressure pb on the boundary. */
	double expected(double pb) {
		// The conductivity belongs to the water content at the boundary pressure, not to the
		// element's own content of 0.2.
		const double theta = f.material().m_moistureStorage.Thetal_pl(pb, 293.15);
		// The driving difference is pb minus the element's potential of -1e5 Pa, over half the
		// element width of 0.05. For pb = 4905 Pa that is 104905 / 0.025 times the conductivity.
		return (pb + 1e5) * f.material().m_moistureTransport[0].Kl_Thetal(theta) / 0.05 * 2;
	}
	BoundaryFluxFixture	f;
	BC *				bc = nullptr;
};

} // namespace


TEST(BCFluxWaterContact, PressureHeadProfilesAndImposedFlux) {
	WaterCase c;
	ModuleBCFluxWaterContact m;
	const double pb = 1000 * 9.81 * 0.5;
	ASSERT_GT(c.expected(pb), 0);
	EXPECT_DOUBLE_EQ(c.stored(m, 0), c.expected(pb));
	EXPECT_DOUBLE_EQ(c.stored(m, 1), -c.expected(pb)) << "water entering through an upper face is negative";

	// hydrostatic profile: the pressure at the element's lower end (height 0.2 m)
	c.bc->m_kind = BC::BK_HydrostaticProfile;
	EXPECT_DOUBLE_EQ(c.stored(m, 0), c.expected(1000 * 9.81 * (0.5 - 0.2)));
	c.f.setClimate(*c.bc, CC::CT_PressureHead, 0.1);
	// The head 0.1 - 0.2 is negative, so there is no contact and no flux, even though the element
	// at -1e5 Pa would still draw water.
	EXPECT_EQ(c.stored(m, 0), 0) << "head below the element height";

	c.bc->m_kind = BC::BK_ImposedFlux;
	EXPECT_DOUBLE_EQ(c.stored(m, 1), -1e-3);

	// the anisotropic variant of an isotropic material gives the same flux
	c.bc->m_kind = BC::BK_SurfaceValue;
	c.f.setClimate(*c.bc, CC::CT_PressureHead, 0.5);
	ModuleBCFluxWaterContactAnisotropic a;
	EXPECT_DOUBLE_EQ(c.stored(a, 0), c.expected(pb));
	EXPECT_EQ(std::string(a.identifier()), "BCFluxWaterContactAnisotropic");
}


TEST(BCFluxWaterContact, TightAndSaturatedElements) {
	WaterCase c;
	KorvinaTest::MessageRecorder rec;
	ModuleBCFluxWaterContact m;
	c.bc->m_kind = BC::BK_ImposedFlux;
	c.f.setFlag(KORVINA::Init::F_PreventOverfilling, true);
	c.f.state("LiquidContent") = 0.3;
	EXPECT_EQ(c.stored(m, 0), 0) << "imposed flux into a saturated element";
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Applying clipping to liquid water flux"), 1);
	c.f.setClimate(*c.bc, CC::CT_WaterFlux, -1e-3);
	EXPECT_DOUBLE_EQ(c.stored(m, 0), -1e-3) << "outflow is never clipped";

	// The imposed flux is still an outflow here, so the zero comes from the tight material and not
	// from clipping.
	c.f.material().m_identification.m_flags = PORA::MaterialIdentification::WATER_TIGHT;
	EXPECT_EQ(c.stored(m, 0), 0);
}


TEST(BCFluxWaterContact, ChecksBeforeTheFirstStep) {
	WaterCase c;
	ModuleBCFluxWaterContact m;
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), "<no exception>");
	c.bc->m_climateConds[CC::CT_PressureHead] = nullptr;
	EXPECT_NE(thrownText([&] { m.prepareCalculations(0); }).find("Invalid reference in boundary condition 'Pond'"),
			  std::string::npos);
	// The pressure head is still missing, yet the unsupported kind is what gets reported.
	c.bc->m_kind = BC::BK_Exchange;
	EXPECT_NE(thrownText([&] { m.prepareCalculations(0); }).find("Invalid kind type of the boundary condition 'Pond'"),
			  std::string::npos);
}


TEST(BCFluxWaterContact, AnisotropicConductivityAlongTheSideDirection) {
	WaterCase c;
	PORA::Material & m = c.f.material();
	m.m_anisotropy = 1;
	m.m_moistureTransport[1] = m.m_moistureTransport[0];
	// The function holds the decimal logarithm, so direction V conducts 1e-12 at both ends of the
	// range and in between, whatever the water content.
	m.m_moistureTransport[1].m_functions[PORA::MoistureTransport::F_lgKl_Thetal].setValues({ 0, 0.5 }, { -12, -12 });
	const double pb = 1000 * 9.81 * 0.5;
	const double uFlux = c.expected(pb);
	ModuleBCFluxWaterContactAnisotropic a;
	EXPECT_DOUBLE_EQ(c.stored(a, 0), uFlux) << "x side: direction U";
	c.f.model.m_sides[0].m_direction = 1;
	// 104905 x 1e-12 / 0.025 is about 4.2e-6. Turning the side is enough to switch the
	// conductivity; the material stays the same.
	EXPECT_DOUBLE_EQ(c.stored(a, 0), (pb + 1e5) * 1e-12 / 0.05 * 2) << "y side: direction V";
	ModuleBCFluxWaterContact isotropic;
	EXPECT_DOUBLE_EQ(c.stored(isotropic, 0), uFlux) << "the isotropic module always takes U";
}
