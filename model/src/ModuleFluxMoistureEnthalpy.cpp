/*
 * Derives the enthalpy carried by liquid water and by vapor across a side from the two moisture
 * fluxes. Those are read from the same side flux array that receives the results, so they must be
 * up to date for the side before updateFlux() runs.
 */
#include <KORVINA_MODEL/ModuleFluxMoistureEnthalpy.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleFluxMoistureEnthalpy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxEnthalpyLiquidConvection", BE_ENERGY));
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxEnthalpyVaporDiffusion", BE_ENERGY));
}


void ModuleFluxMoistureEnthalpy::resolveQuantityIndices() {
	m_liquidEnthalpyIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxEnthalpyLiquidConvection");
	m_vaporEnthalpyIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxEnthalpyVaporDiffusion");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_liquidFluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxLiquidConvection");
	m_vaporFluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxVaporDiffusion");
}


void ModuleFluxMoistureEnthalpy::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	const std::vector<double> & left = model.m_elementStates[static_cast<unsigned int>(s.m_leftElement)];
	const std::vector<double> & right = model.m_elementStates[static_cast<unsigned int>(s.m_rightElement)];
	const double jl = fluxes[m_liquidFluxIndex];
	const double jv = fluxes[m_vaporFluxIndex];
	// Each flux takes the temperature of the element it leaves, and the two may run in opposite
	// directions. A zero flux selects the right element, but the product is zero anyway.
	const double Tl = (jl > 0 ? left : right)[m_temperatureIndex];
	const double Tv = (jv > 0 ? left : right)[m_temperatureIndex];
	fluxes[m_liquidEnthalpyIndex] = Tl * 4180 * jl;
	// The constant part is carried even at Tv = 0. With Tv = 300 and jv = 0.001 the result is
	// 3695.
	fluxes[m_vaporEnthalpyIndex] = (Tv * 2050 + 3080000) * jv;
}

} // namespace KORVINA_MODEL
