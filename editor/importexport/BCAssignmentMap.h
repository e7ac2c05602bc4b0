#ifndef BCAssignmentMapH
#define BCAssignmentMapH

#include <map>
#include <string>
#include <vector>

#include <KORVINA/Range.h>

/*! A surface that boundary conditions of a version-5 project were assigned to: a side
	(KORVINA::Assignment::location_t) of an element range. Keys are ordered by the side,
	then by left, bottom, back, right, top and front of the range.
*/
struct BCAssignmentKey {
	BCAssignmentKey() = default;
	BCAssignmentKey(int location, const KORVINA::Range & range) : m_location(location), m_range(range) {}

	bool operator<(const BCAssignmentKey & other) const;

	/*! The side, a value of KORVINA::Assignment::location_t. */
	int				m_location = 0;
	/*! The element range. */
	KORVINA::Range	m_range;
};

/*! Boundary-condition names per surface, in the order the assignments name them. Filled from the
	version-5 assignments and turned into interfaces and interface assignments afterwards.
*/
typedef std::map<BCAssignmentKey, std::vector<std::string> > BCAssignmentMap;

#endif // BCAssignmentMapH
