/*
 * Draws a construction of three layers as horizontal and vertical sections and checks the finished
 * scenes item by item. A scene gets its paint device in the constructor and again in setup(),
 * which works out the layer boundaries and fills the scene with rectangles and texts. The tests
 * find texts by their content and layer rectangles by the selectable flag and the index in
 * data(0), then compare them with boundaries(), farEdge() and sideMargin() of the same scene.
 * Marks and marked areas are handed over before setup(). Images with a set resolution stand for
 * printer pages in the later tests.
 */
#include <Panelo/ConstructionGraphicsSceneHorizontal.h>
#include <Panelo/ConstructionGraphicsSceneVertical.h>
#include <Panelo/GraphicsRectItemWithHatch.h>

#include "ReportTestSupport.h"

#include <KorvinaTest/ScratchDir.h>

#include <QDir>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace Panelo;

namespace {

// The width is in metres: 0.2 is expected as the text "200" in millimetres further down. The hatch
// number comes back unchanged from hatchType() of the layer's rectangle.
ConstructionLayer layer(double width, const QString & name, const QColor & color, int hatch) {
	ConstructionLayer l;
	l.m_width = width;
	l.m_name = name;
	l.m_color = color;
	l.m_hatchingType = hatch;
	return l;
}

class ConstructionSceneTest : public ::testing::Test {
protected:
	// The application has to exist before scenes lay out text, because Qt needs it for fonts. The
	// widths add up to 0.2 + 0.1 + 0.0125 = 0.3125 m, hence the total "312.5" in the dimension
	// chain.
	void SetUp() override {
		PaneloTest::ensureApplication();
		m_device = QImage(800, 400, QImage::Format_ARGB32_Premultiplied);
		m_layers << layer(0.2, "Brick", QColor(200, 80, 60), 1)
				 << layer(0.1, "Insulation", QColor(250, 240, 120), 7)
				 << layer(0.0125, "Plaster", QColor(220, 220, 220), 3);
	}

	/*! Text items of the scene by their text. */
	static std::map<QString, QGraphicsTextItem *> texts(const QGraphicsScene & scene) {
		// The text is the key, so of two items with equal text just the one listed last by items()
		// is kept. The pointers belong to the scene and must not be used after a setup() that
		// redraws.
		std::map<QString, QGraphicsTextItem *> result;
		for (QGraphicsItem * item : scene.items())
			if (QGraphicsTextItem * text = dynamic_cast<QGraphicsTextItem *>(item))
				result[text->toPlainText()] = text;
		return result;
	}

	// Returns layer rectangles and marked areas alike, lowest in the stacking order first. Callers
	// separate the two by the ItemIsSelectable flag.
	static std::vector<GraphicsRectItemWithHatch *> rects(const QGraphicsScene & scene) {
		std::vector<GraphicsRectItemWithHatch *> result;
		for (QGraphicsItem * item : scene.items(Qt::AscendingOrder))
			if (GraphicsRectItemWithHatch * r = dynamic_cast<GraphicsRectItemWithHatch *>(item))
				result.push_back(r);
		return result;
	}

	/*! Centre of a text item in scene coordinates. */
	static QPointF centre(const QGraphicsTextItem * item) {
		// The bounding rectangle is in the item's own coordinates. Mapping its centre takes in the
		// item's position and any rotation.
		return item->mapToScene(item->boundingRect().center());
	}

	// The image size is fixed, but render() without rectangles scales the scene to fit and keeps
	// its aspect ratio, so an upright drawing can be saved as well.
	void savePng(QGraphicsScene & scene, const std::string & path) {
		QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
		// A new QImage has undefined pixels, so it needs a fill before painting.
		image.fill(Qt::white);
		QPainter painter(&image);
		scene.render(&painter);
		// The painter must let go of the image before it is saved.
		painter.end();
		EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
	}

	// Scenes take this image by pointer. As a fixture member it outlives the scenes that are local
	// to a test body.
	QImage						m_device;
	QVector<ConstructionLayer>	m_layers;
};

} // namespace

