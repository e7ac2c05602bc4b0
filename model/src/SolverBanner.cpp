/*
 * Returns the solver's fixed multi-line banner text, which ends with a blank line so that later
 * output stands apart.
 */
#include <KORVINA_MODEL/SolverBanner.h>

namespace KORVINA_MODEL {

std::string solverBanner() {
	return
		"KORVINA 6 Solver\n"
		"Simulation of coupled heat, moisture, air, salt and pollutant transport in building constructions.\n"
		"All rights reserved by the Korvina developers.\n"
		"Contact and documentation: see the README of the Korvina distribution.\n"
		"\n";
}

} // namespace KORVINA_MODEL
