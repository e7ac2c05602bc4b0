#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <ZEK/ArgParser.h>
#include <ZEK/Exception.h>

#include "ArgParserTestHelpers.h"

using ArgParserTest::ArgVector;
using ArgParserTest::CapturingHandler;
using ArgParserTest::messageStack;

namespace {

/*! Parser with one flag with short name, one value option with short name and one value
	option without short name, description or value description.
*/
class ToolParser : public ZEK::ArgParser {
public:
	ToolParser() {
		m_applicationName = "tool";
		addOption('x', "close", "Close the window.", "true|false", "false");
		addOption('o', "output", "Output directory.", "directory", "");
		addOption(0, "level", "", "", "1");
	}
};

void parse(ZEK::ArgParser & parser, const std::vector<std::string> & args) {
	ArgVector argv(args);
	parser.parse(argv.argc(), argv.argv());
}

} // namespace


TEST(ArgParser, BuiltInOptions) {
	ZEK::ArgParser parser;
	EXPECT_EQ(parser.m_applicationName, "<application>");
	ASSERT_EQ(parser.m_options.size(), 4u);
	const char * const names[] = { "help", "man-page", "cmd-line", "options-left" };
	for (std::size_t i = 0; i < 4; ++i) {
		const ZEK::ArgParser::OptionRecord & rec = parser.m_options[i];
		EXPECT_EQ(rec.longName, names[i]);
		EXPECT_EQ(rec.shortName, 0);
		EXPECT_TRUE(rec.isFlag);
		EXPECT_EQ(rec.defaultValue, "false");
		EXPECT_EQ(rec.valueDescription, "true|false");
		EXPECT_TRUE(rec.value.empty());
	}
	EXPECT_EQ(parser.m_options[0].description, "Prints the help page.");
	EXPECT_EQ(parser.m_options[3].description, "Prints all options that are unknown to the command line parser.");
}


TEST(ArgParser, ParseTable) {
	struct Case {
		std::vector<std::string>	argv;
		std::vector<std::string>	args;
		std::vector<std::string>	left;
		std::string					output;		// option("output")
		std::string					close;		// option("close")
		bool						outputSet;
	};
	const Case cases[] = {
		// only the program path
		{ {"prog"}, {"prog"}, {}, "", "false", false },
		// two dashes alone, a lone dash and empty names before "=" are left over
		{ {"prog", "--", "-", "-=3", "--=3"}, {"prog"}, {"--", "-", "-=3", "--=3"}, "", "false", false },
		// a dash followed by a digit or "." stays positional (negative numbers)
		{ {"prog", "-5", "-.5", "-7x=1"}, {"prog", "-5", "-.5", "-7x=1"}, {}, "", "false", false },
		// unknown long and short options are left over unchanged
		{ {"prog", "--unknown=3", "-q", "file"}, {"prog", "file"}, {"--unknown=3", "-q"}, "", "false", false },
		// value after "=" is trimmed of blanks and tabs
		{ {"prog", "--output= \t/tmp/a b \t"}, {"prog"}, {}, "/tmp/a b", "false", true },
		// short form with value
		{ {"prog", "-o=/x"}, {"prog"}, {}, "/x", "false", true },
		// a value option never takes its value from the next argument
		{ {"prog", "--output", "/tmp"}, {"prog", "/tmp"}, {}, "", "false", false },
		// empty value: not set
		{ {"prog", "--output="}, {"prog"}, {}, "", "false", false },
		// later occurrence wins
		{ {"prog", "-o=/a", "--output=/b"}, {"prog"}, {}, "/b", "false", true },
		// flag without value becomes "true"; a short flag with more text is left over, not read as "-x"
		{ {"prog", "-x"}, {"prog"}, {}, "", "true", false },
		{ {"prog", "-xyz"}, {"prog"}, {"-xyz"}, "", "false", false },
		{ {"prog", "-xo=/a"}, {"prog"}, {"-xo=/a"}, "", "false", false },
		// a value glued to a value option's short name is no value, with "=" after it too
		{ {"prog", "-o/a"}, {"prog"}, {}, "", "false", false },
		{ {"prog", "-o/a=/b"}, {"prog"}, {}, "", "false", false },
		{ {"prog", "--close"}, {"prog"}, {}, "", "true", false },
		// flag with explicit value
		{ {"prog", "--close=false"}, {"prog"}, {}, "", "false", false },
		{ {"prog", "-x=yes"}, {"prog"}, {}, "", "yes", false },
		// empty arguments and plain words are positional
		{ {"prog", "", "a.k6p", "b"}, {"prog", "", "a.k6p", "b"}, {}, "", "false", false },
	};
	for (const Case & c : cases) {
		ToolParser parser;
		parse(parser, c.argv);
		const std::string ctx = "argv[1..]: " + (c.argv.size() > 1 ? c.argv[1] : std::string("<none>"));
		EXPECT_EQ(parser.m_args, c.args) << ctx;
		EXPECT_EQ(parser.m_optionsLeft, c.left) << ctx;
		EXPECT_EQ(parser.option("output"), c.output) << ctx;
		EXPECT_EQ(parser.option('o'), c.output) << ctx;
		EXPECT_EQ(parser.hasOption("output"), c.outputSet) << ctx;
		EXPECT_EQ(parser.option("close"), c.close) << ctx;
		EXPECT_EQ(parser.flagEnabled("close"), c.close == "true") << ctx;
	}
}


