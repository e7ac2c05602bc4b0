#include "KorFreeFileName.h"

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace KorFreeFileName {

bool readRegularFile(const QString & path, QByteArray & bytes, qint64 limit) {
	bytes.clear();
	const QByteArray name = QFile::encodeName(path);
	struct stat before;
	// the target of a link is looked at before it is opened: a pipe would wait for a writer
	if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size > limit)
		return false;
	// non-blocking, and checked again once open: the entry may have changed in between
	const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (fd < 0)
		return false;
	struct stat opened;
	bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size <= limit;
	QByteArray read;
	while (ok) {
		char buffer[65536];
		const ssize_t n = ::read(fd, buffer, sizeof(buffer));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 || read.size() + n > limit)
			ok = false;
		else if (n == 0)
			break;
		else
			read.append(buffer, static_cast<int>(n));
	}
	::close(fd);
	if (ok)
		bytes = read;
	return ok;
}


QString decodeXmlEntities(const QString & text) {
	if (!text.contains('&'))
		return text;
	QString decoded;
	decoded.reserve(text.size());
	for (int i = 0; i < text.size(); ++i) {
		const int end = text[i] == '&' ? text.indexOf(';', i + 1) : -1;
		if (end < 0 || end - i > 12) {
			decoded += text[i];
			continue;
		}
		const QString entity = text.mid(i + 1, end - i - 1);
		uint code = 0;
		bool ok = false;
		if (entity.startsWith("#x") || entity.startsWith("#X"))
			code = entity.mid(2).toUInt(&ok, 16);
		else if (entity.startsWith('#'))
			code = entity.mid(1).toUInt(&ok, 10);
		else {
			static const QMap<QString, uint> named = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' },
				{ "quot", '"' }, { "apos", '\'' } };
			ok = named.contains(entity);
			code = named.value(entity);
		}
		if (!ok || code == 0 || code > 0x10FFFF) {
			decoded += text[i];
			continue;
		}
		decoded += QString::fromUcs4(&code, 1);
		i = end;
	}
	return decoded;
}


bool moveWithoutReplacing(const QString & from, const QString & to, bool * taken) {
	if (taken != nullptr)
		*taken = false;
	const QByteArray source = QFile::encodeName(from);
	const QByteArray target = QFile::encodeName(to);
	// one step that refuses a taken name; where the file system cannot, a second name for the
	// file (refused as well when taken), then the first one removed
	if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
		return true;
	if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
		if (errno == EEXIST && taken != nullptr)
			*taken = true;
		return false;
	}
	if (::link(source.constData(), target.constData()) != 0) {
		if (errno == EEXIST && taken != nullptr)
			*taken = true;
		return false;
	}
	if (::unlink(source.constData()) != 0) {
		::unlink(target.constData());
		return false;
	}
	return true;
}


QString canonicalPath(const QString & path) {
	const QFileInfo info(path);
	const QString canonical = info.canonicalFilePath();
	if (!canonical.isEmpty())
		return canonical;
	const QString clean = QDir::cleanPath(info.absoluteFilePath());
	const int slash = clean.lastIndexOf('/');
	if (slash <= 0)
		return clean;
	// a file that is not there (moved away for a while): the folders it lies in still count
	return QDir::cleanPath(canonicalPath(clean.left(slash)) + "/" + clean.mid(slash + 1));
}


