/*
 * Checks the VOC mass balance in steps of growing scope: linking materials to datasets, initial
 * states, sorption exchange, coupling with heat and air flow, and a solver model built from a
 * project file. Balance tests on the VocRow fixture hand their module to setup() first, then set
 * initial conditions; updateStates() turns the conserved densities into pore-air density,
 * pressure, permeability and exchange rates. Conserved values are ordered gas mass, then adsorbed
 * mass, preceded by energy where heat is balanced. Both closed-sample tests integrate with fixed
 * explicit steps until adsorbed and pore-air density stand in the ratio K_BOARD.
 */
#include <cmath>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/ArgParser.h>
#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModuleBEAir.h>
#include <KORVINA_MODEL/ModuleBEAirPollutant.h>
#include <KORVINA_MODEL/ModuleBEHeatAirPollutant.h>
#include <KORVINA_MODEL/ModuleBEHeatPollutant.h>
#include <KORVINA_MODEL/ModuleBEPollutant.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"
#include "PhysATestModel.h"
#include "VOCFixture.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::VocRow;
using KORVINA::InitialCond;

namespace {

// Specific gas constant, 83.14472 J/(kg K). It ties pore-air density to partial pressure by p =
// R_VOC * density * T: 0.002 kg/m3 at 296.15 K gives about 49.25 Pa.
const double R_VOC = 8.314472 / 0.1;		// the test VOC's molar mass is 0.1 kg/mol
const double DAIR_REF = 1e-5;				// its diffusion coefficient in air at 296.15 K
// Ratio of adsorbed to pore-air density at equilibrium and 296.15 K: 0.02 kg/m3 adsorbed balances
// 0.02 / 20 = 0.001 kg/m3 in the pore air.
const double K_BOARD = 20;					// partition coefficient of the board dataset

} // namespace


TEST(VOCSetup, LinksMaterialsToDatasetsAndWarnsAboutUnmappedOnes) {
	// Has to exist before the fixture: the messages checked below are sent while VocRow is
	// constructed.
	KorvinaTest::MessageRecorder messages;
	VocRow voc;
	const Pollutants & p = voc.row.model.m_pollutants;
	const std::vector<PORA::Material> & mats = voc.row.model.m_materials;
	// dataset indices follow the sorted dataset names: "Air" 0, "Board" 1; both boards keep theirs
	EXPECT_EQ(p.datasetIndex(&mats[0]), 1);
	EXPECT_EQ(p.datasetIndex(&mats[1]), 0);
	// An index of -1 marks a material without a dataset. vocMatData() returns nullptr for it, so
	// the pointer needs a test before its fields are read.
	EXPECT_EQ(p.datasetIndex(&mats[2]), -1);
	EXPECT_EQ(p.datasetIndex(&mats[3]), 1);
	EXPECT_EQ(p.vocMatData(&mats[2]), nullptr);
	ASSERT_NE(p.vocMatData(&mats[1]), nullptr);
	EXPECT_TRUE(p.vocMatData(&mats[1])->m_isAir);
	EXPECT_DOUBLE_EQ(p.vocMatData(&mats[3])->m_partitionCoefficient, K_BOARD);

	const KorvinaTest::MessageRecorder::Entry * w = messages.find(ZEK::MessageType::Warning, "Dense");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->msg, "Material 'Dense' is not mapped to any dataset in VOC database. Hence, it is considered VOC-tight.");
	EXPECT_EQ(w->fid, "[Pollutants::init]");
	EXPECT_EQ(w->verbose, -1);
	// Counted without a text filter, so this also proves that the mapped boards and the air raised
	// no warning.
	EXPECT_EQ(messages.count(ZEK::MessageType::Warning), 1);
	EXPECT_EQ(messages.count(ZEK::MessageType::Progress, "VOC database read with 1 VOCs, 3 materials\n"), 1);
}


