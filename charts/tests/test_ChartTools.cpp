// Zoomer, panner, coordinate texts and rescaler of the chart, driven like a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <qwt_picker.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include "GRAFO/Chart.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/PlotPanner.h"
#include "GRAFO/PlotRescaler.h"
#include "GRAFO/PlotZoomer.h"
#include "TestUnitVector.h"

using GRAFO::AbstractCartesianChartModel;
typedef AbstractCartesianChartModel ACM;

namespace {

/*! A shown chart over a line model with a left and a right series. */
class ChartToolsTest : public ::testing::Test {
protected:
	// The data sets are in the model before the chart gets it. Events are then processed around an
	// extra replot, so that the canvas has its final size before a test uses pixel positions or
	// canvas maps.
	void SetUp() override {
		m_model.addDataSet(vec({ 0, 10, 20 }, "h"), vec({ 0, 50, 100 }, "C"), "T");
		m_model.addDataSet(vec({ 0, 10, 20 }, "h"), vec({ 20, 40, 80 }, "%"), "RH");
		m_chart.resize(500, 400);
		m_chart.setModel(&m_model);
		m_chart.show();
		QApplication::processEvents();
		m_chart.replot();
		QApplication::processEvents();
	}

	// Plays a full mouse drag on the canvas: press, a first move of one pixel, a move to the
	// target and the release. Both points are in canvas pixels. As usual in Qt, moves name no
	// causing button but carry the held one in the button state, and the release carries an empty
	// state.
	void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
			  Qt::KeyboardModifiers mods = Qt::NoModifier) {
		QWidget * canvas = m_chart.canvas();
		send(canvas, QEvent::MouseButtonPress, from, button, button, mods);
		send(canvas, QEvent::MouseMove, from + QPoint(1, 1), Qt::NoButton, button, mods);
		send(canvas, QEvent::MouseMove, to, Qt::NoButton, button, mods);
		send(canvas, QEvent::MouseButtonRelease, to, button, Qt::NoButton, mods);
		QApplication::processEvents();
	}

	void click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
		send(m_chart.canvas(), QEvent::MouseButtonPress, at, button, button, mods);
		send(m_chart.canvas(), QEvent::MouseButtonRelease, at, button, Qt::NoButton, mods);
		QApplication::processEvents();
	}

	// Delivers the event synchronously, so the handlers have run when it returns. The event can
	// live on the stack because sendEvent does not take ownership.
	static void send(QWidget * w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
					 Qt::KeyboardModifiers mods) {
		QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
		QApplication::sendEvent(w, &e);
	}

	/*! Pixel extent of the model's fixed range of an axis, measured with the map given. */
	static double pixelExtent(const ACM & model, int position, const QwtScaleMap & map) {
		// The absolute value is needed because the y map runs against the pixel direction: larger
		// values lie at smaller pixel rows.
		return std::abs(map.transform(model.axisData(position, ACM::AxisMaximum).toDouble())
						- map.transform(model.axisData(position, ACM::AxisMinimum).toDouble()));
	}

	// Declared before the chart and therefore destroyed after it, so the chart never outlives the
	// model it points to.
	GRAFO::LineSeriesContentModel	m_model;
	GRAFO::Chart					m_chart;
};

} // namespace


TEST_F(ChartToolsTest, ZoomWritesRangesIntoTheModel) {
	// Both maps are taken before the drag, as zooming changes the scales. Measured with the old
	// maps, the new range has the pixel size of the zoom rectangle.
	const QwtScaleMap xMap = m_chart.canvasMap(QwtPlot::xBottom);
	const QwtScaleMap yMap = m_chart.canvasMap(QwtPlot::yLeft);
	drag(QPoint(100, 100), QPoint(108, 106));
	EXPECT_TRUE(m_model.axisData(ACM::XAxis, ACM::AxisAutoscale).toBool()); // too small: no zoom

	// The rectangle is 20 x 5 pixels, and both extents are expected to be 50: a small side is
	// widened to 50 pixels. The height of 5 alone does not stop the zoom, whereas the 8 x 6 drag
	// above has no effect.
	drag(QPoint(100, 100), QPoint(120, 105));
	EXPECT_FALSE(m_model.axisData(ACM::XAxis, ACM::AxisAutoscale).toBool());
	EXPECT_FALSE(m_model.axisData(ACM::YAxis, ACM::AxisAutoscale).toBool());
	EXPECT_FALSE(m_model.axisData(ACM::Y2Axis, ACM::AxisAutoscale).toBool());
	EXPECT_NEAR(pixelExtent(m_model, ACM::XAxis, xMap), 50, 1.0);
	EXPECT_NEAR(pixelExtent(m_model, ACM::YAxis, yMap), 50, 1.0);
	const double firstMax = m_model.axisData(ACM::XAxis, ACM::AxisMaximum).toDouble();

	// The scales have changed with the first zoom, so the second one needs fresh maps. Its width
	// of 100 pixels is kept and only the height of 5 is raised to 50.
	const QwtScaleMap xMap2 = m_chart.canvasMap(QwtPlot::xBottom);
	const QwtScaleMap yMap2 = m_chart.canvasMap(QwtPlot::yLeft);
	drag(QPoint(100, 100), QPoint(200, 105));
	EXPECT_NEAR(pixelExtent(m_model, ACM::XAxis, xMap2), 100, 1.0);
	EXPECT_NEAR(pixelExtent(m_model, ACM::YAxis, yMap2), 50, 1.0);

	// right click: one step back; Ctrl + left click: the base with autoscaling
	click(QPoint(50, 50), Qt::RightButton);
	// The step back must bring the range of the first zoom into the model again, not the
	// autoscaled one.
	EXPECT_DOUBLE_EQ(m_model.axisData(ACM::XAxis, ACM::AxisMaximum).toDouble(), firstMax);
	click(QPoint(50, 50), Qt::LeftButton, Qt::ControlModifier);
	for (int pos : { 0, 1, 2 })
		EXPECT_TRUE(m_model.axisData(pos, ACM::AxisAutoscale).toBool()) << pos;
}


