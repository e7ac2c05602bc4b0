#include "KorProjectPackage.h"
#include "KorFileCopy.h"
#include "KorRunningSolverCheck.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QLockFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUuid>

#include <quazip/JlCompress.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/unzip.h>

#include <KORVINA/Project.h>
#include <PORA/KeywordList.h>
#include <PORA/Material.h>
#include <PORA/MaterialIdentification.h>
#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>
#include <ZEK/Exception.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/StringUtils.h>

#include "KorFollowedFolder.h"
#include "KorGuiUtils.h"
#include "KorProjectHandler.h"
#include "KorReportSettings.h"
#include "KorSettings.h"
#include "KorStaleTemporaries.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace KorProjectPackage {

/*! The record of an extraction (or copy) under way, in a folder every editor of the user shares:
	its target by real path, held by a lock while it lasts (also while held by an ExtractionUndo).
	An extraction into a folder above or below another one's target would take the other's files
	for the user's (and keep them as the old contents, or put them back over the user's), so
	extractions whose targets are nested go one at a time; the staging folders of the target find
	those into the same folder. */
class TargetRegistration {
public:
	TargetRegistration() = default;
	TargetRegistration(const TargetRegistration &) = delete;
	TargetRegistration & operator=(const TargetRegistration &) = delete;
	~TargetRegistration() {
		if (m_lock == nullptr)
			return;
		// the record goes first: a record without a held lock is a dead one
		QFile::remove(m_recordFile);
		QFile::remove(identityFile(m_recordFile));
		m_lock.reset();
	}

	/*! Registers the target (its real path) and returns the target of another extraction under
		way that lies above or below it (or is it); empty when there is none. False in ok when no
		record can be written. */
	QString registerTarget(const QString & canonicalTarget, bool & ok) {
		ok = false;
		const QString dir = registryFolder();
		if (dir.isEmpty() || !QDir().mkpath(dir))
			return QString();
		QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
		const QString id = QUuid::createUuid().toString(QUuid::Id128);
		m_lock = std::make_unique<QLockFile>(dir + "/" + id + ".lock");
		m_lock->setStaleLockTime(0);
		if (!m_lock->tryLock(0)) {
			m_lock.reset();
			return QString();
		}
		// written only while the lock is held: another one reading it sees a live record; the
		// target's identity first, so that the record follows the folder wherever it is moved
		m_recordFile = dir + "/" + id + ".target";
		const QByteArray ownIdentity = folderIdentity(canonicalTarget);
		QFile identity(identityFile(m_recordFile));
		if (!ownIdentity.isEmpty() && identity.open(QIODevice::WriteOnly | QIODevice::NewOnly))
			identity.write(ownIdentity);
		identity.close();
		QFile record(m_recordFile);
		if (!record.open(QIODevice::WriteOnly | QIODevice::NewOnly)
			|| record.write(QFile::encodeName(canonicalTarget)) != QFile::encodeName(canonicalTarget).size()
			|| !record.flush())
		{
			record.close();
			QFile::remove(m_recordFile);
			m_lock.reset();
			return QString();
		}
		record.close();
		ok = true;
		// registered before looking: of two starting together, each sees the other
		const QStringList records = QDir(dir).entryList({ "*.target" }, QDir::Files | QDir::Hidden);
		for (const QString & name : records) {
			const QString path = dir + "/" + name;
			if (path == m_recordFile)
				continue;
			QFile other(path);
			if (!other.open(QIODevice::ReadOnly))
				continue;
			QString otherTarget = QFile::decodeName(other.readAll());
			other.close();
			QLockFile otherLock(path.left(path.size() - int(qstrlen(".target"))) + ".lock");
			otherLock.setStaleLockTime(0);	// stale only when its process is gone
			// the other's target moved or renamed since no longer lies at its recorded path (which
			// may hold a new folder by now): it is nested with ours when it is ours or holds it
			QFile otherIdentityFile(identityFile(path));
			const QByteArray otherIdentity = otherIdentityFile.open(QIODevice::ReadOnly) ? otherIdentityFile.readAll()
				: QByteArray();
			bool movedAbove = false;
			if (!otherIdentity.isEmpty() && folderIdentity(otherTarget) != otherIdentity) {
				for (QString d = canonicalTarget; !movedAbove; ) {
					movedAbove = folderIdentity(d) == otherIdentity;
					const QString up = QFileInfo(d).path();
					if (up == d || up.isEmpty())
						break;
					d = up;
				}
				otherTarget = movedAbove ? canonicalTarget : QString();
			}
			const bool nested = !otherTarget.isEmpty() && (otherTarget == canonicalTarget
				|| otherTarget.startsWith(canonicalTarget + "/") || canonicalTarget.startsWith(otherTarget + "/")
				|| otherTarget == "/" || canonicalTarget == "/");
			// another editor removing the record of a dead one holds its lock for a moment only; a
			// live extraction holds it until it ends
			if (otherLock.tryLock(nested ? 300 : 0)) {
				// its process died: the record goes
				QFile::remove(path);
				QFile::remove(identityFile(path));
				otherLock.unlock();
				continue;
			}
			if (nested && otherLock.error() == QLockFile::LockFailedError && QFileInfo::exists(path))
				return otherTarget;
		}
		return QString();
	}

private:
	/*! The file holding the identity of the target of a record. */
	static QString identityFile(const QString & recordFile) {
		return recordFile.left(recordFile.size() - int(qstrlen(".target"))) + ".id";
	}

	/*! The folder's identity on its file system (device and inode); empty when it cannot be told. */
	static QByteArray folderIdentity(const QString & path) {
#ifdef Q_OS_UNIX
		struct stat info;
		if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
			return QByteArray();
		return QByteArray::number(qulonglong(info.st_dev)) + ":" + QByteArray::number(qulonglong(info.st_ino));
#else
		Q_UNUSED(path)
		return QByteArray();
#endif
	}

	static QString registryFolder() {
		// the user's own runtime folder (made private by Qt), shared by the user's editors
		const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
		return runtime.isEmpty() ? QString() : runtime + "/korvina-extractions";
	}

	std::unique_ptr<QLockFile>	m_lock;
	QString						m_recordFile;
};

/*! A file of the target that an extraction made, replaced or removed, and what it left there:
	taking the extraction back touches the file only while it holds just that. */
struct TouchedFile {
	enum Kind { Made, Replaced, Removed };
	Kind		kind;
	/*! The file in the target. */
	QString		path;
	/*! Where its old contents are kept (Replaced and Removed). */
	QString		backup;
	/*! What the extraction left at path (Made and Replaced; see contentStamp()); empty when not
		recorded (a staging folder of an older editor). A Removed file left nothing. */
	QByteArray	left;
};

/*! The folders of an extraction are followed by identity. */
using FollowedFolder = KorFollowedFolder;

/*! What an extraction did in its target, kept for an undo. */
struct ExtractionUndo::Data {
	/*! The staging folder holding the old contents, and its lock. */
	QString										stagingDir;
	/*! The target, where it lies now. */
	QString										targetDir;
	std::unique_ptr<QLockFile>					lock;
	/*! The staging folder followed wherever the user moves or renames it (or the target) meanwhile. */
	std::unique_ptr<FollowedFolder>				followed;
	/*! The target itself, followed on its own: the user may move the staging folder alone. */
	std::unique_ptr<FollowedFolder>				followedTarget;
	/*! The record of the extraction for extractions into nested folders. */
	std::unique_ptr<TargetRegistration>			registration;
	/*! The files made, replaced and removed, in that order of the extraction. */
	std::vector<TouchedFile>					files;
	/*! Folders made in the target, shallowest first. */
	QStringList									createdFolders;
	/*! The target folder and its parents made for the extraction, deepest first. */
	QStringList									madeFolders;
};

namespace {

const char * const MATERIALS_REFERENCE = "${Project Directory}/materials/";
const char * const CLIMATE_REFERENCE = "${Project Directory}/climate/";
const char * const DATABASES_REFERENCE = "${Project Directory}/databases/";
const char * const PROJECT_DIRECTORY_REFERENCE = "${Project Directory}/";
/*! The folder of the images the materials name, within "materials/". */
const char * const MATERIAL_IMAGES_FOLDER = "images";
/*! The placeholder of the project file's directory, which the program defines. */
const char * const PROJECT_DIRECTORY = "Project Directory";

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

	/*! Copies the source into the folder unless it is there already. Names are compared as a
		file system that ignores case would (as the package reader does): a name that differs
		from a copy's name only in case is a duplicate, too. With contents, those are written in
		place of the source's bytes. */
	Result add(const QString & source, const QByteArray * contents = nullptr) {
		const QString name = QFileInfo(source).fileName();
		const QString cleanSource = cleanAbsolutePath(source);
		const auto it = m_sources.find(name.toCaseFolded());
		if (it != m_sources.end()) {
			if (it->second.first != name || it->second.second != cleanSource) {
				m_twin = it->second.first;
				return Duplicate;
			}
			return Shared;
		}
		if (QFileInfo::exists(destination(source)) || QFileInfo(destination(source)).isSymLink())
			return Duplicate;
		if (!KorFileCopy::copyNewFile(source, destination(source), m_reason, contents))
			return CopyFailed;
		m_sources[name.toCaseFolded()] = { name, cleanSource };
		return Copied;
	}

	/*! After a Duplicate: the name of the copy it clashes with. */
	const QString & twin() const { return m_twin; }
	/*! After a CopyFailed: the system's reason. */
	const QString & reason() const { return m_reason; }

	QString destination(const QString & source) const {
		return m_dir + "/" + QFileInfo(source).fileName();
	}

private:
	QString										m_dir;
	/*! Case-folded file name -> (file name, source path). */
	std::map<QString, std::pair<QString, QString>>	m_sources;
	QString										m_twin;
	QString										m_reason;
};

/*! Shows the collection failure and removes the target directory with everything in it. */
bool collectionFailed(QWidget * parent, const QString & targetDir, const QString & message) {
	Panelo::Dialogs::critical(parent, tr("Export error"), message);
	Panelo::Directories::removeDirRecursively(targetDir);
	return false;
}

/*! The failure to copy source to destination, with the system's reason; a collection for a
	package (packageFile not empty) names the package, not the hidden folder it is put together in. */
QString copyFailedMessage(const QString & source, const QString & destination, const QString & reason,
	const QString & packageFile)
{
	if (!packageFile.isEmpty())
		return tr("Cannot create project package '%1': the file '%2' cannot be copied into it: %3.")
			.arg(QDir::toNativeSeparators(packageFile), QDir::toNativeSeparators(source), reason);
	return tr("Cannot copy file '%1' --> '%2': %3.").arg(source, destination, reason);
}

/*! Copies the source into the folder of copies; the failure message ("%1" of duplicateText is the
	file name), empty on success. */
QString copyInto(CopiedFiles & copies, const QString & source, const QString & duplicateText,
	const QString & packageFile, const QByteArray * contents = nullptr)
{
	switch (copies.add(source, contents)) {
		case CopiedFiles::Duplicate : {
			const QString name = QFileInfo(source).fileName();
			QString text = duplicateText.arg(name);
			if (!copies.twin().isEmpty() && copies.twin() != name)
				text += " " + tr("Its name differs only in case from '%1', and a package cannot hold both.").arg(copies.twin());
			return text;
		}
		case CopiedFiles::CopyFailed :
			return copyFailedMessage(source, copies.destination(source), copies.reason(), packageFile);
		default :						return QString();
	}
}

/*! The image a material file names (IMAGE in its identification section), found as the material
	reader finds it: the text of the file and where each IMAGE value lies in it. Files of another
	form than the version-6 text form name no image. */
class MaterialImageReference {
public:
	/*! Reads the material file; false when it cannot be read. */
	bool read(const QString & materialFile) {
		QFile file(materialFile);
		if (!file.open(QIODevice::ReadOnly))
			return false;
		m_text = file.readAll();
		m_values.clear();
		// the header of the version-6 text form: magic numbers and version, 16 bytes
		if (!m_text.startsWith("K6MA"))
			return true;
		std::vector<std::string> sections;
		for (int i = 0; i <= PORA::KeywordList::MaxIndex("Material::Sections"); ++i)
			sections.push_back(PORA::KeywordList::Keyword("Material::Sections", i));
		const std::string identification = sections[PORA::Material::MS_IDENTIFICATION];
		const std::string imageKeyword = PORA::KeywordList::Keyword("MaterialIdentification::Ident",
			PORA::MaterialIdentification::ID_IMAGE);
		std::string section;
		for (int start = std::min(16, int(m_text.size())); start < m_text.size(); ) {
			int end = m_text.indexOf('\n', start);
			if (end < 0)
				end = m_text.size();
			const std::string line = m_text.mid(start, end - start).toStdString();
			const std::size_t first = line.find_first_not_of(ZEK::BLANKS);
			if (first != std::string::npos && line[first] != ';' && line[first] != '#') {
				std::string candidate = ZEK::trimmed(line, ZEK::BLANKS);
				ZEK::extractSectionTitle(candidate);
				const std::size_t equals = line.find('=');
				if (std::find(sections.begin(), sections.end(), candidate) != sections.end())
					section = candidate;
				else if (section == identification && equals != std::string::npos
					&& ZEK::trimmed(line.substr(0, equals), ZEK::BLANKS) == imageKeyword)
				{
					// the value without the blanks around it; an empty one at the place after "="
					const std::size_t from = line.find_first_not_of(ZEK::BLANKS, equals + 1);
					if (from == std::string::npos)
						m_values.push_back({ start + int(equals) + 1, 0 });
					else
						m_values.push_back({ start + int(from), int(line.find_last_not_of(ZEK::BLANKS) + 1 - from) });
				}
			}
			start = end + 1;
		}
		return true;
	}

	/*! The image named, as the reader keeps it (the last IMAGE line counts); empty when none. */
	ZEK::Path image() const {
		if (m_values.empty())
			return ZEK::Path();
		return ZEK::Path(m_text.mid(m_values.back().first, m_values.back().second).trimmed().toStdString());
	}

	/*! The text of the file with every IMAGE value replaced by reference. */
	QByteArray textNaming(const QString & reference) const {
		QByteArray text = m_text;
		for (auto it = m_values.rbegin(); it != m_values.rend(); ++it)
			text.replace(it->first, it->second, reference.toUtf8());
		return text;
	}

private:
	QByteArray						m_text;
	/*! Byte offset and length of every IMAGE value of the identification section. */
	std::vector<std::pair<int, int>>	m_values;
};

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

/*! The path of the first link on the way from the target (its clean path and its real path) to
	the relative path (with withLast the path itself included) that leads out of the target; empty
	when there is none. */
QString linkOnTheWayOutside(const QString & targetDir, const QString & canonicalTargetDir, const QString & relative,
	bool withLast)
{
	const QStringList parts = relative.split('/');
	QString path = targetDir;
	for (int i = 0; i < parts.size() - (withLast ? 0 : 1); ++i) {
		path += "/" + parts[i];
		const QFileInfo info(path);
		if (!info.isSymLink()) {
			if (!info.exists())
				return QString();
			continue;
		}
		const QString canonical = info.canonicalFilePath();	// empty for a dangling link
		if (canonicalTargetDir.isEmpty() || canonical.isEmpty()
			|| (canonical != canonicalTargetDir && !canonical.startsWith(canonicalTargetDir + "/")))
		{
			return path;
		}
	}
	return QString();
}

/*! The path as the file system receives it: the very bytes QFile hands to the kernel, so that a
	path checked with QFileInfo and one renamed with std::filesystem are the same path. */
fs::path nativePath(const QString & path) {
	const QByteArray bytes = QFile::encodeName(path);
	return fs::path(std::string(bytes.constData(), std::size_t(bytes.size())));
}

/*! The longest name of one file or folder most file systems take, in bytes. */
const int MAX_NAME_BYTES = 255;

/*! Name prefix of the hidden staging folders inside the target directory. */
const char * const STAGING_PREFIX = ".k6pp-extract-";
/*! The name of the hidden folder an export puts its package together in, before six random characters. */
const char * const EXPORT_STAGING_PREFIX = ".k6pp-export-";
/*! The folders of a staging folder holding the old contents of the files replaced and removed,
	each below its path relative to the target. */
const char * const REPLACED_FOLDER = "replaced";
const char * const REMOVED_FOLDER = "removed";

/*! The names a solver run or a co-simulation instance keeps for itself in its output root (in a
	project folder, the folder named after the project): the run lock, the mark of a co-simulation
	output root, and the place and journals of the earlier results being moved or restored. A
	planted one would defeat the lock or have the next run move files that are not its own. */
const char * const OUTPUT_ROOT_NAMES[] = { ZEK::OutputRootLock::FILE_NAME, ".korvina-fmu-output", ".previous-results",
	".previous-results.id", "restoring-results.id" };

/*! True for a name the program keeps for itself in a project folder: a staging folder of an
	extraction (in any case), a temporary file of a file being saved ("<name>.tmp<pid>",
	".<kind>.tmp<pid>-<n>"), which the program removes once its process is gone, or a name of
	OUTPUT_ROOT_NAMES (in any case). */
bool isProgramsOwnName(const QString & part) {
	static const QRegularExpression temporary("^(?:.+\\.tmp[0-9]{1,9}|\\.(?:[^.]*\\.)?tmp[0-9]{1,9}-[0-9]{1,20})$");
	return part.startsWith(STAGING_PREFIX, Qt::CaseInsensitive) || temporary.match(part).hasMatch()
		|| std::any_of(std::begin(OUTPUT_ROOT_NAMES), std::end(OUTPUT_ROOT_NAMES),
			[&part](const char * own) { return part.compare(QLatin1String(own), Qt::CaseInsensitive) == 0; });
}

/*! Why the entry name, as stored in the archive (raw) and as the reader decoded it, does not name a
	file or folder below the target; empty when it does: a relative path of non-empty parts other
	than "." and "..", "/" as the only separator, no control character (NUL included, see
	isControlCharacter()), no backslash, no drive letter, no part longer than a file system takes,
	no part that is a name the program keeps for itself (isProgramsOwnName()), and decoded text
	that gives back exactly the stored bytes as a file name (so that the name checked is the name
	written). The package writer applies the same rule to every name it writes. */
QString entryNameProblem(const QByteArray & raw, const QString & decoded) {
	if (raw.isEmpty() || raw.startsWith('/'))
		return tr("it is empty or an absolute path");
	for (const char c : raw) {
		const unsigned char u = static_cast<unsigned char>(c);
		if (u < 0x20 || u == 0x7F)
			return tr("it holds a control character");
		if (c == '\\')
			return tr("it holds a backslash");
	}
	if (raw.size() > 1 && raw[1] == ':' && QChar::fromLatin1(raw[0]).isLetter())
		return tr("it begins with a drive letter");
	if (QFile::encodeName(decoded) != raw)
		return tr("its bytes do not read back as the same file name");
	if (holdsControlCharacter(decoded))
		return tr("it holds a control character");
	QByteArray path = raw;
	if (path.endsWith('/'))
		path.chop(1);
	for (const QByteArray & part : path.split('/')) {
		if (part.isEmpty() || part == "." || part == "..")
			return tr("it has an empty, \".\" or \"..\" part");
		if (part.size() > MAX_NAME_BYTES)
			return tr("a part of it is longer than %1 bytes").arg(MAX_NAME_BYTES);
		if (isProgramsOwnName(QFile::decodeName(part)))
			return tr("a part of it is a name the program keeps for its own files");
	}
	return QString();
}

/*! One entry of a package as its central directory lists it. */
struct PackageEntry {
	/*! The relative path, without a trailing "/". */
	QString		name;
	bool		folder = false;
};

/*! Spellings of the paths a package uses, compared as a file system that ignores case would:
	two entries (or the folders on their way) whose names differ only in case are refused, as is
	an entry listed twice or a name used for a file and a folder. */
class PackageNames {
public:
	bool add(const QString & name, bool folder) {
		const QStringList parts = name.split('/');
		QString path;
		for (int i = 0; i < parts.size(); ++i) {
			path += (i == 0 ? QString() : QString("/")) + parts[i];
			const bool last = i + 1 == parts.size();
			const bool isFolder = !last || folder;
			const QString key = path.toCaseFolded();
			const auto it = m_names.find(key);
			if (it == m_names.end()) {
				m_names.insert(key, Name{ path, isFolder });
				continue;
			}
			// a folder may appear on the way to many entries and as an entry of its own
			if (it->spelling != path || !it->folder || !isFolder || (last && !folder))
				return false;
		}
		return true;
	}

private:
	struct Name {
		QString		spelling;
		bool		folder;
	};
	QHash<QString, Name>	m_names;
};

/*! Above this many unpacked bytes a package is refused (projects hold text files and a few
	climate data sets, far below it). */
const qint64 MAX_UNPACKED_SIZE = qint64(4) * 1024 * 1024 * 1024;
/*! Above this many unpacked bytes the package may unpack to at most MAX_PACKING_RATIO times its
	own size: text compresses some ten times, a "zip bomb" a thousand times. */
