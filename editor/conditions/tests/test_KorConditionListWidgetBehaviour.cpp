/*
 * Drives the lists of initial, field and contact conditions against the project that the fixture
 * loads. The tests build the widgets first and then call reportAll(), which has them show the
 * project as it stands. They trigger actions or change the current row, and compare the table, the
 * assignments, the undo texts and the recorded highlights. Assigning needs both a current row and
 * a cell selection in the view. Dialogs never wait for a user: the fixture's hook passes them to
 * m_onEdit and fails the test if that is not set.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSplitter>
#include <QTest>

#include <KorvinaTest/ExceptionText.h>

#include "KorUndoModifyBoundaryCond.h"
#include "test_KorConditionListWidgetFixture.h"

using namespace ConditionListTest;
using KORVINA::FieldCond;
using KORVINA::InitialCond;

namespace {

using KorConditionListWidgetTest = ConditionListFixture;

/*! Names in the rows shown in grey italics; every other row must be upright and black. */
QStringList greyNames(KorConditionListWidget & w) {
	// Column 1 holds the names; column 0 is the colour swatch.
	return DockListTest::greyNames(*w.findChild<QTableWidget *>("tableWidget"), 1);
}

using DockListTest::assignState;

using DockListTest::cells;

} // namespace


TEST_F(KorConditionListWidgetTest, ActionsSwatchesAndTipsByType) {
	// The type picks the list: 2 shows the initial, 3 the field and 4 the contact conditions. The
	// expected values stand in row order.
	struct Case {
		int				type;
		QStringList		names;
		QList<QColor>	swatches;
		QStringList		tips;
	};
	const Case cases[] = {
		{ 2, { "Warm", "Damp" }, { QColor("#e00000"), QColor("#5e8deb") }, { "", "" } },
		{ 3, { "Heater [2]", "Rain leak" }, { QColor("#e00000"), QColor("#7fff00") },
			{ "Simple energy source", "Rain penetration source" } },
		{ 4, { "Foil", "Gap" }, { QColor(Qt::white), QColor(Qt::white) }, { "", "" } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.type);
		KorConditionListWidget w(nullptr, c.type, m_view.get());
		reportAll();
		EXPECT_EQ(names(w), c.names);
		for (int row = 0; row < table(w)->rowCount(); ++row) {
			EXPECT_EQ(table(w)->item(row, 0)->background().color(), c.swatches[row]) << row;
			// A cell that cannot be selected keeps its own background when the row is selected, so
			// the swatch colour stays visible.
			EXPECT_FALSE(table(w)->item(row, 0)->flags() & Qt::ItemIsSelectable);
			EXPECT_FALSE(table(w)->item(row, 1)->flags() & Qt::ItemIsEditable);
			EXPECT_EQ(table(w)->item(row, 1)->toolTip(), c.tips[row]) << row;
		}
		// A contact condition belongs to one side of the selected block, so its list offers four
		// side actions in place of the plain Assign.
		const bool contact = c.type == 4;
		EXPECT_EQ(action(w, "actionAssign")->isVisible(), !contact);
		for (const char * side : { "actionAssignLeft", "actionAssignRight", "actionAssignBottom", "actionAssignTop" })
			EXPECT_EQ(action(w, side)->isVisible(), contact) << side;
	}

	// the other swatches of the two coloured lists
	KorConditionListWidget fcList(nullptr, 3, m_view.get());
	KorConditionListWidget icList(nullptr, 2, m_view.get());
	// One condition per type, with the enum value as index, so row t shows the swatch and tip of
	// type t. Both lists already exist and take the change from the single reportAll() below.
	project().m_conditions.m_fieldConditions.resize(FieldCond::NUM_FT);
	for (int t = 0; t < FieldCond::NUM_FT; ++t)
		project().m_conditions.m_fieldConditions[size_t(t)].m_type = FieldCond::condition_t(t);
	project().m_conditions.m_initialConditions.resize(InitialCond::NUM_IT);
	for (int t = 0; t < InitialCond::NUM_IT; ++t)
		project().m_conditions.m_initialConditions[size_t(t)].m_type = InitialCond::condition_t(t);
	reportAll();
	QStringList fcColors, icColors;
	for (int row = 0; row < FieldCond::NUM_FT; ++row)
		fcColors << table(fcList)->item(row, 0)->background().color().name();
	for (int row = 0; row < InitialCond::NUM_IT; ++row)
		icColors << table(icList)->item(row, 0)->background().color().name();
	// The whole list is compared: a type added to FieldCond makes fcColors longer and fails here
	// until its colour is entered.
	EXPECT_EQ(fcColors, QStringList({ "#e00000", "#0000d5", "#8c0098", "#1ac2f3", "#5e8deb", "#df8e2d", "#442222",
		"#7fff00", "#e00000", "#0000d5", "#e00000" }));
	// Only the first ten rows are compared; rows after them do not affect the result.
	EXPECT_EQ(icColors.mid(0, 10), QStringList({ "#e00000", "#0000d5", "#0000d5", "#0000d5", "#5e8deb", "#0000d5",
		"#442222", "#aaaaaa", "#aaaaaa", "#aaaaaa" }));
	EXPECT_EQ(table(fcList)->item(9, 1)->toolTip(), QString("Water convection source"));
}


