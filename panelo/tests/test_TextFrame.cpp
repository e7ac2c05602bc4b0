/*
 * Checks how styled text is measured and painted for a line width, and how a table of width ranges
 * predicts the number of lines. Frames and measurements use the fixture's document and image, so
 * font and resolution are the same throughout. The width table is compared with linesAt(), which
 * lays the same text out independently and counts its lines.
 */
#include <Panelo/TextFrame.h>
#include <Panelo/TextFrameInformations.h>
#include <Panelo/TextProperties.h>
#include <Panelo/TextStyle.h>

#include "ReportTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace Panelo;

namespace {

class TextFrameTest : public ::testing::Test {
protected:
	void SetUp() override {
		PaneloTest::ensureApplication();
		m_image = QImage(400, 300, QImage::Format_ARGB32_Premultiplied);
		m_image.setDotsPerMeterX(3780);
		m_image.setDotsPerMeterY(3780);
		m_document.setDefaultFont(QFont("DejaVu Sans", 10));
	}

	/*! Line count of the text laid out directly for a line width. */
	int linesAt(const QString & text, int width) {
		// A document of its own keeps the count independent of whatever m_document holds at the
		// time; just the font is taken over.
		QTextDocument doc;
		doc.setDefaultFont(m_document.defaultFont());
		doc.setHtml(text);
		// The default margin would take space from the line width on both sides and make the text
		// wrap earlier.
		doc.setDocumentMargin(0);
		doc.setTextWidth(width);
		// Called for its side effect: it completes the layout, without which the blocks may have
		// no lines to count yet.
		doc.idealWidth();
		int lines = 0;
		for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
			lines += block.layout()->lineCount();
		return lines;
	}

	QImage			m_image;
	QTextDocument	m_document;
};

const char * const LONG_TEXT = "A layered wall of brick, mineral wool insulation, a vapour retarder and gypsum board "
							   "on the inside, described for the report.";

} // namespace

TEST(TextStyle, StyledTextAndSmallerStyle) {
	struct Case { int style; const char * styled; int smaller; };
	// Headings step down 1, 2, 3, 4 and then to normal text, 0, which steps to small, 5, where the
	// chain ends. Numbers outside 0 to 5 leave the text unmarked and fall back to 0.
	const Case cases[] = {
		{ 0, "x", 5 }, { 1, "<h1>x</h1>", 2 }, { 2, "<h2>x</h2>", 3 }, { 3, "<h3>x</h3>", 4 },
		{ 4, "<h4>x</h4>", 0 }, { 5, "<small>x</small>", 5 }, { 6, "x", 0 }, { -1, "x", 0 }
	};
	for (const Case & c : cases) {
		EXPECT_EQ(styledText("x", c.style), QString(c.styled)) << "style " << c.style;
		EXPECT_EQ(smallerTextStyle(c.style), c.smaller) << "style " << c.style;
	}
}

TEST_F(TextFrameTest, FrameRectMeasuresForWidthAndDevice) {
	TextFrame frame(&m_document);
	QSignalSpy spy(&frame, &TextFrame::changed);
	EXPECT_TRUE(frame.frameRect(&m_image, 100).isEmpty()) << "empty text";
	frame.setText(LONG_TEXT);
	EXPECT_EQ(spy.count(), 1);
	EXPECT_TRUE(frame.frameRect(nullptr, 100).isEmpty()) << "no device";

	const QRectF narrow = frame.frameRect(&m_image, 150);
	const QRectF wide = frame.frameRect(&m_image, 350);
	EXPECT_LE(narrow.width(), 150.0);
	EXPECT_GT(narrow.height(), wide.height()) << "more lines in a narrower frame";
	// a width of 0 stands for the device width
	EXPECT_EQ(frame.frameRect(&m_image, 0), frame.frameRect(&m_image, m_image.width()));
}

TEST_F(TextFrameTest, DrawPaintsInsideItsRectangle) {
	TextFrame frame;	// own document
	frame.setText("<b>Layer</b> and thickness");
	m_image.fill(Qt::white);
	const QRectF rect = frame.frameRect(&m_image, 300);
	{
		// The inner scope destroys the painter before the pixels are counted.
		QPainter painter(&m_image);
		frame.draw(&painter, QPointF(20, 30), 300);
	}
	const QRect area = rect.translated(20, 30).toAlignedRect();
	EXPECT_GT(PaneloTest::countInk(m_image, area, true), 0);
	EXPECT_EQ(PaneloTest::countInk(m_image, area, false), 0);
}

