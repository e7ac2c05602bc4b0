// The chart widget over all series kinds: building, property application, export and clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>

#include <KorvinaTest/MessageRecorder.h>

#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>

#include <cstdlib>
#include <cstring>

#include "GRAFO/BarSeries.h"
#include "GRAFO/Chart.h"
#include "GRAFO/ColorGridSeries.h"
#include "GRAFO/Legend.h"
#include "GRAFO/LegendItem.h"
#include "GRAFO/LineSeries.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/PlotCurve.h"
#include "GRAFO/PlotMarker.h"
#include "GRAFO/PlotRescaler.h"
#include "GRAFO/PlotSpectrogram.h"
#include "GRAFO/PlotZoomer.h"
#include "GRAFO/ScaleDraw.h"
#include "RecordingPaintDevice.h"
#include "TestModels.h"

extern "C" {
#include <emf2svg.h>
#include "TestUnitVector.h"
}

using GRAFO::AbstractChartModel;
typedef GRAFO::AbstractCartesianChartModel ACM;


// One recorder spans the three blocks, so an expected count of one means once in the whole test.
// In each block the model is declared before the chart and so outlives it.
TEST(ChartKinds, ColorGridBarAndFailures) {
	KorvinaTest::MessageRecorder rec;
	{
		TestColorGridModel model;
		GRAFO::Chart chart;
		chart.setModel(&model);
		// Fatal, because series(0) is fetched next.
		ASSERT_EQ(chart.seriesCount(), 1);
		GRAFO::ColorGridSeries * series = qobject_cast<GRAFO::ColorGridSeries *>(chart.series(0));
		ASSERT_NE(series, nullptr);
		EXPECT_TRUE(series->dataValid());
		EXPECT_EQ(series->spectrogram()->contourLevels().size(), 5);
		EXPECT_TRUE(chart.axisEnabled(QwtPlot::yRight));
		EXPECT_EQ(chart.zoomer()->m_zUnit, QString("C"));
		// a logarithmic axis is refused on a colour grid
		model.setAxisData(true, ACM::YAxis, ACM::AxisLogarithmic);
		// The refusal is reported as a logged error while the write is being handled, not as an
		// exception to the caller.
		EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Cannot set logarithmic axis for colormap plot."), 1);
		// proportional y while x is proportional switches x off
		model.setAxisData(true, ACM::XAxis, ACM::AxisProportional);
		model.setAxisData(true, ACM::YAxis, ACM::AxisProportional);
		// Read from the model, not the chart: the exclusion is written back, so the model and the
		// display agree.
		EXPECT_FALSE(model.axisData(ACM::XAxis, ACM::AxisProportional).toBool());
		EXPECT_TRUE(chart.rescaler()->isEnabled());
	}
	{
		// A model whose series cannot be added leaves the chart empty but usable. setModel logs
		// one error and returns normally.
		TestColorGridModel model(2);
		GRAFO::Chart chart;
		chart.setModel(&model);
		EXPECT_EQ(chart.seriesCount(), 0);
		EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Failed to add ColorGridSeries to chart, probably due to "
			"missing/inconsistent data in ColorGridSeriesModel."), 1);
	}
	{
		TestBarModel model;
		GRAFO::Chart chart;
		chart.setModel(&model);
		ASSERT_EQ(chart.seriesCount(), 1);
		EXPECT_NE(qobject_cast<GRAFO::BarSeries *>(chart.series(0)), nullptr);
		EXPECT_TRUE(chart.zoomer()->m_xUnit.isEmpty());
		EXPECT_EQ(chart.zoomer()->m_yUnit, QString("kg"));
	}
}


