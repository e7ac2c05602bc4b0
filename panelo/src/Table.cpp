/*
 * Lays out and paints a grid of HTML cells at the resolution of a paint device, and hands the
 * table out as plain data for a report document. Margins, padding and border widths are stored
 * unscaled; updateLayout() turns them and the measured texts into rectangles and lines, which
 * tableRect() and paint() then use. Changes to the geometry drop that layout, and the next of
 * these calls computes it again. One QTextDocument serves all cells, so what it holds between
 * calls means nothing. Cells are indexed by column first, then by row.
 */
#include <Panelo/Table.h>

#include <Panelo/TableColumnWidths.h>
#include <Panelo/TextFrameInformations.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace Panelo {

Table::Table(QTextDocument * document, bool measureWidths, const QSize & size, QObject * parent) :
	QObject(parent),
	m_document(document),
	m_ownsDocument(document == nullptr),
	m_size(size),
	m_measureWidths(measureWidths)
{
	// Only a document made here is deleted by the destructor; one passed in stays the caller's and
	// has to live as long as the table is used.
	if (m_ownsDocument)
		m_document = new QTextDocument;
}

Table::~Table() {
	if (m_ownsDocument)
		delete m_document;
}

// Sets everything back to the defaults without emitting changed(). A document passed in by the
// caller loses its content as well.
void Table::clear() {
	m_cells.clear();
	m_mergedBlocks.clear();
	m_horizontalLines.clear();
	m_verticalLines.clear();
	m_columnConstraints.clear();
	m_rowConstraints.clear();
	m_cols = 0;
	m_rows = 0;
	m_headerRows = 0;
	m_cellPadding = 2.0;
	m_margin = 2.0;
	m_outerBorderWidth = 0.0;
	m_innerBorderWidth = 1.0;
	m_scale = 1.0;
	m_backgroundColor = Qt::transparent;
	m_document->clear();
	m_size = QSize();
	invalidate();
}

void Table::resize(unsigned int columns, unsigned int rows, int headerRows) {
	// Stored before the early return, so the number of header rows can change while the cells keep
	// their contents.
	m_headerRows = headerRows;
	if (columns == m_cols && rows == m_rows)
		return;
	m_cols = columns;
	m_rows = rows;
	// A new size discards all cells, merged blocks and row constraints; the new cells start with
	// the current inner border width. Column constraints, in contrast, survive for the columns
	// that remain.
	m_cells.assign(m_cols, std::vector<TableCell>(m_rows, TableCell(m_innerBorderWidth)));
	m_mergedBlocks.clear();
	rebuildLines();
	m_columnConstraints.resize(m_cols, TableConstraint());
	TableConstraint rowConstraint;
	rowConstraint.kind = TableConstraint::NaturalSize;
	m_rowConstraints.assign(m_rows, rowConstraint);
	invalidate();
}

// A grid has one line more than it has cells in a direction: 3 rows need 4 horizontal lines in
// each column, and index 3 is the bottom one.
void Table::rebuildLines() {
	m_horizontalLines.assign(m_cols, std::vector<TableBorderLine>(m_rows + 1));
	m_verticalLines.assign(m_cols + 1, std::vector<TableBorderLine>(m_rows));
}

TableCell & Table::cell(unsigned int col, unsigned int row) {
	Q_ASSERT(col < m_cols);
	Q_ASSERT(row < m_rows);
	// The caller may change the cell through the reference, so the layout is dropped beforehand. A
	// reference kept beyond the next layout drops nothing any more, and resize() to another size
	// makes it dangle. Reading goes through constCell(), which keeps the layout.
	invalidate();
	return m_cells[col][row];
}

const TableCell & Table::constCell(unsigned int col, unsigned int row) const {
	Q_ASSERT(col < m_cols);
	Q_ASSERT(row < m_rows);
	return m_cells[col][row];
}

void Table::setCellText(unsigned int col, unsigned int row, const QString & text, int alignment) {
	Q_ASSERT(col < m_cols);
	Q_ASSERT(row < m_rows);
	m_cells[col][row].text = text;
	m_cells[col][row].alignment = alignment;
	invalidate();
	// Emitted after the layout is dropped, so a slot that asks for the table's size gets the one
	// for the new text.
	emit changed();
}

// Joins a rectangle of cells to one block; false, with nothing changed, when it is empty, leaves
// the table or touches a block that is already there. Does not emit changed().
bool Table::mergeCells(unsigned int col, unsigned int row, unsigned int numCols, unsigned int numRows) {
	Q_ASSERT(numCols > 1 || numRows > 1);
	// Has to come before the range check: with a count of 0 the unsigned col + numCols - 1 would
	// be one less than col, or wrap around at column 0.
	if (numCols == 0 || numRows == 0)
		return false;
	if (col + numCols - 1 >= m_cols || row + numRows - 1 >= m_rows)
		return false;
	// All cells are checked before the first is marked, so a refused call leaves no half-merged
	// block. This also keeps blocks from overlapping.
	for (unsigned int c = col; c < col + numCols; ++c)
		for (unsigned int r = row; r < row + numRows; ++r)
			if (m_cells[c][r].merged)
				return false;
	for (unsigned int c = col; c < col + numCols; ++c)
		for (unsigned int r = row; r < row + numRows; ++r)
			m_cells[c][r].merged = true;
	TableMergedBlock block;
	block.firstColumn = col;
	block.firstRow = row;
	// The last column and row belong to the block: column 1 with 2 columns gives 1 to 2.
	block.lastColumn = col + numCols - 1;
	block.lastRow = row + numRows - 1;
	block.vertical = m_cells[col][row].vertical;
	m_mergedBlocks.push_back(block);
	invalidate();
	return true;
}

// The index of the block that covers the cell, or -1. As blocks never overlap, the first hit is
// the only one.
int Table::mergedBlockIndex(unsigned int col, unsigned int row) const {
	Q_ASSERT(col < m_cols);
	Q_ASSERT(row < m_rows);
	for (std::size_t i = 0; i < m_mergedBlocks.size(); ++i)
		if (m_mergedBlocks[i].contains(col, row))
			return static_cast<int>(i);
	return -1;
}

void Table::setFormat(const TableFormat & format) {
	// Without this, resize() to the size the table already has would return early and leave old
	// texts, merged blocks and constraints in place.
	clear();
	// Negative counts become 0 here; cast directly to unsigned they would ask for a huge table.
	resize(static_cast<unsigned int>(std::max(0, format.columns)), static_cast<unsigned int>(std::max(0, format.rows)),
		   format.headerRows);
	setOuterBorderWidth(format.outerBorderWidth);
	setInnerBorderWidth(format.innerBorderWidth);
	setMargin(format.margin);
	// A height of -1 leaves the height to the rows: updateLayout() finds nothing to share out and
	// enters the height that results.
	setSize(QSize(static_cast<int>(format.width), -1));
	m_backgroundColor = Qt::white;
	for (auto & column : m_cells)
		for (TableCell & c : column)
			c.backgroundColor = Qt::white;
	// Has to follow setInnerBorderWidth(), which may overwrite all four borders of every cell. The
	// line under the header gets the outer width.
	if (format.headerRows > 0 && static_cast<unsigned int>(format.headerRows) <= m_rows) {
		for (unsigned int c = 0; c < m_cols; ++c)
			m_cells[c][format.headerRows - 1].setBorderWidth(TableCell::BottomEdge, format.outerBorderWidth);
	}
}

// Colours do not enter the layout, so it stays valid.
void Table::setBackgroundColor(const QColor & color, bool alsoCells) {
	m_backgroundColor = color;
	if (alsoCells)
		for (auto & column : m_cells)
			for (TableCell & c : column)
				c.backgroundColor = color;
}

// Columns with no percentage, or one that is not positive, get their natural width.
void Table::setColumnWidthsPercent(const std::vector<double> & percents) {
	invalidate();
	for (unsigned int i = 0; i < m_cols; ++i) {
		if (i >= percents.size() || percents[i] <= 0) {
			m_columnConstraints[i].kind = TableConstraint::NaturalSize;
		}
		else {
			m_columnConstraints[i].kind = TableConstraint::FixedSize;
			// Computed once from the width set at this moment, so setSize() belongs before it: 25
			// percent of a width of 400 gives 100, and a later width does not change that.
			m_columnConstraints[i].fixedSize = m_size.width() * percents[i] / 100;
		}
	}
	emit changed();
}

