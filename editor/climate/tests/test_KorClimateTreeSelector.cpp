/*
 * Drives KorClimateTreeSelector on scratch databases and checks its tree, filters, selection,
 * signals, warnings and dialogs. A test writes its files first and then calls create(), because
 * the selector scans while it is constructed; later files show up only after another scan. Trees
 * are compared as short texts made by shape(), and each climateSelected() is collected in
 * m_emitted, so tests can also prove that nothing was sent. Child widgets are looked up by object
 * name, which ties the tests to the names used in the selector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <KorvinaTest/MessageRecorder.h>
#include <Panelo/Dialogs.h>
#include <WTXGUI/KorUserClimateManager.h>

#include "KorAddUserClimateDialog.h"
#include "KorClimateTreeSelector.h"
#include "test_KorClimateTreeFixtures.h"

using namespace ClimateTreeTest;
using C = WTX::ClimateDataLoader;

namespace {

/*! The tree as text: a category as "name{children}", a climate file as "[name]". */
QString shape(const QTreeWidgetItem * item) {
	// Items carry their facts in column 0: the path under UserRole, the user database flag under
	// UserRole + 1 and the climate file flag under UserRole + 2. A file shows its name in column
	// 1, a category in column 0. Oslo in Norway in Europe becomes "Europe{Norway{[Oslo]}}".
	if (item->data(0, Qt::UserRole + 2).toBool())
		return "[" + item->text(1) + "]";
	QStringList children;
	for (int i = 0; i < item->childCount(); ++i)
		children << shape(item->child(i));
	return item->text(0) + "{" + children.join(" ") + "}";
}

// Joins the top-level items with blanks in tree order, so the text also fixes the sorting.
QString shape(const QTreeWidget * tree) {
	QStringList items;
	for (int i = 0; i < tree->topLevelItemCount(); ++i)
		items << shape(tree->topLevelItem(i));
	return items.join(" ");
}

/*! The selector on the scratch databases, with every climateSelected() recorded. */
class KorClimateTreeSelectorTest : public ClimateDbFixture {
protected:
	/*! Makes the selector (it scans at construction). */
	void create() {
		// The signal is connected only after construction, so whatever the first scan might emit
		// is not recorded.
		m_selector.reset(new KorClimateTreeSelector(nullptr));
		QObject::connect(m_selector.get(), &KorClimateTreeSelector::climateSelected,
			[this](KorClimateFileInfo climate) { m_emitted.push_back(climate); });
	}

	QTreeWidget * tree() { return m_selector->findChild<QTreeWidget *>("treeWidget"); }
	QCheckBox * checkBox(const char * name) { return m_selector->findChild<QCheckBox *>(name); }
	QSpinBox * startLevel() { return m_selector->findChild<QSpinBox *>("spinBox"); }
	QString treeShape() { return shape(tree()); }
	/*! The climate items named so, in tree order. */
	QList<QTreeWidgetItem *> items(const QString & name) {
		// Searches column 1 at every depth. Categories have their name in column 0 and are
		// therefore not found by it.
		return tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 1);
	}
	QString selectedPath() {
		const QList<QTreeWidgetItem *> selected = tree()->selectedItems();
		// An empty string stands for no selection.
		return selected.isEmpty() ? QString() : selected.first()->data(0, Qt::UserRole).toString();
	}

	// As a member of the derived class it is destroyed before the settings and the scratch
	// directory held by the base class.
	std::unique_ptr<KorClimateTreeSelector>	m_selector;
	std::vector<KorClimateFileInfo>			m_emitted;
};

} // namespace


