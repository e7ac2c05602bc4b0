#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include <iostream>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSysInfo>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <quazip/JlCompress.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <KORVINA/Project.h>
#include <PORA/Material.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ScreenFit.h>
#include <ZEK/OutputRootLock.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/RunningSolver.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "CoreTestEnvironment.h"
#include "PackageTestArchives.h"
#include "EditorTestPaths.h"
#include "FileSizeLimit.h"
#include "FolderStepShims.h"
#include "KorFollowedFolder.h"
#include "KorProjectHandler.h"
#include "KorProjectPackage.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

namespace fs = std::filesystem;
using PackageTest::RawEntry;
using PackageTest::treeOf;
using PackageTest::unsafeEntryNames;
using PackageTest::writeRawArchive;

using KorvinaTest::RunningSolver;

namespace {

const char * const FIXTURE = KORVINA_EDITOR_TEST_DATA_DIR "/package/wall.k6p";
/*! The smallest project file the editor opens: a package must bring one it can read. */
const char * const PACKED_PROJECT = "<KorvinaProject><Discretization><XSteps unit=\"m\">1</XSteps>"
	"<YSteps unit=\"m\">1</YSteps><ZSteps unit=\"m\">1</ZSteps></Discretization></KorvinaProject>\n";
/*! Report sketch settings the editor reads. */
const char * const PACKED_SKETCHES = "<KorvinaProjectReportSketchSettings/>\n";

QString q(const std::string & s) { return QString::fromStdString(s); }

std::string fileContents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/*! The sorted names in a directory. */
std::vector<std::string> namesIn(const std::string & dir) {
	std::vector<std::string> names;
	for (const fs::directory_entry & e : fs::directory_iterator(dir))
		names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

/*! The entry names of an archive, sorted. */
QStringList entriesOf(const QString & archive) {
	QStringList names = JlCompress::getFileList(archive);
	names.sort();
	return names;
}

/*! One entry of a hand-made archive; a link entry holds the link target as its data. */
struct Entry {
	QString		name;
	QByteArray	data;
	bool		link;
};

/*! Writes an archive entry by entry, without any of the package writer's checks. */
void writeArchive(const QString & archive, const std::vector<Entry> & entries) {
	QuaZip zip(archive);
	ASSERT_TRUE(zip.open(QuaZip::mdCreate));
	for (const Entry & e : entries) {
		QuaZipNewInfo info(e.name);
		info.externalAttr = (e.link ? 0120777u : 0100644u) << 16;
		QuaZipFile file(&zip);
		ASSERT_TRUE(file.open(QIODevice::WriteOnly, info));
		file.write(e.data);
		file.close();
	}
	zip.close();
	ASSERT_EQ(ZIP_OK, zip.getZipError());
}

/*! The open project (the fixture wall.k6p with a material database and a climate database in
	the scratch folder), a fixed clock and recorded or scripted dialogs.
*/
class KorProjectPackageTest : public ::testing::Test {
protected:
	void SetUp() override {
		handler().setClock([]() { return QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)); });
		settings().m_directories[KorSettings::MaterialDatabase] = q(m_dir.path("db_materials"));
		settings().m_directories[KorSettings::ClimateDatabase] = q(m_dir.path("db_climate"));
		m_dir.write("db_materials/brick.m6", "brick");
		m_dir.write("db_materials/spare.m6", "spare");
		m_dir.write("db_climate/x.csv", "0,1,2,3\n");
		m_dir.write("project/wall.k6p", fileContents(FIXTURE));
		handler().loadProject(nullptr, projectFile(), false);
		ASSERT_TRUE(handler().isValid());
		ASSERT_FALSE(handler().isModified());

		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [this](QWidget *, const QString & title, const QString & text) {
			m_critical << title + "|" + text;
		};
		h.question = [this](QWidget *, const QString & title, const QString & text) {
			m_questions << title + "|" + text;
			return m_answerYes;
		};
		// a question with details (names shortened in its text): recorded with every whole name quoted
		h.exec = [this](QDialog & d) {
			auto * box = qobject_cast<QMessageBox *>(&d);
			if (box == nullptr || box->detailedText().isEmpty()) {
				ADD_FAILURE() << "unexpected dialog";
				return int(QDialog::Rejected);
			}
			// the text as it reads (the marks that let a long path wrap are invisible)
			m_questions << box->windowTitle() + "|" + QString(box->text()).remove(QChar(0x200B)) + "\n'"
				+ box->detailedText().split('\n').join("'\n'") + "'";
			return int(m_answerYes ? QMessageBox::Yes : QMessageBox::No);
		};
		h.getExistingDirectory = [this](QWidget *, const QString & caption, const QString & dir, QFileDialog::Options) {
			m_choosers << caption + "|" + dir;
			return m_chosen;
		};
		h.getSaveFileName = [this](QWidget *, const QString & caption, const QString & dir, const QString & filter,
			QFileDialog::Options)
		{
			m_choosers << caption + "|" + dir + "|" + filter;
			return m_chosen;
		};
	}

	KorProjectHandler & handler() { return *m_objects.m_handler; }
	KorSettings & settings() { return *m_objects.m_settings; }
	KORVINA::Project & project() { return handler().project(); }
	QString projectFile() const { return q(m_dir.path("project/wall.k6p")); }
	QString path(const std::string & name) const { return q(m_dir.path(name)); }
	/*! The package extracted into the folder with its taking back held by held (no questions of
		its own, nothing cancelled). */
	bool extractHeld(const QString & package, const QString & folder, KorProjectPackage::ExtractionUndo & held) {
		QString projectFile;
		return KorProjectPackage::extractProjectPackage(nullptr, package, folder, projectFile, false,
			std::function<bool()>(), &held);
	}

	/*! One refusal of the package was shown, with the reason on its second line. */
	void expectRefusedWithAReason(const QString & package, const QString & reason = QString()) {
		ASSERT_EQ(1, m_critical.size()) << m_critical.join("\n").toStdString();
		const QStringList lines = m_critical.front().split('\n');
		EXPECT_EQ("Import error|Cannot extract project package '" + package + "'.", lines.front());
		ASSERT_EQ(2, lines.size()) << m_critical.front().toStdString();
		EXPECT_FALSE(lines[1].isEmpty());
		EXPECT_TRUE(lines[1].contains(reason)) << lines[1].toStdString() << " lacks " << reason.toStdString();
	}

	/*! Writes the marker an extraction of this editor writes into its staging folder (relative to
		the scratch folder), as a crash leaves it. */
	void writeStagingMarker(const std::string & staging) {
		fs::create_directories(m_dir.path(staging));
		m_dir.write(staging + "/k6pp-staging", stagingMarker(m_dir.path(staging)));
	}
	static std::string stagingMarker(const std::string & folder) {
		return "Staging folder of a project package extraction; removed when done.\nfolder: "
			+ QFileInfo(q(folder)).canonicalFilePath().toStdString() + "\nhost: " + QSysInfo::machineHostName().toStdString()
			+ "\nuser: " + std::to_string(::getuid()) + "\n";
	}

	bool createPackage(const QString & packageFile, bool topFolder = false) {
		return KorProjectPackage::createProjectPackage(nullptr, handler(), packageFile, topFolder);
	}

	CoreTest::EditorObjects		m_objects;
	KorvinaTest::ScratchDir		m_dir;
	QStringList					m_critical;			// "title|text"
	QStringList					m_questions;		// "title|text"
	QStringList					m_choosers;			// "caption|start|filter"
	bool						m_answerYes = true;
	QString						m_chosen;
};

} // namespace


TEST_F(KorProjectPackageTest, PackageCarriesProjectWithRewrittenReferencesAndItsFiles) {
	const std::string savedBefore = fileContents(projectFile().toStdString());
	const QString package = path("out/wall.k6pp");
	QDir().mkpath(path("out"));

	ASSERT_TRUE(createPackage(package));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	EXPECT_TRUE(m_questions.isEmpty());
	EXPECT_EQ(QStringList({ "climate/x.csv", "materials/brick.m6", "materials/spare.m6", "wall.k6p" }),
		entriesOf(package).filter(QRegExp("[^/]$")));
	EXPECT_FALSE(QFileInfo::exists(path("out/wall_folder2zip")));
	EXPECT_EQ((std::vector<std::string>{ "wall.k6pp" }), namesIn(m_dir.path("out")));

	// the project file inside the package
	ASSERT_FALSE(JlCompress::extractDir(package, path("look")).isEmpty());
	EXPECT_EQ("brick", fileContents(m_dir.path("look/materials/brick.m6")));
	const std::string text = fileContents(m_dir.path("look/wall.k6p"));
	EXPECT_EQ(std::string::npos, text.find("DirectoryPlaceholders"));
	EXPECT_NE(std::string::npos, text.find("created=\"Mon Mar 2 09:05:07 2026\" lastEdited=\"Mon Mar 2 09:05:07 2026\""));
	KORVINA::Project packed;
	packed.readXML(m_dir.path("look/wall.k6p"));
	ASSERT_EQ(3u, packed.m_materials.m_materials.size());		// the unused "Spare" stays
	const char * const names[] = { "Brick", "Brick again", "Spare" };
	const char * const files[] = { "brick.m6", "brick.m6", "spare.m6" };
	for (int i = 0; i < 3; ++i) {
		EXPECT_EQ(names[i], packed.m_materials.m_materials[i].m_displayName);
		EXPECT_EQ(std::string("${Project Directory}/materials/") + files[i], packed.m_materials.m_materials[i].m_filename.str());
	}
	EXPECT_EQ(project().m_materials.m_materials[1].m_color.m_name, packed.m_materials.m_materials[1].m_color.m_name);
	ASSERT_EQ(1u, packed.m_conditions.m_climateConditions.size());
	EXPECT_EQ("${Project Directory}/climate/x.csv?3", packed.m_conditions.m_climateConditions[0].m_filename.str());
	ASSERT_EQ(1u, packed.m_conditions.m_interfaces.size());		// "Unused" is dropped
	EXPECT_EQ("Outside", packed.m_conditions.m_interfaces[0].m_name);
	EXPECT_TRUE(packed.m_placeholders.empty());
	EXPECT_FALSE(packed.m_init.m_climateDataFilePath.isValid());

	// neither the open project nor its file changed
	EXPECT_EQ("${Material Database}/brick.m6", project().m_materials.m_materials[0].m_filename.str());
	EXPECT_FALSE(handler().isModified());
	EXPECT_EQ(savedBefore, fileContents(projectFile().toStdString()));
}


TEST_F(KorProjectPackageTest, TopFolderLayoutAndTheUsersFoldersBesideThePackage) {
	const QString package = path("a.b.k6pp");
	ASSERT_TRUE(createPackage(package, true));
	const QStringList entries = entriesOf(package);
	EXPECT_TRUE(entries.contains("wall_package/wall.k6p"));
	EXPECT_TRUE(entries.contains("wall_package/materials/brick.m6"));
	EXPECT_TRUE(entries.contains("wall_package/climate/x.csv"));
	for (const QString & e : entries)
		EXPECT_TRUE(e.startsWith("wall_package/")) << e.toStdString();

	// the package is put together in a hidden folder of its own, removed afterwards: the user's
	// folders beside it (of any name, those the package is made from, too) get no question and
	// keep their files
	for (const bool topFolder : { false, true }) {
		SCOPED_TRACE(topFolder ? "top folder" : "plain");
		const std::string out = topFolder ? "top" : "plain";
		m_dir.write(out + "/a_folder2zip/keep.txt", "mine");
		m_dir.write(out + "/wall_package/keep.txt", "mine too");
		m_dir.write(out + "/a.c_folder2zip/keep.txt", "and mine");
		const std::vector<std::string> before = namesIn(m_dir.path(out));
		m_questions.clear();
		m_critical.clear();
		const QString second = path(out + "/a.c.k6pp");
		EXPECT_TRUE(createPackage(second, topFolder));
		EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
		EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
		std::vector<std::string> expected = before;
		expected.push_back("a.c.k6pp");
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(expected, namesIn(m_dir.path(out)));
		EXPECT_EQ("mine", fileContents(m_dir.path(out + "/a_folder2zip/keep.txt")));
		EXPECT_EQ("mine too", fileContents(m_dir.path(out + "/wall_package/keep.txt")));
		EXPECT_EQ("and mine", fileContents(m_dir.path(out + "/a.c_folder2zip/keep.txt")));
		const QStringList packed = entriesOf(second);
		// nothing of the user's folders is carried along
		if (topFolder) {
			EXPECT_EQ(entries, packed);
		}
		else {
			EXPECT_EQ(QStringList({ "climate/x.csv", "materials/brick.m6", "materials/spare.m6", "wall.k6p" }),
				packed.filter(QRegExp("[^/]$")));
		}
	}
}


TEST_F(KorProjectPackageTest, SharedSourcesGiveOneCopy) {
	// a second tabulated condition and the climate container from the same file share the copy
	KORVINA::Project p = project();
	KORVINA::ClimateCond second = p.m_conditions.m_climateConditions[0];
	second.m_name = "Second";
	second.m_filename = ZEK::Path(m_dir.path("db_climate/./x.csv"));
	p.m_conditions.m_climateConditions.push_back(second);
	p.m_init.m_climateDataFilePath = ZEK::Path("${Climate Database}/x.csv");

	const QString target = path("collect");
	ASSERT_TRUE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, p));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	EXPECT_EQ((std::vector<std::string>{ "x.csv" }), namesIn(m_dir.path("collect/climate")));
	KORVINA::Project packed;
	packed.readXML(m_dir.path("collect/wall.k6p"));
	ASSERT_EQ(2u, packed.m_conditions.m_climateConditions.size());
	EXPECT_EQ("${Project Directory}/climate/x.csv", packed.m_conditions.m_climateConditions[1].m_filename.str());
	EXPECT_EQ("${Project Directory}/climate/x.csv", packed.m_init.m_climateDataFilePath.str());
}


TEST_F(KorProjectPackageTest, CollectionFailuresShowOneMessageAndRemoveTheTarget) {
	struct Case {
		const char *								label;
		std::function<void(KORVINA::Project &)>		prepare;
		std::string									message;
	};
	const std::string otherBrick = m_dir.write("elsewhere/brick.m6", "other brick");
	const std::string otherCsv = m_dir.write("elsewhere/x.csv", "other");
	const std::string missingClimate = m_dir.path("db_climate/gone.csv");
	const std::string missingContainer = m_dir.path("db_climate/gone.epw");
	const std::vector<Case> cases = {
		{ "material of one name from another place",
			[&](KORVINA::Project & p) { p.m_materials.m_materials[2].m_filename = ZEK::Path(otherBrick); },
			"Duplicate material file 'brick.m6' referenced in project." },
		{ "material file missing",
			[&](KORVINA::Project & p) { p.m_materials.m_materials[2].m_filename = ZEK::Path("${Material Database}/gone.m6"); },
			"Cannot open/access referenced material file '" + m_dir.path("db_materials/gone.m6")
				+ "' [${Material Database}/gone.m6]." },
		{ "material path with a placeholder that has no value",
			[&](KORVINA::Project & p) { p.m_materials.m_materials[2].m_filename = ZEK::Path("${Nowhere}/brick.m6"); },
			"Cannot open/access referenced material file '${Nowhere}/brick.m6' [${Nowhere}/brick.m6]." },
		{ "climate data file with a placeholder that has no value",
			[&](KORVINA::Project & p) { p.m_conditions.m_climateConditions[0].m_filename = ZEK::Path("${Nowhere}/x.csv?2"); },
			"Cannot open/access referenced climate data file '${Nowhere}/x.csv' [${Nowhere}/x.csv?2]." },
		{ "climate container with a placeholder that has no value",
			[&](KORVINA::Project & p) { p.m_init.m_climateDataFilePath = ZEK::Path("${Nowhere}/a.epw"); },
			"Cannot open/access referenced climate data container '${Nowhere}/a.epw' [${Nowhere}/a.epw]." },
		{ "climate data file of one name from another place",
			[&](KORVINA::Project & p) {
				KORVINA::ClimateCond c = p.m_conditions.m_climateConditions[0];
				c.m_filename = ZEK::Path(otherCsv + "?2");
				p.m_conditions.m_climateConditions.push_back(c);
			},
			"Duplicate climate data file 'x.csv' referenced in project." },
		{ "climate data file missing",
			[&](KORVINA::Project & p) { p.m_conditions.m_climateConditions[0].m_filename = ZEK::Path("${Climate Database}/gone.csv?3"); },
			"Cannot open/access referenced climate data file '" + missingClimate + "' [${Climate Database}/gone.csv?3]." },
		{ "climate container missing",
			[&](KORVINA::Project & p) { p.m_init.m_climateDataFilePath = ZEK::Path(missingContainer); },
			"Cannot open/access referenced climate data container '" + missingContainer + "' [" + missingContainer + "]." },
		{ "climate container of one name from another place",
			[&](KORVINA::Project & p) { p.m_init.m_climateDataFilePath = ZEK::Path(otherCsv); },
			"Duplicate climate data file 'x.csv' referenced in project." },
		{ "saved project file unreadable",
			[&](KORVINA::Project &) { m_dir.write("project/wall.k6p", "<KorvinaProject fileVersion=\"6.1\"><Broken"); },
			"Error processing copied project file." },
	};
	const std::string saved = fileContents(projectFile().toStdString());
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		KORVINA::Project p = project();
		c.prepare(p);
		const QString target = path("collect");
		bool collected = true;
		EXPECT_NO_THROW(collected = KorProjectPackage::collectProjectFiles(nullptr, handler(), target, p));
		EXPECT_FALSE(collected);
		EXPECT_EQ(QStringList(q("Export error|" + c.message)), m_critical);
		EXPECT_FALSE(QFileInfo::exists(target));
		m_dir.write("project/wall.k6p", saved);
	}

	// the package is not written either, and its temporary folder is gone; the user's folder of
	// a name like it keeps its files
	project().m_materials.m_materials[2].m_filename = ZEK::Path(otherBrick);
	m_critical.clear();
	m_dir.write("out/wall_folder2zip/keep.txt", "mine");
	const std::vector<std::string> before = namesIn(m_dir.path("out"));
	EXPECT_FALSE(createPackage(path("out/wall.k6pp")));
	EXPECT_EQ(1, m_critical.size());
	EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
	EXPECT_EQ(before, namesIn(m_dir.path("out")));
	EXPECT_EQ("mine", fileContents(m_dir.path("out/wall_folder2zip/keep.txt")));
}


TEST_F(KorProjectPackageTest, ExportedPackageOpensWithReferencesInsideTheExtractedFolder) {
	const QString package = path("wall.k6pp");
	ASSERT_TRUE(createPackage(package));

	m_chosen = path("extracted");
	QDir().mkpath(m_chosen);
	QString fileName = package;
	ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false));
	EXPECT_EQ(path("extracted/wall.k6p"), fileName);
	// the chooser starts in the directory of the most recent project
	EXPECT_EQ(QStringList("Select target directory to extract project package into|" + path("project")), m_choosers);

	handler().loadProject(nullptr, fileName, false);
	ASSERT_TRUE(handler().isValid());
	EXPECT_EQ(fileName, handler().projectFile());
	const std::string extracted = QFileInfo(path("extracted")).canonicalFilePath().toStdString();
	for (const KORVINA::MaterialReference & ref : project().m_materials.m_materials) {
		const std::string file = handler().replacePathPlaceholders(ref.m_filename).str();
		EXPECT_EQ(0u, file.find(extracted + "/materials/")) << file;
		EXPECT_TRUE(fs::exists(file)) << file;
	}
	const std::string climate = handler().replacePathPlaceholders(project().m_conditions.m_climateConditions[0].m_filename).str();
	EXPECT_EQ(extracted + "/climate/x.csv?3", climate);
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


/*! A project opened from a file without the project suffix is packed as a project file with it
	(the package opens again), with its own sketch settings, never those of another project file
	beside that has the suffix. */
TEST_F(KorProjectPackageTest, PackageOfAProjectWithoutTheSuffixOpensAgain) {
	const std::string sketch = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KorvinaProjectReportSketchSettings/>\n";
	const struct {
		const char *	opened;
		bool			otherProjectBeside;	// wall.k6p with its wall.rps beside the one opened
		const char *	entry;				// the package's project file
		const char *	sketchEntry;		// its sketch settings, none when empty
	} cases[] = {
		{ "wall", false, "wall.k6p", "wall.rps" },
		{ "wall.xml", false, "wall.xml.k6p", "wall.xml.rps" },
		{ "wall", true, "wall.k6p", "" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.opened) + (c.otherProjectBeside ? ", another project beside" : ""));
		const std::string folder = std::string("np_") + c.opened + (c.otherProjectBeside ? "_other" : "");
		m_dir.write(folder + "/" + c.opened, fileContents(FIXTURE));
		if (c.otherProjectBeside) {
			m_dir.write(folder + "/wall.k6p", fileContents(FIXTURE));
			m_dir.write(folder + "/wall.rps", sketch);
		}
		else {
			m_dir.write(folder + "/" + KorReportSettings::sketchFileName(q(c.opened)).toStdString(), sketch);
		}
		handler().loadProject(nullptr, path(folder + "/" + c.opened), false);
		ASSERT_TRUE(handler().isValid());
		const QString package = path(folder + ".k6pp");
		m_critical.clear();
		ASSERT_TRUE(createPackage(package)) << m_critical.join("\n").toStdString();
		const QStringList entries = entriesOf(package);
		EXPECT_TRUE(entries.contains(c.entry)) << entries.join(", ").toStdString();
		EXPECT_FALSE(entries.contains(c.opened));
		if (*c.sketchEntry != '\0') {
			EXPECT_TRUE(entries.contains(c.sketchEntry)) << entries.join(", ").toStdString();
		}
		else {
			EXPECT_TRUE(entries.filter(".rps").isEmpty()) << entries.join(", ").toStdString();
		}

		m_chosen = path(folder + "_extracted");
		QDir().mkpath(m_chosen);
		QString fileName = package;
		ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false)) << m_critical.join("\n").toStdString();
		EXPECT_EQ(path(folder + "_extracted/" + c.entry), fileName);
		handler().loadProject(nullptr, fileName, false);
		EXPECT_TRUE(handler().isValid());
		EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	}
}


TEST_F(KorProjectPackageTest, ProjectFileNamedByTheUser) {
	const QString flat = path("wall.k6pp");
	ASSERT_TRUE(createPackage(flat));
	const QString topFolder = path("remote.k6pp");
	ASSERT_TRUE(createPackage(topFolder, true));
	const QString filter = "KORVINA project files (*.k6p);;All files (*.*)";

	// the proposed name equals that of the extracted file: it stays (it must not be removed first)
	m_chosen = path("t1/wall");
	QDir().mkpath(path("t1"));
	QString fileName = flat;
	ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
	EXPECT_EQ(path("t1/wall.k6p"), fileName);
	EXPECT_TRUE(QFileInfo::exists(fileName));
	EXPECT_EQ(QStringList("Specify KORVINA project file|" + path("project/wall") + "|" + filter), m_choosers);

	// another name replaces an existing file of that name; only the project file moves out of
	// the top folder
	m_dir.write("t2/mine.k6p", "old");
	m_chosen = path("t2/mine.k6p");
	fileName = topFolder;
	ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
	EXPECT_EQ(m_chosen, fileName);
	EXPECT_NE("old", fileContents(m_dir.path("t2/mine.k6p")));
	EXPECT_FALSE(QFileInfo::exists(path("t2/wall_package/wall.k6p")));
	EXPECT_TRUE(QFileInfo::exists(path("t2/wall_package/materials/brick.m6")));

	// cancelled: nothing happens
	m_chosen.clear();
	fileName = flat;
	EXPECT_FALSE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
	EXPECT_FALSE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false));
	EXPECT_EQ(flat, fileName);
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


// A package name or a chosen project name holding a control character (C0, C1), a bidirectional
// mark or formatting character, an invisible format character or a line or paragraph separator
// is refused as an entry name of that kind is, one box showing it, nothing written.
TEST_F(KorProjectPackageTest, PackageAndChosenProjectNamesFollowTheEntryNameRule) {
	const QString flat = path("wall.k6pp");
	ASSERT_TRUE(createPackage(flat));
	for (const QString & name : { QString("tab\tname"), QString("next\u0085line"), QString("wall\u202Ep6k"),
		QString("iso\u2066late"), QString("rtl\u200Fmark"), QString("arabic\u061Cmark"), QString("line\u2028break"),
		QString("para\u2029break"), QString("byte\uFEFForder"), QString("zero\u200Bwidth"), QString("soft\u00ADhyphen") })
	{
		SCOPED_TRACE(name.toStdString());
		QString shown = name;
		shown.replace(QRegularExpression("[\t\u0085\u202E\u2066\u200F\u061C\u2028\u2029\uFEFF\u200B\u00AD]"),
			QString(QChar(0xFFFD)));
		fs::remove_all(m_dir.path("t"));
		fs::create_directories(m_dir.path("t"));
		m_critical.clear();
		EXPECT_FALSE(createPackage(path("t/" + name.toStdString() + ".k6pp")));
		ASSERT_EQ(1, m_critical.size());
		EXPECT_EQ("Export error|The package name '" + shown + ".k6pp' cannot be used: it holds a control character.",
			m_critical.front());
		m_critical.clear();
		m_chosen = path("t/" + name.toStdString());
		QString fileName = flat;
		EXPECT_FALSE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
		ASSERT_EQ(1, m_critical.size());
		EXPECT_EQ("Import error|The project name '" + shown + ".k6p' cannot be used: it holds a control character.",
			m_critical.front());
		EXPECT_TRUE(namesIn(m_dir.path("t")).empty());
	}
}


// A chosen project name longer than a file system takes is refused before any question, with its
// reason, nothing written; a name of exactly 255 bytes is taken.
TEST_F(KorProjectPackageTest, ChosenProjectNameLongerThanAFileNameIsRefused) {
	const QString flat = path("wall.k6pp");
	ASSERT_TRUE(createPackage(flat));
	for (const int bytes : { 256, 300, 255 }) {
		SCOPED_TRACE(bytes);
		fs::remove_all(m_dir.path("t"));
		fs::create_directories(m_dir.path("t"));
		m_critical.clear();
		m_questions.clear();
		const QString name = QString(bytes - 4, QChar('p')) + ".k6p";
		m_chosen = path("t/" + name.toStdString());
		QString fileName = flat;
		const bool opened = KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true);
		if (bytes == 255) {
			EXPECT_TRUE(opened) << m_critical.join("\n").toStdString();
			EXPECT_EQ(m_chosen, fileName);
			EXPECT_TRUE(QFileInfo(m_chosen).isFile());
			continue;
		}
		EXPECT_FALSE(opened);
		EXPECT_EQ(QStringList("Import error|The project name '" + name + "' cannot be used: it is longer than 255 bytes."),
			m_critical);
		EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
		EXPECT_TRUE(namesIn(m_dir.path("t")).empty());
	}
}


