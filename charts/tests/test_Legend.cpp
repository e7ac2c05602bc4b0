// Legend forms of the chart and dragging the inside legend to a corner stored in the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <qwt_plot_renderer.h>

#include <cmath>

#include "GRAFO/Chart.h"
#include "GRAFO/Legend.h"
#include "GRAFO/LegendItem.h"
#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/PlotZoomer.h"
#include "TestUnitVector.h"

using GRAFO::AbstractChartModel;
using GRAFO::AbstractCartesianChartModel;

namespace {

// Fills a model with two line series over a date-time x axis, shows it in a 600 x 400 chart and
// checks how the legend reacts. Input takes two routes: setChartData on the model, or mouse events
// sent to the canvas. Results are read back from the chart's legend objects and from the model,
// where a finished drag must leave its corner. Google Test builds a new model and chart for each
// test, so the tests don't depend on their order.
class LegendTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_model.setAxisData(true, AbstractCartesianChartModel::XAxis, AbstractCartesianChartModel::AxisDateTimeEnabled);
		std::vector<double> x, t, rh;
		for (int i = 0; i <= 48; ++i) {
			x.push_back(i);
			t.push_back(10 + 8 * std::sin(i * 0.26));
			rh.push_back(60 + 20 * std::cos(i * 0.26));
		}
		m_model.addDataSet(vec(x, "h"), vec(t, "C"), "Temperature");
		m_model.addDataSet(vec(x, "h"), vec(rh, "%"), "Relative humidity");
		m_model.setAxisData(QString("Temperature [$unit]"), 1, AbstractCartesianChartModel::AxisTitleText);
		m_model.setAxisData(QString("Relative humidity [$unit]"), 2, AbstractCartesianChartModel::AxisTitleText);
		m_model.setChartData(int(AbstractChartModel::Inside), AbstractChartModel::LegendPositionRole);
		m_chart.resize(600, 400);
		m_chart.setModel(&m_model);
		m_chart.show();
		// The pending show and layout events are handled here, so that the canvas and legend have
		// their real geometry before a test computes mouse positions from them.
		QApplication::processEvents();
	}

	// Delivers the event synchronously, so its effect can be checked on the next line. The button
	// is the one that changed and buttons is the state held: a move passes NoButton with
	// LeftButton held, a release of the last button passes NoButton as the state.
	void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
		QWidget * canvas = m_chart.canvas();
		QMouseEvent e(type, pos, QPointF(canvas->mapToGlobal(pos.toPoint())), button, buttons, Qt::NoModifier);
		QApplication::sendEvent(canvas, &e);
	}

	QRect legendRect() const {
		return m_chart.legendItem()->geometry(QRectF(m_chart.canvas()->contentsRect()));
	}

	// Declared before the chart and so destroyed after it: the chart never outlives the model it
	// points to.
	GRAFO::LineSeriesContentModel	m_model;
	GRAFO::Chart					m_chart;
};

} // namespace


TEST_F(LegendTest, FormsFollowThePosition) {
	ASSERT_NE(m_chart.legendItem(), nullptr);
	EXPECT_EQ(m_chart.legendWidget(), nullptr);
	m_model.setChartData(int(AbstractChartModel::Right), AbstractChartModel::LegendPositionRole);
	// The inside legend is a plot item and the outside one a widget; a change of position must
	// remove one form and create the other.
	EXPECT_EQ(m_chart.legendItem(), nullptr);
	ASSERT_NE(m_chart.legendWidget(), nullptr);
	m_model.setChartData(12, AbstractChartModel::LegendSpacing);
	EXPECT_EQ(m_chart.legendWidget()->labelSpacing(), 12);
	m_model.setChartData(false, AbstractChartModel::LegendVisible);
	EXPECT_EQ(m_chart.legendWidget(), nullptr);
	EXPECT_EQ(m_chart.legendItem(), nullptr);
}


