// Runs the built KorvinaSolver as a process (stdin from /dev/null, no terminal) and checks exit
// codes, console texts and the directories it creates.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/SetupChecks.h>
#include <ZEK/Exception.h>

#include <KorvinaTest/RunningProcess.h>
#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/RunningSolver.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

namespace {

struct RunResult {
	int			exitCode = -1;
	bool		timedOut = false;
	std::string	out;
	std::string	err;
};

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

/*! Starts the solver with the arguments; output goes to files in the scratch directory. */
pid_t startSolver(const KorvinaTest::ScratchDir & dir, const std::vector<std::string> & arguments,
	const std::string & tag = std::string())
{
	const std::string outPath = dir.path("stdout" + tag + ".txt");
	const std::string errPath = dir.path("stderr" + tag + ".txt");
	std::vector<std::string> argStrings;
	argStrings.push_back(KORVINA_SOLVER_EXE);
	argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
	std::vector<char *> argv;
	for (std::string & a : argStrings)
		argv.push_back(&a[0]);
	argv.push_back(nullptr);

	const pid_t pid = ::fork();
	if (pid == 0) {
		const int in = ::open("/dev/null", O_RDONLY);
		const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		::dup2(in, STDIN_FILENO);
		::dup2(out, STDOUT_FILENO);
		::dup2(err, STDERR_FILENO);
		::execv(argv[0], argv.data());
		::_exit(127);
	}
	return pid;
}

/*! Waits (at most a minute) for the solver started by startSolver(). */
RunResult waitForSolver(const KorvinaTest::ScratchDir & dir, pid_t pid, const std::string & tag = std::string()) {
	const std::string outPath = dir.path("stdout" + tag + ".txt");
	const std::string errPath = dir.path("stderr" + tag + ".txt");
	RunResult res;
	int status = 0;
	const auto start = std::chrono::steady_clock::now();
	while (::waitpid(pid, &status, WNOHANG) == 0) {
		if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
			::kill(pid, SIGKILL);
			::waitpid(pid, &status, 0);
			res.timedOut = true;
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	if (!res.timedOut && WIFEXITED(status))
		res.exitCode = WEXITSTATUS(status);
	res.out = readFile(outPath);
	res.err = readFile(errPath);
	return res;
}

/*! Runs the solver with the arguments; output goes to files in the scratch directory. */
RunResult runSolver(const KorvinaTest::ScratchDir & dir, const std::vector<std::string> & arguments) {
	return waitForSolver(dir, startSolver(dir, arguments));
}

/*! A copy of the bundled example project in the scratch directory. */
std::string copyExample(const KorvinaTest::ScratchDir & dir, const std::string & subDir, const std::string & name) {
	std::filesystem::create_directories(dir.path(subDir));
	const std::string target = dir.path(subDir + "/" + name);
	std::filesystem::copy_file(std::string(KORVINA_EXAMPLES_DIR) + "/Wall1D/Wall1D.k6p", target,
							   std::filesystem::copy_options::overwrite_existing);
	return target;
}

typedef std::vector<std::pair<std::string, std::string> > Edits;

/*! A copy of the whole example folder (with its materials) in the scratch directory, with the
	first occurrence of each edit's text replaced in the project file; empty when a text is
	not found. */
std::string copyExampleFolder(const KorvinaTest::ScratchDir & dir, const std::string & subDir, const Edits & edits) {
	const std::filesystem::path target = dir.path(subDir);
	std::filesystem::copy(std::string(KORVINA_EXAMPLES_DIR) + "/Wall1D", target, std::filesystem::copy_options::recursive);
	const std::string project = (target / "Wall1D.k6p").string();
	std::string text = readFile(project);
	for (const auto & edit : edits) {
		const std::size_t pos = text.find(edit.first);
		if (pos == std::string::npos)
			return std::string();
		text.replace(pos, edit.first.size(), edit.second);
	}
	std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
	return project;
}

bool contains(const std::string & text, const std::string & part) {
	return text.find(part) != std::string::npos;
}

} // namespace


TEST(KorvinaSolver, HelpAndVersionNeedNoProject) {
	KorvinaTest::ScratchDir dir;
	RunResult help = runSolver(dir, { "--help" });
	ASSERT_FALSE(help.timedOut);
	EXPECT_EQ(help.exitCode, 0);
	EXPECT_EQ(help.out.rfind("Syntax: KorvinaSolver [options] <project file>\n", 0), 0u) << help.out;
	EXPECT_TRUE(contains(help.out, "--les-solver")) << help.out;
	EXPECT_FALSE(contains(help.out, "--restart-from")) << help.out;
	EXPECT_TRUE(contains(help.out, "--restart-realtime-dt=<seconds>")) << help.out;

	RunResult version = runSolver(dir, { "-v" });
	EXPECT_EQ(version.exitCode, 0);
	EXPECT_EQ(version.out.rfind("KORVINA 6 Solver\n", 0), 0u) << version.out;
	// labels padded to 49 characters, then the version
	EXPECT_TRUE(contains(version.out, "Korvina model and file format library version    6.1.8\n")) << version.out;
	EXPECT_TRUE(contains(version.out, std::string("ZEK library version") + std::string(30, ' ') + "5.0.0\n"));
}


// the value of "-o od1" taken for the project file, a second project file and "-v -v" end the
// program with the reason on standard error, and nothing is written below either name
TEST(KorvinaSolver, ValuesAfterTheirEqualsSignOneProjectFileAndNoRepeatedVersion) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExample(dir, "p", "wall.k6p");
	const std::string od1 = dir.path("od1");
	const struct { std::vector<std::string> args; std::string message; } cases[] = {
		{ { "-t", "-o", od1, project }, "Missing value of option output-dir: a value is needed after '--output-dir='.\n" },
		{ { "-t", "-o" + od1, project }, "Missing value of option output-dir: a value is needed after '--output-dir='.\n" },
		{ { "-t", project, od1 }, "Only one project file may be given: '" + project + "', '" + od1 + "'.\n" },
		{ { "-v", "-v" }, "Option 'version' is given twice.\n" },
	};
	for (const auto & c : cases) {
		RunResult res = runSolver(dir, c.args);
		ASSERT_FALSE(res.timedOut);
		EXPECT_EQ(res.exitCode, 1) << c.message;
		EXPECT_TRUE(contains(res.err, c.message)) << res.err;
		EXPECT_FALSE(contains(res.out, "KORVINA 6 Solver")) << res.out;
		EXPECT_FALSE(std::filesystem::exists(od1)) << c.message;
		EXPECT_FALSE(std::filesystem::exists(dir.path("p/wall"))) << c.message;
	}
}


TEST(KorvinaSolver, ArgumentErrorsGoToStandardError) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExample(dir, "p", "wall.k6p");
	RunResult res = runSolver(dir, { "--verbosity-level=5", project });
	ASSERT_FALSE(res.timedOut);
	EXPECT_EQ(res.exitCode, 1);
	EXPECT_TRUE(contains(res.err, "Invalid argument for option '--verbosity-level', number must be in the range 0..4.\n"))
		<< res.err;
	EXPECT_TRUE(contains(res.err, "Use 'KorvinaSolver --help' for help.\n")) << res.err;
	EXPECT_FALSE(std::filesystem::exists(dir.path("p/wall"))) << "no directories before the arguments are checked";

	res = runSolver(dir, { "--verbosity-level=high", project });
	EXPECT_EQ(res.exitCode, 1);
	EXPECT_TRUE(contains(res.err, "Invalid argument for option '--verbosity-level'.")) << res.err;

	res = runSolver(dir, {});
	EXPECT_EQ(res.exitCode, 1);
	EXPECT_TRUE(contains(res.err, "Missing or invalid project file argument.")) << res.err;

	res = runSolver(dir, { "--restart-realtime-dt=-5", project });
	EXPECT_EQ(res.exitCode, 1);
	EXPECT_TRUE(contains(res.out + res.err, "Invalid value to '--restart-realtime-dt' option.")) << res.out << res.err;
	EXPECT_FALSE(std::filesystem::exists(dir.path("p/wall"))) << "refused before any directory is created";
}


