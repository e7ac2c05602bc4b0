// EPW, WAC and test-reference-year readers on synthetic files built from analytic signals.

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include <ZEK/Lambert.h>
#include <ZEK/Time.h>

#include <WTX/ClimateDataLoader.h>
#include <WTX/SolarRadiationModel.h>

#include "wtx_TestSupport.h"

using WTX::ClimateDataLoader;
using namespace wtxtest;

namespace {

const double PI = 3.14159265358979323846;
// Lengths of a 365-day year. The 29th of February is added in monthDay, so a leap year needs no
// second table.
const unsigned int DAYS_IN_MONTH[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

/*! Analytic hourly signals of the test files, hour k of the year. */
double temperature(std::size_t k)	{ return 10 + 12*std::sin(2*PI*(k/8760.0 - 0.3)) + 4*std::sin(2*PI*k/24.0); }
// Swings between 50 and 90 % with its peak at the first hour of each day. The WAC text stores it
// as a fraction, the EPW and test-reference-year texts store it as percent.
double humidity(std::size_t k)		{ return 70 + 20*std::cos(2*PI*k/24.0); }
// In Pa, from 100500 to 101500. The WAC and test-reference-year texts carry a hundredth of it, so
// their readers have to scale it back.
double pressure(std::size_t k)		{ return 101000 + 500*std::sin(2*PI*k/500.0); }
double longWave(std::size_t k)		{ return 300 + 50*std::sin(2*PI*k/8760.0); }
// Horizontal radiation, cut off at zero so that it is never negative. At k % 24 = 12 the sine
// argument is a quarter period, which gives the peak of 400; diffuse reaches 150 at the same hour.
double direct(std::size_t k)		{ return std::max(0.0, 400*std::sin(2*PI*(k % 24 - 6)/24.0)); }
double diffuse(std::size_t k)		{ return std::max(0.0, 150*std::sin(2*PI*(k % 24 - 6)/24.0)); }
// Whole degrees from 0 to 359. Neighbouring hours differ by 7 degrees, so a shift by one row shows
// at once: hour 51 gives 357, hour 52 gives 4.
double windDir(std::size_t k)		{ return double((k*7) % 360); }
double windVel(std::size_t k)		{ return 3 + 2*std::sin(2*PI*k/100.0); }
double cloud(std::size_t k)			{ return double(k % 11); }

/*! Month (1-12) and day (1-31) of day d of a year; with leap, 29 February exists. */
void monthDay(unsigned int d, bool leap, unsigned int & month, unsigned int & day) {
	// Walks through the months and takes each full month off d until the rest fits. For d = 59 in
	// a normal year, 31 and 28 come off and 1 March remains; with leap, the rest of 28 is still
	// below 29 and gives 29 February. d must be below 365 (366 with leap), otherwise day stays
	// unset and month ends at 13.
	month = 1;
	for (unsigned int m = 0; m < 12; ++m) {
		// m counts from zero, so m == 1 is February.
		const unsigned int len = DAYS_IN_MONTH[m] + (leap && m == 1 ? 1 : 0);
		if (d < len) {
			day = d + 1;
			return;
		}
		d -= len;
		++month;
	}
}

// Settings for epwText. The defaults describe a complete file of a normal year that the reader
// accepts, so a test states only what it wants to differ.
struct EPWOptions {
	// Comma-separated and written as it stands. The reader's messages count its fields from 1 with
	// LOCATION as the first: the time zone is field 9, the elevation field 10.
	std::string line1 = "LOCATION,Dresden,SN,DEU,TestSource,104880,51.05,13.74,1.0,112.0";
	bool dataPeriodsInLine7 = false;
	// Changes the calendar only. The whole leap year also needs rows = 8784, because the default
	// stops after 8760 rows, one day early.
	bool leapYear = false;
	// Upper limit of the data rows. Writing may stop in the middle of a day: 8000 rows are 333
	// full days and 8 hours. 0 leaves the header alone.
	std::size_t rows = 8760;
	/*! Replaces fields of data row k (counted over the rows written): (k, fields). */
	std::function<void(std::size_t, std::vector<std::string> &)> modify;
};

/*! EPW text: header and one row per hour with the analytic signals. */
std::string epwText(const EPWOptions & o) {
	std::ostringstream s;
	s.imbue(std::locale::classic());
	// This text uses CR LF line ends, the WAC and test-reference-year texts use LF. The blanks
	// around the first comment are there to show that the reader trims them.
	s << o.line1 << "\r\n"
	  << "DESIGN CONDITIONS,0\r\nTYPICAL/EXTREME PERIODS,0\r\nGROUND TEMPERATURES,0\r\n"
	  << "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\r\nCOMMENTS 1,  Synthetic data  \r\n";
	if (!o.dataPeriodsInLine7)
		s << "COMMENTS 2,second line\r\n";
	s << "DATA PERIODS,1,1,Data,Thursday, 1/ 1,12/31\r\n";
	const unsigned int days = o.leapYear ? 366 : 365;
	// Counts the rows written, including those of 29 February, while k leaves them out. After a
	// leap day the two differ by 24.
	std::size_t row = 0;
	std::size_t k = 0;		// hour of the 365-day year
	for (unsigned int d = 0; d < days && row < o.rows; ++d) {
		unsigned int month, day;
		monthDay(d, o.leapYear, month, day);
		const bool leapDay = month == 2 && day == 29;
		for (unsigned int h = 1; h <= 24 && row < o.rows; ++h, ++row) {
			// leap-day rows get values that must not show up anywhere
			const std::size_t v = leapDay ? 5000 : k;
			// An EPW row has 35 fields. Presetting them to "0" keeps the fields that get no signal
			// readable as numbers.
			std::vector<std::string> f(35, "0");
			// The reader takes its start year from here.
			f[0] = o.leapYear ? "2016" : "2015";
			f[1] = std::to_string(month);
			f[2] = std::to_string(day);
			// Hours run from 1 to 24, so the first row of the file, k = 0, is hour 1 of 1 January.
			f[3] = std::to_string(h);
			f[4] = "60";
			f[5] = "?9?9?9?9E0?9?9?9?9?9?9?9?9?9?9?9?9?9?9?9*9*9?9*9*9";
			// The temperature signal stays above 10 - 12 - 4 = -6, so a -55 found in the data can
			// only come from a leap-day row that was not dropped.
			f[6] = num(leapDay ? -55 : temperature(v));
			f[8] = num(humidity(v));
			f[9] = num(pressure(v));
			f[12] = num(longWave(v));
			f[14] = num(direct(v));
			f[15] = num(diffuse(v));
			f[20] = num(windDir(v));
			f[21] = num(windVel(v));
			f[22] = num(cloud(v));
			// Runs after the fields are filled and before they are joined. The change therefore
			// wins over the signals, and it may also shorten the row.
			if (o.modify)
				o.modify(row, f);
			for (std::size_t i = 0; i < f.size(); ++i)
				s << (i ? "," : "") << f[i];
			s << "\r\n";
			// k stands still during 29 February, so the first row of 1 March continues with k =
			// 59*24 = 1416, as in a normal year.
			if (!leapDay)
				++k;
		}
	}
	return s.str();
}

// Settings for wacText. The declared numbers (N, C, K) are kept apart from what is really written,
// so a test can make header and content disagree.
struct WACOptions {
	int N = 10;
	// Kept as text so that tests can also write entries that are no number.
	std::string timeZone = "1";
	// In hours. wacText converts it with std::stod, which throws on a text that does not start
	// with a number.
	std::string timeStep = "1";
	unsigned int C = 8760;
	int K = -1;						// -1: number of captions
	// Decides which fields a data line gets and in which order; the indices used in modify refer
	// to this order. Without TIME the reader demands a whole year of hourly values.
	std::vector<std::string> captions = { "TA", "HREL", "ISDH", "ISD", "PSTA" };
	// Must be filled when TIME is among the captions, because wacText cuts year, month and day out
	// of it by position. The clock of the lines starts at 00:00, so give it with that time.
	std::string startDate;			// "yyyy-MM-dd hh:mm" of line 0 when a TIME column is given
	int linesWritten = -1;			// data lines actually written; -1: C
	std::function<void(std::size_t, std::vector<std::string> &)> modify;
};

/*! WAC text: fixed header, captions and C data lines of the analytic signals. */
std::string wacText(const WACOptions & o) {
	std::ostringstream s;
	// A new stream takes over the global locale. One with digit grouping would write the line
	// count 8760 as "8,760", so the classic locale is set.
	s.imbue(std::locale::classic());
	const int K = o.K < 0 ? int(o.captions.size()) : o.K;
	// The blanks around the city must be trimmed by the reader, while the tab inside the comment
	// belongs to the comment and must survive.
	s << "WAC\n" << o.N << "\tnumber of header lines\n" << "  Dresden  \n" << "synthetic\tcomment\n"
	  << "13.74\tlongitude\n" << "51.05\tlatitude\n" << "112\televation\n" << o.timeZone << "\ttime zone\n"
	  << o.timeStep << "\ttime step\n" << o.C << "\tlines\n" << K << "\tcolumns\n";
	for (int i = 12; i <= o.N + 1; ++i)
		s << "extra header line\n";
	for (std::size_t i = 0; i < o.captions.size(); ++i)
		s << (i ? "\t" : "") << o.captions[i];
	s << "\n";
	const double step = std::stod(o.timeStep) * 3600;
	const std::size_t n = o.linesWritten < 0 ? o.C : std::size_t(o.linesWritten);
	// j is the line number and also the argument of the signals. With a time step of 0.5 the
	// signals therefore advance by one signal hour per half hour of file time.
	for (std::size_t j = 0; j < n; ++j) {
		std::vector<std::string> f;
		for (const std::string & c : o.captions) {
			// Humidity is written as a fraction and pressure divided by 100, the units the WAC
			// reader converts from. ISGH is the sum of direct and diffuse, so that subtracting ISD
			// leaves the direct part. A caption not listed here gets the constant "1".
			if (c == "TA")			f.push_back(num(temperature(j)));
			else if (c == "HREL")	f.push_back(num(humidity(j)/100));
			else if (c == "ISDH")	f.push_back(num(direct(j)));
			else if (c == "ISGH")	f.push_back(num(direct(j) + diffuse(j)));
			else if (c == "ISD")	f.push_back(num(diffuse(j)));
			else if (c == "WD")		f.push_back(num(windDir(j)));
			else if (c == "WS" || c == "WV") f.push_back(num(windVel(j)));
			else if (c == "ILAH")	f.push_back(num(longWave(j)));
			else if (c == "PSTA")	f.push_back(num(pressure(j)/100));
			else if (c == "RN")		f.push_back("0.5");
			else if (c == "TIME") {
				// the start date plus j time steps, within the same day and month for the tests
				const int minutes = int(j*step/60);
				std::ostringstream t;
				t << o.startDate.substr(0, 8);
				// Full days are carried into the day number but not into the month, so the series
				// must end within the month in which it starts.
				const int day = std::stoi(o.startDate.substr(8, 2)) + minutes/1440;
				t << (day < 10 ? "0" : "") << day << ' ';
				const int hh = (minutes % 1440)/60, mm = minutes % 60;
				t << (hh < 10 ? "0" : "") << hh << ':' << (mm < 10 ? "0" : "") << mm;
				f.push_back(t.str());
			}
			else					f.push_back("1");
		}
		if (o.modify)
			o.modify(j, f);
		for (std::size_t i = 0; i < f.size(); ++i)
			s << (i ? "\t" : "") << f[i];
		s << "\n";
	}
	return s.str();
}

/*! Test-reference-year text: header with Lambert coordinates, "***" line and n data lines. */
std::string datText(std::size_t n, const std::string & afterData = "") {
	// The header lines with a colon carry the coordinates and the elevation, "***" ends the
	// header. Each data line holds 17 columns, the number the reader insists on. afterData is
	// appended unchanged, which lets a test add a blank line or a malformed row after the good
	// ones.
	std::ostringstream s;
	s.imbue(std::locale::classic());
	s << "Koordinatensystem : Lambert konform konisch\n"
	  << "Rechtswert        : 4201500 Meter\n"
	  << "Hochwert          : 2778500 Meter\n"
	  << "Hoehenlage        : 112 Meter\n"
	  << "Erstellung des Datensatzes im Mai 2016\n"
	  << "RW    HW MM DD HH     t    p  WR   WG N    x  RF    B    D   A    E IL\n"
	  << "***\n";
	for (std::size_t k = 0; k < n; ++k) {
		// Month and day stay at 1 in every line and only the hour runs from 1 to 24; the series
		// read back is checked by line order. Pressure is written divided by 100.
		s << "4201500 2778500  1  1  " << (k % 24 + 1) << ' ' << num(temperature(k)) << ' ' << num(pressure(k)/100)
		  << ' ' << num(windDir(k)) << ' ' << num(windVel(k)) << " 5 7.1 " << num(humidity(k)) << ' '
		  << num(direct(k)) << ' ' << num(diffuse(k)) << ' ' << num(longWave(k)) << " -320 1\n";
	}
	s << afterData;
	return s.str();
}

/*! Direct normal value that the readers compute from a horizontal value at time t. */
double expectedNormal(const ClimateDataLoader & l, double t, double horizontal) {
	// Uses the library's own conversion with the place and time zone the loader has read. A
	// comparison with it thus tests which time, place and radiation value the reader passes on,
	// not the formula itself. Call it after reading, since it depends on the loader's header
	// values.
	WTX::SolarRadiationModel m;
	// Degrees to radians with a factor rounded to ten digits. EXPECT_DOUBLE_EQ accepts a
	// difference of 4 ULP only, so a more exact factor here could break the comparisons.
	m.m_sunPosition.m_latitude = l.m_latitudeInDeg*0.01745329252;
	m.m_sunPosition.m_longitude = l.m_longitudeInDeg*0.01745329252;
	m.m_climateDataLoader.m_timeZone = l.m_timeZone;
	double normal = 0;
	m.convertHorizontalToNormalRadiation(t, horizontal, normal);
	return normal;
}

} // namespace


// *** EPW ***

TEST(WeatherFilesEPW, ReadsHeaderAndAnalyticSeries) {
	// Goes from the generated text through the scratch file and the general entry point
	// readClimateData to the stored series, and last to the interpolation.
	ScratchDir dir;
	const std::string path = dir.write("dresden.epw", epwText(EPWOptions()));
	ClimateDataLoader l;
	l.readClimateData(path, false);
	EXPECT_EQ(l.m_city, "Dresden");
	EXPECT_EQ(l.m_country, "DEU");
	EXPECT_EQ(l.m_source, "TestSource");
	EXPECT_EQ(l.m_wmoCode, "104880");
	EXPECT_DOUBLE_EQ(l.m_latitudeInDeg, 51.05);
	EXPECT_DOUBLE_EQ(l.m_longitudeInDeg, 13.74);
	EXPECT_EQ(l.m_timeZone, 1);
	EXPECT_DOUBLE_EQ(l.m_elevation, 112);
	// The keyword with its comma is dropped, both comments are trimmed and then joined by a line
	// feed.
	EXPECT_EQ(l.m_comment, "Synthetic data\nsecond line");
	EXPECT_EQ(l.m_startYear, 2015);
	// Annual hourly data need no time points of their own; the position in the series gives the
	// time.
	EXPECT_TRUE(l.m_dataTimePoints.empty());
	// The first two rows reveal an offset at the start, the last row shows that the series reaches
	// the end of the year.
	for (std::size_t k : { 0u, 1u, 4000u, 8759u }) {
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::Temperature][k], temperature(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::RelativeHumidity][k], humidity(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::AirPressure][k], pressure(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::LongWaveCounterRadiation][k], longWave(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::DirectRadiationNormal][k], direct(k));		// already normal
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::DiffuseRadiationHorizontal][k], diffuse(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::WindDirection][k], windDir(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::WindVelocity][k], windVel(k));
		EXPECT_DOUBLE_EQ(l.m_cloudCover[k], cloud(k));
	}
	ASSERT_EQ(l.m_data[ClimateDataLoader::Rain].size(), 8760u);
	// The reader supplies no rain for EPW. The series still gets its full length, filled with
	// -9999, so that it can be indexed like the others.
	EXPECT_EQ(l.m_data[ClimateDataLoader::Rain][100], -9999);
	EXPECT_EQ(l.m_dataStatus[ClimateDataLoader::Rain], 1 | 2);
	EXPECT_EQ(l.m_dataStatus[ClimateDataLoader::Temperature], 0);

	// the data serve the time interpolation directly
	l.setTime(2015, 3600*10.5);
	// Value k counts at the end of its hour, (k + 1)*3600 s. At 10.5 h the values 9 (10 h) and 10
	// (11 h) therefore weigh one half each.
	EXPECT_NEAR(l.m_currentData[ClimateDataLoader::Temperature], 0.5*(temperature(9) + temperature(10)), 1e-12);
	EXPECT_EQ(l.m_currentData[ClimateDataLoader::Rain], 0);		// missing: the default
}


