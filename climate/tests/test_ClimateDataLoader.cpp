// Binary climate file, dispatch by extension and data quality flags.

#include <cmath>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <WTX/ClimateDataLoader.h>

#include <KorvinaTest/PipeWatch.h>

#include "wtx_TestSupport.h"

using WTX::ClimateDataLoader;
using namespace wtxtest;

namespace {

// Error location expected when the binary reader itself refuses the input, as opposed to one of
// the helpers it calls.
const char * const ZEK_READER = "[ClimateDataLoader::readClimateDataZEK]";

// Feeds the image from memory, so the reader is tested without a file and without the extension
// dispatch. Exceptions pass through to the caller, which is what the refusal tests rely on.
void readImage(ClimateDataLoader & loader, const std::string & image, bool headerOnly = false) {
	std::istringstream in(image, std::ios::binary);
	loader.readClimateDataZEK(in, headerOnly);
}

std::vector<std::vector<double> > emptySeries() {
	return std::vector<std::vector<double> >(ClimateDataLoader::NUM_CLIMATE_COMPONENTS);
}

} // namespace


TEST(ClimateDataLoaderBinary, OnlyCityLineAndEmptyDataKeepsOtherHeaderMembers) {
	ClimateDataLoader loader;
	// These members are set before the read because the image has no line for them; finding them
	// unchanged shows that an absent key does not reset its member.
	loader.m_country = "Norway";
	loader.m_latitudeInDeg = 59.9;
	loader.m_startYear = 1999;
	readImage(loader, c6bImage({ "CITY=Oslo" }, emptySeries(), {}));
	EXPECT_EQ(loader.m_city, "Oslo");
	EXPECT_EQ(loader.m_country, "Norway");
	EXPECT_DOUBLE_EQ(loader.m_latitudeInDeg, 59.9);
	EXPECT_EQ(loader.m_startYear, 1999);
	for (int i = 0; i < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++i) {
		EXPECT_TRUE(loader.m_data[i].empty());
		// The read also sets the quality flags: 1 is the flag that checkDataQuality() gives a
		// component whose series is empty.
		EXPECT_EQ(loader.m_dataStatus[i], 1) << "component " << i;
	}
	EXPECT_TRUE(loader.m_dataTimePoints.empty());
}


TEST(ClimateDataLoaderBinary, HeaderValuesAreConverted) {
	ClimateDataLoader loader;
	loader.m_comment = "old";
	// The blanks around the first '=' must be dropped, while the second '=' in the comment belongs
	// to the value. ALTITUDE follows ELEVATION on purpose: m_elevation has to stay 112.7 and not
	// become 5.
	readImage(loader, c6bImage({ "COUNTRY = Norway", "CITY=Oslo", "WMO=01492", "SOURCE=test", "TIMEZONE=-3",
								 "LATITUDE=59.91", "LONGITUDE=10.75", "STARTYEAR=2011", "ELEVATION=112.7",
								 "ALTITUDE=5", "COMMENT=a=b" }, emptySeries(), {}), true);
	EXPECT_EQ(loader.m_country, "Norway");
	EXPECT_EQ(loader.m_city, "Oslo");
	// The station code is kept as text; read as a number it would lose its leading zero.
	EXPECT_EQ(loader.m_wmoCode, "01492");
	EXPECT_EQ(loader.m_source, "test");
	EXPECT_EQ(loader.m_timeZone, -3);
	EXPECT_DOUBLE_EQ(loader.m_latitudeInDeg, 59.91);
	EXPECT_DOUBLE_EQ(loader.m_longitudeInDeg, 10.75);
	EXPECT_EQ(loader.m_startYear, 2011);
	EXPECT_EQ(loader.m_elevation, 112.7);	// every digit, not the integer part
	EXPECT_EQ(loader.m_comment, "a=b");
}


