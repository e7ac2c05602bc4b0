// The heat, moisture and salt balance and the salt set-up of the model.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <HALITE/SaltLibrary.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEHeatMoistureSalt.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

#include "FakeModules.h"
#include "PhysATestModel.h"
#include "SaltTestSupport.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;
using KorvinaModelTest::M_NACL;
// Drives the combined energy, moisture and salt balance from its set-up to the states and sources
// of an element, and compares the results with values worked out by hand. Most cases go through
// SaltRow: initial conditions are added first, setup() then registers the balance module and sizes
// the source table, and only after that are conserved values written or handed to updateStates.
// The conserved vector is ordered energy, water, dissolved salt, crystals, and the indices 0 to 3
// in the expectations follow it. The remaining cases work on a bare ModelImpl and look at the
// species, the generated outputs and the error texts.
typedef KORVINA::InitialCond IC;

namespace {

/*! One element (or a row) of salt brick with the sodium chloride salt and the salt balance. */
struct SaltRow {
	// The salts are set up in the model before the material is assigned. The default is a single
	// element 0.05 m wide, which is why the cases read and write element 0.
	explicit SaltRow(const std::vector<double> & widths = { 0.05 }) : row(widths) {
		KorvinaModelTest::setupSalts(row.model);
		row.setMaterial(fixtureMaterial("salt_brick_801.m6"));
	}

	// To be called once the initial conditions are added and before updateStates or source(). The
	// parameter check comes first, so that a refused setting throws before quantities are
	// registered.
	void setup() {
		KorvinaTest::MessageRecorder quiet;
		be.checkParameters();
		row.setupQuantities({ &be });
		// The table is sized from the model's list of source quantities, so this has to follow
		// setupQuantities. It starts at zero and has one row for each element; without it source()
		// would index into a table with no matching rows.
		row.model.m_elementSources.assign(row.model.m_elements.size(),
										  std::vector<double>(row.model.m_sourceQuantities.size(), 0.0));
	}

	// The name is resolved to a column on each call, so a case needs no knowledge of the order in
	// which the module registers its sources.
	double source(unsigned int element, const std::string & name) {
		return row.model.m_elementSources[element][row.model.resolveQuantityIndex(
			ZEK::Quantity(ZEK::Quantity::SOURCE, name))];
	}

	/*! Conserved values of element 0 with water and dissolved salt at temperature T. */
	std::vector<double> conserved(double T, double water, double salt, double crystals = 0) const {
		// The energy counts dry material and crystals with a factor of 1000 and water with 4180,
		// all times T; the dissolved salt adds nothing. For T = 293.15, 300 kg/m3 of water and no
		// crystals that is (1500000 + 1254000) * 293.15 = 807335100. An expectation of the
		// temperature holds only as long as these factors agree with those of the module.
		return { ((crystals + 1500) * 1000 + 4180 * water) * T, water, salt, crystals };
	}

	RowModel					row;
	ModuleBEHeatMoistureSalt	be;
};

} // namespace


