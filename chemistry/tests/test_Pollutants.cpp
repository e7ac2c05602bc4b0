/*
 * Exercises the pollutant database reader and the material/VOC table built from it. Reading fills
 * flat lists of VOC records and VOC-material combinations; init then selects VOCs and materials by
 * name, arranges the combinations with materials as rows and VOCs as columns, and derives the
 * resistance factors, after which the lookup methods work by index. Strict initialisation rejects
 * missing combinations, while the non-strict form leaves them empty. Many tests compare complete
 * error texts, so a change of wording or line layout in the reader shows up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <EMIX/PollutantModule.h>
#include <EMIX/ReadTable.h>

#include "ChemistryTestSupport.h"

using namespace EMIX;

namespace {

// Universal gas constant in J/(mol K). Divided by a molar mass in kg/mol it gives the specific
// constant, about 90.24 J/(kg K) for toluene.
const double RU = 8.314472;

/*! A module with the test database read; the unknown-table warning is swallowed. */
class VocDatabase : public ::testing::Test {
protected:
	// The capture must be started before the read and collected after it, so that the warning ends
	// up in m_stderr, where the first test checks it.
	void SetUp() override {
		testing::internal::CaptureStderr();
		m_module.readDatabase(ZEK::Path(chemtest::dataFile("pollutants.vdb")));
		m_stderr = testing::internal::GetCapturedStderr();
	}
	PollutantModule	m_module;
	std::string		m_stderr;
};

/*! Text of the ZEK::Exception thrown by reading the database text. */
std::string readError(const std::string & content) {
	// The directory object has to outlive the read, since the database is a file inside it.
	chemtest::TempDir dir;
	PollutantModule m;
	try {
		m.readDatabase(ZEK::Path(dir.write("db.vdb", content)));
	}
	catch (ZEK::Exception & ex) {
		// Other exception types are not caught here and would fail the calling test.
		return ex.what();
	}
	// Differs from the expected messages, so a read that succeeds by mistake fails the comparison.
	return "no error";
}

// An entry that stops after the liquid density. Tests append further lines or cut the last five
// characters, " 867" and the line end, to put another density in place.
const std::string TOLUENE_HEADER = "TABLE VOC_DATA\nENTITY toluene\n x\n C7H8\n 0.09214\n 867\n";

} // namespace


TEST_F(VocDatabase, ReadsEntriesAndSkipsUnknownTables) {
	EXPECT_EQ(m_stderr, "Unknown table id 'MOLD_DATA'! Ignoring table...\n");
	ASSERT_EQ(m_module.m_vocData.size(), 2u);
	const VocData & toluene = m_module.m_vocData[0];
	EXPECT_EQ(toluene.m_id, "toluene");
	EXPECT_EQ(toluene.m_description, "Toluene, methylbenzene");
	EXPECT_EQ(toluene.m_formula, "C7H8");
	EXPECT_DOUBLE_EQ(toluene.m_molarMass, 0.09214);
	EXPECT_DOUBLE_EQ(toluene.m_liquidDensity, 867);
	EXPECT_DOUBLE_EQ(toluene.rhosat(296.15), 0.14);
	// 400 K lies above the last tabulated temperature, and the last value is held instead of being
	// extrapolated.
	EXPECT_DOUBLE_EQ(toluene.Dair(400), 9.9e-6);		// constant beyond the table
	EXPECT_DOUBLE_EQ(toluene.R(), RU/0.09214);
	EXPECT_EQ(m_module.m_vocData[1].m_description, "");
	EXPECT_EQ(m_module.m_vocData[1].m_formula, "Undefined");

	ASSERT_EQ(m_module.m_vocMatData.size(), 4u);
	// The identifier keeps the spelling of the file, while the set of known material names below
	// holds lower-case forms.
	EXPECT_EQ(m_module.m_vocMatData[1].m_materialId, "CONCRETE");
	// Reading accepts this value although it is below 1; the limit is enforced later, by init.
	EXPECT_DOUBLE_EQ(m_module.m_vocMatData[1].m_partitionCoefficient, 0.99);
	// The factor is still 0 after reading, because init computes it.
	EXPECT_EQ(m_module.m_vocMatData[1].m_muFactor, 0.0);
	EXPECT_EQ(m_module.m_dbMaterialIds, (std::set<std::string>{"air", "concrete", "gypsum board"}));
}


