/*
 * Tests the table model that shows and edits the data of a ClimateDataLoader. Column 0 is the
 * time, and column c from 1 to 9 shows component c - 1. The model works on the loader it is given,
 * not on a copy: tests change the loader and read the effect through the model, or edit through
 * the model and look into the loader. After direct changes the tests call checkDataQuality()
 * themselves where header colours or tool tips depend on it.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QColor>

#include <WTXGUI/ClimateDataTableModel.h>

#include "WtxguiTestEnvironment.h"

using WTXGUI::ClimateDataTableModel;
using namespace WtxguiTest;

namespace {

const QColor LIGHT_GREY(224, 224, 224);

/*! Data with explicit time points: n rows, every component holding the value. */
WTX::ClimateDataLoader withTimePoints(const std::vector<double> & timePoints, double value = 1) {
	WTX::ClimateDataLoader l;
	l.m_dataTimePoints = timePoints;
	for (std::vector<double> & s : l.m_data)
		s.assign(timePoints.size(), value);
	l.checkDataQuality();
	return l;
}

// A missing colour converts to an invalid QColor, which differs from red, so cells and headers
// without a colour count as not red.
bool isRed(const QVariant & v) { return v.value<QColor>() == QColor(Qt::red); }

} // namespace

TEST(ClimateDataTableModel, HourlyDataWithoutTimePoints) {
	WTX::ClimateDataLoader l = completeYear();
	ClimateDataTableModel m;
	EXPECT_EQ(m.rowCount(), 0);
	EXPECT_FALSE(m.headerData(1, Qt::Horizontal).isValid());
	m.setClimateData(&l);
	EXPECT_EQ(m.rowCount(), 8760);
	EXPECT_EQ(m.columnCount(), 10);
	// Without time points, a row is labelled with the end of its hour: row 0 is 1:00, and row 8759
	// is midnight at the start of the next year.
	EXPECT_EQ(m.index(0, 0).data().toString(), "01.01.2007  1:00:00");
	EXPECT_EQ(m.index(8759, 0).data().toString(), "01.01.2008  0:00:00");
	EXPECT_EQ(m.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), LIGHT_GREY);
	// These times follow from the row number, so they cannot be edited and are drawn on grey.
	EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
	EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
	EXPECT_FALSE(m.setData(m.index(0, 0), "01.01.2007 05:00:00"));
	EXPECT_EQ(m.index(0, 0).data(Qt::TextAlignmentRole).toInt(), 0x81);
	EXPECT_EQ(m.index(0, 3).data(Qt::TextAlignmentRole).toInt(), 134);
	EXPECT_EQ(m.index(0, 1).data().toString(), "10.00");
	EXPECT_EQ(m.headerData(9, Qt::Horizontal).toString(), "Rain [l/m2h]");
	EXPECT_EQ(m.headerData(5, Qt::Vertical).toString(), "5");
	// A start year of 0 is shown as 2007. The year is read anew on each access, so the change
	// shows without another setClimateData().
	l.m_startYear = 0;
	EXPECT_EQ(m.index(0, 0).data().toString(), "01.01.2007  1:00:00");
	l.m_startYear = 2010;
	EXPECT_EQ(m.index(0, 0).data().toString(), "01.01.2010  1:00:00");
}

TEST(ClimateDataTableModel, MissingAndImplausibleValues) {
	WTX::ClimateDataLoader l = completeYear();
	ClimateDataTableModel m;
	m.setClimateData(&l);
	// Only exactly -9999 marks a missing value; -9999.5 is an ordinary number out of range. The
	// limits belong to the valid range: in column 1, 100 and -100 are accepted and 100.01 is red.
	const struct { int col; double value; const char * display; bool red; bool grey; } cases[] = {
		{ 1, -9999, "---", false, true },
		{ 1, -9999.5, "-9999.50", true, false },
		{ 1, 100, "100.00", false, false },
		{ 1, 100.01, "100.01", true, false },
		{ 1, -100, "-100.00", false, false },
		{ 2, -0.1, "-0.10", true, false },
		{ 9, 5000, "5000.00", false, false },
		{ 9, 10000.5, "10000.50", true, false },
		{ 8, 200001, "200001.00", true, false },
	};
	for (const auto & c : cases) {
		l.m_data[static_cast<size_t>(c.col - 1)][3] = c.value;
		const QModelIndex i = m.index(3, c.col);
		EXPECT_EQ(i.data().toString().toStdString(), c.display) << c.value;
		EXPECT_EQ(isRed(i.data(Qt::ForegroundRole)), c.red) << c.value;
		EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>() == LIGHT_GREY, c.grey) << c.value;
	}
	// A missing value is offered for editing as 0 instead of the marker. Other values are edited
	// with six significant digits, while the display has two decimals.
	l.m_data[0][3] = -9999;
	EXPECT_EQ(m.index(3, 1).data(Qt::EditRole).toString(), "0");
	l.m_data[0][3] = 12.345678;
	EXPECT_EQ(m.index(3, 1).data(Qt::EditRole).toString(), "12.3457");
}

