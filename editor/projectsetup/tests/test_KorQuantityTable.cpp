/*
 * Checks the quantity table on three levels: the model's cells, the view with its sorter, and the
 * selection dialog around them. Preparing the dialog with setQuantity() sorts the table and
 * selects a row, and reading selectedQuantity() raises that quantity's usage count in the
 * settings. The count in turn decides which rows are bold and which stand in the used group, so
 * the order of calls matters in these tests. An independent copy of the sort rule in
 * expectedOrder() supplies the row order to compare with.
 */
#include <algorithm>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>

#include "KorOutputQuantitySelectionDialog.h"
#include "KorQuantityTableModel.h"
#include "KorQuantityTableView.h"
#include "QuantitySorter.h"
#include "test_KorOutputFixture.h"

using namespace OutputTest;

namespace {

using KorQuantityTableTest = OutputFixture;

/*! The ID names in the view's row order. */
QStringList shownNames(const KorQuantityTableView * view) {
	QStringList names;
	const QAbstractItemModel * m = view->model();
	for (int r = 0; r < m->rowCount(); ++r)
		names << m->index(r, KorQuantityTableModel::ColName).data().toString();
	return names;
}

/*! The ID name in the selected row, read without touching the usage counts. */
QString selectedName(const KorQuantityTableView * view) {
	// A selected row yields one index per column, so the name column is picked out. Without a
	// selection the result is an empty string.
	for (const QModelIndex & i : view->selectionModel()->selectedIndexes())
		if (i.column() == KorQuantityTableModel::ColName)
			return i.data().toString();
	return QString();
}

// A cell that delivers no font at all counts as not bold. 75 is the bold weight on the scale of Qt
// 5.
bool isBold(const QAbstractItemModel * m, int row, int column) {
	const QVariant f = m->index(row, column).data(Qt::FontRole);
	return f.isValid() && f.value<QFont>().weight() == 75;
}

/*! The names of the quantity list ordered by the sort rule: usage (only with usageFirst), type,
	then the name when sorting by the name column; rows that compare equal keep the list order. */
QString expectedOrder(const KorSettings & s, bool usageFirst, bool descending, bool byName) {
	typedef std::tuple<int, int, QString> Key;
	std::vector<Key> keys;
	for (const ZEK::Quantity & q : s.m_quantityManager.quantities()) {
		const QString name = QString::fromStdString(q.m_name);
		// The count is reduced to used or not used: a quantity picked four times ranks no higher
		// for it than one picked once, and within the group the type decides.
		const int used = usageFirst && s.m_frequentlyUsedQuantities.value(name, 0) != 0 ? 1 : 0;
		keys.emplace_back(used, int(q.m_type), name);
	}
	std::stable_sort(keys.begin(), keys.end(), [&](const Key & a, const Key & b) {
		// Descending order swaps the operands instead of reversing the finished list. A reversal
		// would also turn round rows that compare equal, while the stable sort keeps them in list
		// order in both directions.
		Key l = descending ? b : a;
		Key r = descending ? a : b;
		// Blanked only in the local copies, so names do not influence the comparison but are still
		// there for the result. Two state variables of the same usage then compare equal.
		if (!byName)
			std::get<2>(l) = std::get<2>(r) = QString();
		return l < r;
	});
	QStringList names;
	for (const Key & k : keys)
		names << std::get<2>(k);
	return names.join(",");
}

} // namespace


