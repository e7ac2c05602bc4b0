// The three location climate frames: station table and yearly values, charts of the climate
// quantities, rain and wind per wall orientation and radiation on walls.

#include <cmath>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <GRAFO/AbstractLineSeriesModel.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <GRAFO/ReportFrameItemTimeLineDataMultiChartVertical.h>
#include <ZEK/MeanDirection.h>

#include "KorReportFrameClimateAdditional.h"
#include "KorReportFrameClimateCharts.h"
#include "KorReportFrameClimateDescription.h"
#include "test_KorReportFrameClimateFiles.h"

using namespace ClimateReportTest;

namespace {

// Returns null both when the index lies past the last item and when the item is of another type,
// so a caller has one null check to make before it uses the chart.
const GRAFO::ReportFrameItemTimeLineDataChart * chartItem(const Panelo::ReportFrameBase & frame, std::size_t index) {
	return index < frame.items().size()
		? dynamic_cast<const GRAFO::ReportFrameItemTimeLineDataChart *>(frame.items()[index].get()) : nullptr;
}

} // namespace


// --- Climate description ---

class ClimateDescriptionFrame : public ReportFixture {};

// Lays the frame out twice with the same file, first in the locale the test starts with and then
// in German, and reads the cells by position. constCell takes the column first and then the row,
// so (0, 4) is the label and (1, 4) the value of the same table row.
TEST_F(ClimateDescriptionFrame, StationTableAndYearlyValues) {
	WacContent content;
	// The name holds characters with a meaning in HTML; the cell text has to carry them as
	// entities, or part of the name would be taken for a tag.
	content.m_city = "Hamm & <Lippe>";
	content.m_rain = [](unsigned int) { return 1.0; };
	setClimateFile(writeWacFile(m_dir.path("one.wac"), content));
	KorReportFrameClimateDescription * frame = layOut<KorReportFrameClimateDescription>(12);
	ASSERT_NE(frame, nullptr);
	ASSERT_EQ(frame->items().size(), 3u);
	Panelo::Table * table = tableOf(*frame, 1);
	ASSERT_NE(table, nullptr);
	ASSERT_EQ(table->rowCount(), 6u);
	EXPECT_EQ(table->constCell(0, 0).text, "City");
	EXPECT_EQ(table->constCell(1, 0).text, "Hamm &amp; &lt;Lippe&gt;");
	EXPECT_EQ(table->constCell(0, 4).text, "Mean temperature");
	EXPECT_EQ(table->constCell(1, 4).text, "10.0 C");
	// the sum of 8760 hourly values
	EXPECT_EQ(table->constCell(1, 5).text, "8760 mm/a");

	// The default locale has to change before the next layout, because the number is turned into
	// text while the table is built. Only the decimal separator differs: "10.0 C" becomes "10,0
	// C".
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	frame = layOut<KorReportFrameClimateDescription>(12);
	EXPECT_EQ(tableOf(*frame, 1)->constCell(1, 4).text, "10,0 C");
}

TEST_F(ClimateDescriptionFrame, RainOfLongerDataIsGivenPerYear) {
	WacContent content;
	// Two years of hourly rows: 17520 values of 1 mm add up to 17520 mm, and divided by two years
	// this gives the expected 8760 mm/a. A plain sum would show twice the yearly rain.
	content.m_rows = 17520;
	content.m_rain = [](unsigned int) { return 1.0; };
	setClimateFile(writeWacFile(m_dir.path("two.wac"), content));
	KorReportFrameClimateDescription * frame = layOut<KorReportFrameClimateDescription>(12);
	// The text of the frame is added to the failure message, so that an error heading shown in
	// place of the table can be read from the test output.
	ASSERT_NE(tableOf(*frame, 1), nullptr) << frameText(*frame).toStdString();
	EXPECT_EQ(tableOf(*frame, 1)->constCell(1, 5).text, "8760 mm/a");
}

