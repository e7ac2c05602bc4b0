#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/Path.h>
#include <ZEK/SafeFileReplacement.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

namespace {

/*! Takes the lock of the root for this process (a test's own run holding its folder). */
void holdRoot(ZEK::OutputRootLock & lock, const std::string & root) {
	long holder = 0;
	std::string errmsg;
	ASSERT_TRUE(lock.acquire(root, holder, errmsg)) << errmsg;
}


/*! A stat line of a process with the name given; field k holds 1000*k. */
std::string statLine(const std::string & name) {
	std::string line = "4711 (" + name + ") S";
	for (int k = 4; k <= 52; ++k)
		line += " " + std::to_string(1000 * k);
	return line + "\n";
}

/*! The bytes of the file. */
std::string contentOf(const std::string & path) {
	std::ifstream in(path, std::ios_base::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

/*! A scratch folder with the output root "O" (and the folders given below it), which this object
	locks: held() tells whether it got the lock, errmsg() why not. */
class LockedRoot {
public:
	explicit LockedRoot(std::initializer_list<const char *> folders) {
		std::filesystem::create_directories(m_dir.path("O"));
		for (const char * folder : folders)
			std::filesystem::create_directories(m_dir.path(std::string("O/") + folder));
		long holder = 0;
		m_held = m_lock.acquire(m_dir.path("O"), holder, m_errmsg);
	}
	bool held() const { return m_held; }
	const std::string & errmsg() const { return m_errmsg; }
	const KorvinaTest::ScratchDir & dir() const { return m_dir; }
	ZEK::OutputRootLock & lock() { return m_lock; }
private:
	KorvinaTest::ScratchDir	m_dir;
	ZEK::OutputRootLock		m_lock;
	bool					m_held = false;
	std::string				m_errmsg;
};

/*! When not empty: a user's file takes the lock file's place in this root right before the first
	rename or removal of the lock file by its name relative to a directory (the release's), as
	USERS_FILE_BY_RENAME says: a file moved over it, or the lock file removed and a new one made. */
std::string USERS_FILE_BEFORE_LOCK_REMOVAL;
bool USERS_FILE_BY_RENAME = false;

void putUsersFileAtLockName(int dirFd, const char * name) {
	if (USERS_FILE_BEFORE_LOCK_REMOVAL.empty() || dirFd == AT_FDCWD || std::strcmp(name, ZEK::OutputRootLock::FILE_NAME) != 0)
		return;
	const std::string root = USERS_FILE_BEFORE_LOCK_REMOVAL;
	USERS_FILE_BEFORE_LOCK_REMOVAL.clear();
	const std::string lock = root + "/" + ZEK::OutputRootLock::FILE_NAME;
	if (USERS_FILE_BY_RENAME) {
		std::ofstream(root + "/mine") << "my notes\n";
		std::rename((root + "/mine").c_str(), lock.c_str());
	}
	else {
		std::remove(lock.c_str());
		std::ofstream(lock) << "my notes\n";
	}
}

} // namespace

// (the removals and renames of the code under test pass here: see USERS_FILE_BEFORE_LOCK_REMOVAL)
extern "C" int unlinkat(int dirFd, const char * path, int flags) {
	using UnlinkatFunction = int (*)(int, const char *, int);
	static UnlinkatFunction next = reinterpret_cast<UnlinkatFunction>(::dlsym(RTLD_NEXT, "unlinkat"));
	putUsersFileAtLockName(dirFd, path);
	return next(dirFd, path, flags);
}

extern "C" int renameat2(int fromDir, const char * from, int toDir, const char * to, unsigned int flags) {
	using Renameat2Function = int (*)(int, const char *, int, const char *, unsigned int);
	static Renameat2Function next = reinterpret_cast<Renameat2Function>(::dlsym(RTLD_NEXT, "renameat2"));
	putUsersFileAtLockName(fromDir, from);
	return next(fromDir, from, toDir, to, flags);
}


TEST(OutputRootLock, StartTimeIsField22AfterTheLastParenthesis) {
	for (const char * name : { "KorvinaSolver", "a b", "x) (y", ")", ") S 1 2 3", "" }) {
		SCOPED_TRACE(name);
		EXPECT_EQ(ZEK::OutputRootLock::startTicksFromStat(statLine(name)), 22000u);
	}
	EXPECT_EQ(ZEK::OutputRootLock::startTicksFromStat("4711 (cut"), 0u);
	EXPECT_EQ(ZEK::OutputRootLock::startTicksFromStat("4711 (short) S 1 2"), 0u);

	// this process: started after boot, not the virtual memory size of field 23
	std::ifstream in("/proc/self/stat");
	std::stringstream strm;
	strm << in.rdbuf();
	const unsigned long long ticks = ZEK::OutputRootLock::startTicksFromStat(strm.str());
	double uptime = 0;
	std::ifstream("/proc/uptime") >> uptime;
	EXPECT_GT(ticks, 0u);
	EXPECT_LE(ticks, static_cast<unsigned long long>((uptime + 1) * ::sysconf(_SC_CLK_TCK)));

	// the lock file holds the same
	KorvinaTest::ScratchDir dir;
	ZEK::OutputRootLock lock;
	long holder = 0;
	std::string errmsg;
	ASSERT_TRUE(lock.acquire(dir.str(), holder, errmsg)) << errmsg;
	long pid = 0;
	unsigned long long stored = 0;
	std::ifstream(dir.path(ZEK::OutputRootLock::FILE_NAME)) >> pid >> stored;
	EXPECT_EQ(pid, static_cast<long>(::getpid()));
	EXPECT_EQ(stored, ticks);
}


TEST(OutputRootLock, ASecondLockInTheSameProcessIsRefused) {
	KorvinaTest::ScratchDir dir;
	std::filesystem::create_directories(dir.path("other"));
	ZEK::OutputRootLock first;
	long holder = 0;
	std::string errmsg;
	ASSERT_TRUE(first.acquire(dir.str(), holder, errmsg)) << errmsg;
	// the same directory by other spellings: the system's record locks would grant all of them
	for (const std::string & spelling : { dir.str(), dir.str() + "/.", dir.path("other/..") }) {
		SCOPED_TRACE(spelling);
		ZEK::OutputRootLock second;
		EXPECT_FALSE(second.acquire(spelling, holder, errmsg));
		EXPECT_EQ(holder, static_cast<long>(::getpid()));
		EXPECT_NE(errmsg.find("is in use"), std::string::npos) << errmsg;
		EXPECT_FALSE(second.isHeld());
	}
	EXPECT_TRUE(first.isHeld()) << "a refused lock leaves the held one alone";
	EXPECT_TRUE(std::filesystem::exists(dir.path(ZEK::OutputRootLock::FILE_NAME)));
	// another directory, and the same once released
	ZEK::OutputRootLock other;
	EXPECT_TRUE(other.acquire(dir.path("other"), holder, errmsg)) << errmsg;
	first.release();
	ZEK::OutputRootLock again;
	EXPECT_TRUE(again.acquire(dir.str(), holder, errmsg)) << errmsg;
}


// The holder's own questions keep its lock: a record lock belongs to the process, and closing any
// descriptor of the lock file released it (an editor asking whether a run holds a folder while its
// own result download held that folder let a run start into the download).
TEST(OutputRootLock, AskingTheHolderOfOwnLocksKeepsThem) {
	KorvinaTest::ScratchDir dir;
	std::filesystem::create_directories(dir.path("root/sub"));
	ZEK::OutputRootLock lock;
	long holder = 0;
	std::string errmsg;
	ASSERT_TRUE(lock.acquire(dir.path("root"), holder, errmsg)) << errmsg;
	for (const std::string & spelling : { dir.path("root"), dir.path("root/."), dir.path("root/sub/..") })
		EXPECT_EQ(ZEK::OutputRootLock::holder(spelling), 0) << spelling << ": this process is not another holder";
	const pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if (child == 0)
		::_exit(ZEK::OutputRootLock::holder(dir.path("root")) == static_cast<long>(::getppid()) ? 0 : 1);
	int status = 0;
	ASSERT_EQ(child, ::waitpid(child, &status, 0));
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock was released by the questions";
	EXPECT_TRUE(lock.isHeld());
}


// A file of the lock's name that no run wrote is the user's: a run (or a download holding a
// folder) took it over, and its bytes were gone with the lock.
TEST(OutputRootLock, AFileOfTheLocksNameThatNoRunWroteIsKept) {
	const struct { const char * text; bool taken; } cases[] = {
		{ "4711 1234\n", true }, { "4711 1234", true }, { "", true },
		{ "my own notes named solver.lock\n", false }, { "4711\n", false }, { "4711 1234\nmore\n", false },
		{ "4711 12x4\n", false }, { " 1234\n", false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.text);
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("run"));
		dir.write(std::string("run/") + ZEK::OutputRootLock::FILE_NAME, c.text);
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		EXPECT_EQ(lock.acquire(dir.path("run"), holder, errmsg), c.taken) << errmsg;
		if (c.taken)
			continue;
		EXPECT_EQ(holder, 0);
		EXPECT_NE(errmsg.find("that is no lock file of a run"), std::string::npos) << errmsg;
		std::ifstream in(dir.path(std::string("run/") + ZEK::OutputRootLock::FILE_NAME), std::ios::binary);
		std::stringstream kept;
		kept << in.rdbuf();
		EXPECT_EQ(kept.str(), c.text);
	}
}


// A lock file left by a dead run of another user cannot be opened for writing: taken over where
// the directory lets it be removed, else named with its owner and what to do.
TEST(OutputRootLock, ALockFileOfAnotherUsersDeadRunIsTakenOverOrNamed) {
	if (::geteuid() != 0)
		GTEST_SKIP() << "needs to run as root to act as another user";
	const struct passwd * nobody = ::getpwnam("nobody");
	ASSERT_NE(nobody, nullptr);
	struct Row { mode_t dirMode; bool takenOver; };
	for (const Row & r : { Row{ 0777, true }, Row{ 01777, false } }) {
		SCOPED_TRACE(r.dirMode);
		KorvinaTest::ScratchDir dir;
		const std::string root = dir.path("root");
		std::filesystem::create_directories(root);
		::chmod(dir.str().c_str(), 0755);
		::chmod(root.c_str(), r.dirMode);
		const std::string lockFile = root + "/" + ZEK::OutputRootLock::FILE_NAME;
		std::ofstream(lockFile) << "999999 12345\n";
		::chmod(lockFile.c_str(), 0644);
		int pipes[2];
		ASSERT_EQ(::pipe(pipes), 0);
		const pid_t child = ::fork();
		if (child == 0) {
			::close(pipes[0]);
			if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
				::_exit(3);
			ZEK::OutputRootLock lock;
			long holder = -1;
			std::string errmsg;
			const bool ok = lock.acquire(root, holder, errmsg);
			const std::string report = errmsg + "\n";
			if (::write(pipes[1], report.data(), report.size()) < 0)
				::_exit(4);
			::_exit(ok ? 0 : 1);
		}
		ASSERT_GT(child, 0);
		::close(pipes[1]);
		std::string report;
		char buffer[512];
		for (ssize_t n; (n = ::read(pipes[0], buffer, sizeof(buffer))) > 0;)
			report.append(buffer, static_cast<std::size_t>(n));
		::close(pipes[0]);
		int status = 0;
		::waitpid(child, &status, 0);
		ASSERT_TRUE(WIFEXITED(status));
		if (r.takenOver) {
			EXPECT_EQ(WEXITSTATUS(status), 0) << report;
		}
		else {
			EXPECT_EQ(WEXITSTATUS(status), 1) << report;
			for (const char * part : { "left by a run of user 'root'", "process 999999, no longer running",
									   "Remove the file", lockFile.c_str() })
				EXPECT_NE(report.find(part), std::string::npos) << part << " in: " << report;
			EXPECT_EQ(report.find("Permission denied:"), std::string::npos) << report;
			EXPECT_TRUE(std::filesystem::exists(lockFile));
		}
	}
}


/*! A lock file that a backup made with hard links shares (a run was killed, its output folder then
	copied with cp -al) is not written in place: the backup keeps its bytes, and the new lock file,
	of its own, holds the lock. */
TEST(OutputRootLock, ALockFileSharedWithABackupStaysInTheBackup) {
	KorvinaTest::ScratchDir dir;
	std::filesystem::create_directories(dir.path("run"));
	const std::string lockFile = dir.path(std::string("run/") + ZEK::OutputRootLock::FILE_NAME);
	dir.write(std::string("run/") + ZEK::OutputRootLock::FILE_NAME, "4711 1234\n");
	std::filesystem::create_hard_link(lockFile, dir.path("backup.lock"));
	ZEK::OutputRootLock lock;
	long holder = 0;
	std::string errmsg;
	ASSERT_TRUE(lock.acquire(dir.path("run"), holder, errmsg)) << errmsg;
	std::ifstream backup(dir.path("backup.lock"));
	std::stringstream kept;
	kept << backup.rdbuf();
	EXPECT_EQ(kept.str(), "4711 1234\n");
	EXPECT_EQ(std::filesystem::hard_link_count(lockFile), 1u);
	std::ifstream held(lockFile);
	long pid = 0;
	held >> pid;
	EXPECT_EQ(pid, static_cast<long>(::getpid()));
	// the new file is the one locked: another process is told who holds it
	const pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if (child == 0)
		::_exit(ZEK::OutputRootLock::holder(dir.path("run")) == static_cast<long>(::getppid()) ? 0 : 1);
	int status = 0;
	ASSERT_EQ(child, ::waitpid(child, &status, 0));
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	for (const auto & e : std::filesystem::directory_iterator(dir.path("run")))
		EXPECT_EQ(e.path().filename().string(), ZEK::OutputRootLock::FILE_NAME);
}


// Whatever stands where the lock file goes, holder() and acquire() answer: a FIFO kept the
// open waiting for good (the editor hung opening the project), and another user's live run with
// a file we may not read was "Permission denied" instead of named. Each row runs in a child
// process (as another user where the row says so) that an alarm ends should a call hang.
TEST(OutputRootLock, AnyLockFileIsAnsweredWithoutWaiting) {
	const struct passwd * nobody = ::getpwnam("nobody");
	enum Kind { Fifo, Directory, Symlink, OthersFifo, OthersLiveRun };
	struct Row { const char * name; Kind kind; bool asOther; const char * refusal; };
	const Row rows[] = {
		{ "FIFO", Fifo, false, "is a FIFO (named pipe), not a regular file" },
		{ "directory", Directory, false, "is a directory, not a regular file" },
		{ "symbolic link", Symlink, false, "is a symbolic link, not a regular file" },
		{ "FIFO of another user", OthersFifo, true, "is a FIFO (named pipe), not a regular file" },
		{ "0600 file of another user's live run", OthersLiveRun, true, "is in use by another solver run or FMU instance (process " },
	};
	for (const Row & r : rows) {
		SCOPED_TRACE(r.name);
		if (r.asOther && (::geteuid() != 0 || nobody == nullptr)) {
			std::cout << "skipped (needs root to act as another user): " << r.name << std::endl;
			continue;
		}
		KorvinaTest::ScratchDir dir;
		const std::string root = dir.path("root");
		std::filesystem::create_directories(root);
		::chmod(dir.str().c_str(), 0755);
		::chmod(root.c_str(), r.asOther ? 01777 : 0755);
		const std::string lockFile = root + "/" + ZEK::OutputRootLock::FILE_NAME;
		const std::string target = dir.path("target");
		std::ofstream(target) << "keep\n";
		switch (r.kind) {
			case Fifo: case OthersFifo: ASSERT_EQ(::mkfifo(lockFile.c_str(), 0644), 0); break;
			case Directory: std::filesystem::create_directory(lockFile); break;
			case Symlink: std::filesystem::create_symlink(target, lockFile); break;
			case OthersLiveRun: break;
		}
		// the child waits for the go: a lock taken before the fork would be its own
		int go[2], answer[2];
		ASSERT_EQ(::pipe(go), 0);
		ASSERT_EQ(::pipe(answer), 0);
		const pid_t child = ::fork();
		if (child == 0) {
			::close(go[1]);
			::close(answer[0]);
			::alarm(10);
			char c = 0;
			if (::read(go[0], &c, 1) != 1)
				::_exit(5);
			if (r.asOther && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
				::_exit(3);
			const long held = ZEK::OutputRootLock::holder(root);
			ZEK::OutputRootLock lock;
			long holderPid = -1;
			std::string errmsg;
			const bool ok = lock.acquire(root, holderPid, errmsg);
			const std::string report = std::to_string(held) + " " + std::to_string(ok) + " "
				+ std::to_string(holderPid) + " " + errmsg;
			if (::write(answer[1], report.data(), report.size()) < 0)
				::_exit(4);
			::_exit(0);
		}
		ASSERT_GT(child, 0);
		::close(go[0]);
		::close(answer[1]);
		ZEK::OutputRootLock live;
		if (r.kind == OthersLiveRun) {
			long holderPid = 0;
			std::string errmsg;
			ASSERT_TRUE(live.acquire(root, holderPid, errmsg)) << errmsg;
			::chmod(lockFile.c_str(), 0600);
		}
		ASSERT_EQ(::write(go[1], "g", 1), 1);
		::close(go[1]);
		std::string report;
		char buffer[1024];
		for (ssize_t n; (n = ::read(answer[0], buffer, sizeof(buffer))) > 0;)
			report.append(buffer, static_cast<std::size_t>(n));
		::close(answer[0]);
		int status = 0;
		::waitpid(child, &status, 0);
		if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
			ADD_FAILURE() << "the child hung or failed (" << (WIFEXITED(status) ? "exit code " : "ended by signal ")
				<< (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)) << ")";
			continue;
		}
		std::istringstream fields(report);
		long held = -1, holderPid = -1;
		int ok = -1;
		fields >> held >> ok >> holderPid;
		std::string errmsg;
		std::getline(fields, errmsg);
		EXPECT_EQ(ok, 0) << errmsg;
		EXPECT_NE(errmsg.find(r.refusal), std::string::npos) << errmsg;
		EXPECT_NE(errmsg.find(r.kind == OthersLiveRun ? root : lockFile), std::string::npos) << errmsg;
		const long expected = r.kind == OthersLiveRun ? static_cast<long>(::getpid()) : 0;
		EXPECT_EQ(held, expected);
		EXPECT_EQ(holderPid, expected);
		// nothing of it removed or written through
		struct stat st;
		EXPECT_EQ(::lstat(lockFile.c_str(), &st), 0);
		std::string kept;
		std::ifstream(target) >> kept;
		EXPECT_EQ(kept, "keep");
	}
}


