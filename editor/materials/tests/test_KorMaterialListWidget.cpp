/*
 * Drives the material list widget against a real project handler and undo stack, and checks what
 * the user would see as well as what ends up in the project. A test first loads a project, which
 * goes through a file on disk, then makes a row current or selects cells in the view, and triggers
 * an action of the widget. Results are read back from the table, the open project, the undo stack
 * and the recorded highlights. Modal dialogs are answered by the function in m_exec, so it has to
 * be set before an action that opens one. Naming rules are tested separately, without a widget.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QUndoStack>

#include <KorvinaTest/ExceptionText.h>

#include "KorConstructionGraphicsView.h"
#include "KorMaterialListWidget.h"
#include "KorMaterialReferenceEditDialog.h"
#include "test_KorMaterialListWidgetFixture.h"
#include "ui_KorMaterialListWidget.h"

using namespace MaterialListTest;
using KORVINA::Assignment;

namespace {

/*! The list dock beside a construction view, on a project of three columns and two rows with
	the references Brick, Insulation and Plaster (Plaster unused). */
class KorMaterialListWidgetTest : public MaterialListFixture {
protected:
	// The view comes first because the widget is given a raw pointer to it. Settings and project
	// handler already exist here, since the fixture's constructor makes them.
	void SetUp() override {
		m_view.reset(new KorConstructionGraphicsView);
		m_widget.reset(new KorMaterialListWidget(nullptr, m_view.get()));
		m_widget->resize(400, 500);
	}
	// Reverse order of SetUp: the widget goes before the view it points to, and both go before the
	// base destructor deletes the handler and the settings.
	void TearDown() override {
		m_widget.reset();
		m_view.reset();
	}

	// The three references are the same for every wall, so table rows 0, 1 and 2 start as Brick,
	// Insulation and Plaster. Insulation gets a colour of its own, the others share the default of
	// reference(). The ranges passed in may overlap.
	void loadWall(const std::vector<Assignment> & assignments) {
		KORVINA::Project p = project({ 0.1, 0.2, 0.3 }, { 0.5, 0.5 }, { reference("Brick", "brick.m6"),
			reference("Insulation", "insulation.m6", ZEK::Color(250, 230, 120)), reference("Plaster", "plaster.m6") });
		// Has to happen before loadProject, which writes p to a file and has the handler read it
		// back; later changes to p do not reach the open project.
		p.m_assignments.m_assignments = assignments;
		loadProject(p);
	}
	QTableWidget * table() { return m_widget->ui()->tableWidget; }
	Ui::KorMaterialListWidget * ui() { return m_widget->ui(); }
	// Column 1 holds the names; column 0 is the colour cell.
	QStringList names() {
		QStringList res;
		for (int r = 0; r < table()->rowCount(); ++r)
			res << table()->item(r, 1)->text();
		return res;
	}
	// A reference into the open project, not a copy, so a call after an action shows that action's
	// effect.
	std::vector<Assignment> & assignments() { return openProject().m_assignments.m_assignments; }
	// Text of the command pushed last, or a null string on an empty stack. It goes by count(), not
	// by the undo position, so an undone command would still be reported.
	QString lastCommand() {
		const QUndoStack & s = m_app.m_undoStack;
		return s.count() > 0 ? s.command(s.count() - 1)->text() : QString();
	}
	/*! Accepts the reference dialog with the name it proposes; records the names. */
	void acceptReferenceDialog() {
		// The name is left as proposed, so it is also the one that enters the project. m_proposed
		// grows with each dialog; clear it before checking a later one alone.
		m_exec = [this](QDialog & d) {
			m_proposed << d.findChild<QLineEdit *>("lineEditName")->text();
			return int(QDialog::Accepted);
		};
	}
	bool rowActionsEnabled() {
		return ui()->actionEdit->isEnabled() && ui()->actionRemove->isEnabled()
			&& ui()->actionDuplicate->isEnabled() && ui()->actionReplaceMaterial->isEnabled();
	}
	// Not the negation of rowActionsEnabled(): if some of the four actions are on and others off,
	// both functions return false, so a mixed state fails either check.
	bool rowActionsDisabled() {
		return !ui()->actionEdit->isEnabled() && !ui()->actionRemove->isEnabled()
			&& !ui()->actionDuplicate->isEnabled() && !ui()->actionReplaceMaterial->isEnabled();
	}

