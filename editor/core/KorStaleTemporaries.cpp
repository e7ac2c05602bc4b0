#include "KorStaleTemporaries.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <vector>

#include <dirent.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <ZEK/SafeFileFolderScope.h>
#include <ZEK/SafeFileReplacement.h>

namespace {

/*! True for the number of a process that no longer runs (one of another user still runs). This
	process's own number counts too: a file of it is an earlier process's that had the same number
	(where every start gets the same one, in a container), since nothing of this process is on its
	way for the file while it begins to write it. */
bool processGone(long pid) {
	return pid > 0 && (pid == QCoreApplication::applicationPid()
		|| (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH));
}

} // namespace


void KorStaleTemporaries::removeOf(const QString & target, const OwnBytes & ownBytes) {
	const QFileInfo info(target);
	const QString folder = info.absolutePath();
	const ZEK::Path folderPath(folder.toStdString());
	const std::string name = QFile::encodeName(info.fileName()).toStdString();
	// the folder opened once (the very one a save holds, where it holds this one): the listing, the
	// look at each file and its removal are all made in it
	const ZEK::SafeFileFolderScope::Held * held = ZEK::SafeFileFolderScope::heldFor(folder.toStdString());
	const int folderFd = held != nullptr && held->m_descriptor >= 0
		? ::openat(held->m_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
		: ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folderFd < 0)
		return;
	std::vector<QByteArray> entries;
	const int listFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
	if (DIR * dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
		while (const struct dirent * e = ::readdir(dir))
			entries.emplace_back(e->d_name);
		::closedir(dir);
	}
	else if (listFd >= 0)
		::close(listFd);
	// the number of the process ends the name ("<name>.tmp<pid>") or comes before the count of a
	// short name (".<kind>.tmp<pid>-<n>")
	static const QRegularExpression number("\\.tmp(\\d{1,9})(-\\d+)?$");
	for (const QByteArray & entry : entries) {
		const QRegularExpressionMatch match = number.match(QFile::decodeName(entry));
		if (!match.hasMatch())
			continue;
		const long pid = match.captured(1).toLong();
		if (!ZEK::SafeFileReplacement::isLeftoverOf(entry.toStdString(), folderPath, name, pid, false)
			|| !processGone(pid))
		{
			continue;
		}
		// a temporary file that a write holds (locked: one of a process of the same number in another
		// pid namespace, which runs) stays
		removeAt(folderFd, entry, ownBytes, KeepLocked);
	}
	::close(folderFd);
}


bool KorStaleTemporaries::removeAt(int folder, const QByteArray & name, const OwnBytes & ownBytes, int flags,
	qint64 limit, int * error)
{
	return removeAt(folder, name, OwnFile([&](int fd) {
		QFile file;
		if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
			return false;
		const QByteArray bytes = limit < 0 ? file.readAll() : file.read(limit);
		file.close();
		return ownBytes(bytes);
	}), flags, error);
}


bool KorStaleTemporaries::removeAt(int folder, const QByteArray & name, const OwnFile & ownFile, int flags,
	int * error)
{
	if (error != nullptr)
		*error = 0;
	struct stat st;
	if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
		return false;
	const auto stillThere = [&](const struct stat & seen) {
		struct stat atName;
		return ::fstatat(folder, name.constData(), &atName, AT_SYMLINK_NOFOLLOW) == 0
			&& atName.st_dev == seen.st_dev && atName.st_ino == seen.st_ino;
	};
	const auto remove = [&]() {
		if (::unlinkat(folder, name.constData(), 0) == 0)
			return true;
		if (error != nullptr)
			*error = errno;
		return false;
	};
	if (S_ISLNK(st.st_mode))
		return (flags & LinksToo) != 0 && stillThere(st) && remove();
	if (!S_ISREG(st.st_mode))
		return false;
	const int fd = ::openat(folder, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
	if (fd < 0)
		return false;
	struct stat opened;
	// (the lock taken here keeps a write from taking the file meanwhile)
	const bool locked = (flags & KeepLocked) != 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
	if (locked || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev
		|| opened.st_ino != st.st_ino)
	{
		::close(fd);
		return false;
	}
	// (only the file looked at: one put at the name meanwhile stays)
	const bool removed = ownFile(fd) && stillThere(opened) && remove();
	::close(fd);
	return removed;
}


KorStaleTemporaries::OwnBytes KorStaleTemporaries::copyOf(const QString & fileName) {
	return [fileName](const QByteArray & bytes) {
		if (bytes.isEmpty())
			return true;
		QFile file(fileName);
		if (!file.open(QIODevice::ReadOnly) || file.size() < bytes.size())
			return false;
		return file.read(bytes.size()) == bytes;
	};
}


KorStaleTemporaries::OwnBytes KorStaleTemporaries::xmlWithRoot(const QByteArray & rootName) {
	return [rootName](const QByteArray & bytes) {
		return bytes.isEmpty() || beginsWithElement(bytes, rootName, true);
	};
}


bool KorStaleTemporaries::beginsWithElement(const QByteArray & text, const QByteArray & rootName, bool cutIsOk) {
	int pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
	for (;;) {
		while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
			++pos;
		const bool declaration = text.mid(pos, 2) == "<?";
		if (!declaration && text.mid(pos, 4) != "<!--")
			break;
		const int end = text.indexOf(declaration ? "?>" : "-->", pos);
		if (end < 0)
			return cutIsOk;
		pos = end + (declaration ? 2 : 3);
	}
	const QByteArray start = "<" + rootName;
	const QByteArray found = text.mid(pos, start.size());
	if (found != start)
		return cutIsOk && found.size() < start.size() && start.startsWith(found);
	// the name ends there (a file cut right after it counts too)
	const int next = pos + start.size();
	return next >= text.size() || std::isspace(static_cast<unsigned char>(text[next])) || text[next] == '>'
		|| text[next] == '/';
}
