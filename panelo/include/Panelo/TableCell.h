#ifndef Panelo_TableCellH
#define Panelo_TableCellH

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <Panelo/TextFrameInformations.h>

class QTextDocument;

namespace Panelo {

/*! One grid position of a table: HTML text, borders, margins, colours and layout results. */
struct TableCell {
	/*! Edge bits of setBorderWidth and borderWidth. */
	enum Edge {
		LeftEdge = 1,
		RightEdge = 2,
		TopEdge = 4,
		BottomEdge = 8
	};

	/*! A new cell with all four border widths set to the given width. */
	explicit TableCell(double borderWidth = 1.0);

	/*! Sets the width of every edge whose bit is set. */
	void setBorderWidth(int edges, double width);
	/*! Width of the edge with that bit; 0 for any other value. */
	double borderWidth(int edge) const;

	void setText(const QString & html) { text = html; }
	void setAlignment(int align) { alignment = align; }
	void setBackgroundColor(const QColor & color) { backgroundColor = color; }
	void setMerged(bool isMerged) { merged = isMerged; }
	void setLeftMargin(double margin) { leftMargin = margin; }
	void setTopMargin(double margin) { topMargin = margin; }
	void setBottomMargin(double margin) { bottomMargin = margin; }

	/*! The text, or with a valid text colour the escaped text in a span of that colour. */
	QString htmlText() const;
	/*! Measures the text with the document unless it was measured last. */
	void prepareText(QTextDocument * document, bool measureWidths);
	/*! Width and height the text needs for a line width (-1 unlimited); exchanged for a vertical cell. */
	QSizeF textSize(double width, bool measureWidths) const;

	double	leftBorder;
	double	rightBorder;
	double	topBorder;
	double	bottomBorder;
	double	leftMargin = 0;
	double	rightMargin = 0;
	double	topMargin = 0;
	double	bottomMargin = 0;
	/*! Qt::Alignment bits. */
	int		alignment = 0;
	QString	text;
	/*! Layout results in device pixels relative to the table's top left corner. */
	QRectF	textRect;
	QRectF	innerRect;
	QRectF	fullRect;
	QColor	backgroundColor = Qt::transparent;
	bool	merged = false;
	/*! The text is drawn lower by this factor times the text height. */
	double	textOffsetFactor = 0;
	TextFrameInformations	textInformations;
	/*! Text drawn rotated by -90 degrees. */
	bool	vertical = false;
	/*! When valid, the text is plain text drawn in this colour. */
	QColor	textColor;
};

} // namespace Panelo

#endif // Panelo_TableCellH
