// Date texts and time differences of ZEK::Time, as the editor's dialogs and tables use them.

#include <ZEK/Time.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include <ZEK/Exception.h>

namespace ZEK {

Time Time::fromDateTimeString(const std::string & text) {
	std::string s(text);
	std::replace(s.begin(), s.end(), ':', ' ');
	std::replace(s.begin(), s.end(), '.', ' ');
	std::istringstream in(s);
	in.imbue(std::locale::classic());
	int day, month, year, hour, minute, second;
	if (!(in >> day >> month >> year >> hour >> minute >> second))
		return Time();
	// a day or a time that does not exist is no date: it would be carried into the next month,
	// day or hour ("31.02." became 03.03.); the years have 365 days
	if (month < 1 || month > 12 || day < 1 || day > static_cast<int>(SECONDS_PER_MONTH[month - 1]/86400)
		|| hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
	{
		return Time();
	}
	Time t;
	try {
		// day and month of 0 wrap around to huge indexes and are refused by set()
		t.set(year, static_cast<unsigned int>(month - 1), static_cast<unsigned int>(day - 1),
			  hour*3600.0 + minute*60.0 + second);
	}
	catch (Exception &) {
		return Time();
	}
	return t;
}


std::string Time::toFullDateTimeString(char separator) const {
	int year = m_year;
	double secs = m_secondsOfYear;
	unsigned int month = 0;
	splitYearAndMonth(year, secs, month);
	double days = std::floor(secs / 86400.0);
	if (!(days >= 0 && days < 1e6))
		days = 0; // negative or not-a-number seconds: keep the text readable
	const int day = static_cast<int>(days) + 1;
	Time timeOfDay(0, 0);
	timeOfDay.m_secondsOfYear = secs - days*86400.0;

	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	strm << std::setfill('0')
		 << std::setw(2) << day << separator
		 << std::setw(2) << month + 1 << separator
		 << std::internal << std::setw(4) << year << std::right << ' '
		 << timeOfDay.timeOfDayString();
	return strm.str();
}


Time & Time::operator-=(const Time & other) {
	// a duration from or to an unset Time is no duration
	if (!isValid() || !other.isValid()) {
		*this = Time();
		return *this;
	}
	double secs = m_secondsOfYear + double(m_year - other.m_year)*SECONDS_PER_YEAR - other.m_secondsOfYear;
	if (!(secs >= 0)) {
		*this = Time();
		return *this;
	}
	m_year = 0;
	// a duration of exactly one year stays in year 0
	if (secs > SECONDS_PER_YEAR && secs < 1e9*SECONDS_PER_YEAR) {
		const double years = std::floor(secs / SECONDS_PER_YEAR);
		m_year = static_cast<int>(years);
		secs -= years*SECONDS_PER_YEAR;
		if (secs == 0) {
			// a whole number of years keeps the last year in the seconds
			--m_year;
			secs = SECONDS_PER_YEAR;
		}
	}
	m_secondsOfYear = secs;
	return *this;
}

} // namespace ZEK
