// Readers of the text weather file formats of ClimateDataLoader: EPW, WAC and the DWD/BBSR
// test reference year.

#include <WTX/ClimateDataLoader.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <utility>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/Lambert.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Time.h>

#include <WTX/SolarRadiationModel.h>

#include "WholeNumber.h"

namespace WTX {

namespace {

/*! Degrees to rad. */
const double DEG2RAD = 0.01745329252;

/*! The number of a field (blanks around it allowed); a field that is not wholly a number ("1,5",
	"1.5abc") is refused, naming its place in the file. */
double fieldValue(const std::string & field, const std::string & place, const ZEK::Path & fname,
				  const char * functionId)
{
	// Works on the trimmed text, so the message quotes the field without the blanks around it.
	const std::string text = ZEK::trimmed(field, " \t\r");
	double value = 0;
	if (!wholeDouble(text, value))
		throw ZEK::Exception(notANumberText(text, ZEK::MessageFormatter("in %1 of climate data file '%2'")
											.arg(place).arg(fname).str()), functionId);
	return value;
}

/*! As above, with the place text made by placeText() only for a field that is refused: a data
	line's fields are read some 80000 times a year. */
template <typename PlaceText, typename = decltype(std::declval<const PlaceText &>()())>
double fieldValue(const std::string & field, const PlaceText & placeText, const ZEK::Path & fname,
				  const char * functionId)
{
	const std::string text = ZEK::trimmed(field, " \t\r");
	double value = 0;
	if (!wholeDouble(text, value))
		return fieldValue(text, std::string(placeText()), fname, functionId);
	return value;
}

/*! The value, or -9999 when it lies within 1e-10 of the format's missing-value marker. */
double withMissingMarker(double value, double marker) {
	// The tolerance allows for rounding of the parsed number: with marker 99.9 a field "99.9"
	// becomes -9999, while 99.8 stays a temperature.
	if (value >= marker - 1e-10 && value <= marker + 1e-10)
		return ClimateDataLoader::MISSING_VALUE;
	return value;
}

/*! The value times the factor of its unit; a missing value stays missing whatever the factor. */
double scaled(double value, double factor) {
	// Without this test a missing pressure of -9999 would turn into -999900 with factor 100 and
	// could pass for a number.
	return isMissingClimateValue(value) ? ClimateDataLoader::MISSING_VALUE : value*factor;
}

/*! The text is the 29 February of a leap year in the format (the calendar of the model has 365 days). */
bool isLeapDay(const std::string & text, const std::vector<int> & format) {
	const ZEK::Time leap = ZEK::Time::fromDateTimeFormat(text, format, true);
	// Unreadable text is simply no leap day; readWAC() parses it again and reports it there.
	if (!leap.isValid())
		return false;
	// January and the first 28 days of February make 59 days, so 29 February runs from 5097600 s
	// up to, but not including, 5184000 s after the start of the year.
	const double secondsOfYear = ZEK::Time(leap.m_year, 0).secondsTo(leap);
	return secondsOfYear >= 59*86400.0 && secondsOfYear < 60*86400.0;
}

/*! Text of a WAC header line before the first tab, trimmed. */
std::string wacHeaderValue(const std::string & line) {
	// Header lines may carry an explanation after a tab: "8760\tnumber of values" gives "8760".
	// Without a tab the whole line is taken.
	return ZEK::trimmed(line.substr(0, line.find('\t')));
}

/*! An EPW data field read into a component. */
struct EPWField {
	// Messages count fields from 1, so they add 1 to this index.
	unsigned int	field;		///< counted from 0
	// Index of the series in m_data that takes the value.
	unsigned int	component;
	// Compared with the number as it stands in the file, before the value is checked.
	double			marker;		///< the missing-value marker
	const char *	name;
};

/*! The EPW data fields read into components. */
const EPWField EPW_FIELDS[] = {
	{ 6, ClimateDataLoader::Temperature, 99.9, "dry bulb temperature" },
	{ 8, ClimateDataLoader::RelativeHumidity, 999, "relative humidity" },
	{ 9, ClimateDataLoader::AirPressure, 999999, "atmospheric station pressure" },
	{ 12, ClimateDataLoader::LongWaveCounterRadiation, 9999, "horizontal infrared radiation" },
	{ 14, ClimateDataLoader::DirectRadiationNormal, 9999, "direct normal radiation" },
	{ 15, ClimateDataLoader::DiffuseRadiationHorizontal, 9999, "diffuse horizontal radiation" },
	{ 20, ClimateDataLoader::WindDirection, 999, "wind direction" },
	{ 21, ClimateDataLoader::WindVelocity, 999, "wind speed" }
};

/*! A column of the test reference year read into a component. */
struct DatColumn {
	unsigned int	column;		///< counted from 0
	unsigned int	component;
	// Applied before the value is checked; a pressure of 1013 becomes 101300 with factor 100.
	double			factor;		///< to the loader's unit
	const char *	name;		///< the caption of the format
};

/*! The columns of the test reference year read into components. */
const DatColumn DAT_COLUMNS[] = {
	{ 5, ClimateDataLoader::Temperature, 1, "t" },
	{ 6, ClimateDataLoader::AirPressure, 100, "p" },
	{ 7, ClimateDataLoader::WindDirection, 1, "WR" },
	{ 8, ClimateDataLoader::WindVelocity, 1, "WG" },
	{ 11, ClimateDataLoader::RelativeHumidity, 1, "RF" },
	{ 12, ClimateDataLoader::DirectRadiationNormal, 1, "B" },
	{ 13, ClimateDataLoader::DiffuseRadiationHorizontal, 1, "D" },
	{ 14, ClimateDataLoader::LongWaveCounterRadiation, 1, "A" }
};

/*! Roles of the WAC columns. */
enum WACColumn {
	// The roles index the array column[] in readWAC(), which has NUM_WAC_COLUMNS entries; that
	// enumerator must therefore stay last.
	WAC_TA, WAC_HREL, WAC_ISDH, WAC_ISGH, WAC_ISD, WAC_WD, WAC_WS, WAC_ILAH, WAC_PSTA, WAC_RN, WAC_TIME,
	NUM_WAC_COLUMNS
};

} // namespace


void ClimateDataLoader::readClimateTextLines(const ZEK::Path & fname, std::vector<std::string> & lines,
											 const char * functionId)
{
	// Tested before opening, so that something other than a regular file gets its own message.
	// Both failures throw under the caller's function name.
	if (isOtherThanRegularFile(fname))
		throw ZEK::Exception(ZEK::MessageFormatter("Climate data file '%1' cannot be opened: it is not a regular file.")
							 .arg(fname), functionId);
	if (!readTextLines(fname, lines))
		throw ZEK::Exception(ZEK::MessageFormatter("Climate data file '%1' does not exist or is not accessible.")
							 .arg(fname), functionId);
}


// Replaces horizontal direct radiation by normal direct radiation in place, so it may run only
// once per data set, and only after location, time zone, values and any time points are set. The
// WAC and test reference year readers call it; EPW files already hold normal radiation.
void ClimateDataLoader::convertDirectRadiationToNormal() {
	SolarRadiationModel radModel;
	radModel.m_sunPosition.m_latitude = m_latitudeInDeg*DEG2RAD;
	radModel.m_sunPosition.m_longitude = m_longitudeInDeg*DEG2RAD;
	radModel.m_climateDataLoader.m_timeZone = m_timeZone;
	std::vector<double> & direct = m_data[DirectRadiationNormal];
	for (std::size_t j = 0; j < direct.size(); ++j) {
		// a missing value stays missing instead of being scaled into a number
		if (isMissingClimateValue(direct[j]))
			continue;
		// Without time points the values are hourly and the sun is taken at the middle of the
		// hour: value 0 at 1800 s, value 12 at 45000 s, which is 12:30.
		const double t = m_dataTimePoints.empty() ? 3600.0*j + 1800 : m_dataTimePoints[j];
		double normal = 0;
		radModel.convertHorizontalToNormalRadiation(t, direct[j], normal);
		direct[j] = normal;
	}
}


// *** EPW ***

void ClimateDataLoader::readClimateDataEPW(const ZEK::Path & fname, bool headerOnly) {
	// Wraps what readEPW() throws in an exception naming the file, since many of its messages give
	// only the line.
	try {
		readEPW(fname, headerOnly);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading file '%1'.").arg(fname),
							 "[ClimateDataLoader::readClimateDataEPW]");
	}
}


