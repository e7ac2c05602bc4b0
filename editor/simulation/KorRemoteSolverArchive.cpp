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
