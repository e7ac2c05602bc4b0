/*
 * Tests the reading side of Tablo on text and binary result files, on version-5 files with
 * embedded geometry and on damaged input. The files are hand-written text, assembled bytes or
 * output of Tablo's own writer, often altered at one place to hit one check. read() takes in the
 * header and the time points, converted to seconds, while the values of a row are loaded when
 * data() or dataVector() asks for them. Bad times therefore fail in read() and bad values in the
 * later call. One failing call is often matched against several messages, since outer steps add
 * theirs to the inner one.
 */
#include <cmath>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <TABLO/FileReaderDataProcessorAddData.h>
#include <TABLO/GeoFile.h>
#include <TABLO/Tablo.h>

#include "TabloTestSupport.h"

using TABLO::GeoFile;
using TABLO::Tablo;
using namespace tablotest;

namespace {

/*! Key lines of a current text result file, up to (without) the INDICES line. */
const char * const TEXT_HEADER =
	"K6OAPQX! 007.000\n"
	"TYPE          = FIELD\n"
	"PROJECT_FILE  = C:\\projects\\wall.k6p\n"
	"CREATED       = Mon Mar  2 10:11:12 2026\n"
	"GEO_FILE      = wall.g6a\n"
	"GEO_FILE_HASH = 123456789\n"
	"QUANTITY      = Relative humidity\n"
	"QUANTITY_KW   = RelativeHumidity\n"
	"SPACE_TYPE    = SINGLE\n"
	"TIME_TYPE     = MEAN\n"
	"VALUE_UNIT    = %\n"
	"TIME_UNIT     = h\n"
	"START_YEAR    = -3\n";

// Appends the number as it lies in memory, so the assembled files have the byte order of the
// machine that runs the test.
void appendU32(std::string & s, std::uint32_t v) { s.append(reinterpret_cast<const char *>(&v), 4); }
void appendI32(std::string & s, std::int32_t v) { s.append(reinterpret_cast<const char *>(&v), 4); }
void appendF64(std::string & s, double v) { s.append(reinterpret_cast<const char *>(&v), 8); }
// The length counts the terminating zero: the text h is stored as the number 2 followed by two
// bytes.
void appendZString(std::string & s, const std::string & text) {
	appendU32(s, static_cast<std::uint32_t>(text.size() + 1));
	s += text;
	s += '\0';
}

/*! Writes a binary result file with the given header settings and rows; returns its path. */
std::string writeBinary(const ScratchDir & dir, const std::string & name, int type, int spaceType,
	const std::vector<std::uint32_t> & indices, const std::vector<std::vector<double>> & rows)
{
	Tablo t;
	t.m_binary = true;
	t.m_filename = dir.path(name);
	// writeHeader() refuses a name whose extension does not fit the form, so the name is adjusted
	// first. Callers must use the returned path, as it can differ from the name they gave.
	t.adjustFileName();
	t.m_type = type;
	t.m_spaceType = spaceType;
	t.m_timeType = Tablo::TT_NONE;
	// With seconds as the unit, the stored times are the numbers passed in, and row i lies at i *
	// 60.
	t.m_timeUnit = "s";
	t.m_valueUnit = "K";
	t.m_indices = indices;
	t.writeHeader();
	// A row must hold as many values as writeHeader() derived: one per index for ST_SINGLE, a
	// single one for ST_MEAN. Just the pointer is passed on, so a shorter row would be read past
	// its end.
	for (std::size_t i = 0; i < rows.size(); ++i)
		t.appendData(i * 60.0, rows[i].data());
	return t.m_filename.str();
}

/*! Counts notifications and remembers the last fraction. */
struct CountingNotifier : public ZEK::ProgressNotifier {
	void notify(double f) override { ++m_calls; m_last = f; }
	int		m_calls = 0;
	// Starts outside the range of fractions, so a reader that sent no notification is not taken
	// for one that finished.
	double	m_last = -1;
};

} // namespace


TEST(TabloReading, TextFileHeaderAndRows) {
	ScratchDir dir;
	// The rows end in carriage return and line feed although the header lines do not, a line of
	// blanks and a tab lies between them, and 1.#QNAN is the text for a missing value.
	const std::string fname = dir.write("rh.k6o", std::string(TEXT_HEADER) +
		"INDICES       = 4 8 \n"
		"\n"
		"0.5         \t65.5           \t70             \t\r\n"
		"   \t  \n"
		"1           \t1.#QNAN        \t-1e-05         \t\r\n");
	Tablo t;
	CountingNotifier progress;
	t.read(fname, false, &progress);
	EXPECT_FALSE(t.m_binary);
	EXPECT_EQ(t.m_majorFileVersion, 7u);
	EXPECT_EQ(t.m_minorFileVersion, 0u);
	EXPECT_EQ(t.m_type, Tablo::T_FIELD);
	EXPECT_EQ(t.m_projectFile, "C:\\projects\\wall.k6p");
	EXPECT_EQ(t.m_created, "Mon Mar  2 10:11:12 2026");
	EXPECT_EQ(t.m_geoFile.str(), "wall.g6a");
	EXPECT_EQ(t.m_geoFileHash, 123456789u);
	EXPECT_EQ(t.m_quantity, "Relative humidity");
	EXPECT_EQ(t.m_quantityKW, "RelativeHumidity");
	EXPECT_EQ(t.m_spaceType, Tablo::ST_SINGLE);
	EXPECT_EQ(t.m_timeType, Tablo::TT_MEAN);
	EXPECT_EQ(t.m_valueUnit, "%");
	EXPECT_EQ(t.m_timeUnit, "h");
	EXPECT_EQ(t.m_startYear, -3);
	EXPECT_EQ(t.m_indices, (std::vector<std::uint32_t>{ 4, 8 }));
	EXPECT_EQ(t.m_nValues, 2u);
	EXPECT_EQ(progress.m_last, 1.0);

	// 0.5 h and 1 h come back as 1800 and 3600 s.
	ASSERT_EQ(t.m_timePoints, (std::vector<double>{ 1800, 3600 }));	// the blank line is skipped
	EXPECT_TRUE(t.m_values[0].empty());	// loaded on request only
	EXPECT_EQ(t.data(0)[0], 65.5);
	EXPECT_EQ(t.data(0)[1], 70.0);
	EXPECT_TRUE(std::isnan(t.data(1)[0]));
	EXPECT_EQ(t.data(1)[1], -1e-5);
	EXPECT_TRUE(t.m_rawTextRows[1].empty());	// released once loaded
	// Two rows have the indices 0 and 1, so 2 is the first one out of range.
	expectThrowWith([&] { t.data(2); }, "Invalid time index 2");

	Tablo headerOnly;
	// The second argument ends the reading after the header: the indices are known, but no time
	// point is taken in.
	headerOnly.read(fname, true);
	EXPECT_EQ(headerOnly.m_indices.size(), 2u);
	EXPECT_TRUE(headerOnly.m_timePoints.empty());
}


TEST(TabloReading, TextKeyVariants) {
	ScratchDir dir;
	// keywords are found inside longer values; an INDICES line without indices gives none
	std::string header = TEXT_HEADER;
	// The 21 characters are the old line without its line end. The search does not stop at
	// SPACE_TYPE, which has fewer blanks before its equals sign.
	header.replace(header.find("TYPE          = FIELD"), 21, "TYPE          = REFERENCES");
	header.replace(header.find("SPACE_TYPE    = SINGLE"), 22, "SPACE_TYPE    = MEAN VALUE");
	const std::string fname = dir.write("k.k6o", header + "INDICES       = \n\n0 1\n1 2\n");
	Tablo t;
	t.read(fname);
	EXPECT_EQ(t.m_type, Tablo::T_REFERENCE);
	EXPECT_EQ(t.m_spaceType, Tablo::ST_MEAN);
	EXPECT_TRUE(t.m_indices.empty());
	EXPECT_EQ(t.m_timePoints, std::vector<double>({0, 3600}));
	// A REFERENCE file is DF_SINGLE without a geometry and even without indices.
	EXPECT_EQ(t.m_dataFormat, Tablo::DF_SINGLE);

	// without the INDICES line all rows would be taken for header lines: refused
	const std::string noIndices = dir.write("n.k6o", header + "\n0 1\n1 2\n");
	expectThrowWith([&] { t.read(noIndices); }, "Missing value for ELEMENTS|SIDES|INDICES keyword.");
	// Both messages belong to the same failure: the inner one names the keyword, the outer one the
	// step that was under way.
	expectThrowWith([&] { t.read(noIndices); }, "Error on reading ASCII header from file.");

	const struct { const char * from; const char * to; const char * message; } cases[] = {
		{ "GEO_FILE_HASH = 123456789", "GEO_FILE_HASH = x12", "Invalid value for GEO_FILE_HASH keyword." },
		{ "START_YEAR    = -3", "START_YEAR    = year", "Invalid value for START_YEAR keyword." },
		{ "START_YEAR    = -3", "START_YEAR    =  ", "" },	// an empty value is skipped
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.to);
		std::string h = TEXT_HEADER;
		h.replace(h.find(c.from), std::strlen(c.from), c.to);
		const std::string f = dir.write("v.k6o", h + "INDICES       = 1 \n\n0 5\n");
		Tablo r;
		// An empty message marks the case that must be read without error. The skipped line then
		// leaves the start year at -10000.
		if (*c.message == 0) {
			r.read(f);
			EXPECT_EQ(r.m_startYear, -10000);
		}
		else {
			expectThrowWith([&] { r.read(f); }, c.message);
			expectThrowWith([&] { r.read(f); }, "Error on reading ASCII header from file.");
			expectThrowWith([&] { r.read(f); }, "Error reading Tablo file '" + f + "'");
		}
	}
}


TEST(TabloReading, TextDataErrors) {
	ScratchDir dir;
	// The time of the second row is no number. read() parses the times of all rows, so it fails
	// itself and not a later data().
	const std::string bad = dir.write("bad.k6o", std::string(TEXT_HEADER) + "INDICES       = 1 2 \n\n0 5 6\nxyz 7 8\n");
	Tablo t;
	expectThrowWith([&] { t.read(bad); }, "Error parsing time point from line 'xyz 7 8', using substr 'xyz'.");
	expectThrowWith([&] { t.read(bad); }, "Error extracting data from line 'xyz 7 8'.");
	expectThrowWith([&] { t.read(bad); }, "Error on reading ASCII content from file.");

	// The row at 1 h has one value for two indices. Values are parsed on request, so read()
	// succeeds and row 0 stays usable.
	const std::string shortRow = dir.write("short.k6o", std::string(TEXT_HEADER) + "INDICES       = 1 2 \n\n0 5 6\n1 7\n");
	t.read(shortRow);
	EXPECT_EQ(t.data(0)[1], 6.0);
	expectThrowWith([&] { t.data(1); }, "Not enough values for time index 1 in output file, only got 1 values, but needed 2.");
	// dataVector() needs a value from each row and so meets the short one, adding a message with
	// the row's index.
	expectThrowWith([&] { t.dataVector(); }, "Error retrieving values for time index 1.");

	std::string unitHeader = TEXT_HEADER;
	unitHeader.replace(unitHeader.find("TIME_UNIT     = h"), 17, "TIME_UNIT     = parsec");
	const std::string badUnit = dir.write("unit.k6o", unitHeader + "INDICES       = 1 \n\n0 5\n");
	// The unit is needed to convert the times to seconds. A header-only read converts none and
	// therefore accepts the same file.
	expectThrowWith([&] { t.read(badUnit); }, "Error reading ASCII data.");
	EXPECT_NO_THROW(t.read(badUnit, true));
}


// a time and a value are each one number text: the leading number of a longer word was kept
// ("4,05" read as 4, a time of 1e400 as infinity, 1e-400 as 0)
TEST(TabloReading, TimesAndValuesAreWholeNumbers) {
	ScratchDir dir;
	// Doubles end near 1.8e308, and the smallest positive one is about 4.9e-324, so 1e400 and
	// 1e-400 are well-formed numbers that cannot be held. nan and inf are refused as times too.
	const struct { const char * row; const char * message; } timeCases[] = {
		{ "1e400 4.05", "'1e400' is not a finite number." },
		{ "1e308000000000000000 4.05", "is not a finite number." },
		{ "nan 4.05", "'nan' is not a finite number." },
		{ "inf 4.05", "'inf' is not a finite number." },
		{ "1e-400 4.05", "'1e-400' is too close to zero to be held (it would be read as 0)." },
		{ "2,5 4.05", "'2,5' is not one number (with '.' as decimal point)." },
		{ "2h 4.05", "'2h' is not one number (with '.' as decimal point)." },
	};
	for (const auto & c : timeCases) {
		SCOPED_TRACE(c.row);
		// A good row comes first, so the error has to come from the second one.
		const std::string f = dir.write("t.k6o", std::string(TEXT_HEADER) + "INDICES       = 1 \n\n0 4\n" + c.row + "\n");
		Tablo t;
		expectThrowWith([&] { t.read(f); }, c.message);
		expectThrowWith([&] { t.read(f); }, std::string("Error parsing time point from line '") + c.row + "'");
	}
	const struct { const char * row; const char * message; } valueCases[] = {
		{ "2 4,05", "'4,05' is not one number (with '.' as decimal point)." },
		{ "2 4.05x", "'4.05x' is not one number (with '.' as decimal point)." },
		{ "2 4.05%", "'4.05%' is not one number (with '.' as decimal point)." },
		{ "2 1e400", "'1e400' is not a finite number." },
	};
	for (const auto & c : valueCases) {
		SCOPED_TRACE(c.row);
		const std::string f = dir.write("v.k6o", std::string(TEXT_HEADER) + "INDICES       = 1 \n\n0 4\n" + c.row + "\n");
		Tablo t;
		// The time of the bad row is valid, so read() passes and row 0 can be used. The error
		// appears when data(1) parses the values.
		t.read(f);
		EXPECT_EQ(t.data(0)[0], 4.0);
		expectThrowWith([&] { t.data(1); }, c.message);
	}
	// the writer's text for a missing value is read back as such
	const std::string f = dir.write("n.k6o", std::string(TEXT_HEADER) + "INDICES       = 1 2 \n\n0 4 5\n2 1.#QNAN -1e3\n");
	Tablo t;
	t.read(f);
	EXPECT_TRUE(std::isnan(t.data(1)[0]));
	EXPECT_EQ(t.data(1)[1], -1000.0);
	// The missing value does not disturb the row's time, 2 h = 7200 s.
	EXPECT_EQ(t.m_timePoints, (std::vector<double>{ 0, 7200 }));
}