// an option named without a text reads as its default, as before; the caller can tell it from an
// option not given at all and refuse it
TEST(ArgParser, OptionsNamedWithoutAValueAreToldFromAbsentOnes) {
	using Names = std::vector<std::string>;
	struct Case { std::vector<std::string> argv; Names withoutValue; };
	const Case cases[] = {
		{ {"prog"}, {} },
		{ {"prog", "--output=/a"}, {} },
		{ {"prog", "--output="}, {"output"} },
		{ {"prog", "-o= \t"}, {"output"} },				// blanks only: trimmed to nothing
		{ {"prog", "--level", "--output="}, {"output", "level"} },	// definition order
		{ {"prog", "--output=", "--output=/b"}, {} },	// a later text wins
		{ {"prog", "--output=/b", "--output="}, {"output"} },
		{ {"prog", "--close"}, {} },					// a flag named alone is set ("true")
		{ {"prog", "--close", "-x="}, {"close"} },		// "=" with nothing after it is no value
		{ {"prog", "--close= \t"}, {"close"} },
	};
	for (const Case & c : cases) {
		ToolParser parser;
		parse(parser, c.argv);
		const std::string ctx = c.argv.size() > 1 ? c.argv[1] : std::string("<none>");
		EXPECT_EQ(parser.optionsGivenWithoutValue(), c.withoutValue) << ctx;
		EXPECT_EQ(parser.option("level"), "1") << ctx;
	}
	// a new parse and a stored value clear the mark
	ToolParser parser;
	parse(parser, {"prog", "--output="});
	parser.setOption("output", "/c");
	EXPECT_TRUE(parser.optionsGivenWithoutValue().empty());
	parse(parser, {"prog", "--level="});
	parse(parser, {"prog"});
	EXPECT_TRUE(parser.optionsGivenWithoutValue().empty());
}


