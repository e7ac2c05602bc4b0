#ifndef Panelo_ReportDocumentTableCellH
#define Panelo_ReportDocumentTableCellH

#include <QColor>
#include <QString>

namespace Panelo {

/*! One cell of an exported table. */
struct ReportDocumentTableCell {
	/*! The cell text as HTML. */
	QString	htmlText;
	/*! Qt::Alignment of the text. */
	int		alignment = Qt::AlignLeft;
	QColor	backgroundColor = Qt::transparent;
	/*! Text rotated by -90 degrees. */
	bool	vertical = false;
	double	leftMargin = 0;
	double	rightMargin = 0;
	double	topMargin = 0;
	double	bottomMargin = 0;
	/*! Vertical text shift in text heights. */
	double	textOffsetFactor = 0;
	double	leftBorder = 0;
	double	rightBorder = 0;
	double	topBorder = 0;
	double	bottomBorder = 0;
	/*! The cell lies in a merged block but is not its first cell. */
	bool	covered = false;
	/*! The cell is the first cell of a merged block. */
	bool	anchor = false;
	int		rowSpan = 1;
	int		columnSpan = 1;
};

} // namespace Panelo

#endif // Panelo_ReportDocumentTableCellH
