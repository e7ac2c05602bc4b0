// Data sets with units on the line-series content model: axis placement, unit conversion, date-time x.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <KorvinaTest/ExceptionText.h>

#include "GRAFO/LineSeriesContentModel.h"
#include "GRAFO/SeriesPalette.h"
#include "TestUnitVector.h"

using GRAFO::AbstractChartModel;
using GRAFO::AbstractCartesianChartModel;
using GRAFO::AbstractLineSeriesModel;
using GRAFO::LineSeriesContentModel;

namespace {

// Feeds data sets with units into the model and checks where they are stored and in which unit. A
// data set passes through addDataSet, which picks the y axis and converts the values to that axis'
// unit; a later change of the axis unit or of the date-time zero rewrites the stored arrays. Two
// rules run through the tests: a refused call changes nothing, and arrays are rewritten in place
// so that pointers taken earlier stay usable. Signal spies are created after the setup, so they
// count just the step under test.
std::vector<double> yData(const LineSeriesContentModel & m, unsigned int i) {
	const int n = m.seriesData(int(i), AbstractLineSeriesModel::SeriesSize).toInt();
	return std::vector<double>(m.yValues(i), m.yValues(i) + n);
}

// The axis stores a unit id, which is turned into a name here so that failures are readable. An
// axis whose unit was reset gives "undefined".
std::string axisUnit(const LineSeriesContentModel & m, int pos) {
	return ZEK::Unit(m.axisData(pos, AbstractCartesianChartModel::AxisUnit).toUInt()).name();
}

} // namespace


// The first data set sets the units of the x axis and the left axis. The second has a y unit that
// can't be converted to C and so opens the right axis. The third fits neither and must throw
// without being added.
TEST(LineSeriesContentModel, SeriesGoLeftThenRightThenFail) {
	LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 20, 21 }, "C"), "T");
	EXPECT_EQ(axisUnit(model, 0), "h");
	EXPECT_EQ(axisUnit(model, 1), "C");
	EXPECT_TRUE(model.seriesData(0, AbstractLineSeriesModel::SeriesLeftAxis).toBool());
	EXPECT_EQ(model.seriesData(0, AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), GRAFO::seriesColor(0));
	EXPECT_EQ(model.seriesData(0, AbstractLineSeriesModel::SeriesTitleText).toString(), QString("T"));

	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 50, 60 }, "%"), "RH");
	EXPECT_FALSE(model.seriesData(1, AbstractLineSeriesModel::SeriesLeftAxis).toBool());
	EXPECT_EQ(axisUnit(model, 2), "%");
	EXPECT_TRUE(model.axisData(2, AbstractCartesianChartModel::AxisEnabled).toBool());
	EXPECT_EQ(model.seriesData(1, AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#e41a1c"));

	EXPECT_EQ(KorvinaTest::thrownMessage([&] { model.addDataSet(vec({ 0, 1 }, "h"), vec({ 1, 2 }, "kg"), "M"); }),
			  "Incompatible y unit: y-value unit = kg cannot be converted to either of the left y axis (unit = C) "
			  "or right y axis (unit = %)|[LineSeriesContentModel::addDataSet]");
	EXPECT_EQ(model.seriesCount(), 2);

	// a y unit of the left axis' group is stored converted
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 273.15, 283.15 }, "K"), "K");
	// 273.15 K becomes 0 C and 283.15 K becomes 10 C, although the set was passed in K.
	EXPECT_EQ(yData(model, 2), std::vector<double>({ 0, 10 }));
}


TEST(LineSeriesContentModel, RefusedDataSets) {
	LineSeriesContentModel model;
	const std::string loc = "|[LineSeriesContentModel::addDataSet]";
	// Has a value but no unit, which is refused for x and y alike.
	ZEK::UnitVector noUnit;
	noUnit.m_data = { 1 };
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { model.addDataSet(noUnit, vec({ 1 }, "C"), "a"); }),
			  "Undefined x-unit in xvalues vector." + loc);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { model.addDataSet(vec({ 1 }, "h"), noUnit, "a"); }),
			  "Undefined y-unit in yvalues vector." + loc);
	// Two x values against one y value. The text isn't pinned down here, just the fact that an
	// exception is thrown.
	EXPECT_NE(KorvinaTest::thrownMessage([&] { model.addDataSet(vec({ 1, 2 }, "h"), vec({ 1 }, "C"), "a"); }),
			  "<no exception>");
	EXPECT_EQ(model.seriesCount(), 0);
	model.setAxisData(true, 0, AbstractCartesianChartModel::AxisDateTimeEnabled);
	// Switching on date-time gives the x axis the unit ms even without data, so a length in m
	// can't be converted to it.
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { model.addDataSet(vec({ 1 }, "m"), vec({ 1 }, "C"), "a"); }),
			  "Incompatible x units: x-value unit = m, x-axis unit = ms" + loc);
	EXPECT_EQ(model.seriesCount(), 0);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { model.removeDataSet(5); }),
			  "Series index 5 out of range [seriesCount=0]|[LineSeriesContentModel::removeDataSet]");
}


