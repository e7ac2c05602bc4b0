#ifndef GridTestSupportH
#define GridTestSupportH

// Builders of assignments and ranges for the grid maintenance and assignment editing tests.

#include <string>
#include <vector>

#include <KORVINA/Assignment.h>
#include <KORVINA/Range.h>

namespace gridtest {

inline KORVINA::Range range(unsigned int l, unsigned int b, unsigned int k, unsigned int r, unsigned int t, unsigned int f) {
	KORVINA::Range x;
	x.set(l, b, k, r, t, f);
	return x;
}

/*! An assignment of the reference to the box (l, b, k) .. (r, t, f). */
inline KORVINA::Assignment box(KORVINA::Assignment::type_t type, KORVINA::Assignment::location_t loc,
	const std::string & ref, unsigned int l, unsigned int b, unsigned int k, unsigned int r, unsigned int t, unsigned int f)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_location = loc;
	a.m_reference = ref;
	a.m_range = range(l, b, k, r, t, f);
	return a;
}

/*! A material assignment on the 2D cells (l, b) .. (r, t). */
inline KORVINA::Assignment material(const std::string & ref, unsigned int l, unsigned int b, unsigned int r, unsigned int t) {
	return box(KORVINA::Assignment::AT_Material, KORVINA::Assignment::AL_Element, ref, l, b, 0, r, t, 0);
}

/*! An interface assignment on one side of the 2D cells (l, b) .. (r, t). */
inline KORVINA::Assignment iface(KORVINA::Assignment::location_t loc, const std::string & ref,
	unsigned int l, unsigned int b, unsigned int r, unsigned int t)
{
	return box(KORVINA::Assignment::AT_Interface, loc, ref, l, b, 0, r, t, 0);
}

/*! The range as "l b k r t f" for readable comparisons. */
inline std::string text(const KORVINA::Range & r) {
	return std::to_string(r.m_left) + " " + std::to_string(r.m_bottom) + " " + std::to_string(r.m_back) + " " +
		std::to_string(r.m_right) + " " + std::to_string(r.m_top) + " " + std::to_string(r.m_front);
}

/*! Sum of the steps. */
inline double sum(const std::vector<double> & v) {
	double s = 0;
	for (double x : v)
		s += x;
	return s;
}

} // namespace gridtest

#endif // GridTestSupportH
