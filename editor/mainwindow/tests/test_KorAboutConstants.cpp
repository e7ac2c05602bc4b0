/*
 * Checks the about dialog and the window of built-in constants and quantities through their forms,
 * as a user would see them. The dialog test needs no settings. The two tests of the constants
 * window share a fixture that provides fresh settings with the built-in quantity list, because the
 * table is compared with the quantities held there. Both parts pin exact texts and sizes, so a
 * deliberate change of the version, the picture or a constant has to be repeated here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QHeaderView>
#include <QTextDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTabWidget>

#include <ZEK/QuantityManager.h>

#include "KorAboutDialog.h"
#include "KorConstantsWidget.h"
#include "KorQuantityTableView.h"
#include "KorResources.h"
#include "EditorTestPaths.h"
#include "KorSettings.h"
#include "ui_KorAboutDialog.h"
#include "ui_KorConstantsWidget.h"
#include "MainWindowTestEnvironment.h"

namespace {

// Names of a settings store used by these tests, which is cleared before and after each fixture
// test.
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorAboutConstantsTests";

} // namespace


TEST(KorAboutDialog, ShowsThePictureNameAndVersionAndCannotBeResized) {
	// Comes before the dialog is built, because the picture is expected right after construction.
	KorResources::init();
	KorAboutDialog dlg(nullptr);
	EXPECT_EQ(dlg.windowTitle(), QString("Korvina 6.1.8"));
	EXPECT_EQ(dlg.ui()->label->pixmap(Qt::ReturnByValue).size(), QSize(638, 510));
	EXPECT_EQ(dlg.palette().color(QPalette::Active, QPalette::Window), QColor(57, 57, 57));
	EXPECT_TRUE(dlg.autoFillBackground());

	// The dialog has to be shown first: the layout then settles the geometry, and isVisible() is
	// false for a child of a hidden window.
	dlg.show();
	// the picture edge to edge, the program's name and version below it, nothing cut off
	EXPECT_EQ(dlg.ui()->label->geometry(), QRect(0, 0, 638, 510));
	EXPECT_EQ(dlg.width(), 638);
	QLabel * program = dlg.programLabel();
	ASSERT_NE(program, nullptr);
	EXPECT_TRUE(program->isVisible());
	QTextDocument text;
	// The label holds HTML. Converting it to plain text keeps tags between the words from breaking
	// the search.
	text.setHtml(program->text());
	EXPECT_TRUE(text.toPlainText().contains("Korvina 6")) << text.toPlainText().toStdString();
	EXPECT_TRUE(text.toPlainText().contains("Version 6.1.8")) << text.toPlainText().toStdString();
	// The picture covers rows 0 to 509, so the label starts at row 510 without a gap.
	EXPECT_EQ(program->geometry().top(), 510);
	EXPECT_GE(program->height(), program->sizeHint().height());
	EXPECT_GE(program->width(), program->sizeHint().width());
	// QRect::bottom() is the last row inside the rectangle, one less than top plus height. A label
	// of 40 rows from 510 on ends at 549, and the dialog is then 550 high.
	EXPECT_EQ(dlg.height(), program->geometry().bottom() + 1);
	// Saving a picture does not create missing folders, so the folder is made first.
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(dlg.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/AboutDialog.png"));

	const QSize shown = dlg.size();
	EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
	// Equal minimum and maximum sizes fix the dialog: the requested 1000 x 800 is clamped back to
	// the size shown.
	dlg.resize(1000, 800);
	EXPECT_EQ(dlg.size(), shown);
	dlg.close();
}


// Keeps a settings object alive for the length of each test. The window receives no settings as an
// argument, so the object has to exist before the window is built.
class KorConstantsWidgetTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		m_settings->m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
	}
	void TearDown() override {
		// The object goes first and the store is cleared afterwards, so that anything written
		// while it is destroyed is removed too.
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}
	std::unique_ptr<KorSettings>	m_settings;
};


TEST_F(KorConstantsWidgetTest, ListsTheConstantsWithBlankLinesBetweenTheGroups) {
	// The text is compared line by line, including the column alignment and the trailing blank
	// after "dry air". Two empty strings stand for the two blank lines between groups.
	const QStringList expected = {
		"PI            = 3.14159",
		"BOLTZMANN     = 0.0000000567 W/m2K4",
		"FARADAY       = 96485.3 sA/mol",
		"GRAVITY       = 9.807 m/s2",
		"R_IDEAL_GAS   = 8.31447 J/molK - Universal gas constant",
		"R_VAPOR       = 461.89 J/kgK - Gas constant for water vapor (or in kgm2/s2kgK or m2/s2K)",
		"R_AIR         = 287.1 J/kgK - Gas constant for dry air ",
		"", "",
		"RHO_W         = 1000 kg/m3 - Density of water",
		"RHO_AIR       = 1.205 kg/m3 - Density of air at 20 degC, RHO_AIR = GASPRESS_REF/(R_AIR*T_REF_20)",
		"RHO_ICE       = 916.7 kg/m3 - Density of water ice at 0 degC",
		"", "",
		"C_WATER       = 4180 J/kgK - Specific heat capacity of the liquid water",
		"C_ICE         = 2108 J/kgK - Specific heat capacity of the ice",
		"C_VAPOR       = 2050 J/kgK - Specific heat capacity of the water vapor",
		"C_AIR         = 1006 J/kgK - Specific heat capacity of dry air",
		"", "",
		"H_EVAP        = 3.08e+06 J/kg - Specific heat of evaporation of water vapor (w.r.t. 0K)",
		"H_FREEZE      = -232417 J/kg - Specific heat of crystallization of ice (w.r.t. 0K)",
		"", "",
		"GASPRESS_REF  = 101325 Pa - Reference gas/air pressure",
		"T_DEFAULT     = 293.15 K - Temperature used for isothermal calculations",
		"T_REF_23      = 296.15 K - Reference temperature",
		"DV_AIR        = 2.662e-05 m2/s - Water vapor diffusivity in air at reference temperature",
	};
	{
		// The inner block destroys this window before the second one is built, so the comparison
		// at the end shows whether the edit outlived it.
		KorConstantsWidget dlg(nullptr);
		EXPECT_EQ(dlg.windowTitle(), QString("Built-in constants and definitions"));
		// a resizable top-level window with minimise, maximise and close buttons (Qt adds title and menu)
		const Qt::WindowFlags flags = dlg.windowFlags();
		// The mask removes the button hints and leaves the window type, which can then be compared
		// with Qt::Window exactly.
		EXPECT_EQ(int(flags & Qt::WindowType_Mask), int(Qt::Window));
		for (Qt::WindowType hint : { Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint })
			EXPECT_TRUE(flags.testFlag(hint)) << hint;
		EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
		EXPECT_EQ(dlg.ui()->tabWidget->currentIndex(), 0);
		EXPECT_EQ(dlg.ui()->tabWidget->tabText(0), QString("Constants"));
		EXPECT_EQ(dlg.ui()->tabWidget->tabText(1), QString("Quantities"));
		EXPECT_EQ(dlg.ui()->plainTextEditConstants->font().family(), QString("Courier New"));
		EXPECT_EQ(dlg.ui()->plainTextEditConstants->toPlainText().split('\n'), expected);
		// the text may be edited; the edit goes with the dialog
		dlg.ui()->plainTextEditConstants->setPlainText("PI = 3");
	}
	KorConstantsWidget again(nullptr);
	EXPECT_EQ(again.ui()->plainTextEditConstants->toPlainText().split('\n'), expected);
}


TEST_F(KorConstantsWidgetTest, QuantityTableShowsTheListAndSortsOnlyTheView) {
	const std::vector<ZEK::Quantity> & quantities = m_settings->m_quantityManager.quantities();
	// An assertion, because front() below needs an entry and the checks in the loops would pass
	// unnoticed on an empty list.
	ASSERT_GT(quantities.size(), 10u);
	// Names are copied, as the reference above would show a reordered list and hide the change.
	std::vector<std::string> namesBefore;
	for (const ZEK::Quantity & qty : quantities)
		namesBefore.push_back(qty.m_name);

	KorConstantsWidget dlg(nullptr);
	KorQuantityTableView * view = dlg.ui()->tableWidgetQuantities;
	QAbstractItemModel * proxy = view->model();
	// A sort proxy reorders its own mapping of rows and leaves the model behind it alone, which is
	// what the end of this test relies on.
	ASSERT_NE(qobject_cast<QSortFilterProxyModel *>(proxy), nullptr);
	ASSERT_EQ(proxy->rowCount(), static_cast<int>(quantities.size()));
	ASSERT_EQ(proxy->columnCount(), 5);
	const QStringList headers = { "", "Type", "Name", "Unit", "Description" };
	for (int c = 0; c < 5; ++c)
		EXPECT_EQ(proxy->headerData(c, Qt::Horizontal).toString(), headers[c]);
	EXPECT_EQ(view->horizontalHeader()->sortIndicatorSection(), 1);
	EXPECT_EQ(view->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
	// The untitled first column shows the quantity's colour and is kept at the smallest section
	// size.
	EXPECT_EQ(view->horizontalHeader()->sectionSize(0), view->verticalHeader()->minimumSectionSize());
	EXPECT_FALSE(view->verticalHeader()->isVisible());

	// the first source row, found through the proxy, shows its quantity in every column
	const ZEK::Quantity & first = quantities.front();
	QModelIndex row;
	// Stops at the first match. Name and type are compared together, and the index found lies in
	// column 0, whose background is checked below; the other columns are reached through its row
	// number.
	for (int r = 0; r < proxy->rowCount() && !row.isValid(); ++r)
		if (proxy->index(r, 2).data().toString() == QString::fromStdString(first.m_name)
			&& proxy->index(r, 1).data().toString() == KorSettings::quantityTypeName(first.m_type))
			row = proxy->index(r, 0);
	ASSERT_TRUE(row.isValid());
	EXPECT_EQ(proxy->index(row.row(), 3).data().toString(), QString::fromStdString(first.m_defaultUnit.name()));
	EXPECT_EQ(proxy->index(row.row(), 4).data().toString(), QString::fromStdString(first.m_description));
	EXPECT_EQ(row.data(Qt::BackgroundRole).value<QColor>(),
		QColor(first.m_color.m_red, first.m_color.m_green, first.m_color.m_blue, first.m_color.m_alpha));

	// what a click on the name header does: sort the view by name (here descending) within the
	// groups of frequently used quantities and of types
	view->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
	// Looks at neighbouring rows, starting with rows 0 and 1. A pair with different types or fonts
	// lies on a group boundary, where the names need not be in order, and is skipped.
	for (int r = 1; r < proxy->rowCount(); ++r)
		if (proxy->index(r - 1, 1).data(Qt::UserRole) == proxy->index(r, 1).data(Qt::UserRole)
			&& proxy->index(r - 1, 1).data(Qt::FontRole) == proxy->index(r, 1).data(Qt::FontRole))
		{
			// In descending order the upper name must not be smaller: "Wind" above "Rain" compares
			// greater than 0, and equal names give 0.
			EXPECT_GE(proxy->index(r - 1, 2).data().toString().compare(proxy->index(r, 2).data().toString()), 0) << r;
		}
	std::vector<std::string> namesAfter;
	// Read anew from the manager after the sort; the same order as before shows that the view
	// alone was sorted.
	for (const ZEK::Quantity & qty : m_settings->m_quantityManager.quantities())
		namesAfter.push_back(qty.m_name);
	EXPECT_EQ(namesAfter, namesBefore);
}
