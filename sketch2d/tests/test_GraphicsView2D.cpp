/*
 * Drives a real view with synthetic mouse and wheel events and checks what they leave behind in
 * the transform, the scroll bars, the rubber band and the selection. Each test gets a fresh
 * fixture whose collection feeds the scene, which in turn feeds the view. Events are delivered
 * synchronously, so a check can follow directly on the event it concerns. Within a test the steps
 * build on each other: later parts start from the transform and scroll values left by earlier
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>

#include <PLANO/DataCollection2D.h>
#include <PLANO/GraphicsScene2D.h>
#include <PLANO/GraphicsView2D.h>
#include <PLANO/MaterialAssignmentGraphicsItem.h>

#include "SketchFixtures.h"

using namespace PLANO;

namespace {

/*! A view of 300 x 200 pixels on the scene of two materials in a row. */
class ViewFixture : public ::testing::Test {
protected:
	// The members are initialised in declaration order, so the collection exists before the scene
	// takes its address. They are destroyed in reverse, the view first. Keep the order of the
	// declarations.
	ViewFixture() :
		m_collection(SketchFixtures::twoMaterialsInARow(), true),
		m_scene(nullptr, &m_collection, true)
	{
		m_view.resize(300, 200);
		m_view.setScene(&m_scene);
		m_view.show();
	}

	void mouse(QEvent::Type type, const QPoint & pos, Qt::MouseButton button, Qt::MouseButtons buttons,
			   Qt::KeyboardModifiers mods = Qt::NoModifier)
	{
		// Scroll areas get their mouse input through the viewport, so the event is sent there and
		// the position is in viewport pixels.
		QMouseEvent e(type, pos, m_view.viewport()->mapToGlobal(pos), button, buttons, mods);
		QApplication::sendEvent(m_view.viewport(), &e);
	}

	// The moves name no button of their own and report the held one only in the button state; the
	// release reports an empty state. The stop halfway, (140, 95) for a drag from (150, 100) to
	// (130, 90), makes the view handle a drag in several steps.
	void drag(const QPoint & from, const QPoint & to, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
		mouse(QEvent::MouseButtonPress, from, button, button, mods);
		mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, mods);
		mouse(QEvent::MouseMove, to, Qt::NoButton, button, mods);
		mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, mods);
	}

	// Fits the view only to read the transform, then puts the former transform back. Scroll
	// positions are not saved here.
	QTransform fitted() {
		const QTransform now = m_view.transform();
		m_view.fitToMaximalSize();
		const QTransform fit = m_view.transform();
		m_view.setTransform(now);
		return fit;
	}

	DataCollection2D	m_collection;
	GraphicsScene2D		m_scene;
	GraphicsView2D		m_view;
};

} // namespace