// On a date-time axis the stored x is the axis zero plus the given offset, in milliseconds since
// 1970 UTC. 1 January 2001 is 978307200000, and the offset of 1 d adds 86400000, giving
// 978393600000.
TEST(LineSeriesContentModel, DateTimeAxisGivesMillisecondsSinceEpoch) {
	LineSeriesContentModel model;
	model.setAxisData(true, 0, AbstractCartesianChartModel::AxisDateTimeEnabled);
	model.setAxisData(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC), 0, AbstractCartesianChartModel::AxisDateTimeZero);
	model.addDataSet(vec({ 0, 1 }, "d"), vec({ 1, 2 }, "C"), "T");
	EXPECT_EQ(model.xValues(0)[0], 978307200000.0);
	EXPECT_EQ(model.xValues(0)[1], 978393600000.0);
	EXPECT_EQ(axisUnit(model, 0), "ms");
	// moving the zero moves the points; the arrays stay where they are
	const double * x = model.xValues(0);
	EXPECT_TRUE(model.setAxisData(QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC), 0,
								  AbstractCartesianChartModel::AxisDateTimeZero));
	EXPECT_EQ(model.xValues(0), x);
	// The zero moved by one day, so the first point now has the value the second one had. It is
	// read through the old pointer on purpose: a reallocated array would leave that pointer
	// dangling.
	EXPECT_EQ(x[0], 978393600000.0);
}


TEST(LineSeriesContentModel, AxisUnitChangeConvertsDataAndFixedRange) {
	LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 0, 100 }, "C"), "T");
	// Autoscale is off so that minimum and maximum are a fixed range, which has to follow the unit
	// together with the data.
	model.setAxisData(false, 1, AbstractCartesianChartModel::AxisAutoscale);
	model.setAxisData(0.0, 1, AbstractCartesianChartModel::AxisMinimum);
	model.setAxisData(100.0, 1, AbstractCartesianChartModel::AxisMaximum);
	const double * y = model.yValues(0);
	QSignalSpy spy(&model, &AbstractChartModel::axisChanged);

	EXPECT_TRUE(model.setAxisData(ZEK::Unit("K").id(), 1, AbstractCartesianChartModel::AxisUnit));
	EXPECT_DOUBLE_EQ(model.axisData(1, AbstractCartesianChartModel::AxisMinimum).toDouble(), 273.15);
	EXPECT_DOUBLE_EQ(model.axisData(1, AbstractCartesianChartModel::AxisMaximum).toDouble(), 373.15);
	EXPECT_EQ(model.yValues(0), y);
	EXPECT_DOUBLE_EQ(y[1], 373.15);
	ASSERT_EQ(spy.count(), 3); // minimum, maximum, unit
	// The unit is announced last, after both limits already hold converted values. Argument 1 of
	// the signal is the role.
	EXPECT_EQ(spy.at(2).at(1).toInt(), int(AbstractCartesianChartModel::AxisUnit));

	EXPECT_TRUE(model.setAxisData(ZEK::Unit("C").id(), 1, AbstractCartesianChartModel::AxisUnit));
	// Going to K and back goes through floating point sums, so the original values return just
	// within a tolerance.
	EXPECT_NEAR(model.axisData(1, AbstractCartesianChartModel::AxisMinimum).toDouble(), 0.0, 1e-12);
	EXPECT_NEAR(model.axisData(1, AbstractCartesianChartModel::AxisMaximum).toDouble(), 100.0, 1e-12);
	EXPECT_NEAR(y[1], 100.0, 1e-12);

	// x range: converted from the previous x axis unit
	model.setAxisData(false, 0, AbstractCartesianChartModel::AxisAutoscale);
	model.setAxisData(2.0, 0, AbstractCartesianChartModel::AxisMaximum);
	EXPECT_TRUE(model.setAxisData(ZEK::Unit("min").id(), 0, AbstractCartesianChartModel::AxisUnit));
	EXPECT_DOUBLE_EQ(model.axisData(0, AbstractCartesianChartModel::AxisMaximum).toDouble(), 120.0);
	EXPECT_DOUBLE_EQ(model.xValues(0)[1], 60.0);
	// 2 h became 120 min, and these become 7200 s. Converting again from the original h instead of
	// from min would give a wrong range, which is why two changes follow each other.
	EXPECT_TRUE(model.setAxisData(ZEK::Unit("s").id(), 0, AbstractCartesianChartModel::AxisUnit));
	EXPECT_DOUBLE_EQ(model.axisData(0, AbstractCartesianChartModel::AxisMaximum).toDouble(), 7200.0);
}


