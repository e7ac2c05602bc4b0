/*
 * Checks how a construction sketch is sized, fitted and drawn as part of a report. The item works
 * out its rectangle from the given width, the sketch height and the report scale factor, and the
 * drawing is then fitted into a rectangle without distortion. As a document element the sketch
 * becomes a PNG, which is decoded again to check its size and content. Degenerate input, such as
 * an empty sketch or a factor that is not a number, must still give a usable result.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QImage>
#include <QPainter>

#include <KorvinaTest/ScratchDir.h>

#include <PLANO/GraphicsScene2D.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>
#include <PLANO/Sketch2DData.h>

#include "SketchFixtures.h"

using namespace PLANO;
using namespace SketchFixtures;
using KORVINA::Assignment;

namespace {

// Builds a sketch with two materials, an interface along the top and a chain with one element for
// columns 0 to 2 and one for 3 to 5. Only height and factor vary between the tests.
Sketch2DData sketch(double height, double factor) {
	Sketch2DData d;
	d.m_setup = twoMaterialsInARow();
	d.m_setup.m_assignments[Assignment::AT_Interface].push_back(
		assignment(Assignment::AT_Interface, Assignment::AL_Top, "I", 0, 0, 5, 0));
	d.m_sketchHeight = height;
	d.m_settings.m_reportScaleFactor = factor;
	d.m_settings.m_viewProperties.m_gridVisible = true;
	d.m_settings.m_reportLabelScaleFactor = 0.5;
	MeasurementChainInfo chain;
	MeasurementChainElementInfo whole;
	whole.m_xEnd = 2;
	MeasurementChainElementInfo second = whole;
	second.m_xStart = 3;
	second.m_xEnd = 5;
	chain.m_elements = { whole, second };
	d.m_settings.m_measurementChains = { chain };
	return d;
}

} // namespace


TEST(ReportFrameItemConstruction2DView, ItemHeights) {
	QImage device(10, 10, QImage::Format_ARGB32);
	// A positive height is multiplied by the factor: 300 times 1.5 is 450. With a height of 0 or
	// -1, half the width of 600 takes its place. The factor is held between 0.5 and 20, so 0.2
	// gives 150 and infinity 6000, while a factor that is not a number counts as 0.5. Fractions of
	// a pixel are cut off: 100.7 becomes 100.
	const struct { double height; double factor; double width; double expected; } cases[] = {
		{ 300, 1.5, 600, 450 }, { -1, 1.0, 600, 300 }, { -1, 1.5, 600, 450 }, { 0, 0.2, 600, 150 },
		{ -1, 0.5, 600, 150 }, { 100.7, 1.0, 600.9, 100 },
		// factors set in code are held within the range the reader keeps
		{ 300, 1e300, 600, 6000 }, { 300, std::numeric_limits<double>::infinity(), 600, 6000 },
		{ 300, std::numeric_limits<double>::quiet_NaN(), 600, 150 } };
	for (const auto & c : cases) {
		const ReportFrameItemConstruction2DView item(sketch(c.height, c.factor), &device, c.width, 0, 0, false);
		EXPECT_EQ(item.currentRect(), QRectF(0, 0, static_cast<int>(c.width), c.expected))
			<< c.height << " " << c.factor;
	}
}


TEST(ReportFrameItemConstruction2DView, DrawingRectKeepsAspectRatio) {
	// The smaller of the two scales wins. A source of 100 x 10 could grow 4 or 20 times and gets
	// 4, hence 400 x 40. One of 10 x 100 gets 2, hence 20 x 200, and starts at x = 10 + (400 - 20)
	// / 2 = 200.
	const QRectF target(10, 20, 400, 200);
	// wider than the target: full width, top-aligned
	EXPECT_EQ(ReportFrameItemConstruction2DView::drawingRect(target, QRectF(0, 0, 100, 10)), QRectF(10, 20, 400, 40));
	// taller: full height, centred
	EXPECT_EQ(ReportFrameItemConstruction2DView::drawingRect(target, QRectF(0, 0, 10, 100)), QRectF(200, 20, 20, 200));
	// nothing to fit
	EXPECT_EQ(ReportFrameItemConstruction2DView::drawingRect(target, QRectF()), target);
	// A target without width comes back unchanged, just as with an empty source.
	EXPECT_EQ(ReportFrameItemConstruction2DView::drawingRect(QRectF(0, 0, 0, 10), QRectF(0, 0, 1, 1)), QRectF(0, 0, 0, 10));
}


TEST(ReportFrameItemConstruction2DView, DocumentElementAndDrawing) {
	KorvinaTest::ScratchDir dir;
	QImage device(10, 10, QImage::Format_ARGB32);
	ReportFrameItemConstruction2DView item(sketch(-1, 1), &device, 600, 5, 5, false);
	std::vector<Panelo::ReportDocumentElement> elements;
	item.appendDocumentElements(elements);
	ASSERT_EQ(elements.size(), 1u);
	EXPECT_EQ(elements[0].kind, 4);
	EXPECT_EQ(elements[0].itemType, "ReportFrameItemConstruction2DView");
	EXPECT_EQ(elements[0].caption, "Construction sketch.");
	QImage png;
	ASSERT_TRUE(png.loadFromData(elements[0].pngData, "PNG"));
	// The size follows from the item's width and height, not from the device of 10 x 10 pixels.
	EXPECT_EQ(png.size(), QSize(600, 300));
	EXPECT_EQ(png.pixelColor(599, 299), QColor(Qt::white));	// the wide sketch lies at the top
	ASSERT_TRUE(png.save(QString::fromStdString(dir.path("report_item.png"))));
	// The variable names a directory for a copy to look at. The result of this save is not
	// checked, so a bad directory does not fail the test.
	if (qEnvironmentVariableIsSet("PLANO_KEEP_SKETCHES"))
		png.save(qEnvironmentVariable("PLANO_KEEP_SKETCHES") + "/report_item.png");
	int inked = 0;
	for (int y = 0; y < png.height(); ++y)
		for (int x = 0; x < png.width(); ++x)
			if (png.pixel(x, y) != qRgb(255, 255, 255))
				++inked;
	// A low bound out of 180000 pixels tells a drawing from a blank page without depending on
	// fonts or exact lines.
	EXPECT_GT(inked, 1000);

	// an empty sketch draws without dividing by nothing
	Sketch2DData empty;
	ReportFrameItemConstruction2DView nothing(empty, &device, 0, 0, 0, false);
	EXPECT_EQ(nothing.currentRect(), QRectF(0, 0, 0, 0));
	QImage canvas(20, 20, QImage::Format_ARGB32);
	canvas.fill(Qt::white);
	QPainter p(&canvas);
	nothing.draw(&p, QPointF(0, 0));
	p.end();
	std::vector<Panelo::ReportDocumentElement> none;
	nothing.appendDocumentElements(none);
	ASSERT_EQ(none.size(), 1u);
	EXPECT_TRUE(png.loadFromData(none[0].pngData, "PNG"));
	// An image without pixels cannot be stored as a PNG, so an item of size zero still delivers
	// one pixel.
	EXPECT_EQ(png.size(), QSize(1, 1));
}
