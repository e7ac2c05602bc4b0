// The 3D export geometry: blocks, sides, inset condition boxes, name colours and output summaries.
#include <gtest/gtest.h>

#include <cmath>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include "X3D_KorvinaGeometrie.h"
#include "View3dTestProjects.h"

using KORVINA::Assignment;
using View3dTest::addMaterial;
using View3dTest::assign;
using View3dTest::gridProject;

namespace {

// Six elements of 0.1 in one direction: valid indices are 0 to 5, and 6 is the first one outside.
const std::vector<double> TENTHS(6, 0.1);

// The first three numbers are the first element in x, y and z, the last three the last element.
// Both ends belong to the range, so 1 to 3 in x means three elements.
Assignment rangeAssignment(unsigned int l, unsigned int b, unsigned int k, unsigned int r, unsigned int t,
	unsigned int f, Assignment::location_t location = Assignment::AL_Element)
{
	Assignment a;
	a.m_type = Assignment::AT_Interface;
	a.m_location = location;
	a.m_reference = "ref";
	a.m_range.set(l, b, k, r, t, f);
	return a;
}

/*! The world point of the plane's local point (a, b, 0). */
std::array<double, 3> worldPoint(const X3D_KorvinaGeometrie::Plane & p, double a, double b) {
	// Repeats in the test what a viewer does with a plane: rotate around the axis, then move. The
	// rotation is Rodrigues' formula, v cos + (k x v) sin + k (k . v)(1 - cos). With the axis (1,
	// 0, 0) and the angle 1.57, the point (0, 0.1) goes to about (0, 0, 0.1).
	std::array<double, 3> k = p.m_rotationAxis;
	const double len = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
	const std::array<double, 3> v = {{a, b, 0}};
	std::array<double, 3> r = v;
	// A zero axis means no rotation; without this test the division by its length would give NaN.
	// The formula needs a unit axis, hence the normalisation.
	if (len > 0) {
		for (double & c : k) c /= len;
		const double cs = std::cos(p.m_rotationAngle), sn = std::sin(p.m_rotationAngle);
		const double dot = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
		const std::array<double, 3> cross = {{k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]}};
		for (int i = 0; i < 3; ++i)
			r[i] = v[i] * cs + cross[i] * sn + k[i] * dot * (1 - cs);
	}
	// Origin and offset are added after the rotation, so neither of them is turned.
	return {{p.m_origin[0] + p.m_offset[0] + r[0], p.m_origin[1] + p.m_offset[1] + r[1], p.m_origin[2] + p.m_offset[2] + r[2]}};
}

} // namespace


TEST(X3D_KorvinaGeometrie, BoxOfARangeStartsAtTheWidthsBeforeIt) {
	const X3D_KorvinaGeometrie::Box box = boxFromAssignment(rangeAssignment(1, 0, 0, 3, 1, 0), TENTHS, TENTHS, TENTHS,
		ZEK::Color(1, 2, 3));
	EXPECT_NEAR(box.m_size[0], 0.3, 1e-12);
	EXPECT_NEAR(box.m_size[1], 0.2, 1e-12);
	EXPECT_NEAR(box.m_size[2], 0.1, 1e-12);
	// Only element 0 lies before the range, so the box starts at 0.1. Its size covers the elements
	// 1, 2 and 3.
	EXPECT_NEAR(box.m_origin[0], 0.1, 1e-12);
	EXPECT_EQ(box.m_origin[1], 0);
	EXPECT_EQ(box.m_origin[2], 0);
	EXPECT_EQ(box.m_firstElement, (std::array<std::int64_t, 3>{{1, 0, 0}}));
	EXPECT_EQ(box.m_name, "ref");
	EXPECT_EQ(box.m_color.m_blue, 3);

	// unequal widths: the start sums the widths below, the extent the widths of the range
	const std::vector<double> widths = { 0.5, 0.25, 0.125, 2 };
	EXPECT_EQ(getDistance(widths, 0), 0);
	// The element at the index itself is not included: 0.5 + 0.25 + 0.125 = 0.875. These widths
	// are exact binary fractions, so the sums can be compared without a tolerance.
	EXPECT_EQ(getDistance(widths, 3), 0.875);
	const X3D_KorvinaGeometrie::Box mixed = boxFromAssignment(rangeAssignment(1, 0, 3, 2, 3, 3), widths, widths, widths,
		ZEK::Color());
	EXPECT_EQ(mixed.m_origin, (std::array<double, 3>{{0.5, 0, 0.875}}));
	// x takes 0.25 + 0.125, y all four widths and z only the last one, 2.
	EXPECT_EQ(mixed.m_size, (std::array<double, 3>{{0.375, 2.875, 2}}));
}