TEST_F(KorConditionListWidgetTest, AssignActionsFollowRowAndSelection) {
	KorConditionListWidget kcList(nullptr, 4, m_view.get());
	KorConditionListWidget fcList(nullptr, 3, m_view.get());
	reportAll();

	// without a current row nothing can be assigned
	m_view->selectCells(cells(3, 1, 5, 2));
	// The state has one place each for Assign, left, right, bottom and top, in that order: a
	// letter if the action can be used, a dash if not.
	EXPECT_EQ(assignState(kcList), QString("-----"));
	table(kcList)->setCurrentCell(0, 1);
	table(fcList)->setCurrentCell(0, 1);

	struct Case {
		ZEK::rectangle<unsigned int>	rect;
		const char *					state;	// contact list (Assign is hidden there); the field list shows "A----"
	};
	// cells() takes left, bottom, right and top, counted from 0 on the grid of 7 columns and 4
	// rows. A side is offered if all neighbour cells along it exist and are filled. For (3, 1, 5,
	// 2) the neighbours are columns 2 and 6 over rows 1 to 2, and rows 0 and 3 over columns 3 to
	// 5; only (6, 2) is empty, so just R is missing.
	const Case cases[] = {
		{ cells(3, 1, 5, 2), "-L-BT" },	// cell (6, 2) beyond the right side is empty
		{ cells(3, 1, 3, 1), "-LRBT" },
		{ cells(0, 0, 1, 0), "--R-T" },	// the grid's left and bottom edge
		{ cells(6, 3, 6, 3), "-L---" },	// grid edge right and top, the empty cell (6, 2) below
		{ cells(5, 2, 5, 2), "-L-BT" },	// right neighbour empty
	};
	for (const Case & c : cases) {
		m_view->selectCells(c.rect);
		EXPECT_EQ(assignState(kcList), QString(c.state)) << c.rect;
		EXPECT_EQ(assignState(fcList), QString("A----")) << c.rect;
	}
	// The last case left actions enabled in both lists, so this also shows that losing the
	// selection switches them off again.
	m_view->selectCells(cells(9, 9, 9, 9));	// beyond the grid: no selection
	EXPECT_EQ(assignState(kcList), QString("-----"));
	EXPECT_EQ(assignState(fcList), QString("-----"));
}


