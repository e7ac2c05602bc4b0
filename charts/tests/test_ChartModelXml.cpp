// The XML form of the chart models: what is written, what reads back, and the reader's errors.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include <tinyxml.h>

#include "GRAFO/LineSeriesContentModel.h"

using GRAFO::AbstractChartModel;
using GRAFO::AbstractCartesianChartModel;
using GRAFO::AbstractLineSeriesModel;
using GRAFO::LineSeriesContentModel;
using GRAFO::Marker;

namespace {

// Renders the model below a bare Chart element. The printer's indentation is fixed, so two results
// can be compared byte by byte. The returned string is a copy and outlives both the local element
// and the printer.
std::string xmlText(const AbstractChartModel & model) {
	TiXmlElement root("Chart");
	model.writeXML(&root);
	TiXmlPrinter printer;
	root.Accept(&printer);
	return printer.Str();
}

/*! Parses the text; the document owns the elements. */
const TiXmlElement * parse(TiXmlDocument & doc, const std::string & text) {
	// TinyXML copies what it needs into its nodes, so the text may be a temporary.
	doc.Parse(text.c_str());
	// Records a failure but does not stop, so after a syntax error the returned root may be null.
	EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
	return doc.RootElement();
}

/*! A chart element with the chart section holding the given children and axis section. */
std::string chartXml(const std::string & chartChildren, const std::string & axisChildren = std::string()) {
	return "<Chart><AxisProperties>" + axisChildren + "</AxisProperties><ChartProperties>" + chartChildren
		   + "</ChartProperties></Chart>";
}

} // namespace


// Values at their defaults are left out of the XML. What remains is one element per series record,
// the three axes with their index, and an empty legend.
TEST(ChartModelXml, FreshModelWritesOnlyTheSkeleton) {
	LineSeriesContentModel model;
	// Creates two series records, 0 and 1, that have no data behind them.
	model.beginInsertSeries(0, 1);
	model.endInsertSeries();
	EXPECT_EQ(xmlText(model),
			  "<Chart>\n"
			  "    <SeriesProperties>\n        <Series />\n        <Series />\n    </SeriesProperties>\n"
			  "    <AxisProperties>\n        <Axis index=\"0\" />\n        <Axis index=\"1\" />\n"
			  "        <Axis index=\"2\" />\n    </AxisProperties>\n"
			  "    <ChartProperties>\n        <Legend />\n    </ChartProperties>\n"
			  "</Chart>\n");

	// reading it back appends two default records and changes nothing else
	LineSeriesContentModel other;
	// Owns the elements that parse returns a pointer into, so it has to live until readXML is
	// done.
	TiXmlDocument doc;
	other.readXML(parse(doc, xmlText(model)));
	EXPECT_EQ(xmlText(other), xmlText(model));
}


// Numbers are written with two precisions. Axis limits get 17 significant digits and return
// exactly, while marker positions get six, so 0.1234567 comes back as 0.123457.
TEST(ChartModelXml, ValuesReadBackExactlyOrAsWritten) {
	LineSeriesContentModel model;
	model.setAxisData(0.1, 0, AbstractCartesianChartModel::AxisMaximum);
	model.setAxisData(true, 2, AbstractCartesianChartModel::AxisEnabled);
	// Written through axis 1 but kept in the record of axis 0, which is why the element turns up
	// there.
	model.setAxisData(6, 1, AbstractCartesianChartModel::AxisGridPenWidth);
	Marker m;
	m.m_xPos = 0.1234567;
	model.insertMarker(0, m);
	const std::string text = xmlText(model);
	EXPECT_NE(text.find("<Maximum>0.10000000000000001</Maximum>"), std::string::npos);
	EXPECT_NE(text.find("<Axis index=\"2\" enabled=\"true\" />"), std::string::npos);
	EXPECT_EQ(text.find("<GridPenWidth>6<"), text.rfind("<GridPenWidth>")); // only on index 0
	// Axis 0 has child elements and therefore an opening tag, whereas axis 2 above carries just an
	// attribute and closes itself.
	EXPECT_NE(text.find("<Axis index=\"0\">"), std::string::npos);

	LineSeriesContentModel other;
	TiXmlDocument doc;
	other.readXML(parse(doc, text));
	EXPECT_EQ(other.axisData(0, AbstractCartesianChartModel::AxisMaximum).toDouble(), 0.1);
	EXPECT_TRUE(other.axisData(2, AbstractCartesianChartModel::AxisEnabled).toBool());
	// The XML holds the role's value of 6, and the pen has half of it.
	EXPECT_DOUBLE_EQ(other.axisProperties(0).m_gridPen.widthF(), 3.0);
	ASSERT_EQ(other.markerCount(), 1);
	EXPECT_EQ(other.markerData(0, Marker::MarkerXPos).toDouble(), 0.123457);
}


