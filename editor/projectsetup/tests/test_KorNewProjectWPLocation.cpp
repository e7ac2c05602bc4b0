/*
 * Checks the wizard page that picks the climate file of a new project. Tests write climate files
 * into scratch databases, build a wizard around a new page with newPage() and call restart(),
 * which enters the page and makes it choose a file, so seed data has to be set before that. They
 * then read the tree, the description and isComplete(), and hand a project to storeLocation(). The
 * last used path is kept in the scratch settings, which is how a choice reaches the next wizard
 * within a test.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QRadioButton>
#include <QTextBrowser>
#include <QWizard>

#include <KORVINA/Init.h>
#include <ZEK/Unit.h>

#include "KorClimateFileInfo.h"
#include "KorClimateTreeSelector.h"
#include "KorNewProjectWPLocation.h"
#include "WizardTestFixtures.h"

namespace {

class LocationPageTest : public ::testing::Test {
protected:
	/*! A new wizard with a new location page, as one run of File > New builds it. */
	KorNewProjectWPLocation * newPage() {
		// Deletes the previous wizard together with its pages, so a page pointer from an earlier
		// newPage() must not be used afterwards.
		m_wizard.reset(new QWizard);
		KorNewProjectWPLocation * page = new KorNewProjectWPLocation(m_wizard.get());
		m_wizard->addPage(page);
		m_wizard->addPage(new QWizardPage(m_wizard.get()));
		return page;
	}

	static KorClimateTreeSelector * tree(KorNewProjectWPLocation * page) {
		return page->findChild<KorClimateTreeSelector *>("widgetTreeSelectorDatabase");
	}
	static QString selectedFile(KorNewProjectWPLocation * page) {
		return tree(page)->selectedClimate().m_fileInfo.absoluteFilePath();
	}
	static QString description(KorNewProjectWPLocation * page) {
		return page->findChild<QTextBrowser *>("textBrowserDescription")->toPlainText();
	}
	QString remembered() const {
		return m_db.m_settings->m_propertyMap.value(KorSettings::PT_NPWizardLastUsedClimateLocation).toString();
	}

	// Declared before m_wizard, so the wizard and its page are destroyed while the databases and
	// settings still exist.
	WizardTest::ScratchDatabases	m_db;
	std::unique_ptr<QWizard>		m_wizard;
};

// Fills in path, name and database type and leaves the rest at its defaults. The file need not
// exist, as QFileInfo accepts a path to nothing.
KorClimateFileInfo climateAt(const std::string & path, int dbType) {
	KorClimateFileInfo climate;
	climate.m_fileInfo = QFileInfo(QString::fromStdString(path));
	climate.m_fileName = climate.m_fileInfo.fileName();
	climate.m_dbType = dbType;
	return climate;
}

} // namespace


TEST_F(LocationPageTest, ClimateFileReferenceUsesTheDatabasePlaceholder) {
	struct Case {
		std::string	path;
		int			dbType;
		std::string	expected;
	};
	const std::string outside = m_db.m_dir.path("elsewhere/z.epw");
	const Case cases[] = {
		{ m_db.climatePath("DE/x.epw"), KorClimateFileInfo::DT_BuiltIn, "${Climate Database}/DE/x.epw" },
		{ m_db.climatePath("y.c6b"), KorClimateFileInfo::DT_BuiltIn, "${Climate Database}/y.c6b" },
		{ m_db.climatePath("mine/u.epw", true), KorClimateFileInfo::DT_User, "${User Climate Database}/mine/u.epw" },
		// outside its database: the absolute path, never "../"
		{ outside, KorClimateFileInfo::DT_BuiltIn, outside },
		{ outside, KorClimateFileInfo::DT_User, outside },
		{ outside, KorClimateFileInfo::DT_None, outside },
		// a user file named as standard is outside the standard database
		{ m_db.climatePath("mine/u.epw", true), KorClimateFileInfo::DT_BuiltIn, m_db.climatePath("mine/u.epw", true) },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.path);
		// No climate file is written in this test, so the reference has to follow from path and
		// type alone: the database root is cut off and its placeholder put in front, which turns
		// DE/x.epw under the standard root into ${Climate Database}/DE/x.epw.
		EXPECT_EQ(KorNewProjectWPLocation::climateFileReference(climateAt(c.path, c.dbType)).str(), c.expected);
	}
}


