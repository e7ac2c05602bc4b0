#include <Panelo/GraphicsRectItemWithHatch.h>
#include <Panelo/GraphicsTextItemInRect.h>
#include <Panelo/RectHatchingFunctions.h>

#include "ReportTestSupport.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Panelo;

namespace {

/*! A paint device that records the lines drawn on it. */
class LineRecorder : public QPaintDevice {
public:
	class Engine : public QPaintEngine {
	public:
		bool begin(QPaintDevice *) override { return true; }
		bool end() override { return true; }
		void updateState(const QPaintEngineState &) override {}
		void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
		void drawLines(const QLineF * lines, int count) override {
			for (int i = 0; i < count; ++i)
				m_lines.push_back(lines[i]);
		}
		void drawLines(const QLine * lines, int count) override {
			for (int i = 0; i < count; ++i)
				m_lines.push_back(QLineF(lines[i]));
		}
		Type type() const override { return QPaintEngine::User; }
		std::vector<QLineF> m_lines;
	};

	QPaintEngine * paintEngine() const override { return &m_engine; }
	const std::vector<QLineF> & lines() const { return m_engine.m_lines; }

protected:
	int metric(PaintDeviceMetric m) const override {
		switch (m) {
			case PdmWidth: case PdmHeight: return 1000;
			case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
			case PdmDepth: return 32;
			case PdmDevicePixelRatio: return 1;
			case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
			default: return 1000;
		}
	}

private:
	mutable Engine m_engine;
};

typedef void (*HatchFunction)(QPainter *, const QRectF &, double);

std::vector<QLineF> recordLines(HatchFunction f, const QRectF & rect, double s) {
	LineRecorder recorder;
	QPainter painter(&recorder);
	f(&painter, rect, s);
	painter.end();
	return recorder.lines();
}

bool insideClosed(const QRectF & rect, const QPointF & p) {
	const double eps = 1e-9;
	return p.x() >= rect.left() - eps && p.x() <= rect.right() + eps && p.y() >= rect.top() - eps
		   && p.y() <= rect.bottom() + eps;
}

const double SQRT2 = 1.414213562373095;

} // namespace

TEST(Hatching, LinesHaveTheirAngleAndSpacingAndStayInside) {
	const QRectF rect(10, 20, 100, 60);
	const double s = 7;
	struct Case {
		const char * name;
		HatchFunction f;
		int expectedCount;
		double dx, dy;		// direction of every line (up to sign)
		double spacing;		// offset between neighbours along the normal
	};
	const Case cases[] = {
		{ "horizontal", drawHorizontalHatch, int(60 / s), 1, 0, s },
		{ "vertical", drawVerticalHatch, int(100 / s), 0, 1, s },
		{ "falling", drawDiagonalHatchFalling, int(160 / (s * SQRT2)), 1, 1, s * SQRT2 },
		{ "rising", drawDiagonalHatchRising, int(160 / (s * SQRT2)), 1, -1, s * SQRT2 },
	};
	for (const Case & c : cases) {
		const std::vector<QLineF> lines = recordLines(c.f, rect, s);
		ASSERT_EQ(static_cast<int>(lines.size()), c.expectedCount) << c.name;
		std::vector<double> offsets;
		for (const QLineF & line : lines) {
			EXPECT_TRUE(insideClosed(rect, line.p1()) && insideClosed(rect, line.p2())) << c.name;
			const QPointF d = line.p2() - line.p1();
			// cross product with the expected direction vanishes
			EXPECT_NEAR(d.x() * c.dy - d.y() * c.dx, 0, 1e-9) << c.name;
			// offset of the line along the normal direction: for diagonals x - y or x + y
			offsets.push_back(c.dx == 0 ? line.x1() : c.dy == 0 ? line.y1()
							  : (c.dy > 0 ? line.y1() - line.x1() : line.x1() + line.y1()));
		}
		for (std::size_t i = 1; i < offsets.size(); ++i)
			EXPECT_NEAR(std::fabs(offsets[i] - offsets[i - 1]), c.spacing, 1e-9) << c.name << " line " << i;
	}
	// the first falling line cuts the upper right corner, the first rising one the upper left
	const std::vector<QLineF> falling = recordLines(drawDiagonalHatchFalling, rect, s);
	EXPECT_NEAR(falling.front().p1().x(), 110 - s * SQRT2, 1e-9);
	EXPECT_NEAR(falling.front().p1().y(), 20, 1e-9);
	const std::vector<QLineF> rising = recordLines(drawDiagonalHatchRising, rect, s);
	EXPECT_NEAR(rising.front().p1().x(), 10, 1e-9);
	EXPECT_NEAR(rising.front().p1().y(), 20 + s * SQRT2, 1e-9);
}

