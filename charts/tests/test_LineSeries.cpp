// Line series and their curves: NaN gaps, bounding rectangles, the lock protocol, data reduction.
#include <gtest/gtest.h>

#include <QPainter>

#include <KorvinaTest/MessageRecorder.h>

#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <cmath>
#include <limits>

#include "GRAFO/Chart.h"
#include "GRAFO/DataReductionCurveFitter.h"
#include "GRAFO/LineSeries.h"
#include "GRAFO/PlotCurve.h"
#include "RecordingPaintDevice.h"

namespace {

// Builds small line series with known samples and checks what their curves draw, measure and
// report. Drawing is tested without pixels: the curve paints on a recording device, whose engine
// lists the polylines it was given. The other tests read the curve directly after changing the
// series, so they also show which changes reach the curve and which are refused while it is
// locked.
const double NaN = std::numeric_limits<double>::quiet_NaN();

/*! Polylines drawn for the curve (all points well inside a 400 x 300 canvas). */
std::vector<int> drawnPolylines(const GRAFO::PlotCurve & curve) {
	RecordingPaintDevice device;
	QPainter painter(&device);
	QwtScaleMap xMap, yMap;
	// Both axes map the 11 units from -1 to 10, and y is turned because pixels count downwards: x
	// = 0 falls on about 36 of 400, y = 5 on about 136 of 300.
	xMap.setScaleInterval(-1, 10);
	xMap.setPaintInterval(0, 400);
	yMap.setScaleInterval(-1, 10);
	yMap.setPaintInterval(300, 0);
	curve.draw(&painter, xMap, yMap, QRectF(0, 0, 400, 300));
	painter.end();
	return device.engine().m_polylines;
}

} // namespace


TEST(LineSeries, SplitAtNaNDrawsSeparatePolylines) {
	const double x[] = { 0, 1, 2, 3, 4 };
	const double y[] = { 1, 2, NaN, 4, 5 };
	for (bool split : { true, false }) {
		SCOPED_TRACE(split);
		// The NaN at index 2 leaves samples 0, 1 and 3, 4. Split, they give two polylines of 2
		// points; unsplit, one polyline, whose point count is left open.
		GRAFO::LineSeries series(nullptr, 5, x, y, "T", split, Qt::red);
		const std::vector<int> lines = drawnPolylines(*series.curve());
		if (split)
			EXPECT_EQ(lines, std::vector<int>({ 2, 2 }));
		else
			EXPECT_EQ(lines.size(), 1u);
	}
	// a single valid sample between gaps is never joined to its neighbours (Qwt draws no line for it)
	const double y2[] = { NaN, 2, NaN, 4, 5 };
	GRAFO::LineSeries series(nullptr, 5, x, y2, "T", true, Qt::red);
	EXPECT_EQ(drawnPolylines(*series.curve()), std::vector<int>({ 2 }));
}


TEST(LineSeries, BoundingRectangleSkipsNaNPerAxis) {
	const double x[] = { NaN, 1, 3 };
	const double y[] = { 7, 2, 4 };
	GRAFO::LineSeries series(nullptr, 3, x, y, "T", true, Qt::red);
	// Each axis skips its own NaN values: the first sample still gives y its maximum 7 although
	// its x is NaN, while x runs from 1 to 3.
	EXPECT_EQ(series.curve()->boundingRect(), QRectF(QPointF(1, 2), QPointF(3, 7)));

	const double allNaN[] = { NaN, NaN, NaN };
	series.setData(3, x, allNaN);
	const QRectF r = series.curve()->boundingRect();
	// Without a valid y the height is -2, so the rectangle is invalid and can't be mistaken for a
	// real range.
	EXPECT_EQ(r.top(), 1.0);
	EXPECT_EQ(r.bottom(), -1.0);

	// no points: the one sample (0, 0)
	series.setData(0, nullptr, nullptr);
	EXPECT_EQ(series.curve()->dataSize(), 1u);
	EXPECT_EQ(series.curve()->boundingRect(), QRectF(0, 0, 0, 0));
}