TEST_F(KorQuantityTableTest, FreshSettingsShowTheThreeDefaultsBoldAndFirst) {
	KorOutputQuantitySelectionDialog dlg(nullptr);
	EXPECT_EQ(dlg.windowTitle(), QString("Select output quantity"));
	EXPECT_TRUE(dlg.findChild<QCheckBox *>("checkBoxShowFrequentlyUsedQuantities")->isChecked());
	dlg.setQuantity("Temperature");
	const KorQuantityTableView * view = dlg.tableView();
	const QAbstractItemModel * m = view->model();
	ASSERT_EQ(m->rowCount(), int(m_settings->m_quantityManager.quantities().size()));

	// descending at first: the used group, the flux before the states, names from Z to A
	EXPECT_EQ(shownNames(view).mid(0, 3), QStringList({ "TotalFluxHeat", "Temperature", "RelativeHumidity" }));
	EXPECT_EQ(shownNames(view).join(","), expectedOrder(*m_settings, true, true, false));
	EXPECT_EQ(view->horizontalHeader()->sortIndicatorSection(), int(KorQuantityTableModel::ColType));
	// Rows 0 to 2 are the used ones and must be bold in each text column, all later rows in none.
	// Column 0 is left out because it shows only the colour.
	for (int r = 0; r < m->rowCount(); ++r)
		for (int c = 1; c < 5; ++c)
			EXPECT_EQ(isBold(m, r, c), r < 3) << r << "," << c;
	EXPECT_EQ(selectedName(view), QString("Temperature"));
}


TEST_F(KorQuantityTableTest, APickRaisesTheCountAndMovesTheQuantityUp) {
	KorOutputQuantitySelectionDialog dlg(nullptr);
	dlg.setQuantity("FluxRain");
	EXPECT_EQ(selectedName(dlg.tableView()), QString("FluxRain"));
	EXPECT_EQ(dlg.selectedQuantity(), QString("FluxRain"));
	// Reading the selection in the line before has counted as a pick, so the count went from 0 to
	// 1. Opening the dialog alone does not count: Temperature is still at 1 further down.
	EXPECT_EQ(m_settings->m_frequentlyUsedQuantities.value("FluxRain"), 1);

	dlg.setQuantity("FluxRain");
	const QStringList names = shownNames(dlg.tableView());
	// The first pick put FluxRain into the used group. There its type 2 stands before type 1 of
	// TotalFluxHeat and type 0 of the two states, as the order is descending.
	EXPECT_EQ(names.indexOf("FluxRain"), 0);	// in the used group, a boundary flux ranks above the flux
	EXPECT_TRUE(isBold(dlg.tableView()->model(), names.indexOf("FluxRain"), KorQuantityTableModel::ColName));
	EXPECT_EQ(dlg.selectedQuantity(), QString("FluxRain"));
	EXPECT_EQ(m_settings->m_frequentlyUsedQuantities.value("FluxRain"), 2);
	EXPECT_EQ(m_settings->m_frequentlyUsedQuantities.value("Temperature"), 1);

	// nothing selected: no name, no count
	dlg.tableView()->clearSelection();
	// With no row selected there is nothing to count, so the 2 from above must stay.
	EXPECT_EQ(dlg.selectedQuantity(), QString());
	EXPECT_EQ(m_settings->m_frequentlyUsedQuantities.value("FluxRain"), 2);
}


TEST_F(KorQuantityTableTest, SortRuleByUsageTypeAndText) {
	// A fourth used quantity with a count above the others. As a source of type 3 it leads the
	// used group when descending, which is due to its type and not to the 4.
	m_settings->m_frequentlyUsedQuantities["MoistureLoad"] = 4;
	KorOutputQuantitySelectionDialog dlg(nullptr);
	dlg.setQuantity("Temperature");
	KorQuantityTableView * view = dlg.tableView();
	EXPECT_EQ(shownNames(view).join(","), expectedOrder(*m_settings, true, true, false));

	// unchecked: type, then the type column's text (equal within a type: list order), whatever the usage; the picked quantity stays selected
	dlg.findChild<QCheckBox *>("checkBoxShowFrequentlyUsedQuantities")->setChecked(false);
	EXPECT_FALSE(view->quantitySorter()->frequentlyUsedFirst());
	EXPECT_EQ(shownNames(view).join(","), expectedOrder(*m_settings, false, true, false));
	// The rows move when the sorter changes its rule, and the selection has to follow the quantity
	// instead of staying at its row number.
	EXPECT_EQ(selectedName(view), QString("Temperature"));

	// ascending by name keeps the groups and turns them round
	dlg.findChild<QCheckBox *>("checkBoxShowFrequentlyUsedQuantities")->setChecked(true);
	// Ascending puts the unused rows first and the used ones last. The last four rows are then
	// type 0 with RelativeHumidity before Temperature, type 1 with TotalFluxHeat and type 3 with
	// MoistureLoad.
	view->sortByColumn(KorQuantityTableModel::ColName, Qt::AscendingOrder);
	EXPECT_EQ(shownNames(view).join(","), expectedOrder(*m_settings, true, false, true));
	EXPECT_EQ(shownNames(view).mid(shownNames(view).size() - 4),
		QStringList({ "RelativeHumidity", "Temperature", "TotalFluxHeat", "MoistureLoad" }));

	// a new preparation sorts by type again, in the order the header now shows
	dlg.setQuantity("Temperature");
	// Preparing resets the column but not the direction, so the expected order is by type and
	// still ascending.
	EXPECT_EQ(view->horizontalHeader()->sortIndicatorSection(), int(KorQuantityTableModel::ColType));
	EXPECT_EQ(shownNames(view).join(","), expectedOrder(*m_settings, true, false, false));
}


