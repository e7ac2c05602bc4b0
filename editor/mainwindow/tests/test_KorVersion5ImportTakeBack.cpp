#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <QAction>
#include <QDir>
#include <QSettings>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "KorMainWindow.h"
#include "KorProjectImportDialog.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"
#include "core/tests/PackageTestArchives.h"

namespace {

namespace fs = std::filesystem;

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowTakeBackTests";
/*! The smallest project file the editor opens. */
const char * const PROJECT = "<KorvinaProject><Discretization><XSteps unit=\"m\">1</XSteps>"
	"<YSteps unit=\"m\">1</YSteps><ZSteps unit=\"m\">1</ZSteps></Discretization></KorvinaProject>\n";

QString q(const std::string & s) { return QString::fromStdString(s); }

std::string fileContents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

void writeFile(const std::string & path, const std::string & bytes) {
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << bytes;
}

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

/*! What lies at a path, without following a link. */
std::string placeState(const std::string & path) {
	std::error_code ec;
	const fs::file_status status = fs::symlink_status(path, ec);
	if (ec || !fs::exists(status))
		return "absent";
	if (fs::is_symlink(status))
		return "link to " + fs::read_symlink(path).string();
	if (fs::is_directory(status))
		return "folder";
	return "file " + std::to_string(int(status.permissions() & fs::perms::mask)) + " " + fileContents(path);
}

/*! A main window with recorded message boxes and a conversion stand-in. */
class KorVersion5ImportTakeBackTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

	void SetUp() override {
		QSettings(ORGANIZATION, APPLICATION).clear();
		m_settings.reset(new KorSettings(ORGANIZATION, APPLICATION));
		m_settings->setDefaults();
		m_settings->m_directories[KorSettings::UserMaterialDatabase] = q(m_dir.path("userdb"));
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.information = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.question = [](QWidget *, const QString &, const QString &) { return true; };
		MainWindowTest::declineDataUpgrade();
	}
	void TearDown() override {
		KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion());
		m_window.reset();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	KorMainWindow & window() {
		if (!m_window)
			m_window.reset(new KorMainWindow);
		return *m_window;
	}

	/*! File > Import of the version-5 package, the boxes of that import recorded alone. */
	void importPackage(const QString & package) {
		Panelo::Dialogs::hooks().getOpenFileName = [package](QWidget *, const QString &, const QString &,
			const QString &, QFileDialog::Options) { return package; };
		m_boxes.clear();
		window().findChild<QAction*>("actionFileImportK5Project")->trigger();
	}

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorMainWindow>		m_window;
	QStringList							m_boxes;		// "title|text"
};

/*! While it lives, the warnings about lock files are recorded (and not shown). */
class LockWarnings {
public:
	LockWarnings() : m_previous(qInstallMessageHandler(record)) { recorded().clear(); }
	~LockWarnings() { qInstallMessageHandler(m_previous); }
	LockWarnings(const LockWarnings &) = delete;
	LockWarnings & operator=(const LockWarnings &) = delete;
	QStringList texts() const { return recorded().filter("lock file"); }

private:
	static QStringList & recorded() {
		static QStringList texts;
		return texts;
	}
	static void record(QtMsgType, const QMessageLogContext &, const QString & text) { recorded() << text; }

	QtMessageHandler	m_previous;
};

} // namespace


