// The descriptions of the ground climate models and their ground temperature previews.

#include <algorithm>

#include <GRAFO/AbstractLineSeriesModel.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <KORVINA/InterfaceDataBase.h>

#include "test_KorReportFrameClimateFiles.h"
#include "test_KorReportFrameInterfaceFixture.h"

using namespace InterfaceReportTest;

namespace {

// Adds readers for chart series to the interface fixture. A test builds an interface, stores some
// parameters or flags, calls describe() and then inspects the report items by index. These indices
// shift: the liquid transport table goes in before the chart, so the chart of the critical model
// is item 1 without it and item 2 with it.
class GroundModelDescription : public InterfaceDescription {
protected:
	static QString seriesTitle(const GRAFO::ReportFrameItemTimeLineDataChart * c, int series) {
		return c->model()->seriesData(series, GRAFO::AbstractLineSeriesModel::SeriesTitleText).toString();
	}
	// An invalid QVariant converts to 0, so a failed lookup shows up as an empty series. The value
	// arrays carry no length of their own, which is why tests check this size before they index
	// them.
	static int seriesSize(const GRAFO::ReportFrameItemTimeLineDataChart * c, int series) {
		return c->model()->seriesData(series, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt();
	}
};

// Expected both for an empty climate path and for a path to a file that does not exist. A file
// that exists but cannot be read gives another message.
const char * const NO_FILE = "Ground temperature chart not available: no valid location climate file.";

} // namespace


TEST_F(GroundModelDescription, ConstantDINModels) {
	const double standardPC = KORVINA::capillaryPressureFromRelHum(0.9997);
	const struct {
		int				model;
		double			capillaryPressure;	// 0: none stored
		const char *	heading;
		QStringList		values;
	} cases[] = {
		{ I::CTG_GroundDIN4108_B2_G1M, 0, "<b>Engineering Ground</b> - DIN 4108 B2 (depth > 1 m)",
		  { "10 °C", "99.97 %", "1000 W/m<sup>2</sup>K", "1.0e-02 s/m" } },
		// the capillary pressure the editors store for 99.97 %, exact and as written in a file
		{ I::CTG_GroundDIN4108_B2_G1M, standardPC, "<b>Engineering Ground</b> - DIN 4108 B2 (depth > 1 m)",
		  { "10 °C", "99.97 %", "1000 W/m<sup>2</sup>K", "1.0e-02 s/m" } },
		{ I::CTG_GroundDIN4108_B2_G1M, -41042.77, "<b>Engineering Ground</b> - DIN 4108 B2 (depth > 1 m)",
		  { "10 °C", "99.97 %", "1000 W/m<sup>2</sup>K", "1.0e-02 s/m" } },
		{ I::CTG_GroundDIN4108_3_L1M, 0, "<b>Engineering Ground</b> - DIN 4108-3 D.2.4 (depth &lt; 1 m)",
		  { "Location climate (outdoor temperature)", "99.97 %", "109 W/m<sup>2</sup>K", "0.01 s/m" } }
	};
	for (const auto & c : cases) {
		KORVINA::Interface iface = makeInterface(I::IT_GroundContact, c.model);
		// the model's own coefficients hold whatever the interface stores
		setPara(iface, I::IP_OutdoorHeatTransferCoefficient, "OutdoorHeatTransferCoefficient", 55, "W/m2K");
		// Without this call the parameter stays unset, so the 99.97 % of these cases has to come
		// from the model and not from the interface.
		if (c.capillaryPressure != 0)
			setPara(iface, I::IP_GroundCapillaryPressure, "GroundCapillaryPressure", c.capillaryPressure, "Pa");
		describe(iface, true);
		// Has to be an ASSERT, because the checks below index into item 0. A count of one also
		// shows that these models get neither a chart nor a liquid transport table here.
		ASSERT_EQ(itemCount(), 1u) << c.model;
		// The heading is compared as rich text: the less-than sign of the last case is an entity,
		// while the greater-than sign stands as it is.
		EXPECT_EQ(cells(0)[0][0], c.heading);
		EXPECT_EQ(values(0), c.values) << c.model << " " << c.capillaryPressure;
		// The second argument of describe() comes back as the split mark of the last item, which
		// is the only one here.
		EXPECT_TRUE(splitAfter(0));
	}

	// a stored capillary pressure sets the humidity
	KORVINA::Interface wet = makeInterface(I::IT_GroundContact, I::CTG_GroundDIN4108_B2_G1M);
	setPara(wet, I::IP_GroundCapillaryPressure, "GroundCapillaryPressure",
			KORVINA::capillaryPressureFromRelHum(0.98), "Pa");
	// The report starts afresh with each describe(), so item 0 is the table of the new interface.
	// The humidity makes a round trip: 0.98 is stored as a pressure and must be converted back to
	// 98 %.
	describe(wet);
	EXPECT_EQ(values(0)[1], "98 %");
}

TEST_F(GroundModelDescription, LiquidTransportTableOnlyWithTheFlagOn) {
	const struct {
		bool			stored;
		bool			state;
		bool			capillaryPressure;
		const char *	shown;
	} cases[] = {
		{ false, false, false, nullptr },
		{ true, false, false, nullptr },
		{ true, true, false, "-4.104e+04 Pa" },
		{ true, true, true, "-1.235e+05 Pa" }
	};
	for (int model : { I::CTG_GroundDIN4108_B2_G1M, I::CTG_GroundDIN4108_3_L1M }) {
		for (const auto & c : cases) {
			KORVINA::Interface iface = makeInterface(I::IT_GroundContact, model);
			// Keeps two cases apart that must look the same in the report: a flag never stored and
			// a flag stored as off.
			if (c.stored)
				iface.m_flag[I::IF_UseGroundLiquidTransport].set("UseGroundLiquidTransport", c.state);
			if (c.capillaryPressure)
				setPara(iface, I::IP_GroundCapillaryPressure, "GroundCapillaryPressure", -123456, "Pa");
			describe(iface, false);
			// With a null text no second table is expected, so the loop has to go on before item 1
			// is read.
			if (c.shown == nullptr) {
				EXPECT_EQ(itemCount(), 1u) << model;
				continue;
			}
			ASSERT_EQ(itemCount(), 2u) << model;
			const std::vector<QStringList> rows = cells(1);
			ASSERT_EQ(rows.size(), 2u);
			EXPECT_EQ(rows[0][0], "<b>Liquid transport to surrounding ground</b>");
			// Four significant digits are shown: -123456 Pa becomes -1.235e+05. Without a stored
			// pressure the value belonging to 99.97 %, about -41042.77 Pa, appears as -4.104e+04.
			EXPECT_EQ(rows[1], QStringList({ "Capillary pressure", c.shown }));
			// mergedBlockIndex() takes the column first and then the row, the reverse of
			// cells()[row][column]. The -1 says that the second title cell belongs to no merged
			// block.
			EXPECT_EQ(table(1)->mergedBlockIndex(1, 0), -1);
			// The second item needs a table object of its own; with a shared one both items would
			// show the same contents.
			EXPECT_NE(table(1), table(0));
		}
	}
}

TEST_F(GroundModelDescription, CriticalModelTableAndSinePreview) {
	KORVINA::Interface iface = makeInterface(I::IT_GroundContact, I::CTG_GroundDIN4108_3_Critical);
	describe(iface, true);
	ASSERT_EQ(itemCount(), 2u);
	const std::vector<QStringList> rows = cells(0);
	ASSERT_EQ(rows.size(), 9u);
	EXPECT_EQ(rows[0][0], "<b>Engineering Ground</b> - DIN 4108-3 D.2.4 (critical)");
	// The sine is given by its lowest value 1 °C, its highest value 17 °C, the day of the lowest
	// value (32) and the period. The chart checks below must agree with these numbers.
	EXPECT_EQ(values(0), QStringList({ "Sinus", "1 °C", "17 °C", "32", "365 d", "99.97 %", "109 W/m<sup>2</sup>K",
									   "0.01 s/m" }));
	// Only the last item carries the split mark, so the table passes it on to the chart that
	// follows.
	EXPECT_FALSE(splitAfter(0));

	const GRAFO::ReportFrameItemTimeLineDataChart * c = chart(1);
	ASSERT_NE(c, nullptr);
	EXPECT_TRUE(splitAfter(1));
	ASSERT_EQ(c->model()->seriesCount(), 1);
	EXPECT_EQ(seriesTitle(c, 0), "Ground (DIN 4108-3 critical)");
	ASSERT_EQ(seriesSize(c, 0), 366);
	const double * y = c->model()->yValues(0);
	// On equal values min_element returns the first, so the index is unambiguous. It has to match
	// the 32 in the table.
	const double * lowest = std::min_element(y, y + 366);
	EXPECT_EQ(lowest - y, 32);
	EXPECT_NEAR(*lowest, 1.0, 1e-9);
	// The tolerance is wider than for the minimum because the peak falls between two daily points:
	// 32 + 182.5 = 214.5. Half a day off the peak, a sine of amplitude 8 is about 0.0003 below 17,
	// which 1e-3 allows and 1e-9 would not.
	EXPECT_NEAR(*std::max_element(y, y + 366), 17.0, 1e-3);
	EXPECT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPenWidth).toInt(), 3);
	EXPECT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#a00000"));

	// stored coefficients are shown by this model
	setPara(iface, I::IP_OutdoorHeatTransferCoefficient, "OutdoorHeatTransferCoefficient", 20, "W/m2K");
	setPara(iface, I::IP_OutdoorVaporTransferCoefficient, "OutdoorVaporTransferCoefficient", 3e-8, "s/m");
	iface.m_flag[I::IF_UseGroundLiquidTransport].set("UseGroundLiquidTransport", true);
	describe(iface, true);
	ASSERT_EQ(itemCount(), 3u);
	// mid(6) skips the sine data and the humidity and leaves the two transfer coefficients. The
	// constant models above ignore a stored heat coefficient; this one must show it.
	EXPECT_EQ(values(0).mid(6), QStringList({ "20 W/m<sup>2</sup>K", "3e-08 s/m" }));
	EXPECT_EQ(cells(1)[1][1], "-4.104e+04 Pa");
	EXPECT_NE(chart(2), nullptr);
}

