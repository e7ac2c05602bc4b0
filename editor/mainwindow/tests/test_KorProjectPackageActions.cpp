#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>

#include <quazip/JlCompress.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/SolverRun.h>
#include <KorvinaTest/WriteFailures.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorProjectImportDialog.h"
#include "KorProjectPackage.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "KorWelcomeScreen.h"
#include "MainWindowTestEnvironment.h"
#include "core/tests/PackageTestArchives.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowTests";

QString q(const std::string & s) { return QString::fromStdString(s); }

std::string fileContents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/*! A main window with a copy of the example Wall1D (its material database is the copy's
	"materials" folder) and recorded or scripted dialogs.
*/
class KorProjectPackageActionsTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

	/*! The user's project in folder: a copy of the example, open and changed. */
	void openChangedCopy(const std::string & example, const std::string & folder) {
		std::filesystem::remove_all(folder);
		std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
		std::filesystem::copy(example, folder, std::filesystem::copy_options::recursive);
		KorProjectHandler & handler = window().projectHandler();
		handler.loadProject(&window(), q(folder + "/Wall1D.k6p"), false);
		ASSERT_TRUE(handler.isValid());
		window().addUndoCommand(new MainWindowTest::TouchCommand(handler));
		ASSERT_TRUE(handler.isModified());
	}

	void SetUp() override {
		QSettings(ORGANIZATION, APPLICATION).clear();
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", m_dir.path("Wall1D"),
			std::filesystem::copy_options::recursive);
		newSettings();

		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.information = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.getSaveFileName = [this](QWidget *, const QString & caption, const QString & dir, const QString & filter,
			QFileDialog::Options)
		{
			m_choosers << caption + "|" + dir + "|" + filter;
			return m_chosen;
		};
		h.getExistingDirectory = [this](QWidget *, const QString & caption, const QString &, QFileDialog::Options) {
			m_choosers << caption;
			return m_chosen;
		};
		// the fixtures' single-element outputs are not upgraded on loading
		MainWindowTest::declineDataUpgrade();
	}
	void TearDown() override {
		m_window.reset();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	/*! Settings as the program makes them at start. */
	void newSettings() {
		m_settings.reset();		// the old object unregisters itself
		m_settings.reset(new KorSettings(ORGANIZATION, APPLICATION));
		m_settings->setDefaults();
		m_settings->m_directories[KorSettings::MaterialDatabase] = q(m_dir.path("Wall1D/materials"));
		m_settings->m_directories[KorSettings::UserMaterialDatabase] = q(m_dir.path("userdb"));
	}
	/*! Closes the window; the next window starts as the program does with the file as argument. */
	void restartWith(const QString & projectArgument) {
		m_window.reset();
		newSettings();
		m_settings->m_initialProjectFile = projectArgument;
	}

	KorMainWindow & window() {
		if (!m_window)
			m_window.reset(new KorMainWindow);
		return *m_window;
	}
	QString wallFile() const { return q(m_dir.path("Wall1D/Wall1D.k6p")); }
	void openWall() {
		window().projectHandler().loadProject(&window(), wallFile(), false);
		ASSERT_TRUE(window().projectHandler().isValid());
	}
	void triggerExport() {
		QAction * a = window().findChild<QAction*>("actionFileExport");
		ASSERT_NE(nullptr, a);
		ASSERT_TRUE(a->isEnabled());
		a->trigger();
	}

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorMainWindow>		m_window;
	QStringList							m_boxes;		// "title|text"
	QStringList							m_choosers;
	QString								m_chosen;
};

} // namespace


/*! The export offers the project's name without only its last suffix (one without the suffix
	whole), and the package made under the offered name holds the project file with the suffix. */
TEST_F(KorProjectPackageActionsTest, ExportOffersTheProjectsNameAndPacksItAsAProjectFile) {
	const struct { const char * opened; const char * offered; const char * entry; } cases[] = {
		{ "Wall.v2.k6p", "Wall.v2.k6pp", "Wall.v2.k6p" },
		{ "Wall1D", "Wall1D.k6pp", "Wall1D.k6p" },
		{ "Wall1D.k6p.bak", "Wall1D.k6p.k6pp", "Wall1D.k6p.bak.k6p" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.opened);
		const std::string file = m_dir.path(std::string("Wall1D/") + c.opened);
		std::filesystem::copy_file(m_dir.path("Wall1D/Wall1D.k6p"), file, std::filesystem::copy_options::skip_existing);
		window().projectHandler().loadProject(&window(), q(file), false);
		ASSERT_TRUE(window().projectHandler().isValid());
		m_boxes.clear();
		m_choosers.clear();
		m_chosen = q(m_dir.path(std::string("Wall1D/") + c.offered));
		triggerExport();
		EXPECT_EQ(QStringList("Specify KORVINA project package file|" + m_chosen
			+ "|KORVINA project packages (*.k6pp);;All files (*.*)"), m_choosers);
		EXPECT_EQ(QStringList("Export project package|Export of project package '" + QString(c.offered) + "' complete."), m_boxes);
		const QStringList entries = JlCompress::getFileList(m_chosen);
		EXPECT_TRUE(entries.contains(c.entry)) << entries.join(", ").toStdString();
	}
}


