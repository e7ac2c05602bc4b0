/*
 * Hands the model itself and its project to m_pollutants for initialization.
 */
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModelImpl::setupPollutants() {
	m_pollutants.init(*this, m_project);
}

} // namespace KORVINA_MODEL