void Table::setRowConstraint(unsigned int row, int kind, double value) {
	Q_ASSERT(row < m_rows);
	// Rows take only a natural or a fixed size from here; the other two kinds are ignored without
	// a signal.
	if (kind == TableConstraint::NoConstraint || kind == TableConstraint::Stretch)
		return;
	TableConstraint & constraint = m_rowConstraints[row];
	// For a fixed size the same kind is not enough to return, as the value may be another one.
	if (kind == constraint.kind && kind != TableConstraint::FixedSize)
		return;
	constraint.kind = kind;
	invalidate();
	if (kind == TableConstraint::FixedSize)
		constraint.fixedSize = value;
	emit changed();
}

void Table::setInnerBorderWidth(double width) {
	Q_ASSERT(width >= 0);
	if (width == m_innerBorderWidth)
		return;
	m_innerBorderWidth = width;
	invalidate();
	// Replaces borders set on single cells as well. They survive only when the width is the
	// current one, where the method has already returned.
	for (auto & column : m_cells)
		for (TableCell & c : column)
			c.setBorderWidth(TableCell::LeftEdge | TableCell::RightEdge | TableCell::TopEdge | TableCell::BottomEdge,
							 width);
	emit changed();
}

void Table::setOuterBorderWidth(double width) {
	Q_ASSERT(width >= 0);
	if (width == m_outerBorderWidth)
		return;
	m_outerBorderWidth = width;
	invalidate();
	emit changed();
}

void Table::setMargin(double margin) {
	if (margin == m_margin)
		return;
	m_margin = margin;
	invalidate();
	emit changed();
}

void Table::setCellPadding(double padding) {
	if (padding == m_cellPadding)
		return;
	m_cellPadding = padding;
	invalidate();
	emit changed();
}

void Table::setSize(const QSize & size) {
	// After a layout m_size holds the computed height, so setting the same width with height -1
	// again counts as a change and leads to a new layout.
	if (size == m_size)
		return;
	m_size = size;
	invalidate();
	emit changed();
}

