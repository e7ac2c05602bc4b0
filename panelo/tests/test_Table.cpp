/*
 * Checks how a table divides its width over columns, merges cells, exports itself and reacts to
 * its setters. The column width function is tried alone with plain numbers; the other cases build
 * a Table or its records, and where sizes matter lay it out with tableRect() against the fixture's
 * image. Painting is judged by counting ink in that same image. Table cells are addressed by
 * column first and row second, while the exported document table is indexed by row first.
 */
#include <Panelo/ReportDocumentElement.h>
#include <Panelo/Table.h>
#include <Panelo/TableColumnWidths.h>

#include "ReportTestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Panelo;

namespace {

// The image is measuring device and paint target in one, so rectangles from tableRect() apply
// directly to the painted pixels.
class TableTest : public ::testing::Test {
protected:
	void SetUp() override {
		PaneloTest::ensureApplication();
		m_image = QImage(600, 400, QImage::Format_ARGB32_Premultiplied);
		// 3780 dots per metre times 0.0254 gives 96.01, so the image reports 96 dpi whatever the
		// screen has.
		m_image.setDotsPerMeterX(3780);
		m_image.setDotsPerMeterY(3780);
		m_image.fill(Qt::white);
	}

	/*! The device's resolution relative to the screen's, by which the table scales its margins. */
	double deviceScale() const {
		return m_image.logicalDpiX() / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
	}

	QImage m_image;
};

} // namespace

TEST(TableColumnWidths, ExpandAndShrink) {
	const int N = TableConstraint::NoConstraint;
	const int S = TableConstraint::NaturalSize;
	const int F = TableConstraint::FixedSize;
	const int T = TableConstraint::Stretch;
	struct Case {
		const char * name;
		std::vector<double> natural;
		std::vector<int> kinds;
		std::vector<double> fixed;
		double available;
		std::vector<double> expected;
	};
	// Growing: 130 available minus 100 natural leaves 30, divided by all three columns, so a
	// column that may grow gets 10. The share of a natural or fixed column is not passed on, so
	// the second case adds up to 120 and the third to 125. Shrinking: narrow columns keep their
	// width and the wide ones split the rest evenly, as in (15 - 2) / 2 = 6.5.
	const Case cases[] = {
		{ "spare width shared by all columns", {50, 30, 20}, {N, T, N}, {0, 0, 0}, 130, {60, 40, 30} },
		{ "natural column keeps its width", {50, 30, 20}, {N, N, S}, {0, 0, 0}, 130, {60, 40, 20} },
		{ "fixed column gets its fixed size", {50, 30, 20}, {N, N, F}, {0, 0, 25}, 130, {60, 40, 25} },
		{ "two widest cut to a common limit", {10, 8, 2}, {N, N, N}, {0, 0, 0}, 15, {6.5, 6.5, 2} },
		{ "three widest cut to a common limit", {10, 9, 9, 1}, {N, N, N, N}, {0, 0, 0, 0}, 20,
		  {19.0 / 3, 19.0 / 3, 19.0 / 3, 1} },
		{ "kinds are not looked at when shrinking", {10, 8, 2}, {F, S, N}, {10, 0, 0}, 15, {6.5, 6.5, 2} },
		{ "exactly the natural widths", {10, 20}, {N, N}, {0, 0}, 30, {10, 20} },
	};
	for (const Case & c : cases) {
		const std::vector<double> widths = tableColumnWidths(c.natural, c.kinds, c.fixed, c.available);
		ASSERT_EQ(widths.size(), c.expected.size()) << c.name;
		for (std::size_t i = 0; i < widths.size(); ++i)
			EXPECT_NEAR(widths[i], c.expected[i], 1e-12) << c.name << ", column " << i;
	}
}