TEST(ClimateDataLoaderBinary, HeaderLinesSplitAtFirstEqualsSign) {
	struct Case { std::string line; std::string comment; std::string city; };
	// Each line is placed behind "CITY=Oslo", so the last case also shows that a repeated key
	// replaces the earlier value: the city ends as "a=b". A key without '=' is accepted for
	// COMMENT, whereas the same form for CITY is refused in MalformedFilesAreRefused.
	const Case cases[] = {
		{ "COMMENT=a==b", "a==b", "Oslo" },
		{ "COMMENT==b", "=b", "Oslo" },
		{ "COMMENT", "", "Oslo" },			// key alone clears the comment
		{ "COMMENT=", "", "Oslo" },
		{ "CITY=a=b", "old", "a=b" },
	};
	for (const Case & c : cases) {
		ClimateDataLoader loader;
		loader.m_comment = "old";
		readImage(loader, c6bImage({ "CITY=Oslo", c.line }, emptySeries(), {}), true);
		EXPECT_EQ(loader.m_comment, c.comment) << c.line;
		EXPECT_EQ(loader.m_city, c.city) << c.line;
	}
}


TEST(ClimateDataLoaderBinary, MissingCityBecomesDashes) {
	ClimateDataLoader loader;
	// An image without a CITY line is still valid; the reader fills in the placeholder, so the
	// city is not left empty.
	readImage(loader, c6bImage({ "COUNTRY=Norway" }, emptySeries(), {}), true);
	EXPECT_EQ(loader.m_city, "---");
}


TEST(ClimateDataLoaderBinary, MalformedFilesAreRefused) {
	const std::string good = c6bImage({ "CITY=Oslo" }, emptySeries(), {});
	// The image starts with two magic words of four bytes each, followed by the version. Index 0
	// therefore damages the first word, index 5 the second and index 8 the version number, each
	// with the rest of the image intact.
	std::string badFirst = good;	badFirst[0] = 'X';
	std::string badSecond = good;	badSecond[5] = 'X';
	std::string badVersion = good;	badVersion[8] = 2;
	struct Case { std::string image; std::string message; std::string location; };
	// The location tells which function threw: the overlong line is refused by the string helper,
	// the others by the reader itself. Header lines are counted from 1 in the messages, so
	// ELEVATION in front of CITY is reported as #1 and LATITUDE behind it as #2.
	const Case cases[] = {
		{ badFirst, "Wrong first magic number!", ZEK_READER },
		{ badSecond, "Wrong second magic number!", ZEK_READER },
		{ badVersion, "Unsupported file version.", ZEK_READER },
		{ "CLD", "Wrong first magic number!", ZEK_READER },
		{ c6bImage({ "CITY" }, emptySeries(), {}), "Invalid key-value format.", ZEK_READER },
		{ c6bImage({ "CITY=Oslo", std::string(2001, 'x') }, emptySeries(), {}), "String length exceeds given maximum!", "[read_string_binary]" },
		{ c6bImage({ "ELEVATION=high", "CITY=Oslo" }, emptySeries(), {}), "'high' in header line #1 is not a number.", ZEK_READER },
		{ c6bImage({ "CITY=Oslo", "LATITUDE=59,9" }, emptySeries(), {}), "'59,9' in header line #2 is not a number.", ZEK_READER },
		{ c6bImage({ "CITY=Oslo", "LONGITUDE=10.7E" }, emptySeries(), {}), "'10.7E' in header line #2 is not a number.", ZEK_READER },
		// numbers beyond the range of a double: the wording of every other number reader
		{ c6bImage({ "CITY=Oslo", "LONGITUDE=1e-400" }, emptySeries(), {}),
		  "Invalid value in header line #2: '1e-400' is too close to zero to be held (it would be read as 0).", ZEK_READER },
		{ c6bImage({ "CITY=Oslo", "ELEVATION=1e400" }, emptySeries(), {}),
		  "Invalid value in header line #2: '1e400' is not a finite number.", ZEK_READER },
	};
	for (const Case & c : cases) {
		ClimateDataLoader loader;
		WTX_EXPECT_EXCEPTION(readImage(loader, c.image), {
			EXPECT_EQ(std::string(ex.what()), c.message);
			EXPECT_EQ(ex.messageStack().back().m_location, c.location);
		});
	}
}


