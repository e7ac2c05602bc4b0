#include "ZEK/OutputRootLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <mutex>
#include <map>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "ZEK/Exception.h"
#include "ZEK/MessageFormatter.h"

namespace ZEK {

namespace {

/*! The start time of this process in clock ticks since boot, 0 when unknown. */
unsigned long long ownStartTicks() {
	std::ifstream in("/proc/self/stat");
	std::stringstream strm;
	strm << in.rdbuf();
	return OutputRootLock::startTicksFromStat(strm.str());
}

/*! The directories whose lock an object of this process holds, with the process id that took it:
	the system's record locks do not keep a process from locking a file twice, and a child made by
	fork() inherits the list but not the locks. */
std::mutex & registryMutex() {
	static std::mutex m;
	return m;
}

typedef std::pair<unsigned long long, unsigned long long> DirectoryKey;

/*! A lock held by an object of this process. */
struct HeldLock {
	/*! The process that took it. */
	long		m_pid = 0;
	/*! The locked file. */
	int			m_fd = -1;
	/*! The locked directory, held open. */
	int			m_dirFd = -1;
	/*! The locked directory as an absolute path, and its lock file. */
	std::string	m_root;
	std::string	m_path;
	/*! The object holding it. */
	const OutputRootLock *	m_owner = nullptr;
	/*! What clean-ups left in the directory held once the root lost its name (paths relative to
		it), see OutputRootLock::leftInLostRoot(). */
	std::vector<std::string>	m_leftInLostRoot;
	/*! The folders below the root held open (absolute path as named when held, descriptor), see
		OutputRootLock::holdFolder(). */
	std::vector<std::pair<std::string, int>>	m_folders;
};

/*! The lock that decides alone below its root's name (see OutputRootLock::Activation). */
const OutputRootLock * g_active = nullptr;

std::map<DirectoryKey, HeldLock> & registry() {
	static std::map<DirectoryKey, HeldLock> held;
	return held;
}

/*! True when an object of this process holds the lock of the directory with the key. */
bool heldHere(const DirectoryKey & key) {
	const auto it = registry().find(key);
	return it != registry().end() && it->second.m_pid == static_cast<long>(::getpid());
}

/*! The absolute path without "." and ".." parts and without a separator at its end. */
std::string absolutePath(const std::string & path) {
	std::error_code ec;
	std::filesystem::path full = std::filesystem::absolute(std::filesystem::u8path(path), ec);
	if (ec)
		full = std::filesystem::u8path(path);
	std::string text = full.lexically_normal().u8string();
	while (text.size() > 1 && text.back() == '/')
		text.pop_back();
	return text;
}

/*! True when the open file holds what a holder writes into a lock file: its process id and start
	time, "<pid> <ticks>" and a line end. */
bool holdsALockText(int fd) {
	char buffer[64] = {};
	const ssize_t n = ::pread(fd, buffer, sizeof(buffer) - 1, 0);
	if (n <= 0 || n >= static_cast<ssize_t>(sizeof(buffer)) - 1)
		return false;
	const std::string text(buffer, static_cast<std::size_t>(n));
	const std::size_t blank = text.find(' ');
	const auto digits = [&text](std::size_t from, std::size_t to) {
		return to > from && text.find_first_not_of("0123456789", from) >= to;
	};
	const std::size_t end = text.back() == '\n' ? text.size() - 1 : text.size();
	return blank != std::string::npos && digits(0, blank) && digits(blank + 1, end)
		&& text.find('\n') >= end;
}

/*! The name of the user with the id, else the id. */
std::string userName(uid_t uid) {
	struct passwd pw;
	struct passwd * result = nullptr;
	std::vector<char> buffer(16384);
	if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &result) == 0 && result != nullptr)
		return pw.pw_name;
	return std::to_string(static_cast<unsigned long long>(uid));
}

/*! A write lock over the whole file. */
struct flock wholeFile(short type) {
	struct flock lock;
	std::memset(&lock, 0, sizeof(lock));
	lock.l_type = type;
	lock.l_whence = SEEK_SET;
	lock.l_start = 0;
	lock.l_len = 0;
	return lock;
}

/*! What the entry at the path is when it is no regular file (a lock file is one); empty for a
	regular file or no entry. */
std::string otherKind(int dirFd, const char * name) {
	struct stat st;
	if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode))
		return std::string();
	if (S_ISLNK(st.st_mode))
		return "a symbolic link";
	if (S_ISDIR(st.st_mode))
		return "a directory";
	if (S_ISFIFO(st.st_mode))
		return "a FIFO (named pipe)";
	if (S_ISSOCK(st.st_mode))
		return "a socket";
	if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
		return "a device";
	return "no regular file";
}

/*! The text of a lock file that is no regular file. */
std::string otherKindRefusal(const std::string & path, const std::string & kind) {
	return "The lock file '" + path + "' is " + kind + ", not a regular file: remove it or choose another "
		"output directory.";
}

