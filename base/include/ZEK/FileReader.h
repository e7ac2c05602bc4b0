#ifndef ZEK_FileReaderH
#define ZEK_FileReaderH

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <ZEK/ByteOrderMark.h>
#include <ZEK/FileReaderDataProcessor.h>
#include <ZEK/FileStreams.h>
#include <ZEK/Path.h>
#include <ZEK/ProgressNotifier.h>

namespace ZEK {

/*! Splits large text files into lines with its own chunked reading and hands each line to
	a processor. Line breaks are LF, CR, CR LF or LF CR; a break of two bytes counts once,
	also when the two bytes fall into different chunks. Bytes after the last line break are
	delivered as the last line. A leading byte-order mark is skipped; character sets are not
	converted.
*/
class FileReader {
public:
	/*! Stores the path and allocates the stream buffer; the stream stays closed. */
	FileReader(const Path & filename, unsigned int bufferSize);

	/*! Rewinds an open stream to offset 0, or opens the file for reading (binary).
		\return True when the stream is open and good.
	*/
	bool openStream();
	/*! True when the path is an existing file that can be opened. */
	bool valid();
	/*! The first n bytes of the file; the stream is left open at offset 0. Throws when the
		file cannot be opened or holds fewer bytes.
	*/
	std::vector<char> firstBytes(unsigned int n);
	/*! Reads lines from the start of the file (after skipBytes bytes and any byte-order mark)
		into m_lines.
		\param maxLines Maximum number of lines, 0 for all.
		\return 2 when the stream reached the end of the file, else 0.
	*/
	int readFirst(int maxLines, unsigned int skipBytes, ProgressNotifier * notify = nullptr);

	/*! Reads a file from an offset (at least behind its byte-order mark) to the end or to the
		first line that starts with a stop token.
		\return The byte offset where reading ended: the end of the file, or the offset of the
			line-break byte that ended the stop line.
	*/
	static std::streampos readAll(const Path & filename, AbstractFileReaderDataProcessor * processor,
		const std::vector<std::string> & stopTokens, std::streampos offset = 0, ProgressNotifier * notify = nullptr);

	/*! readAll() collecting the lines in a vector. */
	static std::streampos readAllLines(const Path & filename, std::vector<std::string> & lines,
		const std::vector<std::string> & stopTokens, std::streampos offset = 0, ProgressNotifier * notify = nullptr);

	/*! The line-splitting engine: reads the stream from its current offset in chunks. A stream
		that cannot tell its position (a pipe) is read from where it stands, and the offsets count
		from there. Lines end at LF, CR, CR LF or LF CR; a last line without line break is delivered.
		\param maxLines Line limit (0 for none), counted on top of the lines the processor holds.
		\param fileSize Size of the file for progress fractions; 0 or less for progress without fraction.
		\return The byte offset where reading ended.
	*/
	static std::streampos readFunct(std::istream & in, AbstractFileReaderDataProcessor * processor,
		unsigned int chunkSize, const std::vector<std::string> & stopTokens, int maxLines,
		ProgressNotifier * notify, std::int64_t fileSize);

	/*! File to read. */
	Path						m_filename;
	/*! Lines collected by readFirst(). */
	std::vector<std::string>	m_lines;
	/*! Size of the stream buffer and of the read chunks. */
	unsigned int				m_bufferSize;
	/*! Stream buffer (empty when the size is 0). */
	std::vector<char>			m_buffer;
	/*! Input stream, opened on demand and kept open. */
	std::ifstream				m_stream;
	/*! Offset where the last readFirst() stopped; -1 after a failed or empty read. */
	std::streampos				m_position;
};

} // namespace ZEK

#endif // ZEK_FileReaderH
