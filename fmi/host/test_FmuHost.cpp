// Loads KorvinaSolverFMI like an FMI host does (dlopen/dlsym, nothing of the engine linked) and
// drives instances on a small FMU tree built in a scratch directory. Every test runs in its own
// process.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <map>
#include <memory>
#include <chrono>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/FmuHostLog.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include <KORVINA_FMI/Fmi2Api.h>

namespace fs = std::filesystem;

namespace {

/*! Armed in a child process: the process ends as if killed right after that many more renames
	(0: never). */
int RENAMES_UNTIL_KILL = 0;

/*! Armed with the end of a path ("/var/previous-results"): the next rename of an entry whose path
	ends so fails as on a full disk, once (empty: none). */
std::string FAILING_RENAME_FROM;

/*! As FAILING_RENAME_FROM, for the next removal of an entry whose path ends so. */
std::string FAILING_REMOVAL;

/*! True once, disarming it, when the armed end (see FAILING_RENAME_FROM) ends the path. */
bool failsOnce(std::string & armed, const char * path) {
	const std::size_t length = std::strlen(path);
	if (armed.empty() || length < armed.size() || armed.compare(0, std::string::npos, path + length - armed.size()) != 0)
		return false;
	armed.clear();
	return true;
}

/*! The ways an output root loses its name in a test (see loseRootAt()): renamed (to its name
	with ".moved"), a user's folder or an empty one put under the name once it was renamed, removed,
	moved to another file system (copied to its name with ".copy", then removed), or only its lock
	file removed. */
enum class RootLoss { Renamed, UsersFolder, EmptyFolder, Removed, MovedAway, LockRemoved,
	/*! Not the root but a folder of it: var/ replaced by a copy (cp -a, then the copy moved to its
		name), log/ or results/ renamed and a link to the user's folder "user" beside the root put
		at the name. */
	VarCopied, LogLinked, ResultsLinked };

/*! Armed by loseRootAt(): the file call on a path below the root (by its name, relative to a held
	folder, or through /proc/self/fd) of that number makes the root lose its name before it is
	made (0: none). Plain values: file calls come before any constructor has run. */
long LOSE_AT = 0;
long LOSE_COUNT = 0;
bool LOSE_FIRED = false;
bool LOSING = false;
RootLoss LOSE_KIND = RootLoss::Renamed;
/*! The number of messages the host had when the root lost its name. */
std::size_t LOG_SIZE_AT_LOSS = 0;
/*! True from the making of the root by its name to the next file call: the set-up holds nothing of
	it yet, and what has the name when it opens it is the directory it goes on with (see the test). */
bool MAKING_ROOT = false;
bool LOST_WHILE_MAKING = false;
/*! True while the host frees the instance, and when the root lost its name then. */
bool FREEING = false;
bool LOST_WHILE_FREEING = false;
/*! True when the root held the set-up's marker when it lost its name: the set-up had locked it
	and made it its own (or found it so). */
bool LOST_WHILE_MARKED = false;
/*! True when the root held a lock file when it lost its name (the set-up had begun to lock it). */
bool LOST_WHILE_LOCKED = false;
/*! The path of the file call the root lost its name at. */
std::string LOST_AT_PATH;

std::string & loseRoot() {
	static std::string root;
	return root;
}

/*! What the user's folder put under the name holds. */
const char * const USERS_TEXT = "the user's file\n";

/*! Makes the root lose its name now, as LOSE_KIND says (its own file calls are not counted). */
void loseRootNow();

/*! The numbers of the counted calls that make, rename or remove an entry (since armed). */
std::vector<long> & changingCalls() {
	static std::vector<long> calls;
	return calls;
}

/*! Counts a file call on the path (one that makes, renames or removes an entry: changing) and
	makes the root lose its name at the armed one. */
void countFileCall(const char * path, bool changing = false) {
	if (LOSE_AT == 0 || LOSING || LOSE_FIRED || path == nullptr)
		return;
	const std::string & root = loseRoot();
	const bool below = path[0] != '/' || std::strncmp(path, "/proc/self/fd/", 14) == 0
		|| (std::strncmp(path, root.c_str(), root.size()) == 0
			&& (path[root.size()] == '\0' || path[root.size()] == '/'));
	if (!below)
		return;
	if (++LOSE_COUNT == LOSE_AT) {
		LOST_AT_PATH = path;
		loseRootNow();
	}
	if (changing)
		changingCalls().push_back(LOSE_COUNT);
	// (the call after the one that made the root opens it)
	MAKING_ROOT = false;
}

} // namespace

// Every rename of the library (its file moves) passes here; the executable exports it, so that
// it takes the place of the C library's.
extern "C" int rename(const char * from, const char * to) {
	using RenameFunction = int (*)(const char *, const char *);
	static RenameFunction next = reinterpret_cast<RenameFunction>(::dlsym(RTLD_NEXT, "rename"));
	countFileCall(from, true);
	if (failsOnce(FAILING_RENAME_FROM, from)) {
		errno = ENOSPC;
		return -1;
	}
	const int result = next(from, to);
	// only the moves of result files and their bookkeeping count (not the other files the
	// instance writes through a temporary)
	const bool ofResults = std::strstr(from, "results") != nullptr || std::strstr(to, "results") != nullptr;
	if (ofResults && RENAMES_UNTIL_KILL > 0 && --RENAMES_UNTIL_KILL == 0)
		::_exit(137);
	return result;
}

// (and those that go by the folders' descriptors, below a held output root)
extern "C" int renameat(int fromFolder, const char * from, int toFolder, const char * to) {
	using RenameatFunction = int (*)(int, const char *, int, const char *);
	static RenameatFunction next = reinterpret_cast<RenameatFunction>(::dlsym(RTLD_NEXT, "renameat"));
	const auto pathAt = [](int folder, const char * name) {
		if (folder == AT_FDCWD || name[0] == '/')
			return std::string(name);
		char link[4096];
		const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), link, sizeof(link) - 1);
		return n > 0 ? std::string(link, static_cast<std::size_t>(n)) + "/" + name : std::string(name);
	};
	const std::string fromPath = pathAt(fromFolder, from);
	const std::string toPath = pathAt(toFolder, to);
	if (failsOnce(FAILING_RENAME_FROM, fromPath.c_str())) {
		errno = ENOSPC;
		return -1;
	}
	const int result = next(fromFolder, from, toFolder, to);
	const bool ofResults = fromPath.find("results") != std::string::npos || toPath.find("results") != std::string::npos;
	if (ofResults && RENAMES_UNTIL_KILL > 0 && --RENAMES_UNTIL_KILL == 0)
		::_exit(137);
	return result;
}

// The removals of the library's files and folders pass here too.
extern "C" int remove(const char * path) {
	using RemoveFunction = int (*)(const char *);
	static RemoveFunction next = reinterpret_cast<RemoveFunction>(::dlsym(RTLD_NEXT, "remove"));
	countFileCall(path, true);
	if (failsOnce(FAILING_REMOVAL, path)) {
		errno = EBUSY;
		return -1;
	}
	return next(path);
}

// (and those that go by the folder's descriptor)
extern "C" int unlinkat(int folder, const char * path, int flags) {
	using UnlinkatFunction = int (*)(int, const char *, int);
	static UnlinkatFunction next = reinterpret_cast<UnlinkatFunction>(::dlsym(RTLD_NEXT, "unlinkat"));
	countFileCall(path, true);
	if (!FAILING_REMOVAL.empty() && path[0] != '/' && folder != AT_FDCWD) {
		char link[4096];
		const std::string proc = "/proc/self/fd/" + std::to_string(folder);
		const ssize_t n = ::readlink(proc.c_str(), link, sizeof(link) - 1);
		if (n > 0 && failsOnce(FAILING_REMOVAL, (std::string(link, static_cast<std::size_t>(n)) + "/" + path).c_str())) {
			errno = EBUSY;
			return -1;
		}
	}
	return next(folder, path, flags);
}

// The library's other file calls pass here too, each counted (see countFileCall()).
#define KORVINA_COUNTED_CALL(result, name, params, args, CHANGING) \
	extern "C" result name params { \
		using Function = result (*) params; \
		static Function next = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, #name)); \
		countFileCall(path, CHANGING); \
		return next args; \
	}
KORVINA_COUNTED_CALL(int, stat, (const char * path, struct stat * st), (path, st), false)
KORVINA_COUNTED_CALL(int, lstat, (const char * path, struct stat * st), (path, st), false)
KORVINA_COUNTED_CALL(int, fstatat, (int folder, const char * path, struct stat * st, int flags), (folder, path, st, flags),
					 false)
KORVINA_COUNTED_CALL(FILE *, fopen, (const char * path, const char * mode), (path, mode), mode != nullptr && mode[0] != 'r')
KORVINA_COUNTED_CALL(FILE *, fopen64, (const char * path, const char * mode), (path, mode), mode != nullptr && mode[0] != 'r')
#undef KORVINA_COUNTED_CALL

namespace {

/*! True when the path names the armed root (by its name or in its parent). */
bool namesLoseRoot(const char * path) {
	const std::string & root = loseRoot();
	return LOSE_AT != 0 && !root.empty() && (root == path || fs::path(root).filename() == path);
}

} // namespace

extern "C" int mkdir(const char * path, mode_t mode) {
	using Function = int (*)(const char *, mode_t);
	static Function next = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, "mkdir"));
	countFileCall(path, true);
	const int result = next(path, mode);
	if (result == 0 && !LOSING && namesLoseRoot(path))
		MAKING_ROOT = true;
	return result;
}

extern "C" int mkdirat(int folder, const char * path, mode_t mode) {
	using Function = int (*)(int, const char *, mode_t);
	static Function next = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, "mkdirat"));
	countFileCall(path, true);
	const int result = next(folder, path, mode);
	if (result == 0 && !LOSING && namesLoseRoot(path))
		MAKING_ROOT = true;
	return result;
}

extern "C" int open(const char * path, int flags, ...) {
	using Function = int (*)(const char *, int, ...);
	static Function next = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, "open"));
	mode_t mode = 0;
	if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
		va_list args;
		va_start(args, flags);
		mode = static_cast<mode_t>(va_arg(args, int));
		va_end(args);
	}
	countFileCall(path, (flags & O_CREAT) != 0);
	return next(path, flags, mode);
}

extern "C" int openat(int folder, const char * path, int flags, ...) {
	using Function = int (*)(int, const char *, int, ...);
	static Function next = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, "openat"));
	mode_t mode = 0;
	if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
		va_list args;
		va_start(args, flags);
		mode = static_cast<mode_t>(va_arg(args, int));
		va_end(args);
	}
	countFileCall(path, (flags & O_CREAT) != 0);
	return next(folder, path, flags, mode);
}

namespace {

/*! Armed with a file name: every write to a file of that name fails as on a full disk (empty: none).
	The name may start with folders ("log/x"); one ending in '*' stands for every name it starts
	("log/x*": x and its temporaries). */
std::string FULL_FILE_NAME;

/*! True when the descriptor is open on a file named FULL_FILE_NAME. */
bool onFullFile(int fd) {
	if (FULL_FILE_NAME.empty())
		return false;
	char link[4096];
	const std::string proc = "/proc/self/fd/" + std::to_string(fd);
	const ssize_t n = ::readlink(proc.c_str(), link, sizeof(link) - 1);
	if (n <= 0)
		return false;
	const std::string target(link, static_cast<std::size_t>(n));
	if (FULL_FILE_NAME.back() == '*') {
		const std::string start = "/" + FULL_FILE_NAME.substr(0, FULL_FILE_NAME.size() - 1);
		const std::size_t at = target.rfind(start);
		return at != std::string::npos && target.find('/', at + start.size()) == std::string::npos;
	}
	const std::string tail = "/" + FULL_FILE_NAME;
	return target.size() >= tail.size() && target.compare(target.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// The writes of the library's streams pass here (as rename() above), so that one file alone can
// meet a full disk.
extern "C" ssize_t write(int fd, const void * buffer, size_t count) {
	using WriteFunction = ssize_t (*)(int, const void *, size_t);
	static WriteFunction next = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "write"));
	if (onFullFile(fd)) {
		errno = ENOSPC;
		return -1;
	}
	return next(fd, buffer, count);
}

extern "C" ssize_t writev(int fd, const struct iovec * iov, int count) {
	using WritevFunction = ssize_t (*)(int, const struct iovec *, int);
	static WritevFunction next = reinterpret_cast<WritevFunction>(::dlsym(RTLD_NEXT, "writev"));
	if (onFullFile(fd)) {
		errno = ENOSPC;
		return -1;
	}
	return next(fd, iov, count);
}

namespace {

const char * const GUID = "{8c4e2f7a-5b13-4d9e-a6f0-3e1b7c9d2a54}";

// ---- The library's entry points ----

#define KORVINA_FMI2_FUNCTIONS(X) \
	X(GetTypesPlatform) X(GetVersion) X(SetDebugLogging) X(Instantiate) X(FreeInstance) X(SetupExperiment) \
	X(EnterInitializationMode) X(ExitInitializationMode) X(Terminate) X(Reset) X(GetReal) X(GetInteger) \
	X(GetBoolean) X(GetString) X(SetReal) X(SetInteger) X(SetBoolean) X(SetString) X(GetFMUstate) \
	X(SetFMUstate) X(FreeFMUstate) X(SerializedFMUstateSize) X(SerializeFMUstate) X(DeSerializeFMUstate) \
	X(GetDirectionalDerivative) \
	X(EnterEventMode) X(NewDiscreteStates) X(EnterContinuousTimeMode) X(CompletedIntegratorStep) X(SetTime) \
	X(SetContinuousStates) X(GetDerivatives) X(GetEventIndicators) X(GetContinuousStates) \
	X(GetNominalsOfContinuousStates) \
	X(SetRealInputDerivatives) X(GetRealOutputDerivatives) X(DoStep) X(CancelStep) X(GetStatus) X(GetRealStatus) \
	X(GetIntegerStatus) X(GetBooleanStatus) X(GetStringStatus)

struct Fmi2Library {
#define KORVINA_FMI2_MEMBER(name) fmi2##name##TYPE * name = nullptr;
	KORVINA_FMI2_FUNCTIONS(KORVINA_FMI2_MEMBER)
#undef KORVINA_FMI2_MEMBER

	void * m_handle = nullptr;
	std::vector<std::string> m_missing;

	Fmi2Library() {
		m_handle = ::dlopen(KORVINA_FMI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
		if (m_handle == nullptr)
			return;
#define KORVINA_FMI2_RESOLVE(name) \
		name = reinterpret_cast<fmi2##name##TYPE *>(::dlsym(m_handle, "fmi2" #name)); \
		if (name == nullptr) m_missing.push_back("fmi2" #name);
		KORVINA_FMI2_FUNCTIONS(KORVINA_FMI2_RESOLVE)
#undef KORVINA_FMI2_RESOLVE
	}
	~Fmi2Library() {
		if (m_handle != nullptr)
			::dlclose(m_handle);
	}
};

// ---- The host's logger ----

using KorvinaTest::FmuHostLog;
using LogEntry = FmuHostLog::Entry;

/*! The messages of the instances (each test's set-up clears them). */
std::vector<LogEntry> & LOG = FmuHostLog::entries();

const fmi2CallbackFunctions & CALLBACKS = FmuHostLog::callbacks();

bool logged(const std::string & part) { return FmuHostLog::contains(part); }

std::string logText() { return FmuHostLog::text(); }

std::string readFile(const fs::path & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

/*! One column of the rows of a text result file (the lines after the header that hold numbers):
	0 the time, 1 the first value. */
std::vector<double> resultColumn(const fs::path & file, unsigned int column) {
	std::ifstream in(file);
	std::vector<double> values;
	std::string line;
	while (std::getline(in, line)) {
		if (line.empty() || line.find('=') != std::string::npos)
			continue;
		std::istringstream words(line);
		double v = 0;
		unsigned int read = 0;
		while (read <= column && words >> v)
			++read;
		if (read == column + 1)
			values.push_back(v);
	}
	return values;
}

/*! Time column of the rows of a text result file. */
std::vector<double> resultTimes(const fs::path & file) {
	return resultColumn(file, 0);
}

/*! First value column of the rows of a text result file. */
std::vector<double> resultValues(const fs::path & file) {
	return resultColumn(file, 1);
}

/*! The files of a directory with their bytes. */
std::map<std::string, std::string> filesIn(const fs::path & dir) {
	std::map<std::string, std::string> files;
	for (const fs::directory_entry & e : fs::directory_iterator(dir))
		if (e.is_regular_file())
			files[e.path().filename().string()] = readFile(e.path());
	return files;
}


/*! Runs KorvinaSolver on the project (console output to a file); its exit code, -1 when it
	did not end normally. */
int runSolver(const fs::path & project, const fs::path & consoleFile, const std::vector<std::string> & options = {}) {
	std::vector<const char *> argv = { KORVINA_SOLVER_EXE };
	for (const std::string & option : options)
		argv.push_back(option.c_str());
	argv.push_back(project.c_str());
	argv.push_back(nullptr);
	const pid_t pid = ::fork();
	if (pid == 0) {
		const int out = ::open(consoleFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		const int in = ::open("/dev/null", O_RDONLY);
		::dup2(in, STDIN_FILENO);
		::dup2(out, STDOUT_FILENO);
		::dup2(out, STDERR_FILENO);
		::execv(KORVINA_SOLVER_EXE, const_cast<char * const *>(argv.data()));
		::_exit(127);
	}
	int status = 0;
	if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
		return -1;
	return WEXITSTATUS(status);
}

std::string replaced(std::string text, const std::string & from, const std::string & to) {
	const std::size_t pos = text.find(from);
	if (pos != std::string::npos)
		text.replace(pos, from.size(), to);
	return text;
}

// ---- Fixture: the library and an FMU tree ----

class FmuHost : public ::testing::Test {
protected:
	void SetUp() override {
		LOG.clear();
		ASSERT_NE(m_lib.m_handle, nullptr) << ::dlerror();
		ASSERT_TRUE(m_lib.m_missing.empty()) << m_lib.m_missing.front();
		// the library must never write into the real home directory
		m_home = fs::path(m_dir.str()) / "home";
		fs::create_directories(m_home);
		::setenv("HOME", m_home.c_str(), 1);
		m_resources = makeFmuTree("fmu");
	}

	void TearDown() override {
		for (const LogEntry & e : LOG)
			EXPECT_EQ(e.format, "%s") << "message passed as format: " << e.text;
	}

	/*! resources/ with Project.k6p and its material below the directory name; returns resources. */
	fs::path makeFmuTree(const std::string & name) {
		const fs::path resources = fs::path(m_dir.str()) / name / "resources";
		fs::create_directories(resources / "materials");
		const std::string data = KORVINA_FMI_TEST_DATA_DIR;
		fs::copy_file(data + "/fmu/Project.k6p", resources / "Project.k6p");
		fs::copy_file(data + "/fmu/Masonry.m6", resources / "materials" / "Masonry.m6");
		return resources;
	}

	std::string uri(const fs::path & dir) const { return "file://" + dir.string(); }

	fmi2Component instantiate(const std::string & name = "wall", fmi2Boolean loggingOn = fmi2True) {
		return m_lib.Instantiate(name.c_str(), fmi2CoSimulation, GUID, uri(m_resources).c_str(), &CALLBACKS,
								 fmi2False, loggingOn);
	}

	/*! Sets the output root (when given) and initialises. */
	fmi2Status initialize(fmi2Component c, const fs::path & root = fs::path()) {
		if (!root.empty()) {
			const fmi2ValueReference vr = 42;
			const std::string text = root.string();
			const fmi2String value = text.c_str();
			EXPECT_EQ(m_lib.SetString(c, &vr, 1, &value), fmi2OK);
		}
		EXPECT_EQ(m_lib.SetupExperiment(c, fmi2False, 0, 0, fmi2False, 0), fmi2OK);
		const fmi2Status status = m_lib.EnterInitializationMode(c);
		if (status == fmi2OK) {
			EXPECT_EQ(m_lib.ExitInitializationMode(c), fmi2OK);
		}
		return status;
	}

	fmi2Real getReal(fmi2Component c, fmi2ValueReference vr) {
		fmi2Real value = -1e30;
		EXPECT_EQ(m_lib.GetReal(c, &vr, 1, &value), fmi2OK) << logText();
		return value;
	}

	fmi2Status setReal(fmi2Component c, fmi2ValueReference vr, fmi2Real value) {
		return m_lib.SetReal(c, &vr, 1, &value);
	}

	/*! The serialised form of the instance's current state. */
	std::vector<fmi2Byte> serializedState(fmi2Component c) {
		fmi2FMUstate state = nullptr;
		EXPECT_EQ(m_lib.GetFMUstate(c, &state), fmi2OK);
		size_t size = 0;
		EXPECT_EQ(m_lib.SerializedFMUstateSize(c, state, &size), fmi2OK);
		std::vector<fmi2Byte> bytes(size);
		EXPECT_EQ(m_lib.SerializeFMUstate(c, state, bytes.data(), bytes.size()), fmi2OK);
		EXPECT_EQ(m_lib.FreeFMUstate(c, &state), fmi2OK);
		return bytes;
	}

	/*! Runs the console solver on a two-day project in "whole" and on its first day in "day",
		each folder with its material: the day's check point is the whole run's at 24 h. */
	void runTwoDaysAndTheFirst(const std::string & project, fs::path & whole, fs::path & day) {
		const char * const twoDays = "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>";
		ASSERT_NE(project.find(twoDays), std::string::npos);
		const std::string data = KORVINA_FMI_TEST_DATA_DIR;
		auto tree = [&](const std::string & name, const std::string & text) {
			const fs::path dir = fs::path(m_dir.str()) / name;
			fs::create_directories(dir / "materials");
			fs::copy_file(data + "/fmu/Masonry.m6", dir / "materials" / "Masonry.m6");
			std::ofstream(dir / "Project.k6p") << text;
			return dir;
		};
		whole = tree("whole", project);
		day = tree("day", replaced(project, twoDays, "<ZEK:Parameter name=\"Duration\" unit=\"d\">1</ZEK:Parameter>"));
		ASSERT_EQ(runSolver(whole / "Project.k6p", whole / "console.txt"), 0) << readFile(whole / "console.txt");
		ASSERT_EQ(runSolver(day / "Project.k6p", day / "console.txt"), 0) << readFile(day / "console.txt");
	}

	KorvinaTest::ScratchDir	m_dir;
	Fmi2Library				m_lib;
	fs::path				m_home;
	fs::path				m_resources;
};

} // namespace


TEST_F(FmuHost, ExportsExactlyTheFmi2Functions) {
	EXPECT_STREQ(m_lib.GetVersion(), "2.0");
	EXPECT_STREQ(m_lib.GetTypesPlatform(), "default");

	FILE * pipe = ::popen((std::string("nm -D --defined-only '") + KORVINA_FMI_LIBRARY + "'").c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	std::set<std::string> symbols;
	char line[1024];
	while (std::fgets(line, sizeof(line), pipe) != nullptr) {
		std::istringstream words(line);
		std::string address, type, name;
		words >> address >> type >> name;
		if (!name.empty())
			symbols.insert(name);
	}
	ASSERT_EQ(::pclose(pipe), 0);
	for (const std::string & name : symbols)
		EXPECT_EQ(name.rfind("fmi2", 0), 0u) << "exported: " << name;
	EXPECT_EQ(symbols.size(), 44u);
}


TEST_F(FmuHost, InstantiateRefusesBadArguments) {
	const std::string resources = uri(m_resources);
	struct Case {
		const char *	name;
		const char *	guid;
		const char *	resources;
		fmi2Boolean		loggingOn;
		const char *	expectedLog;	// null: the logger is not called
	};
	const Case cases[] = {
		{ "wall", "{8C4E2F7A-5b13-4d9e-a6f0-3e1b7c9d2a54}", resources.c_str(), fmi2False,
		  "fmi2Instantiate: Invalid/mismatching guid." },
		{ "wall", "8c4e2f7a-5b13-4d9e-a6f0-3e1b7c9d2a54", resources.c_str(), fmi2False,
		  "fmi2Instantiate: Invalid/mismatching guid." },
		{ "wall", nullptr, resources.c_str(), fmi2True, "fmi2Instantiate: Invalid/mismatching guid." },
		{ "", GUID, resources.c_str(), fmi2False, nullptr },
		{ "", GUID, resources.c_str(), fmi2True, "fmi2Instantiate: Missing instance name." },
		{ nullptr, GUID, resources.c_str(), fmi2False, nullptr },
		{ "wall", GUID, nullptr, fmi2False, nullptr },
		{ "wall", GUID, "", fmi2True, "fmi2Instantiate: Missing resource location." },
	};
	for (const Case & c : cases) {
		LOG.clear();
		const std::string tag = std::string(c.name ? c.name : "(null)") + " / " + (c.guid ? c.guid : "(null)") + " / "
				+ (c.resources ? c.resources : "(null)");
		EXPECT_EQ(m_lib.Instantiate(c.name, fmi2CoSimulation, c.guid, c.resources, &CALLBACKS, fmi2False, c.loggingOn),
				  nullptr) << tag;
		if (c.expectedLog == nullptr) {
			EXPECT_TRUE(LOG.empty()) << tag << "\n" << logText();
		}
		else {
			ASSERT_EQ(LOG.size(), 1u) << tag;
			EXPECT_EQ(LOG[0].text, c.expectedLog) << tag;
			EXPECT_EQ(LOG[0].status, fmi2Error) << tag;
			EXPECT_EQ(LOG[0].category, "error") << tag;
		}
	}

	// no logger, or no callback record at all
	const fmi2CallbackFunctions noLogger = { nullptr, nullptr, nullptr, nullptr, nullptr };
	EXPECT_EQ(m_lib.Instantiate("wall", fmi2CoSimulation, GUID, resources.c_str(), &noLogger, fmi2False, fmi2True), nullptr);
	EXPECT_EQ(m_lib.Instantiate("wall", fmi2CoSimulation, GUID, resources.c_str(), nullptr, fmi2False, fmi2True), nullptr);
}


TEST_F(FmuHost, CallbackRecordIsCopiedAndCallsFollowTheLifecycle) {
	// the host may release its record after instantiation
	fmi2CallbackFunctions * record = new fmi2CallbackFunctions{ FmuHostLog::logger, nullptr, nullptr, nullptr, nullptr };
	fmi2Component c = m_lib.Instantiate("wall", fmi2CoSimulation, GUID, uri(m_resources).c_str(), record, fmi2False,
										fmi2True);
	delete record;
	ASSERT_NE(c, nullptr);

	// out of order: nothing touches the missing integrator or state
	EXPECT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2Error);
	EXPECT_EQ(m_lib.ExitInitializationMode(c), fmi2Error);
	fmi2FMUstate state = nullptr;
	EXPECT_EQ(m_lib.GetFMUstate(c, &state), fmi2Error);
	EXPECT_EQ(state, nullptr);
	EXPECT_TRUE(logged("fmi2DoStep: Call not allowed in state 'instantiated' of the instance.")) << logText();

	ASSERT_EQ(initialize(c), fmi2OK) << logText();
	EXPECT_EQ(m_lib.EnterInitializationMode(c), fmi2Error);
	EXPECT_EQ(m_lib.SetupExperiment(c, fmi2False, 0, 100, fmi2False, 0), fmi2Error);
	EXPECT_EQ(m_lib.Reset(c), fmi2Error);
	fmi2Status status = fmi2OK;
	EXPECT_EQ(m_lib.GetStatus(c, fmi2DoStepStatus, &status), fmi2Discard);
	// model-exchange calls on a co-simulation instance
	EXPECT_EQ(m_lib.SetTime(c, 10), fmi2Error);

	EXPECT_EQ(m_lib.DoStep(c, 0, 600, fmi2False), fmi2OK) << logText();
	// an end that can never be reached is refused at once
	EXPECT_EQ(m_lib.DoStep(c, 600, std::numeric_limits<double>::infinity(), fmi2False), fmi2Error);
	EXPECT_EQ(m_lib.DoStep(c, 600, std::numeric_limits<double>::quiet_NaN(), fmi2False), fmi2Error);
	// after a failed step only freeing (or restoring a state) is left
	EXPECT_EQ(m_lib.Terminate(c), fmi2Error);
	EXPECT_EQ(m_lib.DoStep(c, 600, 600, fmi2False), fmi2Error);

	// with logging off the host hears nothing, errors included
	EXPECT_EQ(m_lib.SetDebugLogging(c, fmi2False, 0, nullptr), fmi2OK);
	EXPECT_EQ(LOG.back().text, "fmi2SetDebugLogging: logging switched false.");
	const std::size_t count = LOG.size();
	EXPECT_EQ(m_lib.DoStep(c, 600, 600, fmi2False), fmi2Error);
	m_lib.FreeInstance(c);
	EXPECT_EQ(LOG.size(), count);
}


TEST_F(FmuHost, InitializationNumbersVariablesAndStepsForwardOnly) {
	fmi2Component c = instantiate("wall one");
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c), fmi2OK) << logText();

	// the default output root: one directory per instance in the home directory
	const fmi2ValueReference rootRef = 42;
	fmi2String root = nullptr;
	ASSERT_EQ(m_lib.GetString(c, &rootRef, 1, &root), fmi2OK);
	EXPECT_EQ(fs::path(root), m_home / "Korvina6" / "wall one");

	const std::string screenlog = readFile(m_home / "Korvina6" / "wall one" / "log" / "screenlog.txt");
	EXPECT_NE(screenlog.find("VarRef[101] -> Input: 'ClimateCond.Outdoor_T' [C]"), std::string::npos) << screenlog;
	EXPECT_NE(screenlog.find("VarRef[102] -> Output: 'Surface_T_outside' [C]"), std::string::npos) << screenlog;
	EXPECT_NE(screenlog.find("VarRef[103] -> Output: 'Surface_T_inside' [C]"), std::string::npos) << screenlog;
	// an output of single values over several elements has no scalar value
	EXPECT_EQ(screenlog.find("VarRef[104]"), std::string::npos) << screenlog;
	EXPECT_FALSE(logged("VarRef")) << "the host gets only the outcome of calls";

	ASSERT_EQ(m_lib.DoStep(c, 0, 3600, fmi2True), fmi2OK) << logText();
	// the initial row and the rows of the output times in (0, 3600 s], in hours
	const fs::path results = m_home / "Korvina6" / "wall one" / "results";
	for (const char * file : { "Surface T outside.k6o", "Surface T inside.k6o" })
		EXPECT_EQ(resultTimes(results / file), std::vector<double>({ 0, 1 })) << file;
	// a step of size 0 at the current time is fine and writes no row twice
	EXPECT_EQ(m_lib.DoStep(c, 3600, 0, fmi2False), fmi2OK) << logText();
	EXPECT_EQ(resultTimes(results / "Surface T inside.k6o"), std::vector<double>({ 0, 1 }));
	LOG.clear();
	EXPECT_EQ(m_lib.DoStep(c, 0, 1800, fmi2False), fmi2Error);
	EXPECT_TRUE(logged("Exception caught: Error performing integration step: reset from integrator time point 3600 "
					   "to the new communication interval end 1800 is not supported, yet!")) << logText();
	EXPECT_TRUE(logged("fmi2DoStep: Exception while integrating model:")) << logText();
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, InputsKeepTheirUnitAndEarlyValues) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	// set before the initialisation: kept and applied at the initialisation
	EXPECT_EQ(setReal(c, 101, 20), fmi2OK);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	EXPECT_DOUBLE_EQ(getReal(c, 101), 20);
	EXPECT_EQ(setReal(c, 101, -7.5), fmi2OK);
	EXPECT_DOUBLE_EQ(getReal(c, 101), -7.5);

	// an unknown reference: the values before it take effect, the rest is not touched
	LOG.clear();
	const fmi2ValueReference refs[3] = { 101, 5, 101 };
	const fmi2Real values[3] = { 3, 4, 99 };
	EXPECT_EQ(m_lib.SetReal(c, refs, 3, values), fmi2Error);
	EXPECT_TRUE(logged("Error in fmi2SetReal() for vr=5 and value=4.")) << logText();
	EXPECT_DOUBLE_EQ(getReal(c, 101), 3);

	// a failed getter does not show the caller's unfilled output
	LOG.clear();
	const fmi2ValueReference unknown = 999;
	fmi2Real value = 12345.5;
	EXPECT_EQ(m_lib.GetReal(c, &unknown, 1, &value), fmi2Error);
	EXPECT_TRUE(logged("Error in fmi2GetReal() for vr=999 and value=(none).")) << logText();
	const std::string screenlog = readFile(fs::path(m_dir.str()) / "out" / "log" / "screenlog.txt");
	EXPECT_NE(screenlog.find("Invalid input value reference 999."), std::string::npos) << screenlog;
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, FmuStatesRoundTripAndRefuseBadBuffers) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2OK) << logText();