namespace {

/*! The files a project file's text refers to through a placeholder (its own ones, and
	${Project Directory} for its folder), by an absolute path or by one relative to its folder
	("./", "../"), as canonical paths. */
QStringList referencedFiles(const QString & text, const QString & projectFolder) {
	QMap<QString, QString> placeholders;
	placeholders["Project Directory"] = projectFolder;
	const QRegularExpression definition(R"re(<Placeholder\s+name\s*=\s*"([^"]*)"\s*>([^<]*)</Placeholder>)re");
	for (auto it = definition.globalMatch(text); it.hasNext();) {
		const QRegularExpressionMatch m = it.next();
		if (m.captured(1) != "Project Directory")
			placeholders[m.captured(1)] = m.captured(2).trimmed();
	}
	const QRegularExpression placeholder(R"(\$\{([^}]*)\})");
	const auto resolved = [&](QString path) {
		// a placeholder may name another one
		for (int round = 0; round < 8; ++round) {
			const QRegularExpressionMatch m = placeholder.match(path);
			if (!m.hasMatch())
				return path;
			if (!placeholders.contains(m.captured(1)))
				return QString();
			path.replace(m.capturedStart(), m.capturedLength(), placeholders.value(m.captured(1)));
		}
		return QString();
	};
	QStringList files;
	// a path runs to the end of the element or attribute, or to a column selection
	const QRegularExpression reference(R"re((\$\{[^}]*\}|(?<=>)\s*(?:/|\.\.?[/\\]))[^<"'?\n]*)re");
	for (auto it = reference.globalMatch(text); it.hasNext();) {
		QString path = resolved(it.next().captured(0).trimmed());
		path = decodeXmlEntities(path);
		path.replace('\\', '/');
		// a path relative to the project file's folder ("../climate/x")
		if (path.startsWith('.'))
			path = projectFolder + "/" + path;
		if (path.startsWith('/'))
			files << canonicalPath(path);
	}
	return files;
}

} // namespace


QStringList projectFileTexts(const QString & projectFolder, const QString & except, bool * complete) {
	if (complete != nullptr)
		*complete = true;
	QStringList texts;
	const QDir dir(projectFolder);
	const QString skipped = except.isEmpty() ? QString() : canonicalPath(QFileInfo(except).absoluteFilePath());
	// every folder of the project folder, under every name it is found by (a symbolic link too)
	QList<QPair<QString, QString>> folders;
	for (const QFileInfo & info : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
		folders << qMakePair(info.fileName(), canonicalPath(info.absoluteFilePath()) + "/");

	// the project files of the folder and of its folders (a variant kept in "variants" reads the
	// files beside its parent through "..", or by absolute paths); each folder once, however it
	// is linked, and only so deep and so many: beyond that the answer is unknown
	const int MAX_DEPTH = 8;
	const int MAX_FOLDERS = 4000;
	const int MAX_PROJECT_FILES = 1000;
	QList<QPair<QString, int>> pending;
	pending << qMakePair(dir.absolutePath(), 0);
	QSet<QString> visited;
	visited.insert(canonicalPath(dir.absolutePath()));
	QStringList projectFiles;
	bool whole = true;
	// a folder that cannot be listed may hold anything
	const auto listable = [](const QString & path) {
		DIR * d = ::opendir(QFile::encodeName(path).constData());
		if (d == nullptr)
			return false;
		::closedir(d);
		return true;
	};
	while (!pending.isEmpty()) {
		const QPair<QString, int> folder = pending.takeFirst();
		const QDir here(folder.first);
		if (!listable(folder.first)) {
			whole = false;
			continue;
		}
		for (const QFileInfo & info : here.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
			if (info.suffix().compare("k6p", Qt::CaseInsensitive) == 0)
				projectFiles << info.absoluteFilePath();
		if (projectFiles.size() > MAX_PROJECT_FILES) {
			whole = false;
			break;
		}
		for (const QFileInfo & info : here.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
			const QString canonical = canonicalPath(info.absoluteFilePath());
			if (visited.contains(canonical))
				continue;
			if (folder.second + 1 > MAX_DEPTH || visited.size() >= MAX_FOLDERS) {
				whole = false;
				continue;
			}
			visited.insert(canonical);
			pending << qMakePair(info.absoluteFilePath(), folder.second + 1);
		}
	}
	if (complete != nullptr)
		*complete = whole;

	for (const QString & path : projectFiles) {
		const QFileInfo info(path);
		// the project itself, also when a link in a folder leads to it
		if (!skipped.isEmpty() && canonicalPath(info.absoluteFilePath()) == skipped)
			continue;
		// only a regular file of a project's size: a link to a pipe or a device is no project
		// file, but what it stands for is not known
		QByteArray bytes;
		if (!readRegularFile(info.absoluteFilePath(), bytes)) {
			// a project that cannot be read may refer to anything
			if (complete != nullptr)
				*complete = false;
			continue;
		}
		const QString original = QString::fromUtf8(bytes);
		// a name may be written with character references ("&#75;itchen")
		QString text = decodeXmlEntities(original).toLower();
		text.replace('\\', '/');
		// the references resolved: "<folder>/<file>" for each file in a folder of the project
		// folder, however the project file names it ("climate/./x", its own placeholders, a
		// folder linked to that one, "../climate/x" from a folder below)
		QString resolved;
		// a linked project file: its folder is the one it is opened from, or the one it lies in
		const QStringList referencedHere = referencedFiles(original, info.absolutePath())
			+ referencedFiles(original, QFileInfo(canonicalPath(info.absoluteFilePath())).absolutePath());
		for (const QString & referenced : referencedHere)
			for (const auto & folder : folders)
				if (referenced.startsWith(folder.second))
					resolved += "\n" + folder.first + "/" + referenced.mid(folder.second.size());
		// names compared as the same characters however they are composed
		texts << (text + resolved.toLower()).normalized(QString::NormalizationForm_C);
	}
	return texts;
}


bool referenced(const QStringList & projectTexts, const QString & subFolder, const QString & fileName) {
	const QString name = fileName.normalized(QString::NormalizationForm_C);
	QString escaped = name.toHtmlEscaped();
	escaped.replace("'", "&apos;");
	const QString plain = (subFolder + "/" + name).toLower();
	const QString inXml = (subFolder + "/" + escaped).toLower();
	// any mention counts: a name taken for nothing costs only a number in the new name
	for (const QString & text : projectTexts)
		if (text.contains(plain) || text.contains(inXml))
			return true;
	return false;
}


bool existsInAnyCase(const QString & folder, const QString & fileName) {
	if (QFileInfo::exists(folder + "/" + fileName) || QFileInfo(folder + "/" + fileName).isSymLink())
		return true;
	// a name composed otherwise (NFD from another system) is the same name to the user
	const QString name = fileName.normalized(QString::NormalizationForm_C);
	const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
	for (const QString & entry : entries)
		if (entry.normalized(QString::NormalizationForm_C).compare(name, Qt::CaseInsensitive) == 0)
			return true;
	return false;
}


QString freeName(const QString & folder, const QString & subFolder, const QStringList & projectTexts,
	const QString & wanted, const std::function<QString(int)> & makeName,
	const std::function<bool(const QString &)> & alsoTaken)
{
	const auto taken = [&](const QString & name) {
		return existsInAnyCase(folder, name) || referenced(projectTexts, subFolder, name) || (alsoTaken && alsoTaken(name));
	};
	QString name = wanted;
	for (int n = 2; taken(name); ++n)
		name = makeName(n);
	return name;
}

} // namespace KorFreeFileName