	// Declared before the widget, so that even without TearDown the widget would be destroyed
	// first.
	std::unique_ptr<KorConstructionGraphicsView>	m_view;
	std::unique_ptr<KorMaterialListWidget>			m_widget;
	QStringList										m_proposed;
};

} // namespace


// A number in the proposed name is dropped before the search. "Brick [2]" beside "Brick" and
// "Brick [2]" therefore gives "Brick [3]", not "Brick [2] [2]", and beside "Stone" alone it falls
// back to plain "Brick". A numbered name in the list does not block the plain one, as the last
// case shows.
TEST(KorMaterialListWidgetNames, UniqueIDNames) {
	const struct {
		const char *				proposed;
		std::vector<std::string>	existing;
		const char *				expected;
	} cases[] = {
		{ "New material reference", {}, "New material reference" },
		{ "New material reference", { "New material reference" }, "New material reference [2]" },
		{ "Brick", { "Brick", "Brick [2]" }, "Brick [3]" },
		{ "Brick [2]", { "Brick", "Brick [2]" }, "Brick [3]" },
		{ "Brick [2]", { "Stone" }, "Brick" },
		{ "Brick", { "Brick [2]" }, "Brick" }
	};
	for (const auto & c : cases) {
		std::vector<KORVINA::MaterialReference> refs;
		for (const std::string & n : c.existing) {
			refs.emplace_back();
			refs.back().m_displayName = n;
		}
		EXPECT_EQ(KorMaterialListWidget::uniqueIDName(c.proposed, refs).toStdString(), c.expected) << c.proposed;
	}
}


TEST_F(KorMaterialListWidgetTest, TableFollowsTheProject) {
	// an empty project: no rows, no row actions, Add still there
	loadProject(project({ 0.1 }, { 1.0 }, {}));
	EXPECT_EQ(table()->rowCount(), 0);
	EXPECT_TRUE(rowActionsDisabled());
	EXPECT_TRUE(ui()->actionAdd->isEnabled());

	// Brick covers the whole grid of three columns and two rows, Insulation lies over it in column
	// 1, row 0, and Plaster stays without an assignment.
	loadWall({ material("Brick", 0, 0, 2, 1), material("Insulation", 1, 0, 1, 1) });
	ASSERT_EQ(names(), (QStringList{ "Brick", "Insulation", "Plaster" }));
	EXPECT_EQ(table()->columnCount(), 2);
	// The colour loadWall gives to Insulation, shown as the background of its cell in column 0.
	EXPECT_EQ(table()->item(1, 0)->background().color(), QColor(250, 230, 120));
	EXPECT_FALSE(table()->item(1, 0)->flags() & Qt::ItemIsSelectable);
	// The tooltip shows the path as stored in the reference, with the placeholder unexpanded.
	EXPECT_EQ(table()->item(0, 1)->toolTip(), "${Project Directory}/materials/brick.m6");
	// the unused one is italic and grey until a material assignment refers to it
	EXPECT_FALSE(table()->item(0, 1)->font().italic());
	EXPECT_EQ(table()->item(0, 1)->foreground().color(), QColor(Qt::black));
	EXPECT_TRUE(table()->item(2, 1)->font().italic());
	EXPECT_EQ(table()->item(2, 1)->foreground().color(), QColor(128, 128, 128));
	EXPECT_TRUE(rowActionsDisabled()) << "no row is current yet";

	table()->setCurrentCell(2, 1);
	EXPECT_TRUE(rowActionsEnabled());
	// Column 0, rows 0 to 1. Assigning needs both a current row and selected cells, and this adds
	// the second.
	m_view->selectCells(ZEK::rectangle<unsigned int>(0, 1, 0, 0));
	ASSERT_TRUE(ui()->actionAssign->isEnabled());
	ui()->actionAssign->trigger();
	EXPECT_FALSE(table()->item(2, 1)->font().italic());
	EXPECT_EQ(table()->item(2, 1)->foreground().color(), QColor(Qt::black));
	EXPECT_EQ(table()->currentRow(), 2) << "the current row survives the rebuild";
}


