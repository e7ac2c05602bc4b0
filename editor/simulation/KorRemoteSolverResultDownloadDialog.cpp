#include "KorRemoteSolverResultDownloadDialog.h"
#include "ui_KorRemoteSolverResultDownloadDialog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/OutputRootLock.h>

#include "KorFollowedFolder.h"
#include "KorProjectHandler.h"
#include "KorProjectPackage.h"
#include "KorRemoteSolverArchive.h"
#include "KorRemoteSolverDownloadLocks.h"
#include "KorSettings.h"

namespace {

const char * const FUNC_ID = "[KorRemoteSolverResultDownloadDialog::processDownloadedFile]";

void logProgress(const QString & text) {
	ZEK::postMessage(text.toStdString() + "\n", ZEK::MessageType::Progress, FUNC_ID, 2);
}

QString sevenZipExecutable() {
	return KorSettings::instance() != nullptr ? KorSettings::instance()->m_7zExecutable : QString("7z");
}

bool pathExists(const QString & path) {
	const QFileInfo info(path);
	return info.exists() || info.isSymLink();
}

/*! Longest step of a removal before the event loop runs again, in ms. */
const int REMOVAL_STEP_MS = 10;

/*! Removes a directory tree in short steps while the event loop goes on, so that a large
	extraction that was refused (or old results of many files) does not freeze the editor. Links
	are removed, never followed. True when nothing is left. */
bool removeTreeInSteps(const QString & dir) {
	namespace fs = std::filesystem;
	if (!pathExists(dir))
		return true;
	std::error_code ec;
	const fs::path root(QFile::encodeName(dir).toStdString());
	if (fs::is_directory(fs::symlink_status(root, ec))) {
		fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
		bool failed = static_cast<bool>(ec);
		std::vector<fs::path> dirs;
		// files and links as they are met, the directories afterwards, deepest first
		auto step = [&]() {
			QElapsedTimer clock;
			clock.start();
			for (int n = 1; !failed && it != fs::recursive_directory_iterator(); ++n) {
				const fs::path p = it->path();
				const bool isDir = fs::is_directory(it->symlink_status(ec));
				if (ec) {
					failed = true;
					break;
				}
				it.increment(ec);
				if (ec)
					failed = true;
				if (isDir)
					dirs.push_back(p);
				else
					fs::remove(p, ec);
				if (n % 64 == 0 && clock.elapsed() >= REMOVAL_STEP_MS)
					return false;
			}
			for (int n = 1; !dirs.empty(); ++n) {
				fs::remove(dirs.back(), ec);
				dirs.pop_back();
				if (n % 64 == 0 && clock.elapsed() >= REMOVAL_STEP_MS)
					return false;
			}
			return true;
		};
		if (!step()) {
			QEventLoop loop;
			QTimer next;
			QObject::connect(&next, &QTimer::timeout, &loop, [&]() {
				if (step())
					loop.quit();
			});
			next.start(0);
			loop.exec();
		}
	}
	// the emptied folder, and whatever the steps could not remove
	return Panelo::Directories::removeDirRecursively(dir) || !pathExists(dir);
}

/*! Removes the extraction (or staging) directory when the installation ends, whatever the
	outcome: where it lies then, should the folder it was made in have been moved meanwhile; never
	what another folder put at its old place holds. */
class ExtractionDirRemover {
public:
	explicit ExtractionDirRemover(const QString & dir) : m_dir(dir), m_followed(dir) {}
	~ExtractionDirRemover() {
		if (m_followed.isAt(m_dir)) {
			removeTreeInSteps(m_dir);
			return;
		}
		const QString now = m_followed.currentPath();
		if (!now.isEmpty())
			removeTreeInSteps(now);
	}
	ExtractionDirRemover(const ExtractionDirRemover &) = delete;
	ExtractionDirRemover & operator=(const ExtractionDirRemover &) = delete;
private:
	QString				m_dir;
	KorFollowedFolder	m_followed;
};

/*! True when the file lies in the editor's private temporary directory (where downloads go that
	the user has not placed anywhere). */
bool inPrivateTempDir(const QString & file) {
	const QString tmp = QFileInfo(Panelo::Directories::tmpDir()).canonicalFilePath();
	return !tmp.isEmpty() && QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath() == tmp;
}

/*! Removes a downloaded archive from the private temporary directory when the installation
	ends, whatever the outcome: nobody can reach it there, and it may be large. An archive the
	user placed elsewhere stays. */
class TempArchiveRemover {
public:
	explicit TempArchiveRemover(const QString & archive) : m_archive(archive) {}
	~TempArchiveRemover() {
		const QFileInfo info(m_archive);
		if (!m_archive.isEmpty() && (info.isFile() || info.isSymLink()) && inPrivateTempDir(m_archive) && !QFile::remove(m_archive))
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot remove the downloaded archive '%1'.")
				.arg(m_archive.toStdString()), ZEK::MessageType::Warning, FUNC_ID, -1);
	}
	/*! The archive stays where it is. */
	void keep() { m_archive.clear(); }
	TempArchiveRemover(const TempArchiveRemover &) = delete;
	TempArchiveRemover & operator=(const TempArchiveRemover &) = delete;
private:
	QString		m_archive;
};