// Both series share the left axis and the x axis, so a change of unit concerns both. As kg fits
// neither C nor h, the call returns false, and units and values of both series stay as they were,
// with no signal.
TEST(LineSeriesContentModel, UnconvertibleUnitChangeIsRefusedWhole) {
	LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 5, 6 }, "C"), "a");
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 7, 8 }, "C"), "b");
	QSignalSpy spy(&model, &AbstractChartModel::axisChanged);
	EXPECT_FALSE(model.setAxisData(ZEK::Unit("kg").id(), 1, AbstractCartesianChartModel::AxisUnit));
	EXPECT_FALSE(model.setAxisData(ZEK::Unit("kg").id(), 0, AbstractCartesianChartModel::AxisUnit));
	EXPECT_EQ(axisUnit(model, 1), "C");
	EXPECT_EQ(axisUnit(model, 0), "h");
	EXPECT_EQ(yData(model, 0), std::vector<double>({ 5, 6 }));
	EXPECT_EQ(yData(model, 1), std::vector<double>({ 7, 8 }));
	EXPECT_EQ(model.xValues(1)[1], 1.0);
	EXPECT_EQ(spy.count(), 0);
}


TEST(LineSeriesContentModel, EmptyModelStoresAndAnnouncesAxisData) {
	LineSeriesContentModel model;
	QSignalSpy spy(&model, &AbstractChartModel::axisChanged);
	// Without series there is nothing to convert, so the unit is stored as it is. Setting the same
	// unit again still returns true but emits no second signal.
	EXPECT_TRUE(model.setAxisData(ZEK::Unit("C").id(), 1, AbstractCartesianChartModel::AxisUnit));
	EXPECT_EQ(spy.count(), 1);
	EXPECT_TRUE(model.setAxisData(ZEK::Unit("C").id(), 1, AbstractCartesianChartModel::AxisUnit));
	EXPECT_EQ(spy.count(), 1);
}


TEST(LineSeriesContentModel, SeriesRolesAndAxisMoves) {
	LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 5, 6 }, "C"), "a");
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 50, 60 }, "%"), "b");
	QSignalSpy spy(&model, &AbstractChartModel::seriesViewChanged);
	// Four refusals: the size can't be set, the title role takes no plain string, a QSize is no
	// colour, and role 16 isn't accepted.
	EXPECT_FALSE(model.setSeriesData(3, 0, AbstractLineSeriesModel::SeriesSize));
	EXPECT_FALSE(model.setSeriesData(QString("x"), 0, AbstractLineSeriesModel::SeriesTitle));
	EXPECT_FALSE(model.setSeriesData(QSize(1, 1), 0, AbstractLineSeriesModel::SeriesPenColor));
	EXPECT_FALSE(model.setSeriesData(1, 0, 16));
	// The line style is already 0: the call succeeds but stays silent, unlike the change to 2
	// below.
	EXPECT_TRUE(model.setSeriesData(0, 0, AbstractLineSeriesModel::SeriesLineStyle));
	EXPECT_EQ(spy.count(), 0);
	EXPECT_TRUE(model.setSeriesData(2, 0, AbstractLineSeriesModel::SeriesLineStyle));
	EXPECT_EQ(spy.count(), 1);
	EXPECT_TRUE(model.setSeriesData(QString("a"), 0, AbstractLineSeriesModel::SeriesTitleText));
	EXPECT_EQ(spy.count(), 2); // the title always announces itself

	// the only right-axis series moves left: the right axis is hidden
	EXPECT_TRUE(model.setSeriesData(true, 1, AbstractLineSeriesModel::SeriesLeftAxis));
	EXPECT_FALSE(model.axisData(2, AbstractCartesianChartModel::AxisEnabled).toBool());
	EXPECT_EQ(spy.count(), 3);
}