// An option the solver does not know (misspelt, or one the solver no longer has) must not start
// a fresh run that rewrites the results and the restart data of the run it was meant to continue
TEST(KorvinaSolver, UnknownOptionsAreRefusedBeforeAnyFileIsWritten) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "u", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
															   "<ZEK:Parameter name=\"Duration\" unit=\"d\">1<" } });
	ASSERT_FALSE(project.empty());
	RunResult res = runSolver(dir, { "-x", project });
	ASSERT_FALSE(res.timedOut);
	ASSERT_EQ(res.exitCode, 0) << res.out;
	const std::filesystem::path root = dir.path("u/Wall1D");
	auto snapshot = [&] {
		std::map<std::string, std::string> files;
		for (const auto & entry : std::filesystem::recursive_directory_iterator(root))
			if (entry.is_regular_file())
				files[entry.path().string()] = readFile(entry.path().string());
		return files;
	};
	const std::map<std::string, std::string> before = snapshot();
	ASSERT_TRUE(before.count((root / "var" / "restart.bin").string()));
	const struct { std::vector<std::string> args; std::string message; } cases[] = {
		{ { "-x", "--restart-from=100 h", project }, "Unknown option '--restart-from=100 h'." },
		{ { "-x", "--restrat", project }, "Unknown option '--restrat'." },
		{ { "-x", "-q", "--verbosity-level=9", project }, "Unknown option '-q'." },
		// glued short flags were read as their first letter: "-xr" started afresh
		{ { "-xr", project }, "Unknown option '-xr': short options are given one at a time, e.g. '-x -r'." },
		{ { "-x", "-r0", project }, "Unknown option '-r0': a short option is one character after the dash, e.g. '-r'." },
		{ { "-x", "--restart= ", project },
		  "Missing value of flag restart: give the flag alone, or as '--restart=true' or '--restart=false'." },
	};
	for (const auto & c : cases) {
		res = runSolver(dir, c.args);
		ASSERT_FALSE(res.timedOut);
		EXPECT_EQ(res.exitCode, 1) << c.message;
		EXPECT_TRUE(contains(res.err, c.message)) << res.out << res.err;
		EXPECT_TRUE(snapshot() == before) << c.message << ": the files of the finished run stay as they were";
	}
}


TEST(KorvinaSolver, MissingProjectFileIsCritical) {
	KorvinaTest::ScratchDir dir;
	const std::string missing = dir.path("nowhere/none.k6p");
	RunResult res = runSolver(dir, { missing });
	ASSERT_FALSE(res.timedOut) << "the program must not wait for a key without terminal";
	EXPECT_EQ(res.exitCode, 1);
	EXPECT_TRUE(contains(res.out, "Project file '" + missing + "' does not exist (or access denied).")) << res.out;
	EXPECT_TRUE(contains(res.out, "Critical error, simulation aborted.")) << res.out;
}


TEST(KorvinaSolver, OutputDirectories) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExample(dir, "t", "wall.k6p");

	// default root: project path without extension; the log is written there
	RunResult res = runSolver(dir, { "-x", project });
	ASSERT_FALSE(res.timedOut);
	for (const char * sub : { "t/wall/log/screenlog.txt", "t/wall/var", "t/wall/results" })
		EXPECT_TRUE(std::filesystem::exists(dir.path(sub))) << sub;
	const std::string log = readFile(dir.path("t/wall/log/screenlog.txt"));
	EXPECT_TRUE(contains(log, "KORVINA 6 Solver"));
	EXPECT_TRUE(contains(log, "Reading project file  : wall.k6p"));
	// the model is not complete yet: the run ends with a clear message and exit code 1
	EXPECT_EQ(res.exitCode, 1);
	EXPECT_TRUE(contains(log, "Error during model setup.")) << log;
	EXPECT_TRUE(contains(log, "Critical error, simulation aborted.")) << log;

	// relative root below the project directory, absolute root as given
	res = runSolver(dir, { "-x", "-o=out/run1", project });
	EXPECT_TRUE(std::filesystem::exists(dir.path("t/out/run1/log/screenlog.txt")));
	res = runSolver(dir, { "-x", "--output-dir=" + dir.path("abs"), project });
	EXPECT_TRUE(std::filesystem::exists(dir.path("abs/results")));

	// a value that is empty after trimming is refused; the value never comes from the next argument
	res = runSolver(dir, { "-x", "-o=\r", project });
	EXPECT_EQ(res.exitCode, 1);
	EXPECT_TRUE(contains(res.out, "Empty output path specified with -o option.")) << res.out;
	EXPECT_FALSE(std::filesystem::exists(dir.path("t/\r"))) << "no directory named after the blank value";
}


TEST(KorvinaSolver, RefusedOutputRoots) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExample(dir, "t", "wall.k6p");
	const std::string withoutExtension = copyExample(dir, "n", "wall");
	const struct { std::vector<std::string> args; std::string message; } cases[] = {
		{ { "-x", "-o=/", project }, "Output directory '/' must not be the root or the home directory." },
		{ { "-x", withoutExtension }, "Project file name 'wall' has no extension, so the output root would be the "
									  "project file itself; choose an output directory with the -o option." },
	};
	for (const auto & c : cases) {
		const RunResult res = runSolver(dir, c.args);
		ASSERT_FALSE(res.timedOut);
		EXPECT_EQ(res.exitCode, 1) << c.message;
		EXPECT_TRUE(contains(res.out, c.message)) << res.out;
		EXPECT_TRUE(contains(res.out, "Critical error, simulation aborted.")) << res.out;
	}
	EXPECT_FALSE(std::filesystem::exists(dir.path("t/log")));
}


TEST(KorvinaSolver, RestartAppendsToTheLog) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExample(dir, "r", "wall.k6p");
	runSolver(dir, { "-x", project });
	runSolver(dir, { "-x", "-r", project });
	const std::string log = readFile(dir.path("r/wall/log/screenlog.txt"));
	EXPECT_TRUE(contains(log, "----------- continued -------------"));
	EXPECT_NE(log.find("Reading project file"), log.rfind("Reading project file")) << "both runs are in the log";

	runSolver(dir, { "-x", project });
	const std::string fresh = readFile(dir.path("r/wall/log/screenlog.txt"));
	EXPECT_FALSE(contains(fresh, "continued")) << "without restart the log is written anew";
}


// A pipe or a directory in place of the project file or of the restart file of a continued run is
// refused before it is opened (a pipe would wait for a writer that never comes)
TEST(KorvinaSolver, InputsOtherThanRegularFilesAreRefused) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "r", {});
	ASSERT_EQ(runSolver(dir, { "-x", project }).exitCode, 0);
	const std::string restart = dir.path("r/Wall1D/var/restart.bin");
	const std::string otherProject = dir.path("r/other.k6p");
	struct Case { const char * name; std::string entry; std::vector<std::string> args; std::string message; };
	const Case cases[] = {
		{ "continued run", restart, { "-x", "-r", project },
		  "The restart file '" + dir.path("r/Wall1D/var") + "/restart.bin' is not a regular file." },
		{ "restart listing", restart, { "-x", "--restart-info", project },
		  "The restart file '" + dir.path("r/Wall1D/var") + "/restart.bin' is not a regular file." },
		{ "project file", otherProject, { "-x", otherProject },
		  "'" + otherProject + "'" },	// named: "not a regular file", or for a folder "does not exist"
	};
	for (const Case & c : cases) {
		for (const bool pipe : { true, false }) {
			SCOPED_TRACE(std::string(c.name) + (pipe ? " (pipe)" : " (directory)"));
			std::filesystem::remove_all(c.entry);
			if (pipe)
				ASSERT_EQ(::mkfifo(c.entry.c_str(), 0600), 0);
			else
				std::filesystem::create_directory(c.entry);
			const RunResult res = runSolver(dir, c.args);
			ASSERT_FALSE(res.timedOut);
			EXPECT_EQ(res.exitCode, 1);
			EXPECT_TRUE(contains(res.out + res.err, c.message)) << res.out << res.err;
			std::filesystem::remove_all(c.entry);
		}
	}
}


TEST(KorvinaSolver, NoKeyWaitWithoutTerminal) {
	// without --close-on-exit the program would wait for a key on a terminal; here it must end at once
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExample(dir, "k", "wall.k6p");
	RunResult res = runSolver(dir, { project });
	ASSERT_FALSE(res.timedOut);
	EXPECT_FALSE(contains(res.out, "Press any key"));
	res = runSolver(dir, { "--help" });
	EXPECT_FALSE(res.timedOut);
	EXPECT_EQ(res.exitCode, 0);
}


