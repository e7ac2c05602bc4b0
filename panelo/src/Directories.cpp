/*
 * Works out where the program keeps its resources, user data, log, updates and temporary files,
 * and offers a few careful file operations. Resource paths hang off the directory of the
 * executable, the others off the standard locations of the platform. generateTempFileName() ties
 * the parts together: it tries tmpDir() first and a directory below userDataDir() second, each
 * time making the directory private, looking for a free name and probing it.
 */
#include "Panelo/Directories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <ZEK/MessageRouter.h>
#include <ZEK/MessageType.h>

#include <sys/stat.h>
#include <unistd.h>

namespace Panelo {

// Has to be set before the translation, log and temporary paths are asked for, as it becomes part
// of their names.
QString Directories::appname;

QString Directories::resourcesRootDir() {
	return QCoreApplication::applicationDirPath() + "/resources";
}

QString Directories::databasesDir() {
	return resourcesRootDir();
}

QString Directories::qtTranslationFilePath(const QString & langId) {
	return resourcesRootDir() + QString("/translations/qt_%1.qm").arg(langId);
}

QString Directories::appTranslationFilePath(const QString & langId) {
	return resourcesRootDir() + "/translations/" + appname + QString("_%1.qm").arg(langId);
}

QString Directories::userDataDir() {
	QString dir = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
	return QFileInfo(dir).absoluteFilePath();
}

QString Directories::updatesDir() {
	return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/updates");
}

QString Directories::globalLogFile() {
	return userDataDir() + "/" + appname + ".log";
}

QString Directories::tmpDir() {
	// one directory per user, so that users never share temporary files
	const QString location = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
	// makePrivateDir() refuses the empty path, which sends generateTempFileName() on to the user
	// data directory.
	if (location.isEmpty())
		return QString();
	QString name = appname.isEmpty() ? QString("Panelo") : appname;
	// For the user with id 1000 and the name "Demo" this gives "Demo-1000".
	name += "-" + QString::number(::geteuid());
	return location + "/" + name;
}

bool Directories::makePrivateDir(const QString & path) {
	if (path.isEmpty())
		return false;
	const QByteArray native = QFile::encodeName(path);
	struct stat st;
	// lstat() looks at the entry itself; stat() would follow a link and hide it from the check
	// below.
	if (::lstat(native.constData(), &st) != 0) {
		QFileInfo info(path);
		if (!QDir().mkpath(info.absolutePath()))
			return false;
		// The last part is made by mkdir() and not mkpath(), so that it is private from the start
		// and an entry that appeared meanwhile makes the call fail.
		if (::mkdir(native.constData(), 0700) != 0)
			return false;
		if (::lstat(native.constData(), &st) != 0)
			return false;
	}
	// a symbolic link or somebody else's directory could redirect or expose our files
	if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
		return false;
	// 077 selects the rights of group and others: 0755 leaves 055 and is tightened to 0700, while
	// 0700 leaves 0 and needs no change.
	if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
		return false;
	return true;
}

namespace {

/*! Counts on from n until base + "/zek_tmp" + n names no existing entry. */
QString nextFreeName(const QString & base, unsigned int & n) {
	QString candidate;
	do {
		++n;
		candidate = base + "/zek_tmp" + QString::number(n);
	} while (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink());
	return candidate;
}

/*! Creates the file exclusively and removes it again; true when that worked. */
bool probeWritable(const QString & path) {
	QFile f(path);
	// NewOnly makes opening fail if the file exists, so the probe never truncates or removes a
	// file of somebody else.
	if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
		return false;
	f.close();
	f.remove();
	return true;
}

} // namespace

QString Directories::generateTempFileName() {
	const char * const FUNC_ID = "[Directories::generateTempFileName]";
	unsigned int n = 0;
	QString base = tmpDir();
	const bool privateBase = makePrivateDir(base);
	QString candidate = nextFreeName(base, n);
	if (privateBase && probeWritable(candidate))
		return candidate;
	ZEK::postMessage(QString("Cannot write to temporary file '%1'").arg(candidate.trimmed()).toStdString(),
		ZEK::MessageType::Warning, FUNC_ID, -1);

	base = userDataDir() + "/tmp";
	if (!makePrivateDir(base)) {
		ZEK::postMessage(QString("Cannot create user-tmp directory '%1'").arg(base).toStdString(),
			ZEK::MessageType::Error, FUNC_ID, -1);
		return QString();
	}
	// n counts on from the first attempt: after zek_tmp1 there, the search here starts at
	// zek_tmp2.
	candidate = nextFreeName(base, n);
	if (probeWritable(candidate))
		return candidate;
	ZEK::postMessage(QString("Cannot write to temporary file '%1'").arg(candidate).toStdString(),
		ZEK::MessageType::Error, FUNC_ID, -1);
	return QString();
}

bool Directories::canCreateFile(const QString & path) {
	QFileInfo info(path);
	if (info.exists() || info.isSymLink())
		return false;
	return probeWritable(path);
}

bool Directories::removeDirRecursively(const QString & path) {
	QFileInfo root(path);
	if (root.isSymLink() || !root.isDir())
		return false;
	QDir dir(path);
	const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::System
		| QDir::NoDotAndDotDot, QDir::DirsFirst);
	for (const QFileInfo & e : entries) {
		// a link is removed as a link, whatever it points to
		if (e.isDir() && !e.isSymLink()) {
			// The first failure ends the whole removal; what was deleted before it stays deleted.
			if (!removeDirRecursively(e.absoluteFilePath()))
				return false;
		}
		else if (!QFile::remove(e.absoluteFilePath())) {
			return false;
		}
	}
	return dir.rmdir(path);
}

} // namespace Panelo