TEST_F(VocDatabase, StrictInitAndCoefficients) {
	std::string errmsg;
	// Material names match regardless of case, so "GYPSUM BOARD" finds the entry for gypsum board.
	ASSERT_TRUE(m_module.init({"toluene"}, {"GYPSUM BOARD", "Air"}, true, errmsg)) << errmsg;
	// Rows are the two materials, columns the single VOC. The accessors take the VOC index first,
	// but vocMatEntry takes the material first.
	EXPECT_EQ(m_module.m_rows, 2u);
	EXPECT_EQ(m_module.m_columns, 1u);
	// mu = Dair(23 C) / (K * DM)
	EXPECT_DOUBLE_EQ(m_module.muFactor(0, 0), 8.5e-6/(20*1e-7));
	EXPECT_DOUBLE_EQ(m_module.partC(0, 0), 20);
	// at 296.15 K the permeability is K * DM / (R T)
	const double R = RU/0.09214;
	// Despite its name, the method returns the permeability itself and not a logarithm. With mu =
	// 8.5e-6/(20*1e-7) = 4.25, Dair/mu is 2e-6, which equals K * DM. The tolerance amounts to a
	// relative 1e-14.
	EXPECT_NEAR(m_module.logKVOC(0, 0, 296.15), 20*1e-7/(R*296.15), 1e-15*20*1e-7/(R*296.15)*10);
	// At this temperature Dair is 9.9e-6, but mu keeps the value 4.25 computed for 23 C.
	EXPECT_DOUBLE_EQ(m_module.logKVOC(0, 0, 323.15), 9.9e-6/(R*4.25*323.15));
	EXPECT_DOUBLE_EQ(m_module.RVOC(0), R);
	// the database entry "Air" is air, with the air factor 1
	const VocMatData * air = m_module.vocMatEntry(1, 0);
	ASSERT_NE(air, nullptr);
	EXPECT_TRUE(air->m_isAir);
	EXPECT_EQ(m_module.muFactor(0, 1), 1.0);
	EXPECT_EQ(m_module.m_vocMatData.size(), 4u);		// no implicit entry needed
}


TEST_F(VocDatabase, InitDataErrors) {
	struct Case { std::vector<std::string> vocs; std::vector<std::string> mats; const char * message; };
	// VOC names are case-sensitive, so "Toluene" is unknown, whereas "Concrete" is recognised in
	// spite of its capital letter. Messages repeat the name as the caller wrote it.
	const Case cases[] = {
		{ {}, {"concrete"}, "[PollutantModule::init]  Invalid input (vector is empty)!" },
		{ {"Toluene"}, {"concrete"}, "[PollutantModule::init]  VOCData 'Toluene' not in database!" },
		{ {"toluene"}, {}, "[PollutantModule::init]  No materials specified!" },
		{ {"toluene"}, {"concrete", "Brick"}, "[PollutantModule::init]  Material 'Brick' unknown/not referenced in database!" },
		{ {"hexanal"}, {"Gypsum board", "Concrete"}, "[PollutantModule::init]  Data missing in DB for combination of VOC 'hexanal' and material 'Concrete'!" },
	};
	for (const Case & c : cases) {
		// The module is reused from row to row, so a failed init must not disturb the next one,
		// and errmsg has to be replaced each time.
		std::string errmsg = "old";
		EXPECT_FALSE(m_module.init(c.vocs, c.mats, true, errmsg));
		EXPECT_EQ(errmsg, c.message);
	}
}


TEST_F(VocDatabase, PartitionCoefficientBelowOneIsRefused) {
	std::string errmsg;
	// Must exist before init runs, because the reported message is checked in addition to the
	// exception.
	chemtest::CapturingHandler messages;
	try {
		// An out-of-range parameter ends in an exception, not in a false return value. Gypsum
		// board comes first in the list, so its combination is stored before concrete, with 0.99,
		// fails.
		m_module.init({"toluene"}, {"gypsum board", "concrete"}, true, errmsg);
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Error in TABLE VOC_MATERIAL_DATA of PollutantModule, ENTITY = toluene, concrete");
		EXPECT_EQ(ex.messageStack().back().m_location, "[PollutantModule::checkParameters]");
	}
	ASSERT_EQ(messages.m_messages.size(), 1u);
	EXPECT_EQ(messages.m_messages[0].m_type, ZEK::MessageType::Error);
	EXPECT_EQ(messages.m_messages[0].m_text, "Parameter 'partCoeff' out of range (must be >= 1 ---).");
	// the table holds the combinations stored up to the failing one
	EXPECT_NE(m_module.vocMatEntry(0, 0), nullptr);
}


