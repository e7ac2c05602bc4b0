// The editor names at a project's opening what the run's set-up refuses in the interface and
// contact condition assignments: both must find the same sides.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/SideAssignments.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

typedef KORVINA::Assignment A;

// Corners are given as left, bottom, right, top in inclusive grid indices, and both z indices stay
// 0, which fits the single z step of the test grid.
A assignment(A::type_t type, const char * ref, A::location_t location, unsigned int l, unsigned int b, unsigned int r,
			 unsigned int t)
{
	A a;
	a.m_type = type;
	a.m_reference = ref;
	a.m_location = location;
	a.m_range.set(l, b, 0, r, t, 0);
	return a;
}

} // namespace


// Each case builds a 3 x 3 project in memory, asks for the named problems, then runs the set-up on
// the same project and compares the two outcomes.
TEST(SideAssignmentsAtSetup, TheOpeningCheckFindsWhatTheSetUpRefuses) {
	struct Case { const char * what; double dz; bool refused; std::vector<A> extra; };
	// Two assignments clash when they meet on one side, even if written from different cells: the
	// right side of column 0 is the left side of column 1. In "two on the right side", only
	// element (2,1) gets both interfaces. Two interfaces on an inner side pass until the
	// neighbouring cell is VOID.
	const Case cases[] = {
		{ "one interface per side", 1, false,
		  { assignment(A::AT_Interface, "Room", A::AL_Left, 0, 0, 0, 2),
			assignment(A::AT_Interface, "Facade", A::AL_Right, 2, 0, 2, 2) } },
		{ "two on the right side", 1, true,
		  { assignment(A::AT_Interface, "Room", A::AL_Right, 0, 0, 2, 2),
			assignment(A::AT_Interface, "Facade", A::AL_Right, 2, 1, 2, 1) } },
		{ "two on a top side", 1, true,
		  { assignment(A::AT_Interface, "Facade", A::AL_Top, 0, 2, 2, 2),
			assignment(A::AT_Interface, "Room", A::AL_Top, 1, 0, 1, 2) } },
		{ "inner side", 1, false,
		  { assignment(A::AT_Interface, "Room", A::AL_Left, 1, 0, 1, 2),
			assignment(A::AT_Interface, "Facade", A::AL_Left, 1, 0, 1, 2) } },
		{ "towards a void cell", 1, true,
		  { assignment(A::AT_Material, "VOID", A::AL_Element, 2, 2, 2, 2),
			assignment(A::AT_Interface, "Room", A::AL_Right, 1, 2, 1, 2),
			assignment(A::AT_Interface, "Facade", A::AL_Left, 2, 2, 2, 2) } },
		{ "rotation axis", 0, true, { assignment(A::AT_Interface, "Room", A::AL_Left, 0, 0, 0, 2) } },
		{ "two contact conditions on a side", 1, true,
		  { assignment(A::AT_ContactCondition, "Joint", A::AL_Right, 0, 0, 0, 2),
			assignment(A::AT_ContactCondition, "Joint", A::AL_Left, 1, 1, 1, 2) } },
		{ "contact conditions at the boundary", 1, false,
		  { assignment(A::AT_ContactCondition, "Joint", A::AL_Left, 0, 0, 0, 2),
			assignment(A::AT_ContactCondition, "Joint", A::AL_Left, 0, 0, 0, 2),
			assignment(A::AT_ContactCondition, "Joint", A::AL_Right, 0, 0, 0, 2) } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		KorvinaTest::ScratchDir scratch;
		KorvinaTest::MessageRecorder rec;
		ModelImpl model;
		KORVINA::Project & p = model.m_project;
		p.m_disc.XSteps.m_data = { 0.1, 0.1, 0.1 };
		p.m_disc.YSteps.m_data = { 0.1, 0.1, 0.1 };
		p.m_disc.ZSteps.m_data = { c.dz };
		KORVINA::MaterialReference ref;
		ref.m_displayName = "M";
		p.m_materials.m_materials = { ref };
		model.m_materials.resize(1);
		// Material fills all nine cells first; the case's own assignments are appended after it,
		// so the VOID entry comes later than the fill for cell (2,2).
		p.m_assignments.m_assignments = { assignment(A::AT_Material, "M", A::AL_Element, 0, 0, 2, 2) };
		for (const char * name : { "Room", "Facade" }) {
			KORVINA::Interface iface;
			iface.m_name = name;
			p.m_conditions.m_interfaces.push_back(iface);
		}
		KORVINA::ContactCond joint;
		joint.m_name = "Joint";
		p.m_conditions.m_contactConditions.push_back(joint);
		p.m_assignments.m_assignments.insert(p.m_assignments.m_assignments.end(), c.extra.begin(), c.extra.end());
		// Set by hand because the test calls setupDiscretization() directly, with no earlier
		// initialisation step.
		model.m_nBalanceEquations = 2;
		model.m_dirs.resultsDir = scratch.str();

		// Taken before the set-up runs, so the check sees the project as it was assembled.
		const std::vector<std::string> named = KORVINA::SideAssignments::problems(p);
		std::string refused;
		try {
			model.setupDiscretization();
		}
		catch (ZEK::Exception & ex) {
			refused = ex.what();
		}
		EXPECT_EQ(refused.empty(), !c.refused) << refused;
		// The set-up stops at its first exception, so only the first named problem can be
		// compared; its text must match exactly, and both are empty for an accepted case.
		EXPECT_EQ(refused, named.empty() ? std::string() : named.front());
	}
}