TEST_F(KorMaterialListWidgetTest, AssignAppendsOneAssignmentAndKeepsTheSelection) {
	loadWall({ material("Brick", 0, 0, 2, 1) });
	EXPECT_FALSE(ui()->actionAssign->isEnabled());
	table()->setCurrentCell(1, 1);
	// a current row and no cell selection: nothing to assign to
	EXPECT_FALSE(ui()->actionAssign->isEnabled());
	const ZEK::rectangle<unsigned int> cells(2, 1, 1, 0);	// columns 1-2, rows 0-1, given right to left
	m_view->selectCells(cells);
	ASSERT_TRUE(ui()->actionAssign->isEnabled());

	ui()->actionAssign->trigger();
	ASSERT_EQ(assignments().size(), 2u);
	// Read before the undo below, which takes this entry out of the vector and leaves the
	// reference dangling.
	const Assignment & a = assignments()[1];
	EXPECT_EQ(a.m_type, Assignment::AT_Material);
	EXPECT_EQ(a.m_reference, "Insulation");
	EXPECT_EQ(a.m_location, Assignment::AL_Element);
	// The selection ran from column 2 to column 1, but the stored range is put in order: left 1,
	// right 2, bottom 0, top 1. Back and front are 0 because the grid is one stack deep.
	EXPECT_EQ(std::vector<unsigned int>({ a.m_range.m_left, a.m_range.m_bottom, a.m_range.m_back,
		a.m_range.m_right, a.m_range.m_top, a.m_range.m_front }), std::vector<unsigned int>({ 1, 0, 0, 2, 1, 0 }));
	EXPECT_EQ(assignments()[0], material("Brick", 0, 0, 2, 1)) << "the earlier assignment stays whole";
	EXPECT_EQ(lastCommand(), "Assigning material 'Insulation'");
	// The selection comes back as it was given, with left still 2, and not as the ordered range of
	// the assignment.
	EXPECT_EQ(m_view->selectionRect().left, 2u);
	EXPECT_FALSE(m_view->selectionSides().empty()) << "the cells are selected again";
	EXPECT_TRUE(ui()->actionAssign->isEnabled());

	m_app.m_undoStack.undo();
	EXPECT_EQ(assignments().size(), 1u);
}


TEST_F(KorMaterialListWidgetTest, CurrentRowHighlightsItsAssignments) {
	// Brick's two assignments are separated by one of Insulation, so the highlight has to gather
	// them by name and keep their order in the project.
	loadWall({ material("Brick", 0, 0, 2, 0), material("Insulation", 1, 1, 1, 1), material("Brick", 0, 1, 0, 1) });
	// Drops what loading may have recorded, so that the count below stands for the row change
	// alone.
	m_app.m_highlights.clear();
	table()->setCurrentCell(0, 1);
	ASSERT_EQ(m_app.m_highlights.size(), 1u);
	EXPECT_EQ(m_app.m_highlights[0], (std::vector<Assignment>{ material("Brick", 0, 0, 2, 0), material("Brick", 0, 1, 0, 1) }));
	// removing the current row moves the highlight on to the row that is now current
	table()->setCurrentCell(2, 1);
	// Making Plaster current reports a highlight too; clearing here leaves the one caused by the
	// removal. Row 2 was the last row, so the current row becomes 1, Insulation.
	m_app.m_highlights.clear();
	ui()->actionRemove->trigger();
	EXPECT_EQ(names(), (QStringList{ "Brick", "Insulation" }));
	EXPECT_EQ(table()->currentRow(), 1);
	ASSERT_EQ(m_app.m_highlights.size(), 1u);
	EXPECT_EQ(m_app.m_highlights[0], (std::vector<Assignment>{ material("Insulation", 1, 1, 1, 1) }));
	EXPECT_EQ(lastCommand(), "Removed material 'Plaster'");
}


