/*
 * Tests the mapping from numeric material ids to files in the configured material databases. The
 * fixture writes small material files below a scratch directory and points the settings there; a
 * mapper then scans both databases at its first mapMaterial call and answers later calls from that
 * scan. Because of this, files and settings have to be in place before the first call, and a test
 * that changes them afterwards needs a new mapper. Results come back in a KorMappedMaterial, while
 * scan problems and failed mappings arrive as messages whose order and wording are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QSettings>

#include <KorvinaTest/ScratchDir.h>

#include "KorMaterialIdMapper.h"
#include "KorSettings.h"

namespace {

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! A material file with the name entry as given (none when empty). */
std::string materialFile(const std::string & name, const std::string & extra = std::string()) {
	std::string text = "K6MAPQX! 006.002\n[IDENTIFICATION]\n";
	if (!name.empty())
		text += "  NAME = " + name + "\n";
	// The extra lines go in before the next section header, so they belong to the identification
	// section, where the colour and hatching of a material are given.
	return text + extra + "[STORAGE_BASE_PARAMETERS]\n  RHO = 1800 kg/m3\n";
}

/*! Settings whose material databases lie below a scratch directory. */
class KorMaterialIdMapperTest : public ::testing::Test {
protected:
	// The mapper is built without arguments and finds these directories through the settings
	// object, so that object has to exist before a mapper scans.
	void SetUp() override {
		m_settings.reset(new KorSettings("KorvinaTest", "EditorImportexportMapperTests"));
		m_settings->m_directories[KorSettings::MaterialDatabase] = q(m_dir.path("db"));
		m_settings->m_directories[KorSettings::UserMaterialDatabase] = q(m_dir.path("userdb"));
		// The placeholder files make both directories exist. Without them a test that writes to
		// one database alone would get a message about the other one missing. Their name carries
		// no id, so they are not listed.
		m_dir.write("db/.keep", "");
		m_dir.write("userdb/.keep", "");
	}
	void TearDown() override {
		// The object goes first and the stored entries are cleared after it, so that nothing is
		// left for the next test to load.
		m_settings.reset();
		QSettings("KorvinaTest", "EditorImportexportMapperTests").clear();
	}

	KorvinaTest::ScratchDir			m_dir;
	std::unique_ptr<KorSettings>	m_settings;
	// Shared by the calls within a test, hence the clear() before the messages of a later call are
	// counted.
	QVector<KorImportMessage>		m_messages;
};

} // namespace


TEST_F(KorMaterialIdMapperTest, TheIdComesFromTheFileName) {
	struct Case { const char * file; quint32 id; const char * reference; };
	// A null reference marks a name that must not be listed. The id is the digit run between the
	// last underscore and the suffix: "Brick_012.M6" gives 12, with the leading zero dropped and
	// the suffix in either case. 4294967295 is the largest id that fits 32 bits; one more is left
	// out instead of wrapping round to 0.
	const Case cases[] = {
		{ "Brick_12.m6", 12, "${Material Database}/Brick_12.m6" },
		{ "Brick_012.M6", 12, "${Material Database}/Brick_012.M6" },
		{ "a_b_12.m6", 12, "${Material Database}/a_b_12.m6" },
		{ "Bricks/Brick_123.m6", 123, "${Material Database}/Bricks/Brick_123.m6" },
		{ "Brick_4294967295.m6", 4294967295u, "${Material Database}/Brick_4294967295.m6" },
		// not listed
		{ "Brick_0.m6", 0, nullptr },
		{ "Brick12.m6", 0, nullptr },
		{ "Brick_12a.m6", 0, nullptr },
		{ "Brick_12.m6.bak", 0, nullptr },
		{ "Brick_.m6", 0, nullptr },
		{ "Brick_12345678901234567890.m6", 0, nullptr },
		{ "Brick_4294967296.m6", 0, nullptr },
	};
	int n = 0;
	for (const Case & c : cases) {
		// Each case gets its own directory. The scan descends into subdirectories and a mapper
		// collects what it finds, so a shared directory would mix the files of earlier cases into
		// the entry count.
		const std::string dir = "case" + std::to_string(n++);
		m_dir.write(dir + "/" + c.file, materialFile("en:Brick"));
		KorMaterialIdMapper mapper;
		// Scans one directory directly, without the configured databases. The first text becomes
		// the placeholder in the reference, the second one the label that is shown to the user.
		mapper.scanMaterialDirectory(q(m_dir.path(dir)), "Material Database", "material database", m_messages);
		// Names that do not fit the pattern are passed over without a message, unlike files that
		// fit but cannot be read.
		EXPECT_TRUE(m_messages.isEmpty()) << c.file;
		if (c.reference == nullptr) {
			EXPECT_TRUE(mapper.entries().empty()) << c.file;
			continue;
		}
		// The assertion has to stop the test here, since the next lines dereference the first
		// entry.
		ASSERT_EQ(mapper.entries().size(), 1u) << c.file;
		EXPECT_EQ(mapper.entries().begin()->first, c.id) << c.file;
		const KorMaterialDatabaseEntry & e = mapper.entries().begin()->second.at(0);
		EXPECT_EQ(e.m_reference.m_filename.str(), std::string(c.reference));
		EXPECT_EQ(e.m_reference.m_displayName, "Brick");
		EXPECT_EQ(e.m_databaseLabel, QString("material database"));
		EXPECT_EQ(e.m_filePath, q(m_dir.path(dir + "/" + c.file)));
	}
}


