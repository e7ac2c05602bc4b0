// The triangle meshes of the 3D preview layers, without OpenGL.
#include <gtest/gtest.h>

#include <set>

#include "Kor3DGroundGrid.h"
#include "Kor3DMeshLayer.h"

namespace {

QVector3D position(const Kor3DVertex & v) { return QVector3D(v.m_x, v.m_y, v.m_z); }
QVector3D normal(const Kor3DVertex & v) { return QVector3D(v.m_nx, v.m_ny, v.m_nz); }

// The three colour channels differ, so that a swapped channel shows: 255, 0 and 51 become 1, 0 and
// 0.2.
X3D_KorvinaGeometrie::Box box(std::array<double, 3> origin, std::array<double, 3> size) {
	X3D_KorvinaGeometrie::Box b;
	b.m_origin = origin;
	b.m_size = size;
	b.m_color = ZEK::Color(255, 0, 51);
	b.m_name = "b";
	return b;
}

// Origin and offset are both non-zero in each direction, so leaving one out moves the result.
// Together they put the rectangle's corner at (1.1, 2.2, 3.4).
X3D_KorvinaGeometrie::Plane plane(std::array<double, 3> axis, double angle) {
	X3D_KorvinaGeometrie::Plane p;
	p.m_width = 0.3;
	p.m_height = 0.2;
	p.m_origin = {{1, 2, 3}};
	p.m_offset = {{0.1, 0.2, 0.4}};
	p.m_rotationAxis = axis;
	p.m_rotationAngle = angle;
	p.m_color = ZEK::Color(0, 255, 0);
	return p;
}

/*! Every triangle's stored normal is its face normal and points away from the centre. */
void expectOutwardCounterClockwise(const std::vector<Kor3DVertex> & v, const QVector3D & centre) {
	// The loop reads three vertices at a time and would run past the end on an incomplete
	// triangle.
	ASSERT_EQ(v.size() % 3, 0u);
	for (std::size_t t = 0; t < v.size(); t += 3) {
		const QVector3D a = position(v[t]), b = position(v[t + 1]), c = position(v[t + 2]);
		const QVector3D n = QVector3D::normal(a, b, c);
		EXPECT_TRUE(qFuzzyCompare(normal(v[t]), n)) << "triangle " << t / 3;
		EXPECT_EQ(normal(v[t]), normal(v[t + 1]));
		EXPECT_EQ(normal(v[t]), normal(v[t + 2]));
		// Compares the normal with the way from the centre to the triangle's middle. This works
		// for a convex body with the given centre inside it.
		EXPECT_GT(QVector3D::dotProduct(n, (a + b + c) / 3 - centre), 0) << "triangle " << t / 3 << " faces inwards";
	}
}

} // namespace


TEST(Kor3DMeshLayer, BoxIsTwelveOutwardTriangles) {
	Kor3DMeshLayer layer;
	EXPECT_TRUE(layer.isEmpty());
	layer.setBoxes({ box({{0.1, 0, 0}}, {{0.3, 0.2, 0.1}}) });
	const std::vector<Kor3DVertex> & v = layer.vertices();
	ASSERT_EQ(v.size(), 36u);
	EXPECT_EQ(layer.vertexCount(), 36u);
	EXPECT_TRUE(layer.verticesChanged());
	expectOutwardCounterClockwise(v, QVector3D(0.25f, 0.1f, 0.05f));
	// the first face is z = lower, the last x = upper
	EXPECT_EQ(normal(v[0]), QVector3D(0, 0, -1));
	EXPECT_EQ(normal(v[35]), QVector3D(1, 0, 0));
	EXPECT_EQ(layer.boundsMin(), QVector3D(0.1f, 0, 0));
	EXPECT_EQ(layer.boundsMax(), QVector3D(0.1f + 0.3f, 0.2f, 0.1f));
	EXPECT_FLOAT_EQ(v[0].m_r, 1.0f);
	EXPECT_FLOAT_EQ(v[0].m_g, 0.0f);
	EXPECT_FLOAT_EQ(v[0].m_b, 0.2f);

	// rebuilding starts afresh, bounds included
	layer.setBoxes({ box({{-1, -1, -1}}, {{0.5, 0.5, 0.5}}) });
	EXPECT_EQ(layer.vertices().size(), 36u);
	// The second box lies wholly below the first. A maximum kept from the first box would still be
	// about 0.4 here.
	EXPECT_EQ(layer.boundsMax(), QVector3D(-0.5f, -0.5f, -0.5f));
	layer.setBoxes({});
	EXPECT_TRUE(layer.isEmpty());
	EXPECT_EQ(layer.vertexCount(), 0u);
}