TEST(TabloReading, UnknownFormats) {
	ScratchDir dir;
	Tablo t;
	expectThrowWith([&] { t.read(ZEK::Path()); }, "No filename or invalid file path given.");
	expectThrowWith([&] { t.read(dir.path("missing.k6o")); }, "File '" + dir.path("missing.k6o") + "' doesn't exist.");
	expectThrowWith([&] { t.read(dir.write("x.k6o", "something else entirely, no result file")); }, "File format not recognized!");
	// the marker behind a zero byte does not count
	std::string hidden("K6OX", 4);
	// The version-5 marker is complete but lies behind a zero byte. A search through the raw bytes
	// would find it and take the file for an old binary one.
	hidden += std::string(1, '\0') + "Korvina 5 Output file - binary" + std::string(10, ' ');
	expectThrowWith([&] { t.read(dir.write("y.k6b", hidden)); }, "File format not recognized!");
	// These are seven characters of the eight-character marker, so the file ends before it can be
	// recognized.
	expectThrowWith([&] { t.read(dir.write("z.k6b", "K6OBPQX")); }, "File format not recognized!");

	// versions other than 6 and 7 in a valid file header, text and binary
	const std::string rows = "INDICES       = 1 \n\n0 5\n";
	for (const char * version : {" 005.000", " 008.000", " 000.000"}) {
		SCOPED_TRACE(version);
		std::string text = TEXT_HEADER;
		// Position 8 lies right behind the marker; the blank and the version number take the next
		// eight characters.
		text.replace(8, 8, version);
		expectThrowWith([&] { t.read(dir.write("v.k6o", text + rows)); }, "File format not recognized!");
	}
	std::string six = TEXT_HEADER;
	six.replace(8, 8, " 006.000");
	// The same container has been through failed reads before, so this also shows that those leave
	// nothing behind that spoils a good one.
	t.read(dir.write("six.k6o", six + rows));
	EXPECT_EQ(t.m_majorFileVersion, 6u);
	EXPECT_EQ(t.m_timePoints.size(), 1u);

	std::string binary = readFile(writeBinary(dir, "b.k6b", Tablo::T_FIELD, Tablo::ST_SINGLE, {1}, {{5}}));
	// Byte 8 of a binary file holds the major version, which the writer set to 7.
	binary[8] = 9;
	// The temporary stream is destroyed at the end of this statement, which closes the file before
	// it is read.
	std::ofstream(dir.path("b9.k6b"), std::ios_base::binary) << binary;
	expectThrowWith([&] { t.read(dir.path("b9.k6b")); }, "File format not recognized!");
}


TEST(TabloReading, EntriesThatAreNoRegularFilesAreRefused) {
	// a directory or a FIFO in a result file's place: reading a FIFO would wait for a writer for
	// good, so it is refused before it is opened; reopening for appending likewise
	ScratchDir dir;
	const std::string folder = dir.path("folder.k6o");
	const std::string fifo = dir.path("fifo.k6o");
	ASSERT_TRUE(std::filesystem::create_directory(folder));
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
	for (const std::string & name : { folder, fifo }) {
		SCOPED_TRACE(name);
		Tablo t;
		expectThrowWith([&] { t.read(ZEK::Path(name)); }, "'" + name + "' is not a regular file.");
		// A header-only read is refused in the same way.
		expectThrowWith([&] { t.read(ZEK::Path(name), true); }, "'" + name + "' is not a regular file.");
		Tablo writer;
		expectThrowWith([&] { writer.reopenForWriting(ZEK::Path(name)); }, "'" + name + "' is not a regular file.");
	}
	// The refused calls must leave both entries in place; reopenForWriting() in particular must
	// not put a file there.
	EXPECT_TRUE(std::filesystem::is_directory(folder));
	EXPECT_TRUE(std::filesystem::is_fifo(fifo));
	// a link to a result file is read as the file
	const std::string real = dir.write("real.k6o", std::string(TEXT_HEADER) + "INDICES       = 1 \n\n0 5\n");
	const std::string link = dir.path("link.k6o");
	std::filesystem::create_symlink(real, link);
	Tablo t;
	t.read(ZEK::Path(link));
	EXPECT_EQ(t.m_timePoints.size(), 1u);
}


TEST(TabloReading, BinaryFileRowsAndCounts) {
	ScratchDir dir;
	const std::string fname = writeBinary(dir, "b", Tablo::T_FLUX, Tablo::ST_SINGLE, { 3, 5, 7 },
		{ { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } });
	Tablo t;
	t.read(fname);
	EXPECT_TRUE(t.m_binary);
	EXPECT_EQ(t.m_type, Tablo::T_FLUX);
	EXPECT_EQ(t.m_nValues, 3u);
	EXPECT_EQ(t.m_timeUnit, "s");
	EXPECT_NE(t.m_createdTime, 0);
	ASSERT_EQ(t.m_timePoints, (std::vector<double>{ 0, 60, 120 }));
	EXPECT_EQ(t.data(2)[2], 9.0);
	// dataVector() gives the first value of each row, so 1, 4 and 7 out of the three rows.
	EXPECT_EQ(t.dataVector(), (std::vector<double>{ 1, 4, 7 }));

	// a REFERENCE file with MEAN condenses to one value per row in writer and reader alike
	const std::string ref = writeBinary(dir, "ref", Tablo::T_REFERENCE, Tablo::ST_MEAN, { 1, 2 }, { { 0.5 }, { 1.5 } });
	// t still holds the previous file with three values per row, so read() has to replace its
	// header and its rows.
	t.read(ref);
	EXPECT_EQ(t.m_nValues, 1u);
	EXPECT_EQ(t.dataVector(), (std::vector<double>{ 0.5, 1.5 }));
}


