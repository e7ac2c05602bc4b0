// The chart widget: axis objects, markers, the update counter and building from a line-series model.
#include <gtest/gtest.h>

#include <QApplication>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include <tinyxml.h>

#include <qwt_legend_label.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_item.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <cmath>
#include <limits>
#include <memory>

#include "GRAFO/Chart.h"
#include "GRAFO/Legend.h"
#include "GRAFO/TickLabelThinning.h"
#include "GRAFO/LineSeries.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/PlotCurve.h"
#include "GRAFO/PlotMarker.h"
#include "TestUnitVector.h"

using GRAFO::AbstractCartesianChartModel;
using GRAFO::AbstractLineSeriesModel;

namespace {

// Stands for a limit that is not given.
const double NaN = std::numeric_limits<double>::quiet_NaN();

/*! A plot item that counts how often it is drawn. */
class CountingItem : public QwtPlotItem {
public:
	void draw(QPainter *, const QwtScaleMap &, const QwtScaleMap &, const QRectF &) const override { ++m_draws; }
	// Mutable because draw() is const in QwtPlotItem.
	mutable int m_draws = 0;
};

} // namespace


// Equal limits move apart by a tenth of their size on either side, so 5 and 5 become 4.5 and 5.5,
// while a pair of zeros becomes 0 to 1. A single limit gets a partner a tenth away: 10 as upper
// limit gives 9 to 10, and 2 as lower limit gives 2 to 2.2. For -10 as the upper limit alone, the
// expected range is -10 to -9.
TEST(ChartAxis, SetRangeWidensMissingAndEqualLimits) {
	struct Case { double a, b, lower, upper; };
	const std::vector<Case> cases = {
		{ 5, 5, 4.5, 5.5 }, { 0, 0, 0, 1 }, { NaN, 10, 9, 10 }, { NaN, NaN, 0, 1 }, { 2, NaN, 2, 2.2 },
		{ -10, -10, -11, -9 }, { NaN, -10, -10, -9 }, { 1, 3, 1, 3 },
		// an explicitly reversed range stays reversed
		{ 10, 0, 10, 0 }, { -1, -5, -1, -5 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
		GRAFO::Chart chart;
		// Starting from 20 to 30, which is none of the expected results, shows that the second
		// call really changed the axis. updateAxes() is needed because Qwt computes the scale
		// division there.
		chart.axis(QwtPlot::yLeft).setRange(20, 30);
		chart.updateAxes();
		chart.axis(QwtPlot::yLeft).setRange(c.a, c.b);
		chart.updateAxes();
		EXPECT_NEAR(chart.axis(QwtPlot::yLeft).minimum(), c.lower, 1e-12);
		EXPECT_NEAR(chart.axis(QwtPlot::yLeft).maximum(), c.upper, 1e-12);
		EXPECT_FALSE(chart.axisAutoScale(QwtPlot::yLeft));
	}
	// the current range again keeps autoscaling on
	GRAFO::Chart chart;
	chart.updateAxes();
	ASSERT_TRUE(chart.axisAutoScale(QwtPlot::yLeft));
	const QwtScaleDiv div = chart.axisScaleDiv(QwtPlot::yLeft);
	// A difference of 1e-11 counts as the same range, so setting it does not turn autoscaling off
	// as the cases above do.
	chart.axis(QwtPlot::yLeft).setRange(div.lowerBound() + 1e-11, div.upperBound());
	EXPECT_TRUE(chart.axisAutoScale(QwtPlot::yLeft));
}


TEST(ChartAxis, ScaleKindsAndLabels) {
	GRAFO::Chart chart;
	GRAFO::ChartAxis & axis = chart.axis(QwtPlot::xBottom);
	axis.setLogarithmicScale();
	// The pointer is kept to show that a repeated call leaves the engine in place. It must not be
	// used after setDateTime below, since Qwt deletes an engine when another one replaces it.
	const QwtScaleEngine * logEngine = chart.axisScaleEngine(QwtPlot::xBottom);
	axis.setLogarithmicScale();
	EXPECT_EQ(chart.axisScaleEngine(QwtPlot::xBottom), logEngine);
	axis.setDateTime(true);
	EXPECT_TRUE(axis.isDateTime());
	// Date-time and logarithmic scales exclude each other: choosing one ends the other, in both
	// directions.
	EXPECT_EQ(dynamic_cast<const QwtLogScaleEngine *>(chart.axisScaleEngine(QwtPlot::xBottom)), nullptr);
	axis.setLogarithmicScale();
	EXPECT_FALSE(axis.isDateTime());
	EXPECT_NE(dynamic_cast<const QwtLogScaleEngine *>(chart.axisScaleEngine(QwtPlot::xBottom)), nullptr);

	axis.setLabelAlignment(2, 2);
	EXPECT_EQ(chart.axisWidget(QwtPlot::xBottom)->scaleDraw()->labelAlignment(), Qt::AlignHCenter | Qt::AlignVCenter);
	// Values outside the known alignments give no flags at all, not the previous setting.
	axis.setLabelAlignment(5, 5);
	EXPECT_EQ(chart.axisWidget(QwtPlot::xBottom)->scaleDraw()->labelAlignment(), Qt::Alignment());
}


// A marker with nothing set must still draw sensibly: a vertical line at x = 0 on the bottom and
// left axes, with its label turned along the line.
TEST(ChartMarkers, DefaultMarkerAndPaletteWrap) {
	GRAFO::PlotMarker marker;
	marker.applyMarker(GRAFO::Marker());
	EXPECT_EQ(marker.lineStyle(), QwtPlotMarker::VLine);
	EXPECT_EQ(marker.xValue(), 0.0);
	EXPECT_EQ(marker.xAxis(), int(QwtPlot::xBottom));
	EXPECT_EQ(marker.yAxis(), int(QwtPlot::yLeft));
	EXPECT_EQ(marker.labelAlignment(), Qt::AlignLeft | Qt::AlignBottom);
	EXPECT_EQ(marker.labelOrientation(), Qt::Vertical);
	EXPECT_EQ(marker.spacing(), 8);
	EXPECT_EQ(marker.z(), 90.0);

	GRAFO::LineSeriesContentModel model;
	// The palette has 14 colours, so the fifteenth data set, index 14, wraps round to the first
	// one, black.
	for (int i = 0; i < 15; ++i)
		model.addDataSet(vec({ 0, 1 }, "h"), vec({ 1, 2 }, "C"), QString::number(i));
	EXPECT_EQ(model.seriesData(14, AbstractLineSeriesModel::SeriesPenColor).value<QColor>().name(), QString("#000000"));
}


TEST(ChartUpdate, ProhibitedUpdatesEndInOneReplot) {
	GRAFO::Chart chart;
	// Immediate painting makes replot() draw at once instead of posting an event, and without a
	// backing store no stored picture can replace a call of draw(). Together they let the counter
	// follow the replots exactly.
	static_cast<QwtPlotCanvas *>(chart.canvas())->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
	static_cast<QwtPlotCanvas *>(chart.canvas())->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
	chart.resize(300, 200);
	chart.show();
	// The paint events from showing the widget are handled before the item is attached, so they do
	// not count.
	QApplication::processEvents();
	CountingItem * item = new CountingItem;
	// The plot owns an attached item and deletes it with itself, hence no delete here.
	item->attach(&chart);
	chart.prohibitUpdate();
	chart.prohibitUpdate();
	// Two prohibitions are open and this lifts one of them, so neither this call nor the explicit
	// replot may draw. The second lifting below then draws once, however many replots were asked
	// for.
	chart.allowUpdateAndReplot();
	chart.replot();
	EXPECT_EQ(item->m_draws, 0);
	chart.allowUpdateAndReplot();
	EXPECT_EQ(item->m_draws, 1);
	chart.prohibitUpdate();
	// allowUpdate lifts the prohibition without drawing.
	chart.allowUpdate();
	EXPECT_EQ(item->m_draws, 1);
	// Indices outside the list give null, both for a negative one and for an empty chart.
	EXPECT_EQ(chart.series(-1), nullptr);
	EXPECT_EQ(chart.series(0), nullptr);
}


// An update prohibition opened while reading must be lifted again when the reading throws;
// otherwise the chart would stay frozen.
TEST(ChartUpdate, FailedReadOfTheChartSectionLeavesTheChartDrawing) {
	GRAFO::LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1, 2 }, "h"), vec({ 1, 2, 3 }, "C"), "T");
	GRAFO::Chart chart;
	static_cast<QwtPlotCanvas *>(chart.canvas())->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
	static_cast<QwtPlotCanvas *>(chart.canvas())->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
	chart.setModel(&model);
	chart.resize(300, 200);
	chart.show();
	QApplication::processEvents();
	CountingItem * item = new CountingItem;
	item->attach(&chart);
	chart.replot();
	// Establishes that one replot means one draw before the failing read is tried.
	ASSERT_EQ(item->m_draws, 1);

	// a legend colour that is no colour fails the chart section after its change was announced
	TiXmlDocument doc;
	doc.Parse("<Chart><ChartProperties><TitleText>Read</TitleText>"
			  "<Legend><BackgroundColor>#12345</BackgroundColor></Legend></ChartProperties></Chart>");
	ASSERT_FALSE(doc.Error());
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { model.readXML(doc.RootElement()); }),
			  "Error reading chart settings.|[AbstractChartModel::readXML]");
	// The count is taken afresh here, so draws made during the failed read cannot pass for the one
	// caused by the title change.
	const int afterRead = item->m_draws;
	model.setChartData(QString("After"), GRAFO::AbstractChartModel::TitleText);
	EXPECT_GT(item->m_draws, afterRead) << "the title change is drawn";
	EXPECT_EQ(chart.title().text(), QString("After"));
}


