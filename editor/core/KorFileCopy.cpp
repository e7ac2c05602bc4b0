#include "KorFileCopy.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include <ZEK/Exception.h>
#include <ZEK/SafeFileReplacement.h>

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


bool KorFileCopy::replaceBackup(const QString & source, const QString & backup, QString & reason) {
	const ZEK::Path backupPath(backup.toStdString());
	// what a copy killed before its commit left goes first
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(backupPath);
	// as the program's own file: a link at the backup's name is replaced, never written through
	ZEK::SafeFileReplacement replacement(backupPath, true);
	QString why;
	if (!copyNewFile(source, QString::fromStdString(replacement.temporaryPath().str()), why)) {
		reason = tr("Cannot create backup file '%1': %2.").arg(backup, why);
		return false;
	}
	try {
		replacement.commit("[KorFileCopy::replaceBackup]");
	}
	catch (ZEK::Exception & ex) {
		// the innermost message names the backup and why
		reason = QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
																  : ex.messageStack().front().m_message);
		return false;
	}
	return true;
}