TEST_F(GroundModelDescription, WTA2025WithoutLocationClimate) {
	KORVINA::Interface iface = makeInterface(I::IT_GroundContact, I::CTG_GroundWTA_6_2_2025);
	iface.m_flag[I::IF_UseGroundLiquidTransport].set("UseGroundLiquidTransport", true);
	describe(iface, true);
	// The order is surface table, ground table, liquid transport table and the message in place of
	// the chart.
	ASSERT_EQ(itemCount(), 4u);
	EXPECT_EQ(cells(0)[0][0], "<b>Surface properties</b>");
	EXPECT_EQ(cells(0)[3][0], "No location climate set");
	EXPECT_FALSE(splitAfter(0));
	EXPECT_EQ(cells(1)[0][0], "<b>Engineering Ground</b> - WTA 6.2-2025");
	// Depth, diffusivity, phase shift and humidity, all standard values since none of them is
	// stored.
	EXPECT_EQ(values(1), QStringList({ "1 m", "0.0048 m<sup>2</sup>/h", "4704 h", "99.97 %" }));
	EXPECT_EQ(cells(2)[1][1], "-4.104e+04 Pa");
	const std::vector<QStringList> message = cells(3);
	ASSERT_EQ(message.size(), 1u);
	EXPECT_EQ(message[0], QStringList({ NO_FILE }));
	// The message takes over the split mark that the chart would have carried as last item.
	EXPECT_TRUE(splitAfter(3));
	// each table keeps its own contents
	std::vector<const Panelo::Table *> tables = { table(0), table(1), table(2), table(3) };
	// Sorting the addresses puts equal ones side by side, which std::unique needs to find them. If
	// it returns the end, all four tables are different objects.
	std::sort(tables.begin(), tables.end());
	EXPECT_EQ(std::unique(tables.begin(), tables.end()), tables.end());

	// a file name that points nowhere
	m_project.m_init.m_climateDataFilePath = ZEK::Path(m_scratch.path("missing.wac"));
	describe(makeInterface(I::IT_GroundContact, I::CTG_GroundWTA_6_2_2025));
	// One item fewer than above, because this interface does not have the liquid transport flag.
	ASSERT_EQ(itemCount(), 3u);
	EXPECT_EQ(cells(2)[0][0], NO_FILE);
}

