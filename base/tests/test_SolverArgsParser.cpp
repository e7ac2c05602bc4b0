/*
 * Checks how a solver's command line becomes settings and how unusable input is refused. Each test
 * feeds a word list to a parser and then reads its public fields, the exception it threw or the
 * messages it posted. Errors come in two stages: parse() throws for values it cannot read, such as
 * a thread count of "many", while handleErrors() runs afterwards on what was stored and posts its
 * refusals, followed by a help hint, through the message handler. A CapturingHandler therefore has
 * to exist before the call whose messages are to be compared. Several tests sweep the parser's own
 * option table instead of a fixed list, so an option added to the table is covered as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/SolverArgsParser.h>

#include "ArgParserTestHelpers.h"

using ArgParserTest::ArgVector;
using ArgParserTest::CapturingHandler;
using ArgParserTest::messageStack;
using ZEK::SolverArgsParser;

namespace {

// Each pair holds a message text first and its location second. The cause stands at the front and
// context added on the way out at the back, so stack.back() is the outermost message.
typedef std::vector<std::pair<std::string, std::string> > MessageStack;

// The first element of args stands for the program name, so real arguments begin at index 1. The
// ArgVector is local and gone on return, while the tests go on reading the parser's fields.
void parse(SolverArgsParser & parser, const std::vector<std::string> & args) {
	ArgVector argv(args);
	parser.parse(argv.argc(), argv.argv());
}

/*! Parses and returns the message stack of the exception thrown by parse (empty when none). */
MessageStack parseError(SolverArgsParser & parser, const std::vector<std::string> & args) {
	// Only ZEK::Exception is turned into a stack. An exception of another type leaves this
	// function and fails the running test, so an empty result means that parse() came to its end.
	try {
		parse(parser, args);
	}
	catch (ZEK::Exception & ex) {
		return messageStack(ex);
	}
	return MessageStack();
}

/*! The calling sequence of a solver program: parse, built-in options, version, argument
	checks. Returns the program's exit code; errors are posted through the message handler.
*/
int runSolverCommandLine(SolverArgsParser & parser, const std::vector<std::string> & args,
						 std::ostream & out, std::ostream & err)
{
	// A value that parse() cannot read ends the run before anything is printed. With
	// "--les-solver=GMRES(0)" the exit code is 1, and the one posted message comes from the
	// exception, without the help hint that handleErrors() would add.
	try {
		parse(parser, args);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return 1;
	}
	// The built-in options have to be served before handleErrors(): "--help" alone has no project
	// file and would be refused there, yet it must print the page and exit with 0. A true result
	// ends the run. "--cmd-line" and "--options-left" print their text too, but let the run go on
	// to the checks below.
	if (parser.processDefaultOptions(out))
		return 0;
	// The version is also answered ahead of the argument checks, because "-v" without a project
	// file is a valid call with exit code 0.
	if (parser.flagEnabled(SolverArgsParser::DO_VERSION)) {
		out << "version info\n";
		return 0;
	}
	if (parser.handleErrors(err))
		return 1;
	return 0;
}

/*! Solver parser as the solver programs derive it: restart-from removed, integrator,
	les-solver and precond replaced by records with the program's own texts.
*/
class ProgramParser : public SolverArgsParser {
public:
	// The table shrinks from 19 to 15 records and grows again to 18, so the three replaced options
	// end up at positions 15 to 17. The position is looked up by long name in each round because
	// every erase shifts the records behind it; the 0 stands for "no short name".
	ProgramParser() {
		m_applicationName = "KorvinaSolver";
		for (const char * name : { "restart-from", "integrator", "les-solver", "precond" })
			m_options.erase(m_options.begin() + static_cast<long>(optionIndex(0, name)));
		// The records are added again because a base class constructor cannot reach overrides of a
		// derived class. Here, in the body of this constructor, description(i) already calls the
		// version below, so the les-solver record gets the program's own text. An override in a
		// class derived from this one would not be used at this point.
		for (unsigned int i : { DO_INTEGRATOR, DO_LES_SOLVER, DO_PRECONDITIONER })
			addOption(shortOption(i), longOption(i), description(i), descriptionValue(i), defaultValue(i));
	}
	std::string description(unsigned int index) const override {
		// Just the les-solver text differs. All other indices go to the base class, including
		// those out of range, for which it throws.
		if (index == DO_LES_SOLVER)
			return "Specify an alternative linear equation system solver: ADI, BTridiag, Band, Dense, GMRES, BiCGStab";
		return SolverArgsParser::description(index);
	}
};

/*! The messages the solver's parser gives for the command line (the parser is kept for further
	questions); handleErrors() must report them. */
std::vector<std::string> refusalOf(SolverArgsParser & parser, const std::vector<std::string> & args) {
	// The name has to be set before handleErrors(), whose last message quotes it in "Use
	// 'KorvinaSolver --help' for help.". The handler is created after parse(), so the returned
	// texts are those of handleErrors() alone. A false result is recorded without stopping, and
	// the caller still compares the texts. An exception from parse() is not caught, so callers
	// must pass lines that parse() accepts.
	parser.m_applicationName = "KorvinaSolver";
	parse(parser, args);
	std::ostringstream err;
	CapturingHandler capture;
	EXPECT_TRUE(parser.handleErrors(err));
	return capture.texts();
}

/*! The same for one argument before a project file. */
std::vector<std::string> refusalOf(SolverArgsParser & parser, const std::string & argument) {
	// The line does contain a project file, so a refusal comes from the argument under test and
	// not from a missing file.
	return refusalOf(parser, std::vector<std::string>{ "solver", argument, "p.k6p" });
}

} // namespace


