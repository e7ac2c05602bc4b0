#ifndef KorProjectImportRegistryH
#define KorProjectImportRegistryH

#include <memory>

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include "KorImportFormatInfo.h"
#include "KorImportMessage.h"

class IKorVersionedCalidorProjectReader;
class IKorVersionedTrevoProjectImporter;

/*! Holds the one TREVO importer and the one Calidor reader and finds the one that reads a file. */
class KorProjectImportRegistry {
	Q_DECLARE_TR_FUNCTIONS(KorProjectImportRegistry)
public:
	/*! The one registry, created on first use. */
	static KorProjectImportRegistry & instance();

	/*! Detects the file's format and adds the detection and the matching importer's support
		message to the messages; false with the error text when the format is not known. */
	bool analyseImportFile(const QString & filePath, KorImportFormatInfo & info,
		QVector<KorImportMessage> & messages, QString & errorText) const;

	/*! The TREVO importer when it reads the detected format, else nullptr. */
	IKorVersionedTrevoProjectImporter * trevoImporterFor(const KorImportFormatInfo & info) const;
	/*! The Calidor reader when it reads the detected format, else nullptr. */
	IKorVersionedCalidorProjectReader * calidorReaderFor(const KorImportFormatInfo & info) const;

	/*! Replaces the TREVO importer (tests install doubles); nullptr puts the built-in one back. */
	void setTrevoImporter(std::unique_ptr<IKorVersionedTrevoProjectImporter> importer);
	/*! Replaces the Calidor reader (tests install doubles); nullptr puts the built-in one back. */
	void setCalidorReader(std::unique_ptr<IKorVersionedCalidorProjectReader> reader);

private:
	KorProjectImportRegistry();
	~KorProjectImportRegistry();

	std::unique_ptr<IKorVersionedTrevoProjectImporter>	m_trevoImporter;
	std::unique_ptr<IKorVersionedCalidorProjectReader>	m_calidorReader;
};

#endif // KorProjectImportRegistryH