// Three files share id 12. Sorted by path within the material database, a/Clay_12.m6 comes before
// b/Brick_12.m6; Aaa_12.m6 would sort first by its name, but its database is scanned second.
TEST_F(KorMaterialIdMapperTest, TheFirstFileOfAnIdWinsInSortedOrderAndDatabaseOrder) {
	// written in reverse order; the user database comes after the material database
	m_dir.write("userdb/Aaa_12.m6", materialFile("en:User brick"));
	m_dir.write("db/b/Brick_12.m6", materialFile("en:Brick"));
	m_dir.write("db/a/Clay_12.m6", materialFile("en:Clay", "  COLOUR = #ff804020\n  HATCHING = 3\n"));
	m_dir.write("db/Other_7.m6", materialFile("en:Other"));

	KorMaterialIdMapper mapper;
	KorMappedMaterial result;
	ASSERT_TRUE(mapper.mapMaterial(12, "Ziegel", result, m_messages));
	EXPECT_TRUE(result.m_found);
	EXPECT_EQ(result.m_reference.m_displayName, "Clay");
	EXPECT_EQ(result.m_reference.m_filename.str(), "${Material Database}/a/Clay_12.m6");
	// The colour text #ff804020 holds four bytes. The leading ff is not part of red, green and
	// blue, which are 80, 40 and 20.
	EXPECT_EQ(result.m_reference.m_color.m_red, 0x80);
	EXPECT_EQ(result.m_reference.m_color.m_green, 0x40);
	EXPECT_EQ(result.m_reference.m_color.m_blue, 0x20);
	EXPECT_EQ(result.m_reference.m_hatchCode, 3);
	EXPECT_EQ(result.m_databaseLabel, QString("material database"));
	EXPECT_EQ(result.m_filePath, q(m_dir.path("db/a/Clay_12.m6")));
	// One warning for the id, however many files compete: three files, one message. It names the
	// source material and the file that was taken.
	ASSERT_EQ(m_messages.size(), 1);
	EXPECT_EQ(m_messages[0].m_kind, 1);
	EXPECT_EQ(m_messages[0].m_text, QString("Multiple Korvina materials with id 12 were found for 'Ziegel'. Using 'Clay'."));

	// The files that lost stay in the entry list behind the winner, in scan order, each with the
	// label of its own database.
	const std::vector<KorMaterialDatabaseEntry> & twelve = mapper.entries().at(12);
	ASSERT_EQ(twelve.size(), 3u);
	EXPECT_EQ(twelve[1].m_reference.m_displayName, "Brick");
	EXPECT_EQ(twelve[2].m_reference.m_filename.str(), "${User Material Database}/Aaa_12.m6");
	EXPECT_EQ(twelve[2].m_databaseLabel, QString("user material database"));

	// one file of an id: no warning
	m_messages.clear();
	ASSERT_TRUE(mapper.mapMaterial(7, "x", result, m_messages));
	EXPECT_EQ(result.m_reference.m_displayName, "Other");
	EXPECT_TRUE(m_messages.isEmpty());
}


TEST_F(KorMaterialIdMapperTest, NamesFallBackToTheWholeTextAndTheFileName) {
	// The other tests write "en:Brick" and get "Brick". This text has no en part, so it is taken
	// whole, with its prefixes and the bar.
	m_dir.write("db/Ziegel_5.m6", materialFile("de:Ziegel|fr:Brique"));
	// An empty name writes no NAME line at all; the display name is then the file name without its
	// suffix.
	m_dir.write("db/Brick_12.m6", materialFile(""));
	KorMaterialIdMapper mapper;
	KorMappedMaterial result;
	ASSERT_TRUE(mapper.mapMaterial(5, "a", result, m_messages));
	EXPECT_EQ(result.m_reference.m_displayName, "de:Ziegel|fr:Brique");
	ASSERT_TRUE(mapper.mapMaterial(12, "b", result, m_messages));
	EXPECT_EQ(result.m_reference.m_displayName, "Brick_12");
	EXPECT_TRUE(m_messages.isEmpty());
}