TEST_F(KorProjectPackageActionsTest, ExportThenOpenAtStartLoadsTheExtractedProject) {
	openWall();
	QDir().mkpath(q(m_dir.path("out")));
	m_chosen = q(m_dir.path("out/wall"));
	triggerExport();
	EXPECT_EQ(QStringList("Specify KORVINA project package file|" + q(m_dir.path("Wall1D/Wall1D.k6pp"))
		+ "|KORVINA project packages (*.k6pp);;All files (*.*)"), m_choosers);
	EXPECT_EQ(QStringList("Export project package|Export of project package 'wall.k6pp' complete."), m_boxes);
	const QString package = q(m_dir.path("out/wall.k6pp"));
	const QStringList entries = JlCompress::getFileList(package);
	for (const char * name : { "Wall1D.k6p", "materials/Render_2001.m6", "materials/Masonry_2002.m6",
		"materials/Insulation_2003.m6" })
	{
		EXPECT_TRUE(entries.contains(name)) << name;
	}
	EXPECT_FALSE(QFileInfo::exists(q(m_dir.path("out/wall_folder2zip"))));
	restartWith(package);

	// the package named on the command line is extracted into the chosen folder and opened from there
	m_boxes.clear();
	m_choosers.clear();
	m_chosen = q(m_dir.path("opened"));
	QDir().mkpath(m_chosen);
	KorProjectHandler & handler = window().projectHandler();
	EXPECT_EQ(QStringList("Select target directory to extract project package into"), m_choosers);
	ASSERT_TRUE(handler.isValid());
	EXPECT_EQ(q(m_dir.path("opened/Wall1D.k6p")), handler.projectFile());
	const std::string opened = QFileInfo(m_chosen).canonicalFilePath().toStdString();
	for (const KORVINA::MaterialReference & ref : handler.project().m_materials.m_materials) {
		const std::string file = handler.replacePathPlaceholders(ref.m_filename).str();
		EXPECT_EQ(0u, file.find(opened + "/materials/")) << file;
		EXPECT_TRUE(std::filesystem::exists(file)) << file;
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


TEST_F(KorProjectPackageActionsTest, CancelledOrInvalidNamesWriteNoPackage) {
	openWall();
	m_chosen.clear();
	triggerExport();
	EXPECT_EQ(1, m_choosers.size());
	EXPECT_TRUE(m_boxes.isEmpty());

	// ".k6pp" alone has no base name
	m_chosen = q(m_dir.path("out/.k6pp"));
	triggerExport();
	EXPECT_EQ(QStringList("Invalid file name|Please enter a valid file name!"), m_boxes);
	EXPECT_FALSE(QFileInfo::exists(q(m_dir.path("out"))));
	EXPECT_FALSE(QFileInfo::exists(q(m_dir.path("Wall1D/Wall1D_folder2zip"))));
}


TEST_F(KorProjectPackageActionsTest, CancelledExtractionAtStartLoadsNothing) {
	openWall();
	m_chosen = q(m_dir.path("wall.k6pp"));
	triggerExport();
	ASSERT_TRUE(QFileInfo::exists(m_chosen));
	restartWith(m_chosen);
	m_chosen.clear();
	m_boxes.clear();
	EXPECT_FALSE(window().projectHandler().isValid());
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorProjectPackageActionsTest, DamagedVersion5PackageLeavesTheFilesBesideIt) {
	// the version-5 package is unpacked beside itself, where the user keeps other files
	const QString package = q(m_dir.path("import/old.kpp"));
	const std::string readme = m_dir.write("import/readme.txt", "the user's notes");
	{
		QuaZip zip(package);
		ASSERT_TRUE(zip.open(QuaZip::mdCreate));
		const std::pair<const char *, QByteArray> entries[] = {
			{ "readme.txt", "packed notes" }, { "old/old.kpj", "k5 project" }, { "old/materials/a.m5", "damaged" } };
		for (const auto & e : entries) {
			QuaZipFile f(&zip);
			ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)));
			f.write(e.second);
			f.close();
		}
		zip.close();
	}
	// a wrong checksum in the last entry, in both of its headers
	QFile f(package);
	ASSERT_TRUE(f.open(QIODevice::ReadWrite));
	QByteArray d = f.readAll();
	for (const QByteArray & sig : { QByteArray("PK\x03\x04"), QByteArray("PK\x01\x02") })
		for (int at = d.indexOf(sig); at != -1; at = d.indexOf(sig, at + 4)) {
			const int nameAt = at + (sig[2] == 3 ? 30 : 46);
			if (d.mid(nameAt, 18) == "old/materials/a.m5")
				d[at + (sig[2] == 3 ? 14 : 16)] = char(d[at + (sig[2] == 3 ? 14 : 16)] ^ 0x5A);
		}
	ASSERT_TRUE(f.seek(0));
	ASSERT_EQ(f.write(d), d.size());
	f.close();

	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return package; };
	QAction * a = window().findChild<QAction*>("actionFileImportK5Project");
	ASSERT_NE(nullptr, a);
	a->trigger();
	ASSERT_EQ(1, m_boxes.size());
	EXPECT_TRUE(m_boxes.front().startsWith("Import error|Cannot extract project package '" + package + "'.\n")) << m_boxes.front().toStdString();
	QFile kept(q(readme));
	ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
	EXPECT_EQ(kept.readAll(), "the user's notes");
	EXPECT_EQ(QDir(q(m_dir.path("import"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
		QStringList({ "old.kpp", "readme.txt" }));
}


TEST_F(KorProjectPackageActionsTest, Version5PackageWithoutProjectIsRefusedBeforeUnpacking) {
	// the suffix in any case marks a package; without a version-5 project nothing is unpacked
	// and the zip itself is not handed to the conversion
	for (const char * name : { "old.kpp", "old.KPP" }) {
		SCOPED_TRACE(name);
		m_boxes.clear();
		std::filesystem::remove_all(m_dir.path("import"));
		const QString package = q(m_dir.path(std::string("import/") + name));
		m_dir.write("import/readme.txt", "the user's notes");
		{
			QuaZip zip(package);
			ASSERT_TRUE(zip.open(QuaZip::mdCreate));
			const std::pair<const char *, QByteArray> entries[] = {
				{ "readme.txt", "packed notes" }, { "old/old.kpj.txt", "not a project" }, { "old/materials/a.m5", "m" } };
			for (const auto & e : entries) {
				QuaZipFile f(&zip);
				ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)));
				f.write(e.second);
				f.close();
			}
			zip.close();
		}
		Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
			QFileDialog::Options) { return package; };
		QAction * a = window().findChild<QAction*>("actionFileImportK5Project");
		ASSERT_NE(nullptr, a);
		a->trigger();
		EXPECT_EQ(QStringList("Import error|The package holds no version-5 project (.kpj)."), m_boxes);
		EXPECT_EQ(QDir(q(m_dir.path("import"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
			QStringList({ name, "readme.txt" }));
	}
}


namespace {

std::string contentsOf(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/*! Runs the solver on the project; what the run leaves that does not depend on the folder: the
	restart state and the result files without their time of creation and the name of their
	geometry file (made from the folder; its contents' hash stays). */
std::map<std::string, std::string> runResults(const std::string & projectFile) {
	const QString file = QString::fromStdString(projectFile);
	const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { file }, file, 120000);
	EXPECT_EQ(0, run.m_exitCode) << run.m_output;
	std::map<std::string, std::string> results;
	const std::filesystem::path root = std::filesystem::path(projectFile).replace_extension("");
	// the restart state, without the digest of the inputs it was computed from that closes it (the
	// unpacked project names the package's own files)
	if (std::filesystem::exists(root / "var/restart.bin")) {
		const std::string state = contentsOf((root / "var/restart.bin").string());
		results["restart.bin"] = state.substr(0, state.rfind("KINPHS01"));
	}
	if (std::filesystem::exists(root / "results"))
		for (const auto & e : std::filesystem::directory_iterator(root / "results")) {
			if (e.path().extension() != ".k6o")
				continue;
			std::istringstream in(contentsOf(e.path().string()));
			std::string kept;
			for (std::string line; std::getline(in, line); )
				if (line.rfind("CREATED", 0) != 0 && line.rfind("GEO_FILE ", 0) != 0)
					kept += line + "\n";
			results[e.path().filename().string()] = kept;
		}
	return results;
}

void replaceAll(std::string & text, const std::string & from, const std::string & to) {
	for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
		text.replace(at, from.size(), to);
}

} // namespace


TEST_F(KorProjectPackageActionsTest, SaltAndPollutantProjectsRunTheSameFromTheirPackage) {
	const std::string data = std::string(KORVINA_SOURCE_DIR) + "/model/tests/data/";
	struct Case {
		const char *					project;
		std::vector<const char *>		projectFiles;	// beside the project
		std::vector<const char *>		dataFiles;		// in a folder of a placeholder of the project's own
		std::vector<std::pair<std::string, std::string>>	edits;
	};
	const std::string dataDir = m_dir.path("data");
	const std::vector<Case> cases = {
		{ "salt_wall", { "salt_brick_801.m6" }, { "salt_sodium.sdb" }, {
			{ "</ProjectInfo>", "</ProjectInfo>\n\t<DirectoryPlaceholders>\n\t\t<Placeholder name=\"Salt Data\">" + dataDir
				+ "</Placeholder>\n\t</DirectoryPlaceholders>" },
			{ "${Project Directory}/salt_sodium.sdb", "${Salt Data}/salt_sodium.sdb" } } },
		{ "voc_closed", {}, { "voc_board_951.m6", "voc_dense_953.m6", "voc_pollutants.vdb" }, { { "@DATA@", dataDir } } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.project);
		m_boxes.clear();
		std::filesystem::remove_all(m_dir.path("run"));
		std::filesystem::remove_all(dataDir);
		std::filesystem::create_directories(dataDir);
		std::string text = contentsOf(data + c.project + ".k6p");
		for (const auto & e : c.edits)
			replaceAll(text, e.first, e.second);
		const std::string original = m_dir.write(std::string("run/original/") + c.project + ".k6p", text);
		for (const char * f : c.projectFiles)
			std::filesystem::copy(data + f, m_dir.path(std::string("run/original/") + f));
		for (const char * f : c.dataFiles)
			std::filesystem::copy(data + f, dataDir + "/" + f);
		const std::map<std::string, std::string> expected = runResults(original);
		ASSERT_FALSE(expected.empty());

		KorProjectHandler & handler = window().projectHandler();
		handler.loadProject(&window(), q(original), false);
		ASSERT_TRUE(handler.isValid());
		const QString package = q(m_dir.path("run/p.k6pp"));
		ASSERT_TRUE(KorProjectPackage::createProjectPackage(&window(), handler, package, false))
			<< m_boxes.join("\n").toStdString();
		ASSERT_TRUE(handler.closeProject(&window()));
		// the unpacked project reads nothing from where the original lies
		std::filesystem::remove_all(dataDir);
		std::filesystem::remove_all(m_dir.path("run/original"));
		QString unpacked;
		ASSERT_TRUE(KorProjectPackage::extractProjectPackage(&window(), package, q(m_dir.path("run/unpacked")), unpacked, true));
		EXPECT_EQ(expected, runResults(unpacked.toStdString()));
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	}
}


TEST_F(KorProjectPackageActionsTest, UnsafeEntryNamesChangeNothingOnTheWindowsRoads) {
	using Tree = std::map<std::string, std::string>;
	const Tree userProject = { { "wall.k6p", "my project" }, { "wall.kpj", "my old project" },
		{ "materials", "<dir>" }, { "materials/brick.m6", "my brick" }, { "notes.txt", "mine" } };
	enum Road { FileOpen, Template, Version5Import };
	const char * const roadNames[] = { "File > Open into the proposed folder", "a template under the name of the user's project",
		"the version-5 import beside the package" };
	QString package;
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return package; };
	for (const Road road : { FileOpen, Template, Version5Import }) {
		const QByteArray projectName = road == Version5Import ? "wall.kpj" : "wall.k6p";
		for (const QByteArray & name : PackageTest::unsafeEntryNames(projectName)) {
			SCOPED_TRACE(std::string(roadNames[road]) + ", entry " + QString::fromLatin1(name.toPercentEncoding()).toStdString());
			m_boxes.clear();
			std::filesystem::remove_all(m_dir.path("case"));
			for (const auto & e : userProject)
				if (e.second != "<dir>")
					m_dir.write("case/u/" + e.first, e.second);
			// a version-5 package is unpacked beside itself
			package = q(m_dir.path(road == Version5Import ? "case/u/p.kpp" : "case/p.k6pp"));
			PackageTest::writeRawArchive(package, { { projectName, "packed project" },
				{ "materials/brick.m6", "packed brick" }, { name, "unsafe entry" } });
			const Tree before = PackageTest::treeOf(m_dir.path("case/u"));
			switch (road) {
				case FileOpen :
					m_chosen = q(m_dir.path("case/u"));
					window().findChild<QAction*>("actionFileOpen")->trigger();
					break;
				case Template :
					m_chosen = q(m_dir.path("case/u/wall"));
					ASSERT_TRUE(QMetaObject::invokeMethod(&window(), "onOpenTemplateByFilename", Q_ARG(QString, package)));
					break;
				case Version5Import :
					window().findChild<QAction*>("actionFileImportK5Project")->trigger();
					break;
			}
			EXPECT_EQ(before, PackageTest::treeOf(m_dir.path("case/u")));
			ASSERT_EQ(1, m_boxes.size());
			EXPECT_TRUE(m_boxes.front().startsWith("Import error|Cannot extract project package '" + package + "'.\n"))
				<< m_boxes.front().toStdString();
			EXPECT_FALSE(window().projectHandler().isValid());
		}
	}
}


// Every road that writes a project's files into a folder (a package opened into it, a template
// opened under the open project's name, a version-5 conversion, a copy of an example) closes the
// open, changed project first: its question to save it comes before any file of the folder
// changes, so that Save cannot write the old project over the new one; Cancel leaves the folder
// as it was and the project open.
TEST_F(KorProjectPackageActionsTest, RoadsThatWriteAProjectCloseTheOpenOneFirst) {
	using Tree = std::map<std::string, std::string>;
	// the package: the example Wall1D as exported
	openWall();
	const QString package = q(m_dir.path("pkg/Wall1D.k6pp"));
	QDir().mkpath(q(m_dir.path("pkg")));
	ASSERT_TRUE(KorProjectPackage::createProjectPackage(&window(), window().projectHandler(), package, false));
	QByteArray packedProject;
	{
		QuaZip zip(package);
		ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
		ASSERT_TRUE(zip.setCurrentFile("Wall1D.k6p"));
		QuaZipFile f(&zip);
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		packedProject = f.readAll();
	}
	ASSERT_FALSE(packedProject.isEmpty());
	const std::string example = m_dir.path("examples/Wall1D");
	std::filesystem::create_directories(m_dir.path("examples"));
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example, std::filesystem::copy_options::recursive);
	const std::string exampleProject = contentsOf(example + "/Wall1D.k6p");
	// the conversion writes the project file the user names: that of the open project
	QStringList converted;
	KorProjectImportDialog::setConversion([&](QString & fileName) {
		converted << fileName;
		fileName = q(m_dir.path("case/Wall1D/Wall1D.k6p"));
		QFile out(fileName);
		if (!out.open(QIODevice::WriteOnly) || out.write(packedProject) != packedProject.size())
			return 0;
		return 1;
	});
	struct ResetConversion { ~ResetConversion() { KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion()); } } reset;
	const QString kpj = q(m_dir.write("case/old.kpj", "version-5 project"));

	enum Road { FileOpen, Template, Version5Conversion, Example };
	const char * const roadNames[] = { "File > Open of a package into the project's folder",
		"a template under the open project's name", "a version-5 conversion onto the open project's file",
		"a copy of an example over its earlier copy" };
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	h.getOpenFileName = [&](QWidget *, const QString & caption, const QString &, const QString &, QFileDialog::Options) {
		return caption == "Import KORVINA 5 project" ? kpj : package;
	};
	for (const Road road : { FileOpen, Template, Version5Conversion, Example })
	for (const QMessageBox::StandardButton answer : { QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel }) {
		SCOPED_TRACE(std::string(roadNames[road]) + (answer == QMessageBox::Save ? ", Save" : answer == QMessageBox::Discard
			? ", Discard" : ", Cancel"));
		// the user's project: an earlier copy of the example, open and changed
		const std::string folder = m_dir.path("case/Wall1D");
		openChangedCopy(example, folder);
		if (HasFatalFailure())
			return;
		const QString projectFile = q(folder + "/Wall1D.k6p");
		KorProjectHandler & handler = window().projectHandler();
		const Tree before = PackageTest::treeOf(folder);

		QStringList asked;
		h.questionWithButtons = [&](QWidget *, const QString & title, const QString &, QMessageBox::StandardButtons,
			QMessageBox::StandardButton)
		{
			if (title == "Project Data Upgrade")
				return QMessageBox::No;
			asked << title;
			if (title == "Save project before closing") {
				// nothing of the folder has changed yet (a package waits in its hidden staging folder)
				Tree now = PackageTest::treeOf(folder);
				for (auto it = now.begin(); it != now.end(); )
					it = it->first.rfind(".k6pp-extract-", 0) == 0 ? now.erase(it) : std::next(it);
				EXPECT_EQ(before, now);
				return answer;
			}
			return QMessageBox::Yes;
		};
		h.question = [&](QWidget *, const QString & title, const QString &) {
			asked << title;
			return true;
		};
		m_boxes.clear();
		converted.clear();
		switch (road) {
			case FileOpen :
				m_chosen = q(folder);
				window().findChild<QAction*>("actionFileOpen")->trigger();
				break;
			case Template :
				m_chosen = projectFile;
				ASSERT_TRUE(QMetaObject::invokeMethod(&window(), "onOpenTemplateByFilename", Q_ARG(QString, package)));
				break;
			case Version5Conversion :
				window().findChild<QAction*>("actionFileImportK5Project")->trigger();
				break;
			case Example :
				m_chosen = q(m_dir.path("case"));
				emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
				break;
		}
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		// the road's own questions come first, then the save question (after Discard or Cancel none is
		// asked after it)
		ASSERT_FALSE(asked.isEmpty());
		EXPECT_EQ("Save project before closing", answer == QMessageBox::Cancel ? asked.back()
			: asked.value(asked.indexOf("Save project before closing"))) << asked.join("\n").toStdString();
		ASSERT_TRUE(handler.isValid());
		EXPECT_EQ(projectFile, handler.projectFile());
		// the save wrote the file the road's question named: the road asks again before replacing it
		if (answer == QMessageBox::Save && road != Version5Conversion) {
			const QString roadTitle = road == Example ? "Open example" : "Import project package";
			EXPECT_EQ(roadTitle, asked.back()) << asked.join("\n").toStdString();
			EXPECT_EQ(2, asked.count(roadTitle)) << asked.join("\n").toStdString();
		}
		if (answer == QMessageBox::Cancel) {
			EXPECT_EQ("Save project before closing", asked.back());
			EXPECT_EQ(1, asked.count("Save project before closing"));
			EXPECT_EQ(before, PackageTest::treeOf(folder));
			EXPECT_TRUE(handler.isModified());
			EXPECT_TRUE(converted.isEmpty());
			continue;
		}
		// the project open now is the one the road brought, as written
		EXPECT_FALSE(handler.isModified());
		const std::string brought = road == Example ? exampleProject : packedProject.toStdString();
		EXPECT_EQ(brought, contentsOf(projectFile.toStdString()));
		QFile::remove(KorMainWindow::thumbnailPath(projectFile));
	}
}


