#include <ZEK/FileReader.h>

#include <algorithm>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace ZEK {

namespace {

/*! Chunk size of readAll(), also used when a reader has no buffer size. */
const unsigned int DEFAULT_CHUNK_SIZE = 4096;

inline bool isLineBreak(char c) {
	return c == '\r' || c == '\n';
}

/*! True when the line starts, after blanks and tabs, with one of the stop tokens. */
bool isStopLine(const std::string & line, const std::vector<std::string> & stopTokens) {
	for (const std::string & token : stopTokens) {
		if (line.size() < token.size())
			continue;
		std::size_t pos = line.find(token);
		if (pos == std::string::npos)
			continue;
		std::size_t first = line.find_first_not_of(" \t");
		if (first != std::string::npos && pos == first)
			return true;
	}
	return false;
}

} // namespace


FileReader::FileReader(const Path & filename, unsigned int bufferSize) :
	m_filename(filename),
	m_bufferSize(bufferSize),
	m_buffer(bufferSize, 0),
	m_position(0)
{
}


bool FileReader::openStream() {
	if (m_stream.is_open()) {
		m_stream.clear();
		m_stream.seekg(0);
	}
	else {
		if (!m_buffer.empty())
			m_stream.rdbuf()->pubsetbuf(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
		openInputFileStream(m_stream, m_filename, std::ios_base::binary);
	}
	return m_stream.is_open() && m_stream.good();
}


bool FileReader::valid() {
	return m_filename.isFile() && openStream();
}


std::vector<char> FileReader::firstBytes(unsigned int n) {
	const char * const FUNC_ID = "[FileReader::firstBytes]";
	if (!m_filename.isFile() || !openStream())
		throw Exception("Invalid file path or error opening file for reading.", FUNC_ID);
	std::vector<char> bytes(n, 0);
	m_stream.read(bytes.data(), n);
	std::streamsize count = m_stream.gcount();
	m_stream.clear();
	m_stream.seekg(0);
	if (count < static_cast<std::streamsize>(n))
		throw Exception("Error reading requested number of bytes from file.", FUNC_ID);
	return bytes;
}


int FileReader::readFirst(int maxLines, unsigned int skipBytes, ProgressNotifier * notify) {
	const char * const FUNC_ID = "[FileReader::readFirst]";
	if (!m_filename.isFile() || !openStream())
		throw Exception(MessageFormatter("Cannot open input file: %1").arg(m_filename), FUNC_ID);

	try {
		ByteOrderMark bom = detectByteOrderMark(firstBytes(4));
		skipBytes = std::max(skipBytes, byteOrderMarkLength(bom));
	}
	catch (Exception & ex) {
		throw Exception(ex, MessageFormatter("Error reading file header from file: %1.").arg(m_filename), FUNC_ID);
	}

	if (skipBytes > 0) {
		m_stream.ignore(skipBytes);
		if (m_stream.bad()) {
			m_position = -1;
			throw Exception(MessageFormatter("Error reading %1 first bytes of file: %2").arg(skipBytes).arg(m_filename), FUNC_ID);
		}
		if (m_stream.eof()) {
			postFormattedMessage(MessageFormatter("No further content after reading %1 first bytes of file: %2")
				.arg(skipBytes).arg(m_filename), MessageType::Warning, FUNC_ID, 1);
			m_position = -1;
			return 2;
		}
	}

	try {
		m_lines.clear();
		m_lines.reserve(10000);
		FileReaderDataProcessorLinesVector processor(&m_lines);
		m_position = readFunct(m_stream, &processor, m_bufferSize, std::vector<std::string>(), maxLines, notify, 0);
		if (!m_stream.eof()) {
			if (m_position == std::streampos(-1))
				throw Exception("Wrong position in stream after reading lines from file.", FUNC_ID);
			return 0;
		}
		return 2;
	}
	catch (Exception & ex) {
		throw Exception(ex, MessageFormatter("Error reading file: %1").arg(m_filename), FUNC_ID);
	}
}


std::streampos FileReader::readAll(const Path & filename, AbstractFileReaderDataProcessor * processor,
	const std::vector<std::string> & stopTokens, std::streampos offset, ProgressNotifier * notify)
{
	std::vector<char> streamBuffer(DEFAULT_CHUNK_SIZE);
	std::ifstream in;
	in.rdbuf()->pubsetbuf(streamBuffer.data(), static_cast<std::streamsize>(streamBuffer.size()));
	std::int64_t fileSize = filename.fileSize();

	if (!openInputFileStream(in, filename, std::ios_base::binary))
		throw Exception(MessageFormatter("Cannot open input file '%1' for reading").arg(filename), "[FileReader::readAll]");

	// skip a byte-order mark
	std::vector<char> first(4, 0);
	in.read(first.data(), 4);
	in.clear();
	in.seekg(0);
	std::streampos bomLength = byteOrderMarkLength(detectByteOrderMark(first));
	if (offset < bomLength)
		offset = bomLength;
	if (offset > 0)
		in.seekg(offset);

	return readFunct(in, processor, DEFAULT_CHUNK_SIZE, stopTokens, 0, notify, fileSize);
}


std::streampos FileReader::readAllLines(const Path & filename, std::vector<std::string> & lines,
	const std::vector<std::string> & stopTokens, std::streampos offset, ProgressNotifier * notify)
{
	FileReaderDataProcessorLinesVector processor(&lines);
	return readAll(filename, &processor, stopTokens, offset, notify);
}


std::streampos FileReader::readFunct(std::istream & in, AbstractFileReaderDataProcessor * processor,
	unsigned int chunkSize, const std::vector<std::string> & stopTokens, int maxLines,
	ProgressNotifier * notify, std::int64_t fileSize)
{
	const char * const FUNC_ID = "[FileReader::readFunct]";
	if (processor == nullptr)
		throw Exception("Data processor not valid", FUNC_ID);

	// the byte before the start tells whether reading starts inside a two-byte line break
	if (in.fail() || in.bad())
		throw Exception("Invalid input stream state", FUNC_ID);
	std::streamoff start = in.tellg();
	// a stream that cannot tell its position (a pipe, a socket) is read on from where it stands;
	// offsets then count from there
	if (start == -1 && !in.fail() && !in.bad())
		start = 0;
	char previous = 0;
	if (start > 0) {
		in.seekg(start - 1);
		in.get(previous);
	}
	if (start == -1 || in.fail() || in.bad())
		throw Exception("Invalid input stream state", FUNC_ID);

	const bool hasLimit = maxLines > 0 && processor->lineCount() != AbstractFileReaderDataProcessor::NOT_COUNTING;
	const unsigned int limit = hasLimit ? maxLines + processor->lineCount() : 0;

	// a zero chunk size would never advance
	if (chunkSize == 0)
		chunkSize = DEFAULT_CHUNK_SIZE;

	// the line text grows as long lines need it; no room is reserved up front
	std::string line;
	std::vector<char> chunk(chunkSize + 1, 0);

	std::streamoff chunkOffset = start;
	bool firstChunk = true;
	// The first byte of the line break just scanned, 0 when the last byte was no line break.
	// Only a CR LF or LF CR pair forms one break: two equal bytes (LF LF) are two breaks, so an
	// empty line in an LF file is delivered just as in a CR LF file.
	char breakStart = 0;

	for (;;) {
		in.read(chunk.data(), chunkSize);
		const std::streamoff m = in.gcount();
		std::streamoff i = 0;
		if (firstChunk && start > 0 && m > 0) {
			const char c = chunk[0];
			if ((c == '\n' && previous == '\r') || (c == '\r' && previous == '\n'))
				i = 1;
		}
		firstChunk = false;
		const std::streamoff chunkEnd = chunkOffset + m;

		for (; i < m; ++i) {
			const char c = chunk[i];
			if (!isLineBreak(c)) {
				breakStart = 0;
				line += c;
				continue;
			}
			if (breakStart != 0 && c != breakStart) {
				// second byte of a two-byte line break
				breakStart = 0;
				continue;
			}
			breakStart = c;

			processor->processLine(line);
			if (isStopLine(line, stopTokens))
				return chunkOffset + i;
			line.clear();

			if (notify != nullptr) {
				if (fileSize > 0)
					notify->notify(double(chunkEnd)/fileSize);
				else
					notify->notify();
			}

			if (hasLimit && processor->lineCount() >= limit) {
				// offset just behind the line break, behind both bytes of a pair
				std::streamoff behind = chunkOffset + i + 1;
				if (i + 1 < m) {
					if (isLineBreak(chunk[i + 1]) && chunk[i + 1] != c)
						++behind;
				}
				else if (!in.eof()) {
					std::istream::int_type next = in.peek();
					if (next != std::istream::traits_type::eof()) {
						const char n = std::istream::traits_type::to_char_type(next);
						if (isLineBreak(n) && n != c)
							++behind;
					}
				}
				return behind;
			}
		}
		chunkOffset = chunkEnd;

		if (in.eof()) {
			// bytes after the last line break form the last line
			if (!line.empty()) {
				processor->processLine(line);
				if (notify != nullptr) {
					if (fileSize > 0)
						notify->notify(double(chunkOffset)/fileSize);
					else
						notify->notify();
				}
			}
			return chunkOffset;
		}
		if (in.fail())
			throw Exception("Invalid input stream state", FUNC_ID);
	}
}

} // namespace ZEK
