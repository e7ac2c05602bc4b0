/*
 * Checks the condition list widget's form on its own, with no construction view passed in and its
 * parts read through ui(). One test compares a fresh widget with the expected action order, texts,
 * sizes and table setup. The other presses Delete in the table while no row is current and watches
 * the remove action.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include "KorAssignmentsTableWidget.h"
#include "KorConditionListWidget.h"
#include "ui_KorConditionListWidget.h"


TEST(KorConditionListWidgetForm, BuildsToolBarTablesAndTexts) {
	KorConditionListWidget w(nullptr, 2, nullptr);
	Ui::KorConditionListWidget * ui = w.ui();
	EXPECT_EQ(w.objectName(), QString("KorConditionListWidget"));
	EXPECT_EQ(w.windowTitle(), QString("Form"));

	QStringList toolBarOrder;
	// A widget placed on a tool bar gets an action of its own; the spacer's has no object name,
	// hence the empty string in the expected order.
	for (const QAction * a : ui->toolBar->actions())
		toolBarOrder << a->objectName();
	EXPECT_EQ(toolBarOrder, QStringList({ "actionAdd", "actionEdit", "actionDuplicate", "actionRemove",
		"actionAssign", "actionAssignLeft", "actionAssignBottom", "actionAssignRight", "actionAssignTop",
		"", "actionToggleAssignmentWindow" }));	// a stretching spacer puts the toggle at the right end
	EXPECT_EQ(ui->actionAdd->text(), QString("Add..."));
	EXPECT_EQ(ui->actionAssignRight->toolTip(), QString("Assign from right"));
	EXPECT_EQ(ui->actionDuplicate->toolTip(), QString("Create a copy of the currently selected definition."));
	EXPECT_FALSE(ui->actionAdd->icon().isNull());
	EXPECT_FALSE(ui->actionToggleAssignmentWindow->icon().isNull());

	EXPECT_EQ(ui->toolBar->iconSize(), QSize(24, 24));
	EXPECT_FALSE(ui->toolBar->isFloatable());
	EXPECT_EQ(ui->toolBar->maximumHeight(), 32);
	EXPECT_EQ(ui->tableWidget->columnCount(), 2);
	EXPECT_EQ(ui->tableWidget->columnWidth(0), 25);
	EXPECT_TRUE(ui->tableWidget->horizontalHeader()->isHidden());
	EXPECT_EQ(ui->tableWidget->selectionBehavior(), QAbstractItemView::SelectRows);
	EXPECT_EQ(ui->splitter->orientation(), Qt::Vertical);
	EXPECT_EQ(ui->splitter->widget(1), ui->assignmentsWidget);
}


TEST(KorConditionListWidgetForm, ToggleStartsOffAndRemoveAnswersTheDeleteKey) {
	KorConditionListWidget w(nullptr, 3, nullptr);
	Ui::KorConditionListWidget * ui = w.ui();
	EXPECT_TRUE(ui->actionToggleAssignmentWindow->isCheckable());
	EXPECT_FALSE(ui->actionToggleAssignmentWindow->isChecked());
	EXPECT_EQ(ui->actionRemove->shortcut(), QKeySequence(Qt::Key_Delete));
	// With this context the shortcut works only while a widget holding the action, or a child of
	// it, has the focus, so the table itself must list the action.
	EXPECT_EQ(ui->actionRemove->shortcutContext(), Qt::WidgetWithChildrenShortcut);
	EXPECT_TRUE(ui->tableWidget->actions().contains(ui->actionRemove));

	int removed = 0;
	QObject::connect(ui->actionRemove, &QAction::triggered, [&]() { ++removed; });
	// Qt matches shortcuts against the active window and its focus widget, so the key press means
	// nothing until the widget is shown, activated and focused.
	w.show();
	QApplication::setActiveWindow(&w);
	ui->tableWidget->setFocus();
	// without a current row there is nothing to remove (with one: see KorConditionListWidgetTest)
	QTest::keyClick(ui->tableWidget, Qt::Key_Delete);
	EXPECT_EQ(removed, 0);
	EXPECT_FALSE(ui->actionRemove->isEnabled());
}
