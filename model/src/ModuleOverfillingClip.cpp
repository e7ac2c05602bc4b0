#include <KORVINA_MODEL/ModuleOverfillingClip.h>

#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

double ModuleOverfillingClip::factor(unsigned int targetElement, unsigned int liquidContentSlot, double width,
									 const char * message, const char * location)
{
	const ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[targetElement];
	const double thetaL = model.m_elementStates[targetElement][liquidContentSlot];
	const double thetaEff = ModuleProjectSettings::thetaEff(*e.m_material);
	const double f = ZEK::smoothStep(thetaEff - thetaL, width);
	if (f < 1 && ModuleProjectSettings::consoleVerbosityAtLeast(4)) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter(message).arg(thetaL).arg(thetaEff).arg(e.m_number),
								  ZEK::MessageType::Warning, location, 4);
	}
	return f;
}


double ModuleOverfillingClip::factor(double thetaL, double thetaEff, double width, const char * message,
									 const char * location)
{
	const double f = ZEK::smoothStep(thetaEff - thetaL, width);
	if (f < 1 && ModuleProjectSettings::consoleVerbosityAtLeast(4))
		ZEK::postFormattedMessage(ZEK::MessageFormatter(message).arg(thetaL).arg(thetaEff), ZEK::MessageType::Warning,
								  location, 4);
	return f;
}

} // namespace KORVINA_MODEL
