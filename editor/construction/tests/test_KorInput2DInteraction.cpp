/*
 * Plays mouse, wheel and drop input on the canvas and checks the rectangles, guides, view and undo
 * steps that follow. Each test calls dialog() first, which creates the dialog and the canvas
 * driver bound to it. Positions are given in metres and turned into pixels by canvas().at(), using
 * the view as it is at that moment, so they have to be asked for again after a zoom. Rectangle
 * changes go through the undo stack, whereas guides and zooming do not add steps.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsView>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QUndoStack>

#include "Input2DTestFixtures.h"
#include "KorInput2DConstructionDialog.h"
#include "KorSettings.h"

namespace {

typedef KorInput2DConstructionDialog Dialog;

// Members are destroyed in reverse order: the driver goes before the dialog it refers to, and the
// dialog before the editor objects.
class KorInput2DInteractionTest : public ::testing::Test {
protected:
	/*! A shown dialog with the snap distance of the settings. */
	Dialog & dialog(double snap = 0.2) {
		// Has to come before the constructor, which reads the snap distance once.
		m_editor.settings().m_input2DConstructionSnapDistance = snap;
		// A second call destroys the earlier dialog, so references taken from it are no longer
		// valid. The driver is replaced for the same reason.
		m_dialog.reset(new Dialog(nullptr));
		m_dialog->show();
		m_canvas.reset(new Input2DTest::CanvasDriver(*m_dialog));
		return *m_dialog;
	}
	Input2DTest::CanvasDriver & canvas() { return *m_canvas; }
	// Lists the steps from the oldest to the newest. Steps that were undone but can still be
	// redone are included, as count() covers them too.
	QStringList undoTexts() const {
		QStringList texts;
		for (int i = 0; i < m_dialog->undoStack()->count(); ++i)
			texts << m_dialog->undoStack()->text(i);
		return texts;
	}

	Input2DTest::EditorObjects					m_editor;
	std::unique_ptr<Dialog>						m_dialog;
	std::unique_ptr<Input2DTest::CanvasDriver>	m_canvas;
};

} // namespace


// The rectangle exists before its size is asked for. Rejecting the size keeps it at 0.5 x 0.5 m
// and leaves a single undo step. A drop without a material name is refused and opens no dialog,
// hence only one title.
TEST_F(KorInput2DInteractionTest, ADropAddsOneUndoStepEvenWhenTheSizeIsCancelled) {
	Dialog & d = dialog();
	QStringList titles;
	Input2DTest::answerDialogs([&](QDialog & box) { titles << box.windowTitle(); return QDialog::Rejected; });
	EXPECT_TRUE(canvas().drop("Material 2", canvas().at(1, 2)));
	EXPECT_FALSE(canvas().drop("", canvas().at(1, 2)));
	EXPECT_EQ(titles, QStringList() << "Rectangle Size");
	ASSERT_EQ(d.rectangles().size(), 1u);
	const Dialog::MaterialRect & r = d.rectangles()[0];
	EXPECT_EQ(r.material, "Material 2");
	EXPECT_NEAR(r.x, 1, 1e-9);
	EXPECT_NEAR(r.y, 2, 1e-9);
	EXPECT_DOUBLE_EQ(r.width, 0.5);
	EXPECT_DOUBLE_EQ(r.height, 0.5);
	EXPECT_EQ(d.selectedRectangleIndex(), 0);
	EXPECT_EQ(undoTexts(), QStringList() << "Add rectangle");

	d.undoStack()->undo();
	EXPECT_TRUE(d.rectangles().empty());
	// The selected index would point past the end of the empty list if undo did not reset it.
	EXPECT_EQ(d.selectedRectangleIndex(), -1);
	d.undoStack()->redo();
	EXPECT_EQ(d.rectangles().size(), 1u);
}


TEST_F(KorInput2DInteractionTest, InvalidSizesAreNotTaken) {
	Dialog & d = dialog();
	canvas().addRectangle("Brick", 0, 0, 0.005, 1.0);	// below 0.01 m: the edit refuses it
	ASSERT_EQ(d.rectangles().size(), 1u);
	// The refused width leaves the default of 0.5 m. The next rectangle shows that the limit of
	// 0.01 m itself is allowed.
	EXPECT_DOUBLE_EQ(d.rectangles()[0].width, 0.5);
	canvas().addRectangle("Brick", 1, 0, 0.01, 2.0);
	EXPECT_DOUBLE_EQ(d.rectangles()[1].width, 0.01);
	EXPECT_DOUBLE_EQ(d.rectangles()[1].height, 2.0);
}


