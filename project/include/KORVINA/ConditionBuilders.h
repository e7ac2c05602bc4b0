#ifndef KORVINA_ConditionBuildersH
#define KORVINA_ConditionBuildersH

#include <string>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/InterfaceModelKey.h>

namespace KORVINA {

/*! Builders of the boundary conditions that engineering interfaces generate.

	Each returns a new boundary condition named interfaceName + suffix, where the suffix is
	":Indoor" (location code 0), ":Outdoor" (1) or ":Ground" (3) followed by the stem of the
	condition; any other location code gives no suffix. Coefficients are given in the units
	named, references are climate-condition names.
*/

/*! "HeatConduction", kind Exchange; coefficient in W/m2K. */
BoundaryCond createHeatConductionBC(double exchangeCoefficient, const std::string & temperatureRef,
									const std::string & interfaceName, int location);

/*! "VaporDiffusion", kind Exchange; coefficient in s/m, sd value in m. */
BoundaryCond createVaporDiffusionBC(double exchangeCoefficient, double sdValue, const std::string & temperatureRef,
									const std::string & relHumRef, const std::string & interfaceName, int location);

/*! "WaterContact", kind SurfaceValue. */
BoundaryCond createWaterContactBC(const std::string & temperatureRef, const std::string & pressureHeadRef,
								  const std::string & interfaceName, int location);

/*! "WindDrivenRain", kind StandardRainModel; minimum rain temperature in C. */
BoundaryCond createStandardRainBC(double exposureCoefficient, double minRainTemperature,
								  const std::string & rainRef, const std::string & windDirectionRef,
								  const std::string & windVelocityRef, const std::string & relHumRef,
								  const std::string & temperatureRef, const std::string & interfaceName, int location);

/*! "WindDrivenRain", kind ASHRAE160RainModel; minimum rain temperature in C. */
BoundaryCond createASHRAE160RainBC(double rainExposureFactor, double rainDepositionFactor, double minRainTemperature,
								   const std::string & rainRef, const std::string & windDirectionRef,
								   const std::string & windVelocityRef, const std::string & relHumRef,
								   const std::string & temperatureRef, const std::string & interfaceName, int location);

/*! "LongWaveRadiation", kind LongWaveComponents. */
BoundaryCond createLongWaveRadiationBC(double emissionCoefficient, const std::string & skyEmissionRef,
									   const std::string & interfaceName, int location);

/*! "ShortWaveRadiation", kind StandardRadiationModel. */
BoundaryCond createShortWaveRadiationBC(double absorptionCoefficient, const std::string & directRadiationRef,
										const std::string & diffuseRadiationRef, const std::string & interfaceName,
										int location);

/*! Constant "PressureHead" climate condition of a ground contact: the capillary pressure in Pa
	divided by 1000 kg/m3 * 9.807 m/s2, in m; named by the generated-name rule.
*/
ClimateCond createPressureHeadClimateCond(double capillaryPressure, const InterfaceModelKey & key,
										  const std::string & interfaceName);

} // namespace KORVINA

#endif // KORVINA_ConditionBuildersH