TEST(TabloReading, BinaryCutOffRecordStaysIndexed) {
	ScratchDir dir;
	const std::string fname = writeBinary(dir, "cut", Tablo::T_FIELD, Tablo::ST_SINGLE, { 1, 2 },
		{ { 1, 2 }, { 3, 4 } });
	std::string bytes = readFile(fname);
	// Leaves 20 of the last record's 24 bytes. The time is complete and gets indexed, while the
	// second value is cut in half.
	bytes.resize(bytes.size() - 4);
	// writeBinary() made cut.k6b of the name, so this overwrites the file that fname leads to.
	dir.write("cut.k6b", bytes);
	Tablo t;
	t.read(fname);
	ASSERT_EQ(t.m_timePoints.size(), 2u);
	EXPECT_EQ(t.data(0)[1], 2.0);
	// Reading keeps the cut record in the index and fails when its values are loaded, whereas
	// reopenForWriting() removes such a record before rows are appended.
	expectThrowWith([&] { t.data(1); }, "Error reading data for this time index.");
}


TEST(TabloReading, CorruptBinaryHeaders) {
	ScratchDir dir;
	const std::string fname = writeBinary(dir, "h", Tablo::T_FIELD, Tablo::ST_SINGLE, { 1, 2 }, { { 1, 2 } });
	const std::string good = readFile(fname);
	Tablo t;

	struct Case {
		const char * what;
		std::size_t offset;
		std::uint32_t value;
		const char * message;
	};
	// Each case overwrites one 4-byte field of a good file. 1000 is not where the header ends, and
	// 5 contradicts the two indices with SINGLE. 10001 is over the length allowed for a string,
	// while 9000 is within it but runs past the end of this small file.
	const Case cases[] = {
		{ "data offset", 16, 1000, "Data section offset defined at header start does not match file offset after reading header section." },
		{ "value count", 20, 5, "Number of values in data section 5  defined at header start does not match number of values computed from INDICES and SPACE_TYPE = 2." },
		{ "project file length", 28, 10001, "Error reading PROJECT_FILE property in header: String length exceeds given maximum!" },
		{ "project file beyond end", 28, 9000, "Error reading PROJECT_FILE property in header: " },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		std::string bytes = good;
		std::memcpy(&bytes[c.offset], &c.value, 4);
		const std::string f = dir.write("corrupt.k6b", bytes);
		expectThrowWith([&] { t.read(f); }, c.message);
		expectThrowWith([&] { t.read(f); }, "Error on reading binary header from file.");
	}

	// an index count beyond the file's bytes is refused before anything is allocated
	std::uint32_t dataOffset = 0;
	// The header ends with the index count and two 4-byte indices, so the count lies 4 + 2 * 4 =
	// 12 bytes before the data.
	std::memcpy(&dataOffset, &good[16], 4);
	// 999999 is an accepted count but would need almost 4 MB that the file does not have; 2000000
	// is over the limit itself.
	const struct { std::uint32_t count; const char * message; } counts[] = {
		{ 999999, "Error reading element/sides numbers vector: Error reading from input stream!" },
		{ 2000000, "Error reading element/sides numbers vector: Vector length exceeds given maximum!" },
	};
	for (const auto & c : counts) {
		std::string b = good;
		std::memcpy(&b[dataOffset - 12], &c.count, 4);
		const std::string f = dir.write("count.k6b", b);
		expectThrowWith([&] { t.read(f); }, c.message);
	}
}


TEST(TabloReading, DataVectorReportsUnorderedTimes) {
	ScratchDir dir;
	const std::string fname = dir.write("t.k6o", std::string(TEXT_HEADER) + "INDICES       = 1 \n\n0 1\n1 2\n0.5 3\n");
	MessageRecorder handler;
	Tablo t;
	t.read(fname);
	// Times out of order are no error: the values come back in file order, and the step from 1 h
	// back to 0.5 h is reported once as a debug message.
	EXPECT_EQ(t.dataVector(), (std::vector<double>{ 1, 2, 3 }));
	EXPECT_EQ(handler.count(ZEK::MessageType::Debug, "not monotonically increasing time points found."), 1);
	EXPECT_EQ(handler.count(ZEK::MessageType::Debug, "Time value   0.500 h    follows   1.000 h   "), 1);

	Tablo empty;
	// With no rows the call throws and does not return an empty vector.
	expectThrowWith([&] { empty.dataVector(); }, "No data in output file.");
}


