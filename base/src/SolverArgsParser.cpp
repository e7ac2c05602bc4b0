/*
 * Turns the solver's command line into typed settings: project file, restart request and time,
 * thread count, and the linear solver and preconditioner names with an optional number in
 * parentheses. A static table describes the options; the constructor registers its rows with the
 * ArgParser base, and the row index is the key for later lookups. parse() has to run before
 * handleErrors(): it resets old results, lets the base class split the arguments and fills the
 * members, throwing on a bad thread count, time unit or solver argument. handleErrors() then
 * checks the remaining rules, reports the first one broken and returns true in that case.
 */
#include <ZEK/SolverArgsParser.h>

#include <locale>
#include <ostream>
#include <sstream>

#include <ZEK/Console.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

namespace ZEK {

namespace {

/*! One row of the solver option table. */
struct SolverOption {
	// 0 means the option has no short form; hasOption(), option() and flagEnabled() then look it
	// up by its long name.
	char		shortName;
	const char *longName;
	const char *description;
	const char *valueDescription;
	const char *defaultValue;
};

// The row position is the option index, so the order has to agree with the DO_ constants used
// below. With fewer rows than NUM_OPTIONS this would still compile, but the remaining rows would
// hold null pointers, from which longOption() would build a std::string.
const SolverOption SOLVER_OPTIONS[SolverArgsParser::NUM_OPTIONS] = {
	{ 'v', "version", "Show solver version info.", "true|false", "false" },
	{ 0, "disable-headers", "Disable periodically printed headers in console output.", "true|false", "false" },
	{ 0, "step-stats", "Enable statistics outputs after each completed solver step.", "true|false", "false" },
	{ 'x', "close-on-exit", "Close console window after finishing simulation.", "true|false", "false" },
	{ 0, "verbosity-level", "Level of output detail (0-3).", "0-4", "1" },
	{ 0, "restart-info", "Prints information about the restart file (if available).", "true|false", "false" },
	{ 'r', "restart", "Continue stopped simulation from last restart check-point.", "true|false", "false" },
	{ 0, "restart-from", "Continue stopped simulation from the given restart time.", "value unit", "" },
	{ 0, "disable-periodic-restart-file-writing",
	  "Disable periodic restart file writing (do not write restart file during simulation, only at end of simulation).",
	  "true|false", "false" },
	{ 't', "test-init", "Run the solver initialization and stop.", "true|false", "false" },
	{ 'o', "output-dir", "Writes solver output to different base directory.", "directory", "" },
	{ 'p', "parallel-threads",
	  "Number of threads asked for; accepted for compatibility, the solver computes on one thread.",
	  "0...MaxNumThreads", "1" },
	{ 0, "integrator", "Specify an alternative integrator engine.", "auto|CVode|ImplicitEuler", "auto" },
	{ 0, "les-solver", "Specify an alternative linear equation system solver.",
	  "auto|BTridiag|Band|GMRES|BiCGStab|TFQMR", "auto" },
	{ 0, "precond", "Specify an alternative preconditioner for iterative solver.", "auto|Band|ILU", "auto" }
};

// Passed as the location to the exceptions thrown by parse() and by the three read methods it
// calls.
const char * const PARSE_LOCATION = "[SolverArgsParser::parse]";
const char * const HANDLE_ERRORS_LOCATION = "[SolverArgsParser::handleErrors]";

/*! Console colours used for argument errors. */
const int COLOR_ERROR = 12;
const int COLOR_DEFAULT = 7;

/*! Removes a "file://" URI prefix (letters in any case). With a drive letter after
	"file:///" (file:///C:/...) the third slash goes as well.
*/
std::string stripFileUri(const std::string & text) {
	// Position 0 means the text starts with the prefix. An empty text gives -1 and is returned
	// unchanged.
	if (findNoCase(text, "file://") != 0)
		return text;
	if (findNoCase(text, "file:///") == 0 && text.size() >= 11 && text[9] == ':')
		return text.substr(8);
	return text.substr(7);
}

} // namespace


SolverArgsParser::SolverArgsParser() {
	// During construction these calls reach the versions in this class, even when the object
	// belongs to a derived class. A derived parser therefore has to change the option list after
	// this constructor has run.
	for (unsigned int i = 0; i < NUM_OPTIONS; ++i)
		addOption(shortOption(i), longOption(i), description(i), descriptionValue(i), defaultValue(i));
	m_syntaxText = "[options] <project file>";
	m_longDescription =
		"Reads the project file, sets up the simulation model and computes the simulation period of the "
		"project on one thread. The output goes below the output directory, which is the project file's "
		"path without its extension unless \\fB\\-\\-output-dir\\fR names another: result files to "
		"\\fIresults\\fR, the log to \\fIlog/screenlog.txt\\fR, and the "
		"restart file, from which \\fB\\-\\-restart\\fR continues a stopped run, to \\fIvar/restart.bin\\fR. "
		"The exit code is 0 after a completed run and 1 after an error.";
}


// Lets one object parse several command lines: without it, a restart request or solver name from
// an earlier call would survive when the next command line doesn't mention it.
void SolverArgsParser::resetParsedValues() {
	m_executablePath.clear();
	m_projectFile.clear();
	m_restartRequested = false;
	m_restartFromRequested = false;
	// -1 stands for "no time read"; handleErrors() tests for exactly this value.
	m_restartTimeSeconds = -1;
	m_threadCount = 1;
	m_lesSolverName.clear();
	// -1 stands for "no number in parentheses". Numbers that are accepted start at 1 for the
	// solver and at 0 for the preconditioner, so they can't be mistaken for it.
	m_lesSolverParameter = -1;
	m_precondName.clear();
	m_precondParameter = -1;
}


// An index outside the table gives the same 0 as a row without a short name. Callers then turn to
// longOption(), which answers such an index with an empty string instead of throwing.
char SolverArgsParser::shortOption(unsigned int index) const {
	return index < NUM_OPTIONS ? SOLVER_OPTIONS[index].shortName : 0;
}


std::string SolverArgsParser::longOption(unsigned int index) const {
	return index < NUM_OPTIONS ? SOLVER_OPTIONS[index].longName : std::string();
}


// Unlike shortOption() and longOption(), the three text lookups from here on throw for an index
// outside the table.
std::string SolverArgsParser::description(unsigned int index) const {
	if (index >= NUM_OPTIONS)
		throw Exception("Missing implementation.", "[SolverArgsParser::description]");
	return SOLVER_OPTIONS[index].description;
}


std::string SolverArgsParser::descriptionValue(unsigned int index) const {
	if (index >= NUM_OPTIONS)
		throw Exception("Missing implementation.", "[SolverArgsParser::descriptionValue]");
	return SOLVER_OPTIONS[index].valueDescription;
}


std::string SolverArgsParser::defaultValue(unsigned int index) const {
	if (index >= NUM_OPTIONS)
		throw Exception("Missing implementation.", "[SolverArgsParser::defaultValue]");
	return SOLVER_OPTIONS[index].defaultValue;
}


// An empty list is returned for options without a fixed set of values, and for an index outside
// the table.
std::vector<std::string> SolverArgsParser::acceptedValues(unsigned int index) const {
	switch (index) {
		case DO_VERBOSITY_LEVEL:	return { "0", "1", "2", "3" };
		case DO_RESTART_FROM:
		case DO_OUTPUT_DIR:
		case DO_PARALLEL_THREADS:	return {};
		case DO_INTEGRATOR:			return { "auto", "CVode", "ImplicitEuler", "RK" };
		case DO_LES_SOLVER:			return { "auto", "BTridiag", "Band", "GMRES", "BiCGStab", "TFQMR" };
		case DO_PRECONDITIONER:		return { "auto", "Band", "ILU" };
		// The table rows without a case of their own are true/false switches. A new option with
		// other values needs its own case, or it would be offered as a switch.
		default:
			if (index < NUM_OPTIONS)
				return { "true", "false" };
			return {};
	}
}


// The short name is the lookup key wherever the row has one, and the long name otherwise. option()
// follows the same rule, so both address the same entry.
bool SolverArgsParser::hasOption(unsigned int index) const {
	const char shortName = shortOption(index);
	return shortName != 0 ? ArgParser::hasOption(shortName) : ArgParser::hasOption(longOption(index));
}


std::string SolverArgsParser::option(unsigned int index) const {
	const char shortName = shortOption(index);
	return shortName != 0 ? ArgParser::option(shortName) : ArgParser::option(longOption(index));
}


// An option with a short name counts as enabled only if its text is exactly "true"; one with just
// a long name is left to the base class.
bool SolverArgsParser::flagEnabled(unsigned int index) const {
	const char shortName = shortOption(index);
	if (shortName != 0)
		return ArgParser::option(shortName) == "true";
	// An empty name means the index lies outside the table, so there is nothing to ask the base
	// class for.
	const std::string longName = longOption(index);
	if (longName.empty())
		return false;
	return ArgParser::flagEnabled(longName);
}


// optionIndex() signals "not registered" with m_options.size(). That test has to come before
// hasOption(), which is then asked only about registered options.
bool SolverArgsParser::optionGiven(unsigned int index) const {
	// derived parsers may have removed an option; a missing option counts as not given
	if (optionIndex(shortOption(index), longOption(index)) == m_options.size())
		return false;
	return hasOption(index);
}


// Argument 0 is the executable and argument 1 the project file. The project file is stored last,
// so if one of the read methods throws, m_projectFile is still empty from the reset.
void SolverArgsParser::parse(int argc, const char * const argv[]) {
	resetParsedValues();
	ArgParser::parse(argc, argv);

	std::string projectFileText;
	if (!m_args.empty())
		m_executablePath = m_args[0];
	if (m_args.size() > 1)
		projectFileText = stripFileUri(m_args[1]);

	// Registration is checked first because a derived parser may have removed the option. The
	// value is tested rather than mere presence, so a switch set to "false" requests no restart.
	if (optionIndex(shortOption(DO_RESTART), longOption(DO_RESTART)) != m_options.size() &&
		flagEnabled(DO_RESTART))
	{
		m_restartRequested = true;
	}
	readRestartTime();
	readThreadCount();
	readSolverNames();

	// Command-line texts are UTF-8 already on this platform, so the project file and the
	// output directory are taken as given.
	m_projectFile = projectFileText;
}


// Reads a number and a unit name, then stores the time in seconds. With h as the hour, "1.5 h"
// gives the value 1.5 and the unit "h", which converts to 5400.
void SolverArgsParser::readRestartTime() {
	if (!optionGiven(DO_RESTART_FROM))
		return;
	// Both flags are set before the text is read. If reading fails, m_restartFromRequested
	// together with a time of -1 is what lets handleErrors() recognise the bad argument.
	m_restartRequested = true;
	m_restartFromRequested = true;
	try {
		std::istringstream strm(option(DO_RESTART_FROM));
		// The classic locale fixes the point as decimal separator, whatever global locale the
		// program has set.
		strm.imbue(std::locale::classic());
		double value;
		std::string unitName;
		if (!(strm >> value >> unitName))
			return; // reported by handleErrors()
		const Unit unit(unitName);
		const Unit seconds("s");
		// Units convert into each other only within the same base unit, so a length or temperature
		// unit is refused before convert() is called.
		if (unit.baseId() != seconds.baseId())
			throw Exception("Expected time unit for restart time parameter.", PARSE_LOCATION);
		// Converts in place: value holds seconds afterwards.
		UnitList::instance().convert(unit.id(), seconds.id(), value);
		m_restartTimeSeconds = value;
	}
	catch (Exception & ex) {
		// Also catches the exception thrown a few lines above. The original error is passed on
		// inside the new one, which adds the name of the option.
		throw Exception(ex, MessageFormatter("Invalid value to '--%1' option.").arg(longOption(DO_RESTART_FROM)),
						PARSE_LOCATION);
	}
}


void SolverArgsParser::readThreadCount() {
	m_threadCount = 1;
	if (!optionGiven(DO_PARALLEL_THREADS))
		return;
	const MessageFormatter invalidValue = MessageFormatter("Invalid value to '--%1' option.")
			.arg(longOption(DO_PARALLEL_THREADS));
	// Starts out invalid. Negative numbers are refused, while 0 passes and is stored as it is.
	int count = -1;
	// a whole number and nothing else: "1x" or "1e3" would otherwise be read as 1
	if (!readWholeNumber(option(DO_PARALLEL_THREADS), count) || count < 0)
		throw Exception(invalidValue, PARSE_LOCATION);
	m_threadCount = count;
}


// Splits "GMRES(30)" into the name "GMRES" and the parameter 30; a plain "GMRES" leaves the
// parameter at -1.
void SolverArgsParser::readSolverNames() {
	m_lesSolverName.clear();
	m_lesSolverParameter = -1;
	m_precondName.clear();
	m_precondParameter = -1;

	if (optionGiven(DO_LES_SOLVER)) {
		const std::string value = option(DO_LES_SOLVER);
		std::string name;
		int parameter = -1;
		// Result 0 means name and number, 1 a plain name, 2 parentheses in the wrong order, and 3
		// no whole number between them.
		const int res = splitOptionArgument(value, name, parameter);
		if (res == 2 || res == 3)
			throw Exception(MessageFormatter("Invalid format of --les-solver option, argument was '%1'.").arg(value),
							PARSE_LOCATION);
		m_lesSolverName = name;
		if (res == 0) {
			// Tested only for result 0, since a plain name leaves parameter at -1 and would
			// otherwise be refused.
			if (parameter < 1)
				throw Exception(MessageFormatter("Invalid integer value used in --les-solver option (value in "
												 "parenthesis must be a positive integer), argument was '%1'.")
								.arg(value), PARSE_LOCATION);
			m_lesSolverParameter = parameter;
		}
	}

	if (optionGiven(DO_PRECONDITIONER)) {
		const std::string value = option(DO_PRECONDITIONER);
		std::string name;
		int parameter = -1;
		const int res = splitOptionArgument(value, name, parameter);
		if (res == 2 || res == 3)
			throw Exception(MessageFormatter("Invalid format of --precond option, argument was '%1'.").arg(value),
							PARSE_LOCATION);
		m_precondName = name;
		if (res == 0) {
			// The lower limit is 0 here but 1 for the solver: "Band(0)" is accepted, "GMRES(0)" is
			// not.
			if (parameter < 0)
				throw Exception(MessageFormatter("Invalid integer value used in --precond option (value in "
												 "parenthesis must not be negative), argument was '%1'.")
								.arg(value), PARSE_LOCATION);
			m_precondParameter = parameter;
		}
	}
}


// Each check throws and the handlers below print the message, so one call reports just the first
// problem. The return value true means that an error was reported.
bool SolverArgsParser::handleErrors(std::ostream & errStream) const {
	try {
		// an option the program does not know (misspelt, or one it no longer has) would be lost
		// without a word and the run would start afresh, rewriting every result file
		const std::string unknown = unknownOptionsText();
		if (!unknown.empty())
			throw Exception(unknown, HANDLE_ERRORS_LOCATION);
		const std::string repeated = repeatedOptionsText();
		if (!repeated.empty())
			throw Exception(repeated, HANDLE_ERRORS_LOCATION);
		// "--output-dir=" or "-o dir" would run with the default output directory, and the
		// separate word would be taken as the project file
		const std::string withoutValue = missingValueText();
		if (!withoutValue.empty())
			throw Exception(withoutValue, HANDLE_ERRORS_LOCATION);
		if (!m_projectFile.isValid())
			throw Exception("Missing or invalid project file argument.", HANDLE_ERRORS_LOCATION);
		const std::string surplus = surplusArgumentsText("project file");
		if (!surplus.empty())
			throw Exception(surplus, HANDLE_ERRORS_LOCATION);

		if (m_restartFromRequested) {
			// The option itself has to be asked: parse() sets m_restartRequested for either of the
			// two restart options, so that member can't show whether both were given.
			if (flagEnabled(DO_RESTART))
				throw Exception(MessageFormatter("Cannot have both '--%1' and '--%2' options.")
								.arg(longOption(DO_RESTART)).arg(longOption(DO_RESTART_FROM)), HANDLE_ERRORS_LOCATION);
			// Reached, for example, with "5" as the argument: the number is read, the unit name is
			// missing, and the time stays at -1.
			if (m_restartTimeSeconds == -1)
				throw Exception(MessageFormatter("Invalid or missing time-unit argument for option '--%1'.")
								.arg(longOption(DO_RESTART_FROM)), HANDLE_ERRORS_LOCATION);
		}

		int level = 0;
		// On failure the inner exception gives the reason and the outer one names the option, so
		// the message stack shows both.
		if (!readWholeNumber(option(DO_VERBOSITY_LEVEL), level))
			throw Exception(Exception(MessageFormatter("'%1' is not a whole number.").arg(option(DO_VERBOSITY_LEVEL)),
									  HANDLE_ERRORS_LOCATION),
							MessageFormatter("Invalid argument for option '--%1'.").arg(longOption(DO_VERBOSITY_LEVEL)),
							HANDLE_ERRORS_LOCATION);
		if (level < 0 || level > 4)
			throw Exception(MessageFormatter("Invalid argument for option '--%1', number must be in the range 0..4.")
							.arg(longOption(DO_VERBOSITY_LEVEL)), HANDLE_ERRORS_LOCATION);
	}
	catch (Exception & ex) {
		// The colour applies to the console as a whole, so each handler sets it back after its
		// last message.
		setConsoleTextColor(COLOR_ERROR);
		ex.writeMessageStack();
		postFormattedMessage(MessageFormatter("Use '%1 --help' for help.").arg(m_applicationName),
							 MessageType::Error, HANDLE_ERRORS_LOCATION, -1);
		setConsoleTextColor(COLOR_DEFAULT);
		return true;
	}
	catch (std::exception & ex) {
		setConsoleTextColor(COLOR_ERROR);
		// Standard exceptions have no message stack, so their text goes to errStream directly.
		errStream << ex.what() << std::endl;
		errStream << "\nUse '" << m_applicationName << " --help' for help." << std::endl;
		setConsoleTextColor(COLOR_DEFAULT);
		return true;
	}
	return false;
}


void SolverArgsParser::printHelp(std::ostream & out) const {
	out << "Syntax: " << m_applicationName << " [options] <project file>\n\n";
	printFlags(out, 79, 26);
	printOptions(out, 79, 26);
	const std::string & app = m_applicationName;
	out << "\nExamples:\n\n"
		<< "Starting solver\n> " << app << " <project file>\n\n"
		<< "Starting solver with different LES solver\n> " << app << " --les-solver=GMRES <project file>\n\n"
		<< "Starting solver with GMRES(30) and band preconditioner\n> " << app
		<< " --les-solver=GMRES(30) --precond=Band <project file>\n\n"
		<< "Starting solver with GMRES(30) and band preconditioner with user-defined half-bandwidth\n> " << app
		<< " --les-solver=GMRES(30) --precond=Band(1) <project file>\n";
}


void SolverArgsParser::printManPage(std::ostream & out) const {
	ArgParser::printManPage(out);
}


// For "GMRES(30)" the parentheses are at 5 and 8, so the name is the first 5 characters and the
// number text is the 2 characters from position 6. Without both parentheses the whole text becomes
// the name and parameter is left untouched.
int splitOptionArgument(const std::string & value, std::string & name, int & parameter) {
	const std::size_t openPos = value.find('(');
	const std::size_t closePos = value.find(')');
	if (openPos == std::string::npos || closePos == std::string::npos) {
		name = value;
		return 1;
	}
	name = value.substr(0, openPos);
	// Has to precede the substr() below: with ")" before "(" the unsigned length closePos -
	// openPos - 1 would wrap around to a huge value.
	if (openPos > closePos)
		return 2;
	// a whole number and nothing else: "30x" would otherwise be read as 30
	if (!readWholeNumber(value.substr(openPos + 1, closePos - openPos - 1), parameter))
		return 3;
	return 0;
}

} // namespace ZEK
