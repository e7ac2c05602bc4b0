#include "KorUndoReplaceClimateFiles.h"

#include "KorFreeFileName.h"
#include "core/KorHeldFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <Panelo/Dialogs.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEK/SafeFileReplacement.h>

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("KorUndoReplaceClimateFiles", text);
}

/*! The folders a step holds, one per path, in the order taken (they nest: released last first). */
class HeldFolders {
public:
	KorHeldFolder & hold(const QString & path) {
		for (const std::unique_ptr<KorHeldFolder> & folder : m_folders)
			if (folder->path() == path)
				return *folder;
		m_folders.emplace_back(new KorHeldFolder(path));
		return *m_folders.back();
	}
	~HeldFolders() {
		while (!m_folders.empty())
			m_folders.pop_back();
	}
private:
	std::vector<std::unique_ptr<KorHeldFolder>>	m_folders;
};

/*! A file as looked at through the folders held: the folder named by the step's path and the
	folder of the file it leads to (through a link at its name), the bytes read there. */
struct Look {
	enum State { Read, Gone, Failed };
	State			m_state = Gone;
	/*! Why it could not be looked at (Failed), the system's reason. */
	QString			m_reason;
	/*! The file the path leads to, as its folder is held. */
	QString			m_target;
	KorHeldFolder *	m_named = nullptr;
	KorHeldFolder *	m_targetFolder = nullptr;
	struct stat		m_stat = {};
	/*! Whether the user may write it (checked in the folder held). */
	bool			m_writable = false;
	QByteArray		m_bytes;
};

QString systemReason(int error) {
	return QString::fromLocal8Bit(std::strerror(error));
}

/*! Holds the folder of the path (and that of the file a link at its name leads to) first, then
	looks at and reads the file only through these folders: what is checked is what is written
	later. Nothing there (or no regular file, or one too large to be a climate file) is Gone. */
Look lookAt(const QString & path, HeldFolders & folders) {
	Look look;
	const QFileInfo info(path);
	const QByteArray name = QFile::encodeName(info.fileName());
	look.m_named = &folders.hold(info.absolutePath());
	if (look.m_named->descriptor() < 0) {
		// (a folder that is there but could not be held is no file removed: the reason is told)
		const int fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
		const int error = errno;
		if (fd >= 0) {
			::close(fd);
			look.m_state = Look::Failed;
			look.m_reason = tr("its folder could not be opened");
		}
		else if (error != ENOENT && error != ENOTDIR) {
			look.m_state = Look::Failed;
			look.m_reason = systemReason(error);
		}
		return look;
	}
	// the file the name leads to, found through the folder held (not through its path again)
	struct stat named;
	if (::fstatat(look.m_named->descriptor(), name.constData(), &named, 0) != 0) {
		if (errno != ENOENT && errno != ENOTDIR) {
			look.m_state = Look::Failed;
			look.m_reason = systemReason(errno);
		}
		return look;
	}
	if (!S_ISREG(named.st_mode) || named.st_size > KorFreeFileName::MAX_READ_SIZE)
		return look;
	const QByteArray through = "/proc/self/fd/" + QByteArray::number(look.m_named->descriptor()) + "/" + name;
	char * real = ::realpath(through.constData(), nullptr);
	if (real == nullptr) {
		if (errno != ENOENT) {
			look.m_state = Look::Failed;
			look.m_reason = systemReason(errno);
		}
		return look;
	}
	look.m_target = QFile::decodeName(real);
	std::free(real);
	const QFileInfo target(look.m_target);
	look.m_targetFolder = &folders.hold(target.absolutePath());
	const QByteArray targetName = QFile::encodeName(target.fileName());
	const int fd = look.m_targetFolder->descriptor() < 0 ? -1
		: ::openat(look.m_targetFolder->descriptor(), targetName.constData(),
				   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (fd < 0) {
		if (look.m_targetFolder->descriptor() >= 0 && errno != ENOENT && errno != ELOOP) {
			look.m_state = Look::Failed;
			look.m_reason = systemReason(errno);
		}
		return look;
	}
	// (the file opened in the folder held is the one the step's name leads to, or it changed meanwhile)
	if (::fstat(fd, &look.m_stat) != 0 || !S_ISREG(look.m_stat.st_mode) || look.m_stat.st_dev != named.st_dev
		|| look.m_stat.st_ino != named.st_ino || look.m_stat.st_size > KorFreeFileName::MAX_READ_SIZE)
	{
		::close(fd);
		return look;
	}
	QByteArray bytes;
	for (;;) {
		char buffer[65536];
		const ssize_t n = ::read(fd, buffer, sizeof(buffer));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0) {
			look.m_state = Look::Failed;
			look.m_reason = systemReason(errno);
			::close(fd);
			return look;
		}
		if (n == 0)
			break;
		if (bytes.size() + n > KorFreeFileName::MAX_READ_SIZE) {
			::close(fd);
			return look;
		}
		bytes.append(buffer, static_cast<int>(n));
	}
	::close(fd);
	look.m_writable = ::faccessat(look.m_targetFolder->descriptor(), targetName.constData(), W_OK, 0) == 0;
	look.m_bytes = bytes;
	look.m_state = Look::Read;
	return look;
}

