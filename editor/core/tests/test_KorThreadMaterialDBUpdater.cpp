/*
 * Drives the material database updater over small directories of material files and checks which
 * entries reach the settings object. The fixture points both database directories into a scratch
 * directory, and the tests fill these with variants of one example material. They then call
 * fetch(), run() and store() by hand and in this order on the test's own thread. Results of run()
 * stay inside the thread object until store() hands them over, so a test that leaves store() out
 * can compare both sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QFile>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "CoreTestEnvironment.h"
#include "EditorTestPaths.h"
#include "KorSettings.h"
#include "KorThreadMaterialDBUpdater.h"

namespace {

// Binary mode keeps the line ends as stored, which matters for the key searches in material(). A
// file that cannot be opened gives an empty string.
std::string readText(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// updater looks for it.
void writeText(const std::string & path, const std::string & text) {
	std::ofstream(path, std::ios::binary) << text;
}

/*! A copy of the example insulation material with extra identification lines, extra transport
	parameters and extra sections. */
std::string material(const std::string & identification, const std::string & transport,
	const std::string & sections)
{
	std::string text = readText(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D/materials/Insulation_2003.m6");
	const std::string idKey = "[IDENTIFICATION]\n";
	// The extra lines go directly below the section header, so they must bring their own line
	// ends. The header has to be in the example file, as the result of find() is used unchecked.
	text.insert(text.find(idKey) + idKey.size(), identification);
	const std::string transportKey = "[TRANSPORT_BASE_PARAMETERS]\n";
	text.insert(text.find(transportKey) + transportKey.size(), transport);
	return text + "\n" + sections;
}

// Only SD_POS carries the section header. SD_NEG therefore has to follow it directly to land in
// the same section.
const char * const SD_POS = "[VAPOR_CONTACT_RESISTANCE]\n  FUNCTION = sd+(rh)\n    0      1\n    1      2\n";
const char * const SD_NEG = "  FUNCTION = sd-(rh)\n    0      3\n    1      4\n";

class KorThreadMaterialDBUpdaterTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Index 0 is the built-in database and index 1 the user's. Both must be set before fetch()
		// is called.
		m_objects.m_settings->m_directories[0] = QString::fromStdString(m_dir.path("db"));
		m_objects.m_settings->m_directories[1] = QString::fromStdString(m_dir.path("user"));
		std::filesystem::create_directories(m_dir.path("db"));
		std::filesystem::create_directories(m_dir.path("user"));
	}
	std::string db(const std::string & name) const { return m_dir.path("db/" + name); }

	/*! fetch, run and store as the worker queue does, without a second thread. */
	void runThread(KorThreadMaterialDBUpdater & thread) {
		thread.fetch();
		thread.run();
		thread.store();
	}

	KorvinaTest::ScratchDir		m_dir;
	CoreTest::EditorObjects		m_objects;
};

} // namespace


TEST_F(KorThreadMaterialDBUpdaterTest, ReadsMaterialFilesAndReportsUnreadableOnesAfterStoring) {
	const std::string plain = material("", "", "");
	writeText(db("a.m6"), plain);
	writeText(db("b.mat"), plain);
	writeText(db("c.m6b"), plain);
	writeText(db("notes.txt"), "not a material");
	writeText(db("x.m6"), "garbage\n");
	writeText(m_dir.path("user/u.m6"), plain);

	KorvinaTest::MessageRecorder messages;
	KorThreadMaterialDBUpdater thread;
	thread.fetch();
	thread.run();
	EXPECT_EQ(messages.count(ZEK::MessageType::Error, "x.m6"), 0);	// reported only by store()
	thread.store();

	// The three are a.m6, b.mat and c.m6b. notes.txt is passed over without an error, while x.m6
	// has a material extension and fails on its content.
	EXPECT_EQ(m_objects.m_settings->m_dbMaterials.size(), 3u);
	EXPECT_EQ(m_objects.m_settings->m_userDbMaterials.size(), 1u);
	EXPECT_EQ(messages.count(ZEK::MessageType::Error, "Error reading material data file 'x.m6'"), 1);
	EXPECT_EQ(messages.count(ZEK::MessageType::Error, "notes.txt"), 0);
	EXPECT_EQ(readText(db("notes.txt")), "not a material");
	for (const KorMaterialDBEntry & e : m_objects.m_settings->m_dbMaterials)
		EXPECT_TRUE(e.m_thermalValid);
}


