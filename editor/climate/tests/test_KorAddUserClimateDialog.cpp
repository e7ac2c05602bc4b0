/*
 * Drives the dialog that imports a climate file into the user database through its real widgets
 * and checks the files it leaves on disk. The fixture writes a source file into a scratch
 * directory and replaces the error box and the file chooser by hooks, so no test waits for a user.
 * A typical test picks a file, fills in categories and a name, clicks OK and then compares the
 * dialog's result, the recorded boxes and the directory content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include <KorvinaTest/MessageRecorder.h>
#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>
#include <Panelo/FileTreeSelector.h>

#include "KorAddUserClimateDialog.h"
#include "test_KorClimateTreeFixtures.h"

using namespace ClimateTreeTest;

namespace {

/*! First bytes of a file. */
std::string head(const std::string & path, std::size_t n) {
	std::ifstream in(path, std::ios::binary);
	std::string bytes(n, '\0');
	in.read(&bytes[0], static_cast<std::streamsize>(n));
	// A file shorter than n bytes gives a shorter string, without zero bytes left at its end.
	bytes.resize(static_cast<std::size_t>(in.gcount()));
	return bytes;
}

/*! Every regular file below the directory, relative to it, in sorted order. */
std::vector<std::string> filesBelow(const std::string & dir) {
	std::vector<std::string> files;
	// The iterator throws when the directory does not exist, so a test that expected files there
	// fails. Empty directories do not show up in the list.
	for (const auto & e : std::filesystem::recursive_directory_iterator(dir))
		if (e.is_regular_file())
			files.push_back(std::filesystem::relative(e.path(), dir).generic_string());
	// The iteration order is unspecified; sorting lets the tests compare with a fixed list.
	std::sort(files.begin(), files.end());
	return files;
}

/*! The dialog with an EPW source file beside the databases and the boxes it shows recorded. */
class KorAddUserClimateDialogTest : public ClimateDbFixture {
protected:
	void SetUp() override {
		m_source = m_dir.write("source/Berlin.epw", epwText("Berlin", "DEU"));
		// A real error box would block the test until someone closes it. The hook stores "title:
		// text" instead, the form in which the tests compare it.
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes.push_back((title + ": " + text).toStdString());
		};
	}

	/*! Picks the file through the chooser's "..." button. */
	void choose(KorAddUserClimateDialog & dlg, const std::string & path) {
		// The hook answers the file dialog with the path and is set anew on each call, so one test
		// can pick several files in turn. The filter is checked on the way, whichever test picks a
		// file.
		Panelo::Dialogs::hooks().getOpenFileName = [path](QWidget *, const QString &, const QString &,
			const QString & filter, QFileDialog::Options)
		{
			EXPECT_EQ(filter, "Climate files (*.c6b *.wac *.epw);; All files (*.*)");
			return QString::fromStdString(path);
		};
		chooser(dlg)->findChild<QToolButton *>()->click();
	}

	/*! Types a category and leaves the field. */
	void setCategory(KorAddUserClimateDialog & dlg, int n, const QString & text) {
		QComboBox * combo = dlg.findChild<QComboBox *>(QString("comboBoxCategory%1").arg(n));
		combo->setEditText(text);
		// Setting the text from code does not emit editingFinished(), which Qt sends on Return or
		// when the focus leaves. It is emitted by hand so that the dialog reacts as it does to a
		// user.
		emit combo->lineEdit()->editingFinished();
	}

	/*! Types the name and leaves the field. */
	void setName(KorAddUserClimateDialog & dlg, const QString & name) {
		nameEdit(dlg)->setText(name);
		// setText() emits textChanged() but not editingFinished(), so the end of the typing has to
		// be signalled separately.
		emit nameEdit(dlg)->editingFinished();
	}

	// The helpers find the widgets by object name; renaming one in the dialog makes findChild()
	// return nullptr and the tests crash.
	Panelo::BrowseFilenameWidget * chooser(KorAddUserClimateDialog & dlg) {
		return dlg.findChild<Panelo::BrowseFilenameWidget *>("editClimatePath");
	}
	QLineEdit * nameEdit(KorAddUserClimateDialog & dlg) { return dlg.findChild<QLineEdit *>("lineEditFileName"); }
	QString text(KorAddUserClimateDialog & dlg, const char * name) { return dlg.findChild<QLineEdit *>(name)->text(); }
	QGroupBox * nameGroup(KorAddUserClimateDialog & dlg) { return dlg.findChild<QGroupBox *>("groupBoxNameCategory"); }
	QPushButton * okButton(KorAddUserClimateDialog & dlg) {
		return dlg.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok);
	}

	std::string					m_source;
	// Boxes shown so far, oldest first. A test that runs several failing cases has to clear the
	// list between them.
	std::vector<std::string>	m_boxes;
};

} // namespace


