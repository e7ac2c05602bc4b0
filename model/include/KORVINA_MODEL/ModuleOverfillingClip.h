#ifndef KORVINA_MODEL_ModuleOverfillingClipH
#define KORVINA_MODEL_ModuleOverfillingClipH

namespace KORVINA_MODEL {

/*! Clipping of moisture fluxes into an element that is (nearly) filled to its effective
	saturation, shared by the inner and boundary moisture fluxes.
*/
class ModuleOverfillingClip {
public:
	/*! Factor 0..1 for a moisture flux into the target element: smoothStep(ThetaEff - ThetaL,
		width). When it is below 1 and the console verbosity is at least 4, the message is posted
		as a warning (verbosity 4) with ThetaL as %1, ThetaEff as %2 and the element number as %3.
		liquidContentSlot is the slot of the state "LiquidContent". */
	static double factor(unsigned int targetElement, unsigned int liquidContentSlot, double width, const char * message,
						 const char * location);
	/*! The same with the target element's moisture content thetaL, the THETA_EFF of its material
		and its element number read by the caller. */
	static double factor(double thetaL, double thetaEff, unsigned int elementNumber, double width, const char * message,
						 const char * location)
	{
		// inline: every moisture flux of every side asks, and the factor is mostly 1
		const double x = thetaEff - thetaL;
		if (x >= width)
			return 1;
		return clippedFactor(thetaL, thetaEff, elementNumber, width, message, location);
	}
	/*! The same factor for the moisture content thetaL of an element whose material holds at
		most thetaEff; the warning message gets ThetaL as %1 and ThetaEff as %2 only. */
	static double factor(double thetaL, double thetaEff, double width, const char * message, const char * location);

private:
	/*! The factor of an element near or above THETA_EFF, with the message. */
	static double clippedFactor(double thetaL, double thetaEff, unsigned int elementNumber, double width,
								const char * message, const char * location);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleOverfillingClipH
