// The X3D document of the export geometry.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QProcess>
#include <QXmlStreamReader>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "X3D_KorvinaGeometrie.h"
#include "View3dTestProjects.h"

namespace {

// Fills a box by hand, so the writer tests run createX3DString without convertK6pToX3D. The name
// later becomes the material id, the origin is the lower corner in metres.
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

X3D_KorvinaGeometrie::Plane bottomInterface(const std::string & name) {
	// the Bottom side of a block 0.3 wide and 0.1 deep at (0.1, 0, 0)
	X3D_KorvinaGeometrie::Plane p;
	p.m_name = name;
	p.m_width = 0.3;
	p.m_height = 0.1;
	p.m_origin = {{0.1, 0, 0}};
	// A turn of 1.57 (about a quarter) around x takes the local y direction to z, so the height of
	// 0.1 ends up as the depth of the block.
	p.m_rotationAxis = {{1, 0, 0}};
	p.m_rotationAngle = 1.57;
	return p;
}

/*! Two blocks of material A and one of B. */
X3D_KorvinaGeometrie twoMaterials() {
	X3D_KorvinaGeometrie g;
	g.m_materials.push_back(block("A", {{0.3, 0.2, 0.1}}, {{0.1, 0, 0}}, ZEK::Color(255, 128, 0)));
	g.m_materials.push_back(block("A", {{0.1, 0.2, 0.1}}, {{0.4, 0, 0}}, ZEK::Color(255, 128, 0)));
	g.m_materials.push_back(block("B", {{0.5, 0.5, 0.5}}, {{0, 0.2, 0}}, ZEK::Color(0, 0, 255)));
	return g;
}

bool contains(const std::string & text, const std::string & part) {
	return text.find(part) != std::string::npos;
}

std::size_t occurrences(const std::string & text, const std::string & part) {
	std::size_t n = 0;
	// The search resumes one character after the last hit, so overlapping matches would be counted
	// too.
	for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
		++n;
	return n;
}

/*! Checks that the document is well-formed for xmllint (without fetching the DTD). */
void expectXmllintAccepts(const std::string & document) {
	// The document goes through a file because xmllint is given a path. --noout suppresses the
	// echo of the document, --nonet forbids network access for the DTD named in the DOCTYPE.
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.write("doc.x3d", document);
	QProcess xmllint;
	xmllint.start("xmllint", { "--noout", "--nonet", QString::fromStdString(file) });
	// waitForFinished also returns false if the program could not be started, so a machine without
	// xmllint fails here. The ASSERT leaves only this helper: the calling test is marked as failed
	// but goes on.
	ASSERT_TRUE(xmllint.waitForFinished(30000)) << "xmllint did not run";
	// Checked as well as the exit code, because the exit code of a crashed process means nothing.
	EXPECT_EQ(xmllint.exitStatus(), QProcess::NormalExit);
	EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
}

} // namespace


TEST(X3DWriter, MaterialsAreDefinedOnceAndUsedAfterwards) {
	X3D_KorvinaGeometrie g = twoMaterials();
	KorvinaTest::MessageRecorder messages;
	g.createX3DString();
	EXPECT_EQ(messages.count(ZEK::MessageType::Progress, "Composing X3D xml data"), 1);
	const std::string & x3d = g.m_x3dText;

	EXPECT_TRUE(contains(x3d,
		"<Transform translation='0.25 0.1 0.05'>\n"
		"  <Shape>\n"
		"    <Appearance>\n"
		"      <Material DEF='A' diffuseColor='1 0.501961 0' transparency='0.7'/>\n"
		"    </Appearance>\n"
		"    <Box size='0.3 0.2 0.1'/>\n"
		"  </Shape>\n"
		"</Transform>\n")) << x3d;
	// The second block of A has its centre at 0.4 + 0.1 / 2 = 0.45. X3D boxes are centred on their
	// transform, so the writer adds half the size to the lower corner; the first block gives 0.1 +
	// 0.3 / 2 = 0.25 in the same way.
	EXPECT_TRUE(contains(x3d, "<Transform translation='0.45 0.1 0.05'>\n  <Shape>\n    <Appearance>\n"
		"      <Material USE='A'/>\n")) << x3d;
	EXPECT_TRUE(contains(x3d, "<Material DEF='B' diffuseColor='0 0 1' transparency='0.7'/>")) << x3d;
	EXPECT_EQ(occurrences(x3d, "<Material DEF="), 2u);
	// The value marks that the DEF has been written and is no block count: A has two blocks and
	// still holds 1. The map was empty before the call, so the writer adds missing names itself.
	EXPECT_EQ(g.m_materialDefs, (std::map<std::string, unsigned int>{{"A", 1}, {"B", 1}}));

	// the fixed head: root, profile component and the coordinate cross
	EXPECT_EQ(x3d.rfind("<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE X3D PUBLIC \"ISO//Web3D//DTD X3D 3.3//EN\" "
		"\"http://www.web3d.org/specifications/x3d-3.3.dtd\">\n<!-- ReadMe\n\xC3\x84nderung", 0), 0u) << x3d;
	// An X3D cylinder is centred and stands along y. The quarter turn around z lays it along x,
	// and the shift by half its height of 0.1 makes it start at the origin.
	EXPECT_TRUE(contains(x3d, "<X3D profile='Interchange' version='3.3'>\n"
		"<head><component name='Geometry2D' level='1'/></head>\n<Scene>\n<!-- Coordinate system begin-->\n"
		"<!-- X-Axis -->\n<Transform translation='0.05 0 0' rotation='0 0 1 1.571'>\n  <Shape>\n    <Appearance>\n"
		"      <Material diffuseColor='1 0 0' />\n    </Appearance>\n    <Cylinder radius='0.01' height='0.1' />\n"
		"  </Shape>\n</Transform>\n<!-- Y-Axis -->\n")) << x3d;
	EXPECT_TRUE(contains(x3d, "<Transform translation='0 0 0.05' rotation='1 0 0 4.712'>")) << x3d;
	EXPECT_TRUE(contains(x3d, "<!-- Coordinate system end-->\n\n<!-- Voxel Section -->\n<Transform")) << x3d;
	// no interfaces: the comment stands right before the end of the scene
	EXPECT_TRUE(contains(x3d, "<!-- Interfaces -->\n</Scene>\n</X3D>\n")) << x3d;
	expectXmllintAccepts(x3d);
	View3dTest::keepExport("two_materials.x3d", x3d);

	// a second document of the same geometry uses every material
	const std::size_t firstLength = x3d.size();
	// createX3DString appends to m_x3dText and keeps the marks in m_materialDefs. x3d is a
	// reference to that member, so it sees the longer text, and firstLength has to be taken before
	// this call to cut off the first document.
	g.createX3DString();
	const std::string second = x3d.substr(firstLength);
	EXPECT_EQ(occurrences(second, "<Material DEF="), 0u);
	EXPECT_EQ(occurrences(second, "<Material USE='A'/>"), 2u);
	EXPECT_EQ(occurrences(second, "<Material USE='B'/>"), 1u);
}


TEST(X3DWriter, InterfacesAreGreenRectanglesOnTheirSide) {
	X3D_KorvinaGeometrie g;
	// Two planes with the same name. Unlike blocks of one material they don't share a definition,
	// which is why the second needs an id of its own.
	g.m_interfaces.push_back(bottomInterface("Ground"));
	g.m_interfaces.push_back(bottomInterface("Ground"));
	g.createX3DString();
	EXPECT_TRUE(contains(g.m_x3dText,
		"<!-- Interfaces -->\n"
		"<Transform translation='0.1 0 0' rotation='1 0 0 1.57'>\n"
		"<Transform translation='0.15 0.05 0'>\n"
		"  <Shape>\n"
		"    <Appearance>\n"
		"      <Material DEF='Ground' diffuseColor='0 1 0' transparency='0'/>\n"
		"    </Appearance>\n"
		"    <Rectangle2D size='0.3 0.1'/>\n"
		"  </Shape>\n"
		"</Transform>\n"
		"</Transform>\n")) << g.m_x3dText;
	// an interface assigned twice is defined twice, under two ids
	EXPECT_TRUE(contains(g.m_x3dText, "<Material DEF='Ground_2' diffuseColor='0 1 0' transparency='0'/>"));
	// Each interface closes two transforms. The inner one moves the centred rectangle by half its
	// size, 0.15 and 0.05, so that its corner lies at the local origin; the outer one then rotates
	// and places it. Swapping them would apply the shift along the unrotated axes.
	EXPECT_TRUE(contains(g.m_x3dText, "</Transform>\n</Transform>\n</Scene>\n</X3D>\n"));
	expectXmllintAccepts(g.m_x3dText);
}


