/*
 * Exercises the geometry format of TABLO::GeoFile in its text and binary forms, and the outline
 * that GridCoordinates derives from a geometry. Most tests start from makeGeometry, turn it into a
 * body string in memory and parse that into a fresh GeoFile, so values, rounding and refusals can
 * be compared between the two forms. Refusal tests spoil one part of a valid geometry or body and
 * look for a message in the exception's stack. Tests that call write() use a scratch directory of
 * their own and cover what the in-memory bodies lack: the 16-byte header, the file name and the
 * replacing of an existing file.
 */
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include <ZEK/MathFunctions.h>

#include <TABLO/GeoFile.h>
#include <TABLO/GridCoordinates.h>

#include "TabloTestSupport.h"

using TABLO::GeoFile;
using namespace tablotest;

namespace {

// Gives the body alone; write() puts a 16-byte header in front of it, which is why the file tests
// compare from offset 16.
std::string textBody(const GeoFile & g) {
	std::ostringstream out;
	g.writeGeometryData(out);
	return out.str();
}

std::string binaryBody(const GeoFile & g) {
	std::ostringstream out;
	g.writeBinaryGeometryData(out);
	return out.str();
}

// The version normally comes from the header, which a body lacks, so it is set by hand before
// parsing: colours are decoded differently for version 5 and version 7.
GeoFile parseText(const std::string & body, int version = 7) {
	GeoFile g;
	g.m_version = version;
	g.parseGeometryData(lines(body));
	return g;
}

// As with parseText, the version must be set before reading, since it decides the record layout:
// version 5 records are shorter and hold material IDs.
GeoFile readBinary(const std::string & body, int version = 7) {
	GeoFile g;
	g.m_version = version;
	std::istringstream in(body);
	g.readBinaryGeometryData(in);
	return g;
}

// Appends the bytes as they lie in memory, so hand-built bodies have the byte order of the machine
// running the test.
void appendU32(std::string & s, std::uint32_t v) { s.append(reinterpret_cast<const char *>(&v), 4); }
void appendF64(std::string & s, double v) { s.append(reinterpret_cast<const char *>(&v), 8); }

} // namespace


// Pins the exact column widths, blanks and tabs. The 16 lines are four tables, each with a blank
// line before its title, plus a closing blank line.
TEST(GeoFile, TextBodyLayout) {
	GeoFile g;
	GeoFile::MaterialData m;
	m.m_ID = 1;
	// 0xFF0000FF is the decimal 4278190335 expected in the material line below.
	m.m_color = ZEK::Color::fromARGB(0xFF0000FF);
	m.m_name = "Brick";
	GeoFile::MaterialData m2 = m;
	m2.m_ID = 2;
	g.m_materialsVector = { m, m2 };
	g.m_grid.m_xWidths = { 0.025, 1.0 / 3 };
	g.m_grid.m_yWidths = { 1 };
	// One z width makes the body two-dimensional: element and side lines then have no z coordinate
	// and no k index.
	g.m_grid.m_zWidths = { 0.5 };
	GeoFile::ElementGeometry e;
	e.m_x = 0.0125;
	e.m_y = 0.5;
	e.m_matIdx = 1;
	g.m_elementsVector.push_back(e);
	GeoFile::SideGeometry s;
	s.m_number = 0;
	s.m_x = 0.025;
	s.m_y = 0.5;
	s.m_i = 1;
	s.m_orientation = 0;
	g.m_sidesVector.push_back(s);

	const std::vector<std::string> l = lines(textBody(g));
	ASSERT_EQ(l.size(), 16u);
	EXPECT_EQ(l[0], "");
	EXPECT_EQ(l[1], "TABLE  MATERIALS");
	EXPECT_EQ(l[2], "1          4278190335 Brick");
	EXPECT_EQ(l[4], "");
	EXPECT_EQ(l[5], "TABLE  GRID");
	EXPECT_EQ(l[6], "0.025 0.333333 ");
	EXPECT_EQ(l[7], "1 ");
	EXPECT_EQ(l[8], "0.5");	// a single z width has no blank behind it
	EXPECT_EQ(l[10], "TABLE  ELEMENT_GEOMETRY");
	EXPECT_EQ(l[11], "0        0.0125    0.5       \t 0     0     1");
	EXPECT_EQ(l[13], "TABLE  SIDES_GEOMETRY");
	EXPECT_EQ(l[14], "0        0.025     0.5       \t 1      0      0    ");
	EXPECT_EQ(l[15], "");
}


