#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <ZEK/OutputRootLock.h>

#include <KorvinaTest/ScratchDir.h>

#include "KorRemoteSolverDownloadLocks.h"

namespace {

std::string contentOf(const std::filesystem::path & file) {
	std::ifstream in(file, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

/*! The holder a process other than this one is told of. */
long holderSeenByAnotherProcess(const std::string & folder) {
	const pid_t child = ::fork();
	if (child == 0)
		::_exit(ZEK::OutputRootLock::holder(folder) == static_cast<long>(::getppid()) ? 0 : 1);
	int status = 0;
	::waitpid(child, &status, 0);
	return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? static_cast<long>(::getpid()) : 0;
}

} // namespace


// A download holds the run lock of the folders it writes into; an entry of the lock's name that no
// run made (the user's notes, a link, a folder) is never taken over: the folder is refused by name
// (the project road removed the user's file with the old results, the custom road went ahead
// unguarded).
TEST(KorRemoteSolverDownloadLocks, AnEntryOfTheLocksNameThatNoRunMadeRefusesTheFolder) {
	enum Entry { None, DeadRunsLock, Empty, UserFile, Link, Folder };
	const struct { Entry entry; bool held; } cases[] = {
		{ None, true }, { DeadRunsLock, true }, { Empty, true }, { UserFile, false }, { Link, false }, { Folder, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(static_cast<int>(c.entry));
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("dl"));
		const std::filesystem::path lockFile = dir.path(std::string("dl/") + ZEK::OutputRootLock::FILE_NAME);
		const std::string notes = "my own notes named solver.lock\n";
		switch (c.entry) {
			case None : break;
			case DeadRunsLock : dir.write(std::string("dl/") + ZEK::OutputRootLock::FILE_NAME, "999999999 1234\n"); break;
			case Empty : dir.write(std::string("dl/") + ZEK::OutputRootLock::FILE_NAME, ""); break;
			case UserFile : dir.write(std::string("dl/") + ZEK::OutputRootLock::FILE_NAME, notes); break;
			case Link :
				dir.write("notes.txt", notes);
				std::filesystem::create_symlink(dir.path("notes.txt"), lockFile);
				break;
			case Folder : std::filesystem::create_directories(lockFile); break;
		}
		KorRemoteSolverDownloadLocks locks;
		const QString refusal = locks.take(QStringList() << QString::fromStdString(dir.path("dl")));
		if (c.held) {
			EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
			EXPECT_EQ(holderSeenByAnotherProcess(dir.path("dl")), static_cast<long>(::getpid()));
			continue;
		}
		EXPECT_NE(refusal.indexOf(ZEK::OutputRootLock::FILE_NAME), -1) << refusal.toStdString();
		// the folder as the user knows it, not the descriptor the lock was taken through
		EXPECT_NE(refusal.indexOf(QString::fromStdString(dir.path("dl"))), -1) << refusal.toStdString();
		EXPECT_EQ(refusal.indexOf("/proc/self/fd/"), -1) << refusal.toStdString();
		EXPECT_EQ(holderSeenByAnotherProcess(dir.path("dl")), 0);
		if (c.entry == UserFile) {
			EXPECT_EQ(contentOf(lockFile), notes);
		}
		if (c.entry == Link) {
			EXPECT_TRUE(std::filesystem::is_symlink(lockFile));
			EXPECT_EQ(contentOf(dir.path("notes.txt")), notes);
		}
		if (c.entry == Folder) {
			EXPECT_TRUE(std::filesystem::is_directory(lockFile));
		}
	}
}