	fmi2FMUstate first = nullptr;
	fmi2FMUstate second = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(c, &first), fmi2OK);
	ASSERT_EQ(m_lib.GetFMUstate(c, &second), fmi2OK);
	EXPECT_NE(first, nullptr);
	EXPECT_NE(first, second);

	size_t size = 0;
	ASSERT_EQ(m_lib.SerializedFMUstateSize(c, first, &size), fmi2OK);
	ASSERT_GT(size, 8u);
	std::vector<fmi2Byte> bytes(size);
	ASSERT_EQ(m_lib.SerializeFMUstate(c, first, bytes.data(), bytes.size()), fmi2OK);
	std::uint64_t header = 0;
	std::memcpy(&header, bytes.data(), 8);
	EXPECT_EQ(header, size);
	EXPECT_EQ(m_lib.SerializeFMUstate(c, first, bytes.data(), size - 1), fmi2Error);

	// a copy through bytes restores the same state as the original
	fmi2FMUstate copy = nullptr;
	ASSERT_EQ(m_lib.DeSerializeFMUstate(c, bytes.data(), bytes.size(), &copy), fmi2OK);
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, first);

	const fs::path resultFile = fs::path(m_dir.str()) / "out" / "results" / "Surface T outside.k6o";
	ASSERT_EQ(m_lib.DoStep(c, 3600, 3600, fmi2False), fmi2OK);
	EXPECT_EQ(resultTimes(resultFile), std::vector<double>({ 0, 1, 2 }));
	// going back cuts the rows after the restored time: no row comes twice or backwards
	ASSERT_EQ(m_lib.SetFMUstate(c, first), fmi2OK) << logText();
	EXPECT_EQ(resultTimes(resultFile), std::vector<double>({ 0, 1 }));
	ASSERT_EQ(m_lib.DoStep(c, 3600, 3600, fmi2False), fmi2OK) << logText();
	EXPECT_EQ(resultTimes(resultFile), std::vector<double>({ 0, 1, 2 }));
	const std::vector<fmi2Byte> fromOriginal = serializedState(c);
	const fmi2Real outsideFromOriginal = getReal(c, 102);
	const fmi2Real insideFromOriginal = getReal(c, 103);
	ASSERT_EQ(m_lib.SetFMUstate(c, copy), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 3600, 3600, fmi2False), fmi2OK) << logText();
	EXPECT_EQ(serializedState(c), fromOriginal);
	EXPECT_DOUBLE_EQ(getReal(c, 102), outsideFromOriginal);
	EXPECT_DOUBLE_EQ(getReal(c, 103), insideFromOriginal);
	EXPECT_EQ(resultTimes(resultFile), std::vector<double>({ 0, 1, 2 }));

	// truncated or corrupted buffers change nothing
	struct Corruption {
		const char *	what;
		std::size_t		offset;		// byte flipped; size: none
		std::size_t		length;
	};
	const Corruption corruptions[] = {
		{ "truncated", size, size - 1 },
		{ "size header", 0, size },
		{ "integrator block", 8, size },
	};
	for (const Corruption & k : corruptions) {
		std::vector<fmi2Byte> broken = bytes;
		if (k.offset < size)
			broken[k.offset] = static_cast<fmi2Byte>(broken[k.offset] ^ 0x5a);
		fmi2FMUstate target = second;
		EXPECT_EQ(m_lib.DeSerializeFMUstate(c, broken.data(), k.length, &target), fmi2Error) << k.what;
		EXPECT_EQ(target, second) << k.what;
	}
	std::vector<fmi2Byte> secondBytes(size);
	ASSERT_EQ(m_lib.SerializeFMUstate(c, second, secondBytes.data(), size), fmi2OK);
	EXPECT_EQ(secondBytes, bytes) << "the block of an unchanged state";

	// freeing twice
	EXPECT_EQ(m_lib.FreeFMUstate(c, &first), fmi2OK);
	EXPECT_EQ(first, nullptr);
	fmi2FMUstate stale = second;
	EXPECT_EQ(m_lib.FreeFMUstate(c, &second), fmi2OK);
	LOG.clear();
	EXPECT_EQ(m_lib.FreeFMUstate(c, &stale), fmi2Error);
	EXPECT_TRUE(logged("fmi2FreeFMUstate is called with invalid FMUstate (unknown or already released pointer)."));
	EXPECT_EQ(m_lib.SetFMUstate(c, stale), fmi2Error);
	EXPECT_EQ(m_lib.FreeFMUstate(c, nullptr), fmi2OK);
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, OutputRootIsCheckedAndKeepsForeignFiles) {
	// a missing parent
	fmi2Component c = instantiate("a");
	ASSERT_NE(c, nullptr);
	const fs::path missing = fs::path(m_dir.str()) / "no" / "such" / "root";
	EXPECT_EQ(initialize(c, missing), fmi2Error);
	EXPECT_TRUE(logged("Model initialization failed.")) << logText();
	EXPECT_FALSE(fs::exists(fs::path(m_dir.str()) / "no"));
	EXPECT_EQ(m_lib.DoStep(c, 0, 10, fmi2False), fmi2Error);
	m_lib.FreeInstance(c);

	// a root made by an earlier instance keeps its other files; log, var and results start empty
	const fs::path root = fs::path(m_dir.str()) / "out";
	c = instantiate("b");
	ASSERT_EQ(initialize(c, root), fmi2OK) << logText();
	m_lib.FreeInstance(c);
	std::ofstream(root / "notes.txt") << "mine";
	std::ofstream(root / "results" / "old.txt") << "old";
	// a file of the user's in results/ stops the next one, named, and stays
	c = instantiate("c");
	EXPECT_EQ(initialize(c, root), fmi2Error);
	EXPECT_TRUE(logged("holds '" + (root / "results" / "old.txt").string() + "', which the FMU did not write"))
		<< logText();
	m_lib.FreeInstance(c);
	EXPECT_EQ(readFile(root / "results" / "old.txt"), "old");
	fs::remove(root / "results" / "old.txt");
	c = instantiate("c");
	ASSERT_EQ(initialize(c, root), fmi2OK) << logText();
	EXPECT_EQ(readFile(root / "notes.txt"), "mine");
	EXPECT_TRUE(fs::exists(root / "log" / "screenlog.txt"));
	m_lib.FreeInstance(c);

	// directories the library did not make are neither used nor cleared, links are not followed
	const fs::path foreign = fs::path(m_dir.str()) / "foreign";
	fs::create_directories(foreign / "results");
	std::ofstream(foreign / "results" / "data.txt") << "keep";
	fs::remove_all(root / "log");
	fs::create_directory_symlink(foreign / "results", root / "log");
	struct Case {
		const char *	what;
		fs::path		root;
	};
	const Case cases[] = {
		{ "foreign directory", foreign },
		{ "linked log directory", root },
		{ "home directory", m_home },
		{ "file-system root", fs::path("/") },
	};
	for (const Case & k : cases) {
		LOG.clear();
		c = instantiate("d");
		EXPECT_EQ(initialize(c, k.root), fmi2Error) << k.what;
		EXPECT_TRUE(logged("Model initialization failed.")) << k.what << "\n" << logText();
		m_lib.FreeInstance(c);
	}
	EXPECT_EQ(readFile(foreign / "results" / "data.txt"), "keep");
}


TEST_F(FmuHost, ResourceLocationsAreDecodedFileUris) {
	const fs::path spaced = makeFmuTree("my fmu%");
	struct Case {
		std::string	location;
		fmi2Status	expected;
	};
	const std::string dir = (spaced.parent_path().parent_path()).string();
	const Case cases[] = {
		{ "file://" + dir + "/my%20fmu%25/resources", fmi2OK },
		{ "file://localhost" + dir + "/my%20fmu%25/resources", fmi2OK },
		{ "file:" + dir + "/my%20fmu%25/resources", fmi2OK },
		{ "file://" + dir + "/my fmu%/resources", fmi2Error },		// '%' must be escaped in a URI
		{ "file://otherhost" + dir + "/my%20fmu%25/resources", fmi2Error },
		{ "file://" + dir + "/my%20fmu%00/resources", fmi2Error },
	};
	int n = 0;
	for (const Case & k : cases) {
		LOG.clear();
		fmi2Component c = m_lib.Instantiate("uri", fmi2CoSimulation, GUID, k.location.c_str(), &CALLBACKS, fmi2False,
											fmi2True);
		ASSERT_NE(c, nullptr) << k.location;
		EXPECT_EQ(initialize(c, fs::path(m_dir.str()) / ("out" + std::to_string(n++))), k.expected)
				<< k.location << "\n" << logText();
		m_lib.FreeInstance(c);
	}
}


TEST_F(FmuHost, StartTimeMakesCommunicationPointsAbsolute) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	const fmi2ValueReference vr = 42;
	const std::string rootText = (fs::path(m_dir.str()) / "out").string();
	const fmi2String rootValue = rootText.c_str();
	ASSERT_EQ(m_lib.SetString(c, &vr, 1, &rootValue), fmi2OK);
	ASSERT_EQ(m_lib.SetupExperiment(c, fmi2False, 0, 86400, fmi2False, 0), fmi2OK);
	ASSERT_EQ(m_lib.EnterInitializationMode(c), fmi2OK) << logText();
	ASSERT_EQ(m_lib.ExitInitializationMode(c), fmi2OK);
	EXPECT_EQ(m_lib.DoStep(c, 86400, 3600, fmi2False), fmi2OK) << logText();
	LOG.clear();
	EXPECT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2Error);
	EXPECT_TRUE(logged("reset from integrator time point 90000 to the new communication interval end 3600")) << logText();
	const std::string screenlog = readFile(fs::path(rootText) / "log" / "screenlog.txt");
	EXPECT_NE(screenlog.find("Settings simulation start time to t=86400 s"), std::string::npos) << screenlog;
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, StateOfAnotherStartTimeIsRefusedInANewInstance) {
	// the start time of the experiment places every row: a state of an instance started at 0 h,
	// restored into a new instance started a day later, would continue its files a day late; it
	// is refused with the files as they were, and taken by an instance of the same start
	const fs::path out = fs::path(m_dir.str()) / "start";
	auto startAt = [&](const char * name, double start) {
		fmi2Component c = instantiate(name);
		EXPECT_NE(c, nullptr);
		const fmi2ValueReference vr = 42;
		const std::string rootText = out.string();
		const fmi2String rootValue = rootText.c_str();
		EXPECT_EQ(m_lib.SetString(c, &vr, 1, &rootValue), fmi2OK);
		EXPECT_EQ(m_lib.SetupExperiment(c, fmi2False, 0, start, fmi2False, 0), fmi2OK);
		EXPECT_EQ(m_lib.EnterInitializationMode(c), fmi2OK) << logText();
		EXPECT_EQ(m_lib.ExitInitializationMode(c), fmi2OK);
		return c;
	};
	fmi2Component a = startAt("a", 0);
	for (double t = 0; t < 6*3600; t += 3600)
		ASSERT_EQ(m_lib.DoStep(a, t, 3600, fmi2False), fmi2OK) << logText();
	const std::vector<fmi2Byte> bytes = serializedState(a);
	m_lib.FreeInstance(a);
	for (const double start : { 86400.0, 0.0 }) {
		SCOPED_TRACE("started at " + std::to_string(start) + " s");
		fmi2Component b = startAt("b", start);
		const std::map<std::string, std::string> results = filesIn(out / "results");
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.GetFMUstate(b, &state), fmi2OK);
		LOG.clear();
		const fmi2Status deserialized = m_lib.DeSerializeFMUstate(b, bytes.data(), bytes.size(), &state);
		const fmi2Status set = deserialized == fmi2OK ? m_lib.SetFMUstate(b, state) : fmi2Error;
		if (start != 0) {
			EXPECT_EQ(set, fmi2Error) << logText();
			EXPECT_TRUE(logged("of another project")) << logText();
			EXPECT_EQ(filesIn(out / "results"), results);
		}
		else {
			EXPECT_EQ(set, fmi2OK) << logText();
			ASSERT_EQ(m_lib.DoStep(b, 6*3600, 3600, fmi2False), fmi2OK) << logText();
			EXPECT_EQ(resultTimes(out / "results" / "Surface T outside.k6o"),
					  (std::vector<double>{ 0, 1, 2, 3, 4, 5, 6, 7 }));
		}
		ASSERT_EQ(m_lib.FreeFMUstate(b, &state), fmi2OK);
		m_lib.FreeInstance(b);
	}
}


TEST_F(FmuHost, ModelExchangeInstancesExchangeNoStates) {
	fmi2Component c = m_lib.Instantiate("me", fmi2ModelExchange, GUID, uri(m_resources).c_str(), &CALLBACKS, fmi2False,
										fmi2True);
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();

	LOG.clear();
	fmi2FMUstate state = nullptr;
	EXPECT_EQ(m_lib.GetFMUstate(c, &state), fmi2Error);
	EXPECT_TRUE(logged("fmi2GetFMUstate is called though FMU was not yet completely set up or serialization is not "
					   "supported by this FMU.")) << logText();
	EXPECT_EQ(m_lib.DoStep(c, 0, 10, fmi2False), fmi2Error);

	// the model exchanges no continuous states: sizes other than 0 are refused
	fmi2Real x[2] = { 1, 2 };
	EXPECT_EQ(m_lib.SetContinuousStates(c, x, 0), fmi2OK);
	EXPECT_EQ(m_lib.SetContinuousStates(c, x, 2), fmi2Error);
	EXPECT_EQ(m_lib.GetContinuousStates(c, x, 2), fmi2Error);
	EXPECT_EQ(m_lib.GetDerivatives(c, x, 1), fmi2Error);
	EXPECT_DOUBLE_EQ(x[0], 1);

	fmi2EventInfo info = { fmi2True, fmi2True, fmi2True, fmi2True, fmi2True, 42.0 };
	EXPECT_EQ(m_lib.NewDiscreteStates(c, &info), fmi2OK);
	EXPECT_EQ(info.newDiscreteStatesNeeded, fmi2False);
	EXPECT_EQ(info.terminateSimulation, fmi2True);
	EXPECT_EQ(info.nextEventTimeDefined, fmi2True);
	EXPECT_DOUBLE_EQ(info.nextEventTime, 42.0);
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, InstancesCalledInTurnKeepTheirOwnModels) {
	const fs::path outA = fs::path(m_dir.str()) / "a";
	const fs::path outB = fs::path(m_dir.str()) / "b";
	const fs::path outC = fs::path(m_dir.str()) / "c";
	fmi2Component a = instantiate("a");
	fmi2Component b = instantiate("b");
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	ASSERT_EQ(setReal(a, 101, 20), fmi2OK);
	ASSERT_EQ(setReal(b, 101, -10), fmi2OK);
	ASSERT_EQ(initialize(a, outA), fmi2OK) << logText();
	ASSERT_EQ(initialize(b, outB), fmi2OK) << logText();
	for (int i = 0; i < 3; ++i) {
		ASSERT_EQ(m_lib.DoStep(a, i*3600.0, 3600, fmi2False), fmi2OK) << logText();
		ASSERT_EQ(m_lib.DoStep(b, i*3600.0, 3600, fmi2False), fmi2OK) << logText();
	}
	EXPECT_DOUBLE_EQ(getReal(a, 101), 20);
	EXPECT_DOUBLE_EQ(getReal(b, 101), -10);
	const std::vector<fmi2Byte> stateA = serializedState(a);
	const std::vector<fmi2Byte> stateB = serializedState(b);
	m_lib.FreeInstance(a);
	m_lib.FreeInstance(b);

	// the same run alone
	fmi2Component c = instantiate("c");
	ASSERT_EQ(setReal(c, 101, 20), fmi2OK);
	ASSERT_EQ(initialize(c, outC), fmi2OK) << logText();
	for (int i = 0; i < 3; ++i)
		ASSERT_EQ(m_lib.DoStep(c, i*3600.0, 3600, fmi2False), fmi2OK) << logText();
	// the same state, apart from the identity of the result files it continues (the instance
	// part: that identity, the number of inputs, the input and the time of the last rows)
	std::vector<fmi2Byte> stateC = serializedState(c);
	ASSERT_EQ(stateC.size(), stateA.size());
	const std::size_t idOffset = stateA.size() - 32;
	EXPECT_NE(std::memcmp(stateC.data() + idOffset, stateA.data() + idOffset, 8), 0) << "one identity for two instances";
	std::memcpy(stateC.data() + idOffset, stateA.data() + idOffset, 8);
	EXPECT_EQ(stateC, stateA);
	EXPECT_NE(stateA, stateB);
	m_lib.FreeInstance(c);

	// each instance wrote to its own log
	for (const fs::path & root : { outA, outB })
		EXPECT_NE(readFile(root / "log" / "screenlog.txt").find("Model initialization finished."), std::string::npos);
}


TEST_F(FmuHost, ConstantInputGivesTheCommandLineSolversOutputs) {
	// the command-line solver on the same project, the outdoor temperature a constant 20 C
	const fs::path solverTree = fs::path(m_dir.str()) / "solver";
	fs::create_directories(solverTree / "materials");
	fs::copy_file(m_resources / "materials" / "Masonry.m6", solverTree / "materials" / "Masonry.m6");
	const std::string project = replaced(readFile(m_resources / "Project.k6p"),
		"<ClimateCondition name=\"Outdoor T\" type=\"Temperature\" kind=\"External\">\n"
		"\t\t\t\t<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">0</ZEK:Parameter>",
		"<ClimateCondition name=\"Outdoor T\" type=\"Temperature\" kind=\"Constant\">\n"
		"\t\t\t\t<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">20</ZEK:Parameter>");
	ASSERT_NE(project.find("kind=\"Constant\">\n\t\t\t\t<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">20"),
			  std::string::npos);
	std::ofstream(solverTree / "Project.k6p") << project;
	ASSERT_EQ(runSolver(solverTree / "Project.k6p", solverTree / "console.txt"), 0)
			<< readFile(solverTree / "console.txt");
	const fs::path solverResults = solverTree / "Project" / "results";
	const std::vector<double> outside = resultValues(solverResults / "Surface T outside.k6o");
	const std::vector<double> inside = resultValues(solverResults / "Surface T inside.k6o");
	ASSERT_GE(outside.size(), 25u);
	ASSERT_GE(inside.size(), 25u);

	// the integrators stop at different times: they agree within the relative tolerance 1e-5 of
	// the energy density, about 3e-3 K at room temperature
	const double tolerance = 5e-3;
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(setReal(c, 101, 20), fmi2OK);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	for (int hour = 1; hour <= 24; ++hour) {
		ASSERT_EQ(m_lib.DoStep(c, (hour - 1)*3600.0, 3600, fmi2False), fmi2OK) << logText();
		EXPECT_NEAR(getReal(c, 102), outside[hour], tolerance) << "hour " << hour;
		EXPECT_NEAR(getReal(c, 103), inside[hour], tolerance) << "hour " << hour;
	}
	// the FMU's own result file has the same rows
	const std::vector<double> fmuOutside = resultValues(fs::path(m_dir.str()) / "out" / "results" / "Surface T outside.k6o");
	ASSERT_EQ(fmuOutside.size(), 25u);
	for (std::size_t i = 0; i < fmuOutside.size(); ++i)
		EXPECT_NEAR(fmuOutside[i], outside[i], tolerance) << "row " << i;
	m_lib.FreeInstance(c);
}


// ---- Rollback, the error state and checked inputs ----

namespace {

/*! The outside surface flux as outputs of every time type; value references 104 to 108. */
const char * const FLUX_OUTPUTS[] = { "Flux now", "Flux mean", "Flux integral", "Flux min", "Flux max" };

std::string withFluxOutputs(const std::string & project) {
	const char * const timeTypes[] = { "None", "Mean", "Integral", "Min", "Max" };
	std::string outputs, assignments;
	for (int i = 0; i < 5; ++i) {
		outputs += std::string("\t\t\t<OutputFile name=\"") + FLUX_OUTPUTS[i] + "\">\n"
				   "\t\t\t\t<Quantity>FluxHeatConduction</Quantity>\n"
				   "\t\t\t\t<TimeType>" + timeTypes[i] + "</TimeType>\n"
				   "\t\t\t\t<SpaceType>Single</SpaceType>\n"
				   "\t\t\t\t<OutputGrid>Hourly</OutputGrid>\n"
				   "\t\t\t</OutputFile>\n";
		assignments += std::string("\t\t<Assignment type=\"Output\" location=\"Left\">\n"
								   "\t\t\t<Reference>") + FLUX_OUTPUTS[i] + "</Reference>\n"
					   "\t\t\t<Range>0 0 0 0</Range>\n"
					   "\t\t</Assignment>\n";
	}
	std::string text = replaced(project, "\t\t</OutputFiles>", outputs + "\t\t</OutputFiles>");
	return replaced(text, "\t</Assignments>", assignments + "\t</Assignments>");
}

/*! The byte offset of the integrator's time in a serialised state at time t of the five-cell
	wall: it follows the count 5 and the five state values at the end of the integrator's part
	(the last such place; the solver's part behind it holds no time). */
std::size_t integratorTimeOffset(const std::vector<fmi2Byte> & bytes, double t) {
	for (std::size_t pos = bytes.size() - 8; pos >= 48; --pos) {
		double value = 0;
		std::int64_t count = 0;
		std::memcpy(&value, bytes.data() + pos, 8);
		std::memcpy(&count, bytes.data() + pos - 48, 8);
		if (value == t && count == 5)
			return pos;
	}
	return 0;
}

/*! The byte offset of the CVODE block's own time in a serialised state at time t: the first of
	two doubles t in a row (its time and the time it last returned), behind its stop time. */
std::size_t cvodeTimeOffset(const std::vector<fmi2Byte> & bytes, double t) {
	for (std::size_t pos = 8; pos + 16 <= bytes.size(); ++pos) {
		double first = 0, second = 0;
		std::memcpy(&first, bytes.data() + pos, 8);
		std::memcpy(&second, bytes.data() + pos + 8, 8);
		if (first == t && second == t)
			return pos;
	}
	return 0;
}

} // namespace


/*! Two instances of the project with the flux outputs: a, which the test rolls back, and b, which
	runs through; their outputs lie below the scratch folders a and b. */
class FmuHostTwoRuns : public FmuHost {
protected:
	void SetUp() override {
		FmuHost::SetUp();
		if (HasFatalFailure())
			return;
		const std::string project = withFluxOutputs(readFile(m_resources / "Project.k6p"));
		std::ofstream(m_resources / "Project.k6p") << project;
		m_a = instantiate("a");
		m_b = instantiate("b");
		ASSERT_EQ(initialize(m_a, m_outA), fmi2OK) << logText();
		ASSERT_EQ(initialize(m_b, m_outB), fmi2OK) << logText();
	}

	void TearDown() override {
		for (fmi2Component c : { m_a, m_b })
			if (c != nullptr)
				m_lib.FreeInstance(c);
		FmuHost::TearDown();
	}

	/*! Expects the result files of both runs to hold rows at the hours given, those of a within
		each output's tolerance of those of b (the first row exactly where asked). */
	void expectSameRows(const std::vector<double> & hours, const double (&tolerances)[5], bool firstExact) {
		for (int k = 0; k < 5; ++k) {
			const fs::path file = std::string(FLUX_OUTPUTS[k]) + ".k6o";
			ASSERT_EQ(resultTimes(m_outA / "results" / file), hours) << FLUX_OUTPUTS[k];
			const std::vector<double> rowsA = resultValues(m_outA / "results" / file);
			const std::vector<double> rowsB = resultValues(m_outB / "results" / file);
			ASSERT_EQ(rowsA.size(), rowsB.size()) << FLUX_OUTPUTS[k];
			if (firstExact && !rowsA.empty()) {
				EXPECT_DOUBLE_EQ(rowsA[0], rowsB[0]) << FLUX_OUTPUTS[k] << " at the start";
			}
			for (std::size_t r = firstExact ? 1 : 0; r < rowsA.size(); ++r)
				EXPECT_NEAR(rowsA[r], rowsB[r], tolerances[k]) << FLUX_OUTPUTS[k] << " row " << r;
		}
	}

	const fs::path	m_outA = fs::path(m_dir.str()) / "a";
	const fs::path	m_outB = fs::path(m_dir.str()) / "b";
	fmi2Component	m_a = nullptr;
	fmi2Component	m_b = nullptr;
};


TEST_F(FmuHostTwoRuns, RolledBackInstanceWritesTheUninterruptedOutputs) {
	fmi2Component a = m_a;
	fmi2Component b = m_b;
	ASSERT_TRUE(readFile(m_outA / "log" / "screenlog.txt").find("VarRef[108] -> Output: 'Flux_max'") != std::string::npos);

	// a steps to the middle of the second hour, saves its state, runs three hours ahead with another
	// outdoor temperature and goes back; b runs through
	const double step = 1800;
	for (int i = 0; i < 3; ++i)
		ASSERT_EQ(m_lib.DoStep(a, i*step, step, fmi2False), fmi2OK) << logText();
	fmi2FMUstate saved = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(a, &saved), fmi2OK);
	ASSERT_EQ(setReal(a, 101, 30), fmi2OK);
	for (int i = 3; i < 9; ++i)
		ASSERT_EQ(m_lib.DoStep(a, i*step, step, fmi2False), fmi2OK) << logText();
	ASSERT_EQ(m_lib.SetFMUstate(a, saved), fmi2OK) << logText();
	ASSERT_EQ(setReal(a, 101, 0), fmi2OK);
	for (int i = 0; i < 3; ++i)
		ASSERT_EQ(m_lib.DoStep(b, i*step, step, fmi2False), fmi2OK) << logText();

	// the restored integrator takes steps of its own: the values agree within the solver's
	// tolerance (a few 1e-3 W/m2 of a flux of 60 W/m2), the condensed ones within what the step
	// ends they condense allow
	const double tolerances[] = { 0.05, 0.5, 3e3, 0.3, 0.3 };
	for (int i = 3; i < 8; ++i) {
		ASSERT_EQ(m_lib.DoStep(a, i*step, step, fmi2False), fmi2OK) << logText();
		ASSERT_EQ(m_lib.DoStep(b, i*step, step, fmi2False), fmi2OK) << logText();
		for (fmi2ValueReference vr = 104; vr <= 108; ++vr)
			EXPECT_NEAR(getReal(a, vr), getReal(b, vr), tolerances[vr - 104])
					<< FLUX_OUTPUTS[vr - 104] << " at " << (i + 1)*step << " s";
	}
	expectSameRows({ 0, 1, 2, 3, 4 }, tolerances, false);
}


TEST_F(FmuHost, StateAfterTheProjectEndKeepsItsIntegrals) {
	std::string project = withFluxOutputs(readFile(m_resources / "Project.k6p"));
	project = replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>",
					   "<ZEK:Parameter name=\"Duration\" unit=\"h\">1</ZEK:Parameter>");
	std::ofstream(m_resources / "Project.k6p") << project;
	fmi2Component c = instantiate();
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	// the host runs on past the project's end of one hour
	ASSERT_EQ(m_lib.DoStep(c, 0, 7200, fmi2False), fmi2OK) << logText();
	const double integral = getReal(c, 106);
	const double mean = getReal(c, 105);
	fmi2FMUstate saved = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(c, &saved), fmi2OK);
	ASSERT_EQ(m_lib.DoStep(c, 7200, 3600, fmi2False), fmi2OK) << logText();
	ASSERT_EQ(m_lib.SetFMUstate(c, saved), fmi2OK) << logText();
	EXPECT_DOUBLE_EQ(getReal(c, 106), integral);
	EXPECT_DOUBLE_EQ(getReal(c, 105), mean);
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, NonFiniteInputsAreRefused) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	// before the initialisation the variable is known by its value reference only
	LOG.clear();
	EXPECT_EQ(setReal(c, 101, inf), fmi2Error);
	EXPECT_TRUE(logged("fmi2SetReal: Invalid value inf for variable with value reference 101.")) << logText();
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	EXPECT_DOUBLE_EQ(getReal(c, 101), 0) << "the refused value was not kept for the initialisation";

	for (double value : { nan, -inf }) {
		LOG.clear();
		EXPECT_EQ(setReal(c, 101, value), fmi2Error);
		EXPECT_TRUE(logged("fmi2SetReal: Invalid value ")) << logText();
		EXPECT_TRUE(logged(" for variable 'ClimateCond.Outdoor_T'.")) << logText();
		EXPECT_TRUE(logged("Error in fmi2SetReal() for vr=101")) << logText();
		EXPECT_DOUBLE_EQ(getReal(c, 101), 0);
	}
	EXPECT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2OK) << logText();
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, IntegerBooleanAndStringValuesAreRefused) {
	// the model declares only real variables (and the output root): other values are refused, not
	// dropped with an fmi2OK
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	for (fmi2ValueReference vr : { 101u, 7u }) {
		const std::string ref = std::to_string(vr);
		LOG.clear();
		const fmi2Integer i = 3;
		EXPECT_EQ(m_lib.SetInteger(c, &vr, 1, &i), fmi2Error);
		EXPECT_TRUE(logged("Error in fmi2SetInteger() for vr=" + ref + " and value=")) << logText();
		LOG.clear();
		const fmi2Boolean b = fmi2True;
		EXPECT_EQ(m_lib.SetBoolean(c, &vr, 1, &b), fmi2Error);
		EXPECT_TRUE(logged("Error in fmi2SetBoolean() for vr=" + ref + " and value=")) << logText();
		LOG.clear();
		const fmi2String text = "x";
		EXPECT_EQ(m_lib.SetString(c, &vr, 1, &text), fmi2Error);
		EXPECT_TRUE(logged("Error in fmi2SetString() for vr=" + ref + " and value=")) << logText();
	}
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, FailedStepLeavesTheInstanceInTheErrorState) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2OK) << logText();
	fmi2FMUstate saved = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(c, &saved), fmi2OK);
	const double outside = getReal(c, 102);
	ASSERT_EQ(m_lib.DoStep(c, 3600, 3600, fmi2False), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 1800, fmi2False), fmi2Error);

	// no further steps, inputs or states; the values can still be read
	LOG.clear();
	EXPECT_EQ(m_lib.DoStep(c, 7200, 3600, fmi2False), fmi2Error);
	EXPECT_TRUE(logged("fmi2DoStep: Call not allowed in state 'error' of the instance.")) << logText();
	EXPECT_EQ(setReal(c, 101, 5), fmi2Error);
	fmi2FMUstate later = nullptr;
	EXPECT_EQ(m_lib.GetFMUstate(c, &later), fmi2Error);
	EXPECT_EQ(later, nullptr);
	EXPECT_EQ(m_lib.Terminate(c), fmi2Error);
	fmi2Real value = 0;
	const fmi2ValueReference vr = 102;
	EXPECT_EQ(m_lib.GetReal(c, &vr, 1, &value), fmi2OK);

	// a state taken before the failure continues from there
	ASSERT_EQ(m_lib.SetFMUstate(c, saved), fmi2OK) << logText();
	EXPECT_DOUBLE_EQ(getReal(c, 102), outside);
	EXPECT_EQ(m_lib.DoStep(c, 3600, 3600, fmi2False), fmi2OK) << logText();
	EXPECT_EQ(m_lib.Terminate(c), fmi2OK);
	EXPECT_EQ(m_lib.DoStep(c, 7200, 3600, fmi2False), fmi2Error) << "terminated";
	m_lib.FreeInstance(c);
}


/*! A log file of the instance cut by a full disk (its screen log, or the progress file the model
	writes along the way) is named to the host: the step that finds it and the termination answer
	fmi2Warning, the steps' values stay valid. Without a cut file every call answers fmi2OK. */
TEST_F(FmuHost, CutLogFileIsNamedWithAWarning) {
	const struct {
		const char * name;
		rlim_t limit;			// for every file of the process; 0: none
		const char * fullFile;	// the one file whose writes fail; empty: none
		const char * cutFile;	// the file named; empty: none
		const char * reason;	// the system's reason named with it
	} cases[] = {
		// the screen log is the largest file the initialisation writes
		{ "screen log cut", 10000, "", "screenlog.txt", "File too large" },
		{ "progress file cut", 0, "progress.tsv", "progress.tsv", "No space left on device" },
		{ "nothing cut", 0, "", "", "" },
	};
	int index = 0;
	for (const auto & c : cases) {
		LOG.clear();
		const fs::path root = fs::path(m_dir.str()) / ("out" + std::to_string(index++));
		const std::string named = c.cutFile[0] == '\0' ? std::string()
			: "Couldn't write log file '" + (root / "log" / c.cutFile).string() + "' completely: " + c.reason + ".";
		const auto warnings = [&named]() {
			int n = 0;
			for (const LogEntry & e : LOG)
				if (e.status == fmi2Warning && e.text == named)
					++n;
			return n;
		};
		fmi2Component c1 = instantiate();
		ASSERT_NE(c1, nullptr) << c.name;
		fmi2Status first = fmi2Error, second = fmi2Error;
		{
			std::unique_ptr<KorvinaTest::FullDisk> disk;
			if (c.limit > 0)
				disk.reset(new KorvinaTest::FullDisk(c.limit));
			FULL_FILE_NAME = c.fullFile;
			ASSERT_EQ(initialize(c1, root), fmi2OK) << c.name << "\n" << logText();
			first = m_lib.DoStep(c1, 0, 3600, fmi2False);
			second = m_lib.DoStep(c1, 3600, 3600, fmi2False);
			FULL_FILE_NAME.clear();
		}
		EXPECT_EQ(resultTimes(root / "results" / "Surface T inside.k6o"), std::vector<double>({ 0, 1, 2 })) << c.name;
		const fmi2Status terminated = m_lib.Terminate(c1);
		if (named.empty()) {
			EXPECT_EQ(first, fmi2OK) << c.name << "\n" << logText();
			EXPECT_EQ(second, fmi2OK) << c.name << "\n" << logText();
			EXPECT_EQ(terminated, fmi2OK) << c.name << "\n" << logText();
			EXPECT_FALSE(logged("Couldn't write log file")) << c.name << "\n" << logText();
		}
		else {
			// named in the step that found it, once, and again at the end
			EXPECT_EQ(first, fmi2Warning) << c.name << "\n" << logText();
			EXPECT_EQ(second, fmi2OK) << c.name << "\n" << logText();
			EXPECT_EQ(terminated, fmi2Warning) << c.name << "\n" << logText();
			EXPECT_EQ(warnings(), 2) << c.name << "\n" << logText();
		}
		m_lib.FreeInstance(c1);
	}
}