TEST(GeoFile, TextBodyThreeDimensionalLines) {
	GeoFile g = makeGeometry(2, 1);
	// A second z width switches the lines to the three-dimensional form, with z behind y and k
	// behind j. It also makes k = 1 a valid index for the second element and side.
	g.m_grid.m_zWidths = { 0.1, 0.2 };
	g.m_elementsVector[1].m_k = 1;
	g.m_sidesVector[1].m_k = 1;
	const std::vector<std::string> l = lines(textBody(g));
	EXPECT_EQ(l[8], "0.1 0.2 ");
	EXPECT_EQ(l[11], "0        0.0125    0.166666666667 0.5      \t 0     0     0     0");
	// Element 1 lies in column 1, so x = 0.025 + 0.05 / 2 = 0.05. The last four numbers are i, j,
	// k and the material position.
	EXPECT_EQ(l[12], "1        0.05      0.166666666667 0.5      \t 1     0     1     1");
	EXPECT_EQ(l[15], "0        0         0.166666666667 0.5      \t 0      0      0      0    ");

	// and the 3D form parses back
	const GeoFile r = parseText(textBody(g));
	ASSERT_EQ(r.m_elementsVector.size(), 2u);
	EXPECT_EQ(r.m_elementsVector[1].m_k, 1u);
	EXPECT_EQ(r.m_elementsVector[1].m_matIdx, 1u);
	EXPECT_DOUBLE_EQ(r.m_elementsVector[1].m_z, 0.5);
	EXPECT_EQ(r.m_grid.m_gridType, 3);
}


TEST(GeoFile, TextRoundTripRoundsAndBinaryIsExact) {
	const GeoFile g = makeGeometry(4, 3);

	const GeoFile t = parseText(textBody(g));
	ASSERT_EQ(t.m_materialsVector.size(), 2u);
	EXPECT_EQ(t.m_materialsVector[1].m_name, "Mineral wool ");	// words joined with a blank behind each
	// The second material has alpha 128, so a reader that forced colours to opaque would fail
	// here.
	EXPECT_EQ(t.m_materialsVector[1].m_color.toARGB(), g.m_materialsVector[1].m_color.toARGB());
	ASSERT_EQ(t.m_grid.m_yWidths.size(), 3u);
	EXPECT_DOUBLE_EQ(t.m_grid.m_yWidths[0], 0.333333);			// 6 significant digits
	EXPECT_DOUBLE_EQ(t.m_elementsVector[0].m_y, 0.166666666667);	// 12 significant digits
	EXPECT_EQ(t.m_elementsVector.size(), g.m_elementsVector.size());
	EXPECT_EQ(t.m_sidesVector.size(), g.m_sidesVector.size());
	ASSERT_EQ(t.m_grid.m_zBoundaries.size(), 2u);
	EXPECT_DOUBLE_EQ(t.m_grid.m_zBoundaries[0], 1);	// z runs downwards in the text form
	EXPECT_DOUBLE_EQ(t.m_grid.m_zBoundaries[1], 0);
	EXPECT_DOUBLE_EQ(t.m_grid.m_zCenters[0], 0.5);

	const GeoFile b = readBinary(binaryBody(g));
	EXPECT_EQ(b.m_materialsVector[1].m_name, "Mineral wool");
	EXPECT_EQ(b.m_grid.m_yWidths, g.m_grid.m_yWidths);
	EXPECT_EQ(b.m_grid.m_xWidths, g.m_grid.m_xWidths);
	ASSERT_EQ(b.m_elementsVector.size(), g.m_elementsVector.size());
	// Comparing raw bytes covers all fields at once and demands bit-identical doubles, which the
	// rounded text form could not deliver for these values.
	EXPECT_EQ(0, std::memcmp(b.m_elementsVector.data(), g.m_elementsVector.data(),
		g.m_elementsVector.size() * sizeof(GeoFile::ElementGeometry)));
	EXPECT_EQ(0, std::memcmp(b.m_sidesVector.data(), g.m_sidesVector.data(),
		g.m_sidesVector.size() * sizeof(GeoFile::SideGeometry)));
	EXPECT_DOUBLE_EQ(b.m_grid.m_zBoundaries[0], 0);	// upwards in the binary form
	EXPECT_DOUBLE_EQ(b.m_grid.m_zBoundaries[1], 1);
	// The x widths are 0.025, 0.05, 0.075 and 0.1. Boundary 2 is 0.025 + 0.05 = 0.075, and centre
	// 1 is 0.025 + 0.05 / 2 = 0.05.
	EXPECT_DOUBLE_EQ(b.m_grid.m_xBoundaries[2], 0.075);
	EXPECT_DOUBLE_EQ(b.m_grid.m_xCenters[1], 0.05);
	EXPECT_EQ(b.m_grid.m_gridType, 1);
}


