/*
 * Checks how a report is cut into pages, painted and collected for export, using frames built from
 * items of known height so that page numbers can be worked out by hand. TestReport turns a list of
 * recipes into frames, and the fixture supplies settings and a page image of fixed size and
 * resolution. A test fills the recipes first, then lays out, then reads placements, header and
 * footer rectangles or pixels. Heights that must fill a page exactly are derived from a body
 * height measured beforehand, because header and footer depend on the font.
 */
#include <Panelo/Report.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemBase.h>

#include "ReportTestSupport.h"

#include <KorvinaTest/ScratchDir.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace Panelo;

namespace {

/*! An item of fixed height that fills its rectangle with grey. */
class FixedItem : public ReportFrameItemBase {
public:
	FixedItem(double height, bool splitAfter) : ReportFrameItemBase(nullptr, 100, 0, 0, splitAfter), m_height(height) {}
	void draw(QPainter * painter, const QPointF & position) override {
		painter->fillRect(QRectF(position, QSizeF(m_width, m_height)), Qt::gray);
	}
	void setCurrentRect() override { m_currentRect = QRectF(0, 0, m_width, m_height); }
	double m_height;
};

/*! A frame of fixed-height items, each allowing a break after it when split is set. */
ReportFrameBase * makeFrame(Report * report, const std::vector<double> & heights, bool split) {
	// The frame comes back as a raw pointer without an owner. TestReport passes it on to
	// addFrame(), and a test that uses it alone must hold it itself, for example in a unique_ptr.
	ReportFrameBase * frame = new ReportFrameBase(report, report->m_textDocument);
	for (double h : heights)
		frame->addItem(new FixedItem(h, split));
	return frame;
}

/*! Frame recipe: item heights, break flag, frame type. */
struct FrameRecipe {
	std::vector<double>	heights;
	bool				split;
	// Handed to addFrame() as it is and found again as frameType in the collected elements.
	int					type;
};

// A report whose content comes from m_recipes alone; the data pointer is ignored, so tests pass
// null. Each setReportData() call rebuilds the frames, so changes made to frame objects before it
// are lost.
class TestReport : public Report {
public:
	explicit TestReport(ReportSettingsBase * settings) : Report(settings, 10) {}
	void setReportData(const ReportData *) override { initFrames(); }
	void initFrames() override {
		// Without clearing, a second setReportData() on the same report would add the recipes'
		// frames to the earlier ones.
		clearFrames();
		for (const FrameRecipe & r : m_recipes)
			addFrame(makeFrame(this, r.heights, r.split), r.type);
	}
	std::vector<FrameRecipe> m_recipes;
};

class ReportTest : public ::testing::Test {
protected:
	void SetUp() override {
		PaneloTest::ensureApplication();
		m_settings.m_defaultFontFamily = "DejaVu Sans";
		m_settings.m_activatedFrames = {0, 1, 2};
		m_page = QImage(500, 700, QImage::Format_ARGB32_Premultiplied);
		// 3780 dots per metre are 96 dpi (3780 × 0.0254). Fixing them keeps text heights
		// independent of the screen resolution that an image would otherwise take over.
		m_page.setDotsPerMeterX(3780);
		m_page.setDotsPerMeterY(3780);
	}

	/*! Lays the report out on the page image and returns the body height. */
	int layOut(TestReport & report) {
		// The order matters: frames must exist before activation can act on them, and both must be
		// settled before paginate() measures them.
		report.setReportData(nullptr);
		report.applyFrameActivation();
		report.m_pageSize = m_page.size();
		report.paginate(&m_page);
		return m_page.height() - report.headerRect().height() - report.footerRect().height();
	}

	ReportSettingsBase	m_settings;
	QImage				m_page;
};

} // namespace

