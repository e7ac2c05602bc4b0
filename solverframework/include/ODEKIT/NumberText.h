#ifndef ODEKIT_NumberTextH
#define ODEKIT_NumberTextH

#include <charconv>
#include <string>

namespace ODEKIT {

/*! The shortest text that reads back as exactly this number ("3600.001", "1e+300", "nan"): for
	messages that report a stored or given value, whose digits must not be rounded away. */
inline std::string exactNumberText(double value) {
	char buffer[32];
	const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value);
	return std::string(buffer, r.ptr);
}

} // namespace ODEKIT

#endif // ODEKIT_NumberTextH
