/*
 * Exercises reading text line by line, from the chunked line engine on plain streams up to reading
 * whole files or just their beginning. The engine reads a stream in chunks, hands each finished
 * line to a processor object and returns the offset where it stopped, so the tests check lines and
 * offsets together. Small helper processors, a notifier and a stream buffer that cannot seek make
 * visible what the engine does on the way. The remaining tests cover byte-order marks and the
 * functions that open file streams. Files are created in a scratch directory local to the test.
 */
#include <ZEK/FileReader.h>
#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/MessageRecorder.h>

using ZEK::FileReader;
using Lines = std::vector<std::string>;

namespace {

// Gives the location of the newest stack entry, the one added by the outermost throw; an empty
// stack gives an empty string instead of an invalid back() call.
std::string location(const ZEK::Exception & ex) {
	return ex.messageStack().empty() ? std::string() : ex.messageStack().back().m_location;
}

/*! Splits a text with the line engine and the given chunk size. */
Lines splitText(const std::string & text, unsigned int chunkSize, std::streamoff * offset = nullptr) {
	std::istringstream in(text);
	Lines lines;
	ZEK::FileReaderDataProcessorLinesVector processor(&lines);
	// No stop tokens, no line limit (0), no notifier and no known size (0), so the text is read to
	// its end. The processor writes straight into lines, which therefore has to outlive the call.
	std::streampos pos = FileReader::readFunct(in, &processor, chunkSize, Lines(), 0, nullptr, 0);
	if (offset != nullptr)
		*offset = pos;
	return lines;
}

/*! Counts progress notifications. */
class CountingNotifier : public ZEK::ProgressNotifier {
public:
	// The two overloads are recorded separately, so a test can tell progress with a known fraction
	// from progress without one.
	void notify(double fraction) override { m_fractions.push_back(fraction); }
	void notify() override { ++m_plain; }
	std::vector<double>	m_fractions;
	unsigned int		m_plain = 0;
};

/*! Counts lines without reporting a count. */
class NonCountingProcessor : public ZEK::AbstractFileReaderDataProcessor {
public:
	void processLine(const std::string &) override { ++m_count; }
	// NOT_COUNTING tells the engine that no line count is available; the real number is kept in
	// m_count for the test.
	unsigned int lineCount() const override { return NOT_COUNTING; }
	unsigned int m_count = 0;
};

/*! A stream buffer over a text that cannot seek, as a pipe: tellg() gives -1. */
class PipeBuffer : public std::streambuf {
public:
	// The read area points into the object's own m_text, so the text must not change and the
	// buffer should not be copied. No seek or refill method is overridden: the std::streambuf
	// defaults answer a seek with -1 and report the end once the text is used up.
	explicit PipeBuffer(const std::string & text) : m_text(text) {
		setg(&m_text[0], &m_text[0], &m_text[0] + m_text.size());
	}
private:
	std::string m_text;
};

/*! Records the room the line text had when each line was delivered. */
class CapacityProcessor : public ZEK::AbstractFileReaderDataProcessor {
public:
	void processLine(const std::string & line) override {
		// The capacity is taken from the delivered string itself, because the copy stored in
		// m_lines may have a different one.
		m_capacities.push_back(line.capacity());
		m_lines.push_back(line);
	}
	unsigned int lineCount() const override { return static_cast<unsigned int>(m_lines.size()); }
	std::vector<std::size_t>	m_capacities;
	Lines						m_lines;
};

} // namespace


TEST(FileReader, LineTextGrowsAsNeeded) {
	// small lines need no large buffer (each read of a small file would otherwise cost one);
	// a long line is read whole
	const std::string longLine(100000, 'x');
	// The long line starts at offset 6 and spans thousands of 16-byte chunks, so it has to be
	// assembled piece by piece.
	std::istringstream in("a\nbc\r\n" + longLine + "\nz");
	CapacityProcessor processor;
	FileReader::readFunct(in, &processor, 16, Lines(), 0, nullptr, 0);
	EXPECT_EQ(processor.m_lines, (Lines{ "a", "bc", longLine, "z" }));
	// Just the lines in front of the long one are checked; a text buffer reused after it may
	// rightly keep its large capacity.
	EXPECT_LT(processor.m_capacities[0], 1024u);
	EXPECT_LT(processor.m_capacities[1], 1024u);
}


