#include <Panelo/SettingsWriteReason.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>

namespace Panelo {

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("Panelo::SettingsWriteReason", text);
}

bool isWriteProtected(const QFileInfo & info) {
	return (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)) == 0;
}

/*! A store kept away from at start: the user's file, why, and the private file used instead. */
struct KeptAway {
	QString	file;
	QString	refusal;
	QString	privateFile;
};

/*! The stores kept away from, by organization and application. */
QHash<QString, KeptAway> & keptAway() {
	static QHash<QString, KeptAway> stores;
	return stores;
}

/*! The keys that mark a file as one of the program's settings, added by the program
	(SettingsWriteReason::addProgramKeys()): names only it writes. Those of Panelo::Settings
	(LangID, RecentProjects, MainWindowGeometry ...) are common to many programs and mark nothing. */
QStringList & programKeys() {
	static QStringList keys;
	return keys;
}

/*! The groups only the program writes (SettingsWriteReason::addProgramGroups()). */
QStringList & programGroups() {
	static QStringList groups;
	return groups;
}

/*! How many of the program's keys mark a file that holds none of its groups as its settings: one
	name may be chosen by another program as well, several together are the program's. */
const int PROGRAM_KEYS_NEEDED = 2;

/*! The escaped names, joined as alternatives of a pattern. */
QString alternativesOf(const QStringList & names) {
	QStringList escaped;
	for (const QString & n : names)
		escaped << QRegularExpression::escape(n);
	return escaped.join('|');
}

/*! True for a file that holds settings only the program writes: one of its groups on a line of its
	own, or several of its keys. An empty file holds none: the first write through a link to it would
	make a user's file the program's. */
bool holdsProgramSettings(const QString & fileName) {
	QFile file(fileName);
	if (!file.open(QIODevice::ReadOnly))
		return true; // what cannot be read is not judged here: the write names its own reason
	const QByteArray head = file.read(4 * 1024 * 1024);
	if (head.trimmed().isEmpty())
		return false;
	const QString text = QString::fromUtf8(head);
	if (!programGroups().isEmpty()) {
		const QRegularExpression group("^\\s*\\[(" + alternativesOf(programGroups()) + ")\\]\\s*$",
			QRegularExpression::MultilineOption);
		if (group.match(text).hasMatch())
			return true;
	}
	if (programKeys().isEmpty())
		return false;
	// the program's keys stand in its general group (before any group, or under [General]): under
	// another program's group the same names are that program's
	const QRegularExpression key("^\\s*(" + alternativesOf(programKeys()) + ")\\s*=");
	const QRegularExpression section("^\\s*\\[([^\\]]*)\\]\\s*$");
	bool general = true;
	QStringList found;
	for (const QString & line : text.split('\n')) {
		const QRegularExpressionMatch header = section.match(line);
		if (header.hasMatch()) {
			general = header.captured(1) == "General";
			continue;
		}
		const QRegularExpressionMatch match = key.match(line);
		if (!general || !match.hasMatch())
			continue;
		if (!found.contains(match.captured(1)))
			found << match.captured(1);
		if (found.size() >= PROGRAM_KEYS_NEEDED)
			return true;
	}
	return false;
}

/*! The end of the symbolic links at the name (the name itself when it is none); false for a loop. */
bool linkEnd(const QFileInfo & info, QFileInfo & end) {
	end = info;
	for (int hops = 0; end.isSymLink(); ++hops) {
		if (hops == 40)
			return false;
		end.setFile(QDir::cleanPath(end.symLinkTarget()));
	}
	return true;
}

/*! The reason a link at the name that leads to no file is no way to the settings: a loop, a
	folder that is not there, or a file that is not there. Empty for anything else. */
QString danglingLinkReason(const QFileInfo & info) {
	if (!info.isSymLink() || info.exists())
		return QString();
	QFileInfo end;
	if (!linkEnd(info, end))
		return tr("its symbolic links form a loop");
	const QString folder = QDir::cleanPath(end.absolutePath());
	if (!QFileInfo(folder).isDir())
		return tr("it is a symbolic link to '%1', whose folder '%2' does not exist")
			.arg(QDir::toNativeSeparators(end.absoluteFilePath()), QDir::toNativeSeparators(folder));
	return tr("it is a symbolic link to '%1', which does not exist").arg(QDir::toNativeSeparators(end.absoluteFilePath()));
}

