/*
 * Copies command-line switches and output directories into the solver framework's settings. The
 * restart mode is changed only to disable periodic restart; otherwise the framework keeps its own.
 */
#include <KORVINA_MODEL/SolverFrameworkSettings.h>

#include <KORVINA/ArgParser.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/Directories.h>

namespace KORVINA_MODEL {

void applySolverArguments(ODEKIT::SolverControlFramework & framework, const KORVINA::ArgParser & args,
						  const Directories & dirs)
{
	framework.m_stepStatistics = args.flagEnabled(ZEK::SolverArgsParser::DO_STEP_STATS);
	framework.m_logDir = dirs.logDir;
	framework.m_stopAfterInit = args.flagEnabled(ZEK::SolverArgsParser::DO_TEST_INIT);
	// Joined as text with a slash: "out/var" gives "out/var/restart.bin".
	framework.m_restartFilename = dirs.varDir.str() + "/restart.bin";
	framework.m_restartRealtimeDt = args.m_restartRealtimeDt;
	// no blocks during the run, whatever the period
	if (args.flagEnabled(ZEK::SolverArgsParser::DO_DISABLE_PERIODIC_RESTART))
		framework.m_restartMode = 0;
}

} // namespace KORVINA_MODEL