TEST(Kor3DMeshLayer, DegenerateTrianglesPointUp) {
	Kor3DMeshLayer layer;
	// A box without size gives triangles without area, whose cross product has no direction. The
	// vertices are still made, with a fixed normal instead of an undefined one.
	layer.setBoxes({ box({{1, 2, 3}}, {{0, 0, 0}}) });
	ASSERT_EQ(layer.vertices().size(), 36u);
	for (const Kor3DVertex & v : layer.vertices())
		EXPECT_EQ(normal(v), QVector3D(0, 1, 0));
	EXPECT_EQ(layer.boundsMin(), layer.boundsMax());
}


TEST(Kor3DMeshLayer, SlabsAndTwoSidedRectanglesFollowThePlacement) {
	// angle 0: no rotation, whatever the axis
	for (const std::array<double, 3> & axis : { std::array<double, 3>{{1, 0, 0}}, std::array<double, 3>{{0, 0, 0}} }) {
		Kor3DMeshLayer slabs;
		slabs.setSlabs({ plane(axis, 0) });
		ASSERT_EQ(slabs.vertices().size(), 36u);
		// The set reduces the 36 vertices to the 8 distinct corners. They are compared exactly, so
		// the expected sums below are formed in float too.
		std::set<std::array<float, 3>> corners;
		for (const Kor3DVertex & v : slabs.vertices())
			corners.insert({{ v.m_x, v.m_y, v.m_z }});
		std::set<std::array<float, 3>> expected;
		for (float x : { 0.0f, 0.3f })
			for (float y : { 0.0f, 0.2f })
				for (float z : { -0.005f, 0.005f })
					expected.insert({{ 0.1f + 1.0f + x, 0.2f + 2.0f + y, 0.4f + 3.0f + z }});
		EXPECT_EQ(corners, expected);
		expectOutwardCounterClockwise(slabs.vertices(), QVector3D(1.25f, 2.3f, 3.4f));
	}

	// a turned slab (Bottom side: 90 degrees about x) is a closed body around its rectangle
	Kor3DMeshLayer turned;
	turned.setSlabs({ plane({{1, 0, 0}}, 1.57) });
	// The quarter turn takes the height from y to z: the centre stays at y = 2.2 and moves to z =
	// 3.4 + 0.2 / 2 = 3.5.
	expectOutwardCounterClockwise(turned.vertices(), QVector3D(1.25f, 2.2f, 3.5f));
	// The thickness of 0.01, half on each side of the rectangle, now lies along y.
	EXPECT_NEAR(turned.boundsMin().y(), 2.2 - 0.005, 1e-3);
	EXPECT_NEAR(turned.boundsMax().z(), 3.4 + 0.2, 1e-3);

	// a two-sided rectangle: both windings of both triangles
	Kor3DMeshLayer rectangle;
	rectangle.setPlanes({ plane({{1, 0, 0}}, 0) });
	const std::vector<Kor3DVertex> & v = rectangle.vertices();
	// Two triangles in two windings of three vertices; the first six face down z, the last six up.
	ASSERT_EQ(v.size(), 12u);
	EXPECT_EQ(normal(v[0]), QVector3D(0, 0, -1));
	EXPECT_EQ(normal(v[3]), QVector3D(0, 0, -1));
	EXPECT_EQ(normal(v[6]), QVector3D(0, 0, 1));
	EXPECT_EQ(normal(v[9]), QVector3D(0, 0, 1));
	for (const Kor3DVertex & x : v)
		EXPECT_FLOAT_EQ(x.m_z, 3.4f);
}


TEST(Kor3DMeshLayer, GroundGridSpansFiveKilometres) {
	const std::vector<float> v = Kor3DGroundGrid::lineVertices();
	// 1000 lines in each of two directions, with two points of x and y: 2 x 1000 x 4 floats. Line
	// i starts at 4 * i.
	ASSERT_EQ(v.size(), 8000u);
	// first the lines parallel to x, from -2500 to 2500
	EXPECT_EQ(v[0], -2500.0f);
	EXPECT_EQ(v[1], -2500.0f);
	EXPECT_EQ(v[2], 2500.0f);
	EXPECT_EQ(v[3], -2500.0f);
	EXPECT_NEAR(v[4 * 999 + 1], 2500.0f, 1e-3);
	// 1000 lines leave 999 gaps, so the spacing is about 5.005 and not 5.
	EXPECT_NEAR(v[4 * 1 + 1] - v[1], 5000.0 / 999.0, 1e-3);
	// then the lines parallel to y
	EXPECT_EQ(v[4000], -2500.0f);
	EXPECT_EQ(v[4001], -2500.0f);
	EXPECT_EQ(v[4003], 2500.0f);
}
