#ifndef KorTrevoProjectImporter_v2_3_2_4H
#define KorTrevoProjectImporter_v2_3_2_4H

#include <QCoreApplication>

#include "IKorVersionedTrevoProjectImporter.h"

/*! Importer of projects of the TREVO programs 2.3 and 2.4 (schema 2.0). This version recognises
	the files but does not read them yet. */
class KorTrevoProjectImporter_v2_3_2_4 : public IKorVersionedTrevoProjectImporter {
	Q_DECLARE_TR_FUNCTIONS(KorTrevoProjectImporter_v2_3_2_4)
public:
	QString description() const override;
	bool supports(const KorImportFormatInfo & info) const override;
	QString supportMessage(const KorImportFormatInfo & info) const override;
	bool importProject(const QString & filePath, KorWizardSeed & seed,
		QVector<KorImportMessage> & messages, QString & errorText) override;
};

#endif // KorTrevoProjectImporter_v2_3_2_4H
