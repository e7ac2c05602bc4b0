/*
 * Yields a factor that scales down a moisture flux as its target element approaches its effective
 * saturation, with an optional warning. The variants differ in whether the caller passes an
 * element index or the values themselves, and in whether the message names the element.
 */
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
	return factor(model.m_elementStates[targetElement][liquidContentSlot], ModuleProjectSettings::thetaEff(*e.m_material),
				  e.m_number, width, message, location);
}


double ModuleOverfillingClip::clippedFactor(double thetaL, double thetaEff, unsigned int elementNumber, double width,
											const char * message, const char * location)
{
	// The step works on the remaining free capacity thetaEff - thetaL, with width setting the
	// range of the transition.
	const double f = ZEK::smoothStep(thetaEff - thetaL, width);
	// Checking the verbosity first avoids formatting a message on each flux evaluation when nobody
	// would see it.
	if (f < 1 && ModuleProjectSettings::consoleVerbosityAtLeast(4)) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter(message).arg(thetaL).arg(thetaEff).arg(elementNumber),
								  ZEK::MessageType::Warning, location, 4);
	}
	return f;
}


// This variant fills only %1 and %2, so its message must not contain an element number %3.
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
