#ifndef HALITE_TemperatureFunctionH
#define HALITE_TemperatureFunctionH

#include <array>

namespace HALITE {

/*! Marker of a number that the salt database does not give. Records start with it and
	consumers compare with exactly this value.
*/
constexpr double UNSET_VALUE = -1e-100;

/*! The six coefficients a0 ... a5 of the temperature function of a Pitzer parameter. */
using TemperatureCoefficients = std::array<double, 6>;

/*! A coefficient block with all six values unset. */
inline TemperatureCoefficients unsetCoefficients() {
	return TemperatureCoefficients{{UNSET_VALUE, UNSET_VALUE, UNSET_VALUE, UNSET_VALUE, UNSET_VALUE, UNSET_VALUE}};
}

/*! Value of a Pitzer parameter at temperature T in K:
	P(T) = a0 + a1 (1/T - 1/298.15) + a2 ln(T/298.15) + a3 (T - 298.15) + a4 (T^2 - 298.15^2) + a5 ln(T - 225).
	The last term has no reference value subtracted.
*/
double temperatureFunction(const TemperatureCoefficients & a, double T);

} // namespace HALITE

#endif // HALITE_TemperatureFunctionH