// One file tests the markers of several columns: row i carries the text of case i in one field and
// keeps the analytic signals elsewhere.
TEST(WeatherFilesEPW, MissingValueMarkers) {
	// (field, text, expected component value) for rows 0, 1, 2, ...
	struct Case { std::size_t field; std::string text; int component; double expected; };
	// The marker is compared with a small tolerance: 99.90000000001 still counts as missing, 99.91
	// is a real temperature. In the same way 998.9 stays a wind speed although 999 means missing.
	const std::vector<Case> cases = {
		{ 6, "99.9", ClimateDataLoader::Temperature, -9999 },
		{ 6, "99.90000000001", ClimateDataLoader::Temperature, -9999 },
		{ 6, "99.91", ClimateDataLoader::Temperature, 99.91 },
		{ 8, "999", ClimateDataLoader::RelativeHumidity, -9999 },
		{ 9, "999999", ClimateDataLoader::AirPressure, -9999 },
		{ 12, "9999", ClimateDataLoader::LongWaveCounterRadiation, -9999 },
		{ 14, "9999", ClimateDataLoader::DirectRadiationNormal, -9999 },
		{ 15, "9999", ClimateDataLoader::DiffuseRadiationHorizontal, -9999 },
		{ 20, "999", ClimateDataLoader::WindDirection, -9999 },
		{ 21, "999", ClimateDataLoader::WindVelocity, -9999 },
		{ 21, "998.9", ClimateDataLoader::WindVelocity, 998.9 },
	};
	EPWOptions o;
	// cases is captured by reference, so it has to live until epwText has run.
	o.modify = [&](std::size_t row, std::vector<std::string> & f) {
		if (row < cases.size())
			f[cases[row].field] = cases[row].text;
		// Cloud cover lies in a vector of its own outside m_data, so its marker is set here and
		// checked separately below.
		if (row == 0)
			f[22] = "99";
	};
	ScratchDir dir;
	ClimateDataLoader l;
	l.readClimateDataEPW(dir.write("m.epw", epwText(o)), false);
	for (std::size_t row = 0; row < cases.size(); ++row)
		EXPECT_EQ(l.m_data[cases[row].component][row], cases[row].expected) << "row " << row;
	EXPECT_EQ(l.m_cloudCover[0], -9999);
	// Two temperature rows are missing, the first of them row 0. The status 2 stands for missing
	// values in a column that is otherwise present; a component without any values has 1 | 2.
	EXPECT_EQ(l.m_dataStatus[ClimateDataLoader::Temperature], 2);
	EXPECT_EQ(l.m_firstMissingIndex[ClimateDataLoader::Temperature], 0);
}


