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

/*! The texts of the project files (*.k6p, any case) in the folder, lower case, with "\" as "/";
	the file except is left out (may be empty). Each text ends with the files it refers to
	(through its own placeholders, ${Project Directory} for its folder, or absolute paths) that
	lie in a folder of the project folder, one "<folder>/<file>" a line, as found through the
	folder's entries after resolving symbolic links and "." and "..". */
QStringList projectFileTexts(const QString & projectFolder, const QString & except = QString());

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
