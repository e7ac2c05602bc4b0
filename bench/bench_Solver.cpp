// Whole-program timing of KorvinaSolver: runs every case of a case table as its own process on
// a fresh copy of the case's project folder and prints the wall-clock and processor time with
// the integrator and linear-solver statistics from the run's summary file.
//
//   KorvinaBenchSolver [case table] [examples folder]
//
// Case table: one case per line, "name  project-folder  target-seconds"; the project file is
// the folder's name with ".k6p". The folder is looked up below bench/projects first, then below
// the examples folder. Blank lines and lines starting with '#' are skipped.
// Exit code 0 when every case ran and met its target, 1 otherwise.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Case {
	std::string	name;
	std::string	folder;
	double		targetSeconds = 0;
	/*! Further solver options (--les-solver=..., --precond=...), passed on as they are. */
	std::vector<std::string>	options;
};

std::vector<Case> readCases(const fs::path & file) {
	std::ifstream in(file);
	if (!in)
		throw std::runtime_error("Cannot open case table '" + file.string() + "'.");
	std::vector<Case> cases;
	std::string line;
	int lineNo = 0;
	while (std::getline(in, line)) {
		++lineNo;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		std::istringstream strm(line);
		strm.imbue(std::locale::classic());
		Case c;
		if (!(strm >> c.name) || c.name[0] == '#')
			continue;
		if (!(strm >> c.folder >> c.targetSeconds))
			throw std::runtime_error("Line " + std::to_string(lineNo) + " of '" + file.string() +
									 "' needs: name, example folder, target seconds.");
		// the folder is taken below the examples folder only
		if (fs::path(c.folder).is_absolute() || c.folder.find("..") != std::string::npos)
			throw std::runtime_error("Example folder '" + c.folder + "' must be a plain folder name.");
		std::string option;
		while (strm >> option) {
			if (option.rfind("--", 0) != 0)
				throw std::runtime_error("Line " + std::to_string(lineNo) + " of '" + file.string() +
										 "': solver option '" + option + "' must start with '--'.");
			c.options.push_back(option);
		}
		cases.push_back(c);
	}
	return cases;
}

/*! Runs the program with its arguments, console output into logFile; returns the exit code
	(-1 when it did not end normally) and the child's processor time (user + system) in s. */
int runProcess(const std::vector<std::string> & arguments, const fs::path & logFile, double & cpuSeconds) {
	std::vector<std::string> args = arguments;
	std::vector<char *> argv;
	for (std::string & a : args)
		argv.push_back(&a[0]);
	argv.push_back(nullptr);
	const pid_t pid = ::fork();
	if (pid < 0)
		return -1;
	if (pid == 0) {
		const int in = ::open("/dev/null", O_RDONLY);
		const int out = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		::dup2(in, STDIN_FILENO);
		::dup2(out, STDOUT_FILENO);
		::dup2(out, STDERR_FILENO);
		::execv(argv[0], argv.data());
		::_exit(127);
	}
	int status = 0;
	struct rusage usage {};
	if (::wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status))
		return -1;
	cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
				 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
	return WEXITSTATUS(status);
}

/*! The key=value lines of the run's summary file. */
std::map<std::string, std::string> readSummary(const fs::path & file) {
	std::map<std::string, std::string> values;
	std::ifstream in(file);
	std::string line;
	while (std::getline(in, line)) {
		const std::size_t eq = line.find('=');
		if (eq != std::string::npos)
			values[line.substr(0, eq)] = line.substr(eq + 1);
	}
	return values;
}

long long count(const std::map<std::string, std::string> & summary, const char * key) {
	auto it = summary.find(key);
	return it == summary.end() ? 0 : std::atoll(it->second.c_str());
}

double seconds(const std::map<std::string, std::string> & summary, const char * key) {
	auto it = summary.find(key);
	if (it == summary.end())
		return 0;
	std::istringstream in(it->second);
	in.imbue(std::locale::classic());
	double v = 0;
	in >> v;
	return v;
}

/*! The element count from the solver's grid report ("Elements   : n") in its console output;
	0 when there is none. */
long long elementCount(const fs::path & consoleFile) {
	std::ifstream in(consoleFile);
	std::string line;
	while (std::getline(in, line)) {
		const std::size_t pos = line.find("Elements ");
		const std::size_t colon = line.find(':', pos);
		if (pos != std::string::npos && colon != std::string::npos &&
			line.find_first_not_of(' ', pos + 8) == colon)
			return std::atoll(line.c_str() + colon + 1);
	}
	return 0;
}

/*! a/b, or 0 when b is 0. */
double ratio(double a, double b) {
	return b > 0 ? a/b : 0;
}

} // namespace


