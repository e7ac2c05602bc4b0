/*
 * Tests the writing side of Tablo on real files in a ScratchDir, in the text form (.k6o) and the
 * binary form (.k6b). The usual path is setupHeader(), which fills in the definition and adjusts
 * the file name, then writeHeader(), which creates the file, then appendData() with a time in
 * seconds and one row of values. The restart tests go on with read(), truncateData() and write(),
 * or with reopenForWriting() and further rows. Results are checked in the raw bytes and text
 * lines, or by reading the file back with another Tablo.
 */
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include <TABLO/Tablo.h>

#include "TabloTestSupport.h"

using TABLO::Tablo;
using namespace tablotest;

namespace {

// Copies the bytes instead of casting the pointer, since fields behind the header's strings may
// lie at unaligned offsets. The number is taken in the machine's byte order, and pos + 4 must not
// exceed the size, which is not checked.
std::uint32_t u32At(const std::string & bytes, std::size_t pos) {
	std::uint32_t v = 0;
	std::memcpy(&v, bytes.data() + pos, 4);
	return v;
}

double f64At(const std::string & bytes, std::size_t pos) {
	double v = 0;
	std::memcpy(&v, bytes.data() + pos, 8);
	return v;
}

/*! Offset of the int64 creation time in a binary file written by setupHeader(). */
std::size_t creationTimeOffset(const Tablo & t) {
	// Both strings have a 4-byte length in front and no terminating zero. With /home/user/wall.k6p
	// (19 characters) and wall.g6b (8) the result is 28 + 4 + 19 + 4 + 8 + 4 = 67.
	return 28 + 4 + t.m_projectFile.size() + 4 + t.m_geoFile.str().size() + 4;
}

} // namespace


TEST(TabloWriting, TextHeaderAndRows) {
	ScratchDir dir;
	Tablo t;
	setupHeader(t, dir.path("temp"), false);
	EXPECT_EQ(t.m_filename.str(), dir.path("temp.k6o"));
	t.writeHeader();
	const double row1[] = { 20.5, 0.75 };
	const double row2[] = { 1.0 / 3, -2e-7 };
	t.appendData(3600, row1);
	t.appendData(5400, row2);

	const std::string text = readFile(dir.path("temp.k6o"));
	EXPECT_EQ(text.substr(0, 17), "K6OAPQX! 007.000\n");
	const std::vector<std::string> l = lines(text);
	ASSERT_EQ(l.size(), 17u);
	EXPECT_EQ(l[1], "TYPE          = FIELD");
	EXPECT_EQ(l[2], "PROJECT_FILE  = /home/user/wall.k6p");
	EXPECT_EQ(l[3].substr(0, 16), "CREATED       = ");
	EXPECT_EQ(l[3].size(), 16u + 24u);	// ctime layout "Thu Dec 17 09:15:34 2026"
	EXPECT_EQ(l[4], "GEO_FILE      = wall.g6b");
	// The hash is above 2147483647, so a signed 32-bit conversion on its way to the file would
	// show up as a negative number.
	EXPECT_EQ(l[5], "GEO_FILE_HASH = 4000000000");
	EXPECT_EQ(l[6], "QUANTITY      = Temperature");
	EXPECT_EQ(l[7], "QUANTITY_KW   = Temperature");
	EXPECT_EQ(l[8], "SPACE_TYPE    = SINGLE");
	EXPECT_EQ(l[9], "TIME_TYPE     = NONE");
	EXPECT_EQ(l[10], "VALUE_UNIT    = C");
	EXPECT_EQ(l[11], "TIME_UNIT     = h");
	EXPECT_EQ(l[12], "START_YEAR    = 2011");
	EXPECT_EQ(l[13], "INDICES       = 12 13 ");
	EXPECT_EQ(l[14], "");
	// Times are passed in seconds and written in the header's unit: 3600 s give 1 h here, 5400 s
	// give 1.5 below. The time is padded to 13 characters and each value to 15, each followed by a
	// tab.
	EXPECT_EQ(l[15], "1            \t20.5           \t0.75           \t");
	EXPECT_EQ(l[16], "1.5          \t0.333333       \t-2e-07         \t");
	EXPECT_EQ(t.m_nValues, 2u);
}


TEST(TabloWriting, TextHeaderVariants) {
	ScratchDir dir;
	Tablo t;
	setupHeader(t, dir.path("ref.k6o"), false);
	t.m_type = Tablo::T_REFERENCE;
	// A space type outside the known ones is written as UNKNOWN, whereas an undefined m_type makes
	// writeHeader() throw (below).
	t.m_spaceType = 7;
	t.m_timeType = Tablo::TT_INTEGRAL;
	t.m_indices.clear();
	t.writeHeader();
	const std::vector<std::string> l = lines(readFile(dir.path("ref.k6o")));
	// No row was appended, so the text ends after 14 header lines and the empty line.
	ASSERT_EQ(l.size(), 15u);
	EXPECT_EQ(l[1], "TYPE          = REFERENCE");
	EXPECT_EQ(l[8], "SPACE_TYPE    = UNKNOWN");
	EXPECT_EQ(l[9], "TIME_TYPE     = INTEGRAL");
	EXPECT_EQ(l[13], "INDICES       = ");	// the label stays, followed by the empty line
	EXPECT_EQ(l[14], "");

	Tablo undefined;
	setupHeader(undefined, dir.path("u.k6o"), false);
	undefined.m_type = Tablo::NUM_T;
	expectThrowWith([&] { undefined.writeHeader(); }, "Invalid/undefined type.");
}


TEST(TabloWriting, TextNumberFormatAndRoundTripTimes) {
	ScratchDir dir;
	Tablo t;
	setupHeader(t, dir.path("fmt.k6o"), false);
	t.m_indices = { 1 };
	t.m_notation = std::ios_base::fixed;
	t.m_precision = 3;
	t.writeHeader();
	const double v = 2.0 / 3;
	t.appendData(3600, &v);
	// 0.1 s apart after 100 years: the time stamps in hours must still differ
	const double tLong = 100.0 * 31536000;
	// 3153600000 s are 876000 h, and 0.1 s adds just 0.000028 h. Six significant digits would
	// write the same time twice, so the time column needs a higher precision than the values.
	t.appendData(tLong, &v);
	t.appendData(tLong + 0.1, &v);
	const std::vector<std::string> l = lines(readFile(dir.path("fmt.k6o")));
	ASSERT_EQ(l.size(), 18u);
	// Notation and precision set above apply to the value, 0.667, while the time still reads 1 and
	// not 1.000.
	EXPECT_EQ(l[15], "1            \t0.667          \t");
	EXPECT_EQ(l[16].substr(0, 14), "876000       \t");
	EXPECT_NE(l[16].substr(0, l[16].find('\t')), l[17].substr(0, l[17].find('\t')));

	Tablo r;
	r.read(dir.path("fmt.k6o"));
	ASSERT_EQ(r.m_timePoints.size(), 3u);
	EXPECT_EQ(r.m_timePoints[1], tLong);
	// Doubles near 3.15e9 are about 4.8e-7 apart and the time went through decimal hours, so the
	// difference need not be exactly 0.1.
	EXPECT_NEAR(r.m_timePoints[2] - r.m_timePoints[1], 0.1, 1e-6);
}


