#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <quazip/JlCompress.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowTests";

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! A main window with a copy of the example Wall1D (its material database is the copy's
	"materials" folder) and recorded or scripted dialogs.
*/
class KorProjectPackageActionsTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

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
	EXPECT_EQ(QStringList("Import error|Cannot extract project package '" + package + "'."), m_boxes);
	QFile kept(q(readme));
	ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
	EXPECT_EQ(kept.readAll(), "the user's notes");
	EXPECT_EQ(QDir(q(m_dir.path("import"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
		QStringList({ "old.kpp", "readme.txt" }));
}
