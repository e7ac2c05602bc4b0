// Cavity radiation exchange, air change and leakage (WTA) moisture sources.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/Init.h>

#include <KORVINA_MODEL/ModuleRegistry.h>
#include <KORVINA_MODEL/ModuleSourceAirChange.h>
#include <KORVINA_MODEL/ModuleSourceLongWaveRadExchange.h>
#include <KORVINA_MODEL/ModuleSourceWTAConvectionModel.h>

#include "FakeModules.h"
#include "SourceTestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::SourceTestModel;
using KorvinaModelTest::thrownText;
using FC = KORVINA::FieldCond;
using CC = KORVINA::ClimateCond;

namespace {

// Stefan-Boltzmann constant in W/(m2 K4). The radiation expectations are built with it, so it has
// to agree with the constant inside the module to within the test tolerances.
const double SIGMA = 5.67e-8;

double pow4(double T) { return T*T*T*T; }

// Ideal gas law: the saturation pressure at T times RH gives the vapour pressure, and dividing by
// 461.89*T turns it into kg/m3. T is in kelvin and RH is a fraction, so 0.8 means 80 %.
double vaporDensity(double T, double RH) {
	return ZEK::saturationVaporPressure(T)*RH/(461.89*T);
}

} // namespace


TEST(SourcesCavity, RegistryCreatesModulesWithTheirTexts) {
	SourceTestModel t(1, {});
	const char * const CASES[][2] = {
		{ "SourceLongWaveRadExchange", "Long wave radiation exchange in a cavity (ZEK)" },
		{ "SourceAirChange", "Air exchange between an air filled cavity and outside air" },
		{ "SourceWTAConvectionModel", "Moisture source due to air flow through leakages WTA 6.2." }
	};
	for (const auto & c : CASES) {
		// The registry returns a raw pointer that the caller owns; the unique_ptr frees each
		// module at the end of its pass.
		std::unique_ptr<AbstractModuleSource> m(ModuleRegistry::createModuleSource(c[0]));
		EXPECT_STREQ(m->identifier(), c[0]);
		EXPECT_STREQ(m->description(), c[1]);
	}
}


TEST(SourcesCavity, LongWaveExchangeBetweenGreyFaces) {
	// elements 0 and 1 face each other across a cavity in x, element 2 has a partner in x
	// (element 0) and in y (element 3), element 4 carries the condition without partners
	SourceTestModel t(6, { "Temperature" });
	ModuleSourceLongWaveRadExchange m;
	t.attach(m);
	const double T[] = { 300, 280, 290, 310, 295, 305 };
	for (unsigned int i = 0; i < 6; ++i)
		t.state(i, "Temperature") = T[i];
	// Element 5 is left out on purpose: its load must stay zero although it has a temperature of
	// its own.
	FC & fc = t.addFieldCond(FC::FT_LongWaveRadiation, "cavity", { 0, 1, 2, 3, 4 });
	// Left and right emissivities apply to exchange in x, top and bottom ones to exchange in y.
	// Different pairs per direction show that the module does not mix them up.
	fc.m_para[FC::FP_LeftEmissionCoefficient].set("LeftEmissionCoefficient", 0.9);
	fc.m_para[FC::FP_RightEmissionCoefficient].set("RightEmissionCoefficient", 0.9);
	fc.m_para[FC::FP_TopEmissionCoefficient].set("TopEmissionCoefficient", 0.5);
	fc.m_para[FC::FP_BottomEmissionCoefficient].set("BottomEmissionCoefficient", 1.0);
	// Index 0 holds the partner in x, index 1 the partner in y. Links need not be mutual: element
	// 2 names element 0 below, while element 0 names element 1.
	t.model.m_elements[0].m_radiationPartners[0] = 1;
	t.model.m_elements[1].m_radiationPartners[0] = 0;
	// The flux is divided by the element width to give a load per volume. Equal widths are
	// therefore needed for the loads of elements 0 and 1 to be exact opposites.
	t.model.m_elements[0].m_dx = t.model.m_elements[1].m_dx = 0.1;
	t.model.m_elements[2].m_radiationPartners[0] = 0;
	t.model.m_elements[2].m_radiationPartners[1] = 3;
	t.model.m_elements[2].m_dx = 0.2;
	t.model.m_elements[2].m_dy = 0.5;
	for (unsigned int i = 0; i < 6; ++i)
		m.updateSources(i);

	const double eps = 0.9;
	// Effective emissivity of two parallel grey faces. With 0.9 on both sides: 1/(1.1111 + 1.1111
	// - 1) = 0.8182; with 0.5 and 1.0 in y: 1/(2 + 1 - 1) = 0.5.
	const double effective = 1/(1/eps + 1/eps - 1);
	EXPECT_NEAR(effective, 0.8182, 5e-5);
	const double q0 = t.source(0, "LongWaveRadiationLoad");
	// Dividing by the black body exchange leaves the effective emissivity alone. Element 0 at 300
	// K faces 280 K and loses heat, so q0 is negative, about -906 W/m3.
	EXPECT_NEAR(q0/(SIGMA*(pow4(280) - pow4(300))/0.1), 0.8182, 5e-5);
	EXPECT_DOUBLE_EQ(t.source(1, "LongWaveRadiationLoad"), -q0);
	// both directions add up; emissivities 1.0 and 0.5 give 0.5 in y
	EXPECT_NEAR(t.source(2, "LongWaveRadiationLoad"),
				effective*SIGMA*(pow4(300) - pow4(290))/0.2 + 0.5*SIGMA*(pow4(310) - pow4(290))/0.5, 1e-9);
	EXPECT_DOUBLE_EQ(t.source(4, "LongWaveRadiationLoad"), 0);
	EXPECT_DOUBLE_EQ(t.source(5, "LongWaveRadiationLoad"), 0);
}


