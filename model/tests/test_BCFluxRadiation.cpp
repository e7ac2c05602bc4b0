/*
 * Checks the long-wave and short-wave radiation fluxes at the faces of one element against
 * balances worked out by hand. A test adds one boundary condition and resolves the module's
 * indices; updateFlux then writes the flux of a side, positive for a gain on side 0 and negated on
 * side 1. Changes to condition, interface or radiation model take effect with the next updateFlux.
 * Incomplete input is tested through the exception text of prepareCalculations.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <WTX/SolarRadiationModel.h>

#include <KORVINA_MODEL/ModuleBCFluxLongWaveRadiation.h>
#include <KORVINA_MODEL/ModuleBCFluxShortWaveRadiation.h>

#include "BoundaryFluxFixture.h"
#include "FakeModules.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::BoundaryFluxFixture;
using KorvinaModelTest::thrownText;
typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

namespace {

const double PI = 3.14159265358979323846;

/*! A surface at 290 K with emission 0.9, sky emission 280 W/m2 and ground emission 350 W/m2. */
struct LongWaveCase {
	LongWaveCase() : f({ "Temperature" }, { "FluxLongWaveRadiation" }) {
		f.state("Temperature") = 290;
		f.iface.m_para[KORVINA::Interface::IP_Inclination].set("Inclination", PI / 2);
		bc = &f.addCondition(BC::BT_LongWaveRadiation, BC::BK_LongWaveComponents, "LW");
		BoundaryFluxFixture::setPara(*bc, BC::BP_SurfaceEmissionCoefficient, 0.9);
		f.setClimate(*bc, CC::CT_LWRadiationSkyEmission, 280);
		f.setClimate(*bc, CC::CT_LWRadiationGroundEmission, 350);
		// Used by the imposed flux kind, while the components kind works from the two emissions
		// above. With all three set, a test can change m_kind alone.
		f.setClimate(*bc, CC::CT_LWRadiationFlux, 300);
		module.resolveQuantityIndices();
	}
	// Returns the stored value, so a gain on side 1 comes back negative.
	double gain(unsigned int side = 0) {
		module.updateFlux(side);
		return f.flux(side, "FluxLongWaveRadiation");
	}
	BoundaryFluxFixture				f;
	BC *							bc = nullptr;
	ModuleBCFluxLongWaveRadiation	module;
};

// Own emission of the surface by the Stefan-Boltzmann law, about 360.9 W/m2. It exceeds what the
// surface absorbs in these tests, so the net fluxes on side 0 are negative.
const double EMISSION = 0.9 * 5.67e-8 * 290.0 * 290 * 290 * 290;

} // namespace


TEST(BCFluxLongWaveRadiation, ViewFactorsOfTheInclination) {
	LongWaveCase c;
	// Absorption uses the emission coefficient too: 252 - 360.9 = -108.9 W/m2 for the sky and 315
	// - 360.9 = -45.9 for the ground, each before its view factor.
	const double sky = 0.9 * 280 - EMISSION;
	const double ground = 0.9 * 350 - EMISSION;
	// vertical: cos^2(45) = sin^2(45) = 1/2; without ground only half the sky exchange
	EXPECT_NEAR(c.gain(), sky * 0.5, 1e-12);
	c.bc->m_flag[BC::BF_IncludeGround].set("IncludeGround", true);
	EXPECT_NEAR(c.gain(), sky * 0.5 + ground * 0.5, 1e-12);
	EXPECT_NEAR(c.gain(1), -(sky * 0.5 + ground * 0.5), 1e-12) << "opposite sign, same gain on an upper face";
	// horizontal: sky only; 60 degrees: cos^2(30) = 3/4, sin^2(30) = 1/4
	c.f.iface.m_para[KORVINA::Interface::IP_Inclination].set("Inclination", 0);
	EXPECT_NEAR(c.gain(), sky, 1e-12);
	c.f.iface.m_para[KORVINA::Interface::IP_Inclination].set("Inclination", PI / 3);
	// About -81.7 - 11.5 = -93.2. The ground part counts because the flag set above is still on.
	EXPECT_NEAR(c.gain(), sky * 0.75 + ground * 0.25, 1e-12);

	c.bc->m_kind = BC::BK_ImposedFlux;
	// The imposed radiation is weighted with the coefficient but takes no view factor, although
	// the surface is still inclined by 60 degrees: 270 - 360.9 = -90.9.
	EXPECT_NEAR(c.gain(), 0.9 * 300 - EMISSION, 1e-12);
	BoundaryFluxFixture::setPara(*c.bc, BC::BP_SurfaceEmissionCoefficient, 0);
	EXPECT_EQ(c.gain(), 0) << "no emission coefficient, not even the own emission";
}