// A version-5 package whose conversion is not made is taken back; a file it made or replaced
// that the user changed while the conversion was under way (another program, or the user beside
// the conversion's questions) stays as the user left it and is named, the old contents of its
// place kept in the folder named. The files nobody touched are taken back.
TEST_F(KorVersion5ImportTakeBackTest, ConversionNotMadeKeepsTheFilesChangedMeanwhile) {
	const struct { const char * label; std::function<void(const std::string &)> apply; } changes[] = {
		{ "unchanged", [](const std::string &) {} },
		{ "other bytes", [](const std::string & p) { writeFile(p, "the user's edit of it"); } },
		{ "read-only", [](const std::string & p) {
			fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); } },
		{ "a link", [](const std::string & p) {
			writeFile(p + ".mine", fileContents(p));
			fs::remove(p);
			fs::create_symlink(fs::path(p).filename().string() + ".mine", p); } },
		{ "a folder", [](const std::string & p) { fs::remove(p); fs::create_directory(p); } },
	};
	const struct { const char * label; const char * file; bool made; } targets[] = {
		{ "a file made", "materials/new.m6", true },
		{ "a file replaced", "notes.txt", false },
	};
	int n = 0;
	for (const auto & target : targets)
		for (const auto & change : changes) {
			SCOPED_TRACE(std::string(target.label) + ", " + change.label);
			const std::string folder = m_dir.path("case" + std::to_string(n++));
			m_dir.write("case" + std::to_string(n - 1) + "/notes.txt", "the user's notes");
			m_dir.write("case" + std::to_string(n - 1) + "/materials/brick.m6", "the user's brick");
			const QString package = q(folder + "/Flat.kpp");
			writeZip(package, { { "Flat.kpj", "a version-5 project" }, { "notes.txt", "the package's notes" },
				{ "materials/brick.m6", "the package's brick" }, { "materials/new.m6", "the package's new material" } });
			const std::string file = folder + "/" + target.file;
			const std::string original = placeState(file);
			std::string changed;
			KorProjectImportDialog::setConversion([&](QString &) {
				change.apply(file);
				changed = placeState(file);
				return 0;
			});
			importPackage(package);

			EXPECT_EQ("the user's brick", fileContents(folder + "/materials/brick.m6"));
			EXPECT_FALSE(fs::exists(folder + "/Flat.kpj"));
			if (std::string(change.label) == "unchanged") {
				EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
				EXPECT_EQ(target.made ? std::string("absent") : original, placeState(file));
				EXPECT_EQ("the user's notes", fileContents(folder + "/notes.txt"));
				continue;
			}
			EXPECT_EQ(changed, placeState(file));
			ASSERT_EQ(1, m_boxes.size()) << m_boxes.join("\n").toStdString();
			const QStringList lines = m_boxes.front().split('\n');
			EXPECT_EQ("Import KORVINA 5 project|These files were changed since the package was unpacked and are kept as "
				"they are:", lines.front());
			EXPECT_TRUE(lines.contains("'" + q(file) + "'")) << m_boxes.front().toStdString();
			if (target.made) {
				EXPECT_EQ(2, lines.size()) << m_boxes.front().toStdString();
				EXPECT_EQ("the user's notes", fileContents(folder + "/notes.txt"));
				continue;
			}
			// the user's old notes are in the folder named
			ASSERT_EQ(3, lines.size()) << m_boxes.front().toStdString();
			const QString start = "The old contents of those the package replaced are in the folder '";
			ASSERT_TRUE(lines[2].startsWith(start) && lines[2].endsWith("'.")) << lines[2].toStdString();
			const QString keptIn = lines[2].mid(start.size(), lines[2].size() - start.size() - 2);
			EXPECT_EQ("the user's notes", fileContents(keptIn.toStdString() + "/replaced/notes.txt"));
		}
}


// The user moves or renames the folder while its version-5 package is held for the conversion,
// before the conversion writes anything or after any of its files: a conversion not made takes
// the package back at the folder's new place, the user's files there just as they were (and the
// conversion's own files beside them), nothing of the extraction left over.
TEST_F(KorVersion5ImportTakeBackTest, FolderMovedWhileTheConversionIsHeldIsTakenBackWhereItLies) {
	const char * const converted[] = { "Flat.k6p", "materials/Flat_brick.m6" };
	const struct { const char * label; const char * to; } moves[] = {
		{ "renamed", "renamed" },
		{ "moved into another folder", "elsewhere/deeper/moved" },
	};
	int n = 0;
	for (const auto & move : moves)
		for (int step = 0; step <= int(std::size(converted)); ++step) {
			SCOPED_TRACE(std::string(move.label) + " after " + std::to_string(step) + " converted files");
			const std::string name = "sweep" + std::to_string(n++);
			const std::string folder = m_dir.path(name);
			m_dir.write(name + "/notes.txt", "the user's notes");
			m_dir.write(name + "/materials/brick.m6", "the user's brick");
			const QString package = q(folder + "/Flat.kpp");
			writeZip(package, { { "Flat.kpj", "a version-5 project" }, { "notes.txt", "the package's notes" },
				{ "materials/brick.m6", "the package's brick" }, { "materials/new.m6", "the package's new material" } });
			std::map<std::string, std::string> expected = PackageTest::treeOf(folder);
			const std::string now = m_dir.path(name + "-" + move.to);
			KorProjectImportDialog::setConversion([&](QString &) {
				std::string at = folder;
				for (int i = 0; i <= int(std::size(converted)); ++i) {
					if (i == step) {
						fs::create_directories(fs::path(now).parent_path());
						fs::rename(folder, now);
						at = now;
					}
					if (i < int(std::size(converted))) {
						writeFile(at + "/" + converted[i], "converted");
						expected[converted[i]] = "converted";
					}
				}
				return 0;
			});
			importPackage(package);

			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
			EXPECT_FALSE(fs::exists(folder));
			EXPECT_EQ(expected, PackageTest::treeOf(now));
		}
}