TEST_F(ConstructionSceneTest, FormatWidthAndContrastColor) {
	ConstructionGraphicsSceneHorizontal scene(false, &m_device);
	// Metres become millimetres with at most one decimal, and a zero decimal is dropped: 0.36004 m
	// is 360.04 mm and reads "360", while 0.3605 m reads "360.5".
	const std::pair<double, const char *> widths[] = {
		{ 0.2, "200" }, { 0.0125, "12.5" }, { 0.3605, "360.5" }, { 0.36004, "360" }, { 0.0999, "99.9" }, { 1.0, "1000" }
	};
	for (const auto & w : widths)
		EXPECT_EQ(scene.formatWidth(w.first), QString(w.second)) << w.first;

	// The candidate comes back for a bright background and white for a dark one. The light grey
	// below gives (200 / 255)^2.2, about 0.59, which is just over the limit, so the candidate is
	// kept.
	const QColor candidate(Qt::blue);
	EXPECT_EQ(ConstructionGraphicsSceneBase::contrastColor(Qt::white, candidate), candidate);
	EXPECT_EQ(ConstructionGraphicsSceneBase::contrastColor(Qt::black, candidate), QColor(Qt::white));
	// mid-grey: 0.502^2.2 is about 0.22, below the limit of 0.5
	EXPECT_EQ(ConstructionGraphicsSceneBase::contrastColor(QColor(128, 128, 128), candidate), QColor(Qt::white));
	// a light grey above the limit
	EXPECT_EQ(ConstructionGraphicsSceneBase::contrastColor(QColor(200, 200, 200), candidate), candidate);
}

TEST_F(ConstructionSceneTest, HorizontalDrawingHasItsDimensionChainInLayerOrder) {
	KorvinaTest::ScratchDir dir;
	ConstructionGraphicsSceneHorizontal scene(false, &m_device);
	// Area and mark are set first so that the single setup() call below draws them together with
	// the layers.
	ConstructionMarkedArea area;
	area.m_from = 0;		// an area starting at the outer face is drawn
	area.m_to = 0.1;
	area.m_pen = QPen(Qt::red);
	scene.setMarkedArea(area);
	ConstructionMark mark;
	mark.m_position = 0.25;
	mark.m_text = "Sensor";
	scene.addMark(mark);
	// The last argument selects the optional parts. 7 brings dimension chain, layer names and side
	// texts, none of which appear with 0.
	scene.setup(QRect(0, 0, 800, 400), &m_device, 1.0, m_layers, "outside", "inside", 7);
	savePng(scene, dir.path("horizontal.png"));

	// Three layers have four boundaries, and layer i lies between b[i] and b[i + 1]. In this
	// drawing they are x coordinates running from left to right.
	const std::vector<double> & b = scene.boundaries();
	ASSERT_EQ(b.size(), 4u);
	EXPECT_LT(b[0], b[1]);
	EXPECT_LT(b[2], b[3]);
	const auto t = texts(scene);
	// Presence is asserted first because the at() calls below throw for a missing key.
	for (const char * name : { "200", "100", "12.5", "312.5", "Layer widths in [mm]", "outside", "inside", "Sensor" })
		ASSERT_TRUE(t.count(name)) << name;
	// the layer texts lie on one row in layer order, above the total row
	const QPointF c200 = centre(t.at("200")), c100 = centre(t.at("100")), c125 = centre(t.at("12.5"));
	const QPointF total = centre(t.at("312.5"));
	EXPECT_LT(c200.x(), c100.x());
	EXPECT_LT(c100.x(), c125.x());
	// A width text is centred on its layer, with one pixel of tolerance for rounding.
	EXPECT_NEAR(c200.x(), (b[0] + b[1]) / 2, 1.0);
	EXPECT_NEAR(c100.x(), (b[1] + b[2]) / 2, 1.0);
	// Scene y grows downwards, so the smaller value is the upper row.
	EXPECT_LT(c200.y(), total.y());
	EXPECT_NEAR(total.x(), (b[0] + b[3]) / 2, 1.0);
	// the plaster text does not fit its layer: it lies below the layer row, right of its neighbour
	EXPECT_GT(c125.y(), c100.y());
	EXPECT_TRUE(t.at("Layer widths in [mm]")->isVisible());
	// The unit label forms the lowest row, beneath the total.
	EXPECT_GT(t.at("Layer widths in [mm]")->pos().y(), t.at("312.5")->pos().y());
	// side texts beside the outer faces
	EXPECT_LT(centre(t.at("outside")).x(), b[0]);
	EXPECT_GT(centre(t.at("inside")).x(), b[3]);

	// the layer band ends above the dimension chain
	EXPECT_LT(scene.farEdge(), t.at("200")->pos().y());
	const std::vector<GraphicsRectItemWithHatch *> r = rects(scene);
	// Three layer rectangles and one marked area.
	ASSERT_EQ(r.size(), 4u);
	int layerRects = 0;
	for (GraphicsRectItemWithHatch * item : r) {
		// Only layer rectangles can be selected, so this flag tells them from the marked area.
		if (item->flags() & QGraphicsItem::ItemIsSelectable) {
			// data(0) carries the index into the layers given to setup(), which links a rectangle
			// to its layer whatever its place in the list.
			const int i = item->data(0).toInt();
			++layerRects;
			EXPECT_EQ(item->hatchType(), m_layers[i].m_hatchingType);
			// Left edges are cut to whole pixels, so the boundary has to be truncated before the
			// comparison.
			EXPECT_NEAR(item->rect().left(), int(b[i]), 1e-9);
			EXPECT_EQ(item->rect().bottom(), scene.farEdge());
			if (item->hatchType() == 7)
				EXPECT_EQ(item->hatchDistance(), 0.0) << "three insulation loops per shorter side";
			else
				EXPECT_GE(item->hatchDistance(), 3.0) << "hatch lines of ordinary layers are visible";
		}
		else {
			// the marked area from the outer face to 0.1 m
			EXPECT_EQ(item->hatchType(), 5);
			EXPECT_EQ(item->rect().left(), int(b[0]));
			// The width is truncated as well: at 2345 pixels per metre, for example, 0.1 m would
			// give 234 pixels.
			EXPECT_EQ(item->rect().width(), int(scene.pixelsPerMetre() * 0.1));
		}
	}
	// Makes sure the selectable branch ran for all three layers, as the loop would also pass
	// without entering it.
	EXPECT_EQ(layerRects, 3);
}

