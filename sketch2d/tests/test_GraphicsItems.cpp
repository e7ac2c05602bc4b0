/*
 * Checks the graphics items of the sketch one at a time: their type numbers and stacking, the
 * colours and pens for the normal, selected and greyed states, and the status text sent on
 * hovering. Colours are read from paintColor and paintPen or from pixels of a small image the item
 * paints into without a view. Items that get selected are first added to a scene, which then owns
 * and deletes them. The last test sends hover events through a sketch scene and through a plain
 * QGraphicsScene.
 */
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>

#include <PLANO/AreaAssignmentGraphicsItem.h>
#include <PLANO/EdgeGraphicsItem.h>
#include <PLANO/GraphicsScene2D.h>
#include <PLANO/MaterialAssignmentGraphicsItem.h>
#include <PLANO/MeasurementChainGraphicsItem.h>

using namespace PLANO;

namespace {

// The record spans columns 0 and 1, but an item's drawn size comes from setRect, which each test
// calls itself.
MaterialAssignment materialRecord(const QColor & color) {
	MaterialAssignment m;
	m.m_name = "A";
	m.m_color = color;
	m.m_xEnd = 1;
	return m;
}


/*! The item painted alone into a white 40 x 40 image at the given scale. */
QImage paintAlone(QGraphicsItem & item, double scale = 1) {
	QImage image(40, 40, QImage::Format_ARGB32);
	image.fill(Qt::white);
	QPainter p(&image);
	p.scale(scale, scale);
	QStyleOptionGraphicsItem option;
	// Calling paint directly leaves out the item's position and its neighbours, so every pixel
	// that is not white comes from this item.
	item.paint(&p, &option, nullptr);
	// Ending the painter detaches it from the image before the image is returned.
	p.end();
	return image;
}

} // namespace


TEST(GraphicsItems, TypesAndZValues) {
	MaterialAssignmentGraphicsItem m(materialRecord(Qt::red));
	Edge e;
	e.m_kind = Boundary;
	EdgeGraphicsItem boundary(e);
	e.m_kind = OpenInterface;
	EdgeGraphicsItem open(e);
	AreaAssignmentGraphicsItem a("O", 5);
	MeasurementChainGraphicsItem chain(MeasurementChainData(1), Grid2D(), 1, true, 1, 1);
	// QGraphicsItem::UserType is 65536, so the four classes use UserType + 1 to + 4. The numbers
	// must differ, because items are told apart by them before a cast.
	EXPECT_EQ(m.type(), 65537);
	EXPECT_EQ(boundary.type(), 65538);
	EXPECT_EQ(chain.type(), 65539);
	EXPECT_EQ(a.type(), 65540);
	// From bottom to top the order is materials, areas, open edges, boundaries and chains. A
	// selected material rises to 1 and so still lies below the areas at 1.5.
	EXPECT_EQ(m.zValue(), 0);
	EXPECT_EQ(boundary.zValue(), 3);
	EXPECT_EQ(open.zValue(), 2);
	EXPECT_EQ(chain.zValue(), 999);
	EXPECT_EQ(a.zValue(), 1.5);
	EXPECT_TRUE(chain.boundingRect().isNull());

	m.setRect(0, 0, 10, 5);
	EXPECT_EQ(m.boundingRect(), QRectF(0, 0, 10, 5));
}


TEST(GraphicsItems, MaterialColours) {
	QGraphicsScene scene;	// selection needs a scene
	MaterialAssignmentGraphicsItem * m = new MaterialAssignmentGraphicsItem(materialRecord(QColor(100, 150, 200)));
	m->setRect(0, 0, 20, 20);
	scene.addItem(m);
	EXPECT_EQ(m->paintColor(), QColor(100, 150, 200, 255));
	m->setSelected(true);
	EXPECT_EQ(m->paintColor().alpha(), 128);
	// The image is dropped; the call is made for its effect on the item, whose z value is expected
	// to be 1 afterwards.
	paintAlone(*m);
	EXPECT_EQ(m->zValue(), 1);

	m->setGreyed(true);
	// Greyed and selected together give a fixed colour that no longer depends on the material's
	// own.
	EXPECT_EQ(m->paintColor(), QColor(173, 216, 230, 200));
	m->setSelected(false);
	// These are the weights of qGray: (1100 + 2400 + 1000) / 32 gives 140 in integer division.
	const int g = (11 * 100 + 16 * 150 + 5 * 200) / 32;
	EXPECT_EQ(m->paintColor(), QColor(g, g, g, 255));
	const QImage image = paintAlone(*m);
	EXPECT_EQ(image.pixelColor(10, 10), QColor(g, g, g));
	// This pixel lies outside the 20 x 20 rectangle and must stay untouched.
	EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white));
	EXPECT_EQ(m->zValue(), 0);
}