/*! A lock file that cannot be written (a full disk, at its first byte or part-way) refuses the
	run with the system's reason and leaves no file behind, also in place of a dead run's file
	that was taken over. */
TEST(OutputRootLock, ALockFileThatCannotBeWrittenIsNotLeftBehind) {
	const struct { const char * m_name; rlim_t m_room; bool m_earlier; } cases[] = {
		{ "no byte fits", 0, false },
		{ "a few bytes fit", 3, false },
		{ "a dead run's file taken over", 0, true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("run"));
		if (c.m_earlier)
			dir.write(std::string("run/") + ZEK::OutputRootLock::FILE_NAME, "999999999 1234\n");
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		bool acquired = false;
		{
			KorvinaTest::FullDisk disk(c.m_room);
			acquired = lock.acquire(dir.path("run"), holder, errmsg);
		}
		EXPECT_FALSE(acquired);
		EXPECT_EQ(errmsg, "Cannot write the lock file '" + dir.path(std::string("run/") + ZEK::OutputRootLock::FILE_NAME)
				  + "': File too large");
		EXPECT_TRUE(std::filesystem::is_empty(dir.path("run")));
		// the disk freed, the next run takes the folder
		EXPECT_TRUE(lock.acquire(dir.path("run"), holder, errmsg)) << errmsg;
	}
}