TEST(TabloWriting, BinaryHeaderLayout) {
	ScratchDir dir;
	Tablo t;
	setupHeader(t, dir.path("temp.out"), true);
	EXPECT_EQ(t.m_filename.str(), dir.path("temp.k6b"));
	t.m_indices = { 3, 5, 7 };
	t.writeHeader();

	std::string bytes = readFile(dir.path("temp.k6b"));
	EXPECT_EQ(bytes.substr(0, 8), "K6OBPQX!");
	EXPECT_EQ(bytes[8], 7);
	EXPECT_EQ(bytes[9], 0);
	EXPECT_EQ(u32At(bytes, 16), bytes.size());	// data offset = length after the header
	EXPECT_EQ(u32At(bytes, 20), 3u);				// one value per index
	EXPECT_EQ(u32At(bytes, 24), 0u);				// FIELD
	EXPECT_EQ(u32At(bytes, 28), t.m_projectFile.size());
	EXPECT_EQ(bytes.substr(32, t.m_projectFile.size()), t.m_projectFile);
	// The index list closes the header, so its last entry fills the four bytes in front of the
	// first row.
	EXPECT_EQ(u32At(bytes, bytes.size() - 4), 7u);	// last index

	// 7200 s in hours
	const double row[] = { 1, 2, 3 };
	t.appendData(7200, row);
	const std::size_t offset = u32At(bytes, 16);
	bytes = readFile(dir.path("temp.k6b"));
	// A row is the time and its values as doubles without separators: 8 + 3 * 8 = 32 bytes. The
	// third value therefore starts 24 bytes into the row.
	ASSERT_EQ(bytes.size(), offset + 32);
	EXPECT_EQ(f64At(bytes, offset), 2.0);
	EXPECT_EQ(f64At(bytes, offset + 24), 3.0);

	// MEAN condenses all indices into one value
	Tablo mean;
	setupHeader(mean, dir.path("mean"), true);
	mean.m_indices = { 3, 5, 7 };
	mean.m_spaceType = Tablo::ST_MEAN;
	mean.writeHeader();
	// writeHeader() derives m_nValues from the indices and the space type. appendData() gets a
	// bare pointer, so callers must supply at least that many doubles.
	EXPECT_EQ(mean.m_nValues, 1u);
	EXPECT_EQ(u32At(readFile(dir.path("mean.k6b")), 20), 1u);
}


TEST(TabloWriting, FileNames) {
	// A known extension (.out or that of either form) is replaced by the one that fits m_binary;
	// another one is kept and the right one added, as in out.dat.k6b. Case matters, so r.K6O
	// becomes r.K6O.k6o.
	const struct { const char * name; bool binary; const char * expected; } cases[] = {
		{ "out.dat", true, "out.dat.k6b" },
		{ "results.out", true, "results.k6b" },
		{ "r.k6o", true, "r.k6b" },
		{ "r.k6b", false, "r.k6o" },
		{ "r.K6O", false, "r.K6O.k6o" },
		{ "dir/r", false, "dir/r.k6o" },
	};
	for (const auto & c : cases) {
		Tablo t;
		t.m_filename = c.name;
		t.m_binary = c.binary;
		t.adjustFileName();
		EXPECT_EQ(t.m_filename.str(), c.expected);
	}
	Tablo empty;
	expectThrowWith([&] { empty.adjustFileName(); }, "Missing or invalid filename.");
	expectThrowWith([&] { empty.writeHeader(); }, "Invalid filename or no filename set.");

	ScratchDir dir;
	Tablo wrong;
	setupHeader(wrong, dir.path("x"), true);
	// setupHeader() had already made the name x.k6b. writeHeader() does not correct a name changed
	// afterwards, it refuses an extension that does not fit m_binary.
	wrong.m_filename = dir.path("x.k6o");
	expectThrowWith([&] { wrong.writeHeader(); }, "Invalid filename (extension) of output file '" + dir.path("x.k6o")
		+ "', should have been '" + dir.path("x.k6b") + "'!\n");

	Tablo unwritable;
	setupHeader(unwritable, dir.path("no/such/dir/x"), true);
	expectThrowWith([&] { unwritable.writeHeader(); }, "Couldn't open output file '" + dir.path("no/such/dir/x.k6b") + "'.");
}


TEST(TabloWriting, AppendErrors) {
	ScratchDir dir;
	Tablo t;
	const double v[] = { 1, 2 };
	expectThrowWith([&] { t.appendData(0, v); }, "File not opened for writing.");

	setupHeader(t, dir.path("a"), true);
	t.m_timeUnit = "furlongs";
	// The header accepts the unknown unit, which is first needed when appendData() converts a time
	// from seconds.
	t.writeHeader();
	expectThrowWith([&] { t.appendData(0, v); }, "Invalid time unit in Tablo container.");
	// A second append gives the unit message again and not the one about an unopened file, so the
	// failed call before it left the stream open.
	t.m_timeUnit = "C";
	expectThrowWith([&] { t.appendData(0, v); }, "Invalid time unit in Tablo container.");
}