/*! The refusal of a file that is there and no regular file (a link is followed to its end): QSettings
	would wait for ever on a FIFO. */
QString noFileRefusal(const QString & fileName) {
	const QFileInfo info(fileName);
	return info.exists() && !info.isFile() ? tr("it is no file") : QString();
}

/*! The refusal of the program's own file: noFileRefusal(), a link that leads to no file (the first
	write through it would create a file of the program's wherever the link's owner meant another one
	to be; every later start refuses that as holding no settings of the program), or a link to a file
	that holds no settings of the program (a user's text, another program's settings, an empty file):
	writing the settings through it would replace that file's bytes. */
QString ownFileRefusal(const QString & fileName) {
	const QString refusal = noFileRefusal(fileName);
	if (!refusal.isEmpty())
		return refusal;
	const QFileInfo info(fileName);
	const QString dangling = danglingLinkReason(info);
	if (!dangling.isEmpty())
		return dangling;
	if (info.isSymLink() && info.isFile() && !holdsProgramSettings(fileName))
		return tr("it is a link to '%1', which holds no settings of the program")
			.arg(QDir::toNativeSeparators(info.canonicalFilePath()));
	return QString();
}

/*! The refusal of the lock file QSettings takes beside the file it writes when that name stands
	for something else than a regular file of its own: the lock would wait for ever on a FIFO or a
	folder, and on a link of any kind (one to nothing as well: it is never taken for a stale lock),
	which the name itself is judged by, not the file it names. A lock file found there may be
	taken for stale and removed under a lock of its name + ".rmlock", which may be taken for stale
	in turn under a lock of its own name + ".rmlock", and so on: every level there is judged alike,
	up to the first name that is free. */
QString lockRefusal(const QString & fileName) {
	QFileInfo level(fileName + ".lock");
	// the names grow by one suffix a level: the folder takes names of limited length
	for (int depth = 0; depth < 64 && (level.exists() || level.isSymLink()); ++depth) {
		if (level.isSymLink() || !level.isFile())
			return tr("its lock file '%1' is no file").arg(QDir::toNativeSeparators(level.absoluteFilePath()));
		level.setFile(level.absoluteFilePath() + ".rmlock");
	}
	return QString();
}

/*! How long a write waits for the lock of the settings file, in ms: another process holds it only
	while it writes its settings; one left by a process that is gone is removed at once. */
const int LOCK_WAIT_MS = 3000;

/*! The refusal of a lock of the settings file that cannot be taken in time: held by another
	process all the while, or left by one that is gone and not removable (a folder nobody may
	change, a lock marked immutable). QSettings itself would wait for it for ever. Empty when it was
	taken (and given back: QSettings takes it itself), or when it cannot be made at all (a folder
	that is not there yet, missing rights): the write then gives its own reason. */
QString lockWaitRefusal(const QString & fileName) {
	const QString name = fileName + ".lock";
	QLockFile lock(name);
	if (lock.tryLock(LOCK_WAIT_MS)) {
		lock.unlock();
		return QString();
	}
	if (lock.error() != QLockFile::LockFailedError)
		return QString();
	qint64 pid = 0;
	QString host;
	QString application;
	if (lock.getLockInfo(&pid, &host, &application))
		return tr("its lock file '%1' of process %2 could not be taken within %3 s")
			.arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath())).arg(pid).arg(LOCK_WAIT_MS / 1000);
	return tr("its lock file '%1' could not be taken within %2 s")
		.arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath())).arg(LOCK_WAIT_MS / 1000);
}

} // namespace


QStringList SettingsWriteReason::userFilesOf(const QString & organization, const QString & application) {
	// the folder the store uses (also one set with QSettings::setPath()), learnt from a store of a
	// name no file has: nothing there is opened but that missing file
	const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
		QString(".settings-probe-%1").arg(QCoreApplication::applicationPid()));
	const QString root = QFileInfo(probe.fileName()).absolutePath();
	const QString extension = "." + QFileInfo(probe.fileName()).suffix();
	QStringList files;
	if (!application.isEmpty())
		files << root + "/" + organization + "/" + application + extension;
	files << root + "/" + organization + extension;
	return files;
}