namespace {

/*! Writes a zip archive of the named entries. */
void writeZip(const QString & archive, const std::vector<std::pair<QString, QByteArray>> & entries) {
	QuaZip zip(archive);
	ASSERT_TRUE(zip.open(QuaZip::mdCreate));
	for (const auto & e : entries) {
		QuaZipFile f(&zip);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)));
		f.write(e.second);
		f.close();
	}
	zip.close();
	ASSERT_EQ(ZIP_OK, zip.getZipError());
}

/*! The entries of a zip archive with their contents. */
std::vector<std::pair<QString, QByteArray>> readZip(const QString & archive) {
	std::vector<std::pair<QString, QByteArray>> entries;
	QuaZip zip(archive);
	if (!zip.open(QuaZip::mdUnzip))
		return entries;
	for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
		QuaZipFile f(&zip);
		if (!f.open(QIODevice::ReadOnly))
			continue;
		entries.push_back({ zip.getCurrentFileName(), f.readAll() });
	}
	return entries;
}

} // namespace


// The road's own questions come before the question to save the open project: a road the user
// stops there keeps the open project with its changes. A road that can still stop after the
// close (the conversion) says that the project was opened again as last saved.
TEST_F(KorProjectPackageActionsTest, ChangedOpenProjectStaysOpenWhenTheRoadDoesNotGoAhead) {
	using Tree = std::map<std::string, std::string>;
	openWall();
	const QString package = q(m_dir.path("pkg/Wall1D.k6pp"));
	QDir().mkpath(q(m_dir.path("pkg")));
	ASSERT_TRUE(KorProjectPackage::createProjectPackage(&window(), window().projectHandler(), package, false));
	// the same package, one material read from outside of it
	std::vector<std::pair<QString, QByteArray>> entries = readZip(package);
	bool changed = false;
	for (auto & e : entries)
		if (e.first == "Wall1D.k6p") {
			const int at = e.second.indexOf("${Project Directory}/materials/");
			ASSERT_GE(at, 0);
			e.second.replace(at, int(qstrlen("${Project Directory}")), q(m_dir.path("elsewhere")).toUtf8());
			changed = true;
		}
	ASSERT_TRUE(changed);
	const QString outsidePackage = q(m_dir.path("pkg/Outside.k6pp"));
	writeZip(outsidePackage, entries);
	const std::string example = m_dir.path("examples/Wall1D");
	std::filesystem::create_directories(m_dir.path("examples"));
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example, std::filesystem::copy_options::recursive);
	int conversions = 0;
	KorProjectImportDialog::setConversion([&](QString &) { ++conversions; return 0; });
	struct ResetConversion { ~ResetConversion() { KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion()); } } reset;
	const QString kpj = q(m_dir.write("case/old.kpj", "version-5 project"));

	enum Road { FileOpenReplace, FileOpenOutside, Template, Example, Version5Conversion };
	const char * const roadNames[] = { "File > Open, No at the replace question", "File > Open, No at the outside question",
		"template under the open project's name, No at the replace question", "example over its earlier copy, No",
		"version-5 conversion cancelled" };
	QString opened;
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	h.getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
		return opened;
	};
	for (const Road road : { FileOpenReplace, FileOpenOutside, Template, Example, Version5Conversion }) {
		SCOPED_TRACE(roadNames[road]);
		const std::string folder = m_dir.path("case/Wall1D");
		openChangedCopy(example, folder);
		if (HasFatalFailure())
			return;
		const QString projectFile = q(folder + "/Wall1D.k6p");
		KorProjectHandler & handler = window().projectHandler();
		const Tree before = PackageTest::treeOf(folder);

		QStringList asked;
		h.questionWithButtons = [&](QWidget *, const QString & title, const QString &, QMessageBox::StandardButtons,
			QMessageBox::StandardButton)
		{
			if (title == "Project Data Upgrade")
				return QMessageBox::No;
			asked << title;
			return title == "Save project before closing" ? QMessageBox::Discard : QMessageBox::No;
		};
		h.question = [&](QWidget *, const QString & title, const QString & text) {
			asked << title + "|" + text.left(80);
			return false;
		};
		// a question naming a long path gives it whole in its details
		h.exec = [&](QDialog & d) {
			auto * box = qobject_cast<QMessageBox *>(&d);
			if (box == nullptr)
				return int(QDialog::Rejected);
			asked << box->windowTitle() + "|" + box->text().left(80);
			return int(QMessageBox::No);
		};
		m_boxes.clear();
		conversions = 0;
		switch (road) {
			case FileOpenReplace :
			case FileOpenOutside :
				opened = road == FileOpenReplace ? package : outsidePackage;
				m_chosen = q(folder);
				window().findChild<QAction*>("actionFileOpen")->trigger();
				break;
			case Template :
				m_chosen = projectFile;
				ASSERT_TRUE(QMetaObject::invokeMethod(&window(), "onOpenTemplateByFilename", Q_ARG(QString, package)));
				break;
			case Example :
				m_chosen = q(m_dir.path("case"));
				emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
				break;
			case Version5Conversion :
				opened = kpj;
				window().findChild<QAction*>("actionFileImportK5Project")->trigger();
				break;
		}
		EXPECT_EQ(before, PackageTest::treeOf(folder));
		ASSERT_TRUE(handler.isValid());
		EXPECT_EQ(projectFile, handler.projectFile());
		if (road == FileOpenOutside) {
			ASSERT_EQ(1, asked.size());
			EXPECT_TRUE(asked.front().contains("refers to files")) << asked.front().toStdString();
		}
		if (road != Version5Conversion) {
			EXPECT_FALSE(asked.contains("Save project before closing")) << asked.join("\n").toStdString();
			EXPECT_TRUE(handler.isModified());
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		}
		else {
			EXPECT_EQ(1, conversions);
			EXPECT_EQ(QStringList("Save project before closing"), asked);
			ASSERT_EQ(1, m_boxes.size()) << m_boxes.join("\n").toStdString();
			EXPECT_TRUE(m_boxes.front().startsWith("Project reopened|")) << m_boxes.front().toStdString();
			EXPECT_TRUE(m_boxes.front().contains("as it was last saved")) << m_boxes.front().toStdString();
		}
		handler.closeProject(nullptr);
	}
}


// A version-5 package whose conversion does not go ahead leaves nothing of itself unpacked
// beside the package, so that the next import is not refused for the folder it left.
TEST_F(KorProjectPackageActionsTest, ConversionNotMadeLeavesNoUnpackedPackage) {
	QFile k5(q(std::string(KORVINA_SOURCE_DIR) + "/editor/importexport/tests/data/k5/Wall1D.kpj"));
	ASSERT_TRUE(k5.open(QIODevice::ReadOnly));
	const QByteArray kpj = k5.readAll();
	int conversions = 0;
	KorProjectImportDialog::setConversion([&](QString &) { ++conversions; return 0; });
	struct ResetConversion { ~ResetConversion() { KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion()); } } reset;
	struct Case {
		const char *								name;
		std::vector<std::pair<QString, QByteArray>>	entries;
	};
	const std::vector<Case> cases = {
		{ "Old.kpp", { { "Old/Wall1D.kpj", kpj }, { "Old/sub/deep/notes.txt", "packed" }, { "Old/DB_materials/a.m5", "m" } } },
		{ "Flat.kpp", { { "Wall1D.kpj", kpj }, { "DB_materials/a.m5", "m" }, { "DB_materials/deep/b.m5", "m" } } },
	};
	QString opened;
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return opened; };
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		const std::string dir = m_dir.path(std::string("k5-") + c.name);
		m_dir.write(std::string("k5-") + c.name + "/notes.txt", "the user's notes");
		opened = q(dir + "/" + c.name);
		writeZip(opened, c.entries);
		const auto before = PackageTest::treeOf(dir);
		for (int attempt = 0; attempt < 2; ++attempt) {
			SCOPED_TRACE(attempt);
			m_boxes.clear();
			conversions = 0;
			window().findChild<QAction*>("actionFileImportK5Project")->trigger();
			EXPECT_EQ(1, conversions);
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
			EXPECT_EQ(before, PackageTest::treeOf(dir));
		}
	}
}


