// Ground water, rain penetration, water convection and volume absorption sources.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <ZEK/FluidPhysics.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/ModuleRegistry.h>
#include <KORVINA_MODEL/ModuleSourceGroundWaterFlow.h>
#include <KORVINA_MODEL/ModuleSourceRainPenetration.h>
#include <KORVINA_MODEL/ModuleSourceVolumeAbsorption.h>
#include <KORVINA_MODEL/ModuleSourceWaterConvection.h>

#include "FakeModules.h"
#include "SourceTestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::SourceTestModel;
using KorvinaModelTest::thrownText;
using FC = KORVINA::FieldCond;
using CC = KORVINA::ClimateCond;
using BC = KORVINA::BoundaryCond;

namespace {

/*! Links elements 0..n-1 as a row in x (direction 0) or a column in y (direction 1). */
void chain(SourceTestModel & t, unsigned int n, int direction) {
	// The code below reaches the upper side as lower + 1, so the two side constants of a direction
	// must be consecutive.
	const int lower = direction == 0 ? Element::SL_LowerX : Element::SL_LowerY;
	for (unsigned int i = 0; i < n; ++i) {
		// The first and last element keep their unset neighbour on the outer side, which is how
		// the modules recognise the edge of the row.
		if (i > 0)
			t.model.m_elements[i].m_neighbors[lower] = static_cast<int>(i - 1);
		if (i + 1 < n)
			t.model.m_elements[i].m_neighbors[lower + 1] = static_cast<int>(i + 1);
		// A column needs its grid indices as well: water convection links are looked up by grid
		// position, not by element number.
		if (direction == 1) {
			t.model.m_elements[i].m_i = 0;
			t.model.m_elements[i].m_j = i;
		}
	}
}

} // namespace


TEST(SourcesTransport, RegistryCreatesModulesWithTheirTexts) {
	const char * const CASES[][2] = {
		{ "SourceGroundWaterFlow", "Energy source/sink due to imposed ground water flow (ZEK)" },
		{ "SourceRainPenetration", "Source of rain water which penetrates through a cladding." },
		{ "SourceWaterConvection", "Energy source/sink due to imposed ground water flow (ZEK)" },
		{ "SourceVolumeAbsorption", "Simple predefined energy source (ZEK)" }
	};
	for (const auto & c : CASES) {
		std::unique_ptr<AbstractModuleSource> m(ModuleRegistry::createModuleSource(c[0]));
		EXPECT_STREQ(m->identifier(), c[0]);
		EXPECT_STREQ(m->description(), c[1]);
	}
}