// Follows one import from start to end: nothing can be accepted before a file is read, reading
// fills the name and the place, and OK writes the file, posts one message and closes the dialog.
TEST_F(KorAddUserClimateDialogTest, ReadFileIsWrittenBelowItsCategoriesAfterOk) {
	KorAddUserClimateDialog dlg(nullptr);
	EXPECT_FALSE(nameGroup(dlg)->isEnabled());
	EXPECT_FALSE(okButton(dlg)->isEnabled());

	choose(dlg, m_source);
	EXPECT_TRUE(nameGroup(dlg)->isEnabled());
	EXPECT_TRUE(okButton(dlg)->isEnabled());
	EXPECT_EQ(text(dlg, "lineEditFileName"), "Berlin.epw");
	EXPECT_EQ(text(dlg, "lineEditCity"), "Berlin");
	EXPECT_EQ(text(dlg, "lineEditCountry"), "DEU");

	setCategory(dlg, 1, "Germany");
	setCategory(dlg, 2, "Brandenburg");
	// The recorder is created after the file was picked, so it holds the messages of the write and
	// none from reading the source.
	KorvinaTest::MessageRecorder messages;
	okButton(dlg)->click();

	// Each category becomes a directory level, and ".c6b" is appended to the whole name:
	// "Berlin.epw" becomes "Berlin.epw.c6b".
	const std::string target = user("Germany/Brandenburg/Berlin.epw.c6b");
	EXPECT_EQ(dlg.result(), QDialog::Accepted);
	EXPECT_TRUE(m_boxes.empty());
	ASSERT_TRUE(std::filesystem::is_regular_file(target));
	// The binary file starts with this mark, so the target is not a plain copy of the EPW text.
	EXPECT_EQ(head(target, 8), "CLDFPQX!");
	const KorvinaTest::MessageRecorder::Entry * written = messages.find(ZEK::MessageType::Progress, "User climate data written");
	ASSERT_NE(written, nullptr);
	EXPECT_EQ(written->msg, "User climate data written '" + target + "'.");
	EXPECT_EQ(written->verbose, -1);

	// the data of the source file, unchanged
	ClimateDataLoader back;
	back.readClimateData(ZEK::Path(target), false);
	EXPECT_EQ(back.m_city, "Berlin");
	EXPECT_EQ(back.m_country, "DEU");
	EXPECT_EQ(back.m_wmoCode, "103840");
	// The size has to be asserted first, because the checks below index hour 100.
	ASSERT_EQ(back.m_data[ClimateDataLoader::Temperature].size(), ClimateDataLoader::HOURS_PER_YEAR);
	EXPECT_DOUBLE_EQ(back.m_data[ClimateDataLoader::Temperature][100], 4.5);
	EXPECT_DOUBLE_EQ(back.m_data[ClimateDataLoader::DirectRadiationNormal][100], 120);
}


// An empty category adds no directory level, whether it is the first or the second. The ending is
// added unless the name already has it in lower case: "Berlin.c6b" stays as it is, while "x.C6B"
// becomes "x.C6B.c6b".
TEST_F(KorAddUserClimateDialogTest, NameAndCategoriesGiveTheTargetPath) {
	const struct {
		const char * category1;
		const char * category2;
		const char * name;
		const char * written;
	} cases[] = {
		{ "", "Germany", "Berlin.epw", "Germany/Berlin.epw.c6b" },
		{ "", "", "x.C6B", "x.C6B.c6b" },
		{ "", "", "Berlin", "Berlin.c6b" },
		{ "Europe", "", "Berlin.c6b", "Europe/Berlin.c6b" },
		{ "New Town", "", "Mid Town", "New Town/Mid Town.c6b" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.written);
		// The user database is emptied before each case, so that the listing below holds the file
		// of this case alone.
		std::filesystem::remove_all(userDir().toStdString());
		KorAddUserClimateDialog dlg(nullptr);
		choose(dlg, m_source);
		setCategory(dlg, 1, c.category1);
		setCategory(dlg, 2, c.category2);
		setName(dlg, c.name);
		okButton(dlg)->click();
		EXPECT_EQ(dlg.result(), QDialog::Accepted);
		EXPECT_EQ(filesBelow(userDir().toStdString()), std::vector<std::string>{ c.written });
	}
	EXPECT_TRUE(m_boxes.empty());
}


