/*
 * Checks what the construction editor's grid actions do to a project: the new step widths, the
 * shifted assignments, the selection, the undo text and the messages. Table entries go through
 * run(), which loads a project, selects cells, prepares the answer of the dimension dialog,
 * triggers the action and finally goes through undo and redo. The other tests follow sequences
 * that a table cannot express, such as mirroring twice, toggling rotation symmetry and reusing the
 * grid generation dialog. Dialogs are answered by Panelo hooks, which must be set before the
 * action is triggered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QAction>
#include <QRegularExpression>
#include <KorvinaTest/SolverRun.h>
#include <QToolButton>

#include <KORVINA/Interface.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>

#include "ConstructionTestFixtures.h"
#include "EditorTestPaths.h"
#include "KorConstructionGraphicsView.h"
#include "KorConstructionWidget.h"
#include "KorDiscDialog.h"
#include "KorProjectHandler.h"

using namespace ConstructionTest;
using KORVINA::Assignment;
typedef ZEK::rectangle<unsigned int> CellRect;
typedef std::vector<double> Steps;

namespace {

/*! A grid operation: project, selection, the answer of the dimension dialog, the action, and what
	the project and the selection look like afterwards. */
struct OperationCase {
	const char *							name;
	KORVINA::Project						project;
	// Given as left, top, right, bottom with rows counted from the bottom, so rows 2 to 4 are
	// written (0, 4, 1, 2). The ranges of assignments use another order: left, bottom, right, top.
	CellRect								selection;
	QString									size;		// typed into the dimension dialog (mm)
	const char *							button;		// pressed there
	const char *							action;
	QString									undoText;	// empty: nothing pushed
	// Compared in full, and empty means that no box may appear. A text starting with "|" belongs
	// to a box without a title.
	QString									message;	// critical box "title|text"
	// May be null; like selectedAfter it is looked at only when a command was pushed.
	std::function<void(const KORVINA::Project &)>	check;
	CellRect								selectedAfter;
};

const unsigned int NONE = KorConstructionGraphicsView::NONE;
const CellRect NO_SELECTION(NONE, NONE, NONE, NONE);

class KorGridOperationsTest : public ConstructionFixture {
protected:
	void SetUp() override {
		m_widget.reset(new KorConstructionWidget(nullptr));
		m_widget->resize(900, 500);
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
		};
	}
	void TearDown() override {
		m_widget.reset();
	}

	/*! Answers the dimension dialog with the size in mm and the picture button. */
	void answerDimension(const QString & size, const char * button) {
		// Captures copies, because the hook is called later, from within the triggered action.
		Panelo::Dialogs::hooks().exec = [size, button](QDialog & d) {
			d.findChild<Panelo::ValidatingLineEditUnit *>("lineEditDim")->lineEdit()->setText(size);
			d.findChild<QToolButton *>(button)->click();
			return d.result();
		};
	}

	void trigger(const char * name) {
		QAction * a = m_widget->findChild<QAction *>(name);
		ASSERT_NE(a, nullptr) << name;
		// Checked before triggering, so an action that is disabled for the selection fails under
		// its own name and not as a missing undo step.
		ASSERT_TRUE(a->isEnabled()) << name;
		a->trigger();
	}

	/*! Runs the case and checks that undo gives the project back byte for byte. */
	void run(const OperationCase & c) {
		SCOPED_TRACE(c.name);
		m_boxes.clear();
		loadProject(c.project);
		// Leaves the action's own command as the only one that can be counted below.
		undoStack().clear();
		const std::string before = projectXML();
		// Without a selection in the case, the action runs on whatever the view has selected after
		// loading.
		if (c.selection.left != NONE)
			view()->selectCells(c.selection);
		if (c.button != nullptr)
			answerDimension(c.size, c.button);
		trigger(c.action);
		EXPECT_EQ(m_boxes, c.message.isEmpty() ? QStringList() : QStringList(c.message));
		// A refused operation ends here, after checking that neither the stack nor the project
		// changed.
		if (c.undoText.isEmpty()) {
			EXPECT_EQ(undoStack().count(), 0);
			EXPECT_EQ(projectXML(), before);
			return;
		}
		ASSERT_EQ(undoStack().count(), 1);
		EXPECT_EQ(undoStack().text(0), c.undoText);
		if (c.check)
			c.check(project());
		EXPECT_EQ(view()->selectionRect(), c.selectedAfter);
		undoStack().undo();
		EXPECT_EQ(projectXML(), before);
		// The second undo shows that redo works from intact data: a command that used up its
		// stored state in the first round would give back a different project here.
		undoStack().redo();
		undoStack().undo();
		EXPECT_EQ(projectXML(), before);
	}

	KorConstructionGraphicsView * view() const { return m_widget->constructionView(); }

	std::unique_ptr<KorConstructionWidget>	m_widget;
	QStringList								m_boxes;
};

