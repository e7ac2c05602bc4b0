#include "KorFileCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <ZEK/Exception.h>
#include <ZEK/SafeFileFolderScope.h>
#include <ZEK/SafeFileReplacement.h>

#include "KorStaleTemporaries.h"

namespace {

/*! A file's name for the *at calls: in the folder a save holds (see ZEK::SafeFileFolderScope) when
	the file's folder is that one, so that no step of the save lands in a folder put at its path
	meanwhile; elsewhere the path itself. */
struct AtName {
	explicit AtName(const QByteArray & path) :
		m_name(path)
	{
		const int slash = path.lastIndexOf('/');
		if (slash <= 0)
			return;
		const ZEK::SafeFileFolderScope::Held * held = ZEK::SafeFileFolderScope::heldFor(path.left(slash).toStdString());
		if (held != nullptr && held->m_descriptor >= 0) {
			m_folder = held->m_descriptor;
			m_name = path.mid(slash + 1);
		}
	}
	explicit AtName(const QString & path) :
		AtName(QFile::encodeName(path))
	{
	}

	const char * name() const { return m_name.constData(); }

	int			m_folder = AT_FDCWD;
	QByteArray	m_name;
};

/*! lstat() of the name in its folder. */
int statAt(const AtName & at, struct stat & st) {
	return ::fstatat(at.m_folder, at.name(), &st, AT_SYMLINK_NOFOLLOW);
}

/*! True when something stands at the name. */
bool inTheWay(const QString & name) {
	struct stat st;
	return statAt(AtName(name), st) == 0;
}

/*! True when no symbolic link stands at the name. */
bool isLinkFree(const QString & name) {
	struct stat st;
	return statAt(AtName(name), st) == 0 && !S_ISLNK(st.st_mode);
}

/*! A free name beside the file for moving it aside (one of this process); empty when none is found. */
QByteArray asideNameOf(const QByteArray & name) {
	struct stat st;
	for (int n = 1; n < 100; ++n) {
		const QByteArray candidate = QFile::encodeName(QString::fromStdString(ZEK::SafeFileReplacement::temporaryPathFor(
			ZEK::Path(QFile::decodeName(name).toStdString()),
			".tmp" + std::to_string(static_cast<long long>(::getpid())) + "-" + std::to_string(n)).str()));
		if (statAt(AtName(candidate), st) != 0 && errno == ENOENT)
			return candidate;
	}
	return QByteArray();
}

/*! Gives the complete temporary file the free name: link() takes it only where nothing is (a user's
	file, a link or a folder stays). Where the file system has no hard links (FAT), a rename that
	never replaces an entry does it, and where that is missing too the bytes are copied to a file
	made new at the name. 0 on success, else the error number (EEXIST: the name is taken). */
int takeFreeName(const QByteArray & temporary, const QByteArray & name, KorFileCopy::Identity * made = nullptr) {
	// (the file linked or renamed is the temporary's: its identity is known before it has the name)
	KorFileCopy::Identity temporaryIdentity = KorFileCopy::identityOf(QFile::decodeName(temporary));
	const AtName from(temporary);
	const AtName to(name);
	if (::linkat(from.m_folder, from.name(), to.m_folder, to.name(), 0) == 0) {
		if (made != nullptr)
			*made = temporaryIdentity;
		return 0;
	}
	if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
		return errno;
	if (::renameat2(from.m_folder, from.name(), to.m_folder, to.name(), RENAME_NOREPLACE) == 0) {
		if (made != nullptr)
			*made = temporaryIdentity;
		return 0;
	}
	if (errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
		return errno;
	QString why;
	KorFileCopy::Identity copied;
	if (KorFileCopy::copyNewFile(QFile::decodeName(temporary), QFile::decodeName(name), why, nullptr, copied)) {
		if (made != nullptr)
			*made = copied;
		return 0;
	}
	struct stat st;
	return statAt(to, st) == 0 ? EEXIST : (errno != 0 ? errno : EIO);
}


/*! Puts the file at temporary in place of the file at name while that is the file of identity:
	the two are exchanged in one step, and what came out is put back when it is another file (one
	put at the name since it was checked). 0 when replaced (temporary then names the old file),
	EEXIST when another file is at the name (it stays there), else the system's error. Where the
	file system exchanges no names, the file at the name is moved aside and checked there before the
	copy takes the name. */
int replaceIfStill(const QByteArray & temporary, const QByteArray & name, const KorFileCopy::Identity & identity,
	KorFileCopy::Identity * made) {
	const KorFileCopy::Identity copy = KorFileCopy::identityOf(QFile::decodeName(temporary));
	const auto isIt = [&identity](const QByteArray & at) {
		struct stat st;
		return statAt(AtName(at), st) == 0 && S_ISREG(st.st_mode)
			&& static_cast<unsigned long long>(st.st_dev) == identity.m_device
			&& static_cast<unsigned long long>(st.st_ino) == identity.m_inode;
	};
	const AtName from(temporary);
	const AtName to(name);
	if (::renameat2(from.m_folder, from.name(), to.m_folder, to.name(), RENAME_EXCHANGE) == 0) {
		if (isIt(temporary)) {
			if (made != nullptr)
				*made = copy;
			return 0;
		}
		// put back what came out: it is not the backup that was checked
		if (::renameat2(from.m_folder, from.name(), to.m_folder, to.name(), RENAME_EXCHANGE) != 0)
			return errno;
		return EEXIST;
	}
	// (the backup gone meanwhile: its name is free)
	if (errno == ENOENT)
		return takeFreeName(temporary, name, made);
	if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
		return errno;
	// no exchange: the file at the name is moved aside first (one step), what was moved is checked,
	// and only then does the copy take the free name; another file moved aside gets its name back
	const QByteArray aside = QFile::encodeName(QString::fromStdString(ZEK::SafeFileReplacement::temporaryPathFor(
		ZEK::Path(QFile::decodeName(name).toStdString()),
		".tmp" + std::to_string(static_cast<long long>(::getpid())) + "-1").str()));
	const AtName asideAt(aside);
	struct stat st;
	if (statAt(asideAt, st) == 0 || errno != ENOENT) {
		if (!isIt(name))
			return EEXIST;
		if (::renameat(from.m_folder, from.name(), to.m_folder, to.name()) != 0)
			return errno;
		if (made != nullptr)
			*made = copy;
		return 0;
	}
	if (::renameat(to.m_folder, to.name(), asideAt.m_folder, asideAt.name()) != 0)
		return errno == ENOENT ? takeFreeName(temporary, name, made) : errno;
	if (!isIt(aside)) {
		const int back = takeFreeName(aside, name);
		if (back == 0 && statAt(asideAt, st) == 0)
			::unlinkat(asideAt.m_folder, asideAt.name(), 0);
		return back == 0 ? EEXIST : back;
	}
	const int put = takeFreeName(temporary, name, made);
	// (a file put at the name meanwhile stays; the older backup then stays aside, where the next
	// save finds it by its record)
	if (put == 0)
		::unlinkat(asideAt.m_folder, asideAt.name(), 0);
	return put;
}

} // namespace


KorFileCopy::Identity KorFileCopy::identityOf(const QString & fileName) {
	Identity id;
	struct stat st;
	if (statAt(AtName(fileName), st) == 0 && S_ISREG(st.st_mode)) {
		id.m_device = static_cast<unsigned long long>(st.st_dev);
		id.m_inode = static_cast<unsigned long long>(st.st_ino);
		id.m_known = true;
	}
	return id;
}


bool KorFileCopy::removeIfStill(const QString & fileName, const Identity & identity) {
	const auto isIt = [&identity](const Identity & now) {
		return identity.m_known && now.m_known && now.m_device == identity.m_device && now.m_inode == identity.m_inode;
	};
	if (!isIt(identityOf(fileName)))
		return false;
	// the name is moved aside in one step and what was moved is checked there: a file put at the
	// name between the look and the removal (a user's, a sync client's) is never the one removed
	const QByteArray name = QFile::encodeName(fileName);
	const QByteArray aside = asideNameOf(name);
	if (aside.isEmpty())
		return false;
	const AtName from(name);
	const AtName to(aside);
	if (::renameat2(from.m_folder, from.name(), to.m_folder, to.name(), RENAME_NOREPLACE) != 0) {
		if (errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
			return false;
		if (::renameat(from.m_folder, from.name(), to.m_folder, to.name()) != 0)
			return false;
	}
	if (isIt(identityOf(QFile::decodeName(aside))))
		return ::unlinkat(to.m_folder, to.name(), 0) == 0;
	// another file was moved: it gets its name back (where none has taken it meanwhile)
	struct stat st;
	if (takeFreeName(aside, name) == 0 && statAt(to, st) == 0)
		::unlinkat(to.m_folder, to.name(), 0);
	return false;
}


bool KorFileCopy::writeCopy(QFile & in, int fd, const QByteArray * contents, QString & reason) {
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
	struct stat sourceStat;
	if (ok && ::fstat(in.handle(), &sourceStat) == 0)
		::fchmod(fd, sourceStat.st_mode & 0777);
	return ok;
}


bool KorFileCopy::copyNewFile(const QString & source, const QString & destination, QString & reason,
	const QByteArray * contents)
{
	Identity ignored;
	return copyNewFile(source, destination, reason, contents, ignored);
}


bool KorFileCopy::copyNewFile(const QString & source, const QString & destination, QString & reason,
	const QByteArray * contents, Identity & made)
{
	made = Identity();
	// (both in the folder a save holds, when they are in it)
	const AtName sourceAt(source);
	const int sourceFd = ::openat(sourceAt.m_folder, sourceAt.name(), O_RDONLY | O_CLOEXEC);
	QFile in;
	if (sourceFd < 0 || !in.open(sourceFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
		reason = QString::fromLocal8Bit(std::strerror(sourceFd < 0 ? errno : EIO));
		if (sourceFd >= 0)
			::close(sourceFd);
		return false;
	}
	// written unbuffered: the reason of a failed write is the system's own
	const AtName target(destination);
	const int fd = ::openat(target.m_folder, target.name(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd < 0) {
		reason = QString::fromLocal8Bit(std::strerror(errno));
		return false;
	}
	// the file written is known by its descriptor: its mode is set and it is removed as that file
	struct stat opened;
	if (::fstat(fd, &opened) == 0) {
		made.m_device = static_cast<unsigned long long>(opened.st_dev);
		made.m_inode = static_cast<unsigned long long>(opened.st_ino);
		made.m_known = true;
	}
	bool ok = writeCopy(in, fd, contents, reason);
	if (::close(fd) != 0 && ok) {
		reason = QString::fromLocal8Bit(std::strerror(errno));
		ok = false;
	}
	if (!ok) {
		removeIfStill(destination, made);
		made = Identity();
	}
	return ok;
}


bool KorFileCopy::replaceByCopy(const QString & source, const QString & target, QString & why, bool & copyFailed) {
	const ZEK::Path targetPath(target.toStdString());
	// what a copy killed before its commit left goes first (a copy of source, as this one)
	KorStaleTemporaries::removeOf(target, KorStaleTemporaries::copyOf(source));
	// as the program's own file: a link at the name is replaced, never written through
	ZEK::SafeFileReplacement replacement(targetPath, true);
	QFile in(source);
	if (!in.open(QIODevice::ReadOnly)) {
		why = in.errorString();
		copyFailed = true;
		return false;
	}
	try {
		// only the file made for the copy is written: a link, a FIFO or a folder at its name is
		// never opened, a user's file there keeps its bytes
		const ZEK::Path written = replacement.createTemporary("[KorFileCopy::replaceByCopy]");
		const int fd = ::open(written.str().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
		if (fd < 0) {
			why = QString::fromLocal8Bit(std::strerror(errno));
			copyFailed = true;
			return false;
		}
		copyFailed = !writeCopy(in, fd, nullptr, why);
		if (::close(fd) != 0 && !copyFailed) {
			why = QString::fromLocal8Bit(std::strerror(errno));
			copyFailed = true;
		}
		if (copyFailed)
			return false;
		replacement.commit("[KorFileCopy::replaceByCopy]");
	}
	catch (ZEK::Exception & ex) {
		// the innermost message names the target and why
		why = QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
															   : ex.messageStack().front().m_message);
		return false;
	}
	return true;
}


bool KorFileCopy::replaceBackup(const QString & source, const QString & backup, QString & reason) {
	QString why;
	bool copyFailed = false;
	if (replaceByCopy(source, backup, why, copyFailed))
		return true;
	reason = copyFailed ? tr("Cannot create backup file '%1': %2.").arg(backup, why) : why;
	return false;
}


bool KorFileCopy::makeNewBackup(const QString & source, const QString & backup, QString & made, Identity & identity,
	QString & reason)
{
	made.clear();
	identity = Identity();
	// the copy is complete under a temporary name of this process (the clean-up of the backup's
	// temporaries removes one a killed save left) before it takes a free name: no torn copy ever
	// stands at a backup name
	const QString temporary = QString::fromStdString(ZEK::SafeFileReplacement::temporaryPathFor(
		ZEK::Path(backup.toStdString()), ".tmp" + std::to_string(static_cast<long long>(::getpid()))).str());
	QString why;
	Identity copy;
	if (!copyNewFile(source, temporary, why, nullptr, copy)) {
		if (inTheWay(temporary)) {
			reason = tr("Cannot create backup file '%1': its temporary file '%2' is in the way.").arg(backup, temporary);
			return false;
		}
		// named as the backup it would have been: the first free name
		QString name = backup;
		struct stat st;
		for (int i = 1; i < 1000 && ::lstat(QFile::encodeName(name).constData(), &st) == 0; ++i)
			name = backup + "." + QString::number(i);
		reason = tr("Cannot create backup file '%1': %2.").arg(name, why);
		return false;
	}
	const QByteArray temporaryName = QFile::encodeName(temporary);
	for (int i = 0; i < 1000; ++i) {
		const QString name = i == 0 ? backup : backup + "." + QString::number(i);
		// the name is taken only where none is (a user's file, a link or a folder stays)
		const int error = takeFreeName(temporaryName, QFile::encodeName(name), &identity);
		if (error == 0) {
			// (the copy's own file only, whatever was put at its name meanwhile)
			removeIfStill(temporary, copy);
			made = name;
			return true;
		}
		if (error == EEXIST)
			continue;
		reason = tr("Cannot create backup file '%1': %2.").arg(name, QString::fromLocal8Bit(std::strerror(error)));
		removeIfStill(temporary, copy);
		return false;
	}
	removeIfStill(temporary, copy);
	reason = tr("Cannot create backup file '%1': %2.").arg(backup, tr("every name for it is taken"));
	return false;
}


bool KorFileCopy::writeBackupAt(const QString & source, const QByteArray & contents, const QString & backup,
	const Identity & replace, QString & reason, Identity * written, QString * olderKept)
{
	if (written != nullptr)
		*written = Identity();
	if (olderKept != nullptr)
		olderKept->clear();
	const QString temporary = QString::fromStdString(ZEK::SafeFileReplacement::temporaryPathFor(
		ZEK::Path(backup.toStdString()), ".tmp" + std::to_string(static_cast<long long>(::getpid()))).str());
	QString why;
	Identity copy;
	if (!copyNewFile(source, temporary, why, &contents, copy)) {
		reason = inTheWay(temporary)
			? tr("Cannot create backup file '%1': its temporary file '%2' is in the way.").arg(backup, temporary)
			: tr("Cannot create backup file '%1': %2.").arg(backup, why);
		return false;
	}
	const QByteArray temporaryName = QFile::encodeName(temporary);
	const QByteArray backupName = QFile::encodeName(backup);
	// the older backup is replaced in one step, and only while its name still names it; a free name
	// is taken only where none is
	Identity made;
	const int error = replace.m_known ? replaceIfStill(temporaryName, backupName, replace, &made)
									  : takeFreeName(temporaryName, backupName, &made);
	// what is left at the temporary name: the copy, or the older backup it replaced (kept there for
	// the caller when it asks for it)
	if (!removeIfStill(temporary, copy)) {
		const Identity left = identityOf(temporary);
		const bool older = error == 0 && left.m_known && left.m_device == replace.m_device && left.m_inode == replace.m_inode;
		if (older && olderKept != nullptr)
			*olderKept = temporary;
		else
			removeIfStill(temporary, replace);
	}
	if (error == EEXIST) {
		reason = tr("Cannot create backup file '%1': another file was put at its name meanwhile, which stays "
			"as it is.").arg(backup);
		return false;
	}
	if (error != 0) {
		reason = tr("Cannot create backup file '%1': %2.").arg(backup, QString::fromLocal8Bit(std::strerror(error)));
		return false;
	}
	if (written != nullptr)
		*written = made;
	return true;
}


bool KorFileCopy::restoreOlderBackup(const QString & olderKept, const QString & backup, const Identity & older,
	const Identity & written)
{
	if (olderKept.isEmpty() || !older.m_known || !written.m_known)
		return false;
	// exchanged in one step while the backup is the one written; that one is then at olderKept
	if (replaceIfStill(QFile::encodeName(olderKept), QFile::encodeName(backup), written, nullptr) != 0)
		return false;
	removeIfStill(olderKept, written);
	return true;
}


bool KorFileCopy::separateHardLinks(const QString & fileName, QString & reason) {
	struct stat st;
	if (::lstat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink <= 1)
		return true;
	QString why;
	bool copyFailed = false;
	if (replaceByCopy(fileName, fileName, why, copyFailed))
		return true;
	reason = copyFailed ? tr("Cannot separate the file '%1' from its other names: %2.").arg(fileName, why) : why;
	return false;
}


bool KorFileCopy::separateFromBackup(const QString & fileName, const QString & backup, QString & reason) {
	struct stat link;
	struct stat file;
	struct stat backupFile;
	if (::lstat(QFile::encodeName(fileName).constData(), &link) != 0
		|| ::stat(QFile::encodeName(fileName).constData(), &file) != 0 || !S_ISREG(file.st_mode)
		|| ::stat(QFile::encodeName(backup).constData(), &backupFile) != 0
		|| file.st_dev != backupFile.st_dev || file.st_ino != backupFile.st_ino)
		return true;
	// a file whose names are only its own and its backup's: no other name is separated from it
	if (!S_ISLNK(link.st_mode) && (link.st_nlink != 2 || !isLinkFree(backup)))
		return true;
	QString why;
	bool copyFailed = false;
	if (replaceByCopy(fileName, fileName, why, copyFailed))
		return true;
	reason = copyFailed ? tr("Cannot separate the file '%1' from its backup '%2': %3.").arg(fileName, backup, why) : why;
	return false;
}
