/*
 * Tests the path entry field with its browse button and the tree that lists the files below a
 * directory. For the field, key presses and clicks go to its child widgets, and replaced dialog
 * hooks record which dialog was asked for and supply the answer. For the tree, files are written
 * to a scratch directory and the result is flattened to one string, so structure, order and names
 * are compared at once.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <KorvinaTest/ScratchDir.h>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>
#include <Panelo/FileTreeSelector.h>

using Panelo::BrowseFilenameWidget;
using Panelo::Dialogs;
using Panelo::FileTreeSelector;

namespace {

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! Texts of the tree as "a(b(c,d),e)". */
QString treeText(QTreeWidgetItem * item) {
	// A leaf gives just its name, while an item with children adds them in brackets by recursion:
	// Europe with the one child Top reads "Europe(Top)".
	QString s = item->text(0);
	if (item->childCount() > 0) {
		QStringList children;
		for (int i = 0; i < item->childCount(); ++i)
			children << treeText(item->child(i));
		s += "(" + children.join(",") + ")";
	}
	return s;
}

// Joins the top-level items with commas, as a tree widget has no single visible root item.
QString treeText(const FileTreeSelector & sel) {
	QStringList top;
	for (int i = 0; i < sel.treeWidget()->topLevelItemCount(); ++i)
		top << treeText(sel.treeWidget()->topLevelItem(i));
	return top.join(",");
}

} // namespace

TEST(BrowseFilenameWidgetTest, TypingAndNormalising) {
	BrowseFilenameWidget w;
	// The blanks around the path are removed when it is set.
	w.setup("  /data/climate.c6b ", true, true, "Climate files (*.c6b)", true);
	EXPECT_EQ(w.filename(), "/data/climate.c6b");
	QLineEdit * edit = w.findChild<QLineEdit *>();
	ASSERT_NE(edit, nullptr);

	QSignalSpy finished(&w, &BrowseFilenameWidget::editingFinished);
	QSignalSpy returned(&w, &BrowseFilenameWidget::returnPressed);
	// clear() is done in code and does not count as editing. The return key then emits each of the
	// two signals once.
	edit->clear();
	QTest::keyClicks(edit, "/home/user/my file.k6p");
	QTest::keyClick(edit, Qt::Key_Return);
	EXPECT_EQ(finished.count(), 1);
	EXPECT_EQ(returned.count(), 1);
	EXPECT_EQ(w.filename(), "/home/user/my file.k6p");

	// Backslashes become slashes, "old\.." cancels out, the trailing separator goes and the drive
	// letter is made upper case.
	w.setFilename("c:\\Data\\old\\..\\Climate\\");
	EXPECT_EQ(edit->text(), "C:/Data/Climate");
	w.setFilename("/home/user/../other/./x.m6");
	// The first 12 characters are exactly "/home/other/", so this checks the directory part alone.
	EXPECT_EQ(w.filename().left(12), "/home/other/");
	EXPECT_EQ(finished.count(), 1) << "showing a path emits nothing";

	w.setReadOnly(true);
	EXPECT_TRUE(edit->isReadOnly());
	EXPECT_FALSE(w.findChild<QToolButton *>()->isEnabled());
}

TEST(BrowseFilenameWidgetTest, DialogsByMode) {
	struct Case { bool filenameMode; bool mustExist; const char * expected; };
	// The expected text is kind of dialog, caption, filter and whether a parent was passed. The
	// filter is empty in directory mode.
	const Case cases[] = {
		{ true, true, "open|Select filename|*.txt|nullparent" },
		{ true, false, "save|Select filename|*.txt|parent" },
		{ false, true, "dir|Select directory||parent" },
		{ false, false, "save|Select directory||parent" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.expected);
		BrowseFilenameWidget w;
		w.setup("/start", c.filenameMode, c.mustExist, "*.txt", true);
		// The hooks capture both strings by reference. They write the request to call and return
		// whatever answer holds at the time of the click.
		QString call;
		QString answer = "C:\\chosen\\path";
		Dialogs::Hooks & h = Dialogs::hooks();
		h.getOpenFileName = [&](QWidget * p, const QString & cap, const QString & dir, const QString & f,
			QFileDialog::Options o)
		{
			// The first click starts at the path from setup(), a second one at the path chosen
			// before.
			EXPECT_TRUE(dir == "/start" || dir == "C:\\chosen\\path");
			EXPECT_TRUE(o & QFileDialog::DontUseNativeDialog);
			call = "open|" + cap + "|" + f + (p ? "|parent" : "|nullparent");
			return answer;
		};
		h.getSaveFileName = [&](QWidget * p, const QString & cap, const QString &, const QString & f,
			QFileDialog::Options)
		{
			call = "save|" + cap + "|" + f + (p ? "|parent" : "|nullparent");
			return answer;
		};
		h.getExistingDirectory = [&](QWidget * p, const QString & cap, const QString &, QFileDialog::Options) {
			call = "dir|" + cap + "||" + (p ? "parent" : "nullparent");
			return answer;
		};
		QSignalSpy finished(&w, &BrowseFilenameWidget::editingFinished);
		w.findChild<QToolButton *>()->click();
		EXPECT_EQ(call, c.expected);
		// A chosen path keeps its backslashes, unlike one passed to setFilename().
		EXPECT_EQ(w.filename(), answer) << "the chosen path is shown as the dialog returned it";
		EXPECT_EQ(finished.count(), 1);

		// An empty answer is how a cancelled dialog shows up: the old path stays and no further
		// signal is sent.
		answer.clear();	// cancelled
		w.findChild<QToolButton *>()->click();
		EXPECT_EQ(w.filename(), "C:\\chosen\\path");
		EXPECT_EQ(finished.count(), 1);
	}
}

