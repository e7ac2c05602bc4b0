#include "KorProjectPackage.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTemporaryDir>

#include <quazip/JlCompress.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "KorGuiUtils.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace KorProjectPackage {

namespace {

const char * const MATERIALS_REFERENCE = "${Project Directory}/materials/";
const char * const CLIMATE_REFERENCE = "${Project Directory}/climate/";

QString tr(const char * text) {
	return QCoreApplication::translate("KorProjectPackage", text);
}

QString toQString(const ZEK::Path & path) {
	return QString::fromStdString(path.str());
}

/*! The referenced file as the handler resolves it; a path whose placeholder has no value stays as
	stored, so that it is reported as a file that cannot be accessed. */
QString resolvedPath(const KorProjectHandler & handler, const ZEK::Path & path) {
	try {
		return toQString(handler.replacePathPlaceholders(path));
	}
	catch (ZEK::Exception &) {
		return toQString(path);
	}
}

/*! The absolute path without "." and ".." parts; two texts naming one file compare equal. */
QString cleanAbsolutePath(const QString & path) {
	return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

/*! The files copied into one folder of the collection: file name -> source path. A name may be
	taken by one source only; further references to the same source share the copy.
*/
class CopiedFiles {
public:
	explicit CopiedFiles(const QString & dir) : m_dir(dir) {}

	enum Result { Copied, Shared, Duplicate, CopyFailed };

	/*! Copies the source into the folder unless it is there already. */
	Result add(const QString & source) {
		const QString name = QFileInfo(source).fileName();
		const QString cleanSource = cleanAbsolutePath(source);
		if (QFileInfo::exists(destination(source)) || QFileInfo(destination(source)).isSymLink()) {
			const auto it = m_sources.find(name);
			if (it == m_sources.end() || it->second != cleanSource)
				return Duplicate;
			return Shared;
		}
		if (!QFile::copy(source, destination(source)))
			return CopyFailed;
		m_sources[name] = cleanSource;
		return Copied;
	}

	QString destination(const QString & source) const {
		return m_dir + "/" + QFileInfo(source).fileName();
	}

private:
	QString							m_dir;
	std::map<QString, QString>		m_sources;
};

/*! Shows the collection failure and removes the target directory with everything in it. */
bool collectionFailed(QWidget * parent, const QString & targetDir, const QString & message) {
	Panelo::Dialogs::critical(parent, tr("Export error"), message);
	Panelo::Directories::removeDirRecursively(targetDir);
	return false;
}

QString copyFailedMessage(const QString & source, const QString & destination) {
	return tr("Cannot copy file '%1' --> '%2'.").arg(source, destination);
}

/*! Copies the source into the folder of copies; the failure message ("%1" of duplicateText is the
	file name), empty on success. */
QString copyInto(CopiedFiles & copies, const QString & source, const QString & duplicateText) {
	switch (copies.add(source)) {
		case CopiedFiles::Duplicate :	return duplicateText.arg(QFileInfo(source).fileName());
		case CopiedFiles::CopyFailed :	return copyFailedMessage(source, copies.destination(source));
		default :						return QString();
	}
}

/*! True when path, with every link on the way resolved, lies inside the canonical directory. */
bool resolvesInside(const QString & path, const QString & canonicalDir) {
	// the deepest part of the path that is there already decides where the rest goes
	QString existing = path;
	while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
		const QString parent = QFileInfo(existing).path();
		if (parent == existing)
			return false;
		existing = parent;
	}
	const QString canonical = QFileInfo(existing).canonicalFilePath();	// empty for a dangling link
	return !canonical.isEmpty() && (canonical == canonicalDir || canonical.startsWith(canonicalDir + "/"));
}

/*! True when the entry is written below targetDir: a relative path without "..", no link. */
bool isSafeEntry(const QuaZipFileInfo64 & info, const QString & targetDir, const QString & canonicalTargetDir) {
	const QString & name = info.name;
	if (name.isEmpty() || name.startsWith('/') || name.startsWith('\\'))
		return false;
	if (name.size() > 1 && name[1] == ':' && name[0].isLetter())		// drive letter
		return false;
	for (const QString & part : name.split(QRegExp("[/\\\\]")))
		if (part == "..")
			return false;
	const quint32 unixFileType = (info.externalAttr >> 16) & 0170000;
	if (info.isSymbolicLink() || unixFileType == 0120000)
		return false;
	const QString destination = QDir::cleanPath(targetDir + "/" + name);
	if (!destination.startsWith(QDir::cleanPath(targetDir) + "/"))
		return false;
	return resolvesInside(destination, canonicalTargetDir);
}

/*! True when every entry of the archive may be extracted into the (existing) directory. */
bool allEntriesSafe(const QString & packageFile, const QString & targetDir) {
	const QString canonicalTargetDir = QFileInfo(targetDir).canonicalFilePath();
	if (canonicalTargetDir.isEmpty())
		return false;
	QuaZip zip(packageFile);
	if (!zip.open(QuaZip::mdUnzip))
		return false;
	bool safe = true;
	bool hasEntry = zip.goToFirstFile();
	while (safe && hasEntry) {
		QuaZipFileInfo64 info;
		safe = zip.getCurrentFileInfo(&info) && isSafeEntry(info, targetDir, canonicalTargetDir);
		hasEntry = zip.goToNextFile();
	}
	zip.close();
	return safe && zip.getZipError() == UNZ_OK;
}

quint32 readLE(const QByteArray & d, int pos, int width) {
	quint32 v = 0;
	for (int i = width - 1; i >= 0; --i)
		v = (v << 8) | static_cast<unsigned char>(d[pos + i]);
	return v;
}

/*! True when the local header of every entry agrees with its central directory record: the same
	name, and the same checksum and sizes unless the local header leaves them to a data descriptor
	(then it holds zeros). The reader trusts the central directory, so an entry whose local header
	says otherwise is a damaged package. Archives in the 64-bit format are left to the reader. */
bool localHeadersAgree(const QString & packageFile) {
	QFile f(packageFile);
	if (!f.open(QIODevice::ReadOnly))
		return false;
	const qint64 size = f.size();
	const qint64 tailSize = std::min<qint64>(size, 0xFFFF + 22);
	if (tailSize < 22 || !f.seek(size - tailSize))
		return false;
	const QByteArray tail = f.read(tailSize);
	const int end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
	if (end < 0 || end + 22 > tail.size())
		return false;
	const quint32 entries = readLE(tail, end + 10, 2);
	const quint32 centralSize = readLE(tail, end + 12, 4);
	const quint32 centralOffset = readLE(tail, end + 16, 4);
	if (entries == 0xFFFF || centralOffset == 0xFFFFFFFFu || centralSize == 0xFFFFFFFFu)
		return true;
	if (qint64(centralOffset) + centralSize > size || !f.seek(centralOffset))
		return false;
	const QByteArray central = f.read(centralSize);
	int at = 0;
	for (quint32 n = 0; n < entries; ++n) {
		if (at + 46 > central.size() || central.mid(at, 4) != QByteArray("PK\x01\x02", 4))
			return false;
		const quint32 crc = readLE(central, at + 16, 4);
		const quint32 packed = readLE(central, at + 20, 4);
		const quint32 unpacked = readLE(central, at + 24, 4);
		const int nameLength = int(readLE(central, at + 28, 2));
		const int recordLength = 46 + nameLength + int(readLE(central, at + 30, 2)) + int(readLE(central, at + 32, 2));
		const quint32 localOffset = readLE(central, at + 42, 4);
		if (at + recordLength > central.size())
			return false;
		const QByteArray name = central.mid(at + 46, nameLength);
		at += recordLength;
		if (packed == 0xFFFFFFFFu || unpacked == 0xFFFFFFFFu || localOffset == 0xFFFFFFFFu)
			continue;
		if (!f.seek(localOffset))
			return false;
		const QByteArray local = f.read(30 + nameLength);
		if (local.size() != 30 + nameLength || local.left(4) != QByteArray("PK\x03\x04", 4) || local.mid(30) != name)
			return false;
		const quint32 localCrc = readLE(local, 14, 4);
		const quint32 localPacked = readLE(local, 18, 4);
		const quint32 localUnpacked = readLE(local, 22, 4);
		const bool descriptor = (readLE(local, 6, 2) & 0x8) != 0;
		const bool same = localCrc == crc && localPacked == packed && localUnpacked == unpacked;
		const bool deferred = descriptor && localCrc == 0 && localPacked == 0 && localUnpacked == 0;
		if (!same && !deferred)
			return false;
	}
	return true;
}

/*! Above this many unpacked bytes a package is refused (projects hold text files and a few
	climate data sets, far below it). */
const qint64 MAX_UNPACKED_SIZE = qint64(4) * 1024 * 1024 * 1024;
/*! Above this many unpacked bytes the package may unpack to at most MAX_PACKING_RATIO times its
	own size: text compresses some ten times, a "zip bomb" a thousand times. */
const qint64 RATIO_CHECK_ABOVE = 16 * 1024 * 1024;
const qint64 MAX_PACKING_RATIO = 200;

/*! True when the sizes the entries announce, summed, are plausible for a project package. */
bool plausibleUnpackedSize(const QString & packageFile) {
	QuaZip zip(packageFile);
	if (!zip.open(QuaZip::mdUnzip))
		return false;
	qint64 total = 0;
	bool plausible = true;
	for (bool hasEntry = zip.goToFirstFile(); plausible && hasEntry; hasEntry = zip.goToNextFile()) {
		QuaZipFileInfo64 info;
		plausible = zip.getCurrentFileInfo(&info) && info.uncompressedSize <= quint64(MAX_UNPACKED_SIZE);
		if (plausible)
			total += qint64(info.uncompressedSize);
		plausible = plausible && total <= MAX_UNPACKED_SIZE;
	}
	zip.close();
	const qint64 packedSize = std::max<qint64>(QFileInfo(packageFile).size(), 1);
	return plausible && zip.getZipError() == UNZ_OK
		&& (total <= RATIO_CHECK_ABOVE || total / packedSize <= MAX_PACKING_RATIO);
}

/*! Writes the current entry of the open archive to destination; false when it cannot be read or
	written, when it gives more bytes than its header announced or fails its checksum. */
bool extractEntry(QuaZip & zip, const QuaZipFileInfo64 & info, const QString & destination) {
	QuaZipFile in(&zip);
	if (!in.open(QIODevice::ReadOnly))
		return false;
	QFile out(destination);
	if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
		return false;
	const quint64 announced = info.uncompressedSize;
	quint64 written = 0;
	QByteArray buffer(64 * 1024, '\0');
	bool ok = true;
	while (ok) {
		const qint64 n = in.read(buffer.data(), buffer.size());
		if (n <= 0) {
			ok = n == 0;
			break;
		}
		written += quint64(n);
		// an entry is never allowed to grow beyond what its header said
		ok = written <= announced && out.write(buffer.constData(), n) == n;
	}
	in.close();
	ok = ok && in.getZipError() == UNZ_OK && written == announced;
	out.close();
	return ok && out.error() == QFile::NoError;
}

/*! Extracts every entry below the (fresh, empty) staging directory; false after any failure.
	files receives the relative paths of the file entries, dirs those of the folder entries, both
	in the order of the archive. */
bool extractEntries(const QString & packageFile, const QString & stagingDir, QStringList & files, QStringList & dirs) {
	QuaZip zip(packageFile);
	if (!zip.open(QuaZip::mdUnzip))
		return false;
	bool ok = true;
	for (bool hasEntry = zip.goToFirstFile(); ok && hasEntry; hasEntry = zip.goToNextFile()) {
		QuaZipFileInfo64 info;
		ok = zip.getCurrentFileInfo(&info);
		if (!ok)
			break;
		const QString relative = QDir::cleanPath(info.name);
		const QString destination = stagingDir + "/" + relative;
		if (info.name.endsWith('/')) {
			ok = QDir().mkpath(destination);
			dirs << relative;
			continue;
		}
		// an entry of a name the package already used, as file or folder, is no sound package
		ok = !QFileInfo::exists(destination) && QDir().mkpath(QFileInfo(destination).absolutePath())
			&& extractEntry(zip, info, destination);
		files << relative;
	}
	zip.close();
	return ok && zip.getZipError() == UNZ_OK;
}


/*! The folders from dir up to (without) the first one that exists, deepest first. */
QStringList missingFolders(const QString & dir) {
	QStringList missing;
	for (QString d = QDir::cleanPath(QFileInfo(dir).absoluteFilePath()); !QFileInfo::exists(d) && !QFileInfo(d).isSymLink(); ) {
		missing << d;
		const QString parent = QFileInfo(d).path();
		if (parent == d)
			break;
		d = parent;
	}
	return missing;
}


/*! Removes the folders (deepest first) that are empty; a folder holding anything stays. */
void removeEmptyFolders(const QStringList & deepestFirst) {
	for (const QString & d : deepestFirst)
		QDir().rmdir(d);
}


/*! Moves the checked entries of a staging directory into the target directory. A file of the
	target is replaced only by a complete file (renamed over it) and only after the user agreed;
	nothing of the target is removed. Should a move fail, everything moved is undone: the files
	replaced get their old contents back, the files and folders made are removed.
*/
class StagedInstallation {
public:
	enum Result { Installed, Conflict, Declined, Failed };