/*! The file the editor writes into each staging folder it makes, and what it holds: only a
	folder with it is taken for one (the user may have hidden folders of any name). After the
	text the mark names the process that made the folder: its id and start time. */
const char * const STAGING_MARK = ".korvina-staging";
const char * const STAGING_MARK_TEXT = "Staging folder of a result download of the Korvina editor; removed when the download ends.\n";
/*! The folder within a staging folder (".extract-XXXXXX") that the archive is unpacked into. */
const char * const STAGING_ENTRIES = "entries";
/*! The copy within a staging folder (".download-XXXXXX") of an archive or results folder from
	another file system, renamed out once whole. */
const char * const STAGING_PART = "part";

/*! The start time of the running process (clock ticks since boot); 0 when none of the id runs. */
unsigned long long processStartTicks(qint64 pid) {
	QFile stat(QString("/proc/%1/stat").arg(pid));
	if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
		return 0;
	return ZEK::OutputRootLock::startTicksFromStat(stat.readAll().toStdString());
}

/*! Writes the mark naming this process into the new staging folder; false (the system's reason
	in error) when it is not written whole. */
bool writeStagingMark(const QString & staging, QString & error) {
	const qint64 pid = ::getpid();
	const QByteArray text = QByteArray(STAGING_MARK_TEXT) + QByteArray::number(pid) + ' '
		+ QByteArray::number(processStartTicks(pid)) + '\n';
	const int fd = ::open(QFile::encodeName(QDir(staging).filePath(STAGING_MARK)).constData(),
		O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
	if (fd < 0) {
		error = QString::fromLocal8Bit(std::strerror(errno));
		return false;
	}
	// every write and the close checked: a full disk fails one of them
	int err = 0;
	for (int done = 0; err == 0 && done < text.size(); ) {
		const ssize_t n = ::write(fd, text.constData() + done, std::size_t(text.size() - done));
		if (n > 0)
			done += int(n);
		else if (n == 0)
			err = ENOSPC;
		else if (errno != EINTR)
			err = errno;
	}
	if (::close(fd) != 0 && err == 0)
		err = errno;
	if (err != 0) {
		error = QString::fromLocal8Bit(std::strerror(err));
		return false;
	}
	return true;
}

/*! Writes the mark into the staging folder and makes the folder to unpack into; false (the
	system's reason in error) otherwise. */
bool prepareStagingFolder(const QString & staging, QString & error) {
	if (!writeStagingMark(staging, error))
		return false;
	if (::mkdir(QFile::encodeName(QDir(staging).filePath(STAGING_ENTRIES)).constData(), 0777) != 0) {
		error = QString::fromLocal8Bit(std::strerror(errno));
		return false;
	}
	return true;
}

/*! True for a staging folder this editor made whose process has ended (a crash): the staging
	name (".extract-" for an extraction, ".download-" for a copy, and six letters or digits), no
	link, the mark in it naming a process that no longer runs, and nothing else but the one entry
	the editor puts there (STAGING_ENTRIES, STAGING_PART). A folder holding anything more is the
	user's, whatever its name and mark. The mark of an earlier editor (the text alone) counts
	as stale once nobody has changed the folder for longer than any extraction may run. */
bool isStaleStagingFolder(const QFileInfo & folder) {
	static const QRegularExpression stagingName("^\\.(extract|download)-[A-Za-z0-9]{6}$");
	const QRegularExpressionMatch name = stagingName.match(folder.fileName());
	if (folder.isSymLink() || !folder.isDir() || !name.hasMatch())
		return false;
	const QString part = name.captured(1) == "extract" ? STAGING_ENTRIES : STAGING_PART;
	const QDir dir(folder.absoluteFilePath());
	for (const QString & e : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
		const QFileInfo entry(dir.filePath(e));
		if (e == STAGING_MARK || (e == part && !entry.isSymLink() && (entry.isDir() || (part == STAGING_PART && entry.isFile()))))
			continue;
		return false;
	}
	const QFileInfo markInfo(dir.filePath(STAGING_MARK));
	if (markInfo.isSymLink() || !markInfo.isFile() || markInfo.size() > 1024)
		return false;
	QFile mark(markInfo.absoluteFilePath());
	if (!mark.open(QIODevice::ReadOnly))
		return false;
	const QByteArray text = mark.readAll();
	if (text == STAGING_MARK_TEXT) {
		const qint64 staleAfterSeconds = 2 * qint64(KorRemoteSolverArchive::DEFAULT_TIME_LIMIT) / 1000;
		return folder.lastModified().toUTC().secsTo(QDateTime::currentDateTimeUtc()) > staleAfterSeconds;
	}
	static const QRegularExpression process("^([1-9][0-9]{0,9}) ([0-9]{1,20})\n$");
	const QRegularExpressionMatch m = process.match(QString::fromLatin1(text.mid(int(qstrlen(STAGING_MARK_TEXT)))));
	if (!text.startsWith(STAGING_MARK_TEXT) || !m.hasMatch())
		return false;
	const unsigned long long ticks = processStartTicks(m.captured(1).toLongLong());
	return ticks == 0 || (m.captured(2).toULongLong() != 0 && ticks != m.captured(2).toULongLong());
}

/*! Removes the staging folders (of an extraction or a copy) that a download interrupted by a crash
	left in the directory (isStaleStagingFolder()). A folder of a running download stays, and so
	does any folder of the user's. */
void removeStaleStagingFolders(const QString & dir) {
	const QFileInfoList folders = QDir(dir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
	for (const QFileInfo & f : folders) {
		if (isStaleStagingFolder(f) && !removeTreeInSteps(f.absoluteFilePath()))
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot remove the staging folder '%1' of an earlier download.")
				.arg(f.absoluteFilePath().toStdString()), ZEK::MessageType::Warning, FUNC_ID, -1);
	}
}

/*! Renames the entry, never over one that exists (another program may put one there at any
	time); false otherwise, err then holds the system's reason. */
bool renameNoReplace(const QString & source, const QString & target, int & err) {
	const QByteArray from = QFile::encodeName(source);
	const QByteArray to = QFile::encodeName(target);
#ifdef Q_OS_LINUX
	if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
		return true;
	err = errno;
	if (err != EINVAL && err != ENOSYS)
		return false;
	// a file system without that flag
#endif
	if (pathExists(target)) {
		err = EEXIST;
		return false;
	}
	if (std::rename(from.constData(), to.constData()) == 0)
		return true;
	err = errno;
	return false;
}

QString systemReason(int err) {
	return QString::fromLocal8Bit(std::strerror(err));
}

/*! Copies the file into the new file target (made with the file's permissions), synced to the
	disk when asked; false otherwise, err then holds the system's reason (a full disk, say: the
	error of the write that failed, not a guess). */
bool copyFile(const char * source, const char * target, bool sync, int & err) {
	const int in = ::open(source, O_RDONLY | O_CLOEXEC);
	if (in < 0) {
		err = errno;
		return false;
	}
	struct stat st;
	if (::fstat(in, &st) != 0) {
		err = errno;
		::close(in);
		return false;
	}
	const int out = ::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (out < 0) {
		err = errno;
		::close(in);
		return false;
	}
	std::vector<char> buffer(1 << 16);
	bool ok = true;
	for (;;) {
		const ssize_t n = ::read(in, buffer.data(), buffer.size());
		if (n == 0)
			break;
		if (n < 0) {
			if (errno == EINTR)
				continue;
			err = errno;
			ok = false;
			break;
		}
		for (ssize_t done = 0; ok && done < n; ) {
			const ssize_t w = ::write(out, buffer.data() + done, std::size_t(n - done));
			if (w < 0 && errno == EINTR)
				continue;
			if (w <= 0) {
				err = w < 0 ? errno : EIO;
				ok = false;
			}
			else
				done += w;
		}
		if (!ok)
			break;
	}
	::close(in);
	// the source's own permissions, not those of a new file
	if (ok && ::fchmod(out, st.st_mode & 07777) != 0) {
		err = errno;
		ok = false;
	}
	if (ok && sync && ::fsync(out) != 0) {
		err = errno;
		ok = false;
	}
	if (::close(out) != 0 && ok) {
		err = errno;
		ok = false;
	}
	return ok;
}

/*! Copies the tree of folders, files and links below source into the new folder target; false
	otherwise, err then holds the system's reason of the step that failed. Links are copied as
	links, never followed. */
bool copyTree(const QString & source, const QString & target, int & err) {
	namespace fs = std::filesystem;
	const fs::path from(QFile::encodeName(source).toStdString());
	const fs::path to(QFile::encodeName(target).toStdString());
	auto failed = [&err](int e) {
		err = e;
		return false;
	};
	struct stat st;
	if (::stat(from.c_str(), &st) != 0)
		return failed(errno);
	// folders the copy can write into
	if (::mkdir(to.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0)
		return failed(errno);
	std::error_code ec;
	fs::recursive_directory_iterator it(from, fs::directory_options::none, ec);
	for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
		const fs::path dest = to / it->path().lexically_relative(from);
		struct stat entry;
		if (::lstat(it->path().c_str(), &entry) != 0)
			return failed(errno);
		if (S_ISDIR(entry.st_mode)) {
			if (::mkdir(dest.c_str(), (entry.st_mode & 07777) | S_IRWXU) != 0)
				return failed(errno);
		}
		else if (S_ISREG(entry.st_mode)) {
			int e = 0;
			if (!copyFile(it->path().c_str(), dest.c_str(), false, e))
				return failed(e);
		}
		else if (S_ISLNK(entry.st_mode)) {
			std::vector<char> link(std::size_t(entry.st_size) + 1);
			const ssize_t n = ::readlink(it->path().c_str(), link.data(), link.size());
			if (n < 0)
				return failed(errno);
			link.resize(std::size_t(n));
			link.push_back('\0');
			if (::symlink(link.data(), dest.c_str()) != 0)
				return failed(errno);
		}
		else
			return failed(ENOTSUP);
	}
	if (ec)
		return failed(ec.value());
	return true;
}

/*! Moves the archive to target, which must not exist; on another file system it is copied
	into a staging folder (".download-XXXXXX", marked) beside the target first and renamed in
	once whole, so that a copy cut short (a full disk) never stays, nor does one a crash cut short
	after the next download there. False otherwise, error then holds the system's reason. */
bool moveArchive(const QString & source, const QString & target, QString & error) {
	int err = 0;
	if (renameNoReplace(source, target, err))
		return true;
	if (err != EXDEV) {
		error = systemReason(err);
		return false;
	}
	QTemporaryDir staging(QDir(QFileInfo(target).absolutePath()).filePath(".download-XXXXXX"));
	if (!staging.isValid()) {
		error = staging.errorString();
		return false;
	}
	staging.setAutoRemove(false);
	const ExtractionDirRemover stagingRemover(staging.path());
	if (!writeStagingMark(staging.path(), error))
		return false;
	const QString part = QDir(staging.path()).filePath(STAGING_PART);
	if (!copyFile(QFile::encodeName(source).constData(), QFile::encodeName(part).constData(), true, err)
		|| !renameNoReplace(part, target, err))
	{
		error = systemReason(err);
		return false;
	}
	if (!QFile::remove(source))
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot remove the downloaded archive '%1' after copying it to '%2'.")
			.arg(source.toStdString()).arg(target.toStdString()), ZEK::MessageType::Warning, FUNC_ID, -1);
	return true;
}