TEST_F(ConstructionSceneTest, VerticalDrawingPutsTheFirstLayerAtTheBottom) {
	KorvinaTest::ScratchDir dir;
	ConstructionGraphicsSceneVertical scene(false, &m_device);
	ConstructionMarkedArea area;
	area.m_from = 0.0;
	area.m_to = 0.1;
	scene.setMarkedArea(area);
	ConstructionMark mark;
	mark.m_position = 0.0;
	mark.m_text = "Face";
	scene.addMark(mark);
	scene.setup(QRect(0, 0, 400, 800), &m_device, 1.0, m_layers, "outside", "inside", 7);
	savePng(scene, dir.path("vertical.png"));

	// The boundaries run from the top down although the layers are stacked from the bottom up.
	// Layer i therefore lies between b[2 - i] and b[3 - i]: layer 0 between b[2] and b[3], layer 1
	// between b[1] and b[2].
	const std::vector<double> & b = scene.boundaries();
	ASSERT_EQ(b.size(), 4u);
	const auto t = texts(scene);
	for (const char * name : { "200", "100", "12.5", "312.5", "outside", "inside", "Face" })
		ASSERT_TRUE(t.count(name)) << name;
	// the chain reads from the bottom: first layer lowest
	const QPointF c200 = centre(t.at("200")), c100 = centre(t.at("100"));
	// A larger y is lower on the drawing.
	EXPECT_GT(c200.y(), c100.y());
	EXPECT_NEAR(c200.y(), (b[2] + b[3]) / 2, 1.0);
	EXPECT_NEAR(c100.y(), (b[1] + b[2]) / 2, 1.0);
	EXPECT_LT(c200.x(), centre(t.at("312.5")).x()) << "layer row left of the total row";
	// Here the far edge is the right side of the layer band. The text's rectangle is mapped to the
	// scene first, so its left side is right even for a rotated text.
	EXPECT_LT(scene.farEdge(), t.at("200")->mapToScene(t.at("200")->boundingRect()).boundingRect().left());
	// the first text lies below the bottom face, the second above the top face
	EXPECT_GT(centre(t.at("outside")).y(), b[3]);
	EXPECT_LT(centre(t.at("inside")).y(), b[0]);
	// a mark at 0 lies on the bottom face
	EXPECT_NEAR(centre(t.at("Face")).y(), b[3], 2.0);

	for (GraphicsRectItemWithHatch * item : rects(scene)) {
		if (item->flags() & QGraphicsItem::ItemIsSelectable) {
			// The drawing reverses the layers, but the index stored in the rectangle must not be
			// reversed.
			const int i = item->data(0).toInt();
			EXPECT_EQ(item->hatchType(), m_layers[i].m_hatchingType) << "the index is the caller's layer index";
			if (item->hatchType() != 7) {
				EXPECT_EQ(item->hatchDistance(), 10.0);
			}
		}
		else {
			EXPECT_EQ(item->hatchType(), 5);
			EXPECT_NEAR(item->rect().bottom(), b[3], 1.0) << "the marked area starts at the bottom face";
			// The area is measured upwards from the bottom face, so its 0.1 m shows up as height.
			EXPECT_NEAR(item->rect().height(), int(scene.pixelsPerMetre() * 0.1), 1.0);
		}
	}
}

