/*
 * Drives a list widget in its two variants, boundary conditions (second constructor argument
 * false) and climate conditions (true), and checks the table, the project lists and the undo stack
 * after each action. The fixture loads a scratch copy of an example project. A list is filled when
 * the project handler reports a modification, so tests that change the project directly must call
 * reportAll() or setModified() before they look at rows. Edit dialogs are answered through a hook
 * that answer() configures, and m_proposed collects the names they offered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/DockListTestSupport.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorCCBCListWidget.h"
#include "KorProjectHandler.h"

namespace fs = std::filesystem;
using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

// Conditions differ in name only: all are a constant temperature of 20 C, which is enough for
// tests that look at rows, names and use marks.
ClimateCond climateCond(const char * name) {
	ClimateCond cc;
	cc.m_name = name;
	cc.m_type = ClimateCond::CT_Temperature;
	cc.m_kind = ClimateCond::CK_Constant;
	cc.m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 20, "C");
	return cc;
}

// The type comes in as a plain int so that a loop can run over the type numbers, including NUM_BT,
// which stands for no type. The kind keeps its default unless a test sets it.
BoundaryCond boundaryCond(const char * name, int type) {
	BoundaryCond bc;
	bc.m_name = name;
	bc.m_type = static_cast<BoundaryCond::condition_t>(type);
	return bc;
}

/*! The example project (interfaces Outside and Inside naming OutsideHeat and InsideHeat, whose
	climate references name OutsideTemperature and RoomTemperature) and the two lists. The modal
	run of every edit dialog is answered by m_onEdit (without it: the test fails), which sees the
	dialog and returns its result. */
class KorCCBCListWidgetTest : public ::testing::Test {
protected:
	// Works on a copy in the scratch directory so that the example in the source tree stays as it
	// is. A failed ASSERT here keeps the test body from running on an invalid project.
	void SetUp() override {
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		// The hook lives outside the fixture and captures it, so it has to be set anew for each
		// test to reach the current m_onEdit and m_edits.
		Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
			if (!m_onEdit) {
				ADD_FAILURE() << "unexpected edit dialog";
				// A non-fatal failure plus a cancelled dialog lets the widget code return
				// normally. The cast makes both return statements of the lambda yield int, as
				// return type deduction demands.
				return static_cast<int>(QDialog::Rejected);
			}
			// Counts answered dialogs only; an unexpected one has already failed the test.
			++m_edits;
			return m_onEdit(d);
		};
	}

	/*! Answers every edit dialog with OK (the name typed when given) or Cancel, recording the
		name the dialog proposed. */
	void answer(bool ok, const QString & typedName = QString()) {
		// The arguments are captured by value because the lambda is called long after answer() has
		// returned.
		m_onEdit = [this, ok, typedName](QDialog & d) {
			QLineEdit * name = d.findChild<QLineEdit *>("lineEditName");
			// Recorded before any text is typed, so m_proposed holds what the widget suggested and
			// not the answer.
			m_proposed << (name != nullptr ? name->text() : QString("<no name field>"));
			// A null string means "leave the proposal", while an empty but non-null string would
			// be typed into the field.
			if (name != nullptr && !typedName.isNull())
				name->setText(typedName);
			return static_cast<int>(ok ? QDialog::Accepted : QDialog::Rejected);
		};
	}

	KORVINA::Project & project() { return m_handler.project(); }
	// Stands in for the notification that an undo command would cause when a test has changed the
	// project vectors by hand.
	void reportAll() { m_handler.setModified(KorProjectHandler::AllModified, nullptr); }
	static QTableWidget * table(KorCCBCListWidget & w) { return w.findChild<QTableWidget *>("tableWidget"); }
	static QAction * action(KorCCBCListWidget & w, const char * name) { return w.findChild<QAction *>(name); }
	// Reads column 1, where the names are; column 0 holds the colour swatch and has no text.
	static QStringList names(KorCCBCListWidget & w) {
		QStringList n;
		for (int i = 0; i < table(w)->rowCount(); ++i)
			n << table(w)->item(i, 1)->text();
		return n;
	}
	// An unused row is italic and grey, a used one upright and black. A mixture such as italic
	// black makes both flags false, so the EXPECT_NE reports a half-applied style instead of
	// letting it count as used.
	static bool looksUnused(KorCCBCListWidget & w, int row) {
		const QTableWidgetItem * item = table(w)->item(row, 1);
		const bool grey = item->font().italic() && item->foreground().color() == QColor(128, 128, 128);
		const bool black = !item->font().italic() && item->foreground().color() == QColor(Qt::black);
		EXPECT_NE(grey, black) << row;
		return grey;
	}
	// Edit, duplicate and remove all need a current row, so the three must agree; the state of
	// edit is returned for all of them.
	static bool rowActionsEnabled(KorCCBCListWidget & w) {
		const bool edit = action(w, "actionEdit")->isEnabled();
		EXPECT_EQ(action(w, "actionDuplicate")->isEnabled(), edit);
		EXPECT_EQ(action(w, "actionRemove")->isEnabled(), edit);
		return edit;
	}
	QStringList undoTexts() { return DockListTest::undoTexts(m_app.m_undoStack); }

	// Declared first and therefore destroyed last, after the handler that loaded the project from
	// this directory.
	KorvinaTest::ScratchDir				m_dir;
	EditorTest::TestAppInterface		m_app;
	KorProjectHandler					m_handler;
	std::function<int(QDialog &)>		m_onEdit;
	// Grows over the whole test, cancelled dialogs included; answer() does not clear it.
	QStringList							m_proposed;
	int									m_edits = 0;
};

} // namespace