TEST_F(KorConditionListWidgetTest, AssignFromLeftKeepsTheSelectionAndAppendsEachTime) {
	KorConditionListWidget w(nullptr, 4, m_view.get());
	reportAll();
	table(w)->setCurrentCell(0, 1);
	EXPECT_EQ(greyNames(w), QStringList({ "Foil" }));	// "Gap" is named by a boundary condition
	m_view->selectCells(cells(3, 1, 5, 2));
	const size_t before = project().m_assignments.m_assignments.size();

	action(w, "actionAssignLeft")->trigger();
	ASSERT_EQ(project().m_assignments.m_assignments.size(), before + 1);
	// This refers into the vector, and the next assignment may move its elements. It must not be
	// read after another action is triggered; the loop below fetches back() anew each time.
	const Assignment & a = project().m_assignments.m_assignments.back();
	EXPECT_EQ(a.m_type, Assignment::AT_ContactCondition);
	EXPECT_EQ(a.m_reference, "Foil");
	EXPECT_EQ(a.m_location, Assignment::AL_Left);
	const unsigned int range[] = { a.m_range.m_left, a.m_range.m_bottom, a.m_range.m_back,
		a.m_range.m_right, a.m_range.m_top, a.m_range.m_front };
	// Assigning from the left keeps rows 1 to 2 and collapses columns 3 to 5 to column 3: left 3,
	// bottom 1, back 0, right 3, top 2, front 0.
	EXPECT_EQ(std::vector<unsigned int>(range, range + 6), std::vector<unsigned int>({ 3, 1, 0, 3, 2, 0 }));
	EXPECT_EQ(undoTexts(), QStringList({ "Assigned resistance (contact condition) 'Foil'" }));
	// the selection is back after the view's rebuild, so the next side can be assigned at once
	EXPECT_EQ(m_view->selectionRect(), cells(3, 1, 5, 2));
	EXPECT_EQ(assignState(w), QString("-L-BT"));
	EXPECT_TRUE(greyNames(w).isEmpty());

	// the other sides collapse the range to the side's row or column; nothing checks for repeats
	struct Case { const char * action; Assignment::location_t location; unsigned int l, b, r, t; };
	// Top collapses rows 1 to 2 to row 2 and bottom to row 1, while columns 3 to 5 stay. The last
	// entry repeats the one before it and must still add an assignment.
	const Case cases[] = {
		{ "actionAssignTop", Assignment::AL_Top, 3, 2, 5, 2 },
		{ "actionAssignBottom", Assignment::AL_Bottom, 3, 1, 5, 1 },
		{ "actionAssignBottom", Assignment::AL_Bottom, 3, 1, 5, 1 },
	};
	for (const Case & c : cases) {
		action(w, c.action)->trigger();
		const Assignment & b = project().m_assignments.m_assignments.back();
		EXPECT_EQ(b.m_location, c.location) << c.action;
		EXPECT_EQ(b.m_range.m_left, c.l);
		EXPECT_EQ(b.m_range.m_bottom, c.b);
		EXPECT_EQ(b.m_range.m_right, c.r);
		EXPECT_EQ(b.m_range.m_top, c.t);
	}
	// One assignment from the left and three from the loop, the repeated one included.
	EXPECT_EQ(project().m_assignments.m_assignments.size(), before + 4);

	// a field condition covers the whole block
	KorConditionListWidget fcList(nullptr, 3, m_view.get());
	reportAll();
	table(fcList)->setCurrentCell(0, 1);
	// The project assigns only "Rain leak" so far, so "Heater [2]" is grey until the assignment
	// below uses it.
	EXPECT_EQ(greyNames(fcList), QStringList({ "Heater [2]" }));
	m_view->selectCells(cells(3, 1, 5, 2));
	action(fcList, "actionAssign")->trigger();
	const Assignment & f = project().m_assignments.m_assignments.back();
	EXPECT_EQ(f.m_location, Assignment::AL_Element);
	EXPECT_EQ(f.m_reference, "Heater [2]");
	EXPECT_EQ(f.m_range.m_left, 3u);
	EXPECT_EQ(f.m_range.m_right, 5u);
	EXPECT_EQ(f.m_range.m_bottom, 1u);
	EXPECT_EQ(f.m_range.m_top, 2u);
	EXPECT_EQ(undoTexts().last(), QString("Assigned source/sink (field condition) 'Heater [2]'"));
	EXPECT_TRUE(greyNames(fcList).isEmpty());
}


TEST_F(KorConditionListWidgetTest, SelectingAndClickingHighlightTheConditionsAssignments) {
	// With the fixture's assignment of cell (2, 2), "Rain leak" now has two field-condition
	// assignments, the second starting at column 4. The initial-condition assignment shares the
	// name and must be kept out by its type.
	project().m_assignments.m_assignments.push_back(assignment(Assignment::AT_FieldCondition, "Rain leak", 4, 0, 4, 3));
	project().m_assignments.m_assignments.push_back(assignment(Assignment::AT_InitialCondition, "Rain leak", 0, 0, 1, 1));
	KorConditionListWidget w(nullptr, 3, m_view.get());
	reportAll();
	// Drops whatever the refill may have recorded, so that the sizes below count only the row
	// changes.
	m_app.m_highlights.clear();

	table(w)->setCurrentCell(1, 1);
	ASSERT_EQ(m_app.m_highlights.size(), 1u);
	ASSERT_EQ(m_app.m_highlights.back().size(), 2u);	// only the field-condition assignments
	EXPECT_EQ(m_app.m_highlights.back()[1].m_range.m_left, 4u);

	table(w)->setCurrentCell(0, 1);
	// Row 0 has no assignments, yet an empty list is sent; without it the marks of row 1 would
	// remain in the view.
	EXPECT_TRUE(m_app.m_highlights.back().empty());

	// a click on the row that is current already highlights again
	table(w)->setCurrentCell(1, 1);
	m_app.m_highlights.clear();
	// The row needs a place on screen to be hit. Clicks go to the viewport because
	// visualItemRect() gives its coordinates.
	w.resize(300, 300);
	w.show();
	QTest::mouseClick(table(w)->viewport(), Qt::LeftButton, Qt::NoModifier,
		table(w)->visualItemRect(table(w)->item(1, 1)).center());
	ASSERT_EQ(m_app.m_highlights.size(), 1u);
	EXPECT_EQ(m_app.m_highlights.back().size(), 2u);
}