// Fills a model with non-default values, writes it, reads it into a fresh model and writes that
// again. Equal texts prove that the reader loses nothing that was written, but a value the writer
// drops would be missing from both. The direct reads at the end cover that for a few delicate
// values.
TEST(ChartModelXml, FullModelRoundTripsByteIdentically) {
	LineSeriesContentModel model;
	model.beginInsertSeries(0, 1);
	model.endInsertSeries();
	AbstractLineSeriesModel::LineInformation li;
	// The literal is split after \x9f because the following e is a hex digit and would otherwise
	// be taken into the escape.
	li.m_title = QString::fromUtf8("Temperatur \xc3\xa4u\xc3\x9f" "en");
	li.m_pen = QPen(QBrush(QColor("#123456")), 3, Qt::DashLine);
	li.m_leftAxis = false;
	li.m_lineStyle = 2;
	li.m_markerStyle = 4;
	li.m_inverted = true;
	li.m_fitted = true;
	li.m_inLegend = false;
	li.m_markerSize = 7;
	li.m_markerFilled = false;
	li.m_markerColor = QColor("#ff0000");
	li.m_brush = QBrush(QColor("#00ff00"), Qt::Dense4Pattern);
	// Record 0 stays at its defaults, so its empty element has to be kept for these values to
	// return at position 1.
	model.setLineInformation(1, li);

	for (int pos = 0; pos < 3; ++pos) {
		// This is a copy. Nothing reaches the model until setAxisProperties is called at the end
		// of the loop body.
		AbstractCartesianChartModel::AxisProperties p = model.axisProperties(pos);
		p.m_enabled = pos != 1;
		p.m_logarithmic = true;
		p.m_autoscale = false;
		p.m_proportional = true;
		p.m_titleText = QString("Axis %1 [$unit]").arg(pos);
		p.m_titleFont = QFont("Helvetica", 13, QFont::Bold);
		p.m_labelFont = QFont("Helvetica", 7);
		p.m_labelHAlignment = 1;
		p.m_labelVAlignment = 0;
		p.m_labelRotation = 45;
		p.m_unit = ZEK::Unit(pos == 0 ? "h" : "C");
		// One third has no finite binary or decimal form, so the exact comparison below holds only
		// with enough digits in the text.
		p.m_maximum = 1.0 / 3.0;
		// Negative and small enough to be written with an exponent, which the reader must
		// understand too.
		p.m_minimum = -2.5e-7;
		p.m_maxMinorScale = 2;
		p.m_maxMajorScale = 4;
		p.m_gridVisible = false;
		// The same pens go to each position, so the result does not depend on which record the
		// writer takes them from.
		p.m_gridPen = QPen(QBrush(QColor("#abcdef")), 2.5, Qt::DashDotLine);
		p.m_minorGridVisible = false;
		p.m_minorGridPen = QPen(QBrush(QColor("#fedcba")), 0.5, Qt::SolidLine);
		p.m_titleSpacing = 12;
		p.m_labelSpacing = 3;
		p.m_dateTimeEnabled = true;
		// The milliseconds have to survive as well; the comparison after reading includes them.
		p.m_dateTimeZero = QDateTime(QDate(2020, 2, 29), QTime(12, 30, 15, 250), Qt::UTC);
		p.m_dateTimeSpec = 0;
		// Semicolons inside a format must not split it, so entry 3 is read back separately below.
		p.m_dateTimeFormats[3] = "hh;;mm";
		p.m_syncXAxis = true;
		model.setAxisProperties(pos, p);
	}
	Marker m;
	m.m_markerType = 1;
	m.m_xPos = 1.5;
	m.m_yPos = -3;
	m.m_xAxisID = 3;
	m.m_yAxisID = 1;
	// Contains characters that XML reserves, which have to be escaped on writing and decoded on
	// reading.
	m.m_label = "Frost <0 & \"cold\"";
	m.m_labelFont = QFont("Helvetica", 9, QFont::Bold);
	m.m_labelAlignment = Qt::AlignRight | Qt::AlignTop;
	m.m_labelOrientation = Qt::Horizontal;
	m.m_spacing = 3;
	m.m_pen = QPen(QBrush(QColor("#0000ff")), 2, Qt::DotLine);
	m.m_zOrder = 5;
	model.insertMarker(0, m);
	// A default marker behind the full one shows that values of the first do not leak into the
	// next when its elements are absent.
	model.insertMarker(1, Marker());

	const QFont font("Helvetica", 11, QFont::Bold);
	model.setChartData(QString("My chart"), AbstractChartModel::TitleText);
	model.setChartData(font, AbstractChartModel::TitleFont);
	model.setChartData(true, AbstractChartModel::AxisY2TitleInverted);
	model.setChartData(true, AbstractChartModel::AxisScalesInside);
	model.setChartData(false, AbstractChartModel::LegendVisible);
	model.setChartData(false, AbstractChartModel::LegendHasFrame);
	model.setChartData(int(AbstractChartModel::Inside), AbstractChartModel::LegendPositionRole);
	model.setChartData(5, AbstractChartModel::LegendAlignmentRole);
	model.setChartData(QSize(15, 25), AbstractChartModel::LegendOffset);
	model.setChartData(0.25, AbstractChartModel::LegendBackgroundTransparency);
	model.setChartData(QColor("#eeeeee"), AbstractChartModel::LegendBackgroundColor);
	model.setChartData(1, AbstractChartModel::LegendIconStyle);
	model.setChartData(33, AbstractChartModel::LegendIconWidth);
	model.setChartData(3, AbstractChartModel::LegendMaxColumns);
	model.setChartData(2, AbstractChartModel::LegendSpacing);
	model.setChartData(font, AbstractChartModel::LegendFont);
	model.setChartData(false, AbstractChartModel::ConstructionLinesVisible);
	model.setChartData(QPen(QBrush(QColor("#808000")), 4, Qt::DashLine), AbstractChartModel::ConstructionLinesPen);
	model.setChartData(true, AbstractChartModel::ShowCurrentTimePosition);

	const std::string first = xmlText(model);
	LineSeriesContentModel other;
	TiXmlDocument doc;
	// However many values the XML changes, a listener gets one announcement before the read and
	// one notice after it.
	QSignalSpy about(&other, &AbstractChartModel::modelAboutToBeChanged);
	QSignalSpy done(&other, &AbstractChartModel::modelChanged);
	other.readXML(parse(doc, first));
	EXPECT_EQ(about.count(), 1);
	EXPECT_EQ(done.count(), 1);
	EXPECT_EQ(xmlText(other), first);
	EXPECT_EQ(other.axisData(1, AbstractCartesianChartModel::AxisMaximum).toDouble(), 1.0 / 3.0);
	EXPECT_EQ(other.axisData(1, AbstractCartesianChartModel::AxisDateTimeZero).toDateTime(),
			  QDateTime(QDate(2020, 2, 29), QTime(12, 30, 15, 250), Qt::UTC));
	EXPECT_EQ(other.axisData(1, AbstractCartesianChartModel::AxisDateTimeFormats).toStringList()[3], QString("hh;;mm"));
	EXPECT_EQ(other.markerData(0, Marker::MarkerLabel).toString(), QString("Frost <0 & \"cold\""));
}


