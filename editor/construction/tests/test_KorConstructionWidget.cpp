/*
 * Drives the construction widget through its named child widgets and actions and checks tool bar,
 * status row, cell size edits, stack selector and view options. Input enters as selections in the
 * graphics view, as typed text, or as direct changes to the project followed by setModified().
 * Results are read back from the project, the undo stack, the settings and the child widgets. The
 * expected numbers rest on the grid of wallProject(), which has columns of 0.2, 0.3 and 0.5 m and
 * rows of 0.1 and 0.3 m.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>

#include "ConstructionTestFixtures.h"
#include "KorConstructionGraphicsView.h"
#include "KorConstructionWidget.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "KorToolBar.h"

using namespace ConstructionTest;
using KORVINA::Assignment;
// The constructor takes left, top, right, bottom, and top is the higher row index: CellRect(1, 1,
// 1, 0) covers rows 0 and 1 of column 1.
typedef ZEK::rectangle<unsigned int> CellRect;

namespace {

class KorConstructionWidgetTest : public ConstructionFixture {
protected:
	void SetUp() override {
		m_widget.reset(new KorConstructionWidget(nullptr));
		m_widget->resize(900, 500);
	}
	// Runs before the destructors of the fixture, so the widget is gone while the objects of the
	// base class still exist.
	void TearDown() override {
		m_widget.reset();
	}

	// Finds the action by object name. A miss fails the test with that name in the message, but
	// does not stop it, and null is returned.
	QAction * action(const char * name) const {
		QAction * a = m_widget->findChild<QAction *>(name);
		EXPECT_NE(a, nullptr) << name;
		return a;
	}
	template <typename T>
	T * child(const char * name) const {
		T * w = m_widget->findChild<T *>(name);
		EXPECT_NE(w, nullptr) << name;
		return w;
	}
	QString text(const char * name) const { return child<QLineEdit>(name)->text(); }
	Panelo::ValidatingLineEditUnit * cellEdit(const char * name) const {
		return child<Panelo::ValidatingLineEditUnit>(name);
	}
	KorConstructionGraphicsView * view() const { return m_widget->constructionView(); }
	// Takes the lower left cell first and then the upper right one, and swaps bottom and top into
	// the order that CellRect expects.
	void select(unsigned int left, unsigned int bottom, unsigned int right, unsigned int top) {
		view()->selectCells(CellRect(left, top, right, bottom));
	}
	/*! Types a value into a cell edit and finishes editing. */
	void enter(const char * name, const QString & value) {
		Panelo::ValidatingLineEdit * edit = cellEdit(name)->lineEdit();
		// setText() does not emit editingFinished(), so the signal is emitted by hand to make the
		// widget take over the value.
		edit->setText(value);
		emit edit->editingFinished();
	}

	std::unique_ptr<KorConstructionWidget>	m_widget;
};

// These actions share one rule: they are enabled for a selected inner cell of a 2D grid and
// disabled without a project or in 3D. The removal actions also depend on how much of the grid is
// selected.
const char * const EDIT_ACTIONS[] = { "actionInsertColumnLeft", "actionInsertColumnRight", "actionInsertRowBelow",
	"actionInsertRowAbove", "actionRemoveColumns", "actionRemoveRows", "actionAssignVoidMaterial",
	"actionDiscretizeColumns", "actionDiscretizeRows", "actionMergeColumns", "actionMergeRows" };

} // namespace