int main(int argc, char * argv[]) {
	const fs::path caseTable = argc > 1 ? fs::path(argv[1]) : fs::path(KORVINA_BENCH_DIR) / "solver_cases.txt";
	const fs::path examples = argc > 2 ? fs::path(argv[2]) : fs::path(KORVINA_EXAMPLES_DIR);
	std::cout.imbue(std::locale::classic());
	try {
		const std::vector<Case> cases = readCases(caseTable);
		const fs::path work = fs::temp_directory_path() / ("korvina_bench_" + std::to_string(::getpid()));
		fs::remove_all(work);
		fs::create_directories(work);

		// Per evaluation and per element: the solver's own stopwatch of the integrator's right-hand
		// side evaluations (wall clock); set-up and solve: the linear solver's stopwatches.
		std::cout << std::left << std::setw(24) << "case" << std::right << std::setw(9) << "wall [s]"
				  << std::setw(9) << "cpu [s]" << std::setw(8) << "target" << std::setw(9) << "elements"
				  << std::setw(9) << "steps" << std::setw(10) << "RHS evals" << std::setw(9) << "us/eval"
				  << std::setw(9) << "us/elem" << std::setw(8) << "setups" << std::setw(10) << "ms/setup"
				  << std::setw(9) << "solves" << std::setw(10) << "ms/solve" << std::setw(10) << "Jac evals"
				  << "  result\n";
		bool allGood = true;
		for (const Case & c : cases) {
			const fs::path copy = work / c.name;
			const fs::path benchProject = fs::path(KORVINA_BENCH_DIR) / "projects" / c.folder;
			fs::copy(fs::exists(benchProject) ? benchProject : examples / c.folder, copy, fs::copy_options::recursive);
			const fs::path project = copy / (c.folder + ".k6p");
			const fs::path root = copy / "run";

			const auto start = std::chrono::steady_clock::now();
			double cpu = 0;
			std::vector<std::string> arguments = { KORVINA_SOLVER_EXE, "--close-on-exit", "-o=" + root.string() };
			arguments.insert(arguments.end(), c.options.begin(), c.options.end());
			arguments.push_back(project.string());
			const int code = runProcess(arguments, copy / "console.txt", cpu);
			const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

			const std::map<std::string, std::string> summary = readSummary(root / "log" / "summary.txt");
			// right-hand-side evaluations of the integrator and of the linear solver (Jacobian
			// generation, J*v products, preconditioner set-up)
			const long long integratorRHS = count(summary, "IntegratorFunctionEvals");
			const long long rhs = integratorRHS + count(summary, "LESRHSEvals") +
								  count(summary, "LESRHSEvalsJacGeneration") + count(summary, "LESRHSEvalsPreSetup");
			const long long elements = elementCount(copy / "console.txt");
			const double usPerEval = 1e6*ratio(seconds(summary, "IntegratorTimeFunctionEvals"), static_cast<double>(integratorRHS));
			const long long setups = count(summary, "IntegratorLESSetup");
			const long long solves = count(summary, "IntegratorLESSolve");
			const bool ok = code == 0 && wall <= c.targetSeconds;
			allGood = allGood && ok;
			std::cout << std::left << std::setw(24) << c.name << std::right << std::fixed << std::setprecision(3)
					  << std::setw(9) << wall << std::setw(9) << cpu << std::setw(8) << std::setprecision(1) << c.targetSeconds
					  << std::setw(9) << elements << std::setw(9) << count(summary, "IntegratorSteps") << std::setw(10) << rhs
					  << std::setw(9) << usPerEval << std::setprecision(3)
					  << std::setw(9) << ratio(usPerEval, static_cast<double>(elements))
					  << std::setw(8) << setups << std::setprecision(2)
					  << std::setw(10) << 1e3*ratio(seconds(summary, "IntegratorTimeLESSetup"), static_cast<double>(setups))
					  << std::setw(9) << solves
					  << std::setw(10) << 1e3*ratio(seconds(summary, "IntegratorTimeLESSolve"), static_cast<double>(solves))
					  << std::setw(10) << count(summary, "LESJacEvals") << "  "
					  << (code != 0 ? "FAILED (exit code " + std::to_string(code) + ", see " + (copy / "console.txt").string() + ")"
									: (ok ? "ok" : "too slow"))
					  << '\n';
			if (code == 0)
				fs::remove_all(copy);
		}
		if (allGood)
			fs::remove_all(work);
		return allGood ? 0 : 1;
	}
	catch (std::exception & ex) {
		std::cerr << ex.what() << '\n';
		return 1;
	}
}