void expectSteps(const Steps & actual, const Steps & expected, const char * what) {
	// Guards the loop, which would otherwise read past the end of a shorter vector. It leaves only
	// this helper, not the calling test.
	ASSERT_EQ(actual.size(), expected.size()) << what;
	for (size_t i = 0; i < expected.size(); ++i)
		EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " " << i;
}

std::function<void(const KORVINA::Project &)> xSteps(const Steps & expected) {
	// The expected steps are copied into the function, since the list they were given in is gone
	// by the time run() calls it.
	return [expected](const KORVINA::Project & p) { expectSteps(p.m_disc.XSteps.m_data, expected, "XSteps"); };
}

std::function<void(const KORVINA::Project &)> ySteps(const Steps & expected) {
	return [expected](const KORVINA::Project & p) { expectSteps(p.m_disc.YSteps.m_data, expected, "YSteps"); };
}

/*! Five rows of 0.1 m over two columns of brick. */
KORVINA::Project tallProject() {
	KORVINA::Project p = gridProject({ 0.2, 0.3 }, { 0.1, 0.1, 0.1, 0.1, 0.1 });
	// One range over both columns and all five rows, so that row operations meet no change of
	// material.
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Brick", 0, 0, 1, 4));
	return p;
}

} // namespace


TEST_F(KorGridOperationsTest, InsertAddAndSplitColumnsAndRows) {
	// The three buttons read the size differently. Insert takes the total of selection and new
	// column: 600 mm beside 0.2 + 0.3 m leaves 0.1 m for the new one, so the size must exceed 500
	// mm. Split cuts the size out of the selected column: 100 mm turns 0.3 m into 0.1 and 0.2 m,
	// so 300 mm is already too much. Add takes the size as it is. The undo text names the selected
	// column or row at the insert position, not the new one: inserting right of column 1 says
	// index 1 but creates column 2.
	const OperationCase cases[] = {
		{ "insert right of two columns", wallProject(), CellRect(0, 0, 1, 0), "600", "toolButtonInsert",
		  "actionInsertColumnRight", "Column inserted at index 1", "", xSteps({ 0.2, 0.3, 0.1, 0.5 }), CellRect(2, 0, 2, 0) },
		{ "insert not larger than the selection", wallProject(), CellRect(0, 0, 1, 0), "500", "toolButtonInsert",
		  "actionInsertColumnRight", "",
		  "|The entered size must be larger than the size 500 mm of currently selected columns/rows.", nullptr, NO_SELECTION },
		{ "split left", wallProject(), CellRect(1, 1, 1, 0), "100", "toolButtonSplit",
		  "actionInsertColumnLeft", "Column inserted at index 1", "", xSteps({ 0.2, 0.1, 0.2, 0.5 }), CellRect(1, 1, 1, 0) },
		{ "split right", wallProject(), CellRect(1, 1, 1, 0), "100", "toolButtonSplit",
		  "actionInsertColumnRight", "Column inserted at index 1", "", xSteps({ 0.2, 0.2, 0.1, 0.5 }), CellRect(2, 1, 2, 0) },
		{ "split not smaller than the column", wallProject(), CellRect(1, 0, 1, 0), "300", "toolButtonSplit",
		  "actionInsertColumnLeft", "",
		  "|The entered size must be smaller than size 300 mm of the selected column/row besides the insert position.",
		  nullptr, NO_SELECTION },
		{ "add left of the first column", wallProject(), CellRect(0, 0, 0, 0), "50", "toolButtonAdd",
		  "actionInsertColumnLeft", "Column inserted at index 0", "",
		  [](const KORVINA::Project & p) {
			  expectSteps(p.m_disc.XSteps.m_data, { 0.05, 0.2, 0.3, 0.5 }, "XSteps");
			  // the material now reaches over the new column as well
			  EXPECT_EQ(p.m_assignments.m_assignments[0].m_range.m_left, 0u);
			  // The range ended at column 2 before; the left end stays at 0 instead of moving
			  // along with the old first column.
			  EXPECT_EQ(p.m_assignments.m_assignments[0].m_range.m_right, 3u);
		  }, CellRect(0, 0, 0, 0) },
		{ "row above rows 2..4", tallProject(), CellRect(0, 4, 1, 2), "100", "toolButtonAdd",
		  "actionInsertRowAbove", "Row inserted at index 4", "", ySteps({ 0.1, 0.1, 0.1, 0.1, 0.1, 0.1 }), CellRect(0, 5, 1, 5) },
		{ "row below rows 2..4 with the summed height", tallProject(), CellRect(0, 4, 1, 2), "350", "toolButtonInsert",
		  "actionInsertRowBelow", "Row inserted at index 2", "", ySteps({ 0.1, 0.1, 0.05, 0.1, 0.1, 0.1 }), CellRect(0, 2, 1, 2) },
	};
	for (const OperationCase & c : cases)
		run(c);
}


