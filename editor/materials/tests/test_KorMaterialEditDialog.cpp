/*
 * Drives the material editor dialog from opening to the file on disk. The hook
 * Panelo::Dialogs::hooks().exec replaces the modal loop: a lambda receives the dialog, acts as the
 * user and returns the result code, so it has to be set before edit() or view() is called. edit()
 * returns true if the material was saved at least once, even when the dialog is cancelled
 * afterwards. Most tests then read the file again and compare it with the dialog's material or the
 * earlier content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <Panelo/Dialogs.h>
#include <Panelo/LanguageStringEditWidget1.h>
#include <PORA/MaterialCheckEntry.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "EditorTestPaths.h"
#include "KorMaterialChartTableWidget.h"
#include "KorMaterialEditDialog.h"
#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "MaterialEditFixtures.h"

using namespace MaterialEditFixtures;

namespace {

/*! State of the dialog while it runs modally. */
struct Shown {
	QString	m_title;
	// The flags start as false, so a check for an enabled button also fails if the hook never ran.
	bool	m_ok = false;
	bool	m_apply = false;
	bool	m_reset = false;
	bool	m_help = false;
};

Shown shownState(QDialog & dialog) {
	// button() returns null for a button that the box does not have, so the form must contain all
	// four.
	QDialogButtonBox * box = dialog.findChild<QDialogButtonBox *>("buttonBox");
	Shown s;
	s.m_title = dialog.windowTitle();
	s.m_ok = box->button(QDialogButtonBox::Ok)->isEnabled();
	s.m_apply = box->button(QDialogButtonBox::Apply)->isEnabled();
	s.m_reset = box->button(QDialogButtonBox::Reset)->isEnabled();
	s.m_help = box->button(QDialogButtonBox::Help)->isEnabled();
	return s;
}

void click(QDialog & dialog, QDialogButtonBox::StandardButton button) {
	// click() does nothing on a disabled button, so a test cannot save through a locked OK or
	// Apply.
	dialog.findChild<QDialogButtonBox *>("buttonBox")->button(button)->click();
}

/*! Types a new English name into the name field. */
void rename(QDialog & dialog, const QString & name) {
	Panelo::LanguageStringEditWidget1 * w = dialog.findChild<Panelo::LanguageStringEditWidget1 *>("widgetMaterialName");
	// setText() emits textChanged() but not textEdited(); a dialog that listened only to the
	// latter would miss the new name.
	w->lineEdit()->setText(name);
}

using MaterialEditFixtures::fileText;
using MaterialEditFixtures::writerText;

std::string nameOf(const PORA::Material & m) {
	return m.m_identification.m_name.string("en", true);
}

class KorMaterialEditDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The two database folders go into the settings, while "project" belongs to neither. The
		// dialog is not handed the settings, so they are made before it.
		m_settings = makeSettings(QString::fromStdString(m_dir.path("db")), QString::fromStdString(m_dir.path("db_user")));
		QDir().mkpath(QString::fromStdString(m_dir.path("db")));
		QDir().mkpath(QString::fromStdString(m_dir.path("db_user")));
		QDir().mkpath(QString::fromStdString(m_dir.path("project")));
		m_dialog.reset(new KorMaterialEditDialog(nullptr));
		m_dialog->setLanguage("en");
	}

	// Members are destroyed in reverse order: first the dialog, then the settings, and the folder
	// with the files last.
	KorvinaTest::ScratchDir					m_dir;
	std::unique_ptr<KorSettings>			m_settings;
	std::unique_ptr<KorMaterialEditDialog>	m_dialog;
};

} // namespace


