// Climate-condition descriptions: table by kind and the chart of a data file.

#include <memory>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <GRAFO/AbstractLineSeriesModel.h>
#include <KORVINA/ClimateCond.h>

#include "KorReportFrameClimateConditionHelper.h"
#include "test_KorReportFrameClimateConditionFixture.h"

using namespace ConditionReportTest;
using KORVINA::ClimateCond;

namespace {

// Builds a condition with just type, kind and name chosen by the caller. The flags are overwritten
// with empty ones, so whatever state the constructor gives them cannot influence a table.
ClimateCond condition(ClimateCond::condition_t type, ClimateCond::kind_t kind, const std::string & name = "cc") {
	ClimateCond cc;
	cc.m_type = type;
	cc.m_kind = kind;
	cc.m_name = name;
	for (ZEK::Flag & f : cc.m_flag)
		f = ZEK::Flag();
	return cc;
}

// The value is passed in the unit named beside it, while the table prints base units: 20 with "C"
// is expected as "293.15 K".
void setPara(ClimateCond & cc, ClimateCond::para_t p, const char * name, double value, const char * unit) {
	cc.m_para[p].set(name, value, ZEK::Unit(unit));
}

/*! A data-file condition whose flags are present but off. */
ClimateCond dataFileCondition(const std::string & path) {
	ClimateCond cc = condition(ClimateCond::CT_Temperature, ClimateCond::CK_TabulatedData, "Outdoor T");
	cc.m_filename = ZEK::Path(path);
	// Each flag gets a name together with its state, which makes it a set flag that is off. Tests
	// can later switch the state alone.
	cc.m_flag[ClimateCond::CF_UseInterpolation].set("UseInterpolation", false);
	cc.m_flag[ClimateCond::CF_ExtendData].set("ExtendData", false);
	cc.m_flag[ClimateCond::CF_Cyclic].set("Cyclic", false);
	return cc;
}

// Runs the helper under test against the frame of the base fixture and hands back the resulting
// table as text.
class ClimateConditionDescription : public ConditionReportFixture {
protected:
	/*! Describes the condition with a fresh helper; returns the table cells of the first item. */
	Cells describe(const ClimateCond & cc) {
		m_helpers.emplace_back(new KorReportFrameClimateConditionHelper(&m_report, m_report.m_textDocument));
		m_helpers.back()->addClimateConditionTable(cc, frame(), device(), 600, true);
		// Always reads item 0. A second describe in the same test adds its table behind the first,
		// so setProject has to be called in between to start with an empty frame; otherwise the
		// old cells come back.
		return tableCells(0);
	}

	// Keeps the helpers alive after describe returns, while the items they added are still being
	// read. Being held by pointer, they keep their address when the vector grows.
	std::vector<std::unique_ptr<KorReportFrameClimateConditionHelper> >	m_helpers;
};

} // namespace


// Cells are indexed row first here, the reverse of Table::constCell. Rows 0 to 2 hold the
// quantity, the name and the kind; the parameters start at row 3.
TEST_F(ClimateConditionDescription, ParametersInBaseUnits) {
	ClimateCond constant = condition(ClimateCond::CT_Temperature, ClimateCond::CK_Constant, "Inside <20>");
	setPara(constant, ClimateCond::CP_ConstantValue, "ConstantValue", 20, "C");
	Cells cells = describe(constant);
	ASSERT_EQ(cells.size(), 4u);
	EXPECT_EQ(cells[0][0], "<B>Temperature</B>");
	EXPECT_EQ(cells[1][0], "Name");
	EXPECT_EQ(cells[1][1], "Inside &lt;20&gt;");
	EXPECT_EQ(cells[2][1], "Constant value");
	EXPECT_EQ(cells[3][0], "Value");
	EXPECT_EQ(cells[3][1], "293.15 K");
	EXPECT_EQ(itemCount(), 1u);

	setProject(KORVINA::Project());
	ClimateCond sine = condition(ClimateCond::CT_RelativeHumidity, ClimateCond::CK_Sinus);
	setPara(sine, ClimateCond::CP_MeanValue, "MeanValue", 0.5, "---");
	// 365 d times 86400 s is 31536000 s, which the table prints in short form as 3.1536e+07.
	setPara(sine, ClimateCond::CP_OscPeriod1, "OscPeriod1", 365, "d");
	cells = describe(sine);
	ASSERT_EQ(cells.size(), 7u);
	EXPECT_EQ(cells[0][0], "<B>Relative humidity</B>");
	EXPECT_EQ(cells[2][1], "One sinus wave");
	EXPECT_EQ(cells[3][1], "0.5 ---");
	EXPECT_EQ(cells[5][0], "Oscillation period");
	EXPECT_EQ(cells[5][1], "3.1536e+07 s");
	// an unset parameter shows its stored value
	EXPECT_EQ(cells[6][0], "Phase shift");
	// Only the number is compared, since the parameter was never set and its unit is left open.
	EXPECT_TRUE(cells[6][1].startsWith("0 ")) << cells[6][1].toStdString();

	// The report is given its project again after the locale change, so the table is built anew
	// with a decimal comma. The fixture's LocaleGuard puts the earlier default back when the test
	// ends.
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	setProject(KORVINA::Project());
	cells = describe(sine);
	EXPECT_EQ(cells[3][1], "0,5 ---");

	QLocale::setDefault(QLocale::c());
	setProject(KORVINA::Project());
	ClimateCond twoWaves = condition(ClimateCond::CT_HeatFlux, ClimateCond::CK_DoubleSinus);
	cells = describe(twoWaves);
	// The second wave adds three rows to the seven of a single wave.
	ASSERT_EQ(cells.size(), 10u);
	EXPECT_EQ(cells[2][1], "Two sinus waves");
	EXPECT_EQ(cells[9][0], "Phase shift 2");
}


