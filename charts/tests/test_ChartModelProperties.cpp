// Chart-wide and axis properties of the chart models: role table, change signals, begin/end pairs.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <KorvinaTest/MessageRecorder.h>
#include <ZEK/Exception.h>

#include "GRAFO/LineSeriesContentModel.h"

using GRAFO::AbstractChartModel;
using GRAFO::AbstractCartesianChartModel;
using GRAFO::LineSeriesContentModel;
using GRAFO::Marker;

namespace {

// One row of the role table. The test writes newValue and expects exactly one signal, so newValue
// has to differ from the model's default for that role; a row that repeats the default fails on
// the signal count.
struct RoleCase {
	int			role;
	QVariant	newValue;
	QVariant	unconvertible; // invalid QVariant when every value converts
};

} // namespace


// Runs four phases per row on a fresh model: write the default back, try the unconvertible value,
// write the new value, write it once more. The return value tells whether a value was accepted,
// chartChanged tells whether it altered something, and the phases check the two apart.
TEST(ChartModelProperties, SettersSignalOnlyRealChanges) {
	QPen pen(Qt::red);
	pen.setWidth(3);
	QFont font("Helvetica", 17);
	// Rows with an invalid third entry skip the refusal phase. A refusal can depend on the value
	// and not just on its type: the tracker number format takes QChar('g') but refuses QChar('x').
	const std::vector<RoleCase> cases = {
		{ AbstractChartModel::TitleText, QString("Temperatures"), QVariant() },
		{ AbstractChartModel::TitleFont, font, QVariant(QSize(1, 1)) },
		{ AbstractChartModel::LegendVisible, false, QVariant() },
		{ AbstractChartModel::LegendPositionRole, 4, QString("left") },
		{ AbstractChartModel::LegendAlignmentRole, 7, QString("x") },
		{ AbstractChartModel::LegendHasFrame, false, QVariant() },
		{ AbstractChartModel::LegendIconStyle, 1, QString("one") },
		{ AbstractChartModel::LegendIconWidth, 30, QString("wide") },
		{ AbstractChartModel::LegendBackgroundColor, QColor(Qt::yellow), QVariant(QSize(1, 1)) },
		{ AbstractChartModel::LegendBackgroundTransparency, 0.5, QString("half") },
		{ AbstractChartModel::LegendOffset, QSize(3, 4), QVariant() },
		{ AbstractChartModel::LegendMaxColumns, 2, QString("two") },
		{ AbstractChartModel::LegendSpacing, 4, QString("?") },
		{ AbstractChartModel::LegendFont, font, QVariant(QSize(1, 1)) },
		{ AbstractChartModel::TrackerEnabled, true, QVariant() },
		{ AbstractChartModel::TrackerNumberFormat, QChar('g'), QChar('x') },
		{ AbstractChartModel::TrackerPrecision, 4, QString("four") },
		{ AbstractChartModel::AxisY2TitleInverted, true, QVariant() },
		{ AbstractChartModel::AxisScalesInside, true, QVariant() },
		{ AbstractChartModel::ConstructionLinesVisible, false, QVariant() },
		{ AbstractChartModel::ConstructionLinesPen, pen, QVariant(QSize(1, 1)) },
		{ AbstractChartModel::ReservedFlag, false, QVariant() },
		{ AbstractChartModel::ShowCurrentTimePosition, true, QVariant() },
		{ AbstractChartModel::CurrentTimePosition, 3600.0, QVariant() },
	};
	for (const RoleCase & c : cases) {
		// The rows share the same assertions, so a failure message without the role number would
		// not show which row broke.
		SCOPED_TRACE(c.role);
		LineSeriesContentModel model;
		QSignalSpy spy(&model, &AbstractChartModel::chartChanged);
		// the default value again: accepted, no signal
		EXPECT_TRUE(model.setChartData(model.chartData(c.role), c.role));
		EXPECT_EQ(spy.count(), 0);
		if (c.unconvertible.isValid()) {
			// Still the default at this point. Reading it before the refused write lets the test
			// check that a refusal leaves the stored value alone as well as returning false.
			const QVariant before = model.chartData(c.role);
			EXPECT_FALSE(model.setChartData(c.unconvertible, c.role));
			EXPECT_EQ(model.chartData(c.role), before);
			EXPECT_EQ(spy.count(), 0);
		}
		EXPECT_TRUE(model.setChartData(c.newValue, c.role));
		// Fatal on purpose, because the next line reads the first recorded signal.
		ASSERT_EQ(spy.count(), 1);
		EXPECT_EQ(spy.at(0).at(0).toInt(), c.role);
		// The format goes in as a QChar but is read back as its character code, so it is compared
		// as an integer and not with newValue.
		if (c.role == AbstractChartModel::TrackerNumberFormat)
			EXPECT_EQ(model.chartData(c.role).toInt(), int('g'));
		else
			EXPECT_EQ(model.chartData(c.role), c.newValue);
		// Writing the current value again still counts as accepted, but the total stays at one
		// signal.
		EXPECT_TRUE(model.setChartData(c.newValue, c.role));
		EXPECT_EQ(spy.count(), 1);
	}
}