/*! Why the file looked at cannot be replaced; empty when it can: not write-protected and without
	other hard links, which a replacement would separate. Checked for every file before any is
	replaced, so that one that is refused changes none. */
QString whyNotReplaceable(const Look & look) {
	const struct stat & st = look.m_stat;
	if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
		return tr("it is write-protected");
	if (st.st_nlink > 1)
		return tr("it has %1 hard links, which replacing it would separate").arg(st.st_nlink);
	if (!look.m_writable)
		return tr("missing permissions");
	return QString();
}

/*! True while the folders the file was looked at through are still at their paths. */
bool stillAtPaths(const Look & look) {
	return (look.m_named == nullptr || look.m_named->stillAtPath())
		&& (look.m_targetFolder == nullptr || look.m_targetFolder->stillAtPath());
}

/*! The system's reason of a failed write; a full disk or quota says so. */
QString writeFailure(int error) {
	const QString text = QString::fromLocal8Bit(std::strerror(error));
	return error == ENOSPC || error == EDQUOT ? text + " - " + tr("disk full?") : text;
}

/*! Writes the bytes to the temporary file of the replacement, checking every write; false with the
	system's reason (or why the temporary file could not be made: something in the way at its name). */
bool writeTemporary(ZEK::SafeFileReplacement & replacement, const QByteArray & bytes, QString & reason) {
	// (only the file made for the write is written: a link or a FIFO at its name is never opened)
	ZEK::Path written;
	try {
		written = replacement.createTemporary("[KorUndoReplaceClimateFiles::write]");
	}
	catch (ZEK::Exception & ex) {
		reason = QString::fromStdString(ex.what());
		return false;
	}
	const int fd = ::open(written.str().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
	if (fd < 0) {
		reason = writeFailure(errno);
		return false;
	}
	for (qint64 done = 0; done < bytes.size(); ) {
		const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0) {
			reason = writeFailure(n < 0 ? errno : EIO);
			::close(fd);
			return false;
		}
		done += n;
	}
	// (a file system that writes back only as the file is closed tells its failure there)
	if (::close(fd) != 0 && errno != EINTR) {
		reason = writeFailure(errno);
		return false;
	}
	return true;
}

} // namespace


KorUndoReplaceClimateFiles::KorUndoReplaceClimateFiles(const QString & text, const std::vector<File> & files) :
	m_files(files)
{
	setText(text);
}


void KorUndoReplaceClimateFiles::undo() {
	write(true);
}


void KorUndoReplaceClimateFiles::redo() {
	if (m_inPlace) {
		m_inPlace = false;
		return;
	}
	write(false);
}


