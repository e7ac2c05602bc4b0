/*
 * Carries VOC along with moving air by multiplying the air flux across a side with the intrinsic
 * VOC density of the upwind element. FluxAirConvection has to be up to date for the side first.
 */
#include <KORVINA_MODEL/ModuleFluxAirConvectionVOC.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleFluxAirConvectionVOC::providedQuantities(std::set<QuantityKey> & keys) const {
	// Belongs to the gas equation; the adsorbed phase has its own, BE_POLLUTANT + 1, and is not
	// moved by air.
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxVOCConvection", BE_POLLUTANT));
}


void ModuleFluxAirConvectionVOC::resolveQuantityIndices() {
	m_idxFlux = quantityIndex(ZEK::Quantity::FLUX, "FluxVOCConvection");
	m_idxAirFlux = quantityIndex(ZEK::Quantity::FLUX, "FluxAirConvection");
	m_idxIntrinsicVOCDensity = quantityIndex(ZEK::Quantity::STATE, "IntrinsicVOCDensity");
	m_idxAirPermeability = quantityIndex(ZEK::Quantity::STATE, "AirPermeability");
}


void ModuleFluxAirConvectionVOC::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	const double ja = fluxes[m_idxAirFlux];
	// the upwind element: left for a flux towards increasing coordinate, else right
	const int upwind = ja > 0 ? s.m_leftElement : s.m_rightElement;
	fluxes[m_idxFlux] = ja * model.m_elementStates[static_cast<unsigned int>(upwind)][m_idxIntrinsicVOCDensity];
}

} // namespace KORVINA_MODEL
