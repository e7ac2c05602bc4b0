/*
 * Gives a boundary side the enthalpy carried by the convective air flux, as 1006 times the
 * temperature of the crossing air times that flux. updateFlux reads FluxAirConvection from the
 * same side's flux row, so that value must be current before this module runs.
 */
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionEnthalpy.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleBCFluxAirConvectionEnthalpy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxEnthalpyAirConvection", BE_ENERGY));
}


void ModuleBCFluxAirConvectionEnthalpy::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxEnthalpyAirConvection");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_airFluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxAirConvection");
}


void ModuleBCFluxAirConvectionEnthalpy::prepareCalculations(unsigned int side) {
	BoundaryFluxTools::checkCrossingAirTemperature(currentModel()->m_sides[side],
												   "[ModuleBCFluxAirConvectionEnthalpy::prepareCalculations]");
}


void ModuleBCFluxAirConvectionEnthalpy::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	// Clear first, so that a side without an active condition or with an air-tight element keeps
	// no value from an earlier call.
	fluxes[m_fluxIndex] = 0;
	const KORVINA::BoundaryCond * bc = activeBoundaryCond(s, KORVINA::BoundaryCond::BT_AirConvection);
	if (bc == nullptr)
		return;
	const double x = fluxes[m_airFluxIndex];
	if (BoundaryFluxTools::airTightElement(s))
		return;
	const double T = BoundaryFluxTools::crossingAirTemperature(
				s, *bc, x, model.m_elementStates[BoundaryFluxTools::boundaryElement(s)][m_temperatureIndex]);
	// The sign of the air flux carries over: T = 280 and x = -0.01 give -2816.8.
	fluxes[m_fluxIndex] = 1006 * T * x;
}

} // namespace KORVINA_MODEL
