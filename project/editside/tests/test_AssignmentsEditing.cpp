// Renaming references and regrouping material assignments into rectangles and boxes.

#include <KORVINA/Assignments.h>

#include <tinyxml.h>

#include "GridTestSupport.h"

#include <gtest/gtest.h>

using namespace KORVINA;
using namespace gridtest;

namespace {

/*! "reference l b k r t f" of every assignment. */
std::vector<std::string> listing(const std::vector<Assignment> & list) {
	// The text leaves out type, location, name and mapping, so the tests check those separately
	// where they matter. "A 0 0 0 3 0 0" means columns 0 to 3 of row 0, both ends included.
	std::vector<std::string> res;
	for (const Assignment & a : list)
		res.push_back(a.m_reference + " " + text(a.m_range));
	return res;
}

/*! Material A on 0..3 x 0..1 with a hole over 1..2 x 0..0, after an output. */
std::vector<Assignment> layoutWithHole() {
	// The grid has 4 x 2 = 8 cells. VOID stands after A and takes two of them, which leaves six
	// for A.
	return { box(Assignment::AT_Output, Assignment::AL_Element, "out", 0, 0, 0, 3, 1, 0),
		material("A", 0, 0, 3, 1), material("VOID", 1, 0, 2, 0) };
}

} // namespace


// Material and interface share the reference "X" here, so a rename that ignored the type would
// change both.
TEST(AssignmentsEditing, RenameTouchesOnlyTheGivenType) {
	Assignments a;
	a.m_assignments = { material("X", 0, 0, 0, 0), iface(Assignment::AL_Left, "X", 0, 0, 0, 0), material("Y", 1, 0, 1, 0) };
	a.renameReference(Assignment::AT_Material, "X", "Z");
	EXPECT_EQ(a.m_assignments[0].m_reference, "Z");
	EXPECT_EQ(a.m_assignments[1].m_reference, "X");
	EXPECT_EQ(a.m_assignments[2].m_reference, "Y");
}


TEST(AssignmentsEditing, MergedMaterialAssignmentsJoinByName) {
	// Ranges include their ends, so 0..1 and 2..3 touch and become 0..3.
	const std::vector<Assignment> twoParts = { material("A", 0, 0, 1, 0), material("A", 2, 0, 3, 0) };
	EXPECT_EQ(listing(Assignments::mergedMaterialAssignments(twoParts)), std::vector<std::string>{ "A 0 0 0 3 0 0" });

	// The output stays in front and VOID is gone from the result, but its cells remain a hole. The
	// six cells of A form column 0, the upper row of columns 1 and 2, and column 3, two cells
	// each.
	EXPECT_EQ(listing(Assignments::mergedMaterialAssignments(layoutWithHole())),
		(std::vector<std::string>{ "out 0 0 0 3 1 0", "A 0 0 0 0 1 0", "A 1 1 0 2 1 0", "A 3 0 0 3 1 0" }));

	// keys in byte order, mapping and names dropped
	std::vector<Assignment> mixed = { material("b", 0, 0, 0, 0), material("B", 1, 0, 1, 0), material("b", 2, 0, 2, 0) };
	mixed[0].m_anisotropyInitType = Assignment::VVV;
	mixed[0].m_name = "first";
	const std::vector<Assignment> merged = Assignments::mergedMaterialAssignments(mixed);
	// "B" sorts before "b" in byte order. The two "b" cells at columns 0 and 2 do not touch and
	// stay separate.
	EXPECT_EQ(listing(merged), (std::vector<std::string>{ "B 1 0 0 1 0 0", "b 0 0 0 0 0 0", "b 2 0 0 2 0 0" }));
	EXPECT_EQ(merged[1].m_anisotropyInitType, Assignment::UUU);
	EXPECT_TRUE(merged[1].m_name.empty());
	EXPECT_EQ(merged[1].m_location, Assignment::AL_Element);
}


TEST(AssignmentsEditing, SimplifiedMaterialAssignmentsKeepProperties) {
	// Unlike the merge by name, VOID is kept as a rectangle. The order differs too: rectangles
	// follow their lower left cell row by row, so A at (1, 1) comes last instead of before column
	// 3.
	EXPECT_EQ(listing(Assignments::simplifiedMaterialAssignments(layoutWithHole())),
		(std::vector<std::string>{ "out 0 0 0 3 1 0", "A 0 0 0 0 1 0", "VOID 1 0 0 2 0 0", "A 3 0 0 3 1 0", "A 1 1 0 2 1 0" }));

	std::vector<Assignment> mapped = { material("A", 0, 0, 0, 0), material("A", 1, 0, 1, 0) };
	mapped[1].m_anisotropyInitType = Assignment::VUU;
	const std::vector<Assignment> kept = Assignments::simplifiedMaterialAssignments(mapped);
	// The two cells touch and share the material, but their mapping differs, so they must not be
	// joined. The merge by name ignores the mapping and gives a single assignment.
	ASSERT_EQ(kept.size(), 2u);
	EXPECT_EQ(kept[1].m_anisotropyInitType, Assignment::VUU);
	EXPECT_EQ(Assignments::mergedMaterialAssignments(mapped).size(), 1u);

	// equal prototypes need equal matrices too
	std::vector<Assignment> protos;
	Assignment m = mapped[0];
	m.m_rotationMatrices[3].resize(3, 3);
	// The calls depend on each other: an assignment not yet in protos is added and gets the next
	// index, a known one returns its old index. The last call therefore gives 1 again.
	EXPECT_EQ(Assignments::prototypeIndex(mapped[0], protos), 0u);
	EXPECT_EQ(Assignments::prototypeIndex(m, protos), 1u);
	EXPECT_EQ(Assignments::prototypeIndex(mapped[1], protos), 2u);
	EXPECT_EQ(Assignments::prototypeIndex(m, protos), 1u);
}