TEST_F(KorProjectPackageTest, OtherFilesPassAndPackagesWithoutProjectFileAreRefused) {
	for (const char * name : { "wall.k6p", "wall.k6pp.png", "wall.k6p.zip", "" }) {
		QString fileName = name;
		EXPECT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false)) << name;
		EXPECT_EQ(QString(name), fileName);
	}
	EXPECT_TRUE(m_choosers.isEmpty());

	const QString package = path("nothing.k6pp");
	writeArchive(package, { { "readme.txt", "no project", false }, { "old/wall.kpj", "k5", false } });
	m_chosen = path("target");
	QString fileName = package;
	EXPECT_FALSE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false));
	EXPECT_EQ(QStringList("Import error|Project package does not contain a KORVINA project file (k6p file)."), m_critical);
	EXPECT_EQ(package, fileName);

	EXPECT_FALSE(QFileInfo::exists(path("target")));

	// a search for a version-5 project refuses a package that holds none before anything is written
	m_critical.clear();
	QString projectFile = "unchanged";
	ASSERT_TRUE(createPackage(path("wall.k6pp")));
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, path("wall.k6pp"), path("t"), projectFile, false));
	EXPECT_EQ("unchanged", projectFile);
	EXPECT_EQ(QStringList("Import error|The package holds no version-5 project (.kpj)."), m_critical);
	EXPECT_FALSE(QFileInfo::exists(path("t")));
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile, false));
	EXPECT_EQ(path("t/old/wall.kpj"), projectFile);
}


TEST_F(KorProjectPackageTest, EntriesOutsideTheTargetWriteNothing) {
	const QString target = path("target");
	const std::string outside = m_dir.path("outside");
	fs::create_directories(outside);
	struct Case {
		const char *			label;
		std::vector<Entry>		entries;
	};
	const std::vector<Case> cases = {
		{ "parent directory", { { "wall.k6p", PACKED_PROJECT, false }, { "../outside/x", "evil", false } } },
		{ "parent inside a path", { { "wall.k6p", PACKED_PROJECT, false }, { "materials/../../outside/x", "evil", false } } },
		{ "absolute path", { { "wall.k6p", PACKED_PROJECT, false }, { q(outside + "/x"), "evil", false } } },
		{ "symbolic link", { { "wall.k6p", PACKED_PROJECT, false }, { "climate", q(outside).toUtf8(), true },
			{ "climate/x", "evil", false } } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		const QString package = path("evil.k6pp");
		QFile::remove(package);
		writeArchive(package, c.entries);
		QString projectFile;
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, target, projectFile, true));
		expectRefusedWithAReason(package);
		EXPECT_TRUE(projectFile.isEmpty());
		EXPECT_TRUE(namesIn(outside).empty());
		EXPECT_TRUE(QDir(target).isEmpty());
		EXPECT_FALSE(QFileInfo::exists(path("x")));
	}

	// a link already in the chosen directory does not lead an entry outside either
	fs::create_directories(m_dir.path("target"));
	fs::create_symlink(outside, m_dir.path("target/materials"));
	const QString package = path("plain.k6pp");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false }, { "materials/brick.m6", "evil", false } });
	m_critical.clear();
	QString projectFile;
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, target, projectFile, true));
	EXPECT_EQ(1, m_critical.size());
	EXPECT_TRUE(namesIn(outside).empty());
	EXPECT_FALSE(QFileInfo::exists(path("target/wall.k6p")));

	// same-named files in the chosen directory are replaced
	fs::remove(m_dir.path("target/materials"));
	m_dir.write("target/wall.k6p", "old");
	m_critical.clear();
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, target, projectFile, true));
	EXPECT_EQ(path("target/wall.k6p"), projectFile);
	EXPECT_EQ(PACKED_PROJECT, fileContents(m_dir.path("target/wall.k6p")));
	EXPECT_TRUE(m_critical.isEmpty());
}


namespace {

/*! Sets the uncompressed size of the named entry in both of its headers (the local one and the
	central directory's), as a forged archive would announce it. */
bool forgeUncompressedSize(const QString & archive, const QByteArray & name, quint32 size) {
	QFile f(archive);
	if (!f.open(QIODevice::ReadOnly))
		return false;
	QByteArray d = f.readAll();
	f.close();
	auto setLE32 = [&](int pos) {
		for (int i = 0; i < 4; ++i)
			d[pos + i] = char((size >> (8*i)) & 0xFF);
	};
	int patched = 0;
	for (int at = d.indexOf("PK\x03\x04"); at != -1; at = d.indexOf("PK\x03\x04", at + 4))
		if (d.mid(at + 30, name.size()) == name) {
			setLE32(at + 22);
			++patched;
		}
	for (int at = d.indexOf("PK\x01\x02"); at != -1; at = d.indexOf("PK\x01\x02", at + 4))
		if (d.mid(at + 46, name.size()) == name) {
			setLE32(at + 24);
			++patched;
		}
	if (patched != 2 || !f.open(QIODevice::WriteOnly))
		return false;
	return f.write(d) == d.size();
}

} // namespace


TEST_F(KorProjectPackageTest, PackagesThatUnpackBeyondTheirSizeWriteNothing) {
	const QString target = path("target");
	// incompressible bytes, some 17 MiB: a large package, but no bomb
	QByteArray noise(17 * 1024 * 1024, '\0');
	quint32 state = 12345;
	for (char & c : noise) {
		state = state * 1664525u + 1013904223u;
		c = char(state >> 24);
	}
	struct Case {
		const char *			label;
		std::vector<Entry>		entries;
		QByteArray				forgedEntry;	// its announced size becomes 10 bytes
		bool					extracted;
	};
	const std::vector<Case> cases = {
		{ "32 MiB of zeros in some 32 kB", { { "wall.k6p", PACKED_PROJECT, false },
			{ "climate/x.csv", QByteArray(32 * 1024 * 1024, '\0'), false } }, QByteArray(), false },
		{ "an entry that gives more than it announced", { { "wall.k6p", PACKED_PROJECT, false },
			{ "materials/brick.m6", QByteArray(1000, 'b'), false } }, "materials/brick.m6", false },
		{ "17 MiB that do not compress", { { "wall.k6p", PACKED_PROJECT, false }, { "climate/x.csv", noise, false } },
			QByteArray(), true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		QDir(target).removeRecursively();
		const QString package = path("big.k6pp");
		QFile::remove(package);
		writeArchive(package, c.entries);
		if (!c.forgedEntry.isEmpty()) {
			ASSERT_TRUE(forgeUncompressedSize(package, c.forgedEntry, 10));
		}
		QString projectFile;
		EXPECT_EQ(KorProjectPackage::extractProjectPackage(nullptr, package, target, projectFile, true), c.extracted);
		if (c.extracted) {
			EXPECT_TRUE(m_critical.isEmpty());
			EXPECT_EQ(QFileInfo(path("target/climate/x.csv")).size(), noise.size());
		}
		else {
			expectRefusedWithAReason(package);
			EXPECT_TRUE(projectFile.isEmpty());
			// nothing written stays behind
			QStringList files;
			for (QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); )
				files << it.next();
			EXPECT_TRUE(files.isEmpty()) << files.join(", ").toStdString();
		}
	}
}


namespace {

/*! Patches one 32-bit field of the named entry: in its local header (at offset localField) and/or
	in its central directory record (at centralField); -1 leaves that header alone. */
bool patchEntryField(const QString & archive, const QByteArray & name, int localField, int centralField, quint32 value) {
	QFile f(archive);
	if (!f.open(QIODevice::ReadOnly))
		return false;
	QByteArray d = f.readAll();
	f.close();
	auto setLE32 = [&](int pos) {
		for (int i = 0; i < 4; ++i)
			d[pos + i] = char((value >> (8*i)) & 0xFF);
	};
	int patched = 0;
	if (localField >= 0)
		for (int at = d.indexOf("PK\x03\x04"); at != -1; at = d.indexOf("PK\x03\x04", at + 4))
			if (d.mid(at + 30, name.size()) == name) {
				setLE32(at + localField);
				++patched;
			}
	if (centralField >= 0)
		for (int at = d.indexOf("PK\x01\x02"); at != -1; at = d.indexOf("PK\x01\x02", at + 4))
			if (d.mid(at + 46, name.size()) == name) {
				setLE32(at + centralField);
				++patched;
			}
	if (patched != (localField >= 0) + (centralField >= 0) || !f.open(QIODevice::WriteOnly))
		return false;
	return f.write(d) == d.size();
}

} // namespace


TEST_F(KorProjectPackageTest, ExtractionKeepsTheUsersFilesUnlessThePackageIsSoundAndReplacingAgreed) {
	using Tree = std::map<std::string, std::string>;
	// the project the user already has in the folder, and a note of theirs the package lacks
	const Tree userProject = {
		{ "wall.k6p", "my project" }, { "materials", "<dir>" }, { "materials/brick.m6", "my brick" },
		{ "notes.txt", "mine" } };
	const std::vector<Entry> sound = { { "wall.k6p", PACKED_PROJECT, false },
		{ "materials/brick.m6", "packed brick", false }, { "climate/x.csv", "packed climate", false } };
	const Tree soundTree = { { "wall.k6p", PACKED_PROJECT }, { "materials", "<dir>" },
		{ "materials/brick.m6", "packed brick" }, { "climate", "<dir>" }, { "climate/x.csv", "packed climate" } };
	Tree soundOverUser = soundTree;
	soundOverUser["notes.txt"] = "mine";
	// the damage lies in the last entry, so that the entries before it have been written already
	std::vector<Entry> damaged = sound;
	damaged.push_back({ "materials/plaster.m6", "damaged entry", false });
	const Tree nothing;

	enum Damage { None, WrongCrc, LocalSizeDiffers, ForgedSize };
	struct Case {
		const char *			label;
		std::vector<Entry>		entries;
		Damage					damage;
		Tree					intoEmpty;		// what the empty folder holds afterwards
		Tree					intoProject;	// what the folder with the user's project holds, replacing agreed
		bool					asksToReplace;	// over the user's project
		const char *			reason = "";	// a part of the reason a refusal gives
	};
	const std::vector<Case> cases = {
		{ "sound package", sound, None, soundTree, soundOverUser, true },
		{ "wrong checksum", damaged, WrongCrc, nothing, userProject, false, "an entry is damaged" },
		{ "local and central sizes disagree", damaged, LocalSizeDiffers, nothing, userProject, false, "The package is damaged" },
		{ "entry larger than announced", damaged, ForgedSize, nothing, userProject, false, "an entry is damaged" },
		{ "file entry where the user has a folder", { { "wall.k6p", PACKED_PROJECT, false },
			{ "materials", "not a folder", false } }, None,
			Tree{ { "wall.k6p", PACKED_PROJECT }, { "materials", "not a folder" } }, userProject, false, "materials' is in the way" },
		{ "file and folder of one name in the package", { { "wall.k6p", PACKED_PROJECT, false },
			{ "climate", "a file", false }, { "climate/x.csv", "packed climate", false } }, None, nothing, userProject, false,
			"The entry 'climate/x.csv' is listed twice" },
		{ "entry leaving the folder", { { "wall.k6p", PACKED_PROJECT, false },
			{ "../outside.txt", "evil", false } }, None, nothing, userProject, false,
			"The entry '../outside.txt' is not a plain relative file name: it has an empty, \".\" or \"..\" part." },
		{ "link entry", { { "wall.k6p", PACKED_PROJECT, false }, { "materials/brick.m6", "/etc/passwd", true } },
			None, nothing, userProject, false, "The entry 'materials/brick.m6' is a link." },
		{ "zip bomb", { { "wall.k6p", PACKED_PROJECT, false },
			{ "climate/x.csv", QByteArray(32 * 1024 * 1024, '\0'), false } }, None, nothing, userProject, false,
			"would unpack to more than a project can hold" },
	};
	for (const Case & c : cases) {
		for (const bool intoProject : { false, true }) {
			SCOPED_TRACE(std::string(c.label) + (intoProject ? ", into the user's project" : ", into an empty folder"));
			m_critical.clear();
			m_questions.clear();
			m_answerYes = true;
			const std::string target = m_dir.path("case/target");
			fs::remove_all(m_dir.path("case"));
			fs::create_directories(target);
			if (intoProject)
				for (const auto & e : userProject)
					if (e.second != "<dir>")
						m_dir.write("case/target/" + e.first, e.second);
			const QString package = path("case/p.k6pp");
			writeArchive(package, c.entries);
			if (c.damage == WrongCrc) {
				ASSERT_TRUE(patchEntryField(package, "materials/plaster.m6", 14, 16, 0x12345678u));
			}
			else if (c.damage == LocalSizeDiffers) {
				ASSERT_TRUE(patchEntryField(package, "materials/plaster.m6", 22, -1, 3));
			}
			else if (c.damage == ForgedSize) {
				ASSERT_TRUE(forgeUncompressedSize(package, "materials/plaster.m6", 3));
			}

			QString projectFile;
			const Tree expected = intoProject ? c.intoProject : c.intoEmpty;
			const bool extracted = KorProjectPackage::extractProjectPackage(nullptr, package, q(target), projectFile, true);
			EXPECT_EQ(treeOf(target), expected);
			EXPECT_EQ(extracted, expected != (intoProject ? userProject : nothing));
			if (extracted) {
				EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
				EXPECT_EQ(q(target + "/wall.k6p"), projectFile);
			}
			else {
				expectRefusedWithAReason(package, c.reason);
				EXPECT_TRUE(projectFile.isEmpty());
			}
			EXPECT_EQ(m_questions.size(), intoProject && c.asksToReplace ? 1 : 0) << m_questions.join("\n").toStdString();
			// nothing lands beside the folder either
			EXPECT_EQ((std::vector<std::string>{ "p.k6pp", "target" }), namesIn(m_dir.path("case")));

			// declining to replace leaves the user's project as it was
			if (intoProject && c.asksToReplace) {
				m_answerYes = false;
				fs::remove_all(target);
				for (const auto & e : userProject)
					if (e.second != "<dir>")
						m_dir.write("case/target/" + e.first, e.second);
				m_critical.clear();
				m_questions.clear();
				EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, q(target), projectFile, true));
				EXPECT_EQ(treeOf(target), userProject);
				EXPECT_EQ(1, m_questions.size());
				EXPECT_TRUE(m_questions.join("").contains("wall.k6p")) << m_questions.join("\n").toStdString();
				EXPECT_TRUE(m_critical.isEmpty());
			}
		}
	}
}


TEST_F(KorProjectPackageTest, RefusedPackageLeavesNoFolderItCreated) {
	// the chosen folder did not exist: after a refusal it is gone again, with the folders made for the entries
	const QString package = path("bad.k6pp");
	writeArchive(package, { { "sub/wall.k6p", PACKED_PROJECT, false }, { "sub/deeper/x.m6", "x", false } });
	ASSERT_TRUE(patchEntryField(package, "sub/deeper/x.m6", 14, 16, 0xDEADBEEFu));
	QString projectFile;
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("new/target"), projectFile, true));
	EXPECT_FALSE(QFileInfo::exists(path("new/target")));
	EXPECT_EQ(1, m_critical.size());
}


namespace {

/*! Writes the user's project into dir: the files of tree ("<dir>" entries are made on the way). */
void writeTree(KorvinaTest::ScratchDir & scratch, const std::string & dir, const std::map<std::string, std::string> & tree) {
	fs::create_directories(scratch.path(dir));
	for (const auto & e : tree)
		if (e.second != "<dir>")
			scratch.write(dir + "/" + e.first, e.second);
}

} // namespace


TEST_F(KorProjectPackageTest, UnsafeEntryNamesChangeNothingOnAnyRoad) {
	using Tree = std::map<std::string, std::string>;
	enum Road { ProposedFolder, ChosenName, TemplateUnderTheUsersName, Version5Import };
	const char * const roadNames[] = { "File > Open into the proposed folder", "a chosen project name",
		"a template opened under the name of the user's project", "the version-5 import" };
	const Tree userProject = { { "wall.k6p", "my project" }, { "wall.kpj", "my old project" },
		{ "materials", "<dir>" }, { "materials/brick.m6", "my brick" }, { "notes.txt", "mine" } };
	auto runRoad = [&](Road road, const QString & package, const QString & target) {
		QString fileName = package;
		QString projectFile;
		switch (road) {
			case ProposedFolder :
				m_chosen = target;
				return KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false);
			case ChosenName :
				m_chosen = target + "/restored";
				return KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true);
			case TemplateUnderTheUsersName :
				m_chosen = target + "/wall.k6p";
				return KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true);
			case Version5Import :
				return KorProjectPackage::extractProjectPackage(nullptr, package, target, projectFile, false);
		}
		return false;
	};

	int cases = 0;
	for (const Road road : { ProposedFolder, ChosenName, TemplateUnderTheUsersName, Version5Import }) {
		const QByteArray projectName = road == Version5Import ? "wall.kpj" : "wall.k6p";
		for (const QByteArray & name : unsafeEntryNames(projectName)) {
			for (const bool intoProject : { false, true }) {
				SCOPED_TRACE(std::string(roadNames[road]) + (intoProject ? ", over the user's project" : ", empty folder")
					+ ", entry " + QString::fromLatin1(name.toPercentEncoding()).toStdString());
				++cases;
				m_critical.clear();
				m_questions.clear();
				m_answerYes = true;
				fs::remove_all(m_dir.path("case"));
				const std::string target = m_dir.path("case/target");
				fs::create_directories(target);
				if (intoProject)
					writeTree(m_dir, "case/target", userProject);
				const Tree before = treeOf(target);
				const QString package = path(road == Version5Import ? "case/p.kpp" : "case/p.k6pp");
				// the unsafe entry comes last: the entries before it are sound
				writeRawArchive(package, { { projectName, PACKED_PROJECT }, { "materials/brick.m6", "packed brick" },
					{ name, "unsafe entry" } });

				EXPECT_FALSE(runRoad(road, package, q(target)));
				EXPECT_EQ(before, treeOf(target));
				expectRefusedWithAReason(package);
				EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
				EXPECT_EQ((std::vector<std::string>{ road == Version5Import ? "p.kpp" : "p.k6pp", "target" }),
					namesIn(m_dir.path("case")));
			}
		}
	}
	EXPECT_GT(cases, 1000);

	// sound names on the same roads: into an empty folder they are written, over the user's
	// project only after Yes, and then only where the package has files
	for (const Road road : { ProposedFolder, ChosenName, TemplateUnderTheUsersName, Version5Import }) {
		const QByteArray projectName = road == Version5Import ? "wall.kpj" : "wall.k6p";
		for (const QByteArray & name : { QByteArray("materials/plaster.m6"), QByteArray(255, 'a'),
			QByteArray("climate/") + QByteArray(255, 'c'), QByteArray("notes.txt.bak") })
		{
			for (const bool yes : { false, true }) {
				SCOPED_TRACE(std::string(roadNames[road]) + ", sound entry " + name.left(30).toStdString()
					+ (yes ? ", Yes" : ", No"));
				m_critical.clear();
				m_questions.clear();
				m_answerYes = yes;
				fs::remove_all(m_dir.path("case"));
				const std::string target = m_dir.path("case/target");
				writeTree(m_dir, "case/target", userProject);
				const Tree before = treeOf(target);
				const QString package = path(road == Version5Import ? "case/p.kpp" : "case/p.k6pp");
				writeRawArchive(package, { { projectName, PACKED_PROJECT }, { "materials/brick.m6", "packed brick" },
					{ name, "sound entry" } });

				EXPECT_EQ(yes, runRoad(road, package, q(target)));
				EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
				ASSERT_EQ(1, m_questions.size());
				Tree expected = before;
				if (yes) {
					expected["materials/brick.m6"] = "packed brick";
					const std::string project = road == ChosenName ? "restored.k6p" : projectName.toStdString();
					expected[project] = PACKED_PROJECT;
					expected[name.toStdString()] = "sound entry";
					if (name.startsWith("climate/"))
						expected["climate"] = "<dir>";
				}
				EXPECT_EQ(expected, treeOf(target));
				EXPECT_EQ((std::vector<std::string>{ road == Version5Import ? "p.kpp" : "p.k6pp", "target" }),
					namesIn(m_dir.path("case")));
			}
		}
	}
}


TEST_F(KorProjectPackageTest, ChosenProjectNameReplacesOnlyWhatTheQuestionNames) {
	using Tree = std::map<std::string, std::string>;
	ASSERT_TRUE(createPackage(path("wall.k6pp")));
	m_dir.write("project/wall.rps", PACKED_SKETCHES);
	ASSERT_TRUE(createPackage(path("sketched.k6pp")));
	const Tree userProject = { { "wall.k6p", "my project" }, { "materials", "<dir>" },
		{ "materials/brick.m6", "my brick" }, { "notes.txt", "mine" } };

	for (const char * chosen : { "restored", "notes.txt", "materials", "restored.k6p" }) {
		SCOPED_TRACE(chosen);
		const QString projectName = QString(chosen).endsWith(".k6p") ? QString(chosen) : QString(chosen) + ".k6p";
		fs::remove_all(m_dir.path("u"));
		writeTree(m_dir, "u", userProject);
		m_chosen = path("u/") + chosen;

		// No: nothing changes, and the question names the one file that would be replaced
		m_questions.clear();
		m_answerYes = false;
		QString fileName = path("wall.k6pp");
		EXPECT_FALSE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
		EXPECT_EQ(userProject, treeOf(m_dir.path("u")));
		EXPECT_EQ(QStringList("Import project package|The directory '" + path("u") + "' already holds 1 of the files in "
			"the project package:\n'materials/brick.m6'\nReplace them with those of the package?"), m_questions);

		// Yes: the project file is written under the chosen name, the user's own project file stays
		m_answerYes = true;
		ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
		EXPECT_EQ(path("u/") + projectName, fileName);
		const Tree after = treeOf(m_dir.path("u"));
		EXPECT_EQ("my project", after.at("wall.k6p"));
		EXPECT_EQ("mine", after.at("notes.txt"));
		EXPECT_EQ("brick", after.at("materials/brick.m6"));
		EXPECT_EQ("spare", after.at("materials/spare.m6"));
		EXPECT_NE(std::string::npos, after.at(projectName.toStdString()).find("KorvinaProject"));
		EXPECT_EQ(8u, after.size()) << [&]() { std::string t; for (const auto & e : after) t += e.first + " "; return t; }();
		EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	}

	// the report sketch settings follow the project file to its chosen name
	fs::remove_all(m_dir.path("u"));
	writeTree(m_dir, "u", userProject);
	m_dir.write("u/wall.rps", "my sketches");
	m_chosen = path("u/restored");
	QString fileName = path("sketched.k6pp");
	ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
	EXPECT_EQ(PACKED_SKETCHES, fileContents(m_dir.path("u/restored.rps")));
	EXPECT_EQ("my sketches", fileContents(m_dir.path("u/wall.rps")));

	// a package without a project file is refused before anything is written
	const QString noProject = path("noproject.k6pp");
	writeArchive(noProject, { { "materials/brick.m6", "packed brick", false }, { "notes.txt", "packed", false } });
	fs::remove_all(m_dir.path("u"));
	writeTree(m_dir, "u", userProject);
	for (const bool ask : { false, true }) {
		m_critical.clear();
		m_questions.clear();
		m_chosen = ask ? path("u/restored") : path("u");
		fileName = noProject;
		EXPECT_FALSE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, ask));
		EXPECT_EQ(userProject, treeOf(m_dir.path("u")));
		EXPECT_TRUE(m_questions.isEmpty());
		EXPECT_EQ(QStringList("Import error|Project package does not contain a KORVINA project file (k6p file)."), m_critical);
	}

	// an entry of the package that would take the chosen name refuses it
	const QString taken = path("taken.k6pp");
	writeArchive(taken, { { "wall.k6p", PACKED_PROJECT, false }, { "Restored.k6p/x.txt", "packed", false } });
	m_critical.clear();
	m_chosen = path("u/restored");
	fileName = taken;
	EXPECT_FALSE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
	EXPECT_EQ(userProject, treeOf(m_dir.path("u")));
	EXPECT_EQ(1, m_critical.size());
}


TEST_F(KorProjectPackageTest, TopFolderPackageUnderAChosenNameReadsThePackagesFiles) {
	const QString package = path("remote.k6pp");
	ASSERT_TRUE(createPackage(package, true));
	// the user's folder has files of the package's names outside its top folder
	m_dir.write("u/wall.k6p", "my project");
	m_dir.write("u/materials/brick.m6", "my brick");
	m_dir.write("u/climate/x.csv", "my climate");
	m_chosen = path("u/restored");
	QString fileName = package;
	ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, true));
	EXPECT_EQ(path("u/restored.k6p"), fileName);
	EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
	EXPECT_EQ("my project", fileContents(m_dir.path("u/wall.k6p")));
	EXPECT_EQ("my brick", fileContents(m_dir.path("u/materials/brick.m6")));
	EXPECT_FALSE(QFileInfo::exists(path("u/wall_package/wall.k6p")));

	handler().loadProject(nullptr, fileName, false);
	ASSERT_TRUE(handler().isValid());
	const std::string packageDir = QFileInfo(path("u/wall_package")).canonicalFilePath().toStdString();
	int references = 0;
	KorProjectPackage::forEachReference(project(), [&](ZEK::Path & p) {
		std::string file = handler().replacePathPlaceholders(p).str();
		file = file.substr(0, file.find('?'));
		EXPECT_EQ(0u, file.find(packageDir + "/")) << file;
		EXPECT_TRUE(fs::exists(file)) << file;
		++references;
	});
	EXPECT_EQ(4, references);		// three materials and one climate data file
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


TEST_F(KorProjectPackageTest, Version5ProjectIsFoundInAnyCaseAndChosenAmongSeveral) {
	QStringList offered;
	QString answer;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		auto * input = dynamic_cast<QInputDialog *>(&d);
		if (input == nullptr)
			return int(QDialog::Rejected);
		offered = input->comboBoxItems();
		if (answer.isEmpty())
			return int(QDialog::Rejected);
		input->setTextValue(answer);
		return int(QDialog::Accepted);
	};
	struct Case {
		const char *			label;
		std::vector<Entry>		entries;
		QString					answer;
		QString					projectFile;		// empty: nothing extracted
		QStringList				offered;
		QString					message;
	};
	const std::vector<Case> cases = {
		{ "no version-5 project", { { "readme.txt", "r", false }, { "old/wall.k6p", "k6", false },
			{ "old/wall.kpj.bak", "b", false } }, "", "", {}, "Import error|The package holds no version-5 project (.kpj)." },
		{ "upper-case extension", { { "readme.txt", "r", false }, { "old/OLD.KPJ", "k5", false } }, "", "old/OLD.KPJ", {}, "" },
		{ "two projects, the second chosen", { { "a/one.kpj", "1", false }, { "b/two.Kpj", "2", false } },
			"b/two.Kpj", "b/two.Kpj", { "a/one.kpj", "b/two.Kpj" }, "" },
		{ "two projects, the choice cancelled", { { "a/one.kpj", "1", false }, { "b/two.Kpj", "2", false } },
			"", "", { "a/one.kpj", "b/two.Kpj" }, "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		offered.clear();
		answer = c.answer;
		fs::remove_all(m_dir.path("k5"));
		m_dir.write("k5/mine.txt", "mine");
		const QString package = path("k5/old.kpp");
		writeArchive(package, c.entries);
		QString projectFile = "unchanged";
		EXPECT_EQ(!c.projectFile.isEmpty(),
			KorProjectPackage::extractProjectPackage(nullptr, package, path("k5"), projectFile, false));
		EXPECT_EQ(c.offered, offered);
		EXPECT_EQ(c.message.isEmpty() ? QStringList() : QStringList(c.message), m_critical);
		if (c.projectFile.isEmpty()) {
			EXPECT_EQ("unchanged", projectFile);
			EXPECT_EQ((std::vector<std::string>{ "mine.txt", "old.kpp" }), namesIn(m_dir.path("k5")));
		}
		else
			EXPECT_EQ(path("k5/") + c.projectFile, projectFile);
	}
}