TEST(LineSeries, LockedCurveIsEmptyAndRefusesData) {
	const double x[] = { 0, 1 };
	const double y[] = { 1, 2 };
	const double y2[] = { 5, 6 };
	GRAFO::LineSeries series(nullptr, 2, x, y, "T", false, Qt::red);
	series.lockSeries();
	// Locks are counted: two locks need two unlocks before data is accepted again.
	series.lockSeries();
	EXPECT_EQ(series.curve()->dataSize(), 0u);
	EXPECT_FALSE(series.curve()->boundingRect().isValid());
	EXPECT_TRUE(drawnPolylines(*series.curve()).empty());
	EXPECT_FALSE(series.setData(2, x, y2));
	QString err;
	EXPECT_FALSE(series.curve()->setRawSamplesIfUnlocked(x, y2, 2, err));
	EXPECT_EQ(err, QString("curve is locked"));
	series.unlockSeries();
	EXPECT_FALSE(series.setData(2, x, y2)); // still locked by the outer pair
	series.unlockSeries();
	// One unlock too many returns 0 and leaves no debt, as the setData below succeeds.
	EXPECT_EQ(series.curve()->unlock(), 0);
	EXPECT_EQ(series.curve()->sample(1).y(), 2.0); // previous data kept
	EXPECT_TRUE(series.setData(2, x, y2));
	EXPECT_EQ(series.curve()->sample(1).y(), 6.0);
}


TEST(LineSeries, StyleMarkerAndTrackerTexts) {
	const double x[] = { 0, 1, 2 };
	const double y[] = { 0, 10, 20 };
	GRAFO::LineSeries series(nullptr, 3, x, y, "T", false, Qt::red);
	series.setBrush(QBrush(Qt::green));
	series.setLineStyle(QwtPlotCurve::Lines);
	EXPECT_EQ(series.curve()->brush().color(), QColor(Qt::green));
	series.setLineStyle(QwtPlotCurve::Steps);
	// Steps drops the fill brush that Lines kept.
	EXPECT_EQ(series.curve()->brush().style(), Qt::NoBrush);

	series.setMarkerColor(Qt::blue);
	series.setMarkerStyle(QwtSymbol::Ellipse);
	const QwtSymbol * symbol = series.curve()->symbol();
	ASSERT_NE(symbol, nullptr);
	series.setMarkerStyle(QwtSymbol::Ellipse);
	// Comparing pointers shows that the symbol object itself was kept.
	EXPECT_EQ(series.curve()->symbol(), symbol); // unchanged value: not rebuilt
	series.setMarkerStyle(-1);
	EXPECT_EQ(series.curve()->symbol(), nullptr);

	EXPECT_EQ(series.curve()->trackerValueText(3.14159).text(), QString("  3.14: T"));
	// The value is interpolated halfway between 10 and 20 and padded to six characters. Past the
	// last x of 2 there is no text.
	EXPECT_EQ(series.curve()->trackerTextAt(QPointF(1.5, 0)).text(), QString(" 15.00: T"));
	EXPECT_TRUE(series.curve()->trackerTextAt(QPointF(2.5, 0)).isEmpty());
	double v = 0;
	EXPECT_FALSE(series.curve()->valueAt(-0.1, v));
	// The end of the x range belongs to it, so x = 2 gives the last sample.
	EXPECT_TRUE(series.curve()->valueAt(2, v));
	EXPECT_EQ(v, 20.0);
}


TEST(LineSeries, FitterReducesAndReports) {
	// The recorder has to exist before the fitter runs, or the progress message would be missed.
	KorvinaTest::MessageRecorder rec;
	GRAFO::DataReductionCurveFitter fitter;
	QPolygonF line;
	for (int i = 0; i < 2000; ++i)
		line << QPointF(i, i % 2 == 0 ? 0.0 : 1.0 + i * 1e-3); // a zig-zag that weeding keeps
	QPolygonF straight;
	for (int i = 0; i < 2000; ++i)
		straight << QPointF(i, 2 * i);
	EXPECT_LE(fitter.fitCurve(straight).size(), 500);
	// The zig-zag swings by at least 1, far above the tolerance of 0.1, so no point can be
	// dropped.
	EXPECT_EQ(fitter.fitCurve(line).size(), 2000); // still too many after tolerance 0.1: returned as is
	ASSERT_EQ(rec.count(ZEK::MessageType::Progress, "Data reduction (tol=0.1): 2000   -> 2000\n"), 1);
	EXPECT_EQ(rec.m_entries.back().fid, "[DataReductionCurveFitter::fitCurve]");
	EXPECT_EQ(rec.m_entries.back().verbose, 2);
}
