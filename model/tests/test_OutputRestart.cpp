// The output state in the restart data: Mean, Integral, Min and Max outputs of a continued run
// write the same rows as an uninterrupted run, whether the first run ended mid-interval or was
// killed; the data round-trip exactly and foreign data are refused.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>
#include <ZEK/OutputRootLock.h>

#include <KORVINA/ArgParser.h>
#include <KORVINA/InputRecord.h>
#include <KORVINA/OutputFile.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/SolverControlFramework.h>
#include <ODEKIT/SolverSession.h>
#include <ODEKIT/StatisticsFileNames.h>
#include <ODEKIT/StatisticsFormat.h>

#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/RunningProcess.h>
#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

using namespace KORVINA_MODEL;

namespace {

/*! When positive: the process ends at once (as killed) after that many more renames below an
	output root's results or var folder. */
int RENAMES_UNTIL_KILL = 0;
/*! When positive: the process ends at once (as killed) after that many more earlier log files set
	aside ("log/<name>.tmp<pid>.tmp<pid>"). */
int LOG_FILES_SET_ASIDE_UNTIL_KILL = 0;

/*! When positive: the last of that many more renames below an output root's results or var
	folder fails with ENOSPC, renaming nothing (a full disk). */
int RENAMES_UNTIL_FAILURE = 0;

/*! What happens with the rename that ends the first-row commit of a fresh run (the one of the
	record of its inputs): the process ends at once after it, or the disk is full from then on. */
enum class AfterTheRecord { Nothing, Kill, DiskFull };
AfterTheRecord AFTER_THE_RECORD = AfterTheRecord::Nothing;
/*! The full disk from the rename of the record on (see AFTER_THE_RECORD). */
std::unique_ptr<KorvinaTest::FullDisk> DISK_FULL_AFTER_THE_RECORD;

/*! When not empty: a rename whose source path holds it fails with ENOSPC, renaming nothing. */
std::string RENAME_REFUSED_FROM;

/*! When not empty: a removal of a path that holds it fails with EACCES, removing nothing. */
std::string REMOVAL_REFUSED_OF;

/*! When not empty: a folder whose path ends with it cannot be listed (EIO). */
std::string LISTING_FAILS_OF;

/*! When not empty: a rename whose source path ends with it fails with ENOSPC, renaming nothing. */
std::string RENAME_REFUSED_ENDING;

/*! When positive: the output root ROOT_TO_LOSE is renamed (to its name with ".renamed") right
	before the last of that many more renames below an output root's results or var folder. */
int RENAMES_UNTIL_ROOT_LOST = 0;
std::string ROOT_TO_LOSE;
/*! How the root ROOT_TO_LOSE loses its name; moved: copied to its name with ".moved" and removed,
	as a move to another file system does; log folder renamed: only the root's log folder renamed
	(to "log.old"), the root keeping its name and lock file; log folder moved: only the log folder
	moved to another file system, its copy put at "log.old" for the test to read. */
enum class RootLoss { Renamed, Removed, LockFileRemoved, Moved, LogFolderRenamed, LogFolderLinked, LogFolderCopied,
	ResultsFolderRenamed, VarFolderRenamed, LogFolderAndRootRenamed, LockFileRemovedAndLogFolderRenamed,
	LogFolderMoved };
RootLoss ROOT_LOSS = RootLoss::Renamed;
/*! A folder of the user's with files of its own at the log files' names: the log folder linked is
	renamed to "log.old" and a link to this folder put at its name. */
std::string USERS_FOLDER;
/*! The log folder copied: the copy put at its name (the log folder renamed to "log.old"), and the
	files it held then. */
std::map<std::string, std::string> COPY_AT_LOSS;

/*! Every regular file in the folder (none: empty) by its name, with its bytes. */
std::map<std::string, std::string> filesOf(const std::string & folder) {
	std::map<std::string, std::string> files;
	std::error_code ec;
	for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
		if (it->is_regular_file()) {
			std::ifstream in(it->path());
			std::stringstream bytes;
			bytes << in.rdbuf();
			files[it->path().filename().string()] = bytes.str();
		}
	return files;
}

/*! When positive: the output root ROOT_TO_LOSE loses its name as ROOT_LOSS says right before the
	last of that many more renames, removals and links of entries below it (in any of its folders);
	FILE_CHANGES_SEEN counts them all. */
int FILE_CHANGES_UNTIL_ROOT_LOST = 0;
int FILE_CHANGES_SEEN = 0;

void loseRoot() {
	if (ROOT_LOSS == RootLoss::Removed)
		std::filesystem::remove_all(ROOT_TO_LOSE);
	else if (ROOT_LOSS == RootLoss::LockFileRemoved)
		std::filesystem::remove(ROOT_TO_LOSE + "/" + ZEK::OutputRootLock::FILE_NAME);
	else if (ROOT_LOSS == RootLoss::LogFolderRenamed)
		std::filesystem::rename(ROOT_TO_LOSE + "/log", ROOT_TO_LOSE + "/log.old");
	else if (ROOT_LOSS == RootLoss::LogFolderAndRootRenamed) {
		std::filesystem::rename(ROOT_TO_LOSE + "/log", ROOT_TO_LOSE + "/log.old");
		std::filesystem::rename(ROOT_TO_LOSE, ROOT_TO_LOSE + ".renamed");
	}
	else if (ROOT_LOSS == RootLoss::LockFileRemovedAndLogFolderRenamed) {
		std::filesystem::remove(ROOT_TO_LOSE + "/" + ZEK::OutputRootLock::FILE_NAME);
		std::filesystem::rename(ROOT_TO_LOSE + "/log", ROOT_TO_LOSE + "/log.old");
	}
	else if (ROOT_LOSS == RootLoss::ResultsFolderRenamed)
		std::filesystem::rename(ROOT_TO_LOSE + "/results", ROOT_TO_LOSE + "/results.old");
	else if (ROOT_LOSS == RootLoss::VarFolderRenamed)
		std::filesystem::rename(ROOT_TO_LOSE + "/var", ROOT_TO_LOSE + "/var.old");
	else if (ROOT_LOSS == RootLoss::LogFolderLinked) {
		std::filesystem::rename(ROOT_TO_LOSE + "/log", ROOT_TO_LOSE + "/log.old");
		std::filesystem::create_directory_symlink(USERS_FOLDER, ROOT_TO_LOSE + "/log");
	}
	else if (ROOT_LOSS == RootLoss::LogFolderCopied) {
		std::filesystem::copy(ROOT_TO_LOSE + "/log", ROOT_TO_LOSE + "/log.copy", std::filesystem::copy_options::recursive);
		std::filesystem::rename(ROOT_TO_LOSE + "/log", ROOT_TO_LOSE + "/log.old");
		std::filesystem::rename(ROOT_TO_LOSE + "/log.copy", ROOT_TO_LOSE + "/log");
		COPY_AT_LOSS = filesOf(ROOT_TO_LOSE + "/log");
	}
	else if (ROOT_LOSS == RootLoss::Moved) {
		std::filesystem::copy(ROOT_TO_LOSE, ROOT_TO_LOSE + ".moved", std::filesystem::copy_options::recursive);
		std::filesystem::remove_all(ROOT_TO_LOSE);
	}
	else if (ROOT_LOSS == RootLoss::LogFolderMoved) {
		std::filesystem::copy(ROOT_TO_LOSE + "/log", ROOT_TO_LOSE + "/log.old", std::filesystem::copy_options::recursive);
		std::filesystem::remove_all(ROOT_TO_LOSE + "/log");
	}
	else
		std::filesystem::rename(ROOT_TO_LOSE, ROOT_TO_LOSE + ".renamed");
}

/*! Counts a rename, removal or link of the entry at path (see FILE_CHANGES_UNTIL_ROOT_LOST). */
void fileChange(const std::string & path) {
	if (ROOT_TO_LOSE.empty() || path.compare(0, ROOT_TO_LOSE.size() + 1, ROOT_TO_LOSE + "/") != 0)
		return;
	++FILE_CHANGES_SEEN;
	if (FILE_CHANGES_UNTIL_ROOT_LOST > 0 && --FILE_CHANGES_UNTIL_ROOT_LOST == 0)
		loseRoot();
}

bool endsWith(const char * text, const char * end) {
	const std::size_t n = std::strlen(text), m = std::strlen(end);
	return n >= m && std::strcmp(text + n - m, end) == 0;
}

} // namespace

namespace {

/*! The path of the entry name in the open folder dirFd as the *at calls take them (the name itself
	for AT_FDCWD or an absolute name). */
std::string pathAt(int dirFd, const char * name) {
	if (dirFd == AT_FDCWD || name[0] == '/')
		return name;
	char folder[4096];
	const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(dirFd)).c_str(), folder, sizeof(folder) - 1);
	return n > 0 ? std::string(folder, static_cast<std::size_t>(n)) + "/" + name : std::string(name);
}

/*! The fault the renames and removals below give for the paths (0: none, else the errno), and what
	follows a rename done. */
int renameFault(const char * from, const char * to) {
	const bool ofRun = std::strstr(to, "/results/") != nullptr || std::strstr(to, "/var/") != nullptr;
	if (ofRun && RENAMES_UNTIL_ROOT_LOST > 0 && --RENAMES_UNTIL_ROOT_LOST == 0)
		loseRoot();
	fileChange(from);
	if ((ofRun && RENAMES_UNTIL_FAILURE > 0 && --RENAMES_UNTIL_FAILURE == 0)
		|| (!RENAME_REFUSED_FROM.empty() && std::strstr(from, RENAME_REFUSED_FROM.c_str()) != nullptr)
		|| (!RENAME_REFUSED_ENDING.empty() && endsWith(from, RENAME_REFUSED_ENDING.c_str())))
		return ENOSPC;
	return 0;
}

void afterRename(int result, const char * to) {
	const bool ofRun = std::strstr(to, "/results/") != nullptr || std::strstr(to, "/var/") != nullptr;
	if (ofRun && RENAMES_UNTIL_KILL > 0 && --RENAMES_UNTIL_KILL == 0)
		::_exit(137);
	const std::string mark = ".tmp" + std::to_string(static_cast<long long>(::getpid()));
	if (result == 0 && LOG_FILES_SET_ASIDE_UNTIL_KILL > 0 && std::strstr(to, "/log/") != nullptr
		&& endsWith(to, (mark + mark).c_str()) && --LOG_FILES_SET_ASIDE_UNTIL_KILL == 0)
		::_exit(137);
	if (result == 0 && AFTER_THE_RECORD != AfterTheRecord::Nothing && endsWith(to, "/var/inputs.txt")) {
		if (AFTER_THE_RECORD == AfterTheRecord::Kill)
			::_exit(137);
		AFTER_THE_RECORD = AfterTheRecord::Nothing;
		DISK_FULL_AFTER_THE_RECORD.reset(new KorvinaTest::FullDisk(1));
	}
}

bool removalRefused(const std::string & path) {
	return !REMOVAL_REFUSED_OF.empty() && path.find(REMOVAL_REFUSED_OF) != std::string::npos;
}

} // namespace

// Every rename of the run's files passes here or in renameat() (below a held output root); the
// executable exports them, so that they take the place of the C library's.
extern "C" int renameat(int fromDir, const char * from, int toDir, const char * to) {
	using RenameatFunction = int (*)(int, const char *, int, const char *);
	static RenameatFunction next = reinterpret_cast<RenameatFunction>(::dlsym(RTLD_NEXT, "renameat"));
	const std::string fromPath = pathAt(fromDir, from);
	const std::string toPath = pathAt(toDir, to);
	if (const int fault = renameFault(fromPath.c_str(), toPath.c_str())) {
		errno = fault;
		return -1;
	}
	const int result = next(fromDir, from, toDir, to);
	afterRename(result, toPath.c_str());
	return result;
}

// (removals below a held output root)
extern "C" int unlinkat(int dirFd, const char * path, int flags) {
	using UnlinkatFunction = int (*)(int, const char *, int);
	static UnlinkatFunction next = reinterpret_cast<UnlinkatFunction>(::dlsym(RTLD_NEXT, "unlinkat"));
	const std::string place = pathAt(dirFd, path);
	fileChange(place);
	if (removalRefused(place)) {
		errno = EACCES;
		return -1;
	}
	return next(dirFd, path, flags);
}

// (links below a held output root: an earlier log file kept aside)
extern "C" int linkat(int fromDir, const char * from, int toDir, const char * to, int flags) {
	using LinkatFunction = int (*)(int, const char *, int, const char *, int);
	static LinkatFunction next = reinterpret_cast<LinkatFunction>(::dlsym(RTLD_NEXT, "linkat"));
	fileChange(pathAt(fromDir, from));
	return next(fromDir, from, toDir, to, flags);
}

extern "C" int rename(const char * from, const char * to) {
	using RenameFunction = int (*)(const char *, const char *);
	static RenameFunction next = reinterpret_cast<RenameFunction>(::dlsym(RTLD_NEXT, "rename"));
	if (const int fault = renameFault(from, to)) {
		errno = fault;
		return -1;
	}
	const int result = next(from, to);
	afterRename(result, to);
	return result;
}

// Every removal by name passes here too (std::filesystem::remove() calls it).
extern "C" int remove(const char * path) {
	using RemoveFunction = int (*)(const char *);
	static RemoveFunction next = reinterpret_cast<RemoveFunction>(::dlsym(RTLD_NEXT, "remove"));
	fileChange(path);
	if (removalRefused(path)) {
		errno = EACCES;
		return -1;
	}
	return next(path);
}

namespace {

/*! True when the folder at path is one whose listing fails (see LISTING_FAILS_OF). */
bool listingFails(std::string folder) {
	while (folder.size() > 1 && folder.back() == '/')
		folder.pop_back();
	return !LISTING_FAILS_OF.empty() && endsWith(folder.c_str(), LISTING_FAILS_OF.c_str());
}

} // namespace

// Every listing of a folder starts in one of these (std::filesystem::directory_iterator opens
// the folder by name or by a descriptor).
extern "C" DIR * opendir(const char * path) {
	using OpendirFunction = DIR * (*)(const char *);
	static OpendirFunction next = reinterpret_cast<OpendirFunction>(::dlsym(RTLD_NEXT, "opendir"));
	if (listingFails(path)) {
		errno = EIO;
		return nullptr;
	}
	return next(path);
}

extern "C" DIR * fdopendir(int fd) {
	using FdopendirFunction = DIR * (*)(int);
	static FdopendirFunction next = reinterpret_cast<FdopendirFunction>(::dlsym(RTLD_NEXT, "fdopendir"));
	if (!LISTING_FAILS_OF.empty()) {
		char path[4096];
		const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof(path) - 1);
		if (n > 0 && listingFails(std::string(path, static_cast<std::size_t>(n)))) {
			errno = EIO;
			return nullptr;
		}
	}
	return next(fd);
}

namespace {

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

std::string fixture(const std::string & name) {
	return readFile(std::string(KORVINA_TEST_DATA_DIR) + "/" + name);
}

const char * const FULL_DURATION = "<ZEK:Parameter name=\"Duration\" unit=\"h\">72</ZEK:Parameter>";

/*! The project with another duration (hours). */
std::string withDuration(const std::string & project, int hours) {
	std::string text = project;
	const std::size_t pos = text.find(FULL_DURATION);
	EXPECT_NE(pos, std::string::npos);
	if (pos != std::string::npos)
		text.replace(pos, std::strlen(FULL_DURATION),
					 "<ZEK:Parameter name=\"Duration\" unit=\"h\">" + std::to_string(hours) + "</ZEK:Parameter>");
	return text;
}

/*! The wall under a sinusoidal outside climate in its own folder, run through the model and the
	solver framework as the solver program does it. */
struct SineWallRun {
	SineWallRun(const KorvinaTest::ScratchDir & dir, const std::string & folder, const std::string & project) :
		m_dir(dir), m_folder(folder)
	{
		dir.write(folder + "/out_Masonry_2002.m6", fixture("out_Masonry_2002.m6"));
		m_projectFile = dir.write(folder + "/wall.k6p", project);
	}