TEST_F(KorInput2DInteractionTest, AMovedEdgeSnapsStaysLockedAndJumpsFree) {
	const struct { double snap; double x[5]; } cases[] = {
		// first move never snaps; then the left edge snaps to 1.0 and sticks within 0.2 m
		{ 0.2, { 1.1, 1.0, 1.0, 1.25, 1.26 } },
		// snap distance 0: nothing snaps
		{ 0.0, { 1.1, 1.12, 1.19, 1.25, 1.26 } },
	};
	for (const auto & c : cases) {
		Dialog & d = dialog(c.snap);
		canvas().addRectangle("A", 0, 0, 1, 1);
		canvas().addRectangle("B", 2, 0, 1, 1);
		canvas().press(canvas().at(2.5, 0.5));
		ASSERT_EQ(d.selectedRectangleIndex(), 1);
		ASSERT_EQ(d.activeHandle(), Dialog::H_Inside);
		const double pointer[5] = { 1.6, 1.62, 1.69, 1.75, 1.76 };
		for (int i = 0; i < 5; ++i) {
			canvas().move(canvas().at(pointer[i], 0.5));
			EXPECT_NEAR(d.rectangles()[1].x, c.x[i], 1e-9) << "snap " << c.snap << ", move " << i;
			EXPECT_NEAR(d.rectangles()[1].y, 0, 1e-9);
		}
		canvas().release(canvas().at(1.76, 0.5));
		EXPECT_EQ(undoTexts().last(), "Move rectangle");
		// The five moves of the drag are one step, so a single undo leads back to x = 2.
		d.undoStack()->undo();
		EXPECT_NEAR(d.rectangles()[1].x, 2, 1e-9);
	}
}


// What counts is the difference between press and release. The move to (3, 3) really shifts the
// rectangle, but no step is recorded as it ends where it began.
TEST_F(KorInput2DInteractionTest, MovingBackToTheStartRecordsNothing) {
	dialog();
	canvas().addRectangle("A", 1, 1, 1, 1);
	const QPointF start = canvas().at(1.5, 1.5);
	canvas().press(start);
	canvas().move(canvas().at(3, 3));
	canvas().move(start);
	canvas().release(start);
	EXPECT_EQ(undoTexts(), QStringList() << "Add rectangle");
}


TEST_F(KorInput2DInteractionTest, ResizingNeedsShiftAndKeepsAMinimumSize) {
	Dialog & d = dialog();
	canvas().addRectangle("A", 1, 1, 1, 1);
	// without Shift a press on a corner moves the rectangle
	canvas().press(canvas().at(2, 2));
	// The handle under the pointer is found without Shift too; Shift only decides whether dragging
	// it resizes or moves.
	EXPECT_EQ(d.activeHandle(), Dialog::H_TopRight);
	canvas().move(canvas().at(2.5, 2));
	canvas().release(canvas().at(2.5, 2));
	EXPECT_NEAR(d.rectangles()[0].x, 1.5, 1e-9);
	EXPECT_NEAR(d.rectangles()[0].width, 1, 1e-9);

	canvas().press(canvas().at(2.5, 2), Qt::ShiftModifier);
	canvas().move(canvas().at(0, 0));		// far past the opposite corner
	canvas().release(canvas().at(0, 0));
	EXPECT_NEAR(d.rectangles()[0].x, 1.5, 1e-9);
	EXPECT_NEAR(d.rectangles()[0].y, 1, 1e-9);
	// The size stops at the minimum and the rectangle does not turn over: the lower left corner,
	// opposite to the dragged one, keeps its place.
	EXPECT_DOUBLE_EQ(d.rectangles()[0].width, 0.01);
	EXPECT_DOUBLE_EQ(d.rectangles()[0].height, 0.01);
	EXPECT_EQ(undoTexts(), QStringList() << "Add rectangle" << "Move rectangle" << "Resize rectangle");

	// the bottom-left corner moves x and y and keeps the opposite edges
	d.undoStack()->undo();
	// After the undo the rectangle spans 1.5 to 2.5 in x and 1 to 2 in y. Moving its lower left
	// corner to (1.0, 0.5) leaves the edges at 2.5 and 2 in place, so both sides become 1.5 m.
	canvas().press(canvas().at(1.5, 1), Qt::ShiftModifier);
	EXPECT_EQ(d.activeHandle(), Dialog::H_BottomLeft);
	canvas().move(canvas().at(1.0, 0.5));
	EXPECT_NEAR(d.rectangles()[0].x, 1.0, 1e-9);
	EXPECT_NEAR(d.rectangles()[0].y, 0.5, 1e-9);
	EXPECT_NEAR(d.rectangles()[0].width, 1.5, 1e-9);
	EXPECT_NEAR(d.rectangles()[0].height, 1.5, 1e-9);
}