// Save as template makes the template of the project as it is (saved first, as the export
// does) and replaces an earlier template of that name only when the user agrees.
TEST_F(KorProjectPackageActionsTest, SaveAsTemplateWritesTheProjectAsItIsAndAsksBeforeReplacing) {
	const QString templates = q(m_dir.path("templates"));
	m_settings->m_directories[KorSettings::Templates] = templates;
	openWall();
	KorProjectHandler & handler = window().projectHandler();
	// a change in memory only: the material's name
	KORVINA::Project changed = handler.project();
	ASSERT_FALSE(changed.m_materials.m_materials.empty());
	window().addUndoCommand(new MainWindowTest::TouchCommand(handler));
	ASSERT_TRUE(handler.isModified());
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		if (QInputDialog * input = qobject_cast<QInputDialog*>(&d)) {
			input->setTextValue("wall");
			return int(QDialog::Accepted);
		}
		return int(QDialog::Rejected);
	};
	QStringList asked;
	QMessageBox::StandardButton answer = QMessageBox::No;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
		QMessageBox::StandardButtons, QMessageBox::StandardButton)
	{
		asked << title + "|" + text;
		return answer;
	};
	QAction * a = window().findChild<QAction*>("actionFileSaveAsTemplate");
	ASSERT_NE(nullptr, a);
	a->trigger();
	const QString templateFile = templates + "/wall.k6pp";
	ASSERT_TRUE(QFileInfo(templateFile).isFile());
	EXPECT_TRUE(asked.isEmpty()) << asked.join("\n").toStdString();
	// one state: the project was saved first, the template's project is the saved one's
	EXPECT_FALSE(handler.isModified());
	QByteArray packedProject;
	for (const auto & e : readZip(templateFile))
		if (e.first == "Wall1D.k6p")
			packedProject = e.second;
	EXPECT_FALSE(packedProject.isEmpty());

	// an earlier template of the name: No keeps it, Yes replaces it
	QFile(templateFile).open(QIODevice::WriteOnly);		// emptied: the user's earlier template
	for (const QMessageBox::StandardButton a2 : { QMessageBox::No, QMessageBox::Yes }) {
		SCOPED_TRACE(a2 == QMessageBox::No ? "No" : "Yes");
		answer = a2;
		asked.clear();
		a->trigger();
		ASSERT_EQ(1, asked.size());
		EXPECT_TRUE(asked.front().startsWith("Save as template|The template '")) << asked.front().toStdString();
		EXPECT_EQ(a2 == QMessageBox::No ? 0 : 1, QFileInfo(templateFile).size() > 0 ? 1 : 0);
	}
}


// A version-5 package unpacked over the open, changed project's folder replaces the user's
// files only for its conversion: a conversion not made (cancelled or failed) puts the folder back
// byte for byte, and the project opened again is the one said.
TEST_F(KorProjectPackageActionsTest, ConversionNotMadePutsTheReplacedFilesBack) {
	QFile k5(q(std::string(KORVINA_SOURCE_DIR) + "/editor/importexport/tests/data/k5/Wall1D.kpj"));
	ASSERT_TRUE(k5.open(QIODevice::ReadOnly));
	const QByteArray kpj = k5.readAll();
	const std::string example = m_dir.path("examples/Wall1D");
	std::filesystem::create_directories(m_dir.path("examples"));
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example, std::filesystem::copy_options::recursive);
	bool conversionFails = false;
	int conversions = 0;
	KorProjectImportDialog::setConversion([&](QString &) {
		++conversions;
		if (conversionFails)
			Panelo::Dialogs::critical(nullptr, "Conversion", "The conversion failed.");
		return 0;
	});
	struct ResetConversion { ~ResetConversion() { KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion()); } } reset;
	QString opened;
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	h.getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
		return opened;
	};
	int replaceQuestions = 0;
	h.question = [&](QWidget *, const QString & title, const QString &) {
		replaceQuestions += title == "Import project package";
		return true;
	};
	for (const QMessageBox::StandardButton save : { QMessageBox::Discard, QMessageBox::Save })
		for (const bool fails : { false, true }) {
			SCOPED_TRACE(std::string(save == QMessageBox::Save ? "Save" : "Discard") + (fails ? ", failed" : ", cancelled"));
			const std::string folder = m_dir.path("case/Wall1D");
			openChangedCopy(example, folder);
			if (HasFatalFailure())
				return;
			m_dir.write("case/Wall1D/notes.txt", "the user's notes");
			// the package brings a project file of the open project's name, a material and notes of the user's names
			opened = q(folder + "/Flat.kpp");
			writeZip(opened, { { "Wall1D.kpj", kpj }, { "Wall1D.k6p", "the package's project" },
				{ "notes.txt", "the package's notes" }, { "materials/Masonry_2002.m6", "the package's brick" },
				{ "materials/new.m6", "new" }, { "DB_materials/deep/a.m5", "m" } });
			KorProjectHandler & handler = window().projectHandler();
			h.questionWithButtons = [&](QWidget *, const QString & title, const QString &, QMessageBox::StandardButtons,
				QMessageBox::StandardButton)
			{
				return title == "Save project before closing" ? save : QMessageBox::No;
			};
			auto before = PackageTest::treeOf(folder);
			m_boxes.clear();
			conversions = 0;
			replaceQuestions = 0;
			conversionFails = fails;
			window().findChild<QAction*>("actionFileImportK5Project")->trigger();
			// the save wrote the project file the question named: it is asked about again
			EXPECT_EQ(save == QMessageBox::Save ? 2 : 1, replaceQuestions);
			EXPECT_EQ(1, conversions);
			const auto after = PackageTest::treeOf(folder);
			// saved at the question: the project file holds the project as it was in memory
			if (save == QMessageBox::Save) {
				ASSERT_TRUE(after.count("Wall1D.k6p"));
				EXPECT_NE(before["Wall1D.k6p"], after.at("Wall1D.k6p"));
				EXPECT_NE(std::string("the package's project"), after.at("Wall1D.k6p"));
				before["Wall1D.k6p"] = after.at("Wall1D.k6p");
			}
			EXPECT_EQ(before, after);
			ASSERT_TRUE(handler.isValid());
			EXPECT_EQ(q(folder + "/Wall1D.k6p"), handler.projectFile());
			EXPECT_FALSE(handler.isModified());
			QStringList expected;
			if (fails)
				expected << "Conversion|The conversion failed.";
			if (save == QMessageBox::Discard)
				expected << "Project reopened|The project '" + QDir::toNativeSeparators(handler.projectFile())
					+ "' has been opened again as it was last saved: the changes not saved are lost.";
			EXPECT_EQ(expected, m_boxes);
			handler.closeProject(nullptr);
		}
}


// A welcome example whose copy fails midway (a full disk) leaves the earlier copy as it was, and
// the project opened again is the one said.
TEST_F(KorProjectPackageActionsTest, ExampleCopyThatFailsLeavesTheEarlierCopy) {
	const std::string example = m_dir.path("examples/Wall1D");
	std::filesystem::create_directories(m_dir.path("examples"));
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example, std::filesystem::copy_options::recursive);
	// a file too large for the disk, after the project file in every order
	{
		std::ofstream big(example + "/materials/zz_large.dat", std::ios::binary);
		big << std::string(600000, 'x');
	}
	const std::string folder = m_dir.path("case/Wall1D");
	openChangedCopy(example, folder);
	if (HasFatalFailure())
		return;
	// the earlier copy differs from the example in every file (the project as the editor reads it
	// again: changed after that by another program, it would not be opened again)
	for (const auto & e : PackageTest::treeOf(folder))
		if (e.second != "<dir>") {
			std::ofstream f(folder + "/" + e.first, std::ios::binary | std::ios::app);
			f << "\n";
		}
	KorProjectHandler & handler = window().projectHandler();
	handler.loadProject(&window(), q(folder + "/Wall1D.k6p"), false);
	ASSERT_TRUE(handler.isValid());
	window().addUndoCommand(new MainWindowTest::TouchCommand(handler));
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	h.questionWithButtons = [&](QWidget *, const QString & title, const QString &, QMessageBox::StandardButtons,
		QMessageBox::StandardButton)
	{
		if (title == "Open example")
			return QMessageBox::Yes;
		return title == "Save project before closing" ? QMessageBox::Discard : QMessageBox::No;
	};
	const auto before = PackageTest::treeOf(folder);
	m_chosen = q(m_dir.path("case"));
	m_boxes.clear();
	{
		KorvinaTest::FullDisk full(300000);
		emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
	}
	EXPECT_EQ(before, PackageTest::treeOf(folder));
	ASSERT_TRUE(handler.isValid());
	EXPECT_EQ(q(folder + "/Wall1D.k6p"), handler.projectFile());
	ASSERT_EQ(2, m_boxes.size()) << m_boxes.join("\n").toStdString();
	EXPECT_TRUE(m_boxes[0].startsWith("Write error|No file can be written into the folder '" + q(folder) + "'"))
		<< m_boxes[0].toStdString();
	EXPECT_TRUE(m_boxes[1].startsWith("Project reopened|") && m_boxes[1].contains("as it was last saved"))
		<< m_boxes[1].toStdString();

	// with room on the disk the copy replaces the earlier one
	m_boxes.clear();
	emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
	EXPECT_EQ(PackageTest::treeOf(example), PackageTest::treeOf(folder));
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// A name typed without the suffix gets it after the file dialog, whose question about replacing
// saw the name without it: the file of the whole name is replaced only when the user agrees.
TEST_F(KorProjectPackageActionsTest, SuffixAddedAfterTheDialogAsksBeforeReplacing) {
	struct Case {
		const char *	action;
		const char *	typed;
		const char *	written;
	};
	const Case cases[] = {
		{ "actionFileExport", "out/Other", "out/Other.k6pp" },
		{ "actionFileExport", "out/Other.k6p", "out/Other.k6p.k6pp" },
		{ "actionFileExport", "out/climate", "out/climate.k6pp" },
		{ "actionFileSaveAs", "out/Other", "out/Other.k6p" },
		{ "actionFileSaveAs", "out/Other.k6pp", "out/Other.k6pp.k6p" },
	};
	openWall();
	QStringList asked;
	QMessageBox::StandardButton answer = QMessageBox::No;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
		QMessageBox::StandardButtons, QMessageBox::StandardButton)
	{
		asked << title + "|" + text;
		return answer;
	};
	for (const Case & c : cases)
		for (const QMessageBox::StandardButton a : { QMessageBox::No, QMessageBox::Yes }) {
			SCOPED_TRACE(std::string(c.action) + " " + c.typed + (a == QMessageBox::Yes ? " Yes" : " No"));
			const std::string written = m_dir.write(c.written, "the user's earlier file");
			std::filesystem::remove(m_dir.path(c.typed));
			m_chosen = q(m_dir.path(c.typed));
			answer = a;
			asked.clear();
			m_boxes.clear();
			window().findChild<QAction*>(c.action)->trigger();
			ASSERT_EQ(1, asked.size()) << asked.join("\n").toStdString();
			EXPECT_TRUE(asked.front().contains("'" + QDir::toNativeSeparators(q(written)) + "' exists already"))
				<< asked.front().toStdString();
			std::ifstream in(written, std::ios::binary);
			const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			EXPECT_EQ(a == QMessageBox::No, bytes == "the user's earlier file");
			EXPECT_FALSE(std::filesystem::exists(m_dir.path(c.typed)));
			// Save As moved the project: the next case starts from the example again
			window().projectHandler().closeProject(nullptr);
			openWall();
		}
}


