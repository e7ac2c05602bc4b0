/*
 * Pins down how a chart axis turns a data range, an axis length and font metrics into a range with
 * tick marks, how it signals changes, and how it is stored as XML. The scaling tests set up an
 * axis by its setters or an XML element, call adjustScale() and then read range and ticks back.
 * Table rows that need an axis get a fresh one, so no row depends on the one before. Signal tests
 * attach a spy before the operation and count what arrives. Rounding of steps and label texts are
 * static functions, tested without an axis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <QDomDocument>
#include <QFont>
#include <QFontMetricsF>
#include <QSignalSpy>

#include <SolverUI/QVEXChartAxis.h>

#include "test_ChartTestSupport.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
// Compared with != below, which a NaN could not serve for, as it differs from itself. No row may
// use this number as a real step.
const double NONE = -12345;		// "not given" in the tables

class ChartAxis : public ::testing::Test {
protected:
	// Font metrics need Qt's application object, so this runs once before the first test of the
	// suite constructs its font.
	static void SetUpTestSuite() { ChartTest::ensureApplication(); }

	// Axis lengths are derived from this font's height, so the expected interval counts do not
	// depend on the font the machine offers.
	QFont m_font = QFont("Sans", 8);
	QFontMetricsF metrics() const { return QFontMetricsF(m_font); }
	/*! Length of a vertical axis whose start count of intervals is n. */
	double verticalLength(int n) const { return (n + 0.5) * 4.5 * metrics().height(); }
};

/*! An axis read from a 'QVEXChartAxis' element with these attributes. */
void readAxis(QVEXChartAxis & a, const QString & attributes) {
	// The attributes are pasted in as they stand, so callers bring their own quotes. Attributes
	// not named are missing from the element, which ReadingChangesOnlyWhatTheElementHolds relies
	// on.
	QDomDocument doc;
	doc.setContent(QString("<QVEXChartAxis %1/>").arg(attributes));
	a.readXML(doc.documentElement());
}

} // namespace


TEST(ChartAxisNice, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
	// The result lies below the value except at a power of ten, which stays: 5.0001 gives 5, but
	// exactly 5 gives 2 and exactly 2 gives 1, while 1 gives 1.
	const struct { double v, expected; } cases[] = {
		{ 0.7, 0.5 }, { 0.31, 0.2 }, { 7, 5 }, { 5, 2 }, { 2, 1 }, { 1, 1 }, { 0.05, 0.02 },
		{ 5.0001, 5 }, { 2.5, 2 }, { 1234, 1000 }, { 9.99e-7, 5e-7 },
	};
	for (const auto & c : cases)
		EXPECT_DOUBLE_EQ(QVEXChartAxis::nice(c.v), c.expected) << c.v;
}