TEST_F(KorConstructionWidgetTest, ToolBarHoldsTheActionsInOrderWithSevenGaps) {
	KorToolBar * bar = child<KorToolBar>("widgetToolBarButtons");
	EXPECT_EQ(bar->height(), 36);
	QStringList order;
	int gaps = 0;
	// Separators go into the list as "|", so a single comparison checks both the order of the
	// actions and the place of each gap.
	for (QAction * a : bar->actions()) {
		if (a->isSeparator()) {
			++gaps;
			order << "|";
			continue;
		}
		QToolButton * b = qobject_cast<QToolButton *>(bar->widgetForAction(a));
		// Stops the test here, because the button is dereferenced in the lines below.
		ASSERT_NE(b, nullptr) << a->objectName().toStdString();
		order << a->objectName();
		EXPECT_EQ(b->iconSize(), QSize(32, 32));
		EXPECT_TRUE(b->autoRaise());
		EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
	}
	EXPECT_EQ(order, QStringList({ "actionViewEquidistantGridMode", "actionViewGridLinesVisible",
		"actionViewDiscretizationGridVisible", "actionViewNiceScale", "|", "actionInsertColumnLeft",
		"actionInsertColumnRight", "actionInsertRowBelow", "actionInsertRowAbove", "actionRemoveColumns",
		"actionRemoveRows", "|", "actionMirrorLeftRight", "actionMirrorTopBottom", "|", "actionDiscretizeColumns",
		"actionMergeColumns", "actionDiscretizeRows", "actionMergeRows", "|", "actionAutoDiscretization",
		"actionRemoveDiscretization", "|", "actionAssignVoidMaterial", "|", "actionRotationSymmetricGeometry", "|",
		"actionExportSketch", "actionExportMaterialTable" }));
	EXPECT_EQ(gaps, 7);
	// a narrow window reaches the last buttons through the extension button: the bar does not
	// make the window as wide as all its buttons
	EXPECT_LT(bar->minimumSizeHint().width(), 200);
	EXPECT_EQ(action("actionInsertColumnLeft")->text(), QString("Insert column left"));
	EXPECT_EQ(action("actionRemoveDiscretization")->toolTip(),
		QString("Removes all discretization elements that are not needed to represent the construction"));
	EXPECT_TRUE(action("actionViewGridLinesVisible")->isChecked());
	EXPECT_FALSE(action("actionViewEquidistantGridMode")->isChecked());
	// The widget is not shown in these tests, so isVisible() would be false in either case.
	// isHidden() tells whether the selector itself was hidden.
	EXPECT_TRUE(child<QWidget>("widgetZKoordinateSelection")->isHidden());
}


TEST_F(KorConstructionWidgetTest, ActionsFollowProjectSelectionAndGeometry) {
	for (const char * name : EDIT_ACTIONS)
		EXPECT_FALSE(action(name)->isEnabled()) << name << " without project";
	EXPECT_FALSE(action("actionMirrorLeftRight")->isEnabled());
	// Automatic discretization does not follow the rule of the edit actions: it is enabled without
	// a project and, further down, in 3D as well.
	EXPECT_TRUE(action("actionAutoDiscretization")->isEnabled());

	loadProject(wallProject());
	EXPECT_TRUE(action("actionMirrorLeftRight")->isEnabled());
	EXPECT_TRUE(action("actionRemoveDiscretization")->isEnabled());
	select(1, 0, 1, 0);
	for (const char * name : EDIT_ACTIONS)
		EXPECT_TRUE(action(name)->isEnabled()) << name;

	// Columns can be removed only while at least one stays, and the same holds for rows. Selecting
	// columns 0 to 2 in row 0 covers the full width but one of two rows, so only the rows can be
	// removed.
	struct Case { CellRect rect; bool removeColumns; bool removeRows; };
	const Case cases[] = {
		{ CellRect(0, 0, 2, 0), false, true },	// all columns of row 0
		{ CellRect(1, 1, 1, 0), true, false },	// all rows of column 1
		{ CellRect(0, 1, 2, 0), false, false },	// everything
	};
	for (const Case & c : cases) {
		view()->selectCells(c.rect);
		EXPECT_EQ(action("actionRemoveColumns")->isEnabled(), c.removeColumns) << c.rect;
		EXPECT_EQ(action("actionRemoveRows")->isEnabled(), c.removeRows) << c.rect;
		EXPECT_TRUE(action("actionInsertColumnLeft")->isEnabled()) << c.rect;
	}

	KORVINA::Project p = wallProject();
	// Two Z steps make the grid three-dimensional, which disables the edit actions although the
	// same cell is selected as before.
	p.m_disc.ZSteps.m_data = { 0.1, 0.2 };
	loadProject(p);
	select(1, 0, 1, 0);
	for (const char * name : EDIT_ACTIONS)
		EXPECT_FALSE(action(name)->isEnabled()) << name << " in 3D";
	for (const char * name : { "actionRemoveDiscretization", "actionMirrorTopBottom", "actionMirrorLeftRight",
		"actionRotationSymmetricGeometry" })
	{
		EXPECT_FALSE(action(name)->isEnabled()) << name << " in 3D";
	}
	EXPECT_TRUE(action("actionAutoDiscretization")->isEnabled());
}


