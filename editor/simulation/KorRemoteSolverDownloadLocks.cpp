#include "KorRemoteSolverDownloadLocks.h"

#include <algorithm>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <ZEK/OutputRootLock.h>

#include "KorProjectPackage.h"

namespace {

/*! The number of folders the path lies below, where it really lies when it exists. */
int depth(const QString & folder) {
	const QString canonical = QFileInfo(folder).canonicalFilePath();
	return (canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical).count('/');
}

/*! The folders, the uppermost first (of the same depth in the order given). */
QStringList uppermostFirst(QStringList folders) {
	std::stable_sort(folders.begin(), folders.end(), [](const QString & a, const QString & b) { return depth(a) < depth(b); });
	return folders;
}

/*! True for the root and the home folder, which no run takes as its output root. */
bool isRootOrHome(const QString & canonical) {
	return canonical == QDir::rootPath() || canonical == QFileInfo(QDir::homePath()).canonicalFilePath();
}

} // namespace


struct KorRemoteSolverDownloadLocks::Held {
	explicit Held(int fd) : m_fd(fd) {}
	~Held() {
		m_lock.release();
		::close(m_fd);
	}
	Held(const Held &) = delete;
	Held & operator=(const Held &) = delete;

	/*! The folder, open (not for reading its entries: only to name it). */
	int					m_fd;
	ZEK::OutputRootLock	m_lock;
};


KorRemoteSolverDownloadLocks::KorRemoteSolverDownloadLocks() = default;


KorRemoteSolverDownloadLocks::~KorRemoteSolverDownloadLocks() {
	release();
}


void KorRemoteSolverDownloadLocks::release() {
	while (!m_held.empty())
		m_held.pop_back();
	m_keys.clear();
}


QString KorRemoteSolverDownloadLocks::take(const QStringList & folders) {
	for (const QString & folder : folders) {
		const QString canonical = QFileInfo(folder).canonicalFilePath();
		if (canonical.isEmpty() || !QFileInfo(canonical).isDir() || isRootOrHome(canonical))
			continue;
		const int fd = ::open(QFile::encodeName(canonical).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
		struct stat st;
		if (fd < 0)
			continue;
		if (::fstat(fd, &st) != 0 || m_keys.count(std::make_pair(st.st_dev, st.st_ino)) != 0) {
			::close(fd);
			continue;
		}
		std::unique_ptr<Held> held(new Held(fd));
		// the folder through its descriptor: the lock file is made in it and removed from it
		// wherever it lies by then
		const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
		for (int attempt = 0; ; ++attempt) {
			long holderPid = 0;
			std::string errmsg;
			if (held->m_lock.acquire(byDescriptor, holderPid, errmsg)) {
				m_keys.insert(std::make_pair(st.st_dev, st.st_ino));
				m_held.push_back(std::move(held));
				break;
			}
			if (holderPid == static_cast<long>(::getpid()))
				return tr("The folder '%1' is in use by another download or run of this program (process %2): nothing is "
					"written into it meanwhile. Try again once it has ended.")
					.arg(KorProjectPackage::withControlsVisible(folder)).arg(holderPid);
			// held by a run (named with its process), or no lock file can be made here: then only
			// a run of another user can hold it
			const QString running = KorProjectPackage::runningSolverHolding(QStringList() << folder);
			if (!running.isEmpty())
				return running;
			// an entry of the lock's name that is no run's lock (a file of the user's, a link, a
			// folder) is left as it is, and so is the folder
			struct stat entry;
			if (holderPid == 0 && ::fstatat(fd, ZEK::OutputRootLock::FILE_NAME, &entry, AT_SYMLINK_NOFOLLOW) == 0)
				return QString::fromStdString(errmsg).replace(QString::fromStdString(byDescriptor),
															  KorProjectPackage::withControlsVisible(folder));
			// a run that has ended just now: its lock is free
			if (holderPid == 0 || attempt == 3)
				break;
		}
	}
	return QString();
}


QStringList KorRemoteSolverDownloadLocks::notHeld(const QStringList & folders) const {
	QStringList others;
	for (const QString & folder : folders) {
		struct stat st;
		if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || m_keys.count(std::make_pair(st.st_dev, st.st_ino)) == 0)
			others << folder;
	}
	return others;
}


bool KorRemoteSolverDownloadLocks::isOutputRoot(const QString & folder) {
	const QFileInfo info(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
	if (!info.isDir())
		return false;
	const QString name = info.fileName();
	if (!name.isEmpty() && QFileInfo(QDir(info.path()).filePath(name + ".k6p")).isFile())
		return true;
	if (name == "test-init" && info.path() != info.filePath() && isOutputRoot(info.path()))
		return true;
	const QDir dir(info.filePath());
	return QFileInfo(dir.filePath("log")).isDir() && QFileInfo(dir.filePath("var")).isDir()
		&& QFileInfo(dir.filePath("results")).isDir();
}


QStringList KorRemoteSolverDownloadLocks::foldersToHold(const QString & dir) {
	const QString lexical = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
	const QString canonical = QFileInfo(dir).canonicalFilePath();
	QStringList folders;
	for (const QString & f : KorProjectPackage::foldersAbove(dir))
		if (f == lexical || (!canonical.isEmpty() && f == canonical) || isOutputRoot(f))
			folders << f;
	return uppermostFirst(folders);
}


QStringList KorRemoteSolverDownloadLocks::foldersToHoldForRoot(const QString & outputRoot) {
	const QFileInfo root(outputRoot);
	if (root.isSymLink() || !root.isDir())
		return QStringList();
	QStringList above;
	for (const QString & f : KorProjectPackage::foldersAbove(root.absolutePath()))
		if (isOutputRoot(f))
			above << f;
	QStringList below;
	QDirIterator it(outputRoot, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
		QDirIterator::Subdirectories);
	while (it.hasNext())
		below << it.next();
	return uppermostFirst(above) << outputRoot << uppermostFirst(below);
}