TEST(X3D_KorvinaGeometrie, RangeBeyondTheGridIsOutOfRange) {
	// An index equal to the number of widths is refused, although the sum of all widths would
	// exist. The expected text joins the message and its source with a bar.
	EXPECT_EQ(KorvinaTest::thrownMessage([] { getDistance(TENTHS, 6); }), "Index is out of Range.|[getDistance]");
	// the last index, not only the first, must lie inside the grid
	EXPECT_EQ(KorvinaTest::thrownMessage([] {
		boxFromAssignment(rangeAssignment(0, 0, 0, 6, 0, 0), TENTHS, TENTHS, TENTHS, ZEK::Color()); }),
		"Index is out of Range.|[getDistance]");
	KORVINA::Project p = gridProject(2, 2, 2);
	addMaterial(p, "Brick", ZEK::Color(200, 0, 0));
	assign(p, Assignment::AT_Material, "Brick", 0, 0, 0, 1, 1, 1);
	// The upper y index 2 is one past a grid of two elements. The material above is valid, so the
	// error has to come from the interface.
	assign(p, Assignment::AT_Interface, "Outside", 0, 0, 0, 1, 2, 1, Assignment::AL_Left);
	X3D_KorvinaGeometrie g;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { g.convertK6pToX3D(p); }), "Index is out of Range.|[getDistance]");

	// a material range beyond the grid, or never set, is refused before the blocks are merged
	for (unsigned int right : { 2u, KORVINA::Range::NOT_SET }) {
		// A fresh project for each bad index. The value 2 is just outside the grid, and NOT_SET
		// must be caught by the same check instead of being used as an index.
		KORVINA::Project q = gridProject(2, 2, 2);
		addMaterial(q, "Brick", ZEK::Color(200, 0, 0));
		assign(q, Assignment::AT_Material, "Brick", 0, 0, 0, right, 1, 1);
		EXPECT_EQ(KorvinaTest::thrownMessage([&] { g.convertK6pToX3D(q); }), "Index is out of Range.|[getDistance]")
			<< right;
	}
	KORVINA::Project unset = gridProject(2, 2, 2);
	addMaterial(unset, "Brick", ZEK::Color(200, 0, 0));
	// A default assignment whose range is never set, unlike the loop above, where just one index
	// is bad.
	unset.m_assignments.m_assignments.push_back(Assignment());
	unset.m_assignments.m_assignments.back().m_type = Assignment::AT_Material;
	unset.m_assignments.m_assignments.back().m_reference = "Brick";
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { g.convertK6pToX3D(unset); }), "Index is out of Range.|[getDistance]");
}


