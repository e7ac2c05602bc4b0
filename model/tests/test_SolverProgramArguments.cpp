// What the solver takes from its command line and its project before the run: the help page
// against the values really accepted, the ranges of the solver parameters and the output root.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/ArgParser.h>
#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/Directories.h>
#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
typedef KORVINA::SolverSettings SS;
typedef ZEK::SolverArgsParser SAP;

namespace {

// Parses the words behind a program name put in front as argv[0]. Unlike a helper that appends a
// project file, it leaves this to the caller, so lines with no file or several files can be tested
// too.
std::unique_ptr<KORVINA::ArgParser> parsed(std::vector<std::string> texts) {
	std::unique_ptr<KORVINA::ArgParser> args(new KORVINA::ArgParser);
	texts.insert(texts.begin(), "KorvinaSolver");
	// Filled after the insertion above, since that moves the strings the pointers refer to.
	std::vector<const char *> argv;
	for (const std::string & t : texts)
		argv.push_back(t.c_str());
	args->parse(static_cast<int>(argv.size()), argv.data());
	return args;
}

/*! The message that setupSolverParameter throws for the project settings and options. */
std::string parameterError(ModelImpl & model, const std::vector<std::string> & options) {
	// The options arrive as a const reference, so they are copied before the project file is
	// appended.
	std::vector<std::string> texts = options;
	texts.push_back("project.k6p");
	auto args = parsed(texts);
	KorvinaTest::MessageRecorder rec;
	return KorvinaModelTest::thrownText([&] { model.setupSolverParameter(*args); });
}

/*! Sets an environment variable for the life time of the object. */
class EnvironmentVariable {
public:
	// Saves the old value before overwriting it. The text is copied into m_old because the pointer
	// from getenv may become invalid with the following setenv. The change applies to the whole
	// process until the object is destroyed.
	EnvironmentVariable(const char * name, const std::string & value) : m_name(name) {
		const char * old = std::getenv(name);
		m_had = old != nullptr;
		if (m_had)
			m_old = old;
		::setenv(name, value.c_str(), 1);
	}
	// Puts the old value back, or removes the variable if it did not exist before; setting it to
	// an empty text would not be the same state.
	~EnvironmentVariable() {
		if (m_had)
			::setenv(m_name, m_old.c_str(), 1);
		else
			::unsetenv(m_name);
	}
	// A copy would restore the variable a second time, possibly after somebody else has changed
	// it.
	EnvironmentVariable(const EnvironmentVariable &) = delete;
	EnvironmentVariable & operator=(const EnvironmentVariable &) = delete;
private:
	// The pointer is kept without copying the text, so the name has to outlive the object, as a
	// string literal does.
	const char *	m_name;
	// Tells an unset variable from one that was set to an empty text; m_old is empty in both
	// cases.
	bool			m_had = false;
	std::string		m_old;
};

} // namespace


TEST(SolverProgramArguments, HelpNamesOnlyAcceptedValues) {
	KORVINA::ArgParser args;
	std::stringstream help;
	args.printHelp(help);

	// every linear solver the help names is taken by the model
	const std::vector<std::string> listed = args.acceptedValues(SAP::DO_LES_SOLVER);
	std::string valueText;
	// The separator goes in front of every name but the first, giving the form a|b|c that the help
	// prints between angle brackets.
	for (const std::string & name : listed)
		valueText += (valueText.empty() ? "" : "|") + name;
	EXPECT_EQ(args.descriptionValue(SAP::DO_LES_SOLVER), valueText);
	EXPECT_NE(help.str().find("--les-solver=<" + valueText + ">"), std::string::npos) << help.str();
	const std::string description = args.description(SAP::DO_LES_SOLVER);
	for (const std::string & name : listed) {
		if (name == "auto")
			continue;
		// The leading space makes a name count only where a word starts, not in the middle of a
		// longer one.
		EXPECT_NE(description.find(" " + name), std::string::npos) << name << " missing in: " << description;
		// A fresh model per name, because the setup writes the chosen solver into the settings.
		ModelImpl model;
		EXPECT_EQ(parameterError(model, { "--les-solver=" + name }), "<no exception>") << name;
	}

	// the verbosity range of help and value text is the one the parser checks
	EXPECT_NE(help.str().find("--verbosity-level=<0-4>"), std::string::npos) << help.str();
	EXPECT_NE(help.str().find("Level of output detail (0-4)."), std::string::npos) << help.str();
	// The values lie on both sides of each end of the range 0 to 4.
	const struct { const char * level; bool refused; } levels[] = {
		{ "-1", true }, { "0", false }, { "4", false }, { "5", true } };
	for (const auto & l : levels) {
		KorvinaTest::MessageRecorder rec;
		std::stringstream err;
		// handleErrors returns true when the line is refused, so its result is compared with the
		// flag directly.
		EXPECT_EQ(parsed({ std::string("--verbosity-level=") + l.level, "p.k6p" })->handleErrors(err), l.refused)
			<< l.level;
	}
	// the changed text keeps the option in its place among the options: before output-dir, as in the base list
	EXPECT_LT(help.str().find("--verbosity-level"), help.str().find("--output-dir"));
}