TEST_F(KorConstructionWidgetTest, RotationSymmetricGridChecksTheActionWithoutACommand) {
	loadProject(wallProject());
	// A single Z step of 0 marks a rotation symmetric grid. It is written straight into the
	// project, so setModified() is needed to make the widget update its actions.
	project().m_disc.ZSteps.m_data = { 0.0 };
	handler().setModified(KorProjectHandler::GridModified, nullptr);
	EXPECT_TRUE(action("actionRotationSymmetricGeometry")->isChecked());
	EXPECT_FALSE(action("actionMirrorLeftRight")->isEnabled());
	EXPECT_TRUE(action("actionMirrorTopBottom")->isEnabled());
	// Checking the action to match the project must not run its command; otherwise loading or
	// undoing would itself add undo steps.
	EXPECT_EQ(undoStack().count(), 0);
}


TEST_F(KorConstructionWidgetTest, StatusRowShowsTheSelection) {
	loadProject(wallProject());
	EXPECT_EQ(text("lineEditSelection"), QString("---"));
	// The last two numbers are the cells with a material and all cells of the grid: 5 of 3 x 2 =
	// 6.
	EXPECT_EQ(text("lineEditElements"), QString("0/5/6"));

	// Four cells are selected but 3 are counted, as one of them has no material. The coordinates
	// are the outer corners of the selection: x from 0.2 to 1.0 m and y from 0 to 0.4 m.
	select(1, 0, 2, 1);
	EXPECT_EQ(text("lineEditSelection"), QString("(1;0)  (2;1)"));
	EXPECT_EQ(text("lineEditCoordinates"), QString("(0.200;0.000)  (1.000;0.400)"));
	EXPECT_EQ(text("lineEditElements"), QString("3/5/6"));
	Panelo::ValidatingLineEditUnit * width = cellEdit("lineEditCellWidth");
	Panelo::ValidatingLineEditUnit * height = cellEdit("lineEditCellHeight");
	// Columns 1 and 2 together are 0.3 + 0.5 m = 800 mm. A sum over several columns cannot be
	// assigned to one of them, so the edit is read-only and has the blue background.
	EXPECT_EQ(width->lineEdit()->text(), QString("800"));
	EXPECT_TRUE(width->lineEdit()->isReadOnly());
	EXPECT_EQ(width->lineEdit()->palette().color(QPalette::Base), QColor("#d6e9ff"));
	EXPECT_EQ(height->lineEdit()->text(), QString("400"));
	EXPECT_EQ(child<QLineEdit>("lineEditElements")->palette().color(QPalette::Base), QColor("#d6e9ff"));

	// One column over two rows: the width belongs to a single column and can be edited, while the
	// height is still a sum and stays read-only.
	select(1, 0, 1, 1);
	EXPECT_EQ(width->lineEdit()->text(), QString("300"));
	EXPECT_FALSE(width->lineEdit()->isReadOnly());
	EXPECT_NE(width->lineEdit()->palette().color(QPalette::Base), QColor("#d6e9ff"));
	EXPECT_TRUE(height->lineEdit()->isReadOnly());

	view()->onDeselectAll();
	EXPECT_EQ(text("lineEditSelection"), QString("---"));
	EXPECT_EQ(text("lineEditCoordinates"), QString("---"));
	EXPECT_EQ(width->lineEdit()->text(), QString("---"));
	EXPECT_TRUE(width->lineEdit()->isReadOnly());
}


