/*
 * Drives the construction view with keys, mouse clicks and direct calls and checks which cells end
 * up selected or highlighted. The fixture loads a wall of five columns and two rows into a shown
 * view, whose selection rectangle, selected cell items and two signals must agree with each other.
 * Selection and highlight are separate states: the highlight consists of extra scene items, which
 * the last test tells apart by their z values.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTest>

#include "ConstructionTestFixtures.h"
#include "KorConstructionGraphicsView.h"
#include "KorGraphicsItemCoordinateElement.h"
#include "KorGraphicsItemDiscElement.h"

using namespace ConstructionTest;
using KORVINA::Assignment;
// Built as left, top, right, bottom. Rows count upwards from the bottom, so a normal block has top
// >= bottom: (0, 1, 4, 0) covers columns 0 to 4 of rows 0 and 1, ten cells.
typedef ZEK::rectangle<unsigned int> CellRect;

namespace {

/*! The wall in a shown, active view. */
class KorConstructionSelectionTest : public ConstructionFixture {
protected:
	void SetUp() override {
		m_view.reset(new KorConstructionGraphicsView(nullptr));
		m_view->resize(400, 300);
		KORVINA::Project p = wallProject();
		// a fourth and fifth column for the keyboard cases
		p.m_disc.XSteps.m_data = { 0.2, 0.3, 0.5, 0.1, 0.1 };
		loadProject(p);
		m_view->show();
		// The arrow keys are checked against the focus item of the scene, so the window is
		// activated and the view gets the focus before a test sends keys.
		QApplication::setActiveWindow(m_view.get());
		m_view->setFocus();
	}
	void TearDown() override {
		m_view.reset();
	}

	/*! The rectangle of the last selectionChanged() signal. */
	static QRect lastRect(const QSignalSpy & spy) {
		// Without a signal this is a null rectangle, so a comparison fails instead of reading from
		// an empty list.
		return spy.isEmpty() ? QRect() : spy.last().at(0).toRect();
	}
	CellRect rect() const { return m_view->selectionRect(); }
	std::vector<KorGraphicsItemDiscElement *> selectedCells() const {
		std::vector<KorGraphicsItemDiscElement *> cells;
		for (QGraphicsItem * item : m_view->cellItems())
			if (item->isSelected())
				cells.push_back(static_cast<KorGraphicsItemDiscElement *>(item));
		return cells;
	}

	std::unique_ptr<KorConstructionGraphicsView>	m_view;
};

} // namespace


TEST_F(KorConstructionSelectionTest, CtrlASelectsEveryCell) {
	QSignalSpy changed(m_view.get(), &KorConstructionGraphicsView::selectionChanged);
	QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
	ASSERT_EQ(changed.count(), 1);
	const QRect r = lastRect(changed);
	EXPECT_EQ(r.topLeft(), QPoint(0, 1));
	// With top 1 and bottom 0 this QRect has the height 0 - 1 + 1 = 0 and counts as empty. Its
	// corners still carry the block, so compare those and not its size or validity.
	EXPECT_EQ(r.bottomRight(), QPoint(4, 0));
	EXPECT_EQ(rect(), CellRect(0, 1, 4, 0));
	EXPECT_EQ(selectedCells().size(), 10u);
}


TEST_F(KorConstructionSelectionTest, ArrowKeysMoveAndShiftGrowsTheBlock) {
	QSignalSpy changed(m_view.get(), &KorConstructionGraphicsView::selectionChanged);
	QSignalSpy cleared(m_view.get(), &KorConstructionGraphicsView::selectionCleared);
	// Nothing is selected yet, and End still finds a cell: the last column of row 0.
	QTest::keyClick(m_view.get(), Qt::Key_End);
	EXPECT_EQ(rect(), CellRect(4, 0, 4, 0));
	QTest::keyClick(m_view.get(), Qt::Key_Right);
	EXPECT_EQ(rect(), CellRect(4, 0, 4, 0)) << "the last column stays";
	QTest::keyClick(m_view.get(), Qt::Key_PageUp);
	EXPECT_EQ(rect(), CellRect(4, 1, 4, 1));
	QTest::keyClick(m_view.get(), Qt::Key_Home);
	QTest::keyClick(m_view.get(), Qt::Key_PageDown);
	EXPECT_EQ(rect(), CellRect(0, 0, 0, 0));
	// Holds for the five keys so far, including the first one, which had no earlier selection to
	// remove.
	EXPECT_EQ(cleared.count(), changed.count()) << "every move deselects first";

	QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
	EXPECT_EQ(rect(), CellRect(0, 0, 1, 0)) << "a single cell grows to the right";
	EXPECT_EQ(selectedCells().size(), 2u);
	QTest::keyClick(m_view.get(), Qt::Key_Up, Qt::ShiftModifier);
	EXPECT_EQ(rect(), CellRect(0, 1, 1, 0));
	EXPECT_EQ(lastRect(changed), QRect(QPoint(0, 1), QPoint(1, 0)));
}


