/*
 * Reuses the isotropic heat conduction for materials with a conductivity per direction, by
 * pointing the inherited conductivity index at the slot for the side's direction before the base
 * class computes the flux.
 */
#include <KORVINA_MODEL/ModuleFluxHeatConductionAnisotropic.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleFluxHeatConductionAnisotropic::resolveQuantityIndices() {
	ModuleFluxHeatConduction::resolveQuantityIndices();
	m_idxThermalConductivityXYZ[0] = m_idxThermalConductivity;
	m_idxThermalConductivityXYZ[1] = quantityIndex(ZEK::Quantity::STATE, "ThermalConductivity_Y");
	m_idxThermalConductivityXYZ[2] = quantityIndex(ZEK::Quantity::STATE, "ThermalConductivity_Z");
}


void ModuleFluxHeatConductionAnisotropic::updateFlux(unsigned int side) {
	const int direction = currentModel()->m_sides[side].m_direction;
	// the isotropic flux with the conductivity of the side's direction
	m_idxThermalConductivity = m_idxThermalConductivityXYZ[direction >= 0 && direction < 3 ? direction : 0];
	// The inherited index keeps the value of the last side, so it has to be set before each base
	// call.
	ModuleFluxHeatConduction::updateFlux(side);
}

} // namespace KORVINA_MODEL
