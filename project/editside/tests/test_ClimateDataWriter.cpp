// Binary climate files written by the editor, and the checks of the time points.

#include <WTX/ClimateDataLoader.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include <ZEK/Exception.h>

#include <KorvinaTest/WriteFailures.h>

#include "EditSideTestSupport.h"

namespace {

using KorvinaTest::ScratchDir;
using edittest::readFile;

// Writes climate files with writeClimateDataZEK and takes their bytes apart by hand, so that the
// layout is tested without help from the loader. Numbers are decoded low byte first, headerEntries
// walks through the texts and leaves the position where the series begin. Further tests read a
// file back through readClimateData, provoke failed writes, and run the two checks of the time
// points, which need no file. smallClimate supplies the common data, and a test alters the fields
// it is about before writing.
std::uint32_t uint32At(const std::string & bytes, std::size_t pos) {
	// The casts to unsigned char keep bytes from 0x80 upwards from being sign-extended, which
	// would fill the higher bits of the result with ones.
	return std::uint32_t(static_cast<unsigned char>(bytes[pos])) | (std::uint32_t(static_cast<unsigned char>(bytes[pos + 1])) << 8)
		| (std::uint32_t(static_cast<unsigned char>(bytes[pos + 2])) << 16)
		| (std::uint32_t(static_cast<unsigned char>(bytes[pos + 3])) << 24);
}

/*! The ten header entries of a written file. */
std::vector<std::string> headerEntries(const std::string & bytes, std::size_t & end) {
	std::vector<std::string> entries;
	// The entries start after 8 bytes of signature, 8 bytes of version and the 4-byte entry count
	// at position 16.
	std::size_t pos = 20;
	for (std::uint32_t i = 0; i < uint32At(bytes, 16); ++i) {
		// An entry is a 4-byte length followed by that many characters without a closing zero.
		// COMMENT= with nothing behind it therefore takes 4 + 8 = 12 bytes.
		const std::uint32_t n = uint32At(bytes, pos);
		entries.push_back(bytes.substr(pos + 4, n));
		pos += 4 + n;
	}
	end = pos;
	return entries;
}

/*! A loader with three hourly values per component. */
WTX::ClimateDataLoader smallClimate() {
	WTX::ClimateDataLoader c;
	c.m_city = "Sample town";
	c.m_country = "Nowhere";
	c.m_wmoCode = "12345";
	// The equals sign inside the value shows that a header entry may be split only at its first
	// one, as the source must read back whole.
	c.m_source = "test = data";
	c.m_timeZone = -5;
	c.m_latitudeInDeg = 51.0333;
	c.m_longitudeInDeg = -0.5;
	c.m_elevation = 112;
	c.m_startYear = 2011;
	c.m_comment = "line one";
	// The values depend on the component index, so two series swapped by the writer or the loader
	// would be noticed.
	for (std::size_t i = 0; i < c.m_data.size(); ++i)
		c.m_data[i] = { 1.0 * i, 2.5 + i, -3.25 * i };
	c.m_dataTimePoints = { 0, 3600, 7200 };
	return c;
}

std::string cyclicError(const std::vector<double> & t) {
	WTX::ClimateDataLoader c;
	c.m_dataTimePoints = t;
	// Accepted data gives an empty string, so a test can state success and the error text in the
	// same way.
	try {
		c.checkForValidCyclicData();
	}
	catch (ZEK::Exception & ex) {
		return ex.what();
	}
	return std::string();
}

} // namespace