TEST(KorvinaSolver, SetupErrorsReachTheLog) {
	const struct {
		const char *				label;
		Edits						edits;
		std::vector<std::string>	messages;
	} cases[] = {
		{ "missing schedule",
		  { { "<CCReference type=\"Temperature\">RoomTemperature</CCReference>",
			  "<CCReference type=\"Temperature\">RoomTemperature</CCReference>\n\t\t\t\t<Schedule>S</Schedule>" } },
		  { "Invalid schedule reference 'S'. There is no schedule with this ID.", "Error linking definitions!",
			"Error during model setup." } },
		{ "short-wave radiation without climate data container",
		  { { "</BoundaryConditions>",
			  "\t<BoundaryCondition name=\"Sun\" type=\"ShortWaveRadiation\" kind=\"StandardRadiationModel\">\n"
			  "\t\t\t\t<ZEK:Parameter name=\"SurfaceAbsorptionCoefficient\" unit=\"---\">0.6</ZEK:Parameter>\n"
			  "\t\t\t</BoundaryCondition>\n\t\t</BoundaryConditions>" },
			{ "<BCReference>OutsideHeat</BCReference>",
			  "<BCReference>OutsideHeat</BCReference>\n\t\t\t\t<BCReference>Sun</BCReference>" } },
		  { "Boundary conditions of type 'Short wave radiation' require weather data (a climate data container).",
			"Error during model setup." } },
		// one day, so that a run that ignores the step limit ends soon
		{ "negative largest step",
		  { { "<ZEK:Parameter name=\"MaxTimeStep\" unit=\"min\">60<", "<ZEK:Parameter name=\"MaxTimeStep\" unit=\"min\">-60<" },
			{ "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<", "<ZEK:Parameter name=\"Duration\" unit=\"d\">1<" } },
		  { "Error initializing solver: SolverParameter 'MaxTimeStep' is smaller than/ equal to zero.",
			"Error during model setup." } },
		// an interface's own coefficient is judged by the rule of the condition it generates, and named
		{ "negative indoor exchange coefficient",
		  { { "<Interface name=\"Inside\" type=\"Detailed\">\n\t\t\t\t<BCReference>InsideHeat</BCReference>",
			  "<Interface name=\"Inside\" type=\"EngineeringIndoor\">\n\t\t\t\t"
			  "<ClimateTypeIndoor>IndoorUserData</ClimateTypeIndoor>\n\t\t\t\t"
			  "<ZEK:Parameter name=\"CustomIndoorHeatTransferCoefficient\" unit=\"W/m2K\">-8</ZEK:Parameter>" } },
		  { "The exchange coefficient -8 W/m2K is negative, which this quantity cannot be.",
			"Invalid parameter 'CustomIndoorHeatTransferCoefficient' of interface 'Inside'.", "Error during model setup." } },
	};
	for (const auto & c : cases) {
		KorvinaTest::ScratchDir dir;
		const std::string project = copyExampleFolder(dir, "e", c.edits);
		ASSERT_FALSE(project.empty()) << c.label << ": the example project no longer holds the text to replace";
		RunResult res = runSolver(dir, { "--close-on-exit", project });
		ASSERT_FALSE(res.timedOut) << c.label;
		EXPECT_EQ(res.exitCode, 1) << c.label;
		const std::string log = readFile(dir.path("e/Wall1D/log/screenlog.txt"));
		for (const std::string & message : c.messages)
			EXPECT_TRUE(contains(log, message)) << c.label << ": " << message << "\n" << log;
		EXPECT_TRUE(contains(log, "Critical error, simulation aborted.")) << c.label;
	}
}


namespace {

/*! One place of a project file where a number stands: the text before it, the number, the text after it. */
struct NumberSite {
	std::string	label;
	std::string	before;
	std::string	after;
};

/*! Every parameter value of the project text and, for the sections named, each parameter of the
	section's keyword list that has a unit and that the file does not give, added at the end of the
	section (element, keyword list, closing tag of the section). */
std::vector<NumberSite> numberSites(const std::string & text,
	const std::vector<std::tuple<std::string, std::string, std::string> > & keywordSections)
{
	std::vector<NumberSite> sites;
	for (const char * tag : { "ZEK:Parameter", "DefaultInitialCondition" }) {
		const std::string open = std::string("<") + tag + " name=\"";
		for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
			const std::size_t value = text.find('>', at) + 1;
			const std::size_t end = text.find('<', value);
			const std::string name = text.substr(at + open.size(), text.find('"', at + open.size()) - at - open.size());
			sites.push_back(NumberSite{ name + " (line " + std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1)
										+ ")", text.substr(0, value), text.substr(end) });
		}
	}
	for (const auto & section : keywordSections) {
		const std::string & element = std::get<0>(section);
		const char * list = std::get<1>(section).c_str();
		const std::size_t close = text.find(std::get<2>(section));
		if (close == std::string::npos)
			continue;
		for (int i = 0; i <= KORVINA::KeywordList::MaxIndex(list); ++i) {
			const std::string name = KORVINA::KeywordList::Keyword(list, i);
			const std::string unit = KORVINA::KeywordList::Unit(list, i);
			if (unit.empty() || text.find("name=\"" + name + "\"") != std::string::npos)
				continue;
			sites.push_back(NumberSite{ name + " (added)",
				text.substr(0, close) + "\t<" + element + " name=\"" + name + "\" unit=\"" + unit + "\">",
				"</" + element + ">\n\t\t" + text.substr(close) });
		}
	}
	return sites;
}

/*! True when the editor names a problem on opening the project file: its reader refuses the file
	or the set-up checks refuse a record. */
bool editorRefuses(const std::string & projectFile, std::string & why) {
	KORVINA::Project project;
	project.m_placeholders["Project Directory"] = ZEK::Path(std::filesystem::path(projectFile).parent_path().string());
	try {
		project.readXML(ZEK::Path(projectFile));
	}
	catch (std::exception & ex) {
		why = std::string("reader: ") + ex.what();
		return true;
	}
	const std::vector<std::string> problems = KORVINA::SetupChecks::problems(project);
	why = problems.empty() ? std::string() : problems.front();
	return !problems.empty();
}

} // namespace


/*! Every number of the example projects, and the parameters of the keyword lists of the initial
	settings, set to a value that is not a number or out of any range: the editor names a problem
	on opening exactly when the solver's set-up refuses the project. */
TEST(KorvinaSolver, EditorNamesAProblemOnOpeningExactlyWhenTheSetUpRefuses) {
	namespace fs = std::filesystem;
	const struct { const char * folder; std::vector<std::tuple<std::string, std::string, std::string> > keywords; } projects[] = {
		{ "Wall1D", { { "ZEK:Parameter", "SolverSettings::para_t", "</SolverParameter>" },
					  { "ZEK:Parameter", "Init::para_t", "</SimulationParameter>" },
					  { "DefaultInitialCondition", "Init::defaultInitialCondition_t", "</SimulationParameter>" } } },
		{ "WallHM", {} },
	};
	const char * const values[] = { "nan", "inf", "-1e30", "1e30" };
	// solvers run side by side, a few at a time
	const std::size_t BATCH = 6;
	struct Case { std::string label; std::string project; std::string tag; pid_t pid; };
	KorvinaTest::ScratchDir dir;
	std::size_t count = 0, refused = 0;
	for (const auto & p : projects) {
		const std::string source = std::string(KORVINA_EXAMPLES_DIR) + "/" + p.folder;
		const std::string text = readFile(source + "/" + p.folder + ".k6p");
		std::vector<Case> cases;
		for (const NumberSite & site : numberSites(text, p.keywords))
			for (const char * value : values) {
				const std::string tag = std::to_string(count++);
				const fs::path target = dir.path("c" + tag);
				fs::copy(source, target, fs::copy_options::recursive);
				const std::string project = (target / (std::string(p.folder) + ".k6p")).string();
				std::ofstream(project, std::ios::binary | std::ios::trunc) << site.before << value << site.after;
				cases.push_back(Case{ std::string(p.folder) + " " + site.label + " = " + value, project, tag, 0 });
			}
		for (std::size_t first = 0; first < cases.size(); first += BATCH) {
			const std::size_t last = std::min(cases.size(), first + BATCH);
			for (std::size_t i = first; i < last; ++i)
				cases[i].pid = startSolver(dir, { "--close-on-exit", "-t", cases[i].project }, cases[i].tag);
			for (std::size_t i = first; i < last; ++i) {
				const RunResult res = waitForSolver(dir, cases[i].pid, cases[i].tag);
				ASSERT_FALSE(res.timedOut) << cases[i].label;
				std::string why;
				const bool editor = editorRefuses(cases[i].project, why);
				const bool solver = res.exitCode != 0;
				refused += solver ? 1 : 0;
				EXPECT_EQ(editor, solver) << cases[i].label << "\neditor: " << why << "\nsolver:\n" << res.out << res.err;
			}
		}
	}
	// the sweep reaches refusals and values the set-up takes
	EXPECT_GT(refused, 0u);
	EXPECT_LT(refused, count);
	// the examples as they are
	for (const auto & p : projects) {
		std::string why;
		EXPECT_FALSE(editorRefuses(std::string(KORVINA_EXAMPLES_DIR) + "/" + p.folder + "/" + p.folder + ".k6p", why))
			<< p.folder << ": " << why;
	}
}


