/*
 * Computes the enthalpy of vapour carried along by moving air, using the temperature of the
 * element the vapour leaves. FluxVaporConvection is read from the same flux row and has to be up
 * to date first.
 */
#include <KORVINA_MODEL/ModuleFluxAirConvectionMoistureEnthalpy.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleFluxAirConvectionMoistureEnthalpy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxEnthalpyVaporConvection", BE_ENERGY));
}


void ModuleFluxAirConvectionMoistureEnthalpy::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxEnthalpyVaporConvection");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_vaporFluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxVaporConvection");
}


void ModuleFluxAirConvectionMoistureEnthalpy::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	const double jvc = fluxes[m_vaporFluxIndex];
	const int upwind = jvc > 0 ? s.m_leftElement : s.m_rightElement;
	const double T = model.m_elementStates[static_cast<unsigned int>(upwind)][m_temperatureIndex];
	// At 300 K one unit of vapour mass carries 2050 * 300 + 3080000 = 3695000; the sign of the
	// flux gives the direction.
	fluxes[m_fluxIndex] = (2050 * T + 3080000) * jvc;
}

} // namespace KORVINA_MODEL
