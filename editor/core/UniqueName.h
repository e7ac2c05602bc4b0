#ifndef UniqueNameH
#define UniqueNameH

#include <string>

namespace KORVINA {

/*! The first name of the series "base", "base [2]", "base [3]", ... that no item of the range
	[begin, end) carries (names compared byte for byte). The base is the proposed name without
	its last "[" and everything after it and without the blanks in front of that bracket.
	An empty range returns the proposed name unchanged.
*/
template <typename T>
std::string uniqueName(const std::string & proposedName, const T * begin, const T * end) {
	if (begin == end)
		return proposedName;

	std::string base = proposedName;
	const std::string::size_type bracket = base.rfind('[');
	if (bracket != std::string::npos) {
		base.erase(bracket);
		const std::string::size_type last = base.find_last_not_of(' ');
		base.erase(last == std::string::npos ? 0 : last + 1);
	}

	for (int n = 1; ; ++n) {
		const std::string candidate = (n == 1) ? base : base + " [" + std::to_string(n) + "]";
		const T * it = begin;
		while (it != end && it->m_name != candidate)
			++it;
		if (it == end)
			return candidate;
	}
}

} // namespace KORVINA

#endif // UniqueNameH