// the program's own option list (with its replaced records): a value option named without its text,
// the value as the next word or glued to the short name, and a second project file are refused
TEST(SolverProgramArguments, ValuesOnlyAfterTheirEqualsSignAndOneProjectFile) {
	// No line is parsed here; the default object supplies its option records, so an option added
	// later is covered without changing the test.
	const KORVINA::ArgParser table;
	std::size_t refused = 0;
	for (const ZEK::ArgParser::OptionRecord & o : table.m_options) {
		// A flag takes no value, so a missing one cannot be reported for it.
		if (o.isFlag)
			continue;
		std::vector<std::vector<std::string> > lines = { { "--" + o.longName + "=", "p.k6p" },
			{ "--" + o.longName, "od1", "p.k6p" } };
		// A short name of 0 means that there is none. Such an option gives two lines, one with a
		// short name gives five.
		if (o.shortName != 0) {
			lines.push_back({ std::string("-") + o.shortName + "=", "p.k6p" });
			lines.push_back({ std::string("-") + o.shortName, "od1", "p.k6p" });
			lines.push_back({ std::string("-") + o.shortName + "od1", "p.k6p" });
		}
		for (const std::vector<std::string> & line : lines) {
			KorvinaTest::MessageRecorder rec;
			std::stringstream err;
			EXPECT_TRUE(parsed(line)->handleErrors(err)) << line[0];
			// The message names the long form of the option even when the short one was typed.
			EXPECT_NE(rec.find(ZEK::MessageType::Error, "Missing value of option " + o.longName
				+ ": a value is needed after '--" + o.longName + "='."), nullptr) << line[0];
			// Counts the lines tried, so that the check after the loop fails if the table yields
			// too few value options; otherwise an empty table would pass unnoticed.
			++refused;
		}
	}
	EXPECT_GE(refused, 8u * 2u);
	for (const std::vector<std::string> & line : std::vector<std::vector<std::string> >{
			{ "-t", "a.k6p", "missing.k6p" }, { "a.k6p", "b.k6p", "c.k6p" } })
	{
		KorvinaTest::MessageRecorder rec;
		std::stringstream err;
		EXPECT_TRUE(parsed(line)->handleErrors(err)) << line.back();
		// The text stops after the opening quote of the second name, because the two lines
		// continue with different files.
		EXPECT_NE(rec.find(ZEK::MessageType::Error, "Only one project file may be given: 'a.k6p', '"), nullptr)
			<< line.back();
	}
	// The counterpart to the refusals: a short name with an equals sign and a value, followed by
	// one project file, is accepted.
	KorvinaTest::MessageRecorder rec;
	std::stringstream err;
	EXPECT_FALSE(parsed({ "-o=od1", "p.k6p" })->handleErrors(err));
}


TEST(SolverProgramArguments, SolverParameterRanges) {
	struct Case { SS::para_t para; double value; const char * message; };
	// The bounds are tried at and beyond their ends. Values such as 1e10 and 3e9 do not fit into
	// an int, so the range has to be checked on the double; converting first would be undefined.
	// MaxTimeStep values are in seconds, but the message quotes minutes: 1e-15 / 60 =
	// 1.6666666666666667e-17.
	const Case cases[] = {
		{ SS::P_MaxTimeStep, -3600, "Error initializing solver: SolverParameter 'MaxTimeStep' is smaller than/ equal to zero." },
		{ SS::P_MaxTimeStep, 0, "Error initializing solver: SolverParameter 'MaxTimeStep' is smaller than/ equal to zero." },
		{ SS::P_MaxTimeStep, 1e-4, "<no exception>" },
		// below the default smallest step of 1e-10 s the integrator would drop both limits
		{ SS::P_MaxTimeStep, 1e-15, "Error initializing solver: MinTimeStep 1e-10 s is larger than MaxTimeStep "
									"1.6666666666666667e-17 min." },
		{ SS::P_MaxOrder, 0, "Error initializing solver: SolverParameter 'MaxOrder' must be in the range 1..5." },
		{ SS::P_MaxOrder, 6, "Error initializing solver: SolverParameter 'MaxOrder' must be in the range 1..5." },
		{ SS::P_MaxOrder, 1e10, "Error initializing solver: SolverParameter 'MaxOrder' must be in the range 1..5." },
		{ SS::P_MaxOrder, 1, "<no exception>" },
		{ SS::P_MaxKrylovDim, 3e9,
		  "Error initializing solver: SolverParameter 'MaxKrylovDim' must be in the range 1..2147483647." },
		{ SS::P_MaxKrylovDim, 2147483647, "<no exception>" },
		{ SS::P_MaxNonlinIter, -1,
		  "Error initializing solver: SolverParameter 'MaxNonlinIter' must be in the range 0..2147483647." },
		{ SS::P_MaxNonlinIter, 1e12,
		  "Error initializing solver: SolverParameter 'MaxNonlinIter' must be in the range 0..2147483647." },
		{ SS::P_MaxNonlinIter, 0, "<no exception>" },
		// integer parameters are whole numbers, not truncated
		{ SS::P_MaxOrder, 2.5, "Error initializing solver: SolverParameter 'MaxOrder' must be a whole number." },
		{ SS::P_MaxKrylovDim, 10.5, "Error initializing solver: SolverParameter 'MaxKrylovDim' must be a whole number." },
		{ SS::P_MaxNonlinIter, 2.5,
		  "Error initializing solver: SolverParameter 'MaxNonlinIter' must be a whole number." },
	};
	for (const Case & c : cases) {
		ModelImpl model;
		model.m_project.m_init.m_solverSettings.m_para[c.para].value = c.value;
		EXPECT_EQ(parameterError(model, {}), c.message) << c.para << " = " << c.value;
	}
	// the band and fill widths, when the project gives them
	for (SS::para_t p : { SS::P_LESBandWidth, SS::P_PreBandWidth, SS::P_PreILUWidth }) {
		// The keyword serves twice: it names the parameter when it is set and is searched for in
		// the error text.
		const std::string keyword = KORVINA::KeywordList::Keyword("SolverSettings::para_t", p);
		for (double value : { 2.5, -1.0, 3e9 }) {
			ModelImpl model;
			model.m_project.m_init.m_solverSettings.m_para[p].set(keyword, value);
			// Only the part with the parameter name is compared, since a fraction, a negative and
			// a too large value may be refused for different reasons. The text "<no exception>"
			// does not contain it, so an accepted value fails here.
			EXPECT_NE(parameterError(model, {}).find("SolverParameter '" + keyword + "'"), std::string::npos)
				<< keyword << " = " << value;
		}
		// A valid width must pass, which shows that the refusals above depend on the value and not
		// on the parameter being set.
		ModelImpl model;
		model.m_project.m_init.m_solverSettings.m_para[p].set(keyword, 4);
		EXPECT_EQ(parameterError(model, {}), "<no exception>") << keyword;
	}
}