// Title and TitleText are two views of one text. TitleText is the writable role; Title returns the
// same text and refuses writes.
TEST(ChartModelProperties, TitleIsReadOnlyAndRolesBeyondTableAreRefused) {
	LineSeriesContentModel model;
	QSignalSpy spy(&model, &AbstractChartModel::chartChanged);
	EXPECT_EQ(model.chartData(AbstractChartModel::TitleText).toString(), QString("Title"));
	EXPECT_FALSE(model.setChartData(QString("x"), AbstractChartModel::Title));
	model.setChartData(QString("Moisture"), AbstractChartModel::TitleText);
	EXPECT_EQ(model.chartData(AbstractChartModel::Title).toString(), QString("Moisture"));
	// Drops the signal from the title change above, so that the zero expected after the loop
	// speaks for the refused roles alone.
	spy.clear();
	// A role outside the table fails softly in both directions: the setter returns false and the
	// getter gives an invalid QVariant, without an exception or a signal.
	for (int role : { -1, 25, 99 }) {
		EXPECT_FALSE(model.setChartData(1, role)) << role;
		EXPECT_FALSE(model.chartData(role).isValid()) << role;
	}
	EXPECT_EQ(spy.count(), 0);
	// Has to stay behind the signal check, because these writes do change the format and would be
	// counted by the spy.
	for (char f : { 'e', 'f', 'g' })
		EXPECT_TRUE(model.setChartData(QChar(f), AbstractChartModel::TrackerNumberFormat));
}


// The end calls take no arguments, so the model has to remember the range of each open begin and
// close the latest one first. Here the insert of 1 to 1 opens inside the change of 0 to 0, and
// endChangeSeries must still report 0 0 after the inner pair is closed.
TEST(ChartModelProperties, BeginEndPairsNest) {
	LineSeriesContentModel model;
	// One list shared by the four handlers records the order across different signals, which a
	// separate spy per signal would not show.
	QStringList log;
	QObject::connect(&model, &AbstractChartModel::seriesAboutToBeChanged, [&](int a, int b) {
		log << QString("aboutToChange %1 %2").arg(a).arg(b); });
	QObject::connect(&model, &AbstractChartModel::seriesAboutToBeInserted, [&](int a, int b) {
		log << QString("aboutToInsert %1 %2").arg(a).arg(b); });
	QObject::connect(&model, &AbstractChartModel::seriesInserted, [&](int a, int b) {
		log << QString("inserted %1 %2").arg(a).arg(b); });
	QObject::connect(&model, &AbstractChartModel::seriesChanged, [&](int a, int b) {
		log << QString("changed %1 %2").arg(a).arg(b); });
	model.beginInsertSeries(2, 4);
	model.endInsertSeries();
	model.beginChangeSeries(0, 0);
	model.beginInsertSeries(1, 1);
	model.endInsertSeries();
	model.endChangeSeries();
	EXPECT_EQ(log, QStringList({ "aboutToInsert 2 4", "inserted 2 4", "aboutToChange 0 0", "aboutToInsert 1 1",
								 "inserted 1 1", "changed 0 0" }));
}


// clearCachedData puts the title back to its default and also discards begin records that are
// still open. With none open it is silent. With one open it warns, and the second call finds
// nothing left to complain about, so the total stays at one.
TEST(ChartModelProperties, ClearCachedDataWarnsAboutOpenPairsOnce) {
	LineSeriesContentModel model;
	model.setChartData(QString("Changed"), AbstractChartModel::TitleText);
	KorvinaTest::MessageRecorder rec;
	model.clearCachedData();
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning), 0);
	EXPECT_EQ(model.chartData(AbstractChartModel::TitleText).toString(), QString("Title"));
	model.beginChangeSeries(0, 0);
	model.clearCachedData();
	model.clearCachedData();
	// Fatal, because the next line reads the first recorded entry.
	ASSERT_EQ(rec.count(ZEK::MessageType::Warning, "Unbalanced changes record."), 1);
	EXPECT_EQ(rec.m_entries[0].fid, "[AbstractChartModel::clearCachedData]");
}