TEST(ClimateDataLoaderBinary, VectorsOfDifferentLengthAreRefused) {
	std::vector<std::vector<double> > series = nineSeries(8760, [](int, std::size_t) { return 1.0; });
	// One value short at index 3. The message counts vectors from 0, unlike header lines, so this
	// one is named #3 and is compared with the 8760 values of the vectors before it.
	series[3].resize(8759);
	ClimateDataLoader loader;
	WTX_EXPECT_EXCEPTION(readImage(loader, c6bImage({ "CITY=Oslo" }, series, {})), {
		EXPECT_EQ(std::string(ex.what()), "Error reading data file, data vector #3 has length 8759, but should have "
										  "length 8760 as all previous vectors.");
	});
}


TEST(ClimateDataLoaderBinary, CountsAreCheckedAgainstTheBytesLeft) {
	// a count that promises far more data than the file holds fails before any allocation
	ByteWriter w;
	// The count 9999999 lies just below the limit tested further down, so it is the check against
	// the remaining bytes that must fail: the count promises 9999999 * 8 = 79999992 bytes, but
	// only the 16 bytes of two doubles follow.
	w.raw("CLDF").raw("PQX!").u32(1).u32(0).u32(1).str("CITY=Oslo").u32(9999999).f64(1).f64(2);
	// The same loader serves the following reads too, so a failed read must not hinder the next
	// one.
	ClimateDataLoader loader;
	WTX_EXPECT_EXCEPTION(readImage(loader, w.bytes()), {
		EXPECT_EQ(std::string(ex.what()), "Error reading from input stream!");
	});

	// a huge header line count in a short file
	ByteWriter h;
	// The count claims 4294967295 header lines, but a single one follows.
	h.raw("CLDF").raw("PQX!").u32(1).u32(0).u32(0xffffffffu).str("CITY=Oslo");
	WTX_EXPECT_EXCEPTION(readImage(loader, h.bytes()), {
		EXPECT_EQ(std::string(ex.what()), "Error reading from input stream!");
	});

	// a header line longer than the rest of the file
	ByteWriter t;
	// The length 1500 is not refused as too long, unlike the 2001 characters in
	// MalformedFilesAreRefused; the read fails because only 4 of the promised 1500 bytes are
	// there.
	t.raw("CLDF").raw("PQX!").u32(1).u32(0).u32(1).u32(1500).raw("CITY");
	WTX_EXPECT_EXCEPTION(readImage(loader, t.bytes()), {
		EXPECT_EQ(std::string(ex.what()), "Error reading from input stream!");
	});

	// a count above the maximum is named as such
	ByteWriter m;
	// No data follows the count, so this message can only appear if the limit is checked before
	// the remaining bytes; in the other order the stream error would come first.
	m.raw("CLDF").raw("PQX!").u32(1).u32(0).u32(1).str("CITY=Oslo").u32(10000001);
	WTX_EXPECT_EXCEPTION(readImage(loader, m.bytes()), {
		EXPECT_EQ(std::string(ex.what()), "Vector length exceeds given maximum!");
	});

	// the file ends inside the time points vector
	std::string truncated = c6bImage({ "CITY=Oslo" }, nineSeries(8760, [](int, std::size_t) { return 1.0; }), { });
	// An empty vector consists of nothing but its four-byte count, so cutting 4 bytes removes the
	// count of the time points and leaves the nine series complete.
	truncated.resize(truncated.size() - 4);
	WTX_EXPECT_EXCEPTION(readImage(loader, truncated), {
		EXPECT_EQ(std::string(ex.what()), "Error reading from input stream!");
	});
}


TEST(ClimateDataLoaderBinary, AnnualDataMustHoldAFullHourlyYear) {
	ClimateDataLoader loader;
	// The nine series have equal lengths, so the comparison between vectors passes and the check
	// for a full year is the one that refuses the file.
	WTX_EXPECT_EXCEPTION(readImage(loader, c6bImage({ "CITY=Oslo" }, nineSeries(100, [](int, std::size_t) { return 1.0; }), {})), {
		EXPECT_EQ(std::string(ex.what()), "Climate data without time points must hold 8760 hourly values per component, "
										  "but the file holds 100 values.");
	});
	// with time points any length is fine
	std::vector<double> tp(100);
	// One time point per value, 600 s apart: 0, 600, ... 59400.
	for (std::size_t i = 0; i < tp.size(); ++i)
		tp[i] = 600.0*i;
	ASSERT_NO_THROW(readImage(loader, c6bImage({ "CITY=Oslo" }, nineSeries(100, [](int, std::size_t) { return 1.0; }), tp)));
	EXPECT_EQ(loader.m_dataTimePoints, tp);
}


