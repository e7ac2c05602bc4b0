/*
 * Tells the project format of an XML file from its root element alone. The element's name decides
 * between TREVO and Calidor, while the version is handed on as text and in parsed form without
 * being judged.
 */
#include "detectImportFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include "readImportRootElement.h"

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("KorImportFormatInfo", text);
}

} // namespace


bool detectImportFormat(const QString & filePath, KorImportFormatInfo & info, QString & errorText) {
	QFile file(filePath);
	if (!file.open(QIODevice::ReadOnly)) {
		errorText = tr("Cannot open source file '%1' for reading.").arg(filePath);
		return false;
	}
	// Reset only after the file is open, so a failed open leaves the caller's info alone. An
	// unknown root element still leaves its name and version in it.
	info = KorImportFormatInfo();

	// only the first start element is looked at
	QXmlStreamReader reader(&file);
	if (!readImportRootElement(reader)) {
		if (reader.hasError())
			errorText = reader.errorString();
		else
			errorText = tr("File '%1' does not contain a readable XML project root element.").arg(filePath);
		return false;
	}

	info.m_rootElement = reader.name().toString();
	info.m_version = reader.attributes().value("version").toString();
	// An empty "version" counts as missing too, and "Version" is then tried.
	if (info.m_version.isEmpty())
		info.m_version = reader.attributes().value("Version").toString();
	info.m_parsedVersion = KorImportVersion::fromString(info.m_version);

	if (info.m_rootElement == "TrevoProject" || info.m_rootElement == "SepionProject") {
		// KorProjectImportRegistry and the importer's supports() compare with this number, so it
		// has to stay the same in all of them.
		info.m_kind = 1;
		info.m_formatName = tr("TREVO");
	}
	else if (info.m_rootElement == "RoomModelProject") {
		info.m_kind = 2;
		info.m_formatName = tr("Calidor");
	}
	else {
		errorText = tr("Unsupported project root element '%1'.").arg(info.m_rootElement);
		return false;
	}
	return true;
}
