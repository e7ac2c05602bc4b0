/*
 * Feeds climate conditions to the preview widget and checks the curve, axis titles or message it
 * then displays. The helpers sine() and dataFile() build the conditions, setClimateData() passes
 * them in, and shown() reads the state back from the widget's children into a plain Shown value.
 * Curves come from parameters, from files written into a scratch folder and from the test data
 * folder. Read and computation errors are expected as text in place of the chart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <QPushButton>
#include <QTextBrowser>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <TABLO/Tablo.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorClimateDataPreviewWidget.h"
#include "test_KorClimateConditionFixtures.h"

using KORVINA::ClimateCond;
using GRAFO::AbstractCartesianChartModel;
using namespace ClimateTest;

namespace {

// Ends with a slash, so file names are appended directly.
const std::string DATA_DIR = KORVINA_EDITOR_TEST_DATA_DIR "/cc/";

/*! What the preview shows: the curve and the axis titles, or the message. */
struct Shown {
	// x and y stay empty when a message is displayed or the chart does not hold exactly one
	// series.
	std::vector<double>	x;
	std::vector<double>	y;
	QString				xTitle;
	QString				yTitle;
	QString				message;
	bool				reloadButton = false;
};

// Finds the children by class, not by name, so a second text browser, chart, series model or push
// button inside the widget could make it read the wrong one.
Shown shown(const KorClimateDataPreviewWidget & w) {
	Shown s;
	const QTextBrowser * browser = w.findChild<QTextBrowser *>();
	const GRAFO::Chart * chart = w.findChild<GRAFO::Chart *>();
	const GRAFO::LineSeriesContentModel * model = w.findChild<GRAFO::LineSeriesContentModel *>();
	// Exactly one of message and chart may be hidden. isHidden() is used because the widget is
	// never shown on screen, where isVisible() would be false for both.
	EXPECT_NE(browser->isHidden(), chart->isHidden());
	// Read before the early returns, so the button state is known for messages too.
	s.reloadButton = !w.findChild<QPushButton *>()->isHidden();
	if (!browser->isHidden()) {
		s.message = browser->toPlainText();
		return s;
	}
	if (model->seriesCount() != 1)
		return s;
	const int n = model->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt();
	// Copies the points out of the model, so that a Shown stays usable after the next
	// setClimateData().
	s.x.assign(model->xValues(0), model->xValues(0) + n);
	s.y.assign(model->yValues(0), model->yValues(0) + n);
	s.xTitle = model->axisData(AbstractCartesianChartModel::XAxis, AbstractCartesianChartModel::AxisTitleText).toString();
	s.yTitle = model->axisData(AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisTitleText).toString();
	return s;
}

