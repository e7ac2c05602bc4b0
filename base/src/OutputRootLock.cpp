#include "ZEK/OutputRootLock.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZEK {

namespace {

/*! The start time of this process in clock ticks since boot, 0 when unknown. */
unsigned long long ownStartTicks() {
	std::ifstream in("/proc/self/stat");
	std::stringstream strm;
	strm << in.rdbuf();
	const std::string stat = strm.str();
	// the program name in parentheses may hold blanks: the fields follow the last ')'
	const std::size_t close = stat.rfind(')');
	if (close == std::string::npos)
		return 0;
	std::istringstream fields(stat.substr(close + 1));
	std::string field;
	// the state is the first field after the name, the start time the 20th
	for (int i = 0; i < 20 && fields >> field; ++i) {}
	unsigned long long ticks = 0;
	if (fields >> ticks)
		return ticks;
	return 0;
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

} // namespace


const char * const OutputRootLock::FILE_NAME = "solver.lock";


OutputRootLock::~OutputRootLock() {
	release();
}


bool OutputRootLock::acquire(const std::string & directory, long & holderPid, std::string & errmsg) {
	release();
	holderPid = 0;
	const std::string path = directory + "/" + FILE_NAME;
	// the file of a holder that has just released its lock may go away under us: then again
	for (int attempt = 0; attempt < 10; ++attempt) {
		const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
		if (fd < 0) {
			errmsg = "Cannot create the lock file '" + path + "': " + std::strerror(errno);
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
			errmsg = "The output directory '" + directory + "' is in use by another solver run (process "
				+ std::to_string(holderPid) + "): a second run would write into its files.";
			return false;
		}
		struct stat opened, named;
		if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0
			|| opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
		{
			::close(fd);
			continue;
		}
		const std::string content = std::to_string(static_cast<long long>(::getpid())) + " "
			+ std::to_string(ownStartTicks()) + "\n";
		if (::ftruncate(fd, 0) != 0
			|| ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
		{
			errmsg = "Cannot write the lock file '" + path + "': " + std::strerror(errno);
			::close(fd);
			return false;
		}
		m_fd = fd;
		m_path = path;
		return true;
	}
	errmsg = "Cannot lock the file '" + path + "': it is replaced all the time.";
	return false;
}


void OutputRootLock::release() {
	if (m_fd < 0)
		return;
	// removed while still locked: a process waiting for it finds the file gone and makes a new one
	::unlink(m_path.c_str());
	::close(m_fd);
	m_fd = -1;
	m_path.clear();
}


long OutputRootLock::holder(const std::string & directory) {
	const std::string path = directory + "/" + FILE_NAME;
	const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
	if (fd < 0)
		return 0;
	// a probe, not a lock: F_GETLK names the holder without taking the lock
	struct flock probe = wholeFile(F_WRLCK);
	long pid = 0;
	if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
		pid = probe.l_pid;
	::close(fd);
	return pid;
}

} // namespace ZEK