namespace {

void appendLE(QByteArray & d, quint64 value, int width) {
	for (int i = 0; i < width; ++i)
		d.append(char((value >> (8 * i)) & 0xFF));
}

/*! Gives the archive the end records of the 64-bit format, as an archive of more than 65,535
	entries or 4 GiB has them: a zip64 end record and its locator, the classic end record holding
	only 0xFFFF and 0xFFFFFFFF. */
bool useZip64EndRecords(const QString & archive) {
	QFile f(archive);
	if (!f.open(QIODevice::ReadOnly))
		return false;
	QByteArray d = f.readAll();
	f.close();
	const int end = d.size() - 22;
	if (end < 0 || d.mid(end, 4) != QByteArray("PK\x05\x06"))
		return false;
	auto read = [&](int pos, int width) {
		quint64 v = 0;
		for (int i = width - 1; i >= 0; --i)
			v = (v << 8) | uchar(d[pos + i]);
		return v;
	};
	const quint64 entries = read(end + 10, 2);
	const quint64 centralSize = read(end + 12, 4);
	const quint64 centralOffset = read(end + 16, 4);
	QByteArray tail("PK\x06\x06");
	appendLE(tail, 44, 8);
	appendLE(tail, 45, 2);
	appendLE(tail, 45, 2);
	appendLE(tail, 0, 4);
	appendLE(tail, 0, 4);
	appendLE(tail, entries, 8);
	appendLE(tail, entries, 8);
	appendLE(tail, centralSize, 8);
	appendLE(tail, centralOffset, 8);
	tail += "PK\x06\x07";
	appendLE(tail, 0, 4);
	appendLE(tail, quint64(end), 8);
	appendLE(tail, 1, 4);
	tail += QByteArray("PK\x05\x06") + QByteArray(4, '\0') + QByteArray(4, char(0xFF)) + QByteArray(8, char(0xFF))
		+ QByteArray(2, '\0');
	d = d.left(end) + tail;
	if (!f.open(QIODevice::WriteOnly))
		return false;
	return f.write(d) == d.size();
}

} // namespace


TEST_F(KorProjectPackageTest, Zip64PackagesGetTheLocalHeaderCheck) {
	const std::vector<RawEntry> entries = { { "wall.k6p", PACKED_PROJECT }, { "materials/brick.m6", "packed brick" } };
	struct Case {
		const char *	label;
		int				localField;		// -1: sound
		bool			extracted;
	};
	const Case cases[] = { { "sound", -1, true }, { "local checksum differs", 14, false },
		{ "local size differs", -2, false } };
	for (const Case & base : cases)
	for (const bool zip64Entries : { false, true })
	for (const bool zip64End : { false, true }) {
		struct { const char * label; int localField; bool extracted; bool zip64Entries; bool zip64End; } c = {
			base.label, base.localField, base.extracted, zip64Entries, zip64End };
		SCOPED_TRACE(std::string(c.label) + (zip64Entries ? ", zip64 entries" : "") + (zip64End ? ", zip64 end records" : ""));
		m_critical.clear();
		fs::remove_all(m_dir.path("z"));
		const QString package = path("z/p.k6pp");
		fs::create_directories(m_dir.path("z/target"));
		writeRawArchive(package, entries, c.zip64Entries);
		if (c.zip64End) {
			ASSERT_TRUE(useZip64EndRecords(package));
		}
		if (c.localField == 14) {
			ASSERT_TRUE(patchEntryField(package, "materials/brick.m6", 14, -1, 0x12345678u));
		}
		else if (c.localField == -2) {
			ASSERT_TRUE(patchEntryField(package, "materials/brick.m6", 22, -1, 11));
		}
		QString projectFile;
		EXPECT_EQ(c.extracted, KorProjectPackage::extractProjectPackage(nullptr, package, path("z/target"), projectFile, true));
		EXPECT_EQ(c.extracted, QFileInfo::exists(path("z/target/wall.k6p")));
		EXPECT_EQ(c.extracted ? 0 : 1, m_critical.size());
	}
}


// With a data descriptor (general purpose bit 3) a writer may leave each of the local checksum and
// sizes 0 (Info-ZIP's "zip -fd" fills in the unpacked size only); a local value that is set and
// differs from the central directory's is damage, with or without the bit.
TEST_F(KorProjectPackageTest, DataDescriptorFieldsMayEachBeLeftOpen) {
	const QByteArray brick = "packed brick";
	struct Case {
		const char *	label;
		bool			descriptor;
		int				crc;		// local checksum: -1 as in the central directory, else this value
		int				packed;		// local packed size, the same
		int				unpacked;	// local unpacked size, the same
		bool			extracted;
	};
	const Case cases[] = {
		{ "every field left open", true, 0, 0, 0, true },
		{ "checksum and packed size left open (zip -fd)", true, 0, 0, -1, true },
		{ "checksum left open", true, 0, -1, -1, true },
		{ "sizes left open", true, -1, 0, 0, true },
		{ "every field filled in", true, -1, -1, -1, true },
		{ "unpacked size differs", true, 0, 0, 5, false },
		{ "checksum differs", true, 0x1234, 0, 0, false },
		{ "packed size differs", true, -1, 3, -1, false },
		{ "without a descriptor, checksum left open", false, 0, -1, -1, false },
		{ "without a descriptor, sizes left open", false, -1, 0, 0, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		fs::remove_all(m_dir.path("d"));
		fs::create_directories(m_dir.path("d/target"));
		const QString package = path("d/p.k6pp");
		writeRawArchive(package, { { "wall.k6p", PACKED_PROJECT }, { "materials/brick.m6", brick } });
		QFile f(package);
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		QByteArray d = f.readAll();
		f.close();
		const int at = [&]() {
			for (int i = d.indexOf("PK\x03\x04"); i >= 0; i = d.indexOf("PK\x03\x04", i + 4))
				if (d.mid(i + 30, 18) == "materials/brick.m6")
					return i;
			return -1;
		}();
		ASSERT_GE(at, 0);
		auto setLE = [&](int pos, quint32 value, int width) {
			for (int i = 0; i < width; ++i)
				d[pos + i] = char((value >> (8 * i)) & 0xFF);
		};
		// bit 3 of the flags, in the local header and the central record alike
		auto setDescriptorBit = [&](int pos) {
			d[pos] = char(c.descriptor ? (quint8(d[pos]) | 0x8) : (quint8(d[pos]) & ~0x8));
		};
		setDescriptorBit(at + 6);
		for (int i = d.indexOf("PK\x01\x02"); i >= 0; i = d.indexOf("PK\x01\x02", i + 4))
			if (d.mid(i + 46, 18) == "materials/brick.m6")
				setDescriptorBit(i + 8);
		const int fields[] = { c.crc, c.packed, c.unpacked };
		for (int k = 0; k < 3; ++k)
			if (fields[k] >= 0)
				setLE(at + 14 + 4 * k, quint32(fields[k]), 4);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly));
		ASSERT_EQ(d.size(), f.write(d));
		f.close();

		QString projectFile;
		EXPECT_EQ(c.extracted, KorProjectPackage::extractProjectPackage(nullptr, package, path("d/target"), projectFile, true));
		if (c.extracted) {
			EXPECT_EQ(brick.toStdString(), fileContents(m_dir.path("d/target/materials/brick.m6")));
			EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
		}
		else {
			expectRefusedWithAReason(package, "The package is damaged");
			EXPECT_TRUE(QDir(path("d/target")).isEmpty());
		}
	}
}


// An extraction killed while moving files in leaves the old contents of the user's files in its
// staging folder: the next extraction into the folder offers them back and removes nothing unasked.
TEST_F(KorProjectPackageTest, OldContentsLeftByAKilledExtractionAreOfferedBack) {
	const QString package = path("wall.k6pp");
	ASSERT_TRUE(createPackage(package));
	for (const bool putBack : { true, false }) {
		SCOPED_TRACE(putBack ? "Yes" : "No");
		const std::string t = putBack ? "k-yes" : "k-no";
		const std::string staging = t + "/.k6pp-extract-Crash1";
		writeStagingMarker(staging);
		m_dir.write(staging + "/replaced/notes.txt", "the user's notes");
		m_dir.write(staging + "/replaced/sub/deep.txt", "the user's deep file");
		m_dir.write(staging + "/removed/old.rps", "the user's sketch");
		// what the killed extraction had moved in
		m_dir.write(t + "/notes.txt", "the package's notes");
		m_dir.write(t + "/sub/deep.txt", "the package's deep file");
		QStringList asked;
		Panelo::Dialogs::hooks().question = [&](QWidget *, const QString & title, const QString & text) {
			asked << title + "|" + text;
			return putBack;
		};
		m_chosen = path(t);
		for (int attempt = 0; attempt < 2; ++attempt) {
			SCOPED_TRACE(attempt);
			asked.clear();
			QString fileName = package;
			const bool extracted = KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false);
			asked = asked.filter("was interrupted");
			if (attempt == 1) {
				// asked once: what the user decided holds (the package's files are there now: No to them)
				EXPECT_TRUE(asked.isEmpty()) << asked.join("\n").toStdString();
				continue;
			}
			EXPECT_TRUE(extracted);
			ASSERT_EQ(1, asked.size());
			for (const char * const name : { "notes.txt", "sub/deep.txt", "old.rps", ".k6pp-extract-Crash1" })
				EXPECT_TRUE(asked.front().contains(name)) << name << ": " << asked.front().toStdString();
		}
		EXPECT_EQ(putBack, !fs::exists(m_dir.path(staging)));
		EXPECT_EQ(putBack ? "the user's notes" : "the package's notes", fileContents(m_dir.path(t + "/notes.txt")));
		EXPECT_EQ(putBack ? "the user's deep file" : "the package's deep file", fileContents(m_dir.path(t + "/sub/deep.txt")));
		EXPECT_EQ(putBack, fs::exists(m_dir.path(t + "/old.rps")));
		if (!putBack) {
			EXPECT_EQ("the user's notes", fileContents(m_dir.path(staging + "/replaced/notes.txt")));
		}
	}
}


TEST_F(KorProjectPackageTest, StaleStagingFoldersGoOnTheNextExtraction) {
	const QString package = path("wall.k6pp");
	ASSERT_TRUE(createPackage(package));
	// left by a crash (each holds the marker an extraction writes first): without a lock, with
	// the lock of a process that is gone; and one left before the marker was written
	m_dir.write("t/.k6pp-extract-AbC123/entries/wall.k6p", "half");
	writeStagingMarker("t/.k6pp-extract-AbC123");
	writeStagingMarker("t/.k6pp-extract-Zz9999");
	fs::create_directories(m_dir.path("t/.k6pp-extract-Empty1"));
	{
		// the lock of a process that is gone: a lock of this process, its process id replaced
		fs::create_directories(m_dir.path("t/.k6pp-extract-Zz9999"));
		QLockFile gone(path("t/.k6pp-extract-Zz9999/lock"));
		ASSERT_TRUE(gone.lock());
		std::string info = fileContents(m_dir.path("t/.k6pp-extract-Zz9999/lock"));
		gone.unlock();
		ASSERT_NE(std::string::npos, info.find('\n'));
		info = "999999" + info.substr(info.find('\n'));
		m_dir.write("t/.k6pp-extract-Zz9999/lock", info);
	}
	// a folder of another name is the user's
	m_dir.write("t/.k6pp-extract-notes/mine.txt", "mine");
	// a folder of a staging folder's name without the marker is not ours (a package may bring one)
	m_dir.write("t/.k6pp-extract-abcdef/mine.txt", "mine");
	// one whose old contents the user kept keeps them
	m_dir.write("t/.k6pp-extract-Keep01/kept", "");
	writeStagingMarker("t/.k6pp-extract-Keep01");
	m_dir.write("t/.k6pp-extract-Keep01/replaced/wall.k6p", "old contents");

	m_chosen = path("t");
	QString fileName = package;
	ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false));
	const std::vector<std::string> expected = { ".k6pp-extract-Keep01", ".k6pp-extract-abcdef",
		".k6pp-extract-notes", "climate", "materials", "wall.k6p" };
	EXPECT_EQ(expected, namesIn(m_dir.path("t")));
	EXPECT_EQ("mine", fileContents(m_dir.path("t/.k6pp-extract-abcdef/mine.txt")));

	// a staging folder with its marker, old contents and journal that was copied or moved here
	// from another folder is not ours: nothing in it is put back, removed or asked about
	m_critical.clear();
	m_questions.clear();
	writeStagingMarker("elsewhere/.k6pp-extract-qwerty");
	m_dir.write("elsewhere/.k6pp-extract-qwerty/replaced/notes.txt", "copied contents");
	m_dir.write("elsewhere/.k6pp-extract-qwerty/made", "f mine.txt\nd materials\n");
	m_dir.write("t2/notes.txt", "the user's notes");
	m_dir.write("t2/mine.txt", "the user's file");
	fs::copy(m_dir.path("elsewhere"), m_dir.path("t2"), fs::copy_options::recursive);
	const auto copied = treeOf(m_dir.path("t2/.k6pp-extract-qwerty"));
	fileName = path("wall.k6pp");
	m_chosen = path("t2");
	ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false));
	EXPECT_EQ(copied, treeOf(m_dir.path("t2/.k6pp-extract-qwerty")));
	EXPECT_EQ("the user's notes", fileContents(m_dir.path("t2/notes.txt")));
	EXPECT_EQ("the user's file", fileContents(m_dir.path("t2/mine.txt")));
	EXPECT_TRUE(m_questions.filter("interrupted").isEmpty()) << m_questions.join("\n").toStdString();
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


TEST_F(KorProjectPackageTest, CancelDuringTheExtractionChangesNothing) {
	std::vector<Entry> entries = { { "wall.k6p", PACKED_PROJECT, false } };
	for (int i = 0; i < 300; ++i)
		entries.push_back({ QString("materials/m%1.m6").arg(i), "m", false });
	const QString package = path("many.k6pp");
	writeArchive(package, entries);
	m_dir.write("t/wall.k6p", "my project");
	int shown = 0;
	QTimer::singleShot(0, [&]() {
		for (QWidget * w : QApplication::topLevelWidgets())
			if (auto * progress = qobject_cast<QProgressDialog *>(w)) {
				++shown;
				progress->cancel();
			}
	});
	QString projectFile;
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile, true));
	EXPECT_EQ(1, shown);
	EXPECT_TRUE(m_critical.isEmpty());
	EXPECT_TRUE(m_questions.isEmpty());
	EXPECT_EQ((std::vector<std::string>{ "wall.k6p" }), namesIn(m_dir.path("t")));
	EXPECT_EQ("my project", fileContents(m_dir.path("t/wall.k6p")));
}


TEST_F(KorProjectPackageTest, SaltAndPollutantDatabasesTravelInThePackage) {
	const std::string salt = m_dir.write("elsewhere/salt/sodium.sdb", "salt database");
	const std::string voc = m_dir.write("elsewhere/voc/pollutants.vdb", "voc database");
	KORVINA::Project p = project();
	p.m_init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path(salt);
	p.m_init.m_modelSettingsSalt.m_saltSpeciesIDs = "NaCl_aq NaCl";
	p.m_init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path(voc);
	p.m_init.m_modelSettingsVOC.m_vocID = "testvoc";
	m_dir.write("project/wall.rps", "sketches");
	const QString target = path("collect");
	ASSERT_TRUE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, p));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	EXPECT_EQ("salt database", fileContents(m_dir.path("collect/databases/sodium.sdb")));
	EXPECT_EQ("voc database", fileContents(m_dir.path("collect/databases/pollutants.vdb")));
	EXPECT_EQ("sketches", fileContents(m_dir.path("collect/wall.rps")));
	KORVINA::Project packed;
	packed.readXML(m_dir.path("collect/wall.k6p"));
	EXPECT_EQ("${Project Directory}/databases/sodium.sdb", packed.m_init.m_modelSettingsSalt.m_saltDatabase.str());
	EXPECT_EQ("NaCl_aq NaCl", packed.m_init.m_modelSettingsSalt.m_saltSpeciesIDs);
	EXPECT_EQ("${Project Directory}/databases/pollutants.vdb", packed.m_init.m_modelSettingsVOC.m_vocDatabase.str());
	// every reference of the packed project leads into the package
	KorProjectPackage::forEachReference(packed, [&](ZEK::Path & ref) {
		EXPECT_EQ(0u, ref.str().find("${Project Directory}/")) << ref.str();
		const std::string file = m_dir.path("collect/" + ref.str().substr(21, ref.str().find('?') - 21));
		EXPECT_TRUE(fs::is_regular_file(file)) << file;
	});

	// a database that cannot be read, or two of one name, refuse the export
	struct Case {
		const char *								label;
		std::function<void(KORVINA::Project &)>		prepare;
		std::string									message;
	};
	const std::string otherSalt = m_dir.write("other/sodium.sdb", "other");
	const std::vector<Case> cases = {
		{ "salt database missing",
			[&](KORVINA::Project & q) { q.m_init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path("${Salt Data}/gone.sdb"); },
			"Cannot open/access referenced salt database '${Salt Data}/gone.sdb' [${Salt Data}/gone.sdb]." },
		{ "VOC database missing",
			[&](KORVINA::Project & q) { q.m_init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path(m_dir.path("gone.vdb")); },
			"Cannot open/access referenced VOC database '" + m_dir.path("gone.vdb") + "' [" + m_dir.path("gone.vdb") + "]." },
		{ "VOC database is a folder",
			[&](KORVINA::Project & q) { q.m_init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path(m_dir.path("elsewhere")); },
			"Cannot open/access referenced VOC database '" + m_dir.path("elsewhere") + "' [" + m_dir.path("elsewhere") + "]." },
		{ "two databases of one name",
			[&](KORVINA::Project & q) { q.m_init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path(otherSalt); },
			"Duplicate database file 'sodium.sdb' referenced in project." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		KORVINA::Project q = p;
		c.prepare(q);
		fs::remove_all(target.toStdString());
		EXPECT_FALSE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, q));
		EXPECT_EQ(QStringList(QString::fromStdString("Export error|" + c.message)), m_critical);
		EXPECT_FALSE(QFileInfo::exists(target));
	}
}


// The export compares names as the package reader does: two referenced files whose names differ
// only in case cannot both lie in one folder of a package, on every road that copies files.
TEST_F(KorProjectPackageTest, CaseTwinsOfReferencedFilesRefuseTheExportNamingBoth) {
	const std::string upper = m_dir.write("other/Brick.m6", "another brick");
	const std::string upperClimate = m_dir.write("other/X.csv", "0,5\n");
	const std::string salt = m_dir.write("salt/base.sdb", "salt");
	const std::string upperVoc = m_dir.write("voc/Base.sdb", "voc");
	struct Case {
		const char *								label;
		std::function<void(KORVINA::Project &)>		prepare;
		std::string									message;
	};
	const std::vector<Case> cases = {
		{ "material files",
			[&](KORVINA::Project & q) { q.m_materials.m_materials[2].m_filename = ZEK::Path(upper); },
			"Duplicate material file 'Brick.m6' referenced in project. Its name differs only in case from 'brick.m6', "
			"and a package cannot hold both." },
		{ "climate data file and container",
			[&](KORVINA::Project & q) { q.m_init.m_climateDataFilePath = ZEK::Path(upperClimate); },
			"Duplicate climate data file 'X.csv' referenced in project. Its name differs only in case from 'x.csv', "
			"and a package cannot hold both." },
		{ "salt and VOC database",
			[&](KORVINA::Project & q) {
				q.m_init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path(salt);
				q.m_init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path(upperVoc);
			},
			"Duplicate database file 'Base.sdb' referenced in project. Its name differs only in case from 'base.sdb', "
			"and a package cannot hold both." },
	};
	const QString target = path("collect");
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		KORVINA::Project q = project();
		c.prepare(q);
		EXPECT_FALSE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, q));
		EXPECT_EQ(QStringList(QString::fromStdString("Export error|" + c.message)), m_critical);
		EXPECT_FALSE(QFileInfo::exists(target));
	}

	// the real export road: refused with one message, no package written
	project().m_materials.m_materials[2].m_filename = ZEK::Path(upper);
	m_critical.clear();
	EXPECT_FALSE(createPackage(path("out/wall.k6pp")));
	EXPECT_EQ(1, m_critical.size());
	EXPECT_FALSE(QFileInfo::exists(path("out/wall.k6pp")));
}


// The export writes only names the package reader takes: a project whose name the reader would
// refuse (a drive letter, a control character) is refused with a message naming the name and the
// reason, no package written; every other exported package opens again. Both layouts.
TEST_F(KorProjectPackageTest, ExportWritesOnlyNamesThePackageReaderTakes) {
	struct Name {
		QString		file;
		QString		reason;		// empty: exported
	};
	std::vector<Name> names;
	for (int c = 1; c < 0x20; ++c)
		names.push_back({ "wall" + QString(QChar(c)) + ".k6p", "it holds a control character" });
	names.push_back({ "wall" + QString(QChar(0x7F)) + ".k6p", "it holds a control character" });
	// a bidirectional mark, a line separator, an invisible hyphen: the name looks like another one
	for (const uint c : { 0x200Fu, 0x2028u, 0x00ADu })
		names.push_back({ "wall" + QString::fromUcs4(&c, 1) + ".k6p", "it holds a control character" });
	for (const char * drive : { "C:wall.k6p", "z:wall.k6p" })
		names.push_back({ drive, "it begins with a drive letter" });
	// the reader's rule takes these
	for (const char * sound : { "1:wall.k6p", "wall:C.k6p", "C_wall.k6p", "\xC3\x87 wall.k6p" })
		names.push_back({ QString::fromUtf8(sound), "" });
	int exported = 0;
	for (const Name & n : names)
	for (const bool topFolder : { false, true }) {
		SCOPED_TRACE(QString::fromLatin1(n.file.toUtf8().toPercentEncoding()).toStdString() + (topFolder ? ", top folder" : ", flat"));
		fs::remove_all(m_dir.path("e"));
		const QString projectFile = q(m_dir.path("e/project/")) + n.file;
		fs::create_directories(m_dir.path("e/project"));
		{
			QFile f(projectFile);
			ASSERT_TRUE(f.open(QIODevice::WriteOnly));
			f.write(QByteArray::fromStdString(fileContents(FIXTURE)));
		}
		handler().loadProject(nullptr, projectFile, false);
		ASSERT_TRUE(handler().isValid());
		m_critical.clear();
		const QString package = path("e/out.k6pp");
		const bool written = createPackage(package, topFolder);
		EXPECT_EQ(n.reason.isEmpty(), written);
		EXPECT_EQ(written, QFileInfo::exists(package));
		// nothing else is left beside the package
		const std::vector<std::string> left = written ? std::vector<std::string>{ "out.k6pp", "project" }
			: std::vector<std::string>{ "project" };
		EXPECT_EQ(left, namesIn(m_dir.path("e")));
		if (!written) {
			const QString refused = topFolder ? QFileInfo(n.file).baseName() + "_package" : n.file;
			EXPECT_EQ(QStringList("Export error|The project package cannot hold the name '" + refused + "': " + n.reason
				+ ". Please rename the file and export again."), m_critical);
			continue;
		}
		++exported;
		EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
		QString opened;
		EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("e/open"), opened, true))
			<< m_critical.join("\n").toStdString();
		EXPECT_EQ(path("e/open/") + (topFolder ? QFileInfo(n.file).baseName() + "_package/" : QString()) + n.file, opened);
	}
	EXPECT_EQ(8, exported);
}


// Exported entry names are stored as UTF-8 and marked so (general purpose flag bit 11).
TEST_F(KorProjectPackageTest, ExportedNamesCarryTheUtf8Flag) {
	m_dir.write("db_materials/cihla \xC4\x8D.m6", "brick");
	project().m_materials.m_materials[2].m_filename = ZEK::Path("${Material Database}/cihla \xC4\x8D.m6");
	const QString package = path("out/wall.k6pp");
	ASSERT_TRUE(createPackage(package));
	const QByteArray bytes = QByteArray::fromStdString(fileContents(package.toStdString()));
	int central = 0;
	QStringList names;
	for (int at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
		const int flags = quint8(bytes[at + 8]) | (quint8(bytes[at + 9]) << 8);
		const int nameSize = quint8(bytes[at + 28]) | (quint8(bytes[at + 29]) << 8);
		const QByteArray name = bytes.mid(at + 46, nameSize);
		EXPECT_TRUE(flags & 0x800) << name.toStdString();
		names << QString::fromUtf8(name);
		++central;
	}
	EXPECT_GT(central, 3);
	EXPECT_TRUE(names.contains(QString::fromUtf8("materials/cihla \xC4\x8D.m6"))) << names.join(" ").toStdString();
	// and the package opens again with the name as written
	m_chosen = path("unpacked");
	QString fileName = package;
	ASSERT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false)) << m_critical.join("\n").toStdString();
	EXPECT_EQ("brick", fileContents(m_dir.path("unpacked/materials/cihla \xC4\x8D.m6")));
}


// Every file the answer replaces is named in the question: a long list names the first ones and
// how many more in its text, and every one in the box's details; No changes nothing.
TEST_F(KorProjectPackageTest, QuestionNamesEveryFileReplaced) {
	QString boxText;
	QString details;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		auto * box = dynamic_cast<QMessageBox *>(&d);
		if (box == nullptr)
			return int(QDialog::Rejected);
		m_questions << box->windowTitle() + "|" + QString(box->text()).remove(QChar(0x200B));
		details = box->detailedText();
		EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, box->standardButtons());
		EXPECT_EQ(QMessageBox::No, box->standardButton(box->defaultButton()));
		box->show();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		box->grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorProjectPackage_replaceQuestionLongList.png");
		box->hide();
		return int(m_answerYes ? QMessageBox::Yes : QMessageBox::No);
	};
	for (int count : { 3, 10, 11, 30 }) {
		for (const bool yes : { false, true }) {
			SCOPED_TRACE(std::to_string(count) + (yes ? " files, Yes" : " files, No"));
			fs::remove_all(m_dir.path("u"));
			m_questions.clear();
			details.clear();
			m_answerYes = yes;
			std::vector<Entry> entries = { { "wall.k6p", PACKED_PROJECT, false } };
			QStringList names = { "wall.k6p" };
			m_dir.write("u/wall.k6p", "mine");
			for (int i = 1; i < count; ++i) {
				const QString name = QString("wall/results/out%1.k6o").arg(i, 2, 10, QChar('0'));
				entries.push_back({ name, "packed", false });
				names << name;
				m_dir.write("u/" + name.toStdString(), "mine");
			}
			const auto before = treeOf(m_dir.path("u"));
			const QString package = path("p.k6pp");
			writeArchive(package, entries);
			QString projectFileName;
			EXPECT_EQ(yes, KorProjectPackage::extractProjectPackage(nullptr, package, path("u"), projectFileName, true));
			ASSERT_EQ(1, m_questions.size());
			boxText = m_questions.front();
			EXPECT_TRUE(boxText.startsWith("Import project package|The directory '" + path("u")
				+ QString("' already holds %1 of the files").arg(count))) << boxText.toStdString();
			EXPECT_TRUE(boxText.endsWith("\nReplace them with those of the package?")) << boxText.toStdString();
			const int listed = std::min(count, 10);
			for (int i = 0; i < count; ++i) {
				EXPECT_EQ(i < listed, boxText.contains("'" + names[i] + "'")) << names[i].toStdString();
				if (count > 10) {
					EXPECT_TRUE(details.split('\n').contains(names[i])) << names[i].toStdString();
				}
			}
			EXPECT_EQ(count > 10, boxText.contains(QString("and %1 more (see the details for every name)").arg(count - 10)));
			EXPECT_EQ(count > 10, !details.isEmpty());
			if (!yes) {
				EXPECT_EQ(before, treeOf(m_dir.path("u")));
			}
			else {
				EXPECT_EQ("packed", fileContents(m_dir.path("u/" + names.back().toStdString())));
			}
		}
	}
}