TEST_F(KorMaterialEditDialogTest, DatabaseOfTheFileDecidesTitleButtonsAndNotice) {
	struct Case {
		const char *	m_file;
		const char *	m_title;
		bool			m_saveable;
		const char *	m_notice;
	};
	// The folder alone decides: the material is the same in all three cases. Titles of writable
	// files end with a blank, where the read-only remark would follow.
	const Case cases[] = {
		{ "db/brick_12.m6", "Material editor - brick_12.m6 [read-only/built-in material]", false, "Read-only material" },
		{ "db_user/brick_10001.m6", "Material editor - brick_10001.m6 ", true, "Editing material from user-database" },
		{ "project/brick_1.m6", "Material editor - brick_1.m6 ", true, nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_file);
		// A new recorder for each case, so that the count of notices below belongs to one edit.
		DialogRecorder boxes;
		const QString file = writeMaterial(thermalMaterial(), m_dir.path(c.m_file));
		PORA::Material m;
		m.read(ZEK::Path(file.toStdString()));
		Shown shown;
		// Returning Rejected without a click is a plain cancel, so edit() must report that nothing
		// was saved.
		Panelo::Dialogs::hooks().exec = [&shown](QDialog & d) { shown = shownState(d); return int(QDialog::Rejected); };
		EXPECT_FALSE(m_dialog->edit(file, m));
		EXPECT_EQ(c.m_title, shown.m_title.toStdString());
		EXPECT_EQ(c.m_saveable, shown.m_ok);
		EXPECT_EQ(c.m_saveable, shown.m_apply);
		// Reset and Help stay enabled for a built-in material; only the two saving buttons are
		// locked.
		EXPECT_TRUE(shown.m_reset);
		EXPECT_TRUE(shown.m_help);
		if (c.m_notice == nullptr)
			EXPECT_TRUE(boxes.m_shown.isEmpty());
		else {
			ASSERT_EQ(1, boxes.m_shown.size());
			EXPECT_TRUE(boxes.m_shown[0].startsWith(QString(c.m_notice) + "|"));
		}
	}
}


TEST_F(KorMaterialEditDialogTest, TickedNoticeIsNotShownAgain) {
	DialogRecorder boxes;
	// Returning true tells the caller that the user ticked the check box.
	Panelo::Dialogs::hooks().informationWithCheckBox = [&boxes](QWidget *, const QString & t, const QString &, const QString &) {
		boxes.m_shown << t;
		return true;
	};
	const QString file = writeMaterial(thermalMaterial(), m_dir.path("db/brick_12.m6"));
	Panelo::Dialogs::hooks().exec = [](QDialog &) { return int(QDialog::Rejected); };
	m_dialog->edit(file, thermalMaterial());
	// Same dialog and same file as before: only the remembered tick can keep the second notice
	// away.
	m_dialog->edit(file, thermalMaterial());
	EXPECT_EQ(QStringList{ "Read-only material" }, boxes.m_shown);
}


TEST_F(KorMaterialEditDialogTest, ViewMakesEveryControlUnresponsiveOrReadOnly) {
	Shown shown;
	// Starts as true and is only ever combined with &&, so a single unlocked control turns it
	// false for good. If the hook never ran it would stay true, but then the check of shown.m_help
	// fails.
	bool allLocked = true;
	// the function-table editors lock their own controls (their value fields stay usable: they
	// only evaluate the function); their tests cover that
	const auto ownControl = [](const QWidget * w) {
		// Walks up all parents, because a control may sit several levels below the chart table
		// widget.
		for (const QObject * p = w->parent(); p != nullptr; p = p->parent())
			if (qobject_cast<const KorMaterialChartTableWidget *>(p) != nullptr)
				return false;
		return true;
	};
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		shown = shownState(d);
		// showing all parameters changes nothing and stays available
		for (QCheckBox * box : d.findChildren<QCheckBox *>())
			if (box->objectName() != "checkBoxShowAllBasicParameter" && ownControl(box))
				allLocked = allLocked && box->testAttribute(Qt::WA_TransparentForMouseEvents) && box->focusPolicy() == Qt::NoFocus;
		// A combo box has no read-only state, so the check is that it ignores the mouse.
		for (QComboBox * combo : d.findChildren<QComboBox *>())
			if (ownControl(combo))
				allLocked = allLocked && combo->testAttribute(Qt::WA_TransparentForMouseEvents);
		// The line edit inside a spin box is skipped here; its lock is checked through the spin
		// box itself below.
		for (QLineEdit * edit : d.findChildren<QLineEdit *>())
			if (qobject_cast<QAbstractSpinBox *>(edit->parent()) == nullptr && ownControl(edit))
				allLocked = allLocked && edit->isReadOnly();
		for (QPlainTextEdit * edit : d.findChildren<QPlainTextEdit *>())
			if (ownControl(edit))
				allLocked = allLocked && edit->isReadOnly();
		// Date fields are covered too, since QDateEdit derives from QAbstractSpinBox.
		for (QAbstractSpinBox * spin : d.findChildren<QAbstractSpinBox *>())
			if (ownControl(spin))
				allLocked = allLocked && spin->isReadOnly();
		return int(QDialog::Rejected);
	};
	m_dialog->view(hygrothermalMaterial());
	EXPECT_TRUE(allLocked);
	EXPECT_FALSE(shown.m_ok);
	EXPECT_FALSE(shown.m_apply);
	EXPECT_FALSE(shown.m_reset);
	EXPECT_TRUE(shown.m_help);
	// the table offers no editable cell
	const QTableWidget * table = m_dialog->findChild<QTableWidget *>("tableWidgetBasicProperties");
	for (int r = 0; r < table->rowCount(); ++r)
		EXPECT_FALSE(table->item(r, 1)->flags() & Qt::ItemIsEditable);

	// a later edit makes everything editable again
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		shown = shownState(d);
		// One check box serves as the sample; the variable is reused and must now become false.
		allLocked = d.findChild<QCheckBox *>("checkBoxAir")->testAttribute(Qt::WA_TransparentForMouseEvents);
		return int(QDialog::Rejected);
	};
	m_dialog->edit(writeMaterial(thermalMaterial(), m_dir.path("project/plaster_2.m6")), thermalMaterial());
	EXPECT_FALSE(allLocked);
	EXPECT_TRUE(shown.m_ok);
}


