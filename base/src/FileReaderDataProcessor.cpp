/*
 * Collects lines in a vector it reaches through a pointer; a standard exception thrown while
 * appending is rethrown as an Exception naming this method.
 */
#include <ZEK/FileReaderDataProcessor.h>

#include <exception>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {

void FileReaderDataProcessorLinesVector::processLine(const std::string & line) {
	try {
		m_lines->push_back(line);
	}
	catch (std::exception & ex) {
		throw Exception(MessageFormatter("Error in FileReaderDataProcessorLinesVector::processLine.\n %1").arg(ex.what()),
			"[FileReaderDataProcessorLinesVector::processLine]");
	}
}

} // namespace ZEK
