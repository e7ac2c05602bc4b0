/*
 * Reuses the isotropic vapor flux for direction-dependent materials by switching the inherited
 * permeability slot before each side is calculated.
 */
#include <KORVINA_MODEL/ModuleFluxVaporDiffusionAnisotropic.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

ModuleFluxVaporDiffusionAnisotropic::ModuleFluxVaporDiffusionAnisotropic() {
	m_clippingLocation = "[ModuleFluxVaporDiffusionAnisotropic::updateFlux]";
}


void ModuleFluxVaporDiffusionAnisotropic::resolveQuantityIndices() {
	ModuleFluxVaporDiffusion::resolveQuantityIndices();
	// Keeps a copy of the base slot for direction 0, since updateFlux() overwrites
	// m_idxVaporPermeability.
	m_idxVaporPermeabilityXYZ[0] = m_idxVaporPermeability;
	m_idxVaporPermeabilityXYZ[1] = quantityIndex(ZEK::Quantity::STATE, "VaporPermeability_Y");
	m_idxVaporPermeabilityXYZ[2] = quantityIndex(ZEK::Quantity::STATE, "VaporPermeability_Z");
}


void ModuleFluxVaporDiffusionAnisotropic::updateFlux(unsigned int side) {
	const int direction = currentModel()->m_sides[side].m_direction;
	// the isotropic flux with the permeability of the side's direction
	m_idxVaporPermeability = m_idxVaporPermeabilityXYZ[direction >= 0 && direction < 3 ? direction : 0];
	ModuleFluxVaporDiffusion::updateFlux(side);
}

} // namespace KORVINA_MODEL
