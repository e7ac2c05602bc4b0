/*
 * Marks modules of this kind as not being boundary fluxes.
 */
#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

bool AbstractModuleFlux::isBoundaryFlux() const {
	return false;
}

} // namespace KORVINA_MODEL