TEST(KorvinaSolver, ExampleWallRunsToItsEnd) {
	KorvinaTest::ScratchDir dir;
	// one day of the example year keeps the test short
	const std::string project = copyExampleFolder(dir, "w", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
															   "<ZEK:Parameter name=\"Duration\" unit=\"d\">1<" } });
	ASSERT_FALSE(project.empty());
	RunResult res = runSolver(dir, { "--close-on-exit", project });
	ASSERT_FALSE(res.timedOut);
	const std::string log = readFile(dir.path("w/Wall1D/log/screenlog.txt"));
	EXPECT_EQ(res.exitCode, 0) << log;
	EXPECT_TRUE(std::filesystem::exists(dir.path("w/Wall1D/log/summary.txt")));

	// continued after its end: nothing to continue, said as such; the results and the summary stay
	const std::string results = readFile(dir.path("w/Wall1D/results/HeatFluxOutside.k6o"));
	const std::string summary = readFile(dir.path("w/Wall1D/log/summary.txt"));
	res = runSolver(dir, { "--close-on-exit", "-r", project });
	ASSERT_FALSE(res.timedOut);
	EXPECT_EQ(res.exitCode, 0) << res.out;
	EXPECT_TRUE(contains(res.out, "The simulation is already complete: the last check point lies at its end time, "
								  "there is nothing to continue.")) << res.out;
	EXPECT_FALSE(contains(res.out, "Continuing computation from last recorded check point")) << res.out;
	EXPECT_EQ(readFile(dir.path("w/Wall1D/results/HeatFluxOutside.k6o")), results);
	EXPECT_EQ(readFile(dir.path("w/Wall1D/log/summary.txt")), summary);
}


/*! The files a run writes below its output root are its own: a symbolic link at one of their
	names (to the project file, to a file of the user's) is replaced by the file, never written
	through. The names are those a first run wrote. */
TEST(KorvinaSolver, OwnFilesReplaceLinksAtTheirNames) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const Edits oneDay = { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
							 "<ZEK:Parameter name=\"Duration\" unit=\"d\">1<" } };
	const std::string first = copyExampleFolder(dir, "a", oneDay);
	ASSERT_FALSE(first.empty());
	const RunResult firstRun = runSolver(dir, { "--close-on-exit", first });
	ASSERT_EQ(firstRun.exitCode, 0) << firstRun.out;
	std::vector<std::string> places;
	const fs::path firstRoot = dir.path("a/Wall1D");
	for (const fs::directory_entry & e : fs::recursive_directory_iterator(firstRoot))
		if (e.is_regular_file())
			places.push_back(fs::relative(e.path(), firstRoot).generic_string());
	for (const char * own : { "var/inputs.txt", "var/restart.bin", "log/screenlog.txt" })
		ASSERT_NE(std::find(places.begin(), places.end(), own), places.end()) << own;

	// the record's name links to the project file, every other name to a file of the user's
	const std::string project = copyExampleFolder(dir, "b", oneDay);
	const std::string projectText = readFile(project);
	const fs::path root = dir.path("b/Wall1D");
	std::vector<std::pair<std::string, std::string> > linked;	// place, file linked to
	for (const std::string & place : places) {
		fs::create_directories((root / place).parent_path());
		std::string target = project;
		if (place != "var/inputs.txt") {
			std::string name = place;
			std::replace(name.begin(), name.end(), '/', '_');
			target = dir.write("user/" + name, "the user's file\n");
		}
		fs::create_symlink(target, root / place);
		linked.emplace_back(place, target);
	}
	const RunResult res = runSolver(dir, { "--close-on-exit", project });
	ASSERT_FALSE(res.timedOut);
	EXPECT_EQ(res.exitCode, 0) << res.out;
	EXPECT_EQ(readFile(project), projectText);
	for (const auto & l : linked) {
		SCOPED_TRACE(l.first);
		EXPECT_FALSE(fs::is_symlink(fs::symlink_status(root / l.first)));
		EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / l.first)));
		if (l.second != project) {
			EXPECT_TRUE(readFile(l.second) == "the user's file\n") << "written through the link";
		}
	}
}


namespace {

/*! The rows of a result file (lines that begin with a number), as text. */
std::vector<std::string> resultRows(const std::string & path) {
	std::vector<std::string> rows;
	std::istringstream in(readFile(path));
	std::string line;
	while (std::getline(in, line)) {
		const std::size_t pos = line.find_first_not_of(" \t");
		if (pos != std::string::npos && (std::isdigit(static_cast<unsigned char>(line[pos])) != 0))
			rows.push_back(line);
	}
	return rows;
}

/*! The first column of each row. */
std::vector<double> rowTimes(const std::vector<std::string> & rows) {
	std::vector<double> times;
	for (const std::string & row : rows)
		times.push_back(std::stod(row));
	return times;
}

} // namespace


TEST(KorvinaSolver, InterruptWritesRestartDataAndTheRunContinues) {
	// SIGINT (Ctrl+C, the editor's Stop), SIGTERM and SIGHUP (a closed terminal) end the run after the current step with its
	// restart block and summary; -r then continues with every output time once
	for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP }) {
		SCOPED_TRACE(::strsignal(signalNumber));
		KorvinaTest::ScratchDir dir;
		const Edits sixtyDays = { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
								  "<ZEK:Parameter name=\"Duration\" unit=\"d\">60<" } };
		const std::string project = copyExampleFolder(dir, "s", sixtyDays);
		const std::string reference = copyExampleFolder(dir, "u", sixtyDays);
		ASSERT_FALSE(project.empty());
		ASSERT_FALSE(reference.empty());
		const std::string hourly = dir.path("s/Wall1D/results/HeatFluxOutside.k6o");

		const pid_t pid = startSolver(dir, { "--close-on-exit", project });
		// stopped once the run has written a few hours
		const auto start = std::chrono::steady_clock::now();
		while (resultRows(hourly).size() < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		ASSERT_EQ(::kill(pid, signalNumber), 0);
		const RunResult stopped = waitForSolver(dir, pid);
		ASSERT_FALSE(stopped.timedOut);
		const std::string log = readFile(dir.path("s/Wall1D/log/screenlog.txt"));
		EXPECT_EQ(stopped.exitCode, 128 + signalNumber) << log;
		EXPECT_TRUE(contains(log, "Simulation aborted on user request.")) << log;
		EXPECT_TRUE(contains(log, "Solver statistics")) << log;
		EXPECT_TRUE(std::filesystem::exists(dir.path("s/Wall1D/log/summary.txt")));
		ASSERT_GT(std::filesystem::file_size(dir.path("s/Wall1D/var/restart.bin")), 0u);
		const std::vector<double> before = rowTimes(resultRows(hourly));
		ASSERT_FALSE(before.empty());
		EXPECT_LT(before.back(), 1440.0) << "the run stopped before its end";

		const RunResult continued = runSolver(dir, { "--close-on-exit", "-r", project });
		ASSERT_FALSE(continued.timedOut);
		EXPECT_EQ(continued.exitCode, 0) << readFile(dir.path("s/Wall1D/log/screenlog.txt"));
		const RunResult whole = runSolver(dir, { "--close-on-exit", reference });
		ASSERT_EQ(whole.exitCode, 0);
		for (const char * file : { "HeatFluxOutside.k6o", "TemperatureProfile.k6o" }) {
			const std::vector<std::string> rows = resultRows(dir.path(std::string("s/Wall1D/results/") + file));
			const std::vector<std::string> expected = resultRows(dir.path(std::string("u/Wall1D/results/") + file));
			EXPECT_EQ(rowTimes(rows), rowTimes(expected)) << file << ": every output time once, in order";
			// the rows written before the stop are kept as they were
			for (std::size_t i = 0; i < before.size() && i < rows.size() && std::string(file) == "HeatFluxOutside.k6o"; ++i)
				EXPECT_EQ(rows[i], expected[i]) << file << " row " << i;
		}
	}
}