// The salt codes count up from 0x08000000: the dissolved salt takes the first and the solid phases
// follow in the order of the species string, so NaCl gets 0x08000001 and the second solid of the
// sulfate system 0x08000002.
TEST(SaltBalance, TypeCodesAndQuantitiesPerSpecies) {
	// The energy code does not fit a signed int, and a braced list accepts no narrowing of such a
	// constant, hence the explicit conversion. The other codes fit and stand as they are.
	const struct { const char * species; std::vector<int> types; const char * lastSolid; } cases[] = {
		{ "NaCl_aq NaCl", { int(0x80000000u), 0x40000000, 0x08000000, 0x08000001 }, "NaCl" },
		{ "Na2SO4_aq Na2SO4 Na2SO4.10H2O", { int(0x80000000u), 0x40000000, 0x08000000, 0x08000001, 0x08000002 },
		  "Na2SO4.10H2O" }
	};
	for (const auto & c : cases) {
		ModelImpl model;
		// The species have to be set up before the module is asked for its equations. The factory
		// below gets only a module name, yet the number of equations follows the species chosen
		// here.
		KorvinaModelTest::setupSalts(model, c.species);
		std::unique_ptr<AbstractModuleBE> be(ModuleRegistry::createModuleBE("BEHeatMoistureSalt"));
		// An assertion rather than an expectation: balanceEquationTypes writes through a bare
		// pointer into a vector sized from the expected list, and a larger count would write past
		// its end.
		ASSERT_EQ(be->balanceEquationCount(), c.types.size()) << c.species;
		std::vector<int> types(c.types.size());
		be->balanceEquationTypes(types.data());
		EXPECT_EQ(types, c.types) << c.species;
		EXPECT_STREQ(be->description(), "Energy, Moisture and Salt Balance Equations (ZEK)");

		std::set<QuantityKey> keys;
		be->providedQuantities(keys);
		const unsigned int lastCode = static_cast<unsigned int>(c.types.back());
		// The search keys carry no balance code while the entries found do, each its own, so the
		// code takes no part in the order of the set. A quantity is identified by its kind and
		// name alone.
		const auto state = keys.find(QuantityKey(ZEK::Quantity::STATE, std::string("SaltMassDensity_") + c.lastSolid));
		const auto source = keys.find(QuantityKey(ZEK::Quantity::SOURCE, std::string("SourceMassProductionRate_") + c.lastSolid));
		ASSERT_TRUE(state != keys.end() && source != keys.end()) << c.species;
		EXPECT_EQ(state->m_balanceCode, lastCode);
		EXPECT_EQ(source->m_balanceCode, lastCode);
		// Water bound in crystals is a source of the moisture balance and the enthalpy one of the
		// energy balance, although both arise from the salt. Molality belongs to no balance and
		// carries the plain state code.
		EXPECT_EQ(keys.find(QuantityKey(ZEK::Quantity::SOURCE, "SaltProductionRateBoundWater"))->m_balanceCode, BE_MOISTURE);
		EXPECT_EQ(keys.find(QuantityKey(ZEK::Quantity::SOURCE, "SaltProductionRateEnthalpy"))->m_balanceCode, BE_ENERGY);
		EXPECT_EQ(keys.find(QuantityKey(ZEK::Quantity::STATE, "Molality"))->m_balanceCode, BE_STATE);
	}
}


TEST(SaltBalance, SaltDatabaseSettingsAndModel) {
	const std::string db = std::string(KORVINA_TEST_DATA_DIR) + "/salt_sodium.sdb";
	// The word "db" stands for the real database path, which is put together at run time. In the
	// expected text the bars separate the nested messages, the cause first and the message of the
	// calling level after it.
	const struct { const char * database; const char * species; const char * stack; } cases[] = {
		{ "", "NaCl_aq NaCl", "Missing salt database filename.|Salt module initialization failed." },
		{ "db", "", "Missing salt species ID string.|Salt module initialization failed." },
		// ions instead of a dissolved salt choose the mixture model
		{ "db", "Na+ Cl- NaCl", "Currently only the single-salt model is implemented.|Salt module initialization failed." },
		{ "db", "NaCl_aq KCl", "Error initializing salt library for calculation.|Salt module initialization failed." },
	};
	for (const auto & c : cases) {
		ModelImpl model;
		KORVINA::ModelSettingsSalt & s = model.m_project.m_init.m_modelSettingsSalt;
		s.m_saltDatabase = ZEK::Path(std::string(c.database) == "db" ? db : std::string(c.database));
		s.m_saltSpeciesIDs = c.species;
		KorvinaTest::MessageRecorder rec;
		const std::string stack = KorvinaModelTest::thrownStack([&] { model.m_salts.init(model.m_project); });
		// A search instead of a comparison, because messages from deeper levels may come before
		// the expected part.
		EXPECT_NE(stack.find(c.stack), std::string::npos) << c.species << ": " << stack;
	}

	// a missing file names the resolved path
	ModelImpl model;
	// The placeholder is stored under its bare name and used as ${Salts} in the path. The expected
	// text holds the directory itself, so the replacement has to happen before the file is opened
	// and reported.
	model.m_project.m_placeholders["Salts"] = ZEK::Path(KORVINA_TEST_DATA_DIR);
	model.m_project.m_init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path("${Salts}/missing.sdb");
	model.m_project.m_init.m_modelSettingsSalt.m_saltSpeciesIDs = "NaCl_aq NaCl";
	KorvinaTest::MessageRecorder rec;
	const std::string stack = KorvinaModelTest::thrownStack([&] { model.m_salts.init(model.m_project); });
	EXPECT_NE(stack.find("\nError reading salt database file '" + std::string(KORVINA_TEST_DATA_DIR) + "/missing.sdb'.|"
						 "Salt module initialization failed."), std::string::npos) << stack;

	// success: the species of the calculation and their counts
	ModelImpl good;
	KorvinaModelTest::setupSalts(good, "Na2SO4_aq Na2SO4 Na2SO4.10H2O");
	// The species count includes the dissolved salt, the solid count does not: one solution and
	// two solid phases give 3 and 2. The list keeps the order of the ID string, so index 0 is the
	// dissolved salt.
	EXPECT_EQ(good.m_salts.m_speciesCount, 3u);
	EXPECT_EQ(good.m_salts.m_solidCount, 2u);
	ASSERT_EQ(good.m_salts.m_species.size(), 3u);
	EXPECT_EQ(good.m_salts.m_species[0]->m_name, "Na2SO4_aq");
	EXPECT_EQ(good.m_salts.m_species[2]->m_name, "Na2SO4.10H2O");
}