	void rewrite(const std::string & project) {
		m_dir.write(m_folder + "/" + std::filesystem::path(m_projectFile).filename().string(), project);
	}

	/*! The project saved as "<name>.k6p" beside the first one, its results still in the root of the
		first one ("<folder>/wall", given on the command line). */
	void saveAs(const std::string & name, const std::string & project) {
		m_projectFile = m_dir.write(m_folder + "/" + name + ".k6p", project);
		m_outputDir = m_dir.path(m_folder + "/wall");
	}

	/*! Integrates to the end, continuing from the restart file when asked; restart mode 2 keeps
		every block. */
	void run(bool restart = false, unsigned int restartMode = 1) {
		KORVINA::ArgParser args;
		std::vector<const char *> argv = { "KorvinaSolver" };
		if (restart)
			argv.push_back("-r");
		const std::string outputDir = "--output-dir=" + m_outputDir;
		if (!m_outputDir.empty())
			argv.push_back(outputDir.c_str());
		argv.push_back(m_projectFile.c_str());
		args.parse(static_cast<int>(argv.size()), argv.data());
		Model model;
		model.setupDirectories(args, args.m_projectFile, m_lock);
		model.init(args);
		ODEKIT::SolverControlFramework framework(model.modelInterface());
		framework.m_logDir = model.dirs().logDir;
		framework.m_restartFilename = restartFile();
		framework.m_restartMode = restartMode;
		framework.restart(restart ? -1 : 0);
	}

	/*! The messages of a continuation that is refused, one per line; a failure when it continues. */
	std::string refusedContinuation() {
		std::string message;
		try {
			run(true);
			ADD_FAILURE() << "continued";
		}
		catch (const ZEK::Exception & ex) {
			for (const std::string & m : KorvinaTest::messages(ex))
				message += m + "\n";
		}
		return message;
	}

	/*! Sets a fresh run up as run() does, then integrates it with the disk full: no file grows. */
	void runOnADiskFullAfterTheSetUp() {
		KORVINA::ArgParser args;
		std::vector<const char *> argv = { "KorvinaSolver", m_projectFile.c_str() };
		args.parse(static_cast<int>(argv.size()), argv.data());
		Model model;
		model.setupDirectories(args, args.m_projectFile);
		model.init(args);
		ODEKIT::SolverControlFramework framework(model.modelInterface());
		framework.m_logDir = model.dirs().logDir;
		framework.m_restartFilename = restartFile();
		KorvinaTest::FullDisk disk(1);
		framework.restart(0);
	}

	std::string restartFile() const { return m_dir.path(m_folder + "/wall/var/restart.bin"); }

	std::unique_ptr<TABLO::Tablo> read(const std::string & output) const {
		std::unique_ptr<TABLO::Tablo> t(new TABLO::Tablo);
		t->read(m_dir.path(m_folder + "/wall/results/" + output + ".k6o"));
		return t;
	}

	const KorvinaTest::ScratchDir &	m_dir;
	std::string						m_folder;
	std::string						m_projectFile;
	KorvinaTest::MessageRecorder	m_messages;
	/*! When set, run() holds the output root with it, as the solver program does. */
	ZEK::OutputRootLock *			m_lock = nullptr;
	/*! The output root given on the command line; empty: the project's own. */
	std::string						m_outputDir;
};

/*! The daily outputs with the tolerance of a continued run against an uninterrupted one: the
	continued run takes other steps, and the outputs condense step-end values (the rectangle rule
	of the mean and the integral, the extremes over step ends). The outside temperature swings by
	10 K around 5 C, the outside flux by about 100 W/m2; its integral reaches about 1e7 J/m2. */
struct DailyOutput {
	const char *	name;
	double			tolerance;
};

const DailyOutput DAILY_OUTPUTS[] = {
	{ "TemperatureDailyMean", 0.05 },
	{ "HeatFluxDailyMax", 0.3 },
	{ "HeatFluxDailyMin", 0.3 },
	{ "HeatFluxDailyIntegral", 3e4 },
};

void expectSameDailyRows(const SineWallRun & whole, const SineWallRun & continued) {
	for (const DailyOutput & o : DAILY_OUTPUTS) {
		SCOPED_TRACE(o.name);
		std::unique_ptr<TABLO::Tablo> a = whole.read(o.name);
		std::unique_ptr<TABLO::Tablo> b = continued.read(o.name);
		ASSERT_EQ(a->m_timePoints, (std::vector<double>{ 0, 86400, 172800, 259200 }));
		ASSERT_EQ(b->m_timePoints, a->m_timePoints);
		for (unsigned int i = 1; i < a->m_timePoints.size(); ++i)
			EXPECT_NEAR(b->data(i)[0], a->data(i)[0], o.tolerance) << "day " << i;
	}
}

/*! Time of every block of a restart file with its byte length per block. */
std::vector<double> blockTimes(const std::string & path, std::size_t & blockLength) {
	const std::string bytes = readFile(path);
	std::uint32_t count = 0;
	std::memcpy(&count, bytes.data() + 8, 4);
	blockLength = 12 + 8*static_cast<std::size_t>(count);
	std::vector<double> times;
	for (std::size_t pos = 0; pos + blockLength <= bytes.size(); pos += blockLength) {
		double t = 0;
		std::memcpy(&t, bytes.data() + pos, 8);
		times.push_back(t);
	}
	return times;
}

} // namespace


TEST(OutputRestart, RunContinuedFromTheEndOfAShorterRunWritesTheUninterruptedRows) {
	const std::string project = fixture("output_restart/wall.k6p");
	KorvinaTest::ScratchDir dir;
	SineWallRun whole(dir, "whole", project);
	whole.run();

	// the first run ends in the middle of the second day; the continued run reaches the third
	SineWallRun parts(dir, "parts", withDuration(project, 36));
	parts.run();
	EXPECT_EQ(parts.read("TemperatureDailyMean")->m_timePoints, (std::vector<double>{ 0, 86400 }));
	parts.rewrite(project);
	parts.run(true);
	expectSameDailyRows(whole, parts);
}


TEST(OutputRestart, CopiesOfARunKilledDuringACheckPointAreRemoved) {
	const std::string project = fixture("output_restart/wall.k6p");
	KorvinaTest::ScratchDir dir;
	SineWallRun run(dir, "run", withDuration(project, 24));
	run.run();
	// the copy of a process that no longer runs goes; one of a running process and other names stay
	const pid_t child = ::fork();
	if (child == 0)
		::_exit(0);
	ASSERT_GT(child, 0);
	::waitpid(child, nullptr, 0);
	const std::string stale = run.restartFile() + ".tmp" + std::to_string(child);
	const std::string running = run.restartFile() + ".tmp" + std::to_string(::getppid());
	const std::string other = run.restartFile() + ".tmpx";
	for (const std::string & path : { stale, running, other })
		std::ofstream(path) << "partial";
	run.run(true);
	EXPECT_FALSE(std::filesystem::exists(stale));
	EXPECT_TRUE(std::filesystem::exists(running));
	EXPECT_TRUE(std::filesystem::exists(other));
}


TEST(OutputRestart, EveryCorruptedWordOfARestartFileIsRefusedOrContinuesSoundly) {
	// every 8-byte word of a restart file (a seeded sample in CI, all with KORVINA_FULL_SWEEP=1) set
	// to NaN, a huge value or a value an hour later: the continued run is refused, or its result
	// files hold every output time once, in order, with numbers
	const std::string project = withDuration(fixture("output_restart/wall.k6p"), 48);
	KorvinaTest::ScratchDir dir;
	SineWallRun first(dir, "first", withDuration(fixture("output_restart/wall.k6p"), 30));
	first.run();
	const std::string restart = readFile(first.restartFile());
	const std::string results = first.m_dir.path("first/wall/results");
	std::map<std::string, std::string> resultFiles;
	for (const auto & entry : std::filesystem::directory_iterator(results))
		resultFiles[entry.path().filename().string()] = readFile(entry.path().string());
	first.rewrite(project);
	const bool full = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	std::mt19937 random(90);
	std::size_t tried = 0, refused = 0;
	for (std::size_t word = 0; word < restart.size() / 8; ++word) {
		if (!full && random() % 3 != 0)
			continue;
		double stored = 0;
		std::memcpy(&stored, restart.data() + 8*word, 8);
		for (double value : { std::numeric_limits<double>::quiet_NaN(), 1e300, stored + 3600 }) {
			std::string bytes = restart;
			std::memcpy(&bytes[8*word], &value, 8);
			if (bytes == restart)
				continue;
			++tried;
			dir.write("first/wall/var/restart.bin", bytes);
			for (const auto & file : resultFiles)
				dir.write("first/wall/results/" + file.first, file.second);
			bool ok = true;
			try {
				first.run(true);
			}
			catch (ZEK::Exception &) {
				ok = false;
			}
			if (!ok) {
				++refused;
				continue;
			}
			for (const auto & file : resultFiles) {
				if (file.first.size() < 4 || file.first.compare(file.first.size() - 4, 4, ".k6o") != 0)
					continue;
				TABLO::Tablo t;
				t.read(ZEK::Path(results + "/" + file.first));
				for (std::size_t r = 1; r < t.m_timePoints.size(); ++r)
					ASSERT_GT(t.m_timePoints[r], t.m_timePoints[r - 1]) << file.first << ", word " << word << " = " << value;
				ASSERT_FALSE(t.m_timePoints.empty());
				EXPECT_NEAR(t.m_timePoints.back(), 48*3600.0, 1e-6) << file.first << ", word " << word << " = " << value;
				for (std::size_t r = 0; r < t.m_timePoints.size(); ++r)
					for (unsigned int c = 0; c < t.m_nValues; ++c)
						ASSERT_TRUE(std::isfinite(t.data(r)[c])) << file.first << ", word " << word << " = " << value;
			}
		}
	}
	std::cout << "[ sweep    ] " << tried << " corrupted restart files, " << refused << " refused, of "
			  << restart.size() / 8 << " words" << std::endl;
}


TEST(OutputRestart, RunContinuedAfterAKillWritesTheUninterruptedRows) {
	const std::string project = fixture("output_restart/wall.k6p");
	KorvinaTest::ScratchDir dir;
	SineWallRun whole(dir, "whole", project);
	whole.run();

	// a run killed in the middle of the second day: its restart file ends with the block after
	// 42 h, or with a block cut short by the kill; its result files already hold later rows
	for (bool torn : { false, true }) {
		SCOPED_TRACE(torn ? "torn block" : "complete blocks");
		const std::string folder = torn ? "torn" : "killed";
		SineWallRun killed(dir, folder, project);
		killed.run(false, 2);
		std::size_t blockLength = 0;
		const std::vector<double> times = blockTimes(killed.restartFile(), blockLength);
		std::size_t kept = 0;
		while (kept < times.size() && times[kept] < 42*3600.0)
			++kept;
		ASSERT_LT(kept + 1, times.size());
		const double tKill = times[kept];
		ASSERT_LT(tKill, 48*3600.0) << "a block in the middle of the day";
		std::filesystem::resize_file(killed.restartFile(), (kept + 1)*blockLength + (torn ? blockLength/2 : 0));

		killed.run(true, 2);
		expectSameDailyRows(whole, killed);
		// the rows after the block the run continued from were written once again, the others kept
		EXPECT_EQ(killed.read("TemperatureProfile")->m_timePoints, whole.read("TemperatureProfile")->m_timePoints);
		// the continued run appended its blocks behind the last complete one
		const std::vector<double> after = blockTimes(killed.restartFile(), blockLength);
		ASSERT_GT(after.size(), kept + 1);
		EXPECT_EQ(after[kept], tKill);
		EXPECT_GT(after[kept + 1], tKill);
		EXPECT_EQ(after.back(), 72*3600.0);
		EXPECT_EQ(std::filesystem::file_size(killed.restartFile()) % blockLength, 0u);
	}
}


TEST(OutputRestart, OutputStateRoundTripsAndForeignDataAreRefused) {
	// a Mean output and a Max output with two columns each, the last step beyond the end time
	ModelImpl model;
	KORVINA::Interval & interval = model.m_project.m_init.m_interval;
	interval.m_para[KORVINA::Interval::IP_DURATION].set("Duration", 3600.0);
	model.m_outputFiles.resize(3);
	OutputFileState & mean = model.m_outputFiles[0];
	mean.m_timeType = KORVINA::OutputFile::OTT_MEAN;
	mean.m_integrals = { 10, 20 };
	mean.m_lastValues = { 1, 2 };
	mean.m_integralsAtLastOutput = { 5, 6 };
	mean.m_lastOutputTime = 1800;
	OutputFileState & max = model.m_outputFiles[2];
	max.m_timeType = KORVINA::OutputFile::OTT_MAX;
	max.m_integrals = { -1e300, -1e300 };
	max.m_lastValues = { 7, 8 };
	max.m_integralsAtLastOutput = { 0, 0 };
	max.m_lastOutputTime = 1800;
	model.m_tLastCompletedStep = 4000;

	std::vector<double> buffer(model.serializationSize()/8, -1);
	void * pos = buffer.data();
	model.serialize(pos);
	EXPECT_EQ(pos, buffer.data()) << "the framework's position is not advanced";

	ModelImpl restored;
	restored.m_outputFiles.resize(3);
	restored.m_outputFiles[0].m_timeType = KORVINA::OutputFile::OTT_MEAN;
	restored.m_outputFiles[0].m_integrals.assign(2, 0);
	restored.m_outputFiles[2].m_timeType = KORVINA::OutputFile::OTT_MAX;
	restored.m_outputFiles[2].m_integrals.assign(2, 0);
	ASSERT_EQ(restored.serializationSize(), model.serializationSize());
	pos = buffer.data();
	restored.deserialize(pos);
	// a state after the end time keeps its integrals: only a run continued from the end time
	// (its integrator there) takes the part of the last step beyond it off
	EXPECT_EQ(restored.m_tLastCompletedStep, 4000);
	const OutputFileState & m = restored.m_outputFiles[0];
	EXPECT_EQ(m.m_integrals, mean.m_integrals);
	EXPECT_EQ(m.m_lastValues, mean.m_lastValues);
	EXPECT_EQ(m.m_integralsAtLastOutput, mean.m_integralsAtLastOutput);
	EXPECT_EQ(m.m_lastOutputTime, 1800);
	const OutputFileState & x = restored.m_outputFiles[2];
	EXPECT_EQ(x.m_lastValues, max.m_lastValues) << "the running maximum";
	EXPECT_EQ(x.m_lastOutputTime, 1800) << "the start of its interval";

	// data of an older layout (integrals only) or damaged data are refused, nothing is changed
	std::vector<double> old = { 1, 2, 3, 4 };
	old.resize(buffer.size(), 0);
	pos = old.data();
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { restored.deserialize(pos); }),
			  "Restart data of the outputs have an unknown layout: they were written by another program version or "
			  "are damaged.|[ModelImpl::deserialize]");
	EXPECT_EQ(restored.m_outputFiles[0].m_integrals, mean.m_integrals);
	EXPECT_EQ(restored.m_tLastCompletedStep, 4000);

	// stored interval start times that are not finite, before the start or after the time of the
	// data: refused with the output's name and every digit, nothing is changed
	restored.m_project.m_outputs.m_outputFiles.resize(3);
	restored.m_project.m_outputs.m_outputFiles[2].m_name = "Peak";
	struct Case { std::size_t at; double value; const char * text; };
	const Case cases[] = {
		{ 2 + 6, -1e12, "Restart data of the outputs hold the invalid interval start time -1e+12 s of "
						"output '1': it must lie between 0 s and the time 4000 s of the data." },
		{ 2 + 6, std::numeric_limits<double>::quiet_NaN(), "interval start time nan s of output '1'" },
		{ 2 + 13, 4000.5, "interval start time 4000.5 s of output 'Peak'" },
		{ 1, std::numeric_limits<double>::infinity(), "the invalid time inf s of the last step." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		std::vector<double> damaged = buffer;
		damaged[c.at] = c.value;
		pos = damaged.data();
		const std::string thrown = KorvinaTest::thrownMessage([&] { restored.deserialize(pos); });
		EXPECT_NE(thrown.find(c.text), std::string::npos) << thrown;
		EXPECT_EQ(restored.m_outputFiles[0].m_lastOutputTime, 1800);
		EXPECT_EQ(restored.m_tLastCompletedStep, 4000);
	}
}


