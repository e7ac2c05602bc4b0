// The curve tracker box: which curves are listed, in which order, and how values are written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <qwt_plot_canvas.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_map.h>

#include "GRAFO/Chart.h"
#include "GRAFO/CurveTracker.h"
#include "GRAFO/PlotCurve.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "RecordingPaintDevice.h"
#include "TestUnitVector.h"

using GRAFO::AbstractChartModel;

namespace {

// Fixture for the tracker tests. A test first calls build, which fills the model with constant
// curves and switches the tracker on, and then listed, which moves the mouse and reads back the
// lines of the box.
class CurveTrackerTest : public ::testing::Test {
protected:
	// Adds one horizontal curve per level, named c0, c1 and so on in the order given. The y axis
	// is fixed to 0 to 30, so the levels do not change the scale and positions stay predictable.
	void build(const std::vector<double> & levels) {
		for (std::size_t i = 0; i < levels.size(); ++i)
			m_model.addDataSet(vec({ 0, 10 }, "h"), vec({ levels[i], levels[i] }, "C"), QString("c%1").arg(i));
		m_model.setAxisData(false, 1, GRAFO::AbstractCartesianChartModel::AxisAutoscale);
		m_model.setAxisData(0.0, 1, GRAFO::AbstractCartesianChartModel::AxisMinimum);
		m_model.setAxisData(30.0, 1, GRAFO::AbstractCartesianChartModel::AxisMaximum);
		m_chart.resize(500, 400);
		m_chart.setModel(&m_model);
		m_model.setChartData(true, AbstractChartModel::TrackerEnabled);
		m_chart.show();
		QApplication::processEvents();
		m_chart.replot();
	}

	/*! Lists the curves at plot position (x, y). */
	QStringList listed(double x, double y) {
		// The canvas maps turn plot values into canvas pixels. They are read on each call, so a
		// changed axis range is taken into account.
		const QPointF pos(m_chart.canvasMap(QwtPlot::xBottom).transform(x),
						  m_chart.canvasMap(QwtPlot::yLeft).transform(y));
		QWidget * canvas = m_chart.canvas();
		QMouseEvent e(QEvent::MouseMove, pos, QPointF(canvas->mapToGlobal(pos.toPoint())), Qt::NoButton,
					  Qt::NoButton, Qt::NoModifier);
		// The event is handled before sendEvent returns, so the layout items read below belong to
		// this position.
		QApplication::sendEvent(canvas, &e);
		QStringList texts;
		for (const GRAFO::PlotTracker::LayoutItem & item : m_chart.curveTracker()->layoutItems()) {
			const QwtText text = item.m_info.last().value<QwtText>();
			// 75 is the bold weight on Qt's scale from 0 to 99; the marker makes the highlighted
			// curve visible in the compared texts.
			texts << text.text() + (text.font().weight() == 75 ? " [bold]" : "");
		}
		return texts;
	}

	GRAFO::LineSeriesContentModel	m_model;
	GRAFO::Chart					m_chart;
};

} // namespace


TEST_F(CurveTrackerTest, ListsLargestFirstNearestBold) {
	build({ 1, 5, 3 });
	// The distances from 2.8 are 1.8 for c0, 2.2 for c1 and 0.2 for c2, so c2 is bold. The order
	// follows the values, not the distances or the order of adding.
	EXPECT_EQ(listed(5, 2.8), QStringList({ "  5.00: c1", "  3.00: c2 [bold]", "  1.00: c0" }));
	EXPECT_TRUE(listed(11, 2.8).isEmpty()); // beyond the x range
	m_model.setAxisData(2.0, 1, GRAFO::AbstractCartesianChartModel::AxisMinimum);
	EXPECT_EQ(listed(5, 2.8).size(), 2); // the curve at 1 lies below the axis interval
}


TEST_F(CurveTrackerTest, ValueFormatsAndLimit) {
	std::vector<double> levels;
	for (int i = 0; i < 25; ++i)
		levels.push_back(1 + i);
	build(levels);
	// All 25 levels lie inside the axis range, so it is the length limit of the list that cuts it
	// to 20.
	EXPECT_EQ(listed(5, 12).size(), 20);

	GRAFO::CurveTracker * tracker = m_chart.curveTracker();
	const double x[] = { 0, 1 };
	const double y[] = { 3.14159, 3.14159 };
	QwtPlotCurve curve("T");
	// Raw samples are not copied: the arrays must live as long as the curves that use them.
	curve.setRawSamples(x, y, 2);
	EXPECT_TRUE(tracker->itemInfoAt(&curve, QPointF(0.5, 0)).isEmpty()); // not our curve: no value
	GRAFO::PlotCurve own("T");
	own.setRawSamples(x, y, 2);
	// The position 0.5 lies between the samples at 0 and 1. Both have the same y value, so the
	// result does not depend on how it is read between them.
	QList<QVariant> info = tracker->itemInfoAt(&own, QPointF(0.5, 0));
	ASSERT_FALSE(info.isEmpty());
	EXPECT_EQ(info.last().value<QwtText>().text(), QString("  3.14: T"));
	// The precision set in the model reaches the tracker: 3.14159 is now written with four
	// decimals, and the text grows from 6 to 8 characters before the colon.
	m_model.setChartData(4, AbstractChartModel::TrackerPrecision);
	info = tracker->itemInfoAt(&own, QPointF(0.5, 0));
	EXPECT_EQ(info.last().value<QwtText>().text(), QString("  3.1416: T"));
}


TEST_F(CurveTrackerTest, SwitchedOffDrawsNothing) {
	build({ 1, 5, 3 });
	// The mouse is moved while the tracker is still on, so there is a position that could be drawn
	// after switching off.
	listed(5, 2.8);
	m_model.setChartData(false, AbstractChartModel::TrackerEnabled);
	RecordingPaintDevice device;
	QPainter painter(&device);
	m_chart.curveTracker()->drawTracker(&painter);
	painter.end();
	EXPECT_EQ(device.engine().m_others, 0);
	EXPECT_TRUE(device.engine().m_polylines.empty());
	EXPECT_EQ(m_chart.curveTracker()->rubberBand(), QwtPicker::NoRubberBand);
}


TEST_F(CurveTrackerTest, RenderTrackerBox) {
	build({ 4, 12, 20, 26 });
	listed(5, 11);
	QImage image(m_chart.canvas()->size(), QImage::Format_ARGB32);
	image.fill(Qt::white);
	// The canvas is drawn first and the box on top of it. The image has the size of the canvas, so
	// the box lands at the same pixels as on screen.
	m_chart.canvas()->render(&image);
	QPainter painter(&image);
	m_chart.curveTracker()->drawTracker(&painter);
	painter.end();
	QDir().mkpath("renders");
	EXPECT_TRUE(image.save("renders/curve_tracker_box.png"));
}