TEST(SaltBalance, SaltSetupAddsQuantitiesAndOutputs) {
	// Fills in only the project data that setupSaltModel reads. The three X steps matter later,
	// since the generated assignments span the element indices 0 to 2. With grids = 0 no output
	// grid exists; otherwise the first is "Hourly" and the others "Daily".
	const auto prepare = [](ModelImpl & model, const char * balance, unsigned int grids) {
		model.m_project.m_init.m_balanceEquationModule = balance;
		model.m_project.m_init.m_modelSettingsSalt.m_saltDatabase =
			ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/salt_sodium.sdb");
		model.m_project.m_init.m_modelSettingsSalt.m_saltSpeciesIDs = "NaCl_aq NaCl";
		model.m_project.m_disc.XSteps.m_data = { 0.01, 0.02, 0.03 };
		model.m_project.m_disc.YSteps.m_data = { 1 };
		model.m_project.m_disc.ZSteps.m_data = { 1 };
		for (unsigned int i = 0; i < grids; ++i) {
			model.m_project.m_outputs.m_grids.emplace_back();
			model.m_project.m_outputs.m_grids.back().m_name = i == 0 ? "Hourly" : "Daily";
		}
	};

	ModelImpl model;
	prepare(model, "BEHeatMoistureSalt", 2);
	KorvinaTest::MessageRecorder rec;
	model.setupSaltModel();
	const ZEK::QuantityManager & qm = model.m_quantityManager;
	const ZEK::Quantity & density = qm.quantity(ZEK::Quantity::STATE, "SaltMassDensity_NaCl_aq");
	EXPECT_EQ(density.m_description, "Mass density of NaCl_aq with respect to REV");
	EXPECT_EQ(qm.quantity(ZEK::Quantity::SOURCE, "SourceMassProductionRate_NaCl").m_defaultUnit.name(), "kg/m3");
	EXPECT_EQ(qm.quantity(ZEK::Quantity::FLUX, "TotalFluxDummyNaCl").m_description, "Dummy flux slot for  NaCl");
	// The index of an unknown quantity is the largest unsigned value, written here as -1
	// converted. The same marker serves the positive and the negative checks.
	EXPECT_NE(qm.index(ZEK::Quantity(ZEK::Quantity::BCFLUX, "TotalBCFluxDummyNaCl")), static_cast<unsigned int>(-1));
	EXPECT_EQ(qm.index(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxDummyNaCl_aq")), static_cast<unsigned int>(-1))
		<< "only the solid phases get dummy flux slots";

	const std::vector<KORVINA::OutputFile> & outputs = model.m_project.m_outputs.m_outputFiles;
	// The project starts without outputs, so all five come from the salt set-up. The ones for the
	// species masses come last, which puts the solid phase at index 4.
	ASSERT_EQ(outputs.size(), 5u);
	EXPECT_EQ(outputs[1].m_name, "SaltModel - Molality of Solution");
	EXPECT_EQ(outputs[1].m_quantity, "Molality");
	EXPECT_EQ(outputs[4].m_name, "SaltModel - Mass Density of NaCl");
	EXPECT_EQ(outputs[4].m_quantity, "SaltMassDensity_NaCl");
	// Two grids are defined and the first is taken for every output; the second must not appear.
	for (const KORVINA::OutputFile & of : outputs)
		EXPECT_EQ(of.m_gridName, "Hourly");
	const auto & assignments = model.m_project.m_assignments.m_assignments;
	// One assignment for each output, tied to it by name only. An output renamed without its
	// assignment would lose its location.
	ASSERT_EQ(assignments.size(), 5u);
	EXPECT_EQ(assignments[4].m_reference, "SaltModel - Mass Density of NaCl");
	EXPECT_EQ(assignments[4].m_type, KORVINA::Assignment::AT_Output);
	// The right end of the range is inclusive: three X steps give the last index 3 - 1 = 2.
	EXPECT_EQ(assignments[4].m_range.m_right, 2u);
	EXPECT_NE(rec.find(ZEK::MessageType::Progress, "Auto-generating salt outputs using output grid 'Hourly'.\n"), nullptr);

	// no output grid: the quantities, but no outputs and a warning
	ModelImpl noGrid;
	prepare(noGrid, "BEHeatMoistureSalt", 0);
	noGrid.setupSaltModel();
	EXPECT_TRUE(noGrid.m_project.m_outputs.m_outputFiles.empty());
	// The recorder still holds the messages of the first model, so a count of exactly one also
	// shows that the model with grids raised no such warning.
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Cannot auto-generate salt outputs because no output grid is defined."), 1);
	EXPECT_NE(noGrid.m_quantityManager.index(ZEK::Quantity(ZEK::Quantity::STATE, "SaltMassDensity_NaCl")),
			  static_cast<unsigned int>(-1));

	// a balance without salt leaves everything alone
	ModelImpl plain;
	// This project has a grid and complete salt settings, so the missing outputs and libraries can
	// only come from the choice of balance.
	prepare(plain, "BEHeatMoisture", 1);
	plain.setupSaltModel();
	EXPECT_TRUE(plain.m_salts.m_libraries.empty());
	EXPECT_TRUE(plain.m_project.m_outputs.m_outputFiles.empty());
}


TEST(SaltBalance, SolutionReferencesOfInitialConditions) {
	ModelImpl model;
	KorvinaModelTest::setupSalts(model);
	KORVINA::Project project;
	const auto condition = [](IC::condition_t type, const std::string & name, const std::string & reference) {
		IC ic;
		ic.m_type = type;
		ic.m_name = name;
		ic.m_reference = reference;
		return ic;
	};
	// The first reference has blanks around its number, which the conversion has to accept. The
	// humidity's text is no number: if references of other condition types were converted too, the
	// call would throw.
	project.m_conditions.m_initialConditions = {
		condition(IC::IT_SolutionContent, "Brine", " 2 "),
		condition(IC::IT_SolutionMass, "Seawater", "0.6"),
		condition(IC::IT_RelativeHumidity, "Humid", "not read") };
	KorvinaTest::MessageRecorder rec;
	// The salt flag is left out at first. The same project is passed again once the flag is set,
	// so the first call must leave the conditions untouched.
	model.m_balanceFlags = BE_ENERGY | BE_MOISTURE;
	model.m_salts.initSolutions(model, project);
	EXPECT_TRUE(project.m_conditions.m_initialConditions[0].m_solutionDefinition.m_concentrations.empty())
		<< "nothing to do without salt balance";

	model.m_balanceFlags |= BE_SALT;
	model.m_salts.initSolutions(model, project);
	const KORVINA::SolutionDefinition & brine = project.m_conditions.m_initialConditions[0].m_solutionDefinition;
	// The generated name is built from the name of the condition, while the progress message
	// quotes the reference text as entered, blanks included.
	EXPECT_EQ(brine.m_name, "Solution of IC 'Brine'");
	EXPECT_EQ(brine.m_concentrations, std::vector<double>{ 2 });
	EXPECT_EQ(brine.m_speciesIDs, std::vector<std::string>{ "NaCl_aq" });
	EXPECT_EQ(project.m_conditions.m_initialConditions[1].m_solutionDefinition.m_concentrations, std::vector<double>{ 0.6 });
	EXPECT_TRUE(project.m_conditions.m_initialConditions[2].m_solutionDefinition.m_name.empty());
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Created solution ' 2 ' from initial condition 'Brine'\n"), 1);

	// The whole text has to be a number: a unit after it, a word and an empty reference are
	// refused alike, with the text and the condition named in the message.
	for (const char * bad : { "2 mol/kg", "two", "" }) {
		project.m_conditions.m_initialConditions = { condition(IC::IT_SolutionMass, "Bad", bad) };
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { model.m_salts.initSolutions(model, project); }),
				  std::string("Invalid number format of salt solution reference '") + bad +
				  "' (expected a floating point number) in initial condition 'Bad'.") << bad;
	}
}


