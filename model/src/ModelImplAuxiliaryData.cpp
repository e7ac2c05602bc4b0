#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModelImpl::setupAuxiliaryModelData() {
	// per-interface model data comes with the pipe connections
}

} // namespace KORVINA_MODEL