// Save as template writes a file of the templates folder that the welcome page shows: a name
// with a path separator or a leading dot is refused, writing nothing; a template name that is a
// link (also one leading nowhere) is written through only after the user agreed, naming where.
TEST_F(KorProjectPackageActionsTest, SaveAsTemplateTakesPlainNamesAndAsksAboutLinks) {
	const QString templates = q(m_dir.path("templates"));
	m_settings->m_directories[KorSettings::Templates] = templates;
	openWall();
	QString entered;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		if (QInputDialog * input = qobject_cast<QInputDialog*>(&d)) {
			input->setTextValue(entered);
			return int(QDialog::Accepted);
		}
		return int(QDialog::Rejected);
	};
	QStringList asked;
	QMessageBox::StandardButton answer = QMessageBox::No;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
		QMessageBox::StandardButtons, QMessageBox::StandardButton)
	{
		asked << title + "|" + text;
		return answer;
	};
	QAction * a = window().findChild<QAction*>("actionFileSaveAsTemplate");
	ASSERT_NE(nullptr, a);
	QDir().mkpath(templates);
	for (const char * const name : { ".k6p", ".hidden", "../x", "sub/x", "a\\b", ".k6pp", "..k6pp" }) {
		SCOPED_TRACE(name);
		entered = name;
		m_boxes.clear();
		a->trigger();
		ASSERT_EQ(1, m_boxes.size());
		EXPECT_TRUE(m_boxes.front().startsWith("Invalid file name|The template name '" + entered + "' cannot be used"))
			<< m_boxes.front().toStdString();
		EXPECT_TRUE(QDir(templates).isEmpty());
		EXPECT_TRUE(QDir(q(m_dir.path(""))).entryList({ "x*" }).isEmpty());
	}
	EXPECT_TRUE(asked.isEmpty()) << asked.join("\n").toStdString();

	// links: a dangling one and one to a file elsewhere; No writes nothing, Yes writes where they lead
	m_dir.write("elsewhere/old.k6pp", "the user's file");
	std::filesystem::create_symlink(m_dir.path("elsewhere/new.k6pp"), m_dir.path("templates/dangling.k6pp"));
	std::filesystem::create_symlink(m_dir.path("elsewhere/old.k6pp"), m_dir.path("templates/linked.k6pp"));
	for (const char * const name : { "dangling", "linked" })
		for (const QMessageBox::StandardButton a2 : { QMessageBox::No, QMessageBox::Yes }) {
			SCOPED_TRACE(std::string(name) + (a2 == QMessageBox::No ? " No" : " Yes"));
			const std::string link = m_dir.path("templates/" + std::string(name) + ".k6pp");
			const std::string target = std::filesystem::read_symlink(link).string();
			const std::string old = std::filesystem::exists(target) ? fileContents(target) : std::string();
			entered = name;
			answer = a2;
			asked.clear();
			m_boxes.clear();
			a->trigger();
			ASSERT_EQ(1, asked.size());
			EXPECT_EQ("Save as template|The template '" + q(link) + "' is a link to '" + q(target)
				+ "'. Write the template there?", asked.front());
			EXPECT_TRUE(std::filesystem::is_symlink(link));
			if (a2 == QMessageBox::No)
				EXPECT_EQ(old, std::filesystem::exists(target) ? fileContents(target) : std::string());
			else
				EXPECT_FALSE(readZip(q(target)).empty());
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		}
}


// Template names the welcome page and the file system cannot take are refused with one box naming
// the template, writing nothing: control characters (a line break), blanks only, a name too long
// for a file (with the picture's ".png"), a folder of that name or a link to one.
TEST_F(KorProjectPackageActionsTest, SaveAsTemplateRefusesNamesItCannotWrite) {
	const QString templates = q(m_dir.path("templates"));
	m_settings->m_directories[KorSettings::Templates] = templates;
	openWall();
	QString entered;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		if (QInputDialog * input = qobject_cast<QInputDialog*>(&d)) {
			input->setTextValue(entered);
			return int(QDialog::Accepted);
		}
		return int(QDialog::Rejected);
	};
	QStringList asked;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
		QMessageBox::StandardButtons, QMessageBox::StandardButton)
	{
		asked << title + "|" + text;
		return QMessageBox::Yes;
	};
	QAction * a = window().findChild<QAction*>("actionFileSaveAsTemplate");
	ASSERT_NE(nullptr, a);
	QDir().mkpath(templates + "/folder.k6pp");
	m_dir.write("elsewhere/keep.txt", "the user's file");
	std::filesystem::create_directory_symlink(m_dir.path("elsewhere"), m_dir.path("templates/linked.k6pp"));
	const auto before = PackageTest::treeOf(m_dir.path(""));
	const QString tooLong(247, QChar('w'));		// 247 + ".k6pp.png" > 255
	const struct { QString name; QString box; } cases[] = {
		{ "two\nlines", "Invalid file name|The template name 'two\uFFFDlines' cannot be used" },
		{ "tab\tname", "Invalid file name|The template name 'tab\uFFFDname' cannot be used" },
		// a C1 control and a bidirectional override make a name look like another
		{ "next\u0085line", "Invalid file name|The template name 'next\uFFFDline' cannot be used" },
		{ "wall\u202Ep6k", "Invalid file name|The template name 'wall\uFFFDp6k' cannot be used" },
		{ "iso\u2066late", "Invalid file name|The template name 'iso\uFFFDlate' cannot be used" },
		{ "   ", "Invalid file name|The template name '   ' cannot be used" },
		{ " .k6pp", "Invalid file name|The template name ' .k6pp' cannot be used" },
		{ tooLong, "Invalid file name|The template name '" + tooLong + "' is too long" },
		{ "folder", "Save as template|The template '" + templates + "/folder.k6pp' is a folder" },
		{ "linked", "Save as template|The template '" + templates + "/linked.k6pp' is a folder" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name.toStdString());
		entered = c.name;
		m_boxes.clear();
		a->trigger();
		ASSERT_EQ(1, m_boxes.size()) << m_boxes.join("\n").toStdString();
		EXPECT_TRUE(m_boxes.front().startsWith(c.box)) << m_boxes.front().toStdString();
		EXPECT_EQ(before, PackageTest::treeOf(m_dir.path("")));
	}
	EXPECT_TRUE(asked.isEmpty()) << asked.join("\n").toStdString();
	// the longest name is written (its temporary file gets a short name of its own)
	entered = QString(246, QChar('w'));
	m_boxes.clear();
	a->trigger();
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	EXPECT_FALSE(readZip(templates + "/" + entered + ".k6pp").empty());
}


// The export over a package name that is a link writes through it: the link stays, the file it
// leads to gets the package. Save As over a project name that is a link replaces the link by the
// project's own file: the file it led to is not the project's and keeps its bytes.
TEST_F(KorProjectPackageActionsTest, ExportWritesThroughALinkSaveAsReplacesIt) {
	openWall();
	m_dir.write("elsewhere/wall.k6pp", "the user's old package");
	m_dir.write("elsewhere/wall.k6p", "the user's old project");
	std::filesystem::create_directories(m_dir.path("out"));
	std::filesystem::create_symlink(m_dir.path("elsewhere/wall.k6pp"), m_dir.path("out/wall.k6pp"));
	std::filesystem::create_symlink(m_dir.path("elsewhere/wall.k6p"), m_dir.path("out/wall.k6p"));
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Yes; };
	Panelo::Dialogs::hooks().question = [&](QWidget *, const QString &, const QString &) { return true; };
	m_chosen = q(m_dir.path("out/wall.k6pp"));
	triggerExport();
	EXPECT_TRUE(std::filesystem::is_symlink(m_dir.path("out/wall.k6pp")));
	EXPECT_FALSE(readZip(q(m_dir.path("elsewhere/wall.k6pp"))).empty());

	m_chosen = q(m_dir.path("out/wall.k6p"));
	KorProjectHandler & handler = window().projectHandler();
	EXPECT_EQ(0, handler.saveProjectAs(&window()));
	EXPECT_FALSE(std::filesystem::is_symlink(m_dir.path("out/wall.k6p")));
	EXPECT_EQ("the user's old project", fileContents(m_dir.path("elsewhere/wall.k6p")));
	EXPECT_NE(std::string::npos, fileContents(m_dir.path("out/wall.k6p")).find("<KorvinaProject"));
}


// The earlier copy of a welcome example whose materials folder is a link to the user's shared
// folder elsewhere: the copy is refused, naming the link, and neither folder changes.
TEST_F(KorProjectPackageActionsTest, ExampleCopyWritesNothingThroughALinkOfTheEarlierCopy) {
	const std::string example = m_dir.path("examples/Wall1D");
	std::filesystem::create_directories(m_dir.path("examples"));
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example, std::filesystem::copy_options::recursive);
	const std::string folder = m_dir.path("case/Wall1D");
	openChangedCopy(example, folder);
	if (HasFatalFailure())
		return;
	std::filesystem::remove_all(folder + "/materials");
	for (const auto & e : PackageTest::treeOf(example + "/materials"))
		m_dir.write("shared/" + e.first, "the user's own " + e.first);
	std::filesystem::create_directory_symlink(m_dir.path("shared"), folder + "/materials");
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton)
	{
		if (title == "Open example")
			return QMessageBox::Yes;
		return title == "Save project before closing" ? QMessageBox::Discard : QMessageBox::No;
	};
	const auto shared = PackageTest::treeOf(m_dir.path("shared"));
	const auto before = PackageTest::treeOf(m_dir.path("case"));
	m_chosen = q(m_dir.path("case"));
	m_boxes.clear();
	emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
	EXPECT_EQ(shared, PackageTest::treeOf(m_dir.path("shared")));
	EXPECT_EQ(before, PackageTest::treeOf(m_dir.path("case")));
	ASSERT_FALSE(m_boxes.isEmpty());
	EXPECT_TRUE(m_boxes[0].startsWith("Write error|'" + q(folder + "/materials") + "' is a link leading out of the folder"))
		<< m_boxes[0].toStdString();
}


// A conversion not made whose put-back fails (a folder of the user's became read-only meanwhile)
// names the files that kept the package's bytes and the folder holding their old contents.
TEST_F(KorProjectPackageActionsTest, ConversionNotMadeNamesTheFilesThatKeptThePackagesBytes) {
	const std::string folder = m_dir.path("case");
	m_dir.write("case/notes.txt", "the user's notes");
	m_dir.write("case/materials/brick.m6", "the user's brick");
	const QString package = q(folder + "/Flat.kpp");
	writeZip(package, { { "Flat.kpj", "a version-5 project" }, { "notes.txt", "the package's notes" },
		{ "materials/brick.m6", "the package's brick" } });
	std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
	KorProjectImportDialog::setConversion([&](QString &) {
		readOnly.reset(new KorvinaTest::ReadOnlyFolder(folder + "/materials"));
		return 0;
	});
	struct ResetConversion { ~ResetConversion() { KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion()); } } reset;
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	h.getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
		return package;
	};
	h.question = [&](QWidget *, const QString &, const QString &) { return true; };
	m_boxes.clear();
	window().findChild<QAction*>("actionFileImportK5Project")->trigger();
	readOnly.reset();
	ASSERT_EQ(1, m_boxes.size()) << m_boxes.join("\n").toStdString();
	const QStringList lines = m_boxes.front().split('\n');
	ASSERT_EQ(3, lines.size()) << m_boxes.front().toStdString();
	EXPECT_EQ("Import KORVINA 5 project|Not every file the package replaced could get its old contents back:", lines[0]);
	EXPECT_EQ("'" + q(folder + "/materials/brick.m6") + "'", lines[1]);
	const QRegularExpression kept("^Their old contents are in the folder '(.*)'; the next extraction into '"
		+ QRegularExpression::escape(q(folder)) + "' offers to put them back\\.$");
	const QRegularExpressionMatch m = kept.match(lines[2]);
	ASSERT_TRUE(m.hasMatch()) << lines[2].toStdString();
	EXPECT_EQ("the user's brick", fileContents(m.captured(1).toStdString() + "/replaced/materials/brick.m6"));
	EXPECT_EQ("the user's notes", fileContents(folder + "/notes.txt"));
}


