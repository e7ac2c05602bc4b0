/*
 * Drives the climate condition edit dialog through its data-file controls and checks how a file
 * name is resolved, shown, previewed, imported and written back to the condition. A test prepares
 * a condition and its directories or hooks, queues a callback with answerDialog(), then calls
 * edit(), during which the callback works on the open dialog. The boolean from edit() tells
 * whether the callback confirmed with clickOk(); tests that only look at the page expect false.
 * Settings, project, temporary directory and recorded error boxes come from the fixture and carry
 * over between the loop cases of one test, so the order of the cases can matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextBrowser>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/ProcessStarter.h>

#include "EditorTestPaths.h"
#include "KorClimateConditionEditDialog.h"
#include "KorClimateDataPreviewWidget.h"
#include "test_KorClimateConditionFixtures.h"

using KORVINA::ClimateCond;
using namespace ClimateTest;
namespace fs = std::filesystem;

namespace {

// Ends in a slash so that tests can append a bare file name, with or without a column suffix such
// as "?2". The macro must expand to a string literal, because it is joined to the literal behind
// it.
const std::string DATA_DIR = KORVINA_EDITOR_TEST_DATA_DIR "/cc/";

// Reads in binary mode so that contents compare byte for byte. A file that cannot be opened gives
// an empty string, so a missing copy fails a comparison with expected text instead of throwing.
std::string readText(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/*! The data-file page of a Temperature condition. */
class KorClimateConditionDataFileTest : public ClimateEditorFixture {
protected:
	Panelo::BrowseFilenameWidget * chooser() { return child<Panelo::BrowseFilenameWidget>(m_dialog, "filepathClimateDataFile"); }
	QString reference() { return child<QLabel>(m_dialog, "labelFileNameReference")->text(); }
	QRadioButton * radio(const char * name) { return child<QRadioButton>(m_dialog, name); }
	QListWidget * columns() { return child<QListWidget>(m_dialog, "listWidgetColumnSelection"); }
	// isHidden() reports the widget's own hidden state, so the result does not depend on whether
	// its parents are on screen.
	bool columnListShown() { return !child<QWidget>(m_dialog, "widgetColumnSelection")->isHidden(); }
	// Returns an empty string while the browser is hidden, so an expected "" means that no message
	// is shown, whatever text the browser still holds. The preview widget must contain a
	// QTextBrowser, as the pointer is used unchecked.
	QString previewMessage() {
		QTextBrowser * browser = child<KorClimateDataPreviewWidget>(m_dialog, "widgetClimatePreview")->findChild<QTextBrowser *>();
		return browser->isHidden() ? QString() : browser->toPlainText();
	}
	/*! The user chose the path in the chooser. */
	void choose(const QString & path) {
		chooser()->setFilename(path);
		// The signal is raised by name through the meta-object. Chooser and test share a thread,
		// so directly connected handlers have run by the time choose() returns and a test can
		// check the page at once.
		QMetaObject::invokeMethod(chooser(), "editingFinished");
	}

	// Builds a tabulated Temperature condition that refers to the given name. The name is taken as
	// it would be stored, so it may hold placeholders or a column suffix, or be empty for a
	// condition without a file.
	ClimateCond fileCondition(const std::string & fileName) {
		ClimateCond cc = climateCondition("Data", ClimateCond::CT_Temperature, ClimateCond::CK_TabulatedData);
		cc.m_filename = ZEK::Path(fileName);
		return cc;
	}

	// One dialog serves all edit() calls of a test, so the loops also check that loading a
	// condition replaces what the previous one left on the page.
	KorClimateConditionEditDialog	m_dialog{ nullptr };
};

} // namespace