TEST_F(FmuHost, StateWithAnAbsurdTimeIsRefused) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2OK) << logText();
	const std::vector<fmi2Byte> bytes = serializedState(c);
	const std::size_t offset = integratorTimeOffset(bytes, 3600);
	ASSERT_GT(offset, 0u);

	struct Case { double t; const char * text; };
	const Case cases[] = {
		{ 1e300, "fmi2DeSerializeFMUstate: Serialized FMU state has the time 1e+300 s, outside the interval 0 s to "
				 "172800 s of this instance." },
		{ -3600, "outside the interval 0 s to 172800 s" },
		{ std::numeric_limits<double>::quiet_NaN(), "fmi2DeSerializeFMUstate: Serialized FMU state has the time " },
		{ 172800 + 1, "outside the interval" },
	};
	for (const Case & k : cases) {
		SCOPED_TRACE(k.t);
		std::vector<fmi2Byte> broken = bytes;
		std::memcpy(broken.data() + offset, &k.t, 8);
		fmi2FMUstate state = nullptr;
		LOG.clear();
		EXPECT_EQ(m_lib.DeSerializeFMUstate(c, broken.data(), broken.size(), &state), fmi2Error);
		EXPECT_TRUE(logged(k.text)) << logText();
		EXPECT_EQ(state, nullptr);
	}
	// the project's end and times reached are fine (in the integrator and in its CVODE block
	// alike), and the instance steps on
	{
		const std::size_t cvodeOffset = cvodeTimeOffset(bytes, 3600);
		ASSERT_GT(cvodeOffset, 0u);
		std::vector<fmi2Byte> atEnd = bytes;
		const double t = 172800;
		std::memcpy(atEnd.data() + offset, &t, 8);
		std::memcpy(atEnd.data() + cvodeOffset, &t, 8);
		// with the rows of that time, the last output time
		std::memcpy(atEnd.data() + atEnd.size() - 8, &t, 8);
		fmi2FMUstate state = nullptr;
		EXPECT_EQ(m_lib.DeSerializeFMUstate(c, atEnd.data(), atEnd.size(), &state), fmi2OK) << logText();
		EXPECT_EQ(m_lib.FreeFMUstate(c, &state), fmi2OK);
	}
	EXPECT_EQ(m_lib.DoStep(c, 3600, 3600, fmi2False), fmi2OK) << logText();
	EXPECT_EQ(resultTimes(fs::path(m_dir.str()) / "out" / "results" / "Surface T outside.k6o"),
			  std::vector<double>({ 0, 1, 2 }));
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, StateRefusedWhileRestoringLeavesTheInstanceUnchanged) {
	const std::string project = withFluxOutputs(readFile(m_resources / "Project.k6p"));
	std::ofstream(m_resources / "Project.k6p") << project;
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2OK) << logText();
	const std::vector<fmi2Byte> earlier = serializedState(c);
	ASSERT_EQ(m_lib.DoStep(c, 3600, 3600, fmi2False), fmi2OK) << logText();
	double values[5];
	for (fmi2ValueReference vr = 104; vr <= 108; ++vr)
		values[vr - 104] = getReal(c, vr);

	// the earlier state with damaged rows of the outputs: the checks of the bytes pass, the model
	// refuses them while the state is restored, after the integrator took its part. The rows
	// follow the model data, which end with the digests of the result files' rows (their tag
	// last) and the tag and digest of the inputs (three words); their first value is the count
	// of the first output's
	const std::string tag = "KROWDG01";
	const auto at = std::search(earlier.begin(), earlier.end(), tag.begin(), tag.end());
	ASSERT_NE(at, earlier.end());
	std::vector<fmi2Byte> broken = earlier;
	const double count = 7;
	std::memcpy(broken.data() + (at - earlier.begin()) + 8*(1 + 3), &count, 8);
	fmi2FMUstate state = nullptr;
	ASSERT_EQ(m_lib.DeSerializeFMUstate(c, broken.data(), broken.size(), &state), fmi2OK) << logText();
	LOG.clear();
	EXPECT_EQ(m_lib.SetFMUstate(c, state), fmi2Error);
	EXPECT_TRUE(logged("fmi2SetFMUstate: Stored rows of the outputs are damaged.")) << logText();
	for (fmi2ValueReference vr = 104; vr <= 108; ++vr)
		EXPECT_EQ(getReal(c, vr), values[vr - 104]) << FLUX_OUTPUTS[vr - 104];
	const fs::path rows = fs::path(m_dir.str()) / "out" / "results" / "Flux integral.k6o";
	EXPECT_EQ(resultTimes(rows), std::vector<double>({ 0, 1, 2 })) << "no rows were cut";
	EXPECT_EQ(m_lib.DoStep(c, 7200, 3600, fmi2False), fmi2OK) << logText();
	EXPECT_EQ(resultTimes(rows), std::vector<double>({ 0, 1, 2, 3 }));
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, OutputTimeIsWrittenOnce) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	// steps of size 0 at the start time each reach the initial output time again
	ASSERT_EQ(m_lib.DoStep(c, 0, 0, fmi2False), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 0, fmi2False), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2OK) << logText();
	EXPECT_EQ(resultTimes(fs::path(m_dir.str()) / "out" / "results" / "Surface T outside.k6o"),
			  std::vector<double>({ 0, 1 }));
	m_lib.FreeInstance(c);
}


// ---- A host that steps on the output grid ----

namespace {

/*! The value of the row at the given time (hours) of a text result file; NaN without one. */
double rowValue(const fs::path & file, double hours) {
	const std::vector<double> times = resultTimes(file);
	const std::vector<double> values = resultValues(file);
	for (std::size_t i = 0; i < times.size() && i < values.size(); ++i)
		if (times[i] == hours)
			return values[i];
	return std::numeric_limits<double>::quiet_NaN();
}

/*! Agreement of a value read by the host with the value written to a text result file (which
	holds six significant digits). */
::testing::AssertionResult sameAsRow(double read, double row) {
	if (std::fabs(read - row) <= 6e-6*std::fabs(row) + 1e-9)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "read " << read << ", row " << row;
}

} // namespace


TEST_F(FmuHostTwoRuns, ValuesReadAtOutputTimesAreTheRowsWritten) {
	fmi2Component a = m_a;
	fmi2Component b = m_b;
	const fs::path & outA = m_outA;
	const fs::path & outB = m_outB;

	// every value a host reads at a full hour is the one of the row written at that hour
	auto checkHour = [&](fmi2Component c, const fs::path & out, int hour, const char * when) {
		for (fmi2ValueReference vr = 104; vr <= 108; ++vr) {
			const fs::path file = out / "results" / (std::string(FLUX_OUTPUTS[vr - 104]) + ".k6o");
			EXPECT_TRUE(sameAsRow(getReal(c, vr), rowValue(file, hour)))
					<< FLUX_OUTPUTS[vr - 104] << " at " << hour << " h " << when;
		}
	};

	// a: a state right after the initialisation, five hours of another branch with 30 C outside,
	// back to the start
	fmi2FMUstate atStart = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(a, &atStart), fmi2OK);
	ASSERT_EQ(setReal(a, 101, 30), fmi2OK);
	for (int hour = 1; hour <= 5; ++hour) {
		ASSERT_EQ(m_lib.DoStep(a, (hour - 1)*3600.0, 3600, fmi2False), fmi2OK) << logText();
		checkHour(a, outA, hour, "in the abandoned branch");
	}
	ASSERT_EQ(m_lib.SetFMUstate(a, atStart), fmi2OK) << logText();
	ASSERT_EQ(setReal(a, 101, 0), fmi2OK);

	// both run the reference inputs; a goes back once more from 3 h
	fmi2FMUstate atThree = nullptr;
	for (int hour = 1; hour <= 6; ++hour) {
		for (fmi2Component c : { a, b })
			ASSERT_EQ(m_lib.DoStep(c, (hour - 1)*3600.0, 3600, fmi2False), fmi2OK) << logText();
		checkHour(a, outA, hour, "after going back to the start");
		checkHour(b, outB, hour, "uninterrupted");
		if (hour == 3) {
			ASSERT_EQ(m_lib.GetFMUstate(a, &atThree), fmi2OK);
		}
	}
	ASSERT_EQ(m_lib.SetFMUstate(a, atThree), fmi2OK) << logText();
	checkHour(a, outA, 3, "restored at 3 h");
	for (int hour = 4; hour <= 6; ++hour) {
		ASSERT_EQ(m_lib.DoStep(a, (hour - 1)*3600.0, 3600, fmi2False), fmi2OK) << logText();
		checkHour(a, outA, hour, "after going back to 3 h");
	}

	// the rows of a are those of the uninterrupted run, the first one included: it is written
	// anew with the inputs of the branch that is kept (the extremes are taken at the step ends,
	// which the restored integrator places more densely)
	const double tolerances[] = { 0.05, 0.5, 3e3, 1.0, 1.0 };
	expectSameRows({ 0, 1, 2, 3, 4, 5, 6 }, tolerances, true);
}


TEST_F(FmuHost, StateWithAFiniteAbsurdCvodeTimeIsRefused) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2OK) << logText();
	const std::vector<fmi2Byte> bytes = serializedState(c);
	const std::size_t offset = cvodeTimeOffset(bytes, 3600);
	ASSERT_GT(offset, 0u);
	ASSERT_LT(offset, integratorTimeOffset(bytes, 3600));

	// restoring any of these would let the next step run from there towards 3600 s for ever:
	// each is refused before anything steps, so a regression fails here and does not hang
	for (double t : { -1e12, -3600.0, -1e6, 1e12, 3601.0 }) {
		SCOPED_TRACE(t);
		std::vector<fmi2Byte> broken = bytes;
		std::memcpy(broken.data() + offset, &t, 8);
		fmi2FMUstate state = nullptr;
		LOG.clear();
		ASSERT_EQ(m_lib.DeSerializeFMUstate(c, broken.data(), broken.size(), &state), fmi2Error) << logText();
		EXPECT_TRUE(logged("fmi2DeSerializeFMUstate: Invalid time ")) << logText();
		EXPECT_EQ(state, nullptr);
	}
	// the refusal shows the stored time with the digits that make it wrong
	struct Shown { double t; const char * text; };
	const Shown shown[] = {
		{ 3600.001, "Invalid time 3600.001 in stored integrator state: the integrator's stored time is 3600." },
		{ 1e300, "Invalid time 1e+300 in stored integrator state: the integrator's stored time is 3600." },
		{ 3600 + 1e-6, "Invalid time 3600.000001 in stored integrator state" },
	};
	for (const Shown & k : shown) {
		SCOPED_TRACE(k.text);
		std::vector<fmi2Byte> broken = bytes;
		std::memcpy(broken.data() + offset, &k.t, 8);
		fmi2FMUstate state = nullptr;
		LOG.clear();
		ASSERT_EQ(m_lib.DeSerializeFMUstate(c, broken.data(), broken.size(), &state), fmi2Error) << logText();
		EXPECT_TRUE(logged(k.text)) << logText();
	}
	EXPECT_EQ(m_lib.DoStep(c, 3600, 3600, fmi2False), fmi2OK) << logText();
	EXPECT_EQ(resultTimes(fs::path(m_dir.str()) / "out" / "results" / "Surface T outside.k6o"),
			  std::vector<double>({ 0, 1, 2 }));
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, InputsOutsideThePhysicalRangeAreRefused) {
	// a second input, the outdoor humidity (value reference 102)
	std::string project = readFile(m_resources / "Project.k6p");
	project = replaced(project, "\t\t\t<ClimateCondition name=\"Room T\"",
					   "\t\t\t<ClimateCondition name=\"Outdoor RH\" type=\"RelativeHumidity\" kind=\"External\">\n"
					   "\t\t\t\t<ZEK:Parameter name=\"ConstantValue\" unit=\"%\">80</ZEK:Parameter>\n"
					   "\t\t\t</ClimateCondition>\n\t\t\t<ClimateCondition name=\"Room T\"");
	project = replaced(project, "<CCReference type=\"Temperature\">Outdoor T</CCReference>",
					   "<CCReference type=\"Temperature\">Outdoor T</CCReference>\n"
					   "\t\t\t\t<CCReference type=\"RelativeHumidity\">Outdoor RH</CCReference>");
	std::ofstream(m_resources / "Project.k6p") << project;
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	ASSERT_EQ(getReal(c, 102), 80) << "the project's value\n"
								   << readFile(fs::path(m_dir.str()) / "out" / "log" / "screenlog.txt");

	struct Case { fmi2ValueReference vr; double value; const char * text; };
	const Case cases[] = {
		{ 101, -300, "fmi2SetReal: Invalid value -300 for variable 'ClimateCond.Outdoor_T': below absolute zero "
					 "(-273.15 C)." },
		{ 101, -1e300, "below absolute zero" },
		{ 101, 1e300, "above 200 C." },
		{ 101, 1e6, "Invalid value 1e+06 for variable 'ClimateCond.Outdoor_T': above 200 C." },
		{ 101, -273.150001, "Invalid value -273.150001 for variable 'ClimateCond.Outdoor_T'" },
		{ 102, 150, "fmi2SetReal: Invalid value 150 for variable 'ClimateCond.Outdoor_RH': outside 0 to 100 %." },
		{ 102, -10, "outside 0 to 100 %." },
		{ 102, 100.0000001, "outside 0 to 100 %." },
	};
	for (const Case & k : cases) {
		SCOPED_TRACE(k.text);
		LOG.clear();
		EXPECT_EQ(setReal(c, k.vr, k.value), fmi2Error);
		EXPECT_TRUE(logged(k.text)) << logText();
		EXPECT_TRUE(logged("Error in fmi2SetReal() for vr=")) << logText();
	}
	// the limits themselves are values
	for (const Case & k : { Case{ 101, -273.15, "" }, Case{ 102, 0, "" }, Case{ 102, 100, "" } })
		EXPECT_EQ(setReal(c, k.vr, k.value), fmi2OK) << k.value;
	EXPECT_DOUBLE_EQ(getReal(c, 101), -273.15);
	EXPECT_EQ(setReal(c, 101, 0), fmi2OK);
	EXPECT_EQ(setReal(c, 102, 80), fmi2OK);

	// the refused values left the input as it was
	EXPECT_DOUBLE_EQ(getReal(c, 101), 0);
	EXPECT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2OK) << logText();

	// a value kept before the initialisation is checked when it is applied
	fmi2Component early = instantiate("early");
	ASSERT_NE(early, nullptr);
	EXPECT_EQ(setReal(early, 102, 120), fmi2OK);
	LOG.clear();
	EXPECT_EQ(initialize(early, fs::path(m_dir.str()) / "early"), fmi2Error);
	EXPECT_TRUE(logged("Invalid value 120 for variable 'ClimateCond.Outdoor_RH': outside 0 to 100 %.")) << logText();
	m_lib.FreeInstance(early);
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, RefusedInputsNameTheLimitsInTheHostsUnit) {
	// a host that sets the temperature in K (and the humidity as a fraction) reads the limits so
	std::string project = readFile(m_resources / "Project.k6p");
	project = replaced(project, "<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">0</ZEK:Parameter>",
					   "<ZEK:Parameter name=\"ConstantValue\" unit=\"K\">273.15</ZEK:Parameter>");
	project = replaced(project, "\t\t\t<ClimateCondition name=\"Room T\"",
					   "\t\t\t<ClimateCondition name=\"Outdoor RH\" type=\"RelativeHumidity\" kind=\"External\">\n"
					   "\t\t\t\t<ZEK:Parameter name=\"ConstantValue\" unit=\"---\">0.8</ZEK:Parameter>\n"
					   "\t\t\t</ClimateCondition>\n\t\t\t<ClimateCondition name=\"Room T\"");
	project = replaced(project, "<CCReference type=\"Temperature\">Outdoor T</CCReference>",
					   "<CCReference type=\"Temperature\">Outdoor T</CCReference>\n"
					   "\t\t\t\t<CCReference type=\"RelativeHumidity\">Outdoor RH</CCReference>");
	std::ofstream(m_resources / "Project.k6p") << project;
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "out"), fmi2OK) << logText();
	ASSERT_DOUBLE_EQ(getReal(c, 101), 273.15);

	struct Case { fmi2ValueReference vr; double value; const char * text; };
	const Case cases[] = {
		{ 101, -5, "Invalid value -5 for variable 'ClimateCond.Outdoor_T': below absolute zero (0 K)." },
		{ 101, 500, "Invalid value 500 for variable 'ClimateCond.Outdoor_T': above 473.15 K." },
		{ 102, 1.5, "Invalid value 1.5 for variable 'ClimateCond.Outdoor_RH': outside 0 to 1 ---." },
	};
	for (const Case & k : cases) {
		SCOPED_TRACE(k.text);
		LOG.clear();
		EXPECT_EQ(setReal(c, k.vr, k.value), fmi2Error);
		EXPECT_TRUE(logged(k.text)) << logText();
		EXPECT_FALSE(logged(" C).") || logged(" C.") || logged("%.")) << "no limit in another unit\n" << logText();
	}
	// the limits themselves are values
	EXPECT_EQ(setReal(c, 101, 0), fmi2OK);
	EXPECT_EQ(setReal(c, 101, 473.15), fmi2OK);
	EXPECT_EQ(setReal(c, 102, 1), fmi2OK);
	m_lib.FreeInstance(c);
}


// ---- The host table: a project, a step pattern and state operations against an uninterrupted run ----

namespace {

enum class OpKind { Run, Get, Branch, Set, NewInstance, Corrupt };

/*! One operation of a host: Run and Branch step to the communication point until (Branch with
	another outdoor temperature, in a branch that Set abandons), Get takes the state, Set goes back
	to it, NewInstance frees the instance and continues in a new one with the same output root
	from the state's bytes, Corrupt writes value into a named field of the state's bytes and
	expects the state to be refused with the reason. */
struct HostOp {
	OpKind			kind;
	double			until;
	const char *	field;
	double			value;
	const char *	reason;
};

HostOp runTo(double hours) { return { OpKind::Run, hours*3600, "", 0, "" }; }
HostOp branchTo(double hours) { return { OpKind::Branch, hours*3600, "", 0, "" }; }
HostOp getState() { return { OpKind::Get, 0, "", 0, "" }; }
HostOp setState() { return { OpKind::Set, 0, "", 0, "" }; }
/*! stepFirst > 0: the new instance steps that long (s) on its own before it restores the state;
	stepFirst < 0: an instance in between is only initialised and freed. */
HostOp newInstance(double stepFirst = 0) { return { OpKind::NewInstance, 0, "", stepFirst, "" }; }
HostOp newInstanceAfterAnIdleOne() { return { OpKind::NewInstance, 0, "", -1, "" }; }
HostOp corrupt(const char * field, double value, const char * reason) {
	return { OpKind::Corrupt, 0, field, value, reason };
}

struct HostRow {
	const char *			name;
	const char *			gridStep;		// step of the output grid, replacing 1 h
	std::vector<double>		steps;			// communication step sizes (s), repeated
	std::vector<HostOp>		ops;
	bool					exact = false;	// the rows of the uninterrupted run, bit for bit
};

/*! The outdoor temperature the host sets at the start of each step (C). */
double outdoorTemperature(double t) {
	return 10*std::sin(2*M_PI*t/86400) - 5;
}

/*! The byte offset of a named field in a serialised state: "interval time <k>" is the start of
	the interval of the k-th output with accumulators (Mean, Integral, Min, Max), "last-rows time"
	the time of the instance's last result rows, "input" the stored outdoor temperature (K). */
std::size_t fieldOffset(const std::vector<fmi2Byte> & bytes, const std::string & field) {
	if (field == "last-rows time")
		return bytes.size() - 8;
	if (field == "input")
		return bytes.size() - 16;
	const std::string tag = "KOUTST02";
	const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
	if (at == bytes.end() || field.rfind("interval time ", 0) != 0)
		return 0;
	const std::size_t k = std::stoul(field.substr(14));
	// tag, time of the last step, then per output integrals, last values, integrals at the last
	// row (one column each) and the interval time
	return static_cast<std::size_t>(at - bytes.begin()) + 16 + 32*k + 24;
}

/*! The rows of the five flux outputs of a run. */
struct FluxRows {
	std::vector<double>	times;
	std::vector<double>	values[5];
};

FluxRows fluxRows(const fs::path & out) {
	FluxRows rows;
	for (int k = 0; k < 5; ++k) {
		const fs::path file = out / "results" / (std::string(FLUX_OUTPUTS[k]) + ".k6o");
		if (k == 0)
			rows.times = resultTimes(file);
		rows.values[k] = resultValues(file);
	}
	return rows;
}

} // namespace


class FmuHostTable : public FmuHost {
protected:
	/*! The project with the flux outputs on a grid of the given step, twelve digits in the files. */
	void writeProject(const std::string & gridStep) {
		if (m_original.empty())
			m_original = readFile(m_resources / "Project.k6p");
		std::string project = withFluxOutputs(m_original);
		const std::size_t blank = gridStep.find(' ');
		project = replaced(project, "<ZEK:Parameter name=\"StepSize\" unit=\"h\">1</ZEK:Parameter>",
						   "<ZEK:Parameter name=\"StepSize\" unit=\"" + gridStep.substr(blank + 1) + "\">"
						   + gridStep.substr(0, blank) + "</ZEK:Parameter>");
		project = replaced(project, "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>",
						   "<ZEK:Unit name=\"TimeUnit\">s</ZEK:Unit>\n\t\t<AsciiPrecision>12</AsciiPrecision>");
		std::ofstream(m_resources / "Project.k6p") << project;
	}

	fmi2Component start(const std::string & name, const fs::path & out) {
		fmi2Component c = instantiate(name);
		EXPECT_NE(c, nullptr);
		EXPECT_EQ(initialize(c, out), fmi2OK) << logText();
		return c;
	}

	/*! Steps c from t to until with the row's step pattern, the host's inputs (or the branch's
		30 C) set before each step; the values read after each step equal the rows written at
		output times. */
	/*! An instance "a" run in out to until (hourly steps) and freed: the earlier instance of a
		set-up. */
	void runEarlierInstance(const fs::path & out, double until = 3*3600) {
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(a, t, until, { 3600 }, next, false));
		m_lib.FreeInstance(a);
	}

	void stepTo(fmi2Component c, double & t, double until, const std::vector<double> & steps, std::size_t & next,
				bool branch) {
		while (t < until - 1e-9) {
			const double dt = std::min(steps[next++ % steps.size()], until - t);
			ASSERT_EQ(setReal(c, 101, branch ? 30 : outdoorTemperature(t)), fmi2OK) << logText();
			ASSERT_EQ(m_lib.DoStep(c, t, dt, fmi2False), fmi2OK) << logText();
			t += dt;
		}
	}

	/*! The values a host reads of the outputs and the input. */
	std::vector<double> readAll(fmi2Component c) {
		std::vector<double> v;
		for (fmi2ValueReference vr = 101; vr <= 108; ++vr)
			if (vr != 102 && vr != 103)
				v.push_back(getReal(c, vr));
		return v;
	}

	/*! Runs the row's operations on instance a (output root a) and the plain steps on b. */
	void runRow(const HostRow & row, const std::string & folder) {
		writeProject(row.gridStep);
		const fs::path outA = fs::path(m_dir.str()) / folder / "a";
		const fs::path outB = fs::path(m_dir.str()) / folder / "b";
		fs::create_directories(outA.parent_path());
		fmi2Component a = start("a", outA);
		fmi2Component b = start("b", outB);
		ASSERT_TRUE(a != nullptr && b != nullptr);
		double tA = 0, tB = 0, tSaved = 0;
		std::size_t nextA = 0, nextB = 0, nextSaved = 0;
		fmi2FMUstate saved = nullptr;
		std::vector<double> readAtSave;
		std::vector<double> restoredAt;
		for (const HostOp & op : row.ops) {
			switch (op.kind) {
				case OpKind::Run :
					ASSERT_NO_FATAL_FAILURE(stepTo(a, tA, op.until, row.steps, nextA, false));
					ASSERT_NO_FATAL_FAILURE(stepTo(b, tB, op.until, row.steps, nextB, false));
					break;
				case OpKind::Branch :
					ASSERT_NO_FATAL_FAILURE(stepTo(a, tA, op.until, row.steps, nextA, true));
					break;
				case OpKind::Get :
					if (saved != nullptr) {
						ASSERT_EQ(m_lib.FreeFMUstate(a, &saved), fmi2OK);
					}
					ASSERT_EQ(m_lib.GetFMUstate(a, &saved), fmi2OK) << logText();
					tSaved = tA;
					nextSaved = nextA;
					readAtSave = readAll(a);
					break;
				case OpKind::Set :
					ASSERT_EQ(m_lib.SetFMUstate(a, saved), fmi2OK) << logText();
					tA = tSaved;
					nextA = nextSaved;
					// the values of the state, its inputs included, until the host sets new ones
					EXPECT_EQ(readAll(a), readAtSave) << "read right after going back to " << tSaved << " s";
					break;
				case OpKind::NewInstance : {
					size_t size = 0;
					ASSERT_EQ(m_lib.SerializedFMUstateSize(a, saved, &size), fmi2OK);
					std::vector<fmi2Byte> bytes(size);
					ASSERT_EQ(m_lib.SerializeFMUstate(a, saved, bytes.data(), size), fmi2OK);
					m_lib.FreeInstance(a);
					saved = nullptr;
					if (op.value < 0) {
						fmi2Component idle = start("a", outA);
						ASSERT_NE(idle, nullptr);
						m_lib.FreeInstance(idle);
					}
					a = start("a", outA);
					ASSERT_NE(a, nullptr);
					if (op.value > 0) {
						double tOwn = 0;
						std::size_t nextOwn = 0;
						ASSERT_NO_FATAL_FAILURE(stepTo(a, tOwn, op.value, row.steps, nextOwn, true));
					}
					restoredAt.push_back(tSaved);
					ASSERT_EQ(m_lib.GetFMUstate(a, &saved), fmi2OK);
					ASSERT_EQ(m_lib.DeSerializeFMUstate(a, bytes.data(), size, &saved), fmi2OK) << logText();
					ASSERT_EQ(m_lib.SetFMUstate(a, saved), fmi2OK) << logText();
					tA = tSaved;
					nextA = nextSaved;
					EXPECT_EQ(readAll(a), readAtSave) << "read in the new instance at " << tSaved << " s";
					break;
				}
				case OpKind::Corrupt : {
					std::vector<fmi2Byte> bytes = serializedState(a);
					const std::size_t offset = fieldOffset(bytes, op.field);
					ASSERT_GT(offset, 0u) << op.field;
					std::memcpy(bytes.data() + offset, &op.value, 8);
					fmi2FMUstate target = nullptr;
					ASSERT_EQ(m_lib.GetFMUstate(a, &target), fmi2OK);
					LOG.clear();
					const fmi2Status deserialized = m_lib.DeSerializeFMUstate(a, bytes.data(), bytes.size(), &target);
					const fmi2Status set = deserialized == fmi2OK ? m_lib.SetFMUstate(a, target) : fmi2Error;
					EXPECT_EQ(set, fmi2Error) << op.field << " = " << op.value << " was taken";
					EXPECT_TRUE(logged(op.reason)) << op.field << " = " << op.value << "\n" << logText();
					ASSERT_EQ(m_lib.FreeFMUstate(a, &target), fmi2OK);
					break;
				}
			}
		}
		if (saved != nullptr) {
			ASSERT_EQ(m_lib.FreeFMUstate(a, &saved), fmi2OK);
		}
		m_lib.FreeInstance(a);
		m_lib.FreeInstance(b);

		// a file continued in a new instance is the uninterrupted run's file up to the state, byte
		// for byte, whatever the new instance did before
		for (double tState : restoredAt) {
			for (int k = 0; k < 5; ++k) {
				const fs::path name = fs::path("results") / (std::string(FLUX_OUTPUTS[k]) + ".k6o");
				// (the creation time in the header is the second each run opened its file)
				auto withoutCreationTime = [](std::string text) {
					const std::size_t at = text.find("\nCREATED ");
					if (at != std::string::npos)
						text.erase(at + 1, text.find('\n', at + 1) - at);
					return text;
				};
				const std::string a = withoutCreationTime(readFile(outA / name));
				const std::string b = withoutCreationTime(readFile(outB / name));
				const std::vector<double> times = resultTimes(outB / name);
				const std::size_t rowsUpTo = static_cast<std::size_t>(
						std::upper_bound(times.begin(), times.end(), tState + 1e-6) - times.begin());
				// the header, then one line per row
				std::size_t end = b.size();
				const std::size_t rowsAfter = times.size() - rowsUpTo;
				for (std::size_t r = 0; r < rowsAfter && end > 0; ++r)
					end = b.rfind('\n', end - 2) + 1;
				ASSERT_GE(a.size(), end) << name;
				EXPECT_EQ(a.substr(0, end), b.substr(0, end)) << name << " up to the state at " << tState << " s";
				EXPECT_TRUE(a.empty() || a.back() == '\n') << name << " ends in a broken line";
			}
		}

		// the same rows as the uninterrupted run, within what a restored integrator changes
		const FluxRows rowsA = fluxRows(outA);
		const FluxRows rowsB = fluxRows(outB);
		ASSERT_FALSE(rowsB.times.empty());
		ASSERT_EQ(rowsA.times, rowsB.times);
		// the flux swings over about 250 W/m2: a restored integrator, which cannot take CVODE's
		// history along, agrees within 0.5 % of that range (the integral within that times the
		// time since the restore); the extremes, taken at the step ends, within 1 % (the restored
		// integrator places its step ends more densely right after an input changed)
		double drift = 0;
		for (std::size_t i = 0; i < rowsA.times.size() && i < rowsB.times.size(); ++i)
			drift = std::max(drift, std::fabs(rowsA.values[0][i] - rowsB.values[0][i])/250);
		std::cout << "[ drift    ] " << row.name << ": largest difference of the flux " << drift*100
				  << " % of its range" << std::endl;
		const double tolerances[] = { 1.25, 1.25, 1.25*3600*6, 2.5, 2.5 };
		if (row.exact) {
			for (int k = 0; k < 5; ++k)
				EXPECT_EQ(rowsA.values[k], rowsB.values[k]) << FLUX_OUTPUTS[k];
		}
		for (int k = 0; k < 5; ++k) {
			ASSERT_EQ(rowsA.values[k].size(), rowsA.times.size()) << FLUX_OUTPUTS[k];
			ASSERT_EQ(rowsB.values[k].size(), rowsB.times.size()) << FLUX_OUTPUTS[k];
			for (std::size_t i = 0; i < rowsA.times.size(); ++i)
				EXPECT_NEAR(rowsA.values[k][i], rowsB.values[k][i], tolerances[k])
						<< FLUX_OUTPUTS[k] << " at " << rowsA.times[i] << " s";
		}
		// each row describes its own interval: Min <= Mean <= Max, the extremes enclosing the
		// values at both ends
		for (const FluxRows * rows : { &rowsA, &rowsB }) {
			const std::vector<double> & now = rows->values[0];
			const std::vector<double> & mean = rows->values[1];
			const std::vector<double> & lo = rows->values[3];
			const std::vector<double> & hi = rows->values[4];
			int wrong = 0;
			for (std::size_t i = 1; i < rows->times.size() && wrong < 5; ++i) {
				const double slack = 1e-9*(std::fabs(lo[i]) + std::fabs(hi[i])) + 1e-9;
				if (lo[i] <= mean[i] + slack && mean[i] <= hi[i] + slack
					&& lo[i] <= std::min(now[i - 1], now[i]) + slack && hi[i] >= std::max(now[i - 1], now[i]) - slack)
					continue;
				++wrong;
				ADD_FAILURE() << (rows == &rowsA ? "a" : "b") << " row at " << rows->times[i] << " s: min " << lo[i]
							  << ", mean " << mean[i] << ", max " << hi[i] << ", value at the start " << now[i - 1]
							  << " and at the end " << now[i];
			}
		}
	}

	std::string	m_original;
};


