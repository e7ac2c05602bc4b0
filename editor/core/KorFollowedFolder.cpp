/*
 * Keeps a folder open by descriptor so that its device and inode can later be compared with what
 * stands at a path, even after a rename. Without a descriptor the comparisons answer true, while
 * currentPath() is empty and exists() false.
 */
#include "KorFollowedFolder.h"

#include <climits>

#include <QByteArray>
#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
/*! True when path is a link itself (its last part). */
bool isLink(const QString & path) {
	struct stat st;
	return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
#endif

} // namespace


KorFollowedFolder::KorFollowedFolder(const QString & path) {
#ifdef Q_OS_UNIX
	// A link at path is followed, so the descriptor is its target's.
	m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	m_link = isLink(path);
#else
	Q_UNUSED(path)
#endif
}


KorFollowedFolder::~KorFollowedFolder() {
#ifdef Q_OS_UNIX
	if (m_fd >= 0)
		::close(m_fd);
#endif
}


bool KorFollowedFolder::isAt(const QString & path) const {
#ifdef Q_OS_UNIX
	struct stat followed, there;
	if (m_fd < 0 || ::fstat(m_fd, &followed) != 0)
		return true;
	// The open descriptor keeps the inode from being reused, so equal numbers mean the same
	// folder.
	return ::stat(QFile::encodeName(path).constData(), &there) == 0 && there.st_dev == followed.st_dev
		&& there.st_ino == followed.st_ino;
#else
	Q_UNUSED(path)
	return true;
#endif
}


bool KorFollowedFolder::isAtAsTaken(const QString & path) const {
#ifdef Q_OS_UNIX
	if (m_fd < 0)
		return true;
	return isAt(path) && isLink(path) == m_link;
#else
	return isAt(path);
#endif
}


QString KorFollowedFolder::currentPath() const {
#ifdef Q_OS_LINUX
	if (m_fd < 0)
		return QString();
	char buffer[PATH_MAX + 1];
	const QByteArray link = "/proc/self/fd/" + QByteArray::number(m_fd);
	const ssize_t n = ::readlink(link.constData(), buffer, PATH_MAX);
	// readlink() cuts silently, so a full buffer counts as truncated.
	if (n <= 0 || n >= PATH_MAX)
		return QString();
	const QString path = QFile::decodeName(QByteArray(buffer, int(n)));
	// For a removed folder the kernel appends " (deleted)" to the name, which fails this check.
	return isAt(path) ? path : QString();
#else
	return QString();
#endif
}


bool KorFollowedFolder::exists() const {
#ifdef Q_OS_UNIX
	struct stat followed;
	// A removed folder that is still open has a link count of 0.
	return m_fd >= 0 && ::fstat(m_fd, &followed) == 0 && followed.st_nlink > 0;
#else
	return false;
#endif
}