TEST_F(ConstructionSceneTest, UnchangedSetupKeepsItemsAndChangesRedraw) {
	ConstructionGraphicsSceneHorizontal scene(false, &m_device);
	const QRect frame(0, 0, 800, 400);
	scene.setup(frame, &m_device, 1.0, m_layers, "a", "b", 7);
	// The list holds item addresses. Equal lists later on mean that setup() left the items alone
	// instead of building new ones.
	const QList<QGraphicsItem *> first = scene.items();
	// Copying through iterators gives the vector its own storage, so setup() can find it unchanged
	// only by comparing the layer values.
	QVector<ConstructionLayer> copy(m_layers.begin(), m_layers.end());	// equal, not shared
	scene.setup(frame, &m_device, 1.0, copy, "a", "b", 7);
	EXPECT_EQ(scene.items(), first);

	// One changed field in one layer must be enough to trigger a redraw.
	copy[1].m_hatchingType = 2;
	scene.setup(frame, &m_device, 1.0, copy, "a", "b", 7);
	// The old pointers are compared but not followed, since a redraw may have deleted their items.
	EXPECT_NE(scene.items(), first) << "a new hatching type redraws";
	const QList<QGraphicsItem *> second = scene.items();
	// The colour is not an argument of setup(), yet it has to count as a change although the
	// arguments stay the same.
	scene.setBackgroundColor(Qt::black);
	scene.setup(frame, &m_device, 1.0, copy, "a", "b", 7);
	EXPECT_NE(scene.items(), second) << "a new background colour redraws";
	// texts on a black background turn white
	EXPECT_EQ(texts(scene).at("312.5")->defaultTextColor(), QColor(Qt::white));
}

TEST_F(ConstructionSceneTest, FlagsAndInvalidLayers) {
	ConstructionGraphicsSceneHorizontal scene(false, &m_device);
	const QRect frame(0, 0, 800, 400);
	scene.setup(frame, &m_device, 1.0, m_layers, "a", "b", 0);
	// Without side texts no room is kept beside the layers.
	EXPECT_EQ(scene.sideMargin(), 0);
	const auto t = texts(scene);
	EXPECT_FALSE(t.count("312.5")) << "no dimension chain";
	EXPECT_FALSE(t.count("Brick")) << "no names";
	EXPECT_FALSE(t.count("a")) << "no side texts";
	// QRectF takes the frame as 400 high with its bottom at 400, where QRect::bottom() would give
	// 399. Less the 5 pixels of margin, the band ends at 395.
	EXPECT_EQ(scene.farEdge(), static_cast<int>(QRectF(frame).bottom() - 5.0));

	QVector<ConstructionLayer> thin = m_layers;
	// The foil is 1 mm of 313.5 mm. Even if the layers filled all 800 pixels it would be about 2.6
	// pixels wide, too little for a line of text.
	thin << layer(0.001, "Foil", Qt::blue, 0);
	scene.setup(frame, &m_device, 1.0, thin, "a", "b", 7);
	EXPECT_GT(scene.sideMargin(), 0);
	const auto named = texts(scene);
	// The name item exists but is hidden, so its presence and its visibility are checked
	// separately.
	ASSERT_TRUE(named.count("Foil"));
	EXPECT_FALSE(named.at("Foil")->isVisible()) << "a name higher than its layer is hidden";
	EXPECT_TRUE(named.at("Brick")->isVisible());

	QVector<ConstructionLayer> invalid = m_layers;
	// One layer without width makes the whole construction undrawable. The items of the previous
	// setup() must go too, not just this layer.
	invalid[1].m_width = 0;
	scene.setup(frame, &m_device, 1.0, invalid, "a", "b", 7);
	EXPECT_TRUE(rects(scene).empty());
	EXPECT_TRUE(texts(scene).count("Layer widths in [mm]")) << "only the hidden unit label";
	EXPECT_EQ(scene.items().size(), 1);
}

