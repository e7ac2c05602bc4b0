#include <KORVINA_FMI/MadeDirectory.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KORVINA_FMI {

namespace {

/*! True when the entry name in the directory parentFd is the open directory fd. */
bool namesDirectory(int parentFd, const std::string & name, int fd) {
	struct stat named, opened;
	return ::fstatat(parentFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0
		&& named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

} // namespace


MadeDirectory::MadeDirectory(const std::string & path) {
	std::string text = path;
	while (text.size() > 1 && text.back() == '/')
		text.pop_back();
	const std::size_t slash = text.rfind('/');
	const std::string parent = slash == std::string::npos ? std::string(".")
							 : slash == 0 ? std::string("/") : text.substr(0, slash);
	m_name = slash == std::string::npos ? text : text.substr(slash + 1);
	// (made in the parent held: a parent renamed meanwhile keeps the directory made in it)
	m_parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (m_parentFd < 0) {
		m_error = errno;
		return;
	}
	if (::mkdirat(m_parentFd, m_name.c_str(), 0777) != 0) {
		m_error = errno;
		return;
	}
	m_made = true;
	// held open at once: what has the name from now on is this directory only while it names it
	m_fd = ::openat(m_parentFd, m_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
	if (m_fd < 0)
		m_fd = ::openat(m_parentFd, m_name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}


MadeDirectory::~MadeDirectory() {
	if (m_fd >= 0)
		::close(m_fd);
	if (m_parentFd >= 0)
		::close(m_parentFd);
}


bool MadeDirectory::stillNamed() const {
	return m_made && m_fd >= 0 && namesDirectory(m_parentFd, m_name, m_fd);
}


bool MadeDirectory::removeIfStillNamed() {
	// (a directory held open that cannot be told any more is left: rather one left behind than
	// another's removed)
	if (!stillNamed())
		return false;
	if (::unlinkat(m_parentFd, m_name.c_str(), AT_REMOVEDIR) != 0)
		return false;
	::close(m_fd);
	m_fd = -1;
	m_made = false;
	return true;
}

} // namespace KORVINA_FMI