// The last rectangle in the list is the upper one. A and B overlap between x = 0.5 and 1, so the
// press at 0.75 hits both and the order decides.
TEST_F(KorInput2DInteractionTest, APressPicksTheUpperRectangleAndReorderingIsUndone) {
	Dialog & d = dialog();
	canvas().addRectangle("A", 0, 0, 1, 1);
	canvas().addRectangle("B", 0.5, 0, 1, 1);
	canvas().press(canvas().at(0.75, 0.5));
	canvas().release(canvas().at(0.75, 0.5));
	EXPECT_EQ(d.selectedRectangleIndex(), 1);
	QAction * up = d.findChild<QAction*>("actionMoveRectangleUp");
	QAction * down = d.findChild<QAction*>("actionMoveRectangleDown");
	EXPECT_FALSE(up->isEnabled());
	ASSERT_TRUE(down->isEnabled());
	down->trigger();
	EXPECT_EQ(d.rectangles()[0].material, "B");
	// The selection stays with B and follows it to its new index, which also enables the way up
	// again.
	EXPECT_EQ(d.selectedRectangleIndex(), 0);
	EXPECT_TRUE(up->isEnabled());
	EXPECT_EQ(undoTexts().last(), "Move rectangle down");
	canvas().press(canvas().at(0.75, 0.5));
	EXPECT_EQ(d.selectedRectangleIndex(), 1) << "A is on top now";
	d.undoStack()->undo();
	EXPECT_EQ(d.rectangles()[0].material, "A");
}


TEST_F(KorInput2DInteractionTest, RectZoomNeedsARubberBandOfMoreThanEightPixels) {
	Dialog & d = dialog();
	QAction * rectZoom = d.findChild<QAction*>("actionRectZoom");
	const double scale = d.scale();
	rectZoom->setChecked(true);
	const QPointF p = canvas().at(1, 1);
	// corners 7 pixels apart make a band of 8 x 8 pixels
	canvas().press(p);
	canvas().move(p + QPointF(7, 7));
	canvas().release(p + QPointF(7, 7));
	// The mode ends after one band even if that was too small to zoom, so the next drag is an
	// ordinary one.
	EXPECT_FALSE(rectZoom->isChecked());
	EXPECT_DOUBLE_EQ(d.scale(), scale);

	rectZoom->setChecked(true);
	// The y axis points up, so this drag runs from the upper left to the lower right on the
	// screen. The view then starts at the lower left corner of the band, (1, 1).
	canvas().press(canvas().at(1, 2));
	canvas().move(canvas().at(2, 1));
	canvas().release(canvas().at(2, 1));
	EXPECT_FALSE(rectZoom->isChecked());
	EXPECT_GT(d.scale(), scale * 2);
	// The band consists of whole pixels, which makes the corner less exact than the pointer
	// position.
	EXPECT_NEAR(d.viewOffsetX(), 1, 0.05);
	EXPECT_NEAR(d.viewOffsetY(), 1, 0.05);
}


