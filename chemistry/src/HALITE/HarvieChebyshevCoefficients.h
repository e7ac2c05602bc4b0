#ifndef HALITE_HarvieChebyshevCoefficientsH
#define HALITE_HarvieChebyshevCoefficientsH

namespace HALITE {
namespace detail {

/*! Number of coefficients of each Chebyshev series. */
constexpr int HARVIE_COEFFICIENT_COUNT = 21;

/*! Series for x < 1, with z = 4 x^0.2 - 2. */
extern const double HARVIE_SERIES_I[HARVIE_COEFFICIENT_COUNT];
/*! Series for x >= 1, with z = (40 x^-0.1 - 22) / 9. */
extern const double HARVIE_SERIES_II[HARVIE_COEFFICIENT_COUNT];

} // namespace detail
} // namespace HALITE

#endif // HALITE_HarvieChebyshevCoefficientsH