TEST(SolverProgramArguments, OutputRootIsNeitherRootNorHome) {
	KorvinaTest::ScratchDir dir;
	const std::string home = dir.path("home");
	std::filesystem::create_directories(home + "/projects");
	// HOME is redirected before any directory is set up, so the test works on the scratch folder
	// instead of the user's home.
	EnvironmentVariable homeVariable("HOME", home);

	struct Case { std::string projectDir; std::string root; std::string refused; };
	// The home directory is reached directly, with a trailing slash and through a relative root:
	// ".." is joined to the project directory home/projects and leads back to home.
	const Case cases[] = {
		{ dir.str(), home, home },
		{ dir.str(), home + "/", home + "/" },
		{ home + "/projects", "..", home + "/projects/.." },
		{ dir.str(), "/", "/" },
	};
	for (const Case & c : cases) {
		Directories dirs;
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { dirs.create(c.projectDir, c.root); }),
				  "Output directory '" + ZEK::Path(c.refused).str() + "' must not be the root or the home directory.")
			<< c.root;
		// A refused call must leave the root unset, so that later code cannot pick up the
		// forbidden directory.
		EXPECT_FALSE(dirs.rootDir.isValid()) << c.root;
	}
	EXPECT_FALSE(std::filesystem::exists(home + "/log")) << "nothing is created in a refused root";

	// below the home directory is fine
	Directories dirs;
	// The relative root is placed below the project directory, which itself lies in the home
	// directory; just the home directory itself is forbidden.
	dirs.create(home + "/projects", "wall");
	EXPECT_TRUE(std::filesystem::is_directory(home + "/projects/wall/results"));
}


TEST(SolverProgramArguments, DefaultOutputRootNeedsAnExtension) {
	EXPECT_EQ(Directories::defaultOutputRoot(ZEK::Path("/data/wall.k6p")).str(), "wall");
	// Just the last extension is removed, and the dot in the folder name has no effect. The folder
	// is dropped as well, so the result is a relative name.
	EXPECT_EQ(Directories::defaultOutputRoot(ZEK::Path("/data.v2/wall.old.k6p")).str(), "wall.old");

	KorvinaTest::ScratchDir dir;
	// Without an extension the default root would have the same path as this file, and a directory
	// cannot be created there.
	const std::string project = dir.write("wall", "<KorvinaProject/>");
	KORVINA::ArgParser args;
	Model model;
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] { model.setupDirectories(args, ZEK::Path(project)); }),
			  "Project file name 'wall' has no extension, so the output root would be the project file itself; "
			  "choose an output directory with the -o option.|"
			  "Initialization of Korvina Model for project '" + project + "' failed.");
	// The project file is still the sole entry, so the refusal came before anything was created.
	EXPECT_EQ(dir.entries(), std::vector<std::string>{ "wall" });

	// an explicit output root still works for such a project
	auto withRoot = parsed({ "-o=out", project });
	Model other;
	// The relative root "out" is resolved next to the project file, not in the working directory
	// of the test.
	other.setupDirectories(*withRoot, ZEK::Path(project));
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("out/log")));
}