TEST(VOCSetup, ErrorsNameTheCause) {
	// stack is a fragment of the expected error text, searched for rather than compared, because a
	// file path follows it in the unreadable-file case.
	struct Case { const char * db; const char * vocId; const char * stack; };
	const Case cases[] = {
		{ "", "testvoc", "Missing VOC/pollutant database filename." },
		{ "voc_pollutants.vdb", "", "Missing VOC ID string." },
		{ "voc_missing.vdb", "testvoc", "Error reading pollutant/VOC database file '" },
		{ "voc_pollutants.vdb", "toluene", "[PollutantModule::init]  VOCData 'toluene' not in database!\n"
										   "Error preparing VOC/pollutant data base for calculation." },
	};
	for (const Case & c : cases) {
		VocRow voc;
		KORVINA::ModelSettingsVOC & s = voc.row.model.m_project.m_init.m_modelSettingsVOC;
		// An empty name must stay an empty path. With the data directory put in front it would no
		// longer be empty, and the missing-filename check would not be reached.
		s.m_vocDatabase = ZEK::Path(std::string(c.db).empty() ? std::string() : std::string(KORVINA_TEST_DATA_DIR) + "/" + c.db);
		s.m_vocID = c.vocId;
		const std::string stack = KorvinaModelTest::thrownStack([&] { voc.row.model.setupPollutants(); });
		EXPECT_NE(stack.find(c.stack), std::string::npos) << c.db << " " << c.vocId << ": " << stack;
		// errors after the first checks end with the module's summary message
		if (std::string(c.db).size() > 0 && std::string(c.vocId).size() > 0) {
			// 43 is the length of the summary text, so the number has to change together with the
			// wording. The summary stands last because the stack lists the inner cause before the
			// outer messages.
			EXPECT_EQ(stack.substr(stack.size() - 43), "Pollutant/VOC module initialization failed.") << stack;
		}
	}
}


TEST(VOCBalance, InitialStateByMaterialKind) {
	VocRow voc;
	ModuleBEPollutant be;
	voc.setup({ &be });
	voc.row.addInitialCond(InitialCond::IT_VOCMass, 20, "g/m3");
	// Nonzero start values make a written zero distinguishable from an untouched entry.
	double y[4][2] = { { 5, 5 }, { 5, 5 }, { 5, 5 }, { 5, 5 } };
	// Leftover exchange rates in the air element; the zeros expected below then prove that
	// setInitialConditions() clears them.
	voc.source(1, "VOCDesorptionRate") = 7;
	voc.source(1, "VOCAdsorptionRate") = 7;
	for (unsigned int i = 0; i < 4; ++i)
		be.setInitialConditions(i, y[i]);
	// porous material: all adsorbed; air: all in the gas, exchange sources cleared; tight: nothing
	EXPECT_DOUBLE_EQ(y[0][0], 0);
	// 20 g/m3 is converted to 0.02 kg/m3. The condition gives the total VOC mass, and the material
	// kind decides which of the two balances receives it.
	EXPECT_DOUBLE_EQ(y[0][1], 0.02);
	EXPECT_DOUBLE_EQ(y[1][0], 0.02);
	EXPECT_DOUBLE_EQ(y[1][1], 0);
	EXPECT_EQ(voc.source(1, "VOCDesorptionRate"), 0);
	EXPECT_EQ(voc.source(1, "VOCAdsorptionRate"), 0);
	EXPECT_EQ(y[2][0], 0);
	EXPECT_EQ(y[2][1], 0);

	// without a VOCMass condition nothing is written for VOC-holding materials
	VocRow bare;
	ModuleBEPollutant be2;
	bare.setup({ &be2 });
	// Two different values, so that a swap would show as well as an overwrite.
	double z[2] = { 5, 6 };
	be2.setInitialConditions(0, z);
	EXPECT_EQ(z[0], 5);
	EXPECT_EQ(z[1], 6);
}