/*! A holder whose lock file lost its name while it held it (its root removed or renamed, the
	file renamed or replaced) leaves alone the file that now has the name: that is another run's
	lock, or the user's file, and removing it let a third run into a root a run still writes. */
TEST(OutputRootLock, ReleaseRemovesOnlyTheFileItLocked) {
	namespace fs = std::filesystem;
	enum Change { RootRenamed, RootRemoved, FileRenamed, FileRemoved };
	const struct { const char * m_name; Change m_change; } cases[] = {
		{ "root renamed, a new root locked by another run", RootRenamed },
		{ "root removed, a new root locked by another run", RootRemoved },
		{ "lock file renamed, a file of the user's in its place", FileRenamed },
		{ "lock file removed, a file of the user's in its place", FileRemoved },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("root"));
		const std::string lockName = std::string("root/") + ZEK::OutputRootLock::FILE_NAME;
		ZEK::OutputRootLock first;
		long holder = 0;
		std::string errmsg;
		ASSERT_TRUE(first.acquire(dir.path("root"), holder, errmsg)) << errmsg;
		switch (c.m_change) {
			case RootRenamed : fs::rename(dir.path("root"), dir.path("moved")); break;
			case RootRemoved : fs::remove_all(dir.path("root")); break;
			case FileRenamed : fs::rename(dir.path(lockName), dir.path("root/old.lock")); break;
			case FileRemoved : fs::remove(dir.path(lockName)); break;
		}
		fs::create_directories(dir.path("root"));
		const bool otherRun = c.m_change == RootRenamed || c.m_change == RootRemoved;
		ZEK::OutputRootLock second;
		if (!otherRun)
			dir.write(lockName, "my notes\n");
		else
			ASSERT_TRUE(second.acquire(dir.path("root"), holder, errmsg)) << errmsg;
		struct stat before;
		ASSERT_EQ(::stat(dir.path(lockName).c_str(), &before), 0);

		first.release();
		EXPECT_FALSE(first.isHeld());
		struct stat after;
		const bool kept = ::stat(dir.path(lockName).c_str(), &after) == 0;
		EXPECT_TRUE(kept) << "the file now at the name was removed";
		if (!kept)
			continue;
		EXPECT_EQ(after.st_ino, before.st_ino);
		if (c.m_change == RootRenamed) {
			EXPECT_FALSE(fs::exists(dir.path(std::string("moved/") + ZEK::OutputRootLock::FILE_NAME)))
				<< "its own lock file stays in the root it held";
		}
		if (!otherRun)
			EXPECT_EQ(fs::file_size(dir.path(lockName)), 9u);
		else {
			// another process is refused by the second run's lock
			const pid_t child = ::fork();
			ASSERT_GE(child, 0);
			if (child == 0) {
				ZEK::OutputRootLock third;
				long thirdHolder = 0;
				std::string thirdError;
				const bool refused = !third.acquire(dir.path("root"), thirdHolder, thirdError)
					&& thirdHolder == static_cast<long>(::getppid());
				::_exit(refused ? 0 : 1);
			}
			int status = 0;
			ASSERT_EQ(child, ::waitpid(child, &status, 0));
			EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a third run took the second run's root";
			second.release();
			EXPECT_FALSE(fs::exists(dir.path(lockName))) << "the second run removes its own file";
		}
	}
}


/*! A user's file put at the lock file's name in the very moment the release removes its own (after
	it found its own file there) stays as it is; the release leaves nothing else behind. */
TEST(OutputRootLock, AUsersFilePutAtTheLockNameAsTheReleaseRemovesItsOwnStays) {
	const struct { const char * m_name; bool m_byRename; } cases[] = {
		{ "a file of the user's moved over the lock file", true },
		{ "the lock file removed and a file of the user's made", false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		LockedRoot root({});
		ASSERT_TRUE(root.held()) << root.errmsg();
		USERS_FILE_BEFORE_LOCK_REMOVAL = root.dir().path("O");
		USERS_FILE_BY_RENAME = c.m_byRename;
		root.lock().release();
		const bool replaced = USERS_FILE_BEFORE_LOCK_REMOVAL.empty();
		USERS_FILE_BEFORE_LOCK_REMOVAL.clear();
		ASSERT_TRUE(replaced) << "the release removed its file by no name relative to the root";
		EXPECT_EQ(contentOf(root.dir().path("O/") + ZEK::OutputRootLock::FILE_NAME), "my notes\n");
		std::vector<std::string> entries;
		for (const auto & entry : std::filesystem::directory_iterator(root.dir().path("O")))
			entries.push_back(entry.path().filename().string());
		EXPECT_EQ(entries, std::vector<std::string>{ ZEK::OutputRootLock::FILE_NAME });
	}
}


TEST(OutputRootLock, NothingIsCreatedInARootThatLostItsName) {
	namespace fs = std::filesystem;
	enum Change { RootRenamedAndMadeAnew, RootRenamed, LockFileRemoved, LockFileReplacedByALink };
	const struct { const char * m_name; Change m_change; } cases[] = {
		{ "root renamed, another run's root made under the name", RootRenamedAndMadeAnew },
		{ "root renamed, nothing of the name", RootRenamed },
		{ "lock file removed", LockFileRemoved },
		{ "lock file replaced by a hard link to another file", LockFileReplacedByALink },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/log"));
		const std::string lockFile = dir.path(std::string("O/") + ZEK::OutputRootLock::FILE_NAME);
		ZEK::OutputRootLock lock;
		ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
		// while the name is its own, the run writes there (a neighbour with a longer name is no part of it)
		std::ofstream first;
		EXPECT_TRUE(ZEK::openOutputFileStream(first, ZEK::Path(dir.path("O/log/first.txt"))));
		EXPECT_NO_THROW(ZEK::OutputRootLock::checkPlace(dir.path("O/./log/../log/second.txt")));

		switch (c.m_change) {
			case RootRenamedAndMadeAnew :
				fs::rename(dir.path("O"), dir.path("renamed"));
				fs::create_directories(dir.path("O/log"));
				dir.write(std::string("O/") + ZEK::OutputRootLock::FILE_NAME, "4711 1234\n");
				break;
			case RootRenamed : fs::rename(dir.path("O"), dir.path("renamed")); break;
			case LockFileRemoved : fs::remove(lockFile); break;
			case LockFileReplacedByALink :
				dir.write("empty", "");
				fs::remove(lockFile);
				fs::create_hard_link(dir.path("empty"), lockFile);
				break;
		}
		std::ofstream out;
		try {
			ZEK::openOutputFileStream(out, ZEK::Path(dir.path("O/log/screenlog.txt")));
			ADD_FAILURE() << "a file was opened in a root that lost its name";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_NE(std::string(ex.what()).find("'" + dir.path("O") + "' was renamed or removed"), std::string::npos)
				<< ex.what();
		}
		EXPECT_THROW(ZEK::SafeFileReplacement::replace(ZEK::Path(dir.path("O/log/summary.txt")), "rows\n", "[test]"),
			ZEK::Exception);
		EXPECT_THROW(ZEK::OutputRootLock::checkPlace(dir.path("O")), ZEK::Exception);
		EXPECT_FALSE(fs::exists(dir.path("O/log/screenlog.txt")));
		EXPECT_FALSE(fs::exists(dir.path("O/log/summary.txt")));
		// the file opened before goes on in the renamed root; other folders stay writable
		first << "row\n";
		EXPECT_TRUE(first.good());
		fs::create_directories(dir.path("O2"));
		std::ofstream neighbour;
		EXPECT_TRUE(ZEK::openOutputFileStream(neighbour, ZEK::Path(dir.path("O2/notes.txt"))));

		lock.release();
		EXPECT_NO_THROW(ZEK::OutputRootLock::checkPlace(dir.path("O/log/screenlog.txt"))) << "nothing held there now";
	}
}


/*! A run removes, renames and links nothing by name in a root that lost its name: what has the
	name now (another run's root made anew under it, or the folder a link there names) is not its
	own. Every road the runs take to change a file by name goes through the checked helpers; in a
	root still held each of them does its work. */
TEST(OutputRootLock, NothingIsRemovedOrRenamedInARootThatLostItsName) {
	namespace fs = std::filesystem;
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const std::string staleName = "inputs.txt.tmp" + std::to_string(dead);
	const struct {
		const char *	m_name;
		/*! Changes by name what the other run has in var/ (inputs.txt, and a stale temporary). */
		std::function<void(const std::string & var)>	m_road;
		/*! True when the road tells the loss by throwing (a clean-up keeps quiet instead). */
		bool			m_throws;
	} roads[] = {
		{ "remove", [](const std::string & var) {
			std::error_code ec;
			ZEK::OutputRootLock::removeByName(var + "/inputs.txt", ec);
		}, true },
		{ "rename away", [](const std::string & var) {
			std::error_code ec;
			ZEK::OutputRootLock::renameByName(var + "/inputs.txt", var + "/.inputs.txt.aside", ec);
		}, true },
		{ "rename over", [](const std::string & var) {
			std::error_code ec;
			ZEK::OutputRootLock::renameByName(var + "/../elsewhere.txt", var + "/inputs.txt", ec);
		}, true },
		{ "hard link", [](const std::string & var) {
			ZEK::OutputRootLock::linkByName(var + "/inputs.txt", var + "/.inputs.txt.kept1-0");
		}, true },
		{ "copy", [](const std::string & var) {
			std::error_code ec;
			ZEK::OutputRootLock::copyByName(var + "/inputs.txt", var + "/.inputs.txt.kept1-0", ec);
		}, true },
		{ "remove in a clean-up", [](const std::string & var) {
			EXPECT_FALSE(ZEK::OutputRootLock::removeIfHeld(var + "/inputs.txt"));
		}, false },
		{ "rename in a clean-up", [](const std::string & var) {
			EXPECT_FALSE(ZEK::OutputRootLock::renameIfHeld(var + "/inputs.txt", var + "/.inputs.txt.aside"));
		}, false },
		{ "stale temporaries of the file", [](const std::string & var) {
			ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(var + "/inputs.txt"));
		}, false },
	};
	enum Loss { Renamed, ReplacedByALinkToAnotherRoot };
	for (const Loss loss : { Renamed, ReplacedByALinkToAnotherRoot }) {
		for (const auto & road : roads) {
			SCOPED_TRACE(std::string(road.m_name) + (loss == Renamed ? ", root renamed" : ", root replaced by a link"));
			LockedRoot held({ "var" });
			ASSERT_TRUE(held.held()) << held.errmsg();
			const KorvinaTest::ScratchDir & dir = held.dir();
			dir.write("O/elsewhere.txt", "mine\n");
			// the other run's files, at the names this one changes
			const std::string other = loss == Renamed ? "O" : "B";
			if (loss == Renamed)
				fs::rename(dir.path("O"), dir.path("renamed"));
			else
				fs::create_directories(dir.path("B"));
			fs::create_directories(dir.path(other + "/var"));
			dir.write(other + "/var/inputs.txt", "the other run's record\n");
			dir.write(other + "/var/" + staleName, "left by a run killed\n");
			dir.write(other + "/elsewhere.txt", "the other run's\n");
			if (loss == ReplacedByALinkToAnotherRoot) {
				fs::rename(dir.path("O"), dir.path("renamed"));
				fs::create_directory_symlink(dir.path("B"), dir.path("O"));
			}
			const std::string var = dir.path("O/var");
			if (road.m_throws)
				EXPECT_THROW(road.m_road(var), ZEK::Exception);
			else
				EXPECT_NO_THROW(road.m_road(var));
			EXPECT_EQ(contentOf(dir.path(other + "/var/inputs.txt")), "the other run's record\n");
			EXPECT_TRUE(fs::exists(dir.path(other + "/var/" + staleName)));
			EXPECT_TRUE(fs::exists(dir.path(other + "/elsewhere.txt")));
			std::vector<std::string> entries;
			for (const fs::directory_entry & entry : fs::directory_iterator(dir.path(other + "/var")))
				entries.push_back(entry.path().filename().string());
			EXPECT_EQ(entries.size(), 2u) << "an entry was made in the other run's root";
		}
	}
	// in the root held, each road does its work
	for (const auto & road : roads) {
		SCOPED_TRACE(std::string(road.m_name) + ", root held");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/var"));
		dir.write("O/var/inputs.txt", "this run's earlier record\n");
		dir.write("O/var/" + staleName, "left by a run killed\n");
		dir.write("O/elsewhere.txt", "mine\n");
		ZEK::OutputRootLock lock;
		ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
		if (std::string(road.m_name).find("clean-up") != std::string::npos) {
			const bool removal = std::string(road.m_name).find("remove") == 0;
			EXPECT_TRUE(removal ? ZEK::OutputRootLock::removeIfHeld(dir.path("O/var/inputs.txt"))
				: ZEK::OutputRootLock::renameIfHeld(dir.path("O/var/inputs.txt"), dir.path("O/var/.inputs.txt.aside")));
		}
		else
			EXPECT_NO_THROW(road.m_road(dir.path("O/var")));
		const bool stale = std::string(road.m_name).find("stale") == 0;
		EXPECT_EQ(fs::exists(dir.path("O/var/" + staleName)), !stale);
		const bool keeps = std::string(road.m_name) == "hard link" || std::string(road.m_name) == "copy";
		const bool changesRecord = !stale && !keeps;
		if (keeps) {
			EXPECT_EQ(contentOf(dir.path("O/var/.inputs.txt.kept1-0")), "this run's earlier record\n");
		}
		EXPECT_EQ(fs::exists(dir.path("O/var/inputs.txt")), !changesRecord || road.m_name == std::string("rename over"));
	}
}


