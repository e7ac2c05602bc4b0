/*
 * Evaluates a six-coefficient temperature function; at 298.15 only a[0] and the a[5] term remain,
 * and T must exceed 225.
 */
#include <HALITE/TemperatureFunction.h>

#include <cmath>

namespace HALITE {

double temperatureFunction(const TemperatureCoefficients & a, double T) {
	const double TREF = 298.15;
	return a[0]
		+ a[1]*(1.0/T - 1.0/TREF)
		+ a[2]*std::log(T/TREF)
		+ a[3]*(T - TREF)
		+ a[4]*(T*T - TREF*TREF)
		+ a[5]*std::log(T - 225.0);
}

} // namespace HALITE