TEST(OutputRestart, AChangedOutputGridIsRefusedNamingTheGridAndTheFile) {
	// the six-hourly grid of a stopped run changed to a coarser, a finer and a shifted grid: the
	// continued run would mix two grids in one file; it is refused and the files stay as they were
	const std::string project = withDuration(fixture("output_restart/wall.k6p"), 48);
	const char * const SIX_HOURLY = "<ZEK:Parameter name=\"StepSize\" unit=\"h\">6</ZEK:Parameter>";
	struct Case { const char * tag; std::string stepSize; const char * reason; };
	const Case cases[] = {
		{ "coarser", "<ZEK:Parameter name=\"StepSize\" unit=\"h\">12</ZEK:Parameter>", "is not one of the grid's times." },
		{ "finer", "<ZEK:Parameter name=\"StepSize\" unit=\"h\">3</ZEK:Parameter>", "has no row." },
		{ "shifted", "<ZEK:Parameter name=\"StepSize\" unit=\"h\">5</ZEK:Parameter>", "is not one of the grid's times." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.tag);
		KorvinaTest::ScratchDir dir;
		SineWallRun first(dir, "run", withDuration(fixture("output_restart/wall.k6p"), 30));
		first.run();
		const std::string results = dir.path("run/wall/results");
		std::map<std::string, std::string> before;
		for (const auto & entry : std::filesystem::directory_iterator(results))
			before[entry.path().filename().string()] = readFile(entry.path().string());
		std::string changed = project;
		const std::size_t pos = changed.find(SIX_HOURLY);
		ASSERT_NE(pos, std::string::npos);
		changed.replace(pos, std::strlen(SIX_HOURLY), c.stepSize);
		first.rewrite(changed);
		auto refusal = [&first]() {
			std::string message = "<no exception>";
			try {
				first.run(true);
			}
			catch (const ZEK::Exception & ex) {
				message.clear();
				for (const std::string & m : KorvinaTest::messages(ex))
					message += m + "\n";
			}
			return message;
		};
		// the record of the run's inputs tells first
		const std::string byRecord = refusal();
		EXPECT_NE(byRecord.find("The project was changed since the run was started: the outputs differ"), std::string::npos)
			<< byRecord;
		for (const auto & file : before)
			EXPECT_EQ(readFile(results + "/" + file.first), file.second) << file.first << " is left as it was";
		// a record that does not tell (as if of the changed project): the rows of the files do
		KORVINA::Project changedProject;
		changedProject.readXML(ZEK::Path(first.m_projectFile));
		KORVINA::InputRecord::of(changedProject, ZEK::Path(first.m_projectFile).parentPath())
			.write(KORVINA::InputRecord::recordFile(ZEK::Path(dir.path("run/wall"))));
		const std::string message = refusal();
		EXPECT_NE(message.find("The output grid 'SixHourly' of output file '"), std::string::npos) << message;
		EXPECT_NE(message.find(results), std::string::npos) << "the file is named: " << message;
		EXPECT_NE(message.find(c.reason), std::string::npos) << message;
		EXPECT_NE(message.find("Start the run again without -r"), std::string::npos) << message;
		for (const auto & file : before)
			EXPECT_EQ(readFile(results + "/" + file.first), file.second) << file.first << " is left as it was";
	}
	// the grid as it was continues
	KorvinaTest::ScratchDir dir;
	SineWallRun same(dir, "same", withDuration(fixture("output_restart/wall.k6p"), 30));
	same.run();
	same.rewrite(project);
	same.run(true);
	EXPECT_EQ(same.read("TemperatureDailyMean")->m_timePoints, (std::vector<double>{ 0, 86400, 172800 }));
}


TEST(OutputRestart, ADamagedLastRestartBlockLeavesTheResultFilesAsTheyWere) {
	// the rows are cut at the restart time before the solver reads the block: a block that does not
	// match its checksum is refused first
	KorvinaTest::ScratchDir dir;
	SineWallRun first(dir, "run", withDuration(fixture("output_restart/wall.k6p"), 30));
	first.run();
	const std::string results = dir.path("run/wall/results");
	std::map<std::string, std::string> before;
	for (const auto & entry : std::filesystem::directory_iterator(results))
		before[entry.path().filename().string()] = readFile(entry.path().string());
	std::string restart = readFile(first.restartFile());
	ASSERT_GT(restart.size(), 40u);
	// the block's time one day earlier: the old rows after it would go
	double t = 0;
	std::memcpy(&t, &restart[0], 8);
	t -= 86400;
	std::memcpy(&restart[0], &t, 8);
	dir.write("run/wall/var/restart.bin", restart);
	first.rewrite(withDuration(fixture("output_restart/wall.k6p"), 48));
	std::string message;
	try {
		first.run(true);
	}
	catch (const ZEK::Exception & ex) {
		for (const std::string & m : KorvinaTest::messages(ex))
			message += m + "\n";
	}
	EXPECT_NE(message.find("does not match its checksum"), std::string::npos) << message;
	EXPECT_NE(message.find(first.restartFile()), std::string::npos) << message;
	for (const auto & file : before)
		EXPECT_EQ(readFile(results + "/" + file.first), file.second) << file.first << " is left as it was";
}


TEST(OutputRestart, ARunSetToEndBeforeTheTimeItReachedIsRefusedLeavingItsFiles) {
	// 36 h were run; the continued run is set to end after 24 h: it would write nothing and record
	// a span that its results do not have
	const std::string project = fixture("output_restart/wall.k6p");
	KorvinaTest::ScratchDir dir;
	SineWallRun run(dir, "run", withDuration(project, 36));
	run.run();
	const std::string root = dir.path("run/wall");
	const std::string record = KORVINA::InputRecord::recordFile(ZEK::Path(root)).str();
	std::map<std::string, std::string> before;
	for (const auto & entry : std::filesystem::directory_iterator(root + "/results"))
		before[entry.path().string()] = readFile(entry.path().string());
	before[record] = readFile(record);
	before[run.restartFile()] = readFile(run.restartFile());
	ASSERT_FALSE(before[record].empty());
	run.rewrite(withDuration(project, 24));
	const std::string message = run.refusedContinuation();
	EXPECT_NE(message.find("The run already reached t = 129600 s"), std::string::npos) << message;
	EXPECT_NE(message.find("a continued run must end later."), std::string::npos) << message;
	for (const auto & file : before)
		EXPECT_EQ(readFile(file.first), file.second) << file.first << " is left as it was";
	// the end of the run itself may be continued to (nothing is left to compute)
	run.rewrite(withDuration(project, 36));
	EXPECT_NO_THROW(run.run(true));
}