TEST(TabloReading, RewriteKeepsTheWritersPrecision) {
	ScratchDir dir;
	Tablo t;
	t.m_binary = false;
	t.m_filename = dir.path("p.k6o");
	t.m_type = Tablo::T_FIELD;
	t.m_spaceType = Tablo::ST_SINGLE;
	t.m_timeUnit = "s";
	t.m_indices = { 1 };
	t.m_precision = 12;
	t.writeHeader();
	const double v = 1.0 / 3;
	t.appendData(0, &v);
	t.appendData(10, &v);

	// the restart sequence: the model sets its precision, reads, cuts back and rewrites
	Tablo r;
	// The precision is not stored in the file, so a continued run has to set it, and read() has to
	// leave it as it is.
	r.m_precision = 12;
	r.read(dir.path("p.k6o"));
	// Drops the row at 10 s. write() puts the remaining row into text again, which is where a lost
	// precision would shorten it.
	ASSERT_TRUE(r.truncateData(5));
	r.write();
	Tablo check;
	check.read(dir.path("p.k6o"));
	ASSERT_EQ(check.m_timePoints.size(), 1u);
	// With six digits the value would read 0.333333 and miss this comparison.
	EXPECT_DOUBLE_EQ(check.data(0)[0], 0.333333333333);
}


namespace {

/*! Lines of a version-5 text file with an embedded geometry of three elements in a row. */
std::string versionFiveText(const char * lastLine) {
	// lastLine becomes the final header line, where the element list is expected, and two rows
	// follow. The GRID widths 0.1, 0.2 and 0.3 put the centres at 0.05, 0.2 and 0.45, as in the
	// geometry table. Element 2 refers to material 7, which MATERIALS does not have.
	return std::string(
		"Korvina 5 Output file\n"
		"TYPE          = FIELD\n"
		"PROJECT_FILE  = old.d5p\n"
		"CREATED       = Tue Jan  5 08:00:00 2010\n"
		"QUANTITY      = Temperature\n"
		"SPACE_TYPE    = SINGLE\n"
		"TIME_TYPE     = NONE\n"
		"VALUE_UNIT    = C\n"
		"TIME_UNIT     = d\n"
		"TABLE  MATERIALS\n"
		"4 255 Brick\n"
		"9 65280 Wool\n"
		"\n"
		"TABLE  GRID\n"
		"0.1 0.2 0.3 \n"
		"1 \n"
		"1\n"
		"\n"
		"TABLE  ELEMENT_GEOMETRY\n"
		"0 0.05 0.5 0 0 4\n"
		"1 0.2 0.5 1 0 9\n"
		"2 0.45 0.5 2 0 7\n") + lastLine +
		"\n"
		"0  20 21 22\n"
		"1  23 24 25\n";
}

} // namespace


TEST(TabloReading, VersionFiveText) {
	ScratchDir dir;
	const std::string fname = dir.write("old.out", versionFiveText("ELEMENTS      = 0 1 2"));
	MessageRecorder handler;
	Tablo t;
	t.read(fname);
	EXPECT_EQ(t.m_majorFileVersion, 5u);
	EXPECT_FALSE(t.m_binary);
	EXPECT_EQ(t.m_quantity, "Temperature");
	EXPECT_EQ(t.m_indices, (std::vector<std::uint32_t>{ 0, 1, 2 }));
	// The unit is d, so the second time is 1 * 86400 s.
	ASSERT_EQ(t.m_timePoints, (std::vector<double>{ 0, 86400 }));
	EXPECT_EQ(t.data(1)[2], 25.0);
	// The three elements differ in i alone, which runs from 0 to 2 and gives the index range
	// checked below.
	EXPECT_EQ(t.m_dataFormat, Tablo::DF_1D);
	EXPECT_EQ(t.m_iMin, 0);
	EXPECT_EQ(t.m_iMax, 2);

	ASSERT_TRUE(t.m_geometry != nullptr);
	const GeoFile & g = *t.m_geometry;
	ASSERT_EQ(g.m_elementsVector.size(), 3u);
	EXPECT_EQ(g.m_materialsVector[0].m_color.m_red, 255);	// 0x00BBGGRR in old files
	// The file refers to a material by its ID, while m_matIdx is a position in m_materialsVector.
	EXPECT_EQ(g.m_elementsVector[0].m_matIdx, 0u);			// ID 4 is at position 0
	EXPECT_EQ(g.m_elementsVector[1].m_matIdx, 1u);			// ID 9 at position 1
	// An unknown ID falls back to position 0 with a warning, so the index stays within the vector.
	EXPECT_EQ(g.m_elementsVector[2].m_matIdx, 0u);			// ID 7 is unknown
	EXPECT_EQ(handler.count(ZEK::MessageType::Warning,
		"Error in geometry data, element #2 references material with ID #7, which does not exist in materials table.\n"), 1);
	EXPECT_FALSE(g.m_gridCoordinates.isEmpty());

	// The same header without the equals sign in its last line must be refused and not read as an
	// empty list.
	const std::string noEq = dir.write("noeq.out", versionFiveText("ELEMENTS 0 1 2"));
	expectThrowWith([&] { t.read(noEq); }, "Missing = character in last line of geometry header.");
}


