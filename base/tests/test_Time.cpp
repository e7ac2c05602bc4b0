/*
 * Checks time values held as a year plus seconds within that year, their text forms and parsing,
 * and a chronometer run on a clock the tests move. A year counts as 365 days, 31536000 s, and the
 * parser adds a leap day only when its flag is set. Parsing takes two steps: a format string
 * becomes seven token positions, which are then applied to the text. Refused input shows up as an
 * exception with message and location or, in the parser, as an invalid Time. The fake-clock tests
 * share one global tick counter, so they set it before building their chronometer.
 */
#include <ZEK/Time.h>
#include <ZEK/Chronometer.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using ZEK::Time;

namespace {

/*! Location of the newest entry of an exception. */
std::string location(const ZEK::Exception & ex) {
	return ex.messageStack().empty() ? std::string() : ex.messageStack().back().m_location;
}

} // namespace


TEST(Time, ConstructionMovesNegativeSecondsIntoEarlierYears) {
	Time invalid;
	EXPECT_EQ(invalid.m_year, -1000000);
	EXPECT_EQ(invalid.m_secondsOfYear, 0);
	EXPECT_FALSE(invalid.isValid());

	Time t(2000, -10);
	EXPECT_EQ(t.m_year, 1999);
	EXPECT_EQ(t.m_secondsOfYear, 31535990);
	EXPECT_TRUE(t.isValid());

	// Years are borrowed until the seconds are no longer negative: -63072005 s of 2000 equal
	// -31536005 s of 1999, -5 s of 1998 and 31535995 s of 1997.
	Time twoYearsBack(2000, -2*31536000.0 - 5);
	EXPECT_EQ(twoYearsBack.m_year, 1997);
	EXPECT_EQ(twoYearsBack.m_secondsOfYear, 31535995);

	// no carry upwards
	Time long_(2000, 40000000);
	// 40000000 s are more than one year and stay as given, so one moment can be held in two ways,
	// here also as 8464000 s of 2001. Comparing the two fields directly has to allow for that.
	EXPECT_EQ(long_.m_year, 2000);
	EXPECT_EQ(long_.m_secondsOfYear, 40000000);

	Time added(2000, 5);
	added += -10;
	EXPECT_EQ(added.m_year, 1999);
	EXPECT_EQ(added.m_secondsOfYear, 31535995);
	added += 1e8;
	EXPECT_EQ(added.m_year, 1999);
	EXPECT_EQ(added.m_secondsOfYear, 31535995 + 1e8);
}


TEST(Time, SecondsTo) {
	// The result is the year difference times 31536000 plus the difference of the seconds,
	// 1*31536000 + 10 - 0. The leap day of 2000 is not counted.
	EXPECT_EQ(Time(2000, 0).secondsTo(Time(2001, 10)), 31536010);
	EXPECT_EQ(Time(2001, 10).secondsTo(Time(2000, 0)), -31536010);
	EXPECT_EQ(Time(2000, 500).secondsTo(Time(2000, 200)), -300);
}


TEST(Time, SetChecksMonthDayAndSeconds) {
	Time t;
	// Month and day are counted from 0, so month 1 with day 0 is the first of February: 31*86400 =
	// 2678400 s.
	t.set(2000, 1, 0, 0);
	EXPECT_EQ(t.m_year, 2000);
	EXPECT_EQ(t.m_secondsOfYear, 2678400);
	t.set(2000, 0, 31, 0); // the 32nd of January is the first of February
	EXPECT_EQ(t.m_secondsOfYear, 2678400);
	t.set(2001, 11, 30, 86399);
	EXPECT_EQ(t.m_secondsOfYear, 31535999);
	t.set(2001, 0, 0, -5); // negative seconds are not refused
	EXPECT_EQ(t.m_secondsOfYear, -5);

	struct Case { unsigned int month; unsigned int day; double seconds; const char * message; };
	const Case cases[] = {
		{ 12, 0, 0, "Invalid month" },
		{ static_cast<unsigned int>(-1), 0, 0, "Invalid month" },
		{ 0, 32, 0, "Invalid day" },
		{ 0, 0, 86400, "Invalid seconds" },
	};
	for (const Case & c : cases) {
		Time s(1990, 7);
		try {
			s.set(2022, c.month, c.day, c.seconds);
			ADD_FAILURE() << "no exception for " << c.message;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_STREQ(ex.what(), c.message);
			EXPECT_EQ(location(ex), "[Time::set]");
		}
		EXPECT_EQ(s.m_year, 2022); // the year is stored before the checks
	}
}


