// Content, opacities, camera and input of the 3D view, without an OpenGL context.
#include <gtest/gtest.h>

#include <cmath>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "Kor3DSceneView.h"

namespace {

X3D_KorvinaGeometrie::Box box(const std::string & name, double x) {
	X3D_KorvinaGeometrie::Box b;
	b.m_name = name;
	b.m_origin = {{x, 0, 0}};
	b.m_size = {{0.1, 0.1, 0.1}};
	return b;
}

X3D_KorvinaGeometrie::Plane plane(const std::string & name) {
	X3D_KorvinaGeometrie::Plane p;
	p.m_name = name;
	p.m_width = 0.2;
	p.m_height = 0.1;
	return p;
}

// Returns a copy, so a list taken before a change can be compared with the layer after it. The
// comparison covers the order of the vertices as well.
std::vector<std::array<float, 3>> positions(const Kor3DMeshLayer & layer) {
	std::vector<std::array<float, 3>> p;
	for (const Kor3DVertex & v : layer.vertices())
		p.push_back({{ v.m_x, v.m_y, v.m_z }});
	return p;
}

// sendEvent() delivers the event before it returns, so the view's state can be checked at once,
// without focus or a running event loop.
void key(Kor3DSceneView & view, QEvent::Type type, int k, bool autoRepeat = false) {
	QKeyEvent e(type, k, Qt::NoModifier, QString(), autoRepeat);
	QCoreApplication::sendEvent(&view, &e);
}

// Each test gets a fresh view with the same scene, so hidden names, opacities and camera moves do
// not carry over from one test to the next.
class Kor3DSceneViewTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The lists are, in order, materials, interfaces, initial, field and contact conditions.
		// "brick" differs from "Brick" just in case, and two interfaces share a name, to show that
		// names are matched exactly and switch all their records.
		m_view.setSceneData({ box("Brick", 0), box("Brick", 0.2), box("brick", 0.4) },
			{ plane("Outside"), plane("Outside") },
			{ box("Wet", 0) }, { box("Heat", 0) }, { plane("Glue") });
	}

	Kor3DSceneView m_view;
};

} // namespace


TEST_F(Kor3DSceneViewTest, ConditionsStartHiddenAndNamesSwitchTogether) {
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_Materials).vertices().size(), 3 * 36u);
	// Interfaces are drawn as closed slabs of 36 vertices, as are contact conditions below; output
	// sides are two-sided rectangles of 12.
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_Interfaces).vertices().size(), 2 * 36u);
	for (Kor3DSceneView::Layer l : { Kor3DSceneView::L_InitialConditions, Kor3DSceneView::L_FieldConditions,
			Kor3DSceneView::L_ContactConditions, Kor3DSceneView::L_OutputElements, Kor3DSceneView::L_OutputSides,
			Kor3DSceneView::L_OutputCoordinates })
		EXPECT_TRUE(m_view.layer(l).isEmpty()) << l;

	m_view.setInitialConditionVisible("Wet", true);
	m_view.setFieldConditionVisible("Heat", true);
	m_view.setContactConditionVisible("Glue", true);
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_InitialConditions).vertices().size(), 36u);
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_FieldConditions).vertices().size(), 36u);
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_ContactConditions).vertices().size(), 36u);

	// both records named "Brick" go, "brick" stays; back again gives the same list in the same order
	const auto all = positions(m_view.layer(Kor3DSceneView::L_Materials));
	m_view.setMaterialVisible("Brick", false);
	const auto hidden = positions(m_view.layer(Kor3DSceneView::L_Materials));
	ASSERT_EQ(hidden.size(), 36u);
	// The box left over is the third one, which starts at x = 0.4. The bounds follow the visible
	// records, not the whole scene.
	EXPECT_FLOAT_EQ(m_view.layer(Kor3DSceneView::L_Materials).boundsMin().x(), 0.4f);
	m_view.setMaterialVisible("Nobody", false);
	EXPECT_EQ(positions(m_view.layer(Kor3DSceneView::L_Materials)), hidden);
	m_view.setMaterialVisible("Brick", true);
	EXPECT_EQ(positions(m_view.layer(Kor3DSceneView::L_Materials)), all);

	m_view.setInterfaceVisible("Outside", false);
	EXPECT_TRUE(m_view.layer(Kor3DSceneView::L_Interfaces).isEmpty());
	m_view.setInterfaceVisible("", true);	// no name: nothing changes
	EXPECT_TRUE(m_view.layer(Kor3DSceneView::L_Interfaces).isEmpty());

	// new scene data: all visibility starts over
	m_view.setSceneData({ box("Brick", 0) }, { plane("Outside") }, { box("Wet", 0) }, {}, {});
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_Materials).vertices().size(), 36u);
	// "Outside" was hidden and "Wet" was shown before the new data came; both are back at their
	// starting state although the names are the same.
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_Interfaces).vertices().size(), 36u);
	EXPECT_TRUE(m_view.layer(Kor3DSceneView::L_InitialConditions).isEmpty());
}


