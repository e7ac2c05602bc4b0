/*
 * Tests how a salt library turns a text of species identifiers into a calculation set-up. The
 * database is read and linked first; initCalculation then chooses the single-salt or the mixture
 * model, numbers the species with the dissolved ones ahead of the solids, and initialises the
 * Mirka and Ostra models with matching ion and salt texts. The tests check this numbering, the
 * progress messages and the error texts, and that the message indentation is restored on success,
 * failure and exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <HALITE/SaltLibrary.h>

#include "ChemistryTestSupport.h"

using namespace HALITE;
using chemtest::dataFile;

namespace {

// Asks the handler that is active at the moment of the call. A set-up that raises the indentation
// and leaves early without lowering it changes this number.
int indentation() {
	return ZEK::MessageRouter::instance().active()->m_indentation;
}

/*! Reads a database text and links its records. */
void loadText(SaltLibrary & lib, const std::string & text) {
	// A failed ASSERT leaves just this helper, not the calling test, which then goes on with an
	// incomplete library.
	chemtest::TempDir dir;
	std::string errmsg;
	ASSERT_TRUE(lib.readDatabase(dir.write("db.sdb", text), errmsg)) << errmsg;
	ASSERT_TRUE(lib.initSpeciesData(errmsg)) << errmsg;
}

/*! The test database with one more sodium sulfate hydrate (heptahydrate, 7 H2O). */
std::string withHeptahydrate() {
	std::string text = chemtest::readFile(dataFile("sodium_salts.sdb"));
	// The insertion sits in a lambda returning void because ASSERT needs that, and the enclosing
	// function returns a string. If the anchor is absent, the failure is recorded and the text
	// stays unchanged.
	auto insertAfter = [&text](const std::string & anchor, const std::string & addition) {
		const std::size_t pos = text.find(anchor);
		ASSERT_NE(pos, std::string::npos) << anchor;
		text.insert(pos + anchor.size(), addition);
	};
	// The hydrate needs a line in three tables: its species type, its composition and its
	// solubility constant.
	insertAfter("H2O             OTHER\n", "Na2SO4.7H2O     SALT\n");
	insertAfter("TABLE SALT_BASE_DATA\n", "ENTITY Na2SO4.7H2O\n  2 Na+ 1 SO4-- 7 H2O\n  268.15 0 0\n  Anhydrate Na2SO4\n");
	insertAfter("TABLE PITZER_SALT_DATA\n", "ENTITY Na2SO4.7H2O -2.3 0 0 0 0 0\n");
	return text;
}

} // namespace