	StagedInstallation(const QString & stagingDir, const QString & targetDir) :
		m_stagingDir(stagingDir), m_targetDir(QDir::cleanPath(targetDir))
	{}
	StagedInstallation(const StagedInstallation &) = delete;
	StagedInstallation & operator=(const StagedInstallation &) = delete;

	Result install(QWidget * parent, const QStringList & files, const QStringList & dirs) {
		// a target path where the package needs a folder (or a file) of another kind refuses it
		QStringList replaced;
		for (const QString & f : files) {
			if (!parentsAreFolders(f))
				return Conflict;
			const QFileInfo target(m_targetDir + "/" + f);
			if (target.isSymLink() || (target.exists() && !target.isFile()))
				return Conflict;
			if (target.exists())
				replaced << f;
		}
		for (const QString & d : dirs) {
			const QFileInfo target(m_targetDir + "/" + d);
			if (!parentsAreFolders(d) || (target.exists() && !target.isDir()))
				return Conflict;
		}
		if (!replaced.isEmpty() && !Panelo::Dialogs::question(parent, tr("Import project package"),
			tr("The directory '%1' already holds %2 of the files in the project package, among them '%3'. "
			   "Replace them with those of the package?").arg(m_targetDir).arg(replaced.size()).arg(replaced.front())))
		{
			return Declined;
		}

		const QString backupDir = m_stagingDir + "/.k6pp-replaced-files";
		bool ok = true;
		for (const QString & d : dirs)
			ok = ok && makeFolder(m_targetDir + "/" + d);
		for (int i = 0; ok && i < files.size(); ++i) {
			const QString & f = files[i];
			const QString target = m_targetDir + "/" + f;
			ok = makeFolder(QFileInfo(target).absolutePath());
			if (ok && QFileInfo::exists(target)) {
				// the old file stays reachable until the package's file has replaced it
				const QString backup = backupDir + "/" + f;
				ok = QDir().mkpath(QFileInfo(backup).absolutePath()) && hardLinkOrCopy(target, backup);
				if (ok)
					m_backups.push_back({ target, backup });
			}
			else if (ok)
				m_created << target;
			ok = ok && renameOver(m_stagingDir + "/" + f, target);
		}
		if (!ok) {
			undo();
			return Failed;
		}
		return Installed;
	}

private:
	/*! True when everything on the way to the relative path that exists already is a folder (or a
		link to one, which allEntriesSafe() has found to stay inside the target). */
	bool parentsAreFolders(const QString & relative) const {
		const QStringList parts = relative.split('/');
		QString path = m_targetDir;
		for (int i = 0; i + 1 < parts.size(); ++i) {
			path += "/" + parts[i];
			const QFileInfo info(path);
			if ((info.exists() || info.isSymLink()) && !info.isDir())
				return false;
		}
		return true;
	}

