/*
 * Exercises how an Assignment is read from XML, checked against a grid, turned into text and
 * copied. For reading, XML text is parsed by XmlFixture and its root goes to readXML; the
 * resulting fields, or the full chain of thrown messages, are compared. For checking, the fields
 * are set by hand and checkParameters runs against a Disc of known cell counts. A message chain
 * runs from the cause to the outermost context, so a lost or extra wrapping level fails a test.
 */
#include <gtest/gtest.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;
using Chain = std::vector<std::string>;

namespace {

// The fixture ends with this function, so the returned assignment has to hold its own data and
// keep nothing that points into the parsed document.
Assignment readAssignment(const std::string & xml) {
	XmlFixture f(xml);
	Assignment a;
	a.readXML(f.root());
	return a;
}

/*! A discretisation of nx x ny x nz widths of 0.1 m. */
Disc disc(unsigned int nx, unsigned int ny, unsigned int nz) {
	Disc d;
	// One width is one cell, so nx widths allow x indexes 0 to nx - 1; ten widths allow 0 to 9.
	d.XSteps.m_data.assign(nx, 0.1);
	d.YSteps.m_data.assign(ny, 0.1);
	d.ZSteps.m_data.assign(nz, 0.1);
	return d;
}

} // namespace


TEST(Assignment, ReadsAllChildren) {
	const Assignment a = readAssignment(
		"<Assignment type=\"Material\" location=\"Element\">\n"
		"  <Reference>Brick</Reference>\n"
		"  <Name>first</Name>\n"
		"  <AssignmentName>wall</AssignmentName>\n"
		"  <Range>0 0 9 4</Range>\n"
		"  <ZEK:Point3D id=\"3\" hint=\"x\">0.1 0.2 0.3</ZEK:Point3D>\n"
		"  <Mapping>UserMatrix</Mapping>\n"
		"  <DirectionRotationMatrix>\n"
		"    <Item><RotationMatrixInstance elementID=\"4\">[1,0,0;0,1,0;0,0,1]</RotationMatrixInstance></Item>\n"
		"    <Item><RotationMatrixInstance elementID=\"-2\">[0,1;1,0]</RotationMatrixInstance></Item>\n"
		"    <Item><RotationMatrixInstance elementID=\"4\">[2]</RotationMatrixInstance></Item>\n"
		"  </DirectionRotationMatrix>\n"
		"</Assignment>");
	EXPECT_EQ(a.m_type, Assignment::AT_Material);
	EXPECT_EQ(a.m_location, Assignment::AL_Element);
	EXPECT_EQ(a.m_reference, "Brick");
	EXPECT_EQ(a.m_name, "wall"); // the later of Name and AssignmentName wins
	EXPECT_EQ(a.m_range.toString(), "0 0 9 4");
	EXPECT_DOUBLE_EQ(a.m_x, 0.1);
	EXPECT_DOUBLE_EQ(a.m_y, 0.2);
	EXPECT_DOUBLE_EQ(a.m_z, 0.3);
	EXPECT_EQ(a.m_anisotropyInitType, Assignment::UserMatrix);
	// Three items carry only two element IDs, 4 and -2, hence two entries. A negative ID is a
	// valid key.
	ASSERT_EQ(a.m_rotationMatrices.size(), 2u);
	// the later matrix for element 4 replaces the first; it keeps the zero 3 x 3 start, resized to 1 x 1
	const DenseMatrix & m4 = a.m_rotationMatrices.at(4);
	EXPECT_EQ(m4.m_rows, 1u);
	EXPECT_EQ(m4.m_cols, 1u);
	EXPECT_EQ(m4(0, 0), 2);
	// Semicolons separate rows and commas separate columns, so "[0,1;1,0]" becomes 2 x 2 with its
	// ones off the diagonal.
	const DenseMatrix & m2 = a.m_rotationMatrices.at(-2);
	EXPECT_EQ(m2.m_rows, 2u);
	EXPECT_EQ(m2(0, 1), 1);
	EXPECT_EQ(m2(1, 1), 0);
}


