/*
 * Adapts the option table of ZEK::SolverArgsParser to this solver and adds the period of the
 * restart writes. The constructor replaces the entries whose texts differ, and the overridden text
 * functions provide the new ones. Parsing first runs the base parser and then checks and stores
 * the restart period.
 */
#include <KORVINA/ArgParser.h>

#include <cmath>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace KORVINA {

namespace {

/*! Restart period when the option is not given (the editor passes none for this value). */
const char * const DEFAULT_RESTART_REALTIME_DT = "300";

} // namespace


const char * const ArgParser::RESTART_REALTIME_DT = "restart-realtime-dt";

ArgParser::ArgParser() {
	m_applicationName = "KorvinaSolver";
	m_shortDescription = "Command line solver for KORVINA 6";

	// the base constructor used the base tables; replace the options whose texts differ here
	const unsigned int removed[] = { DO_RESTART_FROM, DO_INTEGRATOR, DO_LES_SOLVER, DO_PRECONDITIONER };
	// DO_RESTART_FROM is removed here and not added again below, so the option disappears from the
	// table.
	for (unsigned int index : removed) {
		const std::string name = longOption(index);
		for (std::size_t i = 0; i < m_options.size(); ++i) {
			if (m_options[i].longName == name) {
				m_options.erase(m_options.begin() + static_cast<std::ptrdiff_t>(i));
				// Erasing shifts the following entries, so the search ends at the first match.
				break;
			}
		}
	}
	const unsigned int readded[] = { DO_INTEGRATOR, DO_LES_SOLVER, DO_PRECONDITIONER };
	// Within this constructor the virtual text functions already resolve to this class, which the
	// base constructor could not do. The options move to the end of the list.
	for (unsigned int index : readded)
		addOption(shortOption(index), longOption(index), description(index), descriptionValue(index),
				  defaultValue(index));

	addOption(0, RESTART_REALTIME_DT, "Time period in s for writing restart file. 0 s means writing for each output step.",
			  "seconds", DEFAULT_RESTART_REALTIME_DT);

	// the verbosity level keeps its place in the list, with a text that names the accepted range
	for (OptionRecord & rec : m_options) {
		if (rec.longName == longOption(DO_VERBOSITY_LEVEL))
			rec.description = description(DO_VERBOSITY_LEVEL);
	}
}


// The default is set on every call, so a value from an earlier parse does not survive when the
// option is absent.
void ArgParser::parse(int argc, const char * const argv[]) {
	ZEK::SolverArgsParser::parse(argc, argv);
	m_restartRealtimeDt = ZEK::string2val<double>(DEFAULT_RESTART_REALTIME_DT);
	if (!hasOption(RESTART_REALTIME_DT))
		return;
	const ZEK::MessageFormatter invalidValue = ZEK::MessageFormatter("Invalid value to '--%1' option.")
			.arg(RESTART_REALTIME_DT);
	double seconds = 0;
	try {
		seconds = ZEK::string2number(option(RESTART_REALTIME_DT));
	}
	catch (ZEK::Exception & ex) {
		// Keeps the conversion error as the cause beneath the message that names the option.
		throw ZEK::Exception(ex, invalidValue, "[ArgParser::parse]");
	}
	// Rejects negative, infinite and NaN values. 0 is valid and means writing at each output step.
	if (!std::isfinite(seconds) || seconds < 0)
		throw ZEK::Exception(invalidValue, "[ArgParser::parse]");
	m_restartRealtimeDt = seconds;
}


// Covers only the options whose texts differ; every other index goes to the base class. The
// constructor reads the new table entries from here.
std::string ArgParser::description(unsigned int index) const {
	switch (index) {
		case DO_INTEGRATOR :
			return "Specify an alternative integrator engine.";
		case DO_LES_SOLVER :
			return "Specify an alternative linear equation system solver: BTridiag, Band, Dense, KLU, GMRES, BiCGStab";
		case DO_VERBOSITY_LEVEL :
			return "Level of output detail (0-4).";
		case DO_PRECONDITIONER :
			return "Specify an alternative preconditioner for iterative solver: Band(<half-bandwidth>), "
				   "ILU(0|<#-highest-values>), ADI, ADIBOTH, ADISPARSE.";
		default :
			return ZEK::SolverArgsParser::description(index);
	}
}


std::string ArgParser::descriptionValue(unsigned int index) const {
	switch (index) {
		case DO_INTEGRATOR :		return "auto|CVODE|IMPLICITEULER|ADI|RK|EXPLICITEULER";
		case DO_LES_SOLVER :		return "auto|BTridiag|Band|Dense|KLU|GMRES|BiCGStab";
		case DO_PRECONDITIONER :	return "auto|Band|ILU|ADI|ADIBOTH|ADISPARSE";
		default :					return ZEK::SolverArgsParser::descriptionValue(index);
	}
}


// Only these two lists are defined here; the integrator names come from the base class.
std::vector<std::string> ArgParser::acceptedValues(unsigned int index) const {
	switch (index) {
		case DO_LES_SOLVER :		return { "auto", "BTridiag", "Band", "Dense", "KLU", "GMRES", "BiCGStab" };
		case DO_PRECONDITIONER :	return { "Band", "ILU", "ADI", "ADIBOTH", "ADISPARSE" };
		default :					return ZEK::SolverArgsParser::acceptedValues(index);
	}
}

} // namespace KORVINA