TEST_F(KorConditionListWidgetTest, AddAndDuplicateNameUniquely) {
	KorConditionListWidget w(nullptr, 3, m_view.get());
	reportAll();
	answer(false);
	action(w, "actionAdd")->trigger();
	// A cancelled dialog must leave no undo step behind.
	EXPECT_EQ(m_app.m_undoStack.count(), 0);

	answer(true);
	action(w, "actionAdd")->trigger();
	action(w, "actionAdd")->trigger();
	table(w)->setCurrentCell(0, 1);
	action(w, "actionDuplicate")->trigger();	// "Heater [2]" proposes the free "Heater"
	// The second add finds "New field condition" taken and goes on to "[2]". The duplicate drops
	// the suffix of "Heater [2]" first, and as "Heater" is free it needs no number.
	EXPECT_EQ(names(w), QStringList({ "Heater [2]", "Rain leak", "New field condition", "New field condition [2]", "Heater" }));
	EXPECT_EQ(undoTexts(), QStringList({ "New field condition added", "New field condition added", "New field condition added" }));
	EXPECT_EQ(table(w)->currentRow(), 4);
	// the copy keeps the type of its original
	EXPECT_EQ(project().m_conditions.m_fieldConditions.back().m_type, FieldCond::FT_EnergySource);

	// edit with the row as index (the rain fraction the record lacks typed in: a change to push)
	m_onEdit = [](QDialog & d) {
		d.findChild<QLineEdit *>("lineEditRainSourceFraction")->setText("0.02");
		return static_cast<int>(QDialog::Accepted);
	};
	table(w)->setCurrentCell(1, 1);
	emit table(w)->cellDoubleClicked(1, 1);
	EXPECT_EQ(undoTexts().last(), QString("Modify field condition"));
	// One cancelled add, two accepted adds, one duplicate and this edit make five dialogs.
	EXPECT_EQ(m_edits, 5);
	EXPECT_EQ(project().m_conditions.m_fieldConditions[1].m_para[FieldCond::FP_RainFraction].value, 0.02);
}


TEST_F(KorConditionListWidgetTest, AddingAContactConditionWaitsForTheMaterialDatabase) {
	KorConditionListWidget w(nullptr, 4, m_view.get());
	KorConditionListWidget icList(nullptr, 2, m_view.get());
	reportAll();
	// Makes the fixture's waitForMaterialDBThread() return false. No dialog answer is set yet, so
	// a dialog opened in spite of that would fail the test.
	m_app.m_databaseRead = false;
	action(w, "actionAdd")->trigger();	// the wait is aborted: no dialog, nothing pushed
	EXPECT_EQ(m_app.m_waits, 1);
	EXPECT_EQ(m_edits, 0);
	EXPECT_EQ(m_app.m_undoStack.count(), 0);

	m_app.m_databaseRead = true;
	answer(true);
	action(w, "actionAdd")->trigger();
	EXPECT_EQ(m_app.m_waits, 2);
	EXPECT_EQ(names(w).last(), QString("New contact condition"));
	EXPECT_EQ(undoTexts(), QStringList({ "New contact condition added" }));

	// duplicates and the other lists do not wait
	table(w)->setCurrentCell(0, 1);
	action(w, "actionDuplicate")->trigger();
	action(icList, "actionAdd")->trigger();
	EXPECT_EQ(m_app.m_waits, 2);
	// "Foil" itself is taken, so the copy gets a number, unlike "Heater" in the test above.
	EXPECT_EQ(names(w).last(), QString("Foil [2]"));
	EXPECT_EQ(names(icList).last(), QString("New initial condition"));
	EXPECT_EQ(undoTexts().last(), QString("New initial condition added"));
}