TEST(VOCBalance, StatesAndExchangeAtReferenceTemperature) {
	VocRow voc;
	ModuleBEPollutant be;
	voc.setup({ &be });
	// Both are kg per m3 of material. At these values the pore air is richer than equilibrium,
	// which fixes the sign of the exchange below.
	const double cg = 0.001, ca = 0.02;
	const double y[2] = { cg, ca };
	// the tight element keeps whatever its states hold
	voc.row.state(2, "PartialPressureVOC") = 3;
	for (unsigned int i = 0; i < 4; ++i)
		EXPECT_EQ(be.updateStates(i, y), 0);

	// The gas mass is spread over the open porosity 0.5 of the board, so the density in the pore
	// air is 0.001 / 0.5 = 0.002 kg/m3. Air needs no such division and keeps cg.
	const double ci = cg / 0.5;
	EXPECT_DOUBLE_EQ(voc.row.state(0, "VOCMassDensityGas"), cg);
	EXPECT_DOUBLE_EQ(voc.row.state(0, "VOCMassDensityAdsorbed"), ca);
	EXPECT_DOUBLE_EQ(voc.row.state(0, "IntrinsicVOCDensity"), ci);
	EXPECT_NEAR(voc.row.state(0, "PartialPressureVOC"), R_VOC * ci * 296.15, 1e-12);
	// mu = Dair / (K DM) = 5 for the board
	EXPECT_NEAR(voc.row.state(0, "VOCPermeability"), DAIR_REF / (R_VOC * 5 * 296.15), 1e-20);
	// pore air richer than equilibrium (ci = 0.002 > ceq = 0.001) adsorbs
	const double r = 0.1 * (ci - ca / K_BOARD);
	// r = 0.1 * (0.002 - 0.001) = 1e-4 kg/(m3 s). The two rates are one signed exchange seen from
	// either phase, so they cancel in the sum and the total mass is kept.
	EXPECT_NEAR(voc.source(0, "VOCAdsorptionRate"), r, 1e-15);
	EXPECT_NEAR(voc.source(0, "VOCDesorptionRate"), -r, 1e-15);
	// the rate is volumetric: the same in an element of another size
	EXPECT_NEAR(voc.source(3, "VOCAdsorptionRate"), r, 1e-15);

	// air: gas only, no exchange
	EXPECT_DOUBLE_EQ(voc.row.state(1, "IntrinsicVOCDensity"), cg);
	EXPECT_EQ(voc.row.state(1, "VOCMassDensityAdsorbed"), 0);
	EXPECT_NEAR(voc.row.state(1, "VOCPermeability"), DAIR_REF / (R_VOC * 296.15), 1e-20);
	EXPECT_EQ(voc.source(1, "VOCAdsorptionRate"), 0);
	EXPECT_EQ(voc.row.state(2, "PartialPressureVOC"), 3);
}


// The driving difference ci - ca / K decays at 0.1 * (1 / 0.5 + 1 / 20) = 0.205 per second. Each
// 0.5 s step therefore multiplies it by 1 - 0.1025 = 0.8975, and after 400 steps it has vanished
// to rounding. Explicit steps stay stable only below 2 / 0.205, about 9.8 s.
TEST(VOCBalance, ClosedSampleReachesPartitionEquilibrium) {
	// one board element without any flux, all VOC adsorbed at the start
	VocRow voc;
	voc.row.model.m_elements.resize(1);
	voc.row.model.m_sides.clear();
	// The row's first element still refers to the side towards its neighbour; -1 says there is
	// none, which must agree with the emptied side list.
	voc.row.model.m_elements[0].m_sides[Element::SL_UpperX] = -1;
	ModuleBEPollutant be;
	voc.setup({ &be });
	// One element with two sums, one for each balance equation of the module.
	voc.row.model.m_elementSourceSums.assign(1, std::vector<double>(2, 0.0));
	voc.row.addInitialCond(InitialCond::IT_VOCMass, 50, "g/m3");
	double y[2] = { 0, 0 };
	be.setInitialConditions(0, y);
	const double total = y[0] + y[1];
	// Indices are looked up once before the loop, because the sources are read by position in
	// every step.
	const unsigned int des = voc.row.model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::SOURCE, "VOCDesorptionRate"));
	const unsigned int ads = voc.row.model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::SOURCE, "VOCAdsorptionRate"));
	for (int step = 0; step < 400; ++step) {
		be.updateStates(0, y);
		const std::vector<double> & src = voc.row.model.m_elementSources[0];
		// Stands in for the model's summation. The order matters: desorption feeds the gas balance
		// (entry 0), adsorption the adsorbed balance (entry 1). Swapped, the exchange would drive
		// the phases away from equilibrium.
		voc.row.model.m_elementSourceSums[0] = { src[des], src[ads] };
		double ydot[2] = { 0, 0 };
		be.calculateBalance(0, ydot, 3);
		y[0] += 0.5 * ydot[0];
		y[1] += 0.5 * ydot[1];
	}
	// The states still belong to the y before the last step, so they are refreshed before the
	// ratio is read.
	be.updateStates(0, y);
	EXPECT_NEAR(y[0] + y[1], total, 1e-15);
	EXPECT_NEAR(voc.row.state(0, "VOCMassDensityAdsorbed") / voc.row.state(0, "IntrinsicVOCDensity"), K_BOARD, 1e-9);
}


TEST(VOCBalance, MappedMaterialWithoutPoresIsRefused) {
	// With true the dense material is linked to a dataset too; unlinked, it would count as
	// VOC-tight and its porosity would not matter.
	VocRow voc(true);
	ModuleBEPollutant be;
	voc.setup({ &be });
	// Cleared after setup(), so the refusal comes from setInitialConditions() and not from the
	// linking.
	voc.row.model.m_materials[2].m_paraStorage[PORA::Material::MP_THETA_POR] = ZEK::Parameter();
	double y[2] = { 0, 0 };
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { be.setInitialConditions(2, y); }),
			  "Material 'Pollutant fixture dense' needs a positive open porosity THETA_POR for the pollutant balance.");
}