/*! SIGINT (the editor's Stop), SIGTERM and SIGHUP of a fresh run before its first row (its outputs start
	late): the run writes no check point, and the earlier run's restart data, statistics, summary,
	progress, record and results stay byte for byte; the earlier project, unchanged, is still
	complete. */
TEST(KorvinaSolver, StopBeforeTheFirstRowKeepsTheEarlierRun) {
	namespace fs = std::filesystem;
	for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP }) {
		SCOPED_TRACE(::strsignal(signalNumber));
		KorvinaTest::ScratchDir dir;
		const std::string duration = "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<";
		const std::string project = copyExampleFolder(dir, "e", { { duration,
			"<ZEK:Parameter name=\"Duration\" unit=\"d\">2<" } });
		ASSERT_FALSE(project.empty());
		const std::string earlierProject = readFile(project);
		ASSERT_EQ(runSolver(dir, { "--close-on-exit", project }).exitCode, 0);
		const fs::path root = dir.path("e/Wall1D");
		const auto files = [&] {
			std::map<std::string, std::string> all;
			for (const fs::directory_entry & entry : fs::recursive_directory_iterator(root))
				if (entry.is_regular_file() && entry.path().filename() != "screenlog.txt")
					all[fs::relative(entry.path(), root).string()] = readFile(entry.path().string());
			return all;
		};
		const std::map<std::string, std::string> before = files();
		ASSERT_EQ(before.count("log/summary.txt"), 1u);
		ASSERT_EQ(before.count("var/restart.bin"), 1u);

		// outputs from 362 d on, with small steps up to them
		const std::string gridStart = "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>\n"
			"\t\t\t\t\t<ZEK:Parameter name=\"StepSize\"";
		std::string late = readFile(std::string(KORVINA_EXAMPLES_DIR) + "/Wall1D/Wall1D.k6p");
		for (std::size_t at; (at = late.find(gridStart)) != std::string::npos;)
			late.replace(at, gridStart.find('\n'), "<ZEK:Parameter name=\"Start\" unit=\"d\">362</ZEK:Parameter>");
		const std::string maxStep = "<ZEK:Parameter name=\"MaxTimeStep\" unit=\"min\">60<";
		ASSERT_NE(late.find(maxStep), std::string::npos);
		late.replace(late.find(maxStep), maxStep.size(), "<ZEK:Parameter name=\"MaxTimeStep\" unit=\"min\">10<");
		ASSERT_NE(late.find("unit=\"d\">362<"), std::string::npos);
		std::ofstream(project, std::ios::binary | std::ios::trunc) << late;

		const pid_t pid = startSolver(dir, { "--close-on-exit", project }, "stop");
		const auto start = std::chrono::steady_clock::now();
		while (!contains(readFile(dir.path("stdoutstop.txt")), "Running solver from time")
			   && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		ASSERT_EQ(::kill(pid, signalNumber), 0);
		const RunResult stopped = waitForSolver(dir, pid, "stop");
		ASSERT_FALSE(stopped.timedOut);
		EXPECT_EQ(stopped.exitCode, 128 + signalNumber) << stopped.out << stopped.err;
		ASSERT_FALSE(contains(readFile(dir.path("e/Wall1D/results/HeatFluxOutside.k6o")), "8688"))
			<< "the run stopped before its first row";
		std::map<std::string, std::string> after = files();
		for (const auto & f : before)
			EXPECT_TRUE(after.count(f.first) == 1 && after[f.first] == f.second) << f.first << " changed";

		std::ofstream(project, std::ios::binary | std::ios::trunc) << earlierProject;
		const RunResult continued = runSolver(dir, { "--close-on-exit", "-r", project });
		EXPECT_EQ(continued.exitCode, 0) << continued.out << continued.err;
		EXPECT_TRUE(contains(continued.out + continued.err, "already complete")) << continued.out << continued.err;
	}
}


/*! A disk that fills up while only log files still grow (the statistics of a month's run are
	larger than its results) must not end in a success: the solver names the cut file, exits
	with an error and keeps the statistics rows written whole (the line the disk cut goes). */
TEST(KorvinaSolver, CutLogFilesAreNoSuccess) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "w", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
															   "<ZEK:Parameter name=\"Duration\" unit=\"d\">30<" } });
	ASSERT_FALSE(project.empty());
	RunResult res;
	{
		// the limit passes to the solver process
		KorvinaTest::FullDisk disk(51000);
		res = runSolver(dir, { "--close-on-exit", project });
	}
	ASSERT_FALSE(res.timedOut);
	const std::string stats = dir.path("w/Wall1D/log/integrator_cvode_stats.tsv");
	EXPECT_EQ(res.exitCode, 1) << res.out;
	EXPECT_TRUE(contains(res.out + res.err, "Couldn't write log file '" + stats + "' completely: File too large."))
		<< res.out << res.err;
	const std::string kept = readFile(stats);
	ASSERT_FALSE(kept.empty()) << "the whole rows stay";
	EXPECT_LE(kept.size(), 51000u);
	EXPECT_EQ(kept.back(), '\n');
	// the results themselves were written in full
	EXPECT_FALSE(contains(res.out + res.err, "Critical error")) << res.out;
}


namespace {

/*! Every file below the directory with its content. */
std::vector<std::pair<std::string, std::string> > folderContent(const std::string & root) {
	std::vector<std::pair<std::string, std::string> > files;
	for (const auto & entry : std::filesystem::recursive_directory_iterator(root))
		files.emplace_back(entry.path().string(), entry.is_regular_file() ? readFile(entry.path().string()) : "<dir>");
	std::sort(files.begin(), files.end());
	return files;
}

} // namespace


TEST(KorvinaSolver, SecondRunOnARunningOutputRootIsRefused) {
	// a run started from a terminal, another editor session or a graphical solver holds its
	// output root: a second solver on it ends with the reason and leaves every file as it was
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "s", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
															   "<ZEK:Parameter name=\"Duration\" unit=\"d\">3650<" } });
	ASSERT_FALSE(project.empty());
	const std::string root = dir.path("s/Wall1D");
	const pid_t first = startSolver(dir, { "--close-on-exit", project });
	const std::string hourly = root + "/results/HeatFluxOutside.k6o";
	const auto start = std::chrono::steady_clock::now();
	while (resultRows(hourly).size() < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	ASSERT_GE(resultRows(hourly).size(), 2u) << "the first run writes results";
	// held still, so that its own writes do not change the folder meanwhile
	ASSERT_EQ(::kill(first, SIGSTOP), 0);
	const auto before = folderContent(root);

	const std::vector<std::vector<std::string> > secondRuns = {
		{ "--close-on-exit", project },
		{ "--close-on-exit", "-r", project },
		{ "--close-on-exit", "-t", project },
		{ "--close-on-exit", "-o=Wall1D", project },
	};
	for (const auto & arguments : secondRuns) {
		SCOPED_TRACE(arguments[arguments.size() - 2]);
		const RunResult second = waitForSolver(dir, startSolver(dir, arguments, "2"), "2");
		ASSERT_FALSE(second.timedOut);
		EXPECT_EQ(second.exitCode, 1);
		EXPECT_TRUE(contains(second.out + second.err, "is in use by another solver run or FMU instance (process "
			+ std::to_string(first) + ")")) << second.out << second.err;
		EXPECT_TRUE(folderContent(root) == before) << "the running one's files stay as they were";
	}

	ASSERT_EQ(::kill(first, SIGKILL), 0);
	::kill(first, SIGCONT);
	int status = 0;
	::waitpid(first, &status, 0);
	// the lock file of a killed run is left behind: the next run takes it over
	ASSERT_TRUE(std::filesystem::exists(root + "/solver.lock"));
	const RunResult next = runSolver(dir, { "--close-on-exit", "-t", project });
	EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
	EXPECT_FALSE(std::filesystem::exists(root + "/solver.lock")) << "released at the end";
}