TEST(X3D_KorvinaGeometrie, InsetShrinksEachExtentButNotBelowOneMillimetre) {
	struct Case { double size, fraction, expectedSize, expectedShift; };
	// Without a limit the size becomes size * (1 - 2 * fraction) and the shift size * fraction:
	// 1.0 with 0.02 gives 0.96 and 0.02. A fraction of 0.4 is cut to 0.25, which leaves half the
	// size. The floor of 0.001 changes the size but not the shift.
	const Case cases[] = {
		{ 1.0, 0.02, 0.96, 0.02 },
		{ 0.01, 0.02, 0.0096, 0.0002 },
		{ 0.002, 0.02, 0.00192, 0.00004 },
		{ 0.001, 0.02, 0.001, 0.00002 },	// 0.00096 would be thinner than 1 mm
		{ 1.0, 0.4, 0.5, 0.25 },			// never more than a quarter from each side
		{ 0.0, 0.03, 0.001, 0.0 },
	};
	for (const Case & c : cases) {
		X3D_KorvinaGeometrie::Box box;
		// x and z get the tested size and y stays at 1.0, so each extent has to be treated on its
		// own.
		box.m_size = {{c.size, 1.0, c.size}};
		box.m_origin = {{1, 2, 3}};
		const X3D_KorvinaGeometrie::Box inset = insetBox(box, c.fraction);
		EXPECT_NEAR(inset.m_size[0], c.expectedSize, 1e-12) << c.size << " " << c.fraction;
		EXPECT_NEAR(inset.m_size[2], c.expectedSize, 1e-12) << c.size << " " << c.fraction;
		// The shift is added to the old origin, which differs per axis so that mixed-up axes would
		// show.
		EXPECT_NEAR(inset.m_origin[0], 1 + c.expectedShift, 1e-12) << c.size << " " << c.fraction;
		EXPECT_NEAR(inset.m_origin[2], 3 + c.expectedShift, 1e-12) << c.size << " " << c.fraction;
	}
}


TEST(X3D_KorvinaGeometrie, SideRectanglesLieOnTheNamedFaceOfTheRange) {
	// a range of 3 x 2 x 3 elements of 0.1 m starting at element (1, 1, 1)
	const double lo[3] = { 0.1, 0.1, 0.1 };
	// The lower corner 0.1 is the width of element 0. Three elements more in x and z end at 0.4,
	// two more in y at 0.3.
	const double hi[3] = { 0.4, 0.3, 0.4 };
	struct Case {
		Assignment::location_t location;
		int axis;		// the coordinate that is constant on the face
		bool upper;		// at the upper side of the range
		double width, height, angle;
	};
	// Width and height follow the rectangle before its rotation: for Left and Right the width runs
	// along z, for Bottom and Top the height does, and Back and Front keep x and y. Opposite sides
	// share both extents and differ in the angle.
	const Case cases[] = {
		{ Assignment::AL_Left, 0, false, 0.3, 0.2, 4.71 },
		{ Assignment::AL_Right, 0, true, 0.3, 0.2, 1.57 },
		{ Assignment::AL_Bottom, 1, false, 0.3, 0.3, 1.57 },
		{ Assignment::AL_Top, 1, true, 0.3, 0.3, 4.71 },
		{ Assignment::AL_Back, 2, false, 0.3, 0.2, 3.14 },
		{ Assignment::AL_Front, 2, true, 0.3, 0.2, 0 },
	};
	for (const Case & c : cases) {
		const X3D_KorvinaGeometrie::Plane p = planeFromAssignment(rangeAssignment(1, 1, 1, 3, 2, 3, c.location),
			TENTHS, TENTHS, TENTHS, ZEK::Color(0, 255, 0));
		SCOPED_TRACE(c.location);
		EXPECT_EQ(p.m_name, "ref");
		EXPECT_NEAR(p.m_width, c.width, 1e-12);
		EXPECT_NEAR(p.m_height, c.height, 1e-12);
		EXPECT_EQ(p.m_depth, 0);
		EXPECT_EQ(p.m_rotationAngle, c.angle);
		// The origin stays at the lower corner of the range for each of the six sides; reaching
		// the far face is left to m_offset and the rotation.
		EXPECT_EQ(p.m_origin, (std::array<double, 3>{{0.1, 0.1, 0.1}}));
		// every corner lies on the face (the two-decimal angles leave about 1 mm)
		for (double a : { 0.0, p.m_width }) {
			// The angle 4.71 misses three quarters of a turn by about 0.0024, which moves a corner
			// 0.3 away by about 0.7 mm. That stays within the tolerance of 1e-3.
			for (double b : { 0.0, p.m_height }) {
				const std::array<double, 3> w = worldPoint(p, a, b);
				EXPECT_NEAR(w[c.axis], c.upper ? hi[c.axis] : lo[c.axis], 1e-3) << a << " " << b;
				// Lying on the right face plane is not enough: a rectangle turned the wrong way
				// would stay in that plane but leave the range.
				for (int i = 0; i < 3; ++i) {
					EXPECT_GT(w[i], lo[i] - 1e-3) << a << " " << b;
					EXPECT_LT(w[i], hi[i] + 1e-3) << a << " " << b;
				}
			}
		}
	}
	// Front of a range three deep: at the origin's z plus the whole depth; Back at the origin's z
	const X3D_KorvinaGeometrie::Plane front = planeFromAssignment(rangeAssignment(0, 0, 0, 0, 0, 2, Assignment::AL_Front),
		TENTHS, TENTHS, TENTHS, ZEK::Color());
	EXPECT_NEAR(front.m_origin[2] + front.m_offset[2], 0.3, 1e-12);
	const X3D_KorvinaGeometrie::Plane back = planeFromAssignment(rangeAssignment(0, 0, 0, 0, 0, 2, Assignment::AL_Back),
		TENTHS, TENTHS, TENTHS, ZEK::Color());
	EXPECT_EQ(back.m_origin[2] + back.m_offset[2], 0);
	// no side: nothing to draw
	const X3D_KorvinaGeometrie::Plane element = planeFromAssignment(rangeAssignment(0, 0, 0, 1, 1, 1), TENTHS, TENTHS,
		TENTHS, ZEK::Color());
	// An assignment to elements names no side and gives a plane of zero width with a zero axis,
	// not an exception.
	EXPECT_EQ(element.m_width, 0);
	EXPECT_EQ(element.m_rotationAxis, (std::array<double, 3>{{0, 0, 0}}));
}