// The check compares the number of rows with the number of times first, then the length of each
// row with m_nValues. The three states below fail on the first, fail on the second and pass.
TEST(TabloWriting, ConsistencyCheck) {
	Tablo t;
	t.m_spaceType = Tablo::ST_SINGLE;
	t.m_indices = { 1, 2 };
	t.m_nValues = 2;
	t.m_timePoints = { 0, 1 };
	t.m_values = { { 1, 2 } };
	expectThrowWith([&] { t.checkDataConsistency(); }, "Time points and value vector have different sizes: 2 <-> 1 elements.");
	t.m_values.push_back({ 1 });
	expectThrowWith([&] { t.checkDataConsistency(); },
		"Vector of values for time index 1 does not hold the right amount of values: has 1, should be 2.");
	t.m_values[1].push_back(3);
	EXPECT_NO_THROW(t.checkDataConsistency());
}


/*! A continued run cuts rows after its restart time by rewriting the file (read, truncateData,
	write); a backup sharing the file through a hard link keeps every row. */
TEST(TabloWriting, RewriteLeavesAHardLinkedBackup) {
	ScratchDir dir;
	for (bool binary : { true, false }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string fname;
		{
			Tablo t;
			setupHeader(t, dir.path(binary ? "cut" : "cuttext"), binary);
			fname = t.m_filename.str();
			t.writeHeader();
			for (double time : { 0.0, 3600.0, 7200.0 }) {
				const double row[] = { time, 2 };
				t.appendData(time, row);
			}
		}
		const std::string backup = fname + ".backup";
		std::filesystem::create_hard_link(fname, backup);
		const std::string before = readFile(backup);
		Tablo t;
		t.read(fname);
		// A restart time of 3000 s removes the rows at 3600 and 7200 s and keeps the one at 0.
		ASSERT_TRUE(t.truncateData(3000));
		ASSERT_NO_THROW(t.write());
		EXPECT_EQ(readFile(backup), before);
		// A count of 1 means that the name leads to a new file. Writing into the old one would
		// have left the count at 2 and changed the backup along with it.
		EXPECT_EQ(std::filesystem::hard_link_count(fname), 1u);
		Tablo r;
		r.read(fname);
		EXPECT_EQ(r.m_timePoints, (std::vector<double>{ 0 }));
	}
}


TEST(TabloWriting, TruncateData) {
	Tablo t;
	// The result tells whether anything was cut: it is false for an empty container and for a time
	// after the last point, and then the data stay as they are.
	EXPECT_FALSE(t.truncateData(0));
	t.m_timePoints = { 0, 3600, 7200, 10800 };
	t.m_values = { { 0 }, { 1 }, { 2 }, { 3 } };
	EXPECT_FALSE(t.truncateData(20000));
	EXPECT_EQ(t.m_timePoints.size(), 4u);
	// Times and values are cut together: 7200 and 10800 are not before 7000, so two entries remain
	// in each vector.
	EXPECT_TRUE(t.truncateData(7000));
	EXPECT_EQ(t.m_timePoints, (std::vector<double>{ 0, 3600 }));
	EXPECT_EQ(t.m_values.size(), 2u);
	EXPECT_TRUE(t.truncateData(3600));	// a time point equal to t goes as well
	EXPECT_EQ(t.m_timePoints.size(), 1u);
	EXPECT_TRUE(t.truncateData(0));
	EXPECT_TRUE(t.m_timePoints.empty());
	EXPECT_TRUE(t.m_values.empty());
}


// The parameter selects the form of the file: true for binary, false for text.
class TabloRestart : public ::testing::TestWithParam<bool> {};

