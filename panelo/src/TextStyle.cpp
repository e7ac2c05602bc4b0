/*
 * Wraps text in the html tags of a style and steps a style down to the next smaller one. Text is
 * inserted as it is, so markup inside it stays active.
 */
#include <Panelo/TextStyle.h>

namespace Panelo {

QString styledText(const QString & text, int style) {
	switch (style) {
		case Heading1:	return QString("<h1>%1</h1>").arg(text);
		case Heading2:	return QString("<h2>%1</h2>").arg(text);
		case Heading3:	return QString("<h3>%1</h3>").arg(text);
		case Heading4:	return QString("<h4>%1</h4>").arg(text);
		case SmallText:	return QString("<small>%1</small>").arg(text);
		default:		return text;
	}
}

int smallerTextStyle(int style) {
	switch (style) {
		case NormalText:	return SmallText;
		case SmallText:		return SmallText;
		case Heading1:		return Heading2;
		case Heading2:		return Heading3;
		case Heading3:		return Heading4;
		// Heading4 ends here and becomes NormalText, as does an unknown style.
		default:			return NormalText;
	}
}

} // namespace Panelo