// Reads and checks the header first, then up to 8760 hours of data. With headerOnly it returns
// before the series are touched, so data loaded earlier remain.
void ClimateDataLoader::readEPW(const ZEK::Path & fname, bool headerOnly) {
	const char * const FUNC_ID = "[ClimateDataLoader::readClimateDataEPW]";
	std::vector<std::string> lines;
	readClimateTextLines(fname, lines, FUNC_ID);

	if (lines.empty())
		throw ZEK::Exception("Error reading line 1.", FUNC_ID);
	std::vector<std::string> tokens;
	ZEK::explodeCSVLine(ZEK::trimmed(lines[0]), tokens);
	// Fields up to index 9 are read below.
	if (tokens.size() < 10)
		throw ZEK::Exception("Error reading line 1, bad format.", FUNC_ID);
	m_city = tokens[1];
	m_country = tokens[3];
	m_source = tokens[4];
	m_wmoCode = tokens[5];
	m_latitudeInDeg = fieldValue(tokens[6], "line 1, field 7 (latitude)", fname, FUNC_ID);
	m_longitudeInDeg = fieldValue(tokens[7], "line 1, field 8 (longitude)", fname, FUNC_ID);
	checkLocation(m_latitudeInDeg, true, "line 1, field 7", fname, FUNC_ID);
	checkLocation(m_longitudeInDeg, false, "line 1, field 8", fname, FUNC_ID);
	// Messages count fields from 1, the tokens from 0: tokens[8] is field 9.
	m_timeZone = wholeHourTimeZone(tokens[8], "line 1", fname, FUNC_ID);
	checkTimeZone(m_timeZone, "line 1, field 9", fname, FUNC_ID);
	m_elevation = fieldValue(tokens[9], "line 1, field 10 (elevation)", fname, FUNC_ID);
	checkElevation(m_elevation, "line 1, field 10", fname, FUNC_ID);

	// lines 2 to 7 (index 1 to 6) must be there
	for (std::size_t i = 1; i < 7; ++i) {
		// Makes sure that the comment lines at index 5 and 6 can be read below.
		if (i >= lines.size())
			throw ZEK::Exception(ZEK::MessageFormatter("Error reading line %1.").arg(i + 1), FUNC_ID);
	}
	ZEK::explodeCSVLine(ZEK::trimmed(lines[5]), tokens);
	if (tokens.size() == 2)
		m_comment = ZEK::trimmed(tokens[1]);
	ZEK::explodeCSVLine(ZEK::trimmed(lines[6]), tokens);
	if (tokens.size() == 2) {
		const std::string text = ZEK::trimmed(tokens[1]);
		if (!text.empty())
			m_comment += "\n" + text;
	}
	std::size_t dataLine = 7;		// index of the first data line
	if (!tokens.empty() && tokens[0].find("COMMENTS") != std::string::npos) {
		if (lines.size() < 8)
			throw ZEK::Exception("Error reading line 8.", FUNC_ID);
		++dataLine;
	}
	if (headerOnly)
		return;

	// The loader may hold data from an earlier read; without clearing, the new values would be
	// appended to them.
	for (std::vector<double> & series : m_data)
		series.clear();
	m_cloudCover.clear();
	m_dataTimePoints.clear();
	m_leapDayValuesSkipped = 0;
	m_startYear = -9999;

	for (std::vector<double> & series : m_data)
		series.reserve(HOURS_PER_YEAR);
	m_cloudCover.reserve(HOURS_PER_YEAR);

	// One entry per component, starting with 0 and an empty text. It is passed to checkReadValue()
	// for every value and evaluated once after the loop, which avoids a message per value.
	std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> changes;
	unsigned int hour = 0;
	// Counts the hours stored, not the lines read: a skipped leap day line moves dataLine on but
	// not hour. Lines after the 8760th stored hour are not looked at.
	for (; hour < HOURS_PER_YEAR; ++dataLine) {
		if (dataLine >= lines.size())
			break;
		ZEK::explodeCSVLine(ZEK::trimmed(lines[dataLine]), tokens);
		// (a line of more fields, e.g. a decimal comma, would shift its values into other fields)
		if (tokens.size() != 35) {
			// A blank line ends the data; whether the year is complete is decided after the loop.
			if (ZEK::trimmed(lines[dataLine]).empty())
				break;
			throw ZEK::Exception(ZEK::MessageFormatter("Line #%1 holds %2 fields, an EPW data line has 35 (hour %3 of the year).")
								 .arg(static_cast<unsigned int>(dataLine + 1)).arg(static_cast<unsigned int>(tokens.size()))
								 .arg(hour), FUNC_ID);
		}
		// data of a leap year: the hours of 29 February are skipped so that the year stays aligned
		// date and hour wholly whole numbers ("7.5" or "+-5" are no month)
		int date[4];
		static const char * const DATE_NAMES[4] = { "year", "month", "day", "hour" };
		// Smallest and largest value allowed for each date field, in the order of DATE_NAMES. The
		// hour may be 0 as well as 24, so both ways of counting hours pass.
		static const int DATE_LIMITS[4][2] = { { -9999, 9999 }, { 1, 12 }, { 1, 31 }, { 0, 24 } };
		for (unsigned int k = 0; k < 4; ++k)
			date[k] = wholeField(tokens[k], DATE_LIMITS[k][0], DATE_LIMITS[k][1], ZEK::MessageFormatter("line %1, field %2 (%3)")
								 .arg(static_cast<unsigned int>(dataLine + 1)).arg(k + 1).arg(DATE_NAMES[k]).str(), fname, FUNC_ID);
		// Recognised by month and day alone, before anything is stored, so the series keep equal
		// lengths. A file of 8784 hours thus gives 8760 values and 24 skipped ones.
		if (date[1] == 2 && date[2] == 29) {
			++m_leapDayValuesSkipped;
			continue;
		}
		// The first stored hour sets the start year; the years of later lines are checked for
		// range but not compared with it.
		if (hour == 0)
			m_startYear = date[0];
		for (const EPWField & f : EPW_FIELDS) {
			// A function instead of a text: fieldValue() calls it only for a refused field, which
			// saves building a message for each of the many values.
			const auto place = [&]() { return ZEK::MessageFormatter("line %1, field %2 (%3)")
					.arg(static_cast<unsigned int>(dataLine + 1)).arg(f.field + 1).arg(f.name).str(); };
			// The marker is translated before the check; otherwise a missing value such as 999
			// would be judged as a measured one. The value is stored only after checkReadValue()
			// has had it.
			double v = withMissingMarker(fieldValue(tokens[f.field], place, fname, FUNC_ID), f.marker);
			checkReadValue(f.component, v, place, fname, FUNC_ID, changes);
			m_data[f.component].push_back(v);
		}
		// Sky cover has its own series outside the components, so it does not go through
		// checkReadValue(); its marker is 99.
		m_cloudCover.push_back(withMissingMarker(fieldValue(tokens[22], [&]() { return ZEK::MessageFormatter("line %1, field 23 "
			"(total sky cover)").arg(static_cast<unsigned int>(dataLine + 1)).str(); }, fname, FUNC_ID), 99));
		++hour;
	}
	if (hour < HOURS_PER_YEAR)
		throw ZEK::Exception(ZEK::MessageFormatter("The file holds %1 hours of data, an EPW file must hold a whole "
												   "year of 8760 hours.").arg(hour), FUNC_ID);

	reportChangedValues(changes, fname, FUNC_ID);

	// This reader takes no rain from the file; the series is filled with missing values so that it
	// is as long as the others.
	m_data[Rain].assign(HOURS_PER_YEAR, MISSING_VALUE);
	checkDataQuality();
}


