// Geometry files written by the result-file library, read back as the editor reads them.

#include <TABLO/GeoFile.h>

#include <filesystem>

#include <ZEK/Exception.h>

#include "EditSideTestSupport.h"

namespace {

using KorvinaTest::ScratchDir;
using edittest::readFile;

/*! nx x ny elements, left half material 0, right half material 1, one side per element. */
TABLO::GeoFile makeGeometry(unsigned int nx, unsigned int ny) {
	// The IDs 4 and 17 differ from the list positions 0 and 1, so a mix-up between an ID and
	// m_matIdx, which is a position, would not go unnoticed.
	TABLO::GeoFile g;
	g.m_version = 7;
	TABLO::GeoFile::MaterialData m1;
	m1.m_ID = 4;
	m1.m_color = ZEK::Color(200, 10, 30, 255);
	m1.m_name = "Brick";
	TABLO::GeoFile::MaterialData m2;
	m2.m_ID = 17;
	m2.m_color = ZEK::Color(0, 0, 255, 128);
	m2.m_name = "Mineral wool";
	g.m_materialsVector = { m1, m2 };
	// The widths repeat after four columns. The row heights below grow, 0.5, 1.5, 2.5 for three
	// rows, so a reversed order can be seen.
	const double xWidths[] = { 0.025, 0.05, 0.075, 0.1 };
	for (unsigned int i = 0; i < nx; ++i)
		g.m_grid.m_xWidths.push_back(xWidths[i % 4]);
	for (unsigned int j = 0; j < ny; ++j)
		g.m_grid.m_yWidths.push_back(0.5 + j);
	g.m_grid.m_zWidths = { 1 };
	// x and y hold the lower edge of the current column and row. The first column is centred at
	// 0.0125; the second starts at 0.025 and is centred at 0.05.
	double x = 0;
	for (unsigned int i = 0; i < nx; ++i) {
		double y = 0;
		for (unsigned int j = 0; j < ny; ++j) {
			TABLO::GeoFile::ElementGeometry e;
			// Taken before the element is appended, so it equals the position in the list. Rows
			// run fastest: with three rows, column 2, row 1 gets 2 * 3 + 1 = 7.
			e.m_number = static_cast<std::uint32_t>(g.m_elementsVector.size());
			e.m_x = x + g.m_grid.m_xWidths[i] / 2;
			e.m_y = y + g.m_grid.m_yWidths[j] / 2;
			e.m_z = 0.5;
			e.m_i = i;
			e.m_j = j;
			// Integer division: with four columns, 0 and 1 get the first material, 2 and 3 the
			// second.
			e.m_matIdx = (i < nx / 2) ? 0 : 1;
			g.m_elementsVector.push_back(e);
			TABLO::GeoFile::SideGeometry s;
			s.m_number = e.m_number;
			s.m_x = x;
			s.m_y = e.m_y;
			s.m_z = 0.5;
			s.m_i = i;
			s.m_j = j;
			g.m_sidesVector.push_back(s);
			y += g.m_grid.m_yWidths[j];
		}
		x += g.m_grid.m_xWidths[i];
	}
	return g;
}

/*! Writes the geometry in the chosen form; returns the path. */
std::string writeGeometry(const ScratchDir & dir, TABLO::GeoFile g, bool binary) {
	// g is a copy, so the caller's geometry keeps its own form and name. Both must be set before
	// write(), which takes no arguments.
	g.m_binary = binary;
	g.m_filename = ZEK::Path(dir.path(binary ? "geo.g6b" : "geo.g6a"));
	g.write();
	return g.m_filename.str();
}

/*! Replaces the major version in the header of a written file. */
void setMajorVersion(const std::string & path, bool binary, unsigned int major) {
	// The text header has eight characters, a blank and three digits from position 9, so 6 becomes
	// "006" and 12 would become "012"; a number of 100 or more would no longer fit. In the binary
	// form the single byte at offset 8 is replaced. The file keeps its length either way.
	std::string bytes = readFile(path);
	if (binary)
		bytes[8] = static_cast<char>(major);
	else
		bytes.replace(9, 3, (major < 10 ? "00" : "0") + std::to_string(major));
	// The temporary stream closes at the end of the statement, so the file is complete before it
	// is read again. Binary mode keeps the bytes from being converted.
	std::ofstream(path, std::ios::binary) << bytes;
}

std::string readError(const std::string & path) {
	// If reading succeeds the result is an empty text, which then fails the caller's comparison
	// with a message.
	TABLO::GeoFile g;
	try {
		g.read(path);
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(ex.messageStack().back().m_location.empty(), false);
		return ex.what();
	}
	return std::string();
}

} // namespace


