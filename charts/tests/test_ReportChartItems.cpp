// The chart items of reports: sizes, the fixed look of their axes, lines and markers, axis ranges and
// units, drawing (upright and turned) and the document elements.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <KorvinaTest/ScratchDir.h>

#include <ZEK/Exception.h>

#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_symbol.h>

#include <cmath>
#include <vector>

#include "GRAFO/Chart.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/ReportFrameItemLineDataChart.h"
#include "GRAFO/ReportFrameItemTimeLineDataChart.h"
#include "GRAFO/ReportFrameItemTimeLineDataMultiChartVertical.h"
#include "TestUnitVector.h"

using GRAFO::AbstractCartesianChartModel;
using GRAFO::AbstractChartModel;
using GRAFO::AbstractLineSeriesModel;
using GRAFO::LineSeriesContentModel;
using GRAFO::ReportFrameItemLineDataChart;
using GRAFO::ReportFrameItemTimeLineDataChart;
using GRAFO::ReportFrameItemTimeLineDataMultiChartVertical;

namespace {

// Builds the chart items used in reports and follows their content from the calls of a report
// (addLine, setXAxis, setYAxis, setTitle) into the chart model, and from there into pixels. An
// item owns a chart and its model; the tests read settings back from the model, while drawing is
// checked on an image or on the PNG that appendDocumentElements delivers. Lines come before
// setYAxis, because an item without lines ignores the y range. The multi chart repeats this for
// several charts side by side, addressed by an index.
const int X = AbstractCartesianChartModel::XAxis;
const int Y = AbstractCartesianChartModel::YAxis;

// Midnight in UTC, as on the date-time axis. Local time would shift the expected limits by the
// time zone of the machine.
double msec(int year, int month, int day) {
	return static_cast<double>(QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
}

QVariant axis(const LineSeriesContentModel * model, int position, int role) {
	return model->axisData(position, role);
}

// Goes from the stored unit id to the unit's name, so that a failed comparison shows readable
// text.
QString unitName(const LineSeriesContentModel * model, int position) {
	return QString::fromStdString(ZEK::Unit(axis(model, position, AbstractCartesianChartModel::AxisUnit).toUInt()).name());
}

/*! A time-line item over x in hours, 600 x 300, without date-time axis. */
std::unique_ptr<ReportFrameItemTimeLineDataChart> plainItem() {
	// The item has no parent that would delete it, so it is handed out in a unique_ptr.
	return std::unique_ptr<ReportFrameItemTimeLineDataChart>(new ReportFrameItemTimeLineDataChart(
		nullptr, 600, false, 4, 2, "Time [$unit]", "Temperature [$unit]", true, 9, 300));
}

/*! Count of pixels in the column range [x0, x1) of the image that are not white. */
int inkInColumns(const QImage & image, int x0, int x1) {
	// Just the columns are limited, the rows run over the whole height. x1 is excluded, so
	// neighbouring ranges can share a border without counting a column twice; it must not exceed
	// the image width.
	int count = 0;
	for (int x = x0; x < x1; ++x)
		for (int y = 0; y < image.height(); ++y)
			if (QColor(image.pixel(x, y)) != QColor(Qt::white))
				++count;
	return count;
}

// If the bytes can't be decoded, the image stays null with size 0 x 0, and the size check of the
// caller fails.
QImage decodePng(const QByteArray & png) {
	QImage image;
	image.loadFromData(png, "PNG");
	return image;
}

} // namespace


TEST(ReportChartItems, SizesFollowWidthAndHeight) {
	// Width and height as passed in, then the chart size expected from them.
	struct Case { double width, height; int w, h; };
	for (const Case & c : std::vector<Case>{ { 800, 0, 800, 400 }, { 800, 9.9, 800, 400 }, { 800, 10, 800, 10 },
											 { 600.7, 250.9, 600, 250 } }) {
		SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
		// A height below 10 counts as not given and becomes half the width: 800 x 9.9 gives 800 x
		// 400, while 800 x 10 is taken as it is. Fractions are cut off, so 600.7 x 250.9 gives 600
		// x 250.
		ReportFrameItemTimeLineDataChart item(nullptr, c.width, false, 3, 7, "x", "y", true, 9, c.height);
		EXPECT_EQ(item.chart()->size(), QSize(c.w, c.h));
		EXPECT_EQ(item.currentRect(), QRectF(0, 0, c.w, c.h));
		// The whole rectangle is 10 higher than the chart, which leaves room below it.
		EXPECT_EQ(item.wholeRect(), QRectF(0, 0, c.w, c.h + 10));
		// The chart is a widget that gets drawn into the report; it must not appear as a window on
		// screen.
		EXPECT_FALSE(item.chart()->isVisible());
	}
	ReportFrameItemLineDataChart markers(nullptr, 801, 0, 0, "x", "y", false);
	// The scatter item takes no height here and uses half the width, rounded down: 801 gives 400.
	EXPECT_EQ(markers.chart()->size(), QSize(801, 400));
	EXPECT_EQ(markers.currentRect(), QRectF(0, 0, 801, 400));
	EXPECT_FALSE(markers.splitAfter());
}


// Zero sizes must not lead to an empty image, which couldn't be encoded as a PNG. Width and height
// are therefore raised to at least one pixel.
TEST(ReportChartItems, EmptyChartsRenderIntoOnePixel) {
	ReportFrameItemTimeLineDataChart item(nullptr, 0, true, 0, 0, "x", "y", true, 9, 0);
	item.addLine(vec({ 0, 1 }, "h"), vec({ 1, 2 }, "K"), "T", Qt::red, 1);
	// A negative number of charts is raised to one, so that chart index 0 exists.
	ReportFrameItemTimeLineDataMultiChartVertical multi(nullptr, 0, 0, -2, false, 0, 0, "x", "y", true, 8);
	EXPECT_EQ(multi.chartCount(), 1u);
	for (Panelo::ReportFrameItemBase * i : std::vector<Panelo::ReportFrameItemBase *>{ &item, &multi }) {
		std::vector<Panelo::ReportDocumentElement> elements;
		i->appendDocumentElements(elements);
		// The element is accessed by index below, so the test has to stop here if there is none.
		ASSERT_EQ(elements.size(), 1u);
		const QImage image = decodePng(elements[0].pngData);
		EXPECT_EQ(image.size(), QSize(1, 1));
	}
}


// Between n charts lie n - 1 gaps of 5 pixels. For 1000 pixels and three charts this gives (1000 -
// 10) / 3 = 330 per chart, and the offsets grow by 330 + 5 = 335.
TEST(ReportChartItems, MultiChartSharesTheWidthWithGaps) {
	ReportFrameItemTimeLineDataMultiChartVertical three(nullptr, 1000, 250, 3, false, 0, 0, "x", "y", true, 8);
	ASSERT_EQ(three.chartCount(), 3u);
	const int offsets[] = { 0, 335, 670 };
	for (unsigned int k = 0; k < 3; ++k) {
		EXPECT_EQ(three.chart(k)->size(), QSize(330, 250)) << k;
		EXPECT_EQ(three.offset(k), offsets[k]) << k;
		EXPECT_EQ(three.chart(k)->model(), three.model(k)) << k;
	}
	// Sets the current rectangle to the whole row: 3 * 330 + 2 * 5 = 1000.
	three.setCurrentRect();
	EXPECT_EQ(three.currentRect(), QRectF(0, 0, 1000, 250));

	// Zero charts become one, which has no gaps and takes the full width; the height of 0.5 is
	// raised to 1.
	ReportFrameItemTimeLineDataMultiChartVertical none(nullptr, 1000, 0.5, 0, false, 0, 0, "x", "y", true, 8);
	ASSERT_EQ(none.chartCount(), 1u);
	EXPECT_EQ(none.chart(0)->size(), QSize(1000, 1));
	EXPECT_EQ(none.wholeRect(), QRectF(0, 0, 1000, 1));

	// more charts than pixels: each chart is still one pixel wide
	ReportFrameItemTimeLineDataMultiChartVertical narrow(nullptr, 4, 100, 3, false, 0, 0, "x", "y", true, 8);
	// The two gaps alone need 10 of the 4 pixels, so the share of a chart would be negative and is
	// raised to 1. The third chart then starts at 2 * (1 + 5) = 12, outside the requested width.
	EXPECT_EQ(narrow.chart(2)->width(), 1);
	EXPECT_EQ(narrow.offset(2), 12);
}


TEST(ReportChartItems, FixedLookOfTheAxes) {
	ReportFrameItemTimeLineDataChart item(nullptr, 600, false, 0, 0, "Time [$unit]", "Value", true, 9, 0);
	const LineSeriesContentModel * model = item.model();
	EXPECT_EQ(model->chartData(AbstractChartModel::TitleText).toString(), QString());
	EXPECT_FALSE(model->chartData(AbstractChartModel::LegendVisible).toBool());
	EXPECT_EQ(axis(model, X, AbstractCartesianChartModel::AxisTitleText).toString(), QString("Time [$unit]"));
	EXPECT_EQ(axis(model, Y, AbstractCartesianChartModel::AxisTitleText).toString(), QString("Value"));
	// With autoReplot off the chart doesn't redraw after every change to the model. Code that
	// needs current axes has to call updateAxes first, as the date-time test does.
	EXPECT_FALSE(item.chart()->autoReplot());
	EXPECT_EQ(item.chart()->contentsMargins(), QMargins(5, 5, 5, 5));
	EXPECT_EQ(item.chart()->canvasBackground().color(), QColor(Qt::white));
	for (int a : { X, Y }) {
		SCOPED_TRACE(a);
		EXPECT_TRUE(axis(model, a, AbstractCartesianChartModel::AxisAutoscale).toBool());
		const QFont font = axis(model, a, AbstractCartesianChartModel::AxisLabelFont).value<QFont>();
		// QFont returns the family that was asked for, so this holds even on a machine without
		// that font.
		EXPECT_EQ(font.family(), QString("Roboto"));
		EXPECT_EQ(font.pointSize(), 9);
		EXPECT_EQ(axis(model, a, AbstractCartesianChartModel::AxisTitleFont).value<QFont>(), font);
		const QPen grid = axis(model, a, AbstractCartesianChartModel::AxisGridPen).value<QPen>();
		EXPECT_EQ(grid.color(), QColor(Qt::gray));
		EXPECT_EQ(grid.style(), Qt::DotLine);
		// Width 0 is a cosmetic pen in Qt: the line is one pixel wide however the painter is
		// scaled.
		EXPECT_EQ(grid.widthF(), 0.0);
		const QPen minor = axis(model, a, AbstractCartesianChartModel::AxisMinorGridPen).value<QPen>();
		EXPECT_EQ(minor.color(), QColor(Qt::lightGray));
		EXPECT_EQ(minor.style(), Qt::DotLine);
	}
	EXPECT_EQ(model->chartData(AbstractChartModel::LegendFont).value<QFont>().family(), QString("Roboto"));

	// the scatter chart keeps the widget's font family in 10 pt
	ReportFrameItemLineDataChart markers(nullptr, 600, 0, 0, "x", "y", true);
	// This item has no parameter for the font size, unlike the time-line item above, which was
	// given 9.
	const QFont font = axis(markers.model(), Y, AbstractCartesianChartModel::AxisLabelFont).value<QFont>();
	EXPECT_EQ(font.pointSize(), 10);
	EXPECT_EQ(font.family(), markers.chart()->font().family());
}


// A date-time item starts with a fixed window instead of autoscale, from one day before to 366
// days after 1 January 2000. As 2000 is a leap year, the end falls on 1 January 2001.
TEST(ReportChartItems, DateTimeItemShowsTheYear2000WithMonthLabels) {
	ReportFrameItemTimeLineDataChart item(nullptr, 800, true, 0, 0, "Date", "T [$unit]", true, 9, 0);
	const LineSeriesContentModel * model = item.model();
	EXPECT_TRUE(axis(model, X, AbstractCartesianChartModel::AxisDateTimeEnabled).toBool());
	EXPECT_EQ(axis(model, X, AbstractCartesianChartModel::AxisDateTimeZero).toDateTime(),
			  QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
	EXPECT_FALSE(axis(model, X, AbstractCartesianChartModel::AxisAutoscale).toBool());
	EXPECT_EQ(axis(model, X, AbstractCartesianChartModel::AxisMinimum).toDouble(), msec(1999, 12, 31));
	EXPECT_EQ(axis(model, X, AbstractCartesianChartModel::AxisMaximum).toDouble(), msec(2001, 1, 1));
	EXPECT_EQ(unitName(model, X), QString("ms"));
	const QStringList formats = axis(model, X, AbstractCartesianChartModel::AxisDateTimeFormats).toStringList();
	// Asserted before the last two formats are read by index.
	ASSERT_EQ(formats.size(), 8);
	EXPECT_EQ(formats[6], QString("MMM"));
	EXPECT_EQ(formats[7], QString("MMM"));

	// the chart shows that window with month names at the ticks
	GRAFO::Chart * chart = item.chart();
	// Carries the window from the model into the scale division, which is read right below.
	chart->updateAxes();
	const QwtScaleDiv & div = chart->axisScaleDiv(QwtPlot::xBottom);
	EXPECT_EQ(div.lowerBound(), msec(1999, 12, 31));
	EXPECT_EQ(div.upperBound(), msec(2001, 1, 1));
	QStringList labels;
	for (double tick : div.ticks(QwtScaleDiv::MajorTick))
		labels << chart->axisScaleDraw(QwtPlot::xBottom)->label(tick).text();
	// Two months half a year apart are enough here: the number of ticks depends on the space
	// available, so the full list isn't fixed.
	EXPECT_TRUE(labels.contains("Jan")) << labels.join(",").toStdString();
	EXPECT_TRUE(labels.contains("Jul")) << labels.join(",").toStdString();
}


TEST(ReportChartItems, LinesGetSolidPensAndTheSecondShowsTheLegend) {
	// Legend and line count belong together: one line needs no legend, the second one switches it
	// on. The y axis takes its unit from the first line.
	auto item = plainItem();
	item->addLine(vec({ 0, 1, 2 }, "h"), vec({ 280, 290, 285 }, "K"), "Outside", Qt::red, 2);
	const LineSeriesContentModel * model = item->model();
	EXPECT_FALSE(model->chartData(AbstractChartModel::LegendVisible).toBool());
	EXPECT_EQ(unitName(model, Y), QString("K"));
	item->addLine(vec({ 0, 1, 2 }, "h"), vec({ 290, 291, 292 }, "K"), "Inside", Qt::blue, 3);
	EXPECT_TRUE(model->chartData(AbstractChartModel::LegendVisible).toBool());
	// Asserted because the loop below reads both series by index.
	ASSERT_EQ(model->seriesCount(), 2);
	EXPECT_EQ(item->chart()->seriesCount(), 2);
	const QColor colors[] = { Qt::red, Qt::blue };
	for (int i = 0; i < 2; ++i) {
		SCOPED_TRACE(i);
		const QPen pen = model->seriesData(i, AbstractLineSeriesModel::SeriesPen).value<QPen>();
		EXPECT_EQ(pen.color(), colors[i]);
		// The widths passed in were 2 and 3, hence 2 + i.
		EXPECT_EQ(pen.width(), 2 + i);
		EXPECT_EQ(pen.style(), Qt::SolidLine);
		EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
		EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
	}
}


TEST(ReportChartItems, FailedAddLineAddsNoSeries) {
	auto item = plainItem();
	// Three x values against two y values. The exception must reach the caller and leave neither
	// the model nor the chart with a half-added series.
	EXPECT_THROW(item->addLine(vec({ 0, 1, 2 }, "h"), vec({ 1, 2 }, "K"), "Bad", Qt::red, 1), ZEK::Exception);
	EXPECT_EQ(item->model()->seriesCount(), 0);
	EXPECT_EQ(item->chart()->seriesCount(), 0);
	// the first good line still counts as the first one: no legend
	item->addLine(vec({ 0, 1 }, "h"), vec({ 1, 2 }, "K"), "Good", Qt::red, 1);
	EXPECT_FALSE(item->model()->chartData(AbstractChartModel::LegendVisible).toBool());
}


TEST(ReportChartItems, SetXAxis) {
	ReportFrameItemTimeLineDataChart item(nullptr, 800, true, 0, 0, "Date", "T", true, 9, 0);
	const LineSeriesContentModel * model = item.model();
	// The arguments are autoscale, date-time, the zero as year, month and day, then maximum before
	// minimum, and the unit. With autoscale on, the zero moves to 2010 but the stored limits keep
	// their old values.
	item.setXAxis(true, true, 2010, 1, 1, 1, 0, ZEK::Unit());
	EXPECT_EQ(axis(model, X, AbstractCartesianChartModel::AxisDateTimeZero).toDateTime(),
			  QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC));
	EXPECT_TRUE(axis(model, X, AbstractCartesianChartModel::AxisAutoscale).toBool());
	EXPECT_EQ(axis(model, X, AbstractCartesianChartModel::AxisMinimum).toDouble(), msec(1999, 12, 31));

	item.setXAxis(false, true, 2010, 1, 1, 1, 0, ZEK::Unit());
	EXPECT_FALSE(axis(model, X, AbstractCartesianChartModel::AxisAutoscale).toBool());
	// With autoscale off the window follows the new zero, again from one day before to 366 days
	// after. 2010 has 365 days, so it ends on 2 January 2011.
	EXPECT_EQ(axis(model, X, AbstractCartesianChartModel::AxisMinimum).toDouble(), msec(2009, 12, 31));
	EXPECT_EQ(axis(model, X, AbstractCartesianChartModel::AxisMaximum).toDouble(), msec(2011, 1, 2));

	// a plain axis: unit and range; equal limits keep the range
	auto plain = plainItem();
	// 48 is the maximum and 24 the minimum. Swapped arguments would turn the range round, which
	// the two limits below would reveal.
	plain->setXAxis(false, false, 2000, 1, 1, 48, 24, ZEK::Unit("h"));
	const LineSeriesContentModel * m = plain->model();
	EXPECT_FALSE(axis(m, X, AbstractCartesianChartModel::AxisDateTimeEnabled).toBool());
	EXPECT_EQ(unitName(m, X), QString("h"));
	EXPECT_EQ(axis(m, X, AbstractCartesianChartModel::AxisMinimum).toDouble(), 24.0);
	EXPECT_EQ(axis(m, X, AbstractCartesianChartModel::AxisMaximum).toDouble(), 48.0);
	// Limits that differ by 1e-11 count as equal. They would give an axis without extent, so the
	// call leaves the previous 24 to 48 in place and autoscale off.
	plain->setXAxis(false, false, 2000, 1, 1, 7, 7 + 1e-11, ZEK::Unit("h"));
	EXPECT_FALSE(axis(m, X, AbstractCartesianChartModel::AxisAutoscale).toBool());
	EXPECT_EQ(axis(m, X, AbstractCartesianChartModel::AxisMinimum).toDouble(), 24.0);
	EXPECT_EQ(axis(m, X, AbstractCartesianChartModel::AxisMaximum).toDouble(), 48.0);
}


TEST(ReportChartItems, SetYAxisRangesAndAutoscale) {
	auto empty = plainItem();
	// Before the first line there is nothing the range could belong to: the call is ignored,
	// autoscale stays on and the maximum keeps its 0.
	empty->setYAxis(false, 20, 10, ZEK::Unit("K"));
	EXPECT_TRUE(axis(empty->model(), Y, AbstractCartesianChartModel::AxisAutoscale).toBool());
	EXPECT_EQ(axis(empty->model(), Y, AbstractCartesianChartModel::AxisMaximum).toDouble(), 0.0);

	// The limits are listed in the order of setYAxis, maximum first. The first three pairs are
	// equal, exactly or within 1e-11 in either direction.
	struct Case { double maximum, minimum; bool autoscale; };
	for (const Case & c : std::vector<Case>{ { 5, 5, true }, { 5, 5 + 1e-11, true }, { 5 + 1e-11, 5, true },
											 { 20, 10, false } }) {
		SCOPED_TRACE(testing::Message() << c.maximum << " " << c.minimum);
		auto item = plainItem();
		item->addLine(vec({ 0, 1 }, "h"), vec({ 1, 2 }, "-"), "a", Qt::red, 1);
		// Fixes a range of 1 to 3 first. Autoscale is on by default, so without this step the
		// cases with equal limits would pass even if setYAxis did nothing.
		item->setYAxis(false, 3, 1, ZEK::Unit());
		EXPECT_FALSE(axis(item->model(), Y, AbstractCartesianChartModel::AxisAutoscale).toBool());
		item->setYAxis(false, c.maximum, c.minimum, ZEK::Unit());
		EXPECT_EQ(axis(item->model(), Y, AbstractCartesianChartModel::AxisAutoscale).toBool(), c.autoscale);
		// Equal limits switch the y axis back to autoscale, where the x axis keeps its old range.
		// The stored limits matter just in the fixed case and are compared there.
		if (!c.autoscale) {
			EXPECT_EQ(axis(item->model(), Y, AbstractCartesianChartModel::AxisMinimum).toDouble(), c.minimum);
			EXPECT_EQ(axis(item->model(), Y, AbstractCartesianChartModel::AxisMaximum).toDouble(), c.maximum);
		}
	}
}


TEST(ReportChartItems, SetYAxisSwitchesFromTheBaseUnit) {
	auto kelvin = plainItem();
	kelvin->addLine(vec({ 0, 1 }, "h"), vec({ 293.15, 303.15 }, "K"), "T", Qt::red, 1);
	// The axis is in K, so the limits are read as K and converted together with the data when the
	// axis changes to C: 273.15 to 373.15 becomes 0 to 100, and the first value 293.15 becomes 20.
	kelvin->setYAxis(false, 373.15, 273.15, ZEK::Unit("C"));
	const LineSeriesContentModel * model = kelvin->model();
	EXPECT_EQ(unitName(model, Y), QString("C"));
	EXPECT_NEAR(axis(model, Y, AbstractCartesianChartModel::AxisMinimum).toDouble(), 0, 1e-9);
	EXPECT_NEAR(axis(model, Y, AbstractCartesianChartModel::AxisMaximum).toDouble(), 100, 1e-9);
	EXPECT_NEAR(model->yValues(0)[0], 20, 1e-9);
	EXPECT_NEAR(model->yValues(0)[1], 30, 1e-9);

	// an axis already in C stays so, and the range is taken as given
	auto celsius = plainItem();
	celsius->addLine(vec({ 0, 1 }, "h"), vec({ 20, 30 }, "C"), "T", Qt::red, 1);
	// With the axis in C from the start nothing is converted: the limits 10 and 40 are already in
	// C. Which unit the limits are in thus depends on the unit of the axis at the time of the
	// call.
	celsius->setYAxis(false, 40, 10, ZEK::Unit("C"));
	EXPECT_EQ(unitName(celsius->model(), Y), QString("C"));
	EXPECT_EQ(axis(celsius->model(), Y, AbstractCartesianChartModel::AxisMinimum).toDouble(), 10.0);
	EXPECT_EQ(axis(celsius->model(), Y, AbstractCartesianChartModel::AxisMaximum).toDouble(), 40.0);
	EXPECT_NEAR(celsius->model()->yValues(0)[0], 20, 1e-9);
}


TEST(ReportChartItems, MarkerItemAddsSeriesWithoutLines) {
	ReportFrameItemLineDataChart item(nullptr, 801, 0, 0, "x [$unit]", "y [$unit]", true);
	// Takes a marker size and a symbol where the time-line item takes a pen width.
	item.addLine(vec({ 0, 1, 2 }, "m"), vec({ 3, 1, 2 }, "K"), "A", Qt::darkGreen, 6, QwtSymbol::Ellipse);
	const LineSeriesContentModel * model = item.model();
	EXPECT_FALSE(model->chartData(AbstractChartModel::LegendVisible).toBool());
	EXPECT_EQ(unitName(model, Y), QString("K"));
	item.addLine(vec({ 0, 1 }, "m"), vec({ 2, 2 }, "K"), "B", Qt::magenta, 4, QwtSymbol::Rect);
	EXPECT_TRUE(model->chartData(AbstractChartModel::LegendVisible).toBool());
	struct Expected { QColor color; int size, style; };
	const Expected expected[] = { { Qt::darkGreen, 6, QwtSymbol::Ellipse }, { Qt::magenta, 4, QwtSymbol::Rect } };
	for (int i = 0; i < 2; ++i) {
		SCOPED_TRACE(i);
		// Line style -1 means that no line joins the points, so the markers stand alone. The pen
		// still gets the colour of the marker.
		EXPECT_EQ(model->seriesData(i, AbstractLineSeriesModel::SeriesLineStyle).toInt(), -1);
		EXPECT_EQ(model->seriesData(i, AbstractLineSeriesModel::SeriesMarkerColor).value<QColor>(), expected[i].color);
		EXPECT_EQ(model->seriesData(i, AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), expected[i].color);
		EXPECT_EQ(model->seriesData(i, AbstractLineSeriesModel::SeriesMarkerSize).toInt(), expected[i].size);
		EXPECT_EQ(model->seriesData(i, AbstractLineSeriesModel::SeriesMarkerStyle).toInt(), expected[i].style);
	}

	// curves beside the markers: solid lines of the pen width, no markers
	item.addLineSeries(vec({ 0, 2 }, "m"), vec({ 1, 3 }, "K"), "Curve", Qt::red, 2);
	const QPen pen = model->seriesData(2, AbstractLineSeriesModel::SeriesPen).value<QPen>();
	EXPECT_EQ(pen.color(), QColor(Qt::red));
	EXPECT_EQ(pen.width(), 2);
	EXPECT_EQ(pen.style(), Qt::SolidLine);
	EXPECT_NE(model->seriesData(2, AbstractLineSeriesModel::SeriesLineStyle).toInt(), -1);
	EXPECT_EQ(model->seriesData(2, AbstractLineSeriesModel::SeriesMarkerStyle).toInt(), int(QwtSymbol::NoSymbol));

	std::vector<Panelo::ReportDocumentElement> elements;
	item.appendDocumentElements(elements);
	ASSERT_EQ(elements.size(), 1u);
	EXPECT_EQ(elements[0].kind, 3);
	EXPECT_EQ(elements[0].itemType, QString("ReportFrameItemLineDataChart"));
	EXPECT_EQ(elements[0].caption, QString("Chart."));
	// The chart travels as PNG bytes inside the element, so the text and the file name stay empty.
	EXPECT_TRUE(elements[0].plainText.isEmpty());
	EXPECT_TRUE(elements[0].imageFileName.isEmpty());
	const QImage image = decodePng(elements[0].pngData);
	EXPECT_EQ(image.size(), QSize(801, 400));
	// A size alone would also fit a blank image, so some pixels must differ from white.
	EXPECT_GT(inkInColumns(image, 0, image.width()), 0);
}


TEST(ReportChartItems, TimeLineItemDrawsAtThePositionInBlackText) {
	KorvinaTest::ScratchDir dir;
	auto item = plainItem();
	// A null font is accepted and the text is still set; the second call below passes a font as
	// well.
	item->setTitle("Temperatures", nullptr);
	item->addLine(vec({ 0, 6, 12, 18, 24 }, "h"), vec({ 275, 280, 290, 284, 278 }, "K"), "Outside", Qt::red, 2);
	item->addLine(vec({ 0, 6, 12, 18, 24 }, "h"), vec({ 293, 294, 295, 294, 293 }, "K"), "Inside", Qt::blue, 2);
	// Limits in K on an axis in K: 263.15 to 303.15 becomes -10 to 30 after the change to C.
	item->setYAxis(false, 303.15, 263.15, ZEK::Unit("C"));
	EXPECT_EQ(item->model()->chartData(AbstractChartModel::TitleText).toString(), QString("Temperatures"));
	QFont titleFont("DejaVu Sans", 14);
	item->setTitle("Temperatures", &titleFont);
	EXPECT_EQ(item->model()->chartData(AbstractChartModel::TitleFont).value<QFont>().pointSize(), 14);

	// drawn at (100, 50) on a larger image: nothing left of or above the chart's box
	QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
	image.fill(Qt::white);
	{
		// The inner block ends the painter before the pixels are read.
		QPainter painter(&image);
		item->draw(&painter, QPointF(100, 50));
	}
	EXPECT_EQ(inkInColumns(image, 0, 100), 0);
	// Takes the 50 rows above the chart as an image of their own, as the helper always scans the
	// full height.
	EXPECT_EQ(inkInColumns(image.copy(0, 0, 800, 50), 0, 800), 0);
	// The chart is 600 wide and starts at column 100, so it ends before column 700.
	EXPECT_GT(inkInColumns(image, 100, 700), 0);
	// Both colour groups are checked, so that the text is black whether or not the chart is drawn
	// as a disabled widget.
	EXPECT_EQ(item->chart()->palette().brush(QPalette::Disabled, QPalette::Text).color(), QColor(Qt::black));
	EXPECT_EQ(item->chart()->palette().brush(QPalette::Active, QPalette::Text).color(), QColor(Qt::black));

	std::vector<Panelo::ReportDocumentElement> elements;
	item->appendDocumentElements(elements);
	ASSERT_EQ(elements.size(), 1u);
	EXPECT_EQ(elements[0].kind, 3);
	EXPECT_EQ(elements[0].itemType, QString("ReportFrameItemTimeLineDataChart"));
	EXPECT_EQ(elements[0].caption, QString("Chart."));
	const QImage png = decodePng(elements[0].pngData);
	// The document element has the size of the chart alone; the position used for drawing above
	// has no part in it.
	EXPECT_EQ(png.size(), QSize(600, 300));
	EXPECT_TRUE(png.save(QString::fromStdString(dir.path("timeline_chart.png"))));
}


TEST(ReportChartItems, MultiChartDrawsTurnedChartsInTheirBoxes) {
	KorvinaTest::ScratchDir dir;
	// From 600 pixels two gaps of 5 are taken off, and 590 / 3 is cut to 196. The row is therefore
	// 598 wide, not 600.
	ReportFrameItemTimeLineDataMultiChartVertical item(nullptr, 600, 400, 3, true, 0, 0, "Date", "T [$unit]",
													   true, 8);
	// The x values are hours from the zero of the date-time axis. 8000 h are about 333 days, so
	// the lines stay within the window of one year. The first y value differs from chart to chart.
	for (unsigned int k = 0; k < 3; ++k)
		item.addLine(k, vec({ 0, 1000, 3000, 8000 }, "h"), vec({ 270. + k, 280, 290, 275 }, "K"), "T",
					 Qt::red, 1);
	// Just chart 1 gets a second line. Lines are counted per chart, so its legend appears while
	// that of chart 0 stays hidden.
	item.addLine(1, vec({ 0, 8000 }, "h"), vec({ 285, 285 }, "K"), "Mean", Qt::blue, 1);
	// Changes the unit of chart 2 alone, with limits in K: 253.15 to 303.15 becomes -20 to 30 C.
	// Chart 0 must stay in K.
	item.setYAxis(2, false, 303.15, 253.15, ZEK::Unit("C"));
	EXPECT_EQ(item.model(0)->seriesCount(), 1);
	EXPECT_EQ(item.model(1)->seriesCount(), 2);
	EXPECT_TRUE(item.model(1)->chartData(AbstractChartModel::LegendVisible).toBool());
	EXPECT_FALSE(item.model(0)->chartData(AbstractChartModel::LegendVisible).toBool());
	EXPECT_EQ(unitName(item.model(2), Y), QString("C"));
	EXPECT_EQ(unitName(item.model(0), Y), QString("K"));

	std::vector<Panelo::ReportDocumentElement> elements;
	item.appendDocumentElements(elements);
	ASSERT_EQ(elements.size(), 1u);
	EXPECT_EQ(elements[0].kind, 3);
	EXPECT_EQ(elements[0].itemType, QString("ReportFrameItemTimeLineDataMultiChartVertical"));
	EXPECT_EQ(elements[0].caption, QString("Chart."));
	const QImage image = decodePng(elements[0].pngData);
	ASSERT_EQ(image.size(), QSize(598, 400)); // three charts of 196 and two gaps of 5
	EXPECT_TRUE(image.save(QString::fromStdString(dir.path("multichart_vertical.png"))));
	// the charts fill their boxes of 196 pixels; the gaps of 5 pixels between them stay white
	const int cw = 196;
	for (unsigned int k = 0; k < 3; ++k) {
		SCOPED_TRACE(k);
		// The offsets are multiples of 201: 0, 201 and 402.
		EXPECT_EQ(item.offset(k), static_cast<int>(k) * (cw + 5));
		EXPECT_GT(inkInColumns(image, item.offset(k), item.offset(k) + cw), 0);
		// The last chart has no gap behind it, and offset(k + 1) would ask for a fourth chart. The
		// gaps checked are columns 196 to 200 and 397 to 401.
		if (k < 2) {
			EXPECT_EQ(inkInColumns(image, item.offset(k) + cw, item.offset(k + 1)), 0);
		}
	}
	// turned: the charts are laid out 400 wide and 196 high, so the box is taller than wide
	EXPECT_EQ(item.chart(0)->size(), QSize(cw, 400));
}


TEST(ReportChartItemsDeathTest, ChartIndexBeyondTheChartsIsRefused) {
	ReportFrameItemTimeLineDataMultiChartVertical item(nullptr, 600, 400, 2, false, 0, 0, "x", "y", true, 8);
#ifdef QT_NO_DEBUG
	// Q_ASSERT does nothing in a build with QT_NO_DEBUG, so the index check has to hold by itself.
	// Calls with an index beyond the two charts return without adding a line to either model.
	item.addLine(2, vec({ 0, 1 }, "h"), vec({ 1, 2 }, "K"), "T", Qt::red, 1);
	item.setYAxis(5, false, 3, 1, ZEK::Unit());
	EXPECT_EQ(item.model(0)->seriesCount() + item.model(1)->seriesCount(), 0);
#else
	// In this style the child process starts the test program anew instead of continuing after a
	// fork, which is more reliable once Qt has started threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The assertion ends the child process, and its message has to match the text given here. The
	// item in this process isn't changed by the call.
	EXPECT_DEATH(item.addLine(2, vec({ 0, 1 }, "h"), vec({ 1, 2 }, "K"), "T", Qt::red, 1), "chartIndex < m_charts.size");
	EXPECT_DEATH(item.setYAxis(5, false, 3, 1, ZEK::Unit()), "chartIndex < m_charts.size");
#endif
}