// Fixes the order of the option table, the names and kinds of its records and the defaults of a
// parser that has not parsed anything. The first four options come from the base parser. The
// solver's own indices start after them, so index 4 (verbosity-level) is table position 8.
TEST(SolverArgsParser, OptionTable) {
	SolverArgsParser parser;
	const char * const longNames[] = {
		"help", "man-page", "cmd-line", "options-left",
		"version", "disable-headers", "step-stats", "close-on-exit", "verbosity-level", "restart-info",
		"restart", "restart-from", "disable-periodic-restart-file-writing", "test-init", "output-dir",
		"parallel-threads", "integrator", "les-solver", "precond"
	};
	// Runs parallel to longNames, position by position; 0 marks an option without a short name.
	const char shortNames[] = { 0, 0, 0, 0, 'v', 0, 0, 'x', 0, 0, 'r', 0, 0, 't', 'o', 'p', 0, 0, 0 };
	// A fatal check, because the loops below index the table up to position 18 and would read past
	// the end of a shorter one.
	ASSERT_EQ(parser.m_options.size(), 19u);
	for (std::size_t i = 0; i < 19; ++i) {
		EXPECT_EQ(parser.m_options[i].longName, longNames[i]);
		EXPECT_EQ(parser.m_options[i].shortName, shortNames[i]) << longNames[i];
	}
	// value options: verbosity-level, restart-from, output-dir, parallel-threads, integrator, les-solver, precond
	for (std::size_t i = 0; i < 19; ++i) {
		// Seven positions meet this condition: 8, 11, 14 and 15 to 18. The other twelve are flags.
		// The sweeps further down rest on the same split.
		const bool valueOption = (i == 8 || i == 11 || i == 14 || i >= 15);
		EXPECT_EQ(parser.m_options[i].isFlag, !valueOption) << longNames[i];
	}
	EXPECT_EQ(parser.option(SolverArgsParser::DO_VERBOSITY_LEVEL), "1");
	EXPECT_EQ(parser.option(SolverArgsParser::DO_PARALLEL_THREADS), "1");
	EXPECT_EQ(parser.option(SolverArgsParser::DO_LES_SOLVER), "auto");
	EXPECT_EQ(parser.option(SolverArgsParser::DO_OUTPUT_DIR), "");
	EXPECT_EQ(parser.descriptionValue(SolverArgsParser::DO_RESTART_FROM), "value unit");
	EXPECT_EQ(parser.description(SolverArgsParser::DO_VERBOSITY_LEVEL), "Level of output detail (0-3).");
	// -1 means "not given" for the restart time and the two parameters. Zero would not do for the
	// preconditioner, where "ILU(0)" is a valid input with parameter 0.
	EXPECT_EQ(parser.m_restartTimeSeconds, -1);
	EXPECT_EQ(parser.m_threadCount, 1);
	EXPECT_EQ(parser.m_lesSolverParameter, -1);
	EXPECT_EQ(parser.m_precondParameter, -1);
}


// Index 15 is the first one past the solver's own options 0 to 14, although the table has 19
// records. The lookups fall into two groups: four return a neutral result (0, an empty text, an
// empty list, false), while the three that supply texts for a record throw.
TEST(SolverArgsParser, TableOperationsOutOfRange) {
	SolverArgsParser parser;
	EXPECT_EQ(parser.shortOption(15), 0);
	EXPECT_EQ(parser.longOption(15), "");
	EXPECT_TRUE(parser.acceptedValues(15).empty());
	EXPECT_FALSE(parser.flagEnabled(15u));
	const std::pair<std::function<void()>, std::string> cases[] = {
		{ [&]() { parser.description(15); }, "[SolverArgsParser::description]" },
		{ [&]() { parser.descriptionValue(15); }, "[SolverArgsParser::descriptionValue]" },
		{ [&]() { parser.defaultValue(99); }, "[SolverArgsParser::defaultValue]" },
	};
	// ADD_FAILURE() records a missing exception and lets the loop go on with the next lookup,
	// where FAIL() would leave the test. The lambdas hold the parser by reference, which works
	// because it outlives the array.
	for (const auto & c : cases) {
		try {
			c.first();
			ADD_FAILURE() << "no exception from " << c.second;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(messageStack(ex), MessageStack({ { "Missing implementation.", c.second } }));
		}
	}
}


TEST(SolverArgsParser, AcceptedValues) {
	SolverArgsParser parser;
	typedef std::vector<std::string> L;
	// These lists describe the options and are not a filter on the input: "Dense" is absent from
	// the les-solver list, yet "--les-solver=Dense" passes handleErrors() in a test below.
	EXPECT_EQ(parser.acceptedValues(SolverArgsParser::DO_VERBOSITY_LEVEL), L({ "0", "1", "2", "3" }));
	EXPECT_EQ(parser.acceptedValues(SolverArgsParser::DO_INTEGRATOR), L({ "auto", "CVode", "ImplicitEuler", "RK" }));
	EXPECT_EQ(parser.acceptedValues(SolverArgsParser::DO_LES_SOLVER),
			  L({ "auto", "BTridiag", "Band", "GMRES", "BiCGStab", "TFQMR" }));
	EXPECT_EQ(parser.acceptedValues(SolverArgsParser::DO_PRECONDITIONER), L({ "auto", "Band", "ILU" }));
	// Indices 7, 10 and 11 are restart-from, output-dir and parallel-threads, which take free text
	// or a number. An empty list thus means "no fixed choice", while the flags in the next loop
	// list "true" and "false".
	for (unsigned int i : { 7u, 10u, 11u })
		EXPECT_TRUE(parser.acceptedValues(i).empty()) << i;
	for (unsigned int i : { 0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u })
		EXPECT_EQ(parser.acceptedValues(i), L({ "true", "false" })) << i;
}


TEST(SolverArgsParser, IndexLookups) {
	SolverArgsParser parser;
	// "-x=no" shows the difference between being given and being on: hasOption() is true,
	// flagEnabled() is false. parse() stores the text without complaint; refusing "no" as a flag
	// value is left to handleErrors(), which is not called here.
	parse(parser, { "solver", "p.k6p", "-o=/out", "--disable-headers", "-x=no" });
	// by short name
	EXPECT_TRUE(parser.hasOption(SolverArgsParser::DO_OUTPUT_DIR));
	EXPECT_EQ(parser.option(SolverArgsParser::DO_OUTPUT_DIR), "/out");
	EXPECT_TRUE(parser.hasOption(SolverArgsParser::DO_CLOSE_ON_EXIT));
	EXPECT_FALSE(parser.flagEnabled(SolverArgsParser::DO_CLOSE_ON_EXIT));
	// by long name
	EXPECT_TRUE(parser.flagEnabled(SolverArgsParser::DO_DISABLE_HEADERS));
	EXPECT_FALSE(parser.hasOption(SolverArgsParser::DO_STEP_STATS));
	EXPECT_FALSE(parser.flagEnabled(SolverArgsParser::DO_STEP_STATS));
	// the base lookups stay available
	EXPECT_EQ(parser.option("output-dir"), "/out");
	EXPECT_EQ(parser.option('o'), "/out");
	EXPECT_EQ(parser.m_executablePath.str(), "solver");
	EXPECT_EQ(parser.m_projectFile.str(), "p.k6p");
}