TEST(X3D_KorvinaGeometrie, NameColoursAreStableHashColours) {
	// Known values of the 64-bit FNV-1a hash; the empty string returns its start value. Any change
	// to the hash would change the colour of names.
	EXPECT_EQ(fnv1aHash(""), 0xcbf29ce484222325ull);
	EXPECT_EQ(fnv1aHash("a"), 0xaf63dc4c8601ec8cull);
	EXPECT_EQ(fnv1aHash("foobar"), 0x85944171f73967e8ull);

	// Hue in degrees, saturation and value from 0 to 255. Fractions are cut off, not rounded: hue
	// 30 gives a green of 127.5, stored as 127. With saturation 0 the hue has no effect and the
	// result is grey.
	struct Hsv { int h, s, v, r, g, b; };
	const Hsv hsv[] = {
		{ 0, 255, 255, 255, 0, 0 }, { 60, 255, 255, 255, 255, 0 }, { 120, 255, 255, 0, 255, 0 },
		{ 180, 255, 255, 0, 255, 255 }, { 240, 255, 255, 0, 0, 255 }, { 300, 255, 255, 255, 0, 255 },
		{ 30, 255, 255, 255, 127, 0 }, { 359, 0, 128, 128, 128, 128 }, { 200, 128, 200, 99, 166, 200 },
	};
	for (const Hsv & c : hsv) {
		const ZEK::Color col = colorFromHsv(c.h, c.s, c.v);
		EXPECT_EQ(col.m_red, c.r) << c.h << " " << c.s << " " << c.v;
		EXPECT_EQ(col.m_green, c.g) << c.h << " " << c.s << " " << c.v;
		EXPECT_EQ(col.m_blue, c.b) << c.h << " " << c.s << " " << c.v;
		EXPECT_EQ(col.m_alpha, 255);
		EXPECT_TRUE(col.m_name.empty());
	}

	// h("a") mod 360 = 196, (h div 360) mod 70 = 25, (h div 25200) mod 70 = 34
	const ZEK::Color a = colorFromName("a", 0, 360, 140, 70, 170, 70);
	// Each remainder is added to its base: 0 + 196, 140 + 25 and 170 + 34.
	const ZEK::Color expected = colorFromHsv(196, 165, 204);
	EXPECT_EQ(a.toARGB(), expected.toARGB());
	EXPECT_EQ(colorFromName("a", 0, 360, 140, 70, 170, 70).toARGB(), a.toARGB());
	// a range below 2 counts as 1: hue, saturation and value are the bases
	EXPECT_EQ(colorFromName("anything", 10, 0, 20, 1, 30, -5).toARGB(), colorFromHsv(10, 20, 30).toARGB());
}