TEST_F(KorGridOperationsTest, CancelledDimensionPushesNothing) {
	loadProject(wallProject());
	view()->selectCells(CellRect(0, 0, 0, 0));
	// Returns without touching the dialog, as if the user had closed it at once.
	Panelo::Dialogs::hooks().exec = [](QDialog &) { return int(QDialog::Rejected); };
	trigger("actionInsertRowAbove");
	EXPECT_EQ(undoStack().count(), 0);
}


TEST_F(KorGridOperationsTest, RemoveMergeMirrorVoidAndRotation) {
	KORVINA::Project withPoints = wallProject();
	// Column 1 reaches from 0.2 to 0.5 m, so the points cover the left of it, both edges, its
	// inside and the right of it.
	for (double x : { 0.1, 0.2, 0.35, 0.5, 0.7 })
		withPoints.m_assignments.m_assignments.push_back(coordinate(x, 0.05));
	KORVINA::Project mixed = wallProject();
	// Columns 0 and 1 now differ in row 1, which is what forbids merging them.
	mixed.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Insulation", 1, 1, 1, 1));
	KORVINA::Project sided = wallProject();
	sided.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Out", 0, 0, 0, 1, Assignment::AL_Left));
	// In a wall of 1.0 by 0.4 m this point mirrors to x = 1.0 - 0.15 = 0.85 and y = 0.4 - 0.05 =
	// 0.35.
	sided.m_assignments.m_assignments.push_back(coordinate(0.15, 0.05));

	// Merging needs the same assignments in the joined cells, not the same widths: 0.2 and 0.3 m
	// become 0.5 m, but rows that differ in material are refused even if the selection covers a
	// single column.
	const OperationCase cases[] = {
		{ "remove a column with points on it", withPoints, CellRect(1, 0, 1, 0), "", nullptr, "actionRemoveColumns",
		  "Columns removed", "", [](const KORVINA::Project & p) {
			  expectSteps(p.m_disc.XSteps.m_data, { 0.2, 0.5 }, "XSteps");
			  std::vector<double> xs;
			  // Collects the points in their stored order, which the removal has to keep for the
			  // comparison to hold.
			  for (const Assignment & a : p.m_assignments.m_assignments)
				  if (a.m_location == Assignment::AL_Coordinate)
					  xs.push_back(a.m_x);
			  // 0.2, 0.35 and 0.5 lay on the column or its edges; 0.7 moves back by 0.3
			  expectSteps(xs, { 0.1, 0.4 }, "points");
		  }, NO_SELECTION },
		{ "remove rows", wallProject(), CellRect(0, 1, 2, 1), "", nullptr, "actionRemoveRows",
		  "Rows removed", "", ySteps({ 0.1 }), NO_SELECTION },
		{ "merge columns of different materials", mixed, CellRect(0, 1, 1, 0), "", nullptr, "actionMergeColumns", "",
		  "Invalid selection|The selected columns cannot be merged into a single column.", nullptr, NO_SELECTION },
		{ "merge rows of different materials", wallProject(), CellRect(2, 1, 2, 0), "", nullptr, "actionMergeRows", "",
		  "Invalid selection|The selected rows cannot be merged into a single row.", nullptr, NO_SELECTION },
		{ "merge columns that differ in width only", wallProject(), CellRect(0, 1, 1, 0), "", nullptr,
		  "actionMergeColumns", "Columns merged", "", xSteps({ 0.5, 0.5 }), CellRect(0, 1, 0, 0) },
		{ "mirror left/right", sided, NO_SELECTION, "", nullptr, "actionMirrorLeftRight",
		  "Mirrored construction left/right", "", [](const KORVINA::Project & p) {
			  expectSteps(p.m_disc.XSteps.m_data, { 0.5, 0.3, 0.2 }, "XSteps");
			  const std::vector<Assignment> & a = p.m_assignments.m_assignments;
			  EXPECT_EQ(a[0].m_range.m_left, 0u);
			  EXPECT_EQ(a[0].m_range.m_right, 2u);
			  // With three columns an index i becomes 2 - i and the ends change places, so the
			  // range 0 to 1 turns into 1 to 2.
			  EXPECT_EQ(a[1].m_range.m_left, 1u);
			  EXPECT_EQ(a[1].m_range.m_right, 2u);
			  // The side has to turn along with the column; otherwise the interface would end up
			  // inside the wall, on the left of column 2.
			  EXPECT_EQ(a[2].m_location, Assignment::AL_Right);
			  EXPECT_EQ(a[2].m_range.m_left, 2u);
			  EXPECT_NEAR(a[3].m_x, 0.85, 1e-12);
		  }, NO_SELECTION },
		{ "mirror top/bottom", sided, NO_SELECTION, "", nullptr, "actionMirrorTopBottom",
		  "Mirrored construction top/bottom", "", [](const KORVINA::Project & p) {
			  expectSteps(p.m_disc.YSteps.m_data, { 0.3, 0.1 }, "YSteps");
			  // The range of the lower row moves to row 1, while an interface on the left keeps
			  // its side because this mirroring only swaps top and bottom.
			  EXPECT_EQ(p.m_assignments.m_assignments[0].m_range.m_bottom, 1u);
			  EXPECT_EQ(p.m_assignments.m_assignments[2].m_location, Assignment::AL_Left);
			  EXPECT_NEAR(p.m_assignments.m_assignments[3].m_y, 0.35, 1e-12);
		  }, NO_SELECTION },
		{ "void region", wallProject(), CellRect(0, 1, 1, 1), "", nullptr, "actionAssignVoidMaterial",
		  "Void region created", "", [](const KORVINA::Project & p) {
			  // The void region is added behind the two assignments of the wall, which remain in
			  // place.
			  ASSERT_EQ(p.m_assignments.m_assignments.size(), 3u);
			  const Assignment & a = p.m_assignments.m_assignments.back();
			  EXPECT_EQ(a.m_type, Assignment::AT_Material);
			  EXPECT_EQ(a.m_location, Assignment::AL_Element);
			  EXPECT_EQ(a.m_reference, std::string("VOID"));
			  EXPECT_EQ(a.m_range.toString(), std::string("0 1 1 1"));
		  }, NO_SELECTION },
		{ "remove calculation grid", wallProject(), NO_SELECTION, "", nullptr, "actionRemoveDiscretization",
		  "Calculation grid removed", "", [](const KORVINA::Project & p) {
			  // Columns 0 and 1 hold the same materials and are joined to 0.5 m. The last column
			  // and the two rows stay separate, because there the materials change.
			  expectSteps(p.m_disc.XSteps.m_data, { 0.5, 0.5 }, "XSteps");
			  expectSteps(p.m_disc.YSteps.m_data, { 0.1, 0.3 }, "YSteps");
		  }, NO_SELECTION },
	};
	for (const OperationCase & c : cases)
		run(c);
}