TEST_F(GroundModelDescription, WTA2025StoredValues) {
	KORVINA::Interface iface = makeInterface(I::IT_GroundContact, I::CTG_GroundWTA_6_2_2025);
	// Stored in centimetres to check the conversion: 50 cm must be shown as 0.5 m.
	setPara(iface, I::IP_GroundDepth, "GroundDepth", 50, "cm");
	setPara(iface, I::IP_GroundMaterialDiffusivity, "GroundMaterialDiffusivity", 0.006, "m2/h");
	setPara(iface, I::IP_GroundCapillaryPressure, "GroundCapillaryPressure", KORVINA::capillaryPressureFromRelHum(0.95), "Pa");
	describe(iface);
	EXPECT_EQ(values(1), QStringList({ "0.5 m", "0.006 m<sup>2</sup>/h", "4704 h", "95 %" }));

	// a value that cannot be read ends the reading: later values stay standard
	setPara(iface, I::IP_GroundMaterialDiffusivity, "GroundMaterialDiffusivity", 0.006, "m");
	setPara(iface, I::IP_GroundPhaseShiftSurface, "GroundPhaseShiftSurface", 100, "h");
	describe(iface);
	EXPECT_EQ(values(1), QStringList({ "0.5 m", "0.0048 m<sup>2</sup>/h", "4704 h", "99.97 %" }));
}