TEST(SaltCalculation, SingleSaltModelOfSodiumChloride) {
	SaltLibrary lib;
	loadText(lib, chemtest::readFile(dataFile("sodium_salts.sdb")));
	std::vector<Species *> species;
	std::string errmsg;
	const int indentBefore = indentation();
	chemtest::CapturingHandler messages;
	ASSERT_TRUE(lib.initCalculation("NaCl_aq NaCl", species, errmsg)) << errmsg;
	EXPECT_EQ(indentation(), indentBefore);

	EXPECT_TRUE(lib.m_singleSaltModel);
	// Two ions are counted although the request names none; they come from the composition of the
	// dissolved salt.
	EXPECT_EQ(lib.m_ionCount, 2);
	EXPECT_EQ(lib.m_solidCount, 1u);
	// The solution takes one slot, number 0, so solids start at 1 in the single-salt model, not at
	// the number of ions.
	EXPECT_EQ(lib.m_firstSolidIndex, 1);
	EXPECT_EQ(lib.m_calcSpeciesCount, 2u);
	ASSERT_EQ(species.size(), 2u);
	EXPECT_EQ(species[0]->m_name, "NaCl_aq");
	EXPECT_EQ(species[1]->m_name, "NaCl");
	EXPECT_EQ(lib.m_ionStoichiometry, (std::vector<double>{1, 1}));
	ASSERT_EQ(lib.m_molarMasses.size(), 2u);
	// The solution has no mass of its own here and takes that of its first solid.
	EXPECT_DOUBLE_EQ(lib.m_molarMasses[0], 0.0584428);
	EXPECT_DOUBLE_EQ(lib.m_molarMasses[1], 0.0584428);
	// Maps database positions to calculation positions, with -1 for unused species: entry 3 is
	// NaCl at position 1, entry 6 is NaCl_aq at position 0.
	EXPECT_EQ(lib.m_calcIndex, (std::vector<int>{-1, -1, -1, 1, -1, -1, 0, -1, -1}));
	EXPECT_TRUE(lib.querySpecies("NaCl")->saltBaseData()->m_higherHydrates.empty());

	ASSERT_EQ(lib.m_mirka->m_ions.size(), 2u);
	EXPECT_EQ(lib.m_mirka->m_cationCount, 1);
	EXPECT_EQ(lib.m_mirka->m_anionCount, 1);
	ASSERT_EQ(lib.m_mirka->m_ionPairs.size(), 1u);
	EXPECT_EQ(lib.m_mirka->m_ionPairs[0].m_index2, 1);

	const std::vector<std::string> expected = {
		"Initializing salt library\n",
		"Specified solid species: NaCl \n",
		"Specified solution species: NaCl_aq \n",
		"Specified ions: None\n",
		"Using Single-Salt-Model\n",
		"Initializing MIRKA library using init string: Na+ Cl- \n",
		"Initializing OSTRA library using init string: Na+ Cl- NaCl \n",
	};
	// Comparing the count first keeps the loop inside the list and also catches extra messages.
	ASSERT_EQ(messages.m_messages.size(), expected.size());
	for (std::size_t i = 0; i < expected.size(); ++i) {
		EXPECT_EQ(messages.m_messages[i].m_text, expected[i]);
		EXPECT_EQ(messages.m_messages[i].m_functionID, "[SaltLibrary::initCalculation]");
	}
}


TEST(SaltCalculation, HydratesOfOneAnhydrateAreLinked) {
	SaltLibrary lib;
	loadText(lib, withHeptahydrate());
	std::vector<Species *> species;
	std::string errmsg;
	chemtest::CapturingHandler quiet;
	ASSERT_TRUE(lib.initCalculation("Na2SO4_aq Na2SO4 Na2SO4.7H2O Na2SO4.10H2O", species, errmsg)) << errmsg;
	EXPECT_EQ(lib.m_ionStoichiometry, (std::vector<double>{2, 1}));
	EXPECT_DOUBLE_EQ(lib.m_molarMasses[0], 0.1420421);		// the first solid of the solution
	// The mass includes the crystal water: 0.1420421 + 10*0.0180153 = 0.3221949 kg/mol.
	EXPECT_DOUBLE_EQ(lib.m_molarMasses[3], 0.3221949);
	// The numbers are calculation positions. The request puts the anhydrate at 1, the heptahydrate
	// at 2 and the decahydrate at 3, and a salt lists those with more water than itself.
	EXPECT_EQ(lib.querySpecies("Na2SO4")->saltBaseData()->m_higherHydrates, (std::vector<int>{2, 3}));
	EXPECT_EQ(lib.querySpecies("Na2SO4.7H2O")->saltBaseData()->m_higherHydrates, (std::vector<int>{3}));
	EXPECT_TRUE(lib.querySpecies("Na2SO4.10H2O")->saltBaseData()->m_higherHydrates.empty());
	// the Ostra's salts follow the solids
	ASSERT_EQ(lib.m_ostra->m_salts.size(), 3u);
	// Ostra counts salts from 0, so its index is the calculation position minus the first solid's
	// position, here 2 - 1.
	EXPECT_EQ(lib.m_ostra->m_salts[1].m_name, "Na2SO4.7H2O");
	EXPECT_EQ(lib.m_ostra->m_salts[2].m_waterCount, 10u);

	// a second set-up rebuilds the lists
	ASSERT_TRUE(lib.initCalculation("Na2SO4_aq Na2SO4.10H2O", species, errmsg)) << errmsg;
	EXPECT_EQ(lib.m_calcSpeciesCount, 2u);
	// The anhydrate was part of the first set-up; its old position must not survive the second.
	EXPECT_EQ(lib.m_calcIndex[static_cast<std::size_t>(lib.speciesIndex("Na2SO4"))], -1);
}