/*! Why nothing is written into the folder: the folder, a folder above it or (withFoldersBelow)
	one of the folders within it (not through links) is the output root of a running solver or
	co-simulation instance, whose lock a live process holds; its files are the run's. The text
	of the package and example roads. Empty when none is. The folders held (by the download) are
	not asked. */
QString runningSolverText(const QString & folder, bool withFoldersBelow, const KorRemoteSolverDownloadLocks * held = nullptr) {
	QStringList folders = KorProjectPackage::foldersAbove(folder);
	if (withFoldersBelow) {
		QDirIterator it(folder, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
			QDirIterator::Subdirectories);
		while (it.hasNext())
			folders << it.next();
	}
	// the folders the download holds have no other holder (and asking would release them)
	return KorProjectPackage::runningSolverHolding(held != nullptr ? held->notHeld(folders) : folders);
}

/*! Why the link at path leads to no folder: a link to nothing names where it points, a loop of
	links is called one, and a chain of links names its end that is missing. */
QString brokenLinkText(const QString & path) {
	QStringList chain(path);
	QString at = path;
	for (;;) {
		char target[PATH_MAX + 1];
		const ssize_t n = ::readlink(QFile::encodeName(at).constData(), target, PATH_MAX);
		if (n <= 0)
			break;
		const QString next = QDir::cleanPath(QDir(QFileInfo(at).absolutePath()).absoluteFilePath(
			QFile::decodeName(QByteArray(target, int(n)))));
		// the system follows no more than 40 links in a row
		if (chain.contains(next) || chain.size() > 40) {
			return QCoreApplication::translate("KorRemoteSolverResultDownloadDialog", "The target '%1' is a loop of links, "
				"which leads to no folder: choose an existing folder or a new name.").arg(path);
		}
		chain << next;
		at = next;
	}
	if (chain.size() <= 2)
		return QCoreApplication::translate("KorRemoteSolverResultDownloadDialog", "The target '%1' is a link to '%2', which "
			"does not exist: choose an existing folder or a new name.").arg(path, chain.back());
	return QCoreApplication::translate("KorRemoteSolverResultDownloadDialog", "The target '%1' is a chain of links ending at "
		"'%2', which does not exist: choose an existing folder or a new name.").arg(path, chain.back());
}

} // namespace


