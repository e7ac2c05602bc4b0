/*
 * Drives the climate tree selector over small databases of generated climate files, and paints the
 * strip of its item delegate. Selecting a station emits climateSelected, the filter check boxes
 * decide which stations are enabled and in which colour they appear, and the tool buttons open
 * dialogs. A function in Panelo::Dialogs::hooks().exec receives such a dialog in place of a user,
 * does the checks and returns the result code. A counter outside the hook shows that it was
 * called, since expectations in a hook that never ran would fail nothing.
 */
#include <gtest/gtest.h>

#include <QBitArray>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include <KorvinaTest/ScratchDir.h>
#include <Panelo/Dialogs.h>
#include <WTXGUI/AddClimateDataDialog.h>
#include <WTXGUI/ClimateItemDelegate.h>
#include <WTXGUI/ClimateDataTableModel.h>
#include <WTXGUI/ClimateTableViewDialog.h>
#include <WTXGUI/ClimateTreeModelDatabase.h>
#include <WTXGUI/ClimateTreeSelector.h>

#include "WtxguiTestEnvironment.h"

using namespace WTXGUI;
using namespace WtxguiTest;

namespace {

/*! A selector over a small standard database; no remote catalogue. */
struct Selector {
	// Declared before sel, so it is constructed first and destroyed last: the directory object
	// outlives the selector that reads from it.
	KorvinaTest::ScratchDir	dir;
	ClimateTreeSelector		sel;
	std::string				berlin;
	Selector() {
		berlin = writeClimateFile(dir.path("std/Europe/Germany/Berlin.c6b"), completeYear());
		// NoSun has only series 0 and 1, NoRain has 0 to 3 but no rain. NoRain therefore fails
		// only the rain filter, NoSun both filters used here, and Berlin neither.
		writeClimateFile(dir.path("std/Europe/Germany/NoSun.c6b"), hourlyYear({ {0, 10}, {1, 70} }));
		writeClimateFile(dir.path("std/Europe/Germany/NoRain.c6b"), hourlyYear({ {0, 10}, {2, 100}, {3, 50} }));
		ClimateGuiSettings s;
		s.m_climateDatabaseDir = QString::fromStdString(dir.path("std"));
		sel.setSettings(s);
	}
	bool enabled(const char * name) const {
		const QModelIndex i = sel.model()->indexOfName(name);
		return bool(sel.model()->flags(i) & Qt::ItemIsEnabled);
	}
};

} // namespace

TEST(ClimateTreeSelector, SelectionReportsStations) {
	// QSignalSpy stores signal arguments as QVariant, which needs the type to be known to Qt's
	// meta type system.
	qRegisterMetaType<WTXGUI::StationInformation>();
	Selector t;
	QSignalSpy spy(&t.sel, &ClimateTreeSelector::climateSelected);
	EXPECT_TRUE(t.sel.ui().treeView->isExpanded(t.sel.model()->index(0, 0)));
	ASSERT_TRUE(t.sel.selectClimateByName("Berlin"));
	ASSERT_EQ(spy.count(), 1);
	EXPECT_EQ(spy.at(0).at(0).value<StationInformation>().m_name, "Berlin");
	EXPECT_EQ(t.sel.selectedClimate().m_name, "Berlin");

	// Germany is a group, not a station, and the path names a file of the same name in another
	// directory. Failed lookups return false, keep the selection and emit nothing; otherwise the
	// count after clearing would be above 2.
	EXPECT_FALSE(t.sel.selectClimateByName("Germany"));
	EXPECT_FALSE(t.sel.selectClimateFile(ZEK::Path("/nowhere/Berlin.c6b")));
	EXPECT_FALSE(t.sel.containsClimateFile(ZEK::Path("/nowhere/Berlin.c6b")));
	EXPECT_EQ(t.sel.selectedClimate().m_name, "Berlin") << "the selection is kept";
	const ZEK::Path berlin(QFileInfo(QString::fromStdString(t.berlin)).absoluteFilePath().toStdString());
	EXPECT_TRUE(t.sel.containsClimateFile(berlin));

	// Clearing the selection is reported as well, with a station whose m_type is 5. The signal
	// count thus goes from 1 to 2, and to 3 with the next selection.
	t.sel.ui().treeView->selectionModel()->clearSelection();
	ASSERT_EQ(spy.count(), 2);
	const StationInformation none = spy.at(1).at(0).value<StationInformation>();
	EXPECT_EQ(none.m_type, 5);
	EXPECT_EQ(t.sel.selectedClimate().m_type, 5);
	EXPECT_TRUE(t.sel.selectClimateFile(berlin));
	EXPECT_EQ(spy.count(), 3);
}