TEST(SaltBalance, InitialStateFromSolutionAndSaltMass) {
	// 0.1 m3/m3 of a 2 mol/kg solution: 0.1 (2 M + 1) 1000 kg/m3 of solution, of which 100 kg/m3 water
	const double solution = 0.1 * (2 * M_NACL + 1) * 1000;
	// Both conditions describe the same state, once by volume and once by mass, and so share all
	// expectations. By mass, 100 (2 M + 1) kg/m3 divided by (2 M + 1) gives back the 100 kg/m3 of
	// water.
	const struct { IC::condition_t type; double value; const char * unit; } cases[] = {
		{ IC::IT_SolutionContent, 0.1, "m3/m3" },
		{ IC::IT_SolutionMass, solution, "kg/m3" }
	};
	for (const auto & c : cases) {
		SaltRow s;
		s.row.addInitialCond(IC::IT_Temperature, 20, "C");
		s.row.addInitialCond(c.type, c.value, c.unit, "Brine");
		// The concentration is entered directly because initSolutions, which would take it from
		// the reference text, is not run here. back() is the brine only as long as no further
		// condition is added in between.
		s.row.initialConds.back().m_solutionDefinition.m_concentrations = { 2 };
		s.setup();
		// Filled with -1 so that an entry the module leaves unwritten shows up, above all the
		// crystals, which are expected to be written as 0.
		std::vector<double> y(4, -1);
		s.be.setInitialConditions(0, y.data());
		EXPECT_NEAR(y[1], 100, 1e-9) << c.unit;
		EXPECT_NEAR(y[2], solution - 100, 1e-9) << c.unit;
		EXPECT_NEAR(y[2], 200 * M_NACL, 1e-9);
		EXPECT_EQ(y[3], 0);
		// 20 C becomes 293.15 K, and (1500000 + 418000) * 293.15 = 562261700. The 200 M of
		// dissolved salt does not enter the sum.
		EXPECT_NEAR(y[0], (1500 * 1000 + 4180 * 100) * 293.15, 1e-3);
	}

	// crystals of the solid phase enter mass and heat capacity; an unknown phase is refused
	SaltRow s;
	s.row.addInitialCond(IC::IT_Temperature, 20, "C");
	s.row.addInitialCond(IC::IT_MoistureMass, 50, "kg/m3");
	s.row.addInitialCond(IC::IT_SaltMass, 5, "kg/m3", "Crystals");
	// The reference of a salt mass condition names the solid phase it fills. Without a solution
	// condition the dissolved salt stays at 0.
	s.row.initialConds.back().m_reference = "NaCl";
	s.setup();
	std::vector<double> y(4, -1);
	s.be.setInitialConditions(0, y.data());
	EXPECT_EQ(y[3], 5);
	EXPECT_EQ(y[2], 0);
	EXPECT_NEAR(y[0], ((5 + 1500) * 1000 + 4180 * 50) * 293.15, 1e-3);
	// Changed after setup() and still effective, since the reference is looked up when the initial
	// conditions are set. The dissolved salt is a species of the calculation, but no phase that
	// can hold crystals.
	s.row.initialConds.back().m_reference = "NaCl_aq";
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { s.be.setInitialConditions(0, y.data()); }),
			  "Species ID 'NaCl_aq' referenced in initial condition 'Crystals' is unknown or not used.");
}


