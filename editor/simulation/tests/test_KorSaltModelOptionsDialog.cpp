/*
 * Tests a dialog that edits the salt database reference and species IDs of a settings object. A
 * fixture opens a project in a scratch directory and replaces the modal exec call by a callback,
 * so each test reads and drives the widgets while the dialog counts as shown. The result the
 * callback hands back then decides whether the settings change, which is checked afterwards. File
 * pickers and message boxes are also replaced by hooks, which supply answers or collect texts. The
 * hooks must be in place before the edit call that triggers them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QTableWidget>

#include <KORVINA/ModelSettingsSalt.h>
#include <KORVINA/Project.h>
#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorProjectHandler.h"
#include "KorSaltModelOptionsDialog.h"
#include "SimulationTestEnvironment.h"
#include "ui_KorSaltModelOptionsDialog.h"

namespace fs = std::filesystem;

namespace {

const std::string SALT_DB = std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/salts.sdb";

/*! The checkable item of the species name in the table, or nullptr. */
QTableWidgetItem * speciesItem(QTableWidget * table, const QString & name) {
	// The match on column 0 is exact and case-sensitive. Callers dereference the result straight
	// away, so a test must name a species that the table holds.
	for (int row = 0; row < table->rowCount(); ++row)
		if (table->item(row, 0)->text() == name)
			return table->item(row, 0);
	return nullptr;
}

/*! Wall1D open in a scratch directory, a copy of the salt database in its DB_salt folder, and
	the dialog; the test's checks run while the dialog "runs". */
class SaltDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The project has to exist first, because the database folder is created inside its
		// directory.
		m_project = m_objects.openWall1D(m_dir.path("project"));
		fs::create_directories(m_dir.path("project/DB_salt"));
		// Without copy options, copy_file fails if the target exists, so this relies on the
		// scratch directory being fresh for each test.
		fs::copy_file(SALT_DB, m_dir.path("project/DB_salt/salts.sdb"));
	}
	/*! Runs edit(); while the dialog is shown, inside runs and the dialog ends with the result. */
	int edit(KORVINA::ModelSettingsSalt & settings, const std::function<void(Ui::KorSaltModelOptionsDialog *)> & inside,
		int result = QDialog::Accepted)
	{
		// The lambda holds references to this call's parameters, so it is only valid until edit()
		// returns. Each call installs its own.
		Panelo::Dialogs::hooks().exec = [&](QDialog &) {
			inside(m_dialog.ui());
			return result;
		};
		return m_dialog.edit(settings);
	}

	// Members are destroyed in reverse order: the dialog goes first and the scratch directory
	// last, after everything that was built on it.
	KorvinaTest::ScratchDir				m_dir;
	SimulationTest::EditorObjects		m_objects;
	SimulationTest::TestAppInterface	m_app;
	QString								m_project;
	KorSaltModelOptionsDialog			m_dialog{ nullptr };
};