// The folders of the example copy are held while the question to replace an earlier copy is
// open: the chosen folder swapped for a link into the example (or to the example's parent, whose
// copy would be the example itself), or the example swapped for a link to another folder (or to
// itself moved), after Yes writes nothing, opens nothing and says why; the example and the
// user's folders are as they were.
TEST_F(KorProjectPackageActionsTest, ExampleCopyHoldsItsFoldersWhileTheQuestionIsOpen) {
	struct Case {
		const char *	what;
		std::function<void(const std::string & root)>	swap;
		const char *	reason;
	};
	const std::vector<Case> cases = {
		{ "chosen folder a link into the example", [](const std::string & root) {
			std::filesystem::rename(root + "/case", root + "/case.old");
			std::filesystem::create_directory_symlink(root + "/examples/Wall1D/materials", root + "/case"); },
			"was moved or renamed while a question was open: nothing was written into it" },
		{ "chosen folder a link to the example's parent", [](const std::string & root) {
			std::filesystem::rename(root + "/case", root + "/case.old");
			std::filesystem::create_directory_symlink(root + "/examples", root + "/case"); },
			"was moved or renamed while a question was open: nothing was written into it" },
		{ "example a link to another folder", [](const std::string & root) {
			std::filesystem::rename(root + "/examples/Wall1D", root + "/examples/W.moved");
			std::filesystem::create_directory_symlink(root + "/other", root + "/examples/Wall1D"); },
			"was replaced (by another folder or a link) while a question was open: nothing was copied" },
		{ "example a link to itself moved", [](const std::string & root) {
			std::filesystem::rename(root + "/examples/Wall1D", root + "/examples/W.moved");
			std::filesystem::create_directory_symlink("W.moved", root + "/examples/Wall1D"); },
			"was replaced (by another folder or a link) while a question was open: nothing was copied" },
	};
	for (std::size_t i = 0; i < cases.size(); ++i) {
		const Case & c = cases[i];
		SCOPED_TRACE(c.what);
		const std::string root = m_dir.path("c" + std::to_string(i));
		const std::string example = root + "/examples/Wall1D";
		std::filesystem::create_directories(root + "/examples");
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example,
			std::filesystem::copy_options::recursive);
		std::filesystem::create_directories(root + "/case");
		std::filesystem::copy(example, root + "/case/Wall1D", std::filesystem::copy_options::recursive);
		{
			std::ofstream edit(root + "/case/Wall1D/Wall1D.k6p", std::ios::binary | std::ios::app);
			edit << "<!-- the user's edit -->\n";
		}
		m_dir.write("c" + std::to_string(i) + "/other/secret.txt", "the user's secret");
		const auto exampleBefore = PackageTest::treeOf(example);
		const auto copyBefore = PackageTest::treeOf(root + "/case/Wall1D");
		const auto otherBefore = PackageTest::treeOf(root + "/other");
		int asked = 0;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			if (title != "Open example")
				return QMessageBox::No;
			++asked;
			c.swap(root);
			return QMessageBox::Yes;
		};
		m_chosen = q(root + "/case");
		m_boxes.clear();
		window().statusBar()->clearMessage();
		emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
		EXPECT_EQ(1, asked);
		const bool sourceMoved = std::filesystem::exists(root + "/examples/W.moved");
		EXPECT_EQ(exampleBefore, PackageTest::treeOf(sourceMoved ? root + "/examples/W.moved" : example));
		EXPECT_EQ(copyBefore, PackageTest::treeOf(root + (sourceMoved ? "/case/Wall1D" : "/case.old/Wall1D")));
		EXPECT_EQ(otherBefore, PackageTest::treeOf(root + "/other"));
		EXPECT_FALSE(window().projectHandler().isValid()) << window().projectHandler().projectFile().toStdString();
		EXPECT_TRUE(window().statusBar()->currentMessage().isEmpty()) << window().statusBar()->currentMessage().toStdString();
		ASSERT_EQ(1, m_boxes.size()) << m_boxes.join("\n").toStdString();
		EXPECT_TRUE(m_boxes[0].contains(c.reason)) << m_boxes[0].toStdString();
	}
}


// The example copy's own folder (an earlier copy, or its absence) is held by identity while the
// questions are open, and the project closed for the copy is opened again only from the very file
// it was closed from: the user's other folder renamed in at the copy's name gets nothing written
// into it, and a chosen folder swapped at the close question for a link to the example's parent
// opens neither the copy nor the shipped example.
TEST_F(KorProjectPackageActionsTest, ExampleCopyHoldsItsOwnFolderAndReopensOnlyTheClosedFile) {
	struct Case {
		const char *	what;
		bool			earlierCopy;	// case/Wall1D holds an earlier copy (then the open project)
		const char *	swapAt;			// the title of the question at which the swap is made
		std::function<void(const std::string & root)>	swap;
		const char *	reason;
		const char *	liesAt;			// where the closed project lies when it is not opened again; null: reopened
	};
	auto otherRenamedIn = [](const std::string & root) {
		if (std::filesystem::exists(root + "/case/Wall1D"))
			std::filesystem::rename(root + "/case/Wall1D", root + "/case/Wall1D.old");
		std::filesystem::rename(root + "/other", root + "/case/Wall1D");
	};
	const std::vector<Case> cases = {
		{ "earlier copy replaced at the replace question", true, "Open example", otherRenamedIn,
			"was moved, renamed or replaced while a question was open: nothing was written into it", "case/Wall1D.old" },
		{ "earlier copy replaced at the close question", true, "Save project before closing", otherRenamedIn,
			"was moved, renamed or replaced while a question was open: nothing was written into it", "case/Wall1D.old" },
		{ "no earlier copy, the user's folder renamed in at the close question", false, "Save project before closing",
			otherRenamedIn, "was moved, renamed or replaced while a question was open: nothing was written into it", nullptr },
		{ "chosen folder a link to the example's parent at the close question", true, "Save project before closing",
			[](const std::string & root) {
				std::filesystem::rename(root + "/case", root + "/case.old");
				std::filesystem::create_directory_symlink(root + "/examples", root + "/case"); },
			"was moved or renamed while a question was open: nothing was written into it", "case.old/Wall1D" },
	};
	for (std::size_t i = 0; i < cases.size(); ++i) {
		const Case & c = cases[i];
		SCOPED_TRACE(c.what);
		const std::string root = m_dir.path("h" + std::to_string(i));
		const std::string example = root + "/examples/Wall1D";
		std::filesystem::create_directories(root + "/examples");
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example,
			std::filesystem::copy_options::recursive);
		m_dir.write("h" + std::to_string(i) + "/other/Wall1D.k6p", "the user's other project");
		m_dir.write("h" + std::to_string(i) + "/other/my.txt", "the user's notes");
		// the open, changed project: the earlier copy itself, or one of the user's elsewhere
		const std::string open = c.earlierCopy ? root + "/case/Wall1D" : root + "/mine/Wall1D";
		std::filesystem::create_directories(root + "/case");
		openChangedCopy(example, open);
		const auto exampleBefore = PackageTest::treeOf(example);
		const auto otherBefore = PackageTest::treeOf(root + "/other");
		QStringList asked;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			if (title == "Project Data Upgrade")
				return QMessageBox::No;
			asked << title;
			if (title == c.swapAt)
				c.swap(root);
			return title == "Save project before closing" ? QMessageBox::Discard : QMessageBox::Yes;
		};
		m_chosen = q(root + "/case");
		m_boxes.clear();
		window().statusBar()->clearMessage();
		emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
		EXPECT_TRUE(asked.contains(c.swapAt)) << asked.join("\n").toStdString();
		EXPECT_EQ(exampleBefore, PackageTest::treeOf(example));
		// the user's other folder, renamed in or not, is as it was
		EXPECT_EQ(otherBefore, PackageTest::treeOf(std::filesystem::exists(root + "/other") ? root + "/other"
			: root + "/case/Wall1D"));
		EXPECT_TRUE(window().statusBar()->currentMessage().isEmpty()) << window().statusBar()->currentMessage().toStdString();
		ASSERT_FALSE(m_boxes.isEmpty());
		EXPECT_TRUE(m_boxes[0].contains(c.reason)) << m_boxes[0].toStdString();
		KorProjectHandler & handler = window().projectHandler();
		if (c.liesAt == nullptr) {
			ASSERT_TRUE(handler.isValid());
			EXPECT_EQ(q(open + "/Wall1D.k6p"), handler.projectFile());
		}
		else {
			EXPECT_FALSE(handler.isValid()) << handler.projectFile().toStdString();
			ASSERT_EQ(2, m_boxes.size()) << m_boxes.join("\n").toStdString();
			EXPECT_TRUE(m_boxes[1].startsWith("Project not reopened|The project '" + q(root + "/case/Wall1D/Wall1D.k6p")
				+ "' was not opened again")) << m_boxes[1].toStdString();
			EXPECT_TRUE(m_boxes[1].contains("Its folder lies at '" + q(root + "/" + c.liesAt) + "' now."))
				<< m_boxes[1].toStdString();
		}
		EXPECT_TRUE(handler.closeProject(&window()));
	}
}


TEST_F(KorProjectPackageActionsTest, ExampleCopyReopensTheClosedProjectOnlyAsItWasHeld) {
	// the user's changed project lies elsewhere; at a question the chosen folder's earlier copy is
	// moved away (the copy is refused) and another program may change the project's own file
	struct Case {
		const char *	what;
		const char *	changeAt;		// the question at which the project file is changed; null: untouched
		bool			replace;		// another file renamed over it (else edited in place)
		QMessageBox::StandardButton	close;	// the answer to the save question
		const char *	box;			// the start of the box after the refusal
		std::vector<const char *>	says;
	};
	const std::vector<Case> cases = {
		{ "edited at the close question, Discard", "Save project before closing", false, QMessageBox::Discard,
			"Project not reopened|", { "is no longer as it was last saved", "The changes not saved are lost." } },
		{ "edited at the replace question, Discard", "Open example", false, QMessageBox::Discard,
			"Project not reopened|", { "is no longer as it was last saved", "The changes not saved are lost." } },
		{ "edited at the replace question, Save", "Open example", false, QMessageBox::Save,
			"Project not saved|", { "changed by another program since the project was last opened or saved" } },
		{ "replaced at the close question, Discard", "Save project before closing", true, QMessageBox::Discard,
			"Project not reopened|", { "is not the file it was closed from", "The changes not saved are lost." } },
		{ "untouched, Discard", nullptr, false, QMessageBox::Discard,
			"Project reopened|", { "opened again as it was last saved: the changes not saved are lost" } },
		{ "untouched, Save", nullptr, false, QMessageBox::Save, "", {} },
	};
	for (std::size_t i = 0; i < cases.size(); ++i) {
		const Case & c = cases[i];
		SCOPED_TRACE(c.what);
		const std::string sub = "r" + std::to_string(i);
		const std::string root = m_dir.path(sub);
		const std::string example = root + "/examples/Wall1D";
		std::filesystem::create_directories(root + "/examples");
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example,
			std::filesystem::copy_options::recursive);
		std::filesystem::create_directories(root + "/case");
		std::filesystem::copy(example, root + "/case/Wall1D", std::filesystem::copy_options::recursive);
		m_dir.write(sub + "/foreign.k6p", "another program's file");
		const std::string open = root + "/mine/Wall1D";
		const std::string project = open + "/Wall1D.k6p";
		openChangedCopy(example, open);
		QStringList asked;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			if (title == "Project Data Upgrade")
				return QMessageBox::No;
			asked << title;
			if (title == "Open example")
				std::filesystem::rename(root + "/case/Wall1D", root + "/case/Wall1D.old");
			if (c.changeAt != nullptr && title == c.changeAt) {
				if (c.replace)
					std::filesystem::rename(root + "/foreign.k6p", project);
				else
					std::ofstream(project, std::ios::app) << "<!-- edited by another program -->\n";
			}
			return title == "Save project before closing" ? c.close : QMessageBox::Yes;
		};
		m_chosen = q(root + "/case");
		m_boxes.clear();
		emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
		EXPECT_TRUE(asked.contains("Save project before closing")) << asked.join("\n").toStdString();
		ASSERT_FALSE(m_boxes.isEmpty());
		// a save refused at the close question stops the road there: the copy is not tried
		const bool saveRefused = std::string(c.box) == "Project not saved|";
		if (!saveRefused) {
			EXPECT_TRUE(m_boxes[0].contains("while a question was open: nothing was written into it"))
				<< m_boxes[0].toStdString();
		}
		KorProjectHandler & handler = window().projectHandler();
		const bool reopened = std::string(c.box) != "Project not reopened|";
		EXPECT_EQ(reopened, handler.isValid()) << m_boxes.join("\n").toStdString();
		if (reopened) {
			EXPECT_EQ(q(project), handler.projectFile());
		}
		if (*c.box == '\0') {
			EXPECT_EQ(1, m_boxes.size()) << m_boxes.join("\n").toStdString();
		}
		else {
			ASSERT_EQ(saveRefused ? 1 : 2, m_boxes.size()) << m_boxes.join("\n").toStdString();
			EXPECT_TRUE(m_boxes.back().startsWith(QString(c.box) + "The project '" + q(project) + "'"))
				<< m_boxes.back().toStdString();
			for (const char * text : c.says)
				EXPECT_TRUE(m_boxes.back().contains(text)) << m_boxes.back().toStdString();
		}
		if (handler.isValid()) {
			Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
				QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
			EXPECT_TRUE(handler.closeProject(&window()));
		}
	}
}