const qint64 RATIO_CHECK_ABOVE = 16 * 1024 * 1024;
const qint64 MAX_PACKING_RATIO = 200;

/*! Lists the entries of the archive; false unless every entry may be extracted into the
	(existing) directory: a safe name (entryNameProblem()), no link, no name twice in any case, and
	sizes that add up to what a project package can plausibly hold. */
bool listSafeEntries(const QString & packageFile, const QString & targetDir, std::vector<PackageEntry> & entries,
	QString & reason)
{
	const QString canonicalTargetDir = QFileInfo(targetDir).canonicalFilePath();
	if (canonicalTargetDir.isEmpty()) {
		reason = tr("The folder '%1' cannot be made.").arg(targetDir);
		return false;
	}
	QuaZip zip(packageFile);
	if (!zip.open(QuaZip::mdUnzip)) {
		reason = tr("The file is not a readable zip archive.");
		return false;
	}
	// names are shown with their control characters made visible
	auto shown = [](const QByteArray & raw) {
		return withControlsVisible(QString::fromUtf8(raw));
	};
	PackageNames names;
	qint64 total = 0;
	bool safe = true;
	// the longest path the installation makes of an entry: it is unpacked to
	// "<target>/.k6pp-extract-XXXXXX/entries/<name>", the old contents of a file it replaces (or
	// removes) are kept at ".../replaced/<name>" (".../removed/<name>"), it is moved to "<target>/<name>"
	const int longestSubfolder = int(std::max({ qstrlen("entries"), qstrlen(REPLACED_FOLDER), qstrlen(REMOVED_FOLDER) }));
	const int stagingPathBytes = QFile::encodeName(QDir::cleanPath(targetDir)).size() + 1 + int(qstrlen(STAGING_PREFIX)) + 6
		+ 1 + longestSubfolder + 1;
	for (bool hasEntry = zip.goToFirstFile(); safe && hasEntry; hasEntry = zip.goToNextFile()) {
		QuaZipFileInfo64 info;
		unz_file_info64 rawInfo;
		safe = zip.getCurrentFileInfo(&info)
			&& unzGetCurrentFileInfo64(zip.getUnzFile(), &rawInfo, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
		if (!safe) {
			reason = tr("The package's list of entries cannot be read.");
			break;
		}
		QByteArray raw(int(rawInfo.size_filename), '\0');
		if (unzGetCurrentFileInfo64(zip.getUnzFile(), &rawInfo, raw.data(), uLong(raw.size()), nullptr, 0, nullptr, 0) != UNZ_OK) {
			reason = tr("The package's list of entries cannot be read.");
			safe = false;
			break;
		}
		const QString problem = entryNameProblem(raw, info.name);
		if (!problem.isEmpty()) {
			reason = tr("The entry '%1' is not a plain relative file name: %2.").arg(shown(raw), problem);
			safe = false;
			break;
		}
		const quint32 unixFileType = (info.externalAttr >> 16) & 0170000;
		if (info.isSymbolicLink() || unixFileType == 0120000) {
			reason = tr("The entry '%1' is a link.").arg(info.name);
			safe = false;
			break;
		}
		// the reader unpacks stored and deflated entries without a password, into the staging
		// folder, whose paths the file system must take
		if (info.isEncrypted())
			reason = tr("The entry '%1' is encrypted: the package cannot be unpacked.").arg(info.name);
		else if (info.method != 0 && info.method != Z_DEFLATED)
			reason = tr("The entry '%1' is packed by a method the package reader does not know (method %2).")
				.arg(info.name).arg(info.method);
		else if (stagingPathBytes + raw.size() >= PATH_MAX)
			reason = tr("The entry '%1' makes a path longer than the file system takes.").arg(info.name);
		if (!reason.isEmpty()) {
			safe = false;
			break;
		}
		PackageEntry entry;
		entry.folder = info.name.endsWith('/');
		entry.name = entry.folder ? info.name.left(info.name.size() - 1) : info.name;
		if (!names.add(entry.name, entry.folder))
			reason = tr("The entry '%1' is listed twice, or its name differs from another entry's only in case.").arg(info.name);
		else if (!resolvesInside(QDir::cleanPath(targetDir) + "/" + entry.name, canonicalTargetDir))
			reason = tr("The entry '%1' would be written outside the folder '%2'.").arg(info.name, targetDir);
		safe = reason.isEmpty() && info.uncompressedSize <= quint64(MAX_UNPACKED_SIZE);
		if (safe)
			total += qint64(info.uncompressedSize);
		safe = safe && total <= MAX_UNPACKED_SIZE;
		entries.push_back(entry);
	}
	zip.close();
	const qint64 packedSize = std::max<qint64>(QFileInfo(packageFile).size(), 1);
	const bool sizesPlausible = total <= MAX_UNPACKED_SIZE
		&& (total <= RATIO_CHECK_ABOVE || total / packedSize <= MAX_PACKING_RATIO);
	if (safe && zip.getZipError() != UNZ_OK)
		reason = tr("The package's list of entries cannot be read.");
	else if (reason.isEmpty() && (!safe || !sizesPlausible))
		reason = tr("The package would unpack to more than a project can hold.");
	return reason.isEmpty();
}

quint64 readLE(const QByteArray & d, qint64 pos, int width) {
	quint64 v = 0;
	for (int i = width - 1; i >= 0; --i)
		v = (v << 8) | static_cast<unsigned char>(d[int(pos + i)]);
	return v;
}

/*! The 64-bit values of a zip64 extra field (id 1) among the extra fields: those of the 32-bit
	fields that hold 0xFFFFFFFF, in their order; false when the field is missing or short. */
bool zip64Values(const QByteArray & extra, std::vector<quint64 *> wanted) {
	if (wanted.empty())
		return true;
	for (int at = 0; at + 4 <= extra.size(); ) {
		const int id = int(readLE(extra, at, 2));
		const int length = int(readLE(extra, at + 2, 2));
		if (at + 4 + length > extra.size())
			return false;
		if (id == 1) {
			if (length < 8 * int(wanted.size()))
				return false;
			for (std::size_t i = 0; i < wanted.size(); ++i)
				*wanted[i] = readLE(extra, at + 4 + 8 * qint64(i), 8);
			return true;
		}
		at += 4 + length;
	}
	return false;
}

/*! True when the local header of every entry agrees with its central directory record: the same
	name, and the same checksum and sizes, except that a local header that leaves them to a data
	descriptor may hold 0 in any of these fields. The reader trusts the central directory, so an
	entry whose local header says otherwise is a damaged package. Archives in the 64-bit format
	are checked the same way, with the sizes and offsets of their zip64 records. */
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
	quint64 entries = readLE(tail, end + 10, 2);
	quint64 centralSize = readLE(tail, end + 12, 4);
	quint64 centralOffset = readLE(tail, end + 16, 4);
	const qint64 endAt = size - tailSize + end;
	// a zip64 archive has its end record located just before the classic one
	QByteArray locator;
	if (endAt >= 20 && f.seek(endAt - 20))
		locator = f.read(20);
	const bool zip64 = locator.size() == 20 && locator.left(4) == QByteArray("PK\x06\x07", 4);
	if (zip64) {
		const quint64 recordAt = readLE(locator, 8, 8);
		if (recordAt + 56 > quint64(endAt) || !f.seek(qint64(recordAt)))
			return false;
		const QByteArray record = f.read(56);
		if (record.size() != 56 || record.left(4) != QByteArray("PK\x06\x06", 4))
			return false;
		entries = readLE(record, 32, 8);
		centralSize = readLE(record, 40, 8);
		centralOffset = readLE(record, 48, 8);
	}
	else if (entries == 0xFFFF || centralOffset == 0xFFFFFFFFu || centralSize == 0xFFFFFFFFu)
		return false;
	if (centralOffset > quint64(size) || centralSize > quint64(size) - centralOffset || !f.seek(qint64(centralOffset)))
		return false;
	const QByteArray central = f.read(qint64(centralSize));
	if (quint64(central.size()) != centralSize)
		return false;
	int at = 0;
	for (quint64 n = 0; n < entries; ++n) {
		if (at + 46 > central.size() || central.mid(at, 4) != QByteArray("PK\x01\x02", 4))
			return false;
		const quint64 crc = readLE(central, at + 16, 4);
		quint64 packed = readLE(central, at + 20, 4);
		quint64 unpacked = readLE(central, at + 24, 4);
		const int nameLength = int(readLE(central, at + 28, 2));
		const int extraLength = int(readLE(central, at + 30, 2));
		const int recordLength = 46 + nameLength + extraLength + int(readLE(central, at + 32, 2));
		quint64 localOffset = readLE(central, at + 42, 4);
		if (at + recordLength > central.size())
			return false;
		const QByteArray name = central.mid(at + 46, nameLength);
		std::vector<quint64 *> wide;
		for (quint64 * v : { &unpacked, &packed, &localOffset })
			if (*v == 0xFFFFFFFFu)
				wide.push_back(v);
		if (!zip64Values(central.mid(at + 46 + nameLength, extraLength), wide))
			return false;
		at += recordLength;
		if (localOffset + 30 + quint64(nameLength) > quint64(size) || !f.seek(qint64(localOffset)))
			return false;
		QByteArray local = f.read(30 + nameLength);
		if (local.size() != 30 + nameLength || local.left(4) != QByteArray("PK\x03\x04", 4) || local.mid(30) != name)
			return false;
		const quint64 localCrc = readLE(local, 14, 4);
		quint64 localPacked = readLE(local, 18, 4);
		quint64 localUnpacked = readLE(local, 22, 4);
		if (localPacked == 0xFFFFFFFFu || localUnpacked == 0xFFFFFFFFu) {
			// a local zip64 field holds both sizes, the unpacked one first
			const int localExtraLength = int(readLE(local, 28, 2));
			const QByteArray localExtra = f.read(localExtraLength);
			if (localExtra.size() != localExtraLength || !zip64Values(localExtra, { &localUnpacked, &localPacked }))
				return false;
		}
		// with a data descriptor (bit 3) a writer may leave each field 0 and fill in the others
		// (Info-ZIP's "zip -fd" leaves the checksum and the packed size open, not the unpacked size)
		const bool descriptor = (readLE(local, 6, 2) & 0x8) != 0;
		auto agrees = [descriptor](quint64 localValue, quint64 centralValue) {
			return localValue == centralValue || (descriptor && localValue == 0);
		};
		if (!agrees(localCrc, crc) || !agrees(localPacked, packed) || !agrees(localUnpacked, unpacked))
			return false;
	}
	return true;
}

/*! Progress of a long extraction with a Cancel button; the window repaints meanwhile. The
	dialog shows up only when the work takes a while. */
class ExtractionProgress {
public:
	ExtractionProgress(QWidget * parent, int steps) :
		m_dialog(tr("Extracting project package..."), tr("Cancel"), 0, std::max(steps, 1), parent)
	{
		m_dialog.setWindowModality(Qt::WindowModal);
		m_dialog.setMinimumDuration(700);
		m_dialog.setAutoClose(false);
		m_dialog.setAutoReset(false);
		m_dialog.setValue(0);
		m_clock.start();
	}

	/*! Counts one step; false once the user has cancelled. */
	bool step() {
		++m_done;
		if (m_done == 1 || m_clock.elapsed() >= 50) {
			m_clock.restart();
			m_dialog.setValue(std::min(m_done, m_dialog.maximum()));
			// until the dialog is up, the clicks into the window wait
			QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
				: QEventLoop::ExcludeUserInputEvents);
		}
		return !m_dialog.wasCanceled();
	}
	bool cancelled() const { return m_dialog.wasCanceled(); }

private:
	QProgressDialog		m_dialog;
	QElapsedTimer		m_clock;
	int					m_done = 0;
};

/*! Writes the current entry of the open archive to destination; false when it cannot be read or
	written, when it gives more bytes than its header announced or fails its checksum. */