// What cannot be taken back at the folder's new place is named there: a file the user edited
// after the move keeps the edit, its old contents in the staging folder named at the new place;
// a folder removed meanwhile is named as lost, nothing written at its old place.
TEST_F(KorVersion5ImportTakeBackTest, FolderMovedOrRemovedWhileHeldNamesWhereTheOldContentsAre) {
	for (const bool removed : { false, true }) {
		SCOPED_TRACE(removed ? "removed" : "renamed, then edited");
		const std::string name = removed ? "gone" : "edited";
		const std::string folder = m_dir.path(name);
		m_dir.write(name + "/notes.txt", "the user's notes");
		const QString package = q(folder + "/Flat.kpp");
		writeZip(package, { { "Flat.kpj", "a version-5 project" }, { "notes.txt", "the package's notes" } });
		const std::string now = m_dir.path(name + "-renamed");
		KorProjectImportDialog::setConversion([&](QString &) {
			if (removed) {
				fs::remove_all(folder);
				return 0;
			}
			fs::rename(folder, now);
			writeFile(now + "/notes.txt", "the user's edit");
			return 0;
		});
		importPackage(package);

		ASSERT_EQ(1, m_boxes.size());
		const QString box = m_boxes.front();
		if (removed) {
			EXPECT_FALSE(fs::exists(folder));
			EXPECT_TRUE(box.contains("The folder '" + q(folder) + "' was moved or removed while the conversion was under "
				"way and cannot be found (it may have been copied elsewhere): nothing was taken back.")) << box.toStdString();
			EXPECT_TRUE(box.contains("'" + q(folder) + "/notes.txt'")) << box.toStdString();
			EXPECT_TRUE(box.contains("hidden folder '.k6pp-extract-")) << box.toStdString();
			continue;
		}
		EXPECT_EQ("the user's edit", fileContents(now + "/notes.txt"));
		const QStringList lines = box.split('\n');
		EXPECT_TRUE(lines.contains("'" + q(now) + "/notes.txt'")) << box.toStdString();
		const QString start = "The old contents of those the package replaced are in the folder '";
		ASSERT_EQ(3, lines.size()) << box.toStdString();
		ASSERT_TRUE(lines[2].startsWith(start + q(now) + "/.k6pp-extract-")) << lines[2].toStdString();
		const QString keptIn = lines[2].mid(start.size(), lines[2].size() - start.size() - 2);
		EXPECT_EQ("the user's notes", fileContents(keptIn.toStdString() + "/replaced/notes.txt"));

		// the folder kept at the new place is no extraction under way: the next one there goes ahead
		const QString next = q(now + "/Next.kpp");
		writeZip(next, { { "Next.kpj", "another version-5 project" } });
		KorProjectImportDialog::setConversion([](QString &) { return 0; });
		importPackage(next);
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		EXPECT_EQ("the user's notes", fileContents(keptIn.toStdString() + "/replaced/notes.txt"));
	}
}