// A second unit turns the single sine into a double one; without it period2 is ignored. With phase
// shifts of 0 the curve starts at the mean of 20 C.
ClimateCond sine(double period1, const char * unit1, double period2 = 0, const char * unit2 = nullptr) {
	ClimateCond cc = climateCondition("Wave", ClimateCond::CT_Temperature, unit2 ? ClimateCond::CK_DoubleSinus : ClimateCond::CK_Sinus);
	cc.m_para[ClimateCond::CP_MeanValue] = ZEK::Parameter("MeanValue", 20, "C");
	cc.m_para[ClimateCond::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 5, "K");
	cc.m_para[ClimateCond::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", period1, unit1);
	cc.m_para[ClimateCond::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", 0, "h");
	if (unit2 != nullptr) {
		cc.m_para[ClimateCond::CP_Amplitude2] = ZEK::Parameter("Amplitude2", 2, "K");
		cc.m_para[ClimateCond::CP_OscPeriod2] = ZEK::Parameter("OscPeriod2", period2, unit2);
		cc.m_para[ClimateCond::CP_PhaseShift2] = ZEK::Parameter("PhaseShift2", 0, "h");
	}
	return cc;
}

// The path may end in ?n to choose a column of the file.
ClimateCond dataFile(const std::string & path) {
	ClimateCond cc = climateCondition("Data", ClimateCond::CT_Temperature, ClimateCond::CK_TabulatedData);
	cc.m_filename = ZEK::Path(path);
	return cc;
}

/*! A text result file of two rows of two temperatures, at 0 h and 2 h. */
void writeResultFile(const std::string & path) {
	TABLO::Tablo result;
	result.m_filename = ZEK::Path(path);
	result.m_binary = false;
	result.m_type = TABLO::Tablo::T_FIELD;
	result.m_spaceType = TABLO::Tablo::ST_SINGLE;
	result.m_timeType = TABLO::Tablo::TT_NONE;
	result.m_valueUnit = "C";
	result.m_timeUnit = "h";
	result.m_quantity = "Temperature";
	result.m_quantityKW = "Temperature";
	// Two indices, one for each of the two values in the rows below.
	result.m_indices = { 12, 13 };
	result.writeHeader();
	const double row1[] = { 20.5, 0.75 };
	const double row2[] = { 21.5, 0.5 };
	result.appendData(0, row1);
	// The time is given in seconds although the file's time unit is h: 7200 s is the row at 2 h.
	result.appendData(7200, row2);
}

using KorClimateDataPreviewWidgetTest = ClimateEditorFixture;

} // namespace


TEST_F(KorClimateDataPreviewWidgetTest, SineAndConstantCurves) {
	KorClimateDataPreviewWidget w;

	w.setClimateData(sine(1, "d"));
	Shown s = shown(w);
	// 3000 equal steps over one period need 3001 points, with both ends included.
	ASSERT_EQ(s.x.size(), 3001u);
	EXPECT_DOUBLE_EQ(s.x.front(), 0);
	EXPECT_DOUBLE_EQ(s.x.back(), 1);
	EXPECT_NEAR(s.y[0], 20, 1e-9);
	// Point 750 of 3000 is a quarter of the period, the crest: 20 C + 5 K = 25 C.
	EXPECT_NEAR(s.y[750], 25, 1e-9);
	EXPECT_EQ(s.xTitle, "Time [d]");
	EXPECT_EQ(s.yTitle, "Temperature [C]");
	EXPECT_FALSE(s.reloadButton);

	// the longer period spans the curve and names the time unit
	for (const ClimateCond & cc : { sine(1, "d", 1, "a"), sine(1, "a", 1, "d") }) {
		// The two conditions differ in which wave is the yearly one, so the choice must go by
		// length and not by position.
		w.setClimateData(cc);
		s = shown(w);
		ASSERT_EQ(s.x.size(), 3001u);
		EXPECT_DOUBLE_EQ(s.x.back(), 1);
		EXPECT_EQ(s.xTitle, "Time [a]");
	}

	ClimateCond constant = climateCondition("C", ClimateCond::CT_Temperature);
	constant.m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 20, "C");
	w.setClimateData(constant);
	s = shown(w);
	// A constant has no period of its own; two points one day apart are enough for a flat line.
	EXPECT_EQ(s.x, (std::vector<double>{ 0, 1 }));
	EXPECT_EQ(s.y, (std::vector<double>{ 20, 20 }));
	EXPECT_EQ(s.xTitle, "Time [d]");
	EXPECT_EQ(s.yTitle, "Temperature [C]");
}


TEST_F(KorClimateDataPreviewWidgetTest, DataFileCurves) {
	KorvinaTest::ScratchDir dir;
	std::string year = "Temperature\tC\n";
	// One row per hour for 365 days: h = 25 gives day 1, 1:00:00, and the last row, h = 8759,
	// gives day 364, 23:00:00.
	for (int h = 0; h < 8760; ++h)
		year += std::to_string(h / 24) + "\t" + std::to_string(h % 24) + ":00:00\t" + std::to_string(h % 7) + "\n";
	const std::string yearFile = dir.write("year.ccd", year);

	writeResultFile(dir.path("wall.k6o"));

	KorClimateDataPreviewWidget w;
	w.setClimateData(dataFile(yearFile));
	Shown s = shown(w);
	EXPECT_EQ(s.x.size(), 8760u);
	EXPECT_EQ(s.xTitle, "Time [a]");
	EXPECT_TRUE(s.reloadButton);

	ClimateCond steps = dataFile(DATA_DIR + "twoHours.ccd");
	// Without interpolation a value holds until the next one, drawn with an extra point 1e-5 s
	// before the change. Two rows thus become three points: 20 at 0 h, 20 just before 1 h, then
	// 22.
	steps.m_flag[ClimateCond::CF_UseInterpolation].set("UseInterpolation", false);
	w.setClimateData(steps);
	s = shown(w);
	ASSERT_EQ(s.x.size(), 3u);
	EXPECT_EQ(s.xTitle, "Time [h]");
	EXPECT_DOUBLE_EQ(s.x[1], (3600 - 1e-5) / 3600);
	EXPECT_EQ(s.y, (std::vector<double>{ 20, 20, 22 }));

	ClimateCond shifted = dataFile(DATA_DIR + "twoHours.ccd");
	shifted.m_para[ClimateCond::CP_ShiftValue] = ZEK::Parameter("ShiftValue", 1, "K");
	// The limit lies between the shifted and the unshifted second value, which reveals the order:
	// 22 + 1 = 23 is cut to 22.5. Clipping first would have given 23.
	shifted.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter("MaxClippingValue", 22.5, "C");
	w.setClimateData(shifted);
	EXPECT_EQ(shown(w).y, (std::vector<double>{ 21, 22.5 }));

	w.setClimateData(dataFile(dir.path("wall.k6o")));
	s = shown(w);
	EXPECT_EQ(s.message, "");
	// The file has two values per row; without a ?n suffix the first one is drawn, not 0.75 and
	// 0.5.
	EXPECT_EQ(s.y, (std::vector<double>{ 20.5, 21.5 }));
	EXPECT_EQ(s.xTitle, "Time [h]");

	w.setClimateData(dataFile(DATA_DIR + "threeColumns.tsv?1"));
	s = shown(w);
	EXPECT_EQ(s.y, (std::vector<double>{ 20, 22, 21 }));
	EXPECT_EQ(s.yTitle, "Temperature [C]");
}