TEST(WeatherFilesEPW, HeaderVariants) {
	ScratchDir dir;
	// only one comment line: line 7 is already the DATA PERIODS line, data start in line 8
	EPWOptions one;
	one.dataPeriodsInLine7 = true;
	// The comma inside the quotes must not split the city. If it did, the later fields would move
	// by one and 77.20 would be taken as the time zone instead of 6.0. The quotes stay part of the
	// city.
	one.line1 = "LOCATION,\"Delhi, Safdarjung\",DL,IND,ISHRAE,421820,28.58,77.20,6.0,216.0";
	ClimateDataLoader l;
	l.readClimateData(dir.write("delhi.epw", epwText(one)), false);
	EXPECT_EQ(l.m_comment, "Synthetic data");
	EXPECT_EQ(l.m_timeZone, 6);
	EXPECT_EQ(l.m_city, "\"Delhi, Safdarjung\"");
	// Detects a wrong start of the data: skipping one line too many would put the signal of hour 1
	// into index 0.
	EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::Temperature][0], temperature(0));
	EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::Temperature][8759], temperature(8759));

	// header only: no data, no start year
	ClimateDataLoader h;
	// An arbitrary year that the file does not contain; it must still be there after a header-only
	// read.
	h.m_startYear = 1234;
	h.readClimateData(dir.path("delhi.epw"), true);
	EXPECT_EQ(h.m_city, "\"Delhi, Safdarjung\"");
	EXPECT_EQ(h.m_startYear, 1234);
	EXPECT_TRUE(h.m_data[0].empty());
}