TEST_F(Kor3DSceneViewTest, OutputOverlayFillsTheLastThreeLayers) {
	X3D_KorvinaGeometrie::OutputPreview preview;
	X3D_KorvinaGeometrie::OutputCoordinateMarker marker;
	marker.m_point = {{1, 1, 1}};
	marker.m_size = {{0.2, 0.2, 0.2}};
	preview.m_coordinateMarkers.push_back(marker);
	preview.m_sidePlanes.push_back({ plane("x"), "T" });
	m_view.setOutputPreview(preview);
	EXPECT_TRUE(m_view.layer(Kor3DSceneView::L_OutputElements).isEmpty());
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_OutputSides).vertices().size(), 12u);
	// A marker's point is its centre: 1 - 0.2 / 2 = 0.9 and 1 + 0.2 / 2 = 1.1.
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_OutputCoordinates).boundsMin(), QVector3D(0.9f, 0.9f, 0.9f));
	EXPECT_EQ(m_view.layer(Kor3DSceneView::L_OutputCoordinates).boundsMax(), QVector3D(1.1f, 1.1f, 1.1f));
	m_view.clearOutputPreview();
	EXPECT_TRUE(m_view.layer(Kor3DSceneView::L_OutputSides).isEmpty());
	EXPECT_TRUE(m_view.layer(Kor3DSceneView::L_OutputCoordinates).isEmpty());
}


TEST_F(Kor3DSceneViewTest, OpacityRules) {
	struct Case { bool output, initial, field, autoFade; float material, expected; };
	// Limits cap the chosen opacity and do not replace it: with an output shown, 0.45 becomes 0.12
	// but 0.10 stays. A visible initial or field condition caps at 0.22, and only with auto-fade.
	// If both limits apply, the lower one counts.
	const Case cases[] = {
		{ false, false, false, true, 0.45f, 0.45f },
		{ true, false, false, false, 0.45f, 0.12f },	// an output caps even without auto-fade
		{ true, false, false, true, 0.10f, 0.10f },
		{ false, true, false, true, 0.45f, 0.22f },
		{ false, false, true, true, 0.45f, 0.22f },
		{ false, true, true, false, 0.45f, 0.45f },
		{ true, true, false, true, 0.45f, 0.12f },
	};
	X3D_KorvinaGeometrie::OutputPreview preview;
	// One element box is enough for the preview to count as shown.
	preview.m_elementBoxes.push_back({ {{0.1, 0.1, 0.1}}, {{0, 0, 0}}, ZEK::Color(), "T" });
	for (const Case & c : cases) {
		// The view is kept from row to row, so each row sets all the states it depends on, the
		// hidden and cleared ones included.
		m_view.setInitialConditionVisible("Wet", c.initial);
		m_view.setFieldConditionVisible("Heat", c.field);
		if (c.output)
			m_view.setOutputPreview(preview);
		else
			m_view.clearOutputPreview();
		m_view.setAutoFadeMaterials(c.autoFade);
		m_view.setMaterialOpacity(c.material);
		EXPECT_FLOAT_EQ(m_view.effectiveMaterialOpacity(), c.expected)
			<< c.output << c.initial << c.field << c.autoFade << " " << c.material;
		// The interfaces react to an output alone; conditions and auto-fade leave their 0.8 as it
		// is.
		EXPECT_FLOAT_EQ(m_view.effectiveInterfaceOpacity(), c.output ? 0.18f : 0.8f);
	}
	// The fill of a condition has a lower limit of 0.15, above the 0.05 that the setters below
	// allow.
	EXPECT_FLOAT_EQ(Kor3DSceneView::conditionFillOpacity(0.1f), 0.15f);
	EXPECT_FLOAT_EQ(Kor3DSceneView::conditionFillOpacity(0.55f), 0.55f);

	// The setters bring a value into the range 0.05 to 1 instead of refusing it: 0 and -1 become
	// 0.05, 2 and 1.5 become 1.
	m_view.setMaterialOpacity(0);
	m_view.setInterfaceOpacity(2);
	m_view.setInitialConditionOpacity(-1);
	m_view.setFieldConditionOpacity(0.5f);
	m_view.setContactConditionOpacity(1.5f);
	EXPECT_FLOAT_EQ(m_view.materialOpacity(), 0.05f);
	EXPECT_FLOAT_EQ(m_view.interfaceOpacity(), 1.0f);
	EXPECT_FLOAT_EQ(m_view.initialConditionOpacity(), 0.05f);
	EXPECT_FLOAT_EQ(m_view.fieldConditionOpacity(), 0.5f);
	EXPECT_FLOAT_EQ(m_view.contactConditionOpacity(), 1.0f);
}