// Changes go in through the model and are checked on the chart's widgets. The steps run on one
// chart, and each starts from the state the previous ones left.
TEST(ChartPropertyApplication, EdgeCases) {
	GRAFO::LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 3600, 7200 }, "s"), vec({ 1, 2, 3 }, "C"), "T");
	// The data are in seconds but the axis shows hours, so 7200 s is drawn at 2. The current-time
	// step below relies on this conversion.
	model.setAxisData(ZEK::Unit("h").id(), ACM::XAxis, ACM::AxisUnit);
	GRAFO::Marker m;
	m.m_label = "frost";
	m.m_labelFont = QFont("Helvetica", 15);
	model.insertMarker(0, m);
	GRAFO::Chart chart;
	// Data, unit and marker are already in place, so the chart has to build itself from existing
	// content; the steps then test the updates by signal.
	chart.setModel(&model);
	GRAFO::LineSeries * series = qobject_cast<GRAFO::LineSeries *>(chart.series(0));
	ASSERT_NE(series, nullptr);

	struct Step {
		const char * what;
		std::function<void()> change;
		std::function<bool()> check;
	};
	// The two label steps belong together. Setting the font to 22 points keeps the text "frost",
	// then setting the text to "ice" builds a new label with the default font, so the 22 points
	// are lost. In the time step, 5400 s on the hour axis gives 5400 / 3600 = 1.5.
	const std::vector<Step> steps = {
		{ "icon width changes the width only",
		  [&] { model.setChartData(1, AbstractChartModel::LegendIconStyle);
				model.setChartData(33, AbstractChartModel::LegendIconWidth); },
		  [&] { return series->curve()->legendIconSize() == QSize(33, 9); } },
		{ "marker label font keeps the text",
		  [&] { model.setMarkerData(QFont("Helvetica", 22), 0, GRAFO::Marker::MarkerLabelFont); },
		  [&] { return chart.marker(0)->label().text() == "frost" && chart.marker(0)->label().font().pointSize() == 22; } },
		{ "marker label resets the font",
		  [&] { model.setMarkerData(QString("ice"), 0, GRAFO::Marker::MarkerLabel); },
		  [&] { return chart.marker(0)->label().text() == "ice" && chart.marker(0)->label().font() == QFont(); } },
		{ "bottom legend to inside",
		  [&] { model.setChartData(int(AbstractChartModel::Inside), AbstractChartModel::LegendPositionRole); },
		  [&] { return chart.legendWidget() == nullptr && chart.legendItem() != nullptr; } },
		{ "current time on an hour axis",
		  [&] { model.setChartData(5400.0, AbstractChartModel::CurrentTimePosition);
				model.setChartData(true, AbstractChartModel::ShowCurrentTimePosition); },
		  [&] { return chart.currentTimeMarker() != nullptr && qFuzzyCompare(chart.currentTimeMarker()->xValue(), 1.5); } },
		{ "grid pen set on the y axis is the x record's",
		  [&] { model.setAxisData(QPen(Qt::red), ACM::YAxis, ACM::AxisGridPen); },
		  [&] { return chart.grid()->majorPen().color() == QColor(Qt::red); } },
	};
	for (const Step & s : steps) {
		s.change();
		EXPECT_TRUE(s.check()) << s.what;
	}

	// a series role above 15 changes nothing and draws nothing
	chart.prohibitUpdate();
	chart.allowUpdate();
	QSignalSpy spy(&model, &AbstractChartModel::seriesViewChanged);
	const QPen before = series->curve()->pen();
	// Signals are public functions in Qt, so the test can raise this one itself with a role that
	// is out of range.
	emit model.seriesViewChanged(0, 0, 16);
	EXPECT_EQ(series->curve()->pen(), before);

	// no current-time marker on a length axis
	GRAFO::LineSeriesContentModel lengths;
	// A position in time cannot be converted to metres, so the chart must leave the marker out
	// although the flag is on before the model is set.
	lengths.addDataSet(vec({ 0, 1 }, "m"), vec({ 1, 2 }, "C"), "T");
	lengths.setChartData(true, AbstractChartModel::ShowCurrentTimePosition);
	GRAFO::Chart other;
	other.setModel(&lengths);
	EXPECT_EQ(other.currentTimeMarker(), nullptr);
}