TEST_F(SaltDialogTest, SpeciesTablesAndSingleSaltWarnings) {
	KORVINA::ModelSettingsSalt settings;
	settings.m_saltDatabase = ZEK::Path("${Project Directory}/DB_salt/salts.sdb");
	settings.m_saltSpeciesIDs = "Na+ NaCl Unknown";
	const int result = edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
		EXPECT_EQ(ui->labelInfo->text(), QString("Salt database contains 5 ions, 2 solutions, and 3 salts."));
		// The 5 ions and 2 solutions share this table, giving 7 rows; the 3 salts have their own.
		// A failed ASSERT leaves only this lambda, and the dialog still ends with its result.
		ASSERT_EQ(ui->tableWidgetDissolvedSpecies->rowCount(), 7);
		ASSERT_EQ(ui->tableWidgetCrystallineSpecies->rowCount(), 3);
		// Ions fill rows 0 to 4, so row 5 is the first solution.
		EXPECT_EQ(ui->tableWidgetDissolvedSpecies->item(5, 1)->text(), QString("Solution"));
		EXPECT_EQ(speciesItem(ui->tableWidgetDissolvedSpecies, "Na+")->checkState(), Qt::Checked);
		EXPECT_EQ(speciesItem(ui->tableWidgetDissolvedSpecies, "Cl-")->checkState(), Qt::Unchecked);
		EXPECT_EQ(speciesItem(ui->tableWidgetCrystallineSpecies, "NaCl")->checkState(), Qt::Checked);
		// names the database does not hold stay until a table changes
		EXPECT_EQ(ui->lineEditSpeciesIDs->text(), QString("Na+ NaCl Unknown"));
		EXPECT_TRUE(ui->radioButtonRelativeFilePathProjectDir->isChecked());
		// The settings hold the placeholder form, while the path widget shows the resolved
		// absolute path.
		EXPECT_EQ(ui->databaseFilePath->filename(), QString::fromStdString(m_dir.path("project/DB_salt/salts.sdb")));

		speciesItem(ui->tableWidgetDissolvedSpecies, "NaCl_aq")->setCheckState(Qt::Checked);
		// The first table change rebuilds the line from the checked items, dissolved species
		// before crystalline ones. Unknown has no row and drops out.
		EXPECT_EQ(ui->lineEditSpeciesIDs->text(), QString("Na+ NaCl_aq NaCl"));
		EXPECT_EQ(ui->labelInfo->text(),
			QString("You can either select ions or a single solution for the single-salt model, but not both."));
		// With Na+ gone, one solution and one salt remain checked. That is a valid single-salt
		// choice, so the message clears.
		speciesItem(ui->tableWidgetDissolvedSpecies, "Na+")->setCheckState(Qt::Unchecked);
		EXPECT_TRUE(ui->labelInfo->text().isEmpty());
		speciesItem(ui->tableWidgetDissolvedSpecies, "Na2SO4_aq")->setCheckState(Qt::Checked);
		EXPECT_EQ(ui->labelInfo->text(),
			QString("You can only select a single salt solution when using the single-salt model."));
		speciesItem(ui->tableWidgetCrystallineSpecies, "Na2SO4")->setCheckState(Qt::Checked);
		EXPECT_EQ(ui->lineEditSpeciesIDs->text(), QString("NaCl_aq Na2SO4_aq NaCl Na2SO4"));
	});
	EXPECT_EQ(result, QDialog::Accepted);
	// A warning was raised for the two solutions, yet the accepted dialog still stores the
	// selection: the messages advise and do not block.
	EXPECT_EQ(settings.m_saltSpeciesIDs, "NaCl_aq Na2SO4_aq NaCl Na2SO4");
	EXPECT_EQ(settings.m_saltDatabase.str(), "${Project Directory}/DB_salt/salts.sdb");
}


TEST_F(SaltDialogTest, ReferenceModes) {
	KORVINA::ModelSettingsSalt settings;
	settings.m_saltDatabase = ZEK::Path("${Project Directory}/DB_salt/salts.sdb");
	const std::string absolute = m_dir.path("project/DB_salt/salts.sdb");
	edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
		// Switching the mode rewrites the reference at once, from the placeholder form to the full
		// path, without choosing the file again.
		ui->radioButtonAbsoluteFilePath->setChecked(true);
		EXPECT_EQ(ui->labelFileNameReference->text(), QString::fromStdString(absolute));
	});
	EXPECT_EQ(settings.m_saltDatabase.str(), absolute);

	// a database outside the project directory, referenced relative to the project file
	fs::create_directories(m_dir.path("other"));
	fs::copy_file(SALT_DB, m_dir.path("other/salts.sdb"));
	settings.m_saltDatabase = ZEK::Path(m_dir.path("other/salts.sdb"));
	edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
		// The mode is derived from the stored reference: a path without the placeholder selects
		// the absolute button.
		EXPECT_TRUE(ui->radioButtonAbsoluteFilePath->isChecked());
		ui->radioButtonRelativeFilePathProjectDir->setChecked(true);
		// The project directory is "project" and the file lies in its sibling "other", so the
		// relative form climbs one level with "..".
		EXPECT_EQ(ui->labelFileNameReference->text(), QString("${Project Directory}/../other/salts.sdb"));
	});
	EXPECT_EQ(settings.m_saltDatabase.str(), "${Project Directory}/../other/salts.sdb");

	// cancelled: unchanged
	edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
		// Both widgets are changed so that the checks below can show that neither value reaches
		// the settings on Rejected.
		ui->radioButtonAbsoluteFilePath->setChecked(true);
		ui->lineEditSpeciesIDs->setText("NaCl");
	}, QDialog::Rejected);
	EXPECT_EQ(settings.m_saltDatabase.str(), "${Project Directory}/../other/salts.sdb");
	EXPECT_TRUE(settings.m_saltSpeciesIDs.empty());
}


TEST_F(SaltDialogTest, UnreadableDatabasesAreReported) {
	const std::string broken = m_dir.write("project/broken.sdb", "TABLE\n");
	// The three ways to fail: no such file, a path that is a directory, and a file that exists but
	// cannot be parsed. The first two share one message.
	const struct {
		std::string	reference;
		QString		message;
	} cases[] = {
		{ m_dir.path("project/missing.sdb"), "Invalid file path or data base file not accessible." },
		{ m_dir.path("project"), "Invalid file path or data base file not accessible." },
		{ broken, "Error reading data base. Original error message:\n" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.reference);
		KORVINA::ModelSettingsSalt settings;
		settings.m_saltDatabase = ZEK::Path(c.reference);
		edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
			// Only the start is compared, since the parser's own text follows the last message.
			EXPECT_TRUE(ui->labelInfo->text().startsWith(c.message)) << ui->labelInfo->text().toStdString();
			EXPECT_EQ(ui->labelInfo->palette().color(QPalette::WindowText), QColor("#800000"));
			EXPECT_EQ(ui->tableWidgetDissolvedSpecies->rowCount(), 0);
		});
		// Accepting with an unreadable database keeps the reference as entered; it is neither
		// cleared nor rewritten.
		EXPECT_EQ(settings.m_saltDatabase.str(), c.reference);
	}
}