namespace {

/*! What the hook does once, when the place it waits for is resolved: the root O is renamed and
	another run's root made under its name. */
struct LossAtResolving {
	static std::string s_target;
	static std::string s_root;
	static bool s_removed;
	static bool s_done;
	/*! The entry (relative to the root) at which the other root holds a user's file; none when empty. */
	static std::string s_usersFile;
	static void hook(const std::string & path) {
		namespace fs = std::filesystem;
		if (s_done || path != s_target)
			return;
		s_done = true;
		if (s_removed)
			fs::remove_all(s_root);
		else
			fs::rename(s_root, s_root + ".renamed");
		fs::create_directories(s_root + "/log");
		fs::create_directories(s_root + "/var");
		std::ofstream(s_root + "/" + ZEK::OutputRootLock::FILE_NAME) << "4711 1234\n";
		if (!s_usersFile.empty())
			std::ofstream(s_root + "/" + s_usersFile) << "the user's\n";
	}
};
std::string LossAtResolving::s_target;
std::string LossAtResolving::s_root;
bool LossAtResolving::s_removed = false;
bool LossAtResolving::s_done = false;
std::string LossAtResolving::s_usersFile;

} // namespace


/*! An entry a run makes at the moment its root loses its name (between the look at the name and
	the making) is made in the directory it holds, never in the root another run made under the
	name; there it goes again, and the run is told. */
TEST(OutputRootLock, AnEntryMadeAsTheRootLosesItsNameNeverLandsInTheNewRoot) {
	namespace fs = std::filesystem;
	const struct {
		const char *	m_name;
		const char *	m_entry;
		/*! Makes the entry; false when the making failed without a throw. */
		std::function<bool(const std::string & path)>	m_make;
	} roads[] = {
		{ "a stream opened", "log/screenlog.txt", [](const std::string & path) {
			std::ofstream out;
			return ZEK::openOutputFileStream(out, ZEK::Path(path));
		} },
		{ "a file replaced whole", "log/summary.txt", [](const std::string & path) {
			ZEK::SafeFileReplacement::replace(ZEK::Path(path), "rows\n", "[test]");
			return true;
		} },
		{ "a file written along the way", "log/progress.tsv", [](const std::string & path) {
			std::ofstream out;
			std::string reason;
			return ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(path), 0, reason);
		} },
		{ "a file made once", "var/restart.bin", [](const std::string & path) {
			const int fd = ZEK::OutputRootLock::openFile(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
			if (fd >= 0)
				::close(fd);
			return fd >= 0;
		} },
		{ "a directory made", "results", [](const std::string & path) {
			std::error_code ec;
			return ZEK::OutputRootLock::makeDirectories(path, ec);
		} },
		{ "a file copied", "log/.progress.tsv.kept1-0", [](const std::string & path) {
			// (the source is written by its name: only the copy's place waits for the loss)
			const std::string source = path.substr(0, path.rfind('/')) + "/progress.tsv";
			std::ofstream(source) << "rows\n";
			std::error_code ec;
			return ZEK::OutputRootLock::copyByName(source, path, ec);
		} },
	};
	// (also where /proc is not mounted, and with a user's file at the name in the other root)
	for (const bool noProc : { false, true })
	for (const bool usersFile : { false, true })
	for (const bool removed : { false, true }) {
		for (const auto & road : roads) {
			SCOPED_TRACE(std::string(road.m_name) + (removed ? ", root removed" : ", root renamed")
				+ (noProc ? ", no /proc" : "") + (usersFile ? ", a user's file at the name" : ""));
			const bool directory = std::string(road.m_entry) == "results";
			if (usersFile && directory)
				continue;
			KorvinaTest::ScratchDir dir;
			fs::create_directories(dir.path("O/log"));
			fs::create_directories(dir.path("O/var"));
			ZEK::OutputRootLock lock;
			ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
			const std::string entry = road.m_entry;
			LossAtResolving::s_target = dir.path("O/" + entry);
			LossAtResolving::s_root = dir.path("O");
			LossAtResolving::s_removed = removed;
			LossAtResolving::s_done = false;
			LossAtResolving::s_usersFile = usersFile ? entry : std::string();
			ZEK::OutputRootLock::afterPlaceResolved = &LossAtResolving::hook;
			ZEK::OutputRootLock::descriptorPathsOff = noProc;
			bool made = false;
			bool thrown = false;
			try {
				made = road.m_make(dir.path("O/" + entry));
			}
			catch (ZEK::Exception & ex) {
				thrown = true;
				// (in a removed directory nothing can be made: the system's reason is told then)
				if (!removed) {
					EXPECT_NE(std::string(ex.what()).find("'" + dir.path("O") + "' was renamed or removed"),
							  std::string::npos) << ex.what();
				}
			}
			ZEK::OutputRootLock::afterPlaceResolved = nullptr;
			ZEK::OutputRootLock::descriptorPathsOff = false;
			LossAtResolving::s_usersFile.clear();
			EXPECT_TRUE(LossAtResolving::s_done) << "the place was not resolved";
			EXPECT_TRUE(thrown || !made) << "made as if the root were still the run's";
			std::error_code ec;
			if (usersFile)
				EXPECT_EQ(contentOf(dir.path("O/" + entry)), "the user's\n") << "the user's file was changed";
			else
				EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path("O/" + entry), ec))) << "it landed in the other run's root";
			if (!removed) {
				EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path("O.renamed/" + entry), ec)))
					<< "it stays in the root that lost its name";
			}
			EXPECT_EQ(contentOf(dir.path(std::string("O/") + ZEK::OutputRootLock::FILE_NAME)), "4711 1234\n");
		}
	}
}