namespace {

/*! The text with every decimal number written with twelve significant digits. */
std::string numbersToTwelveDigits(const std::string & text) {
	// Requires a decimal point, so whole numbers such as cell indices are left alone and still
	// have to match exactly. The expression is static and thus built only once.
	static const QRegularExpression number("-?[0-9]+\\.[0-9]+(e[-+]?[0-9]+)?");
	const QString in = QString::fromStdString(text);
	QString out;
	int last = 0;
	for (auto it = number.globalMatch(in); it.hasNext();) {
		const QRegularExpressionMatch m = it.next();
		// Copies the text between the previous number and this one, then the rewritten number:
		// "0.15000000000000002" becomes "0.15".
		out += in.mid(last, m.capturedStart() - last);
		out += QString::number(m.captured(0).toDouble(), 'g', 12);
		last = m.capturedEnd();
	}
	// The rest after the last number; a text without any decimal number comes back whole from
	// here.
	out += in.mid(last);
	return out.toStdString();
}

} // namespace


TEST_F(KorGridOperationsTest, MirroringTwiceGivesTheProjectBack) {
	KORVINA::Project p = wallProject();
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Out", 0, 0, 0, 1, Assignment::AL_Left));
	p.m_assignments.m_assignments.push_back(coordinate(0.15, 0.05));
	loadProject(p);
	const std::string before = projectXML();
	// The first call takes the point from x = 0.15 to 0.85 and the interface from left to right,
	// the second brings both back.
	trigger("actionMirrorLeftRight");
	trigger("actionMirrorLeftRight");
	trigger("actionMirrorTopBottom");
	trigger("actionMirrorTopBottom");
	// a coordinate mirrored twice, w - (w - x), may differ from x in its last bit: the numbers are
	// compared to twelve digits
	EXPECT_EQ(numbersToTwelveDigits(projectXML()), numbersToTwelveDigits(before));
}


