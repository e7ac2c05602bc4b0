// Single-quantity climate files: CCD text files and tab-separated tables.

#include <cmath>

#include <gtest/gtest.h>

#include <ZEK/MessageHandler.h>

#include <WTX/ClimateDataLoader.h>

#include "wtx_TestSupport.h"

using WTX::ClimateDataLoader;
using namespace wtxtest;

namespace {

/*! Results of one reader call. */
struct Result {
	// Starts at a value that none of the tests expect, so a result whose code was never assigned
	// cannot pass for success, which is 0.
	int code = -1;
	std::vector<double> timePoints;
	std::vector<double> values;
	std::string comment;
	std::string quantity;
	ZEK::Unit unit;
	std::string errorLine;
};

// Uses a new loader for each call, so nothing from an earlier file can reach the next result. The
// reader hands everything but the code back through the reference arguments.
Result readCCD(const std::string & path) {
	Result r;
	ClimateDataLoader loader;
	r.code = loader.readCCDFile(path, r.timePoints, r.values, r.comment, r.quantity, r.unit, r.errorLine);
	return r;
}

// The CSV reader has no comment argument, so comment stays empty in these results.
Result readCSV(const std::string & path) {
	Result r;
	ClimateDataLoader loader;
	r.code = loader.readCSVFile(path, r.timePoints, r.values, r.quantity, r.unit, r.errorLine);
	return r;
}

/*! Silences the error messages that the CSV reader writes for bad tables. */
class QuietHandler : public ZEK::MessageHandler {
public:
	// Registers itself on construction and gives the router back its default handler on
	// destruction. The object must therefore live in the test's scope for as long as readers are
	// called.
	QuietHandler() { ZEK::MessageRouter::instance().setActive(this); }
	~QuietHandler() override { ZEK::MessageRouter::instance().resetToDefault(); }
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string &, int) override {
		// Messages of other types are dropped without a trace; only errors can be checked
		// afterwards.
		if (type == ZEK::MessageType::Error)
			m_errors += msg;
	}
	// Error texts of all calls, joined without a separator, so tests search for a fragment instead
	// of comparing the whole string.
	std::string m_errors;
};

} // namespace


TEST(SingleQuantityCCD, ReadsCommentHeaderAndData) {
	ScratchDir dir;
	// The bare "#" and the blank line add nothing to the comment, and neither do the "#" texts
	// after the header. The last line has no line end and must still be read.
	const Result r = readCCD(dir.write("t.ccd",
		"# Station A\r\n"
		"\r\n"
		"#\r\n"
		"#  \tsecond comment\r\n"
		"TEMPER C  more text\r\n"
		"0 00:00:00 5.0\r\n"
		"   # indented comment line\r\n"
		"\t \r\n"
		"0 01:00:00 6.0 # measured\r\n"
		"0 2 0 0 -1.5e1\r\n"
		"1 00:00:30 nan\r\n"
		"400 00:00:00 7"));
	EXPECT_EQ(r.code, 0);
	EXPECT_EQ(r.comment, "Station A\nsecond comment\n");
	EXPECT_EQ(r.quantity, "TEMPER");
	EXPECT_EQ(r.unit.name(), "C");
	// Days, hours, minutes and seconds add up to seconds: "1 00:00:30" is 86400 + 30 = 86430, and
	// "0 2 0 0" with blanks as separators is 7200.
	ASSERT_EQ(r.timePoints, (std::vector<double>{ 0, 3600, 7200, 86430, 400*86400.0 }));
	EXPECT_EQ(r.values[0], 5);
	EXPECT_EQ(r.values[1], 6);
	EXPECT_EQ(r.values[2], -15);
	// NaN is unequal even to itself, so the values cannot be compared as a whole vector here.
	EXPECT_TRUE(std::isnan(r.values[3]));
	EXPECT_EQ(r.values[4], 7);

	// seconds with a fraction, as the writer keeps them
	const Result f = readCCD(dir.write("f.ccd", "TEMPER C\n0 12:00:00.5 1\n1 01:01:01.125 2\n"));
	EXPECT_EQ(f.code, 0);
	// The second time is 86400 + 3600 + 60 + 1.125 = 90061.125. Both fractions are exact in
	// binary, which allows comparison without a tolerance.
	EXPECT_EQ(f.timePoints, (std::vector<double>{ 43200.5, 90061.125 }));
}