TEST_F(LegendTest, DragStopsAtTheBordersAndSnapsToACorner) {
	const QRectF canvas(m_chart.canvas()->contentsRect());
	QRect g = legendRect();
	QPointF start = g.center();
	send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
	// 2000 pixels is far beyond the 600 x 400 chart, so the move surely runs into the limit at the
	// left and top.
	send(QEvent::MouseMove, start + QPointF(-2000, -2000), Qt::NoButton, Qt::LeftButton);
	EXPECT_EQ(m_chart.legendItem()->offsetInCanvas(Qt::Horizontal), -1);
	EXPECT_EQ(m_chart.legendItem()->offsetInCanvas(Qt::Vertical), -1);
	send(QEvent::MouseMove, start + QPointF(2000, 2000), Qt::NoButton, Qt::LeftButton);
	g = legendRect();
	EXPECT_EQ(m_chart.legendItem()->offsetInCanvas(Qt::Horizontal), int(canvas.left() + canvas.width() - g.width()));
	EXPECT_EQ(m_chart.legendItem()->offsetInCanvas(Qt::Vertical), int(canvas.top() + canvas.height() - g.height()));
	send(QEvent::MouseButtonRelease, start, Qt::RightButton, Qt::LeftButton); // not the left button: still dragging
	send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
	// The release carries the start position, yet the corner expected is the one where the last
	// move left the legend.
	EXPECT_EQ(m_model.chartData(AbstractChartModel::LegendAlignmentRole).toInt(), 5);
	const QSize offset = m_model.chartData(AbstractChartModel::LegendOffset).toSize();
	EXPECT_GE(offset.width(), 0);
	EXPECT_GE(offset.height(), 0);
	EXPECT_TRUE(m_chart.zoomer()->m_textEnabled);
	EXPECT_TRUE(m_chart.legendItem()->isVisible());

	// a release without any move snaps a centred legend to a corner
	m_model.setChartData(int(AbstractChartModel::AlignTop), AbstractChartModel::LegendAlignmentRole);
	// The new alignment has moved the legend, so the press position is computed again; the old one
	// could miss it.
	start = legendRect().center();
	send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
	send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
	const int corner = m_model.chartData(AbstractChartModel::LegendAlignmentRole).toInt();
	// A legend centred at the top is about equally far from two corners, so either result is
	// accepted.
	EXPECT_TRUE(corner == 1 || corner == 3) << corner;
}


TEST_F(LegendTest, OtherPressesStartNoDrag) {
	const QPointF inside = legendRect().center();
	const int alignment = m_model.chartData(AbstractChartModel::LegendAlignmentRole).toInt();
	for (Qt::MouseButton b : { Qt::RightButton, Qt::MiddleButton }) {
		send(QEvent::MouseButtonPress, inside, b, b);
		send(QEvent::MouseButtonRelease, inside, b, Qt::NoButton);
	}
	EXPECT_TRUE(m_chart.legendItem()->isVisible());
	EXPECT_EQ(m_model.chartData(AbstractChartModel::LegendAlignmentRole).toInt(), alignment);

	// a press beside the legend reaches the zoomer
	const QRect g = legendRect();
	const QPointF beside(g.left() - 150, g.bottom() + 60);
	send(QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton);
	// The press is followed by a small and then a large move, dragging out a zoom rectangle.
	// Zooming sets a fixed range, which shows as autoscale being off on the x axis.
	send(QEvent::MouseMove, beside + QPointF(1, 1), Qt::NoButton, Qt::LeftButton);
	send(QEvent::MouseMove, beside + QPointF(60, 60), Qt::NoButton, Qt::LeftButton);
	send(QEvent::MouseButtonRelease, beside + QPointF(60, 60), Qt::LeftButton, Qt::NoButton);
	EXPECT_FALSE(m_model.axisData(AbstractCartesianChartModel::XAxis, AbstractCartesianChartModel::AxisAutoscale).toBool());
}


TEST_F(LegendTest, RenderDateChartWithInsideLegend) {
	m_chart.updateAxes();
	QImage image(600, 400, QImage::Format_ARGB32);
	image.fill(Qt::white);
	QPainter painter(&image);
	QwtPlotRenderer().render(&m_chart, &painter, QRectF(0, 0, 600, 400));
	// The painter must be finished before the image it paints on is saved.
	painter.end();
	// QImage::save creates no directories, so the folder is made first, relative to the working
	// directory.
	QDir().mkpath("renders");
	EXPECT_TRUE(image.save("renders/date_line_chart_inside_legend.png"));
}
