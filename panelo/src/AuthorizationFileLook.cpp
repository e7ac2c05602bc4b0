#include "Panelo/AuthorizationFileLook.h"

#include <cstdlib>

#include "Panelo/BoundedCall.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/*! True when a descriptor of this process is open on the file of that device and number. */
bool openInThisProcess(dev_t device, ino_t number) {
	DIR * descriptors = ::opendir("/proc/self/fd");
	if (descriptors == nullptr)
		return false;
	bool open = false;
	while (const dirent * entry = ::readdir(descriptors)) {
		char * end = nullptr;
		const long fd = std::strtol(entry->d_name, &end, 10);
		struct stat status{};
		if (end != entry->d_name && *end == '\0' && fd != ::dirfd(descriptors) && ::fstat(static_cast<int>(fd), &status) == 0
			&& status.st_dev == device && status.st_ino == number)
			open = true;
	}
	::closedir(descriptors);
	return open;
}

} // namespace

namespace Panelo {

bool AuthorizationFileLook::isUnreadable(const std::string & path, int timeoutMs) {
	// (a look that takes longer than the wait: a file system that does not answer)
	return BoundedCall::within(timeoutMs, [path]() { return keepsReading(path); }).value_or(true);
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
	// the X library holds the file open while it reads it, and closes it before it goes on
	return S_ISREG(status.st_mode) && openInThisProcess(status.st_dev, status.st_ino);
}

} // namespace Panelo
