/*
 * Checks what the climate view widget shows for a station: the mean temperature, the rain load and
 * the curves over time. The stations are made from data loaders in memory; their file paths serve
 * to tell the widget whether the station has changed. A station goes in through setStation(),
 * after which the tests read labels, curve samples and axis scales. The last test shows the widget
 * in order to measure real layout sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

#include <WTXGUI/ClimateViewWidget.h>
#include <WTXGUI/StationInformation.h>

#include "WtxguiTestEnvironment.h"

using WTXGUI::ClimateViewWidget;
using WTXGUI::StationInformation;
using namespace WtxguiTest;

namespace {

StationInformation station(const QString & file, const WTX::ClimateDataLoader & l) {
	StationInformation s("en");
	s.m_fileInfo = QFileInfo(file);
	s.m_climateData = l;
	s.m_hasUsableData = true;
	return s;
}

size_t points(const ClimateViewWidget & w, ClimateViewWidget::CurveIndex c) {
	return w.curve(c)->dataSize();
}

} // namespace

TEST(ClimateViewWidget, HourlyYearGivesMeanAndRainLoad) {
	ClimateViewWidget w;
	EXPECT_TRUE(w.ui().widgetChartTemperature->isHidden());
	EXPECT_TRUE(w.ui().labelMeanTemperature->text().isEmpty());
	w.setStation(StationInformation("en"));
	EXPECT_TRUE(w.ui().widgetChartTemperature->isHidden()) << "an empty station first draws nothing";

	w.setStation(station("/data/a.c6b", hourlyYear({ {0, 10}, {1, 70}, {2, 100}, {3, 50}, {8, 1} })));
	EXPECT_EQ(w.ui().labelMeanTemperature->text(), "10.00 C");
	// The load is summed over the intervals between time points: 8760 hourly values of 1 enclose
	// 8759 hours, hence 8759 and not 8760.
	EXPECT_EQ(w.ui().labelRainLoad->text(), "8759 l/m2a");
	EXPECT_FALSE(w.ui().widgetChartRain->isHidden());
	EXPECT_EQ(points(w, ClimateViewWidget::C_Temperature), 8760u);
	EXPECT_EQ(points(w, ClimateViewWidget::C_Direct), 8760u);
	EXPECT_EQ(points(w, ClimateViewWidget::C_Longwave), 0u);
	// The time axis is in days. Value i of such a year is drawn at (i + 1) / 24, so the first lies
	// at 1/24 and the last at 8760 / 24 = 365.
	EXPECT_DOUBLE_EQ(w.curve(ClimateViewWidget::C_Temperature)->sample(0).x(), 1.0 / 24);
	EXPECT_DOUBLE_EQ(w.curve(ClimateViewWidget::C_Temperature)->sample(8759).x(), 365);
	const QwtScaleDiv & div = w.ui().widgetChartRain->axisScaleDiv(QwtPlot::xBottom);
	EXPECT_DOUBLE_EQ(div.lowerBound(), 0);
	EXPECT_DOUBLE_EQ(div.upperBound(), 365);
}

TEST(ClimateViewWidget, SameFileIsDrawnOnce) {
	ClimateViewWidget w;
	w.setStation(station("/data/a.c6b", hourlyYear({ {0, 10}, {8, 1} })));
	// Same path as before, so the new data are ignored and the mean stays 10.00. The other path
	// below makes the widget draw again, and 2 * 8759 gives 17518.
	w.setStation(station("/data/a.c6b", hourlyYear({ {0, 20}, {8, 2} })));
	EXPECT_EQ(w.ui().labelMeanTemperature->text(), "10.00 C");
	w.setStation(station("/data/b.c6b", hourlyYear({ {0, 20}, {8, 2} })));
	EXPECT_EQ(w.ui().labelMeanTemperature->text(), "20.00 C");
	EXPECT_EQ(w.ui().labelRainLoad->text(), "17518 l/m2a");
}

TEST(ClimateViewWidget, EmptyStationAfterARealOneClearsAll) {
	ClimateViewWidget w;
	w.setStation(station("/data/a.c6b", completeYear()));
	// After a real station the empty one counts as a change: the labels go to zero instead of
	// being blank as in a new widget, and the curves lose their points.
	w.setStation(StationInformation("en"));
	EXPECT_EQ(w.ui().labelMeanTemperature->text(), "0.00 C");
	EXPECT_EQ(w.ui().labelRainLoad->text(), "0 l/m2a");
	for (int c = 0; c < ClimateViewWidget::NUM_C; ++c)
		EXPECT_EQ(points(w, ClimateViewWidget::CurveIndex(c)), 0u) << c;
}

TEST(ClimateViewWidget, TwoYearsOfTimePointsGiveTheTotalLoad) {
	WTX::ClimateDataLoader l;
	for (int i = 0; i < 2 * 8760; ++i)
		l.m_dataTimePoints.push_back(i * 3600.0);
	for (std::vector<double> & s : l.m_data)
		s.assign(l.m_dataTimePoints.size(), -9999);
	l.m_data[0].assign(l.m_dataTimePoints.size(), 0);
	for (size_t i = 0; i < l.m_data[0].size(); ++i)
		l.m_data[0][i] = i < 8760 ? 5 : 15; // mean over both years is 10
	l.m_data[8].assign(l.m_dataTimePoints.size(), 1);
	l.checkDataQuality();
	ClimateViewWidget w;
	w.setStation(station("/data/two.c6b", l));
	EXPECT_EQ(w.ui().labelMeanTemperature->text(), "10.00 C");
	// 17520 hourly values of 1 have 17519 intervals; the load is the total over both years, not a
	// yearly average.
	EXPECT_EQ(w.ui().labelRainLoad->text(), "17519 l/m2a");
	// Explicit time points are used as they are: the last, 17519 * 3600 s, lies at 17519 / 24
	// days, not one hour later as in the hourly year above.
	EXPECT_DOUBLE_EQ(w.curve(ClimateViewWidget::C_Rain)->sample(17519).x(), 17519.0 / 24);
}

TEST(ClimateViewWidget, IncompleteRainAndTooFewTimePoints) {
	WTX::ClimateDataLoader l = hourlyYear({ {0, 10}, {8, 1} });
	// One missing value among 8760 is enough to drop rain altogether, load and curve, while
	// temperature is not affected.
	l.m_data[8][100] = -9999;
	l.checkDataQuality();
	ClimateViewWidget w;
	w.setStation(station("/data/a.c6b", l));
	EXPECT_EQ(w.ui().labelRainLoad->text(), "0 l/m2a");
	EXPECT_EQ(points(w, ClimateViewWidget::C_Rain), 0u);
	EXPECT_EQ(w.ui().labelMeanTemperature->text(), "10.00 C");

	WTX::ClimateDataLoader one;
	// A single time point spans no interval, so neither a mean nor a load is formed: the mean is
	// 0.00 although the value is 12.
	one.m_dataTimePoints = { 3600 };
	for (std::vector<double> & s : one.m_data)
		s = { 12 };
	one.checkDataQuality();
	w.setStation(station("/data/one.c6b", one));
	EXPECT_EQ(w.ui().labelMeanTemperature->text(), "0.00 C");
	EXPECT_EQ(w.ui().labelRainLoad->text(), "0 l/m2a");
}

TEST(ClimateViewWidget, SmallPlotsKeepTheirLabelsApart) {
	ClimateViewWidget w;
	w.resize(420, 600);
	w.setStation(station("/data/Berlin.c6b", completeYear()));
	w.show();
	// Handles the pending show and layout events, since the sizes read below are settled only
	// after them.
	QApplication::processEvents();
	const ClimateViewWidget::Ui & ui = w.ui();
	for (QwtPlot * plot : { ui.widgetChartTemperature, ui.widgetChartShortwaveRadiation, ui.widgetChartRelativeHumidity,
							ui.widgetChartLongwaveRadiation, ui.widgetChartRain }) {
		SCOPED_TRACE(plot->objectName().toStdString());
		plot->replot();
		// neighbouring y tick labels do not overlap
		const QList<double> ticks = plot->axisScaleDiv(QwtPlot::yLeft).ticks(QwtScaleDiv::MajorTick);
		const QwtScaleMap map = plot->canvasMap(QwtPlot::yLeft);
		const double labelHeight = QFontMetricsF(plot->axisWidget(QwtPlot::yLeft)->font()).height();
		// With fewer than two ticks the loop below would compare nothing and pass.
		ASSERT_GE(ticks.size(), 2);
		for (int i = 1; i < ticks.size(); ++i)
			EXPECT_GE(std::fabs(map.transform(ticks[i]) - map.transform(ticks[i - 1])), labelHeight) << ticks[i];
		// the 14-point title is shown whole: wrapped to the plot's width when it is wider
		const QwtTextLabel * title = plot->titleLabel();
		EXPECT_EQ(title->text().font().pointSize(), 14);
		const bool fitsOnOneLine = title->text().textSize().width() <= title->width();
		EXPECT_TRUE(fitsOnOneLine || (title->text().renderFlags() & Qt::TextWordWrap));
		EXPECT_GE(title->height(), title->text().heightForWidth(title->width()) - 1);
	}
}