TEST_F(TableTest, MergeCellsRefusesOverlapsAndExportsSpans) {
	Table table(nullptr, true, QSize(500, -1));
	table.resize(4, 5, 1);
	// Arguments are first column, first row, columns, rows: the block takes columns 1 to 2 and
	// rows 1 to 3. Of the refused calls, the first shares cell (1, 1) with it, the second would
	// need column 4 and the third row 5.
	EXPECT_TRUE(table.mergeCells(1, 1, 2, 3));
	EXPECT_FALSE(table.mergeCells(0, 0, 2, 2)) << "overlaps the first block";
	EXPECT_FALSE(table.mergeCells(3, 0, 2, 1)) << "reaches past the last column";
	EXPECT_FALSE(table.mergeCells(0, 4, 1, 2)) << "reaches past the last row";
	EXPECT_EQ(table.mergedBlocks().size(), 1u);
	EXPECT_FALSE(table.constCell(0, 0).merged);
	EXPECT_EQ(table.mergedBlockIndex(2, 3), 0);
	EXPECT_EQ(table.mergedBlockIndex(3, 3), -1);

	table.setCellText(1, 1, "Merged block text");
	table.setCellText(0, 0, "Layer");
	table.tableRect(&m_image, 500);
	const ReportDocumentTable doc = table.documentTable();
	EXPECT_EQ(doc.rows, 5);
	EXPECT_EQ(doc.columns, 4);
	EXPECT_EQ(doc.headerRows, 1);
	ASSERT_EQ(doc.cells.size(), 5u);
	ASSERT_EQ(doc.cells[0].size(), 4u);
	const ReportDocumentTableCell & anchor = doc.cells[1][1];
	EXPECT_TRUE(anchor.anchor);
	EXPECT_FALSE(anchor.covered);
	EXPECT_EQ(anchor.columnSpan, 2);
	EXPECT_EQ(anchor.rowSpan, 3);
	EXPECT_EQ(anchor.htmlText, QString("Merged block text"));
	// Of the 2 x 3 = 6 cells in the block, the anchor carries spans and text; the other five are
	// marked covered.
	for (int r = 1; r <= 3; ++r)
		for (int c = 1; c <= 2; ++c)
			if (r != 1 || c != 1) {
				EXPECT_TRUE(doc.cells[r][c].covered) << r << "," << c;
				EXPECT_FALSE(doc.cells[r][c].anchor) << r << "," << c;
			}
	EXPECT_FALSE(doc.cells[0][0].covered);
	EXPECT_EQ(doc.cells[0][0].rowSpan, 1);
	EXPECT_EQ(doc.cells[0][0].columnSpan, 1);
	EXPECT_EQ(doc.cells[4][2].columnSpan, 1);
	EXPECT_EQ(doc.columnConstraints.size(), 4u);
	EXPECT_EQ(doc.rowConstraints.size(), 5u);

	// lines inside the block are not drawn, its outline is
	const auto & h = table.horizontalLines();
	const auto & v = table.verticalLines();
	EXPECT_GT(h[1][1].width, 0) << "top edge of the block";
	EXPECT_EQ(h[1][2].width, 0);
	EXPECT_EQ(h[2][3].width, 0);
	EXPECT_GT(h[1][4].width, 0) << "below the block";
	EXPECT_GT(v[1][2].width, 0) << "left edge of the block";
	EXPECT_EQ(v[2][2].width, 0);
	EXPECT_GT(v[3][2].width, 0) << "right edge of the block";
}

TEST_F(TableTest, DefaultRecordsAndResize) {
	const ReportDocumentElement element;
	EXPECT_EQ(element.kind, 0);
	EXPECT_TRUE(element.plainText.isEmpty());
	EXPECT_EQ(element.table.rows, 0);
	EXPECT_EQ(element.table.columns, 0);
	EXPECT_TRUE(element.pngData.isEmpty());
	const ReportDocumentTableCell cell;
	EXPECT_EQ(cell.alignment, int(Qt::AlignLeft));
	EXPECT_EQ(cell.backgroundColor, QColor(Qt::transparent));
	EXPECT_FALSE(cell.vertical || cell.covered || cell.anchor);
	EXPECT_EQ(cell.rowSpan, 1);
	EXPECT_EQ(cell.columnSpan, 1);

	Table table(nullptr, true, QSize(400, -1));
	table.resize(3, 2);
	table.setCellText(1, 1, "kept");
	// 25 percent of the width 400 is the fixed size 100 checked below. Columns missing from the
	// list get their natural size.
	table.setColumnWidthsPercent({25});
	table.resize(3, 2, 1);
	EXPECT_EQ(table.constCell(1, 1).text, QString("kept")) << "same size keeps the cells";
	EXPECT_EQ(table.headerRows(), 1);
	// Two more rows make it a new size: the texts go, while the column constraints stay, as there
	// are still three columns, and the row constraints grow to four.
	table.resize(3, 4);
	EXPECT_TRUE(table.constCell(1, 1).text.isEmpty()) << "a new size discards the cells";
	EXPECT_EQ(table.columnConstraints()[0].kind, int(TableConstraint::FixedSize));
	EXPECT_EQ(table.columnConstraints()[0].fixedSize, 100.0);
	EXPECT_EQ(table.columnConstraints()[1].kind, int(TableConstraint::NaturalSize));
	ASSERT_EQ(table.rowConstraints().size(), 4u);
	for (const TableConstraint & row : table.rowConstraints())
		EXPECT_EQ(row.kind, int(TableConstraint::NaturalSize));
}