TEST(Kor3DSceneView, EmptySceneIsFramedAsTheUnitCube) {
	Kor3DSceneView view;
	view.setSceneData({}, {}, {}, {}, {});
	EXPECT_FLOAT_EQ(view.sceneRadius(), std::sqrt(3.0f));
	// The distance is 3.1 radii: 3.1 x 1.732 = 5.37.
	EXPECT_NEAR(view.cameraDistance(), 5.37, 0.005);
	EXPECT_EQ(view.sceneCenter(), QVector3D(0, 0, 0));
	EXPECT_FLOAT_EQ(view.yaw(), -35);
	EXPECT_FLOAT_EQ(view.pitch(), -22);
	// above, to the left and in front of the scene, looking at its centre
	const QVector3D direction = view.cameraPosition() / view.cameraDistance();
	// With a yaw of -35 and a pitch of -22 degrees, x is sin(-35) cos(22) = -0.53, y is sin(22) =
	// 0.37 and z is cos(35) cos(22) = 0.76.
	EXPECT_NEAR(direction.x(), -0.53, 0.005);
	EXPECT_NEAR(direction.y(), 0.37, 0.005);
	EXPECT_NEAR(direction.z(), 0.76, 0.005);
	const QVector3D centreInView = view.worldToView().map(QVector3D(0, 0, 0));
	EXPECT_NEAR(centreInView.x(), 0, 1e-5);
	EXPECT_NEAR(centreInView.y(), 0, 1e-5);
	// The camera looks along its negative z axis, so the centre lies straight ahead at minus the
	// distance.
	EXPECT_NEAR(centreInView.z(), -view.cameraDistance(), 1e-4);
}


TEST_F(Kor3DSceneViewTest, FramingCentresTheSceneAndLooksAtIt) {
	// three boxes from x = 0 to 0.5, 0.1 high and deep; the radius is at least 1 m
	EXPECT_NEAR(m_view.sceneCenter().x(), 0.25, 1e-6);
	EXPECT_NEAR(m_view.sceneCenter().y(), 0.05, 1e-6);
	// Half the diagonal of the three boxes is about 0.26 m, so the lower limit decides the radius,
	// and with it the distance of 3.1.
	EXPECT_FLOAT_EQ(m_view.sceneRadius(), 1.0f);
	EXPECT_FLOAT_EQ(m_view.cameraDistance(), 3.1f);
	const QVector3D centreInView = m_view.worldToView().map(m_view.sceneCenter());
	EXPECT_NEAR(centreInView.x(), 0, 1e-5);
	EXPECT_NEAR(centreInView.y(), 0, 1e-5);
}