TEST(OutputRestart, ARestartFileOfAnotherProjectIsRefusedLeavingTheFiles) {
	// two projects that differ only in the room temperature (20 or 30 C), the same outputs and grid:
	// the other's restart file would continue its state as if it were this project's
	const std::string project = fixture("output_restart/wall.k6p");
	const std::string room = "<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">20</ZEK:Parameter>";
	ASSERT_NE(project.find(room), std::string::npos);
	std::string warm = project;
	warm.replace(warm.find(room), room.size(), "<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">30</ZEK:Parameter>");
	KorvinaTest::ScratchDir dir;
	SineWallRun a(dir, "a", withDuration(project, 24));
	a.run();
	SineWallRun b(dir, "b", withDuration(warm, 24));
	b.run();
	const std::string own = readFile(b.restartFile());
	dir.write("b/wall/var/restart.bin", readFile(a.restartFile()));
	const std::string root = dir.path("b/wall");
	std::map<std::string, std::string> before;
	for (const auto & entry : std::filesystem::recursive_directory_iterator(root))
		if (entry.is_regular_file() && entry.path().filename() != "screenlog.txt"
			&& entry.path().parent_path().filename() != "log")
			before[entry.path().string()] = readFile(entry.path().string());
	b.rewrite(withDuration(warm, 48));
	const std::string message = b.refusedContinuation();
	EXPECT_NE(message.find("was computed from other inputs than the project's"), std::string::npos) << message;
	for (const auto & file : before)
		EXPECT_EQ(readFile(file.first), file.second) << file.first << " is left as it was";
	// its own restart file continues
	dir.write("b/wall/var/restart.bin", own);
	EXPECT_NO_THROW(b.run(true));
	EXPECT_EQ(b.read("TemperatureDailyMean")->m_timePoints, (std::vector<double>{ 0, 86400, 172800 }));
}


namespace {

/*! Every file the run keeps in its results and var folders (its own and what the run left beside
	them) with its bytes, by its name below the folder. */
std::map<std::string, std::string> resultAndVarFiles(const std::string & root) {
	std::map<std::string, std::string> files;
	for (const char * folder : { "log", "results", "var" })
		for (const auto & entry : std::filesystem::directory_iterator(root + "/" + folder))
			files[std::string(folder) + "/" + entry.path().filename().string()] = entry.is_regular_file()
				? readFile(entry.path().string()) : std::string("(not a file)");
	return files;
}

/*! The files below the results and var folders of an output root, as resultAndVarFiles() has them. */
std::map<std::string, std::string> resultsAndVar(const std::string & root) {
	std::map<std::string, std::string> files = resultAndVarFiles(root);
	for (auto it = files.begin(); it != files.end();)
		it = it->first.compare(0, 4, "log/") == 0 ? files.erase(it) : std::next(it);
	return files;
}

/*! The project with the first occurrence of what replaced by with (a failure when there is none). */
std::string withReplaced(const std::string & project, const std::string & what, const std::string & with) {
	std::string text = project;
	const std::size_t pos = text.find(what);
	EXPECT_NE(pos, std::string::npos) << what;
	if (pos != std::string::npos)
		text.replace(pos, what.size(), with);
	return text;
}

/*! The project with another outside heat exchange coefficient. */
std::string withOtherOutsideExchange(const std::string & project) {
	return withReplaced(project, "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">25</ZEK:Parameter>",
						"<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">5</ZEK:Parameter>");
}

/*! The project with binary result files. */
std::string withBinaryResults(const std::string & project) {
	const std::string timeUnit = "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>";
	return withReplaced(project, timeUnit, timeUnit + "<ZEK:Flag name=\"BinaryFormat\">1</ZEK:Flag>");
}

} // namespace


/*! The disk fills once a fresh run of an edited project over a stopped run is set up: its first
	rows cannot be written. The run fails naming the result file, and every file of the stopped
	run's results and var folders is as it was (its rows, the record of its inputs, its check
	point), with nothing of the new run's beside them, so that the unchanged project continues. */
TEST(OutputRestart, AFreshRunWhoseFirstRowsCannotBeWrittenLeavesTheEarlierFiles) {
	KorvinaTest::ScratchDir dir;
	for (bool binary : { false, true }) {
		SCOPED_TRACE(binary ? "binary results" : "text results");
		const std::string folder = binary ? "binary" : "text";
		std::string project = fixture("output_restart/wall.k6p");
		if (binary)
			project = withBinaryResults(project);
		SineWallRun stopped(dir, folder, withDuration(project, 36));
		stopped.run();
		const std::string root = dir.path(folder + "/wall");
		const std::map<std::string, std::string> before = resultsAndVar(root);
		ASSERT_TRUE(before.count("var/inputs.txt") && before.count("var/restart.bin"));
		stopped.rewrite(withOtherOutsideExchange(withDuration(project, 36)));
		std::string message;
		try {
			stopped.runOnADiskFullAfterTheSetUp();
			ADD_FAILURE() << "the run wrote its rows on a full disk";
		}
		catch (const ZEK::Exception & ex) {
			for (const std::string & m : KorvinaTest::messages(ex))
				message += m + "\n";
		}
		EXPECT_NE(message.find("Error writing file '" + root + "/results/"), std::string::npos) << message;
		const std::map<std::string, std::string> after = resultsAndVar(root);
		for (const auto & f : before)
			EXPECT_TRUE(after.count(f.first) && after.at(f.first) == f.second) << f.first << " as it was";
		for (const auto & f : after)
			EXPECT_TRUE(before.count(f.first)) << f.first << " is left";
		stopped.rewrite(project);
		EXPECT_NO_THROW(stopped.run(true));
	}
}


/*! A fresh run of an edited project over a stopped run, each rename below its results and var
	folders failing in turn (a full disk). Where the run's files cannot
	all take their place, the run fails with the reason and every file of the stopped run is put
	back as it was, with nothing of the new run's beside them; a failure after its files are in
	place (a check point) leaves them under the new run's record or under none. */
TEST(OutputRestart, AFreshRunWhoseFilesCannotTakeTheirPlacePutsTheEarlierFilesBack) {
	const std::string project = fixture("output_restart/wall.k6p");
	KorvinaTest::ScratchDir dir;
	bool finished = false;
	int failedRuns = 0;
	for (int failing = 1; failing < 200 && !finished; ++failing) {
		SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
		const std::string folder = "f" + std::to_string(failing);
		SineWallRun stopped(dir, folder, withDuration(project, 36));
		stopped.run();
		const std::string root = dir.path(folder + "/wall");
		const std::map<std::string, std::string> before = resultsAndVar(root);
		stopped.rewrite(withOtherOutsideExchange(withDuration(project, 36)));
		int channel[2];
		ASSERT_EQ(::pipe(channel), 0);
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			::close(channel[0]);
			RENAMES_UNTIL_FAILURE = failing;
			std::string message;
			int code = 4;
			try {
				stopped.run();
				code = RENAMES_UNTIL_FAILURE > 0 ? 0 : 3;
			}
			catch (const ZEK::Exception & ex) {
				for (const std::string & m : KorvinaTest::messages(ex))
					message += m + "\n";
				code = 2;
			}
			catch (...) {}
			for (std::size_t done = 0; done < message.size();) {
				const ssize_t n = ::write(channel[1], message.data() + done, message.size() - done);
				if (n <= 0)
					break;
				done += static_cast<std::size_t>(n);
			}
			::_exit(code);
		}
		::close(channel[1]);
		std::string message;
		char buffer[512];
		for (ssize_t n; (n = ::read(channel[0], buffer, sizeof(buffer))) > 0;)
			message.append(buffer, static_cast<std::size_t>(n));
		::close(channel[0]);
		int status = 0;
		ASSERT_EQ(::waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFEXITED(status)) << status;
		const int code = WEXITSTATUS(status);
		ASSERT_TRUE(code == 0 || code == 2 || code == 3) << code;
		finished = code == 0;
		std::map<std::string, std::string> after = resultsAndVar(root);
		if (code == 2) {
			++failedRuns;
			EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
			EXPECT_NE(message.find("put back as it was"), std::string::npos) << message;
			for (const auto & f : before)
				EXPECT_TRUE(after.count(f.first) && after.at(f.first) == f.second) << f.first << " as it was";
			for (const auto & f : after)
				EXPECT_TRUE(before.count(f.first)) << f.first << " is left";
			continue;
		}
		EXPECT_TRUE(!after.count("var/inputs.txt") || after["var/inputs.txt"] != before.at("var/inputs.txt"))
			<< "the earlier record vouches for the new run's files";
		for (const auto & f : before) {
			if (f.first.compare(0, 8, "results/") == 0 && f.first.find(".k6o") != std::string::npos) {
				EXPECT_NE(after[f.first], f.second) << f.first << ": the earlier run's file beside the new run's";
			}
		}
	}
	EXPECT_TRUE(finished) << "a rename failed at every rename the run makes";
	EXPECT_GT(failedRuns, 3);
}


/*! A fresh run over an empty output root that ends before its first row (a test of the
	initialisation, a stop asked for at once whose outputs begin later), with text and binary
	results: it leaves no file of its own in the results folder and no record of its inputs, so
	that nothing there is taken for results of a run. */
TEST(OutputRestart, AFreshRunWithoutARowInAnEmptyRootLeavesNoResultFile) {
	const std::string project = fixture("output_restart/wall.k6p");
	std::string lateOutputs = project;
	const std::string gridStart = "<ZEK:Parameter name=\"Start\" unit=\"h\">0</ZEK:Parameter>";
	for (std::size_t at; (at = lateOutputs.find(gridStart)) != std::string::npos;)
		lateOutputs.replace(at, gridStart.size(), "<ZEK:Parameter name=\"Start\" unit=\"h\">30</ZEK:Parameter>");
	KorvinaTest::ScratchDir dir;
	for (bool binary : { false, true })
		for (bool tested : { true, false }) {
			SCOPED_TRACE(std::string(tested ? "a test of the initialisation" : "stopped before its first row")
						 + (binary ? ", binary results" : ", text results"));
			const std::string folder = std::string(binary ? "b" : "t") + (tested ? "tested" : "stopped");
			SineWallRun run(dir, folder, binary ? withBinaryResults(lateOutputs) : lateOutputs);
			KORVINA::ArgParser args;
			std::vector<const char *> argv = { "KorvinaSolver", run.m_projectFile.c_str() };
			args.parse(static_cast<int>(argv.size()), argv.data());
			{
				Model model;
				model.setupDirectories(args, args.m_projectFile);
				model.init(args);
				ODEKIT::SolverControlFramework framework(model.modelInterface());
				framework.m_logDir = model.dirs().logDir;
				framework.m_restartFilename = run.restartFile();
				framework.m_stopAfterInit = tested;
				const std::atomic<bool> stopRequest(true);
				framework.m_stopRequest = &stopRequest;
				ODEKIT::SolverSession session("[test]", 1);
				session.run(framework, ODEKIT::SolverSession::Start());
				EXPECT_FALSE(framework.rowsWritten());
			}
			const std::string root = dir.path(folder + "/wall");
			std::vector<std::string> left;
			std::error_code ec;
			for (const auto & entry : std::filesystem::directory_iterator(root + "/results", ec))
				left.push_back(entry.path().filename().string());
			EXPECT_EQ(left, std::vector<std::string>()) << "left in the results folder";
			// nor in its var folder: no record of its inputs, no restart file
			left.clear();
			for (const auto & entry : std::filesystem::directory_iterator(root + "/var", ec))
				left.push_back(entry.path().filename().string());
			EXPECT_EQ(left, std::vector<std::string>()) << "left in the var folder";
		}
}


namespace {

/*! Runs the run in a child that ends at once (as killed) after its kill-th rename below the results
	and var folders; true when the run ended before that rename came. */
bool finishedBeforeItsKillAtRename(SineWallRun & run, int kill) {
	const pid_t child = ::fork();
	if (child == 0) {
		RENAMES_UNTIL_KILL = kill;
		try {
			run.run();
		}
		catch (...) {
			::_exit(1);
		}
		::_exit(0);
	}
	int status = 0;
	EXPECT_EQ(::waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status)) << status;
	EXPECT_NE(WEXITSTATUS(status), 1) << "the run failed";
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace


/*! A fresh run of an edited project over a stopped run, killed at each rename of its files in
	turn (its set-up, its first rows): the record of the inputs always vouches for the rows beside
	it. Under the stopped run's record every result file and its check point are as they were;
	under the new run's record every result file is the new run's and the stopped run's check
	point is gone (a continuation is told that the run stopped before its first check point);
	between the two no record is there, and a continuation says so. */
TEST(OutputRestart, ARunKilledAtItsFirstRowsLeavesNoResultFileOfTheEarlierRunUnderItsRecord) {
	const std::string project = fixture("output_restart/wall.k6p");
	const std::string outsideHeat = "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">25</ZEK:Parameter>";
	ASSERT_NE(project.find(outsideHeat), std::string::npos);
	std::string edited = withDuration(project, 36);
	edited.replace(edited.find(outsideHeat), outsideHeat.size(),
				   "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">5</ZEK:Parameter>");
	KorvinaTest::ScratchDir dir;
	bool finished = false;
	for (int kill = 1; kill < 200 && !finished; ++kill) {
		SCOPED_TRACE("killed at rename " + std::to_string(kill));
		const std::string folder = "k" + std::to_string(kill);
		SineWallRun stopped(dir, folder, withDuration(project, 36));
		stopped.run();
		const std::string root = dir.path(folder + "/wall");
		const std::map<std::string, std::string> before = resultAndVarFiles(root);
		stopped.rewrite(edited);
		finished = finishedBeforeItsKillAtRename(stopped, kill);
		std::map<std::string, std::string> after = resultAndVarFiles(root);
		const bool noRecord = after.count("var/inputs.txt") == 0;
		const bool newRecord = !noRecord && after["var/inputs.txt"] != before.at("var/inputs.txt");
		for (const auto & f : before) {
			if (f.first.compare(0, 8, "results/") != 0 || f.first.find(".k6o") == std::string::npos)
				continue;
			const std::string & now = after[f.first];
			if (newRecord) {
				EXPECT_NE(now, f.second) << f.first << ": the earlier run's file under the new record";
			}
			else if (!noRecord) {
				EXPECT_EQ(now, f.second) << f.first << ": a file of the new run under the earlier record";
			}
		}
		if (newRecord) {
			EXPECT_NE(after["var/restart.bin"], before.at("var/restart.bin")) << "the earlier check point is offered";
		}
		else if (!noRecord) {
			EXPECT_EQ(after["var/restart.bin"], before.at("var/restart.bin"));
		}
		if (finished || (!noRecord && !(newRecord && after["var/restart.bin"].empty())))
			continue;
		// before the run's first check point: an empty file in place of the earlier one (the
		// continuation is told that the run stopped before it), or no record to continue by
		const std::string message = stopped.refusedContinuation();
		if (noRecord) {
			EXPECT_NE(message.find("The run holds no record of the inputs it was started with"), std::string::npos)
				<< message;
		}
		else {
			EXPECT_TRUE(after.count("var/restart.bin"));
			EXPECT_NE(message.find("Error reading restart data."), std::string::npos) << message;
		}
	}
	EXPECT_TRUE(finished) << "the run was killed at every rename it makes";
}


/*! A fresh run of a project that no longer has one of the earlier run's outputs: with its first row
	the earlier run's file of that output goes (the new record would vouch for it otherwise), said
	in the run's messages; a link there goes, the file it names stays; a file the user
	write-protected refuses the run before it changes anything; a file in the folder no record
	names (a user's) stays. */
TEST(OutputRestart, AFreshRunRemovesTheEarlierResultFilesItDoesNotWrite) {
	namespace fs = std::filesystem;
	enum Kind { PlainFile, LinkToAUsersCopy, WriteProtected, WriteProtectedNotComputed };
	const struct { const char * name; Kind kind; } cases[] = {
		{ "the earlier file", PlainFile },
		{ "a link to a user's copy", LinkToAUsersCopy },
		{ "a write-protected file", WriteProtected },
		// (still defined, its quantity no module of the project computes)
		{ "a write-protected file of an output no longer computed", WriteProtectedNotComputed },
	};
	std::string project = fixture("output_restart/wall.k6p");
	for (const auto & block : { std::make_pair(std::string("<OutputFile name=\"HeatFluxDailyMin\">"), std::string("</OutputFile>")),
								std::make_pair(std::string("<Assignment type=\"Output\" location=\"Left\">\n\t\t\t<Reference>HeatFluxDailyMin<"),
											   std::string("</Assignment>")) }) {
		const std::size_t start = project.find(block.first);
		ASSERT_NE(start, std::string::npos) << block.first;
		const std::size_t end = project.find(block.second, start) + block.second.size();
		project.erase(start, end - start);
	}
	std::string edited = withDuration(project, 36);
	const std::string outsideHeat = "unit=\"W/m2K\">25<";
	ASSERT_NE(edited.find(outsideHeat), std::string::npos);
	edited.replace(edited.find(outsideHeat), outsideHeat.size(), "unit=\"W/m2K\">5<");
	std::string notComputed = withDuration(fixture("output_restart/wall.k6p"), 36);
	notComputed.replace(notComputed.find(outsideHeat), outsideHeat.size(), "unit=\"W/m2K\">5<");
	const std::string minQuantity = "<OutputFile name=\"HeatFluxDailyMin\">\n\t\t\t\t<Quantity>FluxHeatConduction<";
	ASSERT_NE(notComputed.find(minQuantity), std::string::npos);
	notComputed.replace(notComputed.find(minQuantity), minQuantity.size(),
						"<OutputFile name=\"HeatFluxDailyMin\">\n\t\t\t\t<Quantity>FluxVaporConvection<");
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		SineWallRun run(dir, "o", withDuration(fixture("output_restart/wall.k6p"), 36));
		run.run();
		const std::string results = dir.path("o/wall/results/");
		const std::string minFile = results + "HeatFluxDailyMin.k6o";
		ASSERT_TRUE(fs::exists(minFile));
		dir.write("o/wall/results/notes.k6o", "the user's file\n");
		const std::string earlierMin = readFile(minFile);
		const std::string earlierMax = readFile(results + "HeatFluxDailyMax.k6o");
		const std::string earlierRecord = readFile(dir.path("o/wall/var/inputs.txt"));
		const std::string copy = dir.path("copy.k6o");
		if (c.kind == LinkToAUsersCopy) {
			fs::rename(minFile, copy);
			fs::create_symlink(copy, minFile);
		}
		const bool writeProtected = c.kind == WriteProtected || c.kind == WriteProtectedNotComputed;
		if (writeProtected)
			fs::permissions(minFile, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
							fs::perm_options::remove);
		run.rewrite(c.kind == WriteProtectedNotComputed ? notComputed : edited);
		if (writeProtected) {
			bool refusedNamingIt = false;
			try {
				run.run();
			}
			catch (const ZEK::Exception & ex) {
				for (const std::string & m : KorvinaTest::messages(ex))
					refusedNamingIt = refusedNamingIt || m.find("'" + minFile + "'") != std::string::npos;
			}
			EXPECT_TRUE(refusedNamingIt);
			EXPECT_EQ(readFile(minFile), earlierMin);
			EXPECT_EQ(readFile(results + "HeatFluxDailyMax.k6o"), earlierMax) << "nothing changed";
			EXPECT_EQ(readFile(dir.path("o/wall/var/inputs.txt")), earlierRecord);
			continue;
		}
		run.run();
		EXPECT_FALSE(fs::exists(fs::symlink_status(minFile)));
		EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Progress, "HeatFluxDailyMin.k6o': this run does not write it"), 1);
		EXPECT_EQ(readFile(results + "notes.k6o"), "the user's file\n");
		EXPECT_NE(readFile(results + "HeatFluxDailyMax.k6o"), earlierMax) << "the new run's rows";
		if (c.kind == LinkToAUsersCopy) {
			EXPECT_EQ(readFile(copy), earlierMin);
		}
	}
}


namespace {

/*! The project without the output HeatFluxDailyMin (its definition and its assignment). */
std::string withoutHeatFluxDailyMin(const std::string & project) {
	std::string text = project;
	for (const auto & block : { std::make_pair(std::string("<OutputFile name=\"HeatFluxDailyMin\">"), std::string("</OutputFile>")),
								std::make_pair(std::string("<Assignment type=\"Output\" location=\"Left\">\n\t\t\t<Reference>HeatFluxDailyMin<"),
											   std::string("</Assignment>")) }) {
		const std::size_t start = text.find(block.first);
		EXPECT_NE(start, std::string::npos) << block.first;
		if (start == std::string::npos)
			continue;
		const std::size_t end = text.find(block.second, start) + block.second.size();
		text.erase(start, end - start);
	}
	return text;
}

/*! The names of the project's geometry files in the results folder, sorted. */
std::vector<std::string> geometryFiles(const std::string & results) {
	std::vector<std::string> names;
	for (const auto & entry : std::filesystem::directory_iterator(results)) {
		const std::string name = entry.path().filename().string();
		if (name.compare(0, 5, "wall_") == 0 && (endsWith(name.c_str(), ".g6a") || endsWith(name.c_str(), ".g6b")))
			names.push_back(name);
	}
	std::sort(names.begin(), names.end());
	return names;
}

/*! A process id that no process has (a child that has ended). */
pid_t endedProcess() {
	const pid_t child = ::fork();
	if (child == 0)
		::_exit(0);
	int status = 0;
	::waitpid(child, &status, 0);
	return child;
}

} // namespace


/*! A fresh run over an earlier run whose record of its inputs cannot be read (of another version)
	goes on, and a warning names the record and the earlier result file it leaves beside the new
	ones; a record that was read at the set-up and is garbled before the first row is decided from
	that reading: the earlier result file the run does not write goes, with no such warning. */
TEST(OutputRestart, AnEarlierRecordThatCannotBeReadIsNamedWithTheFilesItLeaves) {
	namespace fs = std::filesystem;
	const std::string earlierProject = withDuration(fixture("output_restart/wall.k6p"), 36);
	const std::string freshProject = withOtherOutsideExchange(withoutHeatFluxDailyMin(earlierProject));
	enum When { AtTheSetUp, AfterTheSetUp };
	const struct { const char * m_name; When m_when; } cases[] = {
		{ "a record of another version", AtTheSetUp },
		{ "a record garbled once the set-up read it", AfterTheSetUp },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		SineWallRun run(dir, "o", earlierProject);
		run.run();
		const std::string recordFile = dir.path("o/wall/var/inputs.txt");
		const std::string minFile = dir.path("o/wall/results/HeatFluxDailyMin.k6o");
		ASSERT_TRUE(fs::exists(minFile));
		std::string garbled = readFile(recordFile);
		ASSERT_EQ(garbled.compare(0, 22, "KORVINA INPUT RECORD 1"), 0);
		garbled[21] = '9';
		if (c.m_when == AtTheSetUp)
			dir.write("o/wall/var/inputs.txt", garbled);
		run.rewrite(freshProject);
		KORVINA::ArgParser args;
		std::vector<const char *> argv = { "KorvinaSolver", run.m_projectFile.c_str() };
		args.parse(static_cast<int>(argv.size()), argv.data());
		Model model;
		model.setupDirectories(args, args.m_projectFile);
		model.init(args);
		if (c.m_when == AfterTheSetUp)
			dir.write("o/wall/var/inputs.txt", garbled);
		ODEKIT::SolverControlFramework framework(model.modelInterface());
		framework.m_logDir = model.dirs().logDir;
		framework.m_restartFilename = run.restartFile();
		framework.restart(0);
		const std::string record = readFile(recordFile);
		EXPECT_EQ(record.compare(0, 22, "KORVINA INPUT RECORD 1"), 0) << "the new run's record";
		const KorvinaTest::MessageRecorder::Entry * warning = run.m_messages.find(ZEK::MessageType::Warning,
																				  "'" + recordFile + "'");
		if (c.m_when == AtTheSetUp) {
			EXPECT_TRUE(fs::exists(minFile));
			ASSERT_NE(warning, nullptr) << "the record that could not be read is not named";
			EXPECT_NE(warning->msg.find("'HeatFluxDailyMin.k6o'"), std::string::npos) << warning->msg;
			EXPECT_NE(warning->msg.find("KORVINA INPUT RECORD 9"), std::string::npos) << warning->msg;
			EXPECT_EQ(warning->msg.find("HeatFluxDailyMax"), std::string::npos) << "a file of the run's own: " << warning->msg;
		}
		else {
			EXPECT_FALSE(fs::exists(minFile));
			EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Progress, "HeatFluxDailyMin.k6o': this run does not write it"), 1);
			EXPECT_EQ(warning, nullptr) << warning->msg;
		}
	}
}


