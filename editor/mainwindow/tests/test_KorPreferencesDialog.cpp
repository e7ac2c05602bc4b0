/*
 * Exercises the preferences dialog by comparing a settings object with what the widgets show and
 * store. The fixture creates the settings first and the dialogs are built afterwards with no
 * reference to them, so that order has to stay. Instead of a real modal loop, edit() installs a
 * hook that runs the test's actions while the dialog counts as open and then presses OK or Cancel.
 * Tests therefore check in two places: inside the action for what is shown or applied at once, and
 * after edit() for what the button stored or dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/ColorButton.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <KorvinaTest/ScratchDir.h>

#include "KorPreferencesDialog.h"
#include "KorPreferencesPageAppearance.h"
#include "KorPreferencesPageDirectories.h"
#include "KorPreferencesPageTools.h"
#include "KorPreferencesPageURLs.h"
#include "KorSettings.h"
#include "ui_KorPreferencesPageAppearance.h"
#include "ui_KorPreferencesPageDirectories.h"
#include "ui_KorPreferencesPageTools.h"
#include "ui_KorPreferencesPageURLs.h"
#include "MainWindowTestEnvironment.h"

namespace {

// The same pair names the store in SetUp() and the one cleared in TearDown(). It must stay
// different from the names a real installation uses, because the clear removes everything stored
// under it.
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorPreferencesTests";

QString q(const std::string & s) { return QString::fromStdString(s); }

// Reaches the edit field inside the browse widget, so that a test can enter text as a user would.
// findChild() yields null when there is no such child, and the callers use the result unchecked.
QLineEdit * lineEdit(Panelo::BrowseFilenameWidget * w) { return w->findChild<QLineEdit *>(); }
QToolButton * browseButton(Panelo::BrowseFilenameWidget * w) { return w->findChild<QToolButton *>(); }

/*! Settings in their own store, an installation directory and a PATH of its own (restored after),
	so that no program of the machine is detected by accident. */
class KorPreferencesDialogTest : public ::testing::Test {
protected:
	// PATH is narrowed to an empty "bin" folder, so programs are found only after a test has put
	// them there or into "install".
	void SetUp() override {
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		m_settings->m_installDir = q(m_dir.path("install"));
		std::filesystem::create_directories(m_dir.path("install"));
		std::filesystem::create_directories(m_dir.path("bin"));
		// Has to be read before the next line overwrites it; TearDown() puts this value back.
		m_oldPath = qgetenv("PATH");
		qputenv("PATH", m_dir.path("bin").c_str());
	}
	void TearDown() override {
		// The environment belongs to the whole process, so without this later tests would go on
		// searching this test's folder.
		qputenv("PATH", m_oldPath);
		// The object goes before its store is cleared, so nothing written during its destruction
		// can survive into the next test.
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	/*! Opens the dialog on a page; inside the modal run \a act works on the open dialog, then
		OK or Cancel is pressed. Returns what edit() returns. */
	bool edit(KorPreferencesDialog & dlg, int page, const std::function<void()> & act, bool pressOk) {
		// The hook refers to this call's arguments by reference and is valid only while edit()
		// runs. Each call installs its own before opening the dialog.
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			// Noted before the action runs, so it is the page the dialog opened on, even if the
			// action switches tabs later.
			m_currentTab = dlg.tabWidget()->currentIndex();
			// Tests with nothing to do pass {}; calling an empty std::function would throw
			// std::bad_function_call.
			if (act)
				act();
			if (pressOk)
				dlg.accept();
			else
				dlg.reject();
			// Read only after accept() or reject(), which set the result code of a QDialog: 1 for
			// OK, 0 for Cancel.
			return d.result();
		};
		return dlg.edit(page);
	}

	/*! An executable file below the scratch directory; returns its path. */
	QString program(const std::string & relativePath) {
		const std::string p = m_dir.write(relativePath, "#!/bin/sh\n");
		// The execute bit is added to the existing ones; without the add option the file would
		// lose its read and write permissions.
		std::filesystem::permissions(p, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
		return q(p);
	}

	// Declared first and so destroyed last, after the settings that hold paths into it.
	KorvinaTest::ScratchDir			m_dir;
	std::unique_ptr<KorSettings>	m_settings;
	QByteArray						m_oldPath;
	// -1 is no page, so a hook that never ran cannot pass for an opening on page 0.
	int								m_currentTab = -1;
};

} // namespace