TEST_F(KorMaterialListWidgetTest, RemoveTakesTheAssignmentsAlongAndKeepsARowCurrent) {
	loadWall({ material("Brick", 0, 0, 2, 0), material("Insulation", 1, 1, 1, 1) });
	table()->setCurrentCell(1, 1);
	ui()->actionRemove->trigger();
	EXPECT_EQ(names(), (QStringList{ "Brick", "Plaster" }));
	EXPECT_EQ(assignments(), (std::vector<Assignment>{ material("Brick", 0, 0, 2, 0) }));
	// Plaster has moved up from row 2 into the freed row 1, and the row number stays current.
	EXPECT_EQ(table()->currentRow(), 1);
	table()->setCurrentCell(0, 1);
	ui()->actionRemove->trigger();
	// Works without choosing a row again: after Brick is gone, Plaster is in row 0 and current.
	// The list is then empty and the current row is -1.
	ui()->actionRemove->trigger();
	EXPECT_EQ(table()->rowCount(), 0);
	EXPECT_EQ(table()->currentRow(), -1);
	EXPECT_TRUE(rowActionsDisabled());
	// a slot reached without a current row says which one
	EXPECT_EQ(KorvinaTest::thrownMessage([this]() { m_widget->on_actionEdit_triggered(); }),
		"Material reference index -1 out of range.|[KorMaterialListWidget::on_actionEdit_triggered]");
}


TEST_F(KorMaterialListWidgetTest, AddAndDuplicateProposeUniqueNames) {
	loadProject(project({ 0.1 }, { 1.0 }, {}));
	acceptReferenceDialog();
	ui()->actionAdd->trigger();
	// The first reference is in the project by now, so the same proposal gets the number 2.
	ui()->actionAdd->trigger();
	EXPECT_EQ(m_proposed, (QStringList{ "New material reference", "New material reference [2]" }));
	EXPECT_EQ(names(), (QStringList{ "New material reference", "New material reference [2]" }));
	EXPECT_EQ(lastCommand(), "Adding material 'New material reference [2]'");
	EXPECT_EQ(table()->currentRow(), 1) << "the new reference is current";

	loadWall({});
	// Insulation is renamed straight in the project, without a command, but keeps its file
	// insulation.m6. That file name later shows which reference was copied.
	openProject().m_materials.m_materials[1].m_displayName = "Brick [2]";
	// The direct change above tells nobody, so the table has to be made to follow it before a row
	// is chosen.
	m_handler->setModified(KorProjectHandler::MaterialModified, nullptr);
	table()->setCurrentCell(1, 1);
	// Still holds the two names from the Add dialogs.
	m_proposed.clear();
	ui()->actionDuplicate->trigger();
	EXPECT_EQ(m_proposed, QStringList{ "Brick [3]" });
	ASSERT_EQ(openProject().m_materials.m_materials.size(), 4u);
	// The copy is appended behind the three references of the wall, at index 3, rather than next
	// to its source.
	const KORVINA::MaterialReference & copy = openProject().m_materials.m_materials[3];
	EXPECT_EQ(copy.m_displayName, "Brick [3]");
	EXPECT_EQ(copy.m_filename.str(), "${Project Directory}/materials/insulation.m6");
	EXPECT_EQ(table()->currentRow(), 3);

	// a cancelled dialog adds nothing
	m_exec = [](QDialog &) { return int(QDialog::Rejected); };
	ui()->actionAdd->trigger();
	EXPECT_EQ(openProject().m_materials.m_materials.size(), 4u);
}


TEST_F(KorMaterialListWidgetTest, EditRenamesTheReferenceInItsAssignments) {
	loadWall({ material("Brick", 0, 0, 2, 1) });
	table()->setCurrentCell(0, 1);
	m_exec = [](QDialog & d) {
		d.findChild<QLineEdit *>("lineEditName")->setText("Clinker");
		return int(QDialog::Accepted);
	};
	// Emits the table's own signal, so the test covers the double click leading to the edit
	// dialog, not the Edit action.
	table()->cellDoubleClicked(0, 1);
	EXPECT_EQ(names(), (QStringList{ "Clinker", "Insulation", "Plaster" }));
	// Assignments refer to a material by its name, so a rename that left them alone would cut them
	// off from their reference.
	EXPECT_EQ(assignments()[0].m_reference, "Clinker");
	EXPECT_EQ(lastCommand(), "Modify material reference 'Clinker'");
}