// an option named more than once is told, whichever of its names was used: a program refuses it
// rather than guess which of the values was meant
TEST(ArgParser, OptionsNamedMoreThanOnceAreTold) {
	struct Case { std::vector<std::string> argv; std::string text; };
	const Case cases[] = {
		{ {"prog", "--output=/a", "--close", "--level=2", "a", "a"}, "" },		// positional arguments may repeat
		{ {"prog", "--output=/a", "--output=/b"}, "Option 'output' is given twice." },
		{ {"prog", "-o=/a", "--output=/a"}, "Option 'output' is given twice." },	// the same value too
		{ {"prog", "-x", "--close=false"}, "Option 'close' is given twice." },
		{ {"prog", "-xy", "-x"}, "" },		// "-xy" is no "-x": told as unknown
		{ {"prog", "--output=", "--output=/b"}, "Option 'output' is given twice." },
		{ {"prog", "--level=1", "--level=2", "--level=3"}, "Option 'level' is given 3 times." },
		{ {"prog", "--help", "--help"}, "Option 'help' is given twice." },
		{ {"prog", "--level=1", "--output=/a", "--output=/b", "--level=2"}, "Option 'output' is given twice." },
		{ {"prog", "-q", "-q", "--unknown", "--unknown"}, "" },		// left over, told as unknown
	};
	for (const Case & c : cases) {
		ToolParser parser;
		parse(parser, c.argv);
		EXPECT_EQ(parser.repeatedOptionsText(), c.text) << c.argv[1];
	}
	// a new parse starts the count afresh
	ToolParser parser;
	parse(parser, {"prog", "-o=/a", "-o=/b"});
	parse(parser, {"prog", "-o=/a"});
	EXPECT_EQ(parser.repeatedOptionsText(), "");
}


// a short flag followed by more text is refused with the form that works: "-xt" read as "-x" ran
// the whole period where "-t" asked to stop after the set-up, "-t0" read as on
TEST(ArgParser, GluedShortFlagsAreToldWithTheFormThatWorks) {
	class GluedParser : public ZEK::ArgParser {
	public:
		GluedParser() {
			addOption('x', "close", "", "true|false", "false");
			addOption('t', "test", "", "true|false", "false");
			addOption('1', "left", "", "true|false", "false");
			addOption('2', "right", "", "true|false", "false");
			addOption('o', "output", "", "directory", "");
		}
	};
	const std::string ONE_AT_A_TIME = "short options are given one at a time, e.g. ";
	const std::string ONE_CHARACTER = "a short option is one character after the dash, e.g. ";
	struct Case { std::vector<std::string> argv; std::string text; };
	const Case cases[] = {
		{ {"prog", "-x", "-t", "-1", "-2"}, "" },
		{ {"prog", "-xt"}, "Unknown option '-xt': " + ONE_AT_A_TIME + "'-x -t'." },
		{ {"prog", "-tx1"}, "Unknown option '-tx1': " + ONE_AT_A_TIME + "'-t -x -1'." },
		{ {"prog", "-12"}, "Unknown option '-12': " + ONE_AT_A_TIME + "'-1 -2'." },
		{ {"prog", "-xx"}, "Unknown option '-xx': " + ONE_AT_A_TIME + "'-x -x'." },
		{ {"prog", "-t0"}, "Unknown option '-t0': " + ONE_CHARACTER + "'-t'." },
		{ {"prog", "-xo"}, "Unknown option '-xo': " + ONE_CHARACTER + "'-x'." },		// 'o' takes a value
		{ {"prog", "-xt=false"}, "Unknown option '-xt=false': " + ONE_CHARACTER + "'-x'." },
		{ {"prog", "-q", "-xt"}, "Unknown options '-q', '-xt': " + ONE_AT_A_TIME + "'-x -t'." },
		{ {"prog", "-q", "--tx"}, "Unknown options '-q', '--tx'." },
	};
	for (const Case & c : cases) {
		GluedParser parser;
		parse(parser, c.argv);
		SCOPED_TRACE(c.argv.back());
		EXPECT_EQ(parser.unknownOptionsText(), c.text);
		// nothing of a glued flag is taken
		if (!c.text.empty()) {
			EXPECT_FALSE(parser.hasOption("close"));
			EXPECT_FALSE(parser.hasOption("test"));
			EXPECT_FALSE(parser.hasOption("left"));
			EXPECT_EQ(parser.repeatedOptionsText(), "");
		}
	}
}