TEST(SolverArgsParser, RestartFrom) {
	// The value is a number and a time unit, with or without blanks around and between them, and
	// the result is in seconds: 1.5 h is 1.5 * 3600 = 5400. The unit sqrt(h) is resolved by
	// squaring, so 2 sqrt(h) becomes 2 * 2 = 4 h, which is 14400 s.
	struct Case {
		std::string	value;
		double		seconds;
	};
	const Case cases[] = {
		{ "10 d", 864000 },
		{ "10d", 864000 },
		{ " 1.5   h ", 5400 },
		{ "30 s", 30 },
		{ "2 sqrt(h)", 14400 },
		// number or unit missing: not read, reported by handleErrors()
		{ "10", -1 },
		{ "d", -1 },
	};
	for (const Case & c : cases) {
		SolverArgsParser parser;
		parse(parser, { "solver", "p.k6p", "--restart-from=" + c.value });
		// Both request flags are set even when the value could not be read. With "10" the time
		// stays at -1 while m_restartFromRequested is true, and this pair is how a missing unit
		// can be told from a command line without the option.
		EXPECT_TRUE(parser.m_restartRequested) << c.value;
		EXPECT_TRUE(parser.m_restartFromRequested) << c.value;
		EXPECT_DOUBLE_EQ(parser.m_restartTimeSeconds, c.seconds) << c.value;
	}

	SolverArgsParser parser;
	// The plain flag asks for a restart without naming a time, so m_restartRequested is set alone.
	// Code that reads m_restartTimeSeconds has to look at m_restartFromRequested first.
	parse(parser, { "solver", "p.k6p", "-r" });
	EXPECT_TRUE(parser.m_restartRequested);
	EXPECT_FALSE(parser.m_restartFromRequested);
	EXPECT_EQ(parser.m_restartTimeSeconds, -1);
}


TEST(SolverArgsParser, RestartFromInvalidUnit) {
	const std::string invalid = "Invalid value to '--restart-from' option.";
	const std::string loc = "[SolverArgsParser::parse]";
	{
		// "m" is a known unit but not one of time, so both messages come from parse() itself. In
		// the next block "parsec" is not known at all: the first message then reports the failed
		// unit lookup, and parse() adds its own message behind it.
		SolverArgsParser parser;
		EXPECT_EQ(parseError(parser, { "solver", "p.k6p", "--restart-from=10 m" }),
				  MessageStack({ { "Expected time unit for restart time parameter.", loc }, { invalid, loc } }));
	}
	{
		SolverArgsParser parser;
		const MessageStack stack = parseError(parser, { "solver", "p.k6p", "--restart-from=10 parsec" });
		// Has to be fatal, since the next lines read elements 0 and 1. The location of the first
		// message is left unchecked; only the outer message is held to a location in parse().
		ASSERT_EQ(stack.size(), 2u);
		EXPECT_EQ(stack[0].first, "Unit 'parsec' not found.");
		EXPECT_EQ(stack[1], MessageStack::value_type(invalid, loc));
	}
}


TEST(SolverArgsParser, ParallelThreads) {
	const std::string invalid = "Invalid value to '--parallel-threads' option.";
	// The thread number is compared only in cases with fails == false. Zero is the smallest
	// accepted count, surrounding blanks are ignored (" 3 " gives 3), and 99999999999 is refused
	// because it exceeds the 2147483647 a 32-bit int can hold.
	struct Case {
		std::vector<std::string>	args;
		int							threads;	// expected thread count, or
		bool						fails;		// parse throws
	};
	const Case cases[] = {
		{ { "solver", "p.k6p" }, 1, false },
		{ { "solver", "p.k6p", "--parallel-threads=0" }, 0, false },
		{ { "solver", "p.k6p", "-p=4" }, 4, false },
		{ { "solver", "p.k6p", "-p=-1" }, 0, true },
		{ { "solver", "p.k6p", "-p=many" }, 0, true },
		// a count is a whole number and nothing else ("1x" and "1e3" were read as 1)
		{ { "solver", "p.k6p", "-p=1x" }, 0, true },
		{ { "solver", "p.k6p", "-p=1e3" }, 0, true },
		{ { "solver", "p.k6p", "-p=2.5" }, 0, true },
		{ { "solver", "p.k6p", "-p=99999999999" }, 0, true },
		{ { "solver", "p.k6p", "-p= 3 " }, 3, false },
	};
	for (const Case & c : cases) {
		SolverArgsParser parser;
		const MessageStack stack = parseError(parser, c.args);
		if (c.fails) {
			// back() on an empty vector is undefined, so an unexpected success has to end the test
			// here. Only the last message is compared, because the text of the cause in front of
			// it differs with the kind of bad value.
			ASSERT_FALSE(stack.empty()) << c.args.back();
			EXPECT_EQ(stack.back(), MessageStack::value_type(invalid, "[SolverArgsParser::parse]"));
		}
		else {
			EXPECT_TRUE(stack.empty()) << c.args.back();
			EXPECT_EQ(parser.m_threadCount, c.threads) << c.args.back();
		}
	}
}


