#include <gtest/gtest.h>

#include <set>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

#include <KorvinaTest/MessageRecorder.h>

using namespace KORVINA;
using KorvinaTest::MessageRecorder;

namespace {

/*! The interface types whose conditions the model set-up generates (their stored references are
	replaced then). */
const std::set<int> GENERATING_TYPES = {
	Interface::IT_EngineeringIndoor, Interface::IT_EngineeringOutdoor, Interface::IT_GroundContact
};

std::vector<std::string> warnings(const MessageRecorder & rec) {
	std::vector<std::string> texts;
	for (const auto & e : rec.m_entries)
		if (e.type == ZEK::MessageType::Warning)
			texts.push_back(e.msg);
	return texts;
}

} // namespace


// Every interface type, one at a time: the interface refers to a defined condition and to one
// that the file does not define (as the editor writes the generated names of a standard model).
TEST(ProjectCleanReferences, OnlyReallyMissingReferencesAreReported) {
	for (int type = 0; type < Interface::NUM_IT; ++type) {
		const std::string keyword = KeywordList::Keyword("Interface::type_t", type);
		SCOPED_TRACE(keyword);
		Project p;
		Assignment a;
		a.m_type = Assignment::AT_Interface;
		a.m_reference = "Inside";
		p.m_assignments.m_assignments.push_back(a);
		Interface iface;
		iface.m_name = "Inside";
		iface.m_type = static_cast<Interface::type_t>(type);
		iface.m_bcReferences = { "Inside:IndoorHeatConduction", "Defined" };
		p.m_conditions.m_interfaces.push_back(iface);
		BoundaryCond defined;
		defined.m_name = "Defined";
		p.m_conditions.m_boundaryConditions.push_back(defined);

		MessageRecorder rec;
		ASSERT_NO_THROW(p.clean());
		const bool generated = GENERATING_TYPES.count(type) != 0;
		if (generated) {
			EXPECT_TRUE(warnings(rec).empty()) << warnings(rec).front();
			// the stored references of a generating interface keep nothing alive
			EXPECT_TRUE(p.m_conditions.m_boundaryConditions.empty());
		}
		else {
			EXPECT_EQ(warnings(rec), std::vector<std::string>{ "Boundary condition with id name "
				"'Inside:IndoorHeatConduction' referenced from interface 'Inside' is not defined." });
			ASSERT_EQ(p.m_conditions.m_boundaryConditions.size(), 1u);
			EXPECT_EQ(p.m_conditions.m_boundaryConditions[0].m_name, "Defined");
		}
	}
}


// The salt model writes its outputs on the first output grid, with no output file naming it.
TEST(ProjectCleanReferences, SaltProjectsKeepTheirFirstOutputGrid) {
	for (const char * module : { "BEHeatMoistureSalt", "BEHeatMoisture" }) {
		SCOPED_TRACE(module);
		Project p;
		p.m_init.m_balanceEquationModule = module;
		for (const char * name : { "Zeta", "Alpha" }) {
			OutputGrid g;
			g.m_name = name;
			p.m_outputs.m_grids.push_back(g);
		}
		MessageRecorder rec;
		p.clean();
		std::vector<std::string> kept;
		for (const OutputGrid & g : p.m_outputs.m_grids)
			kept.push_back(g.m_name);
		EXPECT_EQ(std::string(module) == "BEHeatMoisture" ? std::vector<std::string>() : std::vector<std::string>{ "Zeta" },
			kept);
	}
}