TEST(TabloReading, VersionFiveBinary) {
	ScratchDir dir;
	std::string b = "Korvina 5 Output file - binary";
	// The marker is padded with zero bytes to 40, where the header fields start.
	b.resize(40, '\0');
	appendI32(b, 0);				// FIELD
	appendZString(b, "old.d5p");
	// A negative number shows whether the field is read as signed.
	appendI32(b, -5);				// creation time
	appendZString(b, "Moisture content");
	appendI32(b, 0);				// SINGLE
	appendI32(b, 0);				// NONE
	appendZString(b, "Vol%");
	appendZString(b, "h");

	// Built separately, because its length goes in front of it in the file.
	std::string geo;
	// One material follows: ID 4, its colour and its name. The name's length of 5 counts no
	// terminating zero, unlike the strings written by appendZString().
	appendU32(geo, 1);
	appendI32(geo, 4);
	appendU32(geo, 0xFFFF0000u);
	appendU32(geo, 5);
	geo += "Brick";
	appendU32(geo, 2); appendF64(geo, 0.1); appendF64(geo, 0.1);	// x
	appendU32(geo, 2); appendF64(geo, 0.5); appendF64(geo, 0.5);	// y
	appendU32(geo, 1); appendF64(geo, 1.0);						// z
	appendU32(geo, 4);
	for (std::uint32_t n = 0; n < 4; ++n) {
		// n % 2 is the column and n / 2 the row. Element 3 has its centre at x = 0.05 + 0.1 = 0.15
		// and y = 0.25 + 0.5 = 0.75, with i = 1, j = 1 and material ID 4.
		appendU32(geo, n); appendU32(geo, 0); appendF64(geo, 0.05 + 0.1 * (n % 2)); appendF64(geo, 0.25 + 0.5 * (n / 2));
		appendU32(geo, n % 2); appendU32(geo, n / 2); appendU32(geo, 4); appendU32(geo, 0);
	}
	appendU32(geo, 0);				// no sides
	// Kept so that the length can be overwritten in a copy further down.
	const std::size_t lengthPos = b.size();
	appendU32(b, static_cast<std::uint32_t>(geo.size()));
	b += geo;
	// The index list names all four elements, so each row needs four values.
	appendU32(b, 4);
	for (std::uint32_t n = 0; n < 4; ++n)
		appendU32(b, n);
	appendZString(b, "HDR_END");
	const std::size_t dataOffset = b.size();
	for (int row = 0; row < 3; ++row) {
		// Row 2 gets the time 1.0 h and the values 20 to 23, which come back below as 3600 s and
		// data(2)[3] = 23.
		appendF64(b, row * 0.5);
		for (int v = 0; v < 4; ++v)
			appendF64(b, row * 10 + v);
	}
	const std::string fname = dir.write("old.bin", b);

	Tablo t;
	t.read(fname);
	EXPECT_EQ(t.m_majorFileVersion, 5u);
	EXPECT_TRUE(t.m_binary);
	EXPECT_EQ(t.m_createdTime, -5);
	EXPECT_EQ(t.m_valueUnit, "Vol%");
	// The offset must point right behind the HDR_END string, where the first row starts.
	EXPECT_EQ(t.m_dataOffset, dataOffset);
	EXPECT_EQ(t.m_dataFormat, Tablo::DF_2D);
	ASSERT_EQ(t.m_timePoints, (std::vector<double>{ 0, 1800, 3600 }));
	EXPECT_EQ(t.data(2)[3], 23.0);
	EXPECT_EQ(t.m_geometry->m_elementsVector[3].m_matIdx, 0u);
	// The file counts j from the opposite end: with two rows, j = 0 becomes 2 - 1 - 0 = 1.
	EXPECT_EQ(t.m_geometry->m_elementsVector[0].m_j, 1u);	// y turned around

	// a geometry section whose stated length does not match its content
	std::string bad = b;
	// The stated length is four bytes more than the content takes up, so the two no longer agree
	// after the section is read.
	const std::uint32_t wrongLength = static_cast<std::uint32_t>(geo.size() + 4);
	std::memcpy(&bad[lengthPos], &wrongLength, 4);
	expectThrowWith([&] { t.read(dir.write("bad.bin", bad)); }, "[Tablo::readBinaryHeader]  Size mismatch in geometry section!");

	std::string noEnd = b;
	// The replacement has the same length, so the string can still be read and just its text is
	// wrong.
	noEnd.replace(noEnd.find("HDR_END"), 7, "HDR_XYZ");
	expectThrowWith([&] { t.read(dir.write("noend.bin", noEnd)); }, "Binary header data corrupt!");
}