// *** WAC ***

void ClimateDataLoader::readClimateDataWAC(const ZEK::Path & fname, bool headerOnly) {
	try {
		readWAC(fname, headerOnly);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading file '%1'.").arg(fname),
							 "[ClimateDataLoader::readClimateDataWAC]");
	}
}


// Works in three stages: the numbered header lines, the captions that assign columns to roles, and
// C data lines of K columns each. Files of 8760 hourly values are stored without time points, all
// others with them.
void ClimateDataLoader::readWAC(const ZEK::Path & fname, bool headerOnly) {
	const char * const FUNC_ID = "[ClimateDataLoader::readClimateDataWAC]";
	std::vector<std::string> lines;
	readClimateTextLines(fname, lines, FUNC_ID);

	if (lines.empty())
		throw ZEK::Exception("Error reading line 1.", FUNC_ID);
	if (lines[0].find("WAC") == std::string::npos)
		throw ZEK::Exception("Invalid file format, expected WAC in line 1.", FUNC_ID);

	int N = 0;
	try {
		if (lines.size() < 2)
			throw ZEK::Exception("Missing line 2.", FUNC_ID);
		// A 64-bit number is read first and limited, so the cast to int cannot overflow. Each
		// failure in this block ends in the one message of the catch below, which is why the text
		// thrown here is empty.
		std::int64_t n = 0;
		// wholly a whole number ("10.5" is none), a comment after a tab allowed as in the other header lines
		if (!wholeInt(wacHeaderValue(lines[1]), n) || n < 0 || n > 1000000)
			throw ZEK::Exception("", FUNC_ID);
		N = static_cast<int>(n);
	}
	catch (ZEK::Exception &) {
		throw ZEK::Exception("Error reading number of header lines from line 2.", FUNC_ID);
	}

	// header lines 3 to N+1
	if (N > 1 && lines.size() < static_cast<std::size_t>(N) + 1)
		throw ZEK::Exception(ZEK::MessageFormatter("Expected header lines (offset) %1, but got an error reading line #%2.")
							 .arg(N).arg(static_cast<unsigned int>(lines.size() + 1)), FUNC_ID);
	// With N at least 10 and the length test above, the file has at least 11 lines, so the header
	// lines up to index 10 used below exist.
	if (N < 10)
		throw ZEK::Exception("Missing header lines, expected at least 9 lines.", FUNC_ID);

	m_city = ZEK::trimmed(lines[2]);
	m_comment = lines[3];
	// The longitude comes before the latitude here, the reverse of an EPW header.
	m_longitudeInDeg = fieldValue(wacHeaderValue(lines[4]), "line 5", fname, FUNC_ID);
	m_latitudeInDeg = fieldValue(wacHeaderValue(lines[5]), "line 6", fname, FUNC_ID);
	checkLocation(m_longitudeInDeg, false, "line 5", fname, FUNC_ID);
	checkLocation(m_latitudeInDeg, true, "line 6", fname, FUNC_ID);
	m_elevation = fieldValue(wacHeaderValue(lines[6]), "line 7", fname, FUNC_ID);
	checkElevation(m_elevation, "line 7", fname, FUNC_ID);
	m_timeZone = wholeHourTimeZone(wacHeaderValue(lines[7]), "line 8", fname, FUNC_ID);
	// Zones above 12 are folded to negative ones before the check: 23 becomes -1 and 19 becomes
	// -5.
	if (m_timeZone > 12)
		m_timeZone -= 24;
	checkTimeZone(m_timeZone, "line 8", fname, FUNC_ID);
	const double timeStep = fieldValue(wacHeaderValue(lines[8]), "line 9", fname, FUNC_ID);
	const unsigned int C = static_cast<unsigned int>(wholeField(wacHeaderValue(lines[9]), 0, 100000000, "line 10 (number of values)",
																fname, FUNC_ID));
	const int K = wholeField(wacHeaderValue(lines[10]), 0, 10000, "line 11 (number of columns)", fname, FUNC_ID);

	// caption line (file line N+2)
	const std::size_t captionLine = static_cast<std::size_t>(N) + 1;
	if (captionLine >= lines.size())
		throw ZEK::Exception("Error reading last header line with table captions.", FUNC_ID);
	std::vector<std::string> captions;
	ZEK::explodeWithFlags(lines[captionLine], captions, "\t", ZEK::EF_TrimTokens);

	// "WS" and "WV" are two captions of the same role.
	static const std::map<std::string, int> CAPTIONS = {
		{ "TA", WAC_TA }, { "HREL", WAC_HREL }, { "ISDH", WAC_ISDH }, { "ISGH", WAC_ISGH }, { "ISD", WAC_ISD },
		{ "WD", WAC_WD }, { "WS", WAC_WS }, { "WV", WAC_WS }, { "ILAH", WAC_ILAH }, { "PSTA", WAC_PSTA },
		{ "RN", WAC_RN }, { "TIME", WAC_TIME }
	};
	int column[NUM_WAC_COLUMNS];
	// A role stays at -1 when no caption names it. This is tested below for the required columns
	// and in valueOf() for the optional ones.
	std::fill(column, column + NUM_WAC_COLUMNS, -1);
	for (std::size_t i = 0; i < captions.size(); ++i) {
		const std::map<std::string, int>::const_iterator it = CAPTIONS.find(captions[i]);
		if (it == CAPTIONS.end())
			continue;
		// every column read must lie within the declared columns of each data line
		if (static_cast<int>(i) >= K)
			throw ZEK::Exception(ZEK::MessageFormatter("Column '%1' is column #%2, but only %3 columns are declared in line 11.")
								 .arg(captions[i]).arg(static_cast<unsigned int>(i + 1)).arg(K), FUNC_ID);
		// If two captions name the same role, the later column is used.
		column[it->second] = static_cast<int>(i);
	}
	if (static_cast<int>(captions.size()) < K)
		throw ZEK::Exception(ZEK::MessageFormatter("Caption line declares only %1 columns, but %2 columns are declared in line 11.")
							 .arg(static_cast<unsigned int>(captions.size())).arg(K), FUNC_ID);

	const bool hasTime = column[WAC_TIME] != -1;
	// Without times the position of a value is its only time information, which works just for a
	// whole year of hourly values.
	if (!hasTime && !(C == HOURS_PER_YEAR && timeStep == 1))
		throw ZEK::Exception("WAC files without time column must be annual climate data files with 8760 values "
							 "spaced at 1 h time difference.", FUNC_ID);
	const bool hasGlobal = column[WAC_ISGH] != -1;
	if (hasGlobal) {
		if (column[WAC_ISD] == -1)
			throw ZEK::Exception("Diffuse radiation is required to split global radiation into direct radiation component!", FUNC_ID);
		// Global radiation takes the place of the direct radiation, even if the file has both
		// columns; the diffuse part is subtracted once a data line has been read.
		column[WAC_ISDH] = column[WAC_ISGH];
	}
	else if (column[WAC_ISDH] == -1) {
		throw ZEK::Exception("Missing direct radiation or global radiation, either must be present!", FUNC_ID);
	}
	static const char * const REQUIRED[] = { "TA", "HREL", "ISD" };
	static const int REQUIRED_COLUMN[] = { WAC_TA, WAC_HREL, WAC_ISD };
	for (unsigned int r = 0; r < 3; ++r) {
		if (column[REQUIRED_COLUMN[r]] == -1)
			throw ZEK::Exception(ZEK::MessageFormatter("Missing required column '%1', the columns TA, HREL and ISD must be present.")
								 .arg(REQUIRED[r]), FUNC_ID);
	}
	// Returning only here means that a header-only read also refuses files with missing or
	// undeclared columns.
	if (headerOnly)
		return;

	// never reserve more than the file can hold
	const std::size_t firstDataLine = captionLine + 1;
	// C comes from the header and may be as large as 100000000, so memory is reserved for no more
	// values than there are lines left.
	const std::size_t available = lines.size() > firstDataLine ? lines.size() - firstDataLine : 0;
	for (std::vector<double> & series : m_data) {
		series.clear();
		series.reserve(std::min<std::size_t>(C, available));
	}
	m_dataTimePoints.clear();
	m_leapDayValuesSkipped = 0;
	// In this mode a time column is certain to exist, because a file without one has passed the
	// test above only with C = 8760 and a step of 1. In the other mode m_dataTimePoints stays
	// empty, which convertDirectRadiationToNormal() takes as hourly data.
	const bool timePointMode = timeStep != 1 || C != HOURS_PER_YEAR;
	if (timePointMode)
		m_dataTimePoints.reserve(std::min<std::size_t>(C, available));
	const std::vector<int> timeFormat = ZEK::Time::parseDateTimeFormat("yyyy-MM-dd hh:mm");

	std::vector<std::string> fields;
	std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> changes;
	// C counts the lines of the file, including those of 29 February that are skipped, so fewer
	// than C values may be stored.
	for (unsigned int j = 0; j < C; ++j) {
		const unsigned int lineNo = j + 1;
		const std::size_t idx = firstDataLine + j;
		// the line of the file
		const unsigned int totalLineNo = static_cast<unsigned int>(idx + 1);
		// Index idx - 1 is at least the caption line and therefore exists, even if the first data
		// line is absent.
		if (idx >= lines.size())
			throw ZEK::Exception(ZEK::MessageFormatter("Error reading data line #%1 (total line #%2), last successfully read line was '%3'.")
								 .arg(lineNo).arg(totalLineNo).arg(lines[idx - 1]), FUNC_ID);
		const std::string line = ZEK::trimmed(lines[idx]);
		if (line.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Missing data, empty line encountered in data line #%1 (total line #%2), "
													   "expected %3 lines of data.").arg(lineNo).arg(totalLineNo).arg(C), FUNC_ID);
		ZEK::explodeWithFlags(line, fields, "\t", 0);
		// The column indexes were checked against K only, so each line must have exactly K fields
		// before they are used.
		if (static_cast<int>(fields.size()) != K)
			throw ZEK::Exception(ZEK::MessageFormatter("Error reading data line #%1 (total line #%2); not enough columns "
													   "(expected %3 columns, got %4 columns)!")
								 .arg(lineNo).arg(totalLineNo).arg(K).arg(static_cast<unsigned int>(fields.size())), FUNC_ID);

		if (timePointMode) {
			const std::string timeText = ZEK::trimmed(fields[column[WAC_TIME]]);
			// the model's years have 365 days: the values of 29 February are left out, the year
			// after it stays aligned with its calendar
			if (isLeapDay(timeText, timeFormat)) {
				// Leaves the loop body before a time point or value is stored, so all series and
				// the time points keep the same length.
				++m_leapDayValuesSkipped;
				continue;
			}
			const ZEK::Time time = ZEK::Time::fromDateTimeFormat(timeText, timeFormat, false);
			if (!time.isValid())
				throw ZEK::Exception(ZEK::MessageFormatter("Error parsing date/time entry in line #%1 (total line #%2)")
									 .arg(lineNo).arg(totalLineNo), FUNC_ID);
			// The first stored line fixes the start year, and each time is counted from the
			// beginning of that year. Example: 2 January 01:00 of the start year gives 90000 s.
			if (m_dataTimePoints.empty())
				m_startYear = time.m_year;
			const double tp = ZEK::Time(m_startYear, 0).secondsTo(time);
			// lookups by binary search need strictly increasing time points
			if (!m_dataTimePoints.empty() && tp <= m_dataTimePoints.back())
				throw ZEK::Exception(ZEK::MessageFormatter("Time points must be strictly increasing, invalid time point in "
														   "data line #%1 (total line #%2).").arg(lineNo).arg(totalLineNo), FUNC_ID);
			m_dataTimePoints.push_back(tp);
		}
		else if (j == 0) {
			if (!hasTime) {
				// Such a file names no year, so a fixed one is set.
				m_startYear = 2007;
			}
			else {
				// In hourly mode only the first line's time is read, and only its year is kept.
				// "2010-01-01 01:00" becomes "2010 01 01 01 00", from which four numbers are
				// taken.
				std::string dateText = ZEK::replaceSubstring(fields[column[WAC_TIME]], ":", " ", ZEK::RM_All);
				dateText = ZEK::replaceSubstring(dateText, "-", " ", ZEK::RM_All);
				std::istringstream strm(dateText);
				strm.imbue(std::locale::classic());
				int year, month, day, hour;
				if (!(strm >> year >> month >> day >> hour))
					throw ZEK::Exception(ZEK::MessageFormatter("Error parsing date/time entry in line #%1 (total line #%2)")
										 .arg(lineNo).arg(totalLineNo), FUNC_ID);
				m_startYear = year;
			}
		}

		// Gives the value of a role in the loader's unit, or the missing value if the file lacks
		// the column. A missing value is returned in that case too, so each series grows by one
		// per stored line.
		auto valueOf = [&](int role, double factor, unsigned int component) {
			if (column[role] == -1)
				return MISSING_VALUE;
			const auto place = [&]() { return ZEK::MessageFormatter("line %1, column '%2'")
					.arg(static_cast<unsigned int>(idx + 1)).arg(captions[static_cast<std::size_t>(column[role])]).str(); };
			// Scaled first, so that the check sees the value in the unit in which it is stored.
			double v = scaled(fieldValue(fields[column[role]], place, fname, FUNC_ID), factor);
			checkReadValue(component, v, place, fname, FUNC_ID, changes);
			return v;
		};
		m_data[Temperature].push_back(valueOf(WAC_TA, 1, Temperature));
		// The file gives humidity as a fraction: 0.8 is stored as 80.
		m_data[RelativeHumidity].push_back(valueOf(WAC_HREL, 100, RelativeHumidity));
		// Holds horizontal direct or global radiation for now; it becomes normal radiation only
		// after the loop.
		m_data[DirectRadiationNormal].push_back(valueOf(WAC_ISDH, 1, DirectRadiationNormal));
		m_data[DiffuseRadiationHorizontal].push_back(valueOf(WAC_ISD, 1, DiffuseRadiationHorizontal));
		m_data[WindDirection].push_back(valueOf(WAC_WD, 1, WindDirection));
		m_data[WindVelocity].push_back(valueOf(WAC_WS, 1, WindVelocity));
		m_data[LongWaveCounterRadiation].push_back(valueOf(WAC_ILAH, 1, LongWaveCounterRadiation));
		m_data[AirPressure].push_back(valueOf(WAC_PSTA, 100, AirPressure));
		m_data[Rain].push_back(valueOf(WAC_RN, 1, Rain));

		if (hasGlobal) {
			// Refers to the value just stored, so the subtraction changes the series itself:
			// global 500 and diffuse 200 leave 300.
			double & direct = m_data[DirectRadiationNormal].back();
			const double diffuse = m_data[DiffuseRadiationHorizontal].back();
			// the direct part of a global value is unknown when either value is missing
			if (isMissingClimateValue(direct) || isMissingClimateValue(diffuse))
				direct = MISSING_VALUE;
			else
				direct -= diffuse;
			// The missing value is negative as well and must not be taken for an error; global 150
			// with diffuse 200 is one.
			if (direct < 0 && !isMissingClimateValue(direct))
				throw ZEK::Exception(ZEK::MessageFormatter("Error in line #%1 (total line #%2): global radiation intensity "
														   "must not be smaller than diffuse radiation intensity!")
									 .arg(lineNo).arg(totalLineNo), FUNC_ID);
		}
	}
	if (m_leapDayValuesSkipped > 0)
		ZEK::postFormattedMessage(ZEK::MessageFormatter("%1 values of 29 February left out: the simulation's years have 365 days.")
						 .arg(m_leapDayValuesSkipped), ZEK::MessageType::Warning, FUNC_ID, 1);
	reportChangedValues(changes, fname, FUNC_ID);

	// Needs the complete series and time points and must come after the subtraction above, which
	// works on horizontal values. The quality check then sees the final data.
	convertDirectRadiationToNormal();
	checkDataQuality();
}


