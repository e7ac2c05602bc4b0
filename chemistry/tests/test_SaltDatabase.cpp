/*
 * Feeds salt database text to SaltLibrary and to single record types, then checks the parsed
 * fields, the error texts and the links between records. Data goes through two stages:
 * readDatabase fills the library's record lists from tables, and updateReferences or
 * initSpeciesData then turns names into pointers and splits the dissociation strings. The
 * SaltDatabase tests mostly cover the first stage with fixture files or files written to a
 * temporary directory. The SaltRecords tests call the records' own read methods or go on to the
 * second stage. Tests share no library, so each one has to read its data before it queries or
 * links anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>

#include <ZEK/Exception.h>

#include <HALITE/ReadTable.h>
#include <HALITE/SaltLibrary.h>

#include "ChemistryTestSupport.h"

using namespace HALITE;
using chemtest::dataFile;

namespace {

// Entry text as the reader quotes it back for base_molar_mass.sdb. It has to match that file byte
// for byte, including the two leading blanks and the 'x' standing where a number is expected.
const std::string NACL_BASE_ENTRY = "ENTITY NaCl\n  1 Na+ 1 Cl-\n  58.44 x\n";

} // namespace


TEST(SaltDatabase, ReadsAllTablesOfTheFixture) {
	SaltLibrary lib;
	// The stale text is there on purpose: the check after the read shows that a successful call
	// clears the message instead of leaving or extending it.
	std::string errmsg = "old text";
	ASSERT_TRUE(lib.readDatabase(dataFile("sodium_salts.sdb"), errmsg)) << errmsg;
	EXPECT_TRUE(errmsg.empty());

	// The size checks on the lists are fatal because the lines after them index into the vectors,
	// and a list that is too short would be read out of bounds.
	ASSERT_EQ(lib.m_species.size(), 9u);
	EXPECT_EQ(lib.m_species[3].m_name, "NaCl");
	EXPECT_EQ(lib.m_species[3].m_type, Species::SALT);
	// The index is the record's zero-based position in m_species, so the fourth record carries 3.
	EXPECT_EQ(lib.m_species[3].m_index, 3);
	EXPECT_EQ(lib.m_species[6].m_description, "dissolved sodium chloride");
	EXPECT_EQ(lib.m_species[8].m_type, Species::OTHER);
	EXPECT_EQ(lib.m_species[8].m_description, "");

	ASSERT_EQ(lib.m_saltBaseData.size(), 3u);
	const SaltBaseData & mirabilite = lib.m_saltBaseData[2];
	EXPECT_EQ(mirabilite.m_name, "Na2SO4.10H2O");
	// The dissociation is kept as plain text at this stage, crystal water included. Splitting it
	// needs the species list, which is why the water count and the terms are still unset below.
	EXPECT_EQ(mirabilite.m_dissociation, "2 Na+ 1 SO4-- 10 H2O");
	EXPECT_EQ(mirabilite.m_anhydrate, "Na2SO4");
	EXPECT_DOUBLE_EQ(mirabilite.m_molarMass, 322.1949);
	EXPECT_DOUBLE_EQ(mirabilite.m_baseValue2, 1464);
	// The first line of a Kinetics section gives m_K_p and m_g_p, the second one m_K_sol and
	// m_g_sol. The four values differ, so swapped lines or columns would be noticed.
	EXPECT_DOUBLE_EQ(mirabilite.m_K_p, 2e-7);
	EXPECT_DOUBLE_EQ(mirabilite.m_g_p, 2.5);
	EXPECT_DOUBLE_EQ(mirabilite.m_K_sol, 4e-7);
	EXPECT_DOUBLE_EQ(mirabilite.m_g_sol, 1.1);
	EXPECT_EQ(mirabilite.m_hdiss.size(), 2u);
	// resolved only by updateReferences
	EXPECT_EQ(mirabilite.m_waterCount, UNSET_VALUE);
	EXPECT_TRUE(mirabilite.m_dissociationTerms.empty());

	ASSERT_EQ(lib.m_saltSolutions.size(), 2u);
	// The solids stay one blank-separated string. Their order matters later: the first name
	// decides which base data the solution's species returns.
	EXPECT_EQ(lib.m_saltSolutions[1].m_solidSpeciesIDs, "Na2SO4 Na2SO4.10H2O");
	EXPECT_DOUBLE_EQ(lib.m_saltSolutions[1].m_Tref, 293.15);
	EXPECT_EQ(lib.m_saltSolutions[1].m_transitionCurves.size(), 1u);
	EXPECT_EQ(lib.m_saltSolutions[0].m_Ds.size(), 2u);
	EXPECT_EQ(lib.m_saltSolutions[0].m_density.size(), 2u);
	EXPECT_TRUE(lib.m_saltSolutions[0].m_csat.empty());

	ASSERT_EQ(lib.m_pitzerIons.size(), 3u);
	EXPECT_EQ(lib.m_pitzerIons[2].m_name, "SO4--");
	EXPECT_EQ(lib.m_pitzerIons[2].m_ionType, 1);
	EXPECT_EQ(lib.m_pitzerIons[2].m_charge, -2);
	EXPECT_DOUBLE_EQ(lib.m_pitzerIons[2].m_molarMass, 96.0626);

	ASSERT_EQ(lib.m_pitzerIonPairs.size(), 2u);
	const PitzerIonPair & nacl = lib.m_pitzerIonPairs[0];
	EXPECT_DOUBLE_EQ(nacl.m_beta0[0], 0.0765);
	EXPECT_DOUBLE_EQ(nacl.m_beta1[0], 0.2664);
	EXPECT_DOUBLE_EQ(nacl.m_C[0], 0.000635);
	EXPECT_DOUBLE_EQ(nacl.m_alpha1, 2);
	// These are the last two of the 26 second model parameters, numbers 58 and 59 of the entry. A
	// reader that stops early or shifts by one position fails here even if the leading
	// coefficients are right.
	EXPECT_DOUBLE_EQ(nacl.m_secondModelParams[24], 7);
	EXPECT_DOUBLE_EQ(nacl.m_secondModelParams[25], 8);

	ASSERT_EQ(lib.m_pitzerIonPairsSameKind.size(), 1u);
	ASSERT_EQ(lib.m_pitzerIonTriples.size(), 1u);
	EXPECT_EQ(lib.m_pitzerIonTriples[0].m_ion3, "SO4--");
	ASSERT_EQ(lib.m_pitzerSalts.size(), 3u);
	EXPECT_EQ(lib.m_pitzerSalts[2].m_name, "Na2SO4.10H2O");
	EXPECT_DOUBLE_EQ(lib.m_pitzerSalts[2].m_lnK[0], -2.828);
}


TEST(SaltDatabase, CrLfFileReadsLikeLfFile) {
	std::string content = chemtest::readFile(dataFile("sodium_salts.sdb"));
	std::string crlf;
	// Puts a carriage return before each line feed, so the copy differs from the fixture in its
	// line ends alone and both libraries must hold the same records.
	for (char c : content) {
		if (c == '\n')
			crlf += '\r';
		crlf += c;
	}
	chemtest::TempDir dir;
	SaltLibrary lf, win;
	std::string err1, err2;
	ASSERT_TRUE(lf.readDatabase(dataFile("sodium_salts.sdb"), err1));
	ASSERT_TRUE(win.readDatabase(dir.write("crlf.sdb", crlf), err2)) << err2;
	ASSERT_EQ(win.m_species.size(), lf.m_species.size());
	for (std::size_t i = 0; i < lf.m_species.size(); ++i) {
		EXPECT_EQ(win.m_species[i].m_name, lf.m_species[i].m_name);
		// A description runs to the end of its line, so a carriage return the reader failed to
		// strip would stick to it and break the comparison.
		EXPECT_EQ(win.m_species[i].m_description, lf.m_species[i].m_description);
	}
	EXPECT_EQ(win.m_saltBaseData[2].m_name, "Na2SO4.10H2O");
	EXPECT_EQ(win.m_saltBaseData[2].m_anhydrate, "Na2SO4");
	EXPECT_EQ(win.m_saltSolutions[1].m_solidSpeciesIDs, lf.m_saltSolutions[1].m_solidSpeciesIDs);
	EXPECT_EQ(win.m_pitzerSalts.size(), 3u);
}


TEST(SaltDatabase, TableHeadersCommentsAndRepeatedTables) {
	chemtest::TempDir dir;
	std::string errmsg;
	{
		// comments and blank lines only: all lists empty
		SaltLibrary lib;
		// A '#' in the first column turns the whole line into a comment, even when a valid table
		// header follows it. The last line therefore opens no table.
		ASSERT_TRUE(lib.readDatabase(dir.write("c.sdb", "# comment\n\n \t#\n#TABLE SPECIES\n"), errmsg));
		EXPECT_TRUE(lib.m_species.empty());
	}
	{
		// "XTABLE SPECIES" and an indented header both start SPECIES; the second table replaces the first;
		// a line of blanks and '#' inside a table is dropped
		SaltLibrary lib;
		ASSERT_TRUE(lib.readDatabase(dir.write("h.sdb",
			"  TABLE SPECIES\nA ION\nB ION\nXTABLE SPECIES\nC SALT  solid  salt \r\n\t#\nD OTHER\n"), errmsg)) << errmsg;
		ASSERT_EQ(lib.m_species.size(), 2u);
		EXPECT_EQ(lib.m_species[0].m_name, "C");
		// The two blanks inside the description are kept, while the blanks before it and the blank
		// and carriage return at the end are trimmed.
		EXPECT_EQ(lib.m_species[0].m_description, "solid  salt");
		// Numbering starts again with the replacing table: D gets index 1, not 3, although A and B
		// were listed before it.
		EXPECT_EQ(lib.m_species[1].m_index, 1);
	}
	{
		// a header with extra words names an invalid table; tables before it are read
		SaltLibrary lib;
		EXPECT_FALSE(lib.readDatabase(dir.write("x.sdb", "TABLE SPECIES\nA ION\nTABLE SPECIES extra\n"), errmsg));
		EXPECT_EQ(errmsg, "[SaltLibrary::readDatabase]  Invalid or misspelled table id 'SPECIES extra'!\n");
		// A failed read is not rolled back. The first table was stored before the bad header was
		// reached, so a caller must expect a partly updated library after a false return.
		EXPECT_EQ(lib.m_species.size(), 1u);
	}
	{
		// an empty table empties its list; other lists keep their records
		SaltLibrary lib;
		ASSERT_TRUE(lib.readDatabase(dataFile("sodium_salts.sdb"), errmsg));
		ASSERT_TRUE(lib.readDatabase(dir.write("e.sdb", "TABLE PITZER_SALT_DATA\n"), errmsg));
		EXPECT_TRUE(lib.m_pitzerSalts.empty());
		EXPECT_EQ(lib.m_species.size(), 9u);
	}
	{
		// the same record from a line with and without the keyword ENTITY
		SaltLibrary lib;
		// The first word of a salt line is skipped without a check. This differs from PitzerIon,
		// whose read rejects 'Na+ ENTITY CATION' because the keyword is not in front.
		ASSERT_TRUE(lib.readDatabase(dir.write("p.sdb", "TABLE PITZER_SALT_DATA\nENTITY NaCl 1 2 3 4 5 6\nx NaCl 1 2 3 4 5 6\n"), errmsg));
		ASSERT_EQ(lib.m_pitzerSalts.size(), 2u);
		EXPECT_EQ(lib.m_pitzerSalts[1].m_name, "NaCl");
		EXPECT_EQ(lib.m_pitzerSalts[0].m_lnK, lib.m_pitzerSalts[1].m_lnK);
	}
	{
		// nothing at all after TABLE: an exception, not a crash
		SaltLibrary lib;
		// This case leaves readDatabase by an exception and not by a false return, so testing the
		// result alone does not cover all malformed files.
		EXPECT_THROW(lib.readDatabase(dir.write("t.sdb", "TABLE\n"), errmsg), std::out_of_range);
	}
	{
		// a directory is no database, and Windows separators in the path are understood
		SaltLibrary lib;
		EXPECT_FALSE(lib.readDatabase(dir.m_path.string(), errmsg));
		// The message for a file that cannot be opened ends without a line break, unlike the
		// messages for errors inside a table.
		EXPECT_EQ(errmsg, "[SaltLibrary::readDatabase]  Couldn't open salt database '" + dir.m_path.string() + "'!");
		dir.write("win.sdb", "TABLE SPECIES\nA ION\n");
		EXPECT_TRUE(lib.readDatabase(dir.m_path.string() + "\\win.sdb", errmsg)) << errmsg;
		EXPECT_EQ(lib.m_species.size(), 1u);
	}
	{
		SaltLibrary lib;
		EXPECT_FALSE(lib.readDatabase(dir.m_path.string() + "/missing.sdb", errmsg));
		EXPECT_EQ(errmsg, "[SaltLibrary::readDatabase]  Couldn't open salt database '" + dir.m_path.string() + "/missing.sdb'!");
	}
}


// Compares whole message chains. The innermost reader writes its line first and its callers append
// theirs, so the order of the lines, the blanks and the line breaks are all part of what is
// checked. A change to the wording in any of these readers needs the matching change here.
TEST(SaltDatabase, BrokenFilesGiveTheExactMessages) {
	struct Case {
		const char * file;
		// A std::string and not a literal, because some expected texts are put together at run
		// time from an entry's text.
		std::string expected;
	};
	// The message quotes the entry without its table header, so the 26 characters of the header
	// line are cut off the file's content. The header must be exactly the first line of that file;
	// substr throws std::out_of_range if the content is shorter than the header.
	const std::string pairEntry58 = chemtest::readFile(dataFile("broken/pitzer_pair_58.sdb")).substr(std::string("TABLE PITZER_IONPAIR_DATA\n").size());
	// Errors passed through read_table end in an empty line, because the quoted entry keeps its
	// own line break and one more is added: "ENTITY NaCl\n" becomes "ENTITY NaCl\n\n". The two '#
	// note' cases pin down that an indented comment with text counts as data inside a table,
	// whereas a line of blanks and a lone '#' is dropped. A missing leading ENTITY gives a single
	// line, since no record's read has been reached yet.
	const Case cases[] = {
		{ "no_table.sdb", "[SaltLibrary::readDatabase]  Expected table keyword 'TABLE', got line 'Na+ ION'!\n" },
		{ "misspelled_table.sdb", "[SaltLibrary::readDatabase]  Invalid or misspelled table id 'PECIES'!\n" },
		{ "species_type.sdb", "[Species::read]  Undefined or invalid species entry: \n  NaCl salt halite\n"
							  "[SaltLibrary::readSpeciesTable]  Error in species table.\n" },
		{ "species_indented_comment.sdb", "[Species::read]  Undefined or invalid species entry: \n    # note\n"
							  "[SaltLibrary::readSpeciesTable]  Error in species table.\n" },
		{ "base_missing_entity.sdb", "[HALITE::read_table]  Error in salt data base table: 'SALT_BASE_DATA', missing keyword 'ENTITY'.\n" },
		{ "base_missing_dissociation.sdb", "[SaltBaseData::read]  Missing dissociation information in entry 'NaCl'.\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_BASE_DATA'. Entry was:\nENTITY NaCl\n\n" },
		{ "base_molar_mass.sdb", "[SaltBaseData::read]  Invalid or missing data in entry 'NaCl', got '  58.44 x'.\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_BASE_DATA'. Entry was:\n" + NACL_BASE_ENTRY + "\n" },
		{ "base_spline_data.sdb", "Number of x [3] and y [2] values differs!\n[SaltBaseData::read]  Expected linear spline function data!\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_BASE_DATA'. Entry was:\n"
							  "ENTITY NaCl\n  1 Na+ 1 Cl-\n  58.44 0 0\n  Function Hdiss\n    1 2 3\n    1 2\n\n" },
		{ "base_function_id.sdb", "[SaltBaseData::read]  Expected linear spline function id, got 'hdiss'!\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_BASE_DATA'. Entry was:\n"
							  "ENTITY NaCl\n  1 Na+ 1 Cl-\n  58.44 0 0\n  Function hdiss\n    1 2\n    1 2\n\n" },
		{ "base_kinetics.sdb", "[SaltBaseData::read]  Missing data in 'Kinetics' section!\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_BASE_DATA'. Entry was:\n"
							  "ENTITY NaCl\n  1 Na+ 1 Cl-\n  58.44 0 0\n  Kinetics\n    1e-6 1.5\n\n" },
		{ "base_keyword.sdb", "[SaltBaseData::read]  Expected keyword 'Function' or 'Kinetics' in line '  # note'.\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_BASE_DATA'. Entry was:\n"
							  "ENTITY NaCl\n  1 Na+ 1 Cl-\n  58.44 0 0\n  # note\n\n" },
		{ "solution_missing_dissociation.sdb", "[SaltSolution::read]  Missing dissociation information in entry 'NaCl_aq'.\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_SOLUTION_DATA'. Entry was:\nENTITY NaCl_aq\n\n" },
		{ "solution_missing_solids.sdb", "[SaltSolution::read]  Missing solid species IDs in entry 'NaCl_aq'.\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_SOLUTION_DATA'. Entry was:\n"
							  "ENTITY NaCl_aq\n  1 Na+ 1 Cl-\n\n" },
		{ "solution_tref.sdb", "[SaltSolution::read]  Error reading Tref and Ea from line '  293.15'.\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_SOLUTION_DATA'. Entry was:\n"
							  "ENTITY NaCl_aq\n  1 Na+ 1 Cl-\n  NaCl\n  293.15\n\n" },
		{ "solution_keyword.sdb", "[SaltSolution::read]  Expected keyword 'Function' in line '  Funktion Ds'.\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_SOLUTION_DATA'. Entry was:\n"
							  "ENTITY NaCl_aq\n  1 Na+ 1 Cl-\n  NaCl\n  293.15 0\n  Funktion Ds\n    0 1\n    1 2\n\n" },
		{ "solution_spline_data.sdb", "X values are not strictly monotonic increasing (at position/index 0).\n"
							  "[SaltSolution::read]  Expected linear spline function data!\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_SOLUTION_DATA'. Entry was:\n"
							  "ENTITY NaCl_aq\n  1 Na+ 1 Cl-\n  NaCl\n  293.15 0\n  Function Ds\n    2 1\n    1 2\n\n" },
		{ "solution_function_id.sdb", "[SaltSolution::read]  Expected linear spline function id, got 'viscosity'!\n"
							  "[HALITE::read_table]  Error reading entry from in data base table: 'SALT_SOLUTION_DATA'. Entry was:\n"
							  "ENTITY NaCl_aq\n  1 Na+ 1 Cl-\n  NaCl\n  293.15 0\n  Function viscosity\n    0 1\n    1 2\n\n" },
		{ "pitzer_ion_missing_entity.sdb", "[SaltLibrary::readPitzerTable]  Error in Pitzer ion data table, missing keyword 'ENTITY'.\n" },
		{ "pitzer_ion_kind.sdb", "[PitzerIon::read]  Missing or invalid data in line 'ENTITY Na+ cation'.\n"
							  "[SaltLibrary::readPitzerTable]  Pitzer ion data table table.\n" },
		{ "pitzer_ion_keyword.sdb", "[PitzerIon::read]  Expected keyword 'ENTITY' in line 'Na+ ENTITY CATION'.\n"
							  "[SaltLibrary::readPitzerTable]  Pitzer ion data table table.\n" },
		{ "pitzer_ion_data.sdb", "[PitzerIon::read]  Invalid or missing data in entry 'Na+', got ''.\n"
							  "[SaltLibrary::readPitzerTable]  Pitzer ion data table table.\n" },
		{ "pitzer_pair_ids.sdb", "[PitzerIonPair::read]  Missing keyword 'ENTITY' or species id name in entry 'ENTITY Na+\n'.\n"
							  "[SaltLibrary::readPitzerTable]  Pitzer ion pair data table table.\n" },
		{ "pitzer_pair_58.sdb", "[PitzerIonPair::read]  Invalid or missing data in entry '" + pairEntry58 + "'.\n"
							  "[SaltLibrary::readPitzerTable]  Pitzer ion pair data table table.\n" },
		{ "pitzer_pair_missing_entity.sdb", "[SaltLibrary::readPitzerTable]  Error in Pitzer ion pair data table, missing keyword 'ENTITY'.\n" },
		{ "pitzer_samekind_data.sdb", "[PitzerIonPairSameKind::read]  Invalid or missing data in entry 'ENTITY Na+ 1 2 3 4 5 6\n'.\n"
							  "[SaltLibrary::readPitzerTable]  Pitzer ion pair (same kind) data table table.\n" },
		{ "pitzer_samekind_ids.sdb", "[PitzerIonPairSameKind::read]  Missing keyword 'ENTITY' or species id name in entry 'ENTITY Na+\n'.\n"
							  "[SaltLibrary::readPitzerTable]  Pitzer ion pair (same kind) data table table.\n" },
		{ "pitzer_samekind_missing_entity.sdb", "[SaltLibrary::readPitzerTable]  Error in Pitzer ion pair (same kind) data table, missing keyword 'ENTITY'.\n" },
		{ "pitzer_triple_missing_entity.sdb", "[SaltLibrary::readPitzerTable]  Error in Pitzer ion triples data table, missing keyword 'ENTITY'.\n" },
		{ "pitzer_triple_data.sdb", "[PitzerIonTriple::read]  Invalid or missing data in entry 'ENTITY Na+ Cl- SO4--\n  0.0014 0 0 x 0 0\n'.\n"
							  "[SaltLibrary::readPitzerTable]  Pitzer ion triples data table table.\n" },
		{ "pitzer_salt_data.sdb", "[PitzerSalt::read]  Invalid or missing data in entry 'NaCl', got 'ENTITY NaCl 1 2 3 4 5'.\n"
							  "[SaltLibrary::readPitzerTable]  Error in Pitzer salt data table.\n" },
	};
	for (const Case & c : cases) {
		// A new library and an empty message for each file keep one case from influencing the
		// next. The checks in the loop are not fatal and print the file name, so one wrong message
		// does not hide the others.
		SaltLibrary lib;
		std::string errmsg;
		EXPECT_FALSE(lib.readDatabase(dataFile(std::string("broken/") + c.file), errmsg)) << c.file;
		EXPECT_EQ(errmsg, c.expected) << c.file;
	}
}


// Shows what remains in a library that already holds data when a later read fails, depending on
// where the failure occurs. A missing keyword or an incomplete entry gives a false return, but an
// unreadable number in a function block leaves by an exception.
TEST(SaltDatabase, FailingEntryKeepsEarlierRecordsAndListOnMissingKeyword) {
	chemtest::TempDir dir;
	std::string errmsg;
	SaltLibrary lib;
	ASSERT_TRUE(lib.readDatabase(dataFile("sodium_salts.sdb"), errmsg));
	// a table without leading ENTITY line leaves the list as it was
	EXPECT_FALSE(lib.readDatabase(dataFile("broken/base_missing_entity.sdb"), errmsg));
	// The leading keyword is checked before the old list is cleared, so the three records from the
	// fixture survive.
	EXPECT_EQ(lib.m_saltBaseData.size(), 3u);
	// the third entry fails: the first two stay, later tables are not read
	EXPECT_FALSE(lib.readDatabase(dir.write("third.sdb",
		"TABLE SALT_BASE_DATA\nENTITY A\n 1 X 1 Y\n 1 0 0\nENTITY B\n 1 X 1 Y\n 2 0 0\nENTITY C\n 1 X 1 Y\n"
		"TABLE SPECIES\nX ION\n"), errmsg));
	// Entry C ends after its dissociation line and so lacks its numbers. By then the fixture's
	// three records are gone and A and B have taken their place.
	ASSERT_EQ(lib.m_saltBaseData.size(), 2u);
	EXPECT_EQ(lib.m_saltBaseData[1].m_name, "B");
	// Had reading gone on to the SPECIES table after the error, this list would hold the single
	// record X.
	EXPECT_EQ(lib.m_species.size(), 9u);
	// a function value that is not a number throws
	EXPECT_THROW(lib.readDatabase(dir.write("nan.sdb",
		"TABLE SALT_BASE_DATA\nENTITY A\n 1 X 1 Y\n 1 0 0\n Function Hdiss\n 1 zwei\n 1 2\n"), errmsg), ZEK::Exception);
}


TEST(SaltDatabase, ExplodeEntries) {
	std::vector<std::string> entries;
	// Empty text is no error: it gives true and no entries. This is what lets an empty table clear
	// its list.
	EXPECT_TRUE(explode_entries("", entries, "ENTITY"));
	EXPECT_TRUE(entries.empty());
	// A new entry starts at a line that contains the keyword, not only at one that begins with it.
	// The line ' x' joins A, and 'foo ENTITY B' opens the second entry with its leading word kept.
	EXPECT_TRUE(explode_entries("ENTITY A\n x\nfoo ENTITY B\n", entries, "ENTITY"));
	ASSERT_EQ(entries.size(), 2u);
	EXPECT_EQ(entries[0], "ENTITY A\n x\n");
	EXPECT_EQ(entries[1], "foo ENTITY B\n");
	// Text in front of the first keyword line makes the split fail. The entries of the previous
	// call are removed as well, so the caller never sees old ones.
	EXPECT_FALSE(explode_entries("x\nENTITY A\n", entries, "ENTITY"));
	EXPECT_TRUE(entries.empty());
}


TEST(SaltRecords, SpeciesLines) {
	// For refused lines the type and description columns are mere fillers and are not compared.
	struct Case { const char * line; bool ok; Species::type_t type; const char * description; };
	// The type word is case-sensitive, so 'salt' is refused where 'SALT' is taken. A tab separates
	// words as well as a blank does, and a missing description is allowed while a missing type is
	// not.
	const Case cases[] = {
		{ "NaCl SALT", true, Species::SALT, "" },
		{ "Cl-\tION  chloride ion \r", true, Species::ION, "chloride ion" },
		{ "X SOLUTION", true, Species::SOLUTION, "" },
		{ "NaCl salt", false, Species::NUM_TYPES, "" },
		{ "NaCl", false, Species::NUM_TYPES, "" },
	};
	for (const Case & c : cases) {
		Species s;
		std::string errmsg;
		EXPECT_EQ(s.read(c.line, errmsg), c.ok) << c.line;
		if (c.ok) {
			EXPECT_EQ(s.m_type, c.type);
			EXPECT_EQ(s.m_description, c.description);
		}
		else {
			EXPECT_EQ(errmsg, std::string("[Species::read]  Undefined or invalid species entry: \n  ") + c.line + "\n");
		}
	}
}


TEST(SaltRecords, SaltBaseDataItems) {
	std::string errmsg;
	{
		SaltBaseData d;
		// One entry with many tolerated oddities: text after the three numbers or after the
		// anhydrate name is ignored, the line of blanks is skipped, and the second Anhydrate
		// replaces the first. The last Hdiss block has x = 1 1 2 and y = 3 3 4; the repeated point
		// is dropped, leaving (1,3) and (2,4).
		ASSERT_TRUE(d.read("ENTITY Na2SO4.10H2O  \r\n 2 Na+ 1 SO4-- 10 H2O \r\n 322.2 1 2 extra\n"
						   "\t \n Kinetics\n 1e-7\n 2e-7 1.5\n Anhydrate A1\n Anhydrate Na2SO4 x\n"
						   " Function Hdiss\n 1 2\n 3 4\n Function Hdiss\n 1 1 2\n 3 3 4\n", errmsg)) << errmsg;
		EXPECT_EQ(d.m_name, "Na2SO4.10H2O");
		EXPECT_EQ(d.m_dissociation, "2 Na+ 1 SO4-- 10 H2O");
		EXPECT_EQ(d.m_anhydrate, "Na2SO4");
		EXPECT_DOUBLE_EQ(d.m_K_p, 1e-7);
		EXPECT_EQ(d.m_g_p, UNSET_VALUE);		// single number on the first kinetics line
		EXPECT_DOUBLE_EQ(d.m_g_sol, 1.5);
		EXPECT_EQ(d.m_hdiss.size(), 2u);		// second block replaces the first, duplicate x dropped
	}
	{
		SaltBaseData d;
		// The assignment returns errmsg itself, so the string is emptied and handed over in one
		// expression and the comparison sees this call's text alone.
		EXPECT_FALSE(d.read("NaCl\n 1 Na+ 1 Cl-\n 1 2 3\n", errmsg = ""));
		EXPECT_EQ(errmsg, "[SaltBaseData::read]  Expected keyword 'ENTITY' in line 'NaCl'.\n");
	}
	{
		SaltSolution s;
		// The text has neither keyword nor dissociation line. The message names the keyword, which
		// shows that it is checked first.
		EXPECT_FALSE(s.read("NaCl_aq\n", errmsg = ""));
		EXPECT_EQ(errmsg, "[SaltSolution::read]  Expected keyword 'ENTITY' in line 'NaCl_aq'.\n");
	}
	{
		// two density blocks: the second wins; three transition curves are kept
		SaltSolution s;
		// Density is a single function, so its second block with three points overwrites the one
		// with two. Transition curves are appended to a list instead, and a curve of just one
		// point is accepted.
		ASSERT_TRUE(s.read("ENTITY S\n 1 A 1 B\n X\n 293 0\n Function density\n 1 2\n 3 4\n Function density\n 1 2 3\n 3 4 5\n"
						   " Function TransitionCurve\n 1\n 1\n Function TransitionCurve\n 1\n 1\n Function TransitionCurve\n 1\n 1\n", errmsg = ""));
		EXPECT_EQ(s.m_density.size(), 3u);
		EXPECT_EQ(s.m_transitionCurves.size(), 3u);
	}
}


TEST(SaltRecords, PitzerRecordEdgeCases) {
	std::string errmsg;
	std::string numbers59;
	// Each number equals its position in the entry, so the expected values further down can be
	// read directly as positions.
	for (int i = 1; i <= 59; ++i)
		numbers59 += " " + std::to_string(i);
	{
		PitzerIonPair oneLine, manyLines;
		// The record takes 59 numbers; the surplus 60 is ignored and does not cause an error.
		ASSERT_TRUE(oneLine.read("ENTITY Na+ Cl-" + numbers59 + " 60\n", errmsg));
		// Here the keyword, the ids and the numbers are spread over separate lines. Both forms
		// must give the same record, because a line break inside an ion pair entry counts as plain
		// white space.
		std::string spread = "ENTITY\nNa+ Cl-";
		for (int i = 1; i <= 59; ++i)
			spread += "\n" + std::to_string(i);
		ASSERT_TRUE(manyLines.read(spread + "\n", errmsg));
		EXPECT_EQ(oneLine.m_beta0, manyLines.m_beta0);
		// These positions fix the layout: the sixth m_C value is number 30, m_alpha3 is number 33,
		// and the 26 second model parameters run from 34 to 59.
		EXPECT_EQ(oneLine.m_C[5], 30);
		EXPECT_EQ(oneLine.m_alpha3, 33);
		EXPECT_EQ(oneLine.m_secondModelParams[25], 59);
	}
	{
		PitzerIonTriple t;
		// Six values belong to the record, and the seventh is ignored.
		ASSERT_TRUE(t.read("ENTITY Na+ K+ Cl-\n 1 2 3 4 5 6 7\n", errmsg));
		EXPECT_EQ(t.m_ion2, "K+");
		EXPECT_EQ(t.m_psi[5], 6);
	}
}


TEST(SaltRecords, ReferencesAreResolved) {
	SaltLibrary lib;
	std::string errmsg;
	ASSERT_TRUE(lib.readDatabase(dataFile("sodium_salts.sdb"), errmsg));
	// No separate updateReferences is needed here, since initSpeciesData resolves the references
	// as well.
	ASSERT_TRUE(lib.initSpeciesData(errmsg)) << errmsg;

	const Species * nacl = lib.querySpecies("NaCl");
	ASSERT_NE(nacl->m_saltBaseData, nullptr);
	// The link is the address of an element in the library's own vector. Reading tables again or
	// resizing a list after linking can leave such pointers dangling, so the references must then
	// be resolved anew.
	EXPECT_EQ(nacl->m_pitzerSalt, &lib.m_pitzerSalts[0]);
	const SaltBaseData * mirabilite = lib.querySpecies("Na2SO4.10H2O")->saltBaseData();
	EXPECT_EQ(mirabilite->m_waterCount, 10);
	// Of '2 Na+ 1 SO4-- 10 H2O' the water goes into m_waterCount and is left out of the terms, so
	// two ions remain.
	ASSERT_EQ(mirabilite->m_dissociationTerms.size(), 2u);
	EXPECT_EQ(mirabilite->m_dissociationTerms[0].m_count, 2);
	EXPECT_EQ(mirabilite->m_dissociationTerms[1].m_index, 2);
	// A salt without crystal water keeps UNSET_VALUE and not 0, which code that calculates with
	// the count has to handle.
	EXPECT_EQ(lib.querySpecies("NaCl")->saltBaseData()->m_waterCount, UNSET_VALUE);

	const Species * solution = lib.querySpecies("Na2SO4_aq");
	EXPECT_EQ(solution->solutionData()->m_dissociationTerms.size(), 2u);
	// The solution lists the solids 'Na2SO4 Na2SO4.10H2O', so its base data is the record of
	// Na2SO4 at index 1 and not the hydrate at index 2.
	EXPECT_EQ(solution->saltBaseData(), &lib.m_saltBaseData[1]);	// the first solid
	EXPECT_EQ(lib.querySpecies("Cl-")->pitzerIon(), &lib.m_pitzerIons[1]);

	// A try block is used because the text of the exception is checked too. FAIL is needed inside
	// it: without it, a call that does not throw would pass unnoticed.
	try {
		lib.querySpecies("H2O")->solutionData();
		FAIL();
	}
	catch (std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "[Species::solutionData]  Missing cross reference or data for species 'H2O'!");
	}
	try {
		lib.querySpecies("KCl");
		FAIL();
	}
	catch (std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "[SaltLibrary::querySpecies]  Species ID 'KCl' unknown in database!");
	}
}


TEST(SaltRecords, ReferenceErrors) {
	chemtest::TempDir dir;
	struct Case { const char * content; const char * expected; };
	// In the second case water is no ion and needs no species record, so only one ion is left,
	// which is too few. In the third the count is read as a whole number: '0.5' yields 0, and the
	// remaining '.5' is taken for the ion's name. Solutions are stricter than salts: water in
	// their dissociation string is refused even when it is a known species.
	const Case cases[] = {
		{ "TABLE SPECIES\nNa+ ION\nNaCl SALT\nTABLE SALT_BASE_DATA\nENTITY NaCl\n 1 Na+ 1 K+\n 58 0 0\n",
		  "[SaltBaseData::updateReferences]  Ion species 'K+' in dissociation string is unknown in database!\n" },
		{ "TABLE SPECIES\nNa+ ION\nNaCl SALT\nTABLE SALT_BASE_DATA\nENTITY NaCl\n 1 Na+ 10 H2O\n 58 0 0\n",
		  "[SaltBaseData::updateReferences]  Invalid dissociation information for solution species 'NaCl'!\n" },
		{ "TABLE SPECIES\nNa+ ION\nCl- ION\nX SALT\nTABLE SALT_BASE_DATA\nENTITY X\n 1 Na+ 0.5 Cl-\n 58 0 0\n",
		  "[SaltBaseData::updateReferences]  Ion species '.5' in dissociation string is unknown in database!\n" },
		{ "TABLE SPECIES\nNa+ ION\nH2O OTHER\nS SOLUTION\nTABLE SALT_SOLUTION_DATA\nENTITY S\n 1 Na+ 1 H2O\n X\n 293 0\n",
		  "[SaltSolution::updateReferences]  Species 'H2O' in dissociation string is not defined as ion!\n" },
		{ "TABLE SPECIES\nNa+ ION\nS SOLUTION\nTABLE SALT_SOLUTION_DATA\nENTITY S\n 1 Na+ 1 Cl-\n X\n 293 0\n",
		  "[SaltSolution::updateReferences]  Ion species 'Cl-' in dissociation string is unknown in database!\n" },
		{ "TABLE SPECIES\nNa+ ION\nS SOLUTION\nTABLE SALT_SOLUTION_DATA\nENTITY S\n 2 Na+\n X\n 293 0\n",
		  "[SaltSolution::updateReferences]  Invalid dissociation information for solution species 'S'!\n" },
	};
	for (const Case & c : cases) {
		SaltLibrary lib;
		std::string errmsg;
		// The texts are well formed, so reading must succeed; their errors appear only once the
		// names are looked up.
		ASSERT_TRUE(lib.readDatabase(dir.write("r.sdb", c.content), errmsg)) << errmsg;
		EXPECT_FALSE(lib.initSpeciesData(errmsg));
		EXPECT_EQ(errmsg, c.expected);
	}
	// a species of no valid type (only possible for records made in code)
	SaltLibrary lib;
	// The added record is default-constructed and gets a name but no type, a state that
	// Species::read would refuse.
	lib.m_species.resize(1);
	lib.m_species[0].m_name = "Q";
	// The old text must be gone afterwards: updateReferences replaces the message and does not
	// append to it.
	std::string errmsg = "old";
	EXPECT_FALSE(lib.updateReferences(errmsg));
	EXPECT_EQ(errmsg, "Species 'Q' does not have a valid type!\n");
}


TEST(SaltRecords, CheckSplinesMessages) {
	SaltLibrary lib;
	std::string errmsg;
	ASSERT_TRUE(lib.readDatabase(dataFile("sodium_salts.sdb"), errmsg));
	// Linking has to come first, because solutionData() throws for a species whose reference is
	// not set.
	ASSERT_TRUE(lib.updateReferences(errmsg));
	// make the csat function of the sodium sulfate solution invalid after reading
	SaltSolution * sol = lib.querySpecies("Na2SO4_aq")->solutionData();
	std::stringstream buf;
	// The binary form of a spline is a 32-bit count followed by that many doubles, once for x and
	// once for y. The loop writes the same block twice, so y gets the falling values 2, 1 as well.
	const std::uint32_t n = 2;
	const double x[2] = {2.0, 1.0};
	for (int i = 0; i < 2; ++i) {
		buf.write(reinterpret_cast<const char *>(&n), sizeof(n));
		buf.write(reinterpret_cast<const char *>(x), sizeof(x));
	}
	sol->m_csat.readBinary(buf);	// stored without validation
	// Initialisation checks the splines again and does not rely on the text reader's check, so a
	// function that was set by other means is still caught.
	EXPECT_FALSE(lib.initSpeciesData(errmsg));
	// Position 0 is the first x of the offending pair, 2.0 followed by 1.0. The cause comes first,
	// and the closing line with the species name has no line break.
	EXPECT_EQ(errmsg, "X values are not strictly monotonic increasing (at position/index 0).\n"
					  "Could not initialize solution data of species 'Na2SO4_aq'!");
}
