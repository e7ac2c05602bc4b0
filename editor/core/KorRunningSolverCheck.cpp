#include "KorRunningSolverCheck.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "KorProjectPackage.h"

namespace {

/*! At most this many links are followed on the way of one name, as many as the system follows
	(with more it refuses the name: nothing is written there). */
const int MAX_LINKS = 40;

QString joined(const QString & folder, const QString & part) {
	return folder.endsWith('/') ? folder + part : folder + "/" + part;
}

/*! The path, absolute as written: nothing collapsed (".." after a link leads above where the
	link leads, not above the link). */
QString absoluteAsWritten(const QString & path) {
	return QDir::isAbsolutePath(path) ? path : joined(QDir::currentPath(), path);
}

/*! Where the parts lead from the folder real, which is reached without any link: every link on
	the way is followed as the system follows it when a file is made at the name, the last part
	too (a chain of links, a link to a name not there yet); a part that is not there is taken as
	named. */
QString followed(QString real, QStringList parts, int & links) {
	while (!parts.isEmpty()) {
		const QString part = parts.takeFirst();
		if (part.isEmpty() || part == ".")
			continue;
		if (part == "..") {
			real = QFileInfo(real).path();
			continue;
		}
		const QString next = joined(real, part);
#ifdef Q_OS_UNIX
		const QByteArray bytes = QFile::encodeName(next);
		const std::filesystem::path name(std::string(bytes.constData(), std::size_t(bytes.size())));
		std::error_code ec;
		if (links < MAX_LINKS && std::filesystem::is_symlink(std::filesystem::symlink_status(name, ec))) {
			const std::filesystem::path target = std::filesystem::read_symlink(name, ec);
			if (!ec) {
				++links;
				if (target.is_absolute())
					real = "/";
				parts = QFile::decodeName(QByteArray::fromStdString(target.native())).split('/', Qt::SkipEmptyParts)
					+ parts;
				continue;
			}
		}
#endif
		real = next;
	}
	return real;
}

/*! Where the absolute path really leads (see followed()). */
QString whereItLeads(const QString & absolute) {
#ifdef Q_OS_UNIX
	int links = 0;
	return followed("/", absolute.split('/', Qt::SkipEmptyParts), links);
#else
	return QDir::cleanPath(absolute);
#endif
}

/*! Folders in the order they were first added, each once. Every folder is listed with the
	folders above it. */
class FolderList {
public:
	/*! Adds the folder and those above it (up to the first one listed already: those above that
		one are listed as well). */
	void addWithFoldersAbove(QString folder) {
		for (;;) {
			if (m_listed.contains(folder))
				return;
			m_listed.insert(folder);
			m_folders << folder;
			const QString up = QFileInfo(folder).path();
			if (up == folder || up.isEmpty() || up == ".")
				return;
			folder = up;
		}
	}
	/*! Adds the folders (a list that holds the folders above each of them). */
	void add(const QStringList & folders) {
		for (const QString & f : folders)
			if (!m_listed.contains(f)) {
				m_listed.insert(f);
				m_folders << f;
			}
	}
	const QStringList & folders() const { return m_folders; }

private:
	QStringList		m_folders;
	QSet<QString>	m_listed;
};

/*! Where the relative names below a folder lead; the place of each folder of the names is found
	once, whatever the number of names in it. */
class NamesBelow {
public:
	/*! real: where the folder itself leads. */
	explicit NamesBelow(const QString & real) : m_real(real) {}

	/*! Where the (cleaned, relative, not leaving the folder) name leads. */
	QString whereItLeads(const QString & name) {
		const auto known = m_leadsTo.constFind(name);
		if (known != m_leadsTo.constEnd())
			return known.value();
		const QFileInfo info(name);
		const QString from = info.path() == "." ? m_real : whereItLeads(info.path());
		int links = 0;
		const QString real = followed(from, QStringList(info.fileName()), links);
		m_leadsTo.insert(name, real);
		return real;
	}

private:
	QString					m_real;
	QHash<QString, QString>	m_leadsTo;
};

} // namespace


namespace KorRunningSolverCheck {

QString runningSolverAt(const QString & path, const QStringList & namesBelow) {
	const QString absolute = absoluteAsWritten(path);
	FolderList folders;
	// as named, and where the deepest of them that is there really lies
	folders.add(KorProjectPackage::foldersAbove(absolute));
	// where the name itself leads
	const QString real = whereItLeads(absolute);
	folders.addWithFoldersAbove(real);

	const QString named = QDir::cleanPath(QFileInfo(absolute).absoluteFilePath());
	NamesBelow below(real);
	for (const QString & n : namesBelow) {
		const QString name = QDir::cleanPath(n);
		if (name.isEmpty() || name == ".")
			continue;
		if (QDir::isAbsolutePath(name) || name == ".." || name.startsWith("../")) {
			// a name that leaves the folder is a path of its own
			const QString own = QDir::isAbsolutePath(n) ? n : joined(absolute, n);
			folders.add(KorProjectPackage::foldersAbove(own));
			folders.addWithFoldersAbove(whereItLeads(own));
			continue;
		}
		folders.addWithFoldersAbove(joined(named, name));
		folders.addWithFoldersAbove(below.whereItLeads(name));
	}
	return KorProjectPackage::runningSolverHolding(folders.folders());
}

} // namespace KorRunningSolverCheck