// Computes all geometry for the device. The order of the steps matters: widths come first, as the
// height of a wrapped text depends on them, then row heights, and only then positions, lines and
// text rectangles.
void Table::updateLayout(QPaintDevice * device) {
	if (m_layoutValid && device == m_layoutDevice)
		return;
	Q_ASSERT(device != nullptr);
	// 1. device and scale
	m_document->documentLayout()->setPaintDevice(device);
	// The ratio of the device's resolution to the screen's: 1200 dpi against 96 gives 12.5. It
	// stays 1 without a screen. Texts are measured on the device itself, so only margins, padding
	// and borders are multiplied by it.
	m_scale = 1.0;
	if (const QScreen * screen = QGuiApplication::primaryScreen()) {
		const double screenDpi = screen->logicalDotsPerInchX();
		if (screenDpi > 0)
			m_scale = device->logicalDpiX() / screenDpi;
	}
	const double s = m_scale;
	const double p = m_cellPadding;
	const double m = m_margin;

	// 2. measure every cell text
	TextFrameInformations::setWidthSearchStep(std::max(5, static_cast<int>(m_rows / 20)));
	// Merged cells are prepared too, since a block is measured by the text of its first cell.
	for (auto & column : m_cells)
		for (TableCell & c : column)
			c.prepareText(m_document, m_measureWidths);

	// 3. natural column widths
	std::vector<double> naturalWidths(m_cols, 0.0);
	for (unsigned int i = 0; i < m_cols; ++i) {
		if (m_columnConstraints[i].kind == TableConstraint::FixedSize) {
			// Not scaled: setColumnWidthsPercent() derived it from the table's width, which is
			// already in units of the device.
			naturalWidths[i] = m_columnConstraints[i].fixedSize;
			continue;
		}
		double margins = 0;
		double textWidth = 0;
		for (const TableCell & c : m_cells[i]) {
			// The text of a merged cell may spread over several columns; counted here it would
			// widen the first one alone. The next step sees to it.
			if (c.merged)
				continue;
			margins = std::max(margins, c.leftMargin + c.rightMargin);
			textWidth = std::max(textWidth, c.textSize(-1, m_measureWidths).width());
		}
		// Largest margins and widest text may come from different cells. With padding 2, margins
		// of 6 together, scale 1 and a text of 50 the column gets 4 + 6 + 50 = 60.
		naturalWidths[i] = (2 * p + margins) * s + textWidth;
	}

	// 4. merged blocks need room for their text
	for (TableMergedBlock & block : m_mergedBlocks) {
		double sum = 0;
		int flexible = 0;
		for (unsigned int c = block.firstColumn; c <= block.lastColumn; ++c) {
			sum += naturalWidths[c];
			if (m_columnConstraints[c].kind != TableConstraint::FixedSize)
				++flexible;
		}
		const TableCell & first = m_cells[block.firstColumn][block.firstRow];
		const QSizeF textSize = first.textSize(-1, m_measureWidths);
		// Negative when the text needs more than the columns offer: two columns of 30, padding 2,
		// no margins, scale 1 and a text of 80 give 60 - 4 - 80 = -24.
		const double deficit = sum - (m_cells[block.lastColumn][block.firstRow].rightMargin + first.leftMargin + 2 * p) * s
							   - textSize.width();
		// The missing width goes in equal parts to the columns that are not fixed, in the example
		// 12 to each of two. When all are fixed, nothing is widened. A later block already sees
		// the widened columns.
		if (deficit < 0 && flexible > 0) {
			for (unsigned int c = block.firstColumn; c <= block.lastColumn; ++c)
				if (m_columnConstraints[c].kind != TableConstraint::FixedSize)
					naturalWidths[c] += -deficit / flexible;
			sum = 0;
			for (unsigned int c = block.firstColumn; c <= block.lastColumn; ++c)
				sum += naturalWidths[c];
		}
		block.rect = QRectF(0, 0, sum, textSize.height());
	}

	// 5. distribute the available width
	const double tableWidth = m_size.width() - 2 * m * s;
	Q_ASSERT(tableWidth > 0);
	std::vector<int> kinds(m_cols);
	std::vector<double> fixedSizes(m_cols);
	for (unsigned int i = 0; i < m_cols; ++i) {
		kinds[i] = m_columnConstraints[i].kind;
		fixedSizes[i] = m_columnConstraints[i].fixedSize;
	}
	const std::vector<double> widths = tableColumnWidths(naturalWidths, kinds, fixedSizes, tableWidth);
	// Kept in the constraints as well, so that documentTable() passes on the widths of the last
	// layout.
	for (unsigned int i = 0; i < m_cols; ++i)
		m_columnConstraints[i].computedSize = widths[i];

	// 6. block widths
	for (TableMergedBlock & block : m_mergedBlocks) {
		double sum = 0;
		for (unsigned int c = block.firstColumn; c <= block.lastColumn; ++c)
			sum += widths[c];
		// The sum of the final widths replaces the natural one of step 4, as distributing the
		// width may have changed the columns.
		block.rect = QRectF(0, 0, sum, 0);
	}

	// 7. natural row heights
	std::vector<double> naturalHeights(m_rows, 0.0);
	for (unsigned int j = 0; j < m_rows; ++j) {
		double textHeight = 0;
		double margins = 0;
		for (unsigned int i = 0; i < m_cols; ++i) {
			const TableCell & c = m_cells[i][j];
			// Left out for the same reason as with the widths: the height of a block's text is
			// spread over its rows in the next step.
			if (c.merged)
				continue;
			const double lineWidth = c.vertical
				? m_rowConstraints[j].computedSize - (c.bottomMargin + c.topMargin + 2 * p) * s
				: widths[i] - (c.rightMargin + c.leftMargin + 2 * p) * s;
			textHeight = std::max(textHeight, c.textSize(lineWidth, m_measureWidths).height());
			margins = std::max(margins, c.topMargin + c.bottomMargin);
		}
		naturalHeights[j] = (2 * p + margins) * s + textHeight;
	}

	// 8. merged blocks need height for their text
	for (TableMergedBlock & block : m_mergedBlocks) {
		double sum = 0;
		for (unsigned int r = block.firstRow; r <= block.lastRow; ++r)
			sum += naturalHeights[r];
		const TableCell & first = m_cells[block.firstColumn][block.firstRow];
		const QSizeF textSize = first.textSize(first.vertical ? -1 : block.rect.width(), m_measureWidths);
		// Works as in step 4, but every spanned row takes an equal part: three rows of 20, padding
		// 2, no margins, scale 1 and a text 77 high give 60 - 4 - 77 = -21, so each row grows by
		// 7.
		const double deficit = sum - (2 * p + first.topMargin + first.bottomMargin) * s - textSize.height();
		if (deficit < 0) {
			const unsigned int spanned = block.lastRow - block.firstRow + 1;
			for (unsigned int r = block.firstRow; r <= block.lastRow; ++r)
				naturalHeights[r] += -deficit / spanned;
			sum = 0;
			for (unsigned int r = block.firstRow; r <= block.lastRow; ++r)
				sum += naturalHeights[r];
		}
		block.rect = QRectF(0, 0, block.rect.width(), sum);
	}

	// 9. row heights
	const double H = std::max(0.0, m_size.height() - 2 * m * s);
	double heightSum = 0;
	for (double h : naturalHeights)
		heightSum += h;
	// Height left over is divided by the number of all rows; rows of natural or fixed size do not
	// take their part of it.
	const double rowShare = m_rows > 0 ? std::max(0.0, H - heightSum) / m_rows : 0.0;
	double rowsTotal = 0;
	for (unsigned int j = 0; j < m_rows; ++j) {
		TableConstraint & constraint = m_rowConstraints[j];
		switch (constraint.kind) {
			case TableConstraint::NaturalSize:	constraint.computedSize = naturalHeights[j]; break;
			case TableConstraint::FixedSize:	constraint.computedSize = constraint.fixedSize; break;
			default:							constraint.computedSize = naturalHeights[j] + rowShare; break;
		}
		rowsTotal += constraint.computedSize;
	}
	// Replaces the wanted height by the one needed, with the fraction cut off.
	m_size.setHeight(static_cast<int>(2 * m * s + rowsTotal));

	// 10. full rectangles
	double x = m * s;
	for (unsigned int i = 0; i < m_cols; ++i) {
		double y = m * s;
		for (unsigned int j = 0; j < m_rows; ++j) {
			m_cells[i][j].fullRect = QRectF(x, y, widths[i], m_rowConstraints[j].computedSize);
			y += m_rowConstraints[j].computedSize;
		}
		x += widths[i];
	}

	// 11. inner rectangles
	for (auto & column : m_cells) {
		for (TableCell & c : column) {
			const QRectF & full = c.fullRect;
			// The inner rectangle is the cell without its margins and padding; alignment in
			// drawCellText() works within it.
			c.innerRect = QRectF(full.x() + (c.leftMargin + p) * s, full.y() + (c.topMargin + p) * s,
								 full.width() - (c.rightMargin + c.leftMargin + 2 * p) * s,
								 full.height() - (c.bottomMargin + c.topMargin + 2 * p) * s);
			if (c.vertical)
				c.innerRect = QRectF(c.innerRect.topLeft(), c.innerRect.size().transposed());
		}
	}

	// 12. horizontal lines
	for (unsigned int c = 0; c < m_cols; ++c) {
		for (unsigned int r = 0; r < m_rows; ++r) {
			const TableCell & cl = m_cells[c][r];
			TableBorderLine & line = m_horizontalLines[c][r];
			line.line = QLineF(cl.fullRect.topLeft(), cl.fullRect.topRight());
			// Neighbouring cells share one line, and the wider border wins: a top border of 1
			// under a bottom border of 2 gives 2. So the header's bottom border shows although the
			// row below has a thinner top border.
			line.width = r == 0 ? cl.topBorder : std::max(cl.topBorder, m_cells[c][r - 1].bottomBorder);
			const int block = mergedBlockIndex(c, r);
			// A line inside a block gets width 0, which paint() skips; only the one above its
			// first row stays.
			if (block >= 0 && m_mergedBlocks[block].firstRow != r)
				line.width = 0;
		}
		if (m_rows > 0) {
			// The bottom line has no cell below it, so the last row's border alone decides.
			const TableCell & last = m_cells[c][m_rows - 1];
			m_horizontalLines[c][m_rows].line = QLineF(last.fullRect.bottomLeft(), last.fullRect.bottomRight());
			m_horizontalLines[c][m_rows].width = last.bottomBorder;
		}
	}

	// 13. vertical lines
	for (unsigned int c = 0; c < m_cols; ++c) {
		for (unsigned int r = 0; r < m_rows; ++r) {
			const TableCell & cl = m_cells[c][r];
			TableBorderLine & line = m_verticalLines[c][r];
			line.line = QLineF(cl.fullRect.topLeft(), cl.fullRect.bottomLeft());
			// The same rule as for the horizontal lines, between left and right neighbours.
			line.width = c == 0 ? cl.leftBorder : std::max(cl.leftBorder, m_cells[c - 1][r].rightBorder);
			const int block = mergedBlockIndex(c, r);
			if (block >= 0 && m_mergedBlocks[block].firstColumn != c)
				line.width = 0;
		}
	}
	if (m_cols > 0) {
		for (unsigned int r = 0; r < m_rows; ++r) {
			const TableCell & last = m_cells[m_cols - 1][r];
			m_verticalLines[m_cols][r].line = QLineF(last.fullRect.topRight(), last.fullRect.bottomRight());
			m_verticalLines[m_cols][r].width = last.rightBorder;
		}
	}

	// 14.-16. merged block rectangles and texts
	for (TableMergedBlock & block : m_mergedBlocks) {
		const TableCell & first = m_cells[block.firstColumn][block.firstRow];
		double width = 0;
		for (unsigned int c = block.firstColumn; c <= block.lastColumn; ++c)
			width += widths[c];
		double height = 0;
		for (unsigned int r = block.firstRow; r <= block.lastRow; ++r)
			height += m_rowConstraints[r].computedSize;
		// The block starts at its first cell and covers the computed sizes of all its columns and
		// rows.
		block.rect = QRectF(first.fullRect.left(), first.fullRect.top(), width, height);
		// Left and top margins are those of the first cell, the right margin that of the last
		// column's cell, the bottom margin that of the last row's cell.
		block.innerRect = QRectF(block.rect.x() + (first.leftMargin + p) * s, block.rect.y() + (first.topMargin + p) * s,
			width - (2 * p + first.leftMargin + m_cells[block.lastColumn][block.firstRow].rightMargin) * s,
			height - (2 * p + first.topMargin + m_cells[block.firstColumn][block.lastRow].bottomMargin) * s);
	}
	for (auto & column : m_cells) {
		for (TableCell & c : column) {
			// drawCellText() uses the text rectangle of the block for these.
			if (c.merged)
				continue;
			const double lineWidth = c.vertical ? c.innerRect.height() : c.innerRect.width();
			c.textRect = QRectF(c.innerRect.topLeft(), c.textSize(lineWidth, m_measureWidths));
		}
	}
	for (TableMergedBlock & block : m_mergedBlocks) {
		const TableCell & first = m_cells[block.firstColumn][block.firstRow];
		const double lineWidth = first.vertical ? block.innerRect.height() : block.innerRect.width();
		block.textRect = QRectF(block.innerRect.topLeft(), first.textSize(lineWidth, m_measureWidths));
	}

	m_layoutDevice = device;
	m_layoutValid = true;
}

