/*
 * Drives the construction dialog without a user and compares what it computes with values worked
 * out by hand. Rectangles come in through the canvas driver, applyRectangles() or
 * setConstructionGrid(). Accepting the dialog or switching Auto Grid on then turns their edges
 * into grid lines, and accepting also gives widths, heights and assignments, so results are read
 * only after one of these steps. The dialog takes its start values from the settings held by the
 * editor objects, which therefore have to be filled before it is constructed. Line merging and the
 * tolerance check are called directly, with no dialog.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QAction>
#include <QCheckBox>
#include <QGraphicsView>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

#include <KorvinaTest/MessageRecorder.h>

#include "Input2DTestFixtures.h"
#include "KorInput2DAutoGrid.h"
#include "KorInput2DConstructionDialog.h"
#include "KorSettings.h"

namespace {

typedef KorInput2DConstructionDialog Dialog;

// Keeps the order of the rows, so a comparison also checks the sorting of the list. The widget is
// found by its object name and the pointer is used unchecked: renaming it in the form ends in a
// null access.
QStringList listTexts(const Dialog & d) {
	QStringList texts;
	const QListWidget * list = d.findChild<QListWidget*>("listWidget");
	for (int i = 0; i < list->count(); ++i)
		texts << list->item(i)->text();
	return texts;
}

// The lower indices come first, then the upper ones, and both ends belong to the range. A block
// that fills only the second column of a single row reads "1,0,0,1,0,0".
QString rangeText(const KORVINA::Assignment & a) {
	const KORVINA::Range & r = a.m_range;
	return QString("%1,%2,%3,%4,%5,%6").arg(r.m_left).arg(r.m_bottom).arg(r.m_back).arg(r.m_right).arg(r.m_top).arg(r.m_front);
}

// The editor objects are declared before the dialog, so they exist when its constructor reads the
// settings and outlive it when members are destroyed in reverse order.
class KorInput2DDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_dialog.reset(new Dialog(nullptr));
		m_dialog->show();
	}
	Input2DTest::EditorObjects			m_editor;
	std::unique_ptr<Dialog>				m_dialog;
};

} // namespace


TEST_F(KorInput2DDialogTest, ANewDialogShowsTheDefaults) {
	Dialog & d = *m_dialog;
	EXPECT_EQ(d.windowTitle(), "2D Construction Dialog");
	EXPECT_EQ(listTexts(d), QStringList() << "Material 1" << "Material 2" << "Material 3" << "Material 4"
		<< "Material 5" << "VOID");
	EXPECT_DOUBLE_EQ(d.canvasWidth(), 5.0);
	EXPECT_DOUBLE_EQ(d.canvasHeight(), 5.0);
	EXPECT_DOUBLE_EQ(d.snapDistance(), 0.2);
	EXPECT_DOUBLE_EQ(d.mergeTolerance(), 1e-4);

	QStringList toolBar;
	// Separators become "|" and actions without a text become "[Guides]", so one string checks
	// texts, order and grouping together.
	for (QAction * a : d.findChild<QToolBar*>("toolBar")->actions())
		toolBar << (a->isSeparator() ? QString("|") : a->text().isEmpty() ? QString("[Guides]") : a->text());
	EXPECT_EQ(toolBar.join(", "), "Add H Guide, Add V Guide, Helper Lines, Add Offset Guide, Material Rectangles, "
		"Move Rectangle Up, Move Rectangle Down, Auto Grid, |, Zoom In, Zoom Out, Show All, Rect Zoom, [Guides], |, "
		"Undo, Redo, |");
	// These need a rectangle or a selected guide to work on, and a new dialog has neither.
	for (const char * name : { "actionAutoGrid", "actionAddOffsetGuide", "actionMoveRectangleUp", "actionMoveRectangleDown" })
		EXPECT_FALSE(d.findChild<QAction*>(name)->isEnabled()) << name;
	EXPECT_EQ(d.findChild<QAction*>("actionSettings")->text(), "Settings");

	// the canvas fits the stored size: 5 m fill the smaller of the two drawing directions
	const QWidget * vp = d.findChild<QGraphicsView*>("graphicsView")->viewport();
	// The smaller quotient wins so that both directions fit: a viewport of 546 x 430 pixels gives
	// min(500 / 5, 400 / 5) = 80 pixels per metre.
	EXPECT_DOUBLE_EQ(d.scale(), std::min((vp->width() - 46.0) / 5, (vp->height() - 30.0) / 5));
}


// A dialog keeps the values it read when it was constructed and writes them back when it closes,
// whether it is accepted or rejected.
TEST_F(KorInput2DDialogTest, SettingsGoBackOnEveryClose) {
	const struct { const char * what; bool accept; } cases[] = { { "OK", true }, { "Cancel", false } };
	for (const auto & c : cases) {
		m_editor.settings().m_input2DConstructionAreaWidth = 2.5;
		m_editor.settings().m_input2DConstructionSnapDistance = 0;
		m_editor.settings().m_input2DConstructionAutoGridMergeTolerance = -1;	// sanitised
		Dialog d(nullptr);
		EXPECT_DOUBLE_EQ(d.canvasWidth(), 2.5) << c.what;
		EXPECT_DOUBLE_EQ(d.snapDistance(), 0) << c.what;
		// Changing the settings behind the open dialog makes the write visible: without the 9, a
		// dialog that wrote nothing back would leave the same 2.5 and 0.
		m_editor.settings().m_input2DConstructionAreaWidth = 9;
		m_editor.settings().m_input2DConstructionSnapDistance = 9;
		if (c.accept)
			d.onAcceptDialog();
		else
			d.reject();
		EXPECT_DOUBLE_EQ(m_editor.settings().m_input2DConstructionAreaWidth, 2.5) << c.what;
		EXPECT_DOUBLE_EQ(m_editor.settings().m_input2DConstructionSnapDistance, 0) << c.what;
		// The tolerance of -1 was replaced by the default on the way in, so the usable value is
		// what returns to the settings.
		EXPECT_DOUBLE_EQ(m_editor.settings().m_input2DConstructionAutoGridMergeTolerance, 1e-4) << c.what;
	}
}


TEST_F(KorInput2DDialogTest, NewMaterialNamesTakeThePaletteInTurn) {
	Dialog & d = *m_dialog;
	// VOID is the first entry of the map; the list items are the first new names
	EXPECT_EQ(d.materialColor("VOID"), QColor(Qt::white));
	// rgb() leaves the alpha channel out, so only the colour itself is compared.
	EXPECT_EQ(d.materialColor("Material 1").rgb(), QColor("#d2f0ff").rgb());
	EXPECT_EQ(d.materialColor("Material 5").rgb(), QColor("#ffd2f0").rgb());
	// The results are dropped on purpose: asking for an unknown name gives it the next colour.
	// Five list items and B0 to B5 use up eleven turns, which makes the name below the twelfth.
	for (int i = 0; i < 6; ++i)
		d.materialColor(QString("B%1").arg(i));
	EXPECT_EQ(d.materialColor("twelfth").rgb(), QColor("#ffd2d2").rgb());
	EXPECT_EQ(d.materialColor("B0").rgb(), QColor("#d7fff5").rgb()) << "a name keeps its colour";

	KORVINA::MaterialReference brick;
	brick.m_displayName = "Brick";
	brick.m_color = ZEK::Color::fromARGB(0xff804020);
	KORVINA::MaterialReference voidRef;
	voidRef.m_displayName = "VOID";
	// Replaces the whole list. Brick brings its own colour and takes none from the palette, while
	// VOID stays white although no colour is set for it here.
	d.setMaterials({ brick, voidRef });
	EXPECT_EQ(listTexts(d), QStringList() << "Brick" << "VOID");
	EXPECT_EQ(d.materialColor("Brick").rgb(), QColor(0x80, 0x40, 0x20).rgb());
	EXPECT_EQ(d.materialColor("VOID"), QColor(Qt::white));
}


// The viewport of 20 x 12 pixels is smaller than the 46 and 30 pixels that fitting takes off for
// the margins. Plain arithmetic would give a negative drawing length, so the layout has to keep
// its limits at or beyond the origin and its scale positive.
TEST_F(KorInput2DDialogTest, CanvasLayoutStaysUsableInATinyViewport) {
	QGraphicsView * view = m_dialog->findChild<QGraphicsView*>("graphicsView");
	view->setMinimumSize(1, 1);
	view->setFixedSize(20, 12);
	for (bool fit : { false, true }) {
		const Dialog::CanvasLayout l = m_dialog->canvasLayout(5, 5, 0, fit);
		EXPECT_GE(l.limitX, l.originX) << fit;
		EXPECT_GE(l.limitY, l.originY) << fit;
		EXPECT_GT(l.scale, 0) << fit;
		EXPECT_TRUE(std::isfinite(l.scale)) << fit;
	}
	// A scale of 0 is raised to the lower limit, as later divisions by it would not be finite.
	EXPECT_DOUBLE_EQ(m_dialog->canvasLayout(5, 5, 0, false).scale, 0.001);
	// With fit set, the passed scale of 80 plays no part. A canvas without any size still gets a
	// finite scale, here 10000.
	EXPECT_DOUBLE_EQ(m_dialog->canvasLayout(0, 0, 80, true).scale, 10 / 0.001);
}


// Values are sorted and then grouped: a group takes in what lies within the tolerance of its first
// value, and the mean of the group becomes the line. In the chain, 1.2 t is only 0.6 t from its
// neighbour but 1.2 t from the first value 0, so it opens a second group. The means are 0.3 t and
// 1.5 t. Measuring from the neighbour instead would let a long chain collapse into one line.
TEST(KorInput2DAutoGrid, MergeLinesClustersFromTheFirstValue) {
	const double t = 1e-4;
	const struct { std::vector<double> lines; std::vector<double> merged; } cases[] = {
		{ {}, {} },
		{ {1.0, 0.0, 1.5}, {0.0, 1.0, 1.5} },
		{ {0.0, 0.00005}, {0.000025} },								// 0.05 mm apart: one line
		{ {0.0, 0.6 * t, 1.2 * t, 1.8 * t}, {0.3 * t, 1.5 * t} },	// a chain splits
	};
	for (const auto & c : cases) {
		std::vector<double> lines = c.lines;
		KorInput2DAutoGrid::mergeLines(lines, t);
		ASSERT_EQ(lines.size(), c.merged.size());
		for (std::size_t i = 0; i < lines.size(); ++i)
			EXPECT_NEAR(lines[i], c.merged[i], 1e-15);
	}
	// 1.00005 is half a tolerance away from the line at index 1, whereas 1.2 is near no line and
	// gives -1.
	EXPECT_EQ(KorInput2DAutoGrid::lineIndex({0.0, 1.0, 1.5}, 1.00005, t), 1);
	EXPECT_EQ(KorInput2DAutoGrid::lineIndex({0.0, 1.0, 1.5}, 1.2, t), -1);
	const double nan = std::numeric_limits<double>::quiet_NaN();
	for (double bad : { -1.0, nan, std::numeric_limits<double>::infinity() })
		EXPECT_DOUBLE_EQ(KorInput2DAutoGrid::sanitizedTolerance(bad), 1e-4) << bad;
	// Zero counts as valid but is raised to a tiny positive tolerance, unlike the negative and
	// non-finite values, which fall back to the default.
	EXPECT_DOUBLE_EQ(KorInput2DAutoGrid::sanitizedTolerance(0), 1e-12);
}


// The x edges 0, 1, 1 and 1.5 merge into three lines and so into two columns. Both rectangles
// share the y edges 0 and 0.2, which leaves one row.
TEST_F(KorInput2DDialogTest, RectanglesBecomeWidthsHeightsAndAssignments) {
	Dialog & d = *m_dialog;
	Input2DTest::CanvasDriver canvas(d);
	canvas.addRectangle("Brick", 0, 0, 1.0, 0.2);
	canvas.addRectangle("Wood", 1.0, 0, 0.5, 0.2);
	// Created after the rectangles are drawn, so that it records what accepting reports.
	KorvinaTest::MessageRecorder messages;
	d.onAcceptDialog();
	EXPECT_EQ(d.result(), QDialog::Accepted);
	ASSERT_EQ(d.xLines().size(), 3u);
	EXPECT_NEAR(d.xLines()[1], 1.0, 1e-9);
	ASSERT_EQ(d.columnWidths().size(), 2u);
	EXPECT_NEAR(d.columnWidths()[0], 1.0, 1e-9);
	EXPECT_NEAR(d.columnWidths()[1], 0.5, 1e-9);
	ASSERT_EQ(d.rowHeights().size(), 1u);
	EXPECT_NEAR(d.rowHeights()[0], 0.2, 1e-9);
	const std::vector<KORVINA::Assignment> a = d.assignments();
	ASSERT_EQ(a.size(), 2u);
	QStringList ranges;
	for (const KORVINA::Assignment & x : a)
		ranges << QString::fromStdString(x.m_reference) + " " + rangeText(x);
	// Sorted because the order of the assignments is not part of what is checked.
	ranges.sort();
	EXPECT_EQ(ranges, QStringList() << "Brick 0,0,0,0,0,0" << "Wood 1,0,0,1,0,0");
	const KorvinaTest::MessageRecorder::Entry * e = messages.find(ZEK::MessageType::Warning, "AutoGrid: 3 x-lines [");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->fid, "[KorInput2DConstructionDialog::updateAutoGridData]");
	EXPECT_EQ(e->verbose, -1);
}


// Later rectangles lie above earlier ones. The lines at 0, 0.5 and 1 in both directions make four
// cells: Wood wins the lower left one over Brick, and VOID takes both cells on the right. VOID
// hides Brick there but gives no assignment of its own.
TEST_F(KorInput2DDialogTest, TheUpperRectangleDecidesEachCell) {
	Dialog & d = *m_dialog;
	Input2DTest::CanvasDriver canvas(d);
	canvas.addRectangle("Brick", 0, 0, 1.0, 1.0);
	canvas.addRectangle("VOID", 0.5, 0, 0.5, 1.0);
	canvas.addRectangle("Wood", 0, 0, 0.5, 0.5);
	d.onAcceptDialog();
	ASSERT_EQ(d.columnWidths().size(), 2u);
	ASSERT_EQ(d.rowHeights().size(), 2u);
	// cells: (0,0) Wood, (0,1) Brick, (1,0) and (1,1) without material
	int cells[2][2] = { { 0, 0 }, { 0, 0 } };
	for (const KORVINA::Assignment & a : d.assignments()) {
		EXPECT_NE(a.m_reference, "VOID");
		// Both ends of a range are inclusive. Filling a cell map makes the check independent of
		// how cells are joined into ranges.
		for (unsigned int i = a.m_range.m_left; i <= a.m_range.m_right; ++i)
			for (unsigned int j = a.m_range.m_bottom; j <= a.m_range.m_top; ++j)
				cells[i][j] = a.m_reference == "Wood" ? 1 : 2;
	}
	EXPECT_EQ(cells[0][0], 1);
	EXPECT_EQ(cells[0][1], 2);
	EXPECT_EQ(cells[1][0], 0);
	EXPECT_EQ(cells[1][1], 0);
}


// Starts from a loaded rectangle and then removes it, so accepting must cope with an empty list
// after a grid has been set.
TEST_F(KorInput2DDialogTest, AcceptingWithoutRectanglesGivesAnEmptyResult) {
	m_dialog->setConstructionGrid({0.2}, {0.3}, { Input2DTest::material("Brick", 0, 0, 0, 0) });
	ASSERT_EQ(m_dialog->rectangles().size(), 1u);
	m_dialog->applyRectangles({});
	m_dialog->onAcceptDialog();
	EXPECT_TRUE(m_dialog->columnWidths().empty());
	EXPECT_TRUE(m_dialog->rowHeights().empty());
	EXPECT_TRUE(m_dialog->assignments().empty());
}


// The edge at x = 3 would be a third line if the flat rectangle counted. A NaN edge compares false
// with everything and would upset the sorting of the lines, so that rectangle has to be left out
// before merging.
TEST_F(KorInput2DDialogTest, DegenerateRectanglesAddNoLines) {
	Dialog & d = *m_dialog;
	Input2DTest::CanvasDriver canvas(d);
	canvas.addRectangle("Brick", 0, 0, 1.0, 1.0);
	std::vector<Dialog::MaterialRect> rects = d.rectangles();
	Dialog::MaterialRect flat = rects[0];
	flat.x = 3;
	flat.width = 0;
	Dialog::MaterialRect broken = rects[0];
	broken.x = std::numeric_limits<double>::quiet_NaN();
	rects.push_back(flat);
	rects.push_back(broken);
	d.applyRectangles(rects);
	d.onAcceptDialog();
	EXPECT_EQ(d.xLines().size(), 2u);
	EXPECT_EQ(d.assignments().size(), 1u);
}


// Cell ranges are turned into metres by adding up sizes. Wood covers columns 1 and 2 of row 1: it
// starts at x = 0.2 and is 0.3 + 0.5 = 0.8 wide, and y starts at 0.1. The canvas takes the sums of
// all columns and rows, 1.0 and 0.4. Ranges that reach past the grid are dropped whole, not cut.
TEST_F(KorInput2DDialogTest, AnEarlierGridLoadsBackAsRectangles) {
	Dialog & d = *m_dialog;
	d.setConstructionGrid({0.2, 0.3, 0.5}, {0.1, 0.3}, {
		Input2DTest::material("Brick", 0, 0, 2, 0),
		Input2DTest::material("Wood", 1, 1, 2, 1),
		Input2DTest::material("Beyond", 0, 0, 3, 0),		// a column more than the grid has
		Input2DTest::material("Beyond", 0, 2, 0, 2),		// a row more
	});
	ASSERT_EQ(d.rectangles().size(), 2u);
	const Dialog::MaterialRect & wood = d.rectangles()[1];
	EXPECT_EQ(wood.material, "Wood");
	EXPECT_DOUBLE_EQ(wood.x, 0.2);
	EXPECT_DOUBLE_EQ(wood.y, 0.1);
	EXPECT_DOUBLE_EQ(wood.width, 0.8);
	EXPECT_DOUBLE_EQ(wood.height, 0.3);
	EXPECT_DOUBLE_EQ(d.canvasWidth(), 1.0);
	EXPECT_DOUBLE_EQ(d.canvasHeight(), 0.4);
	EXPECT_DOUBLE_EQ(d.viewOffsetX(), 0);
	// the grid lines come from the rectangle edges only
	d.onAcceptDialog();
	// The old line at x = 0.5 is no edge of Brick or Wood, so columns 1 and 2 come back as one
	// column of 0.8 m.
	ASSERT_EQ(d.columnWidths().size(), 2u);
	EXPECT_DOUBLE_EQ(d.columnWidths()[1], 0.8);
	EXPECT_EQ(d.rowHeights().size(), 2u);
}


TEST_F(KorInput2DDialogTest, AutoGridFollowsTheRectanglesAndSwitchesOffWithoutThem) {
	Dialog & d = *m_dialog;
	Input2DTest::CanvasDriver canvas(d);
	canvas.addRectangle("Brick", 0, 0, 1.0, 0.2);
	QAction * autoGrid = d.findChild<QAction*>("actionAutoGrid");
	ASSERT_TRUE(autoGrid->isEnabled());
	autoGrid->setChecked(true);
	EXPECT_EQ(d.findChild<QStatusBar*>("statusBar")->currentMessage(), "Brick: 1 m x 0.2 m");
	// With Auto Grid on, the lines are there before the dialog is accepted.
	EXPECT_EQ(d.xLines().size(), 2u);
	d.undoStack()->undo();	// the rectangle goes away
	// Undoing the only rectangle must also clear the check mark, or the action would stay checked
	// while disabled.
	EXPECT_FALSE(autoGrid->isChecked());
	EXPECT_FALSE(autoGrid->isEnabled());
}


TEST_F(KorInput2DDialogTest, RenderImageShowsTheDrawingArea) {
	// Without rectangles the picture is still valid and as large as the viewport.
	const QImage empty = m_dialog->renderImage();
	ASSERT_FALSE(empty.isNull());
	EXPECT_EQ(empty.size(), m_dialog->findChild<QGraphicsView*>("graphicsView")->viewport()->size());
	Input2DTest::CanvasDriver canvas(*m_dialog);
	canvas.addRectangle("Brick", 1, 1, 1.0, 1.0);
	// A press on an empty spot clears the selection that adding the rectangle left behind, so the
	// plain material colour can be compared.
	canvas.press(canvas.at(4, 4));	// the selected rectangle is drawn lighter
	const QImage image = m_dialog->renderImage();
	// the rectangle fills the middle of the picture
	EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).rgb(), m_dialog->materialColor("Brick").rgb());
}
