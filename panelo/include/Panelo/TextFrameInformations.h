#ifndef Panelo_TextFrameInformationsH
#define Panelo_TextFrameInformationsH

#include <QString>

#include <vector>

#include <Panelo/TextFrameInfo.h>

class QTextDocument;

namespace Panelo {

/*! Finds for an HTML text how many lines it takes at which line widths.

	The table holds one entry per line count, widest first. Instead of laying the text out for
	every pixel of width, the search probes downwards with a doubling step, bisects the interval in
	which the line count changes and caches every measured width.
*/
class TextFrameInformations {
public:
	/*! Measures a text with the document (which must not be null); the same text as last time
		keeps the entries. With measureWidths all line counts down to 10 pixels are searched. */
	void setText(QTextDocument * textDocument, const QString & text, bool measureWidths);

	/*! The entry for a line width (negative: unlimited). With measureWidths the text is laid
		out for that width now; otherwise the table is used. */
	TextFrameInfo info(double width, bool measureWidths) const;

	/*! The entries of the current text, widest first. */
	const std::vector<TextFrameInfo> & infos() const { return m_infoVect; }
	const QString & text() const { return m_text; }

	/*! First step of the width search, shared by all width tables (5 at start). */
	static int widthSearchStep();
	static void setWidthSearchStep(int step);

private:
	QTextDocument *				m_textDocument = nullptr;
	std::vector<TextFrameInfo>	m_infoVect;
	QString						m_text;
};

} // namespace Panelo

#endif // Panelo_TextFrameInformationsH