// The size of the grid for a width, without the margin around it; a width of 0 or less means the
// device's. Empty without a device, or before the table has rows.
QRectF Table::tableRect(QPaintDevice * device, double width) {
	if (device == nullptr || m_verticalLines.empty() || m_verticalLines.back().empty())
		return QRectF();
	if (width <= 0)
		width = device->width();
	// The layout depends on the wanted width: another width needs a new layout.
	if (static_cast<int>(width) != m_size.width())
		invalidate();
	// The height is given up so that a new layout follows the content and not the height of an
	// earlier one.
	m_size = QSize(static_cast<int>(width), -1);
	updateLayout(device);
	const std::vector<TableBorderLine> & firstList = m_verticalLines.front();
	// Measured from the first to the last grid line, so the thickness of the borders is not
	// included.
	return QRectF(0, 0, m_verticalLines.back().front().line.x1() - firstList.front().line.x1(),
				  firstList.back().line.y2() - firstList.front().line.y1());
}

void Table::paint(QPainter * painter, const QPointF & position) {
	if (m_rows == 0 || m_cols == 0)
		return;
	Q_ASSERT(painter != nullptr);
	QPaintDevice * device = painter->device();
	Q_ASSERT(device != nullptr);
	painter->fillRect(QRectF(position, QSizeF(m_size)), m_backgroundColor);
	if (m_size.width() <= 0)
		m_size = QSize(device->width(), -1);
	updateLayout(device);
	const double s = m_scale;

	painter->save();
	// All backgrounds come before the lines: filled later, a cell would cover half of the lines it
	// shares with its neighbours.
	for (const auto & column : m_cells)
		for (const TableCell & c : column)
			painter->fillRect(c.fullRect.translated(position), c.backgroundColor);
	QPen pen = painter->pen();
	pen.setJoinStyle(Qt::MiterJoin);
	for (const auto * lists : { &m_horizontalLines, &m_verticalLines }) {
		for (const auto & list : *lists) {
			for (const TableBorderLine & line : list) {
				// A pen of width 0 would still draw a line one pixel wide, so lines of no width
				// have to be skipped.
				if (line.width * s <= 0)
					continue;
				pen.setWidthF(line.width * s);
				painter->setPen(pen);
				painter->drawLine(line.line.translated(position));
			}
		}
	}
	painter->restore();

	for (unsigned int r = 0; r < m_rows; ++r)
		for (unsigned int c = 0; c < m_cols; ++c)
			drawCellText(painter, position, c, r);

	if (m_outerBorderWidth > 0) {
		const QPen previous = painter->pen();
		QPen outer = previous;
		outer.setWidthF(s * m_outerBorderWidth);
		painter->setPen(outer);
		painter->setBrush(Qt::NoBrush);
		// From the first cell to the last, so the outer border runs on the grid's edge, inside the
		// margin.
		const QRectF outline(m_cells.front().front().fullRect.topLeft(), m_cells.back().back().fullRect.bottomRight());
		painter->drawRect(outline.translated(position));
		painter->setPen(previous);
	}
}

