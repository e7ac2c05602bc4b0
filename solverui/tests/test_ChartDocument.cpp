/*
 * Checks the XML text in which a chart stores its settings, written by chartSettings() and read
 * back by setChartSettings(). The tests first take a written document apart element by element,
 * then read one into a fresh chart, into a chart that already holds series, and from fragments,
 * malformed text and extreme numbers. Two helpers carry this: one wraps attributes and content in
 * the expected root and chart elements, the other parses a text and returns its chart element. The
 * fixture has to create the application object first, because Qt widgets cannot exist without one.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QDomDocument>
#include <QSignalSpy>

#include <SolverUI/QVEXChartAxis.h>
#include <SolverUI/QVEXChartWidget.h>
#include <SolverUI/QVEXDefaultChartSeries.h>

#include "test_ChartTestSupport.h"

namespace {

class ChartDocument : public ::testing::Test {
protected:
	static void SetUpTestSuite() { ChartTest::ensureApplication(); }
};

/*! A document with the given content of the 'QVEXChart' element and its attributes. */
QString chartDocument(const QString & attributes, const QString & content) {
	// The two-argument arg() replaces both places in one pass, so a percent sign with a digit
	// inside the attributes would not be taken for a place marker.
	return QString("<QVEXChartDocument><QVEXChart %1>%2</QVEXChart></QVEXChartDocument>").arg(attributes, content);
}

// The caller supplies the document, so it stays alive while the returned element is used. The
// element is null if the text does not parse or has no chart element; a parse failure is recorded
// but does not stop the test.
QDomElement chartElement(const QString & text, QDomDocument & doc) {
	EXPECT_TRUE(doc.setContent(text));
	return doc.documentElement().firstChildElement("QVEXChart");
}

} // namespace


TEST_F(ChartDocument, WritesTheWholeConfiguration) {
	QVEXChartWidget chart;
	chart.setMarginLeft(70);
	// Showing this axis also changes the right margin, which the test never sets itself. Left and
	// Right both end up as 70 below, but Left comes from the setter above and Right from this
	// call.
	chart.setY2AxisVisible(true);
	chart.setMarginBottom(44);
	chart.y1Axis()->setLabel("Time step size [s]");
	chart.y1Axis()->setNumberFormat('f');
	chart.y1Axis()->setPrecision(0);
	QVEXDefaultChartSeries * a = new QVEXDefaultChartSeries;
	QVEXDefaultChartSeries * b = new QVEXDefaultChartSeries;
	// The IDs are added in descending order, 9 before 4, so the ascending order expected in the
	// document cannot come from the order of insertion.
	a->setID(9);
	b->setID(4);
	chart.addSeries(a);
	chart.addSeries(b);

	const QString text = chart.chartSettings();
	EXPECT_FALSE(text.startsWith("<?xml"));
	QDomDocument doc;
	const QDomElement e = chartElement(text, doc);
	EXPECT_EQ(doc.documentElement().tagName(), "QVEXChartDocument");
	ASSERT_FALSE(e.isNull());
	EXPECT_EQ(e.attribute("X2AxisVisible"), "0");
	EXPECT_EQ(e.attribute("Y2AxisVisible"), "1");

	// children in their fixed order, series by ascending ID
	QStringList children;
	// Axis elements share one tag name, so they are listed by their Name attribute and the others
	// by tag. One comparison then covers order, names and the absence of extra children.
	for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
		children << (c.tagName() == "QVEXChartAxis" ? c.attribute("Name") : c.tagName());
	EXPECT_EQ(children, QStringList({ "X1 Axis", "Y1 Axis", "X2 Axis", "Y2 Axis", "ChartSeriesList", "AxisLabelFont",
									  "TickLabelFont", "Margins" }));
	const QDomElement list = e.firstChildElement("ChartSeriesList");
	QStringList ids;
	// The ID is an attribute of the nested base class element, one level below the element of the
	// concrete series.
	for (QDomElement s = list.firstChildElement(); !s.isNull(); s = s.nextSiblingElement())
		ids << s.firstChildElement("QVEXAbstractChartSeries").attribute("ID");
	EXPECT_EQ(ids, QStringList({ "4", "9" }));

	// automatic axes carry neither range nor tick step
	for (QDomElement c = e.firstChildElement("QVEXChartAxis"); !c.isNull(); c = c.nextSiblingElement("QVEXChartAxis")) {
		EXPECT_EQ(c.attribute("AutomaticScaling"), "1");
		EXPECT_FALSE(c.hasAttribute("Min"));
		EXPECT_FALSE(c.hasAttribute("Max"));
		EXPECT_FALSE(c.hasAttribute("TickStep"));
	}
	// The second axis element is Y1, by the order checked above.
	const QDomElement y1 = e.firstChildElement("QVEXChartAxis").nextSiblingElement("QVEXChartAxis");
	EXPECT_EQ(y1.attribute("NumberFormat"), "f");
	// A precision of 0 has to appear as a value of its own and not be dropped as if it were unset.
	EXPECT_EQ(y1.attribute("Precision"), "0");
	EXPECT_EQ(y1.firstChildElement("Label").text(), "Time step size [s]");

	EXPECT_EQ(e.firstChildElement("AxisLabelFont").text(), chart.font().toString());
	EXPECT_EQ(e.firstChildElement("TickLabelFont").text(), chart.tickLabelFont().toString());
	const QDomElement m = e.firstChildElement("Margins");
	EXPECT_EQ(m.attribute("Left"), "70");
	EXPECT_EQ(m.attribute("Right"), "70");	// raised when the secondary Y axis was shown
	EXPECT_EQ(m.attribute("Top"), "30");
	EXPECT_EQ(m.attribute("Bottom"), "44");
}