void KorUndoReplaceClimateFiles::write(bool old) {
	const char * const FUNC_ID = "[KorUndoReplaceClimateFiles::write]";
	// the folder of each file is held before the file is looked at, and the file is read, checked
	// and written only through it: a folder renamed or replaced (a folder link pointed elsewhere)
	// after the look never gets bytes nobody checked
	HeldFolders folders;
	// a file is replaced only while it holds the bytes the other direction left there: one the
	// user edited (or removed) since is kept as it is
	QStringList kept;
	std::vector<const File *> due;
	std::vector<Look> looks;
	for (const File & file : m_files) {
		const QByteArray & wanted = old ? file.m_old : file.m_new;
		const QByteArray & left = old ? file.m_new : file.m_old;
		Look look = lookAt(file.m_path, folders);
		if (look.m_state == Look::Failed) {
			// (a file that cannot be read now is not one the user changed: nothing is undone)
			ZEK::postMessage("Couldn't read file '" + file.m_path.toStdString() + "'.", ZEK::MessageType::Error, FUNC_ID, -1);
			QStringList names;
			for (const File & each : m_files)
				names << each.m_path;
			Panelo::Dialogs::critical(nullptr, text(),
				tr("Cannot read the climate data file '%1' (%2). These climate data files keep the data they "
				   "had:\n%3\n\nOnce it can be read, use %4 and then %5 again.")
				.arg(file.m_path, look.m_reason, names.join("\n"), old ? tr("Redo") : tr("Undo"),
					 old ? tr("Undo") : tr("Redo")));
			return;
		}
		if (look.m_state == Look::Gone)
			kept << file.m_path;
		else if (look.m_bytes != wanted) {
			if (look.m_bytes == left) {
				due.push_back(&file);
				looks.push_back(look);
			}
			else
				kept << file.m_path;
		}
	}

	// every file is written beside its target first: only when all are complete are they put in
	// place, so that a full disk leaves all of them as they were
	std::vector<std::unique_ptr<ZEK::SafeFileReplacement>> replacements;
	QString failed;
	// what stopped it; a write that fails without a reason found before is one of the disk
	QString reason;
	// the files put in place before one failed (the commits go one after another)
	std::size_t committed = 0;
	const QString movedSinceLook = tr("its folder was renamed or replaced by another folder since it was "
		"looked at: no file was written");
	// (the folders of every file still those looked through; else the first file of one that is not)
	const auto folderMoved = [&]() {
		for (std::size_t i = 0; i < looks.size(); ++i)
			if (!stillAtPaths(looks[i])) {
				failed = due[i]->m_path;
				reason = movedSinceLook;
				return true;
			}
		return false;
	};
	try {
		for (std::size_t i = 0; i < due.size(); ++i) {
			reason = whyNotReplaceable(looks[i]);
			if (!reason.isEmpty()) {
				failed = due[i]->m_path;
				break;
			}
		}
		if (failed.isEmpty())
			folderMoved();
		for (std::size_t i = 0; i < due.size(); ++i) {
			if (!failed.isEmpty())
				break;
			// (the file looked at, in the folder held: a link at the step's name is written through)
			replacements.emplace_back(new ZEK::SafeFileReplacement(ZEK::Path(looks[i].m_target.toStdString())));
			if (!writeTemporary(*replacements.back(), old ? due[i]->m_old : due[i]->m_new, reason)) {
				failed = due[i]->m_path;
				break;
			}
		}
		if (failed.isEmpty() && !folderMoved()) {
			bool moved = false;
			for (std::size_t i = 0; i < replacements.size() && !moved; ++i) {
				failed = due[i]->m_path;
				replacements[i]->commit(FUNC_ID);
				moved = !stillAtPaths(looks[i]);
				if (moved)
					reason = tr("its folder was renamed or replaced by another folder as it was written: the bytes went "
						"to the folder that had its name before, the file at its name now was not written");
				else
					++committed;
			}
			if (!moved)
				failed.clear();
		}
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		// (the commit's own reason: the innermost message names the file and why)
		if (reason.isEmpty())
			reason = QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
																	  : ex.messageStack().front().m_message);
		if (failed.isEmpty())
			failed = due.empty() ? QString() : due[replacements.size() - 1]->m_path;
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
		if (reason.isEmpty())
			reason = QString::fromLocal8Bit(ex.what());
		if (failed.isEmpty())
			failed = due.empty() ? QString() : due[replacements.size() - 1]->m_path;
	}
	if (!failed.isEmpty()) {
		ZEK::postMessage("Couldn't write file '" + failed.toStdString() + "'.", ZEK::MessageType::Error, FUNC_ID, -1);
		replacements.clear();
		// the files put in place before the failure are named as such: only the others keep their data
		QStringList replaced;
		QStringList names;
		for (std::size_t i = 0; i < due.size(); ++i)
			(i < committed ? replaced : names) << due[i]->m_path;
		const QString why = reason.isEmpty() ? tr("see the error log file") : reason;
		const QString again = old ? tr("Redo") : tr("Undo");
		const QString then = old ? tr("Undo") : tr("Redo");
		if (replaced.isEmpty())
			Panelo::Dialogs::critical(nullptr, text(),
				tr("Cannot write the climate data file '%1' (%2). These climate data "
				   "files keep the data they had:\n%3\n\nOnce they can be written, use %4 and then %5 again.")
				.arg(failed, why, names.join("\n"), again, then));
		else
			Panelo::Dialogs::critical(nullptr, text(),
				tr("Cannot write the climate data file '%1' (%2). These climate data files were replaced "
				   "already:\n%3\n\nThese keep the data they had:\n%4")
				.arg(failed, why, replaced.join("\n"), names.join("\n")));
	}
	// (the writers go before the folders they write in)
	replacements.clear();
	if (!kept.isEmpty())
		Panelo::Dialogs::information(nullptr, text(),
			tr("These climate data files were changed or removed since and are kept as they are:\n%1")
			.arg(kept.join("\n")));
}