KorRemoteSolverResultDownloadDialog::KorRemoteSolverResultDownloadDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorRemoteSolverResultDownloadDialog)
{
	m_ui->setupUi(this);
	const bool dontUseNativeDialogs = KorSettings::instance() != nullptr && KorSettings::instance()->m_dontUseNativeDialogs;
	m_ui->lineEditExtractDir->setup(QString(), false, true, QString(), dontUseNativeDialogs);
	m_ui->radioButtonCurrentDirectory->setChecked(true);
	on_radioButtonSelectDir_toggled(false);
}


KorRemoteSolverResultDownloadDialog::~KorRemoteSolverResultDownloadDialog() {
	delete m_ui;
}


void KorRemoteSolverResultDownloadDialog::accept() {
	QDialog::accept();
}


void KorRemoteSolverResultDownloadDialog::on_radioButtonSelectDir_toggled(bool checked) {
	m_ui->lineEditExtractDir->setEnabled(checked);
	m_ui->checkBoxKeepArchive->setEnabled(checked);
}


void KorRemoteSolverResultDownloadDialog::processDownloadedFile(const QString & archivePath) {
	const QString projectFile = KorProjectHandler::instance() != nullptr ? KorProjectHandler::instance()->projectFile() : QString();
	m_initialField = QDir(QFileInfo(projectFile).absolutePath()).filePath(QFileInfo(archivePath).fileName());
	m_ui->lineEditExtractDir->setFilename(m_initialField);
	// extracted, refused or cancelled: the archive does not stay in the private temporary
	// directory (nothing offers it again), unless the user has chosen a directory for it
	TempArchiveRemover archiveRemover(archivePath);
	if (Panelo::Dialogs::exec(*this) != QDialog::Accepted) {
		if (inPrivateTempDir(archivePath))
			logProgress(QString("Installation cancelled, downloaded archive '%1' removed.").arg(archivePath.trimmed()));
		return;
	}
	if (m_ui->radioButtonCurrentDirectory->isChecked()) {
		m_archiveGoes = inPrivateTempDir(archivePath);
		extractIntoProjectDirectory(archivePath, projectFile);
		m_archiveGoes = false;
	}
	else {
		// moved there, or (refused before it could be moved) removed, and the box says so; it stays
		// when it lies in the chosen folder already
		m_archiveGoes = inPrivateTempDir(archivePath);
		storeInCustomDirectory(archivePath);
		if (!m_archiveGoes)
			archiveRemover.keep();
		m_archiveGoes = false;
	}
}


