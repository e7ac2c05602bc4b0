/*
 * Drives the view that shows a construction with real resize and mouse events and watches its
 * signals. The fixture fills a view with two layers through setData(); the tests then resize it,
 * click into the viewport or select by index, and compare signals, selectedLayer() and the scene's
 * own selection. Mouse positions are computed from the scene's items, so they follow the current
 * drawing.
 */
#include <Panelo/ConstructionGraphicsSceneBase.h>
#include <Panelo/ConstructionView.h>
#include <Panelo/GraphicsRectItemWithHatch.h>

#include "ReportTestSupport.h"

#include <QGraphicsTextItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Panelo;

namespace {

class ConstructionViewTest : public ::testing::Test {
protected:
	// The view gets its size before setData(), which draws for it. The view itself is passed as
	// the device, and the last argument chooses the horizontal drawing.
	void SetUp() override {
		PaneloTest::ensureApplication();
		ConstructionLayer a;
		a.m_width = 0.2;
		a.m_name = "Brick";
		ConstructionLayer b;
		b.m_width = 0.1;
		b.m_name = "Insulation";
		b.m_color = Qt::yellow;
		m_layers << a << b;
		m_owner.reset(new ConstructionView);
		m_view = m_owner.get();
		m_view->resize(600, 300);
		m_view->setData(m_view, m_layers, 1.0, 7, true);
	}

	/*! View position near the upper left corner of a layer rectangle, away from its name. */
	QPoint layerCentre(int index) {
		// An item without data also yields index 0, so the type check keeps texts from being taken
		// for the first layer.
		for (QGraphicsItem * item : m_view->scene()->items())
			if (item->type() == QGraphicsRectItem::Type && item->data(0).toInt() == index)
				return m_view->mapFromScene(item->sceneBoundingRect().topLeft() + QPointF(4, 20));
		// Without a matching rectangle this is the point (0, 0), not an error.
		return QPoint();
	}

	QVector<ConstructionLayer>	m_layers;
	ConstructionView *			m_view = nullptr;
	// Owns the view; m_view is the plain pointer to the same object for shorter access.
	std::unique_ptr<ConstructionView>	m_owner;
};

} // namespace

TEST_F(ConstructionViewTest, ResizeBelowTheMarginKeepsTheDrawing) {
	QSignalSpy spy(m_view, &ConstructionView::resized);
	m_view->show();
	QApplication::processEvents();
	// Showing the view may already have reported a size, and these signals must not be counted.
	spy.clear();
	const QList<QGraphicsItem *> before = m_view->scene()->items();
	const QSize size = m_view->size();
	m_view->resize(size + QSize(4, 4));
	QApplication::processEvents();
	EXPECT_EQ(spy.count(), 0);
	EXPECT_EQ(m_view->scene()->items(), before);
	// The width is now 9 pixels above the starting size while the height stays 4 above, so the
	// width alone causes the redraw.
	m_view->resize(size.width() + 4 + 5, size.height() + 4);
	QApplication::processEvents();
	ASSERT_EQ(spy.count(), 1);
	// the drawing area is the viewport, whose resizes the scroll area hands to the view
	const QRect frame = spy.at(0).at(0).toRect();
	const QSize viewport = m_view->viewport()->size();
	// The frame leaves 5 pixels free on each side: a viewport 600 wide gives x = 5 and a width of
	// 590.
	EXPECT_EQ(frame, QRect(5, 5, viewport.width() - 10, viewport.height() - 10));
	EXPECT_NE(m_view->scene()->items(), before);
}

TEST_F(ConstructionViewTest, ClickingALayerSelectsIt) {
	m_view->show();
	QApplication::processEvents();
	QSignalSpy selected(m_view, &ConstructionView::layerSelected);
	QSignalSpy doubleClicked(m_view, &ConstructionView::layerDoubleClicked);

	// a dimension text is no layer
	QGraphicsTextItem * dimension = nullptr;
	// "300" is the total width, 0.2 m + 0.1 m in millimetres.
	for (QGraphicsItem * item : m_view->scene()->items())
		if (QGraphicsTextItem * text = dynamic_cast<QGraphicsTextItem *>(item))
			if (text->toPlainText() == "300")
				dimension = text;
	ASSERT_NE(dimension, nullptr);
	QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
					  m_view->mapFromScene(dimension->sceneBoundingRect().center()));
	EXPECT_EQ(selected.count(), 0);
	EXPECT_TRUE(m_view->scene()->selectedItems().isEmpty());

	// Computed after the view is shown, as the mapping depends on the viewport's current state.
	const QPoint second = layerCentre(1);
	QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, second);
	ASSERT_EQ(selected.count(), 1);
	EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
	EXPECT_EQ(m_view->selectedLayer(), 1);
	ASSERT_EQ(m_view->scene()->selectedItems().size(), 1);
	// The selected rectangle is raised above items at the default z value of 0.
	EXPECT_EQ(m_view->scene()->selectedItems().front()->zValue(), 1.0);

	QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, layerCentre(0));
	// More than one signal is accepted; the last one has to name the layer that was hit.
	ASSERT_GE(doubleClicked.count(), 1);
	EXPECT_EQ(doubleClicked.last().at(0).toInt(), 0);
	EXPECT_EQ(m_view->selectedLayer(), 0);
}

TEST_F(ConstructionViewTest, SelectLayerByIndex) {
	QSignalSpy selected(m_view, &ConstructionView::layerSelected);
	m_view->selectLayer(1);
	ASSERT_EQ(selected.count(), 1);
	EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
	// There are just two layers. An unknown index clears the selection made above and resets
	// selectedLayer() to -1.
	m_view->selectLayer(7);
	EXPECT_TRUE(m_view->scene()->selectedItems().isEmpty());
	EXPECT_EQ(selected.count(), 1) << "an index without rectangle emits nothing";
	EXPECT_EQ(m_view->selectedLayer(), -1);

	// a vertical drawing reports the caller's layer index as well
	m_view->setData(m_view, m_layers, 1.0, 7, false);
	m_view->selectLayer(0);
	ASSERT_EQ(m_view->scene()->selectedItems().size(), 1);
	// The pointer is used again after the next selectLayer(), so this relies on a selection not
	// rebuilding the items.
	QGraphicsItem * first = m_view->scene()->selectedItems().front();
	m_view->selectLayer(1);
	ASSERT_EQ(m_view->scene()->selectedItems().size(), 1);
	QGraphicsItem * second = m_view->scene()->selectedItems().front();
	EXPECT_GT(first->sceneBoundingRect().top(), second->sceneBoundingRect().top()) << "first layer at the bottom";
}