// The old file is replaced by the new data; the listing also shows that no temporary or backup
// file stays beside it.
TEST_F(KorAddUserClimateDialogTest, ExistingTargetIsReplacedWithoutQuestion) {
	const std::string target = m_dir.write("user/Berlin.epw.c6b", "old content");
	KorAddUserClimateDialog dlg(nullptr);
	choose(dlg, m_source);
	okButton(dlg)->click();
	EXPECT_EQ(dlg.result(), QDialog::Accepted);
	EXPECT_EQ(head(target, 8), "CLDFPQX!");
	EXPECT_EQ(filesBelow(userDir().toStdString()), std::vector<std::string>{ "Berlin.epw.c6b" });
}


TEST_F(KorAddUserClimateDialogTest, UnreadableFileIsReportedAndNothingCanBeWritten) {
	const std::string broken = m_dir.write("source/broken.epw", "LOCATION,only one line\n");
	KorAddUserClimateDialog dlg(nullptr);
	// A good file is read first, so that the fields hold values which the failing read must then
	// clear.
	choose(dlg, m_source);
	ASSERT_TRUE(okButton(dlg)->isEnabled());

	choose(dlg, broken);

	ASSERT_EQ(m_boxes.size(), 1u);
	// rfind() with position 0 tests for a prefix; what follows it is the reason given by the
	// reader, which is not fixed here.
	EXPECT_EQ(m_boxes[0].rfind("Error while loading climate file: ", 0), 0u) << m_boxes[0];
	EXPECT_TRUE(chooser(dlg)->filename().isEmpty());
	EXPECT_FALSE(nameGroup(dlg)->isEnabled());
	EXPECT_FALSE(okButton(dlg)->isEnabled());
	EXPECT_TRUE(text(dlg, "lineEditFileName").isEmpty());
	EXPECT_TRUE(text(dlg, "lineEditCity").isEmpty());
	EXPECT_TRUE(text(dlg, "lineEditCountry").isEmpty());
}