TEST(ClimateDataTableModel, HeaderReportsTheFirstProblem) {
	WTX::ClimateDataLoader l = completeYear();
	ClimateDataTableModel m;
	m.setClimateData(&l);
	EXPECT_FALSE(m.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
	EXPECT_FALSE(m.headerData(1, Qt::Horizontal, Qt::ForegroundRole).isValid());
	// a missing value: the edit re-runs the data check
	l.m_data[0][6] = -9999;
	l.checkDataQuality();
	// Rows in tool tips count from 1, so index 6 is row #7; the vertical header counts from 0.
	EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), "A value is missing in row #7");
	EXPECT_TRUE(isRed(m.headerData(1, Qt::Horizontal, Qt::ForegroundRole)));
	// out of range wins over missing
	ASSERT_TRUE(m.setData(m.index(9, 1), "150"));
	// The tool tip names row 10 although the missing value in row 7 comes first. setData() has run
	// the check itself, as no call is made here.
	EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), "Invalid value found in row #10");
	// no data: dark grey, no tool tip
	l.m_data[4].assign(8760, -9999);
	l.checkDataQuality();
	EXPECT_FALSE(m.headerData(5, Qt::Horizontal, Qt::ToolTipRole).isValid());
	EXPECT_EQ(m.headerData(5, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(80, 80, 80));
}

TEST(ClimateDataTableModel, EditsReadTheNumberLocaleAndRefuseText) {
	WTX::ClimateDataLoader l = completeYear();
	ClimateDataTableModel m;
	m.setClimateData(&l);
	EXPECT_TRUE(m.setData(m.index(2, 1), "12.5"));
	EXPECT_DOUBLE_EQ(l.m_data[0][2], 12.5);
	EXPECT_FALSE(m.setData(m.index(2, 1), "abc"));
	EXPECT_DOUBLE_EQ(l.m_data[0][2], 12.5);
	EXPECT_FALSE(m.setData(m.index(2, 1), "13", Qt::DisplayRole));
	EXPECT_FALSE(m.setData(m.index(2, 1), "1,500")) << "group separators are refused";
	// The last text is a well-formed number but too large for a double.
	for (const char * text : { "nan", "-nan", "inf", "-inf", "1e999" }) {
		EXPECT_FALSE(m.setData(m.index(2, 1), text)) << text;
		EXPECT_DOUBLE_EQ(l.m_data[0][2], 12.5) << text;
	}
	// A value may also arrive as a double instead of text, and NaN is refused in that form too.
	EXPECT_FALSE(m.setData(m.index(2, 1), QVariant(std::numeric_limits<double>::quiet_NaN())));
	EXPECT_TRUE(m.setData(m.index(2, 1), QVariant(7.25)));
	EXPECT_DOUBLE_EQ(l.m_data[0][2], 7.25);
}

TEST(ClimateDataTableModel, TimePoints) {
	// Time points must not decrease: the third equals the second and is accepted, while 1800 after
	// 3600 is an error that also colours the header.
	WTX::ClimateDataLoader l = withTimePoints({ 0, 3600, 3600, 1800 });
	ClimateDataTableModel m;
	m.setClimateData(&l);
	EXPECT_EQ(m.rowCount(), 4);
	EXPECT_TRUE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
	EXPECT_FALSE(m.index(0, 0).data(Qt::BackgroundRole).isValid());
	EXPECT_EQ(m.index(0, 0).data().toString(), "01.01.2007  0:00:00");
	EXPECT_FALSE(isRed(m.index(2, 0).data(Qt::ForegroundRole))) << "equal time points are not marked";
	EXPECT_TRUE(isRed(m.index(3, 0).data(Qt::ForegroundRole)));
	EXPECT_TRUE(isRed(m.headerData(0, Qt::Horizontal, Qt::ForegroundRole)));
	EXPECT_TRUE(m.setData(m.index(3, 0), "01.01.2007 02:00:00"));
	EXPECT_DOUBLE_EQ(l.m_dataTimePoints[3], 7200);
	EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::ForegroundRole).isValid());
	EXPECT_TRUE(m.setData(m.index(3, 0), "02.01.2008 00:00:00"));
	// 2 January 2008 lies 365 days (31536000 s) plus one day (86400 s) after the start of 2007.
	EXPECT_DOUBLE_EQ(l.m_dataTimePoints[3], 31536000 + 86400);
	EXPECT_FALSE(m.setData(m.index(3, 0), "tomorrow"));
	EXPECT_DOUBLE_EQ(l.m_dataTimePoints[3], 31536000 + 86400);
}

