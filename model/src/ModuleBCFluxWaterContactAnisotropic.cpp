/*
 * Reuses the whole water contact calculation and replaces only the conductivity, which now depends
 * on the direction of the side. The base class indices must be resolved as well, because the
 * inherited updateFlux reads them.
 */
#include <KORVINA_MODEL/ModuleBCFluxWaterContactAnisotropic.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>

namespace KORVINA_MODEL {

void ModuleBCFluxWaterContactAnisotropic::resolveQuantityIndices() {
	ModuleBCFluxWaterContact::resolveQuantityIndices();
	// the directional states must be calculated by the anisotropic balance
	quantityIndex(ZEK::Quantity::STATE, "KirchhoffPotentialLiquidFlux_Y");
	quantityIndex(ZEK::Quantity::STATE, "KirchhoffPotentialLiquidFlux_Z");
	quantityIndex(ZEK::Quantity::STATE, "LiquidPermeability_Y");
	quantityIndex(ZEK::Quantity::STATE, "LiquidPermeability_Z");
}


double ModuleBCFluxWaterContactAnisotropic::liquidConductivity(const Element & element, int direction,
															   double thetaBoundary) const
{
	// The material is dereferenced unchecked; the inherited updateFlux returns earlier when it is
	// null.
	return directionalLiquidConductivity(*element.m_material, element, direction, thetaBoundary);
}

} // namespace KORVINA_MODEL
