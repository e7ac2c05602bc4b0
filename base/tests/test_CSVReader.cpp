/*
 * Checks how CSVReader turns text into captions, units and rows of doubles, and how it reports
 * malformed input. String streams go straight to parse, while paths inside a ScratchDir go to
 * read, which puts a message naming the file on top of the one from parse. Results stay in public
 * members of the reader, and several tests parse again with the same reader to show that nothing
 * of the former text survives.
 */
#include <ZEK/CSVReader.h>
#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <KorvinaTest/ScratchDir.h>

using ZEK::CSVReader;
using Strings = std::vector<std::string>;
using Rows = std::vector<std::vector<double> >;

namespace {

// The last stack entry is the newest message, the one what() returns. An empty stack gives an
// empty text, so the comparison fails instead of accessing back() of an empty container.
std::string location(const ZEK::Exception & ex) {
	return ex.messageStack().empty() ? std::string() : ex.messageStack().back().m_location;
}

/*! Parses a text; returns the message of the exception, or "" when there was none. */
std::string parseError(CSVReader & reader, const std::string & text, bool extractUnits = true) {
	std::istringstream in(text);
	try {
		reader.parse(in, false, extractUnits);
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(location(ex), "[CSVReader::parse]");
		return ex.what();
	}
	return std::string();
}

/*! Replaces every LF of a text by the given line break. */
std::string withBreaks(const std::string & text, const std::string & lineBreak) {
	// The result is built separately, so the LF inside "\r\n" is not replaced a second time.
	std::string res;
	for (char c : text) {
		if (c == '\n')
			res += lineBreak;
		else
			res += c;
	}
	return res;
}

} // namespace


TEST(CSVReader, TabSeparatedFileWithUnitsInAllLineEndings) {
	KorvinaTest::ScratchDir dir;
	const std::string table = "Time [h]\tTemperature [C]\n0\t20.5\n1\t21\n";
	struct Case { const char * name; std::string bytes; };
	// The last case mixes LF and CR LF and holds an empty line and one of blanks and a tab. Both
	// are skipped, so two rows remain as in the other cases.
	const Case cases[] = {
		{ "LF", table },
		{ "CR LF", withBreaks(table, "\r\n") },
		{ "CR", withBreaks(table, "\r") },
		{ "BOM and CR LF", "\xEF\xBB\xBF" + withBreaks(table, "\r\n") },
		{ "last line without break", table.substr(0, table.size() - 1) },
		{ "blank lines", "Time [h]\tTemperature [C]\n\n0\t20.5\r\n \t \n1\t21" },
	};
	for (const Case & c : cases) {
		CSVReader reader;
		// The file is written anew in each round, and the reader is new too, so no result can stem
		// from the case before.
		reader.read(ZEK::Path(dir.write("table.tsv", c.bytes)), false, true);
		EXPECT_EQ(reader.m_captions, (Strings{ "Time", "Temperature" })) << c.name;
		EXPECT_EQ(reader.m_units, (Strings{ "h", "C" })) << c.name;
		EXPECT_EQ(reader.m_nColumns, 2u) << c.name;
		EXPECT_EQ(reader.m_nRows, 2u) << c.name;
		EXPECT_EQ(reader.m_values, (Rows{ { 0, 20.5 }, { 1, 21 } })) << c.name;
	}
}