TEST(WeatherFilesEPW, LeapYearSkipsTwentyNinthOfFebruary) {
	EPWOptions o;
	o.leapYear = true;
	// 366*24 rows; the reader has to drop 24 of them to reach 8760.
	o.rows = 8784;
	ScratchDir dir;
	ClimateDataLoader l;
	l.readClimateData(dir.write("leap.epw", epwText(o)), false);
	EXPECT_EQ(l.m_startYear, 2016);
	ASSERT_EQ(l.m_data[ClimateDataLoader::Temperature].size(), 8760u);
	// 1 March 01:00 is hour 59*24 of the 365-day year
	for (std::size_t k : { 58u*24 - 1, 59u*24, 59u*24 + 5, 8759u }) {
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::Temperature][k], temperature(k)) << k;
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::WindVelocity][k], windVel(k)) << k;
	}
	// -1 means that no value out of range was noted, so the dropped -55 rows leave no trace in the
	// checks either.
	EXPECT_EQ(l.m_firstOutOfRangeIndex[ClimateDataLoader::Temperature], -1);
}


TEST(WeatherFilesEPW, BrokenFilesAreRefused) {
	ScratchDir dir;
	const std::string reader = "[ClimateDataLoader::readClimateDataEPW]";
	EPWOptions shortFile;
	shortFile.rows = 8000;
	const std::string shortPath = dir.write("short.epw", epwText(shortFile));
	ClimateDataLoader l;
	// The message stack begins with the innermost error and each caller adds its context behind
	// it. front() is therefore the actual cause, and back() names the outermost step.
	WTX_EXPECT_EXCEPTION(l.readClimateData(shortPath, false), {
		EXPECT_EQ(messages(ex), (std::vector<std::string>{ "The file holds 8000 hours of data, an EPW file must hold a whole year of 8760 hours.",
			"Error reading file '" + shortPath + "'.", "Error reading climate data file." }));
		EXPECT_EQ(ex.messageStack().front().m_location, reader);
	});

	const std::string badLine1 = dir.write("bad.epw", "LOCATION,a,b\n");
	WTX_EXPECT_EXCEPTION(l.readClimateDataEPW(badLine1, false), {
		EXPECT_EQ(ex.messageStack().front().m_message, "Error reading line 1, bad format.");
	});
	WTX_EXPECT_EXCEPTION(l.readClimateDataEPW(dir.write("empty.epw", ""), false), {
		EXPECT_EQ(ex.messageStack().front().m_message, "Error reading line 1.");
	});

	EPWOptions shortRow;
	shortRow.rows = 20;
	shortRow.modify = [](std::size_t row, std::vector<std::string> & f) { if (row == 17) f.resize(34); };
	WTX_EXPECT_EXCEPTION(l.readClimateDataEPW(dir.write("row.epw", epwText(shortRow)), false), {
		EXPECT_EQ(ex.messageStack().front().m_message, "Line #26 holds 34 fields, an EPW data line has 35 (hour 17 of the year).");
	});
}


// *** WAC ***

TEST(WeatherFilesWAC, AnnualFileWithoutTimeColumn) {
	ScratchDir dir;
	WACOptions o;
	// Round numbers in the first line make the unit conversion checkable by eye: 0.8 becomes 80 %
	// and 1013 becomes 101300 Pa. The loop below starts at k = 1 because of this change.
	o.modify = [](std::size_t j, std::vector<std::string> & f) { if (j == 0) { f[1] = "0.8"; f[4] = "1013"; } };
	ClimateDataLoader l;
	l.readClimateData(dir.write("a.wac", wacText(o)), false);
	EXPECT_EQ(l.m_city, "Dresden");
	EXPECT_EQ(l.m_comment, "synthetic\tcomment");
	EXPECT_DOUBLE_EQ(l.m_longitudeInDeg, 13.74);
	EXPECT_DOUBLE_EQ(l.m_latitudeInDeg, 51.05);
	EXPECT_DOUBLE_EQ(l.m_elevation, 112);
	EXPECT_EQ(l.m_timeZone, 1);
	// Without a TIME column the file gives no year, and the reader sets 2007.
	EXPECT_EQ(l.m_startYear, 2007);
	EXPECT_TRUE(l.m_dataTimePoints.empty());
	EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::RelativeHumidity][0], 80);
	EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::AirPressure][0], 101300);
	for (std::size_t k : { 1u, 12u, 4000u, 8759u }) {
		// Humidity and pressure were divided by 100 for the file and multiplied again by the
		// reader. That can change the last digits, hence the tolerances.
		EXPECT_NEAR(l.m_data[ClimateDataLoader::Temperature][k], temperature(k), 1e-12);
		EXPECT_NEAR(l.m_data[ClimateDataLoader::RelativeHumidity][k], humidity(k), 1e-9);
		EXPECT_NEAR(l.m_data[ClimateDataLoader::AirPressure][k], pressure(k), 1e-6);
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::DiffuseRadiationHorizontal][k], diffuse(k));
		// Unlike EPW, the WAC file holds the direct radiation on the horizontal plane. The reader
		// converts it with the sun position in the middle of the hour, 3600*k + 1800 s.
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::DirectRadiationNormal][k], expectedNormal(l, 3600.0*k + 1800, direct(k)));
	}
	// noon in summer: a real conversion, larger than the horizontal value
	EXPECT_GT(l.m_data[ClimateDataLoader::DirectRadiationNormal][180*24 + 12], direct(180*24 + 12));
	// Columns that the captions do not name are filled with the missing value over the full length
	// instead of staying empty.
	for (int c : { ClimateDataLoader::WindDirection, ClimateDataLoader::WindVelocity,
				   ClimateDataLoader::LongWaveCounterRadiation, ClimateDataLoader::Rain }) {
		EXPECT_EQ(l.m_data[c].size(), 8760u);
		EXPECT_EQ(l.m_data[c][5], -9999);
		EXPECT_EQ(l.m_dataStatus[c], 1 | 2);
	}
}


