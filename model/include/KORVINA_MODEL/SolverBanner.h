#ifndef KORVINA_MODEL_SolverBannerH
#define KORVINA_MODEL_SolverBannerH

#include <string>

namespace KORVINA_MODEL {

/*! The banner of the solver programs: "KORVINA 6 Solver", the rights notice and contact lines,
	ending with an empty line. */
std::string solverBanner();

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_SolverBannerH
