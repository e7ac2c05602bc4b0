#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QUndoStack>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/DockListTestSupport.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorProjectHandler.h"
#include "KorScheduleListWidget.h"
#include "KorUndoModifyBoundaryCond.h"
#include "KorUndoRemoveDefinition.h"

namespace fs = std::filesystem;

namespace {

KORVINA::Schedule schedule(const char * name) {
	KORVINA::Schedule s;
	s.m_name = name;
	return s;
}

/*! The example project with the schedules "Night", "Day" and "Unused"; the boundary condition
	"OutsideHeat" runs in "Night", the field condition "Heater" in "Day". Every modal run of the
	schedule editor goes to m_onEdit (without it the test fails); questions go to m_answer and
	are recorded. */
class KorScheduleListWidgetTest : public ::testing::Test {
protected:
	void SetUp() override {
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		KORVINA::Project & p = m_handler.project();
		ASSERT_FALSE(p.m_conditions.m_boundaryConditions.empty());
		p.m_conditions.m_schedules = { schedule("Night"), schedule("Day"), schedule("Unused") };
		p.m_conditions.m_boundaryConditions[0].m_scheduleName = "Night";
		KORVINA::FieldCond fc;
		fc.m_name = "Heater";
		fc.m_type = KORVINA::FieldCond::FT_EnergySource;
		fc.m_scheduleName = "Day";
		p.m_conditions.m_fieldConditions = { fc };

		Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
			if (!m_onEdit) {
				ADD_FAILURE() << "unexpected dialog";
				return static_cast<int>(QDialog::Rejected);
			}
			return m_onEdit(d);
		};
		Panelo::Dialogs::hooks().question = [this](QWidget *, const QString & title, const QString & text) {
			m_questions << title + ": " + text;
			return m_answer;
		};
	}

	/*! Answers the editor with OK or Cancel and records the name it proposed. */
	void answer(bool ok) {
		m_onEdit = [this, ok](QDialog & d) {
			QLineEdit * name = d.findChild<QLineEdit *>("lineEditName");
			m_proposed << (name != nullptr ? name->text() : QString("<no name field>"));
			return static_cast<int>(ok ? QDialog::Accepted : QDialog::Rejected);
		};
	}

	KORVINA::Project & project() { return m_handler.project(); }
	void reportAll() { m_handler.setModified(KorProjectHandler::AllModified, nullptr); }
	static QTableWidget * table(KorScheduleListWidget & w) { return w.findChild<QTableWidget *>("tableWidget"); }
	static QAction * action(KorScheduleListWidget & w, const char * name) { return w.findChild<QAction *>(name); }
	static QStringList names(KorScheduleListWidget & w) {
		QStringList n;
		for (int i = 0; i < table(w)->rowCount(); ++i)
			n << table(w)->item(i, 0)->text();
		return n;
	}
	/*! The rows shown in grey italics (the others must be upright in the default colour). */
	static QList<int> greyRows(KorScheduleListWidget & w) {
		QList<int> rows;
		for (int i = 0; i < table(w)->rowCount(); ++i) {
			const QTableWidgetItem * item = table(w)->item(i, 0);
			const bool grey = item->font().italic() && item->foreground().color() == QColor(128, 128, 128);
			EXPECT_TRUE(grey || !item->font().italic()) << i;
			if (grey)
				rows << i;
		}
		return rows;
	}
	static bool rowActionsEnabled(KorScheduleListWidget & w) {
		const bool edit = action(w, "actionEdit")->isEnabled();
		EXPECT_EQ(action(w, "actionDuplicate")->isEnabled(), edit);
		EXPECT_EQ(action(w, "actionRemove")->isEnabled(), edit);
		return edit;
	}
	QStringList undoTexts() { return DockListTest::undoTexts(m_app.m_undoStack); }

	KorvinaTest::ScratchDir				m_dir;
	EditorTest::TestAppInterface		m_app;
	KorProjectHandler					m_handler;
	std::function<int(QDialog &)>		m_onEdit;
	QStringList							m_proposed;
	QStringList							m_questions;
	bool								m_answer = false;
};

} // namespace


TEST_F(KorScheduleListWidgetTest, AddNamesUniquelyAndCancelPushesNothing) {
	project().m_conditions.m_schedules.clear();
	KorScheduleListWidget w(nullptr);
	reportAll();
	EXPECT_FALSE(rowActionsEnabled(w));

	answer(false);
	action(w, "actionAdd")->trigger();
	EXPECT_EQ(m_app.m_undoStack.count(), 0);
	EXPECT_TRUE(project().m_conditions.m_schedules.empty());

	answer(true);
	action(w, "actionAdd")->trigger();
	action(w, "actionAdd")->trigger();
	EXPECT_EQ(m_proposed, QStringList({ "New schedule", "New schedule", "New schedule [2]" }));
	EXPECT_EQ(names(w), QStringList({ "New schedule", "New schedule [2]" }));
	EXPECT_EQ(undoTexts(), QStringList({ "New schedule added", "New schedule added" }));
	// the new schedule is current, and the dialog gave it its default interval
	EXPECT_EQ(table(w)->currentRow(), 1);
	EXPECT_TRUE(rowActionsEnabled(w));
	EXPECT_FALSE(project().m_conditions.m_schedules[1].m_intervals.empty());
}


