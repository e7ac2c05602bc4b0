#include "KorStaleTemporaries.h"

#include <cctype>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
	// the number of the process ends the name ("<name>.tmp<pid>") or comes before the count of a
	// short name (".<kind>.tmp<pid>-<n>")
	static const QRegularExpression number("\\.tmp(\\d{1,9})(-\\d+)?$");
	for (const QString & entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
		const QRegularExpressionMatch match = number.match(entry);
		if (!match.hasMatch())
			continue;
		const long pid = match.captured(1).toLong();
		if (!ZEK::SafeFileReplacement::isLeftoverOf(QFile::encodeName(entry).toStdString(), folderPath, name, pid, false)
			|| !processGone(pid))
		{
			continue;
		}
		const QString path = folder + "/" + entry;
		const QByteArray encoded = QFile::encodeName(path);
		struct stat st;
		if (::lstat(encoded.constData(), &st) != 0 || !S_ISREG(st.st_mode))
			continue;
		// a temporary file that a write holds (locked: one of a process of the same number in another
		// pid namespace, which runs) stays; the lock taken here keeps a write from taking it meanwhile
		const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
		if (fd < 0)
			continue;
		struct stat opened;
		const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
		QFile file;
		if (held || ::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino
			|| !file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
		{
			::close(fd);
			continue;
		}
		const QByteArray bytes = file.readAll();
		file.close();
		// (only the file read: one put at the name meanwhile stays)
		struct stat atName;
		if (ownBytes(bytes) && ::lstat(encoded.constData(), &atName) == 0 && atName.st_dev == opened.st_dev
			&& atName.st_ino == opened.st_ino)
		{
			::unlink(encoded.constData());
		}
		::close(fd);
	}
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