void Table::drawCellText(QPainter * painter, const QPointF & position, unsigned int col, unsigned int row) {
	Q_ASSERT(col < m_cols);
	Q_ASSERT(row < m_rows);
	const TableCell & c = m_cells[col][row];
	const QString text = c.htmlText();
	if (text.isEmpty())
		return;
	QRectF full = c.fullRect;
	QRectF textRect = c.textRect;
	QRectF inner = c.innerRect;
	const int block = mergedBlockIndex(col, row);
	if (block >= 0) {
		// A cell of a block is placed and clipped by the block's rectangles instead of its own.
		full = m_mergedBlocks[block].rect;
		textRect = m_mergedBlocks[block].textRect;
		inner = m_mergedBlocks[block].innerRect;
	}
	double x = inner.left();
	double y = inner.top();
	const bool overflow = c.vertical ? textRect.height() > full.height() : textRect.width() > full.width();
	if (!c.vertical) {
		// Inner left 10, inner width 100 and a text width of 40 give 10 + 60 / 2 = 40.
		if (c.alignment & Qt::AlignHCenter)
			x = inner.left() + (inner.width() - textRect.width()) / 2;
		// A text wider than the cell is not moved right: its beginning would leave the cell on the
		// left.
		if ((c.alignment & Qt::AlignRight) && !overflow)
			x = inner.right() - textRect.width();
		if (c.alignment & Qt::AlignBottom)
			y = inner.bottom() - textRect.height();
		if (c.alignment & Qt::AlignVCenter)
			y = inner.top() + (inner.height() - textRect.height()) / 2;
	}
	// The measured width is set again, as the document still has that of another cell; the lines
	// then break where the layout expected them.
	m_document->setTextWidth(c.vertical ? textRect.height() : textRect.width());
	// Margins and padding are already part of the rectangles; a margin of the document would count
	// twice.
	m_document->setDocumentMargin(0);
	m_document->setHtml("<meta charset=\"utf-8\"/>" + text);

	painter->save();
	// The offset is a part of the text's height: a factor of 0.5 moves a text 20 high down by 10.
	painter->translate(x + position.x(), y + c.textOffsetFactor * textRect.height() + position.y());
	if (c.vertical)
		painter->rotate(-90);
	// The alignment within the lines is an option of the shared document, so the previous one is
	// put back after drawing.
	const QTextOption previousOption = m_document->defaultTextOption();
	QTextOption option = previousOption;
	option.setAlignment(Qt::Alignment(c.alignment));
	m_document->setDefaultTextOption(option);
	// Left empty, it draws the whole text; only a text that overflows its cell is clipped.
	QRectF clip;
	if (overflow) {
		clip = QRectF(QPointF(0, 0), inner.size());
		if (c.vertical)
			clip = QRectF(QPointF(0, 0), inner.size().transposed());
	}
	m_document->drawContents(painter, clip);
	m_document->setDefaultTextOption(previousOption);
	painter->restore();
}

