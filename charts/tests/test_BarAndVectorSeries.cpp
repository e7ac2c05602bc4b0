// Bar series with labelled positions, and vector-field arrows with bounded lengths.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <qwt_column_symbol.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_map.h>

#include "GRAFO/AbstractBarSeriesModel.h"
#include "GRAFO/BarLabelScaleDraw.h"
#include "GRAFO/BarSeries.h"
#include "GRAFO/Chart.h"
#include "GRAFO/PlotVectorField.h"
#include "GRAFO/VectorFieldSeries.h"

namespace {

/*! Three positions with two bars each. */
class TestBarModel : public GRAFO::AbstractBarSeriesModel {
public:
	// Two symbol entries match the two bars that barCount() reports.
	TestBarModel() {
		m_barChartInformation.m_barSymbolInformations.append(BarSymbolInformation());
		m_barChartInformation.m_barSymbolInformations.append(BarSymbolInformation());
	}
	int seriesCount() const override { return 1; }
	QVariant seriesData(int, int role) const override { return role == 0 ? QVariant(m_count) : QVariant(); }
	bool setSeriesData(const QVariant &, int, int) override { return false; }
	int barCount() const override { return 2; }
	const double * samplePositions() const override { return m_positions; }
	const double * sampleValues(int i) const override { return m_missingValues ? nullptr : m_values[i]; }
	QStringList barLabels() const override { return { "A", "B", "C" }; }

	// The test changes these two members to make the model report no positions or hand out null
	// values.
	int m_count = 3;
	bool m_missingValues = false;
	double m_positions[3] = { 0, 1, 2 };
	double m_values[3][2] = { { 1, 2 }, { 3, 4 }, { 2, 5 } };
};

} // namespace


// A value takes the label of the nearest index: 1.4 and 0.6 both round to 1, hence B. -0.6 rounds
// to -1 and 3 lies past the last index 2, so both give an empty label.
TEST(BarSeries, LabelsAtNearestIndex) {
	GRAFO::BarLabelScaleDraw draw;
	draw.setLabels({ "A", "B", "C" });
	EXPECT_EQ(draw.label(1.4).text(), QString("B"));
	EXPECT_EQ(draw.label(0.6).text(), QString("B"));
	EXPECT_TRUE(draw.label(-0.6).isEmpty());
	EXPECT_TRUE(draw.label(3).isEmpty());
}


TEST(BarSeries, DataSymbolsAndRender) {
	GRAFO::Chart chart;
	chart.resize(400, 300);
	TestBarModel model;
	GRAFO::BarSeries series(&chart, "bars");
	ASSERT_TRUE(series.setData(&model));
	EXPECT_EQ(series.barChart()->dataSize(), 3u);
	// The cast assumes that setData has put a BarLabelScaleDraw on the bottom axis; the size then
	// shows that the model's three labels arrived there.
	EXPECT_EQ(static_cast<GRAFO::BarLabelScaleDraw *>(chart.axisScaleDraw(QwtPlot::xBottom))->labels().size(), 3);
	// Null sample values must make setData fail before it replaces anything, so the three samples
	// of the first call are still there.
	model.m_missingValues = true;
	EXPECT_FALSE(series.setData(&model));
	EXPECT_EQ(series.barChart()->dataSize(), 3u); // previous samples kept
	model.m_count = 0;
	EXPECT_FALSE(series.setData(&model));

	// Palette, frame style and line width are set in turn and checked together afterwards, which
	// shows that no setter undoes what an earlier one did to the same symbol.
	QPalette palette;
	palette.setColor(QPalette::Window, Qt::darkGreen);
	series.setBarPalette(1, palette);
	series.setBarFrameStyle(1, QwtColumnSymbol::Raised);
	series.setBarLineWidth(1, 3);
	const QwtColumnSymbol * symbol = static_cast<const QwtPlotMultiBarChart *>(series.barChart())->symbol(1);
	ASSERT_NE(symbol, nullptr);
	EXPECT_EQ(symbol->lineWidth(), 3);
	EXPECT_EQ(symbol->frameStyle(), QwtColumnSymbol::Raised);
	EXPECT_EQ(symbol->palette().color(QPalette::Window), QColor(Qt::darkGreen));
	// A negative spacing is raised to 0.
	series.setSpacing(-5);
	EXPECT_EQ(series.barChart()->spacing(), 0);

	// Half a position is added at either end so that the outer bars fit, and a step of 1 gives
	// each position its own tick and label.
	chart.setAxisScale(QwtPlot::xBottom, -0.5, 2.5, 1);
	chart.updateAxes();
	QImage image(400, 300, QImage::Format_ARGB32);
	image.fill(Qt::white);
	QPainter painter(&image);
	QwtPlotRenderer().render(&chart, &painter, QRectF(0, 0, 400, 300));
	painter.end();
	// The directory is created first because save() does not create it. The path is relative to
	// the working directory. The check covers the saving, not the picture's content.
	QDir().mkpath("renders");
	EXPECT_TRUE(image.save("renders/bar_chart.png"));
}