TEST_F(KorCCBCListWidgetTest, FormActionsAndEmptyStart) {
	KorCCBCListWidget w(nullptr, false);
	QStringList order;
	for (const QAction * a : w.findChild<QToolBar *>("toolBar")->actions())
		order << a->objectName();
	EXPECT_EQ(order, QStringList({ "actionAdd", "actionEdit", "actionDuplicate", "actionRemove" }));
	EXPECT_EQ(action(w, "actionAdd")->toolTip(), QString("Adds a new definition"));
	EXPECT_EQ(action(w, "actionEdit")->toolTip(), QString("Edits currently selected condition"));
	for (const char * name : { "actionAdd", "actionEdit", "actionDuplicate", "actionRemove" })
		EXPECT_FALSE(action(w, name)->icon().isNull()) << name;
	// With this context the shortcut works while the focus is in a widget that owns the action or
	// in one of its children. The table must therefore own the action too, or Delete would do
	// nothing while a row has the focus.
	EXPECT_EQ(action(w, "actionRemove")->shortcut(), QKeySequence(Qt::Key_Delete));
	EXPECT_EQ(action(w, "actionRemove")->shortcutContext(), Qt::WidgetWithChildrenShortcut);
	EXPECT_TRUE(table(w)->actions().contains(action(w, "actionRemove")));
	EXPECT_EQ(table(w)->columnCount(), 2);
	EXPECT_EQ(table(w)->columnWidth(0), 25);
	EXPECT_TRUE(table(w)->horizontalHeader()->isHidden());
	EXPECT_EQ(table(w)->selectionBehavior(), QAbstractItemView::SelectRows);

	// empty until the first report, then a pure view of the project list
	EXPECT_EQ(table(w)->rowCount(), 0);
	EXPECT_FALSE(rowActionsEnabled(w));
	reportAll();
	EXPECT_EQ(names(w), QStringList({ "OutsideHeat", "InsideHeat" }));
	// Filling the table makes no row current, so the row actions stay disabled until one is
	// chosen.
	EXPECT_FALSE(rowActionsEnabled(w));
	table(w)->setCurrentCell(1, 1);
	EXPECT_TRUE(rowActionsEnabled(w));
	// A name cannot be typed over in its cell; a rename has to pass through the edit dialog and so
	// through the undo stack.
	EXPECT_FALSE(table(w)->item(1, 1)->flags() & Qt::ItemIsEditable);
}


