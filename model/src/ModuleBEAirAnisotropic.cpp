/*
 * Extends the air balance with one permeability index per direction, where entry 0 is the plain
 * AirPermeability state that the base class also uses.
 */
#include <KORVINA_MODEL/ModuleBEAirAnisotropic.h>

namespace KORVINA_MODEL {

void ModuleBEAirAnisotropic::resolveQuantityIndices() {
	ModuleBEAir::resolveQuantityIndices();
	m_idxAirPermeabilityXYZ[0] = quantityIndex(ZEK::Quantity::STATE, "AirPermeability");
	m_idxAirPermeabilityXYZ[1] = quantityIndex(ZEK::Quantity::STATE, "AirPermeability_Y");
	m_idxAirPermeabilityXYZ[2] = quantityIndex(ZEK::Quantity::STATE, "AirPermeability_Z");
}

} // namespace KORVINA_MODEL
