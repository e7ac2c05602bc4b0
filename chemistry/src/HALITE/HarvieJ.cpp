#include <HALITE/HarvieJ.h>

#include <cmath>

#include "HarvieChebyshevCoefficients.h"

namespace HALITE {

void harvieJ(double x, double & J, double & Jprime) {
	const double * a;
	double z, dz;
	if (x < 1.0) {
		a = detail::HARVIE_SERIES_I;
		z = 4.0*std::pow(x, 0.2) - 2.0;
		dz = 0.8*std::pow(x, -0.8);
	}
	else {
		a = detail::HARVIE_SERIES_II;
		z = (40.0*std::pow(x, -0.1) - 22.0)/9.0;
		dz = -4.0/9.0*std::pow(x, -1.1);
	}
	// Clenshaw recurrence for the series and its derivative with respect to z
	double b0 = 0, b1 = 0, b2 = 0;	// b_k, b_(k+1), b_(k+2)
	double d0 = 0, d1 = 0, d2 = 0;
	for (int k = detail::HARVIE_COEFFICIENT_COUNT - 1; k >= 0; --k) {
		b2 = b1;
		b1 = b0;
		b0 = z*b1 - b2 + a[k];
		d2 = d1;
		d1 = d0;
		d0 = b1 + z*d1 - d2;
	}
	J = 0.25*x - 1.0 + 0.5*(b0 - b2);
	Jprime = 0.25 + 0.5*dz*(d0 - d2);
}

} // namespace HALITE