TEST(KorvinaSolver, RunWhoseRootWasRenamedWritesNothingUnderTheName) {
	// the folder of a running run is renamed and another run holds a folder made anew under the
	// name: the stopped run ends with an error naming the folder, and its summary and check point
	// go nowhere near the other run's files
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "s", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
															   "<ZEK:Parameter name=\"Duration\" unit=\"d\">3650<" } });
	ASSERT_FALSE(project.empty());
	const std::string root = dir.path("s/Wall1D");
	const pid_t first = startSolver(dir, { "--close-on-exit", project });
	const std::string hourly = root + "/results/HeatFluxOutside.k6o";
	const auto start = std::chrono::steady_clock::now();
	while (resultRows(hourly).size() < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	ASSERT_GE(resultRows(hourly).size(), 2u) << "the first run writes results";
	ASSERT_EQ(::kill(first, SIGSTOP), 0);
	std::filesystem::rename(root, root + ".keep");
	KorvinaTest::RunningSolver other(root);
	ASSERT_TRUE(other.held());
	for (const char * file : { "log/screenlog.txt", "log/summary.txt", "var/restart.bin", "results/GeometryInfo.txt" })
		dir.write(std::string("s/Wall1D/") + file, "the other run's\n");
	const auto before = folderContent(root);

	ASSERT_EQ(::kill(first, SIGCONT), 0);
	ASSERT_EQ(::kill(first, SIGINT), 0);
	const RunResult stopped = waitForSolver(dir, first);
	ASSERT_FALSE(stopped.timedOut);
	EXPECT_NE(stopped.exitCode, 0);
	EXPECT_TRUE(contains(stopped.out + stopped.err, "The output folder '" + root + "' was renamed or removed while this "
		"run held it")) << stopped.out << stopped.err;
	EXPECT_TRUE(folderContent(root) == before) << "the other run's files stay as they were";
	EXPECT_GE(resultRows(root + ".keep/results/HeatFluxOutside.k6o").size(), 2u) << "the rows written before stay";
}


namespace {

/*! Every regular file below the folder (path relative to it) with its content. */
std::map<std::string, std::string> filesBelow(const std::string & folder) {
	std::map<std::string, std::string> files;
	for (const auto & e : std::filesystem::recursive_directory_iterator(folder))
		if (e.is_regular_file())
			files[std::filesystem::relative(e.path(), folder).string()] = readFile(e.path().string());
	return files;
}

/*! A copy of the folder made of hard links (as cp -al makes a backup). */
void hardLinkCopy(const std::string & from, const std::string & to) {
	for (const auto & e : std::filesystem::recursive_directory_iterator(from)) {
		const std::filesystem::path target = std::filesystem::path(to) / std::filesystem::relative(e.path(), from);
		if (e.is_directory())
			std::filesystem::create_directories(target);
		else {
			std::filesystem::create_directories(target.parent_path());
			std::filesystem::create_hard_link(e.path(), target);
		}
	}
}

} // namespace


/*! A backup of the output folder made with hard links (cp -al) shares every file with the run:
	a continued run and a fresh one both run, and the backup keeps every byte. The temporary file a
	killed writer left is removed. */
TEST(KorvinaSolver, RunsAfterAHardLinkBackupLeaveTheBackup) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "s", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
															   "<ZEK:Parameter name=\"Duration\" unit=\"d\">2<" } });
	ASSERT_FALSE(project.empty());
	RunResult res = runSolver(dir, { "--close-on-exit", project });
	ASSERT_EQ(res.exitCode, 0) << readFile(dir.path("s/Wall1D/log/screenlog.txt"));
	// left by a killed run: its lock file and a result file its writer had not yet committed
	const long child = KorvinaTest::deadProcessId();
	ASSERT_GT(child, 0);
	const std::string stale = dir.path("s/Wall1D/results/HeatFluxOutside.k6o.tmp" + std::to_string(static_cast<long>(child)));
	dir.write("s/Wall1D/results/HeatFluxOutside.k6o.tmp" + std::to_string(static_cast<long>(child)), "cut rows");
	dir.write("s/Wall1D/solver.lock", std::to_string(static_cast<long>(child)) + " 1\n");
	hardLinkCopy(dir.path("s/Wall1D"), dir.path("backup"));
	const std::map<std::string, std::string> backup = filesBelow(dir.path("backup"));

	// continued to a later end
	std::string text = readFile(project);
	const std::string twoDays = "<ZEK:Parameter name=\"Duration\" unit=\"d\">2<";
	text.replace(text.find(twoDays), twoDays.size(), "<ZEK:Parameter name=\"Duration\" unit=\"d\">3<");
	std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
	res = runSolver(dir, { "--close-on-exit", "-r", project });
	EXPECT_EQ(res.exitCode, 0) << readFile(dir.path("s/Wall1D/log/screenlog.txt"));
	EXPECT_TRUE(filesBelow(dir.path("backup")) == backup) << "continued run";
	EXPECT_FALSE(std::filesystem::exists(stale));

	// a fresh run
	res = runSolver(dir, { "--close-on-exit", project });
	EXPECT_EQ(res.exitCode, 0) << readFile(dir.path("s/Wall1D/log/screenlog.txt"));
	EXPECT_TRUE(filesBelow(dir.path("backup")) == backup) << "fresh run";
}


/*! The clean-up of what killed runs left settles only the names a run writes in each folder: a
	user's files named like temporaries or kept earlier files (of a process no longer running) stay
	where and as they are, in the output root and in each of its folders; a real leftover goes. */
TEST(KorvinaSolver, RunLeavesAUsersFilesNamedLikeItsTemporaries) {
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "u", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
															   "<ZEK:Parameter name=\"Duration\" unit=\"d\">2<" } });
	ASSERT_FALSE(project.empty());
	ASSERT_EQ(runSolver(dir, { "--close-on-exit", project }).exitCode, 0);
	const long child = KorvinaTest::deadProcessId();
	ASSERT_GT(child, 0);
	const std::string dead = std::to_string(static_cast<long>(child));
	const std::string userNames[] = { "thesis.txt.tmp" + dead, ".thesis.txt.kept" + dead + "-1",
		".notes.txt.kept" + dead + "-0", ".txt.tmp" + dead + "-7", "data.bin.tmp" + dead, ".README.md.kept" + dead + "-0",
		".summary.txt.kept" + dead + "-0", ".progress.tsv.kept" + dead + "-0", ".restart.bin.kept" + dead + "-0" };
	for (const char * folder : { "", "log/", "var/", "results/" }) {
		for (const std::string & name : userNames)
			dir.write(std::string("u/Wall1D/") + folder + name, "a user's file\n");
		dir.write(std::string("u/Wall1D/") + folder + "notes.txt", "a user's notes\n");
	}
	// in log/ (only there) these two are the very names under which a run keeps its earlier logs
	const auto isOwnInLog = [&dead](const std::string & folder, const std::string & name) {
		return folder == "log/" && (name == ".summary.txt.kept" + dead + "-0" || name == ".progress.tsv.kept" + dead + "-0");
	};
	// what a killed run left: these go
	const std::string leftovers[] = { "u/Wall1D/results/HeatFluxOutside.k6o.tmp" + dead, "u/Wall1D/log/progress.tsv.tmp" + dead,
									  "u/Wall1D/var/inputs.txt.tmp" + dead };
	for (const std::string & leftover : leftovers)
		dir.write(leftover, "cut rows");

	for (const char * mode : { "fresh", "-r" }) {
		SCOPED_TRACE(mode);
		const RunResult res = runSolver(dir, std::string(mode) == "-r"
			? std::vector<std::string>{ "--close-on-exit", "-r", project } : std::vector<std::string>{ "--close-on-exit", project });
		EXPECT_EQ(res.exitCode, 0) << res.out << res.err;
		for (const char * folder : { "", "log/", "var/", "results/" }) {
			const std::string at = std::string("u/Wall1D/") + folder;
			for (const std::string & name : userNames)
				if (!isOwnInLog(folder, name)) {
					EXPECT_EQ(readFile(dir.path(at + name)), "a user's file\n") << at + name;
				}
			EXPECT_EQ(readFile(dir.path(at + "notes.txt")), "a user's notes\n") << at;
			EXPECT_FALSE(std::filesystem::exists(dir.path(at + "thesis.txt"))) << at;
			EXPECT_FALSE(std::filesystem::exists(dir.path(at + "README.md"))) << at;
		}
		for (const char * folder : { "", "var/", "results/" })
			for (const char * name : { "summary.txt", "progress.tsv" })
				EXPECT_FALSE(std::filesystem::exists(dir.path(std::string("u/Wall1D/") + folder + name))) << folder << name;
		for (const std::string & leftover : leftovers)
			EXPECT_FALSE(std::filesystem::exists(dir.path(leftover))) << leftover;
	}
}


