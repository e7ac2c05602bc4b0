#ifndef IKorVersionedCalidorProjectReaderH
#define IKorVersionedCalidorProjectReaderH

#include <QString>
#include <QVector>

#include "KorImportFormatInfo.h"
#include "KorImportMessage.h"

struct KorCalidorProject;

/*! A reader of Calidor project files of some project versions. */
class IKorVersionedCalidorProjectReader {
public:
	virtual ~IKorVersionedCalidorProjectReader() = default;

	/*! Names the reader in the import messages. */
	virtual QString description() const = 0;
	/*! True when the reader reads files of the detected format and version. */
	virtual bool supports(const KorImportFormatInfo & info) const = 0;
	/*! What the reader reads, for the user. */
	virtual QString supportMessage(const KorImportFormatInfo & info) const = 0;
	/*! Reads the rooms, construction types and materials of the file; false with the error text on failure. */
	virtual bool readProject(const QString & filePath, KorCalidorProject & project,
		QVector<KorImportMessage> & messages, QString & errorText) = 0;
};

#endif // IKorVersionedCalidorProjectReaderH
