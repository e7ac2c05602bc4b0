/*
 * Feeds text lines into a Tablo: processLine() hands each to addValueLine() and rethrows failures
 * with the line's text added, while lineCount() reports the time points stored, not the calls
 * made.
 */
#include <TABLO/FileReaderDataProcessorAddData.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <TABLO/Tablo.h>

namespace TABLO {

void FileReaderDataProcessorAddData::processLine(const std::string & line) {
	try {
		m_tablo->addValueLine(line);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error extracting data from line '%1'.").arg(line),
			"[FileReaderDataProcessorAddData::processLine]");
	}
}


unsigned int FileReaderDataProcessorAddData::lineCount() const {
	return static_cast<unsigned int>(m_tablo->m_timePoints.size());
}

} // namespace TABLO