TEST(SolverArgsParser, SolverNames) {
	// An option value is split into a name and an optional number in parentheses. The lower bound
	// depends on the option: les-solver needs at least 1, so GMRES(0) fails, while precond takes
	// 0, so ILU(0) passes and ILU(-1) fails. Without the option the name field stays empty; the
	// default text "auto" is not copied into it.
	struct Case {
		std::string	arg;
		std::string	error;		// expected message of parse, empty when accepted
		std::string	lesName;
		int			lesParameter;
		std::string	precondName;
		int			precondParameter;
	};
	const Case cases[] = {
		{ "", "", "", -1, "", -1 },
		{ "--les-solver=GMRES", "", "GMRES", -1, "", -1 },
		{ "--les-solver=GMRES(30)", "", "GMRES", 30, "", -1 },
		{ "--les-solver=GMRES(1)", "", "GMRES", 1, "", -1 },
		{ "--les-solver=GMRES(0)", "Invalid integer value used in --les-solver option (value in parenthesis must "
								   "be a positive integer), argument was 'GMRES(0)'.", "", -1, "", -1 },
		{ "--les-solver=GMRES(x)", "Invalid format of --les-solver option, argument was 'GMRES(x)'.", "", -1, "", -1 },
		// the parenthesis holds a whole number and nothing else ("30x" was read as 30, "1e308" as 1)
		{ "--les-solver=GMRES(30x)", "Invalid format of --les-solver option, argument was 'GMRES(30x)'.", "", -1, "", -1 },
		{ "--les-solver=GMRES(1e308)", "Invalid format of --les-solver option, argument was 'GMRES(1e308)'.", "", -1, "", -1 },
		{ "--precond=Band(2.5)", "Invalid format of --precond option, argument was 'Band(2.5)'.", "", -1, "", -1 },
		{ "--les-solver=Band)3(", "Invalid format of --les-solver option, argument was 'Band)3('.", "", -1, "", -1 },
		// no closing parenthesis: stored whole as the name
		{ "--les-solver=Band(3", "", "Band(3", -1, "", -1 },
		{ "--precond=ILU(0)", "", "", -1, "ILU", 0 },
		{ "--precond=Band(5)xyz", "", "", -1, "Band", 5 },
		{ "--precond=ILU(-1)", "Invalid integer value used in --precond option (value in parenthesis must not "
							   "be negative), argument was 'ILU(-1)'.", "", -1, "", -1 },
		{ "--precond=ILU()", "Invalid format of --precond option, argument was 'ILU()'.", "", -1, "", -1 },
	};
	for (const Case & c : cases) {
		SolverArgsParser parser;
		std::vector<std::string> args = { "solver", "p.k6p" };
		// An empty word must not be passed on: it would count as a further project file argument
		// and not as "no option".
		if (!c.arg.empty())
			args.push_back(c.arg);
		const MessageStack stack = parseError(parser, args);
		// The whole stack is compared, which also shows that these errors consist of a single
		// message with no cause in front. The fields are not looked at after a throw, hence the
		// continue.
		if (!c.error.empty()) {
			EXPECT_EQ(stack, MessageStack({ { c.error, "[SolverArgsParser::parse]" } })) << c.arg;
			continue;
		}
		EXPECT_TRUE(stack.empty()) << c.arg;
		EXPECT_EQ(parser.m_lesSolverName, c.lesName) << c.arg;
		EXPECT_EQ(parser.m_lesSolverParameter, c.lesParameter) << c.arg;
		EXPECT_EQ(parser.m_precondName, c.precondName) << c.arg;
		EXPECT_EQ(parser.m_precondParameter, c.precondParameter) << c.arg;
	}
}


TEST(SolverArgsParser, SplitOptionArgument) {
	// Result 0 means that name and number were both read, 1 that there is no complete pair of
	// parentheses and the whole text is the name, 2 that the closing one comes before the opening
	// one, and 3 that the text between them is not a whole number. SolverNames shows what parse()
	// makes of them: 2 and 3 become "Invalid format", 1 is accepted.
	struct Case {
		std::string	value;
		int			result;
		std::string	name;
		int			parameter;
	};
	const Case cases[] = {
		{ "GMRES(30)", 0, "GMRES", 30 },
		{ "Band", 1, "Band", -5 },
		{ "Band(3", 1, "Band(3", -5 },
		{ "Band)3(", 2, "Band)3", -5 },
		{ "GMRES(x)", 3, "GMRES", -5 },
		{ "ILU(2)rest", 0, "ILU", 2 },
		{ "(7)", 0, "", 7 },
	};
	for (const Case & c : cases) {
		// Both variables start with values that no case expects as a fresh result. They show that
		// the name is overwritten for each result code, while the parameter changes only with
		// result 0 and otherwise keeps its -5.
		std::string name = "old";
		int parameter = -5;
		EXPECT_EQ(ZEK::splitOptionArgument(c.value, name, parameter), c.result) << c.value;
		EXPECT_EQ(name, c.name) << c.value;
		EXPECT_EQ(parameter, c.parameter) << c.value;
	}
}


TEST(SolverArgsParser, ProjectFileUri) {
	const std::pair<std::string, std::string> cases[] = {
		{ "file:///C:/data/wall.k6p", "C:/data/wall.k6p" },
		{ "FILE:///D:/wall.k6p", "D:/wall.k6p" },
		{ "file:///home/user/wall.k6p", "/home/user/wall.k6p" },
		{ "File://home/wall.k6p", "home/wall.k6p" },
		{ "file:///C:", "/C:" },			// too short for a drive path
		{ "/projects/wall.k6p", "/projects/wall.k6p" },
		{ "wall file.k6p", "wall file.k6p" },
	};
	for (const auto & c : cases) {
		SolverArgsParser parser;
		// parse() keeps the first file and does not object to the second; that refusal belongs to
		// handleErrors(), which this test leaves out.
		parse(parser, { "solver", c.first, "ignored.k6p" });
		EXPECT_EQ(parser.m_projectFile.str(), c.second) << c.first;
	}
}


TEST(SolverArgsParser, HandleErrors) {
	const std::string loc = "[SolverArgsParser::handleErrors]";
	// An empty message list stands for a usable command line, so it also gives the expected return
	// value of handleErrors(). The refusals end with the help hint and, except where a number
	// could not be converted, have one message before it.
	struct Case {
		std::vector<std::string>	args;
		std::vector<std::string>	messages;	// posted messages; empty when the arguments are usable
	};
	const std::string help = "Use 'KorvinaSolver --help' for help.";
	const std::string range = "Invalid argument for option '--verbosity-level', number must be in the range 0..4.";
	const Case cases[] = {
		{ { "solver", "p.k6p" }, {} },
		{ { "solver", "p.k6p", "--verbosity-level=0" }, {} },
		{ { "solver", "p.k6p", "--verbosity-level=4" }, {} },
		{ { "solver", "p.k6p", "-r" }, {} },
		{ { "solver", "p.k6p", "--restart-from=2 h" }, {} },
		{ { "solver" }, { "Missing or invalid project file argument.", help } },
		{ { "solver", "p.k6p", "-r", "--restart-from=10 d" },
		  { "Cannot have both '--restart' and '--restart-from' options.", help } },
		{ { "solver", "p.k6p", "--restart-from=10" },
		  { "Invalid or missing time-unit argument for option '--restart-from'.", help } },
		{ { "solver", "p.k6p", "--verbosity-level=5" }, { range, help } },
		{ { "solver", "p.k6p", "--verbosity-level=-1" }, { range, help } },
		{ { "solver", "p.k6p", "--verbosity-level=abc" },
		  { "'abc' is not a whole number.", "Invalid argument for option '--verbosity-level'.", help } },
		// a number with text after it is no level ("2x" read as 2 before)
		{ { "solver", "p.k6p", "--verbosity-level=2x" },
		  { "'2x' is not a whole number.", "Invalid argument for option '--verbosity-level'.", help } },
		{ { "solver", "p.k6p", "--verbosity-level=2.5" },
		  { "'2.5' is not a whole number.", "Invalid argument for option '--verbosity-level'.", help } },
		{ { "solver", "p.k6p", "--verbosity-level=1e0" },
		  { "'1e0' is not a whole number.", "Invalid argument for option '--verbosity-level'.", help } },
		// the project file is checked first
		{ { "solver", "--verbosity-level=9" }, { "Missing or invalid project file argument.", help } },
		// an option the parser does not know never starts a run (a misspelt --restart would begin
		// every result file anew); it is named before anything else
		{ { "solver", "p.k6p", "--restrat" }, { "Unknown option '--restrat'.", help } },
		{ { "solver", "p.k6p", "--restart=true", "-q" }, { "Unknown option '-q'.", help } },
		{ { "solver", "-z", "--no-such-option=1" }, { "Unknown options '-z', '--no-such-option=1'.", help } },
		{ { "solver", "p.k6p", "-", "-r" }, { "Unknown option '-'.", help } },
		// a negative number is an argument, not an option (here a second project file)
		{ { "solver", "p.k6p", "-3" }, { "Only one project file may be given: 'p.k6p', '-3'.", help } },
	};
	for (const Case & c : cases) {
		SolverArgsParser parser;
		parser.m_applicationName = "KorvinaSolver";
		parse(parser, c.args);
		std::ostringstream err;
		CapturingHandler capture;
		// The checks have an order, and the first one that fails is the one reported. "-z
		// --no-such-option=1" without a project file names the unknown options, and
		// "--verbosity-level=9" without one names the missing file.
		EXPECT_EQ(parser.handleErrors(err), !c.messages.empty()) << c.args.back();
		EXPECT_EQ(capture.texts(), c.messages) << c.args.back();
		EXPECT_EQ(err.str(), "");
		// The error stream stays empty because these refusals travel through the message handler.
		// The stream is used for exceptions of other types, as a later test shows.
		for (const ArgParserTest::CapturedMessage & m : capture.m_messages)
			EXPECT_EQ(m.type, ZEK::MessageType::Error);
		if (!capture.m_messages.empty()) {
			const ArgParserTest::CapturedMessage & last = capture.m_messages.back();
			EXPECT_EQ(last.location, loc);
			EXPECT_EQ(last.level, -1);
			// The last two messages come from handleErrors() itself. A third one in front, such as
			// "'abc' is not a whole number.", belongs to the conversion and its location is not
			// checked. Reading size() - 2 relies on each refusal having at least two messages.
			EXPECT_EQ(capture.m_messages[capture.m_messages.size() - 2].location, loc);
		}
	}
}