// A package's project reads the package's files, also through placeholders of its own defined by
// the project's directory; a reference that does not lead to a file of the package (out of it, or
// to a file it lacks that the user's folder may have) is named before anything is written, and No
// leaves the folder as it was.
TEST_F(KorProjectPackageTest, ReferencesOfAnOpenedPackageLeadIntoItOrAreNamed) {
	const std::string fixture = fileContents(FIXTURE);
	auto withReferences = [&](const std::string & placeholders, const std::string & brick, const std::string & spare) {
		std::string p = fixture;
		p.replace(p.find("<Init>"), 6, placeholders + "<Init>");
		for (const auto & r : { std::make_pair(std::string("${Material Database}/brick.m6"), brick),
				std::make_pair(std::string("${Material Database}/spare.m6"), spare) })
			for (std::size_t at = p.find(r.first); at != std::string::npos; at = p.find(r.first, at + r.second.size()))
				p.replace(at, r.first.size(), r.second);
		const std::string climate = "${Climate Database}/x.csv";
		p.replace(p.find(climate), climate.size(), "${Project Directory}/climate/x.csv");
		return QByteArray::fromStdString(p);
	};
	const std::string ownPlaceholder = "<DirectoryPlaceholders><Placeholder name=\"Material Database\">"
		"${Project Directory}/materials</Placeholder></DirectoryPlaceholders>";
	const std::string ownFolderPlaceholder = "<DirectoryPlaceholders><Placeholder name=\"Packed\">"
		"${Project Directory}</Placeholder></DirectoryPlaceholders>";
	struct Case {
		const char *	label;
		QByteArray		projectText;
		QString			top;
		bool			chosenName;
		QString			named;		// the reference the question names; empty: no question
	};
	const std::string absolute = m_dir.path("outside.m6");
	const std::vector<Case> cases = {
		{ "top folder, own placeholder, chosen name", withReferences(ownPlaceholder, "${Material Database}/brick.m6",
			"${Material Database}/spare.m6"), "w_package/", true, "" },
		{ "top folder, placeholder of the project's folder, chosen name", withReferences(ownFolderPlaceholder,
			"${Packed}/materials/brick.m6", "${Project Directory}/materials/spare.m6"), "w_package/", true, "" },
		{ "top folder, plain references, chosen name", withReferences("", "${Project Directory}/materials/brick.m6",
			"${Project Directory}/materials/spare.m6"), "w_package/", true, "" },
		{ "reference to ../outside.m6", withReferences("", "${Project Directory}/../outside.m6",
			"${Project Directory}/materials/spare.m6"), "", false, "${Project Directory}/../outside.m6" },
		{ "absolute reference", withReferences("", absolute, "${Project Directory}/materials/spare.m6"), "", false,
			q(absolute) },
		{ "out of the top folder and back", withReferences("", "${Project Directory}/../w_package/materials/brick.m6",
			"${Project Directory}/materials/spare.m6"), "w_package/", false, "" },
		{ "out of the package's top folder", withReferences("", "${Project Directory}/../materials/brick.m6",
			"${Project Directory}/materials/spare.m6"), "w_package/", false, "${Project Directory}/../materials/brick.m6" },
		{ "file the package lacks, the user has", withReferences("", "${Project Directory}/materials/brick.m6",
			"${Project Directory}/materials/spare.m6"), "", false, "${Project Directory}/materials/brick.m6" },
	};
	for (const Case & c : cases) {
		for (bool answer : { false, true }) {
			SCOPED_TRACE(std::string(c.label) + (answer ? ", yes" : ", no"));
			if (answer && c.named.isEmpty())
				continue;
			fs::remove_all(m_dir.path("u"));
			m_dir.write("u/materials/brick.m6", "the user's brick");
			m_dir.write("u/w_package/materials/keep.txt", "the user's");
			m_dir.write("outside.m6", "outside");
			const auto before = treeOf(m_dir.path("u"));
			std::vector<Entry> entries = { { c.top + "wall.k6p", c.projectText, false },
				{ c.top + "materials/spare.m6", "spare", false }, { c.top + "climate/x.csv", "0,1,2,3\n", false } };
			if (c.top.size())
				entries.push_back({ c.top + "materials/brick.m6", "packed brick", false });
			const QString package = path("p.k6pp");
			writeArchive(package, entries);
			m_chosen = c.chosenName ? path("u/restored") : path("u");
			m_critical.clear();
			m_questions.clear();
			m_answerYes = answer;
			QString fileName = package;
			const bool opened = KorProjectPackage::extractIfProjectPackage(nullptr, fileName, c.chosenName);
			EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
			if (!c.named.isEmpty()) {
				ASSERT_FALSE(m_questions.isEmpty());
				EXPECT_TRUE(m_questions.front().contains("'" + c.named + "'")) << m_questions.front().toStdString();
				EXPECT_EQ(answer, opened);
				if (!answer) {
					EXPECT_EQ(before, treeOf(m_dir.path("u")));
					continue;
				}
			}
			else {
				EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
				ASSERT_TRUE(opened);
				handler().loadProject(nullptr, fileName, false);
				ASSERT_TRUE(handler().isValid());
				const std::string unpacked = fs::weakly_canonical(m_dir.path("u") + "/" + c.top.toStdString()).string();
				KorProjectPackage::forEachReference(handler().project(), [&](ZEK::Path & p) {
					std::string file = handler().replacePathPlaceholders(p).str();
					file = fs::weakly_canonical(file.substr(0, file.find('?'))).string();
					EXPECT_TRUE(file.rfind(unpacked, 0) == 0 && fs::is_regular_file(file)
						&& fileContents(file) != "the user's brick") << p.str() << " -> " << file;
				});
			}
		}
	}
}


// References without a placeholder are relative to the package's project file. Opened, the project
// reads the package's files whatever the working directory (every kind of reference, both layouts,
// into the proposed folder and under a chosen name); a relative reference that leads out of the
// package is named before anything is written.
TEST_F(KorProjectPackageTest, RelativeReferencesReadThePackagesFiles) {
	// the working directory holds files of the package's names: no reference may reach them
	const std::map<std::string, std::string> packed = { { "materials/brick.m6", "packed brick" },
		{ "materials/spare.m6", "packed spare" }, { "climate/x.csv", "0,1,2,3\n" }, { "climate/c.ccd", "packed container" },
		{ "databases/s.sdb", "packed salt" }, { "databases/v.vdb", "packed voc" } };
	for (const auto & f : packed)
		m_dir.write("cwd/" + f.first, "from the working directory");
	const QString previousDirectory = QDir::currentPath();
	ASSERT_TRUE(QDir::setCurrent(path("cwd")));
	struct Restore { QString dir; ~Restore() { QDir::setCurrent(dir); } } restore{ previousDirectory };

	struct Case {
		const char *							label;
		std::function<void(KORVINA::Project &)>	refer;
		QString									named;		// the reference the question names; empty: none
	};
	auto plain = [](KORVINA::Project & p) {
		p.m_materials.m_materials[0].m_filename = ZEK::Path("materials/brick.m6");
		p.m_materials.m_materials[1].m_filename = ZEK::Path("./materials/brick.m6");
		p.m_materials.m_materials[2].m_filename = ZEK::Path("materials/../materials/spare.m6");
		p.m_conditions.m_climateConditions[0].m_filename = ZEK::Path("climate/x.csv?3");
		p.m_init.m_climateDataFilePath = ZEK::Path("climate/c.ccd");
		p.m_init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path("databases/s.sdb");
		p.m_init.m_modelSettingsSalt.m_saltSpeciesIDs = "NaCl_aq NaCl";
		p.m_init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path("databases/v.vdb");
		p.m_init.m_modelSettingsVOC.m_vocID = "testvoc";
	};
	const std::vector<Case> cases = {
		{ "relative references of every kind", plain, "" },
		{ "a relative folder of the project's own placeholder", [&](KORVINA::Project & p) {
			plain(p);
			p.m_placeholders["Packed"] = ZEK::Path("materials");
			p.m_materials.m_materials[2].m_filename = ZEK::Path("${Packed}/spare.m6");
		}, "" },
		{ "a relative reference leading out of the package", [&](KORVINA::Project & p) {
			plain(p);
			p.m_materials.m_materials[2].m_filename = ZEK::Path("../materials/spare.m6");
		}, "../materials/spare.m6" },
	};
	struct Layout {
		const char *	label;
		std::string		top;
		bool			chosenName;
	};
	const Layout layouts[] = { { "flat", "", false }, { "flat, chosen name", "", true },
		{ "top folder", "w_package/", false }, { "top folder, chosen name", "w_package/", true } };
	for (const Case & c : cases)
	for (const Layout & layout : layouts) {
		SCOPED_TRACE(std::string(c.label) + ", " + layout.label);
		KORVINA::Project p;
		p.readXML(ZEK::Path(FIXTURE));
		c.refer(p);
		const std::string written = m_dir.path("case/wall.k6p");
		fs::create_directories(m_dir.path("case"));
		p.writeXML(written, true);
		{
			// the writer keeps the references as given
			KORVINA::Project back;
			back.readXML(ZEK::Path(written));
			std::vector<std::string> given, kept;
			KorProjectPackage::forEachReference(p, [&](ZEK::Path & r) { given.push_back(r.str()); });
			KorProjectPackage::forEachReference(back, [&](ZEK::Path & r) { kept.push_back(r.str()); });
			ASSERT_EQ(given, kept);
			ASSERT_EQ(7u, kept.size());
		}
		std::vector<Entry> entries = { { q(layout.top) + "wall.k6p", QByteArray::fromStdString(fileContents(written)), false } };
		for (const auto & f : packed)
			entries.push_back({ q(layout.top + f.first), QByteArray::fromStdString(f.second), false });
		const QString package = path("case/p.k6pp");
		writeArchive(package, entries);
		fs::remove_all(m_dir.path("u"));
		m_dir.write("u/notes.txt", "the user's");
		const auto before = treeOf(m_dir.path("u"));
		m_chosen = layout.chosenName ? path("u/restored") : path("u");
		m_critical.clear();
		m_questions.clear();
		m_answerYes = false;
		QString fileName = package;
		const bool opened = KorProjectPackage::extractIfProjectPackage(nullptr, fileName, layout.chosenName);
		EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
		if (!c.named.isEmpty()) {
			EXPECT_FALSE(opened);
			ASSERT_EQ(1, m_questions.size());
			// as it reads once the project file has left the package's top folder
			const QString named = "${Project Directory}/" + q(layout.chosenName ? layout.top : "") + c.named;
			EXPECT_TRUE(m_questions.front().contains("'" + named + "'")) << m_questions.front().toStdString();
			EXPECT_EQ(before, treeOf(m_dir.path("u")));
			continue;
		}
		EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
		ASSERT_TRUE(opened);
		handler().loadProject(nullptr, fileName, false);
		ASSERT_TRUE(handler().isValid());
		const std::string unpacked = fs::weakly_canonical(m_dir.path("u/" + layout.top)).string() + "/";
		int references = 0;
		KorProjectPackage::forEachReference(handler().project(), [&](ZEK::Path & r) {
			++references;
			EXPECT_TRUE(r.hasPlaceholder()) << r.str();
			std::string file = handler().replacePathPlaceholders(r).str();
			file = fs::weakly_canonical(file.substr(0, file.find('?'))).string();
			ASSERT_EQ(0u, file.rfind(unpacked, 0)) << r.str() << " -> " << file;
			EXPECT_EQ(packed.at(file.substr(unpacked.size())), fileContents(file)) << r.str();
		});
		EXPECT_EQ(7, references);
	}
}


// The project file of a package lies at its top (or at the top of its one top folder): a material
// file whose name ends in ".k6p" is no project, and the question which project to open offers
// only those at the top.
TEST_F(KorProjectPackageTest, ProjectFileIsFoundAtTheTopOfThePackage) {
	QStringList offered;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		auto * input = dynamic_cast<QInputDialog *>(&d);
		if (input == nullptr)
			return int(QDialog::Rejected);
		offered = input->comboBoxItems();
		input->setTextValue(offered.back());
		return int(QDialog::Accepted);
	};
	struct Case {
		const char *			label;
		std::vector<Entry>		entries;
		QString					projectFile;	// empty: refused
		QStringList				offered;
	};
	const std::vector<Case> cases = {
		{ "material named like a project", { { "materials/Render.k6p", PACKED_PROJECT, false }, { "wall.k6p", PACKED_PROJECT, false } },
			"wall.k6p", {} },
		{ "material named like a project, top folder", { { "w_package/materials/Render.k6p", PACKED_PROJECT, false },
			{ "w_package/wall.k6p", PACKED_PROJECT, false }, { "w_package/climate/x.csv", "c", false } }, "w_package/wall.k6p", {} },
		{ "two projects at the top", { { "a.k6p", PACKED_PROJECT, false }, { "materials/c.k6p", PACKED_PROJECT, false }, { "b.k6p", PACKED_PROJECT, false } },
			"b.k6p", { "a.k6p", "b.k6p" } },
		{ "a project below the top only", { { "materials/Render.k6p", PACKED_PROJECT, false }, { "notes.txt", "n", false } },
			"", {} },
		{ "projects in two top folders", { { "a/wall.k6p", PACKED_PROJECT, false }, { "b/wall.k6p", PACKED_PROJECT, false } }, "", {} },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		offered.clear();
		fs::remove_all(m_dir.path("t"));
		const QString package = path("p.k6pp");
		writeArchive(package, c.entries);
		QString projectFile;
		EXPECT_EQ(!c.projectFile.isEmpty(), KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile, true));
		EXPECT_EQ(c.offered, offered);
		if (c.projectFile.isEmpty()) {
			EXPECT_EQ(QStringList("Import error|Project package does not contain a KORVINA project file (k6p file)."), m_critical);
			EXPECT_FALSE(QFileInfo::exists(path("t")));
		}
		else {
			EXPECT_EQ(path("t/") + c.projectFile, projectFile);
			EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
		}
	}
}


// The report sketch settings beside the package's project file belong to it: the user's own ones
// of that name, beside a package project that brings none, would be read as the package project's.
// They are named in the question and removed after Yes; No changes nothing.
TEST_F(KorProjectPackageTest, UsersSketchSettingsBesideAPackageProjectAreNamedAndRemoved) {
	using Tree = std::map<std::string, std::string>;
	const Tree userProject = { { "wall.k6p", "my project" }, { "wall.rps", "my sketches" }, { "restored.rps", "old sketches" },
		{ "materials", "<dir>" }, { "materials/brick.m6", "my brick" } };
	const std::vector<Entry> withoutSketches = { { "wall.k6p", PACKED_PROJECT, false }, { "materials/brick.m6", "packed brick", false } };
	std::vector<Entry> withSketches = withoutSketches;
	withSketches.push_back({ "wall.rps", PACKED_SKETCHES, false });
	struct Case {
		const char *			label;
		std::vector<Entry>		entries;
		QString					chosen;			// empty: the proposed folder
		QString					question;
		Tree					changes;		// after Yes; "" removes
	};
	const std::vector<Case> cases = {
		{ "package without sketch settings", withoutSketches, "",
			"Import project package|The directory '" + path("u") + "' already holds 2 of the files in the project package:\n"
			"'wall.k6p'\n'materials/brick.m6'\nThe package's project brings no report sketch settings: 'wall.rps' would be "
			"read as its own and is removed.\nReplace them with those of the package?",
			{ { "wall.k6p", PACKED_PROJECT }, { "materials/brick.m6", "packed brick" }, { "wall.rps", "" } } },
		{ "package with sketch settings", withSketches, "",
			"Import project package|The directory '" + path("u") + "' already holds 3 of the files in the project package:\n"
			"'wall.k6p'\n'materials/brick.m6'\n'wall.rps'\nReplace them with those of the package?",
			{ { "wall.k6p", PACKED_PROJECT }, { "materials/brick.m6", "packed brick" }, { "wall.rps", PACKED_SKETCHES } } },
		{ "chosen name whose sketch settings are there", { { "wall.k6p", PACKED_PROJECT, false } }, "u/restored",
			"Import project package|The directory '" + path("u") + "' holds:\n'restored.rps'\nThe package's project brings no "
			"report sketch settings: 'restored.rps' would be read as its own and is removed.\nRemove it and open the package's project?",
			{ { "restored.k6p", PACKED_PROJECT }, { "restored.rps", "" } } },
	};
	for (const Case & c : cases)
	for (const bool yes : { false, true }) {
		SCOPED_TRACE(std::string(c.label) + (yes ? ", Yes" : ", No"));
		fs::remove_all(m_dir.path("u"));
		writeTree(m_dir, "u", userProject);
		const QString package = path("p.k6pp");
		writeArchive(package, c.entries);
		m_critical.clear();
		m_questions.clear();
		m_answerYes = yes;
		m_chosen = c.chosen.isEmpty() ? path("u") : path(c.chosen.toStdString());
		QString fileName = package;
		EXPECT_EQ(yes, KorProjectPackage::extractIfProjectPackage(nullptr, fileName, !c.chosen.isEmpty()));
		EXPECT_EQ(QStringList(c.question), m_questions);
		EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
		Tree expected = userProject;
		if (yes)
			for (const auto & change : c.changes) {
				if (change.second.empty())
					expected.erase(change.first);
				else
					expected[change.first] = change.second;
			}
		EXPECT_EQ(expected, treeOf(m_dir.path("u")));
	}
}


// The caller's last word (File > Open closes the open project there) comes once the package has
// been checked and before anything is written: false there leaves the folder as it was; a refused
// package never gets there.
TEST_F(KorProjectPackageTest, CallerDecidesAfterTheChecksAndQuestionsBeforeAnythingIsWritten) {
	m_dir.write("u/wall.k6p", "my project");
	const auto before = treeOf(m_dir.path("u"));
	const QString package = path("p.k6pp");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false }, { "materials/brick.m6", "packed brick", false } });
	for (const bool go : { false, true }) {
		SCOPED_TRACE(go ? "go on" : "stop");
		int calls = 0;
		m_questions.clear();
		m_chosen = path("u");
		QString fileName = package;
		// the question to replace the user's files has been answered: nothing else is asked after
		const bool extracted = KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false, [&]() {
			++calls;
			// the user's files are as they were (the hidden staging folder aside)
			auto now = treeOf(m_dir.path("u"));
			for (auto it = now.begin(); it != now.end(); )
				it = it->first.rfind(".k6pp-extract-", 0) == 0 ? now.erase(it) : std::next(it);
			EXPECT_EQ(before, now);
			EXPECT_EQ(1, m_questions.size());
			return go;
		});
		EXPECT_EQ(go, extracted);
		EXPECT_EQ(1, calls);
		EXPECT_EQ(1, m_questions.size());
		if (!go) {
			EXPECT_EQ(before, treeOf(m_dir.path("u")));
		}
		else {
			EXPECT_EQ(PACKED_PROJECT, fileContents(m_dir.path("u/wall.k6p")));
		}
	}
	// No at the question: the caller is not asked
	m_answerYes = false;
	m_questions.clear();
	int declinedCalls = 0;
	QString declined = package;
	EXPECT_FALSE(KorProjectPackage::extractIfProjectPackage(nullptr, declined, false, [&]() { ++declinedCalls; return true; }));
	EXPECT_EQ(1, m_questions.size());
	EXPECT_EQ(0, declinedCalls);
	m_answerYes = true;
	// damaged (its local header disagrees with its list of entries): refused before the caller is asked
	m_dir.write("u/wall.k6p", "my project");
	ASSERT_TRUE(patchEntryField(package, "materials/brick.m6", 14, -1, 0x12345678u));
	int calls = 0;
	QString projectFile;
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("u"), projectFile, true,
		[&]() { ++calls; return true; }));
	EXPECT_EQ(1, m_critical.size());
	EXPECT_EQ(0, calls);
}


// A target the package cannot be written into keeps the user's files, says which file could not
// be written, logs no false restore failure and leaves no staging folder behind.
TEST_F(KorProjectPackageTest, UnwritableTargetKeepsTheUsersFilesAndSaysWhy) {
	const std::string target = m_dir.path("u");
	struct Case {
		const char *	label;
		bool			fullDisk;
		QString			reason;
	};
	const std::vector<Case> cases = {
		{ "read-only folder inside the target", false,
			"The file '" + q(target) + "/materials/brick.m6' cannot be written (read-only folder or full disk?)." },
		{ "read-only folder inside the target, a new file there", false,
			"The file '" + q(target) + "/materials/brick.m6' cannot be written (read-only folder or full disk?)." },
		{ "full disk", true, "The package cannot be unpacked: an entry is damaged, or the disk is full." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		fs::remove_all(target);
		m_dir.write("u/wall.k6p", "my project");
		if (std::string(c.label).find("a new file") == std::string::npos)
			m_dir.write("u/materials/brick.m6", "my brick");
		else
			fs::create_directories(m_dir.path("u/materials"));
		const auto before = treeOf(target);
		const QString package = path("p.k6pp");
		writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false },
			{ "materials/brick.m6", QByteArray(4096, 'b'), false } });
		m_critical.clear();
		m_questions.clear();
		KorvinaTest::MessageRecorder messages;
		QString projectFileName;
		bool extracted = true;
		{
			std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
			std::unique_ptr<KorvinaTest::FullDisk> full;
			if (c.fullDisk)
				full.reset(new KorvinaTest::FullDisk(1024));
			else
				readOnly.reset(new KorvinaTest::ReadOnlyFolder(m_dir.path("u/materials")));
			extracted = KorProjectPackage::extractProjectPackage(nullptr, package, q(target), projectFileName, true);
		}
		EXPECT_FALSE(extracted);
		expectRefusedWithAReason(package, c.reason);
		// found before the question, not after Yes
		EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
		EXPECT_EQ(before, treeOf(target));
		EXPECT_EQ((std::vector<std::string>{ "materials", "wall.k6p" }), namesIn(target));
		EXPECT_EQ(0, messages.count(ZEK::MessageType::Error, "Cannot restore"));
	}
}


// Packages are recognised whatever the case of their suffix.
TEST_F(KorProjectPackageTest, UpperCasePackageSuffixIsUnpacked) {
	const QString package = path("P.K6PP");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false } });
	m_chosen = path("u");
	QString fileName = package;
	EXPECT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false));
	EXPECT_EQ(path("u/wall.k6p"), fileName);
	EXPECT_EQ(PACKED_PROJECT, fileContents(m_dir.path("u/wall.k6p")));
}


TEST(KorProjectPackageSweep, HundredThousandEntriesByHand) {
	// run by hand (KORVINA_PACKAGE_SWEEP=full): 100,000 entries in their own folders
	if (qgetenv("KORVINA_PACKAGE_SWEEP") != "full")
		GTEST_SKIP() << "set KORVINA_PACKAGE_SWEEP=full";
	KorvinaTest::ScratchDir dir;
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	QStringList critical;
	h.critical = [&](QWidget *, const QString & title, const QString & text) { critical << title + "|" + text; };
	const int count = qEnvironmentVariableIsSet("KORVINA_PACKAGE_SWEEP_ENTRIES")
		? qEnvironmentVariableIntValue("KORVINA_PACKAGE_SWEEP_ENTRIES") : 100000;
	std::vector<Entry> entries = { { "wall.k6p", PACKED_PROJECT, false } };
	for (int i = 0; i < count; ++i)
		entries.push_back({ QString("d%1/f.txt").arg(i), "x", false });
	const QString package = q(dir.path("many.k6pp"));
	QElapsedTimer clock;
	clock.start();
	writeArchive(package, entries);
	std::cout << "written in " << clock.restart() << " ms" << std::endl;
	QString projectFile;
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, q(dir.path("t")), projectFile, true));
	std::cout << "extracted in " << clock.restart() << " ms" << std::endl;
	EXPECT_TRUE(critical.isEmpty()) << critical.join("\n").toStdString();
	EXPECT_TRUE(QFileInfo::exists(q(dir.path("t/d" + std::to_string(count - 1) + "/f.txt"))));
	// a damaged local header in the middle of the central directory (zip64 beyond 65,535 entries) is found
	ASSERT_TRUE(patchEntryField(package, QString("d%1/f.txt").arg(count / 2).toUtf8(), 14, -1, 0x12345678u));
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, q(dir.path("t2")), projectFile, true));
	std::cout << "refused in " << clock.restart() << " ms" << std::endl;
	EXPECT_FALSE(QFileInfo::exists(q(dir.path("t2"))));
}


// A package whose project file or report sketch settings the editor could not read replaces
// nothing of the user's: it is refused with the entry named, before any question and before the
// caller is asked to close the open project.
TEST_F(KorProjectPackageTest, UnreadableProjectOrSketchSettingsRefuseThePackage) {
	const std::string project = fileContents(FIXTURE);
	ASSERT_GT(project.size(), 200u);
	struct Case {
		const char *		name;
		std::vector<Entry>	entries;
		QString				reason;
	};
	const QByteArray whole = QByteArray::fromStdString(project);
	const QByteArray cut = whole.left(whole.indexOf("</", whole.size() / 2));
	const std::vector<Case> cases = {
		{ "project file cut inside an element", { { "wall.k6p", cut, false } }, "'wall.k6p'" },
		{ "project file of another kind", { { "wall.k6p", "<Other/>", false } }, "'wall.k6p'" },
		{ "sketch settings that are no XML", { { "wall.k6p", whole, false }, { "wall.rps", "no xml", false } }, "'wall.rps'" },
		{ "sketch settings of another kind", { { "wall.k6p", whole, false }, { "wall.rps", "<Other/>", false } }, "'wall.rps'" },
		{ "sketch settings as a folder", { { "wall.k6p", whole, false }, { "wall.rps/", "", false } }, "'wall.rps" },
		{ "sketch settings as a folder with a file", { { "wall.k6p", whole, false }, { "wall.rps/inner.txt", "x", false } },
			"'wall.rps" },
	};
	m_dir.write("u/wall.k6p", "my project");
	m_dir.write("u/notes.txt", "mine");
	const auto before = treeOf(m_dir.path("u"));
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		const QString package = path(std::string("bad-") + std::to_string(&c - cases.data()) + ".k6pp");
		writeArchive(package, c.entries);
		m_critical.clear();
		m_questions.clear();
		int calls = 0;
		QString projectFile;
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("u"), projectFile, true,
			[&]() { ++calls; return true; }));
		expectRefusedWithAReason(package, c.reason);
		EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
		EXPECT_EQ(0, calls);
		EXPECT_EQ(before, treeOf(m_dir.path("u")));
	}
	// the sound package passes the same check
	const QString sound = path("sound.k6pp");
	writeArchive(sound, { { "wall.k6p", whole, false } });
	m_critical.clear();
	QString projectFile;
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, sound, path("u"), projectFile, true));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