TEST(AssignmentsEditing, ThreeDimensionalBoxesJoinConsecutivePlanes) {
	// A fills planes 0 to 1 and plane 3. The gap at plane 2 has to keep the two boxes apart.
	const std::vector<Assignment> planes = {
		box(Assignment::AT_Interface, Assignment::AL_Left, "I", 0, 0, 0, 0, 1, 3),
		box(Assignment::AT_Material, Assignment::AL_Element, "A", 0, 0, 0, 1, 1, 1),
		box(Assignment::AT_Material, Assignment::AL_Element, "A", 0, 0, 3, 1, 1, 3) };
	EXPECT_EQ(listing(Assignments::simplifiedMaterialAssignments3D(planes)),
		(std::vector<std::string>{ "I 0 0 0 0 1 3", "A 0 0 0 1 1 1", "A 0 0 3 1 1 3" }));

	const std::vector<Assignment> onlyInterfaces = { planes[0] };
	// Without a material assignment the list comes back as it was.
	EXPECT_EQ(listing(Assignments::simplifiedMaterialAssignments3D(onlyInterfaces)), listing(onlyInterfaces));

	// a second material in plane 1 splits A's box
	std::vector<Assignment> split = planes;
	// B takes cell (1, 1) in planes 1 and 2. Plane 0 of A stays whole, plane 1 falls into the full
	// row 0 and the single cell (0, 1), and plane 3 is untouched. B has the same rectangle in both
	// its planes and stays one box, and the result is ordered by the first plane.
	split.push_back(box(Assignment::AT_Material, Assignment::AL_Element, "B", 1, 1, 1, 1, 1, 2));
	EXPECT_EQ(listing(Assignments::simplifiedMaterialAssignments3D(split)),
		(std::vector<std::string>{ "I 0 0 0 0 1 3", "A 0 0 0 1 1 0", "A 0 0 1 1 0 1", "A 0 1 1 0 1 1",
			"B 1 1 1 1 1 2", "A 0 0 3 1 1 3" }));
}


TEST(AssignmentsEditing, MergedAssignments3DOfOneDefinition) {
	const std::vector<Assignment> list = {
		box(Assignment::AT_Output, Assignment::AL_Element, "o", 0, 0, 0, 0, 0, 0),
		box(Assignment::AT_Output, Assignment::AL_Element, "o", 1, 0, 0, 1, 0, 0),
		box(Assignment::AT_Output, Assignment::AL_Element, "p", 2, 0, 0, 2, 0, 0),
		box(Assignment::AT_Interface, Assignment::AL_Left, "I", 0, 0, 0, 0, 0, 0),
		box(Assignment::AT_Interface, Assignment::AL_Left, "I", 0, 1, 0, 0, 1, 0) };
	// "p" lies right next to the "o" cells but is another definition, so the result ends at column
	// 1.
	EXPECT_EQ(listing(Assignments::mergedAssignments3D(list, Assignment::AT_Output, "o", Assignment::AL_Element)),
		std::vector<std::string>{ "o 0 0 0 1 0 0" });
	// Interface cells above each other on the left side stay two entries, although output cells
	// placed side by side are joined.
	EXPECT_EQ(listing(Assignments::mergedAssignments3D(list, Assignment::AT_Interface, "I", Assignment::AL_Left)),
		(std::vector<std::string>{ "I 0 0 0 0 0 0", "I 0 1 0 0 1 0" }));
	EXPECT_TRUE(Assignments::mergedAssignments3D(list, Assignment::AT_Output, "none", Assignment::AL_Element).empty());
}


TEST(AssignmentsEditing, EmptyListWritesNothing) {
	TiXmlDocument doc;
	// The document owns the root once it is linked, so the test does not delete it.
	TiXmlElement * root = new TiXmlElement("KorvinaProject");
	doc.LinkEndChild(root);
	Assignments().writeXML(root, true);
	// Not even an empty enclosing element may appear for a list without assignments.
	EXPECT_EQ(root->FirstChild(), nullptr);
}
