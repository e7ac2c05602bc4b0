/*
 * Computes the heat carried by air moving across a side, using the temperature of the element the
 * air leaves. The air flux is read from the same flux row, so FluxAirConvection has to be up to
 * date for that side first.
 */
#include <KORVINA_MODEL/ModuleFluxAirConvectionEnthalpy.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleFluxAirConvectionEnthalpy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxEnthalpyAirConvection", BE_ENERGY));
}


void ModuleFluxAirConvectionEnthalpy::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxEnthalpyAirConvection");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_airFluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxAirConvection");
}


void ModuleFluxAirConvectionEnthalpy::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	const double ja = fluxes[m_airFluxIndex];
	// A positive flux leaves the left element: 0.01 with 300 K there gives 1006 * 300 * 0.01 =
	// 3018.
	const int upwind = ja > 0 ? s.m_leftElement : s.m_rightElement;
	fluxes[m_fluxIndex] = 1006 * model.m_elementStates[static_cast<unsigned int>(upwind)][m_temperatureIndex] * ja;
}

} // namespace KORVINA_MODEL