TEST(ClimateDataLoaderBinary, FileRoundTripThroughDispatch) {
	ScratchDir dir;
	// The offset 10*c keeps the components apart: component 0 stays within -1 to 1, component 1
	// within 9 to 11. A series stored under the wrong index would therefore show up. At k = 17 the
	// sine is about -0.966, so component 2 holds about 19.034.
	const auto f = [](int c, std::size_t k) { return 10.0*c + std::sin(2*M_PI*k/24.0); };
	const std::string path = dir.write("Oslo.c6b", c6bImage({ "CITY=Oslo", "STARTYEAR=2010" }, nineSeries(8760, f), {}));
	ClimateDataLoader loader;
	// Leftover from an earlier read: this file has no cloud cover, so the read must empty the
	// vector rather than keep old values beside new data.
	loader.m_cloudCover.assign(3, 1.0);
	loader.readClimateData(path, false);
	EXPECT_EQ(loader.m_startYear, 2010);
	EXPECT_TRUE(loader.m_cloudCover.empty());
	for (int c = 0; c < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++c) {
		// Must stop the test on a wrong size, as the next line indexes into the series. The values
		// are then compared exactly, since doubles are stored in binary and lose no digits.
		ASSERT_EQ(loader.m_data[c].size(), 8760u);
		EXPECT_EQ(loader.m_data[c][17], f(c, 17));
	}
	// header only leaves the data alone
	ClimateDataLoader header;
	header.readClimateData(path, true);
	EXPECT_EQ(header.m_city, "Oslo");
	EXPECT_TRUE(header.m_data[0].empty());
}


TEST(ClimateDataLoaderDispatch, ExtensionSelectsReader) {
	ScratchDir dir;
	// the EPW reader is chosen in any letter case (it then reports the missing file)
	for (const char * name : { "a.EPW", "a.Epw", "a.epw" }) {
		ClimateDataLoader loader;
		// The message stack runs from the innermost error to the outermost: front() names the
		// reader that was chosen, back() is the message added by readClimateData(). The size is
		// asserted first because both calls need a filled stack.
		WTX_EXPECT_EXCEPTION(loader.readClimateData(dir.path(name), false), {
			ASSERT_EQ(ex.messageStack().size(), 3u);
			EXPECT_EQ(ex.messageStack().front().m_location, "[ClimateDataLoader::readClimateDataEPW]");
			EXPECT_EQ(ex.messageStack().back().m_message, "Error reading climate data file.");
		});
	}
	ClimateDataLoader loader;
	WTX_EXPECT_EXCEPTION(loader.readClimateData(dir.path("missing.c6b"), false), {
		EXPECT_EQ(messages(ex), (std::vector<std::string>{
			"Climate data file '" + dir.path("missing.c6b") + "' does not exist or is not accessible.",
			"Error reading climate data file." }));
	});
	// The file is really written, so the refusal is due to its extension and not to a missing
	// file.
	WTX_EXPECT_EXCEPTION(loader.readClimateData(dir.write("data.txt", "x"), false), {
		EXPECT_EQ(messages(ex), (std::vector<std::string>{
			"Unknown/unsupported climate data file format.", "Error reading climate data file." }));
		EXPECT_EQ(ex.messageStack().back().m_location, "[ClimateDataLoader::readClimateData]");
	});
}


/*! Every reader of climate files refuses a pipe or a directory at the file's name without opening
	it (a pipe would wait for a writer), naming the file. */