TEST(Assignment, ReadErrors) {
	struct Case {
		const char *	xml;
		Chain			chain;
	};
	const Case CASES[] = {
		{ "<Assignment location=\"Element\"/>", {"Expected 'type' attribute in Assignment."} },
		{ "<Assignment type=\"Material\"/>", {"Expected 'location' attribute in Assignment."} },
		{ "<Assignment type=\"Stuff\" location=\"Element\"/>",
		  {"Invalid value 'Stuff' of 'type': allowed are "
			"'Material', 'Interface', 'InitialCondition', 'FieldCondition', 'ContactCondition', 'Output'.",
		   "Invalid value for 'type' attribute in Assignment."} },
		{ "<Assignment type=\"Material\" location=\"Inside\"/>",
		  {"Invalid value 'Inside' of 'location': allowed are "
			"'Element', 'Left', 'Right', 'Bottom', 'Top', 'Back', 'Front', 'Coordinate'.",
		   "Invalid value for 'location' attribute in Assignment."} },
		{ "<Assignment type=\"Interface\" location=\"Element\"/>",
		  {"Invalid location for assignment of type 'Interface'.", "Invalid value for 'location' attribute in Assignment."} },
		{ "<Assignment type=\"ContactCondition\" location=\"Element\"/>",
		  {"Invalid location for assignment of type 'ContactCondition'.",
		   "Invalid value for 'location' attribute in Assignment."} },
		{ "<Assignment type=\"Material\" location=\"Element\"><Size>3</Size></Assignment>",
		  {"Unknown XML tag with name 'Size' in Assignment element.", "Error reading element 'Size' in Assignment element."} },
		{ "<Assignment type=\"Material\" location=\"Element\"><Range>1 2 3</Range></Assignment>",
		  {"Error reading range '1 2 3': a range is 4 cell indexes (left bottom right top) or 6 (left bottom back "
		   "right top front), not 3.", "Error reading element 'Range' in Assignment element."} },
		{ "<Assignment type=\"Material\" location=\"Element\"><Mapping>XYZ</Mapping></Assignment>",
		  {"Invalid value 'XYZ' of 'Mapping': allowed are 'UUU', 'VVV', 'WWW', 'UVV', 'UUV', 'UVU', 'VUU', 'VUV', 'VVU', 'UVW', 'UWV', 'VUW', 'VWU', 'WUV', 'WVU', 'UserMatrix'.",
		   "Error reading element 'Mapping' in Assignment element."} },
		{ "<Assignment type=\"Material\" location=\"Element\">\n<ZEK:Point3D>1 2</ZEK:Point3D></Assignment>",
		  {"Error in XML file, line 2: Invalid value/encoding '1 2' of ZEK:Point3D value.\n"
		   "Error reading element 'ZEK:Point3D in Assignment element."} },
		{ "<Assignment type=\"Material\" location=\"Element\"><DirectionRotationMatrix>"
		  "<Item><RotationMatrixInstance elementID=\"x\">[1]</RotationMatrixInstance></Item>"
		  "</DirectionRotationMatrix></Assignment>",
		  {"Could not convert 'x' into value.", "Error reading element 'DirectionRotationMatrix' in Assignment element."} },
		{ "<Assignment type=\"Material\" location=\"Element\"><DirectionRotationMatrix>\n"
		  "<Item><Matrix elementID=\"1\">[1]</Matrix></Item>"
		  "</DirectionRotationMatrix></Assignment>",
		  {"Error in XML file, line 2: Missing child element 'RotationMatrixInstance'.\n"
		   "Error reading element 'DirectionRotationMatrix in Assignment element."} },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.xml);
		// Parsing happens outside the lambda, so only what readXML throws can enter the compared
		// chain.
		XmlFixture f(c.xml);
		Assignment a;
		EXPECT_EQ(thrownChain([&]() { a.readXML(f.root()); }), c.chain);
	}
}


