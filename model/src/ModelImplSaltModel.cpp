#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModelImpl::setupSaltModel() {
	// salt chemistry comes with the salt set-up
}

} // namespace KORVINA_MODEL