// "--flag=" (or blanks after "=") is refused like any other value a flag cannot have, and a value
// glued to a value option's short name is told as missing, "=" after it or not
TEST(ArgParser, FlagsAndOptionsWithoutTheirValueAreTold) {
	struct Case { std::vector<std::string> argv; std::string text; };
	const Case cases[] = {
		{ {"prog", "--close", "-x=true"}, "" },
		{ {"prog", "--close="}, "Missing value of flag close: give the flag alone, or as '--close=true' or "
		  "'--close=false'." },
		{ {"prog", "-x= "}, "Missing value of flag close: give the flag alone, or as '--close=true' or "
		  "'--close=false'." },
		{ {"prog", "--help=\t"}, "Missing value of flag help: give the flag alone, or as '--help=true' or "
		  "'--help=false'." },
		{ {"prog", "-o/a"}, "Missing value of option output: a value is needed after '--output='." },
		{ {"prog", "-o/a=/b"}, "Missing value of option output: a value is needed after '--output='." },
	};
	for (const Case & c : cases) {
		ToolParser parser;
		parse(parser, c.argv);
		SCOPED_TRACE(c.argv.back());
		EXPECT_EQ(parser.missingValueText(), c.text);
		EXPECT_FALSE(parser.flagEnabled("close") && !c.text.empty());
		EXPECT_FALSE(parser.flagEnabled("help"));
	}
}


TEST(ArgParser, FlagSetButNotEnabledAndDefaults) {
	ToolParser parser;
	parse(parser, {"prog", "--close=no"});
	EXPECT_TRUE(parser.hasOption("close"));
	EXPECT_TRUE(parser.hasOption('x'));
	EXPECT_FALSE(parser.flagEnabled("close"));
	// non-flag option not given: default value
	EXPECT_FALSE(parser.hasOption("level"));
	EXPECT_EQ(parser.option("level"), "1");
	parse(parser, {"prog", "--level"});
	EXPECT_FALSE(parser.hasOption("level"));
	EXPECT_EQ(parser.option("level"), "1");
	EXPECT_EQ(parser.m_args, std::vector<std::string>({"prog"}));
}


TEST(ArgParser, ParseArgumentVectorForms) {
	ToolParser parser;
	// the argument vector of main() is accepted as it is
	char arg0[] = "prog";
	char arg1[] = "-x";
	char * argv[] = { arg0, arg1, nullptr };
	parser.parse(2, argv);
	EXPECT_EQ(parser.m_args, std::vector<std::string>({"prog"}));
	EXPECT_TRUE(parser.flagEnabled("close"));
	// a second parse starts afresh
	parser.parse(0, nullptr);
	EXPECT_FALSE(parser.hasOption("close"));
	EXPECT_TRUE(parser.m_args.empty());
	EXPECT_TRUE(parser.m_optionsLeft.empty());
	EXPECT_EQ(parser.commandLine(), "");
}


TEST(ArgParser, UndefinedOptionsThrow) {
	ToolParser parser;
	parse(parser, {"prog"});
	const std::string msgLong = "Option 'nope' has not been defined with addOption().";
	const std::string msgShort = "Option 'q' has not been defined with addOption().";
	struct Case { std::function<void()> call; std::string message; };
	const Case cases[] = {
		{ [&]() { parser.hasOption("nope"); }, msgLong },
		{ [&]() { parser.option("nope"); }, msgLong },
		{ [&]() { parser.flagEnabled("nope"); }, msgLong },
		{ [&]() { parser.hasOption('q'); }, msgShort },
		{ [&]() { parser.option('q'); }, msgShort },
	};
	for (const Case & c : cases) {
		try {
			c.call();
			ADD_FAILURE() << "no exception for: " << c.message;
		}
		catch (ZEK::Exception & ex) {
			const auto stack = messageStack(ex);
			ASSERT_EQ(stack.size(), 1u);
			EXPECT_EQ(stack[0].first, c.message);
			EXPECT_EQ(stack[0].second, "[ArgParser::hasOption]");
		}
	}
}