TEST_F(Kor3DSceneViewTest, KeysMoveTheCameraOncePerFrame) {
	struct Case { std::vector<int> keys; double factor; };
	// Keys held together are multiplied, not cancelled: W and S give 0.96 x 1.04 = 0.9984. Shift
	// reduces the step from 4 % to 1 %.
	const Case cases[] = {
		{ { Qt::Key_W }, 0.96 },
		{ { Qt::Key_Shift, Qt::Key_W }, 0.99 },
		{ { Qt::Key_S }, 1.04 },
		{ { Qt::Key_W, Qt::Key_S }, 0.96 * 1.04 },
		{ { Qt::Key_Shift, Qt::Key_W, Qt::Key_S }, 0.99 * 1.01 },
	};
	for (const Case & c : cases) {
		m_view.resetView();
		const float before = m_view.cameraDistance();
		for (int k : c.keys)
			key(m_view, QEvent::KeyPress, k);
		EXPECT_TRUE(m_view.inputReceived());
		m_view.applyInput();
		EXPECT_NEAR(m_view.cameraDistance(), before * c.factor, 1e-5) << c.keys.size() << " " << c.factor;
		// Applying the input clears the flag even though the keys are still down.
		EXPECT_FALSE(m_view.inputReceived());
		// The view is used for the next row too, where a key still held would move the camera as
		// well.
		for (int k : c.keys)
			key(m_view, QEvent::KeyRelease, k);
		m_view.applyInput();	// the released keys do nothing more
		EXPECT_NEAR(m_view.cameraDistance(), before * c.factor, 1e-5);
	}

	// D pans sideways, across the line of sight, by 1.5 % of the distance
	m_view.resetView();
	// This is the line of sight only if cameraPosition() is measured from the scene's centre,
	// which is not at the origin here.
	const QVector3D lineOfSight = m_view.cameraPosition().normalized();
	key(m_view, QEvent::KeyPress, Qt::Key_D);
	m_view.applyInput();
	EXPECT_NEAR(m_view.panOffset().length(), 3.1 * 0.015, 1e-6);
	EXPECT_NEAR(QVector3D::dotProduct(m_view.panOffset(), lineOfSight), 0, 1e-6);
	EXPECT_NEAR(m_view.panOffset().y(), 0, 1e-6);	// the camera is not rolled
	key(m_view, QEvent::KeyRelease, Qt::Key_D);

	// an auto-repeated press changes no state
	m_view.resetView();
	key(m_view, QEvent::KeyPress, Qt::Key_W, true);
	EXPECT_FALSE(m_view.inputHandler().isKeyHeld(Qt::Key_W));
	EXPECT_FALSE(m_view.inputReceived());
	key(m_view, QEvent::KeyPress, Qt::Key_Shift);
	EXPECT_TRUE(m_view.inputHandler().isKeyHeld(Qt::Key_Shift));
	EXPECT_FALSE(m_view.inputReceived());	// Shift alone moves nothing
	key(m_view, QEvent::KeyRelease, Qt::Key_Shift);
}


TEST_F(Kor3DSceneViewTest, WheelStepsZoomWithinLimits) {
	struct Case { QPoint pixels, angle; int steps; };
	// The angle comes in eighths of a degree, with 15 degrees to a step. For 60 that is 7.5,
	// rounded to 8, and 8 / 15 rounds to 1; for 4 it is 0.5, rounded to 1, and 1 / 15 rounds to 0.
	const Case cases[] = {
		{ QPoint(0, 0), QPoint(0, 60), 1 },		// qRound(qRound(7.5) / 15.0)
		{ QPoint(0, 0), QPoint(0, 120), 1 },
		{ QPoint(0, 0), QPoint(0, -240), -2 },
		{ QPoint(0, 0), QPoint(0, 4), 0 },
		{ QPoint(0, 3), QPoint(0, 120), 3 },	// pixels win
	};
	for (const Case & c : cases) {
		Kor3DKeyboardMouseHandler handler;
		QWheelEvent e(QPointF(5, 5), QPointF(5, 5), c.pixels, c.angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
		// A new event starts as accepted. Ignoring it first makes the check below prove that the
		// handler accepted it.
		e.ignore();
		handler.onWheel(&e);
		EXPECT_EQ(handler.wheelSteps(), c.steps) << c.angle.y();
		EXPECT_TRUE(e.isAccepted());
		EXPECT_EQ(handler.takeWheelSteps(), c.steps);
		EXPECT_EQ(handler.wheelSteps(), 0);
	}

	// Five notches in one event: 600 / 8 / 15 = 5 steps, so the distance shrinks by 0.996 five
	// times in a single frame.
	QWheelEvent notch(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120 * 5), Qt::NoButton, Qt::NoModifier,
		Qt::NoScrollPhase, false);
	const float before = m_view.cameraDistance();
	QCoreApplication::sendEvent(&m_view, &notch);
	EXPECT_TRUE(m_view.inputReceived());
	m_view.applyInput();
	EXPECT_NEAR(m_view.cameraDistance(), before * std::pow(0.996f, 5), 1e-5);

	// the distance stays within 0.1 and 50 radii
	for (int steps : { 100000, -100000 }) {
		// Pixels count as steps one to one. Stepping out 100000 times means a factor of about
		// 10^174, more than a float can hold, and the distance must still end exactly at its
		// limit.
		QWheelEvent far(QPointF(5, 5), QPointF(5, 5), QPoint(0, steps), QPoint(), Qt::NoButton, Qt::NoModifier,
			Qt::NoScrollPhase, false);
		QCoreApplication::sendEvent(&m_view, &far);
		m_view.applyInput();
		EXPECT_FLOAT_EQ(m_view.cameraDistance(), (steps > 0 ? 0.1f : 50.0f) * m_view.sceneRadius());
	}

	// The factor is kept between 0.99 and 0.9999, so one step always zooms in, and by at most 1 %.
	m_view.setWheelZoomFactor(0.5);
	EXPECT_EQ(m_view.wheelZoomFactor(), 0.99);
	m_view.setWheelZoomFactor(1.0);
	EXPECT_EQ(m_view.wheelZoomFactor(), 0.9999);
	m_view.setWheelZoomFactor(0.998);
	EXPECT_EQ(m_view.wheelZoomFactor(), 0.998);
}