TEST(ClimateDataLoaderDispatch, NoReaderOpensAPipe) {
	ScratchDir dir;
	// "ccd" is the exception among these: it is read through readCCDFile() instead of the
	// dispatch, hence the separate branch below.
	for (const char * extension : { "wac", "epw", "dat", "c6b", "ccd" }) {
		for (bool pipe : { true, false }) {
			const std::string path = dir.path(std::string(pipe ? "pipe." : "folder.") + extension);
			SCOPED_TRACE(path);
			if (pipe)
				ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
			else
				std::filesystem::create_directory(path);
			// Set up before the read so that it covers the whole attempt. For a directory there is
			// no pipe to watch, so it gets a name at which nothing was created.
			KorvinaTest::PipeWatch watch(pipe ? path : dir.path("none"));
			ClimateDataLoader loader;
			if (std::string(extension) == "ccd") {
				std::vector<double> times, values;
				std::string comment, quantity, errorLine;
				ZEK::Unit unit;
				// This reader reports failure by a non-zero return value, not by an exception.
				EXPECT_NE(loader.readCCDFile(ZEK::Path(path), times, values, comment, quantity, unit, errorLine), 0);
			}
			else {
				WTX_EXPECT_EXCEPTION(loader.readClimateData(path, false), {
					EXPECT_EQ(messages(ex).front(), "Climate data file '" + path + "' cannot be opened: it is not a regular file.");
				});
			}
			EXPECT_FALSE(watch.blocked());
		}
	}
}


TEST(ClimateDataLoaderQuality, FlagsAndFirstProblemIndices) {
	ClimateDataLoader loader;
	// One missing value at index 1 and one beyond the range at index 2, giving 2 | 4 = 6. The
	// missing marker must not count as out of range as well, or the first out-of-range index would
	// be 1. The zeros behind them do not raise flag 1, since the series also holds other values.
	loader.m_data[ClimateDataLoader::Temperature] = { 20, -9999, 150, 0, 0, 0, 0, 0 };
	loader.m_data[ClimateDataLoader::RelativeHumidity] = { 50, 60, 70 };
	// -9999.5 counts as missing too, so the test for the marker is not an exact comparison. With
	// no usable value left, flag 1 joins flag 2, while flag 4 stays off.
	loader.m_data[ClimateDataLoader::DirectRadiationNormal] = { -9999, -9999.5 };	// all missing
	loader.m_data[ClimateDataLoader::WindVelocity] = { 0.001, -0.001, 0 };			// all (near) zero
	loader.m_data[ClimateDataLoader::AirPressure] = { 101325, 200000.1 };
	loader.m_data[ClimateDataLoader::Rain].assign(8760, 0.0);
	loader.checkDataQuality();

	EXPECT_EQ(loader.m_dataStatus[ClimateDataLoader::Temperature], 2 | 4);
	EXPECT_EQ(loader.m_firstMissingIndex[ClimateDataLoader::Temperature], 1);
	EXPECT_EQ(loader.m_firstOutOfRangeIndex[ClimateDataLoader::Temperature], 2);
	EXPECT_EQ(loader.m_dataStatus[ClimateDataLoader::RelativeHumidity], 0);
	// -1 stands for "no such value", as 0 would be a valid index.
	EXPECT_EQ(loader.m_firstMissingIndex[ClimateDataLoader::RelativeHumidity], -1);
	EXPECT_EQ(loader.m_firstOutOfRangeIndex[ClimateDataLoader::RelativeHumidity], -1);
	EXPECT_EQ(loader.m_dataStatus[ClimateDataLoader::DirectRadiationNormal], 1 | 2);
	EXPECT_EQ(loader.m_dataStatus[ClimateDataLoader::WindVelocity], 1 | 4);		// -0.001 lies below 0
	EXPECT_EQ(loader.m_dataStatus[ClimateDataLoader::AirPressure], 4);
	EXPECT_EQ(loader.m_firstOutOfRangeIndex[ClimateDataLoader::AirPressure], 1);
	// A full year of plain zeros raises flag 1 alone: zero is within the range for rain, but the
	// series carries no information.
	EXPECT_EQ(loader.m_dataStatus[ClimateDataLoader::Rain], 1);
	EXPECT_EQ(loader.m_dataStatus[ClimateDataLoader::WindDirection], 1);			// empty
}
