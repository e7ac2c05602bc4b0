/*
 * Chooses which importer handles a project file. analyseImportFile() detects the format and stores
 * it in the info, with which trevoImporterFor() or calidorReaderFor() is then asked for the
 * importer. Neither member is ever null, since the constructor fills both and the setters put a
 * built-in one in place of nullptr, so they are used unchecked.
 */
#include "KorProjectImportRegistry.h"

#include "KorCalidorProjectReader_v3_4_3_5.h"
#include "detectImportFormat.h"
#include "KorTrevoProjectImporter_v2_3_2_4.h"

KorProjectImportRegistry::KorProjectImportRegistry() :
	m_trevoImporter(new KorTrevoProjectImporter_v2_3_2_4),
	m_calidorReader(new KorCalidorProjectReader_v3_4_3_5)
{
}


// Defaulted here, where the importer classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
KorProjectImportRegistry::~KorProjectImportRegistry() = default;


KorProjectImportRegistry & KorProjectImportRegistry::instance() {
	static KorProjectImportRegistry registry;
	return registry;
}


bool KorProjectImportRegistry::analyseImportFile(const QString & filePath, KorImportFormatInfo & info,
	QVector<KorImportMessage> & messages, QString & errorText) const
{
	if (!detectImportFormat(filePath, info, errorText))
		return false;
	if (info.m_kind == 1)
		info.m_message = m_trevoImporter->supportMessage(info);
	else if (info.m_kind == 2)
		info.m_message = m_calidorReader->supportMessage(info);
	KorImportMessage::addInfo(messages, tr("Detected import format '%1', root '%2', version '%3'.")
		.arg(info.m_formatName, info.m_rootElement, info.m_version));
	if (!info.m_message.isEmpty())
		KorImportMessage::addInfo(messages, info.m_message);
	// True stands for a known root element only: a TrevoProject of version "3.0" gets here too,
	// and the built-in importer is then withheld by trevoImporterFor().
	return true;
}


// The registry keeps ownership; the pointer dangles once setTrevoImporter() replaces the importer.
IKorVersionedTrevoProjectImporter * KorProjectImportRegistry::trevoImporterFor(const KorImportFormatInfo & info) const {
	return m_trevoImporter->supports(info) ? m_trevoImporter.get() : nullptr;
}


IKorVersionedCalidorProjectReader * KorProjectImportRegistry::calidorReaderFor(const KorImportFormatInfo & info) const {
	return m_calidorReader->supports(info) ? m_calidorReader.get() : nullptr;
}


void KorProjectImportRegistry::setTrevoImporter(std::unique_ptr<IKorVersionedTrevoProjectImporter> importer) {
	if (importer)
		m_trevoImporter = std::move(importer);
	else
		m_trevoImporter.reset(new KorTrevoProjectImporter_v2_3_2_4);
}


void KorProjectImportRegistry::setCalidorReader(std::unique_ptr<IKorVersionedCalidorProjectReader> reader) {
	if (reader)
		m_calidorReader = std::move(reader);
	else
		m_calidorReader.reset(new KorCalidorProjectReader_v3_4_3_5);
}