TEST(ArgParser, SetOption) {
	ToolParser parser;
	parse(parser, {"prog"});
	parser.setOption("output", "/results");
	EXPECT_TRUE(parser.hasOption('o'));
	EXPECT_EQ(parser.option("output"), "/results");
	try {
		parser.setOption("nope", "1");
		ADD_FAILURE() << "setOption of an undefined option must throw";
	}
	catch (ZEK::Exception & ex) {
		const auto stack = messageStack(ex);
		ASSERT_EQ(stack.size(), 1u);
		EXPECT_EQ(stack[0].first, "Unknown option '--nope'.");
		EXPECT_EQ(stack[0].second, "[ArgParser::setOption]");
	}
}


TEST(ArgParser, OptionIndex) {
	ToolParser parser;
	EXPECT_EQ(parser.optionIndex(0, "help"), 0u);
	EXPECT_EQ(parser.optionIndex('x', ""), 4u);
	// the short name decides when it is given
	EXPECT_EQ(parser.optionIndex('o', "close"), 5u);
	EXPECT_EQ(parser.optionIndex(0, "level"), 6u);
	EXPECT_EQ(parser.optionIndex(0, "Level"), parser.m_options.size());
	EXPECT_EQ(parser.optionIndex('q', "level"), parser.m_options.size());
}


TEST(ArgParserDeathTest, DuplicateOptionEndsProgramWithFailure) {
	// the message goes through the message handler; send it to stderr so that it can be matched
	struct StderrHandler : public ZEK::MessageHandler {
		void writeMessage(const std::string & msg, ZEK::MessageType, const std::string & functionId, int) override {
			std::cerr << functionId << " " << msg << std::endl;
		}
	};
	auto addDuplicateShort = []() {
		StderrHandler h;
		ZEK::MessageRouter::instance().setActive(&h);
		ToolParser parser;
		parser.addOption('x', "exit", "", "", "");
	};
	EXPECT_EXIT(addDuplicateShort(), ::testing::ExitedWithCode(1),
				"\\[ArgParser::addOption\\] Overwriting existing option 'x' / 'exit' not allowed\\.");
	auto addDuplicateLong = []() {
		StderrHandler h;
		ZEK::MessageRouter::instance().setActive(&h);
		ToolParser parser;
		parser.addOption(0, "level", "", "", "");
	};
	EXPECT_EXIT(addDuplicateLong(), ::testing::ExitedWithCode(1),
				"Overwriting existing option '' / 'level' not allowed\\.");
}


TEST(ArgParser, TakenLongNameWithFreeShortNameIsAccepted) {
	ToolParser parser;
	parser.addOption('z', "level", "", "", "2");
	EXPECT_EQ(parser.m_options.size(), 8u);
	// lookups by long name find the first definition
	EXPECT_EQ(parser.option("level"), "1");
	EXPECT_EQ(parser.option('z'), "2");
}


TEST(ArgParser, CommandLine) {
	ToolParser parser;
	parse(parser, {"prog", "file.k6p", "-x", "--output=/a b", "--level=3", "--help", "-q", "extra"});
	EXPECT_EQ(parser.commandLine(),
			  "prog file.k6p extra\n"
			  " --help\n"
			  " -x\n"
			  " -o=/a b\n"
			  " --level=3");
}