TEST_F(ClimateConditionDescription, DataFileRows) {
	// The path has to appear as entered, with the placeholder unresolved and the "?2" still
	// attached.
	ClimateCond cc = dataFileCondition("${Project Directory}/climate/T.ccd?2");
	Cells cells = describe(cc);
	ASSERT_EQ(cells.size(), 7u);
	EXPECT_EQ(cells[2][1], "Data file");
	EXPECT_EQ(cells[3][1], "${Project Directory}/climate/T.ccd?2");
	EXPECT_EQ(cells[4][1], "No interpolation (steps)");
	EXPECT_EQ(cells[5][1], "No extrapolation");
	EXPECT_EQ(cells[6][0], "Cyclic usage");
	EXPECT_EQ(cells[6][1], "No cyclic use");

	// a shift within 1e-10 of zero is no shift
	setProject(KORVINA::Project());
	setPara(cc, ClimateCond::CP_ShiftValue, "ShiftValue", 1e-11, "K");
	EXPECT_EQ(describe(cc).size(), 7u);

	setProject(KORVINA::Project());
	// A shift is a temperature difference and stays 2 K, whereas a clipping limit is an absolute
	// temperature, so 30 C becomes 303.15 K. The three parameters add one row each, 7 + 3 = 10.
	setPara(cc, ClimateCond::CP_ShiftValue, "ShiftValue", 2, "K");
	setPara(cc, ClimateCond::CP_MaxClippingValue, "MaxClippingValue", 30, "C");
	setPara(cc, ClimateCond::CP_MinClippingValue, "MinClippingValue", -10, "C");
	cc.m_flag[ClimateCond::CF_UseInterpolation].state = true;
	cc.m_flag[ClimateCond::CF_ExtendData].state = true;
	cc.m_flag[ClimateCond::CF_Cyclic].state = true;
	cells = describe(cc);
	ASSERT_EQ(cells.size(), 10u);
	EXPECT_EQ(cells[4][1], "Linear");
	EXPECT_EQ(cells[5][1], "Extrapolate linear");
	EXPECT_EQ(cells[6][1], "Cyclic use");
	EXPECT_EQ(cells[7][0], "Shifting");
	EXPECT_EQ(cells[7][1], "2 K");
	EXPECT_EQ(cells[8][0], "Maximum clipping");
	EXPECT_EQ(cells[8][1], "303.15 K");
	EXPECT_EQ(cells[9][0], "Minimum clipping");
}


// The frame is not emptied between the calls because none of them may add anything. describe can
// still be used, as tableCells returns no rows when item 0 does not exist.
TEST_F(ClimateConditionDescription, KindsWithoutDescriptionAddNothing) {
	for (ClimateCond::kind_t kind : { ClimateCond::CK_External, ClimateCond::CK_WTX, ClimateCond::NUM_CK }) {
		describe(condition(ClimateCond::CT_Temperature, kind));
		EXPECT_EQ(itemCount(), 0u) << kind;
	}
	// the condition that stands for an unresolved reference
	describe(ClimateCond());
	EXPECT_EQ(itemCount(), 0u);

	// an unknown quantity of a listed kind still gets its table, with an empty title
	const Cells cells = describe(condition(ClimateCond::NUM_CT, ClimateCond::CK_Constant));
	ASSERT_EQ(cells.size(), 4u);
	EXPECT_EQ(cells[0][0], "<B></B>");
}


TEST_F(ClimateConditionDescription, ChartOfReadableDataFile) {
	// no file: the table only
	describe(dataFileCondition(m_dir.path("missing.tsv")));
	EXPECT_EQ(itemCount(), 1u);

	setProject(KORVINA::Project());
	// The times are in hours: 0, 24 and 48 h are 0, 1 and 2 days, so the first and last point must
	// lie 2 * 86400000 ms apart on the date axis.
	const std::string path = m_dir.write("T.tsv", "Time [h]\tTemperature [C]\n0\t10\n24\t12\n48\t14\n");
	ClimateCond cc = dataFileCondition(path);
	cc.m_flag[ClimateCond::CF_UseInterpolation].state = true;
	describe(cc);
	ASSERT_EQ(itemCount(), 2u);
	const GRAFO::ReportFrameItemTimeLineDataChart * c = chart(1);
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(c->model()->axisData(GRAFO::AbstractCartesianChartModel::YAxis,
								   GRAFO::AbstractCartesianChartModel::AxisTitleText).toString(), "T in C");
	ASSERT_EQ(c->model()->seriesCount(), 1);
	// Stops the test unless there are exactly three points, because index 2 is read next.
	ASSERT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt(), 3);
	// days on the date axis (drawn as ms), degrees Celsius; the condition handed in is not changed
	EXPECT_NEAR(c->model()->xValues(0)[2] - c->model()->xValues(0)[0], 2 * 86400000.0, 1e-3);
	EXPECT_NEAR(c->model()->yValues(0)[2], 14, 1e-9);
	EXPECT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor(Qt::black));
	EXPECT_TRUE(cc.m_data.empty());

	// elements() lays the frame out before it collects, so this also runs the chart through a real
	// layout.
	const std::vector<Panelo::ReportDocumentElement> e = elements();
	ASSERT_EQ(e.size(), 2u);
	EXPECT_EQ(e[1].kind, Panelo::ReportDocumentElement::ChartImage);
}
