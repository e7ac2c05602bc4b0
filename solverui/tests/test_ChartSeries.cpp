/*
 * Checks a single chart series without a chart around it: attaching arrays, default identity,
 * painting, and reading and writing its XML element. Since styles can be set only through XML, the
 * painting tests build their series with a helper that feeds it a small element. They then draw on
 * a white image and look for pixels that are no longer white, with some tolerance for rounding.
 * Default IDs come from a counter shared by the whole process, so no test may rely on a fixed
 * starting number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <SolverUI/QVEXDefaultChartSeries.h>

#include "test_ChartTestSupport.h"

using ChartTest::inkCount;
using ChartTest::inkNear;

namespace {

// The two special values are treated differently: one NaN makes setData() refuse the whole data
// set, while an infinity is accepted and left out later when painting.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

class ChartSeries : public ::testing::Test {
protected:
	static void SetUpTestSuite() { ChartTest::ensureApplication(); }
};

/*! A default series styled by a series element (the series offers no style setters). */
std::unique_ptr<QVEXDefaultChartSeries> styledSeries(const QString & attributes, const QString & color = "255 0 0") {
	// Constructing the series also takes a number from the shared counter, so each call moves the
	// default ID of later series.
	auto s = std::make_unique<QVEXDefaultChartSeries>();
	QDomDocument doc;
	doc.setContent(QString("<QVEXDefaultChartSeries %1><Color>%2</Color></QVEXDefaultChartSeries>")
		.arg(attributes, color));
	s->readXML(doc.documentElement());
	return s;
}

/*! Paints the series on a white 100 x 100 image whose values run 0..100 in x and y (y up). */
QImage painted(QVEXDefaultChartSeries & s) {
	QImage img(100, 100, QImage::Format_RGB32);
	// A new QImage has undefined content, and the ink checks compare against white.
	img.fill(Qt::white);
	QPainter p(&img);
	// Size and value range are both 100, so one unit is one pixel. With y pointing up, the value
	// 50 falls on row 100 - 50 = 50.
	s.paint(p, QSizeF(100, 100), QRectF(0, 0, 100, 100));
	return img;
}

} // namespace


