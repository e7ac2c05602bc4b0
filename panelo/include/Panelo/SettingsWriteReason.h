#ifndef Panelo_SettingsWriteReasonH
#define Panelo_SettingsWriteReasonH

#include <QString>
#include <QStringList>

class QSettings;

namespace Panelo {

/*! Why a settings file could not be written, in the system's words, for the message that names
	the failure: the settings of the editor and the program's language choice are written by
	QSettings, which gives no reason of its own. */
class SettingsWriteReason {
public:
	/*! The reason no settings file can be written at fileName: a link at the name is followed (the
		settings are written through it), then a temporary file of the settings file's size is
		written beside the file and removed. "the reason is not known" when the probe goes through. */
	static QString of(const QString & fileName);
	/*! Writes what was set in settings; the reason (see of()) when the write failed, empty when it
		went through. A format error is one of reading and no failure here: only a failed write loses
		what was set. The store's lock is judged before by writeRefusal() (storeRefusal()), asked
		before anything is set: the write itself waits for that lock as long as it takes. */
	static QString syncFailure(QSettings & settings);

	/*! The user's files QSettings(organization, application) reads and writes: the program's file
		first, then the one of the organization. Found without opening them. */
	static QStringList userFilesOf(const QString & organization, const QString & application);
	/*! Why the user's settings files of QSettings(organization, application) are not to be opened,
		empty when they may be (also when they are missing): "it is no file" for a name that stands
		for something else than a regular file, or a link ending in one (a FIFO, on which QSettings
		would wait for ever, a folder, a device), "it is a link to '<target>', which holds no
		settings of the program" for a link at the program's file to a file with none of the
		program's groups and fewer than two of its keys (an empty one too; names common to many
		programs, such as LangID or RecentProjects, do not count), or the refusal given to
		keepAway(). The organization's file, which is only read, is refused only when it is no file.
		The refused file in file when given. */
	static QString openRefusal(const QString & organization, const QString & application, QString * file = nullptr);
	/*! Adds keys only the program writes: a link at a settings name is followed only to a file that
		holds several of them or one of its groups (openRefusal()). */
	static void addProgramKeys(const QStringList & keys);
	/*! Adds groups only the program writes: a link at a settings name to a file that holds one of
		them is followed (openRefusal()). */
	static void addProgramGroups(const QStringList & groups);
	/*! Records that the user's store of QSettings(organization, application) was refused at start
		(file and why) and the process keeps a store of its own, set with QSettings::setPath()
		before the call: while that store is in use, openRefusal() names the refusal. */
	static void keepAway(const QString & organization, const QString & application, const QString & file,
		const QString & refusal);
	/*! Why the settings are not to be written at fileName, empty when they may be: its open
		refusal, "its lock file '<fileName>.lock' is no file" when the lock QSettings takes while it
		writes could never be taken (a FIFO, a folder; also at '<fileName>.lock.rmlock', taken to
		remove a stale lock, at the '.rmlock' of that one, and so on), "the file is write-protected"
		for a file (or the end of a link) that nobody may write, which the super-user would otherwise
		write over unasked, or "its lock file '<fileName>.lock' ... could not be taken within 3 s" when
		the lock is held all the while or a stale one cannot be removed (QSettings would wait for it
		for ever). Asked before anything is set: a QSettings with unwritten values writes them when
		it is destroyed. */
	static QString writeRefusal(const QString & fileName);
	/*! Why the user's store of QSettings(organization, application) is not to be written now, empty
		when it may be: its openRefusal(), else the writeRefusal() of the program's file. The refused
		file in file when given. Every writer of the store asks this first. */
	static QString storeRefusal(const QString & organization, const QString & application, QString * file = nullptr);
};

} // namespace Panelo

#endif // Panelo_SettingsWriteReasonH
