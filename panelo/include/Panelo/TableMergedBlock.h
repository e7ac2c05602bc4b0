#ifndef Panelo_TableMergedBlockH
#define Panelo_TableMergedBlockH

#include <QRectF>

namespace Panelo {

/*! A block of merged table cells (inclusive bounds); its text is the text of its first cell. */
struct TableMergedBlock {
	unsigned int	firstColumn = 0;
	unsigned int	firstRow = 0;
	unsigned int	lastColumn = 0;
	unsigned int	lastRow = 0;
	QRectF			rect;
	QRectF			textRect;
	QRectF			innerRect;
	/*! Copied from the block's first cell when the block is created. */
	bool			vertical = false;

	bool contains(unsigned int col, unsigned int row) const {
		return col >= firstColumn && col <= lastColumn && row >= firstRow && row <= lastRow;
	}
};

} // namespace Panelo

#endif // Panelo_TableMergedBlockH