TEST_F(ChartDocument, RoundTripIntoAFreshChart) {
	QVEXChartWidget source;
	source.setX2AxisVisible(true);
	// The top margin is set after the secondary X axis is shown, because showing that axis raises
	// the margin to 50 and would overwrite the 12.
	source.setMarginTop(12);
	source.setMarginRight(33);
	// An axis with automatic scaling writes no Min or Max, so scaling must be off for the range to
	// reach the document.
	source.x1Axis()->setAutomaticScaling(false);
	// Seven digits are one more than the document keeps: 1234567 is written as 1.23457e+06 and
	// comes back as 1234570, and 2345678 comes back as 2345680.
	source.x1Axis()->setRange(1234567, 2345678);
	source.y2Axis()->setLabel("Fails");
	source.y2Axis()->setPrecision(0);
	QVEXDefaultChartSeries * s = new QVEXDefaultChartSeries;
	QDomDocument styleDoc;
	styleDoc.setContent(QString("<QVEXDefaultChartSeries SeriesType='2' MarkerStyle='3'>"
		"<QVEXAbstractChartSeries YAxis='1'><Name>Error test fails</Name></QVEXAbstractChartSeries>"
		"<Color>1 2 3</Color></QVEXDefaultChartSeries>"));
	s->readXML(styleDoc.documentElement());
	// The ID returned here finds the series again in the target, which is empty and so has no
	// reason to renumber it.
	const int id = source.addSeries(s);
	const QString text = source.chartSettings();
	EXPECT_TRUE(text.contains("Min=\"1.23457e+06\"")) << ChartTest::str(text);
	EXPECT_TRUE(text.contains("Max=\"2.34568e+06\"")) << ChartTest::str(text);

	QVEXChartWidget target;
	const QFont font = target.font();
	const QFont tickFont = target.tickLabelFont();
	target.setChartSettings(text);
	EXPECT_TRUE(target.x2AxisVisible());
	// The secondary Y axis stays hidden although its label and precision are in the document;
	// those are restored all the same.
	EXPECT_FALSE(target.y2AxisVisible());
	EXPECT_EQ(target.marginTop(), 12);
	EXPECT_EQ(target.marginRight(), 33);
	EXPECT_FALSE(target.x1Axis()->automaticScaling());
	EXPECT_EQ(target.x1Axis()->minimum(), 1234570);
	EXPECT_EQ(target.x1Axis()->maximum(), 2345680);
	EXPECT_EQ(target.y2Axis()->label(), "Fails");
	EXPECT_EQ(target.y2Axis()->precision(), 0);
	for (QVEXChartAxis * a : { target.x1Axis(), target.x2Axis(), target.y1Axis(), target.y2Axis() })
		EXPECT_TRUE(a->automaticTickStep());

	const QVEXDefaultChartSeries * read = qobject_cast<QVEXDefaultChartSeries *>(target.series(id));
	ASSERT_NE(read, nullptr);
	// With the chart as its QObject parent, the series read from the document is deleted together
	// with the chart.
	EXPECT_EQ(read->parent(), &target);
	EXPECT_EQ(read->name(), "Error test fails");
	EXPECT_EQ(read->yAxis(), 1);
	EXPECT_EQ(read->seriesType(), 2);
	EXPECT_EQ(read->markerStyle(), 3);
	EXPECT_EQ(read->color(), QColor(1, 2, 3));
	EXPECT_EQ(read->pointCount(), 0);		// the data is not part of the document

	// the fonts of a document are not applied
	EXPECT_EQ(target.font(), font);
	EXPECT_EQ(target.tickLabelFont(), tickFont);
	// and the target now writes what the source wrote, but for its own fonts
	EXPECT_EQ(target.chartSettings().section("<AxisLabelFont>", 0, 0), text.section("<AxisLabelFont>", 0, 0));
}