TEST_F(GroundModelDescription, WTA2025PreviewFromTheLocationClimate) {
	ClimateReportTest::WacContent content;
	// A step halfway through the 8760 hours, so the first and last hour are enough to tell that
	// the year was read in the right order.
	content.m_temperature = [](unsigned int h) { return h < 4380 ? -5.0 : 25.0; };
	m_project.m_init.m_climateDataFilePath = ZEK::Path(ClimateReportTest::writeWacFile(m_scratch.path("year.wac"), content));
	describe(makeInterface(I::IT_GroundContact, I::CTG_GroundWTA_6_2_2025), true);
	ASSERT_EQ(itemCount(), 3u);
	// The same row says that no location climate is set when the path is empty. Just the prefix is
	// compared, as the rest describes the file.
	EXPECT_TRUE(cells(0)[3][0].startsWith("Climate: "));
	const GRAFO::ReportFrameItemTimeLineDataChart * c = chart(2);
	ASSERT_NE(c, nullptr);
	EXPECT_TRUE(splitAfter(2));
	ASSERT_EQ(c->model()->seriesCount(), 2);
	EXPECT_EQ(seriesTitle(c, 0), "Ambient air");
	EXPECT_EQ(seriesTitle(c, 1), "Ground (WTA 6.2-2025)");
	EXPECT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#3f4c95"));
	EXPECT_EQ(c->model()->seriesData(1, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#a00000"));
	ASSERT_EQ(seriesSize(c, 0), 8760);
	EXPECT_NEAR(c->model()->yValues(0)[0], -5, 1e-9);
	EXPECT_NEAR(c->model()->yValues(0)[8759], 25, 1e-9);
	// the ground damps the outdoor swing
	const int n = seriesSize(c, 1);
	ASSERT_GT(n, 0);
	const double * ground = c->model()->yValues(1);
	// Strict bounds: a ground curve that merely copied the outdoor air would reach -5 and 25 and
	// fail.
	EXPECT_GT(*std::min_element(ground, ground + n), -5.0);
	EXPECT_LT(*std::max_element(ground, ground + n), 25.0);
}

TEST_F(GroundModelDescription, WTA2025PreviewOfAnUnreadableFile) {
	// The file exists, so the path check lets it through and the failure comes only while the
	// preview is generated.
	m_project.m_init.m_climateDataFilePath = ZEK::Path(m_scratch.write("broken.wac", "WAC\nnot a climate file\n"));
	describe(makeInterface(I::IT_GroundContact, I::CTG_GroundWTA_6_2_2025), false);
	ASSERT_EQ(itemCount(), 3u);
	EXPECT_EQ(cells(2)[0][0], "Ground temperature chart not available: error while generating preview.");
	EXPECT_FALSE(splitAfter(2));
}

TEST_F(GroundModelDescription, UnsetModelAddsNothing) {
	// NUM_CTG stands for no chosen model. The interface type alone must not bring up a heading, a
	// table or a message.
	describe(makeInterface(I::IT_GroundContact, I::NUM_CTG));
	EXPECT_EQ(itemCount(), 0u);
}
