/*
 * Measures ascent, descent and height of a font in normal, heading and small text. update lays out
 * a sample string in each style and stores the figures of its first line; the constructor runs it
 * once, and it has to be called again when the device changes.
 */
#include <Panelo/TextProperties.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace Panelo {

TextProperties::TextProperties(const QString & family, int pointSize, QTextDocument * textDocument,
							   QPaintDevice * device, int heightMode) :
	m_font(family, pointSize, -1, false),
	m_heightMode(heightMode)
{
	m_font.setKerning(false);
	update(textDocument, device);
}

void TextProperties::update(QTextDocument * textDocument, QPaintDevice * device) {
	Q_ASSERT(textDocument);
	// The work is done on a clone, so the caller's document keeps its text, font and paint device.
	// The clone is deleted on return.
	std::unique_ptr<QTextDocument> clone(textDocument->clone());
	if (device != nullptr)
		clone->documentLayout()->setPaintDevice(device);
	// Set before the html is loaded, because headings and small text take their sizes relative to
	// the default font.
	clone->setDefaultFont(m_font);

	const QString sample = QString::fromUtf8(
		"QWERTZUIOP\xC3\x9C" "ASDFGHJKL\xC3\x96\xC3\x84" "YXCVBNM;:_qwertzuiop\xC3\xBC"
		"asdfghjkl\xC3\xB6\xC3\xA4" "yxcvbnm,.-");
	struct Style { const char * pattern; TextMetrics * target; };
	const Style styles[] = {
		{ "%1", &m_normal }, { "<h1>%1</h1>", &m_h1 }, { "<h2>%1</h2>", &m_h2 },
		{ "<h3>%1</h3>", &m_h3 }, { "<h4>%1</h4>", &m_h4 }, { "<small>%1</small>", &m_small }
	};
	for (const Style & style : styles) {
		clone->setHtml(QString::fromLatin1(style.pattern).arg(sample));
		clone->idealWidth();
		const QTextBlock block = clone->firstBlock();
		const QTextLayout * layout = block.layout();
		TextMetrics metrics;
		if (layout != nullptr && layout->lineCount() > 0) {
			const QTextLine line = layout->lineAt(0);
			// The casts cut off the fraction: an ascent of 14.8 becomes 14.
			metrics.ascent = static_cast<int>(line.ascent());
			metrics.descent = static_cast<int>(line.descent());
			// Mode 1 takes the height of the whole block from the layout, other modes that of the
			// first line alone.
			if (m_heightMode == 1)
				metrics.height = static_cast<int>(clone->documentLayout()->blockBoundingRect(block).height());
			else
				metrics.height = static_cast<int>(line.height());
		}
		*style.target = metrics;
	}
}

} // namespace Panelo