	bool makeFolder(const QString & dir) {
		const QStringList missing = missingFolders(dir);
		if (!QDir().mkpath(dir))
			return false;
		m_createdFolders = missing + m_createdFolders;	// deepest first
		return true;
	}

	static bool renameOver(const QString & source, const QString & target) {
		std::error_code ec;
		std::filesystem::rename(source.toStdString(), target.toStdString(), ec);
		return !ec || KorGuiUtils::copyReplacing(source, target);
	}

	static bool hardLinkOrCopy(const QString & source, const QString & target) {
		std::error_code ec;
		std::filesystem::create_hard_link(source.toStdString(), target.toStdString(), ec);
		return !ec || QFile::copy(source, target);
	}

	void undo() {
		for (const QString & f : m_created)
			QFile::remove(f);
		for (const auto & b : m_backups)
			if (!renameOver(b.second, b.first))
				ZEK::postMessage("Cannot restore '" + b.first.toStdString() + "', its previous contents are in '"
					+ b.second.toStdString() + "'.", ZEK::MessageType::Error, "[KorProjectPackage::extractProjectPackage]", -1);
		removeEmptyFolders(m_createdFolders);
	}

	QString										m_stagingDir;
	QString										m_targetDir;
	/*! Files of the target that did not exist before. */
	QStringList									m_created;
	/*! Folders made in the target, deepest first. */
	QStringList									m_createdFolders;
	/*! Replaced file -> its old contents. */
	std::vector<std::pair<QString, QString>>	m_backups;
};

} // namespace