TEST(ArgParser, ProcessDefaultOptions) {
	struct Case {
		std::vector<std::string>	argv;
		bool						stop;
		std::string					outputStart;	// expected beginning of the output
	};
	const std::string help = "Syntax: tool [flags] [options] arg1 arg2 ...\n\n";
	const Case cases[] = {
		{ {"prog"}, false, "" },
		{ {"prog", "--cmd-line", "-x"}, false, "Command line: prog\n --cmd-line\n -x\n" },
		{ {"prog", "--options-left", "--what", "-q=1"}, false, "Options left:\n--what -q=1 \n" },
		// nothing left over: no block
		{ {"prog", "--options-left"}, false, "" },
		{ {"prog", "--help"}, true, help },
		{ {"prog", "--man-page"}, true, ".TH \"TOOL\" 1" },
		// command line first, then help
		{ {"prog", "--help", "--cmd-line"}, true, "Command line: prog\n --help\n --cmd-line\n" + help },
		// help wins over the man page, which is not printed
		{ {"prog", "--man-page", "--help"}, true, help },
		// help given as "false" is not enabled
		{ {"prog", "--help=false"}, false, "" },
	};
	for (const Case & c : cases) {
		ToolParser parser;
		parse(parser, c.argv);
		std::ostringstream out;
		EXPECT_EQ(parser.processDefaultOptions(out), c.stop) << c.argv.back();
		const std::string text = out.str();
		EXPECT_EQ(text.substr(0, c.outputStart.size()), c.outputStart) << c.argv.back();
		if (c.outputStart.empty()) {
			EXPECT_EQ(text, "");
		}
		if (c.outputStart == help) {
			EXPECT_EQ(text.find(".TH"), std::string::npos);
		}
	}
}


TEST(ArgParser, ProcessDefaultOptionsWithRemovedBuiltIn) {
	ToolParser parser;
	parser.m_options.erase(parser.m_options.begin() + 2); // cmd-line
	parse(parser, {"prog", "--help"});
	std::ostringstream out;
	std::ostringstream err;
	std::streambuf * oldErr = std::cerr.rdbuf(err.rdbuf());
	const bool stop = parser.processDefaultOptions(out);
	std::cerr.rdbuf(oldErr);
	EXPECT_FALSE(stop);
	EXPECT_EQ(out.str(), "");
	EXPECT_EQ(err.str(), "Option 'cmd-line' has not been defined with addOption().\n"
						 "Exception while processing default command-line arguments.\n");
}


TEST(ArgParser, HelpPage) {
	ToolParser parser;
	std::ostringstream out;
	parser.printHelp(out);
	const std::string expected =
		"Syntax: tool [flags] [options] arg1 arg2 ...\n"
		"\n"
		"Flags:\n"
		"  --help            Prints the help page.\n"
		"  --man-page        Prints the man page (source version) to std output.\n"
		"  --cmd-line        Prints the command line as it was understood by the command\n"
		"                    line parser.\n"
		"  --options-left    Prints all options that are unknown to the command line\n"
		"                    parser.\n"
		"  -x, --close       Close the window.\n"
		"\n"
		"Options:\n"
		"  -o, --output=<directory>  \n"
		"                    Output directory.\n"
		"  --level=<...>    \n"
		"\n";
	EXPECT_EQ(out.str(), expected);

	parser.m_syntaxText = "<input> <output>";
	std::ostringstream out2;
	parser.printHelp(out2);
	EXPECT_EQ(out2.str().substr(0, 33), "Syntax: tool <input> <output>\n\nFl");
}


TEST(ArgParser, HelpBlocksAreOmittedWhenEmpty) {
	ZEK::ArgParser parser; // only flags
	std::ostringstream flags;
	std::ostringstream options;
	parser.printFlags(flags, 79, 20);
	parser.printOptions(options, 79, 20);
	EXPECT_EQ(flags.str().substr(0, 7), "Flags:\n");
	EXPECT_EQ(options.str(), "");
}


TEST(ArgParser, WrapDescription) {
	struct Case {
		std::string					name;
		std::string					description;
		std::vector<std::string>	lines;
	};
	// line width 20, indent 8: descriptions start in column 9
	const Case cases[] = {
		{ "  -a  ", "one two three four five",
		  { "  -a    one two", "        three four", "        five" } },
		// paragraphs start on a new line; empty paragraphs are dropped
		{ "  -a  ", "one\ntwo", { "  -a    one", "        two" } },
		{ "  -a  ", "\n\none\n\n", { "  -a    one" } },
		// any white space separates words
		{ "  -a  ", "one\t \ttwo", { "  -a    one two" } },
		// empty description: the name line alone
		{ "  -a  ", "", { "  -a   " } },
		// a word longer than the width makes a longer line
		{ "  -a  ", "abcdefghijklmnopqrstuvwxyz", { "  -a   ", "        abcdefghijklmnopqrstuvwxyz" } },
		// a name column that reaches the indent stands on a line of its own
		{ "  --abc  ", "one two", { "  --abc  ", "        one two" } },
		{ "  --long-name  ", "one", { "  --long-name  ", "        one" } },
	};
	for (const Case & c : cases)
		EXPECT_EQ(ZEK::ArgParser::wrapDescription(c.name, c.description, 20, 8), c.lines)
				<< c.name << "|" << c.description;
}