TEST_F(KorMaterialEditDialogTest, ApplyWritesTheFileAndCancelKeepsTheSavedState) {
	const QString file = writeMaterial(hygrothermalMaterial(), m_dir.path("project/brick_1.m6"));
	PORA::Material original;
	original.read(ZEK::Path(file.toStdString()));
	// Apply saves the first name and keeps the dialog open. The second name is typed after that
	// and must be lost with the cancel, both in the file and in material().
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		rename(d, "Applied brick");
		click(d, QDialogButtonBox::Apply);
		rename(d, "Cancelled brick");
		return int(QDialog::Rejected);
	};
	// True despite the Rejected result, because Apply has already written the file and the caller
	// has to learn of it.
	EXPECT_TRUE(m_dialog->edit(file, original));
	EXPECT_EQ("Applied brick", nameOf(m_dialog->material()));

	PORA::Material saved;
	saved.read(ZEK::Path(file.toStdString()));
	EXPECT_EQ("Applied brick", nameOf(saved));
	// Only the name was edited, so a parameter, a curve and the category are compared to show that
	// the save carried the rest over.
	EXPECT_DOUBLE_EQ(0.25, saved.m_paraStorage[PORA::Material::MP_THETA_EFF].value);
	EXPECT_EQ(original.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de].y(),
		saved.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de].y());
	EXPECT_EQ(original.m_identification.m_category.m_categories[0], saved.m_identification.m_category.m_categories[0]);

	// cancelled without an earlier save: nothing was written, nothing reported
	Panelo::Dialogs::hooks().exec = [](QDialog & d) { rename(d, "Cancelled again"); return int(QDialog::Rejected); };
	EXPECT_FALSE(m_dialog->edit(file, saved));
	PORA::Material unchanged;
	unchanged.read(ZEK::Path(file.toStdString()));
	EXPECT_EQ("Applied brick", nameOf(unchanged));
}


TEST_F(KorMaterialEditDialogTest, OkSavesAndClosesOnlyAfterASuccessfulSave) {
	DialogRecorder boxes;
	// a file whose directory does not exist cannot be written
	const QString unwritable = QString::fromStdString(m_dir.path("missing/brick_3.m6"));
	bool stayedOpen = false;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		click(d, QDialogButtonBox::Ok);
		// OK sets the result to Accepted only when the dialog closes; after a failed save the
		// result stays different and the dialog remains open.
		stayedOpen = d.result() != QDialog::Accepted;
		return d.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
	};
	EXPECT_FALSE(m_dialog->edit(unwritable, thermalMaterial()));
	EXPECT_TRUE(stayedOpen);
	// the box names the file and what the system said
	ASSERT_EQ(1, boxes.m_shown.size());
	EXPECT_TRUE(boxes.m_shown[0].startsWith("Error saving file|Could not save material file '" + unwritable + "'.\n"))
		<< boxes.m_shown[0].toStdString();
	EXPECT_TRUE(boxes.m_shown[0].contains("No such file or directory")) << boxes.m_shown[0].toStdString();

	// This file does not exist yet, unlike in most other tests, so the save has to create it from
	// the material alone.
	const QString file = QString::fromStdString(m_dir.path("project/plaster_2.m6"));
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		rename(d, "Saved plaster");
		click(d, QDialogButtonBox::Ok);
		return d.result();
	};
	EXPECT_TRUE(m_dialog->edit(file, thermalMaterial()));
	PORA::Material saved;
	saved.read(ZEK::Path(file.toStdString()));
	EXPECT_EQ("Saved plaster", nameOf(saved));
}