TEST(GeoFile, MaterialLineColoursByVersion) {
	// A body with nothing but a materials table parses: the parser does not insist on the other
	// tables, whereas the writers do.
	const std::string body = "TABLE  MATERIALS\n4          4278190335 Brick old\n";
	const GeoFile v7 = parseText(body, 7);
	ASSERT_EQ(v7.m_materialsVector.size(), 1u);
	EXPECT_EQ(v7.m_materialsVector[0].m_ID, 4);
	EXPECT_EQ(v7.m_materialsVector[0].m_color.m_red, 0);
	EXPECT_EQ(v7.m_materialsVector[0].m_color.m_green, 0);
	EXPECT_EQ(v7.m_materialsVector[0].m_color.m_blue, 255);
	EXPECT_EQ(v7.m_materialsVector[0].m_color.m_alpha, 255);
	EXPECT_EQ(v7.m_materialsVector[0].m_name, "Brick old ");

	// older files hold 0x00BBGGRR
	const GeoFile v5 = parseText("TABLE  MATERIALS\n4 255 Brick\n", 5);
	EXPECT_EQ(v5.m_materialsVector[0].m_color.m_red, 255);
	EXPECT_EQ(v5.m_materialsVector[0].m_color.m_blue, 0);
	EXPECT_EQ(v5.m_materialsVector[0].m_color.m_alpha, 255);
}


TEST(GeoFile, ZeroZWidthSameRuleInTextAndBinary) {
	GeoFile g = makeGeometry(2, 2);
	// A single z width of 0 is accepted and gives grid type 2, while the width of 1 in the
	// round-trip test gives type 1.
	g.m_grid.m_zWidths = { 0 };
	const GeoFile t = parseText(textBody(g));
	EXPECT_EQ(t.m_grid.m_gridType, 2);
	const GeoFile b = readBinary(binaryBody(g));
	EXPECT_EQ(b.m_grid.m_gridType, 2);

	// a zero width behind the first, or a negative one, is refused by both
	g.m_grid.m_zWidths = { 0.1, 0 };
	expectThrowWith([&] { parseText(textBody(g)); }, "Zero element width in z direction!");
	expectThrowWith([&] { readBinary(binaryBody(g)); }, "Zero or negative element width in z direction");
	g.m_grid.m_zWidths = { -0.1 };
	expectThrowWith([&] { readBinary(binaryBody(g)); }, "Zero or negative element width in z direction");
}