TEST_F(ChartDocument, ReadingAddsToTheSeriesHeld) {
	QVEXChartWidget source;
	QVEXDefaultChartSeries * zero = new QVEXDefaultChartSeries;
	zero->setID(0);
	source.addSeries(zero);
	QVEXDefaultChartSeries * five = new QVEXDefaultChartSeries;
	five->setID(5);
	source.addSeries(five);
	const QString text = source.chartSettings();

	// a chart holding ID 0: the document's 0 becomes 1, its 5 stays
	QVEXChartWidget target;
	QVEXDefaultChartSeries * own = new QVEXDefaultChartSeries;
	own->setID(0);
	target.addSeries(own);
	target.setChartSettings(text);
	// The series already held keeps its ID and its object; the incoming one is renumbered instead.
	EXPECT_EQ(target.series(0), own);
	ASSERT_NE(target.series(1), nullptr);
	ASSERT_NE(target.series(5), nullptr);
	EXPECT_EQ(target.series(1)->ID(), 1);

	// reading the same document again adds every series once more, above the largest ID
	target.setChartSettings(text);
	ASSERT_NE(target.series(6), nullptr);
	ASSERT_NE(target.series(7), nullptr);
	EXPECT_EQ(target.series(8), nullptr);
	QDomDocument doc;
	const QDomElement list = chartElement(target.chartSettings(), doc).firstChildElement("ChartSeriesList");
	// One own series plus two from each of the two readings.
	EXPECT_EQ(list.elementsByTagName("QVEXDefaultChartSeries").count(), 5);
}


