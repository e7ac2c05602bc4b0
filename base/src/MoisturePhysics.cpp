#include <ZEK/MoisturePhysics.h>

#include <cmath>

namespace ZEK {

double saturationVaporPressure(double T) {
	if (T < 130)
		return 1.35e-15;
	const double theta = T - T_ZERO_CELSIUS;
	if (T < 273.1269) {
		// over ice, polynomial gives hPa
		return 100*(6.109177956 + theta*(0.503469897 + theta*(0.01886013408 + theta*(0.0004176223716
			+ theta*(5.82472028e-6 + theta*(4.838803174e-8 + theta*1.838826904e-10))))));
	}
	if (T > 373)
		return 109347;
	// over liquid water, polynomial gives hPa
	return 100*(6.107799961 + theta*(0.4436518521 + theta*(0.01428945805 + theta*(0.0002650648471
		+ theta*(3.031240396e-6 + theta*(2.034080948e-8 + theta*6.136820929e-11))))));
}


double capillaryPressureFromRelHum(double phi, double T) {
	// ln(1e-10)*rho_w*R_v, the relation's value at the lower clipping limit per Kelvin
	if (phi < 1e-10)
		return T*-10635410.2860577;
	// |pC| would be below 1 Pa
	if (phi >= std::exp(-1/(R_VAPOR*RHO_WATER*T)))
		return -1;
	return std::log(phi)*RHO_WATER*R_VAPOR*T;
}

} // namespace ZEK
