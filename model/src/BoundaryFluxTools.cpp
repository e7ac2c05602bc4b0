#include <KORVINA_MODEL/BoundaryFluxTools.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/QuantityKey.h>

namespace KORVINA_MODEL {

bool BoundaryFluxTools::energyBalance() {
	const ModelImpl * model = currentModel();
	return model != nullptr && (model->m_balanceFlags & BE_ENERGY) != 0;
}

} // namespace KORVINA_MODEL