TEST_F(LocationPageTest, NoClimateDataIsCompleteAtOnceAndStoresNoPath) {
	// empty databases: nothing to select
	KorNewProjectWPLocation * page = newPage();
	m_db.m_settings->m_propertyMap[KorSettings::PT_NPWizardLastUsedClimateLocation] = "/some/where/f.c6b";
	m_wizard->restart();
	EXPECT_FALSE(page->isComplete());
	EXPECT_TRUE(description(page).contains("No valid climate data selected."));

	page->findChild<QRadioButton *>("radioButtonNoClimateData")->setChecked(true);
	EXPECT_TRUE(page->isComplete());
	EXPECT_TRUE(m_wizard->field("locationSetType").toBool());
	// isVisibleTo() asks whether the tree would show if the page did; isVisible() would be false
	// in any case, since the wizard is never shown.
	EXPECT_FALSE(tree(page)->isVisibleTo(page));

	KORVINA::Init init;
	// A path left from before, so that the check below proves that storeLocation() clears it
	// instead of merely not setting one.
	init.m_climateDataFilePath = ZEK::Path("${Climate Database}/old.c6b");
	page->storeLocation(init);
	EXPECT_FALSE(init.m_climateDataFilePath.isValid());
	const ZEK::Parameter & albedo = init.m_para[KORVINA::Init::P_Albedo];
	EXPECT_EQ(albedo.name, "Albedo");
	EXPECT_EQ(albedo.IO_unit.name(), "---");
	EXPECT_DOUBLE_EQ(albedo.value, 0.2);
	EXPECT_EQ(remembered(), "/some/where/f.c6b");
}


TEST_F(LocationPageTest, FirstRunSelectsFirstStandardFileAndNextRunTheRememberedOne) {
	const std::string first = m_db.writeClimateFile("A/alpha.c6b", false, WizardTest::ClimateFileDef{ "Alphaville", "Nowhere", 7.456, 48.1, 245.6 });
	const std::string chosen = m_db.writeClimateFile("B/beta.c6b");
	m_db.writeClimateFile("gamma.c6b", true);

	KorNewProjectWPLocation * page = newPage();
	m_wizard->restart();
	EXPECT_EQ(selectedFile(page).toStdString(), first);
	EXPECT_TRUE(page->isComplete());
	EXPECT_TRUE(description(page).contains("Alphaville")) << description(page).toStdString();
	EXPECT_TRUE(description(page).contains("Climate data from standard database."));

	ASSERT_TRUE(tree(page)->selectClimateFile(QString::fromStdString(chosen)));
	KORVINA::Init init;
	page->storeLocation(init);
	EXPECT_EQ(init.m_climateDataFilePath.str(), "${Climate Database}/B/beta.c6b");
	// The settings remember the absolute path, while the project gets the placeholder form.
	EXPECT_EQ(remembered().toStdString(), chosen);

	KorNewProjectWPLocation * next = newPage();
	m_wizard->restart();
	EXPECT_EQ(selectedFile(next).toStdString(), chosen);
	EXPECT_FALSE(next->findChild<QRadioButton *>("radioButtonNoClimateData")->isChecked());
}


TEST_F(LocationPageTest, DescriptionFormatsNumbersByLocaleAndEscapesTexts) {
	const std::string path = m_db.writeClimateFile("c.c6b");
	KorNewProjectWPLocation * page = newPage();
	KorClimateFileInfo climate = climateAt(path, KorClimateFileInfo::DT_User);
	climate.m_city = "<i>x</i>";
	climate.m_country = "A & B";
	climate.m_comment = "<script>no</script>";
	climate.m_longitude = 7.456;
	climate.m_latitude = 48.1;
	climate.m_elevation = 245.6;

	struct Case {
		QLocale		locale;
		const char *longitude;
		const char *latitude;
	};
	// 7.456 is rounded to two decimals and 48.1 is padded to two; German writes the comma.
	const Case cases[] = {
		{ QLocale::c(), "Longitude: 7.46 Deg", "Latitude: 48.10 Deg" },
		{ QLocale(QLocale::German, QLocale::Germany), "Longitude: 7,46 Deg", "Latitude: 48,10 Deg" },
	};
	// A default-constructed QLocale copies the current default, which is process-wide and has to
	// be put back after the loop for later tests.
	const QLocale before;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.locale.name().toStdString());
		QLocale::setDefault(c.locale);
		page->updateDescription(climate);
		const QString text = description(page);
		EXPECT_TRUE(text.contains(c.longitude)) << text.toStdString();
		EXPECT_TRUE(text.contains(c.latitude)) << text.toStdString();
		// 245.6 is rounded to a whole metre, so the text is the same in both locales.
		EXPECT_TRUE(text.contains("Elevation: 246 m")) << text.toStdString();
		// toPlainText() returns the rendered text, so unescaped tags would have vanished here as
		// markup.
		EXPECT_TRUE(text.contains("City/Country: <i>x</i>/A & B")) << text.toStdString();
		EXPECT_TRUE(text.contains("<script>no</script>")) << text.toStdString();
		EXPECT_TRUE(text.contains("Climate data from user database."));
	}
	QLocale::setDefault(before);

	page->updateDescription(KorClimateFileInfo());
	EXPECT_TRUE(description(page).contains("No valid climate data selected."));
}


