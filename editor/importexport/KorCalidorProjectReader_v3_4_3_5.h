#ifndef KorCalidorProjectReader_v3_4_3_5H
#define KorCalidorProjectReader_v3_4_3_5H

#include <QCoreApplication>

#include "IKorVersionedCalidorProjectReader.h"

/*! Reader of Calidor projects of the versions 3.4 to 3.5. This version recognises the files but
	does not read them yet. */
class KorCalidorProjectReader_v3_4_3_5 : public IKorVersionedCalidorProjectReader {
	Q_DECLARE_TR_FUNCTIONS(KorCalidorProjectReader_v3_4_3_5)
public:
	QString description() const override;
	bool supports(const KorImportFormatInfo & info) const override;
	QString supportMessage(const KorImportFormatInfo & info) const override;
	bool readProject(const QString & filePath, KorCalidorProject & project,
		QVector<KorImportMessage> & messages, QString & errorText) override;
};

#endif // KorCalidorProjectReader_v3_4_3_5H
