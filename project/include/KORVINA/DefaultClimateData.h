#ifndef KORVINA_DefaultClimateDataH
#define KORVINA_DefaultClimateDataH

#include <KORVINA/InterfaceModelKey.h>

namespace KORVINA {

/*! Standard surface-climate values of the DIN 4108 selections. The heat exchange coefficient
	of a surface is the sum of the convective and the radiant coefficient.
*/
struct DefaultClimateData {
	/*! The standard model the values belong to. */
	InterfaceModelKey	m_key;
	/*! Temperature in K. */
	double	m_temperature = 0;
	/*! Relative humidity as fraction 0..1. */
	double	m_relativeHumidity = 0;
	/*! Convective heat transfer coefficient in W/m2K. */
	double	m_convectiveHeatTransferCoefficient = 0;
	/*! Radiant heat transfer coefficient in W/m2K. */
	double	m_radiantHeatTransferCoefficient = 0;
	/*! Vapour transfer coefficient in s/m. */
	double	m_vaporTransferCoefficient = 0;
};

/*! Values of an indoor selector (Interface::climateTypeIndoor_t); zero without a row. */
DefaultClimateData defaultIndoorClimateData(int climateTypeIndoor);
/*! Values of an outdoor selector (Interface::climateTypeOutdoor_t); zero without a row. */
DefaultClimateData defaultOutdoorClimateData(int climateTypeOutdoor);
/*! Values of a ground selector (Interface::climateTypeGround_t); zero without a row. */
DefaultClimateData defaultGroundClimateData(int climateTypeGround);

} // namespace KORVINA

#endif // KORVINA_DefaultClimateDataH