TEST(FileReader, StreamsThatCannotSeek) {
	struct Case { const char * name; std::string text; Lines lines; };
	const Case cases[] = {
		{ "LF", "[A]\nx\n", { "[A]", "x" } },
		{ "CR LF", "[A]\r\nx\r\n", { "[A]", "x" } },
		{ "CR", "[A]\rx", { "[A]", "x" } },
	};
	for (const Case & c : cases) {
		// The stream refers to this buffer, so the buffer is declared first and destroyed last.
		PipeBuffer buffer(c.text);
		std::istream in(&buffer);
		// Guards the premise of the test: if the stream could tell its position, the checks below
		// would prove nothing.
		ASSERT_EQ(in.tellg(), std::streampos(-1)) << c.name;
		Lines lines;
		ZEK::FileReaderDataProcessorLinesVector processor(&lines);
		// offsets count from where the stream stood
		EXPECT_EQ(FileReader::readFunct(in, &processor, 2, Lines(), 0, nullptr, 0),
			std::streampos(static_cast<std::streamoff>(c.text.size()))) << c.name;
		EXPECT_EQ(lines, c.lines) << c.name;
	}
	// a failed stream is still refused
	PipeBuffer buffer("a\n");
	std::istream failed(&buffer);
	// tellg() gives -1 for a failed stream as well as for one that cannot seek, so the position
	// alone does not separate the two; the stream state has to be checked.
	failed.setstate(std::ios_base::failbit);
	Lines lines;
	ZEK::FileReaderDataProcessorLinesVector processor(&lines);
	try {
		FileReader::readFunct(failed, &processor, 4096, Lines(), 0, nullptr, 0);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Invalid input stream state");
	}
}


TEST(FileReader, LineBreaksInAllForms) {
	struct Case { const char * name; std::string text; Lines lines; };
	// A break is a single CR or LF, or a pair of the two in either order, while two equal bytes
	// are two breaks. In "a\n\r\nb" the pair LF CR ends "a" and the remaining LF ends an empty
	// line.
	const Case cases[] = {
		{ "CR LF", "a\r\nb\r\n", { "a", "b" } },
		{ "LF", "a\nb\n", { "a", "b" } },
		{ "CR", "a\rb\r", { "a", "b" } },
		{ "LF CR", "a\n\rb\n\r", { "a", "b" } },
		{ "empty CR LF line", "a\r\n\r\nb\r\n", { "a", "", "b" } },
		{ "empty LF line", "a\n\nb\n", { "a", "", "b" } },
		{ "empty CR line", "a\r\rb\r", { "a", "", "b" } },
		{ "third break byte starts a line", "a\n\r\nb", { "a", "", "b" } },
		{ "last line without break", "a\nb", { "a", "b" } },
		{ "single unterminated line", "abc", { "abc" } },
		{ "nothing", "", { } },
		{ "blanks are kept", " x \t\r\n", { " x \t" } },
	};
	for (const Case & c : cases) {
		// The start value -2 can be neither a valid offset nor the -1 of a failed position, so an
		// offset that was never set shows up.
		std::streamoff offset = -2;
		EXPECT_EQ(splitText(c.text, 4096, &offset), c.lines) << c.name;
		// The end offset counts break bytes too: "a\r\nb\r\n" gives 6 although the lines hold just
		// two characters.
		EXPECT_EQ(offset, static_cast<std::streamoff>(c.text.size())) << c.name;
		// every chunk size gives the same lines, also when a break pair is split between chunks
		for (unsigned int chunk = 1; chunk <= c.text.size() + 1; ++chunk)
			EXPECT_EQ(splitText(c.text, chunk), c.lines) << c.name << ", chunk size " << chunk;
	}
}


