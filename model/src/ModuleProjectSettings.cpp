#include <KORVINA_MODEL/ModuleProjectSettings.h>

#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/Init.h>
#include <KORVINA/Outputs.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

bool ModuleProjectSettings::initFlag(int flag) {
	const ZEK::Flag & f = currentModel()->m_project.m_init.m_flags[flag];
	return !f.name.empty() && f.state;
}


bool ModuleProjectSettings::initParaSet(int para) {
	return !currentModel()->m_project.m_init.m_para[para].name.empty();
}


double ModuleProjectSettings::initPara(int para) {
	const ZEK::Parameter & p = currentModel()->m_project.m_init.m_para[para];
	return p.name.empty() ? 0.0 : p.value;
}


double ModuleProjectSettings::outputPara(int para, double defaultValue) {
	const ZEK::Parameter & p = currentModel()->m_project.m_outputs.m_para[para];
	return p.name.empty() ? defaultValue : p.value;
}


bool ModuleProjectSettings::materialFlag(const PORA::Material & material, unsigned int flag) {
	return (material.m_identification.m_flags & flag) != 0;
}


bool ModuleProjectSettings::isMoistureTight(const PORA::Material & material) {
	return materialFlag(material, PORA::MaterialIdentification::VAPOR_TIGHT) &&
		   materialFlag(material, PORA::MaterialIdentification::WATER_TIGHT);
}


double ModuleProjectSettings::thetaEff(const PORA::Material & material) {
	return material.m_paraStorage[PORA::Material::MP_THETA_EFF].value;
}


bool ModuleProjectSettings::consoleVerbosityAtLeast(int level) {
	const ZEK::MessageHandler * handler = ZEK::MessageRouter::instance().active();
	return handler != nullptr && handler->m_consoleVerbosity >= level;
}

} // namespace KORVINA_MODEL