TEST_F(KorConstructionWidgetTest, CellWidthEditPushesOnlyRealChangesAndMovesCoordinatesBehindTheColumn) {
	KORVINA::Project p = wallProject();
	// Column 1 spans 0.2 to 0.5 m, so the three outputs lie before it, exactly on its right edge
	// and behind it. They follow the two assignments of the wall and have the indices 2 to 4.
	p.m_assignments.m_assignments.push_back(coordinate(0.1, 0.05, "Left"));
	p.m_assignments.m_assignments.push_back(coordinate(0.5, 0.05, "OnEdge"));
	p.m_assignments.m_assignments.push_back(coordinate(0.8, 0.05, "Right"));
	loadProject(p);
	const std::string before = projectXML();
	select(1, 0, 1, 0);

	enter("lineEditCellWidth", "300");
	EXPECT_EQ(undoStack().count(), 0) << "the same width pushes nothing";

	select(1, 0, 1, 0);
	enter("lineEditCellWidth", "350");
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_EQ(undoStack().text(0), QString("Element width changed"));
	// The column grows from 0.3 to 0.35 m, and outputs from its right edge onwards shift by the
	// same 0.05 m: 0.5 becomes 0.55 and 0.8 becomes 0.85.
	EXPECT_NEAR(project().m_disc.XSteps.m_data[1], 0.35, 1e-12);
	const std::vector<Assignment> & a = project().m_assignments.m_assignments;
	EXPECT_DOUBLE_EQ(a[2].m_x, 0.1);
	EXPECT_DOUBLE_EQ(a[3].m_x, 0.55) << "on the right edge moves";
	EXPECT_DOUBLE_EQ(a[4].m_x, 0.85);
	undoStack().undo();
	// Comparing the whole project text shows that undo restores the moved coordinates as well as
	// the width.
	EXPECT_EQ(projectXML(), before);

	// the edits follow the basic length unit; the width is shown and read in it
	m_settings->setBasicLengthUnit(ZEK::Unit("cm"));
	select(0, 1, 0, 1);
	EXPECT_EQ(cellEdit("lineEditCellHeight")->lineEdit()->text(), QString("30"));
	enter("lineEditCellHeight", "25");
	// The count is 1 and not 2, because QUndoStack drops the undone width command when a new one
	// is pushed.
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_EQ(undoStack().text(0), QString("Element height changed"));
	EXPECT_NEAR(project().m_disc.YSteps.m_data[1], 0.25, 1e-12);
	EXPECT_DOUBLE_EQ(project().m_assignments.m_assignments[3].m_y, 0.05) << "below the row stays";
}


TEST_F(KorConstructionWidgetTest, CellWidthEditMovesACoordinateOnTheFarEdgeDespiteRoundingOfTheSum) {
	KORVINA::Project p = wallProject();
	// 0.1 + 0.2 is 0.30000000000000004: an output typed at 0.3 lies on the far edge of column 1
	p.m_disc.XSteps.m_data[0] = 0.1;
	p.m_disc.XSteps.m_data[1] = 0.2;
	p.m_assignments.m_assignments.push_back(coordinate(0.3, 0.05, "OnEdge"));
	// One micrometre before the edge counts as inside, which bounds the tolerance: it has to
	// absorb the rounding of the sum but stay below 1e-6 m.
	p.m_assignments.m_assignments.push_back(coordinate(0.3 - 1e-6, 0.05, "Inside"));
	loadProject(p);
	select(1, 0, 1, 0);
	enter("lineEditCellWidth", "250");
	ASSERT_EQ(undoStack().count(), 1);
	const std::vector<Assignment> & a = project().m_assignments.m_assignments;
	// The width goes from 0.2 to 0.25 m, so 0.3 moves to 0.35. A plain comparison with the summed
	// edge would leave it behind, since 0.3 is smaller than 0.30000000000000004.
	EXPECT_NEAR(a[a.size() - 2].m_x, 0.35, 1e-12) << "on the far edge moves with it";
	EXPECT_DOUBLE_EQ(a.back().m_x, 0.3 - 1e-6) << "inside the column stays";
}