TEST(TabloReading, DetermineDataFormat) {
	MessageRecorder handler;
	const GeoFile g = makeGeometry(3, 4);	// element number = i * 4 + j
	Tablo t;
	t.m_type = Tablo::T_FIELD;
	t.m_spaceType = Tablo::ST_SINGLE;

	// An element number n stands for i = n / 4 and j = n % 4. 4, 5 and 6 are (1,0), (1,1) and
	// (1,2), a line; 0, 1, 4 and 5 cover i and j from 0 to 1, a rectangle.
	const struct { std::vector<std::uint32_t> indices; Tablo::dataFormat_t format; } cases[] = {
		{ { 4, 5, 6 }, Tablo::DF_1D },			// one grid column: same i, varying j
		{ { 0, 1, 4, 5 }, Tablo::DF_2D },		// a rectangle in x and y
		{ { 5, 5 }, Tablo::DF_UNDEFINED },		// all in one place
		{ { 1, 99 }, Tablo::DF_UNDEFINED },		// beyond the element table
	};
	for (const auto & c : cases) {
		t.m_indices = c.indices;
		// Set by hand to match the indices, as no header is written or read here.
		t.m_nValues = static_cast<std::uint32_t>(c.indices.size());
		t.determineDataFormat(g);
		EXPECT_EQ(t.m_dataFormat, c.format);
	}
	// Bad indices are reported as messages and not thrown, and the format stays DF_UNDEFINED.
	EXPECT_EQ(handler.count(ZEK::MessageType::Error, "Invalid element index #99, elements vector has only 12 entries."), 1);
	EXPECT_EQ(handler.count(ZEK::MessageType::Error, "Cannot determine data format."), 1);

	// A flux needs the geometry's sides, so an empty geometry is reported first and then one that
	// has elements but no sides.
	t.m_type = Tablo::T_FLUX;
	t.m_indices = { 1, 2 };
	t.m_nValues = 2;
	t.determineDataFormat(GeoFile());
	EXPECT_EQ(handler.count(ZEK::MessageType::Error, "Empty/uninitialized geometry data."), 1);
	GeoFile noSides = makeGeometry(2, 2, false);
	t.determineDataFormat(noSides);
	EXPECT_EQ(handler.count(ZEK::MessageType::Error, "Missing/empty sides vector in Geometry file."), 1);
	EXPECT_EQ(t.m_dataFormat, Tablo::DF_UNDEFINED);

	t.m_type = Tablo::T_REFERENCE;
	// A REFERENCE file gets its format even with the geometry that was refused for the flux.
	t.determineDataFormat(noSides);
	EXPECT_EQ(t.m_dataFormat, Tablo::DF_SINGLE);
}


TEST(TabloReading, TextAndBinaryFormsReadBackEqual) {
	ScratchDir dir;
	// forms[0] is read from the text file, forms[1] from the binary one.
	Tablo forms[2];
	for (int b = 0; b < 2; ++b) {
		Tablo w;
		w.m_binary = (b == 1);
		// Both forms start from one name, and adjustFileName() makes same.k6o and same.k6b of it.
		w.m_filename = dir.path("same");
		w.adjustFileName();
		w.m_type = Tablo::T_FLUX;
		w.m_spaceType = Tablo::ST_SINGLE;
		w.m_timeType = Tablo::TT_INTEGRAL;
		w.m_projectFile = "wall.k6p";
		w.m_quantity = "Heat flux";
		w.m_quantityKW = "HeatFlux";
		w.m_valueUnit = "W/m2";
		w.m_timeUnit = "min";
		w.m_geoFile = "wall.g6b";
		w.m_geoFileHash = 77;
		w.m_startYear = 2020;
		w.m_indices = { 0, 10, 20 };
		w.writeHeader();
		for (int i = 0; i < 4; ++i) {
			// The values have at most four significant digits, such as 4.5, -0.75 and 1003 in the
			// last row. The text form loses nothing of them, so they can be compared exactly.
			const double row[] = { 1.5 * i, -0.25 * i, 1000.0 + i };
			w.appendData(90.0 * i, row);
		}
		w.clear();
		forms[b].read(dir.path(b == 1 ? "same.k6b" : "same.k6o"));
	}
	const Tablo & text = forms[0];
	const Tablo & bin = forms[1];
	EXPECT_EQ(text.m_type, bin.m_type);
	EXPECT_EQ(text.m_spaceType, bin.m_spaceType);
	EXPECT_EQ(text.m_timeType, bin.m_timeType);
	EXPECT_EQ(text.m_projectFile, bin.m_projectFile);
	EXPECT_EQ(text.m_quantity, bin.m_quantity);
	EXPECT_EQ(text.m_quantityKW, bin.m_quantityKW);
	EXPECT_EQ(text.m_valueUnit, bin.m_valueUnit);
	EXPECT_EQ(text.m_timeUnit, bin.m_timeUnit);
	EXPECT_EQ(text.m_geoFile, bin.m_geoFile);
	EXPECT_EQ(text.m_geoFileHash, bin.m_geoFileHash);
	EXPECT_EQ(text.m_startYear, bin.m_startYear);
	EXPECT_EQ(text.m_indices, bin.m_indices);
	EXPECT_EQ(text.m_nValues, bin.m_nValues);
	// Stops the test if the times differ, since the loop below relies on four rows in each form.
	ASSERT_EQ(text.m_timePoints, bin.m_timePoints);
	// 3 * 90 s are stored as 4.5 min and must come back as 270 s.
	EXPECT_EQ(bin.m_timePoints[3], 270.0);
	for (unsigned int i = 0; i < 4; ++i) {
		// data() loads a row on request, so it is called on forms and not through the const
		// references above.
		for (unsigned int v = 0; v < 3; ++v)
			EXPECT_EQ(forms[0].data(i)[v], forms[1].data(i)[v]) << "row " << i << " value " << v;
	}
}