TEST(FileReader, ReadAllFromFiles) {
	KorvinaTest::ScratchDir dir;
	// the lines are appended to the vector
	Lines lines{ "before" };
	// CR as the last byte of the first 4096-byte chunk, LF as the first of the next
	std::string longLine(4095, 'x');
	// The 4095 characters fill offsets 0 to 4094, which puts CR at 4095 and LF at 4096. Behind
	// them, two break bytes, "next" and two more break bytes give the 8 added to the end position.
	std::string path = dir.write("border.txt", longLine + "\r\nnext\r\n");
	EXPECT_EQ(FileReader::readAllLines(ZEK::Path(path), lines, Lines()), std::streampos(4095 + 8));
	ASSERT_EQ(lines.size(), 3u);
	// Comparing inside EXPECT_TRUE keeps the 4095-character line out of the failure output.
	EXPECT_TRUE(lines[0] == "before" && lines[1] == longLine && lines[2] == "next");

	path = dir.write("nobreak.txt", "a\nb");
	lines.clear();
	EXPECT_EQ(FileReader::readAllLines(ZEK::Path(path), lines, Lines()), std::streampos(3));
	EXPECT_EQ(lines, (Lines{ "a", "b" }));

	// a UTF-8 byte-order mark is skipped, also when reading starts at offset 0
	path = dir.write("bom.txt", "\xEF\xBB\xBFx\r\ny\r\n");
	lines.clear();
	// The returned offset includes the mark: 3 bytes for it and 3 for each of the two lines make
	// 9.
	EXPECT_EQ(FileReader::readAllLines(ZEK::Path(path), lines, Lines(), 0), std::streampos(9));
	EXPECT_EQ(lines, (Lines{ "x", "y" }));
	// an offset behind the mark is used as it is
	lines.clear();
	// Offset 6 is 3 bytes of mark plus "x\r\n", so reading begins exactly at "y".
	EXPECT_EQ(FileReader::readAllLines(ZEK::Path(path), lines, Lines(), 6), std::streampos(9));
	EXPECT_EQ(lines, (Lines{ "y" }));

	const std::string missing = dir.path("missing.txt");
	try {
		FileReader::readAllLines(ZEK::Path(missing), lines, Lines());
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Cannot open input file '" + missing + "' for reading");
		EXPECT_EQ(location(ex), "[FileReader::readAll]");
	}
}


TEST(FileReader, StopTokens) {
	KorvinaTest::ScratchDir dir;
	const std::string path = dir.write("stop.txt", "HEAD\n  DATA 1\nx\n");
	Lines lines;
	// stops at the line break behind the stop line
	lines.clear();
	// "HEAD\n" takes 5 bytes and "  DATA 1" takes 8, which gives 13. The stop line is delivered,
	// but its break is not consumed.
	EXPECT_EQ(FileReader::readAllLines(ZEK::Path(path), lines, Lines{ "DATA" }), std::streampos(13));
	EXPECT_EQ(lines, (Lines{ "HEAD", "  DATA 1" }));

	// the token must start the line (after blanks and tabs)
	const std::string other = dir.write("other.txt", "HEAD\nxDATA\n\tDATA\ny");
	lines.clear();
	// "HEAD\n" and "xDATA\n" take 5 and 6 bytes, "\tDATA" takes 5 more, which gives 16. One
	// matching token out of the list is enough to stop.
	EXPECT_EQ(FileReader::readAllLines(ZEK::Path(other), lines, Lines{ "NONE", "DATA" }), std::streampos(16));
	EXPECT_EQ(lines, (Lines{ "HEAD", "xDATA", "\tDATA" }));

	// an empty token matches the first line that starts with something other than blanks
	const std::string blanks = dir.write("blanks.txt", "\r\n  \r\n  x\r\ny\r\nz\r\n");
	lines.clear();
	// The indented "  x" does not stop the reading here, unlike an indented line with a matching
	// non-empty token. The first three lines take 2, 4 and 5 bytes, and "y" ends at 12.
	EXPECT_EQ(FileReader::readAllLines(ZEK::Path(blanks), lines, Lines{ "" }), std::streampos(12));
	EXPECT_EQ(lines, (Lines{ "", "  ", "  x", "y" }));
}