TEST(ReportFrameCuts, BlocksAreDistributedOverPages) {
	struct Case {
		const char * name;
		std::vector<double> heights;
		std::vector<std::size_t> expected;
	};
	// Expected values are the index of the last item in each piece, with 50 left on the current
	// page and 100 on later ones. For 30, 30, 30 the second item would end at 60, so the first
	// piece ends at 0; the other two need 60 of 100 and end at 2. With 25, 25, 25 the second item
	// ends at exactly 50, which already counts as full.
	const Case cases[] = {
		{ "cut when the rest is reached", {30, 30, 30}, {0, 2} },
		{ "cut when the rest is reached exactly", {25, 25, 25}, {0, 2} },
		{ "a block taller than the body is a piece", {30, 120, 30}, {0, 1, 2} },
		{ "a first block taller than the rest moves the frame", {60, 30}, {1} },
		{ "everything fits the rest", {20, 20}, {1} },
	};
	for (const Case & c : cases) {
		// Every item allows a break after it, so the heights alone decide the cuts.
		const std::vector<bool> split(c.heights.size(), true);
		EXPECT_EQ(ReportFrameBase::cutPoints(c.heights, split, 50, 100), c.expected) << c.name;
	}
	EXPECT_EQ(ReportFrameBase::cutPoints({40, 40, 40}, {false, false, false}, 50, 100), (std::vector<std::size_t>{2}))
		<< "no break allowed";
	// a block closed after item 0, the rest forms a last block
	EXPECT_EQ(ReportFrameBase::cutPoints({40, 40, 40}, {true, false, false}, 50, 100), (std::vector<std::size_t>{0, 2}));
}

TEST_F(ReportTest, FrameHeightsSubFramesAndHiddenItems) {
	TestReport report(&m_settings);
	std::unique_ptr<ReportFrameBase> frame(makeFrame(&report, {30, 30, 30}, true));
	frame->items()[1]->setVisible(false);
	frame->update(&m_page, 400);
	EXPECT_EQ(frame->wholeFrameRect(), QRectF(0, 0, 400, 60)) << "hidden items do not count in the height";
	EXPECT_EQ(frame->numberOfSubFrames(&m_page, 50, 100), 2) << "but in the cut points";
	// The cuts are {0, 2}, so the first piece holds item 0 and the second holds items 1 and 2, the
	// hidden one included.
	const std::vector<ReportFrameBase *> pieces = frame->subFrames(&m_page, 50, 100);
	ASSERT_EQ(pieces.size(), 2u);
	EXPECT_EQ(pieces[0]->items().size(), 1u);
	EXPECT_EQ(pieces[1]->items().size(), 2u);
	EXPECT_EQ(pieces[1]->items()[0].get(), frame->items()[1].get()) << "items are shared";
	EXPECT_TRUE(frame->subFrames(&m_page, 500, 1000).empty()) << "a single piece gives no sub-frames";
}

TEST_F(ReportTest, PaginationPlacesFramesOnPages) {
	TestReport probe(&m_settings);
	const int body = layOut(probe);
	// The heights below are formed by subtracting up to 100 from the body, so it has to be clearly
	// larger than that.
	ASSERT_GT(body, 200);
	EXPECT_EQ(probe.pageCount(), 1) << "no content frames: one page";
	EXPECT_GT(probe.headerRect().height(), 0);
	// QRect::bottom() is the last row inside the rectangle, hence the + 1. One normal line height
	// stays free below the footer.
	EXPECT_EQ(probe.footerRect().bottom() + 1, m_page.height() - probe.m_textProperties.m_normal.height);

	TestReport report(&m_settings);
	report.m_recipes = {
		{ {100}, false, 2 },
		{ {double(body) - 100}, false, 2 },		// exactly the rest of page 1
		{ {50}, false, 2 },						// hidden
		{ {double(body) - 10}, false, 2 },		// no room left: moves to page 2
		{ {double(body) + 40}, false, 2 },		// unsplittable, taller than a body: page 3
	};
	// The steps of layOut() are written out here because its setReportData() call would rebuild
	// the frames and lose the hidden flag set next.
	report.setReportData(nullptr);
	report.frames()[2].second->setHidden(true);
	std::vector<size_t> progress;
	// Connected before paginate(), which emits the signal while it runs. The values are frame
	// positions counted from 1, so hiding the third frame leaves out 3.
	QObject::connect(&report, &Report::progress, [&progress](size_t value) { progress.push_back(value); });
	report.m_pageSize = m_page.size();
	report.paginate(&m_page);
	const std::vector<ReportFramePlacement> & p = report.placements();
	ASSERT_EQ(p.size(), 5u);
	const int top = report.headerRect().height();
	EXPECT_EQ(p[0].page, 1);
	EXPECT_EQ(p[0].rect, QRect(0, top, m_page.width(), 100));
	EXPECT_EQ(p[1].page, 1) << "a frame exactly as tall as the rest stays on its page";
	EXPECT_EQ(p[2].page, 0) << "hidden";
	EXPECT_EQ(p[3].page, 2);
	EXPECT_EQ(p[3].rect.top(), top);
	EXPECT_EQ(p[4].page, 3);
	// The last frame is 40 taller than the body, yet it takes a single page and adds no fourth
	// one.
	EXPECT_EQ(report.pageCount(), 3);
	EXPECT_EQ(progress, (std::vector<size_t>{1, 2, 4, 5})) << "no progress for the hidden frame";
}