bool collectProjectFiles(QWidget * parent, const KorProjectHandler & handler, const QString & targetDir,
	const KORVINA::Project & project)
{
	const QString materialsDir = targetDir + "/materials";
	const QString climateDir = targetDir + "/climate";
	QDir().mkpath(materialsDir);
	QDir().mkpath(climateDir);

	CopiedFiles materialCopies(materialsDir);
	std::vector<KORVINA::MaterialReference> materials;
	for (const KORVINA::MaterialReference & ref : project.m_materials.m_materials) {
		const QString source = resolvedPath(handler, ref.m_filename);
		if (!QFileInfo::exists(source))
			return collectionFailed(parent, targetDir, tr("Cannot open/access referenced material file '%1' [%2].")
				.arg(source, toQString(ref.m_filename)));
		const QString name = QFileInfo(source).fileName();
		const QString error = copyInto(materialCopies, source, tr("Duplicate material file '%1' referenced in project."));
		if (!error.isEmpty())
			return collectionFailed(parent, targetDir, error);
		KORVINA::MaterialReference packed = ref;
		packed.m_filename = KorGuiUtils::toPath(MATERIALS_REFERENCE + name);
		materials.push_back(packed);
	}

	// climate data files share one folder: one name may come from one place only
	CopiedFiles climateCopies(climateDir);
	const QString duplicateClimateFile = tr("Duplicate climate data file '%1' referenced in project.");
	std::vector<KORVINA::ClimateCond> climateConditions;
	for (const KORVINA::ClimateCond & cond : project.m_conditions.m_climateConditions) {
		if (cond.m_kind != KORVINA::ClimateCond::CK_TabulatedData) {
			climateConditions.push_back(cond);
			continue;
		}
		QString source = resolvedPath(handler, cond.m_filename);
		QString suffix;
		const int suffixStart = source.indexOf('?');
		if (suffixStart >= 0) {
			suffix = source.mid(suffixStart);
			source.truncate(suffixStart);
		}
		if (!QFileInfo::exists(source))
			return collectionFailed(parent, targetDir, tr("Cannot open/access referenced climate data file '%1' [%2].")
				.arg(source, toQString(cond.m_filename)));
		const QString name = QFileInfo(source).fileName();
		const QString error = copyInto(climateCopies, source, duplicateClimateFile);
		if (!error.isEmpty())
			return collectionFailed(parent, targetDir, error);
		KORVINA::ClimateCond packed = cond;
		packed.m_filename = KorGuiUtils::toPath(CLIMATE_REFERENCE + name + suffix);
		climateConditions.push_back(packed);
	}

	ZEK::Path climateContainer;
	if (project.m_init.m_climateDataFilePath.isValid()) {
		const QString source = resolvedPath(handler, project.m_init.m_climateDataFilePath);
		if (!QFileInfo::exists(source))
			return collectionFailed(parent, targetDir, tr("Cannot open/access referenced climate data container '%1' [%2].")
				.arg(source, toQString(project.m_init.m_climateDataFilePath)));
		const QString error = copyInto(climateCopies, source, duplicateClimateFile);
		if (!error.isEmpty())
			return collectionFailed(parent, targetDir, error);
		climateContainer = KorGuiUtils::toPath(CLIMATE_REFERENCE + QFileInfo(source).fileName());
	}

	const QString projectFile = handler.projectFile();
	const QString copiedProjectFile = targetDir + "/" + QFileInfo(projectFile).fileName();
	if (!QFile::copy(projectFile, copiedProjectFile))
		return collectionFailed(parent, targetDir, copyFailedMessage(projectFile, copiedProjectFile));

	try {
		KORVINA::Project packed;
		packed.readXML(KorGuiUtils::toPath(copiedProjectFile));
		packed.m_placeholders.clear();
		packed.clean();
		packed.m_init = project.m_init;
		packed.m_materials.m_materials = materials;
		packed.m_conditions.m_climateConditions = climateConditions;
		packed.m_init.m_climateDataFilePath = climateContainer;
		const std::string now = handler.currentTimeText().toStdString();
		packed.m_created = now;
		packed.m_lastEdited = now;
		const bool writeComplete = KorSettings::instance() != nullptr && KorSettings::instance()->m_writeCompleteProject;
		packed.writeXML(copiedProjectFile.toStdString(), writeComplete);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return collectionFailed(parent, targetDir, tr("Error processing copied project file."));
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[KorProjectPackage::collectProjectFiles]", -1);
		return collectionFailed(parent, targetDir, tr("Error processing copied project file."));
	}
	return true;
}