TEST(Assignment, CheckAgainstDiscretisation) {
	const Disc d = disc(10, 5, 1);
	const std::string outer = "Assignment with name 'Brick' and range '%1' has invalid parameters.";
	struct Case {
		// The order is that of Range::set: left, bottom, back, right, top, front.
		unsigned int	r[6];
		const char *	error;	// nullptr: passes
	};
	// The last valid index is one below the cell count: with 10 x 5 x 1 cells, right = 9 passes
	// and right = 10 fails. Where both ends of an axis are outside, as with left = right = 10, the
	// lower end is reported. A range that was never set fails at 'left'.
	const Case CASES[] = {
		{ {0, 0, 0, 9, 4, 0}, nullptr },
		{ {10, 0, 0, 10, 4, 0}, "Invalid attribute 'left' in Range." },
		{ {0, 0, 0, 10, 4, 0}, "Invalid attribute 'right' in Range." },
		{ {0, 5, 0, 9, 5, 0}, "Invalid attribute 'bottom' in Range." },
		{ {0, 0, 0, 9, 5, 0}, "Invalid attribute 'top' in Range." },
		{ {0, 0, 1, 9, 4, 1}, "Invalid attribute 'back' in Range." },
		{ {0, 0, 0, 9, 4, 1}, "Invalid attribute 'front' in Range." },
		{ {Range::NOT_SET, Range::NOT_SET, Range::NOT_SET, Range::NOT_SET, Range::NOT_SET, Range::NOT_SET},
		  "Invalid attribute 'left' in Range." },
	};
	for (const Case & c : CASES) {
		Assignment a;
		a.m_reference = "Brick";
		// This has to be a location other than AL_Coordinate, because for that one the range is
		// not examined and the range cases would not throw as expected.
		a.m_location = Assignment::AL_Left;
		a.m_range.set(c.r[0], c.r[1], c.r[2], c.r[3], c.r[4], c.r[5]);
		SCOPED_TRACE(a.m_range.toString());
		if (c.error == nullptr) {
			EXPECT_NO_THROW(a.checkParameters(d));
			continue;
		}
		const std::string rangeText = a.m_range.toString();
		EXPECT_EQ(thrownChain([&]() { a.checkParameters(d); }),
				  (Chain{c.error, "Assignment with name 'Brick' and range '" + rangeText + "' has invalid parameters."}));
	}
}


TEST(Assignment, CheckCoordinates) {
	const Disc d = disc(1, 1, 1);
	Assignment a;
	a.m_reference = "P";
	a.m_location = Assignment::AL_Coordinate;
	// The whole grid is only 0.1 m wide, so x = 5 also shows that a point has no upper limit here.
	a.m_x = 5; // the range (never set) is not examined for points
	EXPECT_NO_THROW(a.checkParameters(d));
	// Every ordered comparison with NaN is false, so a check written as "x < 0" would let it
	// through; this case keeps the check in a form that refuses NaN.
	const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
	struct Case { double x, y, z; const char * error; };
	// The second case has both y and z negative and expects y, which fixes the order in which the
	// coordinates are reported.
	const Case CASES[] = {
		{ -0.001, 0, 0, "Invalid x-coordinate." },
		{ 0, -1, -1, "Invalid y-coordinate." },
		{ 0, 0, -1, "Invalid z-coordinate." },
		{ NAN_VALUE, 0, 0, "Invalid x-coordinate." },
	};
	for (const Case & c : CASES) {
		a.m_x = c.x;
		a.m_y = c.y;
		a.m_z = c.z;
		const Chain chain = thrownChain([&]() { a.checkParameters(d); });
		// This must stop the test on a wrong size, since chain[0] of an empty chain would be an
		// invalid access.
		ASSERT_EQ(chain.size(), 2u);
		EXPECT_EQ(chain[0], c.error);
	}
}


TEST(Assignment, RangeAndLocationString) {
	Assignment a;
	a.m_range.set(0, 0, 0, 9, 4, 0);
	a.m_location = Assignment::AL_Left;
	EXPECT_EQ(a.rangeAndLocationString(), "[0, 0, 0] - [9, 4, 0] : Left");
	// 'Element' means the cells themselves and adds no suffix, unlike a side such as 'Left'.
	a.m_location = Assignment::AL_Element;
	EXPECT_EQ(a.rangeAndLocationString(), "[0, 0, 0] - [9, 4, 0]");
}


TEST(Assignment, DefaultsAndCopy) {
	Assignment a;
	// NUM_AT follows the six real types and so doubles as the "not set" value of a new assignment.
	EXPECT_EQ(a.m_type, Assignment::NUM_AT);
	EXPECT_EQ(int(Assignment::NUM_AT), 6);
	EXPECT_EQ(a.m_anisotropyInitType, Assignment::UUU);
	EXPECT_EQ(a.m_range.m_front, Range::NOT_SET);
	DenseMatrix m;
	matrixFromText("[1,2;3,4]", m);
	a.m_rotationMatrices[3] = m;
	const Assignment b = a; // copies carry the matrices
	// The change comes after the copy: a now holds 9 at (0, 0), and b must still hold 1, so the
	// two may not share matrix storage.
	a.m_rotationMatrices[3](0, 0) = 9;
	EXPECT_EQ(b.m_rotationMatrices.at(3)(0, 0), 1);
}