TEST_F(KorClimateConditionDataFileTest, ReferenceModesResolveOnLoadAndKeepTheStoredText) {
	// Deliberately differs from the project's own "Climate Database" set below. The expected path
	// lies under p/climate and not under db, which shows that the project's definition wins over
	// the settings.
	m_settings->m_directories[KorSettings::ClimateDatabase] = QString::fromStdString(m_dir.path("db"));
	// the project keeps its climate files in its own folder (as the example WallHM does)
	std::filesystem::create_directories(m_dir.path("p/climate"));
	// The value itself starts with a placeholder, so resolving takes two steps: "${Climate
	// Database}/f.ccd" becomes "${Project Directory}/climate/f.ccd" and then the path below p.
	m_handler->project().m_placeholders["Climate Database"] = ZEK::Path("${Project Directory}/climate");
	saveProject("p/project.k6p");
	m_settings->m_directories[KorSettings::UserClimateDatabase] = QString::fromStdString(m_dir.path("userdb"));
	const std::string projectDir = m_dir.path("p");
	// Pairs the stored text with the resolved path in the chooser and the mode that gets checked.
	// Resolved paths are normalised: with the project in p, "${Project Directory}/../shared/y.ccd"
	// shows as shared/y.ccd beside p. A column suffix such as "?2" stays on the path.
	const struct {
		std::string	stored;
		std::string	chooser;
		const char *	radio;
	} cases[] = {
		{ "${Project Directory}/climate/x.ccd", projectDir + "/climate/x.ccd", "radioButtonRelativeFilePath" },
		{ "${Project Directory}/../shared/y.ccd", m_dir.path("shared/y.ccd"), "radioButtonRelativeFilePath" },
		{ "${User Climate Database}/north/z.ccd", m_dir.path("userdb/north/z.ccd"), "radioButtonRelToUserClimateDB" },
		{ m_dir.path("abs.tsv?2"), m_dir.path("abs.tsv?2"), "radioButtonAbsoluteFilePath" },
		// a directory the project defines resolves as the solver resolves it, below the project ...
		{ "${Climate Database}/FacadeSW_Radiation.ccd", projectDir + "/climate/FacadeSW_Radiation.ccd",
		  "radioButtonRelativeFilePath" },
		// ... or elsewhere
		{ "${User Material Database}/../w.ccd", m_dir.path("w.ccd"), "radioButtonAbsoluteFilePath" },
	};
	// Gives the last case a directory that is neither the project's nor the user climate database:
	// usermat/../w.ccd ends up as w.ccd in the temporary directory, for which the absolute mode is
	// checked.
	m_settings->m_directories[KorSettings::UserMaterialDatabase] = QString::fromStdString(m_dir.path("usermat"));
	for (const auto & c : cases) {
		SCOPED_TRACE(c.stored);
		ClimateCond cc = fileCondition(c.stored);
		// Has to be queued before edit(), which opens the dialog and only then runs the callback.
		answerDialog([&](QDialog & d) {
			EXPECT_EQ(chooser()->filename().toStdString(), c.chooser);
			EXPECT_TRUE(radio(c.radio)->isChecked());
			EXPECT_EQ(reference().toStdString(), c.stored);
			clickOk(d);
		});
		ASSERT_TRUE(m_dialog.edit(cc, -1));
		// Confirming without a change must not rewrite the reference. "${Climate Database}/..."
		// stays as it is, although the checked relative mode would write "${Project
		// Directory}/climate/..." for a newly chosen file.
		EXPECT_EQ(cc.m_filename.str(), c.stored);
	}
}


TEST_F(KorClimateConditionDataFileTest, UnresolvablePlaceholderOpensAsStored) {
	// a project that was never saved has no project directory
	ClimateCond cc = fileCondition("${Project Directory}/climate/x.ccd");
	answerDialog([&](QDialog & d) {
		EXPECT_EQ(chooser()->filename(), "${Project Directory}/climate/x.ccd");
		// Only the start is compared, since the message may go on after the placeholder's name.
		EXPECT_TRUE(previewMessage().startsWith("Error reading CCD file/computing data, error message was:\n"
			"Unknown or undefined path placeholder '${Project Directory}'.")) << previewMessage().toStdString();
		clickOk(d);
	});
	ASSERT_TRUE(m_dialog.edit(cc, -1));
	EXPECT_EQ(cc.m_filename.str(), "${Project Directory}/climate/x.ccd");
}