namespace {

/*! An image standing for a printer page of the given resolution. */
QImage deviceAt(double dpi, double widthMm, double heightMm) {
	// Millimetres are turned into inches and then pixels, and the fraction is cut off: 120 mm at
	// 96 dpi gives 453 pixels, 80 mm gives 302.
	QImage image(static_cast<int>(widthMm / 25.4 * dpi), static_cast<int>(heightMm / 25.4 * dpi),
				 QImage::Format_ARGB32_Premultiplied);
	// Qt stores the resolution as whole dots per metre, so the value is rounded: 96 dpi is 3779.5
	// and becomes 3780.
	image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
	image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
	image.fill(Qt::white);
	return image;
}

/*! Renders the scene into the device image and saves it where a person looks at drawings. */
void saveScreenshot(QGraphicsScene & scene, QImage & image, const char * name) {
	QPainter painter(&image);
	scene.render(&painter);
	painter.end();
	const QString dir = QString(KORVINA_SCREENSHOT_DIR);
	// mkpath() also succeeds for an existing directory. A failed assertion here leaves this
	// helper, while the calling test goes on.
	ASSERT_TRUE(QDir().mkpath(dir));
	EXPECT_TRUE(image.save(dir + "/" + name, "PNG")) << name;
}

} // namespace

// On screen the spacing is 10 pixels at either resolution. In print 10 pixels are 2.6 mm at 96 dpi
// but just 0.2 mm at 1200 dpi, so fine devices must keep at least 1.5 mm.
TEST_F(ConstructionSceneTest, PrintedHatchSpacingFollowsTheDeviceResolution) {
	struct Case { double dpi; bool onScreen; bool horizontal; double minimumMm; double exactPixels; };
	// An exactPixels of 0 leaves the exact spacing unchecked, and a minimumMm of 0 sets no real
	// lower limit. 1.5 mm at 1200 dpi is about 70.9 pixels.
	const Case cases[] = {
		{ 96, true, false, 0, 10 },			// screen look unchanged
		{ 1200, true, false, 0, 10 },
		{ 96, false, false, 0, 10 },		// print at screen resolution: as on screen
		{ 300, false, false, 1.5, 0 },
		{ 1200, false, false, 1.5, 1.5 / 25.4 * 1200 },
		{ 1200, false, true, 1.5, 0 },
		{ 300, false, true, 1.5, 0 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << c.dpi << " dpi, screen " << c.onScreen << ", horizontal " << c.horizontal);
		// Declared before the scene, so the scene that was given its address is destroyed first.
		QImage device = deviceAt(c.dpi, 120, 80);
		std::unique_ptr<ConstructionGraphicsSceneBase> scene;
		if (c.horizontal)
			scene.reset(new ConstructionGraphicsSceneHorizontal(c.onScreen, &device));
		else
			scene.reset(new ConstructionGraphicsSceneVertical(c.onScreen, &device));
		// The scale is the ratio to 96 dpi, for example 12.5 at 1200 dpi.
		scene->setup(device.rect(), &device, c.dpi / 96, m_layers, "Outside", "Inside", 7);
		int hatched = 0;
		for (GraphicsRectItemWithHatch * item : rects(*scene)) {
			// Insulation, type 7, has no line spacing of its own. That leaves brick and plaster,
			// the two counted below.
			if (!(item->flags() & QGraphicsItem::ItemIsSelectable) || item->hatchType() == 7)
				continue;
			++hatched;
			// Pixels to inches to millimetres: 70.87 / 1200 * 25.4 is 1.5.
			const double mm = item->hatchDistance() / c.dpi * 25.4;
			EXPECT_GE(mm, c.minimumMm - 1e-9);
			if (c.exactPixels > 0) {
				EXPECT_NEAR(item->hatchDistance(), c.exactPixels, 1e-9);
			}
		}
		EXPECT_EQ(hatched, 2);
	}
}

