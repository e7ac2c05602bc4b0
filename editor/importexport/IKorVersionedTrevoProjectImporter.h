#ifndef IKorVersionedTrevoProjectImporterH
#define IKorVersionedTrevoProjectImporterH

#include <QString>
#include <QVector>

#include "KorImportFormatInfo.h"
#include "KorImportMessage.h"

class KorWizardSeed;

/*! An importer of TREVO project files of some program and schema versions. */
class IKorVersionedTrevoProjectImporter {
public:
	virtual ~IKorVersionedTrevoProjectImporter() = default;

	/*! Names the importer in the import messages. */
	virtual QString description() const = 0;
	/*! True when the importer reads files of the detected format and version. */
	virtual bool supports(const KorImportFormatInfo & info) const = 0;
	/*! What the importer reads, for the user. */
	virtual QString supportMessage(const KorImportFormatInfo & info) const = 0;
	/*! Reads the file into the seed; false with the error text on failure. */
	virtual bool importProject(const QString & filePath, KorWizardSeed & seed,
		QVector<KorImportMessage> & messages, QString & errorText) = 0;
};

#endif // IKorVersionedTrevoProjectImporterH