// Every road that closes the user's changed project and then does not go ahead (the example's
// earlier copy or the package's folder moved at the close question, the conversion not made)
// opens the project again only when its file is still as it was last saved: a file another
// program edited or replaced, at the close question or after the close, is not opened again and
// the window is left without a project. A Save at the close question after another program
// edited the file (at any time since the editor last read or wrote it: before the road, while
// its first chooser is open) writes nothing over that edit and stops the road. A project never
// saved and saved as at the close question is opened again from the file it was saved as.
TEST_F(KorProjectPackageActionsTest, RoadsReopenTheClosedProjectOnlyAsItWasHeld) {
	openWall();
	const QString package = q(m_dir.path("pkg/Wall1D.k6pp"));
	QDir().mkpath(q(m_dir.path("pkg")));
	ASSERT_TRUE(KorProjectPackage::createProjectPackage(&window(), window().projectHandler(), package, false));
	window().projectHandler().closeProject(nullptr);
	int conversions = 0;
	// what another program does after the close, while the road writes (or converts)
	std::function<void()> meanwhile;
	KorProjectImportDialog::setConversion([&](QString &) {
		++conversions;
		meanwhile();
		return 0;
	});
	struct ResetConversion { ~ResetConversion() { KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion()); } } reset;

	enum Road { Example, PackageOpen, Version5Import };
	struct RoadCase {
		const char *	name;
		const char *	refusal;	// the road's own box after the close; null: none
	};
	const RoadCase roads[] = {
		{ "example over its earlier copy, moved away", "while a question was open: nothing was written into it" },
		{ "package into a folder, moved away", "was moved or renamed while a question was open: nothing was written" },
		{ "version-5 import, conversion not made", nullptr },
	};
	enum When { Never, BeforeTheRoad, AtFirstChooser, AtCloseQuestion, AfterClose };
	enum Change { EditedInPlace, ReplacedByAnother, SameBytesMovedIn };
	struct Case {
		const char *				what;
		When						when;
		Change						change;
		QMessageBox::StandardButton	close;		// the answer to the save question
		const char *				box;		// the start of the box about the project; empty: none
		const char *				says;
		bool						neverSaved = false;	// a new project, saved as the file at the question
	};
	const char * const notSaved = "changed by another program since the project was last opened or saved";
	const std::vector<Case> cases = {
		{ "edited at the close question, Discard", AtCloseQuestion, EditedInPlace, QMessageBox::Discard,
			"Project not reopened|", "is no longer as it was last saved" },
		{ "edited at the close question, Save", AtCloseQuestion, EditedInPlace, QMessageBox::Save,
			"Project not saved|", notSaved },
		{ "edited while the first chooser is open, Save", AtFirstChooser, EditedInPlace, QMessageBox::Save,
			"Project not saved|", notSaved },
		{ "replaced while the first chooser is open, Save", AtFirstChooser, ReplacedByAnother, QMessageBox::Save,
			"Project not saved|", notSaved },
		{ "edited while the first chooser is open, Discard", AtFirstChooser, EditedInPlace, QMessageBox::Discard,
			"Project not reopened|", "is no longer as it was last saved" },
		{ "edited before the road, Save", BeforeTheRoad, EditedInPlace, QMessageBox::Save,
			"Project not saved|", notSaved },
		{ "never saved, saved as at the close question", Never, EditedInPlace, QMessageBox::Save, "", "", true },
		{ "never saved, saved as at the close question, edited after the close", AfterClose, EditedInPlace,
			QMessageBox::Save, "Project not reopened|", "is no longer as it was last saved", true },
		{ "edited after the close, Discard", AfterClose, EditedInPlace, QMessageBox::Discard,
			"Project not reopened|", "is no longer as it was last saved" },
		{ "edited after the close, Save", AfterClose, EditedInPlace, QMessageBox::Save,
			"Project not reopened|", "is no longer as it was last saved" },
		{ "replaced after the close, Discard", AfterClose, ReplacedByAnother, QMessageBox::Discard,
			"Project not reopened|", "is not the file it was closed from" },
		{ "same bytes moved in after the close, Discard", AfterClose, SameBytesMovedIn, QMessageBox::Discard,
			"Project reopened|", "opened again as it was last saved: the changes not saved are lost" },
		{ "untouched, Discard", Never, EditedInPlace, QMessageBox::Discard,
			"Project reopened|", "opened again as it was last saved: the changes not saved are lost" },
		{ "untouched, Save", Never, EditedInPlace, QMessageBox::Save, "", "" },
	};
	const char * const edit = "<!-- edited by another program -->\n";
	KorProjectHandler & handler = window().projectHandler();
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	for (const Road road : { Example, PackageOpen, Version5Import })
	for (std::size_t i = 0; i < cases.size(); ++i) {
		const Case & c = cases[i];
		SCOPED_TRACE(std::string(roads[road].name) + ", " + c.what);
		const std::string sub = "w" + std::to_string(road) + "_" + std::to_string(i);
		const std::string root = m_dir.path(sub);
		const std::string example = root + "/examples/Wall1D";
		std::filesystem::create_directories(root + "/examples");
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example,
			std::filesystem::copy_options::recursive);
		std::filesystem::create_directories(root + "/case");
		if (road == Example)
			std::filesystem::copy(example, root + "/case/Wall1D", std::filesystem::copy_options::recursive);
		m_dir.write(sub + "/foreign.k6p", "another program's file");
		const QString kpj = q(m_dir.write(sub + "/old.kpj", "version-5 project"));
		// the user's changed project lies apart from where the road writes
		const std::string project = root + "/mine/Wall1D/Wall1D.k6p";
		openChangedCopy(example, root + "/mine/Wall1D");
		if (HasFatalFailure())
			return;
		if (c.neverSaved) {
			const KORVINA::Project made = handler.project();
			handler.setNewProjectWizard([made](QWidget *, KORVINA::Project & p, const KorWizardSeed *) { p = made; return true; });
			ASSERT_TRUE(handler.newProject(&window()));
			ASSERT_TRUE(handler.projectFile().isEmpty());
		}
		QStringList savedAs;
		h.getSaveFileName = [&](QWidget *, const QString & caption, const QString &, const QString &, QFileDialog::Options) {
			savedAs << caption;
			return q(project);
		};
		auto change = [&]() {
			if (c.change == EditedInPlace)
				std::ofstream(project, std::ios::binary | std::ios::app) << edit;
			else if (c.change == ReplacedByAnother)
				std::filesystem::rename(root + "/foreign.k6p", project);
			else {
				std::filesystem::copy_file(project, project + ".tmp");
				std::filesystem::rename(project + ".tmp", project);
			}
		};
		bool changedAfterClose = false;
		meanwhile = [&]() {
			if (c.when == AfterClose && !changedAfterClose) {
				changedAfterClose = true;
				change();
			}
		};
		// the example's and the package's refusal come after the close, before the project is opened again
		h.critical = [&](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
			if (!handler.isValid() && m_boxes.size() == 1)
				meanwhile();
		};
		// another program changes the project's file while the road's first chooser is open
		int choosers = 0;
		bool changedAtChooser = false;
		auto chooserOpen = [&]() {
			if (c.when == AtFirstChooser && ++choosers == 1) {
				changedAtChooser = true;
				change();
			}
		};
		h.getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
			chooserOpen();
			return road == Version5Import ? kpj : package;
		};
		h.getExistingDirectory = [&](QWidget *, const QString &, const QString &, QFileDialog::Options) {
			chooserOpen();
			return m_chosen;
		};
		h.question = [&](QWidget *, const QString &, const QString &) { return true; };
		QStringList asked;
		h.questionWithButtons = [&](QWidget *, const QString & title, const QString &, QMessageBox::StandardButtons,
			QMessageBox::StandardButton)
		{
			if (title == "Project Data Upgrade")
				return QMessageBox::No;
			asked << title;
			if (title != "Save project before closing")
				return QMessageBox::Yes;
			if (c.when == AtCloseQuestion)
				change();
			// the road's folder moved away: the road stops after the close
			if (road == Example)
				std::filesystem::rename(root + "/case/Wall1D", root + "/case/Wall1D.old");
			else if (road == PackageOpen)
				std::filesystem::rename(root + "/case", root + "/case.old");
			return c.close;
		};
		m_chosen = q(root + "/case");
		m_boxes.clear();
		conversions = 0;
		window().statusBar()->showMessage("The example 'Wall1D' was copied into an earlier folder.");
		if (c.when == BeforeTheRoad)
			change();
		switch (road) {
			case Example :
				emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
				break;
			case PackageOpen :
				window().findChild<QAction*>("actionFileOpen")->trigger();
				break;
			case Version5Import :
				window().findChild<QAction*>("actionFileImportK5Project")->trigger();
				break;
		}
		EXPECT_EQ(1, asked.count("Save project before closing")) << asked.join("\n").toStdString();
		EXPECT_TRUE(window().statusBar()->currentMessage().isEmpty()) << window().statusBar()->currentMessage().toStdString();
		// nothing of the road is left in its folder where it lies now
		if (road == PackageOpen) {
			EXPECT_TRUE(PackageTest::treeOf(root + "/case.old").empty());
		}
		const bool saveRefused = std::string(c.box) == "Project not saved|";
		const bool reopened = std::string(c.box) != "Project not reopened|";
		// the other program's edit is never written over
		if (c.when != Never && c.change == EditedInPlace) {
			const std::string now = contentsOf(project);
			EXPECT_EQ(edit, now.substr(now.size() - std::min(now.size(), std::strlen(edit))));
		}
		QStringList expected;
		if (!saveRefused && roads[road].refusal != nullptr)
			expected << roads[road].refusal;
		if (*c.box != '\0')
			expected << QString(c.box) + "The project '" + q(project) + "'";
		EXPECT_TRUE(changedAfterClose || c.when != AfterClose);
		EXPECT_TRUE(changedAtChooser || c.when != AtFirstChooser);
		EXPECT_EQ(c.neverSaved ? 1 : 0, savedAs.size()) << savedAs.join("\n").toStdString();
		EXPECT_EQ(expected.size(), m_boxes.size()) << m_boxes.join("\n").toStdString();
		if (!saveRefused && roads[road].refusal != nullptr && !m_boxes.isEmpty()) {
			EXPECT_TRUE(m_boxes[0].contains(roads[road].refusal)) << m_boxes[0].toStdString();
		}
		if (*c.box != '\0' && !m_boxes.isEmpty()) {
			EXPECT_TRUE(m_boxes.back().startsWith(expected.back())) << m_boxes.back().toStdString();
			EXPECT_TRUE(m_boxes.back().contains(c.says)) << m_boxes.back().toStdString();
			EXPECT_EQ(c.close == QMessageBox::Discard && !saveRefused, m_boxes.back().contains("changes not saved are lost"))
				<< m_boxes.back().toStdString();
		}
		EXPECT_EQ(road == Version5Import && !saveRefused ? 1 : 0, conversions);
		EXPECT_EQ(reopened, handler.isValid()) << m_boxes.join("\n").toStdString();
		if (saveRefused) {
			// nothing lost: the project stays open with its changes
			EXPECT_EQ(q(project), handler.projectFile());
			EXPECT_TRUE(handler.isModified());
		}
		else if (reopened) {
			EXPECT_EQ(q(project), handler.projectFile());
			EXPECT_FALSE(handler.isModified());
		}
		else {
			// as after Close: no project, nothing counted as changed, nothing to save
			EXPECT_FALSE(handler.isModified());
			EXPECT_TRUE(handler.projectFile().isEmpty());
			EXPECT_FALSE(window().findChild<QAction*>("actionFileSave")->isEnabled());
			EXPECT_FALSE(window().windowTitle().contains("*")) << window().windowTitle().toStdString();
		}
		h.questionWithButtons = [](QWidget *, const QString &, const QString &, QMessageBox::StandardButtons,
			QMessageBox::StandardButton) { return QMessageBox::Discard; };
		EXPECT_TRUE(handler.closeProject(&window()));
	}
	h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
	h.getExistingDirectory = [this](QWidget *, const QString & caption, const QString &, QFileDialog::Options) {
		m_choosers << caption;
		return m_chosen;
	};
	h.getSaveFileName = [this](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
		return m_chosen;
	};
}