/*! A fresh run whose set-up fails before its first step (here at the geometry file, as a full disk
	would) gives back the earlier run's progress file, not one of its bare header, and leaves no
	kept earlier file behind. */
TEST(KorvinaSolver, RunFailingInItsSetUpGivesBackTheEarlierProgressFile) {
	KorvinaTest::ScratchDir dir;
	// a year: the progress file holds rows besides its header
	const std::string project = copyExampleFolder(dir, "g", {});
	ASSERT_FALSE(project.empty());
	ASSERT_EQ(runSolver(dir, { "--close-on-exit", project }).exitCode, 0);
	const std::string progress = dir.path("g/Wall1D/log/progress.tsv");
	const std::string earlier = readFile(progress);
	ASSERT_GT(std::count(earlier.begin(), earlier.end(), '\n'), 1);
	// the geometry file cannot be written: a folder stands at its name
	std::string geometry;
	for (const auto & e : std::filesystem::directory_iterator(dir.path("g/Wall1D/results")))
		if (e.path().extension() == ".g6a" || e.path().extension() == ".g6b")
			geometry = e.path().string();
	ASSERT_FALSE(geometry.empty());
	std::filesystem::remove(geometry);
	std::filesystem::create_directory(geometry);

	const RunResult res = runSolver(dir, { "--close-on-exit", project });
	EXPECT_NE(res.exitCode, 0) << res.out << res.err;
	EXPECT_EQ(readFile(progress), earlier);
	for (const auto & e : std::filesystem::directory_iterator(dir.path("g/Wall1D/log")))
		EXPECT_EQ(std::string::npos, e.path().filename().string().find(".kept")) << e.path();
}


/*! A fresh run stopped after its set-up, before its first check point and its first output row (a
	test of the initialisation, as a kill there would), leaves the earlier run's restart data and
	results byte for byte (a backup taken with a hard link too): the finished run can still be
	continued, and its continuation finds nothing left to do. */
TEST(KorvinaSolver, FreshRunStoppedBeforeItsFirstCheckPointKeepsTheEarlierRun) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "e", {});
	ASSERT_FALSE(project.empty());
	ASSERT_EQ(runSolver(dir, { "--close-on-exit", project }).exitCode, 0);
	const std::string restart = dir.path("e/Wall1D/var/restart.bin");
	ASSERT_GT(std::filesystem::file_size(restart), 0u);
	// a backup of the earlier run taken with a hard link keeps its restart data
	const std::string backup = dir.path("restart-backup.bin");
	std::filesystem::create_hard_link(restart, backup);
	const std::string earlier = readFile(restart);
	const fs::path results = dir.path("e/Wall1D/results");
	const auto resultFiles = [&] {
		std::map<std::string, std::string> files;
		for (const fs::directory_entry & entry : fs::directory_iterator(results))
			if (entry.is_regular_file())
				files[entry.path().filename().string()] = readFile(entry.path().string());
		return files;
	};
	const std::map<std::string, std::string> earlierResults = resultFiles();
	ASSERT_TRUE(earlierResults.count("HeatFluxInside.k6o"));
	ASSERT_GT(earlierResults.at("HeatFluxInside.k6o").size(), 10000u);

	RunResult res = runSolver(dir, { "--close-on-exit", "--test-init", project });
	ASSERT_EQ(res.exitCode, 0) << res.out << res.err;
	EXPECT_EQ(readFile(restart), earlier);
	EXPECT_EQ(readFile(backup), earlier);
	EXPECT_TRUE(resultFiles() == earlierResults) << "every result file as it was";

	res = runSolver(dir, { "--close-on-exit", "-r", project });
	EXPECT_EQ(res.exitCode, 0) << res.out << res.err;
	EXPECT_FALSE(contains(res.out + res.err, "is shorter than the rows")) << res.out << res.err;
	EXPECT_FALSE(contains(res.out + res.err, "was changed since the results")) << res.out << res.err;
	EXPECT_EQ(readFile(restart), earlier);
	EXPECT_TRUE(resultFiles() == earlierResults) << "every result file as it was";
}


/*! A run killed in its first row's commit leaves the earlier run's record set aside under a name of
	its own: a refused continuation and a refused set-up test leave it, and the next fresh run takes it
	as the earlier run's record, removing with it the earlier result file that record names and this
	run does not write. */
TEST(KorvinaSolver, TheRecordAKilledRunSetAsideIsTheEarlierRunsUntilAFreshRunTakesIt) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "e", {});
	ASSERT_FALSE(project.empty());
	ASSERT_EQ(runSolver(dir, { "--close-on-exit", project }).exitCode, 0);
	const fs::path var = dir.path("e/Wall1D/var");
	const fs::path results = dir.path("e/Wall1D/results");
	// the earlier run as a kill in the commit leaves it: its record set aside, its results in place
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	const fs::path aside = var / ("inputs.txt.tmp" + dead + ".tmp" + dead);
	fs::rename(var / "inputs.txt", aside);
	const std::string record = readFile(aside.string());
	// a result file the earlier record names that the next run does not write
	std::string edited = readFile(project);
	const std::size_t at = edited.find("<OutputFile name=\"HeatFluxInside\">");
	ASSERT_NE(at, std::string::npos);
	const std::size_t end = edited.find("</OutputFile>", at);
	ASSERT_NE(end, std::string::npos);
	edited.erase(at, end + std::strlen("</OutputFile>") - at);
	const std::size_t use = edited.find("<Reference>HeatFluxInside</Reference>");
	ASSERT_NE(use, std::string::npos);
	const std::size_t useStart = edited.rfind("<Assignment", use);
	const std::size_t useEnd = edited.find("</Assignment>", use);
	ASSERT_TRUE(useStart != std::string::npos && useEnd != std::string::npos);
	edited.erase(useStart, useEnd + std::strlen("</Assignment>") - useStart);
	ASSERT_TRUE(fs::exists(results / "HeatFluxInside.k6o"));

	RunResult res = runSolver(dir, { "--close-on-exit", "-r", project });
	EXPECT_NE(res.exitCode, 0) << res.out << res.err;
	EXPECT_EQ(readFile(aside.string()), record) << "a refused continuation keeps the earlier record";

	std::ofstream(project, std::ios::binary | std::ios::trunc) << edited;
	res = runSolver(dir, { "--close-on-exit", project });
	ASSERT_EQ(res.exitCode, 0) << res.out << res.err;
	EXPECT_FALSE(fs::exists(aside));
	EXPECT_FALSE(fs::exists(results / "HeatFluxInside.k6o")) << "the earlier run's result beside the new ones";
	for (const fs::path & folder : { var, results })
		for (const fs::directory_entry & entry : fs::directory_iterator(folder))
			EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}


namespace {

/*! The project text without the output HeatFluxInside (its definition and its assignment); empty
	when the project has none. */
std::string withoutHeatFluxInside(std::string project) {
	const std::size_t at = project.find("<OutputFile name=\"HeatFluxInside\">");
	const std::size_t end = at == std::string::npos ? at : project.find("</OutputFile>", at);
	if (end == std::string::npos)
		return std::string();
	project.erase(at, end + std::strlen("</OutputFile>") - at);
	const std::size_t use = project.find("<Reference>HeatFluxInside</Reference>");
	const std::size_t useStart = use == std::string::npos ? use : project.rfind("<Assignment", use);
	const std::size_t useEnd = use == std::string::npos ? use : project.find("</Assignment>", use);
	if (useStart == std::string::npos || useEnd == std::string::npos)
		return std::string();
	project.erase(useStart, useEnd + std::strlen("</Assignment>") - useStart);
	return project;
}

using KorvinaTest::RunningProcess;

} // namespace


/*! The earlier run's record as runs killed in their first row's commit may leave it set aside: set
	aside twice (as earlier versions set a killed run's set-aside record aside once more), under the
	process number a running process has now, as a link. The solver holds the output root, so each
	is a killed run's: the next fresh run takes it for the earlier record, removes the earlier
	result file that record names and the run does not write, saying so, and leaves nothing set
	aside; the file a link named stays. */
