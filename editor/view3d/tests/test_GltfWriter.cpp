// The glTF document of the export geometry. The documents also go to the build's exports/ folder,
// where the Khronos validator checks them (validate_gltf.js).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVector3D>

#include <KorvinaTest/MessageRecorder.h>

#include "X3D_KorvinaGeometrie.h"
#include "View3dTestProjects.h"

namespace {

// A parse error is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The result is then an empty object, so the checks of the caller fail one by one instead
// of stopping the program.
QJsonObject parsed(const std::string & text) {
	QJsonParseError error;
	const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
	EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
	return doc.object();
}

// A missing key or a value that is not an array gives an empty vector, which expectNear() then
// reports as a wrong size. An entry that is not a number reads as 0.
std::vector<double> numbers(const QJsonValue & array) {
	std::vector<double> values;
	for (const QJsonValue & v : array.toArray())
		values.push_back(v.toDouble());
	return values;
}

// Returns void because ASSERT_EQ needs it. A wrong size ends only this helper, and the calling
// test goes on. With a tolerance of 0 the values have to be exactly equal.
void expectNear(const std::vector<double> & actual, const std::vector<double> & expected, double tolerance,
	const char * what)
{
	// Must come before the loop, which indexes both vectors by the size of the first.
	ASSERT_EQ(actual.size(), expected.size()) << what;
	for (std::size_t i = 0; i < actual.size(); ++i)
		EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

// The origin is the block's lower corner, not its centre: a width of 0.3 from x = 0.1 has its
// centre at 0.1 + 0.3 / 2 = 0.25, which is what the node's translation has to show.
X3D_KorvinaGeometrie::Box block(const std::string & name, std::array<double, 3> size, std::array<double, 3> origin,
	ZEK::Color color)
{
	X3D_KorvinaGeometrie::Box b;
	b.m_name = name;
	b.m_size = size;
	b.m_origin = origin;
	b.m_color = color;
	return b;
}

// Each side is the same 0.3 x 0.2 rectangle at x = 0.1, so that the nodes differ just by axis,
// angle (radians) and offset. No colour is set here, yet the test expects green.
X3D_KorvinaGeometrie::Plane side(const std::string & name, std::array<double, 3> axis, double angle,
	std::array<double, 3> offset)
{
	X3D_KorvinaGeometrie::Plane p;
	p.m_name = name;
	p.m_width = 0.3;
	p.m_height = 0.2;
	p.m_origin = {{0.1, 0, 0}};
	p.m_offset = offset;
	p.m_rotationAxis = axis;
	p.m_rotationAngle = angle;
	return p;
}

} // namespace


TEST(GltfWriter, BlocksShareOneMaterialAndMeshPerName) {
	X3D_KorvinaGeometrie g;
	// The two bricks differ in size but share a name. They must still share one mesh, because the
	// size goes into the node's scale and not into the vertices.
	g.m_materials.push_back(block("Brick", {{0.3, 0.2, 0.1}}, {{0.1, 0, 0}}, ZEK::Color(255, 128, 0)));
	g.m_materials.push_back(block("Brick", {{0.1, 0.2, 0.1}}, {{0.4, 0, 0}}, ZEK::Color(255, 128, 0)));
	g.m_materials.push_back(block("Plaster", {{0.5, 0.2, 0.1}}, {{0, 0.2, 0}}, ZEK::Color(0, 0, 51)));
	// Has to exist before createGltfString() runs, otherwise the progress message would go
	// uncounted.
	KorvinaTest::MessageRecorder messages;
	g.createGltfString();
	EXPECT_EQ(messages.count(ZEK::MessageType::Progress, "Composing glTF data"), 1);
	View3dTest::keepExport("three_blocks.gltf", g.m_gltfText);
	const QJsonObject doc = parsed(g.m_gltfText);

	const QJsonArray materials = doc["materials"].toArray();
	ASSERT_EQ(materials.size(), 2);
	EXPECT_EQ(materials[0].toObject()["name"].toString(), QString("Brick"));
	EXPECT_EQ(materials[0].toObject()["alphaMode"].toString(), QString("BLEND"));
	EXPECT_TRUE(materials[0].toObject()["doubleSided"].toBool());
	const QJsonObject pbr = materials[1].toObject()["pbrMetallicRoughness"].toObject();
	// The blue of 51 becomes 51 / 255 = 0.2. The last number is the opacity of a block, which goes
	// with the BLEND mode checked above.
	expectNear(numbers(pbr["baseColorFactor"]), { 0, 0, 0.2, 0.3 }, 1e-12, "baseColorFactor");
	// The default of -1 tells a missing key from a stored 0; the index checks below use it for the
	// same reason.
	EXPECT_EQ(pbr["metallicFactor"].toDouble(-1), 0);
	EXPECT_EQ(pbr["roughnessFactor"].toDouble(-1), 1);

	const QJsonArray meshes = doc["meshes"].toArray();
	ASSERT_EQ(meshes.size(), 2);
	// The second mesh refers to accessors 0, 1 and 2, the one cube in the buffer. What sets it
	// apart is its material.
	const QJsonObject primitive = meshes[1].toObject()["primitives"].toArray()[0].toObject();
	EXPECT_EQ(primitive["material"].toInt(-1), 1);
	EXPECT_EQ(primitive["indices"].toInt(-1), 2);
	EXPECT_EQ(primitive["attributes"].toObject()["POSITION"].toInt(-1), 0);
	EXPECT_EQ(primitive["attributes"].toObject()["NORMAL"].toInt(-1), 1);

	const QJsonArray nodes = doc["nodes"].toArray();
	ASSERT_EQ(nodes.size(), 3);
	EXPECT_EQ(nodes[0].toObject()["mesh"].toInt(-1), 0);
	EXPECT_EQ(nodes[1].toObject()["mesh"].toInt(-1), 0);
	EXPECT_EQ(nodes[2].toObject()["mesh"].toInt(-1), 1);
	// The cube is centred on the origin, so the translation is the block's centre: 0.1 + 0.15, 0 +
	// 0.1 and 0 + 0.05.
	expectNear(numbers(nodes[0].toObject()["translation"]), { 0.25, 0.1, 0.05 }, 1e-12, "translation");
	expectNear(numbers(nodes[0].toObject()["scale"]), { 0.3, 0.2, 0.1 }, 1e-12, "scale");
	EXPECT_FALSE(nodes[0].toObject().contains("rotation"));
	expectNear(numbers(doc["scenes"].toArray()[0].toObject()["nodes"]), { 0, 1, 2 }, 0, "scene nodes");
	EXPECT_EQ(doc["scene"].toInt(-1), 0);

	// Qt's indented layout: four blanks per level, keys sorted
	EXPECT_EQ(g.m_gltfText.rfind("{\n    \"accessors\": [\n        {\n", 0), 0u) << g.m_gltfText.substr(0, 80);
	EXPECT_EQ(doc["asset"].toObject()["generator"].toString(), QString("Korvina6 glTF prototype"));
	EXPECT_EQ(doc["asset"].toObject()["version"].toString(), QString("2.0"));
}


TEST(GltfWriter, InterfacesAreOpaqueGreenSlabsTurnedOntoTheirSide) {
	X3D_KorvinaGeometrie g;
	g.m_materials.push_back(block("Brick", {{0.3, 0.2, 0.1}}, {{0.1, 0, 0}}, ZEK::Color(255, 128, 0)));
	g.m_interfaces.push_back(side("Front", {{1, 0, 0}}, 0, {{0, 0, 0.1}}));
	g.m_interfaces.push_back(side("Back", {{1, 0, 0}}, 3.14, {{0, 0.2, 0}}));
	g.m_interfaces.push_back(side("Brick", {{1, 0, 0}}, 1.57, {{0, 0, 0}}));	// named like the material
	g.m_interfaces.push_back(side("Element", {{0, 0, 0}}, 0, {{0, 0, 0}}));	// no axis
	g.m_interfaces.push_back(side("Right", {{0, 2, 0}}, 1.57, {{0.3, 0, 0.1}}));	// axis of length 2
	g.createGltfString();
	View3dTest::keepExport("interfaces.gltf", g.m_gltfText);
	const QJsonObject doc = parsed(g.m_gltfText);

	const QJsonArray materials = doc["materials"].toArray();
	// Six nodes but five materials: the interface named "Brick" finds the name already taken by
	// the block and adds nothing.
	ASSERT_EQ(materials.size(), 5);	// Brick, Front, Back, Element, Right
	const QJsonObject front = materials[1].toObject();
	EXPECT_EQ(front["name"].toString(), QString("Front"));
	EXPECT_FALSE(front.contains("alphaMode"));
	expectNear(numbers(front["pbrMetallicRoughness"].toObject()["baseColorFactor"]), { 0, 1, 0, 1 }, 0, "green");
	EXPECT_EQ(doc["meshes"].toArray().size(), 5);

	const QJsonArray nodes = doc["nodes"].toArray();
	ASSERT_EQ(nodes.size(), 6);
	const QJsonObject frontNode = nodes[1].toObject();
	// The quaternion is stored as x, y, z, w, so no rotation is 0, 0, 0, 1.
	expectNear(numbers(frontNode["rotation"]), { 0, 0, 0, 1 }, 1e-15, "Front rotation");
	expectNear(numbers(frontNode["translation"]), { 0.25, 0.1, 0.1 }, 1e-12, "Front translation");
	// Width and height scale x and y; the third number is the thickness that turns the flat
	// rectangle into a slab.
	expectNear(numbers(frontNode["scale"]), { 0.3, 0.2, 0.001 }, 1e-15, "Front scale");
	const QJsonObject backNode = nodes[2].toObject();
	// Half the angle goes into the quaternion: sin(3.14 / 2) = 0.9999997 and cos(3.14 / 2) =
	// 0.0007963. The small rest is there because 3.14 is not quite pi, hence also the wider
	// tolerances of the turned positions.
	expectNear(numbers(backNode["rotation"]), { 0.9999997, 0, 0, 0.0007963 }, 1e-7, "Back rotation");
	// turned half round the x axis: the rectangle's centre goes down from the top of the block
	expectNear(numbers(backNode["translation"]), { 0.25, 0.1, 0 }, 1e-3, "Back translation");
	EXPECT_EQ(nodes[3].toObject()["mesh"].toInt(-1), 0);	// the material's mesh
	// The quarter turn about x takes the rectangle's centre from (0.15, 0.1, 0) to about (0.15, 0,
	// 0.1); adding the origin gives 0.25, 0, 0.1.
	expectNear(numbers(nodes[3].toObject()["translation"]), { 0.25, 0, 0.1 }, 1e-3, "Bottom translation");
	// An axis of length 0 cannot be normalised, so exactly the identity is expected.
	expectNear(numbers(nodes[4].toObject()["rotation"]), { 0, 0, 0, 1 }, 0, "no axis");
	const std::vector<double> right = numbers(nodes[5].toObject()["rotation"]);
	// Without normalising, the axis of length 2 would double the y part and the quaternion would
	// no longer have length 1.
	expectNear(right, { 0, std::sin(0.785), 0, std::cos(0.785) }, 1e-12, "normalised axis");
	// The quarter turn about y takes the centre (0.15, 0.1, 0) to (0, 0.1, -0.15). Origin and
	// offset add (0.4, 0, 0.1).
	expectNear(numbers(nodes[5].toObject()["translation"]), { 0.4, 0.1, -0.05 }, 1e-3, "Right translation");
}


TEST(GltfWriter, TheEmbeddedBufferHoldsTheUnitCube) {
	X3D_KorvinaGeometrie g;
	g.createGltfString();
	View3dTest::keepExport("empty.gltf", g.m_gltfText);
	const QJsonObject doc = parsed(g.m_gltfText);

	// glTF forbids empty arrays: nothing but the cube and an empty scene
	EXPECT_FALSE(doc.contains("materials"));
	EXPECT_FALSE(doc.contains("meshes"));
	EXPECT_FALSE(doc.contains("nodes"));
	ASSERT_EQ(doc["scenes"].toArray().size(), 1);
	EXPECT_TRUE(doc["scenes"].toArray()[0].toObject().isEmpty());

	const QJsonObject buffer = doc["buffers"].toArray()[0].toObject();
	// 24 positions and 24 normals of 12 bytes each, then 36 indices of 2 bytes: 288 + 288 + 72 =
	// 648.
	EXPECT_EQ(buffer["byteLength"].toInt(), 648);
	const QString uri = buffer["uri"].toString();
	const QString prefix = "data:application/octet-stream;base64,";
	ASSERT_TRUE(uri.startsWith(prefix));
	// With this option a bad character gives an empty array rather than being skipped, so the size
	// check below catches it. That check also keeps the memcpy calls within the bytes.
	const QByteArray bytes = QByteArray::fromBase64(uri.mid(prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
	ASSERT_EQ(bytes.size(), 648);

	const QJsonArray views = doc["bufferViews"].toArray();
	ASSERT_EQ(views.size(), 3);
	const int layout[3][3] = { {0, 288, 34962}, {288, 288, 34962}, {576, 72, 34963} };
	for (int i = 0; i < 3; ++i) {
		EXPECT_EQ(views[i].toObject()["buffer"].toInt(-1), 0);
		EXPECT_EQ(views[i].toObject()["byteOffset"].toInt(-1), layout[i][0]);
		EXPECT_EQ(views[i].toObject()["byteLength"].toInt(), layout[i][1]);
		EXPECT_EQ(views[i].toObject()["target"].toInt(), layout[i][2]);
	}
	const QJsonArray accessors = doc["accessors"].toArray();
	ASSERT_EQ(accessors.size(), 3);
	EXPECT_EQ(accessors[0].toObject()["componentType"].toInt(), 5126);
	expectNear(numbers(accessors[0].toObject()["min"]), { -0.5, -0.5, -0.5 }, 0, "min");
	EXPECT_EQ(accessors[2].toObject()["componentType"].toInt(), 5123);
	EXPECT_EQ(accessors[2].toObject()["count"].toInt(), 36);
	expectNear(numbers(accessors[2].toObject()["max"]), { 23 }, 0, "max index");

	// little-endian floats and shorts (this machine is little-endian, like the file)
	auto vec = [&](int offset, int i) {
		float v[3];
		std::memcpy(v, bytes.constData() + offset + 12 * i, 12);
		return QVector3D(v[0], v[1], v[2]);
	};
	auto index = [&](int i) {
		quint16 k;
		std::memcpy(&k, bytes.constData() + 576 + 2 * i, 2);
		return int(k);
	};
	EXPECT_EQ(vec(0, 0), QVector3D(-0.5f, -0.5f, 0.5f));
	EXPECT_EQ(vec(0, 23), QVector3D(-0.5f, 0.5f, -0.5f));
	for (int i = 0; i < 24; ++i) {
		const QVector3D p = vec(0, i);
		const QVector3D n = vec(288, i);
		EXPECT_FLOAT_EQ(n.length(), 1.0f) << i;
		// A cube corner belongs to three faces and needs a normal for each, hence 24 vertices and
		// not 8. For a corner at z = 0.5 with the normal (0, 0, 1) the product is 0.5.
		EXPECT_FLOAT_EQ(QVector3D::dotProduct(p, n), 0.5f) << "vertex " << i << " lies on the face of its normal";
	}
	// every triangle winds counter-clockwise seen from outside
	for (int t = 0; t < 12; ++t) {
		const int a = index(3 * t), b = index(3 * t + 1), c = index(3 * t + 2);
		// Stops the test before an index beyond the vertices is used to read the buffer.
		ASSERT_LT(std::max({a, b, c}), 24);
		const QVector3D normal = QVector3D::normal(vec(0, a), vec(0, b), vec(0, c));
		EXPECT_EQ(normal, vec(288, a)) << "triangle " << t;
		// Both triangles of a face start at the face's first vertex: triangles 4 and 5 belong to
		// face 2 and start at vertex 8.
		EXPECT_EQ(a, 4 * (t / 2)) << "triangle " << t;
	}
}


TEST(GltfWriter, ExportOfAConvertedProject) {
	using KORVINA::Assignment;
	KORVINA::Project p = View3dTest::gridProject(2, 2, 2);
	View3dTest::addMaterial(p, "Brick", ZEK::Color(180, 70, 50));
	View3dTest::assign(p, Assignment::AT_Material, "Brick", 0, 0, 0, 1, 1, 1);
	View3dTest::assign(p, Assignment::AT_Material, "VOID", 1, 1, 1, 1, 1, 1);
	for (int loc = Assignment::AL_Left; loc <= Assignment::AL_Front; ++loc)
		View3dTest::assign(p, Assignment::AT_Interface, "Side " + std::to_string(loc), 0, 0, 0, 1, 1, 1,
			Assignment::location_t(loc));
	X3D_KorvinaGeometrie g;
	g.convertK6pToX3D(p);
	g.createGltfString();
	View3dTest::keepExport("cube_all_sides.gltf", g.m_gltfText);
	const QJsonObject doc = parsed(g.m_gltfText);
	// How many blocks the conversion makes is left open here; the test asks for one node for each
	// of them and one for each of the six sides.
	EXPECT_EQ(doc["nodes"].toArray().size(), int(g.m_materials.size() + 6));
	EXPECT_EQ(doc["materials"].toArray().size(), 2 + 6);
}


TEST(GltfWriter, ExportOfTheFixtureWithAllKinds) {
	X3D_KorvinaGeometrie g;
	g.convertK6pToX3D(View3dTest::allKindsProject());
	g.createGltfString();
	View3dTest::keepExport("all_kinds.gltf", g.m_gltfText);
	g.createX3DString();
	View3dTest::keepExport("all_kinds.x3d", g.m_x3dText);
	// conditions are not exported
	const QJsonObject doc = parsed(g.m_gltfText);
	EXPECT_EQ(doc["nodes"].toArray().size(), int(g.m_materials.size() + g.m_interfaces.size()));
	// The node count above covers the glTF text; the X3D text is searched for the name of the
	// contact condition instead.
	EXPECT_EQ(g.m_x3dText.find("Glue"), std::string::npos);
}