void KorRemoteSolverResultDownloadDialog::reportError(const QString & text) {
	ZEK::postMessage(text.toStdString(), ZEK::MessageType::Error, FUNC_ID, -1);
	// a box naming an archive that is about to go says that it goes
	Panelo::Dialogs::critical(this, tr("Download error"), m_archiveGoes ? text + "\n\n"
		+ tr("The downloaded archive has been removed; Get Results fetches it again from the server.") : text);
}


void KorRemoteSolverResultDownloadDialog::extractIntoProjectDirectory(const QString & archivePath, const QString & projectFile) {
	// the results of a running solver (or of its set-up test) are the run's: nothing is unpacked for them
	const QFileInfo projectInfo(projectFile);
	const QString outputRoot = projectInfo.absoluteDir().filePath(projectInfo.completeBaseName());
	QString running = projectFile.isEmpty() ? QString() : runningSolverText(outputRoot, true);
	if (!running.isEmpty()) {
		reportError(running);
		return;
	}

	// 1. a fresh directory in the private temporary directory
	const QString tmpDir = Panelo::Directories::generateTempFileName();
	if (tmpDir.isEmpty() || !QDir().mkpath(tmpDir)) {
		reportError(tr("Failed to generate suitable temporary directory."));
		return;
	}
	// nothing extracted stays behind there, neither after a refusal nor after a failure
	const ExtractionDirRemover tmpDirRemover(tmpDir);
	logProgress(QString("Extracting downloaded archive '%1' into directory '%2'.").arg(archivePath.trimmed(), tmpDir.trimmed()));

	// 2. unpack
	if (!extract(archivePath, tmpDir, tr("Error extracting archive. Store the archive in a different location and "
		"attempt extraction manually!")))
	{
		return;
	}

	// 3. one top-level directory with a project file and its results directory
	const QStringList topDirs = QDir(tmpDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
	if (topDirs.size() != 1) {
		reportError(tr("Expected a single top-level directory within the archive, found %1.").arg(topDirs.size()));
		return;
	}
	const QDir contentDir(tmpDir + "/" + topDirs.front());
	const QStringList projectFiles = contentDir.entryList(QStringList() << "*.k6p", QDir::Files);
	if (projectFiles.isEmpty()) {
		reportError(tr("Downloaded archive does not contain a valid project file."));
		return;
	}
	QString chosenProject;
	QString resultsDir;
	for (const QString & f : projectFiles) {
		const QString candidate = contentDir.filePath(QFileInfo(f).completeBaseName());
		if (!QFileInfo(candidate).isDir())
			continue;
		logProgress(QString("Found project file '%1' and matching results subdirectory.").arg(f.trimmed()));
		if (QFileInfo(candidate + "/log").isDir()) {
			chosenProject = f;
			resultsDir = candidate;
			break;
		}
		logProgress(QString("Results subdirectory '%1' does not contain a log subdir.").arg(candidate.trimmed()));
	}
	if (chosenProject.isEmpty()) {
		reportError(tr("Archive does not contain project file with correct results directory."));
		return;
	}
	if (chosenProject != projectInfo.fileName()) {
		reportError(tr("Downloaded results are not for the current project (project file mismatch)."));
		return;
	}

	// 4. the old output root is kept aside until the new one is in place; a run started while the
	// archive was unpacked holds it now
	running = runningSolverText(outputRoot, true);
	if (!running.isEmpty()) {
		reportError(running);
		return;
	}
	// and no run starts in it (or in a folder of it) until the new results are in place
	KorRemoteSolverDownloadLocks locks;
	running = locks.take(KorRemoteSolverDownloadLocks::foldersToHoldForRoot(outputRoot));
	if (!running.isEmpty()) {
		reportError(running);
		return;
	}
	QString oldResults;
	// a link (results kept on another disk) is set aside as a link: what it leads to stays untouched
	const QString linkTarget = QFileInfo(outputRoot).isSymLink() ? QFileInfo(outputRoot).symLinkTarget() : QString();
	if (pathExists(outputRoot)) {
		oldResults = outputRoot + ".previous";
		for (int n = 2; pathExists(oldResults); ++n)
			oldResults = outputRoot + ".previous" + QString::number(n);
		int err = 0;
		if (!renameNoReplace(outputRoot, oldResults, err)) {
			reportError(tr("Cannot move the previous results directory '%1' aside: %2.").arg(outputRoot, systemReason(err)));
			return;
		}
	}
	m_moveError.clear();
	if (!moveResultsDirectory(resultsDir, outputRoot)) {
		QString text = m_moveError.isEmpty() ? tr("Cannot rename temporary results directory into current directory.")
			: tr("Cannot rename temporary results directory into current directory: %1.").arg(m_moveError);
		// the user learns where the previous results are when they cannot go back
		if (!oldResults.isEmpty() && !QDir().rename(oldResults, outputRoot))
			text += "\n" + tr("The previous results are kept in '%1'.").arg(oldResults);
		locks.release();
		reportError(text);
		return;
	}
	locks.release();
	QString text = tr("Extracted results of project '%1' into project result directory '%2'.").arg(projectInfo.fileName(), outputRoot);
	if (!linkTarget.isEmpty()) {
		text += "\n\n" + tr("The previous result directory was a link to '%1'. The new results are in the project "
			"directory; the link was kept as '%2' and the linked directory was not changed.").arg(linkTarget, oldResults);
	}
	else if (!oldResults.isEmpty() && !removeTreeInSteps(oldResults)) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot remove previous results directory '%1'.")
			.arg(oldResults.toStdString()), ZEK::MessageType::Warning, FUNC_ID, -1);
		text += "\n\n" + tr("The previous results could not be removed completely and remain in '%1'.").arg(oldResults);
	}
	Panelo::Dialogs::information(this, tr("Download successful"), text);
}