TEST_F(KorClimateTreeSelectorTest, BothDatabasesAreListedByCategoryFromTheStartLevel) {
	writeClimateFile(builtIn("Europe/Norway/Oslo.c6b"));
	writeClimateFile(builtIn("Top.c6b"));
	// The suffix is compared with its case, so this file is missing from the expected tree, as are
	// the text file, the hidden file and the file in the hidden directory.
	writeClimateFile(builtIn("Upper.C6B"));
	m_dir.write("builtin/readme.txt", "not listed");
	writeClimateFile(builtIn(".Hidden.c6b"));
	writeClimateFile(builtIn(".cache/Cached.c6b"));
	writeClimateFile(user("Europe/Bergen.c6b"));
	writeClimateFile(user("Mine.c6b"));
	create();

	// Within a level categories come before files, and built-in files before user files, which
	// puts Mine after Top.
	EXPECT_EQ(treeShape(), "Europe{Norway{[Oslo]} [Bergen]} [Top] [Mine]");
	// The deepest file lies below two categories, Europe and Norway, so the start level can go up
	// to 2.
	EXPECT_EQ(startLevel()->maximum(), 2);

	// Level 2 drops the first category of each path. Norway moves to the top, and Bergen, whose
	// only category was Europe, becomes a top-level item among the user files.
	startLevel()->setValue(2);
	EXPECT_EQ(treeShape(), "Norway{[Oslo]} [Top] [Bergen] [Mine]");
	startLevel()->setValue(1);

	// a user file joins the built-in category and is shown in blue
	QTreeWidgetItem * bergen = items("Bergen").value(0);
	// Items are looked up after the last level change because that change rebuilds the tree.
	// value(0) gives a null pointer when nothing is found, which the assertion below catches.
	QTreeWidgetItem * oslo = items("Oslo").value(0);
	ASSERT_TRUE(bergen != nullptr && oslo != nullptr);
	EXPECT_EQ(bergen->foreground(1).color(), QColor(Qt::blue));
	EXPECT_EQ(oslo->foreground(1).color(), QColor(Qt::black));
	EXPECT_TRUE(bergen->data(0, Qt::UserRole + 1).toBool());
	EXPECT_FALSE(oslo->data(0, Qt::UserRole + 1).toBool());
	EXPECT_EQ(oslo->data(0, Qt::UserRole).toString(), QString::fromStdString(builtIn("Europe/Norway/Oslo.c6b")));
	EXPECT_TRUE(oslo->text(0).isEmpty());
	EXPECT_TRUE(oslo->flags() & Qt::ItemIsSelectable);
	// category items cannot be selected
	QTreeWidgetItem * europe = tree()->topLevelItem(0);
	// Enabled is the only flag, so neither a click nor the keyboard can select a category.
	EXPECT_EQ(europe->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
	EXPECT_FALSE(europe->data(0, Qt::UserRole + 2).toBool());
	EXPECT_TRUE(m_emitted.empty());
}


TEST_F(KorClimateTreeSelectorTest, FilesWithoutCategoriesAreTopLevelItems) {
	writeClimateFile(builtIn("A.c6b"));
	writeClimateFile(user("B.c6b"));
	create();
	EXPECT_EQ(treeShape(), "[A] [B]");
	EXPECT_EQ(startLevel()->value(), 1);
	EXPECT_EQ(startLevel()->minimum(), 1);
}


TEST_F(KorClimateTreeSelectorTest, CheckBoxesHideFilesWithoutTheirData) {
	writeClimateFile(builtIn("All.c6b"));
	ClimateFile fileDef;
	fileDef.missing = bit(C::DirectRadiationNormal);
	writeClimateFile(builtIn("NoSolar.c6b"), fileDef);
	fileDef.missing = bit(C::LongWaveCounterRadiation);
	writeClimateFile(builtIn("NoLongwave.c6b"), fileDef);
	fileDef.missing = bit(C::Rain);
	writeClimateFile(user("NoRain.c6b"), fileDef);
	create();

	// The clicks add up from row to row. The short-wave box starts checked, which is why NoSolar
	// is hidden at first and the first click reveals it. With all three boxes checked in the last
	// row only the complete file is left.
	const struct {
		const char *	box;
		const char *	shown;
	} steps[] = {
		{ nullptr, "[All] [NoLongwave] [NoRain]" },
		{ "checkBoxShortwaveRadiation", "[All] [NoLongwave] [NoSolar] [NoRain]" },
		{ "checkBoxLongwaveRadiation", "[All] [NoSolar] [NoRain]" },
		{ "checkBoxRain", "[All] [NoSolar]" },
		{ "checkBoxShortwaveRadiation", "[All]" },
	};
	for (const auto & step : steps) {
		SCOPED_TRACE(step.box != nullptr ? step.box : "start");
		if (step.box != nullptr)
			checkBox(step.box)->click();
		EXPECT_EQ(treeShape(), step.shown);
	}
}


TEST_F(KorClimateTreeSelectorTest, SameNameInTwoCategoriesIsSelectedByNameOrByPath) {
	writeClimateFile(builtIn("A/Berlin.c6b"));
	// The city differs from the file name to show that the display name comes from the file name
	// and the city from the header.
	writeClimateFile(builtIn("B/Berlin.c6b"), ClimateFile{ "Berlin-B", "Germany", 0, {} });
	writeClimateFile(builtIn("Dresden.c6b"));
	create();
	ASSERT_EQ(treeShape(), "A{[Berlin]} B{[Berlin]} [Dresden]");
	const QString pathA = QString::fromStdString(builtIn("A/Berlin.c6b"));
	const QString pathB = QString::fromStdString(builtIn("B/Berlin.c6b"));

	EXPECT_TRUE(m_selector->selectClimateByName("Berlin"));
	// Of two files with the same name, selection by name takes the first in tree order.
	EXPECT_EQ(selectedPath(), pathA);
	EXPECT_TRUE(m_selector->selectClimateFile(pathB));
	EXPECT_EQ(selectedPath(), pathB);
	EXPECT_EQ(tree()->selectedItems().size(), 1);

	const KorClimateFileInfo chosen = m_selector->selectedClimate();
	EXPECT_EQ(chosen.m_displayName, "Berlin");
	EXPECT_EQ(chosen.m_fileName, "Berlin.c6b");
	EXPECT_EQ(chosen.m_city, "Berlin-B");
	EXPECT_EQ(chosen.m_dbType, 0);
	EXPECT_EQ(chosen.m_categories, QStringList{ "B" });
	// The returned climate holds the hourly values too, not just the header.
	EXPECT_EQ(chosen.m_climateData.m_data[C::Temperature].size(), C::HOURS_PER_YEAR);

	// unknown names leave the selection alone; an unknown path of a known name clears it
	EXPECT_FALSE(m_selector->selectClimateByName("berlin"));
	EXPECT_FALSE(m_selector->selectClimateByName("Leipzig"));
	EXPECT_EQ(selectedPath(), pathB);
	EXPECT_FALSE(m_selector->selectClimateFile(QString::fromStdString(builtIn("C/Leipzig.c6b"))));
	EXPECT_EQ(selectedPath(), pathB);
	// Here the name exists but not at this path. That clears the selection, whereas the unknown
	// name Leipzig above left it alone.
	EXPECT_FALSE(m_selector->selectClimateFile(QString::fromStdString(builtIn("C/Berlin.c6b"))));
	EXPECT_TRUE(tree()->selectedItems().isEmpty());
	EXPECT_EQ(m_selector->selectedClimate().m_dbType, 2);
	// Selecting through the two select functions is silent, even when it clears the selection.
	EXPECT_TRUE(m_emitted.empty());
}


TEST_F(KorClimateTreeSelectorTest, ClickingEmitsTheClimateOfFilesButNotOfCategories) {
	writeClimateFile(user("Europe/Bergen.c6b"), ClimateFile{ "Bergen", "Norway", 0, {} });
	create();
	m_selector->resize(600, 309);
	// The click positions come from visualItemRect(), which needs a shown and laid out tree.
	m_selector->show();
	QCoreApplication::processEvents();

	QTreeWidgetItem * europe = tree()->topLevelItem(0);
	// Mouse events go to the viewport, whose coordinates visualItemRect() uses.
	QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, tree()->visualItemRect(europe).center());
	EXPECT_TRUE(m_emitted.empty());
	EXPECT_TRUE(tree()->selectedItems().isEmpty());

	QTreeWidgetItem * bergen = items("Bergen").value(0);
	ASSERT_NE(bergen, nullptr);
	QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, tree()->visualItemRect(bergen).center());
	// One click must give exactly one signal, since listeners act on each of them.
	ASSERT_EQ(m_emitted.size(), 1u);
	EXPECT_EQ(m_emitted[0].m_displayName, "Bergen");
	EXPECT_EQ(m_emitted[0].m_country, "Norway");
	EXPECT_EQ(m_emitted[0].m_dbType, 1);
	EXPECT_EQ(m_emitted[0].m_categories, QStringList{ "Europe" });
	EXPECT_EQ(m_emitted[0].m_fileInfo.absoluteFilePath(), QString::fromStdString(user("Europe/Bergen.c6b")));
}