// One dialog object is opened eight times, cancelled and confirmed once per page, which also shows
// that it can be reused and follows the page asked for each time.
TEST_F(KorPreferencesDialogTest, OpensOnTheRequestedPageAndReportsOk) {
	KorPreferencesDialog dlg(nullptr);
	EXPECT_EQ(dlg.windowTitle(), QString("Preferences"));
	EXPECT_EQ(dlg.tabWidget()->objectName(), QString("tabWidget"));
	EXPECT_EQ(dlg.minimumSize(), QSize(750, 670));
	EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::Window));
	EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

	struct Case { int page; const char * title; QWidget * widget; };
	const Case cases[] = {
		{ 0, "Appearance", dlg.pageAppearance() },
		{ 1, "Directories", dlg.pageDirectories() },
		{ 2, "External tools", dlg.pageTools() },
		{ 3, "URLs", dlg.pageURLs() },
	};
	// A fifth page would fail here until the table above lists it; with fewer pages the loop would
	// ask for tabs that do not exist.
	ASSERT_EQ(dlg.tabWidget()->count(), 4);
	for (const Case & c : cases) {
		EXPECT_EQ(dlg.tabWidget()->tabText(c.page), QString(c.title));
		EXPECT_EQ(dlg.tabWidget()->widget(c.page), c.widget) << c.title;
		EXPECT_FALSE(edit(dlg, c.page, {}, false));
		EXPECT_EQ(m_currentTab, c.page);
		EXPECT_TRUE(edit(dlg, c.page, {}, true));
	}
}


TEST_F(KorPreferencesDialogTest, OkStoresEveryPageCancelStoresNothing) {
	m_settings->m_textEditorExecutable = "/usr/bin/editor";
	// Taken from the fresh settings instead of being written out, so the comparison holds whatever
	// defaults they contain.
	const QString archiver = m_settings->m_7zExecutable;
	const std::map<int, QString> dirsBefore = m_settings->m_directories;
	KorPreferencesDialog dlg(nullptr);
	Ui::KorPreferencesPageAppearance & a = *dlg.pageAppearance()->ui();
	Ui::KorPreferencesPageTools & t = *dlg.pageTools()->ui();
	Ui::KorPreferencesPageDirectories & d = *dlg.pageDirectories()->ui();
	// Both runs enter the same values, so only the button can explain a different outcome. Three
	// texts carry outer blanks that storing has to trim: "  /opt/kate  " is expected back as
	// "/opt/kate".
	const auto fill = [&]() {
		a.spinBoxGlobalFontSize->setValue(12);
		a.checkBoxWriteAll->setChecked(true);
		lineEdit(t.filepathTextEditor)->setText("  /opt/kate  ");
		lineEdit(t.filepathPlotaro)->setText("/opt/PlotaroApp");
		lineEdit(t.filePath7Zip)->setText("");
		lineEdit(t.filePathWTXEditor)->setText("/opt/WTXEditor ");
		lineEdit(d.filepathUserMatDB)->setText(" /data/mat ");
		lineEdit(d.filepathUserClimateDB)->setText("/data/climate");
		lineEdit(d.filepathTemplatesDB)->setText("/data/templates");
	};

	// The cancelled run must come first: after an OK the settings would already hold these values
	// and an unwanted store would go unnoticed.
	EXPECT_FALSE(edit(dlg, 0, fill, false));
	EXPECT_EQ(m_settings->m_fontPointSize, 0u);
	EXPECT_FALSE(m_settings->m_writeCompleteProject);
	EXPECT_EQ(m_settings->m_textEditorExecutable, QString("/usr/bin/editor"));
	EXPECT_TRUE(m_settings->m_plotaroExecutable.isEmpty());
	EXPECT_EQ(m_settings->m_7zExecutable, archiver);
	EXPECT_EQ(m_settings->m_directories, dirsBefore);

	// the next opening shows the settings again, not what the cancelled run left
	EXPECT_TRUE(edit(dlg, 0, [&]() {
		EXPECT_EQ(a.spinBoxGlobalFontSize->value(), 0);
		EXPECT_FALSE(a.checkBoxWriteAll->isChecked());
		EXPECT_EQ(t.filepathTextEditor->filename(), QString("/usr/bin/editor"));
		EXPECT_EQ(t.filePath7Zip->filename(), archiver);
		// at() throws for a missing key, where operator[] would quietly insert an empty path.
		EXPECT_EQ(d.filepathUserMatDB->filename(), dirsBefore.at(1));
		fill();
	}, true));
	EXPECT_EQ(m_settings->m_fontPointSize, 12u);
	EXPECT_TRUE(m_settings->m_writeCompleteProject);
	EXPECT_EQ(m_settings->m_textEditorExecutable, QString("/opt/kate"));
	EXPECT_EQ(m_settings->m_plotaroExecutable, QString("/opt/PlotaroApp"));
	EXPECT_TRUE(m_settings->m_7zExecutable.isEmpty());	// empty texts are stored as they are
	EXPECT_EQ(m_settings->m_wtxEditorExecutable, QString("/opt/WTXEditor"));
	// Keys 1, 3 and 5 are the directories a user may change; 0, 2 and 4 are the built-in ones.
	EXPECT_EQ(m_settings->m_directories[1], QString("/data/mat"));
	EXPECT_EQ(m_settings->m_directories[3], QString("/data/climate"));
	EXPECT_EQ(m_settings->m_directories[5], QString("/data/templates"));
}


// The stored colour is put together from two widgets: red, green and blue from the button, alpha
// from the slider. The button's own alpha of 255 is dropped, so (10, 20, 30, 255) with the slider
// at 0 becomes (10, 20, 30, 0). The 0 also shows that full transparency is kept as a value and not
// taken for "unset".
TEST_F(KorPreferencesDialogTest, ColoursTakeTheButtonsColourWithTheSlidersAlpha) {
	KorPreferencesDialog dlg(nullptr);
	Ui::KorPreferencesPageAppearance & a = *dlg.pageAppearance()->ui();
	EXPECT_TRUE(edit(dlg, 0, [&]() {
		// shown from the defaults (64, 64, 64, 196) and (0, 0, 96, 128)
		EXPECT_EQ(a.pushButtonHighlightColor->color().rgb(), QColor(64, 64, 64).rgb());
		EXPECT_EQ(a.horizontalSliderHighlightColorAlpha->value(), 196);
		// QColor::rgb() returns an opaque value, so these comparisons leave out whatever alpha the
		// button's colour carries.
		EXPECT_EQ(a.pushButtonSelectionColor->color().rgb(), QColor(0, 0, 96).rgb());
		EXPECT_EQ(a.horizontalSliderSelectedColorAlpha->value(), 128);
		a.pushButtonHighlightColor->setColor(QColor(10, 20, 30, 255));
		a.horizontalSliderHighlightColorAlpha->setValue(0);
		a.pushButtonSelectionColor->setColor(QColor(200, 100, 50, 255));
		a.horizontalSliderSelectedColorAlpha->setValue(77);
	}, true));
	EXPECT_EQ(m_settings->m_colorHighlightedElements, QColor(10, 20, 30, 0));
	EXPECT_EQ(m_settings->m_colorSelectedElements, QColor(200, 100, 50, 77));
}


TEST_F(KorPreferencesDialogTest, FontPresetFillsOnlyTheSpinBox) {
	KorPreferencesDialog dlg(nullptr);
	Ui::KorPreferencesPageAppearance & a = *dlg.pageAppearance()->ui();
	EXPECT_FALSE(edit(dlg, 0, [&]() {
		a.pushButtonAutoDetectFontSize->click();
		// The expected value is capped at 30: a detected size of 36 has to appear as 30, one of 11
		// as 11.
		EXPECT_EQ(a.spinBoxGlobalFontSize->value(), std::min(30, KorSettings::detectFontPointSize()));
	}, false));
	EXPECT_EQ(m_settings->m_fontPointSize, 0u);
}