bool KorRemoteSolverResultDownloadDialog::moveResultsDirectory(const QString & source, const QString & target) {
	int err = 0;
	if (renameNoReplace(source, target, err))
		return true;
	if (err != EXDEV) {
		// the target exists (made meanwhile by a run or another program): nothing goes into it
		m_moveError = systemReason(err);
		return false;
	}
	// another file system: copied into a fresh hidden folder beside the target, then renamed in
	// whole, so that nothing is ever merged into a folder someone made meanwhile; what a crash left
	// of an earlier copy goes first
	const QString parentDir = QFileInfo(target).absolutePath();
	removeStaleStagingFolders(parentDir);
	QTemporaryDir copyDir(QDir(parentDir).filePath(".download-XXXXXX"));
	if (!copyDir.isValid()) {
		m_moveError = copyDir.errorString();
		return false;
	}
	copyDir.setAutoRemove(false);
	const ExtractionDirRemover copyRemover(copyDir.path());
	if (!writeStagingMark(copyDir.path(), m_moveError))
		return false;
	const QString copy = QDir(copyDir.path()).filePath(STAGING_PART);
	if (!copyTree(source, copy, err)) {
		m_moveError = systemReason(err);
		return false;
	}
	if (renameNoReplace(copy, target, err))
		return true;
	m_moveError = systemReason(err);
	return false;
}