TEST(SourcesTransport, GroundWaterTakesUpstreamTemperature) {
	SourceTestModel t(3, { "Temperature" });
	// The neighbour links let the module find the element upstream of each one.
	chain(t, 3, 0);
	ModuleSourceGroundWaterFlow m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_GroundWaterFlow, "GW", { 0, 1, 2 });
	// Share of the volume that the water moves through; it enters the factor f below.
	t.region(fc).m_minThetaEff = 0.3;
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), "Missing parameter 'FlowDirection' from FC GroundWaterFlow.");
	// Flow to the left means that the upstream element is the one with the higher number.
	fc.m_intPara[FC::FI_FlowDirection].set("FlowDirection", 0);	// to the left
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Missing reference in field condition 'GW' with type 'Water flow in one direction through the "
			  "construction'.\nA climate condition of type 'Velocity (fluid/media)' needs to be specified.");
	CC & v = t.addClimate(fc, CC::CT_Velocity, 1e-6);
	t.addClimate(fc, CC::CT_Temperature, 285);
	m.prepareCalculations(0);
	const double T[] = { 280, 282, 290 };
	for (unsigned int i = 0; i < 3; ++i)
		t.state(i, "Temperature") = T[i];
	// A width other than 1 shows that the load is divided by the element's own width.
	t.model.m_elements[2].m_dx = 0.5;
	for (unsigned int i = 0; i < 3; ++i)
		m.updateSources(i);
	// Density, water content, heat capacity and velocity: 1.254 W/(m2 K). Element 2 has no
	// upstream neighbour and takes the 285 K of the climate condition: 1.254*(-5)/0.5 = -12.54.
	// Element 1 receives water at 290 K: 1.254*8 = 10.03.
	const double f = 1000*0.3*4180*1e-6;
	EXPECT_NEAR(t.source(2, "ThermalLoadGroundWaterFlow"), f*(285 - 290)/0.5, 1e-9);	// water entering the region
	EXPECT_NEAR(t.source(1, "ThermalLoadGroundWaterFlow"), f*(290 - 282), 1e-9);
	EXPECT_NEAR(t.source(0, "ThermalLoadGroundWaterFlow"), f*(282 - 280), 1e-9);

	v.m_currentValue = 0;
	// Standing water carries no heat: the load from the previous call has to be overwritten with
	// zero, not kept.
	m.updateSources(1);
	EXPECT_EQ(t.source(1, "ThermalLoadGroundWaterFlow"), 0);
	v.m_currentValue = 1e-6;
	fc.m_intPara[FC::FI_FlowDirection].set("FlowDirection", 7);
	// An unknown direction is reported by updateSources too, so a value changed after the
	// preparation does not pass silently.
	EXPECT_EQ(thrownText([&] { m.updateSources(1); }), "GroundWaterFlow field condition direction wrong.");

	// rotation-symmetric grids allow only vertical flow
	t.model.m_project.m_disc.ZSteps.m_data = { 0 };
	// A ZSteps list holding a single 0 marks the rotation-symmetric grid. Direction 1 is
	// horizontal and refused; direction 3 is vertical and accepted.
	fc.m_intPara[FC::FI_FlowDirection].set("FlowDirection", 1);
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Cannot use media flow model in x and z-direction when using rotation symmetric geometry.");
	fc.m_intPara[FC::FI_FlowDirection].set("FlowDirection", 3);
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), "<no exception>");
}


namespace {

/*! A rain-source model: two elements behind an interface "Facade" with one rain condition. */
struct RainModel {
	// The constructor leaves all climate references of the boundary condition unset; each test
	// adds the ones it needs through reference(). The object must not be copied or moved, because
	// the interface keeps the address of bc and bc keeps addresses within climate.
	RainModel() : t(2, { "LiquidContent", "Temperature" }) {
		t.attach(m);
		t.model.m_elements[0].m_material = t.model.m_elements[1].m_material = &t.material(0.3);
		fc = &t.addFieldCond(FC::FT_RainSource, "Rain", { 0, 1 });
		t.region(*fc).m_thickness = 0.02;
		// The field condition finds the interface by this name, and through it the rain boundary
		// condition. Both names must agree.
		fc->m_otherInterfaceReference = "Facade";
		fc->m_para[FC::FP_RainFraction].set("RainFraction", 0.01);
		// Resized before the pointer is taken; a later resize could leave iface pointing to freed
		// memory.
		t.model.m_project.m_conditions.m_interfaces.resize(1);
		iface = &t.model.m_project.m_conditions.m_interfaces[0];
		iface->m_name = "Facade";
		bc.m_name = "Driving rain";
		bc.m_type = BC::BT_WindDrivenRain;
		bc.m_kind = BC::BK_ImposedFlux;
		bc.m_para[BC::BP_MinRainTemperature].set("MinRainTemperature", 273.15);
		// Conditions are filed under their type, so the index has to match m_type.
		iface->m_assignedBoundaryConds[BC::BT_WindDrivenRain].push_back(&bc);
		for (int k = 0; k < CC::NUM_CT; ++k) {
			climate[k].m_currentValue = 0;
			// A shortcut to the current value, which lets a test change the climate without
			// assigning the reference again.
			values[k] = &climate[k].m_currentValue;
		}
	}
	// Assigns the climate condition and sets its value. Until this is called the type counts as
	// missing, even though its value in climate is already zero.
	void reference(CC::condition_t type, double value) {
		bc.m_climateConds[type] = &climate[type];
		climate[type].m_currentValue = value;
	}
	// Updates the element and returns its moisture load. The enthalpy source has no helper, so it
	// must be read after load() for the same element.
	double load(unsigned int e) {
		m.updateSources(e);
		return t.source(e, "MoistureLoadRainPenetration");
	}

