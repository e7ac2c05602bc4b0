#ifndef Panelo_FileReplacementH
#define Panelo_FileReplacementH

#include <QByteArray>
#include <QString>

namespace Panelo {

/*! Replaces the file by the given bytes only once they are all written (through a temporary file
	beside it, every write checked); the old file stays as it was on failure.
	Returns an empty string on success, otherwise the reason (for the message shown to the user).
	Writers of Qt formats render into a QBuffer first and hand the bytes over here: Qt's own file
	writers (QSaveFile::commit() after a failed last flush, QPdfWriter, QSvgGenerator, QImage::save)
	may report success for a cut file. */
QString replaceFile(const QString & fileName, const QByteArray & bytes);

} // namespace Panelo

#endif // Panelo_FileReplacementH