TEST(X3D_KorvinaGeometrie, ConversionFillsTheListsFromTheProject) {
	KORVINA::Project p = gridProject(4, 3, 3);
	addMaterial(p, "Brick", ZEK::Color(200, 80, 40));
	addMaterial(p, "Insulation", ZEK::Color(250, 250, 0));
	assign(p, Assignment::AT_Material, "Brick", 0, 0, 0, 3, 2, 2);
	assign(p, Assignment::AT_Material, "Insulation", 3, 0, 0, 3, 2, 2);	// covers the last column of Brick
	assign(p, Assignment::AT_Interface, "Outside", 0, 0, 0, 0, 2, 2, Assignment::AL_Left);
	assign(p, Assignment::AT_Interface, "Inside", 3, 0, 0, 3, 2, 2, Assignment::AL_Right);
	// The same name on another side of the construction, needed for the comparison of colours
	// below.
	assign(p, Assignment::AT_Interface, "Outside", 0, 0, 0, 3, 0, 2, Assignment::AL_Bottom);
	assign(p, Assignment::AT_ContactCondition, "Gap", 1, 0, 0, 1, 2, 2, Assignment::AL_Right);
	assign(p, Assignment::AT_InitialCondition, "Wet", 0, 0, 0, 0, 0, 0);
	assign(p, Assignment::AT_InitialCondition, "WetSide", 0, 0, 0, 0, 0, 0, Assignment::AL_Left);	// not drawn
	assign(p, Assignment::AT_FieldCondition, "Source", 1, 1, 1, 1, 1, 1);
	assign(p, Assignment::AT_Output, "T", 0, 0, 0, 0, 0, 0);	// not drawn

	KorvinaTest::MessageRecorder messages;
	X3D_KorvinaGeometrie g;
	// Old text has to go, because createX3DString appends to what is there and would otherwise put
	// the new document behind the old one.
	g.m_x3dText = "old";
	g.m_gltfText = "old";
	g.convertK6pToX3D(p);
	EXPECT_EQ(messages.count(ZEK::MessageType::Progress, "Converting geometry to x3d data structures"), 1);
	EXPECT_TRUE(g.m_x3dText.empty());
	EXPECT_TRUE(g.m_gltfText.empty());

	// the last material assignment wins: brick in three columns, insulation in the last
	ASSERT_GE(g.m_materials.size(), 2u);
	// Volumes are compared instead of blocks, because the same elements can be merged into boxes
	// in more than one way.
	double brickVolume = 0, insulationVolume = 0;
	for (const X3D_KorvinaGeometrie::Box & b : g.m_materials) {
		(b.m_name == "Brick" ? brickVolume : insulationVolume) += b.m_size[0] * b.m_size[1] * b.m_size[2];
		EXPECT_EQ(b.m_color.m_red, b.m_name == "Brick" ? 200 : 250);
		if (b.m_name == "Insulation") {
			EXPECT_NEAR(b.m_origin[0], 0.3, 1e-12);
		}
	}
	// Three columns of 0.1 remain for Brick; if the overlap were kept, the first factor would be
	// 0.4.
	EXPECT_NEAR(brickVolume, 0.3 * 0.3 * 0.3, 1e-12);
	EXPECT_NEAR(insulationVolume, 0.1 * 0.3 * 0.3, 1e-12);
	// Each material name is entered with 0, meaning that its DEF is still to be written.
	// createX3DString sets it to 1, so converting again also makes the next document define its
	// materials anew.
	EXPECT_EQ(g.m_materialDefs, (std::map<std::string, unsigned int>{{"Brick", 0}, {"Insulation", 0}}));

	// The interfaces keep the order of the assignments. The contact condition also sits on a side
	// but goes to a list of its own.
	ASSERT_EQ(g.m_interfaces.size(), 3u);
	EXPECT_EQ(g.m_interfaces[0].m_name, "Outside");
	EXPECT_EQ(g.m_interfaces[1].m_name, "Inside");
	// one name, one colour; another name, its own colour
	EXPECT_EQ(g.m_interfaces[0].m_color.toARGB(), g.m_interfaces[2].m_color.toARGB());
	EXPECT_EQ(g.m_interfaces[0].m_color.toARGB(), colorFromName("Outside", 0, 360, 140, 70, 170, 70).toARGB());
	EXPECT_NE(g.m_interfaces[0].m_color.toARGB(), g.m_interfaces[1].m_color.toARGB());

	ASSERT_EQ(g.m_contactConditions.size(), 1u);
	// Each kind has its own bases and ranges for the colour. Here the hue is 18 plus a remainder
	// below 42, so it stays between 18 and 59.
	EXPECT_EQ(g.m_contactConditions[0].m_color.toARGB(), colorFromName("Gap", 18, 42, 175, 45, 195, 40).toARGB());

	// Of the two initial conditions, just the one assigned to elements becomes a box.
	ASSERT_EQ(g.m_initialConditions.size(), 1u);
	EXPECT_EQ(g.m_initialConditions[0].m_name, "Wet");
	// 0.1 * (1 - 2 * 0.02) = 0.096, moved inwards by 0.1 * 0.02 = 0.002.
	EXPECT_NEAR(g.m_initialConditions[0].m_size[0], 0.096, 1e-12);	// inset by 2 %
	EXPECT_NEAR(g.m_initialConditions[0].m_origin[0], 0.002, 1e-12);
	EXPECT_EQ(g.m_initialConditions[0].m_color.toARGB(), colorFromName("Wet", 190, 55, 150, 55, 185, 45).toARGB());
	ASSERT_EQ(g.m_fieldConditions.size(), 1u);
	EXPECT_NEAR(g.m_fieldConditions[0].m_size[1], 0.094, 1e-12);	// inset by 3 %
	// The range starts at element 1, so the shift of 0.003 is added to 0.1.
	EXPECT_NEAR(g.m_fieldConditions[0].m_origin[1], 0.103, 1e-12);
	EXPECT_EQ(g.m_fieldConditions[0].m_color.toARGB(), colorFromName("Source", 320, 35, 155, 65, 195, 45).toARGB());

	// converting again starts afresh
	const std::size_t blocks = g.m_materials.size();
	// Without clearing the lists first, this second run would double their sizes.
	g.convertK6pToX3D(p);
	EXPECT_EQ(g.m_materials.size(), blocks);
	EXPECT_EQ(g.m_interfaces.size(), 3u);
}