// The report sketch settings are read only from a file: a folder of their name is passed over
// with an error instead of being read as a file of unknown length.
TEST_F(KorProjectPackageTest, SketchSettingsAreReadOnlyFromAFile) {
	m_dir.write("s/wall.rps/inner.txt", "x");
	KorvinaTest::MessageRecorder messages;
	KorReportSettings sketches;
	EXPECT_FALSE(sketches.readSketch2D(path("s/wall.rps")));
	// the editor opens the project beside it all the same
	m_dir.write("s/wall.k6p", fileContents(FIXTURE));
	handler().loadProject(nullptr, path("s/wall.k6p"), true);
	EXPECT_TRUE(handler().isValid());
}


// The question about many long names stays on a small screen with its buttons, its details give
// every name whole, one a line, and no progress dialog covers it; a short list of long names, too,
// is given whole in the details, never cut at the box's edge (the box fitted to the screen as the
// editor fits it).
TEST_F(KorProjectPackageTest, LongReplaceQuestionFitsTheScreenAndNothingCoversIt) {
	Panelo::installScreenFit(QCoreApplication::instance());
	for (const int count : { 25, 9 }) {
		SCOPED_TRACE(count);
		const std::string u = "u" + std::to_string(count);
		std::vector<Entry> entries = { { "wall.k6p", fileContents(FIXTURE).c_str(), false } };
		m_dir.write(u + "/wall.k6p", "mine");
		QStringList names = { "wall.k6p" };
		for (int i = 0; i < count; ++i) {
			const QString name = QString("materials/Kapillaraktiver_Kalziumsilikat_Innendaemmung_Hersteller_Variante_%1"
				"_Rohdichte_230.m6").arg(i, 2, 10, QChar('0'));
			entries.push_back({ name, "<x/>", false });
			names << name;
			m_dir.write(u + "/" + name.toStdString(), "mine");
		}
		const QString package = path("many.k6pp");
		writeArchive(package, entries);
		int asked = 0;
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			++asked;
			auto * box = qobject_cast<QMessageBox *>(&d);
			EXPECT_NE(nullptr, box);
			if (box == nullptr)
				return int(QMessageBox::No);
			// the extraction's progress has not come up (nor will it while the question is open)
			QElapsedTimer clock;
			clock.start();
			box->show();
			while (clock.elapsed() < 900)
				QApplication::processEvents(QEventLoop::AllEvents, 50);
			for (QWidget * w : QApplication::topLevelWidgets())
				EXPECT_FALSE(qobject_cast<QProgressDialog *>(w) != nullptr && w->isVisible());
			// the text as it reads (the marks that let a long path wrap are invisible)
			const QString text = QString(box->text()).remove(QChar(0x200B));
			// the text cuts no name at its edge: a long list names none, a short one names each
			// shortened; the details name every one whole
			for (const QString & name : names)
				EXPECT_FALSE(name.size() > 60 && text.contains(name)) << name.toStdString();
			if (count + 1 > 10) {
				EXPECT_FALSE(text.contains("Kapillaraktiver")) << text.toStdString();
				EXPECT_TRUE(text.contains(QString("%1 files, see the details for every name").arg(count + 1)))
					<< text.toStdString();
			}
			else {
				EXPECT_EQ(count, text.count(QString::fromUtf8("'materials/Kapillaraktiver_Ka\u2026")))
					<< text.toStdString();
				EXPECT_TRUE(text.contains("(names shortened, see the details for every name whole)"))
					<< text.toStdString();
			}
			const QRect screen = box->screen()->availableGeometry();
			// no piece of the text that cannot be broken (a long path) is wider than the text's room, in
			// the label that shows it (the box's own, or the screen fit's in its place)
			QLabel * label = nullptr;
			for (QLabel * l : box->findChildren<QLabel *>())
				if (l->isVisible() && QString(l->text()).remove(QChar(0x200B)) == box->text())
					label = l;
			EXPECT_NE(nullptr, label);
			if (label != nullptr) {
				EXPECT_LE(box->frameGeometry().width(), screen.width());
				const QFontMetrics metrics(label->font());
				for (const QString & piece : label->text().split(QRegularExpression("[\\s\\x{200B}]+"), Qt::SkipEmptyParts))
					EXPECT_LE(metrics.horizontalAdvance(piece), label->width()) << piece.toStdString();
			}
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			box->grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorProjectPackage_replaceQuestion" + QString::number(count + 1)
				+ "LongNames.png");
			EXPECT_LE(box->frameGeometry().height(), screen.height());
			QTextEdit * details = box->findChild<QTextEdit *>();
			EXPECT_NE(nullptr, details);
			if (details != nullptr) {
				EXPECT_EQ(QTextEdit::NoWrap, details->lineWrapMode());
				EXPECT_EQ(names.join("\n"), details->toPlainText());
			}
			box->hide();
			return int(QMessageBox::No);
		};
		const auto before = treeOf(m_dir.path(u));
		QString projectFileName;
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path(u), projectFileName, true));
		EXPECT_EQ(1, asked);
		EXPECT_EQ(before, treeOf(m_dir.path(u)));
	}
}


// The question about files under a long folder shows its whole text within the box on the screen,
// wrapped by the screen fit: no line runs past the box's edge, its text() and what the user copies
// from it are the question as written, without invisible break marks.
TEST_F(KorProjectPackageTest, ReplaceQuestionWithALongFolderWrapsAndCopiesAsWritten) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const QString target = "/home/user/" + QString("Projekte_Sanierung_2026/").repeated(8).left(190) + "/Wall";
	const QString before = "Extracting the package into '" + target + "' replaces these files:";
	for (const int count : { 3, 14 }) {
		SCOPED_TRACE(count);
		QStringList names;
		for (int i = 0; i < count; ++i)
			names << target + QString("/climate/Station_%1_Testreferenzjahr_2045_extrem_sommer.ccd").arg(i);
		QStringList found;
		QString text;
		QString copied;
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			auto * box = qobject_cast<QMessageBox *>(&d);
			if (box == nullptr)
				return int(QMessageBox::No);
			box->show();
			for (int i = 0; i < 10; ++i)
				QApplication::processEvents();
			text = box->text();
			const QRect screen = box->screen()->availableGeometry();
			if (!screen.contains(box->frameGeometry()))
				found << "box beyond the screen";
			for (QAbstractButton * b : box->buttons())
				if (b->isVisible() && !box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())))
					found << "button " + b->text() + " off the box";
			QLabel * shown = nullptr;
			for (QLabel * label : box->findChildren<QLabel *>()) {
				if (!label->isVisible() || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
					continue;
				if (QString(label->text()).remove(QChar(0x200B)) == text)
					shown = label;
				if (!label->wordWrap() && label->sizeHint().width() > label->width() + 1)
					found << QString("text cut at the right edge (%1 > %2)").arg(label->sizeHint().width()).arg(label->width());
				for (const QString & piece : label->text().split(QRegularExpression("[\\s\\x{200B}]+"), Qt::SkipEmptyParts))
					if (label->fontMetrics().horizontalAdvance(piece) > label->contentsRect().width())
						found << "cut: " + piece.left(50);
			}
			if (shown == nullptr)
				found << "the text is not shown as given";
			else {
				shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
				QApplication::clipboard()->clear();
				shown->setFocus();
				shown->setSelection(0, shown->text().size());
				QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
				QCoreApplication::sendEvent(shown, &press);
				QApplication::processEvents();
				copied = QApplication::clipboard()->text();
			}
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			box->grab().save(QString(KORVINA_SCREENSHOT_DIR) + QString("/KorProjectPackage_replaceQuestionLongFolder%1.png").arg(count));
			box->hide();
			return int(QMessageBox::No);
		};
		EXPECT_FALSE(KorProjectPackage::askAboutFilesReplaced(nullptr, "Import project package", before, names, "Replace them?"));
		EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
		EXPECT_FALSE(text.contains(QChar(0x200B)));
		EXPECT_TRUE(text.startsWith(before + "\n")) << text.toStdString();
		EXPECT_EQ(text.toStdString(), copied.toStdString());
	}
}


// A folder or file of the copy's target that is a link leading out of it (an earlier copy whose
// "materials" is the user's shared folder) refuses the copy, naming the link: neither the target
// nor the folder the link leads to changes. A link that stays inside the target is followed.
TEST_F(KorProjectPackageTest, FolderCopyWritesNothingThroughALinkLeadingOut) {
	m_dir.write("src/Wall1D.k6p", "the example's project");
	m_dir.write("src/materials/Render_2001.m6", "the example's render");
	m_dir.write("src/materials/Brick.m6", "the example's brick");
	struct Case {
		const char *	name;
		std::function<void(const std::string & target)>	layout;
		const char *	link;	// relative to the case folder; empty: the copy goes in
	};
	const std::vector<Case> cases = {
		{ "materials leads out", [&](const std::string & t) {
			fs::create_directories(t);
			fs::create_directory_symlink(m_dir.path("shared"), t + "/materials"); }, "copy/materials" },
		{ "project file leads out", [&](const std::string & t) {
			fs::create_directories(t);
			fs::create_symlink(m_dir.path("shared/Render_2001.m6"), t + "/Wall1D.k6p"); }, "copy/Wall1D.k6p" },
		{ "a dangling link", [&](const std::string & t) {
			fs::create_directories(t);
			fs::create_directory_symlink(m_dir.path("nowhere"), t + "/materials"); }, "copy/materials" },
		{ "the copy's folder leads out", [&](const std::string & t) {
			fs::create_directories(fs::path(t).parent_path());
			fs::create_directory_symlink(m_dir.path("shared"), t); }, "copy" },
		{ "materials leads inside", [&](const std::string & t) {
			fs::create_directories(t + "/real");
			fs::create_directory_symlink(t + "/real", t + "/materials"); }, "" },
	};
	for (std::size_t i = 0; i < cases.size(); ++i) {
		const Case & c = cases[i];
		SCOPED_TRACE(c.name);
		fs::remove_all(m_dir.path("shared"));
		m_dir.write("shared/Render_2001.m6", "the user's own render");
		const std::string caseDir = m_dir.path("c" + std::to_string(i));
		c.layout(caseDir + "/copy");
		const auto shared = treeOf(m_dir.path("shared"));
		const auto before = treeOf(caseDir);
		QString reason;
		const bool copied = KorProjectPackage::copyFolderAllOrNone(nullptr, path("src"), q(caseDir + "/copy"), reason);
		EXPECT_EQ(shared, treeOf(m_dir.path("shared")));
		if (*c.link == '\0') {
			EXPECT_TRUE(copied) << reason.toStdString();
			EXPECT_EQ("the example's brick", fileContents(caseDir + "/copy/real/Brick.m6"));
			continue;
		}
		EXPECT_FALSE(copied);
		EXPECT_EQ(before, treeOf(caseDir));
		EXPECT_TRUE(reason.contains("'" + q(caseDir + "/" + c.link) + "' is a link leading out of the folder"))
			<< reason.toStdString();
	}
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


namespace {

/*! A version-5 package holding a project and two files the user's folder holds, too. */
void writeVersion5Package(const QString & package) {
	writeArchive(package, { { "Flat.kpj", "the package's project", false }, { "notes.txt", "the package's notes", false },
		{ "materials/brick.m6", "the package's brick", false }, { "materials/new/new.m6", "a new material", false } });
}

} // namespace


// While an extraction into a folder is held (its project waits for its conversion), a second
// extraction or folder copy into the folder is refused, saying why: otherwise it would keep the
// first one's files as the user's old contents, and the two undos would leave the package's
// bytes in the user's files. Other folders stay open to extractions.
TEST_F(KorProjectPackageTest, ASecondExtractionIntoAFolderWithAHeldOneIsRefused) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	m_dir.write("K/notes.txt", "the user's notes");
	m_dir.write("K/materials/brick.m6", "the user's brick");
	const auto before = treeOf(m_dir.path("K"));
	for (const bool firstUndoneFirst : { true, false }) {
		SCOPED_TRACE(firstUndoneFirst ? "first undone first" : "second undone first");
		m_critical.clear();
		auto first = std::make_unique<KorProjectPackage::ExtractionUndo>();
		QString projectFile;
		ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("K"), projectFile, false,
			std::function<bool()>(), first.get()));
		ASSERT_TRUE(first->pending());
		EXPECT_EQ("the package's notes", fileContents(m_dir.path("K/notes.txt")));
		const auto held = treeOf(m_dir.path("K"));

		auto second = std::make_unique<KorProjectPackage::ExtractionUndo>();
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("K"), projectFile, false,
			std::function<bool()>(), second.get()));
		EXPECT_FALSE(second->pending());
		expectRefusedWithAReason(package, "Another extraction into the folder '" + path("K") + "' has not ended yet");
		QString reason;
		m_dir.write("src/notes.txt", "copied notes");
		EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("src"), path("K"), reason));
		EXPECT_TRUE(reason.contains("Another extraction")) << reason.toStdString();
		EXPECT_EQ(held, treeOf(m_dir.path("K")));
		// another folder is not held
		EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("other"), projectFile, false));

		if (firstUndoneFirst) {
			EXPECT_TRUE(first->undo());
			EXPECT_TRUE(second->undo());
		}
		else {
			EXPECT_TRUE(second->undo());
			EXPECT_TRUE(first->undo());
		}
		EXPECT_EQ(before, treeOf(m_dir.path("K")));
	}
}


// The folder is held across processes, too: the lock of a staging folder taken by another running
// process (a child of the test) refuses the extraction; once that process is gone, the
// extraction goes ahead.
TEST_F(KorProjectPackageTest, AnExtractionHeldByAnotherProcessRefusesTheSecond) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	m_dir.write("K/notes.txt", "the user's notes");
	writeStagingMarker("K/.k6pp-extract-Other1");
	int ready[2];
	ASSERT_EQ(0, ::pipe(ready));
	const pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		QLockFile lock(path("K/.k6pp-extract-Other1/lock"));
		const char c = lock.tryLock(0) ? '1' : '0';
		if (::write(ready[1], &c, 1) != 1)
			::_exit(1);
		::pause();
		::_exit(0);
	}
	::close(ready[1]);
	char c = 0;
	ASSERT_EQ(1, ::read(ready[0], &c, 1));
	::close(ready[0]);
	ASSERT_EQ('1', c);
	QString projectFile;
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("K"), projectFile, false));
	expectRefusedWithAReason(package, ".k6pp-extract-Other1' is in use");
	EXPECT_EQ("the user's notes", fileContents(m_dir.path("K/notes.txt")));
	::kill(child, SIGKILL);
	int status = 0;
	::waitpid(child, &status, 0);
	m_critical.clear();
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("K"), projectFile, false));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	EXPECT_EQ("the package's notes", fileContents(m_dir.path("K/notes.txt")));
}


// An extraction held for its conversion when the editor died: the next extraction into the
// folder offers to take it back, naming the files it replaced and those it made. Yes puts the old
// contents back and removes the files and folders it made; No keeps the files, and asks no more.
TEST_F(KorProjectPackageTest, AnInterruptedExtractionTakenBackRemovesWhatItMade) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	writeArchive(path("other.kpp"), { { "Other.kpj", "another project", false } });
	for (const bool takeBack : { true, false }) {
		SCOPED_TRACE(takeBack ? "Yes" : "No");
		const std::string t = takeBack ? "yes" : "no";
		m_dir.write(t + "/notes.txt", "the user's notes");
		m_dir.write(t + "/materials/brick.m6", "the user's brick");
		const auto before = treeOf(m_dir.path(t));
		{
			// an editor holds the extraction and dies (a child process of the test)
			const pid_t child = ::fork();
			ASSERT_GE(child, 0);
			if (child == 0) {
				KorProjectPackage::ExtractionUndo held;
				QString projectFile;
				const bool ok = KorProjectPackage::extractProjectPackage(nullptr, package, path(t), projectFile, false,
					std::function<bool()>(), &held) && held.pending();
				::_exit(ok ? 0 : 1);
			}
			int status = -1;
			ASSERT_EQ(child, ::waitpid(child, &status, 0));
			ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
			ASSERT_EQ("the package's notes", fileContents(m_dir.path(t + "/notes.txt")));
		}
		const auto afterCrash = treeOf(m_dir.path(t));
		QStringList asked;
		m_answerYes = takeBack;
		for (int attempt = 0; attempt < 2; ++attempt) {
			SCOPED_TRACE(attempt);
			m_questions.clear();
			QString projectFile;
			EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, path("other.kpp"), path(t), projectFile, false));
			QFile::remove(path(t + "/Other.kpj"));
			asked = m_questions.filter("was interrupted");
			if (attempt == 1) {
				EXPECT_TRUE(asked.isEmpty()) << asked.join("\n").toStdString();
				continue;
			}
			ASSERT_EQ(1, asked.size());
			for (const char * const name : { "notes.txt (its earlier contents put back)", "materials/brick.m6 (its earlier",
					"Flat.kpj (made by it, removed)", "materials/new/new.m6 (made by it" })
				EXPECT_TRUE(asked.front().contains(name)) << name << ": " << asked.front().toStdString();
		}
		auto now = treeOf(m_dir.path(t));
		for (auto it = now.begin(); it != now.end(); )
			it = it->first.rfind(".k6pp-extract-", 0) == 0 ? now.erase(it) : std::next(it);
		auto crashed = afterCrash;
		for (auto it = crashed.begin(); it != crashed.end(); )
			it = it->first.rfind(".k6pp-extract-", 0) == 0 ? crashed.erase(it) : std::next(it);
		EXPECT_EQ(takeBack ? before : crashed, now);
		EXPECT_EQ(takeBack, namesIn(m_dir.path(t)).size() == 2) << "the staging folder goes on Yes only";
	}
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


// Old contents that cannot be put back (the folder became read-only) are named with the folder
// keeping them, and the next extraction into the folder offers them again.
TEST_F(KorProjectPackageTest, OldContentsNotPutBackAreNamedAndOfferedAgain) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	m_dir.write("K/notes.txt", "the user's notes");
	m_dir.write("K/materials/brick.m6", "the user's brick");
	const auto before = treeOf(m_dir.path("K"));
	KorProjectPackage::ExtractionUndo held;
	QString projectFile;
	ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("K"), projectFile, false,
		std::function<bool()>(), &held));
	{
		KorvinaTest::ReadOnlyFolder readOnly(m_dir.path("K/materials"));
		EXPECT_FALSE(held.undo());
	}
	EXPECT_EQ(QStringList(path("K/materials/brick.m6")), held.notRestored());
	ASSERT_TRUE(held.keptIn().startsWith(path("K/.k6pp-extract-")));
	EXPECT_TRUE(QFileInfo(held.keptIn() + "/replaced/materials/brick.m6").isFile());
	EXPECT_EQ("the package's brick", fileContents(m_dir.path("K/materials/brick.m6")));

	for (int attempt = 0; attempt < 2; ++attempt) {
		SCOPED_TRACE(attempt);
		m_questions.clear();
		m_critical.clear();
		writeArchive(path("other.kpp"), { { "Other.kpj", "another project", false } });
		std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
		if (attempt == 0)
			readOnly.reset(new KorvinaTest::ReadOnlyFolder(m_dir.path("K/materials")));
		EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, path("other.kpp"), path("K"), projectFile, false));
		readOnly.reset();
		QFile::remove(path("K/Other.kpj"));
		ASSERT_EQ(1, m_questions.filter("was interrupted").size()) << m_questions.join("\n").toStdString();
		EXPECT_TRUE(m_questions.filter("was interrupted").front().contains("materials/brick.m6"));
		if (attempt == 0) {
			ASSERT_EQ(1, m_critical.size());
			EXPECT_TRUE(m_critical.front().contains("'" + path("K/materials/brick.m6") + "'")) << m_critical.front().toStdString();
			EXPECT_TRUE(m_critical.front().contains(held.keptIn())) << m_critical.front().toStdString();
		}
		else
			EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	}
	EXPECT_EQ(before, treeOf(m_dir.path("K")));
}


// A file the extraction made that cannot be removed when it is taken back (its folder became
// read-only) is not reported as taken back: the undo says false and names it, the record of it
// stays, and the next extraction into the folder offers to remove it again.
TEST_F(KorProjectPackageTest, AMadeFileThatCannotBeRemovedIsNamedAndOfferedAgain) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	m_dir.write("K/notes.txt", "the user's notes");
	fs::create_directories(m_dir.path("K/materials"));
	const auto before = treeOf(m_dir.path("K"));
	KorProjectPackage::ExtractionUndo held;
	QString projectFile;
	ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("K"), projectFile, false,
		std::function<bool()>(), &held));
	{
		KorvinaTest::ReadOnlyFolder readOnly(m_dir.path("K/materials"));
		ASSERT_TRUE(readOnly.holds());
		EXPECT_FALSE(held.undo());
	}
	EXPECT_EQ(QStringList(path("K/materials/brick.m6")), held.notRemoved());
	EXPECT_TRUE(held.notRestored().isEmpty());
	EXPECT_TRUE(held.changedSince().isEmpty());
	ASSERT_TRUE(held.keptIn().startsWith(path("K/.k6pp-extract-")));
	EXPECT_TRUE(QFileInfo(held.keptIn() + "/made").isFile());
	EXPECT_EQ("the user's notes", fileContents(m_dir.path("K/notes.txt")));

	for (int attempt = 0; attempt < 2; ++attempt) {
		SCOPED_TRACE(attempt);
		m_questions.clear();
		m_critical.clear();
		writeArchive(path("other.kpp"), { { "Other.kpj", "another project", false } });
		std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
		if (attempt == 0)
			readOnly.reset(new KorvinaTest::ReadOnlyFolder(m_dir.path("K/materials")));
		EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, path("other.kpp"), path("K"), projectFile, false));
		readOnly.reset();
		QFile::remove(path("K/Other.kpj"));
		ASSERT_EQ(1, m_questions.filter("was interrupted").size()) << m_questions.join("\n").toStdString();
		EXPECT_TRUE(m_questions.filter("was interrupted").front().contains("materials/brick.m6 (made by it, removed)"));
		if (attempt == 0) {
			ASSERT_EQ(1, m_critical.size());
			EXPECT_TRUE(m_critical.front().contains("could not be removed:\n'" + path("K/materials/brick.m6") + "'"))
				<< m_critical.front().toStdString();
		}
		else
			EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	}
	EXPECT_EQ(before, treeOf(m_dir.path("K")));
}


// A link inside the folder that makes two entries of the package one file (materials -> store;
// the package holds materials/brick.m6 and store/brick.m6) refuses the package on every road
// before anything is written: the second file would take the first one's place and its kept old
// contents, and an undo would put the package's bytes back as the user's.
TEST_F(KorProjectPackageTest, TwoEntriesThatALinkMakesOneFileRefuseThePackage) {
	enum Road { Open, HeldThenUndone, FolderCopy };
	for (const Road road : { Open, HeldThenUndone, FolderCopy }) {
		SCOPED_TRACE(int(road));
		m_critical.clear();
		m_questions.clear();
		fs::remove_all(m_dir.path("case"));
		m_dir.write("case/K/store/brick.m6", "the user's brick");
		m_dir.write("case/K/wall.kpj", "the user's project");
		fs::create_directory_symlink("store", m_dir.path("case/K/materials"));
		const auto before = treeOf(m_dir.path("case/K"));
		const QString package = path("case/p.kpp");
		writeArchive(package, { { "wall.kpj", "the package's project", false },
			{ "materials/brick.m6", "the package's first brick", false }, { "store/brick.m6", "the package's second brick", false } });
		QString projectFile;
		QString reason;
		if (road == FolderCopy) {
			m_dir.write("case/source/materials/brick.m6", "first");
			m_dir.write("case/source/store/brick.m6", "second");
			EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("case/source"), path("case/K"), reason));
			EXPECT_TRUE(reason.contains("are one file")) << reason.toStdString();
		}
		else {
			KorProjectPackage::ExtractionUndo held;
			EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("case/K"), projectFile, false,
				std::function<bool()>(), road == HeldThenUndone ? &held : nullptr));
			EXPECT_FALSE(held.pending());
			EXPECT_TRUE(held.undo());
			expectRefusedWithAReason(package, "are one file");
		}
		EXPECT_EQ(before, treeOf(m_dir.path("case/K")));
		EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
	}
}


// An interrupted extraction's record naming files through a link that leads out of the folder
// (made by the user after the extraction) touches nothing outside: the take-back names them as
// kept, and the user's files elsewhere keep their contents.
TEST_F(KorProjectPackageTest, TakingBackWritesNothingThroughALinkLeadingOut) {
	const QString package = path("wall.k6pp");
	ASSERT_TRUE(createPackage(package));
	const std::string staging = "t/.k6pp-extract-Crash2";
	writeStagingMarker(staging);
	m_dir.write(staging + "/replaced/out/notes.txt", "the extraction's old notes");
	m_dir.write(staging + "/made", "f out/made.txt\n");
	m_dir.write("elsewhere/notes.txt", "the user's notes elsewhere");
	m_dir.write("elsewhere/made.txt", "the user's file elsewhere");
	fs::create_directory_symlink(m_dir.path("elsewhere"), m_dir.path("t/out"));
	const auto elsewhere = treeOf(m_dir.path("elsewhere"));
	m_chosen = path("t");
	QString fileName = package;
	EXPECT_TRUE(KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false));
	EXPECT_EQ(elsewhere, treeOf(m_dir.path("elsewhere")));
	const QStringList asked = m_questions.filter("was interrupted");
	ASSERT_EQ(1, asked.size()) << m_questions.join("\n").toStdString();
	EXPECT_TRUE(asked.front().contains("out/notes.txt (changed since, kept")) << asked.front().toStdString();
	EXPECT_TRUE(asked.front().contains("out/made.txt (made by it and changed since, kept)")) << asked.front().toStdString();
	// the old contents stay where the user can find them
	EXPECT_EQ("the extraction's old notes", fileContents(m_dir.path(staging + "/replaced/out/notes.txt")));
}


// An interrupted extraction's record naming a file whose name holds a line separator and a
// bidirectional mark (left by an older program, or written by hand): the take-back question shows
// those characters made visible, so the name can neither forge a line of the question nor pass
// for another name.
TEST_F(KorProjectPackageTest, TakingBackShowsRecordedNamesWithTheirMarksMadeVisible) {
	const QString package = path("wall.k6pp");
	ASSERT_TRUE(createPackage(package));
	const std::string staging = "t/.k6pp-extract-Crash3";
	writeStagingMarker(staging);
	const std::string forged = "x (made by it, removed)\u2028wall.k6p (its earlier contents put back)\u200Fnotes.txt";
	m_dir.write(staging + "/made", "f " + forged + "\n");
	m_dir.write("t/" + forged, "left");
	m_chosen = path("t");
	QString fileName = package;
	KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false);
	const QStringList asked = m_questions.filter("was interrupted");
	ASSERT_EQ(1, asked.size()) << m_questions.join("\n").toStdString();
	EXPECT_FALSE(asked.front().contains(QChar(0x2028))) << asked.front().toStdString();
	EXPECT_FALSE(asked.front().contains(QChar(0x200F))) << asked.front().toStdString();
	EXPECT_TRUE(asked.front().contains(QString::fromUtf8("x (made by it, removed)\uFFFDwall.k6p (its earlier contents put back)"
		"\uFFFDnotes.txt"))) << asked.front().toStdString();
}




