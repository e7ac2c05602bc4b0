// Timing of a co-simulation host that rolls back every communication step: for a year of hourly
// steps it takes the state, steps an hour, sets the state back and steps the hour again, and
// prints the wall-clock time of each block of hours. The time per block stays flat when a
// rollback costs the same whatever the length of the result files.
//
//   KorvinaBenchFmuRollback [hours] [block] [grid minutes]
//
// The project is the five-cell wall of the FMU tests with its duration set to the hours and its
// output grid to the minutes (default 7: about 75,000 rows per file in a year); the output root
// is a fresh folder below the system's temporary directory.
// Exit code 0 when every call succeeded.

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include <KORVINA_FMI/Fmi2Api.h>

namespace fs = std::filesystem;

namespace {

#define KORVINA_FMI2_FUNCTIONS(X) \
	X(Instantiate) X(FreeInstance) X(SetupExperiment) X(EnterInitializationMode) X(ExitInitializationMode) \
	X(SetString) X(GetFMUstate) X(SetFMUstate) X(FreeFMUstate) X(DoStep)

struct Library {
#define KORVINA_BENCH_MEMBER(name) fmi2##name##TYPE * name = nullptr;
	KORVINA_FMI2_FUNCTIONS(KORVINA_BENCH_MEMBER)
#undef KORVINA_BENCH_MEMBER
	void * m_handle = nullptr;

	bool load() {
		m_handle = ::dlopen(KORVINA_FMI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
		if (m_handle == nullptr)
			return false;
		bool ok = true;
#define KORVINA_BENCH_LOAD(name) \
		name = reinterpret_cast<fmi2##name##TYPE *>(::dlsym(m_handle, "fmi2" #name)); \
		ok = ok && name != nullptr;
		KORVINA_FMI2_FUNCTIONS(KORVINA_BENCH_LOAD)
#undef KORVINA_BENCH_LOAD
		return ok;
	}
};

void logger(fmi2ComponentEnvironment, fmi2String, fmi2Status status, fmi2String, fmi2String message, ...) {
	if (status == fmi2OK)
		return;
	char text[4096];
	va_list args;
	va_start(args, message);
	std::vsnprintf(text, sizeof(text), message, args);
	va_end(args);
	std::cerr << text << '\n';
}

const fmi2CallbackFunctions CALLBACKS = { logger, nullptr, nullptr, nullptr, nullptr };

std::string readFile(const fs::path & path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace


int main(int argc, char ** argv) {
	const long hours = argc > 1 ? std::atol(argv[1]) : 8760;
	const long block = argc > 2 ? std::atol(argv[2]) : 1000;
	const long gridMinutes = argc > 3 ? std::atol(argv[3]) : 7;
	Library lib;
	if (!lib.load()) {
		std::cerr << "Cannot load " << KORVINA_FMI_LIBRARY << ": " << ::dlerror() << '\n';
		return 1;
	}
	const fs::path dir = fs::temp_directory_path() / ("korvina-bench-rollback-" + std::to_string(::getpid()));
	const fs::path resources = dir / "fmu" / "resources";
	fs::create_directories(resources / "materials");
	const std::string data = KORVINA_FMI_TEST_DATA_DIR;
	fs::copy_file(data + "/fmu/Masonry.m6", resources / "materials" / "Masonry.m6");
	std::string project = readFile(data + "/fmu/Project.k6p");
	const std::string duration = "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>";
	const std::size_t at = project.find(duration);
	if (at == std::string::npos) {
		std::cerr << "The test project has no duration of 2 d.\n";
		return 1;
	}
	project.replace(at, duration.size(), "<ZEK:Parameter name=\"Duration\" unit=\"h\">" + std::to_string(hours)
					+ "</ZEK:Parameter>");
	const std::string gridStep = "<ZEK:Parameter name=\"StepSize\" unit=\"h\">1</ZEK:Parameter>";
	const std::string gridEnd = "<ZEK:Parameter name=\"End\" unit=\"d\">2</ZEK:Parameter>";
	const std::size_t step = project.find(gridStep);
	if (step == std::string::npos || project.find(gridEnd) == std::string::npos) {
		std::cerr << "The test project has no hourly grid of 2 d.\n";
		return 1;
	}
	project.replace(step, gridStep.size(), "<ZEK:Parameter name=\"StepSize\" unit=\"min\">"
					+ std::to_string(gridMinutes) + "</ZEK:Parameter>");
	project.replace(project.find(gridEnd), gridEnd.size(), "<ZEK:Parameter name=\"End\" unit=\"h\">"
					+ std::to_string(hours) + "</ZEK:Parameter>");
	std::ofstream(resources / "Project.k6p") << project;

	const std::string uri = "file://" + resources.string();
	fmi2Component c = lib.Instantiate("bench", fmi2CoSimulation, "{8c4e2f7a-5b13-4d9e-a6f0-3e1b7c9d2a54}",
									  uri.c_str(), &CALLBACKS, fmi2False, fmi2False);
	if (c == nullptr)
		return 1;
	const fmi2ValueReference rootRef = 42;
	const std::string root = (dir / "out").string();
	const fmi2String rootText = root.c_str();
	int failed = lib.SetString(c, &rootRef, 1, &rootText) != fmi2OK;
	failed += lib.SetupExperiment(c, fmi2False, 0, 0, fmi2False, 0) != fmi2OK;
	failed += lib.EnterInitializationMode(c) != fmi2OK;
	failed += lib.ExitInitializationMode(c) != fmi2OK;

	std::cout << "hours          seconds per block of " << block << " h (get, step, set, step)\n";
	auto blockStart = std::chrono::steady_clock::now();
	const auto start = blockStart;
	fmi2FMUstate state = nullptr;
	for (long h = 0; h < hours && failed == 0; ++h) {
		const double t = 3600.0*h;
		failed += lib.GetFMUstate(c, &state) != fmi2OK;
		failed += lib.DoStep(c, t, 3600, fmi2False) != fmi2OK;
		failed += lib.SetFMUstate(c, state) != fmi2OK;
		failed += lib.DoStep(c, t, 3600, fmi2False) != fmi2OK;
		if ((h + 1) % block == 0 || h + 1 == hours) {
			const auto now = std::chrono::steady_clock::now();
			std::cout << h + 1 << "\t\t" << std::chrono::duration<double>(now - blockStart).count() << '\n';
			blockStart = now;
		}
	}
	std::cout << "total " << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
			  << " s" << (failed != 0 ? ", a call failed" : "") << '\n';
	lib.FreeFMUstate(c, &state);
	lib.FreeInstance(c);
	std::error_code ec;
	fs::remove_all(dir, ec);
	return failed == 0 ? 0 : 1;
}