// every option of the table, named twice in any of its forms, is refused by its name before
// anything else is checked: only one of the values could be used
TEST(SolverArgsParser, OptionsGivenTwiceAreRefused) {
	const std::string help = "Use 'KorvinaSolver --help' for help.";
	std::vector<std::vector<std::string> > lines;
	std::vector<std::string> names;
	const SolverArgsParser table;
	for (const ZEK::ArgParser::OptionRecord & rec : table.m_options) {
		// The value must be one that parse() accepts, since an exception there would end the test
		// before handleErrors() is reached: "-p=a" would throw, so parallel-threads uses its
		// default "1". Restart-from has no default and gets a time with a unit; output-dir, also
		// without one, gets "a".
		const std::string value = rec.isFlag ? "true"
			: !rec.defaultValue.empty() ? rec.defaultValue : rec.longName == "restart-from" ? "2 h" : "a";
		const std::string longForm = "--" + rec.longName + "=" + value;
		lines.push_back({ "solver", longForm, "p.k6p", longForm });
		names.push_back(rec.longName);
		if (rec.shortName != 0) {
			// Mixes the short and the long form to show that both count as the same option. The
			// line has no project file, so it also shows that the repetition is reported before
			// the missing file.
			lines.push_back({ "solver", std::string("-") + rec.shortName + "=" + value, longForm });
			names.push_back(rec.longName);
		}
	}
	// Guards against a sweep that tests nothing. The table gives 19 long lines and 6 more for v,
	// x, r, t, o and p, 25 in total. Each entry of lines has its expected option name at the same
	// index in names.
	ASSERT_GE(lines.size(), table.m_options.size());
	// the values differ
	lines.push_back({ "solver", "p.k6p", "--output-dir=a", "--output-dir=b" });
	names.push_back("output-dir");
	lines.push_back({ "solver", "p.k6p", "--les-solver=Dense", "--les-solver=Band" });
	names.push_back("les-solver");
	for (std::size_t i = 0; i < lines.size(); ++i) {
		SCOPED_TRACE(lines[i][1] + " " + lines[i].back());
		SolverArgsParser parser;
		EXPECT_EQ(refusalOf(parser, lines[i]), std::vector<std::string>({ "Option '" + names[i] + "' is given twice.", help }));
	}
	// given once each, the same options are taken
	SolverArgsParser parser;
	parse(parser, { "solver", "p.k6p", "--output-dir=a", "--les-solver=Dense", "-v", "--test-init" });
	std::ostringstream err;
	CapturingHandler capture;
	EXPECT_FALSE(parser.handleErrors(err));
}


// every flag of the table takes "true" or "false" after "=", or nothing: "-t=1" read as off ran the
// whole simulation over the earlier results where the user asked to stop after the set-up
TEST(SolverArgsParser, FlagsTakeOnlyTrueOrFalse) {
	const std::string help = "Use 'KorvinaSolver --help' for help.";
	const SolverArgsParser table;
	// Counts the refused forms so that an empty table or a wrong isFlag cannot let the test pass
	// without checking anything. Twelve flags with three forms each and four short forms give 40,
	// well above the bound of 12.
	std::size_t swept = 0;
	for (const ZEK::ArgParser::OptionRecord & rec : table.m_options) {
		if (!rec.isFlag)
			continue;
		const std::string longName = "--" + rec.longName;
		// The comparison is exact, so "TRUE" is refused although "true" is taken. A short form
		// such as "-x=1" is reported under the long name of its flag.
		std::vector<std::pair<std::string, std::string> > refused = { { longName + "=1", "1" },
			{ longName + "=TRUE", "TRUE" }, { longName + "=no", "no" } };
		if (rec.shortName != 0)
			refused.push_back({ std::string("-") + rec.shortName + "=1", "1" });
		for (const auto & r : refused) {
			SCOPED_TRACE(r.first);
			SolverArgsParser parser;
			EXPECT_EQ(refusalOf(parser, r.first), std::vector<std::string>({ "Invalid value '" + r.second + "' of flag "
				+ rec.longName + ": give the flag alone, or as '" + longName + "=true' or '" + longName + "=false'.",
				help }));
			++swept;
		}
		for (const std::string & taken : { longName, longName + "=true", longName + "=false" }) {
			SCOPED_TRACE(taken);
			SolverArgsParser parser;
			parser.m_applicationName = "KorvinaSolver";
			parse(parser, { "solver", taken, "p.k6p" });
			// Asks for the value check on its own, where an empty text means no complaint.
			// handleErrors() would mix in its other checks.
			EXPECT_EQ(parser.missingValueText(), "");
		}
	}
	EXPECT_GE(swept, 4u * 3u);
}