TEST(Time, TimeOfDayAndDateTimeTexts) {
	// Hours below ten are padded with a blank, minutes and seconds with a zero. Whole days drop
	// out, and fractions of a second are cut off, not rounded.
	EXPECT_EQ(Time(2000, 9*3600 + 5*60 + 7).timeOfDayString(), " 9:05:07");
	EXPECT_EQ(Time(2000, 2*86400 + 23*3600 + 59*60 + 59.9).timeOfDayString(), "23:59:59");
	EXPECT_EQ(Time(2000, 0).timeOfDayString(), " 0:00:00");

	// two blanks between date and an hour before ten
	EXPECT_EQ(Time(2021, 5302800).toDateTimeString(), "03.03.21  9:00:00");
	EXPECT_EQ(Time(2021, 0).toDateTimeString(), "01.01.21  0:00:00");
	EXPECT_EQ(Time(2021, 31535999).toDateTimeString(), "31.12.21 23:59:59");
	// whole years are carried into the year
	EXPECT_EQ(Time(2020, 31536000 + 31*86400 + 12*3600).toDateTimeString(), "01.02.21 12:00:00");
	EXPECT_EQ(Time(1999, 3*31536000.0 + 59*86400).toDateTimeString(), "01.03.02  0:00:00");
	// values beyond any calendar give some text, never undefined conversions
	EXPECT_FALSE(Time(2000, 1e300).toDateTimeString().empty());
	EXPECT_FALSE(Time(2000, std::nan("")).toDateTimeString().empty());
	EXPECT_FALSE(Time(2000, 1e300).toTOYFormat(0).empty());
}