TEST_F(KorInput2DInteractionTest, WheelZoomKeepsThePointUnderThePointer) {
	Dialog & d = dialog();
	const QPointF pointer = canvas().at(1.5, 2.5);
	// A wheel notch is 120 units, so this is two notches in one event.
	canvas().wheel(pointer, 240);
	// The layout is built from the scale after the zoom, so the unchanged pixel position must lead
	// to the same metres as before.
	const Dialog::CanvasLayout l = d.canvasLayout(d.canvasWidth(), d.canvasHeight(), d.scale(), false);
	const QPointF m = d.toMetres(l, pointer);
	EXPECT_NEAR(m.x(), 1.5, 1e-9);
	EXPECT_NEAR(m.y(), 2.5, 1e-9);
	for (int i = 0; i < 100; ++i)
		d.onZoomIn();
	// Zooming in stops at this limit, for the action and for the wheel alike.
	EXPECT_DOUBLE_EQ(d.scale(), 1e6);
	canvas().wheel(pointer, 120);
	EXPECT_DOUBLE_EQ(d.scale(), 1e6);
	// An event without a vertical turn must not be taken for zooming out, which would bring the
	// scale below the limit.
	canvas().wheel(pointer, 0);
	EXPECT_DOUBLE_EQ(d.scale(), 1e6);
}


TEST_F(KorInput2DInteractionTest, ARulerPressMakesAGuideThatSnapsToEdgesWhileDragged) {
	Dialog & d = dialog();
	canvas().addRectangle("A", 0, 0, 1, 1);
	// Takes x from the canvas but a fixed y of 6 pixels, which lies on the ruler above the drawing
	// area.
	const QPointF onTopRuler(canvas().at(0.5, 0).x(), 6);
	canvas().press(onTopRuler);
	ASSERT_EQ(d.horizontalGuides().size(), 1u);
	EXPECT_EQ(d.selectedGuideOrientation(), 1);
	// A guide and a rectangle are not selected together: making the guide clears the selection of
	// A.
	EXPECT_EQ(d.selectedRectangleIndex(), -1);
	EXPECT_TRUE(d.findChild<QAction*>("actionAddOffsetGuide")->isEnabled());
	canvas().move(canvas().at(0.5, 1.05));
	// The upper edge of A at 1.0 is only 0.05 m away, within the snap distance of 0.2. A guide
	// snaps on its first move already, unlike a rectangle.
	EXPECT_DOUBLE_EQ(d.horizontalGuides()[0], 1.0);
	canvas().release(canvas().at(0.5, 1.05));
	EXPECT_EQ(d.findChild<QStatusBar*>("statusBar")->currentMessage(), "Horizontal guide: y = 1 m");

	// an offset guide on the side of the next click
	Input2DTest::answerDialogs([](QDialog & box) {
		EXPECT_EQ(box.windowTitle(), "Guide Offset");
		box.findChild<QLineEdit*>("lineEditOffset")->setText("0.25");
		return QDialog::Accepted;
	});
	// Asks for the distance only. The guide is made by the next press, whose side of the selected
	// guide gives the sign: y = 0.5 lies below 1.0, so it lands at 1.0 - 0.25 = 0.75.
	d.onAddGuideWithOffset();
	canvas().press(canvas().at(3, 0.5));
	ASSERT_EQ(d.horizontalGuides().size(), 2u);
	// Guides are kept in ascending order, so the new one comes first, while the selection stays
	// with the guide at 1.0.
	EXPECT_DOUBLE_EQ(d.horizontalGuides()[0], 0.75);
	EXPECT_EQ(d.selectedGuideOrientation(), 1);
	EXPECT_DOUBLE_EQ(d.selectedGuidePosition(), 1.0);
	EXPECT_EQ(undoTexts(), QStringList() << "Add rectangle") << "guides are not undone";
}


TEST_F(KorInput2DInteractionTest, DoubleClicksOpenTheListsWithTheItemSelected) {
	dialog();
	canvas().addRectangle("A", 0, 0, 1, 1);
	canvas().addRectangle("B", 2, 0, 1, 1);
	// currentRow() gives -1 when no row is selected, so -2 shows that the dialog never opened.
	int row = -2;
	Input2DTest::answerDialogs([&](QDialog & box) {
		EXPECT_EQ(box.objectName(), "KorInput2DConstructionMaterialsDialog");
		row = box.findChild<QTableWidget*>("tableWidget")->currentRow();
		return QDialog::Rejected;
	});
	canvas().doubleClick(canvas().at(2.5, 0.5));
	// The row equals the index of the rectangle in the list, here B. Rejecting the dialog must add
	// no undo step.
	EXPECT_EQ(row, 1);
	EXPECT_EQ(undoTexts(), QStringList() << "Add rectangle" << "Add rectangle") << "nothing changed";
}