// Keywords are case-sensitive: Inside is accepted, inside is not. An unknown or empty keyword is
// no error but falls back to the bottom position with a warning.
TEST(ChartModelXml, LegendPositionKeywords) {
	for (const char * keyword : { "inside", "Middle", "" }) {
		SCOPED_TRACE(keyword);
		// Created anew for each keyword, so the expected single warning belongs to that keyword
		// alone.
		KorvinaTest::MessageRecorder rec;
		LineSeriesContentModel model;
		// Starts away from Bottom, so that the fallback can be told from a value the reader did
		// not touch.
		model.setChartData(int(AbstractChartModel::Top), AbstractChartModel::LegendPositionRole);
		TiXmlDocument doc;
		model.readXML(parse(doc, chartXml(std::string("<Legend><Position>") + keyword + "</Position></Legend>")));
		EXPECT_EQ(model.chartData(AbstractChartModel::LegendPositionRole).toInt(), int(AbstractChartModel::Bottom));
		ASSERT_EQ(rec.count(ZEK::MessageType::Warning), 1);
		EXPECT_EQ(rec.m_entries[0].msg, "Unknown keyword for legend position in 'Position' tag: " + std::string(keyword)
				  + ". Bottom position will be used instead.");
		EXPECT_EQ(rec.m_entries[0].fid, "[AbstractChartModel::readXML]");
	}
	LineSeriesContentModel model;
	TiXmlDocument doc;
	model.readXML(parse(doc, chartXml("<Legend><Position>Inside</Position></Legend>")));
	EXPECT_EQ(model.chartData(AbstractChartModel::LegendPositionRole).toInt(), int(AbstractChartModel::Inside));
}


