#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

#include <QSettings>
#include <QSignalSpy>

#include <unistd.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "CoreTestEnvironment.h"
#include "FileSizeLimit.h"
#include "KorFileCopy.h"
#include "KorProjectHandler.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

namespace {

std::string fileContents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/*! Report settings holding two different sketches. */
KorReportSettings twoSketches() {
	KorReportSettings rs;
	PLANO::ConstructionViewSettings first;
	first.m_reportScaleFactor = 2.0;
	first.m_viewProperties.m_gridVisible = true;
	rs.m_sketchSettings2D[KorReportSettings::SketchKey(16, 0)] = first;
	PLANO::ConstructionViewSettings second;
	second.m_chainProperties.m_unit = "cm";
	second.m_chainProperties.m_fontSize = 14;
	rs.m_sketchSettings2D[KorReportSettings::SketchKey(3, 1)] = second;
	return rs;
}

/*! Writes the settings to the sketch settings file "wall.rps" of the folder, as a first save does,
	and returns its name (a failed write is a failure of the test). */
QString writtenSketchFile(const KorvinaTest::ScratchDir & dir, KorReportSettings & rs) {
	const QString file = QString::fromStdString(dir.path("wall.rps"));
	EXPECT_TRUE(rs.writeSketch2D(file)) << "the sketch settings file written first";
	return file;
}

} // namespace


TEST(KorReportSettings, FreshStoreGivesTheDefaults) {
	QSettings store("KorvinaTest", "EditorCoreTests");
	store.clear();
	KorReportSettings rs;
	rs.m_moistAccumulationFromTotal = false;
	rs.m_mouldCheckVTT = true;
	rs.read(store);
	EXPECT_TRUE(rs.m_moistAccumulationFromTotal);
	EXPECT_DOUBLE_EQ(1.0, rs.m_moistureAccumulationCheckPercentage);
	EXPECT_EQ(4, rs.m_mouldCheckVTTDecline);
	EXPECT_EQ(1, rs.m_mouldCheckVTTMaterial);
	EXPECT_EQ(1, rs.m_mouldCheckVTTSurface);
	EXPECT_FALSE(rs.m_wtaClimateCharts || rs.m_outdoorClimateCharts || rs.m_sourceClimateCharts
		|| rs.m_singleMoistAccumulationOutput || rs.m_mouldCheckConstruction || rs.m_mouldCheckIsopleths
		|| rs.m_mouldCheckVTT);
	EXPECT_EQ(14, rs.numberOfFrameTypes());
}


TEST(KorReportSettings, OptionsSurviveWriteAndRead) {
	QSettings store("KorvinaTest", "EditorCoreTests");
	store.clear();
	KorReportSettings written;
	written.m_sourceClimateCharts = true;
	written.m_moistureAccumulationCheckPercentage = 2.5;
	written.m_mouldCheckVTTSurface = 3;
	written.write(store);
	KorReportSettings read;
	read.read(store);
	EXPECT_TRUE(read.m_sourceClimateCharts);
	EXPECT_DOUBLE_EQ(2.5, read.m_moistureAccumulationCheckPercentage);
	EXPECT_EQ(3, read.m_mouldCheckVTTSurface);
	store.clear();
}


TEST(KorReportSettings, FrameChoiceOfANewConfigurationAndOfAStoredOne) {
	using A = KORVINA::Assessment;
	const std::set<A::AssessmentType> frostAndMould = { A::AT_IceCriteriaDIN4108, A::AT_MoldGrowth };
	QSettings store("KorvinaTest", "EditorCoreTests");
	store.clear();
	// new: project information, construction, interfaces and the location climate frames, then the
	// project's assessments, once
	KorReportSettings fresh;
	fresh.read(store);
	EXPECT_EQ(fresh.m_activatedFrames, (std::set<int>{ 0, 1, 2, 4, 5, 12, 13, 14 }));
	fresh.activateAssessmentFrames(frostAndMould);
	EXPECT_EQ(fresh.m_activatedFrames, (std::set<int>{ 0, 1, 2, 4, 5, 10, 11, 12, 13, 14 }));
	fresh.m_activatedFrames.erase(10);
	fresh.activateAssessmentFrames(frostAndMould);
	EXPECT_FALSE(fresh.isFrameActivated(10));

	// a stored choice, even an empty one, is what the reports show
	fresh.m_activatedFrames = { 0, 1 };
	fresh.write(store);
	KorReportSettings stored;
	stored.read(store);
	stored.activateAssessmentFrames(frostAndMould);
	EXPECT_EQ(stored.m_activatedFrames, (std::set<int>{ 0, 1 }));
	store.clear();
}