TEST(WeatherFilesWAC, GlobalRadiationAndOptionalColumns) {
	ScratchDir dir;
	WACOptions o;
	o.N = 12;
	// Values above 12 count from the other side: 13 - 24 = -11.
	o.timeZone = "13";
	// The order differs from the default, WV is used as the second name of the wind speed column,
	// and a caption unknown to the reader must not disturb the rest.
	o.captions = { "TA", "HREL", "ISGH", "ISD", "WD", "WV", "ILAH", "RN", "Unknown" };
	ClimateDataLoader l;
	l.readClimateData(dir.write("g.wac", wacText(o)), false);
	EXPECT_EQ(l.m_timeZone, -11);
	for (std::size_t k : { 7u, 12u, 3000u }) {
		// The expected value repeats the reader's arithmetic. Adding and subtracting diffuse may
		// not give back direct(k) to the last digit.
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::DirectRadiationNormal][k],
						 expectedNormal(l, 3600.0*k + 1800, direct(k) + diffuse(k) - diffuse(k)));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::WindDirection][k], windDir(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::WindVelocity][k], windVel(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::LongWaveCounterRadiation][k], longWave(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::Rain][k], 0.5);
	}

	// global below diffuse in data line 3
	o.modify = [](std::size_t j, std::vector<std::string> & f) { if (j == 2) { f[2] = "500"; f[3] = "600"; } };
	WTX_EXPECT_EXCEPTION(l.readClimateDataWAC(dir.write("bad.wac", wacText(o)), false), {
		EXPECT_EQ(ex.messageStack().front().m_message, "Error in line #3 (total line #17): global radiation intensity "
													   "must not be smaller than diffuse radiation intensity!");
	});
}


TEST(WeatherFilesWAC, TimeColumnGivesTimePoints) {
	ScratchDir dir;
	WACOptions o;
	o.timeStep = "0.5";
	// 48 steps of half an hour make one day. A file this short is accepted because the TIME column
	// gives each line its own time.
	o.C = 48;
	o.captions = { "TIME", "TA", "HREL", "ISDH", "ISD" };
	o.startDate = "2015-06-01 00:00";
	ClimateDataLoader l;
	l.readClimateData(dir.write("t.wac", wacText(o)), false);
	EXPECT_EQ(l.m_startYear, 2015);
	ASSERT_EQ(l.m_dataTimePoints.size(), 48u);
	// Index 5 is June; the time points count in seconds from the start of the year.
	const double june1 = ZEK::Time::SECONDS_UNTIL_MONTH[5];
	for (std::size_t j = 0; j < 48; ++j)
		EXPECT_DOUBLE_EQ(l.m_dataTimePoints[j], june1 + 1800.0*j);
	// Here the sun position belongs to the time point itself, 24*1800 s = 12:00, without the half
	// hour added for annual files.
	EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::DirectRadiationNormal][24],
					 expectedNormal(l, june1 + 1800*24, direct(24)));
	// The filled columns follow the number of data lines, not the 8760 hours of a year.
	ASSERT_EQ(l.m_data[ClimateDataLoader::Rain].size(), 48u);

	// the data are used on the calendar
	l.setTime(2015, june1 + 2700);
	// 2700 s lies midway between time points 1 (1800 s) and 2 (3600 s). With explicit time points
	// value j counts exactly at its own time.
	EXPECT_NEAR(l.m_currentData[ClimateDataLoader::Temperature], 0.5*(temperature(1) + temperature(2)), 1e-12);

	// time points that do not increase
	o.modify = [](std::size_t j, std::vector<std::string> & f) { if (j == 5) f[0] = "2015-06-01 01:00"; };
	WTX_EXPECT_EXCEPTION(l.readClimateDataWAC(dir.write("dup.wac", wacText(o)), false), {
		EXPECT_EQ(ex.messageStack().front().m_message, "Time points must be strictly increasing, invalid time point in "
													   "data line #6 (total line #18).");
	});
	o.modify = [](std::size_t j, std::vector<std::string> & f) { if (j == 3) f[0] = "June 1st"; };
	WTX_EXPECT_EXCEPTION(l.readClimateDataWAC(dir.write("date.wac", wacText(o)), false), {
		EXPECT_EQ(ex.messageStack().front().m_message, "Error parsing date/time entry in line #4 (total line #16)");
	});
}


TEST(WeatherFilesWAC, BrokenHeadersAreRefused) {
	struct Case { std::string name; WACOptions o; std::string text; std::string message; };
	std::vector<Case> cases;
	// Starts from the default options, applies one change and stores the expected message. The
	// text is built later in the loop, so each case fails for the one thing changed here.
	auto add = [&](const std::string & name, std::function<void(WACOptions &)> change, const std::string & message) {
		Case c;
		c.name = name;
		c.o.linesWritten = 0;		// the header is all that is read
		change(c.o);
		c.message = message;
		cases.push_back(c);
	};
	add("no TA", [](WACOptions & o) { o.captions = { "HREL", "ISDH", "ISD" }; },
		"Missing required column 'TA', the columns TA, HREL and ISD must be present.");
	add("no HREL", [](WACOptions & o) { o.captions = { "TA", "ISDH", "ISD" }; },
		"Missing required column 'HREL', the columns TA, HREL and ISD must be present.");
	add("no ISD", [](WACOptions & o) { o.captions = { "TA", "HREL", "ISDH" }; },
		"Missing required column 'ISD', the columns TA, HREL and ISD must be present.");
	add("global without diffuse", [](WACOptions & o) { o.captions = { "TA", "HREL", "ISGH" }; },
		"Diffuse radiation is required to split global radiation into direct radiation component!");
	add("no direct", [](WACOptions & o) { o.captions = { "TA", "HREL", "ISD" }; },
		"Missing direct radiation or global radiation, either must be present!");
	// More captions than declared: the fifth one is named in the message.
	add("caption beyond K", [](WACOptions & o) { o.K = 4; o.captions = { "TA", "HREL", "ISDH", "ISD", "PSTA" }; },
		"Column 'PSTA' is column #5, but only 4 columns are declared in line 11.");
	add("fewer captions than K", [](WACOptions & o) { o.K = 6; },
		"Caption line declares only 5 columns, but 6 columns are declared in line 11.");
	// Without TIME the declared line count must be 8760. The check works on the header alone,
	// since no data line is written here.
	add("not annual", [](WACOptions & o) { o.C = 100; },
		"WAC files without time column must be annual climate data files with 8760 values spaced at 1 h time difference.");
	add("short header", [](WACOptions & o) { o.N = 9; },
		"Missing header lines, expected at least 9 lines.");

	ScratchDir dir;
	for (Case & c : cases) {
		// A new loader for each case, so that nothing left by a failed read can influence the next
		// one.
		ClimateDataLoader l;
		// Reads the header only, which shows that these checks do not wait for the data.
		WTX_EXPECT_EXCEPTION(l.readClimateDataWAC(dir.write("h.wac", wacText(c.o)), true), {
			EXPECT_EQ(ex.messageStack().front().m_message, c.message) << c.name;
			EXPECT_EQ(ex.messageStack().front().m_location, "[ClimateDataLoader::readClimateDataWAC]");
			EXPECT_EQ(ex.messageStack().back().m_message, "Error reading file '" + dir.path("h.wac") + "'.");
		});
	}

	// fixed lines
	struct TextCase { std::string text; std::string message; };
	const TextCase texts[] = {
		{ "", "Error reading line 1." },
		{ "CSV\n10\n", "Invalid file format, expected WAC in line 1." },
		{ "WAC\nten\n", "Error reading number of header lines from line 2." },
		{ "WAC\n12\nDresden\ncomment\n", "Expected header lines (offset) 12, but got an error reading line #5." },
		{ "WAC\n10\nD\nc\n13.7\n51\n112\n1\n1\n8760\n3\n", "Error reading last header line with table captions." },
	};
	for (const TextCase & t : texts) {
		ClimateDataLoader l;
		WTX_EXPECT_EXCEPTION(l.readClimateDataWAC(dir.write("x.wac", t.text), false), {
			EXPECT_EQ(ex.messageStack().front().m_message, t.message);
		});
	}
}