TEST_F(FmuHostTable, RowsAndValuesFollowTheUninterruptedRun) {
	const std::vector<HostRow> rows = {
		{ "hourly steps, rollback over two hours", "1 h", { 3600 },
		  { runTo(3), getState(), branchTo(5), setState(), runTo(6) } },
		{ "7 min steps, rollback within an hour", "1 h", { 420 },
		  { runTo(2.8), getState(), branchTo(4.2), setState(), runTo(6) } },
		{ "3 h steps, rollback", "1 h", { 10800 },
		  { runTo(3), getState(), branchTo(6), setState(), runTo(9) } },
		{ "10 min grid, 30 min steps, state set back at once", "10 min", { 1800 },
		  { runTo(1), getState(), setState(), runTo(2.5), getState(), setState(), runTo(4) }, true },
		{ "10 min grid, 30 min steps, rollback", "10 min", { 1800 },
		  { runTo(2), getState(), branchTo(3), setState(), runTo(4) } },
		{ "grid of 0.1666666667 h, mixed steps", "0.1666666667 h", { 3600, 420, 10800, 1 },
		  { runTo(2), getState(), branchTo(4), setState(), runTo(7) } },
		{ "1 s steps on a 1 min grid", "1 min", { 1 },
		  { runTo(0.05), getState(), branchTo(0.1), setState(), runTo(0.15) } },
		{ "new instance from the serialized state", "1 h", { 3600 },
		  { runTo(3), getState(), runTo(5), newInstance(), runTo(6) } },
		{ "serialized, freed at once, new instance", "1 h", { 3600 },
		  { runTo(12), getState(), newInstance(), runTo(13) } },
		{ "serialized, freed at once, new instance, no row after the state", "1 h", { 1800 },
		  { runTo(40), getState(), newInstance(), runTo(40.5) } },
		{ "serialized, restored in a new instance, freed, restored again in a third", "1 h", { 3600 },
		  { runTo(12), getState(), newInstance(), newInstance(), runTo(13) } },
		{ "new instance steps on its own before it restores", "1 h", { 3600 },
		  { runTo(12), getState(), runTo(14), newInstance(2*3600), runTo(15) } },
		{ "restored in a new instance, steps, state taken, 1 step, set back", "1 h", { 3600 },
		  { runTo(12), getState(), newInstance(), runTo(17), getState(), branchTo(18), setState(), runTo(19) } },
		{ "restored in a new instance, steps, state taken, 6 steps, set back twice", "1 h", { 3600 },
		  { runTo(12), getState(), newInstance(), runTo(17), getState(), branchTo(23), setState(), setState(),
			runTo(24) } },
		{ "an instance in between only initialised and freed, the next restores", "1 h", { 3600 },
		  { runTo(12), getState(), newInstanceAfterAnIdleOne(), runTo(13) } },
		{ "an idle instance in between, restored in the next, rolled back there", "1 h", { 3600 },
		  { runTo(12), getState(), newInstanceAfterAnIdleOne(), runTo(14), getState(), branchTo(16), setState(),
			runTo(17) } },
		{ "corrupted fields are refused", "1 h", { 3600 },
		  { runTo(3),
			corrupt("interval time 0", -1e12, "interval"),
			corrupt("interval time 3", std::numeric_limits<double>::quiet_NaN(), "interval"),
			corrupt("interval time 1", 4*3600.0, "interval"),
			corrupt("last-rows time", 1e-300, "last result rows"),
			corrupt("last-rows time", 2*3600.0, "last result rows"),
			corrupt("last-rows time", std::numeric_limits<double>::infinity(), "last result rows"),
			corrupt("input", -5, "below absolute zero"),
			runTo(6) } },
	};
	for (std::size_t i = 0; i < rows.size(); ++i) {
		SCOPED_TRACE(rows[i].name);
		LOG.clear();
		runRow(rows[i], "row" + std::to_string(i));
	}
}


TEST_F(FmuHostTable, StateOfAnotherProjectIsRefusedAndTheFilesStayAsTheyWere) {
	// same inputs, outputs and state size: only the grid differs, or only the output's name, or
	// only the room temperature (the outputs and grids the same)
	const struct { const char * name; const char * gridStep; const char * from; const char * to; std::size_t rowsAt3h; }
	cases[] = {
		{ "another output grid", "2 h", "", "", 2 },
		{ "another output name", "1 h", "Flux mean", "Flux average", 4 },
		{ "another room temperature", "1 h", "unit=\"C\">20<", "unit=\"C\">35<", 4 },
	};
	int n = 0;
	for (const auto & other : cases) {
		SCOPED_TRACE(other.name);
		const fs::path out = fs::path(m_dir.str()) / ("other" + std::to_string(n++));
		writeProject("1 h");
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 12*3600, { 3600 }, next, false));
		const std::vector<fmi2Byte> bytes = serializedState(a);
		m_lib.FreeInstance(a);

		writeProject(other.gridStep);
		if (*other.from != '\0') {
			std::string project = readFile(m_resources / "Project.k6p");
			ASSERT_NE(project.find(other.from), std::string::npos);
			while (project.find(other.from) != std::string::npos)
				project = replaced(project, other.from, other.to);
			std::ofstream(m_resources / "Project.k6p") << project;
		}
		fmi2Component b = start("b", out);
		ASSERT_NE(b, nullptr);
		t = 0;
		next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(b, t, 2*3600, { 3600 }, next, false));
		const std::map<std::string, std::string> before = filesIn(out / "results");
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.GetFMUstate(b, &state), fmi2OK);
		LOG.clear();
		const fmi2Status deserialized = m_lib.DeSerializeFMUstate(b, bytes.data(), bytes.size(), &state);
		const fmi2Status set = deserialized == fmi2OK ? m_lib.SetFMUstate(b, state) : fmi2Error;
		EXPECT_EQ(set, fmi2Error) << "a state of another project was taken";
		EXPECT_TRUE(logged("of another project")) << logText();
		EXPECT_EQ(filesIn(out / "results"), before);
		// the instance goes on as before
		ASSERT_NO_FATAL_FAILURE(stepTo(b, t, 3*3600, { 3600 }, next, false));
		EXPECT_EQ(resultTimes(out / "results" / "Flux min.k6o").size(), other.rowsAt3h);
		ASSERT_EQ(m_lib.FreeFMUstate(b, &state), fmi2OK);
		m_lib.FreeInstance(b);
	}
}


TEST_F(FmuHostTable, StateOfOtherOutputSettingsIsRefusedInANewInstance) {
	// every setting of the outputs changes the rows (the reference values, the largest humidity
	// of the hygric values, the digits of text rows, the time unit, the form): a state of the
	// project with another one, restored into a new instance on the same output root, is refused,
	// the files of both instances as they were
	const std::string PRECISION = "<AsciiPrecision>12</AsciiPrecision>";
	const struct { const char * name; std::string from; std::string to; } cases[] = {
		{ "MaximumHygricRH", PRECISION, PRECISION + "\n\t\t<ZEK:Parameter name=\"MaximumHygricRH\" unit=\"%\">80</ZEK:Parameter>" },
		{ "ThermalExpansionTRef", PRECISION,
		  PRECISION + "\n\t\t<ZEK:Parameter name=\"ThermalExpansionTRef\" unit=\"C\">5</ZEK:Parameter>" },
		{ "HygricExpansionRHRef", PRECISION,
		  PRECISION + "\n\t\t<ZEK:Parameter name=\"HygricExpansionRHRef\" unit=\"%\">40</ZEK:Parameter>" },
		{ "AsciiPrecision", PRECISION, "<AsciiPrecision>9</AsciiPrecision>" },
		{ "TimeUnit", "<ZEK:Unit name=\"TimeUnit\">s</ZEK:Unit>", "<ZEK:Unit name=\"TimeUnit\">min</ZEK:Unit>" },
		{ "BinaryFormat", PRECISION, PRECISION + "\n\t\t<ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>" },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path out = fs::path(m_dir.str()) / ("settings" + std::to_string(n++));
		writeProject("1 h");
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 12*3600, { 3600 }, next, false));
		const std::vector<fmi2Byte> bytes = serializedState(a);
		m_lib.FreeInstance(a);

		const std::string project = readFile(m_resources / "Project.k6p");
		ASSERT_NE(project.find(c.from), std::string::npos);
		std::ofstream(m_resources / "Project.k6p", std::ios::trunc) << replaced(project, c.from, c.to);
		fmi2Component b = start("b", out);
		ASSERT_NE(b, nullptr);
		const std::map<std::string, std::string> results = filesIn(out / "results");
		const std::map<std::string, std::string> kept = filesIn(out / "var" / "previous-results");
		ASSERT_FALSE(kept.empty());
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.GetFMUstate(b, &state), fmi2OK);
		LOG.clear();
		const fmi2Status deserialized = m_lib.DeSerializeFMUstate(b, bytes.data(), bytes.size(), &state);
		const fmi2Status set = deserialized == fmi2OK ? m_lib.SetFMUstate(b, state) : fmi2Error;
		EXPECT_EQ(set, fmi2Error) << "a state of other output settings was taken\n" << logText();
		EXPECT_TRUE(logged("of another project")) << logText();
		EXPECT_EQ(filesIn(out / "results"), results);
		EXPECT_EQ(filesIn(out / "var" / "previous-results"), kept);
		ASSERT_EQ(m_lib.FreeFMUstate(b, &state), fmi2OK);
		m_lib.FreeInstance(b);
	}
}


TEST_F(FmuHostTable, KeptFileOfAnotherKindIsRefusedBeforeAnyFileIsMoved) {
	// a new instance restoring the state of the earlier one continues its kept files only when
	// each holds the rows the instance writes, as a continued run checks them (every header field,
	// a file that can be written): else the state is refused before any kept file is moved, the
	// kept files and the instance's own as they were, and no step is taken
	auto editLine = [](const fs::path & file, const std::string & field, const std::string & value) {
		std::string text = readFile(file);
		const std::size_t at = text.find("\n" + field);
		ASSERT_NE(at, std::string::npos) << field;
		const std::size_t begin = text.find("= ", at) + 2;
		text.replace(begin, text.find('\n', begin) - begin, value);
		std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
	};
	const struct { const char * name; std::function<void(const fs::path &)> change; const char * said; } cases[] = {
		{ "another start year", [&](const fs::path & f) { editLine(f, "START_YEAR", "1999"); },
		  "its START_YEAR is '1999'" },
		{ "another quantity", [&](const fs::path & f) { editLine(f, "QUANTITY_KW", "FluxVaporDiffusion"); },
		  "its QUANTITY_KW is 'FluxVaporDiffusion'" },
		{ "another time unit", [&](const fs::path & f) { editLine(f, "TIME_UNIT", "h"); }, "its TIME_UNIT is 'h'" },
		{ "write-protected", [](const fs::path & f) { fs::permissions(f, fs::perms::owner_read | fs::perms::group_read); },
		  "is write-protected" },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path out = fs::path(m_dir.str()) / ("kept" + std::to_string(n++));
		writeProject("1 h");
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 12*3600, { 3600 }, next, false));
		const std::vector<fmi2Byte> bytes = serializedState(a);
		m_lib.FreeInstance(a);
		fmi2Component b = start("b", out);
		ASSERT_NE(b, nullptr);
		// the last of the files in the order the instance continues them
		const fs::path keptFile = out / "var" / "previous-results" / "Flux max.k6o";
		ASSERT_TRUE(fs::is_regular_file(keptFile));
		ASSERT_NO_FATAL_FAILURE(c.change(keptFile));
		const std::map<std::string, std::string> results = filesIn(out / "results");
		const std::map<std::string, std::string> kept = filesIn(out / "var" / "previous-results");
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.DeSerializeFMUstate(b, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
		LOG.clear();
		EXPECT_EQ(m_lib.SetFMUstate(b, state), fmi2Error) << logText();
		EXPECT_TRUE(logged("Flux max.k6o'") && logged(c.said)) << logText();
		EXPECT_EQ(filesIn(out / "results"), results);
		EXPECT_EQ(filesIn(out / "var" / "previous-results"), kept);
		EXPECT_FALSE(fs::exists(out / "var" / "restoring-results.id")) << "no restore begun";
		EXPECT_EQ(m_lib.DoStep(b, 12*3600, 3600, fmi2False), fmi2Error) << logText();
		fs::permissions(keptFile, fs::perms::owner_read | fs::perms::owner_write);
		ASSERT_EQ(m_lib.FreeFMUstate(b, &state), fmi2OK);
		m_lib.FreeInstance(b);
	}
}


TEST_F(FmuHostTable, StateWhoseEarlierRowsAreGoneIsRestoredWithAWarning) {
	// A's state at 12 h restored by a later instance: A's files are kept by the next instance's
	// initialisation; when they are gone (deleted by hand, or replaced by the rows of an instance
	// in between) the files begin after 12 h, which the host must be told
	const struct { const char * name; bool between; bool removeKept; bool warned; } cases[] = {
		{ "kept files restored", false, false, false },
		{ "kept files deleted", false, true, true },
		{ "an instance in between wrote rows", true, false, true },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path out = fs::path(m_dir.str()) / ("gone" + std::to_string(n++));
		writeProject("1 h");
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 12*3600, { 3600 }, next, false));
		const std::vector<fmi2Byte> bytes = serializedState(a);
		m_lib.FreeInstance(a);
		if (c.between) {
			fmi2Component b = start("b", out);
			ASSERT_NE(b, nullptr);
			double tb = 0;
			std::size_t nb = 0;
			ASSERT_NO_FATAL_FAILURE(stepTo(b, tb, 6*3600, { 3600 }, nb, false));
			m_lib.FreeInstance(b);
		}
		fmi2Component r = start("r", out);
		ASSERT_NE(r, nullptr);
		if (c.removeKept)
			fs::remove_all(out / "var" / "previous-results");
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.DeSerializeFMUstate(r, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
		LOG.clear();
		EXPECT_EQ(m_lib.SetFMUstate(r, state), c.warned ? fmi2Warning : fmi2OK) << logText();
		EXPECT_EQ(logged("their rows before the state are missing"), c.warned) << logText();
		// the files hold the rows of another instance: nobody cut them by hand
		EXPECT_FALSE(logged("cut or changed outside the simulation")) << logText();
		if (c.warned) {
			EXPECT_TRUE(logged("they hold the rows of another instance than the state's, written after the state was taken"))
					<< logText();
		}
		if (c.warned)
			EXPECT_TRUE(logged("Flux min.k6o': first row at none (the next after the state's time t = 43200 s)")) << logText();
		else
			EXPECT_EQ(resultTimes(out / "results" / "Flux min.k6o").front(), 0);
		// the instance goes on
		ASSERT_NO_FATAL_FAILURE(stepTo(r, t, 14*3600, { 3600 }, next, false));
		ASSERT_EQ(m_lib.FreeFMUstate(r, &state), fmi2OK);
		m_lib.FreeInstance(r);
	}
}


TEST_F(FmuHostTable, ResultFileCutByHandBeforeARestoreIsNamed) {
	// a file of the state's rows cut outside the simulation: the kept file of an earlier instance
	// before a new instance restores the state, or the instance's own file before a rollback; the
	// state is refused naming the file, which is left as it was (an untouched one goes on)
	enum class Where { Kept, Own };
	const struct { const char * name; Where where; int keep; const char * said; } cases[] = {
		{ "kept file cut within a line", Where::Kept, -37, "no row at t = 43200 s" },
		{ "kept file cut at a line end", Where::Kept, -3, "no row at t = 36000 s" },
		{ "kept file cut to its header", Where::Kept, 0, "no row at t = 0 s" },
		{ "own file cut within a line", Where::Own, -37, "no row at t = 43200 s" },
		{ "own file cut at a line end", Where::Own, -3, "no row at t = 36000 s" },
		{ "kept file untouched", Where::Kept, 1000, "" },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path out = fs::path(m_dir.str()) / ("cut" + std::to_string(n++));
		writeProject("1 h");
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 12*3600, { 3600 }, next, false));
		const std::vector<fmi2Byte> bytes = serializedState(a);
		fmi2Component r = a;
		fs::path file = out / "results" / "Flux mean.k6o";
		if (c.where == Where::Kept) {
			m_lib.FreeInstance(a);
			r = start("r", out);
			ASSERT_NE(r, nullptr);
			file = out / "var" / "previous-results" / "Flux mean.k6o";
		}
		else {
			ASSERT_NO_FATAL_FAILURE(stepTo(r, t, 14*3600, { 3600 }, next, false));
		}
		// the header, or the rows up to 12 h less some of the last ones (keep < 0: lines from the
		// end, -37: within a line)
		const std::string text = readFile(file);
		const std::vector<double> times = resultTimes(file);
		std::size_t end = text.size();
		const std::size_t after = static_cast<std::size_t>(std::count_if(times.begin(), times.end(),
				[](double time) { return time > 12*3600 + 1; }));
		for (std::size_t i = 0; i < after; ++i)
			end = text.rfind('\n', end - 2) + 1;
		if (c.keep == 0)
			end = text.find("\n0 ") + 1;
		else if (c.keep == -37)
			end -= 7;
		else if (c.keep < 0)
			for (int i = 0; i < -c.keep; ++i)
				end = text.rfind('\n', end - 2) + 1;
		if (c.keep != 1000)
			fs::resize_file(file, end);
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.DeSerializeFMUstate(r, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
		LOG.clear();
		const bool refused = *c.said != '\0';
		const std::string cut = readFile(file);
		EXPECT_EQ(m_lib.SetFMUstate(r, state), refused ? fmi2Error : fmi2OK) << logText();
		// (said to be shorter than the state's rows)
		EXPECT_EQ(logged("Flux mean.k6o' was changed since the state was taken: it is shorter than the rows the "
						 "state's instance wrote"), refused) << logText();
		EXPECT_FALSE(logged("Flux min.k6o'")) << "only the file cut is named\n" << logText();
		if (refused) {
			EXPECT_EQ(readFile(file), cut) << "the file is left as it was";
			ASSERT_EQ(m_lib.FreeFMUstate(r, &state), fmi2OK);
			m_lib.FreeInstance(r);
			continue;
		}
		t = 12*3600;
		ASSERT_NO_FATAL_FAILURE(stepTo(r, t, 14*3600, { 3600 }, next, false));
		ASSERT_EQ(m_lib.FreeFMUstate(r, &state), fmi2OK);
		m_lib.FreeInstance(r);
		// whole lines, in time order, the rows after the state once
		const fs::path continued = out / "results" / "Flux mean.k6o";
		const std::string now = readFile(continued);
		EXPECT_EQ(now.back(), '\n');
		const std::vector<double> rows = resultTimes(continued);
		ASSERT_GE(rows.size(), 2u);
		EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()) && std::adjacent_find(rows.begin(), rows.end()) == rows.end());
		EXPECT_EQ(rows.back(), 14*3600);
		EXPECT_EQ(resultTimes(out / "results" / "Flux min.k6o").size(), 15u);
	}
}


TEST_F(FmuHostTable, InstancesCalledFromTwoThreadsAtOnceKeepTheirResults) {
	// A steps in a thread while another instance is made, stepped and freed in this one: the calls
	// run one after the other, A's values are those of A alone
	writeProject("1 h");
	std::vector<double> alone;
	{
		fmi2Component r = start("ref", fs::path(m_dir.str()) / "ref");
		ASSERT_NE(r, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(r, t, 24*3600, { 3600 }, next, false));
		alone = readAll(r);
		m_lib.FreeInstance(r);
	}
	fmi2Component a = start("a", fs::path(m_dir.str()) / "a");
	ASSERT_NE(a, nullptr);
	std::vector<double> threaded;
	std::thread stepping([&]() {
		double t = 0;
		for (; t < 24*3600 - 1e-9; t += 3600) {
			if (setReal(a, 101, outdoorTemperature(t)) != fmi2OK || m_lib.DoStep(a, t, 3600, fmi2False) != fmi2OK)
				return;
		}
		threaded = readAll(a);
	});
	for (int i = 0; i < 3; ++i) {
		fmi2Component b = start("b", fs::path(m_dir.str()) / ("b" + std::to_string(i)));
		if (b == nullptr)
			break;
		double t = 0;
		std::size_t next = 0;
		stepTo(b, t, 2*3600, { 3600 }, next, false);
		m_lib.FreeInstance(b);
	}
	stepping.join();
	m_lib.FreeInstance(a);
	ASSERT_EQ(threaded.size(), alone.size()) << "A's steps failed";
	for (std::size_t i = 0; i < alone.size(); ++i)
		EXPECT_DOUBLE_EQ(threaded[i], alone[i]) << "value #" << i;
}


TEST_F(FmuHostTable, SecondLiveInstanceOnAnOutputRootIsRefused) {
	// B's initialisation would move A's open files aside (A writes on there, unseen)
	writeProject("1 h");
	const fs::path out = fs::path(m_dir.str()) / "shared";
	fmi2Component a = start("a", out);
	ASSERT_NE(a, nullptr);
	double t = 0;
	std::size_t next = 0;
	ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 6*3600, { 3600 }, next, false));
	fmi2Component b = instantiate("b");
	ASSERT_NE(b, nullptr);
	LOG.clear();
	EXPECT_NE(initialize(b, out), fmi2OK);
	EXPECT_TRUE(logged("is in use by another instance")) << logText();
	m_lib.FreeInstance(b);
	ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 8*3600, { 3600 }, next, false));
	EXPECT_EQ(resultTimes(out / "results" / "Flux min.k6o").size(), 9u) << "A's files stay in place";
	m_lib.FreeInstance(a);
	// freed, the root is free again; a lock left by a process that is gone is taken over
	const pid_t child = ::fork();
	if (child == 0)
		::_exit(0);
	ASSERT_GT(child, 0);
	::waitpid(child, nullptr, 0);
	std::ofstream(out / "solver.lock") << child << " 12345\n";
	fmi2Component c = start("c", out);
	ASSERT_NE(c, nullptr);
	EXPECT_TRUE(fs::exists(out / "solver.lock"));
	m_lib.FreeInstance(c);
	EXPECT_FALSE(fs::exists(out / "solver.lock")) << "released on free";
}


// An instance whose output root lost its name while it held it (the root renamed and made anew
// by another instance, its lock file removed or replaced) fails its next step naming the root and
// writes nothing more under the name: the files there may be another run's now.
TEST_F(FmuHostTable, InstanceWhoseRootLostItsNameFailsItsNextStep) {
	enum Change { RootRenamedAndTakenByAnother, LockFileRemoved, LockFileReplacedByALink };
	const struct { const char * what; Change change; } cases[] = {
		{ "root renamed, another instance on the name", RootRenamedAndTakenByAnother },
		{ "lock file removed", LockFileRemoved },
		{ "lock file replaced by a hard link to another file", LockFileReplacedByALink },
	};
	// every file below the root with its size (but the screen log the instance has open, where
	// its error goes, when the root is its own still)
	auto snapshot = [](const fs::path & root, bool withOpenLog) {
		std::vector<std::string> files;
		for (const fs::directory_entry & e : fs::recursive_directory_iterator(root))
			if (e.is_regular_file() && e.path().filename() != "solver.lock"
				&& (withOpenLog || e.path().filename() != "screenlog.txt"))
				files.push_back(e.path().lexically_relative(root).string() + " " + std::to_string(e.file_size()));
		std::sort(files.begin(), files.end());
		return files;
	};
	writeProject("1 h");
	int round = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		const fs::path out = fs::path(m_dir.str()) / ("lost" + std::to_string(round++));
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 2*3600, { 3600 }, next, false));
		fmi2Component b = nullptr;
		switch (c.change) {
			case RootRenamedAndTakenByAnother : {
				fs::rename(out, out.string() + ".keep");
				b = start("b", out);
				ASSERT_NE(b, nullptr);
				double tb = 0;
				std::size_t nb = 0;
				ASSERT_NO_FATAL_FAILURE(stepTo(b, tb, 3600, { 3600 }, nb, false));
			} break;
			case LockFileRemoved : fs::remove(out / "solver.lock"); break;
			case LockFileReplacedByALink :
				std::ofstream(out.string() + ".empty");
				fs::remove(out / "solver.lock");
				fs::create_hard_link(out.string() + ".empty", out / "solver.lock");
				break;
		}
		const bool anotherRoot = c.change == RootRenamedAndTakenByAnother;
		const std::vector<std::string> before = snapshot(out, anotherRoot);
		LOG.clear();
		EXPECT_EQ(setReal(a, 101, outdoorTemperature(t)), fmi2OK);
		EXPECT_EQ(m_lib.DoStep(a, t, 3600, fmi2False), fmi2Error);
		EXPECT_TRUE(logged("The output folder '" + out.string() + "' was renamed or removed")) << logText();
		m_lib.FreeInstance(a);
		EXPECT_EQ(snapshot(out, anotherRoot), before) << "the instance wrote under the name it lost";
		if (b != nullptr) {
			EXPECT_TRUE(fs::exists(out / "solver.lock")) << "another instance's lock stays";
			m_lib.FreeInstance(b);
		}
	}
}


// A root removed while an instance held it is made anew by the next instance set up on it, as a
// missing root is; the instance that lost it writes nothing there any more, neither in a restore of
// its state (which would cut the other instance's files by their names) nor in a step, and fails
// both naming the root.
TEST_F(FmuHostTable, RootMadeAnewAfterItsRemovalIsNotWrittenByTheInstanceThatLostIt) {
	auto snapshot = [](const fs::path & root) {
		std::vector<std::string> files;
		for (const fs::directory_entry & e : fs::recursive_directory_iterator(root))
			if (e.is_regular_file())
				files.push_back(e.path().lexically_relative(root).string() + " " + std::to_string(e.file_size()));
		std::sort(files.begin(), files.end());
		return files;
	};
	writeProject("1 h");
	const fs::path out = fs::path(m_dir.str()) / "again";
	fmi2Component a = start("a", out);
	ASSERT_NE(a, nullptr);
	double t = 0;
	std::size_t next = 0;
	ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 2*3600, { 3600 }, next, false));
	fmi2FMUstate saved = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(a, &saved), fmi2OK);
	ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 4*3600, { 3600 }, next, false));
	fs::remove_all(out);
	fmi2Component b = start("b", out);
	ASSERT_NE(b, nullptr);
	double tb = 0;
	std::size_t nb = 0;
	ASSERT_NO_FATAL_FAILURE(stepTo(b, tb, 3*3600, { 3600 }, nb, false));
	const std::vector<std::string> before = snapshot(out);

	LOG.clear();
	EXPECT_EQ(m_lib.SetFMUstate(a, saved), fmi2Error);
	EXPECT_TRUE(logged("The output folder '" + out.string() + "' was renamed or removed")) << logText();
	LOG.clear();
	EXPECT_EQ(setReal(a, 101, outdoorTemperature(t)), fmi2OK);
	EXPECT_EQ(m_lib.DoStep(a, t, 3600, fmi2False), fmi2Error);
	EXPECT_TRUE(logged("The output folder '" + out.string() + "' was renamed or removed")) << logText();
	m_lib.FreeFMUstate(a, &saved);
	m_lib.FreeInstance(a);
	EXPECT_EQ(snapshot(out), before) << "the instance wrote into the root made anew under its name";

	// the new instance goes on in its own root, and holds it
	ASSERT_NO_FATAL_FAILURE(stepTo(b, tb, 5*3600, { 3600 }, nb, false));
	EXPECT_EQ(resultTimes(out / "results" / "Flux min.k6o").size(), 6u);
	EXPECT_TRUE(fs::exists(out / "solver.lock"));
	m_lib.FreeInstance(b);
}


namespace {

void loseRootNow() {
	LOSING = true;
	const fs::path root = loseRoot();
	std::error_code ec;
	LOSE_FIRED = fs::exists(fs::symlink_status(root, ec));
	if (LOSE_FIRED) {
		LOST_WHILE_MAKING = MAKING_ROOT;
		LOST_WHILE_FREEING = FREEING;
		LOG_SIZE_AT_LOSS = LOG.size();
		LOST_WHILE_MARKED = fs::is_regular_file(fs::symlink_status(root / ".korvina-fmu-output", ec));
		LOST_WHILE_LOCKED = fs::is_regular_file(fs::symlink_status(root / "solver.lock", ec));
		if (LOSE_KIND == RootLoss::VarCopied || LOSE_KIND == RootLoss::LogLinked
				|| LOSE_KIND == RootLoss::ResultsLinked) {
			const fs::path folder = root / (LOSE_KIND == RootLoss::VarCopied ? "var"
											: LOSE_KIND == RootLoss::LogLinked ? "log" : "results");
			LOSE_FIRED = fs::is_directory(fs::symlink_status(folder, ec));
			if (LOSE_FIRED && LOSE_KIND == RootLoss::VarCopied) {
				fs::copy(folder, folder.string() + ".copy", fs::copy_options::recursive, ec);
				fs::rename(folder, folder.string() + ".old", ec);
				fs::rename(folder.string() + ".copy", folder, ec);
			}
			else if (LOSE_FIRED) {
				fs::rename(folder, folder.string() + ".old", ec);
				fs::create_directory_symlink(root.parent_path() / "user", folder, ec);
			}
			LOSING = false;
			return;
		}
		if (LOSE_KIND == RootLoss::MovedAway)
			fs::copy(root, root.string() + ".copy", fs::copy_options::recursive, ec);
		if (LOSE_KIND == RootLoss::Removed || LOSE_KIND == RootLoss::MovedAway)
			fs::remove_all(root, ec);
		else if (LOSE_KIND == RootLoss::LockRemoved)
			LOSE_FIRED = fs::remove(root / "solver.lock", ec);
		else
			fs::rename(root, root.string() + ".moved", ec);
		if (LOSE_KIND == RootLoss::UsersFolder || LOSE_KIND == RootLoss::EmptyFolder)
			fs::create_directory(root, ec);
		if (LOSE_KIND == RootLoss::UsersFolder)
			std::ofstream(root / "user.txt") << USERS_TEXT;
	}
	LOSING = false;
}

/*! Arms the loss of root (as kind says) at its n-th file call from now on (LOSE_AT = 0 disarms,
	leaving what the loss found). */
void loseRootAt(const fs::path & root, RootLoss kind, long n) {
	loseRoot() = root.string();
	LOSE_KIND = kind;
	LOSE_COUNT = 0;
	changingCalls().clear();
	LOSE_FIRED = false;
	MAKING_ROOT = false;
	LOST_WHILE_MAKING = false;
	LOST_WHILE_FREEING = false;
	LOST_WHILE_MARKED = false;
	LOST_WHILE_LOCKED = false;
	LOG_SIZE_AT_LOSS = 0;
	LOSE_AT = n;
}

} // namespace


namespace {

/*! The sentence that tells where the folder of the output root out is once it lost its name as
	kind says (the solvers tell it so too). */
std::string whereTheFolderIsText(const fs::path & out, RootLoss kind) {
	switch (kind) {
		case RootLoss::Removed :
		case RootLoss::MovedAway :
			return "The folder was removed";
		case RootLoss::LockRemoved :
			return "What the run wrote before is in '" + out.string() + "' still: only its lock file was changed.";
		default :
			return "What the run wrote before is in the folder '" + out.string() + ".moved' it was renamed to.";
	}
}

/*! True when an error told to the host since the root lost its name holds the text. */
bool errorSinceTheLossTells(const std::string & text) {
	for (std::size_t i = LOG_SIZE_AT_LOSS; i < LOG.size(); ++i)
		if (LOG[i].status == fmi2Error && LOG[i].text.find(text) != std::string::npos)
			return true;
	return false;
}

} // namespace


