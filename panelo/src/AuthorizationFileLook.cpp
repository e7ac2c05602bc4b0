#include "Panelo/AuthorizationFileLook.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "Panelo/BoundedCall.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

/*! What names the file open on the descriptor, told by procfs alone (without asking the file's
	file system): its link, its mount and its number (empty: no such descriptor). */
std::string descriptorIdentity(long fd) {
	char target[4096] = {};
	const std::string number = std::to_string(fd);
	const ssize_t length = ::readlink(("/proc/self/fd/" + number).c_str(), target, sizeof(target) - 1);
	if (length <= 0)
		return std::string();
	std::string identity(target, static_cast<std::size_t>(length));
	std::ifstream info("/proc/self/fdinfo/" + number);
	for (std::string line; std::getline(info, line);)
		if (line.compare(0, 7, "mnt_id:") == 0 || line.compare(0, 4, "ino:") == 0)
			identity += "\n" + line;
	return identity;
}


/*! The position of the descriptor in its file (-1: not told). */
long long descriptorPosition(long fd) {
	std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
	for (std::string line; std::getline(info, line);)
		if (line.compare(0, 4, "pos:") == 0)
			return std::strtoll(line.c_str() + 4, nullptr, 10);
	return -1;
}


/*! The numbers of the descriptors open in this process. */
std::vector<long> openDescriptors() {
	std::vector<long> open;
	DIR * descriptors = ::opendir("/proc/self/fd");
	if (descriptors == nullptr)
		return open;
	while (const dirent * entry = ::readdir(descriptors)) {
		char * end = nullptr;
		const long fd = std::strtol(entry->d_name, &end, 10);
		if (end != entry->d_name && *end == '\0' && fd != ::dirfd(descriptors))
			open.push_back(fd);
	}
	::closedir(descriptors);
	return open;
}


/*! The descriptors the process was started with (a cookie file handed over as one, the kept
	cookies of the program that started it), each with its identity: the X library opens the file
	on one of its own. */
std::map<long, std::string> descriptorsAtStart() {
	std::map<long, std::string> inherited;
	for (long fd : openDescriptors())
		inherited[fd] = descriptorIdentity(fd);
	return inherited;
}

const std::map<long, std::string> startDescriptors = descriptorsAtStart();


/*! True when a descriptor this process opened on the file of that device and number is short of
	its end: the X library, which holds the file open while it reads it (and closes it before it
	goes on), is still reading it. A descriptor the process was started with, or one read to its
	end, reads nothing more. */
bool readInThisProcess(dev_t device, ino_t number, off_t size) {
	for (long fd : openDescriptors()) {
		struct stat status{};
		if (::fstat(static_cast<int>(fd), &status) != 0 || status.st_dev != device || status.st_ino != number)
			continue;
		const auto inherited = startDescriptors.find(fd);
		if (inherited != startDescriptors.end() && inherited->second == descriptorIdentity(fd))
			continue;
		const long long position = descriptorPosition(fd);
		if (position < 0 || position < static_cast<long long>(size))
			return true;
	}
	return false;
}


/*! True for a call that opens or looks at a file by its name. */
bool opensOrLooksAt(long call) {
	static const long calls[] = {
		SYS_openat, SYS_newfstatat, SYS_faccessat, SYS_statx,
#ifdef SYS_open
		SYS_open, SYS_stat, SYS_lstat, SYS_access,
#endif
#ifdef SYS_openat2
		SYS_openat2,
#endif
#ifdef SYS_faccessat2
		SYS_faccessat2,
#endif
	};
	return std::find(std::begin(calls), std::end(calls), call) != std::end(calls);
}


/*! True for a call on a descriptor that waits in its file's file system where the descriptor is a file's. */
bool waitsOnADescriptor(long call) {
	static const long calls[] = { SYS_read, SYS_pread64, SYS_readv, SYS_close, SYS_fstat };
	return std::find(std::begin(calls), std::end(calls), call) != std::end(calls);
}


/*! True when the descriptor of this process names no file (a socket, an event or timer descriptor);
	told by its link alone, without asking the file's file system. */
bool namesNoFile(long fd) {
	char target[64] = {};
	const std::string link = "/proc/self/fd/" + std::to_string(fd);
	const ssize_t length = ::readlink(link.c_str(), target, sizeof(target) - 1);
	if (length <= 0)
		return false;
	const std::string name(target, static_cast<std::size_t>(length));
	return name.compare(0, 7, "socket:") == 0 || name.compare(0, 11, "anon_inode:") == 0;
}


/*! True when a thread of this process other than the one given (and the calling one) waits in a
	call of the file system: a file being opened or looked at (the X library that cannot get into
	its authorization file), or read or closed (one it is still in); also where the threads
	cannot be looked at. A thread that waits on a socket (for a server's answer) waits in none. */
bool anotherThreadInAFile(pid_t left) {
	DIR * threads = ::opendir("/proc/self/task");
	if (threads == nullptr)
		return true;
	const pid_t self = ::gettid();
	bool inAFile = false;
	bool lookedAt = false;
	while (const dirent * entry = ::readdir(threads)) {
		char * end = nullptr;
		const long thread = std::strtol(entry->d_name, &end, 10);
		if (end == entry->d_name || *end != '\0' || thread == self || thread == left)
			continue;
		// (the call a thread waits in, and its arguments; "running" for one that waits in none)
		std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
		long number = -1;
		std::string first;
		if (!(call >> number >> first))
			continue;
		lookedAt = true;
		if (opensOrLooksAt(number))
			inAFile = true;
		else if (waitsOnADescriptor(number) && !namesNoFile(std::strtol(first.c_str(), nullptr, 16)))
			inAFile = true;
	}
	::closedir(threads);
	return inAFile || !lookedAt;
}

} // namespace

namespace Panelo {

bool AuthorizationFileLook::isUnreadable(const std::string & path, int timeoutMs) {
	// (the looking thread is told apart from the X library's)
	const std::shared_ptr<std::atomic<pid_t>> looking = std::make_shared<std::atomic<pid_t>>(0);
	const std::optional<bool> unreadable = BoundedCall::within(timeoutMs, [path, looking]() {
		looking->store(::gettid());
		return keepsReading(path);
	});
	if (unreadable)
		return *unreadable;
	// a look that takes longer than the wait: a file system that does not answer, or one that
	// answers slowly, which holds the X library only while the library is in a file still (a
	// library that got through it long ago waits on the server)
	return anotherThreadInAFile(looking->load());
}


bool AuthorizationFileLook::keepsReading(const std::string & path) {
	struct stat status{};
	if (::stat(path.c_str(), &status) != 0)
		return false;
	if (S_ISFIFO(status.st_mode))
		return true;
	// (a device read to its end at once, /dev/null, is an empty file)
	if (S_ISCHR(status.st_mode)) {
		const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		char byte = 0;
		const bool endless = fd >= 0 && ::read(fd, &byte, 1) != 0;
		if (fd >= 0)
			::close(fd);
		return endless;
	}
	return S_ISREG(status.st_mode) && readInThisProcess(status.st_dev, status.st_ino, status.st_size);
}

} // namespace Panelo