TEST_F(KorClimateTreeSelectorTest, RebuildThatHidesTheSelectedFileEmitsOneEmptyClimate) {
	writeClimateFile(builtIn("All.c6b"));
	ClimateFile fileDef;
	fileDef.missing = bit(C::DiffuseRadiationHorizontal);
	writeClimateFile(builtIn("NoSolar.c6b"), fileDef);
	create();
	// Unchecks the box, so that the file without diffuse radiation is listed and can be selected.
	checkBox("checkBoxShortwaveRadiation")->click();
	// Selecting the item itself emits, unlike selectClimateByName() and selectClimateFile().
	items("NoSolar").value(0)->setSelected(true);
	ASSERT_EQ(m_emitted.size(), 1u);
	EXPECT_EQ(m_emitted[0].m_displayName, "NoSolar");

	checkBox("checkBoxShortwaveRadiation")->click();
	ASSERT_EQ(m_emitted.size(), 2u);
	// An empty climate of type 2 tells listeners that the earlier choice no longer holds.
	EXPECT_TRUE(m_emitted[1].m_fileName.isEmpty());
	EXPECT_EQ(m_emitted[1].m_dbType, 2);

	// a rebuild that keeps the selected file selects it again silently
	items("All").value(0)->setSelected(true);
	ASSERT_EQ(m_emitted.size(), 3u);
	// All.c6b has rain data and survives the rebuild, so the count stays at 3 and the selection is
	// restored.
	checkBox("checkBoxRain")->click();
	EXPECT_EQ(m_emitted.size(), 3u);
	EXPECT_EQ(selectedPath(), QString::fromStdString(builtIn("All.c6b")));
}