TEST(LineSeriesContentModel, SwapRemoveAndClear) {
	LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1 }, "h"), vec({ 5, 6 }, "C"), "a");
	// The sets differ in length, and b gets a marker below, so a swap that forgot the size, the
	// style or the arrays would show.
	model.addDataSet(vec({ 0, 1, 2 }, "h"), vec({ 7, 8, 9 }, "C"), "b");
	model.setSeriesData(3, 1, AbstractLineSeriesModel::SeriesMarkerStyle);
	QSignalSpy changed(&model, &AbstractChartModel::seriesChanged);
	model.swapSeries(0, 1);
	EXPECT_EQ(changed.count(), 1);
	EXPECT_EQ(model.seriesData(0, AbstractLineSeriesModel::SeriesTitleText).toString(), QString("b"));
	EXPECT_EQ(model.seriesData(0, AbstractLineSeriesModel::SeriesMarkerStyle).toInt(), 3);
	EXPECT_EQ(model.seriesData(0, AbstractLineSeriesModel::SeriesSize).toInt(), 3);
	EXPECT_EQ(yData(model, 1), std::vector<double>({ 5, 6 }));

	model.setDataSetValues(1, vec({ 4, 5 }, "h"), vec({ 1, 2 }, "C"));
	EXPECT_EQ(yData(model, 1), std::vector<double>({ 1, 2 }));
	// One x value against two y values throws before anything is stored: the values set just above
	// are still there.
	EXPECT_THROW(model.setDataSetValues(1, vec({ 4 }, "h"), vec({ 1, 2 }, "C")), ZEK::Exception);
	EXPECT_EQ(yData(model, 1), std::vector<double>({ 1, 2 }));

	QSignalSpy removed(&model, &AbstractChartModel::seriesRemoved);
	model.removeDataSet(0);
	EXPECT_EQ(model.seriesCount(), 1);
	// The series behind the removed one move up, so a, formerly at index 1, is now at 0.
	EXPECT_EQ(model.seriesData(0, AbstractLineSeriesModel::SeriesTitleText).toString(), QString("a"));
	model.removeAllDataSets();
	EXPECT_EQ(model.seriesCount(), 0);
	// Removing the data sets keeps the axis units; clear further down resets them.
	EXPECT_EQ(axisUnit(model, 1), "C");
	// One signal from removeDataSet and one from removeAllDataSets, which had a single series left
	// to remove.
	ASSERT_EQ(removed.count(), 2);

	QSignalSpy reset(&model, &AbstractChartModel::modelReset);
	model.clear();
	EXPECT_EQ(reset.count(), 1);
	EXPECT_EQ(axisUnit(model, 1), "undefined");
}


TEST(LineSeriesContentModel, YValuesReplacedInPlaceOrRefusedWhole) {
	LineSeriesContentModel model;
	model.addDataSet(vec({ 0, 1, 2 }, "m"), vec({ 5, 6, 7 }, "C"), "a");
	const double * const before = model.yValues(0);
	QSignalSpy changed(&model, &AbstractChartModel::seriesChanged);
	// The new values carry no unit and come back unchanged, so they count as being in the unit of
	// the axis.
	model.setDataSetYValues(0, { 1, 2, 3 });
	EXPECT_EQ(yData(model, 0), std::vector<double>({ 1, 2, 3 }));
	EXPECT_EQ(model.yValues(0), before); // the chart's view of the array stays valid
	EXPECT_EQ(changed.count(), 1);

	// a wrong count or index changes nothing and announces nothing
	EXPECT_THROW(model.setDataSetYValues(0, { 9, 9 }), ZEK::Exception);
	// A list that is too long is refused just like one that is too short, since the number of
	// points is fixed by the x values.
	EXPECT_THROW(model.setDataSetYValues(0, { 9, 9, 9, 9 }), ZEK::Exception);
	EXPECT_THROW(model.setDataSetYValues(1, { 9, 9, 9 }), ZEK::Exception);
	EXPECT_EQ(yData(model, 0), std::vector<double>({ 1, 2, 3 }));
	EXPECT_EQ(changed.count(), 1);
}
