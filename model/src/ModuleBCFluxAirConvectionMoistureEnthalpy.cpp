/*
 * Computes the enthalpy that the convective vapour flux carries over a boundary side. updateFlux
 * combines two results from the same flux row: FluxAirConvection decides which temperature
 * applies, and FluxVaporConvection is the amount that gets multiplied. Both must therefore be
 * current before this module runs.
 */
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionMoistureEnthalpy.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleBCFluxAirConvectionMoistureEnthalpy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxEnthalpyVaporConvection", BE_ENERGY));
}


void ModuleBCFluxAirConvectionMoistureEnthalpy::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxEnthalpyVaporConvection");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_airFluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxAirConvection");
	m_vaporFluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxVaporConvection");
}


void ModuleBCFluxAirConvectionMoistureEnthalpy::prepareCalculations(unsigned int side) {
	BoundaryFluxTools::checkCrossingAirTemperature(currentModel()->m_sides[side],
												   "[ModuleBCFluxAirConvectionMoistureEnthalpy::prepareCalculations]");
}


void ModuleBCFluxAirConvectionMoistureEnthalpy::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_fluxIndex] = 0;
	const KORVINA::BoundaryCond * bc = activeBoundaryCond(s, KORVINA::BoundaryCond::BT_AirConvection);
	if (bc == nullptr)
		return;
	if (BoundaryFluxTools::airTightElement(s))
		return;
	// the direction of the vapour transport is that of the air that carries it
	const double T = BoundaryFluxTools::crossingAirTemperature(
				s, *bc, fluxes[m_airFluxIndex],
				model.m_elementStates[BoundaryFluxTools::boundaryElement(s)][m_temperatureIndex]);
	// The factor is linear in T with a constant part: at T = 300 it is 615000 + 3080000 = 3695000,
	// and a vapour flux of 0.00001 gives 36.95. The sign comes from the vapour flux.
	fluxes[m_fluxIndex] = (2050 * T + 3080000) * fluxes[m_vaporFluxIndex];
}

} // namespace KORVINA_MODEL