TEST_F(KorMaterialListWidgetTest, ReplaceMovesTheAssignmentsToTheChosenMaterial) {
	loadWall({ material("Brick", 0, 0, 2, 0), material("Insulation", 1, 1, 1, 1), material("Brick", 0, 1, 0, 1) });
	table()->setCurrentCell(0, 1);
	QStringList offered;
	bool okWithoutSelection = true;
	// Captures locals by reference, so it must not be run after this test function ends; it is
	// replaced further down.
	m_exec = [&](QDialog & d) {
		EXPECT_EQ(d.windowTitle(), "Select material");
		QTableWidget * t = d.findChild<QTableWidget *>();
		for (int r = 0; r < t->rowCount(); ++r)
			offered << t->item(r, 1)->text();
		QPushButton * ok = d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
		EXPECT_TRUE(ok->isEnabled()) << "the first row is selected";
		t->clearSelection();
		okWithoutSelection = ok->isEnabled();
		// The cleared selection has to be made again before accepting. Row 1 of the dialog is
		// Plaster, although Plaster is row 2 of the list, because the material being replaced is
		// not offered.
		t->selectRow(1);
		return int(QDialog::Accepted);
	};
	ui()->actionReplaceMaterial->trigger();
	EXPECT_EQ(offered, (QStringList{ "Insulation", "Plaster" }));
	EXPECT_FALSE(okWithoutSelection);
	// Both Brick entries now name Plaster; their ranges and places in the list are unchanged, and
	// Insulation is untouched.
	EXPECT_EQ(assignments(), (std::vector<Assignment>{ material("Plaster", 0, 0, 2, 0),
		material("Insulation", 1, 1, 1, 1), material("Plaster", 0, 1, 0, 1) }));
	EXPECT_EQ(names(), (QStringList{ "Brick", "Insulation", "Plaster" })) << "the references stay";
	EXPECT_EQ(lastCommand(), "Assigned material 'Plaster' instead of 'Brick'");

	// an unused material replaced changes no assignment: no undo step, the project unmodified
	const int steps = m_app.m_undoStack.count();
	// Accepts with the preselected first row. Brick is still current, but its assignments went to
	// Plaster in the step before.
	m_exec = [](QDialog &) { return int(QDialog::Accepted); };
	ui()->actionReplaceMaterial->trigger();
	EXPECT_EQ(m_app.m_undoStack.count(), steps);
	EXPECT_EQ(lastCommand(), "Assigned material 'Plaster' instead of 'Brick'");

	// cancelled: nothing
	m_exec = [](QDialog &) { return int(QDialog::Rejected); };
	ui()->actionReplaceMaterial->trigger();
	EXPECT_EQ(m_app.m_undoStack.count(), steps);
}


TEST_F(KorMaterialListWidgetTest, ReplaceNeedsASecondMaterial) {
	KORVINA::Project p = project({ 0.1 }, { 1.0 }, { reference("Brick", "brick.m6") });
	loadProject(p);
	table()->setCurrentCell(0, 1);
	// m_exec is not set here, so a selection dialog opening in spite of the missing choice would
	// fail the test. The message box is recorded by the fixture.
	ui()->actionReplaceMaterial->trigger();
	EXPECT_EQ(m_boxes, QStringList{ "Select material|First import another material into the material list!" });
	EXPECT_EQ(m_app.m_undoStack.count(), 0);
}


TEST_F(KorMaterialListWidgetTest, SimplifyMergesOverlapsInOneStep) {
	// A on columns 0-3, B on 2-3 over the same rows
	KORVINA::Project p = project({ 0.1, 0.1, 0.1, 0.1 }, { 0.5 }, { reference("A", "a.m6"), reference("B", "b.m6") });
	// The later assignment wins where two overlap: B keeps columns 2 to 3 and A, given as 0 to 3,
	// is cut back to 0 to 1.
	p.m_assignments.m_assignments = { material("A", 0, 0, 3, 0), material("B", 2, 0, 3, 0) };
	loadProject(p);
	EXPECT_TRUE(ui()->actionSimplifyAssignments->isEnabled());
	ui()->actionSimplifyAssignments->trigger();
	EXPECT_EQ(assignments(), (std::vector<Assignment>{ material("A", 0, 0, 1, 0), material("B", 2, 0, 3, 0) }));
	EXPECT_EQ(m_app.m_undoStack.count(), 1);
	EXPECT_EQ(lastCommand(), "Simplified material assignments");
	// simple already: nothing to push
	ui()->actionSimplifyAssignments->trigger();
	EXPECT_EQ(m_app.m_undoStack.count(), 1);

	p.m_assignments.m_assignments = { material("A", 0, 0, 3, 0) };
	loadProject(p);
	// Starts the count from zero, so that it speaks for this project alone.
	m_app.m_undoStack.clear();
	ui()->actionSimplifyAssignments->trigger();
	EXPECT_EQ(m_app.m_undoStack.count(), 0);
}


