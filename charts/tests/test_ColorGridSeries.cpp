// Colour-grid series: size checks, nodes, contour levels and lines, image cells and colour maps.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include <qwt_color_map.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_map.h>

#include <cmath>
#include <limits>
#include <memory>

#include "GRAFO/Chart.h"
#include "GRAFO/ColorGrid3DData.h"
#include "GRAFO/ColorGridSeries.h"
#include "GRAFO/ColorMap.h"
#include "GRAFO/PlotSpectrogram.h"

namespace {

// Marks a missing cell value, or a missing contour step.
const double NaN = std::numeric_limits<double>::quiet_NaN();

/*! Exposes the image rendering of the spectrogram. */
class TestSpectrogram : public GRAFO::PlotSpectrogram {
public:
	using GRAFO::PlotSpectrogram::renderImage;
};

} // namespace


// The arguments are the number of x grid lines and the lines, the same for y, then the columns,
// the rows and the values. In x, 3 columns go with 4 lines (cell borders) or 3 lines (values on
// the lines); in y, 2 rows need 3 lines.
TEST(ColorGridSeries, GridSizesAreChecked) {
	const double grid[] = { 0, 1, 2, 3, 4 };
	const double values[] = { 1, 2, 3, 4, 5, 6 };
	const std::string loc = "|[ColorGridSeries::setData]";
	GRAFO::ColorGridSeries series(nullptr, "");
	EXPECT_NO_THROW(series.setData(4, grid, 3, grid, 3, 2, values));
	EXPECT_TRUE(series.dataValid());
	EXPECT_NO_THROW(series.setData(3, grid, 3, grid, 3, 2, values));
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { series.setData(5, grid, 3, grid, 3, 2, values); }),
			  "Invalid x-grid and x-value sizes." + loc);
	// As many lines as values are accepted in x, but not in y: 2 lines for 2 rows are refused.
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { series.setData(4, grid, 2, grid, 3, 2, values); }),
			  "Invalid y-grid and y-value sizes." + loc);
	// Equal sizes are not enough when both are zero, so an empty x grid is refused as well.
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { series.setData(0, grid, 3, grid, 0, 2, values); }),
			  "Invalid x-grid and x-value sizes." + loc);
	// One x line for one column raises no x error here, so the message is about the empty y grid.
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { series.setData(1, grid, 0, grid, 1, 0, values); }),
			  "Invalid y-grid and y-value sizes." + loc);

	// A series that never got data must cope with being asked: its rectangle is invalid and it has
	// no contour lines.
	GRAFO::ColorGridSeries empty(nullptr, "");
	EXPECT_FALSE(empty.spectrogram()->boundingRect().isValid());
	EXPECT_TRUE(empty.spectrogram()->renderContourLines(QRectF(0, 0, 1, 1), QSize(10, 10)).isEmpty());
}


TEST(ColorGridSeries, ContourLevels) {
	const double grid[] = { 0, 1, 2 };
	const double values[] = { 1, 2, 3, 4 };
	// The levels start at the lower limit of the range and stay below the upper one: step 2.5 in 0
	// to 10 gives 0, 2.5, 5 and 7.5, but not 10. A step of zero or less, or a reversed range,
	// gives no levels.
	struct Case { double step, min, max; QList<double> levels; };
	const std::vector<Case> cases = {
		{ 2.5, 0, 10, { 0, 2.5, 5, 7.5 } }, { 0, 0, 10, {} }, { -1, 0, 10, {} }, { 1, 10, 0, {} },
	};
	for (const Case & c : cases) {
		// Each case has its own series, so levels of an earlier case cannot hide a missing update.
		GRAFO::ColorGridSeries series(nullptr, "");
		series.setData(3, grid, 3, grid, 2, 2, values);
		series.setValueRange(QwtInterval(c.min, c.max));
		series.setContourStep(c.step);
		EXPECT_EQ(series.spectrogram()->contourLevels(), c.levels) << c.step;
		series.setContourStep(NaN); // a missing step keeps the levels
		EXPECT_EQ(series.spectrogram()->contourLevels(), c.levels);
	}
}


