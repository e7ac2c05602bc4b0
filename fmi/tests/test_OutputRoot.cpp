#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include <KORVINA_MODEL/Directories.h>

#include <ZEK/Exception.h>
#include <ZEK/OutputRootLock.h>

#include <KORVINA_FMI/OutputRoot.h>

TEST(OutputRoot, DefaultRootIsOneDirectoryPerInstanceBelowHome) {
	KorvinaTest::ScratchDir dir;
	::setenv("HOME", dir.str().c_str(), 1);
	struct Case {
		const char * instanceName;
		const char * directory;
	};
	// instance names come from the host: they never lead out of Korvina6
	const Case cases[] = {
		{ "wall one", "wall one" },
		{ "../../etc", ".._.._etc" },
		{ "..", "_" },
		{ "a/b\\c", "a_b_c" },
	};
	for (const Case & c : cases) {
		const ZEK::Path root = KORVINA_FMI::OutputRoot::defaultOutputRoot(c.instanceName);
		EXPECT_EQ(root.str(), dir.str() + "/Korvina6/" + c.directory) << c.instanceName;
	}
	EXPECT_TRUE(ZEK::Path(dir.str() + "/Korvina6").isDirectory());
}


namespace {

namespace fs = std::filesystem;

/*! The names of the entries of a directory, sorted. */
std::vector<std::string> entriesOf(const fs::path & dir) {
	std::vector<std::string> names;
	for (const fs::directory_entry & e : fs::directory_iterator(dir))
		names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

/*! The message of claim(), empty when it went through; earlier tells whether the root was an
	earlier instance's. */
std::string claimMessage(const fs::path & root, ZEK::OutputRootLock & lock, bool & earlier) {
	try {
		earlier = KORVINA_FMI::OutputRoot::claim(ZEK::Path(root.string()), lock);
	}
	catch (ZEK::Exception & ex) {
		return ex.what();
	}
	return std::string();
}

/*! The message of prepare(), empty when it went through. */
std::string prepareMessage(const fs::path & root) {
	try {
		KORVINA_FMI::OutputRoot::prepare(ZEK::Path(root.string()));
	}
	catch (ZEK::Exception & ex) {
		return ex.what();
	}
	return std::string();
}

} // namespace


/*! What a set-up cut short while it made and marked a new root and its directories left, and an
	empty root, is taken up by the next one (it holds nothing to keep): the root then holds its
	marker alone. A root or directory holding anything else is refused naming the first entry the
	FMU did not write, and keeps its files; a refused root stays unmarked. */
TEST(OutputRoot, WhatACutSetUpOfANewRootLeftIsTakenUp) {
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	const std::string marker = KORVINA_FMI::OutputRoot::MARKER_FILE;
	const std::string temporary = marker + ".tmp" + dead;
	// (a name no process can have)
	const std::string longTemporary = marker + ".tmp123456789012345";
	// (a number a running process has: this one)
	const std::string liveTemporary = marker + ".tmp" + std::to_string(static_cast<long>(::getpid()));
	struct Case {
		const char *					what;
		bool							rootMarked;
		std::vector<std::string>		dirs;		// below the root
		std::vector<std::string>		files;		// below the root, with some bytes
		const char *					refusal;	// empty: taken up
		const char *					named;		// the entry the refusal names first
		bool							lockLeft = false;	// by a run no longer running
		bool							lockHeld = false;	// by another run now
	};
	const Case cases[] = {
		{ "the root's marker temporary only", false, {}, { temporary }, "", "" },
		{ "a temporary of a long number", false, {}, { longTemporary }, "", "" },
		// (a set-up marks the root before it makes any directory there: in a root it did not mark,
		// one is another program's, a solver run's say)
		{ "two temporaries and a log holding one", false, { "log" }, { temporary, longTemporary, "log/" + temporary },
		  "which the FMU did not write (the only such entry)", "log'" },
		// (what a restart listing of a root not there makes: nothing in them can be lost)
		{ "an empty log", false, { "log" }, {}, "", "" },
		{ "a log holding a marker temporary", false, { "log" }, { temporary, "log/" + temporary },
		  "which the FMU did not write", "log'" },
		{ "a log holding a temporary of a running process", false, { "log" }, { "log/" + liveTemporary },
		  "which the FMU did not write", "log'" },
		{ "a var holding a cut marker", false, { "var" }, { "var/.korvina-fmu-output" }, "which the FMU did not write",
		  "var'" },
		{ "an empty log and var", false, { "log", "var" }, {}, "", "" },
		{ "empty log, var and results", false, { "log", "var", "results" }, {}, "", "" },
		{ "empty log, var and results and a lock file left", false, { "log", "var", "results" }, {}, "", "", true },
		{ "empty log, var and results and a temporary", false, { "log", "var", "results" }, { temporary }, "", "" },
		{ "empty log, var and results another run holds", false, { "log", "var", "results" }, {},
		  "is in use by another instance", "solver.lock'", false, true },
		{ "an empty folder of another name", false, { "plots" }, {}, "(the only such entry), and no marker of the FMU",
		  "plots'" },
		{ "an empty log beside the user's file", false, { "log" }, { "notes.txt" },
		  "which the FMU did not write (the only such entry)", "notes.txt'" },
		{ "empty log and var and a results holding the user's file", false, { "log", "var", "results" },
		  { "results/notes.txt" }, "which the FMU did not write (the only such entry)", "results'" },
		{ "an empty results in a marked root", true, { "results" }, {}, "", "" },
		{ "a log holding a marker temporary in a marked root", true, { "log" }, { "log/" + temporary }, "", "" },
		// (under the root's lock no other set-up writes a marker there: the number names no writer)
		{ "a log holding a temporary of a running process in a marked root", true, { "log" },
		  { "log/" + liveTemporary }, "", "" },
		{ "a temporary of a running process beside the marker", true, {}, { liveTemporary }, "", "" },
		{ "an empty root", false, {}, {}, "", "" },
		{ "a temporary beside the marker", true, {}, { temporary, longTemporary }, "", "" },
		{ "the user's file beside a temporary", false, {}, { temporary, "notes.txt" },
		  "which the FMU did not write (the only such entry)", "notes.txt'" },
		{ "the user's files beside a temporary", false, {}, { temporary, "b.txt", "a.txt" },
		  "which the FMU did not write (2 such entries)", "a.txt'" },
		{ "the user's file in a log", false, { "log" }, { temporary, "log/notes.txt" },
		  "which the FMU did not write (the only such entry)", "log'" },
		{ "the user's file in a log holding a marker temporary", false, { "log" }, { "log/" + temporary, "log/notes.txt" },
		  "which the FMU did not write (the only such entry)", "log'" },
		{ "another folder", false, { "plots" }, { temporary }, "which the FMU did not write", "plots'" },
		{ "the user's file alone", false, {}, { "notes.txt" }, "which the FMU did not write (the only such entry)",
		  "notes.txt'" },
		{ "the user's file in a log of a marked root", true, { "log" }, { "log/notes.txt" },
		  "which the FMU did not write (the only such entry): it is not cleared", "log/notes.txt'" },
		{ "the user's file in a log holding a marker temporary of a marked root", true, { "log" },
		  { "log/" + temporary, "log/notes.txt" }, "which the FMU did not write (the only such entry)",
		  "log/notes.txt'" },
		// killed right after it locked the new root, or while marking it
		{ "the lock file only", false, {}, {}, "", "", true },
		{ "the lock file and the root's marker temporary", false, {}, { temporary }, "", "", true },
		{ "a root another set-up is marking", false, {}, { temporary }, "is in use by another instance",
		  "solver.lock'", false, true },
		{ "an empty root another set-up holds", false, {}, {}, "is in use by another instance", "solver.lock'", false,
		  true },
		{ "the user's file beside a lock file", false, {}, { "notes.txt" },
		  "which the FMU did not write (the only such entry)", "notes.txt'", true },
	};
	int n = 0;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		KorvinaTest::ScratchDir dir;
		const fs::path root = fs::path(dir.str()) / ("root" + std::to_string(n++));
		fs::create_directory(root);
		if (c.rootMarked)
			KORVINA_FMI::OutputRoot::mark(ZEK::Path(root.string()));
		for (const std::string & d : c.dirs)
			fs::create_directory(root / d);
		for (const std::string & f : c.files)
			std::ofstream(root / f) << "bytes";
		const fs::path lockFile = root / ZEK::OutputRootLock::FILE_NAME;
		if (c.lockLeft)
			std::ofstream(lockFile) << dead << " 12345\n";
		ZEK::OutputRootLock other;
		long holder = 0;
		std::string errmsg;
		if (c.lockHeld) {
			ASSERT_TRUE(other.acquire(root.string(), holder, errmsg)) << errmsg;
		}
		const std::string message = prepareMessage(root);
		if (std::string(c.refusal).empty()) {
			EXPECT_EQ("", message);
			EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
			// (every trace it took up is gone, its temporaries too)
			EXPECT_EQ(entriesOf(root), std::vector<std::string>{ marker });
		}
		else {
			EXPECT_NE(std::string::npos, message.find(c.refusal)) << message;
			EXPECT_NE(std::string::npos, message.find((root / c.named).string())) << message;
			for (const std::string & f : c.files)
				EXPECT_TRUE(fs::exists(root / f)) << f;
			for (const std::string & d : c.dirs)
				EXPECT_TRUE(fs::is_directory(root / d)) << d;
			EXPECT_EQ(c.lockLeft || c.lockHeld, fs::exists(lockFile)) << "a refused set-up leaves no lock file";
			// (nor a marker: a root another set-up is making stays that one's)
			EXPECT_EQ(c.rootMarked, KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
		}
	}
}


/*! A take-up whose marker cannot be written (a full disk) leaves the root as it found it: the
	next set-up takes it up still. A link in the root's place is never taken up. */
TEST(OutputRoot, FailedTakeUpLeavesTheRootAsFound) {
	KorvinaTest::ScratchDir dir;
	const std::string temporary = std::string(KORVINA_FMI::OutputRoot::MARKER_FILE) + ".tmp"
		+ std::to_string(KorvinaTest::deadProcessId());
	const fs::path root = fs::path(dir.str()) / "root";
	fs::create_directories(root);
	std::ofstream(root / temporary) << "cut";
	std::string message;
	{
		// (room for the lock file's few bytes, none for the marker's text)
		KorvinaTest::FullDisk full(40);
		message = prepareMessage(root);
	}
	EXPECT_NE(std::string::npos, message.find("Couldn't write file")) << message;
	EXPECT_EQ(entriesOf(root), std::vector<std::string>{ temporary });
	EXPECT_EQ("", prepareMessage(root));
	EXPECT_EQ(entriesOf(root), std::vector<std::string>{ KORVINA_FMI::OutputRoot::MARKER_FILE });

	const fs::path target = fs::path(dir.str()) / "empty";
	const fs::path link = fs::path(dir.str()) / "link";
	fs::create_directory(target);
	fs::create_directory_symlink(target, link);
	EXPECT_NE(std::string::npos, prepareMessage(link).find("exists but was not created by the FMU"));
	EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
	EXPECT_TRUE(fs::is_empty(target));
}


/*! A directory of the output that cannot be made is refused with the system's reason. */
TEST(OutputRoot, DirectoryThatCannotBeMadeNamesTheReason) {
	KorvinaTest::ScratchDir dir;
	// (a run's directory that cannot be made for another reason than the user's privileges)
	const fs::path tooLong = fs::path(dir.str()) / std::string(300, 'n');
	std::string tooLongMessage;
	try {
		KORVINA_MODEL::Directories dirs;
		dirs.create(ZEK::Path(dir.str()), ZEK::Path(tooLong.string()));
	}
	catch (ZEK::Exception & ex) {
		tooLongMessage = ex.what();
	}
	EXPECT_EQ(tooLongMessage, "Cannot create directory '" + tooLong.string() + "': File name too long.");
	const fs::path parent = fs::path(dir.str()) / "parent";
	fs::create_directory(parent);
	std::string rootMessage;
	std::string logMessage;
	std::string defaultMessage;
	{
		KorvinaTest::ReadOnlyFolder readOnly(parent.string());
		if (!readOnly.holds())
			GTEST_SKIP() << "the folder stays writable for this user";
		rootMessage = prepareMessage(parent / "root");
		try {
			KORVINA_MODEL::Directories dirs;
			dirs.create(ZEK::Path(dir.str()), ZEK::Path(parent.string()));
		}
		catch (ZEK::Exception & ex) {
			logMessage = ex.what();
		}
		// (the default root's parent in a home directory that takes no new entry)
		::setenv("HOME", parent.c_str(), 1);
		try {
			KORVINA_FMI::OutputRoot::defaultOutputRoot("wall");
		}
		catch (ZEK::Exception & ex) {
			defaultMessage = ex.what();
		}
	}
	EXPECT_NE(std::string::npos, rootMessage.find("Cannot create output directory '" + (parent / "root").string()
		+ "': Permission denied")) << rootMessage;
	// (a directory of a run that may not be made keeps its usual hint)
	EXPECT_EQ(logMessage, "Cannot create directory '" + (parent / "log").string() + "'. Perhaps missing privileges?")
		<< logMessage;
	EXPECT_NE(std::string::npos, defaultMessage.find("'" + (parent / "Korvina6").string() + "' for the output "
		"directories of the FMU: Permission denied")) << defaultMessage;
	EXPECT_FALSE(fs::exists(parent / "root"));
}


/*! Two set-ups started at once on a root that is not there yet: the one that finds the root the
	other has just made is refused with the other's lock (or starts after it), never as if the
	root were another program's. The starts are staggered by a few microseconds (seeded) so that
	the second lands at every step of the first. */
TEST(OutputRoot, SetUpRacingAnotherOnANewRootIsRefusedByTheLockOnly) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	std::mt19937 random(87);
	std::uniform_int_distribution<int> stagger(0, 300);
	for (int round = 0; round < 300; ++round) {
		SCOPED_TRACE("round " + std::to_string(round));
		const fs::path root = fs::path(dir.str()) / ("race" + std::to_string(round));
		const int delays[2] = { stagger(random), stagger(random) };
		std::string messages[2];
		// (each holds the lock it takes until the round ends, as an instance does)
		ZEK::OutputRootLock locks[2];
		std::atomic<int> ready(0);
		auto setUp = [&](int i) {
			++ready;
			while (ready < 2) {}
			std::this_thread::sleep_for(std::chrono::microseconds(delays[i]));
			try {
				KORVINA_FMI::OutputRoot::prepare(ZEK::Path(root.string()), locks[i]);
			}
			catch (ZEK::Exception & ex) {
				messages[i] = ex.what();
			}
		};
		std::thread first(setUp, 0);
		std::thread second(setUp, 1);
		first.join();
		second.join();
		EXPECT_NE(messages[0].empty(), messages[1].empty()) << messages[0] << "\n" << messages[1];
		for (int i = 0; i < 2; ++i) {
			EXPECT_EQ(messages[i].empty(), locks[i].isHeld()) << messages[i];
			if (!messages[i].empty()) {
				EXPECT_NE(std::string::npos, messages[i].find("is in use by another instance")) << messages[i];
			}
		}
		EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
		std::vector<std::string> entries;
		for (const fs::directory_entry & e : fs::directory_iterator(root))
			entries.push_back(e.path().filename().string());
		std::sort(entries.begin(), entries.end());
		EXPECT_EQ(entries, (std::vector<std::string>{ KORVINA_FMI::OutputRoot::MARKER_FILE,
			ZEK::OutputRootLock::FILE_NAME })) << "nothing but the marker and the lock";
	}
}


