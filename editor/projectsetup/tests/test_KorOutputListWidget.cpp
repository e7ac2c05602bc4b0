#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include "KorConstructionGraphicsView.h"
#include "KorCoordinateAssignmentSelectionDialog.h"
#include "KorOutputEditDialog.h"
#include "KorOutputListWidget.h"
#include "KorUndoModifyOutputGrid.h"
#include "test_KorOutputFixture.h"
#include "ui_KorOutputEditDialog.h"

using namespace OutputTest;

namespace {

/*! The output list on the fixture's project, with a construction view of it. */
class KorOutputListWidgetTest : public OutputFixture {
protected:
	void SetUp() override {
		// The view comes before the base SetUp, since it takes up the project during that call;
		// the check for 7 columns below depends on this order.
		m_view.reset(new KorConstructionGraphicsView(nullptr));
		m_view->resize(400, 300);
		OutputFixture::SetUp();
		ASSERT_EQ(m_view->columnCount(), 7u);
		m_list.reset(new KorOutputListWidget(nullptr, m_view.get()));
		reportAll();
	}
	void TearDown() override {
		// The list was given a plain pointer to the view, so it is destroyed first.
		m_list.reset();
		m_view.reset();
	}

	QTableWidget * table() { return m_list->findChild<QTableWidget *>("tableWidget"); }
	QAction * action(const char * name) { return m_list->findChild<QAction *>(name); }
	// Names are in column 1; column 0 holds the colour and the warning icon.
	QStringList names() {
		QStringList n;
		for (int i = 0; i < table()->rowCount(); ++i)
			n << table()->item(i, 1)->text();
		return n;
	}
	/*! Names shown in grey italics; every other row must be upright and black. */
	QStringList greyNames() { return DockListTest::greyNames(*table(), 1); }
	/*! Enabled state of Assign and the left, right, bottom and top side actions as "ALRBT". */
	QString assignState() { return DockListTest::assignState(*m_list); }
	QString rowState() {
		QString s;
		for (const char * a : { "actionEdit", "actionDuplicate", "actionRemove" })
			s += action(a)->isEnabled() ? "1" : "0";
		return s;
	}
	static ZEK::rectangle<unsigned int> cells(unsigned int left, unsigned int bottom, unsigned int right, unsigned int top) {
		return DockListTest::cells(left, bottom, right, top);
	}
	/*! Answers the output dialog: grid item 1, then OK; the name changed when asked. */
	void answerOutputDialog(const QString & rename = QString(), bool ok = true) {
		// The arguments are captured by value because the callback runs after this function has
		// returned. A different answer needs a new call of the function.
		m_onExec = [this, rename, ok](QDialog & d) {
			KorOutputEditDialog * dlg = qobject_cast<KorOutputEditDialog *>(&d);
			EXPECT_NE(dlg, nullptr);
			if (dlg == nullptr || !ok)
				return int(QDialog::Rejected);
			// If accept() refuses the input, the dialog stays open and this value is returned.
			d.setResult(QDialog::Rejected);
			m_lastDialogName = dlg->ui()->lineEditFilename->text();
			// Item 0 precedes the grids, so a new output gets item 1, the first grid "Hourly". An
			// output that already has a grid keeps it.
			if (dlg->ui()->comboBoxGrid->currentIndex() == 0)
				dlg->ui()->comboBoxGrid->setCurrentIndex(1);
			if (!rename.isEmpty())
				dlg->ui()->lineEditFilename->setText(rename);
			dlg->accept();
			return d.result();
		};
	}

	std::unique_ptr<KorConstructionGraphicsView>	m_view;
	std::unique_ptr<KorOutputListWidget>			m_list;
	QString											m_lastDialogName;
};

} // namespace


