#include "ZEK/Conversion.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include <fast_float/fast_float.h>

#include "ZEK/Exception.h"
#include "ZEK/MessageFormatter.h"
#include "ZEK/StringUtils.h"
#include "ZEK/Unit.h"

namespace ZEK {

namespace {

/*! Separators between the numbers of a number list: tab, line feed, carriage return, blank. */
inline bool isNumberSeparator(char c) {
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/*! Unicode replacement character, substituted for invalid byte sequences and code points. */
const std::uint32_t REPLACEMENT_CHAR = 0xFFFD;

/*! Not-a-number and infinity texts of the Windows C runtime, recognised only as a whole text. */
bool readRuntimeSpecialValue(const char * first, const char * last, double & val) {
	const std::size_t len = static_cast<std::size_t>(last - first);
	bool negative = false;
	if (len > 0 && *first == '-') {
		negative = true;
		++first;
	}
	const std::string text(first, last);
	if (text == QUIET_NAN_TEXT || text == "1.#IND") {
		val = std::numeric_limits<double>::quiet_NaN();
		return true;
	}
	if (text == "1.#INF") {
		val = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
		return true;
	}
	return false;
}

/*! Reads a double from the start of [first, last).
	\return False when no number starts there.
*/
bool readDouble(const char * first, const char * last, double & val) {
	// the runtime's special texts are short; skip the string compare for ordinary numbers
	if (last - first <= 8 && last - first >= 6 && readRuntimeSpecialValue(first, last, val))
		return true;
	const fast_float::from_chars_result res = fast_float::from_chars(first, last, val);
	if (res.ptr == first)
		return false;
	// out-of-range values are rounded to infinity or zero, which is what we want
	return res.ec == std::errc() || res.ec == std::errc::result_out_of_range;
}

/*! Extracts a value of type T through a classic-locale stream. */
template <typename T>
T streamExtract(const std::string & str) {
	std::istringstream in(str);
	in.imbue(std::locale::classic());
	T val;
	in >> val;
	if (in.fail())
		throw Exception(MessageFormatter("Could not convert '%1' into value.").arg(str), "[string2val]");
	return val;
}

void appendUTF8(std::string & out, std::uint32_t cp) {
	if (cp >= 0xD800 && cp <= 0xDFFF)
		cp = REPLACEMENT_CHAR;
	else if (cp > 0x10FFFF)
		cp = REPLACEMENT_CHAR;

	if (cp < 0x80) {
		out.push_back(static_cast<char>(cp));
	}
	else if (cp < 0x800) {
		out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
		out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
	}
	else if (cp < 0x10000) {
		out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
		out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
		out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
	}
	else {
		out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
		out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
		out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
		out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
	}
}

/*! Decodes UTF-8 into code points, up to the first NUL byte.
	Each maximal invalid subsequence (a stray continuation byte, a lead byte that cannot start a
	sequence, a truncated sequence, an overlong form, a surrogate or a value beyond U+10FFFF)
	becomes one U+FFFD.
*/
std::wstring decodeUTF8(const std::string & str) {
	std::wstring out;
	out.reserve(str.size());
	const std::size_t n = str.size();
	std::size_t i = 0;
	while (i < n) {
		const unsigned char lead = static_cast<unsigned char>(str[i]);
		if (lead == 0)
			break;
		if (lead < 0x80) {
			out.push_back(static_cast<wchar_t>(lead));
			++i;
			continue;
		}
		std::size_t len = 0;
		std::uint32_t cp = 0;
		unsigned char lower = 0x80; // allowed range of the second byte
		unsigned char upper = 0xBF;
		if (lead >= 0xC2 && lead <= 0xDF) {
			len = 2; cp = lead & 0x1F;
		}
		else if (lead >= 0xE0 && lead <= 0xEF) {
			len = 3; cp = lead & 0x0F;
			if (lead == 0xE0) lower = 0xA0;		// overlong
			if (lead == 0xED) upper = 0x9F;		// surrogates
		}
		else if (lead >= 0xF0 && lead <= 0xF4) {
			len = 4; cp = lead & 0x07;
			if (lead == 0xF0) lower = 0x90;		// overlong
			if (lead == 0xF4) upper = 0x8F;		// beyond U+10FFFF
		}
		else {
			out.push_back(static_cast<wchar_t>(REPLACEMENT_CHAR));
			++i;
			continue;
		}
		std::size_t j = 1;
		for (; j < len && i + j < n; ++j) {
			const unsigned char c = static_cast<unsigned char>(str[i + j]);
			const unsigned char lo = (j == 1) ? lower : 0x80;
			const unsigned char hi = (j == 1) ? upper : 0xBF;
			if (c < lo || c > hi)
				break;
			cp = (cp << 6) | (c & 0x3F);
		}
		if (j == len)
			out.push_back(static_cast<wchar_t>(cp));
		else
			out.push_back(static_cast<wchar_t>(REPLACEMENT_CHAR));
		i += j;
	}
	return out;
}

} // namespace


template <>
int string2val<int>(const std::string & str) {
	return streamExtract<int>(str);
}


template <>
unsigned int string2val<unsigned int>(const std::string & str) {
	const unsigned int val = streamExtract<unsigned int>(str);
	// The stream would wrap a negative number around (-1 gives 4294967295); refuse it instead.
	const std::size_t first = str.find_first_not_of(" \t\n\v\f\r");
	if (val != 0 && first != std::string::npos && str[first] == '-')
		throw Exception(MessageFormatter("Could not convert '%1' into value.").arg(str), "[string2val]");
	return val;
}


template <>
double string2val<double>(const std::string & str) {
	double val = 0;
	if (!readDouble(str.data(), str.data() + str.size(), val))
		throw Exception(MessageFormatter("Could not convert '%1' into value.").arg(str), "[ZEK::string2val<double>]");
	return val;
}


namespace {

/*! The end of the number that starts the word [first, last): the whole word for the runtime's texts of
	not-a-number and infinity, else the end of the ordinary number form (first when there is none). */
const char * numberEnd(const char * first, const char * last) {
	double val = 0;
	if (last - first <= 8 && last - first >= 6 && readRuntimeSpecialValue(first, last, val))
		return last;
	return fast_float::from_chars(first, last, val).ptr;
}

/*! True when the text is the name of a unit. */
bool isUnitName(const std::string & text) {
	try {
		Unit u(text);
	}
	catch (Exception &) {
		return false;
	}
	return true;
}

/*! Reads the words of a number list, see string2valueVector() and string2numberVector(). */
void readNumberList(const std::string & str, std::vector<double> & vec, bool unitAllowed, bool nonFiniteAllowed,
					const char * location)
{
	vec.clear();
	const char * const begin = str.data();
	const std::size_t n = str.size();
	std::size_t pos = 0;
	while (pos < n) {
		// skip separators
		while (pos < n && isNumberSeparator(str[pos]))
			++pos;
		if (pos == n)
			break;
		std::size_t tokenEnd = pos;
		while (tokenEnd < n && !isNumberSeparator(str[tokenEnd]))
			++tokenEnd;
		const std::string word = str.substr(pos, tokenEnd - pos);
		double val = 0;
		if (!readDouble(begin + pos, begin + tokenEnd, val))
			throw Exception(MessageFormatter("Could not convert '%1' at position %2 into value.").arg(word).arg(pos), location);
		const std::string problem = numberRangeProblem(begin + pos, begin + tokenEnd);
		if (!problem.empty())
			throw Exception(problem, location);
		// a decimal comma, a second point, a dangling exponent or hex digits leave a rest that is no unit
		const char * const end = numberEnd(begin + pos, begin + tokenEnd);
		if (end != begin + tokenEnd && (!unitAllowed || !isUnitName(std::string(end, begin + tokenEnd))))
			throw Exception(MessageFormatter("'%1' is not one number (with '.' as decimal point).").arg(word), location);
		if (!nonFiniteAllowed && !std::isfinite(val))
			throw Exception(MessageFormatter("'%1' is not a finite number.").arg(word), location);
		vec.push_back(val);
		pos = tokenEnd;
	}
}

} // namespace


void string2valueVector(const std::string & str, std::vector<double> & vec) {
	readNumberList(str, vec, true, true, "[ZEK::string2valueVector]");
}


void string2numberVector(const std::string & str, std::vector<double> & vec, bool nonFiniteAllowed) {
	readNumberList(str, vec, false, nonFiniteAllowed, "[ZEK::string2numberVector]");
}


bool readWholeNumber(const std::string & text, int & value) {
	const std::string number = trimmed(text, " \t\r\n");
	// digits with an optional sign and nothing else: "2.5", "1e2", "0x10" or "2x" would otherwise be cut
	bool whole = !number.empty();
	for (std::size_t i = 0; whole && i < number.size(); ++i)
		whole = (number[i] >= '0' && number[i] <= '9')
				|| (i == 0 && (number[i] == '-' || number[i] == '+') && number.size() > 1);
	if (!whole)
		return false;
	long long v = 0;
	for (char ch : number) {
		if (ch < '0' || ch > '9')
			continue;
		v = v*10 + (ch - '0');
		if (v > std::numeric_limits<int>::max() + 1LL)
			return false;
	}
	if (number[0] == '-')
		v = -v;
	if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
		return false;
	value = static_cast<int>(v);
	return true;
}


double string2number(const std::string & text) {
	const char * const FUNC_ID = "[ZEK::string2number]";
	std::vector<double> values;
	readNumberList(text, values, false, false, FUNC_ID);
	if (values.size() != 1)
		throw Exception(MessageFormatter("'%1' is not one number (with '.' as decimal point).")
						.arg(trimmed(text, " \t\r\n")), FUNC_ID);
	return values[0];
}


std::string numberRangeProblem(const char * first, const char * last) {
	double val = 0;
	const fast_float::from_chars_result res = fast_float::from_chars(first, last, val);
	if (res.ptr == first)
		return std::string();
	const std::string number(first, res.ptr);
	if (std::isinf(val)) {
		// the words "inf" and "infinity" are meant as such
		if (number.find_first_of("iI") != std::string::npos)
			return std::string();
		return MessageFormatter("'%1' is not a finite number.").arg(number).str();
	}
	if (val == 0) {
		// zero written as zero ("0", "0.0e-500") is no loss
		const std::string mantissa = number.substr(0, number.find_first_of("eE"));
		if (mantissa.find_first_of("123456789") != std::string::npos)
			return MessageFormatter("'%1' is too close to zero to be held (it would be read as 0).").arg(number).str();
	}
	return std::string();
}


void decode_version_number(const std::string & versionStr, unsigned int & major,
						   unsigned int & minor, unsigned int & patch)
{
	std::vector<std::string> tokens;
	explode(versionStr, tokens, '.', true);
	unsigned int * const parts[3] = { &major, &minor, &patch };
	try {
		for (std::size_t i = 0; i < 3; ++i)
			*parts[i] = (i < tokens.size()) ? string2val<unsigned int>(tokens[i]) : 0u;
	}
	catch (Exception &) {
		throw Exception(MessageFormatter("Cannot parse version string '%1'").arg(versionStr), "[decode_version_number]");
	}
}


std::wstring ANSIToWstring(const std::string & str, bool useOEMcodePage) {
	// The narrow system encoding is UTF-8 for both code pages on this platform.
	(void)useOEMcodePage;
	return decodeUTF8(str);
}


std::wstring UTF8ToWstring(const std::string & str) {
	return decodeUTF8(str);
}


std::string WstringToUTF8(const std::wstring & wstr) {
	std::string out;
	out.reserve(wstr.size());
	for (wchar_t wc : wstr) {
		if (wc == 0)
			break;
		appendUTF8(out, static_cast<std::uint32_t>(wc));
	}
	return out;
}


std::string systemErrorMessage(unsigned int errorCode) {
	const int lastError = errno;
	const unsigned int code = (errorCode == 0) ? static_cast<unsigned int>(lastError) : errorCode;
	// strerrorname_np() knows exactly the codes the system has a text for
	if (code <= static_cast<unsigned int>(INT_MAX) && strerrorname_np(static_cast<int>(code)) != nullptr) {
		char buf[256];
		std::string text = strerror_r(static_cast<int>(code), buf, sizeof(buf));
		while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
			text.pop_back();
		return text;
	}
	return "Cannot retrieve error message with id " + val2string(code);
}


std::string roundTripText(double value, int minPrecision) {
	if (std::isnan(value))
		return QUIET_NAN_TEXT;
	if (std::isinf(value))
		return value < 0 ? "-inf" : "inf";
	const int maxPrecision = std::numeric_limits<double>::max_digits10;
	minPrecision = std::max(1, std::min(minPrecision, maxPrecision));
	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	std::string text;
	// a value with at most 15 significant digits shows exactly these at precision 15 (the
	// trailing zeros are dropped), so after the first try only 15, 16 and 17 are left to try
	for (int precision = minPrecision; precision <= maxPrecision;
		 precision = precision < 15 ? 15 : precision + 1)
	{
		strm.str(std::string());
		strm.precision(precision);
		strm << value;
		text = strm.str();
		double readBack = 0;
		const fast_float::from_chars_result res = fast_float::from_chars(text.data(), text.data() + text.size(), readBack);
		if (res.ec == std::errc() && readBack == value)
			break;
	}
	return text;
}


void writeRoundTrip(std::ostream & out, double value, int minPrecision) {
	out << roundTripText(value, minPrecision);
}

} // namespace ZEK