void SettingsWriteReason::addProgramKeys(const QStringList & keys) {
	for (const QString & k : keys)
		if (!programKeys().contains(k))
			programKeys() << k;
}


void SettingsWriteReason::addProgramGroups(const QStringList & groups) {
	for (const QString & g : groups)
		if (!programGroups().contains(g))
			programGroups() << g;
}


QString SettingsWriteReason::storeRefusal(const QString & organization, const QString & application, QString * file) {
	QString refused;
	QString refusal = openRefusal(organization, application, &refused);
	if (refusal.isEmpty()) {
		refused = userFilesOf(organization, application).value(0);
		refusal = writeRefusal(refused);
	}
	if (file != nullptr)
		*file = refusal.isEmpty() ? QString() : refused;
	return refusal;
}


void SettingsWriteReason::keepAway(const QString & organization, const QString & application,
	const QString & file, const QString & refusal)
{
	keptAway().insert(organization + "/" + application,
		KeptAway{ file, refusal, userFilesOf(organization, application).value(0) });
}


QString SettingsWriteReason::openRefusal(const QString & organization, const QString & application, QString * file) {
	// while the private store is in use, what goes there is lost at exit: the refusal still holds
	const auto kept = keptAway().constFind(organization + "/" + application);
	if (kept != keptAway().constEnd() && kept->privateFile == userFilesOf(organization, application).value(0)) {
		if (file != nullptr)
			*file = kept->file;
		return kept->refusal;
	}
	// the organization's file is only read: only what is no file is refused there
	const QStringList files = userFilesOf(organization, application);
	for (int i = 0; i < files.size(); ++i) {
		const QString & name = files[i];
		const QString refusal = i == 0 && !application.isEmpty() ? ownFileRefusal(name) : noFileRefusal(name);
		if (!refusal.isEmpty()) {
			if (file != nullptr)
				*file = name;
			return refusal;
		}
	}
	return QString();
}


QString SettingsWriteReason::writeRefusal(const QString & fileName) {
	QString refusal = ownFileRefusal(fileName);
	if (refusal.isEmpty())
		refusal = lockRefusal(fileName);
	if (!refusal.isEmpty())
		return refusal;
	const QFileInfo info(fileName);
	if (info.isFile() && isWriteProtected(info))
		return tr("the file is write-protected");
	// QSettings waits for its lock without end, also when it is asked to write what it was given
	// before (its destructor does): what it would wait for is named before anything is set
	return lockWaitRefusal(fileName);
}


QString SettingsWriteReason::syncFailure(QSettings & settings) {
	settings.sync();
	return settings.status() == QSettings::AccessError ? of(settings.fileName()) : QString();
}


QString SettingsWriteReason::of(const QString & fileName) {
	QFileInfo info(fileName);
	if (info.isSymLink()) {
		// the settings are written through a link at their name: the checks are those of the file it names
		const QString dangling = danglingLinkReason(info);
		if (!dangling.isEmpty())
			return dangling;
		QFileInfo linked;
		linkEnd(info, linked);
		info = linked;
	}
	if (info.exists() && !info.isFile())
		return tr("it is no file");
	if (info.exists() && isWriteProtected(info))
		return tr("the file is write-protected");
	const QFileInfo dir(info.absolutePath());
	if (!dir.isDir())
		return dir.exists() ? tr("'%1' is no folder").arg(QDir::toNativeSeparators(dir.absoluteFilePath()))
							: tr("the folder '%1' cannot be created").arg(QDir::toNativeSeparators(dir.absoluteFilePath()));
	QFile probe(info.absolutePath() + "/." + info.fileName() + ".probe");
	// the settings are written to a new file in their folder, which then replaces the old one
	if (!probe.open(QIODevice::WriteOnly))
		return tr("no file can be created in its folder '%1': %2")
			.arg(QDir::toNativeSeparators(dir.absoluteFilePath()), probe.errorString());
	const QByteArray bytes(static_cast<int>(std::max<qint64>(info.size(), 1)), ' ');
	QString reason;
	if (probe.write(bytes) != bytes.size() || !probe.flush())
		reason = probe.errorString();
	probe.close();
	probe.remove();
	return reason.isEmpty() ? tr("the reason is not known") : reason;
}

} // namespace Panelo