TEST(WeatherFilesWAC, BrokenDataLinesAreRefused) {
	ScratchDir dir;
	WACOptions o;
	o.modify = [](std::size_t j, std::vector<std::string> & f) { if (j == 9) f.pop_back(); };
	ClimateDataLoader l;
	WTX_EXPECT_EXCEPTION(l.readClimateDataWAC(dir.write("cols.wac", wacText(o)), false), {
		EXPECT_EQ(ex.messageStack().front().m_message, "Error reading data line #10 (total line #22); not enough columns "
													   "(expected 5 columns, got 4 columns)!");
	});
	// The line is left with two blanks only. The reader treats it as empty rather than as a line
	// with too few columns.
	o.modify = [](std::size_t j, std::vector<std::string> & f) { if (j == 4) f.assign(1, "  "); };
	WTX_EXPECT_EXCEPTION(l.readClimateDataWAC(dir.write("empty.wac", wacText(o)), false), {
		EXPECT_EQ(ex.messageStack().front().m_message, "Missing data, empty line encountered in data line #5 "
													   "(total line #17), expected 8760 lines of data.");
	});
	// the file ends early
	WACOptions shortFile;
	shortFile.timeStep = "1";
	std::string text = wacText(shortFile);
	// Halves the text and then cuts back to the last line end. The last remaining line is thus
	// complete, and the error comes from the line that is absent, not from a torn number.
	text.resize(text.size()/2);
	text.resize(text.rfind('\n') + 1);
	// The line number depends on the length of the generated text, so only the start of the
	// message is compared: rfind with position 0 returns 0 exactly when the message begins with
	// it.
	WTX_EXPECT_EXCEPTION(l.readClimateDataWAC(dir.write("short.wac", text), false), {
		EXPECT_EQ(ex.messageStack().front().m_message.rfind("Error reading data line #", 0), 0u);
	});
}


// *** Test reference year ***

TEST(WeatherFilesTRY, ReadsHeaderAndSeries) {
	ScratchDir dir;
	ClimateDataLoader l;
	// The reader takes no year from this file form; the preset value must survive a full read.
	l.m_startYear = 1999;
	l.readClimateData(dir.write("TRY2015_Dresden.dat", datText(8760)), false);
	double lon, lat;
	// The header gives the place as Lambert easting and northing. The test converts the same two
	// numbers with the library function and expects exactly that longitude and latitude.
	ZEK::lambertConformalConicToGeographic(4201500, 2778500, lon, lat);
	EXPECT_DOUBLE_EQ(l.m_longitudeInDeg, lon);
	EXPECT_DOUBLE_EQ(l.m_latitudeInDeg, lat);
	EXPECT_DOUBLE_EQ(l.m_elevation, 112);
	// City, comment, country, source and time zone are fixed entries of the reader; the generated
	// text contains none of them.
	EXPECT_EQ(l.m_city, "BBSR");
	EXPECT_EQ(l.m_comment, "Import from BBSR-Data");
	EXPECT_EQ(l.m_country, "Germany");
	EXPECT_EQ(l.m_source, "DWD/BBSR TRY 2017");
	EXPECT_EQ(l.m_timeZone, 1);
	EXPECT_EQ(l.m_startYear, 1999);
	for (std::size_t k : { 0u, 13u, 8759u }) {
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::Temperature][k], temperature(k));
		// The pressure is scaled by 100 in this form too, hence the tolerance.
		EXPECT_NEAR(l.m_data[ClimateDataLoader::AirPressure][k], pressure(k), 1e-6);
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::WindDirection][k], windDir(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::WindVelocity][k], windVel(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::RelativeHumidity][k], humidity(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::DiffuseRadiationHorizontal][k], diffuse(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::LongWaveCounterRadiation][k], longWave(k));
		EXPECT_DOUBLE_EQ(l.m_data[ClimateDataLoader::DirectRadiationNormal][k], expectedNormal(l, 3600.0*k + 1800, direct(k)));
		EXPECT_EQ(l.m_data[ClimateDataLoader::Rain][k], -9999);
		EXPECT_EQ(l.m_cloudCover[k], -9999);
	}
}


TEST(WeatherFilesTRY, BrokenFilesAreRefused) {
	struct Case { std::string text; std::string message; };
	// In the first case a blank line follows row 8000 and ten good rows come after it. The count
	// stays at 8000, so the data end at the blank line. The last case lacks the colon in its third
	// line.
	const Case cases[] = {
		{ datText(8000, "\n" + datText(10)), "Missing data, only got 8000 values, expected 8760 hourly values." },
		{ datText(5, "1 2 3\n"), "Invalid data line: 1 2 3, invalid number of columns (expected 17)." },
		{ "a\nb : 1\nc : 2\n", "Missing header lines.\n" },
		{ "a\nb : 1\nc : 2\nd : 3\nno stars\n", "Error reading last header line with ***." },
		{ "a\nb : 1\nc 2\nd : 3\n***\n", "Invalid header.\n" },
	};
	ScratchDir dir;
	for (const Case & c : cases) {
		ClimateDataLoader l;
		WTX_EXPECT_EXCEPTION(l.readClimateDataBBSRDat(dir.write("x.dat", c.text), false), {
			EXPECT_EQ(ex.messageStack().front().m_message, c.message);
			EXPECT_EQ(ex.messageStack().back().m_message, "Error reading file '" + dir.path("x.dat") + "'.");
			EXPECT_EQ(ex.messageStack().back().m_location, "[ClimateDataLoader::readClimateDataBBSRDat]");
		});
	}
}


