#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModelImpl::setupPollutants() {
	// pollutant data comes with the pollutant set-up
}

} // namespace KORVINA_MODEL