/*! An entry a run removes, renames or links at the moment its root loses its name is changed in
	the directory it holds, also where /proc is not mounted: the user's file of the name in a folder
	that took the root's name stays as it is. */
TEST(OutputRootLock, AUsersFileAtTheNameOfALostRootIsNeitherRemovedNorRenamed) {
	namespace fs = std::filesystem;
	const struct {
		const char *	m_name;
		/*! The entry whose place is resolved last, relative to the root. */
		const char *	m_last;
		std::function<void(const std::string & var)>	m_road;
	} roads[] = {
		{ "remove", "var/inputs.txt", [](const std::string & var) {
			std::error_code ec;
			ZEK::OutputRootLock::removeByName(var + "/inputs.txt", ec);
		} },
		{ "remove in a clean-up", "var/inputs.txt", [](const std::string & var) {
			ZEK::OutputRootLock::removeIfHeld(var + "/inputs.txt");
		} },
		{ "rename away", "var/.inputs.txt.aside", [](const std::string & var) {
			std::error_code ec;
			ZEK::OutputRootLock::renameByName(var + "/inputs.txt", var + "/.inputs.txt.aside", ec);
		} },
		{ "rename over", "var/inputs.txt", [](const std::string & var) {
			std::error_code ec;
			ZEK::OutputRootLock::renameByName(var + "/new.txt", var + "/inputs.txt", ec);
		} },
		{ "hard link", "var/.inputs.txt.kept1-0", [](const std::string & var) {
			ZEK::OutputRootLock::linkByName(var + "/inputs.txt", var + "/.inputs.txt.kept1-0");
		} },
		{ "file replaced whole", "var/inputs.txt", [](const std::string & var) {
			ZEK::SafeFileReplacement::replace(ZEK::Path(var + "/inputs.txt"), "rows\n", "[test]");
		} },
	};
	for (const bool noProc : { false, true })
	for (const auto & road : roads) {
		SCOPED_TRACE(std::string(road.m_name) + (noProc ? ", no /proc" : ""));
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/var"));
		dir.write("O/var/inputs.txt", "this run's\n");
		dir.write("O/var/new.txt", "this run's new\n");
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		ASSERT_TRUE(lock.acquire(dir.path("O"), holder, errmsg)) << errmsg;
		LossAtResolving::s_target = dir.path(std::string("O/") + road.m_last);
		LossAtResolving::s_root = dir.path("O");
		LossAtResolving::s_removed = false;
		LossAtResolving::s_done = false;
		LossAtResolving::s_usersFile = "var/inputs.txt";
		ZEK::OutputRootLock::afterPlaceResolved = &LossAtResolving::hook;
		ZEK::OutputRootLock::descriptorPathsOff = noProc;
		try {
			road.m_road(dir.path("O/var"));
		}
		catch (ZEK::Exception &) {
		}
		ZEK::OutputRootLock::afterPlaceResolved = nullptr;
		ZEK::OutputRootLock::descriptorPathsOff = false;
		LossAtResolving::s_usersFile.clear();
		EXPECT_TRUE(LossAtResolving::s_done) << "the place was not resolved";
		EXPECT_EQ(contentOf(dir.path("O/var/inputs.txt")), "the user's\n");
		std::vector<std::string> entries;
		for (const fs::directory_entry & entry : fs::directory_iterator(dir.path("O/var")))
			entries.push_back(entry.path().filename().string());
		EXPECT_EQ(entries, std::vector<std::string>{ "inputs.txt" }) << "an entry was made in the user's folder";
	}
}


/*! A lock file removed (or replaced) by hand lets no other process into the root while its holder
	lives: the holder keeps the directory itself locked, and is named; once it lets go, the root is
	free again. */
TEST(OutputRootLock, ALockFileRemovedByHandKeepsOtherProcessesOut) {
	namespace fs = std::filesystem;
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	enum Change { Removed, ReplacedByADeadRunsFile };
	for (const Change change : { Removed, ReplacedByADeadRunsFile }) {
		SCOPED_TRACE(change == Removed ? "lock file removed" : "lock file replaced by a dead run's");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O"));
		const std::string lockFile = dir.path(std::string("O/") + ZEK::OutputRootLock::FILE_NAME);
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		ASSERT_TRUE(lock.acquire(dir.path("O"), holder, errmsg)) << errmsg;
		fs::remove(lockFile);
		if (change == ReplacedByADeadRunsFile)
			std::ofstream(lockFile) << dead << " 1234\n";
		// another process: refused naming this one, told so by holder(), and makes no lock file
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			ZEK::OutputRootLock other;
			long otherHolder = 0;
			std::string otherError;
			const bool refused = !other.acquire(dir.path("O"), otherHolder, otherError)
				&& otherHolder == static_cast<long>(::getppid())
				&& otherError.find("is in use") != std::string::npos;
			const bool asked = ZEK::OutputRootLock::holder(dir.path("O")) == static_cast<long>(::getppid());
			::_exit((refused ? 0 : 1) | (asked ? 0 : 2));
		}
		int status = 0;
		ASSERT_EQ(child, ::waitpid(child, &status, 0));
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "another process took the root of a live holder";
		EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "holder() did not name the live holder";
		EXPECT_EQ(fs::exists(lockFile), change == ReplacedByADeadRunsFile);
		if (change == ReplacedByADeadRunsFile) {
			EXPECT_EQ(contentOf(lockFile), std::to_string(dead) + " 1234\n");
		}
		// the holder itself knows it lost the name
		EXPECT_FALSE(lock.isStillNamed());
		lock.release();
		const pid_t next = ::fork();
		ASSERT_GE(next, 0);
		if (next == 0) {
			ZEK::OutputRootLock other;
			long otherHolder = 0;
			std::string otherError;
			::_exit(other.acquire(dir.path("O"), otherHolder, otherError) ? 0 : 1);
		}
		ASSERT_EQ(next, ::waitpid(next, &status, 0));
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the root stays locked after its release";
	}
}


/*! Of two locks of this process on one name (the first lost the root, the second holds the root
	made anew under the name), the active one decides alone: the first writes nothing into the
	second's root while it is active, the second writes there. */
TEST(OutputRootLock, TheActiveLockDecidesAloneBelowItsRootsName) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	fs::create_directories(dir.path("O/log"));
	ZEK::OutputRootLock first;
	long holder = 0;
	std::string errmsg;
	ASSERT_TRUE(first.acquire(dir.path("O"), holder, errmsg)) << errmsg;
	fs::rename(dir.path("O"), dir.path("renamed"));
	fs::create_directories(dir.path("O/log"));
	ZEK::OutputRootLock second;
	ASSERT_TRUE(second.acquire(dir.path("O"), holder, errmsg)) << errmsg;
	const ZEK::Path file(dir.path("O/log/screenlog.txt"));
	{
		const ZEK::OutputRootLock::Activation active(first);
		std::ofstream out;
		EXPECT_THROW(ZEK::openOutputFileStream(out, file), ZEK::Exception);
		std::error_code ec;
		EXPECT_THROW(ZEK::OutputRootLock::makeDirectories(dir.path("O/results"), ec), ZEK::Exception);
		EXPECT_FALSE(ZEK::OutputRootLock::removeIfHeld(dir.path("O/log")));
		{
			// (the other one made active in its turn, within)
			const ZEK::OutputRootLock::Activation inner(second);
			EXPECT_NO_THROW(ZEK::SafeFileReplacement::replace(ZEK::Path(dir.path("O/log/summary.txt")), "rows\n", "[test]"));
		}
		EXPECT_THROW(ZEK::SafeFileReplacement::replace(ZEK::Path(dir.path("O/log/summary.txt")), "other\n", "[test]"),
					 ZEK::Exception);
	}
	EXPECT_FALSE(fs::exists(dir.path("O/log/screenlog.txt")));
	EXPECT_FALSE(fs::exists(dir.path("O/results")));
	EXPECT_TRUE(fs::is_directory(dir.path("O/log")));
	EXPECT_EQ(contentOf(dir.path("O/log/summary.txt")), "rows\n");
	{
		const ZEK::OutputRootLock::Activation active(second);
		std::ofstream out;
		EXPECT_TRUE(ZEK::openOutputFileStream(out, file));
	}
	EXPECT_TRUE(fs::exists(dir.path("O/log/screenlog.txt")));
}


/*! A host that forks without exec (a worker process) hands the copies of the held descriptors to
	the child: once the holder lets go, every process may take the root while the child lives; and
	a child that lets go of its copy leaves the holder's lock and lock file as they are. */