bool createProjectPackage(QWidget * parent, const KorProjectHandler & handler, const QString & packageFile,
	bool topFolder)
{
	const QFileInfo packageInfo(packageFile);
	const QString folder = packageInfo.absolutePath() + "/" + packageInfo.baseName() + "_folder2zip";
	if (QFileInfo::exists(folder)) {
		if (!Panelo::Dialogs::question(parent, tr("Export error"),
			tr("Export directory '%1' exists already. Overwrite?").arg(folder)))
		{
			return false;
		}
		Panelo::Directories::removeDirRecursively(folder);
		if (QFileInfo::exists(folder)) {
			Panelo::Dialogs::critical(parent, tr("Export error"),
				tr("Export directory cannot be removed (are files within directory still being used?). "
				   "Please remove directory manually and try again!"));
			return false;
		}
	}

	QDir().mkpath(folder);
	QString collectionDir = folder;
	if (topFolder) {
		collectionDir = folder + "/" + QFileInfo(handler.projectFile()).baseName() + "_package";
		QDir().mkpath(collectionDir);
	}
	if (!collectProjectFiles(parent, handler, collectionDir, handler.project()))
		return false;

	// an existing package of that name is replaced only by the complete new one
	QString partial = packageFile + ".writing";
	for (int n = 2; QFileInfo::exists(partial) || QFileInfo(partial).isSymLink(); ++n)
		partial = packageFile + ".writing" + QString::number(n);
	bool written = JlCompress::compressDir(partial, folder, true);
	Panelo::Directories::removeDirRecursively(folder);
	if (written) {
		std::error_code ec;
		std::filesystem::rename(partial.toStdString(), packageFile.toStdString(), ec);
		written = !ec;
	}
	if (!written && QFileInfo::exists(partial))
		QFile::remove(partial);
	if (!written) {
		Panelo::Dialogs::critical(parent, tr("Export error"), tr("Cannot create project package '%1'.").arg(packageFile));
		return false;
	}
	return true;
}


