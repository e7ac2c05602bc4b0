#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/ContactCond.h>
#include <KORVINA/SideAssignments.h>
#include <KORVINA/Project.h>

using namespace KORVINA;

namespace {

/*! Three material cells in x (a single row), cell 2 void when asked, interfaces Room and Facade. */
Project rowProject(bool lastCellVoid = false, bool rotationSymmetric = false) {
	Project p;
	p.m_disc.XSteps.m_data = { 0.1, 0.1, 0.1 };
	p.m_disc.YSteps.m_data = { 1, 1 };
	p.m_disc.ZSteps.m_data = { rotationSymmetric ? 0.0 : 1.0 };
	MaterialReference ref;
	ref.m_displayName = "Brick";
	p.m_materials.m_materials = { ref };
	for (const char * name : { "Room", "Facade" }) {
		Interface iface;
		iface.m_name = name;
		p.m_conditions.m_interfaces.push_back(iface);
	}
	ContactCond joint;
	joint.m_name = "Joint";
	p.m_conditions.m_contactConditions.push_back(joint);
	Assignment a;
	a.m_type = Assignment::AT_Material;
	a.m_reference = "Brick";
	a.m_range.set(0, 0, 0, 2, 1, 0);
	p.m_assignments.m_assignments.push_back(a);
	if (lastCellVoid) {
		a.m_reference = "VOID";
		a.m_range.set(2, 0, 0, 2, 1, 0);
		p.m_assignments.m_assignments.push_back(a);
	}
	return p;
}

Assignment side(const char * name, Assignment::location_t location, unsigned int l, unsigned int b, unsigned int r,
				unsigned int t)
{
	Assignment a;
	a.m_type = std::string(name) == "Joint" ? Assignment::AT_ContactCondition : Assignment::AT_Interface;
	a.m_location = location;
	a.m_reference = name;
	a.m_range.set(l, b, 0, r, t, 0);
	return a;
}

} // namespace


// what the run's set-up refuses in the interface assignments, found on the project as it is read
TEST(SideAssignments, NamesWhatTheSetUpRefuses) {
	typedef Assignment A;
	struct Case {
		const char * what;
		bool lastCellVoid;
		bool rsym;
		std::vector<Assignment> sides;
		std::vector<std::string> problems;
	};
	const Case cases[] = {
		{ "one interface per side", false, false,
		  { side("Room", A::AL_Left, 0, 0, 0, 1), side("Facade", A::AL_Right, 2, 0, 2, 1) }, {} },
		{ "the same interface twice", false, false,
		  { side("Room", A::AL_Left, 0, 0, 0, 1), side("Room", A::AL_Left, 0, 1, 0, 1) }, {} },
		{ "two on the right side", false, false,
		  { side("Room", A::AL_Right, 0, 0, 2, 1), side("Facade", A::AL_Right, 2, 1, 2, 1) },
		  { "The right side of cell [2, 1, 0] has two interfaces: 'Room' and 'Facade'." } },
		{ "two on a bottom side", false, false,
		  { side("Facade", A::AL_Bottom, 0, 0, 2, 1), side("Room", A::AL_Bottom, 1, 0, 1, 0) },
		  { "The bottom side of cell [1, 0, 0] has two interfaces: 'Facade' and 'Room'." } },
		{ "two on the left sides", false, false,
		  { side("Room", A::AL_Left, 0, 0, 0, 1), side("Facade", A::AL_Left, 0, 0, 0, 1) },
		  { "The left sides of cells [0, 0..1, 0] have two interfaces: 'Room' and 'Facade'." } },
		// one text per pair of assignments, with the cells of the sides they share
		{ "three interfaces on the right sides", false, false,
		  { side("Room", A::AL_Right, 2, 0, 2, 1), side("Facade", A::AL_Right, 0, 0, 2, 1),
			side("Room", A::AL_Right, 2, 1, 2, 1), side("Facade", A::AL_Right, 2, 1, 2, 1) },
		  { "The right sides of cells [2, 0..1, 0] have two interfaces: 'Room' and 'Facade'.",
			"The right side of cell [2, 1, 0] has two interfaces: 'Room' and 'Facade'." } },
		// between two material cells the run ignores an interface with a warning
		{ "inner side", false, false,
		  { side("Room", A::AL_Right, 0, 0, 0, 1), side("Facade", A::AL_Left, 1, 0, 1, 1) }, {} },
		// a void cell makes the side between it and the material a boundary
		{ "side towards a void cell", true, false,
		  { side("Room", A::AL_Right, 1, 0, 1, 0), side("Facade", A::AL_Left, 2, 0, 2, 0) },
		  { "The right side of cell [1, 0, 0] has two interfaces: 'Room' and 'Facade'." } },
		{ "in the void", true, false,
		  { side("Room", A::AL_Right, 2, 0, 2, 0), side("Facade", A::AL_Right, 2, 0, 2, 0) }, {} },
		{ "rotation axis", false, true, { side("Room", A::AL_Left, 0, 0, 0, 1) },
		  { "You must not assign interfaces to the rotation axis (left side) of a rotation symmetric geometry." } },
		{ "right side of a rotation-symmetric grid", false, true, { side("Room", A::AL_Right, 2, 0, 2, 1) }, {} },
		// a side between two material cells takes one contact condition, the same one twice too
		{ "two contact conditions on a side", false, false,
		  { side("Joint", A::AL_Right, 0, 0, 0, 1), side("Joint", A::AL_Left, 1, 1, 1, 1),
			side("Joint", A::AL_Right, 1, 0, 1, 1) },
		  { "Duplicate assignment of contact condition 'Joint' to the left sides of [1, 1, 0] - [1, 1, 0]: a side "
			"between two materials takes one contact condition." } },
		{ "contact conditions at the boundary and towards the void", true, false,
		  { side("Joint", A::AL_Left, 0, 0, 0, 1), side("Joint", A::AL_Left, 0, 0, 0, 1),
			side("Joint", A::AL_Right, 1, 0, 1, 0), side("Joint", A::AL_Left, 2, 0, 2, 0) }, {} },
		// left to the checks that name them
		{ "beyond the grid", false, false,
		  { side("Room", A::AL_Right, 2, 0, 5, 1), side("Facade", A::AL_Right, 2, 0, 5, 1) }, {} },
		// refused by the run's clean-up before any side is looked at, interfaces first
		{ "naming nothing", false, false,
		  { side("Joint", A::AL_Left, 1, 0, 1, 1), side("Room", A::AL_Left, 0, 0, 0, 1),
			side("Nobody", A::AL_Left, 0, 0, 0, 1), side("Facade", A::AL_Left, 0, 1, 0, 1) },
		  { "Invalid assignment 'Nobody' with type 'Construction Interface/Surface'. Check the ID names of your "
			"assignments!",
			"The left side of cell [0, 1, 0] has two interfaces: 'Room' and 'Facade'." } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		Project p = rowProject(c.lastCellVoid, c.rsym);
		for (const Assignment & a : c.sides)
			p.m_assignments.m_assignments.push_back(a);
		EXPECT_EQ(SideAssignments::problems(p), c.problems);
	}
}