TEST(GraphicsItems, EdgePens) {
	QGraphicsScene scene;
	Edge e;
	e.m_kind = Contact;
	e.m_color = Qt::red;
	EdgeGraphicsItem * item = new EdgeGraphicsItem(e);
	scene.addItem(item);
	QPen pen = item->paintPen();
	EXPECT_EQ(pen.style(), Qt::DashLine);
	EXPECT_EQ(pen.width(), 6);
	// A cosmetic pen keeps its width in pixels at every zoom.
	EXPECT_TRUE(pen.isCosmetic());
	EXPECT_EQ(pen.color(), QColor(Qt::red));
	item->setSelected(true);
	// Selection widens the pen by 2 and replaces the edge's own colour with black; greying alone
	// also turns it black.
	EXPECT_EQ(item->paintPen().width(), 8);
	EXPECT_EQ(item->paintPen().color(), QColor(Qt::black));
	item->setSelected(false);
	item->setGreyed(true);
	EXPECT_EQ(item->paintPen().color(), QColor(Qt::black));

	// Only boundaries and contacts get the wide pen; a kind without a case of its own falls back
	// to a thin solid line.
	const struct { int kind; int width; Qt::PenStyle style; } cases[] = {
		{ Boundary, 6, Qt::SolidLine }, { AssignmentInterface, 1, Qt::SolidLine },
		{ OpenInterface, 1, Qt::DashDotLine }, { NoEdgeKind, 1, Qt::SolidLine } };
	for (const auto & c : cases) {
		e.m_kind = c.kind;
		const EdgeGraphicsItem i(e);
		EXPECT_EQ(i.paintPen().width(), c.width) << c.kind;
		EXPECT_EQ(i.paintPen().style(), c.style) << c.kind;
	}
}


TEST(GraphicsItems, AreaColoursOutlineAndMarker) {
	QGraphicsScene scene;
	AreaAssignmentGraphicsItem * a = new AreaAssignmentGraphicsItem("O", 5);
	scene.addItem(a);
	a->setRect(5, 5, 30, 30);
	AreaStyle style;
	style.m_color = QColor(0, 0, 255);
	style.m_alpha = 230;
	style.m_brush = 0;
	a->applyAreaStyle(style);
	EXPECT_EQ(a->paintColor().alpha(), 230);
	a->setSelected(true);
	// Selection overrides the transparency of the style and makes the area opaque.
	EXPECT_EQ(a->paintColor().alpha(), 255);
	a->setSelected(false);
	// Full opacity keeps the white background from mixing into the pixels compared below.
	style.m_alpha = 255;
	a->applyAreaStyle(style);

	// brush style 0: outline only, in the colour darkened by 180
	QImage image = paintAlone(*a);
	EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
	EXPECT_EQ(image.pixelColor(5, 20).rgb(), QColor(0, 0, 255).darker(180).rgb());
	// any other style fills
	style.m_brush = 1;
	style.m_alpha = 255;
	a->applyAreaStyle(style);
	image = paintAlone(*a);
	EXPECT_NE(image.pixelColor(20, 20), QColor(Qt::white));

	a->setGreyed(true);
	// Pure blue has only the blue weight left: 1275 / 32 gives 39.
	const int g = (5 * 255) / 32;
	EXPECT_EQ(a->paintColor(), QColor(g, g, g, 255));

	style.m_visible = false;
	a->applyAreaStyle(style);
	EXPECT_FALSE(a->isVisible());

	// the 7 x 7 pixel marker of an area 2 pixels wide below zoom 10
	const QRectF narrow(0, 0, 1, 20);
	// At scale 2 the area is 2 pixels wide and 40 high, and a marker of 7 pixels measures 3.5
	// scene units, centred on the area.
	const QRectF marker = AreaAssignmentGraphicsItem::markerRect(narrow, QTransform::fromScale(2, 2));
	EXPECT_DOUBLE_EQ(marker.width() * 2, 7);
	EXPECT_DOUBLE_EQ(marker.height() * 2, 7);
	EXPECT_EQ(marker.center(), narrow.center());
	EXPECT_TRUE(AreaAssignmentGraphicsItem::markerRect(narrow, QTransform::fromScale(10, 10)).isNull());
	// This area is 4 x 4 pixels at scale 2, already wide enough to do without a marker.
	EXPECT_TRUE(AreaAssignmentGraphicsItem::markerRect(QRectF(0, 0, 2, 2), QTransform::fromScale(2, 2)).isNull());
	// With a horizontal scale of 0 no scene width would give 7 pixels, so the result is null.
	EXPECT_TRUE(AreaAssignmentGraphicsItem::markerRect(narrow, QTransform::fromScale(0, 2)).isNull());
}


TEST(GraphicsItems, HoverReachesOnlySketchScenes) {
	GraphicsScene2D scene(nullptr, nullptr, true);
	QSignalSpy spy(&scene, &GraphicsScene2D::statusMessageChanged);
	MaterialAssignmentGraphicsItem * m = new MaterialAssignmentGraphicsItem(materialRecord(Qt::red));
	scene.addItem(m);
	QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
	// sendEvent hands the event straight to the item, so neither a view nor a mouse position is
	// needed.
	scene.sendEvent(m, &enter);
	QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
	scene.sendEvent(m, &leave);
	ASSERT_EQ(spy.count(), 2);
	EXPECT_EQ(spy.at(0).at(0).toString(), "MaterialAssignment");
	// Leaving the item clears the status text with an empty message.
	EXPECT_EQ(spy.at(1).at(0).toString(), "");

	// A plain scene has no status signal, so the item must cope with a scene of another class.
	QGraphicsScene plain;
	AreaAssignmentGraphicsItem * a = new AreaAssignmentGraphicsItem("O", 5);
	plain.addItem(a);
	plain.sendEvent(a, &enter);	// nothing to receive it, nothing breaks
	EXPECT_EQ(spy.count(), 2);
}