TEST(KorvinaSolver, AFreshRunTakesTheRecordKilledRunsSetAsideInEachForm) {
	namespace fs = std::filesystem;
	enum Kind { SetAsideTwice, NumberReused, Link };
	const struct { const char * m_name; Kind m_kind; } cases[] = {
		{ "set aside twice", SetAsideTwice },
		{ "of a process number a running process has now", NumberReused },
		{ "a link", Link },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string project = copyExampleFolder(dir, "e", {});
		ASSERT_FALSE(project.empty());
		ASSERT_EQ(runSolver(dir, { "--close-on-exit", project }).exitCode, 0);
		const fs::path var = dir.path("e/Wall1D/var");
		const fs::path results = dir.path("e/Wall1D/results");
		ASSERT_TRUE(fs::exists(results / "HeatFluxInside.k6o"));
		const std::string record = readFile((var / "inputs.txt").string());
		const std::string dead = ".tmp" + std::to_string(KorvinaTest::deadProcessId());
		RunningProcess other;
		const std::string running = ".tmp" + std::to_string(other.m_pid);
		const fs::path kept = dir.path("kept-record.txt");
		switch (c.m_kind) {
		case SetAsideTwice: {
			const std::string before = ".tmp" + std::to_string(KorvinaTest::deadProcessId());
			fs::rename(var / "inputs.txt", var / ("inputs.txt" + before + before + dead + dead));
			break;
		}
		case NumberReused:
			fs::rename(var / "inputs.txt", var / ("inputs.txt" + running + running));
			break;
		case Link:
			fs::rename(var / "inputs.txt", kept);
			fs::create_symlink(kept, var / ("inputs.txt" + dead + dead));
			break;
		}
		const std::string edited = withoutHeatFluxInside(readFile(project));
		ASSERT_FALSE(edited.empty());
		std::ofstream(project, std::ios::binary | std::ios::trunc) << edited;

		const RunResult res = runSolver(dir, { "--close-on-exit", project });
		ASSERT_EQ(res.exitCode, 0) << res.out << res.err;
		EXPECT_FALSE(fs::exists(fs::symlink_status(results / "HeatFluxInside.k6o")))
			<< "the earlier run's result beside the new ones";
		EXPECT_TRUE(contains(res.out + res.err, "HeatFluxInside.k6o': this run does not write it")) << res.out << res.err;
		EXPECT_NE(readFile((var / "inputs.txt").string()), record) << "the new run's record";
		for (const fs::path & folder : { var, results })
			for (const fs::directory_entry & entry : fs::directory_iterator(folder))
				EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
		if (c.m_kind == Link) {
			EXPECT_EQ(readFile(kept.string()), record) << "the file the link named";
		}
	}
}


/*! A fresh run killed in its first row's commit leaves the earlier run's files set aside (its
	record, its restart data, its geometry report, its summary and statistics) and the earlier
	progress file kept: a continuation refused then (the record missing, or the project changed
	since) changes nothing below the root, neither removing those files nor putting any back; only
	the screen log tells of it. */
TEST(KorvinaSolver, ARefusedContinuationLeavesWhatAKilledRunSetAside) {
	namespace fs = std::filesystem;
	enum Refusal { RecordSetAside, ProjectChanged };
	const struct { const char * m_name; Refusal m_refusal; } cases[] = {
		{ "the record set aside", RecordSetAside },
		{ "the project changed since", ProjectChanged },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string project = copyExampleFolder(dir, "k", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
																   "<ZEK:Parameter name=\"Duration\" unit=\"d\">2<" } });
		ASSERT_FALSE(project.empty());
		ASSERT_EQ(runSolver(dir, { "--close-on-exit", project }).exitCode, 0);
		const fs::path root = dir.path("k/Wall1D");
		const std::string dead = std::to_string(KorvinaTest::deadProcessId());
		const std::string aside = ".tmp" + dead + ".tmp" + dead;
		std::vector<fs::path> setAside = { root / "var/restart.bin", root / "results/GeometryInfo.txt",
										   root / "log/summary.txt" };
		if (c.m_refusal == RecordSetAside)
			setAside.push_back(root / "var/inputs.txt");
		for (const fs::directory_entry & entry : fs::directory_iterator(root / "log"))
			if (entry.path().extension() == ".tsv" && entry.path().filename() != "progress.tsv")
				setAside.push_back(entry.path());
		for (const fs::path & path : setAside) {
			ASSERT_TRUE(fs::exists(path)) << path;
			fs::rename(path, path.string() + aside);
		}
		// (the killed run's progress file holds its header only, the earlier one is kept)
		fs::rename(root / "log/progress.tsv", root / ("log/.progress.tsv.kept" + dead + "-0"));
		std::ofstream((root / "log/progress.tsv").string()) << "   Simtime [s] \t   Realtime [s]\t Percentage [%]\n";
		if (c.m_refusal == ProjectChanged) {
			const std::string edited = withoutHeatFluxInside(readFile(project));
			ASSERT_FALSE(edited.empty());
			std::ofstream(project, std::ios::binary | std::ios::trunc) << edited;
		}
		const auto filesBelowRoot = [&]() {
			std::map<std::string, std::string> files;
			for (const fs::directory_entry & entry : fs::recursive_directory_iterator(root))
				if (entry.is_regular_file() && entry.path().filename() != "screenlog.txt"
					&& entry.path().filename() != "solver.lock")
					files[fs::relative(entry.path(), root).string()] = readFile(entry.path().string());
			return files;
		};
		const std::map<std::string, std::string> before = filesBelowRoot();

		const RunResult res = runSolver(dir, { "--close-on-exit", "-r", project });
		ASSERT_FALSE(res.timedOut);
		EXPECT_EQ(res.exitCode, 1) << res.out << res.err;
		EXPECT_TRUE(contains(res.out + res.err, "not continued; the result files are left as they are"))
			<< res.out << res.err;
		const std::map<std::string, std::string> after = filesBelowRoot();
		for (const auto & f : before)
			EXPECT_TRUE(after.count(f.first) == 1 && after.at(f.first) == f.second) << f.first << " changed or removed";
		for (const auto & f : after)
			EXPECT_EQ(before.count(f.first), 1u) << f.first << " was made";
	}
}


/*! A continuation that is refused (no whole check point) or has nothing left to do (its last
	check point lies at the end) changes no file of the output root: the progress file, the
	summary, the statistics and the results stay byte for byte; only the screen log tells of it. */
TEST(KorvinaSolver, ContinuationThatTakesNoStepChangesNoFile) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const std::string project = copyExampleFolder(dir, "n", { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<",
															   "<ZEK:Parameter name=\"Duration\" unit=\"d\">1<" } });
	ASSERT_FALSE(project.empty());
	ASSERT_EQ(runSolver(dir, { "--close-on-exit", project }).exitCode, 0);
	const fs::path root = dir.path("n/Wall1D");
	const std::string restart = (root / "var/restart.bin").string();
	const std::string restartBytes = readFile(restart);
	ASSERT_GT(restartBytes.size(), 13u);
	std::map<std::string, std::string> files;
	for (const fs::directory_entry & entry : fs::recursive_directory_iterator(root))
		if (entry.is_regular_file() && entry.path().filename() != "screenlog.txt")
			files[fs::relative(entry.path(), root).string()] = readFile(entry.path().string());
	// (a day passes too fast for a progress row: the earlier run's rows are made up)
	ASSERT_EQ(files.count("log/progress.tsv"), 1u);
	files["log/progress.tsv"] += "0.5\t1.25\t50.0\n1\t2.5\t100.0\n";

	const struct { const char * name; std::size_t restartSize; int exitCode; } cases[] = {
		{ "already complete", restartBytes.size(), 0 },
		{ "check point cut", restartBytes.size() - 1, 1 },
		{ "block header only", 13, 1 },
		{ "empty restart file", 0, 1 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		// every case starts from the first run's files
		for (const auto & f : files)
			std::ofstream((root / f.first).string(), std::ios::binary | std::ios::trunc) << f.second;
		std::ofstream(restart, std::ios::binary | std::ios::trunc) << restartBytes.substr(0, c.restartSize);
		std::map<std::string, std::string> before = files;
		before["var/restart.bin"] = restartBytes.substr(0, c.restartSize);
		const RunResult res = runSolver(dir, { "--close-on-exit", "-r", project });
		ASSERT_FALSE(res.timedOut);
		EXPECT_EQ(res.exitCode, c.exitCode) << res.out << res.err;
		std::map<std::string, std::string> after;
		for (const fs::directory_entry & entry : fs::recursive_directory_iterator(root))
			if (entry.is_regular_file() && entry.path().filename() != "screenlog.txt")
				after[fs::relative(entry.path(), root).string()] = readFile(entry.path().string());
		EXPECT_EQ(after.size(), before.size());
		for (const auto & f : before)
			EXPECT_TRUE(after.count(f.first) == 1 && after[f.first] == f.second) << f.first << " changed";
	}
}
