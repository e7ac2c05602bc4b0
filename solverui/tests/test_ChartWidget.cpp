/*
 * Builds charts, feeds them series and axis settings, lays them out with updateChart() and checks
 * either the resulting numbers (margins, ranges, IDs, plot area) or the pixels of a grabbed image.
 * RecordingSeries notes the geometry the chart hands to paint(), so scaling and paint order can be
 * checked without reading pixels; the pixel tests use QVEXDefaultChartSeries instead. Painting
 * happens only in a shown chart, so tests that depend on it call show() before updateChart().
 * Series are created with new and passed to addSeries(), which makes the chart their parent, so a
 * test deletes one itself only to check what the chart does then.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDomDocument>
#include <QFontMetricsF>
#include <QImage>
#include <QSignalSpy>

#include <SolverUI/QVEXChartAxis.h>
#include <SolverUI/QVEXChartWidget.h>
#include <SolverUI/QVEXDefaultChartSeries.h>

#include "test_ChartTestSupport.h"

namespace {

/*! A series that records how the chart paints it. */
class RecordingSeries : public QVEXAbstractChartSeries {
public:
	// The ID is written straight into the inherited m_ID, so the series has its chosen number
	// before any chart sees it and no change signal is involved.
	explicit RecordingSeries(int id, std::vector<int> * order = nullptr) : m_order(order) { m_ID = id; }
	// Nothing is drawn. The count runs over all calls, while the two geometry members keep only
	// the values of the latest one.
	void paint(QPainter &, const QSizeF & plotSize, const QRectF & valueRect) override {
		++m_paints;
		m_plotSize = plotSize;
		m_valueRect = valueRect;
		if (m_order != nullptr)
			m_order->push_back(m_ID);
	}
	/*! Files the series under the primary (0) or secondary (1) axes as a document would. */
	void readAxes(int xAxis, int yAxis) {
		// The axes are chosen through the XML attributes that readXML() takes: readAxes(0, 1)
		// produces XAxis='0' YAxis='1', primary X with secondary Y. On a series already in a chart
		// this also makes the chart lay out again.
		QDomDocument doc;
		doc.setContent(QString("<QVEXAbstractChartSeries XAxis='%1' YAxis='%2'/>").arg(xAxis).arg(yAxis));
		readXML(doc.documentElement());
	}
	// Stays 0 as long as the chart is hidden, which is how a test tells layout from rendering.
	int					m_paints = 0;
	QSizeF				m_plotSize;
	// Left and top hold the axis minimums, width and height the spans: y from -10 to 10 arrives as
	// top -10, height 20.
	QRectF				m_valueRect;
	// Not owned. Several series may share one list to show their relative paint order; null when
	// the order does not matter.
	std::vector<int> *	m_order;
};

class ChartWidget : public ::testing::Test {
protected:
	// Widgets and fonts need a QApplication, so it has to be there before the first test body
	// runs.
	static void SetUpTestSuite() { ChartTest::ensureApplication(); }
};

// Starts from the application's font and changes the size alone, so cases differ in nothing but
// their points.
QFont pointFont(int points) {
	QFont f = QApplication::font();
	f.setPointSize(points);
	return f;
}

} // namespace