TEST_F(ConstructionSceneTest, HorizontalSideTextsKeepTheirWordsWhole) {
	struct Case { double dpi; bool onScreen; double scale; double widthMm; };
	// The page height is half the width. The 1200 dpi cases differ in scale and page width, so the
	// words must stay whole at both scales.
	const Case cases[] = {
		{ 96, true, 1, 210 }, { 96, false, 1, 160 }, { 300, false, 1, 160 }, { 1200, false, 12.5, 160 },
		{ 1200, false, 1, 80 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << c.dpi << " dpi, screen " << c.onScreen << ", scale " << c.scale);
		QImage device = deviceAt(c.dpi, c.widthMm, c.widthMm / 2);
		ConstructionGraphicsSceneHorizontal scene(c.onScreen, &device);
		scene.setup(device.rect(), &device, c.scale, m_layers, "Outside", "Inside air", 7);
		const auto t = texts(scene);
		ASSERT_TRUE(t.count("Outside"));
		ASSERT_TRUE(t.count("Inside air"));
		const QGraphicsTextItem * outside = t.at("Outside");
		const QGraphicsTextItem * inside = t.at("Inside air");
		// a word broken over two lines makes the laid-out text narrower than the word
		const auto wordWidth = [&](const QGraphicsTextItem * item, const QString & word) {
			// A document without a text width does not wrap, so its ideal width is that of the
			// whole word. Device and font must match the item's, because the same font covers more
			// pixels at a higher resolution.
			QTextDocument doc;
			doc.documentLayout()->setPaintDevice(&device);
			doc.setDefaultFont(item->font());
			doc.setPlainText(word);
			return doc.idealWidth();
		};
		EXPECT_GE(outside->document()->idealWidth(), wordWidth(outside, "Outside") - 0.5);
		// This text may wrap at its space, so it needs to be only as wide as its longer word.
		EXPECT_GE(inside->document()->idealWidth(), wordWidth(inside, "Inside") - 0.5);
		// beside the layers and inside the drawing
		const QRectF first = outside->mapToScene(outside->boundingRect()).boundingRect();
		const QRectF second = inside->mapToScene(inside->boundingRect()).boundingRect();
		// The document margin is blank space around the text. Taking it off checks the words
		// themselves, not their frame, against the drawing's edge and the layers.
		const double margin = outside->document()->documentMargin();
		EXPECT_GE(first.left() + margin, -1.0);
		EXPECT_LE(first.left() + outside->document()->idealWidth() - margin, scene.boundaries().front() + 1);
		EXPECT_GE(second.left() + margin, scene.boundaries().back() - 1);
		EXPECT_LE(second.left() + inside->document()->idealWidth() - margin, device.width() + 1);
	}
	// a word wider than the drawing allows still leaves the layers a third of it
	QImage narrow = deviceAt(96, 40, 20);
	// The image is 151 pixels wide, and the long first text cannot fit beside the layers.
	ConstructionGraphicsSceneHorizontal scene(false, &narrow);
	scene.setup(narrow.rect(), &narrow, 1, m_layers, "Aussenluftzustandsbeschreibung", "Innen", 7);
	// With 5 pixels of margin on both sides, (151 - 10) / 3 is 47. The layers must keep at least
	// 43 pixels and the side margin must reach 46, which allows for rounding.
	const double third = (narrow.width() - 2 * 5) / 3.0;
	EXPECT_GE(scene.boundaries().back() - scene.boundaries().front(), third - 4);
	EXPECT_GE(scene.sideMargin(), third - 1);
}

TEST_F(ConstructionSceneTest, ScreenshotsOfScreenAndFinePrint) {
	// Changes just this test's layers, as googletest builds a new fixture for each test.
	m_layers[0].m_hatchingType = 5;
	// as on screen
	QImage screen = deviceAt(96, 200, 70);
	ConstructionGraphicsSceneHorizontal onScreen(true, &screen);
	onScreen.setup(screen.rect(), &screen, 1, m_layers, "Outside", "Inside", 7);
	saveScreenshot(onScreen, screen, "construction_horizontal_screen.png");
	// a report page at 1200 dpi
	for (bool horizontal : { true, false }) {
		// The long side of the page follows the direction in which the layers are stacked.
		QImage page = horizontal ? deviceAt(1200, 120, 60) : deviceAt(1200, 60, 120);
		std::unique_ptr<ConstructionGraphicsSceneBase> scene;
		if (horizontal)
			scene.reset(new ConstructionGraphicsSceneHorizontal(false, &page));
		else
			scene.reset(new ConstructionGraphicsSceneVertical(false, &page));
		scene->setup(page.rect(), &page, 1200.0 / 96, m_layers, "Outside", "Inside", 7);
		saveScreenshot(*scene, page, horizontal ? "construction_horizontal_1200dpi.png"
												: "construction_vertical_1200dpi.png");
	}
}