TEST(SourcesCavity, AirChangeProvidesWhatTheBalancesNeed) {
	// The names are read from a std::set, so each expected list has to follow the order of the
	// set, here alphabetical. With the energy balance alone the moisture enthalpy is still
	// provided, but the moisture load is not.
	struct Case { unsigned int flags; std::vector<std::string> keys; };
	const Case CASES[] = {
		{ BE_ENERGY | BE_MOISTURE, { "MoistureEnthalpyAirChange", "MoistureLoadAirChange", "ThermalLoadAirChange" } },
		{ BE_MOISTURE, { "MoistureLoadAirChange" } },
		{ BE_ENERGY, { "MoistureEnthalpyAirChange", "ThermalLoadAirChange" } },
		{ BE_POLLUTANT, { "VOCLoadAirChange" } }
	};
	for (const Case & c : CASES) {
		SourceTestModel t(1, {});
		t.model.m_balanceFlags = c.flags;
		ModuleSourceAirChange m;
		std::set<QuantityKey> keys;
		m.providedQuantities(keys);
		std::vector<std::string> names;
		for (const QuantityKey & k : keys)
			names.push_back(k.m_name);
		EXPECT_EQ(names, c.keys) << c.flags;
	}
}


TEST(SourcesCavity, AirChangeHeatAndVapour) {
	SourceTestModel t(2, { "Temperature", "VaporPressure" });
	t.model.m_balanceFlags = BE_ENERGY | BE_MOISTURE;
	ModuleSourceAirChange m;
	t.attach(m);
	// Together with element 0 this makes up the region volume that the flow rate is divided by
	// further down.
	t.model.m_elements[1].m_volume = 3;
	FC & fc = t.addFieldCond(FC::FT_AirChange, "A", { 0, 1 });
	// The references are added step by step because the check stops at the first missing one:
	// temperature is named first, the change rate once temperature and humidity are present.
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Missing reference in field condition 'A' with type 'Air exchange with ambient air for a given air change "
			  "rate'.\nA climate condition of type 'Temperature' needs to be specified.");
	t.addClimate(fc, CC::CT_Temperature, 273.15);
	t.addClimate(fc, CC::CT_RelativeHumidity, 0.8);
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Missing reference in field condition 'A' with type 'Air exchange with ambient air for a given air change "
			  "rate'.\nA climate condition of type 'Air/gas/fluid change rate' needs to be specified.");
	// updateSources makes its own check and names the type by its keyword, whereas
	// prepareCalculations uses the descriptive text.
	EXPECT_EQ(thrownText([&] { m.updateSources(0); }),
			  "Could not find climate condition with type 'FluidChangeRate' in AirChange source model 'A'!");
	// Two air changes per hour, converted to 1/s.
	t.addClimate(fc, CC::CT_FluidChangeRate, 2.0/3600);
	m.prepareCalculations(0);

	const double Te = 293.15;
	const double rhoO = vaporDensity(273.15, 0.8);
	// the cavity holds the same vapour density as the outside air, but is warmer
	t.state(0, "Temperature") = Te;
	// Inverts the gas law: p = rho*R*T. The module converts this pressure back with the cavity
	// temperature and gets rhoO again, so the density difference vanishes and only the temperature
	// difference is left.
	t.state(0, "VaporPressure") = rhoO*461.89*Te;
	m.updateSources(0);
	const double n = 2.0/3600;
	// 20 K of cooling gives -20*1.205*1006*2/3600, about -13.5 W/m3.
	EXPECT_NEAR(t.source(0, "ThermalLoadAirChange"), (273.15 - Te)*1.205*1006*n, 1e-9);
	EXPECT_NEAR(t.source(0, "MoistureLoadAirChange"), 0, 1e-18);
	// The enthalpy term follows the outside vapour density and the temperature difference, not the
	// net moisture load, so it is not zero although the moisture load is.
	EXPECT_NEAR(t.source(0, "MoistureEnthalpyAirChange"), 2050*(273.15 - Te)*rhoO*n, 1e-9);
	EXPECT_LT(t.source(0, "MoistureEnthalpyAirChange"), 0);

	// a flow rate is spread over the region's volume of 4 m3
	fc.m_flag[FC::FF_UseFlowRate].set("UseFlowRate", true);
	// 0.004 m3/s over 4 m3 gives 0.001 1/s. The change rate of 2/3600 is still assigned, so the
	// result also shows that the flag selects the flow rate instead.
	t.addClimate(fc, CC::CT_FluidFlowRate, 0.004);
	t.state(1, "Temperature") = 283.15;
	t.state(1, "VaporPressure") = 1000;
	m.updateSources(1);
	EXPECT_NEAR(t.source(1, "MoistureLoadAirChange"), (rhoO - 1000/(461.89*283.15))*0.001, 1e-15);
}