TEST(ClimateDataTableModel, ShortComponentsShowNothingAndRefuseEdits) {
	WTX::ClimateDataLoader l = withTimePoints({ 0, 3600, 7200 });
	// One value is left for three rows, so rows 1 and 2 of column 3 have nothing to show, and an
	// edit must not lengthen the series.
	l.m_data[2].resize(1);
	ClimateDataTableModel m;
	m.setClimateData(&l);
	EXPECT_FALSE(m.index(2, 3).data().isValid());
	EXPECT_FALSE(m.index(2, 3).data(Qt::ForegroundRole).isValid());
	EXPECT_FALSE(m.flags(m.index(2, 3)) & Qt::ItemIsEditable);
	EXPECT_FALSE(m.setData(m.index(2, 3), "5"));
	EXPECT_EQ(l.m_data[2].size(), 1u);
}

TEST(ClimateDataTableModel, SetValuesExtendsAtTheTimeColumn) {
	WTX::ClimateDataLoader l = withTimePoints({ 0, 3600, 7200 });
	ClimateDataTableModel m;
	m.setClimateData(&l);
	ClimateDataTableModel::ValueTable t;
	// Pasted at row 2 of three, the first row overwrites 7200 and the second is appended.
	// Components outside the block get -9999 in the new row, so all series keep the same length.
	t.m_values = { { 7200, 5 }, { 10800, 6 } };
	t.m_rows = 2;
	t.m_cols = 2;
	m.setValues(2, 0, t);
	ASSERT_EQ(m.rowCount(), 4);
	EXPECT_EQ(l.m_dataTimePoints, std::vector<double>({ 0, 3600, 7200, 10800 }));
	EXPECT_DOUBLE_EQ(l.m_data[0][3], 6);
	for (size_t k = 1; k < 9; ++k)
		EXPECT_DOUBLE_EQ(l.m_data[k][3], -9999) << k;
	EXPECT_DOUBLE_EQ(l.m_data[0][2], 5);
	EXPECT_EQ(l.m_dataStatus[1] & WTX::ClimateDataLoader::DS_Missing, WTX::ClimateDataLoader::DS_Missing) << "check re-run";
}

TEST(ClimateDataTableModel, SetValuesClipsColumnsAndRows) {
	WTX::ClimateDataLoader l = completeYear();
	ClimateDataTableModel m;
	m.setClimateData(&l);
	ClimateDataTableModel::ValueTable t;
	t.m_values = { { 1, 2, 3, 4 }, { 5, 6, 7, 8 } };
	t.m_rows = 2;
	t.m_cols = 4;
	// From column 7 on only three columns remain, so the fourth value of the row is dropped, and
	// the second row would lie past the end.
	m.setValues(8759, 7, t);
	EXPECT_EQ(m.rowCount(), 8760) << "without the time column nothing is appended";
	EXPECT_DOUBLE_EQ(l.m_data[6][8759], 1);
	EXPECT_DOUBLE_EQ(l.m_data[7][8759], 2);
	EXPECT_DOUBLE_EQ(l.m_data[8][8759], 3);
	// The 3 is the value completeYear() gives component 5, not the pasted 3, which went to
	// component 8.
	EXPECT_DOUBLE_EQ(l.m_data[5][8759], 3) << "column 6 untouched";
	for (const std::vector<double> & s : l.m_data)
		EXPECT_EQ(s.size(), 8760u);
}

TEST(ClimateDataTableModel, PasteFillsAnEmptyComponent) {
	WTX::ClimateDataLoader l = withTimePoints({ 0, 3600, 7200 });
	// Unlike a single edit in a short series, a pasted block first fills the empty component to
	// full length with -9999, so row 0 ends up missing.
	l.m_data[6].clear();
	ClimateDataTableModel m;
	m.setClimateData(&l);
	ClimateDataTableModel::ValueTable t;
	t.m_values = { { 300 }, { 301 } };
	t.m_rows = 2;
	t.m_cols = 1;
	m.setValues(1, 7, t);
	EXPECT_EQ(l.m_data[6], std::vector<double>({ -9999, 300, 301 }));
}

TEST(ClimateDataTableModel, RemoveRows) {
	WTX::ClimateDataLoader l = withTimePoints({ 0, 3600, 7200, 10800 });
	ClimateDataTableModel m;
	m.setClimateData(&l);
	// Rows 3 and 4 are asked for but only row 3 exists. The whole request is refused rather than
	// shortened, as the surviving 10800 below shows.
	EXPECT_FALSE(m.removeRows(3, 2));
	ASSERT_TRUE(m.removeRows(1, 2));
	EXPECT_EQ(l.m_dataTimePoints, std::vector<double>({ 0, 10800 }));
	// The components must shrink together with the time points.
	for (const std::vector<double> & s : l.m_data)
		EXPECT_EQ(s.size(), 2u);
}