TEST(KorReportSettings, SketchFileRoundTripIsByteIdentical) {
	KorvinaTest::ScratchDir dir;
	const KorReportSettings written = twoSketches();
	ASSERT_TRUE(written.writeSketch2D(QString::fromStdString(dir.path("a.rps"))));

	KorReportSettings read;
	ASSERT_TRUE(read.readSketch2D(QString::fromStdString(dir.path("a.rps"))));
	ASSERT_EQ(2u, read.m_sketchSettings2D.size());
	EXPECT_TRUE(read.sketch2D(16, 0) == written.sketch2D(16, 0));
	EXPECT_TRUE(read.sketch2D(3, 1) == written.sketch2D(3, 1));
	ASSERT_TRUE(read.writeSketch2D(QString::fromStdString(dir.path("b.rps"))));

	const std::string bytes = fileContents(dir.path("a.rps"));
	EXPECT_EQ(bytes, fileContents(dir.path("b.rps")));
	EXPECT_NE(std::string::npos, bytes.find("<KorvinaProjectReportSketchSettings xmlns=\"http://www.korvina-sim.org/KorvinaProject\" fileVersion=\"6.1\">"));
	EXPECT_NE(std::string::npos, bytes.find("<SketchSetting FrameType=\"3\" NumberInFrame=\"1\">"));
}


TEST(KorReportSettings, ReadingFailuresKeepTheSketches) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder recorder;
	KorReportSettings rs = twoSketches();

	const QString otherRoot = QString::fromStdString(dir.write("other.rps",
		"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvinaProject fileVersion=\"6.1\"/>\n"));
	EXPECT_EQ("Expected KorvinaProjectReportSketchSettings as root node in XML file.|[KorReportSettings::readSketch2D]",
		KorvinaTest::thrownMessage([&]() { rs.readSketch2D(otherRoot); }));
	EXPECT_EQ(2u, rs.m_sketchSettings2D.size());

	const QString broken = QString::fromStdString(dir.write("broken.rps",
		"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvinaProjectReportSketchSettings>\n<SketchSetting"));
	EXPECT_NE("<no exception>", KorvinaTest::thrownMessage([&]() { rs.readSketch2D(broken); }));
	EXPECT_EQ(2u, rs.m_sketchSettings2D.size());

	EXPECT_FALSE(rs.readSketch2D(QString::fromStdString(dir.path("missing.rps"))));
	EXPECT_EQ(2u, rs.m_sketchSettings2D.size());
	EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, "does not exist or permissions are missing"));
}


/*! A sketch key that is no whole number, or one given twice, is damage: the file is refused with
	its line, never read as frame 0 with two sketches merged into one. */