TEST_F(KorMaterialEditDialogTest, OkOnAFullDiskOrInAReadOnlyFolderKeepsTheFileAndSaysSo) {
	// the edited text merged into the file (the whole material's write is covered where it is made)
	{
		for (int failure = 0; failure < 2; ++failure) {
			SCOPED_TRACE(failure == 0 ? "full disk" : "read-only folder");
			// A folder for each failure, so that the listing at the end contains nothing from the
			// other pass.
			const std::string folder = m_dir.path("full" + std::to_string(failure));
			QDir().mkpath(QString::fromStdString(folder));
			const QString file = writeMaterial(hygrothermalMaterial(), folder + "/brick_1.m6");
			// Read in binary mode, so the later comparison covers each byte, line ends included.
			const std::string old = [&]() { std::ifstream in(file.toStdString(), std::ios::binary);
				std::ostringstream s; s << in.rdbuf(); return s.str(); }();
			PORA::Material original;
			original.read(ZEK::Path(file.toStdString()));
			DialogRecorder boxes;
			Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
				rename(d, "A much longer name of the brick that does not fit on the full disk");
				// The guards live only inside the hook. They take effect just before the click and
				// end when the hook returns, so reading the file and removing the scratch folder
				// happen under normal conditions.
				std::unique_ptr<KorvinaTest::FullDisk> full;
				std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
				if (failure == 0)
					full.reset(new KorvinaTest::FullDisk(64));
				else
					readOnly.reset(new KorvinaTest::ReadOnlyFolder(folder));
				click(d, QDialogButtonBox::Ok);
				return d.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
			};
			EXPECT_FALSE(m_dialog->edit(file, original));
			ASSERT_EQ(1, boxes.m_shown.size());
			EXPECT_TRUE(boxes.m_shown[0].startsWith("Error saving file|Could not save material file '" + file + "'.\n"))
				<< boxes.m_shown[0].toStdString();
			// The system's own reason must appear in the box. A folder that cannot be written may
			// be reported in two ways, depending on how the system refuses the write.
			EXPECT_TRUE(boxes.m_shown[0].contains(failure == 0 ? "File too large" : "Permission denied")
				|| (failure != 0 && boxes.m_shown[0].contains("Read-only file system")))
				<< boxes.m_shown[0].toStdString();
			const std::string now = [&]() { std::ifstream in(file.toStdString(), std::ios::binary);
				std::ostringstream s; s << in.rdbuf(); return s.str(); }();
			// A failed save must leave the old content complete, not cut short or partly replaced.
			EXPECT_TRUE(old == now);
			// Hidden files are listed as well, so a temporary file left behind by the failed save
			// would show up.
			EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden), QStringList{ "brick_1.m6" });
		}
	}
}


TEST_F(KorMaterialEditDialogTest, ResetAsksAndRestoresTheFile) {
	// Reset reads the file again, so it has to exist with the original name.
	const QString file = writeMaterial(thermalMaterial(), m_dir.path("project/plaster_2.m6"));
	QStringList asked;
	// The question hook reads this variable by reference. It starts as No and is switched to Yes
	// between the two clicks on Reset.
	QMessageBox::StandardButton answer = QMessageBox::No;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
		QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
	{
		EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, buttons);
		EXPECT_EQ(QMessageBox::NoButton, defaultButton);
		asked << title + "|" + text;
		return answer;
	};
	QString nameAfterNo, nameAfterYes;
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		Panelo::LanguageStringEditWidget1 * name = d.findChild<Panelo::LanguageStringEditWidget1 *>("widgetMaterialName");
		rename(d, "Changed");
		click(d, QDialogButtonBox::Reset);
		// After No the typed name must still be there; after Yes the field shows the name from the
		// file again.
		nameAfterNo = name->lineEdit()->text();
		answer = QMessageBox::Yes;
		click(d, QDialogButtonBox::Reset);
		nameAfterYes = name->lineEdit()->text();
		return int(QDialog::Rejected);
	};
	m_dialog->edit(file, thermalMaterial());
	EXPECT_EQ("Changed", nameAfterNo);
	EXPECT_EQ("Lime plaster", nameAfterYes);
	ASSERT_EQ(2, asked.size());
	// The question has an empty title, so the recorded text begins with the separator.
	EXPECT_EQ("|Read material file and restore dialog to original values (this will overwrite all changes made in "
		"the dialog)?", asked[0]);
}