TEST_P(TabloRestart, ReadTruncateWriteReopenAppend) {
	const bool binary = GetParam();
	ScratchDir dir;
	std::string fname;
	{
		Tablo t;
		setupHeader(t, dir.path("restart"), binary);
		fname = t.m_filename.str();
		t.writeHeader();
		for (int i = 0; i < 5; ++i) {
			const double row[] = { 20.0 + i, 0.5 + i / 10.0 };
			t.appendData(i * 3600.0, row);
		}
	}
	const std::string original = readFile(fname);

	// restart at 2 h: rows at 2 h and later go
	Tablo t;
	t.read(fname);
	ASSERT_EQ(t.m_timePoints.size(), 5u);
	// The rows at 7200, 10800 and 14400 s go, those at 0 and 3600 s stay.
	ASSERT_TRUE(t.truncateData(7200));
	t.write();
	const std::string rewritten = readFile(fname);
	if (binary) {
		// byte for byte what was written before, apart from the creation time
		std::string expected = original.substr(0, rewritten.size());
		// t was filled by read(), so its strings have the lengths found in the file and lead to
		// the right offset.
		const std::size_t ct = creationTimeOffset(t);
		expected.replace(ct, 8, rewritten.substr(ct, 8));
		EXPECT_EQ(rewritten, expected);
		// The length is the header plus two rows of 8 + 2 * 8 = 24 bytes.
		EXPECT_EQ(rewritten.size(), u32At(original, 16) + 2u * 24u);
	}
	else {
		const std::vector<std::string> a = lines(original);
		const std::vector<std::string> b = lines(rewritten);
		ASSERT_EQ(b.size(), a.size() - 3);
		for (std::size_t i = 0; i < b.size(); ++i) {
			if (i != 3) {
				EXPECT_EQ(b[i], a[i]);
			}
		}
	}
	EXPECT_EQ(dir.entries().size(), 1u);	// no temporary file left

	// the model's definition, then reopening takes over the file's header and keeps the rows
	Tablo again;
	setupHeader(again, fname, binary);
	again.m_precision = 3;
	// This index list is wrong on purpose. reopenForWriting() must replace it by the file's 12 and
	// 13, because the rows already there hold two values. The precision is not in the header and
	// must stay the caller's.
	again.m_indices = { 99 };
	again.reopenForWriting(fname);
	EXPECT_EQ(again.m_indices, (std::vector<std::uint32_t>{ 12, 13 }));
	EXPECT_EQ(again.m_precision, 3);
	const double row[] = { 1.0 / 3, 42 };
	again.appendData(7200, row);
	again.appendData(10800, row);

	Tablo check;
	check.read(fname);
	ASSERT_EQ(check.m_timePoints, (std::vector<double>{ 0, 3600, 7200, 10800 }));
	EXPECT_EQ(check.data(1)[0], 21.0);
	EXPECT_EQ(check.data(1)[1], 0.6);
	// Binary rows keep the double exactly; the text row holds 0.333, which is about 0.00033 off.
	EXPECT_NEAR(check.data(3)[0], 1.0 / 3, binary ? 0 : 1e-3);
	if (!binary) {
		EXPECT_NE(readFile(fname).find("\t0.333          \t42"), std::string::npos);	// the caller's precision
	}
}

// The generator turns the bool into a readable suffix, so the test names end in /Binary and /Text.
INSTANTIATE_TEST_SUITE_P(TabloWriting, TabloRestart, ::testing::Values(true, false),
	[](const ::testing::TestParamInfo<bool> & info) { return info.param ? "Binary" : "Text"; });


TEST(TabloWriting, ReopenCutsIncompleteLastRecord) {
	ScratchDir dir;
	for (bool binary : { true, false }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string fname;
		{
			Tablo t;
			setupHeader(t, dir.path(binary ? "cut" : "cuttext"), binary);
			fname = t.m_filename.str();
			t.writeHeader();
			const double row[] = { 1, 2 };
			t.appendData(0, row);
			t.appendData(3600, row);
		}
		// an aborted run left half a row behind
		std::string bytes = readFile(fname);
		// In binary 19 of the row's 24 bytes remain: the time, the first value and three bytes of
		// the second. In text the line end, the tab and three padding blanks go, so both numbers
		// are still whole and the missing line end alone marks the row as incomplete.
		bytes.resize(bytes.size() - 5);
		{
			std::ofstream out(fname, std::ios::binary | std::ios::trunc);
			out << bytes;
		}
		{
			Tablo t;
			// No definition is set up here, so the form, the time unit and the indices have to
			// come from the file.
			t.reopenForWriting(fname);
			const double row[] = { 3, 4 };
			t.appendData(3600, row);
		}
		Tablo r;
		r.read(fname);
		ASSERT_EQ(r.m_timePoints, (std::vector<double>{ 0, 3600 }));
		EXPECT_EQ(r.data(1)[0], 3.0);
		EXPECT_EQ(r.data(1)[1], 4.0);
	}
}