TEST_F(KorAddUserClimateDialogTest, OkNeedsAReadFileAndAName) {
	KorAddUserClimateDialog dlg(nullptr);
	choose(dlg, m_source);
	// The OK button has to follow the text while it is typed: setText() alone, without
	// editingFinished(), must switch it off and on again.
	nameEdit(dlg)->setText("");
	EXPECT_FALSE(okButton(dlg)->isEnabled());
	nameEdit(dlg)->setText("B");
	EXPECT_TRUE(okButton(dlg)->isEnabled());
	// Finishing the edit puts the name into the tree as the entry "B", which is looked for at the
	// end.
	emit nameEdit(dlg)->editingFinished();

	// emptying the chooser leaves the tree's target entry until the next update
	chooser(dlg)->setFilename(QString());
	emit chooser(dlg)->editingFinished();
	EXPECT_FALSE(okButton(dlg)->isEnabled());
	EXPECT_FALSE(nameGroup(dlg)->isEnabled());
	EXPECT_TRUE(text(dlg, "lineEditFileName").isEmpty());
	EXPECT_TRUE(text(dlg, "lineEditCity").isEmpty());
	QTreeWidget * tree = dlg.findChild<Panelo::FileTreeSelector *>("widgetFileSelector")->treeWidget();
	EXPECT_EQ(tree->findItems("B", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
}


// The cases cover parent directories, both kinds of slash, leading dots and an absolute path, in
// the category as well as in the name. A refused name shows one box and leaves the dialog open.
TEST_F(KorAddUserClimateDialogTest, NamesThatLeaveTheirDirectoryAreRefused) {
	const struct {
		const char * category1;
		const char * name;
	} cases[] = {
		{ "", "../escaped" },
		{ "..", "Berlin" },
		{ "a/b", "Berlin" },
		{ "a\\b", "Berlin" },
		{ "", ".hidden" },
		{ ".config", "Berlin" },
		{ "", "/tmp/absolute" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.category1) + " | " + c.name);
		m_boxes.clear();
		KorAddUserClimateDialog dlg(nullptr);
		// The result is set to a known value before OK is clicked, so that the check at the end
		// shows that the dialog was not accepted.
		dlg.setResult(QDialog::Rejected);
		choose(dlg, m_source);
		setCategory(dlg, 1, c.category1);
		setName(dlg, c.name);
		okButton(dlg)->click();
		// Asserted, not just expected, because the next line reads the first box.
		ASSERT_EQ(m_boxes.size(), 1u);
		EXPECT_EQ(m_boxes[0].rfind("Error while create climate: Cannot create climate path '", 0), 0u) << m_boxes[0];
		EXPECT_EQ(dlg.result(), QDialog::Rejected);
	}
	// nothing was written anywhere
	EXPECT_EQ(filesBelow(m_dir.str()), std::vector<std::string>{ "source/Berlin.epw" });
}


TEST_F(KorAddUserClimateDialogTest, FailedWriteKeepsTheDialogOpenAndPostsNothing) {
	// a directory in the target's place cannot be replaced by the file
	std::filesystem::create_directories(user("Berlin.epw.c6b"));
	KorAddUserClimateDialog dlg(nullptr);
	dlg.setResult(QDialog::Rejected);
	choose(dlg, m_source);
	// Recording starts before the click, so a success message posted in spite of the failed write
	// would be counted.
	KorvinaTest::MessageRecorder messages;
	okButton(dlg)->click();

	ASSERT_EQ(m_boxes.size(), 1u);
	EXPECT_EQ(m_boxes[0].rfind("Error while create climate: ", 0), 0u) << m_boxes[0];
	EXPECT_EQ(dlg.result(), QDialog::Rejected);
	EXPECT_EQ(messages.count(ZEK::MessageType::Progress, "User climate data written"), 0);

	// a user database that is a file cannot take directories
	m_boxes.clear();
	// The same dialog is still open and is used for a second failure. A plain file now takes the
	// place of the user database, so creating "Germany" below it must fail before any file is
	// written.
	std::filesystem::remove_all(userDir().toStdString());
	m_dir.write("user", "a file");
	setCategory(dlg, 1, "Germany");
	okButton(dlg)->click();
	ASSERT_EQ(m_boxes.size(), 1u);
	EXPECT_EQ(m_boxes[0], "Error while create climate: Cannot create climate path '" + user("Germany") + "'");
	EXPECT_EQ(dlg.result(), QDialog::Rejected);
}


// The boxes offer the directories found at their level below the user database. The target shows
// up in the tree as a red entry under its category and moves when the category changes.
TEST_F(KorAddUserClimateDialogTest, CategoriesOfTheUserDatabaseAreOfferedAndTheTreeShowsTheTarget) {
	writeClimateFile(user("Europe/Norway/Oslo.c6b"));
	writeClimateFile(user("Europe/Sweden/Stockholm.c6b"));
	writeClimateFile(user("Asia/Tokyo.c6b"));
	KorAddUserClimateDialog dlg(nullptr);

	const auto items = [&dlg](int n) {
		QComboBox * combo = dlg.findChild<QComboBox *>(QString("comboBoxCategory%1").arg(n));
		QStringList texts;
		for (int i = 0; i < combo->count(); ++i)
			texts << combo->itemText(i);
		// Sorted, so that the comparison does not depend on the order in which the directories
		// were read.
		texts.sort();
		EXPECT_TRUE(combo->currentText().isEmpty());
		return texts;
	};
	EXPECT_EQ(items(1), QStringList({ "Asia", "Europe" }));
	// The second box collects the sub-directories of the whole level; "Asia" holds only a file and
	// adds nothing.
	EXPECT_EQ(items(2), QStringList({ "Norway", "Sweden" }));
	EXPECT_TRUE(items(3).isEmpty());

	choose(dlg, m_source);
	QComboBox * first = dlg.findChild<QComboBox *>("comboBoxCategory1");
	// Picking an entry of the list updates the tree at once, while text set by code, as further
	// below, needs the "Update" button.
	first->setCurrentIndex(first->findText("Europe"));
	QTreeWidget * tree = dlg.findChild<Panelo::FileTreeSelector *>("widgetFileSelector")->treeWidget();
	// The tree shows the entry as "Berlin", although the name field holds "Berlin.epw". None of
	// the files written above has that name, so the one match is the target.
	const QList<QTreeWidgetItem *> added = tree->findItems("Berlin", Qt::MatchExactly | Qt::MatchRecursive);
	ASSERT_EQ(added.size(), 1);
	ASSERT_NE(added[0]->parent(), nullptr);
	EXPECT_EQ(added[0]->parent()->text(0), "Europe");
	EXPECT_EQ(added[0]->foreground(0).color(), QColor(Qt::red));

	// typing a category moves the entry on "Update"
	first->setEditText("Asia");
	dlg.findChild<QPushButton *>("pushButtonUpdate")->click();
	// The items are looked up again, since the update may have deleted those found before.
	const QList<QTreeWidgetItem *> moved = tree->findItems("Berlin", Qt::MatchExactly | Qt::MatchRecursive);
	ASSERT_EQ(moved.size(), 1);
	EXPECT_EQ(moved[0]->parent()->text(0), "Asia");
}


TEST_F(KorAddUserClimateDialogTest, DialogTakesHalfTheScreen) {
	KorAddUserClimateDialog dlg(nullptr);
	// No screen need cover the point (0, 0); the primary screen is then the measure.
	QScreen * screen = QGuiApplication::screenAt(QPoint(0, 0));
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	ASSERT_NE(screen, nullptr);
	// qRound() rounds halves up here: a height of 1081 gives 541.
	EXPECT_EQ(dlg.size(), QSize(qRound(screen->size().width() / 2.0), qRound(screen->size().height() / 2.0)));
}