// An output root that loses its name at any file call of an instance's run (set-up, steps, end):
// renamed, a user's folder or an empty one put under the name, removed, or only its lock file
// removed. What has the name then stays as it is: nothing is made there by name, nothing of it
// removed (the set-up removes only a root it made, while the name still names it). Every call that
// fails after the loss tells the host first that the root was lost, never a refusal of what has the
// name now, and the loss is told by a call that fails (the end of the run too), saying where the
// folder is now once the set-up had locked and marked it. Only a loss in the moment between the
// making of a new root and its opening leaves the set-up with what has the name then, judged as a
// root found; a lock file removed before the set-up holds it is made again.
// The whole sweep with KORVINA_FULL_SWEEP set; else the first calls (the making and locking of the
// root), the calls around each one of the set-up that makes, renames or removes an entry, and a
// seeded sample of the others.
TEST_F(FmuHostTable, RootLosingItsNameAtAnyFileCallLeavesWhatHasTheNameAndIsToldAsLost) {
	writeProject("1 h");
	const fs::path base = fs::path(m_dir.str()) / "losing";
	fs::create_directories(base);
	// one run: set-up, two steps, end; true when a call failed (or the free told the loss)
	long setUpCalls = 0;
	auto run = [&](const fs::path & out) {
		bool failed = false;
		fmi2Component c = instantiate("a");
		EXPECT_NE(c, nullptr);
		if (c == nullptr)
			return false;
		failed = initialize(c, out) != fmi2OK;
		setUpCalls = LOSE_COUNT;
		for (double t = 0; !failed && t < 2*3600; t += 3600)
			failed = setReal(c, 101, outdoorTemperature(t)) != fmi2OK || m_lib.DoStep(c, t, 3600, fmi2False) != fmi2OK;
		if (!failed)
			failed = m_lib.Terminate(c) != fmi2OK;
		FREEING = true;
		const std::size_t before = LOG.size();
		m_lib.FreeInstance(c);
		FREEING = false;
		for (std::size_t i = before; i < LOG.size(); ++i)
			failed = failed || LOG[i].status == fmi2Error;
		return failed;
	};
	// the number of file calls of a run that keeps its root
	loseRootAt(base / "count", RootLoss::Renamed, std::numeric_limits<long>::max());
	EXPECT_FALSE(run(base / "count")) << logText();
	const long calls = LOSE_COUNT;
	const std::vector<long> changing = changingCalls();
	ASSERT_GT(setUpCalls, 50);
	ASSERT_GT(calls, setUpCalls + 50);
	ASSERT_GT(changing.size(), 10u);
	std::set<long> chosen;
	const bool whole = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	std::mt19937 random(20261221);
	for (long n = 1; n <= calls; ++n)
		if (whole || n <= 20 || std::uniform_int_distribution<long>(0, 59)(random) == 0)
			chosen.insert(n);
	// (and at each call of the free, where the instance ends after its last call that could fail)
	for (long n = std::max(1L, calls - 8); n <= calls; ++n)
		chosen.insert(n);
	// (a loss just before an entry is made, renamed or removed, and in the looks after it)
	for (const long n : changing)
		for (long m = n - 1; m <= n + 3 && n <= setUpCalls; ++m)
			chosen.insert(m);
	const std::vector<long> moments(chosen.begin(), chosen.end());

	const struct { const char * what; RootLoss kind; } kinds[] = {
		{ "renamed", RootLoss::Renamed },
		{ "a user's folder under the name", RootLoss::UsersFolder },
		{ "an empty folder under the name", RootLoss::EmptyFolder },
		{ "removed", RootLoss::Removed },
		{ "its lock file removed", RootLoss::LockRemoved },
	};
	int round = 0;
	for (const auto & k : kinds) {
		for (const long n : moments) {
			SCOPED_TRACE(std::string(k.what) + " at file call " + std::to_string(n) + " of " + std::to_string(calls));
			const fs::path out = base / std::to_string(round++);
			LOG.clear();
			loseRootAt(out, k.kind, n);
			const bool failed = run(out);
			LOSE_AT = 0;
			if (!LOSE_FIRED) {
				fs::remove_all(out);
				continue;
			}
			// what has the name now
			std::vector<std::string> named;
			std::error_code ec;
			if (fs::exists(fs::symlink_status(out, ec)))
				for (const fs::directory_entry & e : fs::recursive_directory_iterator(out))
					named.push_back(e.path().lexically_relative(out).string());
			std::sort(named.begin(), named.end());
			const bool takenAsFound = LOST_WHILE_MAKING;
			switch (k.kind) {
				case RootLoss::Renamed :
				case RootLoss::Removed :
				case RootLoss::MovedAway :
					EXPECT_FALSE(fs::exists(fs::symlink_status(out, ec))) << "made anew under the name";
					break;
				case RootLoss::UsersFolder :
					EXPECT_EQ(named, std::vector<std::string>{ "user.txt" });
					EXPECT_EQ(readFile(out / "user.txt"), USERS_TEXT);
					break;
				case RootLoss::EmptyFolder :
					EXPECT_TRUE(fs::is_directory(fs::symlink_status(out, ec))) << "the user's folder removed";
					// (taken up as an empty root found there)
					if (!takenAsFound) {
						EXPECT_EQ(named, std::vector<std::string>());
					}
					break;
				// (the name keeps the instance's folder; a folder of it replaced is not swept here)
				case RootLoss::LockRemoved :
				case RootLoss::VarCopied :
				case RootLoss::LogLinked :
				case RootLoss::ResultsLinked :
					break;
			}
			if (takenAsFound)
				continue;
			// (the lock's own release, the last a freed instance does there, leaves nothing to tell:
			// its lock file taken away under a hidden name of its own and removed there; so does a
			// lock file removed once the free had looked at the root's name for the last time, which
			// the release was to remove)
			const std::string lockName = "solver.lock";
			const std::string lockFile = LOST_AT_PATH.substr(LOST_AT_PATH.rfind('/') + 1);
			const bool atRelease = LOST_WHILE_FREEING
				&& (lockFile == lockName || lockFile.compare(0, lockName.size() + 6, "." + lockName + ".gone") == 0
					|| (k.kind == RootLoss::LockRemoved && LOST_AT_PATH == out.string() && !failed));
			// (a lock file removed before the set-up held it is made again: nothing was lost)
			if (atRelease || (k.kind == RootLoss::LockRemoved && !LOST_WHILE_MARKED && !failed))
				continue;
			EXPECT_TRUE(failed) << "the loss at '" << LOST_AT_PATH << "' was not told\n" << logText();
			// the call that fails on the loss (the free too) tells where the instance's files are
			// now, as the solvers do, once the root was the set-up's
			if (LOST_WHILE_MARKED) {
				const std::string where = whereTheFolderIsText(out, k.kind);
				EXPECT_TRUE(errorSinceTheLossTells(where)) << "not told where the files are: " << where << "\n"
														   << logText();
			}
			const std::string lost = "The output folder '" + out.string() + "' was renamed or removed";
			bool first = true;
			for (std::size_t i = LOG_SIZE_AT_LOSS; i < LOG.size(); ++i) {
				const std::string & text = LOG[i].text;
				if (LOG[i].status == fmi2Error && first) {
					EXPECT_NE(text.find(lost), std::string::npos) << "the first error after the loss: " << text;
					first = false;
				}
				EXPECT_EQ(text.find("set up by another instance"), std::string::npos) << text;
				EXPECT_EQ(text.find("(process 0"), std::string::npos) << text;
			}
			if (::testing::Test::HasFailure())
				return;
			fs::remove_all(out);
			fs::remove_all(out.string() + ".moved");
		}
	}
}


// A solver and an instance share one lock of the output root: neither writes into the other's
// files, whichever came first.
TEST_F(FmuHostTable, ASolverAndAnInstanceOnOneOutputRootAreRefused) {
	writeProject("1 h");
	// a run long enough to be caught holding the root
	const fs::path projectFile = m_resources / "Project.k6p";
	const std::string longer = replaced(readFile(projectFile), "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>",
										"<ZEK:Parameter name=\"Duration\" unit=\"d\">200</ZEK:Parameter>");
	std::ofstream(projectFile) << longer;
	const fs::path out = fs::path(m_dir.str()) / "shared";
	auto solverOn = [&](const fs::path & console) {
		const pid_t pid = ::fork();
		if (pid == 0) {
			const int fd = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			const int in = ::open("/dev/null", O_RDONLY);
			::dup2(in, STDIN_FILENO);
			::dup2(fd, STDOUT_FILENO);
			::dup2(fd, STDERR_FILENO);
			const std::string option = "--output-dir=" + out.string();
			const std::string project = (m_resources / "Project.k6p").string();
			::execl(KORVINA_SOLVER_EXE, KORVINA_SOLVER_EXE, option.c_str(), project.c_str(), static_cast<char *>(nullptr));
			::_exit(127);
		}
		return pid;
	};
	// the instance first: the solver exits naming it, also when the lock file was removed by hand
	const fs::path console = fs::path(m_dir.str()) / "solver.txt";
	auto entriesBelow = [](const fs::path & root) {
		std::vector<std::string> entries;
		for (const fs::directory_entry & e : fs::recursive_directory_iterator(root))
			entries.push_back(e.path().lexically_relative(root).string()
							  + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : std::string()));
		std::sort(entries.begin(), entries.end());
		return entries;
	};
	int status = 0;
	for (const bool fileRemoved : { false, true }) {
		SCOPED_TRACE(fileRemoved ? "lock file removed by hand" : "lock file in place");
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		if (fileRemoved)
			fs::remove(out / "solver.lock");
		const std::vector<std::string> before = entriesBelow(out);
		const pid_t solver = solverOn(console);
		ASSERT_GT(solver, 0);
		ASSERT_EQ(::waitpid(solver, &status, 0), solver);
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(WEXITSTATUS(status), 1) << readFile(console);
		EXPECT_NE(readFile(console).find(std::to_string(::getpid())), std::string::npos) << readFile(console);
		EXPECT_EQ(entriesBelow(out), before) << "the solver made or changed entries in the instance's root";
		EXPECT_EQ(fs::exists(out / "solver.lock"), !fileRemoved) << "the instance's lock stays";
		m_lib.FreeInstance(a);
	}

	// the solver first (stopped once it holds the root): the instance is refused
	const pid_t running = solverOn(console);
	ASSERT_GT(running, 0);
	bool held = false;
	for (int i = 0; i < 20000 && !held; ++i) {
		std::ifstream in(out / "solver.lock");
		long pid = 0;
		held = (in >> pid) && pid == running;
		if (held)
			::kill(running, SIGSTOP);
		else
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_TRUE(held) << readFile(console);
	if (held) {
		fmi2Component b = instantiate("b");
		ASSERT_NE(b, nullptr);
		LOG.clear();
		EXPECT_NE(initialize(b, out), fmi2OK);
		EXPECT_TRUE(logged("is in use by another instance or solver run (process " + std::to_string(running)))
			<< logText();
		m_lib.FreeInstance(b);
	}
	::kill(running, SIGKILL);
	::waitpid(running, &status, 0);
}


TEST_F(FmuHostTable, InitialisationCutShortWhileKeepingTheFilesIsTakenUpByTheNext) {
	// an instance killed right after moving A's files aside, before their identity was written
	// inside: the identity written before the move lets the next instance keep them
	writeProject("1 h");
	const fs::path out = fs::path(m_dir.str()) / "cut";
	fmi2Component a = start("a", out);
	ASSERT_NE(a, nullptr);
	double t = 0;
	std::size_t next = 0;
	ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 12*3600, { 3600 }, next, false));
	const std::vector<fmi2Byte> bytes = serializedState(a);
	m_lib.FreeInstance(a);
	// what the killed initialisation left: the journal, then the move
	std::string id;
	std::ifstream(out / "var" / "results.id") >> id;
	ASSERT_FALSE(id.empty());
	std::ofstream(out / ".previous-results.id") << id << "\n";
	fs::rename(out / "results", out / ".previous-results");
	fmi2Component c = start("c", out);
	ASSERT_NE(c, nullptr);
	EXPECT_FALSE(fs::exists(out / ".previous-results.id"));
	fmi2FMUstate state = nullptr;
	ASSERT_EQ(m_lib.DeSerializeFMUstate(c, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
	EXPECT_EQ(m_lib.SetFMUstate(c, state), fmi2OK) << logText();
	ASSERT_NO_FATAL_FAILURE(stepTo(c, t, 14*3600, { 3600 }, next, false));
	const std::vector<double> times = resultTimes(out / "results" / "Flux min.k6o");
	ASSERT_FALSE(times.empty());
	EXPECT_EQ(times.front(), 0) << "A's rows are kept";
	EXPECT_EQ(times.size(), 15u);
	ASSERT_EQ(m_lib.FreeFMUstate(c, &state), fmi2OK);
	m_lib.FreeInstance(c);
}


TEST_F(FmuHostTable, InstanceKilledAtAnyFileMoveWhileRestoringLosesNoRow) {
	// A's state at 12 h restored by B, which is killed after each of its file moves in turn (those
	// of its initialisation keeping A's files, and those of the restore putting them back); C then
	// restores the same state: its files are the uninterrupted run's up to the state, then go on
	writeProject("1 h");
	const fs::path base = fs::path(m_dir.str()) / "killed";
	const fs::path ref = base / "ref";
	fs::create_directories(base);
	{
		fmi2Component r = start("ref", ref);
		ASSERT_NE(r, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(r, t, 14*3600, { 3600 }, next, false));
		m_lib.FreeInstance(r);
	}
	const fs::path fresh = base / "a";
	std::vector<fmi2Byte> bytes;
	{
		fmi2Component a = start("a", fresh);
		ASSERT_NE(a, nullptr);
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 12*3600, { 3600 }, next, false));
		bytes = serializedState(a);
		m_lib.FreeInstance(a);
	}
	auto withoutCreationTime = [](std::string text) {
		const std::size_t at = text.find("\nCREATED ");
		if (at != std::string::npos)
			text.erase(at + 1, text.find('\n', at + 1) - at);
		return text;
	};
	// B restores at once, or steps 6 h on its own first (its own rows in the files then)
	for (const double ownSteps : { 0.0, 6*3600.0 }) {
		bool finished = false;
		int kills = 0;
		int ownRowKills = 0;
		for (int kill = 1; !finished && kill < 400; ++kill) {
			SCOPED_TRACE("B steps " + std::to_string(ownSteps) + " s, killed after rename " + std::to_string(kill));
			const fs::path out = base / ("k" + std::to_string(static_cast<int>(ownSteps)) + "-" + std::to_string(kill));
			fs::copy(fresh, out, fs::copy_options::recursive);
			const pid_t child = ::fork();
			ASSERT_GE(child, 0);
			if (child == 0) {
				RENAMES_UNTIL_KILL = kill;
				fmi2Component b = instantiate("b");
				if (b == nullptr || initialize(b, out) != fmi2OK)
					::_exit(2);
				for (double t = 0; t < ownSteps; t += 3600)
					if (setReal(b, 101, 30) != fmi2OK || m_lib.DoStep(b, t, 3600, fmi2False) != fmi2OK)
						::_exit(3);
				fmi2FMUstate state = nullptr;
				if (m_lib.DeSerializeFMUstate(b, bytes.data(), bytes.size(), &state) != fmi2OK
						|| m_lib.SetFMUstate(b, state) != fmi2OK)
					::_exit(4);
				// every move done without being killed: the sweep ends here
				::_exit(0);
			}
			int status = 0;
			ASSERT_EQ(::waitpid(child, &status, 0), child);
			ASSERT_TRUE(WIFEXITED(status));
			ASSERT_TRUE(WEXITSTATUS(status) == 137 || WEXITSTATUS(status) == 0) << "B ended with " << WEXITSTATUS(status);
			finished = WEXITSTATUS(status) == 0;
			if (!finished)
				kills = kill;

			// B killed after naming its own first rows in var/ (the identity goes through a rename
			// behind them) and before it began the restore: its rows stand in place of A's as when it
			// had ended there, and the restore says that A's rows are gone; killed before that
			// identity, B's rows go and A's are kept
			std::string idA, idOut;
			std::ifstream(fresh / "var" / "results.id") >> idA;
			std::ifstream(out / "var" / "results.id") >> idOut;
			const bool ownRowsNamed = !finished && !idOut.empty() && idOut != idA
									  && !fs::exists(out / "var" / "restoring-results.id");
			EXPECT_FALSE(fs::exists(out / "var" / "results.id") && idOut.empty()) << "an identity cut short";
			// the identity names rows that are there: an instance killed before its first rows hands
			// the earlier files on
			if (ownRowsNamed) {
				for (const char * output : FLUX_OUTPUTS)
					EXPECT_FALSE(resultTimes(out / "results" / (std::string(output) + ".k6o")).empty()) << output;
			}
			LOG.clear();
			fmi2Component c = start("c", out);
			ASSERT_NE(c, nullptr);
			fmi2FMUstate state = nullptr;
			ASSERT_EQ(m_lib.DeSerializeFMUstate(c, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
			EXPECT_EQ(m_lib.SetFMUstate(c, state), ownRowsNamed ? fmi2Warning : fmi2OK) << logText();
			double t = 12*3600;
			std::size_t next = 0;
			ASSERT_NO_FATAL_FAILURE(stepTo(c, t, 14*3600, { 3600 }, next, false));
			ASSERT_EQ(m_lib.FreeFMUstate(c, &state), fmi2OK);
			m_lib.FreeInstance(c);
			if (ownRowsNamed) {
				++ownRowKills;
				EXPECT_TRUE(logged("The restored state belongs to result files of an earlier instance")) << logText();
				for (const char * output : FLUX_OUTPUTS) {
					const fs::path name = fs::path("results") / (std::string(output) + ".k6o");
					EXPECT_EQ(resultTimes(out / name), std::vector<double>({ 13*3600.0, 14*3600.0 })) << name;
				}
				// (B's rows wait in var/ for a state of B's, as C was given them)
				continue;
			}
			for (const char * output : FLUX_OUTPUTS) {
				const fs::path name = fs::path("results") / (std::string(output) + ".k6o");
				EXPECT_EQ(resultTimes(out / name), resultTimes(ref / name)) << name;
				const std::string expected = withoutCreationTime(readFile(ref / name));
				// the header and the rows up to 12 h, byte for byte
				std::size_t end = expected.size();
				for (int r = 0; r < 2 && end > 0; ++r)
					end = expected.rfind('\n', end - 2) + 1;
				EXPECT_EQ(withoutCreationTime(readFile(out / name)).substr(0, end), expected.substr(0, end)) << name;
			}
			EXPECT_FALSE(fs::exists(out / "var" / "previous-results")) << "left over";
		}
		EXPECT_TRUE(finished) << "the sweep did not reach the end of B's moves";
		// B's own rows are named by a rename of their own
		EXPECT_EQ(ownRowKills, ownSteps > 0 ? 1 : 0);
		std::cout << "[ kills    ] B stepping " << ownSteps << " s first: killed after each of " << kills
				  << " renames" << std::endl;
	}
}


TEST_F(FmuHostTable, UnwritableIdentityOfTheResultFilesFailsTheStep) {
	writeProject("1 h");
	const fs::path out = fs::path(m_dir.str()) / "noid";
	fmi2Component c = start("a", out);
	ASSERT_NE(c, nullptr);
	// a directory where the identity file goes
	fs::create_directories(out / "var" / "results.id");
	LOG.clear();
	ASSERT_EQ(setReal(c, 101, 5), fmi2OK);
	EXPECT_EQ(m_lib.DoStep(c, 0, 3600, fmi2False), fmi2Error);
	EXPECT_TRUE(logged("results.id")) << logText();
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, ConsoleRunContinuedAfterAKillCutsEveryFileBackToItsCheckPoint) {
	// a run killed at its end whose last check point lies at 24 h (that of the same project run
	// for one day): continued with -r, every file, the pipe-collector files too, holds the rows of
	// the uninterrupted run once
	const std::string data = KORVINA_FMI_TEST_DATA_DIR;
	const std::string project = readFile(data + "/pipewall/Project.k6p");
	fs::path whole;
	fs::path day;
	ASSERT_NO_FATAL_FAILURE(runTwoDaysAndTheFirst(project, whole, day));
	const fs::path killed = fs::path(m_dir.str()) / "killed";
	fs::copy(whole, killed, fs::copy_options::recursive);
	fs::copy_file(day / "Project" / "var" / "restart.bin", killed / "Project" / "var" / "restart.bin",
				  fs::copy_options::overwrite_existing);
	ASSERT_EQ(runSolver(killed / "Project.k6p", killed / "continued.txt", { "-r" }), 0)
			<< readFile(killed / "continued.txt");
	std::size_t files = 0;
	for (const fs::directory_entry & e : fs::directory_iterator(whole / "Project" / "results")) {
		if (e.path().extension() != ".k6o")
			continue;
		++files;
		const std::vector<double> times = resultTimes(e.path());
		ASSERT_EQ(times.size(), 49u) << e.path().filename();
		EXPECT_EQ(resultTimes(killed / "Project" / "results" / e.path().filename()), times) << e.path().filename();
	}
	EXPECT_GE(files, 8u);
}


TEST_F(FmuHost, StateOfAProjectWithPipeOutputsContinuesInANewInstance) {
	// pipe outputs make the parts of a state of any length: no value of it may rely on alignment
	const fs::path resources = fs::path(m_dir.str()) / "pipes" / "resources";
	fs::create_directories(resources / "materials");
	const std::string data = KORVINA_FMI_TEST_DATA_DIR;
	fs::copy_file(data + "/pipewall/Project.k6p", resources / "Project.k6p");
	fs::copy_file(data + "/fmu/Masonry.m6", resources / "materials" / "Masonry.m6");
	m_resources = resources;
	const fs::path outA = fs::path(m_dir.str()) / "pipes" / "a";
	const fs::path outB = fs::path(m_dir.str()) / "pipes" / "b";
	auto run = [&](const fs::path & out, double until, double from) {
		fmi2Component c = instantiate("a");
		EXPECT_EQ(initialize(c, out), fmi2OK) << logText();
		for (double t = from; t < until; t += 3600)
			EXPECT_EQ(m_lib.DoStep(c, t, 3600, fmi2False), fmi2OK) << logText();
		return c;
	};
	fmi2Component b = run(outB, 14*3600, 0);
	m_lib.FreeInstance(b);

	fmi2Component a = run(outA, 12*3600, 0);
	const std::vector<fmi2Byte> bytes = serializedState(a);
	m_lib.FreeInstance(a);
	a = run(outA, 0, 0);
	fmi2FMUstate state = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(a, &state), fmi2OK);
	ASSERT_EQ(m_lib.DeSerializeFMUstate(a, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
	ASSERT_EQ(m_lib.SetFMUstate(a, state), fmi2OK) << logText();
	for (double t = 12*3600; t < 14*3600; t += 3600)
		EXPECT_EQ(m_lib.DoStep(a, t, 3600, fmi2False), fmi2OK) << logText();
	ASSERT_EQ(m_lib.FreeFMUstate(a, &state), fmi2OK);
	m_lib.FreeInstance(a);

	std::size_t files = 0;
	for (const fs::directory_entry & e : fs::directory_iterator(outB / "results")) {
		if (e.path().extension() != ".k6o")
			continue;
		++files;
		EXPECT_EQ(resultTimes(outA / "results" / e.path().filename()), resultTimes(e.path())) << e.path().filename();
	}
	EXPECT_GE(files, 4u);
}


// ---- Every grid time once, on any host's step, as the console solver writes it ----

namespace {

/*! A grid step written with the given number of significant digits, in its unit. */
std::string stepText(double value, int digits, const char * unit) {
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), "%.*g %s", digits, value, unit);
	return buffer;
}

/*! The project of the host table with its grid of step first and a second grid of step second
	for the mean and the maximum, over 6 h. */
std::string twoGridProject(const std::string & original, const std::string & first, const std::string & second) {
	std::string project = withFluxOutputs(original);
	auto parameter = [](const std::string & name, const std::string & step) {
		const std::size_t blank = step.find(' ');
		return "<ZEK:Parameter name=\"" + name + "\" unit=\"" + step.substr(blank + 1) + "\">" + step.substr(0, blank)
				+ "</ZEK:Parameter>";
	};
	project = replaced(project, "<ZEK:Parameter name=\"StepSize\" unit=\"h\">1</ZEK:Parameter>", parameter("StepSize", first));
	project = replaced(project, "<ZEK:Parameter name=\"End\" unit=\"d\">2</ZEK:Parameter>", parameter("End", "6 h"));
	project = replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>",
					   parameter("Duration", "6 h"));
	project = replaced(project, "\t\t</OutputGrids>",
					   "\t\t\t<OutputGrid name=\"Second\">\n\t\t\t\t<Interval>\n"
					   "\t\t\t\t\t<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>\n"
					   "\t\t\t\t\t" + parameter("StepSize", second) + "\n"
					   "\t\t\t\t\t<ZEK:Parameter name=\"End\" unit=\"h\">6</ZEK:Parameter>\n"
					   "\t\t\t\t</Interval>\n\t\t\t</OutputGrid>\n\t\t</OutputGrids>");
	for (const char * name : { "Flux mean", "Flux max" })
		project = replaced(project, std::string("<OutputFile name=\"") + name + "\">\n"
						   "\t\t\t\t<Quantity>FluxHeatConduction</Quantity>\n",
						   std::string("<OutputFile name=\"") + name + "\">\n"
						   "\t\t\t\t<Quantity>FluxHeatConduction</Quantity>\n\t\t\t\t<!--second-->\n");
	// the grid reference follows the time type and the space type
	for (const char * type : { "Mean", "Max" })
		project = replaced(project, std::string("<!--second-->\n\t\t\t\t<TimeType>") + type + "</TimeType>\n"
						   "\t\t\t\t<SpaceType>Single</SpaceType>\n\t\t\t\t<OutputGrid>Hourly</OutputGrid>",
						   std::string("<TimeType>") + type + "</TimeType>\n"
						   "\t\t\t\t<SpaceType>Single</SpaceType>\n\t\t\t\t<OutputGrid>Second</OutputGrid>");
	project = replaced(project, "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>",
					   "<ZEK:Unit name=\"TimeUnit\">s</ZEK:Unit>\n\t\t<AsciiPrecision>15</AsciiPrecision>");
	// a constant outdoor climate for the console solver, the same value set by the host
	return replaced(project, "<ClimateCondition name=\"Outdoor T\" type=\"Temperature\" kind=\"External\">",
					"<ClimateCondition name=\"Outdoor T\" type=\"Temperature\" kind=\"Constant\">");
}

struct GridBase { double value; const char * unit; };

/*! A number as the shortest text that reads back as it. */
std::string numberText(double value) {
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), "%.17g", value);
	return buffer;
}

} // namespace


TEST_F(FmuHost, EveryGridTimeOnceOnAnyHostStep) {
	// grids of 1/7 h and 1/3 h written with 10 to 17 digits, 0.3 h, 13 s and 7 min; the host steps
	// summed (t += h), multiplied (t = k h), fractional (random, not whole seconds) or mixed
	const GridBase bases[] = { { 1.0/7, "h" }, { 1.0/3, "h" }, { 0.3, "h" }, { 13, "s" }, { 7, "min" } };
	struct Case { std::string first, second; int pattern; double h; };
	std::vector<Case> all;
	std::mt19937 random(90);
	for (const GridBase & a : bases)
		for (int digits = 10; digits <= 17; ++digits)
			for (int pattern = 0; pattern < 4; ++pattern) {
				const GridBase & b = bases[random() % 5];
				const double hs[] = { 3600.0/7, 3600, 1200, 13, 420, 1080 };
				all.push_back({ stepText(a.value, digits, a.unit), stepText(b.value, 10 + random() % 8, b.unit), pattern,
								hs[random() % 6] });
			}
	// CI takes a seeded sample; KORVINA_FULL_SWEEP=1 runs every case
	std::vector<Case> cases;
	const bool full = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	for (std::size_t i = 0; i < all.size(); ++i)
		if (full || random() % 16 == 0)
			cases.push_back(all[i]);
	// the cases of the report always
	cases.push_back({ "0.142857142857 h", "1 h", 0, 3600.0/7 });
	cases.push_back({ "0.1428571428572 h", "1 h", 1, 3600 });
	cases.push_back({ "0.1428571428572 h", "0.142857142857 h", 1, 3600 });
	std::cout << "[ sweep    ] " << cases.size() << " of " << all.size() + 3 << " cases" << std::endl;

	const std::string original = readFile(m_resources / "Project.k6p");
	for (std::size_t i = 0; i < cases.size(); ++i) {
		const Case & k = cases[i];
		SCOPED_TRACE(k.first + " and " + k.second + ", pattern " + std::to_string(k.pattern) + ", h " + std::to_string(k.h));
		const std::string project = twoGridProject(original, k.first, k.second);
		ASSERT_NE(project.find("<OutputGrid>Second</OutputGrid>"), std::string::npos);
		const fs::path tree = fs::path(m_dir.str()) / ("case" + std::to_string(i));
		fs::create_directories(tree / "resources" / "materials");
		fs::copy_file(m_resources / "materials" / "Masonry.m6", tree / "resources" / "materials" / "Masonry.m6");
		std::ofstream(tree / "resources" / "Project.k6p") << project;
		ASSERT_EQ(runSolver(tree / "resources" / "Project.k6p", tree / "console.txt"), 0) << readFile(tree / "console.txt");

		fmi2Component c = m_lib.Instantiate("sweep", fmi2CoSimulation, GUID, uri(tree / "resources").c_str(), &CALLBACKS,
											fmi2False, fmi2True);
		ASSERT_NE(c, nullptr);
		ASSERT_EQ(initialize(c, tree / "fmu"), fmi2OK) << logText();
		const double end = 6*3600;
		std::uniform_real_distribution<double> fraction(0.37, 2.9);
		double t = 0;
		for (long n = 1; t < end; ++n) {
			double h = k.h;
			if (k.pattern == 2 || (k.pattern == 3 && n % 3 == 0))
				h = k.h * fraction(random);
			double next = k.pattern == 1 ? n * k.h : t + h;
			if (k.pattern == 1 && next <= t)
				next = t + h;
			// the last point: the end itself, or a rounding error before it when the host sums
			if (next > end || (k.pattern != 0 && next > end - 1e-6))
				next = end;
			ASSERT_EQ(m_lib.DoStep(c, t, next - t, fmi2False), fmi2OK) << logText();
			t = next;
			if (k.pattern == 0 && end - t < 1e-6 && t != end)
				break;	// a summed host ends a rounding error away from the end
		}
		m_lib.FreeInstance(c);
		for (const char * name : FLUX_OUTPUTS) {
			const std::string file = std::string(name) + ".k6o";
			const std::vector<double> console = resultTimes(tree / "resources" / "Project" / "results" / file);
			const std::vector<double> fmu = resultTimes(tree / "fmu" / "results" / file);
			const bool second = std::string(name) == "Flux mean" || std::string(name) == "Flux max";
			const std::string step = second ? k.second : k.first;
			const double unit = step.back() == 'h' ? 3600 : step.back() == 'n' ? 60 : 1;
			const double D = std::stod(step) * unit;
			std::size_t expected = 0;
			while (expected * D <= end * (1 + 1e-12) + 1e-12)
				++expected;
			ASSERT_EQ(console.size(), expected) << "console, " << name;
			ASSERT_EQ(fmu.size(), expected) << "FMU, " << name;
			for (std::size_t r = 0; r < expected; ++r) {
				EXPECT_NEAR(console[r], r * D, 1e-9 * end) << "console, " << name << ", row " << r;
				EXPECT_NEAR(fmu[r], console[r], 1e-9 * end) << name << ", row " << r;
			}
		}
	}
}