TEST(SaltBalance, StatesOfDrySaturatedAndOverfilledElements) {
	SaltRow s;
	s.setup();
	const double T = 293.15;

	// dry: the molality is taken with 0.001 kg/m3 of water
	std::vector<double> y = s.conserved(T, 0, 1e-6);
	ASSERT_EQ(s.be.updateStates(0, y.data()), 0);
	EXPECT_NEAR(s.row.state(0, "Molality"), 1e-6 / (0.001 * M_NACL), 1e-9);
	EXPECT_NEAR(s.row.state(0, "Temperature"), T, 1e-9);

	// saturated with a 1 mol/kg solution: liquid pressure -1 Pa, the humidity is the water activity
	const double water = 300;
	y = s.conserved(T, water, water * M_NACL);
	ASSERT_EQ(s.be.updateStates(0, y.data()), 0);
	const double aw = s.row.state(0, "WaterActivity");
	EXPECT_LT(aw, 0.98);
	EXPECT_GT(aw, 0.95);
	// Only the water's volume counts: 300 kg/m3 / 1000 = 0.3. Dissolved salt makes the solution
	// heavier and leaves its volume as it is, so the solution mass is 0.3 (M + 1) 1000 kg/m3.
	EXPECT_NEAR(s.row.state(0, "LiquidContent"), 0.3, 1e-12);
	EXPECT_NEAR(s.row.state(0, "Molality"), 1, 1e-12);
	EXPECT_NEAR(s.row.state(0, "IntrinsicSolutionDensity"), (M_NACL + 1) * 1000, 1e-9);
	EXPECT_NEAR(s.row.state(0, "SolutionMassDensity"), water * (1 + M_NACL), 1e-9);
	// At -1 Pa the exponential differs from 1 by about 7.4e-9. That is far above the tolerance, so
	// the check does notice if the pressure term is dropped.
	EXPECT_NEAR(s.row.state(0, "RelativeHumidity"), aw * std::exp(-1 / (461890 * T)), 1e-12);
	EXPECT_NEAR(s.row.state(0, "VaporPressure"), ZEK::saturationVaporPressure(T) * s.row.state(0, "RelativeHumidity"), 1e-9);
	// 1000 D(m) / MEW with D(1 mol/kg) of the database's linear table
	const double D = 1.61e-9 + (1.5e-9 - 1.61e-9) / 6.1;
	EXPECT_NEAR(s.row.state(0, "SaltDiffusionCoefficient"), 1000 * D / 10, 1e-15);

	// a little overfilled is clipped to saturation, more than 5 % is refused
	y = s.conserved(T, 310, 0);
	ASSERT_EQ(s.be.updateStates(0, y.data()), 0);
	EXPECT_NEAR(s.row.state(0, "LiquidContent"), 0.3, 1e-12);
	const double previousT = s.row.state(0, "Temperature");
	// 330 kg/m3 is 10 % above the saturation of 300, while the 310 before was about 3 %. The
	// different temperature of 280 K makes it visible whether the states are still those of the
	// last accepted call.
	y = s.conserved(280, 330, 0);
	// A return value of 1 refuses the conserved values. The states are then a mixture of the new
	// energy density and older values, so they are not to be used as a result.
	EXPECT_EQ(s.be.updateStates(0, y.data()), 1);
	EXPECT_EQ(s.row.state(0, "Temperature"), previousT) << "only the energy density is written";
	EXPECT_EQ(s.row.state(0, "EnergyDensity"), y[0]);
}


