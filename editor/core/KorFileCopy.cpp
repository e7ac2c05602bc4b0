#include "KorFileCopy.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

bool KorFileCopy::copyNewFile(const QString & source, const QString & destination, QString & reason,
	const QByteArray * contents)
{
	QFile in(source);
	if (!in.open(QIODevice::ReadOnly)) {
		reason = in.errorString();
		return false;
	}
	// written unbuffered: the reason of a failed write is the system's own
	const QByteArray target = QFile::encodeName(destination);
	const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd < 0) {
		reason = QString::fromLocal8Bit(std::strerror(errno));
		return false;
	}
	auto writeAll = [&](const char * data, qint64 n) {
		for (qint64 done = 0; done < n; ) {
			const ssize_t w = ::write(fd, data + done, std::size_t(n - done));
			if (w < 0 && errno == EINTR)
				continue;
			if (w <= 0) {
				reason = QString::fromLocal8Bit(std::strerror(w < 0 ? errno : ENOSPC));
				return false;
			}
			done += w;
		}
		return true;
	};
	bool ok = true;
	if (contents != nullptr) {
		ok = writeAll(contents->constData(), contents->size());
	}
	else {
		char buffer[64 * 1024];
		while (ok) {
			const qint64 n = in.read(buffer, sizeof(buffer));
			if (n < 0) {
				reason = in.errorString();
				ok = false;
				break;
			}
			if (n == 0)
				break;
			ok = writeAll(buffer, n);
		}
	}
	if (::close(fd) != 0 && ok) {
		reason = QString::fromLocal8Bit(std::strerror(errno));
		ok = false;
	}
	if (ok)
		QFile::setPermissions(destination, in.permissions());
	else
		::unlink(target.constData());
	return ok;
}