namespace {

/*! The instance that sets a root up while another looks at it (see OutputRoot::afterFirstLook):
	it takes the root up, writes its directories and files, and runs on or is freed. */
struct OtherInstance {
	static ZEK::OutputRootLock	s_lock;
	static bool					s_freed;
	static void setUp(const ZEK::Path & root) {
		KORVINA_FMI::OutputRoot::afterFirstLook = nullptr;
		KORVINA_FMI::OutputRoot::prepare(root, s_lock);
		for (const char * sub : { "log", "var", "results" }) {
			const fs::path dir = fs::path(root.str()) / sub;
			fs::create_directory(dir);
			KORVINA_FMI::OutputRoot::mark(ZEK::Path(dir.string()));
			std::ofstream(dir / "progress.tsv") << "rows";
		}
		if (s_freed)
			s_lock.release();
	}
};

ZEK::OutputRootLock OtherInstance::s_lock;
bool OtherInstance::s_freed = false;

} // namespace


/*! A set-up that found the root unmarked while another instance set it up before it could list it
	judges the root as that instance's, under its lock: refused by the lock while the other runs,
	else it is an earlier instance's root (its directories set aside by the caller), never the
	user's folder; nothing of the other instance's is changed. */
TEST(OutputRoot, RootMarkedWhileItIsJudgedIsAnEarlierInstances) {
	struct Case {
		const char *	what;
		bool			freed;
		bool			cutSetUp;	// the root holds what a set-up cut short left, else nothing
	};
	const Case cases[] = {
		{ "an empty root, the other running", false, false },
		{ "an empty root, the other freed", true, false },
		{ "a cut set-up's root, the other running", false, true },
		{ "a cut set-up's root, the other freed", true, true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		KorvinaTest::ScratchDir dir;
		const fs::path root = fs::path(dir.str()) / "root";
		fs::create_directory(root);
		if (c.cutSetUp)
			std::ofstream(root / ZEK::OutputRootLock::FILE_NAME) << KorvinaTest::deadProcessId() << " 12345\n";
		OtherInstance::s_freed = c.freed;
		KORVINA_FMI::OutputRoot::afterFirstLook = &OtherInstance::setUp;
		ZEK::OutputRootLock lock;
		bool earlier = false;
		const std::string message = claimMessage(root, lock, earlier);
		KORVINA_FMI::OutputRoot::afterFirstLook = nullptr;
		if (c.freed) {
			EXPECT_EQ("", message);
			EXPECT_TRUE(earlier);
			EXPECT_TRUE(lock.isHeld());
		}
		else {
			EXPECT_NE(std::string::npos, message.find("is in use by another instance")) << message;
			EXPECT_FALSE(lock.isHeld());
		}
		// (the other instance's root as it left it)
		const std::vector<std::string> left = { KORVINA_FMI::OutputRoot::MARKER_FILE, "log", "results", "var" };
		std::vector<std::string> entries = entriesOf(root);
		entries.erase(std::remove(entries.begin(), entries.end(), ZEK::OutputRootLock::FILE_NAME), entries.end());
		EXPECT_EQ(entries, left);
		for (const char * sub : { "log", "var", "results" })
			EXPECT_TRUE(fs::exists(root / sub / "progress.tsv")) << sub;
		OtherInstance::s_lock.release();
		lock.release();
	}
}


/*! A run's folders are made in its root only once it holds the root's lock: a root another run
	or instance holds gets none of them, and the refusal names the holder. The lock taken stays
	with the caller. */
TEST(OutputRoot, RunFoldersAreMadeUnderTheRootsLock) {
	KorvinaTest::ScratchDir dir;
	const fs::path root = fs::path(dir.str()) / "root";
	fs::create_directory(root);
	ZEK::OutputRootLock other;
	long holder = 0;
	std::string errmsg;
	ASSERT_TRUE(other.acquire(root.string(), holder, errmsg)) << errmsg;
	ZEK::OutputRootLock lock;
	std::string message;
	try {
		KORVINA_MODEL::Directories dirs;
		dirs.create(ZEK::Path(dir.str()), ZEK::Path(root.string()), &lock);
	}
	catch (ZEK::Exception & ex) {
		message = ex.what();
	}
	EXPECT_NE(std::string::npos, message.find("is in use by another run")) << message;
	EXPECT_EQ(entriesOf(root), std::vector<std::string>{ ZEK::OutputRootLock::FILE_NAME });
	EXPECT_FALSE(lock.isHeld());
	other.release();

	// (a new root: made, locked, then its folders)
	const fs::path fresh = fs::path(dir.str()) / "fresh";
	KORVINA_MODEL::Directories dirs;
	dirs.create(ZEK::Path(dir.str()), ZEK::Path(fresh.string()), &lock);
	EXPECT_TRUE(lock.isHeld());
	EXPECT_EQ(entriesOf(fresh), (std::vector<std::string>{ "log", "results", ZEK::OutputRootLock::FILE_NAME, "var" }));
	// (a lock held already is kept, never asked again)
	dirs.create(ZEK::Path(dir.str()), ZEK::Path(fresh.string()), &lock);
	EXPECT_TRUE(lock.isHeld());
}


/*! A file of the lock's name that no run wrote stops the set-up, which says so once and leaves
	the root as it is. */
TEST(OutputRoot, UsersFileOfTheLocksNameIsRefusedOnce) {
	KorvinaTest::ScratchDir dir;
	const fs::path root = fs::path(dir.str()) / "root";
	fs::create_directory(root);
	std::ofstream(root / ZEK::OutputRootLock::FILE_NAME) << "my notes";
	const std::string message = prepareMessage(root);
	const std::string named = "'" + root.string() + "'";
	EXPECT_NE(std::string::npos, message.find("that is no lock file of a run")) << message;
	EXPECT_EQ(message.find(named), message.rfind(named)) << message;
	EXPECT_EQ(entriesOf(root), std::vector<std::string>{ ZEK::OutputRootLock::FILE_NAME });
}


/*! An unmarked root holding a run's folders while another process (a solver run) holds its lock
	is refused naming that run, and nothing there changes. */
TEST(OutputRoot, RootOfARunningSolverIsRefusedNamingIt) {
	KorvinaTest::ScratchDir dir;
	const fs::path root = fs::path(dir.str()) / "root";
	fs::create_directories(root / "log");
	std::ofstream(root / "log" / "screenlog.txt") << "solver";
	int ready[2];
	ASSERT_EQ(0, ::pipe(ready));
	const pid_t solver = ::fork();
	ASSERT_GE(solver, 0);
	if (solver == 0) {
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		const char c = lock.acquire(root.string(), holder, errmsg) ? '1' : '0';
		(void)!::write(ready[1], &c, 1);
		::pause();
		::_exit(0);
	}
	char c = '0';
	ASSERT_EQ(1, ::read(ready[0], &c, 1));
	ASSERT_EQ('1', c);
	const std::string message = prepareMessage(root);
	::kill(solver, SIGKILL);
	::waitpid(solver, nullptr, 0);
	::close(ready[0]);
	::close(ready[1]);
	EXPECT_NE(std::string::npos, message.find("is in use by another instance or solver run (process "
		+ std::to_string(solver))) << message;
	EXPECT_EQ(entriesOf(root), (std::vector<std::string>{ "log", ZEK::OutputRootLock::FILE_NAME }));
	EXPECT_EQ(entriesOf(root / "log"), std::vector<std::string>{ "screenlog.txt" });
}


namespace {

/*! A solver run that takes a root up the moment a set-up has made it, before that set-up locks it
	(see OutputRoot::afterMakingRoot): it locks the root, makes its folders (a restart listing
	stops there), writes its files, and ends or runs on. */
struct RunOnANewRoot {
	static ZEK::OutputRootLock	s_lock;
	static bool					s_running;
	static bool					s_writes;
	static void takeUp(const ZEK::Path & root) {
		KORVINA_FMI::OutputRoot::afterMakingRoot = nullptr;
		KORVINA_MODEL::Directories dirs;
		dirs.create(root.parentPath(), root, &s_lock);
		if (s_writes) {
			std::ofstream(fs::path(root.str()) / "log" / "screenlog.txt") << "solver";
			std::ofstream(fs::path(root.str()) / "var" / "inputs.txt") << "solver";
		}
		if (!s_running)
			s_lock.release();
	}
};

ZEK::OutputRootLock RunOnANewRoot::s_lock;
bool RunOnANewRoot::s_running = false;
bool RunOnANewRoot::s_writes = false;

} // namespace


/*! A set-up that made a new root and was held up before it locked it finds the root taken by a
	solver run meanwhile: it writes nothing there (no marker) and is refused naming the run while
	it runs, else naming the folders the run left; the run's files stay as they are. The empty
	folders a restart listing made hold nothing to lose: the set-up takes the root up. */
TEST(OutputRoot, NewRootARunTookBeforeItsLockIsThatRuns) {
	struct Case {
		const char *	what;
		bool			running;
		bool			writes;
		const char *	refusal;
	};
	const Case cases[] = {
		// (its empty results folder is none of the user's entries)
		{ "a solver run that ended", false, true, "which the FMU did not write (2 such entries), and no marker" },
		{ "a restart listing that made the folders", false, false, "" },
		{ "a solver run still running", true, true, "is in use by another" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		KorvinaTest::ScratchDir dir;
		const fs::path root = fs::path(dir.str()) / "root";
		RunOnANewRoot::s_running = c.running;
		RunOnANewRoot::s_writes = c.writes;
		KORVINA_FMI::OutputRoot::afterMakingRoot = &RunOnANewRoot::takeUp;
		const std::string message = prepareMessage(root);
		KORVINA_FMI::OutputRoot::afterMakingRoot = nullptr;
		if (std::string(c.refusal).empty()) {
			EXPECT_EQ("", message);
			EXPECT_EQ(entriesOf(root), std::vector<std::string>{ KORVINA_FMI::OutputRoot::MARKER_FILE });
			RunOnANewRoot::s_lock.release();
			continue;
		}
		EXPECT_NE(std::string::npos, message.find(c.refusal)) << message;
		if (!c.running) {
			EXPECT_NE(std::string::npos, message.find("'" + (root / "log").string() + "'")) << message;
		}
		std::vector<std::string> expected = { "log", "results", "var" };
		if (c.running)
			expected.insert(expected.begin() + 2, ZEK::OutputRootLock::FILE_NAME);
		EXPECT_EQ(entriesOf(root), expected) << "no marker, nothing of the set-up's";
		if (c.writes) {
			EXPECT_EQ(entriesOf(root / "log"), std::vector<std::string>{ "screenlog.txt" });
			EXPECT_EQ(entriesOf(root / "var"), std::vector<std::string>{ "inputs.txt" });
		}
		RunOnANewRoot::s_lock.release();
	}
}


/*! A root that an earlier version set up, marking its log, var and results before the root
	itself, is the FMU's when every entry there is one of these, marked: it is taken up as an
	earlier instance's (its directories set aside by the caller). Anything else keeps it unmarked
	and refused. */
TEST(OutputRoot, EarlierVersionsRootOfMarkedFoldersOnlyIsTheFmus) {
	struct Case {
		const char *				what;
		std::vector<std::string>	marked;		// folders holding a whole marker
		std::vector<std::string>	files;		// below the root, with some bytes
		const char *				refusal;	// empty: taken up
		const char *				named = "";	// the entry the refusal names
		std::vector<std::string>	empty = {};	// empty folders below the root
	};
	const Case cases[] = {
		{ "a marked log", { "log" }, {}, "" },
		{ "a marked log beside empty var and results", { "log" }, {}, "", "", { "var", "results" } },
		{ "a marked log with its files", { "log" }, { "log/screenlog.txt", "log/progress.tsv" }, "" },
		{ "marked log and results with their files", { "log", "results" },
		  { "log/screenlog.txt", "results/GeometryInfo.txt" }, "" },
		// (the refusal names the user's entry and counts only these)
		{ "marked log, var and results beside the user's file", { "log", "var", "results" }, { "notes.txt" },
		  "which the FMU did not write (the only such entry)", "notes.txt" },
		{ "marked log, var and results beside the user's folder", { "log", "var", "results" }, { "plots/a.txt" },
		  "which the FMU did not write (the only such entry)", "plots" },
		{ "marked log and results beside an unmarked var", { "log", "results" }, { "var/inputs.txt" },
		  "which the FMU did not write (the only such entry)", "var" },
		{ "a marked log beside the user's file and an empty var", { "log" }, { "notes.txt" },
		  "which the FMU did not write (the only such entry)", "notes.txt", { "var" } },
		{ "a marked log beside the user's file", { "log" }, { "notes.txt" }, "which the FMU did not write" },
		{ "a marked log beside an unmarked var", { "log" }, { "var/inputs.txt" }, "which the FMU did not write" },
		{ "a marked folder of another name", { "plots" }, {}, "which the FMU did not write" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		KorvinaTest::ScratchDir dir;
		const fs::path root = fs::path(dir.str()) / "root";
		fs::create_directory(root);
		for (const std::string & d : c.marked) {
			fs::create_directory(root / d);
			KORVINA_FMI::OutputRoot::mark(ZEK::Path((root / d).string()));
		}
		for (const std::string & f : c.files) {
			fs::create_directories((root / f).parent_path());
			std::ofstream(root / f) << "bytes";
		}
		for (const std::string & d : c.empty)
			fs::create_directory(root / d);
		ZEK::OutputRootLock lock;
		bool earlier = false;
		const std::string message = claimMessage(root, lock, earlier);
		if (std::string(c.refusal).empty()) {
			EXPECT_EQ("", message);
			EXPECT_TRUE(earlier) << "an earlier instance's root";
			EXPECT_TRUE(lock.isHeld());
			EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
			for (const std::string & d : c.empty)
				EXPECT_FALSE(fs::exists(root / d)) << d << ": an empty folder the FMU did not mark goes";
		}
		else {
			EXPECT_NE(std::string::npos, message.find(c.refusal)) << message;
			if (!std::string(c.named).empty()) {
				EXPECT_NE(std::string::npos, message.find("'" + (root / c.named).string() + "'")) << message;
			}
			EXPECT_FALSE(lock.isHeld());
			EXPECT_FALSE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
		}
		// (nothing in them is touched here)
		for (const std::string & d : c.marked)
			EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path((root / d).string()))) << d;
		for (const std::string & f : c.files)
			EXPECT_TRUE(fs::exists(root / f)) << f;
	}
}


/*! Another process that holds a root for a moment only (a restart listing making its empty
	folders) is waited for: the set-up then takes the root up. One that keeps holding it is
	refused, naming it. */
TEST(OutputRoot, SetUpWaitsForAHolderOfAMoment) {
	const struct { const char * what; int holdMs; bool refused; } cases[] = {
		{ "a listing making its folders", 150, false },
		{ "a run holding the root", 5000, true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		KorvinaTest::ScratchDir dir;
		const fs::path root = fs::path(dir.str()) / "root";
		fs::create_directory(root);
		int ready[2];
		ASSERT_EQ(::pipe(ready), 0);
		const pid_t holder = ::fork();
		ASSERT_GE(holder, 0);
		if (holder == 0) {
			::close(ready[0]);
			ZEK::OutputRootLock lock;
			long other = 0;
			std::string errmsg;
			if (!lock.acquire(root.string(), other, errmsg))
				::_exit(1);
			for (const char * sub : { "log", "var", "results" })
				fs::create_directory(root / sub);
			const char byte = 1;
			if (::write(ready[1], &byte, 1) != 1)
				::_exit(1);
			std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
			lock.release();
			::_exit(0);
		}
		::close(ready[1]);
		char byte = 0;
		ASSERT_EQ(::read(ready[0], &byte, 1), 1);
		::close(ready[0]);
		const std::string message = prepareMessage(root);
		if (c.refused) {
			EXPECT_NE(std::string::npos, message.find("is in use by another instance or solver run (process "
				+ std::to_string(holder))) << message;
			EXPECT_FALSE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
			::kill(holder, SIGKILL);
		}
		else {
			EXPECT_EQ("", message);
			EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
		}
		int status = 0;
		ASSERT_EQ(holder, ::waitpid(holder, &status, 0));
	}
}


/*! A root the set-up locked and marked that loses its name before it is prepared (moved away, or
	a folder of the user's put under the name) is neither made again nor judged by what has the
	name now: the set-up fails saying the root was lost, the user's folder stays as it is, and a
	new set-up of the instance then judges the name as any other does. */
TEST(OutputRoot, RootThatLostItsNameDuringTheSetUpIsNotMadeAgain) {
	for (const bool usersFolder : { false, true }) {
		SCOPED_TRACE(usersFolder ? "a folder of the user's under the name" : "nothing under the name");
		KorvinaTest::ScratchDir dir;
		const fs::path root = fs::path(dir.str()) / "out";
		ZEK::OutputRootLock lock;
		bool earlier = true;
		ASSERT_EQ(claimMessage(root, lock, earlier), "");
		EXPECT_FALSE(earlier);
		ASSERT_TRUE(lock.isHeld());
		fs::rename(root, fs::path(dir.str()) / "out.moved");
		if (usersFolder) {
			fs::create_directories(root / "log");
			std::ofstream(root / "log" / "notes.txt") << "mine\n";
		}
		std::string message;
		try {
			KORVINA_FMI::OutputRoot::prepare(ZEK::Path(root.string()), lock);
		}
		catch (ZEK::Exception & ex) {
			message = ex.what();
		}
		EXPECT_NE(message.find("'" + root.string() + "' was renamed or removed while this run held it"), std::string::npos)
			<< message;
		if (usersFolder) {
			EXPECT_EQ(entriesOf(root), std::vector<std::string>{ "log" });
			EXPECT_EQ(entriesOf(root / "log"), std::vector<std::string>{ "notes.txt" });
		}
		else {
			EXPECT_FALSE(fs::exists(fs::symlink_status(root))) << "the name was made again";
		}
		// the lost root keeps its marker, and its lock file while it is held
		EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(dir.str() + "/out.moved")));
		EXPECT_TRUE(fs::exists(fs::path(dir.str()) / "out.moved" / ZEK::OutputRootLock::FILE_NAME));

		// a new set-up judges the name afresh
		const std::string again = claimMessage(root, lock, earlier);
		if (usersFolder) {
			EXPECT_NE(again.find("which the FMU did not write"), std::string::npos) << again;
		}
		else {
			EXPECT_EQ(again, "");
			EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
		}
		lock.release();
	}
}