TEST_F(ReportTest, SplitFramesAndTallFramesOnEmptyPages) {
	TestReport probe(&m_settings);
	const int body = layOut(probe);
	struct Case {
		const char * name;
		std::vector<FrameRecipe> recipes;
		std::vector<int> pages;
	};
	// Pages are listed per placement, and a split frame has one placement for each piece. The
	// filler of body - 50 leaves 50, so 30, 30, 30 gives {1, 1, 2}: filler, first item, remaining
	// two items. For 60, 30 the first item does not fit the rest, and both move together.
	const Case cases[] = {
		{ "tall unsplittable frame stays at the top of an empty page", { { {double(body) + 40}, false, 2 } }, {1} },
		{ "split 30, 30, 30 with 50 left", { { {double(body) - 50}, false, 2 }, { {30, 30, 30}, true, 2 } }, {1, 1, 2} },
		{ "split 25, 25, 25 with 50 left", { { {double(body) - 50}, false, 2 }, { {25, 25, 25}, true, 2 } }, {1, 1, 2} },
		{ "60, 30 with 50 left moves whole", { { {double(body) - 50}, false, 2 }, { {60, 30}, true, 2 } }, {1, 2} },
	};
	for (const Case & c : cases) {
		TestReport report(&m_settings);
		// Must be set before layOut(), which builds the frames from it.
		report.m_recipes = c.recipes;
		layOut(report);
		std::vector<int> pages;
		for (const ReportFramePlacement & p : report.placements())
			pages.push_back(p.page);
		EXPECT_EQ(pages, c.pages) << c.name;
		EXPECT_EQ(report.pageCount(), c.pages.back()) << c.name;
		const ReportFramePlacement & last = report.placements().back();
		// A piece or frame moved to a later page has to start directly below the header there.
		if (last.page > 1) {
			EXPECT_EQ(last.rect.top(), report.headerRect().height()) << c.name;
		}
	}
}

TEST_F(ReportTest, HiddenHeaderAndFooterAndFrameActivation) {
	// With 0 and 1 left out of the list, header and footer take no space.
	m_settings.m_activatedFrames = {2};
	TestReport report(&m_settings);
	report.m_recipes = { { {100}, false, 2 }, { {100}, false, 5 } };
	layOut(report);
	EXPECT_EQ(report.headerRect().height(), 0);
	EXPECT_EQ(report.footerRect(), QRect(0, m_page.height(), 0, 0));
	ASSERT_EQ(report.placements().size(), 2u);
	EXPECT_EQ(report.placements()[0].rect.top(), 0) << "without header the body starts at the top";
	// with no content frame types in the settings base class every content frame is shown
	EXPECT_EQ(report.placements()[1].page, 1);
	EXPECT_FALSE(report.frames()[1].second->isHidden());
}

