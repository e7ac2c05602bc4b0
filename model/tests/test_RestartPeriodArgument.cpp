// The period of the restart writes on the solvers' command line: its value, its refusals, the help
// page and what the solver framework is given.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/Directories.h>
#include <KORVINA_MODEL/SolverFrameworkSettings.h>

#include <KorvinaTest/ExceptionText.h>

namespace {

std::unique_ptr<KORVINA::ArgParser> parsed(std::vector<std::string> texts) {
	std::unique_ptr<KORVINA::ArgParser> args(new KORVINA::ArgParser);
	texts.insert(texts.begin(), "KorvinaSolver");
	texts.push_back("project.k6p");
	std::vector<const char *> argv;
	for (const std::string & t : texts)
		argv.push_back(t.c_str());
	args->parse(static_cast<int>(argv.size()), argv.data());
	return args;
}

} // namespace


TEST(RestartPeriodArgument, ValuesAndRefusals) {
	const struct { std::vector<std::string> options; double seconds; } accepted[] = {
		{ {}, 300 },	// the editor passes nothing for its default
		{ { "--restart-realtime-dt=0" }, 0 },
		{ { "--restart-realtime-dt=600" }, 600 },
		{ { "--restart-realtime-dt=2.5" }, 2.5 },
		{ { "--restart-realtime-dt=1e+04" }, 10000 },
	};
	for (const auto & c : accepted) {
		std::unique_ptr<KORVINA::ArgParser> args;
		ASSERT_NO_THROW(args = parsed(c.options)) << ::testing::PrintToString(c.options);
		EXPECT_EQ(args->m_restartRealtimeDt, c.seconds) << ::testing::PrintToString(c.options);
		EXPECT_TRUE(args->m_optionsLeft.empty()) << ::testing::PrintToString(c.options);
	}
	// a period is one number text: "1,5" was read as 1 s, "5x" as 5 s and "1e-400" as 0 (every output step)
	for (const char * value : { "-1", "ten", "inf", "nan", "5x", "1,5", "1e-400", "1e400", "2 3" }) {
		EXPECT_EQ(KorvinaTest::thrownMessage([value] { parsed({ std::string("--restart-realtime-dt=") + value }); }),
				  "Invalid value to '--restart-realtime-dt' option.|[ArgParser::parse]") << value;
	}
}


TEST(RestartPeriodArgument, HelpListsTheOption) {
	KORVINA::ArgParser args;
	std::ostringstream help;
	args.printHelp(help);
	// the description is word-wrapped below the option column
	std::string text;
	std::istringstream words(help.str());
	for (std::string word; words >> word;)
		text += word + ' ';
	const std::size_t options = text.find("Options:");
	const std::size_t entry = text.find("--restart-realtime-dt=<seconds> Time period");
	ASSERT_NE(entry, std::string::npos) << text;
	EXPECT_GT(entry, options) << "a value option, not a flag";
	EXPECT_EQ(text.find("Time period in s for writing restart file. 0 s means writing for each output step."),
			  entry + std::string("--restart-realtime-dt=<seconds> ").size()) << text;
}


TEST(RestartPeriodArgument, FrameworkGetsThePeriod) {
	const struct { std::vector<std::string> options; double period; unsigned int mode; } cases[] = {
		{ {}, 300, 1 },
		{ { "--restart-realtime-dt=0" }, 0, 1 },
		// only the final block: the period no longer matters
		{ { "--restart-realtime-dt=0", "--disable-periodic-restart-file-writing" }, 0, 0 },
		{ { "--disable-periodic-restart-file-writing" }, 300, 0 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(::testing::PrintToString(c.options));
		auto args = parsed(c.options);
		ODEKIT::SolverControlFramework framework;
		KORVINA_MODEL::Directories dirs;
		KORVINA_MODEL::applySolverArguments(framework, *args, dirs);
		EXPECT_EQ(framework.m_restartRealtimeDt, c.period);
		EXPECT_EQ(framework.m_restartMode, c.mode);
	}
}