// The effect of Shift with an arrow depends on where the focus lies in the block. In the test
// above, Shift+Right makes a single cell grow; here the focus sits on the left edge of a wider
// block, so the same key makes it smaller.
TEST_F(KorConstructionSelectionTest, ShiftRightFromTheLeftEdgeOfABlockShrinksIt) {
	QTest::keyClick(m_view.get(), Qt::Key_Right);
	QTest::keyClick(m_view.get(), Qt::Key_Right);		// column 2 alone
	QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
	ASSERT_EQ(rect(), CellRect(1, 0, 2, 0));
	ASSERT_EQ(m_view->scene()->focusItem(), m_view->cellItem(1, 0)) << "the focus is on the left edge";
	QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
	EXPECT_EQ(rect(), CellRect(1, 0, 1, 0));
	EXPECT_EQ(m_view->scene()->focusItem(), m_view->cellItem(2, 0));
	EXPECT_EQ(selectedCells().size(), 1u);
}


TEST_F(KorConstructionSelectionTest, EscapeRemovesTheHighlightButNotTheSelection) {
	m_view->selectCells(CellRect(0, 1, 1, 0));
	m_view->highlightAssignments({ assignment(Assignment::AT_Material, "Brick", 0, 0, 2, 0) });
	ASSERT_FALSE(m_view->highlightItems().isEmpty());
	QTest::keyClick(m_view.get(), Qt::Key_Escape);
	EXPECT_TRUE(m_view->highlightItems().isEmpty());
	EXPECT_EQ(rect(), CellRect(0, 1, 1, 0));
	EXPECT_EQ(selectedCells().size(), 4u);
}


// The sides come as left first and bottom third, with right and top in the second and fourth
// place. Each is an OR over the cells along that edge: 1 for no material on either side, 2 for
// material against nothing, 4 for material on both sides, 8 for an empty cell against material.
// Beyond the grid counts as nothing. For the block (0, 1, 2, 0) the top edge has two cells with
// material and the empty (2, 1), giving 2 | 1.
TEST_F(KorConstructionSelectionTest, SideClassesCompareEachCellWithItsOutsideNeighbour) {
	struct Case { CellRect rect; std::vector<unsigned int> sides; };
	// material everywhere but (2, 1); columns 3 and 4 have none
	const Case cases[] = {
		{ CellRect(0, 0, 0, 0), { 2, 4, 2, 4 } },
		{ CellRect(2, 1, 2, 1), { 8, 1, 8, 1 } },
		{ CellRect(0, 1, 2, 0), { 2, 2 | 1, 2, 2 | 1 } },
		{ CellRect(1, 0, 1, 0), { 4, 4, 2, 4 } },
	};
	for (const Case & c : cases) {
		m_view->selectCells(c.rect);
		EXPECT_EQ(m_view->selectionSides(), c.sides) << c.rect;
	}
	m_view->onDeselectAll();
	EXPECT_TRUE(m_view->selectionSides().empty());
}


TEST_F(KorConstructionSelectionTest, SelectCellsTakesEitherOrderAndRefusesCellsBeyondTheGrid) {
	QSignalSpy changed(m_view.get(), &KorConstructionGraphicsView::selectionChanged);
	QSignalSpy cleared(m_view.get(), &KorConstructionGraphicsView::selectionCleared);
	m_view->selectCells(CellRect(2, 0, 1, 1));	// right before left, top below bottom
	EXPECT_EQ(rect(), CellRect(2, 0, 1, 1)) << "stored as passed";
	EXPECT_EQ(selectedCells().size(), 4u);
	EXPECT_EQ(lastRect(changed), QRect(QPoint(2, 0), QPoint(1, 1)));

	// Row 2 and column 5 lie beyond the two rows and five columns. The request is refused as a
	// whole, not cut to the grid, and the earlier selection goes as well, so selectionChanged
	// stays at one.
	m_view->selectCells(CellRect(3, 2, 5, 0));
	EXPECT_EQ(rect().left, KorConstructionGraphicsView::NONE);
	EXPECT_TRUE(selectedCells().empty());
	EXPECT_EQ(cleared.count(), 1);
	EXPECT_EQ(changed.count(), 1);
}


TEST_F(KorConstructionSelectionTest, ClickAndShiftClickSelectThroughTheEventLoop) {
	QSignalSpy changed(m_view.get(), &KorConstructionGraphicsView::selectionChanged);
	auto click = [this](unsigned int i, unsigned int j, Qt::KeyboardModifiers modifiers) {
		// Cell rectangles are in scene units while the mouse event needs viewport pixels, hence
		// the mapping. The event goes to the viewport because that child widget receives the mouse
		// in a graphics view.
		const QPoint p = m_view->mapFromScene(m_view->cellItem(i, j)->rect().center());
		QTest::mouseClick(m_view->viewport(), Qt::LeftButton, modifiers, p);
		QCoreApplication::processEvents();
	};
	click(0, 0, Qt::NoModifier);
	EXPECT_EQ(rect(), CellRect(0, 0, 0, 0));
	// The block spans from the first click to this one: columns 0 to 3 times rows 0 and 1 make
	// eight cells. The rectangle is put in order, with top 1 above bottom 0.
	click(3, 1, Qt::ShiftModifier);
	EXPECT_EQ(rect(), CellRect(0, 1, 3, 0));
	EXPECT_EQ(selectedCells().size(), 8u);
	EXPECT_EQ(lastRect(changed), QRect(QPoint(0, 1), QPoint(3, 0)));
}