TEST(ClimateDataWriter, FileLayout) {
	ScratchDir dir;
	WTX::ClimateDataLoader c = smallClimate();
	// The comment is emptied to show that its entry is still written, with the key alone.
	c.m_comment.clear();
	const std::string path = dir.path("sample.c6b");
	c.writeClimateDataZEK(path);
	const std::string bytes = readFile(path);

	EXPECT_EQ(bytes.substr(0, 8), "CLDFPQX!");
	// The length is given because a string built from the bare literal would end at the first zero
	// byte.
	EXPECT_EQ(bytes.substr(8, 8), std::string("\x01\0\0\0\0\0\0\0", 8));
	EXPECT_EQ(bytes.substr(16, 4), std::string("\x0a\0\0\0", 4));
	std::size_t pos = 0;
	const std::vector<std::string> entries = headerEntries(bytes, pos);
	EXPECT_EQ(entries, (std::vector<std::string>{ "COUNTRY=Nowhere", "CITY=Sample town", "WMO=12345",
		"SOURCE=test = data", "TIMEZONE=-5", "LATITUDE=51.0333", "LONGITUDE=-0.5", "STARTYEAR=2011",
		"ELEVATION=112", "COMMENT=" }));
	// the empty comment: byte count 8
	EXPECT_EQ(uint32At(bytes, pos - 12), 8u);

	// nine series and the time points, three doubles each
	for (int s = 0; s < 10; ++s) {
		ASSERT_EQ(uint32At(bytes, pos), 3u) << s;
		double v;
		// Skips the 4-byte count and two doubles to reach the third value, for example -6.5 in
		// series 2. The copy is needed because the doubles do not start at aligned positions in
		// the buffer.
		std::memcpy(&v, bytes.data() + pos + 4 + 16, 8);
		EXPECT_EQ(v, s < 9 ? -3.25 * s : 7200.0) << s;
		pos += 4 + 24;
	}
	// Nothing may follow the time points.
	EXPECT_EQ(pos, bytes.size());

	// no data: ten zero counts after the header entries
	WTX::ClimateDataLoader empty;
	empty.writeClimateDataZEK(dir.path("empty.c6b"));
	const std::string emptyBytes = readFile(dir.path("empty.c6b"));
	// Called for the position it sets; the entries themselves are not needed here.
	headerEntries(emptyBytes, pos);
	// Ten counts of 4 bytes each make the 40 zero bytes.
	EXPECT_EQ(emptyBytes.substr(pos), std::string(40, '\0'));
}


TEST(ClimateDataWriter, ReadsBackThroughTheLoader) {
	ScratchDir dir;
	WTX::ClimateDataLoader c = smallClimate();
	// positions in degrees, minutes and seconds need every digit to read back exactly
	c.m_latitudeInDeg = 51 + 2.0/60;
	c.m_longitudeInDeg = -(13 + 24.0/60 + 7.0/3600);
	const std::string path = dir.path("sample.c6b");
	c.writeClimateDataZEK(path);

	WTX::ClimateDataLoader r;
	r.readClimateData(ZEK::Path(path), false);
	EXPECT_EQ(r.m_city, c.m_city);
	EXPECT_EQ(r.m_country, c.m_country);
	EXPECT_EQ(r.m_wmoCode, c.m_wmoCode);
	EXPECT_EQ(r.m_source, c.m_source);
	EXPECT_EQ(r.m_comment, c.m_comment);
	EXPECT_EQ(r.m_timeZone, c.m_timeZone);
	// The positions are compared exactly and not within a tolerance, since a shortened decimal
	// text would give a slightly different number.
	EXPECT_EQ(r.m_latitudeInDeg, c.m_latitudeInDeg);
	EXPECT_EQ(r.m_longitudeInDeg, c.m_longitudeInDeg);
	EXPECT_DOUBLE_EQ(r.m_elevation, c.m_elevation);
	EXPECT_EQ(r.m_startYear, c.m_startYear);
	for (std::size_t i = 0; i < c.m_data.size(); ++i)
		EXPECT_EQ(r.m_data[i], c.m_data[i]) << i;
	EXPECT_EQ(r.m_dataTimePoints, c.m_dataTimePoints);

	// a not-a-number position is written with the marker text; reading it back refuses the file,
	// as the sun's position follows from the location
	WTX::ClimateDataLoader n = smallClimate();
	n.m_latitudeInDeg = std::nan("");
	n.writeClimateDataZEK(path);
	std::size_t pos = 0;
	// Index 5 is the latitude in the fixed order of the header entries.
	EXPECT_EQ(headerEntries(readFile(path), pos)[5], "LATITUDE=1.#QNAN");
	WTX::ClimateDataLoader rn;
	EXPECT_THROW(rn.readClimateData(ZEK::Path(path), false), ZEK::Exception);
}