TEST(Chart, BuildsAndFollowsALineModel) {
	GRAFO::LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1, 2 }, "h"), vec({ 1, 2, 3 }, "C"), "T");
	// The second unit differs from the first, so this series is expected on the right axis, which
	// must be switched on for it.
	model.addDataSet(vec({ 0, 1, 2 }, "h"), vec({ 50, 60, 70 }, "%"), "RH");
	GRAFO::Marker m;
	m.m_xPos = 1.5;
	model.insertMarker(0, m);
	GRAFO::Chart chart;
	chart.setModel(&model);
	ASSERT_EQ(chart.seriesCount(), 2);
	EXPECT_EQ(chart.series(2), nullptr);
	GRAFO::LineSeries * rh = qobject_cast<GRAFO::LineSeries *>(chart.series(1));
	// qobject_cast gives null for another series type, so this checks the type as well as the
	// presence.
	ASSERT_NE(rh, nullptr);
	EXPECT_EQ(rh->item()->yAxis(), int(QwtPlot::yRight));
	EXPECT_TRUE(chart.axisEnabled(QwtPlot::yRight));
	EXPECT_EQ(rh->curve()->title().text(), QString("RH"));
	ASSERT_NE(chart.marker(0), nullptr);
	EXPECT_EQ(chart.marker(0)->xValue(), 1.5);

	// property and data changes reach the curves
	model.setSeriesData(QColor(Qt::green), 0, AbstractLineSeriesModel::SeriesPenColor);
	EXPECT_EQ(static_cast<GRAFO::LineSeries *>(chart.series(0))->curve()->pen().color(), QColor(Qt::green));
	// The new data has two points instead of three and other y values, so size and last value
	// together show that the old samples are gone.
	model.setDataSetValues(0, vec({ 0, 1 }, "h"), vec({ 8, 9 }, "C"));
	// The series is asked for by index after each change instead of keeping a pointer, which the
	// rebuilding of the chart could leave dangling.
	EXPECT_EQ(static_cast<GRAFO::LineSeries *>(chart.series(0))->curve()->dataSize(), 2u);
	EXPECT_EQ(static_cast<GRAFO::LineSeries *>(chart.series(0))->curve()->sample(1).y(), 9.0);
	// Removing the first set moves the other to index 0; rh is not used after this.
	model.removeDataSet(0);
	EXPECT_EQ(chart.seriesCount(), 1);
	model.setMarkerData(2.5, 0, GRAFO::Marker::MarkerXPos);
	EXPECT_EQ(chart.marker(0)->xValue(), 2.5);
	model.removeMarker(0);
	EXPECT_EQ(chart.marker(0), nullptr);

	// Taking the model away removes the series built from it.
	chart.setModel(nullptr);
	EXPECT_EQ(chart.seriesCount(), 0);
}


