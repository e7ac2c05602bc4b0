#ifndef Panelo_TextStyleH
#define Panelo_TextStyleH

#include <QString>

namespace Panelo {

/*! Text styles of report texts. */
enum TextStyle {
	NormalText = 0,
	Heading1 = 1,
	Heading2 = 2,
	Heading3 = 3,
	Heading4 = 4,
	SmallText = 5
};

/*! The text wrapped in the HTML of a style; any other style returns the text unchanged. */
QString styledText(const QString & text, int style);

/*! The next smaller style: normal and small text give small text, headings step down, heading 4
	and unknown styles give normal text. */
int smallerTextStyle(int style);

} // namespace Panelo

#endif // Panelo_TextStyleH