TEST(BCFluxLongWaveRadiation, ChecksBeforeTheFirstStep) {
	LongWaveCase c;
	EXPECT_EQ(thrownText([&] { c.module.prepareCalculations(0); }), "<no exception>");
	c.bc->m_flag[BC::BF_IncludeGround].set("IncludeGround", true);
	c.bc->m_climateConds[CC::CT_LWRadiationGroundEmission] = nullptr;
	EXPECT_NE(thrownText([&] { c.module.prepareCalculations(0); }).find("Invalid reference in boundary condition 'LW'"),
			  std::string::npos);
	// The ground emission is still missing and the flag still set, but the imposed flux kind needs
	// neither.
	c.bc->m_kind = BC::BK_ImposedFlux;
	EXPECT_EQ(thrownText([&] { c.module.prepareCalculations(0); }), "<no exception>");
	c.f.iface.m_para[KORVINA::Interface::IP_Inclination] = ZEK::Parameter();
	EXPECT_NE(thrownText([&] { c.module.prepareCalculations(0); }).find("in interface definition 'Surface'."),
			  std::string::npos) << "needed for imposed fluxes as well";
	// An inclination of 0 counts as given, which leaves the kind as the error to report.
	c.f.iface.m_para[KORVINA::Interface::IP_Inclination].set("Inclination", 0);
	c.bc->m_kind = BC::BK_Exchange;
	EXPECT_NE(thrownText([&] { c.module.prepareCalculations(0); }).find("Invalid kind type of the boundary condition "
			  "'LW' with type '"), std::string::npos);
	// The kind is still invalid, so this shows that a missing coefficient is reported ahead of it.
	c.bc->m_para[BC::BP_SurfaceEmissionCoefficient] = ZEK::Parameter();
	EXPECT_NE(thrownText([&] { c.module.prepareCalculations(0); }).find("Missing parameter '"), std::string::npos);
}


TEST(BCFluxShortWaveRadiation, ImposedAbsorbedRadiation) {
	BoundaryFluxFixture f({}, { "FluxShortWaveRadiationDirect", "FluxShortWaveRadiationDiffuse",
								"FluxShortWaveRadiationGlobal" });
	BC & bc = f.addCondition(BC::BT_ShortWaveRadiation, BC::BK_ImposedFlux, "Sun");
	BoundaryFluxFixture::setPara(bc, BC::BP_SurfaceAbsorptionCoefficient, 0.6);
	f.setClimate(bc, CC::CT_SWRadiationImposed, 500);
	ModuleBCFluxShortWaveRadiation m;
	m.resolveQuantityIndices();
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), "<no exception>");
	m.updateFlux(1);
	// The absorbed 0.6 x 500 = 300 W/m2 is booked as direct radiation with a diffuse part of 0, so
	// the global flux is still the sum of both.
	EXPECT_DOUBLE_EQ(f.flux(1, "FluxShortWaveRadiationDirect"), -300);
	EXPECT_EQ(f.flux(1, "FluxShortWaveRadiationDiffuse"), 0);
	EXPECT_DOUBLE_EQ(f.flux(1, "FluxShortWaveRadiationGlobal"), -300);
	m.updateFlux(0);
	EXPECT_DOUBLE_EQ(f.flux(0, "FluxShortWaveRadiationGlobal"), 300);

	BoundaryFluxFixture::setPara(bc, BC::BP_SurfaceAbsorptionCoefficient, 0);
	m.updateFlux(0);
	EXPECT_EQ(f.flux(0, "FluxShortWaveRadiationGlobal"), 0);

	// No climate data was loaded into the radiation model here, and this kind cannot work without
	// it.
	bc.m_kind = BC::BK_StandardRadiationModel;
	EXPECT_NE(thrownText([&] { m.prepareCalculations(0); }).find("Missing short wave solar radiation data in WTX for "
			  "condition 'Sun' with type '"), std::string::npos);
	bc.m_kind = BC::BK_ImposedFlux;
	bc.m_climateConds[CC::CT_SWRadiationImposed] = nullptr;
	EXPECT_NE(thrownText([&] { m.prepareCalculations(0); }).find("Invalid reference in boundary condition 'Sun'"),
			  std::string::npos);
}