TEST_F(KorPreferencesDialogTest, LengthUnitShowsTheStoredUnitAndAppliesAChoiceAtOnce) {
	m_settings->setBasicLengthUnit(ZEK::Unit("cm"));
	KorPreferencesDialog dlg(nullptr);
	QComboBox * combo = dlg.pageAppearance()->ui()->comboBoxLengthUnit;
	// A combo box selects its first item, and signals that, while it is being filled. If that
	// signal reached the settings, "cm" would be replaced by the first unit of the list.
	EXPECT_EQ(m_settings->m_basicLengthUnit, ZEK::Unit("cm"));	// building the page changes nothing

	std::vector<ZEK::Unit> lengthUnits;
	// The expected items are the units convertible to metres, in the order of the unit list. The
	// combo box has to keep that order and carry each unit's id as item data.
	ZEK::UnitList::instance().convertibleUnits(lengthUnits, ZEK::Unit("m"), false);
	// Stops the test on a mismatch, since the loop indexes lengthUnits by the combo box's rows.
	ASSERT_EQ(combo->count(), static_cast<int>(lengthUnits.size()));
	for (int i = 0; i < combo->count(); ++i) {
		EXPECT_EQ(combo->itemText(i), QString::fromStdString(lengthUnits[static_cast<std::size_t>(i)].name()));
		EXPECT_EQ(combo->itemData(i).toUInt(), lengthUnits[static_cast<std::size_t>(i)].id());
	}

	EXPECT_FALSE(edit(dlg, 0, [&]() {
		EXPECT_EQ(combo->currentText(), QString("cm"));
		// findText() matches the whole text by default, so "m" finds neither "cm" nor "mm".
		combo->setCurrentIndex(combo->findText("m"));
		EXPECT_EQ(m_settings->m_basicLengthUnit, ZEK::Unit("m"));	// at once, before OK
	}, false));
	EXPECT_EQ(m_settings->m_basicLengthUnit, ZEK::Unit("m"));		// and kept on Cancel

	// a unit changed elsewhere in the meantime is what the next opening shows, unchanged
	m_settings->setBasicLengthUnit(ZEK::Unit("mm"));
	// The combo box last stood on "m", so a page that did not reload on opening would show that,
	// and OK could put it back over "mm".
	EXPECT_TRUE(edit(dlg, 0, [&]() { EXPECT_EQ(combo->currentText(), QString("mm")); }, true));
	EXPECT_EQ(m_settings->m_basicLengthUnit, ZEK::Unit("mm"));
}


TEST_F(KorPreferencesDialogTest, BuiltInDirectoriesAreShownReadOnlyAndNeverStored) {
	m_settings->m_directories[KorSettings::Templates] = "/home/me/../me/templates";
	// Copied after the Templates entry was set, so it holds the path with its ".." part, exactly
	// as configured.
	const std::map<int, QString> before = m_settings->m_directories;
	KorPreferencesDialog dlg(nullptr);
	Ui::KorPreferencesPageDirectories & d = *dlg.pageDirectories()->ui();
	struct Case { Panelo::BrowseFilenameWidget * field; int type; bool editable; };
	const Case cases[] = {
		{ d.filepathUserMatDB, 1, true }, { d.filepathUserClimateDB, 3, true }, { d.filepathTemplatesDB, 5, true },
		{ d.filepathMatDB, 0, false }, { d.filepathClimateDB, 2, false }, { d.filepathExamples, 4, false },
	};
	EXPECT_TRUE(edit(dlg, 1, [&]() {
		EXPECT_EQ(d.filepathTemplatesDB->filename(), QString("/home/me/templates"));	// shown normalised
		for (const Case & c : cases) {
			SCOPED_TRACE(c.type);
			EXPECT_FALSE(c.field->m_filenameMode);		// directory choosers
			EXPECT_EQ(lineEdit(c.field)->isReadOnly(), !c.editable);
			EXPECT_EQ(browseButton(c.field)->isEnabled(), c.editable);
			// Templates is left out because its field shows the cleaned path while the snapshot
			// holds the configured one; it was compared separately above.
			if (c.type != KorSettings::Templates) {
				EXPECT_EQ(c.field->filename(), before.at(c.type));
			}
			lineEdit(c.field)->setText("/changed");		// what only code could do to a read-only field
		}
	}, true));
	// All six fields held "/changed" when OK was pressed, yet only the three editable ones may
	// store it. The built-in paths are thus kept out when storing, not just by the read-only
	// field.
	for (const Case & c : cases)
		EXPECT_EQ(m_settings->m_directories[c.type], c.editable ? QString("/changed") : before.at(c.type)) << c.type;
}