TEST(ArgParser, NameSyntax) {
	using P = ZEK::ArgParser;
	EXPECT_EQ(P::flagSyntax('x', "close", false), "-x, --close");
	EXPECT_EQ(P::flagSyntax(0, "close", false), "--close");
	EXPECT_EQ(P::flagSyntax('x', "", false), "-x");
	EXPECT_EQ(P::flagSyntax('x', "close", true), "\\fB\\-x\\fR, \\fB\\-\\-close\\fR");
	EXPECT_EQ(P::optionSyntax('o', "output", "directory", false), "-o, --output=<directory>");
	EXPECT_EQ(P::optionSyntax(0, "level", "", false), "--level=<...>");
	EXPECT_EQ(P::optionSyntax('o', "output", "directory", true),
			  "\\fB\\-o\\fR, \\fB\\-\\-output\\fR=<directory>");

	// a blank one-letter name (as keyword tables write "none") gives no short form
	P parser;
	parser.m_applicationName = "tool";
	parser.addOption(' ', "level", "Level.", "number", "1");
	std::ostringstream help;
	parser.printHelp(help);
	EXPECT_NE(help.str().find("\n  --level=<number>  "), std::string::npos) << help.str();
	EXPECT_EQ(help.str().find("- ="), std::string::npos) << help.str();
}


TEST(ArgParser, ManPage) {
	ToolParser parser;
	parser.m_manDate = "December 2026";
	parser.m_manVersion = "6.1.8";
	parser.m_manHeader = "Korvina Manual";
	parser.m_shortDescription = "does things";
	parser.m_longDescription = "Long text.";
	std::ostringstream out;
	parser.printManPage(out);
	const std::string expected =
		".TH \"TOOL\" 1 \"December 2026\" \"6.1.8\" \"Korvina Manual\"\n"
		".SH NAME\n"
		".B tool\\fR \\- does things\n"
		".SH SYNOPSIS\n"
		".B tool [flags] [options] arg1 arg2 ...\n"
		".SH DESCRIPTION\n"
		"Long text.\n"
		".SH FLAGS\n"
		".IP \"\\fB\\-\\-help\\fR\" 4\n"
		"Prints the help page.\n"
		".IP \"\\fB\\-\\-man-page\\fR\" 4\n"
		"Prints the man page (source version) to std output.\n"
		".IP \"\\fB\\-\\-cmd-line\\fR\" 4\n"
		"Prints the command line as it was understood by the command line parser.\n"
		".IP \"\\fB\\-\\-options-left\\fR\" 4\n"
		"Prints all options that are unknown to the command line parser.\n"
		".IP \"\\fB\\-x\\fR, \\fB\\-\\-close\\fR\" 4\n"
		"Close the window.\n"
		"\n"
		".SH OPTIONS\n"
		".IP \"\\fB\\-o\\fR, \\fB\\-\\-output\\fR=<directory>\" 4\n"
		"Output directory.\n"
		".IP \"\\fB\\-\\-level\\fR=<...>\" 4\n"
		"\n"
		"\n";
	EXPECT_EQ(out.str(), expected);

	parser.m_syntaxText = "<input>";
	std::ostringstream out2;
	parser.printManPage(out2);
	EXPECT_NE(out2.str().find(".SH SYNOPSIS\n.B tool\\fR <input>\n.SH DESCRIPTION\n"), std::string::npos);
}