// A new project saved at the close question into the folder a road then writes: the road's question
// came before the save, so a file the save made or wrote there that the road would replace is asked
// about again, naming it. No keeps the saved file and opens the project again from it; Yes lets the
// road replace it. A file the road does not replace is not asked about.
TEST_F(KorProjectPackageActionsTest, FileSavedIntoTheTargetAtTheCloseQuestionIsAskedAboutAgain) {
	openWall();
	const QString package = q(m_dir.path("pkg/Wall1D.k6pp"));
	QDir().mkpath(q(m_dir.path("pkg")));
	ASSERT_TRUE(KorProjectPackage::createProjectPackage(&window(), window().projectHandler(), package, false));
	window().projectHandler().closeProject(nullptr);
	int conversions = 0;
	KorProjectImportDialog::setConversion([&](QString &) { ++conversions; return 0; });
	struct ResetConversion { ~ResetConversion() { KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion()); } } reset;

	enum Road { Example, PackageOpen, Version5Import };
	struct Case {
		const char *	what;
		Road			road;
		const char *	earlier;	// a file already in the target (relative to the case's folder); null: none
		const char *	savedAs;	// where the new project is saved at the close question
		bool			again;		// the answer to the question asked again
		bool			asksAgain;
		bool			savedKept;	// the saved file keeps the saved bytes, and the project is opened from it
		const char *	box;		// the road's refusal; null: none
	};
	const std::vector<Case> cases = {
		{ "example into the user's empty folder, its project file saved there, No", Example, "case/Wall1D/",
			"case/Wall1D/Wall1D.k6p", false, true, true, nullptr },
		{ "example into the user's empty folder, its project file saved there, Yes", Example, "case/Wall1D/",
			"case/Wall1D/Wall1D.k6p", true, true, false, nullptr },
		{ "example over its earlier copy, saved over the copy's project file, No", Example, "case/Wall1D/Wall1D.k6p",
			"case/Wall1D/Wall1D.k6p", false, true, true, nullptr },
		{ "example, saved under another name in its folder", Example, "case/Wall1D/", "case/Wall1D/other.k6p",
			true, false, true, nullptr },
		{ "package over the user's project, saved over that file, No", PackageOpen, "case/Wall1D.k6p",
			"case/Wall1D.k6p", false, true, true, nullptr },
		{ "package over the user's project, saved over that file, Yes", PackageOpen, "case/Wall1D.k6p",
			"case/Wall1D.k6p", true, true, false, nullptr },
		{ "package over the user's project, saved under another name", PackageOpen, "case/Wall1D.k6p",
			"case/mine.k6p", true, false, true, nullptr },
		{ "version-5 package, saved into the folder it unpacks to", Version5Import, nullptr, "case/old/mine.k6p",
			true, false, true, "Import KORVINA 5 project|Target directory '" },
	};
	KorProjectHandler & handler = window().projectHandler();
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	for (std::size_t i = 0; i < cases.size(); ++i) {
		const Case & c = cases[i];
		SCOPED_TRACE(c.what);
		const std::string sub = "s" + std::to_string(i);
		const std::string root = m_dir.path(sub);
		const std::string example = root + "/examples/Wall1D";
		std::filesystem::create_directories(root + "/examples");
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", example,
			std::filesystem::copy_options::recursive);
		std::filesystem::create_directories(root + "/case");
		const std::string earlier = c.earlier == nullptr ? std::string() : root + "/" + c.earlier;
		if (!earlier.empty() && earlier.back() == '/')
			std::filesystem::create_directories(earlier);
		else if (!earlier.empty())
			m_dir.write(sub + "/" + c.earlier, "the user's earlier project");
		const QString kpp = q(root + "/case/old.kpp");
		writeZip(kpp, { { "old/old.kpj", "version-5 project" } });
		// a new project, never saved, changed
		openChangedCopy(example, root + "/mine/Wall1D");
		if (HasFatalFailure())
			return;
		const KORVINA::Project made = handler.project();
		handler.setNewProjectWizard([made](QWidget *, KORVINA::Project & p, const KorWizardSeed *) { p = made; return true; });
		ASSERT_TRUE(handler.newProject(&window()));
		ASSERT_TRUE(handler.projectFile().isEmpty());

		const std::string savedFile = root + "/" + c.savedAs;
		h.getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
			std::filesystem::create_directories(std::filesystem::path(savedFile).parent_path());
			return q(savedFile);
		};
		// the bytes the save at the close question wrote
		std::string saved;
		const QMetaObject::Connection onSave = QObject::connect(&handler, &KorProjectHandler::projectFileNameChanged,
			[&](const QString & name) {
				if (saved.empty() && name == q(savedFile))
					saved = contentsOf(savedFile);
			});
		const QString roadTitle = c.road == Example ? "Open example" : "Import project package";
		QStringList asked;
		h.getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
			return c.road == Version5Import ? kpp : package;
		};
		h.questionWithButtons = [&](QWidget *, const QString & title, const QString & text, QMessageBox::StandardButtons,
			QMessageBox::StandardButton)
		{
			if (title == "Project Data Upgrade")
				return QMessageBox::No;
			asked << title + "|" + text;
			return title == "Save project before closing" ? QMessageBox::Save : QMessageBox::Yes;
		};
		h.question = [&](QWidget *, const QString & title, const QString & text) {
			asked << title + "|" + text;
			// the road's first question is answered Yes, a question asked again as the case says
			return asked.filter(QRegularExpression("^" + QRegularExpression::escape(roadTitle) + "\\|")).size() == 1
				|| c.again;
		};
		m_chosen = q(root + "/case");
		m_boxes.clear();
		conversions = 0;
		window().statusBar()->clearMessage();
		switch (c.road) {
			case Example :
				emit window().welcomeScreen()->openExample(q(example + "/Wall1D.k6p"));
				break;
			case PackageOpen :
				window().findChild<QAction*>("actionFileOpen")->trigger();
				break;
			case Version5Import :
				window().findChild<QAction*>("actionFileImportK5Project")->trigger();
				break;
		}
		QObject::disconnect(onSave);
		const QStringList roadQuestions = asked.filter(QRegularExpression("^" + QRegularExpression::escape(roadTitle) + "\\|"));
		EXPECT_EQ(1, asked.filter(QRegularExpression("^Save project before closing\\|")).size()) << asked.join("\n").toStdString();
		ASSERT_FALSE(saved.empty()) << asked.join("\n").toStdString();
		if (c.road != Version5Import) {
			ASSERT_EQ(c.asksAgain ? 2 : 1, roadQuestions.size()) << asked.join("\n").toStdString();
			// asked again after the save, naming the file it wrote
			EXPECT_EQ("Save project before closing", asked.value(asked.indexOf(roadQuestions.first()) + 1).section('|', 0, 0));
			if (c.asksAgain) {
				EXPECT_TRUE(roadQuestions.back().contains("'" + QFileInfo(q(savedFile)).fileName() + "'"))
					<< roadQuestions.back().toStdString();
			}
		}
		const std::string now = contentsOf(savedFile);
		EXPECT_EQ(c.savedKept, now == saved) << now.size() << " bytes, saved " << saved.size();
		ASSERT_TRUE(handler.isValid()) << m_boxes.join("\n").toStdString();
		EXPECT_FALSE(handler.isModified());
		// the road's project is opened, or the saved one again
		const QString roadProject = c.road == Example ? q(root + "/case/Wall1D/Wall1D.k6p") : q(root + "/case/Wall1D.k6p");
		const bool roadWent = c.box == nullptr && (c.again || !c.asksAgain);
		EXPECT_EQ(roadWent ? roadProject : q(savedFile), handler.projectFile()) << m_boxes.join("\n").toStdString();
		EXPECT_EQ(roadWent && c.road == Example, window().statusBar()->currentMessage().startsWith("The example 'Wall1D' was copied"))
			<< window().statusBar()->currentMessage().toStdString();
		if (c.box != nullptr) {
			ASSERT_EQ(1, m_boxes.size()) << m_boxes.join("\n").toStdString();
			EXPECT_TRUE(m_boxes[0].startsWith(c.box)) << m_boxes[0].toStdString();
		}
		else {
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		}
		EXPECT_EQ(0, conversions);
		h.questionWithButtons = [](QWidget *, const QString &, const QString &, QMessageBox::StandardButtons,
			QMessageBox::StandardButton) { return QMessageBox::Discard; };
		EXPECT_TRUE(handler.closeProject(&window()));
		QFile::remove(KorMainWindow::thumbnailPath(q(savedFile)));
		QFile::remove(KorMainWindow::thumbnailPath(roadProject));
	}
	h.getSaveFileName = [this](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
		return m_chosen;
	};
	// no hook keeps a reference to this test's locals
	h.question = [](QWidget *, const QString &, const QString &) { return false; };
	h.getOpenFileName = [](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
		return QString();
	};
}
