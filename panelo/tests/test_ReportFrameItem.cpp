/*
 * Checks how report items measure themselves, draw at a moving point, render to PNG and export
 * themselves as document elements. A block of fixed size serves where exact geometry matters,
 * while real table, text and construction items are tested with their own content. The fixture
 * supplies a 96 dpi image as measuring device, and rendered PNG bytes go back through decode() so
 * that the picture itself is compared. An item needs its current rectangle before it is drawn, and
 * asking for wholeRect() sets it on the way.
 */
#include <Panelo/ConstructionGraphicsSceneBase.h>
#include <Panelo/ReportFrameItemConstructionView.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "ReportTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Panelo;

namespace {

/*! An item of fixed size that fills its rectangle. */
class BlockItem : public ReportFrameItemBase {
public:
	BlockItem(QPaintDevice * device, double width, double height, double spaceAfter = 0, double spaceBefore = 0,
			  bool splitAfter = true) :
		ReportFrameItemBase(device, width, spaceAfter, spaceBefore, splitAfter), m_height(height) {}
	void draw(QPainter * painter, const QPointF & position) override {
		// Keeps the position as received, so a test sees what drawAt() made of the point, the x
		// position and the space before.
		m_drawnAt.push_back(position);
		painter->fillRect(QRectF(position, m_currentRect.size()), Qt::black);
	}
	// The base constructor cannot reach this override, so the rectangle has to be set by a later
	// call.
	void setCurrentRect() override { m_currentRect = QRectF(0, 0, m_width, m_height); }

	double m_height;
	std::vector<QPointF> m_drawnAt;
};

class ReportFrameItemTest : public ::testing::Test {
protected:
	void SetUp() override {
		PaneloTest::ensureApplication();
		m_device = QImage(800, 600, QImage::Format_ARGB32_Premultiplied);
		// 96 dots per inch / 0.0254 m = 3779.5, rounded to 3780 dots per metre.
		m_device.setDotsPerMeterX(3780);
		m_device.setDotsPerMeterY(3780);
	}

	static QImage decode(const QByteArray & png) {
		QImage image;
		image.loadFromData(png, "PNG");
		return image;
	}

	QImage m_device;
};

} // namespace

TEST_F(ReportFrameItemTest, RenderToPngSizesAndResolution) {
	QByteArray png;
	// No device and no size: the image is still expected to be one white pixel, since an image of
	// 0 x 0 could not be saved.
	BlockItem empty(nullptr, 0, 0);
	ASSERT_TRUE(empty.renderToPng(png));
	QImage image = decode(png);
	ASSERT_EQ(image.size(), QSize(1, 1));
	EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));

	BlockItem flat(&m_device, 0, 20);
	ASSERT_TRUE(flat.renderToPng(png));
	EXPECT_EQ(decode(png).size(), QSize(1, 20)) << "zero width gives one pixel";

	BlockItem block(&m_device, 30, 10);
	ASSERT_TRUE(block.renderToPng(png));
	image = decode(png);
	EXPECT_EQ(image.size(), QSize(30, 10));
	EXPECT_EQ(image.dotsPerMeterX(), 3780) << "96 dpi";
	EXPECT_EQ(image.dotsPerMeterY(), 3780);
	EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
	// the pHYs chunk itself: 3780 dots per metre, unit metre
	const int phys = png.indexOf("pHYs");
	// The offset is used below, so a missing chunk (-1) has to end the test here.
	ASSERT_GT(phys, 0);
	// 0x0ec4 is 14 * 256 + 196 = 3780, once for x and once for y. The length 9 is given because
	// the literal starts with a zero byte and would otherwise end there.
	const QByteArray expected("\x00\x00\x0e\xc4\x00\x00\x0e\xc4\x01", 9);
	// Adding 4 skips the chunk name itself.
	EXPECT_EQ(png.mid(phys + 4, 9), expected);
}

TEST_F(ReportFrameItemTest, DrawAtAdvancesThePointAndSideBySideItemsShareALine) {
	BlockItem left(&m_device, 100, 40, 5, 10, true);
	BlockItem right(&m_device, 100, 30, 6, 2, true);
	// 10 before + 40 height + 5 after = 55. The call also sets the rectangle of the left item.
	EXPECT_EQ(left.wholeRect(), QRectF(0, 0, 100, 55));
	right.setXPos(300);
	left.setOnSameLine(true);
	EXPECT_FALSE(left.splitAfter()) << "no page break between items on one line";
	// The right item was not measured by wholeRect(), so its rectangle is set by hand before
	// drawing.
	right.setCurrentRect();
	QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
	QPainter painter(&image);
	QPointF point(50, 100);
	left.drawAt(&painter, point);
	right.drawAt(&painter, point);
	painter.end();
	ASSERT_EQ(left.m_drawnAt.size(), 1u);
	// x comes from the item (0), not from the point (50); y is 100 + 10 space before.
	EXPECT_EQ(left.m_drawnAt[0], QPointF(0, 110));
	// 100 + 2 = 112: the left item, being on the same line, has not moved the point down.
	EXPECT_EQ(right.m_drawnAt[0], QPointF(300, 112));
	EXPECT_EQ(point, QPointF(50, 112 + 30 + 6)) << "the point ends below the right item, x restored";
	EXPECT_EQ(left.debugText(), std::string("b: 10.000000 h: 40.000000 a: 5.000000"));

	std::vector<ReportDocumentElement> elements;
	left.appendDocumentElements(elements);
	ASSERT_EQ(elements.size(), 1u);
	EXPECT_EQ(elements[0].kind, 0);
	EXPECT_EQ(elements[0].itemType, QString("BlockItem"));
}