TEST_F(KorOutputListWidgetTest, RowsShowQuantityColourUseAndTooltip) {
	EXPECT_EQ(names(), QStringList({ "Temps", "Rain", "Heat", "Bogus" }));
	EXPECT_EQ(table()->item(0, 0)->background().color(), QColor("#C04000"));
	EXPECT_EQ(table()->item(1, 0)->background().color(), QColor("#3bd700"));
	EXPECT_TRUE(table()->item(0, 0)->icon().isNull());
	// Row 3 has a quantity that is not known; an icon and a tooltip mark it.
	EXPECT_FALSE(table()->item(3, 0)->icon().isNull());
	EXPECT_EQ(table()->item(3, 0)->toolTip(), QString("Invalid/unknown quantity."));
	// The colour cell cannot be selected, only the name cell can; neither can be edited in place.
	EXPECT_EQ(table()->item(0, 0)->flags(), Qt::ItemIsEnabled);
	EXPECT_EQ(table()->item(0, 1)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
	// Only "Temps" is referred to by an output assignment, so the other three are shown as unused.
	EXPECT_EQ(greyNames(), QStringList({ "Rain", "Heat", "Bogus" }));
	EXPECT_EQ(table()->item(1, 1)->toolTip(), QString("<html><body><table>"
		"<tr><td>Quantity:</td><td><i>FluxRain</i></td></tr>"
		"<tr><td>Output grid:</td><td><i>Hourly</i></td></tr>"
		"<tr><td>Spatial integration:&nbsp;</td><td><i>Single</i></td></tr>"
		"<tr><td>Time integration:</td><td><i>Integral</i></td></tr>"
		"</table></body></html>"));
	// never given valid types: "---"; names reach the tooltip as text, not markup
	OutputFile fresh;
	fresh.m_quantity = "<b>Q</b>";
	fresh.m_gridName = "a&b";
	const QString tip = KorOutputListWidget::outputToolTip(fresh);
	// The two dashes stand for the spatial and the time integration, neither of which was set.
	EXPECT_EQ(tip.count("<td><i>---</i></td>"), 2);
	EXPECT_TRUE(tip.contains("<i>&lt;b&gt;Q&lt;/b&gt;</i>"));
	EXPECT_TRUE(tip.contains("<i>a&amp;b</i>"));
	EXPECT_EQ(rowState(), QString("000"));

	// a renamed grid shows at once
	KORVINA::OutputGrid renamed = project().m_outputs.m_grids[0];
	renamed.m_name = "Every hour";
	// The command renames the grid in the outputs as well; otherwise the tooltip of "Rain" would
	// still say "Hourly".
	KorUndoModifyOutputGrid::createUndoAction(0, renamed);
	EXPECT_TRUE(table()->item(1, 1)->toolTip().contains("<i>Every hour</i>"));
}


TEST_F(KorOutputListWidgetTest, AssignActionsFollowQuantityTypeAndSides) {
	KorvinaTest::MessageRecorder messages;
	m_view->selectCells(cells(3, 1, 5, 2));
	EXPECT_EQ(assignState(), QString("-----"));	// no current row
	struct Case {
		int								row;
		ZEK::rectangle<unsigned int>	rect;
		const char *					state;
	};
	// Rows 0 to 3 are Temps, Rain, Heat and Bogus. The first two cases use the same cells, so only
	// the quantity makes the difference; the second to fourth share the row, so only the cells do.
	const Case cases[] = {
		{ 0, cells(3, 1, 5, 2), "A----" },	// a state: elements only
		{ 1, cells(3, 1, 5, 2), "-LRBT" },	// a boundary flux: sides only; left flag 4
		{ 1, cells(6, 1, 6, 3), "--RBT" },	// left edge: the empty cell (6, 2) borders (5, 2): flag 8
		{ 1, cells(0, 0, 1, 0), "-LRBT" },	// grid edges (flag 2) count too
		{ 2, cells(6, 1, 6, 3), "A-RBT" },	// a flux: both
		{ 3, cells(3, 1, 5, 2), "ALRBT" },	// unknown: both, with a message
	};
	for (const Case & c : cases) {
		// The row changes while the previous selection is still there, then the selection changes;
		// the state has to be right after both.
		table()->setCurrentCell(c.row, 1);
		m_view->selectCells(c.rect);
		EXPECT_EQ(assignState(), QString(c.state)) << c.row << " " << c.rect;
	}
	// A lower bound, because the message may come again whenever the actions are updated.
	EXPECT_GE(messages.count(ZEK::MessageType::Error, "Quantity 'NoSuchQuantity' is not recognized."), 1);
	// Row 3 is still current here, so this shows that a row without a selection enables nothing.
	m_view->selectCells(cells(9, 9, 9, 9));	// beyond the grid: no selection
	EXPECT_EQ(assignState(), QString("-----"));
}


TEST_F(KorOutputListWidgetTest, AssignToSidesAndElements) {
	table()->setCurrentCell(1, 1);
	m_view->selectCells(cells(2, 1, 4, 3));
	const size_t before = project().m_assignments.m_assignments.size();
	action("actionAssignTop")->trigger();
	ASSERT_EQ(project().m_assignments.m_assignments.size(), before + 1);
	// The reference holds only until the next assignment is added, which may move the vector's
	// elements; the loop below therefore fetches the last one anew each time.
	const Assignment & a = project().m_assignments.m_assignments.back();
	EXPECT_EQ(a.m_type, Assignment::AT_Output);
	EXPECT_EQ(a.m_reference, "Rain");
	EXPECT_EQ(a.m_location, Assignment::AL_Top);
	const unsigned int range[] = { a.m_range.m_left, a.m_range.m_bottom, a.m_range.m_back,
		a.m_range.m_right, a.m_range.m_top, a.m_range.m_front };
	// The selection covers columns 2 to 4 and rows 1 to 3. For the top side the rows shrink to the
	// upper one, 3 to 3, while the columns stay; back and front are 0.
	EXPECT_EQ(std::vector<unsigned int>(range, range + 6), std::vector<unsigned int>({ 2, 3, 0, 4, 3, 0 }));
	EXPECT_EQ(undoTexts(), QStringList({ "Assigned output file 'Rain'" }));
	EXPECT_EQ(greyNames(), QStringList({ "Heat", "Bogus" }));
	// the selection is back, so the next side can be assigned at once
	EXPECT_EQ(m_view->selectionRect(), cells(2, 1, 4, 3));
	EXPECT_EQ(table()->currentRow(), 1);

	struct Case { const char * action; Assignment::location_t location; unsigned int l, b, r, t; };
	// Each side keeps one edge of the selection: left gives columns 2 to 2 with rows 1 to 3,
	// bottom gives columns 2 to 4 with row 1 to 1.
	const Case cases[] = {
		{ "actionAssignLeft", Assignment::AL_Left, 2, 1, 2, 3 },
		{ "actionAssignRight", Assignment::AL_Right, 4, 1, 4, 3 },
		{ "actionAssignBottom", Assignment::AL_Bottom, 2, 1, 4, 1 },
	};
	for (const Case & c : cases) {
		action(c.action)->trigger();
		const Assignment & b = project().m_assignments.m_assignments.back();
		EXPECT_EQ(b.m_location, c.location) << c.action;
		EXPECT_EQ(std::vector<unsigned int>({ b.m_range.m_left, b.m_range.m_bottom, b.m_range.m_right, b.m_range.m_top }),
			std::vector<unsigned int>({ c.l, c.b, c.r, c.t })) << c.action;
	}

	// a block of a state quantity: elements, no dialog
	table()->setCurrentCell(0, 1);
	m_view->selectCells(cells(3, 0, 5, 1));
	action("actionAssign")->trigger();
	EXPECT_EQ(project().m_assignments.m_assignments.back().m_location, Assignment::AL_Element);
	// The range of an element assignment is the whole block, so its right column remains 5.
	EXPECT_EQ(project().m_assignments.m_assignments.back().m_range.m_right, 5u);
	EXPECT_EQ(m_execs, 0);
}


TEST_F(KorOutputListWidgetTest, OneElementMayBecomeACoordinate) {
	int choice = 0;	// 0 cancel, 1 element, 2 coordinates
	// Captured by reference, so each new value of choice takes effect at the next trigger. This is
	// valid because the dialogs run only within this test.
	m_onExec = [&](QDialog & d) {
		KorCoordinateAssignmentSelectionDialog * dlg = qobject_cast<KorCoordinateAssignmentSelectionDialog *>(&d);
		EXPECT_NE(dlg, nullptr);
		if (dlg == nullptr || choice == 0)
			return int(QDialog::Rejected);
		d.setResult(QDialog::Rejected);
		d.findChild<QRadioButton *>(choice == 1 ? "radioButtonElement" : "radioButtonCoordinate")->setChecked(true);
		dlg->accept();
		return d.result();
	};
	table()->setCurrentCell(0, 1);
	m_view->selectCells(cells(2, 1, 2, 1));
	const size_t before = project().m_assignments.m_assignments.size();
	action("actionAssign")->trigger();
	// Cancelling the choice adds neither an assignment nor an undo command.
	EXPECT_EQ(project().m_assignments.m_assignments.size(), before);
	EXPECT_TRUE(undoTexts().isEmpty());

	choice = 2;
	// The cancelled attempt kept the selection of cell (2, 1), so the action can be triggered
	// again directly.
	action("actionAssign")->trigger();
	ASSERT_EQ(project().m_assignments.m_assignments.size(), before + 1);
	const Assignment & c = project().m_assignments.m_assignments.back();
	EXPECT_EQ(c.m_location, Assignment::AL_Coordinate);
	// A coordinate assignment stores a point, computed in floating point and hence compared with a
	// tolerance.
	EXPECT_NEAR(c.m_x, 0.25, 1e-9);
	EXPECT_NEAR(c.m_y, 0.15, 1e-9);

	choice = 1;
	m_view->selectCells(cells(2, 1, 2, 1));
	action("actionAssign")->trigger();
	const Assignment & e = project().m_assignments.m_assignments.back();
	EXPECT_EQ(e.m_location, Assignment::AL_Element);
	// A single element is a range with equal ends: columns 2 to 2, rows 1 to 1.
	EXPECT_EQ(std::vector<unsigned int>({ e.m_range.m_left, e.m_range.m_bottom, e.m_range.m_right, e.m_range.m_top }),
		std::vector<unsigned int>({ 2, 1, 2, 1 }));
	// A one-cell selection asks each time: for the cancelled, the coordinate and the element
	// attempt.
	EXPECT_EQ(m_execs, 3);
}


TEST_F(KorOutputListWidgetTest, AddDuplicateEditAndRemove) {
	// cancelled: nothing
	answerOutputDialog(QString(), false);
	action("actionAdd")->trigger();
	EXPECT_EQ(names().size(), 4);

	answerOutputDialog();
	action("actionAdd")->trigger();
	action("actionAdd")->trigger();
	EXPECT_EQ(outputNames(), QStringList({ "Temps", "Rain", "Heat", "Bogus", "New output", "New output [2]" }));
	// Four outputs and two new ones fill rows 0 to 5, and the newest is current.
	EXPECT_EQ(table()->currentRow(), 5);
	EXPECT_EQ(rowState(), QString("111"));
	EXPECT_EQ(project().m_outputs.m_outputFiles.back().m_quantity, "Temperature");
	EXPECT_EQ(project().m_outputs.m_outputFiles.back().m_gridName, "Hourly");

	table()->setCurrentCell(0, 1);
	action("actionDuplicate")->trigger();
	EXPECT_EQ(m_lastDialogName, QString("Temps [2]"));
	EXPECT_EQ(names().last(), QString("Temps [2]"));
	EXPECT_EQ(table()->currentRow(), 6);

	// renaming carries the assignments along
	table()->setCurrentCell(0, 1);
	// Installed again because the new name is fixed at the moment the callback is made.
	answerOutputDialog("Temperatures");
	action("actionEdit")->trigger();
	EXPECT_EQ(names()[0], QString("Temperatures"));
	// The last assignment is the one that referred to "Temps"; had it kept the old name, the
	// output would now count as unused.
	EXPECT_EQ(project().m_assignments.m_assignments.back().m_reference, "Temperatures");
	EXPECT_EQ(greyNames().contains("Temperatures"), false);
	// The duplicate is listed as an addition, the cancelled dialog not at all.
	EXPECT_EQ(undoTexts(), QStringList({ "New output added", "New output added", "New output added", "Modify output" }));

	// removing drops the assignments; the row above the removed last one becomes current
	table()->setCurrentCell(0, 1);
	action("actionRemove")->trigger();
	for (const Assignment & a : project().m_assignments.m_assignments)
		EXPECT_NE(a.m_type, Assignment::AT_Output);
	EXPECT_EQ(names().first(), QString("Rain"));
	// Six outputs are left, so row 5 is the last one.
	table()->setCurrentCell(5, 1);
	// Cleared so that the last entry below can only come from this removal.
	m_app.m_highlights.clear();
	action("actionRemove")->trigger();
	EXPECT_EQ(table()->currentRow(), 4);
	ASSERT_FALSE(m_app.m_highlights.empty());
	// The new current row has no assignments; an empty list takes away the old highlight.
	EXPECT_TRUE(m_app.m_highlights.back().empty());
}


TEST_F(KorOutputListWidgetTest, CurrentRowHighlightsItsAssignments) {
	project().m_assignments.m_assignments.push_back(assignment(Assignment::AT_Output, "Temps", 4, 0, 4, 3, Assignment::AL_Left));
	// Same reference but another type: the highlight must match the type as well as the name.
	project().m_assignments.m_assignments.push_back(assignment(Assignment::AT_InitialCondition, "Temps", 0, 0, 1, 1));
	// The assignments were written past the undo stack, so the change has to be announced by hand.
	reportAll();
	m_app.m_highlights.clear();
	table()->setCurrentCell(0, 1);
	ASSERT_EQ(m_app.m_highlights.size(), 1u);
	// One assignment from the fixture and the left side added above; the initial condition is left
	// out.
	ASSERT_EQ(m_app.m_highlights[0].size(), 2u);
	EXPECT_EQ(m_app.m_highlights[0][1].m_location, Assignment::AL_Left);
	table()->setCurrentCell(1, 1);
	EXPECT_TRUE(m_app.m_highlights.back().empty());
}


TEST_F(KorOutputListWidgetTest, InvalidRowsAreRefusedAndEmptyProjectsDisableTheRowActions) {
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { emit table()->cellDoubleClicked(-1, 1); }),
		"Output index -1 out of range.|[KorOutputListWidget::on_actionEdit_triggered]");
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { QMetaObject::invokeMethod(m_list.get(), "on_actionDuplicate_triggered"); }),
		"Output index -1 out of range.|[KorOutputListWidget::on_actionDuplicate_triggered]");
	// Only the first 28 characters are compared, which is exactly the text up to the end of the
	// index, -1 as an unsigned number.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { QMetaObject::invokeMethod(m_list.get(), "on_actionRemove_triggered"); }).substr(0, 28),
		"Output file index 4294967295");
	EXPECT_EQ(m_execs, 0);
	EXPECT_TRUE(undoTexts().isEmpty());

	project().m_outputs.m_outputFiles.clear();
	reportAll();
	EXPECT_EQ(table()->rowCount(), 0);
	EXPECT_EQ(rowState(), QString("000"));
}


TEST_F(KorOutputListWidgetTest, AssignmentTableToggle) {
	m_list->resize(300, 500);
	// The splitter reports size 0 for hidden widgets, so the list must be visible before the sizes
	// say anything.
	m_list->show();
	m_list->setAssignmentWindowVisible(true);
	EXPECT_TRUE(m_list->isAssignmentWindowVisible());
	EXPECT_TRUE(action("actionToggleAssignmentWindow")->isChecked());
	QSplitter * splitter = m_list->findChild<QSplitter *>("splitter");
	// Pane 1 is the assignment table, pane 0 the output list.
	EXPECT_GT(splitter->sizes().value(1), 0);
	action("actionToggleAssignmentWindow")->trigger();
	EXPECT_FALSE(m_list->isAssignmentWindowVisible());
	EXPECT_EQ(splitter->sizes().value(1), 0);
	// The list itself must not vanish when the splitter is dragged.
	EXPECT_FALSE(splitter->isCollapsible(0));
}
