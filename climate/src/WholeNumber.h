#ifndef WTX_WholeNumberH
#define WTX_WholeNumberH

#include <charconv>
#include <string>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>

namespace WTX {

/*! Skips an optional '+' that a stream would accept in front of a number. */
inline const char * skipPlus(const std::string & token) {
	const char * p = token.c_str();
	if (*p == '+' && token.size() > 1)
		++p;
	return p;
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

} // namespace WTX

#endif // WTX_WholeNumberH