void KorRemoteSolverResultDownloadDialog::storeInCustomDirectory(const QString & archivePath) {
	// the field names a directory, a folder still to be made, or (as at the start, or when a file
	// is chosen) a file whose directory is meant
	const QString fieldText = m_ui->lineEditExtractDir->filename();
	const QFileInfo field(fieldText);
	const QString fieldPath = QDir::cleanPath(field.absoluteFilePath());
	// a link to nothing is neither a folder to make nor a file whose folder is meant: where it
	// points is not made behind the user's back, nor is its folder taken instead
	if (field.isSymLink() && !field.exists()) {
		reportError(brokenLinkText(fieldPath));
		return;
	}
	const bool meansItsFolder = fieldText.isEmpty() || pathExists(fieldText)
		|| fieldPath == QDir::cleanPath(QFileInfo(m_initialField).absoluteFilePath());
	const QString targetDir = field.isDir() ? fieldPath : meansItsFolder ? field.absolutePath() : fieldPath;
	// a folder of a running solver's output root is the run's, nothing goes there (the archive neither)
	const QString running = runningSolverText(targetDir, false);
	if (!running.isEmpty()) {
		reportError(running);
		return;
	}
	// until the download ends no run starts in the folder or in an output root it lies in (the
	// folders of the field made first, below the roots already held)
	KorRemoteSolverDownloadLocks locks;
	QString refused = locks.take(KorRemoteSolverDownloadLocks::foldersToHold(targetDir));
	if (!refused.isEmpty()) {
		reportError(refused);
		return;
	}
	if (!QDir().mkpath(targetDir)) {
		reportError(tr("Cannot create target directory '%1'.").arg(targetDir));
		return;
	}
	refused = locks.take(KorRemoteSolverDownloadLocks::foldersToHold(targetDir));
	if (!refused.isEmpty()) {
		reportError(refused);
		return;
	}
	// everything goes into the folder the field leads to now (a link at its name or above may be
	// changed meanwhile, or another folder put in its place): it is followed, and the field is
	// asked whether it still leads there before the results go in and after each entry
	const QString canonicalDir = QFileInfo(targetDir).canonicalFilePath();
	const QString realDir = canonicalDir.isEmpty() ? targetDir : canonicalDir;
	const KorFollowedFolder followedDir(realDir);
	// the path in the folder as the user named it
	auto named = [&](const QString & inRealDir) { return targetDir + inRealDir.mid(realDir.size()); };
	// empty while the field leads to the folder, otherwise what happened
	auto folderChanged = [&]() {
		if (followedDir.isAt(targetDir))
			return QString();
		const QString leadsTo = QFileInfo(targetDir).canonicalFilePath();
		return tr("The folder '%1' changed while the results went in: %2").arg(targetDir, leadsTo.isEmpty()
			? tr("it no longer leads to a folder.") : leadsTo == realDir ? tr("another folder took its place.")
			: tr("it leads to '%1' now instead of '%2'.").arg(leadsTo, realDir));
	};
	// what happened and where the archive lies now
	auto changedText = [&](const QString & what, const QString & archiveName) {
		const QString now = followedDir.currentPath();
		if (now.isEmpty())
			return what;
		return what + "\n" + tr("Nothing of the archive was left in '%1'; the archive is kept in '%2'.")
			.arg(now, QDir(now).filePath(archiveName));
	};
	// what a crash left of an earlier download there (a copy of its archive, an extraction) goes first
	removeStaleStagingFolders(realDir);
	// the archive already lies there, or goes there under the first free name (an archive of an
	// earlier download of the job, or any other file of that name, stays)
	QString movedArchive = archivePath;
	const QString archiveDir = QFileInfo(QFileInfo(archivePath).absolutePath()).canonicalFilePath();
	if (archiveDir.isEmpty() || archiveDir != realDir) {
		const QString baseName = QFileInfo(archivePath).completeBaseName();
		const QString suffix = QFileInfo(archivePath).suffix();
		movedArchive = QDir(realDir).filePath(QFileInfo(archivePath).fileName());
		for (int n = 1; pathExists(movedArchive); ++n)
			movedArchive = QDir(realDir).filePath(baseName + "." + QString::number(n) + (suffix.isEmpty() ? QString() : "." + suffix));
		QString error;
		if (!moveArchive(archivePath, movedArchive, error)) {
			reportError(tr("Couldn't move downloaded archive '%1' into target directory '%2': %3")
				.arg(archivePath, targetDir, error));
			return;
		}
		if (QFileInfo(movedArchive).fileName() != QFileInfo(archivePath).fileName())
			logProgress(QString("Stored downloaded archive as '%1' (the original name is taken).").arg(named(movedArchive).trimmed()));
	}
	// it lies in the folder the user chose now
	m_archiveGoes = false;
	const QString archiveName = QFileInfo(movedArchive).fileName();
	const QString shownArchive = archiveDir == realDir ? archivePath : named(movedArchive);
	if (m_ui->checkBoxKeepArchive->isChecked())
		return;

	// unpacked beside the archive into a staging directory first, so that nothing there is replaced
	const QString extractError = tr("Error extracting archive. Attempt extraction of archive '%1' manually!").arg(shownArchive);
	QTemporaryDir staging(QDir(realDir).filePath(".extract-XXXXXX"));
	if (!staging.isValid()) {
		// the system's reason (a path too long, a read-only folder), not a guess
		reportError(extractError + "\n" + tr("The folder to unpack into cannot be made in '%1': %2.")
			.arg(targetDir, staging.errorString()));
		return;
	}
	// removed in steps, whatever it holds when the installation ends
	staging.setAutoRemove(false);
	const ExtractionDirRemover stagingRemover(staging.path());
	QString stagingError;
	if (!prepareStagingFolder(staging.path(), stagingError)) {
		reportError(extractError + "\n" + tr("The folder to unpack into cannot be made in '%1': %2.").arg(targetDir, stagingError));
		return;
	}
	const QString unpacked = QDir(staging.path()).filePath(STAGING_ENTRIES);
	const bool extracted = extract(movedArchive, unpacked, extractError, shownArchive, [&]() {
		const QString changed = folderChanged();
		return changed.isEmpty() ? changed : changedText(changed, archiveName);
	});
	if (!extracted)
		return;
	QString changed = folderChanged();
	if (!changed.isEmpty()) {
		reportError(changedText(changed, archiveName));
		return;
	}
	const QStringList entries = QDir(unpacked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
	for (const QString & e : entries)
		if (pathExists(QDir(realDir).filePath(e))) {
			reportError(tr("Archive '%1' was not unpacked: '%2' exists already.").arg(shownArchive, QDir(targetDir).filePath(e)));
			return;
		}
	// an output root the folder lies in that is not held (one a run was given by name) may have
	// been taken while the archive was unpacked
	const QString runningNow = runningSolverText(targetDir, false, &locks);
	if (!runningNow.isEmpty()) {
		reportError(runningNow);
		return;
	}
	// all or none: should one entry not go in (or the folder change meanwhile), those moved before
	// go back into the staging folder, which stays until everything is in or back
	QStringList moved;
	auto takeBack = [&]() {
		QStringList stay;
		for (int i = moved.size() - 1; i >= 0; --i) {
			QString backError;
			if (!moveEntry(QDir(realDir).filePath(moved[i]), QDir(unpacked).filePath(moved[i]), backError))
				stay.prepend(tr("'%1' (%2)").arg(QDir(targetDir).filePath(moved[i]), backError));
		}
		return stay;
	};
	for (const QString & e : entries) {
		QString error;
		if (moveEntry(QDir(unpacked).filePath(e), QDir(realDir).filePath(e), error)) {
			moved << e;
			changed = folderChanged();
			if (changed.isEmpty())
				continue;
			const QStringList stay = takeBack();
			reportError(stay.isEmpty() ? changedText(changed, archiveName) : changed + "\n"
				+ tr("These entries could not be taken back and stay in the folder: %1.").arg(stay.join(", ")));
			return;
		}
		QString text = tr("Archive '%1' was unpacked, but '%2' could not be moved into the folder '%3': %4.")
			.arg(shownArchive, QDir(targetDir).filePath(e), targetDir, error);
		const QStringList stay = takeBack();
		text += "\n" + (stay.isEmpty() ? tr("Nothing of it was left in the folder.")
			: tr("These entries could not be taken back and stay in the folder: %1.").arg(stay.join(", ")));
		reportError(text);
		return;
	}
}


bool KorRemoteSolverResultDownloadDialog::moveEntry(const QString & source, const QString & target, QString & error) {
	int err = 0;
	if (renameNoReplace(source, target, err))
		return true;
	error = systemReason(err);
	return false;
}


bool KorRemoteSolverResultDownloadDialog::extract(const QString & archivePath, const QString & targetDir,
	const QString & failedText, const QString & shownArchive, const std::function<QString()> & changed)
{
	const QString sevenZip = sevenZipExecutable();
	KorRemoteSolverArchive archive(sevenZip, parentWidget() != nullptr ? parentWidget() : this);
	if (m_extractionTimeLimit > 0)
		archive.setTimeLimit(m_extractionTimeLimit);
	const KorRemoteSolverArchive::Result result = archive.extract(archivePath, targetDir);
	if (result == KorRemoteSolverArchive::Extracted)
		return true;
	// a folder moved away meanwhile makes the extraction look damaged: what really happened is told
	const QString changedText = changed ? changed() : QString();
	if (!changedText.isEmpty()) {
		reportError(changedText);
		return false;
	}
	const QString & shown = shownArchive.isEmpty() ? archivePath : shownArchive;
	switch (result) {
		case KorRemoteSolverArchive::Extracted :
			return true;
		case KorRemoteSolverArchive::CannotRun :
			reportError(tr("Error running the 7z executable '%1'. Check if 7z is correctly installed! You can configure "
				"the path to the 7z executable in the preferences dialog.").arg(sevenZip));
			break;
		case KorRemoteSolverArchive::Failed :
			// the system's reason, when 7z gives it or the disk is full
			reportError(archive.failureReason().isEmpty() ? failedText
				: failedText + "\n" + tr("Reason: %1.").arg(archive.failureReason()));
			break;
		case KorRemoteSolverArchive::Unsafe :
			reportError(tr("Archive '%1' contains absolute paths, '..', links or names with control characters and was not "
				"extracted.").arg(shown));
			break;
		case KorRemoteSolverArchive::TooLarge :
			reportError(tr("Archive '%1' would unpack to more than results can plausibly take up and was not extracted.")
				.arg(shown));
			break;
		case KorRemoteSolverArchive::Unverifiable :
			reportError(tr("Archive '%1' is no 7z archive whose sizes can be checked and was not extracted.").arg(shown));
			break;
		case KorRemoteSolverArchive::PathTooLong :
			reportError(tr("Archive '%1' holds an entry whose path would be longer than the file system takes and was "
				"not extracted.").arg(shown));
			break;
		case KorRemoteSolverArchive::Cancelled :
			reportError(tr("Extraction of archive '%1' was cancelled or took too long.").arg(shown));
			break;
	}
	return false;
}
