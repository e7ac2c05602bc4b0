#include "KorRemoteSolverArchive.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>
#include <filesystem>
#include <system_error>

#include <sys/statvfs.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>

namespace {

/*! Pause between two measurements of the extracted tree, in ms. */
const int WATCH_INTERVAL_MS = 50;
/*! Longest step of a measurement before the event loop runs again, in ms. */
const int WATCH_STEP_MS = 10;

/*! True for a name as it is written on disk that holds no control character and that the
	file name encoding gives back unchanged (so that the name the editor works with afterwards
	is the one written). */
bool isPlainName(const std::string & name) {
	for (const char c : name) {
		const unsigned char u = static_cast<unsigned char>(c);
		if (u < 0x20 || u == 0x7f)
			return false;
	}
	const QByteArray bytes(name.data(), static_cast<int>(name.size()));
	return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

/*! True when "<targetDir>/<path>" of longestPath bytes in path stays shorter than the file system
	takes, its ending NUL included, and no part of a path (longestPart bytes) is longer than a
	name may be. */
bool pathsFit(int longestPath, int longestPart, const QString & targetDir) {
#ifdef NAME_MAX
	if (longestPart > NAME_MAX)
		return false;
#else
	Q_UNUSED(longestPart)
#endif
#ifdef PATH_MAX
	return longestPath == 0 || QFile::encodeName(QDir::cleanPath(targetDir)).size() + 1 + longestPath < PATH_MAX;
#else
	Q_UNUSED(longestPath)
	Q_UNUSED(targetDir)
	return true;
#endif
}

/*! Measures a directory tree in short steps: the sum of its regular files' sizes, and whether it
	holds anything but directories and regular files. Links are not followed. */
class TreeMeter {
public:
	explicit TreeMeter(const QString & dir) : m_dir(dir.toStdString()) {}

	/*! Starts a new pass. */
	void restart() {
		m_started = false;
		m_total = 0;
		m_plain = true;
		m_failed = false;
	}

	/*! Goes on with the pass for about budgetMs; true when the pass is complete. Names with
		control characters count as not plain. */
	bool step(int budgetMs) {
		namespace fs = std::filesystem;
		std::error_code ec;
		if (!m_started) {
			m_started = true;
			m_it = fs::recursive_directory_iterator(m_dir, fs::directory_options::none, ec);
			if (ec) {
				m_failed = true;
				return true;
			}
		}
		QElapsedTimer clock;
		clock.start();
		int n = 0;
		while (m_it != fs::recursive_directory_iterator()) {
			const fs::file_status st = m_it->symlink_status(ec);
			if (ec) {
				m_failed = true;
				return true;
			}
			if (!isPlainName(m_it->path().filename().native()))
				m_plain = false;
			if (fs::is_regular_file(st)) {
				const std::uintmax_t size = m_it->file_size(ec);
				if (ec) {
					m_failed = true;
					return true;
				}
				m_total += static_cast<qint64>(std::min<std::uintmax_t>(size, std::numeric_limits<qint64>::max() / 2));
			}
			else if (!fs::is_directory(st))
				m_plain = false;
			m_it.increment(ec);
			if (ec) {
				m_failed = true;
				return true;
			}
			if (++n % 64 == 0 && clock.elapsed() >= budgetMs)
				return false;
		}
		return true;
	}

	qint64 total() const { return m_total; }
	/*! Only directories and regular files, and the whole tree could be read. */
	bool isPlain() const { return m_plain && !m_failed; }

private:
	std::string									m_dir;
	std::filesystem::recursive_directory_iterator	m_it;
	bool										m_started = false;
	qint64										m_total = 0;
	bool										m_plain = true;
	bool										m_failed = false;
};

/*! The most 7z's error output that is kept, in bytes (its last part). */
const int MAX_ERROR_OUTPUT = 64 * 1024;

/*! The text of the first system error that the error output of 7z names (it writes the system's
	message, such as "No space left on device", after the file it could not write); empty when it
	names none. */
QString systemErrorNamedIn(const QByteArray & errorOutput) {
	const QString text = QString::fromLocal8Bit(errorOutput);
	int first = -1;
	QString reason;
	for (int e = 1; e < 256; ++e) {
		const QString message = QString::fromLocal8Bit(std::strerror(e));
		if (message.startsWith("Unknown error"))
			continue;
		const int at = text.indexOf(message);
		if (at != -1 && (first == -1 || at < first || (at == first && message.size() > reason.size()))) {
			first = at;
			reason = message;
		}
	}
	return reason;
}

/*! True when the file system of the directory has no block or no file left for this user. */
bool isFull(const QString & dir) {
	struct statvfs fs;
	return !dir.isEmpty() && ::statvfs(QFile::encodeName(dir).constData(), &fs) == 0
		&& (fs.f_bavail == 0 || (fs.f_files != 0 && fs.f_favail == 0));
}

} // namespace


KorRemoteSolverArchive::Result KorRemoteSolverArchive::extract(const QString & archivePath, const QString & targetDir) const {
	ListingReader listing;
	Result res = run(QStringList() << "l" << "-slt" << archivePath, &listing);
	if (res != Extracted)
		return res;
	if (!listing.m_safe)
		return Unsafe;
	// only the format whose sizes 7z lists for every entry (other formats under a ".7z" name
	// list none, or sizes modulo 2^32)
	if (listing.m_types.isEmpty() || listing.m_types.count("7z") != listing.m_types.size() || !listing.m_sizesKnown)
		return Unverifiable;
	if (!isPlausibleSize(listing.m_total, QFileInfo(archivePath).size()))
		return TooLarge;
	if (!pathsFit(listing.m_longestPath, listing.m_longestPart, targetDir))
		return PathTooLong;
	// "-t7z": the extraction opens the archive as the format checked; what it writes may not
	// pass the listed sizes
	return run(QStringList() << "x" << "-t7z" << archivePath << "-o" + targetDir, nullptr, targetDir, listing.m_total);
}


KorRemoteSolverArchive::Result KorRemoteSolverArchive::run(const QStringList & arguments, ListingReader * reader,
	const QString & watchedDir, qint64 sizeLimit) const
{
	m_failureReason.clear();
	QProcess process;
	process.setProgram(m_executable);
	process.setArguments(arguments);
	process.setStandardInputFile(QProcess::nullDevice());
	if (reader == nullptr)
		process.setStandardOutputFile(QProcess::nullDevice());
	process.start(QIODevice::ReadOnly);
	if (!process.waitForStarted(-1))
		return CannotRun;

	// the event loop runs on while 7z works: the window repaints, and Cancel or the time limit stops it
	QEventLoop loop;
	bool over = false;
	bool stopped = false;
	bool tooLarge = false;
	bool checking = false;
	auto end = [&]() {
		over = true;
		loop.quit();
	};

	// the listing, line by line as it comes: a long one is never held or parsed at once
	QByteArray pending;
	auto readLines = [&](bool all) {
		pending += process.readAllStandardOutput();
		int from = 0;
		for (int nl = pending.indexOf('\n'); nl != -1; nl = pending.indexOf('\n', from)) {
			reader->addLine(QString::fromUtf8(pending.constData() + from, nl - from));
			from = nl + 1;
		}
		pending.remove(0, from);
		if (all && !pending.isEmpty()) {
			reader->addLine(QString::fromUtf8(pending));
			pending.clear();
		}
	};
	if (reader != nullptr)
		QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&]() { readLines(false); });
	// the last part of the error output: it names the system's reason of a failure
	QByteArray errorOutput;
	auto readErrors = [&]() {
		errorOutput += process.readAllStandardError();
		if (errorOutput.size() > MAX_ERROR_OUTPUT)
			errorOutput.remove(0, errorOutput.size() - MAX_ERROR_OUTPUT);
	};
	QObject::connect(&process, &QProcess::readyReadStandardError, &loop, readErrors);

	// the extracted tree is measured while 7z writes it and checked once more after its end
	std::unique_ptr<TreeMeter> meter;
	QTimer watch;
	watch.setSingleShot(true);
	if (!watchedDir.isEmpty()) {
		meter = std::make_unique<TreeMeter>(watchedDir);
		QObject::connect(&watch, &QTimer::timeout, &loop, [&]() {
			if (!meter->step(WATCH_STEP_MS)) {
				watch.start(0);
				return;
			}
			if (meter->total() > sizeLimit) {
				tooLarge = true;
				end();
			}
			else if (checking)
				end();
			else {
				meter->restart();
				watch.start(WATCH_INTERVAL_MS);
			}
		});
		watch.start(WATCH_INTERVAL_MS);
	}
	auto onFinished = [&]() {
		if (over || checking)
			return;
		if (meter == nullptr) {
			end();
			return;
		}
		checking = true;
		meter->restart();
		watch.start(0);
	};
	QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, onFinished);

	QTimer limit;
	limit.setSingleShot(true);
	QObject::connect(&limit, &QTimer::timeout, &loop, [&]() { stopped = true; end(); });
	limit.start(m_timeLimit);
	QProgressDialog progressDialog(QCoreApplication::translate("KorRemoteSolverArchive", "Extracting result archive..."),
		QCoreApplication::translate("KorRemoteSolverArchive", "Cancel"), 0, 0, m_parent);
	progressDialog.setWindowModality(Qt::WindowModal);
	progressDialog.setMinimumDuration(1000);
	progressDialog.setAutoClose(false);
	progressDialog.setAutoReset(false);
	QObject::connect(&progressDialog, &QProgressDialog::canceled, &loop, [&]() { stopped = true; end(); });
	progressDialog.setValue(0);
	if (process.state() == QProcess::NotRunning)
		onFinished();
	if (!over)
		loop.exec();
	watch.stop();
	if ((stopped || tooLarge) && process.state() != QProcess::NotRunning) {
		process.kill();
		process.waitForFinished(5000);
	}
	if (tooLarge)
		return TooLarge;
	if (stopped)
		return Cancelled;
	if (reader != nullptr) {
		readLines(true);
		reader->finish();
	}
	if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
		readErrors();
		m_failureReason = systemErrorNamedIn(errorOutput);
		if (m_failureReason.isEmpty() && isFull(watchedDir))
			m_failureReason = QString::fromLocal8Bit(std::strerror(ENOSPC));
		return Failed;
	}
	if (meter != nullptr && !meter->isPlain())
		return Unsafe;
	return Extracted;
}