// Both writers must refuse an incomplete geometry, with the same message, instead of producing a
// body that lacks a table.
TEST(GeoFile, MissingDataIsRefused) {
	struct Case {
		const char * what;
		// A plain function pointer is enough because the lambdas in the table capture nothing.
		void (*spoil)(GeoFile &);
		const char * message;
	};
	const Case cases[] = {
		{ "materials", [](GeoFile & g) { g.m_materialsVector.clear(); }, "Missing data in materials table." },
		{ "x widths", [](GeoFile & g) { g.m_grid.m_xWidths.clear(); }, "Missing x-grid discretization data." },
		{ "y widths", [](GeoFile & g) { g.m_grid.m_yWidths.clear(); }, "Missing y-grid discretization data." },
		{ "z widths", [](GeoFile & g) { g.m_grid.m_zWidths.clear(); }, "Missing z-grid discretization data." },
		{ "elements", [](GeoFile & g) { g.m_elementsVector.clear(); }, "Missing element geometry data." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		// Built anew for each case, so exactly one table is empty and the message can be traced to
		// it.
		GeoFile g = makeGeometry(2, 2);
		c.spoil(g);
		expectThrowWith([&] { textBody(g); }, c.message);
		expectThrowWith([&] { binaryBody(g); }, c.message);
	}
}


TEST(GeoFile, MissingSidesOnlyWarnInTextForm) {
	// Must exist before the body is written, or the warning would not be recorded. textBody is
	// called once before the count, hence exactly one warning.
	MessageRecorder handler;
	const GeoFile g = makeGeometry(2, 2, false);
	const std::string body = textBody(g);
	EXPECT_EQ(body.find("SIDES_GEOMETRY"), std::string::npos);
	EXPECT_EQ(handler.count(ZEK::MessageType::Warning,
		"Missing side geometry data (no sides specified, flux outputs won't be possible)."), 1);
	// The binary form has no way to leave the sides out, so the same geometry that merely warns as
	// text is an error here.
	expectThrowWith([&] { binaryBody(g); }, "Missing side geometry data.");
}


// The hash covers the body in the form chosen by m_binary. Renaming the file leaves it unchanged,
// while switching the form changes it.
TEST(GeoFile, HashCodeDependsOnFormOnly) {
	GeoFile g = makeGeometry(3, 2);
	g.m_binary = false;
	const std::uint32_t textHash = g.hashCode();
	EXPECT_EQ(textHash, ZEK::superFastHash(textBody(g)));
	g.m_filename = "/somewhere/else.g6a";
	EXPECT_EQ(g.hashCode(), textHash);
	g.m_binary = true;
	EXPECT_EQ(g.hashCode(), ZEK::superFastHash(binaryBody(g)));
	EXPECT_NE(g.hashCode(), textHash);

	// The hash needs a complete body, so a geometry that cannot be written cannot be hashed
	// either.
	g.m_materialsVector.clear();
	expectThrowWith([&] { g.hashCode(); }, "Error writing geometry data.");
}


TEST(GeoFile, ParserRefusesCorruptTables) {
	const GeoFile g = makeGeometry(2, 2);
	std::string body = textBody(g);

	std::string wrongNumber = body;
	wrongNumber.replace(wrongNumber.find("\n1        "), 2, "\n5");
	expectThrowWith([&] { parseText(wrongNumber); }, "Corrupt element table!");
	// Same input again, because the stack holds both the specific cause and the outer message
	// added around it.
	expectThrowWith([&] { parseText(wrongNumber); }, "Error on parse geometry data.");

	// The first side must have number 0 but has 1. Its indices fit the 1 x 1 x 1 grid, so the
	// number is the one thing wrong.
	const std::string sides = "TABLE  GRID\n1\n1\n1\nTABLE  SIDES_GEOMETRY\n1 0 0 0 0 0\n";
	expectThrowWith([&] { parseText(sides); }, "Corrupt sides table!");

	expectThrowWith([&] { parseText("TABLE  GRID\n0.1 0 \n1\n1\n"); }, "Zero element width in x direction");
	// "abc" yields no number at all, so the y line counts as empty rather than as a zero width.
	expectThrowWith([&] { parseText("TABLE  GRID\n0.1\nabc\n1\n"); }, "Missing element widths in y direction!");

	// grid indices and material positions are checked against the grid and the material table
	GeoFile outside = g;
	// The grid has two columns, so valid i values are 0 and 1; 2 is the first one outside.
	outside.m_elementsVector[3].m_i = 2;
	expectThrowWith([&] { parseText(textBody(outside)); }, "outside the grid");
	expectThrowWith([&] { readBinary(binaryBody(outside)); }, "outside the grid");
	GeoFile badMaterial = g;
	// Two materials occupy positions 0 and 1, so 2 is the first invalid position. The material IDs
	// 4 and 17 play no part in this check.
	badMaterial.m_elementsVector[0].m_matIdx = 2;
	expectThrowWith([&] { parseText(textBody(badMaterial)); }, "references material position 2");
	expectThrowWith([&] { readBinary(binaryBody(badMaterial)); }, "references material position 2");
}


TEST(GeoFile, BinaryReaderRefusesCorruptCounts) {
	const GeoFile g = makeGeometry(2, 2);
	const std::string body = binaryBody(g);

	std::string manyMaterials = body;
	const std::uint32_t tooMany = 100001;
	// The body starts with the material count, so overwriting the first four bytes puts it one
	// above the limit of 100000.
	std::memcpy(&manyMaterials[0], &tooMany, 4);
	expectThrowWith([&] { readBinary(manyMaterials); },
		"Number of materials in materials table > 100000, binary file probably corrupt!");

	// an element count far beyond the bytes present must not be trusted
	std::string cut = body.substr(0, body.size() - 48 * 4 - 4 - 10);
	expectThrowWith([&] { readBinary(cut); }, "Error reading from input stream!");
	expectThrowWith([&] { readBinary(cut); }, "Error on read binary geometry data.");

	// A minimal start of a body: one material with ID 1, colour 0 and an empty name, then an x
	// width count of 10001. No widths need to follow, as the count itself is refused.
	std::string widths;
	appendU32(widths, 1);
	appendU32(widths, 1);
	appendU32(widths, 0);
	appendU32(widths, 0);
	appendU32(widths, 10001);
	expectThrowWith([&] { readBinary(widths); }, "Vector length exceeds given maximum!");
}


// Builds a version 5 body by hand, since the tests' own writing goes through version 7 geometries.
// The reader has to fill in z and k, which these records lack, and turn the y direction around.
TEST(GeoFile, VersionFiveBinaryRecordsAndYFlip) {
	std::string body;
	appendU32(body, 1);				// one material
	appendU32(body, 42);
	appendU32(body, 0xFF00FF00u);
	appendU32(body, 3);
	body += "Air";
	appendU32(body, 1); appendF64(body, 0.1);					// x
	appendU32(body, 2); appendF64(body, 0.2); appendF64(body, 0.3);	// y
	appendU32(body, 1); appendF64(body, 0.4);					// z
	appendU32(body, 2);				// two elements of 40 bytes
	for (std::uint32_t n = 0; n < 2; ++n) {
		// One record is number, 4 bytes of padding, x, y, i, j, material ID and 4 more bytes of
		// padding: 4 + 4 + 8 + 8 + 4 + 4 + 4 + 4 = 40.
		appendU32(body, n); appendU32(body, 0); appendF64(body, 0.05); appendF64(body, 0.1 + n * 0.25);
		appendU32(body, 0); appendU32(body, n); appendU32(body, 42); appendU32(body, 0);
	}
	appendU32(body, 1);				// one side with orientation flag byte set
	appendU32(body, 0); appendU32(body, 0); appendF64(body, 0.0); appendF64(body, 0.1);
	// The third value has two bytes set and would be 257 as a whole number. The orientation
	// expected below is 1, so the neighbouring byte must be ignored.
	appendU32(body, 0); appendU32(body, 0); appendU32(body, 0x00000101u); appendU32(body, 0);

	const GeoFile g = readBinary(body, 5);
	ASSERT_EQ(g.m_elementsVector.size(), 2u);
	EXPECT_EQ(g.m_materialsVector[0].m_ID, 42);
	// The table has a single material, so 42 would be out of range as a position; the position
	// check of version 7 must not be applied to such records.
	EXPECT_EQ(g.m_elementsVector[0].m_matIdx, 42u);		// still the ID
	EXPECT_DOUBLE_EQ(g.m_elementsVector[0].m_z, 0.2);		// half the first z width
	EXPECT_EQ(g.m_elementsVector[0].m_k, 0u);
	EXPECT_EQ(g.m_elementsVector[0].m_j, 1u);				// y direction turned around
	EXPECT_EQ(g.m_elementsVector[1].m_j, 0u);
	// The widths 0.2, 0.3 are reversed to 0.3, 0.2, which gives the boundaries 0, 0.3 and 0.5.
	// With two rows, j becomes 1 - j for the elements.
	EXPECT_DOUBLE_EQ(g.m_grid.m_yWidths[0], 0.3);
	EXPECT_DOUBLE_EQ(g.m_grid.m_yBoundaries[2], 0.5);
	ASSERT_EQ(g.m_sidesVector.size(), 1u);
	EXPECT_EQ(g.m_sidesVector[0].m_orientation, 1u);
	EXPECT_EQ(g.m_sidesVector[0].m_j, 0u);					// sides keep their indices
}


TEST(GeoFile, AdjustFileName) {
	// A known extension is swapped for the one matching m_binary. Anything else, including the
	// upper-case G6A, is kept as part of the name and gets the extension appended.
	const struct { const char * name; bool binary; const char * expected; } cases[] = {
		{ "geo.g6a", true, "geo.g6b" },
		{ "geo.g6b", false, "geo.g6a" },
		{ "geo.dat", true, "geo.dat.g6b" },
		{ "geo.G6A", false, "geo.G6A.g6a" },
		{ "dir/geo", false, "dir/geo.g6a" },
	};
	for (const auto & c : cases) {
		GeoFile g;
		g.m_filename = c.name;
		g.m_binary = c.binary;
		g.adjustFileName();
		EXPECT_EQ(g.m_filename.str(), c.expected);
	}
	GeoFile g;
	expectThrowWith([&] { g.adjustFileName(); }, "Missing or invalid filename.");
}


TEST(GeoFile, WriteFiles) {
	ScratchDir dir;
	GeoFile g = makeGeometry(2, 3);
	g.m_binary = false;
	g.m_filename = dir.path("geometry.g6a");
	g.write();
	const std::string text = readFile(dir.path("geometry.g6a"));
	// Marker, blank and version text add up to 8 + 1 + 7 = 16 characters, the same length as the
	// binary header of 8 marker bytes, the version byte 7 and seven zero bytes.
	EXPECT_EQ(text.substr(0, 16), "K6GAPQX! 007.000");
	EXPECT_EQ(text.substr(16), textBody(g));

	// write() does not correct the name by itself: after m_binary changes, adjustFileName() has to
	// be called first, or the extension no longer matches and the write is refused.
	g.m_binary = true;
	expectThrowWith([&] { g.write(); },
		"Invalid filename (extension) of geometry file '" + dir.path("geometry.g6a") + "', should have been '"
		+ dir.path("geometry.g6b") + "'!\n");
	g.adjustFileName();
	g.write();
	const std::string bin = readFile(dir.path("geometry.g6b"));
	EXPECT_EQ(bin.substr(0, 8), "K6GBPQX!");
	EXPECT_EQ(bin[8], 7);
	EXPECT_EQ(bin.substr(9, 7), std::string(7, '\0'));
	EXPECT_EQ(bin.substr(16), binaryBody(g));

	// a failing write leaves the existing file and no temporary file behind
	g.m_sidesVector.clear();
	expectThrowWith([&] { g.write(); }, "Error writing binary geometry file");
	EXPECT_EQ(readFile(dir.path("geometry.g6b")), bin);
	// The two entries are geometry.g6a and geometry.g6b; a leftover temporary file would be a
	// third.
	EXPECT_EQ(dir.entries().size(), 2u);
}


/*! A run after its output folder was backed up with hard links writes the geometry anew; the
	backup's file keeps its bytes. */
TEST(GeoFile, WriteLeavesAHardLinkedBackup) {
	ScratchDir dir;
	GeoFile g = makeGeometry(2, 3);
	g.m_binary = false;
	g.m_filename = dir.path("geometry.g6a");
	g.write();
	// Both names now refer to the same file on disk, so writing into it in place would change the
	// backup too.
	std::filesystem::create_hard_link(dir.path("geometry.g6a"), dir.path("backup.g6a"));
	const std::string before = readFile(dir.path("backup.g6a"));
	// Other dimensions make the new content differ from the old, otherwise an overwritten backup
	// would go unnoticed.
	g = makeGeometry(3, 2);
	g.m_binary = false;
	g.m_filename = dir.path("geometry.g6a");
	ASSERT_NO_THROW(g.write());
	EXPECT_EQ(readFile(dir.path("backup.g6a")), before);
	EXPECT_EQ(readFile(dir.path("geometry.g6a")).substr(16), textBody(g));
	// A link count of 1 shows that the name now belongs to a new file no longer shared with the
	// backup.
	EXPECT_EQ(std::filesystem::hard_link_count(dir.path("geometry.g6a")), 1u);
}


TEST(GridCoordinates, OutlineOfMaterials) {
	// one material in a 3 x 2 rectangle: four outer segments, no material segments
	GeoFile g = makeGeometry(3, 2);
	for (GeoFile::ElementGeometry & e : g.m_elementsVector)
		e.m_matIdx = 0;
	TABLO::GridCoordinates gc;
	EXPECT_TRUE(gc.isEmpty());
	gc.update(g);
	EXPECT_TRUE(gc.m_verticalMaterialLines.empty());
	EXPECT_TRUE(gc.m_horizontalMaterialLines.empty());
	ASSERT_EQ(gc.m_verticalBorderLines.size(), 2u);
	ASSERT_EQ(gc.m_horizontalBorderLines.size(), 2u);
	const TABLO::GridCoordinates::Segment & right = gc.m_verticalBorderLines[1];
	// The widths add up to 0.025 + 0.05 + 0.075 = 0.15. The edges of both rows are joined into one
	// segment, which runs over the full height of 1/3 + 4/3.
	EXPECT_DOUBLE_EQ(right.m_position, 0.15);
	EXPECT_DOUBLE_EQ(right.m_start, 0);
	EXPECT_DOUBLE_EQ(right.m_end, 1.0 / 3 + 4.0 / 3);
	EXPECT_DOUBLE_EQ(gc.m_horizontalBorderLines[0].m_end, 0.15);

	// two materials side by side add one vertical material segment
	GeoFile two = makeGeometry(2, 2);
	// update() is called again on the same object and must start from empty lists; otherwise the
	// border lines of the first geometry would be counted as well.
	gc.update(two);
	ASSERT_EQ(gc.m_verticalMaterialLines.size(), 1u);
	EXPECT_DOUBLE_EQ(gc.m_verticalMaterialLines[0].m_position, 0.025);
	EXPECT_TRUE(gc.m_horizontalMaterialLines.empty());
	EXPECT_EQ(gc.m_verticalBorderLines.size(), 2u);
	// outer borders run on across the change of material
	EXPECT_EQ(gc.m_horizontalBorderLines.size(), 2u);

	// a missing element (hole) makes its neighbours' edges border edges; elements outside the grid are ignored
	two.m_elementsVector[3].m_number = std::numeric_limits<std::uint32_t>::max();
	two.m_elementsVector[2].m_i = 7;
	gc.update(two);
	EXPECT_TRUE(gc.m_verticalMaterialLines.empty());
	EXPECT_EQ(gc.m_xUnit.name(), "m");
}


TEST(GeoFile, TextAndBinaryFormsReadBackEqual) {
	// numbers that both forms hold exactly
	GeoFile g = makeGeometry(4, 2);
	// Sums of powers of two with few digits survive both the 6-digit widths and the 12-digit
	// coordinates of the text form, so exact comparison is possible.
	g.m_grid.m_xWidths = { 0.25, 0.5, 0.25, 0.125 };
	g.m_grid.m_yWidths = { 0.5, 0.25 };
	const double xStart[] = { 0, 0.25, 0.75, 1 };
	// (the two-dimensional text lines carry no z coordinate)
	for (GeoFile::ElementGeometry & e : g.m_elementsVector) {
		e.m_x = xStart[e.m_i] + g.m_grid.m_xWidths[e.m_i] / 2;
		// Chosen to be exact, not to be the row's centre: row 1 gets 1.125 although the grid is
		// just 0.75 high. The readers check indices against the grid, not coordinates.
		e.m_y = 0.125 + e.m_j;
		// makeGeometry sets 0.5, which the binary form would bring back but the text form would
		// not, and the byte comparison below would then fail.
		e.m_z = 0;
	}
	for (GeoFile::SideGeometry & s : g.m_sidesVector) {
		s.m_x = xStart[s.m_i];
		s.m_y = 0.125 + s.m_j;
	}
	const GeoFile t = parseText(textBody(g));
	const GeoFile b = readBinary(binaryBody(g));
	ASSERT_EQ(t.m_materialsVector.size(), b.m_materialsVector.size());
	for (std::size_t m = 0; m < t.m_materialsVector.size(); ++m) {
		EXPECT_EQ(t.m_materialsVector[m].m_ID, b.m_materialsVector[m].m_ID);
		EXPECT_EQ(t.m_materialsVector[m].m_color.toARGB(), b.m_materialsVector[m].m_color.toARGB());
		// The text parser leaves a blank behind the last word of a name, the binary reader does
		// not.
		EXPECT_EQ(t.m_materialsVector[m].m_name, b.m_materialsVector[m].m_name + " ");
	}
	EXPECT_EQ(t.m_grid.m_xWidths, b.m_grid.m_xWidths);
	EXPECT_EQ(t.m_grid.m_yWidths, b.m_grid.m_yWidths);
	EXPECT_EQ(t.m_grid.m_zWidths, b.m_grid.m_zWidths);
	EXPECT_EQ(t.m_grid.m_gridType, b.m_grid.m_gridType);
	ASSERT_EQ(t.m_elementsVector.size(), b.m_elementsVector.size());
	EXPECT_EQ(0, std::memcmp(t.m_elementsVector.data(), b.m_elementsVector.data(),
		t.m_elementsVector.size() * sizeof(GeoFile::ElementGeometry)));
	ASSERT_EQ(t.m_sidesVector.size(), b.m_sidesVector.size());
	// Compared field by field without z, because the sides keep z = 0.5 from makeGeometry and the
	// two-dimensional text lines do not carry it.
	for (std::size_t s = 0; s < t.m_sidesVector.size(); ++s) {
		EXPECT_EQ(t.m_sidesVector[s].m_x, b.m_sidesVector[s].m_x);
		EXPECT_EQ(t.m_sidesVector[s].m_y, b.m_sidesVector[s].m_y);
		EXPECT_EQ(t.m_sidesVector[s].m_i, b.m_sidesVector[s].m_i);
		EXPECT_EQ(t.m_sidesVector[s].m_j, b.m_sidesVector[s].m_j);
		EXPECT_EQ(t.m_sidesVector[s].m_orientation, b.m_sidesVector[s].m_orientation);
	}
}