TEST_F(TableTest, SettersSignalOnlyChanges) {
	Table table(nullptr, true, QSize(800, -1));
	table.resize(3, 3);
	QSignalSpy spy(&table, &Table::changed);
	// A row takes neither Stretch nor NoConstraint: both leave it at its natural size, where the
	// size 10 does not matter, so none of the three calls is a change.
	table.setRowConstraint(1, TableConstraint::Stretch, 10);
	table.setRowConstraint(1, TableConstraint::NoConstraint, 10);
	table.setRowConstraint(1, TableConstraint::NaturalSize, 10);
	table.setMargin(2.0);
	table.setCellPadding(2.0);
	table.setOuterBorderWidth(0);
	table.setInnerBorderWidth(1.0);
	EXPECT_EQ(spy.count(), 0);
	EXPECT_EQ(table.rowConstraints()[1].kind, int(TableConstraint::NaturalSize));
	table.setRowConstraint(1, TableConstraint::FixedSize, 30);
	table.setRowConstraint(1, TableConstraint::FixedSize, 40);
	EXPECT_EQ(spy.count(), 2);
	EXPECT_EQ(table.rowConstraints()[1].fixedSize, 40.0);
	table.setInnerBorderWidth(0.5);
	EXPECT_EQ(table.constCell(2, 2).borderWidth(TableCell::LeftEdge), 0.5);
	EXPECT_EQ(table.constCell(2, 2).borderWidth(TableCell::BottomEdge), 0.5);
	EXPECT_EQ(table.constCell(2, 2).borderWidth(3), 0.0) << "two edge bits at once name no edge";

	// 25 percent of 800 is 200. A percentage of 0 and a column missing from the list both mean
	// natural size.
	table.setColumnWidthsPercent({25, 0});
	EXPECT_EQ(table.columnConstraints()[0].kind, int(TableConstraint::FixedSize));
	EXPECT_EQ(table.columnConstraints()[0].fixedSize, 200.0);
	EXPECT_EQ(table.columnConstraints()[1].kind, int(TableConstraint::NaturalSize));
	EXPECT_EQ(table.columnConstraints()[2].kind, int(TableConstraint::NaturalSize));
}

TEST_F(TableTest, SetFormatGivesHeaderRowsTheOuterBorder) {
	Table table(nullptr, true, QSize());
	TableFormat format;
	format.columns = 3;
	format.rows = 4;
	format.headerRows = 2;
	format.outerBorderWidth = 1.5;
	format.innerBorderWidth = 0.5;
	format.width = 450;
	table.setFormat(format);
	EXPECT_EQ(table.size().width(), 450);
	for (unsigned int c = 0; c < 3; ++c) {
		// With two header rows, row 1 is the last of them, so its bottom border gets the outer
		// width 1.5; rows 0 and 2 keep the inner 0.5.
		EXPECT_EQ(table.constCell(c, 1).bottomBorder, 1.5);
		EXPECT_EQ(table.constCell(c, 0).bottomBorder, 0.5);
		EXPECT_EQ(table.constCell(c, 2).bottomBorder, 0.5);
		EXPECT_EQ(table.constCell(c, 1).backgroundColor, QColor(Qt::white));
	}
	const TableFormat wider = format.adjusted(5, 6, 1, 700);
	EXPECT_EQ(wider.columns, 5);
	EXPECT_EQ(wider.rows, 6);
	EXPECT_EQ(wider.headerRows, 1);
	EXPECT_EQ(wider.width, 700);
	EXPECT_EQ(wider.outerBorderWidth, 1.5);
}