TEST_F(ChartWidget, ConstructionDefaults) {
	QVEXChartWidget chart;
	EXPECT_EQ(chart.marginTop(), 30);
	EXPECT_EQ(chart.marginBottom(), 50);
	EXPECT_EQ(chart.marginLeft(), 50);
	EXPECT_EQ(chart.marginRight(), 50);
	EXPECT_EQ(chart.zoomOption(), QVEXChartWidget::BidirectionalZoom);
	// Both secondary axes start hidden, although all four axis objects exist and can be set up at
	// any time.
	EXPECT_FALSE(chart.x2AxisVisible());
	EXPECT_FALSE(chart.y2AxisVisible());
	EXPECT_EQ(chart.x1Axis()->label(), "Primary X-Axis");
	EXPECT_EQ(chart.x2Axis()->label(), "Secondary X-Axis");
	EXPECT_EQ(chart.y1Axis()->label(), "Primary Y-Axis");
	EXPECT_EQ(chart.y2Axis()->label(), "Secondary Y-Axis");
	EXPECT_EQ(chart.minimumSize(), QSize(250, 150));
	EXPECT_EQ(chart.sizeHint(), QSize(400, 300));
	EXPECT_EQ(chart.minimumSizeHint(), QSize(300, 200));
	// White has to hold in all three groups, or the chart would change its background when its
	// window loses focus or is disabled.
	for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
		EXPECT_EQ(chart.palette().color(g, QPalette::Window), QColor(Qt::white));
	EXPECT_EQ(chart.focusPolicy(), Qt::StrongFocus);
	// the zoom option is a property of the meta-object system
	EXPECT_TRUE(chart.setProperty("zoomOption", QVEXChartWidget::HorizontalZoom));
	EXPECT_EQ(chart.zoomOption(), QVEXChartWidget::HorizontalZoom);
}


TEST_F(ChartWidget, TitlesHaveAtLeastTenPointsAndTickLabelsEightyPercent) {
	// The tick size follows the title size, not the inherited one: 7 points give a title of 10 and
	// ticks of 8, while 12 points give 12 and 9.6.
	const struct { int inherited; int title; double tick; } cases[] = {
		{ 7, 10, 8 }, { 9, 10, 8 }, { 10, 10, 8 }, { 12, 12, 9.6 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.inherited);
		QWidget parent;
		parent.setFont(pointFont(c.inherited));
		// The parent's font is set before the child is created, so the chart meets it on
		// construction. The parent deletes the chart at the end of each pass.
		QVEXChartWidget * chart = new QVEXChartWidget(&parent);
		EXPECT_EQ(chart->font().pointSize(), c.title);
		// Compared as a fraction because 9.6 points would be lost in the whole-number pointSize().
		EXPECT_DOUBLE_EQ(chart->tickLabelFont().pointSizeF(), c.tick);
	}
}