namespace {

/*! True for a permission text such as "-rw-r--r--" or "drwxr-xr-x" of a file or directory; a
	link ("l"), device ("b", "c"), pipe ("p") or socket ("s") gives false. Other texts are no
	permissions and give true. */
bool isPlainPermissions(const QString & text) {
	static const QRegularExpression permissions("^[-dlbcps][-rwxsStT]{9}$");
	if (!permissions.match(text).hasMatch())
		return true;
	return text[0] == '-' || text[0] == 'd';
}

} // namespace


void KorRemoteSolverArchive::ListingReader::addLine(QString line) {
	if (line.endsWith('\r'))
		line.chop(1);
	// the entries follow the line of dashes; the block before it describes the archive itself
	if (!m_inEntries) {
		static const QRegularExpression dashes("^-{10}\\s*$");
		if (dashes.match(line).hasMatch())
			m_inEntries = true;
		else if (line.startsWith("Type = "))
			m_types << line.mid(7).trimmed();
		else if (line.startsWith("Path = "))
			m_sawPath = true;
		return;
	}
	// entries are separated by blank lines
	if (line.trimmed().isEmpty()) {
		endEntry();
		return;
	}
	// "Name = value" with a name of letters and blanks; other lines (warnings) are no property
	const int eq = line.indexOf(" = ");
	if (eq <= 0 || !line[0].isLetter())
		return;
	const QString name = line.left(eq);
	for (const QChar & c : name)
		if (!c.isLetter() && c != ' ')
			return;
	const QString value = line.mid(eq + 3);
	m_entryHasProperties = true;
	// Each format lists its own properties: 7z and zip give the permissions in "Attributes"
	// ("A -rw-r--r--", "D drwxr-xr-x"), tar and cpio in "Mode" and name link targets in
	// "Symbolic Link" and "Hard Link", others in "Link". Every one of them is checked.
	if (name == "Path") {
		const QByteArray written = QFile::encodeName(value);
		m_longestPath = std::max(m_longestPath, int(written.size()));
		for (const QByteArray & part : written.split('/'))
			m_longestPart = std::max(m_longestPart, int(part.size()));
		if (value.startsWith('/') || value.startsWith('\\') || (value.size() > 1 && value[1] == ':'))
			m_safe = false;
		static const QRegularExpression separators("[/\\\\]");
		if (value.split(separators).contains(".."))
			m_safe = false;
		for (const QChar & ch : value)
			if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
				m_safe = false;
	}
	else if (name == "Attributes" || name == "Mode") {
		const QStringList parts = value.split(' ', Qt::SkipEmptyParts);
		for (const QString & p : parts)
			if (!isPlainPermissions(p))
				m_safe = false;
		if (!parts.isEmpty() && (name == "Mode" ? parts.front().startsWith('d') : parts.front().contains('D')))
			m_entryIsDir = true;
	}
	else if (name == "Folder") {
		if (value.trimmed() == "+")
			m_entryIsDir = true;
	}
	else if (name.endsWith("Link")) {
		if (!value.trimmed().isEmpty())
			m_safe = false;
	}
	else if (name == "Size") {
		if (value.trimmed().isEmpty())
			return;		// a directory's; for a file: the size is unknown (endEntry())
		bool ok = false;
		const qint64 n = value.trimmed().toLongLong(&ok);
		if (!ok || n < 0) {
			m_sizesKnown = false;
			return;
		}
		m_entryHasSize = true;
		// beyond the limit the exact sum does not matter (and must not overflow)
		m_total = std::min(m_total + std::min(n, MAX_UNPACKED_SIZE + 1), MAX_UNPACKED_SIZE + 1);
	}
}


