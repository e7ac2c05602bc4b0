// The liquid permeability of an element is the most expensive transport coefficient of the
// moisture balance, and in the Kirchhoff form of the liquid flux nothing needs it. It is computed
// in an evaluation only when something records reading it with the model: the pressure form of
// the flux, a contact resistance to water on an inner side, or an output of it.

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

/*! A contact condition on the side between render and brick with the given parameter line. */
Replacements contactWith(const std::string & parameter) {
	return {
		{ "</BoundaryConditions>",
		  "</BoundaryConditions>\n<ContactConditions>\n"
		  "<ContactCondition name=\"Joint\" type=\"AdditionalResistance\">\n" + parameter +
		  "\n</ContactCondition>\n</ContactConditions>" },
		{ "</Assignments>",
		  "<Assignment type=\"ContactCondition\" location=\"Right\">\n<Reference>Joint</Reference>\n"
		  "<Range>28 0 28 0</Range>\n</Assignment>\n</Assignments>" }
	};
}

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
		{ "a contact resistance to water",
		  contactWith("<ZEK:Parameter name=\"WaterConductionResistance\" unit=\"m/s\">1e8</ZEK:Parameter>"), true },
		// the Kirchhoff form reads it only where the resistance to water is finite and not zero
		{ "a contact resistance to vapour only",
		  contactWith("<ZEK:Parameter name=\"VaporDiffusionResistance\" unit=\"m/s\">1e9</ZEK:Parameter>"), false },
		{ "a contact that blocks water",
		  contactWith("<ZEK:Parameter name=\"WaterConductionResistance\" unit=\"m/s\">1e25</ZEK:Parameter>"), false },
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


TEST(LiquidPermeabilityReaders, RecordKeptWhereQuantitiesAreResolved) {
	ModelRun run("wallhm_3d.k6p", {}, wallWith({}));
	ASSERT_TRUE(run.initOrReport());
	KORVINA_MODEL::ModelImpl & model = run.impl();
	const ZEK::Quantity permeability(ZEK::Quantity::STATE, "LiquidPermeability");
	const unsigned int slot = model.resolveQuantityIndex(permeability);
	// the outputs of the project read the temperature; resolving alone records nothing
	EXPECT_TRUE(model.stateRead(model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "Temperature"))));
	EXPECT_FALSE(model.stateRead(slot));
	// a reader resolving it later is recorded at once
	EXPECT_EQ(model.resolveReadQuantityIndex(permeability), slot);
	EXPECT_TRUE(model.stateRead(slot));
	EXPECT_THROW(model.resolveReadQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "NoSuchState")), ZEK::Exception);
}