TEST_F(KorPreferencesDialogTest, DetectsPostProcessingProgramsInTheInstallationDirectoryThenOnPath) {
	struct Case {
		const char * name;
		std::vector<std::string> programs;	// relative to the scratch directory
		const char * expectedPP1;			// relative path, nullptr: not detected
		const char * expectedPP2;
	};
	// The first row stands for a program called Plotaro, looked up in "install/K5Plotaro" or on
	// PATH, the second for PlotaroApp, looked up in "install" itself or on PATH. In the last case
	// PlotaroApp lies in both places and the installation directory has to win.
	const Case cases[] = {
		{ "nothing", {}, nullptr, nullptr },
		{ "installation directory", { "install/PlotaroApp", "install/K5Plotaro/Plotaro" },
			"install/K5Plotaro/Plotaro", "install/PlotaroApp" },
		{ "PATH", { "bin/PlotaroApp", "bin/Plotaro" }, "bin/Plotaro", "bin/PlotaroApp" },
		{ "installation directory wins", { "bin/PlotaroApp", "install/PlotaroApp" }, nullptr, "install/PlotaroApp" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		// Leftovers would be detected again: "bin/Plotaro" from the PATH case would give the last
		// case a first program where none is expected. PATH needs no change, as the folder returns
		// under the same name.
		std::filesystem::remove_all(m_dir.path("install"));
		std::filesystem::remove_all(m_dir.path("bin"));
		std::filesystem::create_directories(m_dir.path("install"));
		std::filesystem::create_directories(m_dir.path("bin"));
		for (const std::string & p : c.programs)
			program(p);

		// Built anew after the files are in place, so the result does not depend on whether
		// detection runs on construction or on opening.
		KorPreferencesDialog dlg(nullptr);
		Ui::KorPreferencesPageTools & t = *dlg.pageTools()->ui();
		EXPECT_FALSE(edit(dlg, 2, [&]() {
			const struct { QLabel * label; QPushButton * button; const char * expected; } rows[] = {
				{ t.labelPlotaro1Path, t.pushButtonSelectPP1, c.expectedPP1 },
				{ t.labelPlotaro2Path, t.pushButtonSelectPP2, c.expectedPP2 },
			};
			for (const auto & r : rows) {
				const QString expected = r.expected != nullptr ? q(m_dir.path(r.expected)) : QString("(not detected)");
				EXPECT_EQ(r.label->text(), expected);
				EXPECT_EQ(r.label->font().italic(), r.expected == nullptr);
				EXPECT_EQ(r.button->isEnabled(), r.expected != nullptr);
			}
		}, false));
		EXPECT_TRUE(m_settings->m_plotaroExecutable.isEmpty());	// detection alone sets nothing
	}
}


TEST_F(KorPreferencesDialogTest, SelectButtonCopiesTheDetectedProgramAtOnce) {
	const QString found = program("install/PlotaroApp");
	KorPreferencesDialog dlg(nullptr);
	Ui::KorPreferencesPageTools & t = *dlg.pageTools()->ui();
	EXPECT_FALSE(edit(dlg, 2, [&]() {
		// click() does nothing on a disabled button, so this works only if detection found the
		// program and enabled it.
		t.pushButtonSelectPP2->click();
		EXPECT_EQ(t.filepathPlotaro->filename(), found);
	}, false));
	EXPECT_EQ(m_settings->m_plotaroExecutable, found);	// kept although cancelled
}


TEST_F(KorPreferencesDialogTest, MissingClimateEditorIsReplacedInTheFieldOnly) {
	// Lies outside both the installation directory and PATH, so it can be shown only because it is
	// configured, not because it was detected.
	const QString existing = program("tools/myWTX");
	const QString detected = program("install/WTXEditor");
	struct Case { QString configured; QString shown; bool removeDetected; };
	const Case cases[] = {
		{ existing, existing, false },						// an existing one is left alone
		{ q(m_dir.path("gone/WTXEditor")), detected, false },
		{ QString(), detected, false },
		{ q(m_dir.path("gone/WTXEditor")), QString(), true },	// nothing found: the field is cleared
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.configured.toStdString());
		// The file stays gone for the rest of the loop, so the case that removes it has to remain
		// the last one.
		if (c.removeDetected)
			std::filesystem::remove(detected.toStdString());
		m_settings->m_wtxEditorExecutable = c.configured;
		KorPreferencesDialog dlg(nullptr);
		Ui::KorPreferencesPageTools & t = *dlg.pageTools()->ui();
		EXPECT_FALSE(edit(dlg, 2, [&]() { EXPECT_EQ(t.filePathWTXEditor->filename(), c.shown); }, false));
		// Opening and cancelling must leave even an outdated or empty path in the settings; the
		// replacement lives in the field alone.
		EXPECT_EQ(m_settings->m_wtxEditorExecutable, c.configured);
	}
}