/*! A fresh run on another grid or in the other form than the earlier run takes the earlier
	geometry file with the rest: only its own is left, said in its messages; a write-protected
	earlier one refuses the run before it changes anything. Without a record of an earlier run
	the file is none the run knows of: it stays, write-protected or not, and the run goes on. */
TEST(OutputRestart, AFreshRunTakesTheEarlierGeometryFilesOfOtherGridsAndForms) {
	namespace fs = std::filesystem;
	const std::string base = withDuration(fixture("output_restart/wall.k6p"), 36);
	const std::string otherGrid = withReplaced(base, "<XSteps unit=\"m\">0.05 0.05 0.05 0.05<",
											   "<XSteps unit=\"m\">0.04 0.05 0.05 0.06<");
	enum Earlier { Plain, WriteProtected, WithoutRecord, WriteProtectedWithoutRecord };
	const struct { const char * m_name; std::string m_earlier; std::string m_fresh; Earlier m_kind; } cases[] = {
		{ "another grid", base, otherGrid, Plain },
		{ "text form, then binary", base, withBinaryResults(base), Plain },
		{ "binary form, then text", withBinaryResults(base), base, Plain },
		{ "a write-protected file of another grid", base, otherGrid, WriteProtected },
		{ "another grid, no earlier record", base, otherGrid, WithoutRecord },
		{ "a write-protected file of another grid, no earlier record", base, otherGrid, WriteProtectedWithoutRecord },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		SineWallRun run(dir, "o", c.m_earlier);
		run.run();
		const std::string results = dir.path("o/wall/results");
		const std::vector<std::string> earlier = geometryFiles(results);
		ASSERT_EQ(earlier.size(), 1u);
		const std::string earlierFile = results + "/" + earlier.front();
		const std::string earlierBytes = readFile(earlierFile);
		const bool withoutRecord = c.m_kind == WithoutRecord || c.m_kind == WriteProtectedWithoutRecord;
		if (withoutRecord)
			fs::remove(dir.path("o/wall/var/inputs.txt"));
		if (c.m_kind == WriteProtected || c.m_kind == WriteProtectedWithoutRecord)
			fs::permissions(earlierFile, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
							fs::perm_options::remove);
		run.rewrite(c.m_fresh);
		const std::map<std::string, std::string> before = resultsAndVar(dir.path("o/wall"));
		if (c.m_kind == WriteProtected) {
			bool refusedNamingIt = false;
			try {
				run.run();
				ADD_FAILURE() << "not refused";
			}
			catch (const ZEK::Exception & ex) {
				for (const std::string & m : KorvinaTest::messages(ex))
					refusedNamingIt = refusedNamingIt || m.find("'" + earlierFile + "'") != std::string::npos;
			}
			EXPECT_TRUE(refusedNamingIt);
			EXPECT_EQ(resultsAndVar(dir.path("o/wall")), before) << "nothing changed";
			continue;
		}
		run.run();
		const std::vector<std::string> after = geometryFiles(results);
		if (withoutRecord) {
			ASSERT_EQ(after.size(), 2u);
			EXPECT_EQ(readFile(earlierFile), earlierBytes);
			continue;
		}
		ASSERT_EQ(after.size(), 1u) << "the earlier geometry file is left";
		EXPECT_NE(after.front(), earlier.front());
		EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Progress, "'" + earlierFile + "': this run does not write it"), 1);
		EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Warning), 0);
	}
}


/*! A fresh run removes what runs killed in their first row left of the earlier result files they
	had set aside ("<name>.tmp<pid>.tmp<pid>"), also at names it does not write; one of a running
	process stays, and so do a user's files whose names merely end like a temporary file's. */
TEST(OutputRestart, AFreshRunRemovesEarlierResultFilesAKilledRunSetAside) {
	namespace fs = std::filesystem;
	const std::string ended = ".tmp" + std::to_string(static_cast<long long>(endedProcess()));
	const std::string running = ".tmp" + std::to_string(static_cast<long long>(::getpid()));
	const struct { std::string m_name; bool m_removed; } entries[] = {
		{ "Gone.k6o" + ended + ended, true },
		{ "Gone.k6b" + ended + ended, true },
		{ "Gone.k6o" + ended, true },
		{ "HeatFluxDailyMax.k6o" + ended + ended, true },
		{ "Busy.k6o" + running + running, false },
		{ "notes.k6o" + ended, false },
		{ "notes.txt" + ended + ended, false },
		{ "Odd.k6o" + ended + running, false },
	};
	KorvinaTest::ScratchDir dir;
	SineWallRun run(dir, "o", withDuration(fixture("output_restart/wall.k6p"), 36));
	run.run();
	for (const auto & e : entries)
		dir.write("o/wall/results/" + e.m_name, "earlier rows\n");
	run.rewrite(withOtherOutsideExchange(withDuration(fixture("output_restart/wall.k6p"), 36)));
	run.run();
	for (const auto & e : entries)
		EXPECT_EQ(!fs::exists(dir.path("o/wall/results/" + e.m_name)), e.m_removed) << e.m_name;
}


/*! A fresh run killed in its first row after it set the earlier record aside
	("inputs.txt.tmp<pid>.tmp<pid>", none at its name), and maybe an earlier result file with it:
	the next fresh run takes that record for the earlier one and removes what it names with the
	rest (the earlier result files, those set aside, the geometry file of the other grid, the
	record set aside); a continuation and a fresh run refused in between change nothing. */
TEST(OutputRestart, AFreshRunTakesTheEarlierFilesOfARunKilledAfterItSetTheRecordAside) {
	namespace fs = std::filesystem;
	const std::string base = withDuration(fixture("output_restart/wall.k6p"), 36);
	const std::string fresh = withoutHeatFluxDailyMin(withReplaced(base, "<XSteps unit=\"m\">0.05 0.05 0.05 0.05<",
																   "<XSteps unit=\"m\">0.04 0.05 0.05 0.06<"));
	const std::string ended = ".tmp" + std::to_string(static_cast<long long>(endedProcess()));
	const struct { const char * m_name; bool m_resultAsideToo; } cases[] = {
		{ "the record set aside", false },
		{ "the record and a result file set aside", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		SineWallRun run(dir, "o", base);
		run.run();
		const std::string results = dir.path("o/wall/results");
		const std::string minFile = results + "/HeatFluxDailyMin.k6o";
		const std::string recordFile = dir.path("o/wall/var/inputs.txt");
		const std::vector<std::string> earlierGeometry = geometryFiles(results);
		ASSERT_EQ(earlierGeometry.size(), 1u);
		const std::string earlierGeometryFile = results + "/" + earlierGeometry.front();
		fs::rename(recordFile, recordFile + ended + ended);
		if (c.m_resultAsideToo)
			fs::rename(minFile, minFile + ended + ended);
		run.rewrite(fresh);
		const std::map<std::string, std::string> before = resultsAndVar(dir.path("o/wall"));

		EXPECT_NE(run.refusedContinuation(), "");
		EXPECT_EQ(resultsAndVar(dir.path("o/wall")), before) << "a refused continuation changed files";
		// (refused at the end of its set-up)
		fs::permissions(earlierGeometryFile, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
						fs::perm_options::remove);
		EXPECT_THROW(run.run(), ZEK::Exception);
		EXPECT_EQ(resultsAndVar(dir.path("o/wall")), before) << "a refused fresh run changed files";
		fs::permissions(earlierGeometryFile, fs::perms::owner_write, fs::perm_options::add);

		run.run();
		const std::map<std::string, std::string> after = resultsAndVar(dir.path("o/wall"));
		for (const auto & f : after)
			EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first << " is left";
		EXPECT_FALSE(fs::exists(fs::symlink_status(minFile))) << "the earlier result file the run does not write";
		const std::vector<std::string> geometry = geometryFiles(results);
		ASSERT_EQ(geometry.size(), 1u) << "the earlier geometry file is left";
		EXPECT_NE(geometry.front(), earlierGeometry.front());
		EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Progress, "'" + earlierGeometryFile + "': this run does not write it"), 1);
		EXPECT_EQ(readFile(recordFile).compare(0, 22, "KORVINA INPUT RECORD 1"), 0) << "the new run's record";
		EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Warning), 0);
	}
}


namespace {

/*! Runs the fresh run in a child that ends at once (as killed) when the countdown (one of the
	counts the file calls above take down) set to count reaches zero; the child's process id, of a
	process that has ended. */
pid_t runKilledWhen(SineWallRun & run, int & countdown, int count) {
	const pid_t child = ::fork();
	if (child == 0) {
		countdown = count;
		try {
			run.run();
		}
		catch (...) {}
		::_exit(1);
	}
	int status = 0;
	EXPECT_EQ(::waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << "the run was not killed: " << status;
	return child;
}

/*! The run killed after its kill-th rename below the results and var folders. */
pid_t runKilledAtRename(SineWallRun & run, int kill) {
	return runKilledWhen(run, RENAMES_UNTIL_KILL, kill);
}

/*! The names of the entries of the var folder of the record of the inputs and of records set aside
	or begun beside it ("inputs.txt*"), sorted. */
std::vector<std::string> recordsIn(const std::string & var) {
	std::vector<std::string> names;
	for (const auto & entry : std::filesystem::directory_iterator(var))
		if (entry.path().filename().string().compare(0, 10, "inputs.txt") == 0)
			names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

using KorvinaTest::RunningProcess;

} // namespace


/*! What fresh runs killed in their first row left of the earlier run's record they set aside: after
	two such runs in a row (the second killed right after it set the first one's aside, or once it set
	a result file aside too), a record set aside twice (as earlier versions did), one of a process
	number a running process has now (the geometry file set aside under that number too), one that
	is a link. A killed run leaves the record under a name
	of its own, which the next run knows; the next fresh run (holding the root, as the solver does)
	takes it for the earlier record and removes with it what it names (the result file this run does
	not write, the geometry file of the other grid), saying so; nothing set aside or begun by the
	killed runs is left, and the file a link named stays. */
TEST(OutputRestart, AFreshRunTakesTheRecordKilledRunsSetAsideWhateverItsName) {
	namespace fs = std::filesystem;
	const std::string base = withDuration(fixture("output_restart/wall.k6p"), 36);
	const std::string fresh = withoutHeatFluxDailyMin(withReplaced(base, "<XSteps unit=\"m\">0.05 0.05 0.05 0.05<",
																   "<XSteps unit=\"m\">0.04 0.05 0.05 0.06<"));
	enum Kind { KilledAgain, SetAsideTwice, NumberReused, Link };
	const struct { const char * m_name; Kind m_kind; int m_secondKill; } cases[] = {
		{ "a second run killed right after it set the record aside", KilledAgain, 1 },
		{ "a second run killed after it set a result file aside too", KilledAgain, 2 },
		{ "a record set aside twice", SetAsideTwice, 0 },
		{ "the killed run's process number given to a running process", NumberReused, 0 },
		{ "a link set aside for the record", Link, 0 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		SineWallRun run(dir, "o", base);
		run.run();
		const std::string var = dir.path("o/wall/var");
		const std::string results = dir.path("o/wall/results");
		const std::string minFile = results + "/HeatFluxDailyMin.k6o";
		const std::vector<std::string> earlierGeometry = geometryFiles(results);
		ASSERT_EQ(earlierGeometry.size(), 1u);
		const std::string earlierGeometryFile = results + "/" + earlierGeometry.front();
		run.rewrite(fresh);
		const std::string first = ".tmp" + std::to_string(runKilledAtRename(run, 1));
		const std::string aside = var + "/inputs.txt" + first + first;
		ASSERT_EQ(recordsIn(var), (std::vector<std::string>{ "inputs.txt" + first, "inputs.txt" + first + first }));
		const std::string record = readFile(aside);
		RunningProcess other;
		const std::string running = ".tmp" + std::to_string(other.m_pid);
		const std::string kept = dir.path("kept-record.txt");
		switch (c.m_kind) {
		case KilledAgain: {
			const std::string second = ".tmp" + std::to_string(runKilledAtRename(run, c.m_secondKill));
			std::vector<std::string> left = { "inputs.txt" + first, "inputs.txt" + second, "inputs.txt" + second + second };
			std::sort(left.begin(), left.end());
			EXPECT_EQ(recordsIn(var), left) << "the record set aside under a name the next run knows";
			EXPECT_EQ(readFile(var + "/inputs.txt" + second + second), record);
			break;
		}
		case SetAsideTwice: {
			const std::string ended = ".tmp" + std::to_string(static_cast<long long>(endedProcess()));
			fs::rename(aside, aside + ended + ended);
			break;
		}
		case NumberReused:
			fs::rename(aside, var + "/inputs.txt" + running + running);
			dir.write("o/wall/results/HeatFluxDailyMin.k6o" + running + running, "earlier rows\n");
			dir.write("o/wall/results/" + earlierGeometry.front() + running + running, "earlier geometry\n");
			break;
		case Link:
			fs::rename(aside, kept);
			fs::create_symlink(kept, aside);
			break;
		}

		ZEK::OutputRootLock lock;
		run.m_lock = &lock;
		run.run();
		run.m_lock = nullptr;
		lock.release();
		EXPECT_EQ(recordsIn(var), std::vector<std::string>{ "inputs.txt" });
		EXPECT_EQ(readFile(var + "/inputs.txt").compare(0, 22, "KORVINA INPUT RECORD 1"), 0) << "the new run's record";
		EXPECT_NE(readFile(var + "/inputs.txt"), record);
		for (const auto & f : resultsAndVar(dir.path("o/wall")))
			EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first << " is left";
		EXPECT_FALSE(fs::exists(fs::symlink_status(minFile))) << "the earlier result file the run does not write";
		const std::vector<std::string> geometry = geometryFiles(results);
		EXPECT_TRUE(geometry.size() == 1u && geometry.front() != earlierGeometry.front()) << "the earlier geometry file is left";
		EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Progress, "'" + earlierGeometryFile + "': this run does not write it"), 1);
		EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Warning), 0);
		if (c.m_kind == Link) {
			EXPECT_EQ(readFile(kept), record) << "the file the link named";
		}
	}
}