TEST(SaltBalance, CrystallisationSourcesOfPrecipitationAndDissolution) {
	SaltRow s;
	s.setup();
	const double T = 293.15;
	const double water = 150;

	// 8 mol/kg is beyond the solubility: salt leaves the solution and crystallises
	std::vector<double> y = s.conserved(T, water, 8 * water * M_NACL, 0);
	ASSERT_EQ(s.be.updateStates(0, y.data()), 0);
	// A positive rate means growing crystals. The dissolved salt gets the same rate with the
	// opposite sign, which keeps the total salt mass unchanged.
	const double precipitation = s.source(0, "SourceMassProductionRate_NaCl");
	EXPECT_GT(precipitation, 0);
	EXPECT_NEAR(s.source(0, "SourceMassProductionRate_NaCl_aq"), -precipitation, 1e-15);
	EXPECT_EQ(s.source(0, "SaltProductionRateBoundWater"), 0) << "halite holds no crystal water";
	// The factor 1000 is the one with which crystals enter the energy density in conserved().
	// Growing crystals thus bring along the energy they need at the present temperature.
	EXPECT_NEAR(s.source(0, "SaltProductionRateEnthalpy"), 1000 * precipitation * s.row.state(0, "Temperature"), 1e-9);
	EXPECT_EQ(s.row.state(0, "SaltMassDensity_NaCl_aq"), y[2]);

	// a dilute solution dissolves the crystals
	y = s.conserved(T, water, 0.5 * water * M_NACL, 10);
	ASSERT_EQ(s.be.updateStates(0, y.data()), 0);
	EXPECT_LT(s.source(0, "SourceMassProductionRate_NaCl"), 0);
	EXPECT_EQ(s.row.state(0, "SaltMassDensity_NaCl"), 10);
	// Leaving out the 10 kg/m3 of crystals would divide by 2127000 instead of 2137000 and give
	// about 294.53 K instead of 293.15 K.
	EXPECT_NEAR(s.row.state(0, "Temperature"), T, 1e-9) << "crystals count in the heat capacity";
}