TEST_F(KorClimateConditionDataFileTest, ChosenFileIsReferencedByTheCheckedMode) {
	const std::string file = m_dir.write("p/climate/a.ccd", readText(DATA_DIR + "twoHours.ccd"));
	// The unsaved cases must come first, because saving the project and setting the user database
	// stay in effect for the cases that follow. Until then all three modes store the plain
	// absolute path.
	const struct {
		const char *	radio;
		bool			projectSaved;
		std::string		stored;
	} cases[] = {
		{ "radioButtonRelativeFilePath", false, file },
		{ "radioButtonRelToUserClimateDB", false, file },
		{ "radioButtonAbsoluteFilePath", false, file },
		{ "radioButtonRelativeFilePath", true, "${Project Directory}/climate/a.ccd" },
		{ "radioButtonRelToUserClimateDB", true, "${User Climate Database}/climate/a.ccd" },
		{ "radioButtonAbsoluteFilePath", true, file },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.radio) + (c.projectSaved ? " saved" : " unsaved"));
		if (c.projectSaved) {
			saveProject("p/project.k6p");
			// Points the user database at p, so the same file p/climate/a.ccd can be written as
			// "${User Climate Database}/climate/a.ccd" or "${Project Directory}/climate/a.ccd",
			// and only the checked mode decides which.
			m_settings->m_directories[KorSettings::UserClimateDatabase] = QString::fromStdString(m_dir.path("p"));
		}
		ClimateCond cc = fileCondition("");
		answerDialog([&](QDialog & d) {
			// The mode is checked before the file is chosen, so the reference is formed under that
			// mode.
			radio(c.radio)->setChecked(true);
			choose(QString::fromStdString(file));
			clickOk(d);
		});
		ASSERT_TRUE(m_dialog.edit(cc, -1));
		EXPECT_EQ(cc.m_filename.str(), c.stored);
	}
}


TEST_F(KorClimateConditionDataFileTest, TsvColumnsAreListedWithTheirUnits) {
	ClimateCond cc = fileCondition(DATA_DIR + "unitColumns.tsv");
	answerDialog([&](QDialog &) {
		// A failing ASSERT leaves only this callback, not the test; edit() still returns and the
		// check after it still runs.
		ASSERT_TRUE(columnListShown());
		// The first user role holds the column number for a usable column, -1 for a known unit
		// that does not convert to C and -2 for an unknown unit. Only the -1 rows lose the
		// selectable flag; the row with the unknown unit is grey but keeps the default flags.
		const struct {
			const char *		text;
			int					column;
			const char *		unit;
			Qt::ItemFlags		flags;
			bool				grey;
		} rows[] = {
			{ "T [C]", 1, "C", Qt::ItemIsSelectable | Qt::ItemIsEnabled, false },
			{ "RH [%]", -1, "%", Qt::ItemIsEnabled, true },
			{ "Wind [-]", -1, "-", Qt::ItemIsEnabled, true },
			{ "X [foo]", -2, "foo", QListWidgetItem().flags(), true },
		};
		// Must hold before the loop, as item(i) returns null for a row that does not exist.
		ASSERT_EQ(columns()->count(), 4);
		for (int i = 0; i < 4; ++i) {
			SCOPED_TRACE(rows[i].text);
			const QListWidgetItem * item = columns()->item(i);
			EXPECT_EQ(item->text(), rows[i].text);
			EXPECT_EQ(item->data(Qt::UserRole).toInt(), rows[i].column);
			EXPECT_EQ(item->data(Qt::UserRole + 1).toString(), rows[i].unit);
			EXPECT_EQ(item->flags(), rows[i].flags);
			EXPECT_EQ(item->foreground().color() == QColor(Qt::gray), rows[i].grey);
		}
		EXPECT_EQ(columns()->currentRow(), 0);

		// Code can make a row current even if its item is not selectable, which is how the message
		// for an incompatible unit is reached here.
		columns()->setCurrentRow(1);
		EXPECT_EQ(previewMessage(), "The data of this column has an incompatible unit. Expected a unit that can be "
			"converted to 'C', but column has unit '%'.");
		// An unusable column adds no suffix to the file name; going back to row 0 below adds "?1",
		// the number kept in that item's user role.
		EXPECT_EQ(chooser()->filename().toStdString(), DATA_DIR + "unitColumns.tsv");
		columns()->setCurrentRow(3);
		EXPECT_EQ(previewMessage(), "The data of this column has an unknown/undefined unit 'foo'. Expected a unit "
			"that can be converted to 'C'.");
		columns()->setCurrentRow(0);
		EXPECT_EQ(chooser()->filename().toStdString(), DATA_DIR + "unitColumns.tsv?1");
		EXPECT_EQ(reference().toStdString(), DATA_DIR + "unitColumns.tsv?1");
		EXPECT_EQ(previewMessage(), "");
	});
	EXPECT_FALSE(m_dialog.edit(cc, -1));
}


