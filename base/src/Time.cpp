#include <ZEK/Time.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

namespace ZEK {

const unsigned int Time::SECONDS_PER_MONTH[12] = {
	2678400, 2419200, 2678400, 2592000, 2678400, 2592000,
	2678400, 2678400, 2592000, 2678400, 2592000, 2678400
};

const unsigned int Time::SECONDS_UNTIL_MONTH[12] = {
	0, 2678400, 5097600, 7776000, 10368000, 13046400,
	15638400, 18316800, 20995200, 23587200, 26265600, 28857600
};

namespace {

const double SECONDS_PER_DAY = 86400;

/*! Whole seconds of a time value as an unsigned 32-bit number.
	Values outside the 32-bit range wrap around as an integer conversion does;
	not-a-number gives 0 (a plain cast would be undefined for these values).
*/
std::uint32_t wholeSeconds(double seconds) {
	if (std::isnan(seconds))
		return 0;
	const double limit = 9.2e18;
	if (seconds >= limit)
		seconds = limit;
	else if (seconds <= -limit)
		seconds = -limit;
	return static_cast<std::uint32_t>(static_cast<std::int64_t>(seconds));
}

/*! A whole number as int; not-a-number gives 0, values beyond the int range are clamped
	(a plain cast would be undefined for these values).
*/
int clampedInt(double value) {
	if (std::isnan(value))
		return 0;
	if (value >= std::numeric_limits<int>::max())
		return std::numeric_limits<int>::max();
	if (value <= std::numeric_limits<int>::min())
		return std::numeric_limits<int>::min();
	return static_cast<int>(value);
}

/*! Stream with the classic locale, so that numbers never depend on the user's locale. */
struct ClassicStream : public std::ostringstream {
	ClassicStream() { imbue(std::locale::classic()); }
};

/*! Appends a count and its unit word; the word gets an "s" when the count is not 1 and a
	blank when it is, so that singular and plural take the same width.
*/
void appendCount(std::ostream & out, unsigned int count, int width, const char * word, bool plural) {
	out << std::setw(width) << count << word;
	if (plural)
		out << (count == 1 ? " " : "s");
}

/*! Reads n decimal digits at position pos; false for any other character or a short text. */
bool readDigits(const std::string & text, int pos, int n, int & value) {
	if (pos < 0 || static_cast<std::size_t>(pos) + n > text.size())
		return false;
	value = 0;
	for (int i = 0; i < n; ++i) {
		char c = text[pos + i];
		if (c < '0' || c > '9')
			return false;
		value = value*10 + (c - '0');
	}
	return true;
}

/*! Length of the run of character c that starts at pos. */
std::size_t runLength(const std::string & text, std::size_t pos, char c) {
	std::size_t n = 0;
	while (pos + n < text.size() && text[pos + n] == c)
		++n;
	return n;
}

} // namespace


Time::Time() :
	m_year(INVALID_YEAR),
	m_secondsOfYear(0)
{
}


Time::Time(int year, double secondsOfYear) :
	m_year(year),
	m_secondsOfYear(secondsOfYear)
{
	*this += 0;
}


Time & Time::operator+=(double seconds) {
	m_secondsOfYear += seconds;
	if (m_secondsOfYear < 0) {
		// move whole years out of the negative seconds in one step (no loop over years);
		// values beyond any calendar (and minus infinity) are left as they are
		double years = std::ceil(-m_secondsOfYear / SECONDS_PER_YEAR);
		if (!(years < 1e9))
			return *this;
		m_year -= static_cast<int>(years);
		m_secondsOfYear += years*SECONDS_PER_YEAR;
		// rounding may leave a tiny negative rest
		while (m_secondsOfYear < 0) {
			--m_year;
			m_secondsOfYear += SECONDS_PER_YEAR;
		}
	}
	return *this;
}


double Time::secondsTo(const Time & other) const {
	return (other.m_secondsOfYear - m_secondsOfYear) + double(other.m_year - m_year)*SECONDS_PER_YEAR;
}


void Time::set(int year, unsigned int month, unsigned int day, double seconds) {
	m_year = year;
	if (month > 11)
		throw Exception("Invalid month", "[Time::set]");
	if (day >= 32)
		throw Exception("Invalid day", "[Time::set]");
	if (seconds >= SECONDS_PER_DAY)
		throw Exception("Invalid seconds", "[Time::set]");
	m_secondsOfYear = SECONDS_UNTIL_MONTH[month] + day*SECONDS_PER_DAY + seconds;
}


std::string Time::timeOfDayString() const {
	std::uint32_t s = wholeSeconds(m_secondsOfYear) % 86400;
	ClassicStream strm;
	strm << std::setw(2) << std::setfill(' ') << s/3600 << ':'
		 << std::setw(2) << std::setfill('0') << (s % 3600)/60 << ':'
		 << std::setw(2) << std::setfill('0') << s % 60;
	return strm.str();
}


void Time::splitYearAndMonth(int & year, double & secs, unsigned int & month) {
	// carry whole years into the year (one step, also for long times; values beyond any
	// calendar are left as they are)
	if (secs >= SECONDS_PER_YEAR && secs < 1e9*SECONDS_PER_YEAR) {
		const double years = std::floor(secs / SECONDS_PER_YEAR);
		secs -= years*SECONDS_PER_YEAR;
		year += static_cast<int>(years);
		if (secs >= SECONDS_PER_YEAR) {
			secs -= SECONDS_PER_YEAR;
			++year;
		}
		else if (secs < 0) {
			secs += SECONDS_PER_YEAR;
			--year;
		}
	}
	month = 0;
	while (month < 11 && secs >= SECONDS_PER_MONTH[month]) {
		secs -= SECONDS_PER_MONTH[month];
		++month;
	}
}


std::string Time::toDateTimeString() const {
	int year = m_year;
	double secs = m_secondsOfYear;
	unsigned int month = 0;
	splitYearAndMonth(year, secs, month);
	int day = clampedInt(std::floor(secs / SECONDS_PER_DAY) + 1);
	Time timeOfDay(INVALID_YEAR, 0);
	timeOfDay.m_secondsOfYear = secs - (double(day) - 1)*SECONDS_PER_DAY;

	ClassicStream strm;
	strm << std::setfill('0')
		 << std::setw(2) << day << '.'
		 << std::setw(2) << month + 1 << '.'
		 << std::setw(2) << year % 100 << ' '
		 << timeOfDay.timeOfDayString();
	return strm.str();
}


std::string Time::toTOYFormat(int format) const {
	if (format < 0 || format > 4)
		throw Exception("Unsupported format flag.", "[Time::toTOYFormat]");

	const std::uint32_t S = wholeSeconds(m_secondsOfYear);
	const std::uint32_t days = S / 86400;
	const std::uint32_t hours = (S % 86400) / 3600;
	const std::uint32_t minutes = (S % 3600) / 60;
	const std::uint32_t seconds = S % 60;

	ClassicStream strm;
	strm << std::setfill(' ');
	if (format == 4) {
		strm << std::setw(3) << days << " d "
			 << std::setfill('0') << std::setw(2) << hours << ':'
			 << std::setw(2) << minutes << ':'
			 << std::setw(2) << seconds;
		return strm.str();
	}

	const bool words = (format == 0 || format == 1);
	// days, or years and the days of the rest
	if (format == 1 || format == 3) {
		const std::uint32_t years = S / SECONDS_PER_YEAR;
		const std::uint32_t restDays = (S % SECONDS_PER_YEAR) / 86400;
		if (years != 0)
			appendCount(strm, years, 4, words ? " year" : " a", words);
		if (restDays != 0)
			appendCount(strm, restDays, 4, words ? " day" : " d", words);
	}
	else if (days != 0) {
		appendCount(strm, days, 4, words ? " day" : " d", words);
	}

	const char * separator = words ? ", " : "  ";
	const char * lastSeparator = words ? " and " : "  ";
	if (hours != 0) {
		if (!strm.str().empty())
			strm << separator;
		appendCount(strm, hours, 2, words ? " hour" : " h", words);
	}
	if (minutes != 0) {
		if (!strm.str().empty())
			strm << separator;
		appendCount(strm, minutes, 2, words ? " minute" : " min", words);
	}
	if (seconds != 0) {
		if (!strm.str().empty())
			strm << lastSeparator;
		appendCount(strm, seconds, 2, words ? " second" : " s", words);
	}
	if (format == 0 && m_secondsOfYear > 0 && m_secondsOfYear < 1) {
		unsigned int ms = static_cast<unsigned int>(m_secondsOfYear*1000);
		appendCount(strm, ms, 3, " milli-second", true);
	}
	return strm.str();
}


std::string Time::dateRFC2822(const std::string & format) {
	std::time_t now = std::time(nullptr);
	std::tm local;
	if (localtime_r(&now, &local) == nullptr)
		throw Exception("Time is out of range, error calling std::localtime().", "[Time::dateRFC2822]");
	// conversions in the classic locale, so that day and month names are the English ones
	ClassicStream strm;
	strm << std::put_time(&local, format.empty() ? "%a, %d %b %Y %H:%M:%S %z" : format.c_str());
	std::string res = strm.str();
	// the text must fit into 80 characters (including the terminating zero), otherwise nothing
	if (res.size() >= 80)
		return std::string();
	return res;
}


std::string Time::formatDuration(double seconds) {
	ClassicStream strm;
	strm << std::fixed << std::setprecision(3) << std::right;
	if (seconds < 1)
		strm << std::setprecision(0) << std::setw(6) << seconds*1000 << " ms";
	else if (seconds < 60)
		strm << std::setw(6) << seconds << " s";
	else if (seconds < 3600)
		strm << std::setw(6) << seconds/60 << " min";
	else if (seconds < 86400)
		strm << std::setw(6) << seconds/3600 << " h";
	else if (seconds < SECONDS_PER_YEAR)
		strm << std::setw(6) << seconds/86400 << " d";
	else
		strm << std::setw(6) << seconds/SECONDS_PER_YEAR << " a";
	return strm.str();
}


std::string Time::formatDurationInUnit(double seconds, const std::string & unit) {
	const Unit source("s");
	const Unit target(unit);
	UnitList::instance().convert(source.id(), target.id(), seconds);
	ClassicStream strm;
	strm << std::fixed << std::setprecision(unit == "ms" ? 0 : 3) << std::right
		 << std::setw(7) << seconds << ' ' << unit;
	if (unit.size() < 3)
		strm << std::string(4 - unit.size(), ' ');
	return strm.str();
}


std::string Time::bestTimeUnit(double seconds) {
	if (seconds > 15552000)	return "a";
	if (seconds > 43200)	return "d";
	if (seconds > 1800)		return "h";
	if (seconds > 180)		return "min";
	if (seconds > 1)		return "s";
	return "ms";
}


std::vector<int> Time::parseDateTimeFormat(const std::string & format) {
	std::vector<int> pos(NUM_FT, -1);
	// the token letters of month to second, in the order they are tried
	const char letters[] = { 'M', 'd', 'h', 'm', 's' };
	const int tokens[] = { FT_MONTH, FT_DAY, FT_HOUR, FT_MINUTE, FT_SECOND };

	std::size_t i = 0;
	while (i < format.size()) {
		if (pos[FT_YEAR4] == -1 && pos[FT_YEAR2] == -1) {
			std::size_t n = runLength(format, i, 'y');
			if (n == 4)
				pos[FT_YEAR4] = static_cast<int>(i);
			else if (n == 2)
				pos[FT_YEAR2] = static_cast<int>(i);
			i += n;
		}
		for (unsigned int t = 0; t < 5; ++t) {
			if (pos[tokens[t]] != -1)
				continue;
			std::size_t n = runLength(format, i, letters[t]);
			if (n == 2)
				pos[tokens[t]] = static_cast<int>(i);
			i += n;
		}
		if (i < format.size())
			++i;
	}
	return pos;
}


Time Time::fromDateTimeFormat(const std::string & text, const std::vector<int> & formatPositions, bool leapYear) {
	if (formatPositions.size() < NUM_FT)
		return Time();

	// number of tokens and the text length that the tokens need
	unsigned int tokenCount = 0;
	int lastToken = -1;
	std::size_t needed = 0;
	for (int t = 0; t < NUM_FT; ++t) {
		int p = formatPositions[t];
		if (p < 0)
			continue;
		++tokenCount;
		lastToken = t;
		std::size_t end = static_cast<std::size_t>(p) + (t == FT_YEAR4 ? 4 : 2);
		if (end > needed)
			needed = end;
	}
	if (tokenCount == 0)
		return Time();

	int values[NUM_FT] = { 0, 0, 0, 0, 0, 0, 0 };
	if (text.size() < needed) {
		// a single short token is read from one digit
		if (tokenCount != 1 || lastToken == FT_YEAR4)
			return Time();
		if (!readDigits(text, formatPositions[lastToken], 1, values[lastToken]))
			return Time();
	}
	else {
		for (int t = 0; t < NUM_FT; ++t) {
			if (formatPositions[t] < 0)
				continue;
			if (!readDigits(text, formatPositions[t], t == FT_YEAR4 ? 4 : 2, values[t]))
				return Time();
		}
	}

	Time res;
	if (formatPositions[FT_YEAR4] >= 0)
		res.m_year = values[FT_YEAR4];
	else if (formatPositions[FT_YEAR2] >= 0)
		res.m_year = 2000 + values[FT_YEAR2];

	double secs = 0;
	// days in the month of the text (31 when the format has no month)
	unsigned int daysInMonth = 31;
	if (formatPositions[FT_MONTH] >= 0) {
		int month = values[FT_MONTH];
		// only calendar months are accepted; anything else is not a date
		if (month < 1 || month > 12)
			return Time();
		daysInMonth = SECONDS_PER_MONTH[month - 1]/86400;
		if (leapYear && month == 2)
			++daysInMonth;
		secs += SECONDS_UNTIL_MONTH[month - 1];
		if (leapYear && month >= 3)
			secs += SECONDS_PER_DAY;
	}
	if (formatPositions[FT_DAY] >= 0) {
		int day = values[FT_DAY];
		if (day < 1 || static_cast<unsigned int>(day) > daysInMonth)
			return Time();
		secs += (day - 1)*SECONDS_PER_DAY;
	}
	if (formatPositions[FT_HOUR] >= 0)
		secs += values[FT_HOUR]*3600.0;
	if (formatPositions[FT_MINUTE] >= 0)
		secs += values[FT_MINUTE]*60.0;
	if (formatPositions[FT_SECOND] >= 0)
		secs += values[FT_SECOND];
	res.m_secondsOfYear = secs;
	return res;
}

} // namespace ZEK
