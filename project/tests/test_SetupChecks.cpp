#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <KORVINA/Project.h>
#include <KORVINA/SetupChecks.h>

#include "TestHelpers.h"

using namespace KORVINA;

namespace {

/*! The bundled one-dimensional example, read as the programs read it. */
Project wallExample() {
	const ZEK::Path path(std::string(KORVINA_TEST_DATA_DIR) + "/../../../examples/Wall1D/Wall1D.k6p");
	Project p;
	p.m_placeholders["Project Directory"] = path.parentPath();
	p.readXML(path);
	return p;
}

BoundaryCond & boundaryCondition(Project & p, const std::string & name) {
	for (BoundaryCond & bc : p.m_conditions.m_boundaryConditions)
		if (bc.m_name == name)
			return bc;
	throw std::runtime_error("no boundary condition " + name);
}

ClimateCond & climateCondition(Project & p, const std::string & name) {
	for (ClimateCond & cc : p.m_conditions.m_climateConditions)
		if (cc.m_name == name)
			return cc;
	throw std::runtime_error("no climate condition " + name);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace


// The editor names on opening what the run's set-up refuses, each refused record with the run's
// own text, in the order the run meets them; records the run drops as unused are not named.
TEST(SetupChecks, EveryRecordTheSetUpRefusesIsNamedOnce) {
	const struct {
		const char *						name;
		std::function<void(Project &)>		edit;
		std::vector<std::string>			named;	// a part of each problem, in this order
	} cases[] = {
		{ "as shipped", [](Project &) {}, {} },
		{ "coefficient not a number", [](Project & p) {
			boundaryCondition(p, "OutsideHeat").m_para[BoundaryCond::BP_ExchangeCoefficient].value = NaN; },
		  { "is not a finite number. Error in boundary condition 'OutsideHeat'" } },
		{ "two records at once", [](Project & p) {
			boundaryCondition(p, "InsideHeat").m_para[BoundaryCond::BP_ExchangeCoefficient].value = -8;
			climateCondition(p, "RoomTemperature").m_para[ClimateCond::CP_ConstantValue].value = 1e30; },
		  { "The exchange coefficient -8 W/m2K is negative", "of climate condition 'RoomTemperature'" } },
		{ "unused condition dropped by the run", [](Project & p) {
			BoundaryCond spare = boundaryCondition(p, "OutsideHeat");
			spare.m_name = "Spare";
			spare.m_para[BoundaryCond::BP_ExchangeCoefficient].value = NaN;
			p.m_conditions.m_boundaryConditions.push_back(spare); }, {} },
		{ "default initial temperature", [](Project & p) {
			p.m_init.m_defaultInitialCondition[Init::DIC_DefaultTemperature].value = 1e30; },
		  { "Initial condition 'Default initial temperature' has an invalid temperature" } },
		// the run's clean-up refuses it too, with the text the side check gives
		{ "interface reference to nothing", [](Project & p) {
			for (Assignment & a : p.m_assignments.m_assignments)
				if (a.m_type == Assignment::AT_Interface && a.m_reference == "Outside")
					a.m_reference = "Nowhere"; },
		  { "'Nowhere'" } },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		Project p = wallExample();
		c.edit(p);
		KorvinaTest::MessageRecorder recorder;
		const std::vector<std::string> problems = SetupChecks::problems(p);
		EXPECT_TRUE(recorder.m_entries.empty()) << "the checks of a copy post nothing";
		ASSERT_EQ(problems.size(), c.named.size()) << (problems.empty() ? std::string() : problems.front());
		for (std::size_t i = 0; i < problems.size(); ++i)
			EXPECT_NE(problems[i].find(c.named[i]), std::string::npos) << problems[i];
		// the run refuses at its first problem, with the same check
		if (!c.named.empty() && c.named.front() != "'Nowhere'") {
			Project prepared = p;
			prepared.clean();
			for (const InitialCond & ic : SetupChecks::defaultInitialConditions(prepared.m_init))
				prepared.m_conditions.m_initialConditions.push_back(ic);
			const std::vector<std::string> chain = KORVINA_TEST::thrownChain([&] { prepared.checkParameters(); });
			ASSERT_FALSE(chain.empty());
			EXPECT_EQ(chain.back(), "Project has invalid/missing parameters.");
		}
	}
}