void KorRemoteSolverArchive::ListingReader::endEntry() {
	// an entry that writes bytes without saying how many cannot be checked
	if (m_entryHasProperties && !m_entryHasSize && !m_entryIsDir)
		m_sizesKnown = false;
	m_entryHasProperties = false;
	m_entryHasSize = false;
	m_entryIsDir = false;
}


void KorRemoteSolverArchive::ListingReader::finish() {
	endEntry();
	if (!m_inEntries) {
		// no entry list: nothing can be checked
		m_sizesKnown = false;
		if (m_sawPath)
			m_safe = false;
	}
}


namespace {

KorRemoteSolverArchive::ListingReader readListing(const QString & listing) {
	KorRemoteSolverArchive::ListingReader reader;
	for (const QString & line : listing.split('\n'))
		reader.addLine(line);
	reader.finish();
	return reader;
}

} // namespace


bool KorRemoteSolverArchive::fitsPathLimit(const QString & listing, const QString & targetDir) {
	const ListingReader reader = readListing(listing);
	return pathsFit(reader.m_longestPath, reader.m_longestPart, targetDir);
}


bool KorRemoteSolverArchive::isSafeListing(const QString & listing) {
	return readListing(listing).m_safe;
}


bool KorRemoteSolverArchive::isSevenZipListing(const QString & listing) {
	const QStringList types = readListing(listing).m_types;
	return !types.isEmpty() && types.count("7z") == types.size();
}


bool KorRemoteSolverArchive::isPlainTree(const QString & dir) {
	namespace fs = std::filesystem;
	std::error_code ec;
	fs::recursive_directory_iterator it(fs::path(dir.toStdString()), fs::directory_options::none, ec);
	if (ec)
		return false;
	for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
		if (ec)
			return false;
		const fs::file_status st = it->symlink_status(ec);
		if (ec || !(fs::is_directory(st) || fs::is_regular_file(st)) || !isPlainName(it->path().filename().native()))
			return false;
	}
	return !ec;
}


qint64 KorRemoteSolverArchive::listedSize(const QString & listing) {
	const ListingReader reader = readListing(listing);
	return reader.m_sizesKnown ? reader.m_total : -1;
}


bool KorRemoteSolverArchive::isPlausibleSize(qint64 unpackedSize, qint64 archiveSize) {
	if (unpackedSize < 0 || unpackedSize > MAX_UNPACKED_SIZE)
		return false;
	return unpackedSize <= RATIO_CHECK_ABOVE || unpackedSize / std::max<qint64>(archiveSize, 1) <= MAX_PACKING_RATIO;
}