TEST_F(KorGridOperationsTest, RotationSymmetryTogglesTheSingleStackDepth) {
	loadProject(wallProject());
	const std::string before = projectXML();
	QAction * rotation = m_widget->findChild<QAction *>("actionRotationSymmetricGeometry");
	// Goes through the toggled state, as the check mark does; the same call on an already checked
	// action would push nothing.
	rotation->setChecked(true);
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_EQ(undoStack().text(0), QString("Switch between rotation symmetric and regular geometry"));
	// A regular wall has one depth step of 1 m, and the switch replaces it with 0.
	expectSteps(project().m_disc.ZSteps.m_data, { 0.0 }, "ZSteps");
	EXPECT_EQ(project().m_disc.geometry(), KORVINA::Disc::GT_RSym);
	// The axis is the left side of the geometry, so left and right can no longer be exchanged.
	EXPECT_FALSE(m_widget->findChild<QAction *>("actionMirrorLeftRight")->isEnabled());
	ASSERT_NE(view()->axisText(), nullptr);

	rotation->setChecked(false);
	// Switching back is a command of its own and not an undo of the first one.
	ASSERT_EQ(undoStack().count(), 2);
	expectSteps(project().m_disc.ZSteps.m_data, { 1.0 }, "ZSteps");
	EXPECT_TRUE(m_widget->findChild<QAction *>("actionMirrorLeftRight")->isEnabled());
	EXPECT_EQ(projectXML(), before);

	undoStack().undo();
	EXPECT_TRUE(rotation->isChecked()) << "undo sets the check mark without a new command";
	// Undo moves the position in the stack but keeps the commands, so the count stays at 2. A
	// third command would mean that the restored check mark had fired the action again.
	EXPECT_EQ(undoStack().count(), 2);
	undoStack().undo();
	EXPECT_FALSE(rotation->isChecked());
	EXPECT_EQ(projectXML(), before);
}


/*! A one-row wall of solid brick whose left side carries the interface "Outside" and whose right
	side "Inside", both with the standard climates of DIN 4108-3, which need no weather data. */