// Old contents that cannot be put back at the folder's new place (its subfolder made read-only
// there) are named there, and the next extraction into the folder at its new place offers them.
TEST_F(KorVersion5ImportTakeBackTest, OldContentsNotPutBackAfterAMoveAreOfferedAtTheNewPlace) {
	const std::string folder = m_dir.path("before");
	const std::string now = m_dir.path("after");
	m_dir.write("before/materials/brick.m6", "the user's brick");
	const QString package = q(folder + "/Flat.kpp");
	writeZip(package, { { "Flat.kpj", "a version-5 project" }, { "materials/brick.m6", "the package's brick" } });
	const std::string packed = fileContents(package.toStdString());
	std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
	KorProjectImportDialog::setConversion([&](QString &) {
		fs::rename(folder, now);
		readOnly.reset(new KorvinaTest::ReadOnlyFolder(now + "/materials"));
		return 0;
	});
	importPackage(package);
	ASSERT_TRUE(readOnly != nullptr);
	if (!readOnly->holds())
		GTEST_SKIP() << "the folder cannot be made read-only for this user";
	readOnly.reset();
	ASSERT_EQ(1, m_boxes.size());
	const QStringList lines = m_boxes.front().split('\n');
	ASSERT_EQ(3, lines.size()) << m_boxes.front().toStdString();
	EXPECT_EQ("'" + q(now) + "/materials/brick.m6'", lines[1]);
	EXPECT_TRUE(lines[2].startsWith("Their old contents are in the folder '" + q(now) + "/.k6pp-extract-"))
		<< lines[2].toStdString();
	EXPECT_TRUE(lines[2].endsWith("the next extraction into '" + q(now) + "' offers to put them back."))
		<< lines[2].toStdString();
	EXPECT_EQ("the package's brick", fileContents(now + "/materials/brick.m6"));

	// the next extraction there offers them (Yes), and the user's brick is back
	const QString next = q(now + "/Next.kpp");
	writeZip(next, { { "Next.kpj", "another version-5 project" } });
	KorProjectImportDialog::setConversion([](QString &) { return 0; });
	importPackage(next);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	EXPECT_EQ("the user's brick", fileContents(now + "/materials/brick.m6"));
	EXPECT_FALSE(fs::exists(now + "/Flat.kpj"));
	EXPECT_EQ((std::map<std::string, std::string>{ { "Flat.kpp", packed },
		{ "Next.kpp", fileContents(next.toStdString()) }, { "materials", "<dir>" },
		{ "materials/brick.m6", "the user's brick" } }), PackageTest::treeOf(now));
}


// A conversion made after the user moved the folder keeps the package's files at the new place,
// the folder of the old contents goes from there, and the converted project opens from there.
TEST_F(KorVersion5ImportTakeBackTest, ConversionMadeAfterAMoveIsKeptAndOpenedAtTheNewPlace) {
	const std::string folder = m_dir.path("kept");
	const std::string now = m_dir.path("kept-moved");
	m_dir.write("kept/notes.txt", "the user's notes");
	const QString package = q(folder + "/Flat.kpp");
	writeZip(package, { { "Flat.kpj", "a version-5 project" }, { "notes.txt", "the package's notes" } });
	const std::string packed = fileContents(package.toStdString());
	// the conversion names its project at the place the folder had when it began
	KorProjectImportDialog::setConversion([&](QString & converted) {
		fs::rename(folder, now);
		writeFile(now + "/Flat.k6p", PROJECT);
		converted = q(folder + "/Flat.k6p");
		return 1;
	});
	importPackage(package);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	EXPECT_EQ((std::map<std::string, std::string>{ { "Flat.k6p", PROJECT }, { "Flat.kpj", "a version-5 project" },
		{ "Flat.kpp", packed }, { "notes.txt", "the package's notes" } }), PackageTest::treeOf(now));
	EXPECT_EQ(q(now + "/Flat.k6p"), window().projectHandler().projectFile());
}