TEST_F(KorClimateConditionDataFileTest, ColumnListOnlyForReadableFilesWithSeveralValueColumns) {
	// The list appears only if the file can be read and offers more than one value column. Columns
	// count from one and rows from zero, so "?2" selects row 1. "?3" lies beyond the last column
	// of threeColumns.tsv: the list is still shown, but without a current row and with an error in
	// the preview.
	const struct {
		std::string		file;
		bool			listShown;
		int				currentRow;
		const char *	message;
	} cases[] = {
		{ "twoColumns.tsv", false, -1, "" },
		{ "missing.tsv", false, -1, "Error reading data file." },
		{ "threeColumns.tsv?2", true, 1, "" },
		{ "threeColumns.tsv?3", true, -1, "Error reading climate data file, error message was:\nNot enough columns." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.file);
		ClimateCond cc = fileCondition(DATA_DIR + c.file);
		answerDialog([&](QDialog &) {
			EXPECT_EQ(columnListShown(), c.listShown);
			if (c.listShown) {
				EXPECT_EQ(columns()->currentRow(), c.currentRow);
			}
			EXPECT_EQ(previewMessage(), c.message);
		});
		EXPECT_FALSE(m_dialog.edit(cc, -1));
	}
}


TEST_F(KorClimateConditionDataFileTest, ImportCopiesIntoTheProjectClimateDirectory) {
	saveProject("p/project.k6p");
	const std::string inside = m_dir.write("p/climate/in.ccd", "inside");
	const std::string outside = m_dir.write("src/out.ccd", "new content");
	const std::string target = m_dir.path("p/climate/out.ccd");
	QStringList questions;
	// Answer given by the question hook. The hooks capture this and chosenFile by reference, so
	// each step below can change them without installing the hooks again.
	bool overwrite = false;
	QString chosenFile;
	Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString & title, const QString & dir,
		const QString & filter, QFileDialog::Options)
	{
		EXPECT_EQ(title, "Select filename");
		EXPECT_TRUE(dir.isEmpty());
		EXPECT_EQ(filter, "Climate data files (*.ccd *.tsv *.csv *.k6o);;All files (*.*)");
		return chosenFile;
	};
	Panelo::Dialogs::hooks().question = [&](QWidget *, const QString &, const QString & text) {
		questions << text;
		return overwrite;
	};
	const QString climateDir = QString::fromStdString(m_dir.path("p/climate"));
	const auto import = [&](const std::string & file) {
		chosenFile = QString::fromStdString(file);
		child<QPushButton>(m_dialog, "pushButtonImportDataFile")->click();
	};

	ClimateCond cc = fileCondition("/elsewhere/old.ccd");
	answerDialog([&](QDialog &) {
		// a file of the climate directory is only referenced
		import(inside);
		EXPECT_TRUE(questions.isEmpty());
		EXPECT_EQ(readText(inside), "inside");
		EXPECT_EQ(reference(), "${Project Directory}/climate/in.ccd");
		EXPECT_TRUE(radio("radioButtonRelativeFilePath")->isChecked());

		// a new file is copied
		import(outside);
		EXPECT_EQ(readText(target), "new content");
		EXPECT_EQ(reference(), "${Project Directory}/climate/out.ccd");

		// over an existing one only when the user agrees
		m_dir.write("src/out.ccd", "newer content");
		// Moves the reference away from out.ccd first. Otherwise it would name out.ccd whether or
		// not the declined import changed it, and the check below would prove nothing.
		choose(QString::fromStdString(inside));
		import(outside);
		EXPECT_EQ(questions, QStringList{ QString("File 'out.ccd' exists already in directory '%1', overwrite?").arg(climateDir) });
		EXPECT_EQ(readText(target), "new content");
		EXPECT_EQ(reference(), "${Project Directory}/climate/in.ccd");
		overwrite = true;
		import(outside);
		EXPECT_EQ(readText(target), "newer content");
		EXPECT_EQ(reference(), "${Project Directory}/climate/out.ccd");

		// a cancelled file dialog changes nothing
		import("");
		EXPECT_EQ(reference(), "${Project Directory}/climate/out.ccd");

		// a link of that name to nothing is asked about too: No writes nothing through it
		const std::string linked = m_dir.path("elsewhere/linked.ccd");
		// The link's target does not exist, so a check that follows links would report the name as
		// free. The import must still ask, because copying to that name would write to the target
		// of the link.
		std::filesystem::create_symlink(linked, m_dir.path("p/climate/linked.ccd"));
		const std::string source = m_dir.write("src/linked.ccd", "linked content");
		// Needed because the agreed overwrite above asked a second time, and the comparison below
		// expects exactly one question.
		questions.clear();
		overwrite = false;
		import(source);
		EXPECT_EQ(questions, QStringList{ QString("File 'linked.ccd' exists already in directory '%1', overwrite?").arg(climateDir) });
		EXPECT_FALSE(std::filesystem::exists(linked));
		EXPECT_EQ(reference(), "${Project Directory}/climate/out.ccd");
	});
	// The dialog is left without OK, so edit() returns false, although the imported copies are
	// already in the climate directory.
	EXPECT_FALSE(m_dialog.edit(cc, -1));
	EXPECT_TRUE(m_criticals.empty());
}