TEST_F(FmuHost, LaterStartsOnAndOffTheGridGiveTheConsoleSolversRows) {
	// the start time of the experiment is the project's start: on a grid time or between two, with
	// grids that start at 0 or at the start itself, and the host stepping in seeded random steps;
	// every result file holds the rows the console solver writes for the project with that start
	const std::string original = readFile(m_resources / "Project.k6p");
	const char * const simulationStart = "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>";
	struct Case { double start; std::string first, second; bool gridsFromStart; bool pipes = false; };
	std::vector<Case> cases = {
		// the pipe-collector files beside the others
		{ 1800, "1 h", "", false, true },
		{ 3600, "1 h", "", false, true },
		{ 1800, "1 h", "7 min", false },
		{ 1800, "1 h", "7 min", true },
		{ 3600, "1 h", "13 s", false },
		{ 1234.5, "0.3 h", "0.1428571428572 h", false },
		{ 1234.5, "0.3 h", "1 h", true },
		{ 86400 + 7, "0.3333333333333 h", "13 s", false },
	};
	// the generated sweep: starts on and off the grids, every pair of grids, from 0 or from the
	// start; CI takes a seeded sample, KORVINA_FULL_SWEEP=1 runs every case
	std::mt19937 random(1800);
	const char * const grids[] = { "1 h", "0.3 h", "0.142857142857 h", "13 s", "7 min" };
	const bool full = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	std::size_t generated = 0;
	for (const double start : { 0.0, 1234.5, 1800.0, 3600.0, 86407.0 })
		for (const char * first : grids)
			for (const char * second : grids)
				for (const bool fromStart : { false, true }) {
					++generated;
					if (full || random() % 25 == 0)
						cases.push_back({ start, first, second, fromStart });
				}
	std::cout << "[ sweep    ] " << cases.size() << " cases (" << generated << " generated)" << std::endl;
	int n = 0;
	for (const Case & k : cases) {
		SCOPED_TRACE("start " + std::to_string(k.start) + " s, grids " + k.first + " and " + k.second
					 + (k.gridsFromStart ? " from the start" : " from 0"));
		std::string project = twoGridProject(original, k.first, k.second);
		const std::string start = "<ZEK:Parameter name=\"Start\" unit=\"s\">" + numberText(k.start) + "</ZEK:Parameter>";
		if (k.pipes) {
			// its interval has no start of its own; the console reads its inputs' constant values
			project = readFile(std::string(KORVINA_FMI_TEST_DATA_DIR) + "/pipewall/Project.k6p");
			const std::string duration = "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>";
			ASSERT_NE(project.find(duration), std::string::npos);
			project = replaced(project, duration, simulationStart + std::string("\n")
							   + "<ZEK:Parameter name=\"Duration\" unit=\"h\">6</ZEK:Parameter>");
			while (project.find("kind=\"External\"") != std::string::npos)
				project = replaced(project, "kind=\"External\"", "kind=\"Constant\"");
		}
		ASSERT_NE(project.find(simulationStart), std::string::npos);
		project = replaced(project, simulationStart, start);
		if (k.gridsFromStart)
			while (project.find(simulationStart) != std::string::npos)
				project = replaced(project, simulationStart, start);
		// the grids end with the run
		while (project.find("<ZEK:Parameter name=\"End\" unit=\"h\">6</ZEK:Parameter>") != std::string::npos)
			project = replaced(project, "<ZEK:Parameter name=\"End\" unit=\"h\">6</ZEK:Parameter>",
							   "<ZEK:Parameter name=\"End\" unit=\"s\">" + numberText(k.start + 6*3600) + "</ZEK:Parameter>");
		const fs::path tree = fs::path(m_dir.str()) / ("start" + std::to_string(n++));
		fs::create_directories(tree / "resources" / "materials");
		fs::copy_file(m_resources / "materials" / "Masonry.m6", tree / "resources" / "materials" / "Masonry.m6");
		std::ofstream(tree / "resources" / "Project.k6p") << project;
		ASSERT_EQ(runSolver(tree / "resources" / "Project.k6p", tree / "console.txt"), 0) << readFile(tree / "console.txt");

		// the host gives the start (the project's own start is the FMU's 0 otherwise)
		std::ofstream(tree / "resources" / "Project.k6p") << replaced(project, start, simulationStart);
		fmi2Component c = m_lib.Instantiate("start", fmi2CoSimulation, GUID, uri(tree / "resources").c_str(), &CALLBACKS,
											fmi2False, fmi2True);
		ASSERT_NE(c, nullptr);
		const fmi2ValueReference rootRef = 42;
		const std::string rootText = (tree / "fmu").string();
		const fmi2String rootValue = rootText.c_str();
		ASSERT_EQ(m_lib.SetString(c, &rootRef, 1, &rootValue), fmi2OK);
		ASSERT_EQ(m_lib.SetupExperiment(c, fmi2False, 0, k.start, fmi2False, 0), fmi2OK);
		ASSERT_EQ(m_lib.EnterInitializationMode(c), fmi2OK) << logText();
		ASSERT_EQ(m_lib.ExitInitializationMode(c), fmi2OK);
		std::uniform_real_distribution<double> step(60, 5400);
		const double end = k.start + 6*3600;
		for (double t = k.start; t < end;) {
			const double next = std::min(end, t + step(random));
			ASSERT_EQ(m_lib.DoStep(c, t, next - t, fmi2False), fmi2OK) << logText();
			t = next;
		}
		m_lib.FreeInstance(c);

		std::size_t files = 0;
		for (const fs::directory_entry & e : fs::directory_iterator(tree / "resources" / "Project" / "results")) {
			if (e.path().extension() != ".k6o")
				continue;
			++files;
			const fs::path name = e.path().filename();
			const std::vector<double> console = resultTimes(e.path());
			const std::vector<double> fmu = resultTimes(tree / "fmu" / "results" / name);
			ASSERT_FALSE(console.empty()) << name;
			ASSERT_EQ(fmu.size(), console.size()) << name;
			for (std::size_t r = 0; r < console.size(); ++r)
				EXPECT_NEAR(fmu[r], console[r], 1e-9 * end) << name << ", row " << r;
			// the same values within what the host's steps change of the integrator's
			const std::vector<double> consoleValues = resultValues(e.path());
			const std::vector<double> fmuValues = resultValues(tree / "fmu" / "results" / name);
			ASSERT_EQ(fmuValues.size(), consoleValues.size()) << name;
			for (std::size_t r = 0; r < consoleValues.size(); ++r)
				EXPECT_NEAR(fmuValues[r], consoleValues[r], 1e-2*(1 + std::fabs(consoleValues[r]))) << name << ", row " << r;
		}
		EXPECT_GE(files, k.pipes ? 8u : 5u);
	}
}


TEST_F(FmuHost, EveryCorruptedWordOfAStateIsRefusedOrGivesNumbers) {
	// every 8-byte word of a serialised state with the outputs of every time type, set to NaN,
	// infinity, a huge and a slightly other value: the state is refused, or it is taken and the
	// next step gives finite values or fails; never a NaN read with fmi2OK
	const std::string project = withFluxOutputs(readFile(m_resources / "Project.k6p"));
	std::ofstream(m_resources / "Project.k6p") << project;
	fmi2Component c = instantiate("sweep", fmi2False);
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(initialize(c, fs::path(m_dir.str()) / "sweep"), fmi2OK) << logText();
	for (int hour = 0; hour < 3; ++hour)
		ASSERT_EQ(m_lib.DoStep(c, hour*3600.0, 3600, fmi2False), fmi2OK);
	const std::vector<fmi2Byte> original = serializedState(c);
	fmi2FMUstate good = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(c, &good), fmi2OK);
	const bool full = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	std::mt19937 random(90);
	std::size_t tried = 0, refused = 0;
	for (std::size_t word = 1; word < original.size()/8; ++word) {
		if (!full && random() % 8 != 0)
			continue;
		double stored = 0;
		std::memcpy(&stored, original.data() + 8*word, 8);
		const double values[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
								  1e300, stored + 3600, stored*(1 + 1e-9) };
		for (double value : values) {
			std::vector<fmi2Byte> bytes = original;
			std::memcpy(bytes.data() + 8*word, &value, 8);
			if (bytes == original)
				continue;
			++tried;
			fmi2FMUstate target = nullptr;
			ASSERT_EQ(m_lib.GetFMUstate(c, &target), fmi2OK);
			const bool taken = m_lib.DeSerializeFMUstate(c, bytes.data(), bytes.size(), &target) == fmi2OK
							   && m_lib.SetFMUstate(c, target) == fmi2OK;
			ASSERT_EQ(m_lib.FreeFMUstate(c, &target), fmi2OK);
			if (!taken) {
				++refused;
			}
			else if (m_lib.DoStep(c, 3*3600.0, 3600, fmi2False) == fmi2OK) {
				for (fmi2ValueReference vr = 101; vr <= 107; ++vr) {
					fmi2Real v = 0;
					if (m_lib.GetReal(c, &vr, 1, &v) == fmi2OK) {
						EXPECT_TRUE(std::isfinite(v)) << "word " << word << " = " << value << ": vr " << vr << " reads " << v;
					}
				}
			}
			// back to the sound state (an instance in the error state takes it too)
			ASSERT_EQ(m_lib.SetFMUstate(c, good), fmi2OK) << "word " << word << " = " << value << "\n" << logText();
			LOG.clear();
		}
	}
	std::cout << "[ sweep    ] " << tried << " corrupted states, " << refused << " refused, of " << original.size()/8
			  << " words" << std::endl;
	ASSERT_EQ(m_lib.FreeFMUstate(c, &good), fmi2OK);
	m_lib.FreeInstance(c);
}


// ---- Result files edited outside the simulation, on every road that continues them ----

namespace {

/*! What is done by hand to a text result file: to the row at 5 h (before every state of the
	tests), or to the whole file. */
enum class Damage { None, Duplicate, MiddleRow, ShiftedTime, MissingFinalNewline, Empty, JunkLine, EarlyLastRow,
					LongerIndices, ValueUnit, CrLf, Directory, Fifo, WriteProtected };

const char * damageName(Damage d) {
	switch (d) {
		case Damage::None :					return "untouched";
		case Damage::Duplicate :			return "row at 5 h twice";
		case Damage::MiddleRow :			return "row at 5 h deleted";
		case Damage::ShiftedTime :			return "row at 5 h moved to 5.5 h";
		case Damage::MissingFinalNewline :	return "last line break removed";
		case Damage::Empty :				return "emptied";
		case Damage::JunkLine :				return "unreadable line before the row at 5 h";
		case Damage::EarlyLastRow :			return "rows an hour after the last and at 3 h appended";
		case Damage::LongerIndices :		return "INDICES line with one more index";
		case Damage::ValueUnit :			return "VALUE_UNIT C changed to K";
		case Damage::CrLf :					return "CR LF line breaks";
		case Damage::Directory :			return "replaced by a directory";
		case Damage::Fifo :					return "replaced by a FIFO";
		case Damage::WriteProtected :		return "write-protected";
	}
	return "";
}

/*! Applies the damage to a text result file (time unit h, one row per hour from 0). */
void damage(const fs::path & file, Damage d) {
	const std::string text = readFile(file);
	const std::string::size_type body = text.find("\n\n");
	ASSERT_NE(body, std::string::npos) << file;
	std::string head = text.substr(0, body + 2);
	std::vector<std::string> rows;
	std::istringstream lines(text.substr(body + 2));
	std::string line;
	while (std::getline(lines, line))
		rows.push_back(line);
	ASSERT_GT(rows.size(), 6u) << file;
	ASSERT_EQ(rows[5].rfind("5 ", 0), 0u) << rows[5];
	switch (d) {
		case Damage::None :
			return;
		case Damage::Duplicate :
			rows.insert(rows.begin() + 5, rows[5]);
			break;
		case Damage::MiddleRow :
			rows.erase(rows.begin() + 5);
			break;
		case Damage::ShiftedTime :
			rows[5].replace(0, 2, "5.5 ");
			break;
		case Damage::MissingFinalNewline : {
			std::string all = text;
			ASSERT_EQ(all.back(), '\n');
			all.pop_back();
			std::ofstream(file, std::ios::binary | std::ios::trunc) << all;
			return;
		}
		case Damage::Empty :
			std::ofstream(file, std::ios::binary | std::ios::trunc).close();
			ASSERT_EQ(fs::file_size(file), 0u);
			return;
		case Damage::JunkLine :
			rows.insert(rows.begin() + 5, std::string("\x01garbage here"));
			break;
		case Damage::EarlyLastRow : {
			// a row an hour after the last one, then the row of 3 h again
			std::istringstream last(rows.back());
			double t = 0;
			last >> t;
			rows.push_back(std::to_string(static_cast<int>(t) + 1) + rows.back().substr(rows.back().find_first_of(" \t")));
			rows.push_back(rows[3]);
			break;
		}
		case Damage::LongerIndices :
		case Damage::ValueUnit : {
			const char * const from = d == Damage::ValueUnit ? "VALUE_UNIT    = C\n" : "INDICES       = 0 ";
			const char * const to = d == Damage::ValueUnit ? "VALUE_UNIT    = K\n" : "INDICES       = 0 1 ";
			const std::string::size_type at = head.find(from);
			ASSERT_NE(at, std::string::npos) << head;
			head.replace(at, std::strlen(from), to);
			break;
		}
		case Damage::CrLf : {
			std::string all;
			for (const char ch : text)
				all += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
			std::ofstream(file, std::ios::binary | std::ios::trunc) << all;
			return;
		}
		case Damage::Directory :
			fs::remove(file);
			fs::create_directory(file);
			return;
		case Damage::Fifo :
			fs::remove(file);
			ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
			return;
		case Damage::WriteProtected :
			fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
			return;
	}
	std::string all = head;
	for (const std::string & row : rows)
		all += row + "\n";
	std::ofstream(file, std::ios::binary | std::ios::trunc) << all;
}

/*! The pipe-collector project with its outside heat flux as an Integral output: the state's parts
	then lie at any byte position. */
std::string pipeProjectWithAnIntegral() {
	const std::string project = readFile(std::string(KORVINA_FMI_TEST_DATA_DIR) + "/pipewall/Project.k6p");
	const std::string integral = replaced(project,
			"<Quantity unit=\"W/m2\">FluxHeatConduction</Quantity>\n                <TimeType>None</TimeType>",
			"<Quantity unit=\"J/m2\">FluxHeatConduction</Quantity>\n                <TimeType>Integral</TimeType>");
	EXPECT_NE(integral, project);
	return integral;
}

/*! An element file, a Mean file and a pipe file of the pipe-collector project. */
const char * const DAMAGED_FILES[] = { "Surface T.k6o", "Mean T.k6o", "Pipe A - PipeCollectorTr.k6o" };

} // namespace


TEST_F(FmuHost, ResultFileEditedBeforeARollbackOrARestoreIsCutByTimeAndNamed) {
	// a file of the state's rows edited by hand, the instance's own file before a rollback or the
	// kept file of an earlier instance before a new instance restores the state: rows up to the
	// state changed refuse the state naming the file, which is left as it was; a last row that
	// lost its line break is continued, an emptied file refuses the state as a continued run does; the other files
	// and the rows after the state are whole
	const fs::path resources = fs::path(m_dir.str()) / "edited" / "resources";
	fs::create_directories(resources / "materials");
	fs::copy_file(std::string(KORVINA_FMI_TEST_DATA_DIR) + "/fmu/Masonry.m6", resources / "materials" / "Masonry.m6");
	std::ofstream(resources / "Project.k6p") << pipeProjectWithAnIntegral();
	m_resources = resources;
	enum class Road { Rollback, NewInstance };
	struct Case { Damage damage; fmi2Status set; const char * said; };
	const Case cases[] = {
		{ Damage::None, fmi2OK, "" },
		{ Damage::Duplicate, fmi2Error, "was changed since the state was taken" },
		{ Damage::MiddleRow, fmi2Error, "was changed since the state was taken" },
		{ Damage::ShiftedTime, fmi2Error, "was changed since the state was taken" },
		{ Damage::MissingFinalNewline, fmi2OK, "" },
		{ Damage::Empty, fmi2Error, "is empty: its rows up to the state's time" },
	};
	auto stepHourly = [&](fmi2Component c, double from, double until) {
		for (double t = from; t < until; t += 3600)
			ASSERT_EQ(m_lib.DoStep(c, t, 3600, fmi2False), fmi2OK) << logText();
	};
	int n = 0;
	for (const Road road : { Road::Rollback, Road::NewInstance })
		for (const char * name : DAMAGED_FILES)
			for (const Case & c : cases) {
				SCOPED_TRACE(std::string(road == Road::Rollback ? "rollback, " : "new instance, ") + name + ", "
							 + damageName(c.damage));
				const fs::path out = fs::path(m_dir.str()) / "edited" / ("out" + std::to_string(n++));
				fmi2Component a = instantiate("a");
				ASSERT_EQ(initialize(a, out), fmi2OK) << logText();
				ASSERT_NO_FATAL_FAILURE(stepHourly(a, 0, 12*3600));
				fmi2FMUstate state = nullptr;
				ASSERT_EQ(m_lib.GetFMUstate(a, &state), fmi2OK);
				fmi2Component r = a;
				fs::path file = out / "results" / name;
				if (road == Road::Rollback) {
					ASSERT_NO_FATAL_FAILURE(stepHourly(a, 12*3600, 14*3600));
				}
				else {
					std::vector<fmi2Byte> bytes = serializedState(a);
					ASSERT_EQ(m_lib.FreeFMUstate(a, &state), fmi2OK);
					m_lib.FreeInstance(a);
					r = instantiate("r");
					ASSERT_EQ(initialize(r, out), fmi2OK) << logText();
					file = out / "var" / "previous-results" / name;
					ASSERT_EQ(m_lib.GetFMUstate(r, &state), fmi2OK);
					ASSERT_EQ(m_lib.DeSerializeFMUstate(r, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
				}
				ASSERT_NO_FATAL_FAILURE(damage(file, c.damage));
				const std::string edited = readFile(file);
				LOG.clear();
				EXPECT_EQ(m_lib.SetFMUstate(r, state), c.set) << logText();
				if (c.set == fmi2Error) {
					EXPECT_TRUE(logged(std::string(name) + "' " + c.said)) << logText();
				}
				else if (*c.said != '\0') {
					EXPECT_TRUE(logged(std::string(name) + "': ") && logged(c.said)) << logText();
				}
				for (const char * other : DAMAGED_FILES) {
					if (std::strcmp(other, name) != 0) {
						EXPECT_FALSE(logged(std::string(other) + "'")) << "only the file edited is named\n" << logText();
					}
				}
				if (c.set == fmi2Error) {
					EXPECT_EQ(readFile(file), edited) << "the file is left as it was";
					ASSERT_EQ(m_lib.FreeFMUstate(r, &state), fmi2OK);
					m_lib.FreeInstance(r);
					continue;
				}
				ASSERT_NO_FATAL_FAILURE(stepHourly(r, 12*3600, 14*3600));
				ASSERT_EQ(m_lib.FreeFMUstate(r, &state), fmi2OK);
				m_lib.FreeInstance(r);
				// whole lines; the rows after the state once, in time order
				const fs::path continued = out / "results" / name;
				const std::string text = readFile(continued);
				ASSERT_FALSE(text.empty());
				EXPECT_EQ(text.back(), '\n');
				std::vector<double> times = resultTimes(continued);
				const std::vector<double> after(std::upper_bound(times.begin(), times.end(), 12.0), times.end());
				EXPECT_EQ(after, (std::vector<double>{ 13, 14 }));
				std::vector<double> whole;
				for (int h = 0; h <= 14; ++h)
					whole.push_back(h);
				if (c.damage == Damage::None || c.damage == Damage::MissingFinalNewline) {
					EXPECT_EQ(times, whole);
				}
				// untouched: every file, the Integral's too, holds every row once
				if (c.damage == Damage::None) {
					std::size_t files = 0;
					for (const fs::directory_entry & e : fs::directory_iterator(out / "results")) {
						if (e.path().extension() != ".k6o")
							continue;
						++files;
						EXPECT_EQ(resultTimes(e.path()), whole) << e.path().filename();
					}
					EXPECT_GE(files, 7u);
				}
				for (const char * other : DAMAGED_FILES) {
					if (std::strcmp(other, name) != 0) {
						EXPECT_EQ(resultTimes(out / "results" / other), whole) << other;
					}
				}
			}
}


TEST_F(FmuHost, ResultFileChangedBeforeARollbackIsRefusedOrContinuedWhole) {
	// a result file edited by hand (its header too), or replaced by a directory or a FIFO, before
	// a rollback to a state taken before any row, after the first rows or in the middle of the
	// run: the state is refused with the entry as it was, or the file goes on with every row once
	// (never cut inside its header, never with a row twice or out of order)
	const fs::path resources = fs::path(m_dir.str()) / "changed" / "resources";
	fs::create_directories(resources / "materials");
	fs::copy_file(std::string(KORVINA_FMI_TEST_DATA_DIR) + "/fmu/Masonry.m6", resources / "materials" / "Masonry.m6");
	std::ofstream(resources / "Project.k6p") << pipeProjectWithAnIntegral();
	m_resources = resources;
	enum class Outcome { Refused, Whole, Either };
	/*! The file damaged: "Surface T.k6o" when not given. */
	struct Case { Damage damage; Outcome outcome; const char * file = nullptr; };
	const Case cases[] = {
		// the rows the state holds are no longer the bytes written
		{ Damage::CrLf, Outcome::Refused },
		{ Damage::LongerIndices, Outcome::Refused },
		{ Damage::ValueUnit, Outcome::Refused },
		{ Damage::Directory, Outcome::Refused },
		{ Damage::Fifo, Outcome::Refused },
		// the files before it would be cut, this one not, and the next step would fail (the
		// pipe file is continued last)
		{ Damage::WriteProtected, Outcome::Refused, "Pipe A - PipeCollectorTr.k6o" },
		// after the state's rows these are cut with the rows after it; among them they are refused
		{ Damage::JunkLine, Outcome::Either },
		{ Damage::EarlyLastRow, Outcome::Either },
	};
	auto stepHourly = [&](fmi2Component c, double from, double until) {
		for (double t = from; t < until; t += 3600)
			ASSERT_EQ(m_lib.DoStep(c, t, 3600, fmi2False), fmi2OK) << logText();
	};
	std::vector<double> whole;
	for (int h = 0; h <= 14; ++h)
		whole.push_back(h);
	int n = 0;
	for (const double ts : { 0.0, 3600.0, 12*3600.0 })
		for (const Case & c : cases) {
			const char * const name = c.file != nullptr ? c.file : "Surface T.k6o";
			SCOPED_TRACE("state at " + std::to_string(ts) + " s, " + damageName(c.damage) + ", " + name);
			const fs::path out = fs::path(m_dir.str()) / "changed" / ("out" + std::to_string(n++));
			fmi2Component a = instantiate("a");
			ASSERT_EQ(initialize(a, out), fmi2OK) << logText();
			ASSERT_NO_FATAL_FAILURE(stepHourly(a, 0, ts));
			fmi2FMUstate state = nullptr;
			ASSERT_EQ(m_lib.GetFMUstate(a, &state), fmi2OK);
			ASSERT_NO_FATAL_FAILURE(stepHourly(a, ts, 14*3600));
			const fs::path file = out / "results" / name;
			ASSERT_NO_FATAL_FAILURE(damage(file, c.damage));
			const bool regular = fs::is_regular_file(file);
			const fs::file_type type = fs::status(file).type();
			const std::string edited = regular ? readFile(file) : std::string();
			const std::map<std::string, std::string> all = filesIn(out / "results");
			LOG.clear();
			const fmi2Status set = m_lib.SetFMUstate(a, state);
			if (c.outcome == Outcome::Refused || (c.outcome == Outcome::Either && set == fmi2Error)) {
				EXPECT_EQ(set, fmi2Error) << logText();
				EXPECT_TRUE(logged(std::string(name) + "'")) << "the file is named\n" << logText();
				EXPECT_EQ(filesIn(out / "results"), all) << "every file is left as it was";
				EXPECT_EQ(fs::status(file).type(), type);
				if (regular) {
					EXPECT_EQ(readFile(file), edited) << "the file is left as it was";
				}
				EXPECT_EQ(m_lib.DoStep(a, ts, 3600, fmi2False), fmi2Error) << "no row is written nowhere";
			}
			else {
				EXPECT_NE(set, fmi2Error) << logText();
				if (c.outcome == Outcome::Whole) {
					EXPECT_TRUE(logged(name)) << "the edit is named\n" << logText();
				}
				ASSERT_NO_FATAL_FAILURE(stepHourly(a, ts, 14*3600));
				EXPECT_EQ(resultTimes(file), whole);
			}
			ASSERT_EQ(m_lib.FreeFMUstate(a, &state), fmi2OK);
			m_lib.FreeInstance(a);
		}
}


TEST_F(FmuHost, StepAfterAFailedRestoreOfTheResultFilesIsRefused) {
	// the state is taken but its result files cannot be continued (a file in the way of the
	// results): a step would write behind rows that were not cut; it is refused until a state is
	// set that continues them
	const fs::path out = fs::path(m_dir.str()) / "failed";
	fmi2Component c = instantiate("a");
	ASSERT_EQ(initialize(c, out), fmi2OK) << logText();
	for (double t = 0; t < 4*3600; t += 3600)
		ASSERT_EQ(m_lib.DoStep(c, t, 3600, fmi2False), fmi2OK) << logText();
	fmi2FMUstate state = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(c, &state), fmi2OK);
	for (double t = 4*3600; t < 6*3600; t += 3600)
		ASSERT_EQ(m_lib.DoStep(c, t, 3600, fmi2False), fmi2OK) << logText();
	// every result file replaced by one that is no result file: it cannot be cut
	std::vector<fs::path> files;
	for (const fs::directory_entry & e : fs::directory_iterator(out / "results"))
		if (e.path().extension() == ".k6o")
			files.push_back(e.path());
	ASSERT_FALSE(files.empty());
	for (const fs::path & f : files) {
		fs::rename(f, f.string() + ".moved");
		std::ofstream(f) << "not a result file\n";
	}
	LOG.clear();
	EXPECT_EQ(m_lib.SetFMUstate(c, state), fmi2Error) << logText();
	EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const fs::path & f) {
		return logged("The result file '" + f.string() + "' cannot be read");
	})) << "the file is named\n" << logText();
	EXPECT_EQ(m_lib.DoStep(c, 4*3600, 3600, fmi2False), fmi2Error) << logText();
	EXPECT_TRUE(logged("set a state again before stepping on")) << logText();
	// the files back: the state is set again and the run goes on behind the rows of 4 h
	for (const fs::path & f : files) {
		fs::remove(f);
		fs::rename(f.string() + ".moved", f);
	}
	EXPECT_NE(m_lib.SetFMUstate(c, state), fmi2Error) << logText();
	EXPECT_EQ(m_lib.DoStep(c, 4*3600, 3600, fmi2False), fmi2OK) << logText();
	ASSERT_EQ(m_lib.FreeFMUstate(c, &state), fmi2OK);
	m_lib.FreeInstance(c);
	for (const fs::path & f : files)
		EXPECT_EQ(resultTimes(f), (std::vector<double>{ 0, 1, 2, 3, 4, 5 })) << f.filename();
}


TEST_F(FmuHost, ConsoleRunContinuedWithEditedResultFilesNamesThemOrKeepsEveryRow) {
	// a run stopped at its check point of 24 h continued with -r after a file was edited by hand:
	// rows missing, twice or off the grid are refused naming the file (the pipe files are checked
	// as the element files), an emptied file too; a last row without its line break is kept
	const std::string project = pipeProjectWithAnIntegral();
	fs::path whole;
	fs::path day;
	ASSERT_NO_FATAL_FAILURE(runTwoDaysAndTheFirst(project, whole, day));
	struct Case { Damage damage; bool refused; const char * said; };
	const Case cases[] = {
		{ Damage::Duplicate, true, "is there twice" },
		{ Damage::MiddleRow, true, "t = 18000 s has no row" },
		{ Damage::ShiftedTime, true, "its row at t = 19800 s is not one of the grid's times" },
		{ Damage::MissingFinalNewline, false, "" },
		// its rows up to the check point are gone: begun anew, it would hide a gap from the start
		{ Damage::Empty, true, "is empty, but the run to be continued wrote it" },
		// kept and appended to, the rows after the unreadable line written twice
		{ Damage::JunkLine, true, "Error reading Tablo file" },
		// a row earlier than the restart time behind the rows cut would stay
		{ Damage::EarlyLastRow, true, "is not later than the row before it" },
		{ Damage::LongerIndices, true, "Mismatching contents of existing Tablo file" },
		// reading a FIFO would wait for a writer for good
		{ Damage::Directory, true, "is not a regular file" },
		{ Damage::Fifo, true, "is not a regular file" },
		{ Damage::WriteProtected, true, "is write-protected" },
	};
	int n = 0;
	for (const char * name : DAMAGED_FILES)
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(name) + ", " + damageName(c.damage));
			const fs::path stopped = fs::path(m_dir.str()) / ("stopped" + std::to_string(n++));
			fs::copy(day, stopped, fs::copy_options::recursive);
			std::ofstream(stopped / "Project.k6p", std::ios::trunc) << project;
			const fs::path file = stopped / "Project" / "results" / name;
			ASSERT_NO_FATAL_FAILURE(damage(file, c.damage));
			const bool regular = fs::is_regular_file(file);
			const fs::file_type type = fs::status(file).type();
			const std::string edited = regular ? readFile(file) : std::string();
			const int rc = runSolver(stopped / "Project.k6p", stopped / "continued.txt", { "-r" });
			const std::string console = readFile(stopped / "continued.txt");
			if (c.refused) {
				EXPECT_NE(rc, 0) << console;
				EXPECT_NE(console.find(c.said), std::string::npos) << console;
				EXPECT_NE(console.find(name), std::string::npos) << "the file is named\n" << console;
				EXPECT_EQ(fs::status(file).type(), type);
				if (regular) {
					EXPECT_EQ(readFile(file), edited) << "the file is left as it was";
				}
				continue;
			}
			EXPECT_EQ(rc, 0) << console;
			if (*c.said != '\0') {
				EXPECT_NE(console.find(c.said), std::string::npos) << console;
				EXPECT_NE(console.find(name), std::string::npos) << console;
			}
			for (const char * other : DAMAGED_FILES) {
				const std::vector<double> times = resultTimes(stopped / "Project" / "results" / other);
				const std::vector<double> expected = resultTimes(whole / "Project" / "results" / other);
				ASSERT_EQ(expected.size(), 49u);
				EXPECT_EQ(times, expected) << other;
			}
		}
}


/*! Going back to a saved state cuts the rows after it from the result files; a backup of the
	results made with hard links (cp -al) meanwhile keeps every row it had. */
TEST_F(FmuHost, RollbackLeavesAHardLinkedBackupOfTheResults) {
	const fs::path out = fs::path(m_dir.str()) / "out";
	fmi2Component c = instantiate();
	ASSERT_EQ(initialize(c, out), fmi2OK) << logText();
	const double step = 3600;
	for (int i = 0; i < 3; ++i)
		ASSERT_EQ(m_lib.DoStep(c, i*step, step, fmi2False), fmi2OK) << logText();
	fmi2FMUstate saved = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(c, &saved), fmi2OK);
	for (int i = 3; i < 6; ++i)
		ASSERT_EQ(m_lib.DoStep(c, i*step, step, fmi2False), fmi2OK) << logText();
	const fs::path backup = fs::path(m_dir.str()) / "backup";
	fs::create_directories(backup);
	for (const fs::directory_entry & e : fs::directory_iterator(out / "results"))
		if (e.is_regular_file())
			fs::create_hard_link(e.path(), backup / e.path().filename());
	const std::map<std::string, std::string> before = filesIn(backup);
	ASSERT_FALSE(before.empty());

	ASSERT_EQ(m_lib.SetFMUstate(c, saved), fmi2OK) << logText();
	for (int i = 3; i < 5; ++i)
		ASSERT_EQ(m_lib.DoStep(c, i*step, step, fmi2False), fmi2OK) << logText();
	EXPECT_TRUE(filesIn(backup) == before);
	for (const auto & f : before)
		if (f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".k6o") == 0) {
			EXPECT_EQ(fs::hard_link_count(out / "results" / f.first), 1u) << f.first;
			EXPECT_EQ(resultTimes(out / "results" / f.first).size() + 1, resultTimes(backup / f.first).size()) << f.first;
		}
	ASSERT_EQ(m_lib.FreeFMUstate(c, &saved), fmi2OK);
	m_lib.FreeInstance(c);
}


namespace {

/*! Every file below the folder: its bytes, permissions and inode (a file replaced by another of
	the same bytes shows). */
std::map<std::string, std::string> treeOf(const fs::path & folder) {
	std::map<std::string, std::string> files;
	for (const fs::directory_entry & e : fs::recursive_directory_iterator(folder)) {
		struct stat st;
		if (!e.is_regular_file() || ::stat(e.path().c_str(), &st) != 0)
			continue;
		files[fs::relative(e.path(), folder).string()] = std::to_string(st.st_ino) + " "
			+ std::to_string(st.st_mode & 07777) + " " + readFile(e.path());
	}
	return files;
}

} // namespace


TEST_F(FmuHostTable, WriteProtectedFileOfAnEarlierInstanceRefusesTheNextOne) {
	// a new instance on the output root of earlier ones clears it and keeps their results; a file
	// the user marked read-only there (a log, the record, a result file, a kept one) stops the
	// initialisation with the file named, and every file stays where and as it was
	const char * const cases[] = {
		"var/inputs.txt", "var/results.id", "log/screenlog.txt", "log/progress.tsv",
		"results/GeometryInfo.txt", "results/Flux max.k6o", "var/previous-results/Flux max.k6o",
	};
	writeProject("1 h");
	int n = 0;
	for (const char * file : cases) {
		SCOPED_TRACE(file);
		const fs::path out = fs::path(m_dir.str()) / ("protected" + std::to_string(n++));
		for (const char * name : { "a", "b" }) {
			fmi2Component c = start(name, out);
			ASSERT_NE(c, nullptr);
			double t = 0;
			std::size_t next = 0;
			ASSERT_NO_FATAL_FAILURE(stepTo(c, t, 3*3600, { 3600 }, next, false));
			m_lib.FreeInstance(c);
		}
		const fs::path path = out / file;
		ASSERT_TRUE(fs::is_regular_file(path));
		fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
		const std::map<std::string, std::string> before = treeOf(out);

		LOG.clear();
		fmi2Component c = instantiate("c");
		ASSERT_NE(c, nullptr);
		EXPECT_EQ(initialize(c, out), fmi2Error) << logText();
		EXPECT_TRUE(logged("Couldn't write file '" + path.string() + "': the file is write-protected.")) << logText();
		m_lib.FreeInstance(c);
		EXPECT_TRUE(treeOf(out) == before) << "nothing is moved, replaced or removed";

		// writable again, the next instance clears the root as before
		std::error_code ec;
		fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
		c = start("d", out);
		ASSERT_NE(c, nullptr);
		m_lib.FreeInstance(c);
	}
}