TEST(FileReader, ReadFirstWithLineLimit) {
	KorvinaTest::ScratchDir dir;
	const std::string path = dir.write("five.txt", "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\n");
	FileReader reader{ ZEK::Path(path), 4096 };
	EXPECT_TRUE(reader.valid());
	// The result 2 is about the file having been read to its end, not about the lines: l3 to l5
	// are left out by the limit and it is still 2.
	EXPECT_EQ(reader.readFirst(2, 0), 2); // the whole file fits into one chunk
	EXPECT_EQ(reader.m_lines, (Lines{ "l1", "l2" }));
	EXPECT_EQ(reader.m_position, std::streampos(8)); // behind both bytes of the break

	// every call starts from the beginning
	EXPECT_EQ(reader.readFirst(0, 0), 2);
	// The lines of the previous call are replaced, whereas readAllLines() appends to its vector. A
	// limit of 0 means no limit.
	EXPECT_EQ(reader.m_lines, (Lines{ "l1", "l2", "l3", "l4", "l5" }));
	EXPECT_EQ(reader.m_position, std::streampos(20));

	// a larger file stops inside the file
	std::string big;
	for (int i = 0; i < 100; ++i)
		big += "line " + std::to_string(i) + "\n";
	FileReader bigReader{ ZEK::Path(dir.write("big.txt", big)), 16 };
	// The result is 0 because the limit was reached before the end of the file. Each line takes 7
	// bytes, so the position is 14, although the first 16-byte chunk already holds the start of
	// the third line.
	EXPECT_EQ(bigReader.readFirst(2, 0), 0);
	EXPECT_EQ(bigReader.m_lines, (Lines{ "line 0", "line 1" }));
	EXPECT_EQ(bigReader.m_position, std::streampos(14));

	// a break pair split by the chunk border still ends behind both bytes
	FileReader split{ ZEK::Path(dir.write("split.txt", "ab\r\ncd\r\nef\r\n")), 3 };
	// The first 3-byte chunk is "ab\r" and LF opens the second. Stopping at 3 would leave LF
	// behind, and a later read from there would see an additional empty line.
	EXPECT_EQ(split.readFirst(1, 0), 0);
	EXPECT_EQ(split.m_lines, (Lines{ "ab" }));
	EXPECT_EQ(split.m_position, std::streampos(4));

	// a header of fixed length and a byte-order mark are skipped
	FileReader header{ ZEK::Path(dir.write("header.txt", "HDR!one\ntwo")), 4096 };
	// The second argument is the number of bytes to skip: 4 for "HDR!".
	EXPECT_EQ(header.readFirst(0, 4), 2);
	EXPECT_EQ(header.m_lines, (Lines{ "one", "two" }));
	FileReader bom{ ZEK::Path(dir.write("bom.txt", "\xEF\xBB\xBFone\ntwo\n")), 4096 };
	EXPECT_EQ(bom.readFirst(0, 0), 2);
	EXPECT_EQ(bom.m_lines, (Lines{ "one", "two" }));
}


TEST(FileReader, ReadFirstEdgeCases) {
	KorvinaTest::ScratchDir dir;
	const std::string tenBytes = dir.write("ten.txt", "0123456789");
	{
		KorvinaTest::MessageRecorder messages;
		FileReader reader{ ZEK::Path(tenBytes), 4096 };
		// Skipping 16 bytes of a 10-byte file is no error: the call returns 2, sets the position
		// to -1 and leaves a warning. The recorder has to exist before this call to catch it.
		EXPECT_EQ(reader.readFirst(0, 16), 2);
		EXPECT_EQ(reader.m_position, std::streampos(-1));
		ASSERT_EQ(messages.m_entries.size(), 1u);
		EXPECT_EQ(messages.m_entries[0].msg, "No further content after reading 16 first bytes of file: " + tenBytes);
		EXPECT_EQ(messages.m_entries[0].type, ZEK::MessageType::Warning);
		EXPECT_EQ(messages.m_entries[0].fid, "[FileReader::readFirst]");
	}

	const std::string tiny = dir.write("tiny.txt", "a\n");
	FileReader tinyReader{ ZEK::Path(tiny), 4096 };
	try {
		// Even with nothing to skip, a file of two bytes is too short for the header check and
		// makes readFirst() throw.
		tinyReader.readFirst(0, 0);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Error reading file header from file: " + tiny + ".");
		EXPECT_EQ(location(ex), "[FileReader::readFirst]");
		// The innermost entry has the text that firstBytes() gives for a file that is too short;
		// readFirst() puts its own message with the file name on top.
		EXPECT_EQ(ex.messageStack().front().m_message, "Error reading requested number of bytes from file.");
	}

	const std::string missing = dir.path("missing.txt");
	// Constructing a reader for a missing file does not throw; valid() reports the failure and the
	// exception comes with the first read.
	FileReader missingReader{ ZEK::Path(missing), 4096 };
	EXPECT_FALSE(missingReader.valid());
	try {
		missingReader.readFirst(0, 0);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Cannot open input file: " + missing);
	}
}