TEST_F(KorQuantityTableTest, PreparingSelectsTheQuantityOrTheTopRow) {
	KorOutputQuantitySelectionDialog dlg(nullptr);
	struct Case { const char * name; const char * selected; };
	// An unknown or empty name selects the top row. This is TotalFluxHeat, as the flux has the
	// highest type among the three quantities used by default.
	const Case cases[] = {
		{ "ThermalLoad", "ThermalLoad" },
		{ "NoSuchQuantity", "TotalFluxHeat" },
		{ "", "TotalFluxHeat" },
		{ "RelativeHumidity", "RelativeHumidity" },
	};
	for (const Case & c : cases) {
		dlg.setQuantity(c.name);
		// Read with selectedName() because selectedQuantity() would raise the count and so could
		// change the order for the next case.
		EXPECT_EQ(selectedName(dlg.tableView()), QString(c.selected)) << c.name;
		// the selection is a whole row
		EXPECT_EQ(dlg.tableView()->selectionModel()->selectedIndexes().size(), 5) << c.name;
	}
	// a double click accepts with that row
	dlg.setResult(QDialog::Rejected);
	const QModelIndex row = dlg.tableView()->model()->index(5, KorQuantityTableModel::ColUnit);
	dlg.tableView()->selectRow(5);
	emit dlg.tableView()->doubleClicked(row);
	EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
	EXPECT_EQ(dlg.selectedQuantity(), shownNames(dlg.tableView())[5]);
}


