#ifndef ZEK_ConversionH
#define ZEK_ConversionH

#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

/*! \file Conversion.h
	Conversion between texts and numbers, between the text encodings (UTF-8, the narrow system
	encoding and wide text) and texts of operating-system error codes.

	Number texts never depend on the user's locale. Not-a-number is written as "1.#QNAN"
	and read back by string2val<double>() and string2valueVector().
*/

namespace ZEK {

/*! Text written for not-a-number in the default number layout. */
inline constexpr const char * QUIET_NAN_TEXT = "1.#QNAN";

/*! Reads a value of type T from the start of a text; characters after a complete number are ignored.
	Instances exist for int, unsigned int and double.
	\throw Exception "Could not convert '%1' into value." when no value can be read.
*/
template <typename T>
T string2val(const std::string & str);

/*! Reads an int the way a stream does: leading white space skipped, optional sign, decimal digits.
	\throw Exception "Could not convert '%1' into value." at "[string2val]" for no digits or out of range.
*/
template <>
int string2val<int>(const std::string & str);

/*! Reads an unsigned int the way a stream does. A negative value is refused rather than wrapped
	around to a huge number.
	\throw Exception "Could not convert '%1' into value." at "[string2val]".
*/
template <>
unsigned int string2val<unsigned int>(const std::string & str);

/*! Reads a double from the start of the text ('.' as decimal point, no leading blank or '+').
	The texts "1.#QNAN", "1.#IND", "1.#INF" (also with a leading '-') give not-a-number or infinity;
	nan, nan(...), inf and infinity are read in any letter case. Values out of range become
	infinity or zero.
	\throw Exception "Could not convert '%1' into value." at "[ZEK::string2val<double>]".
*/
template <>
double string2val<double>(const std::string & str);

// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

/*! Reads a bool: exactly "true" or "1" give true, exactly "false" or "0" give false.
	\throw Exception "Could not convert '%1' into bool." at "[ZEK::string2val<bool>]" for any other text.
	Comes with the editor-side library (KORVINAEDIT).
*/
template <>
bool string2val<bool>(const std::string & str);

/*! Splits a text at blank, tab, CR and LF and appends one value per token to vec (cleared first).
	A token is read as by string2val<double>(), bounded by the token's end; the name of a unit may follow
	the number directly ("1.5m").
	\throw Exception naming the token and its position when a token does not start with a number;
		values read before stay in the vector.
	\throw Exception with the text of numberRangeProblem() for a number a double cannot hold.
	\throw Exception "'%1' is not one number (with '.' as decimal point)." for a token whose rest after
		the number is no unit name ("0,25", "0.25.5", "0.25e", "0x1p-2", "0.25x").
*/
void string2valueVector(const std::string & str, std::vector<double> & vec);

/*! Reads a list of plain numbers as string2valueVector() does, but every token is one number without
	any text glued to it, and, unless nonFiniteAllowed, a finite one.
	\throw Exception "'%1' is not a finite number." for "nan", "inf" and the like (unless nonFiniteAllowed),
		else as string2valueVector(); the location is "[ZEK::string2numberVector]".
*/
void string2numberVector(const std::string & str, std::vector<double> & vec, bool nonFiniteAllowed = false);

/*! Reads text as one whole number: decimal digits with an optional sign, blanks, tabs and line ends
	around them ignored; "1.5", "1e2", "0x10", "2x", "1,5" and numbers beyond an int are refused
	(false, value unchanged).
*/
bool readWholeNumber(const std::string & text, int & value);

/*! Reads text as one finite number, blanks, tabs and line ends around it ignored.
	\throw Exception "'%1' is not one number (with '.' as decimal point).", "'%1' is not a finite number."
		or the text of numberRangeProblem(), at "[ZEK::string2number]".
*/
double string2number(const std::string & text);

/*! The reason a number text cannot be held by a double, or an empty text when it can.
	[first, last) is the number as written, without a unit glued to it. A number beyond the range
	of a double ("1e400", which reads as infinity) gives "'1e400' is not a finite number.", a
	number other than zero that would read as zero ("1e-400") gives "'1e-400' is too close to zero
	to be held (it would be read as 0).". Texts that are no number, "inf" and "nan" give an empty
	text: the caller's own rules judge these.
*/
std::string numberRangeProblem(const char * first, const char * last);

/*! Reads a version text of up to three numbers separated by points ("6.1.8", "7", "6.1").
	Missing parts become 0, parts after the third are ignored.
	\throw Exception "Cannot parse version string '%1'" at "[decode_version_number]".
*/
void decode_version_number(const std::string & versionStr, unsigned int & major,
						   unsigned int & minor, unsigned int & patch);

/*! The value as the standard stream writes it with default settings, independent of the locale
	(for doubles: six significant digits, general notation). Not-a-number gives "1.#QNAN".
*/
template <typename T>
std::string valueToString(const T & val) {
	if constexpr (std::is_floating_point<T>::value) {
		if (std::isnan(val))
			return QUIET_NAN_TEXT;
	}
	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	strm << val;
	return strm.str();
}

/*! The text of a double that reads back as exactly the same value: general notation (as the
	standard stream writes it, independent of the locale) with minPrecision significant digits when
	these suffice, else with the fewest digits up to 17 that do. Values that were read from a text
	of at most minPrecision digits thus come back as that text. Not-a-number gives "1.#QNAN",
	infinities "inf" and "-inf".
*/
std::string roundTripText(double value, int minPrecision = 6);

/*! Writes roundTripText() of the value to the stream. */
void writeRoundTrip(std::ostream & out, double value, int minPrecision = 6);

/*! The value as text, same as valueToString(). */
template <typename T>
std::string val2string(const T & val) {
	return valueToString<T>(val);
}

/*! Converts a text in the narrow system encoding to wide text. The narrow encoding is UTF-8,
	for the system ANSI and the OEM code page alike; invalid bytes become U+FFFD.
	The result ends before the first NUL character of the source.
	\param str The narrow text.
	\param useOEMcodePage Selects the OEM code page instead of the ANSI code page.
*/
std::wstring ANSIToWstring(const std::string & str, bool useOEMcodePage = false);

/*! Converts a UTF-8 text to wide text (one wchar_t per code point); invalid bytes become U+FFFD.
	The result ends before the first NUL character of the source.
*/
std::wstring UTF8ToWstring(const std::string & str);

/*! Converts wide text (one wchar_t per code point) to UTF-8; values that are no Unicode scalar
	value (surrogates, beyond U+10FFFF) become U+FFFD. The result ends before the first NUL character.
*/
std::string WstringToUTF8(const std::wstring & wstr);

/*! Returns the operating system's text for an error code (errno value), without a final line break.
	\param errorCode The error code; 0 means the calling thread's last error (errno).
	\return The text, or "Cannot retrieve error message with id " and the code when the system
		knows no text for it.
*/
std::string systemErrorMessage(unsigned int errorCode);

} // namespace ZEK

#endif // ZEK_ConversionH
