#ifndef WTX_WholeNumberH
#define WTX_WholeNumberH

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Path.h>
#include <ZEK/StringUtils.h>

#include <WTX/ClimateDataLoader.h>

namespace WTX {

/*! Skips an optional '+' that a stream would accept in front of a number: only in front of a digit
	or the decimal point, so that "+-5", "++5" or "+nan" stay no numbers. */
inline const char * skipPlus(const std::string & token) {
	const char * p = token.c_str();
	if (*p == '+' && ((p[1] >= '0' && p[1] <= '9') || p[1] == '.'))
		++p;
	return p;
}

/*! Reads the whole token as integer; false for any other text ("8760.5", "12abc"). */
inline bool wholeInt(const std::string & token, std::int64_t & value) {
	const char * first = skipPlus(token);
	const char * last = token.c_str() + token.size();
	const std::from_chars_result res = std::from_chars(first, last, value);
	return res.ec == std::errc() && res.ptr == last;
}

/*! " of climate data file '<fname>'", or nothing for a stream reader (its caller names the file). */
inline std::string inFileText(const ZEK::Path & fname) {
	return fname.str().empty() ? std::string() : ZEK::MessageFormatter(" of climate data file '%1'").arg(fname).str();
}

/*! The whole number of a field (blanks around it allowed) that must lie within [lo, hi]; any other
	text is refused, naming its place in the file. */
inline int wholeField(const std::string & field, int lo, int hi, const std::string & place,
					  const ZEK::Path & fname, const char * functionId)
{
	const std::string text = ZEK::trimmed(field, " \t\r");
	std::int64_t value = 0;
	if (!wholeInt(text, value))
		throw ZEK::Exception(ZEK::MessageFormatter("'%1' in %2%3 is not a whole number.")
							 .arg(text).arg(place).arg(inFileText(fname)), functionId);
	if (value < lo || value > hi)
		throw ZEK::Exception(ZEK::MessageFormatter("'%1' in %2%3 is outside %4 to %5.")
							 .arg(text).arg(place).arg(inFileText(fname)).arg(lo).arg(hi), functionId);
	return static_cast<int>(value);
}

/*! Refuses a latitude outside -90 to 90 Deg or a longitude outside -180 to 180 Deg (also a value that
	is not a finite number), naming the place in the file: the sun's position computed from it
	would be plainly wrong. */
inline void checkLocation(double value, bool latitude, const std::string & place, const ZEK::Path & fname,
						  const char * functionId)
{
	const int limit = latitude ? 90 : 180;
	if (std::isfinite(value) && value >= -limit && value <= limit)
		return;
	const std::string reason = std::isfinite(value)
			? ZEK::MessageFormatter("outside %1 to %2 Deg.").arg(-limit).arg(limit).str() : std::string("not a finite number.");
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid %1 %2 in %3%4: %5")
						 .arg(latitude ? "latitude" : "longitude").arg(value).arg(place).arg(inFileText(fname)).arg(reason), functionId);
}

/*! Refuses an elevation outside -500 to 9000 m (the project's range of a construction's height,
	which the run takes from the file) or one that is not a finite number, naming the place. */
inline void checkElevation(double value, const std::string & place, const ZEK::Path & fname, const char * functionId) {
	if (std::isfinite(value) && value >= -500 && value <= 9000)
		return;
	const std::string reason = std::isfinite(value) ? std::string("outside -500 to 9000 m.")
													: std::string("not a finite number.");
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid elevation %1 in %2%3: %4")
						 .arg(value).arg(place).arg(inFileText(fname)).arg(reason), functionId);
}

/*! Refuses a time zone outside the loader's range (the project's range, which the run takes from
	the file), naming the place. */
inline void checkTimeZone(int hours, const std::string & place, const ZEK::Path & fname, const char * functionId) {
	if (hours >= ClimateDataLoader::MIN_TIME_ZONE && hours <= ClimateDataLoader::MAX_TIME_ZONE)
		return;
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid time zone %1 in %2%3: outside %4 to %5 h.")
						 .arg(hours).arg(place).arg(inFileText(fname)).arg(ClimateDataLoader::MIN_TIME_ZONE)
						 .arg(ClimateDataLoader::MAX_TIME_ZONE), functionId);
}

/*! Reads the whole token as floating-point number (also the not-a-number and infinity texts
	that the number writers produce); false for any other text: a number followed by anything
	("1,5", "1.5abc") is no number. */
inline bool wholeDouble(const std::string & token, double & value) {
	const char * first = skipPlus(token);
	const char * last = token.c_str() + token.size();
	const std::from_chars_result res = std::from_chars(first, last, value);
	if (res.ec == std::errc() && res.ptr == last)
		return true;
	// special texts: accepted by the shared conversion only when the token holds nothing else
	static const char * const SPECIAL[] = {
		"1.#qnan", "-1.#qnan", "nan", "-nan", "nan(ind)", "-nan(ind)", "1.#ind", "-1.#ind",
		"inf", "-inf", "1.#inf", "-1.#inf", "infinity", "-infinity"
	};
	const std::string lower = ZEK::toLower(token);
	for (const char * s : SPECIAL) {
		if (lower == s) {
			try {
				value = ZEK::string2val<double>(token);
				return true;
			}
			catch (ZEK::Exception &) {
				return false;
			}
		}
	}
	return false;
}

/*! The reason a text that wholeDouble() refuses is no number of a field: the shared wording for a
	number beyond the range of a double ("'1e400' is not a finite number.", "'1e-400' is too close
	to zero ..."), else "'<text>' <place> is not a number." with the given place text. */
inline std::string notANumberText(const std::string & text, const std::string & place) {
	const std::string problem = ZEK::numberRangeProblem(text.data(), text.data() + text.size());
	if (!problem.empty())
		return ZEK::MessageFormatter("Invalid value %1: %2").arg(place).arg(problem).str();
	return ZEK::MessageFormatter("'%1' %2 is not a number.").arg(text).arg(place).str();
}

} // namespace WTX

#endif // WTX_WholeNumberH
