/*
 * Checks what PLANO::ConstructionViewSetup2D takes over from a KORVINA::Project: the cell widths
 * of the three axes, one colour per material name and a list of assignments for each type. Every
 * test starts from a small or empty project and compares the public members directly. The flag
 * given with the project decides whether material assignments are copied one to one or first
 * joined and freed of VOID. The colour maps for interfaces and outputs do not come from the
 * project and stay empty until their setters are called.
 */
#include <gtest/gtest.h>

#include <KORVINA/Project.h>

#include <PLANO/ConstructionViewSetup2D.h>

#include "SketchFixtures.h"

using namespace SketchFixtures;
using KORVINA::Assignment;

namespace {

KORVINA::MaterialReference reference(const std::string & name, const ZEK::Color & color) {
	KORVINA::MaterialReference r;
	r.m_displayName = name;
	r.m_color = color;
	return r;
}


/*! 4 x 2 grid: material A on columns 0 and 1 of row 0 (two assignments), VOID on the rest of
	row 0, B on row 1; an interface and an output. */
KORVINA::Project smallProject() {
	KORVINA::Project p;
	p.m_disc.XSteps.m_data = { 0.01, 0.02, 0.03, 0.04 };
	p.m_disc.YSteps.m_data = { 0.1, 0.2 };
	p.m_disc.ZSteps.m_data = { 1 };
	p.m_materials.m_materials = { reference("A", ZEK::Color(255, 0, 0)), reference("B", ZEK::Color(0, 0, 255)),
								  reference("A", ZEK::Color(0, 255, 0)) };
	// Cell ranges read left, bottom, right, top with both ends included, so 2, 0, 3, 0 covers
	// columns 2 and 3 of row 0.
	p.m_assignments.m_assignments = {
		material("A", 0, 0, 0, 0), material("A", 1, 0, 1, 0), material("VOID", 2, 0, 3, 0), material("B", 0, 1, 3, 1),
		assignment(Assignment::AT_Interface, Assignment::AL_Left, "I", 0, 0, 0, 1),
		assignment(Assignment::AT_Output, Assignment::AL_Element, "O", 0, 0, 3, 1) };
	return p;
}

} // namespace


TEST(ConstructionViewSetup2D, CopiesGridColoursAndAssignmentsByType) {
	const KORVINA::Project p = smallProject();
	const PLANO::ConstructionViewSetup2D s(&p, false);
	EXPECT_EQ(s.m_xWidths, (std::vector<double>{ 0.01, 0.02, 0.03, 0.04 }));
	EXPECT_EQ(s.m_yWidths, (std::vector<double>{ 0.1, 0.2 }));
	EXPECT_EQ(s.m_zWidths, (std::vector<double>{ 1 }));
	// two references with one display name: the later colour wins
	ASSERT_EQ(s.m_materialColors.size(), 2u);
	EXPECT_EQ(s.m_materialColors.at("A"), QColor(0, 255, 0));
	EXPECT_EQ(s.m_materialColors.at("B"), QColor(0, 0, 255));
	// without merge the material assignments stay one to one
	ASSERT_EQ(s.m_assignments[Assignment::AT_Material].size(), 4u);
	EXPECT_EQ(s.m_assignments[Assignment::AT_Material][2].m_reference, "VOID");
	EXPECT_EQ(s.m_assignments[Assignment::AT_Interface].size(), 1u);
	EXPECT_EQ(s.m_assignments[Assignment::AT_Output].size(), 1u);
	EXPECT_TRUE(s.m_assignments[Assignment::AT_InitialCondition].empty());
	EXPECT_TRUE(s.m_interfaceColors.empty());

	// a reference whose colour was never set gives a colour that is not valid
	KORVINA::Project q = p;
	// The colour of a default-constructed reference stands for one that was never set.
	q.m_materials.m_materials.push_back(reference("C", KORVINA::MaterialReference().m_color));
	const PLANO::ConstructionViewSetup2D t(&q, true);
	EXPECT_FALSE(t.m_materialColors.at("C").isValid());
}


TEST(ConstructionViewSetup2D, MergeJoinsAdjacentCellsAndDropsVoid) {
	const KORVINA::Project p = smallProject();
	PLANO::ConstructionViewSetup2D s;
	// Called without the flag, setProject merges: both A cells become columns 0 to 1, VOID goes
	// and B stays, so four assignments shrink to two.
	s.setProject(&p);
	const std::vector<Assignment> & m = s.m_assignments[Assignment::AT_Material];
	ASSERT_EQ(m.size(), 2u);
	for (const Assignment & a : m)
		EXPECT_NE(a.m_reference, "VOID");
	// The order of the merged list is left open, so A is looked for in both slots. The size
	// assertion above must come first, as it ends the test before m[1] could be read out of range.
	const Assignment & a = m[0].m_reference == "A" ? m[0] : m[1];
	EXPECT_EQ(a.m_reference, "A");
	EXPECT_EQ(a.m_range.m_left, 0u);
	EXPECT_EQ(a.m_range.m_right, 1u);
	EXPECT_EQ(a.m_range.m_bottom, 0u);
	EXPECT_EQ(a.m_range.m_top, 0u);
}


TEST(ConstructionViewSetup2D, EmptyProjectAndColourSetters) {
	KORVINA::Project empty;
	const PLANO::ConstructionViewSetup2D s(&empty, true);
	EXPECT_TRUE(s.m_materialColors.empty());
	for (const auto & list : s.m_assignments)
		EXPECT_TRUE(list.empty());

	PLANO::ConstructionViewSetup2D t;
	t.setInterfaceColors({ { "I", Qt::red } });
	t.setOutputColors({ { "O", Qt::blue } });
	EXPECT_EQ(t.m_interfaceColors.size(), 1u);
	t.setInterfaceColors(t.m_interfaceColors);	// its own map changes nothing
	EXPECT_EQ(t.m_interfaceColors.at("I"), QColor(Qt::red));
	// An empty map replaces the old entries instead of being added to them, and the output colours
	// keep their own entry.
	t.setInterfaceColors({});
	EXPECT_TRUE(t.m_interfaceColors.empty());
	EXPECT_EQ(t.m_outputColors.size(), 1u);
}