// While a solver runs in its output root (it holds the root's lock), no package and no copied
// folder writes into the root or a folder of it, whether the target is the project folder above
// it or a folder inside it: the refusal names the folder and the process, nothing is written.
// Once the run has ended the same package goes in.
TEST_F(KorProjectPackageTest, NothingIsWrittenIntoTheOutputFolderOfARunningSolver) {
	const QString package = path("wall.k6pp");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false },
		{ "wall/results/GeometryInfo.txt", "the package's geometry", false } });
	const QString inside = path("inside.k6pp");
	writeArchive(inside, { { "wall.k6p", PACKED_PROJECT, false }, { "GeometryInfo.txt", "the package's geometry", false } });
	m_dir.write("t/wall/results/GeometryInfo.txt", "the run's geometry");
	m_dir.write("t/wall/log/screenlog.txt", "the run's log");
	m_dir.write("source/wall/results/GeometryInfo.txt", "the example's geometry");
	RunningSolver solver(m_dir.path("t/wall"));
	ASSERT_TRUE(solver.held());
	const auto before = treeOf(m_dir.path("t"));
	struct Case {
		const char *	road;
		QString			package;
		std::string		target;
	};
	for (const Case & c : { Case{ "project folder", package, "t" }, Case{ "inside the output folder", inside, "t/wall/results" } }) {
		SCOPED_TRACE(c.road);
		m_critical.clear();
		m_questions.clear();
		QString projectFile;
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, c.package, path(c.target), projectFile, true));
		expectRefusedWithAReason(c.package, "is the output folder of a running solver");
		EXPECT_TRUE(m_critical.front().contains(QString("process %1").arg(solver.pid()))) << m_critical.front().toStdString();
		EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
		EXPECT_EQ(before, treeOf(m_dir.path("t")));
	}
	QString reason;
	EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("source"), path("t"), reason));
	EXPECT_TRUE(reason.contains("'" + path("t/wall") + "' is the output folder of a running solver")) << reason.toStdString();
	EXPECT_EQ(before, treeOf(m_dir.path("t")));

	solver.end();
	m_critical.clear();
	QString projectFile;
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile, true))
		<< m_critical.join("\n").toStdString();
	EXPECT_EQ("the package's geometry", fileContents(m_dir.path("t/wall/results/GeometryInfo.txt")));
}


// While a solver runs in its output root, no package is exported into the root or a folder of
// it, named as it is or reached through a link: one box names the folder and the process,
// nothing is staged or written. Once the run has ended the same export goes in.
TEST_F(KorProjectPackageTest, NoPackageIsExportedIntoTheOutputFolderOfARunningSolver) {
	m_dir.write("t/wall/results/GeometryInfo.txt", "the run's geometry");
	fs::create_directory_symlink(m_dir.path("t/wall/results"), m_dir.path("link"));
	RunningSolver solver(m_dir.path("t/wall"));
	ASSERT_TRUE(solver.held());
	const auto before = treeOf(m_dir.path("t"));
	struct Case {
		const char *	road;
		std::string		package;
	};
	for (const Case & c : { Case{ "the output folder", "t/wall/wall.k6pp" },
		Case{ "its results folder", "t/wall/results/wall.k6pp" },
		Case{ "a folder still to be made in it", "t/wall/results/new/wall.k6pp" },
		Case{ "its results folder through a link", "link/wall.k6pp" } })
	{
		SCOPED_TRACE(c.road);
		m_critical.clear();
		EXPECT_FALSE(createPackage(path(c.package)));
		ASSERT_EQ(1, m_critical.size());
		EXPECT_TRUE(m_critical.front().startsWith("Export error|")) << m_critical.front().toStdString();
		EXPECT_TRUE(m_critical.front().contains("is the output folder of a running solver")) << m_critical.front().toStdString();
		EXPECT_TRUE(m_critical.front().contains(QString("process %1").arg(solver.pid()))) << m_critical.front().toStdString();
		EXPECT_EQ(before, treeOf(m_dir.path("t")));
	}
	solver.end();
	m_critical.clear();
	EXPECT_TRUE(createPackage(path("t/wall/results/wall.k6pp"))) << m_critical.join("\n").toStdString();
	EXPECT_TRUE(QFileInfo(path("t/wall/results/wall.k6pp")).isFile());
}


// Another user's editor holding an extraction into a shared folder (its marker names that user,
// its lock is held by a live process) is an extraction under way: this user's extraction into the
// folder is refused, nothing written; once that process has gone the folder is open again.
TEST_F(KorProjectPackageTest, AnotherUsersExtractionUnderWayIsSeen) {
	const QString package = path("wall.k6pp");
	ASSERT_TRUE(createPackage(package));
	const std::string staging = "t/.k6pp-extract-Other1";
	writeStagingMarker(staging);
	std::string marker = fileContents(m_dir.path(staging + "/k6pp-staging"));
	const std::string ownUser = "user: " + std::to_string(::getuid()) + "\n";
	ASSERT_NE(std::string::npos, marker.find(ownUser));
	marker.replace(marker.find(ownUser), ownUser.size(), "user: 65534\n");
	m_dir.write(staging + "/k6pp-staging", marker);
	m_dir.write("t/notes.txt", "the user's notes");
	int ready[2];
	ASSERT_EQ(0, ::pipe(ready));
	const pid_t other = ::fork();
	if (other == 0) {
		QLockFile lock(path(staging + "/lock"));
		const char held = lock.tryLock(0) ? 'y' : 'n';
		if (::write(ready[1], &held, 1) != 1)
			::_exit(1);
		for (;;)
			::pause();
	}
	char held = 'n';
	ASSERT_EQ(1, ::read(ready[0], &held, 1));
	::close(ready[0]);
	::close(ready[1]);
	const auto before = treeOf(m_dir.path("t"));
	QString projectFile;
	const bool extracted = KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile, true);
	::kill(other, SIGKILL);
	int status = 0;
	::waitpid(other, &status, 0);
	ASSERT_EQ('y', held);
	EXPECT_FALSE(extracted);
	expectRefusedWithAReason(package, "Another extraction into the folder '" + path("t") + "' has not ended yet");
	EXPECT_EQ(before, treeOf(m_dir.path("t")));
	m_critical.clear();
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile, true))
		<< m_critical.join("\n").toStdString();
}


// The folder renamed while the question to replace files is open: nothing is written, the box
// says the folder moved and where it is now, the staging folder goes from its new place, and the
// next extraction into the renamed folder goes ahead.
TEST_F(KorProjectPackageTest, AFolderRenamedWhileTheQuestionIsOpenIsNamedAndLeftAsItWas) {
	const QString package = path("wall.k6pp");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false }, { "notes.txt", "the package's notes", false } });
	m_dir.write("t/notes.txt", "the user's notes");
	m_dir.write("t/wall.k6p", "the user's project");
	const auto before = treeOf(m_dir.path("t"));
	int asked = 0;
	Panelo::Dialogs::hooks().question = [&](QWidget *, const QString &, const QString & text) {
		if (text.contains("already holds") && asked++ == 0)
			fs::rename(m_dir.path("t"), m_dir.path("renamed"));
		return true;
	};
	QString projectFile;
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile, true));
	expectRefusedWithAReason(package, "The folder '" + path("t") + "' was moved or renamed while a question was open");
	EXPECT_TRUE(m_critical.front().contains("It is now '" + path("renamed") + "'")) << m_critical.front().toStdString();
	EXPECT_EQ(before, treeOf(m_dir.path("renamed")));
	EXPECT_FALSE(fs::exists(m_dir.path("t")));

	m_critical.clear();
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("renamed"), projectFile, true));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	EXPECT_EQ("the package's notes", fileContents(m_dir.path("renamed/notes.txt")));
}


// Entries the reader cannot unpack are refused before anything is written, naming the real reason
// (not a damaged entry or a full disk): an encrypted one (an empty one, too), one packed by an
// unknown method, one whose path in the staging folder would be longer than the file system takes.
TEST_F(KorProjectPackageTest, EntriesTheReaderCannotUnpackAreRefusedNamingWhy) {
	// sets the general purpose flags or the method of the last entry in its local and central header
	auto patchLast = [](const QString & archive, int localOffset, quint16 value) {
		QFile f(archive);
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		QByteArray d = f.readAll();
		f.close();
		const int local = d.lastIndexOf(QByteArray("PK\x03\x04"));
		const int central = d.lastIndexOf(QByteArray("PK\x01\x02"));
		ASSERT_GE(local, 0);
		ASSERT_GE(central, 0);
		for (const int at : { local + localOffset, central + localOffset + 2 }) {
			d[at] = char(value & 0xFF);
			d[at + 1] = char(value >> 8);
		}
		ASSERT_TRUE(f.open(QIODevice::WriteOnly));
		ASSERT_EQ(d.size(), f.write(d));
	};
	QByteArray deep;
	while (deep.size() < 4200)
		deep += "x/";
	const struct { const char * what; QByteArray name; QByteArray data; int offset; quint16 value; const char * reason; } cases[] = {
		{ "encrypted", "notes.txt", "the package's notes", 6, 1, "is encrypted" },
		{ "encrypted and empty", "empty.txt", "", 6, 1, "is encrypted" },
		{ "bzip2", "notes.txt", "the package's notes", 8, 12, "(method 12)" },
		{ "AES", "notes.txt", "the package's notes", 8, 99, "(method 99)" },
		{ "too deep", deep + "notes.txt", "deep", 0, 0, "longer than the file system takes" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		m_critical.clear();
		fs::remove_all(m_dir.path("t"));
		m_dir.write("t/wall.k6p", "the user's project");
		m_dir.write("t/notes.txt", "the user's notes");
		const auto before = treeOf(m_dir.path("t"));
		const QString package = path("p.k6pp");
		writeRawArchive(package, { { "wall.k6p", PACKED_PROJECT }, { c.name, c.data } });
		if (c.offset != 0)
			patchLast(package, c.offset, c.value);
		QString projectFile;
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile, true));
		expectRefusedWithAReason(package, c.reason);
		EXPECT_EQ(before, treeOf(m_dir.path("t")));
		EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
	}
}


// Extractions into nested folders go one at a time, too: an extraction held in K, another into a
// folder below it (directly, or through a link inside K, or into K through a link above it) would
// take the first one's file for the user's and put the package's bytes back over the user's file
// when both are undone. Whichever comes second is refused, saying so; once the first has ended,
// the second goes ahead.
TEST_F(KorProjectPackageTest, ExtractionsIntoNestedFoldersAreOneAtATime) {
	const QString outer = path("Flat.kpp");
	writeVersion5Package(outer);
	const QString inner = path("Sub.kpp");
	writeArchive(inner, { { "Sub.kpj", "the inner project", false }, { "brick.m6", "the inner brick", false } });
	struct Layout {
		const char *	label;
		/*! Makes the user's folders below root; returns the inner target and the file holding
			the user's brick. */
		std::function<std::pair<std::string, std::string>(const std::string & root)>	make;
	};
	const Layout layouts[] = {
		{ "a folder of the target", [this](const std::string & root) {
			m_dir.write(root + "/K/materials/brick.m6", "the user's brick");
			return std::make_pair(root + "/K/materials", root + "/K/materials/brick.m6"); } },
		{ "a folder a link inside the target leads to", [this](const std::string & root) {
			m_dir.write(root + "/K/store/brick.m6", "the user's brick");
			fs::create_directory_symlink("store", m_dir.path(root + "/K/materials"));
			return std::make_pair(root + "/K/store", root + "/K/store/brick.m6"); } },
		{ "below the target through a link above it", [this](const std::string & root) {
			m_dir.write(root + "/K/materials/brick.m6", "the user's brick");
			fs::create_directory_symlink("K", m_dir.path(root + "/L"));
			return std::make_pair(root + "/L/materials", root + "/K/materials/brick.m6"); } },
	};
	int n = 0;
	for (const Layout & layout : layouts)
		for (const bool outerFirst : { true, false }) {
			SCOPED_TRACE(std::string(layout.label) + (outerFirst ? ", outer first" : ", inner first"));
			const std::string root = "n" + std::to_string(n++);
			m_dir.write(root + "/K/notes.txt", "the user's notes");
			const auto made = layout.make(root);
			const QString outerTarget = path(root + "/K");
			const QString innerTarget = path(made.first);
			m_critical.clear();
			QString projectFile;
			KorProjectPackage::ExtractionUndo first, second;
			const QString firstPackage = outerFirst ? outer : inner;
			const QString secondPackage = outerFirst ? inner : outer;
			ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, firstPackage, outerFirst ? outerTarget : innerTarget,
				projectFile, false, std::function<bool()>(), &first));
			ASSERT_TRUE(first.pending());
			EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, secondPackage, outerFirst ? innerTarget : outerTarget,
				projectFile, false, std::function<bool()>(), &second));
			EXPECT_FALSE(second.pending());
			expectRefusedWithAReason(secondPackage, "has not ended yet");
			QString reason;
			m_dir.write("src/brick.m6", "copied brick");
			EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("src"), outerFirst ? innerTarget : outerTarget, reason));
			EXPECT_TRUE(reason.contains("has not ended yet")) << reason.toStdString();
			EXPECT_TRUE(first.undo());
			EXPECT_TRUE(second.undo());
			EXPECT_EQ("the user's brick", fileContents(m_dir.path(made.second)));
			EXPECT_EQ("the user's notes", fileContents(m_dir.path(root + "/K/notes.txt")));
			// the first one has ended: the second goes ahead
			m_critical.clear();
			EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, secondPackage, outerFirst ? innerTarget : outerTarget,
				projectFile, false, std::function<bool()>(), &second));
			EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
			EXPECT_TRUE(second.undo());
			EXPECT_EQ("the user's brick", fileContents(m_dir.path(made.second)));
		}
}


// A link leading out of the target made after the checks (while the caller saves its project, or
// while the question about a file that appeared meanwhile is up) is found before anything is moved
// through it: the package is refused and the folder it leads to is as it was.
TEST_F(KorProjectPackageTest, ALinkMadeAfterTheChecksIsNotWrittenThrough) {
	const QString package = path("p.k6pp");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false }, { "materials/brick.m6", "packed brick", false },
		{ "materials/render.m6", "packed render", false } });
	for (const bool duringTheQuestion : { false, true }) {
		SCOPED_TRACE(duringTheQuestion ? "during the question asked again" : "while the caller saves");
		const std::string t = duringTheQuestion ? "q" : "s";
		m_dir.write(t + "/u/materials/brick.m6", "the user's brick");
		m_dir.write(t + "/shared/brick.m6", "shared brick");
		m_dir.write(t + "/shared/render.m6", "shared render");
		const auto shared = treeOf(m_dir.path(t + "/shared"));
		const QString materials = path(t + "/u/materials");
		auto swap = [&]() {
			ASSERT_TRUE(QDir().rename(materials, path(t + "/u/materials.old")));
			fs::create_directory_symlink(m_dir.path(t + "/shared"), m_dir.path(t + "/u/materials"));
		};
		m_critical.clear();
		m_questions.clear();
		Panelo::Dialogs::hooks().question = [&](QWidget *, const QString & title, const QString & text) {
			m_questions << title + "|" + text;
			if (duringTheQuestion && m_questions.size() == 2)
				swap();
			return true;
		};
		QString projectFile;
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path(t + "/u"), projectFile, true, [&]() {
			if (duringTheQuestion)
				m_dir.write(t + "/u/materials/render.m6", "the user's render");	// asked about again
			else
				swap();
			return true;
		}));
		EXPECT_EQ(duringTheQuestion ? 2 : 1, m_questions.size()) << m_questions.join("\n").toStdString();
		expectRefusedWithAReason(package, "'" + path(t + "/u/materials") + "' is a link leading out of the folder");
		EXPECT_EQ(shared, treeOf(m_dir.path(t + "/shared")));
		EXPECT_EQ("the user's brick", fileContents(m_dir.path(t + "/u/materials.old/brick.m6")));
		EXPECT_FALSE(QFileInfo::exists(path(t + "/u/wall.k6p")));
	}
}


// A file an interrupted extraction made and the user changed since is the user's: the put-back
// keeps it (naming it), and removes the files made that are unchanged.
TEST_F(KorProjectPackageTest, PutBackRemovesOnlyTheFilesMadeThatAreUnchanged) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	writeArchive(path("other.kpp"), { { "Other.kpj", "another project", false } });
	m_dir.write("K/notes.txt", "the user's notes");
	m_dir.write("K/materials/brick.m6", "the user's brick");
	const pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		KorProjectPackage::ExtractionUndo held;
		QString projectFile;
		const bool ok = KorProjectPackage::extractProjectPackage(nullptr, package, path("K"), projectFile, false,
			std::function<bool()>(), &held) && held.pending();
		::_exit(ok ? 0 : 1);
	}
	int status = -1;
	ASSERT_EQ(child, ::waitpid(child, &status, 0));
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	// the user edits a material the extraction made (the same size, a later time, too)
	m_dir.write("K/materials/new/new.m6", "a NEW material");
	m_questions.clear();
	QString projectFile;
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, path("other.kpp"), path("K"), projectFile, false));
	const QStringList asked = m_questions.filter("was interrupted");
	ASSERT_EQ(1, asked.size()) << m_questions.join("\n").toStdString();
	EXPECT_TRUE(asked.front().contains("materials/new/new.m6 (made by it and changed since, kept)")) << asked.front().toStdString();
	EXPECT_TRUE(asked.front().contains("Flat.kpj (made by it, removed)")) << asked.front().toStdString();
	EXPECT_EQ("a NEW material", fileContents(m_dir.path("K/materials/new/new.m6")));
	EXPECT_FALSE(QFileInfo::exists(path("K/Flat.kpj")));
	EXPECT_EQ("the user's brick", fileContents(m_dir.path("K/materials/brick.m6")));
	EXPECT_EQ("the user's notes", fileContents(m_dir.path("K/notes.txt")));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


namespace {

/*! What lies at a path, without following a link: "absent", "link to <target>", "folder" with
	its files, or "file <permissions> <bytes>". */
std::string placeState(const std::string & path) {
	std::error_code ec;
	const fs::file_status status = fs::symlink_status(path, ec);
	if (ec || !fs::exists(status))
		return "absent";
	if (fs::is_symlink(status))
		return "link to " + fs::read_symlink(path).string();
	if (fs::is_directory(status)) {
		std::string text = "folder";
		for (const std::string & name : namesIn(path))
			text += " " + name + "=" + fileContents(path + "/" + name);
		return text;
	}
	return "file " + std::to_string(int(status.permissions() & fs::perms::mask)) + " " + fileContents(path);
}

/*! Every path below dir with what lies there (placeState()), links not followed, but for the
	staging folders and the paths skip accepts. */
std::map<std::string, std::string> userFolder(const std::string & dir, const std::function<bool(const std::string &)> & skip) {
	std::map<std::string, std::string> tree;
	for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
		const std::string rel = fs::relative(it->path(), dir).generic_string();
		const bool folder = it->is_directory() && !it->is_symlink();
		if (rel.rfind(".k6pp-extract-", 0) == 0 || skip(rel)) {
			if (folder && !skip(rel + "/"))
				it.disable_recursion_pending();
			continue;
		}
		tree[rel] = folder ? std::string("folder") : placeState(it->path().string());
	}
	return tree;
}

void writeFile(const std::string & path, const std::string & bytes) {
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << bytes;
}

/*! A change the user (or another program) makes to a file of the target while an extraction
	can still be taken back. */
struct PlaceChange {
	const char *	label;
	/*! False for a change that needs a file (the place of a file the extraction removed is empty). */
	bool			onEmptyPlace;
	std::function<void(const std::string & path)>	apply;
};

const std::vector<PlaceChange> & placeChanges() {
	static const std::vector<PlaceChange> changes = {
		{ "unchanged", true, [](const std::string &) {} },
		{ "other bytes", true, [](const std::string & p) { writeFile(p, "the user's own bytes, longer than those before"); } },
		{ "the same size and time", false, [](const std::string & p) {
			const auto time = fs::last_write_time(p);
			std::string bytes = fileContents(p);
			for (char & c : bytes)
				c = c == 'X' ? 'Y' : 'X';
			writeFile(p, bytes);
			fs::last_write_time(p, time); } },
		{ "a link to the same bytes", true, [](const std::string & p) {
			writeFile(p + ".elsewhere", fs::exists(p) ? fileContents(p) : std::string("the user's linked file"));
			std::error_code ec;
			fs::remove(p, ec);
			fs::create_symlink(fs::path(p).filename().string() + ".elsewhere", p); } },
		{ "a folder", true, [](const std::string & p) {
			std::error_code ec;
			fs::remove(p, ec);
			fs::create_directory(p);
			writeFile(p + "/inside.txt", "the user's file in it"); } },
		{ "deleted", false, [](const std::string & p) { fs::remove(p); } },
		{ "read-only", false, [](const std::string & p) {
			fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); } },
	};
	return changes;
}

} // namespace


// Every road that takes an extraction back (the caller's undo, the put-back of an interrupted
// extraction offered by the next one, the undo of a move cancelled midway) removes a file the
// extraction made, and puts old contents back, only while the place holds exactly what the
// extraction left there; a file made, replaced or removed whose place anybody changed since
// (whenever: before the undo, before or while the put-back question is up, during the move)
// stays as it is and is named, the old contents stay in the staging folder. Everything else
// is taken back.
TEST_F(KorProjectPackageTest, TakingAnExtractionBackKeepsWhatWasChangedSince) {
	enum Road { CallersUndo, PutBackAfterCrash, PutBackChangedDuringItsQuestion, CancelledWhileMovingIn };
	const struct { Road road; const char * label; } roads[] = {
		{ CallersUndo, "the caller's undo, changed before it" },
		{ PutBackAfterCrash, "the put-back of a crashed extraction, changed before the next extraction" },
		{ PutBackChangedDuringItsQuestion, "the put-back of a crashed extraction, changed while its question is up" },
		{ CancelledWhileMovingIn, "the undo of a move cancelled midway, changed during the move" },
	};
	enum Target { Made, Replaced, Removed };
	const struct { Target target; const char * label; const char * file; } targets[] = {
		{ Made, "a file made", "materials/new/new.m6" },
		{ Replaced, "a file replaced", "notes.txt" },
		{ Removed, "a file removed", "wall.rps" },
	};
	const std::vector<Entry> entries = { { "wall.k6p", PACKED_PROJECT, false }, { "notes.txt", "the package's notes", false },
		{ "materials/brick.m6", "the package's brick", false }, { "materials/new/new.m6", "the package's new material", false } };
	writeArchive(path("other.kpp"), { { "Other.kpj", "another project", false } });
	int n = 0;
	for (const auto & road : roads)
		for (const auto & target : targets)
			for (const PlaceChange & change : placeChanges()) {
				if (target.target == Removed && !change.onEmptyPlace)
					continue;
				SCOPED_TRACE(std::string(road.label) + "; " + target.label + ", " + change.label);
				const std::string t = "tb" + std::to_string(n++);
				const std::string file = m_dir.path(t + "/" + target.file);
				m_dir.write(t + "/notes.txt", "the user's notes");
				m_dir.write(t + "/materials/brick.m6", "the user's brick");
				m_dir.write(t + "/wall.rps", "the user's sketch");
				const bool unchanged = std::string(change.label) == "unchanged";
				// the changed place and what it holds, the folders on its way (which it keeps) and the
				// file a link leads to are the user's; "<folder>/" asks whether to look into it
				auto skip = [&](const std::string & rel) {
					const std::string changed = target.file;
					if (unchanged)
						return false;
					if (!rel.empty() && rel.back() == '/')
						return changed.rfind(rel, 0) == 0;
					return rel == changed || rel.rfind(changed + "/", 0) == 0 || changed.rfind(rel + "/", 0) == 0
						|| rel == changed + ".elsewhere";
				};
				const auto before = userFolder(m_dir.path(t), skip);
				const std::string original = placeState(file);
				// the entry changed comes first: moved in first, it is in place while the others are moved
				std::vector<Entry> packed;
				for (const Entry & e : entries)
					if (e.name == target.file)
						packed.push_back(e);
				for (const Entry & e : entries)
					if (e.name != target.file)
						packed.push_back(e);
				const QString package = path(t + ".k6pp");
				writeArchive(package, packed);

				std::string changedState;
				auto applyChange = [&]() {
					change.apply(file);
					changedState = placeState(file);
				};
				m_critical.clear();
				m_questions.clear();
				// the put-back question of an interrupted extraction is answered Yes (and, on that road,
				// the change made while it is up), every other question Yes
				QStringList asked;
				auto answer = [&](const QString & text) {
					if (!text.contains("was interrupted"))
						return true;
					asked << text;
					if (road.road == PutBackChangedDuringItsQuestion)
						applyChange();
					return true;
				};
				Panelo::Dialogs::hooks().question = [&](QWidget *, const QString &, const QString & text) {
					return answer(text); };
				Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
					auto * box = qobject_cast<QMessageBox *>(&d);
					return int(box != nullptr && answer(box->text() + "\n" + box->detailedText()) ? QMessageBox::Yes : QMessageBox::No);
				};
				QStringList named;		// what the road named as kept
				QString projectFile;
				if (road.road == CallersUndo) {
					KorProjectPackage::ExtractionUndo held;
					ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path(t), projectFile, true,
						std::function<bool()>(), &held));
					applyChange();
					const bool complete = held.undo();
					named = held.changedSince();
					EXPECT_EQ(named.isEmpty(), complete);
				}
				else if (road.road == CancelledWhileMovingIn) {
					// the move has begun once the journal of what it made is there; every step waits
					// long enough for the next one to let the timer in
					QTimer timer;
					bool acted = false;
					QObject::connect(&timer, &QTimer::timeout, [&]() {
						if (acted)
							return;
						const bool inPlace = target.target == Made ? fs::exists(fs::symlink_status(file))
							: target.target == Replaced ? fileContents(file) == "the package's notes" : !fs::exists(file);
						if (!inPlace) {
							for (const std::string & name : namesIn(m_dir.path(t)))
								if (name.rfind(".k6pp-extract-", 0) == 0 && fs::exists(m_dir.path(t + "/" + name + "/made")))
									std::this_thread::sleep_for(std::chrono::milliseconds(60));
							return;
						}
						acted = true;
						applyChange();
						for (QWidget * w : QApplication::topLevelWidgets())
							if (auto * progress = qobject_cast<QProgressDialog *>(w))
								progress->cancel();
					});
					timer.start(0);
					EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path(t), projectFile, true));
					timer.stop();
					ASSERT_TRUE(acted);
					named = m_critical;
				}
				else {
					// an editor holds the extraction and dies (a child process of the test)
					const pid_t child = ::fork();
					ASSERT_GE(child, 0);
					if (child == 0) {
						KorProjectPackage::ExtractionUndo held;
						const bool ok = KorProjectPackage::extractProjectPackage(nullptr, package, path(t), projectFile, true,
							std::function<bool()>(), &held) && held.pending();
						::_exit(ok ? 0 : 1);
					}
					int status = -1;
					ASSERT_EQ(child, ::waitpid(child, &status, 0));
					ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
					if (road.road == PutBackAfterCrash)
						applyChange();
					EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, path("other.kpp"), path(t), projectFile, false))
						<< m_critical.join("\n").toStdString();
					QFile::remove(path(t + "/Other.kpj"));
					ASSERT_EQ(1, asked.size());
					const QString relative = target.file;
					if (road.road == PutBackAfterCrash) {
						// the question says what stays
						const bool listed = asked.front().contains(relative + " (");
						EXPECT_EQ(!(target.target == Made && std::string(change.label) == "deleted"), listed)
							<< asked.front().toStdString();
						if (listed) {
							EXPECT_EQ(!unchanged, asked.front().contains(relative + " (made by it and changed since, kept)")
								|| asked.front().contains(relative + " (changed since, kept")) << asked.front().toStdString();
						}
						EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
						if (!unchanged && listed)
							named << relative;
					}
					else
						named = m_critical;
				}

				// the other files are taken back, as the user had them
				EXPECT_EQ(before, userFolder(m_dir.path(t), skip));
				const bool namedExpected = !unchanged && !(target.target == Made && std::string(change.label) == "deleted");
				EXPECT_EQ(namedExpected, named.join("\n").contains(q(target.file))) << named.join("\n").toStdString();
				if (unchanged) {
					EXPECT_EQ(target.target == Made ? std::string("absent") : original, placeState(file));
					continue;
				}
				// the change stays as it was made; the old contents of its place are kept
				EXPECT_EQ(changedState, placeState(file));
				if (target.target != Made) {
					bool oldContentsKept = false;
					for (const fs::directory_entry & e : fs::recursive_directory_iterator(m_dir.path(t)))
						oldContentsKept = oldContentsKept || (e.is_regular_file() && !e.is_symlink()
							&& e.path().generic_string().find("/.k6pp-extract-") != std::string::npos
							&& e.path().filename() == fs::path(target.file).filename()
							&& "file " + std::to_string(int(e.status().permissions() & fs::perms::mask)) + " "
								+ fileContents(e.path().string()) == original);
					EXPECT_TRUE(oldContentsKept);
				}
			}
	// no other question was asked in the end: the kept old contents are not offered again
	m_questions.clear();
	for (int i = 0; i < n; ++i) {
		QString projectFile;
		const std::string t = "tb" + std::to_string(i);
		if (!fs::exists(m_dir.path(t)))
			continue;
		Panelo::Dialogs::hooks().question = [&](QWidget *, const QString & title, const QString & text) {
			m_questions << title + "|" + text;
			return true;
		};
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			auto * box = qobject_cast<QMessageBox *>(&d);
			if (box != nullptr)
				m_questions << box->text();
			return int(QMessageBox::No);
		};
		EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, path("other.kpp"), path(t), projectFile, false));
	}
	EXPECT_TRUE(m_questions.filter("was interrupted").isEmpty()) << m_questions.filter("was interrupted").join("\n").toStdString();
}