TEST_F(ClimateDescriptionFrame, CommentIsShownAsText) {
	WacContent content;
	// If this were inserted as markup, the report would show a bold letter and try to load an
	// image. The expected text has the angle brackets and quotes as entities, so the comment
	// appears as it was typed.
	content.m_comment = "<b>x</b><img src=\"/etc/hostname\">";
	setClimateFile(writeWacFile(m_dir.path("comment.wac"), content));
	KorReportFrameClimateDescription * frame = layOut<KorReportFrameClimateDescription>(12);
	const std::vector<Panelo::ReportDocumentElement> elements = frame->documentElements();
	ASSERT_EQ(elements.size(), 3u);
	EXPECT_EQ(elements[2].htmlText, "&lt;b&gt;x&lt;/b&gt;&lt;img src=&quot;/etc/hostname&quot;&gt;");
}

// Covers two ways to have no data: no file set at all, and a file that exists but cannot be read
// as climate data. Both leave two elements, the frame title and a heading with the reason, and no
// table.
TEST_F(ClimateDescriptionFrame, MissingOrUnreadableFileGivesHeading) {
	KorReportFrameClimateDescription * frame = layOut<KorReportFrameClimateDescription>(12);
	std::vector<Panelo::ReportDocumentElement> elements = frame->documentElements();
	ASSERT_EQ(elements.size(), 2u);
	EXPECT_EQ(elements[0].htmlText, "<h2>Location (outdoor) climate description</h2>");
	EXPECT_EQ(elements[1].htmlText, "<h2>No location set.</h2>");

	const std::string xyz = m_dir.path("station.xyz");
	// The temporary stream is closed at the end of this statement, so the content is on disk
	// before the frame reads the file.
	std::ofstream(xyz) << "nothing\n";
	setClimateFile(xyz);
	frame = layOut<KorReportFrameClimateDescription>(12);
	elements = frame->documentElements();
	ASSERT_EQ(elements.size(), 2u);
	EXPECT_TRUE(elements[1].htmlText.startsWith("<h2>Error while reading location data: ")) << elements[1].htmlText.toStdString();
	EXPECT_TRUE(elements[1].htmlText.contains("Error reading climate data file.")) << elements[1].htmlText.toStdString();
}

// Calls update a second time on the same frame instead of laying out a new one. An update that
// appended its items without removing the old ones would change the element count and the height.
TEST_F(ClimateDescriptionFrame, LaidOutTwiceShowsItemsOnce) {
	setClimateFile(writeWacFile(m_dir.path("one.wac")));
	KorReportFrameClimateDescription * frame = layOut<KorReportFrameClimateDescription>(12);
	// The elements and the height are copied before the second update, so the comparison below is
	// against the earlier state and not against the frame itself.
	const std::vector<Panelo::ReportDocumentElement> first = frame->documentElements();
	const double height = frame->wholeFrameRect().height();
	frame->update(&m_device, WIDTH);
	const std::vector<Panelo::ReportDocumentElement> second = frame->documentElements();
	ASSERT_EQ(first.size(), second.size());
	for (std::size_t i = 0; i < first.size(); ++i)
		EXPECT_EQ(first[i].htmlText, second[i].htmlText);
	EXPECT_DOUBLE_EQ(frame->wholeFrameRect().height(), height);
}


// --- Climate charts ---

class ClimateChartsFrame : public ReportFixture {};

TEST_F(ClimateChartsFrame, EightChartsWithPressureInHectopascal) {
	setClimateFile(writeWacFile(m_dir.path("one.wac")));
	KorReportFrameClimateCharts * frame = layOut<KorReportFrameClimateCharts>(13);
	ASSERT_NE(frame, nullptr);
	ASSERT_EQ(frame->items().size(), 17u);
	// The charts stand at every second index from 2 on: c = 0 gives item 2, c = 3 gives item 8 and
	// c = 7 gives item 16, the last of the 17 items. An item added before or between the charts
	// shifts these indexes.
	for (std::size_t c = 0; c < 8; ++c) {
		const GRAFO::ReportFrameItemTimeLineDataChart * chart = chartItem(*frame, 2 + 2 * c);
		ASSERT_NE(chart, nullptr) << c;
		ASSERT_EQ(chart->model()->seriesCount(), 1);
		EXPECT_EQ(chart->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt(), 8760);
		// only the diffuse radiation is drawn thinner
		EXPECT_EQ(chart->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPenWidth).toInt(), c == 3 ? 2 : 3) << c;
	}
	// This is the chart for c = 7, which the loop has already found to be non-null. The expected
	// 1013.25 is the value in hPa; in Pa the curve would start at 101325.
	const GRAFO::ReportFrameItemTimeLineDataChart * pressure = chartItem(*frame, 16);
	EXPECT_NEAR(pressure->model()->yValues(0)[0], 1013.25, 1e-9);

	// A repeated update has to replace the items; appending them would give 34.
	frame->update(&m_device, WIDTH);
	EXPECT_EQ(frame->items().size(), 17u);
}

