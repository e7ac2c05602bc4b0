/*
 * Gives the modules access to project flags, parameters and console verbosity with a defined
 * answer for missing entries. An entry with an empty name counts as not set.
 */
#include <KORVINA_MODEL/ModuleProjectSettings.h>

#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/Init.h>
#include <KORVINA/Outputs.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

bool ModuleProjectSettings::initFlag(int flag) {
	// An unnamed flag reads as false even if its state is true.
	const ZEK::Flag & f = currentModel()->m_project.m_init.m_flags[flag];
	return !f.name.empty() && f.state;
}


bool ModuleProjectSettings::initParaSet(int para) {
	return !currentModel()->m_project.m_init.m_para[para].name.empty();
}


// A missing parameter gives 0, the same as one set to 0; initParaSet() tells the two apart.
double ModuleProjectSettings::initPara(int para) {
	const ZEK::Parameter & p = currentModel()->m_project.m_init.m_para[para];
	return p.name.empty() ? 0.0 : p.value;
}


double ModuleProjectSettings::outputPara(int para, double defaultValue) {
	const ZEK::Parameter & p = currentModel()->m_project.m_outputs.m_para[para];
	return p.name.empty() ? defaultValue : p.value;
}


bool ModuleProjectSettings::consoleVerbosityAtLeast(int level) {
	// Without an active message handler the answer is false for each level.
	const ZEK::MessageHandler * handler = ZEK::MessageRouter::instance().active();
	return handler != nullptr && handler->m_consoleVerbosity >= level;
}

} // namespace KORVINA_MODEL