TEST_F(KorConstructionWidgetTest, LeavingACellEditUntouchedKeepsAWidthThatIsShownRounded) {
	loadProject(wallProject());
	project().m_disc.XSteps.m_data[0] = 0.1234567;	// finer than the project file keeps it
	handler().setModified(KorProjectHandler::GridModified, nullptr);
	select(0, 0, 0, 0);
	EXPECT_EQ(cellEdit("lineEditCellWidth")->lineEdit()->text(), QString("123.457"));
	// Finishes editing without a change of text. Reading the shown 123.457 mm back would give
	// 0.123457 m instead of 0.1234567 m and push a command nobody asked for.
	emit cellEdit("lineEditCellWidth")->lineEdit()->editingFinished();
	EXPECT_EQ(undoStack().count(), 0);
	// Compared exactly, since even a tiny difference would mean that the rounded text was written
	// back.
	EXPECT_EQ(project().m_disc.XSteps.m_data[0], 0.1234567);
}


TEST_F(KorConstructionWidgetTest, StackSelectorShowsPlaneCentres) {
	KORVINA::Project p = wallProject();
	p.m_disc.ZSteps.m_data = { 0.1, 0.2, 0.3 };
	loadProject(p);
	QSpinBox * index = child<QSpinBox>("spinBoxZIndex");
	QDoubleSpinBox * value = child<QDoubleSpinBox>("doubleSpinBoxZValue");
	EXPECT_FALSE(child<QWidget>("widgetZKoordinateSelection")->isHidden());
	EXPECT_EQ(index->maximum(), 2);
	EXPECT_EQ(child<QLabel>("labelNumberZCoords")->text(), QString("from 3 steps"));
	// Each centre is the sum of the steps below plus half the own step: 0.1 + 0.2 / 2 = 0.2 and
	// 0.1 + 0.2 + 0.3 / 2 = 0.45.
	const double centres[] = { 0.05, 0.2, 0.45 };
	for (int i = 0; i < 3; ++i) {
		index->setValue(i);
		EXPECT_NEAR(value->value(), centres[i], 1e-9) << i;
		EXPECT_EQ(view()->zPlane(), unsigned(i));
	}
	// The loop leaves plane 2 selected, which the new grid does not have, so the view has to go
	// back to plane 0.
	loadProject(wallProject());
	EXPECT_TRUE(child<QWidget>("widgetZKoordinateSelection")->isHidden());
	EXPECT_EQ(view()->zPlane(), 0u) << "a grid with fewer planes shows a plane it has";
}


TEST_F(KorConstructionWidgetTest, ViewOptionsGoToTheSettingsAndComeBack) {
	action("actionViewEquidistantGridMode")->setChecked(true);
	EXPECT_TRUE(view()->equidistantModeEnabled());
	// Equidistant mode suppresses the grid lines in the view and disables their action, but the
	// action keeps its check mark. That is how the lines come back when the mode is switched off.
	EXPECT_FALSE(view()->gridEnabled());
	EXPECT_FALSE(action("actionViewGridLinesVisible")->isEnabled());
	EXPECT_TRUE(action("actionViewGridLinesVisible")->isChecked());
	action("actionViewEquidistantGridMode")->setChecked(false);
	EXPECT_TRUE(view()->gridEnabled());
	action("actionViewGridLinesVisible")->setChecked(false);
	action("actionViewEquidistantGridMode")->setChecked(true);
	action("actionViewDiscretizationGridVisible")->setChecked(false);
	EXPECT_FALSE(view()->discretizationGridVisible());

	// Writes the state of the actions to the settings, from which the constructor of the second
	// widget reads it.
	m_widget->storeViewSettings();
	EXPECT_EQ(m_settings->m_propertyMap.value(KorSettings::PT_ConstructionViewEquidistantModeEnabled), QVariant(true));
	EXPECT_EQ(m_settings->m_propertyMap.value(KorSettings::PT_ConstructionViewGridLinesVisible), QVariant(false));

	KorConstructionWidget second(nullptr);
	EXPECT_TRUE(second.findChild<QAction *>("actionViewEquidistantGridMode")->isChecked());
	EXPECT_FALSE(second.findChild<QAction *>("actionViewGridLinesVisible")->isChecked());
	EXPECT_TRUE(second.constructionView()->equidistantModeEnabled());
	// Grid lines are off here for two reasons, the mode and the stored option; the unchecked
	// action above is what proves that the option was restored.
	EXPECT_FALSE(second.constructionView()->gridEnabled());
}