bool extractEntry(QuaZip & zip, const QString & destination) {
	QuaZipFileInfo64 info;
	if (!zip.getCurrentFileInfo(&info))
		return false;
	QuaZipFile in(&zip);
	if (!in.open(QIODevice::ReadOnly))
		return false;
	QFile out(destination);
	if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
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

/*! Extracts the listed entries (in the archive's order) below the fresh, empty staging directory;
	false after any failure or when cancelled. */
bool extractEntries(const QString & packageFile, const std::vector<PackageEntry> & entries, const QString & stagingDir,
	ExtractionProgress & progress)
{
	QuaZip zip(packageFile);
	if (!zip.open(QuaZip::mdUnzip))
		return false;
	QSet<QString> madeFolders;
	auto makeFolder = [&](const QString & dir) {
		if (madeFolders.contains(dir))
			return true;
		madeFolders.insert(dir);
		return QDir().mkpath(dir);
	};
	bool ok = true;
	std::size_t i = 0;
	for (bool hasEntry = zip.goToFirstFile(); ok && hasEntry; hasEntry = zip.goToNextFile(), ++i) {
		ok = i < entries.size() && progress.step();
		if (!ok)
			break;
		const PackageEntry & entry = entries[i];
		const QString destination = stagingDir + "/" + entry.name;
		if (entry.folder)
			ok = makeFolder(destination);
		else
			ok = makeFolder(QFileInfo(destination).path()) && extractEntry(zip, destination);
	}
	zip.close();
	return ok && i == entries.size() && zip.getZipError() == UNZ_OK;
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


/*! Makes the folder dir and the missing ones above it; false when one cannot be made, reason then
	names it and the system's reason (a link leading nowhere is named as such). */
bool makeFolderPath(const QString & dir, QString & reason) {
	QStringList missing = missingFolders(dir);
	// the first one that exists, a link to nothing, is no folder to make anything in
	const QString existing = missing.isEmpty() ? QDir::cleanPath(QFileInfo(dir).absoluteFilePath())
		: QFileInfo(missing.back()).path();
	if (QFileInfo(existing).isSymLink() && !QFileInfo::exists(existing)) {
		reason = tr("The folder '%1' cannot be made: '%2' is a link leading nowhere.")
			.arg(QDir::toNativeSeparators(dir), QDir::toNativeSeparators(existing));
		return false;
	}
#ifdef Q_OS_UNIX
	for (int i = int(missing.size()) - 1; i >= 0; --i) {
		if (::mkdir(QFile::encodeName(missing[i]).constData(), 0777) != 0 && errno != EEXIST) {
			const int error = errno;
			reason = tr("The folder '%1' cannot be made: %2.")
				.arg(QDir::toNativeSeparators(missing[i]), QString::fromLocal8Bit(std::strerror(error)));
			return false;
		}
	}
#else
	QDir().mkpath(dir);
#endif
	if (!QFileInfo(dir).isDir()) {
		reason = tr("The folder '%1' cannot be made: %2.").arg(QDir::toNativeSeparators(dir),
			QString::fromLocal8Bit(std::strerror(ENOTDIR)));
		return false;
	}
	return true;
}


#ifdef Q_OS_UNIX
/*! A folder open by its descriptor, closed at the end of the scope. */
class OpenFolder {
public:
	explicit OpenFolder(int fd) : m_fd(fd) {}
	~OpenFolder() {
		if (m_fd >= 0)
			::close(m_fd);
	}
	OpenFolder(const OpenFolder &) = delete;
	OpenFolder & operator=(const OpenFolder &) = delete;
	int fd() const { return m_fd; }
private:
	int m_fd;
};

/*! The device and inode of what lies at the name in the folder (a link not followed); false when
	nothing is there. */
bool entryAt(int folder, const QByteArray & name, struct stat & st) {
	return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

/*! Removes the folder of that name in the folder open at parent with all it holds, each step made
	in the folder opened (what is below is never reached through a link: a link goes as a link),
	the folder itself only while its name still leads to it; with identity only when it is that
	folder. False when anything of it stays. */
bool removeTreeAt(int parent, const QByteArray & name, const struct stat * identity = nullptr) {
	const OpenFolder folder(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
	struct stat own;
	if (folder.fd() < 0 || ::fstat(folder.fd(), &own) != 0
		|| (identity != nullptr && (own.st_dev != identity->st_dev || own.st_ino != identity->st_ino)))
	{
		return false;
	}
	std::vector<QByteArray> entries;
	const int listFd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (DIR * dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
		while (const struct dirent * e = ::readdir(dir))
			if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
				entries.emplace_back(e->d_name);
		::closedir(dir);
	}
	else if (listFd >= 0)
		::close(listFd);
	bool ok = true;
	for (const QByteArray & entry : entries) {
		struct stat st;
		if (!entryAt(folder.fd(), entry, st))
			continue;
		if (S_ISDIR(st.st_mode))
			ok = removeTreeAt(folder.fd(), entry, &st) && ok;
		else
			ok = ::unlinkat(folder.fd(), entry.constData(), 0) == 0 && ok;
	}
	struct stat atName;
	return ok && entryAt(parent, name, atName) && atName.st_dev == own.st_dev && atName.st_ino == own.st_ino
		&& ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}
#endif

/*! Removes the folders (deepest first) that are empty; a folder holding anything stays. Returns
	the folders that are still there, empty (their parent made read-only meanwhile, say). */
QStringList removeEmptyFolders(const QStringList & deepestFirst) {
	QStringList left;
	for (const QString & d : deepestFirst)
		if (!QDir().rmdir(d) && QFileInfo(d).isDir() && !QFileInfo(d).isSymLink() && QDir(d).isEmpty())
			left << d;
	return left;
}

/*! Names the empty folders made for an extraction (or copy) that could not be removed; empty when
	there are none. */
QString foldersLeftText(const QStringList & folders) {
	if (folders.isEmpty())
		return QString();
	return QCoreApplication::translate("KorProjectPackage",
		"These empty folders made for it could not be removed (is the folder holding them read-only?):\n%1")
		.arg("'" + folders.join("'\n'") + "'");
}


bool renameOver(const QString & source, const QString & target) {
	std::error_code ec;
	fs::rename(nativePath(source), nativePath(target), ec);
	return !ec || KorGuiUtils::copyReplacing(source, target);
}

/*! The name of a marker file in a staging folder whose old contents the user chose to keep
	there (No to putting them back); such a folder is never removed as stale, nor offered again.
	A folder whose old contents could not be put back has none: the next extraction offers them
	again. */
const char * const KEPT_MARKER = "kept";
/*! The record of what an extraction did in the target, one a line, written before each step:
	"F <stamp> <path>" a file made, "R <stamp> <path>" a file replaced (the stamp of what it left
	there, contentStamp()), "d <path>" a folder made, the paths relative to the target ("f <path>":
	a file made, of an older editor). After a crash, the put-back takes those back, too, where
	nobody changed them since. */
const char * const MADE_JOURNAL = "made";

/*! The name of the file that marks a staging folder as made by an extraction; a folder of the
	staging folders' names without it is not ours and stays (unless it is empty). */
const char * const STAGING_MARKER = "k6pp-staging";
const char * const STAGING_MARKER_TEXT = "Staging folder of a project package extraction; removed when done.\n";

/*! What the marker of the staging folder holds: the text above, the folder's real path, its
	identity on its file system (device and inode) and that of its target, the host and the user
	whose editor made it. A
	folder copied or unpacked from elsewhere (a package's names never take a staging folder's
	name) holds no marker of its own place nor of its own identity, so that it is never taken for
	ours: nothing in it is put back, removed or waited for. A folder the user moved or renamed
	with its target keeps its identity: it is ours at its new place (moved alone, it is not an
	extraction into the folder it lies in). */
QByteArray stagingMarkerText(const QString & folder) {
	const QString canonical = QFileInfo(folder).canonicalFilePath();
	if (canonical.isEmpty())
		return QByteArray();
	QByteArray text = QByteArray(STAGING_MARKER_TEXT) + "folder: " + QFile::encodeName(canonical) + "\n";
#ifdef Q_OS_UNIX
	// the folder's identity and that of its target: a staging folder moved alone (out of its
	// target) is no longer an extraction into the folder it lies in
	struct stat info, target;
	if (::lstat(QFile::encodeName(canonical).constData(), &info) != 0
		|| ::stat(QFile::encodeName(QFileInfo(canonical).path()).constData(), &target) != 0)
	{
		return QByteArray();
	}
	text += "id: " + QByteArray::number(qulonglong(info.st_dev)) + ":" + QByteArray::number(qulonglong(info.st_ino))
		+ " in " + QByteArray::number(qulonglong(target.st_dev)) + ":" + QByteArray::number(qulonglong(target.st_ino)) + "\n";
#endif
	text += "host: " + QSysInfo::machineHostName().toUtf8() + "\n";
#ifdef Q_OS_UNIX
	text += "user: " + QByteArray::number(qulonglong(::getuid())) + "\n";
#endif
	return text;
}

/*! Writes the marker of the (fresh) staging folder; false when it cannot be written. */
bool writeStagingMarker(const QString & folder) {
	const QByteArray text = stagingMarkerText(folder);
	QFile marker(folder + "/" + STAGING_MARKER);
	const bool ok = !text.isEmpty() && marker.open(QIODevice::WriteOnly | QIODevice::NewOnly)
		&& marker.write(text) == text.size();
	marker.close();
	return ok && marker.error() == QFile::NoError;
}

/*! The bytes of the folder's staging marker when it is a regular file (not a link) of a marker's
	size, else an empty array. */
QByteArray stagingMarkerIn(const QString & folder) {
	const QString path = folder + "/" + STAGING_MARKER;
	const QFileInfo info(path);
	if (!info.isFile() || info.isSymLink() || info.size() > 64 * 1024)
		return QByteArray();
	QFile marker(path);
	if (!marker.open(QIODevice::ReadOnly))
		return QByteArray();
	return marker.readAll();
}

/*! The marker text without the lines of the kinds asked: its "folder:" line (the place), its
	"user:" line, its "id:" line (the folder's identity, which markers of older editors lack). */
QByteArray markerLinesBut(const QByteArray & text, bool place, bool user, bool id) {
	QByteArray rest;
	for (int start = 0; start < text.size(); ) {
		int end = text.indexOf('\n', start);
		end = end < 0 ? text.size() : end + 1;
		const QByteArray line = text.mid(start, end - start);
		start = end;
		if ((place && line.startsWith("folder: ")) || (user && line.startsWith("user: ")) || (id && line.startsWith("id: ")))
			continue;
		rest += line;
	}
	return rest;
}

/*! True when the marker read is the one an extraction wrote for this very folder: of this user
	on this host (with anyUser of any user on this host), at this place, or moved or renamed here
	since (the same folder by its identity, which a copy does not keep). */
bool markerOfThisFolder(const QByteArray & text, const QString & folder, bool anyUser) {
	const QByteArray expected = stagingMarkerText(folder);
	if (expected.isEmpty() || text.isEmpty() || !text.startsWith(STAGING_MARKER_TEXT))
		return false;
	if (anyUser) {
		// another user's marker holds one user line of digits at most, as its last line
		static const QRegularExpression userLine("^user: [0-9]{1,10}\n$");
		const int user = text.indexOf("\nuser: ");
		if (user >= 0 && !userLine.match(QString::fromLatin1(text.mid(user + 1))).hasMatch())
			return false;
	}
	const bool hasId = text.contains("\nid: ");
	// at its own place (a marker of an older editor names no identity)
	if (markerLinesBut(text, false, anyUser, false) == markerLinesBut(expected, false, anyUser, !hasId))
		return true;
	// moved or renamed since: the same folder, the rest of the marker alike
	return hasId && markerLinesBut(text, true, anyUser, false) == markerLinesBut(expected, true, anyUser, false);
}

/*! True when the folder holds the marker an extraction of this user on this host wrote for this
	very folder (a regular file, not a link), also after the folder was moved or renamed. */
bool holdsOwnStagingMarker(const QString & folder) {
	return markerOfThisFolder(stagingMarkerIn(folder), folder, false);
}

/*! True when the folder holds the marker an extraction on this host wrote for this very folder,
	of this or of any other user (a regular file, not a link): another user's extraction into a
	shared folder is under way as much as one's own. */
bool holdsStagingMarkerOfAnyUser(const QString & folder) {
	return markerOfThisFolder(stagingMarkerIn(folder), folder, true);
}

/*! Releases a lock whose file went with its folder (moved or renamed meanwhile): the lock file
	at the place it was taken is gone, and Qt's warning that it cannot remove it is not shown. */
void releaseMovedLock(QLockFile & lock) {
	static QtMessageHandler previous = nullptr;
	previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext & context, const QString & text) {
		if (text.startsWith("Could not remove our own lock file"))
			return;
		if (previous != nullptr)
			previous(type, context, text);
		else
			std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
	});
	lock.unlock();
	qInstallMessageHandler(previous);
}

/*! Removes a staging folder whose lock this process holds: everything but the lock first (the
	marker, the old contents and the journal go while the lock is held, so that no other editor
	takes what is left for an interrupted extraction), then the lock, then the empty folder. With
	moved the folder lies elsewhere now than where its lock was taken: its lock file goes, too. */
void removeLockedStagingFolder(const QString & folder, QLockFile & lock, bool moved = false) {
#ifdef Q_OS_UNIX
	// every step in the folder opened once (a folder put at its name meanwhile loses nothing), what
	// it holds never reached through a link
	const QFileInfo info(folder);
	const OpenFolder parent(::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	const QByteArray name = QFile::encodeName(info.fileName());
	const OpenFolder staging(parent.fd() < 0 ? -1
		: ::openat(parent.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
	struct stat own;
	if (staging.fd() < 0 || ::fstat(staging.fd(), &own) != 0) {
		if (moved)
			releaseMovedLock(lock);
		lock.unlock();
		return;
	}
	// the marker first: a folder without it is no longer an extraction of ours
	::unlinkat(staging.fd(), STAGING_MARKER, 0);
	std::vector<QByteArray> entries;
	const int listFd = ::openat(staging.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (DIR * dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
		while (const struct dirent * e = ::readdir(dir))
			if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 && std::strcmp(e->d_name, "lock") != 0)
				entries.emplace_back(e->d_name);
		::closedir(dir);
	}
	else if (listFd >= 0)
		::close(listFd);
	for (const QByteArray & entry : entries) {
		struct stat st;
		if (!entryAt(staging.fd(), entry, st))
			continue;
		if (S_ISDIR(st.st_mode))
			removeTreeAt(staging.fd(), entry, &st);
		else
			::unlinkat(staging.fd(), entry.constData(), 0);
	}
	if (moved) {
		releaseMovedLock(lock);
		::unlinkat(staging.fd(), "lock", 0);
	}
	lock.unlock();
	// another editor may have taken the lock of the empty folder meanwhile: it removes it then
	struct stat atName;
	if (entryAt(parent.fd(), name, atName) && atName.st_dev == own.st_dev && atName.st_ino == own.st_ino)
		::unlinkat(parent.fd(), name.constData(), AT_REMOVEDIR);
#else
	QDir dir(folder);
	// the marker first: a folder without it is no longer an extraction of ours
	QFile::remove(folder + "/" + STAGING_MARKER);
	for (const QFileInfo & entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
		if (entry.fileName() == "lock")
			continue;
		if (entry.isDir() && !entry.isSymLink())
			QDir(entry.filePath()).removeRecursively();
		else
			QFile::remove(entry.filePath());
	}
	if (moved) {
		releaseMovedLock(lock);
		QFile::remove(folder + "/lock");
	}
	lock.unlock();
	// another editor may have taken the lock of the empty folder meanwhile: it removes it then
	dir.rmdir(folder);
#endif
}

bool askAboutFiles(QWidget * parent, const QString & title, const QString & before, const QStringList & names,
	const QString & after);

/*! The files below a folder, relative to it, in a stable order. */
QStringList filesBelow(const QString & dir) {
	QStringList files;
	QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
	while (it.hasNext())
		files << QDir(dir).relativeFilePath(it.next());
	files.sort();
	return files;
}

/*! Why an extraction (or copy) into the folder does not go ahead while another one is under way. */
QString anotherExtractionText(const QString & targetDir, const QString & otherStaging) {
	return tr("Another extraction into the folder '%1' has not ended yet (its staging folder '%2' is in use, "
		"in this or another editor): try again once it has ended.").arg(targetDir, otherStaging);
}

/*! Why nothing is written into the folder (or copied into it) along the relative names: the
	folder, a folder above it or a folder on the way of one of the names (or named by one) is the
	output root of a running solver or co-simulation instance, whose lock a live process holds;
	its files are the run's. Empty when none is. */
QString runningSolverText(const QString & targetDir, const QStringList & names) {
	// the folders as named and where they, the names and every folder on their way really lead
	return KorRunningSolverCheck::runningSolverAt(targetDir, names);
}

/*! Why an extraction (or copy) into the folder does not go ahead while another one into a folder
	above or below it is under way. */
QString nestedExtractionText(const QString & targetDir, const QString & otherTarget) {
	return tr("Another extraction into the folder '%1', which holds the folder '%2' or lies in it, has not ended "
		"yet (in this or another editor): try again once it has ended.").arg(otherTarget, targetDir);
}

/*! Registers an extraction (or copy) into targetDir: false, with the reason, while another one into
	a folder above or below it (by real path) has not ended. */
bool registerExtraction(TargetRegistration & registration, const QString & targetDir, QString & reason) {
	const QString canonical = QFileInfo(targetDir).canonicalFilePath();
	bool written = false;
	const QString other = canonical.isEmpty() ? QString() : registration.registerTarget(canonical, written);
	if (!written) {
		reason = tr("The extraction into the folder '%1' cannot be recorded (no private runtime folder?), "
			"so that no other one into a folder above or below it interferes.").arg(targetDir);
		return false;
	}
	if (!other.isEmpty()) {
		reason = nestedExtractionText(targetDir, other);
		return false;
	}
	return true;
}

/*! Why nothing is written through the link. */
QString linkOutsideText(const QString & link, const QString & targetDir) {
	return tr("'%1' is a link leading out of the folder '%2': nothing is written through it.").arg(link, targetDir);
}

/*! Names the files that did not get their old contents back, and where those are. */
QString notRestoredText(const QStringList & files, const QString & stagingDir, const QString & targetDir) {
	return tr("The earlier contents of these files could not be put back:\n%1\nThey stay in the folder '%2'; "
		"the next extraction into '%3' offers them again.").arg("'" + files.join("'\n'") + "'", stagingDir, targetDir);
}

/*! Why two files are not written: a link of the target makes them one file. */
QString sameFileText(const QString & first, const QString & second) {
	return tr("'%1' and '%2' are one file (a link of the folder leads one to the other): nothing is written.")
		.arg(first, second);
}

/*! Names the files an extraction made that could not be removed when it was taken back. */
QString notRemovedText(const QStringList & files, const QString & targetDir) {
	return tr("These files the extraction made could not be removed:\n%1\nThe next extraction into '%2' offers "
		"to remove them again.").arg("'" + files.join("'\n'") + "'", targetDir);
}

/*! The staging folders of extractions into the directory (by their names and their marker, or
	nothing but a lock: made just before it), but for those kept for good (KEPT_MARKER). With
	anyUser the marker may be another user's (holdsStagingMarkerOfAnyUser()), else it is this
	user's (holdsOwnStagingMarker()). */
QStringList stagingFoldersIn(const QString & targetDir, bool anyUser = false) {
	const QDir dir(targetDir);
	const QStringList names = dir.entryList({ QString(STAGING_PREFIX) + "*" },
		QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
	static const QRegularExpression pattern(QString("^") + QRegularExpression::escape(STAGING_PREFIX) + "[A-Za-z0-9]{6}$");
	QStringList folders;
	for (const QString & name : names) {
		if (!pattern.match(name).hasMatch())
			continue;
		const QString folder = dir.filePath(name);
		// a crash before the marker was written (or while the folder was being removed) leaves the
		// folder empty or with its lock alone
		const QStringList held = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
		if (!held.isEmpty() && held != QStringList("lock")
			&& !(anyUser ? holdsStagingMarkerOfAnyUser(folder) : holdsOwnStagingMarker(folder)))
		{
			continue;
		}
		if (QFileInfo::exists(folder + "/" + KEPT_MARKER))
			continue;
		folders << folder;
	}
	return folders;
}

/*! The staging folder of another extraction into the directory that has not ended: its process
	(this one, too) holds its lock, also while the extraction is held for its caller
	(ExtractionUndo). Empty when there is none. ownStaging is skipped. */
QString extractionUnderWayIn(const QString & targetDir, const QString & ownStaging) {
	for (const QString & folder : stagingFoldersIn(targetDir, true)) {
		// an extraction writes its marker before it looks for others, and removes it first when
		// done: a folder without one is being made or removed
		if (QDir::cleanPath(folder) == QDir::cleanPath(ownStaging) || !holdsStagingMarkerOfAnyUser(folder))
			continue;
		QLockFile lock(folder + "/lock");
		lock.setStaleLockTime(0);	// stale only when its process is gone
		// another editor removing a dead one holds its lock for a moment only; a live extraction
		// holds it until it ends (another user's lock that cannot be read is taken as live)
		if (!lock.tryLock(300)
			&& (lock.error() == QLockFile::LockFailedError || lock.error() == QLockFile::PermissionError)
			&& holdsStagingMarkerOfAnyUser(folder))
		{
			return folder;
		}
	}
	return QString();
}

/*! The size and the time of the last change of a file ("<size>:<nanoseconds>"); empty when it
	cannot be read. The journal of an earlier editor holds it for each file made. */
QByteArray fileStamp(const QString & path) {
	std::error_code ec;
	const fs::path native = nativePath(path);
	const auto size = fs::file_size(native, ec);
	if (ec)
		return QByteArray();
	const auto time = fs::last_write_time(native, ec);
	if (ec)
		return QByteArray();
	return QByteArray::number(qulonglong(size)) + ':'
		+ QByteArray::number(qlonglong(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count()));
}

/*! The prefix of a stamp made by contentStamp(). */
const char * const CONTENT_STAMP_PREFIX = "sha256:";

#ifdef Q_OS_UNIX
QByteArray contentStampOf(int fd);
#endif

/*! What a regular file holds: "sha256:<size>:<permissions, octal>:<SHA-256 of its bytes, hex>",
	read without following a link; empty for anything else (a link, a folder, a special file, a
	file missing or unreadable). Two files of equal stamps hold the same bytes and the same
	permissions; a file the user edited, made read-only or replaced has another one. */
QByteArray contentStamp(const QString & path) {
#ifdef Q_OS_UNIX
	// opened without following a link and without waiting for the writer of a pipe
	const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return QByteArray();
	const QByteArray stamp = contentStampOf(fd);
	::close(fd);
	return stamp;
#else
	QCryptographicHash hash(QCryptographicHash::Sha256);
	qint64 size = 0;
	uint permissions = 0;
	const QFileInfo info(path);
	if (info.isSymLink() || !info.isFile())
		return QByteArray();
	QFile file(path);
	if (!file.open(QIODevice::ReadOnly))
		return QByteArray();
	permissions = uint(file.permissions());
	QByteArray buffer(64 * 1024, '\0');
	for (;;) {
		const qint64 n = file.read(buffer.data(), buffer.size());
		if (n < 0)
			return QByteArray();
		if (n == 0)
			break;
		hash.addData(buffer.constData(), int(n));
		size += n;
	}
	return CONTENT_STAMP_PREFIX + QByteArray::number(size) + ':' + QByteArray::number(permissions, 8) + ':'
		+ hash.result().toHex();
#endif
}

#ifdef Q_OS_UNIX
/*! contentStamp() of the file open at fd (read from its start on). */
QByteArray contentStampOf(int fd) {
	QCryptographicHash hash(QCryptographicHash::Sha256);
	qint64 size = 0;
	uint permissions = 0;
	struct stat status;
	bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
	if (ok) {
		permissions = uint(status.st_mode & 07777);
		char buffer[64 * 1024];
		for (;;) {
			const ssize_t n = ::read(fd, buffer, sizeof(buffer));
			if (n < 0 && errno == EINTR)
				continue;
			if (n <= 0) {
				ok = n == 0;
				break;
			}
			hash.addData(buffer, int(n));
			size += n;
		}
		ok = ok && size == qint64(status.st_size);
	}
	if (!ok)
		return QByteArray();
	return CONTENT_STAMP_PREFIX + QByteArray::number(size) + ':' + QByteArray::number(permissions, 8) + ':'
		+ hash.result().toHex();
}
#endif

/*! The journal of what an extraction did (MADE_JOURNAL): the files made, each with the stamp
	of what it left there (empty in a journal of an older editor), the folders made, all relative,
	and the stamps of what it left in the places of the files it replaced (relative path -> stamp). */
void readMadeJournal(const QString & stagingDir, QStringList & files, QStringList & folders,
	QList<QByteArray> * stamps = nullptr, QHash<QString, QByteArray> * replaced = nullptr)
{
	QFile journal(stagingDir + "/" + MADE_JOURNAL);
	if (!journal.open(QIODevice::ReadOnly))
		return;
	for (const QByteArray & line : journal.readAll().split('\n')) {
		if (line.size() < 3 || line[1] != ' ')
			continue;
		QByteArray stamp;
		QByteArray name = line.mid(2);
		if (line[0] == 'F' || line[0] == 'R') {
			// "F <stamp> <path>", "R <stamp> <path>"
			const int space = name.indexOf(' ');
			if (space <= 0)
				continue;
			stamp = name.left(space);
			name = name.mid(space + 1);
		}
		const QString relative = QFile::decodeName(name);
		// what a damaged journal would name outside the target is never touched
		if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.split('/').contains(".."))
			continue;
		if (line[0] == 'f' || line[0] == 'F') {
			files << relative;
			if (stamps != nullptr)
				stamps->append(stamp);
		}
		else if (line[0] == 'R') {
			if (replaced != nullptr)
				replaced->insert(relative, stamp);
		}
		else if (line[0] == 'd')
			folders << relative;
	}
}

/*! True while the place of the file holds what the extraction left there: a file made or
	replaced, a regular file of the very bytes (and permissions) it wrote; a file removed,
	nothing, in a folder that is still there. Of a record of an older editor: a file made, a
	regular file (of the size and time recorded, when there is a record); a file replaced, no
	link nor folder. */
bool holdsWhatWasLeft(const TouchedFile & file) {
	const QFileInfo info(file.path);
	if (file.kind == TouchedFile::Removed)
		return !info.exists() && !info.isSymLink() && QFileInfo(info.path()).isDir();
	if (file.left.startsWith(CONTENT_STAMP_PREFIX))
		return contentStamp(file.path) == file.left;
	if (file.kind == TouchedFile::Replaced)
		return !info.isSymLink() && !info.isDir();
	return info.isFile() && !info.isSymLink() && (file.left.isEmpty() || fileStamp(file.path) == file.left);
}

/*! True when the way from the target to the path (a file of it) passes a link leading out of the
	target, or the path lies outside it: nothing of an extraction is taken back there. */
bool reachedThroughLinkOutside(const QString & targetDir, const QString & path) {
	const QString target = QDir::cleanPath(targetDir);
	const QString relative = QDir(target).relativeFilePath(path);
	return relative.startsWith("../") || QDir::isAbsolutePath(relative)
		|| !linkOnTheWayOutside(target, QFileInfo(target).canonicalFilePath(), relative, false).isEmpty();
}

/*! What taking an extraction back (takeBack()) left as it is. */
struct TakeBackResult {
	/*! Files that did not get their old contents back (they stay in their backups). */
	QStringList					notRestored;
	/*! Files made that could not be removed. */
	QStringList					notRemoved;
	/*! Files made, replaced or removed that were changed since (by the user or another
		program): they stay as they are, the old contents of those replaced or removed in their
		backups. */
	QStringList					changed;
	/*! What is still to be taken back: the files whose old contents are still held, the files
		made that could not be removed. */
	std::vector<TouchedFile>	left;
	/*! The folders made that are still there, empty (see removeEmptyFolders()). */
	QStringList					foldersLeft;
	/*! The target's name led to another folder (the target renamed or replaced) at a step: nothing
		was taken back from then on; the files left are among notRemoved and notRestored. */
	bool						targetMoved = false;

	bool complete() const { return notRestored.isEmpty() && notRemoved.isEmpty() && changed.isEmpty() && !targetMoved; }
	/*! True when something could not be taken back yet: it is offered again. */
	bool offeredAgain() const { return !notRestored.isEmpty() || !notRemoved.isEmpty(); }
	/*! True when old contents are still held in their backups. */
	bool holdsOldContents() const {
		return std::any_of(left.begin(), left.end(), [](const TouchedFile & f) { return f.kind != TouchedFile::Made; });
	}
};

#ifdef Q_OS_UNIX
/*! The target folder of an extraction held open while the extraction is taken back: every look at
	a file of it and every step on it (a removal, a rename) is made in the folder held, or in a
	folder below it opened in its parent without following a link, never by a path that another
	folder (or a link) may have taken meanwhile. */
class HeldTargetFolder {
public:
	/*! Holds the folder at dir (its real path; a link on the way is followed as it is now). */
	explicit HeldTargetFolder(const QString & dir) :
		m_path(QDir::cleanPath(dir)), m_canonical(QFileInfo(dir).canonicalFilePath())
	{
		if (!m_canonical.isEmpty())
			m_fd = ::open(QFile::encodeName(m_canonical).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
	}
	~HeldTargetFolder() {
		if (m_fd >= 0)
			::close(m_fd);
	}
	HeldTargetFolder(const HeldTargetFolder &) = delete;
	HeldTargetFolder & operator=(const HeldTargetFolder &) = delete;

	bool isHeld() const { return m_fd >= 0; }
	/*! A path that leads to the folder held, wherever it lies (for a look at its identity). */
	QString descriptorPath() const { return "/dev/fd/" + QString::number(m_fd); }

	/*! True while the target's path leads to the folder held. */
	bool stillAtPath() const {
		struct stat held, there;
		return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::stat(QFile::encodeName(m_path).constData(), &there) == 0
			&& held.st_dev == there.st_dev && held.st_ino == there.st_ino;
	}

	/*! Opens the folder holding the path (the target or a folder below it: the links inside the
		target resolved as they lead now, then each folder opened in its parent, from the folder
		held on, without following a link); the path's last name in name. -1 when the way is not one
		of folders below the folder held (a folder missing, a link put on the way meanwhile), with
		the system's error number in error. The caller closes it. */
	int openFolderOf(const QString & path, QByteArray & name, int & error) const {
		const QFileInfo info(path);
		name = QFile::encodeName(info.fileName());
		const QString real = QFileInfo(info.path()).canonicalFilePath();
		error = ENOENT;
		if (real.isEmpty() || m_fd < 0)
			return -1;
		QString relative;
		if (real != m_canonical) {
			if (!real.startsWith(m_canonical + "/")) {
				error = EXDEV;
				return -1;
			}
			relative = real.mid(m_canonical.size() + 1);
		}
		int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		for (const QString & part : relative.split('/', Qt::SkipEmptyParts)) {
			if (fd < 0)
				break;
			const int next = ::openat(fd, QFile::encodeName(part).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
			error = errno;
			::close(fd);
			fd = next;
		}
		return fd;
	}

private:
	QString		m_path;
	QString		m_canonical;
	int			m_fd = -1;
};

/*! contentStamp() of the regular file at the name in the folder (a link not followed), its
	identity in st; empty for anything else. */
QByteArray contentStampAt(int folder, const QByteArray & name, struct stat & st) {
	const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (fd < 0)
		return QByteArray();
	const QByteArray stamp = ::fstat(fd, &st) == 0 ? contentStampOf(fd) : QByteArray();
	::close(fd);
	return stamp;
}

/*! holdsWhatWasLeft() of a file replaced or removed, looked at in the folder open at folder:
	identity gets what lies at the name then (for a file replaced). */
bool holdsWhatWasLeftAt(int folder, const QByteArray & name, const TouchedFile & file, struct stat & identity) {
	if (file.kind == TouchedFile::Removed)
		return !entryAt(folder, name, identity) && errno == ENOENT;
	if (file.left.startsWith(CONTENT_STAMP_PREFIX))
		return contentStampAt(folder, name, identity) == file.left;
	return entryAt(folder, name, identity) && !S_ISLNK(identity.st_mode) && !S_ISDIR(identity.st_mode);
}
#endif

/*! Takes an extraction back where nobody changed its work since (holdsWhatWasLeft()): the files
	made go, the files replaced and removed get their old contents back, then the folders made
	(deepest first) go when empty. A file whose place already holds its old contents needs no
	backup any more. A file whose way from targetDir passes a link leading out of it is taken
	for one changed since: nothing is written through the link. Old contents that cannot be put
	back, and files made that cannot be removed, are logged at Error level.
	The target is held from the start (the folder followed, when given, must be the one at
	targetDir), and every look and step is made in the folder held: should its name lead to
	another folder at any step (the target renamed or replaced meanwhile), nothing more is done
	there, what is left is offered again (targetMoved). */
#ifdef Q_OS_UNIX
TakeBackResult takeBack(const std::vector<TouchedFile> & files, const QStringList & foldersDeepestFirst,
	const QString & targetDir, const FollowedFolder * followed)
{
	TakeBackResult result;
	const HeldTargetFolder held(targetDir);
	result.targetMoved = !held.isHeld() || (followed != nullptr && !followed->isAt(held.descriptorPath()));
	// checked before every step: once another folder has the target's name, the rest stays
	auto targetKept = [&]() {
		result.targetMoved = result.targetMoved || !held.stillAtPath();
		return !result.targetMoved;
	};
	auto throughLinkOutside = [&](const TouchedFile & f) { return reachedThroughLinkOutside(targetDir, f.path); };
	auto notRemoved = [&](const TouchedFile & f, int error) {
		result.notRemoved << f.path;
		result.left.push_back(f);
		if (error != 0)
			ZEK::postMessage("Cannot remove '" + f.path.toStdString() + "', which the extraction made: "
				+ std::strerror(error) + ".", ZEK::MessageType::Error, "[KorProjectPackage::extractProjectPackage]", -1);
	};
	for (const TouchedFile & f : files) {
		if (f.kind != TouchedFile::Made)
			continue;
		if (!targetKept()) {
			notRemoved(f, 0);
			continue;
		}
		QByteArray name;
		int error = 0;
		const OpenFolder folder(held.openFolderOf(f.path, name, error));
		struct stat st;
		if (folder.fd() < 0 ? error == ENOENT : !entryAt(folder.fd(), name, st) && errno == ENOENT)
			continue;	// gone already
		if (folder.fd() < 0 || throughLinkOutside(f)) {
			result.changed << f.path;
			continue;
		}
		// (a record of an older editor holds the size and time of the file only)
		const bool stamped = f.left.startsWith(CONTENT_STAMP_PREFIX);
		const KorStaleTemporaries::OwnFile unchanged = [&](int fd) {
			return stamped ? contentStampOf(fd) == f.left : f.left.isEmpty() || fileStamp(f.path) == f.left;
		};
		if (!KorStaleTemporaries::removeAt(folder.fd(), name, unchanged, 0, &error)) {
			if (error != 0)
				notRemoved(f, error);
			else
				result.changed << f.path;
		}
	}
	for (const TouchedFile & f : files) {
		if (f.kind == TouchedFile::Made)
			continue;
		if (!targetKept()) {
			result.notRestored << f.path;
			result.left.push_back(f);
			continue;
		}
		QByteArray name;
		int error = 0;
		const OpenFolder folder(held.openFolderOf(f.path, name, error));
		if (folder.fd() < 0 || throughLinkOutside(f)) {
			result.changed << f.path;
			result.left.push_back(f);
			continue;
		}
		// the old contents, in the staging folder opened once
		const QFileInfo backup(f.backup);
		const QByteArray backupName = QFile::encodeName(backup.fileName());
		const OpenFolder backupFolder(::open(QFile::encodeName(backup.path()).constData(),
			O_RDONLY | O_DIRECTORY | O_CLOEXEC));
		struct stat seen;
		if (!holdsWhatWasLeftAt(folder.fd(), name, f, seen)) {
			struct stat now, kept;
			const QByteArray old = backupFolder.fd() < 0 ? QByteArray() : contentStampAt(backupFolder.fd(), backupName, kept);
			if (!old.isEmpty() && contentStampAt(folder.fd(), name, now) == old) {
				KorStaleTemporaries::removeAt(backupFolder.fd(), backupName,
					KorStaleTemporaries::OwnFile([&](int fd) { return contentStampOf(fd) == old; }));
				continue;
			}
			result.changed << f.path;
			result.left.push_back(f);
			continue;
		}
		// the old contents are moved in only while the place holds what was looked at
		struct stat now;
		const bool unchanged = f.kind == TouchedFile::Removed ? !entryAt(folder.fd(), name, now) && errno == ENOENT
			: entryAt(folder.fd(), name, now) && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino;
		if (!unchanged) {
			result.changed << f.path;
			result.left.push_back(f);
			continue;
		}
		if (backupFolder.fd() < 0 || ::renameat(backupFolder.fd(), backupName.constData(), folder.fd(), name.constData()) != 0)
		{
			const int reason = backupFolder.fd() < 0 ? ENOENT : errno;
			result.notRestored << f.path;
			result.left.push_back(f);
			ZEK::postMessage("Cannot restore '" + f.path.toStdString() + "' (" + std::strerror(reason)
				+ "), its previous contents are in '" + f.backup.toStdString() + "'.", ZEK::MessageType::Error,
				"[KorProjectPackage::extractProjectPackage]", -1);
		}
	}
	// the folders made go when empty, each in its parent held
	for (const QString & d : foldersDeepestFirst) {
		if (!targetKept())
			break;
		QByteArray name;
		int error = 0;
		const OpenFolder parent(held.openFolderOf(d, name, error));
		if (parent.fd() < 0 || ::unlinkat(parent.fd(), name.constData(), AT_REMOVEDIR) == 0)
			continue;
		// still there, empty (its parent made read-only meanwhile, say)
		const OpenFolder left(::openat(parent.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
		const int listFd = left.fd() < 0 ? -1 : ::openat(left.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		bool empty = false;
		if (DIR * dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
			empty = true;
			while (const struct dirent * e = ::readdir(dir))
				empty = empty && (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0);
			::closedir(dir);
		}
		else if (listFd >= 0)
			::close(listFd);
		if (empty)
			result.foldersLeft << d;
	}
	targetKept();
	if (result.targetMoved)
		ZEK::postMessage("The folder '" + targetDir.toStdString() + "' was renamed or replaced by another folder while "
			"its extraction was taken back: nothing more was taken back there.", ZEK::MessageType::Error,
			"[KorProjectPackage::extractProjectPackage]", -1);
	return result;
}
#else
TakeBackResult takeBack(const std::vector<TouchedFile> & files, const QStringList & foldersDeepestFirst,
	const QString & targetDir, const FollowedFolder * followed)
{
	Q_UNUSED(followed)
	TakeBackResult result;
	auto throughLinkOutside = [&](const TouchedFile & f) { return reachedThroughLinkOutside(targetDir, f.path); };
	for (const TouchedFile & f : files) {
		if (f.kind != TouchedFile::Made)
			continue;
		const QFileInfo info(f.path);
		if (!info.exists() && !info.isSymLink())
			continue;	// gone already
		if (throughLinkOutside(f) || !holdsWhatWasLeft(f))
			result.changed << f.path;
		else if (!QFile::remove(f.path)) {
			result.notRemoved << f.path;
			result.left.push_back(f);
			ZEK::postMessage("Cannot remove '" + f.path.toStdString() + "', which the extraction made.",
				ZEK::MessageType::Error, "[KorProjectPackage::extractProjectPackage]", -1);
		}
	}
	for (const TouchedFile & f : files) {
		if (f.kind == TouchedFile::Made)
			continue;
		if (throughLinkOutside(f)) {
			result.changed << f.path;
			result.left.push_back(f);
			continue;
		}
		if (!holdsWhatWasLeft(f)) {
			const QByteArray old = contentStamp(f.backup);
			if (!old.isEmpty() && contentStamp(f.path) == old) {
				QFile::remove(f.backup);
				continue;
			}
			result.changed << f.path;
			result.left.push_back(f);
			continue;
		}
		if (!renameOver(f.backup, f.path)) {
			result.notRestored << f.path;
			result.left.push_back(f);
			ZEK::postMessage("Cannot restore '" + f.path.toStdString() + "', its previous contents are in '"
				+ f.backup.toStdString() + "'.", ZEK::MessageType::Error, "[KorProjectPackage::extractProjectPackage]", -1);
		}
	}
	result.foldersLeft = removeEmptyFolders(foldersDeepestFirst);
	return result;
}
#endif

/*! After a take-back: the journal of the staging folder (MADE_JOURNAL) keeps only what is left to
	take back (takeBack()) and the folders made that are still there (a folder of the user's that
	became read-only kept them), so that a put-back offered later touches nothing else; with
	nothing left the journal goes. */
void keepLeftInJournal(const QString & stagingDir, const QString & targetDir, const std::vector<TouchedFile> & left,
	const QStringList & createdFolders)
{
	const QDir dir(targetDir);
	QByteArray lines;
	for (const TouchedFile & f : left) {
		const QByteArray relative = QFile::encodeName(dir.relativeFilePath(f.path));
		if (f.kind == TouchedFile::Made)
			lines += f.left.isEmpty() ? "f " + relative + "\n" : "F " + f.left + " " + relative + "\n";
		else if (f.kind == TouchedFile::Replaced && !f.left.isEmpty())
			lines += "R " + f.left + " " + relative + "\n";
	}
	for (const QString & d : createdFolders)
		if (QFileInfo(d).isDir())
			lines += "d " + QFile::encodeName(dir.relativeFilePath(d)) + "\n";
	QFile journal(stagingDir + "/" + MADE_JOURNAL);
	if (lines.isEmpty()) {
		journal.remove();
		return;
	}
	if (journal.open(QIODevice::WriteOnly | QIODevice::Truncate))
		journal.write(lines);
}

/*! Marks the staging folder as one whose old contents stay there for good (KEPT_MARKER). */
void keepForGood(const QString & stagingDir) {
	QFile kept(stagingDir + "/" + KEPT_MARKER);
	kept.open(QIODevice::WriteOnly);
}

/*! Names the files changed since an extraction (or copy) put them in place, kept as they are,
	and the folder holding the old contents of those among them that it replaced (keptIn, when
	any). */
QString changedSinceText(const QStringList & files, const QString & keptIn) {
	QString text = tr("These files were changed after they had been put in place and are kept as they are:\n%1")
		.arg("'" + files.join("'\n'") + "'");
	if (!keptIn.isEmpty())
		text += "\n" + tr("The earlier contents of those it replaced stay in the folder '%1'.").arg(keptIn);
	return text;
}

/*! Removes the staging folders that an extraction interrupted by a crash left in the directory:
	those holding the marker every extraction writes (or nothing but a lock); those of a running
	extraction hold their lock and stay. An interrupted extraction that replaced or made files is
	taken back only after the user agreed (Yes: the old contents are put back and the files it
	made removed where nobody changed them since; No: the folder holding the old contents stays,
	never removed, and the user knows its name). A file changed since stays as it is and is named
	(old contents of its place stay in the folder, kept there for good). Old contents that cannot
	be put back are named in a box; they stay in their folder, which the next extraction offers
	again. */
void removeStaleStagingFolders(QWidget * parent, const QString & targetDir) {
	const QDir dir(targetDir);
	for (const QString & folder : stagingFoldersIn(targetDir)) {
		QLockFile lock(folder + "/lock");
		lock.setStaleLockTime(0);	// stale only when its process is gone
		if (!lock.tryLock(0))
			continue;
		// what is taken back is taken back in this very folder (not in one put at its name meanwhile)
		const FollowedFolder followedTarget(targetDir);
		QStringList madeFiles, madeFolders;
		QList<QByteArray> madeStamps;
		QHash<QString, QByteArray> replacedStamps;
		readMadeJournal(folder, madeFiles, madeFolders, &madeStamps, &replacedStamps);
		// the files made that are still there (or some other thing in their place), then the old
		// contents of the user's files, which go only where the user decided
		std::vector<TouchedFile> files;
		QSet<QString> listed;
		for (int i = 0; i < madeFiles.size(); ++i) {
			const QString path = dir.filePath(madeFiles[i]);
			const QFileInfo info(path);
			if (listed.contains(madeFiles[i]) || (!info.exists() && !info.isSymLink()))
				continue;
			listed.insert(madeFiles[i]);
			files.push_back({ TouchedFile::Made, path, QString(), madeStamps[i] });
		}
		bool backups = false;
		for (const char * const kind : { REPLACED_FOLDER, REMOVED_FOLDER })
			for (const QString & f : filesBelow(folder + "/" + kind)) {
				const bool replaced = kind == REPLACED_FOLDER;
				files.push_back({ replaced ? TouchedFile::Replaced : TouchedFile::Removed, dir.filePath(f),
					folder + "/" + kind + "/" + f, replaced ? replacedStamps.value(f) : QByteArray() });
				backups = true;
			}
		std::sort(madeFolders.begin(), madeFolders.end(), [](const QString & x, const QString & y) {
			return x.count('/') > y.count('/'); });
		QStringList madePaths;
		for (const QString & d : madeFolders)
			madePaths << dir.filePath(d);
		if (!files.empty()) {
			QStringList names;
			QSet<QString> namedChanged;
			for (const TouchedFile & f : files) {
				const QString relative = dir.relativeFilePath(f.path);
				const bool unchanged = !reachedThroughLinkOutside(targetDir, f.path) && holdsWhatWasLeft(f);
				if (!unchanged)
					namedChanged.insert(f.path);
				if (f.kind == TouchedFile::Made)
					names << (unchanged ? tr("%1 (made by it, removed)") : tr("%1 (made by it and changed since, kept)"))
						.arg(relative);
				else
					names << (unchanged ? tr("%1 (its earlier contents put back)")
						: tr("%1 (changed since, kept; its earlier contents stay in that folder)")).arg(relative);
			}
			const bool putBack = askAboutFiles(parent, tr("Import project package"),
				tr("An earlier extraction of a project package into '%1' "
					"was interrupted. The folder '%2' holds the earlier contents of the files it replaced, "
					"and the names of those it made:").arg(targetDir, folder),
				names, tr("Take it back? (No keeps the files as they are and the earlier contents in that folder.)"));
			if (!putBack) {
				if (backups) {
					keepForGood(folder);
					continue;
				}
				removeLockedStagingFolder(folder, lock);
				continue;
			}
			// what changed while the question was up is kept, too
			const TakeBackResult result = takeBack(files, madePaths, targetDir, &followedTarget);
			// what could not go yet is offered again with the old contents left
			keepLeftInJournal(folder, targetDir, result.left, madePaths);
			QStringList changedMeanwhile;
			for (const QString & f : result.changed)
				if (!namedChanged.contains(f))
					changedMeanwhile << f;
			QStringList texts;
			if (!result.notRestored.isEmpty())
				texts << notRestoredText(result.notRestored, folder, targetDir);
			if (!result.notRemoved.isEmpty())
				texts << notRemovedText(result.notRemoved, targetDir);
			if (!changedMeanwhile.isEmpty())
				texts << changedSinceText(changedMeanwhile, result.holdsOldContents() ? folder : QString());
			if (!result.foldersLeft.isEmpty())
				texts << foldersLeftText(result.foldersLeft);
			if (!texts.isEmpty())
				Panelo::Dialogs::critical(parent, tr("Import project package"), texts.join("\n"));
			if (result.offeredAgain())
				continue;
			if (result.holdsOldContents()) {
				// the old contents of files changed since stay, and are not offered again
				keepForGood(folder);
				continue;
			}
		}
		else {
			// the folders it made go when empty, the deepest first
			removeEmptyFolders(madePaths);
		}
		removeLockedStagingFolder(folder, lock);
	}
}


/*! One entry to install: its path in the staging folder and in the target, both relative. */
struct StagedEntry {
	QString		staged;
	QString		target;
	bool		folder;
};

/*! The longest list of names a question shows in its text; a longer one is given whole in the
	box's details (a box of many long names would not fit on a small screen). */
const int MAX_LISTED = 10;
/*! The longest name a question shows whole in its text; a longer one is shown shortened (its
	start and its end), a long list holding one in the details only, and the box's details give
	every name whole, one a line. */
const int MAX_NAME_LENGTH = 60;

/*! Asks a Yes/No question about files: the text before, the names one a line, the text after.
	Of a long list the text names the first ones and the box's details every one; whenever a
	name is shortened in the text, the details give it whole. */
bool askAboutFiles(QWidget * parent, const QString & title, const QString & before, const QStringList & listed,
	const QString & after)
{
	// a name read from the disk may hold a line separator or an invisible mark: it is shown made
	// visible, so that it can neither forge a line of the question nor look like another name
	QStringList names;
	for (const QString & n : listed)
		names << withControlsVisible(n);
	const bool anyLong = std::any_of(names.begin(), names.end(), [](const QString & n) { return n.size() > MAX_NAME_LENGTH; });
	// a long list with a name too long for a line of the box (the box would outgrow the screen) is
	// given in the details only
	const bool detailsOnly = anyLong && names.size() > MAX_LISTED;
	QStringList lines;
	for (int i = 0; !detailsOnly && i < names.size() && i < MAX_LISTED; ++i) {
		const QString & n = names[i];
		const int keep = (MAX_NAME_LENGTH - 3) / 2;
		lines << "'" + (n.size() > MAX_NAME_LENGTH ? n.left(keep) + QString::fromUtf8("\u2026") + n.right(keep) : n) + "'";
	}
	if (!anyLong && names.size() <= MAX_LISTED)
		return Panelo::Dialogs::question(parent, title, before + "\n" + lines.join("\n") + "\n" + after);
	if (detailsOnly)
		lines << tr("%1 files, see the details for every name").arg(names.size());
	else if (names.size() > MAX_LISTED)
		lines << tr("and %1 more (see the details for every name)").arg(names.size() - MAX_LISTED);
	else
		lines << tr("(names shortened, see the details for every name whole)");
	// the text is the question as written (text() and a copy give it so): a long path in it wraps
	// within the box as the screen fit breaks it; the details give every name as it is
	QMessageBox box(QMessageBox::Question, title, before + "\n" + lines.join("\n") + "\n" + after,
		QMessageBox::Yes | QMessageBox::No, parent);
	box.setDefaultButton(QMessageBox::No);
	box.setDetailedText(names.join("\n"));
	// one name a line, whole (the list scrolls sideways), never broken at the box's width
	for (QTextEdit * details : box.findChildren<QTextEdit *>())
		details->setLineWrapMode(QTextEdit::NoWrap);
	return Panelo::Dialogs::exec(box) == QMessageBox::Yes;
}

/*! True when files can be made in the (existing) folder by this process. */
bool isWritableFolder(const QString & dir) {
#ifdef Q_OS_UNIX
	// the effective rights decide, as they do for the writes that follow
	return ::faccessat(AT_FDCWD, QFile::encodeName(dir).constData(), W_OK | X_OK, AT_EACCESS) == 0;
#else
	return QFileInfo(dir).isWritable();
#endif
}

/*! Moves the checked entries of a staging directory into the target directory. A file of the
	target is replaced only by a complete file (renamed over it) and only after the user agreed;
	nothing of the target is removed but the files named to be removed, after the same question.
	Should a move fail, everything moved is undone where nobody changed it since (takeBack()): the
	files replaced or removed get their old contents back, the files and folders made are removed.
*/
class StagedInstallation {
public:
	enum Result { Installed, Conflict, SamePlace, Outside, Declined, Failed };

	StagedInstallation(const QString & stagingDir, const QString & backupDir, const QString & targetDir) :
		m_stagingDir(stagingDir), m_backupDir(backupDir), m_targetDir(QDir::cleanPath(targetDir)),
		m_canonicalTargetDir(QFileInfo(targetDir).canonicalFilePath()), m_followedTarget(targetDir)
	{}
	StagedInstallation(const StagedInstallation &) = delete;
	StagedInstallation & operator=(const StagedInstallation &) = delete;

	/*! Checks that the entries can be installed and asks about the files of the target they
		replace and the files of removals (relative to the target) that are there: Installed when
		they may go in. Asked again, it asks only when a file was not agreed to before, or was
		written or changed since (a project saved into the target meanwhile). */
	Result check(QWidget * parent, const std::vector<StagedEntry> & entries, const QStringList & removals) {
		// a target path where the package needs a folder (or a file) of another kind refuses it
		QStringList replaced;
		// two files that a link inside the target makes one: the second would take the first one's
		// place (and its backup), and an undo would put the wrong contents back
		QHash<QString, QString> realPaths;
		QHash<QString, QString> realFolders;
		for (const StagedEntry & e : entries) {
			// nothing is written through a link that leads out of the target (as a package's own
			// names never do): a folder of the target that is a link to the user's other files
			m_failedFile = linkLeadingOutside(e.target);
			if (!m_failedFile.isEmpty())
				return Outside;
			m_failedFile = m_targetDir + "/" + e.target;
			if (!parentsAreFolders(e.target))
				return Conflict;
			const QFileInfo target(m_targetDir + "/" + e.target);
			if (e.folder) {
				if (target.exists() && !target.isDir())
					return Conflict;
				continue;
			}
			if (target.isSymLink() || (target.exists() && !target.isFile()))
				return Conflict;
			const QString real = (realFolder(QFileInfo(m_targetDir + "/" + e.target).path(), realFolders) + "/"
				+ target.fileName()).toCaseFolded();
			const auto other = realPaths.constFind(real);
			if (other != realPaths.constEnd()) {
				m_otherFile = m_targetDir + "/" + *other;
				return SamePlace;
			}
			realPaths.insert(real, e.target);
			if (target.exists())
				replaced << e.target;
		}
		QStringList removed;
		for (const QString & r : removals) {
			// the file itself may be a link: removing it moves the link, never what it leads to
			m_failedFile = linkLeadingOutside(r, false);
			if (!m_failedFile.isEmpty())
				return Outside;
			const QFileInfo target(m_targetDir + "/" + r);
			if (target.isFile() && !target.isSymLink())
				removed << r;
		}
		// a folder that cannot be written is found before the question, not after Yes
		for (const StagedEntry & e : entries) {
			const QString target = m_targetDir + "/" + e.target;
			if (e.folder && QFileInfo(target).isDir())
				continue;
			if (!canMakeIn(QFileInfo(target).path())) {
				m_failedFile = target;
				return Failed;
			}
		}
		for (const QString & r : removed)
			if (!canMakeIn(QFileInfo(m_targetDir + "/" + r).path())) {
				m_failedFile = m_targetDir + "/" + r;
				return Failed;
			}
		m_failedFile.clear();
		m_removed = removed;
		// what the user agreed to is each file as it was when asked: one written meanwhile (a project
		// saved there before the close) is asked about again
		QHash<QString, QByteArray> stamps;
		for (const QString & r : replaced + removed)
			stamps.insert(r, placeStamp(m_targetDir + "/" + r));
		const bool agreedBefore = m_agreeToAll || changedPlaces(m_agreed, stamps).isEmpty();
		if (!agreedBefore) {
			QStringList quoted;
			for (const QString & r : removed)
				quoted << "'" + r + "'";
			const QString removalText = tr("The package's project brings no report sketch settings: %1 would be read "
				"as its own and is removed.").arg(quoted.join(", "));
			const bool yes = replaced.isEmpty()
				? Panelo::Dialogs::question(parent, tr("Import project package"), tr("The directory '%1' holds:")
					.arg(m_targetDir) + "\n" + quoted.join("\n") + "\n" + removalText + "\n"
					+ tr("Remove it and open the package's project?"))
				: askAboutFiles(parent, tr("Import project package"),
					tr("The directory '%1' already holds %2 of the files in the project package:")
						.arg(m_targetDir).arg(replaced.size()),
					replaced, (removed.isEmpty() ? QString() : removalText + "\n")
						+ tr("Replace them with those of the package?"));
			if (!yes)
				return Declined;
			m_agreed = stamps;
		}
		return Installed;
	}

	/*! Installs the entries checked (check()) last. */
	Result commit(const std::vector<StagedEntry> & entries, ExtractionProgress & progress) {
		Result result = Failed;
		m_journal.setFileName(m_backupDir + "/" + MADE_JOURNAL);
		bool ok = m_journal.open(QIODevice::WriteOnly | QIODevice::Append);
		if (!ok)
			m_failedFile = m_journal.fileName();
		for (int i = 0; ok && i < m_removed.size(); ++i) {
			const QString & r = m_removed[i];
			const QString target = m_targetDir + "/" + r;
			// a link made since check() (while a question was up) is found just before the move
			if (!linkLeadingOutside(r, false).isEmpty()) {
				m_failedFile = linkLeadingOutside(r, false);
				result = Outside;
				ok = false;
				break;
			}
			const QString backup = m_backupDir + "/" + REMOVED_FOLDER + "/" + r;
			// moved, never copied: the file must be gone (the backup lies on the same file system)
			std::error_code ec;
			ok = QDir().mkpath(QFileInfo(backup).path());
			if (ok)
				fs::rename(nativePath(target), nativePath(backup), ec);
			ok = ok && !ec;
			if (!ok) {
				m_failedFile = target;
				break;
			}
			m_files.push_back({ TouchedFile::Removed, target, backup, QByteArray() });
		}
		for (std::size_t i = 0; ok && i < entries.size(); ++i) {
			const StagedEntry & e = entries[i];
			ok = progress.step();
			if (!ok)
				break;
			const QString target = m_targetDir + "/" + e.target;
			// the folders on the way are checked again just before the move: a link made since
			// check() (while a question was up) leads nothing out of the target
			m_failedFile = linkLeadingOutside(e.target);
			if (!m_failedFile.isEmpty()) {
				result = Outside;
				ok = false;
				break;
			}
			if (e.folder) {
				ok = makeFolder(target);
				if (!ok)
					break;
				continue;
			}
			ok = makeFolder(QFileInfo(target).path());
			const bool replacing = ok && QFileInfo::exists(target);
			QString backup;
			if (replacing) {
				// the old file stays reachable until the package's file has replaced it
				backup = m_backupDir + "/" + REPLACED_FOLDER + "/" + e.target;
				ok = QDir().mkpath(QFileInfo(backup).path()) && hardLinkOrCopy(target, backup);
			}
			// a crash after the move leaves a record of the file made or replaced and of the bytes
			// it left there (which the move keeps), for the put-back
			const QByteArray stamp = ok ? contentStamp(m_stagingDir + "/" + e.staged) : QByteArray();
			ok = ok && !stamp.isEmpty() && journal(replacing ? 'R' : 'F', stamp + ' ' + QFile::encodeName(e.target));
			// only a file really moved in is undone: a failed move left the target as it was
			ok = ok && renameOver(m_stagingDir + "/" + e.staged, target);
			if (!ok) {
				m_failedFile = target;
				break;
			}
			if (replacing)
				m_files.push_back({ TouchedFile::Replaced, target, backup, stamp });
			else
				m_files.push_back({ TouchedFile::Made, target, QString(), stamp });
		}
		if (!ok) {
			undo();
			if (result == Outside)
				return Outside;
			return progress.cancelled() ? Declined : Failed;
		}
		m_journal.close();
		return Installed;
	}

	/*! Hands the record of what commit() did over, for an undo later. */
	void handOver(ExtractionUndo::Data & data) const {
		data.files = m_files;
		data.createdFolders = m_createdFolders;
	}

	/*! The files of the target are replaced without a question (the caller has asked). */
	void agreeToAll() { m_agreeToAll = true; }

	/*! True when an undo could not give a replaced file its old contents back; they are kept in
		the backup folder then, which the next extraction offers again. */
	bool restoreFailed() const { return !m_takenBack.notRestored.isEmpty(); }
	/*! After restoreFailed(): the files that did not get their old contents back. */
	const QStringList & notRestored() const { return m_takenBack.notRestored; }
	/*! After an undo: the files made that could not be removed (offered again, too). */
	const QStringList & notRemoved() const { return m_takenBack.notRemoved; }
	/*! True when an undo left something to take back later (the next extraction offers it). */
	bool offeredAgain() const { return m_takenBack.offeredAgain(); }
	/*! After an undo: the files changed since they were moved in, kept as they are. */
	const QStringList & changedSince() const { return m_takenBack.changed; }
	/*! After an undo: the folders made that are still there, empty. */
	const QStringList & foldersLeft() const { return m_takenBack.foldersLeft; }
	/*! True when an undo left old contents in the backup folder (restoreFailed(), or the place
		changed since). */
	bool holdsOldContents() const { return m_takenBack.holdsOldContents(); }

	/*! After Failed: the file of the target that could not be written (empty when unknown);
		after Conflict: the path of the target that is in the way; after SamePlace: the second of
		two files that are one file of the target. */
	const QString & failedFile() const { return m_failedFile; }
	/*! After SamePlace: the first of the two files. */
	const QString & otherFile() const { return m_otherFile; }

private:

	/*! The real path of a folder of the target (its links resolved; the part that is not there
		yet as named), known folders from the cache. */
	static QString realFolder(const QString & dir, QHash<QString, QString> & cache) {
		const auto known = cache.constFind(dir);
		if (known != cache.constEnd())
			return *known;
		const QFileInfo info(dir);
		QString real = info.canonicalFilePath();
		if (real.isEmpty())
			real = info.path() == dir ? dir : realFolder(info.path(), cache) + "/" + info.fileName();
		cache.insert(dir, real);
		return real;
	}

	/*! True when the folder, or the deepest of its parents that exists, takes new files. */
	bool canMakeIn(const QString & dir) {
		const auto known = m_writable.constFind(dir);
		if (known != m_writable.constEnd())
			return *known;
		const QFileInfo info(dir);
		bool writable = false;
		if (info.exists())
			writable = info.isDir() && isWritableFolder(dir);
		else if (info.path() != dir && dir != m_targetDir)
			writable = canMakeIn(info.path());
		m_writable.insert(dir, writable);
		return writable;
	}

	/*! True when everything on the way to the relative path that exists already is a folder (or a
		link to one, which listSafeEntries() has found to stay inside the target). */
	bool parentsAreFolders(const QString & relative) {
		const QStringList parts = relative.split('/');
		QString path = m_targetDir;
		for (int i = 0; i + 1 < parts.size(); ++i) {
			path += "/" + parts[i];
			if (m_checkedFolders.contains(path))
				continue;
			const QFileInfo info(path);
			if ((info.exists() || info.isSymLink()) && !info.isDir())
				return false;
			m_checkedFolders.insert(path);
		}
		return true;
	}

	bool makeFolder(const QString & dir) {
		if (m_knownFolders.contains(dir))
			return true;
		const QStringList missing = missingFolders(dir);
		for (int i = missing.size() - 1; i >= 0; --i)
			if (!journal('d', QDir(m_targetDir).relativeFilePath(missing[i])))
				return false;
		if (!QDir().mkpath(dir))
			return false;
		m_knownFolders.insert(dir);
		// kept shallowest first: undone from the end, each folder goes before its parent
		for (int i = missing.size() - 1; i >= 0; --i)
			m_createdFolders << missing[i];
		return true;
	}

	static bool hardLinkOrCopy(const QString & source, const QString & target) {
		std::error_code ec;
		fs::create_hard_link(nativePath(source), nativePath(target), ec);
		return !ec || QFile::copy(source, target);
	}

	void undo() {
		QStringList deepestFirst;
		for (int i = m_createdFolders.size() - 1; i >= 0; --i)
			deepestFirst << m_createdFolders[i];
		m_takenBack = takeBack(m_files, deepestFirst, m_targetDir, &m_followedTarget);
		// a later put-back has only what is left to take back
		m_journal.close();
		keepLeftInJournal(m_backupDir, m_targetDir, m_takenBack.left, m_createdFolders);
	}

	/*! Appends a line to the record of what was made (MADE_JOURNAL), on disk before it is made. */
	bool journal(char kind, const QString & relative) {
		return journal(kind, QFile::encodeName(relative));
	}
	bool journal(char kind, const QByteArray & text) {
		const QByteArray line = QByteArray(1, kind) + ' ' + text + '\n';
		return m_journal.write(line) == line.size() && m_journal.flush();
	}

	/*! The path of the first link on the way to the relative path (with withLast the path itself
		included) that leads out of the target; empty when there is none. */
	QString linkLeadingOutside(const QString & relative, bool withLast = true) {
		return linkOnTheWayOutside(m_targetDir, m_canonicalTargetDir, relative, withLast);
	}

	QString										m_stagingDir;
	QString										m_backupDir;
	QString										m_targetDir;
	/*! Folders made in the target, shallowest first. */
	QStringList									m_createdFolders;
	/*! Folders of the target known to exist (made or found). */
	QSet<QString>								m_knownFolders;
	/*! Folders of the target found to be folders (or missing). */
	QSet<QString>								m_checkedFolders;
	/*! Folder -> whether new files can be made in it (or in its deepest existing parent). */
	QHash<QString, bool>						m_writable;
	/*! The files removed, made and replaced, in that order. */
	std::vector<TouchedFile>					m_files;
	/*! What the last undo left. */
	TakeBackResult								m_takenBack;
	QString										m_canonicalTargetDir;
	/*! The target as it was taken: an undo acts only in this very folder. */
	FollowedFolder								m_followedTarget;
	/*! The record of what commit() made, in the backup folder. */
	QFile										m_journal;
	bool										m_agreeToAll = false;
	QString										m_failedFile;
	QString										m_otherFile;
	/*! The files of the target the user agreed to have replaced or removed, each with the stamp
		(placeStamp()) of what lay there when the user was asked. */
	QHash<QString, QByteArray>					m_agreed;
	/*! The files of removals that are there (check()). */
	QStringList									m_removed;
};

/*! After the installation was undone: names what the undo left as it is (empty when nothing). A
	staging folder still holding old contents stays: offered again by the next extraction when
	some could not be put back, else kept there for good (they belong to places changed since). */
QString keptAfterUndo(const StagedInstallation & installation, QTemporaryDir & staging, const QString & targetDir) {
	if (installation.holdsOldContents() || installation.offeredAgain()) {
		staging.setAutoRemove(false);
		if (!installation.offeredAgain())
			keepForGood(staging.path());
	}
	QStringList texts;
	if (installation.restoreFailed())
		texts << notRestoredText(installation.notRestored(), staging.path(), targetDir);
	if (!installation.notRemoved().isEmpty())
		texts << notRemovedText(installation.notRemoved(), targetDir);
	if (!installation.changedSince().isEmpty())
		texts << changedSinceText(installation.changedSince(), installation.holdsOldContents() ? staging.path() : QString());
	if (!installation.foldersLeft().isEmpty())
		texts << foldersLeftText(installation.foldersLeft());
	return texts.join("\n");
}


/*! True for a file name of a project of the version asked for, whatever the case of its
	extension. */
bool isProjectFileName(const QString & name, bool version6) {
	return name.endsWith(version6 ? ".k6p" : ".kpj", Qt::CaseInsensitive);
}

/*! The folder of the package (relative, "." for its top) that holds its project file: the one top
	folder that holds every entry (the top-folder layout), else the top of the package. */
QString packageRoot(const std::vector<PackageEntry> & entries) {
	QString top;
	for (const PackageEntry & e : entries) {
		const int slash = e.name.indexOf('/');
		if (slash < 0 && !e.folder)
			return ".";
		const QString first = slash < 0 ? e.name : e.name.left(slash);
		if (top.isEmpty())
			top = first;
		else if (first != top)
			return ".";
	}
	return top.isEmpty() ? QString(".") : top;
}

/*! Asks which of the project files of a package shall be opened; -1 when cancelled. */
int chooseProjectFile(QWidget * parent, const QStringList & candidates) {
	QInputDialog input(parent);
	input.setWindowTitle(tr("Import project package"));
	input.setLabelText(tr("The project package holds several projects. Which one shall be opened?"));
	input.setComboBoxItems(candidates);
	input.setComboBoxEditable(false);
	input.setTextValue(candidates.front());
	if (Panelo::Dialogs::exec(input) != QDialog::Accepted)
		return -1;
	return candidates.indexOf(input.textValue());
}

/*! Makes the references of the package's project file lead to the package's files. A reference
	without a placeholder that is relative is relative to the project file in a package (the solver
	would read it relative to its working directory): it gets "${Project Directory}/" in front, as
	do the relative directories of the project's own placeholders. With a folder (relative to the
	project's directory; the project file moves out of that folder, the files it refers to stay
	there) the references into the project's directory lead into that folder. The file is written
	only when a reference changes. False when it cannot be written, or, with a folder, read; a
	project file that cannot be read otherwise stays as it is (it fails when it is opened). */
bool rewriteReferences(const QString & file, const QString & folder) {
	const std::string from = PROJECT_DIRECTORY_REFERENCE;
	const std::string to = folder.isEmpty() ? from : from + folder.toStdString() + "/";
	auto isRelative = [](const ZEK::Path & path) {
		return path.isValid() && !path.hasPlaceholder() && !path.isAbsolute();
	};
	auto inProjectDirectory = [&](const std::string & relative) {
		return from + QDir::cleanPath(QString::fromStdString(relative)).toStdString();
	};
	bool changed = false;
	auto rewritten = [&](KORVINA::Project & p) {
		forEachReference(p, [&](ZEK::Path & path) {
			std::string text = path.str();
			if (isRelative(path))
				text = inProjectDirectory(text);
			if (text.compare(0, from.size(), from) == 0)
				text = to + text.substr(from.size());
			if (text != path.str()) {
				path = ZEK::Path(text);
				changed = true;
			}
		});
		// placeholders the project defines through its own directory lead into the folder, too
		for (auto & placeholder : p.m_placeholders) {
			std::string text = placeholder.second.str();
			if (placeholder.first != PROJECT_DIRECTORY && isRelative(placeholder.second))
				text = inProjectDirectory(text);
			if (text.compare(0, from.size(), from) == 0)
				text = to + text.substr(from.size());
			else if (text + "/" == from)
				text = to.substr(0, to.size() - 1);
			if (text != placeholder.second.str()) {
				placeholder.second = ZEK::Path(text);
				changed = true;
			}
		}
	};
	KORVINA::Project project;
	try {
		project.readXML(ZEK::Path(nativePath(file).string()));
	}
	catch (ZEK::Exception & ex) {
		if (folder.isEmpty())
			return true;
		ex.writeMessageStack();
		return false;
	}
	catch (std::exception & ex) {
		if (folder.isEmpty())
			return true;
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[KorProjectPackage::extractProjectPackage]", -1);
		return false;
	}
	rewritten(project);
	if (!changed)
		return true;
	try {
		const bool writeComplete = KorSettings::instance() != nullptr && KorSettings::instance()->m_writeCompleteProject;
		project.writeXML(nativePath(file).string(), writeComplete);
		// the writer reports some failures only as messages: the file read back tells
		KORVINA::Project written;
		written.readXML(ZEK::Path(nativePath(file).string()));
		std::vector<std::string> expected, got;
		forEachReference(project, [&](ZEK::Path & path) { expected.push_back(path.str()); });
		forEachReference(written, [&](ZEK::Path & path) { got.push_back(path.str()); });
		for (const auto & placeholder : project.m_placeholders)
			expected.push_back(placeholder.first + "=" + placeholder.second.str());
		for (const auto & placeholder : written.m_placeholders)
			got.push_back(placeholder.first + "=" + placeholder.second.str());
		return expected == got;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[KorProjectPackage::extractProjectPackage]", -1);
	}
	return false;
}

/*! The references of the staged project file (as it will lie at projectTarget, relative to
	entriesDir) that do not lead to one of the package's files (files: their final names relative
	to the target); a project file that cannot be read gives none (it fails when it is opened). */
QStringList referencesOutsideThePackage(const QString & entriesDir, const QString & stagedProjectFile,
	const QString & projectTarget, const QSet<QString> & files)
{
	QStringList outside;
	try {
		KORVINA::Project project;
		project.readXML(ZEK::Path(nativePath(stagedProjectFile).string()));
		const QString finalProjectFile = entriesDir + "/" + projectTarget;
		forEachReference(project, [&](ZEK::Path & path) {
			QString file;
			try {
				file = toQString(KorProjectHandler::resolvePath(path, project, finalProjectFile));
			}
			catch (ZEK::Exception &) {}
			const int suffix = file.indexOf('?');
			if (suffix >= 0)
				file.truncate(suffix);
			const QString relative = QDir(entriesDir).relativeFilePath(QDir::cleanPath(file));
			// a path still relative would be read relative to the working directory
			if (file.isEmpty() || QDir::isRelativePath(file) || QDir::isAbsolutePath(relative) || relative.startsWith("../")
				|| !files.contains(relative))
				outside << toQString(path);
		});
	}
	catch (ZEK::Exception &) {}
	catch (std::exception &) {}
	outside.removeDuplicates();
	return outside;
}

/*! The newest message of the exception, on one line. */
QString exceptionText(const ZEK::Exception & ex) {
	if (ex.messageStack().empty())
		return QString();
	return QString::fromStdString(ex.messageStack().back().m_message).simplified();
}

/*! Why the editor could not open the staged project file (entries relative to entriesDir) with
	its report sketch settings, read as the editor reads them; empty when it can. */
QString unreadableProject(const QString & entriesDir, const QString & projectEntry, const QString & sketchEntry) {
	const QString projectFile = entriesDir + "/" + projectEntry;
	try {
		KORVINA::Project project;
		project.readXML(ZEK::Path(nativePath(projectFile).string()));
		project.GUISanityChecks();
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return tr("The project file '%1' of the package cannot be read: %2").arg(projectEntry, exceptionText(ex));
	}
	catch (std::exception & ex) {
		return tr("The project file '%1' of the package cannot be read: %2").arg(projectEntry, QString::fromLocal8Bit(ex.what()));
	}
	const QFileInfo sketch(entriesDir + "/" + sketchEntry);
	if (!sketch.exists() && !sketch.isSymLink())
		return QString();
	if (!sketch.isFile())
		return tr("The report sketch settings '%1' of the package are no file.").arg(sketchEntry);
	try {
		KorReportSettings settings;
		if (!settings.readSketch2D(sketch.filePath()))
			return tr("The report sketch settings '%1' of the package cannot be read.").arg(sketchEntry);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return tr("The report sketch settings '%1' of the package cannot be read: %2").arg(sketchEntry, exceptionText(ex));
	}
	catch (std::exception & ex) {
		return tr("The report sketch settings '%1' of the package cannot be read: %2").arg(sketchEntry,
			QString::fromLocal8Bit(ex.what()));
	}
	return QString();
}

/*! Extracts the package into targetDir (see extractProjectPackage()); with a chosen project file
	(absolute, inside targetDir) the project file of the package is written under that name. */
bool extractPackage(QWidget * parent, const QString & packageFile, const QString & chosenTargetDir,
	QString & projectFile, bool version6, const QString & chosenProjectFile, const std::function<bool()> & beforeWriting,
	ExtractionUndo * undo = nullptr)
{
	const QString targetDir = QDir::cleanPath(QFileInfo(chosenTargetDir).absoluteFilePath());
	const QStringList madeFolders = missingFolders(targetDir);
	auto refuse = [&](const QString & text) {
		const QString left = foldersLeftText(removeEmptyFolders(madeFolders));
		Panelo::Dialogs::critical(parent, tr("Import error"), left.isEmpty() ? text : text + "\n" + left);
		return false;
	};
	// a cancel names only the folders made for the extraction that could not be removed
	auto dropMadeFolders = [&](QString text) {
		const QString left = foldersLeftText(removeEmptyFolders(madeFolders));
		if (!left.isEmpty())
			text += (text.isEmpty() ? "" : "\n") + left;
		if (!text.isEmpty())
			Panelo::Dialogs::critical(parent, tr("Import project package"), text);
	};
	const QString cannotExtract = tr("Cannot extract project package '%1'.").arg(packageFile);
	auto refuseFor = [&](const QString & reason) {
		return refuse(cannotExtract + "\n" + reason);
	};

	// nothing is written unless every entry stays inside the target directory
	std::vector<PackageEntry> entries;
	QString reason;
	if (!makeFolderPath(targetDir, reason))
		return refuseFor(reason);
	if (!listSafeEntries(packageFile, targetDir, entries, reason))
		return refuseFor(reason);
	QStringList entryNames;
	for (const PackageEntry & e : entries)
		entryNames << e.name;
	// a running solver's files are its own: checked again right before anything is written
	reason = runningSolverText(targetDir, entryNames);
	if (!reason.isEmpty())
		return refuseFor(reason);
	if (!localHeadersAgree(packageFile))
		return refuseFor(tr("The package is damaged: its entries disagree with its list of entries."));

	// the project file is known before anything is unpacked; a version-6 project lies at the top
	// of the package (or of its one top folder): a material file of that suffix is no project
	const QString root = packageRoot(entries);
	std::vector<std::size_t> candidates;
	QStringList candidateNames;
	for (std::size_t i = 0; i < entries.size(); ++i)
		if (!entries[i].folder && isProjectFileName(entries[i].name, version6)
			&& (!version6 || QFileInfo(entries[i].name).path() == root))
		{
			candidates.push_back(i);
			candidateNames << entries[i].name;
		}
	if (candidates.empty())
		return refuse(version6 ? tr("Project package does not contain a KORVINA project file (k6p file).")
			: tr("The package holds no version-5 project (.kpj)."));
	std::size_t project = candidates.front();
	if (candidates.size() > 1) {
		const int chosen = chooseProjectFile(parent, candidateNames);
		if (chosen < 0) {
			dropMadeFolders(QString());
			return false;
		}
		project = candidates[std::size_t(chosen)];
	}

	// the final names: the project file may get the name the user chose, which no other entry may take
	const QString projectEntry = entries[project].name;
	QString projectTarget = projectEntry;
	if (!chosenProjectFile.isEmpty())
		projectTarget = QDir(targetDir).relativeFilePath(QDir::cleanPath(QFileInfo(chosenProjectFile).absoluteFilePath()));
	const bool chosenInside = !projectTarget.isEmpty() && !projectTarget.startsWith("../")
		&& (!projectTarget.contains('/') || projectTarget == projectEntry);
	if (!chosenInside)
		return refuseFor(tr("The project file '%1' of the package cannot be written as '%2'.").arg(projectEntry, projectTarget));
	const QString projectFolder = QFileInfo(projectEntry).path();
	const bool projectMoves = projectTarget != projectEntry && projectFolder != ".";
	// the sketch settings of the reports follow the project file's name
	const QString sketchEntry = KorReportSettings::sketchFileName(projectEntry);
	const QString sketchTarget = KorReportSettings::sketchFileName(projectTarget);
	QStringList takenNames;
	if (projectTarget != projectEntry)
		takenNames << projectTarget.toCaseFolded() << sketchTarget.toCaseFolded();
	std::vector<StagedEntry> staged;
	staged.reserve(entries.size());
	for (std::size_t i = 0; i < entries.size(); ++i) {
		const PackageEntry & e = entries[i];
		if (i == project) {
			staged.push_back({ e.name, projectTarget, false });
			continue;
		}
		if (!e.folder && e.name == sketchEntry) {
			staged.push_back({ e.name, sketchTarget, false });
			continue;
		}
		const QString name = e.name.toCaseFolded();
		for (const QString & taken : takenNames)
			if (name == taken || name.startsWith(taken + "/"))
				return refuseFor(tr("The package holds '%1', which is the name chosen for the project file.").arg(e.name));
		staged.push_back({ e.name, e.name, e.folder });
	}
	// sketch settings of the user's beside a project file that brings none would be read as its own
	QStringList removals;
	if (version6 && std::none_of(staged.begin(), staged.end(), [&](const StagedEntry & e) {
			return e.target == sketchTarget; }))
	{
		removals << sketchTarget;
	}

	// The package is unpacked and checked completely in a fresh folder of the target's file
	// system first; only a sound package gets moved into the target, once every question has been
	// answered and the caller has had its last word (the open project is closed, say).
	removeStaleStagingFolders(parent, targetDir);
	StagedInstallation::Result result = StagedInstallation::Failed;
	bool callerStopped = false;
	// what an undo of a failed or cancelled move left as it is
	QString keptText;
	reason = tr("No file can be written into the folder '%1' (read-only folder or full disk?).").arg(targetDir);
	{
		QTemporaryDir staging(QDir(targetDir).filePath(QString(STAGING_PREFIX) + "XXXXXX"));
		// the user may move or rename the target while a question is open
		const FollowedFolder followedStaging(staging.path());
		bool moved = false;
		if (staging.isValid()) {
			auto lock = std::make_unique<QLockFile>(staging.path() + "/lock");
			lock->setStaleLockTime(0);
			bool ok = lock->tryLock(0);
			ok = ok && writeStagingMarker(staging.path());
			const QString entriesDir = staging.path() + "/entries";
			ok = ok && QDir().mkpath(entriesDir);
			// a second extraction into the folder would take the first one's files for the user's
			// (and keep them as the old contents): one at a time, in this editor and in others
			const QString other = ok ? extractionUnderWayIn(targetDir, staging.path()) : QString();
			if (!other.isEmpty()) {
				ok = false;
				reason = anotherExtractionText(targetDir, other);
			}
			// nor while another one into a folder above or below it has not ended
			auto registration = std::make_unique<TargetRegistration>();
			ok = ok && registerExtraction(*registration, targetDir, reason);
			bool cancelled = false;
			if (ok) {
				// the progress of the unpacking is gone before any question is asked
				ExtractionProgress unpacking(parent, int(std::min<std::size_t>(entries.size(), INT_MAX)));
				ok = extractEntries(packageFile, entries, entriesDir, unpacking);
				cancelled = unpacking.cancelled();
				if (!ok)
					reason = tr("The package cannot be unpacked: an entry is damaged, or the disk is full.");
			}
			if (ok && version6) {
				ok = rewriteReferences(entriesDir + "/" + projectEntry, projectMoves ? projectFolder : QString());
				if (!ok)
					reason = tr("The references of the project file '%1' cannot be rewritten.").arg(projectEntry);
			}
			if (ok && version6) {
				// a project the editor could not open replaces nothing of the user's
				reason = unreadableProject(entriesDir, projectEntry, sketchEntry);
				ok = reason.isEmpty();
			}
			if (ok && version6) {
				// the unpacked project reads the package's files, or the user knows that it does not
				QSet<QString> files;
				for (const StagedEntry & e : staged)
					if (!e.folder)
						files.insert(e.target);
				const QStringList outside = referencesOutsideThePackage(entriesDir, entriesDir + "/" + projectEntry,
					projectTarget, files);
				if (!outside.isEmpty() && !askAboutFiles(parent, tr("Import project package"),
					tr("The project of the package refers to files that the package does not hold; it would read "
					   "them from elsewhere or not find them:"), outside, tr("Open the project all the same?")))
				{
					ok = false;
					result = StagedInstallation::Declined;
				}
			}
			if (ok) {
				StagedInstallation installation(entriesDir, staging.path(), targetDir);
				result = installation.check(parent, staged, removals);
				if (result == StagedInstallation::Installed && beforeWriting) {
					callerStopped = !beforeWriting();
					// what the caller did (a project saved) may have made files the question did not name
					result = callerStopped ? StagedInstallation::Declined : installation.check(parent, staged, removals);
				}
				// a run may have started while a question was open
				const QString running = result == StagedInstallation::Installed
					? runningSolverText(targetDir, entryNames) : QString();
				if (!running.isEmpty()) {
					reason = running;
					result = StagedInstallation::Failed;
				}
				moved = result == StagedInstallation::Installed && !followedStaging.isAt(staging.path());
				if (moved) {
					const QString now = QFileInfo(followedStaging.currentPath()).path();
					reason = tr("The folder '%1' was moved or renamed while a question was open: nothing was written "
						"into it.").arg(targetDir);
					if (!now.isEmpty() && now != ".")
						reason += " " + tr("It is now '%1': open the package again to extract it there.").arg(now);
					result = StagedInstallation::Failed;
				}
				if (result == StagedInstallation::Installed) {
					ExtractionProgress installing(parent, int(std::min<std::size_t>(entries.size(), INT_MAX)));
					result = installation.commit(staged, installing);
					if (result == StagedInstallation::Installed && undo != nullptr) {
						// the old contents stay until the caller has decided
						auto data = std::make_unique<ExtractionUndo::Data>();
						installation.handOver(*data);
						data->stagingDir = staging.path();
						data->targetDir = QFileInfo(staging.path()).path();
						data->lock = std::move(lock);
						data->followed = std::make_unique<FollowedFolder>(staging.path());
						data->followedTarget = std::make_unique<FollowedFolder>(QFileInfo(staging.path()).path());
						data->registration = std::move(registration);
						data->madeFolders = madeFolders;
						staging.setAutoRemove(false);
						undo->m_data = std::move(data);
					}
				}
				if (result == StagedInstallation::Conflict)
					reason = tr("'%1' is in the way: the package holds a file where there is a folder or a link, "
						"or a folder where there is a file.").arg(installation.failedFile());
				else if (result == StagedInstallation::SamePlace)
					reason = sameFileText(installation.otherFile(), installation.failedFile());
				else if (result == StagedInstallation::Outside)
					reason = linkOutsideText(installation.failedFile(), targetDir);
				else if (result == StagedInstallation::Failed && !installation.failedFile().isEmpty())
					reason = tr("The file '%1' cannot be written (read-only folder or full disk?).").arg(installation.failedFile());
				if (!moved) {
					keptText = keptAfterUndo(installation, staging, targetDir);
					if (!keptText.isEmpty())
						reason += "\n" + keptText;
				}
			}
			else if (cancelled)
				result = StagedInstallation::Declined;
			// the lock (and the record) is held until the folder is gone, at its new place when the
			// target was moved (also when the extraction stopped at a question meanwhile)
			const bool movedAway = moved || !followedStaging.isAt(staging.path());
			const QString stagingNow = movedAway ? followedStaging.currentPath() : staging.path();
			if (staging.autoRemove() && lock != nullptr && !stagingNow.isEmpty()) {
				staging.setAutoRemove(false);
				removeLockedStagingFolder(stagingNow, *lock, movedAway);
			}
		}
	}
	if (result == StagedInstallation::Declined) {
		// cancelled while moving in: what the undo left as it is is named all the same
		dropMadeFolders(keptText);
		return false;
	}
	if (result != StagedInstallation::Installed)
		return refuseFor(reason);
	projectFile = QDir::cleanPath(targetDir + "/" + projectTarget);
	return true;
}

/*! The first name below dir that a package cannot hold as the package reader checks it (see
	entryNameProblem(); two names that differ only in case, too); the reason in problem. Empty
	when every name can be written. */
QString nameThePackageCannotHold(const QString & dir, QString & problem) {
	QStringList names;
	const QDir base(dir);
	QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
	while (it.hasNext())
		names << base.relativeFilePath(it.next());
	names.sort();
	PackageNames taken;
	for (const QString & name : names) {
		// stored as UTF-8 (and marked so), read back as UTF-8
		problem = entryNameProblem(name.toUtf8(), name);
		if (problem.isEmpty() && !taken.add(name, QFileInfo(base.filePath(name)).isDir()))
			problem = tr("another name of the package differs from it only in case");
		if (!problem.isEmpty())
			return name;
	}
	return QString();
}

/*! Writes every file and folder below dir into a new zip archive, the names relative to dir and
	marked as UTF-8 (general purpose flag bit 11), so that every reader takes them as written.
	False when anything could not be read or written, with the reason in reason. */
bool compressFolder(const QString & archive, const QString & dir, QString & reason) {
	QStringList paths;
	QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
	while (it.hasNext())
		paths << it.next();
	paths.sort();
	QuaZip zip(archive);
	zip.setUtf8Enabled(true);
	// the system's reason of the write that failed (its error number, taken at once)
	auto writeFailed = [&reason](int error) {
		reason = error == 0 ? tr("The package file cannot be written.")
			: tr("The package file cannot be written: %1.").arg(QString::fromLocal8Bit(std::strerror(error)));
		return false;
	};
	errno = 0;
	if (!zip.open(QuaZip::mdCreate))
		return writeFailed(errno);
	const QDir base(dir);
	bool ok = true;
	for (const QString & path : paths) {
		const QFileInfo info(path);
		const QString name = base.relativeFilePath(path) + (info.isDir() ? "/" : "");
		QuaZipFile out(&zip);
		ok = out.open(QIODevice::WriteOnly, QuaZipNewInfo(name, path));
		if (ok && !info.isDir()) {
			QFile in(path);
			if (!in.open(QIODevice::ReadOnly)) {
				reason = tr("The file '%1' cannot be read: %2.").arg(base.relativeFilePath(path), in.errorString());
				return false;
			}
			QByteArray buffer(64 * 1024, '\0');
			while (ok) {
				const qint64 n = in.read(buffer.data(), buffer.size());
				if (n < 0) {
					reason = tr("The file '%1' cannot be read: %2.").arg(base.relativeFilePath(path), in.errorString());
					return false;
				}
				if (n == 0)
					break;
				errno = 0;
				ok = out.write(buffer.constData(), n) == n;
			}
		}
		int error = errno;
		if (ok)
			errno = 0;
		out.close();
		if (ok)
			error = errno;
		ok = ok && out.getZipError() == ZIP_OK;
		if (!ok)
			return writeFailed(error);
	}
	errno = 0;
	zip.close();
	const int error = errno;
	return zip.getZipError() == ZIP_OK || writeFailed(error);
}

} // namespace


void forEachReference(KORVINA::Project & project, const std::function<void(ZEK::Path &)> & visit) {
	for (KORVINA::MaterialReference & ref : project.m_materials.m_materials)
		visit(ref.m_filename);
	for (KORVINA::ClimateCond & cond : project.m_conditions.m_climateConditions)
		if (cond.m_kind == KORVINA::ClimateCond::CK_TabulatedData)
			visit(cond.m_filename);
	KORVINA::Init & init = project.m_init;
	if (init.m_climateDataFilePath.isValid())
		visit(init.m_climateDataFilePath);
	if (init.m_modelSettingsSalt.m_saltDatabase.isValid())
		visit(init.m_modelSettingsSalt.m_saltDatabase);
	if (init.m_modelSettingsVOC.m_vocDatabase.isValid())
		visit(init.m_modelSettingsVOC.m_vocDatabase);
}


QByteArray placeStamp(const QString & path) {
#ifdef Q_OS_UNIX
	struct stat st;
	if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
		return QByteArray();
	// the time of the last status change moves with every write, rename and change of rights
	return QByteArray::number(uint(st.st_mode), 8) + ':' + QByteArray::number(qulonglong(st.st_dev)) + ':'
		+ QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qlonglong(st.st_size)) + ':'
		+ QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':'
		+ QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
#else
	const QFileInfo info(path);
	if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
		return QByteArray();
	return QByteArray::number(info.isSymLink() ? 2 : info.isDir() ? 1 : 0) + ':' + QByteArray::number(info.size()) + ':'
		+ QByteArray::number(int(info.permissions())) + ':'
		+ QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ':' + fileStamp(path);
#endif
}


QHash<QString, QByteArray> placesACopyTakes(const QString & sourceDir, const QString & targetDir) {
	QHash<QString, QByteArray> places;
	QDirIterator it(sourceDir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
		QDirIterator::Subdirectories);
	const QDir source(sourceDir);
	while (it.hasNext()) {
		const QString relative = source.relativeFilePath(it.next());
		const QByteArray stamp = placeStamp(targetDir + "/" + relative);
		if (!stamp.isEmpty())
			places.insert(relative, stamp);
	}
	return places;
}


QStringList changedPlaces(const QHash<QString, QByteArray> & before, const QHash<QString, QByteArray> & now) {
	QStringList changed;
	for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
		const auto was = before.constFind(it.key());
		if (was == before.constEnd() || *was != it.value())
			changed << it.key();
	}
	changed.sort();
	return changed;
}


bool askAboutFilesReplaced(QWidget * parent, const QString & title, const QString & before, const QStringList & names,
	const QString & after)
{
	return askAboutFiles(parent, title, before, names, after);
}


namespace {

/*! collectProjectFiles(); for a package (packageFile not empty) a failure names the package. */
bool collectFiles(QWidget * parent, const KorProjectHandler & handler, const QString & targetDir,
	const KORVINA::Project & project, const QString & packageFile)
{
	const QString materialsDir = targetDir + "/materials";
	const QString climateDir = targetDir + "/climate";
	QDir().mkpath(materialsDir);
	QDir().mkpath(climateDir);

	CopiedFiles materialCopies(materialsDir);
	// the images the materials name lie beside them, named relative to the material files
	CopiedFiles imageCopies(materialsDir + "/" + MATERIAL_IMAGES_FOLDER);
	std::vector<KORVINA::MaterialReference> materials;
	for (const KORVINA::MaterialReference & ref : project.m_materials.m_materials) {
		const QString source = resolvedPath(handler, ref.m_filename);
		if (!QFileInfo::exists(source))
			return collectionFailed(parent, targetDir, tr("Cannot open/access referenced material file '%1' [%2].")
				.arg(source, toQString(ref.m_filename)));
		const QString name = QFileInfo(source).fileName();
		MaterialImageReference imageReference;
		QByteArray rewritten;
		// only a regular file is read for its image: a pipe would wait for a writer
		if (QFileInfo(source).isFile() && imageReference.read(source) && imageReference.image().isValid()) {
			const ZEK::Path image = imageReference.image();
			// a relative image path is relative to the material file
			const QString imageSource = image.hasPlaceholder() ? resolvedPath(handler, image) : image.isAbsolute()
				? toQString(image) : QFileInfo(source).absoluteDir().absoluteFilePath(toQString(image));
			if (!QFileInfo(imageSource).isFile())
				return collectionFailed(parent, targetDir, tr("Cannot open/access the image file '%1' [%2] of the "
					"material file '%3'.").arg(imageSource, toQString(image), source));
			QString reason;
			if (!makeFolderPath(materialsDir + "/" + MATERIAL_IMAGES_FOLDER, reason))
				return collectionFailed(parent, targetDir,
					copyFailedMessage(imageSource, imageCopies.destination(imageSource), reason, packageFile));
			const QString error = copyInto(imageCopies, imageSource,
				tr("Duplicate image file '%1' referenced by the project's materials."), packageFile);
			if (!error.isEmpty())
				return collectionFailed(parent, targetDir, error);
			rewritten = imageReference.textNaming(QString(MATERIAL_IMAGES_FOLDER) + "/" + QFileInfo(imageSource).fileName());
		}
		const QString error = copyInto(materialCopies, source, tr("Duplicate material file '%1' referenced in project."),
			packageFile, rewritten.isNull() ? nullptr : &rewritten);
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
		const QString error = copyInto(climateCopies, source, duplicateClimateFile, packageFile);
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
		const QString error = copyInto(climateCopies, source, duplicateClimateFile, packageFile);
		if (!error.isEmpty())
			return collectionFailed(parent, targetDir, error);
		climateContainer = KorGuiUtils::toPath(CLIMATE_REFERENCE + QFileInfo(source).fileName());
	}

	// the databases of the salt and the pollutant model
	CopiedFiles databaseCopies(targetDir + "/databases");
	const QString duplicateDatabase = tr("Duplicate database file '%1' referenced in project.");
	auto packDatabase = [&](const ZEK::Path & path, const QString & missingText, ZEK::Path & packedPath) {
		if (!path.isValid())
			return QString();
		const QString source = resolvedPath(handler, path);
		if (!QFileInfo(source).isFile())
			return missingText.arg(source, toQString(path));
		QString reason;
		if (!makeFolderPath(targetDir + "/databases", reason))
			return copyFailedMessage(source, databaseCopies.destination(source), reason, packageFile);
		const QString error = copyInto(databaseCopies, source, duplicateDatabase, packageFile);
		packedPath = KorGuiUtils::toPath(DATABASES_REFERENCE + QFileInfo(source).fileName());
		return error;
	};
	ZEK::Path saltDatabase;
	ZEK::Path vocDatabase;
	QString error = packDatabase(project.m_init.m_modelSettingsSalt.m_saltDatabase,
		tr("Cannot open/access referenced salt database '%1' [%2]."), saltDatabase);
	if (error.isEmpty())
		error = packDatabase(project.m_init.m_modelSettingsVOC.m_vocDatabase,
			tr("Cannot open/access referenced VOC database '%1' [%2]."), vocDatabase);
	if (!error.isEmpty())
		return collectionFailed(parent, targetDir, error);

	const QString projectFile = handler.projectFile();
	// the package's project file carries the suffix by which it is found again (a project opened
	// as "Wall1D" or "Wall1D.xml" is packed as "Wall1D.k6p", "Wall1D.xml.k6p")
	QString copiedName = QFileInfo(projectFile).fileName();
	if (!isProjectFileName(copiedName, true))
		copiedName += ".k6p";
	const QString copiedProjectFile = targetDir + "/" + copiedName;
	QString reason;
	if (!KorFileCopy::copyNewFile(projectFile, copiedProjectFile, reason))
		return collectionFailed(parent, targetDir, copyFailedMessage(projectFile, copiedProjectFile, reason, packageFile));
	// the sketch settings of the reports lie beside the project file, named after it (those of
	// another project file beside are not this project's)
	const QString sketchFile = KorReportSettings::sketchFileName(projectFile);
	if (QFileInfo(sketchFile).isFile() && KorReportSettings::sketchFileOwnerBeside(projectFile).isEmpty()) {
		const QString copiedSketchFile = KorReportSettings::sketchFileName(copiedProjectFile);
		// the records of the backups kept beside it stay behind: they speak of files in this folder
		QFile in(sketchFile);
		const bool read = in.open(QIODevice::ReadOnly);
		const QByteArray packedSketch = read ? KorReportSettings::withoutBackupRecords(in.readAll()) : QByteArray();
		in.close();
		if (!KorFileCopy::copyNewFile(sketchFile, copiedSketchFile, reason, read ? &packedSketch : nullptr))
			return collectionFailed(parent, targetDir, copyFailedMessage(sketchFile, copiedSketchFile, reason, packageFile));
	}

	try {
		KORVINA::Project packed;
		packed.readXML(ZEK::Path(nativePath(copiedProjectFile).string()));
		packed.m_placeholders.clear();
		packed.clean();
		packed.m_init = project.m_init;
		packed.m_materials.m_materials = materials;
		packed.m_conditions.m_climateConditions = climateConditions;
		packed.m_init.m_climateDataFilePath = climateContainer;
		packed.m_init.m_modelSettingsSalt.m_saltDatabase = saltDatabase;
		packed.m_init.m_modelSettingsVOC.m_vocDatabase = vocDatabase;
		const std::string now = handler.currentTimeText().toStdString();
		packed.m_created = now;
		packed.m_lastEdited = now;
		const bool writeComplete = KorSettings::instance() != nullptr && KorSettings::instance()->m_writeCompleteProject;
		packed.writeXML(nativePath(copiedProjectFile).string(), writeComplete);

		// The file as written decides: every file it refers to must be one of the package
		// (the writer reports some failures only as messages).
		KORVINA::Project written;
		written.readXML(ZEK::Path(nativePath(copiedProjectFile).string()));
		QString outside;
		forEachReference(written, [&](ZEK::Path & path) {
			const QString text = toQString(path);
			if (outside.isEmpty() && !text.startsWith(PROJECT_DIRECTORY_REFERENCE))
				outside = text;
		});
		if (!outside.isEmpty())
			return collectionFailed(parent, targetDir,
				tr("The project refers to the file '%1', which the project package cannot carry.").arg(outside));
		if (!written.m_placeholders.empty())
			return collectionFailed(parent, targetDir, tr("Error processing copied project file."));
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

} // namespace


bool collectProjectFiles(QWidget * parent, const KorProjectHandler & handler, const QString & targetDir,
	const KORVINA::Project & project)
{
	return collectFiles(parent, handler, targetDir, project, QString());
}


/*! The lock an export holds for its staging folder while it runs: beside the folder, so that
	nothing of it is packed. */
QString exportStagingLockOf(const QString & stagingDir) {
	return stagingDir + ".lock";
}

#ifdef Q_OS_UNIX
/*! True while the path leads to the folder open at fd. */
bool folderAtPath(int fd, const QString & path) {
	struct stat held, there;
	return ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &there) == 0
		&& held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

/*! The staging folder of an export, removed with all it holds at the end of the export: in the
	folder that held it as it was made, and only while its name there still leads to it. */
class ExportStagingRemoval {
public:
	explicit ExportStagingRemoval(const QString & staging) :
		m_parent(::open(QFile::encodeName(QFileInfo(staging).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
		m_name(QFile::encodeName(QFileInfo(staging).fileName()))
	{
		m_known = m_parent.fd() >= 0 && entryAt(m_parent.fd(), m_name, m_identity) && S_ISDIR(m_identity.st_mode);
	}
	~ExportStagingRemoval() {
		if (m_known)
			removeTreeAt(m_parent.fd(), m_name, &m_identity);
	}
	ExportStagingRemoval(const ExportStagingRemoval &) = delete;
	ExportStagingRemoval & operator=(const ExportStagingRemoval &) = delete;
private:
	OpenFolder		m_parent;
	QByteArray		m_name;
	struct stat		m_identity;
	bool			m_known = false;
};
#endif

/*! Removes what exports killed on their way left in the folder: their staging folders whose lock
	no running process holds (and an empty one, made just before its lock), and the temporary
	package files of processes no longer running that hold a zip cut short. A folder of that name
	without a lock that holds something, and every other file, stay. Every step is made in the
	folder opened once, a staging folder removed only while the folder is still at its path and the
	name still leads to the staging folder looked at. */
void removeStaleExportLeftovers(const QString & folder, const QString & packageFile) {
	KorStaleTemporaries::removeOf(packageFile, [](const QByteArray & bytes) {
		return bytes.isEmpty() || QByteArray("PK\x03\x04").startsWith(bytes.left(4));
	});
#ifdef Q_OS_UNIX
	const OpenFolder held(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	if (held.fd() < 0)
		return;
	std::vector<QByteArray> names;
	const int listFd = ::openat(held.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (DIR * dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
		while (const struct dirent * e = ::readdir(dir))
			if (std::strncmp(e->d_name, EXPORT_STAGING_PREFIX, std::strlen(EXPORT_STAGING_PREFIX)) == 0)
				names.emplace_back(e->d_name);
		::closedir(dir);
	}
	else if (listFd >= 0)
		::close(listFd);
	for (const QByteArray & name : names) {
		struct stat seen, lockSeen;
		if (!entryAt(held.fd(), name, seen) || !S_ISDIR(seen.st_mode))
			continue;
		const QByteArray lockName = QFile::encodeName(QFileInfo(exportStagingLockOf(QFile::decodeName(name))).fileName());
		if (!entryAt(held.fd(), lockName, lockSeen)) {
			::unlinkat(held.fd(), name.constData(), AT_REMOVEDIR);	// only when empty
			continue;
		}
		QLockFile lock(QDir(folder).filePath(QFile::decodeName(lockName)));
		lock.setStaleLockTime(0);	// stale only when its process is gone
		if (!lock.tryLock(0))
			continue;
		// (the lock taken is the one of the folder held)
		if (folderAtPath(held.fd(), folder))
			removeTreeAt(held.fd(), name, &seen);
		lock.unlock();
	}
#else
	const QDir dir(folder);
	for (const QString & name : dir.entryList(QStringList() << QString(EXPORT_STAGING_PREFIX) + "*",
			QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
	{
		const QString staging = dir.filePath(name);
		const QString lockName = exportStagingLockOf(staging);
		if (!QFileInfo::exists(lockName)) {
			QDir().rmdir(staging);	// only when empty
			continue;
		}
		QLockFile lock(lockName);
		lock.setStaleLockTime(0);	// stale only when its process is gone
		if (!lock.tryLock(0))
			continue;
		QDir(staging).removeRecursively();
		lock.unlock();
	}
#endif
}

bool createProjectPackage(QWidget * parent, const KorProjectHandler & handler, const QString & packageFile,
	bool topFolder)
{
	const QFileInfo packageInfo(packageFile);
	if (QFile::encodeName(packageInfo.fileName()).size() > 255) {
		Panelo::Dialogs::critical(parent, tr("Export error"),
			tr("The package name '%1' is too long for a file name: choose a shorter one.").arg(packageInfo.fileName()));
		return false;
	}
	// a name that looks like another one (or like none) would be shown as such wherever it is named
	if (holdsControlCharacter(packageInfo.fileName())) {
		Panelo::Dialogs::critical(parent, tr("Export error"), tr("The package name '%1' cannot be used: it holds a "
			"control character.").arg(withControlsVisible(packageInfo.fileName())));
		return false;
	}
	// nothing is staged beside the package, nor is it written, in the output folder of a running
	// solver, as named or where the name (a link) leads
	const QString running = KorRunningSolverCheck::runningSolverAt(packageFile);
	if (!running.isEmpty()) {
		Panelo::Dialogs::critical(parent, tr("Export error"), running);
		return false;
	}
	// a folder cannot be replaced by the package (nor is one written beside where a link leads)
	const QString cannotCreate = tr("Cannot create project package '%1'.").arg(QDir::toNativeSeparators(packageFile));
	if (packageInfo.isDir()) {
		Panelo::Dialogs::critical(parent, tr("Export error"), cannotCreate + "\n" + (packageInfo.isSymLink()
			? tr("The name is a link to the folder '%1': choose another name.").arg(QDir::toNativeSeparators(packageInfo.canonicalFilePath()))
			: tr("The name is that of a folder: choose another name.")));
		return false;
	}
	// the package is put together in a fresh hidden folder of its own beside it, removed afterwards
	// whatever happens: a folder of the user's is never taken for it, whatever its name
	QString reason;
	if (!makeFolderPath(packageInfo.absolutePath(), reason)) {
		Panelo::Dialogs::critical(parent, tr("Export error"),
			tr("Cannot create project package '%1'.").arg(QDir::toNativeSeparators(packageFile)) + "\n" + reason);
		return false;
	}
	// what exports killed on their way left there goes first
	removeStaleExportLeftovers(packageInfo.absolutePath(), packageFile);
	QTemporaryDir staging(packageInfo.absolutePath() + "/" + EXPORT_STAGING_PREFIX + "XXXXXX");
	if (!staging.isValid()) {
		Panelo::Dialogs::critical(parent, tr("Export error"),
			tr("Cannot create a temporary folder in '%1': %2").arg(QDir::toNativeSeparators(packageInfo.absolutePath()),
				staging.errorString()));
		return false;
	}
#ifdef Q_OS_UNIX
	// removed in the folder it was made in, never by its path (which another folder may take meanwhile)
	staging.setAutoRemove(false);
	const ExportStagingRemoval stagingRemoval(staging.path());
#endif
	// held while the export runs: a later export removes the folder only once this process is gone
	// (the lock goes before the folder: it is declared after it)
	QLockFile stagingLock(exportStagingLockOf(staging.path()));
	stagingLock.tryLock(0);
	const QString folder = staging.path();
	QString collectionDir = folder;
	if (topFolder) {
		collectionDir = folder + "/" + QFileInfo(handler.projectFile()).baseName() + "_package";
		QDir().mkpath(collectionDir);
	}
	if (!collectFiles(parent, handler, collectionDir, handler.project(), packageFile))
		return false;
	// a package that could not be opened again is not written
	QString problem;
	const QString refused = nameThePackageCannotHold(folder, problem);
	if (!refused.isEmpty()) {
		Panelo::Dialogs::critical(parent, tr("Export error"),
			tr("The project package cannot hold the name '%1': %2. Please rename the file and export again.")
				.arg(refused, problem));
		return false;
	}

	// an existing package of that name is replaced only by the complete new one (a link followed,
	// a write-protected, hard-linked or special file refused)
	bool written = false;
	QString failure;
	{
		ZEK::SafeFileReplacement target(ZEK::Path(packageFile.toStdString()));
		// the temporary file is made anew first (a link, a FIFO or a folder at its name is refused,
		// never written through): the package is written into that file, by a name that reaches
		// only it
		try {
			const ZEK::Path made = target.createTemporary("[KorProjectPackage::createProjectPackage]");
			written = compressFolder(QString::fromStdString(made.str()), folder, failure);
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			failure = QString::fromStdString(ex.what());
		}
		// a run may have started while the package was put together: the uncommitted temporary
		// file goes with the replacement
		const QString runningNow = written ? KorRunningSolverCheck::runningSolverAt(packageFile) : QString();
		if (!runningNow.isEmpty()) {
			Panelo::Dialogs::critical(parent, tr("Export error"), runningNow);
			return false;
		}
		if (written) {
			try {
				target.commit("[KorProjectPackage::createProjectPackage]");
			}
			catch (ZEK::Exception & ex) {
				ex.writeMessageStack();
				failure = QString::fromStdString(ex.what());
				written = false;
			}
		}
	}
	if (!written) {
		Panelo::Dialogs::critical(parent, tr("Export error"), failure.isEmpty() ? cannotCreate : cannotCreate + "\n" + failure);
		return false;
	}
	return true;
}


bool extractProjectPackage(QWidget * parent, const QString & packageFile, const QString & targetDir,
	QString & projectFile, bool version6, const std::function<bool()> & beforeWriting, ExtractionUndo * undo)
{
	return extractPackage(parent, packageFile, targetDir, projectFile, version6, QString(), beforeWriting, undo);
}


ExtractionUndo::ExtractionUndo() = default;


ExtractionUndo::~ExtractionUndo() {
	undo();
}


bool ExtractionUndo::pending() const {
	return m_data != nullptr;
}


namespace {

/*! The path at the place it has after its folder from lay at to: path itself when it lies
	neither at nor below from. */
QString relocated(const QString & path, const QString & from, const QString & to) {
	if (path == from)
		return to;
	if (path.startsWith(from + "/"))
		return to + path.mid(from.size());
	return path;
}

} // namespace


ExtractionUndo::Place ExtractionUndo::followTarget() {
	m_folderLost = false;
	m_pathTooLong = false;
	if (m_data->followed == nullptr)
		return Unmoved;
	const QString target = QFileInfo(m_data->stagingDir).path();
	const bool targetHere = m_data->followedTarget == nullptr || m_data->followedTarget->isAt(target);
	if (targetHere && m_data->followed->isAt(m_data->stagingDir))
		return Unmoved;
	const QString stagingNow = m_data->followed->currentPath();
	QString targetNow = target;
	if (!targetHere)
		targetNow = m_data->followedTarget->currentPath();
	if (targetNow.isEmpty()) {
		// removed, copied elsewhere and removed, or where its path cannot be told
		m_pathTooLong = m_data->followedTarget->exists();
		m_keptIn = stagingNow.isEmpty() ? m_data->stagingDir : stagingNow;
		return Lost;
	}
	if (stagingNow.isEmpty()) {
		// the staging folder alone was removed (or lies where its path cannot be told)
		m_targetDir = targetNow;
		m_keptIn = QDir(targetNow).filePath(QFileInfo(m_data->stagingDir).fileName());
		return Lost;
	}
	// what the extraction did lies where the target lies now, the old contents where the
	// staging folder lies now (the user may have moved it alone)
	const QString from = target;
	for (TouchedFile & f : m_data->files) {
		f.backup = relocated(f.backup, m_data->stagingDir, stagingNow);
		f.path = relocated(f.path, from, targetNow);
	}
	for (QString & d : m_data->createdFolders)
		d = relocated(d, from, targetNow);
	const bool parted = QFileInfo(stagingNow).path() != targetNow;
	m_data->stagingDir = stagingNow;
	m_data->targetDir = targetNow;
	return parted ? Parted : Moved;
}


void ExtractionUndo::keep() {
	if (m_data == nullptr)
		return;
	m_keptIn.clear();
	m_targetDir.clear();
	const Place place = followTarget();
	const std::unique_ptr<Data> data = std::move(m_data);
	if (place == Lost) {
		// only the staging folder went (the user removed it): the target is where it lies now;
		// else nothing is opened nor removed at the old place, which may hold another folder by now
		m_folderLost = m_targetDir.isEmpty();
		if (m_folderLost)
			m_targetDir = data->targetDir;
		if (data->lock != nullptr)
			releaseMovedLock(*data->lock);
		return;
	}
	m_targetDir = data->targetDir;
	// the lock and the record are held until the folder is gone
	removeLockedStagingFolder(data->stagingDir, *data->lock, place != Unmoved);
}


bool ExtractionUndo::undo() {
	if (m_data == nullptr)
		return true;
	m_notRestored.clear();
	m_notRemoved.clear();
	m_changedSince.clear();
	m_keptIn.clear();
	m_targetDir.clear();
	const Place place = followTarget();
	std::unique_ptr<Data> data = std::move(m_data);
	if (place == Lost) {
		// the folder went where it cannot be followed (removed, or copied elsewhere and removed), or
		// its staging folder went: nothing is touched at its old place, which may hold another
		// folder by now
		m_folderLost = true;
		if (m_targetDir.isEmpty())
			m_targetDir = data->targetDir;
		for (const TouchedFile & f : data->files)
			if (f.kind != TouchedFile::Made)
				m_notRestored << f.path;
		ZEK::postMessage("The folder '" + m_targetDir.toStdString() + "' was moved or removed while its extraction "
			"was held" + (m_pathTooLong ? " (it exists, but its path is too long to be followed)" : "")
			+ ": nothing was taken back. The old contents are in its hidden folder '"
			+ QFileInfo(m_keptIn).fileName().toStdString() + "'.", ZEK::MessageType::Error,
			"[KorProjectPackage::ExtractionUndo]", -1);
		if (data->lock != nullptr)
			releaseMovedLock(*data->lock);
		return false;
	}
	QStringList deepestFirst;
	for (int i = data->createdFolders.size() - 1; i >= 0; --i)
		deepestFirst << data->createdFolders[i];
	const QString targetDir = data->targetDir;
	m_targetDir = targetDir;
	const TakeBackResult result = takeBack(data->files, deepestFirst, targetDir, data->followedTarget.get());
	// a later put-back has only what is left to take back
	keepLeftInJournal(data->stagingDir, targetDir, result.left, data->createdFolders);
	m_notRestored = result.notRestored;
	m_notRemoved = result.notRemoved;
	m_changedSince = result.changed;
	// old contents of places changed since stay for good; what could not be taken back is offered
	// again, but from a staging folder moved away from its target, which no extraction finds
	if (result.holdsOldContents() && (!result.offeredAgain() || place == Parted))
		keepForGood(data->stagingDir);
	if (result.holdsOldContents() || result.offeredAgain()) {
		if (place != Unmoved) {
			// the marker names the folder's own place, and the lock file is no longer where it was taken:
			// the next extraction into the folder at its new place finds what was not taken back (a
			// staging folder moved out of its target is kept for good where it lies)
			if (place == Moved) {
				QFile::remove(data->stagingDir + "/" + STAGING_MARKER);
				writeStagingMarker(data->stagingDir);
			}
			releaseMovedLock(*data->lock);
			QFile::remove(data->stagingDir + "/lock");
		}
		data->lock.reset();
		m_keptIn = data->stagingDir;	// unlocked: the next extraction into the folder offers what was not taken back
	}
	else {
		// the lock and the record are held until the folder is gone
		removeLockedStagingFolder(data->stagingDir, *data->lock, place != Unmoved);
		removeEmptyFolders(data->madeFolders);
	}
	return result.complete();
}


bool liesWithinFolder(const QString & path, const QString & folder) {
#ifdef Q_OS_UNIX
	std::set<std::pair<dev_t, ino_t>> own;
	struct stat st;
	if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
		return false;
	own.insert({ st.st_dev, st.st_ino });
	QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
	while (it.hasNext())
		if (::stat(QFile::encodeName(it.next()).constData(), &st) == 0)
			own.insert({ st.st_dev, st.st_ino });
	QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
	while (!p.isEmpty()) {
		if (::stat(QFile::encodeName(p).constData(), &st) == 0) {
			if (own.count({ st.st_dev, st.st_ino }) > 0)
				return true;
			// the parents of a folder that exists: followed by its real path
			const QString real = QFileInfo(p).canonicalFilePath();
			if (!real.isEmpty() && real != p) {
				p = real;
				continue;
			}
		}
		const QString parent = QFileInfo(p).path();
		if (parent == p)
			break;
		p = parent;
	}
	return false;
#else
	const QString real = QFileInfo(folder).canonicalFilePath();
	const QString own = QFileInfo(path).canonicalFilePath();
	return !real.isEmpty() && !own.isEmpty() && (own == real || own.startsWith(real + "/"));
#endif
}


namespace {

#ifdef Q_OS_UNIX
/*! A folder to copy from, read without following links: its folders and files are listed with
	their identity (device and inode), and each file is read later through the folders it was
	listed in, opened one by one without following a link. An entry swapped since it was listed
	(for a link, or for another file or folder) is told, and nothing of it is read. */
class SourceTree {
public:
	struct Entry {
		QString		m_path;		///< Relative to the source, "/"-separated.
		QByteArray	m_bytes;	///< The same, as the file system names it.
		bool		m_folder;
		dev_t		m_dev;
		ino_t		m_ino;
	};

	explicit SourceTree(const QString & root) : m_root(root) {}
	~SourceTree() {
		closeCached();
		if (m_rootFd >= 0)
			::close(m_rootFd);
	}
	SourceTree(const SourceTree &) = delete;
	SourceTree & operator=(const SourceTree &) = delete;

	/*! Lists every entry below the source; false (reason says why) when it holds a link, an entry
		neither file nor folder, or one that cannot be read or changed while it was listed. */
	bool list(QString & reason) {
		m_rootFd = ::open(QFile::encodeName(m_root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (m_rootFd < 0) {
			reason = tr("The folder '%1' to copy from cannot be read: nothing was copied.")
				.arg(QDir::toNativeSeparators(m_root));
			return false;
		}
		return listFolder(m_rootFd, QByteArray(), reason);
	}

	/*! The folders and the files, each sorted by path. */
	std::vector<Entry> folders() const { return sorted(true); }
	std::vector<Entry> files() const { return sorted(false); }

	/*! Copies the listed file into target (made new). False when it cannot be read or is no longer
		the file listed (reason says why), or when target cannot be written (reason kept). */
	bool copyFile(const Entry & file, const QString & target, QString & reason) {
		const int slash = file.m_bytes.lastIndexOf('/');
		const int folder = openListedFolder(slash < 0 ? QByteArray() : file.m_bytes.left(slash));
		if (folder == CHANGED)
			return changed(file.m_path, reason);
		const QByteArray name = slash < 0 ? file.m_bytes : file.m_bytes.mid(slash + 1);
		// a file swapped for a FIFO is told by its kind, not waited for
		const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
		if (fd < 0)
			return errno == EACCES ? unreadable(file.m_path, reason) : changed(file.m_path, reason);
		struct stat st;
		bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == file.m_dev && st.st_ino == file.m_ino;
		if (!ok) {
			::close(fd);
			return changed(file.m_path, reason);
		}
		QFile out(target);
		ok = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
		char buffer[64 * 1024];
		while (ok) {
			const ssize_t n = ::read(fd, buffer, sizeof(buffer));
			if (n < 0) {
				if (errno == EINTR)
					continue;
				::close(fd);
				return unreadable(file.m_path, reason);
			}
			if (n == 0)
				break;
			ok = out.write(buffer, n) == n;
		}
		::close(fd);
		return ok && out.flush();
	}

private:
	static const int CHANGED = -2;

	bool changed(const QString & path, QString & reason) const {
		reason = tr("The folder '%1' to copy from changed while it was copied ('%2' was replaced, moved or removed): "
			"nothing was copied.").arg(QDir::toNativeSeparators(m_root), QDir::toNativeSeparators(path));
		return false;
	}
	bool unreadable(const QString & path, QString & reason) const {
		reason = tr("The file '%1' in the folder '%2' to copy from cannot be read: nothing was copied.")
			.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(m_root));
		return false;
	}

	bool listFolder(int fd, const QByteArray & prefix, QString & reason) {
		const int listed = ::dup(fd);
		DIR * dir = listed < 0 ? nullptr : ::fdopendir(listed);
		if (dir == nullptr) {
			if (listed >= 0)
				::close(listed);
			return unreadable(QFile::decodeName(prefix), reason);
		}
		std::vector<QByteArray> names;
		while (const dirent * d = ::readdir(dir)) {
			const QByteArray name(d->d_name);
			if (name != "." && name != "..")
				names.push_back(name);
		}
		::closedir(dir);
		for (const QByteArray & name : names) {
			const QByteArray relative = prefix.isEmpty() ? name : prefix + "/" + name;
			const QString path = QFile::decodeName(relative);
			struct stat st;
			if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
				return changed(path, reason);
			if (S_ISLNK(st.st_mode)) {
				reason = tr("'%1' in the folder '%2' to copy from is a link: links are not followed, nothing was copied.")
					.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(m_root));
				return false;
			}
			if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
				reason = tr("'%1' in the folder '%2' to copy from is neither a file nor a folder: nothing was copied.")
					.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(m_root));
				return false;
			}
			m_entries.push_back({ path, relative, S_ISDIR(st.st_mode) != 0, st.st_dev, st.st_ino });
			if (!S_ISDIR(st.st_mode))
				continue;
			m_folderIds.insert(relative, m_entries.back());
			const int sub = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
			struct stat opened;
			const bool same = sub >= 0 && ::fstat(sub, &opened) == 0 && opened.st_dev == st.st_dev
				&& opened.st_ino == st.st_ino;
			const bool ok = same && listFolder(sub, relative, reason);
			if (sub >= 0)
				::close(sub);
			if (!same)
				return sub < 0 && errno == EACCES ? unreadable(path, reason) : changed(path, reason);
			if (!ok)
				return false;
		}
		return true;
	}

	/*! The descriptor of the listed folder (relative; empty for the source itself), opened part by
		part and each part checked against its listed identity; CHANGED when one is not. */
	int openListedFolder(const QByteArray & relative) {
		if (relative.isEmpty())
			return m_rootFd;
		if (m_cachedFd >= 0 && m_cachedPath == relative)
			return m_cachedFd;
		closeCached();
		int current = m_rootFd;
		QByteArray walked;
		for (const QByteArray & part : relative.split('/')) {
			walked = walked.isEmpty() ? part : walked + "/" + part;
			const int next = ::openat(current, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
			if (current != m_rootFd)
				::close(current);
			struct stat st;
			const auto id = m_folderIds.constFind(walked);
			if (next < 0 || id == m_folderIds.constEnd() || ::fstat(next, &st) != 0 || st.st_dev != id->m_dev
				|| st.st_ino != id->m_ino)
			{
				if (next >= 0)
					::close(next);
				return CHANGED;
			}
			current = next;
		}
		m_cachedFd = current;
		m_cachedPath = relative;
		return current;
	}

	void closeCached() {
		if (m_cachedFd >= 0)
			::close(m_cachedFd);
		m_cachedFd = -1;
	}

	std::vector<Entry> sorted(bool folders) const {
		std::vector<Entry> chosen;
		for (const Entry & e : m_entries)
			if (e.m_folder == folders)
				chosen.push_back(e);
		std::sort(chosen.begin(), chosen.end(), [](const Entry & a, const Entry & b) { return a.m_path < b.m_path; });
		return chosen;
	}

	const QString				m_root;
	int							m_rootFd = -1;
	std::vector<Entry>			m_entries;
	QHash<QByteArray, Entry>	m_folderIds;
	int							m_cachedFd = -1;
	QByteArray					m_cachedPath;
};
#endif // Q_OS_UNIX

} // namespace


bool copyFolderAllOrNone(QWidget * parent, const QString & sourceDir, const QString & chosenTargetDir, QString & reason,
	const KorFollowedFolder * heldSource)
{
	// a source that is gone (moved while a question was up) copies nothing: no empty folder is made
	if (!QFileInfo(sourceDir).isDir()) {
		reason = tr("The folder '%1' to copy from does not exist (any more): nothing was copied.")
			.arg(QDir::toNativeSeparators(sourceDir));
		return false;
	}
	// nor one that another folder (or a link) took the place of meanwhile
	if (heldSource != nullptr && !heldSource->isAtAsTaken(sourceDir)) {
		reason = tr("The folder '%1' to copy from was replaced (by another folder or a link) while a question was "
			"open: nothing was copied.").arg(QDir::toNativeSeparators(sourceDir));
		return false;
	}
	const QString targetDir = QDir::cleanPath(QFileInfo(chosenTargetDir).absoluteFilePath());
	// a copy onto its own source (or into it) would change what it copies
	if (liesWithinFolder(targetDir, sourceDir)) {
		reason = tr("The folder '%1' is the folder '%2' copied from, or lies within it: nothing was copied.")
			.arg(QDir::toNativeSeparators(targetDir), QDir::toNativeSeparators(sourceDir));
		return false;
	}
	const QStringList madeFolders = missingFolders(targetDir);
	// the copy's folder that is a link to the user's files elsewhere is not written through
	const QFileInfo targetInfo(targetDir);
	if (targetInfo.isSymLink()) {
		const QString parentDir = QFileInfo(targetInfo.path()).canonicalFilePath();
		const QString canonical = targetInfo.canonicalFilePath();
		if (parentDir.isEmpty() || canonical.isEmpty() || !canonical.startsWith(parentDir + "/")) {
			reason = linkOutsideText(targetDir, targetInfo.path());
			return false;
		}
	}
	// listed before anything is made, so that a target inside the source is not copied into itself
	QStringList folders;
	QStringList files;
#ifdef Q_OS_UNIX
	// read without following links: an entry swapped meanwhile (for a link to the user's other
	// files) is told and refused, not copied through
	SourceTree source(sourceDir);
	if (!source.list(reason))
		return false;
	const std::vector<SourceTree::Entry> sourceFiles = source.files();
	for (const SourceTree::Entry & e : source.folders())
		folders << e.m_path;
	for (const SourceTree::Entry & e : sourceFiles)
		files << e.m_path;
#else
	QDirIterator it(sourceDir, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
		QDirIterator::Subdirectories);
	while (it.hasNext()) {
		const QString path = it.next();
		(it.fileInfo().isDir() ? folders : files) << QDir(sourceDir).relativeFilePath(path);
	}
	folders.sort();
	files.sort();
#endif
	reason = tr("No file can be written into the folder '%1' (read-only folder or full disk?).").arg(targetDir);
	const QString running = runningSolverText(targetDir, folders + files);
	if (!running.isEmpty()) {
		reason = running;
		return false;
	}
	if (!makeFolderPath(targetDir, reason))
		return false;
	removeStaleStagingFolders(parent, targetDir);
	StagedInstallation::Result result = StagedInstallation::Failed;
	{
		QTemporaryDir staging(QDir(targetDir).filePath(QString(STAGING_PREFIX) + "XXXXXX"));
		if (staging.isValid()) {
			QLockFile lock(staging.path() + "/lock");
			lock.setStaleLockTime(0);
			bool ok = lock.tryLock(0);
			ok = ok && writeStagingMarker(staging.path());
			const QString entriesDir = staging.path() + "/entries";
			ok = ok && QDir().mkpath(entriesDir);
			const QString other = ok ? extractionUnderWayIn(targetDir, staging.path()) : QString();
			if (!other.isEmpty()) {
				ok = false;
				reason = anotherExtractionText(targetDir, other);
			}
			TargetRegistration registration;
			ok = ok && registerExtraction(registration, targetDir, reason);
			// the whole copy lies in the staging folder before anything of the target is replaced
			std::vector<StagedEntry> entries;
			for (int i = 0; ok && i < folders.size(); ++i) {
				ok = QDir().mkpath(entriesDir + "/" + folders[i]);
				entries.push_back({ folders[i], folders[i], true });
			}
			for (int i = 0; ok && i < files.size(); ++i) {
#ifdef Q_OS_UNIX
				ok = source.copyFile(sourceFiles[std::size_t(i)], entriesDir + "/" + files[i], reason);
#else
				ok = KorGuiUtils::copyReplacing(sourceDir + "/" + files[i], entriesDir + "/" + files[i]);
#endif
				entries.push_back({ files[i], files[i], false });
			}
			if (ok) {
				StagedInstallation installation(entriesDir, staging.path(), targetDir);
				installation.agreeToAll();
				result = installation.check(parent, entries, QStringList());
				if (result == StagedInstallation::Installed) {
					ExtractionProgress installing(parent, int(entries.size()));
					result = installation.commit(entries, installing);
				}
				if (result == StagedInstallation::Declined)
					reason = tr("The copy was cancelled.");
				else if (result == StagedInstallation::Conflict)
					reason = tr("'%1' is in the way: a file is where a folder is copied, or a folder where a file is.")
						.arg(installation.failedFile());
				else if (result == StagedInstallation::SamePlace)
					reason = sameFileText(installation.otherFile(), installation.failedFile());
				else if (result == StagedInstallation::Outside)
					reason = linkOutsideText(installation.failedFile(), targetDir);
				else if (result == StagedInstallation::Failed && !installation.failedFile().isEmpty())
					reason = tr("The file '%1' cannot be written (read-only folder or full disk?).").arg(installation.failedFile());
				const QString keptText = keptAfterUndo(installation, staging, targetDir);
				if (!keptText.isEmpty())
					reason += "\n" + keptText;
			}
			// the lock (and the record) is held until the folder is gone
			if (staging.autoRemove()) {
				staging.setAutoRemove(false);
				removeLockedStagingFolder(staging.path(), lock);
			}
		}
	}
	if (result != StagedInstallation::Installed) {
		const QString left = foldersLeftText(removeEmptyFolders(madeFolders));
		if (!left.isEmpty())
			reason += "\n" + left;
		return false;
	}
	return true;
}


bool isControlCharacter(uint c) {
	// Cf holds every bidirectional mark and control (U+061C, U+200E/F, U+202A-E, U+2066-9) and the
	// invisible ones (U+00AD, U+200B, U+FEFF); a line or paragraph separator breaks a line in a box
	switch (QChar::category(c)) {
		case QChar::Other_Control:
		case QChar::Other_Format:
		case QChar::Separator_Line:
		case QChar::Separator_Paragraph:
			return true;
		default:
			return false;
	}
}


bool holdsControlCharacter(const QString & text) {
	const QVector<uint> characters = text.toUcs4();
	return std::any_of(characters.begin(), characters.end(), isControlCharacter);
}


QString withControlsVisible(const QString & text) {
	QVector<uint> characters = text.toUcs4();
	for (uint & c : characters)
		if (isControlCharacter(c))
			c = 0xFFFD;
	return QString::fromUcs4(characters.constData(), characters.size());
}


QStringList foldersAbove(const QString & dir) {
	QStringList folders;
	auto withFoldersAbove = [&folders](QString d) {
		for (;;) {
			if (!folders.contains(d))
				folders << d;
			const QString up = QFileInfo(d).path();
			if (up == d || up.isEmpty() || up == ".")
				break;
			d = up;
		}
	};
	const QString lexical = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
	withFoldersAbove(lexical);
	// reached through a link: the folders it really lies in too (of a folder still to be made, those
	// of the deepest one that exists)
	QString existing = lexical;
	while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink() && QFileInfo(existing).path() != existing)
		existing = QFileInfo(existing).path();
	const QString canonical = QFileInfo(existing).canonicalFilePath();
	if (!canonical.isEmpty())
		withFoldersAbove(canonical);
	return folders;
}


QString runningSolverHolding(const QStringList & folders) {
	for (const QString & folder : folders) {
		const QByteArray bytes = QFile::encodeName(folder);
		const long pid = ZEK::OutputRootLock::holder(std::string(bytes.constData(), std::size_t(bytes.size())));
		if (pid <= 0)
			continue;
		// the command name of the holding process, when it can be read
		QFile comm(QString("/proc/%1/comm").arg(pid));
		const QString name = comm.open(QIODevice::ReadOnly)
			? withControlsVisible(QString::fromLocal8Bit(comm.readAll()).trimmed()) : QString();
		const QString holder = name.isEmpty() ? tr("process %1").arg(pid) : tr("%1, process %2").arg(name).arg(pid);
		return tr("The folder '%1' is the output folder of a running solver (%2): nothing is written into it "
			"while the run holds it. Try again once the run has ended.").arg(withControlsVisible(folder), holder);
	}
	return QString();
}


bool extractIfProjectPackage(QWidget * parent, QString & fileName, bool askForProjectFile,
	const std::function<bool()> & beforeWriting)
{
	if (!fileName.endsWith(".k6pp", Qt::CaseInsensitive))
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
		if (!chosenProjectFile.endsWith(".k6p", Qt::CaseInsensitive))
			chosenProjectFile += ".k6p";
		chosenProjectFile = QDir::cleanPath(QFileInfo(chosenProjectFile).absoluteFilePath());
		targetDir = QFileInfo(chosenProjectFile).absolutePath();
		// the project's name follows the rule of every name of a package
		const QString chosenName = QFileInfo(chosenProjectFile).fileName();
		if (holdsControlCharacter(chosenName)) {
			Panelo::Dialogs::critical(parent, tr("Import error"),
				tr("The project name '%1' cannot be used: it holds a control character.").arg(withControlsVisible(chosenName)));
			return false;
		}
		if (QFile::encodeName(chosenName).size() > MAX_NAME_BYTES) {
			Panelo::Dialogs::critical(parent, tr("Import error"),
				tr("The project name '%1' cannot be used: it is longer than %2 bytes.").arg(chosenName).arg(MAX_NAME_BYTES));
			return false;
		}
	}
	else {
		targetDir = Panelo::Dialogs::getExistingDirectory(parent,
			tr("Select target directory to extract project package into"), startDir, KorGuiUtils::fileDialogOptions());
		if (targetDir.isEmpty())
			return false;
	}

	// the package's project file is written under the chosen name right away: no other file moves
	QString extractedProjectFile;
	if (!extractPackage(parent, fileName, targetDir, extractedProjectFile, true, chosenProjectFile, beforeWriting))
		return false;
	fileName = extractedProjectFile;
	return true;
}

} // namespace KorProjectPackage