/*! The import never writes a twin of a file in the climate folder (another case, another
	composition of its characters: a second file there on a system that ignores case or
	composition) nor a name another project of the folder refers to (the user moved its file
	away): the copy gets a free name without a question. A folder "Climate" is the climate folder. */
TEST_F(KorClimateConditionDataFileTest, ImportTakesAFreeNameBesideTwinsAndReferencedNames) {
	// Both names look the same but differ in bytes: C3 A4 is one composed character, while CC 88
	// is a combining mark after a plain "a". A hex escape runs on until the first character that
	// is no hex digit, here the "r", so a name with a letter from a to f at that place would need
	// a split literal.
	const std::string nfc = "W\xC3\xA4rme.ccd";		// "Wärme.ccd", composed
	const std::string nfd = "Wa\xCC\x88rme.ccd";		// the same, decomposed
	// The free name keeps the spelling of the imported file and puts "_2" before the extension:
	// "Weather.ccd" beside an existing "weather.ccd" becomes "Weather_2.ccd". The struct has a
	// name so that the loop can take a typed reference to its elements.
	const struct Case {
		const char *	what;
		std::string		folder;			// the climate folder's name
		std::string		existing;		// a file there; empty: none
		std::string		otherProject;	// the text of another project in the folder; empty: none
		std::string		chosen;			// the name of the imported file
		std::string		expected;		// the file the condition then reads
	} cases[] = {
		{ "a case twin", "climate", "weather.ccd", "", "Weather.ccd", "Weather_2.ccd" },
		{ "a decomposed twin", "climate", nfd, "", nfc, "W\xC3\xA4rme_2.ccd" },
		{ "a name another project refers to", "climate", "",
		  "<ClimateCondition><Filename>${Project Directory}/climate/weather.ccd</Filename></ClimateCondition>", "weather.ccd", "weather_2.ccd" },
		{ "a capitalised folder", "Climate", "other.ccd", "", "weather.ccd", "weather.ccd" },
	};
	// Any question fails the test, since a free name has to be found without asking. Returning
	// false lets the run go on as if the user had declined.
	Panelo::Dialogs::hooks().question = [&](QWidget *, const QString &, const QString & text) {
		ADD_FAILURE() << "asked: " << text.toStdString();
		return false;
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		// (a project folder of its own per case: a plain save refuses a folder made anew under the
		// project's name)
		const std::string p = "p" + std::to_string(&c - cases);
		// The folders are p0 to p3, from the element's index in the array. This works only while c
		// is a reference into cases; a copy would have an unrelated address.
		saveProject(p + "/project.k6p");
		if (!c.existing.empty())
			m_dir.write(p + "/" + c.folder + "/" + c.existing, "somebody's");
		else
			std::filesystem::create_directories(m_dir.path(p + "/" + c.folder));
		// Written before the import, so that the other project's reference is already on disk when
		// a name is picked. No weather.ccd exists in that case, only the text that refers to it.
		if (!c.otherProject.empty())
			m_dir.write(p + "/other.k6p", c.otherProject);
		const std::string source = m_dir.write("src/" + c.chosen, "imported");
		Panelo::Dialogs::hooks().getOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &,
			QFileDialog::Options) { return QString::fromStdString(source); };
		ClimateCond cc = fileCondition("/elsewhere/old.ccd");
		answerDialog([&](QDialog &) {
			child<QPushButton>(m_dialog, "pushButtonImportDataFile")->click();
			EXPECT_EQ(reference().toStdString(), "${Project Directory}/" + c.folder + "/" + c.expected);
		});
		EXPECT_FALSE(m_dialog.edit(cc, -1));
		EXPECT_EQ(readText(m_dir.path(p + "/" + c.folder + "/" + c.expected)), "imported");
		// The twin that was there first must keep its content, which shows that the copy went into
		// a file of its own.
		if (!c.existing.empty()) {
			EXPECT_EQ(readText(m_dir.path(p + "/" + c.folder + "/" + c.existing)), "somebody's");
		}
		// The second condition limits the check to the case whose folder is "Climate"; in the
		// others a folder called "climate" is the expected one.
		EXPECT_FALSE(std::filesystem::exists(m_dir.path(p + "/climate")) && c.folder != "climate") << "a second climate folder";
		EXPECT_TRUE(m_criticals.empty());
	}
}


