/*
 * Keeps a table cell's border widths and text and reports the size that text needs. prepareText
 * has to run before textSize, since it hands textInformations the text and document that textSize
 * works with.
 */
#include <Panelo/TableCell.h>

namespace Panelo {

TableCell::TableCell(double borderWidth) :
	leftBorder(borderWidth),
	rightBorder(borderWidth),
	topBorder(borderWidth),
	bottomBorder(borderWidth)
{
}

// The edges are a bit mask, so LeftEdge | TopEdge sets two borders in one call, whereas
// borderWidth answers for a single edge.
void TableCell::setBorderWidth(int edges, double width) {
	Q_ASSERT(width >= 0);
	if (edges & LeftEdge)
		leftBorder = width;
	if (edges & RightEdge)
		rightBorder = width;
	if (edges & TopEdge)
		topBorder = width;
	if (edges & BottomEdge)
		bottomBorder = width;
}

double TableCell::borderWidth(int edge) const {
	switch (edge) {
		case LeftEdge:		return leftBorder;
		case RightEdge:		return rightBorder;
		case TopEdge:		return topBorder;
		case BottomEdge:	return bottomBorder;
		default:			return 0;
	}
}

QString TableCell::htmlText() const {
	if (!textColor.isValid())
		return text;
	return QString("<span style=\"color:%1;\">%2</span>").arg(textColor.name(), text.toHtmlEscaped());
}

void TableCell::prepareText(QTextDocument * document, bool measureWidths) {
	textInformations.setText(document, text, measureWidths);
}

QSizeF TableCell::textSize(double width, bool measureWidths) const {
	const TextFrameInfo info = textInformations.info(width, measureWidths);
	// Vertical text swaps the sides: a layout 80 wide and 20 high is reported as 20 by 80.
	if (vertical)
		return QSizeF(info.height, info.width);
	return QSizeF(info.width, info.height);
}

} // namespace Panelo