TEST(ColorGridSeries, ContourPointsLieOnTheirLevel) {
	// f = x + y at the cell centres of an uneven grid: inner nodes are exact, so are the contours
	const double xGrid[] = { 0, 0.5, 2, 2.2, 4 };
	const double yGrid[] = { 0, 1, 1.3, 3 };
	std::vector<double> values;
	// The values go row by row with x running fastest, as setData expects for 4 columns and 3
	// rows. The first one is 0.25 + 0.5 = 0.75, the sum of the centre coordinates of the first
	// cell.
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 4; ++c)
			values.push_back(0.5 * (xGrid[c] + xGrid[c + 1]) + 0.5 * (yGrid[r] + yGrid[r + 1]));
	GRAFO::ColorGridSeries series(nullptr, "");
	series.setData(5, xGrid, 4, yGrid, 4, 3, values.data());
	// The field x + y runs from 0 to 4 + 3 = 7 over the grid, so the range covers it completely.
	series.setValueRange(QwtInterval(0, 7));
	series.setContourStep(0.5);
	const QwtRasterData::ContourLines lines = series.spectrogram()->renderContourLines(QRectF(0, 0, 4, 3), QSize(10, 10));
	ASSERT_FALSE(lines.isEmpty());
	int checked = 0;
	for (auto it = lines.begin(); it != lines.end(); ++it) {
		// Contour points come in pairs, the two ends of a segment, so their number must be even.
		EXPECT_EQ(it.value().size() % 2, 0);
		for (const QPointF & p : it.value()) {
			// Only points with x between 0.5 and 2.2 and y between 1 and 1.3 are left. There x + y
			// lies between 1.5 and 3.5, so the levels 2, 2.5 and 3 can be met.
			if (p.x() <= xGrid[1] || p.x() >= xGrid[3] || p.y() <= yGrid[1] || p.y() >= yGrid[2])
				continue; // the border cells carry their own values, not the field's
			EXPECT_NEAR(p.x() + p.y(), it.key(), 1e-9);
			++checked;
		}
	}
	// Without this the test would also pass if the filter above had skipped every point.
	EXPECT_GT(checked, 0);
}


TEST(ColorGridSeries, NodesAndCellValues) {
	// values at the x grid lines: a position at 40 % shows the left node, at 60 % the right one
	const double xGrid[] = { 0, 10 };
	const double yGrid[] = { 0, 1 };
	const double values[] = { 1, 5 };
	GRAFO::ColorGridSeries series(nullptr, "");
	// Two x lines for two columns put the values on the lines, while the single row lies between
	// its two y lines.
	series.setData(2, xGrid, 2, yGrid, 2, 1, values);
	EXPECT_EQ(series.spectrogram()->valueAt(4, 0.5), 1.0);
	EXPECT_EQ(series.spectrogram()->valueAt(6, 0.5), 5.0);
	series.setInterpolated(true);
	// Halfway between the nodes the interpolated value is their mean, (1 + 5) / 2 = 3.
	EXPECT_DOUBLE_EQ(series.spectrogram()->valueAt(5, 0.5), 3.0);

	// a NaN cell: neighbouring nodes take the neighbour's own value
	const double xCells[] = { 0, 1, 2, 3 };
	// The node at x = 1 lies between 1 and the gap and takes 1; the node at x = 2 lies between the
	// gap and 3 and takes 3. The gap must not spread into the nodes, where it would spoil the
	// neighbouring cells too.
	const double withGap[] = { 1, NaN, 3 };
	series.setData(4, xCells, 2, yGrid, 3, 1, withGap);
	const std::vector<double> & nodes = series.spectrogram()->gridNodes();
	EXPECT_EQ(nodes[0], 1.0);
	EXPECT_EQ(nodes[1], 1.0);
	EXPECT_EQ(nodes[2], 3.0);
	EXPECT_EQ(nodes[3], 3.0);
}


TEST(ColorGridSeries, ImageCellsAndTransparentGaps) {
	KorvinaTest::MessageRecorder rec;
	const double xGrid[] = { 0, 1, 2 };
	const double yGrid[] = { 0, 1 };
	const double values[] = { 5, NaN };
	TestSpectrogram spectrogram;
	spectrogram.setColorMap(new QwtLinearColorMap(Qt::blue, Qt::red));
	spectrogram.setGridData(new GRAFO::ColorGrid3DData(3, xGrid, 2, yGrid, 2, 1, values), false);
	QwtScaleMap xMap, yMap;
	// The scale is 10 pixels per unit in both directions. The y paint interval is reversed because
	// pixel rows count downwards. Pixel (5, 5) thus falls into the first cell with value 5, and
	// pixel (15, 5) into the NaN cell.
	xMap.setScaleInterval(0, 2);
	xMap.setPaintInterval(0, 20);
	yMap.setScaleInterval(0, 1);
	yMap.setPaintInterval(10, 0);
	// the value range is still invalid: error and a transparent image
	QImage image = spectrogram.renderImage(xMap, yMap, QRectF(0, 0, 2, 1), QSize(20, 10));
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Invalid data/z-value range."), 1);
	EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
	// With a valid range the value 5 gets an opaque colour, while the NaN cell stays transparent.
	spectrogram.data()->setInterval(Qt::ZAxis, QwtInterval(0, 10));
	image = spectrogram.renderImage(xMap, yMap, QRectF(0, 0, 2, 1), QSize(20, 10));
	EXPECT_EQ(qAlpha(image.pixel(5, 5)), 255);
	EXPECT_EQ(qAlpha(image.pixel(15, 5)), 0);
}