TEST_F(Kor3DSceneViewTest, RightButtonTurnsAndPitchStaysWithinLimits) {
	const QPoint start(100, 100);
	// The turning follows the real cursor position, not mouse move events, so the test needs a
	// platform that lets it move the cursor.
	QCursor::setPos(start);
	if (QCursor::pos() != start)
		GTEST_SKIP() << "this platform cannot move the cursor";

	// the left button does nothing
	QMouseEvent left(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), QPointF(start), Qt::LeftButton,
		Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(&m_view, &left);
	QCursor::setPos(start + QPoint(50, 50));
	m_view.pollInput();
	EXPECT_FALSE(m_view.inputReceived());

	QMouseEvent right(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), QPointF(start), Qt::RightButton,
		Qt::RightButton, Qt::NoModifier);
	// The turn is measured from the position in the press event. The cursor itself is still at
	// (50, 50) from the start; measured from there, the move below would turn the other way.
	QCoreApplication::sendEvent(&m_view, &right);
	QCursor::setPos(start + QPoint(10, 5));
	m_view.pollInput();
	EXPECT_TRUE(m_view.inputReceived());
	m_view.applyInput();
	// 0.4 degrees per pixel: 10 pixels right turn the yaw by -4, 5 pixels down the pitch by -2.
	EXPECT_FLOAT_EQ(m_view.yaw(), -35 - 4);
	EXPECT_FLOAT_EQ(m_view.pitch(), -22 - 2);

	QCursor::setPos(start + QPoint(10, 1000));
	// applyInput() reads the cursor itself, without a pollInput() before it. The 995 pixels would
	// be 398 degrees; the pitch stops short of looking straight down, where the view would lose
	// its upright direction.
	m_view.applyInput();
	EXPECT_FLOAT_EQ(m_view.pitch(), -85);
	QCursor::setPos(start + QPoint(10, -1000));
	m_view.applyInput();
	EXPECT_FLOAT_EQ(m_view.pitch(), 85);

	QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), QPointF(start), Qt::RightButton,
		Qt::NoButton, Qt::NoModifier);
	QCoreApplication::sendEvent(&m_view, &release);
	EXPECT_FALSE(m_view.inputHandler().isButtonHeld(Qt::RightButton));
}


TEST(Kor3DSceneView, OffscreenPlatformHasNoOpenGLForThePreview) {
	// the offscreen platform without an X display has no OpenGL at all: the main window refuses
	// the preview before its window exists (it would crash when first exposed)
	if (QGuiApplication::platformName() != "offscreen" || !qEnvironmentVariableIsEmpty("DISPLAY"))
		GTEST_SKIP() << "needs the offscreen platform without an X display";
	EXPECT_FALSE(Kor3DSceneView::openGLAvailable());
	// The required format can be asked for even where no OpenGL is available.
	EXPECT_EQ(Kor3DSceneView::requiredFormat().version(), qMakePair(3, 3));
	EXPECT_EQ(Kor3DSceneView::requiredFormat().profile(), QSurfaceFormat::CoreProfile);
}