KORVINA::Project wallWithInterfacesOnBothSides() {
	KORVINA::Project p = gridProject({ 0.1, 0.2, 0.1 }, { 1.0 });
	// The solver reads this file at its start, so the path is absolute and does not depend on
	// where the test saves the project. gridProject() must supply at least one material for this.
	p.m_materials.m_materials[0].m_filename = ZEK::Path(std::string(KORVINA_SOURCE_DIR) + "/data/materials/SolidBrick_1001.m6");
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Brick", 0, 0, 2, 0));
	// Must stay the second assignment: the test below erases it by its position.
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Outside", 0, 0, 0, 0, Assignment::AL_Left));
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Inside", 2, 0, 2, 0, Assignment::AL_Right));
	KORVINA::Interface outside;
	outside.m_name = "Outside";
	outside.m_type = KORVINA::Interface::IT_EngineeringOutdoor;
	outside.m_climateTypeOutdoor = KORVINA::Interface::CTO_OutdoorDIN4108;
	outside.m_otherSideType = KORVINA::Interface::OST_SideOutdoor;
	KORVINA::Interface inside;
	inside.m_name = "Inside";
	inside.m_type = KORVINA::Interface::IT_EngineeringIndoor;
	inside.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorDIN4108_2014;
	inside.m_otherSideType = KORVINA::Interface::OST_SideIndoor;
	// The assignments find their interfaces by name, so these names have to equal the references
	// "Outside" and "Inside" above.
	p.m_conditions.m_interfaces = { outside, inside };
	return p;
}


TEST_F(KorGridOperationsTest, RotationSymmetryIsRefusedWhileAnInterfaceLiesOnTheAxis) {
	const QString reason = "You must not assign interfaces to the rotation axis (left side) of a rotation symmetric "
		"geometry.";
	QAction * rotation = m_widget->findChild<QAction *>("actionRotationSymmetricGeometry");
	// saved as the editor saves it, then started by the solver
	auto solverStarts = [this](const std::string & name) {
		const QString file = QString::fromStdString(m_dir.path(name + ".k6p"));
		EXPECT_EQ(handler().saveProject(nullptr, file, false), 0);
		const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { "--test-init", file }, file);
		EXPECT_EQ(run.m_output.find("rotation axis"), std::string::npos) << run.m_output;
		return run.m_exitCode == 0;
	};
	// Refusal comes first. It has to leave the action unchecked, or setChecked(true) in the second
	// round would not be a change and no question would follow.
	for (const bool removeThem : { false, true }) {
		SCOPED_TRACE(removeThem ? "axis interfaces removed" : "refused");
		loadProject(wallWithInterfacesOnBothSides());
		undoStack().clear();
		const std::string before = projectXML();
		QStringList questions;
		// Refers to variables of this round, so it is valid only until the round ends and is set
		// anew in the next one.
		Panelo::Dialogs::hooks().question = [&](QWidget *, const QString & title, const QString & text) {
			questions << title + "|" + text;
			return removeThem;
		};
		rotation->setChecked(true);
		ASSERT_EQ(questions.size(), 1);
		EXPECT_TRUE(questions[0].startsWith("Rotation symmetric geometry|" + reason)) << questions[0].toStdString();
		if (!removeThem) {
			// The check mark has changed before the question is asked, so a refusal has to take it
			// back.
			EXPECT_FALSE(rotation->isChecked());
			EXPECT_EQ(undoStack().count(), 0);
			EXPECT_EQ(projectXML(), before);
			EXPECT_TRUE(m_widget->findChild<QAction *>("actionMirrorLeftRight")->isEnabled());
			continue;
		}
		// one undo step switches the geometry and drops the axis interface only
		ASSERT_EQ(undoStack().count(), 1);
		EXPECT_EQ(undoStack().text(0), QString("Switch between rotation symmetric and regular geometry"));
		EXPECT_EQ(project().m_disc.geometry(), KORVINA::Disc::GT_RSym);
		std::vector<std::string> interfaces;
		for (const Assignment & a : project().m_assignments.m_assignments)
			if (a.m_type == Assignment::AT_Interface)
				interfaces.push_back(a.m_reference);
		// "Inside" lies on the right of column 2, away from the axis, and must survive.
		EXPECT_EQ(interfaces, std::vector<std::string>{ "Inside" });
		undoStack().undo();
		EXPECT_FALSE(rotation->isChecked());
		EXPECT_EQ(projectXML(), before);
		undoStack().redo();
		EXPECT_TRUE(rotation->isChecked());
		// Run on the state after redo, so this also shows that redo drops the axis interface
		// again.
		EXPECT_TRUE(solverStarts("rotation"));
	}
	// without an interface on the axis the toggle asks nothing
	KORVINA::Project p = wallWithInterfacesOnBothSides();
	// Position 1 is "Outside", behind the brick, which leaves the left side without an interface.
	p.m_assignments.m_assignments.erase(p.m_assignments.m_assignments.begin() + 1);
	loadProject(p);
	undoStack().clear();
	// Any question at this point is a failure; the returned false would refuse the switch as well.
	Panelo::Dialogs::hooks().question = [](QWidget *, const QString &, const QString & text) {
		ADD_FAILURE() << text.toStdString();
		return false;
	};
	rotation->setChecked(true);
	// The previous project ended with the action checked, so loading has to clear the check mark
	// for the toggle to have an effect.
	EXPECT_EQ(undoStack().count(), 1);
	EXPECT_EQ(project().m_disc.geometry(), KORVINA::Disc::GT_RSym);
	EXPECT_TRUE(solverStarts("rotationWithoutAxisInterface"));
}