TEST(FileTreeSelectorTest, TreeOfDirectoriesAndFiles) {
	KorvinaTest::ScratchDir scratch;
	scratch.write("Europe/Germany/Berlin.c6b", "x");
	scratch.write("Europe/Germany/Dresden.v2.c6b", "x");
	scratch.write("Europe/notes.txt", "x");
	scratch.write("Top.epw", "x");
	scratch.write(".hidden.c6b", "x");
	QDir().mkpath(q(scratch.path("Empty/Deeper")));
	// The link points back to the root, so a scan that followed it would list the same files again
	// below "loop".
	ASSERT_TRUE(QFile::link(q(scratch.str()), q(scratch.path("Europe/loop"))));

	FileTreeSelector sel;
	sel.setDirectory(q(scratch.str()), true);
	// The empty directories, the hidden file and the link are missing. Names are cut at the first
	// dot, so "Dresden.v2.c6b" shows as "Dresden".
	EXPECT_EQ(treeText(sel), "Europe(Germany(Berlin,Dresden),notes),Top");
	ASSERT_EQ(sel.fileEntries().size(), 4);
	EXPECT_EQ(sel.fileEntries()[0].m_subDirectories, QStringList({ "Europe", "Germany" }));
	EXPECT_FALSE(sel.fileEntries()[0].m_additional);

	sel.setOption(FileTreeSelector::SHOW_EXTENSIONS, true);
	// The first list filters by extension, the second names single files to accept. "notes.txt"
	// matches neither and goes, while "Top.epw" stays through its name.
	sel.setFilters(QStringList{ "c6b" }, QStringList{ "Top.epw" });
	sel.update();
	EXPECT_EQ(treeText(sel), "Europe(Germany(Berlin.c6b,Dresden.v2.c6b)),Top.epw");

	// an entry that does not exist yet, in red, reported as no file
	sel.setOption(FileTreeSelector::SHOW_EXTENSIONS, false);
	// The branch "France" exists only for this entry. Just the last extension is cut here, which
	// leaves "New.v2".
	sel.addAdditionalFile("New.v2.c6b", QStringList{ "Europe", "France" });
	EXPECT_EQ(treeText(sel), "Europe(Germany(Berlin,Dresden),France(New.v2)),Top");
	// Down the tree: Europe, its second child France, and there the new entry.
	QTreeWidgetItem * added = sel.treeWidget()->topLevelItem(0)->child(1)->child(0);
	EXPECT_EQ(added->foreground(0).color(), QColor(Qt::red));

	QSignalSpy selected(&sel, &FileTreeSelector::selectionChanged);
	QTreeWidgetItem * berlin = sel.treeWidget()->topLevelItem(0)->child(0)->child(0);
	berlin->setSelected(true);
	ASSERT_GE(selected.count(), 1);
	EXPECT_EQ(selected.last()[0].toStringList(), QStringList(q(scratch.path("Europe/Germany/Berlin.c6b"))));
	// The new entry is selected before the real file is deselected, so the last signal comes with
	// just the missing file selected and its list is empty.
	added->setSelected(true);
	berlin->setSelected(false);
	EXPECT_TRUE(selected.last()[0].toStringList().isEmpty());
	EXPECT_FALSE(sel.treeWidget()->topLevelItem(0)->flags() & Qt::ItemIsSelectable);

	sel.clearAdditionalFiles();
	// Berlin, Dresden and Top.epw remain, as the filters set above still apply.
	EXPECT_EQ(sel.fileEntries().size(), 3);
	sel.setOption(FileTreeSelector::MULTI_SELECTION, true);
	EXPECT_EQ(sel.treeWidget()->selectionMode(), QAbstractItemView::MultiSelection);
}

TEST(FileTreeSelectorTest, RootsThatMatchNoFile) {
	KorvinaTest::ScratchDir scratch;
	scratch.write("sub/a.txt", "x");
	FileTreeSelector sel;
	sel.setDirectory(q(scratch.path("missing")), true);
	sel.addAdditionalFile("b.txt", QStringList());
	// With a missing root directory not even the additional entry is shown.
	EXPECT_EQ(sel.treeWidget()->topLevelItemCount(), 0);
	EXPECT_TRUE(sel.fileEntries().isEmpty());

	// a root with a parent-directory step matches no file directory: only the additional entry
	sel.setDirectory(q(scratch.path("sub/../sub")), true);
	// "b.txt" was added while the root was missing. It is kept when the directory changes and
	// appears now.
	EXPECT_EQ(treeText(sel), "b");
}
