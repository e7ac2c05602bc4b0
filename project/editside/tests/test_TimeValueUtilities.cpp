/*
 * Checks the value helpers for times, units, unit vectors, splines, language strings and
 * directions, mostly at their edges. Bad input is answered in different ways: times become
 * invalid, a unit query returns false with an empty list, and an unknown unit or an empty spline
 * throws. Several tests reuse one object through a series of steps, so the order of statements
 * within them matters. Years have 365 days throughout, and the time checks depend on that.
 */
#include <ZEK/Exception.h>
#include <ZEK/LinearSpline.h>
#include <ZEK/MeanDirection.h>
#include <ZEK/MultiLanguageString.h>
#include <ZEK/Time.h>
#include <ZEK/UnitList.h>
#include <ZEK/UnitVector.h>

#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <string>
#include <vector>


TEST(TimeDateText, RoundTrip) {
	struct Case { const char * text; char sep; const char * expected; };
	// The separator affects the output alone; the input is always dotted here. Day and month are
	// padded with zeros but the hour with a blank, hence the two blanks before "9:05:00".
	const Case cases[] = {
		{ "24.12.2020 18:30:00", '.', "24.12.2020 18:30:00" },
		{ "1.1.2020 9:05:00", '.', "01.01.2020  9:05:00" },
		{ "28.2.2021 23:59:59", '/', "28/02/2021 23:59:59" },
		{ "31.12.0099 0:00:01", '-', "31-12-0099  0:00:01" },
	};
	for (const Case & c : cases) {
		const ZEK::Time t = ZEK::Time::fromDateTimeString(c.text);
		ASSERT_TRUE(t.isValid()) << c.text;
		EXPECT_EQ(t.toFullDateTimeString(c.sep), c.expected) << c.text;
	}
	const ZEK::Time t = ZEK::Time::fromDateTimeString("24.12.2020 18:30:00");
	EXPECT_EQ(t.m_year, 2020);
	// Index 11 is December counted from 0, and the 24th has 23 full days before it. The time of
	// day adds 64800 + 1800 seconds.
	EXPECT_EQ(t.m_secondsOfYear, ZEK::Time::SECONDS_UNTIL_MONTH[11] + 23*86400.0 + 18*3600 + 30*60);
	// seconds of a year or more are carried into the year
	EXPECT_EQ(ZEK::Time(2020, ZEK::Time::SECONDS_PER_YEAR + 86400.0).toFullDateTimeString('.'), "02.01.2021  0:00:00");
}


TEST(TimeDateText, InvalidTexts) {
	for (const char * text : { "24/12/2020 18:30:00", "", "24.12.2020", "0.12.2020 0:00:00", "1.0.2020 0:00:00",
							   "1.13.2020 0:00:00", "33.1.2020 0:00:00", "1.1.2020 24:00:00", "x.1.2020 1:0:0" })
	{
		EXPECT_FALSE(ZEK::Time::fromDateTimeString(text).isValid()) << text;
	}
}