TEST_F(VocDatabase, NonStrictInitAndIndexErrors) {
	std::string errmsg;
	// Without strict mode an empty material list is accepted and gives a table with no rows; the
	// strict mode rejects it.
	ASSERT_TRUE(m_module.init({"hexanal"}, {}, false, errmsg));
	EXPECT_EQ(m_module.m_rows, 0u);
	ASSERT_TRUE(m_module.init({"hexanal"}, {"concrete", "gypsum board"}, false, errmsg));
	// Hexanal has no data for concrete. The call still succeeds and leaves a null entry, which
	// callers of vocMatEntry must check for.
	EXPECT_EQ(m_module.vocMatEntry(0, 0), nullptr);
	EXPECT_NE(m_module.vocMatEntry(1, 0), nullptr);
	// an empty combination is reported, never dereferenced
	EXPECT_THROW(m_module.partC(0, 0), std::runtime_error);
	EXPECT_THROW(m_module.logKVOC(0, 0, 296.15), ZEK::Exception);

	struct Case { std::function<void()> call; const char * message; };
	// The table has one VOC and two materials, so 1 and 2 are the first invalid indices. The
	// wording differs between methods: partC and muFactor add a prefix, the others do not.
	const Case cases[] = {
		{ [this] { m_module.partC(1, 0); }, "[PollutantModule::partC]  VOC index out of bounds" },
		{ [this] { m_module.partC(0, 2); }, "[PollutantModule::partC]  Material index out of bounds" },
		{ [this] { m_module.muFactor(1, 0); }, "[PollutantModule::muFactor]  VOC index out of bounds" },
		{ [this] { m_module.muFactor(0, 2); }, "[PollutantModule::muFactor]  Material index out of bounds" },
		{ [this] { m_module.logKVOC(1, 0, 300); }, "VOC index out of bounds." },
		{ [this] { m_module.logKVOC(0, 2, 300); }, "Material index out of bounds." },
		{ [this] { m_module.RVOC(1); }, "Index out of bounds." },
	};
	for (const Case & c : cases) {
		try {
			c.call();
			ADD_FAILURE() << c.message;
		}
		catch (std::exception & ex) {
			// The base class is caught because the lookup errors above come as different exception
			// types.
			EXPECT_STREQ(ex.what(), c.message);
		}
	}
}


TEST(PollutantModule, ImplicitAirEntries) {
	chemtest::TempDir dir;
	const std::string db =
		"TABLE VOC_DATA\nENTITY toluene\n x\n C7H8\n 0.09214\n 867\n 296.15\n 0.14\n 296.15\n 8.5e-6\n"
		"TABLE VOC_MATERIAL_DATA\nENTITY\n toluene\n air\n 1e-5\n 1\nENTITY\n toluene\n brick\n 1e-8\n 5\n";
	PollutantModule m;
	m.readDatabase(ZEK::Path(dir.write("db.vdb", db)));
	std::string errmsg;
	// "air" written in lower case is an ordinary material with a computed factor
	ASSERT_TRUE(m.init({"toluene"}, {"air"}, true, errmsg)) << errmsg;
	// The air flag depends on the exact spelling "Air". Here the factor is computed like that of
	// brick: 8.5e-6/(1*1e-5) = 0.85.
	EXPECT_FALSE(m.vocMatEntry(0, 0)->m_isAir);
	EXPECT_DOUBLE_EQ(m.muFactor(0, 0), 8.5e-6/1e-5);

	PollutantModule noAir;
	// Cutting at the air entry keeps the table header in front of it, so the brick entry can be
	// appended directly.
	noAir.readDatabase(ZEK::Path(dir.write("db2.vdb", db.substr(0, db.find("ENTITY\n toluene\n air")) +
		"ENTITY\n toluene\n brick\n 1e-8\n 5\n")));
	// "Air" is accepted although this database lacks it; init adds an entry for it.
	ASSERT_TRUE(noAir.init({"toluene"}, {"brick", "Air"}, true, errmsg)) << errmsg;
	ASSERT_TRUE(noAir.init({"toluene"}, {"Air"}, true, errmsg)) << errmsg;
	// the implicit entry of the first call stays in the list and is found again by the second
	EXPECT_EQ(noAir.m_vocMatData.size(), 2u);
	// Partition coefficient and factor are both 1, and DM stays unset, so code reading DM must
	// expect the unset value for air.
	const VocMatData * air = noAir.vocMatEntry(0, 0);
	EXPECT_TRUE(air->m_isAir);
	EXPECT_EQ(air->m_partitionCoefficient, 1.0);
	EXPECT_EQ(air->m_muFactor, 1.0);
	EXPECT_EQ(air->m_DM, UNSET_VALUE);
	// "air" with a lower-case first letter, unknown to this database, is refused
	EXPECT_FALSE(noAir.init({"toluene"}, {"air"}, true, errmsg));
	EXPECT_EQ(errmsg, "[PollutantModule::init]  Material 'air' unknown/not referenced in database!");
}