TEST(SaltCalculation, MixtureModel) {
	SaltLibrary lib;
	loadText(lib, chemtest::readFile(dataFile("sodium_salts.sdb")));
	std::vector<Species *> species;
	std::string errmsg;
	chemtest::CapturingHandler messages;
	ASSERT_TRUE(lib.initCalculation("Na+ Cl- SO4-- Na2SO4 NaCl", species, errmsg)) << errmsg;
	EXPECT_FALSE(lib.m_singleSaltModel);
	EXPECT_EQ(lib.m_ionCount, 3);
	// Ions are species of their own in a mixture, so three ions take positions 0 to 2 and two
	// solids bring the total to 5.
	EXPECT_EQ(lib.m_firstSolidIndex, 3);
	EXPECT_EQ(lib.m_calcSpeciesCount, 5u);
	EXPECT_DOUBLE_EQ(lib.m_molarMasses[1], 0.035453);
	// Solids keep the order of the request, and Ostra must follow it, because its results are
	// matched by position.
	EXPECT_EQ(species[3]->m_name, "Na2SO4");
	EXPECT_EQ(lib.m_ostra->m_salts[0].m_name, "Na2SO4");
	EXPECT_EQ(messages.m_messages[4].m_text, "Mixture model, solution contains ions: Na+ Cl- SO4-- \n");
}


TEST(SaltCalculation, SetUpErrors) {
	const std::string db = chemtest::readFile(dataFile("sodium_salts.sdb"));
	// A small database with one gap per case: X uses the ion Cl instead of Cl-, Y has no base
	// data, S has no solution data, and Z lacks the anhydrate line.
	const std::string small =
		"TABLE SPECIES\nNa+ ION\nCl- ION\nCl ION\nX SALT\nY SALT\nZ SALT\nS SOLUTION\nT SOLUTION\n"
		"TABLE SALT_BASE_DATA\n"
		"ENTITY X\n 1 Na+ 1 Cl\n 58 0 0\n Anhydrate X\n"
		"ENTITY Z\n 1 Na+ 1 Cl-\n 58 0 0\n"
		"TABLE SALT_SOLUTION_DATA\nENTITY T\n 1 Na+ 1 Cl-\n Z\n 293 0\n"
		"TABLE PITZER_ION_DATA\nENTITY Na+ CATION\n 1 23\n 1 1 1 1 1 1\nENTITY Cl- ANION\n -1 35.5\n 1 1 1 1 1 1\n"
		"ENTITY Cl ANION\n -1 35.5\n 1 1 1 1 1 1\n"
		"TABLE PITZER_SALT_DATA\nx Z 1 0 0 0 0 0\n";
	struct Case { const std::string * db; const char * ids; const char * message; };
	// Two-line messages join the error of the inner step with the context added by
	// initCalculation. The repeated NaCl passes the library's own checks and is refused by Ostra.
	const Case cases[] = {
		{ &db, "NaCl_aq KCl", "[SaltLibrary::querySpecies]  Species ID 'KCl' unknown in database!\n"
							  "Salt species 'KCl' not defined in data base species table!" },
		{ &db, "NaCl_aq Na+", "You cannot specify a 'salt solution' species and ion species at the same time!" },
		{ &db, "NaCl_aq Na2SO4_aq", "Single salt model: Only one dissolved salt allowed in 'single salt' model!" },
		{ &db, "H2O NaCl", "Need at least 2 ion species for mixture model calculations!" },
		{ &db, "NaCl_aq Na2SO4", "Solid species 'Na2SO4' cannot crystallize from the given solution!" },
		{ &db, "Na+ Cl- Na2SO4", "Solid species 'Na2SO4' cannot crystallize if only the ions given in the init string are considered in the solution!" },
		{ &db, "NaCl_aq NaCl NaCl", "Salt 'NaCl' defined twice!\nError initializing OSTRA library!" },
		// ion identifiers are compared whole: "Cl" is not found inside "Cl-"
		{ &small, "Na+ Cl- X", "Solid species 'X' cannot crystallize if only the ions given in the init string are considered in the solution!" },
		{ &small, "Na+ Cl- Y", "[Species::saltBaseData]  Missing cross reference or data for species 'Y'!\n"
							   "Missing salt base data for solid species 'Y' in salt database!" },
		{ &small, "S", "[Species::solutionData]  Missing cross reference or data for species 'S'!\n"
					   "Required solution data for species 'S' not available!" },
		{ &small, "T Z", "Definition for solid species 'Z' misses chemical name of anhydrate." },
	};
	for (const Case & c : cases) {
		// A new library per row keeps one failure from influencing the next.
		SaltLibrary lib;
		loadText(lib, *c.db);
		std::vector<Species *> species;
		std::string errmsg = "old";
		chemtest::CapturingHandler quiet;
		const int indentBefore = indentation();
		EXPECT_FALSE(lib.initCalculation(c.ids, species, errmsg)) << c.ids;
		EXPECT_EQ(errmsg, c.message) << c.ids;
		EXPECT_EQ(indentation(), indentBefore);
	}
}