TEST(OutputRootLock, AChildMadeByForkNeitherKeepsNorFreesTheLock) {
	namespace fs = std::filesystem;
	/*! True when a new process takes the lock of the directory (and lets it go). */
	const auto anotherProcessTakes = [](const std::string & root) {
		const pid_t child = ::fork();
		if (child == 0) {
			ZEK::OutputRootLock other;
			long holder = 0;
			std::string errmsg;
			::_exit(other.acquire(root, holder, errmsg) ? 0 : 1);
		}
		int status = 0;
		return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
	};
	for (const bool childLetsGo : { false, true }) {
		SCOPED_TRACE(childLetsGo ? "the child lets go of its copy" : "the holder lets go while the child lives");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O"));
		const std::string lockFile = dir.path(std::string("O/") + ZEK::OutputRootLock::FILE_NAME);
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		ASSERT_TRUE(lock.acquire(dir.path("O"), holder, errmsg)) << errmsg;
		int done[2];
		int stop[2];
		ASSERT_EQ(::pipe(done), 0);
		ASSERT_EQ(::pipe(stop), 0);
		const pid_t worker = ::fork();
		ASSERT_GE(worker, 0);
		if (worker == 0) {
			if (childLetsGo)
				lock.release();
			(void)!::write(done[1], "x", 1);
			char c;
			(void)!::read(stop[0], &c, 1);
			::_exit(0);
		}
		char c;
		ASSERT_EQ(::read(done[0], &c, 1), 1);
		if (childLetsGo) {
			EXPECT_TRUE(lock.isStillNamed()) << "the child removed the holder's lock file";
			EXPECT_TRUE(fs::exists(lockFile));
			EXPECT_FALSE(anotherProcessTakes(dir.path("O"))) << "the child freed the holder's lock";
			lock.release();
		}
		else {
			lock.release();
			EXPECT_FALSE(fs::exists(lockFile));
		}
		EXPECT_EQ(ZEK::OutputRootLock::holder(dir.path("O")), 0);
		EXPECT_TRUE(anotherProcessTakes(dir.path("O"))) << "a freed lock stays held by the child";
		(void)!::write(stop[1], "x", 1);
		ASSERT_EQ(::waitpid(worker, nullptr, 0), worker);
		for (int fd : { done[0], done[1], stop[0], stop[1] })
			::close(fd);
	}
}


namespace {

/*! A stream that writes through a filter buffer of its own (as the run's statistics streams do),
	which passes every byte on to the file's buffer and takes no seek. */
class FilteredFileStream : public std::ofstream {
public:
	FilteredFileStream() : m_filter(std::ofstream::rdbuf()) {
		std::ios::rdbuf(&m_filter);
	}
private:
	struct Filter : public std::streambuf {
		explicit Filter(std::streambuf * file) : m_file(file) {}
		int_type overflow(int_type c) override {
			return traits_type::eq_int_type(c, traits_type::eof()) ? traits_type::not_eof(c)
																	: m_file->sputc(traits_type::to_char_type(c));
		}
		int sync() override { return m_file->pubsync(); }
		std::streambuf * m_file;
	};
	Filter	m_filter;
};

} // namespace


/*! Where /proc is not mounted, a file opened to append in a held root goes on at its end, also
	through a stream that writes by a filter buffer of its own (which takes no seek); a file not
	there is made. */
TEST(OutputRootLock, AFileAppendedWithoutProcGoesOnAtItsEndWhateverTheStreamsBuffer) {
	namespace fs = std::filesystem;
	for (const bool filtered : { false, true })
	for (const bool there : { false, true }) {
		SCOPED_TRACE(std::string(filtered ? "a filter buffer" : "the file's buffer") + (there ? ", file there" : ", no file"));
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/log"));
		if (there)
			dir.write("O/log/progress.tsv", "earlier rows\n");
		ZEK::OutputRootLock lock;
		ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
		ZEK::OutputRootLock::descriptorPathsOff = true;
		std::unique_ptr<std::ofstream> out(filtered ? new FilteredFileStream : new std::ofstream);
		const bool opened = ZEK::openOutputFileStream(*out, ZEK::Path(dir.path("O/log/progress.tsv")),
													  std::ios_base::app | std::ios_base::binary);
		ZEK::OutputRootLock::descriptorPathsOff = false;
		EXPECT_TRUE(opened);
		*out << "this run's row\n" << std::flush;
		EXPECT_TRUE(out->good());
		out.reset();
		EXPECT_EQ(contentOf(dir.path("O/log/progress.tsv")), std::string(there ? "earlier rows\n" : "") + "this run's row\n");
	}
}


/*! A root renamed while the run writes its files, and a copy of it made of hard links at its
	name (as backup tools make one): the files opened before share their bytes with the copy's.
	No road that writes a file along the way throws there (a message handler, a closing stream),
	each tells the loss of the root instead, and nothing more reaches the copy's files. */
TEST(OutputRootLock, FilesWrittenAlongTheWayInARootLostToACopyOfHardLinksStopWithoutThrowing) {
	namespace fs = std::filesystem;
	enum Road { KeptFile, CutFile, MessageLog };
	const struct { const char * m_name; Road m_road; } roads[] = {
		{ "a file kept before a write", KeptFile },
		{ "a file cut back", CutFile },
		{ "the message handler's log", MessageLog },
	};
	for (const bool noProc : { false, true })
	for (const auto & road : roads) {
		SCOPED_TRACE(std::string(road.m_name) + (noProc ? ", no /proc" : ""));
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/log"));
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		ASSERT_TRUE(lock.acquire(dir.path("O"), holder, errmsg)) << errmsg;
		ZEK::OutputRootLock::descriptorPathsOff = noProc;
		const ZEK::Path file(dir.path("O/log/progress.tsv"));
		std::ofstream out;
		std::string reason;
		ZEK::SafeFileReplacement::FileIdentity identity;
		ZEK::MessageHandler handler;
		handler.setConsoleVerbosityLevel(0);
		handler.m_timeStampFormat.clear();
		if (road.m_road == MessageLog) {
			ASSERT_TRUE(handler.attachLogFile(file.str(), false, errmsg)) << errmsg;
			handler.writeMessage("first\n", ZEK::MessageType::Raw, "", 1);
		}
		else {
			ASSERT_TRUE(ZEK::SafeFileReplacement::openAsNewFile(out, file, 0, reason)) << reason;
			identity = ZEK::SafeFileReplacement::identityOf(file);
			out << "first\n" << std::flush;
		}
		fs::rename(dir.path("O"), dir.path("O.renamed"));
		ASSERT_EQ(std::system(("cp -al '" + dir.path("O.renamed") + "' '" + dir.path("O") + "'").c_str()), 0);

		bool kept = true;
		EXPECT_NO_THROW({
			switch (road.m_road) {
				case KeptFile : kept = ZEK::SafeFileReplacement::keepOwnFile(out, file, identity, reason); break;
				case CutFile : kept = ZEK::SafeFileReplacement::cutToOwnFile(file, 0, reason); break;
				case MessageLog :
					handler.writeMessage("second\n", ZEK::MessageType::Raw, "", 1);
					kept = !handler.logFileWriteFailed();
					reason = handler.logFileLossReason();
					handler.closeLogFile();
					break;
			}
		});
		ZEK::OutputRootLock::descriptorPathsOff = false;
		EXPECT_FALSE(kept) << "written on as if the root were still the run's";
		EXPECT_NE(reason.find("'" + dir.path("O") + "' was renamed or removed"), std::string::npos) << reason;
		EXPECT_EQ(contentOf(dir.path("O/log/progress.tsv")), "first\n") << "the copy's file was changed";
		EXPECT_EQ(contentOf(dir.path("O.renamed/log/progress.tsv")), "first\n");
		EXPECT_EQ(std::vector<std::string>({ "progress.tsv" }), [&]() {
			std::vector<std::string> names;
			for (const auto & entry : fs::directory_iterator(dir.path("O/log")))
				names.push_back(entry.path().filename().string());
			return names;
		}());
	}
}


/*! A replacement in a held root that goes without its commit (a failed write) removes its
	temporary file in the directory held, never by its name: also when the root lost its name or
	its lock was released before, a user's file of that name in the folder that took the root's
	name stays. */
TEST(OutputRootLock, AnUncommittedTemporaryGoesFromTheDirectoryHeldNeverByItsName) {
	namespace fs = std::filesystem;
	enum Change { Nothing, Renamed, ReleasedThenRenamed, RenamedThenReleased };
	const struct { const char * m_name; Change m_change; } cases[] = {
		{ "root kept", Nothing },
		{ "root renamed, a copy at its name", Renamed },
		{ "lock released, then the root renamed, a copy at its name", ReleasedThenRenamed },
		{ "root renamed, a copy at its name, then the lock released", RenamedThenReleased },
	};
	for (const bool noProc : { false, true })
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.m_name) + (noProc ? ", no /proc" : ""));
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/results"));
		ZEK::OutputRootLock lock;
		ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
		ZEK::OutputRootLock::descriptorPathsOff = noProc;
		std::string temporaryName;
		{
			ZEK::SafeFileReplacement replacement(ZEK::Path(dir.path("O/results/GeometryInfo.txt")));
			replacement.open("[test]") << "half of it";
			temporaryName = fs::path(replacement.temporaryPath().str()).filename().string();
			ASSERT_TRUE(fs::exists(dir.path("O/results/" + temporaryName)));
			const auto moveAndCopy = [&]() {
				fs::rename(dir.path("O"), dir.path("O.renamed"));
				fs::create_directories(dir.path("O/results"));
				dir.write("O/results/" + temporaryName, "the user's\n");
			};
			switch (c.m_change) {
				case Nothing : break;
				case Renamed : moveAndCopy(); break;
				case ReleasedThenRenamed : lock.release(); moveAndCopy(); break;
				case RenamedThenReleased : moveAndCopy(); lock.release(); break;
			}
		}
		ZEK::OutputRootLock::descriptorPathsOff = false;
		const std::string own = c.m_change == Nothing ? "O" : "O.renamed";
		EXPECT_FALSE(fs::exists(dir.path(own + "/results/" + temporaryName))) << "the temporary file was left";
		if (c.m_change != Nothing) {
			EXPECT_EQ(contentOf(dir.path("O/results/" + temporaryName)), "the user's\n") << "the user's file was removed";
		}
	}
}


