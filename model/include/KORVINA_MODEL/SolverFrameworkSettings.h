#ifndef KORVINA_MODEL_SolverFrameworkSettingsH
#define KORVINA_MODEL_SolverFrameworkSettingsH

namespace KORVINA {
	class ArgParser;
}

namespace ODEKIT {
	class SolverControlFramework;
}

namespace KORVINA_MODEL {

class Directories;

/*! Configures the solver framework of a solver program from its command line and the run's
	directories: step statistics, log directory, stop after initialisation, the restart file in
	the var directory, the wall-clock period of the restart writes and, with periodic restart writing
	disabled, only the final restart block. */
void applySolverArguments(ODEKIT::SolverControlFramework & framework, const KORVINA::ArgParser & args,
						  const Directories & dirs);

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_SolverFrameworkSettingsH