TEST(FileReader, FirstBytes) {
	KorvinaTest::ScratchDir dir;
	FileReader reader{ ZEK::Path(dir.write("ten.txt", "0123456789")), 0 };
	EXPECT_EQ(reader.firstBytes(4), (std::vector<char>{ '0', '1', '2', '3' }));
	try {
		reader.firstBytes(16);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Error reading requested number of bytes from file.");
		EXPECT_EQ(location(ex), "[FileReader::firstBytes]");
	}
	// After the failed read the stream is usable again and back at the start; with the error state
	// still set, tellg() would give -1.
	EXPECT_EQ(reader.m_stream.tellg(), std::streampos(0));
	// a reader without buffer still reads its lines
	EXPECT_EQ(reader.readFirst(0, 2), 2);
	EXPECT_EQ(reader.m_lines, (Lines{ "23456789" }));

	FileReader missing{ ZEK::Path(dir.path("missing.txt")), 16 };
	try {
		missing.firstBytes(4);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Invalid file path or error opening file for reading.");
	}
}


TEST(FileReader, ProgressAndProcessors) {
	KorvinaTest::ScratchDir dir;
	std::string text;
	for (int i = 0; i < 2000; ++i)
		text += "row " + std::to_string(i) + "\n";
	const std::string path = dir.write("rows.txt", text);

	CountingNotifier notifier;
	Lines lines;
	FileReader::readAllLines(ZEK::Path(path), lines, Lines(), 0, &notifier);
	EXPECT_EQ(lines.size(), 2000u);
	// Has to be an ASSERT, since front() and back() on an empty vector are undefined. One
	// notification is expected per line.
	ASSERT_EQ(notifier.m_fractions.size(), 2000u);
	// The fraction is above 0 from the first call on, so progress is reported after a line was
	// read, and the last line ends at exactly 1.
	EXPECT_GT(notifier.m_fractions.front(), 0);
	EXPECT_DOUBLE_EQ(notifier.m_fractions.back(), 1);
	EXPECT_EQ(notifier.m_plain, 0u);

	// without a file size the progress has no fraction
	std::istringstream in("a\nb\n");
	ZEK::FileReaderDataProcessorLinesVector processor(&lines);
	lines.clear();
	// The last argument is the total size; with 0 there is nothing to divide by and the notify()
	// overload without a fraction is called, once for each of the two lines.
	FileReader::readFunct(in, &processor, 4096, Lines(), 0, &notifier, 0);
	EXPECT_EQ(notifier.m_plain, 2u);

	// a processor that does not count switches the line limit off
	std::istringstream many("a\nb\nc\n");
	NonCountingProcessor counter;
	// The limit is 1, yet three lines arrive, because the limit is compared with lineCount() and
	// this processor gives NOT_COUNTING.
	FileReader::readFunct(many, &counter, 4096, Lines(), 1, nullptr, 0);
	EXPECT_EQ(counter.m_count, 3u);

	std::istringstream any("a\n");
	try {
		FileReader::readFunct(any, nullptr, 4096, Lines(), 0, nullptr, 0);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Data processor not valid");
		EXPECT_EQ(location(ex), "[FileReader::readFunct]");
	}
}