// every short flag of the table glued to another one, or to a digit, is refused with the form that
// works and nothing of it is taken: "-xt" ran the whole period, "-xr" started afresh and rewrote every
// result file, "-t0" read as on; "--flag=" and "--flag= " are refused as values a flag cannot have
TEST(SolverArgsParser, GluedShortFlagsAndEmptyFlagValuesAreRefused) {
	const std::string help = "Use 'KorvinaSolver --help' for help.";
	const SolverArgsParser table;
	// The pointers refer to records inside table.m_options. They stay valid because table is const
	// and lives until the end of the test.
	std::vector<const ZEK::ArgParser::OptionRecord *> shortFlags;
	for (const ZEK::ArgParser::OptionRecord & rec : table.m_options)
		if (rec.isFlag && rec.shortName != 0)
			shortFlags.push_back(&rec);
	ASSERT_GE(shortFlags.size(), 4u);	// version, close-on-exit, restart, test-init
	std::vector<std::pair<std::string, std::string> > refused;
	for (const ZEK::ArgParser::OptionRecord * a : shortFlags) {
		const std::string first = std::string("-") + a->shortName;
		for (const ZEK::ArgParser::OptionRecord * b : shortFlags) {
			const std::string second = std::string("-") + b->shortName;
			// Two known flags glued together, also the same one twice, get a hint that spells out
			// the working form: "-xt" leads to '-x -t'. The four short flags give 4 * 4 = 16 such
			// pairs.
			refused.push_back({ first + b->shortName, "Unknown option '" + first + b->shortName
				+ "': short options are given one at a time, e.g. '" + first + " " + second + "'." });
		}
		// With "=true" behind it, even a pair of known flags gets the other hint, the one for a
		// digit after the flag: "-xv=true" is told that a short option is one character after the
		// dash.
		const std::string gluedWithValue = first + shortFlags.front()->shortName + "=true";
		for (const std::string & glued : { first + "0", first + "1", gluedWithValue })
			refused.push_back({ glued, "Unknown option '" + glued + "': a short option is one character after the "
				"dash, e.g. '" + first + "'." });
		refused.push_back({ first + "=", "Missing value of flag " + a->longName + ": give the flag alone, or as '--"
			+ a->longName + "=true' or '--" + a->longName + "=false'." });
	}
	for (const ZEK::ArgParser::OptionRecord & rec : table.m_options) {
		if (!rec.isFlag)
			continue;
		const std::string text = "Missing value of flag " + rec.longName + ": give the flag alone, or as '--"
			+ rec.longName + "=true' or '--" + rec.longName + "=false'.";
		refused.push_back({ "--" + rec.longName + "=", text });
		// A value of blanks and tabs counts as missing, with the same text as nothing at all after
		// "=".
		refused.push_back({ "--" + rec.longName + "= \t", text });
	}
	for (const auto & r : refused) {
		SCOPED_TRACE(r.first);
		SolverArgsParser parser;
		EXPECT_EQ(refusalOf(parser, r.first), std::vector<std::string>({ r.second, help }));
		// Refusing is not enough: no part of the word may have taken effect. For "-xr" neither
		// close-on-exit nor restart may be on, so the flags are read back after the refusal.
		EXPECT_FALSE(parser.m_restartRequested);
		for (const ZEK::ArgParser::OptionRecord * f : shortFlags)
			EXPECT_FALSE(parser.flagEnabled(f->longName)) << f->longName;
	}
	// one at a time the same flags are taken
	std::vector<std::string> line = { "solver", "p.k6p" };
	// Leaves "-x" and "-t", the two flags asked for at the end, given as separate words.
	for (const ZEK::ArgParser::OptionRecord * f : shortFlags)
		if (f->longName != "version" && f->longName != "restart")
			line.push_back(std::string("-") + f->shortName);
	SolverArgsParser parser;
	parse(parser, line);
	std::ostringstream err;
	CapturingHandler capture;
	EXPECT_FALSE(parser.handleErrors(err)) << ::testing::PrintToString(capture.texts());
	EXPECT_TRUE(parser.flagEnabled(SolverArgsParser::DO_TEST_INIT));
	EXPECT_TRUE(parser.flagEnabled(SolverArgsParser::DO_CLOSE_ON_EXIT));
}


// every value option of the table named without its text - empty after "=", the value as the next
// word or glued to the short name - is refused with the form that works: it would otherwise run with
// the default (output to the default folder) or take the value for the project file
TEST(SolverArgsParser, ValueOptionsWithoutTheirValueAreRefused) {
	const std::string help = "Use 'KorvinaSolver --help' for help.";
	const SolverArgsParser table;
	std::size_t swept = 0;
	for (const ZEK::ArgParser::OptionRecord & rec : table.m_options) {
		if (rec.isFlag)
			continue;
		const std::string longName = "--" + rec.longName;
		// A value is taken only after "=". In the last form "d1" is therefore a plain argument,
		// which makes two project files together with "p.k6p"; the missing value is still what
		// gets reported, so this check comes before the one for the number of files.
		std::vector<std::vector<std::string> > lines = {
			{ "solver", longName + "=", "p.k6p" },
			{ "solver", longName + "= ", "p.k6p" },
			{ "solver", "p.k6p", longName },
			{ "solver", longName, "d1", "p.k6p" },
		};
		if (rec.shortName != 0) {
			const std::string shortName = std::string("-") + rec.shortName;
			lines.push_back({ "solver", shortName + "=", "p.k6p" });
			lines.push_back({ "solver", shortName, "d1", "p.k6p" });
			lines.push_back({ "solver", shortName + "d1", "p.k6p" });
		}
		for (const std::vector<std::string> & line : lines) {
			SCOPED_TRACE(line[1] + " " + line[2]);
			SolverArgsParser parser;
			// The refusal must come from handleErrors(), so parse() has to let an empty value
			// pass. For "-p=" it does not throw, unlike for "-p=many".
			EXPECT_EQ(refusalOf(parser, line), std::vector<std::string>({ "Missing value of option " + rec.longName +
				": a value is needed after '" + longName + "='.", help }));
			++swept;
		}
	}
	// Seven value options with four long forms give 28 lines, and -o and -p add three each, 34 in
	// total against the bound of 32. Dropping a single option from the sweep would already fall
	// below it.
	EXPECT_GE(swept, 8u * 4u);
	// with "=" the same options are taken, and the project file is the word after them
	SolverArgsParser parser;
	parse(parser, { "solver", "-o=d1", "--verbosity-level=2", "p.k6p" });
	std::ostringstream err;
	CapturingHandler capture;
	EXPECT_FALSE(parser.handleErrors(err));
	EXPECT_EQ(parser.option(SolverArgsParser::DO_OUTPUT_DIR), "d1");
	EXPECT_EQ(parser.m_projectFile.str(), "p.k6p");
}