// Copies the table for use without a paint device. Sizes computed by the layout are those of the
// last updateLayout(), so it has to run first where they matter.
ReportDocumentTable Table::documentTable() const {
	ReportDocumentTable table;
	table.rows = static_cast<int>(m_rows);
	table.columns = static_cast<int>(m_cols);
	table.headerRows = m_headerRows;
	table.size = m_size;
	table.cellPadding = m_cellPadding;
	table.margin = m_margin;
	table.outerBorderWidth = m_outerBorderWidth;
	table.innerBorderWidth = m_innerBorderWidth;
	table.backgroundColor = m_backgroundColor;
	table.font = m_document->defaultFont();
	table.styleSheet = m_document->defaultStyleSheet();
	table.columnConstraints = m_columnConstraints;
	table.rowConstraints = m_rowConstraints;
	// Here the row comes first and then the column, the reverse of m_cells.
	table.cells.assign(m_rows, std::vector<ReportDocumentTableCell>(m_cols));
	for (unsigned int r = 0; r < m_rows; ++r) {
		for (unsigned int c = 0; c < m_cols; ++c) {
			const TableCell & cl = m_cells[c][r];
			ReportDocumentTableCell & out = table.cells[r][c];
			out.htmlText = cl.htmlText();
			out.alignment = cl.alignment;
			out.backgroundColor = cl.backgroundColor;
			out.vertical = cl.vertical;
			out.leftMargin = cl.leftMargin;
			out.rightMargin = cl.rightMargin;
			out.topMargin = cl.topMargin;
			out.bottomMargin = cl.bottomMargin;
			out.textOffsetFactor = cl.textOffsetFactor;
			out.leftBorder = cl.leftBorder;
			out.rightBorder = cl.rightBorder;
			out.topBorder = cl.topBorder;
			out.bottomBorder = cl.bottomBorder;
			const int index = mergedBlockIndex(c, r);
			if (index >= 0) {
				const TableMergedBlock & block = m_mergedBlocks[index];
				// Every cell of a block carries its spans, but only the top left one is the
				// anchor. In a block of columns 1 to 2 and rows 0 to 2 all six have row span 3 and
				// column span 2, and five are covered.
				out.rowSpan = static_cast<int>(block.lastRow - block.firstRow + 1);
				out.columnSpan = static_cast<int>(block.lastColumn - block.firstColumn + 1);
				out.anchor = block.firstColumn == c && block.firstRow == r;
				out.covered = !out.anchor;
			}
		}
	}
	return table;
}

} // namespace Panelo