	// Declared before m so that the model exists before the module is attached and is destroyed
	// after it.
	SourceTestModel					t;
	ModuleSourceRainPenetration		m;
	FC *							fc = nullptr;
	KORVINA::Interface *			iface = nullptr;
	BC								bc;
	CC								climate[CC::NUM_CT];
	double *						values[CC::NUM_CT];
};

} // namespace


TEST(SourcesTransport, RainPenetrationOfImposedRain) {
	RainModel r;
	// The missing reference belongs to the boundary condition, so the message names that one and
	// not the field condition.
	EXPECT_EQ(thrownText([&] { r.m.prepareCalculations(0); }),
			  std::string("Invalid reference in boundary condition 'Driving rain' with type '") +
			  KORVINA::KeywordList::Description("BoundaryCond::condition_t", BC::BT_WindDrivenRain) +
			  "'.\nA climate condition of type 'Temperature' needs to be specified.");
	r.reference(CC::CT_Temperature, 283.15);
	r.reference(CC::CT_RainFluxNormal, 1e-4);
	r.m.prepareCalculations(0);
	// Flux divided by the layer thickness and multiplied by the rain fraction: 1e-4/0.02*0.01 =
	// 5e-5 kg/(m3 s).
	const double m = 1e-4/0.02*0.01;
	EXPECT_NEAR(r.load(0), m, 1e-18);
	// Relies on load(0) just above, which has also written the enthalpy: 283.15*5e-5*4180, about
	// 59.2 W/m3.
	EXPECT_NEAR(r.t.source(0, "MoistureLoadEnthalpyRainPenetration"), 283.15*m*4180, 1e-9);

	// penetration stops smoothly as the element saturates
	r.t.state(1, "LiquidContent") = 0.3 - 0.5e-6;
	// The ramp below THETA_EFF is 1e-6 wide. At half of it half of the rain enters; at THETA_EFF
	// itself nothing does.
	EXPECT_NEAR(r.load(1), m*0.5, 1e-14);
	r.t.state(1, "LiquidContent") = 0.3;
	EXPECT_EQ(r.load(1), 0);
	// no liquid rain at or below MinRainTemperature
	*r.values[CC::CT_Temperature] = 273.15;
	// The limit is inclusive: at exactly MinRainTemperature the load is already zero.
	EXPECT_EQ(r.load(0), 0);
	EXPECT_EQ(r.t.source(0, "MoistureLoadEnthalpyRainPenetration"), 0);
}


