#ifndef KorFreeFileNameH
#define KorFreeFileNameH

#include <functional>

#include <QString>
#include <QStringList>

/*! Names for files that an import or a conversion writes into a folder of the project (such as
	"materials" or "climate" beside the project file), so that nothing another reference may read
	is replaced. A name counts as taken when a file of that name in any case lies there (the
	folder may be copied to a file system that ignores case), or when a project file in the
	project's folder refers to it: the reference of a project that is not open, or of a file the
	user moved away for a while, is not found among the files. */
namespace KorFreeFileName {

/*! The canonical path of a file (symbolic links resolved); for a file that is not there, that of
	the nearest folder that is, followed by the rest of the clean path. */
QString canonicalPath(const QString & path);

/*! The texts of the project files (*.k6p, any case) in the folder and in its folders (to a depth
	of 8, 4000 folders and 1000 project files), lower case, with "\" as "/"; the file except (also
	when found through a link) is left out (may be empty). Each text ends with the files it refers
	to (through its own placeholders, ${Project Directory} for its own folder, absolute paths, or
	paths relative to its folder) that lie in a folder of the project folder, one "<folder>/<file>"
	a line, as found through the folder's entries after resolving symbolic links and "." and "..".
	complete (may be null) is false when not every project file could be read (beyond the
	limits, or unreadable): then any file there may be somebody's. */
QStringList projectFileTexts(const QString & projectFolder, const QString & except = QString(), bool * complete = nullptr);

/*! True when one of the texts (see projectFileTexts()) refers to "<subFolder>/<fileName>"
	(compared without case and as NFC; any mention counts). */
bool referenced(const QStringList & projectTexts, const QString & subFolder, const QString & fileName);

/*! True when the folder holds an entry of that name, compared without case and as NFC. */
bool existsInAnyCase(const QString & folder, const QString & fileName);

/*! The wanted name if it is free, else the first free one of makeName(2), makeName(3), ...
	Free: no entry of the name in any case in folder, no reference to "<subFolder>/<name>" in the
	texts, and alsoTaken (may be empty) does not claim it. */
QString freeName(const QString & folder, const QString & subFolder, const QStringList & projectTexts,
	const QString & wanted, const std::function<QString(int)> & makeName,
	const std::function<bool(const QString &)> & alsoTaken = std::function<bool(const QString &)>());

} // namespace KorFreeFileName

#endif // KorFreeFileNameH