bool extractProjectPackage(QWidget * parent, const QString & packageFile, const QString & targetDir,
	QString & projectFile, bool version6)
{
	const QStringList madeFolders = missingFolders(targetDir);
	auto refuse = [&]() {
		removeEmptyFolders(madeFolders);
		Panelo::Dialogs::critical(parent, tr("Import error"), tr("Cannot extract project package '%1'.").arg(packageFile));
		return false;
	};
	// nothing is written unless every entry stays inside the target directory
	if (!QDir().mkpath(targetDir) || !allEntriesSafe(packageFile, targetDir) || !plausibleUnpackedSize(packageFile)
		|| !localHeadersAgree(packageFile))
		return refuse();

	// The package is unpacked and checked completely in a fresh folder of the target's file
	// system first; only a sound package gets moved into the target.
	StagedInstallation::Result result = StagedInstallation::Failed;
	QStringList files;
	{
		QTemporaryDir staging(QDir(targetDir).filePath(".k6pp-extract-XXXXXX"));
		QStringList dirs;
		if (staging.isValid() && extractEntries(packageFile, staging.path(), files, dirs) && !files.isEmpty())
			result = StagedInstallation(staging.path(), targetDir).install(parent, files, dirs);
	}
	if (result == StagedInstallation::Declined) {
		removeEmptyFolders(madeFolders);
		return false;
	}
	if (result != StagedInstallation::Installed)
		return refuse();

	const QString projectSuffix = version6 ? ".k6p" : ".kpj";
	for (const QString & file : files)
		if (file.endsWith(projectSuffix, Qt::CaseSensitive)) {
			projectFile = QDir::cleanPath(QDir(targetDir).absoluteFilePath(file));
			break;
		}
	return true;
}