TEST_F(KorMaterialListWidgetTest, SimplifyIsOffFor3D) {
	KORVINA::Project p = project({ 0.1, 0.1 }, { 0.5, 0.5 }, { reference("A", "a.m6") });
	// A second step in Z turns the 2D grid of project() into a 3D one.
	p.m_disc.ZSteps.m_data = { 0.2, 0.2 };
	// The second range lies inside the first, so there is something to simplify and an unchanged
	// undo stack is not just due to a tidy list.
	p.m_assignments.m_assignments = { material("A", 0, 0, 1, 1), material("A", 0, 0, 0, 0) };
	loadProject(p);
	EXPECT_FALSE(ui()->actionSimplifyAssignments->isEnabled());
	EXPECT_EQ(ui()->actionSimplifyAssignments->toolTip(),
		"Disabled for 3D projects. The material editor works on the original 1D/2D assignment grid only.");
	// Called directly, past the disabled action, to show that the slot itself also declines a 3D
	// project.
	m_widget->on_actionSimplifyAssignments_triggered();
	EXPECT_EQ(m_app.m_undoStack.count(), 0);

	// Back to one step in Z: action and tooltip must recover on the next load.
	loadWall({});
	EXPECT_TRUE(ui()->actionSimplifyAssignments->isEnabled());
	EXPECT_EQ(ui()->actionSimplifyAssignments->toolTip(),
		"Simplifies overlapping material assignments for 1D and 2D projects while keeping the editable grid.");
}


TEST_F(KorMaterialListWidgetTest, AssignmentTableShowsAndHides) {
	m_widget->resize(400, 500);
	m_widget->show();
	// Lets the layout settle after show(), as the splitter sizes compared at the end depend on it.
	QCoreApplication::processEvents();
	m_widget->setAssignmentWindowVisible(true);
	EXPECT_TRUE(m_widget->isAssignmentWindowVisible());
	EXPECT_TRUE(ui()->actionToggleAssignmentWindow->isChecked());
	m_widget->setAssignmentWindowVisible(false);
	EXPECT_FALSE(m_widget->isAssignmentWindowVisible());
	EXPECT_FALSE(ui()->actionToggleAssignmentWindow->isChecked());
	// The action flips the state the setter left, so both ways of switching have to agree on it.
	ui()->actionToggleAssignmentWindow->trigger();
	EXPECT_TRUE(m_widget->isAssignmentWindowVisible());
	const QList<int> sizes = ui()->splitter->sizes();
	EXPECT_GT(sizes[0], sizes[1]) << "the list keeps the larger part";
}


TEST_F(KorMaterialListWidgetTest, ImportRunsTheDatabaseDialogOnceTheDatabaseIsRead) {
	/*! A main window whose database may still be loading. */
	struct DatabaseApp : EditorTest::TestAppInterface {
		// Returns at once instead of waiting; false stands for a user who gave up before the
		// database was read.
		bool waitForMaterialDBThread() override { ++m_waits; return m_loaded; }
		// Hands out the address of the member, which lets the test compare pointers to tell that
		// this very dialog was run.
		QDialog * materialDBWidget() override { return &m_database; }
		QDialog	m_database;
		bool	m_loaded = false;
		int		m_waits = 0;
	} app;
	loadWall({});
	QList<QDialog *> shown;
	m_exec = [&shown](QDialog & d) { shown << &d; return int(QDialog::Rejected); };
	// the user gave up waiting
	ui()->actionImportMaterial->trigger();
	EXPECT_EQ(app.m_waits, 1);
	EXPECT_TRUE(shown.isEmpty());
	app.m_loaded = true;
	ui()->actionImportMaterial->trigger();
	EXPECT_EQ(shown, QList<QDialog *>{ &app.m_database });
}
