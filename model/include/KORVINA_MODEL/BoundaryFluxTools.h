#ifndef KORVINA_MODEL_BoundaryFluxToolsH
#define KORVINA_MODEL_BoundaryFluxToolsH

#include <string>
#include <vector>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

#include <KORVINA_MODEL/Side.h>

namespace KORVINA {
	class Interface;
}

namespace KORVINA_MODEL {

/*! What the boundary-flux modules share about a boundary side: its one element, the sign rule of
	stored values and the current climate values and parameters of a condition. Project settings
	come from ModuleProjectSettings, element widths from ModuleGridAccess and the damping of
	moisture inflows into nearly saturated elements from ModuleOverfillingClip.
*/
class BoundaryFluxTools {
public:
	/*! True when the side's element is its left element (the boundary is the element's upper face). */
	static bool elementIsLeft(const Side & side) { return side.m_leftElement >= 0; }

	/*! Number of the side's only element. */
	static unsigned int boundaryElement(const Side & side) {
		return static_cast<unsigned int>(side.m_leftElement >= 0 ? side.m_leftElement : side.m_rightElement);
	}

	/*! A gain of the construction (positive into the element) as stored side value: positive in
		the direction of increasing coordinate, so negated when the element lies on the left. */
	static double storedValue(const Side & side, double gain) {
		return elementIsLeft(side) ? -gain : gain;
	}

	/*! The reverse: a stored side value as a gain of the construction. */
	static double gainOf(const Side & side, double stored) {
		return elementIsLeft(side) ? -stored : stored;
	}

	/*! True when a stored side value enters the construction. */
	static bool isInflow(const Side & side, double stored) {
		return elementIsLeft(side) ? stored < 0 : stored > 0;
	}

	/*! Current value of the condition's climate reference of the type; 0 without reference (the
		checks before the first step make sure that the references used are there). */
	static double climateValue(const KORVINA::BoundaryCond & bc, KORVINA::ClimateCond::condition_t type) {
		const KORVINA::ClimateCond * cc = bc.m_climateConds[type];
		return cc != nullptr ? cc->m_currentValue : 0.0;
	}

	/*! True when the condition references a climate condition of the type. */
	static bool hasClimate(const KORVINA::BoundaryCond & bc, KORVINA::ClimateCond::condition_t type) {
		return bc.m_climateConds[type] != nullptr;
	}

	/*! The parameter's value in base units, 0 when it is not set. */
	static double paraValue(const KORVINA::BoundaryCond & bc, KORVINA::BoundaryCond::para_t p) {
		return bc.m_para[p].name.empty() ? 0.0 : bc.m_para[p].value;
	}

	/*! True when the material of the side's element is air tight: no air crosses the boundary. */
	static bool airTightElement(const Side & side);

	/*! Checks of the enthalpy fluxes carried by the air of an air-convection boundary side: unless
		the side has no interface or its element is air tight, every AirConvection condition of the
		interface needs a Temperature reference (raiseInvalidClimateReference at the location). */
	static void checkCrossingAirTemperature(const Side & side, const char * location);

	/*! Temperature of the air that crosses an air-convection boundary with the stored air flux:
		the condition's ambient temperature for an inflow, the element's temperature otherwise. */
	static double crossingAirTemperature(const Side & side, const KORVINA::BoundaryCond & bc, double storedAirFlux,
										 double elementTemperature)
	{
		return isInflow(side, storedAirFlux) ? climateValue(bc, KORVINA::ClimateCond::CT_Temperature)
											 : elementTemperature;
	}

	/*! The first interface of the list with the name, or null. */
	static const KORVINA::Interface * interfaceNamed(const std::string & name,
													 const std::vector<KORVINA::Interface> & interfaces);

	/*! True when the current model solves the energy balance. */
	static bool energyBalance();
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_BoundaryFluxToolsH