namespace {
/*! Receives the addresses that the desktop services would open. */
class UrlCatcher : public QObject {
	Q_OBJECT
public:
	UrlCatcher() {
		// Handlers apply to the whole process and call the slot by its name, which is why the
		// class needs Q_OBJECT and a public slot taking a QUrl.
		QDesktopServices::setUrlHandler("https", this, "open");
		// Local files are caught too: an address that should be refused would then be counted
		// instead of being opened on the desktop.
		QDesktopServices::setUrlHandler("file", this, "open");
	}
	~UrlCatcher() override {
		// Without this the desktop services would keep pointing at a destroyed object and call it
		// on the next address.
		QDesktopServices::unsetUrlHandler("https");
		QDesktopServices::unsetUrlHandler("file");
	}
	QList<QUrl>	m_urls;
public slots:
	void open(const QUrl & url) { m_urls << url; }
};
}


TEST_F(KorMaterialEditDialogTest, HelpOpensTheMaterialEditorPage) {
	UrlCatcher catcher;
	m_settings->m_urlTable[KorSettings::URLHelper_MaterialEdit] = { "https://help.example.org/material-editor", QString() };
	const QString expected = m_settings->url(KorSettings::URLHelper_MaterialEdit);
	// Stays set for the rest of the test, so the later view() calls click Help as well.
	Panelo::Dialogs::hooks().exec = [](QDialog & d) { click(d, QDialogButtonBox::Help); return int(QDialog::Rejected); };
	m_dialog->view(thermalMaterial());
	ASSERT_EQ(1, catcher.m_urls.size());
	EXPECT_EQ(expected, catcher.m_urls[0].toString());

	// the address table is user data: what is no web page and no page of the help stays closed
	for (const char * address : { "file:///etc/passwd", "/usr/bin/xterm" }) {
		// A new recorder for each address, so exactly one error belongs to each refused click.
		KorvinaTest::MessageRecorder log;
		m_settings->m_urlTable[KorSettings::URLHelper_MaterialEdit] = { address, QString() };
		m_dialog->view(thermalMaterial());
		// Still the one address from the first click; the refused ones must not reach the catcher.
		EXPECT_EQ(1, catcher.m_urls.size()) << address;
		EXPECT_EQ(1, log.count(ZEK::MessageType::Error, "is neither a web page nor a page of the local help")) << address;
	}
}


TEST_F(KorMaterialEditDialogTest, CheckButtonIsColouredByTheWorstFinding) {
	KorMaterialEditWidget * widget = m_dialog->editWidget();
	QPushButton * check = m_dialog->findChild<QPushButton *>("pushButtonCheck");

	PORA::Material noDensity = thermalMaterial();
	// A material without density counts as an error, the worst status, which colours the button
	// red.
	noDensity.m_paraStorage[PORA::Material::MP_RHO].clear();
	widget->setMaterial(noDensity);
	EXPECT_EQ(3, widget->updateCheckStatus(false));
	EXPECT_EQ("QPushButton {background-color: #FF0000;}", check->styleSheet());

	// the worst finding wins, whatever the order
	typedef PORA::MaterialCheckEntry Entry;
	// The two flags determine the rank: false/false gives 0, false/true 1, true/true 2 and
	// true/false 3. An error is thus the entry with only the first flag set.
	const Entry valid(false, false, Entry::C_Usable), warning(false, true, 0), potential(true, true, 6), error(true, false, 16);
	struct Case {
		std::vector<Entry>	m_results;
		int					m_status;
	};
	// The worst entry stands at different positions, for example third of four in the sixth case,
	// so taking the first or last finding would fail. An empty list gives 0.
	const Case cases[] = {
		{ {}, 0 },
		{ { valid, valid }, 0 },
		{ { valid, warning }, 1 },
		{ { warning, potential }, 2 },
		{ { potential, warning, valid }, 2 },
		{ { warning, potential, error, warning }, 3 },
		{ { error, potential }, 3 },
	};
	for (const Case & c : cases)
		EXPECT_EQ(c.m_status, KorMaterialEditWidget::checkStatus(c.m_results));

	// the report runs modally through the dialog hooks
	int reports = 0;
	Panelo::Dialogs::hooks().exec = [&reports](QDialog & d) {
		EXPECT_EQ("KorMaterialErrorOrWarningDialog", d.objectName());
		++reports;
		return int(QDialog::Accepted);
	};
	// The click runs the report before it returns, so the counter can be checked directly
	// afterwards.
	check->click();
	EXPECT_EQ(1, reports);
}

