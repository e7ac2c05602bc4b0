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

#include <ZEK/MessageRouter.h>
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
	int readError = 0;
	const bool removed = removeAt(folder, name, OwnFile([&](int fd) {
		QFile file;
		if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
			readError = errno != 0 ? errno : EIO;
			return false;
		}
		const QByteArray bytes = limit < 0 ? file.readAll() : file.read(limit);
		const bool readFailed = file.error() != QFileDevice::NoError;
		const int why = errno;
		file.close();
		if (readFailed) {
			readError = why != 0 ? why : EIO;
			return false;
		}
		return ownBytes(bytes);
	}), flags, error);
	// (a read that failed is told as the removal's failure)
	if (readError != 0 && error != nullptr && *error == 0)
		*error = readError;
	return removed;
}


bool KorStaleTemporaries::removeAt(int folder, const QByteArray & name, const OwnFile & ownFile, int flags,
	int * error)
{
	if (error != nullptr)
		*error = 0;
	// (a look that fails for another reason than nothing there is told as the removal's failure)
	const auto failed = [&](int why) {
		if (error != nullptr && why != ENOENT && why != ENOTDIR && why != ELOOP)
			*error = why;
		return false;
	};
	struct stat st;
	if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
		return failed(errno);
	const auto same = [](const struct stat & a, const struct stat & b) {
		return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
	};
	// what is at the name is taken away in one step, to a name of this process's own in the same
	// folder, and removed there only when it is what was looked at; anything else goes back to its
	// name (never over what came there since): whatever another program put at the name meanwhile stays
	const auto remove = [&](const struct stat & seen) {
		const int slash = name.lastIndexOf('/');
		const QByteArray base = name.mid(slash + 1);
		for (int n = 0; n < 100; ++n) {
			QByteArray aside = name.left(slash + 1) + ".korvina-rm" + QByteArray::number(QCoreApplication::applicationPid())
				+ "-" + QByteArray::number(n);
			if (base.size() < 200)
				aside += "." + base;
			if (::renameat2(folder, name.constData(), folder, aside.constData(), RENAME_NOREPLACE) != 0) {
				if (errno == EEXIST)
					continue;
				if (errno != EINVAL && errno != ENOSYS)
					return failed(errno);
				// a file system that cannot rename without replacing: removed while the name still
				// names what was looked at (as close to one step as it allows)
				struct stat atName;
				if (::fstatat(folder, name.constData(), &atName, AT_SYMLINK_NOFOLLOW) != 0 || !same(atName, seen))
					return false;
				return ::unlinkat(folder, name.constData(), 0) == 0 || failed(errno);
			}
			struct stat taken;
			if (::fstatat(folder, aside.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0 && same(taken, seen)) {
				if (::unlinkat(folder, aside.constData(), 0) == 0)
					return true;
				failed(errno);
			}
			if (::renameat2(folder, aside.constData(), folder, name.constData(), RENAME_NOREPLACE) == 0)
				return false;
			// another file took the name meanwhile too: the one taken aside stays beside it under a
			// name that is seen, never under this process's hidden one, and the failure names it
			const int why = errno;
			for (int k = 1; k < 100; ++k) {
				const QByteArray kept = name + ".kept" + QByteArray::number(k);
				if (::renameat2(folder, aside.constData(), folder, kept.constData(), RENAME_NOREPLACE) == 0) {
					ZEK::postMessage("The file at '" + name.toStdString() + "' changed while it was removed and "
						"another file took its name meanwhile: the file found there is kept as '" + kept.toStdString()
						+ "'.", ZEK::MessageType::Error, "[KorStaleTemporaries::removeAt]", -1);
					return failed(EEXIST);
				}
			}
			ZEK::postMessage("The file at '" + name.toStdString() + "' changed while it was removed and another file "
				"took its name meanwhile: the file found there is kept as '" + aside.toStdString() + "'.",
				ZEK::MessageType::Error, "[KorStaleTemporaries::removeAt]", -1);
			return failed(why);
		}
		return failed(EEXIST);
	};
	if (S_ISLNK(st.st_mode))
		return (flags & LinksToo) != 0 && remove(st);
	if (!S_ISREG(st.st_mode))
		return false;
	const int fd = ::openat(folder, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
	if (fd < 0)
		return failed(errno);
	struct stat opened;
	// (the lock taken here keeps a write from taking the file meanwhile)
	const bool locked = (flags & KeepLocked) != 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
	if (locked || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !same(opened, st))
	{
		::close(fd);
		return false;
	}
	// (only the file looked at: one put at the name meanwhile stays)
	const bool removed = ownFile(fd) && remove(opened);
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