TEST(ClimateTreeSelector, FilterCheckBoxes) {
	Selector t;
	EXPECT_TRUE(t.enabled("Berlin"));
	EXPECT_FALSE(t.enabled("NoSun"));
	EXPECT_TRUE(t.enabled("NoRain"));
	// Shortwave radiation is required from the start and rain is not. Releasing the first enables
	// NoSun; requiring rain then disables both stations without it.
	t.sel.ui().checkBoxShortwaveRadiation->click();
	EXPECT_TRUE(t.enabled("NoSun"));
	t.sel.ui().checkBoxRain->click();
	EXPECT_FALSE(t.enabled("NoRain"));
	EXPECT_FALSE(t.enabled("NoSun"));
	EXPECT_TRUE(t.enabled("Berlin"));
}

TEST(ClimateTreeSelector, TableButtonShowsACopyOfTheData) {
	Selector t;
	QMetaObject::invokeMethod(&t.sel, "on_toolButtonTableView_clicked"); // nothing selected: nothing happens
	ASSERT_TRUE(t.sel.selectClimateByName("Berlin"));
	int runs = 0;
	Panelo::Dialogs::hooks().exec = [&runs](QDialog & d) {
		ClimateTableViewDialog & dlg = static_cast<ClimateTableViewDialog &>(d);
		EXPECT_EQ(dlg.model()->rowCount(), 8760);
		// The edit is made in the dialog's own model. Even with the accepting result 1 the
		// selected station keeps its first value of 10.
		dlg.model()->setData(dlg.model()->index(0, 1), "55");
		++runs;
		return 1;
	};
	QMetaObject::invokeMethod(&t.sel, "on_toolButtonTableView_clicked");
	EXPECT_EQ(runs, 1);
	EXPECT_DOUBLE_EQ(t.sel.selectedClimate().m_climateData.m_data[0][0], 10) << "corrections end with the dialog";
}

TEST(ClimateTreeSelector, WithoutCatalogueAddressTheAddButtonOffersTheFileTab) {
	Selector t;
	ASSERT_TRUE(t.sel.ui().toolButtonAddClimateFile->isEnabled());
	int runs = 0;
	Panelo::Dialogs::hooks().exec = [&runs](QDialog & d) {
		AddClimateDataDialog * dlg = qobject_cast<AddClimateDataDialog *>(&d);
		EXPECT_NE(dlg, nullptr);
		if (dlg != nullptr) {
			const QTabWidget * tabs = dlg->ui().tabWidget;
			EXPECT_EQ(tabs->currentIndex(), 1);
			EXPECT_EQ(tabs->tabText(1), "File");
			EXPECT_TRUE(tabs->isTabEnabled(1));
			EXPECT_FALSE(tabs->isTabEnabled(0)) << "no catalogue to download from";
		}
		++runs;
		return 0;
	};
	t.sel.ui().toolButtonAddClimateFile->click();
	EXPECT_EQ(runs, 1);
}

TEST(ClimateTreeSelector, FilteredStationsLookDisabled) {
	Selector t;
	const QColor disabled = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
	// If both colours were equal, the comparisons below could not tell an enabled station from a
	// disabled one.
	ASSERT_NE(disabled, QColor(Qt::black));
	auto colour = [&t](const char * name) {
		return t.sel.model()->data(t.sel.model()->indexOfName(name), Qt::ForegroundRole).value<QColor>();
	};
	EXPECT_EQ(colour("Berlin"), QColor(Qt::black));
	EXPECT_EQ(colour("NoSun"), disabled);
	EXPECT_EQ(colour("NoRain"), QColor(Qt::black));
	t.sel.ui().checkBoxShortwaveRadiation->click();
	t.sel.ui().checkBoxRain->click();
	EXPECT_EQ(colour("NoSun"), disabled) << "still filtered: it lacks driving rain";
	EXPECT_EQ(colour("NoRain"), disabled);
	t.sel.ui().checkBoxRain->click();
	EXPECT_EQ(colour("NoSun"), QColor(Qt::black));
	EXPECT_EQ(colour("NoRain"), QColor(Qt::black));
}