/*! A project's run completes; the project saved under another name with another grid runs fresh
	in the same root and is killed at each rename of its files in turn; then the project saved under
	a third name, or the killed one again, runs fresh there (holding the root, as the solver does).
	Whatever the killed run wrote (its files at their names, its temporary files) or set aside (the
	first run's files, its geometry file among them) goes, each geometry file the last run does not
	write said removed;
	only the last run's files are left, beside a user's file that merely looks like a geometry
	file of the first project. */
TEST(OutputRestart, AFreshRunTakesWhatAKilledRunOfARenamedProjectLeft) {
	namespace fs = std::filesystem;
	const std::string base = withDuration(fixture("output_restart/wall.k6p"), 36);
	const std::string otherGrid = withReplaced(base, "<XSteps unit=\"m\">0.05 0.05 0.05 0.05<",
											   "<XSteps unit=\"m\">0.04 0.05 0.05 0.06<");
	const struct { const char * m_name; const char * m_last; const std::string & m_project; } cases[] = {
		{ "saved under a third name", "third", base },
		{ "the killed project again", "second", otherGrid },
	};
	for (const auto & c : cases) {
		bool finished = false;
		for (int kill = 1; kill < 200 && !finished; ++kill) {
			SCOPED_TRACE(std::string(c.m_name) + ", killed at rename " + std::to_string(kill));
			KorvinaTest::ScratchDir dir;
			SineWallRun run(dir, "o", base);
			run.run();
			const std::string results = dir.path("o/wall/results");
			const std::string users = results + "/wall_111.g6a";
			dir.write("o/wall/results/wall_111.g6a", "the user's\n");
			run.saveAs("second", otherGrid);
			finished = finishedBeforeItsKillAtRename(run, kill);
			// the geometry files of the two runs, at their names or not
			std::vector<std::string> earlierGeometry;
			for (const auto & entry : fs::directory_iterator(results)) {
				const std::string name = entry.path().filename().string();
				if ((name.compare(0, 5, "wall_") == 0 || name.compare(0, 7, "second_") == 0) && name != "wall_111.g6a"
					&& name.find(".g6") != std::string::npos)
					earlierGeometry.push_back(entry.path().string());
			}

			run.saveAs(c.m_last, c.m_project);
			ZEK::OutputRootLock lock;
			run.m_lock = &lock;
			run.run();
			run.m_lock = nullptr;
			lock.release();
			std::vector<std::string> left;
			for (const auto & f : resultsAndVar(dir.path("o/wall")))
				if (f.first.find(".tmp") != std::string::npos || f.first.find(".g6") != std::string::npos)
					left.push_back(f.first);
			std::vector<std::string> geometry;
			for (const auto & entry : fs::directory_iterator(results))
				if (entry.path().filename().string().compare(0, std::strlen(c.m_last) + 1, std::string(c.m_last) + "_") == 0)
					geometry.push_back(entry.path().filename().string());
			ASSERT_EQ(geometry.size(), 1u);
			EXPECT_EQ(left, (std::vector<std::string>{ "results/" + geometry.front(), "results/wall_111.g6a" }))
				<< "left of the earlier runs";
			EXPECT_EQ(readFile(users), "the user's\n");
			// (those of the run's own geometry file's name are its own to replace)
			for (const std::string & file : earlierGeometry)
				if (fs::path(file).filename().string().compare(0, geometry.front().size(), geometry.front()) != 0) {
					EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Progress, "'" + file + "'"), 1) << file << " not said";
				}
			const std::string record = readFile(dir.path("o/wall/var/inputs.txt"));
			EXPECT_NE(record.find("\t" + geometry.front() + "\n"), std::string::npos) << "the new run's record";
			EXPECT_EQ(run.m_messages.count(ZEK::MessageType::Warning), 0);
		}
		EXPECT_TRUE(finished) << "the run was killed at every rename it makes";
	}
}


/*! A fresh run over the record a killed run set aside whose files cannot take the earlier run's
	place (a full disk at the geometry file) and that cannot put an earlier result file back: it
	fails telling the file lost, and no record of the earlier run is left to vouch for the files left,
	as it says, and the next fresh run completes; a record it cannot remove is named, and the
	failure says that it is left. */