TEST_F(KorConditionListWidgetTest, RemoveTakesTheAssignmentsAlong) {
	// Together with the fixture's assignment of "Warm" this makes the two rows expected in the
	// assignments table.
	project().m_assignments.m_assignments.push_back(assignment(Assignment::AT_InitialCondition, "Damp", 1, 1, 1, 1));
	KorConditionListWidget w(nullptr, 2, m_view.get());
	reportAll();
	QTableWidget * assignmentsTable = w.findChild<QTableWidget *>("tableWidgetAssignments");
	ASSERT_NE(assignmentsTable, nullptr);
	EXPECT_EQ(assignmentsTable->rowCount(), 2);

	w.show();
	QApplication::setActiveWindow(&w);
	table(w)->setCurrentCell(0, 1);
	table(w)->setFocus();
	m_app.m_highlights.clear();
	QTest::keyClick(table(w), Qt::Key_Delete);	// removes "Warm" and its assignment
	EXPECT_EQ(names(w), QStringList({ "Damp" }));
	EXPECT_EQ(assignmentsTable->rowCount(), 1);
	EXPECT_EQ(undoTexts(), QStringList({ "Removed definition 'Warm' of type 'Initial Condition'" }));
	// the row that moved up is current and highlighted
	EXPECT_EQ(table(w)->currentRow(), 0);
	ASSERT_FALSE(m_app.m_highlights.empty());
	ASSERT_EQ(m_app.m_highlights.back().size(), 1u);
	EXPECT_EQ(m_app.m_highlights.back()[0].m_reference, "Damp");

	// "Damp" is already current after the first removal, so no row has to be chosen. The emptied
	// list leaves nothing to edit or remove, which disables both actions.
	action(w, "actionRemove")->trigger();
	EXPECT_EQ(table(w)->rowCount(), 0);
	EXPECT_FALSE(action(w, "actionEdit")->isEnabled());
	EXPECT_FALSE(action(w, "actionRemove")->isEnabled());
	EXPECT_EQ(assignmentsTable->rowCount(), 0);
}


TEST_F(KorConditionListWidgetTest, InvalidRowsAreRefused) {
	KorConditionListWidget w(nullptr, 3, m_view.get());
	reportAll();
	// The row carried by the signal is used as the index, so -1 reaches the range check, which
	// throws before a dialog opens.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { emit table(w)->cellDoubleClicked(-1, 1); }),
		"Field condition index -1 out of range.|[KorConditionListWidget::on_actionEdit_triggered]");
	EXPECT_EQ(m_edits, 0);

	// an assign action left enabled while the list shrinks reads no row beyond the list
	table(w)->setCurrentCell(1, 1);
	m_view->selectCells(cells(0, 0, 0, 0));
	ASSERT_TRUE(action(w, "actionAssign")->isEnabled());
	// The project is changed without reportAll(), so the table still has row 1 as its current row
	// while only the record at index 0 is left.
	project().m_conditions.m_fieldConditions.pop_back();
	const size_t before = project().m_assignments.m_assignments.size();
	action(w, "actionAssign")->trigger();
	EXPECT_EQ(project().m_assignments.m_assignments.size(), before);
}


TEST_F(KorConditionListWidgetTest, ToggleShowsOrCollapsesTheAssignmentTable) {
	KorConditionListWidget w(nullptr, 2, m_view.get());
	w.resize(300, 400);
	w.show();
	QSplitter * splitter = w.findChild<QSplitter *>("splitter");
	w.setAssignmentWindowVisible(false);
	EXPECT_EQ(splitter->sizes().at(1), 0);
	EXPECT_FALSE(action(w, "actionToggleAssignmentWindow")->isChecked());
	action(w, "actionToggleAssignmentWindow")->trigger();
	EXPECT_TRUE(action(w, "actionToggleAssignmentWindow")->isChecked());
	const QList<int> sizes = splitter->sizes();
	EXPECT_GT(sizes.at(1), 0);
	// The list gets about three fifths of the height, for example 210 of 350 pixels; the tolerance
	// leaves room for rounding.
	EXPECT_NEAR(double(sizes.at(0)) / (sizes.at(0) + sizes.at(1)), 0.6, 0.05);
	action(w, "actionToggleAssignmentWindow")->trigger();
	EXPECT_EQ(splitter->sizes().at(1), 0);
}


TEST_F(KorConditionListWidgetTest, ContactUseMarksFollowTheBoundaryConditions) {
	KorConditionListWidget w(nullptr, 4, m_view.get());
	reportAll();
	EXPECT_EQ(greyNames(w), QStringList({ "Foil" }));
	// A copy is changed, not the project's record, so that the change goes through the undo stack
	// and can be taken back. "Outside" names one contact condition, so moving it from "Gap" to
	// "Foil" swaps the grey mark, and the list follows both the push and the undo without
	// reportAll().
	KORVINA::BoundaryCond bc = project().m_conditions.m_boundaryConditions[0];
	bc.m_contactConditionName = "Foil";
	KorUndoModifyBoundaryCond::createUndoAction(0, bc);
	EXPECT_EQ(greyNames(w), QStringList({ "Gap" }));
	m_app.m_undoStack.undo();
	EXPECT_EQ(greyNames(w), QStringList({ "Foil" }));
}
