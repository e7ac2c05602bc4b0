/*
 * Checks the coupled energy and moisture balance, whose unknowns per element are the pair y[0],
 * energy density, and y[1], moisture mass density. The pairs are computed by hand or come from
 * setInitialConditions, go through updateStates, and the resulting temperature, humidity, pressure
 * and ice states are compared by name. Flags and material changes have to be in place before
 * setup(), because that is where bad combinations are rejected and the ice quantities are
 * provided. updatePostStepQuantities follows updateStates, as it works on the states stored there.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <KORVINA_MODEL/ModuleBEHeatMoisture.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

#include "FakeModules.h"
#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;
using KorvinaModelTest::thrownStack;
using KorvinaModelTest::thrownText;
using IC = KORVINA::InitialCond;

namespace {

/*! Brick (0.1 m), air layer (0.05 m) and a heat-only element (0.1 m); materials 0 brick,
	1 air, 2 storage-table material (heat conduction only). */
struct HMFixture {
	// Construction stops short of setup(), which leaves a test room to set more flags or alter a
	// material first.
	explicit HMFixture(bool useIce, bool kirchhoff = false) : row({ 0.1, 0.05, 0.1 }) {
		row.model.m_materials = { fixtureMaterial("pa_brick_901.m6"), fixtureMaterial("pa_air_904.m6"),
								  fixtureMaterial("pa_brick_901.m6") };
		// the third material is parametrised for heat conduction only
		row.model.m_materials[2].m_parametrizationFlags = PORA::Material::PF_HEAT_CONDUCTION;
		for (unsigned int i = 0; i < 3; ++i)
			row.setMaterial(i, i);
		row.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 20, "C");
		if (useIce)
			setFlag(KORVINA::Init::F_UseIce);
		if (kirchhoff)
			setFlag(KORVINA::Init::F_UseKirchhoffPotential);
	}
	void setFlag(KORVINA::Init::flag_t f) { row.model.m_project.m_init.m_flags[f].set("F", true); }
	void setup() { row.setupQuantities({ &be }); }
	// Volumetric heat capacity of the moist material, the reference for the expected energies.
	// Brick with 50 kg/m3 of water gives 4180 * 50 + 1.5e6 = 1709000 J/m3K; rhoM = 0 gives the dry
	// value, and cp = 2108 treats the moisture as ice.
	double C(unsigned int material, double rhoM, double cp = 4180) const {
		const PORA::Material & m = row.model.m_materials[material];
		return cp * rhoM + m.m_paraStorage[PORA::Material::MP_RHO].value * m.m_paraStorage[PORA::Material::MP_CE].value;
	}
	RowModel				row;
	ModuleBEHeatMoisture	be;
};

} // namespace


TEST(ModuleBEHeatMoisture, TemperatureLimits) {
	HMFixture f(false);
	f.setFlag(KORVINA::Init::F_UseUpperTemperatureLimit);
	f.setup();
	EXPECT_EQ(f.be.balanceEquationCount(), 2u);
	int types[2] = { 0, 0 };
	f.be.balanceEquationTypes(types);
	EXPECT_EQ(static_cast<unsigned int>(types[0]), 0x80000000u);
	EXPECT_EQ(static_cast<unsigned int>(types[1]), 0x40000000u);

	// far too little energy: 150 K and the energy of 150 K
	double y[2] = { 100 * f.C(0, 50), 50 };
	ASSERT_EQ(f.be.updateStates(0, y), 0);
	EXPECT_EQ(f.row.state(0, "Temperature"), 150);
	EXPECT_DOUBLE_EQ(f.row.state(0, "EnergyDensity"), 150 * f.C(0, 50));

	// too hot: limited for a material with moisture transport, not for a heat-only one
	y[0] = 400 * f.C(0, 50);
	// Both elements get the energy that belongs to 400 K. Only the parametrisation flags of their
	// materials decide whether 373.15 K is enforced.
	f.be.updateStates(0, y);
	EXPECT_EQ(f.row.state(0, "Temperature"), 373.15);
	y[0] = 400 * f.C(2, 50);
	f.be.updateStates(2, y);
	EXPECT_NEAR(f.row.state(2, "Temperature"), 400, 1e-9);
}


