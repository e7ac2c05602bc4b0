#ifndef ZEK_TimeH
#define ZEK_TimeH

#include <string>
#include <vector>

namespace ZEK {

/*! A point in time: a year and the seconds since the start of that year, in a calendar of
	365-day years (31,536,000 s per year, no leap days).
	The default-constructed Time is the invalid Time (year -1,000,000).
*/
class Time {
public:
	/*! Seconds of one year (365 days). */
	static const unsigned int SECONDS_PER_YEAR = 31536000;
	/*! Year that marks the invalid (unset) Time. */
	static const int INVALID_YEAR = -1000000;
	/*! Length of each month in seconds (January first). */
	static const unsigned int SECONDS_PER_MONTH[12];
	/*! Seconds from the start of the year to the start of each month. */
	static const unsigned int SECONDS_UNTIL_MONTH[12];

	/*! Positions of the date-time format tokens, as returned by parseDateTimeFormat(). */
	enum formatToken_t {
		FT_YEAR4,		///< yyyy
		FT_YEAR2,		///< yy
		FT_MONTH,		///< MM
		FT_DAY,			///< dd
		FT_HOUR,		///< hh
		FT_MINUTE,		///< mm
		FT_SECOND,		///< ss
		NUM_FT
	};

	/*! The invalid Time. */
	Time();
	/*! Time from year and seconds; negative seconds are moved into earlier years.
		Seconds of one year or more are not carried into the year.
	*/
	Time(int year, double secondsOfYear);

	/*! Adds seconds; negative seconds are moved into earlier years (no carry upwards). */
	Time & operator+=(double seconds);

	/*! Seconds from this Time to the other Time. */
	double secondsTo(const Time & other) const;

	/*! Sets the Time from year, month (0..11), day (0..31, 0 is the first of the month) and
		seconds within the day. Throws for a month above 11, a day of 32 or more and seconds of
		86400 or more; the year is stored in any case.
	*/
	void set(int year, unsigned int month, unsigned int day, double seconds);

	/*! True unless this is the invalid Time. */
	bool isValid() const { return m_year != INVALID_YEAR; }

	/*! Time of day as "hh:mm:ss", the hour padded with a blank below ten. */
	std::string timeOfDayString() const;
	/*! Date and time as "dd.MM.yy hh:mm:ss", the hour padded with a blank below ten. */
	std::string toDateTimeString() const;
	/*! The seconds of this Time (the year is not used) as a duration text.
		\param format 0 (words), 1 (words with years), 2 (short units), 3 (short units with
			years) or 4 ("ddd d hh:mm:ss"). Other values throw.
	*/
	std::string toTOYFormat(int format) const;

	/*! Current local date and time formatted with strftime conversions (English names),
		at most 80 characters; an empty format means "%a, %d %b %Y %H:%M:%S %z".
	*/
	static std::string dateRFC2822(const std::string & format);

	/*! Duration in the largest fitting unit: "ms", "s", "min", "h", "d" or "a". */
	static std::string formatDuration(double seconds);
	/*! Duration converted into the given time unit. */
	static std::string formatDurationInUnit(double seconds, const std::string & unit);
	/*! Name of the time unit that suits a duration in statistics columns. */
	static std::string bestTimeUnit(double seconds);

	/*! Positions of the tokens yyyy, yy, MM, dd, hh, mm and ss in a date-time format text
		(indexed by formatToken_t), -1 for an absent token.
	*/
	static std::vector<int> parseDateTimeFormat(const std::string & format);
	/*! Reads a Time from a date-time text with the token positions of parseDateTimeFormat().
		With leapYear set, months from March on start one day later.
		Returns the invalid Time when the text does not match; never throws.
	*/
	static Time fromDateTimeFormat(const std::string & text, const std::vector<int> & formatPositions, bool leapYear);

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! Reads "dd.MM.yyyy hh:mm:ss" (":" and "." are separators; day and month need not be
		padded). Returns the invalid Time when the text cannot be read or names a day or a time
		that does not exist: a month outside 1-12, a day past the month's length (the years have
		365 days: no 29 February), an hour outside 0-23, minutes or seconds outside 0-59. */
	static Time fromDateTimeString(const std::string & text);
	/*! Date and time as "dd.MM.yyyy hh:mm:ss" with the given date separator, the year with at
		least four digits and the hour padded with a blank below ten. */
	std::string toFullDateTimeString(char separator) const;
	/*! Makes this Time the duration from the other Time to it (year 0 and the seconds, whole
		years beyond the first carried into the year). A negative duration and an invalid
		operand give the invalid Time. */
	Time & operator-=(const Time & other);

	/*! Calendar year; INVALID_YEAR marks the invalid Time. */
	int		m_year;
	/*! Seconds since the start of the year; not limited to one year upwards. */
	double	m_secondsOfYear;

private:
	/*! Calendar parts of year and seconds for the date texts: whole years of seconds (one year up
		to 1e9 years) are carried into the year, then the whole months are taken off the seconds.
		Afterwards month is 0..11 and secs the seconds since the start of that month.
	*/
	static void splitYearAndMonth(int & year, double & secs, unsigned int & month);
};

} // namespace ZEK

#endif // ZEK_TimeH