TEST_F(KorConstructionSelectionTest, HighlightsRangesSidesAndCoordinates) {
	// One metre is 10000 scene units, so x 0.2 to 1.0 m becomes 2000 to 10000. A null line stands
	// for a location that marks no edge.
	struct Case { Assignment::location_t location; QLineF line; };
	// range columns 1..2, row 1: x 0.2..1.0 m, y 0.1..0.4 m
	const Case cases[] = {
		{ Assignment::AL_Element, QLineF() },
		{ Assignment::AL_Left, QLineF(2000, 1000, 2000, 4000) },
		{ Assignment::AL_Right, QLineF(10000, 1000, 10000, 4000) },
		{ Assignment::AL_Bottom, QLineF(2000, 1000, 10000, 1000) },
		{ Assignment::AL_Top, QLineF(2000, 4000, 10000, 4000) },
	};
	for (const Case & c : cases) {
		m_view->highlightAssignments({ assignment(Assignment::AT_Interface, "I", 1, 1, 2, 1, c.location) });
		std::vector<QGraphicsItem *> rects, white, black;
		for (QGraphicsItem * item : m_view->highlightItems()) {
			// The z values identify the parts: 100 is the shaded range, 149 the white line and 150
			// the dashed black line on top of it. Both lines run along the same edge, so that
			// white shows through the gaps of the dashes.
			if (item->zValue() == 100)
				rects.push_back(item);
			else if (item->zValue() == 149)
				white.push_back(item);
			else if (item->zValue() == 150)
				black.push_back(item);
		}
		ASSERT_EQ(rects.size(), 1u) << c.location;
		EXPECT_EQ(static_cast<QGraphicsRectItem *>(rects[0])->rect(), QRectF(QPointF(2000, 1000), QPointF(10000, 4000)));
		EXPECT_EQ(static_cast<QGraphicsRectItem *>(rects[0])->brush().color(), QColor(64, 64, 64, 196));
		if (c.line.isNull()) {
			EXPECT_TRUE(white.empty() && black.empty()) << c.location;
			continue;
		}
		ASSERT_EQ(white.size(), 1u) << c.location;
		ASSERT_EQ(black.size(), 1u) << c.location;
		EXPECT_EQ(static_cast<QGraphicsLineItem *>(white[0])->line(), c.line) << c.location;
		EXPECT_EQ(static_cast<QGraphicsLineItem *>(white[0])->pen().color(), QColor(Qt::white));
		EXPECT_EQ(static_cast<QGraphicsLineItem *>(black[0])->line(), c.line) << c.location;
		EXPECT_EQ(static_cast<QGraphicsLineItem *>(black[0])->pen().style(), Qt::DashLine);
	}

	// two ranges, a coordinate inside and one outside the grid
	m_view->highlightAssignments({ assignment(Assignment::AT_Material, "Brick", 0, 0, 2, 0),
		assignment(Assignment::AT_Material, "Brick", 0, 1, 1, 1), coordinate(0.1, 0.05), coordinate(5.0, 0.05) });
	// The grid is 1.2 m wide, so x = 5.0 hits no cell, while (0.1, 0.05) falls into cell (0, 0).
	// Both coordinates get a marker, but only the inner one adds a shaded rectangle: 2 + 1 = 3.
	int rects = 0, markers = 0;
	for (QGraphicsItem * item : m_view->highlightItems()) {
		if (KorGraphicsItemCoordinateElement * m = dynamic_cast<KorGraphicsItemCoordinateElement *>(item)) {
			++markers;
			EXPECT_TRUE(m->highlighted());
			EXPECT_EQ(m->zValue(), 160);
		}
		else if (item->zValue() == 100) {
			++rects;
		}
	}
	EXPECT_EQ(rects, 3) << "two ranges and the cell of the coordinate inside the grid";
	EXPECT_EQ(markers, 2);

	// a range that does not fit the grid marks nothing and reads nothing beyond it
	m_view->highlightAssignments({ assignment(Assignment::AT_Interface, "I", 3, 0, 7, 1, Assignment::AL_Right) });
	// Columns 3 to 7 overlap the grid, whose last column is 4, yet the range is dropped as a
	// whole.
	EXPECT_TRUE(m_view->highlightItems().isEmpty());

	m_view->highlightAssignments({ assignment(Assignment::AT_Material, "Brick", 0, 0, 2, 0) });
	// An empty list takes the previous highlight away.
	m_view->highlightAssignments({});
	EXPECT_TRUE(m_view->highlightItems().isEmpty());
}
