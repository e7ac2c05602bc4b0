/*
 * Works the output grid dock through its actions and table and compares what follows in the
 * project, the table and the undo stack. SetUp builds the list on the prepared project and
 * installs a callback that runs in place of the modal editor; tests steer it through m_ok and
 * m_rename and read back m_shownName. Changes are expected to reach the project as undo commands,
 * and the table has to follow both the commands and their undoing. The last test calls the slots
 * with no current row and expects exceptions instead of dialogs.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTableWidget>

#include <KorvinaTest/ExceptionText.h>

#include "KorOutputGridListWidget.h"
#include "KorScheduleEditDialog.h"
#include "KorUndoModifyOutput.h"
#include "test_KorOutputFixture.h"

using namespace OutputTest;

namespace {

/*! The output grid list on the fixture's project; the interval editor is answered with OK
	(through its own check) after the name was changed to m_rename, or with Cancel. */
class KorOutputGridListWidgetTest : public OutputFixture {
protected:
	void SetUp() override {
		OutputFixture::SetUp();
		m_list.reset(new KorOutputGridListWidget(nullptr));
		reportAll();
		// The callback captures this, so m_ok and m_rename are read when the dialog runs; a test
		// can change them between two triggers without installing a new callback.
		m_onExec = [this](QDialog & d) {
			KorScheduleEditDialog * editor = qobject_cast<KorScheduleEditDialog *>(&d);
			EXPECT_NE(editor, nullptr);
			// EXPECT_NE does not stop the function, so the pointer is tested again; a dialog of
			// another type is then treated like Cancel.
			if (editor == nullptr || !m_ok)
				return int(QDialog::Rejected);
			m_shownName = editor->findChild<QLineEdit *>("lineEditName")->text();
			if (!m_rename.isEmpty())
				editor->findChild<QLineEdit *>("lineEditName")->setText(m_rename);
			// Rejected is preset because accept() may refuse the input and return without closing
			// the dialog. The result read below then still says Rejected instead of a leftover
			// value.
			d.setResult(QDialog::Rejected);
			editor->accept();
			return d.result();
		};
	}

	QTableWidget * table() { return m_list->findChild<QTableWidget *>("tableWidget"); }
	QAction * action(const char * name) { return m_list->findChild<QAction *>(name); }
	QStringList names() {
		QStringList n;
		for (int i = 0; i < table()->rowCount(); ++i)
			n << table()->item(i, 0)->text();
		return n;
	}
	// Collects the rows that are both italic and grey (128, 128, 128). An italic row in another
	// colour fits neither look and fails with its row number.
	QStringList greyNames() {
		QStringList grey;
		for (int i = 0; i < table()->rowCount(); ++i) {
			const QTableWidgetItem * item = table()->item(i, 0);
			if (item->font().italic() && item->foreground().color() == QColor(128, 128, 128))
				grey << item->text();
			else
				EXPECT_FALSE(item->font().italic()) << i;
		}
		return grey;
	}
	// One digit each for Edit, Duplicate and Remove, in this order: "000" means that none can be
	// used, "111" that all three can.
	QString rowState() {
		QString s;
		for (const char * a : { "actionEdit", "actionDuplicate", "actionRemove" })
			s += action(a)->isEnabled() ? "1" : "0";
		return s;
	}

	std::unique_ptr<KorOutputGridListWidget>	m_list;
	bool										m_ok = true;
	QString										m_rename;
	// Holds the name the editor offered before m_rename was applied; a cancelled dialog leaves the
	// previous value.
	QString										m_shownName;
};

} // namespace