#include "test_KorMaterialEditDialog.moc"


TEST_F(KorMaterialEditDialogTest, OkWritesOnlyWhatTheUserChanged) {
	// the hand-written example brick: a comment line, no date, retention tables, no derived values
	const std::string file = m_dir.path("project/CapillaryBrick_4002.m6");
	// The test works on a copy, because OK writes to the file it was given.
	std::filesystem::copy_file(KORVINA_SOURCE_DIR "/examples/WallHM/materials/CapillaryBrick_4002.m6", file);
	const std::string original = fileText(file);
	PORA::Material loaded;
	loaded.read(ZEK::Path(file));
	DialogRecorder boxes;	// the notice that a new conductivity scales no function

	struct Case {
		const char *								m_what;
		std::function<void(QDialog &)>				m_change;		// what the user does
		std::function<void(PORA::Material &)>		m_expected;		// the same change on the file's material
		const char *								m_keyword;		// the one line of the file that changes
	};
	// Each edit is paired with the same change made directly on a material, so the expected
	// content does not depend on the dialog. The group numbers are 1 for transport and 0 for
	// storage parameters.
	const Case cases[] = {
		{ "new name", [](QDialog & d) { rename(d, "Renamed brick"); },
		  [](PORA::Material & m) { m.m_identification.m_name.setString("Renamed brick", "en"); }, "NAME" },
		{ "new conductivity", [](QDialog & d) {
			  d.findChild<KorMaterialEditWidget *>()->changeBaseParameter(1, PORA::Material::MP_LAMBDA, 0.7, false); },
		  [](PORA::Material & m) { m.m_paraTransport[PORA::Material::MP_LAMBDA].set("LAMBDA", 0.7, ZEK::Unit("W/mK")); },
		  "LAMBDA" },
		{ "new density", [](QDialog & d) {
			  d.findChild<KorMaterialEditWidget *>()->changeBaseParameter(0, PORA::Material::MP_RHO, 1234.5, false); },
		  [](PORA::Material & m) { m.m_paraStorage[PORA::Material::MP_RHO].set("RHO", 1234.5, ZEK::Unit("kg/m3")); },
		  "RHO" },
	};
	// the lines of a text but those of the keyword
	const auto otherLines = [](const std::string & text, const std::string & keyword) {
		std::vector<std::string> lines;
		std::istringstream in(text);
		for (std::string line; std::getline(in, line);) {
			// Lines may be indented, so the keyword is compared from the first character that is
			// not a blank; empty lines are kept.
			const std::size_t first = line.find_first_not_of(' ');
			// The blank after the keyword is part of the comparison, so a longer word that merely
			// begins with it, such as RHO_X for RHO, does not count as a match.
			if (first == std::string::npos || line.compare(first, keyword.size() + 1, keyword + " ") != 0)
				lines.push_back(line);
		}
		return lines;
	};

	// OK without a change leaves the file as it is
	Panelo::Dialogs::hooks().exec = [](QDialog & d) { click(d, QDialogButtonBox::Ok); return d.result(); };
	EXPECT_TRUE(m_dialog->edit(QString::fromStdString(file), loaded));
	EXPECT_EQ(original, fileText(file));

	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_what);
		// Each case starts from the untouched text. The temporary stream is closed at the end of
		// the statement, so the content is on disk before the dialog opens.
		std::ofstream(file, std::ios::binary) << original;
		Panelo::Dialogs::hooks().exec = [&c](QDialog & d) { c.m_change(d); click(d, QDialogButtonBox::Ok); return d.result(); };
		EXPECT_TRUE(m_dialog->edit(QString::fromStdString(file), loaded));
		PORA::Material saved;
		saved.read(ZEK::Path(file));
		// A copy, so the change of one case does not carry over to the next.
		PORA::Material expected = loaded;
		c.m_expected(expected);
		// nothing derived or prepared is added: no Kleff, no THETA_80, the retention tables as read
		EXPECT_EQ(writerText(expected), writerText(saved));
		// The dialog must hold the same material that it wrote, so a caller using material() sees
		// what a fresh read would give.
		EXPECT_EQ(writerText(saved), writerText(m_dialog->material()));
		// the edit changes its own line only: comments, colour form and the rest stay as they were
		const std::string edited = fileText(file);
		// Ensures that the edit reached the file; the next check alone would also pass if nothing
		// had been written.
		EXPECT_NE(original, edited);
		EXPECT_EQ(otherLines(original, c.m_keyword), otherLines(edited, c.m_keyword));
	}
}