TEST(SourcesTransport, RainPenetrationWithDrivingRainModels) {
	RainModel r;
	r.reference(CC::CT_Temperature, 283.15);
	// Unlike imposed rain, this kind computes the flux on the surface from horizontal rain and
	// wind, so it needs the position of the surface as well.
	r.bc.m_kind = BC::BK_StandardRainModel;
	// Both angles are cleared so that they count as missing. Inclination is checked before
	// orientation, which gives the two messages in this order.
	r.iface->m_para[KORVINA::Interface::IP_Inclination] = ZEK::Parameter();
	r.iface->m_para[KORVINA::Interface::IP_Orientation] = ZEK::Parameter();
	EXPECT_EQ(thrownText([&] { r.m.prepareCalculations(0); }),
			  "Missing parameter 'Inclination of the building element' [Inclination of the building element] in "
			  "interface definition 'Facade'.");
	r.iface->m_para[KORVINA::Interface::IP_Inclination].set("Inclination", M_PI/6);	// a roof of 30 degrees
	EXPECT_EQ(thrownText([&] { r.m.prepareCalculations(0); }),
			  "Missing parameter 'Orientation of the building element' [Orientation of the building element] in "
			  "interface definition 'Facade'.");
	// Angles are in radians. With the surface facing 0, a wind direction of pi comes from behind.
	r.iface->m_para[KORVINA::Interface::IP_Orientation].set("Orientation", 0.0);
	r.reference(CC::CT_RainFluxHorizontal, 2e-4);
	r.reference(CC::CT_WindDirection, M_PI);	// wind from behind
	r.reference(CC::CT_WindVelocity, 4);
	// The expected load uses the full horizontal flux: 2e-4/0.02*0.01 = 1e-4 kg/(m3 s). Wind from
	// behind takes nothing away from it.
	r.m.prepareCalculations(0);
	// the roof takes the horizontal rain whatever the wind
	EXPECT_NEAR(r.load(0), 2e-4/0.02*0.01, 1e-18);

	// a facade in the ASHRAE 160 model, wind straight onto it
	r.bc.m_kind = BC::BK_ASHRAE160RainModel;
	// The wind part of this model is the product of deposition factor, exposure factor, 0.2, wind
	// speed and horizontal rain.
	r.bc.m_para[BC::BP_RainDepositionFactor].set("RainDepositionFactor", 0.5);
	r.bc.m_para[BC::BP_RainExposureFactor].set("RainExposureFactor", 1.0);
	*r.values[CC::CT_WindDirection] = 0;
	// 0.5*1.0*0.2*4 = 0.4 of the horizontal rain reaches the surface, which gives 4e-5 kg/(m3 s).
	EXPECT_NEAR(r.load(0), 0.5*1.0*0.2*4*2e-4/0.02*0.01, 1e-18);
	*r.values[CC::CT_WindDirection] = M_PI;
	// The cosine of the wind angle is -1 here. It must be cut off at zero, otherwise rain would be
	// drawn out of the wall.
	EXPECT_EQ(r.load(0), 0);

	// An exchange condition does not describe a rain flux, so the preparation rejects it.
	r.bc.m_kind = BC::BK_Exchange;
	EXPECT_EQ(thrownText([&] { r.m.prepareCalculations(0); }), " Invalid kind type of the boundary condition 'Driving rain'!");
	// The boundary condition still has the invalid kind, yet the message is about the interface:
	// the interface is looked up first.
	r.fc->m_otherInterfaceReference = "Roof";
	EXPECT_EQ(thrownText([&] { r.m.prepareCalculations(0); }),
			  "Missing interface reference in field condition 'Rain' with type 'A fraction of rain flow is set as "
			  "source ISO 15026 E.4'.\nInterface Roof needs to be specified completely.");
}


namespace {

// One shared instance, created at first use, so that the expectations take their values from the
// same library class throughout.
ZEK::FluidPhysics & water() {
	static ZEK::FluidPhysics w(0, 0);
	return w;
}
double rho(double T) { return water().density(T - 273.15); }
double cp(double T) { return water().specificHeatCapacity(T - 273.15); }

} // namespace