TEST(X3D_KorvinaGeometrie, VoidIsBlackAndAnUnknownMaterialStopsTheConversion) {
	KORVINA::Project p = gridProject(3, 2, 2);
	assign(p, Assignment::AT_Material, "VOID", 0, 0, 0, 0, 1, 1);
	X3D_KorvinaGeometrie g;
	g.convertK6pToX3D(p);	// no material list needed
	// The columns without a material produce no box, so the VOID range is the single block.
	ASSERT_EQ(g.m_materials.size(), 1u);
	EXPECT_EQ(g.m_materials[0].m_color.toARGB(), 0xff000000u);

	// The grid now holds a name that is neither VOID nor in the material list. The conversion
	// throws instead of choosing a colour.
	assign(p, Assignment::AT_Material, "Concrete", 1, 0, 0, 2, 1, 1);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { g.convertK6pToX3D(p); }),
		"No material available!|X3D_KorvinaGeometrie::test");
	addMaterial(p, "concrete", ZEK::Color(1, 1, 1));	// names are compared exactly
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { g.convertK6pToX3D(p); }),
		"No material available!|X3D_KorvinaGeometrie::test");
}


TEST(X3D_KorvinaGeometrie, OutputsAreSummarisedByNameAndKind) {
	KORVINA::Project p = gridProject(4, 4, 4);
	assign(p, Assignment::AT_Output, "T", 0, 0, 0, 1, 1, 1);
	assign(p, Assignment::AT_Output, "RH", 0, 0, 0, 0, 3, 3, Assignment::AL_Left);
	assign(p, Assignment::AT_Output, "T", 2, 2, 2, 3, 3, 3);
	// The coordinates are set through the returned reference; for this location the point counts,
	// not the element range.
	Assignment & point = assign(p, Assignment::AT_Output, "T", 0, 0, 0, 0, 0, 0, Assignment::AL_Coordinate);
	point.m_x = 0.15; point.m_y = 0.2; point.m_z = 0.05;
	assign(p, Assignment::AT_Output, "RH", 3, 0, 0, 3, 3, 3, Assignment::AL_Right);
	assign(p, Assignment::AT_Interface, "T", 0, 0, 0, 0, 3, 3, Assignment::AL_Left);	// not an output

	X3D_KorvinaGeometrie g;
	// Leftover entries, to check that collectOutputs replaces the list and doesn't add to it.
	g.m_outputs.resize(3);
	g.collectOutputs(p);
	ASSERT_EQ(g.m_outputs.size(), 3u);
	// Sorted by name, then by kind, and not in the order of assignment, where T came first. Kind 0
	// stands for elements, 1 for sides and 2 for coordinates; Left and Right fall together in kind
	// 1.
	EXPECT_EQ(g.m_outputs[0].m_name, "RH");
	EXPECT_EQ(g.m_outputs[0].m_kind, 1);
	EXPECT_EQ(g.m_outputs[0].m_count, 2u);
	EXPECT_EQ(g.m_outputs[1].m_name, "T");
	EXPECT_EQ(g.m_outputs[1].m_kind, 0);
	EXPECT_EQ(g.m_outputs[1].m_count, 2u);
	EXPECT_EQ(g.m_outputs[2].m_name, "T");
	EXPECT_EQ(g.m_outputs[2].m_kind, 2);
	EXPECT_EQ(g.m_outputs[2].m_count, 1u);

	const ZEK::Color outputColor = colorFromName("T", 40, 35, 170, 55, 205, 35);
	// The preview picks the outputs by name and kind and fills just the list that belongs to the
	// kind. T also has a coordinate output, which must not appear here.
	const X3D_KorvinaGeometrie::OutputPreview elements = g.createOutputPreview(p, "T", 0);
	ASSERT_EQ(elements.m_elementBoxes.size(), 2u);
	EXPECT_TRUE(elements.m_sidePlanes.empty());
	EXPECT_TRUE(elements.m_coordinateMarkers.empty());
	// The second range starts at element 2, so at 0.2. Unlike the condition boxes, output boxes
	// are not inset.
	EXPECT_NEAR(elements.m_elementBoxes[1].m_origin[0], 0.2, 1e-12);
	EXPECT_EQ(elements.m_elementBoxes[1].m_color.toARGB(), outputColor.toARGB());
	EXPECT_EQ(elements.m_elementBoxes[1].m_outputName, "T");

	const X3D_KorvinaGeometrie::OutputPreview sides = g.createOutputPreview(p, "RH", 1);
	ASSERT_EQ(sides.m_sidePlanes.size(), 2u);
	EXPECT_EQ(sides.m_sidePlanes[1].m_plane.m_rotationAngle, 1.57);
	EXPECT_EQ(sides.m_sidePlanes[1].m_outputName, "RH");

	// marker edge: 0.006 times the longest side of the construction (0.4 m), at least 3 mm
	const X3D_KorvinaGeometrie::OutputPreview points = g.createOutputPreview(p, "T", 2);
	ASSERT_EQ(points.m_coordinateMarkers.size(), 1u);
	EXPECT_EQ(points.m_coordinateMarkers[0].m_point, (std::array<double, 3>{{0.15, 0.2, 0.05}}));
	// 0.006 * 0.4 = 0.0024 is below the minimum, so the edge is 0.003.
	EXPECT_NEAR(points.m_coordinateMarkers[0].m_size[0], 0.003, 1e-12);
	KORVINA::Project large = p;
	// Four elements of 2.5 m make x the longest side with 10 m, and 0.006 * 10 = 0.06 is above the
	// minimum. The size comes from the project passed in, not from what g collected before.
	large.m_disc.XSteps.assign(4, 2.5, "m");
	EXPECT_NEAR(g.createOutputPreview(large, "T", 2).m_coordinateMarkers[0].m_size[2], 0.06, 1e-12);

	// RH exists only on sides. A combination of name and kind without a match gives empty lists
	// and no error.
	EXPECT_TRUE(g.createOutputPreview(p, "RH", 0).m_elementBoxes.empty());
}
