/*
 * Finds out how many lines a rich text needs at which width, and how high it then is. setText
 * builds a table that starts with the unwrapped layout and goes on to ever narrower ones, one
 * entry per change of the line count. info then answers from that table, or lays the text out
 * afresh when asked to measure. Both work on the document given to setText, which has to stay
 * alive for measured calls.
 */
#include <Panelo/TextFrameInformations.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace Panelo {

namespace {

int g_widthSearchStep = 5;

/*! Number of laid-out lines of the document. QTextDocument::lineCount() counts blocks for rich
	text (only the plain-text layout maintains line counts), so the lines of the block layouts are summed. */
int laidOutLineCount(const QTextDocument * document) {
	int lines = 0;
	for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
		if (const QTextLayout * layout = block.layout())
			lines += layout->lineCount();
	return lines;
}

/*! Layout result of one line width. */
struct Measurement {
	int		lineCount;
	double	height;
	double	width;
};

/*! Lays the document out for integer line widths, each width once. */
class WidthProbe {
public:
	explicit WidthProbe(QTextDocument * document) : m_document(document) {}

	// The returned reference stays good while further widths are added, because std::map does not
	// move its elements.
	const Measurement & at(int width) {
		auto it = m_cache.find(width);
		if (it != m_cache.end())
			return it->second;
		m_document->setTextWidth(width);
		// The result is not needed; the call makes the layout finish before its lines are counted.
		m_document->idealWidth();
		const QSizeF size = m_document->size();
		return m_cache.emplace(width, Measurement{laidOutLineCount(m_document), size.height(), size.width()}).first->second;
	}

private:
	QTextDocument *				m_document;
	std::map<int, Measurement>	m_cache;
};

} // namespace

int TextFrameInformations::widthSearchStep() {
	return g_widthSearchStep;
}

void TextFrameInformations::setWidthSearchStep(int step) {
	g_widthSearchStep = step;
}

void TextFrameInformations::setText(QTextDocument * textDocument, const QString & text, bool measureWidths) {
	m_textDocument = textDocument;
	Q_ASSERT(m_textDocument != 0);
	// The table is rebuilt only for a changed text, but the document pointer above is taken over
	// in either case, so that info measures with the current document.
	if (text == m_text)
		return;
	m_infoVect.clear();
	m_text = text;
	if (text.isEmpty())
		return;

	m_textDocument->setHtml(text);
	m_textDocument->setDocumentMargin(0);
	m_textDocument->setTextWidth(-1);
	m_textDocument->idealWidth();
	const QSizeF size = m_textDocument->size();
	const int lines = laidOutLineCount(m_textDocument);
	// The unwrapped layout is the first entry, and its huge maxWidth leaves its range practically
	// open upwards.
	m_infoVect.push_back(TextFrameInfo{lines, size.height(), size.width(), 1e10, lines != 0});
	if (!measureWidths)
		return;

	WidthProbe probe(m_textDocument);
	int c = std::max(11, std::max(0, static_cast<int>(std::ceil(m_infoVect.front().width))));
	int n = m_infoVect.front().lineCount;
	while (c > 10) {
		int w = c - 1;
		if (w < 10)
			break;
		if (probe.at(w).lineCount <= n) {
			// search downwards for the first width with more lines
			int g = w;
			// At least 1, so that the search moves even with a step setting of 0. Doubling keeps
			// the number of layouts small: from 199 with step 5 it probes 194, 184 and 164.
			int step = std::max(1, g_widthSearchStep);
			int p;
			for (;;) {
				p = std::max(10, g - step);
				if (g <= 10 || p == g) {
					// never more lines above 10 pixels
					TextFrameInfo & last = m_infoVect.back();
					last.width = std::min(last.width, 10.0);
					return;
				}
				if (probe.at(p).lineCount > n)
					break;
				step *= 2;
				g = p;
			}
			// bisection between p (more lines) and g (not more)
			while (p < g) {
				// Rounded up so that m is above p and each pass shrinks the range. With p = 40 and
				// g = 45 it probes 43; if that has more lines it probes 44, and if 44 has not, the
				// search ends at 43.
				const int m = p + (g - p + 1) / 2;
				if (probe.at(m).lineCount > n)
					p = m;
				else
					g = m - 1;
			}
			w = p;
		}
		const Measurement & mw = probe.at(w);
		TextFrameInfo & last = m_infoVect.back();
		// The previous entry holds down to one pixel above the new break. For a natural width of
		// 120 and breaks at 119 and 69, the second entry starts with width 119 and ends up
		// covering 70 up to, but not including, 120.
		last.width = std::min(static_cast<double>(w + 1), last.width);
		const double lastWidth = last.width;
		m_infoVect.push_back(TextFrameInfo{mw.lineCount, mw.height, std::min(static_cast<double>(w), mw.width),
										   lastWidth, mw.lineCount != 0});
		c = w;
		n = mw.lineCount;
	}
}

TextFrameInfo TextFrameInformations::info(double width, bool measureWidths) const {
	if (m_text.isEmpty())
		return TextFrameInfo();
	if (measureWidths) {
		if (m_textDocument == nullptr)
			return TextFrameInfo();
		// The document may hold another text by now, so the own one is loaded again before
		// measuring.
		m_textDocument->setHtml(m_text);
		m_textDocument->setDocumentMargin(0);
		m_textDocument->setTextWidth(width < 0 ? -1 : width);
		m_textDocument->idealWidth();
		const QSizeF size = m_textDocument->size();
		const int lines = laidOutLineCount(m_textDocument);
		const double w = width < 0 ? size.width() : std::min(width, size.width());
		return TextFrameInfo{lines, size.height(), w, 0, lines != 0};
	}
	if (m_infoVect.empty())
		return TextFrameInfo();
	// A negative width asks for the unwrapped size, which is the first entry.
	if (width < 0) {
		Q_ASSERT(m_infoVect.front().isValid());
		return m_infoVect.front();
	}
	const TextFrameInfo * lastValid = nullptr;
	for (const TextFrameInfo & entry : m_infoVect) {
		if (!entry.isValid())
			continue;
		// The upper bound is exclusive because it equals the width of the entry before; a width on
		// the border thus belongs to the entry with fewer lines.
		if (entry.width <= width && width < entry.maxWidth)
			return entry;
		lastValid = &entry;
	}
	// A width below the whole table gets the last valid entry, the narrowest one.
	return lastValid != nullptr ? *lastValid : TextFrameInfo();
}

} // namespace Panelo
