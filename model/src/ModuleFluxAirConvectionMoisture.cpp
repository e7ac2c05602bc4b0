#include <KORVINA_MODEL/ModuleFluxAirConvectionMoisture.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleFluxAirConvectionMoisture::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxVaporConvection", BE_MOISTURE));
}


void ModuleFluxAirConvectionMoisture::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxVaporConvection");
	m_vaporPressureIndex = quantityIndex(ZEK::Quantity::STATE, "VaporPressure");
	m_gasPressureIndex = quantityIndex(ZEK::Quantity::STATE, "GasPressure");
	m_airFluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxAirConvection");
	// the air-flow states this flux belongs with must be calculated as well
	quantityIndex(ZEK::Quantity::STATE, "Temperature");
	quantityIndex(ZEK::Quantity::STATE, "AirPermeability");
}


void ModuleFluxAirConvectionMoisture::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_fluxIndex] = 0;
	const double ja = fluxes[m_airFluxIndex];
	const int upwind = ja > 0 ? s.m_leftElement : s.m_rightElement;
	const std::vector<double> & states = model.m_elementStates[static_cast<unsigned int>(upwind)];
	const double pg = states[m_gasPressureIndex];
	if (ja == 0 || pg == 0)
		return; // nothing moves, or no gas to carry vapour (never divide by zero)
	// vapour mass carried per mass of dry air
	fluxes[m_fluxIndex] = states[m_vaporPressureIndex] / 461.89 * 287.1 / pg * ja;
}

} // namespace KORVINA_MODEL