TEST_F(KorScheduleListWidgetTest, DuplicateEditAndInvalidRow) {
	project().m_conditions.m_schedules.push_back(schedule("Evening [2]"));
	KorScheduleListWidget w(nullptr);
	reportAll();
	answer(true);

	// no current row (the actions are disabled then): a double click refuses before any dialog opens
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { emit table(w)->cellDoubleClicked(-1, 0); }),
		"Index -1 out of range.|[KorScheduleListWidget::on_actionEdit_triggered]");
	EXPECT_TRUE(m_proposed.isEmpty());

	table(w)->setCurrentCell(3, 0);
	action(w, "actionDuplicate")->trigger();	// "Evening [2]" proposes the free base name
	table(w)->setCurrentCell(3, 0);
	action(w, "actionDuplicate")->trigger();	// now the base is taken as well
	table(w)->setCurrentCell(0, 0);
	action(w, "actionDuplicate")->trigger();
	EXPECT_EQ(m_proposed, QStringList({ "Evening", "Evening [3]", "Night [2]" }));
	EXPECT_EQ(names(w), QStringList({ "Night", "Day", "Unused", "Evening [2]", "Evening", "Evening [3]", "Night [2]" }));
	EXPECT_EQ(table(w)->currentRow(), 6);

	// editing without renaming passes the dialog's own name check and pushes a modification
	table(w)->setCurrentCell(1, 0);
	m_onEdit = [](QDialog & d) { d.accept(); return d.result(); };
	action(w, "actionEdit")->trigger();
	EXPECT_EQ(undoTexts().last(), QString("Modified schedule"));
	EXPECT_EQ(names(w)[1], QString("Day"));
	EXPECT_EQ(table(w)->currentRow(), 1);
}


TEST_F(KorScheduleListWidgetTest, UnusedSchedulesAreGreyUntilTheirLastUserChanges) {
	KorScheduleListWidget w(nullptr);
	reportAll();
	EXPECT_EQ(greyRows(w), QList<int>({ 2 }));
	EXPECT_FALSE(table(w)->item(0, 0)->flags() & Qt::ItemIsEditable);

	// the boundary condition moves to "Unused": "Night" loses its only user
	KORVINA::BoundaryCond bc = project().m_conditions.m_boundaryConditions[0];
	bc.m_scheduleName = "Unused";
	KorUndoModifyBoundaryCond::createUndoAction(0, bc);
	EXPECT_EQ(greyRows(w), QList<int>({ 0 }));

	// removing the field condition leaves "Day" unused
	KorUndoRemoveDefinition::createRemoveDefinitionAction(KORVINA::Assignment::AT_FieldCondition, 0);
	EXPECT_EQ(greyRows(w), QList<int>({ 0, 1 }));

	m_app.m_undoStack.undo();
	m_app.m_undoStack.undo();
	EXPECT_EQ(greyRows(w), QList<int>({ 2 }));
}


TEST_F(KorScheduleListWidgetTest, RemoveAsksForUsedSchedulesAndMovesTheSelection) {
	KorScheduleListWidget w(nullptr);
	reportAll();

	table(w)->setCurrentCell(1, 0);
	m_answer = false;
	action(w, "actionRemove")->trigger();
	EXPECT_EQ(m_questions, QStringList({ "Removing used definition: The schedule is still being used by the following "
		"conditions: Heater. Should it be deleted anyway?" }));
	EXPECT_EQ(names(w), QStringList({ "Night", "Day", "Unused" }));

	m_answer = true;
	action(w, "actionRemove")->trigger();
	EXPECT_EQ(names(w), QStringList({ "Night", "Unused" }));
	EXPECT_EQ(project().m_conditions.m_fieldConditions[0].m_scheduleName, std::string());
	EXPECT_EQ(table(w)->currentRow(), 1);	// the row number stays, clamped to the last row

	m_questions.clear();
	action(w, "actionRemove")->trigger();	// "Unused" goes without a question
	EXPECT_TRUE(m_questions.isEmpty());
	EXPECT_EQ(table(w)->currentRow(), 0);
	action(w, "actionRemove")->trigger();
	EXPECT_EQ(table(w)->rowCount(), 0);
	EXPECT_FALSE(rowActionsEnabled(w));
	EXPECT_EQ(undoTexts(), QStringList({ "Removed schedule 'Day'", "Removed schedule 'Unused'", "Removed schedule 'Night'" }));
}