TEST_F(ChartDocument, PartsOfADocument) {
	struct Case {
		const char *	name;
		QString			text;
		int				top, bottom, right;
		bool			x2Visible;
		QString			x1Label;
	};
	// Cases that change nothing show the defaults: margins of 30 at the top and 50 at the bottom
	// and right, no secondary X axis, and this label. The malformed text and the one with another
	// root ask for the secondary X axis, so reading them even partly would show up as a top margin
	// of 50.
	const QString defaultLabel = "Primary X-Axis";
	const Case cases[] = {
		{ "secondary X raises the top margin", chartDocument("X2AxisVisible='1'", ""), 50, 50, 50, true, defaultLabel },
		{ "a later Top sets it again", chartDocument("X2AxisVisible='1'", "<Margins Top='20'/>"), 20, 50, 50, true,
		  defaultLabel },
		{ "margins only where given", chartDocument("", "<Margins Bottom='60' Right='15'/>"), 30, 60, 15, false,
		  defaultLabel },
		{ "axis of unknown name", chartDocument("", "<QVEXChartAxis Name='X3 Axis'><Label>no</Label></QVEXChartAxis>"
		  "<QVEXChartAxis><Label>no</Label></QVEXChartAxis>"), 30, 50, 50, false, defaultLabel },
		{ "later axis element wins", chartDocument("", "<QVEXChartAxis Name='X1 Axis'><Label>one</Label></QVEXChartAxis>"
		  "<QVEXChartAxis Name='X1 Axis'><Label>two</Label></QVEXChartAxis>"), 30, 50, 50, false, "two" },
		{ "not XML", "<QVEXChartDocument><QVEXChart X2AxisVisible='1'>", 30, 50, 50, false, defaultLabel },
		{ "other root", "<Chart><QVEXChart X2AxisVisible='1'/></Chart>", 30, 50, 50, false, defaultLabel },
		{ "no chart element", "<QVEXChartDocument><Margins Top='5'/></QVEXChartDocument>", 30, 50, 50, false,
		  defaultLabel },
		{ "empty text", "", 30, 50, 50, false, defaultLabel },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		// A new chart for each case keeps the margins and labels of one document out of the next.
		QVEXChartWidget chart;
		chart.resize(400, 300);
		chart.setChartSettings(c.text);
		EXPECT_EQ(chart.marginTop(), c.top);
		EXPECT_EQ(chart.marginBottom(), c.bottom);
		EXPECT_EQ(chart.marginRight(), c.right);
		EXPECT_EQ(chart.x2AxisVisible(), c.x2Visible);
		EXPECT_EQ(chart.x1Axis()->label(), c.x1Label);
	}
}


TEST_F(ChartDocument, HostileValuesStayHarmless) {
	// The largest int leaves no room for numbering one above the largest ID, which is the usual
	// way out of a clash.
	const int MAX = std::numeric_limits<int>::max();
	const QString series = QString("<QVEXDefaultChartSeries><QVEXAbstractChartSeries ID='%1'/>"
		"<Color>300 -1 2</Color></QVEXDefaultChartSeries>").arg(MAX);
	QVEXChartWidget chart;
	chart.resize(400, 300);
	chart.show();
	// Recording starts before the document is read, so that warnings raised while reading the
	// colours are caught.
	ChartTest::QtMessages messages;
	chart.setChartSettings(chartDocument("", "<QVEXChartAxis Name='Y1 Axis' Precision='2000000000' Min='nan' "
		"Max='inf' AutomaticScaling='0'/><ChartSeriesList>" + series + series + "</ChartSeriesList>"
		"<Margins Left='-2000000000' Right='2000000000'/>"));
	// the largest ID is taken: the second series gets the lowest free one
	ASSERT_NE(chart.series(MAX), nullptr);
	ASSERT_NE(chart.series(0), nullptr);
	// The requested 2000000000 is limited to 99.
	EXPECT_EQ(chart.y1Axis()->precision(), 99);
	// an impossible range is drawn as 0..1
	EXPECT_EQ(chart.y1Axis()->minimum(), 0);
	EXPECT_EQ(chart.y1Axis()->maximum(), 1);
	// a colour outside 0..255 is invalid (Qt warns)
	EXPECT_FALSE(qobject_cast<QVEXDefaultChartSeries *>(chart.series(0))->color().isValid());
	// The recorder files all messages other than debug output under warnings, so this needs at
	// least one such message.
	EXPECT_FALSE(messages.m_warnings.isEmpty());
}