TEST(SaltCalculation, MissingIonRecordThrowsAndRestoresIndentation) {
	SaltLibrary lib;
	// The ions are declared but have no ion data. Loading still succeeds, so the gap appears when
	// the calculation is set up.
	loadText(lib, "TABLE SPECIES\nK+ ION\nCl- ION\n");
	std::vector<Species *> species;
	std::string errmsg;
	chemtest::CapturingHandler quiet;
	const int indentBefore = indentation();
	try {
		// This gap is reported by an exception rather than a false return value, so the
		// indentation has to be restored while the stack unwinds.
		lib.initCalculation("K+ Cl-", species, errmsg);
		FAIL();
	}
	catch (std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "[Species::pitzerIon]  Missing cross reference or data for species 'K+'!");
	}
	EXPECT_EQ(indentation(), indentBefore);
}


TEST(SaltCalculation, MirkaSelectsIonsAndPairs) {
	Mirka::Ion na, cl, so4;
	na.m_name = "Na+";
	cl.m_name = "Cl-";
	cl.m_ionType = 1;
	so4.m_name = "SO4--";
	so4.m_ionType = 1;
	Mirka::IonPair nacl, naso4;
	nacl.m_ion1 = "Na+";
	nacl.m_ion2 = "Cl-";
	naso4.m_ion1 = "Na+";
	naso4.m_ion2 = "SO4--";
	Mirka m;
	std::string errmsg;
	// The text alone decides which ions are used and in which order. The Na+/Cl- pair is dropped
	// because Cl- is not requested.
	ASSERT_TRUE(m.init({na, cl, so4}, {nacl, naso4}, "SO4-- Na+", errmsg));
	ASSERT_EQ(m.m_ions.size(), 2u);
	EXPECT_EQ(m.m_ions[0].m_name, "SO4--");
	EXPECT_EQ(m.m_anionCount, 1);
	ASSERT_EQ(m.m_ionPairs.size(), 1u);
	// The first index belongs to the cation, so Na+ gives 1 and SO4-- gives 0, although the text
	// names the anion first.
	EXPECT_EQ(m.m_ionPairs[0].m_index1, 1);
	EXPECT_EQ(m.m_ionPairs[0].m_index2, 0);
	EXPECT_FALSE(m.init({na, cl}, {}, "Na+ K+", errmsg));
	EXPECT_EQ(errmsg, "Couldn't find ion definition for 'K+'!");
}