TEST_F(ChartSeries, AttachingDataChecksForNaNAndComputesTheExtent) {
	struct Case {
		const char *		name;
		std::vector<double>	x;
		std::vector<double>	y;
		// The marker is -2 because -1 is itself a tested input, the negative count.
		int					count;		// passed to setData; -2 passes the vector size
		int					expectedCount;
		double				xMin, xMax, yMin, yMax;
		const char *		message;	// expected debug output, or null
	};
	const Case cases[] = {
		{ "nothing", {}, {}, 0, 0, 0, 1, 0, 1, nullptr },
		{ "three points", { 3, 1, 2 }, { -1, 5, 4 }, -2, 3, 1, 3, -1, 5, nullptr },
		{ "count below the array length", { 3, 1, 2 }, { -1, 5, 40 }, 2, 2, 1, 3, -1, 5, nullptr },
		{ "NaN y", { 1, 2, 3 }, { 1, NaN, 3 }, -2, 0, 0, 1, 0, 1, "Invalid y data at index 1" },
		{ "NaN x", { 1, 2, NaN }, { 1, 2, 3 }, -2, 0, 0, 1, 0, 1, "Invalid x data at index 2" },
		{ "x before y of one index", { 1, NaN, 3 }, { 1, NaN, 3 }, -2, 0, 0, 1, 0, 1, "Invalid x data at index 1" },
		{ "first index wins", { 1, 2, NaN }, { NaN, 2, 3 }, -2, 0, 0, 1, 0, 1, "Invalid y data at index 0" },
		{ "infinity enters the extent", { 1, 2 }, { -Inf, 3 }, -2, 2, 1, 2, -Inf, 3, nullptr },
		{ "negative count", { 1, 2 }, { 1, 2 }, -1, 0, 0, 1, 0, 1, nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QVEXDefaultChartSeries s;
		// a series with earlier data shows that a bad attachment also drops the old view
		const double oldX[] = { 7, 8 }, oldY[] = { 9, 10 };
		// With no data the extent is 0..1 in both directions, just as in a new series. Only
		// earlier data with another extent, here 7..8 and 9..10, can show that a refused call
		// resets it.
		s.setData(2, oldX, oldY);
		// Created after the first setData(), so it records just the call under test.
		ChartTest::QtMessages messages;
		const int count = c.count == -2 ? static_cast<int>(c.x.size()) : c.count;
		// An empty vector may return any pointer from data(), so null is passed explicitly.
		s.setData(count, c.x.empty() ? nullptr : c.x.data(), c.y.empty() ? nullptr : c.y.data());
		EXPECT_EQ(s.pointCount(), c.expectedCount);
		// Exact comparison is fine here: the extent consists of unchanged input values or of 0 and
		// 1. In the shortened case the 40 lies beyond the count of 2, so the largest y stays 5.
		EXPECT_EQ(s.xMin(), c.xMin);
		EXPECT_EQ(s.xMax(), c.xMax);
		EXPECT_EQ(s.yMin(), c.yMin);
		EXPECT_EQ(s.yMax(), c.yMax);
		if (c.expectedCount == 0) {
			EXPECT_EQ(s.xValues(), nullptr);
			EXPECT_EQ(s.yValues(), nullptr);
		}
		else {
			// a view of the caller's arrays, not a copy
			EXPECT_EQ(s.xValues(), c.x.data());
			EXPECT_EQ(s.yValues(), c.y.data());
		}
		if (c.message == nullptr) {
			EXPECT_TRUE(messages.m_debug.isEmpty()) << ChartTest::str(messages.m_debug.join('|'));
		}
		else {
			// Exactly one message is expected, so the check has to stop at the first NaN, going by
			// index and taking x before y.
			EXPECT_EQ(messages.m_debug, QStringList(c.message));
		}
	}
}


TEST_F(ChartSeries, DefaultSeriesTakeIDNameAndColourFromOneProcessWideCounter) {
	const char * table[] = { "lightslategray", "blue", "forestgreen", "palevioletred", "olive",
							 "cyan", "magenta", "goldenrod", "chocolate", "blueviolet",
							 "teal", "darkred", "darksalmon", "gold", "grey",
							 "khaki", "tomato", "purple", "mediumslateblue", "palegreen" };
	// Twenty-one series are one more than the table has colours, so the last must repeat the
	// first.
	std::vector<std::unique_ptr<QVEXDefaultChartSeries> > series;
	for (int i = 0; i < 21; ++i)
		series.push_back(std::make_unique<QVEXDefaultChartSeries>());
	// Tests run earlier in this process may have created series, so all expectations are relative
	// to this ID.
	const int first = series.front()->ID();
	for (int i = 0; i < 21; ++i) {
		const QVEXDefaultChartSeries & s = *series[static_cast<size_t>(i)];
		SCOPED_TRACE(i);
		EXPECT_EQ(s.ID(), first + i);
		// The name counts from 1 and the ID from 0. The colour is the ID modulo 20: ID 23 would be
		// named "Data series 24" and take entry 3, palevioletred.
		EXPECT_EQ(s.name(), QString("Data series %1").arg(first + i + 1));
		EXPECT_EQ(s.color(), QColor(table[(first + i) % 20]));
		EXPECT_EQ(s.pointCount(), 0);
		EXPECT_EQ(s.xMax(), 1);
		EXPECT_EQ(s.yMax(), 1);
	}
	// after 20 series the colours start again
	EXPECT_EQ(series[20]->color(), series[0]->color());
	if (first == 0) {
		// the first series of a fresh process
		EXPECT_EQ(series[20]->ID(), 20);
		EXPECT_EQ(series[20]->name(), "Data series 21");
		EXPECT_EQ(series[20]->color(), QColor("lightslategray"));
	}
}


TEST_F(ChartSeries, SetIDSignalsOnlyAChange) {
	QVEXDefaultChartSeries s;
	QSignalSpy spy(&s, SIGNAL(changed()));
	s.setID(s.ID());
	EXPECT_EQ(spy.count(), 0);
	s.setID(s.ID() + 5);
	EXPECT_EQ(spy.count(), 1);
}


TEST_F(ChartSeries, PaintingFollowsTypeStyleAndMarker) {
	const double x[] = { 10, 90 };
	const double y[] = { 50, 50 };		// a horizontal segment along pixel row 50
	struct Case {
		const char *	name;
		QString			attributes;
		int				points;
		bool			line;			// the middle of the segment is drawn
		bool			markerAtStart;	// ink 4 pixels above the first point
		// The row is counted from x = 12 to 88, which is 77 pixels. A solid line may therefore
		// miss two at most, while a dashed one must leave at least seven blank. Markers alone may
		// leave a few pixels where their inner edges cross the row.
		int				minRowInk, maxRowInk;	// ink along row 50 between the points' x
	};
	const Case cases[] = {
		{ "solid line", "SeriesType='0' LineStyle='0'", 2, true, false, 75, 81 },
		{ "dashed line", "SeriesType='0' LineStyle='1'", 2, true, false, 30, 70 },
		{ "unknown line style draws solid", "SeriesType='0' LineStyle='9'", 2, true, false, 75, 81 },
		{ "squares only", "SeriesType='1' MarkerStyle='1' MarkerSize='9'", 2, false, true, 0, 10 },
		{ "lines and circles", "SeriesType='2' MarkerStyle='0' MarkerSize='9'", 2, true, true, 75, 81 },
		{ "unknown marker style: lines only", "SeriesType='2' MarkerStyle='7' MarkerSize='9'", 2, true, false, 75, 81 },
		{ "one point draws nothing", "SeriesType='2' MarkerStyle='1' MarkerSize='9'", 1, false, false, 0, 0 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		auto s = styledSeries(c.attributes);
		s->setData(c.points, x, y);
		const QImage img = painted(*s);
		EXPECT_EQ(inkNear(img, 50, 50), c.line);
		// A marker of size 9 reaches 4.5 pixels above row 50, to 45.5, so its edge may be drawn on
		// row 45 or 46. The radius of 0 keeps the line itself from counting.
		EXPECT_EQ(inkNear(img, 10, 46, 0) || inkNear(img, 10, 45, 0), c.markerAtStart);
		const int rowInk = inkCount(img, 12, 50, 88, 50);
		EXPECT_GE(rowInk, c.minRowInk);
		EXPECT_LE(rowInk, c.maxRowInk);
		if (c.points == 1) {
			// A single point leaves the whole image blank, even though markers are switched on.
			EXPECT_EQ(inkCount(img, 0, 0, 99, 99), 0);
		}
		// pen colour of the series
		for (int i = 12; i <= 88; ++i) {
			// The first drawn pixel must be exactly the series colour, so a blended edge pixel
			// would fail. If the row is blank, nothing is compared.
			if (img.pixelColor(i, 50) != QColor(Qt::white)) {
				EXPECT_EQ(img.pixelColor(i, 50), QColor(255, 0, 0));
				break;
			}
		}
	}
}


// The triangle's base follows from its height: half of it is 10 / sqrt(3), about 5.8, which gives
// 44.2 and 55.8 around x = 50.
TEST_F(ChartSeries, MarkerShapesAreOutlinesCentredOnThePoint) {
	struct Case {
		const char *		name;
		int					style;
		int					size;
		std::vector<QPoint>	inked;		// pixels near which the marker has ink
		std::vector<QPoint>	blank;		// pixels without ink (within 1 pixel)
	};
	// marker of size 10 at (50, 50): half size 5
	const Case cases[] = {
		{ "circle", 0, 10, { {50, 45}, {45, 50}, {55, 50}, {50, 55} }, { {50, 50}, {45, 45} } },
		{ "square", 1, 10, { {45, 45}, {55, 55}, {45, 55} }, { {50, 50} } },
		{ "diamond", 2, 10, { {45, 50}, {50, 45}, {55, 50}, {50, 55} }, { {50, 50}, {45, 45}, {55, 55} } },
		// triangle of height 10: apex (50, 45), base from (44.2, 55) to (55.8, 55)
		{ "triangle", 3, 10, { {50, 45}, {50, 55}, {44, 55}, {56, 55} }, { {50, 50}, {44, 46}, {56, 46} } },
		{ "size below 2 draws size 1", 1, 0, { {50, 50} }, { {47, 47}, {53, 53} } },
		{ "unknown style draws nothing", 7, 10, {}, { {50, 45}, {45, 50}, {50, 50} } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		auto s = styledSeries(QString("MarkerStyle='%1' MarkerSize='%2'").arg(c.style).arg(c.size));
		QImage img(100, 100, QImage::Format_RGB32);
		img.fill(Qt::white);
		{
			// The inner block ends the painter before the image is examined.
			QPainter p(&img);
			// drawMarker() is called directly here, without paint(), so the test provides the pen.
			p.setPen(Qt::black);
			s->drawMarker(p, 50, 50);
		}
		for (const QPoint & q : c.inked)
			EXPECT_TRUE(inkNear(img, q.x(), q.y())) << q.x() << "," << q.y();
		// A blank centre shows that the shape is an outline and not filled; blank corners tell the
		// circle and the diamond from a square.
		for (const QPoint & q : c.blank)
			EXPECT_FALSE(inkNear(img, q.x(), q.y())) << q.x() << "," << q.y();
		if (c.size < 2) {
			// A square outline of size 1 touches at most 2 x 2 pixels.
			EXPECT_LE(inkCount(img, 40, 40, 60, 60), 4);
		}
	}
}


TEST_F(ChartSeries, NonFinitePointsAreLeftOutOfTheDrawing) {
	// an infinite value keeps its neighbours' segments away, the rest is drawn
	const double x[] = { 10, 50, 60, 90 };
	// The infinite second point removes the segments from 10 to 50 and from 50 to 60, so x = 30 is
	// blank. The segment from 60 to 90 remains, and x = 75 lies on it.
	const double y[] = { 50, Inf, 50, 50 };
	auto s = styledSeries("SeriesType='2' MarkerStyle='1' MarkerSize='5'");
	s->setData(4, x, y);
	const QImage img = painted(*s);
	EXPECT_FALSE(inkNear(img, 30, 50));
	EXPECT_TRUE(inkNear(img, 75, 50));
	// The first point loses its segment but keeps its marker, whose top edge is 2.5 pixels above
	// row 50.
	EXPECT_TRUE(inkNear(img, 10, 48));
}


TEST_F(ChartSeries, ElementRoundTripAndPartialReading) {
	QDomDocument doc;
	// The colour text mixes a line break with single and double spaces: any run of whitespace
	// separates the numbers, and writing brings it back to single spaces.
	doc.setContent(QString(
		"<QVEXDefaultChartSeries SeriesType='2' LineStyle='3' MarkerStyle='2' MarkerSize='7'>"
		"<QVEXAbstractChartSeries ID='12' XAxis='1' YAxis='0'><Name>Convergence fails</Name></QVEXAbstractChartSeries>"
		"<Color> 10\n20  30 </Color>"
		"</QVEXDefaultChartSeries>"));
	QVEXDefaultChartSeries s;
	ASSERT_TRUE(s.readXML(doc.documentElement()));
	EXPECT_EQ(s.seriesType(), 2);
	EXPECT_EQ(s.lineStyle(), 3);
	EXPECT_EQ(s.markerStyle(), 2);
	EXPECT_EQ(s.markerSize(), 7);
	EXPECT_EQ(s.ID(), 12);
	EXPECT_EQ(s.xAxis(), 1);
	EXPECT_EQ(s.yAxis(), 0);
	EXPECT_EQ(s.name(), "Convergence fails");
	EXPECT_EQ(s.color(), QColor(10, 20, 30));

	QDomDocument out;
	QDomElement root = out.createElement("List");
	out.appendChild(root);
	s.writeXML(out, root);
	const QDomElement e = root.firstChildElement();
	EXPECT_EQ(e.tagName(), "QVEXDefaultChartSeries");
	EXPECT_EQ(e.attribute("SeriesType"), "2");
	EXPECT_EQ(e.attribute("LineStyle"), "3");
	EXPECT_EQ(e.attribute("MarkerStyle"), "2");
	EXPECT_EQ(e.attribute("MarkerSize"), "7");
	EXPECT_EQ(e.firstChildElement().tagName(), "QVEXAbstractChartSeries");
	EXPECT_EQ(e.firstChildElement().attribute("ID"), "12");
	EXPECT_EQ(e.firstChildElement().attribute("XAxis"), "1");
	EXPECT_EQ(e.firstChildElement().firstChildElement("Name").text(), "Convergence fails");
	EXPECT_EQ(e.firstChildElement().nextSiblingElement().tagName(), "Color");
	EXPECT_EQ(e.firstChildElement("Color").text(), "10 20 30");

	// an element holding only some values changes only those; a missing colour number counts as 0
	QDomDocument partial;
	partial.setContent(QString("<QVEXDefaultChartSeries MarkerSize='3'><Color>1 2</Color></QVEXDefaultChartSeries>"));
	// The result is not checked, as the values below show what was read: the size and colour
	// change, the rest stays from the first element.
	s.readXML(partial.documentElement());
	EXPECT_EQ(s.markerSize(), 3);
	EXPECT_EQ(s.seriesType(), 2);
	EXPECT_EQ(s.ID(), 12);
	EXPECT_EQ(s.name(), "Convergence fails");
	EXPECT_EQ(s.color(), QColor(1, 2, 0));
}


TEST_F(ChartSeries, DefaultColourIsWrittenAsRedGreenBlue) {
	QVEXDefaultChartSeries s;
	QDomDocument doc;
	QDomElement root = doc.createElement("List");
	doc.appendChild(root);
	s.writeXML(doc, root);
	// The colour is looked up by ID, so the test works at any state of the counter. The document
	// holds the numbers and not the colour's name.
	const QColor c = QVEXDefaultChartSeries::defaultColor(s.ID());
	EXPECT_EQ(root.firstChildElement().firstChildElement("Color").text(),
		QString("%1 %2 %3").arg(c.red()).arg(c.green()).arg(c.blue()));
	EXPECT_EQ(QVEXDefaultChartSeries::defaultColor(0), QColor(119, 136, 153));
}


TEST_F(ChartSeries, ReadingANewAxisAssignmentSignalsIt) {
	QVEXDefaultChartSeries s;
	QSignalSpy spy(&s, &QVEXAbstractChartSeries::axisChanged);
	QDomDocument doc;
	doc.setContent(QString("<QVEXAbstractChartSeries YAxis='0'/>"));
	// The qualified call runs the base class version directly, since the element given is the
	// nested base class one and not that of the concrete series.
	s.QVEXAbstractChartSeries::readXML(doc.documentElement());
	// A new series already has Y axis 0, so reading 0 changes nothing and must stay silent.
	EXPECT_EQ(spy.count(), 0);
	doc.setContent(QString("<QVEXAbstractChartSeries YAxis='1'/>"));
	s.QVEXAbstractChartSeries::readXML(doc.documentElement());
	EXPECT_EQ(spy.count(), 1);
	EXPECT_EQ(s.yAxis(), 1);
}
