#include "KorUndoReplaceClimateFiles.h"

#include "KorFreeFileName.h"
#include "core/KorHeldFolder.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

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

/*! The bytes of a file; false when it is missing, no regular file (a pipe would wait) or cannot
	be read. */
bool readBytes(const QString & path, QByteArray & bytes) {
	return KorFreeFileName::readRegularFile(path, bytes);
}

/*! Why the file (reached through its links) cannot be replaced; empty when it can: not
	write-protected and without other hard links, which a replacement would separate. Checked for
	every file before any is replaced, so that one that is refused changes none. */
QString whyNotReplaceable(const QString & path) {
	const QString target = QFileInfo(path).canonicalFilePath();
	struct stat st;
	if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &st) != 0)
		return tr("it is not there any more");
	if (!S_ISREG(st.st_mode))
		return tr("it is no regular file");
	if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
		return tr("it is write-protected");
	if (st.st_nlink > 1)
		return tr("it has %1 hard links, which replacing it would separate").arg(st.st_nlink);
	if (::access(QFile::encodeName(target).constData(), W_OK) != 0)
		return tr("missing permissions");
	return QString();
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
	// a file is replaced only while it holds the bytes the other direction left there: one the
	// user edited (or removed) since is kept as it is
	QStringList kept;
	std::vector<const File *> due;
	for (const File & file : m_files) {
		const QByteArray & wanted = old ? file.m_old : file.m_new;
		const QByteArray & left = old ? file.m_new : file.m_old;
		QByteArray now;
		if (!readBytes(file.m_path, now))
			kept << file.m_path;
		else if (now != wanted) {
			if (now == left)
				due.push_back(&file);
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
	// the folder of each file held from before its replacement is made: a folder renamed away at the
	// very instant of its rename (the file then went with it) is told, not taken for done
	std::vector<std::unique_ptr<KorHeldFolder>> folders;
	try {
		for (const File * file : due) {
			reason = whyNotReplaceable(file->m_path);
			if (!reason.isEmpty()) {
				failed = file->m_path;
				break;
			}
		}
		for (const File * file : due) {
			if (!failed.isEmpty())
				break;
			folders.emplace_back(new KorHeldFolder(QFileInfo(QFileInfo(file->m_path).canonicalFilePath()).absolutePath()));
			replacements.emplace_back(new ZEK::SafeFileReplacement(ZEK::Path(file->m_path.toStdString())));
			if (!writeTemporary(*replacements.back(), old ? file->m_old : file->m_new, reason)) {
				failed = file->m_path;
				break;
			}
		}
		if (failed.isEmpty()) {
			bool moved = false;
			for (std::size_t i = 0; i < replacements.size() && !moved; ++i) {
				failed = due[i]->m_path;
				replacements[i]->commit(FUNC_ID);
				moved = !folders[i]->stillAtPath();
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
	// (held folders nest: the last one taken goes first)
	while (!folders.empty())
		folders.pop_back();
	if (!kept.isEmpty())
		Panelo::Dialogs::information(nullptr, text(),
			tr("These climate data files were changed or removed since and are kept as they are:\n%1")
			.arg(kept.join("\n")));
}