/*! A results folder copied with hard links (a backup) shares its files with the run: a new run
	(writing the header) and a continued one (reopening to append) write a new file in the old
	one's place, and the backup's file keeps its bytes. */
TEST(TabloWriting, BackupSharingTheFileKeepsIt) {
	ScratchDir dir;
	for (bool binary : { true, false }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string fname;
		{
			Tablo t;
			setupHeader(t, dir.path(binary ? "shared" : "sharedtext"), binary);
			fname = t.m_filename.str();
			t.writeHeader();
			const double row[] = { 1, 2 };
			t.appendData(0, row);
		}
		const std::string backup = fname + ".backup";
		std::filesystem::create_hard_link(fname, backup);
		const std::string before = readFile(backup);
		{
			// The run's file must be separated from the backup before the new row reaches the
			// disk.
			Tablo t;
			t.reopenForWriting(fname);
			const double row[] = { 3, 4 };
			t.appendData(3600, row);
		}
		EXPECT_EQ(readFile(backup), before);
		Tablo r;
		r.read(fname);
		EXPECT_EQ(r.m_timePoints, (std::vector<double>{ 0, 3600 }));
		// Reopening has put a separate file at the name, so the sharing is set up again for the
		// second half, the new run.
		std::filesystem::remove(fname);
		std::filesystem::create_hard_link(backup, fname);
		{
			Tablo t;
			setupHeader(t, dir.path(binary ? "shared" : "sharedtext"), binary);
			ASSERT_EQ(t.m_filename.str(), fname);
			t.writeHeader();
		}
		EXPECT_EQ(readFile(backup), before);
		EXPECT_EQ(std::filesystem::hard_link_count(backup), 1u);
	}
}


/*! A backup taken with hard links while the run writes (between two output times, again later)
	keeps the rows it was taken with; the run's file goes on with every row, in the number format
	of the rows before, as a file of its own. */
TEST(TabloWriting, BackupTakenWhileRowsAreWrittenKeepsItsRows) {
	ScratchDir dir;
	for (bool binary : { true, false }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		// Gets the same rows with no backup in between and so shows what the other file must
		// contain.
		Tablo reference;
		setupHeader(reference, dir.path(binary ? "reference" : "referencetext"), binary);
		reference.m_precision = 3;
		reference.writeHeader();
		Tablo t;
		setupHeader(t, dir.path(binary ? "running" : "runningtext"), binary);
		t.m_precision = 3;
		t.writeHeader();
		const std::string fname = t.m_filename.str();
		std::vector<std::string> backups;
		std::vector<std::string> backedUp;
		for (int i = 0; i < 4; ++i) {
			// The links are made after one row and after three, so the file has to split off twice
			// within one run.
			if (i == 1 || i == 3) {
				// the backup between two rows
				backups.push_back(fname + ".backup" + std::to_string(i));
				std::filesystem::create_hard_link(fname, backups.back());
				backedUp.push_back(readFile(fname));
			}
			const double row[] = { 20.123456 + i, -5.5 * i };
			t.appendData(3600.0 * i, row);
			reference.appendData(3600.0 * i, row);
		}
		for (std::size_t b = 0; b < backups.size(); ++b)
			EXPECT_EQ(readFile(backups[b]), backedUp[b]) << backups[b];
		EXPECT_EQ(std::filesystem::hard_link_count(fname), 1u);
		const std::string written = readFile(fname);
		const std::string expected = readFile(reference.m_filename.str());
		// Equal sizes allow one row offset for both files; the creation time has a fixed width in
		// either form.
		ASSERT_EQ(written.size(), expected.size());
		// the rows (the header differs in its creation time at most)
		const std::size_t rows = binary ? written.size() - 4 * (8 + 2 * 8) : written.find("\n\n") + 2;
		// Makes sure that the compared tail is not empty. In binary the four rows are the last 4 *
		// 24 = 96 bytes, in text they begin after the empty line that ends the header.
		ASSERT_GT(written.size(), rows + 4 * 3);
		EXPECT_EQ(written.substr(rows), expected.substr(rows));
	}
}