// only the first project file would be run: a second (or a third) one is refused with the names
TEST(SolverArgsParser, MoreThanOneProjectFileIsRefused) {
	const std::string help = "Use 'KorvinaSolver --help' for help.";
	// Arguments are listed in command line order, with options between them left out. They are
	// counted and not compared: the same name twice is refused, and so is an empty word. The word
	// after "-t" is a project file, since a flag does not take the next word as its value.
	struct Case { std::vector<std::string> args; std::string message; };
	const Case cases[] = {
		{ { "solver", "a.k6p", "missing.k6p" }, "Only one project file may be given: 'a.k6p', 'missing.k6p'." },
		{ { "solver", "-t", "a.k6p", "a.k6p" }, "Only one project file may be given: 'a.k6p', 'a.k6p'." },
		{ { "solver", "a.k6p", "-o=d", "b.k6p", "c.k6p" },
		  "Only one project file may be given: 'a.k6p', 'b.k6p', 'c.k6p'." },
		{ { "solver", "a.k6p", "" }, "Only one project file may be given: 'a.k6p', ''." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.args.back());
		SolverArgsParser parser;
		parser.m_applicationName = "KorvinaSolver";
		parse(parser, c.args);
		std::ostringstream err;
		CapturingHandler capture;
		EXPECT_TRUE(parser.handleErrors(err));
		EXPECT_EQ(capture.texts(), std::vector<std::string>({ c.message, help }));
	}
}


TEST(SolverArgsParser, HandleErrorsReportsOtherExceptionsToStream) {
	// a derived table that fails with a standard exception while the options are checked
	class FailingParser : public SolverArgsParser {
	public:
		// Throws for one index and only once m_fail is set. The flag stays off while the parser is
		// built and parses, so the exception arises inside handleErrors(), which is the call under
		// test.
		char shortOption(unsigned int index) const override {
			if (m_fail && index == DO_VERBOSITY_LEVEL)
				throw std::runtime_error("table broken");
			return SolverArgsParser::shortOption(index);
		}
		bool m_fail = false;
	};
	FailingParser parser;
	parser.m_applicationName = "KorvinaSolver";
	parse(parser, { "solver", "p.k6p" });
	parser.m_fail = true;
	std::ostringstream err;
	CapturingHandler capture;
	EXPECT_TRUE(parser.handleErrors(err));
	// An exception that is not a ZEK::Exception has no message stack to post. Its text goes to the
	// stream instead, followed by a blank line and the help hint, and the handler receives
	// nothing. handleErrors() still returns true, so the caller stops.
	EXPECT_EQ(err.str(), "table broken\n\nUse 'KorvinaSolver --help' for help.\n");
	EXPECT_TRUE(capture.m_messages.empty());
}


TEST(SolverArgsParser, HelpPage) {
	SolverArgsParser parser;
	parser.m_applicationName = "KorvinaSolver";
	std::ostringstream out;
	parser.printHelp(out);
	const std::string text = out.str();
	const std::string pad26(26, ' ');

	// The expected text is exactly 55 characters long, the length given to substr(). A longer
	// program name needs a larger number.
	EXPECT_EQ(text.substr(0, 55), "Syntax: KorvinaSolver [options] <project file>\n\nFlags:\n");
	// A short name shares the line with its description: "  -v, --version" has 15 characters and
	// is filled up with 10 blanks to 25. A name that already fills the column, such as "
	// --verbosity-level=<0-4>" with exactly 25, stands on its own line, and the description
	// follows with an indent of 26.
	const std::string expectedParts[] = {
		// name column padded to 25 characters, descriptions from column 27
		"\n  -v, --version" + std::string(10, ' ') + " Show solver version info.\n",
		"\n  --help" + std::string(17, ' ') + " Prints the help page.\n",
		"\n  --disable-periodic-restart-file-writing  \n" +
			pad26 + "Disable periodic restart file writing (do not write\n" +
			pad26 + "restart file during simulation, only at end of\n" +
			pad26 + "simulation).\n",
		"\n\nOptions:\n  --verbosity-level=<0-4>  \n" + pad26 + "Level of output detail (0-3).\n",
		"\n  -p, --parallel-threads=<0...MaxNumThreads>  \n" +
			pad26 + "Number of threads asked for; accepted for\n" +
			pad26 + "compatibility, the solver computes on one thread.\n",
		"\n  --restart-from=<value unit>  \n" + pad26 + "Continue stopped simulation from the given restart\n",
	};
	for (const std::string & part : expectedParts)
		EXPECT_NE(text.find(part), std::string::npos) << part;

	const std::string examples =
		"\n\nExamples:\n\n"
		"Starting solver\n> KorvinaSolver <project file>\n\n"
		"Starting solver with different LES solver\n> KorvinaSolver --les-solver=GMRES <project file>\n\n"
		"Starting solver with GMRES(30) and band preconditioner\n"
		"> KorvinaSolver --les-solver=GMRES(30) --precond=Band <project file>\n\n"
		"Starting solver with GMRES(30) and band preconditioner with user-defined half-bandwidth\n"
		"> KorvinaSolver --les-solver=GMRES(30) --precond=Band(1) <project file>\n";
	// Fatal because the sizes are unsigned: with a shorter text the subtraction below would wrap
	// to a huge position and substr() would throw.
	ASSERT_GE(text.size(), examples.size());
	EXPECT_EQ(text.substr(text.size() - examples.size()), examples);

	// every option of the flag and option blocks is wrapped to 79 columns
	std::istringstream lines(text.substr(0, text.size() - examples.size()));
	std::string line;
	while (std::getline(lines, line))
		EXPECT_LE(line.size(), 79u) << line;
}