TEST(Chart, UndefinedUnitStopsResetView) {
	// Created before the chart so that it is listening when setModel reports the error.
	KorvinaTest::MessageRecorder rec;
	GRAFO::LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 1, 2 }, "C"), "T");
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 1, 2 }, "%"), "RH");
	// The qualified name calls the base class version directly, without virtual dispatch, and sets
	// the unit id on axis 2 to 0, the undefined unit this test is about.
	model.AbstractCartesianChartModel::setAxisData(0u, 2, AbstractCartesianChartModel::AxisUnit);
	GRAFO::Chart chart;
	chart.setModel(&model);
	// The first series was built before the failure and stays; the second is missing.
	EXPECT_EQ(chart.seriesCount(), 1);
	const KorvinaTest::MessageRecorder::Entry * e = rec.find(ZEK::MessageType::Error,
		"Error creating line series from model, probably incomplete model implementation.");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->fid, "[Chart::resetView]");
}


// The chart outlives its model here: it must drop its pointer and the series when the model is
// destroyed, or later calls would reach a dead object.
TEST(Chart, DestroyedModelTakesItsSeriesAlong) {
	KorvinaTest::MessageRecorder rec;
	GRAFO::Chart chart;
	{
		GRAFO::LineSeriesContentModel model;
		model.addDataSet(vec({ 0, 1 }, "h"), vec({ 1, 2 }, "C"), "T");
		chart.setModel(&model);
		ASSERT_EQ(chart.seriesCount(), 1);
	}
	EXPECT_EQ(chart.model(), nullptr);
	EXPECT_EQ(chart.seriesCount(), 0);
	// Exactly one message shows that the destruction is handled once.
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Chart model about to be deleted, setting m_model pointer to nullptr.\n"), 1);
	chart.resetView(); // without a model: an empty plot
	chart.setModel(nullptr);
}