TEST_F(KorClimateConditionDataFileTest, ImportNeedsASavedProject) {
	ClimateCond cc = fileCondition("");
	answerDialog([&](QDialog &) {
		// No project was saved in this test, so the button has no project directory to copy into
		// and must report that instead.
		child<QPushButton>(m_dialog, "pushButtonImportDataFile")->click();
	});
	EXPECT_FALSE(m_dialog.edit(cc, -1));
	EXPECT_EQ(criticalTexts(), std::vector<QString>{ "Please save the project first!" });
}


TEST_F(KorClimateConditionDataFileTest, FlagsAndClippingAreStoredOnlyAwayFromTheirDefaults) {
	// The flags are listed by position: interpolation, extrapolation, cyclic. A flag that equals
	// its default is stored without a name and appears here as "", so the defaults are on, off and
	// on.
	const struct {
		const char *	name;
		bool			interpolation;
		bool			extrapolation;
		bool			cyclic;
		bool			clipMin;
		std::vector<std::string> flags;
	} cases[] = {
		{ "defaults", true, false, true, false, { "", "", "" } },
		{ "all changed", false, true, false, true, { "UseInterpolation=0", "ExtendData=1", "Cyclic=0" } },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ClimateCond cc = fileCondition(DATA_DIR + "twoHours.ccd");
		answerDialog([&](QDialog & d) {
			child<QCheckBox>(m_dialog, "checkBoxLinearInterpolation")->setChecked(c.interpolation);
			child<QCheckBox>(m_dialog, "checkBoxConstantExtrapolation")->setChecked(c.extrapolation);
			child<QCheckBox>(m_dialog, "checkBoxUseCyclicData")->setChecked(c.cyclic);
			child<QCheckBox>(m_dialog, "checkBoxClipMin")->setChecked(c.clipMin);
			// All three values are typed in both cases, so for clipping it is the check box that
			// decides. The maximum of 30 is never stored, because its box is not checked.
			child<QLineEdit>(m_dialog, "lineEditClipMinValue")->setText("-5");
			child<QLineEdit>(m_dialog, "lineEditClipMaxValue")->setText("30");
			child<QLineEdit>(m_dialog, "lineEditShiftValue")->setText("2");
			clickOk(d);
		});
		ASSERT_TRUE(m_dialog.edit(cc, -1));
		std::vector<std::string> flags;
		for (const ZEK::Flag & f : cc.m_flag)
			flags.push_back(f.name.empty() ? std::string() : f.name + "=" + std::to_string(f.state));
		EXPECT_EQ(flags, c.flags);
		EXPECT_EQ(cc.paraSet(ClimateCond::CP_MinClippingValue), c.clipMin);
		EXPECT_FALSE(cc.paraSet(ClimateCond::CP_MaxClippingValue));
		if (c.clipMin) {
			// The limit is typed in C but its value is held in K: -5 + 273.15 = 268.15.
			EXPECT_DOUBLE_EQ(cc.m_para[ClimateCond::CP_MinClippingValue].value, 268.15);
		}
		// A shift is a temperature difference, so it takes the unit K and no offset is added: 2
		// stays 2.
		EXPECT_EQ(cc.m_para[ClimateCond::CP_ShiftValue].IO_unit.name(), "K");
		EXPECT_DOUBLE_EQ(cc.m_para[ClimateCond::CP_ShiftValue].value, 2);
	}

	// loading shows them again
	ClimateCond cc = fileCondition(DATA_DIR + "twoHours.ccd");
	// Only the cyclic flag and the upper limit are set. The checks below therefore also cover what
	// unset entries show: interpolation on, the lower limit unchecked with its field disabled, and
	// a shift of 0.
	cc.m_flag[ClimateCond::CF_Cyclic].set("Cyclic", false);
	cc.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter("MaxClippingValue", 25, "C");
	answerDialog([&](QDialog &) {
		EXPECT_FALSE(child<QCheckBox>(m_dialog, "checkBoxUseCyclicData")->isChecked());
		EXPECT_TRUE(child<QCheckBox>(m_dialog, "checkBoxLinearInterpolation")->isChecked());
		EXPECT_TRUE(child<QCheckBox>(m_dialog, "checkBoxClipMax")->isChecked());
		EXPECT_FALSE(child<QCheckBox>(m_dialog, "checkBoxClipMin")->isChecked());
		EXPECT_EQ(child<QLineEdit>(m_dialog, "lineEditClipMaxValue")->text(), "25");
		EXPECT_FALSE(child<QLineEdit>(m_dialog, "lineEditClipMinValue")->isEnabled());
		EXPECT_EQ(child<QLineEdit>(m_dialog, "lineEditShiftValue")->text(), "0");
	});
	EXPECT_FALSE(m_dialog.edit(cc, -1));
}