TEST(ColorMap, LinearMapsAndUnusableStops) {
	GRAFO::ColorMap map;
	// The default map has 11 stops from red to blue, which makes 10 equal steps, so stop 5 lies at
	// 0.5.
	ASSERT_EQ(map.m_colorStops.size(), 11);
	EXPECT_EQ(map.m_colorStops.first().second, QColor(Qt::red));
	EXPECT_EQ(map.m_colorStops.last().second, QColor(Qt::blue));
	EXPECT_DOUBLE_EQ(map.m_colorStops[5].first, 0.5);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { map.setLinearMap(Qt::red, Qt::blue, 0); }),
			  "Invalid number of steps, must be > 1.|[\"ColorMap::setLinearMap\"]");

	KorvinaTest::MessageRecorder rec;
	// The stops are set directly, past setLinearMap. A first position of 0.1 is reported as an
	// error, but a colour map is still created.
	map.m_colorStops = { { 0.1, Qt::red }, { 1.0, Qt::blue } };
	std::unique_ptr<QwtColorMap> cmap(GRAFO::ColorMapCreator::createColorMap(map, false));
	ASSERT_NE(cmap, nullptr);
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Invalid color map, first position must be 0 (got 0.1), last "
											   "position must be 1 (got 1)."), 1);
	map.m_colorStops = { { 0.0, Qt::red } };
	cmap.reset(GRAFO::ColorMapCreator::createColorMap(map, true));
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Not enough color stops in color map."), 1);
	// The type picks the kind of Qwt map: 1 gives an alpha map, and an unknown type such as 7
	// gives a null pointer, which callers have to expect.
	map.m_type = 1;
	cmap.reset(GRAFO::ColorMapCreator::createColorMap(map, true));
	EXPECT_NE(dynamic_cast<QwtAlphaColorMap *>(cmap.get()), nullptr);
	map.m_type = 7;
	EXPECT_EQ(GRAFO::ColorMapCreator::createColorMap(map, true), nullptr);
}


TEST(ColorGridSeries, RenderForInspection) {
	GRAFO::Chart chart;
	chart.resize(500, 400);
	std::vector<double> xGrid, yGrid, values;
	// The x lines are 0.1 apart up to 1.0 and 0.15 apart after that, ending at 2.5, so the picture
	// also shows an uneven grid.
	for (int i = 0; i <= 20; ++i)
		xGrid.push_back(i * 0.1 + (i > 10 ? (i - 10) * 0.05 : 0));
	for (int i = 0; i <= 15; ++i)
		yGrid.push_back(i * 0.1);
	for (int r = 0; r < 15; ++r)
		for (int c = 0; c < 20; ++c) {
			const double x = 0.5 * (xGrid[c] + xGrid[c + 1]), y = 0.5 * (yGrid[r] + yGrid[r + 1]);
			// One cell is left missing to show a gap. The other values stay within -10 and 10, the
			// value range set below.
			values.push_back((r == 7 && c == 5) ? NaN : std::sin(3 * x) * std::cos(2 * y) * 10);
		}
	GRAFO::ColorGridSeries series(&chart, "field");
	series.setData(21, xGrid.data(), 16, yGrid.data(), 20, 15, values.data());
	series.spectrogram()->setColorMap(GRAFO::ColorMapCreator::createColorMap(GRAFO::ColorMap(), false));
	series.setValueRange(QwtInterval(-10, 10));
	series.setContourStep(2.5);
	series.setDisplayMode(3);
	series.setContourPen(QPen(Qt::black));
	series.setColoredContourLines(false);
	QImage image(500, 400, QImage::Format_ARGB32);
	image.fill(Qt::white);
	QPainter painter(&image);
	// The chart is never shown in this test, so its axes are updated by hand before rendering.
	chart.updateAxes();
	QwtPlotRenderer().render(&chart, &painter, QRectF(0, 0, 500, 400));
	painter.end();
	// Saving an image does not create folders, so the folder has to exist first. Only the saving
	// is checked; the picture itself is meant to be looked at.
	QDir().mkpath("renders");
	EXPECT_TRUE(image.save("renders/colorgrid_contours.png"));
}
