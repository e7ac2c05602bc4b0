#include <gtest/gtest.h>

#include <QBitArray>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QTreeView>

#include <KorvinaTest/ScratchDir.h>
#include <Panelo/Dialogs.h>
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
	KorvinaTest::ScratchDir	dir;
	ClimateTreeSelector		sel;
	std::string				berlin;
	Selector() {
		berlin = writeClimateFile(dir.path("std/Europe/Germany/Berlin.c6b"), completeYear());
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
	qRegisterMetaType<WTXGUI::StationInformation>();
	Selector t;
	QSignalSpy spy(&t.sel, &ClimateTreeSelector::climateSelected);
	EXPECT_TRUE(t.sel.ui().treeView->isExpanded(t.sel.model()->index(0, 0)));
	ASSERT_TRUE(t.sel.selectClimateByName("Berlin"));
	ASSERT_EQ(spy.count(), 1);
	EXPECT_EQ(spy.at(0).at(0).value<StationInformation>().m_name, "Berlin");
	EXPECT_EQ(t.sel.selectedClimate().m_name, "Berlin");

	EXPECT_FALSE(t.sel.selectClimateByName("Germany"));
	EXPECT_FALSE(t.sel.selectClimateFile(ZEK::Path("/nowhere/Berlin.c6b")));
	EXPECT_FALSE(t.sel.containsClimateFile(ZEK::Path("/nowhere/Berlin.c6b")));
	EXPECT_EQ(t.sel.selectedClimate().m_name, "Berlin") << "the selection is kept";
	const ZEK::Path berlin(QFileInfo(QString::fromStdString(t.berlin)).absoluteFilePath().toStdString());
	EXPECT_TRUE(t.sel.containsClimateFile(berlin));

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
		dlg.model()->setData(dlg.model()->index(0, 1), "55");
		++runs;
		return 1;
	};
	QMetaObject::invokeMethod(&t.sel, "on_toolButtonTableView_clicked");
	EXPECT_EQ(runs, 1);
	EXPECT_DOUBLE_EQ(t.sel.selectedClimate().m_climateData.m_data[0][0], 10) << "corrections end with the dialog";
	QMetaObject::invokeMethod(&t.sel, "on_toolButtonAddClimateFile_clicked"); // no catalogue: nothing happens
}

TEST(ClimateItemDelegate, BarsInTheQuantityColours) {
	ClimateGuiSettings s;
	ClimateItemDelegate d(s);
	QBitArray all(5, true);
	const QImage img = d.strip(all, 10).toImage();
	ASSERT_EQ(img.width(), 36);
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(img.pixelColor(6 * i + 3, 5).name(), s.m_quantityColors[static_cast<size_t>(i)].name()) << i;
	EXPECT_EQ(img.pixelColor(33, 5).alpha(), 0) << "the right-most bar place stays transparent";
	QBitArray some(5);
	some.setBit(2);
	const QImage partial = d.strip(some, 10).toImage();
	EXPECT_EQ(partial.pixelColor(3, 5).alpha(), 0);
	EXPECT_EQ(partial.pixelColor(15, 5).name(), "#ffee00");
	EXPECT_TRUE(d.strip(all, 0).isNull());
}