TEST_F(FmuHost, StateARoundingErrorBeforeAnOutputTimeIsRestored) {
	// a host that ends a step a rounding error before a full hour gets that hour's rows (the time
	// is due); the state it takes there carries those rows and is taken back, by a rollback in
	// the same instance and by a new instance on the same folder, each row then once
	struct Case {
		const char *	what;
		double			tState;
		bool			newInstance;
	};
	// a host's steps of 514.285714285714 s summed: 14 of them end 6e-12 s before 2 h
	const double summed = [] { double t = 0; for (int i = 0; i < 14; ++i) t += 514.285714285714; return t; }();
	ASSERT_LT(summed, 7200.0);
	const Case cases[] = {
		{ "rollback two rounding steps before 1 h", 3599.999999999998, false },
		{ "new instance two rounding steps before 1 h", 3599.999999999998, true },
		{ "new instance at summed 2 h", summed, true },
	};
	for (const Case & k : cases) {
		SCOPED_TRACE(k.what);
		const fs::path out = fs::path(m_dir.str()) / (std::string("due") + (k.newInstance ? "N" : "R")
													  + std::to_string(static_cast<int>(k.tState)));
		const fs::path resultFile = out / "results" / "Surface T outside.k6o";
		fmi2Component c = instantiate("a");
		ASSERT_NE(c, nullptr);
		ASSERT_EQ(initialize(c, out), fmi2OK) << logText();
		ASSERT_EQ(m_lib.DoStep(c, 0, k.tState, fmi2False), fmi2OK) << logText();
		const std::size_t hours = static_cast<std::size_t>(std::lround(k.tState/3600));
		std::vector<double> expected;
		for (std::size_t h = 0; h <= hours; ++h)
			expected.push_back(static_cast<double>(h));
		ASSERT_EQ(resultTimes(resultFile), expected);
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.GetFMUstate(c, &state), fmi2OK);
		const std::vector<fmi2Byte> bytes = serializedState(c);
		ASSERT_EQ(m_lib.DoStep(c, k.tState, 3*3600, fmi2False), fmi2OK) << logText();
		if (k.newInstance) {
			ASSERT_EQ(m_lib.FreeFMUstate(c, &state), fmi2OK);
			m_lib.FreeInstance(c);
			c = instantiate("b");
			ASSERT_NE(c, nullptr);
			ASSERT_EQ(initialize(c, out), fmi2OK) << logText();
			ASSERT_EQ(m_lib.GetFMUstate(c, &state), fmi2OK);
			LOG.clear();
			ASSERT_EQ(m_lib.DeSerializeFMUstate(c, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
		}
		LOG.clear();
		ASSERT_EQ(m_lib.SetFMUstate(c, state), fmi2OK) << logText();
		EXPECT_EQ(resultTimes(resultFile), expected);
		ASSERT_EQ(m_lib.DoStep(c, k.tState, (hours + 2)*3600.0 - k.tState, fmi2False), fmi2OK) << logText();
		expected.push_back(static_cast<double>(hours + 1));
		expected.push_back(static_cast<double>(hours + 2));
		EXPECT_EQ(resultTimes(resultFile), expected);
		ASSERT_EQ(m_lib.FreeFMUstate(c, &state), fmi2OK);
		m_lib.FreeInstance(c);
	}
}


TEST_F(FmuHost, StateWhoseResultFilesWereReplacedByAnotherRunsIsRefused) {
	// the result files of a state replaced by those of a run of another variant (the same project
	// with another outdoor temperature: same header and grid, other values) before a rollback in
	// the instance or before a new instance restores the serialized state: the state is refused
	// naming a file, every file is left as it was, and the instance steps on from where it was
	enum class Road { Rollback, NewInstance };
	auto stepHourly = [&](fmi2Component c, double from, double until) {
		for (double t = from; t < until; t += 3600)
			ASSERT_EQ(m_lib.DoStep(c, t, 3600, fmi2False), fmi2OK) << logText();
	};
	const fs::path variant = fs::path(m_dir.str()) / "variant";
	{
		fmi2Component v = instantiate("v");
		ASSERT_EQ(initialize(v, variant), fmi2OK) << logText();
		ASSERT_EQ(setReal(v, 101, 30), fmi2OK) << logText();
		ASSERT_NO_FATAL_FAILURE(stepHourly(v, 0, 14*3600));
		m_lib.FreeInstance(v);
	}
	const std::map<std::string, std::string> variantFiles = filesIn(variant / "results");
	for (const Road road : { Road::Rollback, Road::NewInstance }) {
		const bool rollback = road == Road::Rollback;
		SCOPED_TRACE(rollback ? "rollback" : "new instance");
		const fs::path out = fs::path(m_dir.str()) / (rollback ? "replacedR" : "replacedN");
		fmi2Component a = instantiate("a");
		ASSERT_EQ(initialize(a, out), fmi2OK) << logText();
		ASSERT_NO_FATAL_FAILURE(stepHourly(a, 0, 12*3600));
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.GetFMUstate(a, &state), fmi2OK);
		const std::vector<fmi2Byte> bytes = serializedState(a);
		ASSERT_NO_FATAL_FAILURE(stepHourly(a, 12*3600, 14*3600));
		std::size_t replaced = 0;
		for (const auto & f : variantFiles)
			if (fs::path(f.first).extension() == ".k6o" && fs::exists(out / "results" / f.first)) {
				ASSERT_NE(readFile(out / "results" / f.first), f.second) << f.first;
				std::ofstream(out / "results" / f.first, std::ios::binary | std::ios::trunc) << f.second;
				++replaced;
			}
		ASSERT_GE(replaced, 1u);
		fmi2Component r = a;
		fs::path files = out / "results";
		if (!rollback) {
			ASSERT_EQ(m_lib.FreeFMUstate(a, &state), fmi2OK);
			m_lib.FreeInstance(a);
			r = instantiate("r");
			ASSERT_EQ(initialize(r, out), fmi2OK) << logText();
			files = out / "var" / "previous-results";
			ASSERT_EQ(m_lib.GetFMUstate(r, &state), fmi2OK);
			ASSERT_EQ(m_lib.DeSerializeFMUstate(r, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
		}
		const std::map<std::string, std::string> before = filesIn(files);
		const std::map<std::string, std::string> results = filesIn(out / "results");
		LOG.clear();
		EXPECT_EQ(m_lib.SetFMUstate(r, state), fmi2Error) << logText();
		EXPECT_TRUE(logged("was changed since the state was taken")) << logText();
		EXPECT_TRUE(logged("'" + files.string() + "/")) << "a file is named\n" << logText();
		EXPECT_EQ(filesIn(files), before) << "the files are left as they were";
		EXPECT_EQ(filesIn(out / "results"), results);
		// (the refused state left the instance as it was: a rolled back one at 14 h, a new one at 0)
		const double now = rollback ? 14*3600.0 : 0.0;
		EXPECT_EQ(m_lib.DoStep(r, now, 3600, fmi2False), fmi2OK) << logText();
		ASSERT_EQ(m_lib.FreeFMUstate(r, &state), fmi2OK);
		m_lib.FreeInstance(r);
	}
}


TEST_F(FmuHost, StateTakenAfterARollbackWithNewInputsIsTakenBackAgain) {
	// a rollback cuts the files and the rows after it are written with another outdoor
	// temperature: a state taken then holds the rows as they are now, so a second rollback to
	// it is taken (not refused as changed), and every row is there once
	auto stepHourly = [&](fmi2Component c, double from, double until) {
		for (double t = from; t < until; t += 3600)
			ASSERT_EQ(m_lib.DoStep(c, t, 3600, fmi2False), fmi2OK) << logText();
	};
	const fs::path out = fs::path(m_dir.str()) / "twice";
	fmi2Component a = instantiate("a");
	ASSERT_EQ(initialize(a, out), fmi2OK) << logText();
	ASSERT_NO_FATAL_FAILURE(stepHourly(a, 0, 12*3600));
	fmi2FMUstate first = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(a, &first), fmi2OK);
	ASSERT_NO_FATAL_FAILURE(stepHourly(a, 12*3600, 14*3600));
	ASSERT_EQ(m_lib.SetFMUstate(a, first), fmi2OK) << logText();
	ASSERT_EQ(setReal(a, 101, 30), fmi2OK);
	ASSERT_NO_FATAL_FAILURE(stepHourly(a, 12*3600, 16*3600));
	fmi2FMUstate second = nullptr;
	ASSERT_EQ(m_lib.GetFMUstate(a, &second), fmi2OK);
	ASSERT_NO_FATAL_FAILURE(stepHourly(a, 16*3600, 18*3600));
	LOG.clear();
	EXPECT_EQ(m_lib.SetFMUstate(a, second), fmi2OK) << logText();
	ASSERT_NO_FATAL_FAILURE(stepHourly(a, 16*3600, 18*3600));
	std::vector<double> whole;
	for (int h = 0; h <= 18; ++h)
		whole.push_back(h);
	std::size_t files = 0;
	for (const fs::directory_entry & e : fs::directory_iterator(out / "results"))
		if (e.path().extension() == ".k6o") {
			EXPECT_EQ(resultTimes(e.path()), whole) << e.path().filename();
			++files;
		}
	EXPECT_GE(files, 1u);
	ASSERT_EQ(m_lib.FreeFMUstate(a, &first), fmi2OK);
	ASSERT_EQ(m_lib.FreeFMUstate(a, &second), fmi2OK);
	m_lib.FreeInstance(a);
}


TEST_F(FmuHost, SerializedStateOfTheEarlierLayoutIsRefusedPlainly) {
	// a state serialized before states held the digests of the result files' rows (the same
	// bytes without them): refused with the reason, not a size mismatch
	const fs::path out = fs::path(m_dir.str()) / "earlier";
	fmi2Component c = instantiate("a");
	ASSERT_EQ(initialize(c, out), fmi2OK) << logText();
	ASSERT_EQ(m_lib.DoStep(c, 0, 3*3600, fmi2False), fmi2OK) << logText();
	std::vector<fmi2Byte> bytes = serializedState(c);
	const std::string tag = "KROWDG01";
	const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
	ASSERT_NE(at, bytes.end());
	const std::size_t tagPos = static_cast<std::size_t>(at - bytes.begin());
	std::uint64_t files = 0;
	std::memcpy(&files, bytes.data() + tagPos - 8, 8);
	ASSERT_GE(files, 1u);
	const std::size_t digestBytes = 8*(3*files + 2);
	bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(tagPos + 8 - digestBytes),
				bytes.begin() + static_cast<std::ptrdiff_t>(tagPos + 8));
	const std::uint64_t size = bytes.size();
	std::memcpy(bytes.data(), &size, 8);
	fmi2FMUstate state = nullptr;
	LOG.clear();
	EXPECT_EQ(m_lib.DeSerializeFMUstate(c, bytes.data(), bytes.size(), &state), fmi2Error);
	EXPECT_TRUE(logged("written by an earlier version of the library")) << logText();
	EXPECT_FALSE(logged("bytes, expected")) << logText();
	m_lib.FreeInstance(c);
}


TEST_F(FmuHost, InitialisationOnAFullDiskNamesTheFileAndTheReason) {
	// the header of a result file cannot be written: the host's logger is told which file and
	// what the system said, not only that the initialisation failed
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	LOG.clear();
	FULL_FILE_NAME = "Surface T inside.k6o.tmp" + std::to_string(::getpid());
	const fmi2Status status = initialize(c, fs::path(m_dir.str()) / "out");
	FULL_FILE_NAME.clear();
	EXPECT_EQ(status, fmi2Error) << logText();
	bool named = false;
	for (const LogEntry & e : LOG)
		named = named || (e.status == fmi2Error && e.text.find("Surface T inside.k6o") != std::string::npos
						  && e.text.find("No space left on device") != std::string::npos);
	EXPECT_TRUE(named) << logText();
	m_lib.FreeInstance(c);
}


/*! Changes the last digit of the row at 5 h of a text result file (one row per hour from 0, time
	unit h): an edit that keeps the file's size. */
void editRowKeepingTheSize(const fs::path & file) {
	std::string text = readFile(file);
	const std::string::size_type row = text.find("\n5 ", text.find("\n\n"));
	ASSERT_NE(row, std::string::npos) << file;
	const std::string::size_type end = text.find('\n', row + 1);
	ASSERT_NE(end, std::string::npos);
	std::string::size_type last = end - 1;
	while (last > row && (text[last] == ' ' || text[last] == '\t'))
		--last;
	char & digit = text[last];
	ASSERT_TRUE(digit >= '0' && digit <= '9') << text.substr(row, end - row);
	digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
	std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}


TEST_F(FmuHost, RollbackToRowsTheFilesNoLongerHoldIsRefusedBeforeAnyFileIsTouched) {
	// the result files must hold the state's rows as the instance wrote them: an edit of a row
	// before the state (also one the instance wrote behind, or whose time of change was put
	// back), a file removed or replaced by a link, or rows cut by a rollback to an earlier state
	// refuse the restore naming the file, and every file stays as it was
	enum class Change { EditThenStep, EditTimePutBack, Removed, Link, CutByRollback };
	// (every file lacks the rows cut by a rollback: the first one is named)
	const struct { const char * name; Change change; const char * reason; const char * named = "Surface T inside.k6o'"; }
	cases[] = {
		{ "row edited, then a step written behind it", Change::EditThenStep, "not the ones the state's instance wrote" },
		{ "row edited, its time of change put back", Change::EditTimePutBack, "not the ones the state's instance wrote" },
		{ "file removed", Change::Removed, "is missing" },
		{ "file replaced by a link", Change::Link, "symbolic link" },
		{ "later state after a rollback to an earlier one", Change::CutByRollback,
		  "the rows after t = 43200 s were cut by the rollback", "Surface T outside.k6o'" },
	};
	auto stepHourly = [&](fmi2Component c, double from, double until) {
		for (double t = from; t < until; t += 3600)
			ASSERT_EQ(m_lib.DoStep(c, t, 3600, fmi2False), fmi2OK) << logText();
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path out = fs::path(m_dir.str()) / ("rows" + std::to_string(n++));
		fmi2Component a = instantiate("a");
		ASSERT_EQ(initialize(a, out), fmi2OK) << logText();
		ASSERT_NO_FATAL_FAILURE(stepHourly(a, 0, 12*3600));
		fmi2FMUstate early = nullptr;
		ASSERT_EQ(m_lib.GetFMUstate(a, &early), fmi2OK);
		ASSERT_NO_FATAL_FAILURE(stepHourly(a, 12*3600, 16*3600));
		fmi2FMUstate state = nullptr;
		ASSERT_EQ(m_lib.GetFMUstate(a, &state), fmi2OK);
		ASSERT_NO_FATAL_FAILURE(stepHourly(a, 16*3600, 18*3600));
		const fs::path file = out / "results" / "Surface T inside.k6o";
		double tNow = 18*3600;
		switch (c.change) {
			case Change::EditThenStep :
				ASSERT_NO_FATAL_FAILURE(editRowKeepingTheSize(file));
				ASSERT_NO_FATAL_FAILURE(stepHourly(a, tNow, tNow + 3600));
				break;
			case Change::EditTimePutBack : {
				const fs::file_time_type written = fs::last_write_time(file);
				ASSERT_NO_FATAL_FAILURE(editRowKeepingTheSize(file));
				fs::last_write_time(file, written);
			} break;
			case Change::Removed :
				fs::remove(file);
				break;
			case Change::Link :
				fs::rename(file, out / "elsewhere.k6o");
				fs::create_symlink(out / "elsewhere.k6o", file);
				break;
			case Change::CutByRollback :
				ASSERT_EQ(m_lib.SetFMUstate(a, early), fmi2OK) << logText();
				ASSERT_NO_FATAL_FAILURE(stepHourly(a, 12*3600, 14*3600));
				break;
		}
		const std::map<std::string, std::string> all = filesIn(out / "results");
		const fs::file_type type = fs::symlink_status(file).type();
		LOG.clear();
		EXPECT_EQ(m_lib.SetFMUstate(a, state), fmi2Error) << logText();
		EXPECT_TRUE(logged(c.named)) << "the file is named\n" << logText();
		EXPECT_TRUE(logged(c.reason)) << logText();
		EXPECT_EQ(filesIn(out / "results"), all) << "every file is left as it was";
		EXPECT_EQ(fs::symlink_status(file).type(), type);
		ASSERT_EQ(m_lib.FreeFMUstate(a, &state), fmi2OK);
		ASSERT_EQ(m_lib.FreeFMUstate(a, &early), fmi2OK);
		m_lib.FreeInstance(a);
	}
}


TEST_F(FmuHost, StateOfAnEarlierInstanceWithAResultFileRemovedIsRefused) {
	// a new instance restoring a serialized state: one result file of the earlier instance was
	// removed before, so its rows up to the state are gone; refused naming it, not continued
	// as a file that begins after the state
	const fs::path out = fs::path(m_dir.str()) / "removed";
	fmi2Component a = instantiate("a");
	ASSERT_EQ(initialize(a, out), fmi2OK) << logText();
	for (double t = 0; t < 12*3600; t += 3600)
		ASSERT_EQ(m_lib.DoStep(a, t, 3600, fmi2False), fmi2OK) << logText();
	const std::vector<fmi2Byte> bytes = serializedState(a);
	m_lib.FreeInstance(a);
	fs::remove(out / "results" / "Surface T inside.k6o");
	fmi2Component r = instantiate("r");
	ASSERT_EQ(initialize(r, out), fmi2OK) << logText();
	fmi2FMUstate state = nullptr;
	ASSERT_EQ(m_lib.DeSerializeFMUstate(r, bytes.data(), bytes.size(), &state), fmi2OK) << logText();
	LOG.clear();
	EXPECT_EQ(m_lib.SetFMUstate(r, state), fmi2Error) << logText();
	EXPECT_TRUE(logged("Surface T inside.k6o' is missing")) << logText();
	ASSERT_EQ(m_lib.FreeFMUstate(r, &state), fmi2OK);
	m_lib.FreeInstance(r);
}


namespace {

/*! The names in dir, sorted. */
std::vector<std::string> entriesOf(const fs::path & dir) {
	std::vector<std::string> entries;
	for (const fs::directory_entry & e : fs::directory_iterator(dir))
		entries.push_back(e.path().filename().string());
	std::sort(entries.begin(), entries.end());
	return entries;
}

/*! Every regular file below dir (relative path, contents), the lock file left out. */
std::map<std::string, std::string> contentsBelow(const fs::path & dir) {
	std::map<std::string, std::string> files;
	for (const fs::directory_entry & e : fs::recursive_directory_iterator(dir))
		if (e.is_regular_file() && e.path().filename().string().find("lock") == std::string::npos)
			files[fs::relative(e.path(), dir).string()] = readFile(e.path());
	return files;
}

} // namespace

TEST_F(FmuHostTable, FailedInitialisationLeavesTheEarlierInstancesFilesAsTheyWere) {
	// A wrote rows, inputs and its log; an instance whose set-up fails afterwards (a full disk
	// at a result file's header or at a marker of its directories, an input refused at the start)
	// leaves log/, var/ and results/
	// byte for byte as A left them, and the next instance still keeps A's rows
	writeProject("1 h");
	const fs::path out = fs::path(m_dir.str()) / "kept";
	ASSERT_NO_FATAL_FAILURE(runEarlierInstance(out, 6*3600));
	const std::map<std::string, std::string> before = contentsBelow(out);
	ASSERT_TRUE(before.count("var/results.id") == 1 && before.count("log/screenlog.txt") == 1) << before.size();
	const std::vector<std::string> rootEntries = entriesOf(out);

	struct Case { const char * what; std::string fullFile; double input; };
	const Case cases[] = {
		{ "full disk at a header", "Surface T inside.k6o.tmp" + std::to_string(::getpid()), 20 },
		{ "full disk at the record of the directories set aside", ".earlier-output/.korvina-fmu-output*", 20 },
		{ "full disk at the new log's marker", "log/.korvina-fmu-output*", 20 },
		{ "full disk at the new var's marker", "var/.korvina-fmu-output*", 20 },
		{ "full disk at the new results' marker", "results/.korvina-fmu-output*", 20 },
		{ "refused input", std::string(), -300 },
		{ "refused input, full disk at the progress log", "log/progress.tsv*", -300 },
		{ "refused input, full disk at the screen log", "log/screenlog.txt*", -300 },
	};
	for (const Case & k : cases) {
		SCOPED_TRACE(k.what);
		fmi2Component b = instantiate("b");
		ASSERT_NE(b, nullptr);
		ASSERT_EQ(setReal(b, 101, k.input), fmi2OK) << logText();
		LOG.clear();
		FULL_FILE_NAME = k.fullFile;
		const fmi2Status status = initialize(b, out);
		FULL_FILE_NAME.clear();
		EXPECT_EQ(status, fmi2Error) << logText();
		m_lib.FreeInstance(b);
		EXPECT_EQ(contentsBelow(out), before);
		EXPECT_EQ(entriesOf(out), rootEntries) << "no folder set aside is left";
		EXPECT_FALSE(logged("Couldn't write log file")) << "only the true reason is given\n" << logText();
	}

	fmi2Component c = start("c", out);
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(readFile(out / "var" / "previous-results" / "Flux min.k6o"), before.at("results/Flux min.k6o"));
	m_lib.FreeInstance(c);
}


// An output root holding an earlier instance's files that loses its name at any file call of the
// next instance's set-up (renamed, moved to another file system, or only its lock file removed),
// while the set-up may have moved the earlier files aside or kept their results: the set-up (or the
// first call after it) fails and tells where the folder is now, and every earlier file is there
// (in the copy of a folder moved away) whole at its name, its results kept in var/ by a set-up that
// went through, or in a place the failure names; a later instance on a root that lost only its
// lock file takes them up. No text names a place under the lost name as holding them, nor says that
// a next instance puts them back. The whole sweep with
// KORVINA_FULL_SWEEP set; else a seeded sample, denser over the first calls.
TEST_F(FmuHostTable, RootLostWhileASetUpHoldsTheEarlierFilesAsideTellsWhereEachIs) {
	writeProject("1 h");
	const fs::path base = fs::path(m_dir.str()) / "aside";
	const fs::path earlier = base / "earlier";
	fs::create_directories(base);
	ASSERT_NO_FATAL_FAILURE(runEarlierInstance(earlier));
	// (the markers are the FMU's bookkeeping, alike in every directory it wrote)
	std::map<std::string, std::string> earlierFiles = contentsBelow(earlier);
	for (auto it = earlierFiles.begin(); it != earlierFiles.end(); )
		it = fs::path(it->first).filename() == ".korvina-fmu-output" ? earlierFiles.erase(it) : std::next(it);
	ASSERT_EQ(earlierFiles.count("results/Flux min.k6o"), 1u);
	ASSERT_EQ(earlierFiles.count("var/results.id"), 1u);
	// a set-up of instance b over a copy of the earlier root, a step, the end; true in setUpFailed
	// when the set-up failed, returns true when any call failed
	long setUpCalls = 0;
	bool setUpFailed = false;
	auto run = [&](const fs::path & out) {
		fmi2Component b = instantiate("b");
		EXPECT_NE(b, nullptr);
		if (b == nullptr)
			return false;
		setUpFailed = initialize(b, out) != fmi2OK;
		setUpCalls = LOSE_COUNT;
		bool failed = setUpFailed || setReal(b, 101, outdoorTemperature(0)) != fmi2OK
			|| m_lib.DoStep(b, 0, 3600, fmi2False) != fmi2OK || m_lib.Terminate(b) != fmi2OK;
		const std::size_t before = LOG.size();
		m_lib.FreeInstance(b);
		for (std::size_t i = before; i < LOG.size(); ++i)
			failed = failed || LOG[i].status == fmi2Error;
		return failed;
	};
	const fs::path counted = base / "count";
	fs::copy(earlier, counted, fs::copy_options::recursive);
	loseRootAt(counted, RootLoss::Renamed, std::numeric_limits<long>::max());
	ASSERT_FALSE(run(counted)) << logText();
	LOSE_AT = 0;
	const long calls = setUpCalls;
	ASSERT_GT(calls, 50);
	std::set<long> chosen;
	const bool whole = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	std::mt19937 random(20261221);
	// (more of the first calls, where the earlier files are set aside and kept)
	for (long n = 1; n <= calls; ++n)
		if (whole || std::uniform_int_distribution<long>(0, n <= 150 ? 24 : 99)(random) == 0)
			chosen.insert(n);

	const struct { const char * what; RootLoss kind; } kinds[] = {
		{ "renamed", RootLoss::Renamed },
		{ "removed (a copy made first, as a move to another file system does)", RootLoss::MovedAway },
		{ "its lock file removed", RootLoss::LockRemoved },
	};
	int round = 0;
	for (const auto & k : kinds) {
		for (const long n : chosen) {
			SCOPED_TRACE(std::string(k.what) + " at file call " + std::to_string(n) + " of the set-up's "
						 + std::to_string(calls));
			const fs::path out = base / std::to_string(round++);
			fs::copy(earlier, out, fs::copy_options::recursive);
			LOG.clear();
			loseRootAt(out, k.kind, n);
			const bool failed = run(out);
			LOSE_AT = 0;
			std::error_code ec;
			// (a lock file removed before the set-up held it is made again: the set-up went through)
			if (k.kind == RootLoss::LockRemoved && LOSE_FIRED && !failed) {
				EXPECT_EQ(readFile(out / "var" / "previous-results" / "Flux min.k6o"), earlierFiles.at("results/Flux min.k6o"));
				LOSE_FIRED = false;
			}
			if (!LOSE_FIRED) {
				fs::remove_all(out);
				continue;
			}
			// (lost before the set-up began to lock it: nothing of the earlier instance was moved yet,
			// and a name left free is judged as a missing root)
			if (LOST_WHILE_LOCKED) {
				EXPECT_TRUE(failed) << "the loss at '" << LOST_AT_PATH << "' was not told\n" << logText();
				if (k.kind != RootLoss::LockRemoved) {
					EXPECT_FALSE(fs::exists(fs::symlink_status(out, ec))) << "made anew under the name";
				}
			}
			// (a loss told as one, not as a lock that could not be taken)
			const std::string where = whereTheFolderIsText(out, k.kind);
			if (errorSinceTheLossTells("' was renamed or removed while this run held it")) {
				EXPECT_TRUE(errorSinceTheLossTells(where)) << "not told where the folder is: " << where << "\n"
														   << logText();
			}
			for (std::size_t i = LOG_SIZE_AT_LOSS; i < LOG.size(); ++i) {
				const std::string & text = LOG[i].text;
				EXPECT_EQ(text.find("puts them back"), std::string::npos) << text;
				if (k.kind != RootLoss::LockRemoved && text.find("left there") != std::string::npos) {
					EXPECT_EQ(text.find("'" + out.string() + "/"), std::string::npos) << "a place under the lost name: "
																					<< text;
				}
			}
			// every earlier file where the folder is now (in the copy of a removed one), at its name or
			// in a place told
			{
				const fs::path folder = k.kind == RootLoss::Renamed ? fs::path(out.string() + ".moved")
					: k.kind == RootLoss::MovedAway ? fs::path(out.string() + ".copy") : out;
				const std::map<std::string, std::string> now = contentsBelow(folder);
				auto at = [&now](const std::string & name) {
					const auto it = now.find(name);
					return it == now.end() ? std::string("(none)") : it->second;
				};
				for (const auto & file : earlierFiles) {
					const fs::path name(file.first);
					const bool result = *name.begin() == "results";
					if (at(file.first) == file.second
						|| (!setUpFailed && result && at("var/previous-results/" + name.filename().string()) == file.second))
						continue;
					// (a set-up that went through removed the earlier instance's log and var files)
					if (!setUpFailed && !result)
						continue;
					std::string places;
					bool told = false;
					for (const auto & entry : now) {
						if (entry.second != file.second)
							continue;
						places += " '" + entry.first + "'";
						fs::path prefix;
						for (const fs::path & part : fs::path(entry.first)) {
							prefix /= part;
							told = told || errorSinceTheLossTells("'" + prefix.string() + "'")
								|| errorSinceTheLossTells("'" + (folder / prefix).string() + "'");
						}
					}
					EXPECT_TRUE(told) << "the earlier file '" << file.first << "' is neither at its name nor told where it "
						"is (found at:" << (places.empty() ? std::string(" nowhere") : places) << ")\n" << logText();
				}
			}
			// a later instance on a root that lost only its lock file takes up what the failed set-up
			// left aside: the earlier instance's results are kept for it as after any set-up
			if (k.kind == RootLoss::LockRemoved && setUpFailed && !::testing::Test::HasFailure()) {
				LOG.clear();
				fmi2Component c = instantiate("c");
				ASSERT_NE(c, nullptr);
				EXPECT_EQ(initialize(c, out), fmi2OK) << logText();
				m_lib.FreeInstance(c);
				for (const auto & file : earlierFiles)
					if (*fs::path(file.first).begin() == "results") {
						EXPECT_EQ(readFile(out / "var" / "previous-results" / fs::path(file.first).filename()), file.second)
							<< file.first << " not kept by the later instance\n" << logText();
					}
				for (const LogEntry & e : LOG)
					EXPECT_EQ(e.status, fmi2OK) << e.text;
			}
			if (::testing::Test::HasFailure())
				return;
			fs::remove_all(out);
			fs::remove_all(out.string() + ".moved");
			fs::remove_all(out.string() + ".copy");
		}
	}
}


/*! An initialisation that fails on a full disk also names the log file the full disk cut, with the
	system's reason: the host is told of every file left incomplete, not only of the one that failed. */
TEST_F(FmuHost, FailedInitialisationNamesTheCutLogFile) {
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	LOG.clear();
	const fs::path root = fs::path(m_dir.str()) / "out";
	fmi2Status status = fmi2OK;
	{
		// room for the result headers, not for the screen log of the initialisation
		KorvinaTest::FullDisk disk(10000);
		FULL_FILE_NAME = "Surface T inside.k6o.tmp" + std::to_string(::getpid());
		status = initialize(c, root);
		FULL_FILE_NAME.clear();
	}
	EXPECT_EQ(status, fmi2Error) << logText();
	const std::string named = "Couldn't write log file '" + (root / "log" / "screenlog.txt").string()
		+ "' completely: File too large.";
	int warnings = 0;
	for (const LogEntry & e : LOG)
		if (e.status == fmi2Warning && e.text == named)
			++warnings;
	EXPECT_EQ(warnings, 1) << logText();
	m_lib.FreeInstance(c);
}


TEST_F(FmuHostTable, UserEntriesInTheEarlierInstancesDirectoriesStopTheSetUpAndStayAsTheyWere) {
	// the user's files, a folder and a link in log/, var/ and results/ of an earlier instance,
	// also named like temporaries of its files made by other processes (live and gone): a second
	// instance, one whose set-up fails on the way and one that finishes a set-up cut short after
	// the directories were set aside each leave every entry as it was, and the set-up is refused
	// naming them; once they are moved away the next instance removes the earlier instance's own
	// leftovers and keeps its rows
	writeProject("1 h");
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	const std::string own = std::to_string(::getpid());
	// (pid 1 runs as long as the system does)
	const std::vector<std::string> userFiles = {
		"log/.notes_stats.tsv.kept" + dead + "-0", "log/summary.txt.tmp1", "log/.progress.tsv.kept1-0",
		"log/mine/notes.txt", "var/restart.bin.tmp1", "var/.progress.tsv.kept" + dead + "-0",
		"results/GeometryInfo.txt.tmp1", "results/notes.k6o.tmp" + dead, "results/notes.txt",
	};
	enum class Road { SecondInstance, FailingSetUp, SetUpCutShort };
	struct Case {
		const char *	what;
		Road			road;
		double			hoursOfA;
	};
	const Case cases[] = {
		{ "second instance", Road::SecondInstance, 3 },
		{ "set-up failing after the directories were set aside", Road::FailingSetUp, 3 },
		{ "set-up cut short after the directories were set aside", Road::SetUpCutShort, 0 },
	};
	int n = 0;
	for (const Case & k : cases) {
		SCOPED_TRACE(k.what);
		const fs::path out = fs::path(m_dir.str()) / ("user" + std::to_string(n++));
		ASSERT_NO_FATAL_FAILURE(runEarlierInstance(out, k.hoursOfA*3600));
		const std::string rowsOfA = readFile(out / "results" / "Flux min.k6o");
		for (const std::string & file : userFiles) {
			fs::create_directories((out / file).parent_path());
			std::ofstream(out / file) << "the user's " << file;
		}
		fs::create_symlink(out / "results" / "notes.txt", out / "var" / "link.txt");
		const std::map<std::string, std::string> before = treeOf(out);
		const std::vector<std::string> rootEntries = entriesOf(out);

		if (k.road == Road::SetUpCutShort) {
			// what an instance killed right after setting the directories aside leaves: its own
			// new directories beside them
			fs::create_directory(out / ".earlier-output");
			for (const char * sub : { "log", "var", "results" }) {
				fs::rename(out / sub, out / ".earlier-output" / sub);
				fs::create_directory(out / sub);
				std::ofstream(out / sub / ".korvina-fmu-output") << "Created by the Korvina FMU.\nprocess " << dead << "\n";
			}
			std::ofstream(out / "log" / "screenlog.txt") << "the killed instance's first lines";
		}
		LOG.clear();
		fmi2Component b = instantiate("b");
		ASSERT_NE(b, nullptr);
		if (k.road == Road::FailingSetUp) {
			ASSERT_EQ(setReal(b, 101, -300), fmi2OK) << logText();
		}
		EXPECT_EQ(initialize(b, out), fmi2Error) << logText();
		m_lib.FreeInstance(b);
		if (k.road != Road::FailingSetUp) {
			EXPECT_TRUE(logged("holds '" + (out / "log" / (".notes_stats.tsv.kept" + dead + "-0")).string()
							   + "', which the FMU did not write (10 such entries")) << logText();
		}
		EXPECT_TRUE(treeOf(out) == before) << "nothing is moved, replaced or removed";
		EXPECT_EQ(entriesOf(out), rootEntries) << "no folder set aside is left";
		EXPECT_TRUE(fs::is_symlink(out / "var" / "link.txt"));

		// moved away: the next instance clears the root, also of the earlier instance's temporaries
		// (it ran in this process), and keeps its rows
		fs::remove_all(out / "log" / "mine");
		fs::remove(out / "var" / "link.txt");
		for (const std::string & file : userFiles)
			fs::remove(out / file);
		for (const char * leftover : { "log/summary.txt.tmp", "var/inputs.txt.tmp", "results/GeometryInfo.txt.tmp" })
			std::ofstream(out / (leftover + own)) << "cut short";
		LOG.clear();
		fmi2Component c = start("c", out);
		ASSERT_NE(c, nullptr);
		m_lib.FreeInstance(c);
		for (const char * leftover : { "log/summary.txt.tmp", "var/inputs.txt.tmp", "results/GeometryInfo.txt.tmp" })
			EXPECT_FALSE(fs::exists(out / (leftover + own))) << leftover;
		if (k.hoursOfA > 0) {
			EXPECT_EQ(readFile(out / "var" / "previous-results" / "Flux min.k6o"), rowsOfA);
		}
	}
}