TEST(ChartExport, ClipboardAndLookRestored) {
	GRAFO::LineSeriesContentModel model;
	std::vector<double> x, y;
	for (int i = 0; i < 2000; ++i) {
		x.push_back(i);
		y.push_back(i % 13);
	}
	model.addDataSet(vec(x, "h"), vec(y, "C"), "T");
	// A role value of 3 is a pen 1.5 wide in the model, which makes the truncation to 1.0 after
	// the export visible.
	model.setAxisData(3, ACM::XAxis, ACM::AxisGridPenWidth);
	GRAFO::Chart chart;
	chart.resize(400, 300);
	chart.setModel(&model);
	// Taken before the export, because the colour is compared afterwards.
	const QPen gridPen = chart.grid()->majorPen();
	chart.copyToClipboard();
	const QMimeData * mime = QApplication::clipboard()->mimeData();
	ASSERT_NE(mime, nullptr);
	ASSERT_TRUE(mime->hasFormat("image/x-emf"));
	EXPECT_TRUE(mime->hasImage());
	// A copy of our own, since the clipboard owns the mime data and the converter wants a writable
	// pointer.
	QByteArray emf = mime->data("image/x-emf");
	generatorOptions options;
	// A plain C struct has no initial values, so the fields not set below would be random.
	std::memset(&options, 0, sizeof(options));
	options.nameSpace = const_cast<char *>("");
	options.svgDelimiter = true;
	char * out = nullptr;
	size_t len = 0;
	// The conversion serves as a check that the metafile can be parsed. Non-zero means success,
	// and the output buffer belongs to the caller, hence the free.
	EXPECT_NE(emf2svg(emf.data(), static_cast<size_t>(emf.size()), &out, &len, &options), 0);
	std::free(out);
	// the look is back: grid pen truncated to whole pixels, scale pens 1 wide, no fitting
	EXPECT_EQ(chart.grid()->majorPen().widthF(), 1.0);
	EXPECT_EQ(chart.grid()->majorPen().color(), gridPen.color());
	EXPECT_EQ(static_cast<GRAFO::ScaleDraw *>(chart.axisScaleDraw(QwtPlot::xBottom))->penWidthF(), 1.0);
	GRAFO::LineSeries * series = qobject_cast<GRAFO::LineSeries *>(chart.series(0));
	EXPECT_FALSE(series->curve()->testCurveAttribute(QwtPlotCurve::Fitted));
}


// Draws the same chart upright and turned into the same box, checks the painted area of both, then
// compares the turned one with a reference that is laid out tall and rotated as an image.
TEST(ChartExport, RenderTurnedIntoExchangedBox) {
	GRAFO::LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1, 2 }, "h"), vec({ 1, 3, 2 }, "C"), "T");
	model.setAxisData(QString("Time"), ACM::XAxis, ACM::AxisTitleText);
	GRAFO::Chart chart;
	chart.resize(300, 200);
	chart.setModel(&model);
	std::vector<QImage> images;
	for (bool upright : { true, false }) {
		QImage image(600, 600, QImage::Format_ARGB32);
		image.fill(Qt::white);
		QPainter painter(&image);
		GRAFO::renderChart(&chart, &painter, QPointF(100, 100), upright, 1, 9);
		painter.end();
		// Starts empty and grows to the bounding box of the pixels that are not white.
		QRect painted;
		for (int yy = 0; yy < image.height(); ++yy)
			for (int xx = 0; xx < image.width(); ++xx)
				if (image.pixel(xx, yy) != qRgb(255, 255, 255))
					painted = painted.united(QRect(xx, yy, 1, 1));
		SCOPED_TRACE(upright);
		// both fill the chart's 300 x 200 box at pos
		EXPECT_GE(painted.left(), 100);
		EXPECT_GE(painted.top(), 100);
		// The box ends at pixel 399 (100 + 300 - 1), so the limit leaves one pixel of tolerance,
		// as does the one for the bottom.
		EXPECT_LE(painted.right(), 400);
		EXPECT_LE(painted.bottom(), 300);
		EXPECT_GT(painted.width(), 250);
		images.push_back(image);
	}
	QDir().mkpath("renders");
	images[1].copy(QRect(100, 100, 300, 200)).save("renders/chart_turned.png");
	// turned: the same as the chart laid out 200 wide and 300 high, turned a quarter counter-clockwise
	chart.resize(200, 300);
	QImage tall(200, 300, QImage::Format_ARGB32);
	tall.fill(Qt::white);
	{
		// The inner scope ends the painter before the image is read for the transformation.
		QPainter painter(&tall);
		GRAFO::renderChart(&chart, &painter, QPointF(0, 0), true, 1, 9);
	}
	// Qt's y axis points down, so a negative angle turns counter-clockwise. The 200 x 300 image
	// becomes 300 x 200, the size of the box.
	const QImage expected = tall.transformed(QTransform().rotate(-90));
	// Counts pixels that are white in one image and not in the other, whatever their colour. The
	// offset of 100 skips the margin around the box.
	auto differing = [&expected](const QImage & img) {
		int n = 0;
		for (int y = 0; y < 200; ++y)
			for (int x = 0; x < 300; ++x)
				n += (expected.pixel(x, y) != qRgb(255, 255, 255)) != (img.pixel(x + 100, y + 100) != qRgb(255, 255, 255));
		return n;
	};
	// glyphs drawn turned differ from turned glyphs only in their anti-aliased edges
	EXPECT_LT(differing(images[1]), 300 * 200 / 10);
	// A chart is mostly white, so a small difference alone proves little. The upright picture has
	// to be more than twice as far from the reference.
	EXPECT_GT(differing(images[0]), 2 * differing(images[1]));
}