TEST(SourcesTransport, WaterConvectionWithDirectNeighbours) {
	// column 0 (bottom) .. 2 (top), element 1 also with a neighbour in x (element 3)
	SourceTestModel t(4, { "Temperature" });
	chain(t, 3, 1);
	// The link is one-sided: element 3 has no neighbours of its own, which is used at the end of
	// the test.
	t.model.m_elements[1].m_neighbors[Element::SL_UpperX] = 3;
	t.model.m_elements[1].m_dy = 0.1;
	t.model.m_elements[1].m_dx = 0.2;
	ModuleSourceWaterConvection m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_WaterConvection, "WC", { 0, 1, 2, 3 });
	// With a height of zero the module compares the direct neighbours above and below. A positive
	// height makes it use interpolation links, as in the next test.
	fc.m_para[FC::FP_PhysicalHeight].set("PhysicalHeight", 0.0);
	m.prepareCalculations(1);

	// colder (denser) water above: convection
	const double T[] = { 293.15, 288.15, 283.15, 290.15 };
	for (unsigned int i = 0; i < 4; ++i)
		t.state(i, "Temperature") = T[i];
	m.updateSources(1);
	// Density above minus density below: positive means heavier water on top, which drives the
	// convection.
	const double drho = rho(283.15) - rho(293.15);
	// Means of the upper and lower neighbour. The element's own temperature enters only through
	// the temperature differences of the load.
	const double rhoM = (rho(283.15) + rho(293.15))/2;
	const double cM = (cp(283.15) + cp(293.15))/2;
	// The factor 0.02 is the damping used when none is set, and 0.1 is the height of the element.
	// With usual water densities near 999.7 and 998.2 kg/m3 this is roughly 8e-4 m/s, below the
	// limit of 0.001, so real and used velocity agree.
	const double vReal = 0.02*std::sqrt(0.1*9.807*drho/rhoM);
	EXPECT_GT(drho, 0);
	EXPECT_NEAR(t.source(1, "WaterConvectionDensityDifference"), drho, 1e-12);
	EXPECT_NEAR(t.source(1, "WaterConvectionRealVelocity"), vReal, 1e-15);
	EXPECT_NEAR(t.source(1, "WaterConvectionUsedVelocity"), vReal, 1e-15);
	// The vertical part cancels here, +5 K from below and -5 K from above. What remains is the
	// exchange in x with 2 K over a width of 0.2, which the model weights with 0.1.
	const double load = cM*rhoM*vReal*((293.15 - 288.15) + (283.15 - 288.15))/0.1 +
						0.1*rhoM*cM*vReal*(290.15 - 288.15)/0.2;
	// The tolerance is relative, with a small absolute share for loads near zero.
	EXPECT_NEAR(t.source(1, "ThermalLoadWaterConvection"), load, 1e-9*std::fabs(load) + 1e-12);

	// a strong damping factor: the velocity is limited while the real one is reported
	fc.m_para[FC::FP_Damping].set("Damping", 1.0);
	// Damping 1.0 raises the real velocity fiftyfold. The limit acts on the used velocity only, so
	// the report still shows what the formula gave.
	m.updateSources(1);
	EXPECT_GT(t.source(1, "WaterConvectionRealVelocity"), 0.001);
	EXPECT_DOUBLE_EQ(t.source(1, "WaterConvectionUsedVelocity"), 0.001);

	// warmer water above: stable, the negative difference is reported and nothing flows
	t.state(0, "Temperature") = 283.15;
	t.state(2, "Temperature") = 293.15;
	m.updateSources(1);
	EXPECT_LT(t.source(1, "WaterConvectionDensityDifference"), 0);
	// Exact zeros: the load and velocity of the previous call must be overwritten.
	EXPECT_EQ(t.source(1, "ThermalLoadWaterConvection"), 0);
	EXPECT_EQ(t.source(1, "WaterConvectionUsedVelocity"), 0);
	// an element without vertical neighbours takes no part
	m.updateSources(3);
	// Element 3 is part of the condition, but a density difference needs neighbours above and
	// below.
	EXPECT_EQ(t.source(3, "WaterConvectionDensityDifference"), 0);
}