TEST(ClimateDataWriter, FailedWriteIsReportedAndKeepsTheOldFile) {
	ScratchDir dir;
	const WTX::ClimateDataLoader c = smallClimate();
	try {
		// The folder does not exist and the writer must not create it; the message names the full
		// path and the system's reason.
		c.writeClimateDataZEK(dir.path("missing/sample.c6b"));
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Couldn't write file '" + dir.path("missing/sample.c6b")
				  + "': No such file or directory.");
	}
	// a full disk: named with its reason, the old file stays
	dir.write("full.c6b", "old content");
	try {
		// The limit holds until the end of the try block, so the old content is read and the later
		// files are written without it.
		KorvinaTest::FullDisk disk(64);
		c.writeClimateDataZEK(dir.path("full.c6b"));
		ADD_FAILURE() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Couldn't write file '" + dir.path("full.c6b") + "': File too large.");
	}
	EXPECT_EQ(readFile(dir.path("full.c6b")), "old content");
	// Removed so that the directory count further down finds just the one entry it expects.
	std::filesystem::remove(dir.path("full.c6b"));

	// an existing directory of that name cannot be replaced: it stays, nothing else is left behind
	std::filesystem::create_directories(dir.path("taken.c6b/inside"));
	// The folder has contents, so it can neither be overwritten nor replaced by a rename.
	EXPECT_THROW(c.writeClimateDataZEK(dir.path("taken.c6b")), ZEK::Exception);
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("taken.c6b/inside")));
	// Counts the entries of the scratch folder. A leftover temporary file from this or the earlier
	// failed writes would make it more than one.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()), std::filesystem::directory_iterator()), 1);

	// an existing file is replaced as a whole
	const std::string path = dir.path("sample.c6b");
	dir.write("sample.c6b", "old content");
	c.writeClimateDataZEK(path);
	EXPECT_EQ(readFile(path).substr(0, 8), "CLDFPQX!");
}


TEST(ClimateDataWriter, CyclicData) {
	EXPECT_EQ(cyclicError({ 0 }), "Missing data, at least two time points are required.");
	EXPECT_EQ(cyclicError({}), "Missing data, at least two time points are required.");
	// 31536000 s are 365 days. In a yearly cycle the start and the end are the same moment, so
	// having both would give it two values.
	EXPECT_EQ(cyclicError({ 0, 31536000 }), "Must not have time point 0 d and 365 d for cyclic use.");
	EXPECT_EQ(cyclicError({ 0, 31536001 }), "Time points must not exceed 365 d for cyclic use.");
	// The end of the year is allowed as long as the series does not also start at 0.
	EXPECT_EQ(cyclicError({ 3600, 31536000 }), "");
	EXPECT_EQ(cyclicError({ 0, 31536000 - 3600 }), "");
}


TEST(ClimateDataWriter, MonotonicTimePoints) {
	WTX::ClimateDataLoader c;
	std::string text = "unchanged";
	// Without points, or with a single one, there is nothing to compare, so the check succeeds and
	// leaves the text alone.
	EXPECT_TRUE(c.checkForMonotonicTimePoints(&text));
	c.m_dataTimePoints = { 5 };
	EXPECT_TRUE(c.checkForMonotonicTimePoints(&text));
	// Equal neighbours are accepted; only a step backwards counts as an error.
	c.m_dataTimePoints = { 0, 3600, 3600, 7200 };
	EXPECT_TRUE(c.checkForMonotonicTimePoints(&text));
	EXPECT_EQ(text, "unchanged");

	// The order breaks twice, but the message covers just the first drop, from 7200 to 3600. The
	// value it quotes is the point before the drop.
	c.m_dataTimePoints = { 0, 7200, 3600, 1800 };
	EXPECT_FALSE(c.checkForMonotonicTimePoints(&text));
	EXPECT_EQ(text, "Error at position 2  at data point 7200.000000");
	// The text is optional, so the check must give the same answer without a place to put the
	// message.
	EXPECT_FALSE(c.checkForMonotonicTimePoints());
}