TEST_F(KorClimateConditionDataFileTest, EditOpensTheFileWithoutColumnSuffix) {
	m_settings->m_textEditorExecutable = "/usr/bin/editor";
	QStringList started;
	// Takes the place of the real process start, so no editor runs; program and arguments are
	// recorded in one list, and true reports a successful start.
	Panelo::ProcessStarter::setStartFunction([&](const QString & program, const QStringList & arguments) {
		started << program << arguments;
		return true;
	});
	ClimateCond cc = fileCondition(DATA_DIR + "threeColumns.tsv?2");
	answerDialog([&](QDialog &) {
		child<QPushButton>(m_dialog, "pushButtonEditTexteditor")->click();
		EXPECT_EQ(started, (QStringList{ "/usr/bin/editor", QString::fromStdString(DATA_DIR + "threeColumns.tsv") }));
		// The suffix is no part of the file's name on disk, and none.tsv does not exist, so this
		// click must end in the error box checked below.
		choose(QString::fromStdString(DATA_DIR + "none.tsv?2"));
		child<QPushButton>(m_dialog, "pushButtonEditTexteditor")->click();
	});
	EXPECT_FALSE(m_dialog.edit(cc, -1));
	// Stops the test before m_criticals[0] is read from an empty list. Each entry holds the title
	// first and the text second.
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_EQ(m_criticals[0].first, "Invalid filename");
	EXPECT_EQ(m_criticals[0].second, "Cannot edit file, file does not exist, yet.");
}