TEST_F(KorClimateDataPreviewWidgetTest, MessagesInPlaceOfTheChart) {
	const QString readError = "Error reading climate data file, error message was:\n";
	ClimateCond external = climateCondition("E", ClimateCond::CT_Temperature, ClimateCond::CK_External);
	external.m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 20, "C");
	ClimateCond noType = climateCondition("N", ClimateCond::NUM_CT);
	// The Cyclic flag is not set here, and the expected error shows that an unset flag means
	// cyclic use. The last time point of 6.3072e+07 s is 2 * 365 days, twice the limit.
	ClimateCond cyclic = dataFile(DATA_DIR + "twoYears.ccd");
	ClimateCond nonCyclic = cyclic;
	nonCyclic.m_flag[ClimateCond::CF_Cyclic].set("Cyclic", false);
	const struct {
		ClimateCond		cc;
		QString			message;
	} cases[] = {
		{ external, "No data available or bad/missing parametrization." },
		{ noType, "No data available or bad/missing parametrization." },
		{ dataFile(""), "No data available or bad/missing parametrization." },
		{ dataFile(DATA_DIR + "x.txt"), readError + "Cannot open file '" + QString::fromStdString(DATA_DIR) + "x.txt'." },
		{ dataFile(DATA_DIR + "missing.ccd"), readError + "Cannot open file '" + QString::fromStdString(DATA_DIR) + "missing.ccd'." },
		{ dataFile(DATA_DIR + "captionsOnly.tsv"), readError + "Empty file." },
		{ dataFile(DATA_DIR + "threeColumns.tsv?3"), readError + "Not enough columns." },
		{ dataFile(DATA_DIR + "timeWithoutUnit.tsv"), readError + "Undefined/unknown unit." },
		{ cyclic, "Error reading CCD file/computing data, error message was:\nLast time point (=6.3072e+07 s) in climate data "
			"file is larger than 365 days (= 1 year), which is the maximum allowed time point for cyclic climate data usage." },
	};
	KorClimateDataPreviewWidget w;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.cc.m_filename.str());
		// Draws a curve first, so that each case has to replace a visible chart and not just keep
		// the message of the case before.
		w.setClimateData(sine(1, "d"));
		w.setClimateData(c.cc);
		EXPECT_EQ(shown(w).message, c.message);
		// The button goes with the kind, not with success: it is there for an empty path and for
		// an unreadable file as well.
		EXPECT_EQ(shown(w).reloadButton, c.cc.m_kind == ClimateCond::CK_TabulatedData);
	}
	// the same file is drawn when it is not used cyclically
	w.setClimateData(nonCyclic);
	EXPECT_EQ(shown(w).x.size(), 2u);
}


TEST_F(KorClimateDataPreviewWidgetTest, ReloadReadsTheFileAgain) {
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.write("t.ccd", "Temperature C\n0 00:00:00 1\n0 01:00:00 2\n");
	KorClimateDataPreviewWidget w;
	w.setClimateData(dataFile(file));
	EXPECT_EQ(shown(w).y, (std::vector<double>{ 1, 2 }));
	// Overwrites the same file without calling setClimateData() again, so the new values can reach
	// the chart through the button alone.
	dir.write("t.ccd", "Temperature C\n0 00:00:00 3\n0 01:00:00 4\n");
	w.findChild<QPushButton *>()->click();
	EXPECT_EQ(shown(w).y, (std::vector<double>{ 3, 4 }));
}