TEST_F(ReportFrameItemTest, TableAndTextItemsMeasureDrawAndExport) {
	Table table(nullptr, true, QSize());
	table.resize(2, 2, 1);
	table.setCellText(0, 0, "Layer");
	table.setCellText(1, 0, "Thickness");
	table.setCellText(0, 1, "Brick");
	table.setCellText(1, 1, "365 mm");
	ReportFrameItemTable tableItem(&table, &m_device, 500, 4, 4, true);
	const QRectF whole = tableItem.wholeRect();
	// The spaces of 4 before and 4 after add 8 to the bare table height.
	EXPECT_EQ(whole.height(), table.tableRect(&m_device, 500).height() + 8);

	TextFrame text;
	text.setText("<p>Construction <b>details</b></p>");
	ReportFrameItemTextFrame textItem(&text, &m_device, 500, 0, 0, false);
	EXPECT_GT(textItem.wholeRect().height(), 0);

	std::vector<ReportDocumentElement> elements;
	tableItem.appendDocumentElements(elements);
	textItem.appendDocumentElements(elements);
	// Items without content still have to append an element of their kind, with no rows or an
	// empty text, so the count below is 4.
	ReportFrameItemTable noTable(nullptr, &m_device, 500, 0, 0, true);
	ReportFrameItemTextFrame noText(nullptr, &m_device, 500, 0, 0, true);
	noTable.appendDocumentElements(elements);
	noText.appendDocumentElements(elements);
	ASSERT_EQ(elements.size(), 4u);
	EXPECT_EQ(elements[0].kind, 2);
	EXPECT_EQ(elements[0].itemType, QString("ReportFrameItemTable"));
	EXPECT_EQ(elements[0].table.rows, 2);
	EXPECT_EQ(elements[0].table.headerRows, 1);
	EXPECT_EQ(elements[0].table.cells[1][1].htmlText, QString("365 mm"));
	EXPECT_GT(elements[0].table.columnConstraints[0].computedSize, 0);
	EXPECT_EQ(elements[1].kind, 1);
	EXPECT_EQ(elements[1].itemType, QString("ReportFrameItemTextFrame"));
	EXPECT_EQ(elements[1].plainText, text.text());
	EXPECT_EQ(elements[1].htmlText, text.text());
	EXPECT_EQ(elements[2].kind, 2);
	EXPECT_EQ(elements[2].table.rows, 0);
	EXPECT_EQ(elements[3].kind, 1);
	EXPECT_TRUE(elements[3].htmlText.isEmpty());

	QByteArray png;
	ASSERT_TRUE(tableItem.renderToPng(png));
	const QImage image = decode(png);
	// The item's width may be fractional; the image has whole pixels, cut off and not rounded.
	EXPECT_EQ(image.width(), static_cast<int>(tableItem.currentRect().width()));
	EXPECT_GT(PaneloTest::countInk(image, image.rect(), true), 0);
}

TEST_F(ReportFrameItemTest, ConstructionViewItemHasHalfItsWidthAsDefaultHeight) {
	ConstructionViewData data;
	ConstructionLayer brick;
	brick.m_width = 0.24;
	brick.m_name = "Brick";
	ConstructionLayer plaster;
	plaster.m_width = 0.015;
	plaster.m_color = Qt::lightGray;
	data.layers << brick << plaster;
	data.markedArea.m_from = 0;
	data.markedArea.m_to = 0.1;
	ReportFrameItemConstructionView item(data, &m_device, 600, true, 0, 0, true);
	// No height is set in the data yet, so it follows from the width: 600 / 2 = 300.
	EXPECT_EQ(item.currentRect(), QRectF(0, 0, 600, 300));
	EXPECT_EQ(item.wholeRect().height(), 300);
	EXPECT_FALSE(item.scene()->items().isEmpty());

	// A height given in the data wins: 120 and not 200 / 2 = 100.
	data.height = 120;
	ReportFrameItemConstructionView vertical(data, &m_device, 200, false, 0, 0, true);
	EXPECT_EQ(vertical.currentRect(), QRectF(0, 0, 200, 120));

	std::vector<ReportDocumentElement> elements;
	item.appendDocumentElements(elements);
	ASSERT_EQ(elements.size(), 1u);
	EXPECT_EQ(elements[0].kind, 4);
	EXPECT_EQ(elements[0].itemType, QString("ReportFrameItemConstructionView"));
	EXPECT_EQ(elements[0].caption, QString("Construction sketch."));
	const QImage image = decode(elements[0].pngData);
	EXPECT_EQ(image.size(), QSize(600, 300));
	// A threshold well above zero, so that a few stray pixels do not pass for a sketch.
	EXPECT_GT(PaneloTest::countInk(image, image.rect(), true), 1000);
}