TEST_F(ViewFixture, ZoomSteps) {
	const QTransform start = m_view.transform();
	EXPECT_LT(start.m22(), 0);	// y up
	EXPECT_EQ(start, fitted());	// showing the view fits the scene

	m_view.zoomIn();
	m_view.zoomOut();
	EXPECT_NEAR(m_view.transform().m11(), start.m11(), 1e-12);
	EXPECT_NEAR(m_view.transform().m22(), start.m22(), 1e-12);

	// An angle of 120 is one notch of an ordinary wheel. It has to scale both axes by sqrt(1.2),
	// about 1.095; the start transform still serves as the base because zooming in and out has
	// just cancelled out.
	QWheelEvent wheel(QPointF(150, 100), m_view.viewport()->mapToGlobal(QPoint(150, 100)), QPoint(), QPoint(0, 120),
					  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
	QApplication::sendEvent(m_view.viewport(), &wheel);
	EXPECT_NEAR(m_view.transform().m11() / start.m11(), std::sqrt(1.2), 1e-9);
	EXPECT_NEAR(m_view.transform().m22() / start.m22(), std::sqrt(1.2), 1e-9);
	EXPECT_EQ(m_view.transformationAnchor(), QGraphicsView::AnchorViewCenter);
}


TEST_F(ViewFixture, RightButtonPansOrFits) {
	const QTransform fit = fitted();
	m_view.scaleView(8);
	// Lets pending layout work run, so that the scroll bars have their range before they are read.
	QCoreApplication::processEvents();
	const QTransform zoomed = m_view.transform();
	ASSERT_TRUE(m_view.horizontalScrollBar()->isVisible());
	// Both bars start in the middle; at an end of the range the value would be clamped and the pan
	// could not be measured.
	m_view.horizontalScrollBar()->setValue((m_view.horizontalScrollBar()->minimum() + m_view.horizontalScrollBar()->maximum()) / 2);
	m_view.verticalScrollBar()->setValue((m_view.verticalScrollBar()->minimum() + m_view.verticalScrollBar()->maximum()) / 2);
	const int h = m_view.horizontalScrollBar()->value();
	const int v = m_view.verticalScrollBar()->value();

	// The pointer goes 20 pixels left and 10 up, so the scroll values rise by 20 and 10 and the
	// content follows the pointer.
	drag(QPoint(150, 100), QPoint(130, 90), Qt::RightButton);
	EXPECT_EQ(m_view.horizontalScrollBar()->value(), h + 20);
	EXPECT_EQ(m_view.verticalScrollBar()->value(), v + 10);
	EXPECT_EQ(m_view.transform(), zoomed);

	// with Control held the drag does not pan (the release then counts as a click)
	mouse(QEvent::MouseButtonPress, QPoint(150, 100), Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
	mouse(QEvent::MouseMove, QPoint(130, 90), Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
	EXPECT_EQ(m_view.horizontalScrollBar()->value(), h + 20);
	EXPECT_EQ(m_view.verticalScrollBar()->value(), v + 10);
	mouse(QEvent::MouseButtonRelease, QPoint(130, 90), Qt::RightButton, Qt::NoButton, Qt::ControlModifier);

	// a right click that moves 3 pixels or less fits the whole sketch
	m_view.setTransform(zoomed);
	drag(QPoint(150, 100), QPoint(152, 101), Qt::RightButton);
	// The fit is compared with a tolerance of 10 percent, whereas equal scaling of both axes must
	// hold almost exactly; the sign differs because y points up.
	EXPECT_NEAR(m_view.transform().m11(), fit.m11(), 0.1 * fit.m11());
	EXPECT_NEAR(m_view.transform().m11(), -m_view.transform().m22(), 1e-9);
}


TEST_F(ViewFixture, RubberBandZoom) {
	const QTransform start = m_view.transform();
	m_view.setRectZoomEnabled(true);
	QRubberBand * band = m_view.viewport()->findChild<QRubberBand *>();
	ASSERT_NE(band, nullptr);
	mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
	mouse(QEvent::MouseMove, QPoint(105, 105), Qt::NoButton, Qt::LeftButton);
	EXPECT_TRUE(band->isVisible());
	// Both corner pixels count: 100 to 105 makes 6 pixels. A band of 6 x 6 must leave the
	// transform alone, while the 7 x 7 band below must zoom.
	EXPECT_EQ(band->geometry().size(), QSize(6, 6));
	mouse(QEvent::MouseButtonRelease, QPoint(105, 105), Qt::LeftButton, Qt::NoButton);
	EXPECT_FALSE(band->isVisible());
	EXPECT_EQ(m_view.transform(), start);

	drag(QPoint(100, 100), QPoint(106, 106), Qt::LeftButton);	// 7 x 7 pixels
	EXPECT_GT(std::fabs(m_view.transform().m11()), std::fabs(start.m11()));
	EXPECT_NEAR(std::fabs(m_view.transform().m11()), std::fabs(m_view.transform().m22()), 1e-9);

	// switching rect zoom off ends a drag
	mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
	EXPECT_TRUE(band->isVisible());
	m_view.setRectZoomEnabled(false);
	EXPECT_FALSE(band->isVisible());
	mouse(QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton, Qt::NoButton);

	// without rect zoom a left press selects in the scene
	m_view.fitToMaximalSize();
	const QPoint inA = m_view.mapFromScene(QPointF(15, 10));
	mouse(QEvent::MouseButtonPress, inA, Qt::LeftButton, Qt::LeftButton);
	mouse(QEvent::MouseButtonRelease, inA, Qt::LeftButton, Qt::NoButton);
	ASSERT_EQ(m_scene.selectedItems().size(), 1);
	// The cast is not checked at run time, so the clicked point must lie on a material and not on
	// another kind of item.
	EXPECT_EQ(static_cast<MaterialAssignmentGraphicsItem *>(m_scene.selectedItems().front())->assignment().m_name, "A");
	EXPECT_FALSE(band->isVisible());
}