// The folder copy (the welcome examples) takes a copy cancelled midway back by the same rule: a
// file of the earlier copy that the user edited after the copy had replaced it stays as edited,
// the reason names it and the folder keeping its old contents; the other files are as they were.
TEST_F(KorProjectPackageTest, FolderCopyCancelledMidwayKeepsAFileEditedMeanwhile) {
	m_dir.write("example/a.txt", "the example's a");
	m_dir.write("example/b.txt", "the example's b");
	m_dir.write("example/c.txt", "the example's c");
	m_dir.write("copy/a.txt", "the user's earlier a");
	m_dir.write("copy/b.txt", "the user's earlier b");
	const std::string edited = m_dir.path("copy/a.txt");
	QTimer timer;
	bool acted = false;
	QObject::connect(&timer, &QTimer::timeout, [&]() {
		if (acted)
			return;
		if (fileContents(edited) != "the example's a") {
			// every step of the move waits long enough for the next one to let the timer in
			std::this_thread::sleep_for(std::chrono::milliseconds(60));
			return;
		}
		acted = true;
		writeFile(edited, "the user's edit of the example's a");
		for (QWidget * w : QApplication::topLevelWidgets())
			if (auto * progress = qobject_cast<QProgressDialog *>(w))
				progress->cancel();
	});
	timer.start(0);
	QString reason;
	EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("example"), path("copy"), reason));
	timer.stop();
	ASSERT_TRUE(acted);
	EXPECT_EQ("the user's edit of the example's a", fileContents(edited));
	EXPECT_EQ("the user's earlier b", fileContents(m_dir.path("copy/b.txt")));
	EXPECT_FALSE(fs::exists(m_dir.path("copy/c.txt")));
	EXPECT_TRUE(reason.startsWith("The copy was cancelled.\n")) << reason.toStdString();
	EXPECT_TRUE(reason.contains("changed after they had been put in place and are kept as they are:\n'" + q(edited) + "'"))
		<< reason.toStdString();
	const QRegularExpressionMatch kept = QRegularExpression("stay in the folder '([^']*)'").match(reason);
	ASSERT_TRUE(kept.hasMatch()) << reason.toStdString();
	EXPECT_EQ("the user's earlier a", fileContents(kept.captured(1).toStdString() + "/replaced/a.txt"));
}


// The folders made for an extraction go again when it does not happen; one that cannot go (the
// folder holding it was made read-only meanwhile) is named, whether the user cancelled at the
// last word or the extraction failed while moving in.
TEST_F(KorProjectPackageTest, FoldersMadeForAnExtractionThatCannotGoAreNamed) {
	const QString package = path("plain.k6pp");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false }, { "materials/brick.m6", "brick", false } });
	const struct { const char * label; bool goOn; const char * title; } cases[] = {
		{ "cancelled before writing", false, "Import project package|" },
		{ "failed while moving in", true, "Import error|Cannot extract project package '" },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		const std::string parent = "case" + std::to_string(n++);
		fs::create_directories(m_dir.path(parent));
		const QString target = path(parent + "/made/deeper");
		std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
		std::unique_ptr<EditorTest::FileSizeLimit> full;
		const auto beforeWriting = [&]() {
			readOnly.reset(new KorvinaTest::ReadOnlyFolder(m_dir.path(parent + "/made")));
			if (c.goOn)
				full.reset(new EditorTest::FileSizeLimit(0));
			return c.goOn;
		};
		m_critical.clear();
		QString projectFile;
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, target, projectFile, true, beforeWriting));
		full.reset();
		ASSERT_TRUE(readOnly != nullptr);
		if (!readOnly->holds())
			GTEST_SKIP() << "the folder cannot be made read-only for this user";
		readOnly.reset();
		ASSERT_EQ(1, m_critical.size()) << m_critical.join("\n").toStdString();
		EXPECT_TRUE(m_critical.front().startsWith(c.title)) << m_critical.front().toStdString();
		EXPECT_TRUE(m_critical.front().endsWith("These empty folders made for it could not be removed (is the folder "
			"holding them read-only?):\n'" + target + "'")) << m_critical.front().toStdString();
		EXPECT_TRUE(QDir(target).isEmpty());
	}
}


namespace {

/*! The staging folders an extraction left in the folder. */
std::vector<std::string> stagingFoldersIn(const std::string & dir) {
	std::vector<std::string> found;
	for (const std::string & name : namesIn(dir))
		if (name.rfind(".k6pp-extract-", 0) == 0)
			found.push_back(dir + "/" + name);
	return found;
}

} // namespace


// An editor dies while it holds an extraction, after the user renamed the folder: the next
// extraction into the folder at its new place offers to take it back, as it would at the old
// place. A folder copied elsewhere (the copy of a staging folder is another folder) is not taken
// for one of ours, nor is a staging folder moved alone out of its target into another folder:
// they are neither offered nor removed.
TEST_F(KorProjectPackageTest, AnInterruptedExtractionFollowsItsRenamedFolder) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	writeArchive(path("other.kpp"), { { "Other.kpj", "another project", false } });
	enum Move { Renamed, Copied, StagingAlone };
	const struct { Move move; const char * label; const char * name; } moves[] = {
		{ Renamed, "renamed", "renamed" },
		{ Copied, "copied, the original removed", "copied" },
		{ StagingAlone, "the staging folder alone moved into a subfolder", "alone" },
	};
	for (const auto & move : moves) {
		SCOPED_TRACE(move.label);
		const std::string t = move.name;
		m_dir.write(t + "/notes.txt", "the user's notes");
		m_dir.write(t + "/materials/brick.m6", "the user's brick");
		const auto before = treeOf(m_dir.path(t));
		// where the next extraction goes: the folder where the staging folder lies now
		const std::string now = move.move == StagingAlone ? m_dir.path(t + "/materials") : m_dir.path(t + "-now");
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			KorProjectPackage::ExtractionUndo held;
			QString projectFile;
			bool ok = KorProjectPackage::extractProjectPackage(nullptr, package, path(t), projectFile, false,
				std::function<bool()>(), &held) && held.pending();
			std::error_code ec;
			if (move.move == Copied) {
				fs::copy(m_dir.path(t), now, fs::copy_options::recursive, ec);
				ok = ok && !ec && fs::remove_all(m_dir.path(t), ec) > 0;
			}
			else if (move.move == Renamed)
				fs::rename(m_dir.path(t), now, ec);
			else
				for (const std::string & staging : stagingFoldersIn(m_dir.path(t)))
					fs::rename(staging, now + "/" + fs::path(staging).filename().string(), ec);
			::_exit(ok && !ec ? 0 : 1);
		}
		int status = -1;
		ASSERT_EQ(child, ::waitpid(child, &status, 0));
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		ASSERT_EQ(1u, stagingFoldersIn(now).size());
		const auto crashed = treeOf(now);
		m_questions.clear();
		m_answerYes = true;
		QString projectFile;
		EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, path("other.kpp"), q(now), projectFile, false));
		QFile::remove(q(now + "/Other.kpj"));
		const QStringList asked = m_questions.filter("was interrupted");
		if (move.move != Renamed) {
			EXPECT_TRUE(asked.isEmpty()) << asked.join("\n").toStdString();
			EXPECT_EQ(crashed, treeOf(now));
			continue;
		}
		ASSERT_EQ(1, asked.size()) << m_questions.join("\n").toStdString();
		EXPECT_TRUE(asked.front().contains("into '" + q(now) + "' was interrupted")) << asked.front().toStdString();
		EXPECT_EQ(before, treeOf(now));
	}
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


// While an extraction is held, the user renames its folder and makes a new one of the old name:
// the guard against a second extraction goes with the folder. Another extraction into the renamed
// folder is refused; one into the new folder of the old name goes ahead.
TEST_F(KorProjectPackageTest, TheGuardOfAHeldExtractionFollowsItsRenamedFolder) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	writeArchive(path("other.k6pp"), { { "other.k6p", PACKED_PROJECT, false } });
	m_dir.write("u/notes.txt", "the user's notes");
	m_answerYes = true;
	KorProjectPackage::ExtractionUndo held;
	QString projectFile;
	ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("u"), projectFile, false,
		std::function<bool()>(), &held));
	fs::rename(m_dir.path("u"), m_dir.path("u2"));
	fs::create_directory(m_dir.path("u"));

	m_critical.clear();
	EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, path("other.k6pp"), path("u2"), projectFile, true));
	ASSERT_EQ(1, m_critical.size());
	EXPECT_TRUE(m_critical.front().contains("has not ended yet")) << m_critical.front().toStdString();
	EXPECT_FALSE(fs::exists(m_dir.path("u2/other.k6p")));

	m_critical.clear();
	EXPECT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, path("other.k6pp"), path("u"), projectFile, true))
		<< m_critical.join("\n").toStdString();
	EXPECT_TRUE(fs::exists(m_dir.path("u/other.k6p")));

	EXPECT_TRUE(held.undo());
	EXPECT_EQ(path("u2"), held.targetDir());
	EXPECT_EQ("the user's notes", fileContents(m_dir.path("u2/notes.txt")));
	EXPECT_TRUE(stagingFoldersIn(m_dir.path("u2")).empty());
}


// The user moves the hidden staging folder alone (into a subfolder) while the extraction is held:
// the target is followed on its own. Undo puts the old contents back from where the staging
// folder lies now; keep removes it from there; both name the target where it is.
TEST_F(KorProjectPackageTest, AStagingFolderMovedAloneIsFollowedApartFromItsTarget) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	m_answerYes = true;
	for (const bool keep : { false, true }) {
		SCOPED_TRACE(keep ? "keep" : "undo");
		const std::string t = keep ? "keep" : "undo";
		m_dir.write(t + "/notes.txt", "the user's notes");
		m_dir.write(t + "/materials/brick.m6", "the user's brick");
		const auto before = treeOf(m_dir.path(t));
		KorProjectPackage::ExtractionUndo held;
		ASSERT_TRUE(extractHeld(package, path(t), held));
		auto extracted = treeOf(m_dir.path(t));
		for (auto it = extracted.begin(); it != extracted.end(); )
			it = it->first.find(".k6pp-extract-") != std::string::npos ? extracted.erase(it) : std::next(it);
		const std::vector<std::string> staging = stagingFoldersIn(m_dir.path(t));
		ASSERT_EQ(1u, staging.size());
		fs::rename(staging.front(), m_dir.path(t + "/materials/") + fs::path(staging.front()).filename().string());
		if (keep)
			held.keep();
		else
			EXPECT_TRUE(held.undo()) << held.changedSince().join(",").toStdString();
		EXPECT_FALSE(held.folderLost());
		EXPECT_EQ(path(t), held.targetDir());
		EXPECT_EQ(keep ? extracted : before, treeOf(m_dir.path(t)));
	}
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


namespace {

/*! A chain of folders below a folder whose path is longer than a path may be (PATH_MAX), made and
	removed through folder handles. */
class DeepFolders {
public:
	explicit DeepFolders(const std::string & top) {
		m_fds.push_back(::open(top.c_str(), O_RDONLY | O_DIRECTORY));
		while (m_fds.back() >= 0 && m_length <= PATH_MAX + 256) {
			const std::string name = "d" + std::to_string(m_fds.size()) + std::string(240, 'x');
			if (::mkdirat(m_fds.back(), name.c_str(), 0700) != 0)
				break;
			m_fds.push_back(::openat(m_fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
			m_names.push_back(name);
			m_length += name.size() + 1;
		}
	}
	~DeepFolders() {
		for (std::size_t i = m_names.size(); i-- > 0; ) {
			::close(m_fds[i + 1]);
			::unlinkat(m_fds[i], m_names[i].c_str(), AT_REMOVEDIR);
		}
		::close(m_fds.front());
	}
	bool made() const { return m_length > PATH_MAX && m_fds.back() >= 0; }
	/*! Moves the folder (a path) into the deepest folder, or back. */
	bool moveIn(const std::string & folder, const std::string & name) const {
		return ::renameat(AT_FDCWD, folder.c_str(), m_fds.back(), name.c_str()) == 0;
	}
	bool moveOut(const std::string & name, const std::string & folder) const {
		return ::renameat(m_fds.back(), name.c_str(), AT_FDCWD, folder.c_str()) == 0;
	}

private:
	std::vector<int>			m_fds;
	std::vector<std::string>	m_names;
	std::size_t					m_length = 0;
};

} // namespace


// The folder is moved, while its extraction is held, to a place whose path is too long to be
// told: it is not taken for removed. Nothing is taken back nor removed, and the extraction names
// the folder as existing with a path too long, and the hidden folder holding the old contents.
TEST_F(KorProjectPackageTest, AFolderMovedWhereItsPathIsTooLongIsNamedSo) {
	const QString package = path("Flat.kpp");
	writeVersion5Package(package);
	m_answerYes = true;
	for (const bool keep : { false, true }) {
		SCOPED_TRACE(keep ? "keep" : "undo");
		const std::string t = keep ? "keep" : "undo";
		m_dir.write(t + "/notes.txt", "the user's notes");
		fs::create_directories(m_dir.path(t + "-deep"));
		DeepFolders chain(m_dir.path(t + "-deep"));
		ASSERT_TRUE(chain.made());
		KorProjectPackage::ExtractionUndo held;
		ASSERT_TRUE(extractHeld(package, path(t), held));
		const auto extracted = treeOf(m_dir.path(t));
		ASSERT_TRUE(chain.moveIn(m_dir.path(t), "u"));
		if (keep)
			held.keep();
		else {
			EXPECT_FALSE(held.undo());
			EXPECT_EQ(QStringList({ path(t + "/notes.txt") }), held.notRestored());
		}
		EXPECT_TRUE(held.folderLost());
		EXPECT_TRUE(held.pathTooLong());
		EXPECT_TRUE(QFileInfo(held.keptIn()).fileName().startsWith(".k6pp-extract-")) << held.keptIn().toStdString();
		ASSERT_TRUE(chain.moveOut("u", m_dir.path(t)));
		EXPECT_EQ(extracted, treeOf(m_dir.path(t)));
	}
}


// A source folder that is gone by the time of the copy (moved while a question was up) copies
// nothing and says so: no empty target folder is made and no success is reported.
TEST_F(KorProjectPackageTest, CopyFromAFolderThatIsGoneMakesNothing) {
	QString reason;
	EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("gone"), path("d/copy"), reason));
	EXPECT_EQ(reason, "The folder '" + path("gone") + "' to copy from does not exist (any more): nothing was copied.");
	EXPECT_FALSE(QFileInfo::exists(path("d")));
	m_dir.write("plain", "a file, no folder");
	EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("plain"), path("d/copy"), reason));
	EXPECT_FALSE(QFileInfo::exists(path("d")));
}


// An entry whose unpacked path passes the file system's limit only just is refused before the
// question when the old contents of the user's file it replaces would be kept at a path one byte
// too long (the staging folder's "replaced" is longer than its "entries"), on the roads of both
// package versions; one byte shorter, it replaces the user's file as agreed.
TEST_F(KorProjectPackageTest, AnEntryIsRefusedBeforeTheQuestionWhenItsKeptOldContentsPassThePathLimit) {
	m_answerYes = true;
	for (const bool version6 : { true, false }) {
		for (const int shorter : { 0, 1 }) {
			SCOPED_TRACE(std::string(version6 ? "k6pp" : "kpp") + ", " + std::to_string(shorter) + " byte(s) below");
			m_critical.clear();
			m_questions.clear();
			fs::remove_all(m_dir.path("t"));
			m_dir.write("t/notes.txt", "the user's notes");
			// "<t>/.k6pp-extract-XXXXXX/entries/<name>" of PATH_MAX - 1 - shorter bytes
			const int staging = int(QFile::encodeName(path("t")).size()) + 1 + 14 + 6 + int(qstrlen("/entries/"));
			const int length = PATH_MAX - 1 - shorter - staging;
			std::string name;
			while (int(name.size()) + 201 < length)
				name += std::string(200, 'd') + "/";
			name += std::string(std::size_t(length) - name.size(), 'f');
			ASSERT_EQ(std::size_t(length), name.size());
			m_dir.write("t/" + name, "the user's deep file");
			const auto before = treeOf(m_dir.path("t"));
			const QString package = path(version6 ? "p.k6pp" : "p.kpp");
			if (version6)
				writeRawArchive(package, { { "wall.k6p", PACKED_PROJECT }, { QByteArray::fromStdString(name), "the package's deep file" } });
			else
				writeArchive(package, { { "Flat.kpj", "the package's project", false },
					{ QString::fromStdString(name), "the package's deep file", false } });
			QString projectFile;
			auto held = std::make_unique<KorProjectPackage::ExtractionUndo>();
			const bool extracted = KorProjectPackage::extractProjectPackage(nullptr, package, path("t"), projectFile,
				version6, std::function<bool()>(), version6 ? nullptr : held.get());
			if (shorter == 0) {
				EXPECT_FALSE(extracted);
				expectRefusedWithAReason(package, "makes a path longer than the file system takes");
				EXPECT_TRUE(m_critical.join("").contains("fff'")) << m_critical.join("\n").toStdString();
				EXPECT_TRUE(m_questions.isEmpty()) << m_questions.join("\n").toStdString();
				EXPECT_EQ(before, treeOf(m_dir.path("t")));
			}
			else {
				EXPECT_TRUE(extracted) << m_critical.join("\n").toStdString();
				EXPECT_EQ(1, m_questions.size());
				EXPECT_EQ("the package's deep file", fileContents(m_dir.path("t/" + name)));
			}
			held.reset();
		}
	}
}


// A folder copy onto its own source (the target the source itself, through a link, or a folder
// within it) is refused and changes nothing; a source held when the user was asked and replaced
// since (by a link to another folder, or by a link to itself moved) copies nothing either.
TEST_F(KorProjectPackageTest, FolderCopyRefusesItsOwnSourceAndASourceReplacedSinceItWasHeld) {
	m_dir.write("ex/src/Wall1D.k6p", "the example's project");
	m_dir.write("ex/src/materials/Brick.m6", "the example's brick");
	m_dir.write("other/secret.txt", "the user's secret");
	fs::create_directory_symlink(m_dir.path("ex"), m_dir.path("linkToEx"));
	const auto source = treeOf(m_dir.path("ex"));
	for (const char * target : { "ex/src", "linkToEx/src", "ex/src/materials/copy", "linkToEx/src/new/copy" }) {
		SCOPED_TRACE(target);
		QString reason;
		EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("ex/src"), path(target), reason));
		EXPECT_TRUE(reason.contains("copied from, or lies within it: nothing was copied")) << reason.toStdString();
		EXPECT_EQ(source, treeOf(m_dir.path("ex")));
	}

	const struct { const char * what; const char * linkTo; } swaps[] = {
		{ "a link to another folder", "other" },
		{ "a link to itself moved", "ex/moved" },
	};
	for (const auto & c : swaps) {
		SCOPED_TRACE(c.what);
		fs::remove_all(m_dir.path("d"));
		const KorFollowedFolder held(path("ex/src"));
		fs::rename(m_dir.path("ex/src"), m_dir.path("ex/moved"));
		fs::create_directory_symlink(m_dir.path(c.linkTo), m_dir.path("ex/src"));
		QString reason;
		EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("ex/src"), path("d/copy"), reason, &held));
		EXPECT_TRUE(reason.contains("was replaced (by another folder or a link) while a question was open"))
			<< reason.toStdString();
		EXPECT_FALSE(QFileInfo::exists(path("d")));
		fs::remove(m_dir.path("ex/src"));
		fs::rename(m_dir.path("ex/moved"), m_dir.path("ex/src"));
		// unchanged, the held source copies
		EXPECT_TRUE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("ex/src"), path("d/copy"), reason, &held))
			<< reason.toStdString();
		EXPECT_EQ("the example's brick", fileContents(m_dir.path("d/copy/materials/Brick.m6")));
	}
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
}


// A folder that cannot be made for a copy or an extraction is named with the system's reason,
// not a guess: below a link leading nowhere, below a file; nothing is made on either road.
TEST_F(KorProjectPackageTest, AFolderThatCannotBeMadeIsNamedWithTheTrueReason) {
	m_dir.write("src/notes.txt", "the source's notes");
	m_dir.write("plain", "a file, no folder");
	fs::create_directory_symlink(m_dir.path("nowhere"), m_dir.path("dangling"));
	const QString package = path("p.k6pp");
	writeRawArchive(package, { { "wall.k6p", PACKED_PROJECT } });
	const struct { const char * target; QString reason; } cases[] = {
		{ "dangling/sub/copy", "cannot be made: '" + path("dangling") + "' is a link leading nowhere." },
		{ "plain/sub/copy", "The folder '" + path("plain/sub") + "' cannot be made: Not a directory." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.target);
		QString reason;
		EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("src"), path(c.target), reason));
		EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
		m_critical.clear();
		QString projectFile;
		EXPECT_FALSE(KorProjectPackage::extractProjectPackage(nullptr, package, path(c.target), projectFile, true));
		expectRefusedWithAReason(package, c.reason);
		EXPECT_FALSE(fs::exists(m_dir.path("nowhere")));
		EXPECT_EQ("a file, no folder", fileContents(m_dir.path("plain")));
	}
}


// A folder copy reads its source without following links: an entry swapped while the copy runs
// (a sub-folder for a link to the user's other folder, with the same names or others, or for
// another folder renamed in; a file for a link) is refused with that reason, and nothing of the
// target is made; a link already in the source is refused before anything is made.
TEST_F(KorProjectPackageTest, FolderCopyRefusesASourceEntrySwappedWhileItIsCopied) {
	const int filler = 2000;		// copied first, long enough for the swap to come in between
	for (int i = 0; i < filler; ++i)
		m_dir.write("src/a_data/f" + std::to_string(10000 + i), "filler");
	m_dir.write("src/z_sub/z.txt", "the example's z");
	m_dir.write("other/z.txt", "the user's secret");
	m_dir.write("others/y.txt", "the user's other secret");
	m_dir.write("renamed/z.txt", "the user's renamed-in secret");
	const struct { const char * what; std::function<void()> swap; std::function<void()> back; } cases[] = {
		{ "a sub-folder a link to a folder with the same names", [&] {
			fs::rename(m_dir.path("src/z_sub"), m_dir.path("z_moved"));
			fs::create_directory_symlink(m_dir.path("other"), m_dir.path("src/z_sub")); }, [&] {
			fs::remove(m_dir.path("src/z_sub"));
			fs::rename(m_dir.path("z_moved"), m_dir.path("src/z_sub")); } },
		{ "a sub-folder a link to a folder with other names", [&] {
			fs::rename(m_dir.path("src/z_sub"), m_dir.path("z_moved"));
			fs::create_directory_symlink(m_dir.path("others"), m_dir.path("src/z_sub")); }, [&] {
			fs::remove(m_dir.path("src/z_sub"));
			fs::rename(m_dir.path("z_moved"), m_dir.path("src/z_sub")); } },
		{ "a sub-folder replaced by another folder", [&] {
			fs::rename(m_dir.path("src/z_sub"), m_dir.path("z_moved"));
			fs::rename(m_dir.path("renamed"), m_dir.path("src/z_sub")); }, [&] {
			fs::rename(m_dir.path("src/z_sub"), m_dir.path("renamed"));
			fs::rename(m_dir.path("z_moved"), m_dir.path("src/z_sub")); } },
		{ "a file a link", [&] {
			fs::rename(m_dir.path("src/z_sub/z.txt"), m_dir.path("z_moved.txt"));
			fs::create_symlink(m_dir.path("other/z.txt"), m_dir.path("src/z_sub/z.txt")); }, [&] {
			fs::remove(m_dir.path("src/z_sub/z.txt"));
			fs::rename(m_dir.path("z_moved.txt"), m_dir.path("src/z_sub/z.txt")); } },
	};
	const auto others = treeOf(m_dir.path("other")), renamed = treeOf(m_dir.path("renamed"));
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		fs::remove_all(m_dir.path("d"));
		std::atomic<bool> done(false), swapped(false);
		// the swap comes once the copy has staged its first file
		std::thread swapper([&] {
			while (!done) {
				std::error_code ec;
				for (fs::directory_iterator it(m_dir.path("d/copy"), ec), end; !ec && it != end; it.increment(ec))
					if (it->path().filename().string().rfind(".k6pp-extract-", 0) == 0
						&& fs::exists(it->path() / "entries/a_data/f10000"))
					{
						c.swap();
						swapped = true;
						return;
					}
			}
		});
		QString reason;
		const bool copied = KorProjectPackage::copyFolderAllOrNone(nullptr, path("src"), path("d/copy"), reason);
		done = true;
		swapper.join();
		ASSERT_TRUE(swapped);
		EXPECT_FALSE(copied);
		EXPECT_TRUE(reason.startsWith("The folder '" + path("src") + "' to copy from changed while it was copied"))
			<< reason.toStdString();
		EXPECT_FALSE(fs::exists(m_dir.path("d"))) << reason.toStdString();
		c.back();
		EXPECT_EQ(others, treeOf(m_dir.path("other")));
		EXPECT_EQ(renamed, treeOf(m_dir.path("renamed")));
	}
	// left alone, the same source copies
	QString reason;
	ASSERT_TRUE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("src"), path("d/copy"), reason)) << reason.toStdString();
	EXPECT_EQ("the example's z", fileContents(m_dir.path("d/copy/z_sub/z.txt")));
	EXPECT_EQ(std::size_t(filler), treeOf(m_dir.path("d/copy/a_data")).size());

	// a link in the source, there from the start, is not followed either
	fs::remove_all(m_dir.path("d"));
	fs::create_directory_symlink(m_dir.path("other"), m_dir.path("src/linked"));
	EXPECT_FALSE(KorProjectPackage::copyFolderAllOrNone(nullptr, path("src"), path("d/copy"), reason));
	EXPECT_EQ("'linked' in the folder '" + path("src") + "' to copy from is a link: links are not followed, nothing "
		"was copied.", reason);
	EXPECT_FALSE(fs::exists(m_dir.path("d")));
}