TEST(ModuleBEHeatMoisture, StatesAtTheElementTemperature) {
	HMFixture f(false);
	f.setup();
	f.row.addInitialCond(IC::IT_Temperature, 30, "C");
	f.row.addInitialCond(IC::IT_RelativeHumidity, 70, "%");
	double y[2];
	f.be.setInitialConditions(0, y);
	// The energy has to be formed with the moisture that the humidity condition produced, so y[1]
	// enters the heat capacity here.
	EXPECT_NEAR(y[0], f.C(0, y[1]) * 303.15, 1e-6);
	ASSERT_EQ(f.be.updateStates(0, y), 0);
	EXPECT_NEAR(f.row.state(0, "Temperature"), 303.15, 1e-9);
	EXPECT_NEAR(f.row.state(0, "RelativeHumidity"), 0.7, 1e-6);
	const double pv = f.row.state(0, "VaporPressure");
	EXPECT_NEAR(pv, 0.7 * ZEK::saturationVaporPressure(303.15), 1e-3);
	// Dry air counts with a fixed density of 1.205 kg/m3, so its share grows with temperature:
	// 287.1 * 1.205 * 303.15 is about 104876 Pa, and the vapour pressure comes on top.
	EXPECT_DOUBLE_EQ(f.row.state(0, "GasPressure"), 287.1 * 1.205 * f.row.state(0, "Temperature") + pv);
	// Conductivity rises linearly from 0.5 when dry to 1.1 at a water content of 0.3; dividing
	// y[1] by 1000 turns kg/m3 into m3/m3.
	EXPECT_NEAR(f.row.state(0, "ThermalConductivity"), 0.5 + 0.6 * y[1] / 1000 / 0.3, 1e-9);
	EXPECT_DOUBLE_EQ(f.row.state(0, "LiquidContent"), y[1] / 1000);

	// without the ice model there are no ice quantities and saturation is liquid only
	EXPECT_EQ(thrownText([&] { f.row.state(0, "IceMassDensity"); }).rfind("Quantity with ID name 'IceMassDensity'", 0), 0u);
	f.be.updatePostStepQuantities(0);
	EXPECT_EQ(f.row.state(0, "DegreeOfSaturation"), f.row.state(0, "LiquidVolumeRatio"));
	// ALPHA 1e-5 1/K, 10 K above 20 C: thermal part of the total expansion
	EXPECT_NEAR(f.row.state(0, "ThermalExpansion_X"), 1e-4 * 0.1, 1e-12);
	EXPECT_NEAR(f.row.state(0, "TotalExpansion_X"), f.row.state(0, "ThermalExpansion_X") + f.row.state(0, "HygricExpansion_X"),
				1e-15);
}


TEST(ModuleBEHeatMoisture, InitialEnergyWithIce) {
	HMFixture f(true);
	f.setup();
	f.row.addInitialCond(IC::IT_MoistureMass, 40, "kg/m3");
	f.row.addInitialCond(IC::IT_Temperature, 272, "K");
	double y[2];
	f.be.setInitialConditions(0, y);
	// Below 273.15 K all initial moisture counts as ice. The offset 232417 J/kg equals (4180 -
	// 2108) * 273.15 - 333549.8, which puts ice at the freezing point exactly the latent heat
	// below liquid water.
	EXPECT_NEAR(y[0], f.C(0, 40, 2108) * 272 + 232417 * 40, 1e-6);
	// The temperature was added last, so it is the back() entry. At exactly 273.15 K the water
	// must count as liquid, without the ice offset.
	f.row.initialConds.back().m_value = ZEK::Parameter("Value", 273.15, "K");
	for (Element & e : f.row.model.m_elements)
		e.m_initialConds.back() = &f.row.initialConds.back();
	f.be.setInitialConditions(0, y);
	EXPECT_NEAR(y[0], f.C(0, 40) * 273.15, 1e-6);
}


