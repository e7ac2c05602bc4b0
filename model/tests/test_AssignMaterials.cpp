/*
 * Checks how assignMaterials writes a list of material assignments into a 3 x 2 x 1 matrix of
 * elements. Each case fills a TwoMaterials fixture through add, runs the model on the fixture's
 * matrix, then reads the elements and the recorded summary, or the exception text. The order of
 * the add calls matters, because a later assignment replaces an earlier one where their ranges
 * overlap.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
typedef KORVINA::Assignment A;

namespace {

// The corners are inclusive grid indices, so 2, 0, 2, 1 covers both cells of column x = 2. The
// range stays in layer z = 0, the one layer of the fixture's matrix.
A materialAssignment(const std::string & ref, unsigned int l, unsigned int b, unsigned int r, unsigned int t,
					 A::AnisotropyInitType type = A::UUU)
{
	A a;
	a.m_type = A::AT_Material;
	a.m_reference = ref;
	a.m_range.m_left = l;
	a.m_range.m_bottom = b;
	a.m_range.m_back = 0;
	a.m_range.m_right = r;
	a.m_range.m_top = t;
	a.m_range.m_front = 0;
	a.m_anisotropyInitType = type;
	return a;
}

/*! A model with two material references "Brick" and "Wood" and their (empty) materials. */
struct TwoMaterials {
	TwoMaterials() {
		KORVINA::MaterialReference brick, wood;
		brick.m_displayName = "Brick";
		wood.m_displayName = "Wood";
		model.m_project.m_materials.m_materials = { brick, wood };
		model.m_materials.resize(2);
		model.m_materials[0].m_filename = "/db/Brick_1.m6";
		model.m_materials[1].m_filename = "/db/Wood_2.m6";
	}
	void add(const A & a) { model.m_project.m_assignments.m_assignments.push_back(a); }

	KorvinaTest::MessageRecorder	rec;
	ModelImpl						model;
	ZEK::matrix_3d<Element>			matrix{ 3, 2, 1 };
};

} // namespace


TEST(AssignMaterials, LastAssignmentWinsAndVoid) {
	TwoMaterials m;
	m.add(materialAssignment("Brick", 0, 0, 2, 1));
	m.add(materialAssignment("Wood", 2, 0, 2, 1, A::VUW));
	m.add(materialAssignment("VOID", 0, 1, 0, 1));
	m.add(materialAssignment("Unknown", 1, 1, 1, 1));
	m.model.assignMaterials(m.matrix);

	EXPECT_EQ(m.matrix[0][0][0].m_material, &m.model.m_materials[0]);
	EXPECT_EQ(m.matrix[0][0][2].m_material, &m.model.m_materials[1]);
	EXPECT_EQ(m.matrix[0][1][0].m_material, nullptr) << "VOID";
	// Brick covers this cell first, so the null pointer shows that an unresolved reference clears
	// the cell instead of leaving brick there.
	EXPECT_EQ(m.matrix[0][1][1].m_material, nullptr) << "unknown reference";
	// the later type replaces the earlier one: V along x, U along y, W along z
	const double vuw[9] = { 0, 1, 0, 1, 0, 0, 0, 0, 1 };
	for (int p = 0; p < 9; ++p)
		EXPECT_EQ(m.matrix[0][0][2].m_orientation[p], vuw[p]) << p;
	// Rows are the material axes U, V, W and columns are x, y, z, so a first row of ones puts U
	// along all three grid axes.
	const double uuu[9] = { 1, 1, 1, 0, 0, 0, 0, 0, 0 };
	for (int p = 0; p < 9; ++p)
		EXPECT_EQ(m.matrix[0][0][0].m_orientation[p], uuu[p]) << p;

	// summary: labels in byte order, material labels before VOID, ranges in assignment order
	std::vector<std::string> lines;
	for (const auto & e : m.rec.m_entries)
		lines.push_back(e.msg);
	const auto at = [&lines](const std::string & text) {
		return std::find(lines.begin(), lines.end(), text) - lines.begin();
	};
	// A text that is not found yields lines.size(), so this guard and the next two comparisons
	// together prove that all three labels exist.
	ASSERT_LT(at("VOID\n"), static_cast<long>(lines.size()));
	EXPECT_LT(at("'' [Brick_1.m6]\n"), at("'' [Wood_2.m6]\n"));
	EXPECT_LT(at("'' [Wood_2.m6]\n"), at("VOID\n"));
	EXPECT_EQ(at("VOID\n") + 1, at("  [0, 1, 0] - [0, 1, 0]\n"));
}


TEST(AssignMaterials, UserMatrixAndRangeErrors) {
	{
		TwoMaterials m;
		m.add(materialAssignment("Brick", 0, 0, 0, 0, A::UserMatrix));
		const std::string msg = KorvinaModelTest::thrownText([&] { m.model.assignMaterials(m.matrix); });
		EXPECT_EQ(msg.find("No user matrices specified for assignment Brick in Range "), 0u) << msg;
		const std::string tail = " but type 'UserMatrix' was set in project file!. ";
		// With a shorter message the unsigned subtraction below would wrap and substr would throw.
		ASSERT_GT(msg.size(), tail.size());
		EXPECT_EQ(msg.substr(msg.size() - tail.size()), tail) << msg;
	}
	{
		TwoMaterials m;
		A a = materialAssignment("Brick", 0, 0, 0, 0, A::UserMatrix);
		// An entry for matrix 0 gets past the check for absent matrices and reaches the second
		// refusal.
		a.m_rotationMatrices[0] = KORVINA::DenseMatrix();
		m.add(a);
		const std::string msg = KorvinaModelTest::thrownText([&] { m.model.assignMaterials(m.matrix); });
		EXPECT_NE(msg.find("'UserMatrix'"), std::string::npos) << msg;
		EXPECT_NE(msg.find("not supported"), std::string::npos) << msg;
	}
	{
		TwoMaterials m;
		// Index 3 is one past the last x index, 2.
		m.add(materialAssignment("Brick", 0, 0, 3, 0));
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { m.model.assignMaterials(m.matrix); }),
				  "Matrix index [3,0,0] out of range! Matrix dimensions are [3,2,1].");
	}
}