TEST_F(KorCCBCListWidgetTest, SwatchesByTypeAndUseMarks) {
	KORVINA::Project & p = project();
	const char * const bcNames[] = { "Heat", "Vapour", "Rain", "Short", "Long", "Water", "Air", "VOC", "Salt", "None" };
	p.m_conditions.m_boundaryConditions.clear();
	// The loop includes NUM_BT, giving ten rows in which the row number equals the type number and
	// the last one has no valid type.
	for (int type = 0; type <= BoundaryCond::NUM_BT; ++type)
		p.m_conditions.m_boundaryConditions.push_back(boundaryCond(bcNames[type], type));
	// Rows 0 and 2 become used. On the other interface "heat" differs in case and "Air " has a
	// trailing blank, so neither adds a use, and row 6 stays unused.
	p.m_conditions.m_interfaces[0].m_bcReferences = { "Rain", "Heat" };
	p.m_conditions.m_interfaces[1].m_bcReferences = { "heat", "Air " };	// exact names only
	// Vapour is itself named by no interface, yet its reference is enough to mark the climate
	// condition Outside as used.
	p.m_conditions.m_boundaryConditions[1].m_ccReferences[ClimateCond::CT_Temperature] = "Outside";

	KORVINA::FieldCond fc;
	fc.m_name = "Source";
	// A field condition counts as a user as well, which leaves "Unused" as the one climate
	// condition without a reference.
	fc.m_ccReferences[ClimateCond::CT_HeatFlux] = "Ground";
	p.m_conditions.m_fieldConditions = { fc };
	p.m_conditions.m_climateConditions = { climateCond("Outside"), climateCond("Ground"), climateCond("Unused") };

	KorCCBCListWidget bcList(nullptr, false);
	KorCCBCListWidget ccList(nullptr, true);
	reportAll();

	// Indexed by type number. Short and Long share yellow, and the row without a valid type is
	// white.
	const QColor swatches[] = { QColor(Qt::red), QColor("lightskyblue"), QColor("royalblue"), QColor(Qt::yellow),
		QColor(Qt::yellow), QColor(Qt::darkBlue), QColor("aliceblue"), QColor("lime"), QColor("orchid"), QColor(Qt::white) };
	ASSERT_EQ(table(bcList)->rowCount(), 10);
	for (int row = 0; row < 10; ++row) {
		SCOPED_TRACE(bcNames[row]);
		EXPECT_EQ(table(bcList)->item(row, 0)->background().color(), swatches[row]);
		EXPECT_EQ(table(bcList)->item(row, 0)->background().style(), Qt::SolidPattern);
		EXPECT_EQ(table(bcList)->item(row, 0)->text(), QString());
		EXPECT_EQ(looksUnused(bcList, row), row != 0 && row != 2);
	}

	EXPECT_EQ(names(ccList), QStringList({ "Outside", "Ground", "Unused" }));
	for (int row = 0; row < 3; ++row) {
		// Climate conditions have no colour by type; their swatch stays white whether they are
		// used or not.
		EXPECT_EQ(table(ccList)->item(row, 0)->background().color(), QColor(Qt::white));
		EXPECT_EQ(looksUnused(ccList, row), row == 2) << row;
	}
}


TEST_F(KorCCBCListWidgetTest, RebuildsOnTheModificationsThatConcernIt) {
	KorCCBCListWidget bcList(nullptr, false);
	KorCCBCListWidget ccList(nullptr, true);
	reportAll();
	KORVINA::Project & p = project();
	// Both additions bypass the handler, so the tables still show two rows and can reach three
	// only by rebuilding.
	p.m_conditions.m_boundaryConditions.push_back(boundaryCond("Later", 1));
	p.m_conditions.m_climateConditions.push_back(climateCond("Later"));

	// The two numbers are the arguments of setModified(). The second travels as a pointer value,
	// hence intptr_t.
	struct Case { int type; intptr_t data; bool climateRebuilds; bool boundaryRebuilds; };
	// The boundary list rebuilds on a change to whatever list is reported here, the climate list
	// only for boundary and climate conditions. A grid change concerns neither, and definition or
	// whole-project changes concern both.
	const Case cases[] = {
		{ KorProjectHandler::ListItemAdded, KorProjectHandler::ScheduleList, false, true },
		{ KorProjectHandler::ListItemModified, KorProjectHandler::OutputGridList, false, true },
		{ KorProjectHandler::GridModified, 0, false, false },
		{ KorProjectHandler::ListItemRemoved, KorProjectHandler::BoundaryConditionList, true, true },
		{ KorProjectHandler::ListItemAdded, KorProjectHandler::ClimateConditionList, true, true },
		{ KorProjectHandler::DefinitionModified, 3, true, true },
		{ KorProjectHandler::AllModified, 0, true, true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.data));
		// Emptying the tables makes a skipped rebuild visible: the count stays 0, while a rebuild
		// brings back the two example rows and "Later".
		table(bcList)->setRowCount(0);
		table(ccList)->setRowCount(0);
		m_handler.setModified(c.type, reinterpret_cast<void *>(c.data));
		EXPECT_EQ(table(ccList)->rowCount(), c.climateRebuilds ? 3 : 0);
		EXPECT_EQ(table(bcList)->rowCount(), c.boundaryRebuilds ? 3 : 0);
	}

	// an interface that starts to name a boundary condition is a definition modification
	EXPECT_TRUE(looksUnused(bcList, 2));
	// Changes the use of row 2 without touching the boundary condition itself; the list must still
	// work out the mark again.
	p.m_conditions.m_interfaces[0].m_bcReferences.push_back("Later");
	m_handler.setModified(KorProjectHandler::DefinitionModified, reinterpret_cast<void *>(5));
	EXPECT_FALSE(looksUnused(bcList, 2));
}


