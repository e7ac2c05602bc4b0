#ifndef Panelo_TableH
#define Panelo_TableH

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QSize>

#include <vector>

#include <Panelo/ReportDocumentTable.h>
#include <Panelo/TableBorderLine.h>
#include <Panelo/TableCell.h>
#include <Panelo/TableConstraint.h>
#include <Panelo/TableFormat.h>
#include <Panelo/TableMergedBlock.h>

class QPaintDevice;
class QPainter;
class QPointF;
class QTextDocument;

namespace Panelo {

/*! A grid of rich-text cells with merged blocks, column and row constraints, cell borders and
	backgrounds. It lays itself out for a paint device, paints itself and copies its content into
	the table part of a document element.

	Cells are indexed column first. Sizes are device-independent pixels unless said otherwise;
	the layout converts them to device pixels with the device's dpi relative to the screen's.
	The layout is cached until a change of geometry or content invalidates it.
*/
class Table : public QObject {
	Q_OBJECT
public:
	/*! A null document makes the table create (and own) its own document. */
	Table(QTextDocument * document, bool measureWidths, const QSize & size, QObject * parent = nullptr);
	~Table() override;

	Table(const Table &) = delete;
	Table & operator=(const Table &) = delete;

	/*! Empties the table and restores all defaults; no signal. */
	void clear();
	/*! Stores the header row count; a new grid size replaces every cell; no signal. */
	void resize(unsigned int columns, unsigned int rows, int headerRows = 0);

	unsigned int columnCount() const { return m_cols; }
	unsigned int rowCount() const { return m_rows; }
	int headerRows() const { return m_headerRows; }

	/*! Writable access to a cell; invalidates the layout. */
	TableCell & cell(unsigned int col, unsigned int row);
	/*! Read access without invalidating. */
	const TableCell & constCell(unsigned int col, unsigned int row) const;
	/*! Stores text and alignment (Qt::Alignment bits), emits changed(). */
	void setCellText(unsigned int col, unsigned int row, const QString & text, int alignment = Qt::AlignLeft);

	/*! Merges a block of cells; false when it reaches past the grid or overlaps a merged block. */
	bool mergeCells(unsigned int col, unsigned int row, unsigned int numCols, unsigned int numRows);
	/*! Index of the first merged block holding the cell, -1 if none. */
	int mergedBlockIndex(unsigned int col, unsigned int row) const;
	const std::vector<TableMergedBlock> & mergedBlocks() const { return m_mergedBlocks; }

	/*! Clears and resizes the table and takes over border widths, margin and width of the format. */
	void setFormat(const TableFormat & format);
	/*! Sets the table background, with alsoCells also every cell's; no signal. */
	void setBackgroundColor(const QColor & color, bool alsoCells);
	/*! Columns with a positive percentage get a fixed width of that share of the wanted width,
		all others their natural width. */
	void setColumnWidthsPercent(const std::vector<double> & percents);
	/*! Sets the kind of a row constraint; NoConstraint and Stretch are ignored. */
	void setRowConstraint(unsigned int row, int kind, double value);
	const std::vector<TableConstraint> & columnConstraints() const { return m_columnConstraints; }
	const std::vector<TableConstraint> & rowConstraints() const { return m_rowConstraints; }

	void setInnerBorderWidth(double width);
	void setOuterBorderWidth(double width);
	void setMargin(double margin);
	void setCellPadding(double padding);
	void setSize(const QSize & size);
	const QSize & size() const { return m_size; }

	/*! Computes the layout for the device unless it is valid. */
	void updateLayout(QPaintDevice * device);
	/*! Size of the laid-out cells (without the margin) for a width (0 or less: the device width);
		a null rectangle without device or cells. */
	QRectF tableRect(QPaintDevice * device, double width);
	/*! Paints the table with its top left corner at position. */
	void paint(QPainter * painter, const QPointF & position);
	/*! The table's content for the document writers; call tableRect first. */
	ReportDocumentTable documentTable() const;

	const std::vector<std::vector<TableBorderLine> > & horizontalLines() const { return m_horizontalLines; }
	const std::vector<std::vector<TableBorderLine> > & verticalLines() const { return m_verticalLines; }

signals:
	void changed();

private:
	void invalidate() { m_layoutValid = false; }
	void rebuildLines();
	void drawCellText(QPainter * painter, const QPointF & position, unsigned int col, unsigned int row);

	QTextDocument *		m_document;
	bool				m_ownsDocument;
	unsigned int		m_cols = 0;
	unsigned int		m_rows = 0;
	int					m_headerRows = 0;
	/*! Cells, column first. */
	std::vector<std::vector<TableCell> >	m_cells;
	std::vector<TableConstraint>			m_columnConstraints;
	std::vector<TableConstraint>			m_rowConstraints;
	double				m_cellPadding = 2.0;
	double				m_margin = 2.0;
	double				m_outerBorderWidth = 0.0;
	double				m_innerBorderWidth = 1.0;
	QColor				m_backgroundColor = Qt::transparent;
	std::vector<TableMergedBlock>			m_mergedBlocks;
	QSize				m_size;
	/*! Per column the lines above each cell and, last, below the last cell. */
	std::vector<std::vector<TableBorderLine> >	m_horizontalLines;
	/*! Per column the lines left of each cell; the last list holds the lines right of the last column. */
	std::vector<std::vector<TableBorderLine> >	m_verticalLines;
	double				m_scale = 1.0;
	bool				m_layoutValid = false;
	bool				m_measureWidths;
	/*! Device of the last layout; a layout for another device is not reused. */
	const QPaintDevice *	m_layoutDevice = nullptr;
};

} // namespace Panelo

#endif // Panelo_TableH
