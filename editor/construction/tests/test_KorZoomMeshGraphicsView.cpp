/*
 * Checks how the view turns zoom levels into a transform and which mesh lines it keeps for
 * drawing. A subclass counts the hook calls, and wheel events go to the viewport as Qt would
 * deliver them. The mesh test calls grab() after each change, because the rendering it forces
 * comes before the line lists are read.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QWheelEvent>

#include "KorZoomMeshGraphicsView.h"

namespace {

/*! Counts the calls of the zoom hook. */
class CountingView : public KorZoomMeshGraphicsView {
public:
	CountingView() {
		setScene(&m_scene);
		resize(200, 150);
	}
	int		m_hookCalls = 0;
	QGraphicsScene	m_scene;
protected:
	void onZoomChanged() override { ++m_hookCalls; }
};

void wheel(QWidget * target, int delta) {
	QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
		Qt::NoScrollPhase, false);
	// sendEvent delivers synchronously, so the accepted flag and the new zoom level can be read as
	// soon as it returns.
	QCoreApplication::sendEvent(target, &e);
	EXPECT_TRUE(e.isAccepted()) << "delta " << delta;
}

/*! Distances between neighbouring vertical lines. */
std::vector<double> verticalSpacings(const std::vector<QLineF> & lines) {
	std::vector<double> xs;
	for (const QLineF & l : lines)
		if (l.x1() == l.x2())
			xs.push_back(l.x1());
	std::vector<double> d;
	for (size_t i = 1; i < xs.size(); ++i)
		d.push_back(xs[i] - xs[i - 1]);
	return d;
}

} // namespace


TEST(KorZoomMeshGraphicsView, ZoomLevelsAreClampedAndFlipTheYAxis) {
	struct Case { int level; int stored; double scale; };
	// The scale is 10^(level / 20): level 20 gives 10 and the limit 3000 gives 1e150.
	const Case cases[] = { { 20, 20, 10.0 }, { -20, -20, 0.1 }, { 0, 0, 1.0 }, { 4000, 3000, 1e150 }, { -4000, -3000, 1e-150 } };
	for (const Case & c : cases) {
		CountingView v;
		v.setZoomLevel(c.level);
		EXPECT_EQ(v.zoomLevel(), c.stored) << c.level;
		// Compares the ratio, since an absolute tolerance of 1e-12 would accept any tiny value
		// where 1e-150 is expected.
		EXPECT_NEAR(v.scaleFactor() / c.scale, 1.0, 1e-12) << c.level;
		EXPECT_EQ(v.m_hookCalls, 1) << c.level;
		const QTransform t = v.transform();
		EXPECT_NEAR(t.m11() / c.scale, 1.0, 1e-12) << c.level;
		EXPECT_NEAR(t.m22() / c.scale, -1.0, 1e-12) << c.level;
		EXPECT_EQ(t.m12(), 0.0);
		EXPECT_EQ(t.m21(), 0.0);
	}
}


TEST(KorZoomMeshGraphicsView, StepsStopAtTheLimitsButStillCallTheHook) {
	CountingView v;
	EXPECT_EQ(v.zoomLevel(), -2);	// the constructor does not apply the level
	EXPECT_TRUE(v.transform().isIdentity());
	v.setZoomLevel(3000);
	v.zoomIn();
	EXPECT_EQ(v.zoomLevel(), 3000);
	v.setZoomLevel(-3000);
	v.zoomOut();
	EXPECT_EQ(v.zoomLevel(), -3000);
	// Two setZoomLevel calls plus zoomIn and zoomOut, which count although the level was already
	// at its limit.
	EXPECT_EQ(v.m_hookCalls, 4);
	EXPECT_LT(v.transform().m22(), 0);

	v.resetZoom();
	EXPECT_EQ(v.zoomLevel(), 0);
	EXPECT_TRUE(v.transform().isIdentity());
	EXPECT_EQ(v.m_hookCalls, 4) << "resetZoom must not call the hook";
}


TEST(KorZoomMeshGraphicsView, EveryWheelEventIsOneStep) {
	CountingView v;
	v.setZoomLevel(0);
	wheel(v.viewport(), 0);
	EXPECT_EQ(v.zoomLevel(), 1) << "delta 0 zooms in";
	wheel(v.viewport(), 720);
	EXPECT_EQ(v.zoomLevel(), 2);
	// Only the sign of the delta matters: -1 is a full step out, just as 720 was a single step in.
	wheel(v.viewport(), -1);
	EXPECT_EQ(v.zoomLevel(), 1);
	EXPECT_EQ(v.m_hookCalls, 4);
	EXPECT_NEAR(v.transform().m11(), v.scaleFactor(), 1e-12);
}


TEST(KorZoomMeshGraphicsView, MeshSpacingFollowsResolutionStepAndScale) {
	CountingView v;
	v.setZoomLevel(0);
	v.grab();
	std::vector<double> major = verticalSpacings(v.majorLines());
	ASSERT_FALSE(major.empty());
	for (double d : major)
		EXPECT_NEAR(d, 10.0, 1e-9);
	EXPECT_TRUE(v.minorLines().empty()) << "1 pixel minor spacing is not drawn";
	for (const QLineF & l : v.majorLines()) {
		if (l.x1() == l.x2()) {
			EXPECT_GT(l.x1(), 0.0) << "no line exactly on the border";
		}
	}

	// invalid values keep the old ones
	v.setGridStep(0);
	v.setGridStep(-1);
	v.setResolution(0);
	EXPECT_EQ(v.resolution(), 100.0);
	v.grab();
	EXPECT_NEAR(verticalSpacings(v.majorLines()).front(), 10.0, 1e-9);

	v.setGridStep(1);	// 100 px major, 10 px minor
	v.grab();
	EXPECT_NEAR(verticalSpacings(v.majorLines()).front(), 100.0, 1e-9);
	ASSERT_FALSE(v.minorLines().empty());
	EXPECT_NEAR(verticalSpacings(v.minorLines()).front(), 10.0, 1e-9);

	// The scale is 10^(-60 / 20) = 0.001, which shrinks the 100 px major spacing to 0.1 px.
	v.setZoomLevel(-60);	// 0.1 px: nothing left to draw
	v.grab();
	EXPECT_TRUE(v.majorLines().empty());
	EXPECT_TRUE(v.minorLines().empty());
}