TEST(ModuleBEHeatMoisture, IceInAirLayerAndPorousMaterial) {
	HMFixture f(true);
	f.setup();
	// air layer, energy between all-frozen and all-liquid at the freezing point
	const double rho = 0.5;
	const double uMixed = f.C(1, rho) * 273.15 - 0.2 * 333549.8;
	double y[2] = { uMixed, rho };
	// Freezing 0.2 of the 0.5 kg/m3 releases 0.2 * 333549.8 = 66710 J/m3. Any energy between the
	// two limits leaves the temperature at exactly 273.15 K and only shifts the split between ice
	// and water.
	ASSERT_EQ(f.be.updateStates(1, y), 0);
	EXPECT_NEAR(f.row.state(1, "IceMassDensity"), 0.2, 1e-9);
	EXPECT_EQ(f.row.state(1, "Temperature"), 273.15);
	EXPECT_NEAR(f.row.state(1, "LiquidContent"), 0.3 / 1000, 1e-12);
	// all frozen
	y[0] = f.C(1, rho, 2108) * 260 + 232417 * rho;
	f.be.updateStates(1, y);
	EXPECT_NEAR(f.row.state(1, "IceMassDensity"), rho, 1e-12);

	// wet brick well below freezing: part of the water freezes, the latent heat warms it
	const double rhoM = 250;
	const double Tsensible = 255;
	// This is the energy the brick would hold at 255 K if all 250 kg/m3 stayed liquid, 2545000 *
	// 255 J/m3. Ice holds less energy at equal temperature, so any freezing has to raise T above
	// 255 K.
	y[0] = f.C(0, rhoM) * Tsensible;
	y[1] = rhoM;
	ASSERT_EQ(f.be.updateStates(0, y), 0);
	const double ice = f.row.state(0, "IceMassDensity");
	const double T = f.row.state(0, "Temperature");
	EXPECT_GT(ice, 0);
	EXPECT_LT(ice, rhoM);
	EXPECT_GT(T, Tsensible);
	EXPECT_LT(T, 273.15);
	// the equilibrium state holds the energy it was given (table interpolation)
	const double uCheck = ((rhoM - ice) * 4180 + f.C(0, 0) + ice * 2108) * T + 232417 * ice;
	// The check adds up liquid water, dry brick through C(0, 0), and ice with its offset, all at
	// the temperature found.
	EXPECT_NEAR(uCheck / y[0], 1, 2e-3);
	f.be.updatePostStepQuantities(0);
	// Density 916.7 kg/m3 turns the ice mass into a volume, which is then related to the effective
	// water content 0.3. For example, 91.67 kg/m3 of ice would give 0.1 / 0.3 = 0.333.
	EXPECT_NEAR(f.row.state(0, "IceVolumeRatio"), ice / (916.7 * 0.3), 1e-12);
	EXPECT_NEAR(f.row.state(0, "DegreeOfSaturation"),
				f.row.state(0, "LiquidVolumeRatio") + f.row.state(0, "IceVolumeRatio"), 1e-12);
	// T and the saturation come out of the equilibrium and are not prescribed, so the criterion is
	// expected to be positive only when both thresholds are met.
	if (T < 268.15 && f.row.state(0, "DegreeOfSaturation") > 0.3) {
		EXPECT_GT(f.row.state(0, "IceCriteriaDIN4108_3"), 0);
	}
	// above freezing nothing is frozen and the frost criterion stays 0
	y[0] = f.C(0, rhoM) * 280;
	f.be.updateStates(0, y);
	f.be.updatePostStepQuantities(0);
	EXPECT_EQ(f.row.state(0, "IceMassDensity"), 0);
	EXPECT_EQ(f.row.state(0, "IceCriteriaDIN4108_3"), 0);
}


TEST(ModuleBEHeatMoisture, IceModelSetUpErrors) {
	{
		HMFixture f(true, true);
		EXPECT_EQ(thrownText([&] { f.setup(); }), "Cannot use Kirchhoff-potential and ice model at the same time!");
	}
	{
		HMFixture f(true);
		// The table falls from 50 at 220 K to 10 at 273.15 K. It is replaced before setup(), since
		// the mwu(T) generation that rejects it runs there.
		f.row.model.m_materials[0].m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T]
			.setValues({ 220, 273.15 }, { 50, 10 });
		const std::string text = thrownText([&] { f.setup(); });
		EXPECT_EQ(text.rfind("mwu(T) generation error: invalid mwu(T)=", 0), 0u) << text;
		EXPECT_NE(text.find("of material 'Fixture brick'."), std::string::npos) << text;
	}
}


TEST(ModuleBEHeatMoisture, Registered) {
	std::unique_ptr<AbstractModuleBE> be(ModuleRegistry::createModuleBE("BEHeatMoisture"));
	EXPECT_STREQ(be->description(), "Energy and Moisture Balance Equations (ZEK)");
}