TEST_F(KorGridOperationsTest, GridGenerationDialogResults) {
	loadProject(wallProject());
	const std::string before = projectXML();
	// a merge check failure never opens the dialog
	view()->selectCells(CellRect(2, 1, 2, 0));
	trigger("actionDiscretizeRows");
	EXPECT_EQ(m_boxes, QStringList("Invalid selection|The selected rows cannot be merged into a single row."));
	// The dialog is created on first use, so its absence shows that the selection was refused
	// before that.
	EXPECT_EQ(m_widget->findChild<KorDiscDialog *>(), nullptr);

	// a rejected dialog pushes nothing
	int answer = QDialog::Rejected;
	// Refers to the variable, so changing answer further down turns the same hook from rejecting
	// to accepting.
	Panelo::Dialogs::hooks().exec = [&answer](QDialog &) { return answer; };
	view()->selectCells(CellRect(1, 0, 1, 0));
	trigger("actionDiscretizeColumns");
	KorDiscDialog * dialog = m_widget->findChild<KorDiscDialog *>();
	ASSERT_NE(dialog, nullptr);
	trigger("actionAutoDiscretization");
	// Both actions share one dialog, which is why the pointer found above can be used for the rest
	// of the test.
	EXPECT_EQ(m_widget->findChildren<KorDiscDialog *>().size(), 1) << "the dialog is kept";
	EXPECT_EQ(undoStack().count(), 0);

	// an applied grid is pushed under the name of the last run's mode
	emit dialog->discretizationApplied();
	// The signal alone leads to the push, although the dialog's run itself was rejected. The
	// automatic run came last and gives the text its name.
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_EQ(undoStack().text(0), QString("Grid generated (automatic)"));
	undoStack().undo();
	EXPECT_EQ(projectXML(), before);
	view()->selectCells(CellRect(0, 1, 1, 0));
	trigger("actionDiscretizeColumns");
	emit dialog->discretizationApplied();
	// Still one: pushing after an undo discards the undone command.
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_EQ(undoStack().text(0), QString("Column grid generated"));
	// The one box is the refused merge from the beginning; none of the later steps added a
	// message.
	EXPECT_EQ(m_boxes.size(), 1);
	undoStack().undo();
	EXPECT_EQ(projectXML(), before);

	// an accepted clustering run pushes the dialog's grid and selects the refined columns
	answer = QDialog::Accepted;
	view()->selectCells(CellRect(0, 1, 0, 0));
	trigger("actionDiscretizeColumns");
	ASSERT_EQ(undoStack().count(), 1);		// replaces the undone command
	// The count alone would also be 1 with the command undone; index 1 shows that it is applied.
	ASSERT_EQ(undoStack().index(), 1);
	EXPECT_EQ(undoStack().text(0), QString("Column grid generated"));
	EXPECT_NE(projectXML(), before);
	// The selected column may have become several, so the expected range is taken from the dialog
	// and not from the old selection.
	EXPECT_EQ(view()->selectionRect().left, dialog->resultRange().m_left);
	EXPECT_EQ(view()->selectionRect().right, dialog->resultRange().m_right);
	undoStack().undo();
	EXPECT_EQ(projectXML(), before);
}