TEST_F(KorClimateTreeSelectorTest, UnreadableFilesAreLoggedAndLeftOut) {
	const std::string brokenBuiltIn = m_dir.write("builtin/Broken.c6b", "CLDF but nothing else");
	const std::string brokenUser = m_dir.write("user/Cat/Bad.c6b", "no climate data");
	writeClimateFile(builtIn("Good.c6b"));
	// Must exist before create(), as the warnings are written during the scan in the constructor.
	KorvinaTest::MessageRecorder messages;
	create();

	EXPECT_EQ(treeShape(), "[Good]");
	const KorvinaTest::MessageRecorder::Entry * builtInWarning =
		messages.find(ZEK::MessageType::Warning, "Error in climate data set '" + brokenBuiltIn);
	ASSERT_NE(builtInWarning, nullptr);
	EXPECT_EQ(builtInWarning->msg, "Error in climate data set '" + brokenBuiltIn + "'.\n");
	EXPECT_EQ(builtInWarning->fid, "[KorClimateTreeSelector::updateClimateList]");
	EXPECT_EQ(builtInWarning->verbose, -1);
	// the built-in file's reasons are written as errors before the warning
	EXPECT_NE(messages.find(ZEK::MessageType::Error, "Could not read climate file"), nullptr);

	const KorvinaTest::MessageRecorder::Entry * userWarning =
		messages.find(ZEK::MessageType::Warning, "Error in climate data set '" + brokenUser);
	ASSERT_NE(userWarning, nullptr);
	// For a user file the reason is part of the warning, while the warning for a built-in file
	// ends after the path.
	EXPECT_EQ(userWarning->msg, "Error in climate data set '" + brokenUser + "'.\nCould not read climate file");
	EXPECT_EQ(messages.count(ZEK::MessageType::Warning, "Error in climate data set"), 2);

	// the list itself names the files left out; the tip gives each path with the reader's reason
	const QLabel * line = m_selector->findChild<QLabel *>("labelUnreadableFiles");
	ASSERT_NE(line, nullptr);
	// isHidden() tells the label's own state. isVisible() would be false in any case, because the
	// selector is never shown here.
	EXPECT_FALSE(line->isHidden());
	// Only file names appear in the line, the built-in file first; the full paths are left to the
	// tool tip.
	EXPECT_EQ(line->text(), "Not listed, could not be read: Broken.c6b, Bad.c6b");
	// The two files fail at different points: this one gets past the first magic number and stops
	// at the second, the other already fails at the first.
	EXPECT_TRUE(line->toolTip().contains(QString::fromStdString(brokenBuiltIn) + ": Wrong second magic number!"))
		<< line->toolTip().toStdString();
	EXPECT_TRUE(line->toolTip().contains(QString::fromStdString(brokenUser) + ": Wrong first magic number!"))
		<< line->toolTip().toStdString();

	// once the files are readable (or gone) the line goes away with the next scan
	QFile::remove(QString::fromStdString(brokenBuiltIn));
	QFile::remove(QString::fromStdString(brokenUser));
	// update() scans the databases again and hides the same label, so the pointer found above
	// stays usable.
	m_selector->update();
	EXPECT_TRUE(line->isHidden());
	EXPECT_EQ(treeShape(), "[Good]");
}


TEST_F(KorClimateTreeSelectorTest, ManyUnreadableFilesAreCountedOnOneLine) {
	for (const char * name : { "a", "b", "c", "d", "e" })
		m_dir.write(std::string("user/") + name + ".c6b", "no climate data");
	writeClimateFile(builtIn("Good.c6b"));
	KorvinaTest::MessageRecorder quiet;
	create();
	const QLabel * line = m_selector->findChild<QLabel *>("labelUnreadableFiles");
	ASSERT_NE(line, nullptr);
	// Three names are written out and the rest is counted: 5 files - 3 names = 2 more.
	EXPECT_EQ(line->text(), "Not listed, could not be read: a.c6b, b.c6b, c.c6b and 2 more");
	// The tool tip is not shortened: the path and reason of all five files are in it.
	EXPECT_EQ(line->toolTip().count(".c6b: "), 5);
}

