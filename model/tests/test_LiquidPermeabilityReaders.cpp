// The liquid permeability of an element is the most expensive transport coefficient of the
// moisture balance, and in the Kirchhoff form of the liquid flux nothing needs it. It is computed
// in an evaluation only when something reads it: the pressure form of the flux, a contact
// resistance to water on an inner side, or an output of it.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include "ModelRunFixture.h"

using KorvinaModelTest::ModelRun;

namespace {

typedef std::vector<std::pair<std::string, std::string> > Replacements;

/*! The example wall's test copy with its material and climate folders, and the changes. */
Replacements wallWith(const Replacements & changes) {
	const std::string example = std::string(KORVINA_TEST_DATA_DIR) + "/../../../examples/WallHM";
	Replacements r = { { "${Project Directory}/materials", example + "/materials" },
					   { "${Project Directory}/climate", example + "/climate" } };
	r.insert(r.end(), changes.begin(), changes.end());
	return r;
}

const Replacements PRESSURE_FORM = {
	{ "</SimulationParameter>", "<ZEK:Flag name=\"UseKirchhoffPotential\">false</ZEK:Flag>\n</SimulationParameter>" }
};

const Replacements PERMEABILITY_OUTPUT = {
	{ "</OutputFiles>",
	  "<OutputFile name=\"LiquidPermeabilityBrick\">\n"
	  "<Quantity unit=\"s\">LiquidPermeability</Quantity>\n"
	  "<TimeType>None</TimeType>\n<SpaceType>Single</SpaceType>\n<OutputGrid>Hourly</OutputGrid>\n"
	  "</OutputFile>\n</OutputFiles>" },
	{ "</Assignments>",
	  "<Assignment type=\"Output\" location=\"Element\">\n<Reference>LiquidPermeabilityBrick</Reference>\n"
	  "<Range>60 0 60 0</Range>\n</Assignment>\n</Assignments>" }
};

const Replacements WATER_RESISTANCE = {
	{ "</BoundaryConditions>",
	  "</BoundaryConditions>\n<ContactConditions>\n"
	  "<ContactCondition name=\"Joint\" type=\"AdditionalResistance\">\n"
	  "<ZEK:Parameter name=\"WaterConductionResistance\" unit=\"m/s\">1e8</ZEK:Parameter>\n"
	  "</ContactCondition>\n</ContactConditions>" },
	{ "</Assignments>",
	  "<Assignment type=\"ContactCondition\" location=\"Right\">\n<Reference>Joint</Reference>\n"
	  "<Range>28 0 28 0</Range>\n</Assignment>\n</Assignments>" }
};

} // namespace


TEST(LiquidPermeabilityReaders, ComputedExactlyWhenSomethingReadsIt) {
	const struct {
		const char *	name;
		Replacements	changes;
		bool			read;
	} cases[] = {
		{ "Kirchhoff form without other readers", {}, false },
		{ "pressure form of the liquid flux", PRESSURE_FORM, true },
		{ "an output of the liquid permeability", PERMEABILITY_OUTPUT, true },
		{ "a contact resistance to water", WATER_RESISTANCE, true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ModelRun run("wallhm_3d.k6p", {}, wallWith(c.changes));
		ASSERT_TRUE(run.initOrReport());
		KORVINA_MODEL::ModelImpl & model = run.impl();
		const unsigned int slot = model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "LiquidPermeability"));
		const unsigned int theta = model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "LiquidContent"));

		std::vector<double> ydot;
		ASSERT_EQ(run.evaluate(0, model.m_y0, ydot), 0);
		// brick (element 60) and render (element 5) at the initial 80 % RH conduct water
		for (unsigned int element : { 5u, 60u }) {
			const std::vector<double> & states = model.m_elementStates[element];
			const PORA::Material & material = *model.m_elements[element].m_material;
			if (c.read)
				EXPECT_EQ(states[slot], material.m_moistureTransport[0].Kl_Thetal(states[theta])) << element;
			else
				EXPECT_EQ(states[slot], 0.0) << element;
		}
	}
}
