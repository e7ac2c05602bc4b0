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

/*! The largest project or data file the scans of the import roads read (64 MiB). */
const qint64 MAX_READ_SIZE = 64 * 1024 * 1024;

/*! Reads the file at path (a symbolic link is followed) into bytes, only when it is a regular
	file of at most limit bytes: a link to a pipe, a device or a socket is never opened in a way
	that could wait, and a file beyond the limit is not read. False (bytes empty) when it is none,
	too large, or cannot be read. */
bool readRegularFile(const QString & path, QByteArray & bytes, qint64 limit = MAX_READ_SIZE);

/*! The text with XML's character references (&#75;, &#x4B;) and its five named entities
	replaced by the characters they stand for. */
QString decodeXmlEntities(const QString & text);

/*! Moves the file from to the new name to in the same file system without ever replacing what
	lies at to (nor following a link there). False when to is taken (then taken is set, if not
	null) or the move failed; from is then unchanged. */
bool moveWithoutReplacing(const QString & from, const QString & to, bool * taken = nullptr);

/*! The texts of the project files (*.k6p, any case) in the folder and in its folders (to a depth
	of 8, 4000 folders and 1000 project files), lower case, with "\" as "/"; the file except (also
	when found through a link) is left out (may be empty). Each text ends with the files it refers
	to (through its own placeholders, ${Project Directory} for its own folder, absolute paths, or
	paths relative to its folder) that lie in a folder of the project folder, one "<folder>/<file>"
	a line, as found through the folder's entries after resolving symbolic links and "." and "..".
	complete (may be null) is false when not every project file could be read (beyond the
	limits, a folder that cannot be listed, a project file that cannot be read, is no regular
	file or is too large): then any file there may be somebody's. References written with
	character references ("&#75;itchen") count as the characters. The search never sees projects
	outside the folder (in a folder above or beside it) that read its files. */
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