TEST(GeoFileRead, TextAndBinaryVersion7) {
	ScratchDir dir;
	const TABLO::GeoFile original = makeGeometry(4, 3);
	for (bool binary : { false, true }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		const std::string path = writeGeometry(dir, original, binary);
		TABLO::GeoFile g;
		g.m_materialsVector.resize(7);	// replaced, not appended to
		g.read(path);
		EXPECT_EQ(g.m_version, 7);
		EXPECT_EQ(g.m_binary, binary);
		EXPECT_EQ(g.m_filename.str(), path);
		ASSERT_EQ(g.m_materialsVector.size(), 2u);
		EXPECT_EQ(g.m_materialsVector[1].m_ID, 17);
		EXPECT_EQ(g.m_materialsVector[1].m_color.toARGB(), original.m_materialsVector[1].m_color.toARGB());
		EXPECT_EQ(g.m_grid.m_xWidths, original.m_grid.m_xWidths);
		EXPECT_EQ(g.m_grid.m_yWidths, original.m_grid.m_yWidths);
		ASSERT_EQ(g.m_elementsVector.size(), original.m_elementsVector.size());
		for (std::size_t e = 0; e < g.m_elementsVector.size(); ++e) {
			EXPECT_EQ(g.m_elementsVector[e].m_i, original.m_elementsVector[e].m_i);
			EXPECT_EQ(g.m_elementsVector[e].m_j, original.m_elementsVector[e].m_j);
			EXPECT_EQ(g.m_elementsVector[e].m_matIdx, original.m_elementsVector[e].m_matIdx);
		}
		EXPECT_EQ(g.m_sidesVector.size(), original.m_sidesVector.size());
		// the outline was derived: a material border and the outer border
		EXPECT_FALSE(g.m_gridCoordinates.isEmpty());
		EXPECT_FALSE(g.m_gridCoordinates.firstAndThirdEmpty());
		EXPECT_FALSE(g.m_gridCoordinates.m_verticalMaterialLines.empty());
	}
}


TEST(GeoFileRead, Version6TurnsTheYDirection) {
	ScratchDir dir;
	const TABLO::GeoFile original = makeGeometry(2, 3);
	for (bool binary : { false, true }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		const std::string path = writeGeometry(dir, original, binary);
		// The body stays as written for version 7, just the header now says 6. The reader must
		// therefore mirror the rows: of three rows, 0 becomes 2 and 1 stays, and the heights come
		// back as 2.5, 1.5, 0.5.
		setMajorVersion(path, binary, 6);
		TABLO::GeoFile g;
		g.read(path);
		EXPECT_EQ(g.m_version, 6);
		ASSERT_EQ(g.m_elementsVector.size(), original.m_elementsVector.size());
		for (std::size_t e = 0; e < g.m_elementsVector.size(); ++e)
			EXPECT_EQ(g.m_elementsVector[e].m_j, 2 - original.m_elementsVector[e].m_j);
		EXPECT_EQ(g.m_grid.m_yWidths, (std::vector<double>{ 2.5, 1.5, 0.5 }));
	}
}


TEST(GeoFileRead, Failures) {
	ScratchDir dir;
	EXPECT_EQ(readError(dir.path("none.g6a")), "Couldn't open geometry file '" + dir.path("none.g6a") + "'.");

	const TABLO::GeoFile original = makeGeometry(2, 2);
	std::string path = writeGeometry(dir, original, false);
	setMajorVersion(path, false, 5);
	EXPECT_EQ(readError(path), "Unknown file version, not able to read this format!");
	path = writeGeometry(dir, original, true);
	setMajorVersion(path, true, 5);
	EXPECT_EQ(readError(path), "Unknown major file version, not able to read this format!");
	setMajorVersion(path, true, 8);
	EXPECT_EQ(readError(path), "Unknown major file version, not able to read this format!");

	// a result file is no geometry file
	EXPECT_EQ(readError(dir.write("result.k6o", "K6OAPQX! 007.000\nHEADER\n")), "Invalid magic header or unknown file format.");
	// The first four characters are right here, so the check gets as far as the second half of the
	// identifier.
	EXPECT_EQ(readError(dir.write("wrong.g6a", "K6GAXXXX 007.000\n")), "Wrong second magic number!");
}


TEST(GeoFileRead, GeometryWithoutElementsHasNoOutline) {
	ScratchDir dir;
	// the text body with its element and side tables left out
	const std::string text = readFile(writeGeometry(dir, makeGeometry(2, 2), false));
	// Without a match, substr with npos would copy the whole file and the test would run on an
	// uncut geometry, hence the assertion.
	const std::size_t elements = text.find("TABLE  ELEMENT_GEOMETRY");
	ASSERT_NE(elements, std::string::npos) << text;
	const std::string path = dir.write("noelements.g6a", text.substr(0, elements));
	TABLO::GeoFile g;
	g.read(path);
	EXPECT_TRUE(g.m_elementsVector.empty());
	EXPECT_EQ(g.m_grid.m_xWidths.size(), 2u);
	EXPECT_TRUE(g.m_gridCoordinates.isEmpty());
	EXPECT_TRUE(g.m_gridCoordinates.firstAndThirdEmpty());
}


TEST(GeoFileRead, OutlineTests) {
	TABLO::GridCoordinates c;
	EXPECT_TRUE(c.isEmpty());
	EXPECT_TRUE(c.firstAndThirdEmpty());
	// Horizontal lines alone make the outline non-empty but leave firstAndThirdEmpty() true; that
	// one depends on the two vertical lists.
	c.m_horizontalMaterialLines.push_back(TABLO::GridCoordinates::Segment());
	c.m_horizontalBorderLines.push_back(TABLO::GridCoordinates::Segment());
	EXPECT_FALSE(c.isEmpty());
	EXPECT_TRUE(c.firstAndThirdEmpty());
	c.m_verticalBorderLines.push_back(TABLO::GridCoordinates::Segment());
	EXPECT_FALSE(c.firstAndThirdEmpty());
	// Cleared so that the vertical material lines are tested on their own.
	c.m_verticalBorderLines.clear();
	c.m_verticalMaterialLines.push_back(TABLO::GridCoordinates::Segment());
	EXPECT_FALSE(c.firstAndThirdEmpty());
}