TEST(SourcesTransport, WaterConvectionAtInterpolationLinks) {
	SourceTestModel t(3, { "Temperature" });
	chain(t, 3, 1);
	ModuleSourceWaterConvection m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_WaterConvection, "WC", { 0, 1, 2 });	// PhysicalHeight 0.05 by default
	const double T[] = { 293.15, 288.15, 281.15 };
	for (unsigned int i = 0; i < 3; ++i)
		t.state(i, "Temperature") = T[i];
	FC::WaterConvectionLink lower;	// probe 0.025 m below the centre of element 1
	// The two values are distances from the probe to the centres of the two elements, not weights:
	// 0.975 to element 0 and 0.025 to element 1. The nearer element 1 therefore gets the weight
	// 0.975.
	lower.m_elementIndex1 = 0;
	lower.m_elementIndex2 = 1;
	lower.m_values[0] = 0.975;
	lower.m_values[1] = 0.025;
	FC::WaterConvectionLink upper;	// probe above element 1, only element 2 (A equals B)
	// With equal indices the value of that element is taken directly, so no distances are needed.
	upper.m_elementIndex1 = upper.m_elementIndex2 = 2;
	// The key is the grid position of element 1, column 0 and row 1, as set by chain(). The pair
	// holds the lower link first, then the upper one.
	fc.m_waterConvectionLinks[FC::GridIndex(0, 1, 0)] = std::make_pair(lower, upper);
	m.prepareCalculations(1);
	m.updateSources(1);
	// Each density is multiplied by the distance to the other element and divided by the sum of
	// the distances, 0.975 + 0.025. Density and heat capacity are interpolated themselves, not
	// computed from an interpolated temperature.
	const double rhoDown = (0.975*rho(288.15) + 0.025*rho(293.15))/1.0;
	const double cDown = (0.975*cp(288.15) + 0.025*cp(293.15))/1.0;
	const double drho = rho(281.15) - rhoDown;
	EXPECT_NEAR(t.source(1, "WaterConvectionDensityDifference"), drho, 1e-12);
	const double rhoM = (rho(281.15) + rhoDown)/2;
	const double cM = (cp(281.15) + cDown)/2;
	// The physical height of 0.05 takes the place of the element height under the root.
	const double v = 0.02*std::sqrt(0.05*9.807*drho/rhoM);
	// The heat exchange uses the temperatures of the linked elements, not those of the probes: +5
	// K from below and -7 K from above leave -2 K, a cooling.
	const double load = cM*rhoM*v*((293.15 - 288.15) + (281.15 - 288.15));
	EXPECT_NEAR(t.source(1, "ThermalLoadWaterConvection"), load, 1e-9*std::fabs(load));
	// the lowest element has no lower link: no value, nothing computed
	fc.m_waterConvectionLinks[FC::GridIndex(0, 0, 0)] = std::make_pair(FC::WaterConvectionLink(), lower);
	// A default link marks a missing partner. The module must stop there and not use it as an
	// element index.
	m.updateSources(0);
	EXPECT_EQ(t.source(0, "WaterConvectionDensityDifference"), 0);
	EXPECT_EQ(t.source(0, "ThermalLoadWaterConvection"), 0);
}


namespace {

/*! A slab of n elements of width w in x irradiated at its right face (FlowDirection 0). */
struct AbsorptionSlab {
	// One element more than the slab needs is created; it stays outside the region.
	AbsorptionSlab(unsigned int n, double w) : t(n + 1, {}) {
		t.attach(m);
		std::vector<unsigned int> elements;
		for (unsigned int i = 0; i < n; ++i)
			elements.push_back(i);
		fc = &t.addFieldCond(FC::FT_VolumeAbsorption, "Glass", elements);
		// Radiation travels to the left and enters at the right face, so depths are counted from
		// there.
		fc->m_intPara[FC::FI_FlowDirection].set("FlowDirection", 0);
		const double s = n*w;	// right face of the last element
		for (unsigned int i = 0; i < n; ++i) {
			t.model.m_elements[i].m_volume = w;	// area 1 m2
			const double c = (i + 0.5)*w;
			// Thickness, depth of the entry face and depth of the exit face, measured from the
			// irradiated surface. For five elements of 0.02 the last one gets 0.02, 0 and 0.02,
			// the first one 0.02, 0.08 and 0.1.
			fc->m_elementDepths[FC::GridIndex(i, 0, 0)] = { w, s - (c + w/2), s - (c - w/2) };
		}
		radiation = &t.addClimate(*fc, CC::CT_SWRadiationImposed, 500);
	}
	/*! Sum of load x volume over the slab, W per m2 of surface. */
	double absorbed() {
		double sum = 0;
		// The bound i + 1 leaves out the extra element outside the slab.
		for (unsigned int i = 0; i + 1 < t.model.m_elements.size(); ++i) {
			m.updateSources(i);
			sum += t.source(i, "ThermalLoadVolumeAbsorption")*t.model.m_elements[i].m_volume;
		}
		return sum;
	}
	SourceTestModel					t;
	ModuleSourceVolumeAbsorption	m;
	FC *							fc = nullptr;
	CC *							radiation = nullptr;
};

} // namespace


