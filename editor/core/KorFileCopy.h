#ifndef KorFileCopyH
#define KorFileCopyH

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QFile;

/*! Copies a file as a new one, each write checked, so that a failed copy names the system's
	reason (QFile::copy names none for a full disk) and leaves nothing of itself behind. */
class KorFileCopy {
	Q_DECLARE_TR_FUNCTIONS(KorFileCopy)
public:
	/*! Device and inode of a regular file at a name, to remove a file the program made only while
		its name still names it. */
	struct Identity {
		unsigned long long	m_device = 0;
		unsigned long long	m_inode = 0;
		bool				m_known = false;
	};

	/*! Copies source into destination, a file made new, with the permissions of source; false when
		that fails, with the system's reason (a full disk: "No space left on device") in reason. What
		was written of a failed copy is removed. With contents, those are written in place of the
		source's bytes (a copy whose references were rewritten). */
	static bool copyNewFile(const QString & source, const QString & destination, QString & reason,
		const QByteArray * contents = nullptr);
	/*! As copyNewFile(), with the identity of the file written (taken from the file itself, whatever
		is at the name by the end) in made; its permissions are set on that file only. */
	static bool copyNewFile(const QString & source, const QString & destination, QString & reason,
		const QByteArray * contents, Identity & made);

	/*! Makes backup a complete copy of source (a file's ".bak"), replacing an older backup only once
		the copy is complete. The backup is the program's own file: a link at its name (also a
		dangling one) is replaced by the copy and what it names is never written; a hard link is
		separated, the other names keep their bytes. A folder, a FIFO or a write-protected file at the
		name stays as it is and is refused. False on failure with a sentence naming the backup and
		why in reason ("Cannot create backup file '%1': <the system's reason>." for a failed copy);
		what was copied is removed. */
	static bool replaceBackup(const QString & source, const QString & backup, QString & reason);

	/*! Makes a complete copy of source as a new file at a free name, for a backup that is removed
		again once the file is replaced: backup itself when nothing is at that name, else the first
		free one of backup + ".1", ".2", ... (whatever is at a name, a user's file, a link or a
		folder, stays as it is; the file is made only where none is, also against another program
		making one at the same moment). True with the name in made; false on failure with
		"Cannot create backup file '%1': <the system's reason>." in reason, and nothing is left of
		the copy. identity is that of the file made (taken from the copy written, never by its name). */
	static bool makeNewBackup(const QString & source, const QString & backup, QString & made, Identity & identity,
		QString & reason);

	/*! Makes backup a complete copy of contents, with the permissions of source: a new file where
		nothing is at the name, or, with a known identity of the file to replace, in place of that file
		(an older backup of the program's own; the caller has found it so) while the name still names
		it: a file put at the name meanwhile stays there, and the copy is not made. The copy is
		complete under a temporary name of this process before it takes the name, so that no torn
		copy ever bears it; a name taken meanwhile stays as it is. False on failure with "Cannot
		create backup file '%1': <the system's reason>." in reason, and nothing is left of the copy.
		written, where given, takes the identity of the backup written (from the copy, not its name).
		With olderKept, the older backup replaced is not removed but kept at the name given there (one
		of this process beside the backup; empty when none was replaced): the caller removes it once
		its write went through (removeIfStill()) or puts it back (restoreOlderBackup()). */
	static bool writeBackupAt(const QString & source, const QByteArray & contents, const QString & backup,
		const Identity & replace, QString & reason, Identity * written = nullptr, QString * olderKept = nullptr);

	/*! Gives the older backup that writeBackupAt() kept at olderKept its name backup again, for a
		write that failed after its backup was made: only while backup still names the file written
		there (identity written), which then goes; a file put at the name meanwhile stays, and so
		does the older backup where it was kept. True when the older backup has its name again. */
	static bool restoreOlderBackup(const QString & olderKept, const QString & backup, const Identity & older,
		const Identity & written);

	/*! Makes the file at the name a file of its own, for a file the program replaces as its own: a
		regular file with other hard links is replaced at its name by a complete copy of its bytes
		(with its permissions), the other names keep the file. A file of one name, a link or anything
		else at the name stays as it is. False on failure with "Cannot separate the file '%1' from its
		other names: <the system's reason>." in reason; the file stays as it was. */
	static bool separateHardLinks(const QString & fileName, QString & reason);

	/*! Makes the file at the name one of its own when it is one file with its backup: a symbolic
		link at the name whose end is the file at backup (the backup itself, or the file a link at the
		backup names), or a file whose only other name is the backup, is replaced at its name by a
		complete copy of that file's bytes, with its permissions; the backup's file keeps its bytes,
		so that replacing the file never writes into the backup. Anything else at the name (a file
		with names beyond its backup too) stays as it is. False on failure with "Cannot separate
		the file '%1' from its backup '%2': <the system's reason>." in reason; the link stays. */
	static bool separateFromBackup(const QString & fileName, const QString & backup, QString & reason);

	/*! The identity of the regular file at the name (unknown for none, a link or anything else). */
	static Identity identityOf(const QString & fileName);
	/*! Removes the file at the name only while it is the file of identity: a file another program
		put at the name meanwhile stays. The name is first moved aside (to a name of this process),
		the file moved is checked there and removed only when it is the one of identity; another file
		gets its name back. True when it was removed. */
	static bool removeIfStill(const QString & fileName, const Identity & identity);

private:
	/*! Writes the source's bytes (or contents in their place) to the open file fd and gives it the
		source's permissions; false with the system's reason. fd stays open. */
	static bool writeCopy(QFile & in, int fd, const QByteArray * contents, QString & reason);
	/*! Replaces target by a complete copy of source through a temporary file beside it (a link or a
		hard link at target is replaced, never written through); false with the copy's or the
		replacement's reason in why. */
	static bool replaceByCopy(const QString & source, const QString & target, QString & why, bool & copyFailed);
};

#endif // KorFileCopyH