namespace {

/*! The group item at the path of names from the top level; invalid when there is none. */
QModelIndex groupAt(const QAbstractItemModel & model, const QStringList & path) {
	// The search starts at the invisible root and takes the first row with the wanted name at each
	// level. An empty path also yields an invalid index, the root itself.
	QModelIndex parent;
	for (const QString & name : path) {
		QModelIndex found;
		for (int r = 0; r < model.rowCount(parent) && !found.isValid(); ++r)
			if (model.index(r, 0, parent).data().toString() == name)
				found = model.index(r, 0, parent);
		if (!found.isValid())
			return QModelIndex();
		parent = found;
	}
	return parent;
}

} // namespace

TEST(ClimateTreeSelector, AddingAStationKeepsTheExpansion) {
	qRegisterMetaType<WTXGUI::StationInformation>();
	KorvinaTest::ScratchDir dir;
	// two groups named Georgia in different branches: groups are told apart by their whole path
	for (const char * file : { "std/Europe/Germany/Berlin.c6b", "std/Europe/Austria/Wien.c6b",
							   "std/America/Georgia/Atlanta.c6b", "std/Asia/Georgia/Tbilisi.c6b" })
		writeClimateFile(dir.path(file), completeYear());
	ClimateGuiSettings s;
	s.m_climateDatabaseDir = QString::fromStdString(dir.path("std"));
	ClimateTreeSelector sel;
	sel.setSettings(s);
	QTreeView & view = *sel.ui().treeView;
	const QAbstractItemModel & model = *sel.model();
	// Starts from a known state in which only the listed groups are open. Austria and the Georgia
	// below Asia stay closed, so the test notices expansions gained as well as expansions lost.
	view.collapseAll();
	for (const QStringList & path : { QStringList{ "Europe" }, QStringList{ "Europe", "Germany" },
									  QStringList{ "America" }, QStringList{ "America", "Georgia" }, QStringList{ "Asia" } })
		view.expand(groupAt(model, path));

	// No file is written for this station: its place in the tree comes from m_categories, and the
	// test finds it again by its file path.
	StationInformation tokyo("en");
	tokyo.m_name = "Tokyo";
	tokyo.m_fileInfo = QFileInfo(QString::fromStdString(dir.path("user/Asia/Japan/Tokyo.c6b")));
	tokyo.m_categories = QStringList{ "Asia", "Japan" };
	ASSERT_TRUE(QMetaObject::invokeMethod(&sel, "onAddStationToUserDatabase", Q_ARG(WTXGUI::StationInformation, tokyo)));

	const struct { QStringList path; bool expanded; } cases[] = {
		{ { "Europe" }, true }, { { "Europe", "Germany" }, true }, { { "Europe", "Austria" }, false },
		{ { "America" }, true }, { { "America", "Georgia" }, true },
		{ { "Asia" }, true }, { { "Asia", "Georgia" }, false },
		{ { "Asia", "Japan" }, true },	// the new station's branch is opened
	};
	for (const auto & c : cases) {
		const QModelIndex i = groupAt(model, c.path);
		ASSERT_TRUE(i.isValid()) << c.path.join('/').toStdString();
		EXPECT_EQ(view.isExpanded(i), c.expanded) << c.path.join('/').toStdString();
	}
	EXPECT_TRUE(sel.containsClimateFile(ZEK::Path(tokyo.m_fileInfo.absoluteFilePath().toStdString())));
	// Updates must be on again after the station was added, or the view would no longer repaint.
	EXPECT_TRUE(view.updatesEnabled());
}

TEST(ClimateItemDelegate, BarsInTheQuantityColours) {
	ClimateGuiSettings s;
	ClimateItemDelegate d(s);
	QBitArray all(5, true);
	const QImage img = d.strip(all, 10).toImage();
	ASSERT_EQ(img.width(), 36);
	// The bars stand 6 pixels apart and are sampled in the middle of their places, at x = 3, 9,
	// 15, 21 and 27. The width of 36 leaves a sixth place around x = 33.
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(img.pixelColor(6 * i + 3, 5).name(), s.m_quantityColors[static_cast<size_t>(i)].name()) << i;
	EXPECT_EQ(img.pixelColor(33, 5).alpha(), 0) << "the right-most bar place stays transparent";
	// Only bit 2 is set: place 0 stays empty, and the bar keeps its own place at 6 * 2 + 3 = 15
	// instead of moving to the left.
	QBitArray some(5);
	some.setBit(2);
	const QImage partial = d.strip(some, 10).toImage();
	EXPECT_EQ(partial.pixelColor(3, 5).alpha(), 0);
	EXPECT_EQ(partial.pixelColor(15, 5).name(), "#ffee00");
	EXPECT_TRUE(d.strip(all, 0).isNull());
}
