#ifndef KorTrevoProjectImporter_v2_3_2_4H
#define KorTrevoProjectImporter_v2_3_2_4H

#include <QCoreApplication>
#include <QStringList>

#include "IKorVersionedTrevoProjectImporter.h"
#include "KorMaterialIdMapper.h"
#include "KorTrevoProject.h"

class QXmlStreamReader;

/*! Importer of projects of the TREVO programs 2.3 and 2.4 (root TrevoProject, schema 2.0, or
	SepionProject, schema 1.0): the layers of the construction with their materials, mapped by
	database id to the material databases, go into the seed of the new-project wizard.

	The importer lives as long as the program, and so does its mapper: the material databases
	are scanned on the first import of a run only.
*/
class KorTrevoProjectImporter_v2_3_2_4 : public IKorVersionedTrevoProjectImporter {
	Q_DECLARE_TR_FUNCTIONS(KorTrevoProjectImporter_v2_3_2_4)
public:
	QString description() const override;
	bool supports(const KorImportFormatInfo & info) const override;
	QString supportMessage(const KorImportFormatInfo & info) const override;
	bool importProject(const QString & filePath, KorWizardSeed & seed,
		QVector<KorImportMessage> & messages, QString & errorText) override;

	/*! Reads the file into the project; false with the error text when the file cannot be
		read, is no TREVO 2 project, is malformed or holds no layer. */
	bool readProject(const QString & filePath, KorTrevoProject & project,
		QVector<KorImportMessage> & messages, QString & errorText);
	/*! Reads the file and fills the seed, mapping every layer's material; false with the
		error text on failure (the seed may then be filled in part). */
	bool createWizardSeed(const QString & filePath, KorWizardSeed & seed,
		QVector<KorImportMessage> & messages, QString & errorText);

private:
	/*! The readers of one element each, standing on its start element; false after an XML error. */
	bool readInputData(QXmlStreamReader & reader, KorTrevoProject & project);
	/*! construction names the layer's construction in messages, layer is its number there (from 1). */
	bool readLayer(QXmlStreamReader & reader, KorTrevoProject & project, const QString & construction, int layer);
	bool readMaterial(QXmlStreamReader & reader, KorTrevoLayer & layer);
	bool readProjectInformation(QXmlStreamReader & reader, KorTrevoProject & project);

	KorMaterialIdMapper		m_mapper;
	/*! The messages about numbers that could not be read, of the file being read. */
	QStringList				m_unreadable;
};

#endif // KorTrevoProjectImporter_v2_3_2_4H