/*! A file begun anew or cut back at the moment a copy of the output root made with hard links
	takes the root's name (at each place the file's name is resolved in turn: between the looks at
	the file and its opening) is a new file of the run's: the copy's file, which shares the one the
	root held then, keeps every byte it had when the copy was made, also where /proc is not
	mounted. */
TEST(OutputRootLock, AFileBegunAnewAsACopyOfHardLinksTakesTheRootsNameLeavesTheCopysFileWhole) {
	namespace fs = std::filesystem;
	static std::string s_target;
	static std::string s_root;
	static bool s_done = false;
	static int s_resolutionsLeft = 0;
	static std::string s_copied;
	const struct {
		const char *	m_name;
		/*! Opens or cuts the file at the path; false when it failed without a throw. */
		std::function<bool(const std::string & path)>	m_write;
	} roads[] = {
		{ "a file written anew", [](const std::string & path) {
			std::ofstream out;
			std::string reason;
			return ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(path), 0, reason);
		} },
		{ "a file continued after its first bytes", [](const std::string & path) {
			std::ofstream out;
			std::string reason;
			return ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(path), 4, reason);
		} },
		{ "a file cut back", [](const std::string & path) {
			std::string reason;
			return ZEK::SafeFileReplacement::cutToOwnFile(ZEK::Path(path), 4, reason);
		} },
		{ "the message handler's log begun anew", [](const std::string & path) {
			ZEK::MessageHandler handler;
			handler.setConsoleVerbosityLevel(0);
			std::string errmsg;
			return handler.attachLogFile(path, false, errmsg);
		} },
	};
	for (const bool noProc : { false, true })
	for (const auto & road : roads)
	for (int at = 1; at == 1 || s_done; ++at) {
		SCOPED_TRACE(std::string(road.m_name) + (noProc ? ", no /proc" : "") + ", taken at resolution "
					 + std::to_string(at));
		LockedRoot held({ "log" });
		ASSERT_TRUE(held.held()) << held.errmsg();
		const KorvinaTest::ScratchDir & dir = held.dir();
		dir.write("O/log/screenlog.txt", "the earlier run's rows\n");
		s_target = dir.path("O/log/screenlog.txt");
		s_root = dir.path("O");
		s_done = false;
		s_resolutionsLeft = at;
		ZEK::OutputRootLock::afterPlaceResolved = [](const std::string & path) {
			if (s_done || path != s_target || --s_resolutionsLeft > 0)
				return;
			s_done = true;
			fs::rename(s_root, s_root + ".renamed");
			ASSERT_EQ(std::system(("cp -al '" + s_root + ".renamed' '" + s_root + "'").c_str()), 0);
			s_copied = contentOf(s_target);
		};
		ZEK::OutputRootLock::descriptorPathsOff = noProc;
		try {
			road.m_write(s_target);
		}
		catch (ZEK::Exception & ex) {
			EXPECT_NE(std::string(ex.what()).find("'" + dir.path("O") + "' was renamed or removed"), std::string::npos)
				<< ex.what();
		}
		ZEK::OutputRootLock::afterPlaceResolved = nullptr;
		ZEK::OutputRootLock::descriptorPathsOff = false;
		if (at == 1) {
			EXPECT_TRUE(s_done) << "the place was not resolved";
			EXPECT_EQ(s_copied, "the earlier run's rows\n") << "the file was changed before its name was resolved";
		}
		if (s_done) {
			EXPECT_EQ(contentOf(dir.path("O/log/screenlog.txt")), s_copied) << "the copy's file was changed";
		}
	}
}


// The clean-ups a run makes as it ends, in an output root that lost its name: an earlier file kept
// aside comes back at its name in the directory held while only the name was lost (the lock file
// there is still this holder's), what has the name stays as it is, and whatever the clean-ups
// leave is named with the place the run's files are now, never as a refusal at the old path.
TEST(OutputRootLock, CleanUpsInALostRootLeaveItsFilesAndTheLossTellsWhereTheyAre) {
	namespace fs = std::filesystem;
	enum class Loss { Renamed, CopyOfHardLinks, Copy, LockFileReplaced, LockFileReplacedThroughALink, Removed };
	const struct {
		const char *	m_name;
		Loss			m_loss;
		/*! A text the loss must hold ("%R" the renamed folder, "%O" the root's name). */
		const char *	m_place;
	} losses[] = {
		{ "renamed", Loss::Renamed, "What the run wrote before is in the folder '%R' it was renamed to." },
		{ "taken by a copy of hard links", Loss::CopyOfHardLinks, "What the run wrote before is in the folder '%R' it was renamed to." },
		{ "taken by a copy", Loss::Copy, "What the run wrote before is in the folder '%R' it was renamed to." },
		{ "lock file replaced", Loss::LockFileReplaced, "What the run wrote before is in '%O' still: only its lock file was changed." },
		{ "lock file replaced, root held through a link", Loss::LockFileReplacedThroughALink,
		  "What the run wrote before is in '%O' still: only its lock file was changed." },
		{ "removed", Loss::Removed, "The folder was removed, with what the run had written in it" },
	};
	for (const auto & loss : losses) {
		SCOPED_TRACE(loss.m_name);
		const bool throughALink = loss.m_loss == Loss::LockFileReplacedThroughALink;
		LockedRoot held({ "log", "var" });
		ASSERT_TRUE(held.held()) << held.errmsg();
		const KorvinaTest::ScratchDir & dir = held.dir();
		// (the same root held again under a name through a link)
		ZEK::OutputRootLock throughLink;
		if (throughALink) {
			held.lock().release();
			fs::create_directory_symlink(dir.path(""), dir.path("L"));
			long holder = 0;
			std::string errmsg;
			ASSERT_TRUE(throughLink.acquire(dir.path("L/O"), holder, errmsg)) << errmsg;
		}
		const std::string root = throughALink ? dir.path("L/O") : dir.path("O");
		const std::string renamed = dir.path("O.renamed");
		dir.write("O/log/.progress.tsv.kept1-0", "the earlier run's rows\n");
		dir.write("O/log/progress.tsv", "this run's header\n");
		dir.write("O/var/restart.bin.tmp1", "a temporary\n");
		switch (loss.m_loss) {
			case Loss::Renamed :
				fs::rename(root, renamed);
				break;
			case Loss::CopyOfHardLinks :
			case Loss::Copy :
				fs::rename(root, renamed);
				ASSERT_EQ(std::system(((loss.m_loss == Loss::Copy ? "cp -a '" : "cp -al '") + renamed + "' '" + root + "'").c_str()), 0);
				break;
			case Loss::LockFileReplaced :
			case Loss::LockFileReplacedThroughALink :
				fs::remove(dir.path("O/solver.lock"));
				dir.write("O/solver.lock", "4711 1\n");
				break;
			case Loss::Removed :
				fs::remove_all(root);
				break;
		}
		const bool named = loss.m_loss == Loss::CopyOfHardLinks || loss.m_loss == Loss::Copy;
		const bool lockFileOnly = loss.m_loss == Loss::LockFileReplaced || throughALink;
		const std::string now = lockFileOnly ? root : renamed;
		std::map<std::string, std::string> copy;
		if (named)
			for (const fs::directory_entry & e : fs::recursive_directory_iterator(root))
				if (e.is_regular_file())
					copy[e.path().string()] = contentOf(e.path().string());

		std::error_code ec;
		EXPECT_FALSE(ZEK::OutputRootLock::removeIfHeld(root + "/var/restart.bin.tmp1", ec));
		EXPECT_FALSE(ec) << "a removal left in a lost root is told with the loss, not as " << ec.message();
		const bool back = ZEK::OutputRootLock::putBackIfHeld(root + "/log/.progress.tsv.kept1-0",
															 root + "/log/progress.tsv", ec);
		const bool onlyTheName = !lockFileOnly && loss.m_loss != Loss::Removed;
		EXPECT_EQ(back, onlyTheName) << ec.message();
		if (onlyTheName) {
			EXPECT_EQ(contentOf(now + "/log/progress.tsv"), "the earlier run's rows\n");
			EXPECT_FALSE(fs::exists(now + "/log/.progress.tsv.kept1-0"));
			EXPECT_EQ(contentOf(now + "/var/restart.bin.tmp1"), "a temporary\n");
		}
		if (lockFileOnly) {
			EXPECT_EQ(contentOf(root + "/log/.progress.tsv.kept1-0"), "the earlier run's rows\n");
			EXPECT_EQ(contentOf(root + "/log/progress.tsv"), "this run's header\n");
		}
		for (const auto & file : copy)
			EXPECT_EQ(contentOf(file.first), file.second) << "the copy's file changed: " << file.first;

		std::vector<std::string> left = ZEK::OutputRootLock::leftInLostRoot(root + "/log/progress.tsv");
		std::sort(left.begin(), left.end());
		std::vector<std::string> expected;
		if (lockFileOnly)
			expected.push_back("log/.progress.tsv.kept1-0");
		if (loss.m_loss != Loss::Removed)
			expected.push_back("var/restart.bin.tmp1");
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(left, expected);

		const std::string text = ZEK::OutputRootLock::lostRootWhereText(root);
		std::string place = loss.m_place;
		for (const auto & mark : { std::make_pair(std::string("%R"), renamed), std::make_pair(std::string("%O"), root) })
			for (std::size_t at = place.find(mark.first); at != std::string::npos; at = place.find(mark.first))
				place.replace(at, mark.first.size(), mark.second);
		EXPECT_NE(text.find(place), std::string::npos) << text;
		for (const std::string & name : expected)
			EXPECT_NE(text.find("'" + name + "'"), std::string::npos) << text;
		EXPECT_EQ(text.find("Start the run again"), std::string::npos) << text;
		EXPECT_EQ(text.find("it was renamed to") != std::string::npos, !lockFileOnly && loss.m_loss != Loss::Removed) << text;
		// (what the model's texts ask of a lost root, also where /proc is not mounted)
		for (const bool noProc : { false, true }) {
			ZEK::OutputRootLock::descriptorPathsOff = noProc;
			EXPECT_EQ(ZEK::OutputRootLock::lostRootStillNamed(root + "/log/progress.tsv"), lockFileOnly) << noProc;
			EXPECT_EQ(ZEK::OutputRootLock::lostRootRemoved(root + "/log/progress.tsv"), loss.m_loss == Loss::Removed) << noProc;
			ZEK::OutputRootLock::descriptorPathsOff = false;
		}
	}
	// in a root that has its name, the clean-ups do their work by it, and nothing is told left
	LockedRoot held({ "log" });
	ASSERT_TRUE(held.held()) << held.errmsg();
	held.dir().write("O/log/.progress.tsv.kept1-0", "the earlier run's rows\n");
	std::error_code ec;
	EXPECT_TRUE(ZEK::OutputRootLock::putBackIfHeld(held.dir().path("O/log/.progress.tsv.kept1-0"),
												   held.dir().path("O/log/progress.tsv"), ec)) << ec.message();
	EXPECT_EQ(contentOf(held.dir().path("O/log/progress.tsv")), "the earlier run's rows\n");
	EXPECT_TRUE(ZEK::OutputRootLock::leftInLostRoot(held.dir().path("O/log/progress.tsv")).empty());
	EXPECT_FALSE(ZEK::OutputRootLock::lostRootStillNamed(held.dir().path("O/log/progress.tsv"))) << "a root with its name is not lost";
}