TEST(SourcesCavity, AirChangeWithoutEnergyBalanceUsesReferenceTemperature) {
	// a moisture-only model has no temperature state
	SourceTestModel t(1, { "VaporPressure" });
	t.model.m_balanceFlags = BE_MOISTURE;
	// Converting vapour pressure to density needs a temperature. Here it comes from the project's
	// initial data: 1200/(461.89*288.15) is about 0.0090 kg/m3.
	t.model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef].set("IsothermalTRef", 288.15);
	ModuleSourceAirChange m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_AirChange, "A", { 0 });
	t.addClimate(fc, CC::CT_Temperature, 273.15);
	t.addClimate(fc, CC::CT_RelativeHumidity, 0.5);
	t.addClimate(fc, CC::CT_FluidChangeRate, 1e-3);
	t.state(0, "VaporPressure") = 1200;
	m.prepareCalculations(0);
	m.updateSources(0);
	EXPECT_NEAR(t.source(0, "MoistureLoadAirChange"), (vaporDensity(273.15, 0.5) - 1200/(461.89*288.15))*1e-3, 1e-16);
	// One registered quantity: the two energy loads are not requested when the energy balance is
	// off.
	EXPECT_EQ(t.model.m_sourceQuantities.size(), 1u);
}


TEST(SourcesCavity, AirChangeBringsCleanAirWithoutVOCReference) {
	SourceTestModel t(1, { "IntrinsicVOCDensity" });
	t.model.m_balanceFlags = BE_POLLUTANT;
	ModuleSourceAirChange m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_AirChange, "A", { 0 });
	t.addClimate(fc, CC::CT_FluidChangeRate, 0.01);
	t.state(0, "IntrinsicVOCDensity") = 5e-6;
	m.prepareCalculations(0);
	m.updateSources(0);
	// A missing VOC reference is accepted and counts as zero outside: (0 - 5e-6)*0.01 = -5e-8.
	EXPECT_DOUBLE_EQ(t.source(0, "VOCLoadAirChange"), -5e-8);
	// The new reference takes effect without another prepareCalculations, because updateSources
	// looks it up on each call: (2e-6 - 5e-6)*0.01 = -3e-8.
	t.addClimate(fc, CC::CT_VOCDensity, 2e-6);
	m.updateSources(0);
	EXPECT_DOUBLE_EQ(t.source(0, "VOCLoadAirChange"), -3e-8);
}