TEST(PollutantModule, DatabaseFileErrors) {
	// Three temperatures but two densities, so the saturation density curve cannot be built.
	const std::string entry = "ENTITY toluene\n x\n C7H8\n 0.09214\n 867\n 273.15 296.15 323.15\n 0.05 0.14\n 296.15\n 8.5e-6\n";
	struct Case { std::string content; std::string message; };
	// Expected texts are nested: the table name comes first, then the reason with the entry
	// indented by two blanks, then the table reader's own line with the entry quoted again. In the
	// second row the indented remark counts as content before the first ENTITY, hence the missing
	// keyword.
	const Case cases[] = {
		{ "x\nTABLE VOC_DATA\n", "Expected table keyword 'TABLE', got line 'x'." },
		{ "TABLE VOC_DATA\n  # remark\nENTITY toluene\n", "Error reading table VOC_DATA: [EMIX::read_table]  Error in data base table: 'VOC_DATA', missing keyword 'ENTITY'.\n" },
		{ "TABLE VOC_DATA\n" + entry,
		  "Error reading table VOC_DATA: Number of x [3] and y [2] values differs!\n"
		  "[VocData::read]  Error reading saturation density rhosat(T) of VOC entry: \n  " + entry + "\n"
		  "\n[EMIX::read_table]  Error reading entry from in data base table: 'VOC_DATA'. Entry was:\n" + entry + "\n" },
		{ "TABLE VOC_DATA\nENTITY\n",
		  "Error reading table VOC_DATA: [VocData::read]  Undefined or invalid VOC entry: \n  ENTITY\n\n"
		  "\n[EMIX::read_table]  Error reading entry from in data base table: 'VOC_DATA'. Entry was:\nENTITY\n\n" },
		{ TOLUENE_HEADER.substr(0, TOLUENE_HEADER.size() - 5) + " n/a\n",
		  "Error reading table VOC_DATA: [VocData::read]  Error reading liquid density in VOC entry: \n  ENTITY toluene\n x\n C7H8\n 0.09214\n n/a\n\n"
		  "\n[EMIX::read_table]  Error reading entry from in data base table: 'VOC_DATA'. Entry was:\nENTITY toluene\n x\n C7H8\n 0.09214\n n/a\n\n" },
		{ "TABLE VOC_DATA\nENTITY toluene\n x\n C7H8\n",
		  "Error reading table VOC_DATA: [VocData::read]  Error reading molar mass in VOC entry: \n  ENTITY toluene\n x\n C7H8\n\n"
		  "\n[EMIX::read_table]  Error reading entry from in data base table: 'VOC_DATA'. Entry was:\nENTITY toluene\n x\n C7H8\n\n" },
		// a remark with blanks in front is content and shifts the lines of the entry
		{ "TABLE VOC_MATERIAL_DATA\nENTITY\n  # remark\n toluene\n brick\n 1e-8\n",
		  "Error reading table VOC_MATERIAL_DATA: [VocMatData::read]  Error reading diffusion coefficient DM in VOC-Material-Data entry: \n"
		  "  ENTITY\n  # remark\n toluene\n brick\n 1e-8\n\n"
		  "\n[EMIX::read_table]  Error reading entry from in data base table: 'VOC_MATERIAL_DATA'. Entry was:\n"
		  "ENTITY\n  # remark\n toluene\n brick\n 1e-8\n\n" },
		{ "TABLE VOC_MATERIAL_DATA\nENTITY\n toluene\n brick\n 1e-8\n",
		  "Error reading table VOC_MATERIAL_DATA: [VocMatData::read]  Error reading partition coefficient in VOC-Material-Data entry: \n"
		  "  ENTITY\n toluene\n brick\n 1e-8\n\n"
		  "\n[EMIX::read_table]  Error reading entry from in data base table: 'VOC_MATERIAL_DATA'. Entry was:\n"
		  "ENTITY\n toluene\n brick\n 1e-8\n\n" },
		// a description containing the keyword breaks the entry
		{ "TABLE VOC_DATA\nENTITY toluene\n an ENTITY description\n C7H8\n",
		  "Error reading table VOC_DATA: [VocData::read]  Error reading molar mass in VOC entry: \n  ENTITY toluene\n\n"
		  "\n[EMIX::read_table]  Error reading entry from in data base table: 'VOC_DATA'. Entry was:\nENTITY toluene\n\n" },
		{ "TABLE\n", "Missing table name after keyword 'TABLE' in line 'TABLE'." },
	};
	for (const Case & c : cases)
		EXPECT_EQ(readError(c.content), c.message) << c.content;

	PollutantModule m;
	try {
		m.readDatabase(ZEK::Path("/nonexistent/voc.vdb"));
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Couldn't open database '/nonexistent/voc.vdb'.");
		// The last element of the message stack names the method that reported the failure.
		EXPECT_EQ(ex.messageStack().back().m_location, "[PollutantModule::readDatabase]");
	}
	chemtest::TempDir dir;
	// A directory is no readable database and has to fail like a missing file.
	EXPECT_THROW(m.readDatabase(ZEK::Path(dir.m_path.string())), ZEK::Exception);
	// a value that is not a number ends the read with the number conversion's own error
	EXPECT_THROW(m.readDatabase(ZEK::Path(dir.write("nan.vdb", TOLUENE_HEADER + " 273.15 abc\n 1 2\n"))), ZEK::Exception);
}