TEST(OutputRestart, AFreshRunThatLosesAnEarlierFileLeavesNoRecordAKilledRunSetAside) {
	const std::string base = withDuration(fixture("output_restart/wall.k6p"), 36);
	const std::string mark = ".tmp" + std::to_string(static_cast<long long>(::getpid()));
	const struct { const char * m_name; bool m_removalRefused; } cases[] = {
		{ "the record removed", false },
		{ "the record cannot be removed", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		SineWallRun run(dir, "o", base);
		run.run();
		const std::string var = dir.path("o/wall/var");
		const std::string ended = ".tmp" + std::to_string(static_cast<long long>(endedProcess()));
		std::filesystem::rename(var + "/inputs.txt", var + "/inputs.txt" + ended + ended);
		run.rewrite(withoutHeatFluxDailyMin(withReplaced(base, "<XSteps unit=\"m\">0.05 0.05 0.05 0.05<",
														 "<XSteps unit=\"m\">0.04 0.05 0.05 0.06<")));
		// (the record set aside, the result file, then the geometry file of the other grid fails)
		RENAMES_UNTIL_FAILURE = 3;
		RENAME_REFUSED_FROM = "/HeatFluxDailyMin.k6o.tmp";
		if (c.m_removalRefused)
			REMOVAL_REFUSED_OF = var + "/inputs.txt" + mark + mark;
		std::string message;
		try {
			run.run();
			ADD_FAILURE() << "the run completed";
		}
		catch (const ZEK::Exception & ex) {
			for (const std::string & m : KorvinaTest::messages(ex))
				message += m + "\n";
		}
		RENAMES_UNTIL_FAILURE = 0;
		RENAME_REFUSED_FROM.clear();
		REMOVAL_REFUSED_OF.clear();
		EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
		const std::string lost = "could not be put back: '" + dir.path("o/wall/results/HeatFluxDailyMin.k6o")
			+ "'. They are lost; the record of the earlier run's inputs ";
		if (!c.m_removalRefused) {
			EXPECT_NE(message.find(lost + "was removed"), std::string::npos) << message;
			EXPECT_EQ(recordsIn(var), std::vector<std::string>()) << "a record vouches for the files left";
			run.run();
			EXPECT_EQ(recordsIn(var), std::vector<std::string>{ "inputs.txt" });
			continue;
		}
		EXPECT_NE(message.find(lost + "could not be removed"), std::string::npos) << message;
		EXPECT_EQ(recordsIn(var), std::vector<std::string>{ "inputs.txt" + mark + mark });
		EXPECT_NE(run.m_messages.find(ZEK::MessageType::Warning, "'" + var + "/inputs.txt" + mark + mark + "'"), nullptr);
	}
}


/*! A fresh run whose output root is renamed at each rename of its first row's commit in turn
	(putting its files in the earlier run's place, then the earlier files back once one of its own
	cannot take its place) tells where the earlier run's files are: whole in the folder the root
	was renamed to (or, where /proc is not mounted, in the output folder if it was renamed), under
	their names or the names they were set aside as, never that they are lost. A root removed is
	told as removed with the files, never as holding them whole; one that lost only its lock file
	is told as holding them itself, never as renamed. */
TEST(OutputRestart, AFreshRunWhoseRootIsRenamedInItsFirstRowsCommitTellsWhereTheEarlierFilesAre) {
	namespace fs = std::filesystem;
	const std::string base = withDuration(fixture("output_restart/wall.k6p"), 36);
	const struct { RootLoss m_loss; const char * m_name; } losses[] = {
		{ RootLoss::Renamed, "the root renamed" },
		{ RootLoss::Removed, "the root removed" },
		{ RootLoss::LockFileRemoved, "its lock file removed" },
	};
	for (const auto & loss : losses)
	for (const bool noProc : { false, true }) {
		const bool removed = loss.m_loss == RootLoss::Removed;
		const bool lockFileOnly = loss.m_loss == RootLoss::LockFileRemoved;
		bool putBackWhole = false;
		for (int at = 1; at < 60 && !putBackWhole; ++at) {
			SCOPED_TRACE(std::string(noProc ? "no /proc, " : "") + loss.m_name + " at rename " + std::to_string(at));
			ROOT_LOSS = loss.m_loss;
			KorvinaTest::ScratchDir dir;
			SineWallRun run(dir, "o", base);
			run.run();
			const std::string root = dir.path("o/wall");
			const std::map<std::string, std::string> earlier = resultsAndVar(root);
			// (the last file of the commit cannot take its place: the earlier files are put back)
			RENAME_REFUSED_ENDING = "/results/GeometryInfo.txt.tmp" + std::to_string(static_cast<long long>(::getpid()));
			RENAMES_UNTIL_ROOT_LOST = at;
			ROOT_TO_LOSE = root;
			ZEK::OutputRootLock::descriptorPathsOff = noProc;
			std::string message;
			{
				ZEK::OutputRootLock lock;
				run.m_lock = &lock;
				try {
					run.run();
					ADD_FAILURE() << "the run completed";
				}
				catch (const ZEK::Exception & ex) {
					for (const std::string & m : KorvinaTest::messages(ex))
						message += m + "\n";
				}
				run.m_lock = nullptr;
			}
			const bool rootLost = RENAMES_UNTIL_ROOT_LOST == 0;
			RENAME_REFUSED_ENDING.clear();
			RENAMES_UNTIL_ROOT_LOST = 0;
			ROOT_LOSS = RootLoss::Renamed;
			ZEK::OutputRootLock::descriptorPathsOff = false;
			EXPECT_EQ(message.find("are lost"), std::string::npos) << message;
			ASSERT_NE(message.find("The run's files could not take the place of the earlier run's"), std::string::npos) << message;
			if (!rootLost) {
				// (the commit ended before the rename: every earlier file came back at its name)
				EXPECT_NE(message.find("every file of the earlier run was put back as it was"), std::string::npos)
					<< message;
				EXPECT_EQ(resultsAndVar(root), earlier);
				putBackWhole = true;
				continue;
			}
			EXPECT_EQ(fs::exists(root), lockFileOnly) << "written at the root's name";
			if (removed) {
				EXPECT_NE(message.find("'" + root + "' was removed meanwhile, with the earlier run's files in it"),
						  std::string::npos) << message;
				EXPECT_EQ(message.find("whole"), std::string::npos) << message;
				// (a move to another file system is a removal too: the names its copy holds them under,
				// once a file was set aside before the loss)
				if (at > 1) {
					EXPECT_NE(message.find("if it was moved to another file system, the copy the move made holds those not "
										   "put back under the names they were set aside as: '"), std::string::npos) << message;
				}
				continue;
			}
			const std::string renamed = lockFileOnly ? root : root + ".renamed";
			EXPECT_NE(message.find(lockFileOnly ? "lost its lock file 'solver.lock' meanwhile (removed or replaced). The "
												  "earlier run's files are whole in that folder itself"
								   : noProc ? "lost its name meanwhile (renamed or removed). If it was renamed, the earlier "
											  "run's files are whole in it"
											: "in the folder '" + renamed + "' the output folder was renamed to"),
					  std::string::npos) << message;
			if (lockFileOnly) {
				EXPECT_EQ(message.find("If it was renamed"), std::string::npos) << message;
				EXPECT_EQ(message.find("the output folder was renamed to"), std::string::npos) << message;
			}
			// each earlier file at its name or at the name it was set aside as, which the message names
			const std::map<std::string, std::string> after = resultsAndVar(renamed);
			for (const auto & file : earlier) {
				bool whole = false;
				for (const auto & now : after)
					if (now.second == file.second && (now.first == file.first
						|| (now.first.compare(0, file.first.size() + 4, file.first + ".tmp") == 0
							&& message.find("'" + now.first + "'") != std::string::npos)))
						whole = true;
				EXPECT_TRUE(whole) << file.first << " is not whole in the renamed folder, or not named\n" << message;
			}
		}
		EXPECT_TRUE(putBackWhole) << "the root was renamed at every rename";
	}
}


/*! A fresh run whose set-up cannot list the results folder, where it finds the earlier run's
	geometry files of other grids and forms, is refused naming the folder and the reason, and
	changes nothing (also nothing a killed run left there). */
TEST(OutputRestart, AFreshRunThatCannotListTheResultsFolderIsRefusedChangingNothing) {
	const std::string base = withDuration(fixture("output_restart/wall.k6p"), 36);
	const std::string ended = ".tmp" + std::to_string(static_cast<long long>(endedProcess()));
	KorvinaTest::ScratchDir dir;
	SineWallRun run(dir, "o", base);
	run.run();
	dir.write("o/wall/results/Gone.k6o" + ended + ended, "earlier rows\n");
	// (a record that names no geometry file, as older versions wrote it: the project's geometry
	// files of other grids are found by listing the folder)
	std::string record = readFile(dir.path("o/wall/var/inputs.txt"));
	const std::size_t geometryLine = record.find("result\tgeometry\t");
	ASSERT_NE(geometryLine, std::string::npos) << record;
	record.erase(geometryLine, record.find('\n', geometryLine) + 1 - geometryLine);
	dir.write("o/wall/var/inputs.txt", record);
	run.rewrite(withReplaced(base, "<XSteps unit=\"m\">0.05 0.05 0.05 0.05<", "<XSteps unit=\"m\">0.04 0.05 0.05 0.06<"));
	const std::map<std::string, std::string> before = resultsAndVar(dir.path("o/wall"));
	const std::string results = dir.path("o/wall/results");
	std::string refusal;
	LISTING_FAILS_OF = "/wall/results";
	try {
		run.run();
	}
	catch (const ZEK::Exception & ex) {
		for (const std::string & m : KorvinaTest::messages(ex))
			refusal += m + "\n";
	}
	LISTING_FAILS_OF.clear();
	EXPECT_NE(refusal.find("Cannot list the results folder '"), std::string::npos) << refusal;
	EXPECT_NE(refusal.find(results), std::string::npos) << refusal;
	EXPECT_NE(refusal.find(std::error_code(EIO, std::generic_category()).message()), std::string::npos) << refusal;
	EXPECT_EQ(resultsAndVar(dir.path("o/wall")), before) << "a refused run changed files";
}


/*! A fresh run of an edited project over a stopped run that writes no row of its own (a test of
	the initialisation, one killed after its set-up, one stopped before its first row) leaves the
	stopped run's record of its inputs, its geometry report, its restart data, its statistics and
	summary and every other file of its log, results and var folders as they were: the unchanged project then
	continues it to the rows of an uninterrupted run, and what the killed run left is gone. A fresh
	run of the edited project with rows of its own records its inputs, and the continuation of the
	unchanged project is refused. */
TEST(OutputRestart, AFreshRunWithoutARowOfItsOwnLeavesTheStoppedRunToContinue) {
	const std::string project = fixture("output_restart/wall.k6p");
	const std::string outsideHeat = "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">25</ZEK:Parameter>";
	ASSERT_NE(project.find(outsideHeat), std::string::npos);
	std::string edited = withDuration(project, 36);
	edited.replace(edited.find(outsideHeat), outsideHeat.size(),
				   "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">5</ZEK:Parameter>");
	// the material named anew: the geometry report names it
	for (std::size_t at; (at = edited.find("Masonry [2002]")) != std::string::npos;)
		edited.replace(at, 14, "Brick [2002]");
	KorvinaTest::ScratchDir dir;
	SineWallRun whole(dir, "whole", project);
	whole.run();

	// the edited project's outputs start after its first steps: a stop there comes before its first row
	std::string lateEdited = edited;
	const std::string gridStart = "<ZEK:Parameter name=\"Start\" unit=\"h\">0</ZEK:Parameter>";
	for (std::size_t at; (at = lateEdited.find(gridStart)) != std::string::npos;)
		lateEdited.replace(at, gridStart.size(), "<ZEK:Parameter name=\"Start\" unit=\"h\">30</ZEK:Parameter>");

	// the material file renamed and recoloured in place: the geometry file keeps its name (which
	// hashes the project file only) but not its content
	std::string renamedMaterial = fixture("out_Masonry_2002.m6");
	const std::string materialName = "NAME          = en:Example masonry";
	const std::string materialColour = "COLOUR        = #b04020";
	ASSERT_NE(renamedMaterial.find(materialName), std::string::npos);
	ASSERT_NE(renamedMaterial.find(materialColour), std::string::npos);
	renamedMaterial.replace(renamedMaterial.find(materialName), materialName.size(), "NAME          = en:Other brick");
	renamedMaterial.replace(renamedMaterial.find(materialColour), materialColour.size(), "COLOUR        = #2040b0");

	enum Road { TestOfTheInitialisation, KilledAfterItsSetUp, StoppedBeforeItsFirstRow };
	// what the run without a row of its own is started with: the edited project, the edited one
	// with later outputs, the unchanged project with its material file changed, the unchanged
	// project continued (-r), the edited project over a root whose record is gone
	enum Start { Edited, LateOutputs, MaterialChanged, Continued, EditedWithoutRecord, LateBinaryOutputs };
	// (binary result files: names no earlier run wrote)
	std::string lateBinary = lateEdited;
	const std::string timeUnit = "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>";
	ASSERT_NE(lateBinary.find(timeUnit), std::string::npos);
	lateBinary.replace(lateBinary.find(timeUnit), timeUnit.size(), timeUnit + "\n\t\t<ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>");
	const struct {
		const char * m_name; const char * m_folder; Road m_road; Start m_start; unsigned int m_restartMode;
	} roads[] = {
		{ "a test of the initialisation", "tested", TestOfTheInitialisation, Edited, 1 },
		{ "a test of the initialisation, material file changed", "testedMaterial", TestOfTheInitialisation,
		  MaterialChanged, 1 },
		{ "a test of the initialisation of the continuation", "testedContinued", TestOfTheInitialisation, Continued, 1 },
		{ "a test of the initialisation, no earlier record", "testedNoRecord", TestOfTheInitialisation,
		  EditedWithoutRecord, 1 },
		{ "killed after its set-up", "killed", KilledAfterItsSetUp, Edited, 1 },
		{ "killed after its set-up, material file changed", "killedMaterial", KilledAfterItsSetUp, MaterialChanged, 1 },
		{ "killed after its set-up, no earlier record", "killedNoRecord", KilledAfterItsSetUp, EditedWithoutRecord, 1 },
		{ "stopped before its first row", "stopped", StoppedBeforeItsFirstRow, LateOutputs, 1 },
		// (asked for while the run was set up: the start row of an edited project is not written)
		{ "stopped before its start row", "stoppedAtStart", StoppedBeforeItsFirstRow, Edited, 1 },
		{ "stopped before its first row, check points at the end only", "stoppedEnd", StoppedBeforeItsFirstRow,
		  LateOutputs, 0 },
		{ "stopped before its first row, every check point kept", "stoppedAll", StoppedBeforeItsFirstRow,
		  LateOutputs, 2 },
		{ "stopped before its first row, binary results", "stoppedBinary", StoppedBeforeItsFirstRow, LateBinaryOutputs, 1 },
		{ "a test of the initialisation, binary results", "testedBinary", TestOfTheInitialisation, LateBinaryOutputs, 1 },
	};
	for (const auto & r : roads) {
		SCOPED_TRACE(r.m_name);
		const std::string folder = r.m_folder;
		SineWallRun stopped(dir, folder, withDuration(project, 36));
		stopped.run();
		const std::string root = dir.path(folder + "/wall");
		// the summary of the earlier run (the framework writes it at the end of a solver session)
		dir.write(folder + "/wall/log/summary.txt", "WallClockTime=1.5\n");
		if (r.m_start == EditedWithoutRecord)
			std::filesystem::remove(root + "/var/inputs.txt");
		const std::map<std::string, std::string> before = resultAndVarFiles(root);
		ASSERT_EQ(before.count("var/inputs.txt"), r.m_start == EditedWithoutRecord ? 0u : 1u);
		ASSERT_TRUE(before.count("var/restart.bin"));
		ASSERT_TRUE(before.count("log/integrator_cvode_stats.tsv"));
		ASSERT_NE(before.at("results/GeometryInfo.txt").find("Masonry [2002]"), std::string::npos);

		switch (r.m_start) {
			case Edited: case EditedWithoutRecord: stopped.rewrite(edited); break;
			case LateOutputs: stopped.rewrite(lateEdited); break;
			case MaterialChanged: dir.write(folder + "/out_Masonry_2002.m6", renamedMaterial); break;
			case Continued: stopped.rewrite(project); break;
			case LateBinaryOutputs: stopped.rewrite(lateBinary); break;
		}
		KORVINA::ArgParser args;
		std::vector<const char *> argv = { "KorvinaSolver" };
		if (r.m_start == Continued)
			argv.push_back("-r");
		argv.push_back(stopped.m_projectFile.c_str());
		args.parse(static_cast<int>(argv.size()), argv.data());
		if (r.m_road != KilledAfterItsSetUp) {
			{
				Model model;
				model.setupDirectories(args, args.m_projectFile);
				model.init(args);
				ODEKIT::SolverControlFramework framework(model.modelInterface());
				framework.m_logDir = model.dirs().logDir;
				framework.m_restartFilename = stopped.restartFile();
				framework.m_restartMode = r.m_restartMode;
				framework.m_stopAfterInit = r.m_road == TestOfTheInitialisation;
				// a stop requested at once ends the run after its first step
				const std::atomic<bool> stopRequest(true);
				framework.m_stopRequest = &stopRequest;
				ODEKIT::SolverSession session("[test]", 1);
				ODEKIT::SolverSession::Start start;
				start.m_continue = r.m_start == Continued;
				const ODEKIT::SolverSession::Outcome outcome = session.run(framework, start);
				if (r.m_road == StoppedBeforeItsFirstRow) {
					EXPECT_EQ(outcome, ODEKIT::SolverSession::Outcome::Stopped);
					EXPECT_FALSE(framework.rowsWritten());
				}
			}
			std::map<std::string, std::string> after = resultAndVarFiles(root);
			for (const auto & f : before)
				EXPECT_TRUE(after.count(f.first) && after[f.first] == f.second) << f.first << " as it was";
			// nothing of its own is left either: no temporary and, over the earlier run's record, no
			// file of a name the earlier run did not write (the geometry file of the edited project
			// has a name of its own; a root without a record gets it with the set-up)
			for (const auto & f : after) {
				EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first << " is left";
				if (r.m_start != EditedWithoutRecord) {
					EXPECT_EQ(before.count(f.first), 1u) << f.first << " is new";
				}
			}
		}
		else {
			const pid_t child = ::fork();
			ASSERT_GE(child, 0);
			if (child == 0) {
				try {
					Model * model = new Model;
					model->setupDirectories(args, args.m_projectFile);
					model->init(args);
				}
				catch (...) {
					::_exit(1);
				}
				::_exit(0);
			}
			int status = 0;
			ASSERT_EQ(::waitpid(child, &status, 0), child);
			ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
			// (the next start gives back the progress file the killed run kept aside)
			ODEKIT::takeUpLogFileLeftovers(ZEK::Path(root + "/log/progress.tsv"));
			std::map<std::string, std::string> after = resultAndVarFiles(root);
			for (const auto & f : before)
				EXPECT_TRUE(after.count(f.first) && after[f.first] == f.second) << f.first << " as it was";
		}
		if (r.m_start == EditedWithoutRecord) {
			// no record vouches for the earlier rows, nor for none of this run's: there is none still
			EXPECT_FALSE(std::filesystem::exists(root + "/var/inputs.txt"));
			continue;
		}

		stopped.rewrite(project);
		dir.write(folder + "/out_Masonry_2002.m6", fixture("out_Masonry_2002.m6"));
		bool continued = false;
		EXPECT_NO_THROW({ stopped.run(true); continued = true; });
		if (!continued)
			continue;
		expectSameDailyRows(whole, stopped);
		for (const auto & f : resultAndVarFiles(root))
			EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first << " is left";
	}

	// rows of its own: the edited project's record replaces the stopped run's
	SineWallRun replaced(dir, "replaced", withDuration(project, 36));
	replaced.run();
	replaced.rewrite(edited);
	replaced.run();
	EXPECT_NE(readFile(dir.path("replaced/wall/results/GeometryInfo.txt")).find("Brick [2002]"), std::string::npos);
	replaced.rewrite(project);
	const std::string message = replaced.refusedContinuation();
	EXPECT_NE(message.find("The project was changed since the run was started: the material references, the "
						   "conditions"),
			  std::string::npos) << message;
}


namespace {

/*! Runs the project fresh as the solver program does, within a solver session; the messages of
	its failure, one per line (empty when it completed). */
std::string freshSessionRun(const SineWallRun & run) {
	KORVINA::ArgParser args;
	std::vector<const char *> argv = { "KorvinaSolver", run.m_projectFile.c_str() };
	args.parse(static_cast<int>(argv.size()), argv.data());
	std::string message;
	try {
		Model model;
		model.setupDirectories(args, args.m_projectFile);
		model.init(args);
		ODEKIT::SolverControlFramework framework(model.modelInterface());
		framework.m_logDir = model.dirs().logDir;
		framework.m_restartFilename = run.restartFile();
		ODEKIT::SolverSession session("[test]", 1);
		session.run(framework, ODEKIT::SolverSession::Start());
	}
	catch (const ZEK::Exception & ex) {
		for (const std::string & m : KorvinaTest::messages(ex))
			message += m + "\n";
	}
	return message;
}

} // namespace


/*! A fresh run of an edited project over a stopped run whose first row has taken the earlier
	run's place, ended right after it (killed, or the disk full from then on): no log file of the
	stopped run (its progress, statistics, summary) stands at its name beside the new run's rows,
	nor comes back with the next start. Where one of them cannot be set aside at the first row, the
	run fails and every file of the stopped run is put back as it was. */
TEST(OutputRestart, AFreshRunsFirstRowTakesTheEarlierLogFilesWithTheRest) {
	const std::string project = fixture("output_restart/wall.k6p");
	enum Road { Killed, DiskFull, SetAsideFails };
	const struct { const char * m_name; const char * m_folder; Road m_road; } roads[] = {
		{ "killed right after its first row", "killed", Killed },
		{ "the disk full right after its first row", "full", DiskFull },
		{ "a statistics file that cannot be set aside", "refused", SetAsideFails },
	};
	KorvinaTest::ScratchDir dir;
	for (const auto & r : roads) {
		SCOPED_TRACE(r.m_name);
		const std::string folder = r.m_folder;
		SineWallRun stopped(dir, folder, withDuration(project, 36));
		stopped.run();
		const std::string root = dir.path(folder + "/wall");
		// the summary of the earlier run (the framework writes it at the end of a solver session)
		dir.write(folder + "/wall/log/summary.txt", "WallClockTime=1.5\n");
		const std::map<std::string, std::string> before = resultAndVarFiles(root);
		ASSERT_TRUE(before.count("log/progress.tsv") && before.count("log/integrator_cvode_stats.tsv")
					&& before.count("var/inputs.txt"));
		stopped.rewrite(withOtherOutsideExchange(withDuration(project, 36)));
		if (r.m_road == Killed) {
			const pid_t child = ::fork();
			ASSERT_GE(child, 0);
			if (child == 0) {
				AFTER_THE_RECORD = AfterTheRecord::Kill;
				freshSessionRun(stopped);
				::_exit(0);
			}
			int status = 0;
			ASSERT_EQ(::waitpid(child, &status, 0), child);
			ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << status;
			// the next start takes up what the killed run left in its log folder
			ODEKIT::takeUpLogFileLeftovers(ZEK::Path(root + "/log/progress.tsv"));
			ODEKIT::takeUpStatisticsLeftovers(ZEK::Path(root + "/log"));
		}
		else if (r.m_road == DiskFull) {
			AFTER_THE_RECORD = AfterTheRecord::DiskFull;
			const std::string message = freshSessionRun(stopped);
			DISK_FULL_AFTER_THE_RECORD.reset();
			AFTER_THE_RECORD = AfterTheRecord::Nothing;
			EXPECT_NE(message, "") << "the run wrote its rows on a full disk";
		}
		else {
			RENAME_REFUSED_FROM = root + "/log/integrator_cvode_stats.tsv";
			const std::string message = freshSessionRun(stopped);
			RENAME_REFUSED_FROM.clear();
			EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
			EXPECT_NE(message.find("put back as it was"), std::string::npos) << message;
			const std::map<std::string, std::string> after = resultAndVarFiles(root);
			for (const auto & f : before)
				EXPECT_TRUE(after.count(f.first) && after.at(f.first) == f.second) << f.first << " as it was";
			for (const auto & f : after)
				EXPECT_TRUE(before.count(f.first)) << f.first << " is left";
			continue;
		}
		const std::map<std::string, std::string> after = resultAndVarFiles(root);
		ASSERT_TRUE(after.count("var/inputs.txt"));
		EXPECT_NE(after.at("var/inputs.txt"), before.at("var/inputs.txt")) << "the new run's first row is in place";
		for (const auto & f : before)
			if (f.first.compare(0, 4, "log/") == 0) {
				EXPECT_TRUE(!after.count(f.first) || after.at(f.first) != f.second)
					<< f.first << ": the earlier run's file beside the new run's rows";
			}
		for (const auto & f : after)
			if (f.first.compare(0, 4, "log/") == 0) {
				EXPECT_TRUE(f.first.find(".tmp") == std::string::npos && f.first.find(".kept") == std::string::npos)
					<< f.first << " is left";
			}
	}
}


/*! A fresh run over a stopped run whose first row sets an earlier file aside that then cannot be
	removed (a result file, the summary, the progress file the new one kept until then): the run
	completes, a warning names the file, which is left where it is. */
TEST(OutputRestart, AnEarlierFileSetAsideThatCannotBeRemovedIsNamed) {
	const std::string project = fixture("output_restart/wall.k6p");
	const std::string mark = ".tmp" + std::to_string(static_cast<long long>(::getpid()));
	const struct { const char * m_name; const char * m_folder; std::string m_kept; } cases[] = {
		{ "an earlier result file", "result", "/results/HeatFluxDailyMax.k6o" + mark + mark },
		{ "the earlier summary", "summary", "/log/summary.txt" + mark + mark },
		{ "the earlier progress file", "progress", "/log/.progress.tsv.kept" },
	};
	KorvinaTest::ScratchDir dir;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		const std::string folder = c.m_folder;
		SineWallRun stopped(dir, folder, withDuration(project, 36));
		stopped.run();
		const std::string root = dir.path(folder + "/wall");
		dir.write(folder + "/wall/log/summary.txt", "WallClockTime=1.5\n");
		stopped.rewrite(withOtherOutsideExchange(withDuration(project, 36)));
		REMOVAL_REFUSED_OF = root + c.m_kept;
		const std::string message = freshSessionRun(stopped);
		REMOVAL_REFUSED_OF.clear();
		EXPECT_EQ(message, "");
		std::vector<std::string> left;
		const std::string kept = root + c.m_kept;
		for (const auto & entry : std::filesystem::directory_iterator(kept.substr(0, kept.rfind('/'))))
			if (entry.path().string().find(kept) == 0)
				left.push_back(entry.path().string());
		ASSERT_EQ(left.size(), 1u) << "the file set aside stays";
		const KorvinaTest::MessageRecorder::Entry * warning = stopped.m_messages.find(ZEK::MessageType::Warning,
																					  "'" + left.front() + "'");
		ASSERT_NE(warning, nullptr) << "no warning names " << left.front();
		EXPECT_NE(warning->msg.find("Permission denied"), std::string::npos) << warning->msg;
		std::filesystem::remove(left.front());
	}
}


namespace {

/*! Runs the project as the solver program does, fresh or continued, holding its output root in a
	solver session whose end the program's is (the loss told once the model and the framework
	ended); every message of the run, one per line. */
std::string heldSessionRun(SineWallRun & run, bool continued) {
	KORVINA::ArgParser args;
	std::vector<const char *> argv = { "KorvinaSolver" };
	if (continued)
		argv.push_back("-r");
	argv.push_back(run.m_projectFile.c_str());
	args.parse(static_cast<int>(argv.size()), argv.data());
	const std::size_t before = run.m_messages.m_entries.size();
	std::string texts;
	{
		ODEKIT::SolverSession session("[test]", 1);
		{
			Model model;
			try {
				model.setupDirectories(args, args.m_projectFile, &session.rootLock());
				const KORVINA_MODEL::Directories & dirs = model.dirs();
				std::string error;
				if (!session.start({ dirs.rootDir, dirs.logDir, dirs.varDir, dirs.resultsDir }, run.m_messages, 0,
								   continued, error))
					throw ZEK::Exception(error, "[test]");
				ODEKIT::SolverControlFramework framework(nullptr);
				try {
					model.init(args);
					framework.setModel(model.modelInterface());
				}
				catch (...) {
					session.keepEarlierLogFiles();
					throw;
				}
				framework.m_logDir = dirs.logDir;
				framework.m_restartFilename = run.restartFile();
				ODEKIT::SolverSession::Start start;
				start.m_continue = continued;
				session.run(framework, start);
			}
			catch (const ZEK::Exception & ex) {
				for (const std::string & m : KorvinaTest::messages(ex))
					texts += m + "\n";
				session.nameCutLogFiles();
			}
		}
		if (session.lossUntold())
			session.nameCutLogFiles();
		session.closeScreenLog();
	}
	for (std::size_t i = before; i < run.m_messages.m_entries.size(); ++i)
		texts += run.m_messages.m_entries[i].msg + "\n";
	return texts;
}

/*! Every regular file below the log, results and var folders of the folder (none: empty); the
	log folder under the name logFolder. */
std::map<std::string, std::string> runFilesIn(const std::string & folder, const std::string & logFolder = "log") {
	std::map<std::string, std::string> files;
	for (const std::string & sub : { logFolder, std::string("results"), std::string("var") }) {
		std::error_code ec;
		for (std::filesystem::directory_iterator it(folder + "/" + sub, ec), end; !ec && it != end; it.increment(ec))
			if (it->is_regular_file())
				files[sub + "/" + it->path().filename().string()] = readFile(it->path().string());
	}
	return files;
}

} // namespace


/*! A run whose output root is renamed, moved to another file system (a copy and a removal) or
	loses its lock file right before any of its renames, removals and links below it (a seeded
	sample, all with KORVINA_FULL_SWEEP=1), or whose log, results or var folder alone is renamed,
	replaced or moved to another file system: a fresh run whose files cannot take the earlier run's
	place, a run continued from the end of a shorter one, and a fresh run after one killed in its
	commit (the earlier files that run set aside are the new run's to give back). Every earlier run's file (of a
	continued run: its rows) is whole at its name where the folder is now, or whole under a name
	that the run's messages give; they say "each at its name" only when every one is there. */
TEST(OutputRestart, ARunWhoseRootIsLostAtAnyFileChangeTellsWhereEachEarlierFileIs) {
	const bool full = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	std::mt19937 random(87);
	const std::string project = fixture("output_restart/wall.k6p");
	// (m_folder: the folder of the root that was renamed to its name with ".old" on its own)
	const struct { RootLoss m_loss; const char * m_name; const char * m_nowAt; const char * m_folder; } losses[] = {
		{ RootLoss::Renamed, "the root renamed", ".renamed", "" },
		{ RootLoss::Moved, "the root moved to another file system", ".moved", "" },
		{ RootLoss::LockFileRemoved, "its lock file removed", "", "" },
		{ RootLoss::LogFolderRenamed, "its log folder renamed", "", "log" },
		{ RootLoss::LogFolderLinked, "its log folder renamed, a link to a user's folder at its name", "", "log" },
		{ RootLoss::LogFolderCopied, "its log folder renamed, a copy of it at its name", "", "log" },
		{ RootLoss::ResultsFolderRenamed, "its results folder renamed", "", "results" },
		{ RootLoss::VarFolderRenamed, "its var folder renamed", "", "var" },
		{ RootLoss::LogFolderAndRootRenamed, "its log folder renamed, then the root", ".renamed", "log" },
		{ RootLoss::LockFileRemovedAndLogFolderRenamed, "its lock file removed, then its log folder renamed", "", "log" },
		{ RootLoss::LogFolderMoved, "its log folder moved to another file system", "", "log" },
	};
	// (a fresh run whose last file cannot take its place puts every earlier file back; one that
	// can drops them once its own are in place)
	// (a fresh run after one killed in its commit takes up the earlier files that run set aside)
	const struct { const char * m_name; bool m_continued; bool m_commitRefused; bool m_afterKill; } runs[] = {
		{ "fresh, after a run killed in its commit", false, false, true },
		{ "fresh, its commit refused", false, true, false },
		{ "fresh", false, false, false },
		{ "continued", true, false, false },
	};
	std::size_t tried = 0;
	for (const auto & kind : runs) {
		const bool continued = kind.m_continued;
		const std::string refusedRename = kind.m_commitRefused
			? "/results/GeometryInfo.txt.tmp" + std::to_string(static_cast<long long>(::getpid())) : std::string();
		// (the killed run ends once it set the earlier summary and statistics aside)
		const auto runKilledInCommit = [](SineWallRun & run, const std::string & root) {
			int setAside = std::filesystem::exists(root + "/log/summary.txt") ? 1 : 0;
			for (const std::string & name : ODEKIT::StatisticsFileNames::all())
				setAside += std::filesystem::exists(root + "/log/" + name) ? 1 : 0;
			runKilledWhen(run, LOG_FILES_SET_ASIDE_UNTIL_KILL, setAside);
		};
		const bool kill = kind.m_afterKill;
		// (the number of renames, removals and links of a run that loses nothing)
		int changes = 0;
		{
			KorvinaTest::ScratchDir dir;
			SineWallRun run(dir, "o", withDuration(project, 36));
			run.run();
			run.rewrite(continued ? withDuration(project, 48) : withOtherOutsideExchange(withDuration(project, 36)));
			if (kill)
				runKilledInCommit(run, dir.path("o/wall"));
			ROOT_TO_LOSE = dir.path("o/wall");
			FILE_CHANGES_SEEN = 0;
			RENAME_REFUSED_ENDING = refusedRename;
			heldSessionRun(run, continued);
			RENAME_REFUSED_ENDING.clear();
			changes = FILE_CHANGES_SEEN;
			ROOT_TO_LOSE.clear();
		}
		ASSERT_GT(changes, 10);
		for (const auto & loss : losses)
		for (int at = 1; at <= changes + 2; ++at) {
			if (kill && loss.m_loss != RootLoss::LogFolderRenamed)
				continue;
			if (!full && random() % 10 != 0)
				continue;
			SCOPED_TRACE(std::string(kind.m_name) + ", " + loss.m_name + " before file change "
						 + std::to_string(at) + " of " + std::to_string(changes));
			KorvinaTest::ScratchDir dir;
			SineWallRun run(dir, "o", withDuration(project, 36));
			run.run();
			const std::string root = dir.path("o/wall");
			std::map<std::string, std::string> earlier = runFilesIn(root);
			earlier.erase("log/screenlog.txt");
			// (a continued run goes on from the earlier run's check point with a check point and a
			// record of its own)
			for (auto it = earlier.begin(); continued && it != earlier.end();)
				it = it->first.compare(0, 4, "var/") == 0 ? earlier.erase(it) : std::next(it);
			run.rewrite(continued ? withDuration(project, 48) : withOtherOutsideExchange(withDuration(project, 36)));
			if (kill)
				runKilledInCommit(run, root);
			// (the user's folder a link is put at the log folder's name to, with files of the user's
			// at the log files' names)
			USERS_FOLDER = dir.path("users");
			std::filesystem::create_directories(USERS_FOLDER);
			for (const char * name : { "summary.txt", "progress.tsv", "integrator_cvode_stats.tsv", "screenlog.txt" })
				dir.write(std::string("users/") + name, std::string("the user's ") + name + "\n");
			const std::map<std::string, std::string> users = filesOf(USERS_FOLDER);
			COPY_AT_LOSS.clear();
			ROOT_TO_LOSE = root;
			ROOT_LOSS = loss.m_loss;
			FILE_CHANGES_UNTIL_ROOT_LOST = at;
			RENAME_REFUSED_ENDING = refusedRename;
			const std::string texts = heldSessionRun(run, continued);
			const bool lost = FILE_CHANGES_UNTIL_ROOT_LOST == 0;
			FILE_CHANGES_UNTIL_ROOT_LOST = 0;
			RENAME_REFUSED_ENDING.clear();
			ROOT_TO_LOSE.clear();
			ROOT_LOSS = RootLoss::Renamed;
			// (a run may make a change or two fewer: the clean-ups find what they find)
			if (!lost)
				continue;
			// (after a killed run: once the new run's commit went through, its record in place, the
			// earlier files the killed run set aside are the new run's to give back)
			std::error_code recordEc;
			if (kill && (!std::filesystem::exists(root + "/var/inputs.txt", recordEc)
						 || readFile(root + "/var/inputs.txt") == earlier["var/inputs.txt"]))
				continue;
			++tried;
			// nothing is written into, moved in or removed from a folder put at the log folder's
			// name (a user's reached through a link, a copy): it holds its files with their bytes
			EXPECT_EQ(filesOf(USERS_FOLDER), users) << "the user's folder was changed\n" << texts;
			if (loss.m_loss == RootLoss::LogFolderCopied) {
				EXPECT_EQ(filesOf(root + "/log"), COPY_AT_LOSS) << "the copy at the log folder's name was changed\n" << texts;
			}
			// (a folder renamed on its own holds its files at their names, and the text names those
			// it holds under other names by their paths there)
			const std::string folder = loss.m_folder;
			const bool folderRenamed = !folder.empty();
			std::map<std::string, std::string> now = runFilesIn(root + loss.m_nowAt, folder == "log" ? "log.old" : "log");
			if (folderRenamed && folder != "log") {
				for (auto it = now.begin(); it != now.end();)
					it = it->first.compare(0, folder.size() + 1, folder + "/") == 0 ? now.erase(it) : std::next(it);
				for (const auto & file : filesOf(root + loss.m_nowAt + "/" + folder + ".old"))
					now[folder + ".old/" + file.first] = file.second;
			}
			const auto nameNow = [&](const std::string & name) {
				return folderRenamed && name.compare(0, folder.size() + 1, folder + "/") == 0
					? folder + ".old/" + name.substr(folder.size() + 1) : name;
			};
			// (the copy of a folder moved to another file system is not the run's to find: it names
			// the files by the names they had in the folder when it was removed)
			const bool folderMoved = loss.m_loss == RootLoss::LogFolderMoved;
			const auto namedInTexts = [&](const std::string & name) {
				const std::string inFolder = folderMoved && name.compare(0, folder.size() + 5, folder + ".old/") == 0
					? folder + "/" + name.substr(folder.size() + 5) : std::string();
				return (!folderMoved && texts.find("'" + name + "'") != std::string::npos)
					|| (folderRenamed && !folderMoved
						&& texts.find("'" + root + loss.m_nowAt + "/" + name + "'") != std::string::npos)
					|| (!inFolder.empty() && (texts.find("'" + inFolder + "'") != std::string::npos
											  || texts.find("'" + root + "/" + inFolder + "'") != std::string::npos));
			};
			const bool eachAtItsName = texts.find("each at its name") != std::string::npos
				|| texts.find("put back as it was") != std::string::npos;
			for (const auto & file : earlier) {
				// (a continued file holds the earlier rows first; those after the earlier run's check
				// point give way to the continuation's once it wrote its own, as the earlier files
				// give way to a fresh run's once its own are in place)
				const auto holds = [&](const std::string & bytes) {
					return continued ? bytes.compare(0, file.second.size(), file.second) == 0 : bytes == file.second;
				};
				const auto atName = now.find(nameNow(file.first));
				const bool atItsName = atName != now.end() && holds(atName->second);
				bool keptElsewhere = false;
				bool named = false;
				for (const auto & other : now)
					if (other.first != nameNow(file.first) && holds(other.second)) {
						keptElsewhere = true;
						named = named || namedInTexts(other.first);
					}
				if (!kind.m_commitRefused && !atItsName && !keptElsewhere)
					continue;
				EXPECT_TRUE(atItsName || named) << file.first << " is neither whole at its name nor named\n" << texts;
				EXPECT_TRUE(atItsName || !eachAtItsName) << file.first << " is not at its name\n" << texts;
				EXPECT_TRUE(!folderMoved || !keptElsewhere || texts.find("They are lost") == std::string::npos)
					<< file.first << " is told as lost\n" << texts;
			}
		}
	}
	EXPECT_GT(tried, 20u);
}

namespace {

/*! The folder of the run (log, var or results) a link to a user's folder is put at as it is made. */
std::string g_linkedAtMaking;
std::string g_usersFolder;

void linkAtMaking(const std::string & made) {
	if (g_linkedAtMaking.empty() || !endsWith(made.c_str(), ("/" + g_linkedAtMaking).c_str()))
		return;
	std::filesystem::rename(made, made + ".new");
	std::filesystem::create_directory_symlink(g_usersFolder, made);
}

} // namespace

/*! A first run makes its log, var and results folders in a new root and holds each as it makes
	it: a link to a user's folder put at the name in that moment gets nothing written, moved or
	removed there, and the run fails naming the folder. */
TEST(OutputRestart, AFirstRunWhoseNewFolderIsReplacedByALinkAsItIsMadeWritesNothingThere) {
	const std::string project = withDuration(fixture("output_restart/wall.k6p"), 24);
	for (const char * sub : { "log", "var", "results" }) {
		SCOPED_TRACE(sub);
		KorvinaTest::ScratchDir dir;
		SineWallRun run(dir, "o", project);
		std::map<std::string, std::string> users;
		for (const char * name : { "summary.txt", "progress.tsv", "screenlog.txt", "inputs.txt", "restart.bin",
								   "GeometryInfo.txt" })
			users["user/" + std::string(name)] = readFile(dir.write(std::string("user/") + name, "mine\n"));
		g_usersFolder = dir.path("user");
		g_linkedAtMaking = sub;
		ZEK::OutputRootLock::afterFolderMade = linkAtMaking;
		const std::string texts = heldSessionRun(run, false);
		ZEK::OutputRootLock::afterFolderMade = nullptr;
		g_linkedAtMaking.clear();
		EXPECT_NE(texts.find("o/wall/" + std::string(sub) + "' this run had just made was renamed or removed "
							 "meanwhile, and a symbolic link has its name now"), std::string::npos) << texts;
		std::map<std::string, std::string> now;
		for (const std::filesystem::directory_entry & entry : std::filesystem::directory_iterator(dir.path("user")))
			now["user/" + entry.path().filename().string()] = readFile(entry.path().string());
		EXPECT_EQ(now, users);
	}
}