TEST(SaltBalance, MaterialVariantsInterpolateStorageAndConductivity) {
	RowModel row({ 0.05 });
	KorvinaModelTest::setupSalts(row.model);
	row.model.m_materials = { fixtureMaterial("salt_brick_801.m6"), fixtureMaterial("salt_brick10_100801.m6"),
							  fixtureMaterial("salt_brick20_200801.m6") };
	row.setMaterial(0, 0);
	ModuleBEHeatMoistureSalt be;
	KorvinaTest::MessageRecorder rec;
	row.setupQuantities({ &be });
	// These refer into the model's vector of materials, so nothing may be added to it while they
	// are in use.
	const PORA::Material & base = row.model.m_materials[0];
	const PORA::Material & v10 = row.model.m_materials[1];
	const PORA::Material & v20 = row.model.m_materials[2];
	ASSERT_TRUE(be.materialGroup(base) != nullptr);
	// The group of the base holds the variants only, ordered by salt content: 10 at index 0 and 20
	// at index 1.
	ASSERT_EQ(be.materialGroup(base)->size(), 2u);
	EXPECT_EQ(be.materialGroup(base)->at(1).first, 20);
	EXPECT_NE(rec.find(ZEK::MessageType::Progress, "with salt mass density 20 kg/m3.\n"), nullptr);

	const double pl = -1e5, T = 293.15;
	const auto theta = [&](const PORA::Material & m) { return m.m_moistureStorage.Thetal_pl(pl, T); };
	const auto kl = [&](const PORA::Material & m) { return m.m_moistureTransport[0].Kl_Thetal(0.15); };
	// With equal curves each interpolation below would give the same number whatever the weights,
	// and the checks would prove nothing.
	ASSERT_NE(theta(base), theta(v10));
	EXPECT_DOUBLE_EQ(be.Thetal_pl(base, 0, pl, T), theta(base));
	// Linear between the neighbouring contents, with the base standing for 0: 5 lies halfway
	// between 0 and 10, and 15 halfway between 10 and 20. At 25, beyond the last variant, that
	// variant's value is kept and not extrapolated.
	EXPECT_DOUBLE_EQ(be.Thetal_pl(base, 5, pl, T), 0.5 * (theta(base) + theta(v10)));
	EXPECT_DOUBLE_EQ(be.Thetal_pl(base, 15, pl, T), 0.5 * (theta(v10) + theta(v20)));
	EXPECT_DOUBLE_EQ(be.Thetal_pl(base, 25, pl, T), theta(v20));
	// the liquid pressure only with crystals, the conductivity only from 1e-10 kg/m3 on
	EXPECT_DOUBLE_EQ(be.pl_Thetal(base, 0, 0.1, T, -1e5), base.m_moistureStorage.pl_Thetal(0.1, T, -1e5));
	EXPECT_NE(be.pl_Thetal(base, 5, 0.1, T, -1e5), base.m_moistureStorage.pl_Thetal(0.1, T, -1e5));
	// The last argument is the conductivity the caller already has. It is replaced by the
	// interpolated one here, returned unchanged below the smallest content, and kept if it is the
	// undefined marker.
	EXPECT_DOUBLE_EQ(be.Kl_Thetal(base, 5, 0.15, 1.0), 0.5 * (kl(base) + kl(v10)));
	EXPECT_EQ(be.Kl_Thetal(base, 1e-11, 0.15, 1.0), 1.0);
	EXPECT_EQ(be.Kl_Thetal(base, 5, 0.15, ModuleBEMoisture::UNDEFINED), ModuleBEMoisture::UNDEFINED);
	// a variant's own functions for an element made of it
	EXPECT_DOUBLE_EQ(be.Thetal_pl(v10, 5, pl, T), theta(v10));

	const struct { const char * file; const char * message; } broken[] = {
		{ "salt_nocontent_300801.m6",
		  "Expected comment with encoded salt content (format 'SALT_CONTENT=<value> kg/m3') in material with ID#300801." },
		{ "salt_brick10_100801.m6",
		  "Found material from pore-clogging-parameterization group with ID #100801 but base material with ID #801 "
		  "cannot be found" }
	};
	for (const auto & b : broken) {
		RowModel other({ 0.05 });
		KorvinaModelTest::setupSalts(other.model);
		other.model.m_materials = { fixtureMaterial(b.file) };
		// The variant without a content gets its base, so that only the missing content can stop
		// it. The other file stays alone and fails for want of material 801.
		if (std::string(b.file).find("nocontent") != std::string::npos)
			other.model.m_materials.push_back(fixtureMaterial("salt_brick_801.m6"));
		other.setMaterial(0, 0);
		ModuleBEHeatMoistureSalt module;
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { other.setupQuantities({ &module }); }), b.message);
	}
}


TEST(SaltBalance, ParameterChecks) {
	SaltRow s;
	s.row.model.m_project.m_init.m_flags[KORVINA::Init::F_UseKirchhoffPotential].set("UseKirchhoffPotential", true);
	// The check needs only the project settings and the salt library, so it is called here without
	// setup().
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { s.be.checkParameters(); }),
			  "Cannot use Kirchhoff potential in combination with salt balance equation.");

	// a dissolved salt without diffusion coefficient
	SaltRow t;
	// A new row, so that the Kirchhoff flag set above cannot be what stops the check. An empty
	// spline stands for a database entry without diffusion data.
	t.row.model.m_salts.saltLibrary()->m_saltSolutions[0].m_Ds = ZEK::LinearSpline();
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { t.be.checkParameters(); }),
			  "Missing diffusion coefficient for solution species 'NaCl_aq'");
}