/*! True for an open regular file. */
bool isRegularFile(int fd) {
	struct stat st;
	return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

/*! The process (not this one) holding a record lock on the file, from the system's list of locks;
	0 when there is none. This finds the holder of a file this process may not open. */
long holderFromLockList(const struct stat & file, const char * lockKind = "POSIX") {
	std::ifstream in("/proc/locks");
	std::string line;
	while (std::getline(in, line)) {
		std::istringstream fields(line);
		std::string number, kind, mode, access, pid, where;
		if (!(fields >> number >> kind) || kind == "->")
			continue; // a waiter, not a holder
		if (!(fields >> mode >> access >> pid >> where) || kind != lockKind)
			continue;
		// major:minor:inode, the device numbers in hexadecimal
		unsigned int devMajor = 0, devMinor = 0;
		unsigned long long inode = 0;
		if (std::sscanf(where.c_str(), "%x:%x:%llu", &devMajor, &devMinor, &inode) != 3)
			continue;
		if (devMajor != major(file.st_dev) || devMinor != minor(file.st_dev) || inode != file.st_ino)
			continue;
		const long holder = std::strtol(pid.c_str(), nullptr, 10);
		if (holder > 0 && holder != static_cast<long>(::getpid()))
			return holder;
	}
	return 0;
}

/*! The process (not this one) holding an flock() on the directory (the lock a holder keeps on
	its root besides the lock file's), from the system's list of locks; 0 when there is none. */
long flockHolderOf(const struct stat & directory) {
	return holderFromLockList(directory, "FLOCK");
}

/*! True when the name path still names the open file fd. */
bool namesOpenFile(int fd, const std::string & path) {
	struct stat opened, named;
	return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0
		&& opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

/*! True when the name path still names the open directory dirFd. */
bool namesOpenDirectory(int dirFd, const std::string & path) {
	struct stat opened, named;
	return ::fstat(dirFd, &opened) == 0 && ::stat(path.c_str(), &named) == 0
		&& opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

/*! True while the held lock's file and its root still have their names. */
bool stillNamed(const HeldLock & held) {
	return namesOpenFile(held.m_fd, held.m_path) && namesOpenDirectory(held.m_dirFd, held.m_root);
}

/*! The root of a held lock as it was named when taken. */
std::string rootOf(const HeldLock & held) {
	return held.m_path.substr(0, held.m_path.size() - std::strlen(OutputRootLock::FILE_NAME) - 1);
}

/*! True when the absolute place is the root or lies below it. */
bool inRoot(const std::string & place, const std::string & root) {
	return place == root
		|| (place.size() > root.size() && place.compare(0, root.size(), root) == 0
			&& (place[root.size()] == '/' || root == "/"));
}

/*! The lock of this process that decides on the absolute place (called with the registry's mutex
	held): the innermost root held that holds the place decides. Another lock of this process on a
	root made anew under a lost one's name lets its holder write there, unless the lost one is the
	active lock, which decides alone. Null when no held root holds the place, or when the root
	lost its name: lostRoot then names it. */
const HeldLock * heldFor(const std::string & place, std::string & lostRoot) {
	lostRoot.clear();
	std::size_t innermost = 0;
	bool found = false;
	for (const auto & entry : registry()) {
		const HeldLock & held = entry.second;
		if (held.m_pid == static_cast<long>(::getpid()) && inRoot(place, held.m_root)
			&& held.m_root.size() >= innermost) {
			innermost = held.m_root.size();
			found = true;
		}
	}
	if (!found)
		return nullptr;
	const HeldLock * named = nullptr;
	const HeldLock * lost = nullptr;
	for (const auto & entry : registry()) {
		const HeldLock & held = entry.second;
		if (held.m_pid != static_cast<long>(::getpid()) || held.m_root.size() != innermost || !inRoot(place, held.m_root))
			continue;
		const bool isNamed = stillNamed(held);
		if (g_active != nullptr && held.m_owner == g_active) {
			if (isNamed)
				return &held;
			lostRoot = rootOf(held);
			return nullptr;
		}
		if (isNamed && named == nullptr)
			named = &held;
		else if (!isNamed && lost == nullptr)
			lost = &held;
	}
	if (named != nullptr)
		return named;
	if (lost != nullptr)
		lostRoot = rootOf(*lost);
	return nullptr;
}

/*! True when paths of the form /proc/self/fd/<fd>/<name> reach the entries of open directories. */
bool descriptorPathsWork() {
	static const bool works = ::access("/proc/self/fd", X_OK) == 0;
	return works;
}

/*! Removes the lock file from the directory held open as dirFd when the entry there is still the
	open file fd (called while fd holds its lock): reached through the directory held, never by the
	root's name, so that what has the name once the root lost it (another run's lock file or the
	user's) stays; a lock file replaced in the directory held stays too. The file is first taken
	away under a hidden name of this process's and removed there once that name holds it: a file
	put at the name between the look and the removal (a user's) goes back at its name instead. */
void unlinkIfStillThere(int dirFd, int fd) {
	struct stat opened, entry;
	const auto isOpened = [&](const char * name) {
		return ::fstatat(dirFd, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == entry.st_dev
			&& opened.st_ino == entry.st_ino;
	};
	if (dirFd < 0 || ::fstat(fd, &opened) != 0 || !isOpened(OutputRootLock::FILE_NAME))
		return;
	const std::string aside = std::string(".") + OutputRootLock::FILE_NAME + ".gone"
		+ std::to_string(static_cast<long long>(::getpid()));
	if (::renameat2(dirFd, OutputRootLock::FILE_NAME, dirFd, aside.c_str(), RENAME_NOREPLACE) != 0)
		return;
	if (isOpened(aside.c_str()))
		::unlinkat(dirFd, aside.c_str(), 0);
	else
		::renameat2(dirFd, aside.c_str(), dirFd, OutputRootLock::FILE_NAME, RENAME_NOREPLACE);
}

/*! A directory of this process's that was removed, held open: entries are neither found nor made
	in it (ENOENT), so that a place reached through it is reached nowhere. -1 where none could be
	made (called with the registry's mutex held). */
int nowhereDirectory() {
	static int fd = -2;
	if (fd != -2)
		return fd;
	fd = -1;
	const char * tmp = std::getenv("TMPDIR");
	std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/.korvina-nowhere-XXXXXX";
	std::vector<char> name(pattern.begin(), pattern.end());
	name.push_back('\0');
	if (::mkdtemp(name.data()) == nullptr)
		return fd;
	fd = ::open(name.data(), O_PATH | O_DIRECTORY | O_CLOEXEC);
	::rmdir(name.data());
	return fd;
}

/*! The folder held below the held lock's root (see OutputRootLock::holdFolder()) that holds the
	absolute place, the innermost one; null where none does. */
const std::pair<std::string, int> * heldFolderFor(const HeldLock & held, const std::string & place) {
	const std::pair<std::string, int> * found = nullptr;
	for (const std::pair<std::string, int> & folder : held.m_folders)
		if (inRoot(place, folder.first) && place != folder.first
			&& (found == nullptr || folder.first.size() > found->first.size()))
			found = &folder;
	return found;
}

/*! An open directory, closed on leaving unless taken. */
struct OpenDirectory {
	explicit OpenDirectory(int fd) : m_fd(fd) {}
	~OpenDirectory() {
		if (m_fd >= 0)
			::close(m_fd);
	}
	OpenDirectory(const OpenDirectory &) = delete;
	OpenDirectory & operator=(const OpenDirectory &) = delete;
	int take() {
		const int fd = m_fd;
		m_fd = -1;
		return fd;
	}
	int m_fd;
};

/*! The process (not this one) holding the record lock of the lock file at path; 0 when there is
	none or no such file (called only for a lock file this process does not hold: closing the
	probe's descriptor would release a lock of this process on it). */
long lockFileHolder(const std::string & path) {
	struct stat named;
	if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
		return 0;
	const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
	if (fd < 0)
		return errno == EACCES ? holderFromLockList(named) : 0;
	long pid = 0;
	struct flock probe = wholeFile(F_WRLCK);
	if (isRegularFile(fd) && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
		pid = probe.l_pid;
	::close(fd);
	return pid;
}

/*! The error of a run whose output root lost its name while it held it. */
Exception lostRootError(const std::string & root) {
	return Exception(MessageFormatter("The output folder '%1' was renamed or removed while this run held it (or its "
		"lock file '%2' was removed or replaced); nothing more is written there, so that the files of another "
		"run now using the name stay as they are. Start the run again.").arg(root).arg(OutputRootLock::FILE_NAME),
		"[OutputRootLock]");
}

} // namespace


const char * const OutputRootLock::FILE_NAME = "solver.lock";
void (*OutputRootLock::afterPlaceResolved)(const std::string & path) = nullptr;
void (*OutputRootLock::afterFolderMade)(const std::string & path) = nullptr;
bool OutputRootLock::descriptorPathsOff = false;


unsigned long long OutputRootLock::startTicksFromStat(const std::string & stat) {
	// the program name in parentheses may hold blanks and ')': the fields follow the last ')'
	const std::size_t close = stat.rfind(')');
	if (close == std::string::npos)
		return 0;
	std::istringstream fields(stat.substr(close + 1));
	std::string field;
	// the state (field 3) is the first field after the name, the start time field 22
	for (int i = 3; i < 22 && fields >> field; ++i) {}
	unsigned long long ticks = 0;
	if (fields >> ticks)
		return ticks;
	return 0;
}


OutputRootLock::~OutputRootLock() {
	release();
}


bool OutputRootLock::acquire(const std::string & directory, long & holderPid, std::string & errmsg) {
	release();
	holderPid = 0;
	const std::string path = directory + "/" + FILE_NAME;
	// the directory is held open: the lock is of this directory, whatever its name is later
	OpenDirectory dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	// (a directory this user may not list is held by its place only (O_PATH): it takes no flock(),
	// so only its lock file keeps others out; a lock file removed by hand lets a second run in)
	if (dir.m_fd < 0 && errno == EACCES)
		dir.m_fd = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
	struct stat dirStat;
	if (dir.m_fd < 0 || ::fstat(dir.m_fd, &dirStat) != 0) {
		errmsg = "Cannot lock the output directory '" + directory + "': " + std::strerror(errno);
		return false;
	}
	const std::pair<unsigned long long, unsigned long long> key(dirStat.st_dev, dirStat.st_ino);
	std::lock_guard<std::mutex> guard(registryMutex());
	if (heldHere(key)) {
		holderPid = static_cast<long>(::getpid());
		errmsg = "The output directory '" + directory + "' is in use by another run in this process (process "
			+ std::to_string(holderPid) + "): a second run would write into its files.";
		return false;
	}
	// the lock of the directory itself: a holder whose lock file was removed by hand still holds
	// it, so that no second run enters its root while it lives
	bool directoryLocked = false;
	for (int attempt = 0; attempt < 10 && !directoryLocked; ++attempt) {
		if (::flock(dir.m_fd, LOCK_EX | LOCK_NB) == 0) {
			directoryLocked = true;
			break;
		}
		const int error = errno;
		// a file system that locks no directories (a network one), and a directory held by its
		// place only (EBADF), leave the lock file alone to keep others out: removed by hand, it
		// lets a second run in
		if (error != EWOULDBLOCK && error != EINTR) {
			directoryLocked = true;
			break;
		}
		holderPid = lockFileHolder(path);
		if (holderPid == 0)
			holderPid = flockHolderOf(dirStat);
		if (holderPid != 0)
			break;
	}
	if (!directoryLocked) {
		errmsg = "The output directory '" + directory + "' is in use by another solver run or FMU instance"
			+ (holderPid > 0 ? " (process " + std::to_string(holderPid) + ")" : std::string())
			+ ": a second run would write into its files.";
		return false;
	}
	// the file of a holder that has just released its lock may go away under us: then again
	for (int attempt = 0; attempt < 10; ++attempt) {
		// never blocking: a FIFO in its place would keep the open waiting for a writer for good; made
		// in the directory held, never by its name: one put under the name meanwhile gets no lock file
		int fd = ::openat(dir.m_fd, FILE_NAME, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
		if (fd < 0) {
			const int error = errno;
			const std::string kind = otherKind(dir.m_fd, FILE_NAME);
			if (!kind.empty()) {
				errmsg = otherKindRefusal(path, kind);
				return false;
			}
			// a file another user's run left: held by a live run, or taken over when the
			// directory lets us remove it, else named with its owner
			struct stat named;
			if ((error != EACCES && error != EPERM) || ::fstatat(dir.m_fd, FILE_NAME, &named, AT_SYMLINK_NOFOLLOW) != 0) {
				errmsg = "Cannot create the lock file '" + path + "': " + std::strerror(error);
				return false;
			}
			long pid = 0;
			std::string content;
			const int readFd = ::openat(dir.m_fd, FILE_NAME, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
			if (readFd >= 0) {
				if (!isRegularFile(readFd)) {
					::close(readFd);
					continue; // replaced meanwhile: asked again
				}
				struct flock probe = wholeFile(F_WRLCK);
				if (::fcntl(readFd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
					pid = probe.l_pid;
				char buffer[64] = {};
				const ssize_t n = ::read(readFd, buffer, sizeof(buffer) - 1);
				if (n > 0)
					content.assign(buffer, static_cast<std::size_t>(n));
				::close(readFd);
			}
			else {
				// a file we may not even read (0600): its holder is in the system's list of locks
				pid = holderFromLockList(named);
			}
			if (pid != 0) {
				holderPid = pid;
				errmsg = "The output directory '" + directory + "' is in use by another solver run or FMU instance (process "
					+ std::to_string(holderPid) + "): a second run would write into its files.";
				return false;
			}
			if (::unlinkat(dir.m_fd, FILE_NAME, 0) == 0 || errno == ENOENT)
				continue;
			std::istringstream fields(content);
			long leftBy = 0;
			fields >> leftBy;
			errmsg = "The lock file '" + path + "' was left by a run of user '" + userName(named.st_uid) + "'"
				+ (leftBy > 0 ? " (process " + std::to_string(leftBy) + ", no longer running)" : std::string())
				+ " and cannot be taken over: " + std::strerror(error)
				+ ". Remove the file (as that user or an administrator) or choose another output directory.";
			return false;
		}
		if (!isRegularFile(fd)) {
			::close(fd);
			const std::string kind = otherKind(dir.m_fd, FILE_NAME);
			errmsg = otherKindRefusal(path, kind.empty() ? std::string("no regular file") : kind);
			return false;
		}
		struct flock lock = wholeFile(F_WRLCK);
		if (::fcntl(fd, F_SETLK, &lock) != 0) {
			const int error = errno;
			struct flock probe = wholeFile(F_WRLCK);
			if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
				holderPid = probe.l_pid;
			::close(fd);
			if (error != EACCES && error != EAGAIN) {
				errmsg = "Cannot lock the file '" + path + "': " + std::strerror(error);
				return false;
			}
			if (holderPid == 0)
				continue; // released meanwhile
			errmsg = "The output directory '" + directory + "' is in use by another solver run or FMU instance (process "
				+ std::to_string(holderPid) + "): a second run would write into its files.";
			return false;
		}
		struct stat opened, named;
		if (::fstat(fd, &opened) != 0 || ::fstatat(dir.m_fd, FILE_NAME, &named, AT_SYMLINK_NOFOLLOW) != 0
			|| opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
		{
			::close(fd);
			continue;
		}
		// a file of that name that no run wrote ("<pid> <start time>", or empty: a run killed before
		// it wrote) is the user's, never taken over
		if (opened.st_size > 0 && !holdsALockText(fd)) {
			::close(fd);
			errmsg = "The output directory '" + directory + "' holds a file '" + FILE_NAME + "' that is no lock "
				"file of a run: it is left as it is. Rename or move it, or choose another output directory.";
			return false;
		}
		if (opened.st_nlink > 1) {
			// the file has another name (a backup made with hard links): this holder's content
			// goes into a new file, locked before it takes the name, and the other name keeps the
			// old bytes; a process that locked the old file meanwhile finds it renamed and tries again
			const std::string fresh = std::string(FILE_NAME) + ".tmp" + std::to_string(static_cast<long long>(::getpid()));
			::unlinkat(dir.m_fd, fresh.c_str(), 0);
			const int freshFd = ::openat(dir.m_fd, fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
			struct flock freshLock = wholeFile(F_WRLCK);
			int renameError = 0;
			if (freshFd < 0 || ::fcntl(freshFd, F_SETLK, &freshLock) != 0
				|| ::renameat(dir.m_fd, fresh.c_str(), dir.m_fd, FILE_NAME) != 0)
				renameError = errno;
			if (renameError != 0) {
				errmsg = "Cannot create the lock file '" + path + "': " + std::strerror(renameError);
				if (freshFd >= 0) {
					::unlinkat(dir.m_fd, fresh.c_str(), 0);
					::close(freshFd);
				}
				::close(fd);
				return false;
			}
			::close(fd);
			fd = freshFd;
		}
		const std::string content = std::to_string(static_cast<long long>(::getpid())) + " "
			+ std::to_string(ownStartTicks()) + "\n";
		errno = 0;
		bool written = ::ftruncate(fd, 0) == 0;
		for (std::size_t done = 0; written && done < content.size(); ) {
			const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
			written = n > 0;
			if (written)
				done += static_cast<std::size_t>(n);
		}
		if (!written) {
			const int error = errno != 0 ? errno : ENOSPC;
			errmsg = "Cannot write the lock file '" + path + "': " + std::strerror(error);
			// a refused run leaves no lock file (removed while still locked, as on release())
			unlinkIfStillThere(dir.m_fd, fd);
			::close(fd);
			return false;
		}
		// (the name still names the directory locked: one put in its place meanwhile is not it)
		if (!namesOpenDirectory(dir.m_fd, directory)) {
			unlinkIfStillThere(dir.m_fd, fd);
			::close(fd);
			errmsg = "Cannot lock the output directory '" + directory + "': it was renamed or replaced meanwhile.";
			return false;
		}
		m_fd = fd;
		m_pid = static_cast<long>(::getpid());
		m_dirFd = dir.take();
		m_path = path;
		m_key = key;
		HeldLock & held = registry()[key];
		held.m_pid = static_cast<long>(::getpid());
		held.m_fd = fd;
		held.m_dirFd = m_dirFd;
		held.m_root = absolutePath(directory);
		held.m_path = path;
		held.m_owner = this;
		return true;
	}
	errmsg = "Cannot lock the file '" + path + "': it is replaced all the time.";
	return false;
}


void OutputRootLock::release() {
	if (m_fd < 0)
		return;
	// (a child made by fork() has copies of the descriptors, not the lock: it closes its copies
	// and leaves the lock file and the directory's lock to the process that took them)
	const bool taker = m_pid == static_cast<long>(::getpid());
	if (taker) {
		{
			std::lock_guard<std::mutex> guard(registryMutex());
			const auto it = registry().find(m_key);
			if (it != registry().end())
				for (const std::pair<std::string, int> & folder : it->second.m_folders)
					::close(folder.second);
			registry().erase(m_key);
		}
		// removed while still locked, from the directory held: a process waiting for it finds the
		// file gone and makes a new one
		unlinkIfStillThere(m_dirFd, m_fd);
		struct flock unlock = wholeFile(F_UNLCK);
		::fcntl(m_fd, F_SETLK, &unlock);
	}
	::close(m_fd);
	// (the directory's lock goes last: the lock file is gone by then). An flock() belongs to the
	// open directory, which a child made by fork() without exec shares: closing this copy alone
	// would leave the root locked while that child lives
	if (m_dirFd >= 0) {
		if (taker)
			::flock(m_dirFd, LOCK_UN);
		::close(m_dirFd);
	}
	m_pid = 0;
	m_fd = -1;
	m_dirFd = -1;
	m_path.clear();
}


bool OutputRootLock::isStillNamed() const {
	return m_fd >= 0 && namesOpenFile(m_fd, m_path)
		&& namesOpenDirectory(m_dirFd, m_path.substr(0, m_path.size() - std::strlen(FILE_NAME) - 1));
}


void OutputRootLock::checkPlace(const std::string & path) {
	std::string lostRoot;
	{
		std::lock_guard<std::mutex> guard(registryMutex());
		if (registry().empty())
			return;
		heldFor(absolutePath(path), lostRoot);
	}
	if (!lostRoot.empty())
		throw lostRootError(lostRoot);
}


OutputRootLock::Place::Place(const std::string & path) :
	m_given(path),
	m_path(path)
{
	std::string lostRoot;
	{
		std::lock_guard<std::mutex> guard(registryMutex());
		if (registry().empty())
			return;
		const std::string place = absolutePath(path);
		const HeldLock * held = heldFor(place, lostRoot);
		// (a root itself lies in its parent: it is renamed or removed by its name)
		// (the *at calls reach the entry through the held directory also where /proc is not mounted)
		if (held != nullptr && place != held->m_root) {
			struct stat lockFile;
			m_dirFd = ::fstat(held->m_fd, &lockFile) == 0 ? ::fcntl(held->m_dirFd, F_DUPFD_CLOEXEC, 0) : -1;
			struct stat rootDir;
			if (m_dirFd >= 0 && ::fstat(m_dirFd, &rootDir) == 0) {
				m_rootDevice = static_cast<unsigned long long>(rootDir.st_dev);
				m_rootInode = static_cast<unsigned long long>(rootDir.st_ino);
			}
			if (m_dirFd >= 0) {
				m_relative = place.substr(held->m_root == "/" ? 1 : held->m_root.size() + 1);
				// below a folder held with the root (its log, results or var folder) the place is
				// reached through that folder, never through a name that may lead elsewhere now (a
				// link or a copy put at the folder's name): one whose name no longer leads to it is
				// reached nowhere, as a folder renamed away, and nothing is made, moved or removed
				// in what has its name now
				const std::pair<std::string, int> * folder = heldFolderFor(*held, place);
				if (folder != nullptr) {
					const int through = namesOpenDirectory(folder->second, folder->first) ? folder->second
						: nowhereDirectory();
					const int fd = through >= 0 ? ::fcntl(through, F_DUPFD_CLOEXEC, 0) : -1;
					const int error = errno;
					::close(m_dirFd);
					m_dirFd = fd;
					if (fd < 0)
						throw Exception("Cannot reach '" + path + "' in its folder '" + folder->first + "': "
										+ std::strerror(error), "[OutputRootLock]");
					m_relative = place.substr(folder->first.size() + 1);
				}
				if (descriptorPathsWork() && !descriptorPathsOff)
					m_path = "/proc/self/fd/" + std::to_string(m_dirFd) + "/" + m_relative;
				m_root = rootOf(*held);
				m_lockPath = held->m_path;
				m_lockDevice = static_cast<unsigned long long>(lockFile.st_dev);
				m_lockInode = static_cast<unsigned long long>(lockFile.st_ino);
				struct stat st;
				m_wasThere = ::fstatat(m_dirFd, m_relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
			}
		}
	}
	if (!lostRoot.empty())
		throw lostRootError(lostRoot);
	if (m_dirFd >= 0 && afterPlaceResolved != nullptr)
		afterPlaceResolved(path);
}


OutputRootLock::Place::~Place() {
	if (m_dirFd >= 0)
		::close(m_dirFd);
}


int OutputRootLock::Place::directory() const {
	return m_dirFd >= 0 ? m_dirFd : AT_FDCWD;
}


bool OutputRootLock::Place::remove(std::error_code & ec) const {
	ec.clear();
	if (::unlinkat(directory(), name(), 0) == 0)
		return true;
	int error = errno;
	// (a folder: removed when empty, as std::filesystem::remove() does)
	if (error == EISDIR || error == EPERM) {
		struct stat st;
		if (::fstatat(directory(), name(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
			if (::unlinkat(directory(), name(), AT_REMOVEDIR) == 0)
				return true;
			error = errno;
		}
	}
	if (error != ENOENT)
		ec = std::error_code(error, std::generic_category());
	return false;
}


void OutputRootLock::Place::rename(const Place & from, const Place & to, std::error_code & ec) {
	ec.clear();
	if (::renameat(from.directory(), from.name(), to.directory(), to.name()) != 0)
		ec = std::error_code(errno, std::generic_category());
}


void OutputRootLock::Place::resize(unsigned long long size, std::error_code & ec) const {
	ec.clear();
	const int fd = open(O_WRONLY | O_CLOEXEC | O_NONBLOCK, 0);
	struct stat st;
	int error = 0;
	if (fd < 0)
		error = errno;
	else if (::fstat(fd, &st) != 0)
		error = errno;
	else if (!S_ISREG(st.st_mode))
		error = EINVAL;
	// (the other names keep every byte: the caller makes a file of its own instead)
	else if (st.st_nlink > 1)
		error = EMLINK;
	else if (!rootStillNamed()) {
		::close(fd);
		throw lostRootError(m_root);
	}
	else if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
		error = errno;
	if (fd >= 0)
		::close(fd);
	if (error != 0)
		ec = std::error_code(error, std::generic_category());
}


int OutputRootLock::Place::open(int flags, unsigned int mode) const {
	return ::openat(directory(), name(), flags, static_cast<mode_t>(mode));
}


bool OutputRootLock::Place::rootStillNamed() const {
	if (m_dirFd < 0)
		return true;
	struct stat named;
	struct stat root;
	return ::stat(m_lockPath.c_str(), &named) == 0 && static_cast<unsigned long long>(named.st_dev) == m_lockDevice
		&& static_cast<unsigned long long>(named.st_ino) == m_lockInode && ::stat(m_root.c_str(), &root) == 0
		&& static_cast<unsigned long long>(root.st_dev) == m_rootDevice
		&& static_cast<unsigned long long>(root.st_ino) == m_rootInode;
}


void OutputRootLock::Place::confirmMade() const {
	if (rootStillNamed())
		return;
	// made in the directory held, which lost its name: the new entry goes again there
	struct stat st;
	if (!m_wasThere && ::fstatat(m_dirFd, m_relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
		::unlinkat(m_dirFd, m_relative.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
	throw lostRootError(m_root);
}


bool OutputRootLock::makeDirectories(const std::string & path, std::error_code & ec) {
	const Place place(path);
	if (!place.isHeld())
		return std::filesystem::create_directories(std::filesystem::u8path(place.path()), ec);
	// each missing folder of the rest below the root, made in the directory held
	ec.clear();
	const std::string rest = place.name();
	bool made = false;
	for (std::size_t end = 0; end != std::string::npos; ) {
		end = rest.find('/', end + 1);
		const std::string part = rest.substr(0, end);
		if (part.empty() || part.back() == '/')
			continue;
		if (::mkdirat(place.directory(), part.c_str(), 0777) == 0) {
			made = true;
			continue;
		}
		const int error = errno;
		struct stat st;
		if (error == EEXIST && ::fstatat(place.directory(), part.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode)) {
			made = false;
			continue;
		}
		ec = std::error_code(error == EEXIST ? ENOTDIR : error, std::generic_category());
		made = false;
		break;
	}
	if (made)
		place.confirmMade();
	return made;
}


int OutputRootLock::openFile(const std::string & path, int flags, unsigned int mode) {
	const Place place(path);
	const int fd = place.open(flags, mode);
	if (fd >= 0 && !place.rootStillNamed()) {
		::close(fd);
		place.confirmMade();
	}
	return fd;
}


OutputRootLock::Activation::Activation(const OutputRootLock & lock) {
	std::lock_guard<std::mutex> guard(registryMutex());
	m_previous = g_active;
	g_active = &lock;
}


OutputRootLock::Activation::~Activation() {
	std::lock_guard<std::mutex> guard(registryMutex());
	g_active = m_previous;
}


bool OutputRootLock::removeByName(const std::string & path, std::error_code & ec) {
	const Place place(path);
	return place.remove(ec);
}


void OutputRootLock::renameByName(const std::string & from, const std::string & to, std::error_code & ec) {
	const Place source(from);
	const Place target(to);
	Place::rename(source, target, ec);
}


int OutputRootLock::linkByName(const std::string & from, const std::string & to) {
	const Place source(from);
	const Place target(to);
	const int result = ::linkat(source.directory(), source.name(), target.directory(), target.name(), 0);
	if (result == 0 && !target.rootStillNamed()) {
		target.confirmMade();
	}
	return result;
}


bool OutputRootLock::copyByName(const std::string & from, const std::string & to, std::error_code & ec) {
	ec.clear();
	const Place source(from);
	const Place target(to);
	const int in = source.open(O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
	if (in < 0) {
		ec = std::error_code(errno, std::generic_category());
		return false;
	}
	struct stat st;
	const bool statted = ::fstat(in, &st) == 0;
	if (!statted || !S_ISREG(st.st_mode)) {
		ec = std::error_code(statted ? EINVAL : errno, std::generic_category());
		::close(in);
		return false;
	}
	const int out = target.open(O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, st.st_mode & 0777);
	if (out < 0) {
		ec = std::error_code(errno, std::generic_category());
		::close(in);
		return false;
	}
	// (the copy goes again, through the directory held, when any of it fails)
	int error = 0;
	std::vector<char> buffer(65536);
	for (;;) {
		const ssize_t n = ::read(in, buffer.data(), buffer.size());
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0) {
			error = n < 0 ? errno : 0;
			break;
		}
		for (ssize_t done = 0; done < n && error == 0; ) {
			const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
			if (w < 0 && errno == EINTR)
				continue;
			if (w <= 0)
				error = w < 0 ? errno : ENOSPC;
			else
				done += w;
		}
		if (error != 0)
			break;
	}
	::close(in);
	if (::close(out) != 0 && error == 0)
		error = errno;
	if (error != 0) {
		::unlinkat(target.directory(), target.name(), 0);
		ec = std::error_code(error, std::generic_category());
		return false;
	}
	if (!target.rootStillNamed())
		target.confirmMade();
	return true;
}


bool OutputRootLock::removeIfHeld(const std::string & path) noexcept {
	std::error_code ec;
	return removeIfHeld(path, ec);
}


bool OutputRootLock::renameIfHeld(const std::string & from, const std::string & to) noexcept {
	std::error_code ec;
	return renameIfHeld(from, to, ec);
}


void OutputRootLock::checkStillNamed() const {
	if (m_fd >= 0 && !isStillNamed())
		throw lostRootError(m_path.substr(0, m_path.size() - std::strlen(FILE_NAME) - 1));
}


std::string OutputRootLock::lostRootText(const std::string & root) {
	return lostRootError(root).what();
}


namespace {

/*! The held lock of the lost root that decides on the absolute place (called with the registry's
	mutex held); null where the place lies in no root that lost its name. */
const HeldLock * lostLockFor(const std::string & place) {
	std::string lostRoot;
	if (heldFor(place, lostRoot) != nullptr || lostRoot.empty())
		return nullptr;
	// (of two locks of the process that held the name, the one that decides there lost it)
	const HeldLock * lost = nullptr;
	for (const auto & entry : registry()) {
		const HeldLock & held = entry.second;
		if (held.m_pid == static_cast<long>(::getpid()) && rootOf(held) == lostRoot && !stillNamed(held)
			&& (lost == nullptr || held.m_owner == g_active))
			lost = &held;
	}
	return lost;
}


/*! The held lock that decides on the absolute place, whether its root kept its name or lost it
	(called with the registry's mutex held); null outside every root this process holds. */
const HeldLock * holderOf(const std::string & place) {
	std::string lostRoot;
	const HeldLock * held = heldFor(place, lostRoot);
	return held != nullptr || lostRoot.empty() ? held : lostLockFor(place);
}

/*! True when the lost root of the held lock lost its name only: the directory held is not removed
	and still holds this holder's lock file, so that no other run can be writing there. */
bool onlyNameLost(const HeldLock & held) {
	struct stat dir, opened, entry;
	return ::fstat(held.m_dirFd, &dir) == 0 && dir.st_nlink > 0 && ::fstat(held.m_fd, &opened) == 0
		&& opened.st_nlink > 0
		&& ::fstatat(held.m_dirFd, OutputRootLock::FILE_NAME, &entry, AT_SYMLINK_NOFOLLOW) == 0
		&& opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino;
}

/*! The place relative to the directory held of the absolute place in the held lock's root. */
std::string relativeTo(const HeldLock & held, const std::string & place) {
	return place.size() > held.m_root.size() ? place.substr(held.m_root == "/" ? 1 : held.m_root.size() + 1)
		: std::string();
}

/*! Notes the entry of the absolute place that a clean-up leaves in a lost root (called with the
	registry's mutex held): once, and only while it is there; of a removed root, the entry this
	process left there until the removal (a move to another file system, a copy and a removal,
	took it with the rest). */
void noteLeftInLostRoot(const std::string & place, bool wasThere = false) {
	HeldLock * lost = const_cast<HeldLock *>(lostLockFor(place));
	if (lost == nullptr)
		return;
	const std::string relative = relativeTo(*lost, place);
	struct stat st, dir;
	const bool removed = wasThere && ::fstat(lost->m_dirFd, &dir) == 0 && dir.st_nlink == 0;
	if (relative.empty() || (!removed && ::fstatat(lost->m_dirFd, relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0))
		return;
	if (std::find(lost->m_leftInLostRoot.begin(), lost->m_leftInLostRoot.end(), relative) == lost->m_leftInLostRoot.end())
		lost->m_leftInLostRoot.push_back(relative);
}

/*! True when the absolute place lies in a root of this process that lost its name (called with
	the registry's mutex held). */
bool inLostRoot(const std::string & place) {
	return !registry().empty() && lostLockFor(place) != nullptr;
}

/*! True when the entry at the path (refused by name) lies in a root of this process that lost its
	name: it is then noted as left there, to be told with the loss. */
bool noteIfLeftInLostRoot(const std::string & path) {
	std::lock_guard<std::mutex> guard(registryMutex());
	const std::string place = absolutePath(path);
	if (!inLostRoot(place))
		return false;
	noteLeftInLostRoot(place);
	return true;
}

} // namespace


bool OutputRootLock::removeIfHeld(const std::string & path, std::error_code & ec) noexcept {
	try {
		try {
			return removeByName(path, ec);
		}
		catch (Exception &) {
			// a root that lost its name: the entry stays where it is, told with the loss
			if (noteIfLeftInLostRoot(path))
				ec.clear();
			else
				ec = std::make_error_code(std::errc::operation_not_permitted);
			return false;
		}
	}
	catch (...) {
		ec = std::make_error_code(std::errc::operation_not_permitted);
		return false;
	}
}


bool OutputRootLock::removeKeptIfHeld(const std::string & path) noexcept {
	try {
		// (gone already as the root's removal went past it: the copy made before holds it)
		bool lost = false;
		try {
			std::error_code ec;
			if (removeByName(path, ec))
				return true;
			// (no entry there: ec clear)
			lost = !ec;
		}
		catch (Exception &) {
			lost = true;
		}
		if (lost) {
			std::lock_guard<std::mutex> guard(registryMutex());
			const std::string place = absolutePath(path);
			if (inLostRoot(place))
				noteLeftInLostRoot(place, true);
		}
		return false;
	}
	catch (...) {
		return false;
	}
}


bool OutputRootLock::renameIfHeld(const std::string & from, const std::string & to, std::error_code & ec) noexcept {
	try {
		try {
			renameByName(from, to, ec);
			return !ec;
		}
		catch (Exception &) {
			ec = std::make_error_code(std::errc::operation_not_permitted);
			noteIfLeftInLostRoot(from);
			return false;
		}
	}
	catch (...) {
		ec = std::make_error_code(std::errc::operation_not_permitted);
		return false;
	}
}


bool OutputRootLock::putBackIfHeld(const std::string & from, const std::string & to, std::error_code & ec) noexcept {
	try {
		{
			std::lock_guard<std::mutex> guard(registryMutex());
			const std::string source = absolutePath(from);
			const std::string target = absolutePath(to);
			HeldLock * lost = registry().empty() ? nullptr : const_cast<HeldLock *>(lostLockFor(source));
			if (lost != nullptr && lostLockFor(target) == lost && onlyNameLost(*lost)) {
				// (in the directory held, where it belongs with the run's other files)
				ec.clear();
				const std::string sourceName = relativeTo(*lost, source);
				const std::string targetName = relativeTo(*lost, target);
				if (!sourceName.empty() && !targetName.empty()
					&& ::renameat(lost->m_dirFd, sourceName.c_str(), lost->m_dirFd, targetName.c_str()) == 0)
				{
					std::vector<std::string> & left = lost->m_leftInLostRoot;
					left.erase(std::remove(left.begin(), left.end(), sourceName), left.end());
					return true;
				}
				ec = std::error_code(sourceName.empty() || targetName.empty() ? EINVAL : errno, std::generic_category());
				noteLeftInLostRoot(source);
				return false;
			}
		}
		return renameIfHeld(from, to, ec);
	}
	catch (...) {
		ec = std::make_error_code(std::errc::operation_not_permitted);
		return false;
	}
}


bool OutputRootLock::isEntryOfHeldRoot(const std::string & path, unsigned long long device,
									   unsigned long long inode) noexcept
{
	try {
		std::lock_guard<std::mutex> guard(registryMutex());
		if (registry().empty())
			return false;
		const std::string place = absolutePath(path);
		const HeldLock * held = holderOf(place);
		if (held == nullptr)
			return false;
		const std::string name = relativeTo(*held, place);
		struct stat st;
		return !name.empty() && ::fstatat(held->m_dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
			&& static_cast<unsigned long long>(st.st_dev) == device && static_cast<unsigned long long>(st.st_ino) == inode;
	}
	catch (...) {
		return false;
	}
}


std::vector<std::string> OutputRootLock::leftInLostRoot(const std::string & path) {
	std::lock_guard<std::mutex> guard(registryMutex());
	std::vector<std::string> left;
	if (registry().empty())
		return left;
	const HeldLock * lost = lostLockFor(absolutePath(path));
	if (lost == nullptr)
		return left;
	// (of a removed directory, the names a copy made before the removal has)
	struct stat dir;
	const bool removed = ::fstat(lost->m_dirFd, &dir) == 0 && dir.st_nlink == 0;
	for (const std::string & name : lost->m_leftInLostRoot) {
		struct stat st;
		if (removed || ::fstatat(lost->m_dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
			left.push_back(name);
	}
	return left;
}


bool OutputRootLock::noteLeftIfLost(const std::string & path, bool kept) noexcept {
	try {
		std::lock_guard<std::mutex> guard(registryMutex());
		const std::string place = absolutePath(path);
		if (!inLostRoot(place))
			return false;
		noteLeftInLostRoot(place, kept);
		return true;
	}
	catch (...) {
		return false;
	}
}


std::string OutputRootLock::lostRootWhereText(const std::string & root) {
	return MessageFormatter("The output folder '%1' was renamed or removed while this run held it (or its lock file "
		"'%2' was removed or replaced): nothing more was written at that name.").arg(root).arg(FILE_NAME).str()
		+ lostRootPlaceText(root);
}


std::string OutputRootLock::lostRootPlaceText(const std::string & root) {
	const std::string lock = root + "/" + FILE_NAME;
	std::string text;
	const std::string now = lostRootNow(lock);
	const bool namedStill = lostRootStillNamed(lock);
	const bool removed = lostRootRemoved(lock);
	if (removed)
		text += " The folder was removed, with what the run had written in it (moved to another file system, it "
			"is a copy made before the removal).";
	else if (!now.empty())
		text += MessageFormatter(" What the run wrote before is in the folder '%1' it was renamed to.").arg(now).str();
	else if (namedStill)
		text += MessageFormatter(" What the run wrote before is in '%1' still: only its lock file was changed.").arg(root).str();
	else
		text += " What the run wrote before went with the folder: under its new name when it was renamed, nowhere "
			"when it was removed.";
	// (a folder of it renamed as well holds what the run wrote in it where it is now)
	const std::string full = absolutePath(root);
	for (const std::pair<std::string, std::string> & folder : removed ? std::vector<std::pair<std::string, std::string>>()
		 : movedFolders(lock))
	{
		const std::string name = folder.first.compare(0, full.size() + 1, full + "/") == 0
			? folder.first.substr(full.size() + 1) : folder.first;
		text += folder.second.empty()
			? MessageFormatter(" Its folder '%1' was moved away or removed meanwhile too: what the run wrote in it is "
				"not there.").arg(name).str()
			: MessageFormatter(" Its folder '%1' was renamed meanwhile too: what the run wrote in it is in '%2'.")
				.arg(name).arg(folder.second).str();
	}
	std::string names;
	for (const std::string & name : leftInLostRoot(lock))
		names += (names.empty() ? "'" : ", '") + name + "'";
	if (!names.empty())
		text += (removed ? " In such a copy, these files the run was to remove or put back when it ended are as they "
			"were: " : " These files the run was to remove or put back when it ended stayed there as they were: ")
			+ names + ".";
	return text;
}


std::string OutputRootLock::lostRootNow(const std::string & path) {
	std::lock_guard<std::mutex> guard(registryMutex());
	if (registry().empty() || descriptorPathsOff || !descriptorPathsWork())
		return std::string();
	const HeldLock * lost = lostLockFor(absolutePath(path));
	if (lost == nullptr)
		return std::string();
	char now[4096];
	const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(lost->m_dirFd)).c_str(), now, sizeof(now) - 1);
	const std::string place = n > 0 ? std::string(now, static_cast<std::size_t>(n)) : std::string();
	// named only where that path reaches the directory held: a removed one is named with a mark
	// where it no longer is, and one covered by a mount (a copy mounted over the root) is named at
	// the path the covering folder has now
	// (nor where the root's name still reaches it, spelt otherwise through a link: only its lock
	// file was changed then, nothing was renamed)
	if (place.empty() || place[0] != '/' || place == lost->m_root || !namesOpenDirectory(lost->m_dirFd, place)
		|| namesOpenDirectory(lost->m_dirFd, lost->m_root))
		return std::string();
	return place;
}


bool OutputRootLock::lostRootRemoved(const std::string & path) {
	std::lock_guard<std::mutex> guard(registryMutex());
	if (registry().empty())
		return false;
	const HeldLock * lost = lostLockFor(absolutePath(path));
	struct stat st;
	return lost != nullptr && ::fstat(lost->m_dirFd, &st) == 0 && st.st_nlink == 0;
}


bool OutputRootLock::lostRootStillNamed(const std::string & path) {
	std::lock_guard<std::mutex> guard(registryMutex());
	if (registry().empty())
		return false;
	const HeldLock * lost = lostLockFor(absolutePath(path));
	return lost != nullptr && namesOpenDirectory(lost->m_dirFd, lost->m_root);
}


namespace {

/*! True when the folder held below the held lock's root is no longer at its place in the
	directory held (renamed, moved away or replaced there; the root may have lost its name too). */
bool folderMoved(const HeldLock & held, const std::pair<std::string, int> & folder) {
	const std::string relative = relativeTo(held, folder.first);
	struct stat opened, entry;
	return relative.empty() || ::fstat(folder.second, &opened) != 0
		|| ::fstatat(held.m_dirFd, relative.c_str(), &entry, 0) != 0
		|| opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino;
}

/*! The path the folder held is at now, found through its descriptor: empty where that path does
	not reach it (a removed folder) or /proc is not mounted. */
std::string heldFolderNow(const std::pair<std::string, int> & folder) {
	if (OutputRootLock::descriptorPathsOff || !descriptorPathsWork())
		return std::string();
	char now[4096];
	const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(folder.second)).c_str(), now, sizeof(now) - 1);
	const std::string found = n > 0 ? std::string(now, static_cast<std::size_t>(n)) : std::string();
	if (found.empty() || found[0] != '/' || found == folder.first || !namesOpenDirectory(folder.second, found))
		return std::string();
	return found;
}

/*! The folder held below a root this process holds (also one that lost its name) that holds the
	absolute place and is no longer at its place in the directory held (called with the registry's
	mutex held): null elsewhere. */
const std::pair<std::string, int> * movedFolderFor(const std::string & place) {
	const HeldLock * held = holderOf(place);
	if (held == nullptr)
		return nullptr;
	for (const std::pair<std::string, int> & folder : held->m_folders)
		if (inRoot(place, folder.first) && place != folder.first)
			return folderMoved(*held, folder) ? &folder : nullptr;
	return nullptr;
}

} // namespace


void OutputRootLock::holdFolder(const std::string & path) noexcept {
	try {
		std::lock_guard<std::mutex> guard(registryMutex());
		const std::string place = absolutePath(path);
		std::string lostRoot;
		const HeldLock * found = heldFor(place, lostRoot);
		if (found == nullptr || place == found->m_root)
			return;
		HeldLock & held = const_cast<HeldLock &>(*found);
		for (const std::pair<std::string, int> & folder : held.m_folders)
			if (folder.first == place)
				return;
		const std::string relative = place.substr(held.m_root == "/" ? 1 : held.m_root.size() + 1);
		const int fd = ::openat(held.m_dirFd, relative.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if (fd >= 0)
			held.m_folders.emplace_back(place, fd);
	}
	catch (...) {
	}
}


namespace {

/*! True when the directory (an O_PATH descriptor will do) holds no entry. */
bool isEmptyDirectory(int fd) {
	const int readable = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (readable < 0)
		return false;
	DIR * dir = ::fdopendir(readable);
	if (dir == nullptr) {
		::close(readable);
		return false;
	}
	bool empty = true;
	while (const dirent * entry = ::readdir(dir))
		if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
			empty = false;
			break;
		}
	::closedir(dir);
	return empty;
}

} // namespace


bool OutputRootLock::makeFolderHeld(const std::string & path, std::error_code & ec) {
	ec.clear();
	std::string replacedBy;
	{
		std::lock_guard<std::mutex> guard(registryMutex());
		const std::string place = absolutePath(path);
		std::string lostRoot;
		const HeldLock * found = registry().empty() ? nullptr : heldFor(place, lostRoot);
		if (found != nullptr && place != found->m_root) {
			HeldLock & held = const_cast<HeldLock &>(*found);
			const std::string relative = place.substr(held.m_root == "/" ? 1 : held.m_root.size() + 1);
			if (::mkdirat(held.m_dirFd, relative.c_str(), 0777) != 0) {
				ec = std::error_code(errno, std::generic_category());
				return false;
			}
			if (afterFolderMade != nullptr)
				afterFolderMade(place);
			// what has the name right after it was made, and what is opened there, must be that
			// folder: a link or another folder put there meanwhile is never taken for it
			struct stat named, opened;
			const bool isDirectory = ::fstatat(held.m_dirFd, relative.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
				&& S_ISDIR(named.st_mode);
			const int fd = isDirectory
				? ::openat(held.m_dirFd, relative.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
			const bool same = fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev
				&& opened.st_ino == named.st_ino && isEmptyDirectory(fd);
			if (same) {
				held.m_folders.emplace_back(place, fd);
				return true;
			}
			if (fd >= 0)
				::close(fd);
			// (held as a folder reached nowhere: nothing is made, written, moved or removed there)
			const int nowhere = nowhereDirectory();
			const int kept = nowhere >= 0 ? ::fcntl(nowhere, F_DUPFD_CLOEXEC, 0) : -1;
			if (kept >= 0)
				held.m_folders.emplace_back(place, kept);
			// (told by what has the name now)
			struct stat now;
			replacedBy = ::fstatat(held.m_dirFd, relative.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ? "no entry"
				: S_ISLNK(now.st_mode) ? "a symbolic link" : S_ISDIR(now.st_mode) ? "another folder" : "another file";
		}
		else if (!lostRoot.empty())
			throw lostRootError(lostRoot);
	}
	if (replacedBy.empty())
		return makeDirectories(path, ec);
	throw Exception(MessageFormatter("The folder '%1' this run had just made was renamed or removed meanwhile, and %2 "
		"has its name now; nothing is written there, and what has the name stays as it is. Start the run again.")
		.arg(path).arg(replacedBy), "[OutputRootLock]");
}


std::string OutputRootLock::folderNow(const std::string & path) {
	std::lock_guard<std::mutex> guard(registryMutex());
	if (registry().empty() || descriptorPathsOff || !descriptorPathsWork())
		return std::string();
	const std::string place = absolutePath(path);
	const std::pair<std::string, int> * folder = movedFolderFor(place);
	if (folder == nullptr)
		return std::string();
	// (only where that path reaches the folder held: a removed one has no place to tell)
	const std::string found = heldFolderNow(*folder);
	return found.empty() ? found : found + place.substr(folder->first.size());
}


bool OutputRootLock::folderRemoved(const std::string & path) {
	std::lock_guard<std::mutex> guard(registryMutex());
	if (registry().empty())
		return false;
	// (of a root that lost its name or was removed the loss of the root tells it)
	const std::string place = absolutePath(path);
	std::string lostRoot;
	const HeldLock * held = heldFor(place, lostRoot);
	struct stat root, st;
	if (held == nullptr || ::fstat(held->m_dirFd, &root) != 0 || root.st_nlink == 0)
		return false;
	const std::pair<std::string, int> * folder = movedFolderFor(place);
	return folder != nullptr && ::fstat(folder->second, &st) == 0 && st.st_nlink == 0;
}


std::vector<std::pair<std::string, std::string>> OutputRootLock::movedFolders(const std::string & path) {
	std::vector<std::pair<std::string, std::string>> moved;
	std::lock_guard<std::mutex> guard(registryMutex());
	if (registry().empty())
		return moved;
	const std::string place = absolutePath(path);
	const HeldLock * held = holderOf(place);
	if (held == nullptr)
		return moved;
	for (const std::pair<std::string, int> & folder : held->m_folders)
		if (folderMoved(*held, folder))
			moved.emplace_back(folder.first, heldFolderNow(folder));
	return moved;
}


bool OutputRootLock::putBackInFolder(const std::string & from, const std::string & to, bool replace,
									 std::error_code & ec) noexcept
{
	ec.clear();
	try {
		std::lock_guard<std::mutex> guard(registryMutex());
		const std::string source = absolutePath(from);
		const std::string target = absolutePath(to);
		const std::pair<std::string, int> * folder = movedFolderFor(source);
		if (folder == nullptr || movedFolderFor(target) != folder) {
			ec = std::make_error_code(std::errc::operation_not_permitted);
			return false;
		}
		const std::string fromName = source.substr(folder->first.size() + 1);
		const std::string toName = target.substr(folder->first.size() + 1);
		if (::renameat2(folder->second, fromName.c_str(), folder->second, toName.c_str(),
						replace ? 0u : RENAME_NOREPLACE) != 0) {
			ec = std::error_code(errno, std::generic_category());
			return false;
		}
		return true;
	}
	catch (...) {
		ec = std::make_error_code(std::errc::not_enough_memory);
		return false;
	}
}


long OutputRootLock::holder(const std::string & directory) {
	const std::string path = directory + "/" + FILE_NAME;
	// a lock of this process is not asked of its file: a record lock belongs to the process, and
	// closing any descriptor of the file (the probe's below) would release it
	struct stat dirStat;
	std::lock_guard<std::mutex> guard(registryMutex());
	if (::stat(directory.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode))
		return 0;
	if (heldHere(DirectoryKey(dirStat.st_dev, dirStat.st_ino)))
		return 0;
	// a lock file is a regular file: anything else in its place (a FIFO would keep the open
	// waiting for good) has no holder; a probe, not a lock: F_GETLK names the holder without
	// taking the lock
	const long pid = lockFileHolder(path);
	// the holder of the directory's own lock holds it too when its lock file was removed
	return pid != 0 ? pid : flockHolderOf(dirStat);
}

} // namespace ZEK