TEST_F(KorClimateTreeSelectorTest, ReadableDatabasesShowNoUnreadableLine) {
	writeClimateFile(builtIn("Good.c6b"));
	create();
	const QLabel * line = m_selector->findChild<QLabel *>("labelUnreadableFiles");
	ASSERT_NE(line, nullptr);
	EXPECT_TRUE(line->isHidden());
}


TEST_F(KorClimateTreeSelectorTest, AvailabilityBarShowsOneSlotPerQuantityGroup) {
	writeClimateFile(builtIn("All.c6b"));
	ClimateFile fileDef;
	// The file is still listed, since the short-wave data asked for at the start is complete.
	fileDef.missing = bit(C::RelativeHumidity) | bit(C::LongWaveCounterRadiation);
	writeClimateFile(builtIn("Some.c6b"), fileDef);
	create();

	const struct {
		const char *		name;
		const char *		colors[6];
	} cases[] = {
		{ "All", { "#e00000", "#5e8deb", "#ffee00", "#8c0098", "#3bd700", "#ffffff" } },
		{ "Some", { "#e00000", "#ffffff", "#ffee00", "#ffffff", "#3bd700", "#ffffff" } },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		QTreeWidgetItem * item = items(c.name).value(0);
		ASSERT_NE(item, nullptr);
		const QPixmap bar = item->data(0, Qt::DecorationRole).value<QPixmap>();
		// The width of 36 pixels is six slots of 6 pixels each; the height follows the default
		// font.
		ASSERT_EQ(bar.size(), QSize(36, QFontMetrics(QFont()).height() - 2));
		const QImage image = bar.toImage();
		for (int slot = 0; slot < 6; ++slot) {
			SCOPED_TRACE(slot);
			// The first and last pixel of a slot are sampled to catch shifted borders. Slot 3
			// spans x = 18 to 23, so (18, 0) and (23, height - 1) are compared. A missing group is
			// white, and the sixth slot is white in both cases.
			EXPECT_EQ(image.pixelColor(slot*6, 0).name(), c.colors[slot]);
			EXPECT_EQ(image.pixelColor(slot*6 + 5, bar.height() - 1).name(), c.colors[slot]);
		}
	}
}


TEST_F(KorClimateTreeSelectorTest, AddButtonRescansOnlyAfterAnAcceptedDialog) {
	writeClimateFile(builtIn("A.c6b"));
	create();
	int runs = 0;
	// The hook takes the place of running the dialog, so the test decides the result without user
	// input.
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		++runs;
		EXPECT_NE(dynamic_cast<KorAddUserClimateDialog *>(&dialog), nullptr);
		EXPECT_EQ(dialog.parentWidget(), m_selector.get());
		// Both runs add a file, even the rejected one. Its absence after the first click shows
		// that no scan took place, and it turns up with the scan after the second.
		writeClimateFile(user(runs == 1 ? "Cancelled.c6b" : "Added/New.c6b"));
		return runs == 1 ? int(QDialog::Rejected) : int(QDialog::Accepted);
	};
	QToolButton * add = m_selector->findChild<QToolButton *>("toolButtonAddClimateFile");
	add->click();
	EXPECT_EQ(treeShape(), "[A]");
	add->click();
	EXPECT_EQ(treeShape(), "[A] Added{[New]} [Cancelled]");
	EXPECT_EQ(runs, 2);
}


TEST_F(KorClimateTreeSelectorTest, ManagerButtonRunsTheManagerWithoutRescan) {
	writeClimateFile(builtIn("A.c6b"));
	create();
	bool ran = false;
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		ran = true;
		EXPECT_NE(dynamic_cast<KorUserClimateManager *>(&dialog), nullptr);
		// The manager is opened without a parent, unlike the add dialog, whose parent is the
		// selector.
		EXPECT_EQ(dialog.parentWidget(), nullptr);
		writeClimateFile(user("B.c6b"));
		return int(QDialog::Accepted);
	};
	QToolButton * manager = m_selector->findChild<QToolButton *>("toolButtonUserClimateManager");
	manager->click();
	EXPECT_TRUE(ran);
	// Even an accepted manager dialog starts no scan; B.c6b appears only after the explicit
	// update() below.
	EXPECT_EQ(treeShape(), "[A]");

	m_selector->setUserClimateManagerButtonVisible(false);
	EXPECT_TRUE(manager->isHidden());
	m_selector->update();
	EXPECT_EQ(treeShape(), "[A] [B]");
}