// *** DWD/BBSR test reference year ***

void ClimateDataLoader::readClimateDataBBSRDat(const ZEK::Path & fname, bool headerOnly) {
	try {
		readBBSRDat(fname, headerOnly);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading file '%1'.").arg(fname),
							 "[ClimateDataLoader::readClimateDataBBSRDat]");
	}
}


void ClimateDataLoader::readBBSRDat(const ZEK::Path & fname, bool headerOnly) {
	const char * const FUNC_ID = "[ClimateDataLoader::readClimateDataBBSRDat]";
	std::vector<std::string> lines;
	readClimateTextLines(fname, lines, FUNC_ID);

	if (lines.size() < 4)
		throw ZEK::Exception("Missing header lines.\n", FUNC_ID);
	const double easting = valueFromParaString(lines[1]);
	const double northing = valueFromParaString(lines[2]);
	m_elevation = valueFromParaString(lines[3]);
	checkElevation(m_elevation, "line 4", fname, FUNC_ID);
	// Sets longitude and latitude in that order from the projected coordinates; the checks can
	// follow only now, and their messages name both lines because each angle depends on both
	// coordinates.
	ZEK::lambertConformalConicToGeographic(easting, northing, m_longitudeInDeg, m_latitudeInDeg);
	checkLocation(m_latitudeInDeg, true, "lines 2 and 3 (Lambert coordinates)", fname, FUNC_ID);
	checkLocation(m_longitudeInDeg, false, "lines 2 and 3 (Lambert coordinates)", fname, FUNC_ID);
	m_city = "BBSR";
	m_comment = "Import from BBSR-Data";
	m_country = "Germany";
	m_source = "DWD/BBSR TRY 2017";
	m_timeZone = 1;

	std::size_t i = 4;
	// The header may vary in length; its end is recognised by "***" alone, searched from the fifth
	// line on.
	while (i < lines.size() && lines[i].find("***") == std::string::npos)
		++i;
	if (i >= lines.size())
		throw ZEK::Exception("Error reading last header line with ***.", FUNC_ID);
	if (headerOnly)
		return;

	for (std::vector<double> & series : m_data) {
		series.clear();
		series.reserve(HOURS_PER_YEAR);
	}
	// This reader takes no cloud cover from the file, so the whole year is set to missing.
	m_cloudCover.assign(HOURS_PER_YEAR, MISSING_VALUE);
	m_dataTimePoints.clear();

	std::vector<double> values;
	std::size_t count = 0;
	std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> changes;
	for (++i; i < lines.size(); ++i) {
		if (ZEK::trimmed(lines[i]).empty())
			break;
		// every blank-separated word wholly a number
		{
			std::vector<std::string> words;
			ZEK::explodeWithFlags(lines[i], words, " \t\r", 0);
			values.clear();
			// Every word is tested, also in columns that are not used, so a malformed number is
			// reported with its line and column.
			for (std::size_t w = 0; w < words.size(); ++w)
				values.push_back(fieldValue(words[w], [&]() { return ZEK::MessageFormatter("line %1, column %2")
											.arg(static_cast<unsigned int>(i + 1)).arg(static_cast<unsigned int>(w + 1)).str(); },
											fname, FUNC_ID));
		}
		// Must precede the access by DAT_COLUMNS below, whose largest index is 14.
		if (values.size() != 17)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid data line: %1, invalid number of columns (expected 17).")
								 .arg(lines[i]), FUNC_ID);
		for (const DatColumn & c : DAT_COLUMNS) {
			double v = scaled(values[c.column], c.factor);
			checkReadValue(c.component, v, [&]() { return ZEK::MessageFormatter("line %1, column %2 (%3)")
						   .arg(static_cast<unsigned int>(i + 1)).arg(c.column + 1).arg(c.name).str(); },
						   fname, FUNC_ID, changes);
			// Column "B" is stored as it stands in the series for normal radiation and is
			// converted after the loop.
			m_data[c.component].push_back(v);
		}
		m_data[Rain].push_back(MISSING_VALUE);
		++count;
	}
	// Both too few and too many lines are refused, unlike in readEPW(), which stops after 8760
	// hours. A file with 8784 hours is therefore not accepted.
	if (count != HOURS_PER_YEAR)
		throw ZEK::Exception(ZEK::MessageFormatter("Missing data, only got %1 values, expected 8760 hourly values.")
							 .arg(static_cast<unsigned int>(count)), FUNC_ID);
	reportChangedValues(changes, fname, FUNC_ID);

	// Relies on the location and time zone set from the header above, and on m_dataTimePoints
	// being empty, so that the values count as hourly.
	convertDirectRadiationToNormal();
	checkDataQuality();
}


// Reads one header line of the form keyword, colon, value, unit. The unit is neither checked nor
// converted.
double ClimateDataLoader::valueFromParaString(const std::string & line) {
	const char * const FUNC_ID = "[WTX::ClimateDataLoader::valueFromParaString]";
	const std::size_t pos = line.find(':');
	if (pos == std::string::npos)
		throw ZEK::Exception("Invalid header.\n", FUNC_ID);
	// the value is the first word after the colon, wholly a number ("4201500,5" is none)
	const std::string text = ZEK::trimmed(line.substr(pos + 1), " \t\r");
	double value = 0;
	// Cuts at the first blank or tab: "X: 4201500 m" gives "4201500". A line without a unit is
	// taken to its end.
	if (!wholeDouble(text.substr(0, text.find_first_of(" \t")), value))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid header line '%1', expected format <keyword> : <value> <unit>.\n")
							 .arg(line), FUNC_ID);
	return value;
}

} // namespace WTX