TEST_F(ClimateChartsFrame, NoLocationOrUnreadableFile) {
	KorReportFrameClimateCharts * frame = layOut<KorReportFrameClimateCharts>(13);
	std::vector<Panelo::ReportDocumentElement> elements = frame->documentElements();
	ASSERT_EQ(elements.size(), 2u);
	EXPECT_EQ(elements[1].htmlText, "<h2>No location set.</h2>");

	// No such file is written in this test. A path that leads nowhere must give the reading error
	// and not the heading for a location that was never set.
	setClimateFile(m_dir.path("missing.wac"));
	frame = layOut<KorReportFrameClimateCharts>(13);
	elements = frame->documentElements();
	ASSERT_EQ(elements.size(), 2u);
	EXPECT_TRUE(elements[1].htmlText.startsWith("<h2>Error while reading location data: "));
}


// --- Additional information ---

class ClimateAdditionalFrame : public ReportFixture {};

// Calls the sector function directly, without a climate file or a laid out frame, which is why it
// does not use the fixture.
TEST(ClimateAdditionalSectors, MeanDirectionsToSectors) {
	using Frame = KorReportFrameClimateAdditional;
	// The values sit on and next to the sector limits: 45, 135 and 225 already belong to the
	// sector that begins there, while 44.9 is still north. The last case joins 350 and 10 degrees,
	// whose plain average of 180 would be south although both winds come from the north.
	const struct {
		double		direction;
		Frame::Sector	sector;
	} cases[] = {
		{ 0, Frame::North }, { 44.9, Frame::North }, { 45, Frame::East }, { 135, Frame::South },
		{ 225, Frame::West }, { 315, Frame::West }, { 325, Frame::West }, { 325.1, Frame::North },
		{ ZEK::meanDirection(350, 10), Frame::North }
	};
	for (const auto & c : cases)
		EXPECT_EQ(Frame::sectorOfDirection(c.direction), c.sector) << c.direction;
}

// With 1 mm in each hour and the wind always from 90 degrees, all rain falls to the east wall. The
// other walls get "0.0" for rain and "-" for wind, as there is no hour to average over.
TEST_F(ClimateAdditionalFrame, RainAndWindPerWall) {
	WacContent content;
	content.m_rain = [](unsigned int) { return 1.0; };
	content.m_windDirection = [](unsigned int) { return 90.0; };
	setClimateFile(writeWacFile(m_dir.path("east.wac"), content));
	KorReportFrameClimateAdditional * frame = layOut<KorReportFrameClimateAdditional>(14);
	ASSERT_NE(frame, nullptr);
	ASSERT_EQ(frame->items().size(), 7u) << frameText(*frame).toStdString();
	Panelo::Table * table = tableOf(*frame, 2);
	ASSERT_NE(table, nullptr);
	// Entry 0 belongs to table row 1, which holds the value over all directions; the walls follow
	// from row 2 on, with east in row 3. The loop therefore reads entry row - 1.
	const char * const rain[] = { "8760.0", "0.0", "8760.0", "0.0", "0.0" };
	const char * const wind[] = { "3.0", "-", "3.0", "-", "-" };
	for (unsigned int row = 1; row < 6; ++row) {
		EXPECT_EQ(table->constCell(1, row).text, rain[row - 1]) << row;
		EXPECT_EQ(table->constCell(2, row).text, wind[row - 1]) << row;
	}
	EXPECT_EQ(table->constCell(0, 3).text, "East wall");

	frame->update(&m_device, WIDTH);
	EXPECT_EQ(frame->items().size(), 7u);
	// Sums kept from the first layout would show here as 17520.0.
	EXPECT_EQ(tableOf(*frame, 2)->constCell(1, 1).text, "8760.0");
}