TEST_F(FmuHostTable, SetUpKilledWhileSettingTheDirectoriesAsideLeavesEveryFolderOfTheEarlierInstance) {
	// A wrote rows, inputs and its log, the user keeps notes in log/; a set-up killed at each
	// point of setting log/, var/ and results/ aside and of marking the new ones: the next instance
	// puts back what was moved, removes only the directories the killed set-up made, is refused
	// naming the notes and leaves every file as A and the user left it; with the notes moved out
	// the one after it starts and keeps A's rows
	writeProject("1 h");
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	const std::string markerStart = "Created by the Korvina FMU.\nprocess ";
	// the marker of the last directory made, as the kill left it (those before are whole)
	enum class Marker { Whole, Empty, Cut, TemporaryOnly };
	// A's results/ taken to be kept (moved into .previous-results) before the directories were
	// set aside: with their identity inside, or killed while writing it (its journal, and its
	// temporary and the journal's left)
	enum class Taken { No, WithIdentity, WhileWritingTheIdentity };
	struct Case {
		const char *				what;
		bool						recorded;	// the killed set-up named itself in .earlier-output
		std::vector<const char *>	moved;		// set aside before the kill
		std::vector<const char *>	made;		// made anew by the killed set-up
		const char *				sameProcess;// not yet moved, made in the killed process too
		bool						unmarkedLog;// log made anew, not marked yet
		Marker						lastMarker = Marker::Whole;
		Taken						taken = Taken::No;
		bool						emptiedKeptLeft = false;	// of a removal of the directories before
	};
	const Case cases[] = {
		{ "right after making the folder", false, {}, {}, nullptr, false },
		{ "after naming itself", true, {}, {}, nullptr, false },
		{ "after moving log", true, { "log" }, {}, nullptr, false },
		{ "after moving log and var", true, { "log", "var" }, {}, nullptr, false },
		{ "after moving all and making new ones", true, { "log", "var", "results" }, { "log", "var", "results" },
		  nullptr, false },
		{ "after moving all and making log, before marking it", true, { "log", "var", "results" }, {}, nullptr,
		  true },
		{ "after moving log, var not moved from the same process", true, { "log" }, {}, "var", false },
		{ "an earlier version, all moved and made anew", false, { "log", "var", "results" },
		  { "log", "var", "results" }, nullptr, false },
		{ "while writing the marker of the new log, right after opening it", true, { "log", "var", "results" },
		  { "log" }, nullptr, false, Marker::Empty },
		{ "while writing the marker of the new var", true, { "log", "var", "results" }, { "log", "var" }, nullptr,
		  false, Marker::Cut },
		{ "while writing the marker of the new results through a temporary", true, { "log", "var", "results" },
		  { "log", "var", "results" }, nullptr, false, Marker::TemporaryOnly },
		{ "after taking A's results to keep them", false, {}, {}, nullptr, false, Marker::Whole,
		  Taken::WithIdentity },
		{ "while writing the identity of A's results taken to keep them", false, {}, {}, nullptr, false,
		  Marker::Whole, Taken::WhileWritingTheIdentity },
		{ "after taking A's results and making the new directories", true, { "log", "var" },
		  { "log", "var", "results" }, nullptr, false, Marker::Whole, Taken::WithIdentity },
		{ "after moving all, an emptied kept folder of an earlier removal beside them", true,
		  { "log", "var", "results" }, {}, nullptr, false, Marker::Whole, Taken::No, true },
	};
	int n = 0;
	for (const Case & k : cases) {
		SCOPED_TRACE(k.what);
		const fs::path out = fs::path(m_dir.str()) / ("killed" + std::to_string(n++));
		ASSERT_NO_FATAL_FAILURE(runEarlierInstance(out));
		std::ofstream(out / "log" / "notes.txt") << "the user's notes";
		const std::string rowsOfA = readFile(out / "results" / "Flux min.k6o");
		if (k.sameProcess != nullptr) {
			// (A ran in the killed process)
			fs::remove(out / k.sameProcess / ".korvina-fmu-output");
			std::ofstream(out / k.sameProcess / ".korvina-fmu-output") << markerStart << dead << "\n";
		}
		const std::map<std::string, std::string> before = treeOf(out);
		const std::vector<std::string> rootEntries = entriesOf(out);
		ASSERT_EQ(before.count("var/inputs.txt") + before.count("var/results.id"), 2u);

		if (k.emptiedKeptLeft)
			fs::create_directories(out / ".earlier-output.discarded" / "var" / "previous-results");
		if (k.taken != Taken::No) {
			const std::string id = readFile(out / "var" / "results.id");
			fs::rename(out / "results", out / ".previous-results");
			if (k.taken == Taken::WithIdentity) {
				std::ofstream(out / ".previous-results" / "results.id") << id;
			}
			else {
				std::ofstream(out / ".previous-results.id") << id;
				std::ofstream(out / (".previous-results.id.tmp" + dead)) << id;
				std::ofstream(out / ".previous-results" / ("results.id.tmp" + dead)) << id.substr(0, 3);
			}
		}
		const fs::path aside = out / ".earlier-output";
		fs::create_directory(aside);
		if (k.recorded)
			std::ofstream(aside / ".korvina-fmu-output") << markerStart << dead
				<< (k.taken == Taken::No ? "\nfile log\nfile var\nfile results\n" : "\nfile log\nfile var\n");
		for (const char * sub : k.moved)
			fs::rename(out / sub, aside / sub);
		for (const char * sub : k.made) {
			fs::create_directory(out / sub);
			const fs::path marker = out / sub / ".korvina-fmu-output";
			switch (sub == k.made.back() ? k.lastMarker : Marker::Whole) {
				case Marker::Whole : std::ofstream(marker) << markerStart << dead << "\n"; break;
				case Marker::Empty : std::ofstream{ marker }; break;
				case Marker::Cut : std::ofstream(marker) << markerStart.substr(0, 20); break;
				case Marker::TemporaryOnly :
					std::ofstream(out / sub / (".korvina-fmu-output.tmp" + dead)) << markerStart;
					break;
			}
		}
		if (k.unmarkedLog)
			fs::create_directory(out / "log");

		LOG.clear();
		fmi2Component b = instantiate("b");
		ASSERT_NE(b, nullptr);
		EXPECT_EQ(initialize(b, out), fmi2Error) << logText();
		m_lib.FreeInstance(b);
		EXPECT_TRUE(logged("holds '" + (out / "log" / "notes.txt").string() + "', which the FMU did not write"))
			<< logText();
		EXPECT_FALSE(logged("Couldn't write log file")) << "only the true reason is given\n" << logText();
		EXPECT_TRUE(treeOf(out) == before) << "nothing is moved, replaced or removed";
		EXPECT_EQ(entriesOf(out), rootEntries) << "no folder set aside is left";

		fs::remove(out / "log" / "notes.txt");
		LOG.clear();
		fmi2Component c = start("c", out);
		ASSERT_NE(c, nullptr);
		m_lib.FreeInstance(c);
		EXPECT_FALSE(fs::exists(out / ".earlier-output"));
		EXPECT_EQ(readFile(out / "var" / "previous-results" / "Flux min.k6o"), rowsOfA);
	}
}


TEST_F(FmuHostTable, FailedMoveOrRemovalWhileTakingApartANewDirectoryLosesNoFile) {
	// A wrote rows, the user keeps notes in log/ and a file in results/; the move of A's results
	// kept in a new var/ out of it fails once (in a set-up refused for the user's files, and in
	// the next instance finishing a set-up killed right after it had moved them there), or the
	// refused set-up fails once to remove one of its files. None removes the new directory with
	// what it still holds or leaves it unmarked: the set-up is refused, the instance after it
	// (the file system working again) puts every file back as A and the user left it, and once the
	// user's files are moved out the next keeps A's rows
	writeProject("1 h");
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	const std::string markerStart = "Created by the Korvina FMU.\nprocess ";
	const std::string idTemporary = "/.previous-results/results.id.tmp" + std::to_string(::getpid());
	struct Case {
		const char *	what;
		bool			killedBefore;	// a set-up killed with A's results in its new var/
		std::string		failingRename;	// the end of the path whose move fails once
		std::string		failingRemoval;	// the end of the path whose removal fails once
		const char *	said;			// by the instance whose move fails
	};
	const Case cases[] = {
		{ "refused set-up", false, "/var/previous-results", "", "Cannot move the result files of the earlier "
		  "instance kept in" },
		{ "finishing a set-up cut short", true, "/var/previous-results", "", "Cannot move the result files of an "
		  "earlier instance kept in" },
		{ "refused set-up failing to remove a file of its new log", false, "", "/log/progress.tsv", "holds '" },
		{ "refused set-up failing to remove a file of its new var", false, "", "/var/.korvina-fmu-output", "holds '" },
		{ "refused set-up failing to remove a file of its new results", false, "", "/results/GeometryInfo.txt",
		  "holds '" },
		{ "refused set-up failing to remove its emptied new results", false, "", "/results", "holds '" },
		// the identity the refused set-up gave A's results while it kept them, or its temporary
		// when the identity could not be written, cannot be removed once
		{ "refused set-up failing to remove the identity of A's results", false, "", "/.previous-results/results.id",
		  "holds '" },
		{ "refused set-up failing to write the identity of A's results and to remove its temporary", false,
		  idTemporary, idTemporary, "The result files of the earlier instance are not kept." },
	};
	int n = 0;
	for (const Case & k : cases) {
		SCOPED_TRACE(k.what);
		const fs::path out = fs::path(m_dir.str()) / ("keptmove" + std::to_string(n++));
		ASSERT_NO_FATAL_FAILURE(runEarlierInstance(out));
		std::ofstream(out / "log" / "notes.txt") << "the user's notes";
		std::ofstream(out / "results" / "r.txt") << "the user's file";
		const std::string rowsOfA = readFile(out / "results" / "Flux min.k6o");
		const std::map<std::string, std::string> before = treeOf(out);
		const std::vector<std::string> rootEntries = entriesOf(out);

		if (k.killedBefore) {
			const std::string id = readFile(out / "var" / "results.id");
			const fs::path aside = out / ".earlier-output";
			fs::rename(out / "results", out / ".previous-results");
			fs::create_directory(aside);
			std::ofstream(aside / ".korvina-fmu-output") << markerStart << dead << "\nfile log\nfile var\n";
			for (const char * sub : { "log", "var" })
				fs::rename(out / sub, aside / sub);
			for (const char * sub : { "log", "var", "results" }) {
				fs::create_directory(out / sub);
				std::ofstream(out / sub / ".korvina-fmu-output") << markerStart << dead << "\n";
			}
			std::ofstream(out / ".previous-results" / "results.id") << id;
			fs::rename(out / ".previous-results", out / "var" / "previous-results");
		}
		LOG.clear();
		fmi2Component b = instantiate("b");
		ASSERT_NE(b, nullptr);
		FAILING_RENAME_FROM = k.failingRename;
		FAILING_REMOVAL = k.failingRemoval;
		EXPECT_EQ(initialize(b, out), fmi2Error) << logText();
		const bool armed = !FAILING_RENAME_FROM.empty() || !FAILING_REMOVAL.empty();
		FAILING_RENAME_FROM.clear();
		FAILING_REMOVAL.clear();
		m_lib.FreeInstance(b);
		EXPECT_FALSE(armed) << "the move or removal failed";
		EXPECT_TRUE(logged(k.said)) << logText();
		std::size_t rowsFound = 0;
		std::size_t userFiles = 0;
		for (const fs::directory_entry & e : fs::recursive_directory_iterator(out)) {
			rowsFound += e.path().filename() == "Flux min.k6o" && readFile(e.path()) == rowsOfA;
			userFiles += e.path().filename() == "r.txt" || e.path().filename() == "notes.txt";
			EXPECT_EQ(e.path().filename().string().find("results.id.tmp"), std::string::npos)
				<< e.path() << ": the refused set-up leaves no temporary of its own";
		}
		EXPECT_EQ(rowsFound, 1u) << "A's rows are kept";
		EXPECT_EQ(userFiles, 2u) << "the user's files are kept";

		LOG.clear();
		fmi2Component c = instantiate("c");
		ASSERT_NE(c, nullptr);
		EXPECT_EQ(initialize(c, out), fmi2Error) << logText();
		m_lib.FreeInstance(c);
		EXPECT_TRUE(logged("holds '" + (out / "log" / "notes.txt").string() + "', which the FMU did not write (2 such "
						   "entries")) << logText();
		EXPECT_TRUE(treeOf(out) == before) << "every file is back where A and the user left it";
		EXPECT_EQ(entriesOf(out), rootEntries) << "no folder set aside is left";

		fs::remove(out / "log" / "notes.txt");
		fs::remove(out / "results" / "r.txt");
		LOG.clear();
		fmi2Component d = start("d", out);
		ASSERT_NE(d, nullptr);
		m_lib.FreeInstance(d);
		EXPECT_EQ(readFile(out / "var" / "previous-results" / "Flux min.k6o"), rowsOfA);
	}
}


TEST_F(FmuHostTable, SetUpMeetingAFullDiskAtAnyMarkerLeavesTheUsersFilesAsTheyWere) {
	// a full disk while one marker of the set-up is written (the root's, those of the new log/,
	// var/ and results/, the record of the directories set aside), with the user's notes in A's
	// log/: the set-up is refused with the system's reason and leaves every file of A and of the
	// user as it was; with space again the next instance is refused naming the notes, and once
	// they are moved out the one after it starts and keeps A's rows
	writeProject("1 h");
	struct Case {
		const char *	what;
		const char *	fullFile;	// every write to it fails (below the output root)
		bool			earlier;	// A ran there before, and the user keeps notes in its log/
	};
	const Case cases[] = {
		{ "the root's marker", ".korvina-fmu-output*", false },
		{ "the record of the directories set aside", ".earlier-output/.korvina-fmu-output*", true },
		{ "the new log's marker", "log/.korvina-fmu-output*", true },
		{ "the new var's marker", "var/.korvina-fmu-output*", true },
		{ "the new results' marker", "results/.korvina-fmu-output*", true },
	};
	int n = 0;
	for (const Case & k : cases) {
		SCOPED_TRACE(k.what);
		const std::string name = "full" + std::to_string(n++);
		const fs::path out = fs::path(m_dir.str()) / name;
		std::map<std::string, std::string> before;
		std::vector<std::string> rootEntries;
		std::string rowsOfA;
		if (k.earlier) {
			ASSERT_NO_FATAL_FAILURE(runEarlierInstance(out));
			rowsOfA = readFile(out / "results" / "Flux min.k6o");
			std::ofstream(out / "log" / "notes.txt") << "the user's notes";
			before = treeOf(out);
			rootEntries = entriesOf(out);
		}

		LOG.clear();
		fmi2Component b = instantiate("b");
		ASSERT_NE(b, nullptr);
		FULL_FILE_NAME = (k.earlier ? std::string() : name + "/") + k.fullFile;
		const fmi2Status status = initialize(b, out);
		FULL_FILE_NAME.clear();
		m_lib.FreeInstance(b);
		EXPECT_EQ(status, fmi2Error) << logText();
		EXPECT_TRUE(logged("No space left on device")) << logText();
		EXPECT_FALSE(logged("Couldn't write log file")) << "only the true reason is given\n" << logText();
		if (!k.earlier) {
			EXPECT_FALSE(fs::exists(out)) << "the root made for it goes again";
		}
		else {
			EXPECT_TRUE(treeOf(out) == before) << "nothing is moved, replaced or removed";
			EXPECT_EQ(entriesOf(out), rootEntries) << "no folder set aside is left";

			LOG.clear();
			fmi2Component again = instantiate("b");
			ASSERT_NE(again, nullptr);
			EXPECT_EQ(initialize(again, out), fmi2Error) << logText();
			m_lib.FreeInstance(again);
			EXPECT_TRUE(logged("holds '" + (out / "log" / "notes.txt").string() + "', which the FMU did not write"))
				<< logText();
			EXPECT_TRUE(treeOf(out) == before) << "nothing is moved, replaced or removed";
			fs::remove(out / "log" / "notes.txt");
		}

		LOG.clear();
		fmi2Component c = start("c", out);
		ASSERT_NE(c, nullptr);
		m_lib.FreeInstance(c);
		EXPECT_FALSE(fs::exists(out / ".earlier-output"));
		if (k.earlier) {
			EXPECT_EQ(readFile(out / "var" / "previous-results" / "Flux min.k6o"), rowsOfA);
		}
	}
}


TEST_F(FmuHostTable, DirectoriesHeldAsideThatCannotBePutBackStopTheSetUpAndKeepTheirRecord) {
	// a set-up cut short left A's log/ aside, and in its place stands a log/ with the user's file
	// (a marked one of a process gone, and one without a marker): the next instances are refused
	// naming both, and nothing changes, the record of the set-up neither
	writeProject("1 h");
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	int n = 0;
	for (const bool marked : { true, false }) {
		SCOPED_TRACE(marked ? "marked log in its place" : "unmarked log in its place");
		const fs::path out = fs::path(m_dir.str()) / ("held" + std::to_string(n++));
		fmi2Component a = start("a", out);
		ASSERT_NE(a, nullptr);
		m_lib.FreeInstance(a);
		const fs::path aside = out / ".earlier-output";
		fs::create_directory(aside);
		std::ofstream(aside / ".korvina-fmu-output") << "Created by the Korvina FMU.\nprocess " << dead
													 << "\nfile log\nfile var\nfile results\n";
		fs::rename(out / "log", aside / "log");
		fs::create_directory(out / "log");
		if (marked)
			std::ofstream(out / "log" / ".korvina-fmu-output") << "Created by the Korvina FMU.\nprocess 1\n";
		std::ofstream(out / "log" / "plot.txt") << "the user's plot";
		const std::map<std::string, std::string> before = treeOf(out);
		for (int attempt = 0; attempt < 2; ++attempt) {
			LOG.clear();
			fmi2Component b = instantiate("b");
			ASSERT_NE(b, nullptr);
			EXPECT_EQ(initialize(b, out), fmi2Error) << logText();
			m_lib.FreeInstance(b);
			EXPECT_TRUE(logged("The directories of an earlier instance held aside in '" + (aside / "log").string()
							   + "' cannot be put back, as their place is taken by '" + (out / "log").string() + "'"))
				<< logText();
			EXPECT_FALSE(logged("Couldn't write log file")) << logText();
			EXPECT_TRUE(treeOf(out) == before) << "nothing is moved, replaced or removed";
		}
	}
}


TEST_F(FmuHostTable, DirectoryTheFmuDidNotMakeInItsOutputRootIsRefusedAndKept) {
	// log/, var/ or results/ without the FMU's marker in a root it made (the user's own): the set-up
	// is refused naming it, and every file stays as it was, also those of the earlier instance
	writeProject("1 h");
	int n = 0;
	for (const char * sub : { "log", "var", "results" }) {
		for (const bool earlier : { true, false }) {
			SCOPED_TRACE(std::string(sub) + (earlier ? " beside an earlier instance's" : " in an empty root"));
			const fs::path out = fs::path(m_dir.str()) / ("unmarked" + std::to_string(n++));
			fmi2Component a = start("a", out);
			ASSERT_NE(a, nullptr);
			if (earlier) {
				double t = 0;
				std::size_t next = 0;
				ASSERT_NO_FATAL_FAILURE(stepTo(a, t, 2*3600, { 3600 }, next, false));
			}
			m_lib.FreeInstance(a);
			if (!earlier)
				for (const char * made : { "log", "var", "results" })
					fs::remove_all(out / made);
			fs::remove_all(out / sub);
			fs::create_directory(out / sub);
			std::ofstream(out / sub / "plot.txt") << "the user's plot";
			const std::map<std::string, std::string> before = treeOf(out);
			const std::vector<std::string> rootEntries = entriesOf(out);

			LOG.clear();
			fmi2Component b = instantiate("b");
			ASSERT_NE(b, nullptr);
			EXPECT_EQ(initialize(b, out), fmi2Error) << logText();
			m_lib.FreeInstance(b);
			EXPECT_TRUE(logged("Directory '" + (out / sub).string() + "' holds '" + (out / sub / "plot.txt").string()
							   + "', which the FMU did not write (the only such entry): it is not cleared."))
				<< logText();
			EXPECT_TRUE(treeOf(out) == before) << "nothing is moved, replaced or removed";
			EXPECT_EQ(entriesOf(out), rootEntries);
		}
	}
}


// ---- Output roots an earlier version left ----

/*! An earlier version marked log, var and results before the root: a root holding these alone,
	each with the FMU's marker, is the FMU's, and the next instance sets it up as an earlier
	instance's and runs; one with anything else beside them is refused and left as it is. */
TEST_F(FmuHostTable, RootOfAnEarlierVersionWithItsMarkedFoldersOnlyIsTakenUp) {
	writeProject("1 h");
	const std::string marker = ".korvina-fmu-output";
	const struct {
		const char *				what;
		std::vector<std::string>	kept;		// the folders left of the earlier instance's
		bool						logFiles;	// with the files in log, else its marker alone
		const char *				userFile;	// beside them in the root (empty: none)
	} cases[] = {
		{ "a log holding its marker alone", { "log" }, false, "" },
		{ "a log with its files", { "log" }, true, "" },
		{ "log, var and results with their files", { "log", "var", "results" }, true, "" },
		{ "log, var and results beside the user's file", { "log", "var", "results" }, true, "notes.txt" },
		{ "log, var and results, the user's file in log", { "log", "var", "results" }, true, "log/mine.txt" },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		const fs::path out = fs::path(m_dir.str()) / ("earlier" + std::to_string(n++));
		ASSERT_NO_FATAL_FAILURE(runEarlierInstance(out, 2*3600));
		fs::remove(out / marker);
		for (const char * sub : { "log", "var", "results" })
			if (std::find(c.kept.begin(), c.kept.end(), sub) == c.kept.end())
				fs::remove_all(out / sub);
		if (!c.logFiles)
			for (const fs::directory_entry & e : fs::directory_iterator(out / "log"))
				if (e.path().filename() != marker)
					fs::remove(e.path());
		if (*c.userFile != '\0')
			std::ofstream(out / c.userFile) << "the user's";
		const std::map<std::string, std::string> before = treeOf(out);

		LOG.clear();
		fmi2Component b = instantiate("b");
		ASSERT_NE(b, nullptr);
		const fmi2Status status = initialize(b, out);
		if (*c.userFile == '\0') {
			EXPECT_EQ(status, fmi2OK) << logText();
			double t = 0;
			std::size_t next = 0;
			ASSERT_NO_FATAL_FAILURE(stepTo(b, t, 3600, { 3600 }, next, false));
			EXPECT_TRUE(fs::is_regular_file(out / marker));
		}
		else {
			EXPECT_EQ(status, fmi2Error);
			EXPECT_TRUE(logged("which the FMU did not write")) << logText();
			// (once freed: a refused set-up holds the root's lock until then)
			m_lib.FreeInstance(b);
			b = nullptr;
			EXPECT_TRUE(treeOf(out) == before) << "nothing is moved, replaced or removed";
		}
		if (b != nullptr)
			m_lib.FreeInstance(b);
	}
}


// The warnings of the run's file handling reach the host's logger in category "warning", once
// each, as they reach the instance's log file: a record of the inputs that cannot be written, files
// of the earlier instance that cannot all be removed (the folder they are left in is named; the
// next instance removes it).
TEST_F(FmuHostTable, WarningsOfTheRunsFilesReachTheHostAsTheLogFile) {
	writeProject("1 h");
	const std::string recordSaid = "Cannot write the record of the run's inputs '<root>/var/inputs.txt'";
	const std::string leftSaid = "'<root>/.earlier-output.discarded'";
	const struct {
		const char *	what;
		bool			earlier;		// an earlier instance ran in the output root
		const char *	fullFile;		// the file whose writes fail (empty: none)
		const char *	failingRemoval;	// the end of the path whose removal fails once (empty: none)
		std::string		said;			// part of the warning ("<root>" the output root)
	} cases[] = {
		{ "record of the inputs not writable", false, "var/inputs.txt*", "", recordSaid },
		{ "record not writable over the earlier instance's", true, "var/inputs.txt*", "", recordSaid },
		{ "a log file of the earlier instance not removable", true, "", "/.earlier-output.discarded/log/screenlog.txt",
		  leftSaid },
		{ "the emptied log folder of the earlier instance not removable", true, "", "/.earlier-output.discarded/log",
		  leftSaid },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		const fs::path out = fs::path(m_dir.str()) / ("warned" + std::to_string(n++));
		if (c.earlier) {
			ASSERT_NO_FATAL_FAILURE(runEarlierInstance(out));
		}
		const std::string said = replaced(c.said, "<root>", out.string());

		LOG.clear();
		fmi2Component b = instantiate("b");
		ASSERT_NE(b, nullptr);
		FULL_FILE_NAME = c.fullFile;
		FAILING_REMOVAL = c.failingRemoval;
		EXPECT_EQ(initialize(b, out), fmi2OK) << logText();
		const bool armed = !FAILING_REMOVAL.empty();
		FAILING_REMOVAL.clear();
		double t = 0;
		std::size_t next = 0;
		ASSERT_NO_FATAL_FAILURE(stepTo(b, t, 2*3600, { 3600 }, next, false));
		FULL_FILE_NAME.clear();
		EXPECT_EQ(m_lib.Terminate(b), fmi2OK) << logText();
		m_lib.FreeInstance(b);
		EXPECT_FALSE(armed) << "the removal failed";

		int warned = 0;
		for (const LogEntry & e : LOG) {
			if (e.status == fmi2Warning) {
				EXPECT_EQ(e.category, "warning") << e.text;
			}
			if (e.status == fmi2Error) {
				EXPECT_EQ(e.category, "error") << e.text;
			}
			if (e.text.find(said) != std::string::npos) {
				++warned;
				EXPECT_EQ(e.status, fmi2Warning) << e.text;
			}
		}
		EXPECT_EQ(warned, 1) << said << "\n" << logText();
		EXPECT_NE(readFile(out / "log" / "screenlog.txt").find(said), std::string::npos) << said;

		if (*c.failingRemoval != '\0') {
			LOG.clear();
			fmi2Component d = start("d", out);
			ASSERT_NE(d, nullptr);
			m_lib.FreeInstance(d);
			EXPECT_FALSE(fs::exists(out / ".earlier-output.discarded")) << logText();
			EXPECT_FALSE(logged(said)) << logText();
		}
	}
}


// A message of the set-up before the instance has its log file (the working directory that a
// relative output root stands on is gone) reaches the host too.
TEST_F(FmuHost, SetUpMessageBeforeTheLogFileReachesTheHost) {
	const fs::path gone = fs::path(m_dir.str()) / "gone";
	fs::create_directories(gone);
	const fs::path before = fs::current_path();
	ASSERT_EQ(::chdir(gone.c_str()), 0);
	fs::remove(gone);
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr);
	const fmi2Status status = initialize(c, "out");
	m_lib.FreeInstance(c);
	ASSERT_EQ(::chdir(before.c_str()), 0);
	EXPECT_EQ(status, fmi2Error) << logText();
	bool said = false;
	for (const LogEntry & e : LOG)
		if (e.text == "Couldn't deduce user directory.") {
			said = true;
			EXPECT_EQ(e.status, fmi2Error);
			EXPECT_EQ(e.category, "error");
		}
	EXPECT_TRUE(said) << logText();
}


// A folder of the output root replaced while an instance sets up over an earlier instance's files:
// var/ by a copy of itself, log/ or results/ by a link to a user's folder (also in the moment
// between the making of a new folder and its holding). Nothing of the user's folder changes, every
// result file of the earlier instance stays whole, and where it is hidden the host is told where.
// The whole sweep with KORVINA_FULL_SWEEP set; else a seeded sample.
TEST_F(FmuHostTable, FolderReplacedDuringTheSetUpGetsNothingWrittenAndTheEarlierFilesAreNamed) {
	writeProject("1 h");
	const fs::path base = fs::path(m_dir.str()) / "folders";
	const fs::path earlier = base / "earlier";
	fs::create_directories(base / "user");
	std::ofstream(base / "user" / "progress.tsv") << USERS_TEXT;
	std::ofstream(base / "user" / "GeometryInfo.txt") << USERS_TEXT;
	const std::map<std::string, std::string> users = contentsBelow(base / "user");
	ASSERT_NO_FATAL_FAILURE(runEarlierInstance(earlier));
	std::map<std::string, std::string> earlierResults;
	for (const auto & file : contentsBelow(earlier))
		if (fs::path(file.first).extension() == ".k6o")
			earlierResults.insert(file);
	ASSERT_FALSE(earlierResults.empty());
	bool setUpFailed = false;
	long setUpCalls = 0;
	auto run = [&](const fs::path & out) {
		fmi2Component b = instantiate("b");
		EXPECT_NE(b, nullptr);
		if (b == nullptr)
			return false;
		setUpFailed = initialize(b, out) != fmi2OK;
		setUpCalls = LOSE_COUNT;
		bool failed = setUpFailed || setReal(b, 101, outdoorTemperature(0)) != fmi2OK
			|| m_lib.DoStep(b, 0, 3600, fmi2False) != fmi2OK || m_lib.Terminate(b) != fmi2OK;
		m_lib.FreeInstance(b);
		return failed;
	};
	const fs::path counted = base / "count";
	fs::copy(earlier, counted, fs::copy_options::recursive);
	loseRootAt(counted, RootLoss::VarCopied, std::numeric_limits<long>::max());
	ASSERT_FALSE(run(counted)) << logText();
	LOSE_AT = 0;
	const long calls = setUpCalls;
	const bool whole = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	std::mt19937 random(20261222);
	const struct { const char * what; RootLoss kind; } kinds[] = {
		{ "var replaced by a copy", RootLoss::VarCopied },
		{ "log replaced by a link to a user's folder", RootLoss::LogLinked },
		{ "results replaced by a link to a user's folder", RootLoss::ResultsLinked },
	};
	// (the sample: each call of the set-up's first part that makes, renames or removes an entry and
	// the one after it, where a folder made is held, and a few others)
	std::set<long> sample;
	for (const long c : changingCalls())
		if (c <= 400)
			sample.insert({ c, c + 1 });
	int round = 0;
	for (const auto & k : kinds)
	for (long n = 1; n <= calls; ++n) {
		if (!whole && sample.count(n) == 0 && std::uniform_int_distribution<long>(0, 199)(random) != 0)
			continue;
		SCOPED_TRACE(std::string(k.what) + " at file call " + std::to_string(n) + " of the set-up's "
					 + std::to_string(calls));
		const fs::path out = base / std::to_string(round++);
		fs::copy(earlier, out, fs::copy_options::recursive);
		LOG.clear();
		loseRootAt(out, k.kind, n);
		const bool failed = run(out);
		LOSE_AT = 0;
		EXPECT_EQ(contentsBelow(base / "user"), users) << "the user's folder was changed\n" << logText();
		if (!LOSE_FIRED) {
			fs::remove_all(out);
			continue;
		}
		// (a folder replaced before the set-up holds it is taken as the user's own, and one replaced
		// after its last write is not told: neither is checked for the status)
		static_cast<void>(failed);
		// (whole somewhere below the root; where only in a hidden folder, that folder is named)
		const std::map<std::string, std::string> now = contentsBelow(out);
		for (const auto & file : earlierResults) {
			std::vector<std::string> places;
			bool shown = false;
			for (const auto & entry : now)
				if (entry.second == file.second) {
					places.push_back(entry.first);
					shown = shown || (entry.first.find("/.") == std::string::npos && entry.first[0] != '.');
				}
			EXPECT_FALSE(places.empty()) << file.first << " is lost\n" << logText();
			if (shown || places.empty())
				continue;
			const std::string folder = (out / fs::path(places.front()).parent_path()).string();
			EXPECT_NE(logText().find("'" + folder + "'"), std::string::npos)
				<< file.first << " is only in '" << folder << "', unnamed\n" << logText();
		}
		fs::remove_all(out);
	}
}