TEST(KorReportSettings, SketchKeysThatAreNoWholeNumbersAreRefusedWithTheirLine) {
	const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvinaProjectReportSketchSettings>\n"
		"<SketchSetting FrameType=\"0\" NumberInFrame=\"0\"/>\n";
	const struct {
		const char *	name;
		std::string		element;
		std::string		message;
	} cases[] = {
		{ "letters", "<SketchSetting FrameType=\"zz\" NumberInFrame=\"0\"/>",
		  "Error in line 4 of report sketch file:\nAttribute 'FrameType' of 'SketchSetting' is no whole number: 'zz'." },
		{ "a number with a tail", "<SketchSetting FrameType=\"2\" NumberInFrame=\"1x\"/>",
		  "Error in line 4 of report sketch file:\nAttribute 'NumberInFrame' of 'SketchSetting' is no whole number: '1x'." },
		{ "empty", "<SketchSetting FrameType=\"\" NumberInFrame=\"0\"/>",
		  "Error in line 4 of report sketch file:\nAttribute 'FrameType' of 'SketchSetting' is no whole number: ''." },
		{ "a fraction", "<SketchSetting FrameType=\"2\" NumberInFrame=\"1.5\"/>",
		  "Error in line 4 of report sketch file:\nAttribute 'NumberInFrame' of 'SketchSetting' is no whole number: '1.5'." },
		{ "too large", "<SketchSetting FrameType=\"99999999999\" NumberInFrame=\"0\"/>",
		  "Error in line 4 of report sketch file:\nAttribute 'FrameType' of 'SketchSetting' is no whole number: '99999999999'." },
		{ "the key of an earlier sketch", "<SketchSetting FrameType=\"0\" NumberInFrame=\"0\"/>",
		  "Error in line 4 of report sketch file:\nA second 'SketchSetting' for FrameType 0 and NumberInFrame 0." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		KorReportSettings rs = twoSketches();
		const QString file = QString::fromStdString(dir.write("wall.rps",
			head + c.element + "\n</KorvinaProjectReportSketchSettings>\n"));
		EXPECT_EQ(c.message + "|[KorReportSettings::readSketch2D]",
			KorvinaTest::thrownMessage([&]() { rs.readSketch2D(file); }));
		EXPECT_EQ(2u, rs.m_sketchSettings2D.size());
	}

	// keys with blanks around them and negative ones are whole numbers
	KorvinaTest::ScratchDir dir;
	KorReportSettings rs;
	ASSERT_TRUE(rs.readSketch2D(QString::fromStdString(dir.write("wall.rps", head
		+ "<SketchSetting FrameType=\" 3 \" NumberInFrame=\"-1\"/>\n</KorvinaProjectReportSketchSettings>\n"))));
	EXPECT_EQ(2u, rs.m_sketchSettings2D.size());
	EXPECT_TRUE(rs.hasSketch2D(3, -1));
}


/*! A file cut after a whole line, or one the parser places nowhere, is named at its end with its
	last line: never a line 0 or a line after the last. */
TEST(KorReportSettings, ReadingErrorsNameALineOfTheFile) {
	const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvinaProjectReportSketchSettings>\n";
	const struct {
		const char *	name;
		std::string		bytes;
		const char *	start;
	} cases[] = {
		{ "cut after a whole line", head + "<SketchSetting FrameType=\"1\" NumberInFrame=\"0\">\n",
		  "Error at the end of report sketch file (line 3):\n" },
		{ "cut inside an element's text", head + "<SketchSetting FrameType=\"1\" NumberInFrame=\"0\">\n<A>text",
		  "Error at the end of report sketch file (line 4):\n" },
		{ "empty", "", "Error at the end of report sketch file (line 1):\n" },
		{ "cut inside a line", head + "<SketchSetting FrameType=\"1\" Num", "Error in line 3 of report sketch file:\n" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		KorReportSettings rs;
		const QString file = QString::fromStdString(dir.write("wall.rps", c.bytes));
		const std::string message = KorvinaTest::thrownMessage([&]() { rs.readSketch2D(file); });
		EXPECT_EQ(0u, message.find(c.start)) << message;
	}
}


TEST(KorReportSettings, SecondWriteKeepsTheFirstAsBackup) {
	KorvinaTest::ScratchDir dir;
	const QString file = QString::fromStdString(dir.path("wall.rps"));

	KorReportSettings empty;
	ASSERT_TRUE(empty.writeSketch2D(file));
	EXPECT_TRUE(dir.entries().empty()) << "nothing is written without sketches";

	KorReportSettings rs = twoSketches();
	ASSERT_TRUE(rs.writeSketch2D(file));
	const std::string first = fileContents(dir.path("wall.rps"));
	rs.m_sketchSettings2D.erase(KorReportSettings::SketchKey(3, 1));
	ASSERT_TRUE(rs.writeSketch2D(file));

	std::vector<std::string> entries = dir.entries();
	std::sort(entries.begin(), entries.end());
	EXPECT_EQ((std::vector<std::string>{ "wall.rps", "wall.rps.bak" }), entries);
	EXPECT_EQ(first, fileContents(dir.path("wall.rps.bak")));
	EXPECT_NE(first, fileContents(dir.path("wall.rps")));

	// the program's own backup gives way to the next one: still one backup
	const std::string second = fileContents(dir.path("wall.rps"));
	rs.m_sketchSettings2D[KorReportSettings::SketchKey(5, 2)] = PLANO::ConstructionViewSettings();
	ASSERT_TRUE(rs.writeSketch2D(file));
	entries = dir.entries();
	std::sort(entries.begin(), entries.end());
	EXPECT_EQ((std::vector<std::string>{ "wall.rps", "wall.rps.bak" }), entries);
	EXPECT_EQ(second, fileContents(dir.path("wall.rps.bak")));
	KorReportSettings read;
	ASSERT_TRUE(read.readSketch2D(file));
	EXPECT_EQ(rs.m_sketchSettings2D.size(), read.m_sketchSettings2D.size());
}


namespace {

/*! Every entry of the folder but the sketch file: its name with its bytes (a link with its
	target, a folder with its mark). */
std::map<std::string, std::string> besidesSketchFile(const std::string & folder) {
	namespace fs = std::filesystem;
	std::map<std::string, std::string> state;
	for (const fs::directory_entry & e : fs::directory_iterator(folder)) {
		const std::string name = e.path().filename().string();
		if (name == "wall.rps")
			continue;
		if (fs::is_symlink(e.symlink_status()))
			state[name] = "link to " + fs::read_symlink(e.path()).string();
		else if (fs::is_directory(e.symlink_status()))
			state[name] = "folder";
		else
			state[name] = fileContents(e.path().string());
	}
	return state;
}

} // namespace


/*! Whatever the user keeps at the backup's name (a file of their own, a copy of the program's
	backup they changed, a link, a folder, a write-protected file) stays as it is: the old file is
	kept at the next free name, and later writes replace only that backup of their own. */
TEST(KorReportSettings, TheUsersFileAtTheBackupNameStaysAsItIs) {
	namespace fs = std::filesystem;
	enum Thing { UsersFile, ChangedBackup, LinkToUsersFile, Folder, WriteProtected, NextNameTaken };
	const struct {
		const char *	name;
		Thing			thing;
		const char *	keptAt;		// where the writes keep the file before
	} cases[] = {
		{ "the user's file", UsersFile, "wall.rps.bak.1" },
		{ "the program's backup changed by the user", ChangedBackup, "wall.rps.bak.1" },
		{ "a link to the user's file", LinkToUsersFile, "wall.rps.bak.1" },
		{ "a folder", Folder, "wall.rps.bak.1" },
		{ "a write-protected file", WriteProtected, "wall.rps.bak.1" },
		{ "the user's files at the first two names", NextNameTaken, "wall.rps.bak.2" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		KorReportSettings rs = twoSketches();
		const QString file = writtenSketchFile(dir, rs);
		const std::string mine = "my sketch settings, kept by hand\n";
		switch (c.thing) {
			case UsersFile : dir.write("wall.rps.bak", mine); break;
			case ChangedBackup :
				ASSERT_TRUE(rs.writeSketch2D(file));
				ASSERT_TRUE(fs::is_regular_file(dir.path("wall.rps.bak")));
				std::ofstream(dir.path("wall.rps.bak"), std::ios::binary | std::ios::app) << "<!-- mine now -->\n";
				break;
			case LinkToUsersFile :
				dir.write("mine.txt", mine);
				fs::create_symlink("mine.txt", dir.path("wall.rps.bak"));
				break;
			case Folder : dir.write("wall.rps.bak/inside", mine); break;
			case WriteProtected :
				dir.write("wall.rps.bak", mine);
				fs::permissions(dir.path("wall.rps.bak"), fs::perms::owner_read | fs::perms::group_read);
				break;
			case NextNameTaken :
				dir.write("wall.rps.bak", mine);
				dir.write("wall.rps.bak.1", mine + "too\n");
				break;
		}
		const std::map<std::string, std::string> before = besidesSketchFile(dir.str());

		for (int write = 0; write < 2; ++write) {
			SCOPED_TRACE(write == 0 ? "a write" : "the next write");
			const std::string old = fileContents(dir.path("wall.rps"));
			rs.m_sketchSettings2D[KorReportSettings::SketchKey(20 + write, 0)] = PLANO::ConstructionViewSettings();
			QString reason;
			EXPECT_TRUE(rs.writeSketch2D(file, &reason)) << reason.toStdString();

			std::map<std::string, std::string> expected = before;
			expected[c.keptAt] = old;
			EXPECT_EQ(expected, besidesSketchFile(dir.str()));
			KorReportSettings read;
			ASSERT_TRUE(read.readSketch2D(file));
			EXPECT_EQ(rs.m_sketchSettings2D.size(), read.m_sketchSettings2D.size());
		}
		fs::permissions(dir.str(), fs::perms::owner_all);
	}
}


/*! The temporary files a writer killed before its commit left for the sketch file and its backup
	(a cut sketch text, a cut copy of the file) go at the next write; those of a running process, a
	user's look-alike of another name and a user's file of that very name stay. */
TEST(KorReportSettings, LeftoversOfKilledWritersGo) {
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const std::string deadPid = std::to_string(dead);
	// the parent of this test runs on while it writes
	const std::string livePid = std::to_string(static_cast<long>(::getppid()));
	const std::string sketchText = fileContents([] {
		static KorvinaTest::ScratchDir scratch;
		twoSketches().writeSketch2D(QString::fromStdString(scratch.path("x.rps")));
		return scratch.path("x.rps");
	}());
	ASSERT_GT(sketchText.size(), 200u);
	const struct {
		const char *	name;
		std::string		bytes;
		bool			gone;
	} leftovers[] = {
		{ "a cut sketch text", sketchText.substr(0, 120), true },
		{ "a cut declaration", sketchText.substr(0, 20), true },
		{ "an empty file", std::string(), true },
		{ "a complete copy", sketchText, true },
		{ "the user's notes", "my notes, named like that\n", false },
		{ "the user's other XML", "<?xml version=\"1.0\"?>\n<Notes/>\n", false },
	};
	for (const std::string & temporary : { "wall.rps.tmp" + deadPid, "wall.rps.bak.tmp" + deadPid }) {
		for (const auto & l : leftovers) {
			SCOPED_TRACE(temporary + ": " + l.name);
			KorvinaTest::ScratchDir dir;
			const QString file = QString::fromStdString(dir.path("wall.rps"));
			dir.write("wall.rps", sketchText);
			dir.write(temporary, l.bytes);
			const std::vector<std::string> stay = { "wall.rps.tmp" + livePid, "wall.rps.bak.tmp" + livePid,
													"wall.rps.tmp" + deadPid + "x", "other.rps.tmp" + deadPid };
			for (const std::string & name : stay)
				dir.write(name, sketchText.substr(0, 100));

			KorReportSettings rs = twoSketches();
			rs.m_sketchSettings2D[KorReportSettings::SketchKey(7, 7)] = PLANO::ConstructionViewSettings();
			ASSERT_TRUE(rs.writeSketch2D(file));

			std::vector<std::string> expected = stay;
			expected.push_back("wall.rps");
			expected.push_back("wall.rps.bak");
			if (!l.gone)
				expected.push_back(temporary);
			std::sort(expected.begin(), expected.end());
			std::vector<std::string> entries = dir.entries();
			std::sort(entries.begin(), entries.end());
			EXPECT_EQ(expected, entries);
			for (const std::string & name : stay)
				EXPECT_EQ(sketchText.substr(0, 100), fileContents(dir.path(name))) << name;
			if (!l.gone) {
				EXPECT_EQ(l.bytes, fileContents(dir.path(temporary)));
			}
		}
	}
}


/*! A write killed right after its copy took the recorded backup's place left that older backup at
	the copy's temporary name: the next write removes it; another file there (a user's file that came
	out of that place) stays. */
TEST(KorReportSettings, TheOlderBackupAKilledWriteMovedAsideGoes) {
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const struct {
		const char *	name;
		bool			recordedBackup;	// at the temporary name: else a user's file
	} cases[] = {
		{ "the recorded backup moved aside", true },
		{ "the user's file moved aside", false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		KorReportSettings rs = twoSketches();
		const QString file = writtenSketchFile(dir, rs);
		rs.m_sketchSettings2D[KorReportSettings::SketchKey(7, 1)] = PLANO::ConstructionViewSettings();
		ASSERT_TRUE(rs.writeSketch2D(file));
		// the killed write: the copy of the file at the backup's name, what was there at its temporary's
		const std::string temporary = "wall.rps.bak.tmp" + std::to_string(dead);
		const std::string aside = c.recordedBackup ? fileContents(dir.path("wall.rps.bak")) : "the user's own file";
		dir.write(temporary, aside);
		dir.write("wall.rps.bak", fileContents(dir.path("wall.rps")));

		rs.m_sketchSettings2D[KorReportSettings::SketchKey(7, 2)] = PLANO::ConstructionViewSettings();
		ASSERT_TRUE(rs.writeSketch2D(file));

		EXPECT_EQ(!c.recordedBackup, std::filesystem::exists(dir.path(temporary)));
		if (!c.recordedBackup) {
			EXPECT_EQ(aside, fileContents(dir.path(temporary)));
		}
	}
}


/*! A backup that does not fit the disk is named with the system's reason; the old file and the
	folder stay as they were. */
TEST(KorReportSettings, BackupOnAFullDiskNamesTheReason) {
	KorvinaTest::ScratchDir dir;
	const QString file = QString::fromStdString(dir.path("wall.rps"));
	KorReportSettings large;
	for (int i = 0; i < 40; ++i)
		large.m_sketchSettings2D[KorReportSettings::SketchKey(i, 0)] = PLANO::ConstructionViewSettings();
	ASSERT_TRUE(large.writeSketch2D(file));
	const std::string old = fileContents(dir.path("wall.rps"));
	KorReportSettings small;
	small.m_sketchSettings2D[KorReportSettings::SketchKey(1, 0)] = PLANO::ConstructionViewSettings();
	QString reason;
	{
		// room for the new small file, not for a copy of the old large one
		EditorTest::FileSizeLimit fullDisk(old.size() / 2);
		EXPECT_FALSE(small.writeSketch2D(file, &reason));
	}
	EXPECT_TRUE(reason.startsWith("Cannot create backup file '" + file + ".bak': ")) << reason.toStdString();
	EXPECT_TRUE(reason.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << reason.toStdString();
	EXPECT_EQ(old, fileContents(dir.path("wall.rps")));
	EXPECT_EQ(std::vector<std::string>{ "wall.rps" }, dir.entries());
}


TEST(KorReportSettings, SettersMarkTheProjectModified) {
	CoreTest::EditorObjects objects;
	KorReportSettings & rs = *objects.m_settings->m_reportSettings;
	QSignalSpy spy(objects.m_handler.get(), &KorProjectHandler::modified);

	PLANO::SketchViewProperties view;
	view.m_gridVisible = true;
	PLANO::MeasurementChainProperties labels;
	labels.m_unit = "mm";
	rs.setSketch2DViewSettings(16, 0, view);
	rs.setSketch2DLabelSettings(16, 0, labels);
	rs.setSketch2DMeasurementChains(16, 0, std::vector<PLANO::MeasurementChainInfo>());
	rs.setSketch2D(2, 0, PLANO::ConstructionViewSettings());

	ASSERT_EQ(4, spy.count());
	for (const QList<QVariant> & args : spy) {
		EXPECT_EQ(16, args.at(0).toInt());
		EXPECT_EQ(nullptr, args.at(1).value<void *>());
	}
	EXPECT_TRUE(objects.m_handler->isModified());
	// the partial setters change only their part
	EXPECT_TRUE(rs.sketch2D(16, 0).m_viewProperties.m_gridVisible);
	EXPECT_EQ("mm", rs.sketch2D(16, 0).m_chainProperties.m_unit);
	EXPECT_DOUBLE_EQ(4.5, rs.sketch2D(16, 0).m_reportLabelScaleFactor);
}


/*! The kept backup is replaced only while its name still names the file found to be the program's:
	a file put at the name after that check stays, and no copy is left. */
TEST(KorReportSettings, TheKeptBackupIsReplacedOnlyWhileItsNameNamesTheFileChecked) {
	KorvinaTest::ScratchDir dir;
	const std::string source = dir.str() + "/Wall1D.rps";
	const std::string backup = source + ".bak";
	std::ofstream(source, std::ios::binary) << "<KorvinaProjectReportSketchSettings/>";
	const struct {
		const char *	name;
		bool			replacedMeanwhile;
	} cases[] = {
		{ "the checked backup is still there", false },
		{ "a user's file was moved onto its name", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		std::ofstream(backup, std::ios::binary) << "older backup";
		const KorFileCopy::Identity checked = KorFileCopy::identityOf(QString::fromStdString(backup));
		ASSERT_TRUE(checked.m_known);
		if (c.replacedMeanwhile) {
			std::ofstream(dir.str() + "/moved", std::ios::binary) << "the user's file";
			std::filesystem::rename(dir.str() + "/moved", backup);
		}
		QString reason;
		const bool made = KorFileCopy::writeBackupAt(QString::fromStdString(source), "new backup",
			QString::fromStdString(backup), checked, reason);
		EXPECT_EQ(!c.replacedMeanwhile, made) << reason.toStdString();
		EXPECT_EQ(c.replacedMeanwhile ? "the user's file" : "new backup", fileContents(backup));
		if (c.replacedMeanwhile) {
			EXPECT_TRUE(reason.contains("meanwhile")) << reason.toStdString();
		}
		std::set<std::string> names;
		for (const auto & e : std::filesystem::directory_iterator(dir.str()))
			names.insert(e.path().filename().string());
		EXPECT_EQ((std::set<std::string>{ "Wall1D.rps", "Wall1D.rps.bak" }), names);
	}
}


/*! Project names whose sketch files are links to one file keep one backup each in their folder,
	however often they are saved in turn: two names in one folder, one name in two folders (two
	variants of a wall, a folder each) and two names in two folders. */
TEST(KorReportSettings, ProjectNamesSharingOneSketchFileKeepOneBackupEach) {
	const struct {
		const char *				name;
		std::vector<std::string>	files;	// relative to the scratch folder
	} cases[] = {
		{ "two names in one folder", { "work/A.rps", "work/B.rps" } },
		{ "one name in two folders", { "d1/Wall1D.rps", "d2/Wall1D.rps" } },
		{ "two names in two folders", { "d1/A.rps", "d2/B.rps" } },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("shared"));
		KorReportSettings settings = twoSketches();
		ASSERT_TRUE(settings.writeSketch2D(QString::fromStdString(dir.path("shared/common.rps"))));
		for (const std::string & file : c.files) {
			std::filesystem::create_directories(std::filesystem::path(dir.path(file)).parent_path());
			std::filesystem::create_symlink(dir.path("shared/common.rps"), dir.path(file));
		}
		for (int round = 1; round <= 4; ++round)
			for (const std::string & file : c.files) {
				SCOPED_TRACE(file + " round " + std::to_string(round));
				PLANO::ConstructionViewSettings changed;
				changed.m_measurementChains.resize(static_cast<std::size_t>(round));
				settings.m_sketchSettings2D[KorReportSettings::SketchKey(1, round)] = changed;
				QString reason;
				ASSERT_TRUE(settings.writeSketch2D(QString::fromStdString(dir.path(file)), &reason))
					<< reason.toStdString();
			}
		std::set<std::string> expected;
		std::set<std::string> names;
		for (const std::string & file : c.files) {
			expected.insert(file);
			expected.insert(file + ".bak");
			EXPECT_TRUE(std::filesystem::is_symlink(dir.path(file))) << file;
			const std::filesystem::path folder = std::filesystem::path(dir.path(file)).parent_path();
			for (const auto & e : std::filesystem::directory_iterator(folder))
				names.insert(folder.filename().string() + "/" + e.path().filename().string());
		}
		EXPECT_EQ(expected, names);
	}
}


/*! A project folder renamed, moved or copied keeps one backup of its sketch settings: the backup
	recorded under the folder's former path is its own still, and a copy keeps no record of the
	folder it was copied from. The folders sharing one sketch file through links keep one each
	while one of them moves. */
TEST(KorReportSettings, AFolderRenamedMovedOrCopiedKeepsOneBackup) {
	namespace fs = std::filesystem;
	const auto entriesIn = [](const std::string & folder) {
		std::set<std::string> names;
		for (const auto & e : fs::directory_iterator(folder))
			names.insert(e.path().filename().string());
		return names;
	};
	const auto changeAndWrite = [](KorReportSettings & settings, const std::string & file, int round) {
		PLANO::ConstructionViewSettings changed;
		changed.m_measurementChains.resize(static_cast<std::size_t>(round));
		settings.m_sketchSettings2D[KorReportSettings::SketchKey(1, round)] = changed;
		QString reason;
		EXPECT_TRUE(settings.writeSketch2D(QString::fromStdString(file), &reason)) << reason.toStdString();
	};
	{
		SCOPED_TRACE("renamed, then copied");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("p0"));
		KorReportSettings settings = twoSketches();
		changeAndWrite(settings, dir.path("p0/Wall1D.rps"), 1);
		changeAndWrite(settings, dir.path("p0/Wall1D.rps"), 2);
		for (int round = 3; round <= 5; ++round) {
			const std::string from = dir.path("p" + std::to_string(round - 3));
			const std::string to = dir.path("p" + std::to_string(round - 2));
			fs::rename(from, to);
			const std::string before = fileContents(to + "/Wall1D.rps");
			changeAndWrite(settings, to + "/Wall1D.rps", round);
			EXPECT_EQ((std::set<std::string>{ "Wall1D.rps", "Wall1D.rps.bak" }), entriesIn(to)) << to;
			EXPECT_EQ(before, fileContents(to + "/Wall1D.rps.bak"));
		}
		const std::string original = dir.path("p3");
		const std::string variant = dir.path("variant");
		fs::copy(original, variant);
		const std::string originalText = fileContents(original + "/Wall1D.rps");
		const std::string originalBackup = fileContents(original + "/Wall1D.rps.bak");
		for (int round = 6; round <= 7; ++round)
			changeAndWrite(settings, variant + "/Wall1D.rps", round);
		EXPECT_EQ((std::set<std::string>{ "Wall1D.rps", "Wall1D.rps.bak" }), entriesIn(variant));
		const std::string variantText = fileContents(variant + "/Wall1D.rps");
		EXPECT_EQ(std::string::npos, variantText.find("folder=\"" + original + "\""))
			<< "the copy keeps a record of the folder it was copied from:\n" << variantText;
		EXPECT_EQ(originalText, fileContents(original + "/Wall1D.rps"));
		EXPECT_EQ(originalBackup, fileContents(original + "/Wall1D.rps.bak"));
	}
	for (const char * through : { "the old name", "the new name", "both in turn" }) {
		SCOPED_TRACE(std::string("moved with a link left at its old name, written through ") + through);
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("p/real1"));
		KorReportSettings settings = twoSketches();
		changeAndWrite(settings, dir.path("p/real1/Wall1D.rps"), 1);
		changeAndWrite(settings, dir.path("p/real1/Wall1D.rps"), 2);
		fs::rename(dir.path("p/real1"), dir.path("p/real1.m"));
		fs::create_symlink("real1.m", dir.path("p/real1"));
		for (int round = 3; round <= 6; ++round) {
			const bool old = std::string(through) == "the old name"
				|| (std::string(through) == "both in turn" && round % 2 == 1);
			const std::string file = dir.path(old ? "p/real1/Wall1D.rps" : "p/real1.m/Wall1D.rps");
			const std::string before = fileContents(file);
			changeAndWrite(settings, file, round);
			EXPECT_EQ((std::set<std::string>{ "Wall1D.rps", "Wall1D.rps.bak" }), entriesIn(dir.path("p/real1.m")))
				<< "round " << round;
			EXPECT_EQ(before, fileContents(dir.path("p/real1.m/Wall1D.rps.bak")));
			const std::string text = fileContents(file);
			std::size_t records = 0;
			for (std::size_t at = text.find("<Backup "); at != std::string::npos; at = text.find("<Backup ", at + 1))
				++records;
			EXPECT_EQ(1u, records) << text;
		}
	}
	{
		SCOPED_TRACE("one of three folders sharing a sketch file moves");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("shared"));
		KorReportSettings settings = twoSketches();
		changeAndWrite(settings, dir.path("shared/common.rps"), 1);
		std::vector<std::string> folders = { "d1", "d2", "d3" };
		for (const std::string & folder : folders) {
			fs::create_directories(dir.path(folder));
			fs::create_symlink(dir.path("shared/common.rps"), dir.path(folder + "/Wall1D.rps"));
		}
		for (int round = 2; round <= 6; ++round) {
			const std::string moved = round % 2 == 0 ? "d2m" : "d2";
			fs::rename(dir.path(folders[1]), dir.path(moved));
			folders[1] = moved;
			for (const std::string & folder : folders)
				changeAndWrite(settings, dir.path(folder + "/Wall1D.rps"), round * 10 + int(&folder - folders.data()));
		}
		for (const std::string & folder : folders)
			EXPECT_EQ((std::set<std::string>{ "Wall1D.rps", "Wall1D.rps.bak" }), entriesIn(dir.path(folder))) << folder;
	}
}
