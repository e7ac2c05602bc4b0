#include "KorRemoteSolverArchive.h"

#include <filesystem>
#include <system_error>

#include <QProcess>
#include <QRegularExpression>

KorRemoteSolverArchive::Result KorRemoteSolverArchive::extract(const QString & archivePath, const QString & targetDir) const {
	QString listing;
	Result res = run(QStringList() << "l" << "-slt" << archivePath, &listing);
	if (res != Extracted)
		return res;
	if (!isSafeListing(listing))
		return Unsafe;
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
	process.waitForFinished(-1);
	if (output != nullptr)
		*output = QString::fromUtf8(process.readAllStandardOutput());
	if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
		return Failed;
	return Extracted;
}


bool KorRemoteSolverArchive::isSafeListing(const QString & listing) {
	const QStringList lines = listing.split('\n');
	// the entries follow the line of dashes; the block before it describes the archive itself
	int i = lines.indexOf(QRegularExpression("^-{10}\\s*$"));
	if (i == -1)
		return !listing.contains("Path = ");
	for (++i; i < lines.size(); ++i) {
		QString line = lines[i];
		if (line.endsWith('\r'))
			line.chop(1);
		if (line.startsWith("Path = ")) {
			const QString path = line.mid(7);
			if (path.startsWith('/') || path.startsWith('\\') || (path.size() > 1 && path[1] == ':'))
				return false;
			const QStringList parts = path.split(QRegularExpression("[/\\\\]"));
			if (parts.contains(".."))
				return false;
		}
		else if (line.startsWith("Attributes = ")) {
			// e.g. "A -rw-r--r--" or "D drwxr-xr-x"; a link has the permissions "lrwxrwxrwx"
			const QStringList parts = line.mid(13).split(' ', Qt::SkipEmptyParts);
			for (const QString & p : parts)
				if (p.size() == 10 && p.startsWith('l'))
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
