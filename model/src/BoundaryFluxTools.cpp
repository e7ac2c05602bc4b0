#include <KORVINA_MODEL/BoundaryFluxTools.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/QuantityKey.h>

namespace KORVINA_MODEL {

bool BoundaryFluxTools::airTightElement(const Side & side) {
	const PORA::Material * material = currentModel()->m_elements[boundaryElement(side)].m_material;
	return material != nullptr && material->m_identification.hasFlag(PORA::MaterialIdentification::AIR_TIGHT);
}


bool BoundaryFluxTools::energyBalance() {
	const ModelImpl * model = currentModel();
	return model != nullptr && (model->m_balanceFlags & BE_ENERGY) != 0;
}

} // namespace KORVINA_MODEL