TEST(FileReader, ByteOrderMarks) {
	struct Case { std::vector<unsigned char> bytes; ZEK::ByteOrderMark bom; unsigned int length; };
	// Some marks begin with another one: the UTF-32LE bytes start with the UTF-16LE mark, and
	// BOM_BOCU1_FF extends BOM_BOCU1 by one byte. Detection has to prefer the longer match, or
	// these cases would give the shorter mark.
	const Case cases[] = {
		{ { 0xEF, 0xBB, 0xBF, 'a' }, ZEK::BOM_UTF8, 3 },
		{ { 0xFE, 0xFF, 0, 'a' }, ZEK::BOM_UTF16BE, 2 },
		{ { 0xFF, 0xFE, 'a', 0 }, ZEK::BOM_UTF16LE, 2 },
		{ { 0x00, 0x00, 0xFE, 0xFF }, ZEK::BOM_UTF32BE, 4 },
		{ { 0xFF, 0xFE, 0x00, 0x00 }, ZEK::BOM_UTF32LE, 4 },
		{ { 0x2B, 0x2F, 0x76, 0x38 }, ZEK::BOM_UTF7, 4 },
		{ { 0x2B, 0x2F, 0x76, 0x41 }, ZEK::BOM_NONE, 0 },
		{ { 0xF7, 0x64, 0x4C, 'a' }, ZEK::BOM_UTF1, 3 },
		{ { 0xDD, 0x73, 0x66, 0x73 }, ZEK::BOM_UTF_EBCDIC, 4 },
		{ { 0x0E, 0xFE, 0xFF, 'a' }, ZEK::BOM_SCSU, 3 },
		{ { 0xFB, 0xEE, 0x28, 'a' }, ZEK::BOM_BOCU1, 3 },
		{ { 0xFB, 0xEE, 0x28, 0xFF }, ZEK::BOM_BOCU1_FF, 4 },
		{ { 0x84, 0x31, 0x95, 0x33 }, ZEK::BOM_GB18030, 4 },
		{ { 'a', 'b', 'c', 'd' }, ZEK::BOM_NONE, 0 },
		{ { 0xEF, 0xBB, 0xBF }, ZEK::BOM_NONE, 0 }, // fewer than four bytes
	};
	for (const Case & c : cases) {
		// The table holds unsigned bytes, since values above 0x7F would be narrowing in a braced
		// list of signed char; the detection takes plain char.
		std::vector<char> bytes(c.bytes.begin(), c.bytes.end());
		EXPECT_EQ(ZEK::detectByteOrderMark(bytes), c.bom);
		EXPECT_EQ(ZEK::byteOrderMarkLength(ZEK::detectByteOrderMark(bytes)), c.length);
	}
	EXPECT_EQ(ZEK::byteOrderMarkLength(13), 0u);
}


TEST(FileReader, StreamOpeners) {
	KorvinaTest::ScratchDir dir;
	const ZEK::Path path(dir.path("out.txt"));
	{
		std::ofstream out;
		ASSERT_TRUE(ZEK::openOutputFileStream(out, path));
		// The "C" locale fixes the decimal point, so 1.5 is written and read back alike whatever
		// global locale is set.
		EXPECT_EQ(out.getloc().name(), "C");
		out << 1.5 << "\n";
	}
	{
		// The caller owns the returned stream. Append mode keeps the 1.5 written before, and
		// leaving the block closes the file so that its content is complete for the reader below.
		std::unique_ptr<std::ofstream> out(ZEK::newOutputFileStream(path, std::ios_base::app));
		ASSERT_TRUE(out->good());
		*out << 2.5 << "\n";
	}
	std::ifstream in;
	ASSERT_TRUE(ZEK::openInputFileStream(in, path));
	EXPECT_EQ(in.getloc().name(), "C");
	double a = 0, b = 0;
	in >> a >> b;
	// Exact comparison works because 1.5 and 2.5 have exact binary representations.
	EXPECT_EQ(a, 1.5);
	EXPECT_EQ(b, 2.5);

	const ZEK::Path impossible(dir.path("no/such/dir/out.txt"));
	std::unique_ptr<std::ofstream> failed(ZEK::newOutputFileStream(impossible));
	// A failed open still returns a stream object, so callers have to test its state and not the
	// pointer.
	ASSERT_TRUE(failed != nullptr);
	EXPECT_TRUE(failed->fail());
	std::ofstream out;
	EXPECT_FALSE(ZEK::openOutputFileStream(out, impossible));
	std::ifstream missing;
	EXPECT_FALSE(ZEK::openInputFileStream(missing, ZEK::Path(dir.path("missing.txt"))));
}
