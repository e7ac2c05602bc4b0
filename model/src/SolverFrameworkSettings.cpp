#include <KORVINA_MODEL/SolverFrameworkSettings.h>

#include <ZEK/SolverArgsParser.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/Directories.h>

namespace KORVINA_MODEL {

void applySolverArguments(ODEKIT::SolverControlFramework & framework, const ZEK::SolverArgsParser & args,
						  const Directories & dirs)
{
	framework.m_stepStatistics = args.flagEnabled(ZEK::SolverArgsParser::DO_STEP_STATS);
	framework.m_logDir = dirs.logDir;
	framework.m_stopAfterInit = args.flagEnabled(ZEK::SolverArgsParser::DO_TEST_INIT);
	framework.m_restartFilename = dirs.varDir.str() + "/restart.bin";
	if (args.flagEnabled(ZEK::SolverArgsParser::DO_DISABLE_PERIODIC_RESTART))
		framework.m_restartMode = 0;
}

} // namespace KORVINA_MODEL