TEST(VectorFieldSeries, ArrowLengthsAreBounded) {
	GRAFO::VectorFieldSeries series(nullptr, "v");
	series.setArrowShape(false, 20, 3, 1);
	// With bounds 3 and 20 and factor 1, magnitude 1 is raised to 3, 10 stays and 100 is cut to
	// 20. Zero stays 0 instead of being raised to the minimum, so a zero vector gets no arrow.
	const std::vector<std::pair<double, double>> cases = { { 0, 0 }, { 1, 3 }, { 10, 10 }, { 100, 20 } };
	for (const auto & c : cases)
		EXPECT_EQ(series.vectorField()->arrowLength(c.first), c.second) << c.first;
	EXPECT_EQ(series.vectorField()->arrowSymbol(), GRAFO::VectorFieldItem::Arrow);
	series.setArrowShape(true, 20, 3, 2);
	EXPECT_EQ(series.vectorField()->arrowSymbol(), GRAFO::VectorFieldItem::ThinArrow);
	// The factor is applied before the bounds: 5 * 2 = 10 lies between 3 and 20.
	EXPECT_EQ(series.vectorField()->arrowLength(5), 10.0);
}


TEST(VectorFieldSeries, FilterGivesOneMeanArrowPerCell) {
	// The maps below give 20 pixels per unit, so a raster of 20 makes cells one unit wide. The
	// first two samples land at x pixels 30 and 32 and y pixels 170 and 168, both in cell (1, 8);
	// the third lands in cell (5, 5). The shared cell's mean vector is ((1 + 3) / 2, (0 + 2) / 2)
	// = (2, 1).
	const double x[] = { 1.5, 1.6, 5 };
	const double y[] = { 1.5, 1.6, 5 };
	const double vx[] = { 1, 3, 1 };
	const double vy[] = { 0, 2, 1 };
	GRAFO::VectorFieldSeries series(nullptr, "v");
	series.setData(3, x, y, vx, vy);
	series.vectorField()->setRasterSize(QSizeF(20, 20));
	QwtScaleMap xMap, yMap;
	xMap.setScaleInterval(0, 10);
	xMap.setPaintInterval(0, 200);
	yMap.setScaleInterval(0, 10);
	// The reversed interval makes y grow upwards, as on a plot canvas.
	yMap.setPaintInterval(200, 0);
	series.setFilterVectors(true);
	const QVector<GRAFO::VectorSample> drawn = series.vectorField()->drawnSamples(xMap, yMap);
	ASSERT_EQ(drawn.size(), 2);
	// The mean is searched for among the results, so the test does not depend on the order in
	// which cells are returned.
	bool foundMean = false;
	for (const GRAFO::VectorSample & s : drawn)
		if (s.vx == 2.0 && s.vy == 1.0)
			foundMean = true;
	EXPECT_TRUE(foundMean);
	// The raster size stays set, so the return to three samples is due to the switch alone.
	series.setFilterVectors(false);
	EXPECT_EQ(series.vectorField()->drawnSamples(xMap, yMap).size(), 3);
}