// An exception gathers messages on its way out. The oldest names the offending value or attribute,
// the newest names the section and the function that was reading it.
TEST(ChartModelXml, ReaderErrorsAreWrappedPerSection) {
	// newest joins the message and its function with a bar, oldest is the bare message text.
	struct Case {
		std::string xml;
		std::string newest;
		std::string oldest;
	};
	const std::vector<Case> cases = {
		{ chartXml("<Legend visible=\"yes\" />"),
		  "Error reading chart settings.|[AbstractChartModel::readXML]", "Could not convert 'yes' into bool." },
		{ chartXml("", "<Axis><Maximum>1</Maximum></Axis>"),
		  "Error reading axis data.|[AbstractCartesianChartModel::readXML]",
		  "Missing attribute 'index' in 'Axis' element." },
		{ chartXml("", "<Axis index=\"1\"><ZEK:Unit name=\"AxisUnit\">furlong</ZEK:Unit></Axis>"),
		  "Error reading axis data.|[AbstractCartesianChartModel::readXML]", "Unit 'furlong' not found." },
		{ "<Chart><MarkerProperties><Marker><XPos>left</XPos></Marker></MarkerProperties></Chart>",
		  "Error reading marker data.|[AbstractCartesianChartModel::readXML]", "Could not convert 'left' into value." },
		{ "<Chart><SeriesProperties><Series inverted=\"2\" /></SeriesProperties></Chart>",
		  "Error reading chart series.|[AbstractLineSeriesModel::readXML]", "Could not convert '2' into bool." },
		// colours that are none are refused, not kept and written back as black
		{ "<Chart><SeriesProperties><Series><PenColor>#12345</PenColor></Series></SeriesProperties></Chart>",
		  "Error reading chart series.|[AbstractLineSeriesModel::readXML]", "Could not convert '#12345' into color." },
		{ chartXml("", "<Axis index=\"0\"><GridPenColor>reddish</GridPenColor></Axis>"),
		  "Error reading axis data.|[AbstractCartesianChartModel::readXML]", "Could not convert 'reddish' into color." },
		{ chartXml("<Legend><BackgroundColor>#ff00zz</BackgroundColor></Legend>"),
		  "Error reading chart settings.|[AbstractChartModel::readXML]", "Could not convert '#ff00zz' into color." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.xml);
		LineSeriesContentModel model;
		QSignalSpy announced(&model, &AbstractChartModel::modelAboutToBeChanged);
		QSignalSpy done(&model, &AbstractChartModel::modelChanged);
		TiXmlDocument doc;
		const TiXmlElement * root = parse(doc, c.xml);
		EXPECT_EQ(KorvinaTest::thrownMessage([&] { model.readXML(root); }), c.newest);
		// Reads a second time to get hold of the exception itself, because thrownMessage above
		// returns just its newest message.
		try {
			model.readXML(root);
		}
		catch (const ZEK::Exception & ex) {
			EXPECT_EQ(KorvinaTest::messages(ex).front(), c.oldest);
		}
		// Both failed reads are counted by both spies. A reader that throws between the two
		// signals would leave listeners waiting for the end of a change, so modelChanged has to be
		// sent on the error path too.
		EXPECT_EQ(done.count(), announced.count()) << "every announced change is closed";
	}
}