TEST_F(KorQuantityTableTest, ModelCellsByColumnAndRole) {
	ZEK::QuantityManager & quantities = m_settings->m_quantityManager;
	// Adds the two types needed for rows 4 and 5 of the type column. Both have no text of their
	// own there and show the fallback text in black.
	quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::LOAD, "TestLoad", "A load", ZEK::Unit("W/m2"),
		ZEK::Color::fromHtml("#102030")));
	quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::INTERFACE, "TestInterface", "An interface value",
		ZEK::Unit("C"), ZEK::Color::fromHtml("#405060")));
	KorQuantityTableModel model(nullptr);
	ASSERT_EQ(model.rowCount(), int(quantities.quantities().size()));
	EXPECT_EQ(model.columnCount(), 5);
	// The table is flat: a cell has no child rows.
	EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
	const QStringList headers = { "", "Type", "Name", "Unit", "Description" };
	for (int c = 0; c < 5; ++c)
		EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), headers[c]);

	struct Case {
		const char *	name;
		const char *	typeText;
		int				type;
		QColor			text;
		const char *	unit;
	};
	const Case cases[] = {
		{ "Temperature", "State variable or related quantity", 0, QColor(0, 0, 92), "C" },
		{ "FluxHeatConduction", "Flux between elements", 1, QColor(0, 92, 0), "W/m2" },
		{ "FluxRain", "Boundary flux", 2, QColor(0, 92, 0), "kg/m2s" },
		{ "ThermalLoad", "Element-based source/sink", 3, QColor(92, 64, 64), "W/m3" },
		{ "TestInterface", "untranslated quantity type", 4, QColor(Qt::black), "C" },
		{ "TestLoad", "untranslated quantity type", 5, QColor(Qt::black), "W/m2" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		const ZEK::Quantity & q = quantities.firstQuantityWithName(c.name);
		// The bare model, without a sorter, keeps the order of the quantity list, so the position
		// in the list is the row.
		const int row = int(quantities.index(q));
		// The colour cell carries only a background. It has no text and no text colour, which the
		// next two checks confirm.
		EXPECT_EQ(model.index(row, 0).data(Qt::BackgroundRole).value<QColor>().rgba(), q.m_color.toARGB());
		EXPECT_FALSE(model.index(row, 0).data().isValid());
		EXPECT_FALSE(model.index(row, 0).data(Qt::ForegroundRole).isValid());
		EXPECT_EQ(model.index(row, 1).data().toString(), QString(c.typeText));
		// Besides its text the type column gives the type as a number, from which a sort by type
		// can work without depending on the displayed words. The name column has no such value.
		EXPECT_EQ(model.index(row, 1).data(Qt::UserRole).toInt(), c.type);
		EXPECT_EQ(model.index(row, 2).data().toString(), QString(c.name));
		EXPECT_EQ(model.index(row, 3).data().toString(), QString(c.unit));
		EXPECT_EQ(model.index(row, 4).data().toString(), QString::fromStdString(q.m_description));
		for (int col = 1; col < 5; ++col)
			EXPECT_EQ(model.index(row, col).data(Qt::ForegroundRole).value<QColor>(), c.text) << col;
		EXPECT_FALSE(model.index(row, 2).data(Qt::UserRole).isValid());
	}
	// the count is read live
	const int row = int(quantities.index(quantities.firstQuantityWithName("TestLoad")));
	EXPECT_EQ(model.index(row, 1).data(Qt::UserRole + 1).toInt(), 0);
	EXPECT_FALSE(model.index(row, 2).data(Qt::FontRole).isValid());
	// Changed in the settings while the model exists and without telling it. Count and bold font
	// follow at once, so the model must look the value up on each request and keep no copy.
	m_settings->m_frequentlyUsedQuantities["TestLoad"] = 3;
	EXPECT_EQ(model.index(row, 1).data(Qt::UserRole + 1).toInt(), 3);
	EXPECT_EQ(model.index(row, 2).data(Qt::FontRole).value<QFont>().weight(), 75);
}


TEST_F(KorQuantityTableTest, ViewColumnsAndModelReplacement) {
	KorQuantityTableView view(nullptr);
	EXPECT_TRUE(view.isSortingEnabled());
	EXPECT_TRUE(view.alternatingRowColors());
	EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
	EXPECT_EQ(view.selectionMode(), QAbstractItemView::SingleSelection);
	EXPECT_FALSE(view.verticalHeader()->isVisible());
	EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
	view.createQuantityModel();
	// Kept to compare with the sorter of the second call. It must not be dereferenced after that
	// call, which deletes the object.
	QuantitySorter * first = view.quantitySorter();
	ASSERT_NE(first, nullptr);
	EXPECT_TRUE(first->frequentlyUsedFirst());
	EXPECT_EQ(view.model(), first);
	EXPECT_EQ(view.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
	EXPECT_EQ(view.horizontalHeader()->sectionSize(0), view.verticalHeader()->minimumSectionSize());
	// Columns 1 to 3 fit their contents, column 0 has a fixed width, and the description as last
	// column takes the remaining space.
	for (int c = 1; c < 4; ++c)
		EXPECT_EQ(view.horizontalHeader()->sectionResizeMode(c), QHeaderView::ResizeToContents) << c;
	EXPECT_TRUE(view.horizontalHeader()->stretchLastSection());

	view.createQuantityModel();
	EXPECT_NE(view.quantitySorter(), first);
	EXPECT_EQ(view.model(), view.quantitySorter());
	// A repeated call must not pile up objects below the view. No event loop runs in between, so a
	// deferred deletion would still leave two sorters and two models here; both old ones have to
	// be gone immediately.
	EXPECT_EQ(view.findChildren<QuantitySorter *>().size(), 1);
	EXPECT_EQ(view.findChildren<KorQuantityTableModel *>().size(), 1);
}
