#include "KorRemoteSolverArchive.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>

KorRemoteSolverArchive::Result KorRemoteSolverArchive::extract(const QString & archivePath, const QString & targetDir) const {
	QString listing;
	Result res = run(QStringList() << "l" << "-slt" << archivePath, &listing);
	if (res != Extracted)
		return res;
	if (!isSafeListing(listing))
		return Unsafe;
	if (!isPlausibleSize(listedSize(listing), QFileInfo(archivePath).size()))
		return TooLarge;
	res = run(QStringList() << "x" << archivePath << "-o" + targetDir, nullptr);
	if (res != Extracted)
		return res;
	return isPlainTree(targetDir) ? Extracted : Unsafe;
}


KorRemoteSolverArchive::Result KorRemoteSolverArchive::run(const QStringList & arguments, QString * output) const {
	QProcess process;
	process.setProgram(m_executable);
	process.setArguments(arguments);
	process.setStandardInputFile(QProcess::nullDevice());
	if (output == nullptr)
		process.setStandardOutputFile(QProcess::nullDevice());
	process.setStandardErrorFile(QProcess::nullDevice());
	process.start(QIODevice::ReadOnly);
	if (!process.waitForStarted(-1))
		return CannotRun;

	// the event loop runs on while 7z works: the window repaints, and Cancel or the time limit stops it
	QEventLoop loop;
	bool stopped = false;
	QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
	QTimer limit;
	limit.setSingleShot(true);
	QObject::connect(&limit, &QTimer::timeout, &loop, [&]() { stopped = true; loop.quit(); });
	limit.start(m_timeLimit);
	QProgressDialog progressDialog(QCoreApplication::translate("KorRemoteSolverArchive", "Extracting result archive..."),
		QCoreApplication::translate("KorRemoteSolverArchive", "Cancel"), 0, 0, m_parent);
	progressDialog.setWindowModality(Qt::WindowModal);
	progressDialog.setMinimumDuration(1000);
	progressDialog.setAutoClose(false);
	progressDialog.setAutoReset(false);
	QObject::connect(&progressDialog, &QProgressDialog::canceled, &loop, [&]() { stopped = true; loop.quit(); });
	progressDialog.setValue(0);
	if (process.state() != QProcess::NotRunning)
		loop.exec();
	if (stopped && process.state() != QProcess::NotRunning) {
		process.kill();
		process.waitForFinished(5000);
		return Cancelled;
	}
	if (output != nullptr)
		*output = QString::fromUtf8(process.readAllStandardOutput());
	if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
		return Failed;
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


bool KorRemoteSolverArchive::isSafeListing(const QString & listing) {
	const QStringList lines = listing.split('\n');
	// the entries follow the line of dashes; the block before it describes the archive itself
	int i = lines.indexOf(QRegularExpression("^-{10}\\s*$"));
	if (i == -1)
		return !listing.contains("Path = ");
	// Each format lists its own properties: 7z and zip give the permissions in "Attributes"
	// ("A -rw-r--r--", " lrwxrwxrwx"), tar and cpio in "Mode" and name link targets in
	// "Symbolic Link" and "Hard Link", others in "Link". Every one of them is checked.
	static const QRegularExpression property("^([A-Za-z][A-Za-z ]*) = (.*)$");
	for (++i; i < lines.size(); ++i) {
		QString line = lines[i];
		if (line.endsWith('\r'))
			line.chop(1);
		const QRegularExpressionMatch m = property.match(line);
		if (!m.hasMatch())
			continue;
		const QString name = m.captured(1);
		const QString value = m.captured(2);
		if (name == "Path") {
			if (value.startsWith('/') || value.startsWith('\\') || (value.size() > 1 && value[1] == ':'))
				return false;
			const QStringList parts = value.split(QRegularExpression("[/\\\\]"));
			if (parts.contains(".."))
				return false;
		}
		else if (name == "Attributes" || name == "Mode") {
			for (const QString & p : value.split(' ', Qt::SkipEmptyParts))
				if (!isPlainPermissions(p))
					return false;
		}
		else if (name.endsWith("Link") && !value.trimmed().isEmpty()) {
			return false;
		}
	}
	return true;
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
		if (ec || !(fs::is_directory(st) || fs::is_regular_file(st)))
			return false;
	}
	return !ec;
}


qint64 KorRemoteSolverArchive::listedSize(const QString & listing) {
	const QStringList lines = listing.split('\n');
	int i = lines.indexOf(QRegularExpression("^-{10}\\s*$"));
	if (i == -1)
		return 0;
	static const QRegularExpression size("^Size = (.*)$");
	qint64 total = 0;
	for (++i; i < lines.size(); ++i) {
		QString line = lines[i];
		if (line.endsWith('\r'))
			line.chop(1);
		const QRegularExpressionMatch m = size.match(line);
		if (!m.hasMatch() || m.captured(1).trimmed().isEmpty())
			continue;
		bool ok = false;
		const qint64 n = m.captured(1).trimmed().toLongLong(&ok);
		if (!ok || n < 0)
			return -1;
		// beyond the limit the exact sum does not matter (and must not overflow)
		total += std::min(n, MAX_UNPACKED_SIZE + 1);
		if (total > MAX_UNPACKED_SIZE)
			return total;
	}
	return total;
}


bool KorRemoteSolverArchive::isPlausibleSize(qint64 unpackedSize, qint64 archiveSize) {
	if (unpackedSize < 0 || unpackedSize > MAX_UNPACKED_SIZE)
		return false;
	return unpackedSize <= RATIO_CHECK_ABOVE || unpackedSize / std::max<qint64>(archiveSize, 1) <= MAX_PACKING_RATIO;
}