// The expected steps follow from range / n, rounded by nice(): 0..0.93 with n = 3 is 0.31, so step
// 0.2. An automatic axis then widens to 0..1 with 5 intervals; a fixed one from 0.05 to 0.93 keeps
// its ends and has ticks from 0.2 to 0.8 only.
TEST_F(ChartAxis, VerticalTicks) {
	struct Case {
		const char *	name;
		bool			automatic;
		double			givenStep;	// NONE: automatic tick step
		double			lo, hi;		// data range (automatic) or range (fixed)
		int				n;
		double			min, max, first, last, step;
		int				intervals;
		const char *	message;
	};
	// Rows on the edge: 0.6 / 0.2 is slightly below 3 in doubles, yet the tick at 0.6 must not be
	// lost. The span of -1e308..1e308 overflows to infinity; like NaN, infinite and reversed input
	// it ends at 0..1. An empty range at 350 becomes 345..355, and 10 / 3 gives step 2 with ticks
	// from 346 to 354.
	const Case cases[] = {
		{ "data widened to whole steps", true, NONE, 0, 0.93, 3, 0, 1, 0, 1, 0.2, 5, nullptr },
		{ "fixed range keeps, ticks trimmed in", false, NONE, 0.05, 0.93, 3, 0.05, 0.93, 0.2, 0.8, 0.2, 3, nullptr },
		{ "fixed step too fine", false, 0.001, 0, 10, 4, 0, 10, 0, 10, 1, 10, "Invalid tick mark distance = 0.001" },
		{ "fixed step not positive", false, -2, 0, 10, 4, 0, 10, 0, 10, 1, 10, "Invalid tick mark distance = -2" },
		{ "fixed range, given step", false, 0.25, 0, 1, 4, 0, 1, 0, 1, 0.25, 4, nullptr },
		{ "given step, automatic range", true, 0.25, 0.1, 0.9, 4, 0, 1, 0, 1, 0.25, 4, nullptr },
		{ "given step too fine, automatic range", true, 1e-9, 0, 10, 4, 0, 10, 0, 10, 1, 10,
		  "Invalid tick mark distance = 1e-09" },
		{ "empty data at zero", true, NONE, 0, 0, 3, 0, 1, 0, 1, 0.2, 5, nullptr },
		{ "empty fixed range", false, NONE, 350, 350, 3, 345, 355, 346, 354, 2, 4, nullptr },
		{ "empty negative fixed range", false, NONE, -0.02, -0.02, 3, -0.0205, -0.0195, -0.0204, -0.0196, 0.0002, 4, nullptr },
		{ "tick on the range end stays", false, NONE, 0, 0.6, 2, 0, 0.6, 0, 0.6, 0.2, 3, nullptr },
		{ "negative tick on the range end stays", false, NONE, -0.6, 0, 2, -0.6, 0, -0.6, 0, 0.2, 3, nullptr },
		{ "NaN data", true, NONE, NaN, 1, 3, 0, 1, 0, 1, 0.2, 5, nullptr },
		{ "infinite data", true, NONE, 0, Inf, 3, 0, 1, 0, 1, 0.2, 5, nullptr },
		{ "data beyond the doubles' span", true, NONE, -1e308, 1e308, 3, 0, 1, 0, 1, 0.2, 5, nullptr },
		{ "reversed fixed range", false, NONE, 5, 3, 3, 0, 1, 0, 1, 0.2, 5, nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QVEXChartAxis a;
		// The given step comes in through the TickStep attribute, as it would from a chart
		// document.
		if (c.givenStep != NONE)
			readAxis(a, QString("TickStep='%1' AutomaticScaling='%2'").arg(c.givenStep).arg(c.automatic ? 1 : 0));
		a.setAutomaticScaling(c.automatic);
		a.setRange(c.lo, c.hi);
		// Made after the set-up, so that only messages of adjustScale() are compared.
		ChartTest::QtMessages messages;
		const int intervals = a.adjustScale(c.lo, c.hi, verticalLength(c.n), metrics(), false);
		EXPECT_EQ(intervals, c.intervals);
		EXPECT_EQ(a.intervalCount(), c.intervals);
		EXPECT_NEAR(a.minimum(), c.min, 1e-12);
		EXPECT_NEAR(a.maximum(), c.max, 1e-12);
		EXPECT_NEAR(a.firstTick(), c.first, 1e-12);
		EXPECT_NEAR(a.lastTick(), c.last, 1e-12);
		// Tighter than the other tolerances, since the smallest expected step is only 0.0002.
		EXPECT_NEAR(a.tickStep(), c.step, 1e-15);
		if (c.message == nullptr) {
			EXPECT_TRUE(messages.m_debug.isEmpty()) << ChartTest::str(messages.m_debug.join('|'));
		}
		else {
			// Comparing the whole list also catches a message that is given twice.
			EXPECT_EQ(messages.m_debug, QStringList(c.message));
		}
		// A rejected step is replaced for drawing only: with -2 given, tickStep() is 1 but
		// givenTickStep() is still -2.
		if (c.givenStep != NONE) {
			EXPECT_EQ(a.givenTickStep(), c.givenStep);	// kept for the chart document
		}
	}
}


// With format 'f' the step may not be below one unit of the last decimal. Precision 0 on 0..3 with
// 8 start intervals gives 0.375, rounded to 0.2 and raised to 1; on 0..40 it gives 5, rounded to
// 2, which is coarse enough and stays.
TEST_F(ChartAxis, FixedPointTicksNeverReadTheSame) {
	// a step finer than the labels' last digit would label 0, 0.2, ... 1 as "0 0 0 1 1 1"
	const struct { int precision; double lo, hi; bool horizontal; double step; } cases[] = {
		{ 0, 0, 0, false, 1 },		// no failures yet: 0..1
		{ 0, 0, 3, false, 1 },
		{ 0, 0, 1, true, 1 },
		{ 1, 0, 0.3, false, 0.1 },
		{ 2, 0, 1, false, 0.1 },	// fine enough already
		{ 0, 0, 40, false, 2 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(QString("precision %1, %2..%3").arg(c.precision).arg(c.lo).arg(c.hi).toStdString());
		QVEXChartAxis a;
		a.setNumberFormat('f');
		a.setPrecision(c.precision);
		a.adjustScale(c.lo, c.hi, c.horizontal ? 800 : verticalLength(8), metrics(), c.horizontal);
		EXPECT_NEAR(a.tickStep(), c.step, 1e-12);
		QStringList labels;
		for (int j = 0; j <= a.intervalCount(); ++j)
			labels << QString("%1").arg(a.firstTick() + j * a.tickStep(), 0, 'f', c.precision);
		// removeDuplicates() returns how many entries it took out, so 0 means that all labels
		// differ.
		EXPECT_EQ(labels.removeDuplicates(), 0) << ChartTest::str(labels.join(' '));
	}
}


TEST_F(ChartAxis, HorizontalTickLabelsDoNotOverlap) {
	// wide labels on a fixed range: fewer intervals until each label fits into one step
	for (double length : { 1.0, 60.0, 150.0, 300.0, 800.0 }) {
		SCOPED_TRACE(length);
		QVEXChartAxis a;
		a.setAutomaticScaling(false);
		a.setRange(0, 1e6);
		a.setNumberFormat('f');
		a.setPrecision(2);
		// The data range 0..1 passed here must not count: the axis is fixed to 0..1e6, and the
		// checks below use that range.
		const int intervals = a.adjustScale(0, 1, length, metrics(), true);
		ASSERT_GE(intervals, 0);
		EXPECT_GE(a.firstTick(), 0);
		EXPECT_LE(a.lastTick(), 1e6);
		EXPECT_NEAR(a.lastTick() - a.firstTick(), intervals * a.tickStep(), 1e-6);
		// On the shortest lengths not even one label fits, so with one interval or none the label
		// width is not checked.
		if (intervals > 1) {
			// The length one step takes on the axis: a step of 200000 on a length of 800 is 160.
			// Each label, with a fifth of its width as a gap, has to fit into it.
			const double d = a.tickStep() / 1e6 * length;
			for (int j = 0; j <= intervals; ++j) {
				const QString text = QString("%1").arg(a.firstTick() + j * a.tickStep(), 0, 'f', 2);
				EXPECT_LE(1.2 * metrics().horizontalAdvance(text), d) << ChartTest::str(text);
			}
		}
	}
	// a long axis with short labels keeps many intervals
	QVEXChartAxis b;
	b.adjustScale(0, 1, 1000, metrics(), true);
	EXPECT_GE(b.intervalCount(), 5);
	EXPECT_EQ(b.minimum(), 0);
	EXPECT_EQ(b.maximum(), 1);
}


TEST_F(ChartAxis, SignalsOfTheSetters) {
	struct Case {
		const char *				name;
		std::function<void(QVEXChartAxis &)>	op;
		int							axisChanged;
	};
	// The "same value" rows rest on the defaults of a new axis: precision 2, format 'g', automatic
	// scaling on. setLabel() signals even for an unchanged text. In the last row one signal comes
	// from switching to fixed scaling and one from the range.
	const Case cases[] = {
		{ "label, same text", [](QVEXChartAxis & a) { a.setLabel(a.label()); }, 1 },
		{ "precision, same value", [](QVEXChartAxis & a) { a.setPrecision(2); }, 0 },
		{ "precision, new value", [](QVEXChartAxis & a) { a.setPrecision(0); }, 1 },
		{ "number format, same value", [](QVEXChartAxis & a) { a.setNumberFormat('g'); }, 0 },
		{ "number format, new value", [](QVEXChartAxis & a) { a.setNumberFormat('f'); }, 1 },
		{ "automatic scaling, same value", [](QVEXChartAxis & a) { a.setAutomaticScaling(true); }, 0 },
		{ "automatic scaling off", [](QVEXChartAxis & a) { a.setAutomaticScaling(false); }, 1 },
		{ "range while automatic", [](QVEXChartAxis & a) { a.setRange(1, 2); }, 0 },
		{ "range while fixed", [](QVEXChartAxis & a) { a.setAutomaticScaling(false); a.setRange(1, 2); }, 2 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QVEXChartAxis a;
		QSignalSpy spy(&a, &QVEXChartAxis::axisChanged);
		c.op(a);
		EXPECT_EQ(spy.count(), c.axisChanged);
	}
}


TEST_F(ChartAxis, ZoomFixesTheRangeOrReturnsToAutomaticScaling) {
	QVEXChartAxis a;
	QSignalSpy changed(&a, &QVEXChartAxis::axisChanged);
	QSignalSpy zoomed(&a, &QVEXChartAxis::zoomed);
	a.zoom(1, 2);
	EXPECT_EQ(changed.count(), 3);
	ASSERT_EQ(zoomed.count(), 1);
	EXPECT_EQ(zoomed.at(0).at(0).toDouble(), 1);
	EXPECT_EQ(zoomed.at(0).at(1).toDouble(), 2);
	EXPECT_FALSE(a.automaticScaling());
	EXPECT_EQ(a.minimum(), 1);
	EXPECT_EQ(a.maximum(), 2);

	// fractions of the current range
	a.zoomToFractions(0.25, 0.75);
	// A quarter and three quarters of the range 1..2 set by the zoom before.
	EXPECT_DOUBLE_EQ(a.minimum(), 1.25);
	EXPECT_DOUBLE_EQ(a.maximum(), 1.75);

	changed.clear();
	zoomed.clear();
	// Equal ends ask for automatic scaling. This axis is already fixed, so only switching back on
	// is signalled; the automatic axis b below gives two signals. The zoomed signal still carries
	// the ends as passed.
	a.zoom(3, 3);
	EXPECT_TRUE(a.automaticScaling());
	EXPECT_EQ(changed.count(), 1);
	ASSERT_EQ(zoomed.count(), 1);
	EXPECT_EQ(zoomed.at(0).at(0).toDouble(), 3);
	EXPECT_EQ(zoomed.at(0).at(1).toDouble(), 3);
	// the range stays until the next scale adjustment
	EXPECT_DOUBLE_EQ(a.minimum(), 1.25);

	// on an automatic axis the same zoom switches off and on again
	QVEXChartAxis b;
	QSignalSpy changedB(&b, &QVEXChartAxis::axisChanged);
	b.zoom(3, 3);
	EXPECT_EQ(changedB.count(), 2);
	EXPECT_TRUE(b.automaticScaling());
}


TEST_F(ChartAxis, ZoomBeyondTheOldRangeIsNotSeenHalfDone) {
	// a listener that re-scales at each signal (as the chart does) must not see 2..1
	QVEXChartAxis a;
	a.setAutomaticScaling(false);
	a.setRange(0, 1);
	const QFontMetricsF m = metrics();
	// Setting the minimum first would show this listener 2..1, and adjustScale() turns a reversed
	// range into 0..1 (see VerticalTicks), so the zoom would be lost.
	QObject::connect(&a, &QVEXChartAxis::axisChanged, [&]() { a.adjustScale(0, 1, 200, m, false); });
	a.zoom(2, 3);
	EXPECT_EQ(a.minimum(), 2);
	EXPECT_EQ(a.maximum(), 3);
}


TEST_F(ChartAxis, CopyScaleRepeatsTicksAndTheRangeOfAnAutomaticAxis) {
	QVEXChartAxis primary;
	// Gives the primary axis the range 0..1 with step 0.2, as in the first row of VerticalTicks.
	primary.adjustScale(0, 0.93, verticalLength(3), metrics(), false);
	for (bool automatic : { true, false }) {
		SCOPED_TRACE(automatic);
		QVEXChartAxis secondary;
		secondary.setAutomaticScaling(automatic);
		// A range unlike the primary's, so that a copied range and a kept one can be told apart.
		secondary.setRange(-7, 7);
		QSignalSpy spy(&secondary, &QVEXChartAxis::axisChanged);
		secondary.copyScale(primary);
		EXPECT_EQ(spy.count(), 0);
		// A fixed secondary axis keeps -7..7 but takes over the ticks all the same, so both axes
		// have equal tick values and counts.
		EXPECT_EQ(secondary.minimum(), automatic ? 0 : -7);
		EXPECT_EQ(secondary.maximum(), automatic ? 1 : 7);
		EXPECT_EQ(secondary.firstTick(), primary.firstTick());
		EXPECT_EQ(secondary.lastTick(), primary.lastTick());
		EXPECT_EQ(secondary.tickStep(), primary.tickStep());
		EXPECT_EQ(secondary.intervalCount(), primary.intervalCount());
	}
}


TEST(ChartAxisLabels, TickLabelText) {
	// With 'g', a value that is negligible against the second number reads "0": 1e-17 against 1
	// does, 1e-3 against 1 does not. The precision counts significant digits for 'g' and decimals
	// for 'f' and 'e'.
	const struct { double v, m; char f; int p; const char * expected; } cases[] = {
		{ 1e-17, 1, 'g', 2, "0" },				// rounding residue of a zero tick
		{ -1e-17, 1, 'g', 2, "0" },
		{ 1e-17, 1, 'f', 2, "0.00" },			// no zero rule outside 'g'
		{ 1e-17, 1, 'e', 2, "1.00e-17" },
		{ 1e-17, 0, 'g', 2, "1e-17" },			// no reference magnitude
		{ 1e-3, 1, 'g', 2, "0.001" },			// three decades: kept
		{ 0.5, 1, 'g', 2, "0.5" },
		{ 1234.4, 2000, 'f', 0, "1234" },
		{ 1234567, 2e6, 'g', 2, "1.2e+06" },
	};
	for (const auto & c : cases)
		EXPECT_EQ(QVEXChartAxis::formatTickLabel(c.v, c.m, c.f, c.p), c.expected) << c.v << " " << c.f;
}


TEST_F(ChartAxis, ElementWritingAndReading) {
	struct Case {
		const char *	name;
		bool			automatic;
		double			min, max;
		QString			tickStep;	// empty: automatic tick step
		QStringList		expected;	// attribute=value, "-name" for an absent attribute
	};
	// Only the attributes listed are checked, so a row need not name everything that is written.
	// Range and tick step must be absent where the axis finds them itself.
	const Case cases[] = {
		{ "automatic", true, 0, 1, "", { "AutomaticScaling=1", "-Min", "-Max", "-TickStep", "NumberFormat=f",
			"Precision=0", "Name=Y1 Axis" } },
		{ "fixed, six significant digits", false, 1234567, 2345678, "", { "AutomaticScaling=0",
			"Min=1.23457e+06", "Max=2.34568e+06", "-TickStep" } },
		{ "fixed with a given step", false, 0.001, 10, "0.5", { "Min=0.001", "Max=10", "TickStep=0.5" } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QVEXChartAxis a;
		a.setLabel("Time step size [s]");
		a.setNumberFormat('f');
		a.setPrecision(0);
		if (!c.tickStep.isEmpty())
			readAxis(a, "TickStep='" + c.tickStep + "'");
		a.setAutomaticScaling(c.automatic);
		a.setRange(c.min, c.max);

		QDomDocument doc;
		QDomElement root = doc.createElement("QVEXChart");
		doc.appendChild(root);
		a.writeXML("Y1 Axis", doc, root);
		const QDomElement e = root.firstChildElement("QVEXChartAxis");
		ASSERT_FALSE(e.isNull());
		for (const QString & x : c.expected) {
			if (x.startsWith('-')) {
				EXPECT_FALSE(e.hasAttribute(x.mid(1))) << ChartTest::str(x);
			}
			else {
				// Splits at the first '=' only: the name before it, and everything after it as the
				// value.
				EXPECT_EQ(e.attribute(x.section('=', 0, 0)), x.section('=', 1)) << ChartTest::str(x);
			}
		}
		EXPECT_EQ(e.firstChildElement("Label").text(), "Time step size [s]");

		// read back into a fresh axis, silently
		QVEXChartAxis b;
		QSignalSpy spy(&b, &QVEXChartAxis::axisChanged);
		EXPECT_TRUE(b.readXML(e));
		EXPECT_EQ(spy.count(), 0);
		EXPECT_EQ(b.automaticScaling(), c.automatic);
		EXPECT_EQ(b.automaticTickStep(), c.tickStep.isEmpty());
		EXPECT_EQ(b.label(), "Time step size [s]");
		EXPECT_EQ(b.numberFormat(), 'f');
		EXPECT_EQ(b.precision(), 0);
		if (!c.automatic) {
			// Compared with the written text, not with the row's number: six digits turn 1234567
			// into 1.23457e+06, which reads back as 1234570.
			EXPECT_EQ(b.minimum(), e.attribute("Min").toDouble());
			EXPECT_EQ(b.maximum(), e.attribute("Max").toDouble());
		}
	}
}


TEST_F(ChartAxis, ReadingChangesOnlyWhatTheElementHolds) {
	QVEXChartAxis a;
	readAxis(a, "TickStep='2' Precision='5'");
	a.setLabel("kept");
	ASSERT_FALSE(a.automaticTickStep());
	// a missing tick step switches the automatic tick step back on; the rest stays
	readAxis(a, "NumberFormat='e' Min='3'");
	EXPECT_TRUE(a.automaticTickStep());
	EXPECT_EQ(a.numberFormat(), 'e');
	EXPECT_EQ(a.precision(), 5);
	// The minimum is taken from the element although scaling is still automatic and no maximum is
	// given.
	EXPECT_EQ(a.minimum(), 3);
	EXPECT_EQ(a.label(), "kept");
	EXPECT_TRUE(a.automaticScaling());
	// an empty label element gives an empty label
	QDomDocument doc;
	// Written out in full, as readAxis() can only make attributes and no child elements.
	doc.setContent(QString("<QVEXChartAxis><Label/></QVEXChartAxis>"));
	a.readXML(doc.documentElement());
	EXPECT_EQ(a.label(), "");
}


TEST_F(ChartAxis, ADocumentCannotAskForEndlessTickLabels) {
	// a precision of millions of digits would make every label a text of that length
	QVEXChartAxis a;
	readAxis(a, "Precision='100000000' NumberFormat='f'");
	// The precision is cut to 99 rather than refused, and the format beside it is still read.
	EXPECT_EQ(a.precision(), 99);
	a.adjustScale(0, 1, 300, metrics(), true);
	// One digit, the point and 99 decimals make 101 characters; 110 leaves a little room.
	EXPECT_LE(QVEXChartAxis::formatTickLabel(a.lastTick(), 1, 'f', a.precision()).size(), 110);
}
