#ifndef ODEKIT_StatisticsFormatH
#define ODEKIT_StatisticsFormatH

#include <iosfwd>
#include <string>

namespace ODEKIT {

/*! Posts a count line of the final statistics ("... =                          %1") with the
	count right-aligned in 8 characters, as a progress message with verbosity level 1. */
void postMetricsCountLine(const char * text, long long count, const char * location);

/*! Posts a time line of the final statistics ("... = %1 (%2 %%)  %3"): %1 the seconds as a
	duration in unit, right-aligned in 13 characters, %2 the share of totalSeconds in percent
	(fixed, 2 decimals, width 5), %3 the count right-aligned in 8 characters (left out when
	the text has no %3). */
void postMetricsTimeLine(const char * text, double seconds, double totalSeconds, const std::string & unit,
						 long long count, const char * location);

/*! Writes a statistics value right-aligned in width characters: fixed with the given decimals,
	or scientific with the given digits when scientific is true. A value that is not a number
	is written as "nan". The stream's format flags are restored afterwards. */
void writeStatisticsValue(std::ostream & out, double value, int width, bool scientific, int precision);

} // namespace ODEKIT

#endif // ODEKIT_StatisticsFormatH
