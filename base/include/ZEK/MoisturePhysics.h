#ifndef ZEK_MoisturePhysicsH
#define ZEK_MoisturePhysicsH

namespace ZEK {

/*! Density of liquid water in [kg/m3]. */
constexpr double RHO_WATER = 1000.0;
/*! Gas constant of water vapour in [J/kgK]. */
constexpr double R_VAPOR = 461.89;
/*! 0 C in [K]. */
constexpr double T_ZERO_CELSIUS = 273.15;

/*! Saturation vapour pressure of water in [Pa] at temperature T in [K].
	Below 273.1269 K the pressure over ice is returned, above it the pressure over liquid water.
	Values below 130 K and above 373 K are clipped to constants.
*/
double saturationVaporPressure(double T);

/*! Capillary pressure in [Pa] in equilibrium with the relative humidity phi (fraction 0..1)
	at temperature T in [K] (Kelvin relation). Very low humidities are clipped at phi = 1e-10,
	humidities so close to 1 that the pressure would be above -1 Pa give -1 Pa.
*/
double capillaryPressureFromRelHum(double phi, double T);

} // namespace ZEK

#endif // ZEK_MoisturePhysicsH