TEST_F(KorThreadMaterialDBUpdaterTest, SortsFoilsByTheirResistanceData) {
	const std::string foil = "  FLAGS         = FOILS\n";
	const std::string sd = "  SD            = 0.5 m\n";
	writeText(db("both.m6"), material(foil, "", std::string(SD_POS) + SD_NEG));
	writeText(db("pos.m6"), material(foil, "", SD_POS));
	writeText(db("const.m6"), material(foil, sd, ""));
	writeText(db("nofoil.m6"), material("", sd, std::string(SD_POS) + SD_NEG));
	writeText(db("plainfoil.m6"), material(foil, "", ""));

	KorvinaTest::MessageRecorder messages;
	KorThreadMaterialDBUpdater thread;
	runThread(thread);

	ASSERT_EQ(m_objects.m_settings->m_dbMaterials.size(), 5u) << messages.count(ZEK::MessageType::Error);
	auto names = [](const std::vector<PORA::Material> & list) {
		std::string s;
		for (const PORA::Material & m : list)
			s += m.m_filename.filename().str() + ";";
		return s;
	};
	// List C takes foils with both curves, B those with sd+ only and A those with a constant SD.
	// nofoil.m6 has the data but not the flag, plainfoil.m6 the flag but no data, so neither is
	// listed.
	EXPECT_EQ(names(m_objects.m_settings->m_foilMaterialsC), "both.m6;");
	EXPECT_EQ(names(m_objects.m_settings->m_foilMaterialsB), "pos.m6;");
	EXPECT_EQ(names(m_objects.m_settings->m_foilMaterialsA), "const.m6;");
}


TEST_F(KorThreadMaterialDBUpdaterTest, StoppedThreadEndsBeforeTheNextFileAndKeepsTheFoilLists) {
	writeText(db("a.m6"), material("", "", ""));
	writeText(db("b.m6"), material("", "", ""));
	// Two dummy entries make it visible if the settings' list is replaced.
	m_objects.m_settings->m_foilMaterialsA.resize(2);

	KorThreadMaterialDBUpdater thread;
	thread.fetch();
	int progressCalls = 0;
	// Without a receiver object the lambda runs directly inside the emitting call, so stop() takes
	// effect before run() goes on to read a.m6.
	QObject::connect(&thread, &KorThreadBase::progressInfoChanged, [&](int, int, QString) {
		if (++progressCalls == 1)
			thread.stop();	// as the closing window does while the first file is next
	});
	thread.run();
	EXPECT_EQ(progressCalls, 1);
	EXPECT_TRUE(thread.m_dbMaterials.empty());
	EXPECT_EQ(thread.m_foilMaterialsA.size(), 0u);
	// store() is not called here, so the settings keep their two entries although the thread's own
	// list is empty.
	EXPECT_EQ(m_objects.m_settings->m_foilMaterialsA.size(), 2u);
}


TEST_F(KorThreadMaterialDBUpdaterTest, MissingDirectoriesAreReportedAndTheUserDirectoryIsCreated) {
	m_objects.m_settings->m_directories[0] = QString::fromStdString(m_dir.path("missing"));
	// Two levels are absent here, so creating the user directory has to include its parent.
	m_objects.m_settings->m_directories[1] = QString::fromStdString(m_dir.path("new/user"));
	KorvinaTest::MessageRecorder messages;
	KorThreadMaterialDBUpdater thread;
	runThread(thread);
	EXPECT_EQ(messages.count(ZEK::MessageType::Error, "Cannot access built-in material database"), 1);
	EXPECT_TRUE(QFile::exists(QString::fromStdString(m_dir.path("new/user"))));
	EXPECT_TRUE(m_objects.m_settings->m_dbMaterials.empty());
}