// The folder is copied elsewhere and removed (a move to another file system) while the
// conversion is held, and the conversion is made: nothing is opened at the old place; the box
// says the folder may have been copied and names the hidden folder to look for. The user's closed
// project is not touched.
TEST_F(KorVersion5ImportTakeBackTest, ConversionMadeAfterTheFolderWasCopiedAwayOpensNothingAtTheOldPlace) {
	const std::string folder = m_dir.path("local");
	const std::string now = m_dir.path("other-disk/local");
	m_dir.write("local/notes.txt", "the user's notes");
	const QString package = q(folder + "/Flat.kpp");
	writeZip(package, { { "Flat.kpj", "a version-5 project" }, { "notes.txt", "the package's notes" } });
	KorProjectImportDialog::setConversion([&](QString & converted) {
		fs::create_directories(fs::path(now).parent_path());
		fs::copy(folder, now, fs::copy_options::recursive);
		fs::remove_all(folder);
		writeFile(now + "/Flat.k6p", PROJECT);
		converted = q(folder + "/Flat.k6p");
		return 1;
	});
	{
		const LockWarnings warnings;
		importPackage(package);
		EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join("\n").toStdString();
	}
	ASSERT_EQ(1, m_boxes.size()) << m_boxes.join("\n").toStdString();
	const QString box = m_boxes.front();
	EXPECT_TRUE(box.contains("The folder '" + q(folder) + "' was moved or removed while the conversion was under way "
		"and cannot be found (it may have been copied elsewhere): the converted project is not opened."))
		<< box.toStdString();
	EXPECT_TRUE(box.contains("hidden folder '.k6pp-extract-")) << box.toStdString();
	EXPECT_FALSE(box.contains("Error loading")) << box.toStdString();
	EXPECT_FALSE(window().projectHandler().isValid());
	EXPECT_FALSE(fs::exists(folder));
}


// The user moves only the hidden staging folder (into a subfolder of the project) while the
// conversion is held: a conversion made opens the converted project of the folder itself, the
// staging folder goes from where it lies; one not made is taken back from there.
TEST_F(KorVersion5ImportTakeBackTest, StagingFolderMovedAloneDuringTheConversion) {
	for (const bool made : { true, false }) {
		SCOPED_TRACE(made ? "conversion made" : "conversion not made");
		const std::string name = made ? "made" : "notmade";
		const std::string folder = m_dir.path(name);
		m_dir.write(name + "/notes.txt", "the user's notes");
		m_dir.write(name + "/materials/brick.m6", "the user's brick");
		const QString package = q(folder + "/Flat.kpp");
		writeZip(package, { { "Flat.kpj", "a version-5 project" }, { "notes.txt", "the package's notes" },
			{ "materials/brick.m6", "the package's brick" } });
		std::map<std::string, std::string> expected = PackageTest::treeOf(folder);
		KorProjectImportDialog::setConversion([&](QString & converted) {
			for (const auto & e : fs::directory_iterator(folder))
				if (e.path().filename().string().rfind(".k6pp-extract-", 0) == 0)
					fs::rename(e.path(), folder + "/materials/" + e.path().filename().string());
			if (!made)
				return 0;
			writeFile(folder + "/Flat.k6p", PROJECT);
			converted = q(folder + "/Flat.k6p");
			return 1;
		});
		importPackage(package);
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		if (made) {
			expected = { { "Flat.k6p", PROJECT }, { "Flat.kpj", "a version-5 project" }, { "Flat.kpp", expected["Flat.kpp"] },
				{ "materials", "<dir>" }, { "materials/brick.m6", "the package's brick" },
				{ "notes.txt", "the package's notes" } };
			EXPECT_EQ(q(folder + "/Flat.k6p"), window().projectHandler().projectFile());
			window().findChild<QAction*>("actionFileClose")->trigger();
		}
		EXPECT_EQ(expected, PackageTest::treeOf(folder));
	}
}


// The project open in the folder is closed for the import; the user renames the folder while the
// conversion is held and the conversion is not made: the project is opened again where it lies now.
TEST_F(KorVersion5ImportTakeBackTest, ProjectClosedForTheImportIsReopenedInTheRenamedFolder) {
	const std::string folder = m_dir.path("open");
	const std::string now = m_dir.path("open-renamed");
	m_dir.write("open/mine.k6p", PROJECT);
	window().projectHandler().loadProject(&window(), q(folder + "/mine.k6p"), false);
	ASSERT_TRUE(window().projectHandler().isValid());
	const QString package = q(folder + "/Flat.kpp");
	writeZip(package, { { "Flat.kpj", "a version-5 project" } });
	KorProjectImportDialog::setConversion([&](QString &) {
		fs::rename(folder, now);
		return 0;
	});
	// the lock of the moved staging folder is let go without a warning about its old place
	{
		const LockWarnings warnings;
		importPackage(package);
		EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join("\n").toStdString();
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	EXPECT_EQ(q(now + "/mine.k6p"), window().projectHandler().projectFile());
	EXPECT_FALSE(fs::exists(now + "/Flat.kpj"));
}
