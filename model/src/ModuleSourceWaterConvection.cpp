/*
 * Models the heat exchange caused by heavier water lying above lighter water. updateSources
 * determines the density difference between an upper and a lower point, derives a capped velocity
 * from it and uses that to exchange heat with the neighbouring elements. The water properties come
 * from one ZEK::FluidPhysics object shared by all elements, created by the first call that needs
 * it. Besides the heat source, the density difference and both the uncapped and the capped
 * velocity are written as results; resolveQuantityIndices must have stored their positions.
 */
#include <KORVINA_MODEL/ModuleSourceWaterConvection.h>

#include <algorithm>
#include <cmath>

#include <ZEK/FluidPhysics.h>

#include <KORVINA/FieldCond.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

const double G = 9.807;
/*! Upper limit of the convection velocity in m/s. */
const double VELOCITY_LIMIT = 0.001;
/*! Weight of the horizontal exchange. */
const double HORIZONTAL_WEIGHT = 0.1;
const double DEFAULT_DAMPING = 0.02;
const double DEFAULT_PHYSICAL_HEIGHT = 0.05;

/*! Density and specific heat capacity of water at one point. */
struct WaterState {
	double rho = 0;
	double c = 0;
};

} // namespace


// Defined here, where ZEK/FluidPhysics.h is included, so that the complete type is known when
// m_water deletes its object.
ModuleSourceWaterConvection::ModuleSourceWaterConvection() = default;
ModuleSourceWaterConvection::~ModuleSourceWaterConvection() = default;


const char * ModuleSourceWaterConvection::description() const {
	return "Energy source/sink due to imposed ground water flow (ZEK)";
}


void ModuleSourceWaterConvection::prepareCalculations(unsigned int element) {
	// the property tables are costly to build and the same for every element: made once
	if (m_water == nullptr &&
		activeFieldCond(currentModel()->m_elements[element], KORVINA::FieldCond::FT_WaterConvection) != nullptr)
	{
		m_water.reset(new ZEK::FluidPhysics(0, 0));
	}
}


void ModuleSourceWaterConvection::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "ThermalLoadWaterConvection", BE_ENERGY));
	// These three carry 0 in place of a balance flag: they describe the flow and are no terms of
	// the energy balance.
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "WaterConvectionRealVelocity", 0));
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "WaterConvectionUsedVelocity", 0));
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "WaterConvectionDensityDifference", 0));
}