TEST_F(KorCCBCListWidgetTest, AddProposesUniqueNamesAndSelectsTheNewRow) {
	KorCCBCListWidget ccList(nullptr, true);
	KorCCBCListWidget bcList(nullptr, false);
	reportAll();

	// The cancelled run still records a proposal. As nothing was created, the same name is free
	// for the next run.
	answer(false);
	action(ccList, "actionAdd")->trigger();
	EXPECT_EQ(m_app.m_undoStack.count(), 0);	// cancelled: nothing pushed

	answer(true);
	action(ccList, "actionAdd")->trigger();
	action(ccList, "actionAdd")->trigger();
	action(bcList, "actionAdd")->trigger();
	action(bcList, "actionAdd")->trigger();
	// The first entry is the cancelled dialog, the second the accepted one. After that the plain
	// name is taken and the number starts at 2.
	EXPECT_EQ(m_proposed, QStringList({ "New climate data", "New climate data", "New climate data [2]",
		"New boundary condition", "New boundary condition [2]" }));
	EXPECT_EQ(undoTexts(), QStringList({ "Created climate condition 'New climate data'",
		"Created climate condition 'New climate data [2]'", "Created boundary condition 'New boundary condition'",
		"Created boundary condition 'New boundary condition [2]'" }));
	EXPECT_EQ(names(ccList).last(), QString("New climate data [2]"));
	// The example holds two conditions in either list, so the second new one is row 3, and it
	// becomes the current row.
	EXPECT_EQ(table(ccList)->currentRow(), 3);
	EXPECT_EQ(table(bcList)->currentRow(), 3);
	EXPECT_TRUE(rowActionsEnabled(bcList));
	EXPECT_EQ(project().m_conditions.m_boundaryConditions[3].m_name, "New boundary condition [2]");
}


TEST_F(KorCCBCListWidgetTest, DuplicateProposesTheBaseNameOrTheNextFreeNumber) {
	KorCCBCListWidget bcList(nullptr, false);
	std::vector<BoundaryCond> & bcs = project().m_conditions.m_boundaryConditions;
	// The number is stripped before a free name is sought: "Outside [3]" has the base "Outside",
	// which no condition holds yet.
	bcs = { boundaryCond("Outside [3]", 0) };
	bcs[0].m_kind = BoundaryCond::BK_Exchange;
	reportAll();
	answer(true);
	table(bcList)->setCurrentCell(0, 1);
	action(bcList, "actionDuplicate")->trigger();
	EXPECT_EQ(m_proposed, QStringList({ "Outside" }));
	EXPECT_EQ(undoTexts(), QStringList({ "Created boundary condition 'Outside'" }));
	EXPECT_EQ(table(bcList)->currentRow(), 1);

	// Now the base name and the numbers 2 and 3 are all taken, in the order [3], [2], plain, so
	// the search must go on to 4 whatever the row order.
	bcs.insert(bcs.begin() + 1, boundaryCond("Outside [2]", 0));
	reportAll();
	table(bcList)->setCurrentCell(0, 1);
	action(bcList, "actionDuplicate")->trigger();
	EXPECT_EQ(m_proposed.last(), QString("Outside [4]"));
	EXPECT_EQ(names(bcList).last(), QString("Outside [4]"));

	KorCCBCListWidget ccList(nullptr, true);
	reportAll();
	// Row 1 is RoomTemperature. It has no number of its own and its base name is taken by itself,
	// so the copy gets 2.
	table(ccList)->setCurrentCell(1, 1);
	action(ccList, "actionDuplicate")->trigger();
	EXPECT_EQ(m_proposed.last(), QString("RoomTemperature [2]"));
}