TEST_F(TableTest, EmptyTableHasNoRectangleAndPaintsNothing) {
	Table table(nullptr, true, QSize(300, -1));
	EXPECT_TRUE(table.tableRect(&m_image, 300).isNull());
	QPainter painter(&m_image);
	table.paint(&painter, QPointF(10, 10));
	painter.end();
	EXPECT_EQ(PaneloTest::countInk(m_image, m_image.rect(), true), 0);
}

TEST_F(TableTest, LayoutFillsTheWidthAndFollowsANewWidth) {
	Table table(nullptr, true, QSize());
	table.resize(2, 2);
	table.setCellText(0, 0, "Layer");
	table.setCellText(1, 0, "Thickness [mm]");
	table.setCellText(0, 1, "Brick");
	table.setCellText(1, 1, "365");
	// The margin lies on both sides: at scale 1 a width of 400 leaves 396 for the cells.
	const double margin = 2.0 * deviceScale();
	const QRectF rect = table.tableRect(&m_image, 400);
	EXPECT_NEAR(rect.width(), 400 - 2 * margin, 1e-9);
	EXPECT_GT(rect.height(), 0);
	EXPECT_EQ(table.size().height(), static_cast<int>(2 * margin + rect.height()));
	// natural widths differ, the spare width is shared equally
	const std::vector<TableConstraint> & cols = table.columnConstraints();
	EXPECT_LT(cols[0].computedSize, cols[1].computedSize);

	const QRectF narrower = table.tableRect(&m_image, 300);
	EXPECT_NEAR(narrower.width(), 300 - 2 * margin, 1e-9) << "a new width is laid out anew";

	// a long text in a narrow table wraps to more lines
	table.setCellText(0, 1, "Brick with a long description that needs several lines in a narrow column");
	const QRectF wrapped = table.tableRect(&m_image, 200);
	EXPECT_LE(wrapped.width(), 200 - 2 * margin + 1e-9);
	EXPECT_GT(wrapped.height(), narrower.height());
	const TableCell & cell = table.constCell(0, 1);
	EXPECT_LE(cell.textRect.width(), cell.innerRect.width() + 1e-9);
}

TEST_F(TableTest, RightAlignedOverflowingTextIsClippedToTheInnerRectangle) {
	// without measuring line widths (as page headers) a cell keeps the text's natural width
	Table table(nullptr, false, QSize());
	table.resize(2, 1);
	table.setInnerBorderWidth(0);
	table.setColumnWidthsPercent({50, 50});
	table.setSize(QSize(200, -1));
	// Given again now that the width is known: 50 percent of 200 makes 100 per column, too narrow
	// for the long word.
	table.setColumnWidthsPercent({50, 50});
	table.setCellText(0, 0, "Averyveryveryveryveryverylongwordthatcannotwrap", Qt::AlignRight);
	table.setCellText(1, 0, "");
	const QRectF rect = table.tableRect(&m_image, 200);
	ASSERT_GT(rect.width(), 0);
	const TableCell & cell = table.constCell(0, 0);
	ASSERT_GT(cell.textRect.width(), cell.fullRect.width()) << "the text overflows";
	QPainter painter(&m_image);
	table.paint(&painter, QPointF(20, 20));
	painter.end();
	// The cell's rectangle counts from the table's origin, hence the shift by the paint position.
	// toAlignedRect() widens it to whole pixels, so a partly covered edge pixel still belongs to
	// the inside.
	const QRect inner = cell.innerRect.translated(20, 20).toAlignedRect();
	EXPECT_GT(PaneloTest::countInk(m_image, inner, true), 0);
	EXPECT_EQ(PaneloTest::countInk(m_image, inner, false), 0);
	// drawn from the inner left edge: ink close to it
	EXPECT_GT(PaneloTest::countInk(m_image, QRect(inner.left(), inner.top(), 8, inner.height()), true), 0);
}