TEST(Hatching, NoLinesForBadSpacingAndCornerCases) {
	const QRectF rect(0, 0, 50, 30);
	for (HatchFunction f : { drawHorizontalHatch, drawVerticalHatch, drawDiagonalHatchFalling, drawDiagonalHatchRising }) {
		EXPECT_TRUE(recordLines(f, rect, 0).empty());
		EXPECT_TRUE(recordLines(f, rect, -3).empty());
		EXPECT_TRUE(recordLines(f, rect, 100).empty()) << "rectangle smaller than one spacing";
	}
	// W + H a whole multiple of d: the last falling line is a point at the lower left corner,
	// the rising family stops before its point at the lower right corner
	const double s = 1.0;
	const double d = s * SQRT2;
	const QRectF exact(0, 0, 6 * d, 4 * d);
	const std::vector<QLineF> falling = recordLines(drawDiagonalHatchFalling, exact, s);
	ASSERT_EQ(falling.size(), 10u);
	EXPECT_NEAR(falling.back().length(), 0, 1e-9);
	EXPECT_NEAR(falling.back().x1(), 0, 1e-9);
	EXPECT_NEAR(falling.back().y1(), 4 * d, 1e-9);
	EXPECT_EQ(recordLines(drawDiagonalHatchRising, exact, s).size(), 9u);
	// a horizontal hatch whose spacing divides the height ends on the bottom edge
	const std::vector<QLineF> horizontal = recordLines(drawHorizontalHatch, QRectF(0, 0, 10, 30), 10);
	ASSERT_EQ(horizontal.size(), 3u);
	EXPECT_EQ(horizontal.back().y1(), 30.0);
}

TEST(Hatching, EveryHatchTypeDrawsInsideItsRectangleOnly) {
	PaneloTest::ensureApplication();
	const QRect rect(30, 20, 120, 70);
	for (int type = 1; type <= 7; ++type) {
		for (const QRect & r : { rect, QRect(30, 20, 60, 140) }) {
			QImage image(220, 200, QImage::Format_ARGB32_Premultiplied);
			image.fill(Qt::white);
			GraphicsRectItemWithHatch item(type, type == 7 ? 0 : 6);
			item.setRect(r);
			item.setPen(Qt::NoPen);
			item.setBrush(Qt::NoBrush);
			QStyleOptionGraphicsItem option;
			QPainter painter(&image);
			item.paint(&painter, &option);
			painter.end();
			// lines on the edges belong to the rectangle; aliased rasterising of fractional end
			// points may light the neighbouring pixel (the exact geometry is checked above)
			const QRect closed = r.adjusted(-1, -1, 1, 1);
			EXPECT_GT(PaneloTest::countInk(image, closed, true), 0) << "type " << type;
			EXPECT_EQ(PaneloTest::countInk(image, closed, false), 0) << "type " << type;
		}
	}
}

TEST(Hatching, InsulationLoopsAndSelectionFrame) {
	PaneloTest::ensureApplication();
	// a square with a distance below 3 gets three loops: five arcs and two lines per loop
	LineRecorder recorder;
	{
		QPainter painter(&recorder);
		drawInsulationHatch(&painter, QRectF(0, 0, 90, 90), 1);
	}
	EXPECT_EQ(recorder.lines().size(), 6u);

	QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
	image.fill(Qt::white);
	GraphicsRectItemWithHatch item(0, 0);
	item.setRect(50, 50, 100, 100);
	item.setPen(QPen(Qt::red, 2));
	QStyleOptionGraphicsItem option;
	option.state |= QStyle::State_Selected;
	QPainter painter(&image);
	item.paint(&painter, &option);
	painter.end();
	// the frame is black and three times as wide as the item's pen; no dashed frame
	EXPECT_EQ(image.pixelColor(50, 100), QColor(Qt::black));
	EXPECT_EQ(image.pixelColor(47, 100), QColor(Qt::black));
	EXPECT_EQ(image.pixelColor(45, 100), QColor(Qt::white));
	EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
}

TEST(Hatching, BoxedTextDrawsItsBoxOutsideTheBoundingRectangle) {
	PaneloTest::ensureApplication();
	GraphicsTextItemInRect item("Mark");
	EXPECT_EQ(item.m_margin, 2.0);
	EXPECT_EQ(item.m_framePen.widthF(), 2.0);
	EXPECT_EQ(item.m_backgroundColor, QColor(Qt::white));
	const QRectF box = item.boxRect();
	EXPECT_EQ(box, item.boundingRect().adjusted(-2, -2, 2, 2));
}