TEST_F(ChartToolsTest, PanningWritesEnabledAxesOnly) {
	// The right axis is disabled before the canvas moves, so it has to keep its autoscaling while
	// the other two axes get fixed ranges.
	m_model.setAxisData(false, ACM::Y2Axis, ACM::AxisEnabled);
	m_chart.panner()->moveCanvas(20, 10);
	EXPECT_FALSE(m_model.axisData(ACM::XAxis, ACM::AxisAutoscale).toBool());
	EXPECT_FALSE(m_model.axisData(ACM::YAxis, ACM::AxisAutoscale).toBool());
	EXPECT_TRUE(m_model.axisData(ACM::Y2Axis, ACM::AxisAutoscale).toBool());
	const QwtInterval x = m_chart.axisInterval(QwtPlot::xBottom);
	// The model must hold the limits that the chart shows after the move, so model and plot stay
	// in step.
	EXPECT_DOUBLE_EQ(m_model.axisData(ACM::XAxis, ACM::AxisMinimum).toDouble(), x.minValue());
	EXPECT_DOUBLE_EQ(m_model.axisData(ACM::XAxis, ACM::AxisMaximum).toDouble(), x.maxValue());
}


TEST_F(ChartToolsTest, CoordinateTextParts) {
	GRAFO::PlotZoomer * zoomer = m_chart.zoomer();
	EXPECT_EQ(zoomer->m_xUnit, QString("h"));
	EXPECT_EQ(zoomer->m_y2Unit, QString("%"));
	// The unit is written straight into the zoomer, without a change in the model. The text is
	// split at the commas: x and y make two parts, and a third one for the right axis is expected
	// only with a usable unit such as "%".
	struct Case { QString y2Unit; int parts; };
	for (const Case & c : { Case{ "", 2 }, Case{ "undefined", 2 }, Case{ "%", 3 } }) {
		zoomer->m_y2Unit = c.y2Unit;
		const QString text = zoomer->coordinateText(&m_chart, QwtPicker::RectRubberBand, QPoint(100, 100)).text();
		EXPECT_EQ(text.split(", ").size(), c.parts) << text.toStdString();
	}
	// The right unit is still "%" from the last case, yet a horizontal line rubber band leaves a
	// single coordinate.
	EXPECT_EQ(zoomer->coordinateText(&m_chart, QwtPicker::HLineRubberBand, QPoint(100, 100)).text().split(", ").size(), 1);
	// With the curve tracker switched on, the zoomer gives no text of its own.
	m_model.setChartData(true, GRAFO::AbstractChartModel::TrackerEnabled);
	EXPECT_TRUE(zoomer->coordinateText(&m_chart, QwtPicker::RectRubberBand, QPoint(100, 100)).isEmpty());
}


TEST(PlotRescaler, AspectRatioFromUnits) {
	struct Case { const char * x; const char * y; double ratio; };
	// The ratio is the size of the y unit in x units: 1 mm is 0.001 m. Units of different kinds,
	// such as m and C, cannot be converted and give 1.
	for (const Case & c : { Case{ "m", "mm", 0.001 }, Case{ "m", "C", 1.0 }, Case{ "m", "m", 1.0 } }) {
		GRAFO::LineSeriesContentModel model;
		model.setAxisData(ZEK::Unit(c.x).id(), ACM::XAxis, ACM::AxisUnit);
		model.setAxisData(ZEK::Unit(c.y).id(), ACM::YAxis, ACM::AxisUnit);
		GRAFO::Chart chart;
		chart.setModel(&model);
		chart.rescaler()->setProportionalAxis(true);
		EXPECT_DOUBLE_EQ(chart.rescaler()->aspectRatio(QwtPlot::yLeft), c.ratio) << c.y;
		EXPECT_EQ(chart.rescaler()->referenceAxis(), int(QwtPlot::xBottom));
	}
}