TEST_F(TextFrameTest, TextPropertiesMeasureHeadingsLargerThanSmallText) {
	TextProperties props("DejaVu Sans", 10, &m_document, &m_image, 0);
	EXPECT_FALSE(props.m_font.kerning());
	EXPECT_EQ(props.m_font.pointSize(), 10);
	EXPECT_GT(props.m_normal.height, 0);
	EXPECT_GT(props.m_normal.ascent, 0);
	EXPECT_GT(props.m_h1.height, props.m_h4.height);
	EXPECT_GT(props.m_h1.height, props.m_normal.height);
	EXPECT_LT(props.m_small.height, props.m_normal.height);
	// the block rectangle is at least the first line
	TextProperties blocks("DejaVu Sans", 10, &m_document, &m_image, 1);
	EXPECT_GE(blocks.m_h1.height, props.m_h1.height);
	EXPECT_EQ(blocks.m_h1.ascent, props.m_h1.ascent);
}

TEST_F(TextFrameTest, WidthTableAgreesWithDirectLayout) {
	TextFrameInformations infos;
	infos.setText(&m_document, LONG_TEXT, true);
	const std::vector<TextFrameInfo> & entries = infos.infos();
	ASSERT_GT(entries.size(), 3u);
	// The first entry is open towards large widths and holds the single line. Later entries follow
	// with falling widths and rising line counts, each range ending where the one before it
	// starts.
	EXPECT_EQ(entries.front().maxWidth, 1e10);
	EXPECT_EQ(entries.front().lineCount, 1);
	for (std::size_t i = 0; i < entries.size(); ++i) {
		const TextFrameInfo & e = entries[i];
		EXPECT_TRUE(e.isValid());
		if (i > 0) {
			EXPECT_GT(e.lineCount, entries[i - 1].lineCount) << i;
			EXPECT_EQ(e.maxWidth, entries[i - 1].width) << i;
			// the range starts where the text needs one more line
			const int w = static_cast<int>(std::ceil(e.maxWidth)) - 1;
			// w is the largest whole width below the end of the range. With an end of 213.4 it is
			// 213, still in this range, while 214 is in the wider one; with exactly 213 it is 212,
			// since the end itself belongs to the wider range.
			EXPECT_EQ(linesAt(LONG_TEXT, w), e.lineCount) << "width " << w;
			EXPECT_EQ(linesAt(LONG_TEXT, w + 1), entries[i - 1].lineCount) << "width " << w + 1;
		}
	}
	// look-ups: inside a range, and below every range
	for (std::size_t i = 1; i < entries.size(); ++i) {
		// The middle of the range stays clear of both ends. Entry 0 is left out because its upper
		// end is 1e10.
		const double w = (entries[i].width + entries[i].maxWidth) / 2;
		EXPECT_EQ(infos.info(w, false).lineCount, entries[i].lineCount) << w;
	}
	// A width too small for the whole table gets the entry with the most lines, while -1 means no
	// limit and gives one line.
	EXPECT_EQ(infos.info(1, false).lineCount, entries.back().lineCount);
	EXPECT_EQ(infos.info(-1, false).lineCount, 1);
	// measured directly
	EXPECT_EQ(infos.info(120, true).lineCount, linesAt(LONG_TEXT, 120));
	EXPECT_LE(infos.info(120, true).width, 120.0);
}

TEST_F(TextFrameTest, WidthTableKeepsEntriesForTheSameTextAndHandlesShortTexts) {
	TextFrameInformations infos;
	EXPECT_FALSE(infos.info(100, false).isValid()) << "no text";
	infos.setText(&m_document, "Brick wall, 36.5 cm", true);
	const std::vector<TextFrameInfo> before = infos.infos();
	m_document.setHtml("something else");
	infos.setText(&m_document, "Brick wall, 36.5 cm", true);
	ASSERT_EQ(infos.infos().size(), before.size());
	for (std::size_t i = 0; i < before.size(); ++i)
		EXPECT_EQ(infos.infos()[i].width, before[i].width);

	QTextDocument tiny;
	tiny.setDefaultFont(QFont("DejaVu Sans", 6));
	infos.setText(&tiny, "i", true);
	ASSERT_EQ(infos.infos().size(), 1u);
	EXPECT_LE(infos.infos().front().width, 10.0);

	// An empty text drops the entries, so even the unlimited width finds nothing.
	infos.setText(&tiny, "", true);
	EXPECT_TRUE(infos.infos().empty());
	EXPECT_FALSE(infos.info(-1, false).isValid());
}