TEST_F(KorMaterialIdMapperTest, FailuresAndScanProblemsAreReported) {
	m_dir.write("db/Broken_3.m6", "not a material file\n");
	m_dir.write("db/Zero_0.m6", materialFile("en:Zero"));
	m_dir.write("db/Brick_12.m6", materialFile("en:Brick"));
	// Replaces the directory set by SetUp. This must happen before the first mapMaterial call,
	// which is when the directories are read.
	m_settings->m_directories[KorSettings::UserMaterialDatabase] = q(m_dir.path("nowhere"));

	KorMaterialIdMapper mapper;
	KorMappedMaterial result;
	// Set to true beforehand so that the check below proves that a failed mapping resets it.
	result.m_found = true;
	// a file with id 0 is never listed, so id 0 never maps
	EXPECT_FALSE(mapper.mapMaterial(0, "Mortar", result, m_messages));
	EXPECT_FALSE(result.m_found);
	// The scan counts as done even though one file was unreadable, one directory was missing and
	// the mapping failed.
	EXPECT_TRUE(mapper.databasesScanned());
	// The messages follow the order of work: the material database, the user database, then the
	// mapping itself. Kind 1 goes with problems after which the work continues, kind 2 with a
	// material that could not be mapped. Zero_0.m6 brings no message of its own.
	ASSERT_EQ(m_messages.size(), 3);
	EXPECT_EQ(m_messages[0].m_kind, 1);
	EXPECT_EQ(m_messages[0].m_text, QString("Skipping unreadable material file '%1'.").arg(q(m_dir.path("db/Broken_3.m6"))));
	EXPECT_EQ(m_messages[1].m_kind, 1);
	EXPECT_EQ(m_messages[1].m_text, QString("Configured user material database '%1' does not exist.")
		.arg(q(m_dir.path("nowhere"))));
	EXPECT_EQ(m_messages[2].m_kind, 2);
	EXPECT_EQ(m_messages[2].m_text, QString("Material 'Mortar' has no valid database id. Automatic mapping is not possible."));

	m_messages.clear();
	EXPECT_FALSE(mapper.mapMaterial(3, "Broken", result, m_messages));
	// A single message shows that the second call did not scan again; otherwise the broken file
	// and the missing directory would be reported once more.
	ASSERT_EQ(m_messages.size(), 1);
	EXPECT_EQ(m_messages[0].m_kind, 2);
	EXPECT_EQ(m_messages[0].m_text, QString("No Korvina material with id 3 was found for source material 'Broken'."));

	// directories never configured are skipped without a word
	m_settings->m_directories[KorSettings::UserMaterialDatabase].clear();
	m_settings->m_directories.erase(KorSettings::MaterialDatabase);
	m_messages.clear();
	// A new mapper is needed, because the first one keeps the result of its scan and would still
	// find id 12.
	KorMaterialIdMapper unconfigured;
	EXPECT_FALSE(unconfigured.mapMaterial(12, "Brick", result, m_messages));
	ASSERT_EQ(m_messages.size(), 1);
	EXPECT_EQ(m_messages[0].m_kind, 2);
}


/*! A material file name that is a link to a pipe or a device is skipped with a word, without
	waiting for the pipe or reading the device; the other files map. */
TEST_F(KorMaterialIdMapperTest, LinksToPipesAndDevicesAreSkipped) {
	m_dir.write("db/Brick_12.m6", materialFile("en:Brick"));
	// Opening a pipe for reading waits until a writer appears, and /dev/zero never ends, so a scan
	// that opened either one would hang this test instead of failing it. The pipe itself lies
	// outside the database; just the link to it is inside.
	ASSERT_EQ(::mkfifo(m_dir.path("pipe").c_str(), 0600), 0);
	std::filesystem::create_symlink(m_dir.path("pipe"), m_dir.path("db/Pipe_5.m6"));
	std::filesystem::create_symlink("/dev/zero", m_dir.path("db/Zero_6.m6"));
	KorMaterialIdMapper mapper;
	KorMappedMaterial result;
	EXPECT_TRUE(mapper.mapMaterial(12, "Brick", result, m_messages));
	ASSERT_EQ(m_messages.size(), 2);
	// Each message is searched for in the whole list, so the order of the two is not part of the
	// test.
	for (const char * name : { "db/Pipe_5.m6", "db/Zero_6.m6" })
		EXPECT_TRUE(std::any_of(m_messages.begin(), m_messages.end(), [&](const KorImportMessage & m) {
			return m.m_kind == 1 && m.m_text == QString("Skipping material file '%1': it is no regular file of at most 64 MiB.")
				.arg(q(m_dir.path(name)));
		})) << name;
}


TEST_F(KorMaterialIdMapperTest, TheDatabasesAreScannedOncePerMapper) {
	m_dir.write("db/Brick_12.m6", materialFile("en:Brick"));
	KorMaterialIdMapper mapper;
	// Constructing a mapper does not scan; the first mapMaterial call does.
	EXPECT_FALSE(mapper.databasesScanned());
	KorMappedMaterial result;
	ASSERT_TRUE(mapper.mapMaterial(12, "a", result, m_messages));
	EXPECT_TRUE(mapper.databasesScanned());

	// a file added later is not seen by the mapper that scanned, but by a new one
	m_dir.write("db/Wood_20.m6", materialFile("en:Wood"));
	EXPECT_FALSE(mapper.mapMaterial(20, "b", result, m_messages));
	KorMaterialIdMapper fresh;
	EXPECT_TRUE(fresh.mapMaterial(20, "b", result, m_messages));
	EXPECT_EQ(result.m_reference.m_displayName, "Wood");
}