TEST_F(ChartWidget, AddingSeriesGivesUniqueIDs) {
	const int MAX = std::numeric_limits<int>::max();
	struct Case {
		const char *		name;
		// IDs already in the chart, added in this order before the newcomer arrives.
		std::vector<int>	held;
		int					newcomer;
		int					expected;
	};
	// A free ID is kept. A taken one becomes the largest plus one, but at least 1: 2 added to {2,
	// 7} becomes 8, and -5 added to {-5} becomes 1. If the largest is the maximum int, adding one
	// would overflow, so the lowest free ID from 0 is used: {0, 1, MAX} gives 2.
	const Case cases[] = {
		{ "empty chart", {}, 5, 5 },
		{ "free ID", { 2, 7 }, 3, 3 },
		{ "same ID", { 3 }, 3, 4 },
		{ "above the largest", { 2, 7 }, 2, 8 },
		{ "zero twice", { 0 }, 0, 1 },
		{ "negative IDs only", { -5 }, -5, 1 },
		{ "no ID above the largest", { MAX }, MAX, 0 },
		{ "lowest free ID", { 0, 1, MAX }, MAX, 2 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QVEXChartWidget chart;
		// Stops the test if the starting IDs are not taken over as given, since the expected value
		// is worked out from them.
		for (int id : c.held)
			ASSERT_EQ(chart.addSeries(new RecordingSeries(id)), id);
		RecordingSeries * s = new RecordingSeries(c.newcomer);
		// The spy must be attached before addSeries(), because a renumbering is signalled while
		// the series is being added.
		QSignalSpy changed(s, &QVEXAbstractChartSeries::changed);
		EXPECT_EQ(chart.addSeries(s), c.expected);
		EXPECT_EQ(s->ID(), c.expected);
		// One signal for a new number, none when the series keeps its own.
		EXPECT_EQ(changed.count(), c.expected == c.newcomer ? 0 : 1);
		EXPECT_EQ(chart.series(c.expected), s);
		EXPECT_EQ(s->parent(), &chart);
	}

	// adding a series twice keeps it once; a null series is refused
	QVEXChartWidget chart;
	QVEXDefaultChartSeries * s = new QVEXDefaultChartSeries;
	const int id = chart.addSeries(s);
	EXPECT_EQ(chart.addSeries(s), id);
	// Had the second call filed the series again, its ID would have been taken and the next number
	// would now be in use.
	EXPECT_EQ(chart.series(id + 1), nullptr);
	EXPECT_EQ(chart.addSeries(nullptr), -1);
}


TEST_F(ChartWidget, AxesScaleToTheirSeries) {
	// x 0..10 / y 0..0.93 on the primary axes, y 20..40 filed under the secondary Y axis
	const double x[] = { 0, 10 };
	// 0.93 lies between ticks, so the axis has to round outwards, here to at least 1.
	const double y1[] = { 0, 0.93 };
	const double y2[] = { 20, 40 };

	struct Case {
		const char *	name;
		bool			y2Visible;
		// Used as a lower bound and, times 1.3, as an upper one: 40 allows a maximum from 40 up to
		// just under 52, and 1 allows 1 up to just under 1.3.
		double			y1Max;			// y1's maximum covers both series when y2 is hidden
		double			y2Min, y2Max;
	};
	const Case cases[] = {
		{ "secondary Y hidden", false, 40, 0, 40 },
		{ "secondary Y shown", true, 1, 20, 40 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QVEXChartWidget chart;
		chart.resize(400, 300);
		RecordingSeries * primary = new RecordingSeries(0);
		primary->setData(2, x, y1);
		RecordingSeries * secondary = new RecordingSeries(1);
		// Called before addSeries(), so the series is filed under the secondary Y axis from the
		// start.
		secondary->readAxes(0, 1);
		secondary->setData(2, x, y2);
		chart.addSeries(primary);
		chart.addSeries(secondary);
		chart.setY2AxisVisible(c.y2Visible);
		chart.show();		// the X axes are scaled when the chart is rendered
		chart.updateChart();
		EXPECT_EQ(chart.y1Axis()->minimum(), 0);
		EXPECT_GE(chart.y1Axis()->maximum(), c.y1Max);
		EXPECT_LT(chart.y1Axis()->maximum(), c.y1Max * 1.3);
		// The secondary axis may round outwards at both ends, so its minimum is checked from above
		// and its maximum from below.
		EXPECT_LE(chart.y2Axis()->minimum(), c.y2Min);
		EXPECT_GE(chart.y2Axis()->maximum(), c.y2Max);
		EXPECT_LT(chart.y2Axis()->maximum(), c.y2Max * 1.3);
		// A hidden secondary Y axis mirrors the primary one, interval count included, so a series
		// filed under it is still drawn to a scale the reader can see.
		if (!c.y2Visible) {
			EXPECT_EQ(chart.y2Axis()->minimum(), chart.y1Axis()->minimum());
			EXPECT_EQ(chart.y2Axis()->maximum(), chart.y1Axis()->maximum());
			EXPECT_EQ(chart.y2Axis()->intervalCount(), chart.y1Axis()->intervalCount());
		}
		// Both series span x 0 to 10, and the X axis ends exactly on the data.
		EXPECT_EQ(chart.x1Axis()->minimum(), 0);
		EXPECT_EQ(chart.x1Axis()->maximum(), 10);
	}

	// no series: both primary axes 0..1
	QVEXChartWidget empty;
	empty.resize(400, 300);
	empty.show();
	empty.updateChart();
	EXPECT_EQ(empty.x1Axis()->minimum(), 0);
	EXPECT_EQ(empty.x1Axis()->maximum(), 1);
	EXPECT_EQ(empty.y1Axis()->minimum(), 0);
	EXPECT_EQ(empty.y1Axis()->maximum(), 1);
}


TEST_F(ChartWidget, WithHeadroomACurveAtItsLargestValueIsNotDrawnOnTheTopFrame) {
	// a largest value on a whole tick (time steps of 1 h, 3 failures) gets room above it; without
	// headroom the axis ends there
	const double x[] = { 0, 10, 20 };
	for (bool headroom : { true, false }) {
		for (double top : { 1.0, 3.0, 3600.0, 0.93 }) {
			SCOPED_TRACE(QString("%1, headroom %2").arg(top).arg(headroom).toStdString());
			// The peak sits in the middle point, so the largest value is neither the first nor the
			// last one read.
			const double y[] = { 0, top, top / 2 };
			QVEXChartWidget chart;
			chart.resize(400, 300);
			chart.setHeadroomAbove(headroom);
			RecordingSeries * series = new RecordingSeries(0);
			series->setData(3, x, y);
			chart.addSeries(series);
			chart.setY2AxisVisible(false);
			chart.show();
			chart.updateChart();
			if (headroom) {
				// Strictly greater: a curve touching the top frame would make the two equal.
				EXPECT_GT(chart.y1Axis()->maximum(), top);
			}
			else if (top == 1.0 || top == 3.0) {
				// Only 1 and 3 are held to an exact end. For the other values rounding may take
				// the axis further, so only the bound below applies.
				EXPECT_EQ(chart.y1Axis()->maximum(), top);
			}
			// Keeps the headroom modest: with a peak of 3 the axis may reach 4.5 at most.
			EXPECT_LE(chart.y1Axis()->maximum(), 1.5 * top);
			EXPECT_EQ(chart.y1Axis()->minimum(), 0);
		}
	}
}


TEST_F(ChartWidget, ASeriesChangingItsAxesIsFiledAnew) {
	const double x[] = { 0, 10 };
	const double y[] = { 100, 200 };
	QVEXChartWidget chart;
	chart.resize(400, 300);
	// Needed to tell the two axes apart, since a hidden secondary Y axis would simply take over
	// the primary one's range.
	chart.setY2AxisVisible(true);
	RecordingSeries * s = new RecordingSeries(0);
	s->setData(2, x, y);
	chart.addSeries(s);
	chart.updateChart();
	EXPECT_GE(chart.y1Axis()->maximum(), 200);
	EXPECT_EQ(chart.y2Axis()->maximum(), 1);		// no series of its own

	s->readAxes(0, 1);		// signals the change; the chart lays out again at once
	// With its only series gone, the primary axis falls back to the range 0 to 1 of an empty axis.
	// No updateChart() is called here, so the change signal alone must bring this about.
	EXPECT_EQ(chart.y1Axis()->maximum(), 1);
	EXPECT_GE(chart.y2Axis()->maximum(), 200);

	// the slot called by anything but a series changes nothing
	ChartTest::QtMessages messages;
	// In a direct call QObject::sender() is null, which leads to the slot's refusal. The message
	// collector has to exist beforehand to catch the text.
	chart.seriesAxisChanged();
	EXPECT_EQ(messages.m_debug, QStringList("Invalid sender in slot 'QVEXChartWidget::seriesAxisChanged'"));
	EXPECT_GE(chart.y2Axis()->maximum(), 200);
}


TEST_F(ChartWidget, ShowingSecondaryAxesRaisesTheirMargins) {
	QVEXChartWidget chart;
	// The margins are unequal on purpose: left 70 against right 10, and top 10 against the default
	// 50 at the bottom, so a raise on either side can be seen.
	chart.setMarginLeft(70);
	chart.setMarginRight(10);
	chart.setMarginTop(10);
	chart.setY2AxisVisible(true);
	// The right margin is lifted from 10 to the 70 of the left one.
	EXPECT_EQ(chart.marginRight(), 70);
	chart.setX2AxisVisible(true);
	EXPECT_EQ(chart.marginTop(), 50);
	// hiding lowers nothing, a larger margin stays
	chart.setY2AxisVisible(false);
	// 90 is above the 70 that showing the axis asks for, so it must survive.
	chart.setMarginRight(90);
	chart.setY2AxisVisible(true);
	EXPECT_EQ(chart.marginRight(), 90);
}


TEST_F(ChartWidget, LayoutMakesRoomForTheTickLabels) {
	const double x[] = { 0, 1 };
	// Nine digits plus two decimals make labels too wide for the default left margin of 50.
	const double y[] = { 0, 123456789 };
	QVEXChartWidget chart;
	chart.resize(500, 300);
	chart.y1Axis()->setNumberFormat('f');
	chart.y1Axis()->setPrecision(2);
	QVEXDefaultChartSeries * s = new QVEXDefaultChartSeries;
	s->setData(2, x, y);
	chart.addSeries(s);
	chart.updateChart();

	const QFontMetricsF t(chart.tickLabelFont());
	const double h = t.height();
	double widest = 0;
	const QVEXChartAxis & a = *chart.y1Axis();
	// Runs up to and including intervalCount(), because n intervals have n + 1 ticks.
	for (int j = 0; j <= a.intervalCount(); ++j)
		widest = std::max(widest, t.boundingRect(QString("%1").arg(a.firstTick() + j * a.tickStep(), 0, 'f', 2)).width());
	EXPECT_GT(chart.plotArea().left(), 50);
	// The least room is three text heights plus the widest label: with a height of 12 and a label
	// of 80 the plot starts at 116 or further right.
	EXPECT_GE(chart.plotArea().left(), 2 * h + widest + h);
	// The other three sides keep their default margins, so only the left edge has moved.
	EXPECT_EQ(chart.plotArea().top(), 30);
	EXPECT_EQ(chart.plotArea().bottom(), 300 - 50);
	EXPECT_EQ(chart.plotArea().right(), 500 - 50);
}


TEST_F(ChartWidget, RightMarginTooSmallIsReported) {
	// A right margin of 0 is reported only while the secondary Y axis is hidden; the same 0 with
	// that axis shown passes without the message.
	const struct { int right; bool y2Visible; bool reported; } cases[] = {
		{ 0, false, true }, { 50, false, false }, { 0, true, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.right);
		QVEXChartWidget chart;
		chart.resize(400, 300);
		// Comes before setMarginRight(), because showing the axis raises the margin and would undo
		// the value under test.
		chart.setY2AxisVisible(c.y2Visible);
		ChartTest::QtMessages messages;
		chart.setMarginRight(c.right);
		EXPECT_EQ(messages.m_debug.contains("Right chart margin is too small!"), c.reported);
	}
}


TEST_F(ChartWidget, RenderingDrawsSeriesAgainstTheirAxesOnlyWhileVisible) {
	std::vector<int> order;
	QVEXChartWidget chart;
	chart.resize(400, 300);
	chart.setX2AxisVisible(true);
	chart.setY2AxisVisible(true);
	// Automatic scaling has to be off, or the next layout would replace the range with one fitted
	// to the data.
	chart.x2Axis()->setAutomaticScaling(false);
	chart.x2Axis()->setRange(100, 200);
	chart.y1Axis()->setAutomaticScaling(false);
	chart.y1Axis()->setRange(-10, 10);
	// added out of ID order: painted in ascending ID order
	RecordingSeries * secondary = new RecordingSeries(9, &order);
	// Secondary X with primary Y, so the two series share one axis and differ in the other.
	secondary->readAxes(1, 0);
	RecordingSeries * primary = new RecordingSeries(4, &order);
	chart.addSeries(secondary);
	chart.addSeries(primary);

	chart.updateChart();
	EXPECT_EQ(primary->m_paints, 0);		// hidden: laid out, not rendered
	EXPECT_EQ(chart.x2Axis()->minimum(), 100);

	chart.show();
	// show() may already have painted, so the list is emptied to leave just the pass that follows.
	order.clear();
	chart.updateChart();
	EXPECT_EQ(order, (std::vector<int>{ 4, 9 }));
	const QRectF plot = chart.plotArea();
	EXPECT_EQ(primary->m_plotSize, plot.size());
	// Without data the X axis runs from 0 to 1, giving width 1, while the fixed y range of -10 to
	// 10 gives top -10 and height 20.
	EXPECT_EQ(primary->m_valueRect, QRectF(0, -10, 1, 20));
	// Same y part, but x 100 to 200 from the secondary axis.
	EXPECT_EQ(secondary->m_valueRect, QRectF(100, -10, 100, 20));
}


TEST_F(ChartWidget, PixelsOfFrameAndSeries) {
	// a red horizontal line at the middle of the value range, running out of the plot to the right
	const double x[] = { 0, 20 };
	const double y[] = { 5, 5 };
	QVEXChartWidget chart;
	chart.resize(400, 300);
	chart.x1Axis()->setAutomaticScaling(false);
	chart.x1Axis()->setRange(0, 10);
	chart.y1Axis()->setAutomaticScaling(false);
	chart.y1Axis()->setRange(0, 10);
	QVEXDefaultChartSeries * s = new QVEXDefaultChartSeries;
	QDomDocument doc;
	// A pure red set through the XML, so pixels can be compared for an exact match.
	doc.setContent(QString("<QVEXDefaultChartSeries><Color>255 0 0</Color></QVEXDefaultChartSeries>"));
	s->readXML(doc.documentElement());
	s->setData(2, x, y);
	chart.addSeries(s);
	chart.show();
	chart.updateChart();
	// Widget coordinates are used directly as pixel positions below, which holds at a device pixel
	// ratio of 1.
	const QImage img = chart.grab().toImage();
	const QRect plot = chart.plotArea().toRect();
	const int midY = plot.top() + plot.height() / 2;
	const QColor red(255, 0, 0);
	// Looks one row above and below as well, since rounding may shift the line by a pixel.
	auto redNear = [&](int px, int py) {
		for (int j = py - 1; j <= py + 1; ++j)
			if (img.pixelColor(px, j) == red)
				return true;
		return false;
	};
	EXPECT_TRUE(redNear(plot.left() + plot.width() / 3, midY));
	// clipped at the frame
	EXPECT_FALSE(redNear(plot.right() + 3, midY));
	// Well into the right margin: the data run on to x 20, twice the axis end, so an unclipped
	// line would reach this far.
	EXPECT_FALSE(redNear(chart.width() - 5, midY));
	// the frame is drawn, the plot area is white elsewhere
	EXPECT_TRUE(ChartTest::inkNear(img, plot.left(), plot.top() + plot.height() / 3));
	// Just inside the top left corner, off the frame lines and far from the red line.
	EXPECT_EQ(img.pixelColor(plot.left() + 7, plot.top() + 3), QColor(Qt::white));
}


TEST_F(ChartWidget, SeriesDeletedByTheirOwnerAreDropped) {
	QVEXChartWidget chart;
	chart.resize(400, 300);
	chart.show();
	RecordingSeries * s = new RecordingSeries(3);
	chart.addSeries(s);
	// The chart is the parent but not the only one who may delete. It must forget the pointer, or
	// updateChart() would use a destroyed object.
	delete s;
	chart.updateChart();
	EXPECT_EQ(chart.series(3), nullptr);
	// The number is free again, so the new series keeps 3 instead of being moved to 4.
	EXPECT_EQ(chart.addSeries(new RecordingSeries(3)), 3);
}


TEST_F(ChartWidget, LegendNamesTheSeriesInTheirColours) {
	// two flat lines near the bottom, clear of the legend in the top-left corner
	const double x[] = { 0, 10 };
	// At 1 on an axis from 0 to 10 the lines run a tenth of the way up, far below the upper third
	// that is searched for the legend.
	const double y[] = { 1, 1 };
	const QColor colours[] = { QColor(255, 0, 0), QColor(0, 0, 255) };
	for (bool legend : { false, true }) {
		SCOPED_TRACE(legend);
		QVEXChartWidget chart;
		chart.resize(400, 300);
		chart.x1Axis()->setAutomaticScaling(false);
		chart.x1Axis()->setRange(0, 10);
		chart.y1Axis()->setAutomaticScaling(false);
		chart.y1Axis()->setRange(0, 10);
		for (const QColor & c : colours) {
			QVEXDefaultChartSeries * s = new QVEXDefaultChartSeries;
			QDomDocument doc;
			doc.setContent(QString("<QVEXDefaultChartSeries><Color>%1 %2 %3</Color></QVEXDefaultChartSeries>")
				.arg(c.red()).arg(c.green()).arg(c.blue()));
			s->readXML(doc.documentElement());
			s->setName(c == colours[0] ? "Convergence failures" : "Error test failures");
			s->setData(2, x, y);
			chart.addSeries(s);
		}
		chart.setLegendVisible(legend);
		chart.show();
		chart.updateChart();
		const QImage img = chart.grab().toImage();
		const QRect plot = chart.plotArea().toRect();
		// Starts one pixel inside the frame and covers half the width and a third of the height,
		// so neither the frame nor the curves add to the counts.
		const QRect corner(plot.left() + 1, plot.top() + 1, plot.width() / 2, plot.height() / 3);
		for (const QColor & c : colours) {
			int n = 0;
			for (int i = corner.left(); i <= corner.right(); ++i)
				for (int j = corner.top(); j <= corner.bottom(); ++j)
					n += img.pixelColor(i, j) == c ? 1 : 0;
			// Works in both directions: with the legend some pixels of each colour must appear,
			// without it none at all.
			EXPECT_EQ(n > 0, legend) << c.name().toStdString();
		}
		// the names are written: the legend holds far more ink than its two sample lines
		const int ink = ChartTest::inkCount(img, corner.left(), corner.top(), corner.right(), corner.bottom());
		if (legend) {
			EXPECT_GT(ink, 200);
		}
	}
}


TEST_F(ChartWidget, LastBottomTickLabelIsDrawnWhole) {
	QVEXChartWidget chart;
	chart.resize(400, 300);
	// Less than the default 50, so the half of the label beyond the plot has little room.
	chart.setMarginRight(30);
	chart.x1Axis()->setAutomaticScaling(false);
	chart.x1Axis()->setRange(0, 1000);
	chart.y1Axis()->setAutomaticScaling(false);
	chart.y1Axis()->setRange(0, 10);
	chart.show();
	chart.updateChart();
	// Without a tick exactly on the right edge no label would be centred there and the pixel
	// checks would mean nothing.
	ASSERT_EQ(chart.x1Axis()->firstTick() + chart.x1Axis()->intervalCount() * chart.x1Axis()->tickStep(), 1000);
	const QImage img = chart.grab().toImage();
	const QRect plot = chart.plotArea().toRect();
	const QFontMetricsF t(chart.tickLabelFont());
	// the right half of the label "1000", centred on the plot's right edge
	const int top = plot.bottom() + 2;
	const int bottom = top + static_cast<int>(2 * t.height());
	// Starts 6 pixels to the right of the edge, so the frame line does not count as ink.
	EXPECT_GT(ChartTest::inkCount(img, plot.right() + 6, top, plot.right() + 30, bottom), 0);
	// and its right end is there too
	const int halfWidth = static_cast<int>(t.horizontalAdvance("1000") / 2);
	// A narrow window around the label's expected end: if "1000" is 28 wide, it spans 10 to 16
	// pixels beyond the edge, which a cut label would leave blank.
	EXPECT_GT(ChartTest::inkCount(img, plot.right() + halfWidth - 4, top, plot.right() + halfWidth + 2, bottom), 0);
}


TEST_F(ChartWidget, AVerticalTitleLongerThanThePlotIsDrawnWhole) {
	// a short chart (a small screen): the title takes the chart's height, in a smaller font, rather
	// than running over its edges
	const QString title = "Time step size [h]";
	// Builds the same chart each time with only the title differing, so any pixel that differs
	// between two images comes from the title.
	const auto image = [](const QString & label) {
		QVEXChartWidget chart;
		// The default minimum height of 150 would otherwise stop the resize to 137.
		chart.setMinimumSize(0, 0);
		chart.resize(300, 137);
		chart.setMarginTop(10);
		chart.y1Axis()->setLabel(label);
		chart.show();
		chart.updateChart();
		return chart.grab().toImage();
	};
	const QImage with = image(title);
	const QImage without = image(QString());
	// Serves only as a source of the title font and the smaller tick label font.
	QVEXChartWidget chart;
	const double length = QFontMetricsF(chart.font()).horizontalAdvance(title);
	const double smallest = QFontMetricsF(chart.tickLabelFont()).horizontalAdvance(title);
	ASSERT_GT(length, with.height()) << "the title fits: no case";
	// Together with the check above this frames the case: too long at full size, yet at the tick
	// labels' size it fits into 137 with 4 pixels to spare at each end.
	ASSERT_LT(smallest, with.height() - 8);
	// the rows the title takes: those that differ from the chart without it, left of the tick labels
	int first = -1;
	int last = -1;
	for (int y = 0; y < with.height(); ++y) {
		bool differs = false;
		// Only the leftmost 30 columns are compared, and the scan of a row ends at its first
		// difference.
		for (int x = 0; x < 30 && !differs; ++x)
			differs = with.pixel(x, y) != without.pixel(x, y);
		if (!differs)
			continue;
		if (first < 0)
			first = y;
		last = y;
	}
	// (whole: off the edges, where a cut title ends, and no shorter than at the tick labels' size)
	EXPECT_GE(first, 4) << "cut at the top";
	// In an image 137 high the last title row may be 132, leaving 4 free rows below it.
	EXPECT_LE(last, with.height() - 5) << "cut at the bottom";
	// Allows a tenth less than the measured advance, as the ink of the first and last letters does
	// not fill it.
	EXPECT_GE(last - first + 1, 0.9 * smallest);
}


// a vertical title held to a short chart keeps its unit: the name gives up its end first
TEST_F(ChartWidget, AnElidedTitleKeepsItsUnit) {
	// All lengths are measured with the chart's own title font, since fixed pixel numbers would
	// depend on the fonts installed.
	const QFontMetricsF metrics(QVEXChartWidget().font());
	const QString title = "Time step size [h]";
	const double full = metrics.horizontalAdvance(title);
	const double unit = metrics.horizontalAdvance(" [h]");
	const double ellipsis = metrics.horizontalAdvance(QChar(0x2026));
	// The third member is the room given. Every text ends with an empty string, so the "no room
	// for the unit" row tests only the length here, and its missing unit is checked after the
	// loop.
	const struct { const char * name; QString title; double length; QString expectedEnd; } rows[] = {
		{ "fits", title, full, title },
		{ "the name cut", title, full - 10, QString(QChar(0x2026)) + " [h]" },
		{ "only an ellipsis beside the unit", title, unit + ellipsis + 1, QString(QChar(0x2026)) + " [h]" },
		{ "no room for the unit", title, unit - 1, QString() },
		{ "no unit", "Fails of the error test", 40, QString(QChar(0x2026)) },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.name);
		const QString text = QVEXChartWidget::elidedTitle(row.title, metrics, row.length);
		// Whatever is cut, the result must fit the length asked for.
		EXPECT_LE(metrics.horizontalAdvance(text), row.length) << text.toStdString();
		EXPECT_TRUE(text.endsWith(row.expectedEnd)) << text.toStdString();
	}
	// With one pixel less than the unit needs, the unit is dropped whole instead of being left in
	// part.
	EXPECT_EQ(QVEXChartWidget::elidedTitle(title, metrics, unit - 1).indexOf("[h]"), -1);
}