void ModuleSourceWaterConvection::resolveQuantityIndices() {
	m_idxLoad = quantityIndex(ZEK::Quantity::SOURCE, "ThermalLoadWaterConvection");
	m_idxRealVelocity = quantityIndex(ZEK::Quantity::SOURCE, "WaterConvectionRealVelocity");
	m_idxUsedVelocity = quantityIndex(ZEK::Quantity::SOURCE, "WaterConvectionUsedVelocity");
	m_idxDensityDifference = quantityIndex(ZEK::Quantity::SOURCE, "WaterConvectionDensityDifference");
	// Looked up without a test of the balance flags, so the module needs a model that has a
	// Temperature state.
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


void ModuleSourceWaterConvection::updateSources(unsigned int element) {
	ModelImpl & model = *currentModel();
	std::vector<double> & sources = model.m_elementSources[element];
	sources[m_idxLoad] = 0;
	sources[m_idxRealVelocity] = 0;
	sources[m_idxUsedVelocity] = 0;
	sources[m_idxDensityDifference] = 0;
	const Element & elem = model.m_elements[element];
	const KORVINA::FieldCond * fc = activeFieldCond(elem, KORVINA::FieldCond::FT_WaterConvection);
	if (fc == nullptr)
		return;
	if (m_water == nullptr)	// a condition that came into force after the start
		m_water.reset(new ZEK::FluidPhysics(0, 0));

	const double a = fc->paraSet(KORVINA::FieldCond::FP_Damping) ?
				fc->m_para[KORVINA::FieldCond::FP_Damping].value : DEFAULT_DAMPING;
	double H = fc->paraSet(KORVINA::FieldCond::FP_PhysicalHeight) ?
				fc->m_para[KORVINA::FieldCond::FP_PhysicalHeight].value : DEFAULT_PHYSICAL_HEIGHT;

	const int below = elem.m_neighbors[Element::SL_LowerY];
	const int above = elem.m_neighbors[Element::SL_UpperY];
	// Without a vertical neighbour there is no layering to compare, so the horizontal exchange is
	// dropped as well.
	if (below < 0 && above < 0)
		return;

	const std::vector<std::vector<double> > & states = model.m_elementStates;
	const double T = states[element][m_idxTemperature];
	// An absent neighbour has a negative index and gets the element's own temperature, which makes
	// its difference to this element zero.
	const auto temperatureOf = [&](int e) {
		return e >= 0 ? states[static_cast<unsigned int>(e)][m_idxTemperature] : T;
	};
	// The states are in kelvin, while the property functions are called with degrees Celsius.
	const auto waterAt = [&](double temperature) {
		WaterState w;
		w.rho = m_water->density(temperature - 273.15);
		w.c = m_water->specificHeatCapacity(temperature - 273.15);
		return w;
	};
	// value at a link between two elements, false when the link has an absent element
	const auto waterAtLink = [&](const KORVINA::FieldCond::WaterConvectionLink & link, WaterState & w) {
		const int A = link.m_elementIndex1;
		const int B = link.m_elementIndex2;
		if (A < 0 || B < 0)
			return false;
		const WaterState wa = waterAt(temperatureOf(A));
		const double weightA = link.m_values[0];
		const double weightB = link.m_values[1];
		// A single point, or weights without a positive sum, is answered with the first element
		// alone; this also keeps the divisor below positive.
		if (A == B || weightA + weightB <= 0) {
			w = wa;
			return true;
		}
		const WaterState wb = waterAt(temperatureOf(B));
		// The weights are crossed, as in a linear interpolation over distances: the smaller an
		// element's own value, the more it counts. With values 1 and 3 the first element
		// contributes 3/4 and the second 1/4.
		w.rho = (weightA*wb.rho + weightB*wa.rho)/(weightA + weightB);
		w.c = (weightA*wb.c + weightB*wa.c)/(weightA + weightB);
		return true;
	};

	WaterState up;
	WaterState down;
	// A physical height other than 0 takes the two points from the condition's links, first the
	// lower and second the upper one. A height of 0 compares the direct neighbours instead and
	// uses the element height as H, since a zero H would give zero velocity.
	if (H != 0) {
		const std::pair<KORVINA::FieldCond::WaterConvectionLink, KORVINA::FieldCond::WaterConvectionLink> links =
				fc->waterConvectionLinks(elem.m_i, elem.m_j, elem.m_k);
		if (!waterAtLink(links.second, up) || !waterAtLink(links.first, down))
			return;
	}
	else {
		up = waterAt(temperatureOf(above));
		down = waterAt(temperatureOf(below));
		H = elem.m_dy;
	}

	const double drho = up.rho - down.rho;
	// Stored before the test, so that a stable layering still shows its negative or zero
	// difference in the results.
	sources[m_idxDensityDifference] = drho;
	if (drho <= 0)
		return;	// stable layering

	const double rhoM = (up.rho + down.rho)/2;
	const double cM = (up.c + down.c)/2;
	// With a = 0.02, H = 0.05, drho = 0.5 and rhoM = 1000 this gives about 0.00031 m/s, which is
	// used as it is. With H = 1 it gives about 0.0014 m/s, and the next line cuts it to 0.001.
	const double vReal = a*std::sqrt(H*G*drho/rhoM);
	const double v = std::min(VELOCITY_LIMIT, vReal);
	sources[m_idxRealVelocity] = vReal;
	sources[m_idxUsedVelocity] = v;

	// A warmer neighbour adds heat and a colder one removes it. Dividing by the element size in
	// the direction of the exchange turns the heat flux into a source density.
	double load = 0;
	for (int n : { below, above })
		if (n >= 0)
			load += cM*rhoM*v*(temperatureOf(n) - T)/elem.m_dy;
	for (int n : { elem.m_neighbors[Element::SL_LowerX], elem.m_neighbors[Element::SL_UpperX] })
		if (n >= 0)
			load += HORIZONTAL_WEIGHT*rhoM*cM*v*(temperatureOf(n) - T)/elem.m_dx;
	sources[m_idxLoad] = load;
}

} // namespace KORVINA_MODEL