// An export that cannot be written says which package and the system's reason: a full disk while
// the files are gathered (the old package of that name kept, nothing left beside it) never names
// the hidden folder they are gathered in, and a folder of the package that cannot be made is
// named with the reason the system gave, not a later one.
TEST_F(KorProjectPackageTest, ExportFailuresNameThePackageAndTheSystemsReason) {
	struct Case {
		const char *	what;
		const char *	package;	// relative to the scratch folder
		bool			fullDisk;	// else the package's folder lies in a read-only folder
		QString			says;
	};
	const std::vector<Case> cases = {
		{ "full disk over an old package", "full/wall.k6pp", true, q(std::strerror(EFBIG)) },
		{ "its folder in a read-only folder", "locked/new/wall.k6pp", false,
			"The folder '" + path("locked/new") + "' cannot be made: " + q(std::strerror(EACCES)) + "." },
	};
	m_dir.write("full/wall.k6pp", "the old package");
	fs::create_directories(m_dir.path("locked"));
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		const QString package = path(c.package);
		const std::string folder = QFileInfo(package).absolutePath().toStdString();
		const auto before = fs::exists(folder) ? namesIn(folder) : std::vector<std::string>();
		m_critical.clear();
		bool written = true;
		{
			std::unique_ptr<KorvinaTest::FullDisk> full;
			std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
			if (c.fullDisk)
				full.reset(new KorvinaTest::FullDisk(64));
			else {
				readOnly.reset(new KorvinaTest::ReadOnlyFolder(m_dir.path("locked")));
				if (!readOnly->holds())
					continue;
			}
			written = createPackage(package);
		}
		EXPECT_FALSE(written);
		ASSERT_EQ(1, m_critical.size()) << m_critical.join("\n").toStdString();
		const QString & box = m_critical.front();
		EXPECT_TRUE(box.startsWith("Export error|Cannot create project package '" + package + "'")) << box.toStdString();
		EXPECT_TRUE(box.contains(c.says)) << box.toStdString();
		EXPECT_FALSE(box.contains(".k6pp-export-")) << box.toStdString();
		EXPECT_FALSE(box.contains(q(std::strerror(ENOENT)))) << box.toStdString();
		if (c.fullDisk) {
			EXPECT_EQ(before, namesIn(folder));
			EXPECT_EQ("the old package", fileContents(m_dir.path(c.package)));
		}
		else {
			EXPECT_FALSE(fs::exists(folder));
		}
	}
}


// An export refused at the package's own name, or whose package does not fit on the disk once
// gathered (each file fits, the whole package does not), says why; no folder of the name is
// touched and nothing is left beside the package.
TEST_F(KorProjectPackageTest, AnExportThatCannotWriteThePackageSaysWhy) {
	// two files that do not compress, each below the limit, together above it
	std::mt19937 random(17);
	std::string noise(80 * 1024, '\0');
	for (char & c : noise)
		c = char(random() & 0xff);
	m_dir.write("db_materials/brick.m6", noise.substr(0, 40 * 1024));
	m_dir.write("db_materials/spare.m6", noise.substr(40 * 1024));
	m_dir.write("elsewhere/results/keep.txt", "the user's");
	fs::create_directories(m_dir.path("out/pkg.k6pp"));
	fs::create_directory_symlink("../elsewhere/results", m_dir.path("out/lnk.k6pp"));
	ASSERT_EQ(0, ::mkfifo(m_dir.path("out/pipe.k6pp").c_str(), 0600));
	struct Case {
		const char *	what;
		const char *	package;	// relative to the scratch folder
		bool			fullDisk;
		QString			says;
	};
	const std::vector<Case> cases = {
		{ "a folder of that name", "out/pkg.k6pp", false, "The name is that of a folder: choose another name." },
		{ "a link to a folder", "out/lnk.k6pp", false,
		  "The name is a link to the folder '" + path("elsewhere/results") + "': choose another name." },
		{ "the package does not fit", "out/wall.k6pp", true, q(std::strerror(EFBIG)) },
		{ "a FIFO of that name", "out/pipe.k6pp", false, "it is not a regular file" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		const QString package = path(c.package);
		const auto before = namesIn(m_dir.path("out"));
		const auto elsewhere = namesIn(m_dir.path("elsewhere"));
		m_critical.clear();
		bool written = true;
		{
			std::unique_ptr<KorvinaTest::FullDisk> full;
			if (c.fullDisk)
				full.reset(new KorvinaTest::FullDisk(64 * 1024));
			written = createPackage(package);
		}
		EXPECT_FALSE(written);
		ASSERT_EQ(1, m_critical.size()) << m_critical.join("\n").toStdString();
		const QStringList box = m_critical.front().split('\n');
		EXPECT_EQ("Export error|Cannot create project package '" + package + "'.", box.front()) << m_critical.front().toStdString();
		ASSERT_EQ(2, box.size()) << m_critical.front().toStdString();
		EXPECT_TRUE(box[1].contains(c.says)) << box[1].toStdString();
		EXPECT_EQ(before, namesIn(m_dir.path("out")));
		EXPECT_EQ(elsewhere, namesIn(m_dir.path("elsewhere")));
		EXPECT_EQ("the user's", fileContents(m_dir.path("elsewhere/results/keep.txt")));
	}
}


// The user agreed to replace each file as it was when asked: one that the caller's last word (a
// project saved at the close question) wrote, or made, where the package puts a file is asked about
// again, and No then leaves it as written. A file the package does not hold is not asked about.
TEST_F(KorProjectPackageTest, AFileWrittenAfterTheQuestionIsAskedAboutAgain) {
	const QString package = path("p.k6pp");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false }, { "materials/brick.m6", "packed brick", false } });
	struct Case {
		const char *	what;
		const char *	written;	// what the caller writes, relative to the folder; null: nothing
		bool			again;		// the answer to the second question
		int				questions;
		const char *	stays;		// the written file's contents afterwards
	};
	const std::vector<Case> cases = {
		{ "nothing written", nullptr, true, 1, nullptr },
		{ "the agreed file saved again, No", "wall.k6p", false, 2, "saved at the question" },
		{ "the agreed file saved again, Yes", "wall.k6p", true, 2, PACKED_PROJECT },
		{ "a file of the package made, No", "materials/brick.m6", false, 2, "saved at the question" },
		{ "a file the package does not hold", "notes.txt", true, 1, "saved at the question" },
	};
	for (std::size_t i = 0; i < cases.size(); ++i) {
		const Case & c = cases[i];
		SCOPED_TRACE(c.what);
		const std::string u = "again" + std::to_string(i);
		m_dir.write(u + "/wall.k6p", "my project");
		m_questions.clear();
		m_chosen = path(u);
		QString fileName = package;
		Panelo::Dialogs::hooks().question = [&](QWidget *, const QString & title, const QString & text) {
			m_questions << title + "|" + text;
			return m_questions.size() == 1 || c.again;
		};
		const bool extracted = KorProjectPackage::extractIfProjectPackage(nullptr, fileName, false, [&]() {
			if (c.written != nullptr)
				m_dir.write(u + "/" + c.written, "saved at the question");
			return true;
		});
		ASSERT_EQ(c.questions, m_questions.size()) << m_questions.join("\n").toStdString();
		if (c.questions == 2) {
			EXPECT_TRUE(m_questions.back().contains("'" + QString(c.written) + "'")) << m_questions.back().toStdString();
		}
		EXPECT_EQ(c.again, extracted);
		if (c.stays != nullptr) {
			EXPECT_EQ(c.stays, fileContents(m_dir.path(u + "/" + c.written)));
		}
		// the user's project: the package's, or as the user left it
		const bool savedOver = c.written != nullptr && std::string(c.written) == "wall.k6p";
		EXPECT_EQ(extracted ? PACKED_PROJECT : savedOver ? "saved at the question" : "my project",
			fileContents(m_dir.path(u + "/wall.k6p")));
	}
	Panelo::Dialogs::hooks().question = [this](QWidget *, const QString & title, const QString & text) {
		m_questions << title + "|" + text;
		return m_answerYes;
	};
}


namespace {

/*! A material file naming its image (no IMAGE line when image is null). */
std::string materialNamingImage(const char * name, const char * image) {
	std::string text = std::string("K6MAPQX! 006.002\n; hand-made\n[IDENTIFICATION]\n  NAME          = en:") + name + "\n";
	if (image != nullptr)
		text += std::string("  IMAGE         = ") + image + "\n";
	return text + "  HATCHING      = 3\n\n[STORAGE_BASE_PARAMETERS]\n  RHO                      = 1800 kg/m3\n";
}

/*! The IMAGE value of a material file as the material reader reads it. */
std::string imageOf(const std::string & materialFile) {
	PORA::Material m;
	m.read(ZEK::Path(materialFile));
	return m.m_identification.m_image.str();
}

} // namespace


// A material names its image file: absolute, through a placeholder of the project or relative to
// the material file. The image travels with the package and the unpacked material names the copy,
// relative to itself; every other byte of the material stays as saved.
TEST_F(KorProjectPackageTest, MaterialImagesTravelWithThePackage) {
	project().m_placeholders["Own Stuff"] = ZEK::Path(m_dir.path("own"));
	struct Case {
		const char *	label;
		std::string		reference;		// as the material file names the image
		std::string		image;			// where the image lies
	};
	const std::vector<Case> cases = {
		{ "absolute", m_dir.path("pics/absolute.pgm"), m_dir.path("pics/absolute.pgm") },
		{ "project directory", "${Project Directory}/img/masonry.pgm", m_dir.path("project/img/masonry.pgm") },
		{ "placeholder of the project", "${Own Stuff}/own.pgm", m_dir.path("own/own.pgm") },
		{ "relative to the material", "images/relative.pgm", m_dir.path("db_materials/images/relative.pgm") },
		{ "relative, with dots", "../pics/./dotted.pgm", m_dir.path("pics/dotted.pgm") },
	};
	int n = 0;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		const std::string pixels = "P5\n1 1\n255\n" + std::string(1, char(0x80 + n));
		m_dir.write(c.image.substr(m_dir.path("").size()), pixels);
		const std::string material = materialNamingImage("Brick", c.reference.c_str());
		m_dir.write("db_materials/brick.m6", material);
		// the second reference to brick.m6 shares its copy; spare.m6 names no image
		m_dir.write("db_materials/spare.m6", materialNamingImage("Spare", nullptr));
		const QString package = path("out" + std::to_string(n) + "/wall.k6pp");
		QDir().mkpath(QFileInfo(package).path());
		ASSERT_TRUE(createPackage(package)) << m_critical.join("\n").toStdString();
		EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
		EXPECT_EQ(material, fileContents(m_dir.path("db_materials/brick.m6")));

		const QString folder = path("un" + std::to_string(n));
		QString unpacked;
		ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, folder, unpacked, true));
		const std::string brick = folder.toStdString() + "/materials/brick.m6";
		const std::string image = imageOf(brick);
		ASSERT_FALSE(image.empty());
		EXPECT_EQ(std::string::npos, image.find('$')) << image;
		EXPECT_FALSE(QDir::isAbsolutePath(q(image))) << image;
		const QString copy = QDir::cleanPath(QFileInfo(q(brick)).absolutePath() + "/" + q(image));
		EXPECT_TRUE(copy.startsWith(folder + "/")) << copy.toStdString();
		EXPECT_EQ(pixels, fileContents(copy.toStdString()));
		// only the IMAGE value changed
		std::string expected = material;
		const std::size_t at = expected.find(c.reference);
		expected.replace(at, c.reference.size(), image);
		EXPECT_EQ(expected, fileContents(brick));
		EXPECT_EQ(materialNamingImage("Spare", nullptr), fileContents(folder.toStdString() + "/materials/spare.m6"));
		++n;
	}

	// an empty IMAGE value names no image; lines ending in CR LF keep their ends
	std::string crlf = materialNamingImage("Brick", "");
	for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
		crlf.insert(at, "\r");
	m_dir.write("db_materials/brick.m6", crlf);
	const QString target = path("collect");
	ASSERT_TRUE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, project()));
	EXPECT_EQ(crlf, fileContents(m_dir.path("collect/materials/brick.m6")));
	EXPECT_FALSE(QFileInfo::exists(path("collect/materials/images")));
	m_dir.write("pics/crlf.pgm", "P5\n1 1\n255\n9");
	const std::string named = materialNamingImage("Brick", m_dir.path("pics/crlf.pgm").c_str());
	crlf = named;
	for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
		crlf.insert(at, "\r");
	m_dir.write("db_materials/brick.m6", crlf);
	fs::remove_all(target.toStdString());
	ASSERT_TRUE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, project()));
	std::string expected = crlf;
	expected.replace(expected.find(m_dir.path("pics/crlf.pgm")), m_dir.path("pics/crlf.pgm").size(), "images/crlf.pgm");
	EXPECT_EQ(expected, fileContents(m_dir.path("collect/materials/brick.m6")));
	EXPECT_EQ("images/crlf.pgm", imageOf(m_dir.path("collect/materials/brick.m6")));
}


// Two materials naming one image share its copy; an image that cannot be read, or two images of
// one name, refuse the export, naming the image.
TEST_F(KorProjectPackageTest, MaterialImagesSharedMissingOrOfOneName) {
	m_dir.write("pics/one.pgm", "P5\n1 1\n255\n1");
	m_dir.write("other/one.pgm", "P5\n1 1\n255\n2");
	m_dir.write("db_materials/brick.m6", materialNamingImage("Brick", m_dir.path("pics/one.pgm").c_str()));
	m_dir.write("db_materials/spare.m6", materialNamingImage("Spare", "../pics/one.pgm"));
	const QString target = path("collect");
	ASSERT_TRUE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, project()));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	EXPECT_EQ(imageOf(m_dir.path("collect/materials/brick.m6")), imageOf(m_dir.path("collect/materials/spare.m6")));
	EXPECT_EQ(1u, namesIn(m_dir.path("collect/materials/images")).size());

	struct Case {
		const char *	label;
		std::string		reference;
		std::string		message;
	};
	const std::string gone = m_dir.path("pics/gone.pgm");
	const std::vector<Case> cases = {
		{ "missing", gone, "Cannot open/access the image file '" + gone + "' [" + gone + "] of the material file '"
			+ m_dir.path("db_materials/spare.m6") + "'." },
		{ "placeholder without a value", "${Nobody}/x.pgm", "Cannot open/access the image file '${Nobody}/x.pgm' "
			"[${Nobody}/x.pgm] of the material file '" + m_dir.path("db_materials/spare.m6") + "'." },
		{ "a folder", m_dir.path("pics"), "Cannot open/access the image file '" + m_dir.path("pics") + "' ["
			+ m_dir.path("pics") + "] of the material file '" + m_dir.path("db_materials/spare.m6") + "'." },
		{ "two images of one name", m_dir.path("other/one.pgm"),
			"Duplicate image file 'one.pgm' referenced by the project's materials." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_critical.clear();
		m_dir.write("db_materials/spare.m6", materialNamingImage("Spare", c.reference.c_str()));
		fs::remove_all(target.toStdString());
		EXPECT_FALSE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, project()));
		EXPECT_EQ(QStringList(QString::fromStdString("Export error|" + c.message)), m_critical);
		EXPECT_FALSE(QFileInfo::exists(target));
	}
}


/*! What an export killed on its way left beside the package (its staging folder, whose lock no
	running process holds, and its cut temporary package) goes at the next export; a running
	export's folder, the user's folders and files of such names stay. */
TEST_F(KorProjectPackageTest, LeftoversOfAKilledExportGoAtTheNextOne) {
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const std::string deadPid = std::to_string(dead);
	const std::string host = QSysInfo::machineHostName().toStdString();
	// a lock names the process by its number and its program (a number taken by another program is stale)
	const auto lockOf = [&](long pid) {
		std::error_code error;
		const std::string program = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).filename().string();
		return std::to_string(pid) + "\n" + (program.empty() ? std::string("Korvina6") : program) + "\n" + host + "\n";
	};
	const struct {
		const char *	name;
		std::string		temporary;	// at "wall.k6pp.tmp<dead pid>", none when empty
		bool			gone;
	} cases[] = {
		{ "a cut package", std::string("PK\x03\x04", 4) + "cut", true },
		{ "the user's notes of that name", "my notes\n", false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const std::string out = std::string("out ") + c.name;
		m_dir.write(out + "/wall.k6pp.tmp" + deadPid, c.temporary);
		// a killed export's staging folder with its lock, an empty one made just before its lock
		m_dir.write(out + "/.k6pp-export-Dead01/wall.k6p", fileContents(FIXTURE));
		m_dir.write(out + "/.k6pp-export-Dead01/materials/brick.m6", "brick");
		m_dir.write(out + "/.k6pp-export-Dead01.lock", lockOf(dead));
		fs::create_directories(m_dir.path(out + "/.k6pp-export-Empty1"));
		// a running export's, and the user's own folder of such a name
		m_dir.write(out + "/.k6pp-export-Live01/wall.k6p", "under way");
		m_dir.write(out + "/.k6pp-export-Live01.lock", lockOf(static_cast<long>(::getppid())));
		m_dir.write(out + "/.k6pp-export-mine/keep.txt", "mine");
		std::vector<std::string> expected = { ".k6pp-export-Live01", ".k6pp-export-Live01.lock", ".k6pp-export-mine",
			"wall.k6pp" };
		if (!c.gone)
			expected.push_back("wall.k6pp.tmp" + deadPid);
		std::sort(expected.begin(), expected.end());

		ASSERT_TRUE(createPackage(path(out + "/wall.k6pp")));

		EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
		EXPECT_EQ(expected, namesIn(m_dir.path(out)));
		EXPECT_EQ("under way", fileContents(m_dir.path(out + "/.k6pp-export-Live01/wall.k6p")));
		EXPECT_EQ("mine", fileContents(m_dir.path(out + "/.k6pp-export-mine/keep.txt")));
		if (!c.gone) {
			EXPECT_EQ(c.temporary, fileContents(m_dir.path(out + "/wall.k6pp.tmp" + deadPid)));
		}
		EXPECT_FALSE(entriesOf(path(out + "/wall.k6pp")).join(" ").contains("lock"));
	}
}


/*! The package's sketch settings leave the records of the backups kept beside them behind: those
	speak of files in the exporter's folder, and in the importer's would claim a user's file. */
TEST_F(KorProjectPackageTest, PackedSketchSettingsCarryNoBackupRecords) {
	KorReportSettings sketches;
	sketches.setSketch2D(4, 0, PLANO::ConstructionViewSettings());
	const QString sketchFile = path("project/wall.rps");
	QDir().mkpath(path("project"));
	ASSERT_TRUE(sketches.writeSketch2D(sketchFile));
	sketches.setSketch2D(4, 1, PLANO::ConstructionViewSettings());
	ASSERT_TRUE(sketches.writeSketch2D(sketchFile));
	ASSERT_NE(std::string::npos, fileContents(m_dir.path("project/wall.rps")).find("<Backup "));
	const QString target = path("collect");
	ASSERT_TRUE(KorProjectPackage::collectProjectFiles(nullptr, handler(), target, project()));
	EXPECT_TRUE(m_critical.isEmpty()) << m_critical.join("\n").toStdString();
	const std::string packed = fileContents(m_dir.path("collect/wall.rps"));
	EXPECT_EQ(std::string::npos, packed.find("Backup")) << packed;
	KorReportSettings read;
	ASSERT_TRUE(read.readSketch2D(path("collect/wall.rps")));
	EXPECT_TRUE(read.hasSketch2D(4, 0));
	EXPECT_TRUE(read.hasSketch2D(4, 1));
}


// Taking an extraction back acts only in the folder it was made in: a target folder exchanged for
// another one (renamed away, another folder put at its name) just before a file made is removed or
// old contents are put back loses or changes nothing of the other folder, and the undo is told as
// not taken back.
TEST_F(KorProjectPackageTest, ATargetExchangedAtAStepOfItsTakeBackLosesNothingOfTheOtherFolder) {
	const struct { const char * label; const char * file; bool removal; } steps[] = {
		{ "the removal of a file made", "new.m6", true },
		{ "the put-back of a file replaced", "notes.txt", false },
		{ "the put-back of a file removed", "wall.rps", false },
	};
	const std::vector<Entry> entries = { { "wall.k6p", PACKED_PROJECT, false }, { "notes.txt", "the package's notes", false },
		{ "materials/new/new.m6", "the package's new material", false } };
	// the other folder holds what the extraction left, at the same names
	const std::map<std::string, std::string> other = { { "notes.txt", "the package's notes" },
		{ "wall.rps", "the other folder's sketch" }, { "wall.k6p", PACKED_PROJECT },
		{ "materials/new/new.m6", "the package's new material" } };
	int n = 0;
	for (const auto & step : steps) {
		SCOPED_TRACE(step.label);
		const std::string t = "exchanged" + std::to_string(n++);
		m_dir.write(t + "/notes.txt", "the user's notes");
		m_dir.write(t + "/wall.rps", "the user's sketch");
		const QString package = path(t + ".k6pp");
		writeArchive(package, entries);
		KorProjectPackage::ExtractionUndo held;
		QString projectFile;
		ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path(t), projectFile, true,
			std::function<bool()>(), &held));
		const std::string target = m_dir.path(t);
		std::map<std::string, std::string> otherBefore;
		// the target renamed away and another folder put at its name, the staging folder (the old
		// contents) moved into it
		auto exchange = [&]() {
			fs::rename(target, target + ".away");
			for (const auto & file : other)
				m_dir.write(t + "/" + file.first, file.second);
			for (const std::string & name : namesIn(target + ".away"))
				if (name.rfind(".k6pp-extract-", 0) == 0)
					fs::rename(target + ".away/" + name, target + "/" + name);
			otherBefore = userFolder(target, [](const std::string &) { return false; });
		};
		std::string & ending = step.removal ? FolderStepShims::beforeRemovalOfEnding : FolderStepShims::beforeRenameToEnding;
		std::function<void()> & hook = step.removal ? FolderStepShims::beforeRemovalOf : FolderStepShims::beforeRenameTo;
		ending = step.file;
		hook = exchange;
		m_critical.clear();
		const bool complete = held.undo();
		const bool exchanged = !hook;
		hook = nullptr;
		ASSERT_TRUE(exchanged);
		EXPECT_EQ(otherBefore, userFolder(target, [](const std::string &) { return false; }));
		EXPECT_FALSE(complete);
	}
}


// An export's clean-up (the staging folder a killed export left, its own staging folder at its
// end) removes only what the export made, in the folder it holds: the folder exchanged for
// another one (renamed away, another folder put at its name holding a folder of the staging
// folder's name) just before a removal loses nothing of the other folder.
TEST_F(KorProjectPackageTest, AFolderExchangedAtAStepOfAnExportsCleanUpLosesNothingOfTheOtherFolder) {
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const std::string host = QSysInfo::machineHostName().toStdString();
	const struct { const char * label; bool stale; } cleanUps[] = {
		{ "a killed export's staging folder", true },
		{ "the export's own staging folder", false },
	};
	int n = 0;
	for (const auto & c : cleanUps) {
		SCOPED_TRACE(c.label);
		const std::string out = "cleanUp" + std::to_string(n++);
		const std::string folder = m_dir.path(out);
		fs::create_directories(folder);
		if (c.stale) {
			m_dir.write(out + "/.k6pp-export-Dead01/wall.k6p", fileContents(FIXTURE));
			m_dir.write(out + "/.k6pp-export-Dead01.lock", std::to_string(dead) + "\nKorvina6\n" + host + "\n");
		}
		std::map<std::string, std::string> otherBefore;
		FolderStepShims::beforeRemovalOfEnding = "wall.k6p";
		FolderStepShims::beforeRemovalOf = [&]() {
			fs::rename(folder, folder + ".away");
			for (const std::string & name : namesIn(folder + ".away"))
				if (name.rfind(".k6pp-export-", 0) == 0 && fs::is_directory(folder + ".away/" + name)) {
					m_dir.write(out + "/" + name + "/wall.k6p", "the other folder's project");
					m_dir.write(out + "/" + name + "/materials/brick.m6", "the other folder's brick");
				}
			otherBefore = userFolder(folder, [](const std::string &) { return false; });
		};
		createPackage(path(out + "/wall.k6pp"));
		const bool exchanged = !FolderStepShims::beforeRemovalOf;
		FolderStepShims::beforeRemovalOf = nullptr;
		ASSERT_TRUE(exchanged);
		// (the package itself the export writes at the name it was given)
		EXPECT_EQ(otherBefore, userFolder(folder, [](const std::string & rel) { return rel == "wall.k6pp"; }));
	}
}


// An extraction kept removes the old contents it held in its staging folder only there: the
// target exchanged for another folder (holding a folder of the staging folder's name) just before
// a removal loses nothing of the other folder.
TEST_F(KorProjectPackageTest, AnExtractionKeptRemovesItsStagingFolderOnlyInTheFolderItMadeItIn) {
	m_dir.write("kept/notes.txt", "the user's notes");
	const QString package = path("kept.k6pp");
	writeArchive(package, { { "wall.k6p", PACKED_PROJECT, false }, { "notes.txt", "the package's notes", false } });
	KorProjectPackage::ExtractionUndo held;
	QString projectFile;
	ASSERT_TRUE(KorProjectPackage::extractProjectPackage(nullptr, package, path("kept"), projectFile, true,
		std::function<bool()>(), &held));
	const std::string target = m_dir.path("kept");
	std::map<std::string, std::string> otherBefore;
	std::string otherKept;
	FolderStepShims::beforeRemovalOfEnding = "notes.txt";
	FolderStepShims::beforeRemovalOf = [&]() {
		fs::rename(target, target + ".away");
		m_dir.write("kept/notes.txt", "the other folder's notes");
		for (const std::string & name : namesIn(target + ".away"))
			if (name.rfind(".k6pp-extract-", 0) == 0)
				otherKept = "kept/" + name + "/replaced/notes.txt";
		m_dir.write(otherKept, "the other folder's kept notes");
		otherBefore = userFolder(target, [](const std::string &) { return false; });
	};
	held.keep();
	const bool exchanged = !FolderStepShims::beforeRemovalOf;
	FolderStepShims::beforeRemovalOf = nullptr;
	ASSERT_TRUE(exchanged);
	// (userFolder() passes over the staging folders: what the other one holds is compared apart)
	EXPECT_EQ(otherBefore, userFolder(target, [](const std::string &) { return false; }));
	ASSERT_FALSE(otherKept.empty());
	EXPECT_EQ("the other folder's kept notes", fileContents(m_dir.path(otherKept)));
}