TEST(BCFluxShortWaveRadiation, StandardModelTakesTheLoadOfTheInterfaceSurface) {
	BoundaryFluxFixture f({}, { "FluxShortWaveRadiationDirect", "FluxShortWaveRadiationDiffuse",
								"FluxShortWaveRadiationGlobal" });
	BC & bc = f.addCondition(BC::BT_ShortWaveRadiation, BC::BK_StandardRadiationModel, "Sun");
	BoundaryFluxFixture::setPara(bc, BC::BP_SurfaceAbsorptionCoefficient, 0.5);
	// loads of the moment on a horizontal and on the interface's surface
	WTX::SolarRadiationModel & radiation = f.model.m_solarRadiationModel;
	// Registered with different loads to expose a mix-up: the horizontal plane would give 450
	// direct and 150 diffuse, the interface's own surface gives 0.5 x 400 = 200 and 0.5 x 80 = 40.
	const unsigned int horizontal = radiation.addSurface(0, 0);
	const unsigned int surface = radiation.addSurface(1.0, 1.2);
	radiation.m_qRadDirect[horizontal] = 900;
	radiation.m_qRadDiffuse[horizontal] = 300;
	radiation.m_qRadDirect[surface] = 400;
	radiation.m_qRadDiffuse[surface] = 80;
	f.iface.m_radiationSurfaceId = static_cast<int>(surface);
	ModuleBCFluxShortWaveRadiation m;
	m.resolveQuantityIndices();

	m.updateFlux(BoundaryFluxFixture::LOWER_FACE);
	EXPECT_DOUBLE_EQ(f.flux(0, "FluxShortWaveRadiationDirect"), 200);
	EXPECT_DOUBLE_EQ(f.flux(0, "FluxShortWaveRadiationDiffuse"), 40);
	EXPECT_DOUBLE_EQ(f.flux(0, "FluxShortWaveRadiationGlobal"), 240);
	m.updateFlux(BoundaryFluxFixture::UPPER_FACE);
	EXPECT_DOUBLE_EQ(f.flux(1, "FluxShortWaveRadiationGlobal"), -240);

	// a surface the radiation model does not know
	f.iface.m_radiationSurfaceId = 7;
	// Two surfaces are registered, so 7 matches none. The error comes from updateFlux itself, as
	// this test does not call prepareCalculations.
	EXPECT_EQ(thrownText([&] { m.updateFlux(0); }), "Invalid surface ID 7.");
}


TEST(BCFluxShortWaveRadiation, StandardModelNeedsASurfaceOfTheInterface) {
	BoundaryFluxFixture f({}, { "FluxShortWaveRadiationDirect", "FluxShortWaveRadiationDiffuse",
								"FluxShortWaveRadiationGlobal" });
	BC & bc = f.addCondition(BC::BT_ShortWaveRadiation, BC::BK_StandardRadiationModel, "Sun");
	BoundaryFluxFixture::setPara(bc, BC::BP_SurfaceAbsorptionCoefficient, 0.5);
	WTX::ClimateDataLoader & loader = f.model.m_solarRadiationModel.m_climateDataLoader;
	// 8760 is 365 x 24, one value for each hour of a year. With both series filled the check for
	// missing radiation data passes, and the missing surface is left to be reported.
	loader.m_data[WTX::ClimateDataLoader::DirectRadiationNormal].assign(8760, 300);
	loader.m_data[WTX::ClimateDataLoader::DiffuseRadiationHorizontal].assign(8760, 100);
	const unsigned int horizontal = f.model.m_solarRadiationModel.addSurface(0, 0);
	ModuleBCFluxShortWaveRadiation m;
	m.resolveQuantityIndices();

	// an interface of a type without orientation (engineering indoor, ground contact, external)
	// registers no surface: the horizontal plane must not stand in for its own
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Boundary condition 'Sun' uses the standard radiation model on interface 'Surface', which has no "
			  "orientation: only interfaces of type Detailed or EngineeringOutdoor have one.");
	// The plane was registered before the failing call as well, so the id on the interface alone
	// decides whether the check passes.
	f.iface.m_radiationSurfaceId = static_cast<int>(horizontal);
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), "<no exception>") << "a roof registers the horizontal plane";
}