TEST_F(SaltDialogTest, ImportCopiesIntoTheProjectDirectory) {
	// Removes what SetUp created, so the import has to make the folder itself.
	fs::remove_all(m_dir.path("project/DB_salt"));
	QStringList boxes;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text;
	};
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString & caption, const QString &,
		const QString & filter, QFileDialog::Options)
	{
		EXPECT_EQ(caption, QString("Select filename"));
		EXPECT_EQ(filter, QString("Salt data bases (*.sdb);;All files (*.*)"));
		return QString::fromStdString(SALT_DB);
	};
	KORVINA::ModelSettingsSalt settings;
	edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
		// Starts from the absolute mode so that the switch to the relative one can be seen as the
		// work of the import.
		ui->radioButtonAbsoluteFilePath->setChecked(true);
		ui->pushButtonImportDataFile->click();
		EXPECT_TRUE(ui->radioButtonRelativeFilePathProjectDir->isChecked());
		EXPECT_EQ(ui->labelFileNameReference->text(), QString("${Project Directory}/DB_salt/salts.sdb"));
	});
	EXPECT_TRUE(fs::is_regular_file(m_dir.path("project/DB_salt/salts.sdb")));
	EXPECT_EQ(settings.m_saltDatabase.str(), "${Project Directory}/DB_salt/salts.sdb");

	// importing the file that already is the target keeps it (no question, nothing deleted)
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options)
	{
		// Source and target are now the same file. Deleting the target before copying would lose
		// the data.
		return QString::fromStdString(m_dir.path("project/DB_salt/salts.sdb"));
	};
	edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
		ui->pushButtonImportDataFile->click();
	});
	EXPECT_TRUE(fs::is_regular_file(m_dir.path("project/DB_salt/salts.sdb")));
	// An existing but empty file would mean it had been truncated by copying it onto itself.
	EXPECT_GT(fs::file_size(m_dir.path("project/DB_salt/salts.sdb")), 0u);
	EXPECT_TRUE(boxes.isEmpty());

	// a project that was never saved: no file dialog
	m_objects.m_handler->setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
	ASSERT_TRUE(m_objects.m_handler->newProject(nullptr));
	Panelo::Dialogs::hooks().getOpenFileName = [](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options)
	{
		ADD_FAILURE() << "unexpected file dialog";
		return QString();
	};
	edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
		ui->pushButtonImportDataFile->click();
	});
	// Entries are title, bar, text; the box has an empty title, hence the leading bar. The list
	// was empty before, so exactly one box appeared.
	EXPECT_EQ(boxes, QStringList("|Please save the project first!"));
}

} // namespace


namespace {

/*! The bytes of a file; "(missing)" when it is not there. */
std::string bytesOf(const std::string & path) {
	// Binary mode prevents newline translation, so comparisons are exact.
	std::ifstream in(path, std::ios::binary);
	return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(missing)");
}

} // namespace


/*! The import never writes a twin of a file there (other case) nor over a file another project
	refers to: the copy gets a free name; the file of the very name is replaced only on Yes. The
	user's files stay byte for byte. */