TEST(SingleQuantityCCD, ErrorCodesAndLines) {
	struct Case { std::string content; int code; std::string errorLine; };
	const Case cases[] = {
		{ "TEMPER C\n0 00:00:00 5.0\n\n# c\n0 01:00:00 6.0 x\n", 4, "#  5: 0 01:00:00 6.0 x" },
		{ "TEMPER C\n0 00:00:00 5.0x\n", 4, "#  2: 0 00:00:00 5.0x" },
		{ "TEMPER C\n0 00:00 5.0\n", 4, "#  2: 0 00:00 5.0" },
		// a decimal comma is named as such, in a value or in the seconds
		{ "TEMPER C\n0 05:30:00 0,5\n", 4, "#  2: 0 05:30:00 0,5 ('0,5' is not one number (with '.' as decimal point))" },
		{ "TEMPER C\n0 05:30:00,5 1\n", 4,
		  "#  2: 0 05:30:00,5 1 ('05:30:00,5' is not one number (with '.' as decimal point))" },
		// seconds with a fraction are times (the writer keeps 43200.5 s); a bare fraction is not
		{ "TEMPER C\n0 00:00:.5 5.0\n", 4, "#  2: 0 00:00:.5 5.0" },
		{ "TEMPER C\n0 00:00:0.5x 5.0\n", 4, "#  2: 0 00:00:0.5x 5.0" },
		{ "TEMPER C\n0 01:00:00 5.0\n0 01:00:00 6.0\n", 3, "#  3: 0 01:00:00 6.0" },
		{ "TEMPER C\n0 01:00:00 5.0\n0 00:59:59 6.0\n", 3, "#  3: 0 00:59:59 6.0" },
		{ "# c\nTEMPER Grad\n0 00:00:00 5.0\n", 2, "#  2: TEMPER Grad" },
		{ "TEMPER\n0 00:00:00 5.0\n", 2, "#  1: TEMPER" },
		// files without header or without data hold nothing usable
		{ "# only a comment\n\n", 2, "(end of file reached, no header line with quantity and unit found)" },
		{ "", 2, "(end of file reached, no header line with quantity and unit found)" },
		{ "TEMPER C\n# no data\n", 4, "(end of file reached, no data lines found)" },
		// a time beyond the 64-bit range of seconds is a bad line, in any of its fields
		{ "TEMPER C\n550000000000000007 00:00:00 5.0\n", 4, "#  2: 550000000000000007 00:00:00 5.0" },
		{ "TEMPER C\n-550000000000000007 00:00:00 5.0\n", 4, "#  2: -550000000000000007 00:00:00 5.0" },
		{ "TEMPER C\n0 9000000000000000000:00:00 5.0\n", 4, "#  2: 0 9000000000000000000:00:00 5.0" },
		{ "TEMPER C\n106751991167300 23:59:59 1\n", 4, "#  2: 106751991167300 23:59:59 1" },
	};
	ScratchDir dir;
	for (const Case & c : cases) {
		const Result r = readCCD(dir.write("e.ccd", c.content));
		EXPECT_EQ(r.code, c.code) << c.content;
		EXPECT_EQ(r.errorLine, c.errorLine) << c.content;
	}
	EXPECT_EQ(readCCD(dir.path("missing.ccd")).code, 1);
}


TEST(SingleQuantityCCD, AllLineEndsReadAlike) {
	// The blank line in the middle and the missing line end after the last value are kept in each
	// variant.
	const std::string lf = "# station\nTEMPER C\n0 00:00:00 5.0\n\n0 01:00:00 6.0\n0 02:00:00 7.0";
	struct Case { const char * name; const char * lineEnd; };
	const Case cases[] = { { "LF", "\n" }, { "CR LF", "\r\n" }, { "CR", "\r" } };
	ScratchDir dir;
	for (const Case & c : cases) {
		std::string text;
		// Swaps each "\n" for the line end under test and copies other characters, so the three
		// files differ in nothing else.
		for (char ch : lf)
			text += ch == '\n' ? std::string(c.lineEnd) : std::string(1, ch);
		const Result r = readCCD(dir.write("e.ccd", text));
		EXPECT_EQ(r.code, 0) << c.name << ": " << r.errorLine;
		EXPECT_EQ(r.comment, "station\n") << c.name;
		EXPECT_EQ(r.timePoints, (std::vector<double>{ 0, 3600, 7200 })) << c.name;
		EXPECT_EQ(r.values, (std::vector<double>{ 5, 6, 7 })) << c.name;
	}
}


