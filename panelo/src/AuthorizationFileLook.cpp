#include "Panelo/AuthorizationFileLook.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/*! What the looking thread and the waiting caller share; the thread keeps it while it is blocked
	past the caller's wait. */
struct Look {
	std::mutex				m_mutex;
	std::condition_variable	m_done;
	bool					m_ended = false;
	bool					m_unreadable = false;
};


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
	const std::shared_ptr<Look> look = std::make_shared<Look>();
	std::thread([look, path]() {
		const bool unreadable = keepsReading(path);
		std::lock_guard<std::mutex> lock(look->m_mutex);
		look->m_unreadable = unreadable;
		look->m_ended = true;
		look->m_done.notify_all();
	}).detach();
	std::unique_lock<std::mutex> lock(look->m_mutex);
	if (!look->m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&look]() { return look->m_ended; }))
		return true;
	return look->m_unreadable;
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