// A day or a time that does not exist is refused, never carried into the next month, day or hour:
// every month's last day is read as itself, the day after it is refused (the years have 365
// days: 29 February too), and so are 24:00:01, minute 60 and second 60.
TEST(TimeDateText, DaysAndTimesThatDoNotExistAreRefused) {
	const int lastDay[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	// 2020 is a leap year in the calendar, 2019 is not. Both must give the same result here, so
	// 29.2.2020 is refused.
	for (const int year : { 2019, 2020 }) {
		for (int month = 1; month <= 12; ++month) {
			char last[40], after[40], shown[40];
			// Input is built without padding and the expected output with it, so the comparison
			// also covers single-digit months.
			std::snprintf(last, sizeof(last), "%d.%d.%d 23:59:59", lastDay[month - 1], month, year);
			std::snprintf(after, sizeof(after), "%d.%d.%d 0:00:00", lastDay[month - 1] + 1, month, year);
			std::snprintf(shown, sizeof(shown), "%02d.%02d.%d 23:59:59", lastDay[month - 1], month, year);
			const ZEK::Time t = ZEK::Time::fromDateTimeString(last);
			ASSERT_TRUE(t.isValid()) << last;
			EXPECT_EQ(t.toFullDateTimeString('.'), shown);
			EXPECT_FALSE(ZEK::Time::fromDateTimeString(after).isValid()) << after;
		}
	}
	for (const char * text : { "1.1.2020 24:00:01", "1.1.2020 0:60:00", "1.1.2020 0:00:60", "1.1.2020 -1:00:00",
							   "1.1.2020 0:-5:00", "13.13.2020 0:00:00", "32.1.2020 0:00:00" })
	{
		EXPECT_FALSE(ZEK::Time::fromDateTimeString(text).isValid()) << text;
	}
}


TEST(TimeDifference, DurationFromOtherTime) {
	ZEK::Time later = ZEK::Time::fromDateTimeString("10.1.2021 0:00:00");
	const ZEK::Time earlier = ZEK::Time::fromDateTimeString("20.12.2020 0:00:00");
	ZEK::Time d = later;
	d -= earlier;
	EXPECT_EQ(d.m_year, 0);
	// From 20 December to 1 January are 12 days, and 9 more lead to 10 January, which makes 21.
	EXPECT_EQ(d.m_secondsOfYear, 21*86400.0);

	// A negative difference cannot be expressed as a duration, so it gives an invalid time and not
	// a negative one.
	ZEK::Time reverse = earlier;
	reverse -= later;
	EXPECT_FALSE(reverse.isValid());

	// exactly one year stays in year 0; more is carried
	ZEK::Time oneYear(2021, 100);
	oneYear -= ZEK::Time(2020, 100);
	EXPECT_EQ(oneYear.m_year, 0);
	EXPECT_EQ(oneYear.m_secondsOfYear, double(ZEK::Time::SECONDS_PER_YEAR));
	ZEK::Time longer(2023, 200);
	longer -= ZEK::Time(2020, 100);
	EXPECT_EQ(longer.m_year, 3);
	EXPECT_EQ(longer.m_secondsOfYear, 100);
	// An exact multiple keeps one full year in the seconds: 2022 minus 2020 at the same second
	// gives year 1 plus SECONDS_PER_YEAR, not year 2 plus 0. The three-year case with 100 seconds
	// left over does reach year 3. Reading m_year alone would therefore understate exact
	// durations.
	ZEK::Time twoYears(2022, 100);
	twoYears -= ZEK::Time(2020, 100);
	EXPECT_EQ(twoYears.m_year, 1);
	EXPECT_EQ(twoYears.m_secondsOfYear, double(ZEK::Time::SECONDS_PER_YEAR));

	// an unset Time gives no duration
	ZEK::Time unset;
	unset -= earlier;
	EXPECT_FALSE(unset.isValid());
	ZEK::Time fromUnset = later;
	fromUnset -= ZEK::Time();
	EXPECT_FALSE(fromUnset.isValid());
}


TEST(ConvertibleUnits, UnitsOfOneGroupInListOrder) {
	// The list starts with a foreign unit to show that the call replaces the content instead of
	// appending to it.
	std::vector<ZEK::Unit> units = { ZEK::Unit("K") };
	EXPECT_TRUE(ZEK::UnitList::instance().convertibleUnits(units, ZEK::Unit("mm"), false));
	std::vector<std::string> names;
	for (const ZEK::Unit & u : units)
		names.push_back(u.name());
	EXPECT_EQ(names, (std::vector<std::string>{ "m", "mm", "cm", "dm" }));

	// The last argument leaves out the unit that was asked for, so "mm" disappears and the others
	// keep their order.
	EXPECT_TRUE(ZEK::UnitList::instance().convertibleUnits(units, ZEK::Unit("mm"), true));
	names.clear();
	for (const ZEK::Unit & u : units)
		names.push_back(u.name());
	EXPECT_EQ(names, (std::vector<std::string>{ "m", "cm", "dm" }));

	// a unit alone in its group
	EXPECT_FALSE(ZEK::UnitList::instance().convertibleUnits(units, ZEK::Unit("m/s2"), true));
	EXPECT_TRUE(units.empty());
}


TEST(UnitVectorCompare, DifferencesAndFilling) {
	ZEK::UnitVector a;
	a.assign(3, 0.5, "m");
	EXPECT_EQ(a.m_data, (std::vector<double>{ 0.5, 0.5, 0.5 }));
	EXPECT_EQ(a.m_unit.name(), "m");
	ZEK::UnitVector b = a;
	b.m_name = "other name";
	EXPECT_FALSE(a != b);	// names are not compared

	b.m_unit = ZEK::Unit("mm");
	EXPECT_TRUE(a != b);
	b = a;
	b.m_data.push_back(0.5);
	EXPECT_TRUE(a != b);
	b = a;
	// Values are compared exactly, without a tolerance; a difference of 1e-7 counts.
	b.m_data[2] = 0.5000001;
	EXPECT_TRUE(a != b);
	b = a;
	b.m_data[1] = std::nan("");
	// Code that uses != to detect a change will report one each time while the data holds a NaN.
	EXPECT_TRUE(b != b);	// a NaN differs from everything, itself included

	b.m_name = "keep";
	// Clearing drops the values and sets the unit to ID 0, but the name stays.
	b.clear();
	EXPECT_TRUE(b.m_data.empty());
	EXPECT_EQ(b.m_unit.id(), 0u);
	EXPECT_EQ(b.m_name, "keep");

	ZEK::UnitVector c = a;
	// The unit has to be resolved before the values are touched, or a failed call would leave two
	// values with the old unit.
	EXPECT_THROW(c.assign(2, 1.0, "no such unit"), ZEK::Exception);
	EXPECT_EQ(c.m_data.size(), 3u);	// unchanged on failure
}


TEST(LinearSplineSlope, IntervalChoice) {
	ZEK::LinearSpline s;
	s.setValues({ 0, 10, 20, 30 }, { 0, 10, 30, 60 });	// slopes 1, 2, 3
	struct Case { double x; double slope; };
	// A point on a boundary belongs to the interval on its left: x = 10 gives (10 - 0) / (10 - 0)
	// = 1, not the 2 that follows. Outside the range the first or last interval is used, so x = 40
	// gives 3 and not 0, even though this spline extrapolates by a constant.
	const Case cases[] = { { 5, 1 }, { 10, 1 }, { -3, 1 }, { 15, 2 }, { 20, 2 }, { 25, 3 }, { 40, 3 }, { 30, 3 } };
	for (const Case & c : cases)
		EXPECT_EQ(s.slope(c.x), c.slope) << c.x;

	ZEK::LinearSpline one;
	// A single point has no interval, and the slope is 0 instead of an error.
	one.setValues({ 1 }, { 5 });
	EXPECT_EQ(one.slope(3), 0);

	try {
		ZEK::LinearSpline().slope(1);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Linear spline not properly initialized!");
		EXPECT_EQ(ex.messageStack().back().m_location, "[LinearSpline::value]");
	}

	ZEK::LinearSpline other;
	other.setValues({ 0, 1 }, { 2, 4 });
	other.setExtrapolationMethod(ZEK::LinearSpline::EM_Linear);
	// The swap must exchange the extrapolation method along with the points. s now has the slope
	// (4 - 2) / (1 - 0) = 2, and other takes over the four points and the default constant method.
	s.swap(other);
	EXPECT_EQ(s.size(), 2u);
	EXPECT_EQ(s.slope(0.5), 2);
	EXPECT_EQ(s.extrapolationMethod(), ZEK::LinearSpline::EM_Linear);
	EXPECT_EQ(other.size(), 4u);
	EXPECT_EQ(other.slope(25), 3);
	EXPECT_EQ(other.extrapolationMethod(), ZEK::LinearSpline::EM_Constant);
}


TEST(MultiLanguageStringLanguages, HasLanguage) {
	ZEK::MultiLanguageString s("de:Haus|en:House");
	EXPECT_TRUE(s.hasLanguage("de"));
	// The language code is matched without regard to case. "all" is not accepted as a language in
	// either case.
	EXPECT_TRUE(s.hasLanguage("EN"));
	EXPECT_FALSE(s.hasLanguage("fr"));
	EXPECT_FALSE(s.hasLanguage("all"));
	EXPECT_FALSE(s.hasLanguage("ALL"));
}


TEST(MeanDirection, MeanOfTwoDirections) {
	struct Case { double a, b, mean; };
	// The mean is taken across the shorter arc: 350 and 10 give 0, where the arithmetic mean would
	// be 180. The order of the two arguments does not matter.
	const Case cases[] = {
		{ 350, 10, 0 }, { 90, 180, 135 }, { 0, 180, 90 }, { 270, 270, 270 }, { 180, 270, 225 },
		{ 10, 350, 0 }, { 0, 0, 0 }, { 45, 45, 45 }, { 300, 340, 320 },
	};
	for (const Case & c : cases) {
		const double m = ZEK::meanDirection(c.a, c.b);
		EXPECT_GE(m, 0) << c.a << " " << c.b;
		EXPECT_LT(m, 360) << c.a << " " << c.b;
		// near 0 the result may lie just below 360
		const double diff = std::fabs(std::remainder(m - c.mean, 360.0));
		EXPECT_LT(diff, 1e-9) << c.a << " " << c.b << " gave " << m;
	}
	// A NaN must not spread into the result; it gives direction 0.
	EXPECT_EQ(ZEK::meanDirection(std::nan(""), 10), 0);
}