TEST(SingleQuantityCSV, ReadsValueColumn) {
	ScratchDir dir;
	// Humidity has no unit in its header, which must come out as "-". Times are in hours: 2.5 h
	// becomes 9000 s.
	const std::string table = "Time [h]\tTemperature [C]\tHumidity\n0\t20\t0.5\n1\t21\t0.6\n2.5\t22\t0.7\n";
	const std::string path = dir.write("data.csv", table);

	Result r = readCSV(path);
	EXPECT_EQ(r.code, 0);
	EXPECT_EQ(r.quantity, "Temperature");
	EXPECT_EQ(r.unit.name(), "C");
	EXPECT_EQ(r.timePoints, (std::vector<double>{ 0, 3600, 9000 }));
	EXPECT_EQ(r.values, (std::vector<double>{ 20, 21, 22 }));

	// The number after "?" counts value columns without the time column, so 2 picks the third
	// column of the table.
	r = readCSV(path + "?2");
	EXPECT_EQ(r.code, 0);
	EXPECT_EQ(r.quantity, "Humidity");
	EXPECT_EQ(r.unit.name(), "-");
	EXPECT_EQ(r.values, (std::vector<double>{ 0.5, 0.6, 0.7 }));

	// The table has two value columns, so 3 lies just past the end, while 0 and -1 lie before the
	// first. The error line stays empty because no line of the file is at fault.
	for (const char * suffix : { "?3", "?0", "?-1" }) {
		r = readCSV(path + suffix);
		EXPECT_EQ(r.code, 2) << suffix;
		EXPECT_EQ(r.errorLine, "") << suffix;
	}

	// a file whose name really ends in "?2" is read as it is, column 1
	const std::string literal = dir.write("odd.tsv?2", "Time [s]\tRain [mm/h]\n0\t1\n60\t2\n");
	// A decoy under the name without the suffix: if "?2" were taken as a column number, the
	// quantity would be "B" instead of "Rain".
	dir.write("odd.tsv", "Time [s]\tA\tB\n0\t5\t6\n");
	r = readCSV(literal);
	EXPECT_EQ(r.code, 0);
	EXPECT_EQ(r.quantity, "Rain");
	EXPECT_EQ(r.timePoints, (std::vector<double>{ 0, 60 }));
}


TEST(SingleQuantityCSV, ErrorCodes) {
	ScratchDir dir;
	// Must exist before the first bad table is read, since it only collects messages while it is
	// the active handler.
	QuietHandler quiet;
	EXPECT_EQ(readCSV(dir.path("missing.tsv")).code, 1);
	EXPECT_EQ(readCSV(dir.path("missing.tsv?2")).code, 1);
	// A time column alone leaves no value column to read, which counts as a header error.
	EXPECT_EQ(readCSV(dir.write("one.tsv", "Time [h]\n1\n")).code, 2);

	Result r = readCSV(dir.write("unit.tsv", "Time [h]\tT [Grad]\n0\t1\n"));
	EXPECT_EQ(r.code, 2);
	EXPECT_EQ(r.errorLine, "Undefined/unknown value unit.");
	// Unlike a value column, the time column may not go without a unit, as its values could not be
	// converted to seconds.
	r = readCSV(dir.write("timeunit.tsv", "Time\tT [C]\n0\t1\n"));
	EXPECT_EQ(r.code, 2);
	EXPECT_EQ(r.errorLine, "Undefined/unknown value unit.");

	// bad tables are reported through the message handler and give code 4
	EXPECT_EQ(readCSV(dir.write("cols.tsv", "Time [h]\tT [C]\n0\t1\n1\n")).code, 4);
	EXPECT_NE(quiet.m_errors.find("Wrong number of columns in line #"), std::string::npos);
	EXPECT_EQ(readCSV(dir.write("text.tsv", "Time [h]\tT [C]\n0\tabc\n")).code, 4);
	EXPECT_EQ(readCSV(dir.write("group.tsv", "Time [m]\tT [C]\n0\t1\n")).code, 4);		// a length is no time
}


TEST(SingleQuantityFiles, ErrorMessages) {
	// Only used to build the message text; the file need not exist.
	const ZEK::Path path("/data/t.ccd");
	struct Case { int code; std::string text; };
	const Case cases[] = {
		{ 0, "" },
		{ 1, "Cannot open file '/data/t.ccd'." },
		{ 2, "Bad header format in line #  1: X" },
		{ 3, "Invalid time point (non monotonic increasing or duplicate time point in line #  1: X" },
		{ 4, "Invalid format of line #  1: X" },
		{ 7, "Unknown error in line #  1: X\n(WTX developers should add error text here!)" },
	};
	// The same line text goes in for each code, which shows that codes 0 and 1 leave it out. Code
	// 7 stands for any code without a text of its own.
	for (const Case & c : cases)
		EXPECT_EQ(ClimateDataLoader::errorMessage(c.code, path, "#  1: X"), c.text) << c.code;
}