TEST_F(ReportTest, PaintPageAndDocumentElements) {
	KorvinaTest::ScratchDir dir;
	TestReport report(&m_settings);
	m_settings.m_showPageNumbers = true;
	const int body = layOut(report);
	report.m_recipes = { { {double(body) - 50}, false, 2 }, { {30, 30, 30}, true, 4 } };
	report.setHeaderFooterData("Report header", "Footer text", "Disclaimer", QPixmap());
	// No paginate() call follows, although the frames are new. Painting has to lay them out
	// itself, which the page count of 2 after the loop confirms.
	report.setReportData(nullptr);
	report.applyFrameActivation();
	for (int page = 1; page <= 2; ++page) {
		// Both pages are painted on the same image; ink left from page 1 would otherwise be
		// counted on page 2.
		m_page.fill(Qt::white);
		ASSERT_TRUE(report.paintPage(&m_page, page, QFont("DejaVu Sans", 10)));
		EXPECT_TRUE(m_page.save(QString::fromStdString(dir.path("page" + std::to_string(page) + ".png"))));
		// header text and footer rule are painted, the body below the header is grey
		EXPECT_GT(PaneloTest::countInk(m_page, report.headerRect(), true), 0) << page;
		EXPECT_GT(PaneloTest::countInk(m_page, QRect(0, report.footerRect().top(), m_page.width(),
									   m_page.height() - report.footerRect().top()), true), 0) << page;
		EXPECT_EQ(m_page.pixelColor(10, report.headerRect().height() + 5), QColor(Qt::gray)) << page;
	}
	EXPECT_EQ(report.pageCount(), 2);

	const std::vector<ReportDocumentFrame> frames = report.collectDocumentElements(&m_page, QFont("DejaVu Sans", 10));
	ASSERT_EQ(frames.size(), 3u);
	EXPECT_EQ(frames[0].frameType, 2);
	EXPECT_EQ(frames[0].page, 1);
	EXPECT_EQ(frames[1].frameType, 4);
	EXPECT_EQ(frames[1].page, 1);
	// With 50 left on page 1, one of the three 30 high items stays there and the other two follow
	// on page 2.
	EXPECT_EQ(frames[1].elements.size(), 1u);
	EXPECT_EQ(frames[2].frameType, 4) << "pieces keep the type of the split frame";
	EXPECT_EQ(frames[2].page, 2);
	EXPECT_EQ(frames[2].elements.size(), 2u);
	// The type is the bare class name without a namespace, though FixedItem itself supplies no
	// such text.
	EXPECT_EQ(frames[2].elements[0].itemType, QString("FixedItem"));
}

TEST_F(ReportTest, HeaderLogoFixesTheRowHeightAndFooterKeepsItsRule) {
	TestReport report(&m_settings);
	report.setHeaderFooterData("Header", "Footer", "", QPixmap());
	const int body = layOut(report);
	const int plainHeader = report.headerRect().height();
	EXPECT_GT(body, 0);
	// Much taller than a line of text, so that the logo and not the header text sets the row
	// height.
	QPixmap logo(40, 120);
	logo.fill(Qt::red);
	report.setHeaderFooterData("Header", "Footer", "", logo);
	layOut(report);
	// Converts logo pixels to page pixels; at equal resolutions it is 1 and the logo is 120 high
	// on the page.
	const double scale = double(m_page.logicalDpiX()) / logo.logicalDpiX();
	EXPECT_GT(report.headerRect().height(), plainHeader);
	EXPECT_NEAR(report.headerRect().height(), std::round(120 * scale) + report.m_textProperties.m_normal.height, 1.0);

	// without page numbers the right footer cell stays empty, the rule is drawn
	m_settings.m_showPageNumbers = false;
	report.applyFrameActivation();
	m_page.fill(Qt::white);
	ASSERT_TRUE(report.paintPage(&m_page, 1, QFont("DejaVu Sans", 10)));
	const QRect footer = report.footerRect();
	// Two thirds of 500 is 333, and 20 more keeps the checked area away from the text of the
	// neighbouring cell.
	const int rightCell = m_page.width() * 2 / 3 + 20;
	EXPECT_EQ(PaneloTest::countInk(m_page, QRect(rightCell, footer.top() + report.m_textProperties.m_normal.height + 3,
						  m_page.width() - rightCell, footer.height()), true), 0);
	// This area starts at the footer's top, while the one above starts a line height and 3 pixels
	// lower and was empty. Ink found here therefore lies in the strip between them, where the rule
	// is.
	EXPECT_GT(PaneloTest::countInk(m_page, QRect(rightCell, footer.top(), m_page.width() - rightCell,
						  footer.height() + report.m_textProperties.m_normal.height), true), 0) << "the rule";
	// the logo ends at the right edge of the header rectangle
	EXPECT_EQ(m_page.pixelColor(report.headerRect().right() - 3, 5), QColor(Qt::red)) << "the logo at the top right";
	// Just below the scaled logo the page is white again, so the logo was not stretched further
	// down.
	EXPECT_EQ(m_page.pixelColor(report.headerRect().right() - 3, static_cast<int>(120 * scale) + 3), QColor(Qt::white));
}