TEST(PollutantModule, TableNamesRepeatedTablesAndLineEnds) {
	chemtest::TempDir dir;
	const std::string entry = "ENTITY toluene\r\n x\r\n C7H8\r\n 0.09214\r\n 867\r\n 296.15\r\n 0.14\r\n 296.15\r\n 8.5e-6\r\n";
	PollutantModule m;
	testing::internal::CaptureStderr();
	// The table name starts one character after the keyword, whatever that character is, so
	// "TABLEVOC_DATA" yields "OC_DATA" and is skipped. In "xTABLE VOC_DATA" the keyword is found
	// inside the line, which makes it a valid third table. Trailing blanks and carriage returns
	// are stripped.
	m.readDatabase(ZEK::Path(dir.write("db.vdb",
		"# only comments and blank lines so far\r\n\r\n\t#\r\n"
		"TABLE VOC_DATA  \r\n" + entry + "TABLEVOC_DATA\r\n" + entry +
		"xTABLE VOC_DATA\r\n" + entry + "ENTITY benzene\r\n x\r\n C6H6\r\n 0.078\r\n 876\r\n 296\r\n 0.4\r\n 296\r\n 9e-6\r\n")));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unknown table id 'OC_DATA'! Ignoring table...\n");
	// Appending instead of replacing would give three entries.
	ASSERT_EQ(m.m_vocData.size(), 2u);		// the second VOC_DATA table replaced the first
	EXPECT_EQ(m.m_vocData[1].m_id, "benzene");
	EXPECT_EQ(m.m_vocData[0].m_formula, "C7H8");
	EXPECT_DOUBLE_EQ(m.m_vocData[0].Dair(296.15), 8.5e-6);

	PollutantModule empty;
	// A file holding just remarks and blank lines is valid and leaves the lists empty.
	empty.readDatabase(ZEK::Path(dir.write("empty.vdb", "# nothing\n\n")));
	EXPECT_TRUE(empty.m_vocData.empty());

	// A record without curves throws on evaluation instead of returning a number.
	VocData blank;
	EXPECT_THROW(blank.Dair(300), ZEK::Exception);
	EXPECT_THROW(blank.rhosat(300), ZEK::Exception);
	std::vector<std::string> parts;
	// Text in front of the first keyword is dropped when it is a remark, while the blank line
	// inside the entry survives.
	EXPECT_TRUE(explode_by_keyword("# c\nENTITY a\n\nb\n", parts, "ENTITY"));
	EXPECT_EQ(parts, (std::vector<std::string>{"ENTITY a\n\nb\n"}));
}