TEST(SourcesCavity, LeakageMoistureAfterWTA) {
	SourceTestModel t(3, { "Temperature" });
	ModuleSourceWTAConvectionModel m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_ConvectiveSource, "L", { 0, 1 });
	t.region(fc).m_thickness = 0.2;
	// Ti and RH are written again in the zero cases at the end, so these references have to stay
	// valid while further conditions are added.
	CC & Ti = t.addClimate(fc, CC::CT_Temperature, 293.15);
	CC & RH = t.addClimate(fc, CC::CT_RelativeHumidity, 0.5);
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Missing reference in field condition 'L' with type 'Moisture source due to air flow through leakages "
			  "WTA 6.2'.\nAn additional climate condition of type 'Ambient temperature for use in WTAConvectionModel.' "
			  "needs to be specified.");
	t.climate.emplace_back();
	t.climate.back().m_currentValue = 263.15;
	// Additional conditions sit behind the regular climate types in the same array, hence the
	// offset NUM_CT. The address is stored, so the element must not move when t.climate grows.
	fc.m_climateConds[CC::NUM_CT + FC::AC_AmbientTemperature] = &t.climate.back();
	CC & Ta = t.climate.back();
	m.prepareCalculations(0);
	fc.m_para[FC::FP_ConvectiveSourceHeight].set("ConvectiveSourceHeight", 5.0);
	fc.m_para[FC::FP_ConvectiveSourcePressure].set("ConvectiveSourcePressure", 2.0);
	fc.m_para[FC::FP_ConvectiveSourcekCL].set("ConvectiveSourcekCL", 1e-5);
	t.state(0, "Temperature") = 280;
	t.state(1, "Temperature") = 270;	// coldest element of the region
	t.state(2, "Temperature") = 250;	// outside the region

	m.updateSources(0);
	m.updateSources(2);
	// Buoyancy over half the height plus the given pressure: 9.807*5*0.5*1.3*30/293.15 + 2 is
	// about 5.26 Pa.
	const double dp = 9.807*5*0.5*1.3*(293.15 - 263.15)/293.15 + 2;
	// Moisture that can condense: indoor vapour density minus saturation at the coldest element of
	// the region. Taking element 2 at 250 K by mistake would give a larger value.
	const double d = vaporDensity(293.15, 0.5) - vaporDensity(270, 1.0);
	// Pressure times kCL gives the air flow per area; dividing by the region thickness spreads the
	// moisture over the volume.
	const double g = dp*1e-5*d/0.2;
	EXPECT_NEAR(t.source(0, "MoistureLoadWTAConvection"), g, 1e-15);
	// The enthalpy uses the element's own 280 K, not the 270 K of the coldest element.
	EXPECT_NEAR(t.source(0, "MoistureEnthalpyWTAConvection"), g*4180*280, 1e-9);
	EXPECT_DOUBLE_EQ(t.source(2, "MoistureLoadWTAConvection"), 0);

	struct ZeroCase { const char * what; double Ti, Ta, pressure, RH; };
	// Each case switches off one condition. In the first, the pressure of 2 Pa alone does not
	// start a flow; in the second, 3.26 - 100 is negative; in the third, indoor air holds about
	// 0.0009 kg/m3, less than the roughly 0.004 at saturation for 270 K.
	const ZeroCase ZERO[] = {
		{ "indoor not warmer", 263.15, 263.15, 2.0, 0.5 },
		{ "no driving pressure", 293.15, 263.15, -100.0, 0.5 },
		{ "dry indoor air", 293.15, 263.15, 2.0, 0.05 }
	};
	for (const ZeroCase & c : ZERO) {
		Ti.m_currentValue = c.Ti;
		Ta.m_currentValue = c.Ta;
		RH.m_currentValue = c.RH;
		fc.m_para[FC::FP_ConvectiveSourcePressure].set("ConvectiveSourcePressure", c.pressure);
		m.updateSources(1);
		EXPECT_EQ(t.source(1, "MoistureLoadWTAConvection"), 0) << c.what;
		EXPECT_EQ(t.source(1, "MoistureEnthalpyWTAConvection"), 0) << c.what;
	}
}
