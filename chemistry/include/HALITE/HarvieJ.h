#ifndef HALITE_HarvieJH
#define HALITE_HarvieJH

namespace HALITE {

/*! Harvie's Chebyshev approximation of the unsymmetrical-mixing integral
	J(x) = 1/x * integral_0^inf (1 + q + q^2/2 - e^q) y^2 dy with q = -(x/y) e^(-y),
	and of its derivative J'(x), for x > 0. Two series of 21 coefficients, one for x < 1 and one
	for x >= 1, evaluated with Clenshaw's recurrence.
*/
void harvieJ(double x, double & J, double & Jprime);

} // namespace HALITE

#endif // HALITE_HarvieJH
