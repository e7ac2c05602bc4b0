/*
 * Sends mouse and context menu events to a shown chart and checks the axis ranges, cursor, menu
 * entries and image files that come of them. The fixture fixes a plot of 200 by 100 pixels over x
 * 0 to 100 and y 0 to 10, so a pixel is worth 0.5 in x and 0.1 in y and drags translate into exact
 * ranges. Dialogs and menus run through the shared hooks of QVEXChartDialogs: SetUp() installs
 * ones that fail the test, a test replaces those it expects, and TearDown() puts the defaults
 * back. Tests that loop over zoom or pan cases call SetUp() again for a fresh chart.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

#include <KorvinaTest/ScratchDir.h>

#include <SolverUI/QVEXChartAxis.h>
#include <SolverUI/QVEXChartDialogs.h>
#include <SolverUI/QVEXChartWidget.h>

#include "test_ChartTestSupport.h"

namespace {

/*! A shown chart whose plot area runs from x 50 to 250 and y 10 to 110, with x1 at 0..100 and
	y1 at 0..10 (fixed). The tick labels are tiny, so that the margins do not grow. Unexpected
	dialogs fail the test. */
class ChartWidgetInteraction : public ::testing::Test {
protected:
	static void SetUpTestSuite() { ChartTest::ensureApplication(); }

	void SetUp() override {
		QVEXChartDialogs::Hooks & h = QVEXChartDialogs::hooks();
		h.getSaveFileName = [](QWidget *, const QString &, const QString &, const QString &) {
			ADD_FAILURE() << "unexpected file dialog";
			return QString();
		};
		h.warning = [](QWidget *, const QString &, const QString & text) {
			ADD_FAILURE() << "unexpected warning: " << text.toStdString();
		};
		// Returning null is the answer of a menu closed without a choice.
		h.execMenu = [](QMenu &, const QPoint &) {
			ADD_FAILURE() << "unexpected menu";
			return static_cast<QAction *>(nullptr);
		};

		// On a repeated SetUp() this assignment also deletes the chart of the previous case.
		m_chart = std::make_unique<QVEXChartWidget>();
		QFont tiny = m_chart->tickLabelFont();
		// Set in pixels, so the size does not depend on the screen's resolution.
		tiny.setPixelSize(4);
		m_chart->setTickLabelFont(tiny);
		m_chart->setMarginTop(10);
		m_chart->resize(300, 160);
		m_chart->x1Axis()->setAutomaticScaling(false);
		m_chart->x1Axis()->setRange(0, 100);
		m_chart->y1Axis()->setAutomaticScaling(false);
		m_chart->y1Axis()->setRange(0, 10);
		m_chart->show();
		m_chart->updateChart();
		// 300 by 160 less the margins left 50, right 50, top 10 and bottom 50. All expected values
		// below rest on this rectangle.
		ASSERT_EQ(m_chart->plotArea(), QRectF(50, 10, 200, 100));
	}

	void TearDown() override {
		// The chart goes first, so the hooks stay in place for as long as it lives.
		m_chart.reset();
		QVEXChartDialogs::restoreDefaults();
	}

	void press(Qt::MouseButton b, QPoint p) {
		// sendEvent() delivers at once, without the event loop, so the effect can be checked as
		// soon as the call returns.
		QMouseEvent e(QEvent::MouseButtonPress, p, b, b, Qt::NoModifier);
		QCoreApplication::sendEvent(m_chart.get(), &e);
	}
	void move(Qt::MouseButton held, QPoint p) {
		// A move has no button of its own; only the set of held buttons tells the chart which drag
		// is going on.
		QMouseEvent e(QEvent::MouseMove, p, Qt::NoButton, held, Qt::NoModifier);
		QCoreApplication::sendEvent(m_chart.get(), &e);
	}
	void release(Qt::MouseButton b, QPoint p) {
		// The released button is named, but the set of held ones is already empty.
		QMouseEvent e(QEvent::MouseButtonRelease, p, b, Qt::NoButton, Qt::NoModifier);
		QCoreApplication::sendEvent(m_chart.get(), &e);
	}
	void drag(Qt::MouseButton b, QPoint from, QPoint to) {
		press(b, from);
		move(b, to);
		release(b, to);
	}