TEST_F(KorPreferencesDialogTest, UrlTableShowsTenAddressesInTheChosenLanguage) {
	// The forum has an English address only, the climate help one in each language, which covers
	// both the fallback and the real choice.
	m_settings->m_urlTable[KorSettings::URLForum] = std::make_pair(QString("https://forum.example/en"), QString());
	m_settings->m_urlTable[KorSettings::URLHelper_Climate] = std::make_pair(QString("https://help.example/climate_en"),
		QString("https://help.example/climate_de"));
	KorPreferencesDialog dlg(nullptr);
	Ui::KorPreferencesPageURLs & u = *dlg.pageURLs()->ui();
	// the entries by their names, not by the keys of the settings file
	const char * const keys[] = { "Software updates", "News of the welcome page", "Bug reports", "Discussion forum",
		"Tutorials", "Help: leakage sources", "Help: climate", "Help: material database", "Help: material editor",
		"Help: outputs" };
	// The URL constants serve directly as row numbers, so the table has to list its entries in
	// their order. item() returns null for a missing cell, hence the row count is asserted before
	// this is used.
	const auto address = [&](int row) { return u.tableWidgetURLs->item(row, 1)->text(); };

	EXPECT_TRUE(edit(dlg, 3, [&]() {
		// Inside a lambda ASSERT_EQ leaves only the lambda: the dialog is still closed with OK and
		// the test goes on.
		ASSERT_EQ(u.tableWidgetURLs->rowCount(), 10);
		for (int i = 0; i < 10; ++i)
			EXPECT_EQ(u.tableWidgetURLs->item(i, 0)->text(), QString(keys[i]));
		EXPECT_TRUE(u.radioButtonEnglish->isChecked());
		EXPECT_EQ(address(KorSettings::URLHelper_Climate), QString("https://help.example/climate_en"));
		u.radioButtonGerman->setChecked(true);
		// Choosing German does not refill the open table. OK stores the language, and the next
		// opening shows the German addresses.
		EXPECT_EQ(address(KorSettings::URLHelper_Climate), QString("https://help.example/climate_en"));
	}, true));
	EXPECT_TRUE(edit(dlg, 3, [&]() {
		ASSERT_EQ(u.tableWidgetURLs->rowCount(), 10);
		EXPECT_EQ(address(KorSettings::URLHelper_Climate), QString("https://help.example/climate_de"));
		// An empty German address falls back to the English one instead of leaving the cell blank.
		EXPECT_EQ(address(KorSettings::URLForum), QString("https://forum.example/en"));	// no German text
	}, true));
}