TEST(CSVReader, CaptionsAndUnits) {
	CSVReader reader;
	// A missing closing bracket still yields a unit: "Width [m" gives "m". "x] [y" does not end in
	// a unit and stays a caption, and "[mm]" alone gives an empty caption with a unit.
	std::istringstream in("Name\tWidth [m\tx] [y\t\tDepth\t[mm]\n");
	reader.parse(in, true, true);
	// two tabs count as one separator
	EXPECT_EQ(reader.m_captions, (Strings{ "Name", "Width", "x] [y", "Depth", "" }));
	EXPECT_EQ(reader.m_units, (Strings{ "", "m", "", "", "mm" }));
	EXPECT_EQ(reader.m_nColumns, 5u);
	EXPECT_TRUE(reader.m_values.empty());

	// without unit extraction the captions stay as they are
	std::istringstream again("Time [h]\tValue\n1\t2\n");
	reader.parse(again, false, false);
	EXPECT_EQ(reader.m_captions, (Strings{ "Time [h]", "Value" }));
	// The units of the first parse are gone, not merely left unused.
	EXPECT_TRUE(reader.m_units.empty());
	EXPECT_EQ(reader.m_nRows, 1u);
}


TEST(CSVReader, CommaSeparatedWithQuotes) {
	CSVReader reader;
	reader.m_separationCharacter = ',';
	// A comma inside quotes does not separate, units are found inside quoted captions, and quoted
	// and plain numbers may be mixed in a row.
	std::istringstream in("\"Time [h]\",\"Value, measured [C]\"\r\n\"1.5\", 2\r\n3,\"4\"\r\n");
	reader.parse(in, false, true);
	EXPECT_EQ(reader.m_captions, (Strings{ "Time", "Value, measured" }));
	EXPECT_EQ(reader.m_units, (Strings{ "h", "C" }));
	EXPECT_EQ(reader.m_values, (Rows{ { 1.5, 2 }, { 3, 4 } }));
}


TEST(CSVReader, Errors) {
	CSVReader reader;
	const std::string head = "Time [h]\tTemperature [C]\n0\t20.5\n1\t21\n";
	EXPECT_EQ(parseError(reader, head + "2\n"), "Wrong number of columns in line #3!");
	EXPECT_EQ(parseError(reader, head + "2\t3\t4\n"), "Wrong number of columns in line #3!");
	// skipped lines are counted
	EXPECT_EQ(parseError(reader, "A\tB\n1\t2\n\n   \n3\n"), "Wrong number of columns in line #4!");
	// With bare CR as line break the empty line between the two CRs counts as well.
	EXPECT_EQ(parseError(reader, "A\tB\r1\t2\r\r3\r"), "Wrong number of columns in line #3!");

	std::istringstream in(head + "3\tabc\n");
	try {
		reader.parse(in, false, true);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		// Columns are counted from 0, so the second field is column 1.
		EXPECT_STREQ(ex.what(), "Error reading value in column 1 in line #3.");
		ASSERT_EQ(ex.messageStack().size(), 2u);
		// The front of the stack holds the original cause, the back the context added later.
		EXPECT_EQ(ex.messageStack().front().m_message, "Could not convert 'abc' into value.");
	}

	// parsing replaces everything read before
	EXPECT_EQ(parseError(reader, "X\n5\n"), "");
	EXPECT_EQ(reader.m_captions, (Strings{ "X" }));
	EXPECT_EQ(reader.m_values, (Rows{ { 5 } }));
}


TEST(CSVReader, ReadAddsFileContext) {
	KorvinaTest::ScratchDir dir;
	CSVReader reader;
	const std::string missing = dir.path("missing.tsv");
	try {
		reader.read(ZEK::Path(missing), false, true);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Error reading file '" + missing + "'.");
		EXPECT_EQ(location(ex), "[CSVReader::read]");
		// A file that cannot be opened has its cause at the front of the stack, just as a parse
		// error does.
		EXPECT_EQ(ex.messageStack().front().m_message, "File doesn't exist or cannot open/access file.");
	}

	// The line break is CR LF, which must count as one line: "3" is in line #2.
	const std::string bad = dir.write("bad.tsv", "A\tB\r\n1\t2\r\n3\r\n");
	try {
		reader.read(ZEK::Path(bad), false, true);
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Error reading file '" + bad + "'.");
		ASSERT_EQ(ex.messageStack().size(), 2u);
		EXPECT_EQ(ex.messageStack().front().m_message, "Wrong number of columns in line #2!");
	}
}