	std::unique_ptr<QVEXChartWidget> m_chart;
};

} // namespace


TEST_F(ChartWidgetInteraction, RubberBand) {
	using Z = QVEXChartWidget;
	struct Case {
		const char *	name;
		Z::ZoomOption	option;
		QPoint			from, to;
		bool			x2Visible;
		double			x1Min, x1Max, y1Min, y1Max;
		// When set, the four range values are placeholders and are not compared.
		bool			automatic;		// all four axes back to automatic scaling
	};
	// From (100, 30) to (200, 80), x covers the fractions 0.25 to 0.75 of the plot, hence 25 to
	// 75. Pixels count downwards: y 30 is 0.2 below the top, hence 8, and y 80 is 0.7 below, hence
	// 3. An end at (400, 300) is pulled back to the corner (250, 110), which gives 100 and 0.
	const Case cases[] = {
		{ "both directions", Z::BidirectionalZoom, {100, 30}, {200, 80}, false, 25, 75, 3, 8, false },
		{ "horizontal only", Z::HorizontalZoom, {100, 30}, {200, 80}, false, 25, 75, 0, 10, false },
		{ "vertical only", Z::VerticalZoom, {100, 30}, {200, 80}, false, 0, 100, 3, 8, false },
		{ "no zoom", Z::NoZoom, {100, 30}, {200, 80}, false, 0, 100, 0, 10, false },
		{ "zero width keeps x", Z::BidirectionalZoom, {100, 30}, {100, 80}, false, 0, 100, 3, 8, false },
		{ "end clamped to the plot", Z::BidirectionalZoom, {100, 30}, {400, 300}, false, 25, 100, 0, 8, false },
		{ "press outside the plot", Z::BidirectionalZoom, {20, 30}, {200, 80}, false, 0, 100, 0, 10, false },
		{ "secondary X follows when shown", Z::BidirectionalZoom, {100, 30}, {200, 80}, true, 25, 75, 3, 8, false },
		{ "backwards: automatic again", Z::BidirectionalZoom, {200, 80}, {100, 30}, false, -1, -1, -1, -1, true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		// Each case needs the starting ranges again, because a zoom changes them.
		SetUp();
		m_chart->setZoomOption(c.option);
		if (c.x2Visible) {
			m_chart->setX2AxisVisible(true);
			// Showing the secondary X axis raises the top margin, so it is set back to keep the
			// plot rectangle the cases are worked out for.
			m_chart->setMarginTop(10);
			m_chart->x2Axis()->setAutomaticScaling(false);
			m_chart->x2Axis()->setRange(0, 1000);
			ASSERT_EQ(m_chart->plotArea(), QRectF(50, 10, 200, 100));
		}
		drag(Qt::LeftButton, c.from, c.to);
		if (c.automatic) {
			for (QVEXChartAxis * a : { m_chart->x1Axis(), m_chart->x2Axis(), m_chart->y1Axis(), m_chart->y2Axis() })
				EXPECT_TRUE(a->automaticScaling());
			// the next layout fits the (empty) data again
			EXPECT_EQ(m_chart->x1Axis()->maximum(), 1);
			continue;
		}
		EXPECT_NEAR(m_chart->x1Axis()->minimum(), c.x1Min, 1e-9);
		EXPECT_NEAR(m_chart->x1Axis()->maximum(), c.x1Max, 1e-9);
		EXPECT_NEAR(m_chart->y1Axis()->minimum(), c.y1Min, 1e-9);
		EXPECT_NEAR(m_chart->y1Axis()->maximum(), c.y1Max, 1e-9);
		if (c.x2Visible) {
			// The same fractions of 0 to 1000: 0.25 gives 250 and 0.75 gives 750.
			EXPECT_NEAR(m_chart->x2Axis()->minimum(), 250, 1e-9);
			EXPECT_NEAR(m_chart->x2Axis()->maximum(), 750, 1e-9);
		}
		EXPECT_EQ(m_chart->cursor().shape(), Qt::ArrowCursor);
	}
}


TEST_F(ChartWidgetInteraction, MiddleButtonPansAllAxes) {
	// The content follows the mouse, so the range moves the other way: 10 pixels to the right are
	// 5 units and turn 0..100 into -5..95. Ten pixels down are one unit and turn 0..10 into 1..11.
	const struct { const char * name; QPoint to; double x1Min, x1Max, y1Min, y1Max; } cases[] = {
		{ "right", {110, 50}, -5, 95, 0, 10 },
		{ "down", {100, 60}, 0, 100, 1, 11 },
		// a pan starts anywhere in the widget
		{ "from outside the plot", {30 + 10, 140}, -5, 95, 0, 10 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		SetUp();
		// The start point hangs on the first letter of the case name: only a name beginning with
		// 'f' starts outside the plot, so renaming a case can change what it tests.
		const QPoint from = c.name[0] == 'f' ? QPoint(30, 140) : QPoint(100, 50);
		press(Qt::MiddleButton, from);
		EXPECT_EQ(m_chart->cursor().shape(), Qt::SizeAllCursor);
		move(Qt::MiddleButton, c.to);
		release(Qt::MiddleButton, c.to);
		EXPECT_EQ(m_chart->cursor().shape(), Qt::ArrowCursor);
		EXPECT_NEAR(m_chart->x1Axis()->minimum(), c.x1Min, 1e-9);
		EXPECT_NEAR(m_chart->x1Axis()->maximum(), c.x1Max, 1e-9);
		EXPECT_NEAR(m_chart->y1Axis()->minimum(), c.y1Min, 1e-9);
		EXPECT_NEAR(m_chart->y1Axis()->maximum(), c.y1Max, 1e-9);
		// The hidden axes are fixed too; an axis left on automatic would be fitted to its data
		// again at the next layout and lose the pan.
		for (QVEXChartAxis * a : { m_chart->x1Axis(), m_chart->x2Axis(), m_chart->y1Axis(), m_chart->y2Axis() })
			EXPECT_FALSE(a->automaticScaling());
		// moves after the release pan nothing
		move(Qt::NoButton, QPoint(200, 100));
		EXPECT_NEAR(m_chart->x1Axis()->minimum(), c.x1Min, 1e-9);
	}
}


TEST_F(ChartWidgetInteraction, APanDuringARubberBandLeavesTheBandOpen) {
	press(Qt::LeftButton, QPoint(100, 30));
	press(Qt::MiddleButton, QPoint(100, 30));
	move(Qt::MiddleButton, QPoint(110, 30));
	release(Qt::MiddleButton, QPoint(110, 30));
	// 10 pixels to the right shift x to -5..95 while the left button's band is still pending.
	EXPECT_NEAR(m_chart->x1Axis()->minimum(), -5, 1e-9);
	// the band still zooms when the left button comes up: fractions 0.25..0.75 of -5..95
	move(Qt::LeftButton, QPoint(200, 80));
	release(Qt::LeftButton, QPoint(200, 80));
	// -5 + 0.25 * 100 = 20 and -5 + 0.75 * 100 = 70: the band is converted with the range valid at
	// its release, not the one at its press.
	EXPECT_NEAR(m_chart->x1Axis()->minimum(), 20, 1e-9);
	EXPECT_NEAR(m_chart->x1Axis()->maximum(), 70, 1e-9);
}


TEST_F(ChartWidgetInteraction, ContextMenuOffersTheImageExport) {
	QStringList texts;
	std::vector<bool> enabled;
	QList<QAction *> firstActions;
	// Stands in for the menu's display: it notes the entries and returns null, so no action is
	// triggered.
	QVEXChartDialogs::hooks().execMenu = [&](QMenu & menu, const QPoint &) {
		texts.clear();
		enabled.clear();
		for (QAction * a : menu.actions()) {
			texts << a->text();
			enabled.push_back(a->isEnabled());
		}
		if (firstActions.isEmpty())
			firstActions = menu.actions();
		else
			EXPECT_EQ(menu.actions(), firstActions);	// created once, reused
		return static_cast<QAction *>(nullptr);
	};
	ChartTest::QtMessages messages;
	// Opened twice, so the second pass can compare its actions with those of the first.
	for (int i = 0; i < 2; ++i) {
		QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(100, 50), m_chart->mapToGlobal(QPoint(100, 50)));
		QCoreApplication::sendEvent(m_chart.get(), &e);
	}
	EXPECT_EQ(texts, QStringList({ "Edit &chart...", "Edit &series...", "Export chart to image file..." }));
	// Both edit entries are listed but disabled for this chart, and only the export can be chosen.
	EXPECT_EQ(enabled, (std::vector<bool>{ false, false, true }));
	// no failing connections
	EXPECT_TRUE(messages.m_warnings.isEmpty()) << ChartTest::str(messages.m_warnings.join('|'));
}


TEST_F(ChartWidgetInteraction, ImageExport) {
	KorvinaTest::ScratchDir dir;
	struct Case {
		const char *	name;
		// An empty string stands for a cancelled dialog.
		QString			answer;			// of the file dialog
		bool			written;
	};
	const Case cases[] = {
		{ "png", QString::fromStdString(dir.path("chart.png")), true },
		{ "bmp", QString::fromStdString(dir.path("chart.bmp")), true },
		{ "cancelled", QString(), false },
		{ "unknown suffix", QString::fromStdString(dir.path("chart.xyz")), false },
		{ "missing directory", QString::fromStdString(dir.path("none/chart.png")), false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QString caption, filter;
		QStringList warnings;
		QVEXChartDialogs::hooks().getSaveFileName = [&](QWidget * parent, const QString & cap, const QString & d,
														const QString & f) {
			EXPECT_EQ(parent, m_chart.get());
			EXPECT_TRUE(d.isEmpty());
			caption = cap;
			filter = f;
			return c.answer;
		};
		QVEXChartDialogs::hooks().warning = [&](QWidget *, const QString &, const QString & text) { warnings << text; };
		// through the menu entry
		QVEXChartDialogs::hooks().execMenu = [](QMenu & menu, const QPoint &) {
			// Index 2 is the export entry. trigger() runs its slot inside this hook, so the export
			// is finished by the time sendEvent() returns.
			menu.actions().at(2)->trigger();
			return menu.actions().at(2);
		};
		QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(100, 50), m_chart->mapToGlobal(QPoint(100, 50)));
		QCoreApplication::sendEvent(m_chart.get(), &e);

		EXPECT_EQ(caption, "Export chart as image");
		EXPECT_EQ(filter, "Images (*.png *.xpm *.bmp *.jpg )");
		if (c.written) {
			const QImage img(c.answer);
			ASSERT_FALSE(img.isNull());
			EXPECT_EQ(img.size(), m_chart->size());
			// white background, the plot frame drawn
			EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
			// x 50 is the left frame line, and y 60 lies halfway down the plot, which runs from 10
			// to 110.
			EXPECT_TRUE(ChartTest::inkNear(img, 50, 60));
			EXPECT_TRUE(warnings.isEmpty());
		}
		else {
			EXPECT_FALSE(c.answer.isEmpty() == false && QFileInfo::exists(c.answer));
			// Cancelling stays silent, while a path that cannot be written gives exactly one
			// warning naming it.
			if (c.answer.isEmpty()) {
				EXPECT_TRUE(warnings.isEmpty());
			}
			else {
				EXPECT_EQ(warnings, QStringList(QString("The chart could not be exported to '%1'.").arg(c.answer)));
			}
		}
	}
	// Just the png and the bmp: the failed exports must not leave partial files or create the
	// missing directory.
	EXPECT_EQ(dir.entries().size(), 2u);
}