/*! A folder held below the root (its log folder) whose name leads elsewhere meanwhile (a link to
	a user's folder, a copy of it put at its name): no file is made, written, moved or removed in
	what has the name now, however the run reaches it; while the name leads to the folder held,
	the run writes there. */
TEST(OutputRootLock, NothingIsWrittenThroughAHeldFolderNameThatLeadsElsewhere) {
	namespace fs = std::filesystem;
	const struct {
		const char *	m_name;
		std::function<void(const std::string & log)>	m_road;
	} roads[] = {
		{ "a stream", [](const std::string & log) {
			std::ofstream out;
			ZEK::openOutputFileStream(out, ZEK::Path(log + "/summary.txt"));
			out << "the run's\n";
		} },
		{ "a file replaced whole", [](const std::string & log) {
			ZEK::SafeFileReplacement::replace(ZEK::Path(log + "/summary.txt"), "the run's\n", "[test]");
		} },
		{ "a removal", [](const std::string & log) {
			std::error_code ec;
			ZEK::OutputRootLock::removeByName(log + "/summary.txt", ec);
		} },
		{ "a rename", [](const std::string & log) {
			std::error_code ec;
			ZEK::OutputRootLock::renameByName(log + "/summary.txt", log + "/.summary.txt.kept1-0", ec);
		} },
		{ "a folder made", [](const std::string & log) {
			std::error_code ec;
			ZEK::OutputRootLock::makeDirectories(log + "/sub", ec);
		} },
	};
	enum Kind { Linked, Copied };
	for (const Kind kind : { Linked, Copied })
	for (const auto & road : roads) {
		SCOPED_TRACE(std::string(road.m_name) + (kind == Linked ? ", a link to a user's folder" : ", a copy"));
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/log"));
		dir.write("O/log/summary.txt", "the earlier run's\n");
		dir.write("U/summary.txt", "the user's\n");
		ZEK::OutputRootLock lock;
		ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
		ZEK::OutputRootLock::holdFolder(dir.path("O/log"));
		fs::rename(dir.path("O/log"), dir.path("O/log.old"));
		const std::string other = kind == Linked ? dir.path("U") : dir.path("O/log");
		if (kind == Linked)
			fs::create_directory_symlink(dir.path("U"), dir.path("O/log"));
		else
			fs::copy(dir.path("O/log.old"), dir.path("O/log"), fs::copy_options::recursive);
		const std::string before = contentOf(other + "/summary.txt");
		try {
			road.m_road(dir.path("O/log"));
		}
		catch (ZEK::Exception &) {
		}
		std::vector<std::string> entries;
		for (const fs::directory_entry & entry : fs::directory_iterator(other))
			entries.push_back(entry.path().filename().string());
		EXPECT_EQ(entries, std::vector<std::string>{ "summary.txt" }) << "an entry was made or moved there";
		EXPECT_EQ(contentOf(other + "/summary.txt"), before);
	}
	// (while the name leads to the folder held, the run's file is written there)
	KorvinaTest::ScratchDir dir;
	fs::create_directories(dir.path("O/log"));
	ZEK::OutputRootLock lock;
	ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
	ZEK::OutputRootLock::holdFolder(dir.path("O/log"));
	ZEK::SafeFileReplacement::replace(ZEK::Path(dir.path("O/log/summary.txt")), "the run's\n", "[test]");
	EXPECT_EQ(contentOf(dir.path("O/log/summary.txt")), "the run's\n");
}


namespace {

/*! What a test puts at the name of a folder the run has just made, before it holds it. */
std::function<void(const std::string & made)> g_atFolderMade;

void actAtFolderMade(const std::string & made) {
	if (g_atFolderMade)
		g_atFolderMade(made);
}

} // namespace


TEST(OutputRootLock, AFolderMadeIsHeldInOneStepALinkOrAnotherFolderPutAtItsNameIsNeverTaken) {
	namespace fs = std::filesystem;
	const struct {
		const char *	m_name;
		const char *	m_said;
		std::function<void(const std::string & made, const std::string & user)>	m_put;
	} cases[] = {
		{ "a link to a user's folder", "a symbolic link", [](const std::string & made, const std::string & user) {
			fs::rename(made, made + ".new");
			fs::create_directory_symlink(user, made);
		} },
		{ "a user's folder moved there", "another folder", [](const std::string & made, const std::string & user) {
			fs::rename(made, made + ".new");
			fs::rename(user, made);
		} },
		{ "the folder renamed away", "no entry", [](const std::string & made, const std::string &) {
			fs::rename(made, made + ".new");
		} },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O"));
		dir.write("U/summary.txt", "the user's\n");
		ZEK::OutputRootLock lock;
		ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
		const std::string user = dir.path("U");
		g_atFolderMade = [&](const std::string & made) { c.m_put(made, user); };
		ZEK::OutputRootLock::afterFolderMade = actAtFolderMade;
		std::error_code ec;
		std::string said;
		try {
			ZEK::OutputRootLock::makeFolderHeld(dir.path("O/log"), ec);
		}
		catch (ZEK::Exception & ex) {
			said = ex.what();
		}
		ZEK::OutputRootLock::afterFolderMade = nullptr;
		g_atFolderMade = nullptr;
		EXPECT_NE(said.find("had just made"), std::string::npos) << said;
		EXPECT_NE(said.find(c.m_said), std::string::npos) << said;
		// (the run goes on writing its files there: none reaches what has the name now)
		try {
			ZEK::SafeFileReplacement::replace(ZEK::Path(dir.path("O/log/summary.txt")), "the run's\n", "[test]");
		}
		catch (ZEK::Exception &) {
		}
		std::error_code ignored;
		ZEK::OutputRootLock::removeByName(dir.path("O/log/summary.txt"), ignored);
		const std::string there = fs::exists(dir.path("U")) ? dir.path("U") : dir.path("O/log");
		std::vector<std::string> entries;
		for (const fs::directory_entry & entry : fs::directory_iterator(there))
			entries.push_back(entry.path().filename().string());
		EXPECT_EQ(entries, std::vector<std::string>{ "summary.txt" }) << "an entry was made, moved or removed there";
		EXPECT_EQ(contentOf(there + "/summary.txt"), "the user's\n");
	}
	// (made and held: written there, and found where it is once renamed)
	KorvinaTest::ScratchDir dir;
	fs::create_directories(dir.path("O"));
	ZEK::OutputRootLock lock;
	ASSERT_NO_FATAL_FAILURE(holdRoot(lock, dir.path("O")));
	std::error_code ec;
	EXPECT_TRUE(ZEK::OutputRootLock::makeFolderHeld(dir.path("O/log"), ec));
	EXPECT_FALSE(ec);
	ZEK::SafeFileReplacement::replace(ZEK::Path(dir.path("O/log/summary.txt")), "the run's\n", "[test]");
	EXPECT_EQ(contentOf(dir.path("O/log/summary.txt")), "the run's\n");
	fs::rename(dir.path("O/log"), dir.path("O/log.old"));
	EXPECT_EQ(ZEK::OutputRootLock::folderNow(dir.path("O/log/summary.txt")),
			  fs::canonical(dir.path("O/log.old")).string() + "/summary.txt");
	// (a name already taken is told as mkdir tells it)
	EXPECT_FALSE(ZEK::OutputRootLock::makeFolderHeld(dir.path("O/log.old"), ec));
	EXPECT_EQ(ec, std::errc::file_exists);
}