TEST(WeatherFilesTRY, HeaderValues) {
	// The value is the number after the colon; blanks or tabs may surround it.
	EXPECT_EQ(ClimateDataLoader::valueFromParaString("Hoehenlage : 112 Meter"), 112);
	EXPECT_EQ(ClimateDataLoader::valueFromParaString("Rechtswert        :\t4201500.5 Meter"), 4201500.5);
	WTX_EXPECT_EXCEPTION(ClimateDataLoader::valueFromParaString("Hoehenlage 112"), {
		EXPECT_EQ(std::string(ex.what()), "Invalid header.\n");
		EXPECT_EQ(ex.messageStack().back().m_location, "[WTX::ClimateDataLoader::valueFromParaString]");
	});
	EXPECT_EQ(ClimateDataLoader::valueFromParaString("Hoehenlage : 112"), 112);
	// the value is wholly a number
	for (const char * line : { "Hoehenlage : hoch", "Hoehenlage : 112,5 Meter", "Hoehenlage : 112m", "Hoehenlage :" }) {
		WTX_EXPECT_EXCEPTION(ClimateDataLoader::valueFromParaString(line), {
			EXPECT_EQ(std::string(ex.what()), std::string("Invalid header line '") + line
					  + "', expected format <keyword> : <value> <unit>.\n");
		});
	}
}


// *** Line ends and header values of all text readers ***

namespace {

/*! The text with every line end (CR LF or LF) replaced by the given one. */
std::string withLineEnds(const std::string & text, const std::string & lineEnd) {
	std::string res;
	for (std::size_t i = 0; i < text.size(); ++i) {
		// Drops the CR of a CR LF pair, because the LF after it writes the new line end. Without
		// this, CR LF would turn into two line ends when lineEnd is CR.
		if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
			continue;
		if (text[i] == '\n')
			res += lineEnd;
		else
			res += text[i];
	}
	return res;
}

} // namespace


TEST(WeatherFiles, AllLineEndsReadAlike) {
	// files written on old Macintosh systems end their lines with CR only; the headers span
	// several lines, so they read only when the lines are split (data lines go the same way)
	ScratchDir dir;
	EPWOptions shortEPW;
	// One day is enough here: the files are read for their header only, and the full year is then
	// not demanded.
	shortEPW.rows = 24;
	ClimateDataLoader epw;
	epw.readClimateData(dir.write("cr.epw", withLineEnds(epwText(shortEPW), "\r")), true);
	EXPECT_EQ(epw.m_city, "Dresden");
	EXPECT_EQ(epw.m_comment, "Synthetic data\nsecond line");
	EXPECT_EQ(epw.m_timeZone, 1);
	ClimateDataLoader dat;
	dat.readClimateData(dir.write("cr.dat", withLineEnds(datText(2), "\r")), true);
	EXPECT_EQ(dat.m_elevation, 112);
	double lon, lat;
	ZEK::lambertConformalConicToGeographic(4201500, 2778500, lon, lat);
	EXPECT_DOUBLE_EQ(dat.m_latitudeInDeg, lat);

	// a short WAC file with all three forms gives the same data
	WACOptions wac;
	wac.timeStep = "0.5";
	wac.C = 48;
	wac.captions = { "TIME", "TA", "HREL", "ISDH", "ISD" };
	wac.startDate = "2015-06-01 00:00";
	ClimateDataLoader reference;
	reference.readClimateData(dir.write("lf.wac", wacText(wac)), false);
	for (const char * lineEnd : { "\r\n", "\r" }) {
		ClimateDataLoader l;
		l.readClimateData(dir.write("other.wac", withLineEnds(wacText(wac), lineEnd)), false);
		EXPECT_EQ(l.m_city, reference.m_city);
		// Exact equality is right here: the files hold the same number texts and differ in their
		// line ends alone.
		EXPECT_EQ(l.m_dataTimePoints, reference.m_dataTimePoints);
		for (int i = 0; i < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++i)
			EXPECT_EQ(l.m_data[i], reference.m_data[i]) << "component " << i;
	}
}


