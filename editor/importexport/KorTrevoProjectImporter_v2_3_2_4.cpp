#include "KorTrevoProjectImporter_v2_3_2_4.h"

QString KorTrevoProjectImporter_v2_3_2_4::description() const {
	return tr("TREVO importer (program range 2.3-2.4, schema 2.0)");
}


bool KorTrevoProjectImporter_v2_3_2_4::supports(const KorImportFormatInfo & info) const {
	// the raw version text decides: TREVO files do not name the program version
	return info.m_kind == 1
		&& ((info.m_rootElement == "TrevoProject" && info.m_version == "2.0")
			|| (info.m_rootElement == "SepionProject" && info.m_version == "1.0"));
}


QString KorTrevoProjectImporter_v2_3_2_4::supportMessage(const KorImportFormatInfo & info) const {
	if (info.m_kind != 1)
		return tr("File is not recognized as a TREVO project.");
	return tr("This Korvina build supports TREVO program versions 2.3 to 2.4. The readable project schema "
			  "currently accepted is '%1' version '%2'. TREVO project files do not expose the program version "
			  "directly, so support is validated via the file schema.").arg(info.m_rootElement, info.m_version);
}


bool KorTrevoProjectImporter_v2_3_2_4::importProject(const QString & /*filePath*/, KorWizardSeed & /*seed*/,
	QVector<KorImportMessage> & messages, QString & errorText)
{
	KorImportMessage::addInfo(messages, tr("Using %1.").arg(description()));
	errorText = tr("Reading TREVO projects is not available in this version.");
	return false;
}