TEST(SolverArgsParser, ManPageIsBaseManPage) {
	SolverArgsParser parser;
	parser.m_applicationName = "KorvinaSolver";
	std::ostringstream out;
	parser.printManPage(out);
	const std::string text = out.str();
	// Compares 25 characters, up to the blank after the empty quotes; what follows in the title
	// line is left open. The program name appears in upper case here but unchanged in the
	// synopsis.
	EXPECT_EQ(text.substr(0, 25), ".TH \"KORVINASOLVER\" 1 \"\" ");
	EXPECT_NE(text.find(".IP \"\\fB\\-v\\fR, \\fB\\-\\-version\\fR\" 4\nShow solver version info.\n"),
			  std::string::npos);
	EXPECT_NE(text.find(".SH OPTIONS\n.IP \"\\fB\\-\\-verbosity-level\\fR=<0-4>\" 4\n"), std::string::npos);
	// the synopsis names the project file, the description says what the solver does and writes
	EXPECT_NE(text.find(".SH SYNOPSIS\n.B KorvinaSolver\\fR [options] <project file>\n"), std::string::npos) << text;
	const std::size_t description = text.find(".SH DESCRIPTION\n");
	ASSERT_NE(description, std::string::npos);
	// 16 is the length of ".SH DESCRIPTION\n", so the body starts right after the heading and ends
	// before the flags. Searching this part alone keeps a word such as "results" from being found
	// in an option text. The fatal check above is needed because the position enters the
	// arithmetic.
	const std::string body = text.substr(description + 16, text.find(".SH FLAGS") - description - 16);
	for (const char * part : { "project file", "one thread", "results", "log/screenlog.txt", "var/restart.bin", "exit code" })
		EXPECT_NE(body.find(part), std::string::npos) << part << "\n" << body;
}


TEST(SolverArgsParser, DerivedParserReplacesOptions) {
	ProgramParser parser;
	ASSERT_EQ(parser.m_options.size(), 18u);
	EXPECT_EQ(parser.m_options[15].longName, "integrator");
	EXPECT_EQ(parser.m_options[16].longName, "les-solver");
	EXPECT_EQ(parser.m_options[16].description,
			  "Specify an alternative linear equation system solver: ADI, BTridiag, Band, Dense, GMRES, BiCGStab");
	EXPECT_EQ(parser.m_options[17].longName, "precond");

	// restart-from is no longer an option: left over, no restart
	parse(parser, { "KorvinaSolver", "p.k6p", "--restart-from=10 d", "--les-solver=GMRES(30)" });
	// An option that was removed from the table is treated like a misspelt one: parse() puts the
	// whole word into m_optionsLeft without throwing and sets none of the restart fields, although
	// the base class knows the name.
	EXPECT_EQ(parser.m_optionsLeft, std::vector<std::string>({ "--restart-from=10 d" }));
	EXPECT_FALSE(parser.m_restartRequested);
	EXPECT_EQ(parser.m_restartTimeSeconds, -1);
	EXPECT_EQ(parser.m_lesSolverName, "GMRES");
	EXPECT_EQ(parser.m_lesSolverParameter, 30);
	// and refused by name: the run would otherwise start afresh and rewrite every result file
	parser.m_applicationName = "KorvinaSolver";
	std::ostringstream err;
	CapturingHandler capture;
	EXPECT_TRUE(parser.handleErrors(err));
	EXPECT_EQ(capture.texts(), std::vector<std::string>({ "Unknown option '--restart-from=10 d'.",
														  "Use 'KorvinaSolver --help' for help." }));
}


TEST(SolverArgsParser, SolverProgramCommandLines) {
	// An empty outParts list demands an empty output stream, not merely an unchecked one. Messages
	// are compared in full, so a successful run must not post anything.
	struct Case {
		std::vector<std::string>	args;
		int							exitCode;
		std::vector<std::string>	outParts;	// texts that must appear on the output stream
		std::vector<std::string>	messages;	// posted messages
	};
	const std::string help = "Use 'KorvinaSolver --help' for help.";
	const Case cases[] = {
		// help comes first, also without a project file
		{ { "KorvinaSolver", "--help" }, 0,
		  { "Syntax: KorvinaSolver [options] <project file>\n\n", "\nFlags:\n", "\nOptions:\n", "\nExamples:\n" }, {} },
		{ { "KorvinaSolver", "--man-page" }, 0, { ".TH \"KORVINASOLVER\" 1" }, {} },
		{ { "KorvinaSolver", "-v" }, 0, { "version info\n" }, {} },
		{ { "KorvinaSolver", "p.k6p", "--verbosity-level=5" }, 1, {},
		  { "Invalid argument for option '--verbosity-level', number must be in the range 0..4.", help } },
		{ { "KorvinaSolver", "p.k6p", "--options-left", "--no-such-option", "-z", "-3" }, 1,
		  { "Options left:\n--no-such-option -z \n" }, { "Unknown options '--no-such-option', '-z'.", help } },
		{ { "KorvinaSolver", "p.k6p", "--cmd-line", "-x", "--restart-from=10 d" }, 0,
		  { "Command line: KorvinaSolver p.k6p\n --cmd-line\n -x\n --restart-from=10 d\n" }, {} },
		{ { "KorvinaSolver" }, 1, {}, { "Missing or invalid project file argument.", help } },
		{ { "KorvinaSolver", "p.k6p", "--les-solver=GMRES(0)" }, 1, {},
		  { "Invalid integer value used in --les-solver option (value in parenthesis must be a positive integer), "
			"argument was 'GMRES(0)'." } },
	};
	for (const Case & c : cases) {
		SolverArgsParser parser;
		parser.m_applicationName = "KorvinaSolver";
		std::ostringstream out;
		std::ostringstream err;
		CapturingHandler capture;
		// The handler already exists when the sequence starts, so messages written for a parse()
		// exception are captured along with those of handleErrors(). The "--options-left" case
		// shows both channels at once: the leftover list is printed, then the run is refused with
		// exit code 1. "-3" is in neither text, as it counts as an argument.
		EXPECT_EQ(runSolverCommandLine(parser, c.args, out, err), c.exitCode) << c.args.back();
		for (const std::string & part : c.outParts)
			EXPECT_NE(out.str().find(part), std::string::npos) << c.args.back() << ": " << part;
		if (c.outParts.empty()) {
			EXPECT_EQ(out.str(), "") << c.args.back();
		}
		EXPECT_EQ(capture.texts(), c.messages) << c.args.back();
		EXPECT_EQ(err.str(), "");
	}

	// the restart time arrives in seconds
	SolverArgsParser parser;
	std::ostringstream out;
	std::ostringstream err;
	// Runs the complete sequence once more to show that the restart time survives the checks: 10 d
	// is 10 * 86400 = 864000 s.
	EXPECT_EQ(runSolverCommandLine(parser, { "KorvinaSolver", "p.k6p", "--restart-from=10 d" }, out, err), 0);
	EXPECT_DOUBLE_EQ(parser.m_restartTimeSeconds, 864000);
}