TEST_F(KorMaterialEditDialogTest, DateOfTheMaterialWriterShowsAndIsWrittenBackAsRead) {
	// One date with a two-digit and one with a four-digit year.
	for (const char * date : { "18.12.26", "05.03.2019" }) {
		SCOPED_TRACE(date);
		PORA::Material m = thermalMaterial();
		m.m_identification.m_date = date;
		const QString file = writeMaterial(m, m_dir.path("project/plaster_5.m6"));
		PORA::Material loaded;
		loaded.read(ZEK::Path(file.toStdString()));
		// The date is kept as text, so writing and reading must return it unchanged before the
		// dialog comes into play.
		ASSERT_EQ(date, loaded.m_identification.m_date);
		QDate shown;
		Panelo::Dialogs::hooks().exec = [&shown](QDialog & d) {
			shown = d.findChild<QDateEdit *>("dateEditNormal")->date();
			rename(d, "Renamed plaster");
			click(d, QDialogButtonBox::Ok);
			return d.result();
		};
		EXPECT_TRUE(m_dialog->edit(file, loaded));
		// The short year must be taken as 2026; Qt's parsing of a two-digit year gives 1926 by
		// default.
		EXPECT_EQ(std::string(date) == "18.12.26" ? QDate(2026, 12, 18) : QDate(2019, 3, 5), shown);
		PORA::Material saved;
		saved.read(ZEK::Path(file.toStdString()));
		EXPECT_EQ("Renamed plaster", nameOf(saved));
		// Although the field shows a full date, an untouched date keeps its form: "18.12.26" must
		// not turn into "18.12.2026".
		EXPECT_EQ(date, saved.m_identification.m_date);
	}
}


TEST_F(KorMaterialEditDialogTest, BuiltInFileReachedThroughALinkOrDotDotIsReadOnly) {
	const QString file = writeMaterial(thermalMaterial(), m_dir.path("db/brick_12.m6"));
	std::filesystem::create_directory_symlink(m_dir.path("db"), m_dir.path("project/linked_db"));
	PORA::Material m;
	m.read(ZEK::Path(file.toStdString()));
	// Both paths begin in the project folder, which is writable, yet lead to the file in "db".
	// Comparing the path text with the database folder would miss them; the path has to be
	// resolved first.
	for (const std::string & path : { m_dir.path("project/linked_db/brick_12.m6"), m_dir.path("project/../db/brick_12.m6") }) {
		SCOPED_TRACE(path);
		DialogRecorder boxes;
		Shown shown;
		Panelo::Dialogs::hooks().exec = [&shown](QDialog & d) { shown = shownState(d); return int(QDialog::Rejected); };
		EXPECT_FALSE(m_dialog->edit(QString::fromStdString(path), m));
		// The title shows the plain file name, without the link or the ".." of the path.
		EXPECT_EQ("Material editor - brick_12.m6 [read-only/built-in material]", shown.m_title.toStdString());
		EXPECT_FALSE(shown.m_ok);
		EXPECT_FALSE(shown.m_apply);
	}
}