// Odd axis values that are tolerated without an exception. The axes come in the order 1, 0, 2, 3
// to show that the index attribute decides, not the place in the file.
TEST(ChartModelXml, LenientAxisValues) {
	KorvinaTest::MessageRecorder rec;
	LineSeriesContentModel model;
	model.setAxisData(5.0, 1, AbstractCartesianChartModel::AxisMinimum);
	TiXmlDocument doc;
	model.readXML(parse(doc, chartXml("",
		"<Axis index=\"1\"><Maximum>7</Maximum><DateTimeZero>0</DateTimeZero>"
		"<DateTimeFormats>a\nb</DateTimeFormats></Axis>"
		"<Axis index=\"0\"><DateTimeZero>Sat Mar 6 14:00:00 2021</DateTimeZero><GridPenWidth>6</GridPenWidth></Axis>"
		"<Axis index=\"2\"><DateTimeZero>soon</DateTimeZero><GridPenColor>#ff0000</GridPenColor></Axis>"
		"<Axis index=\"3\"><Maximum>9</Maximum></Axis>")));
	EXPECT_EQ(model.axisData(1, AbstractCartesianChartModel::AxisMaximum).toDouble(), 7.0);
	// The minimum of 5 set before reading is gone: an element that is absent resets its value to
	// the default and does not keep the old one.
	EXPECT_EQ(model.axisData(1, AbstractCartesianChartModel::AxisMinimum).toDouble(), 0.0);
	// A plain 0 is read as the Unix epoch, while the date in text form below is taken as UTC.
	EXPECT_EQ(model.axisData(1, AbstractCartesianChartModel::AxisDateTimeZero).toDateTime(),
			  QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
	EXPECT_EQ(model.axisData(0, AbstractCartesianChartModel::AxisDateTimeZero).toDateTime(),
			  QDateTime(QDate(2021, 3, 6), QTime(14, 0), Qt::UTC));
	// Text that is no date gives the default zero point, and does so without a warning.
	EXPECT_EQ(model.axisData(2, AbstractCartesianChartModel::AxisDateTimeZero).toDateTime(),
			  QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
	// Two formats instead of eight are not taken over; the full list stays and one warning is
	// recorded.
	EXPECT_EQ(model.axisData(1, AbstractCartesianChartModel::AxisDateTimeFormats).toStringList().size(), 8);
	EXPECT_DOUBLE_EQ(model.axisProperties(0).m_gridPen.widthF(), 3.0);
	// The colour stood in the element of axis 2 but lands in the shared pen of axis 0. It must not
	// reset the width that the element of axis 0 set before.
	EXPECT_EQ(model.axisProperties(0).m_gridPen.color(), QColor(Qt::red));
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning), 2); // eight formats; index 3
}


// Unlike a bad colour or bool, a marker size that is no number raises no error and becomes 6.
TEST(ChartModelXml, MarkerSizeThatIsNoNumberGivesSix) {
	LineSeriesContentModel model;
	TiXmlDocument doc;
	model.readXML(parse(doc, "<Chart><SeriesProperties><Series><MarkerSize>big</MarkerSize></Series>"
							 "</SeriesProperties></Chart>"));
	model.beginInsertSeries(1, 1); // a data-less record is readable through the base
	model.endInsertSeries();
	// The qualified name bypasses the override in LineSeriesContentModel and reads the stored
	// record directly, since no data set belongs to this series.
	EXPECT_EQ(model.AbstractLineSeriesModel::seriesData(0, AbstractLineSeriesModel::SeriesMarkerSize).toUInt(), 6u);
}