TEST(WeatherFiles, TimeZonesOutOfRangeAreReadErrors) {
	// outside the project's -12 to 14 h a number is refused by that rule (a WAC file counts values
	// above 12 h from the other side first); a text that is no hour at all by its own message
	// (the whole text must be one number: "1x" and a decimal comma are no 1 h); half and quarter
	// hours are refused as well: cut to whole hours they would put the sun 30 or 45 min off
	enum Verdict { Valid, NoHour, Comma, Missing, OutsideRule, Fraction };
	// timeZone is the number written in the text, before a WAC file counts it from the other side.
	// For texts that give no whole hour it is 0 and plays no part in the expected message.
	struct Case { std::string text; Verdict verdict; int timeZone; };
	// "12.0" is valid because its value is whole, though it has a decimal point. Numbers beyond 24
	// h, such as 24.5, get the general message, while 15 and -13 are hours that only the project's
	// rule excludes.
	const Case cases[] = {
		{ "1e300", NoHour, 0 }, { "-1e300", NoHour, 0 }, { "1.#IND", NoHour, 0 }, { "nan", NoHour, 0 },
		{ "inf", NoHour, 0 }, { "24.5", NoHour, 0 }, { "-24.5", NoHour, 0 }, { "one", NoHour, 0 },
		{ "1x", NoHour, 0 }, { "1 2", NoHour, 0 }, { "1,5", Comma, 0 }, { "", Missing, 0 },
		{ "-12", Valid, -12 }, { "-3.5", Fraction, 0 }, { "5.5", Fraction, 0 }, { "5.75", Fraction, 0 },
		{ "13.5", Fraction, 0 }, { "12.0", Valid, 12 }, { "12", Valid, 12 }, { "+2", Valid, 2 },
		{ "13", Valid, 13 }, { "14", Valid, 14 }, { "15", OutsideRule, 15 }, { "-13", OutsideRule, -13 },
	};
	const std::string RULE = ": outside -12 to 14 h.";
	// Builds the expected message for texts that give no usable hour; place is the part that
	// differs between the file forms. NoHour takes the last return. OutsideRule has a message of
	// its own and is handled by the callers.
	auto unreadable = [](Verdict v, const std::string & text, const std::string & place) {
		if (v == Missing)
			return "Missing time zone in " + place + ".";
		if (v == Comma)
			return "Invalid time zone '" + text + "' in " + place + ": not one number (with '.' as decimal point).";
		if (v == Fraction)
			return "Invalid time zone '" + text + "' in " + place + ": " + text + " h is no whole number of hours: "
					"the project takes whole-hour time zones.";
		return "Invalid time zone '" + text + "' in " + place + ".";
	};
	ScratchDir dir;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		// EPW: field 9 of line 1
		EPWOptions epw;
		epw.line1 = "LOCATION,Dresden,SN,DEU,TestSource,104880,51.05,13.74," + c.text + ",112.0";
		epw.rows = 0;
		const std::string epwPath = dir.write("z.epw", epwText(epw));
		ClimateDataLoader e;
		// "1,5" would become field 9 with the value 1 and field 10 with the value 5.
		if (c.verdict == Comma) {
			// a comma separates the fields of an EPW file: no time zone text of its own
		}
		else if (c.verdict == Valid) {
			e.readClimateData(epwPath, true);
			EXPECT_EQ(e.m_timeZone, c.timeZone);
		}
		else {
			// The rule's message names the field as well, the other messages name only the line.
			const std::string msg = c.verdict == OutsideRule
				? "Invalid time zone " + c.text + " in line 1, field 9 of climate data file '" + epwPath + "'" + RULE
				: unreadable(c.verdict, c.text, "line 1 of climate data file '" + epwPath + "'");
			WTX_EXPECT_EXCEPTION(e.readClimateData(epwPath, true), {
				EXPECT_EQ(ex.messageStack().front().m_message, msg);
				EXPECT_EQ(ex.messageStack().front().m_location, "[ClimateDataLoader::readClimateDataEPW]");
				EXPECT_TRUE(hasMessage(ex, "Error reading file '" + epwPath + "'."));
			});
		}

		// WAC: line 8, values above 12 h count from the other side
		WACOptions wac;
		wac.timeZone = c.text;
		wac.linesWritten = 0;
		const std::string wacPath = dir.write("z.wac", wacText(wac));
		ClimateDataLoader w;
		// 13, 14 and 15 become -11, -10 and -9, while -13 stays as it is.
		const int wacZone = c.timeZone > 12 ? c.timeZone - 24 : c.timeZone;
		// 15 is therefore valid in a WAC file although the other two forms refuse it. Of the cases
		// outside the rule, only -13 remains an error here.
		if (c.verdict == Valid || (c.verdict == OutsideRule && wacZone >= -12)) {
			w.readClimateData(wacPath, true);
			EXPECT_EQ(w.m_timeZone, wacZone);
		}
		else {
			const std::string msg = c.verdict == OutsideRule
				? "Invalid time zone " + c.text + " in line 8 of climate data file '" + wacPath + "'" + RULE
				: unreadable(c.verdict, c.text, "line 8 of climate data file '" + wacPath + "'");
			WTX_EXPECT_EXCEPTION(w.readClimateData(wacPath, true), {
				EXPECT_EQ(ex.messageStack().front().m_message, msg);
				EXPECT_TRUE(hasMessage(ex, "Error reading file '" + wacPath + "'."));
			});
		}

		// binary climate file: the TIMEZONE header entry
		const std::string c6bPath = dir.write("z.c6b", c6bImage({ "CITY=Dresden", "TIMEZONE=" + c.text },
			std::vector<std::vector<double> >(ClimateDataLoader::NUM_CLIMATE_COMPONENTS), {}));
		ClimateDataLoader b;
		// This form does not count from the other side: 13 and 14 are kept as they are and 15 is
		// refused. The comma case applies here, since the comma does not separate entries.
		if (c.verdict == Valid) {
			b.readClimateData(c6bPath, true);
			EXPECT_EQ(b.m_timeZone, c.timeZone);
		}
		else {
			const std::string msg = c.verdict == OutsideRule ? "Invalid time zone " + c.text + " in header line #2" + RULE
				: unreadable(c.verdict, c.text, "header line #2");
			WTX_EXPECT_EXCEPTION(b.readClimateData(c6bPath, true), {
				EXPECT_EQ(ex.messageStack().front().m_message, msg);
				EXPECT_EQ(ex.messageStack().front().m_location, "[ClimateDataLoader::readClimateDataZEK]");
				EXPECT_TRUE(hasMessage(ex, "Error reading file '" + c6bPath + "'."));
			});
		}
	}
}


// a WAC field beyond the range of a double is named with the shared wording, not as no number
TEST(WeatherFiles, WacNumbersBeyondTheDoubleRange) {
	// The smallest and largest powers of ten a double can hold are near 1e-324 and 1e308, so the
	// first two texts are well-formed numbers that do not fit. The third is no number at all and
	// gets the other wording.
	const struct { const char * elevation; const char * reason; } cases[] = {
		{ "1e-400", "'1e-400' is too close to zero to be held (it would be read as 0)." },
		{ "1e400", "'1e400' is not a finite number." },
		{ "1,5", "is not a number." },
	};
	ScratchDir dir;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.elevation);
		WACOptions wac;
		wac.linesWritten = 0;
		std::string text = wacText(wac);
		text.replace(text.find("112\televation"), 3, c.elevation);
		const std::string path = dir.write("s.wac", text);
		ClimateDataLoader w;
		// The message must name the line and the file and must end with the reason; what stands
		// between them is left open.
		WTX_EXPECT_EXCEPTION(w.readClimateData(path, true), {
			const std::string first = ex.messageStack().front().m_message;
			EXPECT_NE(first.find("line 7 of climate data file '" + path + "'"), std::string::npos) << first;
			EXPECT_EQ(first.substr(first.size() - std::strlen(c.reason)), c.reason) << first;
		});
	}
}


// The elevation a run takes as the construction's height keeps to the project's height range in
// every weather file form.
TEST(WeatherFiles, ElevationsOutsideTheHeightRangeAreReadErrors) {
	struct Case { std::string text; bool valid; };
	// The limits belong to the range: -500 and 9000 are valid, -501 and 9000.5 are not. 1e308 is a
	// finite number and so must be stopped by the range rather than by the number check.
	const Case cases[] = { { "112.0", true }, { "-500", true }, { "9000", true }, { "1e308", false },
						   { "9000.5", false }, { "-501", false } };
	ScratchDir dir;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		EPWOptions epw;
		epw.line1 = "LOCATION,Dresden,SN,DEU,TestSource,104880,51.05,13.74,1," + c.text;
		epw.rows = 0;
		const std::string epwPath = dir.write("e.epw", epwText(epw));
		ClimateDataLoader e;
		// ELEVATION takes the second header entry, as the expected "header line #2" requires.
		const std::string c6bPath = dir.write("e.c6b", c6bImage({ "CITY=Dresden", "ELEVATION=" + c.text },
			std::vector<std::vector<double> >(ClimateDataLoader::NUM_CLIMATE_COMPONENTS), {}));
		ClimateDataLoader b;
		if (c.valid) {
			e.readClimateData(epwPath, true);
			EXPECT_DOUBLE_EQ(e.m_elevation, std::stod(c.text));
			b.readClimateData(c6bPath, true);
			EXPECT_DOUBLE_EQ(b.m_elevation, std::stod(c.text));
			continue;
		}
		// Only the end of the message is searched for, with the place and the range, so the way
		// the value itself is printed does not matter.
		WTX_EXPECT_EXCEPTION(e.readClimateData(epwPath, true), {
			EXPECT_NE(ex.messageStack().front().m_message.find("in line 1, field 10 of climate data file '" + epwPath
				+ "': outside -500 to 9000 m."), std::string::npos) << ex.messageStack().front().m_message;
		});
		WTX_EXPECT_EXCEPTION(b.readClimateData(c6bPath, true), {
			EXPECT_NE(ex.messageStack().front().m_message.find("in header line #2: outside -500 to 9000 m."),
					  std::string::npos) << ex.messageStack().front().m_message;
		});
	}
}