TEST(X3DWriter, AnyNamesGiveAWellFormedDocumentWithUniqueIds) {
	X3D_KorvinaGeometrie g;
	// Covers the characters that XML reserves, a leading digit, a blank and an empty name. Several
	// names fall on the same id once a forbidden character becomes an underscore, for example a'b
	// and a_b.
	const std::vector<std::string> materials = { "a'b", "c&d", "<e>", "a\"b", "1st brick", "a_b", "", "Wall" };
	double x = 0;
	for (const std::string & name : materials) {
		// Two blocks for each name: the first has to write the DEF and the second the USE, which
		// gives the count of uses expected below.
		g.m_materials.push_back(block(name, {{0.1, 0.1, 0.1}}, {{x, 0, 0}}, ZEK::Color(10, 20, 30)));
		g.m_materials.push_back(block(name, {{0.1, 0.1, 0.1}}, {{x, 0.1, 0}}, ZEK::Color(10, 20, 30)));
		x += 0.1;
	}
	g.m_interfaces.push_back(bottomInterface("Wall"));	// named like a material
	g.m_interfaces.push_back(bottomInterface("c&d"));
	// UTF-8 bytes of a name with an umlaut, to check that letters outside ASCII survive as
	// well-formed output.
	g.m_interfaces.push_back(bottomInterface("W\xC3\xA4nde"));
	g.createX3DString();
	expectXmllintAccepts(g.m_x3dText);
	View3dTest::keepExport("odd_names.x3d", g.m_x3dText);

	// every id is defined once and every USE follows the DEF of its material
	QXmlStreamReader reader(QByteArray::fromStdString(g.m_x3dText));
	std::set<QString> defined;
	std::map<QString, QString> idOfMaterialColor;
	unsigned int uses = 0;
	while (!reader.atEnd()) {
		// Material elements of the coordinate cross have neither DEF nor USE and pass through both
		// branches below without being counted.
		if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Material"))
			continue;
		const QXmlStreamAttributes attributes = reader.attributes();
		if (attributes.hasAttribute("DEF")) {
			const QString id = attributes.value("DEF").toString();
			// insert reports false in second if the id is already in the set, which exposes a
			// duplicate DEF.
			EXPECT_TRUE(defined.insert(id).second) << "defined twice: " << id.toStdString();
			EXPECT_TRUE(id.at(0).isLetter() || id.at(0) == '_') << id.toStdString();
			for (QChar c : id)
				EXPECT_TRUE(c.isLetterOrNumber() || c == '_' || c == '-' || c == '.') << id.toStdString();
		}
		else if (attributes.hasAttribute("USE")) {
			++uses;
			// The reader delivers elements in document order, so the set holds just the ids
			// defined so far and a USE ahead of its DEF counts 0.
			EXPECT_EQ(defined.count(attributes.value("USE").toString()), 1u)
				<< "used before its definition: " << attributes.value("USE").toString().toStdString();
		}
	}
	// A parse error also makes atEnd() true and ends the loop early, so the counts below mean
	// something only if there was none.
	EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
	EXPECT_EQ(uses, materials.size());
	// Eight material names and three interfaces give 11 ids. Interfaces add definitions but no
	// uses.
	EXPECT_EQ(defined.size(), materials.size() + 3);
	EXPECT_EQ(defined.count("a_b"), 1u);
	EXPECT_EQ(defined.count("a_b_2"), 1u);			// "a'b" came first
	EXPECT_EQ(defined.count("_1st_brick"), 1u);
	EXPECT_EQ(defined.count("Wall_2"), 1u);			// the interface
}


TEST(X3DWriter, ExportOfAConvertedProject) {
	using KORVINA::Assignment;
	KORVINA::Project p = View3dTest::gridProject(3, 2, 3);
	View3dTest::addMaterial(p, "Brick", ZEK::Color(180, 70, 50));
	View3dTest::addMaterial(p, "Mortar", ZEK::Color(200, 200, 190));
	View3dTest::assign(p, Assignment::AT_Material, "Brick", 0, 0, 0, 2, 1, 2);
	// Assigned after Brick and therefore wins in column 1. Brick keeps columns 0 and 2, which
	// don't touch and can't be one box.
	View3dTest::assign(p, Assignment::AT_Material, "Mortar", 1, 0, 0, 1, 1, 2);
	View3dTest::assign(p, Assignment::AT_Interface, "Outside", 0, 0, 0, 0, 1, 2, Assignment::AL_Left);
	View3dTest::assign(p, Assignment::AT_Interface, "Inside", 2, 0, 0, 2, 1, 2, Assignment::AL_Right);
	X3D_KorvinaGeometrie g;
	g.convertK6pToX3D(p);
	g.createX3DString();
	// Brick is split around the mortar column: one DEF, then USE
	EXPECT_EQ(occurrences(g.m_x3dText, "<Material DEF='Brick' diffuseColor='0.705882 0.27451 0.196078' transparency='0.7'/>"), 1u);
	std::size_t brickBlocks = 0;
	for (const X3D_KorvinaGeometrie::Box & b : g.m_materials)
		brickBlocks += b.m_name == "Brick";
	// A lower bound, because the test doesn't depend on how the remaining elements are merged into
	// boxes.
	EXPECT_GE(brickBlocks, 2u);
	// The first block carries the DEF, so the uses are one fewer than the blocks.
	EXPECT_EQ(occurrences(g.m_x3dText, "<Material USE='Brick'/>"), brickBlocks - 1);
	// Both sides span three elements in depth and two in height, with elements of 0.1.
	EXPECT_EQ(occurrences(g.m_x3dText, "<Rectangle2D size='0.3 0.2'/>"), 2u);
	expectXmllintAccepts(g.m_x3dText);
	View3dTest::keepExport("wall.x3d", g.m_x3dText);
}