// Tick labels along a scale keep apart: where the scale is too short for all of them, every second
// (third ...) one is labelled, counted from a round value; where it has room, all are, as before.
// A legend below the plot gets all its rows, the chart's smallest height counting them.
TEST(ChartLayout, TickLabelsKeepApartAndLegendRowsAreWhole) {
	GRAFO::LineSeriesContentModel model;
	model.setChartData(true, GRAFO::AbstractChartModel::LegendVisible);
	model.setChartData(int(GRAFO::AbstractChartModel::Bottom), GRAFO::AbstractChartModel::LegendPositionRole);
	for (int i = 0; i < 6; ++i)
		model.addDataSet(vec({ 0, 0.3 }, "m"), vec({ 0, 100 }, "C"), QString("Series number %1 [C]").arg(i));
	GRAFO::Chart chart;
	chart.setModel(&model);
	// A fixed step of 0.05 from 0 to 0.3 gives seven major ticks at either width, so the two rows
	// differ only in the room for labels.
	chart.setAxisScale(QwtPlot::xBottom, 0, 0.3, 0.05);
	const struct { int width; bool allLabelled; } rows[] = { { 900, true }, { 160, false } };
	// The same chart is first wide and then narrow, so the second pass also checks that labels and
	// legend adapt to a resize.
	for (const auto & row : rows) {
		SCOPED_TRACE(row.width);
		chart.resize(row.width, chart.minimumSizeHint().height());
		chart.show();
		QApplication::processEvents();
		// (the rows elided for the new width ask for a smallest height of their own: the chart,
		// a window of its own here, takes it as a layout around it would)
		chart.resize(row.width, chart.minimumSizeHint().height());
		QApplication::processEvents();
		// Brings the scale's geometry up to date; the label rectangles below are measured from it.
		chart.updateLayout();
		const QwtScaleWidget * scale = chart.axisWidget(QwtPlot::xBottom);
		const QwtScaleDraw * draw = scale->scaleDraw();
		const QFont font = scale->font();
		const QList<double> ticks = draw->scaleDiv().ticks(QwtScaleDiv::MajorTick);
		ASSERT_EQ(ticks.size(), 7);
		// A null rectangle means that no label has been met yet, so the first one is not compared.
		QRect previous;
		int labelled = 0;
		for (double value : ticks) {
			if (!GRAFO::TickLabelThinning::labelShown(*draw, font, value))
				continue;
			++labelled;
			const QRect rect = draw->boundingLabelRect(font, value);
			if (!previous.isNull()) {
				// This is the same measure that TickLabelThinning uses: right() is the last pixel
				// inside, hence the -1, and a space's width is the smallest gap allowed.
				EXPECT_GE(rect.left() - previous.right() - 1, QFontMetrics(font).horizontalAdvance(' ')) << value;
			}
			previous = rect;
		}
		// Zero is a multiple of any widened interval, so counting starts there whatever step is
		// chosen.
		EXPECT_TRUE(GRAFO::TickLabelThinning::labelShown(*draw, font, 0.0)) << "the round value keeps its label";
		// Comparing the two truth values tests both directions: all seven labels at 900 pixels,
		// and at least one left out at 160.
		EXPECT_EQ(labelled == ticks.size(), row.allLabelled) << labelled;
		const GRAFO::Legend * legend = chart.legendWidget();
		ASSERT_NE(legend, nullptr);
		for (const QwtLegendLabel * label : legend->contentsWidget()->findChildren<QwtLegendLabel *>()) {
			// The label's position is converted to chart coordinates, because its own are relative
			// to its parent inside the legend.
			const QRect inChart(label->mapTo(&chart, QPoint(0, 0)), label->size());
			EXPECT_TRUE(chart.rect().contains(inChart)) << label->text().text().toStdString();
			// A label narrower than its size hint would have its text cut off; a name too long for
			// the row has to be shortened in the text itself, with the unit at the end kept.
			EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().text().toStdString();
			EXPECT_TRUE(label->text().text().endsWith(" [C]")) << "the unit is kept: " << label->text().text().toStdString();
		}
	}
}