TEST(CartesianChartModel, AxisDefaultsAndInvalidPositions) {
	LineSeriesContentModel model;
	EXPECT_FALSE(model.axisData(AbstractCartesianChartModel::Y2Axis, AbstractCartesianChartModel::AxisEnabled).toBool());
	EXPECT_EQ(model.axisData(0, AbstractCartesianChartModel::AxisLabelHAlignment).toInt(), 2);
	EXPECT_EQ(model.axisData(0, AbstractCartesianChartModel::AxisDateTimeZero).toDateTime(),
			  QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
	// Positions 0 to 2 are the three axes, so these are the nearest invalid neighbours on both
	// sides.
	for (int pos : { -1, 3 }) {
		// Bounded by the role count, so a role added below NUM_AXIS_DATA_ROLES is covered without
		// a change here.
		for (int role = 0; role < AbstractCartesianChartModel::NUM_AXIS_DATA_ROLES; ++role)
			EXPECT_FALSE(model.axisData(pos, role).isValid()) << pos << " " << role;
		// The value itself suits this role, so the refusal can only come from the position.
		EXPECT_FALSE(model.setAxisData(true, pos, AbstractCartesianChartModel::AxisEnabled));
	}
}


// The placeholder is replaced when AxisTitle is read, at both places where it occurs, while
// AxisTitleText keeps the raw text. A later change of unit can therefore still reach the title.
TEST(CartesianChartModel, TitleUnitPlaceholderAndReadOnlyTitle) {
	LineSeriesContentModel model;
	model.setAxisData(QString("T [$unit] / $unit"), 1, AbstractCartesianChartModel::AxisTitleText);
	model.setAxisData(ZEK::Unit("C").id(), 1, AbstractCartesianChartModel::AxisUnit);
	EXPECT_EQ(model.axisData(1, AbstractCartesianChartModel::AxisTitle).toString(), QString("T [C] / C"));
	EXPECT_EQ(model.axisData(1, AbstractCartesianChartModel::AxisTitleText).toString(), QString("T [$unit] / $unit"));
	EXPECT_FALSE(model.setAxisData(QString("x"), 1, AbstractCartesianChartModel::AxisTitle));
}


// With autoscale on, a fixed limit is stored and can be read back but is not signalled. Once
// autoscale is off, the same kind of write is signalled with its role.
TEST(CartesianChartModel, FixedRangeSignalsOnlyWithoutAutoscale) {
	LineSeriesContentModel model;
	QSignalSpy spy(&model, &AbstractChartModel::axisChanged);
	EXPECT_TRUE(model.setAxisData(10.0, 1, AbstractCartesianChartModel::AxisMaximum));
	EXPECT_EQ(model.axisData(1, AbstractCartesianChartModel::AxisMaximum).toDouble(), 10.0);
	EXPECT_EQ(spy.count(), 0);
	model.setAxisData(false, 1, AbstractCartesianChartModel::AxisAutoscale);
	// Removes whatever the autoscale switch itself signalled, so the next count covers the new
	// maximum alone.
	spy.clear();
	EXPECT_TRUE(model.setAxisData(20.0, 1, AbstractCartesianChartModel::AxisMaximum));
	ASSERT_EQ(spy.count(), 1);
	EXPECT_EQ(spy.at(0).at(1).toInt(), int(AbstractCartesianChartModel::AxisMaximum));
	EXPECT_FALSE(model.setAxisData(QString("high"), 1, AbstractCartesianChartModel::AxisMaximum));
}


// The grid pens live in the record of axis 0, whichever position they are written through, and are
// read back the same at all three positions.
TEST(CartesianChartModel, OneGridPenForAllAxes) {
	LineSeriesContentModel model;
	QSignalSpy spy(&model, &AbstractChartModel::axisChanged);
	EXPECT_TRUE(model.setAxisData(3, 1, AbstractCartesianChartModel::AxisGridPenWidth));
	ASSERT_EQ(spy.count(), 1);
	// The signal carries the position that was written, not that of the record holding the pen.
	EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
	EXPECT_EQ(spy.at(0).at(1).toInt(), 18);
	// The width role counts in half units of the pen: a role value of 3 is stored as a pen 1.5
	// wide and read back as 3.0.
	EXPECT_DOUBLE_EQ(model.axisProperties(0).m_gridPen.widthF(), 1.5);
	for (int pos = 0; pos < 3; ++pos)
		EXPECT_DOUBLE_EQ(model.axisData(pos, AbstractCartesianChartModel::AxisGridPenWidth).toDouble(), 3.0);
	EXPECT_TRUE(model.setAxisData(QColor(Qt::red), 2, AbstractCartesianChartModel::AxisMinorGridPenColor));
	EXPECT_EQ(model.axisProperties(0).m_minorGridPen.color(), QColor(Qt::red));
	// Setting the colour must leave the rest of the pen as it was, here the dotted style.
	EXPECT_EQ(model.axisProperties(0).m_minorGridPen.style(), Qt::DotLine);
}


TEST(CartesianChartModel, DateFormatsMustKeepTheirCount) {
	LineSeriesContentModel model;
	QStringList seven = model.axisData(0, AbstractCartesianChartModel::AxisDateTimeFormats).toStringList();
	ASSERT_EQ(seven.size(), 8);
	// Starts from the eight default formats and leaves seven. The shorter list is refused as a
	// whole, and the model keeps its eight.
	seven.removeLast();
	EXPECT_FALSE(model.setAxisData(seven, 0, AbstractCartesianChartModel::AxisDateTimeFormats));
	EXPECT_EQ(model.axisData(0, AbstractCartesianChartModel::AxisDateTimeFormats).toStringList().size(), 8);
}


// An unknown unit id raises an exception, unlike other bad values, which make the setter return
// false. The unit set before must survive the throw.
TEST(CartesianChartModel, UnitIdBeyondListThrowsAndKeepsUnit) {
	LineSeriesContentModel model;
	model.setAxisData(ZEK::Unit("C").id(), 1, AbstractCartesianChartModel::AxisUnit);
	EXPECT_THROW(model.setAxisData(100000u, 1, AbstractCartesianChartModel::AxisUnit), ZEK::Exception);
	EXPECT_EQ(model.axisData(1, AbstractCartesianChartModel::AxisUnit).toUInt(), ZEK::Unit("C").id());
}


TEST(CartesianChartModel, Markers) {
	LineSeriesContentModel model;
	QStringList log;
	QObject::connect(&model, &AbstractChartModel::markerInserted, [&](int a, int) { log << QString("ins %1").arg(a); });
	QObject::connect(&model, &AbstractChartModel::markerChanged, [&](int a, int) { log << QString("chg %1").arg(a); });
	QObject::connect(&model, &AbstractChartModel::markerAboutToBeRemoved, [&](int a, int) { log << QString("rem %1").arg(a); });
	QObject::connect(&model, &AbstractChartModel::markerDataChanged, [&](int a, int, int r) {
		log << QString("data %1 %2").arg(a).arg(r); });
	Marker a;
	a.m_label = "A";
	Marker b;
	b.m_label = "B";
	model.insertMarker(0, a);
	model.insertMarker(1, b);
	EXPECT_FALSE(model.setMarkerData(4, 0, Marker::MarkerType));
	// 2 is the default type, so this is accepted without an entry in the log.
	EXPECT_TRUE(model.setMarkerData(2, 0, Marker::MarkerType));  // unchanged
	EXPECT_TRUE(model.setMarkerData(3, 0, Marker::MarkerType));
	EXPECT_FALSE(model.setMarkerData(1.0, 0, Marker::MarkerXPosReadOnly));
	// The whole marker can be read through MarkerObject, as done below, but not written through
	// it.
	EXPECT_FALSE(model.setMarkerData(QVariant::fromValue(b), 0, Marker::MarkerObject));
	// A swap is announced as a change of both positions, not as a removal and an insertion. Marker
	// A takes its type 3 along to position 1.
	model.swapMarkers(0, 1);
	EXPECT_EQ(model.markerData(0, Marker::MarkerLabel).toString(), QString("B"));
	EXPECT_EQ(model.markerData(1, Marker::MarkerObject).value<Marker>().m_markerType, 3);
	model.removeMarker(0);
	EXPECT_EQ(model.markerCount(), 1);
	EXPECT_EQ(log, QStringList({ "ins 0", "ins 1", "data 0 1", "chg 0", "chg 1", "rem 0" }));
	// The type must be registered under its fully qualified name, because Qt finds it by that text
	// where no template argument is at hand.
	EXPECT_EQ(QMetaType::type("GRAFO::Marker"), qMetaTypeId<Marker>());
}