TEST_F(LocationPageTest, SeedChoiceHoldsOnEveryEntryAndUnknownSeedFileFallsBack) {
	const std::string first = m_db.writeClimateFile("A/alpha.c6b");
	const std::string second = m_db.writeClimateFile("B/beta.c6b");

	KorNewProjectWPLocation * page = newPage();
	page->setFromSeed(true, QString());
	m_wizard->restart();
	EXPECT_TRUE(m_wizard->field("locationSetType").toBool());
	// Leaves the page and returns to it; the choice from the seed must not be lost on the way.
	m_wizard->next();
	m_wizard->back();
	EXPECT_TRUE(page->findChild<QRadioButton *>("radioButtonNoClimateData")->isChecked());
	EXPECT_TRUE(page->isComplete());

	KorNewProjectWPLocation * withFile = newPage();
	withFile->setFromSeed(false, QString::fromStdString(second));
	m_wizard->restart();
	EXPECT_EQ(selectedFile(withFile).toStdString(), second);

	KorNewProjectWPLocation * unknown = newPage();
	// This path lies in the database but no such file was written, so the page falls back to the
	// first standard file.
	unknown->setFromSeed(false, QString::fromStdString(m_db.climatePath("B/missing.c6b")));
	m_wizard->restart();
	EXPECT_EQ(selectedFile(unknown).toStdString(), first);
	EXPECT_TRUE(unknown->isComplete());
}


TEST_F(LocationPageTest, SelectedFileThatVanishedIsIncomplete) {
	const std::string path = m_db.writeClimateFile("A/alpha.c6b");
	KorNewProjectWPLocation * page = newPage();
	m_wizard->restart();
	EXPECT_TRUE(page->isComplete());
	std::filesystem::remove(path);
	// The page is not entered again, so isComplete() has to look at the file at the time of the
	// call.
	EXPECT_FALSE(page->isComplete());
	EXPECT_FALSE(page->validatePage());
}


// A file the solver would refuse for its header (a latitude beyond the pole, an elevation far
// above any construction site) does not complete the page, whatever the tree shows of it.
TEST_F(LocationPageTest, SelectedFileTheSolverRefusesIsIncomplete) {
	struct Case { const char * name; WizardTest::ClimateFileDef def; };
	// Each case spoils one header value and keeps the other two valid.
	const Case cases[] = {
		{ "latitude 95", WizardTest::ClimateFileDef{ "Dresden", "Germany", 13.74, 95, 120 } },
		{ "longitude 200", WizardTest::ClimateFileDef{ "Dresden", "Germany", 200, 51.05, 120 } },
		{ "elevation 1e308", WizardTest::ClimateFileDef{ "Dresden", "Germany", 13.74, 51.05, 1e308 } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		// Writes a good header first, because the round before left a refused one under the same
		// name.
		m_db.writeClimateFile("A/alpha.c6b");
		KorNewProjectWPLocation * page = newPage();
		m_wizard->restart();
		ASSERT_TRUE(page->isComplete());
		// the same file, now with the refused header
		m_db.writeClimateFile("A/alpha.c6b", false, c.def);
		// The selection has not changed, only the content behind it, so the header must be read
		// anew.
		EXPECT_FALSE(page->isComplete());
		EXPECT_FALSE(page->validatePage());
	}
}