TEST(VOCBalance, CombinedModules) {
	// types lists the expected balance equations in the order of the conserved values; entries
	// from n on are padding. air tells whether the module contains an air flow part.
	struct Case { const char * id; const char * description; unsigned int n; int types[3]; bool air; };
	const Case cases[] = {
		{ "BEPollutant", "Pollutant Balance Equation (ZEK)", 2, { 0x20000000, 0x20000001, 0 }, false },
		{ "BEHeatPollutant", "Energy and pollutant Balance Equation (ZEK)", 3,
		  { static_cast<int>(0x80000000u), 0x20000000, 0x20000001 }, false },
		{ "BEAirPollutant", "Air and Pollutant Balance Equation (ZEK)", 2, { 0x20000000, 0x20000001, 0 }, true },
		{ "BEHeatAirPollutant", "Energy, Air and Pollutant Balance Equations (ZEK)", 3,
		  { static_cast<int>(0x80000000u), 0x20000000, 0x20000001 }, true },
	};
	for (const Case & c : cases) {
		// The factory hands over ownership, so the pointer is held in a unique_ptr.
		std::unique_ptr<AbstractModuleBE> be(ModuleRegistry::createModuleBE(c.id));
		ASSERT_TRUE(be != nullptr) << c.id;
		EXPECT_STREQ(be->description(), c.description);
		ASSERT_EQ(be->balanceEquationCount(), c.n) << c.id;
		int types[3] = { 0, 0, 0 };
		be->balanceEquationTypes(types);
		for (unsigned int i = 0; i < c.n; ++i)
			EXPECT_EQ(types[i], c.types[i]) << c.id << " " << i;
		// Air flow adds no balance equation: BEAirPollutant has two equations like BEPollutant.
		// The air part therefore has to be found through airPartOf(), not through the equation
		// count.
		EXPECT_EQ(ModuleBEAir::airPartOf(*be) != nullptr, c.air) << c.id;
	}
}


TEST(VOCBalance, HeatCouplingScalesThePartitionCoefficient) {
	VocRow voc;
	ModuleBEHeatPollutant be;
	voc.setup({ &be });
	// the missing temperature names the element
	double y[3] = { 0, 0, 0 };
	// No temperature condition exists yet, and the energy balance cannot start without one.
	EXPECT_NE(KorvinaModelTest::thrownStack([&] { be.setInitialConditions(0, y); })
			  .find("Error computing initial conditions in element #0."), std::string::npos);

	voc.row.addInitialCond(InitialCond::IT_Temperature, 50, "C");
	voc.row.addInitialCond(InitialCond::IT_VOCMass, 20, "g/m3");
	be.setInitialConditions(0, y);
	// The first conserved value is energy, counted from 0 K: 800 * 1000 J/(m3 K) times 323.15 K.
	// The VOC masses move up to entries 1 and 2.
	EXPECT_NEAR(y[0], 800 * 1000 * 323.15, 1e-6);
	EXPECT_DOUBLE_EQ(y[1], 0);
	EXPECT_DOUBLE_EQ(y[2], 0.02);
	y[1] = 0.001;
	EXPECT_EQ(be.updateStates(0, y), 0);
	// K(323.15 K) = K rhosat(296.15) / rhosat(323.15) = 20 * 0.2 / 0.5
	const double ci = 0.001 / 0.5;
	// With K = 8 the equilibrium density is 0.02 / 8 = 0.0025 kg/m3, above the 0.002 in the pore
	// air. The rate becomes 0.1 * (0.002 - 0.0025) = -5e-5, so the warm board releases VOC where
	// the same masses at 296.15 K would adsorb.
	EXPECT_NEAR(voc.source(0, "VOCAdsorptionRate"), 0.1 * (ci - 0.02 / 8), 1e-15);
	EXPECT_NEAR(voc.row.state(0, "PartialPressureVOC"), R_VOC * ci * 323.15, 1e-9);
	EXPECT_NEAR(voc.row.state(0, "VOCPermeability"), 1.2e-5 / (R_VOC * 5 * 323.15), 1e-20);
}