TEST(SourcesTransport, VolumeAbsorptionIntegral) {
	AbsorptionSlab slab(5, 0.02);
	slab.m.prepareCalculations(0);
	slab.fc->m_para[FC::FP_Reflection].set("Reflection", 0.1);
	slab.fc->m_para[FC::FP_Extinction].set("Extinction", 20.0);
	const double L = 0.1;
	// Exponential decay with depth: each element absorbs the difference between its entry and exit
	// face, so the sum reduces to the two outer faces. 0.9*500*(1 - exp(-2)) is about 389 W/m2,
	// whatever the number of elements.
	EXPECT_NEAR(slab.absorbed(), (1 - 0.1)*500*(1 - std::exp(-20*L)), 1e-9);
	// the element at the surface absorbs most
	EXPECT_GT(slab.t.source(4, "ThermalLoadVolumeAbsorption"), slab.t.source(0, "ThermalLoadVolumeAbsorption"));
	EXPECT_EQ(slab.t.source(4, "VolumeAbsorptionOutRadiation"), 0);

	// two bands
	slab.fc->m_para[FC::FP_Extinction2].set("Extinction2", 100.0);
	// The second band gets 0.3 of the radiation and the first the remaining 0.7. The sum rises to
	// about 407 W/m2, as the second band is absorbed almost completely within 0.1 m.
	slab.fc->m_para[FC::FP_Extinction2Weight].set("Extinction2Weight", 0.3);
	EXPECT_NEAR(slab.absorbed(), 0.9*500*(0.3*(1 - std::exp(-100*L)) + 0.7*(1 - std::exp(-20*L))), 1e-9);

	// radiation of 1e-11 W/m2 counts as none
	slab.radiation->m_currentValue = 1e-11;
	EXPECT_EQ(slab.absorbed(), 0);
}


TEST(SourcesTransport, VolumeAbsorptionEdgeCases) {
	AbsorptionSlab slab(2, 0.05);
	slab.fc->m_para[FC::FP_Extinction].set("Extinction", 10.0);
	// an element whose exit face lies above its entry face absorbs nothing
	slab.fc->m_elementDepths[FC::GridIndex(0, 0, 0)] = { 0.05, 0.08, 0.03 };
	// Entry depth 0.08 and exit depth 0.03 would make the exponential difference negative, a
	// cooling by radiation; the load must be zero instead.
	slab.m.updateSources(0);
	EXPECT_EQ(slab.t.source(0, "ThermalLoadVolumeAbsorption"), 0);
	// an element of the region without depths absorbs nothing (no division by its zero thickness)
	slab.fc->m_elementDepths.erase(FC::GridIndex(1, 0, 0));
	slab.m.updateSources(1);
	EXPECT_EQ(slab.t.source(1, "ThermalLoadVolumeAbsorption"), 0);

	// A default parameter counts as not set, which brings back the missing-parameter message.
	slab.fc->m_intPara[FC::FI_FlowDirection] = ZEK::IntParameter();
	EXPECT_EQ(thrownText([&] { slab.m.prepareCalculations(0); }),
			  "Missing parameter 'FlowDirection' from FC VolumeAbsorption.");
	// Clearing the pointer after the preparation shows that updateSources checks the reference
	// itself before it reads the radiation.
	slab.fc->m_climateConds[CC::CT_SWRadiationImposed] = nullptr;
	EXPECT_EQ(thrownText([&] { slab.m.updateSources(0); }),
			  "Could not find climate condition with type 'SWRadiationImposed' in volume absorption source model 'Glass'!");
}
