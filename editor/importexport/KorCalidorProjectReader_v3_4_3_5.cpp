#include "KorCalidorProjectReader_v3_4_3_5.h"

QString KorCalidorProjectReader_v3_4_3_5::description() const {
	return tr("Calidor reader v3.4-3.5");
}


bool KorCalidorProjectReader_v3_4_3_5::supports(const KorImportFormatInfo & info) const {
	// both bounds inclusive, so 3.4.2 is read and 3.5.1 is not
	static const KorImportVersion MIN_VERSION = KorImportVersion::fromString("3.4");
	static const KorImportVersion MAX_VERSION = KorImportVersion::fromString("3.5");
	return info.m_kind == 2 && info.m_parsedVersion.isInRange(MIN_VERSION, MAX_VERSION);
}


QString KorCalidorProjectReader_v3_4_3_5::supportMessage(const KorImportFormatInfo & info) const {
	if (info.m_kind != 2)
		return tr("File is not recognized as a Calidor project.");
	return tr("This Korvina build supports Calidor project versions 3.4 to 3.5. Detected project version is '%1'.")
		.arg(info.m_version);
}


bool KorCalidorProjectReader_v3_4_3_5::readProject(const QString & /*filePath*/, KorCalidorProject & /*project*/,
	QVector<KorImportMessage> & messages, QString & errorText)
{
	KorImportMessage::addInfo(messages, tr("Using %1.").arg(description()));
	errorText = tr("Reading Calidor projects is not available in this version.");
	return false;
}