bool extractIfProjectPackage(QWidget * parent, QString & fileName, bool askForProjectFile) {
	if (!fileName.endsWith(".k6pp", Qt::CaseSensitive))
		return true;

	QString startDir;
	if (KorSettings::instance() != nullptr && !KorSettings::instance()->m_recentProjects.isEmpty())
		startDir = QFileInfo(KorSettings::instance()->m_recentProjects.first()).absolutePath();

	QString chosenProjectFile;
	QString targetDir;
	if (askForProjectFile) {
		const QString baseName = QFileInfo(fileName).baseName();
		chosenProjectFile = Panelo::Dialogs::getSaveFileName(parent, tr("Specify KORVINA project file"),
			startDir.isEmpty() ? baseName : startDir + "/" + baseName,
			tr("KORVINA project files (*.k6p);;All files (*.*)"), KorGuiUtils::fileDialogOptions());
		if (chosenProjectFile.isEmpty())
			return false;
		if (!chosenProjectFile.endsWith(".k6p"))
			chosenProjectFile += ".k6p";
		targetDir = QFileInfo(chosenProjectFile).absolutePath();
	}
	else {
		targetDir = Panelo::Dialogs::getExistingDirectory(parent,
			tr("Select target directory to extract project package into"), startDir, KorGuiUtils::fileDialogOptions());
		if (targetDir.isEmpty())
			return false;
	}

	QString extractedProjectFile;
	if (!extractProjectPackage(parent, fileName, targetDir, extractedProjectFile, true))
		return false;
	if (extractedProjectFile.isEmpty()) {
		Panelo::Dialogs::critical(parent, tr("Import error"),
			tr("Project package does not contain a KORVINA project file (k6p file)."));
		return false;
	}
	if (!askForProjectFile) {
		fileName = extractedProjectFile;
		return true;
	}

	// the extracted file may already carry the chosen name; another file of the chosen name is
	// replaced only by the complete project file, renamed over it
	if (cleanAbsolutePath(extractedProjectFile) != cleanAbsolutePath(chosenProjectFile)) {
		std::error_code ec;
		if (QFileInfo(chosenProjectFile).isDir())
			ec = std::make_error_code(std::errc::is_a_directory);
		else
			std::filesystem::rename(extractedProjectFile.toStdString(), chosenProjectFile.toStdString(), ec);
		if (ec && KorGuiUtils::copyReplacing(extractedProjectFile, chosenProjectFile)) {
			QFile::remove(extractedProjectFile);
			ec.clear();
		}
		if (ec) {
			Panelo::Dialogs::critical(parent, tr("Write error"),
				tr("Cannot rename project file to target file (invalid file name?)."));
			return false;
		}
	}
	fileName = chosenProjectFile;
	return true;
}

} // namespace KorProjectPackage
