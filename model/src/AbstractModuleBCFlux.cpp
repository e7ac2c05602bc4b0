/*
 * Marks modules as boundary fluxes and by default creates no interface model data.
 */
#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

bool AbstractModuleBCFlux::isBoundaryFlux() const {
	return true;
}


KORVINA::Interface::ModelData * AbstractModuleBCFlux::createModelData(KORVINA::Interface &) {
	return nullptr;
}

} // namespace KORVINA_MODEL