TEST_F(SaltDialogTest, ImportNeverReplacesWhatTheUserHasUnasked) {
	// Differs from the database content, so a comparison of bytes tells whether the user's file or
	// the imported copy is there.
	const std::string users = "the user's own salt data\n";
	const struct Case {
		const char *	what;
		std::string		folder;		// the folder that lies beside the project
		std::string		existing;	// a file of the user there ("" for none)
		std::string		reference;	// another project's reference into the folder ("" for none)
		bool			answerYes;	// the answer, if asked
		std::string		expected;	// the name the copy gets ("" for no copy)
		// The default lets rows with a single folder leave this field out.
		std::string		twin = "";	// a second folder of the name in another case, where the copy goes
	} cases[] = {
		{ "a case twin", "DB_salt", "Salts.SDB", "", true, "salts_2.sdb" },
		{ "a twin in a folder of another case", "db_SALT", "SALTS.sdb", "", true, "salts_2.sdb" },
		{ "a file another project reads, moved away", "DB_salt", "", "${Project Directory}/DB_salt/salts.sdb", true,
			"salts_2.sdb" },
		{ "the same name, Yes", "DB_salt", "salts.sdb", "", true, "salts.sdb" },
		{ "the same name, No", "DB_salt", "salts.sdb", "", false, "" },
		{ "two folders of the name in other cases", "Db_Salt", "salts.sdb", "", true, "salts_2.sdb", "DB_salt" },
	};
	// Lies outside the project, so the import cannot take it for a file already in place.
	const std::string source = m_dir.path("elsewhere/salts.sdb");
	fs::create_directories(m_dir.path("elsewhere"));
	fs::copy_file(SALT_DB, source);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		// SetUp left a salts.sdb here, which would make the first row start with a name conflict
		// it does not describe.
		fs::remove_all(m_dir.path("project/DB_salt"));
		fs::remove(m_dir.path("project/other.k6p"));
		fs::create_directories(m_dir.path("project/" + c.folder));
		if (!c.twin.empty())
			fs::create_directories(m_dir.path("project/" + c.twin));
		// The folder with the exact name DB_salt wins over Db_Salt; a lone db_SALT is used as it
		// is.
		const std::string into = c.twin.empty() ? c.folder : c.twin;
		QStringList informations;
		Panelo::Dialogs::hooks().information = [&](QWidget *, const QString &, const QString & text) { informations << text; };
		if (!c.existing.empty())
			std::ofstream(m_dir.path("project/" + c.folder + "/" + c.existing), std::ios::binary) << users;
		if (!c.reference.empty())
			std::ofstream(m_dir.path("project/other.k6p"), std::ios::binary) << "<Korvina><SaltDatabase>" << c.reference
				<< "</SaltDatabase></Korvina>\n";
		QStringList questions;
		Panelo::Dialogs::hooks().question = [&](QWidget *, const QString &, const QString & text) {
			questions << text;
			return c.answerYes;
		};
		Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
			QFileDialog::Options)
		{
			return QString::fromStdString(source);
		};
		KORVINA::ModelSettingsSalt settings;
		edit(settings, [&](Ui::KorSaltModelOptionsDialog * ui) {
			ui->pushButtonImportDataFile->click();
		});
		// True only for the row answered Yes, where the user's salts.sdb is itself the target.
		const bool sameName = !c.existing.empty() && c.existing == c.expected && c.twin.empty();
		// which of two folders is named
		if (c.twin.empty())
			EXPECT_TRUE(informations.isEmpty()) << informations.join("|").toStdString();
		else {
			ASSERT_EQ(informations.size(), 1);
			// Either order of the two folder names passes.
			EXPECT_TRUE(informations[0].contains("'" + QString::fromStdString(c.twin) + "', '" + QString::fromStdString(c.folder) + "'")
				|| informations[0].contains("'" + QString::fromStdString(c.folder) + "', '" + QString::fromStdString(c.twin) + "'"))
				<< informations[0].toStdString();
			EXPECT_TRUE(informations[0].contains(QString::fromStdString(m_dir.path("project/" + c.twin))))
				<< informations[0].toStdString();
		}
		// One question is due in the two rows where the very name is taken in the single folder:
		// Yes (sameName) and No (expected is empty). A case twin or a foreign reference leads to
		// salts_2.sdb without asking.
		EXPECT_EQ(questions.size(), c.expected.empty() || sameName ? 1 : 0) << questions.join("|").toStdString();
		// Skips the row answered Yes, the one case where the user's file may be overwritten.
		if (!c.existing.empty() && c.existing != c.expected) {
			EXPECT_EQ(bytesOf(m_dir.path("project/" + c.folder + "/" + c.existing)), users);
		}
		if (c.expected.empty())
			EXPECT_TRUE(settings.m_saltDatabase.str().empty()) << settings.m_saltDatabase.str();
		else {
			// A copy that was not made reads as "(missing)" and fails here too.
			EXPECT_EQ(bytesOf(m_dir.path("project/" + into + "/" + c.expected)), bytesOf(SALT_DB));
			// The reference carries the folder's real spelling, such as "${Project
			// Directory}/db_SALT/salts_2.sdb" in the second row.
			EXPECT_EQ(settings.m_saltDatabase.str(), "${Project Directory}/" + into + "/" + c.expected);
		}
		// The removal at the top of the loop names only DB_salt, so a folder spelled otherwise
		// must go here or the next row would see it.
		fs::remove_all(m_dir.path("project/" + c.folder));
		if (!c.twin.empty())
			fs::remove_all(m_dir.path("project/" + c.twin));
	}
	// The hooks still refer to lists and strings local to this test, so they must not outlive it.
	Panelo::Dialogs::restoreDefaults();
}