TEST_F(KorOutputGridListWidgetTest, UnusedGridsAreGreyAndFollowTheOutputs) {
	EXPECT_EQ(names(), QStringList({ "Hourly", "Daily" }));
	EXPECT_EQ(greyNames(), QStringList({ "Daily" }));
	// The exact comparison also rules out ItemIsEditable, so a name cannot be changed in the cell,
	// past the editor and the undo stack.
	EXPECT_EQ(table()->item(0, 0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
	// Filling the table makes no row current, hence no row action is enabled yet.
	EXPECT_EQ(rowState(), QString("000"));

	// an output moved to "Daily": both are used
	OutputFile of = project().m_outputs.m_outputFiles[0];
	// Only a copy is changed; the project gets it through the undo command. The other outputs
	// still name "Hourly", so afterwards neither grid is unused.
	of.m_gridName = "Daily";
	KorUndoModifyOutput::createUndoAction(0, of);
	EXPECT_TRUE(greyNames().isEmpty());
	m_app.m_undoStack.undo();
	EXPECT_EQ(greyNames(), QStringList({ "Daily" }));
}


TEST_F(KorOutputGridListWidgetTest, AddDuplicateAndEdit) {
	// A cancelled editor must leave the two grids as they are and, as the undo texts at the end
	// show, push no command.
	m_ok = false;
	action("actionAdd")->trigger();
	EXPECT_EQ(names().size(), 2);

	m_ok = true;
	action("actionAdd")->trigger();
	EXPECT_EQ(m_shownName, QString("New output grid"));
	// The plain default name is taken by now, so the second new grid is offered with "[2]".
	action("actionAdd")->trigger();
	EXPECT_EQ(gridNames(), QStringList({ "Hourly", "Daily", "New output grid", "New output grid [2]" }));
	// The added grid becomes current: with four grids that is row 3.
	EXPECT_EQ(table()->currentRow(), 3);
	EXPECT_EQ(rowState(), QString("111"));
	// a fresh grid gets the editor's default interval
	EXPECT_EQ(project().m_outputs.m_grids.back().m_intervals.size(), 1u);

	// duplicating drops the bracketed number and looks for the next free one
	action("actionDuplicate")->trigger();
	// The copied row is "New output grid [2]". Without its number the name is "New output grid";
	// that and "[2]" are taken, which leaves "[3]".
	EXPECT_EQ(m_shownName, QString("New output grid [3]"));
	table()->setCurrentCell(0, 0);
	action("actionDuplicate")->trigger();
	EXPECT_EQ(gridNames().last(), QString("Hourly [2]"));
	EXPECT_EQ(project().m_outputs.m_grids.back().m_intervals.size(), 1u);
	// Five grids existed before this copy in rows 0 to 4, so the copy of "Hourly" lands in row 5.
	EXPECT_EQ(table()->currentRow(), 5);

	// renaming a used grid renames it in its outputs: it stays in use
	table()->setCurrentCell(0, 0);
	m_rename = "Every hour";
	emit table()->cellDoubleClicked(0, 0);
	EXPECT_EQ(names().first(), QString("Every hour"));
	for (const OutputFile & of : project().m_outputs.m_outputFiles)
		EXPECT_EQ(of.m_gridName, "Every hour");
	EXPECT_FALSE(greyNames().contains("Every hour"));
	// Two additions and two duplicates give four equal texts, as a duplicate is pushed as an
	// addition. Renaming the grid together with its outputs is a single command.
	EXPECT_EQ(undoTexts(), QStringList({ "New output grid added", "New output grid added", "New output grid added",
		"New output grid added", "Modified output grid" }));
}


TEST_F(KorOutputGridListWidgetTest, RemovingAUsedGridAsksFirst) {
	table()->setCurrentCell(0, 0);
	m_answerYes = false;
	action("actionRemove")->trigger();
	// the names come in no fixed order
	ASSERT_EQ(m_questions.size(), 1);
	EXPECT_TRUE(m_questions[0].startsWith("Removing used definition: The output grid is still being used by the "
		"following output files: ")) << m_questions[0].toStdString();
	EXPECT_TRUE(m_questions[0].endsWith(". Should it be deleted anyway?")) << m_questions[0].toStdString();
	for (const char * user : { "Temps", "Rain", "Heat", "Bogus" })
		EXPECT_TRUE(m_questions[0].contains(user)) << user;
	EXPECT_EQ(gridNames().size(), 2);

	// The refused removal left row 0 current, so the same action meets "Hourly" again.
	m_answerYes = true;
	action("actionRemove")->trigger();
	EXPECT_EQ(gridNames(), QStringList({ "Daily" }));
	// The outputs outlive their grid; their reference is emptied so that it does not name a grid
	// that is gone.
	for (const OutputFile & of : project().m_outputs.m_outputFiles)
		EXPECT_EQ(of.m_gridName, "");
	// "Daily" has moved up to row 0 and is current, which the next removal relies on.
	EXPECT_EQ(table()->currentRow(), 0);

	// an unused grid goes without a question; the empty list disables the row actions
	m_questions.clear();
	action("actionRemove")->trigger();
	EXPECT_TRUE(m_questions.isEmpty());
	EXPECT_TRUE(gridNames().isEmpty());
	EXPECT_EQ(rowState(), QString("000"));
	EXPECT_EQ(undoTexts(), QStringList({ "Removed output grid 'Hourly'", "Removed output grid 'Daily'" }));
}


TEST_F(KorOutputGridListWidgetTest, InvalidRowsAreRefused) {
	// The signal is emitted directly with row -1, which a real double click on a cell would not
	// deliver.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { emit table()->cellDoubleClicked(-1, 0); }),
		"Output grid index -1 out of range.|[KorOutputGridListWidget::on_actionEdit_triggered]");
	// Called by name, the slot runs whatever the state of its action. Within one thread the call
	// is direct, so the exception reaches thrownMessage.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { QMetaObject::invokeMethod(m_list.get(), "on_actionDuplicate_triggered"); }),
		"Output grid index -1 out of range.|[KorOutputGridListWidget::on_actionDuplicate_triggered]");
	// Here the row is refused by the undo command: -1 turned into a 32-bit unsigned index is
	// 4294967295.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { QMetaObject::invokeMethod(m_list.get(), "on_actionRemove_triggered"); }),
		"Definition index 4294967295 out of range.|[KorUndoRemoveOutputGrid::createUndoAction]");
	EXPECT_EQ(m_execs, 0);
}
