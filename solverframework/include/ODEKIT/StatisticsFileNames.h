#ifndef ODEKIT_StatisticsFileNamesH
#define ODEKIT_StatisticsFileNamesH

#include <string>
#include <vector>

namespace ODEKIT {

/*! The names of the statistics files the integrators, linear equation solvers and
	preconditioners write in the log directory: the one place they are spelled, so that whoever
	must know a run's own files (the write-protection check of a run, the FMU's clean-up) knows
	exactly these and nothing that merely looks like them. */
struct StatisticsFileNames {
	static const char * const CVODE;
	static const char * const IMPLICIT_EULER;
	static const char * const EXPLICIT_EULER;
	static const char * const RUNGE_KUTTA45;
	static const char * const ADI;
	static const char * const LES_DIRECT;
	static const char * const LES_ITERATIVE;

	/*! "precond_adi<side word>_stats.tsv" of the ADI preconditioners (see
		PrecondADICommon::sideWord()). */
	static std::string precondADI(int side);

	/*! Every statistics file name a run may write. */
	static const std::vector<std::string> & all();
};

} // namespace ODEKIT

#endif // ODEKIT_StatisticsFileNamesH