TEST_F(KorCCBCListWidgetTest, EditPushesTheModificationOfTheRow) {
	KorCCBCListWidget bcList(nullptr, false);
	reportAll();
	answer(false);
	table(bcList)->setCurrentCell(1, 1);
	action(bcList, "actionEdit")->trigger();
	EXPECT_EQ(m_proposed, QStringList({ "InsideHeat" }));
	EXPECT_EQ(m_app.m_undoStack.count(), 0);

	answer(true, "Room side");
	// Emitted for column 0 to show that a double click on the swatch opens the same dialog as one
	// on the name.
	emit table(bcList)->cellDoubleClicked(1, 0);
	EXPECT_EQ(undoTexts(), QStringList({ "Modify boundary condition" }));
	EXPECT_EQ(names(bcList), QStringList({ "OutsideHeat", "Room side" }));
	// the renamed condition is still named by its interface
	EXPECT_EQ(project().m_conditions.m_interfaces[1].m_bcReferences, std::vector<std::string>({ "Room side" }));
	EXPECT_FALSE(looksUnused(bcList, 1));
	// The rename rebuilds the table, and the current row has to survive that.
	EXPECT_EQ(table(bcList)->currentRow(), 1);
}


TEST_F(KorCCBCListWidgetTest, RemoveAsksForUsedConditionsAndKeepsARowSelected) {
	KorCCBCListWidget bcList(nullptr, false);
	project().m_conditions.m_boundaryConditions.push_back(boundaryCond("Spare", 1));
	reportAll();

	QStringList questions;
	bool answerYes = false;
	// answerYes is captured by reference, so changing the variable later changes the answer
	// without a new hook.
	Panelo::Dialogs::hooks().question = [&](QWidget *, const QString & title, const QString & text) {
		questions << title + ": " + text;
		return answerYes;
	};
	table(bcList)->setCurrentCell(0, 1);
	action(bcList, "actionRemove")->trigger();
	// The question lists the user of the condition, the interface Outside, and not the condition
	// OutsideHeat that is to go.
	EXPECT_EQ(questions, QStringList({ "Removing used definition: The definition is still being used by the "
		"following conditions: Outside. Should it be deleted anyway?" }));
	EXPECT_EQ(names(bcList), QStringList({ "OutsideHeat", "InsideHeat", "Spare" }));
	EXPECT_EQ(m_app.m_undoStack.count(), 0);

	table(bcList)->setCurrentCell(2, 1);
	action(bcList, "actionRemove")->trigger();		// unused: no question
	EXPECT_EQ(questions.size(), 1);
	EXPECT_EQ(names(bcList), QStringList({ "OutsideHeat", "InsideHeat" }));
	// Row 2 was the last one, so the selection moves up to the new last row.
	EXPECT_EQ(table(bcList)->currentRow(), 1);
	EXPECT_TRUE(rowActionsEnabled(bcList));

	answerYes = true;
	// Relies on that selection: InsideHeat is removed without choosing a row first. It is still
	// named by an interface, so a question is asked and answered with yes.
	action(bcList, "actionRemove")->trigger();
	table(bcList)->setCurrentCell(0, 1);
	action(bcList, "actionRemove")->trigger();
	EXPECT_EQ(table(bcList)->rowCount(), 0);
	// With the last row gone there is no current row left to act on.
	EXPECT_FALSE(rowActionsEnabled(bcList));
	EXPECT_EQ(undoTexts(), QStringList({ "Removed boundary condition 'Spare'", "Removed boundary condition 'InsideHeat'",
		"Removed boundary condition 'OutsideHeat'" }));
}


// A disabled action ignores trigger(), so the slots are invoked by name to reach their own index
// check. The index in the message is -1, the value a table gives for no current row.
TEST_F(KorCCBCListWidgetTest, EditAndDuplicateWithoutCurrentRowThrow) {
	KorCCBCListWidget bcList(nullptr, false);
	KorCCBCListWidget ccList(nullptr, true);
	reportAll();
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { QMetaObject::invokeMethod(&bcList, "on_actionEdit_triggered"); }),
		"Boundary condition index -1 out of range.|[KorCCBCListWidget::on_actionEdit_triggered]");
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { QMetaObject::invokeMethod(&ccList, "on_actionDuplicate_triggered"); }),
		"Climate condition index -1 out of range.|[KorCCBCListWidget::on_actionDuplicate_triggered]");
	// The check comes before the dialog is opened, so none was shown.
	EXPECT_EQ(m_edits, 0);
}