TEST(VOCBalance, AirPollutantIsIsothermalAtReferenceTemperature) {
	VocRow voc;
	ModuleBEAirPollutant be;
	voc.setup({ &be });
	voc.row.addInitialCond(InitialCond::IT_VOCMass, 20, "g/m3");
	double y[2] = { 0, 0 };
	be.setInitialConditions(0, y);
	EXPECT_DOUBLE_EQ(voc.row.state(0, "GasPressure"), 101325);
	// The air flow part writes its own fixed temperature of 10 C, as no energy balance supplies
	// one.
	EXPECT_NEAR(voc.row.state(0, "Temperature"), 283.15, 1e-9);
	EXPECT_DOUBLE_EQ(voc.row.state(0, "AirPermeability"), 1e-7);
	y[0] = 0.001;
	be.updateStates(0, y);
	// the VOC states use 296.15 K, not the isothermal reference temperature of the air flow
	EXPECT_NEAR(voc.row.state(0, "PartialPressureVOC"), R_VOC * 0.002 * 296.15, 1e-12);
	// Computing the VOC states at 296.15 K must not overwrite the temperature the air flow relies
	// on.
	EXPECT_NEAR(voc.row.state(0, "Temperature"), 283.15, 1e-9);

	ModuleBEHeatAirPollutant heatAir;
	VocRow voc2;
	voc2.setup({ &heatAir });
	// With an energy balance the temperature comes from a condition, unlike the isothermal module
	// above.
	voc2.row.addInitialCond(InitialCond::IT_Temperature, 20, "C");
	double z[3] = { 0, 0, 0 };
	heatAir.setInitialConditions(0, z);
	EXPECT_DOUBLE_EQ(voc2.row.state(0, "GasPressure"), 101325);
	EXPECT_EQ(heatAir.updateStates(0, z), 0);
	EXPECT_DOUBLE_EQ(voc2.row.state(0, "AirPermeability"), 1e-7);
}


TEST(VOCBalance, ClosedSampleThroughTheModel) {
	// two board cells and a VOC-tight cell, no boundary: the board settles at the partition
	// coefficient, the tight cell holds nothing
	KorvinaTest::ScratchDir dir;
	std::ifstream in(std::string(KORVINA_TEST_DATA_DIR) + "/voc_closed.k6p");
	std::stringstream text;
	text << in.rdbuf();
	std::string project = text.str();
	// The project is run from a scratch copy, so the placeholder becomes the full data directory.
	// 6 is the length of @DATA@. If the file cannot be read the text is empty, find() gives npos
	// and replace() throws.
	project.replace(project.find("@DATA@"), 6, KORVINA_TEST_DATA_DIR);
	const std::string projectFile = dir.write("voc_closed.k6p", project);
	KORVINA::ArgParser args;
	const char * argv[] = { "/opt/korvina/KorvinaSolver", projectFile.c_str() };
	args.parse(2, argv);

	Model model;
	KorvinaTest::MessageRecorder rec;
	model.setupDirectories(args, args.m_projectFile);
	model.init(args);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Material 'Dense [953]' is not mapped to any dataset in VOC database. "
							"Hence, it is considered VOC-tight."), 1);
	ModelImpl & impl = *model.impl();
	// Three cells with two conserved values each; the indexing by 2*e below relies on it.
	ASSERT_EQ(impl.n(), 6u);
	std::vector<double> y(impl.y0(), impl.y0() + impl.n());
	std::vector<double> ydot(impl.n(), 0.0);
	double t = 0;
	// Same explicit scheme as in the single-element test, but here ydot() does the states, source
	// sums and balances in one call. Time and y must be set before it.
	for (int step = 0; step < 400; ++step, t += 0.5) {
		impl.setTime(t);
		impl.setY(y.data());
		ASSERT_EQ(impl.ydot(ydot.data()), 0);
		for (unsigned int i = 0; i < impl.n(); ++i)
			y[i] += 0.5 * ydot[i];
	}
	impl.setY(y.data());
	// Called for its side effect: it brings the states in line with the final y.
	impl.ydot(ydot.data());
	const unsigned int ads = impl.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "VOCMassDensityAdsorbed"));
	const unsigned int ci = impl.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "IntrinsicVOCDensity"));
	double boardTotal = 0;
	double tightTotal = 0;
	for (unsigned int e = 0; e < 3; ++e) {
		const bool board = impl.m_pollutants.datasetIndex(impl.m_elements[e].m_material) >= 0;
		(board ? boardTotal : tightTotal) += y[2*e] + y[2*e + 1];
		// The ratio is checked for boards alone, since a tight cell holds no VOC and has no
		// meaningful quotient.
		if (board) {
			EXPECT_NEAR(impl.m_elementStates[e][ads] / impl.m_elementStates[e][ci], K_BOARD, 1e-9) << e;
		}
	}
	EXPECT_NEAR(boardTotal, 2 * 0.05, 1e-15);
	EXPECT_EQ(tightTotal, 0);
}