TEST(Time, DurationTextsOfTOYFormats) {
	const double S1 = 90061;								// 1 d 1 h 1 min 1 s
	const double S2 = 31536000 + 2*86400 + 2*3600 + 5;	// 1 a 2 d 2 h 5 s
	struct Case { double seconds; int format; const char * text; };
	// Formats 0 and 2 count a year as days, 365 + 2 = 367, while 1 and 3 write years apart; format
	// 4 gives days and a clock time. Parts that are zero are left out except in format 4, so 0 s
	// gives an empty text in formats 0 to 3.
	const Case cases[] = {
		{ S1, 0, "   1 day ,  1 hour ,  1 minute  and  1 second " },
		{ S1, 1, "   1 day ,  1 hour ,  1 minute  and  1 second " },
		{ S1, 2, "   1 d   1 h   1 min   1 s" },
		{ S1, 3, "   1 d   1 h   1 min   1 s" },
		{ S1, 4, "  1 d 01:01:01" },
		{ S2, 0, " 367 days,  2 hours and  5 seconds" },
		{ S2, 1, "   1 year    2 days,  2 hours and  5 seconds" },
		{ S2, 2, " 367 d   2 h   5 s" },
		{ S2, 3, "   1 a   2 d   2 h   5 s" },
		{ S2, 4, "367 d 02:00:05" },
		{ 5, 0, " 5 seconds" },
		{ 120, 0, " 2 minutes" },
		{ 31536000, 1, "   1 year " },
		{ 0.25, 0, "250 milli-seconds" },
		{ 0.25, 2, "" },
		{ 0, 0, "" }, { 0, 1, "" }, { 0, 2, "" }, { 0, 3, "" },
		{ 0, 4, "  0 d 00:00:00" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(Time(2000, c.seconds).toTOYFormat(c.format), c.text) << c.seconds << " s in format " << c.format;

	for (int format : { -1, 5 }) {
		try {
			Time(2000, 10).toTOYFormat(format);
			ADD_FAILURE() << "no exception for format " << format;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_STREQ(ex.what(), "Unsupported format flag.");
			EXPECT_EQ(location(ex), "[Time::toTOYFormat]");
		}
	}
}


TEST(Time, FormatDuration) {
	struct Case { double seconds; const char * text; };
	// The largest unit the value reaches is used, so 90 s become 1.500 min. The factor 31536000.0
	// is a double because 12345*31536000 would overflow a 32-bit int.
	const Case cases[] = {
		{ 0.25, "   250 ms" },
		{ 0, "     0 ms" },
		{ 5, " 5.000 s" },
		{ 90, " 1.500 min" },
		{ 7200, " 2.000 h" },
		{ 2*86400, " 2.000 d" },
		{ 2*31536000.0, " 2.000 a" },
		{ 12345*31536000.0, "12345.000 a" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(Time::formatDuration(c.seconds), c.text) << c.seconds;
}


TEST(Time, FormatDurationInUnit) {
	// The number fills seven characters; h, d and s then get three trailing blanks, ms two and min
	// none. The results differ in length, 12 characters for h but 11 for min.
	EXPECT_EQ(Time::formatDurationInUnit(7200, "h"), "  2.000 h   ");
	EXPECT_EQ(Time::formatDurationInUnit(90, "min"), "  1.500 min");
	EXPECT_EQ(Time::formatDurationInUnit(0.5, "ms"), "    500 ms  ");
	EXPECT_EQ(Time::formatDurationInUnit(3*86400, "d"), "  3.000 d   ");
	EXPECT_EQ(Time::formatDurationInUnit(12, "s"), " 12.000 s   ");
	EXPECT_THROW(Time::formatDurationInUnit(12, "parsec"), ZEK::Exception);
}


TEST(Time, BestTimeUnit) {
	struct Case { double seconds; const char * unit; };
	// A limit still belongs to the smaller unit: 180 s stay in s and 181 s go to min, likewise at
	// 30 min, 12 h and 180 days.
	const Case cases[] = {
		{ 0, "ms" }, { 1, "ms" }, { 1.5, "s" }, { 180, "s" }, { 181, "min" },
		{ 1800, "min" }, { 1800.5, "h" }, { 43200, "h" }, { 43201, "d" },
		{ 15552000, "d" }, { 15552001, "a" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(Time::bestTimeUnit(c.seconds), c.unit) << c.seconds;
}


TEST(Time, ParseDateTimeFormat) {
	struct Case { const char * format; std::vector<int> positions; };
	// The result holds the start index of each token in the fixed order of the column heads, with
	// -1 for a missing one.
	const Case cases[] = {
		//                         yyyy  yy  MM  dd  hh  mm  ss
		{ "dd.MM.yyyy hh:mm",    {  6, -1,  3,  0, 11, 14, -1 } },
		{ "yyyy-MM-dd hh:mm",    {  0, -1,  5,  8, 11, 14, -1 } },
		{ "yyyy-MM-dd hh:mm:ss", {  0, -1,  5,  8, 11, 14, 17 } },
		{ "dd/MM/yy",            { -1,  6,  3,  0, -1, -1, -1 } },
		{ "",                    { -1, -1, -1, -1, -1, -1, -1 } },
		{ "hh",                  { -1, -1, -1, -1,  0, -1, -1 } },
		// a month run directly behind the day starts one character late and is lost
		{ "ddMM",                { -1, -1, -1,  0, -1, -1, -1 } },
		// runs of other lengths are skipped
		{ "yyy-MM-ddd",          { -1, -1,  4, -1, -1, -1, -1 } },
	};
	for (const Case & c : cases)
		EXPECT_EQ(Time::parseDateTimeFormat(c.format), c.positions) << c.format;
}


TEST(Time, FromDateTimeFormat) {
	const std::vector<int> german = Time::parseDateTimeFormat("dd.MM.yyyy hh:mm");
	const std::vector<int> climate = Time::parseDateTimeFormat("yyyy-MM-dd hh:mm");

	Time t = Time::fromDateTimeFormat("05.03.2021 14:30", german, false);
	// The fifth of March has 31 + 28 + 4 = 63 days before it: 63*86400 + 14*3600 + 30*60 = 5495400
	// s. With the leap flag February has 29 days, which adds 86400 s.
	EXPECT_EQ(t.m_year, 2021);
	EXPECT_EQ(t.m_secondsOfYear, 5495400);
	t = Time::fromDateTimeFormat("05.03.2021 14:30", german, true);
	EXPECT_EQ(t.m_year, 2021);
	EXPECT_EQ(t.m_secondsOfYear, 5581800);

	t = Time::fromDateTimeFormat("2021-01-01 00:00", climate, false);
	EXPECT_EQ(t.m_year, 2021);
	EXPECT_EQ(t.m_secondsOfYear, 0);
	t = Time::fromDateTimeFormat("2019-12-31 23:59 trailing text", climate, false);
	EXPECT_EQ(t.m_year, 2019);
	EXPECT_EQ(t.m_secondsOfYear, 31535940);
	t = Time::fromDateTimeFormat("2020-02-29 00:00", climate, true);
	EXPECT_EQ(t.m_secondsOfYear, 5097600);

	t = Time::fromDateTimeFormat("31/12/99", Time::parseDateTimeFormat("dd/MM/yy"), false);
	EXPECT_EQ(t.m_year, 2099);
	EXPECT_EQ(t.m_secondsOfYear, 31449600);

	// a single token may be read from a single digit
	const std::vector<int> hours = Time::parseDateTimeFormat("hh");
	t = Time::fromDateTimeFormat("7", hours, false);
	// Without a year token the year keeps the value of an invalid Time, yet the seconds are filled
	// in. A refused text differs from this by leaving the seconds at 0.
	EXPECT_EQ(t.m_year, -1000000);
	EXPECT_EQ(t.m_secondsOfYear, 7*3600);
	t = Time::fromDateTimeFormat("07", hours, false);
	EXPECT_EQ(t.m_secondsOfYear, 7*3600);

	// everything that is not a date gives the invalid Time
	struct Case { const char * text; const std::vector<int> & format; };
	const std::vector<int> none = Time::parseDateTimeFormat("");
	const std::vector<int> year = Time::parseDateTimeFormat("yyyy");
	const Case invalid[] = {
		{ "05.13.2021 14:30", german },		// month beyond December
		{ "05.00.2021 14:30", german },		// month 0
		{ "00.03.2021 14:30", german },		// day 0
		{ "32.01.2021 14:30", german },		// day beyond the month
		{ "29.02.2021 14:30", german },		// no leap day without the flag
		{ "05.0x.2021 14:30", german },		// not a digit
		{ "05.03.2021 14:3", german },		// text too short
		{ "", german },
		{ "", hours },
		{ "a", hours },
		{ "7", year },						// four-digit year needs four digits
		{ "2021", none },					// no tokens at all
	};
	for (const Case & c : invalid) {
		Time r = Time::fromDateTimeFormat(c.text, c.format, false);
		EXPECT_FALSE(r.isValid()) << c.text;
		EXPECT_EQ(r.m_secondsOfYear, 0) << c.text;
	}
	// with the leap flag, the 29th of February exists
	EXPECT_TRUE(Time::fromDateTimeFormat("29.02.2020 00:00", german, true).isValid());
}


TEST(Time, DateRFC2822UsesEnglishNames) {
	// An empty format selects the RFC 2822 form. The minimum of 26 characters reaches up to the
	// blank before the zone offset, and the assertion ends the test before substr is used on a
	// shorter text.
	const std::string text = Time::dateRFC2822("");
	// "Thu, 17 Dec 2026 09:00:00 +0000"
	ASSERT_GE(text.size(), 26u);
	const std::string days = "Mon Tue Wed Thu Fri Sat Sun";
	EXPECT_NE(days.find(text.substr(0, 3)), std::string::npos) << text;
	EXPECT_EQ(text.substr(3, 2), ", ");
	EXPECT_EQ(Time::dateRFC2822("%Y").size(), 4u);
	// texts that do not fit into 80 characters give an empty result
	EXPECT_EQ(Time::dateRFC2822(std::string(100, 'x')), "");
}


namespace {

std::int64_t g_fakeTicks = 0;

/*! Chronometer on a clock that the test moves. */
class FakeChronometer : public ZEK::Chronometer {
public:
	FakeChronometer() : ZEK::Chronometer(&FakeChronometer::ticks) {}
	static std::int64_t ticks() { return g_fakeTicks; }
};

const std::int64_t NS_PER_S = 1000000000;

} // namespace


TEST(Chronometer, ElapsedStopAndStart) {
	// The chronometer starts at construction, so the 5 s already on the clock do not count. Ticks
	// are nanoseconds and elapsed() gives milliseconds. The product 1500*1000000 is computed as
	// int and still fits into 32 bits; 2200*1000000 would not.
	g_fakeTicks = 5*NS_PER_S;
	FakeChronometer c;
	g_fakeTicks += 1500*1000000;
	EXPECT_DOUBLE_EQ(c.elapsed(), 1500);
	EXPECT_DOUBLE_EQ(c.stop(), 1500);
	g_fakeTicks += 10*NS_PER_S;
	EXPECT_DOUBLE_EQ(c.elapsed(), 1500); // stopped
	c.start();
	g_fakeTicks += 250*1000000;
	EXPECT_DOUBLE_EQ(c.elapsed(), 250);

	// the real clock runs forward
	ZEK::Chronometer real;
	double first = real.elapsed();
	EXPECT_GE(first, 0);
	EXPECT_GE(real.elapsed(), first);
}


TEST(Chronometer, IntervalMarkAdvancesOneIntervalPerCall) {
	g_fakeTicks = 1;
	FakeChronometer c;
	EXPECT_EQ(c.m_reportInterval, 15);
	EXPECT_FALSE(c.intervalCompleted());
	// A call moves the mark by one interval, not up to the present time. At 40 s the marks 15 and
	// 30 are passed, so two calls report true; the third finds only 10 s since mark 30.
	g_fakeTicks += 40*NS_PER_S;
	EXPECT_TRUE(c.intervalCompleted());
	EXPECT_EQ(c.m_lastReportTime, 15);
	EXPECT_TRUE(c.intervalCompleted());
	EXPECT_EQ(c.m_lastReportTime, 30);
	EXPECT_FALSE(c.intervalCompleted());
	EXPECT_EQ(c.m_lastReportTime, 30);

	// start resets the mark
	c.start();
	EXPECT_EQ(c.m_lastReportTime, 0);
	c.setInterval(0.2);
	g_fakeTicks += 300*1000000;
	EXPECT_TRUE(c.intervalCompleted());
	EXPECT_FALSE(c.intervalCompleted());
}