TEST_F(ClimateAdditionalFrame, AlternatingNorthWindCountsAsNorth) {
	WacContent content;
	content.m_rain = [](unsigned int) { return 1.0; };
	// Neighbouring hours always lie on both sides of north. Averaging their angles as plain
	// numbers gives 180 degrees and would put the rain in row 4, south, instead of row 2, north.
	content.m_windDirection = [](unsigned int h) { return h % 2 == 0 ? 350.0 : 10.0; };
	setClimateFile(writeWacFile(m_dir.path("north.wac"), content));
	KorReportFrameClimateAdditional * frame = layOut<KorReportFrameClimateAdditional>(14);
	Panelo::Table * table = tableOf(*frame, 2);
	ASSERT_NE(table, nullptr);
	EXPECT_EQ(table->constCell(1, 2).text, "8760.0");
	EXPECT_EQ(table->constCell(1, 4).text, "0.0");
}

// Radiation is drawn at the middle between neighbouring hours, so 8760 hourly values give 8759
// points.
TEST_F(ClimateAdditionalFrame, RadiationChartsAtIntervalMiddlesWithFixedRange) {
	setClimateFile(writeWacFile(m_dir.path("one.wac")));
	KorReportFrameClimateAdditional * frame = layOut<KorReportFrameClimateAdditional>(14);
	ASSERT_EQ(frame->items().size(), 7u) << frameText(*frame).toStdString();
	const GRAFO::ReportFrameItemTimeLineDataChart * horizontal = chartItem(*frame, 4);
	ASSERT_NE(horizontal, nullptr);
	const GRAFO::ReportFrameItemTimeLineDataMultiChartVertical * walls =
		dynamic_cast<const GRAFO::ReportFrameItemTimeLineDataMultiChartVertical *>(frame->items()[5].get());
	ASSERT_NE(walls, nullptr);
	// The horizontal chart and the first two wall charts go through the same checks. With
	// autoscale off and the range fixed at 0 to 1500, their curves can be compared by eye.
	std::vector<GRAFO::LineSeriesContentModel *> models = { horizontal->model(), walls->model(0), walls->model(1) };
	double wallMaximum = 0;
	for (GRAFO::LineSeriesContentModel * model : models) {
		ASSERT_EQ(model->seriesCount(), 1);
		EXPECT_EQ(model->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt(), 8759);
		EXPECT_FALSE(model->axisData(GRAFO::AbstractCartesianChartModel::YAxis, GRAFO::AbstractCartesianChartModel::AxisAutoscale).toBool());
		EXPECT_DOUBLE_EQ(model->axisData(GRAFO::AbstractCartesianChartModel::YAxis, GRAFO::AbstractCartesianChartModel::AxisMaximum).toDouble(), 1500);
		EXPECT_DOUBLE_EQ(model->axisData(GRAFO::AbstractCartesianChartModel::YAxis, GRAFO::AbstractCartesianChartModel::AxisMinimum).toDouble(), 0);
	}
	// sun on the walls around noon, none at night
	for (int i = 0; i < 8759; ++i)
		wallMaximum = std::max(wallMaximum, walls->model(0)->yValues(0)[i]);
	EXPECT_GT(wallMaximum, 10);
	// The first point lies in the night hours and must be exactly zero, which also shows that the
	// maximum above comes from a varying curve and not from a constant offset.
	EXPECT_DOUBLE_EQ(walls->model(0)->yValues(0)[0], 0);
}

TEST_F(ClimateAdditionalFrame, RainOfLongerDataIsGivenPerYear) {
	WacContent content;
	content.m_rows = 17520;
	content.m_rain = [](unsigned int) { return 1.0; };
	// 200 degrees lies between 135 and 225, hence south in row 4. Both the total and the wall
	// value have to be brought from two years to one.
	content.m_windDirection = [](unsigned int) { return 200.0; };
	setClimateFile(writeWacFile(m_dir.path("two.wac"), content));
	KorReportFrameClimateAdditional * frame = layOut<KorReportFrameClimateAdditional>(14);
	Panelo::Table * table = tableOf(*frame, 2);
	ASSERT_NE(table, nullptr) << frameText(*frame).toStdString();
	EXPECT_EQ(table->constCell(1, 1).text, "8760.0");
	EXPECT_EQ(table->constCell(1, 4).text, "8760.0");
}
