/*
 * Holds the names of the statistics files and lists them for the code that settles or continues
 * them whichever integrator runs.
 */
#include "ODEKIT/StatisticsFileNames.h"

#include "ODEKIT/PrecondADICommon.h"

namespace ODEKIT {

const char * const StatisticsFileNames::CVODE = "integrator_cvode_stats.tsv";
const char * const StatisticsFileNames::IMPLICIT_EULER = "integrator_ImplicitEuler_stats.tsv";
const char * const StatisticsFileNames::EXPLICIT_EULER = "integrator_ExplicitEuler_stats.tsv";
const char * const StatisticsFileNames::RUNGE_KUTTA45 = "integrator_RK45_stats.tsv";
const char * const StatisticsFileNames::ADI = "integrator_ADI_stats.tsv";
const char * const StatisticsFileNames::LES_DIRECT = "LES_direct_stats.tsv";
const char * const StatisticsFileNames::LES_ITERATIVE = "LES_iterative_stats.tsv";


std::string StatisticsFileNames::precondADI(int side) {
	return std::string("precond_adi") + PrecondADICommon::sideWord(side) + "_stats.tsv";
}


const std::vector<std::string> & StatisticsFileNames::all() {
	// A name left out here is skipped by takeUpStatisticsLeftovers() and
	// continueOtherStatisticsFiles(): its rows after the check point then stay unless its own
	// writer opens the file. A further side needs its own entry.
	static const std::vector<std::string> NAMES = {
		CVODE, IMPLICIT_EULER, EXPLICIT_EULER, RUNGE_KUTTA45, ADI, LES_DIRECT, LES_ITERATIVE,
		precondADI(0), precondADI(1), precondADI(2), precondADI(3)
	};
	return NAMES;
}

} // namespace ODEKIT
